// The data file import window and the test windows' import entries: the kind's captions, a refused file leaving
// Import disabled, the paddock names matched and the file imported (the window closing with OK), a cancelled match
// closing with Cancel and nothing stored; the soil window's entry only with a farm and never for a read-only user,
// the records shown after the import; the nutrient window's current record gaining the nutrients it lacked.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ClientMapStore.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovmapbase/MapStore.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Screens.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Settings.h"
#include "vek/db/widgets/ImportListMatch.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/labtests/forms/DataFileImportForm.h"
#include "vek/labtests/forms/TestDataExportForm.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// Runs the import and export windows against the fixture's database with nobody at the screen. Two
// shared hooks take the user's place: the modal runner decides what happens to a dialog that a
// window opens, and the show hook in the registry answers the paddock matching. Tests set a hook
// before the click that needs it, then compare the window's result, the recorded shell messages
// and the stored rows. SetUp adds paddock 10 but no farm, so a test calls AddFarm at the moment it
// wants one. TearDown takes the hooks out again, since they live outside the fixture.
class DataFileImportWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The farm filter lives in the registry, outside this object. It is kept here, emptied for
        // the test and put back in TearDown, so a filter set elsewhere cannot hide the rows added
        // below.
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        // Freed at both ends of a test, so no matching state is carried from one test into the
        // next.
        ImportListMatch::FreeImportListMatch();
        // The row names farm 1, which does not exist until AddFarm runs. ID 10 is the one MatchTop
        // looks for and the one expected in the imported records.
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, "
                                  "'Top', 1)"));
    }
    void TearDown() override
    {
        // A runner may hold references to a test's local variables, as the one capturing caption
        // does, so it must not stay installed after the test body has ended.
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<ImportListMatch::TShowHook>() = nullptr;
        ImportListMatch::FreeImportListMatch();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        TVekDataFixture::TearDown();
    }
    void AddFarm() { ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')")); }
    // The matching dialog pairs the file's "Top" with paddock 10 and answers Answer.
    void MatchTop(int Answer)
    {
        // Answer is captured by value because the hook runs later, during ImportClick, when
        // MatchTop has already returned.
        Registry::Entry<ImportListMatch::TShowHook>() = [Answer](TfmImportListMatch *f) {
            // The search starts at row 1 and goes by the slot ID held in column 0, so it does not
            // depend on the order of the paddocks. The file's name for the paddock goes into
            // column 1 of the row found.
            for (int row = 1; row < f->grd->RowCount(); ++row)
                if (Global::SlotID(Global::GridObject(f->grd, 0, row)) == 10)
                    f->grd->SetCells(1, row, QStringLiteral("Top"));
            // The pairing is filled in for Rejected too, so a cancelled import had a usable match
            // and still must store nothing.
            return Answer;
        };
    }
    static QString Fixture(const char *Name)
    {
        return TestSupport::FixturePath(QStringLiteral("labtests/") + QLatin1String(Name));
    }
    FarmFilterServices::TFarmFilter FSavedFilter;
};

