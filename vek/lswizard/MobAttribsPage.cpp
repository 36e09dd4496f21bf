/*
 * Builds the page that alters weights, condition score and livestock unit rating of chosen mobs,
 * and shows the same form in a dialog for one line of another page. In the wizard, PanelNew fills
 * the combos and the paddock outline; FillOtherViews derives the by-mob outline and the list from
 * it. A tick runs BuildSelectedMobs, which mirrors the choice and refreshes Finish, and PanelExit
 * checks the entry before PanelPost hands it on. In the dialog, FillDialogMobs takes the place of
 * PanelNew and the OK button that of exit and post. Loading must be true while code fills the
 * controls, so that this does not count as a user's change.
 */
#include "vek/lswizard/MobAttribsPage.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lswizard/LSPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

// Creates every control, then wires the boxes, the views and the panel events. No mobs are loaded
// here; PanelNew or the dialog function does that afterwards, so the handlers must cope with empty
// outlines.
TMobAttribsFrm::TMobAttribsFrm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("MobAttribsFrm"));
    setWindowTitle(QStringLiteral("Alter Mob Attributes"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Livestock Attributes"));
    ovWizardPanel1 = frame.Panel;
    Title = frame.Title;
    stOnlyView = frame.OnlyView;
    auto *body = new QHBoxLayout;
    frame.Layout->addLayout(body, 1);

    paLeft = new QWidget(ovWizardPanel1);
    auto *left = new QVBoxLayout(paLeft);
    left->setContentsMargins(0, 0, 0, 0);
    pnlLeftTop = new QWidget(paLeft);
    auto *combos = new QGridLayout(pnlLeftTop);
    combos->setContentsMargins(0, 0, 0, 0);
    Label8 = new QLabel(QStringLiteral("&Farm"), pnlLeftTop);
    cbFarm = new QComboBox(pnlLeftTop);
    cbFarm->setObjectName(QStringLiteral("cbFarm"));
    Label8->setBuddy(cbFarm);
    Label9 = new QLabel(QStringLiteral("&Category"), pnlLeftTop);
    cbStock = new QComboBox(pnlLeftTop);
    cbStock->setObjectName(QStringLiteral("cbStock"));
    Label9->setBuddy(cbStock);
    combos->addWidget(Label8, 0, 0);
    combos->addWidget(cbFarm, 0, 1);
    combos->addWidget(Label9, 1, 0);
    combos->addWidget(cbStock, 1, 1);
    left->addWidget(pnlLeftTop);
    Notebook1 = new QStackedWidget(paLeft);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    // Both outlines are made the same way; they differ only in what FillOtherViews and the fill
    // functions put into them.
    const auto outline = [this](const char *Name) { return MakeMobOutline(Notebook1, true, QLatin1String(Name)); };
    moMobCodes = outline("moMobCodes");
    lb = new QTreeWidget(Notebook1);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setColumnCount(2);
    lb->setHeaderLabels({QStringLiteral("Paddock"), QStringLiteral("Mob Code")});
    lb->header()->setEnabled(false);
    lb->header()->setSectionsClickable(false);
    lb->setRootIsDecorated(false);
    lb->setSelectionMode(QAbstractItemView::MultiSelection);
    moMobCodesPdk = outline("moMobCodesPdk");
    // The order of these three calls sets the page numbers. CheckBox2Click relies on 0 for the
    // paddock outline and 1 for the list.
    Notebook1->addWidget(moMobCodes);
    Notebook1->addWidget(lb);
    Notebook1->addWidget(moMobCodesPdk);
    left->addWidget(Notebook1, 1);
    pnlLeftBottom = new QWidget(paLeft);
    auto *bottom = new QHBoxLayout(pnlLeftBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    CheckBox2 = new QCheckBox(QStringLiteral("Display as &List"), pnlLeftBottom);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    bottom->addWidget(CheckBox2);
    PdkMobSort = new QGroupBox(QStringLiteral("Sort By..."), pnlLeftBottom);
    PdkMobSort->setObjectName(QStringLiteral("PdkMobSort"));
    auto *sort = new QHBoxLayout(PdkMobSort);
    rbSortPaddock = new QRadioButton(QStringLiteral("&Paddock"), PdkMobSort);
    rbSortMob = new QRadioButton(QStringLiteral("&Mob"), PdkMobSort);
    rbSortPaddock->setChecked(true);
    sort->addWidget(rbSortPaddock);
    sort->addWidget(rbSortMob);
    bottom->addWidget(PdkMobSort, 1);
    left->addWidget(pnlLeftBottom);
    body->addWidget(paLeft, 1);

    paRight = new QWidget(ovWizardPanel1);
    auto *rightPanel = new QVBoxLayout(paRight);
    rightPanel->setContentsMargins(0, 0, 0, 0);
    pcAttributes = new QTabWidget(paRight);
    pcAttributes->setObjectName(QStringLiteral("pcAttributes"));
    tsStandard = new QWidget(pcAttributes);
    auto *standard = new QVBoxLayout(tsStandard);
    standard->setContentsMargins(0, 0, 0, 0);
    pcAttributes->addTab(tsStandard, QStringLiteral("Standard"));
    pcAttributes->addTab(new QTableWidget(pcAttributes), QStringLiteral("Attributes"));
    // With the tab bar hidden the user cannot reach the second tab, so the page looks like a plain
    // panel.
    pcAttributes->tabBar()->hide();
    pcAttributes->setDocumentMode(true);
    rightPanel->addWidget(pcAttributes, 1);
    Panel1 = new QWidget(tsStandard);
    auto *right = new QVBoxLayout(Panel1);
    right->setContentsMargins(0, 0, 0, 0);
    // Makes one labelled number box and adds it to FBoxes, the list through which ClearEntries
    // resets the boxes and the loop further down gives them their change handler. A box made
    // without this helper would miss both. Decimals of 0 gives a whole-number box, as for the
    // number weighed.
    const auto box = [this](QGridLayout *Grid, int Row, const char *Caption, const char *Name, int Decimals,
                            double Max) {
        auto *label = new QLabel(QLatin1String(Caption), Grid->parentWidget());
        auto *edit = new TRightEdit(Grid->parentWidget());
        edit->setObjectName(QLatin1String(Name));
        edit->SetedtType(Decimals > 0 ? edtFloat : edtInteger);
        edit->SetedtAlign(edtRight);
        if (Decimals > 0)
            edit->SetPrecision(Decimals);
        edit->SetMax(Max);
        edit->SetValue(0);
        edit->setFixedWidth(90);
        label->setBuddy(edit);
        Grid->addWidget(label, Row, 0);
        Grid->addWidget(edit, Row, 1);
        FBoxes << edit;
        return edit;
    };
    auto *grpCondition = new QGroupBox(QStringLiteral("Condition"), Panel1);
    auto *condition = new QGridLayout(grpCondition);
    edtDSE = box(condition, 0, "Livestock Unit Rating", "edtDSE", 2, 50);
    edtCS = box(condition, 1, "Condition Score", "edtCS", 1, 1000000);
    right->addWidget(grpCondition);
    auto *grpLiveweights = new QGroupBox(QStringLiteral("Liveweights (Kg)"), Panel1);
    auto *weights = new QGridLayout(grpLiveweights);
    edtAve = box(weights, 0, "Ave", "edtAve", 1, 1000000);
    edtMin = box(weights, 1, "Min", "edtMin", 1, 1000000);
    edtMax = box(weights, 2, "Max", "edtMax", 1, 1000000);
    // The limit given here is only a starting value; BuildSelectedMobs replaces it with the head
    // count of the chosen mobs.
    edtTallyWeighed = box(weights, 3, "Number  Weighed", "edtTallyWeighed", 0, 1000000);
    right->addWidget(grpLiveweights);
    gbxSA = new QGroupBox(QStringLiteral("Calculate Weight"), Panel1);
    // Disabled until BuildSelectedMobs finds exactly one chosen mob.
    gbxSA->setEnabled(false);
    auto *sa = new QVBoxLayout(gbxSA);
    chxRecalc = new QCheckBox(QStringLiteral("&Use new value to recalculate L.U. values ?"), gbxSA);
    chxRecalc->setChecked(true);
    sa->addWidget(chxRecalc);
    gbxSA->setVisible(LSSettings::UseLivestockAndSA());
    right->addWidget(gbxSA);
    pnlImport = new QGroupBox(QStringLiteral("Calculate Weight from Imported File"), Panel1);
    pnlImport->setObjectName(QStringLiteral("pnlImport"));
    auto *import = new QVBoxLayout(pnlImport);
    btnImport = new QPushButton(QStringLiteral("Import Weights from File..."), pnlImport);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    import->addWidget(btnImport);
    pnlImport->hide();
    right->addWidget(pnlImport);
    right->addStretch();
    standard->addWidget(Panel1);
    body->addWidget(paRight);

    // All the boxes share one handler, which takes its own box by value because the loop variable
    // is gone when the handler runs. Changes made while Loading is true are ignored; others mark
    // the job as changed, and a new average may also recalculate the rating.
    for (TRightEdit *e : FBoxes)
        e->OnChange = [this, e] {
            AppHooks::Guarded([this, e] {
                if (Loading)
                    return;
                LSWizardData().JobChanged = true;
                if (e == edtAve)
                    edtAveChange();
                UpdateFinishButton();
            });
        };
    const auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    // QComboBox sends activated only for a user's choice, so the setCurrentIndex calls in PanelNew
    // do not refill the outline a second time.
    connect(cbFarm, &QComboBox::activated, this, guarded([this] { cbFarmChange(); }));
    connect(cbStock, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbFarmChange();
            }));
    // Either outline may be the source, so both report ticks. The Loading test keeps ticks set by
    // code during a fill from starting BuildSelectedMobs halfway.
    for (TMultiOutline *o : {moMobCodes, moMobCodesPdk})
        o->OnSelect = guarded([this] {
            if (!Loading)
                BuildSelectedMobs();
        });
    connect(CheckBox2, &QCheckBox::toggled, this, guarded([this] { CheckBox2Click(); }));
    for (QRadioButton *b : {rbSortPaddock, rbSortMob})
        connect(b, &QRadioButton::clicked, this, guarded([this] { PdkMobSortClick(); }));

    // The mob list belongs to the shared wizard data, so entries left there by earlier work are
    // dropped before this page starts.
    ovWizardPanel1->OnCreate = [](QObject *) { LSWizardData().Mobs.Clear(); };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) {
        SetWizardCaption();
        UpdateFinishButton();
    };
    // Ends the loading state that PanelNew leaves on for a new job. Without this the boxes and
    // outlines would go on ignoring the user's input.
    ovWizardPanel1->OnActivate = [this](QObject *) {
        Loading = false;
        Notebook1->setCurrentIndex(0);
        Global::TrySetFocus(cbFarm);
        UpdateFinishButton();
    };
    // The wizard's question gets the same answer that sets the button, so the two cannot disagree.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = UpdateFinishButton(); };
    ovWizardPanel1->OnCanChange = [](QObject *, bool &Forwards, bool &Backwards) {
        // An edited job can be finished but not left.
        Forwards = Backwards = !LSWizardData().IsEdit;
    };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) { ClearViews(); };
}

