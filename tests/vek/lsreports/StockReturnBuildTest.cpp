// The stock return work table as each builder fills it from the month of data, compared class by class with the
// sums worked by hand from the builders' rules; the year key; an empty category list; a fault half-way through a
// build leaving the table as it was; every statement's columns.

#include "tests/vek/lsreports/StockReturnFixture.h"
#include "vek/lsreports/StockReturnBuild.h"

using namespace StockReturnBuild;

namespace {

// The table summed by class, each movement column as a whole number.
QStringList Classes(const QString &Columns)
{
    QStringList sums;
    for (const QString &c : Columns.split(u','))
        sums << QStringLiteral("Sum(Nz(%1, 0))").arg(c.trimmed());
    return QueryRows(QStringLiteral("SELECT Category, Sex, SubCatID, YearBorn, ") + sums.join(u',') +
                         QStringLiteral(" FROM StockReturn GROUP BY Category, Sex, SubCatID, YearBorn ORDER BY "
                                        "Category, Sex, SubCatID, YearBorn"),
                     true);
}

QString Row(const QString &Key, std::initializer_list<int> Values)
{
    QStringList v{Key};
    for (int i : Values)
        v << QString::number(i);
    return v.join(u'|');
}

} // namespace

class StockReturnBuildTest : public TStockReturnTest {
protected:
    TPeriod July() const { return {{Sheep, Cattle}, Day(1), Day(31)}; }
};

