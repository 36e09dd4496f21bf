/*
 * Runs the dialog that picks existing mobs from a list or creates a new one, and wraps it in modal
 * functions that hand the result back to the caller. Prepare takes the caller's options, fills
 * both pages and opens on the list; from then on a change on the new-mob page recomposes the mob
 * code, and a change of category or filter refills the list. Row i of MobListBox belongs to
 * ListMobs[i], so the two must be filled, cleared and trimmed together. OK on the new-mob page
 * writes the mob before closing and leaves its ID in MobID. The sire and paddock pickers skip
 * Prepare, fill the list themselves and set SireMode so that it is not refilled.
 */
#include "vek/livestock/forms/LSNewMobForm.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSCategoryEdit.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSMobConfig.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/livestock/forms/LSCategoryForms.h"
#include "vek/livestock/forms/LSDialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace LSMobConfig;

namespace {

// Enter and blanks typed into the tag are swallowed.
class TTagKeys : public QObject {
public:
    using QObject::QObject;
    // Returning true ends the key press here, so the edit gets no blank and Enter does not travel
    // on to the dialog, where it would press the default button.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(Event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

// Case is ignored but the whole name must match: "all" counts, " All" with a leading blank does
// not and is later looked up as a category name. An empty or blank-only name also means all
// categories.
bool IsAllCategories(const QString &Category)
{
    for (const char *all : {"All", "*All Herds*", "All Categories"})
        if (Category.compare(QLatin1String(all), Qt::CaseInsensitive) == 0)
            return true;
    return Category.trimmed().isEmpty();
}

// Signals are blocked because clearing, and adding the first item, change the current index and
// would run the change handlers on a half-filled combo. Each item carries its category ID as data,
// which the findData and currentData calls elsewhere rely on.
void FillCategoryCombo(QComboBox *Combo)
{
    const QSignalBlocker block(Combo);
    Combo->clear();
    for (const LSLookups::TLookupItem &c : LSLookups::CategoryListItems(true, -1, false, false, false, false, false))
        Combo->addItem(c.Text, c.ID);
}

} // namespace

// Builds and wires both pages; the category, year and mob lists stay empty until Prepare or a
// picker function fills them. The signals are connected last, so the starting values set here run
// no handler.
TNewExistingMobFrm::TNewExistingMobFrm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("NewExistingMobFrm"));
    setWindowTitle(QStringLiteral("Select Mob Code"));
    Panel2 = new QLabel(this);
    SpeedButton1 = new QPushButton(QStringLiteral("Select an &Existing Mob Code..."), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("C&reate A New Mob Code"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // A click toggles a checkable button by itself, so ShowPage sets both states after each click
    // to leave just the button of the visible page pressed.
    for (QPushButton *b : {SpeedButton1, SpeedButton2})
        b->setCheckable(true);
    auto *header = new QHBoxLayout;
    header->addWidget(Panel2);
    header->addWidget(SpeedButton1);
    header->addWidget(SpeedButton2);
    header->addStretch();

    // The order of the pages is fixed: ShowPage, UpdateOK, Ok_BtnClick and the picker functions
    // all compare the current index with 0 for a new mob or 1 for the list.
    Notebook1 = new QStackedWidget(this);
    // Page 0: a new mob.
    auto *newPage = new QWidget(Notebook1);
    auto *g = new QGridLayout(newPage);
    cbCategory = new QComboBox(newPage);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    btnNewCat = new QPushButton(QStringLiteral("Ne&w Category..."), newPage);
    cbSubCats = new QComboBox(newPage);
    cbSubCats->setObjectName(QStringLiteral("cbSubCats"));
    btnNewSubCat = new QPushButton(QStringLiteral("New &Subcategory..."), newPage);
    cbSex = new QComboBox(newPage);
    cbSex->setObjectName(QStringLiteral("cbSex"));
    cbSex->addItems(
        {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Mixed"), QStringLiteral("Neuters")});
    // Adding items selects the first one; clearing that makes the user choose a sex, as UpdateOK
    // keeps OK disabled while the text is empty.
    cbSex->setCurrentIndex(-1);
    cbYearBorn = new QComboBox(newPage);
    cbYearBorn->setObjectName(QStringLiteral("cbYearBorn"));
    eTag = LSDialogs::TextEdit(newPage, "eTag", 3, false);
    // The filter is a child of the edit and is freed with it.
    eTag->installEventFilter(new TTagKeys(eTag));
    eNickName = LSDialogs::TextEdit(newPage, "eNickName", 20, false);
    MobCodeLabel = new QLabel(QStringLiteral(" -  -   -  "), newPage);
    MobCodeLabel->setObjectName(QStringLiteral("MobCodeLabel"));
    // The code label and the mob list share this fixed-width font, so the parts of the codes line
    // up from row to row.
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setBold(true);
    MobCodeLabel->setFont(mono);
    paMapSymbol = new TMapSymbolPanel(newPage);
    btPickSymbol = new QPushButton(QStringLiteral("Symbol/Colour..."), newPage);
    lblYearBorn = new QLabel(
        LSSettings::IsPemberloClient() ? QStringLiteral("Season &Born") : QStringLiteral("&Year Born "), newPage);
    lblYearBorn->setBuddy(cbYearBorn);
    int row = 0;
    // Fills one grid row with label, control and optional button, then steps on. The counter is
    // captured by reference, so the order of the calls is the order on screen, and the symbol row
    // below continues from it.
    auto add = [&](QLabel *Label, QWidget *W, QWidget *Beside = nullptr) {
        g->addWidget(Label, row, 0);
        g->addWidget(W, row, 1);
        if (Beside)
            g->addWidget(Beside, row, 2);
        ++row;
    };
    auto label = [newPage](const QString &Text, QWidget *Buddy) {
        auto *l = new QLabel(Text, newPage);
        l->setBuddy(Buddy);
        return l;
    };
    add(label(QStringLiteral("C&ategory"), cbCategory), cbCategory, btnNewCat);
    add(label(QStringLiteral("Sub Cate&gory"), cbSubCats), cbSubCats, btnNewSubCat);
    add(label(QStringLiteral("Se&x"), cbSex), cbSex);
    add(lblYearBorn, cbYearBorn);
    add(label(QStringLiteral("&Tag "), eTag), eTag);
    add(label(QStringLiteral("Common &Name"), eNickName), eNickName);
    add(label(QStringLiteral("Mob Code "), MobCodeLabel), MobCodeLabel);
    auto *symbolRow = new QHBoxLayout;
    symbolRow->addWidget(paMapSymbol);
    symbolRow->addWidget(btPickSymbol);
    symbolRow->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Map Symbol"), newPage), row, 0);
    g->addLayout(symbolRow, row++, 1);
    // The empty row under the last control takes the spare height and keeps the fields together at
    // the top.
    g->setRowStretch(row, 1);
    Notebook1->addWidget(newPage);
    // Page 1: existing mobs.
    auto *listPage = new QWidget(Notebook1);
    auto *v = new QVBoxLayout(listPage);
    lblCat = new QLabel(QStringLiteral("&Livestock Category"), listPage);
    cbCategory1 = new QComboBox(listPage);
    cbCategory1->setObjectName(QStringLiteral("cbCategory1"));
    lblCat->setBuddy(cbCategory1);
    lblAgist = new QLabel(QStringLiteral("Only Agisted Mobs Displayed"), listPage);
    lblAgist->setObjectName(QStringLiteral("lblAgist"));
    // The hidden state of this label doubles as the flag for agisted-in stock: cbSexChange and
    // Ok_BtnClick read it with isHidden, which gives the label's own setting even while its page
    // is not the one on show.
    lblAgist->hide();
    MobListBox = new QListWidget(listPage);
    MobListBox->setObjectName(QStringLiteral("MobListBox"));
    MobListBox->setFont(mono);
    CheckBox2 = new QCheckBox(QStringLiteral("Only Currently in Pick Lists &Mobs"), listPage);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setChecked(true);
    auto *catRow = new QHBoxLayout;
    catRow->addWidget(lblCat);
    catRow->addWidget(cbCategory1, 1);
    v->addLayout(catRow);
    v->addWidget(lblAgist);
    v->addWidget(MobListBox, 1);
    v->addWidget(CheckBox2);
    Notebook1->addWidget(listPage);

    Ok_Btn = new QPushButton(QStringLiteral("&OK"), this);
    Ok_Btn->setObjectName(QStringLiteral("Ok_Btn"));
    Cancel_Btn = new QPushButton(QStringLiteral("&Cancel"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok_Btn);
    buttons->addWidget(Cancel_Btn);
    buttons->addWidget(HelpBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(Notebook1, 1);
    layout->addLayout(buttons);

    // Starts from the symbol that was last used for a new mob, which Ok_BtnClick stores under the
    // same key; the colour is not remembered and starts at 0.
    paMapSymbol->SetSymbol(ConfigFiler::GetConfigString(3, QStringLiteral("LSMapSymbol"), QStringLiteral("5")), 0);
    btnNewSubCat->setVisible(TGlobalPermission::IsAdmin());

    // cbSexChange reads every field afresh, so one handler serves the four combos and both edits.
    auto newMobChange = [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.cbSexChange()"), [this] { cbSexChange(); });
    };
    for (QComboBox *c : {cbCategory, cbSubCats, cbSex, cbYearBorn})
        connect(c, &QComboBox::currentIndexChanged, this, newMobChange);
    connect(eTag, &QLineEdit::textChanged, this, newMobChange);
    connect(eNickName, &QLineEdit::textChanged, this, newMobChange);
    connect(cbCategory1, &QComboBox::currentIndexChanged, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.cbCategory1Change()"),
                           [this] { cbCategory1Change(false); });
    });
    // The clicked signal fires for the user but not for setChecked in code. The refill is forced
    // because the category name is unchanged and would otherwise stop it.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.cbCategory1Change()"),
                           [this] { cbCategory1Change(true); });
    });
    connect(MobListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateOK(); });
    connect(MobListBox, &QListWidget::itemDoubleClicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.Ok_BtnClick()"), [this] { Ok_BtnClick(); });
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { ShowPage(1); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { ShowPage(0); });
    connect(Ok_Btn, &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.Ok_BtnClick()"), [this] { Ok_BtnClick(); });
    });
    connect(Cancel_Btn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, 40004); });
    connect(btnNewCat, &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.btnNewCatClick()"), [this] { btnNewCatClick(); });
    });
    connect(btnNewSubCat, &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.btnNewSubCatClick()"), [this] { btnNewSubCatClick(); });
    });
    connect(btPickSymbol, &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TNewExistingMobFrm.btPickSymbolClick()"), [this] { btPickSymbolClick(); });
    });
    resize(480, 389);
}

