// Cotton ginning results: the file's split rules, the mapping saved and applied, the import into the modules of a
// season with its log and module totals, the figures of a module, the module averages; faults half-way leave every
// table as it was.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Registry.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/CottonGinning.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace CottonGinning;

// Gives each test the same small set of harvest records, so that the expected rows can be written
// out in full. Bales and Modules read the two tables an import changes as text, and tests compare
// those lists before and after a call to show that nothing moved.
class CottonGinningTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // A cotton paddock-season (paddock 10, 2009, crop A) with modules M123 (1000 kg) and M124 (no gin yet), a
        // plan module and a wheat record on the same paddock-season, and a module of 2010.
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 1, 'Cotton', "
                                  "'Cotton'), (1, 2, 'Wheat', 'Cereal')"));
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropId) VALUES (1, 10, "
                                  "'2009', 'A', 1), (1, 10, '2010', 'A', 1), (1, 11, '2008', 'A', 2)"));
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, 10, 1, 'River')"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm) VALUES (1, 5, "
                                  "'Namoi Gin', 0), (1, 6, 'Old Gin', 0)"));
        // Keys 101 and 102 are the modules most tests work on. The other three each differ in one
        // way that should keep them out: 103 has a PABRID, 104 is crop B, 105 belongs to 2010.
        ExecValues(QStringLiteral(
            "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, PABRID, Receipt, "
            "TotUnits, HarvDestID) VALUES (1, 1, 101, 10, '2009', 'A', 1, 0, 'M123', 1000, 6), (1, 2, 102, 10, '2009', "
            "'A', 1, 0, 'M124', 2000, 0), (1, 3, 103, 10, '2009', 'A', 1, 4, 'M125', 500, 0), (1, 4, 104, 10, '2009', "
            "'B', 2, 0, 'W1', 800, 0), (1, 5, 105, 10, '2010', 'A', 1, 0, 'X9', 900, 0)"));
        // Import can match a micronaire by the text of its range or by number against RangeLow.
        ExecValues(QStringLiteral("INSERT INTO CottonMicronaire (MicronID, Micronaire, RangeLow) VALUES (1, '3.5-3.9', "
                                  "3.5), (2, '4.0-4.4', 4.0), (3, '4.5-4.9', 4.5)"));
    }
    void TearDown() override
    {
        // The hook outlives the test that sets it, so one left in place would throw in the middle
        // of the next test.
        FaultHook() = nullptr;
        TVekDataFixture::TearDown();
    }
    static QStringList Bales()
    {
        // Columns come back joined by a bar, with a dash for a null. The order is by module and
        // then bale number, so it does not depend on the order of the inserts.
        return QueryRows(QStringLiteral("SELECT HarvRecsKey, BaleNumbers, LintKg, MicronID, PricePerKg, GrossIncome, "
                                        "NetIncome, GradeCode FROM CottRecs ORDER BY HarvRecsKey, BaleNumbers"));
    }
    static QStringList Modules()
    {
        // TotCottonUnits to TurnOut stay null until a module's totals are written, so dashes there
        // show a module that was never touched.
        return QueryRows(QStringLiteral("SELECT HarvRecsKey, HarvDestID, TotCottonUnits, Discounts, Premiums, "
                                        "UnitPriceLint, TurnOut FROM HarvRecs ORDER BY HarvRecsKey"));
    }
    // The name given here is the one the import log puts in its first line.
    static TGinningFile File(const QStringList &Lines) { return ParseLines(Lines, QStringLiteral("gin.csv")); }
};

