// The run of every test program: a private sandbox for every folder the program would write to, the application
// object of the program's kind on the offscreen platform, and fixed format settings, so no test depends on the
// machine.
#include "tests/support/TestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
std::unique_ptr<QTemporaryDir> g_sandbox;

void SetEnv(const char *name, const QString &value)
{
    ::setenv(name, value.toLocal8Bit().constData(), 1);
}
} // namespace

namespace TestSupport {

QString SandboxDir()
{
    return g_sandbox ? g_sandbox->path() : QString();
}

void PinFormatSettings()
{
    TFormatSettings &fs = SysUtils::FormatSettings();
    fs = TFormatSettings::Australian();
}

int RunTests(int &argc, char **argv, const TApplicationMaker &makeApplication)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    g_sandbox = std::make_unique<QTemporaryDir>();
    const QString root = g_sandbox->path();
    for (const char *sub : {"home", "config", "data", "cache", "documents", "registry", "tmp"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    SetEnv("HOME", root + "/home");
    SetEnv("XDG_CONFIG_HOME", root + "/config");
    SetEnv("XDG_DATA_HOME", root + "/data");
    SetEnv("XDG_CACHE_HOME", root + "/cache");
    SetEnv("XDG_DOCUMENTS_DIR", root + "/documents");
    SetEnv("VEK_REGISTRY_DIR", root + "/registry");
    SetEnv("TMPDIR", root + "/tmp");

    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    PinFormatSettings();

    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    g_sandbox.reset();
    return rc;
}

} // namespace TestSupport