// The mob vectors are members and are destroyed before QWidget deletes the child controls.
// Clearing the views first means that no node or row is left with a pointer to a freed mob.
TMobAttribsFrm::~TMobAttribsFrm()
{
    ClearViews();
}

// Empties the views before the vectors, because nodes and rows hold bare pointers to the mobs that
// FMobs and FMobsByMob own.
void TMobAttribsFrm::ClearViews()
{
    moMobCodes->Clear();
    moMobCodesPdk->Clear();
    lb->clear();
    FMobs.clear();
    FMobsByMob.clear();
}

// The single place that decides which outline counts. Selection, mirroring and display all ask
// here, so a change of Sort By takes effect without copying any state.
TMultiOutline *TMobAttribsFrm::SourceOutline() const
{
    return rbSortMob->isChecked() ? moMobCodesPdk : moMobCodes;
}

// Going back to page 0 matches the source outline, because PanelNew offers this box only where the
// Sort By group is hidden, and there the paddock order stays set.
void TMobAttribsFrm::CheckBox2Click()
{
    Notebook1->setCurrentIndex(CheckBox2->isChecked() ? 1 : 0);
}

void TMobAttribsFrm::PdkMobSortClick()
{
    Notebook1->setCurrentWidget(SourceOutline());
}

// Rebuilds the list and the by-mob outline from the nodes of moMobCodes. It must run after every
// refill of that outline: the list rows point to the mobs in FMobs itself, while the by-mob
// outline gets copies of its own, kept in FMobsByMob.
void TMobAttribsFrm::FillOtherViews()
{
    LSPickLists::TMobItems byPdk;
    lb->clear();
    // The outline counts its nodes from 1, so the last index is ItemCount itself.
    for (int i = 1; i <= moMobCodes->ItemCount(); ++i) {
        const TOutlineNode *n = moMobCodes->Items(i);
        const auto *mob = static_cast<const TMobObj *>(n->Data);
        // Paddock headings carry no mob and are left out; only the mob nodes below them go into
        // the other views.
        if (!mob)
            continue;
        byPdk.push_back({n->Text, 1, LSMobObjects::CopyMobObject(*mob)});
        auto *item = new QTreeWidgetItem(lb, {mob->Pdk, n->Text});
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<const void *>(mob)));
    }
    moMobCodesPdk->BeginUpdate();
    // The nodes go before the mobs they point to are freed.
    moMobCodesPdk->Clear();
    FMobsByMob.clear();
    int node = 0;
    for (LSPickLists::TMobPdkItem &item : LSPickLists::CreateOutlineFromOutline(byPdk, 0)) {
        // A level 0 item opens a new heading and the items after it hang below it: levels 0, 1, 1,
        // 0, 1 give two headings with two mobs and one. If the first item is not a heading, node
        // is still 0 and an unnamed heading is added to hold it.
        if (item.Level == 0 || node == 0)
            node = moMobCodesPdk->AddObject(0, item.Level == 0 ? item.Text : QString(), nullptr);
        if (item.Level > 0 && item.Mob) {
            // The mob is moved into the vector before its address is taken. Growth of the vector
            // moves only the unique_ptr, not the mob, so addresses given to earlier nodes stay
            // valid.
            FMobsByMob.push_back(std::move(item.Mob));
            moMobCodesPdk->AddChildObject(node, item.Text, FMobsByMob.back().get());
        }
    }
    moMobCodesPdk->FullExpand();
    moMobCodesPdk->EndUpdate();
}