TNewExistingMobFrm::~TNewExistingMobFrm() = default;

// Agisted mobs stay in for modes 1 and 2 and are left out for others, such as 0 and 3.
// cbCategory1Change applies this to the listing by farm.
bool TNewExistingMobFrm::ExcludeAgisted() const
{
    return Options.AgistMode != 1 && Options.AgistMode != 2;
}

// Internal agistment stays in for modes 1 and 3, except under operation 1168, which leaves it out
// whatever the mode. Taken with ExcludeAgisted, mode 1 keeps both kinds, 2 and 3 keep one each,
// and 0 keeps neither.
bool TNewExistingMobFrm::ExcludeInternalAgistment() const
{
    return (Options.AgistMode != 1 && Options.AgistMode != 3) || Options.OperationID == 1168;
}

// Call this before showing the window and after setting MultiSelect, which decides the caption and
// whether empty mobs are dropped. Options is stored first because the fill methods read it, and
// the combos are filled before the two change handlers that take their values from them.
void TNewExistingMobFrm::Prepare(const TMobPickerOptions &O)
{
    Options = O;
    if (Options.AtSequence <= 0)
        Options.AtSequence = 99999999;
    AllCategories = IsAllCategories(O.Category);
    const bool quvo = LSSettings::IsQuvoClient();
    // FillYearBornList prefers these years to its other sources, so they are cleared and looked up
    // before it runs. The lookup needs a preset mob whose year is MX, in upper or lower case.
    QuvoYears.clear();
    if (quvo && O.OperationID == 1176 && O.PresetMob &&
        O.PresetMob->YearBorn.compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0)
        QuvoYears = LSCategoryEdit::OffFarmYearsBorn(O.PresetMob->CatID, O.PresetMob->SubCatID,
                                                     O.PresetMob->GetSexFromSexType(), O.AtDate);
    btnNewCat->setEnabled(O.AccountsLink == 0);
    lblAgist->setVisible(O.OperationID == 1156);
    FillYearBornList(true, false, O.AtDate);
    {
        // Both combos are filled and positioned in silence; the handlers are then called once by
        // hand below, when everything they read is in place.
        const QSignalBlocker b1(cbCategory), b2(cbCategory1);
        FillCategoryCombo(cbCategory);
        FillCategoryCombo(cbCategory1);
        // The extra entry has ID 0, so choosing it leaves CatID at 0. It goes in before the
        // selection is made, because inserting it shifts the other rows down.
        if (quvo && LSJobServices::LSWizardData().OperationID == 1154)
            cbCategory1->insertItem(0, QStringLiteral("All"), 0);
        if (cbCategory->count() > 0) {
            if (AllCategories) {
                const int saved = LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey);
                // Without a saved stock type nothing is selected: every category is listed.
                cbCategory->setCurrentIndex(cbCategory->findData(saved));
                cbCategory1->setCurrentIndex(cbCategory1->findData(saved));
            } else {
                // A category that a combo does not hold gives -1 from findData, which leaves that
                // combo with nothing selected.
                const int id = LSLookups::GetCategoryID(O.Category);
                cbCategory->setCurrentIndex(cbCategory->findData(id));
                cbCategory1->setCurrentIndex(cbCategory1->findData(id));
                if (quvo) {
                    cbCategory->setEnabled(false);
                    cbCategory1->setEnabled(false);
                }
            }
        }
    }
    cbSexChange();
    cbCategory1Change(true);
    // This comes after the fills because it only locks the controls: the category chosen above
    // still decides what is listed.
    if (!O.AllowCategoryChange) {
        for (QWidget *w : std::initializer_list<QWidget *>{lblCat, cbCategory1, cbCategory, btnNewCat})
            w->setEnabled(false);
    }
    setWindowTitle(MultiSelect ? QStringLiteral("Select Mob Code(s)") : QStringLiteral("Select Mob Code"));
    Panel2->clear();
    SpeedButton2->setVisible(LSSettings::LSLivestockWrite());
    ShowPage(1);
    MobListBox->setFocus();
    // Marks that no mob has been chosen or created yet; the picker functions read a created mob
    // back only when MobID is above 0.
    MobID = -100;
    // With a farm the box is hidden, but its ticked state still counts: cbCategory1Change and
    // RemoveEmptyMobs go on reading it.
    if (O.FarmID >= 0)
        CheckBox2->hide();
    UpdateOK();
}

