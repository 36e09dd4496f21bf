/*
 * Splits delimited lines, copies files, takes paths apart and joins them, and tells whether a file
 * sits on storage that may go away. The path routines share one test of the text's form, which
 * picks the separator, so a Windows path is cut and joined at backslashes on a system that uses
 * slashes. CopyTransientFile ties the rest together: IsFileTransient names the kind of storage,
 * JoinPath builds the new name, the user answers, and SafeCopyFile does the copy. The parser
 * delimiter is held by ovFileUtils, so setting it there changes the next parse here.
 */
#include "lib/ovmapbase/MapFile.h"

#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>

namespace MapFile {
namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("MapFile", Text);
}

// A drive letter or a UNC name: the Windows rules apply to the text.
bool IsWindowsForm(const QString &Path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return Path.startsWith(QLatin1String("\\\\")) || drive.match(Path).hasMatch();
}

QChar Separator(const QString &Path)
{
    return IsWindowsForm(Path) ? QLatin1Char('\\') : QLatin1Char('/');
}

// The position of the last folder separator of either form; -1 for none.
qsizetype LastSeparator(const QString &Path)
{
    // In the plain form a backslash is an ordinary character of a name, so it counts as a
    // separator only for a Windows text.
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    if (!IsWindowsForm(Path))
        return slash;
    return std::max(slash, Path.lastIndexOf(QLatin1Char('\\')));
}

// With no separator LastSeparator gives -1, so the folder is empty and NamePart returns the whole
// text; the two parts joined always give back the path.
QString FolderPart(const QString &Path)
{
    return Path.left(LastSeparator(Path) + 1);
}

QString NamePart(const QString &Path)
{
    return Path.mid(LastSeparator(Path) + 1);
}

QString Removed(QString Text, const QString &Characters)
{
    for (const QChar c : Characters)
        Text.remove(c);
    return Text;
}

// Whether the block device behind a mount says it is removable.
bool IsRemovableDevice(const QByteArray &Device)
{
    QString name = QString::fromLocal8Bit(Device);
    if (!name.startsWith(QLatin1String("/dev/")))
        return false;
    name = name.mid(5);
    // A partition's disk: sdb1 -> sdb, mmcblk0p1 -> mmcblk0.
    static const QRegularExpression partition(QStringLiteral("^(mmcblk\\d+|nvme\\d+n\\d+)p\\d+$|^([a-z]+)\\d+$"));
    const QRegularExpressionMatch m = partition.match(name);
    // One of the two captures is filled: the first for mmcblk and nvme names, whose disk name
    // itself ends in a digit, the second for letters followed by a number. A name that fits
    // neither is looked up as it is.
    if (m.hasMatch())
        name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    // /sys/block lists whole disks, not partitions, which is why the partition number had to go
    // first. A device without this flag file counts as not removable.
    QFile flag(QStringLiteral("/sys/block/") + name + QStringLiteral("/removable"));
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

} // namespace

int ParseString(const QString &Line, TStringList &List)
{
    return ParseStringEx(Line, List, true, true);
}

