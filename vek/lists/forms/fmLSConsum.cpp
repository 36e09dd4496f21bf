/*
 * Adds, edits and deletes the products used on livestock, with one dialog serving both veterinary
 * treatments and supplementary feeds. TLSConsumCreator::Run opens a query, lets a callback
 * position or append the row, shows the dialog and afterwards cancels whatever was not posted. The
 * controls write each change straight into the pending row, so the checks and the saving on OK
 * read the row and not the boxes. FLoading keeps values set by code from being written back as if
 * the user had chosen them, and FShowing holds back the reaction to the purchase unit until the
 * dialog is filled.
 */
#include "vek/lists/forms/fmLSConsum.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/ConsumablesModel.h"
#include "vek/lists/forms/fmLSActivityMaint.h"
#include "vek/base/Errors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

using namespace ConsumableDialogs;

namespace {

const QString kWord = QStringLiteral("livestock consumable");

// A failed input check: shown by the error trap, the dialog stays open.
class ELSConsumCheck : public Exception {
public:
    using Exception::Exception;
};

// Opens the products of both kinds; the caller owns the query and picks the row. A live result is
// requested because the dialog edits and posts through this same query.
std::unique_ptr<TovQuery> OpenLivestockConsumables()
{
    ovData::Initialise();
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetSQL(QStringLiteral("SELECT Consumables.*, Consumables.Cost AS Cost_ClientPrice FROM Consumables WHERE "
                                 "(Consumables.[Type] IN (16,32))"));
    query->SetRequestLive(true);
    query->Open();
    return query;
}

const Global::TPlacedControls kControls{130};

} // namespace