// The years come from the first source that has any: QuvoYears, then the single year in Options,
// then a plain run of years. Mixed goes in front of them except for stock returns and two
// operations of one client. The combo ends with nothing selected, so the user has to choose.
void TNewExistingMobFrm::FillYearBornList(bool AddMixed, bool StopAfterMixed, TDateTime AtDate)
{
    const QSignalBlocker block(cbYearBorn);
    cbYearBorn->clear();
    if (!Options.StockReturnA && !Options.StockReturnB) {
        const bool quvoNoMixed =
            LSSettings::IsQuvoClient() && (Options.OperationID == 1162 || Options.OperationID == 1176);
        if (AddMixed && !quvoNoMixed)
            cbYearBorn->addItem(QStringLiteral("Mixed"));
        // Leaves Mixed, if it was added, as the sole entry and already selected, because a combo
        // selects the first item it receives. Stock returns skip this whole block, so the flag has
        // no effect on them.
        if (StopAfterMixed)
            return;
    }
    if (!QuvoYears.isEmpty()) {
        cbYearBorn->addItems(QuvoYears);
    } else if (!Options.YearBorn.isEmpty()) {
        cbYearBorn->addItem(Options.YearBorn);
    } else {
        // The run starts one year after the given date, or after today when the date is 0 or less.
        // A date in 2024 gives 2025 down to 1971, which is 55 entries.
        const int top = (AtDate > 0 ? SysUtils::DateTimeToQDate(AtDate) : SysUtils::TodayDate()).year() + 1;
        for (int y = top; y >= 1971; --y)
            cbYearBorn->addItem(QString::number(y));
    }
    cbYearBorn->setCurrentIndex(-1);
}

