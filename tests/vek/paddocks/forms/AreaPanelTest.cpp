// The area page on the cropping fixture: the rules for adding and removing areas, the worked-area defaults, the
// one-job box, the tabs each kind of job shows, picking from the lists (right click asks for the area), the display
// options kept per user, the exit checks in their order, and the page as a dialog whose Cancel puts the job's areas
// and map selection back.
#include "vek/db/NameLookups.h"
#include <QScopeGuard>
#include "vek/db/FarmFilterServices.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VitOnlyEdition.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillAreaRows.h"
#include "vek/db/Version.h"
#include "vek/paddocks/forms/AreaPanel.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/vineyard/ViticultureOnly.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include "vek/base/widgets/KeyForms.h"

#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <deque>

namespace CF = CroppingFixture;

namespace {

// The management group tab title and the crop map links below spell this season as '2024', so
// those literals have to agree with the constant. The job's season in SetUp and the hand-made
// areas of the dialog test are taken from here.
const QString Year = CF::SeasonNew;

// With VEK_SHOT_DIR set the page is saved there as the user sees it.
void SaveShot(QWidget *Window, const QString &Name)
{
    // When the variable is unset the directory is empty and nothing is rendered or written, so an
    // ordinary run leaves no picture behind. The result of save() is dropped, so a directory that
    // can't be written to does not fail the test.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        Window->grab().save(dir + QLatin1Char('/') + Name);
}

// The cases below fill this by position, so the order of the fields is part of their meaning:
// {1145, false} is the default job limited to one area, and {1144, true, true, true, false, true,
// {0, 15}} is operation 1144 without the same-crop rule on activities 0 and 15. A field added in
// the middle would shift the later values of those lists.
struct TOp {
    int ID = 1145;
    bool Multiple = true, Crops = true, Paddocks = true, Unique = false, Need = true;
    QList<int> Activities = {0, 16};
};

// The fixture holds one job in process-wide state: WizardData() points at Op, ovWizard::WizardForm
// at Wizard, and the option flags are globals. A test describes its job with Job(), sets options,
// then calls Open(), because the page reads them while it builds its lists. Picks are then made on
// the page and read back as text through Rows() and AreaListText().
class AreaPage : public TVekDataFixture {
protected:
    // WizardData().Operation is a plain pointer to this member, so the page and the tests share
    // one object. The page writes to it as well: MultipleAllowed changes with the kind of area
    // picked, and tests read the result here. Some tests also change it after picking, to confront
    // the exit checks with rows that no longer suit the job.
    TOperation Op;
    // Owned here while ovWizard::WizardForm refers to it, so that global has to be cleared or
    // moved on before this pointer is replaced or reset.
    std::unique_ptr<TWizardForm> Wizard;

    // The configuration is pointed at the test databases and a user name before a page can read an
    // option. Reset() comes before the job's values are filled in, and the default job is set up
    // last, so a test that never calls Job() runs operation 1145 with several areas, crops and
    // paddocks allowed.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        // Display options are stored under this user name; DisplayOptionsKeptPerUser looks for the
        // row with UserName 'Tester' in the Config table.
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), false);
        CF::Build();
        // The lists keep to the user's farm filter, read as a client opens.
        FarmFilterServices::RefreshFarmFilter();
        WizardData().Reset();
        WizardData().Year = Year;
        WizardData().TheDate = SysUtils::EncodeDate(2024, 6, 1);
        WizardData().Operation = &Op;
        // The list of areas picked on the map is created by hand here. Tests read it without a
        // null check, so it has to exist for the whole test.
        WizardData().MapAreaInfo = std::make_unique<TAreaList>();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        Version::Flags() = Version::TVersionFlags();
        PABR::ResetPABRContext();
        Job(TOp());
    }
    // Hooks, flags and wizard data outlive a test, so what tests commonly change is put back here,
    // where it also happens after a failed ASSERT. The wizard pointer is cleared before the wizard
    // is destroyed, and the configuration is closed before the base fixture is torn down. State
    // not listed here, such as CottonCrops or the HasActivityPage hook, is restored by the test
    // that sets it.
    void TearDown() override
    {
        Registry::Entry<AreaPanel::TAskTextHook>() = nullptr;
        Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = nullptr;
        ovWizard::WizardForm = nullptr;
        Wizard.reset();
        WizardData().Operation = nullptr;
        WizardData().ValveIrrigation = false;
        WizardData().EditMode = false;
        WizardData().Reset();
        WizardData().MapAreaInfo.reset();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        Version::Flags() = Version::TVersionFlags();
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        PadWizGlobals::ViticultureOnlyDataset = false;
        AreaInfo::OverheadPaddocksInUse = false;
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    // The operation and the wizard's pages of the job.
    void Job(const TOp &o)
    {
        // The operation is changed in place, so WizardData().Operation stays valid when a test
        // runs through several jobs. Each flag is written again, which also undoes what the page
        // did to MultipleAllowed in the case before.
        Op.OperationID = o.ID;
        Op.Operation = PadOperations::GetOperationName(o.ID);
        Op.MultipleAllowed = o.Multiple;
        Op.UsesCroppedAreas = o.Crops;
        Op.UsesPaddocks = o.Paddocks;
        Op.UniqueCrops = o.Unique;
        Op.NeedArea = o.Need;
        // Assigning the new wizard destroys the old one, so the global pointer is cleared first.
        // It is set again once the activities are in place, so a page never meets a wizard that is
        // half filled.
        ovWizard::WizardForm = nullptr;
        Wizard = std::make_unique<TWizardForm>();
        for (int id : o.Activities) {
            auto a = std::make_unique<TActivity>();
            a->ActivityID = quint16(id);
            Wizard->Activities.push_back(std::move(a));
        }
        ovWizard::WizardForm = Wizard.get();
    }

    // A page as the wizard drives it: created, a new job, entered.
    std::unique_ptr<TAreaPanelForm> Open(int Options = 0)
    {
        // Without options the page comes from the factory the wizard uses; with options it is
        // constructed directly, as for a page without a map. Neither has a parent widget, so the
        // returned pointer is the owner.
        std::unique_ptr<TAreaPanelForm> page(Options ? new TAreaPanelForm(nullptr, Options)
                                                     : static_cast<TAreaPanelForm *>(AreaPanel::CreateAreaPage(nullptr)));
        // The global accessor follows the page created last. That matters where a second page is
        // opened while the first is still alive, as at the end of DisplayOptionsKeptPerUser.
        EXPECT_EQ(AreaPanel::AreaPanelForm(), page.get());
        TovWizardPanel *panel = ovWizard::FindWizPanel(page.get());
        panel->OnCreate(page.get());
        panel->OnNew(page.get());
        panel->OnEntry(page.get());
        // It starts as true so that the expectation below proves the handler wrote to it; a
        // handler that did nothing would fail.
        bool canFinish = true;
        panel->OnCanFinish(page.get(), canFinish);
        EXPECT_FALSE(canFinish);
        return page;
    }

    // The list item of a paddock ("#") or crop, in the crops or paddock outline.
    static TAreaInfo *Item(TAreaPanelForm &Page, int PdkID, const QString &Code = QStringLiteral("#"))
    {
        // The code "#" stands for the paddock as a whole and is looked up in the paddock outline;
        // another code is looked up in the crops outline. For example (PdkTop, "A") finds Top's
        // wheat, while (PdkTop) alone finds the whole of Top.
        TMultiOutline *outline = Code == QLatin1String("#") ? Page.moUnCroppedAreas : Page.moCroppedAreas;
        // Outline items count from 1. Level 2 holds the areas; level 1 holds headings such as the
        // farm "North", which are passed over. The returned pointer is the list's own area, not a
        // copy, so it must not be used after the page is gone or its lists are rebuilt.
        for (int i = 1; i <= outline->ItemCount(); ++i)
            if (TAreaInfo *a = ListFillAreaRows::AreaOf(outline->Items(i)->Data);
                a && outline->Items(i)->Level() == 2 && a->PdkID == PdkID && a->CropCode == Code)
                return a;
        // A missing item fails the test, but callers dereference the result at once, so an empty
        // area is returned in place of null and the remaining checks can still report.
        ADD_FAILURE() << "no list item " << PdkID << " " << Code.toStdString();
        static TAreaInfo none;
        return &none;
    }

    // Ticks or unticks an outline item as a click on it does.
    static void Toggle(TMultiOutline *Outline, const std::function<bool(TAreaInfo *)> &Which)
    {
        for (int i = 1; i <= Outline->ItemCount(); ++i)
            if (TAreaInfo *a = ListFillAreaRows::AreaOf(Outline->Items(i)->Data);
                a && Outline->Items(i)->Level() == 2 && Which(a)) {
                // ToggleNodeSelect() works on the current item, so the item is made current first.
                // The search stops at the first match, which keeps a loose predicate from toggling
                // several items.
                Outline->SetSelectedItem(i);
                Outline->ToggleNodeSelect();
                return;
            }
        ADD_FAILURE() << "no outline item";
    }

    // "Pdk/Code=worked" of every row.
    static QStringList Rows(TAreaPanelForm &Page)
    {
        // Row 0 is the header, and a row without an area is skipped, so an empty selection gives
        // an empty list. The worked area is read from column 5 as displayed, not from the area
        // object: Top's wheat at its default gives "Top/A=60".
        QStringList rows;
        for (int r = 1; r < Page.grdSelectedAreas->RowCount(); ++r)
            if (TAreaInfo *a = Page.RowArea(r))
                rows << QStringLiteral("%1/%2=%3").arg(a->Pdk, a->CropCode, Page.grdSelectedAreas->Cells(5, r));
        return rows;
    }

    static QStringList AreaListText(const TAreaList &List)
    {
        // Paddock, crop code, worked area, cropped area and map object, in that order:
        // "10/A/60/60/-999" is Top's wheat on 60, where -999 is what an area picked from the lists
        // carries as its map object. Comparing texts taken before and after a step shows a change
        // of content even when the list objects were replaced.
        QStringList out;
        for (int i = 0; i < List.Count(); ++i) {
            const TAreaInfo *a = List.Items(i);
            out << QStringLiteral("%1/%2/%3/%4/%5").arg(a->PdkID).arg(a->CropCode).arg(a->WorkedArea).arg(a->CropArea).arg(a->MapObjectID);
        }
        return out;
    }

    // Runs Step on the area dialog once it shows.
    static void WhenDialogShown(const std::function<void(TAreaPanelForm *)> &Step)
    {
        // ShowAreasDialog() does not return until the dialog closes, so the step has to be queued
        // before that call. The timer looks through the top-level windows every 5 ms until a
        // visible area page turns up, then runs the step once from within the dialog's own event
        // loop.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, Step] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<TAreaPanelForm *>(w); dialog && dialog->isVisible()) {
                    // Stopped before the step runs, because the step may open an event loop of its
                    // own, in which a running timer would start the step a second time. Deletion
                    // is deferred since this code is executing inside the timer's own signal.
                    timer->stop();
                    timer->deleteLater();
                    Step(dialog);
                    return;
                }
        });
        timer->start(5);
    }

    QStringList MessageTexts() const
    {
        // Caption and text are joined so that one comparison covers both, as in "Areas | Please
        // select at least one area before proceeding." Messages pile up over a test, so tests
        // clear Shell.Messages just before the step they examine.
        QStringList out;
        for (const auto &m : Shell.Messages)
            out << m.Caption + QStringLiteral(" | ") + m.Text;
        return out;
    }

    void AddZones()
    {
        // Two zones of Top on the layer Scouting: East with 10 ha as object 801 and West with 5 ha
        // as object 802. MapID and ObjectID are equal on purpose of lookup, so a zone can be found
        // by either number. Call this before Open(), which fills the zone list.
        Exec(QStringLiteral("INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, LayerName, Area, MapID, "
                            "ObjectID) VALUES (1, 1, %1, 'East', 'Scouting', 10, 801, 801)")
                 .arg(CF::PdkTop));
        Exec(QStringLiteral("INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, LayerName, Area, MapID, "
                            "ObjectID) VALUES (2, 1, %1, 'West', 'Scouting', 5, 802, 802)")
                 .arg(CF::PdkTop));
    }
};

