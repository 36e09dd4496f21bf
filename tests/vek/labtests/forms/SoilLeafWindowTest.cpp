// The soil and leaf test records: the soil dialog's depth from the list or, for an older record, the free box; the
// zone row and the window's zone across the zones option and the company modes; the depth and zone shown in the
// window; the soil window opened on a record outside its first group; the leaf window's vineyard captions and the
// growth stage a vineyard block hands a new record; edits of the member's own fields saved.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Settings.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// Drives the soil and leaf record dialogs and windows over a small seeded client and checks both
// what they show and what reaches the tables. The fixture seeds two paddocks, a zone and the
// lookup lists; the tests add records through AddSoil or AddRecord, then open a dialog or window
// on them. The zone option, the company switches and the farm filter are shared by the whole
// process, so SetUp saves or clears them and TearDown puts them back. A test that depends on one
// of them sets it before it builds a window.
class SoilLeafWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Saved before the next line empties it; in the other order TearDown would restore an
        // empty filter.
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        // Only remembered here, not set: a test that reads the zone label or row has to choose the
        // option itself.
        FZones = ProgramOptions::Flags().SoilLeafZone;
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, "
                                  "'Top', 1), (1, 1, 11, 'Creek', 1)"));
        ExecValues(QStringLiteral("INSERT INTO SoilTestDepths (TestDepthID, TestDepth) VALUES (1, '0-10'), (2, "
                                  "'10-30')"));
        ExecValues(QStringLiteral("INSERT INTO SoilList (SoilID, Soil) VALUES (4, 'Red Loam'), (5, 'Sand')"));
        // The zone's own id is 1 but its map id is 900, so a lookup by the wrong one of the two
        // finds nothing.
        ExecValues(QStringLiteral("INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, MapID) VALUES (1, 1, "
                                  "10, 'East Zone', 900)"));
        // One numeric item with guides and one text item without; the text item becomes the second
        // grid row, whose result must not be editable.
        ExecValues(QStringLiteral("INSERT INTO SoilTest (Id, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                                  "(1, 'pH', 1, 'N', 5.5, 7), (2, 'Colour', 2, 'T', NULL, NULL)"));
        ExecValues(QStringLiteral("INSERT INTO LeafTest (Id, LongName, UserPick, TextOrNum) VALUES (1, 'Leaf N', 1, 'N')"));
        ExecValues(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (31, 'Flowering'), (32, "
                                  "'Veraison')"));
        // Both stages hang on crop -999, the crop the vineyard test gives its blocks, so they can
        // be chosen there.
        ExecValues(QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID) VALUES (-999, 31), (-999, 32)"));
    }
    // The company switches are set to false and not to a saved value, so the tests count on both
    // being off beforehand.
    void TearDown() override
    {
        ProgramOptions::Flags().SoilLeafZone = FZones;
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        TVekDataFixture::TearDown();
    }
    // Fills just the fields that place a record; the others keep the defaults of THeaderRow.
    static THeaderRow Header(int PdkID, const QString &Year, const QString &Site)
    {
        THeaderRow h;
        h.PdkID = PdkID;
        h.Year = Year;
        // Day number 46000 is 9 December 2025. Records given the season 2023 carry it too, so the
        // season is the Year text and does not follow from the date.
        h.TheDate = 46000;
        h.Site = Site;
        return h;
    }
    // Writes both depth fields as given. The callers pass an id with -1 for a depth from the list
    // (1, -1) and id 0 with a number for an older record (0, 30). Returns the new job number.
    int AddSoil(const QString &Year, const QString &Site, int DepthID, int Depth, int SoilType = 0, int PdkID = 10)
    {
        THeaderRow h = Header(PdkID, Year, Site);
        h.TestDepthID = DepthID;
        h.TestDepth = Depth;
        h.SoilTypeID = SoilType;
        return AddRecord(Member(TMember::Soil), h);
    }
    // Hidden items leave no trace and separators become "-", so comparing the list checks order
    // and grouping as well as names.
    static QStringList Actions(QMenu *Menu)
    {
        QStringList out;
        for (QAction *a : Menu->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    FarmFilterServices::TFarmFilter FSavedFilter;
    bool FZones = false;
};

// The free box appears only for an existing record that has a depth but no list entry: id 0 with
// depth 30 shows "30" in the box, while id 0 with depth 0 falls back to an empty list.
TEST_F(SoilLeafWindow, TheDepthComesFromTheListOrAnOlderRecordsFreeBox)
{
    struct TCase {
        const char *Name;
        bool Adding;
        int DepthID, Depth;
        // True when the list, its button and no free box are expected; the four visibility checks
        // all derive from it.
        bool List;
        QString Shown;
    };
    const TCase cases[] = {{"new record", true, -1, -1, true, QString()},
                           {"with a list entry", false, 2, 0, true, QStringLiteral("10-30")},
                           {"with only a free depth", false, 0, 30, false, QStringLiteral("30")},
                           {"with neither", false, 0, 0, true, QString()}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        THeaderRow h = Header(10, QStringLiteral("2025"), QStringLiteral("1"));
        h.TestDepthID = c.DepthID;
        h.TestDepth = c.Depth;
        TfrmTestRecsMaint d(Member(TMember::Soil), c.Adding);
        d.SetValues(h);
        EXPECT_EQ(d.DepthFromList(), c.List);
        // The dialog is never shown, so isVisible would be false for every child; isVisibleTo asks
        // whether the widget would show with its dialog.
        EXPECT_EQ(d.cbSoilTestDepths->isVisibleTo(&d), c.List);
        EXPECT_EQ(d.btnSoilTestDepths->isVisibleTo(&d), c.List);
        EXPECT_EQ(d.edtTestDepth->isVisibleTo(&d), !c.List);
        EXPECT_EQ(d.lblCms->isVisibleTo(&d), !c.List);
        EXPECT_EQ(c.List ? d.cbSoilTestDepths->currentText() : d.edtTestDepth->text(), c.Shown);
    }
    // What the dialog gives back: the list's choice, or the typed depth with the record's list entry kept.
    TfrmTestRecsMaint d(Member(TMember::Soil), false);
    THeaderRow old = Header(10, QStringLiteral("2025"), QStringLiteral("1"));
    // A depth with id 0 brings up the free box, which the typed 45 below needs.
    old.TestDepth = 30;
    old.TestDepthID = 0;
    d.SetValues(old);
    d.edtTestDepth->setText(QStringLiteral("45"));
    EXPECT_EQ(d.Values().TestDepth, 45);
    EXPECT_EQ(d.Values().TestDepthID, 0);
    // The dialog's values go through the real insert, so the row proves that the typed depth is
    // stored and no list id is made up for it.
    const int job = AddRecord(Member(TMember::Soil), d.Values());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TestDepth, TestDepthID, PABRID FROM SoilRecs WHERE JobNo = %1").arg(job)),
              QStringList{"45|0|0"});
}

// For soil and leaf the dialog's row shows with the option or in the Wendmoor mode; for sap only
// with the option. The button needs the option without Wendmoor. The window's label and menu item
// follow the option alone, and sap has neither.
TEST_F(SoilLeafWindow, TheZoneRowFollowsTheOptionAndTheCompanyModes)
{
    struct TCase {
        bool Option, Wendmoor;
        TMember Which;
        // Row and Button are looked for in the dialog, WindowZone and ToolsItem in the record
        // window.
        bool Row, Button, WindowZone, ToolsItem;
    };
    const TCase cases[] = {
        {false, false, TMember::Soil, false, false, false, false}, {true, false, TMember::Soil, true, true, true, true},
        {false, true, TMember::Soil, true, false, false, false},   {true, true, TMember::Soil, true, false, true, true},
        {false, true, TMember::Leaf, true, false, false, false},   {true, false, TMember::Leaf, true, true, true, true},
        {false, true, TMember::Sap, false, false, false, false},   {true, false, TMember::Sap, true, true, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message() << Member(c.Which).Kind.toStdString() << " option " << c.Option << " wendmoor "
                                        << c.Wendmoor);
        // Option and switch are set before the dialog and the window are built, because the window
        // either creates its zone label or leaves it null.
        ProgramOptions::Flags().SoilLeafZone = c.Option;
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, c.Wendmoor);
        TfrmTestRecsMaint d(Member(c.Which), true);
        // The combo exists in every mode and is merely hidden; the assertion stops the test before
        // a null pointer is used.
        ASSERT_NE(d.cbxSoilType, nullptr);
        EXPECT_EQ(d.cbxSoilType->isVisibleTo(&d), c.Row);
        EXPECT_EQ(d.btnSoilTypes->isVisibleTo(&d), c.Button);
        // Sap uses the leaf window with its flag set. The soil branch names the base pointer type
        // so that both branches of the conditional convert to one type.
        std::unique_ptr<TfrmTestRecs> w = c.Which == TMember::Soil ? std::unique_ptr<TfrmTestRecs>(new TfrmSoilRecs)
                                                                   : std::make_unique<TfrmLeafRecs>(c.Which == TMember::Sap);
        EXPECT_EQ(w->lblZone != nullptr, c.WindowZone);
        EXPECT_EQ(Actions(w->PopupMenu1).contains(QStringLiteral("Soil Type Zones and Regions ...")), c.ToolsItem);
    }
}

