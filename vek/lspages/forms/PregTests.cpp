/*
 * Runs the wizard page that records a pregnancy test: dams are picked as mobs or animal by animal,
 * then the number tested, the females by embryo count, the cost, the mating season and the due
 * date are entered. PanelNew fills the fields, NumberKeyUp keeps the linked figures in step, and
 * CheckPage decides whether the job can finish here. In animal mode the job goes on to further
 * pages instead, so CheckPregTestNext governs Next and PanelExit prepares those pages. The chosen
 * dams live in the shared wizard data's Mobs, and JobChanged there tells PanelPost whether an
 * edited job needs writing. Loading holds back the change handlers while fields are being filled.
 */
#include "vek/lspages/forms/PregTests.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/forms/LSMatingSeasons.h"
#include "vek/lspages/LSBreeding.h"
#include "vek/lspages/LSPregTestResults.h"
#include "vek/lswizard/LSPageControls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

namespace {

QLabel *ShowBox(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(70);
    // Without a filled background the label would not paint its Window colour, and the yellow
    // warning CheckPage puts on stEmpty would not show.
    l->setAutoFillBackground(true);
    return l;
}

} // namespace

// The base page supplies the shared fields and the Details grid; this adds the embryo, due date
// and totals rows beneath them, then wires the edits and the wizard panel's events to the methods
// below.
TPregTestForm::TPregTestForm(QWidget *Parent)
    : TBreedingPage(QStringLiteral("PregTestForm"), QStringLiteral("Record Pregnancy Tests"),
                    QStringLiteral("Recording Pregnancy Testing"), Parent)
{
    FAscending = true;
    FTestList = true;
    lblNum->setText(QStringLiteral("&Number Tested"));
    reHint->setText(QStringLiteral("Fewer than all the females may be tested. The total pregnant may be entered, and "
                                   "for multiples the number of females carrying more than one embryo (out of the "
                                   "total pregnant)."));
    lblCph->setText(QStringLiteral("Cost per &Head"));

    pnlEmbryos = new QGroupBox(QStringLiteral("Embryos"), paDetails);
    pnlEmbryos->setObjectName(QStringLiteral("pnlEmbryos"));
    auto *e = new QGridLayout(pnlEmbryos);
    edt1 = BreedingNumberEdit(pnlEmbryos, "edt1", 0);
    edt2 = BreedingNumberEdit(pnlEmbryos, "edt2", 0);
    edt3 = BreedingNumberEdit(pnlEmbryos, "edt3", 0);
    edt4 = BreedingNumberEdit(pnlEmbryos, "edt4", 0);
    int col = 0;
    for (const auto &[caption, edit] : QList<std::pair<const char *, TRightEdit *>>{
             {"1:", edt1}, {"2:", edt2}, {"3:", edt3}, {"4+", edt4}}) {
        auto *l = new QLabel(QLatin1String(caption), pnlEmbryos);
        l->setBuddy(edit);
        e->addWidget(l, 0, col++);
        e->addWidget(edit, 0, col++);
    }
    stEmpty = ShowBox(pnlEmbryos, "stEmpty");
    stExpectedTally = ShowBox(pnlEmbryos, "stExpectedTally");
    stExpectedPcnt = ShowBox(pnlEmbryos, "stExpectedPcnt");
    e->addWidget(new QLabel(QStringLiteral("Empty Females"), pnlEmbryos), 1, 0, 1, 2);
    e->addWidget(stEmpty, 1, 2, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("Expected Tally / Percentage"), pnlEmbryos), 2, 0, 1, 4);
    e->addWidget(stExpectedTally, 2, 4, 1, 2);
    e->addWidget(stExpectedPcnt, 2, 6, 1, 2);
    Details->addWidget(pnlEmbryos, 5, 0, 1, 4);

    auto *dueLabel = new QLabel(QStringLiteral("Expected Birth Date"), paDetails);
    edDueDate = new TovDBDateEdit(paDetails);
    edDueDate->setObjectName(QStringLiteral("edDueDate"));
    dueLabel->setBuddy(edDueDate);
    Details->addWidget(dueLabel, 6, 0);
    Details->addWidget(edDueDate, 6, 1);

    pnlTotals = new QGroupBox(QStringLiteral("Totals"), paDetails);
    pnlTotals->setObjectName(QStringLiteral("pnlTotals"));
    auto *t = new QGridLayout(pnlTotals);
    edtTotal = BreedingNumberEdit(pnlTotals, "edtTotal", 0);
    edtTotalMultiples = BreedingNumberEdit(pnlTotals, "edtTotalMultiples", 0);
    edtPerc = ShowBox(pnlTotals, "edtPerc");
    edtExtra = ShowBox(pnlTotals, "edtExtra");
    const auto totalRow = [&](int Row, const char *Caption, TRightEdit *Edit, const char *PercCaption, QLabel *Perc) {
        auto *l = new QLabel(QLatin1String(Caption), pnlTotals);
        l->setBuddy(Edit);
        t->addWidget(l, Row, 0);
        t->addWidget(Edit, Row, 1);
        t->addWidget(new QLabel(QLatin1String(PercCaption), pnlTotals), Row, 2);
        t->addWidget(Perc, Row, 3);
    };
    totalRow(0, "&Total Pregnant", edtTotal, "% Pregnant", edtPerc);
    totalRow(1, "Total &Multiples", edtTotalMultiples, "% Muliples", edtExtra);
    Details->addWidget(pnlTotals, 7, 0, 1, 4);
    Details->setRowStretch(8, 1);

    for (TRightEdit *edit : {edtTotal, edtTotalMultiples})
        WireNumberEdit(edit);
    // textChanged also fires when the program sets the number, so the summary and the buttons
    // follow SetValue as well as typing. There is no Loading test here, unlike the handlers below.
    connect(edtNum, &QLineEdit::textChanged, this, [this] {
        AppHooks::Guarded([this] {
            UpdateEmbryoSummary();
            CheckPage();
        });
    });
    // Typing an embryo count leaves the two totals as they are. While the totals box is in use,
    // CheckPage holds the page back until both agree: 30 singles and 10 twins need a total of 40
    // and multiples of 10.
    for (TRightEdit *edit : {edt1, edt2, edt3, edt4})
        ConnectUserEdit(edit, this, [this] {
            if (Loading)
                return;
            UpdateEmbryoSummary();
            LSWizardData().JobChanged = true;
            CheckPage();
        });
    edDueDate->OnChange = [this] {
        AppHooks::Guarded([this] {
            if (Loading)
                return;
            LSWizardData().JobChanged = true;
            CheckPage();
        });
    };

    // The second callback passes true because the tab was changed by the user, which makes
    // pcSelectChange drop the dams chosen so far; PanelNew passes false to keep them.
    WireAnimalFrame([this] { AnimalsChanged(); }, [this] { pcSelectChange(true); });

    // Mobs belongs to the shared wizard data, so dams left there by other work must be gone before
    // this page begins.
    ovWizardPanel1->OnCreate = [](QObject *) { LSWizardData().Mobs.Clear(); };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) {
        SetWizardCaption();
        // With individual animal records the results are entered per animal on the pages that follow.
        pnlTotals->setVisible(!AnimalTabActive() && !LSSettings::UseLivestockAndSA());
        CheckPage();
    };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    // Only the forward direction is decided here; whether the user may go back is left as the
    // wizard set it.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) { Forwards = CheckPregTestNext(); };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
}