// Builds the controls for both kinds at fixed places; FormShow later hides the rows that the kind
// does not use. Query is not owned and must outlive the dialog. No field is read here, because the
// row is positioned only after construction.
TfrmLSConsum::TfrmLSConsum(TovQuery *Query, TKind Kind, bool Adding, QWidget *Parent)
    : T_KeyDlgForm(Parent), FQuery(Query), FKind(Kind), FAdding(Adding), FOptions(ConsumableDialogs::Options())
{
    setObjectName(QStringLiteral("TfrmLSConsum"));
    setWindowTitle(QStringLiteral("Livestock Consumables"));
    const int help = Kind == lcVet ? 15112 : 15115;
    SetHelpContext(help);

    FPanel = new QWidget(this);
    FPanel->setObjectName(QStringLiteral("paData"));
    FPanel->setGeometry(0, 0, 440, 336);
    FHeader = kControls.Label(FPanel,
                              Kind == lcVet ? QStringLiteral("Veterinary Treatment Consumable")
                                            : QStringLiteral("Supplementary Feeding Consumable"),
                              10, 4, 400);
    QFont bold = FHeader->font();
    bold.setBold(true);
    FHeader->setFont(bold);
    kControls.Label(FPanel, QStringLiteral("&Product Name"), 10, 32)
        ->setBuddy(FName = kControls.Edit(FPanel, "edName", 150, 32, 270, 50));
    auto *caLabel = kControls.Label(FPanel, QStringLiteral("C.A. Cod&e"), 10, 58);
    caLabel->setObjectName(QStringLiteral("lblCACode"));
    caLabel->setBuddy(FCACode = kControls.Edit(FPanel, "edCACode", 150, 58, 100, 10));
    FCACode->setProperty("DataField", QStringLiteral("CACode"));
    kControls.Label(FPanel, QStringLiteral("Purchase &Unit"), 10, 84)
        ->setBuddy(FPurchUnits = new TwwDBComboBox(FPanel));
    FPurchUnits->setObjectName(QStringLiteral("cbxPurchUnits"));
    FPurchUnits->setGeometry(150, 84, 160, 22);
    kControls.Label(FPanel, QStringLiteral("&Application Unit"), 10, 110)
        ->setBuddy(FApplUnits = new TwwDBComboBox(FPanel));
    FApplUnits->setObjectName(QStringLiteral("cbxApplUnits"));
    FApplUnits->setGeometry(150, 110, 160, 22);
    FCostLabel = kControls.Label(FPanel, QString(), 10, 136);
    FCostLabel->setBuddy(FCost = kControls.Edit(FPanel, "edCost", 150, 136, 90, 10));
    FWithHoldLabel = kControls.Label(FPanel, QStringLiteral("&Withholding Period"), 10, 162);
    FWithHoldLabel->setBuddy(FWithHold = kControls.Edit(FPanel, "edWithHold", 150, 162, 60, 10));
    FWithHoldDays = kControls.Label(FPanel, QStringLiteral("Days"), 216, 162, 200);
    FESILabel = kControls.Label(FPanel, QStringLiteral("&E.S.I."), 10, 188);
    FESILabel->setBuddy(FESI = kControls.Edit(FPanel, "edESI", 150, 188, 60, 10));
    FESIDays = kControls.Label(FPanel, QStringLiteral("Days"), 216, 188, 60);
    FActivityLabel = kControls.Label(FPanel, QStringLiteral("&Livestock Activity"), 10, 214);
    FActivityLabel->setBuddy(FActivity = new TwwDBComboBox(FPanel));
    FActivity->setObjectName(QStringLiteral("cbActivity"));
    FActivity->setGeometry(150, 214, 200, 22);
    FNewActivity = new QPushButton(QStringLiteral("&New..."), FPanel);
    FNewActivity->setObjectName(QStringLiteral("btNewActivity"));
    FNewActivity->setGeometry(356, 214, 64, 22);
    FKgsPerSecLabel = kControls.Label(FPanel, QStringLiteral("&Kgs Per Second"), 10, 240);
    FKgsPerSecLabel->setBuddy(FKgsPerSec = kControls.Edit(FPanel, "edKgsPerSec", 150, 240, 60, 10));
    FKgsPerSecNote = kControls.Label(FPanel, QStringLiteral("(Flow rate for Trail Feeding)"), 216, 240, 200);
    FHGP = new QCheckBox(QStringLiteral("Hormone Growth Promotant?"), FPanel);
    FHGP->setObjectName(QStringLiteral("chkHGP"));
    FHGP->setGeometry(150, 270, 250, 20);
    FInclude = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), FPanel);
    FInclude->setObjectName(QStringLiteral("chkInclude"));
    FInclude->setGeometry(150, 296, 270, 20);
    resize(FPanel->width() + 10, FPanel->height() + 64);
    FormResize();

    // Removes every handler already on OK, so that the dialog closes only through OKClick.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    // textEdited fires for typing only, not for setText, so loading the name does not pass through
    // here. FNameChanged is set for an existing product only, and it stays set even if the old
    // name is typed back.
    connect(FName, &QLineEdit::textEdited, this, [this](const QString &Text) {
        WriteField(FQuery, QStringLiteral("Consumable"), MaskTypedName(FName, Text));
        if (FQuery->State() == dsEdit)
            FNameChanged = true;
    });
    Bind(FCACode, QStringLiteral("CACode"));
    Bind(FCost, QStringLiteral("Cost"));
    Bind(FESI, QStringLiteral("ESI"));
    // FWithHoldField is read when the lambda runs, not when it is made: FormShow switches it to
    // FeedKgPerDay for a feed after this constructor has finished. Bind would fix the field name
    // too early, which is why this box is connected by hand.
    NumberBoxes::ForField(FWithHold, [this] { return FQuery ? FQuery->FindField(FWithHoldField) : nullptr; });
    NumberBoxes::ForField(FKgsPerSec, [this] { return FQuery ? FQuery->FindField(QStringLiteral("KgsPerSec")) : nullptr; });
    connect(FWithHold, &QLineEdit::textEdited, this, [this](const QString &Text) {
        WriteField(FQuery, FWithHoldField, Text.trimmed().isEmpty() ? QVariant() : QVariant(Text));
    });
    // The flow rate belongs to feeds; for a veterinary product its box is hidden and the column is
    // left alone.
    connect(FKgsPerSec, &QLineEdit::textEdited, this, [this](const QString &Text) {
        if (FKind == lcFeed)
            WriteField(FQuery, QStringLiteral("KgsPerSec"), Text.trimmed().isEmpty() ? QVariant() : QVariant(Text));
    });
    // The new unit is written to the row before PurchUnitsChanged runs, because the application
    // units are worked out from the row.
    connect(FPurchUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (FLoading)
            return;
        WriteField(FQuery, QStringLiteral("PurchUnits"), ComboUnit(FPurchUnits));
        PurchUnitsChanged();
    });
    connect(FApplUnits, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            WriteField(FQuery, QStringLiteral("ApplUnits"), ComboUnit(FApplUnits));
    });
    // An empty value is ignored, so clearing the combo does not clear the ActivityId already in
    // the row.
    connect(FActivity, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading && FKind == lcVet && !FActivity->Value().isEmpty())
            WriteField(FQuery, QStringLiteral("ActivityId"), FActivity->Value().toInt());
    });
    connect(FHGP, &QCheckBox::toggled, this, [this](bool On) {
        if (!FLoading)
            WriteField(FQuery, QStringLiteral("HGP"), On);
    });
    connect(FInclude, &QCheckBox::toggled, this, [this](bool On) {
        if (!FLoading)
            WriteField(FQuery, QStringLiteral("CurrentlyInUse"), On);
    });
    connect(FNewActivity, &QPushButton::clicked, this, [this] { NewActivityClick(); });
}