// Both change handlers write CatID, each from its own combo. Running the one that belongs to the
// page on show keeps CatID in step; without it, a new mob could take the category last used to
// filter the list.
void TNewExistingMobFrm::ShowPage(int Page)
{
    Notebook1->setCurrentIndex(Page);
    SpeedButton1->setChecked(Page == 1);
    SpeedButton2->setChecked(Page == 0);
    if (Page == 1)
        cbCategory1Change(true);
    else
        cbSexChange();
    UpdateOK();
}

// Recomposes the mob code from all the fields of the new-mob page, not just the sex. Prepare,
// ShowPage and the two buttons for new categories call it directly after changing combos with
// signals blocked.
void TNewExistingMobFrm::cbSexChange()
{
    CatID = cbCategory->currentIndex() >= 0 ? cbCategory->currentData().toInt() : 0;
    // The subcategories are reloaded only when the category name differs from the last one;
    // otherwise each letter typed into the tag would wipe the chosen subcategory. Signals are
    // blocked because clearing and refilling the combo would call this method again from within.
    if (cbCategory->currentText() != LastCategory) {
        const QSignalBlocker block(cbSubCats);
        cbSubCats->clear();
        for (const LSLookups::TLookupItem &s : LSLookups::SubCategoryComboItems(cbCategory->currentText()))
            cbSubCats->addItem(s.Text, s.ID);
        cbSubCats->setCurrentIndex(-1);
        LastCategory = cbCategory->currentText();
    }
    // Unlike CatID this ID is text, and an empty one means nothing is chosen, which keeps OK
    // disabled.
    SubCatID = cbSubCats->currentIndex() >= 0 ? cbSubCats->currentData().toString() : QString();
    SubCategory = cbSubCats->currentText();
    TMobCodeParts parts;
    parts.SexCode = SexNameToCode(cbSex->currentText());
    parts.Year = cbYearBorn->currentText();
    parts.Tag = eTag->text();
    parts.CatID = CatID;
    parts.SubCatID = SubCatID;
    // Agisted-in stock carries the degree sign whatever its year.
    parts.OnAgistment = !lblAgist->isHidden();
    MobCode = ComposeMobCode(parts);
    // The label gets a display form of the code; MobCode keeps the composed one, which Ok_BtnClick
    // trims, checks and stores.
    MobCodeLabel->setText(LSDialogs::ShownCode(MobCode));
    UpdateOK();
}

