// A custom tag file's import stored by the tag list, killed (SIGKILL) at its k-th statement in a forked child for k
// spread over the store's statements: after every kill the tag list and the animals equal their snapshot, and the
// import run again stores exactly the rows of the run that was not killed.

#include "platform/db/Engine.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/TagReaderFiles.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int g_statements = 0, g_killAt = 0;

int CountStatement(unsigned, void *, void *, void *)
{
    if (++g_statements == g_killAt)
        ::kill(::getpid(), SIGKILL);
    return 0;
}

// The rows of the statement, read by a connection of its own (which rolls back what a killed writer left).
QStringList RawRows(const QString &File, const char *SQL)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    QStringList rows;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, SQL, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            rows << fields.join(u'|');
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

class TagImportKill : public TAnimalDataFixture {
protected:
    QString Tables() const
    {
        return (RawRows(ClientFile(), "SELECT ClientID, VisualID, Assigned, AssignedTo, ElectronicID, NLISID FROM "
                                      "SA_VIDList ORDER BY VisualID, ClientID") +
                RawRows(ClientFile(), "SELECT * FROM SA_AllAnimals ORDER BY AnimalID"))
            .join(u'\n');
    }
    // The store of the file's tags in a forked child killed at its KillAt-th statement (0: never); the statements
    // it ran, or -1 when it was killed.
    int RunChild(const QStringList &Lines, int KillAt)
    {
        int channel[2];
        if (pipe(channel) != 0)
            return -2;
        const pid_t pid = fork();
        if (pid == 0) {
            ::close(channel[0]);
            int code = 0;
            try {
                TagReaderFiles::TCustomRules rules;
                rules.Rules[TagReaderFiles::tvEID].Column = 2;
                rules.Rules[TagReaderFiles::tvNLIS].Column = 3;
                rules.LinesBefore = 1;
                TTagEntries entries;
                TagReaderFiles::CustomEntries(Lines, rules, entries);
                const std::unique_ptr<TTagList> loaded = TagList::LoadTagList();
                int unassigned = 0;
                g_statements = 0;
                g_killAt = KillAt;
                sqlite3_trace_v2(TEngine::Instance().Handle(), SQLITE_TRACE_STMT, CountStatement, nullptr);
                TagList::StoreTagEntries(*loaded, entries, TagList::smAdd, unassigned);
                sqlite3_trace_v2(TEngine::Instance().Handle(), 0, nullptr, nullptr);
                if (write(channel[1], &g_statements, sizeof g_statements) != sizeof g_statements)
                    code = 4;
            } catch (...) {
                code = 3;
            }
            _exit(code);
        }
        ::close(channel[1]);
        int status = 0;
        waitpid(pid, &status, 0);
        int statements = -2;
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            statements = -1;
        else if (WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                 read(channel[0], &statements, sizeof statements) != sizeof statements)
            statements = -2;
        ::close(channel[0]);
        return statements;
    }
};

TEST_F(TagImportKill, AKilledStoreLeavesTheTablesAndARerunStoresTheUnkilledRows)
{
    // A header, 40 tags of hostile texts cut to 20, a line without a Visual ID and a repeat.
    const QStringList names = TestSupport::HostileNames();
    QStringList lines{QStringLiteral("Visual,EID,NLIS")};
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("\"K%1 %2\",982 %3,N%1")
                     .arg(i)
                     .arg(QString(names[i % names.size()]).remove(u'"').remove(u',').left(14))
                     .arg(i, 6, 10, QLatin1Char('0'));
    lines << QStringLiteral(",982 999,NX") << lines[3];
    const QString before = Tables();
    const int statements = RunChild(lines, 0);
    ASSERT_GT(statements, 5);
    const QString stored = Tables();
    ASSERT_NE(stored, before);
    // Back to the snapshot: the store only added tags.
    Exec("DELETE FROM SA_VIDList WHERE VisualID LIKE 'K*'");
    ASSERT_EQ(Tables(), before);
    for (int k = 1; k <= statements; k += std::max(1, statements / 8)) {
        EXPECT_EQ(RunChild(lines, k), -1) << k;
        EXPECT_EQ(Tables(), before) << "killed at statement " << k << " of " << statements;
    }
    EXPECT_EQ(RunChild(lines, 0), statements);
    EXPECT_EQ(Tables(), stored);
}

} // namespace
