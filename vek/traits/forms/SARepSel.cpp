/*
 * Lets the user pick a report, a set of animals, options and a date range, and turns the choice
 * into animal and ID lists for a descendant's report. The constructor builds the window,
 * FormCreate has to run next on the complete object, and FormActivate follows at the first show,
 * where a preset or remembered animal set may be loaded. LoadAnimalList fills the visible list and
 * the owned animal objects in the same row order, and the selection code relies on that pairing.
 * Trait, breed value and breed index entries instead carry an index into objects stored per list
 * widget.
 */
#include "vek/traits/forms/SARepSel.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/animals/forms/SelectVIDFromCSVForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/TerminologyWidgets.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

template <class T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

QPushButton *Button(QWidget *Parent, const char *Name, const char *Caption, const char *Hint)
{
    // UTF-8, unlike the Latin-1 of S: two captions end in the character U+25BE, whose three bytes
    // would show as three wrong characters if read as Latin-1.
    auto *b = Named(new QPushButton(QString::fromUtf8(Caption), Parent), Name);
    if (Hint)
        b->setToolTip(QLatin1String(Hint));
    return b;
}

// The list's entries joined with ",": the selected ones, every one when none is selected and All is set.
template <class Take> QString JoinedIDs(const QListWidget *List, bool All, Take &&TakeRow)
{
    if (!List)
        return {};
    // With three rows holding the IDs 12, 15 and 31, selecting the first and last gives "12,31";
    // selecting nothing gives "12,15,31" with All set and an empty text without it.
    const bool every = All && List->selectedItems().isEmpty();
    QStringList ids;
    for (int row = 0; row < List->count(); ++row)
        if (every || List->item(row)->isSelected()) {
            // TakeRow answers an empty text for a row to be left out, so that no empty element
            // gets between two commas.
            const QString id = TakeRow(row);
            if (!id.isEmpty())
                ids << id;
        }
    return ids.join(QLatin1Char(','));
}

} // namespace