TEST_F(CottonGinningTest, LinesAreSplitByTheQuotingRules)
{
    // A quote only opens a quoted value when it comes first in the field, so the ones around Jo
    // stay as text. Inside a quoted value a comma is text and a doubled quote stands for one.
    // Blanks around a field are dropped, and a comma at the end adds one more empty field.
    const QList<std::pair<QString, QStringList>> cases{
        {QStringLiteral("a, b ,c"), {"a", "b", "c"}},
        {QStringLiteral("\"x, y\",z"), {"x, y", "z"}},
        {QStringLiteral("\"say \"\"hi\"\"\",2"), {"say \"hi\"", "2"}},
        {QStringLiteral("O'Neil \"Jo\",2"), {"O'Neil \"Jo\"", "2"}},
        {QStringLiteral("a,b,"), {"a", "b", ""}},
        {QStringLiteral("a,b,  "), {"a", "b", ""}},
        {QStringLiteral("a,  \"\"  "), {"a", ""}},
    };
    for (const auto &[line, fields] : cases)
        EXPECT_EQ(SplitLine(line), fields) << line.toStdString();
    // Blank lines are not counted. The gin column is found whatever the case of its heading, and
    // an empty gin on the first line does not stop the one on the second from being used.
    const TGinningFile f = File({"Module,Bale, gin ID", "", "M1,1,", "M1,2,Namoi  ", "  "});
    EXPECT_EQ(f.Lines.size(), 2);
    EXPECT_EQ(f.Gin, QStringLiteral("Namoi"));
    EXPECT_EQ(File({"Module,Bale"}).Lines.size(), 0);
}

TEST_F(CottonGinningTest, TheFileIsReadInItsEncodingWithItsQuotedValues)
{
    const QString path = Dir() + QStringLiteral("/gin.csv");
    // The same text as UTF-8 with a byte order mark and in a single-byte encoding, where E9 alone
    // is not valid UTF-8. Both must give the same é.
    for (const QByteArray &bytes :
         {QByteArray("\xEF\xBB\xBFModule,Bale,Gin ID\r\nM1,1,\"N\xC3\xA9moi \"\"N\"\",\r\nx\"\r\n"),
          QByteArray("Module,Bale,Gin ID\r\nM1,1,\"N\xE9moi \"\"N\"\",\r\nx\"\r\n")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        TGinningFile file;
        ASSERT_TRUE(LoadFile(path, file));
        EXPECT_EQ(file.Headings, (QStringList{"Module", "Bale", "Gin ID"}));
        // The line break inside the quotes belongs to the value, so the two physical lines after
        // the headings are one record.
        ASSERT_EQ(file.Lines.size(), 1);
        EXPECT_EQ(file.Gin, QString::fromUtf8("Némoi \"N\",\r\nx"));
    }
}

TEST_F(CottonGinningTest, TheMappingIsCheckedSavedInOneStepAndAppliedIgnoringCase)
{
    const QStringList targets = Targets();
    EXPECT_EQ(targets.mid(0, 2), (QStringList{BaleTarget, ModuleTarget}));
    // Keys and worked-out columns are not on offer under their column names. The bale number and
    // the lint weight can be chosen only through their own targets.
    for (const char *left : {"ClientID", "URI", "GUID", "HarvRecsKey", "BaleNumbers", "LintKg", "NetIncome"})
        EXPECT_FALSE(targets.contains(QLatin1String(left))) << left;
    EXPECT_TRUE(targets.contains(QStringLiteral("GradeCode")));

    // Both required targets are present here, so the repeated field is the only thing left to
    // complain about.
    EXPECT_EQ(MappingProblem({ModuleTarget, BaleTarget, "GradeCode", "GradeCode"}),
              QStringLiteral("Field \"GradeCode\" is already selected"));
    EXPECT_EQ(MappingProblem({BaleTarget}), QStringLiteral("Cannot import data without \"Module Number\" field"));
    EXPECT_EQ(MappingProblem({ModuleTarget, ""}), QStringLiteral("Cannot import data without \"Bale Number\" field"));
    // An empty target marks a column that is not imported, and an empty text as the answer means
    // the mapping can be used.
    EXPECT_EQ(MappingProblem({ModuleTarget, BaleTarget, ""}), QString());

    const QString hostile = QStringLiteral("Mod \"No\" o'k; 50%_*");
    // Notes has no target and so gets no row, as the query at the end of the test shows.
    SaveMapping({hostile, "Bale", "Notes"}, {ModuleTarget, BaleTarget, ""});
    // The headings come in another order and another case, and each still finds its own target.
    // Grade was never saved and gets an empty one.
    EXPECT_EQ(SavedMapping({"BALE", hostile.toUpper(), "Grade"}), (QStringList{BaleTarget, ModuleTarget, ""}));
    // A fault after the delete keeps the old mapping.
    FaultHook() = [](int Step) {
        if (Step == 1)
            throw Exception(QStringLiteral("injected"));
    };
    // The old rows are already deleted when step 1 throws. Finding both of them afterwards shows
    // that the delete and the inserts share one transaction.
    EXPECT_THROW(SaveMapping({"Other"}, {ModuleTarget}), Exception);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SourceField, DestField FROM ImportInfo WHERE ImportType = 9 ORDER BY "
                                       "DestField")),
              (QStringList{"Bale|* Bale Number", hostile + "|* Module Number"}));
}

