// Record URIs from an injected clock, the busy cursor, rounding and the delimiter split.
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

// A clock that moves by a tenth of a millisecond every `every` readings.
class TStepClock {
public:
    explicit TStepClock(int every) : m_every(every) {}
    TDateTime operator()()
    {
        ++Readings;
        return m_base + (Readings / m_every) * (0.0001 / 86400.0);
    }
    int Readings = 0;

private:
    int m_every;
    TDateTime m_base = SysUtils::EncodeDate(2026, 12, 17) + SysUtils::EncodeTime(10, 0, 0, 0);
};

using RecordURI = TVekDataFixture;

} // namespace

TEST_F(RecordURI, GenerateNeverRepeatsAndNeverWaitsForTheClock)
{
    // A clock that does not move, set past every URI this process gave out before: the first URI is its reading,
    // every later one is still new, read once, and follows the one before.
    const TDateTime frozen = std::floor(dbUtil::StrToFloatSQL(URI::GenerateURI())) + 10 + 0.25;
    int readings = 0;
    Registry::Entry<dbUtil::TClock>() = [&readings, frozen] {
        ++readings;
        return frozen;
    };
    const QString first = URI::GenerateURI();
    EXPECT_EQ(first, dbUtil::FloatToSQL(Global::RoundToDecimals(10, frozen)));
    // The day number, a point and ten decimals at most; "." whatever the locale.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{1,10}$")).match(first).hasMatch())
        << first.toStdString();
    QSet<QString> seen{first};
    double previous = dbUtil::StrToFloatSQL(first);
    for (int i = 0; i < 1000; ++i) {
        const QString uri = URI::GenerateURI();
        EXPECT_TRUE(!seen.contains(uri)) << uri.toStdString();
        seen.insert(uri);
        const double value = dbUtil::StrToFloatSQL(uri);
        EXPECT_GT(value, previous) << uri.toStdString();
        previous = value;
    }
    EXPECT_EQ(readings, 1001);
    // Each one is the smallest step (1e-10 day) after the one before: a thousand run under 9 ms ahead of the clock.
    EXPECT_NEAR(previous - dbUtil::StrToFloatSQL(first), 1000 * 1e-10, 1e-11);

    // Once the clock has moved past the last URI given out, the URI is the clock's own reading again.
    Registry::Entry<dbUtil::TClock>() = [frozen] { return frozen + 1.0 / 24; };
    EXPECT_EQ(URI::GenerateURI(), dbUtil::FloatToSQL(Global::RoundToDecimals(10, frozen + 1.0 / 24)));
}

TEST_F(RecordURI, AssignWritesOnlyIntoRecordsBeingEditedThatNeedOne)
{
    auto clock = std::make_shared<TStepClock>(1);
    Registry::Entry<dbUtil::TClock>() = [clock] { return (*clock)(); };
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, URI) VALUES (1, '0')"));
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, URI) VALUES (2, NULL)"));
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, URI) VALUES (3, 'kept')"));
    std::unique_ptr<TovQuery> farms =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Farms ORDER BY FarmID"), dbUtil::ooLive);
    // Browsing: nothing, even forced.
    EXPECT_EQ(URI::AssignURI(farms.get(), 1), QString());
    EXPECT_EQ(farms->FieldByName(QStringLiteral("URI"))->AsString(), QStringLiteral("0"));

    struct Case {
        int force;
        bool written;
    };
    const Case cases[] = {{0, true}, {0, true}, {0, false}};
    for (const Case &c : cases) {
        farms->Edit();
        const QString before = farms->FieldByName(QStringLiteral("URI"))->AsString();
        const QString uri = URI::AssignURI(farms.get(), c.force);
        EXPECT_EQ(!uri.isEmpty(), c.written) << farms->RecNo();
        EXPECT_EQ(farms->FieldByName(QStringLiteral("URI"))->AsString(), c.written ? uri : before);
        farms->Post();
        farms->Next();
    }
    farms->Last();
    farms->Edit();
    const QString forced = URI::AssignURI(farms.get(), 1);
    EXPECT_FALSE(forced.isEmpty());
    EXPECT_NE(forced, QStringLiteral("kept"));
    farms->Cancel();
    farms->Insert();
    EXPECT_FALSE(URI::AssignURI(farms.get(), 0).isEmpty());
    farms->Cancel();

    // No URI field: nothing happens, nothing is raised.
    std::unique_ptr<TovQuery> formulae = dbUtil::OpenQuery(QStringLiteral("Formulae"), dbUtil::ooLive);
    formulae->Insert();
    EXPECT_EQ(URI::AssignURI(formulae.get(), 1), QString());
    EXPECT_EQ(URI::AssignURI(nullptr, 1), QString());
}

TEST(BusyCursor, NestsNeverGoesNegativeAndResets)
{
    Global::ResetBusyCursor();
    auto hourglass = [] {
        return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    Global::BeginBusyCursor();
    Global::BeginBusyCursor();
    Global::BeginBusyCursor();
    Global::EndBusyCursor();
    Global::EndBusyCursor();
    EXPECT_EQ(Global::BusyCount(), 1);
    EXPECT_TRUE(hourglass());
    Global::EndBusyCursor();
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_FALSE(hourglass());
    Global::EndBusyCursor();
    EXPECT_EQ(Global::BusyCount(), 0);
    Global::BeginBusyCursor();
    Global::BeginBusyCursor();
    Global::ResetBusyCursor();
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Rounding, HalfAwayFromZeroAfterScaling)
{
    struct Case {
        int n;
        double x, expected;
    };
    const Case cases[] = {
        {2, 2.375, 2.38}, {2, -2.375, -2.38}, {0, 2.5, 3},  {0, -2.5, -3},
        {2, 1.005, 1.00}, {-1, 7.5, 8},       {0, 0.49, 0}, {10, 46373.41666666666, 46373.4166666667}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Global::RoundToDecimals(c.n, c.x), c.expected) << c.n << " " << c.x;
    EXPECT_DOUBLE_EQ(Global::RoundTo2Decimals(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(Global::RoundHalfAwayFromZero(-0.5), -1);
    EXPECT_DOUBLE_EQ(Global::RoundHalfAwayFromZero(1e19), 1e19);
}

TEST(SplitAtDelimiter, TakesTheWholeRest)
{
    const QString longValue(5000, QLatin1Char('v'));
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("key=value"), QStringLiteral("="), false),
              QStringLiteral("value"));
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("key=value"), QStringLiteral("="), true), QStringLiteral("key"));
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("a==b=c"), QStringLiteral("=="), false), QStringLiteral("b=c"));
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("key"), QStringLiteral("="), false), QString());
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("key"), QStringLiteral("="), true), QString());
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("Key=") + longValue, QStringLiteral("="), false), longValue);
    EXPECT_EQ(Global::SplitAtDelimiter(QStringLiteral("KEY"), QStringLiteral("k"), true), QString());
}