TfmSARepSel::TfmSARepSel(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(S("fmSARepSel"));
    setWindowTitle(S("Individual Animals Report Options Selector Form"));
    SetHelpContext(40009);

    auto *topBar = Named(new QWidget(this), "pnlTop");
    topBar->setAutoFillBackground(true);
    // The selector limits the colour to the panel of this object name; without it the buttons
    // inside would take the background as well.
    topBar->setStyleSheet(S("#pnlTop { background: #ffff80; }"));
    btnGenerateReport = Button(topBar, "btnGenerateReport", "&Generate Report", "Generate the selected report");
    btnCancel = Button(topBar, "btnCancel", "&Close", "Close the window");
    auto *top = new QHBoxLayout(topBar);
    top->addWidget(btnGenerateReport);
    top->addStretch();
    top->addWidget(btnCancel);

    gbReports = Named(new QGroupBox(S(" Step &1 : Select Report "), this), "gbReports");
    cbReportList = Named(new QComboBox(gbReports), "cbReportList");
    cbReportList->setToolTip(S("Select the type of report"));
    cbReportList->setMaxVisibleItems(10);
    (new QVBoxLayout(gbReports))->addWidget(cbReportList);

    gbAnimals = Named(new QGroupBox(S(" Step &2 : Select Animals to include in the Report "), this), "gbAnimals");
    btnShowAnimals = Button(gbAnimals, "btnShowAnimals", "&Show Animals \u25be", nullptr);
    btnToolsAnimals = Button(gbAnimals, "btnToolsAnimals", "&Tools \u25be", nullptr);
    lbxAnimals = Named(new QListWidget(gbAnimals), "lbxAnimals");
    lbxAnimals->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnSelectAll = Button(gbAnimals, "btnSelectAll", "Select All", "Select every item in the list");
    btnSelNone = Button(gbAnimals, "btnSelNone", "De-Select All", "De-Select every item in the list");
    btnInvert = Button(gbAnimals, "btnInvert", "Invert Selections", "Invert all selected items... make them unselected");
    auto *animals = new QVBoxLayout(gbAnimals);
    auto *animalButtons = new QHBoxLayout;
    animalButtons->addWidget(btnShowAnimals);
    animalButtons->addWidget(btnToolsAnimals);
    animalButtons->addStretch();
    animals->addLayout(animalButtons);
    animals->addWidget(lbxAnimals, 1);
    auto *selection = new QHBoxLayout;
    for (QPushButton *b : {btnSelectAll, btnSelNone, btnInvert})
        selection->addWidget(b);
    animals->addLayout(selection);

    GroupBox3 = Named(new QGroupBox(S(" Step &3 : Select Options "), this), "GroupBox3");
    pnlInfo = Named(new QWidget(this), "pnlInfo");
    pnlInfo->setAutoFillBackground(true);
    pnlInfo->setBackgroundRole(QPalette::ToolTipBase);
    ReportTitle = Named(new QLabel(S("Report Title"), pnlInfo), "ReportTitle");
    ReportTitle->setAlignment(Qt::AlignCenter);
    ReportTitle->setAutoFillBackground(true);
    ReportTitle->setBackgroundRole(QPalette::Highlight);
    ReportTitle->setForegroundRole(QPalette::HighlightedText);
    TheStory = Named(new QLabel(pnlInfo), "TheStory");
    TheStory->setAlignment(Qt::AlignCenter);
    TheStory->setWordWrap(true);
    auto *info = new QVBoxLayout(pnlInfo);
    info->addWidget(ReportTitle);
    info->addWidget(TheStory, 1);

    gbDateSel = Named(new QGroupBox(S(" Step &4 : Select Date Range "), this), "gbDateSel");
    DatePanel1 = Named(new TDatePanel(gbDateSel), "DatePanel1");
    DatePanel1->SetDateSelectionCaption(S("Date selection"));
    DatePanel1->SetStartingDateCaption(S("Starting date"));
    DatePanel1->SetEndingDateCaption(S("Ending date"));
    DatePanel1->setMinimumHeight(96);
    (new QVBoxLayout(gbDateSel))->addWidget(DatePanel1);

    auto *left = new QVBoxLayout;
    left->addWidget(gbReports);
    left->addWidget(gbAnimals, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(GroupBox3, 1);
    right->addWidget(pnlInfo);
    right->addWidget(gbDateSel);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topBar);
    layout->addLayout(body, 1);
    resize(760, 560);

    // The animal sets; every item loads its set as the user's own choice.
    popmShowAnimals = Named(new QMenu(this), "popmShowAnimals");
    // Exclusive, so that ticking one set unticks the previous one. Like the menu, the group has to
    // exist before the first AddShowItem call.
    agShowAnimals = new QActionGroup(this);
    agShowAnimals->setExclusive(true);
    AddShowItem(S("FromCSVFile1"), S("From CSV File..."), AnimalRegister::stFromCSV);
    popmShowAnimals->addSeparator();
    AddShowItem(S("AllAnimals1"), S("All Animals Assigned or \"Off Farm\""), AnimalRegister::stAssignedOrOffFarm);
    AddShowItem(S("AnimalsunassigntoanyMob1"), S("All Current Animals Unassigned to a Mob"), AnimalRegister::stUnassigned);
    AddShowItem(S("Filter1"), S("Filter Animals By..."), AnimalRegister::stFilter);
    popmShowAnimals->addSeparator();
    AddShowItem(S("AllMales1"), S("All Males"), AnimalRegister::stMales);
    AddShowItem(S("AllFemales1"), S("All Females"), AnimalRegister::stFemales);
    AddShowItem(S("AllNeuter1"), S("All Neuter"), AnimalRegister::stNeuter);
    AddShowItem(S("AllCurrent1"), S("All Current"), AnimalRegister::stCurrent);
    AddShowItem(S("AllInactivenoncurrent1"), S("All Inactive (non-current)"), AnimalRegister::stNonCurrent);

    popmToolsAnimals = Named(new QMenu(this), "popmToolsAnimals");
    // The tag is the number of the display option given to AnimalCodes, both when FormActivate
    // reads the ticks and when ShowNicknameClick writes one.
    const struct {
        const char *Name, *Caption;
        int Tag;
    } display[] = {{"ShowNickname1", "Show Nickname", 1},
                   {"ShowOtherID1", "Show Other ID", 2},
                   {"ShowTattoo1", "Show Tattoo", 3},
                   {"ShowElectronicID1", "Show Electronic ID", 4},
                   {"ShowSex1", "Show Sex", 5}};
    for (const auto &d : display) {
        QAction *a = popmToolsAnimals->addAction(QLatin1String(d.Caption));
        a->setObjectName(QLatin1String(d.Name));
        a->setData(d.Tag);
        a->setCheckable(true);
        // triggered comes from the user's click and not from setChecked, so ticking the items in
        // FormActivate causes no reload.
        connect(a, &QAction::triggered, this, [this, a] {
            RegisterFormUtils::Guarded("TfmSARepSel.ShowNicknameClick()", [&] { ShowNicknameClick(a); });
        });
    }

    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnShowAnimals, &QPushButton::clicked, this, [this] { btnShowAnimalsClick(); });
    connect(btnToolsAnimals, &QPushButton::clicked, this, [this] { btnToolsAnimalsClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(0); });
    connect(btnSelNone, &QPushButton::clicked, this, [this] { btnSelectAllClick(1); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { btnSelectAllClick(2); });
    connect(btnGenerateReport, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmSARepSel.btnGenerateReportClick()", [this] { btnGenerateReportClick(); });
    });
}