// Each case starts with a fresh job and page and picks by calling AddSelection() and
// RemoveSelection() directly. The default areas used here return throughout the tests: Top has 90
// arable with crops A on 60 and B on 30; Creek has 50 arable with crop A on 40.
TEST_F(AreaPage, AddAndRemoveRules)
{
    enum TKind { Add, Remove };
    struct TPick {
        TKind Kind;
        int Pdk;
        const char *Code;
    };
    const struct {
        const char *Name;
        TOp Op;
        QList<TPick> Picks;
        QStringList Rows;
        bool Clash;
    } cases[] = {
        {"one area replaces the other", {1145, false}, {{Add, CF::PdkTop, "A"}, {Add, CF::PdkCreek, "A"}},
         {"Creek/A=40"}, false},
        {"an area already selected adds no row", {}, {{Add, CF::PdkTop, "A"}, {Add, CF::PdkTop, "A"}},
         {"Top/A=60"}, false},
        {"paddock: arable area; crop: its cropped area", {}, {{Add, CF::PdkCreek, "#"}, {Add, CF::PdkTop, "B"}},
         {"Creek/#=50", "Top/B=30"}, false},
        {"same crop only", {1145, true, true, false, true},
         {{Add, CF::PdkTop, "A"}, {Add, CF::PdkTop, "B"}, {Add, CF::PdkCreek, "A"}},
         {"Top/A=60", "Creek/A=40"}, true},
        {"same crop rule does not hold with paddocks in use", {1145, true, true, true, true},
         {{Add, CF::PdkTop, "A"}, {Add, CF::PdkTop, "B"}}, {"Top/A=60", "Top/B=30"}, false},
        {"removing a row", {}, {{Add, CF::PdkTop, "A"}, {Add, CF::PdkCreek, "#"}, {Remove, CF::PdkTop, "A"}},
         {"Creek/#=50"}, false},
        {"removing an area without a row changes nothing", {}, {{Add, CF::PdkTop, "A"}, {Remove, CF::PdkCreek, "A"}},
         {"Top/A=60"}, false},
    };
    // In the same-crop case, Top/A is taken, Top/B is refused and sets CropTypeClash, and Creek/A
    // is still accepted afterwards. The flag is expected to be true at the end, so a later valid
    // pick does not clear it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Job(c.Op);
        auto page = Open();
        for (const TPick &p : c.Picks) {
            TAreaInfo *area = Item(*page, p.Pdk, QLatin1String(p.Code));
            if (p.Kind == Add)
                page->AddSelection(area);
            else
                page->RemoveSelection(area);
        }
        EXPECT_EQ(Rows(*page), c.Rows);
        EXPECT_EQ(page->CropTypeClash, c.Clash);
        // The grid rows reach the job's AreaList and TotalWorkedArea through this call. The
        // expected total is added up from the expected rows: "Top/A=60" and "Creek/A=40" give 100,
        // shown as "100.000 ha".
        page->WizardData_UpdateAreaList();
        EXPECT_EQ(WizardData().AreaList->Count(), c.Rows.size());
        double total = 0;
        for (const QString &row : c.Rows)
            total += row.section(QLatin1Char('='), 1).toDouble();
        EXPECT_DOUBLE_EQ(WizardData().TotalWorkedArea, total);
        EXPECT_EQ(page->TotalAreaLabel->text(),
                  QStringLiteral("Total Area Selected : %1 ha ").arg(total, 0, 'f', 3));
    }
}

TEST_F(AreaPage, IrrigationDefaultsToTheIrrigatedArea)
{
    // Written before the page opens, as the default comes from the paddock's stored figures. With
    // 25 irrigated, Creek's arable 50 and its crop's 40 are both brought down to 25.
    Exec(QStringLiteral("UPDATE PdkStats SET IrrigatedArea = 25 WHERE PdkID = %1").arg(CF::PdkCreek));
    Job({1147, true, true, true, false, true, {0, 11}});
    auto page = Open();
    page->AddSelection(Item(*page, CF::PdkCreek));
    page->AddSelection(Item(*page, CF::PdkCreek, QStringLiteral("A")));
    // Top has no irrigated area: its arable area, then the smaller cropped area.
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    EXPECT_EQ(Rows(*page), (QStringList{"Creek/#=25", "Creek/A=25", "Top/A=60"}));
    EXPECT_EQ(page->grdSelectedAreas->Cells(5, 0), QStringLiteral(" Irrigated ha"));
}

TEST_F(AreaPage, ZonesAddTheirAreaToTheirPaddocksRow)
{
    AddZones();
    // The flag has to be on before Open(): it is what makes the page show the zones tab in place
    // of the ordinary lists.
    ProgramOptions::Flags().PdkZones = true;
    Job({1150, true, true, true, false, true, {0, 6}});
    auto page = Open();
    ASSERT_EQ(page->pgSourceAreas->currentWidget(), page->ZonesPage);
    ASSERT_EQ(page->cbLayers->currentText(), QStringLiteral("Scouting"));
    // Zones of one paddock share the paddock ID and the code "#", so the map object is what tells
    // them apart in the list.
    auto zone = [&](int MapID) { return [MapID](TAreaInfo *a) { return a->MapObjectID == MapID; }; };
    Toggle(page->moZones, zone(801));
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=10"});
    Toggle(page->moZones, zone(802));
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=15"});
    // One row on the grid, but two entries in the map's list, one for each zone. Keeping them
    // apart is what allows unticking 801 to take exactly 10 off the 15 and leave 5.
    EXPECT_EQ(AreaListText(*WizardData().MapAreaInfo).size(), 2);
    // Unticking one zone takes its area off the row; the last one removes the row.
    Toggle(page->moZones, zone(801));
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=5"});
    Toggle(page->moZones, zone(802));
    EXPECT_TRUE(Rows(*page).isEmpty());
    EXPECT_EQ(WizardData().MapAreaInfo->Count(), 0);
}

