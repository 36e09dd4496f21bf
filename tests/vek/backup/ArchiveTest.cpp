// The file and archive layer: the volume prompts over a fake provider, the deletion of files, archives written
// whole (a failed or cancelled write leaves the earlier one byte for byte), and hostile archives extracted without
// writing anything outside the service's folder.

#include "tests/platform/volumes/FakeVolumes.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace GlobalFileIO;
using Volumes::vtFixed;
using Volumes::vtOptical;
using Volumes::vtRemovable;

// Joins caption, heading, kind, default result and text with bars, so one string comparison covers
// a whole prompt. "Backup|Error|1|6|Drive ..." is an Error prompt of kind 1 whose default result
// is 6.
QString Prompt(const VekMessage::TMessageRequest &m)
{
    return m.Caption + QLatin1Char('|') + m.Heading + QLatin1Char('|') + QString::number(m.MsgKind) +
           QLatin1Char('|') + QString::number(m.DefaultResult) + QLatin1Char('|') + m.Text;
}

// Keeps the order in which the prompts were shown, so comparing two lists checks their number and
// sequence as well as their wording.
QStringList Prompts(const TScriptedShell &Shell)
{
    QStringList out;
    for (const auto &m : Shell.Messages)
        out << Prompt(m);
    return out;
}

