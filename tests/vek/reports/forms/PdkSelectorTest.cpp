// The paddock selector in its three uses: choosing paddocks or cropped areas of a season, the QA report launcher,
// and the multi-client menu's reports on chosen paddocks (the crop reports through recording fakes, the cropped
// areas report for real).
#include "vek/reports/forms/PdkSelector.h"

#include "lib/ovglob/MultiOutline.h"
#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/reports/CropReportHooks.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/ReportsForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <functional>

namespace {

using TScreens = QMap<QString, std::function<QVariant(const QVariantList &)>>;

// What the fakes of the crop reports were given.
struct TCalls {
    QStringList Names;
    QList<QStringList> Areas; // "PdkID|Pdk|Season|CropCode" of each area
    QList<QList<bool>> Options;
    QStringList Keys, PdkNames;
    QString SQL, Season;
};

QStringList AreaTexts(TStringList &Areas)
{
    QStringList texts;
    for (int i = 0; i < Areas.Count(); ++i) {
        const auto *area = ReportSelections::AsAreaObject(Areas.Objects(i));
        texts << (area ? QStringLiteral("%1|%2|%3|%4").arg(area->PdkID).arg(area->Pdk, area->Season, area->CropCode)
                       : QStringLiteral("<no area>"));
    }
    return texts;
}

class PdkSelectorTest : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        QRPreview::RegisterPreviewHandler(Recorder);
        // Two farms of two paddocks, seasons 2020 and 2021; paddock-season rows for 2021 only on farm 1.
        AddCropRows(2, 2, 2);
        ExecAll(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year]) VALUES "
                               "(1, 1, 101, '2021'), (1, 1, 102, '2021')"));
        Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Block"), QStringLiteral("Farms"),
                                     QStringLiteral("Blocks")});
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &r) {
            Messages << r.Caption + QStringLiteral(" | ") + r.Text;
            return 6;
        });
        Registry::Entry<CropReportHooks::THooks>() = {};
        StartDataYearsIn(QStringLiteral("2020"));
    }
    void TearDown() override
    {
        Registry::Entry<CropReportHooks::THooks>() = {};
        VekMessage::SetPresenter(nullptr);
        Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"),
                                     QStringLiteral("Paddocks")});
        QRPreview::RegisterPreviewHandler(nullptr);
        ListingFixture::TearDown();
    }
    // Runs Step on the selector once it shows.
    static void WhenShown(std::function<void(TPdkSelector &)> Step)
    {
        QTimer::singleShot(0, [Step] {
            if (auto *dialog = qobject_cast<TPdkSelector *>(QApplication::activeModalWidget()))
                Step(*dialog);
        });
    }
    // The dialog as the user sees it, where VEK_SHOT_DIR says.
    static void Shot(TPdkSelector &Dialog, const char *Name)
    {
        if (const QString shots = qEnvironmentVariable("VEK_SHOT_DIR"); !shots.isEmpty())
            Dialog.grab().save(shots + QLatin1Char('/') + QLatin1String(Name));
    }
    static QStringList ListTexts(const TPdkSelector &Dialog)
    {
        QStringList texts;
        for (int i = 0; i < Dialog.AvailablePdks->count(); ++i)
            texts << Dialog.AvailablePdks->item(i)->text();
        return texts;
    }
    static QStringList AreaIDs(const TAreaList &Areas)
    {
        QStringList ids;
        for (int i = 0; i < Areas.Count(); ++i)
            ids << QStringLiteral("%1 %2").arg(Areas.Items(i)->PdkID).arg(Areas.Items(i)->Year);
        return ids;
    }
    void FillHooks()
    {
        auto &hooks = Registry::Entry<CropReportHooks::THooks>();
        hooks.ShowFoodQAReport = [this](TStringList &Areas, bool a, bool b, bool c, bool d, bool e, bool f) {
            Calls.Names << QStringLiteral("food");
            Calls.Areas << AreaTexts(Areas);
            Calls.Options << QList<bool>{a, b, c, d, e, f};
        };
        hooks.ShowBarleyQAReport = [this](TStringList &Areas) {
            Calls.Names << QStringLiteral("barley");
            Calls.Areas << AreaTexts(Areas);
        };
        hooks.ShowPaddockSummaryReport = [this](const QStringList &Keys) {
            Calls.Names << QStringLiteral("summary");
            Calls.Keys = Keys;
        };
        hooks.ShowProductsConsumedForAreas = [this](const QString &SQL, const QString &Season, const QStringList &Names) {
            Calls.Names << QStringLiteral("consumed");
            Calls.SQL = SQL;
            Calls.Season = Season;
            Calls.PdkNames = Names;
        };
    }
    TScreens Screens()
    {
        TScreens screens;
        ReportsForms::Register([&](const QString &name, std::function<QVariant(const QVariantList &)> screen) {
            screens[name] = std::move(screen);
        });
        return screens;
    }
    QStringList Texts(const QString &Band) const { return Recorder->BandTexts(Band); }
    std::shared_ptr<TRecordingPreview> Recorder = std::make_shared<TRecordingPreview>();
    QStringList Messages;
    TCalls Calls;
};

