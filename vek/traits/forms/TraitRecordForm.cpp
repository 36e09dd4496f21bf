/*
 * Builds the dialog for one trait record, checks its input and saves it. Run shows the form
 * modally and calls Save only for the result 1, which the OK button gives once CheckOK has passed.
 * FRecord sets the mode throughout: empty adds a record and takes the trait from the combo box,
 * filled edits that record and takes the trait from FEdited. Trait() hides this difference from
 * ChooseTrait, Record and CheckOK. After a change of trait, filter or definition ChooseTrait has
 * to run again, so that value editor, type text and unit belong to the same trait.
 */
#include "vek/traits/forms/TraitRecordForm.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/VekMessage.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/traits/forms/SetupForm.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCentred = VekMessage::taCenter;
constexpr int kUnitSettings = 3; // per business unit

// Range limits are held as whole ten-thousandths; the 'g' format with 15 digits drops trailing
// zeros, so 125000 gives "12.5" and 1250000 gives "125".
QString Fixed(qint64 Value)
{
    return QString::number(double(Value) / 10000, 'g', 15);
}
} // namespace

TfmTraitEdit::TfmTraitEdit(int AnimalID, const QString &VisualID, const QString &Kind,
                           std::optional<TTraitRecObj> Record, QWidget *Parent)
    : T_KeyForm(Parent), FAnimalID(AnimalID), FVisualID(VisualID), FKind(Kind), FRecord(std::move(Record))
{
    setObjectName(QStringLiteral("fmTraitEdit"));
    setWindowTitle(QStringLiteral("Trait Record (") + Kind + QStringLiteral(")"));
    pnlTitle = new QLabel(FRecord ? QStringLiteral("Edit Trait Record") : QStringLiteral("Add Trait Record"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    const auto label = [this](const char *Name, const QString &Text = QString()) {
        auto *l = new QLabel(Text, this);
        l->setObjectName(QLatin1String(Name));
        return l;
    };
    txtVisualID = label("txtVisualID", VisualID);
    txtVisualID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edtDate = TraitValueEditors::NewDateEdit(this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    lblTransfer = label("lblTransfer");
    lblTransfer->hide();
    cbxTraitList = new QComboBox(this);
    cbxTraitList->setObjectName(QStringLiteral("cbxTraitList"));
    cbxTraitList->setMaxVisibleItems(20);
    txtTraitName = label("txtTraitName");
    txtTraitName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    txtTraitType = label("txtTraitType");
    txtTraitType->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Value = new TTraitValueEditor(this);
    lblUnit = label("lblUnit");
    mmComment = new QPlainTextEdit(this);
    mmComment->setObjectName(QStringLiteral("mmComment"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnTraitList = new QPushButton(QStringLiteral("&Trait List..."), this);
    btnTraitList->setObjectName(QStringLiteral("btnTraitList"));
    btnFilter = new QPushButton(QStringLiteral("&Filter "), this);
    btnFilter->setObjectName(QStringLiteral("btnFilter"));
    pmFilter = new QMenu(this);
    btnFilter->setMenu(pmFilter);

    // The filter items: shown for the services switched on, ticked from their settings.
    const bool bp = TraitsSession::BreedPlan(), lp = TraitsSession::LambPlan();
    const bool single = Single();
    // The outer lambda may capture by reference because it runs only inside the constructor. The
    // slot runs later and so copies what it needs; Setting stays valid because each call passes a
    // string literal.
    const auto item = [&](const char *Name, const QString &Caption, const char *Setting, bool Visible) {
        QAction *a = pmFilter->addAction(Caption);
        a->setObjectName(QLatin1String(Name));
        a->setCheckable(true);
        a->setVisible(Visible);
        // An item that is hidden, or that belongs to the multiple kind, is ticked whatever its
        // setting says, so a choice made earlier for single traits cannot filter a list whose
        // filter button is not shown.
        a->setChecked(!single || !Visible || ConfigFiler::GetConfigBoolean(kUnitSettings, QLatin1String(Setting), true));
        // triggered fires for the user's click but not for setChecked, so ticking the items above
        // neither writes a setting nor loads the list before the form is complete.
        connect(a, &QAction::triggered, this, [this, a, Setting] {
            RegisterFormUtils::Guarded("TfmTraitEdit.FilterClick()", [&] {
                ConfigFiler::SetConfigBoolean(kUnitSettings, QLatin1String(Setting), a->isChecked());
                LoadTraitList();
            });
        });
        return a;
    };
    miShowBP = item("miShowBP", QStringLiteral("Show BreedPlan Traits"), "SA_FilterBPTrait", bp);
    miShowLP = item("miShowLP", QStringLiteral("Show LambPlan Traits"), "SA_FilterLPTrait", lp);
    miShowOther = item("miShowOther", QStringLiteral("Show Other Traits"), "SA_FilterOtherTrait", bp || lp);
    if (!bp && !lp)
        miShowOther->setChecked(true);
    // The filters act on the combo box, which an edited record does not show, so the button is for
    // adding only.
    btnFilter->setVisible(single && (bp || lp) && !FRecord);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Visual ID"), txtVisualID);
    form->addRow(QStringLiteral("&Date"), edtDate);
    form->addRow(QString(), lblTransfer);
    auto *trait = new QHBoxLayout;
    trait->addWidget(cbxTraitList, 1);
    trait->addWidget(txtTraitName, 1);
    trait->addWidget(btnFilter);
    form->addRow(BuddyLabel(QStringLiteral("&Trait"), cbxTraitList, this), trait);
    form->addRow(QStringLiteral("Trait Type"), txtTraitType);
    auto *value = new QHBoxLayout;
    value->addWidget(Value);
    value->addWidget(lblUnit, 1);
    // The label is kept because its buddy has to change with the editor: Value->Current() may be
    // another widget after each SetUp, and ChooseTrait then points the label's shortcut at it.
    form->addRow(FValueLabel = BuddyLabel(QStringLiteral("&Value"), Value->Current(), this), value);
    form->addRow(QStringLiteral("Co&mment"), mmComment);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnTraitList);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(440, 320);

    cbxTraitList->setVisible(!FRecord);
    txtTraitName->setVisible(bool(FRecord));
    if (FRecord) {
        // FEdited has to be loaded before ChooseTrait, since Trait() answers with it in edit mode.
        // ChooseTrait in turn comes before Value->Show, so that the editor is set up for the
        // trait's type when it receives the record's value.
        TraitRecords::LoadEditorTrait(FRecord->TraitID, FEdited);
        // The name kept in the record stands in when the loaded definition has none.
        txtTraitName->setText(FEdited.LongName.isEmpty() ? FRecord->LongName : FEdited.LongName);
        edtDate->setDate(SysUtils::DateTimeToQDate(FRecord->TheDate));
        ChooseTrait();
        Value->Show(*FRecord);
        mmComment->setPlainText(FRecord->Comment);
        // An out-of-range number is for the administrator to change.
        if (FEdited.TraitType == 0 && !TraitRecords::InTraitRange(FEdited, FRecord->Rate) &&
            !(TraitsSession::IARAdmin() || UserCaps::UserIsAdmin()))
            Value->setEnabled(false);
    } else {
        // A date above 0 means that the animal has a transfer in; new records then cannot be dated
        // before it. The limit is set for adding only, so an edited record keeps the date it was
        // opened with.
        const TDateTime transfer = LSPageSupport::GetLastTransferInDate(AnimalID);
        if (transfer > 0) {
            edtDate->setMinimumDate(SysUtils::DateTimeToQDate(transfer));
            lblTransfer->setText(QStringLiteral("Transferred in on %1").arg(SysUtils::DateToStr(transfer)));
            lblTransfer->show();
        }
        LoadTraitList();
    }
    // Connected after the first LoadTraitList, which calls ChooseTrait itself; filling the combo
    // box during construction therefore does not set up the value editor several times.
    connect(cbxTraitList, &QComboBox::currentIndexChanged, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitEdit.cbxTraitListChange()", [this] { ChooseTrait(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitEdit.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnTraitList, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitEdit.btnTraitListClick()", [this] {
            // Definitions may have changed in the setup window, so both modes read them again.
            // Adding reloads the whole list, which also moves the choice back to the first trait;
            // editing reloads only FEdited.
            SetupForm::ShowSATraitsSetup(0);
            if (FRecord) {
                TraitRecords::LoadEditorTrait(FRecord->TraitID, FEdited);
                ChooseTrait();
            } else {
                LoadTraitList();
            }
        });
    });
}

// The comparison is exact and case-sensitive: any Kind other than "Single" is handled as the
// multiple kind.
bool TfmTraitEdit::Single() const
{
    return FKind == QLatin1String("Single");
}

void TfmTraitEdit::LoadTraitList()
{
    TraitRecords::TTraitChoice c;
    c.Single = Single();
    c.BreedPlan = TraitsSession::BreedPlan();
    c.LambPlan = TraitsSession::LambPlan();
    c.ShowBP = miShowBP->isChecked();
    c.ShowLP = miShowLP->isChecked();
    c.ShowOther = miShowOther->isChecked();
    c.Enterprise = TraitsSession::Enterprise();
    c.ClientID = TraitsSession::ClientID();
    // FTraits is replaced before the combo box is cleared, because clearing and filling it emit
    // currentIndexChanged once the form is connected, and ChooseTrait then looks the index up in
    // FTraits. The items are added in the same order, so index i of the combo box is always
    // FTraits[i].
    FTraits = TraitRecords::EditorTraits(c);
    cbxTraitList->clear();
    for (const TTraitObj &t : FTraits)
        cbxTraitList->addItem(t.LongName, t.ID);
    cbxTraitList->setCurrentIndex(FTraits.isEmpty() ? -1 : 0);
    // Called directly because the signal cannot be relied on: it is not yet connected on the first
    // load, and later index 0 is already current after the first item was added, so setting it
    // again emits nothing.
    ChooseTrait();
}

// The pointer leads into FEdited or FTraits, so it must not be kept across a reload of either.
// Null means that nothing is chosen in add mode; in edit mode it is never null.
const TTraitObj *TfmTraitEdit::Trait() const
{
    if (FRecord)
        return &FEdited;
    const int i = cbxTraitList->currentIndex();
    return i >= 0 && i < FTraits.size() ? &FTraits[i] : nullptr;
}

void TfmTraitEdit::ChooseTrait()
{
    const TTraitObj *t = Trait();
    // With no trait chosen the editor is set up from a default TTraitObj, so it does not stay on
    // the previous trait.
    Value->SetUp(t ? *t : TTraitObj{});
    if (FValueLabel)
        FValueLabel->setBuddy(Value->Current());
    // The position is the TraitType: 2 gives "L". Types above 4 are cut to 4 and read as "D".
    static const char *codes[] = {"N", "T", "L", "B", "D"};
    txtTraitType->setText(t ? TraitObjects::TraitTypeText(QLatin1String(codes[std::min<int>(t->TraitType, 4)])) : QString());
    lblUnit->setVisible(t && t->TraitType == 0);
    // With the range applied, unit "kg" and limits 0 and 1250000 the label reads "kg  (Range From
    // 0 to 125)".
    if (t && t->TraitType == 0)
        lblUnit->setText(t->Unit + (t->ApplyRange ? QStringLiteral("  (Range From ") + Fixed(t->RangeFrom) +
                                                        QStringLiteral(" to ") + Fixed(t->RangeTo) + QStringLiteral(")")
                                                  : QStringLiteral("  (No Range)")));
}

TTraitRecObj TfmTraitEdit::Record() const
{
    // Editing starts from a copy of the opened record, so fields that the dialog does not show go
    // back to the save unchanged.
    TTraitRecObj r = FRecord ? *FRecord : TTraitRecObj{};
    if (const TTraitObj *t = Trait()) {
        r.TraitID = t->ID;
        r.LongName = t->LongName;
    }
    r.TheDate = SysUtils::QDateToDateTime(edtDate->date());
    Value->StoreTo(r);
    r.Comment = mmComment->toPlainText();
    return r;
}

// The trait comes first because the other checks read it. The date check comes last because it may
// delete a stored record: a check added after it could refuse the dialog when that record is
// already gone.
bool TfmTraitEdit::CheckOK()
{
    const TTraitObj *t = Trait();
    if (!t || t->ID == 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), QStringLiteral("Please select a trait"), 0,
                                   kCentred);
        return false;
    }
    // A disabled editor holds an out-of-range number that this user may not change. Skipping it
    // here still lets the user correct the date or the comment of such a record.
    if (t->TraitType == 0 && Value->isEnabled() && !TraitRecords::InTraitRange(*t, Value->Number())) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   QStringLiteral("Please enter a Value that is within range"), 0, kCentred);
        Value->Current()->setFocus();
        return false;
    }
    // Only an edited record of the multiple kind that moves to another day is tested for a clash.
    // trunc drops the time of day, so 45000.25 and 45000.75 count as the same day and the record
    // does not clash with itself.
    const TDateTime date = SysUtils::QDateToDateTime(edtDate->date());
    if (FRecord && !Single() && std::trunc(date) != std::trunc(FRecord->TheDate) &&
        TraitRecords::TraitRecordOnDate(FAnimalID, t->ID, date)) {
        const QString day = SysUtils::DateToStr(date);
        const QString text = QStringLiteral("A trait of \"") + t->LongName + QStringLiteral("\" was already recorded for ") +
                             FVisualID + QStringLiteral(" on the ") + day + QStringLiteral(".") +
                             QStringLiteral("\r\rIf you click YES, the record on ") + day +
                             QStringLiteral(" will be deleted.") + QStringLiteral("\r\rDo you wish to continue?");
        // 6 is the YES answer. Anything else deletes nothing and keeps the dialog open.
        if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Warning"), text, 0, kCentred) != 6)
            return false;
        TraitRecords::DeleteTraitRecordOnDate(FAnimalID, t->ID, date);
    }
    return true;
}

// Repeats none of the checks, so it must follow a successful CheckOK. The opened record's date is
// passed beside the new one, since the user may have changed it; adding passes 0.
void TfmTraitEdit::Save() const
{
    TraitsSession::TBusy busy;
    TraitRecords::SaveTraitRecord(FAnimalID, Record(), !FRecord, Single(), FRecord ? FRecord->TheDate : 0,
                                  TraitsSession::ClientID());
}

namespace TraitRecordForm {

namespace {
bool Run(int AnimalID, const QString &VisualID, const QString &Kind, std::optional<TTraitRecObj> Record)
{
    TfmTraitEdit form(AnimalID, VisualID, Kind, std::move(Record));
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The dialog is closed by now but the form still exists, and Save reads its widgets. An
    // exception from the save is not caught here and reaches the caller.
    form.Save();
    return true;
}
} // namespace

bool AddTraitRecord(int AnimalID, const QString &VisualID, const QString &Kind)
{
    return Run(AnimalID, VisualID, Kind, std::nullopt);
}

bool EditTraitRecord(int AnimalID, const TTraitRecObj &Record, const QString &Kind, const QString &VisualID)
{
    return Run(AnimalID, VisualID, Kind, Record);
}

} // namespace TraitRecordForm