// Walks two records of one group, first in the plain mode and then with both company modes
// switched on while the window is open.
TEST_F(SoilLeafWindow, TheSoilWindowShowsDepthZoneAndItsToolsInOrder)
{
    // Without the option the window has no zone label, and reading lblZone below would use a null
    // pointer.
    ProgramOptions::Flags().SoilLeafZone = true;
    AddSoil(QStringLiteral("2025"), QStringLiteral("1"), 1, -1, 4);
    const int old = AddSoil(QStringLiteral("2025"), QStringLiteral("2"), 0, 30);
    // AddSoil does not set the map id, so it is written directly; 900 is the East Zone of the
    // seed.
    ExecValues(QStringLiteral("UPDATE SoilRecs SET ZoneMapID = 900 WHERE JobNo = %1").arg(old));
    TfrmSoilRecs w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Soil Test Records"));
    EXPECT_EQ(Actions(w.PopupMenu1),
              (QStringList{"Edit Test Item", "Generate Test Items", "-", "Delete record for this Site only",
                           "Delete all records for this Pdk / Year", "-", "Soil Test Setup", "-",
                           "Soil Type Zones and Regions ...", "-", "&Import...", "Export CSV File..."}));
    // MoveTo(1) needs a second header. Both records share paddock and season, so one group holds
    // them.
    ASSERT_EQ(w.Headers().size(), 2u);
    EXPECT_EQ(w.lblTestDepth->text(), QStringLiteral("0-10"));
    EXPECT_EQ(w.lblZone->text(), QStringLiteral("Red Loam"));
    // The text item's result is locked; the site delete item follows Delete.
    EXPECT_FALSE(w.DBGrid1->item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(w.mniDeleteSite->isEnabled(), w.btnDelete->isEnabled());
    w.MoveTo(1);
    EXPECT_EQ(w.lblTestDepth->text(), QStringLiteral("30 cm's"));
    // Outside the Wendmoor mode the zone is the soil type; this record has none, and its map id
    // 900 is not used.
    EXPECT_EQ(w.lblZone->text(), QString());
    // The Wendmoor mode names the paddock zone; the Pemberlo mode shows the depth as a number.
    CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, true);
    // The window is not rebuilt after the switches; the labels take up the new modes on the next
    // MoveTo.
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    w.MoveTo(0);
    // The first record has list entry 1 and depth -1. The Pemberlo mode passes over the list's
    // "0-10", and a depth of -1 shows as nothing.
    EXPECT_EQ(w.lblTestDepth->text(), QString());
    w.MoveTo(1);
    EXPECT_EQ(w.lblZone->text(), QStringLiteral("East Zone"));
    EXPECT_EQ(w.lblTestDepth->text(), QStringLiteral("30 cm's"));
}

