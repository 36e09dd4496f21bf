#include "lib/vekutil/InstallSupport.h"

#include "lib/vekutil/SqlInstall.h"
#include "lib/ovutil/NTReg.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Win1252.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

namespace InstallSupport {

namespace {

struct TState {
    QString Indent;
    QString Documents;
    bool DocumentsKnown = false;
    std::function<void(const QString &)> WarningHandler;
};

// Never destroyed: unloading the library resets it after the static objects are gone.
TState &State()
{
    static TState *state = new TState;
    return *state;
}

bool HasDisplayEnvironment()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

bool CanShowWindows()
{
    if (!QCoreApplication::instance()) {
        if (!HasDisplayEnvironment())
            return false;
        // A host without Qt: the library's own application object, kept while the process lives.
        static int argc = 1;
        static char name[] = "vekutil";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void SetWarningHandler(std::function<void(const QString &Text)> Handler)
{
    State().WarningHandler = std::move(Handler);
}

void ShowInstallWarning(const QString &Text)
{
    if (State().WarningHandler) {
        State().WarningHandler(Text);
        return;
    }
    if (!CanShowWindows()) {
        std::fprintf(stderr, "Install: %s\n", Text.toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Install"), Text, QMessageBox::Ok);
    box.exec();
}

QString GetMyDocumentsFolder()
{
    TState &s = State();
    if (!s.DocumentsKnown) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty())
            folder = QDir::homePath();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        s.Documents = folder;
        s.DocumentsKnown = true;
    }
    return s.Documents;
}

QString InstallLogPath()
{
    return GetMyDocumentsFolder() + QStringLiteral("VEK/VEKInstall.txt");
}

void WriteInstallLog(const QString &Text)
{
    TState &s = State();
    if (Text.left(3).compare(QLatin1String("end"), Qt::CaseInsensitive) == 0 && !s.Indent.isEmpty())
        s.Indent.remove(0, 2);
    try {
        const QString path = InstallLogPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            QString body = Text;
            body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            body.replace(QLatin1Char('\n'), QLatin1String("\r\n") + s.Indent);
            const QString entry = SysUtils::FormatDateTime(QStringLiteral("d/m/yyyy hh:nn.ss"), SysUtils::ProgramNow())
                                  + s.Indent + body + QLatin1String("\r\n");
            file.write(Win1252::Encode(entry));
            file.flush();
            file.close();
        }
    } catch (...) {
        // The log never stops an installation step.
    }
    if (Text.left(5).compare(QLatin1String("begin"), Qt::CaseInsensitive) == 0)
        s.Indent += QLatin1String("  ");
}

QString MachineSetting(const QString &Key, const QString &Name)
{
    return NTReg::GetRegistryString(HKEY_LOCAL_MACHINE, Key, Name, QString());
}

void ResetLibraryState()
{
    TState &s = State();
    SqlInstall::CloseConnection();
    s.Indent.clear();
    s.Documents.clear();
    s.DocumentsKnown = false;
    s.WarningHandler = nullptr;
}

} // namespace InstallSupport
