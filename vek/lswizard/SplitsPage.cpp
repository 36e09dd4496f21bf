/*
 * Runs the wizard page on which source mobs ticked in an outline are split into, or joined to, the
 * destination lines of the LSSplits work table. Ticks, posted or deleted lines and activation all
 * lead to CheckSplit, which turns sources and lines into the state of the wizard's Commit and Next
 * buttons. One source may have several lines, but several sources may have only one; the tick and
 * grid handlers both enforce this. Loading keeps the handlers quiet while the page fills. A split
 * in animal mode leaves through PrepareSplitAnimals; otherwise PanelPost hands the sources to
 * PostSplitJob.
 */
#include "vek/lswizard/SplitsPage.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/widgets/PickForms.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/lswizard/LSPageControls.h"
#include "vek/base/Registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

namespace {
const QString kPleaseNote = QStringLiteral("Please Note");

// Only informs: a caller that must stop the action throws EAbort afterwards or takes the change
// back itself.
void Note(const QString &Text)
{
    VekMessage::ShowMessageBox(kPleaseNote, kPleaseNote, Text, VekMessage::mkNote, VekMessage::taCenter);
}

const char *const kInstructions =
    "<b>Splitting and Joining Mobs</b><ol><li>Select the date of the split or join.</li><li>Select the mob to be "
    "split (or the mobs to be joined) on the left.</li><li>Create or select the destination mob codes in the grid "
    "below, with the number of animals and the destination paddock of each.</li></ol><p><b>Note:</b> animals may "
    "not be joined to the mob they are split from.</p><p><b>Note:</b> one mob may be split into many mobs, while "
    "many mobs may only be joined into one mob.</p>";

} // namespace