TEST_F(CottonGinningTest, AnImportWritesTheBalesAndModuleTotalsAndASecondOneUpdatesThem)
{
    // Four lines are good and two are refused. X9 exists, but only in 2010, so it is not found for
    // 2009. B0123456789 has 11 characters, one too many, while 0123456789 has exactly 10 and is
    // taken. The lower-case m123 finds M123.
    const TGinningFile f =
        File({"Module,Bale,Weight,Mic,Price,Grade,Grade Disc,Other Disc", "m123,B1,227,4.2,1.50,\"S\"\"M\",0.05,0.02",
              "M123,B2,200,3.5-3.9,1.50,M'1,0,0", "M124,b3,,n/a,2.00,X,,", "X9,B4,100,4,1,A,,",
              "M123,B0123456789,10,4,1,A,,", "M124,0123456789,100,5,1,A,,"});
    // Targets go by position: the first belongs to the first column of the file, and so on.
    const QStringList fields{ModuleTarget,  BaleTarget,  LintTarget,       MicronTarget,
                             PriceTarget,   "GradeCode", "GradeDiscounts", "OtherDiscounts"};
    // A clock that stands still makes the start, the finish and the time taken in the log
    // predictable. The guard puts the real one back even when an ASSERT leaves the test early.
    Registry::Entry<dbUtil::TClock>() = [] { return TDateTime(40000.5); };
    const auto clock = qScopeGuard([] { Registry::Entry<dbUtil::TClock>() = nullptr; });
    // For M123 the unit price is net income over lint, (333.69 + 300) / 427 = 1.48405, and the
    // turn-out is lint as a percentage of the module weight, 427 / 1000 = 42.7. M124 has 100 kg of
    // lint from 2000 kg, so 5; its bale without a weight adds nothing.
    const TImportResult first = Import(f, fields, QStringLiteral("2009"), 5);
    EXPECT_EQ(first.Added, 4);
    EXPECT_EQ(first.Updated, 0);
    EXPECT_EQ(first.Errors, 2);
    EXPECT_FALSE(first.Abandoned);
    // 227 kg at 1.50 less 0.05 plus 0.02 per kg; a doubled quote leaves nothing; a blank weight keeps the stored
    // one (none); micronaire 4.2 is 4.0-4.4, 3.5-3.9 reads 3.5, n/a leaves none, 5 is the highest range.
    EXPECT_EQ(Bales(), (QStringList{"101|B1|227|2|1.5|340.5|333.69|S\"M", "101|B2|200|1|1.5|300|300|M'1",
                                    "102|0123456789|100|3|1|100|100|A", "102|b3|-|-|2|0|0|X"}));
    // M123 keeps its gin; M124 had none and gets it; the plan, wheat and 2010 modules are untouched. The average
    // discount weighs every discount, the other one too: (0.05 + 0.02) x 227 / 427.
    EXPECT_EQ(Modules(), (QStringList{"101|6|427|0.0372131147540984|0|1.48405152224824|42.7",
                                      "102|5|100|0|0|1|5", "103|0|-|-|-|-|-", "104|0|-|-|-|-|-",
                                      "105|0|-|-|-|-|-"}));
    // Stops the test here if the log is too short, since the lines below index into it.
    ASSERT_GE(first.Log.size(), 4);
    EXPECT_EQ(first.Log[0], QStringLiteral("The following events were logged when importing: gin.csv"));
    // Errors are logged in the order of the file, and a module that was not found is shown with
    // the key -1.
    EXPECT_EQ(first.Log[2], QStringLiteral("Error;       Error; Module Number cannot be found (S = 2009; MN = \"X9\"; "
                                           "HRK = -1)"));
    EXPECT_EQ(first.Log[3], QStringLiteral("Error;       Error; Bale Number must be between 1 and 10 characters in "
                                           "length (B0123456789)"));
    const QString stamp = SysUtils::DateTimeToStr(40000.5), pad(38, u' ');
    EXPECT_EQ(first.Log[1], QStringLiteral("The first event was logged on: ") + stamp);
    EXPECT_EQ(first.Log.mid(4), (QStringList{pad, pad + "Import Complete", pad + "----------------",
                                             pad + "     Started: " + stamp, pad + "    Finished: " + stamp,
                                             pad + "  Time Taken: 00:00:00", pad + "----------------",
                                             pad + "      Errors: 2", pad + "----------------",
                                             pad + "     Updated: 0", pad + "       Added: 4"}));

    // A bale is known by its module and its bale number, so the same file read again updates the
    // four rows and adds none.
    const TImportResult second = Import(f, fields, QStringLiteral("2009"), 0);
    EXPECT_EQ(second.Added, 0);
    EXPECT_EQ(second.Updated, 4);
    EXPECT_EQ(Bales().size(), 4);
}