TPregTestForm::~TPregTestForm() = default;

// Counts pregnant females, not embryos: 30 with one and 10 with two give 40, not 50.
int TPregTestForm::Embryos() const
{
    return edt1->ValueasInt() + edt2->ValueasInt() + edt3->ValueasInt() + edt4->ValueasInt();
}

void TPregTestForm::ResetPage()
{
    TBreedingPage::ResetPage();
    edtPerc->setText(QStringLiteral("0.00 "));
    edtExtra->setText(QStringLiteral("0.00 "));
    for (TRightEdit *e : {edtTotal, edtTotalMultiples}) {
        e->SetMax(0);
        e->SetValue(0);
    }
    for (TRightEdit *e : {edt1, edt2, edt3, edt4})
        e->SetValue(0);
}

// The base call comes first because the new limit on the number tested is taken from
// TotalFemaleTally. The totals are then clamped against that number before the summary and the
// checks read them.
void TPregTestForm::RebuildSelectedDams()
{
    TBreedingPage::RebuildSelectedDams();
    if (LSWizardData().Mobs.Count() == 0)
        edtNum->SetValue(0);
    edtNum->SetMax(TotalFemaleTally);
    ClampPregTestTotals();
    UpdateEmbryoSummary();
    CheckPage();
}

// Keeps multiples <= total pregnant <= number tested. A figure over its limit is cleared, not cut
// down: with a total of 60, lowering the number tested to 50 sets the total and the singles to 0.
// The multiples' limit then becomes 0 too, so any multiples are cleared with their 2, 3 and 4+
// counts. The total must be settled first, as the second limit is read from it.
void TPregTestForm::ClampPregTestTotals()
{
    edtTotal->SetMax(edtNum->ValueasInt());
    if (edtTotal->ValueasInt() > edtNum->ValueasInt()) {
        edtTotal->SetValue(0);
        edt1->SetValue(0);
    }
    edtTotalMultiples->SetMax(edtTotal->ValueasInt());
    if (edtTotalMultiples->ValueasInt() > edtTotal->ValueasInt()) {
        for (TRightEdit *e : {edtTotalMultiples, edt2, edt3, edt4})
            e->SetValue(0);
    }
}

