/*
 * Provides the shared ground of the wizard's mating and pregnancy test pages: the dam picker, the
 * season, the number and cost fields, and the checks and save helpers around them. Choosing a farm
 * or category refills the outline, and a tick runs RebuildSelectedDams, which copies the ticked
 * mobs into the wizard's Mobs list and sums TotalFemaleTally. BeginCheck uses that total to cap
 * the number entered, and CheckPage decides whether the wizard can finish. FTestList and
 * FAscending switch the behaviour between the two kinds of page, and Loading holds handlers back
 * while a page is being set up.
 */
#include "vek/lspages/forms/BreedingPage.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/livestock/LSWorkLines.h"
#include "vek/livestock/forms/LSMatingSeasons.h"
#include "vek/lspages/LSBreeding.h"
#include "vek/lswizard/LSPageControls.h"
#include "vek/lswizard/MobAttribsPage.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QAction>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

// Puts an existing mob picker and a new animal picker on two tabs. Mobs is renamed and passes into
// the tab widget's ownership. The tab bar starts hidden, so the page looks like a plain mob picker
// until a caller shows the bar.
TDamTabs MakeDamTabs(QWidget *Parent, QWidget *Mobs, const QString &Note)
{
    TDamTabs t;
    t.Tabs = new QTabWidget(Parent);
    t.Tabs->setObjectName(QStringLiteral("pcSelect"));
    t.Tabs->setDocumentMode(true);
    Mobs->setObjectName(QStringLiteral("tshMobs"));
    t.Tabs->addTab(Mobs, QStringLiteral("Select Mobs"));
    t.Animals = new QWidget(t.Tabs);
    t.Animals->setObjectName(QStringLiteral("tshAnimals"));
    auto *animals = new QVBoxLayout(t.Animals);
    animals->setContentsMargins(0, 0, 0, 0);
    t.Frame = new TFrameSelectAnimals(t.Animals);
    t.Frame->setObjectName(QStringLiteral("FrameSelectAnimals1"));
    // Restricts the animal picker to females, since dams are chosen here.
    t.Frame->SetFrameSexType(sexFemales);
    animals->addWidget(t.Frame, 1);
    if (!Note.isEmpty()) {
        auto *note = new QLabel(Note, t.Animals);
        note->setWordWrap(true);
        animals->addWidget(note);
    }
    t.Tabs->addTab(t.Animals, QStringLiteral("Select Animals"));
    t.Tabs->tabBar()->hide();
    return t;
}

// Decimals decides the kind of field: 0 makes a whole number field, as for the head count, and 2 a
// decimal one, as for the costs. The precision is set for decimal fields alone.
TRightEdit *BreedingNumberEdit(QWidget *Parent, const char *Name, int Decimals)
{
    auto *e = new TRightEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->SetedtType(Decimals > 0 ? edtFloat : edtInteger);
    if (Decimals > 0)
        e->SetPrecision(Decimals);
    e->SetNegs(false);
    e->SetValue(0);
    e->setMaximumWidth(100);
    return e;
}

// A KeepMatingID above 0 is selected again after the refill. Otherwise the combo is left without a
// choice, which RebuildSelectedDams takes as the sign to put in the default season.
void FillSeasonCombo(QComboBox *Combo, int KeepMatingID, int LivestockType)
{
    LSMatingSeasons::FillMatingSeasonCombo(Combo, false, KeepMatingID, LivestockType, false);
    if (KeepMatingID > 0)
        SelectID(Combo, KeepMatingID);
    else
        Combo->setCurrentIndex(-1);
}