TEST_F(AreaPage, CottonDeliveryTakesOneArea)
{
    // The client's cotton crops, as loading it finds them.
    dBLists::CottonCrops = true;
    // TearDown does not touch this flag, so the guard restores it even when an ASSERT ends the
    // test early.
    const auto cottonFlag = qScopeGuard([] { dBLists::CottonCrops = false; });
    // A cotton crop on Creek.
    Exec(QStringLiteral("UPDATE CropNames SET CropType = 'Cotton' WHERE CropID = %1").arg(CF::CropBarley));
    // Creek's crop keeps the code "A" but now has the crop ID that was turned into cotton, while
    // "A" on Top is still wheat. The two areas therefore share a code and differ in type, which
    // shows that the page does not go by the code alone.
    Exec(QStringLiteral("UPDATE CropStats SET CropID = %1 WHERE PdkID = %2").arg(CF::CropBarley).arg(CF::PdkCreek));
    Job({1151, true, true, false, true, true, {0, 14}});
    auto page = Open();
    TAreaInfo *cotton = Item(*page, CF::PdkCreek, QStringLiteral("A"));
    ASSERT_TRUE(cotton->IsCotton);
    EXPECT_FALSE(Item(*page, CF::PdkTop, QStringLiteral("A"))->IsCotton);
    // A cotton delivery takes one area: the page shows the single area and the lists pick one.
    page->AddSelection(cotton);
    // Picking cotton switched the shared operation to a single area, although the job was set up
    // to take several.
    EXPECT_FALSE(Op.MultipleAllowed);
    EXPECT_EQ(page->pgSelectedAreas->currentWidget(), page->SingleAreaTab);
    EXPECT_FALSE(page->moCroppedAreas->MultiSelect);
    // In an ordinary one-area job a second pick replaces the first. Here the wheat is refused
    // instead: the clash is flagged and the cotton row stays.
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    EXPECT_TRUE(page->CropTypeClash);
    EXPECT_EQ(Rows(*page), QStringList{"Creek/A=40"});
    // Cleared, a wheat delivery may take several areas again; cotton beside it is refused.
    page->ClearSelectedAreas();
    // Cleared by hand so that the flag seen after the last pick can only come from the refusal of
    // cotton beside wheat.
    page->CropTypeClash = false;
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    EXPECT_TRUE(Op.MultipleAllowed);
    EXPECT_EQ(page->pgSelectedAreas->currentWidget(), page->tbsSelectedAreas);
    page->AddSelection(cotton);
    EXPECT_TRUE(page->CropTypeClash);
    EXPECT_EQ(Rows(*page), QStringList{"Top/A=60"});
}

TEST_F(AreaPage, OverheadPaddocksAreWorkedAlone)
{
    // Both the program option and the in-use switch are on before the page opens; TearDown puts
    // them back to their defaults.
    ProgramOptions::Flags().GeneralOverheads = true;
    AreaInfo::OverheadPaddocksInUse = true;
    Job({1145, true, false, true});
    auto page = Open();
    page->AddSelection(Item(*page, CF::PdkTop));
    EXPECT_TRUE(Op.MultipleAllowed);
    page->AddSelection(Item(*page, CF::PdkOffice));
    // The overheads paddock switches to one area: the other is replaced.
    EXPECT_FALSE(Op.MultipleAllowed);
    // The overheads paddock has no area, and still it gets a row, with 0. Replacing Top's row
    // rather than joining it is the effect of MultipleAllowed having just become false.
    EXPECT_EQ(Rows(*page), QStringList{"Office/#=0"});
    page->AddSelection(Item(*page, CF::PdkCreek));
    EXPECT_EQ(Rows(*page), QStringList{"Creek/#=50"});
    // With an ordinary paddock first several areas may be picked again.
    page->AddSelection(Item(*page, CF::PdkTop));
    EXPECT_TRUE(Op.MultipleAllowed);
    EXPECT_EQ(Rows(*page), (QStringList{"Creek/#=50", "Top/#=90"}));
}

// The picks go through the outlines here because it is the click that drops the paddock's whole
// row. A plain AddSelection() keeps both, as the irrigation test shows with "Creek/#=25" beside
// "Creek/A=25".
TEST_F(AreaPage, PickingACropDropsItsPaddocksWholeRow)
{
    auto page = Open();
    Toggle(page->moUnCroppedAreas, [](TAreaInfo *a) { return a->PdkID == CF::PdkTop; });
    Toggle(page->moUnCroppedAreas, [](TAreaInfo *a) { return a->PdkID == CF::PdkCreek; });
    EXPECT_EQ(Rows(*page), (QStringList{"Top/#=90", "Creek/#=50"}));
    Toggle(page->moCroppedAreas, [](TAreaInfo *a) { return a->PdkID == CF::PdkTop && a->CropCode == "A"; });
    // Top's whole row is removed and the crop is appended at the end, so Creek moves up to the
    // first row. Rows of other paddocks are left alone.
    EXPECT_EQ(Rows(*page), (QStringList{"Creek/#=50", "Top/A=60"}));
    // Marks follow the selection; clicking a ticked item removes its row.
    EXPECT_FALSE(page->moUnCroppedAreas->Items(page->moUnCroppedAreas->GetDataItem(Item(*page, CF::PdkTop)))->Selected());
    // Creek is already ticked, so this click unticks it, and its row goes with the tick.
    Toggle(page->moUnCroppedAreas, [](TAreaInfo *a) { return a->PdkID == CF::PdkCreek; });
    EXPECT_EQ(Rows(*page), QStringList{"Top/A=60"});
}

TEST_F(AreaPage, OneJobBox)
{
    // The offer depends on three things at once: the operation, more than one area, and a
    // conversion value of 0. Operation 1138 appears three times to vary the other two: two areas
    // are offered the choice, one area is not, and neither are two areas with conversion 2.
    const struct {
        int Op;
        int Areas;
        int Conversion;
        bool Offered;
    } cases[] = {{1138, 2, 0, true}, {1152, 2, 0, true}, {1138, 1, 0, false}, {1145, 2, 0, true},
                 {1140, 2, 0, false}, {1138, 2, 2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Op);
        PABR::Context().PABRConversion = c.Conversion;
        Job({c.Op});
        auto page = Open();
        // isVisible() is false for a child of a window that has not been shown, so without this
        // call the check of the box could not succeed.
        page->show();
        page->AddSelection(Item(*page, CF::PdkTop));
        if (c.Areas > 1)
            page->AddSelection(Item(*page, CF::PdkCreek));
        EXPECT_EQ(AreaPanel::OneJobChoiceOffered, c.Offered);
        EXPECT_EQ(page->cbOneJobNo->isVisible(), c.Offered);
        // The setting lives outside the page, and the click in an offered case leaves it false.
        // Finding it true here in the next case shows that a new page starts again with one job
        // for all areas.
        EXPECT_TRUE(AreaPanel::LinkAllAreasAsOneJob);
        if (c.Offered) {
            QTest::mouseClick(page->cbOneJobNo, Qt::LeftButton);
            EXPECT_FALSE(AreaPanel::LinkAllAreasAsOneJob);
        }
    }
}

TEST_F(AreaPage, RightClickAsksForTheArea)
{
    QString caption, prompt, initial;
    QString answer;
    // The hook takes the place of the input prompt. The value comes in by reference holding the
    // suggested area and goes out holding the answer, so the suggestion has to be saved before it
    // is overwritten. It returns true, as if the user pressed OK, which means "0", "abc" and an
    // empty text are turned down for their content.
    Registry::Entry<AreaPanel::TAskTextHook>() = [&](const QString &c, const QString &p, QString &v) {
        caption = c;
        prompt = p;
        initial = v;
        v = answer;
        return true;
    };
    // The paddocks are shown as a grid rather than an outline with this option, and the right
    // click below needs a grid cell. It is read as the page opens.
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("WizPdksAsList"), true);
    const struct {
        const char *Answer;
        QStringList Rows;
    } cases[] = {{"12.5", {"Creek/#=12.5"}}, {"0", {}}, {"abc", {}}, {"", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Answer);
        auto page = Open();
        page->resize(900, 700);
        // The click needs real cell positions, so the page gets a size, is shown, and has its
        // paddock tab brought to the front.
        page->show();
        page->pgSourceAreas->setCurrentWidget(page->tbsUnCroppedAreas);
        TStringGrid *grid = page->grdUnCroppedAreas;
        ASSERT_TRUE(grid->isVisible());
        int row = -1;
        for (int r = 1; r < grid->RowCount(); ++r)
            if (TAreaInfo *a = ListFillAreaRows::AreaOf(Global::GridObject(grid, 0, r)); a && a->PdkID == CF::PdkCreek)
                row = r;
        ASSERT_GT(row, 0);
        answer = QLatin1String(c.Answer);
        // Remembered before the click for the comparison at the end: the typed 12.5 belongs to the
        // selected row, and the list's area must not take it over, or the next pick would start
        // from the wrong default.
        const double own = ListFillAreaRows::AreaOf(Global::GridObject(grid, 0, row))->WorkedArea;
        // The cell rectangle is relative to the grid's viewport, so the click goes to the viewport
        // and not to the grid widget itself.
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, grid->CellRect(0, row).center());
        EXPECT_EQ(Rows(*page), c.Rows);
        EXPECT_EQ(caption, QStringLiteral("Adding Creek / North"));
        EXPECT_EQ(prompt, QStringLiteral("Area used? (Total: 60.000ha, Arable: 50.000ha)"));
        EXPECT_EQ(initial, QStringLiteral("50"));
        // The list's own area keeps its worked area.
        EXPECT_EQ(ListFillAreaRows::AreaOf(Global::GridObject(grid, 0, row))->WorkedArea, own);
    }
}