// Rebuilds the list box and ListMobs side by side. In SireMode the rows belong to the caller and
// are left alone. Without Force, a category whose name is the same as last time is skipped;
// callers force the refill when something else has changed, such as the tick box.
void TNewExistingMobFrm::cbCategory1Change(bool Force)
{
    if (SireMode)
        return;
    if (!Force && cbCategory1->currentText() == LastCategory1)
        return;
    LastCategory1 = cbCategory1->currentText();
    Global::BeginBusyCursor();
    // Clearing a list with a selection would signal a change in the middle of the refill. The
    // block lasts until the method returns, so UpdateOK is called by hand at the end.
    const QSignalBlocker block(MobListBox);
    MobListBox->clear();
    ListMobs.clear();
    const bool agisted = Options.OperationID == 1156;
    // A farm ID below 0 means no farm: the mobs come from the pick lists. From 0 upwards they are
    // the mobs of that farm at the given date and sequence.
    if (Options.FarmID < 0) {
        LSPickLists::TMobsListBoxOptions o;
        o.Category = cbCategory1->currentText();
        o.IncludeNonCurrent = !CheckBox2->isChecked();
        o.AgistedOnly = agisted;
        o.Sex = Options.Sex;
        o.AccountsLink = Options.AccountsLink;
        o.ExcludeAgisted = Options.AgistMode == 0;
        o.StockReturn = Options.StockReturnA || Options.StockReturnB;
        // The entry is taken by non-const reference because its mob is moved into ListMobs, which
        // then owns it; the list box receives just the text.
        for (LSStockingQueries::TMobPdkItem &it : LSPickLists::FillMobsListBox(o)) {
            MobListBox->addItem(it.Text);
            ListMobs.push_back(std::move(it.Mob));
        }
    } else {
        LSStockingQueries::TMobPdkListOptions o;
        o.Farm = dBLists::GetFarmName(Options.FarmID);
        o.Category =
            cbCategory1->currentText().isEmpty() ? LSStockingQueries::AllCategories : cbCategory1->currentText();
        o.IncludeAllRows = !CheckBox2->isChecked();
        o.AgistedOnly = agisted;
        o.AtDate = Options.AtDate;
        o.AtSequence = Options.AtSequence;
        o.Sex = Options.Sex;
        o.AccountsLink = Options.AccountsLink;
        o.ExcludeAgisted = ExcludeAgisted();
        o.ExcludeInternalAgistment = ExcludeInternalAgistment();
        LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkList(LSStockingQueries::mtListBox, o);
        for (LSStockingQueries::TMobPdkItem &it : list.Items) {
            // An entry without a mob is dropped from both lists. Adding its text alone would shift
            // every later row away from its mob, and the code that reads ListMobs does not test
            // for null.
            if (!it.Mob)
                continue;
            MobListBox->addItem(it.Text);
            ListMobs.push_back(std::move(it.Mob));
        }
        if (MultiSelect)
            RemoveEmptyMobs();
    }
    CatID = cbCategory1->currentIndex() >= 0 ? cbCategory1->currentData().toInt() : 0;
    Global::EndBusyCursor();
    UpdateOK();
}

// Drops mobs with a tally of 0 unless the user has unticked the box to see them. It runs from the
// end so that a removal does not move the rows still to be checked: with tallies 5, 0, 0 it
// removes row 2, then row 1, and keeps row 0.
void TNewExistingMobFrm::RemoveEmptyMobs()
{
    if (!CheckBox2->isChecked())
        return;
    for (int i = int(ListMobs.size()) - 1; i >= 0; --i)
        if (ListMobs[size_t(i)]->Tally == 0) {
            // takeItem hands over ownership of the row, so it has to be deleted here; the matching
            // ListMobs entry goes in the same step.
            delete MobListBox->takeItem(i);
            ListMobs.erase(ListMobs.begin() + i);
        }
}

