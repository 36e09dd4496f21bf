// Combined module and ginning results files in the import window: the comma-text rule, the micronaire classes and
// the factor texts; a file read into the work table and its pairs mapped to the season's cotton fields; the mapped
// modules imported as harvest records with their bales, again (replacing only the earlier import of each module),
// with a failure or a cancel part-way, and in a child killed at random moments.

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Screens.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/GinningResults.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/forms/ImportDataset.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDelete.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

namespace CF = CroppingFixture;
namespace GR = GinningResults;

constexpr int CropCotton = 8, VarietySicot = 81;
const QString kGrower = QStringLiteral("O'Neil \"Big\" Farms, Ltd");

// A file line from the columns given by number (1 for the first), the rest empty: 45 values.
QString Line(const QList<std::pair<int, QString>> &Values)
{
    QStringList v(45);
    for (const auto &[column, text] : Values)
        v[column - 1] = text;
    return v.join(QLatin1Char(','));
}

// The grower, gin, factor and module columns of a module's lines.
QList<std::pair<int, QString>> Module(const QString &Pdk, const QString &Module, const QString &Date,
                                      const QStringList &Weights /* weight, lint, trash, seed, mote */,
                                      const QStringList &Prices /* lint, trash, seed, mote */)
{
    QList<std::pair<int, QString>> v{{1, QStringLiteral("G-7")},
                                     {2, QStringLiteral("\"O'Neil \"\"Big\"\" Farms, Ltd\"")},
                                     {3, QStringLiteral("\"Namoi Gin\"")},
                                     {4, Pdk},
                                     {5, QStringLiteral("\"Sicot 71\"")},
                                     {6, QStringLiteral("USc")},
                                     {7, QStringLiteral("1")},
                                     {8, QStringLiteral("15/03/2024")},
                                     {9, QStringLiteral("Kg")},
                                     {10, QStringLiteral("1")},
                                     {11, QStringLiteral("5.5")},
                                     {12, Module},
                                     {13, Date}};
    for (int i = 0; i < Weights.size(); ++i)
        v.append({14 + i, Weights[i]});
    for (int i = 0; i < Prices.size(); ++i)
        v.append({19 + i, Prices[i]});
    return v;
}

QString Bale(QList<std::pair<int, QString>> ModuleColumns, const QList<std::pair<int, QString>> &BaleColumns)
{
    ModuleColumns.append(BaleColumns);
    return Line(ModuleColumns);
}