TfmSARepSel::~TfmSARepSel()
{
    // FormDestroy sets the flag, so nothing is left to do here if a descendant's destructor has
    // run it. The list widget is still alive, because QWidget deletes its children after this
    // body.
    if (!FDestroyed)
        TfmSARepSel::FormDestroy();
}

// Puts the item in the menu, where the user sees it, and in the group, where ShowItem finds it by
// its tag. A click is a user's choice, so it loads with FilterReady off and no extra condition.
QAction *TfmSARepSel::AddShowItem(const QString &Name, const QString &Caption, int Tag)
{
    QAction *a = popmShowAnimals->addAction(Caption);
    a->setObjectName(Name);
    a->setData(Tag);
    a->setCheckable(true);
    agShowAnimals->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] {
        RegisterFormUtils::Guarded("TfmSARepSel.AllAnimals1Click()", [&] { LoadAnimalList(a, false, QString()); });
    });
    return a;
}

// Takes the first item of the group with the tag, including those a descendant added through
// AddShowItem.
QAction *TfmSARepSel::ShowItem(int Tag) const
{
    for (QAction *a : agShowAnimals->actions())
        if (a->data().toInt() == Tag)
            return a;
    return nullptr;
}

TAnimalObj *TfmSARepSel::AnimalAt(int Row) const
{
    return Row >= 0 && Row < int(FAnimals.size()) ? FAnimals[size_t(Row)].get() : nullptr;
}

