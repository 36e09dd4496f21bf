// The stock numbers rebuild over business units on client files made from schema/: a unit rebuilt from its pending
// day, a unit with nothing pending, a unit that cannot be opened (passed over, or the end of the batch), a unit whose
// rebuild fails, the log's name, lines and encoding, the refusal for non-administrators, and the dialog's
// all-business-units mode running the batch.

#include "platform/rtl/Classes.h"
#include "platform/rtl/Win1252.h"
#include "tests/vek/clients/SwitchFixture.h"
#include "vek/base/LogViewer.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/livestock/LSStockNumbers.h"
#include "vek/livestock/forms/LSRebuildStockForm.h"

#include "vek/base/Progress.h"

#include <QPushButton>
#include <QRadioButton>

#include <cstdint>
#include <sqlite3.h>

namespace {

// The asterisks frame the whole log and the tildes frame one unit's error inside it, so the two
// must stay distinct for the expected lists to tell the end of the batch from a failure it got
// past.
const QString kStars(80, QLatin1Char('*'));
const QString kTildes(80, QLatin1Char('~'));

// Day first, then month, with July as the default and the year fixed at 2024: Day(10) is 10 July
// and Day(1, 8) is 1 August. Adding 0.5 to the result gives noon of that day.
TDateTime Day(int D, int M = 7)
{
    return SysUtils::QDateToDateTime(QDate(2024, M, D));
}

// Every test starts from the state SetUp leaves. Each of the three client files holds one stocking
// row, and only Smith's holds messages, so Counts() gives "1/0" for Tanner and "1/2" for Smith
// until a rebuild touches them. Unit 1 is the current one.
class RebuildBatch : public TSwitchFixture {
protected:
    void SetUp() override
    {
        TSwitchFixture::SetUp();
        // A clock fixed at noon on 1 August makes the log's name and both of its time stamps
        // predictable. Without it Stamp() and RebuildLogFileName(Day(1, 8)) would not match what
        // the batch writes.
        Registry::Entry<dbUtil::TClock>() = [] { return Day(1, 8) + 0.5; };
        // The name and the ID both appear in the log's user line and in the refusal text, so the
        // expected strings below depend on these two values.
        Global::SetWindowsUserNameOverride(QStringLiteral("fiona"));
        AppContext::SetUserID(7);
        // A shared installation: the program's documents folder is its own folder.
        Global::SharedData = true;
        // Smith: pending from 10 July; Tanner: nothing pending; Upland: registered, its file missing.
        Register(4, QStringLiteral("Tanner Downs"), QStringLiteral("CLIENT4.MDB"));
        Register(5, QStringLiteral("Upland"), QStringLiteral("CLIENT5.MDB"));
        // Tanner gets a real client file and a mapping file of its own. No CLIENT5.MDB is copied,
        // and that absence is what makes the switch to Upland fail. QFile::copy does not
        // overwrite, so a leftover file would stop the set-up here.
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT4.MDB")));
        ASSERT_TRUE(QFile::copy(MappingTemplate(), Data + QStringLiteral("Clients/MAP4.MDB")));
        for (const auto &[id, file] : {std::pair{1, Home()}, std::pair{3, Smith()}, std::pair{4, Tanner()}}) {
            // A stocking row no event stands behind: a rebuild from before 15 July removes it.
            OnFile(file, QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, TheDate, Sequence, Tally, "
                                        "[Current]) VALUES (%1, 900, 11, %2, 1, 10, 0)")
                             .arg(id)
                             .arg(dbUtil::DateToSQL(Day(15))));
        }
        // Both messages are of the type the rebuild looks for. The earlier one, 10 July, is the
        // start day the log must show, and a successful rebuild has to clear the two together, not
        // just the one it started from.
        for (TDateTime d : {Day(10), Day(20)})
            OnFile(Smith(), QStringLiteral("INSERT INTO LS_Messages (ClientID, MsgType, MsgDate) VALUES (3, 1, %1)")
                                .arg(dbUtil::DateToSQL(d)));
        // The OnFile calls have closed the session, so unit 1 is opened again here. The tests
        // later check that the batch returns to the unit that was current when it began, and this
        // is that unit.
        ovData::ovSession()->Close();
        ASSERT_TRUE(MultiClient::SwitchToDB(1, {}, {}, nullptr));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        // The viewers set by the tests capture a local string by reference, so an entry left
        // registered after its test would write to a variable that is gone. The other settings are
        // global in the same way and would carry over into the next fixture.
        Registry::Entry<LogViewer::TLogViewer>() = {};
        Global::SetWindowsUserNameOverride(QString());
        AppContext::SetUserID(0);
        Global::SharedData = false;
        TSwitchFixture::TearDown();
    }