// Share of the females tested that are pregnant: 45 of 60 shows 75.00. With none tested a fixed
// zero is shown, which avoids dividing by zero.
void TPregTestForm::ShowPregnantPercent()
{
    const int num = edtNum->ValueasInt();
    edtPerc->setText(num > 0 ? QString::asprintf("%.2f", double(edtTotal->ValueasInt()) / num * 100)
                             : QStringLiteral("0.00 "));
}

// Measured against the pregnant females, not those tested: 9 with multiples out of 45 pregnant
// shows 20.00 whatever the number tested.
void TPregTestForm::ShowMultiplesPercent()
{
    const int pregnant = edtTotal->ValueasInt();
    edtExtra->setText(pregnant > 0
                          ? QString::asprintf("%.2f", double(edtTotalMultiples->ValueasInt()) / pregnant * 100)
                          : QStringLiteral("0.00 "));
}

void TPregTestForm::UpdateEmbryoSummary()
{
    // With the embryo counts disabled there is nothing to work the summary from. ExpectedPercent
    // is left at its last value on this path.
    if (!edt1->isEnabled()) {
        for (QLabel *l : {stEmpty, stExpectedTally, stExpectedPcnt})
            l->setText(QStringLiteral("N/A"));
        return;
    }
    const LSBreeding::TEmbryoSummary s = LSBreeding::EmbryoSummary(
        edtNum->ValueasInt(), edt1->ValueasInt(), edt2->ValueasInt(), edt3->ValueasInt(), edt4->ValueasInt());
    // Kept unrounded for PanelPost, which stores it with the job; the label shows one decimal.
    ExpectedPercent = s.ExpectedPercent;
    stEmpty->setText(QString::number(s.Empty));
    stExpectedTally->setText(QString::number(s.ExpectedTally));
    stExpectedPcnt->setText(SysUtils::FormatFloat(QStringLiteral("0.0"), s.ExpectedPercent) + QStringLiteral(" %"));
}