// Lists the mobs as they stand at the job's date and sequence. The mob objects move from the query
// result through the nodes to Mobs, which must outlive the outline's use of them.
void FillBreederOutline(TMultiOutline *Outline, const QString &Farm, const QString &Category, bool ExcludeAgisted,
                        bool BreedersOnly, std::vector<std::unique_ptr<TMobObj>> &Mobs)
{
    const TLSWizardData &w = LSWizardData();
    LSStockingQueries::TMobPdkList list =
        LSStockingQueries::FillBreederMobPdkList(LSStockingQueries::mtOutline, Farm, Category, false, w.GetJobDate(),
                                                 w.Sequence(), 0, ExcludeAgisted, BreedersOnly);
    std::vector<LSEditRecs::TLSEditNode> nodes;
    // The loop variable is a non-const reference because each item's mob is moved out; the list
    // must not be read for mobs after this.
    for (LSStockingQueries::TMobPdkItem &item : list.Items)
        nodes.push_back({item.Text, item.Level, std::move(item.Mob), false});
    FillEditOutline(Outline, std::move(nodes), Mobs, false);
}

// Runs Handler for the user's typing but not for values set by code. Qt sends textEdited for
// typing alone and sends it ahead of textChanged, so the flag tells the two apart. It is cleared
// before Handler runs, so a SetValue inside the handler does not start it again. Both lambdas
// share the flag through the shared_ptr, which lives as long as the connections.
void ConnectUserEdit(TRightEdit *Edit, QObject *Context, const std::function<void()> &Handler)
{
    auto edited = std::make_shared<bool>(false);
    QObject::connect(Edit, &QLineEdit::textEdited, Context, [edited] { *edited = true; });
    QObject::connect(Edit, &QLineEdit::textChanged, Context, [edited, Handler] {
        if (!*edited)
            return;
        *edited = false;
        AppHooks::Guarded(Handler);
    });
}

