#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QCoreApplication;

namespace TestSupport {

// The checkout's folder and its test fixtures folder, each with a path below it appended ("schema", "vek/x.txt").
// Kept out of the compile flags so that test objects compile alike in every clone and share the build cache.
QString SourcePath(const QString &below = QString());
QString FixturePath(const QString &below = QString());

// Runs the program's tests with a sandbox for its folders and the application object that makeApplication makes
// (a QApplication for widget libraries, a QGuiApplication for data libraries); the test mains call it.
using TApplicationMaker = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
int RunTests(int &argc, char **argv, const TApplicationMaker &makeApplication);

// The temporary folder that stands in for the user's home, configuration and data folders for this test run.
QString SandboxDir();

// Puts the process-wide format settings back to the fixed Australian style the tests are written against.
void PinFormatSettings();

// Runs the action and returns the message of the rtl exception it throws, or "<no exception>".
QString MessageOf(const std::function<void()> &action);

// The whole content of a file, or "<missing>" when it cannot be read.
QByteArray FileBytes(const QString &path);

// Copies the folder From with everything below it into To (made where missing); whether every file was copied.
bool CopyTree(const QString &From, const QString &To);

// Points an environment variable at a folder for its lifetime, then puts the previous value back.
class TScopedEnv {
public:
    TScopedEnv(const char *name, const QString &folder);
    ~TScopedEnv();
    TScopedEnv(const TScopedEnv &) = delete;
    TScopedEnv &operator=(const TScopedEnv &) = delete;

private:
    const char *m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

}  // namespace TestSupport