TEST_F(CottonGinningTest, HostileModuleAndBaleNumbersAreStoredAsTypedAndFoundAgain)
{
    // The receipt holds both kinds of quote, a semicolon and the wildcard characters. In the SQL
    // the single quote is doubled, so the stored text is Mo"d'1;%_*.
    ExecValues(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, "
                              "PABRID, Receipt, TotUnits) VALUES (1, 9, 109, 10, '2009', 'A', 1, 0, 'Mo\"d''1;%_*', "
                              "500)"));
    // The doubled quote leaves nothing: the module reads mOd'1;%_*, the bale b'%_;*.
    const TGinningFile f = File({"Module,Bale,Weight", "\"mO\"\"d'1;%_*\",\"b'\"\"%_;*\",200"});
    const QStringList fields{ModuleTarget, BaleTarget, LintTarget};
    EXPECT_EQ(Import(f, fields, QStringLiteral("2009"), 0).Added, 1);
    // The second run must find the bale the first one stored. If a quote or wildcard were changed
    // on the way in or in the lookup, it would be added again instead.
    EXPECT_EQ(Import(f, fields, QStringLiteral("2009"), 0).Updated, 1);
    EXPECT_EQ(QueryRows("SELECT HarvRecsKey, BaleNumbers, LintKg FROM CottRecs"), QStringList{"109|b'\"%_;*|200"});
}