class GinningImport : public TVekDataFixture {
protected:
    QStringList Traps;
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SysUtils::SetProgramClock([] { return SysUtils::EncodeDate(2024, 6, 20) + 0.5; });
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &R) {
            Traps << R.Routine + QStringLiteral(": ") + R.Message;
            return int(Errors::trIgnore);
        });
        CF::BuildWithSettingsIn({1, 2, 3});
        // Cotton on Top and Creek in the new season (code C), Creek's also in the old one; a wheat crop stays out.
        ExecValues(
            QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 8, 'Cotton', "
                           "'Cotton')"));
        ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 81, 8, "
                                  "'Sicot 71')"));
        ExecValues(
            QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, "
                           "IsActive, PABRID) VALUES (1, 10, '2024', 'C', 8, 81, 20, -1, 0), (1, 11, '2024', 'C', "
                           "8, 81, 15, -1, 0), (1, 11, '2023', 'C', 8, 81, 12, -1, 0)"));
        ExecValues(QStringLiteral("INSERT INTO CottonMicronaire (ClientID, MicronID, Micronaire, RangeLow, RangeHigh) "
                                  "VALUES (1, 1, '3.5-3.9', 3.5, 3.9), (1, 3, '4.5-5.0', 4.5, 5.0), (1, 2, '4.0-4.4', "
                                  "4.0, 4.4)"));
        ExecValues(
            QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                           "VALUES (1, 40, 'Namoi Gin', 0, 0), (1, 41, 'Port', 0, 0), (1, 43, 'Shed', -1, 0), (1, 44, "
                           "'Home Silo', -1, -1)"));
        // Another field's harvest record that happens to carry module M1's number, with a bale.
        ExecValues(
            QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, "
                           "VarietyID, PABRID, Receipt, Class, TotUnits) VALUES (1, 900, 900, 11, '2023', 'C', 8, "
                           "81, 0, 'M1', 'M1', 700)"));
        ExecValues(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg) VALUES (1, 900, "
                                  "'OLD', 200)"));
        FileName = Dir() + QStringLiteral("/gin.csv");
        const auto m1 = Module(QStringLiteral("Top"), QStringLiteral("M1"), QStringLiteral("12032024"),
                               {"1500", "460", "50", "800", "20"}, {"1.4", "0", "0.3", "0.1"});
        const auto m2 = Module(QStringLiteral("Top"), QStringLiteral("M2"), QStringLiteral("soon"),
                               {"1000", "400", "30", "500", "10"}, {"1.2", "0", "0.3", "0"});
        const auto m3 = Module(QString(), QStringLiteral("M3-LONG-NUMBER"), QStringLiteral("14/03/2024"), {}, {});
        WriteFile({QStringLiteral("; gin report of 15 March"), QStringLiteral(",,,"),
                   Bale(m1, {{23, "B1"},
                             {24, "227"},
                             {25, "31"},
                             {26, "1"},
                             {27, "3"},
                             {28, "36"},
                             {29, "45"},
                             {30, "29"},
                             {31, "1.5"},
                             {33, "0.01"},
                             {39, "0.02"}}),
                   Bale(m1, {{23, "B2"}, {24, "230"}, {29, "4.5"}, {31, "1.5"}}), Line(m2) + QLatin1Char(','),
                   Bale(m3, {{23, "\"  \""}, {24, "100"}, {31, "2"}, {29, "-3"}}),
                   Bale(m3, {{23, "B-123456789XYZ"}, {24, "100"}, {31, "2"}, {29, "4"}}), QStringLiteral("   ")});
    }
    void TearDown() override
    {
        GR::FaultHook() = nullptr;
        Errors::SetPresenter(nullptr);
        // Back to the program's own clock, which the data services set at start-up.
        SysUtils::SetProgramClock(&dbUtil::GetCurrentDateTime);
        GlobalFileIO::FreeGlobalFileIO();
        TVekDataFixture::TearDown();
    }
    void WriteFile(const QStringList &Lines) const
    {
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }
    // The window with the file read and each source pair mapped to the local row whose text begins as given.
    void Map(TImportDataset &Form, const QList<std::pair<QString, QString>> &Pairs)
    {
        for (const auto &[source, local] : Pairs) {
            int s = -1, l = -1;
            for (int r = 1; r < Form.grdGinSourceAreas->RowCount(); ++r)
                if (Form.grdGinSourceAreas->Cells(0, r) == source)
                    s = r;
            for (int r = 1; r < Form.grdGinDestAreas->RowCount(); ++r)
                if (Form.grdGinDestAreas->Cells(0, r).startsWith(local))
                    l = r;
            ASSERT_TRUE(s > 0 && l > 0) << source.toStdString() << " to " << local.toStdString();
            Form.MoveAreaItem(Form.grdGinSourceAreas, 0, s, Form.grdGinDestAreas, 1, l, 0, false);
        }
    }
    static QStringList Modules()
    {
        return QueryRows(QStringLiteral(
            "SELECT PdkID, [Year], CropCode, CropID, VarietyID, Receipt, Class, HarvDestID, PackID, PABRID, Area, "
            "Int(TheDate), TotUnits, TotCottonUnits, SeedKg, SeedPricePerKg, TrashKg, TrashPricePerKg, "
            "MoteKg, MotePricePerKg, GinningCostPerBale, TurnOut, Discounts, Premiums, UnitPriceLint, UnitPrice FROM "
            "HarvRecs WHERE CropID = 8 ORDER BY Receipt, PdkID"));
    }
    static QStringList Bales()
    {
        return QueryRows(QStringLiteral(
            "SELECT h.Receipt, c.BaleNumbers, c.LintKg, c.MicronID, c.GradeCode, c.ColourCode, c.LeafCode, "
            "c.StapleCode, "
            "c.StrengthCode, c.PricePerKg, c.GrossIncome, c.GradeDiscounts, c.ColourPremiums, c.OtherDiscounts, "
            "c.NetIncome FROM CottRecs c JOIN HarvRecs h ON h.HarvRecsKey = c.HarvRecsKey ORDER BY h.Receipt, "
            "h.PdkID, c.BaleNumbers"));
    }
    // Reads the file, maps Top's pair to Top's cotton and the paddock-less pair to Creek's, and imports.
    bool Import(bool TopOnly = false)
    {
        TImportDataset form(3);
        form.Activated = true;
        form.LoadGinFile(FileName);
        Map(form, {{QStringLiteral("Top - Sicot 71"), QStringLiteral("North : Top - Cotton")}});
        if (!TopOnly)
            Map(form, {{QStringLiteral("Sicot 71"), QStringLiteral("North : Creek - Cotton")}});
        bool cancel = false;
        form.DoImportGinningResults(cancel);
        return !cancel;
    }
    // The same for a file of Top's modules alone, through the reading and import routines without the window.
    bool ImportTop()
    {
        if (!GR::ImportGinningCSVToWorkTable(GR::WorkTable, GR::ColumnList(), FileName, {}))
            return false;
        GR::MarkMapped({QStringLiteral("Top"), QStringLiteral("Sicot 71")}, true);
        GR::TImportInput input;
        input.Season = QStringLiteral("2024");
        input.FindField = [](const QString &, const QString &, GR::TField &Field) {
            Field = {CF::PdkTop, CropCotton, VarietySicot, QStringLiteral("C")};
            return true;
        };
        input.DeleteRecord = [](TDataSet *Record) { RecDelete::DeleteJobOrRecord(Record, 0); };
        return GR::ImportModules(input).Modules == 50;
    }
    QString FileName;
};

