// Staff hours: the day's rows and the member box, the cell colours, the new day's rows in the four option
// combinations and the fallback, the staff list's refused characters, names and its delete as one step; the payroll
// lines of the client database's view, the file name, and the file written whole.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/StaffHours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace StaffHours;

namespace {

TDateTime Day(int Y, int M, int D)
{
    return SysUtils::EncodeDate(quint16(Y), quint16(M), quint16(D));
}

// A time alone is a fraction of a day, so 06:00 is 0.25 and 12:00 is 0.5; the tests store and
// compare these as doubles.
TDateTime At(int H, int N)
{
    return SysUtils::EncodeTime(quint16(H), quint16(N), 0, 0);
}

// The five people differ in what the queries filter on: Ann and Bob are current staff with an
// employee ID, Cy is staff but no longer current, Di has no employee ID, and Contractor Co is
// current but not staff. Changing one of them shifts the expected rows of several tests.
class StaffHoursTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, Staff, IsCurrent, EmployeeID) VALUES "
                            "(1, 1, 'Ann', True, True, 'E1'), (2, 1, 'Bob', True, True, 'É,2'), (3, 1, 'Cy', True, "
                            "False, 'E3'), (4, 1, 'Di', True, True, NULL), (5, 1, 'Contractor Co', False, True, 'C5')"));
    }
    // Times holds day start, break start, break end and day end, in that order. A short list is
    // allowed: value() gives an invalid QVariant past the end, which is stored as NULL, so {}
    // makes a row without times and one entry sets the start alone. An explicit QVariant() skips a
    // time in the middle.
    void Hours(int LabrID, TDateTime D, const QVariantList &Times)
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrHours (ClientID, LabrID, TheDate, DayStartTime, "
                                            "BreakStartTime, BreakEndTime, DayEndTime) VALUES (1, :l, :d, :a, :b, :c, :e)"),
                             {{QStringLiteral("l"), LabrID},
                              {QStringLiteral("d"), double(D)},
                              {QStringLiteral("a"), Times.value(0)},
                              {QStringLiteral("b"), Times.value(1)},
                              {QStringLiteral("c"), Times.value(2)},
                              {QStringLiteral("e"), Times.value(3)}});
    }
    // IS NULL comes back as -1 for true and 0 for false. "2|0|0" therefore means that Bob has both
    // a start and an end, "2|-1|-1" that he has a row with neither.
    QStringList DayRows(TDateTime D)
    {
        return QueryRows(QStringLiteral("SELECT LabrID, DayStartTime IS NULL, DayEndTime IS NULL FROM LabrHours WHERE "
                                        "TheDate = ") +
                         dbUtil::DateToSQL(D) + QStringLiteral(" ORDER BY LabrID"));
    }
};

TEST_F(StaffHoursTest, TheDaysRowsAndTheMemberBox)
{
    const TDateTime monday = Day(2026, 3, 2), tuesday = Day(2026, 3, 3);
    // Cy goes in before Ann, so the expected Ann, Cy cannot come from insertion order. Two rows on
    // Monday must still give a single date.
    Hours(3, monday, {double(At(7, 0))});
    Hours(1, monday, {double(At(7, 0))});
    Hours(2, tuesday, {});
    EXPECT_EQ(QueryRows(DatesSQL()), (QStringList{SysUtils::DateToStr(monday), SysUtils::DateToStr(tuesday)}));
    QStringList names;
    for (const QString &row : QueryRows(DayRowsSQL(monday)))
        names << row.section(u'|', -2);
    EXPECT_EQ(names, (QStringList{"Ann|True", "Cy|False"}));
    EXPECT_EQ(QueryRows(DayRowsSQL(0)).size(), 3) << "no day yet: every row";
    // The day's members, the one no longer current included, and every current staff member.
    EXPECT_EQ(QueryRows(MemberNamesSQL(monday)), (QStringList{"1|Ann", "2|Bob", "3|Cy", "4|Di"}));
}