// Recalculates the figures that depend on the edit just typed in. Each branch writes to the other
// fields and not to the typed one, except where the clamp clears a total that is over its limit.
void TPregTestForm::NumberKeyUp(TRightEdit *Edit)
{
    const int num = edtNum->ValueasInt();
    if (Edit == edtNum) {
        ClampPregTestTotals();
        ShowPregnantPercent();
        ShowMultiplesPercent();
        // The cost per head is held and the total follows: 2.50 a head for 60 females gives
        // 150.00.
        edtTotalCost->SetValue(edtcph->Value() * num);
    } else if (Edit == edtcph) {
        edtTotalCost->SetValue(edtcph->Value() * num);
    } else if (Edit == edtTotalCost) {
        // The reverse of the above: a typed total of 150.00 over 60 females gives 2.50 a head, and
        // 0 when no number is entered.
        edtcph->SetValue(num > 0 ? edtTotalCost->Value() / num : 0);
    } else if (Edit == edtTotalMultiples) {
        // The twins take what the 3 and 4+ counts leave: 20 multiples with 3 and 1 in those boxes
        // make 16 twins. The result can go below zero when those boxes hold more than the total.
        edt2->SetValue(edtTotalMultiples->ValueasInt() - edt3->ValueasInt() - edt4->ValueasInt());
        ShowMultiplesPercent();
    } else if (Edit == edtTotal) {
        ClampPregTestTotals();
        // Singles are the remainder: 80 pregnant with 16, 3 and 1 in the other boxes leaves 60.
        // The clamp runs first, so that counts it clears are not subtracted.
        edt1->SetValue(edtTotal->ValueasInt() - edt2->ValueasInt() - edt3->ValueasInt() - edt4->ValueasInt());
        ShowPregnantPercent();
        ShowMultiplesPercent();
    }
    UpdateEmbryoSummary();
}

// Decides whether the job can be finished from this page and sets the fields' enabled state on the
// way. The result is also used by PanelExit when the wizard moves forwards outside animal mode.
bool TPregTestForm::CheckPage()
{
    bool ok = false;
    try {
        // Takes off a yellow warning from an earlier check before anything can return, so it does
        // not outlive its cause.
        stEmpty->setPalette(pnlEmbryos->palette());
        if (!BeginCheck())
            return false;
        const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
        const int num = edtNum->ValueasInt();
        edtcph->setEnabled(num > 0);
        edtTotalCost->setEnabled(edtcph->isEnabled());
        edtTotal->setEnabled(edtcph->isEnabled());
        edtTotalMultiples->setEnabled(edtTotal->isEnabled());
        const int m = edt2->ValueasInt() + edt3->ValueasInt() + edt4->ValueasInt();
        const int p = m + edt1->ValueasInt();
        ok = dams.Count() > 0 && num > 0 && TotalFemaleTally > 0;
        // More pregnant than tested, or a negative sum, would make the number of empty females
        // impossible, so that box is marked. For example, 55 pregnant out of 50 tested.
        if (p < 0 || p > num) {
            QPalette yellow = stEmpty->palette();
            yellow.setColor(QPalette::Window, Qt::yellow);
            stEmpty->setPalette(yellow);
            ok = false;
        }
        // The totals must match the embryo counts only while their box is in use. isVisibleTo asks
        // whether the box is hidden within this page, so the test still holds when the page itself
        // is not on screen.
        if (pnlTotals->isVisibleTo(this) && pnlTotals->isEnabled() &&
            (edtTotal->ValueasInt() != p || edtTotalMultiples->ValueasInt() != m))
            ok = false;
        if (SelectedMatingID() <= 0)
            ok = false;
        // Animal by animal the results are entered on the pages that follow.
        SetFinish(ok && !LSPageSupport::IsAnimalMode());
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error Testing Exit Status (CanFinish) in %1")
                                  .arg(LSWizardData().OperationName));
    }
    // In animal mode Finish stays off, so the state of Next has to be refreshed with every
    // completed check.
    if (LSPageSupport::IsAnimalMode())
        CheckPregTestNext();
    return ok;
}