TEST_F(CottonGinningTest, AFailureOnAModuleTotalRollsBackTheWholeFile)
{
    // With B1 already stored, the file makes one update and one insert, and the rollback has to
    // undo both kinds of write.
    ExecValues(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg) VALUES (1, 101, 'B1', "
                              "99)"));
    const QStringList bales = Bales(), modules = Modules();
    FaultHook() = [](int Step) {
        // In an import, step 2 falls in the writing of the module totals, when the bales have
        // already been written.
        if (Step == 2)
            throw Exception(QStringLiteral("disk full"));
    };
    const TImportResult r = Import(File({"Module,Bale,Weight", "M123,B1,227", "M124,B9,200"}),
                                   {ModuleTarget, BaleTarget, LintTarget}, QStringLiteral("2009"), 5);
    // Import catches the fault and reports it in its result. The counts go back to zero because
    // none of the bales were kept, and the one error is the fault itself.
    EXPECT_TRUE(r.Abandoned);
    EXPECT_EQ(r.Added + r.Updated, 0);
    EXPECT_EQ(r.Errors, 1);
    EXPECT_TRUE(r.Log.contains(QStringLiteral("Error;       An error occured while updating harvest totals; disk full")));
    EXPECT_EQ(Bales(), bales);
    EXPECT_EQ(Modules(), modules);
}

TEST_F(CottonGinningTest, ABalesNetIncomeAddsTheOtherDiscount)
{
    TBaleMoney b;
    b.LintKg = 227;
    b.PricePerKg = 1.60;
    b.GrossIncome = 363.20;
    b.Discounts[0] = 0.05;
    b.Discounts[6] = 0.02;
    // 363.20 - 227 x 0.05 + 227 x 0.02 = 356.39. Discounts are per kg, and the one at index 6 is
    // added where the one at index 0 is subtracted.
    EXPECT_NEAR(NetIncome(b), 356.39, 1e-9);
    b.Premiums[3] = 0.10;
    // The premium adds 227 x 0.10 = 22.70.
    EXPECT_NEAR(NetIncome(b), 379.09, 1e-9);
}

TEST_F(CottonGinningTest, AModulesFiguresWorkOutTrashTurnOutAndNetValue)
{
    TModuleEntry e;
    e.TotUnits = 1000;
    e.SeedKg = 550;
    e.MoteKg = 20;
    TBaleSums s;
    s.HasBales = true;
    s.TotLintKg = 380;
    s.TotNetIncome = 700;
    s.BaleCount = 4;
    // Naming the seed weight as the changed field makes the trash be worked out again as what is
    // left of the module: 1000 - 380 lint - 550 seed - 20 motes = 50. The turn-out is 380 / 1000
    // as a percentage.
    TModuleFigures f = ModuleFigures(e, s, trSeedKg, true);
    EXPECT_NEAR(f.TurnOut, 38, 1e-9);
    EXPECT_NEAR(f.TrashKg, 50, 1e-9);
    e.TrashKg = 77;
    EXPECT_NEAR(ModuleFigures(e, s, trSeedPrice, true).TrashKg, 77, 1e-9); // a price change keeps the trash
    e.SeedKg = 700;
    // The remainder would be 1000 - 380 - 700 - 20 = -100, and trash does not go below zero.
    EXPECT_EQ(ModuleFigures(e, s, trSeedKg, true).TrashKg, 0);
    e = {};
    e.TotUnits = 1000;
    e.SeedKg = 550;
    e.SeedPricePerKg = 0.30;
    e.TrashKg = 50;
    e.MoteKg = 20;
    e.MotePricePerKg = 0.10;
    e.GinningCostPerBale = 30;
    f = ModuleFigures(e, s, trGinning, true);
    // 700 for the lint + 550 x 0.30 for seed + 20 x 0.10 for motes - 4 bales x 30 for ginning =
    // 747.
    EXPECT_NEAR(f.NetValue, 747, 1e-9);
    // 747 over the 1000 kg of the module is 0.747, which is rounded to two decimals.
    EXPECT_NEAR(f.NetValuePerKg, 0.75, 1e-9);
    // Without bales the stored lint and its price stand.
    TModuleEntry stored;
    stored.TotUnits = 1000;
    stored.TotCottonUnits = 400;
    stored.UnitPriceLint = 1.5;
    // Empty sums stand for a module without bales: 400 kg x 1.5 = 600.
    f = ModuleFigures(stored, {}, trNone, false);
    EXPECT_EQ(f.LintKg, 400);
    EXPECT_EQ(f.NetLintIncome, 600);
    // The turn-out is written along with the lint and the price, 400 of 1000 kg giving 40.
    WriteModule(101, stored, f);
    EXPECT_EQ(QueryRows("SELECT TotCottonUnits, UnitPriceLint, TurnOut FROM HarvRecs WHERE HarvRecsKey = 101"),
              QStringList{"400|1.5|40"});
}