// A fixed season, "9999" and paddocks or cropped areas: title, the entries of both views and what OK returns
// with nothing selected (every entry).
TEST_F(PdkSelectorTest, AFixedSeasonListsItsPaddocksOrAreasAndOkWithNothingSelectedReturnsThemAll)
{
    struct TCase {
        const char *Season;
        bool ByPaddock;
        const char *Title;
        QStringList Returned;
    };
    const TCase cases[] = {
        {"2021", true, "Areas in use in 2021", {"101 2021", "102 2021"}},
        {"2021", false, "Cropped Areas in 2021", {"101 2021", "102 2021", "201 2021", "202 2021"}},
        {"9999", true, "All Blocks", {"101 ", "102 ", "201 ", "202 "}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Season + std::string(c.ByPaddock ? " paddocks" : " areas"));
        QString title, shownSeason;
        int outlineLeaves = 0, listEntries = 0;
        WhenShown([&](TPdkSelector &d) {
            title = d.pnlTitle->text();
            shownSeason = d.SeasonCombo->isVisible() ? QStringLiteral("shown") : QString();
            for (int i = 1; i <= d.PdksMO->ItemCount(); ++i)
                outlineLeaves += d.PdksMO->Items(i)->Level() == 2;
            listEntries = d.AvailablePdks->count();
            EXPECT_FALSE(d.pnlOptions->isVisible());
            if (!c.ByPaddock)
                Shot(d, "paddock-selector-areas.png");
            d.btnOK->click();
        });
        QString season = QString::fromLatin1(c.Season);
        TAreaList areas;
        ASSERT_TRUE(PdkSelector::SelectAreas(season, c.ByPaddock, areas, 0));
        // The user's term carries the terminology marker.
        EXPECT_EQ(title.trimmed(), QString::fromLatin1(c.Title));
        EXPECT_TRUE(shownSeason.isEmpty());
        EXPECT_EQ(outlineLeaves, listEntries);
        QStringList ids = AreaIDs(areas);
        if (QString::fromLatin1(c.Season) == QStringLiteral("9999"))
            for (QString &id : ids)
                id = id.section(u' ', 0, 0) + u' ';
        EXPECT_EQ(ids, c.Returned);
        EXPECT_EQ(season, QString::fromLatin1(c.Season));
    }
}