// Has to run once, after construction, so that the virtual call reaches the descendant's version;
// a second call would connect the report list twice. It clears ShowAnimalsItem, so an opener sets
// that field after Create has returned and before the window is shown.
void TfmSARepSel::FormCreate()
{
    ActivatedOnce = false;
    ShowAnimalsItem = nullptr;
    SelectedAnimals.clear();
    RememberedMenuTag = -1;
    Global::FillDateRangeSelections(DatePanel1);
    // Entries a descendant has added by now get a first choice. The signal is blocked, because
    // FormActivate sets the title and story later through cbReportListChange.
    if (cbReportList->count() > 0 && cbReportList->currentIndex() < 0) {
        const QSignalBlocker quiet(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    connect(cbReportList, &QComboBox::currentIndexChanged, this, [this] {
        RegisterFormUtils::Guarded("TfmSARepSel.cbReportListChange()", [this] { cbReportListChange(); });
    });
}

void TfmSARepSel::btnToolsAnimalsClick()
{
    Global::PopupMenuBelowControl(popmToolsAnimals, btnToolsAnimals);
}

void TfmSARepSel::ShowNicknameClick(QAction *Item)
{
    // The item ticks itself when triggered.
    AnimalCodes::SetAnimalDisplayOption(Item->data().toInt(), Item->isChecked());
    // A row's text is made while loading, so the changed option needs the current set to be loaded
    // again. Without a ticked set LoadAnimalList gets null and returns at once.
    LoadAnimalList(GetCheckedAnimalsItem(), true, QString());
}

// Mode 0 selects everything, 1 clears the selection and 2 inverts it, as the three buttons pass
// it.
void TfmSARepSel::btnSelectAllClick(int Mode)
{
    SelectListItems(Mode, lbxAnimals);
}

void TfmSARepSel::btnShowAnimalsClick()
{
    Global::PopupMenuBelowControl(popmShowAnimals, btnShowAnimals);
}

// An override has to call this version, as the flag set here is what keeps the base destructor
// from running it again.
void TfmSARepSel::FormDestroy()
{
    FDestroyed = true;
    ClearAnimals();
    SelectedAnimals.clear();
}

void TfmSARepSel::cbReportListChange()
{
    Global::ApplyTerminologyToComponent(objectName(), TheStory, false);
    ReportTitle->setText(cbReportList->currentText());
}

// Prepares the choice and opens no report: a descendant calls this and then reads SelectedAnimals.
// With 40 rows and 3 selected there are 3 entries, with none selected 40. The pointers die with
// the next load of the list.
void TfmSARepSel::btnGenerateReportClick()
{
    // The entries point into the list's animals, which the list keeps.
    SelectedAnimals.clear();
    // Row and index of FAnimals are taken as equal, so the list widget must not be sorted or
    // edited apart from FAnimals.
    const bool none = lbxAnimals->selectedItems().isEmpty();
    for (int row = 0; row < lbxAnimals->count(); ++row)
        if (none || lbxAnimals->item(row)->isSelected())
            SelectedAnimals.append({QString::number(FAnimals[size_t(row)]->AnimalID), FAnimals[size_t(row)].get()});
}

// An override of FormActivate has to reach the base, where the flag is set, or it would run again
// at each show.
void TfmSARepSel::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    if (!ActivatedOnce)
        RegisterFormUtils::Guarded("TfmSARepSel.FormActivate()", [this] { FormActivate(); });
}

void TfmSARepSel::FormActivate()
{
    if (ActivatedOnce)
        return;
    // Set before the work, so a step that throws is not repeated at the next show.
    ActivatedOnce = true;
    cbReportListChange();
    // The date group's labels in its font colour.
    const QColor colour = gbDateSel->palette().color(QPalette::WindowText);
    QList<QLabel *> labels = DatePanel1->findChildren<QLabel *>();
    if (auto *month = gbDateSel->findChild<QWidget *>(S("MonthPanel")))
        labels += month->findChildren<QLabel *>();
    for (QLabel *l : labels) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
    }
    for (QAction *a : popmToolsAnimals->actions())
        a->setChecked(AnimalCodes::AnimalDisplayOption(a->data().toInt()));
    RememberedMenuTag = ConfigFiler::GetConfigInteger(1, S("ShowAnimalsMenuTag"), -1);
    if (!ShowAnimalsItem && RememberedMenuTag < 0)
        return;
    // An item set by the opener wins over the remembered tag. A tag this window does not offer
    // gives null, and nothing is loaded.
    const int tag = ShowAnimalsItem ? ShowAnimalsItem->data().toInt() : RememberedMenuTag;
    ShowAnimalsItem = ShowItem(tag);
    if (!ShowAnimalsItem)
        return;
    // If the register exists, its quick filter is taken over, and 1999 shown animals still load
    // while 2000 do not. Without a register the set is loaded unfiltered, whatever its size.
    TfmIARMain *animalRegister = IARMainForm::Instance();
    if (!animalRegister)
        LoadAnimalList(ShowAnimalsItem, true, QString());
    else if (animalRegister->GetShownAnimalCount() < 2000)
        LoadAnimalList(ShowAnimalsItem, true, animalRegister->QuickFilterCondition());
    // With 2000 animals or more the user chooses from the menu.
}

// Turns the item into a filter first, then queries, and replaces the old list last. Each early
// return, such as a search that answers false, comes before ClearAnimals and leaves the former
// animals in place.
void TfmSARepSel::LoadAnimalList(QAction *Item, bool FilterReady, const QString &ExtraCondition)
{
    if (!Item)
        return;
    const int tag = Item->data().toInt();
    AnimalRegister::TShowFilter filter;
    if (tag == AnimalRegister::stFilter) {
        QString sql, description, transferredOut, transferredIn;
        if (!SearchAnimalForm::SearchForAnimal(sql, description, FilterReady, transferredOut, transferredIn))
            return;
        filter.Condition = AnimalRegister::TextAfterWhere(sql);
    } else {
        if (tag == AnimalRegister::stFromCSV && !FilterReady) {
            int kind = 0;
            if (!SelectVIDFromCSVForm::SelectTags(nullptr, 0, true, kind, true, true, false))
                return;
        }
        if (!AnimalRegister::ShowItemFilter(tag, filter))
            return;
    }
    // Starts after the dialogs have closed. The guard restores the cursor on the normal path and
    // when the query throws.
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([] { Global::ResetBusyCursor(); });
    // The order by VisualID becomes the row order, and with it the order of SelectedAnimals.
    const QString sql = AnimalRegister::ReportStatement(
                            filter.Join, AnimalRegister::JoinConditions({filter.Condition, ExtraCondition})) +
                        S(" ORDER BY SA_AllAnimalsDetails.VisualID");
    // Opened before the old list is cleared: if the statement throws, the window keeps its
    // animals.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, {});
    ClearAnimals();
    for (q->First(); !q->Eof(); q->Next()) {
        auto animal = std::make_unique<TAnimalObj>();
        animal->LoadFromDataset(q.get());
        lbxAnimals->addItem(animal->GetDisplayName());
        FAnimals.push_back(std::move(animal));
    }
    Item->setChecked(true);
}

