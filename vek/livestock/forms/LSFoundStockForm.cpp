/*
 * Runs a modal dialog that writes one number change for a mob picked from those
 * LSNumberChanges::MobsWithoutStocking returns for a category and date. A change of category or
 * date clears the number and rebuilds the outline, and OK is enabled while a mob is selected and
 * the number is above zero. The outline nodes point at mobs owned by FMobs, so the two have to be
 * emptied and refilled together. On OK the choice goes through SaveInfo to
 * LSNumberChanges::SaveFoundStock, and the dialog closes when that succeeds. ShowAlterMobNumbers
 * wraps all this and hands the chosen date back to its caller.
 */
#include "vek/livestock/forms/LSFoundStockForm.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovutil/MessageHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSNumberChanges.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box comes back without a layout, so the caller has to give it one before adding controls.
// Boxes stack in the order of the calls. Caption is read as Latin-1.
QGroupBox *Step(QWidget *Parent, QVBoxLayout *Into, const char *Caption)
{
    auto *box = new QGroupBox(QLatin1String(Caption), Parent);
    Into->addWidget(box);
    return box;
}

} // namespace

// An Earliest of zero or less is stored as 0, which the rest of the dialog reads as "no limit".
// The controls get their starting values before any handler is attached, and the first fill of the
// outline is an explicit call near the end.
TAddNegLosses::TAddNegLosses(int DialogMode, TDateTime TheDate, TDateTime Earliest, QWidget *Parent)
    : QDialog(Parent), Mode(DialogMode), EarliestDate(Earliest > 0 ? Earliest : 0)
{
    setObjectName(QStringLiteral("AddNegLosses"));
    setWindowTitle(QStringLiteral("Alter Mob Numbers"));
    Loading = true;
    auto *main = new QVBoxLayout(this);
    Title = new QLabel(ModeTitle(Mode), this);
    Title->setObjectName(QStringLiteral("Title"));
    QFont bold = Title->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Title->setFont(bold);
    main->addWidget(Title);

    QGroupBox *step1 = Step(this, main, "Step 1 : Select a mob.");
    paStep1 = step1;
    auto *s1 = new QVBoxLayout(step1);
    auto *dateRow = new QHBoxLayout;
    thedate = new TovDBDateEdit(step1);
    thedate->setObjectName(QStringLiteral("thedate"));
    thedate->setToolTip(QStringLiteral("Data of activity (Double click for calender)"));
    thedate->setFixedWidth(140);
    btnToday = new QPushButton(QStringLiteral("Today"), step1);
    cbStock = new QComboBox(step1);
    cbStock->setObjectName(QStringLiteral("cbStock"));
    laLockedTransactions = new QLabel(QStringLiteral("Transaction Lock Date"), step1);
    laLockedTransactions->setObjectName(QStringLiteral("laLockedTransactions"));
    dateRow->addWidget(new QLabel(QStringLiteral("Date"), step1));
    dateRow->addWidget(thedate);
    dateRow->addWidget(btnToday);
    dateRow->addSpacing(12);
    dateRow->addWidget(new QLabel(QStringLiteral("Category"), step1));
    dateRow->addWidget(cbStock, 1);
    s1->addLayout(dateRow);
    s1->addWidget(laLockedTransactions);
    paMobSelection = new QWidget(step1);
    auto *mobs = new QVBoxLayout(paMobSelection);
    mobs->setContentsMargins(0, 0, 0, 0);
    MO = new TMultiOutline(paMobSelection);
    MO->setObjectName(QStringLiteral("MO"));
    // One mob per change: SelectedMob reads a single selected index.
    MO->MultiSelect = false;
    MO->SetOutlineOptions(MO->Options() | ooAlwaysShowHighlight);
    MO->setMinimumHeight(180);
    mobs->addWidget(MO);
    s1->addWidget(paMobSelection, 1);
    paSingleMobSelection = new QWidget(step1);
    auto *single = new QHBoxLayout(paSingleMobSelection);
    btnGetMobCode = new QPushButton(QStringLiteral("Select or Create Mob Code ..."), paSingleMobSelection);
    stMobCode = new QLabel(paSingleMobSelection);
    single->addWidget(btnGetMobCode);
    single->addWidget(stMobCode, 1);
    // The mob is picked in the outline above, so this panel stays hidden.
    paSingleMobSelection->hide();
    s1->addWidget(paSingleMobSelection);

    QGroupBox *step2 = Step(this, main, "Step 2 : Enter the number of livestock to adjust");
    paNoLivestock = step2;
    auto *s2 = new QHBoxLayout(step2);
    edtnum = new TRightEdit(step2);
    edtnum->setObjectName(QStringLiteral("edtnum"));
    edtnum->SetedtType(edtInteger);
    edtnum->SetedtAlign(edtRight);
    edtnum->SetValue(0);
    edtnum->setFixedWidth(80);
    s2->addWidget(edtnum);
    s2->addStretch();

    QGroupBox *reference = Step(this, main, "Step 3 : Enter the reference number");
    paReferenceNumber = reference;
    QGroupBox *employees = Step(this, main, "Step 4 : Employee Information");
    paEmployeeInfo = employees;
    btEmployees = new QPushButton(QStringLiteral("Employee Records..."), employees);
    QGroupBox *attributes = Step(this, main, "Step 3 : Attribute Information");
    paAttributes = attributes;
    btAttributes = new QPushButton(QStringLiteral("Attributes..."), attributes);
    QGroupBox *feedlot = Step(this, main, "Step 4 : Feedlot Mob Details");
    paFeedlotAttributes = feedlot;
    auto *f = new QHBoxLayout(feedlot);
    cbBreed = new QComboBox(feedlot);
    cbMarketCategory = new QComboBox(feedlot);
    edtLW = new TRightEdit(feedlot);
    edtLW->SetedtType(edtFloat);
    edtLW->SetPrecision(2);
    edtLW->SetValue(0);
    f->addWidget(cbBreed);
    f->addWidget(cbMarketCategory);
    f->addWidget(edtLW);
    // Neither the reference, the employees, the attributes nor the feedlot details are recorded here.
    for (QWidget *w : QList<QWidget *>{paReferenceNumber, paEmployeeInfo, paAttributes, paFeedlotAttributes})
        w->hide();

    auto *buttons = new QHBoxLayout;
    btnok = new QPushButton(QStringLiteral("&OK"), this);
    btnok->setObjectName(QStringLiteral("btnok"));
    btncancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(btnok);
    buttons->addWidget(btncancel);
    main->addLayout(buttons);
    resize(460, 520);

    LSJobServices::LSWizardData().OperationID = 1154;
    thedate->SetValue(SysUtils::DateOf(TheDate));
    laLockedTransactions->setVisible(EarliestDate > 0);
    if (EarliestDate > 0)
        laLockedTransactions->setText(
            QStringLiteral("Date must be greater than ") +
            SysUtils::DateTimeToQDate(EarliestDate).toString(QLocale().dateFormat(QLocale::ShortFormat)));
    for (const LSLookups::TLookupItem &i : LSLookups::CategoryListItems(true, 0, false, false, false, false, false))
        cbStock->addItem(i.Text, i.ID);
    // Carries 0 as its ID, which FillMobOutline passes on as the category when this entry is
    // chosen.
    cbStock->addItem(LSSettings::IsQuvoClient() ? QStringLiteral("*All Herds*") : QStringLiteral("All Categories"), 0);
    // Has to be cleared before the cbStockChange call below, which returns at once while Loading
    // is set and would leave the outline empty.
    Loading = false;
    LSPageSupport::LoadWizStockType(cbStock);
    cbStockChange();

    // Wraps a handler so that it runs inside AppHooks::Guarded. F is captured by value because the
    // connections outlive this constructor.
    auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    // The activated signal comes from a choice by the user, not from setting the index in code,
    // which is why the first fill needed its own call.
    connect(cbStock, &QComboBox::activated, this, guarded([this] { cbStockChange(); }));
    thedate->OnChange = [this] { AppHooks::Guarded([this] { thedateChange(); }); };
    connect(btnToday, &QPushButton::clicked, this, guarded([this] { btnTodayClick(); }));
    edtnum->OnChange = [this] { AppHooks::Guarded([this] { CanFinishTest(); }); };
    MO->OnChange = [this](TOutlineNode *) { AppHooks::Guarded([this] { CanFinishTest(); }); };
    connect(btnok, &QPushButton::clicked, this, guarded([this] { btnokClick(); }));
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

TAddNegLosses::~TAddNegLosses()
{
    // The nodes hold bare pointers into FMobs. FMobs is destroyed right after this body, while the
    // outline, a child widget, lives on until the QDialog base is destroyed, so the nodes must go
    // first.
    MO->Clear();
}

// Mode 0 and any number not listed give the found stock title. The text is more than a heading:
// SaveInfo passes it on to SaveFoundStock.
QString TAddNegLosses::ModeTitle(int Mode)
{
    switch (Mode) {
    case 1:
        return QStringLiteral("Record Recoveries");
    case 2:
        return QStringLiteral("Reinstate Deaths");
    case 3:
        return QStringLiteral("Reinstate Rations");
    default:
        return QStringLiteral("Record Found Stock");
    }
}

// Returns null when nothing is selected or a category heading is. Outline indexes start at 1 and
// headings are at level 1: with one heading and two mobs, index 1 gives null and indexes 2 and 3
// give the mobs. The pointer belongs to FMobs and is good until the next FillMobOutline.
TMobObj *TAddNegLosses::SelectedMob() const
{
    const int index = MO->SelectedItem();
    if (index < 1 || index > MO->ItemCount() || MO->Items(index)->Level() < 2)
        return nullptr;
    return static_cast<TMobObj *>(MO->Items(index)->Data);
}

// Category headings carry null Data and are passed over. When no listed mob has the ID, the
// selection stays as it was.
bool TAddNegLosses::SelectMob(int MobID)
{
    for (int i = 1; i <= MO->ItemCount(); ++i)
        if (const auto *mob = static_cast<TMobObj *>(MO->Items(i)->Data); mob && mob->MobID == MobID) {
            MO->SetSelectedItem(i);
            return true;
        }
    return false;
}

// Sets the OK button as well as returning the answer, so it must run after whatever changes the
// mob or the number. If reading either one throws, the error is shown, the result is False and the
// button keeps its previous state.
bool TAddNegLosses::CanFinishTest()
{
    try {
        const bool ok = SelectedMob() && edtnum->ValueasInt() > 0;
        btnok->setEnabled(ok);
        return ok;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TAddNegLosses.CanFinishTest"));
        return false;
    }
}

void TAddNegLosses::ClearNumber()
{
    edtnum->SetValue(0);
}

void TAddNegLosses::FillMobOutline()
{
    MO->BeginUpdate();
    MO->Clear();
    // Cleared after the outline, so that no node is left pointing at a freed mob.
    FMobs.clear();
    if (cbStock->currentIndex() >= 0) {
        Global::BeginBusyCursor();
        // Gives the cursor back when the block is left, also when the query throws.
        struct TEnd {
            ~TEnd() { Global::EndBusyCursor(); }
        } end;
        FMobs = LSNumberChanges::MobsWithoutStocking(cbStock->currentData().toInt(), thedate->Value());
        QString category;
        int node = 0;
        for (const LSNumberChanges::TFoundStockMob &m : FMobs) {
            // A heading is added whenever the category differs from that of the mob before, so
            // mobs of one category must be adjacent in FMobs. Ewes, Ewes, Rams gives two headings;
            // Ewes, Rams, Ewes would give three.
            if (node == 0 || m.Mob->Category != category) {
                category = m.Mob->Category;
                node = MO->AddObject(0, category, nullptr);
            }
            // The node borrows the pointer; FMobs remains the owner.
            MO->AddChildObject(node, m.Mob->MobCode + QStringLiteral(": ") + m.Nickname, m.Mob.get());
        }
    }
    MO->FullExpand();
    MO->EndUpdate();
}

void TAddNegLosses::cbStockChange()
{
    if (Loading)
        return;
    // A number typed for the previous list must not be applied to a mob from the new one. With the
    // number back at 0, the test below disables OK until a new one is entered.
    ClearNumber();
    FillMobOutline();
    CanFinishTest();
}

void TAddNegLosses::thedateChange()
{
    if (FInDateChange)
        return;
    // Moving the date up to the limit below may raise the change event again. The flag makes that
    // inner call return, so the outline is refilled once, with the final date.
    FInDateChange = true;
    struct TEnd {
        bool &Flag;
        ~TEnd() { Flag = false; }
    } end{FInDateChange};
    if (EarliestDate > 0 && thedate->Value() < EarliestDate)
        thedate->SetValue(EarliestDate);
    cbStockChange();
    CanFinishTest();
}

void TAddNegLosses::btnTodayClick()
{
    // Sets the date and nothing else; the limit and the refill are left to thedateChange, attached
    // to the date edit's OnChange.
    thedate->SetValue(LSJobServices::GetTodaysDate());
}

void TAddNegLosses::btnokClick()
{
    // Done ahead of the save, so the category is remembered even when the save fails.
    if (cbStock->currentIndex() > 0)
        LSPageSupport::SaveWizStockType(cbStock);
    // A failed save keeps the dialog open with what was chosen: the diary must not refresh as if it were saved.
    if (SaveInfo())
        accept();
}

// Checks number and mob again rather than relying on the button state, and returns False without a
// message if either is absent.
bool TAddNegLosses::SaveInfo()
{
    const int number = edtnum->ValueasInt();
    const TMobObj *mob = SelectedMob();
    if (number <= 0 || !mob)
        return false;
    try {
        LSNumberChanges::SaveFoundStock(*mob, Mode, number, thedate->Value(), Title->text());
        return true;
    } catch (const EAbort &) {
        // EAbort ends the save silently; any other exception is shown to the user below.
        return false;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TAddNegLosses.SaveInfo"));
        return false;
    }
}

namespace LSFoundStock {

// The busy cursor covers the constructor, which already loads the mobs, and is reset before the
// dialog waits for the user. TheDate is written on OK alone, so after Cancel the caller still has
// its own date.
bool ShowAlterMobNumbers(TDateTime &TheDate, int Mode, TDateTime EarliestDate)
{
    Global::BeginBusyCursor();
    TAddNegLosses dialog(Mode, TheDate, EarliestDate);
    Global::ResetBusyCursor();
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        TheDate = dialog.thedate->Value();
    Global::RefreshActiveForm(false);
    return ok;
}

} // namespace LSFoundStock