TfrmLSConsum::~TfrmLSConsum() = default;

// Called between construction and showing, when the caller has already put the activity into the
// row.
void TfrmLSConsum::LockActivity()
{
    FActivity->setEnabled(false);
    FActivityLabel->setEnabled(false);
    FNewActivity->hide();
}

// Ties a box to a column in both respects: the column's number rule, and the writing of typed
// text. An emptied box is written as null, not as an empty string or zero.
void TfrmLSConsum::Bind(QLineEdit *Edit, const QString &Field)
{
    // A number box holds to its column's rule, refused when it is left.
    NumberBoxes::ForField(Edit, [this, Field] { return FQuery ? FQuery->FindField(Field) : nullptr; });
    connect(Edit, &QLineEdit::textEdited, this, [this, Field](const QString &Text) {
        if (!FLoading)
            WriteField(FQuery, Field, Text.trimmed().isEmpty() ? QVariant() : QVariant(Text));
    });
}

void TfrmLSConsum::showEvent(QShowEvent *Event)
{
    T_KeyDlgForm::showEvent(Event);
    // Only a show made by the program loads the dialog; one from the window system, such as after
    // minimising, must not overwrite the user's input.
    if (!Event->spontaneous())
        FormShow();
}

// Copies the row into the controls. The lists must be filled and FWithHoldField settled
// beforehand, or the activity would not be found and the box would show the wrong column.
void TfrmLSConsum::LoadControls()
{
    // setChecked and a combo's change of index raise the same signals as a user's click, so
    // writing is held off here. The guard lifts the flag even when a field access throws.
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    auto text = [this](const QString &Field) { return FQuery->FieldByName(Field)->AsString(); };
    FName->setText(text(QStringLiteral("Consumable")));
    FCACode->setText(text(QStringLiteral("CACode")));
    FCost->setText(text(QStringLiteral("Cost")));
    FWithHold->setText(text(FWithHoldField));
    FESI->setText(text(QStringLiteral("ESI")));
    FKgsPerSec->setText(FKind == lcFeed ? text(QStringLiteral("KgsPerSec")) : QString());
    FHGP->setChecked(FQuery->FieldByName(QStringLiteral("HGP"))->AsBoolean());
    FInclude->setChecked(FQuery->FieldByName(QStringLiteral("CurrentlyInUse"))->AsBoolean());
    // An activity that is not in the list leaves the combo without a selection, and the row keeps
    // its value.
    if (FKind == lcVet && !FActivity->SetValue(text(QStringLiteral("ActivityId"))))
        FActivity->setCurrentIndex(-1);
}