// Allows Next in animal mode only; otherwise ok stays false and the job ends with Finish. It also
// sets AllTested and decides whether the page for choosing the tested females is passed over.
bool TPregTestForm::CheckPregTestNext()
{
    bool ok = false;
    try {
        const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
        const int num = edtNum->ValueasInt();
        const int p = edt1->ValueasInt() + edt2->ValueasInt() + edt3->ValueasInt() + edt4->ValueasInt();
        if (LSPageSupport::IsAnimalMode() && AnimalTabActive()) {
            // Females picked one by one: the selection page is passed over, the results follow.
            ok = !ViewOnly() && dams.Count() > 0 && SelectedMatingID() > 0 && num > 0;
            AllTested = true;
            TWizardForm *wizard = ovWizard::WizardForm;
            // The entry's ActivityID is checked before Skip is set, so that no other page of the
            // wizard is passed over by mistake.
            if (ok && wizard && wizard->CurrentForm == this &&
                wizard->CurrentPosition < int(wizard->Activities.size()) &&
                wizard->Activities[size_t(wizard->CurrentPosition)]->ActivityID == kSelectFemalesPage)
                wizard->Activities[size_t(wizard->CurrentPosition)]->Skip = true;
        } else if (LSPageSupport::IsAnimalMode() && !ViewOnly() && dams.Count() == 1 && SelectedMatingID() > 0 &&
                   p >= 0 &&
            p <= num && num > 0 && TotalFemaleTally > 0 && AnimalJobs::IsIndividualAnimalMob(dams.Objects(0)->MobID)) {
            // One mob of individually recorded animals was chosen. If all 40 of its 40 females
            // were tested there is nothing to choose and the selection page is skipped; with 25
            // tested the page is needed. Skip is written either way, so changing the number brings
            // the page back.
            ok = true;
            AllTested = num == dams.Objects(0)->Tally;
            TWizardForm *wizard = ovWizard::WizardForm;
            if (wizard && wizard->CurrentForm == this && wizard->CurrentPosition < int(wizard->Activities.size()) &&
                wizard->Activities[size_t(wizard->CurrentPosition)]->ActivityID == kSelectFemalesPage)
                wizard->Activities[size_t(wizard->CurrentPosition)]->Skip = AllTested;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error Testing Exit Status (CanChange) in %1")
                                  .arg(LSWizardData().OperationName));
    }
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Next->setEnabled(ok);
    return ok;
}