// Quotes only switch the splitting off while the line is scanned; they stay in the field and are
// taken off at the end. With a comma as delimiter and both options on, a  "b c",d gives three
// fields: a, b c and d.
int ParseStringEx(const QString &Line, TStringList &List, bool CompressBlanks, bool TrimFields)
{
    List.Clear();
    // With TrimFields a line of blanks ends up empty and gives no field at all; without it the
    // blanks are text and give at least one field.
    QString line = TrimFields ? Line.trimmed() : Line;
    if (line.isEmpty())
        return 0;
    const QChar delimiter = ovFileUtils::ParserDelimiter();
    const QChar tab = QLatin1Char('\t');
    QStringList fields;
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (CompressBlanks && !inQuotes && line[i] == QLatin1Char(' ')) {
            qsizetype end = i;
            while (end < line.size() && line[end] == QLatin1Char(' '))
                ++end;
            // A run to the end of the line stays in the last field.
            if (end == line.size())
                break;
            // The whole run acts as one delimiter: its last blank.
            line[end - 1] = tab;
            // The scan goes on at the tab just set, which ends the field below. The earlier blanks
            // of the run are still part of that field and go only when TrimFields is on.
            i = end - 1;
        }
        const QChar c = line[i];
        if (inQuotes || (c != delimiter && c != tab)) {
            if (c == QLatin1Char('"'))
                inQuotes = !inQuotes;
            continue;
        }
        const QString field = line.mid(start, i - start);
        fields << (TrimFields ? field.trimmed() : field);
        start = i + 1;
    }
    // The rest of the line is a field even when it is empty, so "a,b," gives three fields with a
    // comma as delimiter.
    fields << line.mid(start);
    for (QString &field : fields) {
        // A lone quote both starts and ends with a quote, so the length test is needed: one or two
        // characters leave nothing between the quotes.
        if (field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
            field = field.size() <= 2 ? QString() : field.mid(1, field.size() - 2);
        List.Add(field);
    }
    return int(fields.size());
}

void WritePadString(TBinaryFile &F, const QString &Text, int Count, QChar)
{
    ovFileUtils::WritePadString(F, Text, Count);
}

void SafeCopyFile(const QString &Source, const QString &Target, bool FailIfMissing)
{
    // A folder is not a file either, so it is treated as a missing source.
    if (!QFileInfo(Source).isFile()) {
        if (FailIfMissing)
            throw Exception(SysUtils::Format(Tr("Source file \"%s\" not found?!"), Source));
        return;
    }
    QFile from(Source);
    QFile to(Target);
    // Cleared so that the code tested and shown below cannot come from an earlier, unrelated call.
    errno = 0;
    // The order matters: Target is emptied only after the source has opened, so an unreadable
    // source leaves an existing target as it was.
    const bool opened = from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate);
    bool copied = opened;
    if (opened) {
        // The whole file is held in memory for the copy. The flush brings a late write error, such
        // as a full disk, into the result instead of leaving it to the close.
        const QByteArray bytes = from.readAll();
        copied = from.error() == QFileDevice::NoError && to.write(bytes) == bytes.size() && to.flush();
    }
    if (!copied) {
        if (to.error() == QFileDevice::OpenError && errno == EACCES)
            throw Exception(SysUtils::Format(Tr("Copy of \"%s\" to \"%s\" failed! - is destination file read only?"),
                                             Source, Target));
        // The system's code comes first; without one the code is Qt's, from the target if it has
        // an error and otherwise from the source.
        throw Exception(SysUtils::Format(Tr("Copy of \"%s\" to \"%s\" failed! (Code %d)"), Source, Target,
                                         errno ? errno : int(to.error() ? to.error() : from.error())));
    }
    to.close();
    to.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther);
}

// Kind is set only when the answer is true. The text is judged first, and then the mounted file
// system that holds the path.
bool IsFileTransient(const QString &Path, QString &Kind)
{
    if (Path.startsWith(QLatin1String("\\\\"))) {
        Kind = Tr("network drive");
        return true;
    }
    // A drive letter names no drive here, and a relative path has no drive part.
    if (IsWindowsForm(Path) || !QDir::isAbsolutePath(Path))
        return false;
    QFileInfo info(Path);
    // A file that does not exist yet has no storage of its own to ask for, so its folder stands in
    // for it.
    const QStorageInfo storage(info.exists() ? Path : info.absolutePath());
    if (!storage.isValid())
        return false;
    const QString type = QString::fromLatin1(storage.fileSystemType()).toLower();
    static const QStringList network = {
        QStringLiteral("nfs"),   QStringLiteral("nfs4"),       QStringLiteral("cifs"),     QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("sshfs"),    QStringLiteral("9p"),
        QStringLiteral("afs"),   QStringLiteral("ceph"),       QStringLiteral("glusterfs")};
    if (network.contains(type)) {
        Kind = Tr("network drive");
        return true;
    }
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf")) {
        Kind = Tr("CD Rom");
        return true;
    }
    if (IsRemovableDevice(storage.device())) {
        Kind = Tr("removable disk");
        return true;
    }
    return false;
}