// The order matters: the work query has to be open before the data source and SetupFields can use
// it, and the handlers come last because they reach for the controls and the dataset.
TSplitsForm::TSplitsForm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("SplitsForm"));
    setWindowTitle(QStringLiteral("Split or Join Mobs"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Split and Join Stock Classes (Mob Code)"));
    ovWizardPanel1 = frame.Panel;
    paTitle = frame.Title;
    stOnlyView = frame.OnlyView;
    QVBoxLayout *main = frame.Layout;

    paFromMobs = new QWidget(ovWizardPanel1);
    auto *from = new QHBoxLayout(paFromMobs);
    from->setContentsMargins(0, 0, 0, 0);
    auto *sources = new QVBoxLayout;
    const TFarmCategoryRow pickers = MakeFarmCategoryRow(paFromMobs, QStringLiteral("Farm"));
    laFarm = pickers.FarmLabel;
    cbFarm = pickers.Farm;
    laCategory = pickers.CategoryLabel;
    cbStock = pickers.Category;
    sources->addLayout(pickers.Layout);
    MO = MakeMobOutline(paFromMobs, true);
    sources->addWidget(MO, 1);
    from->addLayout(sources, 3);
    reSplits = new QTextEdit(paFromMobs);
    reSplits->setObjectName(QStringLiteral("reSplits"));
    reSplits->setReadOnly(true);
    reSplits->setHtml(QLatin1String(kInstructions));
    from->addWidget(reSplits, 2);
    main->addWidget(paFromMobs, 1);

    paToMobs = new QWidget(ovWizardPanel1);
    auto *to = new QVBoxLayout(paToMobs);
    to->setContentsMargins(0, 5, 0, 0);
    DBNavigator1 = new TPickNavigator(paToMobs);
    DBNavigator1->setFixedSize(100, 25);
    to->addWidget(DBNavigator1);
    grdToMobs = new TDBGrid(paToMobs);
    grdToMobs->setObjectName(QStringLiteral("grdToMobs"));
    grdToMobs->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgEnterToTab | dgAllowInsert |
                         dgAllowDelete);
    to->addWidget(grdToMobs, 1);
    auto *footer = new QHBoxLayout;
    laTotalMobs = new QLabel(paToMobs);
    laTotalMobs->setObjectName(QStringLiteral("laTotalMobs"));
    laTotalText = new QLabel(QStringLiteral("Total to be split from original tally "), paToMobs);
    laTotal = new QLabel(paToMobs);
    laTotal->setObjectName(QStringLiteral("laTotal"));
    footer->addWidget(laTotalMobs);
    footer->addWidget(laTotalText);
    footer->addWidget(laTotal);
    footer->addStretch();
    to->addLayout(footer);
    main->addWidget(paToMobs, 1);
    // Stays hidden: it only collects the paddock names with their IDs, which FillDestPaddocks
    // copies into the grid's pick list.
    cbDestPaddock = new TwwDBComboBox(this);
    cbDestPaddock->SetMapList(true);
    cbDestPaddock->hide();

    tbToMobs = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSSplits ORDER BY [LineNo]"), true);
    dsToMobs = std::make_unique<TDataSource>(tbToMobs.get());
    SetupFields();
    grdToMobs->SetDataSource(dsToMobs.get());
    DBNavigator1->SetDataSource(dsToMobs.get());

    // A new line starts with no mob, marked by MobID -1. With sources ticked it proposes the
    // paddock of the last one and the head of all of them: sources of 120 and 80 give a Tally of
    // 200.
    tbToMobs->OnNewRecord = [this](TDataSet *) {
        SetReadOnlyValue("LineNo", LSSplitJoin::NextSplitLineNo());
        for (const char *f : {"MobID", "BreedID", "MarketCategoryID"})
            SetReadOnlyValue(f, -1);
        SetReadOnlyValue("AvgWeight", 0);
        SetReadOnlyValue("IARTally", 0);
        const QList<const TMobObj *> marked = MarkedSources();
        if (!marked.isEmpty()) {
            SetReadOnlyValue("DestinationPdkID", marked.last()->PdkID);
            SetReadOnlyValue("Tally", SourceTotal());
        }
    };
    // Refuses a further line in a join before it exists. An empty table passes -1, the same value
    // as a line without a mob. Note has already given the reason, so EAbort can stop the insert
    // silently.
    tbToMobs->BeforeInsert = [this](TDataSet *) {
        if (Loading)
            return;
        const int current = tbToMobs->IsEmpty() ? -1 : CurrentLine().MobID;
        if (LSSplitJoin::JoinRefused(int(MarkedSources().size()), current)) {
            Note(LSSplitJoin::JoinIntoOneText);
            throw EAbort();
        }
    };
    // The line's attributes go first, while the cursor is still on the line and CurrentLine can
    // give its LineNo.
    tbToMobs->BeforeDelete = [this](TDataSet *DataSet) {
        if (DataSet->IsEmpty())
            return;
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSAttributes WHERE [LineNo] = %1").arg(CurrentLine().LineNo));
    };
    // Shared by post, cancel and delete. CheckSplit may itself post an open line and so come back
    // here through AfterPost; that inner run finds nothing being edited, so it does not post
    // again.
    const auto changed = [this](TDataSet *) {
        if (Loading)
            return;
        LSWizardData().JobChanged = true;
        CheckSplit();
    };
    tbToMobs->AfterPost = changed;
    tbToMobs->AfterCancel = changed;
    tbToMobs->AfterDelete = changed;
    // A line that cannot be posted is given up without a message.
    tbToMobs->OnPostError = [this](TDataSet *, EDatabaseError &, TDataAction &Action) {
        Action = daAbort;
        // Cancel ends the edit and fires AfterCancel, so the totals and buttons are worked out
        // again without the rejected values.
        tbToMobs->Cancel();
    };
    DBNavigator1->BeforeAction = [this](TPickNavigator::TNavigateBtn Button) {
        if (Button == TPickNavigator::nbInsert) {
            // New lines go at the end of the grid, not at the cursor.
            tbToMobs->Append();
            // The line has been appended, so the navigator's own insert must not follow.
            throw EAbort();
        }
        // With no line to delete, the button only refreshes the view and its own action is
        // dropped.
        if (Button == TPickNavigator::nbDelete && tbToMobs->IsEmpty()) {
            tbToMobs->Refresh();
            throw EAbort();
        }
    };
    // Yellow marks the cells the user may fill in; highlighted and focused cells keep their own
    // colours. Tally loses its yellow in a join, when SourceSelectionChanged makes the field
    // read-only.
    grdToMobs->OnCalcCellColors = [this](TDBGrid *, TField *F, int State, bool Highlight, TCellAttributes &A) {
        if (!F || Highlight || (State & gsFocused) != 0 || ViewOnly())
            return;
        // The mob code is typed through its dialog, so it counts as editable though the field is read-only.
        const QString n = F->FieldName();
        if ((!F->ReadOnly() && (n == QLatin1String("Tally") || n == QLatin1String("DestinationPdkID"))) ||
            n == QLatin1String("MobCode"))
            A.Brush = QColor(Qt::yellow);
    };
    grdToMobs->SetCellDialog(QStringLiteral("MobCode"),
                             [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { edtMobCodeCustomDlg(); }); });

    // An exception must not escape from a slot into Qt's event loop, so the handlers connected
    // below run inside Guarded.
    const auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    // The activated signal fires for a user's choice only, not for setCurrentIndex, so LoadPage
    // can set the combos without starting another refill.
    connect(cbFarm, &QComboBox::activated, this, guarded([this] { cbFarmChange(); }));
    connect(cbStock, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbFarmChange();
            }));
    MO->OnSelect = guarded([this] {
        if (!Loading)
            SourceSelectionChanged();
    });

    // Unless IsQuvoClient holds, the paddock list does not follow the farm and is filled once here
    // with -1. Otherwise cbFarmChange and LoadPage fill it for the chosen farm.
    ovWizardPanel1->OnCreate = [this](QObject *) {
        SetupPage();
        if (!LSSettings::IsQuvoClient())
            FillDestPaddocks(-1);
    };
    ovWizardPanel1->OnNew = [this](QObject *) { SetupPage(); };
    // EAbort means a quiet stop and is passed on to the wizard; other exceptions are shown with
    // the name of this page.
    ovWizardPanel1->OnEntry = [this](QObject *) {
        try {
            SetupPage();
            LoadPage();
        } catch (const EAbort &) {
            throw;
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(),
                                  QStringLiteral("Split and Join Stock Classes - ovWizardPanelEntry"));
        }
    };
    // The checks made during LoadPage for a new job return at once because Loading is set, so this
    // is the first one that sets the buttons. Clearing Loading here also frees the page when
    // loading ended in an exception.
    ovWizardPanel1->OnActivate = [this](QObject *) {
        Loading = false;
        CheckSplit();
    };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = CheckSplit(); };
    // A split with individual animals goes on to give the animals their mobs; a join moves them all.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) {
        // FCheckPassed is used rather than the result of CheckSplit, which is false for a split in
        // animal mode even when its lines are right. A view-only user can never pass the check, so
        // a stored job may be paged through without it.
        Forwards = LSPageSupport::IsAnimalMode() && MarkedSources().size() < 2 &&
                   (FCheckPassed || (LSWizardData().IsEdit && ViewOnly()));
    };
    ovWizardPanel1->OnExit = [this](QObject *) {
        // The open line must be in the work table before PrepareSplitAnimals reads the lines from
        // there.
        if (Editing())
            tbToMobs->Post();
        // PrepareSplitAnimals looks up the stored job's animals in this list to decide which are
        // selected, so it is reloaded first.
        if (LSWizardData().IsEdit) {
            LSJobAnimals::JobAnimals().Clear();
            LSJobAnimals::AddJobAnimalsToList(LSWizardData().JobNo);
        }
        // Going back needs no animals prepared, so only a move forwards does this work.
        if (LSPageSupport::IsAnimalMode() && ovWizard::WizardForm && ovWizard::WizardForm->MovingForwards)
            PrepareSplitAnimals();
    };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    // The dataset is closed before its work tables are reset, and the outline is emptied before
    // FMobs, which was filled along with it.
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        tbToMobs->Close();
        LSSplitJoin::ResetSplitWorkTables();
        MO->Clear();
        FMobs.clear();
        LSWizardData().Mobs.Clear();
    };
}