// Goes through the menu rather than the group, so a checkable item that a descendant puts into the
// menu alone is found as well. Separators are not checkable and are passed over.
QAction *TfmSARepSel::GetCheckedAnimalsItem() const
{
    for (QAction *a : popmShowAnimals->actions())
        if (a->isCheckable() && a->isChecked())
            return a;
    return nullptr;
}

void TfmSARepSel::SelectListItems(int Mode, QListWidget *List)
{
    Global::SelectObjectItems(List, Mode);
}

// The order matters: SelectedAnimals holds plain pointers into FAnimals, so they go first and the
// objects last.
void TfmSARepSel::ClearAnimals()
{
    SelectedAnimals.clear();
    lbxAnimals->clear();
    FAnimals.clear();
}

// Rows and objects go together. Afterwards TraitAt and BreedValueAt find no entry for the list and
// answer null.
void TfmSARepSel::ClearListObjects(QListWidget *List)
{
    List->clear();
    FTraits.erase(List);
    FBreedValues.erase(List);
}

// ---- Descendants' lists

void TfmSARepSel::FillTraitList(QListWidget *List, bool ClearFirst, bool BreedPlan, bool LambPlan, bool Others)
{
    if (!List)
        return;
    if (ClearFirst)
        ClearListObjects(List);
    QString sql = S("SELECT SA_TraitList.* FROM SA_TraitList");
    QStringList conditions{S("(SA_TraitList.IsCurrent <> 0)")};
    dbUtil::TBoundValues values;
    // The inner join drops traits that the current client does not have among its local ones.
    if (TraitsSession::Enterprise() || Version::Flags().UseKZQ) {
        sql += S(" INNER JOIN SA_LocalTraits ON SA_LocalTraits.TraitID = SA_TraitList.TraitID");
        conditions << S("(SA_LocalTraits.ClientID = :ClientID)");
        values << std::pair(S("ClientID"), AppContext::CurrentClientID);
    }
    // Each kind is excluded unless its service is on and the caller asked for it. With both
    // excluded and Others off, the three conditions contradict each other and the list gets no
    // entries. Nz reads a null flag as 0, so such a trait counts as one of the others.
    if (!(TraitsSession::BreedPlan() && BreedPlan))
        conditions << S("(Nz(SA_TraitList.IsBreedPlan, 0) = 0)");
    if (!(TraitsSession::LambPlan() && LambPlan))
        conditions << S("(Nz(SA_TraitList.IsLambPlan, 0) = 0)");
    if (!Others)
        conditions << S("((Nz(SA_TraitList.IsBreedPlan, 0) <> 0) OR (Nz(SA_TraitList.IsLambPlan, 0) <> 0))");
    sql += S(" WHERE ") + conditions.join(S(" AND ")) + S(" ORDER BY SA_TraitList.TraitLongName");
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values);
    std::vector<std::unique_ptr<TTraitObj>> &objects = FTraits[List];
    for (q->First(); !q->Eof(); q->Next()) {
        auto t = std::make_unique<TTraitObj>();
        const QString name = q->FieldByName(S("TraitLongName"))->AsString();
        t->ID = q->FieldByName(S("TraitID"))->AsInteger();
        t->LongName = SysUtils::LeftChars(name, 50);
        t->TraitType = quint8(TraitObjects::TraitTypeIndex(0, q->FieldByName(S("TraitType"))->AsString()));
        t->ListItem = q->FieldByName(S("ListItem"))->AsString();
        t->ApplyRange = q->FieldByName(S("ApplyRange"))->AsBoolean();
        // Stored as whole ten-thousandths: 2.5 becomes 25000. Rounding rather than truncating
        // absorbs the binary error of the floating-point value.
        t->RangeFrom = qRound64(q->FieldByName(S("RangeFrom"))->AsFloat() * 10000);
        t->RangeTo = qRound64(q->FieldByName(S("RangeTo"))->AsFloat() * 10000);
        t->Unit = q->FieldByName(S("Unit"))->AsString();
        t->CreateType = q->FieldByName(S("CreateType"))->AsString();
        auto *item = new QListWidgetItem(name, List);
        // The object is appended right after, so its index is the size before: with three objects
        // present the next gets 3. Lookups go by this number, not by the row.
        item->setData(Qt::UserRole, qulonglong(objects.size()));
        objects.push_back(std::move(t));
    }
}