// Builds the left side with the dam picker and the right side with the season, number and cost
// fields, then wires them. The empty labels lblNum, lblCph and reHint get no text here.
TBreedingPage::TBreedingPage(const QString &Name, const QString &Caption, const QString &Title, QWidget *Parent)
    : QWidget(Parent)
{
    setObjectName(Name);
    setWindowTitle(Caption);
    const TPageFrame frame = MakePageFrame(this, Title);
    ovWizardPanel1 = frame.Panel;
    paTitle = frame.Title;
    stOnlyView = frame.OnlyView;
    auto *body = new QHBoxLayout;
    frame.Layout->addLayout(body, 1);

    paSelect = new QWidget(ovWizardPanel1);
    auto *select = new QVBoxLayout(paSelect);
    select->setContentsMargins(0, 0, 0, 0);
    const TFarmCategoryRow pickers = MakeFarmCategoryRow(paSelect, QStringLiteral("Farm"));
    Label8 = pickers.FarmLabel;
    cbFarm = pickers.Farm;
    laCategory = pickers.CategoryLabel;
    cbStock = pickers.Category;
    select->addLayout(pickers.Layout);
    MO = MakeMobOutline(paSelect, true);
    select->addWidget(MO, 1);
    reHint = new QLabel(paSelect);
    reHint->setObjectName(QStringLiteral("reHint"));
    reSeasonHint = new QLabel(QStringLiteral("The reproductive season binds the matings, pregnancy tests and births of "
                                             "the females together."),
                              paSelect);
    reSeasonHint->setObjectName(QStringLiteral("reSeasonHint"));
    for (QLabel *l : {reHint, reSeasonHint}) {
        l->setWordWrap(true);
        select->addWidget(l);
    }
    // The finished mob picker goes in as the first tab, so from here on paSelect is placed by
    // pcSelect and not by the page's own layout.
    const TDamTabs tabs = MakeDamTabs(ovWizardPanel1, paSelect,
                                      QStringLiteral("Only females are listed. Animals of a CSV file not already "
                                                     "recorded as female are left out."));
    pcSelect = tabs.Tabs;
    tshAnimals = tabs.Animals;
    FrameSelectAnimals1 = tabs.Frame;
    body->addWidget(pcSelect, 1);

    paDetails = new QWidget(ovWizardPanel1);
    Details = new QGridLayout(paDetails);
    Details->setContentsMargins(0, 0, 0, 0);
    auto *seasonLabel = new QLabel(QStringLiteral("&Reproductive Season"), paDetails);
    cbxMatingSeason = new QComboBox(paDetails);
    cbxMatingSeason->setObjectName(QStringLiteral("cbxMatingSeason"));
    seasonLabel->setBuddy(cbxMatingSeason);
    Details->addWidget(seasonLabel, 0, 0);
    Details->addWidget(cbxMatingSeason, 0, 1, 1, 2);
    btnNewSeason = new QPushButton(QStringLiteral("New..."), paDetails);
    btnNewSeason->setObjectName(QStringLiteral("btnNewSeason"));
    Details->addWidget(btnNewSeason, 0, 3);
    // New seasons can be made by administrators only; for others the button is both hidden and
    // disabled.
    const bool admin = TGlobalPermission::IsAdmin();
    btnNewSeason->setVisible(admin);
    btnNewSeason->setEnabled(admin);
    edtNum = BreedingNumberEdit(paDetails, "edtNum", 0);
    lblNum = new QLabel(paDetails);
    lblNum->setBuddy(edtNum);
    // Shows TotalFemaleTally, the upper bound for the number beside it; RebuildSelectedDams and
    // ResetPage keep the two in step.
    pnlNumTot = new QLabel(QStringLiteral("0"), paDetails);
    pnlNumTot->setObjectName(QStringLiteral("pnlNumTot"));
    pnlNumTot->setMinimumWidth(50);
    Details->addWidget(lblNum, 1, 0);
    Details->addWidget(edtNum, 1, 1);
    auto *outOf = new QHBoxLayout;
    outOf->addWidget(new QLabel(QStringLiteral("out of"), paDetails));
    outOf->addWidget(pnlNumTot);
    outOf->addStretch();
    Details->addLayout(outOf, 1, 2);
    edtcph = BreedingNumberEdit(paDetails, "edtcph", 2);
    lblCph = new QLabel(paDetails);
    lblCph->setBuddy(edtcph);
    Details->addWidget(lblCph, 2, 0);
    Details->addWidget(edtcph, 2, 1);
    edtTotalCost = BreedingNumberEdit(paDetails, "edtTotalCost", 2);
    auto *costLabel = new QLabel(QStringLiteral("Total C&ost"), paDetails);
    costLabel->setBuddy(edtTotalCost);
    Details->addWidget(costLabel, 3, 0);
    Details->addWidget(edtTotalCost, 3, 1);
    btnMobAttribs = new QPushButton(QStringLiteral("Mob Attributes..."), paDetails);
    btnMobAttribs->setObjectName(QStringLiteral("btnMobAttribs"));
    Details->addWidget(btnMobAttribs, 4, 0);
    body->addWidget(paDetails, 1);

    const auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // LoadEditedDams can set the combos without refilling the outline.
    connect(cbFarm, &QComboBox::activated, this, guarded([this] { cbFarmChange(); }));
    connect(cbStock, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbStockChange();
            }));
    connect(cbxMatingSeason, &QComboBox::activated, this, guarded([this] {
                if (Loading)
                    return;
                LSWizardData().JobChanged = true;
                CheckPage();
            }));
    connect(btnMobAttribs, &QPushButton::clicked, this, guarded([this] { MobAttributesClick(); }));
    // The seasons may have changed in the dialog, so the combo is refilled before the page is
    // checked again.
    connect(btnNewSeason, &QPushButton::clicked, this, guarded([this] {
                LSMatingSeasons::ShowMatingSeasons();
                RefillSeasons();
                CheckPage();
            }));
    // Ticks made while the page is loading are ignored; otherwise each would rebuild the dam list
    // half way through.
    MO->OnSelect = guarded([this] {
        if (!Loading)
            RebuildSelectedDams();
    });
    for (TRightEdit *e : {edtNum, edtcph, edtTotalCost})
        WireNumberEdit(e);

    ovWizardPanel1->OnActivate = [this](QObject *) {
        ActivatedOnce = true;
        // Must be cleared before CheckPage, because BeginCheck skips its reset while Loading is
        // set.
        Loading = false;
        if (cbFarm->isEnabled())
            cbFarm->setFocus();
        CheckPage();
    };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = CheckPage(); };
    // Without individual animal records there is no page after this one.
    ovWizardPanel1->OnCanChange = [](QObject *, bool &Forwards, bool &) { Forwards = false; };
    // The outline is cleared before FMobs because its nodes refer to the mob objects held there.
    // The wizard's Mobs list holds separate copies and is emptied on its own.
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        MO->Clear();
        FMobs.clear();
        LSWizardData().Mobs.Clear();
    };
    // The page's check runs whenever the focus comes into the page.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *Now) {
        // Now is null when the focus leaves the application, and isAncestorOf keeps out the focus
        // changes of other pages and windows.
        if (Now && !Loading && isAncestorOf(Now))
            AppHooks::Guarded([this] {
                SetWizardCaption();
                CheckPage();
            });
    });
}