// The outline is a child widget, deleted only by the QWidget base after this class's own members
// are gone. Emptying it here drops its nodes while those members still exist.
TSplitsForm::~TSplitsForm()
{
    MO->Clear();
}

// Without the livestock write right the check never passes, the mob dialog does not open and
// PanelPost saves nothing.
bool TSplitsForm::ViewOnly() const
{
    return !LSSettings::LSLivestockWrite();
}

TField *TSplitsForm::Field(const char *Name) const
{
    return tbToMobs->FieldByName(QLatin1String(Name));
}

// True while a line has changes that are not yet in the work table; code that reads the table
// posts first or passes the typed values along.
bool TSplitsForm::Editing() const
{
    return tbToMobs->State() == dsEdit || tbToMobs->State() == dsInsert;
}

// Needed because MobCode and Group are read-only to the user, as Tally is in a join. Callers have
// the dataset in edit or insert state before they use it.
void TSplitsForm::SetReadOnlyValue(const char *Name, const QVariant &Value)
{
    dbUtil::ForceFieldValue(Field(Name), Value, nullptr);
}

// Hides every field and then shows the four the user works with. The page calls it after each
// opening of tbToMobs. It also makes Tally editable again, so the read-only state of a join has to
// be set afterwards by SourceSelectionChanged.
void TSplitsForm::SetupFields()
{
    for (int i = 0; i < tbToMobs->Fields().Count(); ++i)
        tbToMobs->Fields()[i]->SetVisible(false);
    const struct {
        const char *Field, *Caption;
        int Width;
        bool ReadOnly;
    } shown[] = {{"MobCode", "Mob Code", 20, true},
                 {"Group", "Description", 20, true},
                 {"Tally", "Number", 10, false},
                 {"DestinationPdkID", "Destination Paddock", 30, false}};
    for (const auto &c : shown) {
        TField *f = Field(c.Field);
        f->SetVisible(true);
        f->SetDisplayLabel(QLatin1String(c.Caption));
        f->SetDisplayWidth(c.Width);
        f->SetReadOnly(c.ReadOnly);
    }
    // Keeps the total in step with the number as it changes, before the line is posted.
    Field("Tally")->OnChange = [this](TField *) { AppHooks::Guarded([this] { UpdateFooter(); }); };
}