// Copies the choice to the views that are not the source. Mobs are matched by MobID and PdkID
// together, since the two outlines hold different objects for the same mob and one mob may stand
// in several paddocks. Headings have no mob and so end up unselected.
void TMobAttribsFrm::MirrorSelection(const QList<const TMobObj *> &Mobs)
{
    const auto chosen = [&Mobs](const TMobObj *M) {
        return M && std::any_of(Mobs.begin(), Mobs.end(),
                                [M](const TMobObj *S) { return S->MobID == M->MobID && S->PdkID == M->PdkID; });
    };
    TMultiOutline *other = SourceOutline() == moMobCodes ? moMobCodesPdk : moMobCodes;
    other->BeginUpdate();
    for (int i = 1; i <= other->ItemCount(); ++i)
        other->Items(i)->SetSelect(chosen(static_cast<const TMobObj *>(other->Items(i)->Data)));
    other->EndUpdate();
    // Keeps the list from sending selection signals for each row that is set here.
    const QSignalBlocker block(lb);
    for (int i = 0; i < lb->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lb->topLevelItem(i);
        item->setSelected(chosen(static_cast<const TMobObj *>(item->data(0, Qt::UserRole).value<const void *>())));
    }
}

// The label is itself the view-only flag; there is no separate field. isVisibleTo tells whether it
// would show if the page did, so the answer also holds while the page is not on screen, where
// isVisible would be false.
bool TMobAttribsFrm::ViewOnly() const
{
    return stOnlyView->isVisibleTo(const_cast<TMobAttribsFrm *>(this));
}