// A file that cannot be opened gives a marker text instead of an empty array, so that an absent
// file and an empty one do not compare equal.
QByteArray Bytes(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first and truncates an existing file. The ASSERT leaves only this
// helper when the open fails; the calling test goes on, and its later comparisons then show the
// missing content.
void Write(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

// Hidden and system entries are listed too, so a temporary file left under a dotted name shows up
// in a comparison. The order is by name with capitals before small letters, and expected lists
// must be written that way.
QStringList Entries(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A member of a hand-made archive: its name, its bytes, and a Unix mode for its external attributes (0: none).
struct TMember {
    // The name is held as a bare pointer and not copied. One taken from a temporary, as the
    // absolute name further down is, lasts only to the end of the full expression that calls
    // MakeArchive.
    const char *Name;
    QByteArray Data;
    unsigned Mode = 0;
};

// Writes an archive straight through libzip, without the service under test, so that member names
// and modes which the service would not produce itself can be put in front of it.
void MakeArchive(const QString &Path, const QList<TMember> &Members)
{
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(Path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(za);
    for (const TMember &m : Members) {
        // libzip reads the buffer only when the archive is closed, after this loop has moved on,
        // so each member gets its own heap copy. At least one byte is allocated because malloc(0)
        // may return null for an empty member.
        auto *copy = static_cast<char *>(malloc(size_t(std::max<qsizetype>(m.Data.size(), 1))));
        memcpy(copy, m.Data.constData(), size_t(m.Data.size()));
        // The last argument hands the buffer to libzip, which releases it with free; that is why
        // it comes from malloc and is not freed here.
        zip_source_t *source = zip_source_buffer(za, copy, zip_uint64_t(m.Data.size()), 1);
        // The raw flag stores the name's bytes as given, with no check or conversion of their
        // encoding.
        const zip_int64_t index = zip_file_add(za, m.Name, source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << m.Name << " " << zip_strerror(za);
        // The Unix mode belongs in the upper 16 bits of the external attributes. A link with mode
        // 0777 is 0xA1FF, stored as 0xA1FF0000; without it the member would be an ordinary file
        // holding a path.
        if (m.Mode)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(m.Mode) << 16);
    }
    // Nothing reaches the disk before this call, so a write problem in any member shows up here.
    ASSERT_EQ(zip_close(za), 0);
}

// Gives each test its own temporary folder, scripted answers, fake volumes and a newly created
// service. TearDown runs before the members are destroyed, so the service is freed while the
// folder, the shell and the volumes still exist.
class Archive : public testing::Test {
protected:
    void SetUp() override
    {
        // Links in the temporary path are resolved and a slash is added, since the tests append
        // names directly and compare the resulting paths as text.
        Root = QDir(m_dir.path()).canonicalPath() + QLatin1Char('/');
        // The hook captures this fixture, so TearDown has to clear it; a beep after the fixture is
        // gone would otherwise write to a destroyed counter.
        Registry::Entry<TBeep>() = [this] { ++Beeps; };
        CreateGlobalFileIO();
        // The pointer is only borrowed: FreeGlobalFileIO in TearDown ends the service, and the
        // pointer must not be used after that.
        IO = fmGlobalFileIO();
        IO->OperationCaption = QStringLiteral("Backup Data");
    }
    void TearDown() override
    {
        FreeGlobalFileIO();
        Registry::Entry<TBeep>() = nullptr;
    }

    QTemporaryDir m_dir;
    QString Root;
    TScriptedShell Shell;
    TFakeVolumesScope Volumes;
    TfmGlobalFileIO *IO = nullptr;
    int Beeps = 0;
};

// Puts one volume state at a time behind PrepareDestinationDrive and checks the result, the cancel
// flag, the exact prompts and the beeps. Answer 6 is Yes, which looks at the volume again, and 7
// is No, which gives up; a state that stays bad therefore asks twice for {6, 7}.
TEST_F(Archive, VolumePromptsAskRetryOrStop)
{
    // The volume is the test's folder, its state the fake's.
    const QString notReady = QStringLiteral(
        "Backup|Error|1|6|Drive \"%1\" Not Ready?\n\nPlease check that the Removable Media is in the drive "
        "and that the Write Protect system is disabled.\n\nDo you wish to try again?").arg(Root);
    // This sentence stands in the middle of both the "full" and the "below the minimum" prompts,
    // so a change of its wording is made here once.
    const QString hint =
        QStringLiteral("Please remove some files off this Media or insert another Removable Media into the drive.");
    // Free is in bytes, with -1 for a volume whose free space cannot be read. The 40000 of two
    // cases is about 39 Kb, below the 50.0 Kb asked of a first volume, yet accepted when FirstDisk
    // is false.
    struct TCase {
        const char *Name;
        int Type;
        qint64 Free;
        bool Ready;
        // The answers are handed out in order, one for each prompt, and there must be exactly as
        // many as the case expects prompts.
        QList<int> Answers;
        int Step;
        bool FirstDisk;
        bool Result;
        QStringList Prompts;
    } cases[] = {
        {"ready", vtRemovable, 1 << 30, true, {}, 0, true, true, {}},
        {"not ready, Yes then No", vtRemovable, 0, false, {6, 7}, 1, true, false, {notReady, notReady}},
        {"free space unknown, No", vtRemovable, -1, true, {7}, 3, true, false,
         {QStringLiteral("Backup|Error|5|6|Drive \"%1\" Not Ready?\n\nUnable to retrieve free space for "
                         "drive.\n\nDo you wish to continue?").arg(Root)}},
        {"full, Yes then No", vtRemovable, 0, true, {6, 7}, 0, true, false,
         {QStringLiteral("Backup|Confirmation|5|6|This Media is full.\n\n") + hint +
              QStringLiteral("\n\nDo you wish to continue?"),
          QStringLiteral("Backup|Confirmation|5|6|This Media is full.\n\n") + hint +
              QStringLiteral("\n\nDo you wish to continue?")}},
        {"first volume below the minimum", vtRemovable, 40000, true, {7}, 0, true, false,
         {QStringLiteral("Backup|Confirmation|5|6|The first Removable Media requires at least 50.0 Kb of free space "
                         "in order to proceed.\n\n") +
          hint + QStringLiteral("\n\nDo you wish to continue?")}},
        {"a later volume is not checked for space", vtRemovable, 40000, true, {}, 0, false, true, {}},
        {"optical volumes are checked too", vtOptical, 0, true, {7}, 3, true, false,
         {QStringLiteral("Backup|Confirmation|5|6|This Media is full.\n\n") + hint +
          QStringLiteral("\n\nDo you wish to continue?")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Shell.Messages.clear();
        Shell.MessageAnswers = c.Answers;
        Beeps = 0;
        // The state is set again for each case, because the fake keeps what the case before it put
        // there.
        Volumes.Set(Root, c.Type, c.Free, c.Ready);
        bool cancelled = !c.Result, firstDisk = c.FirstDisk, oldDeleted = false;
        const bool result = PrepareDestinationDrive(c.Step, Root + QStringLiteral("backups/"),
                                                    QStringLiteral("Backup"), true, cancelled, firstDisk, false,
                                                    oldDeleted);
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(cancelled, !c.Result);
        EXPECT_EQ(Prompts(Shell), c.Prompts);
        // Each prompt is accompanied by one beep, and a case without prompts must be silent.
        EXPECT_EQ(Beeps, c.Prompts.size());
        // An answer left in the queue would mean that a question was not asked.
        EXPECT_TRUE(Shell.MessageAnswers.isEmpty());
        // Only step 0 with a ready volume is expected to make the folder and to clear the
        // first-volume flag; the cases at steps 1 and 3 leave both unchecked.
        if (c.Step == 0 && c.Result) {
            EXPECT_FALSE(firstDisk);
            EXPECT_TRUE(QFileInfo(Root + QStringLiteral("backups")).isDir());
        }
    }

    // Waiting for a volume: a path on none asks until stopped.
    Shell.Messages.clear();
    // The first answer asks again and the second, 2, ends the wait, which gives the two messages
    // counted below.
    Shell.MessageAnswers = {6, 2};
    bool cancelled = false;
    WaitForDriveType(QStringLiteral("/nowhere/"), QStringLiteral("Backup"), cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Shell.Messages.size(), 2);
    // The volume is of the right type but not ready, and the wait still ends without a prompt: it
    // looks for the type alone. The cancel flag is true from the stop before, so the check below
    // shows that the call clears it.
    Volumes.Set(Root, vtRemovable, 1 << 20, false);
    Shell.Messages.clear();
    WaitForDriveType(Root, QStringLiteral("Backup"), cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // A folder that cannot be made: its parent is a file.
    Volumes.Set(Root, vtFixed);
    Write(Root + QStringLiteral("file"), "x");
    Shell.Messages.clear();
    // A single No is enough here: the failure to make the folder is put to the user once and the
    // answer ends the call.
    Shell.MessageAnswers = {7};
    bool firstDisk = true, oldDeleted = false;
    EXPECT_FALSE(PrepareDestinationDrive(0, Root + QStringLiteral("file/sub/"), QStringLiteral("Backup"), true,
                                         cancelled, firstDisk, false, oldDeleted));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.contains(
        QStringLiteral("Unable to create destination folder \"%1file/sub/\" on Removable Media.").arg(Root)));
    // With a folder that can be made, it is made.
    EXPECT_TRUE(PrepareDestinationDrive(0, Root + QStringLiteral("new/sub/"), QStringLiteral("Backup"), true,
                                        cancelled, firstDisk, false, oldDeleted));
    EXPECT_TRUE(QFileInfo(Root + QStringLiteral("new/sub")).isDir());
}

// Runs the same mask over the same tree with different volume types and switches. The last
// argument names keep.zip as an exception, so it survives in every case although it matches the
// mask.
TEST_F(Archive, DeletingFilesKeepsToTheMaskTheFolderAndTheVolume)
{
    // The mixed-case name is deliberate input for the checks at the end: the folder must keep its
    // spelling, and none spelt in small letters may appear beside it.
    const QString folder = Root + QStringLiteral("BackUps/");
    const auto fill = [&] {
        for (const char *name : {"a.ZIP", "b.zip", "c.Zip", "keep.zip", "notes.txt", "sub/d.zip", "sub/e.txt",
                                 "sub/deeper/f.ZIP"})
            Write(folder + QString::fromLatin1(name), "x");
        // A read-only file must be deleted like the rest, which the "read-only too" case checks by
        // its absence from Left.
        QFile::setPermissions(folder + QStringLiteral("c.Zip"), QFileDevice::ReadOwner);
    };
    struct TCase {
        const char *Name;
        int Type;
        bool RemoveFolders, Recursive, AllowAnyDrive, Confirm;
        QList<int> Answers;
        bool Result;
        // The names expected at the top level of the folder after the call, sorted as Entries
        // sorts them; what is inside "sub" is looked at separately after the loop.
        QStringList Left;
    } cases[] = {
        {"fixed volume refused", vtFixed, false, false, false, false, {}, false,
         {"a.ZIP", "b.zip", "c.Zip", "keep.zip", "notes.txt", "sub"}},
        {"confirm answered No", vtRemovable, false, false, false, true, {7}, false,
         {"a.ZIP", "b.zip", "c.Zip", "keep.zip", "notes.txt", "sub"}},
        {"removable, mask without case, read-only too", vtRemovable, false, false, false, true, {6}, true,
         {"keep.zip", "notes.txt", "sub"}},
        {"any volume, recursive, folders removed", vtFixed, true, true, true, false, {}, true,
         {"keep.zip", "notes.txt", "sub"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The tree is removed before it is filled again, because a refused case leaves c.Zip
        // read-only and an ordinary user could not write over it.
        QDir(folder).removeRecursively();
        fill();
        Volumes.Set(Root, c.Type);
        Shell.MessageAnswers = c.Answers;
        EXPECT_EQ(DeleteFilesOffDrive(folder, QStringLiteral("*.zip"), c.RemoveFolders, c.Recursive, c.AllowAnyDrive,
                                      c.Confirm, folder + QStringLiteral("keep.zip")),
                  c.Result);
        EXPECT_EQ(Entries(folder), c.Left);
        EXPECT_TRUE(Shell.MessageAnswers.isEmpty());
    }
    // Recursion removed the zips below and the folder that was left empty, never another folder.
    EXPECT_EQ(Entries(folder + QStringLiteral("sub")), QStringList({QStringLiteral("e.txt")}));
    // Removing folders applies to emptied subfolders such as sub/deeper; the folder the call was
    // given is still there, in its own spelling.
    EXPECT_TRUE(QFileInfo::exists(Root + QStringLiteral("BackUps")));
    EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("backups")));
    // An empty folder or an empty mask is refused even with every volume allowed and no
    // confirmation asked, so a missing argument cannot widen the deletion.
    EXPECT_FALSE(DeleteFilesOffDrive(QString(), QStringLiteral("*.zip"), false, false, true, false));
    EXPECT_FALSE(DeleteFilesOffDrive(folder, QString(), false, false, true, false));
    // The loop does not clear the messages, so the first entry is the first confirmation raised,
    // that of the case answered No.
    const auto &confirm = Shell.Messages;
    ASSERT_FALSE(confirm.isEmpty());
    EXPECT_EQ(confirm[0].Heading, QStringLiteral("Warning"));
    EXPECT_EQ(confirm[0].Text, QStringLiteral("All files in ...\n\n%1*.zip\n\n... will be permanently removed!\n\n"
                                              "Do you wish to proceed?")
                                   .arg(folder));
}

// Compress is stopped twice over an existing archive, once by a write error and once by a cancel,
// and then allowed to finish. The first two runs must change nothing in the destination; the third
// must replace the file and keep its mode.
TEST_F(Archive, AnArchiveIsWrittenWholeOrTheEarlierOneStays)
{
    Volumes.Set(Root, vtFixed);
    const QString target = Root + QStringLiteral("dest/Backup.zip");
    Write(Root + QStringLiteral("in/Backup.inf"), "Version=7.2.9\r\n");
    Write(Root + QStringLiteral("in/KRN vek.xml"), QByteArray(300000, 'a') + QByteArray(300000, 'b'));
    Write(target, "the earlier archive");
    ::chmod(QFile::encodeName(target).constData(), 0640);
    // Taken before any run, as the reference that both stopped runs are compared with.
    const QByteArray earlier = Bytes(target);
    IO->Zip.FileList = {Root + QStringLiteral("in/Backup.inf"), Root + QStringLiteral("in/KRN vek.xml")};
    IO->Zip.ArchiveFile = target;

    // A write that fails half-way, and a cancel half-way: the earlier archive is as it was, nothing beside it.
    for (const bool fault : {true, false}) {
        SCOPED_TRACE(fault);
        Shell.Messages.clear();
        // A stopped run leaves the flag true, as checked below, so it is cleared before the next
        // one starts.
        IO->Cancelled = false;
        // The hook gets the finished fraction and returns an errno value, with 0 for no error: at
        // 0.31 the faulty round gets EIO. Both hooks hold the loop's variable by reference and
        // must be replaced before Compress runs again after the loop.
        IO->WriteFault = [&](double done) { return fault && done > 0.3 ? EIO : 0; };
        // Progress comes as a whole percentage here, not as the fraction above, so the cancel
        // round stops at the first report of 31 or more.
        IO->ProgressBar = [&](int percent) {
            if (!fault && percent > 30)
                IO->Cancelled = true;
        };
        EXPECT_FALSE(IO->Compress());
        EXPECT_TRUE(IO->Cancelled);
        EXPECT_EQ(Bytes(target), earlier);
        // The listing includes hidden files, so this also shows that no temporary file stayed
        // behind.
        EXPECT_EQ(Entries(Root + QStringLiteral("dest")), QStringList({QStringLiteral("Backup.zip")}));
        if (fault) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].DefaultResult, VekMessage::mrNo);
            EXPECT_TRUE(Shell.Messages[0].Text.startsWith(target + QStringLiteral("\n\nWrite error")))
                << Shell.Messages[0].Text.toStdString();
            // The code shown to the user is libzip's own write error, not the EIO that the hook
            // returned.
            EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("Error Code : %1").arg(ZIP_ER_WRITE)));
        } else {
            // A cancel is the user's own act and is not reported back as an error.
            EXPECT_TRUE(Shell.Messages.isEmpty());
        }
    }

    // A whole write replaces it, with its mode, Deflate, names without folders.
    IO->Cancelled = false;
    IO->WriteFault = nullptr;
    int last = -1;
    IO->ProgressBar = [&](int percent) { last = percent; };
    ASSERT_TRUE(IO->Compress());
    EXPECT_EQ(last, 100);
    EXPECT_EQ(Entries(Root + QStringLiteral("dest")), QStringList({QStringLiteral("Backup.zip")}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask drops the file type bits. 0640 was set on the earlier archive, so finding it here
    // shows that the mode was carried over to the new file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int error = 0;
    // The consistency flag makes the open itself fail when the local headers and the central
    // directory disagree.
    zip_t *za = zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_TRUE(za);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        // This st is libzip's record of the member and hides the file status of the same name
        // outside the loop.
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(za, zip_uint64_t(i), 0, &st), 0);
        names << QString::fromUtf8(st.name);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    }
    // Closes the archive without writing, as it was only read.
    zip_discard(za);
    EXPECT_EQ(names, QStringList({QStringLiteral("Backup.inf"), QStringLiteral("KRN vek.xml")}));
    QProcess unzip;
    // A second, independent program tests the checksum of each member. When unzip cannot be
    // started the wait returns false, which is what the message below explains.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), target});
    ASSERT_TRUE(unzip.waitForFinished()) << "unzip is needed (scripts/install-deps)";
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

// A single file into an archive of its own, and back out of it; an encrypted member opens with the service's
// password.
TEST_F(Archive, ASingleFileGoesIntoAnArchiveOfItsOwnAndComesBack)
{
    Volumes.Set(Root, vtFixed);
    Write(Root + QStringLiteral("in/Export.XML"), "<root>one</root>");
    const QString zip = Root + QStringLiteral("out/Export.zip");
    // The target folder is made by the test before the call that writes into it.
    QDir().mkpath(Root + QStringLiteral("out"));
    int last = -1;
    IO->ZipFileToArchive(Root + QStringLiteral("in/Export.XML"), zip, [&](int percent) { last = percent; });
    EXPECT_EQ(last, 100);
    EXPECT_FALSE(IO->Cancelled);
    // A missing source file must not leave an empty archive, and the call accepts having no
    // progress callback.
    IO->ZipFileToArchive(Root + QStringLiteral("in/missing.XML"), Root + QStringLiteral("out/none.zip"), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("out/none.zip")));
    QString xml;
    EXPECT_TRUE(IO->ExtractFileFromZIP(zip, Root + QStringLiteral("back"), xml));
    // The path is handed back through xml. The member keeps the spelling of its extension, so
    // ".XML" has to be recognised as well as ".xml".
    EXPECT_EQ(xml, Root + QStringLiteral("back/Export.XML"));
    EXPECT_EQ(Bytes(xml), "<root>one</root>");
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // Support for AES depends on how libzip was built, so its absence is told here instead of as
    // an unclear failure further on.
    ASSERT_TRUE(zip_encryption_method_supported(ZIP_EM_AES_256, 1)) << "libzip is built without encryption";
    const QString locked = Root + QStringLiteral("locked.zip");
    int error = 0;
    zip_t *za = zip_open(QFile::encodeName(locked).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(za);
    // The buffer is a string literal, so the last argument of the source is 0: libzip must not
    // free it.
    const zip_int64_t index = zip_file_add(za, "KRN locked.xml", zip_source_buffer(za, "secret", 6, 0), 0);
    ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, "pw"), 0);
    ASSERT_EQ(zip_close(za), 0);
    // Without the password the member cannot be read: it is asked about and skipped.
    EXPECT_FALSE(IO->ExtractFileFromZIP(locked, Root + QStringLiteral("unlocked"), xml));
    EXPECT_EQ(Shell.Messages.size(), 1);
    // The same archive and folder are used again with only the password changed, so the success
    // below comes from the password alone.
    IO->Password = QStringLiteral("pw");
    EXPECT_TRUE(IO->ExtractFileFromZIP(locked, Root + QStringLiteral("unlocked"), xml));
    EXPECT_EQ(Bytes(xml), "secret");
}