// Prepares the dialog at each showing in a fixed order: opening values, layout for the kind,
// lists, then the row's values. An error is shown here and does not leave the show event.
void TfrmLSConsum::FormShow()
{
    FShowing = true;
    // Runs on every way out, also after an error. FShowing must be cleared first, since
    // PurchUnitsChanged returns at once while it is set; this one call then stands for all unit
    // changes made during the filling.
    const auto last = qScopeGuard([this] {
        FShowing = false;
        PurchUnitsChanged();
    });
    try {
        FNameAtOpening = FQuery->FieldByName(QStringLiteral("Consumable"))->AsString();
        // Drops the cached product names, so that the next check reads them afresh.
        FNames.reset();
        // Only the caption changes, "Kgs Per Second" becoming "Lbs Per Second"; no value is
        // converted here.
        if (!FOptions.Metric)
            FKgsPerSecLabel->setText(FKgsPerSecLabel->text().replace(QStringLiteral("Kg"), QStringLiteral("Lb")));
        if (FQuery->State() == dsInsert) {
            setWindowTitle(QStringLiteral("Add a %1").arg(kWord));
        } else {
            setWindowTitle(QStringLiteral("Edit a %1").arg(kWord));
            // Kept so that OK can hand both the old and the new units to
            // ApplyConsumableUnitChanges. A new product has no old units, and these stay 0.
            FPurchAtOpening = UnitOf(FQuery, QStringLiteral("PurchUnits"));
            FApplAtOpening = UnitOf(FQuery, QStringLiteral("ApplUnits"));
        }
        if (FKind == lcFeed) {
            // Feeds share the withholding box for another column, FeedKgPerDay. This must come
            // before LoadControls, which reads the column named here.
            FWithHoldField = QStringLiteral("FeedKgPerDay");
            FWithHoldLabel->setText(QStringLiteral("Kgs Per Day"));
            FWithHoldDays->setText(QStringLiteral("(To maintain 1 L.U.)"));
            FESILabel->clear();
            for (QWidget *w :
                 std::initializer_list<QWidget *>{FESI, FESIDays, FActivityLabel, FActivity, FNewActivity, FHGP})
                w->hide();
            // Everything from the flow rate down takes the place of the hidden rows.
            const int shift = FKgsPerSec->y() - FESI->y();
            // With the flow rate at 240 and the E.S.I. row at 188 the shift is 52, so the flow
            // rate moves up to 188 and the panel shrinks from 336 to 284.
            Global::ShiftPanelControls(FPanel, FKgsPerSec->y(), 0, -shift, 0);
            FPanel->resize(FPanel->width(), FPanel->height() - shift);
            resize(width(), height() - shift);
        } else {
            // FLoading is not yet set at this point, so without the blocker the combo's change of
            // index while filling could write an activity the user never chose.
            const QSignalBlocker block(FActivity);
            dBLists::FillLSActivities(FActivity, false);
            for (QWidget *w : std::initializer_list<QWidget *>{FKgsPerSecLabel, FKgsPerSecNote, FKgsPerSec})
                w->hide();
        }
        Global::ShowCACodeControls(this);
        FillUnitCombo(FPurchUnits, QStringLiteral("MLAO"), !FUnitsFilled, UnitOf(FQuery, QStringLiteral("PurchUnits")));
        FUnitsFilled = true;
        FCostLabel->setText(QStringLiteral("Cos&t (%1) per unit").arg(SysUtils::FormatSettings().CurrencyString));
        // Comes after the combos are filled, so that the row's activity can be found in its list.
        LoadControls();
        FName->setFocus();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmLSConsum.FormShow()"));
    }
}

// Brings the application units into line with the purchase unit. It does nothing while the dialog
// is being filled or once the query is closed.
void TfrmLSConsum::PurchUnitsChanged()
{
    if (FShowing || !FQuery->Active())
        return;
    try {
        // Refilling the application combo moves its index; the flag keeps that from being taken as
        // the user's choice.
        FLoading = true;
        const auto done = qScopeGuard([this] { FLoading = false; });
        FollowPurchaseUnit(FQuery, FApplUnits, true, FApplUnitsFilled);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmLSConsum.cbxPurchUnitsChange()"));
    }
}

// The new activity is already posted through its own table when this goes on, so cancelling the
// product's row afterwards does not remove it.
void TfrmLSConsum::NewActivityClick()
{
    const int id = fmLSActivityMaint::AddLSActivity();
    // No activity was added, so the row keeps the one it had. Focus goes back to the combo, or to
    // OK when the combo cannot take it.
    if (id <= 0) {
        if (!Global::TrySetFocus(FActivity))
            btOK()->setFocus();
        return;
    }
    WriteField(FQuery, QStringLiteral("ActivityId"), id);
    {
        // The list is read again to include the new activity. The row already holds the id, so the
        // index changes made by filling and selecting must not write over it.
        FLoading = true;
        const auto done = qScopeGuard([this] { FLoading = false; });
        dBLists::FillLSActivities(FActivity, false);
        FActivity->SetValue(QString::number(id));
    }
    btOK()->setFocus();
}

