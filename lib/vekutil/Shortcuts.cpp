/*
 * Writes the desktop entries that start the installed program, choosing name and icon from the
 * installation variables. CreateShortcuts picks the edition, gets the folders from InstallFolders,
 * removes old entries and then writes new ones. The command line passes through two layers in a
 * fixed order: QuoteExecArgument quotes the program path for Exec, then DesktopEntry escapes the
 * whole value for the file format. Failures are swallowed at two levels, per entry in WriteEntry
 * and for the rest in CreateShortcuts.
 */
#include "lib/vekutil/Shortcuts.h"

#include "lib/vekutil/InstallSupport.h"
#include "platform/rtl/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using InstallVars::GetInstallVar;

namespace Shortcuts {

namespace {

QString MachineSetting(const QString &Name)
{
    return InstallSupport::MachineSetting(QStringLiteral("\\SOFTWARE\\Olvenmar\\Vek"), Name);
}

// Lets callers append "/name" without doubling the slash: "/opt/vek//" becomes "/opt/vek". A lone
// "/" is kept, as cutting it would turn the root folder into an empty path.
QString WithoutTrailingSlash(QString Folder)
{
    while (Folder.size() > 1 && (Folder.endsWith(QLatin1Char('/')) || Folder.endsWith(QLatin1Char('\\'))))
        Folder.chop(1);
    return Folder;
}

// A value of the entry's string type: backslashes doubled, line ends escaped.
QString EscapeValue(QString Text)
{
    // Backslashes must go first. Done later, this would double the ones the other replacements
    // add, and a line end would be read back as a backslash and an "n".
    Text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    Text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    Text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    Text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return Text;
}

// Catches its own errors so that one entry that fails, say in a system folder without write
// access, does not keep the following ones from being written.
void WriteEntry(const QString &FileName, const QString &Text)
{
    try {
        TextFiles::WriteFileWhole(FileName, Text.toUtf8());
    } catch (...) {
        // An entry that cannot be written is left out; the installation goes on.
    }
}

} // namespace

// The two user folders are those of the account running the installer. A prefix of "/opt/" gives
// "/opt/share/applications".
TShortcutFolders InstallFolders()
{
    TShortcutFolders f;
    f.ProgramFolder = WithoutTrailingSlash(MachineSetting(QStringLiteral("SQLInstallAppPath")));
    QString prefix = WithoutTrailingSlash(MachineSetting(QStringLiteral("InstallPrefix")));
    if (prefix.isEmpty())
        prefix = QStringLiteral("/usr/local");
    f.SystemApplications = prefix + QStringLiteral("/share/applications");
    f.UserDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    f.UserApplications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    return f;
}

QString QuoteExecArgument(const QString &Argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = Argument;
    // A percent sign starts a field code in Exec, quoted or not, so it is doubled in every case:
    // "50%" becomes "50%%" and needs no quotes.
    arg.replace(QLatin1Char('%'), QLatin1String("%%"));
    // An empty argument must be written as a pair of quotes, or it would vanish from the command
    // line.
    bool quote = arg.isEmpty();
    for (const QChar c : arg)
        if (reserved.contains(c))
            quote = true;
    if (!quote)
        return arg;
    QString quoted;
    for (const QChar c : arg) {
        // Inside the quotes only these four characters need a backslash. "/opt/vek 8/vek" is
        // merely put in quotes, while "a$b" becomes "a\$b" within them.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Exec must arrive with its arguments already quoted. The escaping here is the second layer: a
// backslash that quoting made into two stands as four in the file.
QString DesktopEntry(const QString &Name, const QString &Exec, const QString &Folder, const QString &Icon)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.4\n");
    text += QStringLiteral("Name=") + EscapeValue(Name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + EscapeValue(Exec) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + EscapeValue(Folder) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + EscapeValue(Icon) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Office;\n");
    return text;
}

int CreateShortcuts(const TInstallVarBlock *Block)
{
    try {
        const auto selected = [Block](const char *Name) {
            return GetInstallVar(Block, QString::fromLatin1(Name)) == QLatin1String("A");
        };
        // Enterprise wins over mid-tier and, below, viticulture over cropping, so at most one of
        // each pair holds even when the variables select both.
        const bool enterprise = selected("S8790");
        const bool midTier = !enterprise && selected("S8791");
        const bool viticulture = selected("S8787") || selected("S8806");
        const bool cropping = !viticulture && selected("S8777");
        const bool server = enterprise || midTier;
        const QString name = enterprise ? QStringLiteral("VEK Enterprise")
                             : midTier  ? QStringLiteral("VEK Kezmarrow")
                                        : QStringLiteral("VEK 8");
        // The enterprise edition has one icon whatever the crop choice. S8791 with S8787, for
        // example, gives "VEK Kezmarrow" with "Quoravel_EE.png".
        QString icon;
        if (enterprise)
            icon = QStringLiteral("Sentrova_EE.png");
        else if (midTier)
            icon = viticulture ? QStringLiteral("Quoravel_EE.png")
                   : cropping  ? QStringLiteral("Talmerend_EE.png")
                               : QStringLiteral("Sentrova_EE.png");
        else
            icon = viticulture ? QStringLiteral("Quoravel.png")
                   : cropping  ? QStringLiteral("Talmerend.png")
                               : QStringLiteral("Sentrova.png");

        const TShortcutFolders f = InstallFolders();
        const QString target = f.ProgramFolder + QStringLiteral("/vek");
        const QString iconFile = f.ProgramFolder + QLatin1Char('/') + icon;
        const QString entryFile = name + QStringLiteral(".desktop");
        const QString adminFile = name + QStringLiteral(" Admin.desktop");

        QDir().mkpath(f.SystemApplications);
        if (server)
            QDir().mkpath(f.UserApplications);
        // Old entries go before new ones are written; a file that does not exist is no error here.
        // The admin entry is cleared from the desktop and the user's menu, whereas the new one
        // goes to the program folder.
        QFile::remove(f.UserDesktop + QLatin1Char('/') + entryFile);
        if (server) {
            QFile::remove(f.UserDesktop + QLatin1Char('/') + adminFile);
            QFile::remove(f.UserApplications + QLatin1Char('/') + adminFile);
        }

        const QString entry = DesktopEntry(name, QuoteExecArgument(target), f.ProgramFolder, iconFile);
        QDir().mkpath(f.UserDesktop);
        WriteEntry(f.UserDesktop + QLatin1Char('/') + entryFile, entry);
        WriteEntry(f.SystemApplications + QLatin1Char('/') + entryFile, entry);
        // "/Admin" is added after the path has been quoted. Quoted together, the two would be
        // taken as the name of one program.
        if (server)
            WriteEntry(f.ProgramFolder + QLatin1Char('/') + adminFile,
                       DesktopEntry(name + QStringLiteral(" Admin"),
                                    QuoteExecArgument(target) + QStringLiteral(" /Admin"), f.ProgramFolder,
                                    iconFile));
    } catch (...) {
        // Shortcuts never fail the installation.
    }
    return 0;
}

} // namespace Shortcuts
