// The chemical applications selector and its listings on the cropping client: the report list by paddocks and
// by crops and in its single-entry modes, the chemicals and chemical types swapping in the item list, the query
// each entry builds (plan, budget, dates, sorts) and where it goes, and the applications and chemical types
// listings' figures against the fixture's own arithmetic. No report writes client data.

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/base/Scafold.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/ChemApplications.h"
#include "vek/cropreports/forms/ChemListings.h"
#include "vek/cropreports/forms/ChemSelector.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QComboBox>
#include <QListWidget>

using namespace CroppingFixture;
using namespace ChemApplications;

namespace {

class ChemApplicationsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        // The spray of 1 June on Top is banded (50 %) on a 80 % configuration; the overheads' Office (no arable
        // area) has an application of its own.
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc, ConfigPc) VALUES (1, %1, 50, 80)")
                 .arg(400 + JobSprayTop));
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                            "ConID, Rate, Cost, TotCst, YrPercent, SprayID) VALUES (1, 60, %1, '2024', '#', 5, "
                            "%3, 0, %2, 1, 5, 25, 100, 0)")
                 .arg(PdkOffice)
                 .arg(ConChem)
                 .arg(dbUtil::DateToSQL(SysUtils::EncodeDate(2024, 6, 10))));
        QRPreview::RegisterPreviewHandler(Recorder);
        for (const QString &t : ReadTables)
            Before[t] = QueryRows(QStringLiteral("SELECT * FROM ") + t);
    }
    void TearDown() override
    {
        for (const QString &t : ReadTables)
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM ") + t), Before.value(t)) << t.toStdString();
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        ReportSelections::ResetSelections();
        ChemSelector::ResetRunners();
        Scafold::ReportBudgetID = 0;
        TCroppingClientTest::TearDown();
    }
    const QStringList ReadTables = {QStringLiteral("ChemRecs"), QStringLiteral("ChemRecsSpray"),
                                    QStringLiteral("CropStats"), QStringLiteral("PdkStats"),
                                    QStringLiteral("Consumables")};
    std::shared_ptr<TReportRecorder> Recorder = std::make_shared<TReportRecorder>();
    QMap<QString, QStringList> Before;
};

} // namespace


namespace {

// The finished query of an entry for actual records, as Generate hands it to the listing.
QString ListingSQL(int Entry, const QString &Season = QStringLiteral("9999"))
{
    TGenerateInput in;
    in.Entry = Entry;
    in.SeasonText = Season;
    const TGenerated g = BuildSQL(in);
    return FinishSQL(g.SQL, DispatchOf(Entry, false, 0), Entry, false, 0, 0);
}

QString M(double V)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.00"), V);
}

} // namespace

TEST_F(ChemApplicationsTest, ApplicationsByPaddockFiguresAndCostPerArableArea)
{
    auto pages = std::make_shared<TRecordingPreview>();
    QRPreview::RegisterPreviewHandler(pages);
    // One season chosen: the season column is left out.
    ReportSelections::SelectedYears().Add(QStringLiteral("2024"));
    ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("2024"), ListingSQL(eApplicationsByArea), true);
    ASSERT_EQ(pages->Calls, 1);
    // Title with the suffix; the season heading gone.
    EXPECT_EQ(pages->Pages.Pages.size(), 1u);
    const QStringList groups = pages->BandTexts(QStringLiteral("PdkGroup"));
    EXPECT_FALSE(groups.contains(QStringLiteral("Season")));
    // Top carries wheat and barley in 2024, Creek wheat only, the Office no crop.
    EXPECT_TRUE(groups.contains(QStringLiteral("Various Crops")));
    EXPECT_TRUE(groups.contains(QStringLiteral("Wheat / Mace")));
    const QStringList details = pages->BandTexts(QStringLiteral("Details"));
    // Top's banded spray: 1.5 x 20 x 0.5 x 0.8 = 12 purchase units; the unbanded ones rate x area.
    EXPECT_TRUE(details.contains(QStringLiteral("12")));
    EXPECT_TRUE(details.contains(QStringLiteral("15")));
    // Paddock totals: Top 120 + 40 + 40 over 90 arable, Creek 40 over 50, the Office 25 without arable area (blank).
    const QStringList pdk = pages->BandTexts(QStringLiteral("PdkFooter"));
    EXPECT_TRUE(pdk.contains(M(200))) << pdk.join('|').toStdString();
    EXPECT_TRUE(pdk.contains(M(200.0 / 90) + QStringLiteral("/Arable Ha.")));
    EXPECT_TRUE(pdk.contains(M(40.0 / 50) + QStringLiteral("/Arable Ha.")));
    EXPECT_TRUE(pdk.contains(M(25)));
    EXPECT_EQ(pdk.filter(QStringLiteral("/Arable Ha.")).size(), 3); // Top, Creek, Vines; not the Office
    // Farms: North 240 over 140, South (Vines) 40 over 18, the overheads 25 over nothing (0).
    const QStringList farm = pages->BandTexts(QStringLiteral("Footer"));
    EXPECT_TRUE(farm.contains(SysUtils::Format(QStringLiteral("%m"), {240.0 / 140}) + QStringLiteral("/Arable Ha.")))
        << farm.join('|').toStdString();
    EXPECT_TRUE(farm.contains(SysUtils::Format(QStringLiteral("%m"), {0.0}) + QStringLiteral("/Arable Ha.")));
    const QStringList total = pages->BandTexts(QStringLiteral("Summary"));
    EXPECT_TRUE(total.contains(M(305)));
    EXPECT_TRUE(total.contains(SysUtils::Format(QStringLiteral("%m"), {305.0 / 158}) + QStringLiteral("/Arable Ha.")));
}