// Refills the hidden combo and passes its entries on as text and ID pairs: the text is what the
// list is sorted by, the ID is what the line's DestinationPdkID refers to.
void TSplitsForm::FillDestPaddocks(int FarmID)
{
    dBLists::FillLSPaddocks(cbDestPaddock, -1, FarmID);
    QList<TDBGrid::TPickItem> items;
    for (int i = 0; i < cbDestPaddock->count(); ++i)
        items << TDBGrid::TPickItem{cbDestPaddock->itemText(i), cbDestPaddock->MappedValue(i).toInt()};
    // A sorted list, by paddock first.
    std::sort(items.begin(), items.end(), [](const TDBGrid::TPickItem &A, const TDBGrid::TPickItem &B) {
        return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0;
    });
    grdToMobs->SetPickList(QStringLiteral("DestinationPdkID"), items);
}

// Runs on create, on new and on each entry, so it must bear repeating. It disables controls for a
// view-only user but never enables them again.
void TSplitsForm::SetupPage()
{
    const TLSWizardData &w = LSWizardData();
    if (w.OperationID == 1176 && !w.OperationName.isEmpty())
        paTitle->setText(w.OperationName);
    const bool viewOnly = ViewOnly();
    stOnlyView->setVisible(viewOnly);
    if (viewOnly) {
        Global::DisableChildControls(paFromMobs, true);
        Global::DisableChildControls(paToMobs, true);
        DBNavigator1->setEnabled(false);
        grdToMobs->setEnabled(false);
        // The outline is no input box: the helper passes it over.
        MO->setEnabled(false);
    }
}

// Drops all destination lines. The dataset is closed while the work tables are reset and reopened
// to show the result, after which the field settings and the grid's data source are set anew.
void TSplitsForm::ResetPage()
{
    tbToMobs->Close();
    LSSplitJoin::ResetSplitWorkTables();
    tbToMobs->Open();
    SetupFields();
    grdToMobs->SetDataSource(dsToMobs.get());
    UpdateFooter();
}