TEST_F(PdkSelectorTest, ChosenEntriesAreAddedOnceAndCancelLeavesTheListAndSeason)
{
    TAreaList areas;
    QString season = QStringLiteral("2021");
    // The second cropped area only, chosen in the list.
    WhenShown([](TPdkSelector &d) {
        d.cbDisplayAsList->setChecked(true);
        d.AvailablePdks->item(1)->setSelected(true);
        d.btnOK->click();
    });
    ASSERT_TRUE(PdkSelector::SelectAreas(season, false, areas, 0));
    EXPECT_EQ(AreaIDs(areas), QStringList({"102 2021"}));
    // Then all of them: the area already held is not added again.
    WhenShown([](TPdkSelector &d) { d.btnOK->click(); });
    ASSERT_TRUE(PdkSelector::SelectAreas(season, false, areas, 0));
    EXPECT_EQ(AreaIDs(areas), QStringList({"102 2021", "101 2021", "201 2021", "202 2021"}));
    // Cancel.
    QString other = QStringLiteral("-1");
    WhenShown([](TPdkSelector &d) {
        d.SeasonCombo->setCurrentText(QStringLiteral("2020"));
        d.btnCancel->click();
    });
    EXPECT_FALSE(PdkSelector::SelectAreas(other, true, areas, 0));
    EXPECT_EQ(other, QStringLiteral("-1"));
    EXPECT_EQ(areas.Count(), 4);
}

// "-1": the drop-down of the years (newest first, the first when the wanted one is missing), views disabled until a
// season is chosen, the season change's title with the user's paddock word, and the season returned.
TEST_F(PdkSelectorTest, ASeasonChosenInTheDialogFillsTheViewsAndIsReturned)
{
    QStringList titles, firstYears, seasonEntries;
    bool seasonShown = false, viewsEnabled = false;
    WhenShown([&](TPdkSelector &d) {
        seasonShown = d.SeasonCombo->isVisible() && d.lblSeason->isVisible();
        firstYears << d.SeasonCombo->itemText(0) << d.SeasonCombo->currentText();
        titles << d.pnlTitle->text();
        d.SeasonCombo->setCurrentText(QStringLiteral("2021"));
        titles << d.pnlTitle->text();
        viewsEnabled = d.NoteBook1->isEnabled() && d.btnInvert->isEnabled();
        seasonEntries = ListTexts(d);
        Shot(d, "paddock-selector-report.png");
        d.btnOK->click();
    });
    QString season = QStringLiteral("-1");
    TAreaList areas;
    ASSERT_TRUE(PdkSelector::SelectAreas(season, true, areas, 2));
    EXPECT_TRUE(seasonShown);
    ASSERT_EQ(firstYears.size(), 2);
    EXPECT_EQ(firstYears[0], firstYears[1]);
    EXPECT_GE(firstYears[0].toInt(), 2021);
    EXPECT_TRUE(viewsEnabled);
    EXPECT_EQ(titles.value(1), QStringLiteral("Block Areas in use in 2021"));
    EXPECT_EQ(season, QStringLiteral("2021"));
    // Mode 2: the entries' texts as paddock names and their paddock IDs; the paddocks in use that season.
    EXPECT_EQ(seasonEntries, QStringList({"Paddock 01: Farm 1", "Paddock 02: Farm 1"}));
    ASSERT_EQ(areas.Count(), 2);
    EXPECT_EQ(areas.Items(0)->Pdk, QStringLiteral("Paddock 01: Farm 1"));
    EXPECT_EQ(areas.Items(1)->PdkID, 102);
    EXPECT_TRUE(areas.Items(0)->Year.isEmpty());
}

