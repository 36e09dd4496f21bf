// The entry page base on the chemical lines' work table: value rules by field type (a null reads as 0, the last
// failed check gives the message), the job's entry-row count through new, cancelled, edited, deleted and cleared
// rows, the leaving rule for a half-typed row, Ctrl+Enter when the row cannot be posted, and the note for a second
// row of an item.
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/db/Version.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/entry/panels/MultiPanel.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/dbUtil.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/Settings.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

class TTestPanel : public TMultiPanelForm {
public:
    TTestPanel(int ActivityID = 3, const QString &WorkTable = QStringLiteral("ChemRecsWork"))
        : TMultiPanelForm(ActivityID, WorkTable)
    {
    }
    using TMultiPanelForm::eventFilter;
    using TMultiPanelForm::PanelEntry;
    using TMultiPanelForm::PanelExit;

protected:
    void SaveRecords() override {}
};

class MultiPanelTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        WizardData().Reset();
        LSJobServices::LSWizardData().EntryRowCount = 0;
        Panel = std::make_unique<TTestPanel>();
    }
    void TearDown() override
    {
        Panel.reset();
        WizardData().Reset();
        TVekDataFixture::TearDown();
    }
    TovQuery &Rows() { return *Panel->NewRecs; }
    void AddLine(int ConID)
    {
        Rows().Append();
        Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConID);
        Rows().Post();
    }
    std::unique_ptr<TTestPanel> Panel;
};

TEST_F(MultiPanelTest, RulesByFieldTypeWithNullAsZeroAndTheLastFailedMessage)
{
    Rows().Append();
    const struct {
        const char *Field;
        QVariant Value;
        int Flags;
        bool Pass;
        const char *Message;
    } cases[] = {
        {"Rate", QVariant(), crNonZero, false, "%s must be non Zero"},
        {"Rate", QVariant(), crAboveZero, false, "%s must be more than zero"},
        {"Rate", QVariant(), crZeroOrAbove, true, ""},
        {"Rate", -1.0, crNonZero | crZeroOrAbove | crAboveZero, false, "%s must be more than zero"},
        {"Rate", -1.0, crNonZero | crZeroOrAbove, false, "%s must be Zero and above"},
        {"Rate", 0.4, crAboveZero, true, ""},
        {"ConID", 0, crAboveZero, false, "%s must be more than zero"},
        {"ConID", 1, crAboveZero | crNonZero, true, ""},
        {"ConID", -1, crZeroOrAbove, false, "%s must be Zero and above"},
        {"Target", QStringLiteral(""), crNonZero | crAboveZero, true, ""},
    };
    for (const auto &c : cases) {
        TField *field = Rows().FieldByName(QLatin1String(c.Field));
        field->SetValue(c.Value);
        QString message;
        EXPECT_EQ(TMultiPanelForm::CheckColumnRule({field, c.Flags}, message), c.Pass) << c.Field << " " << c.Flags;
        EXPECT_EQ(message, QLatin1String(c.Message)) << c.Field << " " << c.Flags;
    }
    // Only a field's own rules colour its cells.
    Panel->AddColumnRule(Rows().FieldByName(QStringLiteral("Cost")), crAboveZero);
    EXPECT_TRUE(Panel->CellFailsRules(Rows().FieldByName(QStringLiteral("Cost"))));
    EXPECT_FALSE(Panel->CellFailsRules(Rows().FieldByName(QStringLiteral("Rate"))));
    Rows().FieldByName(QStringLiteral("Cost"))->SetAsFloat(2);
    EXPECT_FALSE(Panel->CellFailsRules(Rows().FieldByName(QStringLiteral("Cost"))));
    Rows().Cancel();
}

TEST_F(MultiPanelTest, EntryRowCountFollowsNewCancelledDeletedAndClearedRows)
{
    int &count = WizardData().EntryRowCount;
    // An empty new row is no line; once typed into it counts, and dropped it counts no more.
    Rows().Append();
    EXPECT_EQ(count, 0);
    Rows().FieldByName(QStringLiteral("Rate"))->SetAsFloat(2);
    EXPECT_EQ(count, 1);
    Rows().Cancel(); // a new row dropped
    EXPECT_EQ(count, 0);
    Rows().Append();
    Rows().Cancel();
    EXPECT_EQ(count, 0);
    AddLine(301);
    AddLine(302);
    EXPECT_EQ(count, 2);
    Rows().Edit();
    Rows().FieldByName(QStringLiteral("Rate"))->SetAsFloat(3);
    Rows().Cancel(); // a stored row's edit dropped
    EXPECT_EQ(count, 2);
    Rows().Delete();
    EXPECT_EQ(count, 1);
    AddLine(303);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 2); // the livestock job's count moves alike
    Panel->ClearAllRows();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 0);
    // Not in the crop-only edition.
    Version::Flags().UseCropOnly = true;
    AddLine(304);
    Version::Flags().UseCropOnly = false;
    EXPECT_EQ(count, 1);
    EXPECT_EQ(LSJobServices::LSWizardData().EntryRowCount, 0);
    Panel->ClearAllRows();
    EXPECT_TRUE(Rows().IsEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "0");
    // Without a wizard window Finish is not the page's to decide.
    EXPECT_TRUE(Panel->UpdateFinishState());
}

