#pragma once
// One scripted run of the program itself (ProgramFile()) on a home folder: its exit, and the lines it wrote to
// standard error (the transcript of the scripted answers and dialogs); and the rows of a database file it left.

#include "tests/vek/support/ProgramEnvironment.h"
#include "tests/vek/support/ProgramFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <functional>

struct TRun {
    int ExitCode = -1;
    bool Finished = false;
    // Why the run died (a signal, a core left: TStartedProgram::Death); empty when it ended by itself.
    QString Death;
    QStringList Lines;
};

// The day a journey on the demonstration data runs as: its season is then the current one, whatever day the
// journey runs on (the data is of one fixed season).
inline QPair<QString, QString> DemoSeasonDay()
{
    return {QStringLiteral("VEK_SCRIPTED_TODAY"), QStringLiteral("2026-12-31")};
}

inline TRun RunProgram(const QString &Home, const QString &Answers, const QStringList &Args,
                       const QList<QPair<QString, QString>> &Extra = {}, const QString &Program = QString())
{
    QProcess process;
    QProcessEnvironment env = ProgramEnvironment(Home, Answers);
    for (const auto &[name, value] : Extra)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.start(Program.isEmpty() ? ProgramFile() : Program, Args);
    const TStartedProgram started(process);
    TRun run;
    run.Finished = process.waitForFinished(180000);
    if (!run.Finished)
        process.kill();
    // A run that died by a signal has no exit code of its own.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Lines = QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A run that died fails its test, whatever else the test checks.
    if (run.Finished)
        run.Death = started.Death(process);
    EXPECT_TRUE(run.Death.isEmpty()) << run.Death.toStdString() << '\n' << run.Lines.join(u'\n').toStdString();
    // Every window the run showed was read whole: no title, label or button cut or covered.
    const QStringList cut = Matching(run.Lines, QStringLiteral("Cut: "));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    return run;
}

// The run's transcript, a line each, for a failed check's message.
inline std::string Transcript(const TRun &Run)
{
    return Run.Lines.join(u'\n').toStdString();
}

// A scripted run without the splash, the start-up's financial update and backup questions answered No: the
// commands, the dialogs' steps and, when VEK_SHOT_DIR is set, the run's screenshots named by Shots ("name-%1.png").
inline TRun ScriptedJourney(const QString &Home, const QString &Commands, const QString &Dialogs, const QString &Shots)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + u'/' + Shots}});
}

// A program folder of its own under Target, copied from the built one, whose configuration file is Config (the
// edition and modules a run needs); the path of its program, for RunProgram.
inline QString CopyProgramFolder(const QString &Target, const QByteArray &Config)
{
    const QString program = CopyProgramFiles(ProgramFile(), Target);
    QFile config(Target + QStringLiteral("/VEKExe.config"));
    QFile::remove(config.fileName());
    if (config.open(QIODevice::WriteOnly))
        config.write(Config);
    return program;
}

// A program folder of its own under Home that runs as the viticulture edition (a horticulture edition) with
// several clients, maps and livestock; the path of its program, for RunProgram.
inline QString CopyViticultureProgram(const QString &Home)
{
    return CopyProgramFolder(Home + QStringLiteral("/program"),
                             "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                             "    <UseViticulture>1</UseViticulture>\n"
                             "    <UseMultiClient>1</UseMultiClient>\n"
                             "    <UsePrecisionMaps>1</UsePrecisionMaps>\n"
                             "    <UseLivestock>1</UseLivestock>\n  </Config>\n</Function>\n");
}

// A program folder of its own under Home whose edition keeps individual animal records, with several clients and
// livestock; the path of its program, for RunProgram.
inline QString CopyAnimalsProgram(const QString &Home)
{
    return CopyProgramFolder(Home + QStringLiteral("/program"),
                             "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                             "    <UseMultiClient>1</UseMultiClient>\n"
                             "    <UseLivestock>1</UseLivestock>\n"
                             "    <UseSA>1</UseSA>\n  </Config>\n</Function>\n");
}

// A connection to a database file kept between reads of it: opening one reads the file's whole schema, and the
// main dataset's (hundreds of tables, views and triggers) takes tens of milliseconds, which a journey comparing
// every table paid once per table. A kept connection serves the next read while it still has the file at that
// path open (the same device and inode: a file deleted, renamed over or copied in its place is opened again);
// changes made in place, by the program or another connection, SQLite itself finds at the next read.
class TKeptConnections {
public:
    static sqlite3 *For(const QString &File, bool Write)
    {
        std::vector<TKept> &kept = Instance().FKept;
        const QByteArray path = QFile::encodeName(File);
        struct stat now {};
        const bool exists = ::stat(path.constData(), &now) == 0;
        for (auto it = kept.begin(); it != kept.end(); ++it)
            if (it->Path == path && it->Write == Write) {
                struct stat held {};
                if (exists && ::fstat(it->Fd, &held) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino)
                    return it->Db;
                Close(*it);
                kept.erase(it);
                break;
            }
        if (!exists)
            return nullptr;
        // The descriptor is taken first: the connection opens the file found at the path after it.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, Write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db);
            ::close(fd);
            return nullptr;
        }
        if (kept.size() >= 8) {
            Close(kept.front());
            kept.erase(kept.begin());
        }
        kept.push_back({path, Write, db, fd});
        return db;
    }