    QString Home() const { return Data + QStringLiteral("VEK.mdb"); }
    QString Smith() const { return Data + QStringLiteral("Clients/CLIENT3.MDB"); }
    QString Tanner() const { return Data + QStringLiteral("Clients/CLIENT4.MDB"); }

    // Runs one statement on a client file through a temporary alias, without making that unit
    // current. It closes the session on the way out, so a test that goes on to run the batch must
    // first call SwitchToDB again, as SetUp does.
    void OnFile(const QString &File, const QString &SQL)
    {
        const QString alias = QStringLiteral("UnitFile");
        ovData::ovSession()->AddStandardAlias(alias, File);
        Exec(SQL, alias);
        // The session is closed before its alias is deleted, so the file is no longer open under a
        // name about to disappear.
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(alias);
    }
    // Straight from the file, whichever unit is open.
    static QString Raw(const QString &File, const QString &SQL)
    {
        sqlite3 *db = nullptr;
        QString value;
        if (sqlite3_open(File.toUtf8().constData(), &db) == SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            // A statement that does not compile is never stepped. It is reported as SQLITE_ERROR,
            // so it falls through to the branch that returns the message from SQLite.
            const int rc = sqlite3_prepare_v2(db, SQL.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
                               ? sqlite3_step(st)
                               : SQLITE_ERROR;
            // Only the first column of the first row is returned. A statement that yields no row,
            // such as CREATE TRIGGER, ends with SQLITE_DONE and leaves the value empty, which is
            // how a caller sees that it succeeded.
            if (rc == SQLITE_ROW)
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            else if (rc != SQLITE_DONE)
                value = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
            // The text has been copied into the QString by now, since SQLite's own buffer ends
            // with the statement. The statement has to go before the connection, because
            // sqlite3_close refuses to close while one is outstanding. Finalizing a null statement
            // does nothing.
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return value;
    }
    // Stocking rows, a slash, then messages: "1/2" is one stocking row and two messages, "0/0" is
    // a unit rebuilt and cleared. Reading through Raw() leaves the current unit alone.
    static QString Counts(const QString &File)
    {
        return Raw(File, QStringLiteral("SELECT (SELECT Count(*) FROM LS_StkdPdks) || '/' || "
                                        "(SELECT Count(*) FROM LS_Messages)"));
    }
    // The unit's ID travels in the object slot of its string as a plain number cast to a pointer.
    // Nothing is allocated, so nothing has to be freed, and the pointer must not be followed. The
    // batch handles the units in the order they are added.
    static void Units(TStringList &List, std::initializer_list<std::pair<const char *, int>> Units_)
    {
        for (const auto &[name, id] : Units_)
            List.AddObject(QString::fromLatin1(name), reinterpret_cast<void *>(static_cast<std::intptr_t>(id)));
    }
    static QStringList LogLines(const QString &File)
    {
        QFile f(File);
        // The file is opened without text mode, so the CR LF pairs reach the split below
        // unchanged. A missing log gives one readable line, which makes the comparison fail with
        // an obvious reason.
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no log)")};
        const QByteArray bytes = f.readAll();
        QStringList lines = Win1252::Decode(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast(); // after the last CR LF
        return lines;
    }
    static QString Long(TDateTime D) { return SysUtils::FormatDateTime(QStringLiteral("dddddd"), D); }
    // One stamp serves for the start and the completion line alike, because the clock does not
    // move while the batch runs.
    static QString Stamp() { return SysUtils::FormatDateTime(QStringLiteral("dddddd tt"), Day(1, 8) + 0.5); }
    // The lines of a unit: rebuilt from its pending day, nothing pending, not opened.
    static QStringList Rebuilt(const QString &Head, const QString &From)
    {
        // The start date is at index 3, and a test that needs another one overwrites that entry.
        // From is either a long date or the words "All Transactions".
        return {QString(),
                Head,
                QStringLiteral("\tSwitching to Business Unit ... Process Complete"),
                QStringLiteral("\tRetrieving Rebuild Start Date ... Process Complete - ") + From,
                QStringLiteral("\tRebuilding Stock Numbers ... Process Complete"),
                QStringLiteral("\tRemoving Message Record(s) ... Process Complete")};
    }
    static QStringList NothingToDo(const QString &Head)
    {
        // The unit is opened, but the rebuilding and removing steps do not appear. The block
        // closes with a blank line and the next one opens with another, so two blank lines in a
        // row are expected after it.
        return {QString(), Head, QStringLiteral("\tSwitching to Business Unit ... Process Complete"),
                QStringLiteral("\tRetrieving Rebuild Start Date ... Process Complete - No Dates to Process"),
                QString()};
    }
    static QStringList Failure(const QString &Head, const QString &Switch, const QString &Text)
    {
        // Switch is the last step the unit reached. Without "Process Complete" at its end, that
        // step was begun and not finished. For a unit that got further, more step lines are
        // inserted at index 3, before the blank line and the tildes.
        return {QString(), Head,
                Switch,    QString(),
                kTildes,   QStringLiteral("Error encountered ..."),
                Text,      QStringLiteral("Attempting to Continue ..."),
                kTildes,   QString()};
    }
    static QStringList Banner()
    {
        // The user line has to stay last: Head() appends the count to it and the refusal test
        // takes it off.
        return {kStars, QStringLiteral("Rebuild Process Started : ") + Stamp(), QString(),
                QStringLiteral("Username : fiona (UserID : 7)")};
    }
    // With a list given, the count of units goes on the user line.
    static QStringList Head(int Count)
    {
        QStringList b = Banner();
        b.last() += QStringLiteral(" Process Complete - %1").arg(Count);
        return b;
    }
    static QStringList Completed()
    {
        return {QString(), QStringLiteral("Rebuild Process Completed Successfully : ") + Stamp(), kStars};
    }
};

} // namespace

// Upland, which cannot be opened, stands between the other two units, so whatever the batch does
// after a failure shows in Tanner's lines.
TEST_F(RebuildBatch, ThreeUnitsFromTheirPendingDaysWithAndWithoutTheStopBit)
{
    const QString smith = QStringLiteral("Processing Business Unit : \"Smith Pastoral\" (3)");
    const QString upland = QStringLiteral("Processing Business Unit : \"Upland\" (5)");
    const QString tanner = QStringLiteral("Processing Business Unit : \"Tanner Downs\" (4)");
    const QStringList cannotOpen = Failure(upland, QStringLiteral("\tSwitching to Business Unit ..."),
                                           QStringLiteral("Unable to switch to Business Unit"));
    // Units is the complete log expected, not the list handed to the batch. Smith and Tanner hold
    // the expected Counts(). Those are the same in both cases, because Tanner has nothing pending
    // and keeps its row even when it is reached. Only the log and the return value tell the cases
    // apart.
    struct TCase {
        const char *Name;
        int Mode;
        QStringList Units;
        QString Smith, Tanner;
    } cases[] = {
        // Without the stop bit the unit that cannot be opened is passed over; Tanner has nothing to do.
        {"passed over", LSStockNumbers::rmWriteLog,
         Head(3) + Rebuilt(smith, Long(Day(10))) + cannotOpen + NothingToDo(tanner) + Completed(), "0/0", "1/0"},
        // With it the batch ends there, without the closing lines: Tanner is not reached.
        {"stopped", LSStockNumbers::rmWriteLog | LSStockNumbers::rmStopAtFailure,
         Head(3) + Rebuilt(smith, Long(Day(10))) + cannotOpen, "0/0", "1/0"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TStringList units;
        Units(units, {{"Smith Pastoral", 3}, {"Upland", 5}, {"Tanner Downs", 4}});
        QString log;
        // The start argument takes three forms in these tests: -1 lets each unit start from its
        // own pending day, 0 asks for all transactions, and a date applies to every unit in the
        // batch.
        const bool done = LSStockNumbers::RebuildStockNumbersForBusinessUnits(c.Mode, &units, nullptr, -1, &log);
        // A unit that is passed over does not make the batch fail: the result is still true. It is
        // false only in the case where the stop bit ended the batch at Upland.
        EXPECT_EQ(done, !(c.Mode & LSStockNumbers::rmStopAtFailure));
        EXPECT_EQ(log, LSStockNumbers::RebuildLogFileName(Day(1, 8)));
        // Both cases write to the same file name, since the day is the same. The exact comparison
        // in the second round therefore also shows that the log was replaced and not appended to.
        EXPECT_EQ(LogLines(log), c.Units);
        EXPECT_EQ(Counts(Smith()), c.Smith);
        EXPECT_EQ(Counts(Tanner()), c.Tanner);
        // The unit current at the start is current again.
        EXPECT_EQ(MultiClient::CurrentClientID, 1);
        EXPECT_EQ(AliasFile("VEK"), Home());
        // Put Smith's pending messages back for the next case.
        if (&c == &cases[0]) {
            // rmInteractive is not in the mode, so even the unit that could not be opened is
            // reported in the log alone.
            EXPECT_TRUE(Shell.Messages.isEmpty()) << "a quiet batch shows nothing";
            ovData::ovSession()->Close();
            OnFile(Smith(), QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, TheDate, Sequence, Tally, "
                                           "[Current]) VALUES (3, 900, 11, %1, 1, 10, 0)")
                                .arg(dbUtil::DateToSQL(Day(15))));
            // One message is enough here. The start day is the earliest pending one, so 10 July
            // alone gives the same log line as the two messages of SetUp.
            OnFile(Smith(), QStringLiteral("INSERT INTO LS_Messages (ClientID, MsgType, MsgDate) VALUES (3, 1, %1)")
                                .arg(dbUtil::DateToSQL(Day(10))));
            ovData::ovSession()->Close();
            ASSERT_TRUE(MultiClient::SwitchToDB(1, {}, {}, nullptr));
        }
    }
}

// Two things are left to the batch here: an empty list makes it take the units from the register,
// and the fixed start date replaces each unit's pending day.
TEST_F(RebuildBatch, TheRegisterListAFixedStartAndTheLogFile)
{
    // An old log of the day, read-only, is replaced; the file is in the single-byte code page with CR LF ends.
    const QString name = LSStockNumbers::RebuildLogFileName(Day(1, 8));
    EXPECT_TRUE(name.endsWith(QStringLiteral("/20240801LSRebuild.txt"))) << name.toStdString();
    EXPECT_EQ(QFileInfo(name).absolutePath() + QLatin1Char('/'), Prog);
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an old log\r\n");
    }
    // With read permission alone the old file cannot simply be opened for writing, so the batch
    // has to deal with the attribute before it can write its own log.
    QFile::setPermissions(name, QFile::ReadOwner);
    // The accented letter tells the encodings apart: it is the single byte E9 in Windows-1252 but
    // the two bytes C3 A9 in UTF-8.
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = 'Tanner Downs Pr\u00e9' WHERE ID = 4"),
         QStringLiteral("VEKCBLocal"));
    // With Upland out of the register, units 1, 3 and 4 remain. That gives the count of 3 expected
    // in the log and a batch without a failure.
    Exec(QStringLiteral("DELETE FROM ClientBudget WHERE ID = 5"), QStringLiteral("VEKCBLocal"));
    QString shown;
    Registry::Entry<LogViewer::TLogViewer>().Show = [&](const QString &File, const QString &, int, int, bool, int) {
        shown = File;
        return true;
    };
    QString log;
    // No list: the register's units by name, the main one among them; from 12 July in each.
    TStringList none;
    // Smith starts from 12 July although its first pending day is the 10th, and both of its
    // messages still go. The extra stocking row is dated 15 July, after the start, so it is
    // removed in all three files.
    EXPECT_TRUE(LSStockNumbers::RebuildStockNumbersForBusinessUnits(
        LSStockNumbers::rmWriteLog | LSStockNumbers::rmShowLog, &none, nullptr, Day(12), &log));
    EXPECT_EQ(log, name);
    EXPECT_EQ(shown, name);
    // The raw bytes are examined because LogLines() decodes the text and splits off the line ends,
    // which would hide both things being checked.
    const QByteArray bytes = TestSupport::FileBytes(name);
    EXPECT_FALSE(bytes.contains("an old log"));
    EXPECT_TRUE(bytes.contains("\"Tanner Downs Pr\xe9\" (4)")) << "Windows-1252, one byte for the e acute";
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    const QString from = QStringLiteral("\tRetrieving Rebuild Start Date ... Process Complete - ") + Long(Day(12));
    auto unit = [&](const QString &Name, int ID) {
        QStringList l = Rebuilt(QStringLiteral("Processing Business Unit : \"%1\" (%2)").arg(Name).arg(ID), QString());
        l[3] = from;
        return l;
    };
    // Banner() is used instead of Head() because no list was given: the count then stands on a
    // line of its own about retrieving the units, not on the user line.
    QStringList expected = Banner();
    expected += {QString(), QStringLiteral("Retrieving Business Units List ... Process Complete - 3")};
    expected += unit(QStringLiteral("Main Dataset"), 1) + unit(QStringLiteral("Smith Pastoral"), 3) +
                unit(QString::fromUtf8("Tanner Downs Pr\xc3\xa9"), 4) + Completed();
    EXPECT_EQ(LogLines(name), expected);
    // Every unit rebuilt from 12 July and cleared of its messages.
    for (const QString &file : {Home(), Smith(), Tanner()})
        EXPECT_EQ(Counts(file), QStringLiteral("0/0")) << file.toStdString();
}