TEST_F(CottonGinningTest, AveragesGoToTheListedModulesInOneStep)
{
    ExecValues(QStringLiteral(
        "INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, PricePerKg, GradeDiscounts) VALUES (1, 101, "
        "'1', 100, 1, 0.1), (1, 101, '2', 300, 2, 0), (1, 102, '3', 200, 1, 0), (1, 103, '4', 50, 1, 0), (1, 104, '5', "
        "80, 1, 0)"));
    const TAverages a = LoadAverages(101);
    // Averages are weighted by lint: (100 x 1 + 300 x 2) / 400 = 1.75, where a plain mean of the
    // two prices would give 1.5. The discount is 100 x 0.1 / 400 = 0.025.
    EXPECT_NEAR(a.BasePrice, 1.75, 1e-9);
    EXPECT_NEAR(a.Discounts[0], 0.025, 1e-9);
    EXPECT_NEAR(a.NetPrice(), 1.725, 1e-9);
    // A module without bales gives zero instead of a division by no weight.
    EXPECT_EQ(LoadAverages(999).BasePrice, 0);
    // The plan module and the wheat record of the paddock-season are left out.
    EXPECT_EQ(AveragesModules(101, true), (QList<int>{101, 102}));
    // With false the answer is the module itself, without the others of its paddock-season.
    EXPECT_EQ(AveragesModules(102, false), (QList<int>{102}));

    TAverages set;
    set.BasePrice = 2;
    set.Discounts[0] = 0.1;
    set.Discounts[6] = 0.05;
    set.Premiums[1] = 0.2;
    const QStringList before = Bales(), modules = Modules();
    FaultHook() = [](int Step) {
        if (Step == 2)
            throw Exception(QStringLiteral("injected"));
    };
    // Unlike Import, SaveAverages lets the exception through to its caller. Both tables must still
    // match the lists read before.
    EXPECT_THROW(SaveAverages({101, 102}, set), Exception);
    EXPECT_EQ(Bales(), before);
    EXPECT_EQ(Modules(), modules);
    // The same call is made again below and has to run to its end this time.
    FaultHook() = nullptr;
    SaveAverages({101, 102}, set);
    // Gross 2 per kg; net adds the other discount and the premium, subtracts the grade discount: 2.15 per kg.
    EXPECT_EQ(QueryRows("SELECT BaleNumbers, PricePerKg, GrossIncome, NetIncome FROM CottRecs ORDER BY BaleNumbers"),
              (QStringList{"1|2|200|215", "2|2|600|645", "3|2|400|430", "4|1|-|-", "5|1|-|-"}));
    // The module's Discounts is the plain sum 0.1 + 0.05, but the price follows the sign rule of
    // the bales: 2 - 0.1 + 0.05 + 0.2 = 2.15.
    EXPECT_EQ(QueryRows("SELECT Discounts, Premiums, UnitPriceLint FROM HarvRecs WHERE HarvRecsKey IN (101, 102) "
                        "ORDER BY HarvRecsKey"),
              (QStringList{"0.15|0.2|2.15", "0.15|0.2|2.15"}));
}