TEST_F(MultiPanelTest, LeavingPostsATypedRowAndDropsAnEmptyOne)
{
    int &count = WizardData().EntryRowCount;
    Rows().Append();
    Rows().FieldByName(QStringLiteral("Rate"))->SetAsFloat(2); // the first column (ConID) left empty
    Panel->PanelExit();
    EXPECT_EQ(Rows().State(), dsBrowse);
    EXPECT_TRUE(Rows().IsEmpty());
    EXPECT_EQ(count, 0);
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(301);
    Panel->PanelExit();
    EXPECT_EQ(Rows().State(), dsBrowse);
    EXPECT_EQ(Rows().RecordCount(), 1);
    EXPECT_EQ(count, 1);
}

TEST_F(MultiPanelTest, CtrlEnterAppendsAfterAPostAndNotAfterAFailedOne)
{
    AddLine(301);
    Rows().Edit();
    Rows().FieldByName(QStringLiteral("Rate"))->SetAsFloat(1);
    QTest::keyClick(Panel->Selections, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Rows().State(), dsInsert);
    EXPECT_EQ(WizardData().EntryRowCount, 1); // the new row is empty yet
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Rate FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "1");
    // A row that cannot be posted stays being typed; no row is added.
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(302);
    Rows().BeforePost = [](TDataSet *) { throw EDatabaseError(QStringLiteral("refused")); };
    QTest::keyClick(Panel->Selections, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Rows().State(), dsInsert);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "1");
    EXPECT_EQ(WizardData().EntryRowCount, 2);
    Rows().BeforePost = nullptr;
    Rows().Cancel();
}

TEST_F(MultiPanelTest, ASecondRowOfAnItemGetsTheNoteAndStaysUnlessTheEditorIsLoadingOtherErrorsAreReportedOnce)
{
    AddLine(301);
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(301);
    EXPECT_THROW(Rows().Post(), EAbort);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.at(0).Caption, QStringLiteral("Data Entry Item"));
    EXPECT_EQ(Shell.Messages.at(0).Text,
              QStringLiteral("You have already entered this item. Please select another before continuing."));
    EXPECT_EQ(Rows().State(), dsInsert);
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // Another item posts.
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(302);
    Rows().Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecsWork"), QStringLiteral("VekWorkLocal")), "2");
    // While the job editor loads, the error reaches the loader, which drops the row itself.
    WizardData().EditMode = true;
    WizardData().EditPanelsReady = false;
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(301);
    try {
        Rows().Post();
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(Errors::IsDuplicateKeyError(e)) << e.Message().toStdString();
    }
    Rows().Cancel();
    EXPECT_EQ(Shell.Messages.size(), 1);
    // Any other refusal is reported once, under the page's routine, and the row stays being typed.
    WizardData().EditPanelsReady = true;
    Rows().FieldByName(QStringLiteral("Rate"))->SetRequired(true);
    Rows().Append();
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(303);
    EXPECT_THROW(Rows().Post(), EAbort);
    EXPECT_EQ(Shell.TrapTexts(), QStringList{"New Records Post: Field 'Rate' must have a value"});
    EXPECT_EQ(Rows().State(), dsInsert);
    Rows().Cancel();
}

} // namespace