TEST_F(DataFileImportWindow, AFileIsMatchedAndImportedOrTheWindowClosesWithCancel)
{
    AddFarm();
    // The number picks the kind of file: 4 is the generic soil CSV, and 1, used further down, is
    // SoilTRAX. The window's caption and the title of its first step follow from it.
    TTextFileImport w(4);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Generic CSV Soil Test Data Import (v.1)"));
    EXPECT_EQ(w.findChild<QGroupBox *>(QStringLiteral("grpStep1"))->title(),
              QStringLiteral("Step &1.  Select Soil Test Data File to Import"));
    EXPECT_FALSE(w.btnImport->isEnabled());
    // A file of too few columns is refused under "Problem".
    const QString bad = Dir() + QStringLiteral("/bad.csv");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("P,C,S\n");
    }
    EXPECT_FALSE(w.LoadFile(bad));
    EXPECT_FALSE(w.btnImport->isEnabled());
    EXPECT_EQ(Shell.Messages.size(), 1);
    // The same window takes a good file after the refused one, so a refusal must not leave it
    // unusable.
    ASSERT_TRUE(w.LoadFile(Fixture("generic-soil.csv")));
    EXPECT_TRUE(w.btnImport->isEnabled());
    // A cancelled match stores nothing and closes with Cancel.
    MatchTop(QDialog::Rejected);
    w.ImportClick();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // The file had loaded and the paddock was paired, so the zero shows that the cancel came
    // before any record was written.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecs")), QStringList{"0"});

    // The first window has been closed by its cancel, so the accepted run gets a window of its
    // own.
    TTextFileImport again(4);
    ASSERT_TRUE(again.LoadFile(Fixture("generic-soil.csv")));
    MatchTop(QDialog::Accepted);
    again.ImportClick();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(again.Result().Records, 1); // Creek and Nowhere are not matched
    // Paddock 10 comes from the pairing made in the hook, while site S1 comes from the file.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Site FROM SoilRecs")), QStringList{"10|S1"});
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(DataFileImportWindow, TheSoilEntryNeedsAFarmAndShowsTheImportedRecords)
{
    TfrmSoilRecs w;
    ASSERT_EQ(w.ImportActions().size(), 2);
    QAction *entry = w.ImportActions().first();
    EXPECT_EQ(entry->text(), QStringLiteral("Generic CSV Soil Test Data"));
    EXPECT_EQ(w.ImportActions()[1]->text(), QStringLiteral("Rinex SoilTRAX Soil Test Data"));
    // The enabled state is worked out in PrepareToolsMenu, called here by hand because no menu is
    // opened. It has to be called again after AddFarm for the entries to notice the new farm.
    w.PrepareToolsMenu();
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_FALSE(w.ImportActions()[1]->isEnabled());
    AddFarm();
    w.PrepareToolsMenu();
    EXPECT_TRUE(entry->isEnabled());
    EXPECT_TRUE(w.ImportActions()[1]->isEnabled());
    // The window's import: the file chosen in the import window, the records shown afterwards.
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *form = qobject_cast<TTextFileImport *>(D);
        // A dialog of another type is turned down at once, so the test does not wait for an answer
        // nobody gives.
        if (!form)
            return int(QDialog::Rejected);
        form->LoadFile(Fixture("generic-soil.csv"));
        form->ImportClick();
        // ImportClick has closed the form by now, and its result is passed on as if the dialog had
        // been run modally. The soil window learns from it whether to show new records.
        return form->result();
    });
    // Set before the trigger, because the matching takes place inside the trigger call.
    MatchTop(QDialog::Accepted);
    entry->trigger();
    ASSERT_EQ(w.Headers().size(), 1u);
    EXPECT_EQ(w.Headers()[0].Site, QStringLiteral("S1"));

    // A read-only user has no import entry.
    auto &inputs = ProgramOptions::LastInputs();
    const bool readOnly = inputs.IsReadOnlyUser;
    inputs.IsReadOnlyUser = true;
    // LastInputs is handed out by reference and shared, so the guard puts the old value back even
    // when a failed assertion leaves the test early.
    const auto restore = qScopeGuard([&inputs, readOnly] { inputs.IsReadOnlyUser = readOnly; });
    // Built after the flag is set, so the window meets the read-only user from its construction
    // on.
    TfrmSoilRecs reader;
    EXPECT_FALSE(reader.ImportActions().first()->isVisible());
    EXPECT_FALSE(reader.mnuImport->menuAction()->isVisible());
}