TEST_F(PdkSelectorTest, TheViewsKeepInStepAndTheSelectionButtonsActOnBoth)
{
    TPdkSelector d;
    d.ByPaddock = false;
    d.Season = QStringLiteral("2021");
    d.FillViews(false);
    const auto listSelection = [&] {
        QString s;
        for (int i = 0; i < d.AvailablePdks->count(); ++i)
            s += d.AvailablePdks->item(i)->isSelected() ? u'x' : u'.';
        return s;
    };
    const auto outlineSelection = [&] {
        QString s;
        for (int i = 1; i <= d.PdksMO->ItemCount(); ++i)
            s += d.PdksMO->Items(i)->Selected() ? u'x' : u'.';
        return s;
    };
    ASSERT_EQ(d.PdksMO->ItemCount(), 5); // the crop, then its four areas
    // The outline showing: a click on its second area reaches the list.
    d.PdksMO->SetSelectedItem(3);
    d.PdksMO->ToggleNodeSelect();
    EXPECT_EQ(outlineSelection(), QStringLiteral("..x.."));
    EXPECT_EQ(listSelection(), QStringLiteral(".x.."));
    // A click in the hidden list is put back from the outline.
    d.AvailablePdks->item(0)->setSelected(true);
    EXPECT_EQ(listSelection(), QStringLiteral(".x.."));
    // The list showing: its selection reaches the outline.
    d.cbDisplayAsList->setChecked(true);
    EXPECT_EQ(d.NoteBook1->currentWidget(), d.AvailablePdks);
    d.AvailablePdks->item(3)->setSelected(true);
    EXPECT_EQ(outlineSelection(), QStringLiteral("..x.x"));
    // While busy, nothing echoes.
    d.Busy = true;
    d.AvailablePdks->item(0)->setSelected(true);
    EXPECT_EQ(outlineSelection(), QStringLiteral("..x.x"));
    d.Busy = false;
    d.AvailablePdks->item(0)->setSelected(false);
    struct TCase {
        int Tag;
        const char *Outline, *List;
    };
    // Invert turns the crop node too.
    for (const TCase &c : {TCase{2, "xx.x.", "x.x."}, TCase{0, "xxxxx", "xxxx"}, TCase{1, "x....", "...."},
                           TCase{2, ".xxxx", "xxxx"}}) {
        SCOPED_TRACE(c.Tag);
        d.SelectionButtonClick(c.Tag);
        EXPECT_EQ(outlineSelection(), QString::fromLatin1(c.Outline));
        EXPECT_EQ(listSelection(), QString::fromLatin1(c.List));
    }
}

TEST_F(PdkSelectorTest, UntickingOrTickingIncludeRainfallClearsTheCombineBox)
{
    TPdkSelector d;
    EXPECT_TRUE(d.cbIncludeRainfall->isChecked());
    for (const bool tick : {false, true}) {
        d.cbCombineIrrigation->setChecked(true);
        d.cbIncludeRainfall->click();
        EXPECT_EQ(d.cbIncludeRainfall->isChecked(), tick);
        EXPECT_FALSE(d.cbCombineIrrigation->isChecked());
    }
    EXPECT_EQ(d.cbCombineIrrigation->text(), QStringLiteral("Combine Irrigation && Rainfall?"));
}