// Six of the eleven members are extracted: the five files with unusual paths or plain names that
// end as a.xml, w.xml, abs.xml, c.xml and last.XML, and notes.txt. The dot, the empty name, the
// link, the folder and the member whose name is already a link are left out.
TEST_F(Archive, HostileMembersNeverLeaveTheServicesFolder)
{
    const QString outside = Root + QStringLiteral("outside.txt");
    // The file that both link attempts aim at; its content must still be "mine" at the end.
    Write(outside, "mine");
    const QString absolute = Root + QStringLiteral("abs.xml");
    const QString zip = Root + QStringLiteral("hostile.zip");
    MakeArchive(zip, {{"../a.xml", "dotdot"},
                      {"..\\w.xml", "backslash"},
                      {QFile::encodeName(absolute).constData(), "absolute"},
                      {"sub/c.xml", "nested"},
                      {".", "dot"},
                      {"", "empty"},
                      {"link.xml", QFile::encodeName(outside), S_IFLNK | 0777},
                      {"dir/", "", S_IFDIR | 0755},
                      {"planted.xml", "through the link"},
                      {"last.XML", "last"},
                      {"notes.txt", "text"}});
    const QString folder = IO->PrivateFolder();
    // The link is in place before the extraction. Opening planted.xml for writing in the ordinary
    // way would follow it and overwrite the outside file.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("planted.xml")));
    IO->UnZip.ArchiveFile = zip;
    IO->UnZip.FileList = {QStringLiteral("*.*")};
    IO->UnZip.ExtractDir = folder;
    QList<int> progress;
    IO->ProgressBar = [&](int p) { progress << p; };
    EXPECT_EQ(IO->Extract(), 6);
    EXPECT_FALSE(IO->Cancelled);
    // Seven names for six extracted members: the seventh is the planted link. Folder parts are cut
    // from the names, with a backslash counting as a separator, and link.xml is not created at
    // all.
    EXPECT_EQ(Entries(folder), QStringList({QStringLiteral("a.xml"), QStringLiteral("abs.xml"),
                                            QStringLiteral("c.xml"), QStringLiteral("last.XML"),
                                            QStringLiteral("notes.txt"), QStringLiteral("planted.xml"),
                                            QStringLiteral("w.xml")}));
    EXPECT_EQ(Bytes(folder + QStringLiteral("a.xml")), "dotdot");
    EXPECT_EQ(Bytes(folder + QStringLiteral("w.xml")), "backslash");
    // The link itself is neither followed nor replaced by a file.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("planted.xml")).isSymLink());
    EXPECT_EQ(Bytes(outside), "mine");
    EXPECT_FALSE(QFileInfo::exists(absolute));
    EXPECT_FALSE(QFileInfo::exists(Root + QStringLiteral("a.xml")));
    // notes.txt comes later in the archive, so this is the last member with an XML extension, in
    // either case, and not simply the last one written.
    EXPECT_EQ(IO->LastExtractedXML, folder + QStringLiteral("last.XML"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
    // Equal values may repeat, but progress must not go backwards, not even over skipped members.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // The clean-up empties the service's folder and nothing else.
    IO->CleanUpArchiveTempFiles();
    // The planted link goes with the rest, while the file it points to is left alone, as the next
    // check shows.
    EXPECT_EQ(Entries(folder), QStringList());
    EXPECT_EQ(Bytes(outside), "mine");

    // Cancelled part-way, the extraction stops and leaves no part of a member.
    MakeArchive(zip, {{"one.xml", QByteArray(200000, 'x')}, {"two.xml", QByteArray(200000, 'y')}});
    IO->ProgressBar = [&](int p) {
        if (p >= 25)
            IO->CancelArchiveOperation();
    };
    IO->Extract();
    // After a stop at 25 percent or more the folder is empty, so neither a finished nor a partial
    // one.xml is kept.
    EXPECT_TRUE(IO->Cancelled);
    EXPECT_EQ(Entries(folder), QStringList());
}

// The damaged member stands between two sound ones, so the files left behind show whether the
// extraction went on past it or stopped there.
TEST_F(Archive, ADamagedMemberIsSkippedOnYesStopsOnNoAndIsRefusedWhereEveryMemberIsNeeded)
{
    const QString zip = Root + QStringLiteral("damaged.zip");
    MakeArchive(zip, {{"KRN one.xml", "first"}, {"KRN two.xml", "second member"}, {"KRN three.xml", "third"}});
    // The second member's recorded checksum, in its local header and in the central directory, no longer matches.
    QByteArray bytes = Bytes(zip);
    for (const QByteArray &signature : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
        // The inner search finds the first member's header and the outer one starts a byte after
        // it, so this is the header of the second member.
        const qsizetype at = bytes.indexOf(signature, bytes.indexOf(signature) + 1);
        ASSERT_GT(at, 0);
        // The checksum starts at byte 14 of a local header and at byte 16 of a central entry; the
        // third signature byte, 3 or 1, tells which one this is. The same bits are flipped in
        // both, so the records still agree and the archive opens; only reading the member fails.
        bytes[at + (signature[2] == 3 ? 14 : 16)] = char(bytes[at + (signature[2] == 3 ? 14 : 16)] ^ 0x5A);
    }
    Write(zip, bytes);
    for (const int answer : {6, 7}) {
        SCOPED_TRACE(answer);
        // Removes what the previous answer left, so that the folder shows the result of this round
        // alone.
        IO->CleanUpArchiveTempFiles();
        IO->Cancelled = false;
        Shell.Messages.clear();
        Shell.MessageAnswers = {answer};
        IO->UnZip.ArchiveFile = zip;
        IO->UnZip.FileList = {QStringLiteral("*.*")};
        IO->UnZip.ExtractDir = IO->PrivateFolder();
        IO->Extract();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Verify Backup Data File"));
        EXPECT_EQ(Shell.Messages[0].Text,
                  QStringLiteral("Corrupted File Header.\n\n%1\n\nDo you wish to continue?").arg(zip));
        EXPECT_EQ(IO->Cancelled, answer == 7);
        // Yes skips the damaged member and goes on to the third. No stops, but the first member,
        // already extracted, stays in the folder.
        EXPECT_EQ(Entries(IO->PrivateFolder()),
                  answer == 6 ? QStringList({QStringLiteral("KRN one.xml"), QStringLiteral("KRN three.xml")})
                              : QStringList({QStringLiteral("KRN one.xml")}));
        EXPECT_EQ(IO->LastExtractedXML,
                  IO->PrivateFolder() + (answer == 6 ? QStringLiteral("KRN three.xml") : QStringLiteral("KRN one.xml")));
    }

    // A caller that needs every member whole is given no question: the extraction stops at the damaged member,
    // removes what it wrote and names the member.
    IO->CleanUpArchiveTempFiles();
    IO->Cancelled = false;
    Shell.Messages.clear();
    // The archive, mask and folder set in the last round of the loop still apply; only this switch
    // differs.
    IO->RefuseDamaged = true;
    EXPECT_EQ(IO->Extract(), -1);
    IO->RefuseDamaged = false;
    EXPECT_EQ(Shell.Messages.size(), 0);
    EXPECT_TRUE(IO->Cancelled);
    EXPECT_EQ(IO->DamagedMember, QStringLiteral("KRN two.xml"));
    EXPECT_TRUE(IO->DamagedReason.contains(QStringLiteral("KRN two.xml"))) << IO->DamagedReason.toStdString();
    EXPECT_EQ(Entries(IO->PrivateFolder()), QStringList());
    // With the written files removed there must be no path left over that points to one of them.
    EXPECT_EQ(IO->LastExtractedXML, QString());
}

// Here the archive as a whole cannot be opened, in contrast to one damaged member: a single plain
// message, no choice to go on, and nothing extracted.
TEST_F(Archive, AFileThatIsNoWholeArchiveIsToldOncePlainlyWithNothingToContinue)
{
    const QString whole = Root + QStringLiteral("whole.zip");
    MakeArchive(whole, {{"KRN one.xml", QByteArray(5000, 'a')}, {"Backup.inf", "[1]\nFullDesc=Main"}});
    const QByteArray bytes = Bytes(whole);
    // An archive ends with a fixed record that locates its directory. Losing one byte already
    // makes that record incomplete, so the third case must be refused just like the cut to half.
    const struct {
        const char *Name;
        QByteArray Bytes;
        const char *Said;
    } cases[] = {
        {"not an archive at all", "not a zip", "is not a whole backup: it is damaged or was cut short"},
        {"cut to half", bytes.left(bytes.size() / 2), "is not a whole backup: it is damaged or was cut short"},
        {"cut before its last byte", bytes.chopped(1), "is not a whole backup: it is damaged or was cut short"},
    };
    // This word appears in the message, "is not a whole backup", and the caption set next becomes
    // the caption of the message.
    IO->ArchiveWord = QStringLiteral("backup");
    IO->OperationCaption = QStringLiteral("Restore Data from Backup");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString zip = Root + QStringLiteral("cut.zip");
        Write(zip, c.Bytes);
        Shell.Messages.clear();
        // A Yes is ready in case a question is asked; the run must still end as cancelled.
        Shell.MessageAnswers = {VekMessage::mrYes};
        IO->Cancelled = false;
        IO->UnZip.ArchiveFile = zip;
        IO->UnZip.FileList = {QStringLiteral("*.*")};
        IO->UnZip.ExtractDir = IO->PrivateFolder();
        EXPECT_EQ(IO->Extract(), -1);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Restore Data from Backup"));
        EXPECT_TRUE(Shell.Messages[0].Text.startsWith(zip + QStringLiteral("\n\nThis file ") + QLatin1String(c.Said)))
            << Shell.Messages[0].Text.toStdString();
        EXPECT_FALSE(Shell.Messages[0].Text.contains(QStringLiteral("continue"))) << Shell.Messages[0].Text.toStdString();
        EXPECT_TRUE(IO->Cancelled);
        EXPECT_EQ(Entries(IO->PrivateFolder()), QStringList());
        // Starts with some text so that the check after the call shows that a failure empties it.
        QString xml = QStringLiteral("x");
        EXPECT_FALSE(IO->ExtractFileFromZIP(zip, IO->PrivateFolder(), xml));
        EXPECT_EQ(xml, QString());
    }
}

// Gives the function exactly the width of each expected text, so that text just fits and the
// longer one before it should not.
TEST(ArchivePaths, APathIsShortenedFolderByFolderDownToItsFileName)
{
    // Widths are measured with the same metrics that the function receives, so the expected texts
    // do not depend on which font the machine has.
    const QFont font;
    const QFontMetrics metrics(font);
    const QString path = QStringLiteral("/home/pat/VekBackup/Sub/VEK Backup.zip");
    // Ordered from longest to shortest: folders go from the left, then the leading slash, then the
    // dots, until the file name stands alone.
    const QStringList steps = {path, QStringLiteral("/.../pat/VekBackup/Sub/VEK Backup.zip"),
                               QStringLiteral("/.../VekBackup/Sub/VEK Backup.zip"),
                               QStringLiteral("/.../Sub/VEK Backup.zip"), QStringLiteral("/.../VEK Backup.zip"),
                               QStringLiteral(".../VEK Backup.zip"), QStringLiteral("VEK Backup.zip")};
    for (const QString &step : steps)
        EXPECT_EQ(ShortenPathToWidth(path, metrics, metrics.horizontalAdvance(step)), step);
    // Nothing fits into one pixel. The file name is the shortest form and is returned even though
    // it is too wide.
    EXPECT_EQ(ShortenPathToWidth(path, metrics, 1), QStringLiteral("VEK Backup.zip"));
}

} // namespace