// A new job gets its outline through cbFarmChange and starts without lines. An edited job takes
// both outline and lines from what was stored, and then runs the tick handler once so that Mobs,
// Tally and the buttons agree with them.
void TSplitsForm::LoadPage()
{
    TLSWizardData &w = LSWizardData();
    ResetPage();
    laFarm->setText(ShortFarmWord());
    // Set before the combos and the outline are filled, so that no half-loaded state is checked or
    // marked as a change.
    Loading = true;
    FillCombo(cbFarm, LSLookups::FarmComboItems(false, false));
    FillCombo(cbStock, LSLookups::CategoryComboItems(true, 0, false));
    SelectID(cbFarm, LSPageSupport::LoadComboConfigID(LSPageSupport::WizFromFarmKey));
    SelectID(cbStock, LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey));
    if (!w.IsEdit) {
        cbFarmChange();
        Loading = false;
        return;
    }
    LSEditRecs::TLSEditResult edit = SetupOutlineEdit(40, cbFarm, cbStock);
    // Only a failed result without nodes gives up, by pressing the wizard's Cancel; a failed one
    // that still has nodes is shown.
    if (!edit.OK && edit.Nodes.empty()) {
        Loading = false;
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    // A negative index leaves the farm chosen from the saved settings in place, and likewise the
    // category below.
    if (edit.FarmIndex >= 0)
        cbFarm->setCurrentIndex(edit.FarmIndex);
    if (edit.CategoryIndex >= 0)
        cbStock->setCurrentIndex(edit.CategoryIndex);
    FillOutline(std::move(edit.Nodes));
    if (LSSettings::IsQuvoClient())
        FillDestPaddocks(dBLists::GetFarmIDByName(cbFarm->currentText()));
    // The job's rows are put into the work table while the dataset is closed; reopening makes them
    // visible.
    tbToMobs->Close();
    LSSplitJoin::LoadJobSplitRows(w.JobNo);
    tbToMobs->Open();
    SetupFields();
    grdToMobs->SetDataSource(dsToMobs.get());
    tbToMobs->First();
    w.Mobs.Clear();
    // Must be cleared before the tick handler runs, as CheckSplit does nothing while it is set.
    Loading = false;
    SourceSelectionChanged();
    // Comes last: for a stored join the tick handler posts the Tally, which sets JobChanged
    // although the user has changed nothing.
    w.JobChanged = false;
}

// Remembers the ticks the outline starts with, so that SourceSelectionChanged can tell a new tick
// from an old one. Items count from 1, and those without Data are passed over.
void TSplitsForm::FillOutline(std::vector<LSEditRecs::TLSEditNode> Nodes)
{
    FillEditOutline(MO, std::move(Nodes), FMobs, true);
    FMarkedIndexes.clear();
    for (int i = 1; i <= MO->ItemCount(); ++i)
        if (MO->Items(i)->Data && MO->Items(i)->Selected())
            FMarkedIndexes << i;
}

// Another farm or category means other sources, so the lines entered so far are dropped with the
// old outline. During LoadPage the closing check has no effect.
void TSplitsForm::cbFarmChange()
{
    ResetPage();
    FillOutline(MobNodesAtJobMoment(cbFarm->currentText(), cbStock->currentText()));
    LSWizardData().Mobs.Clear();
    if (LSSettings::IsQuvoClient())
        FillDestPaddocks(cbFarm->currentData().toInt());
    CheckSplit();
}

// The caller does not own these mobs: use them before the outline is refilled and copy what must
// last, as SourceSelectionChanged does.
QList<const TMobObj *> TSplitsForm::MarkedSources() const
{
    return TickedMobs(MO);
}

// Ticks a source from code with the same consequences as a click. True means the mob was found in
// that paddock; the tick itself may have been taken back if it would have joined into several
// destinations.
bool TSplitsForm::MarkSource(int MobID, int PdkID, bool Marked)
{
    const bool found = TickMob(MO, MobID, PdkID, Marked);
    if (found && !Loading)
        SourceSelectionChanged();
    return found;
}