// Matches by MobID and ignores mobs that are not listed. A refill builds new entries without
// selection, so this has to come after Prepare.
void TNewExistingMobFrm::PreselectMobs(const TMobObjects &List)
{
    for (size_t i = 0; i < ListMobs.size(); ++i)
        for (const auto &m : List)
            if (m && m->MobID == ListMobs[i]->MobID) {
                MobListBox->item(int(i))->setSelected(true);
                // Carries over the caller's number, so that Ok_BtnClick finds 1 or more and does
                // not draw a new one for a mob that was already selected.
                ListMobs[i]->SAID = m->SAID;
            }
}

// Returns the mobs in list order, not in the order they were clicked. The pointers belong to
// ListMobs and end with the next refill or with the form, so callers copy what they keep.
QList<const TMobObj *> TNewExistingMobFrm::SelectedMobs() const
{
    QList<const TMobObj *> mobs;
    for (int i = 0; i < MobListBox->count(); ++i)
        if (MobListBox->item(i)->isSelected())
            mobs << ListMobs[size_t(i)].get();
    return mobs;
}

// For a new mob this asks for the same four values that Ok_BtnClick checks again before writing;
// tag and common name may stay empty.
void TNewExistingMobFrm::UpdateOK()
{
    if (Notebook1->currentIndex() == 1)
        Ok_Btn->setEnabled(!MobListBox->selectedItems().isEmpty());
    else
        Ok_Btn->setEnabled(!cbSex->currentText().isEmpty() && !cbYearBorn->currentText().isEmpty() && CatID > 0 &&
                           !SubCatID.isEmpty());
}

void TNewExistingMobFrm::Ok_BtnClick()
{
    const QString caption = windowTitle();
    if (Notebook1->currentIndex() == 1) {
        // The category is remembered as the starting choice for next time. Sire and paddock lists
        // have no category of their own, so they leave the stored one alone.
        if (!SireMode && cbCategory1->currentIndex() >= 0)
            LSPageSupport::SaveWizStockType(cbCategory1);
        bool found = false;
        // The loop visits every selected row, so MobID, MobCode and the name field end up with the
        // last one: with rows 2 and 5 selected they hold row 5. Callers that need all the mobs use
        // SelectedMobs.
        for (int i = 0; i < MobListBox->count(); ++i) {
            if (!MobListBox->item(i)->isSelected())
                continue;
            TMobObj *mob = ListMobs[size_t(i)].get();
            // A number is drawn only if the caller asked for it and the mob has none yet; one set
            // by PreselectMobs is kept.
            if (Options.AssignSelectionID && mob->SAID < 1)
                mob->SAID = Formulae::GetNextPrimaryID();
            MobID = mob->MobID;
            MobCode = mob->MobCode;
            MobCodeLabel->setText(LSDialogs::ShownCode(MobCode));
            eNickName->setText(mob->Group);
            found = true;
        }
        // With nothing selected the dialog just stays open, without a message.
        if (found)
            accept();
        return;
    }
    // The checks run from here to the mob code and end at the first failure, with the focus on a
    // missing field, so nothing is written until all of them pass.
    if (cbSex->currentText().isEmpty() || cbYearBorn->currentText().isEmpty()) {
        QString text = QStringLiteral("Please fill in the Sex and Year Born fields before continuing..");
        if (LSSettings::IsPemberloClient())
            text.replace(QStringLiteral("Year"), QStringLiteral("Season"), Qt::CaseInsensitive);
        LSDialogs::Note(caption, text);
        if (cbSex->currentText().isEmpty())
            cbSex->setFocus();
        else
            cbYearBorn->setFocus();
        return;
    }
    if (CatID <= 0 || SubCatID.isEmpty()) {
        LSDialogs::Note(caption, QStringLiteral("Please select a Category and SubCategory before continuing.."));
        if (CatID <= 0)
            cbCategory->setFocus();
        else
            cbSubCats->setFocus();
        return;
    }
    // The same trimmed code is checked and then stored, so the test for an existing code applies
    // to exactly what is written.
    const QString code = MobCode.trimmed();
    const TMobCodeCheck check = CheckMobCode(code, QString(), LSSettings::IsQuvoClient());
    if (check == TMobCodeCheck::Exists) {
        LSDialogs::Note(
            caption,
            QStringLiteral("%1 \"%2\" already exists").arg(QStringLiteral("Mob Code"), code) + QStringLiteral("\n\n") +
                QStringLiteral("Please specify another %1 before proceeding.").arg(QStringLiteral("Mob Code")));
        return;
    }
    if (check == TMobCodeCheck::BadLength) {
        LSDialogs::Note(caption, QStringLiteral("Invalid mob code defined.\n\nPlease try again."));
        return;
    }
    TMobDetails mob;
    mob.MobCode = code;
    mob.SexCode = SexNameToCode(cbSex->currentText());
    mob.Year = cbYearBorn->currentText();
    mob.Tag = eTag->text();
    mob.CatID = CatID;
    mob.SubCatID = SubCatID;
    mob.Nickname = eNickName->text();
    mob.MapSymbol = paMapSymbol->Symbol();
    mob.MapColor = paMapSymbol->Colour();
    try {
        // The mob is created as of the caller's date, or as of today when none is given, and as
        // agisted-in when the label is shown.
        MobID = CreatePickedMob(mob, !lblAgist->isHidden(), Options.AtDate > 0 ? Options.AtDate : SysUtils::Date());
    } catch (...) {
        // The mob does not exist: the dialog stays open so that nothing reads it.
        MobID = -100;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("OkClick: Cannot create New Mob Code."));
        return;
    }
    // Symbol and stock type are remembered only once the mob exists; a failed attempt returns
    // above and leaves the stored defaults as they were.
    ConfigFiler::SetConfigString(3, QStringLiteral("LSMapSymbol"), paMapSymbol->Symbol());
    if (cbCategory->currentIndex() >= 0)
        LSPageSupport::SaveWizStockType(cbCategory);
    accept();
}