TEST_F(DataFileImportWindow, FilesWithPointsNeedAMapViewAndItsChangesSaved)
{
    AddFarm();
    MakeClientMapStore(Dir());
    // The guard also runs when an ASSERT ends the test early. Loaded maps are cleared first, then
    // the database name and the alias they were read through.
    const auto dropStore = qScopeGuard([] {
        TMapManager::Instance()->Clear();
        TMapManager::SetDatabaseName(QString());
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
    });
    MatchTop(QDialog::Accepted);
    // The SoilTRAX window: its caption, the laboratory key after the shortened path.
    const QString deep = Dir() + QStringLiteral("/a/very/long/folder/name/for/the/label/to/shorten");
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::copy(Fixture("soiltrax-csbp.sxe"), deep + QStringLiteral("/samples.sxe")));
    TTextFileImport w(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Rinex SoilTRAX Data Import (v.1)"));
    // At 220 pixels the long path cannot fit, which forces the dots checked below. The width is
    // set before the file is loaded and its name shown.
    w.lblFile->resize(220, w.lblFile->height());
    ASSERT_TRUE(w.LoadFile(deep + QStringLiteral("/samples.sxe")));
    EXPECT_TRUE(w.lblFile->text().endsWith(QStringLiteral("samples.sxe (CSBP)"))) << w.lblFile->text().toStdString();
    EXPECT_TRUE(w.lblFile->text().contains(QStringLiteral("...")));
    EXPECT_EQ(Shell.TakeMessageTexts().size(), 1) << "the empty last line's header message";
    // No user view in the store: the import ends and the window closes with Cancel.
    w.ImportClick();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // The missing view arrives as a trapped error and not as a message, and the count below shows
    // that no record was left behind by the failed import.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().contains(QStringLiteral("No Views in Map to load Soil Data onto.")));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecs")), QStringList{"0"});

    // This row and the next supply what the first attempt lacked: a view of type 0, linked to map
    // 5.
    ExecValues(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description) VALUES (3, 0, 'Farm view')"),
               PadGlobals::MapStoreDatabase);
    ExecValues(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (3, 5)"), PadGlobals::MapStoreDatabase);
    TTextFileImport again(1);
    ASSERT_TRUE(again.LoadFile(deep + QStringLiteral("/samples.sxe")));
    // Loading this file brings up a message of its own. It is thrown away here so that notes holds
    // what the import itself said.
    Shell.TakeMessageTexts();
    again.ImportClick();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(again.Result().Records, 2) << "Creek is not matched";
    const QStringList notes = Shell.TakeMessageTexts();
    // Guards the index notes.size() - 2 below, which would be negative with fewer than two
    // messages.
    ASSERT_GE(notes.size(), 2);
    EXPECT_TRUE(notes[notes.size() - 2].startsWith(QStringLiteral("Soil test data have been imported, but data for other operations")));
    // Then what was written.
    EXPECT_TRUE(notes.last().startsWith(QStringLiteral("Data Import complete.\n\n2 new records were added.\n")))
        << notes.last().toStdString();
    // One link for each of the two imported records. MapLinks is read from the client's database,
    // whereas the points below are read from the map store.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM MapLinks")), QStringList{"2"});
    // Each record's point was saved to the map store.
    EXPECT_EQ(dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(*) FROM Points3d"), {}, PadGlobals::MapStoreDatabase)
                  ->Field(0)
                  ->AsInteger(),
              2);

    // A positioned generic file while the map has unsaved changes: No stores nothing and closes with Cancel.
    TMap *map = TMapManager::Instance()->LoadMapID(5);
    // Adding a layer without saving is enough to mark the map as modified. The assertion after it
    // makes sure of this, since the question tested here depends on it.
    map->CreateLayer(map->CreateLayerGroup(QStringLiteral("Unsaved")), QStringLiteral("Fences"));
    ASSERT_TRUE(TMapManager::Instance()->GetModified());
    const QString positioned = Dir() + QStringLiteral("/points.csv");
    {
        QFile f(positioned);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Lat,Long,Paddock,Crop,Site,Date,pH\n-35.1,149.2,Top,,P1,01/02/2025,6\n");
    }
    TTextFileImport third(4);
    ASSERT_TRUE(third.LoadFile(positioned));
    // The reply is queued before the click, because the question is asked and answered inside
    // ImportClick.
    Shell.MessageAnswers = {VekMessage::mrNo};
    third.ImportClick();
    EXPECT_EQ(third.result(), QDialog::Rejected);
    const QStringList asked = Shell.TakeMessageTexts();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("This Import facility requires")));
    // Counted by site P1, because the two records of the accepted import are still in the table.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecs WHERE Site = 'P1'")), QStringList{"0"});
}