LSMobAttributes::TAttributeEntry TMobAttribsFrm::Entry() const
{
    LSMobAttributes::TAttributeEntry e;
    e.DSE = edtDSE->Value();
    e.CS = edtCS->Value();
    e.Ave = edtAve->Value();
    e.Min = edtMin->Value();
    e.Max = edtMax->Value();
    e.NumberWeighed = edtTallyWeighed->ValueasInt();
    return e;
}

// Zeroes the boxes without marking the job as changed. The former value of Loading is put back
// rather than false, because cbFarmChange also calls this while PanelNew is still loading.
void TMobAttribsFrm::ClearEntries()
{
    const bool loading = Loading;
    Loading = true;
    for (TRightEdit *e : FBoxes)
        e->SetValue(0);
    Loading = loading;
}

QList<const TMobObj *> TMobAttribsFrm::SelectedMobs() const
{
    return TickedMobs(SourceOutline());
}

// The totals and the mirrored views are refreshed only when the mob was found and no load is
// running; during a load the caller has to run BuildSelectedMobs itself.
bool TMobAttribsFrm::SelectMob(int MobID, int PdkID, bool Selected)
{
    const bool found = TickMob(SourceOutline(), MobID, PdkID, Selected);
    if (found && !Loading)
        BuildSelectedMobs();
    return found;
}