int TSplitsForm::SourceTotal() const
{
    int total = 0;
    for (const TMobObj *m : MarkedSources())
        total += m->Tally;
    return total;
}

// Gives a default line when the dataset is closed or has no row. The Editing test lets the first
// line count while it is still being entered. Null numbers become LineNo 0 and MobID -1.
LSSplitJoin::TSplitLine TSplitsForm::CurrentLine() const
{
    LSSplitJoin::TSplitLine l;
    if (!tbToMobs->Active() || (tbToMobs->IsEmpty() && !Editing()))
        return l;
    const auto intOf = [this](const char *Name, int Default) {
        const TField *f = Field(Name);
        return f->IsNull() ? Default : f->AsInteger();
    };
    l.LineNo = intOf("LineNo", 0);
    l.MobID = intOf("MobID", -1);
    l.MobCode = Field("MobCode")->AsString();
    l.YearBorn = Field("YearBorn")->AsString();
    l.SourceMobYearBorn = Field("SourceMobYearBorn")->AsString();
    return l;
}

// Brings everything that depends on the ticks up to date: it refuses a forbidden combination, sets
// whether Tally may be typed, rebuilds the wizard's Mobs and rewrites the number of a join.
void TSplitsForm::SourceSelectionChanged()
{
    TLSWizardData &w = LSWizardData();
    w.Mobs.Clear();
    QList<int> marked;
    for (int i = 1; i <= MO->ItemCount(); ++i)
        if (MO->Items(i)->Data && MO->Items(i)->Selected())
            marked << i;
    // Several sources into several destinations is not allowed. Only the new ticks are taken off:
    // with item 3 ticked before and item 5 added now, 5 is cleared and the list returns to 3
    // alone.
    if (marked.size() > 1 && LSSplitJoin::DestinationMobCount() > 1) {
        Note(LSSplitJoin::SplitOneText);
        for (int i : marked)
            if (!FMarkedIndexes.contains(i))
                MO->Items(i)->SetSelect(false);
        marked = FMarkedIndexes;
    }
    FMarkedIndexes = marked;
    const bool quvo = LSSettings::IsQuvoClient();
    TField *tally = Field("Tally");
    // A join's number is the sources' total.
    tally->SetReadOnly(!quvo && marked.size() > 1);
    int total = 0;
    for (const TMobObj *mob : MarkedSources()) {
        total += mob->Tally;
        // The key includes the paddock, so one mob ticked in two paddocks gives two entries.
        // Copies are stored, which keeps the list independent of the outline.
        w.Mobs.Add(mob->MobCode.trimmed() + QString::number(mob->PdkID), LSMobObjects::CopyMobObject(*mob));
    }
    // The single line of a join follows its sources at once: ticking mobs of 50 and 30 makes its
    // Tally 80. With no line yet there is nothing to write, and OnNewRecord supplies the total
    // later.
    if (tally->ReadOnly() && LSSplitJoin::DestinationMobCount() == 1 && !tbToMobs->IsEmpty()) {
        if (!Editing())
            tbToMobs->Edit();
        SetReadOnlyValue("Tally", total);
        tbToMobs->Post();
    }
    CheckSplit();
}

// The number being typed is not in the work table yet, so during an edit the line and its number
// are handed to DestinationTotal; a null Tally counts as 0.
void TSplitsForm::UpdateFooter()
{
    const LSSplitJoin::TSplitLine line = CurrentLine();
    const TField *tally = Field("Tally");
    const int total = Editing() ? LSSplitJoin::DestinationTotal(&line, tally->IsNull() ? 0 : tally->AsInteger())
                                : LSSplitJoin::DestinationTotal(nullptr, 0);
    laTotalMobs->setText(QStringLiteral("Total Mobs: %1").arg(LSSplitJoin::DestinationMobCount()));
    laTotal->setText(QString::number(total));
}