// FMobs is destroyed before the QWidget base deletes the child widgets, so the outline has to drop
// its nodes first or they would point at deleted mobs.
TBreedingPage::~TBreedingPage()
{
    MO->Clear();
}

// Asks isHidden and not isVisible: a label on a page that is not on screen yet counts as not
// visible, even when it was meant to show.
bool TBreedingPage::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

// Marks the job changed and checks the page after each edit by the user, also when NumberKeyUp
// throws; the exception then goes on to the guard in ConnectUserEdit.
void TBreedingPage::WireNumberEdit(TRightEdit *Edit)
{
    ConnectUserEdit(Edit, this, [this, Edit] {
        if (Loading || ViewOnly())
            return;
        try {
            NumberKeyUp(Edit);
        } catch (...) {
            LSWizardData().JobChanged = true;
            CheckPage();
            throw;
        }
        LSWizardData().JobChanged = true;
        CheckPage();
    });
}

int TBreedingPage::CategoryLivestockType() const
{
    return LSLookups::GetLivestockTypeOfCategory(cbStock->currentText());
}

void TBreedingPage::FillSeasons(int KeepMatingID)
{
    FillSeasonCombo(cbxMatingSeason, KeepMatingID, CategoryLivestockType());
}

// The first part of a page check, false when the page is view only and there is nothing further to
// test. Otherwise it brings the number field in line with the chosen dams and returns true.
bool TBreedingPage::BeginCheck()
{
    // The wizard's buttons are shared by its pages, so they are touched only while this page is
    // the current one.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Next->setEnabled(false);
    if (ViewOnly()) {
        SetFinish(false);
        return false;
    }
    edtNum->setEnabled(LSWizardData().Mobs.Count() > 0);
    // Clears the page once no dam is left, but only if a number or total remains. Without that
    // test ResetPage, with its SQL delete, would run at every focus change on an empty page. While
    // loading, an empty dam list is not yet meaningful.
    if (!edtNum->isEnabled() && !Loading && (edtNum->ValueasInt() != 0 || TotalFemaleTally != 0))
        ResetPage();
    // Cuts the number down when dams are unticked: with 50 entered and 30 head still chosen, it
    // becomes 30.
    if (TotalFemaleTally < edtNum->ValueasInt()) {
        edtNum->SetMax(TotalFemaleTally);
        edtNum->SetValue(TotalFemaleTally);
    }
    return true;
}

void TBreedingPage::SetFinish(bool Answer)
{
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(Answer);
}

// Returns 0 when no season is chosen, the same value that FillSeasons takes for keeping none.
int TBreedingPage::SelectedMatingID() const
{
    return cbxMatingSeason->currentIndex() >= 0 ? cbxMatingSeason->currentData().toInt() : 0;
}

// Clears everything that depended on the previous dams. The SetValue calls do not set off the user
// edit handlers, as ConnectUserEdit reacts to typing alone.
void TBreedingPage::ResetPage()
{
    edtNum->SetMax(0);
    edtNum->SetValue(0);
    TotalFemaleTally = 0;
    pnlNumTot->setText(QStringLiteral("0"));
    edtcph->SetValue(0);
    edtTotalCost->SetValue(0);
    cbxMatingSeason->setCurrentIndex(-1);
    // The attributes entered belong to the dams just dropped, so the whole work table is emptied.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSAttributes"));
}