TEST_F(AreaPage, TabsPerKindOfJob)
{
    // One valve serving two paddocks. These rows and the zones are there for all cases; the tabs
    // appear by the job and its settings, not merely because the data exists.
    Exec(QStringLiteral("INSERT INTO Valves (ValveID, Valve, ClientID, PumpID) VALUES (3, 'V3', 1, 1)"));
    Exec(QStringLiteral("INSERT INTO ValvePdks (ClientID, ValveID, PdkID, Emmiters) VALUES (1, 3, %1, 40)").arg(CF::PdkTop));
    Exec(QStringLiteral("INSERT INTO ValvePdks (ClientID, ValveID, PdkID, Emmiters) VALUES (1, 3, %1, 30)").arg(CF::PdkCreek));
    AddZones();
    enum TSetting { None, Valves, Zones, HidePaddocks, Sedrowick };
    // Open is the title of the tab in front. The four flags after it are the map tab, the cropped
    // and worked area columns of the grid, and whether the box for hiding the paddock list is
    // offered. For seeding this means the paddock tab first, both area columns and no box.
    const struct {
        const char *Name;
        TOp Op;
        TSetting Setting;
        QStringList Tabs;
        const char *Open;
        bool MapTab, CropColumn, WorkedColumn, HideBox;
    } cases[] = {
        {"crops and paddocks", {1145}, None, {"Crops", "Paddock", "2024 Management Groups"}, "Crops", true, false, true, true},
        {"valves", {1147, true, false, true, false, true, {0, 11}}, Valves, {"Valves"}, "Valves", false, false, false, true},
        {"zones", {1150, true, true, true, false, true, {0, 6}}, Zones, {"Management Zones "}, "Management Zones ", true,
         false, false, true},
        {"seeding", {1144, true, true, true, false, true, {0, 15}}, None, {"Crops", "Paddock", "2024 Management Groups"},
         "Paddock", true, true, true, false},
        {"paddock list hidden", {1145}, HidePaddocks, {"Crops", "2024 Management Groups"}, "Crops", true, false, true, true},
        {"crops only", {1145, true, true, false}, None, {"Crops", "2024 Management Groups"}, "Crops", true, false, true, false},
        {"one area: no groups", {1145, false}, None, {"Crops", "Paddock"}, "Crops", true, false, true, true},
        {"Sedrowick: no groups", {1145}, Sedrowick, {"Crops", "Paddock"}, "Crops", true, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        Job(c.Op);
        // Each setting is assigned from a comparison, so a case also switches off what the one
        // before switched on. They follow Job() and precede Open(), which reads them.
        WizardData().ValveIrrigation = c.Setting == Valves;
        ProgramOptions::Flags().PdkZones = c.Setting == Zones;
        Version::Flags().UseCropOnly = c.Setting == Sedrowick;
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("WizShowPdkTab"), c.Setting != HidePaddocks);
        auto page = Open();
        QStringList tabs;
        // Tabs that do not apply are hidden, not removed, so they still count and have to be
        // filtered out by visibility.
        for (int i = 0; i < page->pgSourceAreas->count(); ++i)
            if (page->pgSourceAreas->isTabVisible(i))
                tabs << page->pgSourceAreas->tabText(i);
        EXPECT_EQ(tabs, c.Tabs);
        EXPECT_EQ(page->pgSourceAreas->tabText(page->pgSourceAreas->currentIndex()), QLatin1String(c.Open));
        EXPECT_EQ(page->pgMethod->isTabVisible(1), c.MapTab);
        EXPECT_EQ(page->ShowCropAreaColumn, c.CropColumn);
        EXPECT_EQ(page->ShowWorkedAreaColumn, c.WorkedColumn);
        // The page is never shown in this test, so isVisible() would be false in any case;
        // isHidden() tells whether the page itself hid the box.
        EXPECT_EQ(!page->cbHideFullPaddocksList->isHidden(), c.HideBox);
        EXPECT_EQ(page->cbHideFullPaddocksList->isChecked(), c.Setting == HidePaddocks);
        if (c.Setting == Valves) {
            // One valve stands for its paddocks, and takes them away again.
            page->moValves->SetSelectedItem(1);
            // One tick adds both paddocks at their arable areas, 50 and 90, with the valve's name
            // in the crop column. The second toggle needs no new SetSelectedItem(), as the valve
            // is still the current item, and it removes both rows.
            page->moValves->ToggleNodeSelect();
            EXPECT_EQ(Rows(*page), (QStringList{"Creek/#=50", "Top/#=90"}));
            EXPECT_EQ(page->grdSelectedAreas->Cells(1, 1), QStringLiteral("V3"));
            EXPECT_EQ(page->grdSelectedAreas->Cells(1, 0), QStringLiteral(" Valve"));
            page->moValves->ToggleNodeSelect();
            EXPECT_TRUE(Rows(*page).isEmpty());
        }
    }
}

TEST_F(AreaPage, DisplayOptionsKeptPerUser)
{
    {
        auto page = Open();
        EXPECT_TRUE(page->rbCroppedAreasSortByCrop->isChecked());
        EXPECT_FALSE(page->cbxCroppedAreasDisplayAsList->isChecked());
        page->cbxCroppedAreasDisplayAsList->setChecked(true);
        page->cbxUnCroppedAreasCollapseExpandOutline->setChecked(true);
        // The sort order is written as soon as the button is clicked and is checked while the page
        // is still open. The other options are looked up after PanelDestroy().
        page->rbCroppedAreasSortByPdk->click();
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizSortByCropPdk"), true));
        page->pgMethod->setCurrentWidget(page->tbsMap);
        page->PanelDestroy();
    }
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizCropsAsList"), false));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizPdksCollapsed"), false));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizMethodPage"), false));
    // Read straight from the table to show where the option lands and that it is stored once,
    // under the current user.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Config WHERE Domain = 'WizCropsAsList' AND UserName = 'Tester'"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("1"));
    auto page = Open();
    EXPECT_TRUE(page->cbxCroppedAreasDisplayAsList->isChecked());
    EXPECT_FALSE(page->grdCroppedAreas->isHidden());
    EXPECT_TRUE(page->moCroppedAreas->isHidden());
    EXPECT_TRUE(page->rbCroppedAreasSortByPdk->isChecked());
    EXPECT_EQ(page->pgMethod->currentWidget(), page->tbsMap);
    EXPECT_EQ(page->lblNoMapView->text(), QStringLiteral("Please select a Map View for Data Entry ...."));
    // Without a map the page ignores the stored choice.
    auto noMap = Open(TAreaPanelForm::aoNoMap);
    EXPECT_EQ(noMap->pgMethod->currentWidget(), noMap->tbsLists);
}