// Posts an open line, refreshes the footer, tests the split and sets the buttons. The result says
// whether the wizard may finish on this page, while FCheckPassed keeps whether the split itself is
// right.
bool TSplitsForm::CheckSplit()
{
    if (Loading)
        return false;
    const bool animalMode = LSPageSupport::IsAnimalMode();
    const bool join = MarkedSources().size() >= 2;
    // The buttons belong to the wizard, so they are left alone unless this page is the current
    // one. In animal mode a correct split of one source enables Next, and a correct join of two
    // enables Commit.
    const auto setButtons = [&](bool Ok) {
        if (!ovWizard::WizardForm || ovWizard::WizardForm->CurrentForm != this)
            return;
        if (!animalMode || join) {
            ovWizard::WizardForm->Commit->setEnabled(Ok);
            ovWizard::WizardForm->Next->setEnabled(false);
        } else {
            ovWizard::WizardForm->Commit->setEnabled(false);
            ovWizard::WizardForm->Next->setEnabled(Ok);
        }
    };
    bool ok = false;
    try {
        if (Editing()) {
            try {
                tbToMobs->Post();
            } catch (...) {
                setButtons(false);
                return false;
            }
        }
        UpdateFooter();
        // The line was posted above, so the total is taken from the work table alone, with no line
        // handed over.
        ok = !ViewOnly() &&
             LSSplitJoin::CheckSplit(MarkedSources(), CurrentLine(), LSSplitJoin::DestinationTotal(nullptr, 0),
                                     LSSplitJoin::DestinationMobCount(), LSSettings::IsQuvoClient());
        FCheckPassed = ok;
        setButtons(ok);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Mob Splits - Error Testing Exit Status (CanFinish)"));
        return false;
    }
    // A split with individual animals goes on to the animal page; it cannot finish here.
    return ok && (!animalMode || join);
}

// The picker comes from the registry, so without a registered one the cell does nothing; the same
// holds while no source is ticked. The source is preset only when there is exactly one, since a
// join has no single mob to offer.
void TSplitsForm::edtMobCodeCustomDlg()
{
    const QList<const TMobObj *> marked = MarkedSources();
    if (ViewOnly() || marked.isEmpty() || !Registry::Entry<LSWizard::TMobPicker>())
        return;
    const TLSWizardData &w = LSWizardData();
    LSWizard::TMobPickRequest request;
    request.Category = cbStock->currentText();
    request.OperationID = w.OperationID;
    request.Sequence = 99999999;
    request.AtDate = w.GetJobDate();
    if (LSSettings::IsQuvoClient() && marked.size() == 1)
        request.PresetMob = marked.first();
    std::unique_ptr<TMobObj> mob;
    // A cancelled dialog or one that returns no mob leaves the line as it was.
    if (!Registry::Entry<LSWizard::TMobPicker>()(request, mob) || !mob)
        return;
    TakeDestinationMob(*mob);
}

void TSplitsForm::TakeDestinationMob(const TMobObj &Mob)
{
    grdToMobs->viewport()->update();
    // BeforeInsert sees new lines only, but the dialog can also change the mob of an existing
    // line, so the rule is tested again with the chosen mob.
    if (LSSplitJoin::JoinRefused(int(MarkedSources().size()), Mob.MobID)) {
        Note(LSSplitJoin::JoinIntoOneText);
        throw EAbort();
    }
    // An empty table gets its first line here, with the defaults of OnNewRecord; otherwise the
    // chosen mob replaces that of the current line.
    if (!Editing()) {
        if (tbToMobs->IsEmpty())
            tbToMobs->Append();
        else
            tbToMobs->Edit();
    }
    SetReadOnlyValue("MobID", Mob.MobID);
    SetReadOnlyValue("MobCode", Mob.MobCode);
    SetReadOnlyValue("Group", Mob.Group);
    SetReadOnlyValue("SubCatID", Mob.SubCatID);
    SetReadOnlyValue("CatID", Mob.CatID);
    SetReadOnlyValue("YearBorn", Mob.YearBorn.trimmed());
    // Posting at once fires AfterPost, which marks the job changed and brings footer and buttons
    // up to date.
    tbToMobs->Post();
    grdToMobs->viewport()->update();
}