// Fills the page for a new job from the remembered farm and stock type, or for an edited job from
// its stored record.
void TPregTestForm::PanelNew()
{
    TLSWizardData &w = LSWizardData();
    SetWizardCaption();
    Label8->setText(ShortFarmWord());
    ResetPage();
    // While this is set, the embryo and due date handlers do not mark the job changed, and
    // pcSelectChange does not clear the dams.
    Loading = true;
    FillFarmAndCategory();
    // Females are picked one by one only with individual animal records in full use.
    const bool animalMode = LSPageSupport::IsAnimalMode();
    pcSelect->tabBar()->setVisible(animalMode);
    // An edited job reopens the way it was entered. A new one starts on the animals tab when it
    // came from the animal register or that page was used last; outside animal mode the mob page
    // is used regardless.
    const bool byAnimals =
        animalMode && (w.IsEdit ? w.SelectByIAR : w.LoadState == 3 || LSPageSupport::GetLastLSPage() == 1);
    pcSelect->setCurrentWidget(byAnimals ? tshAnimals : paSelect);
    pcSelectChange(false);
    if (!w.IsEdit) {
        stOnlyView->hide();
        SelectID(cbFarm, LSPageSupport::LoadComboConfigID(LSPageSupport::WizFromFarmKey));
        SelectID(cbStock, LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey));
        edDueDate->SetValue(w.GetJobDate());
        FillSeasons(0);
        cbFarmChange();
        if (byAnimals)
            FillAnimalSeasons();
        if (byAnimals && w.LoadState == 3) {
            // Started from the animal register: its chosen animals.
            Loading = false;
            FrameSelectAnimals1->ShowAnimalsFor(nullptr, true);
            AnimalsChanged();
        }
        return;
    }
    // Ends the loading state on every way out, including the return when the job cannot be loaded.
    const auto done = qScopeGuard([this] { Loading = false; });
    LSEditRecs::TLSEditResult edit = LoadEditedDams(29);
    if (!edit.OK)
        return;
    FillSeasons(int(edit.Value[9]));
    stOnlyView->setVisible(!w.CanWrite || !LSSettings::LSLivestockWrite());
    if (byAnimals)
        FrameSelectAnimals1->OriginalAnimalListClick();
    // The base version is called directly because this class's override would also clamp the
    // totals and run CheckPage on fields not yet filled.
    TBreedingPage::RebuildSelectedDams();
    const int num = edit.TotalTally;
    edtNum->SetMax(TotalFemaleTally);
    edtNum->SetValue(num);
    // The stored figure is the total cost, so the cost per head is worked back from it.
    edtcph->SetValue(Global::SafeDivide(edit.Value[1], num));
    edtTotalCost->SetValue(edit.Value[1]);
    edtTotal->SetMax(num);
    edtTotal->SetValue(LSMovements::RoundHalfEven(edit.Value[2]));
    edtTotalMultiples->SetMax(edtTotal->ValueasInt());
    edtTotalMultiples->SetValue(LSMovements::RoundHalfEven(edit.Value[3]));
    // Must come before the embryo counts are filled in below, since a clamp that clears them would
    // otherwise wipe the stored values.
    ClampPregTestTotals();
    CopyDamAttributesToWork();
    edDueDate->SetValue(edit.Value[4]);
    edt1->SetValue(edit.Value[5]);
    edt2->SetValue(edit.Value[6]);
    edt3->SetValue(edit.Value[7]);
    edt4->SetValue(edit.Value[8]);
    ShowPregnantPercent();
    ShowMultiplesPercent();
    if (ViewOnly()) {
        Global::DisableChildControls(paDetails, true);
        Global::DisableChildControls(paSelect, true);
        FrameSelectAnimals1->setEnabled(false);
    }
    UpdateEmbryoSummary();
    w.LoadState = 2;
    // Cleared after the fields are filled, so that only later changes count as edits; PanelPost
    // writes nothing for an edited job while it is false.
    w.JobChanged = false;
    // The guard above would clear this only on return, which is too late for the check that
    // follows.
    Loading = false;
    CheckPage();
}

void TPregTestForm::PanelExit()
{
    ActivatedOnce = false;
    SaveDefaults();
    // Going back needs no complete page, so the checks below apply only to moving forwards.
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
        return;
    // CheckPage judges finishing on this page, so its refusal does not count in animal mode, where
    // CheckPregTestNext decides. EAbort stops the move.
    if (!CheckPage() && !LSPageSupport::IsAnimalMode())
        throw EAbort();
    if (LSPageSupport::IsAnimalMode()) {
        if (!CheckPregTestNext())
            throw EAbort();
        const TLSWizardData &w = LSWizardData();
        // AllTested was set by the CheckPregTestNext call just above, so the two must stay in this
        // order.
        LSPregTestResults::PreparePregTestAnimalPages(w.Mobs, edtNum->ValueasInt(), AllTested, w.IsEdit, w.JobNo,
                                                      w.Sequence(), w.GetJobDate(), AnimalTabActive());
        return;
    }
    if (!AskSplit(edtNum->ValueasInt(), QStringLiteral("pregnant")))
        throw EAbort();
}