private:
    struct TKept {
        QByteArray Path;
        bool Write = false;
        sqlite3 *Db = nullptr;
        int Fd = -1;
    };
    static TKeptConnections &Instance()
    {
        static TKeptConnections connections;
        return connections;
    }
    static void Close(TKept &Kept)
    {
        sqlite3_close(Kept.Db);
        ::close(Kept.Fd);
    }
    ~TKeptConnections()
    {
        for (TKept &k : FKept)
            Close(k);
    }
    std::vector<TKept> FKept;
};

// Every row of Sql in the database file, its columns joined by "|"; an error as one row "<message>". Write opens the
// file for changes (a run's data prepared between runs).
inline QStringList Rows(const QString &File, const QString &Sql, bool Write = false)
{
    QStringList rows;
    sqlite3 *db = TKeptConnections::For(File, Write);
    if (!db)
        return {QStringLiteral("<cannot open ") + File + QLatin1Char('>')};
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, Sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        rows << QStringLiteral("<") + QString::fromUtf8(sqlite3_errmsg(db)) + QLatin1Char('>');
    } else {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList columns;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)));
            rows << columns.join(QLatin1Char('|'));
        }
        if (step != SQLITE_DONE)
            rows << QStringLiteral("<") + QString::fromUtf8(sqlite3_errmsg(db)) + QLatin1Char('>');
    }
    sqlite3_finalize(statement);
    return rows;
}

// A home installed for a business of that name: its installation names the main dataset's client, which no screen
// of the program renames, and the client firms with reports of their own (Quvo, Qexaril...) are known by that name.
// A first run makes the home's files; then the register's client 1 takes Name (the test's own words).
inline void InstallForBusiness(const QString &Home, const QString &Name)
{
    const TRun first = ScriptedJourney(Home, QString(), QString(), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    Rows(Home + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb"),
         QStringLiteral("UPDATE ClientBudget SET ChildName = '%1' WHERE ID = 1").arg(Name), true);
    ASSERT_EQ(Rows(Home + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb"),
                   QStringLiteral("SELECT ChildName FROM ClientBudget WHERE ID = 1")),
              QStringList{Name});
}

// A scripted run ended by itself with exit code 0, without a trap, and with exactly Dialogs scripted dialogs all
// done; False (the transcript in the failures) otherwise.
inline bool ScriptedRunDone(const TRun &Run, int Dialogs)
{
    const std::string all = Run.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(Run.Finished) << all;
    EXPECT_EQ(Run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList done = Matching(Run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.size(), Dialogs) << all;
    bool allDone = true;
    for (const QString &entry : done)
        if (!entry.endsWith(QStringLiteral(" -> done"))) {
            ADD_FAILURE() << entry.toStdString();
            allDone = false;
        }
    return Run.Finished && Run.ExitCode == 0 && done.size() == Dialogs && allDone;
}

// The first run of a viticulture program on a fresh home: the demonstration data made and switched to, then marked a
// viticulture dataset; False (the transcript in the failure) when the run did not end.
inline bool StartViticultureDemo(const QString &Home, const QString &Answers, const QString &Program)
{
    const TRun first = RunProgram(Home, Answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}}, Program);
    EXPECT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    const QStringList marked = Rows(Home + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb"),
                                    QStringLiteral("UPDATE Config SET Value1 = '1' WHERE Domain = 'VitOnly'"), true);
    EXPECT_EQ(marked, QStringList());
    return first.Finished && marked.isEmpty();
}

// The text of an exported PDF as pdftotext lays it out; empty when it cannot be read.
inline QString PdfLayoutText(const QString &Pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    return text.waitForFinished(30000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

// The lines of a text that match a pattern (a regular expression).
inline QStringList LinesMatching(const QString &Text, const QString &Pattern)
{
    const QRegularExpression re(Pattern);
    QStringList out;
    for (const QString &line : Text.split(u'\n'))
        if (re.match(line).hasMatch())
            out << line;
    return out;
}

// A text as a scripted dialog answer writes it: a blank, ";" and "%" become %20, %3B and %25.
inline QString ScriptedText(QString Text)
{
    return Text.replace(u'%', QStringLiteral("%25")).replace(u' ', QStringLiteral("%20")).replace(u';', QStringLiteral("%3B"));
}

// The steps that export the report preview open now to the PDF file Pdf and close it.
inline QString PreviewToPdfSteps(const QString &Pdf)
{
    return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
           ScriptedText(Pdf) + QStringLiteral(" buttonBox");
}