// The launcher through the menu's screen: only once the hooks are filled; every area, or the chosen ones, to the
// report of its kind with the options in their order; it stays open after a report.
TEST_F(PdkSelectorTest, TheQALauncherRunsTheKindsReportWithTheChosenAreasAndStaysOpen)
{
    EXPECT_FALSE(Screens().contains(QStringLiteral("ShowCroppedAreasQAReport")));
    FillHooks();
    TScreens screens = Screens();
    ASSERT_TRUE(screens.contains(QStringLiteral("ShowCroppedAreasQAReport")));
    const QString year = QString::number(QDate::currentDate().year());
    Exec(QStringLiteral("UPDATE CropStats SET [Year] = '%1' WHERE [Year] = '2021'").arg(year));
    ProgramOptions::Flags().Weather = false;
    QStringList captions;
    bool rainfallShown = true, optionsShown = false;
    WhenShown([&](TPdkSelector &d) {
        captions << d.btnOK->text() << d.btnCancel->text() << d.pnlTitle->text();
        rainfallShown = d.cbIncludeRainfall->isVisibleTo(&d);
        optionsShown = d.cbIncludeSeasonNotes->isVisibleTo(&d);
        Shot(d, "paddock-selector-qa-launcher.png");
        d.btnOK->click();
        d.cbIncludeManualTasks->setChecked(true);
        d.cbCombineIrrigation->setChecked(true);
        d.cbDisplayAsList->setChecked(true);
        d.AvailablePdks->item(2)->setSelected(true);
        d.btnOK->click();
        EXPECT_TRUE(d.isVisible());
        d.btnCancel->click();
    });
    screens[QStringLiteral("ShowCroppedAreasQAReport")]({1});
    EXPECT_EQ(captions, QStringList({"Generate Report", "Close", "QA Report for Cropped Areas in " + year}));
    EXPECT_FALSE(rainfallShown);
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(Calls.Names, QStringList({"food", "food"}));
    ASSERT_EQ(Calls.Areas.size(), 2);
    EXPECT_EQ(Calls.Areas[0].size(), 4);
    EXPECT_EQ(Calls.Areas[1], QStringList({"201|Paddock 01|" + year + "|A"}));
    EXPECT_EQ(Calls.Options[1], QList<bool>({true, false, true, false, false, true}));

    // Barley: the options cut off; a season without areas gives nothing to report.
    int height = 0;
    WhenShown([&](TPdkSelector &d) {
        height = d.height();
        d.btnOK->click();
        d.SeasonCombo->setCurrentText(QStringLiteral("2020"));
        Exec(QStringLiteral("DELETE FROM CropStats WHERE [Year] = '2020'"));
        d.SeasonComboChange();
        d.btnOK->click();
        d.btnCancel->click();
    });
    screens[QStringLiteral("ShowCroppedAreasQAReport")]({2});
    EXPECT_EQ(height, 342);
    EXPECT_EQ(Calls.Names, QStringList({"food", "food", "barley"}));
    EXPECT_EQ(Calls.Areas.value(2).size(), 4);
}

// The multi-client menu's kinds 0 and 2 through the fakes: the note while a hook is empty, the summary keys of
// paddock name and season, the note when the season has no paddocks, and the consumables SQL, which runs.
TEST_F(PdkSelectorTest, PaddockSummaryAndProductsConsumedGetTheChosenPaddocks)
{
    TScreens screens = Screens();
    for (const int kind : {0, 2})
        screens[QStringLiteral("ShowMultiClientReport")]({kind});
    EXPECT_EQ(Messages, QStringList({"VEK | \"Paddock Summary Report\" is not available in this program.",
                                     "VEK | \"Products Consumed Report\" is not available in this program."}));
    Messages.clear();
    FillHooks();
    WhenShown([](TPdkSelector &d) {
        EXPECT_EQ(d.btnOK->text(), QStringLiteral("Generate Report"));
        d.SeasonCombo->setCurrentText(QStringLiteral("2021"));
        d.cbDisplayAsList->setChecked(true);
        d.AvailablePdks->item(1)->setSelected(true);
        d.btnOK->click();
    });
    screens[QStringLiteral("ShowMultiClientReport")]({0});
    EXPECT_EQ(Calls.Keys, QStringList({"Paddock 02: Farm 12021"}));

    // Every paddock in use that season; none chosen means all.
    ExecAll(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year]) VALUES (1, 2, 201, '2021'), "
                           "(1, 2, 202, '2021')"));
    ExecAll(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, 7, 'Glyphosate', 2)"));
    ExecAll(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, "
                           "ConID, Rate, TotCst) VALUES (1, 1, 101, '2021', 'A', 10, 44300, 0, 7, 1.5, 30), "
                           "(1, 2, 201, '2021', 'A', 4, 44301, 0, 7, 2, 12), (1, 3, 201, '2021', 'A', 4, 44301, 5, 7, 2, 99)"));
    WhenShown([](TPdkSelector &d) {
        d.SeasonCombo->setCurrentText(QStringLiteral("2021"));
        d.btnOK->click();
    });
    screens[QStringLiteral("ShowMultiClientReport")]({2});
    EXPECT_EQ(Calls.Season, QStringLiteral("2021"));
    EXPECT_EQ(Calls.PdkNames.size(), 4);
    auto query = dbUtil::OpenQuery(Calls.SQL, dbUtil::ooReRaise);
    double quantity = 0, cost = 0;
    for (query->First(); !query->Eof(); query->Next()) {
        quantity += query->FieldByName(QStringLiteral("Qty"))->AsFloat();
        cost += query->FieldByName(QStringLiteral("TotCst"))->AsFloat();
    }
    EXPECT_DOUBLE_EQ(quantity, 10 * 1.5 + 4 * 2);
    EXPECT_DOUBLE_EQ(cost, 42);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    // Cancel: no report, no message.
    WhenShown([](TPdkSelector &d) { d.btnCancel->click(); });
    screens[QStringLiteral("ShowMultiClientReport")]({0});
    EXPECT_EQ(Calls.Names, QStringList({"summary", "consumed"}));
    EXPECT_TRUE(ReportSelections::SelectedAreas().IsEmpty());
}