// Checks the pending row and throws ELSConsumCheck at the first failure, after moving the focus to
// the control to be corrected. The order is name, purchase unit, application unit.
void TfrmLSConsum::Checks()
{
    const QString name = FQuery->FieldByName(QStringLiteral("Consumable"))->AsString().trimmed();
    const auto fail = [](QWidget *Focus, const QString &Text) {
        Focus->setFocus();
        throw ELSConsumCheck(Text);
    };
    if (name.isEmpty())
        fail(FName, QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Consumable")));
    // An unchanged name, or one changed only in case, skips the search, because the product's own
    // stored name would otherwise count as a duplicate: "Drench" to "drench" passes.
    if (name.compare(FNameAtOpening, Qt::CaseInsensitive) != 0) {
        // The names are read once per showing, at the first check that needs them, and serve
        // further attempts on OK. They cover every consumable, not just livestock products, so a
        // name used by another type is refused as well.
        if (!FNames) {
            FNames = std::make_unique<QStringList>();
            auto names = dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT Consumables.Consumable FROM Consumables"),
                                           dbUtil::ooReRaise);
            for (names->First(); !names->Eof(); names->Next())
                *FNames << names->Fields().Field(0)->AsString().trimmed();
        }
        if (FNames->contains(name, Qt::CaseInsensitive))
            fail(FName, QStringLiteral("%1 \"%2\" already exists\n\nPlease specify another %1 before proceeding.")
                            .arg(QStringLiteral("Consumable"), name));
    }
    if (FQuery->FieldByName(QStringLiteral("PurchUnits"))->IsNull())
        fail(FPurchUnits,
             QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Purchase Units")));
    if (FQuery->FieldByName(QStringLiteral("ApplUnits"))->IsNull())
        fail(FApplUnits,
             QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Application Units")));
}

// Saves the row and closes with 1. A failed box or check leaves the dialog open, and a query that
// is not being edited closes it with 2, which Run reports as -1.
void TfrmLSConsum::OKClick()
{
    if (!NumberBoxes::CheckBoxes({FCost, FESI, FWithHold, FKgsPerSec}))
        return;
    if (!Editing(FQuery)) {
        done(2);
        return;
    }
    try {
        Checks();
    } catch (const ELSConsumCheck &) {
        // The error trap may itself raise EAbort; it is swallowed so that it does not escape from
        // the click handler.
        try {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmLSConsum.btnOKClick()"));
        } catch (const EAbort &) {
        }
        return;
    }
    RunOK(this, FQuery, QStringLiteral("Editing Livestock Consumable"), [&] {
        const int type = FKind == lcFeed ? ConsumablesModel::ctSupplementaryFeed : ConsumablesModel::ctVetTreatment;
        if (FQuery->State() == dsEdit) {
            const int conID = FQuery->FieldByName(QStringLiteral("ConID"))->AsInteger();
            // When the unit changes are not applied, nothing is posted and done is not reached, so
            // the dialog stays open with the row still pending.
            if (!dBLists::ApplyConsumableUnitChanges(type, conID, FPurchAtOpening,
                                                     UnitOf(FQuery, QStringLiteral("PurchUnits")), FApplAtOpening,
                                                     UnitOf(FQuery, QStringLiteral("ApplUnits")), true))
                return;
        } else {
            // The key is taken just before posting, so an abandoned new product uses none.
            FQuery->FieldByName(QStringLiteral("ConID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        }
        // Remembered before Post, which takes the query out of its edit state; the test below
        // could no longer tell an edit from an addition.
        const bool edited = FQuery->State() == dsEdit;
        FQuery->Post();
        done(1);
        // The livestock records that used a vet product follow it to its new activity.
        TField *activity = FQuery->FieldByName(QStringLiteral("ActivityId"));
        // Runs only for an existing vet product whose activity differs from the one at opening:
        // moving it from activity 5 to 9 sets 9 on each LS_MobRecs row with its ConID. A new
        // product is left out.
        if (edited && FKind == lcVet && !activity->IsNull() && activity->Value() != FActivityAtOpening) {
            ovData::Initialise();
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE LS_MobRecs SET ActivityID = :ActivityID WHERE ConID = :ConID"),
                {{QStringLiteral("ActivityID"), activity->AsInteger()},
                 {QStringLiteral("ConID"), FQuery->FieldByName(QStringLiteral("ConID"))->AsInteger()}});
        }
    });
}

// ---------------------------------------------------------------------------------------------------------------

struct TLSConsumCreator {
    // Shows the dialog; Prepare positions or appends the row (false: nothing shown). The ConId after OK, else -1.
    static int Run(TfrmLSConsum::TKind Kind, bool Adding,
                   const std::function<bool(TovQuery *, TfrmLSConsum *)> &Prepare, bool *Renamed = nullptr)
    {
        // Declared outside the inner block so that it outlives the form, which holds a bare
        // pointer to it.
        auto query = OpenLivestockConsumables();
        int result = -1;
        {
            TfrmLSConsum form(query.get(), Kind, Adding);
            if (!Prepare(query.get(), &form))
                return -1;
            // Must follow Prepare, since the query stands on the product's row only from then on.
            // For a new product this holds whatever activity Prepare put in.
            form.FActivityAtOpening = query->FieldByName(QStringLiteral("ActivityId"))->Value();
            // After OK the query still stands on the saved row, so its ConID is the result for an
            // edit and for an addition alike.
            if (KeyForms::ShowModal(&form) == 1)
                result = query->FieldByName(QStringLiteral("ConID"))->AsInteger();
            if (Renamed)
                *Renamed = form.NameChanged();
        }
        // Drops the edit or the appended row that a cancelled dialog leaves pending; after a
        // successful OK the row is already posted.
        Global::CancelIfEditing(query.get());
        query->Close();
        return result;
    }
};

namespace fmLSConsum {

namespace {

// Returns false both when the product is not found, in which case no dialog appears, and when the
// user cancels.
bool Edit(int ConId, TfrmLSConsum::TKind Kind)
{
    bool renamed = false;
    const int id = TLSConsumCreator::Run(
        Kind, false,
        [ConId, Kind](TovQuery *Query, TfrmLSConsum *Form) {
            if (Kind == TfrmLSConsum::lcFeed)
                Form->chkHGP()->hide();
            if (!Query->Locate(QStringLiteral("ConID"), ConId, {}))
                return false;
            Query->Edit();
            return true;
        },
        &renamed);
    // FNameChanged is set by typing and survives a cancel, so the id is tested too: the main panel
    // is refreshed only for a saved product whose name was edited.
    if (id > 0 && renamed)
        Global::RefreshMainPanelView(0);
    return id > 0;
}

// An ActivityId of 0 presets no activity and leaves the combo open to the user; a positive one is
// written to the row and locked.
int Add(TfrmLSConsum::TKind Kind, int ActivityId)
{
    return TLSConsumCreator::Run(Kind, true, [Kind, ActivityId](TovQuery *Query, TfrmLSConsum *Form) {
        Query->Append();
        ConsumablesModel::SetNewConsumableDefaults(Query, Kind == TfrmLSConsum::lcFeed
                                                              ? ConsumablesModel::ctSupplementaryFeed
                                                              : ConsumablesModel::ctVetTreatment);
        // Written after the defaults, so that the caller's activity has the last word.
        if (ActivityId > 0) {
            Query->FieldByName(QStringLiteral("ActivityId"))->SetAsInteger(ActivityId);
            Form->LockActivity();
        }
        if (Kind == TfrmLSConsum::lcFeed)
            Form->chkHGP()->hide();
        return true;
    });
}

} // namespace

bool EditVetConsumable(int ConId, bool)
{
    return Edit(ConId, TfrmLSConsum::lcVet);
}

int AddVetConsumable()
{
    return Add(TfrmLSConsum::lcVet, 0);
}

int AddVetConsumableForActivity(int ActivityId)
{
    return Add(TfrmLSConsum::lcVet, ActivityId);
}

bool EditFeedConsumable(int ConId, bool)
{
    return Edit(ConId, TfrmLSConsum::lcFeed);
}

int AddLivestockConsumable()
{
    return Add(TfrmLSConsum::lcFeed, 0);
}

// The data set must stand on the product to delete; its own Type tells the shared deletion which
// kind it is, so one routine serves both.
bool DeleteLivestockConsumable(TDataSet *DataSet)
{
    return ConsumablesModel::DeleteConsumable(DataSet, DataSet->FieldByName(QStringLiteral("Type"))->AsInteger());
}

} // namespace fmLSConsum
