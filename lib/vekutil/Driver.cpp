// vekutil <export> [NAME=VALUE ...]: calls one export of the installer library on a variable block made of the
// given variables, as an installation script would, and prints every variable the export added or changed.
// Exit code 0 when the export returned 0, 1 when it returned -1, 2 for an unknown export name.

#include "lib/vekutil/InstallVars.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
int32_t IsDatePtrValid(TInstallVarBlock *);
int32_t CreateShortcuts(TInstallVarBlock *);
int32_t CreateUserGroup(TInstallVarBlock *);
int32_t GetSQLDataPath(TInstallVarBlock *);
int32_t ParseSQLScript(TInstallVarBlock *);
int32_t RunSQLScript(TInstallVarBlock *);
int32_t TestVars(TInstallVarBlock *);
int32_t DoesServerExist(TInstallVarBlock *);
}

namespace {

struct TExport {
    const char *Name;
    int32_t (*Call)(TInstallVarBlock *);
};

const TExport kExports[] = {
    {"IsDatePtrValid", IsDatePtrValid}, {"CreateShortcuts", CreateShortcuts}, {"CreateUserGroup", CreateUserGroup},
    {"GetSQLDataPath", GetSQLDataPath}, {"ParseSQLScript", ParseSQLScript},   {"RunSQLScript", RunSQLScript},
    {"TestVars", TestVars},             {"DoesServerExist", DoesServerExist},
};

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char **argv)
{
    const TExport *chosen = nullptr;
    if (argc >= 2)
        for (const TExport &e : kExports)
            if (std::strcmp(argv[1], e.Name) == 0)
                chosen = &e;
    if (!chosen) {
        std::fprintf(stderr, "Usage: vekutil <export> [NAME=VALUE ...]\nExports:\n");
        for (const TExport &e : kExports)
            std::fprintf(stderr, "  %s\n", e.Name);
        return 2;
    }
    // Boxes need a widget application; without a display the library writes its messages to standard error.
    std::unique_ptr<QCoreApplication> app;
    if (HasDisplay())
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    QStringList pairs;
    for (int i = 2; i < argc; ++i)
        pairs.append(QString::fromLocal8Bit(argv[i]));
    QStringList changed;
    const int32_t result = InstallVars::RunWithVariables(pairs, chosen->Call, changed);
    for (const QString &line : changed)
        std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
    return result == 0 ? 0 : 1;
}