// Prepares the page for a new or an edited job. Loading is set for the whole fill: a new job
// leaves it on until the panel is activated, an edited one clears it at the end.
void TMobAttribsFrm::PanelNew()
{
    TLSWizardData &w = LSWizardData();
    SetWizardCaption();
    Label8->setText(ShortFarmWord());
    ClearEntries();
    Loading = true;
    // The list box and the Sort By group are never offered together: one setting picks between
    // them, and dialog mode hides the group as well.
    CheckBox2->setVisible(!LSSettings::IsQuvoClient());
    PdkMobSort->setVisible(LSSettings::IsQuvoClient() && !DialogMode);
    FillCombo(cbFarm, LSLookups::FarmComboItems(true, false));
    FillCombo(cbStock, LSLookups::CategoryComboItems(false, 0, false));
    if (!w.IsEdit) {
        stOnlyView->hide();
        if (cbFarm->count() > 0)
            SelectID(cbFarm, LSPageSupport::LoadComboConfigID(LSPageSupport::WizFromFarmKey));
        if (cbStock->count() > 0)
            SelectID(cbStock, LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey));
        // Called directly, since selecting in the combos by code does not raise activated; this
        // makes the first fill of the outline.
        cbFarmChange();
        return;
    }
    LSEditRecs::TLSEditResult edit = SetupOutlineEdit(44, cbFarm, cbStock);
    // Without any nodes there is nothing to edit, so the wizard's Cancel button is pressed from
    // code. If nodes did come back the page opens even when OK is false.
    if (!edit.OK && edit.Nodes.empty()) {
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    if (edit.FarmIndex >= 0)
        cbFarm->setCurrentIndex(edit.FarmIndex);
    if (edit.CategoryIndex >= 0)
        cbStock->setCurrentIndex(edit.CategoryIndex);
    FillEditOutline(moMobCodes, std::move(edit.Nodes), FMobs, true);
    FillOtherViews();
    const bool viewOnly = !LSSettings::LSLivestockWrite();
    // This must be set before anything asks ViewOnly, which reads the label.
    stOnlyView->setVisible(viewOnly);
    if (viewOnly) {
        Global::DisableChildControls(Panel1, true);
        Global::DisableChildControls(paLeft, true);
    }
    // The slots of Value do not follow the order of the boxes: 1 is the average, 5 the minimum, 6
    // the maximum, 2 the condition score and 3 the rating.
    edtAve->SetValue(edit.Value[1]);
    edtMin->SetValue(edit.Value[5]);
    edtMax->SetValue(edit.Value[6]);
    edtCS->SetValue(edit.Value[2]);
    edtDSE->SetValue(edit.Value[3]);
    // The box holds one number for the whole job while the table keeps it by row, so the rows are
    // added up: rows of 12 and 8 show 20. The 0 is the result when no sum is found.
    edtTallyWeighed->SetValue(dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT Sum(TallyWeighed) FROM LS_Attributes WHERE JobNo = %1").arg(w.JobNo), 0,
        dbUtil::CurrentDataAlias));
    w.LoadState = 2;
    BuildSelectedMobs();
    // Filling the page is not an edit, so the flag is cleared after the last fill step and just
    // before Loading lets changes through.
    w.JobChanged = false;
    Loading = false;
}