TEST_F(MultiPanelTest, CostColumnsAreHiddenOnARecommendationUnlessShownThereAndComeBackWithoutTheirOwnRules)
{
    // Fields a page shows; BatchNo is left hidden by the page itself (no batch tracking).
    for (int i = 0; i < Rows().Fields().Count(); ++i)
        Rows().Fields()[i]->SetVisible(false);
    for (const char *name : {"ConID", "Rate", "Cost", "TotCst"})
        Rows().FieldByName(QLatin1String(name))->SetVisible(true);
    Rows().FieldByName(QStringLiteral("BatchNo"))->SetVisible(false);
    Panel->Selections->setVisible(true);
    const auto shown = [this] {
        QStringList names;
        for (int i = 0; i < Panel->Selections->ColumnCount(); ++i)
            names << Panel->Selections->ColumnField(i)->FieldName();
        return names.join(u',');
    };
    const struct {
        int PABRMode, Conversion;
        bool Setting, Visible;
    } cases[] = {
        {1, 0, false, false}, // a recommendation
        {1, 0, true, true},   // a recommendation with its costs shown by the setting
        {1, 3, false, true},  // converted into actuals
        {0, 0, false, true},  // actuals
        {2, 0, false, true},  // a plan
    };
    for (const auto &c : cases) {
        PABR::Context().CurrentPABRMode = c.PABRMode;
        PABR::Context().PABRConversion = c.Conversion;
        ProgramOptions::Flags().ShowPdkRexCosts = c.Setting;
        EXPECT_EQ(TMultiPanelForm::CostsVisible(), c.Visible) << c.PABRMode << c.Conversion << c.Setting;
        Panel->SetCostFieldsVisible();
        // The base page keeps none of the columns as its own: TotCst follows too.
        EXPECT_EQ(shown(), c.Visible ? QStringLiteral("ConID,Rate,Cost,TotCst") : QStringLiteral("ConID,Rate"))
            << c.PABRMode << c.Conversion << c.Setting;
        EXPECT_FALSE(Rows().FieldByName(QStringLiteral("BatchNo"))->Visible());
    }
    PABR::ResetPABRContext();
    ProgramOptions::Flags().ShowPdkRexCosts = false;
    // Without a CostHa field there is no total to show.
    Panel->UpdateTotalCost();
    EXPECT_TRUE(Panel->TotCostHa->isHidden());
}

// A machinery mix: work costed by the hour ("T" in any cost type) takes the mix's rate per area unit times the job's
// worked area as its hours, rounded to 2 places; other work keeps its hours. A row of the same work is updated in
// place. Saving the rows as a mix stores hours per area unit.
TEST_F(MultiPanelTest, AMachineryMixGivesHourlyWorkItsHoursFromTheWorkedAreaAndIsSavedPerAreaUnit)
{
    TDirect direct;
    Direct = &direct;
    ExecValues(
        QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, ContractCostType, LabourCostType, "
                       "WorkCostType, FuelCostType) VALUES (1, 51, 'Disc', 0, 'H', 'H', 'H', 'T'), "
                       "(1, 52, 'Roll', 0, 'H', 'H', 'H', 'H')"));
    ExecValues(QStringLiteral("INSERT INTO MachMixes (ClientID, MixName, MethodID, Rate) VALUES (1, 'Till & Roll', 51, "
                              "0.3333), (1, 'Till & Roll', 52, 0.5)"));
    WizardData().TotalWorkedArea = 10;
    Panel = std::make_unique<TTestPanel>(12, QStringLiteral("WorkRecsWork"));
    Rows().Append();
    Rows().FieldByName(QStringLiteral("MethodId"))->SetAsInteger(52);
    Rows().FieldByName(QStringLiteral("Hours"))->SetAsFloat(4);
    Rows().Post();
    Q_EMIT Panel->ToolsMenu->aboutToShow();
    ASSERT_EQ(Panel->ChooseMix->actions().size(), 1);
    QAction *item = Panel->ChooseMix->actions().first();
    EXPECT_EQ(item->text(), QStringLiteral("Till && Roll"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    item->trigger();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MethodId, Hours FROM WorkRecsWork ORDER BY MethodId"), true),
              (QStringList{"51|3.33", "52|4"}));
    EXPECT_EQ(WizardData().EntryRowCount, 2);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();

    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = qobject_cast<TMixesForm *>(Dialog);
        form->MixName->setText(QStringLiteral("Again"));
        form->btOK()->click();
        return form->result();
    });
    Panel->SaveAsMix1Click();
    KeyForms::SetModalRunner(nullptr);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MethodID, Rate FROM MachMixes WHERE MixName = 'Again' ORDER BY "
                                       "MethodID")),
              (QStringList{"51|0.333", "52|0.4"}));
    // Pages without mixes offer none.
    Panel = std::make_unique<TTestPanel>(16, QStringLiteral("SundRecsWork"));
    Q_EMIT Panel->ToolsMenu->aboutToShow();
    EXPECT_FALSE(Panel->ChooseMix->menuAction()->isEnabled());
    Direct = nullptr;
}

