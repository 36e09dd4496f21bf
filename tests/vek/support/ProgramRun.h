#pragma once
// One scripted run of the program itself (VEK_PROGRAM) on a home folder: its exit, and the lines it wrote to
// standard error (the transcript of the scripted answers and dialogs).

#include "tests/vek/support/ProgramEnvironment.h"

#include <QList>
#include <QPair>
#include <QProcess>
#include <QStringList>

struct TRun {
    int ExitCode = -1;
    bool Finished = false;
    QStringList Lines;
};

inline TRun RunProgram(const QString &Home, const QString &Answers, const QStringList &Args,
                       const QList<QPair<QString, QString>> &Extra = {})
{
    QProcess process;
    QProcessEnvironment env = ProgramEnvironment(Home, Answers);
    for (const auto &[name, value] : Extra)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VEK_PROGRAM), Args);
    TRun run;
    run.Finished = process.waitForFinished(180000);
    if (!run.Finished)
        process.kill();
    run.ExitCode = process.exitCode();
    run.Lines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}