// Each case arranges the rows so that one particular check is met, then leaves forwards. A check
// ends in one of three ways: it passes, it shows a message and raises EAbort, or it raises an
// Exception that carries the text itself, as for two areas on a one-area job.
TEST_F(AreaPage, ExitChecksInOrder)
{
    enum TSetup {
        CropOnPaddockJob,
        PaddockOnCropJob,
        WendmoorPaddockOnCropJob,
        TwoOnSingle,
        NoArea,
        ZeroWorked,
        ZeroIrrigated,
        CropOverOneAndAHalf,
        CropAtOneAndAHalf,
        PaddockOverWorkable,
        SeedingNoCropArea,
        SeedingOverArable,
        NegativeWorked,
        NegativeCropArea
    };
    // Answers are the button codes handed to the message boxes: 6 for Yes, 7 for No, 2 for Cancel.
    // RowsAfter tells whether the answer changed the selection: of a crop and a paddock, Yes to
    // removing crops leaves 1 row, No leaves 2.
    const struct {
        const char *Name;
        TSetup Setup;
        QList<int> Answers;
        bool Passes;
        QStringList Messages;
        QString Error;
        int RowsAfter;
    } cases[] = {
        {"crop on a paddock job, No",
         CropOnPaddockJob,
         {7},
         false,
         {"Cropped Areas | VEK has found one or more Cropped Areas in your selected areas.\n\nThe current activity "
          "cannot be performed on Cropped Areas.\n\nWould you like to remove the Cropped Areas from your selected "
          "areas list?\n\n(They will need to be removed before you can proceed)"},
         {},
         2},
        {"crop on a paddock job, Yes",
         CropOnPaddockJob,
         {6},
         true,
         {"Cropped Areas | VEK has found one or more Cropped Areas in your selected areas.\n\nThe current activity "
          "cannot be performed on Cropped Areas.\n\nWould you like to remove the Cropped Areas from your selected "
          "areas list?\n\n(They will need to be removed before you can proceed)"},
         {},
         1},
        {"paddock on a crop job, Cancel",
         PaddockOnCropJob,
         {2},
         false,
         {"Paddock Areas | VEK has found one ore more Paddock Areas in your selected areas.\n\nThe current activity "
          "cannot be performed on Paddock Areas.\n\nWould you like to remove Paddock Areas from your selected areas "
          "list?\n\n(They will need to be removed before you can proceed)"},
         {},
         2},
        {"paddock on a crop job with the Wendmoor setting", WendmoorPaddockOnCropJob, {}, true, {}, {}, 2},
        {"two areas on a one-area job",
         TwoOnSingle,
         {},
         false,
         {},
         "Only one area can be selected for this operation.\n\nYou will need to remove any area's not included in "
         "this activity before proceeding.",
         2},
        {"no area", NoArea, {}, false, {"Areas | Please select at least one area before proceeding."}, {}, 0},
        {"worked area 0",
         ZeroWorked,
         {},
         false,
         {"Areas | Please specify the Worked Area before proceeding.\n\nPlease try again."},
         {},
         1},
        {"worked area -5",
         NegativeWorked,
         {},
         false,
         {"Areas | Please specify the Worked Area before proceeding.\n\nPlease try again."},
         {},
         1},
        {"seeding with a cropped area of -5",
         NegativeCropArea,
         {},
         false,
         {"Areas | Please specify the Cropped Area before proceeding.\n\nPlease try again."},
         {},
         1},
        {"irrigated area 0",
         ZeroIrrigated,
         {},
         false,
         {"Areas | Please specify the Irrigated Area before proceeding.\n\nPlease try again."},
         {},
         1},
        {"crop over 1.5 times, No",
         CropOverOneAndAHalf,
         {7},
         false,
         {"Areas | The area you have entered of 90.01 ha is greater than 1.5 times the Cropped area of 60 ha\n\nDo you "
          "wish to proceed?"},
         {},
         1},
        {"crop over 1.5 times, Yes",
         CropOverOneAndAHalf,
         {6},
         true,
         {"Areas | The area you have entered of 90.01 ha is greater than 1.5 times the Cropped area of 60 ha\n\nDo you "
          "wish to proceed?"},
         {},
         1},
        {"crop at 1.5 times", CropAtOneAndAHalf, {}, true, {}, {}, 1},
        {"paddock over its workable area",
         PaddockOverWorkable,
         {7},
         false,
         {"Areas | The area you have entered of 51 ha is greater than the \"Maximum Workable\" area of 50 ha\n\nDo you "
          "wish to proceed?"},
         {},
         1},
        {"seeding without cropped area",
         SeedingNoCropArea,
         {},
         false,
         {"Areas | Please specify the Cropped Area before proceeding.\n\nPlease try again."},
         {},
         1},
        {"seeding over the arable area",
         SeedingOverArable,
         {7},
         false,
         {"Areas | The Cropped area you have entered is greater than the Arable area of 50 ha\n\nDo you wish to "
          "proceed?"},
         {},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TOp op;
        if (c.Setup == ZeroIrrigated)
            op = {1147, true, true, true, false, true, {0, 11}};
        // The job starts out with several areas allowed, since with one area allowed the second
        // pick would replace the first and there would be nothing to refuse. The limit is imposed
        // after the picks.
        if (c.Setup == TwoOnSingle)
            op = {1145, true};
        if (c.Setup == SeedingNoCropArea || c.Setup == SeedingOverArable || c.Setup == NegativeCropArea)
            op = {1144, true, true, true, false, true, {0, 15}};
        Job(op);
        // Assigned for each case, so the setting is off again for those that follow the Wendmoor
        // one.
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, c.Setup == WendmoorPaddockOnCropJob);
        auto page = Open();
        switch (c.Setup) {
        case CropOnPaddockJob:
            page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
            page->AddSelection(Item(*page, CF::PdkCreek));
            // Both areas are picked while the job still accepts them; the change comes afterwards,
            // so it is the exit check that meets the unsuitable row. The paddock cases below work
            // the same way with the other flag.
            Op.UsesCroppedAreas = false;
            break;
        case PaddockOnCropJob:
        case WendmoorPaddockOnCropJob:
            page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
            page->AddSelection(Item(*page, CF::PdkCreek));
            Op.UsesPaddocks = false;
            break;
        case TwoOnSingle:
            page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
            page->AddSelection(Item(*page, CF::PdkCreek));
            Op.MultipleAllowed = false;
            break;
        case NoArea:
            break;
        case ZeroWorked:
        case ZeroIrrigated:
            page->AddSelection(Item(*page, CF::PdkCreek));
            // Column 5 is the worked area and row 1 the first area. ApplyEdit() enters the text
            // the way the grid takes an edit, so the page's own handling of the change runs too.
            page->grdSelectedAreas->ApplyEdit(5, 1, QStringLiteral("0"));
            break;
        case NegativeWorked:
            page->AddSelection(Item(*page, CF::PdkCreek));
            page->grdSelectedAreas->ApplyEdit(5, 1, QStringLiteral("-5"));
            break;
        case NegativeCropArea:
            page->AddSelection(Item(*page, CF::PdkCreek));
            // Column 4 is the cropped area. The worked area is set to 10 afterwards, so it is
            // positive at the exit and the cropped area is the one value left to object to.
            page->grdSelectedAreas->ApplyEdit(4, 1, QStringLiteral("-5"));
            page->grdSelectedAreas->ApplyEdit(5, 1, QStringLiteral("10"));
            break;
        case CropOverOneAndAHalf:
        case CropAtOneAndAHalf:
            page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
            // Top's wheat covers 60, and 1.5 times that is 90. Exactly 90 goes through without a
            // question and 90.01 asks, so the limit itself is still allowed.
            page->grdSelectedAreas->ApplyEdit(5, 1, c.Setup == CropAtOneAndAHalf ? QStringLiteral("90") : QStringLiteral("90.01"));
            break;
        case PaddockOverWorkable:
            page->AddSelection(Item(*page, CF::PdkCreek));
            // Two edits in a row: the message is expected to name 51, the later value, against
            // Creek's workable 50.
            page->grdSelectedAreas->ApplyEdit(5, 1, QStringLiteral("51.9"));
            page->grdSelectedAreas->ApplyEdit(5, 1, QStringLiteral("51"));
            break;
        case SeedingNoCropArea:
            page->AddSelection(Item(*page, CF::PdkCreek));
            page->grdSelectedAreas->ApplyEdit(4, 1, QStringLiteral("0"));
            page->grdSelectedAreas->ApplyEdit(5, 1, QStringLiteral("10"));
            break;
        case SeedingOverArable:
            page->AddSelection(Item(*page, CF::PdkCreek));
            page->grdSelectedAreas->ApplyEdit(4, 1, QStringLiteral("51"));
            break;
        }
        // Picking and editing may have produced messages of their own; clearing them here leaves
        // those of the exit. The answers are queued just before the step that uses them.
        Shell.Messages.clear();
        Shell.MessageAnswers = c.Answers;
        bool passed = false, aborted = false;
        QString error;
        try {
            page->PanelExit(true);
            passed = true;
        } catch (const EAbort &) {
            // EAbort says that the user has already been told, so it is recorded apart from an
            // Exception, whose text is compared with Error. The check below requires a failed exit
            // to be one or the other, not both.
            aborted = true;
        } catch (const Exception &e) {
            error = e.Message();
        }
        EXPECT_EQ(passed, c.Passes);
        EXPECT_EQ(MessageTexts(), c.Messages);
        EXPECT_EQ(error, c.Error);
        if (!c.Passes) {
            EXPECT_EQ(aborted, c.Error.isEmpty());
        }
        EXPECT_EQ(page->SelectedRowCount(), c.RowsAfter);
    }
}

TEST_F(AreaPage, GoingBackRunsNoChecks)
{
    Job({1151, true, true, false, true, true, {0, 14}});
    auto page = Open();
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    page->AddSelection(Item(*page, CF::PdkCreek, QStringLiteral("A")));
    // Both changes would stop a forward exit, one with a question and the other with an error.
    // Leaving backwards with neither shows that the checks were skipped.
    Op.UsesCroppedAreas = false;
    Op.MultipleAllowed = false;
    page->PanelExit(false);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Back from a harvest delivery lets several areas be picked again.
    EXPECT_TRUE(Op.MultipleAllowed);
    // The page counts as left only by going forward; the next test sees this flag become true that
    // way.
    EXPECT_FALSE(page->HasBeenLeft);
}

TEST_F(AreaPage, ChangedAreaIsHandledOnceMore)
{
    PadWizGlobals::ViticultureOnlyDataset = true;
    auto page = Open();
    page->AddSelection(Item(*page, CF::PdkCreek));
    // The first exit forward sets the reference: Creek at 50, nothing changed yet. A later exit is
    // compared with it.
    page->PanelExit(true);
    EXPECT_FALSE(WizardData().AreaChanged);
    EXPECT_TRUE(page->HasBeenLeft);
    // The panels adjusted their rows; then the user comes back and changes the area.
    WizardData().AreaChangeHandled = {16};
    page->PanelEntry();
    page->grdSelectedAreas->ApplyEdit(5, 1, QStringLiteral("45"));
    Shell.Messages.clear();
    page->PanelExit(true);
    EXPECT_TRUE(WizardData().AreaChanged);
    EXPECT_TRUE(WizardData().AreaChangeHandled.isEmpty());
    EXPECT_EQ(MessageTexts(), QStringList{"Area Selection | You have modified the total area size.  Please check each "
                                          "page where you have data entered to confirm that newly computed figures are "
                                          "correct."});
    EXPECT_DOUBLE_EQ(WizardData().AreaList->Items(0)->WorkedArea, 45);
}

TEST_F(AreaPage, EditedSeedingJobKeepsItsAreas)
{
    Job({1144, true, true, true, false, true, {}});
    WizardData().EditMode = true;
    WizardData().EditActivityID = 15;
    // The job is being edited and its wizard has no activities, so the page learns through this
    // hook which activity pages exist; here that is 15, the one under edit. The hook is cleared by
    // the test itself.
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().HasActivityPage = [](int id) { return id == 15; };
    auto area = AreaInfo::CloneAreaInfo(TAreaInfo());
    area->PdkID = CF::PdkCreek;
    area->Pdk = QStringLiteral("Creek");
    area->Farm = QStringLiteral("North");
    area->CropCode = QStringLiteral("A");
    area->CropID = CF::CropWheat;
    // Neither 33 nor its difference from the cropped 40 is a default of Creek, so a page that
    // applied its worked-area default while loading would show up as another figure in the row.
    area->WorkedArea = 33;
    area->CropArea = 40;
    WizardData().AreaList->Add(std::move(area));
    auto page = Open();
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().HasActivityPage = nullptr;
    // The edited job's area as it was saved: no worked-area default while loading.
    EXPECT_EQ(Rows(*page), QStringList{"Creek/A=33"});
    EXPECT_TRUE(WizardData().EditPanelsReady);
    // The notice and the ordinary selection area share a stack, and the notice has to be the page
    // in front.
    auto *lower = qobject_cast<QStackedWidget *>(page->pnlEditingSeeding->parentWidget());
    EXPECT_EQ(lower->currentWidget(), page->pnlEditingSeeding);
    EXPECT_TRUE(page->lblEditingSeeding->text().startsWith(QStringLiteral("Information Notice\n\nSeeding / Planting")));
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().HasActivityPage = [](int id) { return id == 15; };
    try {
        // The refusal is an Exception with a text, so reaching the next line is the failure. The
        // hook was set again just before, since it had been cleared after opening.
        page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
        ADD_FAILURE() << "no seeding notice";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("sizes of the areas invoved.\r\rTo add extra areas")));
    }
    Registry::Entry<PadWizGlobals::TJobEditorHooks>().HasActivityPage = nullptr;
}