// Reloads the mobs for the chosen farm and category. The entered values are zeroed first because
// they belonged to the former choice of mobs. FillOtherViews has to follow the outline, and
// BuildSelectedMobs has to come after both, as it reads one and marks the others.
void TMobAttribsFrm::cbFarmChange()
{
    ClearEntries();
    if (ViewOnly())
        return;
    FillEditOutline(moMobCodes, MobNodesAtJobMoment(cbFarm->currentText(), cbStock->currentText()), FMobs, false);
    FillOtherViews();
    BuildSelectedMobs();
    moMobCodes->viewport()->update();
    moMobCodesPdk->viewport()->update();
    UpdateFinishButton();
}

// Brings everything that depends on the choice into line with it. Chosen mobs of 120 and 80 head
// limit the number weighed to 200. Calls made under Loading do the same work but leave the job
// unmarked.
void TMobAttribsFrm::BuildSelectedMobs()
{
    if (!Loading)
        LSWizardData().JobChanged = true;
    int total = 0;
    // The outline Sort By chooses is shown and is the source; the other views only mirror its choice.
    Notebook1->setCurrentWidget(SourceOutline());
    const QList<const TMobObj *> mobs = SelectedMobs();
    for (const TMobObj *m : mobs)
        total += m->Tally;
    MirrorSelection(mobs);
    edtTallyWeighed->SetMax(total);
    // The recalculation choice applies to a single mob, so two or more ticks, or none, disable it.
    gbxSA->setEnabled(LSSettings::UseLivestockAndSA() && mobs.size() == 1);
    UpdateFinishButton();
}

// Loading is on while the boxes are set; otherwise the average could recalculate the rating
// through edtAveChange. The stored rating is to stand as it was saved.
void TMobAttribsFrm::SetEntry(const LSMobAttributes::TAttributeEntry &E)
{
    const bool loading = Loading;
    Loading = true;
    edtAve->SetValue(E.Ave);
    edtMin->SetValue(E.Min);
    edtMax->SetValue(E.Max);
    edtTallyWeighed->SetValue(E.NumberWeighed);
    edtDSE->SetValue(E.DSE);
    edtCS->SetValue(E.CS);
    Loading = loading;
}

// Lists the caller's mobs below their paddocks, with lines such as "A - B [120]". Null entries and
// mobs without head are left out and do not count in TotalTally, against which OK later checks the
// entry.
void TMobAttribsFrm::FillDialogMobs(const QList<const TMobObj *> &Mobs)
{
    moMobCodes->BeginUpdate();
    moMobCodes->Clear();
    FMobs.clear();
    TotalTally = 0;
    int node = 0, lastPdk = 0;
    for (const TMobObj *m : Mobs) {
        if (!m || m->Tally <= 0)
            continue;
        TotalTally += m->Tally;
        QString text = m->MobCode;
        if (!m->Group.isEmpty())
            text += QStringLiteral(" - ") + m->Group;
        text += QStringLiteral(" [%1]").arg(m->Tally);
        // A heading is added whenever the paddock differs from that of the mob before, so paddocks
        // 5, 5, 7, 5 give three headings. The test for node 0 gives the first mob a heading even
        // if its PdkID is 0.
        if (node == 0 || m->PdkID != lastPdk)
            node = moMobCodes->AddObject(0, m->Pdk, nullptr);
        lastPdk = m->PdkID;
        // The form keeps its own copies, so its nodes do not depend on how long the caller's
        // objects live.
        FMobs.push_back(LSMobObjects::CopyMobObject(*m));
        const int index = moMobCodes->AddChildObject(node, text, FMobs.back().get());
        // Every mob of the line is taken.
        moMobCodes->Items(index)->SetSelect(true);
    }
    moMobCodes->FullExpand();
    moMobCodes->EndUpdate();
    FillOtherViews();
    // Disabling the outline keeps all the mobs ticked, which SelectedMobs and the save rely on.
    moMobCodes->setEnabled(false);
}