void TBreedingPage::FillFarmAndCategory()
{
    FillCombo(cbFarm, LSLookups::FarmComboItems(true, false));
    FillCombo(cbStock, LSLookups::CategoryComboItems(false, 0, false));
}

// On a view-only page or an edited job the dams come from the saved records, so the outline is
// left alone. Otherwise the old numbers are cleared before the new mobs are listed.
void TBreedingPage::cbFarmChange()
{
    const TLSWizardData &w = LSWizardData();
    if (ViewOnly() || w.IsEdit)
        return;
    ResetPage();
    // Agisted mobs are left out on the test list page. Restricting the list to breeders takes that
    // and the client setting together.
    FillBreederOutline(MO, cbFarm->currentText(), cbStock->currentText(), FTestList,
                       FTestList && LSSettings::IsQuvoClient(), FMobs);
    // Nothing is ticked in the fresh outline, so this empties the wizard's dam list. It also puts
    // in the default season, which ResetPage has just cleared.
    RebuildSelectedDams();
}

// The seasons depend on the category's livestock type, so they are filled after the outline. This
// leaves no season chosen; the next tick brings in the default through RebuildSelectedDams.
void TBreedingPage::cbStockChange()
{
    cbFarmChange();
    FillSeasons(0);
}

bool TBreedingPage::SelectDam(int MobID, int PdkID)
{
    if (!TickMob(MO, MobID, PdkID, true))
        return false;
    // Rebuilding here means that the caller finds the dam list and the total up to date on return.
    // A mob that is not listed changes nothing.
    RebuildSelectedDams();
    return true;
}

// Calls Changed for the ways the animal picker's list or ticks can be altered by the user: clicks,
// the selection menu, the CSV file and the original list. The callbacks are copied into the
// lambdas, so the caller need not keep them.
void TBreedingPage::WireAnimalFrame(std::function<void()> Changed, std::function<void()> TabChanged)
{
    TFrameSelectAnimals *f = FrameSelectAnimals1;
    const auto guarded = [Changed] { AppHooks::Guarded(Changed); };
    connect(f->lstAnimals, &QListWidget::itemClicked, this, guarded);
    for (QAction *a : {f->SelectOriginalAnimals1, f->SelectAll1, f->SelectNone1, f->InvertSelection1, f->Clear1,
                       f->FromCSVFile, f->OriginalAnimalList})
        connect(a, &QAction::triggered, this, guarded);
    // The animals must be loaded before Changed runs, or it would work on the previous list.
    f->OnShowAnimalsItem = [f, Changed](QAction *Item) {
        f->ShowAnimalsFor(Item, false);
        Changed();
    };
    connect(pcSelect, &QTabWidget::currentChanged, this, [TabChanged] { AppHooks::Guarded(TabChanged); });
}

bool TBreedingPage::AnimalTabActive() const
{
    return pcSelect->currentWidget() == tshAnimals;
}