// Top picked as a whole paddock holds two crops in the season (wheat "A" on 60, barley "B" on 30): leaving the
// page asks which the job is for. The crop chosen takes the row at its area, "the whole paddock" keeps the paddock,
// and Cancel keeps the page with the row as it was; a sowing is never asked, it makes the paddock's crop.
TEST_F(AreaPage, AWholePaddockWithTwoCropsAsksWhichCropTheJobIsFor)
{
    // Row is compared as a beginning, not in full: "10/B/30" fixes the area taken over from the
    // barley, while "10/#/" leaves the area of the whole paddock open.
    const struct {
        const char *Name;
        int Operation;
        const char *Choice; // the list row's beginning; empty: Cancel; null: never asked
        bool Leaves;
        const char *Row; // the row's paddock and code
    } cases[] = {
        {"the barley", 1145, "Barley (B)", true, "10/B/30"},
        {"the wheat", 1145, "Wheat Mace (A)", true, "10/A/60"},
        {"the whole paddock", 1145, "The whole paddock", true, "10/#/"},
        {"cancelled", 1145, "", false, "10/#/"},
        {"a sowing", 1144, nullptr, true, "10/#/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TOp op;
        op.ID = c.Operation;
        if (c.Operation == 1144)
            op.Activities = {0, 15};
        Job(op);
        QStringList offered;
        int asked = 0;
        // The runner takes the place of showing a modal dialog: it gets the form, works its
        // controls and returns the result. A form without the crop list is rejected, but it is
        // counted too, so an unexpected dialog makes the count wrong.
        KeyForms::SetModalRunner([&](QDialog *Form) {
            ++asked;
            auto *list = Form->findChild<QListWidget *>(QStringLiteral("lbCrops"));
            if (!list)
                return int(QDialog::Rejected);
            // The offered texts are collected before a choice is made, so the cancelled case
            // checks them as well.
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            const QString choice = QLatin1String(c.Choice ? c.Choice : "");
            if (choice.isEmpty()) {
                Form->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
                return Form->result();
            }
            // The row is found by the beginning of its text, which lets a case say "The whole
            // paddock" for the longer entry in the list.
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().startsWith(choice))
                    list->setCurrentRow(i);
            Form->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
            return Form->result();
        });
        std::unique_ptr<TAreaPanelForm> page = Open();
        page->AddSelection(Item(*page, CF::PdkTop));
        bool left = true;
        try {
            page->PanelExit(true);
        } catch (const EAbort &) {
            left = false;
        }
        // Removed before the first check, because the runner holds references to locals of this
        // loop pass and must not be called after it.
        KeyForms::SetModalRunner(nullptr);
        EXPECT_EQ(asked, c.Choice ? 1 : 0);
        if (c.Choice) {
            EXPECT_EQ(offered, (QStringList{"Wheat Mace (A)", "Barley (B)", "The whole paddock (no crop)"}));
        }
        EXPECT_EQ(left, c.Leaves);
        ASSERT_EQ(page->SelectedRowCount(), 1);
        const TAreaInfo *row = page->RowArea(1);
        EXPECT_TRUE(QStringLiteral("%1/%2/%3").arg(row->PdkID).arg(row->CropCode).arg(row->WorkedArea).startsWith(
            QLatin1String(c.Row)))
            << row->CropCode.toStdString() << " " << row->WorkedArea;
    }
}

TEST_F(AreaPage, DialogCancelPutsTheAreasAndTheMapSelectionBack)
{
    WizardData().EditMode = true;
    WizardData().EditActivityID = 16;
    // The worked areas 12.25 and 7 differ from the defaults 90 and 50, so restoring the job cannot
    // be confused with picking the paddocks afresh. Top is linked to map object 801 and Creek to
    // none, which puts both kinds through the restore.
    for (int pdk : {CF::PdkTop, CF::PdkCreek}) {
        auto area = std::make_unique<TAreaInfo>();
        area->PdkID = pdk;
        area->Pdk = pdk == CF::PdkTop ? QStringLiteral("Top") : QStringLiteral("Creek");
        area->Farm = QStringLiteral("North");
        area->Year = Year;
        area->WorkedArea = pdk == CF::PdkTop ? 12.25 : 7;
        area->CropArea = area->WorkedArea;
        area->MapObjectID = pdk == CF::PdkTop ? 801 : -999;
        WizardData().AreaList->Add(std::move(area));
    }
    // The map selection is a list of its own with its own area objects, so Cancel has to restore
    // it separately from the job's areas.
    auto mapped = std::make_unique<TAreaInfo>();
    mapped->PdkID = CF::PdkTop;
    mapped->MapObjectID = 801;
    mapped->WorkedArea = 12.25;
    WizardData().MapAreaInfo->Add(std::move(mapped));
    const QStringList areasBefore = AreaListText(*WizardData().AreaList);
    const QStringList mapBefore = AreaListText(*WizardData().MapAreaInfo);

    // The dialog shows the job's two areas; the user clears them and cancels.
    QStringList shown;
    // Queued first, as the next call blocks until the dialog closes. The rows are read before
    // clearing, to show that the dialog opened with the job's areas.
    WhenDialogShown([&](TAreaPanelForm *dialog) {
        shown = Rows(*dialog);
        dialog->btnClearSelectedAreas->click();
        dialog->btCancel->click();
    });
    EXPECT_FALSE(AreaPanel::ShowAreasDialog(0));
    EXPECT_EQ(shown, (QStringList{"Top/#=12.25", "Creek/#=7"}));
    EXPECT_EQ(AreaListText(*WizardData().AreaList), areasBefore);
    EXPECT_EQ(AreaListText(*WizardData().MapAreaInfo), mapBefore);

    // OK runs the exit checks: with no area left the dialog stays open until cancelled.
    Shell.MessageAnswers.clear();
    // The first OK finds no area, shows the message and leaves the dialog open, so the same step
    // can add Creek and press OK again. Without the second OK the call below would not return.
    WhenDialogShown([&](TAreaPanelForm *dialog) {
        dialog->btnClearSelectedAreas->click();
        dialog->btOK->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->AddSelection(Item(*dialog, CF::PdkCreek));
        dialog->btOK->click();
    });
    // The step has merely been queued so far, so clearing here still comes before its messages.
    Shell.Messages.clear();
    EXPECT_TRUE(AreaPanel::ShowAreasDialog(0));
    EXPECT_EQ(MessageTexts(), QStringList{"Areas | Please select at least one area before proceeding."});
    ASSERT_EQ(WizardData().AreaList->Count(), 1);
    EXPECT_EQ(WizardData().AreaList->Items(0)->PdkID, CF::PdkCreek);
}

TEST_F(AreaPage, HelpContextAndSingleAreaPanel)
{
    Job({1144, false, true, true, false, true, {0, 15}});
    auto page = Open();
    page->PanelActivate();
    EXPECT_EQ(page->property("HelpContext").toInt(), 9924);
    EXPECT_EQ(AreaPanel::GetAreaPageHelpContext(1150), 9843);
    // An operation without a help page of its own gives 0.
    EXPECT_EQ(AreaPanel::GetAreaPageHelpContext(1179), 0);
    EXPECT_EQ(page->pgSelectedAreas->currentWidget(), page->SingleAreaTab);
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("B")));
    EXPECT_EQ(page->lblSAPdk->text(), QStringLiteral("Top"));
    EXPECT_EQ(page->lblSAFarm->text(), QStringLiteral("North"));
    EXPECT_EQ(page->edSAWorkedArea->text(), QStringLiteral("30"));
    // Typing the cropped area sets the worked area too.
    page->edSACropArea->setFocus();
    // Real key presses are sent so that the field's change handling runs as it does for a user.
    // The typed 25 reaches column 4, column 5 and the job's total, replacing the crop's default of
    // 30.
    page->edSACropArea->clear();
    QTest::keyClicks(page->edSACropArea, QStringLiteral("25"));
    EXPECT_EQ(page->grdSelectedAreas->Cells(4, 1), QStringLiteral("25"));
    EXPECT_EQ(page->grdSelectedAreas->Cells(5, 1), QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(WizardData().TotalWorkedArea, 25);
}

TEST_F(AreaPage, PageWithTwoAreasAsTheUserSeesIt)
{
    Job({1145});
    auto page = Open();
    page->resize(900, 640);
    page->show();
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    page->AddSelection(Item(*page, CF::PdkCreek));
    // Lets pending layout and painting finish, so the picture saved below shows the rows just
    // added.
    QApplication::processEvents();
    EXPECT_EQ(Rows(*page), (QStringList{"Top/A=60", "Creek/#=50"}));
    EXPECT_EQ(page->grdSelectedAreas->Cells(0, 1), QStringLiteral("Top (North)"));
    EXPECT_EQ(page->grdSelectedAreas->Cells(1, 1), QStringLiteral("Wheat Mace"));
    EXPECT_EQ(page->paInfo->text(), QStringLiteral("  Total Area Selected : 110.000 ha "));
    SaveShot(page.get(), QStringLiteral("area_page_two_areas.png"));
}

} // namespace

