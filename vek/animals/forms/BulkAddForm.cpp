/*
 * Lets the user choose free tags, enter details and trait values once, and create an animal for
 * each chosen tag. Three pieces of state must agree: Marked in FTags follows the right-hand list,
 * IsInBulkAdd in FTraits follows the trait rows on screen, and FRows holds those rows with a copy
 * of their trait. The constructor fills them, MoveTags, InsertTrait and RemoveTrait change them,
 * and ShowTagList and ShowTraitsList load them again after their screens close. Apply checks the
 * ranges, gathers the common values and passes the tags one by one to a batch.
 */
#include "vek/animals/forms/BulkAddForm.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/animals/forms/VIDListForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LSJobAnimals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kUnavailable = QStringLiteral("Unavailable in wizard");
constexpr int kBirthsOperation = 1162;

// Hands the widget back with its own type, so that it can be created, named and assigned in one
// expression.
template <class T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

QString ItemText(const TVIDListObj &Tag)
{
    return GetVIDListDisplayText(Tag);
}

} // namespace

// Lays out both steps and connects the buttons before loading any data, since the loading methods
// write into these widgets. With Wizard set, the parents and the paddock/mob cannot be chosen and
// the job may limit or fix the birth date.
TfmBulkAdd::TfmBulkAdd(bool Wizard, QWidget *Parent) : T_KeyForm(Parent), FWizard(Wizard)
{
    setObjectName(QStringLiteral("fmBulkAdd"));
    setWindowTitle(QStringLiteral("Assign Ear Tags and Traits to Animals..."));
    SetHelpContext(40003);

    // Step 1: the tags.
    auto *step1 = new QGroupBox(QStringLiteral(" Step 1 : Select the Visual IDs of the animals to add "), this);
    lbxLeft = Named(new QListWidget(step1), "lbxLeft");
    lbxRight = Named(new QListWidget(step1), "lbxRight");
    for (QListWidget *l : {lbxLeft, lbxRight}) {
        // Sorted lists choose the place of an added item themselves, so rows say nothing about
        // positions in FTags; tags are found by the Visual ID stored in the item.
        l->setSortingEnabled(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    const auto moveButton = [step1](const char *Name, const char *Text, const char *Hint) {
        auto *b = Named(new QPushButton(QLatin1String(Text), step1), Name);
        b->setToolTip(QLatin1String(Hint));
        b->setFixedWidth(36);
        return b;
    };
    btnInclude = moveButton("btnInclude", ">", "Add selected item to list");
    btnIncAll = moveButton("btnIncAll", ">>", "Add all items to yourlist");
    btnExclude = moveButton("btnExclude", "<", "Remove selected item from list");
    btnExcAll = moveButton("btnExcAll", "<<", "Remove all items from your list");
    lblCount = Named(new QLabel(step1), "lblCount");
    auto *step1Layout = new QGridLayout(step1);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {btnInclude, btnIncAll, btnExclude, btnExcAll})
        moves->addWidget(b);
    moves->addStretch();
    step1Layout->addWidget(lbxLeft, 0, 0);
    step1Layout->addLayout(moves, 0, 1);
    step1Layout->addWidget(lbxRight, 0, 2);
    step1Layout->addWidget(lblCount, 1, 2);

    // Step 2: the common details and the traits.
    auto *step2 = new QGroupBox(QStringLiteral(" Step 2 : Enter the common details and traits of these animals "), this);
    cbxSex = Named(new QComboBox(step2), "cbxSex");
    cbxBirthDate = Named(TraitValueEditors::NewDateEdit(step2), "cbxBirthDate");
    // Max 0 keeps the widget's default length. The read-only fields show what a picker chose,
    // while the ID that counts is held in a member; typing into them would separate the two.
    const auto edit = [step2](const char *Name, int Max, bool ReadOnly = false) {
        auto *e = Named(new QLineEdit(step2), Name);
        if (Max > 0)
            e->setMaxLength(Max);
        e->setReadOnly(ReadOnly);
        return e;
    };
    edtTattoo = edit("edtTattoo", 20);
    edtNickname = edit("edtNickname", 25);
    edtSireVID = edit("edtSireVID", 0, true);
    edtDamVID = edit("edtDamVID", 0, true);
    edtMobPdk = edit("edtMobPdk", 0, true);
    edtOtherID = edit("edtOtherID", 20);
    btnSire = Named(new QPushButton(QStringLiteral("..."), step2), "btnSire");
    btnDam = Named(new QPushButton(QStringLiteral("..."), step2), "btnDam");
    btnMobPdk = Named(new QPushButton(QStringLiteral("..."), step2), "btnMobPdk");
    for (QPushButton *b : {btnSire, btnDam, btnMobPdk})
        b->setFixedWidth(30);
    mmComments = Named(new QPlainTextEdit(step2), "mmComments");
    mmComments->setMaximumHeight(60);
    chkOffFarm = Named(new QCheckBox(QStringLiteral("Off Farm"), step2), "chkOffFarm");
    auto *details = new QFormLayout;
    const auto withButton = [step2](QLineEdit *Edit, QPushButton *Button) {
        auto *w = new QWidget(step2);
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(Edit, 1);
        l->addWidget(Button);
        return w;
    };
    details->addRow(QStringLiteral("Sex"), cbxSex);
    details->addRow(QStringLiteral("Birth Date"), cbxBirthDate);
    details->addRow(QStringLiteral("Tattoo"), edtTattoo);
    details->addRow(QStringLiteral("Nickname"), edtNickname);
    details->addRow(QStringLiteral("Sire Visual ID"), withButton(edtSireVID, btnSire));
    details->addRow(QStringLiteral("Dam Visual ID"), withButton(edtDamVID, btnDam));
    details->addRow(QStringLiteral("Paddock/Mob"), withButton(edtMobPdk, btnMobPdk));
    details->addRow(QStringLiteral("Other ID"), edtOtherID);
    details->addRow(QStringLiteral("Comments"), mmComments);
    details->addRow(QString(), chkOffFarm);

    sbTraits = Named(new QScrollArea(step2), "sbTraits");
    sbTraits->setWidgetResizable(true);
    FRowsWidget = new QWidget(sbTraits);
    FRowsLayout = new QGridLayout(FRowsWidget);
    sbTraits->setWidget(FRowsWidget);
    lblTraitDate = new QLabel(QStringLiteral("Date for All Traits"), step2);
    cbxTraitDate = Named(TraitValueEditors::NewDateEdit(step2), "cbxTraitDate");
    btnTraitList = Named(new QPushButton(QStringLiteral("Traits List..."), step2), "btnTraitList");
    btnInsertTrait = Named(new QPushButton(QStringLiteral("&Insert Trait"), step2), "btnInsertTrait");
    btnRemoveTrait = Named(new QPushButton(QStringLiteral("&Remove Trait"), step2), "btnRemoveTrait");
    pmInsertTrait = Named(new QMenu(this), "pmInsertTrait");
    pmRemoveTrait = Named(new QMenu(this), "pmRemoveTrait");
    btnInsertTrait->setMenu(pmInsertTrait);
    btnRemoveTrait->setMenu(pmRemoveTrait);
    auto *traits = new QVBoxLayout;
    auto *dateRow = new QHBoxLayout;
    dateRow->addStretch();
    dateRow->addWidget(lblTraitDate);
    dateRow->addWidget(cbxTraitDate);
    traits->addLayout(dateRow);
    traits->addWidget(sbTraits, 1);
    auto *traitButtons = new QHBoxLayout;
    for (QPushButton *b : {btnTraitList, btnInsertTrait, btnRemoveTrait})
        traitButtons->addWidget(b);
    traits->addLayout(traitButtons);
    auto *step2Layout = new QHBoxLayout(step2);
    step2Layout->addLayout(details, 1);
    step2Layout->addLayout(traits, 1);

    btnApply = Named(new QPushButton(QStringLiteral("&Apply"), this), "btnApply");
    btnClose = Named(new QPushButton(QStringLiteral("&Close"), this), "btnClose");
    btnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "btnHelp");
    btnVIDList = Named(new QPushButton(QStringLiteral("Ear Tag / Visual ID List ..."), this), "btnVIDList");
    btnClearDetails = Named(new QPushButton(QStringLiteral("Clear Common Details"), this), "btnClearDetails");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(step1, 2);
    layout->addWidget(step2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnVIDList);
    buttons->addWidget(btnClearDetails);
    buttons->addStretch();
    for (QPushButton *b : {btnApply, btnClose, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(760, 640);

    // Makes a slot without parameters, so the arguments of clicked and itemDoubleClicked are
    // dropped. Routine and Work are captured by value because the slot is called long after the
    // constructor has ended; Routine must stay a string literal, as only its pointer is kept.
    const auto guarded = [this](const char *Routine, std::function<void()> Work) {
        return [Routine, Work] { RegisterFormUtils::Guarded(Routine, Work); };
    };
    connect(btnInclude, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnIncludeClick()", [this] { MoveTags(true, false); }));
    connect(btnExclude, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnIncludeClick()", [this] { MoveTags(false, false); }));
    connect(btnIncAll, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnIncAllClick()", [this] { MoveTags(true, true); }));
    connect(btnExcAll, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnIncAllClick()", [this] { MoveTags(false, true); }));
    connect(lbxLeft, &QListWidget::itemDoubleClicked, this, guarded("TfmBulkAdd.btnIncludeClick()", [this] { MoveTags(true, false); }));
    connect(lbxRight, &QListWidget::itemDoubleClicked, this, guarded("TfmBulkAdd.btnIncludeClick()", [this] { MoveTags(false, false); }));
    connect(btnSire, &QPushButton::clicked, this, guarded("TfmBulkAdd.edtSireVIDCustomDlg()", [this] { PickParent(true); }));
    connect(btnDam, &QPushButton::clicked, this, guarded("TfmBulkAdd.edtDamVIDCustomDlg()", [this] { PickParent(false); }));
    connect(btnMobPdk, &QPushButton::clicked, this, guarded("TfmBulkAdd.edtMobPdkCustomDlg()", [this] { PickMobPdk(); }));
    connect(btnClearDetails, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnClearDetailsClick()", [this] { ClearDetails(); }));
    connect(btnTraitList, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnTraitListClick()", [this] { ShowTraitsList(); }));
    connect(btnVIDList, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnVIDListClick()", [this] { ShowTagList(); }));
    connect(btnApply, &QPushButton::clicked, this, guarded("TfmBulkAdd.btnApplyClick()", [this] { Apply(); }));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });
    connect(cbxBirthDate, &QDateEdit::editingFinished, this, [this] {
        if (!cbxBirthDate->date().isValid())
            cbxBirthDate->setDate(SysUtils::DateTimeToQDate(SysUtils::Date()));
    });

    // Creation: the tags offered; preparation: the details cleared, the traits of bulk entry shown.
    FTags = TagList::LoadTagList();
    LoadTags();
    // Runs while the parent and paddock/mob fields are still enabled, so their IDs get their
    // "none" values here in the wizard as well. Once the wizard block has disabled the fields,
    // later calls pass over them.
    ClearDetails();
    LoadTraits();
    for (const TTraitObj &t : FTraits)
        if (t.IsInBulkAdd)
            AddTraitRow(t);
    cbxTraitDate->setDate(SysUtils::DateTimeToQDate(SysUtils::Date()));
    UpdateTraitButtons();
    UpdateCount();
    if (FWizard) {
        for (QLineEdit *e : {edtSireVID, edtDamVID, edtMobPdk}) {
            e->setText(kUnavailable);
            e->setEnabled(false);
        }
        for (QPushButton *b : {btnSire, btnDam, btnMobPdk})
            b->setEnabled(false);
        // Day 0 stands for no job date and leaves the birth date free. Otherwise animals cannot be
        // born after the job, and for kBirthsOperation the job's date is the birth date and is
        // locked, which also keeps ClearDetails from setting it to today.
        TDateTime day = 0;
        int operation = 0;
        BulkAddForm::WizardJob(day, operation);
        const QDate jobDate = SysUtils::DateTimeToQDate(day);
        if (day > 0 && jobDate.isValid()) {
            cbxBirthDate->setMaximumDate(jobDate);
            if (operation == kBirthsOperation) {
                cbxBirthDate->setDate(jobDate);
                cbxBirthDate->setEnabled(false);
            }
        }
    }
}

TfmBulkAdd::~TfmBulkAdd() = default;

// Starts the choice afresh from FTags: both lists are emptied and the marks cleared, also on
// assigned tags, so that no mark remains without an item on the right. Assigned tags are not
// offered.
void TfmBulkAdd::LoadTags()
{
    lbxLeft->clear();
    lbxRight->clear();
    for (int i = 0; i < FTags->Count(); ++i) {
        TVIDListObj *tag = FTags->Objects(i);
        tag->Marked = false;
        if (tag->Assigned)
            continue;
        auto *item = new QListWidgetItem(ItemText(*tag), lbxLeft);
        // The key by which MoveTags and Apply find the tag again; the visible text is for display
        // and need not equal the Visual ID.
        item->setData(Qt::UserRole, tag->VisualID);
    }
}

void TfmBulkAdd::UpdateCount()
{
    lblCount->setText(QStringLiteral("Number Selected : <b>%1</b>").arg(lbxRight->count()));
}

void TfmBulkAdd::MoveTags(bool ToSelected, bool All)
{
    QListWidget *from = ToSelected ? lbxLeft : lbxRight, *to = ToSelected ? lbxRight : lbxLeft;
    // The items are gathered before any is moved, because taking one shifts the rows after it.
    // With A, B, C and a live loop, taking row 0 would bring B to row 0 and the next step would
    // take C. For the same reason the row is looked up again for each item.
    QList<QListWidgetItem *> items;
    for (int i = 0; i < from->count(); ++i)
        if (All || from->item(i)->isSelected())
            items << from->item(i);
    for (QListWidgetItem *item : items) {
        from->takeItem(from->row(item));
        item->setSelected(false);
        to->addItem(item);
        const int at = FTags->IndexOf(item->data(Qt::UserRole).toString());
        // Apply later removes tags from FTags by this mark, so it has to follow the item in both
        // directions.
        if (at >= 0)
            FTags->Objects(at)->Marked = ToSelected;
    }
    UpdateCount();
}

// Replaces the whole of FTraits, so pointers from FindTrait must not be kept across it. Carcass
// columns are left out when SA_BreedPlan is on and the SA_BPCarcass setting is not, which is its
// default. The rows on screen are not touched; ShowTraitsList brings them into line.
void TfmBulkAdd::LoadTraits()
{
    const auto &options = ProgramOptions::Flags();
    const QStringList excluded = options.SA_BreedPlan && !ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_BPCarcass"), false)
                                     ? BulkAdd::GetCarcassColumnNames()
                                     : QStringList();
    FTraits = BulkAdd::LoadBulkAddTraits(options.SA_BreedPlan, options.SA_LambPlan, excluded);
}

// Points into FTraits, so that callers can change the flag in place; null when the trait is not in
// the list.
TTraitObj *TfmBulkAdd::FindTrait(int TraitID)
{
    for (TTraitObj &t : FTraits)
        if (t.ID == TraitID)
            return &t;
    return nullptr;
}

// Chooses the editor by TraitType: 0 a number, 1 text, 2 a list, 3 a check box, anything else a
// date. RowValue recognises the value by the editor's class, so a new kind of editor has to be
// added there too. The row keeps its own copy of the trait and does not follow later changes in
// FTraits.
void TfmBulkAdd::AddTraitRow(const TTraitObj &Trait)
{
    TTraitRow row;
    row.Trait = Trait;
    row.Label = new QLabel(Trait.LongName, FRowsWidget);
    row.Label->setObjectName(QStringLiteral("lbl%1").arg(Trait.ID));
    row.Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    switch (Trait.TraitType) {
    case 0: {
        auto *e = new TRightEdit(FRowsWidget);
        e->SetedtType(edtFloat);
        e->SetNegs(true);
        e->SetPrecision(Trait.DecimalPlaces);
        e->SetValue(0);
        e->setFixedSize(121, 21);
        row.Editor = e;
        break;
    }
    case 1: {
        auto *e = new QLineEdit(FRowsWidget);
        e->setMaxLength(30);
        e->setFixedSize(121, 21);
        row.Editor = e;
        break;
    }
    case 2: {
        auto *c = new QComboBox(FRowsWidget);
        c->addItems(TraitValueEditors::ListChoices(Trait.ListItem));
        // The first choice is preselected; an empty list has none and the row then gives an empty
        // text.
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        c->setFixedWidth(121);
        row.Editor = c;
        break;
    }
    case 3:
        row.Editor = new QCheckBox(FRowsWidget);
        break;
    default: {
        auto *d = TraitValueEditors::NewDateEdit(FRowsWidget);
        d->setFixedWidth(110);
        row.Editor = d;
        break;
    }
    }
    row.Editor->setObjectName(QStringLiteral("comp%1").arg(Trait.ID));
    FRows << row;
    LayoutTraitRows();
}

// Places each row at its index in FRows. A widget already in the grid is moved by addWidget, so
// calling this after a removal closes the gap.
void TfmBulkAdd::LayoutTraitRows()
{
    for (int i = 0; i < FRows.size(); ++i) {
        FRowsLayout->addWidget(FRows[i].Label, i, 0);
        FRowsLayout->addWidget(FRows[i].Editor, i, 1, Qt::AlignLeft);
    }
    FRowsLayout->setRowStretch(int(FRows.size()), 1);
}

// Rebuilds both menus from the flags, so it has to follow each change of IsInBulkAdd. A trait
// appears in exactly one menu: Remove when it has a row, Insert when it has not.
void TfmBulkAdd::UpdateTraitButtons()
{
    pmInsertTrait->clear();
    pmRemoveTrait->clear();
    for (const TTraitObj &t : FTraits) {
        QMenu *menu = t.IsInBulkAdd ? pmRemoveTrait : pmInsertTrait;
        QAction *a = menu->addAction(t.LongName);
        a->setObjectName(QStringLiteral("%1%2").arg(t.IsInBulkAdd ? QStringLiteral("miRemove") : QStringLiteral("miInsert")).arg(t.ID));
        // The action outlives this loop, and LoadTraits may replace the trait t refers to, so the
        // slot gets copies.
        const int id = t.ID;
        const bool shown = t.IsInBulkAdd;
        connect(a, &QAction::triggered, this, [this, id, shown] {
            RegisterFormUtils::Guarded(shown ? "TfmBulkAdd.RemoveTraitClick()" : "TfmBulkAdd.InsertTraitClick()",
                                       [&] { shown ? RemoveTrait(id) : InsertTrait(id); });
        });
    }
    btnInsertTrait->setEnabled(!pmInsertTrait->isEmpty());
    btnRemoveTrait->setEnabled(!pmRemoveTrait->isEmpty());
    // Remove has entries just when some trait is in use, so the common trait date is hidden when
    // there is no value for it to apply to.
    lblTraitDate->setVisible(btnRemoveTrait->isEnabled());
    cbxTraitDate->setVisible(btnRemoveTrait->isEnabled());
}

// An unknown trait, or one that already has a row, is ignored, which prevents a second row for the
// same ID. The flag is set before the row is made, so the row's copy carries it, and before the
// menus are rebuilt from it.
void TfmBulkAdd::InsertTrait(int TraitID)
{
    TTraitObj *t = FindTrait(TraitID);
    if (!t || t->IsInBulkAdd)
        return;
    t->IsInBulkAdd = true;
    AddTraitRow(*t);
    BulkAdd::SetTraitInBulkAdd(TraitID, true);
    UpdateTraitButtons();
}

// Works without the trait being in FTraits, since the row is looked for by ID. Deleting the two
// widgets also takes them out of the grid, and the value entered is lost. The search stops at the
// first match, as a trait has one row and FRows has just been shortened.
void TfmBulkAdd::RemoveTrait(int TraitID)
{
    TTraitObj *t = FindTrait(TraitID);
    if (t)
        t->IsInBulkAdd = false;
    for (int i = 0; i < FRows.size(); ++i)
        if (FRows[i].Trait.ID == TraitID) {
            delete FRows[i].Label;
            delete FRows[i].Editor;
            FRows.removeAt(i);
            break;
        }
    LayoutTraitRows();
    BulkAdd::SetTraitInBulkAdd(TraitID, false);
    UpdateTraitButtons();
}

// Whether a field is enabled tells whether it may be cleared: the wizard's "Unavailable in wizard"
// texts and a fixed birth date survive. -1 stands for no parent and -99 for no mob or paddock.
// Trait rows and the trait date are left as they are.
void TfmBulkAdd::ClearDetails()
{
    if (edtSireVID->isEnabled()) {
        FSireID = FDamID = -1;
        edtSireVID->clear();
        edtDamVID->clear();
    }
    edtNickname->clear();
    edtTattoo->clear();
    edtOtherID->clear();
    if (cbxBirthDate->isEnabled())
        cbxBirthDate->setDate(SysUtils::DateTimeToQDate(SysUtils::Date()));
    QStringList sexes;
    AnimalCodes::FillSexList(sexes);
    cbxSex->clear();
    cbxSex->addItems(sexes);
    // Selects the entry if the refilled list has it; otherwise the first sex stays selected.
    cbxSex->setCurrentText(QStringLiteral("Unknown"));
    if (edtMobPdk->isEnabled()) {
        FMobID = FPdkID = -99;
        edtMobPdk->clear();
    }
    mmComments->clear();
    chkOffFarm->setChecked(false);
}

// The search works on a local copy of the ID, which goes in as the present parent and comes back
// as the chosen one. When it returns false, member and text both stay unchanged, so they keep
// naming the same animal.
void TfmBulkAdd::PickParent(bool Sire)
{
    int id = Sire ? FSireID : FDamID;
    QString vid;
    if (!SearchAnimalForm::SearchForParent(Sire ? QStringLiteral("M") : QStringLiteral("F"), id, vid, -1))
        return;
    (Sire ? FSireID : FDamID) = id;
    (Sire ? edtSireVID : edtDamVID)->setText(vid);
}

void TfmBulkAdd::PickMobPdk()
{
    const QString sex = AnimalCodes::SexTextToCode(cbxSex->currentText());
    // The entries offered depend on the sex, so without a definite one there is no list to choose
    // from.
    if (sex.isEmpty() || sex == QLatin1String("U")) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   QStringLiteral("Cannot select a Mob/Paddock where an animal's sex is unknown"),
                                   VekMessage::mkWarning, VekMessage::taCenter);
        return;
    }
    const std::vector<LSJobAnimals::TPaddockMobEntry> mobs = LSJobAnimals::PaddockMobEntries(sex, SysUtils::ProgramNow());
    // Built in the order of mobs, so the number the screen returns indexes mobs directly. A number
    // outside it, such as -1, leaves the present choice alone.
    QStringList offered;
    for (const auto &m : mobs)
        offered << m.EntryText;
    const int chosen = ScafoldCommands::OpenScreenFor(QStringLiteral("Select Paddock/Mob"),
                                                      ScafoldCommands::Screen<"SelectPaddockMob">(), {offered},
                                                      QStringLiteral("TfmBulkAdd.edtMobPdkCustomDlg()"))
                           .toInt();
    if (chosen < 0 || chosen >= int(mobs.size()))
        return;
    FMobID = mobs[size_t(chosen)].MobID;
    FPdkID = mobs[size_t(chosen)].PdkID;
    edtMobPdk->setText(mobs[size_t(chosen)].BoxText);
}

// Fills the one value field that suits the row's editor; the others keep their defaults, and
// TraitType tells the reader which one counts. The number editor is tested before QLineEdit, so a
// number cannot be taken for text even if its class is derived from QLineEdit.
BulkAdd::TTraitValue TfmBulkAdd::RowValue(const TTraitRow &Row) const
{
    BulkAdd::TTraitValue v;
    v.TraitID = Row.Trait.ID;
    v.TraitType = Row.Trait.TraitType;
    if (auto *n = qobject_cast<TRightEdit *>(Row.Editor)) {
        double value = 0;
        n->GetValuefromText(n->text(), value);
        v.Rate = value;
    } else if (auto *e = qobject_cast<QLineEdit *>(Row.Editor)) {
        v.TextValue = e->text();
    } else if (auto *c = qobject_cast<QComboBox *>(Row.Editor)) {
        v.TextValue = c->currentText();
    } else if (auto *b = qobject_cast<QCheckBox *>(Row.Editor)) {
        v.Boolean = b->isChecked();
    } else if (auto *d = qobject_cast<QDateEdit *>(Row.Editor)) {
        v.Date = SysUtils::QDateToDateTime(d->date());
    }
    return v;
}

// Returns how many animals were added; 0 also stands for a refused value or no chosen tags. The
// details and trait values stay in the form, ready for another set of tags.
int TfmBulkAdd::Apply()
{
    // A number outside its trait's range is refused before any animal is made, with the row's editor to correct it.
    for (const TTraitRow &row : FRows) {
        if (row.Trait.TraitType != 0 || !row.Trait.ApplyRange)
            continue;
        const double value = RowValue(row).Rate;
        // Ranges are held in ten-thousandths: a RangeFrom of 50000 and a RangeTo of 125000 mean 5
        // to 12.5, both ends allowed. A number row starts at 0, so with this range a row left
        // untouched is refused as well.
        const double from = double(row.Trait.RangeFrom) / 10000, to = double(row.Trait.RangeTo) / 10000;
        if (value >= from && value <= to)
            continue;
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("%1 : %2 is outside its range of %3 to %4.")
                                       .arg(row.Trait.LongName, QString::number(value), QString::number(from),
                                            QString::number(to)),
                                   VekMessage::mkNote, VekMessage::taCenter);
        row.Editor->setFocus();
        return 0;
    }
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    BulkAdd::TCommon common;
    common.Sex = AnimalCodes::SexTextToCode(cbxSex->currentText());
    const QDate birth = cbxBirthDate->date();
    // An invalid date is passed on as 0 instead of being converted.
    common.BirthDate = birth.isValid() ? SysUtils::QDateToDateTime(birth) : 0;
    common.SireAID = FSireID;
    common.DamAID = FDamID;
    common.MobID = FMobID;
    common.PdkID = FPdkID;
    common.NickName = edtNickname->text();
    common.Tattoo = edtTattoo->text();
    common.OtherID = edtOtherID->text();
    common.Comments = mmComments->toPlainText();
    common.OffFarm = chkOffFarm->isChecked();
    common.TraitDate = SysUtils::QDateToDateTime(cbxTraitDate->date());
    // The values are read once, so all animals of this batch get the same traits.
    for (const TTraitRow &row : FRows)
        common.Traits << RowValue(row);
    int added = 0;
    // The batch is created only when a tag is chosen. The loop below runs under the same
    // condition, so batch holds a value wherever it is used there.
    std::optional<BulkAdd::TBatch> batch;
    if (lbxRight->count() > 0)
        batch.emplace(common, AppContext::CurrentClientID);
    for (int i = 0; i < lbxRight->count(); ++i) {
        const int at = FTags->IndexOf(lbxRight->item(i)->data(Qt::UserRole).toString());
        if (at < 0)
            continue;
        const TVIDListObj *tag = FTags->Objects(at);
        // Caught for each tag, so one failure is shown and the rest still go ahead: with three
        // tags and the second failing, the result is 2.
        try {
            batch->Add({tag->VisualID, tag->ElectronicID, tag->NLISID});
            ++added;
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btnApplyClick()"));
        }
    }
    // The chosen tags are offered no more.
    lbxRight->clear();
    // Counts down because Delete shifts the entries behind it; counting up, deleting entry 2 would
    // bring entry 3 to its place and skip it. A marked tag that is also Assigned stays in the
    // list, as LoadTags does not offer it anyway.
    for (int i = FTags->Count() - 1; i >= 0; --i)
        if (FTags->Objects(i)->Marked && !FTags->Objects(i)->Assigned)
            FTags->Delete(i);
    UpdateCount();
    return added;
}

void TfmBulkAdd::ShowTraitsList()
{
    ScafoldCommands::OpenScreenFor(QStringLiteral("Traits, Tasks and Weights"), ScafoldCommands::Screen<"ShowSATraitsSetup">(),
                                   {0}, QStringLiteral("TfmBulkAdd.btnTraitListClick()"));
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    // The setup screen may have changed the traits, so they are read again and the rows matched to
    // them by ID. Editors that stay keep what was entered.
    LoadTraits();
    // Runs from the end, since removeAt shifts the later rows. A row whose trait is no longer
    // listed goes, together with its widgets.
    for (int i = int(FRows.size()) - 1; i >= 0; --i) {
        TTraitObj *t = FindTrait(FRows[i].Trait.ID);
        if (!t) {
            delete FRows[i].Label;
            delete FRows[i].Editor;
            FRows.removeAt(i);
            continue;
        }
        // The trait has a row on screen, so the freshly loaded flag is made to agree; otherwise
        // UpdateTraitButtons would offer it for insertion.
        t->IsInBulkAdd = true;
        FRows[i].Trait = *t;
        if (auto *c = qobject_cast<QComboBox *>(FRows[i].Editor)) {
            // Read before clear, which loses it. The choice is found again by text, since its
            // position may have changed: "B" at 1 in A, B is selected at 2 in A, C, B. If it is
            // gone, the first choice is taken, or none from an empty list.
            const QString kept = c->currentText();
            c->clear();
            c->addItems(TraitValueEditors::ListChoices(t->ListItem));
            const int again = c->findText(kept);
            c->setCurrentIndex(again >= 0 ? again : (c->count() > 0 ? 0 : -1));
        }
    }
    LayoutTraitRows();
    UpdateTraitButtons();
}

// Loads the tags again after the list screen closes. LoadTags then clears both lists and the
// marks, so tags already chosen have to be chosen again; details and trait rows stay.
void TfmBulkAdd::ShowTagList()
{
    VIDListForm::ShowTagList();
    FTags = TagList::LoadTagList();
    LoadTags();
    UpdateCount();
}

namespace BulkAddForm {

// True when the form was left with Close, which ends it with 1. It does not tell whether animals
// were added, as Apply leaves the form open and its count is not passed on.
bool Execute(bool Wizard)
{
    TfmBulkAdd form(Wizard);
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace BulkAddForm