void TMobAttribsFrm::ArrangeAsDialog()
{
    // The standard tab's boxes sit straight on the right panel; the choice of mobs is the caller's.
    paLeft->setFixedWidth(250);
    // Adding Panel1 to this layout also takes it out of the standard tab. It has to happen before
    // pcAttributes is hidden below, or the boxes would vanish with it.
    paRight->layout()->addWidget(Panel1);
    for (QWidget *w : QList<QWidget *>{pnlLeftTop, pnlLeftBottom, pnlImport, pcAttributes})
        w->hide();
}

// Finish needs at least one mob and an average, rating or condition score above 0. One ticked mob
// with only a score of 2.5 is enough; a minimum, a maximum or a number weighed alone is not. The
// result is also the gate in PanelExit.
bool TMobAttribsFrm::UpdateFinishButton()
{
    if (DialogMode)
        return false;
    bool ok = false;
    if (!ViewOnly())
        ok = !SelectedMobs().isEmpty() && (edtAve->Value() > 0 || edtDSE->Value() > 0 || edtCS->Value() > 0);
    // The Commit button is shared by the pages of the wizard, so it is set only while this page is
    // the current one.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(ok);
    return ok;
}

// Hands the three weights over as whole numbers and treats an empty answer as valid. Otherwise the
// message is shown and the focus goes to the average, whichever weight is at fault.
bool TMobAttribsFrm::CheckWeightRange()
{
    const QString problem =
        LSMobAttributes::WeightRangeProblem(edtAve->ValueasInt(), edtMin->ValueasInt(), edtMax->ValueasInt());
    if (problem.isEmpty())
        return true;
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), problem, VekMessage::mkError,
                               VekMessage::taCenter);
    Global::TrySetFocus(edtAve);
    return false;
}

// Derives the rating from the average when the setting asks for it. An average of 0 leaves the
// rating alone, and a rating typed afterwards stands until the average changes again.
void TMobAttribsFrm::edtAveChange()
{
    if (!Loading && LSSettings::AutoUpdateLU() && edtAve->Value() > 0)
        edtDSE->SetValue(LSGrazingCalcs::CalcDSEFromWeight(edtAve->Value()));
}

// Going back is not checked. Going forwards with an incomplete entry or a bad range throws EAbort,
// which ends the exit before the farm and category are stored.
void TMobAttribsFrm::PanelExit()
{
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
        return;
    if (!UpdateFinishButton() || !CheckWeightRange())
        throw EAbort();
    SaveFarmAndCategory(cbFarm, cbStock);
}

// Posts one shared entry for all the chosen mobs plus a number weighed for each. The weighed list
// must have the same order and length as mobs, since the two are handed over side by side.
void TMobAttribsFrm::PanelPost()
{
    if (ViewOnly())
        return;
    const QList<const TMobObj *> mobs = SelectedMobs();
    const LSMobAttributes::TAttributeEntry e = Entry();
    QList<int> weighed;
    if (e.NumberWeighed > 0) {
        QList<int> tallies;
        for (const TMobObj *m : mobs)
            tallies << m->Tally;
        weighed = LSMobAttributes::ShareNumberWeighed(tallies, e.NumberWeighed);
    } else {
        // Nothing weighed: each mob counts its head at selection.
        for (const TMobObj *m : mobs)
            weighed << m->Tally;
    }
    const TLSWizardData &w = LSWizardData();
    LSMobAttributes::PostAttributeJob(mobs, weighed, e, w.JobNotes ? *w.JobNotes : QStringList());
    // The page leaves the mob list empty: the wizard replays the whole history from the job on.
    LSWizardData().Mobs.Clear();
}