namespace {

TEST_F(AreaPage, SortAndHideOptionsRebuildTheLists)
{
    auto page = Open();
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    // "Paddock/Crop" sorts paddock first, clears the selection and is remembered.
    page->rbCroppedAreasSortByPdk->click();
    EXPECT_TRUE(Rows(*page).isEmpty());
    EXPECT_FALSE(page->rbCroppedAreasSortByCrop->isChecked());
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizSortByCropPdk"), true));
    // Sorted by paddock, the first heading of the outline is the farm; it replaces the crop that
    // leads in the default order.
    EXPECT_EQ(page->moCroppedAreas->Items(1)->Text, QStringLiteral("North"));
    page->AddSelection(Item(*page, CF::PdkCreek));
    // "Hide Paddock List" hides the paddock tab, clears the selection and stores the shown state.
    page->cbHideFullPaddocksList->click();
    EXPECT_TRUE(Rows(*page).isEmpty());
    EXPECT_FALSE(page->pgSourceAreas->isTabVisible(page->pgSourceAreas->indexOf(page->tbsUnCroppedAreas)));
    // The box says "hide" but the stored option says "show", so ticking it writes false and
    // unticking it writes true.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizShowPdkTab"), true));
    page->cbHideFullPaddocksList->click();
    EXPECT_TRUE(page->pgSourceAreas->isTabVisible(page->pgSourceAreas->indexOf(page->tbsUnCroppedAreas)));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("WizShowPdkTab"), false));
}

TEST_F(AreaPage, OneAreaJobPicksAFarmsPaddocksInTurn)
{
    Job({1145, false, false, true});
    auto page = Open();
    TMultiOutline *outline = page->moUnCroppedAreas;
    ASSERT_FALSE(outline->MultiSelect);
    const int north = outline->GetTextItem(QStringLiteral("North"));
    ASSERT_GT(north, 0);
    // An expanded farm item picks nothing.
    outline->SetSelectedItem(north);
    page->OutlineClick(outline);
    EXPECT_TRUE(Rows(*page).isEmpty());
    // Collapsed, its paddocks are picked one after the other: the last one stays.
    outline->Items(north)->Collapse();
    outline->SetSelectedItem(north);
    page->OutlineClick(outline);
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=90"});
    EXPECT_EQ(page->pgSelectedAreas->currentWidget(), page->SingleAreaTab);
    EXPECT_EQ(page->lblSAPdk->text(), QStringLiteral("Top"));
}

TEST_F(AreaPage, VineyardModelsNeedAWeatherStationWithData)
{
    PadWizGlobals::ViticultureOnlyDataset = true;
    // Kept as a local for the whole test, so that the edition setting lasts until the end of the
    // test and is undone with the object.
    const TVitOnlyByFlag edition;
    ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), true, 0);
    Job({1179, false, true, false, false, true, {0, 6}});
    // The paddock's station is its rain gauge; a gauge that is no station names none.
    Exec(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 4, 'Hilltop')"));
    // Three situations: no gauge at all, gauge 9 that matches no station, and gauge 4 that was
    // inserted above as Hilltop but has no data. The first two get the same message, the third
    // asks for data.
    const struct {
        int Gauge;
        QString Message;
    } cases[] = {
        {0, "Please configure a Weather Station for this paddock via the \"Farms and Paddocks List\" configuration "
            "menu before proceeding."},
        {9, "Please configure a Weather Station for this paddock via the \"Farms and Paddocks List\" configuration "
            "menu before proceeding."},
        {4, "You must have data for this Weather Station before proceeding. \n\nPlease select the \"Update\" button "
            "to import Weather Station data."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Gauge);
        Exec(QStringLiteral("UPDATE PdkStats SET GaugeId = %1 WHERE PdkID = %2").arg(c.Gauge).arg(CF::PdkVines));
        auto page = Open();
        // Only the perennial crops are listed; the single area shows its phenology page.
        EXPECT_EQ(page->moCroppedAreas->ItemCount(), 2);
        EXPECT_EQ(page->pgSingleArea->currentIndex(), 1);
        page->AddSelection(Item(*page, CF::PdkVines, QStringLiteral("A")));
        EXPECT_EQ(page->lblWeatherStation->text(), c.Gauge == 4 ? QStringLiteral("Hilltop") : QString());
        // The button goes by the gauge number and not by the station's name: gauge 9 enables it
        // although the label beside it is empty.
        EXPECT_EQ(page->btnUpdateWeather->isEnabled(), c.Gauge > 0);
        Shell.Messages.clear();
        EXPECT_THROW(page->PanelExit(true), EAbort);
        EXPECT_EQ(MessageTexts(), QStringList{Op.Operation + QStringLiteral(" | ") + c.Message});
    }
}

TEST_F(AreaPage, ButtonsFollowTheSelection)
{
    TAreaList *seen = nullptr;
    QString seenYear;
    // Stands in for the groups screen and keeps what it was given. Returning true reports a
    // change, which makes the page build its lists again.
    Registry::Entry<PaddockServices::TShowManagementGroupsHook>() = [&](TAreaList *areas, const QString &year) {
        seen = areas;
        seenYear = year;
        return true;
    };
    auto page = Open();
    EXPECT_FALSE(page->btnClearSelectedAreas->isEnabled());
    EXPECT_FALSE(page->btnMaintainMgmntGroups->isEnabled());
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    EXPECT_TRUE(page->btnClearSelectedAreas->isEnabled());
    EXPECT_TRUE(page->btnMaintainMgmntGroups->isEnabled());
    // The groups screen gets the job's areas and season; the lists are built again after a change.
    page->btnMaintainMgmntGroups->click();
    // The same pointer, so the screen works on the job's own list and not on a copy. The row still
    // shown below proves that the selection survives the rebuilding of the lists.
    EXPECT_EQ(seen, WizardData().AreaList.get());
    EXPECT_EQ(seenYear, Year);
    EXPECT_EQ(AreaListText(*WizardData().AreaList).size(), 1);
    EXPECT_EQ(Rows(*page), QStringList{"Top/A=60"});
    page->btnClearSelectedAreas->click();
    EXPECT_TRUE(Rows(*page).isEmpty());
    EXPECT_EQ(page->paInfo->text(), QStringLiteral("  All areas deselected"));
    EXPECT_FALSE(page->btnClearSelectedAreas->isEnabled());
    // The lite edition has no management groups.
    Version::Flags().UseCropOnly = true;
    page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
    page->btnMaintainMgmntGroups->click();
    EXPECT_EQ(Shell.TrapTexts(), QStringList{"AreaPanel.btnMaintainMgmntGroupsClick(): Sorry, no management groups in VEK Lite"});
}

} // namespace

namespace {

// The page inside the wizard framework: its events come in the framework's order, leaving forward runs the
// checks, going back runs none.
TEST_F(AreaPage, AsTheWizardsAreaPage)
{
    // The wizard prepared by SetUp is taken away, because ShowWizard() makes its own and the
    // global pointer must refer to that one.
    ovWizard::WizardForm = nullptr;
    Wizard.reset();
    GlobalTools::InitUnit();
    QWidget first;
    first.setObjectName(QStringLiteral("First"));
    auto *global = new TovWizardGlobal(&first);
    global->setObjectName(QStringLiteral("ovWizardGlobal1"));
    new TovWizardPanel(&first);
    // Activity 0 is the area page and 16 a bare page that follows it, which gives the area page
    // somewhere to go forward to.
    global->OnBuildActivityList = [](QObject *, QList<int> &list) { list = {0, 16}; };
    global->OnCreateForm = [](QObject *, int id, QWidget *&form) {
        if (id == 0) {
            form = AreaPanel::CreateAreaPage(nullptr);
            return;
        }
        form = new QWidget;
        form->setObjectName(QStringLiteral("Sundries"));
        new TovWizardPanel(form);
    };
    QStringList shown;
    QStringList rowsOnLeaving;
    auto current = [] { return ovWizard::WizardForm->CurrentForm ? ovWizard::WizardForm->CurrentForm->objectName() : QString(); };
    // Each entry is one visit to a page and ends by moving on. They run one by one from the event
    // loop while ShowWizard() is blocking, so the wizard can finish a page change before the next
    // step looks at the current page.
    std::vector<std::function<void()>> steps = {
        [&] { ovWizard::WizardForm->NextClick(); },
        [&] {
            shown << current();
            TAreaPanelForm *page = AreaPanel::AreaPanelForm();
            page->AddSelection(Item(*page, CF::PdkTop, QStringLiteral("A")));
            page->AddSelection(Item(*page, CF::PdkCreek));
            ovWizard::WizardForm->NextClick();
        },
        [&] {
            shown << current();
            // Taken on the page after, so these are the areas as the exit left them, including the
            // crop chosen for Creek.
            rowsOnLeaving = AreaListText(*WizardData().AreaList);
            // The job no longer takes crops: going back asks nothing.
            Op.UsesCroppedAreas = false;
            ovWizard::WizardForm->PreviousClick();
        },
        [&] {
            shown << current();
            Shell.Messages.clear();
            Shell.MessageAnswers = {7};
            // Forward again the crop must go first; No stays on the page.
            try {
                // A refused exit raises EAbort. It has to be caught here, since an exception
                // leaving the step would skip the scheduling of the next one and the wizard would
                // stay open.
                ovWizard::WizardForm->NextClick();
            } catch (const EAbort &) {
            }
            shown << current();
            ovWizard::WizardForm->PreviousClick();
        },
        [&] {
            shown << current();
            ovWizard::WizardForm->done(QDialog::Rejected);
        },
    };
    auto queue = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    auto next = std::make_shared<std::function<void()>>();
    *next = [queue, next] {
        // Ends the chain when the steps are used up or the wizard has gone, so no step runs
        // against a missing form.
        if (queue->empty() || !ovWizard::WizardForm)
            return;
        auto step = queue->front();
        // Taken off the queue before it runs, so a step cannot be started twice. The next one is
        // scheduled after this one has returned.
        queue->pop_front();
        step();
        QTimer::singleShot(0, *next);
    };
    QTimer::singleShot(0, *next);
    ovWizard::ShowWizard(&first);
    // Forward to the areas, forward to Sundries, back to the areas, a refused step forward that
    // stays on the areas, and back to the first page. The repeated name in the middle is the
    // refusal.
    EXPECT_EQ(shown, (QStringList{"AreaPanelForm", "Sundries", "AreaPanelForm", "AreaPanelForm", "First"}));
    // Creek picked as a whole paddock holds one crop in the season: leaving forward puts the job on it, at the
    // crop's area.
    EXPECT_EQ(rowsOnLeaving, (QStringList{"10/A/60/60/-999", "11/A/40/40/-999"}));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Cropped Areas"));
    // The page was destroyed with the wizard, and the accessor must not keep pointing at it.
    EXPECT_EQ(AreaPanel::AreaPanelForm(), nullptr);
    GlobalTools::DoneUnit();
}

} // namespace