// Passes the split on to the animal selection page through the shared job context: the animals of
// the sources with their destinations, one row for the source and one for each destination line.
void TSplitsForm::PrepareSplitAnimals()
{
    using namespace LSAnimalContext;
    Global::BeginBusyCursor();
    // Restores the cursor on every way out, including an exception from a query.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TLSWizardData &w = LSWizardData();
    TAnimalJobContext &ctx = AnimalJobContext();
    ctx.SelectAnimalMode = samSplitJoin;
    ctx.SelectAnimalViewOnly = ViewOnly();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    animals.Clear();
    const QList<const TMobObj *> sources = MarkedSources();
    int total = 0, identified = 0;
    const TMobObj *last = nullptr;
    for (const TMobObj *mob : sources) {
        if (!mob)
            continue;
        if (w.IsEdit) {
            LSJobAnimals::LoadMobPdkAnimalsForJob(w.JobNo, w.Sequence(), mob->MobID, w.GetJobDate(), mob->PdkID,
                                                  animals, identified);
        } else {
            MobPdkAnimals::TMobPdkQuery query;
            query.MobID = mob->MobID;
            query.PdkID = mob->PdkID;
            query.Sequence = w.Sequence();
            query.Date = w.GetJobDate();
            identified = MobPdkAnimals::LoadAnimalsInMobPdkEx(query, &animals, true);
        }
        total += mob->Tally;
        last = mob;
    }
    struct TLine {
        int MobID, PdkID, Number;
        QString MobCode;
    };
    QList<TLine> lines;
    // Lines for which no mob has been chosen still have MobID -1 and are left out, as no animal
    // could be sent to them.
    std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(
        QStringLiteral("SELECT MobID, MobCode, DestinationPdkID, Tally FROM LSSplits WHERE [LineNo] >= 0 AND MobID "
                       "<> -1 ORDER BY [LineNo]"));
    for (q->First(); !q->Eof(); q->Next())
        lines.append({q->Field(0)->AsInteger(), q->Field(2)->AsInteger(), q->Field(3)->AsInteger(),
                      q->Field(1)->AsString()});
    const TStringList &stored = LSJobAnimals::JobAnimals();
    for (int i = 0; i < animals.Count(); ++i) {
        auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a)
            continue;
        // For a stored job, the animals found in its list are selected and keep the destinations
        // they have; the others are cleared to -1, meaning no destination.
        if (w.IsEdit) {
            a->Selected = stored.IndexOf(a->GetAnimalIDText()) >= 0;
            if (!a->Selected)
                AnimalDestMobID(*a) = AnimalDestPdkID(*a) = -1;
        } else if (sources.size() < 2 || lines.isEmpty()) {
            // In a new split the user has yet to say which animal goes where, so they all start
            // without a destination.
            AnimalDestMobID(*a) = AnimalDestPdkID(*a) = -1;
        } else {
            AnimalDestMobID(*a) = lines.first().MobID;
            AnimalDestPdkID(*a) = lines.first().PdkID;
        }
    }
    ctx.SplitSourceRow = std::make_unique<TGridObj>();
    if (last) {
        ctx.SplitSourceRow->MobCode = last->MobCode;
        ctx.SplitSourceRow->Pdk = RegisterUtils::GetPaddockName(last->PdkID);
    }
    // The source row shows the whole head and what is left for unidentified animals: a mob of 100
    // with 30 identified leaves 70.
    RowNumber(*ctx.SplitSourceRow) = total;
    RowUnidentifiedAvailable(*ctx.SplitSourceRow) = total - identified;
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    // All destinations draw on the same source, so each row is given the same unidentified head
    // next to its own number.
    for (const TLine &l : lines)
        LSJobAnimals::AddToMobPdkList(l.MobCode, RegisterUtils::GetPaddockName(l.PdkID), QString(), QString(), l.MobID,
                                      l.PdkID, l.PdkID, nullptr, l.Number, total - identified, 0, l.Number, 0, 0);
}

// The open line is posted first so that the work table holds what the grid shows. A view-only user
// or a page without ticked sources saves nothing.
void TSplitsForm::PanelPost()
{
    if (Editing())
        tbToMobs->Post();
    if (ViewOnly())
        return;
    const QList<const TMobObj *> sources = MarkedSources();
    if (sources.isEmpty())
        return;
    LSSplitJoin::PostSplitJob(sources);
}