namespace LSWizard {

// Runs the page as a modal dialog outside the wizard's panel events, so the steps of PanelNew are
// done here by hand. The result tells only whether OK closed the dialog: an error while loading or
// saving is shown and does not alter it.
bool ShowMobAttributesDialogEx(const QList<const TMobObj *> &Mobs, int LineNo, bool, TDateTime, const QString &)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("MobAttributesDialog"));
    dialog.setWindowTitle(QStringLiteral("Alter Mob Attributes"));
    dialog.resize(700, 570);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *form = new TMobAttribsFrm(&dialog);
    form->DialogMode = true;
    // Set before any fill and released once the stored values are in. From then on an edit in this
    // dialog marks the wizard's job as changed, because the boxes use the same handler as on the
    // page.
    form->Loading = true;
    form->LineNo = LineNo;
    form->ArrangeAsDialog();
    layout->addWidget(form, 1);
    auto *buttons = new QHBoxLayout;
    auto *btnHelp = new QPushButton(QStringLiteral("&Help"), &dialog);
    btnHelp->hide();
    btnHelp->setEnabled(false);
    auto *btnCancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    auto *btnOk = new QPushButton(QStringLiteral("&OK"), &dialog);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    form->FillDialogMobs(Mobs);
    try {
        LSMobAttributes::TLineAttributes line;
        // A line without stored attributes leaves the boxes at the 0 they were created with.
        if (LSMobAttributes::LoadLineAttributes(LineNo, line)) {
            form->SetEntry(line.Entry);
            form->chxRecalc->setChecked(line.Recalc);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MobAttributes.Load"));
    }
    // Needs the mobs from FillDialogMobs and runs while Loading is still true; it sets the limit
    // for the number weighed and enables the recalculation choice for a single mob.
    form->BuildSelectedMobs();
    form->Loading = false;
    if (!LSSettings::LSLivestockWrite()) {
        form->stOnlyView->show();
        Global::DisableChildControls(form->Panel1, true);
        Global::DisableChildControls(form->paLeft, true);
    }
    QObject::connect(btnCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // An empty problem text closes the dialog; any other keeps it open, so the code after exec
    // sees only an entry that passed this check.
    QObject::connect(btnOk, &QPushButton::clicked, &dialog, [&dialog, form] {
        AppHooks::Guarded([&dialog, form] {
            const QString problem = LSMobAttributes::DialogProblem(form->Entry(), form->TotalTally);
            if (problem.isEmpty()) {
                dialog.accept();
                return;
            }
            // The box to correct is found from the first word of the message, so rewording the
            // messages of DialogProblem can send the focus to the wrong box.
            Global::TrySetFocus(problem.startsWith(QLatin1String("Number")) ? form->edtTallyWeighed : form->edtAve);
            VekMessage::ShowMessageBox(dialog.windowTitle(), QStringLiteral("Problem"), problem, VekMessage::mkError,
                                       VekMessage::taCenter);
        });
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // These pointers refer to the form's own copies and are valid only until the dialog goes out
    // of scope, so the save is done here.
    const QList<const TMobObj *> mobs = form->SelectedMobs();
    if (!mobs.isEmpty()) {
        try {
            LSMobAttributes::SaveLineAttributes(LineNo, *mobs.first(), {form->Entry(), form->chxRecalc->isChecked()});
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MobAttributes.Save"));
        }
    }
    return true;
}

// A shorter form of the call above, passing an empty string for the last parameter, which has no
// effect there.
bool ShowMobAttributesDialog(const QList<const TMobObj *> &Mobs, int LineNo, bool GridMode, TDateTime Date)
{
    return ShowMobAttributesDialogEx(Mobs, LineNo, GridMode, Date, QString());
}

} // namespace LSWizard
