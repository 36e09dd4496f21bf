/*
 * Lets the user match each treatment read from a file to an operation and a batch in the program,
 * one work table row per treatment, inside a wizard page. The constructor builds the page and
 * hooks the wizard's callbacks, while WireFields puts the row rules on the query's own events, so
 * edits, scrolling and posting drive the logic. Most paths end in UpdateWizardButtons, which works
 * out Next and Finish from the current row, the pages ahead and the view-only state. That state is
 * held by the stOnlyView label, which PanelNew sets before the page is used.
 */
#include "vek/lspages/forms/TreatDetailsCSV.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/lists/forms/ListsSetupCommands.h"
#include "vek/livestock/forms/LSActivitiesSetup.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lspages/LSTreatmentCSV.h"
#include "vek/lspages/LSTreatments.h"
#include "vek/lspages/forms/PickListItems.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

TTreatDetailsFormCSV::TTreatDetailsFormCSV(QWidget *Parent)
    : TMultiPanelForm(LSTreatmentCSV::kPage, LSTreatmentCSV::WorkTable, Parent, true)
{
    setObjectName(QStringLiteral("TreatDetailsFormCSV"));
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), ovWizardPanel1);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    Body->addWidget(stOnlyView);
    NewActivity1 = ToolsMenu->addAction(QStringLiteral("Activities, Methods and Consumables..."));
    NewActivity1->setObjectName(QStringLiteral("NewActivity1"));
    Consumables1 = ToolsMenu->addAction(QStringLiteral("Consumables..."));
    Consumables1->setObjectName(QStringLiteral("Consumables1"));
    InventoryOfConsumables1 = ToolsMenu->addAction(QStringLiteral("Inventory of Consumables..."));
    InventoryOfConsumables1->setObjectName(QStringLiteral("InventoryOfConsumables1"));
    AllocateCosts1->setVisible(false);
    ShowTips->setVisible(false);
    // Mixes are offered as on the treatment page, but a row here is a file's treatment: choosing, saving and
    // browsing mixes change nothing.
    disconnect(BrowseRenameDeleteMixes1, nullptr, this, nullptr);
    PlaceEntryGrid();
    WireFields();
    connect(NewActivity1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            Updating = false;
            LSActivitiesSetup::ShowLSActivitiesSetup();
            RevalidateRows();
        });
    });
    connect(InventoryOfConsumables1, &QAction::triggered, this,
            [] { AppHooks::Guarded([] { ListsSetup::ShowInventoryOfConsumables(0); }); });
    // Only a double click in the VEKBatchNo column opens the batch picker; a column without a
    // field is ignored.
    connect(Selections, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        TField *f = Selections->ColumnField(Index.column());
        if (f && f->FieldName() == QLatin1String("VEKBatchNo"))
            AppHooks::Guarded([this] { BatchDlgCustomDlg(); });
    });
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = UpdateWizardButtons(); };
    // The wizard sets Next again whenever it redraws its buttons: forwards only from a matched row.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) {
        // This can only narrow what the wizard allows: a Forwards that arrives false stays false.
        // In view-only mode it is false even on a matched row.
        Forwards = Forwards && NewRecs->FieldByName(QStringLiteral("VEKOperationID"))->AsInteger() > 0 && !ViewOnly();
    };
    // The handler already installed is copied into the lambda before it is replaced, so it still
    // runs, and runs first. The buttons are set after it and so have the last word.
    ovWizardPanel1->OnActivate = [this, activate = ovWizardPanel1->OnActivate](QObject *Sender) {
        if (activate)
            activate(Sender);
        UpdateWizardButtons();
    };
}

TTreatDetailsFormCSV::~TTreatDetailsFormCSV()
{
    FreeControls();
}

bool TTreatDetailsFormCSV::ViewOnly() const
{
    // isHidden reads the label's own flag. isVisible would also be false while the page around it
    // is not yet shown, and a view-only page would then pass as editable.
    return !stOnlyView->isHidden();
}