// A page with tips shows them as the shared setting says: the activity's own text, else the general one; the Tools
// item turns them off for every page made after, and is hidden on a page without tips.
TEST_F(MultiPanelTest, TipsFollowTheSharedSettingWithTheActivitysTextOrTheGeneralOne)
{
    class TTipsPanel : public TTestPanel {
    public:
        explicit TTipsPanel(int ActivityID) : TTestPanel(ActivityID)
        {
            TipPanel = new QWidget(ovWizardPanel1);
            TipPanel->setObjectName(QStringLiteral("TipPanel"));
            TipText = new QLabel(TipPanel);
            TipText->setObjectName(QStringLiteral("TipText"));
            Spacer = new QWidget(ovWizardPanel1);
            Spacer->setObjectName(QStringLiteral("paSpacer"));
        }
        using TTestPanel::PanelEntry;
        QWidget *TipPanel, *Spacer;
        QLabel *TipText;
    };
    SettingsStoreFixture::Use();
    auto release = qScopeGuard([] { SettingsStoreFixture::Release(); });
    ExecValues(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Tips) VALUES (3, 'Chemical "
                              "Applications', 'Pick the chemicals'), (7, 'Fertiliser', NULL)"));
    const QString general = QStringLiteral("Use the tools menu to add new items\nCtrl-Enter to add another line");
    for (const auto &[activity, text] : {std::pair{3, QStringLiteral("Pick the chemicals")}, std::pair{7, general}}) {
        TTipsPanel page(activity);
        page.PanelEntry();
        EXPECT_FALSE(page.TipPanel->isHidden()) << activity;
        EXPECT_FALSE(page.Spacer->isHidden()) << activity;
        EXPECT_TRUE(page.ShowTips->isVisible()) << activity;
        EXPECT_TRUE(page.ShowTips->isChecked()) << activity;
        EXPECT_EQ(page.TipText->text(), text) << activity;
    }
    {
        TTipsPanel page(3);
        page.PanelEntry();
        page.ShowTips->trigger();
        EXPECT_TRUE(page.TipPanel->isHidden());
        EXPECT_TRUE(page.Spacer->isHidden());
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadShowTips"), true));
    }
    TTipsPanel later(3);
    later.PanelEntry();
    EXPECT_FALSE(later.ShowTips->isChecked());
    EXPECT_TRUE(later.TipPanel->isHidden());
    later.ShowTips->trigger();
    EXPECT_FALSE(later.TipPanel->isHidden());
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(5, QStringLiteral("PadShowTips"), false));
    // The base page has no tips.
    Panel->PanelEntry();
    EXPECT_FALSE(Panel->ShowTips->isVisible());
}

// The navigator's Insert appends at the end wherever the cursor is; Delete on no rows does nothing else.
TEST_F(MultiPanelTest, NavigatorInsertAppendsAndDeleteOnNoRowsOnlyRefreshes)
{
    TPickNavigator *navigator = Panel->DBNavigator1;
    EXPECT_EQ(navigator->Button(TPickNavigator::nbInsert)->toolTip(),
              QStringLiteral("Adds a new row to enter new data"));
    navigator->Button(TPickNavigator::nbDelete)->click();
    EXPECT_TRUE(Rows().IsEmpty());
    EXPECT_EQ(WizardData().EntryRowCount, 0);
    AddLine(301);
    AddLine(302);
    Rows().First();
    navigator->Button(TPickNavigator::nbInsert)->click();
    ASSERT_EQ(Rows().State(), dsInsert);
    Rows().FieldByName(QStringLiteral("ConID"))->SetAsInteger(303);
    navigator->Button(TPickNavigator::nbPost)->click();
    QStringList order;
    for (Rows().First(); !Rows().Eof(); Rows().Next())
        order << Rows().FieldByName(QStringLiteral("ConID"))->AsString();
    EXPECT_EQ(order, (QStringList{"301", "302", "303"}));
    EXPECT_EQ(WizardData().EntryRowCount, 3);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Entering a read-only column moves to the next editable one, wrapping round, or the previous one after Shift+Tab
// or Left; Tab goes forward again.
TEST_F(MultiPanelTest, AReadOnlyColumnIsSkippedInTheDirectionOfTheLastKey)
{
    for (int i = 0; i < Rows().Fields().Count(); ++i)
        Rows().Fields()[i]->SetVisible(false);
    for (const char *name : {"ConID", "Rate", "TotUnits"})
        Rows().FieldByName(QLatin1String(name))->SetVisible(true);
    Rows().FieldByName(QStringLiteral("ConID"))->SetReadOnly(true);
    Panel->Selections->setVisible(true);
    Global::SetGridColumnsFromFields(&Rows(), Panel->Selections);
    Rows().FieldByName(QStringLiteral("ConID"))->SetReadOnly(false);
    AddLine(301);
    Rows().FieldByName(QStringLiteral("ConID"))->SetReadOnly(true);
    TDBGrid *grid = Panel->Selections;
    const auto enter = [grid](int Column) {
        grid->setCurrentIndex(grid->model()->index(0, 2 - Column % 2));
        grid->setCurrentIndex(grid->model()->index(0, Column));
        return grid->ColumnField(grid->currentIndex().column())->FieldName();
    };
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Backward;
        const char *Lands;
    } cases[] = {{Qt::Key_Tab, Qt::NoModifier, false, "Rate"},
                 {Qt::Key_Backtab, Qt::ShiftModifier, true, "TotUnits"},
                 {Qt::Key_Left, Qt::NoModifier, true, "TotUnits"},
                 {Qt::Key_Right, Qt::NoModifier, false, "Rate"}};
    for (const auto &c : cases) {
        QKeyEvent key(QEvent::KeyPress, c.Key, c.Modifiers);
        Panel->eventFilter(grid, &key);
        EXPECT_EQ(Panel->BackwardNav, c.Backward) << c.Key;
        EXPECT_EQ(enter(0), QLatin1String(c.Lands)) << c.Key;
    }
    Rows().FieldByName(QStringLiteral("ConID"))->SetReadOnly(false);
}