// Saves the job from the fields as they stand. The questions that can stop the save come before
// GuardedSave, so a refusal writes no test.
void TPregTestForm::PanelPost()
{
    TLSWizardData &w = LSWizardData();
    if (ViewOnly())
        return;
    // The activity is asked for before the weighed tally here, the other way round on the matings page.
    const int activity = SaveActivityID(QStringLiteral("Pregnancy"));
    if (!CheckDamAttributes())
        throw EAbort();
    // An edit without changes writes nothing but still reports one row entered.
    if (w.IsEdit && !w.JobChanged) {
        w.EntryRowCount = 1;
        return;
    }
    GuardedSave([&] {
        LSBreeding::TPregTestJob job;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.ActivityID = activity;
        job.JobDate = w.GetJobDate();
        job.DueDate = edDueDate->Value();
        // The order matters, as the values carry no names: tested, females with 1, 2, 3 and 4+
        // embryos, total pregnant, total with multiples, then a fixed 0.
        job.Totals = {edtNum->ValueasInt(), edt1->ValueasInt(),     edt2->ValueasInt(),
                      edt3->ValueasInt(),   edt4->ValueasInt(),     edtTotal->ValueasInt(),
                      edtTotalMultiples->ValueasInt(), 0};
        job.CostPerHead = edtcph->Value();
        job.ExpectedPercent = ExpectedPercent;
        job.MatingID = SelectedMatingID();
        job.Editing = w.IsEdit;
        job.SelectByIAR = AnimalTabActive();
        LSBreeding::PostPregTest(job, w.Mobs);
        w.EntryRowCount = 1;
    });
}

// Shows the boxes that suit the active tab and records the choice in SelectByIAR. When the user
// made the change, the selection is also started afresh; when PanelNew calls it, it stops after
// the display part.
void TPregTestForm::pcSelectChange(bool ByUser)
{
    TLSWizardData &w = LSWizardData();
    const bool byAnimals = AnimalTabActive();
    w.SelectByIAR = byAnimals;
    // The scanning figures are entered per female on the results page when they are picked one by one.
    pnlEmbryos->setVisible(!byAnimals);
    pnlEmbryos->setEnabled(!byAnimals);
    pnlTotals->setVisible(!byAnimals && !LSSettings::UseLivestockAndSA());
    if (Loading || !ByUser)
        return;
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    // Dams chosen on one tab do not carry over to the other; the list is built again below from
    // the tab now active.
    w.Mobs.Clear();
    if (byAnimals) {
        FillAnimalSeasons();
        AnimalsChanged();
        return;
    }
    cbStockChange();
    RebuildSelectedDams();
    CheckPage();
}

void TPregTestForm::RefillSeasons()
{
    if (AnimalTabActive())
        FillAnimalSeasons();
    else
        TBreedingPage::RefillSeasons();
}

void TPregTestForm::FillAnimalSeasons()
{
    // Females of any category: every current season, the chosen one kept.
    const int keep = SelectedMatingID();
    LSMatingSeasons::FillMatingSeasonCombo(cbxMatingSeason, true, keep, CategoryLivestockType(), false);
    // A season already chosen is selected again after the refill; the default is used only when
    // there was none.
    if (keep > 0)
        SelectID(cbxMatingSeason, keep);
    else
        LSMatingSeasons::SetDefaultMatingSeason(cbxMatingSeason, CategoryLivestockType());
}

void TPregTestForm::AnimalsChanged()
{
    // Without this test, a change reported by the frame while the mob page is active would clear
    // the mobs chosen there.
    if (!AnimalTabActive())
        return;
    TLSWizardData &w = LSWizardData();
    w.Mobs.Clear();
    FrameSelectAnimals1->lstAnimalsSelect();
    TotalFemaleTally = FrameSelectAnimals1->CountSelectedFemales();
    pnlNumTot->setText(QString::number(TotalFemaleTally));
    if (cbxMatingSeason->currentIndex() < 0)
        LSMatingSeasons::SetDefaultMatingSeason(cbxMatingSeason, CategoryLivestockType());
    // Every female picked counts as tested, so picking 12 sets both the limit and the number to
    // 12.
    edtNum->SetMax(TotalFemaleTally);
    edtNum->SetValue(TotalFemaleTally);
    w.JobChanged = true;
    CheckPage();
    // CheckPage can return before it reaches its own call of this, so Next is refreshed here in
    // any case.
    CheckPregTestNext();
}