// The new category is added and selected with signals blocked, then cbSexChange runs once. As the
// name differs from LastCategory, that call also loads its subcategories. It runs after a cancel
// too, where it changes nothing.
void TNewExistingMobFrm::btnNewCatClick()
{
    QString name;
    int id = 0;
    if (LSCategoryForms::ShowNewCategoryDialog(name, id, 0)) {
        const QSignalBlocker block(cbCategory);
        cbCategory->addItem(name, id);
        cbCategory->setCurrentIndex(cbCategory->count() - 1);
    }
    cbSexChange();
    cbSubCats->setFocus();
}

void TNewExistingMobFrm::btnNewSubCatClick()
{
    QString code;
    if (cbCategory->currentIndex() < 0 || !LSCategoryForms::AddNewSubCategory(cbCategory->currentText(), CatID, code))
        return;
    // The category name has not changed, so the remembered one is cleared to make cbSexChange
    // reload the subcategories, now with the new one among them.
    LastCategory.clear();
    cbSexChange();
    {
        const QSignalBlocker block(cbSubCats);
        cbSubCats->setCurrentIndex(cbSubCats->findData(code));
    }
    // The first call left no subcategory selected. This second one picks up the code selected in
    // between and puts it into SubCatID and the mob code.
    cbSexChange();
    cbSex->setFocus();
}

// The symbol is not part of the mob code, so nothing is recomposed; Ok_BtnClick reads it from the
// panel.
void TNewExistingMobFrm::btPickSymbolClick()
{
    paMapSymbol->Pick();
}

namespace LSNewMobForm {

namespace {

// Reads a mob just created back from the database, so the caller gets an object filled from its
// stored row. The left joins keep the mob even when its category or subcategory row is absent;
// nullptr means there is no mob with this ID.
std::unique_ptr<TMobObj> CreatedMob(int MobID, TDateTime AtDate)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT M.*, M.Nickname AS [Group], C.Category, S.SubCategory FROM (LS_MobsList AS M LEFT JOIN "
                       "LS_Categories AS C ON M.CatID = C.CatID) LEFT JOIN LS_SubCats AS S ON M.CatID = S.CatID AND "
                       "M.SubCatID = S.SubCatID WHERE M.MobID = :id"),
        {{QStringLiteral("id"), MobID}});
    if (q->IsEmpty())
        return nullptr;
    auto mob = std::make_unique<TMobObj>();
    LSMobObjects::FillMobObjFromDataset(*mob, *q, AtDate, 0);
    return mob;
}

} // namespace

// False means cancelled, and Mob is then empty. After true it can still be null, when a created
// mob could not be read back, so callers should test it. Mob is cleared after Prepare, which may
// still read a preset mob from the options.
bool SelectOrCreateMob(std::unique_ptr<TMobObj> &Mob, const TMobPickerOptions &Options)
{
    TNewExistingMobFrm form;
    form.Prepare(Options);
    Mob.reset();
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    if (form.Notebook1->currentIndex() == 1) {
        const QList<const TMobObj *> chosen = form.SelectedMobs();
        // The form owns the listed mobs and ends with this function, so the caller gets a copy.
        if (!chosen.isEmpty())
            Mob = LSMobObjects::CopyMobObject(*chosen.first());
    } else if (form.MobID > 0) {
        Mob = CreatedMob(form.MobID, Options.AtDate);
    }
    return true;
}