// "Cropped Areas Report..." (kind 1) for real: the chosen paddocks' cropped areas of the season, totalled per crop,
// farm and in the summary, equal to the sums of CropStats.
TEST_F(PdkSelectorTest, TheCroppedAreasReportTotalsTheChosenPaddocksOfTheSeason)
{
    LoadSeed(QStringLiteral("StandardReportsCropAreas.xml"));
    NameCrops();
    ExecAll(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year]) VALUES (1, 2, 201, '2021'), "
                           "(1, 2, 202, '2021')"));
    // A name with both quotes, ";" and "%2" reaches the record filter and the page as it is.
    const QString name = QStringLiteral("O'Neil \"Jo\"; 10%2");
    Exec(QStringLiteral("UPDATE PdkStats SET Pdk = %1 WHERE PdkID = 201").arg(dbUtil::QuoteSQLString(name)));
    WhenShown([](TPdkSelector &d) {
        d.SeasonCombo->setCurrentText(QStringLiteral("2021"));
        // Paddock 02 of farm 1 left out.
        d.cbDisplayAsList->setChecked(true);
        for (const int row : {0, 2, 3})
            d.AvailablePdks->item(row)->setSelected(true);
        d.btnOK->click();
    });
    Screens()[QStringLiteral("ShowMultiClientReport")]({1});
    ASSERT_EQ(Recorder->Calls, 1);
    const auto sum = [this](const QString &where) {
        return QString::number(
            Scalar(QStringLiteral("SELECT SUM(Area) FROM CropStats WHERE [Year] = '2021' AND ") + where).toDouble(), 'f', 2);
    };
    EXPECT_TRUE(Texts(QStringLiteral("Title")).contains(QStringLiteral("Cropped Areas Report 2021")));
    EXPECT_TRUE(Texts(QStringLiteral("Footer")).contains(sum(QStringLiteral("PdkID = 101"))));
    EXPECT_TRUE(Texts(QStringLiteral("Summary")).contains(sum(QStringLiteral("PdkID IN (101, 201, 202)"))))
        << Texts(QStringLiteral("Summary")).join(u'|').toStdString();
    const QString pdf = Dir() + QStringLiteral("/cropped.pdf");
    QRExport::ExportPDF(Recorder->Pages, pdf, {});
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].join(u' ').contains(sum(QStringLiteral("PdkID IN (201, 202)"))));
    EXPECT_TRUE(pages[0].contains(name)) << pages[0].join(u'|').toStdString();
    const QStringList details = Texts(QStringLiteral("Details"));
    EXPECT_EQ(details.count(QStringLiteral("Paddock 01")), 1);
    EXPECT_EQ(details.count(QStringLiteral("Paddock 02")), 1);
    EXPECT_EQ(details.count(name), 1);
    EXPECT_TRUE(ReportSelections::SelectedAreas().IsEmpty());
}

} // namespace