TEST_F(GinningImport, TheFileIsReadInItsEncoding)
{
    const QString line = QStringLiteral("G1,\"O'Neil \"\"Big\"\" Caf%1\"\r\n");
    const struct {
        const char *Name;
        QByteArray Bytes;
    } cases[] = {
        {"code page", QByteArray("G1,\"O'Neil \"\"Big\"\" Caf\xE9\"\r\n")},
        {"UTF-8", line.arg(QChar(0xE9)).toUtf8()},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF" + line.arg(QChar(0xE9)).toUtf8()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QFile f(FileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Bytes);
        f.close();
        ASSERT_TRUE(GR::ImportGinningCSVToWorkTable(GR::WorkTable, GR::ColumnList(), FileName, {}));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT GrowerID, GrowerName FROM %1").arg(GR::WorkTable),
                            true),
                  QStringList{QStringLiteral("G1|O'Neil \"Big\" Caf\u00E9")});
    }
}

TEST_F(GinningImport, LinesMicronaireAndFactorsFollowTheirRules)
{
    const QList<std::pair<QString, QStringList>> lines{
        {QStringLiteral("  a , b,c"), {"a", "b", "c"}},
        {QStringLiteral("Smith Farms,x"), {"Smith", "Farms", "x"}}, // a blank ends an unquoted value
        {QStringLiteral("\"x, \"\"y\"\"\",z"), {"x, \"y\"", "z"}},
        {QStringLiteral("a,,b"), {"a", "", "b"}},
        {QStringLiteral("a,b,"), {"a", "b", ""}},
        {QStringLiteral("a,\tb"), {"a", "b"}},
        {QStringLiteral("a") + QChar(0) + QStringLiteral(",b"), {"a", "b"}}, // a NUL is a blank
        {QStringLiteral("   "), {}},
    };
    for (const auto &[line, values] : lines)
        EXPECT_EQ(GR::SplitCommaText(line), values) << line.toStdString();

    const GR::TMicronClasses classes = GR::LoadMicronClasses();
    EXPECT_TRUE(classes.Any);
    EXPECT_EQ(classes.DefaultID, 1);
    const QList<std::pair<QString, QVariant>> microns{
        {QStringLiteral("4"), 2},    // inside the classes' range: as it stands
        {QStringLiteral("45"), 3},   // a tenth of it
        {QStringLiteral("50"), 3},   // the top of the last class
        {QStringLiteral("-3"), 1},   // negative: the first class
        {QStringLiteral("4.5"), {}}, // no whole number: 0, below every class
        {QStringLiteral("80"), {}},  // 8.0 is in no class
        {QString(), {}},
    };
    for (const auto &[text, id] : microns)
        EXPECT_EQ(GR::MicronClassFor(text, classes), id) << text.toStdString();

    GR::TFirstRow row;
    row.PriceFactor = QStringLiteral("0.75");
    row.PriceUnit = QStringLiteral(" USc ");
    row.PriceDate = QStringLiteral("15032024");
    row.WeightFactor = QStringLiteral("0.5");
    row.WeightUnit = QStringLiteral("lb");
    GR::TFactorTexts t = GR::FactorTexts(row);
    EXPECT_DOUBLE_EQ(t.PriceFactor, 1 / 0.75);
    EXPECT_EQ(t.PriceUnit, QStringLiteral("USc as at Fri. 15 Mar 2024"));
    EXPECT_DOUBLE_EQ(t.WeightFactor, 2);
    EXPECT_EQ(t.WeightUnit, QStringLiteral("lb"));
    row.PriceFactor.clear();
    row.WeightFactor = QStringLiteral("x");
    row.PriceDate = QStringLiteral("no date");
    t = GR::FactorTexts(row);
    EXPECT_DOUBLE_EQ(t.PriceFactor, 1);
    EXPECT_EQ(t.PriceUnit, QStringLiteral("One Price Unit ($) as at Thu. 20 Jun 2024"));
    EXPECT_DOUBLE_EQ(t.WeightFactor, 1);
    EXPECT_EQ(t.WeightUnit, QStringLiteral("One Kilogram (Kg)"));
}