// List is both input and result: its mobs are selected at the start, it stays untouched on cancel,
// and on OK it is replaced by copies of the selection or by the one mob created.
bool SelectMobCodes(TMobObjects &List, const TMobPickerOptions &Options, bool HideNewMobButtons)
{
    TNewExistingMobFrm form;
    form.MultiSelect = true;
    // Multiple selection has to be on before PreselectMobs runs; in single selection each mob
    // selected there would unselect the one before.
    form.MobListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    form.Prepare(Options);
    // The heading is set after Prepare, which clears it. With both buttons hidden, the window
    // stays on the list page that Prepare opened.
    if (HideNewMobButtons) {
        form.Panel2->setText(QStringLiteral("Select Mob Code(s)"));
        for (QPushButton *b : {form.SpeedButton1, form.SpeedButton2}) {
            b->hide();
            b->setEnabled(false);
        }
    }
    form.PreselectMobs(List);
    form.UpdateOK();
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    List.clear();
    if (form.Notebook1->currentIndex() == 1) {
        for (const TMobObj *m : form.SelectedMobs())
            List.push_back(LSMobObjects::CopyMobObject(*m));
    } else if (form.MobID > 0) {
        if (auto mob = CreatedMob(form.MobID, Options.AtDate))
            List.push_back(std::move(mob));
    }
    return true;
}

// False covers both a cancel and an empty offer, which the user is told about; List is unchanged
// in either case.
bool SelectSireMobs(TMobObjects &List, const QString &Category)
{
    auto &wizard = LSJobServices::LSWizardData();
    LSStockingQueries::TMobPdkList sires =
        LSStockingQueries::FillSireMobList(Category, wizard.GetJobDate(), wizard.Sequence(), 0);
    // Only entries that carry a mob count, the same test that decides below which ones become
    // rows, so the window does not open on an empty list.
    int count = 0;
    for (const auto &it : sires.Items)
        count += it.Mob ? 1 : 0;
    if (count == 0) {
        VekMessage::ShowMessageBox(wizard.OperationName, QStringLiteral("Please Note"),
                                   QStringLiteral("No Sire mobs available to choose from."), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    }
    TNewExistingMobFrm form;
    // Prepare is not called here, so caption, heading, filter controls and page are all set by
    // hand.
    form.SireMode = true;
    form.MultiSelect = true;
    form.setWindowTitle(QStringLiteral("Select Sire mobs ..."));
    form.Panel2->setText(QStringLiteral("Sire mob selection"));
    for (QPushButton *b : {form.SpeedButton1, form.SpeedButton2})
        b->hide();
    form.CheckBox2->setChecked(true);
    form.CheckBox2->setEnabled(false);
    form.lblCat->hide();
    form.cbCategory1->hide();
    form.lblAgist->setText(QStringLiteral("Only Male (Sire) Mobs displayed."));
    // Showing this label would mark a new mob as agisted-in, but with both page buttons hidden the
    // new-mob page cannot be reached.
    form.lblAgist->show();
    form.MobListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    form.Notebook1->setCurrentIndex(1);
    for (auto &it : sires.Items)
        if (it.Mob) {
            form.MobListBox->addItem(it.Text);
            form.ListMobs.push_back(std::move(it.Mob));
        }
    form.UpdateOK();
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    List.clear();
    for (const TMobObj *m : form.SelectedMobs())
        List.push_back(LSMobObjects::CopyMobObject(*m));
    return true;
}

// Returns the position of the chosen text in Entries, or -1 on cancel: choosing the second of
// three gives 1. Rows are added in the order of Entries, so the row number is the answer.
int SelectPaddockMob(const QStringList &Entries)
{
    TNewExistingMobFrm form;
    // The list is the caller's: the category does not refill it.
    form.SireMode = true;
    form.setWindowTitle(QStringLiteral("Select Paddock/Mob"));
    for (QWidget *w : std::initializer_list<QWidget *>{form.SpeedButton1, form.SpeedButton2, form.lblCat,
                                                       form.cbCategory1, form.lblAgist, form.CheckBox2})
        w->hide();
    form.Notebook1->setCurrentIndex(1);
    for (const QString &entry : Entries) {
        form.MobListBox->addItem(entry);
        // Ok_BtnClick reads the ListMobs entry of the selected row, so each text needs a mob
        // behind it, though a blank one is enough: the caller gets just the row number.
        form.ListMobs.push_back(std::make_unique<TMobObj>());
    }
    form.UpdateOK();
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return -1;
    // The list box keeps its default single selection, so the first selected row found is the only
    // one.
    for (int i = 0; i < form.MobListBox->count(); ++i)
        if (form.MobListBox->item(i)->isSelected())
            return i;
    return -1;
}

} // namespace LSNewMobForm