void TTreatDetailsFormCSV::WireFields()
{
    // The handlers below capture this raw pointer, which NewRecs owns. If NewRecs were given
    // another query, the fields would have to be wired again.
    TovQuery *q = NewRecs.get();
    ShowEntryFields({{"CSVOperation", QStringLiteral("Treatment Name~In File")},
                     {"VEKOperationID", QStringLiteral("Treatment Name~In VEK")},
                     {"CSVBatchNo", QStringLiteral("Batch Number~In File")},
                     {"VEKBatchNo", QStringLiteral("Batch Number and~Inventory Location In VEK")},
                     {"RatePerHead", QStringLiteral("Default Dose~Per Head")}});
    // Each file column beside its match, in this order.
    int column = 0;
    for (const auto &[name, width] : QList<std::pair<const char *, int>>{{"CSVOperation", 25},
                                                                         {"VEKOperationID", 25},
                                                                         {"CSVBatchNo", 25},
                                                                         {"VEKBatchNo", 25},
                                                                         {"RatePerHead", 10}}) {
        TField *f = q->FieldByName(QLatin1String(name));
        f->SetDisplayWidth(width);
        // Indexes are given in ascending order, CSVOperation 0 up to RatePerHead 4, so placing a
        // later field does not shift one already placed.
        f->SetIndex(column++);
    }
    for (const char *name : {"CSVOperation", "CSVBatchNo"})
        q->FieldByName(QLatin1String(name))->SetReadOnly(true);
    // A new treatment changes the activity's methods: the method chosen for the old one goes.
    q->FieldByName(QStringLiteral("VEKOperationID"))->OnChange = [this, q](TField *Sender) {
        if (Sender->IsNull() || Sender->AsInteger() <= 0) {
            Updating = true;
        } else if (!Updating && Global::IsEditOrInsert(q)) {
            Updating = true;
            // The method's ID and its text are cleared together, so the row cannot keep half of
            // the old operation's method.
            q->FieldByName(QStringLiteral("VEKMethodID"))->SetAsInteger(-1);
            q->FieldByName(QStringLiteral("CSVMethod"))->SetAsString(QString());
            Updating = false;
        }
        UpdateWizardButtons();
    };
    // The earlier handler runs first, so the rate of 1 and the fresh batch ID set here win over
    // any values it gave those fields.
    q->OnNewRecord = [previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        DataSet->FieldByName(QStringLiteral("RatePerHead"))->SetAsFloat(1);
        DataSet->FieldByName(QStringLiteral("VEKBatchID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    };
    // A row without a matched treatment is refused without a word.
    q->BeforePost = [](TDataSet *DataSet) {
        if (DataSet->FieldByName(QStringLiteral("VEKOperationID"))->AsInteger() <= 0) {
            DataSet->Cancel();
            throw EAbort();
        }
    };
    q->AfterScroll = [this](TDataSet *) {
        Updating = false;
        Selections->setToolTip(NewRecs->FieldByName(QStringLiteral("VEKBatchNo"))->AsString());
        UpdateWizardButtons();
    };
    FillOperationList();
    // Done last because the grid's columns are taken from the fields, whose widths and order must
    // be settled by then.
    Global::SetGridColumnsFromFields(q, Selections);
}

void TTreatDetailsFormCSV::FillOperationList()
{
    // RevalidateRows hands the same FOperations to DropUnlistedRows, so this must run before rows
    // are checked against the set.
    Selections->SetPickList(QStringLiteral("VEKOperationID"), LSPickListItems::LSActivityItems(FOperations));
}

// The order matters. The operations are listed again first, the pending edit is posted before rows
// are dropped, and Refresh follows because DropUnlistedRows is not given the query and works
// outside it. RowsChanged then brings the total and the buttons up to date.
void TTreatDetailsFormCSV::RevalidateRows()
{
    Updating = false;
    FillOperationList();
    Global::PostIfEditing(NewRecs.get());
    LSTreatmentCSV::DropUnlistedRows(FOperations);
    NewRecs->Refresh();
    RowsChanged();
}

std::unique_ptr<TovQuery> TTreatDetailsFormCSV::CreateMixQuery() const
{
    return ListFillMixQueries::CreateMixQuery(QStringLiteral("VetMixes"));
}

void TTreatDetailsFormCSV::MixesSubMenuClick(QAction *) {}

void TTreatDetailsFormCSV::SaveAsMix1Click() {}

// Puts the row in edit state and makes sure it has a batch ID before the picker opens, since the
// picker is called with that ID. The batch text changes only when the picker returns true; the
// edit state and a newly drawn ID stay either way.
void TTreatDetailsFormCSV::BatchDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    if (ViewOnly())
        return;
    if (!Global::IsEditOrInsert(q))
        q->Edit();
    TField *batchID = q->FieldByName(QStringLiteral("VEKBatchID"));
    if (batchID->AsInteger() < 1)
        batchID->SetAsInteger(Formulae::GetNextPrimaryID());
    QString text;
    if (PickBatchNos::ShowPickBatchNumbers(batchID->AsInteger(), -1, text, LSWizardData().GetJobDate(),
                                           LSTreatments::kVetProducts, 0, 0, 0)) {
        // The field takes at most 255 characters while the tooltip gets the full text. With 300
        // characters picked, the tooltip shows 300 until the next scroll, when AfterScroll reloads
        // it from the field's 255.
        q->FieldByName(QStringLiteral("VEKBatchNo"))->SetAsString(text.left(255));
        Selections->setToolTip(text);
    }
}

bool TTreatDetailsFormCSV::PagesFollow() const
{
    TWizardForm *wizard = ovWizard::WizardForm;
    if (!wizard)
        return false;
    // Looks from CurrentPosition to the end for an activity that is not skipped. With
    // CurrentPosition 3 and five activities, entries 3 and 4 are tested; if both are skipped, or
    // the position is already 5, the answer is false.
    for (int i = wizard->CurrentPosition; i < int(wizard->Activities.size()); ++i)
        if (!wizard->Activities[size_t(i)]->Skip)
            return true;
    return false;
}

bool TTreatDetailsFormCSV::UpdateWizardButtons()
{
    const bool matched = NewRecs->FieldByName(QStringLiteral("VEKOperationID"))->AsInteger() > 0;
    const bool current = ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this;
    // When this page is not the wizard's current one, following pages are assumed and the buttons
    // are left alone, as they then belong to another page. The returned Finish state is still
    // worked out, and OnCanFinish relies on it.
    const LSTreatmentCSV::TButtons b = LSTreatmentCSV::ButtonsFor(matched, !current || PagesFollow(), ViewOnly());
    if (current) {
        ovWizard::WizardForm->Next->setEnabled(b.Next);
        ovWizard::WizardForm->Commit->setEnabled(b.Finish);
    }
    return b.Finish;
}

void TTreatDetailsFormCSV::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    try {
        if (!NewRecs->Active())
            NewRecs->Open();
        NewRecs->Refresh();
        FillOperationList();
        // CanWrite counts only when an existing job is edited. With livestock write access and
        // CanWrite false, the page is view-only if IsEdit is true and editable if it is false.
        const bool viewOnly = !LSSettings::LSLivestockWrite() || (w.IsEdit && !w.CanWrite);
        // Must be set before First below: a scroll there runs AfterScroll, and UpdateWizardButtons
        // then reads this label through ViewOnly.
        stOnlyView->setVisible(viewOnly);
        Tools->setEnabled(!viewOnly);
        DBNavigator1->setVisible(!viewOnly);
        if (viewOnly)
            for (int i = 0; i < NewRecs->Fields().Count(); ++i)
                NewRecs->Fields()[i]->SetReadOnly(true);
        NewRecs->First();
    } catch (...) {
        // The error is shown and not thrown on; the wizard, if there is one, is closed through its
        // own Cancel button.
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error: Cannot initialise Treatment Details information ... Process "
                                             "Terminated."));
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
    }
}

void TTreatDetailsFormCSV::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    // Clears a flag left set on an earlier visit, which would otherwise keep the operation's
    // change handler from clearing the method.
    Updating = false;
    DialogTitle->setText(QStringLiteral("Treatment Details for %1 livestock").arg(LSWizardData().TotalTally));
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
    UpdateWizardButtons();
}

void TTreatDetailsFormCSV::RowsChanged()
{
    UpdateTotalCost();
    UpdateWizardButtons();
}

void TTreatDetailsFormCSV::PanelExit()
{
    TMultiPanelForm::PanelExit();
    // Leaving the page posts the row being edited, so BeforePost applies here too and an unmatched
    // row is cancelled instead of stored.
    Global::PostIfEditing(NewRecs.get());
}

void TTreatDetailsFormCSV::SaveRecords()
{
    // The matches stay in the work table: nothing of them is part of the job's records.
    Global::PostIfEditing(NewRecs.get());
}