// Appends to what the list holds, without a clear of its own, so a second call doubles the
// entries.
void TfmSARepSel::FillBreedValueList(QListWidget *List)
{
    if (!List)
        return;
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(S("SELECT * FROM SA_BreedValues WHERE (IsCurrent <> 0) ORDER BY LongName"), {});
    std::vector<std::unique_ptr<TBVObj>> &objects = FBreedValues[List];
    for (q->First(); !q->Eof(); q->Next()) {
        auto v = std::make_unique<TBVObj>();
        v->LoadFromDataset(q.get());
        auto *item = new QListWidgetItem(q->FieldByName(S("LongName"))->AsString(), List);
        item->setData(Qt::UserRole, qulonglong(objects.size()));
        objects.push_back(std::move(v));
    }
}

// Indexes go into the same map as breed values, as TBIObj behind a TBVObj pointer, so one list can
// hold both kinds.
void TfmSARepSel::FillBreedIndexList(QListWidget *List)
{
    if (!List)
        return;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(S("SELECT * FROM SA_BreedIndexes ORDER BY LongName"), {});
    std::vector<std::unique_ptr<TBVObj>> &objects = FBreedValues[List];
    for (q->First(); !q->Eof(); q->Next()) {
        auto v = std::make_unique<TBIObj>();
        v->LoadFromDataset(q.get());
        auto *item = new QListWidgetItem(q->FieldByName(S("LongName"))->AsString(), List);
        item->setData(Qt::UserRole, qulonglong(objects.size()));
        objects.push_back(std::move(v));
    }
}

// Null for a list that was not filled, a row out of range or an index beyond the stored objects.
// Unlike operator[], find adds no map entry for an unknown list.
const TTraitObj *TfmSARepSel::TraitAt(QListWidget *List, int Row) const
{
    const auto it = FTraits.find(List);
    if (it == FTraits.end() || !List->item(Row))
        return nullptr;
    const size_t at = List->item(Row)->data(Qt::UserRole).toULongLong();
    return at < it->second.size() ? it->second[at].get() : nullptr;
}

const TBVObj *TfmSARepSel::BreedValueAt(QListWidget *List, int Row) const
{
    const auto it = FBreedValues.find(List);
    if (it == FBreedValues.end() || !List->item(Row))
        return nullptr;
    const size_t at = List->item(Row)->data(Qt::UserRole).toULongLong();
    return at < it->second.size() ? it->second[at].get() : nullptr;
}

QString TfmSARepSel::GetSelectedAnimalIDs(bool AllWhenNoneSelected) const
{
    return JoinedIDs(lbxAnimals, AllWhenNoneSelected, [this](int Row) { return QString::number(FAnimals[size_t(Row)]->AnimalID); });
}

QString TfmSARepSel::GetSelectedTraitIDs(QListWidget *List, bool AllWhenNoneSelected, bool Single, bool Multiple,
                                         bool Numeric, bool NonNumeric) const
{
    return JoinedIDs(List, AllWhenNoneSelected, [&](int Row) {
        const TTraitObj *t = TraitAt(List, Row);
        if (!t)
            return QString();
        // Both tests must pass, also for selected rows: a numeric trait of create type "S" is
        // taken with Single and Numeric set and dropped with either off. A create type other than
        // "S" and "M" does not pass.
        const bool created = (t->CreateType == S("S") && Single) || (t->CreateType == S("M") && Multiple);
        const bool typed = t->TraitType == 0 ? Numeric : NonNumeric;
        return created && typed ? QString::number(t->ID) : QString();
    });
}

QString TfmSARepSel::GetSelectedBreedValueIDs(QListWidget *List) const
{
    return JoinedIDs(List, false, [&](int Row) {
        const TBVObj *v = BreedValueAt(List, Row);
        return v ? QString::number(v->BreedValueID) : QString();
    });
}

QString TfmSARepSel::GetSelectedBreedIndexIDs(QListWidget *List) const
{
    return JoinedIDs(List, false, [&](int Row) {
        // The cast gives null for a plain breed value in a mixed list and for a row without an
        // object, so both are left out.
        const auto *v = dynamic_cast<const TBIObj *>(BreedValueAt(List, Row));
        return v ? QString::number(v->BreedValueID) : QString();
    });
}