TEST_F(ChemApplicationsTest, SummaryFormTwoSeasonsAndTheRecordFilter)
{
    // Two seasons: the season column shows; the summary keeps only the subtotal lines.
    ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("9999"), ListingSQL(eApplicationsByArea), false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_TRUE(Recorder->Title.endsWith(QStringLiteral(" (Summary)"))) << Recorder->Title.toStdString();
    EXPECT_TRUE(Recorder->Rows.empty());
    EXPECT_FALSE(Recorder->Texts.contains(QStringLiteral("Paddock :")));
    EXPECT_TRUE(Recorder->Texts.contains(M(305)));
    // Full, only the insecticide chosen: Vines and Creek.
    ReportSelections::SelectedItems().Add(InsectName);
    ChemListings::PreviewChemicalsByPaddocks(QStringLiteral("9999"), ListingSQL(eApplicationsByArea), true);
    QStringList chems;
    for (const auto &r : Recorder->Rows)
        chems << r.value(QStringLiteral("txtChemical"));
    EXPECT_EQ(chems, (QStringList{InsectName, InsectName}));
    EXPECT_TRUE(Recorder->Texts.contains(QStringLiteral("Season")));
    EXPECT_EQ(Recorder->Title, QStringLiteral("Applied Chemicals Report : Grouped by Selected Paddocks"));
}

TEST_F(ChemApplicationsTest, ChemicalTypeListingsFilterByTypeName)
{
    auto pages = std::make_shared<TRecordingPreview>();
    QRPreview::RegisterPreviewHandler(pages);
    // Insecticides only: the two applications of the insecticide, under its type name.
    ReportSelections::SelectedItems().Add(QStringLiteral("Insecticide"));
    ChemListings::PreviewChemicalTypesByType(QStringLiteral("9999"), ListingSQL(eTypesByType), true);
    EXPECT_EQ(pages->BandTexts(QStringLiteral("Details")).filter(InsectName).size(), 2);
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Details")).filter(QStringLiteral("Glyphosate")).isEmpty());
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("QRGroup2")).contains(QStringLiteral("Insecticide")));
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("CTFoot")).contains(QStringLiteral("$") + M(80)));
    // Every type name chosen: herbicides too; by paddock the type footer sums each paddock's types.
    ReportSelections::SelectedItems().Clear();
    for (const QString &t : ChemTypeNames())
        ReportSelections::SelectedItems().Add(t);
    ChemListings::PreviewChemicalTypesByPaddock(QStringLiteral("9999"), ListingSQL(eTypesByArea), true);
    const QStringList types = pages->BandTexts(QStringLiteral("CTFoot"));
    EXPECT_TRUE(types.contains(QStringLiteral("Herbicide")));
    EXPECT_TRUE(types.contains(QStringLiteral("$") + M(200))) << types.join('|').toStdString(); // Top, 2024
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Summary")).contains(QStringLiteral("$") + M(305)));
    // The summary form: only the subtotal lines.
    ChemListings::PreviewChemicalTypesByPaddock(QStringLiteral("9999"), ListingSQL(eTypesByArea), false);
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("Details")).isEmpty());
    EXPECT_TRUE(pages->BandTexts(QStringLiteral("CTHead")).isEmpty());
}