TEST(StockReturnYearKey, MixedAgeRuleAndClassKeys)
{
    const struct {
        int Year, EndYear, N;
        const char *Key;
    } cases[] = {
        {2010, 2010, 3, "2010"}, {2009, 2010, 3, "2009"}, {2008, 2010, 3, "MX"}, {0, 2010, 3, "MX"},
        {-4, 2010, 3, "MX"},     {2011, 2010, 3, "2011"}, // a year after the end year keeps its own key
        {2008, 2010, 4, "2008"}, {2007, 2010, 4, "MX"},   {2008, 2010, 10, "2008"}, {2002, 2010, 10, "2002"},
        {2001, 2010, 10, "MX"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(YearKey(c.Year, c.EndYear, c.N), QString::fromLatin1(c.Key)) << c.Year << " " << c.N;
    EXPECT_EQ(YearNumber(QStringLiteral(" 2020 ")), 2020);
    EXPECT_EQ(YearNumber(QStringLiteral("MX")), 0);
    EXPECT_EQ(YearNumber(QString()), 0);
    EXPECT_EQ(YearNumber(QStringLiteral("-3")), 0);
    EXPECT_EQ(ClassKeys(2010, 3, false), (QStringList{QStringLiteral("2010"), QStringLiteral("2009"), QStringLiteral("MX")}));
    // With the first year omitted the end year goes, and mixed age starts a year earlier.
    EXPECT_EQ(ClassKeys(2010, 3, true), (QStringList{QStringLiteral("2009"), QStringLiteral("2008"), QStringLiteral("MX")}));
    EXPECT_EQ(YearKey(2007, 2010, 3 + 1), QStringLiteral("MX"));
    EXPECT_TRUE(ClassKeys(2010, 0, false).isEmpty());
}

TEST_F(StockReturnBuildTest, StandardBuilderByStockReturnClass)
{
    BuildStandardStockReturn(July());
    const QString cols = QStringLiteral("Opening, Closing, Births, Sales, Purchases, TransfersIn, TransfersOut, Rations, "
                                        "Deaths, Recoveries, Agistments, SplitsAndJoins, ReclassFrom, ReclassTo");
    // Calves and lambs keep two years, adults three; the sale off farm counts here (no paddock join).
    EXPECT_EQ(Classes(cols),
              (QStringList{
                  Row(Cattle + QStringLiteral("|x|3|2024"), {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  Row(Cattle + QStringLiteral("|x|3|MX"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}),
                  Row(QStringLiteral("Sheep|x|1|2024"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -6, -5, 0, 5}),
                  Row(QStringLiteral("Sheep|x|1|2025"), {0, 0, 0, 0, 0, 0, 0, 0, -1, 2, 0, 0, 0, 0}),
                  Row(QStringLiteral("Sheep|x|1|MX"), {0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0}),
                  Row(QStringLiteral("Sheep|x|2|2023"), {0, 0, 0, 3, 0, 6, 4, 0, 0, 0, 0, 2, 5, 3}),
                  Row(QStringLiteral("Sheep|x|2|2024"), {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  Row(QStringLiteral("Sheep|x|2|MX"), {0, 0, 0, 0, 7, 0, 0, 1, 2, 0, 0, 3, 3, 0}),
              }));
    // The class rows: one per year kept, the order of the stock-return sub-category, opening and closing 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SubCategory, YearBorn, ReportOrder, Opening, Closing, FarmID FROM "
                                       "StockReturn WHERE JobDate IS NULL AND SplitsAndJoins IS NULL AND Deaths IS "
                                       "NULL ORDER BY CatID, ReportOrder, YearBorn"),
                        true),
              (QStringList{QStringLiteral("Lambs|2024|1|0|0|-1"), QStringLiteral("Lambs|MX|1|0|0|-1"),
                           QStringLiteral("Adults|2023|2|0|0|-1"), QStringLiteral("Adults|2024|2|0|0|-1"),
                           QStringLiteral("Adults|MX|2|0|0|-1"), QStringLiteral("Calves|2024|1|0|0|-1"),
                           QStringLiteral("Calves|MX|1|0|0|-1")}));
}

TEST_F(StockReturnBuildTest, QuvoBuilderFromTheStockingHistory)
{
    UseQuvo(true);
    BuildQuvoStockReturn(July());
    const QString cols = QStringLiteral("Opening, Closing, Births, Sales, Purchases, TransfersIn, TransfersOut, Rations, "
                                        "Deaths, Recoveries, Agistments, SplitsAndJoins");
    // The sub-category's male flag decides the sex (the ewes count as males of Merino); the crossbreds omit
    // 2024; the ewes' losses and strays and the rams' June loss join opening and closing; 31 July is the last
    // diary day, so only current rows close; the row in and out on one day never counts; the sale off farm is
    // left out.
    EXPECT_EQ(Classes(cols),
              (QStringList{
                  Row(Cattle + QStringLiteral("|F|A|2024"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  Row(Cattle + QStringLiteral("|F|A|MX"), {20, 20, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0}),
                  Row(QStringLiteral("Sheep|F|B|2022"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  Row(QStringLiteral("Sheep|F|B|2023"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  Row(QStringLiteral("Sheep|F|B|2025"), {12, 0, 0, 0, 0, 0, 0, 0, -1, 2, 0, 0}),
                  Row(QStringLiteral("Sheep|F|B|MX"), {25, 25, 0, 0, 0, 0, 0, 0, 0, 0, -6, 0}),
                  Row(QStringLiteral("Sheep|M|A|2023"), {41, 41, 5, 3, 0, 6, 4, 0, 0, 0, 0, -3}),
                  Row(QStringLiteral("Sheep|M|A|2024"), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                  Row(QStringLiteral("Sheep|M|A|MX"), {30, 33, 0, 0, 7, 0, 0, 1, 2, 0, 0, 3}),
              }));
    // Nothing checks the balance: the mixed mob closes at 0 with 12 opening and one net change.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM StockReturn WHERE BusinessUnit IS NOT NULL"), true),
              QStringList{QStringLiteral("0")});
}

TEST_F(StockReturnBuildTest, ConsolidatedBuilderWithAgistmentBalances)
{
    BuildConsolidatedStockReturn(July(), true);
    const QString cols =
        QStringLiteral("Opening, Closing, Births, Sales, Purchases, TransfersIn, TransfersOut, Rations, Deaths, "
                       "Recoveries, Agistments, AgistmentsIn, AgistmentsOut, SplitsAndJoins");
    // Outside the client-company mode: the mob's own sex, ten years, no class rows, no losses; only a group
    // transfer in (1165) is a transfer in; the steers' agisted-in head leave the closing and show as agisted in.
    EXPECT_EQ(Classes(cols),
              (QStringList{
                  Row(Cattle + QStringLiteral("|U|A|2022"), {20, 15, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0}),
                  Row(QStringLiteral("Sheep|F|A|2020"), {30, 30, 0, 0, 7, 0, 0, 1, 2, 0, 0, 0, 0, 3}),
                  Row(QStringLiteral("Sheep|M|A|2023"), {40, 40, 5, 3, 0, 6, 4, 0, 0, 0, 0, 0, 0, -3}),
                  Row(QStringLiteral("Sheep|N|B|MX"), {25, 25, 0, 0, 0, 0, 0, 0, 0, 0, -6, 0, 6, 0}),
                  Row(QStringLiteral("Sheep|X|B|2025"), {12, 0, 0, 0, 0, 0, 0, 0, -1, 2, 0, 0, 0, 0}),
              }));
    // Every row carries the client's name and ID.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT ClientID, BusinessUnit FROM StockReturn"), true),
              QStringList{QStringLiteral("1|Riverbend O'Neil \"Big\";%2")});
}

TEST_F(StockReturnBuildTest, ConsolidatedBuilderInTheClientCompanyMode)
{
    UseQuvo(true);
    // By herd: the chosen category's class rows, the sub-category's sex, losses and strays in opening and closing;
    // only positive deaths count (the mixed mob's -1 does not).
    BuildConsolidatedStockReturn({{Sheep}, Day(1), Day(31)}, true);
    EXPECT_EQ(Classes(QStringLiteral("Opening, Closing, Deaths, AgistmentsOut")),
              (QStringList{Row(QStringLiteral("Sheep|F|B|2022"), {0, 0, 0, 0}),
                           Row(QStringLiteral("Sheep|F|B|2023"), {0, 0, 0, 0}),
                           Row(QStringLiteral("Sheep|F|B|2025"), {12, 0, 0, 0}),
                           Row(QStringLiteral("Sheep|F|B|MX"), {25, 25, 0, 6}),
                           Row(QStringLiteral("Sheep|M|A|2023"), {41, 41, 0, 0}),
                           Row(QStringLiteral("Sheep|M|A|2024"), {0, 0, 0, 0}),
                           Row(QStringLiteral("Sheep|M|A|MX"), {30, 33, 2, 0})}));
    // Not by herd: the class rows of every category, the movements of the chosen ones only.
    BuildConsolidatedStockReturn({{Sheep}, Day(1), Day(31)}, false);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT DISTINCT Category FROM StockReturn ORDER BY Category"), true),
              (QStringList{Cattle, Sheep}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM StockReturn WHERE CatID = 2 AND (Opening <> 0 OR "
                                       "Closing <> 0 OR JobDate IS NOT NULL)"),
                        true),
              QStringList{QStringLiteral("0")});
}

TEST_F(StockReturnBuildTest, EmptyCategoryListsAndUnknownNamesLeaveTheTableEmpty)
{
    BuildStandardStockReturn(July());
    ASSERT_NE(QueryRows(QStringLiteral("SELECT Count(*) FROM StockReturn"), true), QStringList{QStringLiteral("0")});
    for (const bool quvo : {false, true}) {
        UseQuvo(quvo);
        BuildStandardStockReturn({{}, Day(1), Day(31)});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM StockReturn"), true), QStringList{QStringLiteral("0")});
        BuildQuvoStockReturn({{QStringLiteral("Goats'\"")}, Day(1), Day(31)});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM StockReturn"), true), QStringList{QStringLiteral("0")});
    }
}

TEST_F(StockReturnBuildTest, AFaultHalfWayLeavesTheTableAsItWas)
{
    BuildConsolidatedStockReturn(July(), true);
    const QStringList before = QueryRows(QStringLiteral("SELECT * FROM StockReturn ORDER BY rowid"), true);
    ASSERT_FALSE(before.isEmpty());
    // The ewes' deaths row is written after the opening and closing rows of every mob.
    RawSQL(WorkFile(), QStringLiteral("CREATE TRIGGER InjectFault BEFORE INSERT ON StockReturn WHEN NEW.Deaths = 2 "
                                      "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    for (const bool quvo : {false, true}) {
        UseQuvo(quvo);
        for (const auto &build : std::vector<std::function<void()>>{
                 [&] { BuildStandardStockReturn(July()); }, [&] { BuildQuvoStockReturn(July()); },
                 [&] { BuildConsolidatedStockReturn(July(), true); }}) {
            EXPECT_ANY_THROW(build());
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM StockReturn ORDER BY rowid"), true), before);
        }
    }
    RawSQL(WorkFile(), QStringLiteral("DROP TRIGGER InjectFault"));
    UseQuvo(false);
    BuildStandardStockReturn(July());
    EXPECT_NE(QueryRows(QStringLiteral("SELECT * FROM StockReturn ORDER BY rowid"), true), before);
}

TEST_F(StockReturnBuildTest, EveryStatementNamesTheColumnsItsBuilderReads)
{
    const dbUtil::TBoundValues binds{{QStringLiteral("Category"), Sheep},    {QStringLiteral("dStart"), double(Day(1))},
                                     {QStringLiteral("dEnd"), double(Day(31))}, {QStringLiteral("A"), double(Day(31))},
                                     {QStringLiteral("dend"), double(Day(31))}};
    const auto columns = [&](const QString &SQL) {
        std::unique_ptr<TovQuery> q = std::make_unique<TovQuery>();
        q->SetDatabaseName(QStringLiteral("VekLocal"));
        q->SetSQL(SQL);
        for (const auto &[name, value] : binds)
            if (q->Params().FindParam(name))
                q->ParamByName(name).SetValue(value);
        q->Open();
        QStringList names;
        for (int i = 0; i < q->Fields().Count(); ++i)
            names << q->Field(i)->FieldName().toLower();
        return names;
    };
    const QStringList classCols{QStringLiteral("category"), QStringLiteral("catid"), QStringLiteral("sex"),
                                QStringLiteral("subcatid"), QStringLiteral("subcategory")};
    const QStringList srCols{QStringLiteral("srcatid"), QStringLiteral("srsubcatid"), QStringLiteral("srsubcategory"),
                             QStringLiteral("maxreportyears"), QStringLiteral("reportorder")};
    const QStringList moves{QStringLiteral("purchases"), QStringLiteral("births"),     QStringLiteral("rations"),
                            QStringLiteral("deaths"),    QStringLiteral("corrections"), QStringLiteral("sales"),
                            QStringLiteral("agistments"), QStringLiteral("transfers"), QStringLiteral("activityid"),
                            QStringLiteral("thedate")};
    const struct {
        QString SQL;
        QStringList Needed;
    } cases[] = {
        {StandardClassesSQL(), srCols + QStringList{QStringLiteral("category")}},
        {StandardActivitySQL(), srCols + moves + QStringList{QStringLiteral("yearnumber")}},
        {StandardSplitsSQL(0), srCols + QStringList{QStringLiteral("yearnumber"), QStringLiteral("tally")}},
        {StandardSplitsSQL(1), srCols + QStringList{QStringLiteral("yearnumber"), QStringLiteral("tally")}},
        {StandardSplitsSQL(2), srCols + QStringList{QStringLiteral("yearnumber"), QStringLiteral("tally")}},
        {StandardSplitsSQL(3), srCols + QStringList{QStringLiteral("yearnumber"), QStringLiteral("tally")}},
        {StandardStockNumbersSQL(), srCols + QStringList{QStringLiteral("yearnumber"), QStringLiteral("tallychange")}},
        {ClassesSQL(false), {QStringLiteral("category"), QStringLiteral("catid"), QStringLiteral("subcatid"),
                             QStringLiteral("subcategory"), QStringLiteral("maxreportyears"),
                             QStringLiteral("omitfirstyear"), QStringLiteral("sexmales")}},
        {ClassesSQL(true), {QStringLiteral("category"), QStringLiteral("catid"), QStringLiteral("subcatid")}},
        {StockingSQL(), classCols + QStringList{QStringLiteral("yearbrn"), QStringLiteral("current"),
                                                QStringLiteral("thedate"), QStringLiteral("outdate"),
                                                QStringLiteral("tally")}},
        {LossesSQL(), classCols + QStringList{QStringLiteral("yearborn"), QStringLiteral("loss")}},
        {ActivitySQL(), classCols + moves + QStringList{QStringLiteral("yearborn")}},
        {SplitsSQL(false), classCols + QStringList{QStringLiteral("yearborn"), QStringLiteral("tally")}},
        {SplitsSQL(true), classCols + QStringList{QStringLiteral("yearborn"), QStringLiteral("tally")}},
        {AgistmentSQL(), classCols + QStringList{QStringLiteral("yearborn"), QStringLiteral("agistments"),
                                                 QStringLiteral("activityid")}},
    };
    for (const auto &c : cases) {
        const QStringList got = columns(c.SQL);
        for (const QString &n : c.Needed)
            EXPECT_TRUE(got.contains(n)) << n.toStdString() << " in " << c.SQL.toStdString();
    }
}
