// A first start on the started templates (the build's own first start, kept) against one that runs every data step
// on the plain templates: the same rows in every database the program leaves, table by table, row by row.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <future>

#include <sqlite3.h>

namespace {

// The data steps' start makes the totals, as the build's own first start did for the started templates.
const QString kAnswers = QStringLiteral("Update Financials=6,Backup Data=7");

// Row stamps (the time each row was written) differ between any two starts, as the tables' URI columns and the
// registry keys' LastWrite do; the dataset's identity (the DBID setting) is made anew by each.
bool Stamp(const QString &Column)
{
    return Column.compare(QLatin1String("URI"), Qt::CaseInsensitive) == 0 ||
           Column.compare(QLatin1String("LastWrite"), Qt::CaseInsensitive) == 0;
}

// The rows of one statement on an open database, columns joined by "|".
QStringList Select(sqlite3 *Db, const QString &Sql)
{
    QStringList rows;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        return {QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(Db)))};
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c)));
        rows << columns.join(QLatin1Char('|'));
    }
    sqlite3_finalize(statement);
    return rows;
}

// Every table of the file with its rows (each column quoted, so NULL and '' differ), sorted, the home and program
// folders' paths written as "<home>" and "<program>".
QMap<QString, QStringList> Tables(const QString &File, const QString &Home, const QString &Program)
{
    QMap<QString, QStringList> tables;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return tables;
    }
    for (const QString &table :
         Select(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        QStringList columns;
        for (const QString &info : Select(db, QStringLiteral("PRAGMA table_info([%1])").arg(table))) {
            const QString column = info.section(QLatin1Char('|'), 1, 1);
            // Texts kept as bytes (the registry's values) are compared as text, so the paths in them are found.
            if (!Stamp(column))
                columns << QStringLiteral("CASE typeof([%1]) WHEN 'blob' THEN 'x:' || CAST([%1] AS TEXT) ELSE "
                                          "quote([%1]) END")
                               .arg(column);
        }
        const QString where = table.compare(QLatin1String("Config"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral(" WHERE IFNULL([Domain], '') <> 'DBID'")
                                  : QString();
        QStringList rows = Select(db, QStringLiteral("SELECT %1 FROM [%2]%3")
                                          .arg(columns.join(QStringLiteral(" || '|' || ")), table, where));
        for (QString &row : rows)
            row.replace(Home, QStringLiteral("<home>")).replace(Program, QStringLiteral("<program>"));
        rows.sort();
        tables.insert(table, rows);
    }
    sqlite3_close(db);
    return tables;
}

QString DatasetID(const QString &Home)
{
    const QStringList ids = Rows(Home + QStringLiteral("/Documents/VEK/VEK.mdb"),
                                 QStringLiteral("SELECT Value1 FROM Config WHERE [Domain] = 'DBID'"));
    return ids.size() == 1 ? ids[0] : QStringLiteral("<%1 DBID rows>").arg(ids.size());
}

QString TraceText(const QString &Home)
{
    QFile file(Home + QStringLiteral("/Documents/VEK/VekDebug.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

} // namespace

TEST(FirstStart, TheStartedTemplatesHoldTheRowsOfAFirstStartThatRunsEveryDataStep)
{
    const QString program = QFileInfo(ProgramFile()).absolutePath();
    const QString started = program + QStringLiteral("/Template/Started/");
    ASSERT_TRUE(QFileInfo::exists(started + QStringLiteral("VEK.mdb"))) << "the build keeps the started templates";
    // The built program's own dataset leaves its identity to each data folder.
    EXPECT_EQ(Rows(started + QStringLiteral("VEK.mdb"), QStringLiteral("SELECT count(*) FROM Config WHERE [Domain] = "
                                                                       "'DBID'")),
              QStringList{QStringLiteral("0")});

    // The same program folder without them: its first start runs the data steps.
    QTemporaryDir folder;
    const QString stepper = CopyProgramFiles(ProgramFile(), folder.filePath(QStringLiteral("program")),
                                             {QStringLiteral("Started")});
    ASSERT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("program/Template/Started"))));

    QTemporaryDir copiedHome, steppedHome;
    // The two starts side by side.
    auto steppedRun = std::async(std::launch::async, [&] {
        return RunProgram(steppedHome.path(), kAnswers, {QStringLiteral("/nosplash"), QStringLiteral("/debug")}, {},
                          stepper);
    });
    const TRun copied = RunProgram(copiedHome.path(), kAnswers, {QStringLiteral("/nosplash"), QStringLiteral("/debug")});
    const TRun stepped = steppedRun.get();
    for (const TRun *run : {&copied, &stepped}) {
        ASSERT_TRUE(run->Finished) << Transcript(*run);
        EXPECT_EQ(run->ExitCode, 0) << Transcript(*run);
        EXPECT_EQ(Matching(run->Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(*run);
        EXPECT_EQ(Matching(run->Lines, QStringLiteral("Main window shown after ")).size(), 1) << Transcript(*run);
    }
    const QString copiedTrace = TraceText(copiedHome.path());
    const QString steppedTrace = TraceText(steppedHome.path());
    EXPECT_TRUE(copiedTrace.contains(QStringLiteral("copied from the started templates"))) << copiedTrace.toStdString();
    EXPECT_FALSE(copiedTrace.contains(QStringLiteral("Start Function : .UpdateClientID2()")));
    EXPECT_FALSE(steppedTrace.contains(QStringLiteral("copied from the started templates")));
    EXPECT_TRUE(steppedTrace.contains(QStringLiteral("Start Function : .UpdateClientID2()")))
        << steppedTrace.toStdString();

    for (const char *name : {"Documents/VEK/VEK.mdb", "Documents/VEK/ClientsAndBudgets.mdb", "Documents/VEK/Mapping.mdb",
                             "Documents/VEK/Budgets/Budget1.mdb", ".local/share/Olvenmar/VEK/VEKWork.mdb",
                             ".config/vek/registry-user.db"}) {
        SCOPED_TRACE(name);
        const QString file = QLatin1Char('/') + QString::fromLatin1(name);
        const QMap<QString, QStringList> mine = Tables(copiedHome.path() + file, copiedHome.path(), program);
        const QMap<QString, QStringList> theirs =
            Tables(steppedHome.path() + file, steppedHome.path(), folder.filePath(QStringLiteral("program")));
        ASSERT_FALSE(mine.isEmpty());
        EXPECT_EQ(mine.keys(), theirs.keys());
        for (auto it = mine.cbegin(); it != mine.cend(); ++it)
            EXPECT_EQ(it.value(), theirs.value(it.key())) << it.key().toStdString();
    }
    // Each made its own identity.
    const QString mine = DatasetID(copiedHome.path()), theirs = DatasetID(steppedHome.path());
    EXPECT_FALSE(mine.startsWith(u'<')) << mine.toStdString();
    EXPECT_FALSE(theirs.startsWith(u'<')) << theirs.toStdString();
    EXPECT_NE(mine, theirs);
}

// A new user's first start (nothing answered for it) asks nothing before the main window: the build's own first
// start made the main dataset's totals, so there are none to make.
TEST(FirstStart, AFirstStartOnTheStartedTemplatesAsksNothingBeforeTheMainWindow)
{
    QTemporaryDir home;
    const TRun run = RunProgram(home.path(), QStringLiteral("Backup Data=7"), {QStringLiteral("/nosplash")});
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    QStringList before;
    bool shown = false;
    for (const QString &line : run.Lines) {
        shown = shown || line.startsWith(QStringLiteral("Main window shown after "));
        if (!shown && (line.startsWith(QStringLiteral("Message: ")) || line.startsWith(QStringLiteral("Dialog: "))))
            before << line;
    }
    EXPECT_TRUE(shown) << Transcript(run);
    EXPECT_EQ(before, QStringList()) << Transcript(run);
}