TEST_F(DataFileImportWindow, TheNutrientRecordGainsTheNutrientsItLacked)
{
    AddFarm();
    // N is the one nutrient known when the record is added, so Boron can reach the record only
    // through the import.
    ExecValues(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, UserPick) VALUES (1, 'N', 1)"));
    THeaderRow h;
    h.PdkID = 10;
    h.Year = QStringLiteral("2025");
    h.TheDate = 46000;
    h.Site = QStringLiteral("Z1");
    const int job = AddRecord(Member(TMember::Nutrient), h);
    TfrmNutrientRecs w;
    // The window opens on the existing record. The same check after the import shows that it
    // stayed there and did not move to an imported one.
    ASSERT_EQ(w.CurrentJobNo(), job);
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *form = qobject_cast<TTextFileImport *>(D);
        if (!form)
            return int(QDialog::Rejected);
        form->LoadFile(Fixture("generic-nutrient.csv"));
        form->ImportClick();
        return form->result();
    });
    MatchTop(QDialog::Accepted);
    ASSERT_EQ(w.ImportActions().size(), 1);
    w.ImportActions().first()->trigger();
    // Boron came with the file and is in use: the record shown gains it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT m.Nutrient FROM NutrientRecsDet d JOIN MasterNutrients m ON m.NutrientID "
                                       "= d.ID WHERE d.JobNo = %1 ORDER BY m.Nutrient")
                            .arg(job)),
              (QStringList{"Boron", "N"}));
    EXPECT_EQ(w.CurrentJobNo(), job);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(DataFileImportWindow, TheExportWindowWritesTheChosenSeasonOrWaits)
{
    AddFarm();
    THeaderRow h;
    h.PdkID = 10;
    h.Year = QStringLiteral("2024");
    h.TheDate = 45500;
    h.Site = QStringLiteral("E1");
    AddRecord(Member(TMember::Leaf), h);
    {
        TfrmLeafRecs w(false);
        ASSERT_NE(w.mniExport, nullptr);
        EXPECT_EQ(w.mniExport->text(), QStringLiteral("Export Test Data"));
        EXPECT_TRUE(w.mniExport->isEnabled());
    }
    TfrmCSVExport x(1);
    EXPECT_EQ(x.windowTitle(), QStringLiteral("CSV File Export"));
    // The record added above has the year 2024, and the window offers that season without a choice
    // being made.
    EXPECT_EQ(x.cbxYear->currentText(), QStringLiteral("2024"));
    // Without a file name OK does nothing.
    x.OKClick();
    // A QDialog's result is 0 until it is accepted, so OK did not go through. The same window then
    // takes a file name and finishes.
    EXPECT_EQ(x.result(), 0);
    const QString path = Dir() + QStringLiteral("/leaf.csv");
    x.edtFileName->setText(path);
    x.OKClick();
    EXPECT_EQ(x.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DataFileImportWindow, TheMainWindowsImportOpensTheZandrelKind)
{
    QString caption;
    // The runner notes the caption and rejects, so the window is identified without loading a
    // file. Its rejection is also why the screen call answers false.
    KeyForms::SetModalRunner([&caption](QDialog *D) {
        caption = D->windowTitle();
        return int(QDialog::Rejected);
    });
    // The screen list is shared, so it is emptied before registering and again afterwards. The
    // screen found below therefore comes from this registration.
    ScafoldCommands::ResetScreens();
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    const auto screen = ScafoldCommands::FindScreen(QStringLiteral("ShowDataFileImport"));
    ASSERT_TRUE(bool(screen));
    EXPECT_EQ(screen({0}), QVariant(false));
    EXPECT_EQ(caption, QStringLiteral("Zandrel Soil Test Data Import (v.1)"));
    ScafoldCommands::ResetScreens();
    // A kind this system does not import is refused through the error trap; no window opens.
    caption.clear();
    // The caption was cleared just before, so its staying empty proves that the runner was not
    // called and the refusal came before a window was shown.
    EXPECT_THROW(TestRecordForms::ShowDataFileImport(3), std::exception);
    EXPECT_EQ(caption, QString());
}

} // namespace