TEST_F(SoilLeafWindow, OpenedOnARecordOutsideTheFirstGroup)
{
    AddSoil(QStringLiteral("2025"), QStringLiteral("1"), 1, -1);
    // Creek's 2023 group gets two records and the second is wanted, so stopping at the group's
    // first record would fail.
    AddSoil(QStringLiteral("2023"), QStringLiteral("1"), 1, -1, 0, 11);
    const int wanted = AddSoil(QStringLiteral("2023"), QStringLiteral("2"), 2, -1, 0, 11);
    {
        TfrmSoilRecs w;
        // Only the 2025 group is loaded at first, so ShowRecord has to change the group before it
        // can find the job.
        ASSERT_EQ(w.Headers().size(), 1u);
        EXPECT_EQ(w.Headers()[0].Year, QStringLiteral("2025"));
        ASSERT_TRUE(w.ShowRecord(wanted));
        EXPECT_EQ(w.CurrentJobNo(), wanted);
        // The outline path joins season and paddock with the character U+00B2.
        EXPECT_EQ(w.mol->Items(w.mol->SelectedItem())->GetFullPath(), QStringLiteral("2023\u00b2Creek / North"));
        EXPECT_EQ(w.lblSite->text(), QStringLiteral("2"));
    }
    // A record that is not there leaves the window at its first record.
    TfrmSoilRecs w;
    const int first = w.CurrentJobNo();
    EXPECT_FALSE(w.ShowRecord(987654));
    EXPECT_EQ(w.CurrentJobNo(), first);

    // Emptied first, so a screen left by another test cannot satisfy the lookups, and emptied
    // again afterwards.
    ScafoldCommands::ResetScreens();
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    for (const char *name : {"ShowSoilTestRecords", "ShowLeafTestRecords", "ShowSoilTestRecordsAt"})
        EXPECT_TRUE(bool(ScafoldCommands::FindScreen(QLatin1String(name)))) << name;
    ScafoldCommands::ResetScreens();
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(SoilLeafWindow, ALeafRecordInAVineyardTakesItsBlocksStage)
{
    auto &inputs = ProgramOptions::LastInputs();
    const bool vit = inputs.VitOnly;
    inputs.VitOnly = true;
    // A failed ASSERT leaves the test early; the guard still puts the shared setting back.
    const auto restore = qScopeGuard([&inputs, vit] { inputs.VitOnly = vit; });
    ExecValues(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (-999, 'Grapes')"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (61, -999, 'Shiraz'), (62, "
                              "-999, 'Merlot')"));
    // Block 81 carries stage 32 and block 82 carries 0, meaning no stage.
    ExecValues(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, VarietyID, CropID, GrowthID) "
                              "VALUES (81, 1, 10, 61, -999, 32), (82, 1, 10, 62, -999, 0)"));
    // PerennialID links crop code A to block 81 and B to block 82; that is how a chosen crop leads
    // to a stage.
    ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID) "
                              "VALUES (1, 10, '2025', 'A', -999, 61, 81), (1, 10, '2025', 'B', -999, 62, 82)"));
    TfrmLeafRecs w(false);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Petiole Test and Nutrition Recommendations"));
    EXPECT_EQ(w.HelpContext(), 7020);

    TfrmTestRecsMaint d(Member(TMember::Leaf), true);
    THeaderRow h = Header(10, QStringLiteral("2025"), QStringLiteral("1"));
    // Starts on Flowering, so that choosing B can show the choice is kept. B must come before A:
    // after A the box would hold Veraison.
    h.GrowthID = 31;
    d.SetValues(h);
    ASSERT_EQ(d.lkupCropCode->count(), 2);
    // A block without a stage leaves the choice; one with a stage hands it over.
    for (const auto &[code, stage] : {std::pair{"B", "Flowering"}, std::pair{"A", "Veraison"}}) {
        d.lkupCropCode->setCurrentIndex(d.lkupCropCode->findData(QLatin1String(code)));
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test sends it.
        Q_EMIT d.lkupCropCode->activated(d.lkupCropCode->currentIndex());
        EXPECT_EQ(d.cbxGrowthId->currentText(), QLatin1String(stage)) << code;
    }
    const int job = AddRecord(Member(TMember::Leaf), d.Values());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropCode, GrowthID, PABRID FROM LeafRecs WHERE JobNo = %1").arg(job)),
              QStringList{"A|32|0"});
    // The insert also makes a detail row for the one picked leaf item.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID, UserPick FROM LeafRecsDet WHERE JobNo = %1").arg(job)),
              QStringList{"1|1"});
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(SoilLeafWindow, AnEditOfTheMembersOwnFieldsIsSaved)
{
    ProgramOptions::Flags().SoilLeafZone = true;
    const int job = AddSoil(QStringLiteral("2025"), QStringLiteral("1"), 1, -1, 4);
    // The hook answers in place of a shown dialog; a dialog of another kind is rejected, so the
    // test fails instead of waiting.
    TestRecordForms::SetShowHook([](QDialog &D) {
        if (auto *d = qobject_cast<TfrmTestRecsMaint *>(&D)) {
            // Entries are found by their ids, 5 for Sand and 2 for "10-30", so the order of the
            // lists does not matter.
            d->cbxSoilType->setCurrentIndex(d->cbxSoilType->findData(5));
            d->cbSoilTestDepths->setCurrentIndex(d->cbSoilTestDepths->findData(2));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    // An empty hook is put back even after a failure, since the hook outlives the test.
    const auto restore = qScopeGuard([] { TestRecordForms::SetShowHook({}); });
    TTestRecord record;
    EXPECT_TRUE(TestRecordForms::EditTestRec(Member(TMember::Soil), job, record));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SoilTypeID, TestDepthID FROM SoilRecs WHERE JobNo = %1").arg(job)),
              QStringList{"5|2"});
}

} // namespace