TEST_F(GinningImport, AFileIsReadIntoTheWorkTableAndItsPairsMappedToTheSeasonsCottonFields)
{
    ConfigFiler::SetConfigString(QStringLiteral("GinCurrencyConverterURL"),
                                 QStringLiteral("https://rates.example/aud"));
    TImportDataset form(3);
    form.Activated = true;
    EXPECT_EQ(form.pnlTitle->text(), QStringLiteral("Import combined Cotton Modules and Ginning Results"));
    ASSERT_EQ(form.cbGinSeasons->count(), 2);
    EXPECT_EQ(form.cbGinSeasons->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(form.cbGinHarvDests->itemText(0), QStringLiteral("<None>"));
    // The farm's stores and the destinations off the farm that are not stores, by name.
    QStringList dests;
    for (int i = 0; i < form.cbGinHarvDests->count(); ++i)
        dests << form.cbGinHarvDests->itemText(i);
    EXPECT_EQ(dests, (QStringList{"<None>", "Home Silo", "Namoi Gin", "Port"}));
    // Only the exchange-rate page has an address.
    EXPECT_TRUE(form.btnGinExchangeRates->isEnabled());
    EXPECT_FALSE(form.btnGinConversion->isEnabled());
    EXPECT_FALSE(form.btnOk->isEnabled());

    form.LoadGinFile(FileName);
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join('\n').toStdString();
    // The rows in file order: types, NULL for empty values, dates normalised (an unreadable one today), the
    // micronaire classes.
    const QString march12 = QString::number(SysUtils::EncodeDate(2024, 3, 12)),
                  march14 = QString::number(SysUtils::EncodeDate(2024, 3, 14)),
                  today = QString::number(SysUtils::EncodeDate(2024, 6, 20));
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT GrowerName, Gin, Pdk, Variety, ModuleNum, Int(ModuleDate), "
                                 "ModuleWeight, BaleNum, BaleLintWeight, Micron, AMicronID, PremiumColour, "
                                 "DiscountGrade, RecordMapped FROM Import_GinningResults ORDER BY rowid"),
                  true),
        (QStringList{kGrower + "|Namoi Gin|Top|Sicot 71|M1|" + march12 + "|1500|B1|227|45|3|0.01|0.02|-",
                     kGrower + "|Namoi Gin|Top|Sicot 71|M1|" + march12 + "|1500|B2|230|4.5|-|-|-|-",
                     kGrower + "|Namoi Gin|Top|Sicot 71|M2|" + today + "|1000|-|-|-|-|-|-|-",
                     kGrower + "|Namoi Gin|-|Sicot 71|M3-LONG-NUMBER|" + march14 + "|-|  |100|-3|1|-|-|-",
                     kGrower + "|Namoi Gin|-|Sicot 71|M3-LONG-NUMBER|" + march14 + "|-|B-123456789XYZ|100|4|2|-|-|-"}));
    EXPECT_EQ(form.stGinGrowerID->text(), QStringLiteral("G-7"));
    EXPECT_EQ(form.stGinGrowerName->text(), QStringLiteral(" ") + kGrower);
    EXPECT_EQ(form.stGinGin->text(), QStringLiteral(" Namoi Gin"));
    EXPECT_EQ(form.cbGinHarvDests->currentText(), QStringLiteral("Namoi Gin"));
    // "New..." opens the destinations list first, then fills the combo again keeping the choice.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowHarvestDestinations"), [](const QVariantList &) {
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination, OnFarm, InventoryStore) "
                                  "VALUES (1, 42, 'Auscott', 0, 0)"));
        return QVariant();
    });
    form.btnGinHarvDests->click();
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowHarvestDestinations"), {});
    EXPECT_EQ(form.cbGinHarvDests->itemText(1), QStringLiteral("Auscott"));
    EXPECT_EQ(form.cbGinHarvDests->currentText(), QStringLiteral("Namoi Gin"));
    EXPECT_EQ(form.cbGinHarvDests->currentData().toInt(), 40);
    EXPECT_EQ(form.edGinPriceFactor->text(), QStringLiteral("1"));
    EXPECT_EQ(form.lblGinPriceUnit->text(), QStringLiteral("USc as at Fri. 15 Mar 2024"));
    EXPECT_EQ(form.lblGinWeightUnit->text(), QStringLiteral("Kg"));

    const auto lists = [&] {
        QStringList texts;
        for (int r = 1; r < form.grdGinSourceAreas->RowCount(); ++r)
            texts << form.grdGinSourceAreas->Cells(0, r);
        texts << QStringLiteral("|");
        for (int r = 1; r < form.grdGinDestAreas->RowCount(); ++r)
            texts << form.grdGinDestAreas->Cells(0, r).section(QStringLiteral("  ("), 0, 0) + QLatin1Char('=') +
                         form.grdGinDestAreas->Cells(1, r);
        return texts.join(QLatin1Char(','));
    };
    EXPECT_EQ(lists(), QStringLiteral("Sicot 71,Top - Sicot 71,|,North : Creek - Cotton Sicot 71=,"
                                      "North : Top - Cotton Sicot 71="));
    // Moves mark the pair's rows, the paddock-less pair by its NULL paddock; moved back they are cleared.
    const auto marks = [] {
        return QueryRows(
            QStringLiteral("SELECT Nz(Pdk, '-'), Sum(IIf(Nz(RecordMapped, 0) <> 0, 1, 0)) FROM Import_GinningResults "
                           "GROUP BY Pdk ORDER BY Pdk"),
            true);
    };
    Map(form, {{QStringLiteral("Sicot 71"), QStringLiteral("North : Creek")}});
    EXPECT_EQ(marks(), (QStringList{"-|2", "Top|0"}));
    EXPECT_TRUE(form.btnOk->isEnabled());
    Map(form, {{QStringLiteral("Top - Sicot 71"), QStringLiteral("North : Top")}});
    EXPECT_EQ(marks(), (QStringList{"-|2", "Top|3"}));
    form.MoveAreaItem(form.grdGinDestAreas, 1, 1, form.grdGinSourceAreas, 0, 0, 0, true);
    EXPECT_EQ(marks(), (QStringList{"-|0", "Top|3"}));
    // A new season rebuilds both lists: the old season has Creek's cotton only, and every mapping is gone.
    form.cbGinSeasons->setCurrentText(QStringLiteral("2023"));
    EXPECT_EQ(lists(), QStringLiteral("Sicot 71,Top - Sicot 71,|,North : Creek - Cotton Sicot 71="));
    EXPECT_FALSE(form.btnOk->isEnabled());
    EXPECT_EQ(marks(), (QStringList{"-|0", "Top|3"}));

    // A file without data lines leaves the lists empty.
    WriteFile({QStringLiteral("; nothing"), QString()});
    form.LoadGinFile(FileName);
    EXPECT_EQ(lists(), QStringLiteral(",|,="));
    EXPECT_FALSE(form.btnOk->isEnabled());
}