bool CopyTransientFile(const QString &Source, const QString &TargetPath, QString &NewPath)
{
    QString kind;
    if (!IsFileTransient(Source, kind))
        return false;
    NewPath = JoinPath(FolderPart(TargetPath), NamePart(Source));
    const QString question =
        SysUtils::Format(Tr("The file is located on a %s and may not be available in future sessions..."), kind) +
        QStringLiteral("\r\r") + Tr("Would you like to copy the file to your hard drive (to") + QStringLiteral(" \"") +
        NewPath + QStringLiteral("\") ?");
    // No and Cancel are treated alike: nothing is copied, though NewPath has already been set.
    if (AppHooks::AskYesNoCancel(question) != TAppAnswer::Yes)
        return false;
    // The target folder may not exist yet, and opening a file for writing does not create it.
    QDir().mkpath(FolderPart(NewPath));
    SafeCopyFile(Source, NewPath, false);
    return true;
}

// The number takes its room from the end of the base name. Longfilename.jpeg is tried as
// Longfil1.jpe, then Longfil2.jpe, and from 10 on as Longfi10.jpe.
QString GetUnique8Dot3FileName(const QString &FileName)
{
    const QString folder = FolderPart(FileName);
    const QString name = NamePart(FileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    QString ext = dot < 0 ? QString() : name.mid(dot);
    // The extension includes its dot, hence four. A name that fits is returned without a look at
    // the disk.
    if (base.size() <= 8 && ext.size() <= 4)
        return FileName;
    ext = ext.left(4);
    for (int n = 1; n <= 500; ++n) {
        const QString number = QString::number(n);
        const QString candidate = folder + base.left(8 - number.size()) + number + ext;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    // With all 500 numbers taken the long name is returned unchanged.
    return FileName;
}

QString ChangeFilePath(const QString &FileName, const QString &Folder)
{
    return JoinPath(Folder, NamePart(FileName));
}

// FixPath guarantees one separator at the end of the folder, so a leading one is dropped from
// Name: C:\Maps and \a.tif give C:\Maps\a.tif.
QString JoinPath(const QString &Folder, const QString &Name)
{
    const QString folder = FixPath(Folder);
    const QChar separator = Separator(folder);
    return folder + (Name.startsWith(separator) ? Name.mid(1) : Name);
}

// Both separators and the colon are removed, so this is for a bare name; a path would lose its
// folders.
QString FixFileName(const QString &Name)
{
    return Removed(Name, QStringLiteral("/\\:*?<\">|"));
}

// The form is decided before anything is removed, and the result ends in a separator. An empty
// path therefore becomes "/".
QString FixPath(const QString &Path)
{
    const bool windows = IsWindowsForm(Path);
    const QString fixed = Removed(Path, windows ? QStringLiteral("/*?<\">|") : QStringLiteral("*?<\">|"));
    const QChar separator = windows ? QLatin1Char('\\') : QLatin1Char('/');
    return fixed.endsWith(separator) ? fixed : fixed + separator;
}

qint32 FileSizeEx(const QString &FileName)
{
    QString reason;
    QFile file(FileName);
    if (!QFileInfo(FileName).isFile())
        reason = Tr("File does not exist");
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    else
        return qint32(file.size());
    AppHooks::ShowMessage(QStringLiteral("Error \"") + reason + QStringLiteral("\" trying to determine size of ") +
                          FileName);
    throw EAbort();
}

int GetFilesInDirectory(const QString &Folder, const QString &Mask, TStringList *List)
{
    Q_ASSERT(List);
    List->Clear();
    const QDir dir(Folder);
    // Hidden and system entries are included, and the order is by name.
    const QStringList names =
        dir.entryList({Mask}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names)
        List->Add(QFileInfo(JoinPath(Folder, name)).absoluteFilePath());
    return List->Count();
}

QString GetCDDrivePath()
{
    return QString();
}

} // namespace MapFile
