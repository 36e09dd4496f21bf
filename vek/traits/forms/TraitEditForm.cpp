/*
 * Runs the modal window that adds or changes one trait definition and then saves it. Run builds
 * the form and shows it; the constructor fills the controls, and for an existing trait loads
 * FTrait, which stays as the stored state that later checks compare against. OK goes through
 * CheckOK, which ends with RangeChecks, and closes with result 1 only when both agree; Run then
 * takes the definition from Result and hands it to SaveTrait. Animal records touched by a list
 * item's rename or deletion, or by a changed range, are updated through TraitDefs while the window
 * is still open, ahead of that save.
 */
#include "vek/traits/forms/TraitEditForm.h"

#include "lib/ovcont/RightEdit.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/forms/InputDialog.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using RegisterFormUtils::Guarded;
using VekMessage::taCenter;

namespace {
// Indexed by the position in cbxTraitType, so both lists must keep the same order: position 2 is
// "List" there and "L" here. The tests for 0 (numeric) and 2 (list) in this form rest on that
// order too.
const char *const kTypeCodes[] = {"N", "T", "L", "B", "D"};
} // namespace

// A TraitID of 0 means a new trait, and FAdd keeps that choice for the life of the form. The
// controls are filled before the signals are connected, so the handlers do not run during loading
// and the dependent states are set by direct calls to ApplyLayout and RangeEnabling.
TfmTraitListEdit::TfmTraitListEdit(int TraitID, QWidget *Parent) : T_KeyForm(Parent), FAdd(TraitID == 0)
{
    setObjectName(QStringLiteral("fmTraitListEdit"));
    setWindowTitle(QStringLiteral("Trait Item"));
    SetHelpContext(40006);
    pnlTitle = new QLabel(FAdd ? QStringLiteral("Add Trait Item") : QStringLiteral("Edit Trait Item"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    const auto edit = [this](const char *Name, tedtType Type, int Length) {
        auto *e = new TRightEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->SetedtType(Type);
        if (Type == edtString) {
            e->SetedtAlign(edtLeft);
            e->SetDefaultText(QString());
        }
        // A Length of 0 sets no limit, as for the two range fields.
        if (Length > 0)
            e->setMaxLength(Length);
        return e;
    };
    edtLongName = edit("edtLongName", edtString, 50);
    edtLongName->SetCapWords(true);
    edtShortName = edit("edtShortName", edtString, 8);
    edtShortName->SetCapWords(true);
    edtRangeFrom = edit("edtRangeFrom", edtFloat, 0);
    edtRangeTo = edit("edtRangeTo", edtFloat, 0);
    for (TRightEdit *e : {edtRangeFrom, edtRangeTo}) {
        e->SetNegs(true);
        // Blank limits are allowed while typing; CheckOK refuses them when the range is applied.
        e->SetAllowBlank(true);
        e->SetPrecision(1);
        e->SetValue(0);
    }
    edtUnit = edit("edtUnit", edtString, 15);
    edtExportName = edit("edtExportName", edtString, 50);
    cbxTraitType = new QComboBox(this);
    cbxTraitType->setObjectName(QStringLiteral("cbxTraitType"));
    int index = 0;
    for (const char *type : {"Numeric", "Text", "List", "Yes/No", "Date"})
        cbxTraitType->addItem(QLatin1String(type), index++);
    cbxCreateType = new QComboBox(this);
    cbxCreateType->setObjectName(QStringLiteral("cbxCreateType"));
    cbxCreateType->addItems({QStringLiteral("Single"), QStringLiteral("Multiple")});
    lblTraitType = new QLabel(this);
    lblTraitType->setObjectName(QStringLiteral("lblTraitType"));
    lblCreateType = new QLabel(this);
    lblCreateType->setObjectName(QStringLiteral("lblCreateType"));
    mmComment = new QPlainTextEdit(this);
    mmComment->setObjectName(QStringLiteral("mmComment"));
    mmComment->setMaximumHeight(60);
    lbxListItems = new QListWidget(this);
    lbxListItems->setObjectName(QStringLiteral("lbxListItems"));
    lbxListItems->setSortingEnabled(true);
    lbxListItems->setMaximumHeight(90);
    btnTools = new QPushButton(QStringLiteral("Too&ls"), this);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    mnuTools = new QMenu(btnTools);
    miAdd = mnuTools->addAction(QStringLiteral("&Add"));
    miAdd->setObjectName(QStringLiteral("miAdd"));
    miEdit = mnuTools->addAction(QStringLiteral("&Edit"));
    miEdit->setObjectName(QStringLiteral("miEdit"));
    miDelete = mnuTools->addAction(QStringLiteral("&Delete"));
    miDelete->setObjectName(QStringLiteral("miDelete"));
    btnTools->setMenu(mnuTools);
    const auto check = [this](const char *Caption, const char *Name) {
        auto *c = new QCheckBox(QLatin1String(Caption), this);
        c->setObjectName(QLatin1String(Name));
        return c;
    };
    chbxApplyRange = check("Apply &Range", "chbxApplyRange");
    chkCurrent = check("&Include in current data entry picklist?", "chkCurrent");
    chkDeletable = check("&Do not allow this trait to be deleted", "chkDeletable");
    chkUseClient = check("Trait used in this client?", "chkUseClient");
    chkValidateOnImport = check("Validate trait on Import?", "chkValidateOnImport");
    spnDecimalPlaces = new QSpinBox(this);
    spnDecimalPlaces->setObjectName(QStringLiteral("spnDecimalPlaces"));
    spnDecimalPlaces->setRange(0, 3);
    spnDecimalPlaces->setValue(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    lblRangeFrom = new QLabel(QStringLiteral("&Range From"), this);
    lblRangeTo = new QLabel(QStringLiteral("to"), this);
    lblUnit = new QLabel(QStringLiteral("&Unit"), this);
    lblDecimalPlaces = new QLabel(QStringLiteral("&Decimal Places"), this);
    lblListItems = new QLabel(QStringLiteral("Li&st Items"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *form = new QFormLayout;
    // Kept as a member because ApplyLayout shows and hides whole rows through it.
    FForm = form;
    // A row whose caption's accelerator goes to Buddy.
    const auto row = [this, form](QLabel *Caption, QWidget *Buddy, auto *Field) {
        Caption->setBuddy(Buddy);
        form->addRow(Caption, Field);
    };
    const auto caption = [this](const char *Text) { return new QLabel(QLatin1String(Text), this); };
    row(caption("&Long Name"), edtLongName, edtLongName);
    auto *shortRow = new QHBoxLayout;
    shortRow->addWidget(edtShortName);
    shortRow->addWidget(new QLabel(QStringLiteral("(8 characters)"), this));
    row(caption("Short &Name"), edtShortName, shortRow);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(cbxTraitType, 1);
    typeRow->addWidget(lblTraitType, 1);
    row(caption("&Trait Type"), cbxTraitType, typeRow);
    row(caption("Co&mment"), mmComment, mmComment);
    // The list row and the range row are layouts rather than single widgets, so ApplyLayout needs
    // these pointers to find their rows in the form.
    FListRow = new QHBoxLayout;
    FListRow->addWidget(lbxListItems, 1);
    FListRow->addWidget(btnTools, 0, Qt::AlignTop);
    row(lblListItems, lbxListItems, FListRow);
    auto *createRow = new QHBoxLayout;
    createRow->addWidget(cbxCreateType);
    createRow->addWidget(lblCreateType);
    createRow->addWidget(new QLabel(QStringLiteral("record(s) of this trait."), this), 1);
    row(caption("&Each animal can have"), cbxCreateType, createRow);
    form->addRow(QString(), chbxApplyRange);
    FRangeRow = new QHBoxLayout;
    FRangeRow->addWidget(edtRangeFrom);
    FRangeRow->addWidget(lblRangeTo);
    FRangeRow->addWidget(edtRangeTo);
    row(lblRangeFrom, edtRangeFrom, FRangeRow);
    row(lblUnit, edtUnit, edtUnit);
    row(lblDecimalPlaces, spnDecimalPlaces, spnDecimalPlaces);
    row(caption("Name for E&xport File"), edtExportName, edtExportName);
    layout->addLayout(form);
    for (QCheckBox *c : {chkCurrent, chkDeletable, chkUseClient, chkValidateOnImport})
        layout->addWidget(c);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(470, 520);

    // The client's use: in the enterprise editions ticked, and changeable only by a user without the
    // animal-records administration right; elsewhere hidden and ticked.
    chkUseClient->setChecked(true);
    chkUseClient->setVisible(TraitsSession::Enterprise());
    chkUseClient->setEnabled(TraitsSession::Enterprise() && !TraitsSession::IARAdmin());

    // A new trait starts as Numeric and Single, current and not deletable. The labels that show
    // the fixed types of an existing trait are not needed.
    if (FAdd) {
        lblTraitType->hide();
        lblCreateType->hide();
        cbxTraitType->setCurrentIndex(0);
        cbxCreateType->setCurrentIndex(0);
        chkCurrent->setChecked(true);
        chkDeletable->setChecked(true);
    } else {
        TraitDefs::LoadTrait(TraitID, FTrait);
        // The type and create type of an existing trait cannot be changed here: labels replace
        // both combo boxes. The hidden type combo still gets its index, because TypeIndex reads it
        // for the layout, the checks and Result.
        cbxTraitType->hide();
        cbxCreateType->hide();
        cbxTraitType->setCurrentIndex(TraitObjects::TraitTypeIndex(0, FTrait.TraitType));
        lblTraitType->setText(TraitObjects::TraitTypeText(FTrait.TraitType));
        lblCreateType->setText(FTrait.CreateType.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("Single")
                                   : QStringLiteral("Multiple"));
        // Must be known before ApplyLayout runs below, which locks most fields when it is set.
        FService = FTrait.IsBreedPlan || FTrait.IsLambPlan;
        if (TypeIndex() == 2) {
            // Remembers the items that stored records may already use. EditListItem and
            // DeleteListItem ask about records only for texts in this list, not for items added in
            // this session.
            FItemsAtOpening = TraitDefs::SplitListItems(FTrait.ListItem);
            lbxListItems->addItems(FItemsAtOpening);
            if (lbxListItems->count() > 0)
                lbxListItems->setCurrentRow(0);
        }
        edtLongName->setText(FTrait.LongName);
        edtShortName->setText(FTrait.ShortName);
        spnDecimalPlaces->setValue(FTrait.DecimalPlaces);
        // The spin box's handler, which passes the decimal places on to the range fields, is not
        // connected yet, so they are set here, and before the limits are filled in.
        edtRangeFrom->SetPrecision(FTrait.DecimalPlaces);
        edtRangeTo->SetPrecision(FTrait.DecimalPlaces);
        if (TypeIndex() == 0) {
            chbxApplyRange->setChecked(FTrait.ApplyRange);
            chkValidateOnImport->setChecked(FTrait.ValidateOnImport);
        }
        // Without an applied range the fields keep the 0 set above, whatever limits are stored.
        if (FTrait.ApplyRange) {
            edtRangeFrom->SetValue(FTrait.RangeFrom);
            edtRangeTo->SetValue(FTrait.RangeTo);
        }
        edtUnit->setText(FTrait.Unit);
        chkCurrent->setChecked(FTrait.IsCurrent);
        chkDeletable->setChecked(FTrait.IsNotDeletable);
        mmComment->setPlainText(FTrait.Comment);
        edtExportName->setText(FTrait.ExportName);
        chkUseClient->setChecked(TraitObjects::IsLocalTrait(TraitID));
        FSystem = TraitsSession::Enterprise() && TraitObjects::IsReservedTrait(FTrait.LongName, FTrait.ShortName);
    }
    // Needed for both modes: the combo's change signal is not connected yet, so nothing has laid
    // out the rows for the chosen type.
    ApplyLayout();
    if (!FAdd) {
        if (TraitsSession::Enterprise()) {
            // In the enterprise editions the range settings of a trait that already has records
            // are left to the administrators. With 12 records, an ordinary user finds both boxes
            // disabled; with none, they stay usable.
            const bool free = TraitsSession::IARAdmin() || TraitDefs::TraitRecordCount(FTrait.TraitID) == 0;
            // Combined with the present state so that a box ApplyLayout has just disabled for a
            // breeding service's trait is not enabled again.
            chbxApplyRange->setEnabled(chbxApplyRange->isEnabled() && free);
            chkValidateOnImport->setEnabled(chkValidateOnImport->isEnabled() && free);
        }
        if (FSystem) {
            pnlTitle->setText(QStringLiteral("Trait Item [System Trait]"));
            // Read-only rather than disabled, and Result relies on it: a read-only long name tells
            // it to keep the stored names.
            for (TRightEdit *e : {edtLongName, edtShortName, edtExportName})
                e->setReadOnly(true);
            for (QCheckBox *c : {chkCurrent, chkDeletable, chkUseClient, chkValidateOnImport})
                c->setEnabled(false);
        }
    }
    // Repeated after ApplyLayout because the Apply Range box may have been disabled since, and the
    // limits must follow it.
    RangeEnabling();

    connect(cbxTraitType, &QComboBox::currentIndexChanged, this, [this] { ApplyLayout(); });
    // The two boxes depend on each other, since validating on import needs a range. Both handlers
    // use clicked, which setChecked does not emit, so changing one box from the other's handler
    // does not set off a chain of calls.
    connect(chbxApplyRange, &QCheckBox::clicked, this, [this](bool On) {
        if (!On)
            chkValidateOnImport->setChecked(false);
        RangeEnabling();
    });
    connect(chkValidateOnImport, &QCheckBox::clicked, this, [this](bool On) {
        if (On) {
            // Ticking the validation also turns the range on. Unticking it turns the range off
            // again only when both limits are still 0, so a tick taken back leaves no 0 to 0
            // range, which CheckOK would refuse; limits of 1 to 10 stay applied.
            chbxApplyRange->setChecked(true);
        } else if (edtRangeFrom->isEnabled() && edtRangeTo->isEnabled() && edtRangeFrom->Value() == 0 &&
                   edtRangeTo->Value() == 0) {
            chbxApplyRange->setChecked(false);
        }
        RangeEnabling();
    });
    connect(spnDecimalPlaces, &QSpinBox::valueChanged, this, [this](int Places) {
        for (TRightEdit *e : {edtRangeFrom, edtRangeTo}) {
            // The value is read before the precision changes and put back afterwards. A blank
            // field is left blank instead of turning into a number.
            const double v = e->Value();
            e->SetPrecision(Places);
            if (!e->text().isEmpty())
                e->SetValue(v);
        }
    });
    // For a new trait the export name follows each change of the long name, replacing what was
    // typed there before. For an existing trait the stored export name stays until it is edited
    // itself.
    if (FAdd)
        connect(edtLongName, &QLineEdit::textChanged, this, [this](const QString &Text) { edtExportName->setText(Text); });
    connect(mnuTools, &QMenu::aboutToShow, this, [this] {
        const bool selected = lbxListItems->currentItem() != nullptr;
        miEdit->setEnabled(selected);
        miDelete->setEnabled(selected);
    });
    connect(miAdd, &QAction::triggered, this, [this] { Guarded("TfmTraitListEdit.miAddClick()", [this] { AddListItem(); }); });
    connect(miEdit, &QAction::triggered, this, [this] { Guarded("TfmTraitListEdit.miEditClick()", [this] { EditListItem(); }); });
    connect(miDelete, &QAction::triggered, this,
            [this] { Guarded("TfmTraitListEdit.miDeleteClick()", [this] { DeleteListItem(); }); });
    connect(lbxListItems, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded("TfmTraitListEdit.lbxListItemsDblClick()", [this] { EditListItem(); }); });
    // The window closes with 1 only after CheckOK has passed; a refused check leaves it open with
    // the entries intact. Run treats every other result, such as the 2 from Cancel, as no change
    // to the definition.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Guarded("TfmTraitListEdit.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// A combo box without a selection gives -1, which is taken as 0 (Numeric), so the result can be
// used as an index into kTypeCodes.
int TfmTraitListEdit::TypeIndex() const
{
    return cbxTraitType->currentIndex() < 0 ? 0 : cbxTraitType->currentIndex();
}

// Fits the form to the chosen type: range, unit, decimal places and import validation for Numeric,
// the item list for List. It runs once from the constructor and again whenever a new trait's type
// is changed. Values in hidden rows are kept, so Result has to test the type itself.
void TfmTraitListEdit::ApplyLayout()
{
    const bool numeric = TypeIndex() == 0, list = TypeIndex() == 2;
    for (QWidget *w : std::initializer_list<QWidget *>{chbxApplyRange, edtUnit, spnDecimalPlaces})
        FForm->setRowVisible(w, numeric);
    FForm->setRowVisible(FRangeRow, numeric);
    chkValidateOnImport->setVisible(numeric);
    FForm->setRowVisible(FListRow, list);
    adjustSize();
    if (FService)
        // A breeding service's trait: only the comment, the list items and the export name change here.
        for (QWidget *w : std::initializer_list<QWidget *>{edtLongName, edtShortName, chbxApplyRange, edtRangeFrom,
                                                            edtRangeTo, edtUnit, spnDecimalPlaces, chkCurrent,
                                                            chkDeletable, chkUseClient, chkValidateOnImport})
            w->setEnabled(false);
    // Comes last because it reads whether the Apply Range box is enabled, which the lock above may
    // just have changed; this also greys the range captions.
    RangeEnabling();
}

// The limits can be edited only while Apply Range is both ticked and enabled. A ticked but locked
// box therefore shows its limits without letting them be changed.
void TfmTraitListEdit::RangeEnabling()
{
    const bool on = chbxApplyRange->isEnabled() && chbxApplyRange->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblRangeFrom, lblRangeTo, edtRangeFrom, edtRangeTo})
        w->setEnabled(on);
}

// The text is trimmed, and a blank one adds nothing. The new item is not put in FItemsAtOpening,
// so renaming or deleting it later in the same session asks no question about records.
void TfmTraitListEdit::AddListItem()
{
    QString text;
    if (InputDialog::InputValueDialog(windowTitle(), QStringLiteral("Add List Item"), QStringLiteral("Item Name"), 0,
                                      text, false) &&
        !text.trimmed().isEmpty())
        lbxListItems->addItem(text.trimmed());
}

// Renames the current item and, when it was there at opening, the records that hold its text. A
// cancelled or blank entry leaves both as they were.
void TfmTraitListEdit::EditListItem()
{
    QListWidgetItem *item = lbxListItems->currentItem();
    if (!item)
        return;
    const QString old = item->text();
    QString text = old;
    if (!InputDialog::InputValueDialog(windowTitle(), QStringLiteral("Edit List Item"), QStringLiteral("Item Name"), 0,
                                       text, false))
        return;
    text = text.trimmed();
    if (text.isEmpty())
        return;
    // A change of case only, such as "red" to "Red", skips the question and the record update.
    if (!FAdd && text.compare(old, Qt::CaseInsensitive) != 0 && FItemsAtOpening.contains(old)) {
        if (VekMessage::AskYesNoCancelNoDefault(
                windowTitle(), QStringLiteral("Confirmation"),
                QStringLiteral("All trait records with value of \"%1\" will be changed to \"%2\"\r\rDo you wish to "
                               "continue?")
                    .arg(old, text),
                4, taCenter) != 6)
            return;
        TraitDefs::RenameListItemRecords(FTrait.TraitID, old, text);
        // Keeps the remembered list in step with the records. If "Red" becomes "Crimson" and then
        // "Scarlet", the second rename finds "Crimson" here and moves the records on from it.
        FItemsAtOpening[FItemsAtOpening.indexOf(old)] = text;
    }
    item->setText(text);
}

// Removes the current item. For one present at opening, the records with that value go too, but
// only after a confirmation; any answer other than 6 keeps the item and its records.
void TfmTraitListEdit::DeleteListItem()
{
    QListWidgetItem *item = lbxListItems->currentItem();
    if (!item)
        return;
    const QString old = item->text();
    if (!FAdd && FItemsAtOpening.contains(old)) {
        if (VekMessage::AskYesNoCancelNoDefault(
                windowTitle(), QStringLiteral("Warning"),
                QStringLiteral("All trait records with value of \"%1\" will be deleted.\rRecords that are deleted "
                               "will be lost forever!\rDo you wish to continue?")
                    .arg(old),
                0, taCenter) != 6)
            return;
        TraitDefs::DeleteListItemRecords(FTrait.TraitID, old);
        FItemsAtOpening.removeAll(old);
    }
    // Destroying a QListWidgetItem also takes it out of its list, so no separate removal is
    // needed.
    delete item;
}

// Returns true for a key handled here and leaves the others to T_KeyForm. The item list has its
// own keys, so Enter edits an item there instead of moving the focus.
bool TfmTraitListEdit::FormKeyPress(QKeyEvent *Event)
{
    // F10 confirms as OK does.
    if (Event->key() == Qt::Key_F10) {
        // Goes through the button so that F10 runs the same guarded check as a click.
        btnOK->click();
        return true;
    }
    if (focusWidget() != lbxListItems) {
        // Enter moves to the next field (the comment takes its own line breaks; a button is pressed).
        const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
        QWidget *focus = focusWidget();
        if (enter && focus && focus != mmComment && !qobject_cast<QPushButton *>(focus)) {
            focusNextChild();
            return true;
        }
        return T_KeyForm::FormKeyPress(Event);
    }
    if (lbxListItems->count() == 0 || !lbxListItems->currentItem())
        return T_KeyForm::FormKeyPress(Event);
    switch (Event->key()) {
    case Qt::Key_Insert:
        Guarded("TfmTraitListEdit.lbxListItemsKeyDown()", [this] { AddListItem(); });
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Guarded("TfmTraitListEdit.lbxListItemsKeyDown()", [this] { EditListItem(); });
        return true;
    case Qt::Key_Delete:
        Guarded("TfmTraitListEdit.lbxListItemsKeyDown()", [this] { DeleteListItem(); });
        return true;
    default:
        return T_KeyForm::FormKeyPress(Event);
    }
}

// Brings the valid marks of existing records in line with a changed range, asking first with the
// counts. False means the user declined, which keeps the window open with no marks changed by this
// call.
bool TfmTraitListEdit::RangeChecks()
{
    // Nothing to do for a new trait, for one that is not numeric, or when the range box is locked
    // and so cannot have been changed here.
    if (FAdd || !chbxApplyRange->isEnabled() || TypeIndex() != 0)
        return true;
    if (chbxApplyRange->isChecked()) {
        const double from = edtRangeFrom->Value(), to = edtRangeTo->Value();
        // An unchanged range needs no new marks. The stored ApplyRange is part of the test,
        // because switching on a range with the same limits still has to mark the records.
        if (from == FTrait.RangeFrom && to == FTrait.RangeTo && FTrait.ApplyRange)
            return true;
        int nOut = 0, nIn = 0;
        TraitDefs::CountRangeChanges(FTrait.TraitID, from, to, nOut, nIn);
        // If no record would change its status, there is no question and no update.
        if (nOut > 0 || nIn > 0) {
            if (VekMessage::AskYesNoCancelNoDefault(
                    windowTitle(), QStringLiteral("Valid & Invalid Traits"),
                    QStringLiteral("Are you sure you want to set %1 Trait records from valid to invalid and %2 Trait "
                                   "records from invalid to valid?")
                        .arg(nOut)
                        .arg(nIn),
                    4, taCenter) != 6)
                return false;
            TraitDefs::ApplyRangeMarks(FTrait.TraitID, from, to);
        }
    } else if (FTrait.ApplyRange) {
        // The range was applied before and is now switched off, so marks that depend on it are
        // cleared, again only after a confirmation if there are any.
        int nInvalid = 0, nValid = 0;
        TraitDefs::CountRangeMarks(FTrait.TraitID, nInvalid, nValid);
        if (nInvalid > 0 || nValid > 0) {
            if (VekMessage::AskYesNoCancelNoDefault(
                    windowTitle(), QStringLiteral("Clear range for traits"),
                    QStringLiteral("Are you sure you want to clear the status of %1 invalid trait records and %2 "
                                   "valid trait records?")
                        .arg(nInvalid)
                        .arg(nValid),
                    4, taCenter) != 6)
                return false;
            TraitDefs::ClearRangeMarks(FTrait.TraitID);
        }
    }
    return true;
}

// Checks the entries in order and stops at the first failure, mostly with a message and the focus
// on the field concerned. Only a true result lets the window close with 1.
bool TfmTraitListEdit::CheckOK()
{
    const QString name = edtLongName->text().trimmed();
    // FTrait is not loaded for a new trait, so a typed name counts as renamed there. An existing
    // trait that keeps its name skips both name searches and cannot clash with itself.
    const bool renamed = name != FTrait.LongName;
    // Gives back false so that a failed check can report and leave in one return statement.
    const auto warn = [this](const QString &Text, QWidget *Focus) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"), Text, 0, taCenter);
        Focus->setFocus();
        return false;
    };
    // 1. A breeding service's trait of this name while the service is off gives way to the new one.
    if (renamed && !TraitsSession::BreedPlan()) {
        if (const int id = TraitDefs::ServiceTraitID(name, false); id != 0) {
            // The question is asked only when the service's trait is in use; an unused one is
            // removed without asking. This happens ahead of the uniqueness test, which then sees
            // the names that remain.
            if (TraitDefs::TraitUseCount(id) > 0 &&
                VekMessage::AskYesNoNoDefault(
                    windowTitle(), QStringLiteral("Confirmation"),
                    QStringLiteral("A BreedPlan Trait item already exists with this name and has already been used to "
                                   "record traits for animals.\n\nDo you wish to remove this BreedPlan Trait item and "
                                   "its associated records before adding this new Trait item?"),
                    4, taCenter) != 6)
                return false;
            TraitDefs::RemoveServiceTrait(id);
        }
    }
    // 2. Unique.
    if (renamed && !name.isEmpty() && TraitDefs::TraitNameTaken(name))
        return warn(QStringLiteral("The trait name \"%1\" already exists.\r\rPlease enter another name for this trait.")
                        .arg(name),
                    edtLongName);
    // 3. Names.
    if (name.isEmpty())
        return warn(QStringLiteral("\"Long Name\" must have a value."), edtLongName);
    if (edtShortName->text().trimmed().isEmpty())
        return warn(QStringLiteral("\"Short Name\" must have a value."), edtShortName);
    // 4. The range.
    if (TypeIndex() == 0 && chbxApplyRange->isChecked()) {
        if (edtRangeFrom->text().trimmed().isEmpty())
            return warn(QStringLiteral("\"Range From\" must have a value."), edtRangeFrom);
        if (edtRangeTo->text().trimmed().isEmpty())
            return warn(QStringLiteral("\"Range To\" must have a value."), edtRangeTo);
        // Equal limits are refused as well: 5 to 5 fails, 5 to 5.1 passes.
        if (edtRangeFrom->Value() >= edtRangeTo->Value()) {
            VekMessage::ShowMessageBox(
                windowTitle(), QStringLiteral("Error"),
                QStringLiteral("Invalid range entered\r\r\"Range From\" cannot be bigger or equal to \"Range To\"."), 1,
                taCenter);
            edtRangeFrom->setFocus();
            return false;
        }
    }
    // 5. The create type.
    if (FAdd && cbxCreateType->currentIndex() < 0)
        return warn(QStringLiteral("Trait's Create Type must either be 'Single' or 'Multiple'"), cbxCreateType);
    // 6. The records' valid marks follow a changed range.
    return RangeChecks();
}

// Starts from a copy of FTrait, so whatever has no control here, such as the TraitID, or cannot be
// changed, such as an existing trait's type, keeps its stored value. It does no checking and
// expects CheckOK to have passed.
TraitDefs::TTraitDef TfmTraitListEdit::Result() const
{
    TraitDefs::TTraitDef t = FTrait;
    const int type = TypeIndex();
    if (FAdd) {
        t.TraitType = QLatin1String(kTypeCodes[type]);
        t.CreateType = cbxCreateType->currentIndex() == 1 ? QStringLiteral("M") : QStringLiteral("S");
        t.IsBreedPlan = t.IsLambPlan = false;
    }
    if (FAdd || !edtLongName->isReadOnly()) {
        t.LongName = edtLongName->text().trimmed();
        t.ShortName = edtShortName->text().trimmed();
        t.ExportName = edtExportName->text();
    }
    // Set once from the long name when the trait is created; a later rename leaves the heading as
    // it was.
    if (FAdd)
        t.IARColumnHeading = t.LongName;
    // Items are joined in the order the list shows them, which is sorted. Other types keep the
    // stored ListItem.
    if (type == 2) {
        QStringList items;
        for (int i = 0; i < lbxListItems->count(); ++i)
            items << lbxListItems->item(i)->text();
        t.ListItem = TraitDefs::JoinListItems(items);
    }
    const bool numeric = type == 0;
    // A new trait of another type keeps the default range and unit, whatever was typed before the
    // type was switched.
    if (numeric || !FAdd) {
        t.ApplyRange = numeric && chbxApplyRange->isChecked();
        // The condition groups as (ApplyRange or editing), then value or 0. A new trait without a
        // range gets 0, while an existing one whose 1 to 10 range was just unticked still returns
        // 1 and 10, with ApplyRange false.
        t.RangeFrom = t.ApplyRange || !FAdd ? edtRangeFrom->Value() : 0;
        t.RangeTo = t.ApplyRange || !FAdd ? edtRangeTo->Value() : 0;
        t.Unit = edtUnit->text();
    }
    t.DecimalPlaces = spnDecimalPlaces->value();
    t.Comment = mmComment->toPlainText();
    t.IsCurrent = chkCurrent->isChecked();
    t.IsNotDeletable = chkDeletable->isChecked();
    t.ValidateOnImport = numeric && chkValidateOnImport->isChecked();
    return t;
}

// Kept apart from Result because the client's use is not part of the definition; Run passes it to
// SaveTrait as a separate argument.
bool TfmTraitListEdit::UsedByClient() const
{
    return chkUseClient->isChecked();
}

namespace TraitEditForm {

namespace {
// Shared by adding (TraitID 0) and editing. LongName is written only after the save, so a
// cancelled window returns false and leaves the caller's text untouched.
bool Run(int TraitID, QString &LongName)
{
    TfmTraitListEdit form(TraitID);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The form is closed by now but still exists, so its controls can still be read.
    TraitDefs::TTraitDef trait = form.Result();
    TraitDefs::SaveTrait(trait, TraitID == 0, TraitsSession::ClientID(), form.UsedByClient());
    LongName = trait.LongName;
    return true;
}
} // namespace

bool AddTraitItem(QString &LongName)
{
    return Run(0, LongName);
}

// TraitID must not be 0, which would open the window for a new trait instead. On true, LongName
// holds the name as saved, which may differ from the one before editing.
bool EditTraitItem(int TraitID, QString &LongName)
{
    return Run(TraitID, LongName);
}

} // namespace TraitEditForm