// A list item made from the page: the grid offers it and a new row holds it; an item not in the list adds no row.
TEST_F(MultiPanelTest, ANewListItemIsOfferedAndEnteredAsANewRow)
{
    ExecValues(
        QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type) VALUES (1, 301, 'Glyphosate', "
                       "2), (1, 305, 'Paraquat', 2)"));
    std::unique_ptr<TovQuery> items = dbUtil::OpenQuery(
        QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE Type = 2 ORDER BY Consumable"),
        dbUtil::ooReRaise);
    Panel->AddNewItemRow(items.get(), 999, QStringLiteral("ConID"), QStringLiteral("Consumable"),
                         QStringLiteral("ConID"));
    EXPECT_TRUE(Rows().IsEmpty());
    EXPECT_EQ(Rows().State(), dsBrowse);
    Panel->AddNewItemRow(items.get(), 305, QStringLiteral("ConID"), QStringLiteral("Consumable"),
                         QStringLiteral("ConID"));
    ASSERT_EQ(Rows().State(), dsInsert);
    EXPECT_EQ(Rows().FieldByName(QStringLiteral("ConID"))->AsInteger(), 305);
    EXPECT_EQ(WizardData().EntryRowCount, 1);
    QStringList offered;
    for (const TDBGrid::TPickItem &item : Panel->Selections->PickList(QStringLiteral("ConID")))
        offered << item.Text + u'=' + item.Value.toString();
    EXPECT_EQ(offered, (QStringList{"Glyphosate=301", "Paraquat=305"}));
    Rows().Cancel();
}

// A crop mix sets the variety with its crop, rate, depth and spacing; only the open client's mix of that name is
// applied. With no rows nothing is asked.
TEST_F(MultiPanelTest, ACropMixSetsTheVarietyWithItsCropAndOnlyTheOpenClientsMixIsApplied)
{
    ExecValues(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (7, 'Wheat')"));
    ExecValues(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (71, 7, 'Scout'), "
                              "(72, 7, 'Mace')"));
    ExecValues(QStringLiteral("INSERT INTO CropMixes (ClientID, MixName, VarietyID, Rate, SowDepth, RowSpacing) VALUES "
                              "(1, 'Wheat', 71, 80, 3, 25), (2, 'Wheat', 72, 60, 4, 30)"));
    Panel = std::make_unique<TTestPanel>(15, QStringLiteral("CropRecsWork"));
    Q_EMIT Panel->ToolsMenu->aboutToShow();
    ASSERT_FALSE(Panel->ChooseMix->actions().isEmpty());
    Panel->ChooseMix->actions().first()->trigger();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT VarietyId, CropId, SowRate, SowDepth, Rowspacing FROM CropRecsWork"), true),
        QStringList{"71|7|80|3|25"});
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Shown again, the page puts the cursor in the first column of its rows.
TEST_F(MultiPanelTest, ActivatingThePageSelectsTheFirstColumn)
{
    AddLine(301);
    Panel->Selections->setVisible(true);
    Panel->show();
    TDBGrid *grid = Panel->Selections;
    grid->setCurrentIndex(grid->model()->index(0, 2));
    Panel->ovWizardPanel1->OnActivate(Panel.get());
    EXPECT_EQ(grid->currentIndex().column(), 0);
    EXPECT_EQ(grid->currentIndex().row(), 0);
}