// Derives the wizard's dam list and TotalFemaleTally afresh from the ticks at each call, so
// neither can drift from the outline. Ticking mobs of 40 and 25 head gives two entries and a total
// of 65. A failure is reported here and ends the rebuild without marking the job changed.
void TBreedingPage::RebuildSelectedDams()
{
    TLSWizardData &w = LSWizardData();
    TotalFemaleTally = 0;
    w.Mobs.Clear();
    try {
        std::vector<std::unique_ptr<TMobObj>> dams;
        for (const TMobObj *m : TickedMobs(MO)) {
            // The job gets copies because the outline's mobs stay with FMobs and are needed for
            // the next rebuild.
            std::unique_ptr<TMobObj> copy = LSMobObjects::CopyMobObject(*m);
            // An edited mating keeps the OriginalTally it was loaded with; in the other cases the
            // present tally becomes the original one.
            if (!w.IsEdit || FAscending)
                copy->OriginalTally = copy->Tally;
            TotalFemaleTally += copy->HeadStanding();
            dams.push_back(std::move(copy));
        }
        // The pregnancy test keeps its dams ascending by head (stable: equal heads in ticking order), so that the
        // largest mob takes the remainders.
        if (FAscending)
            std::stable_sort(dams.begin(), dams.end(),
                             [](const auto &A, const auto &B) { return A->HeadStanding() < B->HeadStanding(); });
        for (auto &d : dams) {
            // The key is built before d is moved into the list. In ascending order it is a
            // readable text such as "EWES North [40]"; otherwise it is the trimmed code followed
            // by the paddock ID, so "EWES" in paddock 12 gives "EWES12".
            const QString key = FAscending ? QStringLiteral("%1 %2 [%3]").arg(d->MobCode, d->Pdk).arg(d->Tally)
                                           : d->MobCode.trimmed() + QString::number(d->PdkID);
            w.Mobs.Add(key, std::move(d));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              FAscending ? QStringLiteral("PregTests - Build Selection List")
                                         : QStringLiteral("Matings - Build Selection List"));
        return;
    }
    // The default goes in only when nothing is chosen, so a season picked by the user survives
    // further ticks.
    if (cbxMatingSeason->currentIndex() < 0)
        LSMatingSeasons::SetDefaultMatingSeason(cbxMatingSeason, CategoryLivestockType());
    pnlNumTot->setText(QString::number(TotalFemaleTally));
    w.JobChanged = true;
}

// Asks for confirmation when sharing Number among the dams by head would leave a mob with nothing.
// Shares of 9 and 1 pass without a question, while 9 and 0 bring it up. False means the user did
// not agree to go on.
bool TBreedingPage::AskSplit(int Number, const QString &What)
{
    const QString question =
        QStringLiteral("Some female mobs could not be allocated an amount %1.\n\nFemale mobs are allocated based on "
                       "their respective percentages of the total female mob tally.\n\nDo you wish to continue?\n\n"
                       "(nb. You can adjust these figures at any time by selecting the diary entry and Edit.)")
            .arg(What);
    // Mobs without head standing are left out, as their share would be 0 in any case and would
    // raise the question needlessly.
    const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
    QList<int> tallies;
    for (int i = 0; i < dams.Count(); ++i)
        if (dams.Objects(i)->HeadStanding() > 0)
            tallies << dams.Objects(i)->HeadStanding();
    const QList<int> shares = LSBreeding::ShareByTally(tallies, TotalFemaleTally, Number);
    if (std::all_of(shares.begin(), shares.end(), [](int S) { return S > 0; }))
        return true;
    QApplication::beep();
    return VekMessage::AskYesNoCancel(FTestList ? LSWizardData().OperationName : windowTitle(),
                                      QStringLiteral("Confirmation"), question, VekMessage::mkQuestion,
                                      VekMessage::taCenter) == 6;
}

// Returns a usable ID or does not return at all. It gives its own message and then throws EAbort,
// which GuardedSave passes on without a second one.
int TBreedingPage::SaveActivityID(const QString &Activity)
{
    // The built-in activity, never one of the user's own of that name: its ID tells the diary that the records are
    // matings or pregnancy tests, not treatments.
    const int activity = LSPickLists::GetBuiltInActivityID(Activity);
    if (activity != -999)
        return activity;
    QApplication::beep();
    VekMessage::ShowMessageBox(LSWizardData().OperationName, QStringLiteral("Problem"),
                               QStringLiteral("Unable to retrieve record set for Livestock Activity.\n\nProcess "
                                              "Terminated"),
                               VekMessage::mkError, VekMessage::taCenter);
    throw EAbort();
}