TEST_F(RebuildBatch, AFailingRebuildLeavesItsUnitAsItWasAndTheOthersDone)
{
    // A trigger that fails the deletion of stocking rows in Smith only.
    ovData::ovSession()->Close();
    // The trigger is stored in Smith's file, so the other units are not affected. It fires for
    // each row deleted, and the row added in SetUp makes sure there is one. The empty result
    // confirms that the trigger was created.
    EXPECT_EQ(Raw(Smith(), QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON LS_StkdPdks BEGIN SELECT "
                                          "RAISE(ABORT, 'injected'); END")),
              QString());
    ASSERT_TRUE(MultiClient::SwitchToDB(1, {}, {}, nullptr));
    TStringList units;
    Units(units, {{"Main Dataset", 1}, {"Smith Pastoral", 3}, {"Tanner Downs", 4}});
    QString log;
    // Start 0 rebuilds every unit from the beginning, so the main dataset and Tanner are rebuilt
    // although nothing is pending there. Without the stop bit the result is true despite Smith's
    // failure.
    EXPECT_TRUE(
        LSStockNumbers::RebuildStockNumbersForBusinessUnits(LSStockNumbers::rmWriteLog, &units, nullptr, 0, &log));
    const QString smith = QStringLiteral("Processing Business Unit : \"Smith Pastoral\" (3)");
    QStringList smithLines = Failure(smith, QStringLiteral("\tSwitching to Business Unit ... Process Complete"),
                                     QStringLiteral("Unable to rebuild Stock Numbers"));
    // After the two insertions the order is switch, start date, the rebuilding step without its
    // completion, then the blank line and the error block. The second index counts on the first
    // line being in place already.
    smithLines.insert(3, QStringLiteral("\tRetrieving Rebuild Start Date ... Process Complete - All Transactions"));
    smithLines.insert(4, QStringLiteral("\tRebuilding Stock Numbers ..."));
    auto all = [](const QString &Name, int ID) {
        return Rebuilt(QStringLiteral("Processing Business Unit : \"%1\" (%2)").arg(Name).arg(ID),
                       QStringLiteral("All Transactions"));
    };
    QStringList expected = Head(3);
    expected +=
        all(QStringLiteral("Main Dataset"), 1) + smithLines + all(QStringLiteral("Tanner Downs"), 4) + Completed();
    EXPECT_EQ(LogLines(log), expected);
    EXPECT_EQ(Counts(Home()), QStringLiteral("0/0"));
    // The messages are removed only after a rebuild has succeeded, so a failed unit keeps its
    // pending days and can be rebuilt later.
    EXPECT_EQ(Counts(Smith()), QStringLiteral("1/2")) << "its stocking rows and messages as before";
    EXPECT_EQ(Counts(Tanner()), QStringLiteral("0/0"));
    EXPECT_EQ(MultiClient::CurrentClientID, 1);
}

