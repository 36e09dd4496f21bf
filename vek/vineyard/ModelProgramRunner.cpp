/*
 * Runs outside programs through QProcess, either waiting for the exit code or detached without a
 * result to collect.
 */
#include "vek/vineyard/ModelProgramRunner.h"

#include <QProcess>

namespace {

class TProcessRunner : public IModelProgramRunner {
public:
    int RunAndWait(const QString &Program, const QString &WorkingFolder) override
    {
        QProcess process;
        process.setWorkingDirectory(WorkingFolder);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        // The path goes in apart from the empty argument list, so blanks in it need no quoting.
        process.start(Program, {});
        if (!process.waitForStarted(-1))
            return -1;
        process.waitForFinished(-1);
        // A crashed program has no meaningful exit code, hence -1.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    bool Start(const QString &Program, const QString &WorkingFolder) override
    {
        return QProcess::startDetached(Program, {}, WorkingFolder);
    }
};

} // namespace

std::unique_ptr<IModelProgramRunner> NewProcessRunner()
{
    return std::make_unique<TProcessRunner>();
}