TEST_F(AreaPage, MapClicksPickPaddockObjectsAndTheirAreas)
{
    // Top's boundary (100 units) and arable area (90 units); object 999 belongs to no paddock.
    Exec(
        QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) VALUES "
                       "(1, 5010, 101, 10, '', '#', 0)"));
    Exec(
        QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) VALUES "
                       "(1, 6010, 102, 10, '', '#', 0)"));
    // Clicks report an object's area in map units, and the page turns it into hectares.
    // Multiplying by the scale lets the figures below be read as hectares: 100 * scale is expected
    // as 100 in the row.
    const double scale = PadGlobals::AreaScale();
    auto page = Open();
    // Unticked, a click picks whole paddocks; ticked, further down, it picks crops.
    page->cbMapObjectSelectionMode->setChecked(false);
    const auto selected = [] { return AreaListText(*WizardData().MapAreaInfo); };

    // The boundary, then the arable area of the same paddock: only the arable area stays.
    page->MapViewObjectClick(101, 100 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=100"});
    // Both objects belong to Top, and adding them would count the same ground twice, giving 190.
    // The arable area takes the place of the boundary, in the row as well as in the map's list.
    page->MapViewObjectClick(102, 90 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=90"});
    EXPECT_EQ(page->RowArea(1)->MapObjectID, 102) << "the row is linked to the object left selected";
    ASSERT_EQ(selected().size(), 1);
    EXPECT_TRUE(selected()[0].endsWith(QStringLiteral("/102")));
    EXPECT_TRUE(page->paInfo->text().startsWith(QStringLiteral("  ")));
    EXPECT_TRUE(page->paInfo->text().contains(QStringLiteral("90.000"))) << page->paInfo->text().toStdString();
    EXPECT_TRUE(page->paInfo->text().contains(QStringLiteral("(Area selected) Total Area : 90.000")));

    // Clicked again with an area more than 5% larger: the row takes the new area.
    page->MapViewObjectClick(102, 90 * 1.06 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=95.4"});
    EXPECT_TRUE(page->paInfo->text().contains(QStringLiteral("(Area updated from 90.000")))
        << page->paInfo->text().toStdString();
    // Within 5%: the click deselects the object and, as it was the row's only one, the row.
    page->MapViewObjectClick(102, 90 * 1.06 * 1.04 * scale);
    EXPECT_TRUE(Rows(*page).isEmpty());
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_TRUE(page->paInfo->text().contains(QStringLiteral("deselected")));

    // An object of no paddock asks to assign it; No changes nothing.
    int assigned = 0;
    // Stands for the user choosing a paddock: it links the object to Creek and returns true. After
    // that the page can find the paddock and carries on with the same click, so no further click
    // is needed to get the row.
    Registry::Entry<PaddockServices::TPickPaddockForMapObjectHook>() = [&](int ObjectID) {
        ++assigned;
        MapLinks::CreateMapDataLinks(CF::PdkCreek, ObjectID, 0, QStringLiteral("PdkMapID"), 0);
        return true;
    };
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrNo};
    page->MapViewObjectClick(999, 20 * scale);
    EXPECT_EQ(Shell.Messages.value(0).Text,
              QStringLiteral("The object you selected has not been assigned... \n\nWould you like to assign a paddock "
                             "or arable area to it now?"));
    EXPECT_EQ(assigned, 0);
    EXPECT_TRUE(Rows(*page).isEmpty());
    // Yes: assigned to Creek and picked as Creek's area.
    Shell.MessageAnswers = {VekMessage::mrYes};
    page->MapViewObjectClick(999, 20 * scale);
    EXPECT_EQ(assigned, 1);
    EXPECT_EQ(Rows(*page), QStringList{"Creek/#=20"});
    Registry::Entry<PaddockServices::TPickPaddockForMapObjectHook>() = nullptr;

    // A sub-area drawn for the job adds to its area's row; its second click takes it off again.
    WizardData().SubAreaMapObjects = std::make_unique<QList<int>>(QList<int>{701});
    WizardData().SubAreaAreaInfo = std::make_unique<TAreaList>();
    auto drawn = AreaInfo::CloneAreaInfo(*Item(*page, CF::PdkCreek));
    WizardData().SubAreaAreaInfo->Add(std::move(drawn));
    // 5 is added to Creek's 20 in the same row, and the second click takes it off again and leaves
    // the row at 20.
    page->MapViewObjectClick(701, 5 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Creek/#=25"});
    page->MapViewObjectClick(701, 5 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Creek/#=20"});
    WizardData().SubAreaMapObjects.reset();
    WizardData().SubAreaAreaInfo.reset();

    // With "Select Crops" a crop's object picks that crop; the crops list stays the page's.
    Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) VALUES "
                        "(1, 8010, 103, 10, '2024', 'A', 0)"));
    page->btnClearSelectedAreas->click();
    page->cbMapObjectSelectionMode->setChecked(true);
    // The row takes the clicked object's 50 and not the crop's listed 60.
    page->MapViewObjectClick(103, 50 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Top/A=50"});
    page->MapViewObjectClick(103, 50 * scale);
    EXPECT_TRUE(Rows(*page).isEmpty());
    // The crop must still be found in the page's list after being picked and dropped, so the
    // selection did not take the list's own area away.
    EXPECT_EQ(Item(*page, CF::PdkTop, QStringLiteral("A"))->PdkID, CF::PdkTop);
    // An object of no crop of the season.
    Shell.Messages.clear();
    // Object 102 is linked to Top as a paddock and to no crop, so with crops being picked there is
    // nothing to match it with, and the page says so.
    page->MapViewObjectClick(102, 90 * scale);
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("Unable to find Cropped Area list item for object!?"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(AreaPage, MapClicksOnZonePolygonsPickTheirPaddocks)
{
    ProgramOptions::Flags().PdkZones = true;
    // Zones 801 and 802 lie in Top; 803 in no paddock.
    Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) VALUES "
                        "(1, 9001, 801, 10, '', '#', 0)"));
    Exec(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) VALUES "
                        "(1, 9002, 802, 10, '', '#', 0)"));
    // A click on an object in this list is handled as a zone. That is why 801 and 802 add up to 15
    // on Top's row, where two ordinary objects of one paddock replace each other.
    WizardData().MapObjects = std::make_unique<QList<int>>(QList<int>{801, 802, 803});
    const double scale = PadGlobals::AreaScale();
    auto page = Open();
    page->MapViewObjectClick(801, 10 * scale);
    page->MapViewObjectClick(802, 5 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=15"}) << "both zones on the paddock's row";
    page->MapViewObjectClick(803, 7 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=15"}) << "a zone of no paddock picks nothing";
    // Clicked again, 801 takes its own 10 off the row and leaves the 5 of zone 802.
    page->MapViewObjectClick(801, 10 * scale);
    EXPECT_EQ(Rows(*page), QStringList{"Top/#=5"});
    WizardData().MapObjects.reset();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(AreaPage, TheMapPicksWhatTheListsWerePicking)
{
    auto page = Open();
    page->pgSourceAreas->setCurrentWidget(page->tbsCroppedAreas);
    // Set to the opposite of what is expected, so the tick seen after changing to the map must
    // come from the change of tab.
    page->cbMapObjectSelectionMode->setChecked(false);
    page->pgMethod->setCurrentWidget(page->tbsMap);
    EXPECT_TRUE(page->cbMapObjectSelectionMode->isChecked()) << "from the crops tab: crops";
    page->pgMethod->setCurrentWidget(page->tbsLists);
    EXPECT_EQ(page->pgSourceAreas->currentWidget(), page->tbsCroppedAreas);

    // From the paddocks of a job on paddocks: whole paddocks; back on the lists the paddocks show again.
    page->pgSourceAreas->setCurrentWidget(page->tbsUnCroppedAreas);
    page->pgMethod->setCurrentWidget(page->tbsMap);
    EXPECT_FALSE(page->cbMapObjectSelectionMode->isChecked());
    page->pgMethod->setCurrentWidget(page->tbsLists);
    EXPECT_EQ(page->pgSourceAreas->currentWidget(), page->tbsUnCroppedAreas);
}