TEST_F(GinningImport, MappedModulesBecomeHarvestRecordsWithTheirBalesAndReplaceOnlyTheirEarlierImport)
{
    const QString march12 = QString::number(SysUtils::EncodeDate(2024, 3, 12)),
                  march14 = QString::number(SysUtils::EncodeDate(2024, 3, 14)),
                  today = QString::number(SysUtils::EncodeDate(2024, 6, 20));
    const QStringList modules{
        // M1: lint from the bales, Total the module weight, discounts and premiums per kilogram of lint.
        QString("10|2024|C|8|81|M1|M1|40|0|0|0|" + march12 + "|1500|457|800|0.3|50|0|20|0.1|5.5|30.47|0.01|0|1.5|0.61"),
        // M1 of the old season's field survives.
        QString("11|2023|C|8|81|M1|M1|-|-|0|-|-|700|-|-|-|-|-|-|-|-|-|-|-|-|-"),
        // M2 without bales: the module lint at the lint price; dated today (its date is unreadable).
        QString("10|2024|C|8|81|M2|M2|40|0|0|0|" + today + "|1000|400|500|0.3|30|0|10|0|5.5|40|0|0|1.2|0.63"),
        // M3, the paddock-less pair on Creek: the number cut to ten, Total the bales' lint; one of its two bales
        // has a number, so one ginning cost comes off.
        QString("11|2024|C|8|81|M3-LONG-NU|M3-LONG-NU|40|0|0|0|" + march14 + "|200|200|0|0|0|0|0|0|5.5|100|0|0|2|1.97"),
    };
    const QStringList bales{
        "M1|B1|227|3|31|1|3|36|29|1.5|340.5|0.02|0.01|0|338.23",
        "M1|B2|230|-|-|-|-|-|-|1.5|345|0|0|0|345",
        "M1|OLD|200|-|-|-|-|-|-|-|-|-|-|-|-",
        "M3-LONG-NU|B-12345678|100|2|-|-|-|-|-|2|200|0|0|0|200",
        "M3-LONG-NU|Unknown|100|1|-|-|-|-|-|2|200|0|0|0|200",
    };
    ASSERT_TRUE(Import());
    EXPECT_TRUE(Traps.isEmpty()) << Traps.join('\n').toStdString();
    EXPECT_EQ(Modules(), modules);
    EXPECT_EQ(Bales(), bales);
    const QStringList keys = QueryRows(QStringLiteral("SELECT HarvRecsKey, JobNo, URI FROM HarvRecs WHERE CropID = 8 "
                                                      "AND HarvRecsKey <> 900 ORDER BY Receipt"));
    // The costs of the fields were refreshed: the crop's yield is the lint of its modules.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Nz(TotYield, 0) > 0 FROM CropStats WHERE CropID = 8 AND [Year] = "
                                       "'2024' ORDER BY PdkID")),
              (QStringList{"10|-1", "11|-1"}));

    // Imported again: one record per module with fresh keys and job numbers, the second import's bales only.
    ASSERT_TRUE(Import());
    EXPECT_EQ(Modules(), modules);
    EXPECT_EQ(Bales(), bales);
    const QStringList again = QueryRows(QStringLiteral("SELECT HarvRecsKey, JobNo, URI FROM HarvRecs WHERE CropID = 8 "
                                                       "AND HarvRecsKey <> 900 ORDER BY Receipt"));
    ASSERT_EQ(again.size(), 3);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NE(again[i].section(u'|', c, c), keys[i].section(u'|', c, c)) << i << "," << c;
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM CottRecs")), QStringList{"5"});
    // The window took its work table with it.
    EXPECT_ANY_THROW(QueryRows(QStringLiteral("SELECT COUNT(*) FROM Import_GinningResults"), true));
}