// Runs a page's save under the busy cursor. EAbort goes through silently; any other exception is
// shown and then turned into EAbort, so the caller has one kind of failure to deal with.
void TBreedingPage::GuardedSave(const std::function<void()> &Save)
{
    try {
        Global::BeginBusyCursor();
        // Being inside the try block, the guard has already run when a catch block starts.
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        Save();
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Error occurred in %1 PanelPost, please report")
                                                            .arg(LSWizardData().OperationName));
        throw EAbort();
    }
}

// The dialog works on copies, which leaves the wizard's dams as they are. The copies vector keeps
// them alive while it is open, and the plain pointers stay valid as the vector grows because each
// mob is allocated on its own. Without dams no dialog opens.
void TBreedingPage::MobAttributesClick()
{
    const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
    std::vector<std::unique_ptr<TMobObj>> copies;
    QList<const TMobObj *> mobs;
    for (int i = 0; i < dams.Count(); ++i) {
        copies.push_back(LSMobObjects::CopyMobObject(*dams.Objects(i)));
        mobs << copies.back().get();
    }
    if (!mobs.isEmpty() && LSWizard::ShowMobAttributesDialog(mobs, 0, false, LSWizardData().GetJobDate()))
        LSWizardData().JobChanged = true;
}

bool TBreedingPage::CheckDamAttributes()
{
    if (LSWorkLines::IsAttributeTallyWithin(0, TotalFemaleTally))
        return true;
    VekMessage::ShowMessageBox(
        QStringLiteral("Mob Attributes"), QStringLiteral("Problem"),
        QStringLiteral("Number weighed (as entered via Mob Attributes) for Dam mobs must be between 1 and ") +
            QString::number(TotalFemaleTally),
        VekMessage::mkError, VekMessage::taCenter);
    return false;
}

// Brings the dams of a saved job back into the outline. If the records cannot be set up, it clicks
// the wizard's Cancel and returns the result at once, so callers must test OK before using it.
LSEditRecs::TLSEditResult TBreedingPage::LoadEditedDams(int RecsID)
{
    LSEditRecs::TLSEditRequest request;
    request.RecsID = RecsID;
    request.ListKind = LSEditRecs::elOutline;
    request.HasFarmCombo = request.HasCategoryCombo = true;
    // The combos' texts are handed over so that the result can name its farm and category as
    // positions in them; the combos must therefore be filled beforehand. A negative index leaves
    // the combo as it is.
    request.FarmItems = ItemTexts(cbFarm);
    request.CategoryItems = ItemTexts(cbStock);
    LSEditRecs::TLSEditResult edit = LSEditRecs::SetupLSEdit(request);
    if (!edit.OK) {
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return edit;
    }
    if (edit.FarmIndex >= 0)
        cbFarm->setCurrentIndex(edit.FarmIndex);
    if (edit.CategoryIndex >= 0)
        cbStock->setCurrentIndex(edit.CategoryIndex);
    // The mobs pass to FMobs here, so the moved-from nodes are cleared and the caller receives a
    // result without any.
    FillEditOutline(MO, std::move(edit.Nodes), FMobs, true);
    edit.Nodes.clear();
    return edit;
}

// Goes through the wizard's dam list, so that list has to be rebuilt before this is called.
void TBreedingPage::CopyDamAttributesToWork()
{
    const TLSWizardData &w = LSWizardData();
    for (int i = 0; i < w.Mobs.Count(); ++i) {
        const TMobObj *d = w.Mobs.Objects(i);
        if (i == 0)
            LSWorkLines::CopyJobAttributesToWork(0, w.JobNo, d->MobID, d->PdkID, w.JobNo, QString());
        else
            LSWorkLines::AddWeighedTallyToWorkLine(0, w.JobNo, d->MobID, d->PdkID);
    }
}

// Reads the combos as they stand, so it has to run before ResetPage takes the season away.
void TBreedingPage::SaveDefaults()
{
    LSPageSupport::SaveWizFromFarm(cbFarm);
    LSPageSupport::SaveWizStockType(cbStock);
    LSPageSupport::SaveWizMateSeason(cbxMatingSeason);
}