TEST_F(RebuildBatch, OnlyAdministratorsAndTheDialogsAllUnitsMode)
{
    // A user who is not an administrator: the refusal in the log and a box, nothing changed.
    UserCaps::SetUserIsAdmin(false);
    QString log;
    // rmNoQuestion keeps the confirmation away, which leaves the refusal as the only box and
    // allows the exact count of one below.
    EXPECT_FALSE(LSStockNumbers::RebuildStockNumbersForBusinessUnits(
        LSStockNumbers::rmInteractive | LSStockNumbers::rmWriteLog | LSStockNumbers::rmNoQuestion, nullptr, nullptr, -1,
        &log));
    const QString refusal = QStringLiteral("User Username : fiona (UserID : 7) is not a member of the VEK Enterprise "
                                           "Administrators Group\n\nYou do not have permission to execute this "
                                           "procedure.\n\nProcess Terminated");
    QStringList expected = Banner();
    // The refusal names the user itself, so the banner's user line is dropped. What remains ends
    // in a blank line and another is added, and no closing lines follow the text.
    expected.removeLast();
    expected << QString() << refusal.split(QLatin1Char('\n'));
    EXPECT_EQ(LogLines(log), expected);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Rebuild Stock Numbers"));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages[0].Text, refusal);
    EXPECT_EQ(Counts(Smith()), QStringLiteral("1/2"));

    // The main window's mode: the question, No ends it without a log; Yes runs the batch over the register.
    UserCaps::SetUserIsAdmin(true);
    // The log of the refused run has the same name as the one the batch would write now. It must
    // go first, or the check that answering No leaves no log would find the old file.
    QFile::remove(log);
    // No comes first, while the data is untouched. Yes then starts from the same files and changes
    // them.
    for (int answer : {VekMessage::mrNo, VekMessage::mrYes}) {
        SCOPED_TRACE(answer);
        Shell.Messages.clear();
        Shell.MessageAnswers = {answer, 6, 6};
        QString shown;
        Registry::Entry<LogViewer::TLogViewer>().Show = [&](const QString &File, const QString &, int, int, bool, int) {
            shown = File;
            return true;
        };
        // Stands in for the user: the runner gets the dialog, chooses All and presses OK. The cast
        // relies on the rebuild dialog being the one that is run here.
        KeyForms::SetModalRunner([](QDialog *D) {
            auto &f = static_cast<TfmRebuildStockNumbers &>(*D);
            EXPECT_FALSE(f.rbDate->isChecked()) << "client 1 has nothing pending, so All is the default";
            f.rbAll->setChecked(true);
            f.btOK()->click();
            return D->result();
        });
        // The result is true for both answers, so it does not tell whether the batch ran. The log
        // and the counts below do.
        EXPECT_TRUE(LSRebuildStock::ShowRebuildStockNumbers(LSStockNumbers::kAllUnitsRebuildOptions, 0));
        ASSERT_FALSE(Shell.Messages.isEmpty());
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
        EXPECT_EQ(Shell.Messages[0].Text,
                  QStringLiteral("Rebuild Stock Numbers for ALL Business Units?\n\nPlease ensure all other users are "
                                 "logged out of VEK Enterprise before proceeding.\n\nDo you wish to proceed?"));
        if (answer == VekMessage::mrNo) {
            EXPECT_FALSE(QFile::exists(log));
            EXPECT_EQ(Counts(Smith()), QStringLiteral("1/2"));
            continue;
        }
        EXPECT_EQ(shown, log);
        // Upland is still in the register in this test, so the count is 4 and not 3.
        EXPECT_TRUE(LogLines(log).contains(QStringLiteral("Retrieving Business Units List ... Process Complete - 4")));
        // Upland, last by name, cannot be opened: the stop bit of the main window's mode ends the batch there.
        EXPECT_EQ(Shell.Messages.last().Text,
                  QStringLiteral("Unable to switch to Business Unit\n\nProcess Terminated"));
        // Smith comes before Upland by name, so it was already rebuilt when the batch stopped, and
        // that work is kept.
        EXPECT_EQ(Counts(Smith()), QStringLiteral("0/0"));
        EXPECT_EQ(MultiClient::CurrentClientID, 1);
    }
}