// A failure inside a module's transaction (after its earlier import is deleted, after its record, after its first
// bale) undoes that module alone, ends the run and reports it; the modules before it stay written.
TEST_F(GinningImport, AFailureUndoesOnlyItsModuleAndEndsTheRun)
{
    ASSERT_TRUE(Import());
    const QStringList before = Modules();
    const QStringList beforeBales = Bales();
    for (const int step : {1, 2, 3}) {
        SCOPED_TRACE(step);
        Traps.clear();
        int modules = 0;
        // The third module (M3) fails; M1 and M2 are written again before it.
        GR::FaultHook() = [&](int Step, int) {
            if (Step == 1)
                ++modules;
            if (modules == 3 && Step == step)
                throw Exception(QStringLiteral("disk full"));
        };
        EXPECT_FALSE(Import());
        GR::FaultHook() = nullptr;
        EXPECT_EQ(Modules(), before);
        EXPECT_EQ(Bales(), beforeBales);
        EXPECT_EQ(Traps, QStringList{"fmImportDataset.DoImportGinningResults(): disk full"});
        // M1 and M2 are the new ones: their keys are beyond M3's.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Receipt FROM HarvRecs WHERE CropID = 8 AND HarvRecsKey > (SELECT "
                                           "HarvRecsKey FROM HarvRecs WHERE Receipt = 'M3-LONG-NU') ORDER BY Receipt")),
                  (QStringList{"M1", "M2"}));
    }
    // Cancelled after the first module: it stays written, the others are not.
    ExecValues(QStringLiteral("DELETE FROM CottRecs WHERE HarvRecsKey <> 900"));
    ExecValues(QStringLiteral("DELETE FROM HarvRecs WHERE HarvRecsKey <> 900"));
    GR::TImportInput input;
    TImportDataset form(3);
    form.Activated = true;
    form.LoadGinFile(FileName);
    Map(form, {{QStringLiteral("Top - Sicot 71"), QStringLiteral("North : Top - Cotton")}});
    const std::vector<GR::TModuleSummary> summaries = GR::ModuleSummaries(GR::MakeFactors(1, 1));
    ASSERT_EQ(summaries.size(), 2u);
    input.Season = QStringLiteral("2024");
    input.FindField = [](const QString &, const QString &, GR::TField &Field) {
        Field = {10, CropCotton, VarietySicot, QStringLiteral("C")};
        return true;
    };
    input.DeleteRecord = [](TDataSet *) { FAIL() << "nothing to replace"; };
    input.Progress = [](int Position, bool &Cancelled) {
        EXPECT_EQ(Position, 50);
        Cancelled = true;
    };
    const GR::TImportResult result = GR::ImportModules(input);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(result.Modules, 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Receipt, (SELECT COUNT(*) FROM CottRecs c WHERE c.HarvRecsKey = "
                                       "h.HarvRecsKey) FROM HarvRecs h WHERE HarvRecsKey <> 900")),
              QStringList{"M1|2"});
    // Inside a caller's transaction the import commits nothing of its own: the caller's rollback takes it back.
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    input.Progress = {};
    input.DeleteRecord = [](TDataSet *Record) { RecDelete::DeleteJobOrRecord(Record, 0); };
    EXPECT_EQ(GR::ImportModules(input).Modules, 2);
    ASSERT_TRUE(db->InTransaction());
    db->Rollback();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Receipt, (SELECT COUNT(*) FROM CottRecs c WHERE c.HarvRecsKey = "
                                       "h.HarvRecsKey) FROM HarvRecs h WHERE HarvRecsKey <> 900")),
              QStringList{"M1|2"});
}