TEST_F(CottonGinningTest, TheBrowseQueriesReadTheModulesAndBales)
{
    ExecValues(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, GrossIncome, "
                              "GradeCode, StapleCode, MicronID) VALUES (1, 101, 'B2', 200, 300, 'M', '36', 1), (1, 101, "
                              "'B1', 227, 340.5, 'S', '37', 2)"));
    // The browse text is used as a subquery, so it has to stay a single SELECT. The plan module
    // and the wheat record are missing from the rows, while modules without a gin or bales are
    // still listed, with a count of 0 and null sums.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Farm, Paddock, Season, [Module No], Gin, Bales, [Lint Kg], [Lint Value] "
                                       "FROM (%1) AS b")
                            .arg(BrowseQueries::BrowseSQL(QStringLiteral("CottonModules")))),
              (QStringList{"Home|River|2009|M123|Old Gin|2|427|640.5", "Home|River|2009|M124|-|0|-|-",
                           "Home|River|2010|X9|-|0|-|-"}));
    // Here there is one row per bale, and Price/Bale is the bale's gross income.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Module No], [Bale No], Grade, Staple, Micronaire, Bales, [Lint Kg], "
                                       "[Price/Bale] FROM (%1) AS b")
                            .arg(BrowseQueries::BrowseSQL(QStringLiteral("CottonGinningResults")))),
              (QStringList{"M123|B1|S|37|4.0-4.4|1|227|340.5", "M123|B2|M|36|3.5-3.9|1|200|300"}));
}

// A file of 500 bales over the two modules imported in a child killed at moments spread over its run: reopened,
// the bales and the module totals are those before the import or those after the whole file.
TEST_F(CottonGinningTest, AnImportKilledAnywhereLeavesTheBalesAndTotalsBeforeOrAfter)
{
    QStringList lines{QStringLiteral("Module,Bale,Weight,Price")};
    // Odd numbers go to M124 and even ones to M123, 250 bales each, with weights from 200 to 206
    // kg.
    for (int i = 0; i < 500; ++i)
        lines.append(QStringLiteral("%1,B%2,%3,1.5").arg(i % 2 ? QStringLiteral("M124") : QStringLiteral("M123")).arg(i).arg(200 + i % 7));
    const TGinningFile f = File(lines);
    const QStringList fields{ModuleTarget, BaleTarget, LintTarget, PriceTarget};
    // Packs the bale count and the total lint into one number, so that a single read compares
    // both. The lint of the 500 bales is 101494 kg, far below the factor, so the whole import
    // gives 5000101494 and the two parts cannot run into each other.
    const char *state = "SELECT (SELECT COUNT(*) FROM CottRecs) * 10000000 + (SELECT Sum(IFNULL(TotCottonUnits, 0)) FROM "
                        "HarvRecs)";
    // The file is copied, restored and opened by child processes from here on, so this process
    // must not keep it open.
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const long long before = KilledChild::Read(ClientFile(), state);
    const auto import = [&] { Import(f, fields, QStringLiteral("2009"), 5); };
    QElapsedTimer clock;
    clock.start();
    // With 0 the child is left to finish. This run gives both the time an import takes and the
    // state after a complete one.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, import));
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long after = KilledChild::Read(ClientFile(), state);
    // If the full run had written nothing, before and after would be equal and the loop would
    // prove little.
    ASSERT_GT(after, 500LL * 10000000);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        // Every run has to start from the file as it was before the import, or a finished run
        // would leave its bales to the next.
        saved.Restore();
        // The moments are ninths of the measured time in microseconds: for a span of 900000 the
        // kills come at 100000, 200000 and so on up to 800000. A child that finishes first returns
        // true and is not counted.
        killed += KilledChild::RunKilledAfter(span * run / (Runs + 1), import) ? 0 : 1;
        const long long found = KilledChild::Read(ClientFile(), state);
        EXPECT_TRUE(found == before || found == after) << "run " << run << ": " << found;
    }
    // If every child had finished before its kill, the checks above would have tested no
    // interruption at all.
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace
