/*
 * Edits the test results, prices and sale of a shearing's wool lots, one lot at a time. Locate
 * must run first: it loads the lots and sales and shows the requested lot. The first change to a
 * lot calls StartEdit and sets Editing; later ones go into the lot in memory, with the dependent
 * figures refreshed. Leaving a lot, by moving or closing, goes through PostIfEditing, which saves
 * it or holds the user there. ShowWoolTests runs the window and has the wool book recalculated if
 * anything was saved.
 */
#include "vek/advices/forms/WoolTestsForm.h"

#include "platform/rtl/SysUtils.h"
#include "vek/advices/forms/WoolBook.h"
#include "vek/advices/forms/AdvicesForms.h"
#include "vek/advices/forms/WoolSalesForms.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace WoolTests;

namespace {

// The caption of each column's edit; the computed ones are read-only, the total value is not shown.
struct TEditSpec {
    TColumn Column;
    const char *Caption;
    const char *Name;
    const char *Format;
};
// The order here is also the order on screen, seven to a column, and the tab order follows from
// it. The captions of the two prices are built in the constructor, since they carry the currency
// and mass unit.
const TEditSpec kEdits[] = {
    {tcGWeight, "Greasy &Kg.", "edGWeight", "%.1f"},
    {tcMicron, "&Avg. Micron", "edMicron", "%.2f"},
    {tcCvDiameter, "CV of Micron", "edCvDiameter", "%.1f"},
    {tcSchYld, "&Yield (%)", "edSchYld", "%.1f"},
    {tcCWeight, "Clean Kg.", "edCWeight", "%.1f"},
    {tcVmb, "&Vegetable Matter (%)", "edVmb", "%.1f"},
    {tcLength, "&Length (mm)", "edLength", "%.1f"},
    {tcStrength, "St&rength (kN)", "edStrength", "%.1f"},
    {tcBreakT, "Break Postion (%) &Top", "edBreakT", "%.1f"},
    {tcBreakM, "(%) &Middle", "edBreakM", "%.1f"},
    {tcBreakB, "(%) &Bottom", "edBreakB", "%.1f"},
    {tcCvLength, "CV of L&ength", "edCvLength", "%.1f"},
    {tcGPrice, "", "edGPrice", "%.2f"},
    {tcCPrice, "", "edCPrice", "%.2f"},
};

// These columns get no validator and no edit handler. The total value has no entry in kEdits, so
// there is no edit for it to look up.
bool Computed(TColumn Column)
{
    return Column == tcCWeight || Column == tcCPrice || Column == tcTotVal;
}

// A null value shows as blank, which keeps a missing result apart from a measured 0, shown for
// example as 0.0.
QString Shown(const QVariant &Value, const char *Format)
{
    return Value.isNull() ? QString() : QString::asprintf(Format, Value.toDouble());
}

const char *FormatOf(TColumn Column)
{
    for (const TEditSpec &spec : kEdits)
        if (spec.Column == Column)
            return spec.Format;
    return "%.2f";
}

} // namespace

TWoolTestsForm::TWoolTestsForm(int Shearing, QWidget *Parent) : T_KeyForm(Parent), ShearingID(Shearing)
{
    setObjectName(QStringLiteral("WoolTestsForm"));
    setWindowTitle(QStringLiteral("Wool Lots Test Results"));
    SetHelpContext(2003);
    auto *column = new QVBoxLayout(this);
    auto *head = new QGridLayout;
    // Takes the member pointer by reference, so that one call both creates the label and stores
    // it.
    const auto shown = [this, head](QLabel *&Label, const char *Name, const QString &Caption, int Row) {
        head->addWidget(new QLabel(Caption, this), Row, 0);
        Label = new QLabel(this);
        Label->setObjectName(QLatin1String(Name));
        Label->setFrameShape(QFrame::Panel);
        Label->setFrameShadow(QFrame::Sunken);
        Label->setMinimumWidth(180);
        head->addWidget(Label, Row, 1);
    };
    shown(lblLot, "lblLot", QStringLiteral("Lot #"), 0);
    shown(lblBrand, "lblBrand", QStringLiteral("Brand"), 1);
    shown(lblType, "lblType", QStringLiteral(" Wool Type"), 2);
    column->addLayout(head);

    // X: the currency symbol per unit of mass ("$ / kg").
    const QString perMass =
        SysUtils::Format(Global::GetPerMassUnitFormat(), {SysUtils::FormatSettings().CurrencyString.trimmed()});
    auto *grid = new QGridLayout;
    int at = 0;
    for (const TEditSpec &spec : kEdits) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(spec.Name));
        edit->setAlignment(Qt::AlignRight);
        edit->setMaximumWidth(110);
        if (Computed(spec.Column)) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
        } else {
            // The C locale matches the parsing in ValueEdited, so the decimal sign is a point
            // whatever the system's settings are.
            auto *validator = new QDoubleValidator(0, 1e9, 4, edit);
            validator->setNotation(QDoubleValidator::StandardNotation);
            validator->setLocale(QLocale::c());
            edit->setValidator(validator);
            const TColumn c = spec.Column;
            // textEdited fires for the user's typing but not for setText, so filling the edits
            // from a lot does not open an edit.
            connect(edit, &QLineEdit::textEdited, this, [this, c] { ValueEdited(c); });
        }
        Edits[spec.Column] = edit;
        QString caption = QString::fromUtf8(spec.Caption);
        if (spec.Column == tcGPrice)
            caption = SysUtils::Format(QStringLiteral("%s &Greasy"), {perMass});
        else if (spec.Column == tcCPrice)
            caption = SysUtils::Format(QStringLiteral("%s Clean"), {perMass});
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        if (spec.Column == tcGPrice)
            lblGreasyPrice = label;
        else if (spec.Column == tcCPrice)
            lblCleanPrice = label;
        // Entry 9, for example, goes to row 9 % 7 = 2 of the second pair, with its label in column
        // 2 and its edit in column 3.
        const int row = at % 7, pair = at / 7;
        grid->addWidget(label, row, pair * 2);
        grid->addWidget(edit, row, pair * 2 + 1);
        ++at;
    }
    column->addLayout(grid);
    auto *hauteurRow = new QHBoxLayout;
    hauteurRow->addWidget(new QLabel(QStringLiteral("Predicted Hauteur (mm)"), this));
    lblHauteur = new QLabel(this);
    lblHauteur->setObjectName(QStringLiteral("lblHauteur"));
    lblHauteur->setFrameShape(QFrame::Panel);
    lblHauteur->setFrameShadow(QFrame::Sunken);
    lblHauteur->setMinimumWidth(60);
    lblHauteur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hauteurRow->addWidget(lblHauteur);
    hauteurRow->addStretch();
    column->addLayout(hauteurRow);

    auto *saleRow = new QHBoxLayout;
    cbSale = new QComboBox(this);
    cbSale->setObjectName(QStringLiteral("cbSale"));
    cbSale->setMinimumWidth(200);
    auto *saleLabel = new QLabel(QStringLiteral("&Sale # and Date"), this);
    saleLabel->setBuddy(cbSale);
    saleRow->addWidget(saleLabel);
    saleRow->addWidget(cbSale);
    btnNewSale = new QPushButton(QStringLiteral("&New Sale..."), this);
    btnNewSale->setObjectName(QStringLiteral("btnNewSale"));
    saleRow->addWidget(btnNewSale);
    saleRow->addStretch();
    column->addLayout(saleRow);

    auto *bar = new QHBoxLayout;
    const auto nav = [this, bar](QPushButton *&B, const char *Name, const char *Caption, const char *Hint) {
        B = new QPushButton(QLatin1String(Caption), this);
        B->setObjectName(QLatin1String(Name));
        B->setToolTip(QLatin1String(Hint));
        bar->addWidget(B);
    };
    nav(btnFirst, "btnFirst", "|<", "First Lot");
    nav(btnPrior, "btnPrior", "<", "Previous Lot");
    nav(btnNext, "btnNext", ">", "Next Lot");
    nav(btnLast, "btnLast", ">|", "Last Lot");
    bar->addStretch();
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bar->addWidget(btnClose);
    column->addLayout(bar);

    connect(btnFirst, &QPushButton::clicked, this, [this] { MoveTo(0); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { MoveTo(Current - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { MoveTo(Current + 1); });
    connect(btnLast, &QPushButton::clicked, this, [this] { MoveTo(int(Lots.size()) - 1); });
    // activated, unlike currentIndexChanged, comes only from the user's choice and not from
    // refilling the box.
    connect(cbSale, &QComboBox::activated, this, [this] { SaleChosen(); });
    connect(btnNewSale, &QPushButton::clicked, this, [this] {
        AdvicesForms::Guarded(QStringLiteral("TWoolTestsForm.btnNewSaleClick()"), [this] { NewSaleClick(); });
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseClick(); });
}

// The sales are loaded before the lot is shown, because ShowLot looks up the lot's sale in the
// box. False means that the shearing has no such lot, and no lot is shown.
bool TWoolTestsForm::Locate(int WoolLotID)
{
    Lots = WoolTests::LotsOf(ShearingID, ProgramOptions::LastInputs().IsCountry(1));
    LoadSales();
    for (int i = 0; i < Lots.size(); ++i)
        if (Lots[i].WoolLotID == WoolLotID) {
            ShowLot(i);
            return true;
        }
    return false;
}

// Leaves the choice to the caller: Qt selects the first item added to an empty box, which need not
// be the sale of the current lot.
void TWoolTestsForm::LoadSales()
{
    FLoading = true;
    cbSale->clear();
    for (const auto &[text, id] : WoolTests::SaleChoices(ShearingID))
        cbSale->addItem(text, id);
    FLoading = false;
}

// Does not save: clearing Editing drops the mark of an open edit, so PostIfEditing has to come
// first, as in MoveTo. An index out of range changes nothing.
void TWoolTestsForm::ShowLot(int Index)
{
    if (Index < 0 || Index >= Lots.size())
        return;
    Current = Index;
    Editing = false;
    const TLotTests &lot = Lots[Current];
    FLoading = true;
    lblLot->setText(lot.LotNumber);
    lblBrand->setText(lot.Brand);
    lblType->setText(lot.BuyersType);
    for (const TEditSpec &spec : kEdits)
        Edits[spec.Column]->setText(Shown(lot.Values[spec.Column], spec.Format));
    // A sale no longer there shows as none chosen.
    cbSale->setCurrentIndex(lot.SummaryID.isNull() ? -1 : cbSale->findData(lot.SummaryID.toInt()));
    FLoading = false;
    lblHauteur->setText(WoolTests::HauteurText(lot));
    UpdateNavigator();
}

// With three lots and the last one shown, Current + 1 is 3, which is not below 3, so next and last
// go off. With a single lot all four are off.
void TWoolTestsForm::UpdateNavigator()
{
    btnFirst->setEnabled(Current > 0);
    btnPrior->setEnabled(Current > 0);
    btnNext->setEnabled(Current + 1 < Lots.size());
    btnLast->setEnabled(Current + 1 < Lots.size());
}

// The yield is both typed and refreshed here, so it is skipped while it has the focus; otherwise
// each keystroke would be reformatted, a typed 6 turning into 6.0 at once. The computed edits
// cannot be typed in and are always rewritten.
void TWoolTestsForm::ShowComputed()
{
    FLoading = true;
    for (TColumn c : {tcSchYld, tcCWeight, tcCPrice})
        if (!Edits[c]->hasFocus() || Computed(c))
            Edits[c]->setText(Shown(Lots[Current].Values[c], FormatOf(c)));
    FLoading = false;
}

// Stores the typed value in the lot, then has the figures that depend on it worked out again.
// Greasy weight and greasy price go through GreasyChanged, the yield through YieldChanged; the
// other columns are just stored.
void TWoolTestsForm::ValueEdited(TColumn Column)
{
    if (FLoading || Current < 0)
        return;
    TLotTests &lot = Lots[Current];
    // StartEdit runs once for each edit of a lot, and before the first new value goes in.
    if (!Editing) {
        Editing = true;
        WoolTests::StartEdit(lot);
    }
    const QString text = Edits[Column]->text().trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // An empty edit, or text that is not yet a number such as a lone point, is stored as null and
    // not as 0. This must come before the recalculations below, which read the lot and not the
    // edits.
    lot.Values[Column] = text.isEmpty() || !ok ? QVariant() : QVariant(value);
    if (Column == tcGWeight || Column == tcGPrice)
        WoolTests::GreasyChanged(lot);
    else if (Column == tcSchYld)
        WoolTests::YieldChanged(lot);
    // The hauteur text is refreshed for these five columns only.
    if (Column == tcMicron || Column == tcVmb || Column == tcLength || Column == tcStrength || Column == tcBreakM)
        lblHauteur->setText(WoolTests::HauteurText(lot));
    ShowComputed();
}

// Choosing a sale counts as a change to the lot and opens an edit like typing does; it is saved
// with the lot, not at once.
void TWoolTestsForm::SaleChosen()
{
    if (FLoading || Current < 0 || cbSale->currentIndex() < 0)
        return;
    if (!Editing) {
        Editing = true;
        WoolTests::StartEdit(Lots[Current]);
        ShowComputed();
    }
    Lots[Current].SummaryID = cbSale->currentData().toInt();
}

// True means that nothing is left unsaved, so the caller may leave the lot. On a failed save the
// error is shown and Editing stays set, which keeps the typed values and lets the next attempt
// save again. Changed is never cleared, so one saved lot is enough for the recalculation at the
// end.
bool TWoolTestsForm::PostIfEditing()
{
    if (!Editing || Current < 0)
        return true;
    try {
        WoolTests::SaveLotTests(Lots[Current]);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Wool Lots Test Results - Lot ") + Lots[Current].LotNumber);
        return false;
    }
    Editing = false;
    Changed = true;
    return true;
}

// The range is checked before the save, so a step past either end does not post the current lot.
void TWoolTestsForm::MoveTo(int Index)
{
    if (Index < 0 || Index >= Lots.size() || !PostIfEditing())
        return;
    ShowLot(Index);
}

// The sale itself exists as soon as the dialog returns True, but its link to the lot is only set
// in memory and waits for the next post. LoadSales has refilled the box, so the new sale is looked
// up and selected by its ID.
void TWoolTestsForm::NewSaleClick()
{
    QString sale;
    if (!WoolSalesForms::AddWoolSale(ShearingID, sale) || Current < 0)
        return;
    LoadSales();
    if (!Editing) {
        Editing = true;
        WoolTests::StartEdit(Lots[Current]);
        ShowComputed();
    }
    Lots[Current].SummaryID = sale.toInt();
    FLoading = true;
    cbSale->setCurrentIndex(cbSale->findData(sale.toInt()));
    FLoading = false;
}

// accept is reached only after a successful save, so closeEvent can take an Accepted result to
// mean that posting is done.
void TWoolTestsForm::CloseClick()
{
    if (PostIfEditing())
        accept();
}

void TWoolTestsForm::closeEvent(QCloseEvent *Event)
{
    // The window's own close posts as "&Close" does; a failed save keeps it open.
    if (result() == QDialog::Accepted || PostIfEditing())
        T_KeyForm::closeEvent(Event);
    else
        Event->ignore();
}

namespace WoolTestsForm {

// Returns True when at least one lot was saved. If the lot is not found, the window is never shown
// and the result is False.
bool ShowWoolTests(int ShearingID, int WoolLotID)
{
    bool changed = false;
    {
        TWoolTestsForm form(ShearingID, QApplication::activeWindow());
        if (!form.Locate(WoolLotID))
            return false;
        KeyForms::ShowModal(&form);
        // Catches an edit still open however the window was left; after a normal close Editing is
        // already off and this does nothing.
        form.PostIfEditing();
        changed = form.Changed;
    }
    // Only once the dialog is gone does the wool book recalculate.
    if (changed)
        WoolBook::RecalculateWoolBook(ShearingID);
    return changed;
}

} // namespace WoolTestsForm