// A file of 50 modules of 10 bales each, imported twice in a child killed at moments spread over the second run:
// reopened, every module holds its first import whole or its second one whole.
TEST_F(GinningImport, AnImportKilledAnywhereLeavesEveryModuleWithItsOldRowsOrItsNewOnesWhole)
{
    QStringList lines;
    for (int m = 1; m <= 50; ++m)
        for (int b = 1; b <= 10; ++b)
            lines << Bale(
                Module(QStringLiteral("Top"), QStringLiteral("K%1").arg(m), QStringLiteral("12/03/2024"),
                       {"2500", "1000", "50", "800", "20"}, {"1.4", "0", "0.3", "0.1"}),
                {{23, QStringLiteral("B%1").arg(b)}, {24, QStringLiteral("227")}, {31, QStringLiteral("1.5")}});
    WriteFile(lines);
    ASSERT_TRUE(Import(true));
    EXPECT_TRUE(ImportTop());
    // Every module: one record with its ten bales; the first import's bales are the lowest AutoRecIDs.
    const char *state =
        "SELECT (SELECT COUNT(*) FROM HarvRecs WHERE CropID = 8 AND HarvRecsKey <> 900) * 1000000 + (SELECT COUNT(*) "
        "FROM HarvRecs h WHERE CropID = 8 AND HarvRecsKey <> 900 AND (SELECT COUNT(*) FROM CottRecs c WHERE "
        "c.HarvRecsKey = h.HarvRecsKey) <> 10) * 1000 + (SELECT COUNT(*) FROM CottRecs WHERE HarvRecsKey NOT IN "
        "(SELECT HarvRecsKey FROM HarvRecs))";
    dbUtil::CloseAllDatabases();
    ASSERT_EQ(KilledChild::Read(ClientFile(), state), 50LL * 1000000);
    const KilledChild::TSavedFile saved(ClientFile());
    ASSERT_TRUE(saved.Saved);
    const auto import = [&] {
        if (!ImportTop())
            throw std::runtime_error("import stopped");
    };
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, import));
    const long span = long(clock.nsecsElapsed() / 1000);
    ASSERT_EQ(KilledChild::Read(ClientFile(), state), 50LL * 1000000);
    constexpr int Runs = 8;
    int cut = 0;
    for (int run = 1; run <= Runs; ++run) {
        saved.Restore();
        const bool whole = KilledChild::RunKilledAfter(span * run / (Runs + 1), import);
        EXPECT_EQ(KilledChild::Read(ClientFile(), state), 50LL * 1000000) << "run " << run;
        cut += whole ? 0 : 1;
    }
    EXPECT_GT(cut, 0) << "no run was cut short";
}

} // namespace