// An empty cell is not entered whatever the start is. A time smaller than the start, such as 06:00
// against 08:00, belongs to the following day, while one equal to it stays on the same day.
TEST_F(StaffHoursTest, CellsShowFollowingDayAndNotEnteredTimes)
{
    const QVariant start(double(At(8, 0))), early(double(At(6, 0))), later(double(At(17, 0)));
    EXPECT_EQ(TimeState(QVariant(), start, false), tsNotEntered);
    EXPECT_EQ(TimeState(QVariant(), QVariant(), true), tsNotEntered);
    EXPECT_EQ(TimeState(early, start, false), tsFollowingDay);
    EXPECT_EQ(TimeState(later, start, false), tsSameDay);
    EXPECT_EQ(TimeState(start, start, true), tsSameDay);
    EXPECT_EQ(TimeState(early, QVariant(), false), tsSameDay) << "no start: nothing to be earlier than";
}

TEST_F(StaffHoursTest, ANewDayIsAddedByTheOptions)
{
    const TDateTime shown = Day(2026, 3, 2), next = Day(2026, 3, 3), empty = Day(2026, 3, 1);
    Hours(2, shown, {double(At(7, 0)), QVariant(), QVariant(), double(At(15, 0))});
    Hours(3, shown, {double(At(6, 0))});
    // All gives every current staff member a row, otherwise only the shown day's members who are
    // still current get one. Copy carries over the shown day's times: Bob's 07:00 to 15:00 give
    // "2|0|0". Cy never appears, though he worked the shown day. If the shown day has no rows, all
    // current staff are added with blank times even when All is false.
    struct TCase {
        bool All, Copy;
        TDateTime Shown;
        QStringList Rows;
    } cases[] = {
        {true, true, shown, {"1|-1|-1", "2|0|0", "4|-1|-1"}},
        {true, false, shown, {"1|-1|-1", "2|-1|-1", "4|-1|-1"}},
        {false, true, shown, {"2|0|0"}},
        {false, false, shown, {"2|-1|-1"}},
        {false, true, empty, {"1|-1|-1", "2|-1|-1", "4|-1|-1"}},
        {false, false, empty, {"1|-1|-1", "2|-1|-1", "4|-1|-1"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("all %1 copy %2 shown %3").arg(c.All).arg(c.Copy).arg(SysUtils::DateToStr(c.Shown)).toStdString());
        AddNewDay(next, c.Shown, c.All, c.Copy);
        EXPECT_EQ(DayRows(next), c.Rows);
        // Clears the target day so that the next case starts from nothing; the last check then
        // shows that neither call touched the shown day.
        DeleteDay(next);
        EXPECT_TRUE(DayRows(next).isEmpty());
    }
    EXPECT_EQ(DayRows(shown).size(), 2) << "the shown day is left alone";
}

TEST_F(StaffHoursTest, TheStaffListRefusesCharactersAndNamesAndDeletesWithTheHours)
{
    for (const QChar c : QStringLiteral("\";./:*?\\|<>\u00e9\u20ac"))
        EXPECT_TRUE(IsIgnoredStaffChar(c)) << QString(c).toStdString();
    for (const QChar c : QStringLiteral("aZ0 -_'(,%"))
        EXPECT_FALSE(IsIgnoredStaffChar(c)) << QString(c).toStdString();
    // The comparison ignores case and outer spaces. The second argument is the member being
    // edited, whose own name does not count as taken.
    EXPECT_TRUE(StaffNameTaken(QStringLiteral(" ann "), 2));
    EXPECT_FALSE(StaffNameTaken(QStringLiteral("ANN"), 1)) << "its own name";
    EXPECT_FALSE(StaffNameTaken(QStringLiteral("Annie"), 2));
    Hours(1, Day(2026, 3, 2), {});
    Hours(1, Day(2026, 3, 3), {});
    Hours(2, Day(2026, 3, 3), {});
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID) VALUES (1, 1, 1)"));
    // A fault at the member's row leaves the hours too.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON LabrList BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    // RAISE(ABORT) undoes only the statement that failed. If the hours are deleted before the
    // member, it takes a transaction around both deletes to bring them back.
    EXPECT_THROW(DeleteStaffMember(1), Exception);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrHours WHERE LabrID = 1")), QStringLiteral("2"));
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    DeleteStaffMember(1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID FROM LabrHours")), QStringList{"2"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM LabrList WHERE LabrID = 1")), QStringLiteral("0"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LabrID FROM LabrRecs")), QStringList{"1"}) << "job records stay";
}