TEST_F(RebuildBatch, InteractiveProgressFollowsTheUnits)
{
    TProgress progress;
    QStringList seen;
    // Each change of text is recorded with the position and maximum at that moment. Repeats are
    // dropped only when they follow each other directly.
    QObject::connect(&progress, &TProgress::textChanged, [&](const QString &Text) {
        const QString line = QStringLiteral("%1 %2/%3").arg(Text).arg(progress.progress()).arg(progress.maximum());
        if (seen.isEmpty() || seen.last() != line)
            seen << line;
    });
    TStringList units;
    Units(units, {{"Smith Pastoral", 3}, {"Tanner Downs", 4}});
    EXPECT_TRUE(LSStockNumbers::RebuildStockNumbersForBusinessUnits(LSStockNumbers::rmInteractive, &units, &progress,
                                                                    -1, nullptr));
    // The position moves on when a unit begins, so Smith shows 1/2 and Tanner 2/2. Tanner counts
    // although it has nothing pending. The last entry starts with a space because the text has
    // been cleared while the position stays at 2/2.
    EXPECT_EQ(seen, QStringList({QStringLiteral("Rebuilding Stock Numbers 0/2"),
                                 QStringLiteral("Rebuilding Stock Numbers for Business Unit \"Smith Pastoral\" 1/2"),
                                 QStringLiteral("Rebuilding Stock Numbers for Business Unit \"Tanner Downs\" 2/2"),
                                 QStringLiteral(" 2/2")}));
    // The question, then the closing note.
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Rebuild Process Completed Successfully"));
    EXPECT_EQ(Counts(Smith()), QStringLiteral("0/0"));
}