TEST_F(StaffHoursTest, PayrollLinesFileNameAndFile)
{
    // Month and day are written without leading zeros, so 5 November and 15 January 2011 both give
    // 2011115: the name does not identify a single date.
    EXPECT_EQ(DefaultPayrollFileName(Day(2011, 11, 5)), QStringLiteral("Payroll_2011115"));
    EXPECT_EQ(DefaultPayrollFileName(Day(2011, 1, 15)), QStringLiteral("Payroll_2011115"));
    // Refused characters are dropped, not replaced, and the extension is added afterwards, so the
    // dot inside the name goes while the one before TXT stays.
    EXPECT_EQ(PayrollFilePath(QStringLiteral("/x/out"), QStringLiteral("Pay.r*o?l\\l|<>/\"l")),
              QStringLiteral("/x/out/Payrolll.TXT"));
    EXPECT_EQ(PayrollFilePath(QStringLiteral("/x/out/"), QStringLiteral("P")), QStringLiteral("/x/out/P.TXT"));

    const TDateTime d1 = Day(2026, 3, 2), d2 = Day(2026, 3, 3), d3 = Day(2026, 4, 1);
    // 07:00 to 15:45 is 8.75 hours, less the half-hour break: 8.25.
    Hours(1, d1, {double(At(7, 0)), double(At(12, 0)), double(At(12, 30)), double(At(15, 45))});
    // The end is smaller than the start, so a day is added: 6.5 - 22 + 24 = 8.5. The missing break
    // times leave empty fields, keeping the number of commas the same.
    Hours(2, d2, {double(At(22, 0)), QVariant(), QVariant(), double(At(6, 30))});  // into the following day
    Hours(4, d2, {double(At(7, 0))});                                              // no employee ID: no line
    Hours(1, d3, {});
    const QString sql = PayrollSQL(d1, d2);
    EXPECT_EQ(QueryRows(sql), (QStringList{"E1,02/03/2026,07:00,12:00,12:30,15:45,8.25",
                                           QString::fromUtf8("É,2,03/03/2026,22:00,,,06:30,8.50")}));
    const QString file = QDir(Dir()).filePath(QStringLiteral("out/sub/") + DefaultPayrollFileName(d1) + ".TXT");
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    ExportQueryToTextFile(q.get(), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The accented letter must be the single byte C9, where UTF-8 would write two, and the last
    // line ends in CRLF as well. The ID's own comma goes out unquoted.
    EXPECT_EQ(f.readAll(), QByteArray("E1,02/03/2026,07:00,12:00,12:30,15:45,8.25\r\n\xc9,2,03/03/2026,22:00,,,06:30,8.50\r\n"));
    f.close();
    // An export that fails leaves the older file whole, and no part file beside it.
    const QString dir = QFileInfo(file).absolutePath();
    // The query is handed over unopened, so the missing view is only met inside the export, with
    // the good file from the first export already in place.
    std::unique_ptr<TovQuery> broken = std::make_unique<TovQuery>();
    broken->SetDatabaseName(dbUtil::CurrentDataAlias);
    broken->SetSQL(QStringLiteral("SELECT LineItem FROM NoSuchPayrollView"));
    EXPECT_THROW(ExportQueryToTextFile(broken.get(), file), Exception);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 2);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()}) << "no part file left";
}

} // namespace
