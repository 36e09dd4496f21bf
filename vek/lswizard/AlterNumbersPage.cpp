#include "vek/lswizard/AlterNumbersPage.h"
#include "vek/lswizard/LSPageControls.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Terminology.h"
#include "vek/db/widgets/FormHelpers.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using LSNumberChanges::TNumberCounts;

namespace {

const QString kNA = QStringLiteral("N/A");

} // namespace

using namespace LSPageControls;

TDeathsFrm::TDeathsFrm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("DeathsFrm"));
    setWindowTitle(QStringLiteral("Alter mob numbers"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Alter Mob Numbers"));
    ovWizardPanel1 = frame.Panel;
    paTitle = frame.Title;
    stOnlyView = frame.OnlyView;
    QVBoxLayout *main = frame.Layout;

    auto *steps = new QHBoxLayout;
    main->addLayout(steps, 1);
    auto *step1 = new QGroupBox(QStringLiteral("Step 1 : Select mob to apply alterations."), ovWizardPanel1);
    paStep1 = step1;
    auto *s1 = new QVBoxLayout(step1);
    const TFarmCategoryRow pickers = MakeFarmCategoryRow(step1, QStringLiteral("&Farm"));
    Label10 = pickers.FarmLabel;
    cbFarm = pickers.Farm;
    lblCategory = pickers.CategoryLabel;
    cbStock = pickers.Category;
    s1->addLayout(pickers.Layout);
    MO = MakeMobOutline(step1, false);
    s1->addWidget(MO, 1);
    steps->addWidget(step1, 1);

    auto *step2 = new QGroupBox(QStringLiteral("Step 2 : Enter the number of alterations."), ovWizardPanel1);
    paStep2 = step2;
    auto *grid = new QGridLayout(step2);
    int row = 0;
    auto box = [&](QLabel *&Label, TRightEdit *&Edit, const char *Name, const char *Caption) {
        Label = new QLabel(QLatin1String(Caption), step2);
        Edit = new TRightEdit(step2);
        Edit->setObjectName(QLatin1String(Name));
        Edit->SetedtType(edtInteger);
        Edit->SetedtAlign(edtRight);
        Edit->SetValue(0);
        Edit->setFixedWidth(70);
        Label->setBuddy(Edit);
        grid->addWidget(Label, row, 0);
        grid->addWidget(Edit, row, 1);
        ++row;
        FBoxes << Edit;
    };
    box(lblDeaths, edtDeaths, "edtDeaths", "&Number of Verified /Seen Deaths");
    box(lblReinstDeaths, edtReinstDeaths, "edtReinstDeaths", "&Number of Reinstated Deaths");
    edtReinstDeaths->setToolTip(QStringLiteral("Deaths recorded erroneously"));
    box(lblRations, edtRations, "edtRations", "Number used for &Rations");
    box(lblReinstRations, edtReinstRations, "edtReinstRations", "Number of Reinstated Rations");
    edtReinstRations->setToolTip(QStringLiteral("Rations recorded erroneously"));
    box(lblLosses, edtLosses, "edtLosses", "Number &Lost/Missing/Unseen Deaths");
    box(lblFound, edtFound, "edtFound", "Number &Found/Remustered");
    box(lblStraysIn, edtStraysIn, "edtStraysIn", "Number of &Strays In");
    box(lblStraysRemoved, edtStraysRemoved, "edtStraysRemoved", "Number of &Strays Removed");
    box(lblAlter, edtAlter, "edtAlter", "Tally Adjustment Add");
    box(lblRemove, edtRemove, "edtRemove", "Tally Adjustment Remove");
    lblStrays = new QLabel(QStringLiteral("(Strays must be unidentified animals)"), step2);
    grid->addWidget(lblStrays, row++, 0, 1, 3);
    lblDeathsCause = new QLabel(QStringLiteral("Cause of &Death"), step2);
    edtDeathsCause = new QLineEdit(step2);
    edtDeathsCause->setObjectName(QStringLiteral("edtDeathsCause"));
    lblDeathsCause->setBuddy(edtDeathsCause);
    grid->addWidget(lblDeathsCause, row, 0);
    grid->addWidget(edtDeathsCause, row++, 1, 1, 2);
    btDeathDetails = new QPushButton(QStringLiteral("Details..."), step2);
    btDeathDetails->setObjectName(QStringLiteral("btDeathDetails"));
    btDeathDetails->setEnabled(false);
    grid->addWidget(btDeathDetails, 0, 2);
    lblNewTally = new QLabel(QStringLiteral("New Mob Tally"), step2);
    NewTally = new QLabel(kNA, step2);
    NewTally->setObjectName(QStringLiteral("NewTally"));
    NewTally->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = NewTally->font();
    bold.setBold(true);
    NewTally->setFont(bold);
    grid->addWidget(lblNewTally, row, 0);
    grid->addWidget(NewTally, row++, 1);
    cbYear = new QComboBox(step2);
    cbYear->hide();
    grid->setRowStretch(row, 1);
    steps->addWidget(step2);

    auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    connect(cbFarm, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbFarmChange();
            }));
    connect(cbStock, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbFarmChange();
            }));
    MO->OnChange = [this](TOutlineNode *) {
        if (!FRestoring)
            AppHooks::Guarded([this] { MOClick(); });
    };
    for (TRightEdit *e : FBoxes)
        e->OnChange = [this, e] {
            AppHooks::Guarded([this, e] {
                if (e == edtDeaths)
                    edtDeathsChange();
                CountChanged();
            });
        };
    connect(btDeathDetails, &QPushButton::clicked, this, guarded([this] { btDeathDetailsClick(); }));

    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) {
        SetWizardCaption();
        FCounted = false;
        UpdateNewTally();
    };
    ovWizardPanel1->OnActivate = [this](QObject *) {
        Loading = false;
        edtDeathsChange();
        UpdateNewTally();
        cbFarm->setFocus();
    };
    // With individual animals the animals are chosen on the page after this one.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        CanFinish = UpdateNewTally() && !LSPageSupport::IsAnimalMode();
    };
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) {
        Forwards = LSPageSupport::IsAnimalMode() && UpdateNewTally();
    };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        MO->Clear();
        FMobs.clear();
        LSWizardData().Mobs.Clear();
    };
}

TDeathsFrm::~TDeathsFrm()
{
    MO->Clear();
}

bool TDeathsFrm::ViewOnly() const
{
    return stOnlyView->isVisibleTo(const_cast<TDeathsFrm *>(this));
}

TNumberCounts TDeathsFrm::Counts() const
{
    TNumberCounts c;
    c.Deaths = edtDeaths->ValueasInt();
    c.ReinstDeaths = edtReinstDeaths->ValueasInt();
    c.Rations = edtRations->ValueasInt();
    c.ReinstRations = edtReinstRations->ValueasInt();
    c.Losses = edtLosses->ValueasInt();
    c.Found = edtFound->ValueasInt();
    c.StraysIn = edtStraysIn->ValueasInt();
    c.StraysRemoved = edtStraysRemoved->ValueasInt();
    c.Add = edtAlter->ValueasInt();
    c.Remove = edtRemove->ValueasInt();
    return c;
}

void TDeathsFrm::SetCounts(const TNumberCounts &C)
{
    const bool loading = Loading;
    Loading = true;
    edtDeaths->SetValue(C.Deaths);
    edtReinstDeaths->SetValue(C.ReinstDeaths);
    edtRations->SetValue(C.Rations);
    edtReinstRations->SetValue(C.ReinstRations);
    edtLosses->SetValue(C.Losses);
    edtFound->SetValue(C.Found);
    edtStraysIn->SetValue(C.StraysIn);
    edtStraysRemoved->SetValue(C.StraysRemoved);
    edtAlter->SetValue(C.Add);
    edtRemove->SetValue(C.Remove);
    Loading = loading;
    if (!Loading) {
        edtDeathsChange();
        UpdateNewTally();
    }
}

TMobObj *TDeathsFrm::SelectedMob() const
{
    const int index = MO->SelectedItem();
    if (index < 1 || index > MO->ItemCount())
        return nullptr;
    return static_cast<TMobObj *>(MO->Items(index)->Data);
}

bool TDeathsFrm::SelectMob(int MobID, int PdkID)
{
    for (int i = 1; i <= MO->ItemCount(); ++i)
        if (const auto *mob = static_cast<TMobObj *>(MO->Items(i)->Data);
            mob && mob->MobID == MobID && mob->PdkID == PdkID) {
            MO->SetSelectedItem(i);
            return true;
        }
    return false;
}

int TDeathsFrm::FillOutline(std::vector<LSEditRecs::TLSEditNode> Nodes)
{
    return FillEditOutline(MO, std::move(Nodes), FMobs, false);
}

void TDeathsFrm::ResetEntries()
{
    NewTallyValue = 0;
    NewTally->setText(kNA);
    const bool loading = Loading;
    Loading = true;
    for (TRightEdit *e : FBoxes)
        e->SetValue(0);
    Loading = loading;
    edtDeathsCause->clear();
    Causes.clear();
    CausesTotal = 0;
    const TLSWizardData &w = LSWizardData();
    const int job = w.IsEdit ? w.JobNo : 0;
    RationsTotal = LSNumberChanges::GetJobDetailTotal(LSNumberChanges::dtRationDetails, job);
    ReinstRationsTotal = LSNumberChanges::GetJobDetailTotal(LSNumberChanges::dtReinstRationDetails, job);
    LSNumberChanges::ClearStagedDetails();
    btDeathDetails->setEnabled(false);
}

void TDeathsFrm::PanelNew()
{
    TLSWizardData &w = LSWizardData();
    SetWizardCaption();
    Label10->setText(ShortFarmWord());
    ResetEntries();
    const bool quvo = LSSettings::IsQuvoClient();
    lblDeathsCause->show();
    edtDeathsCause->show();
    btDeathDetails->show();
    for (QWidget *c : QList<QWidget *>{lblRemove, edtRemove, lblReinstDeaths, edtReinstDeaths, lblStraysIn, edtStraysIn,
                                       lblStraysRemoved, edtStraysRemoved})
        c->setVisible(!quvo);
    lblStrays->setVisible(!quvo && LSPageSupport::IsAnimalMode());
    Loading = true;
    FillCombo(cbFarm, LSLookups::FarmComboItems(false, false));
    FillCombo(cbStock, LSLookups::CategoryComboItems(true, 0, false));
    if (!w.IsEdit) {
        stOnlyView->hide();
        LSPageSupport::LoadWizFromFarm(cbFarm);
        LSPageSupport::LoadWizStockType(cbStock);
        lblDeathsCause->hide();
        edtDeathsCause->hide();
        cbFarmChange();
        Loading = false;
        return;
    }
    LSEditRecs::TLSEditResult edit = LSPageControls::SetupOutlineEdit(33, cbFarm, cbStock);
    if (!edit.OK && edit.Nodes.empty()) {
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    if (edit.FarmIndex >= 0)
        cbFarm->setCurrentIndex(edit.FarmIndex);
    if (edit.CategoryIndex >= 0)
        cbStock->setCurrentIndex(edit.CategoryIndex);
    const int selected = FillOutline(std::move(edit.Nodes));
    if (selected > 0) {
        FRestoring = true;
        MO->SetSelectedItem(selected);
        FRestoring = false;
    }
    MOClick();
    TNumberCounts c;
    c.Deaths = int(edit.Value[1]);
    c.ReinstDeaths = int(edit.Value[2]);
    c.Rations = int(edit.Value[3]);
    c.ReinstRations = int(edit.Value[4]);
    c.Losses = int(edit.Value[5]);
    c.Found = int(edit.Value[6]);
    c.StraysIn = int(edit.Value[7]);
    c.StraysRemoved = int(edit.Value[8]);
    c.Add = int(edit.Value[9]);
    c.Remove = int(edit.Value[10]);
    // Older jobs kept their cause as text only.
    const bool textOnly = c.Deaths > 0 && !LSNumberChanges::JobHasDeathCauses(w.JobNo);
    const bool showText = !textOnly || !w.Comments.isEmpty();
    lblDeathsCause->setVisible(showText);
    edtDeathsCause->setVisible(showText);
    edtDeathsCause->setText(w.Comments);
    SetCounts(c);
    const bool viewOnly = !LSSettings::LSLivestockWrite();
    stOnlyView->setVisible(viewOnly);
    if (viewOnly) {
        Global::DisableChildControls(paStep1, true);
        Global::DisableChildControls(paStep2, true);
    }
    w.LoadState = 2;
    w.JobChanged = false;
    if (TMobObj *mob = SelectedMob()) {
        const LSNumberChanges::TStagedCauses stored =
            LSNumberChanges::LoadJobDeathCauses(w.JobNo, mob->MobID, mob->PdkID);
        Causes.clear();
        CausesTotal = 0;
        for (const LSNumberChanges::TStagedCause &s : stored) {
            Causes << TDeathCauseRow{s.FateID, s.NumberOfDeaths, mob->MobID, mob->PdkID, w.JobNo, 0};
            CausesTotal += s.NumberOfDeaths;
        }
        StoreCauseRows();
        LSNumberChanges::StageJobRationDetails(w.JobNo, mob->MobID, mob->PdkID, false);
        LSNumberChanges::StageJobRationDetails(w.JobNo, mob->MobID, mob->PdkID, true);
    }
    // Loaded: the wizard asks whether the page can finish before it activates the page.
    Loading = false;
    UpdateNewTally();
}

void TDeathsFrm::cbFarmChange()
{
    ResetEntries();
    FillOutline(MobNodesAtJobMoment(cbFarm->currentText(), cbStock->currentText()));
    FLastIndex = 0;
    UpdateNewTally();
}

void TDeathsFrm::MOClick()
{
    if (!Loading && NewTally->text() != kNA) {
        const int answer = VekMessage::AskYesNoCancelNoDefault(
            QStringLiteral("Alter Mob Numbers"), QStringLiteral("Mob change"),
            QStringLiteral("Selecting another mob will cause you to lose your current data, do you want to continue?"),
            VekMessage::mkQuestion, VekMessage::taCenter);
        // Cancel keeps the old mob as No does: nothing typed is lost without a Yes.
        if (answer != VekMessage::mrYes) {
            FRestoring = true;
            if (FLastIndex > 0)
                MO->SetSelectedItem(FLastIndex);
            FRestoring = false;
            return;
        }
    }
    ResetEntries();
    UpdateNewTally();
    FLastIndex = MO->SelectedItem();
    TLSWizardData &w = LSWizardData();
    if (TMobObj *mob = SelectedMob()) {
        w.Mobs.Clear();
        w.Mobs.Add(mob->MobCode.trimmed() + QString::number(mob->PdkID), LSMobObjects::CopyMobObject(*mob));
        edtRations->setEnabled(!mob->OnAgistment && !ViewOnly());
        edtReinstRations->setEnabled(!mob->OnAgistment && !ViewOnly());
    }
}

bool TDeathsFrm::UpdateNewTally()
{
    const bool animals = LSPageSupport::IsAnimalMode();
    if (Loading)
        return false;
    if (ViewOnly()) {
        // The animals of the job may still be looked at.
        if (animals && ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
            ovWizard::WizardForm->Next->setEnabled(true);
        return animals;
    }
    bool ok = false;
    try {
        NewTallyValue = 0;
        NewTally->setText(kNA);
        const TNumberCounts c = Counts();
        if (const TMobObj *mob = SelectedMob(); mob && c.Any()) {
            NewTallyValue = mob->Tally + c.Change();
            if (NewTallyValue >= 0) {
                ok = true;
                NewTally->setText(QString::number(NewTallyValue));
            }
        }
        if (const TMobObj *mob = SelectedMob(); animals && mob) {
            if (mob->MobID != FCountedMobID || mob->PdkID != FCountedPdkID)
                FCounted = false;
            FCountedMobID = mob->MobID;
            FCountedPdkID = mob->PdkID;
            int &unidentified = LSAnimalContext::AnimalJobContext().MobUnidentifiedCount;
            if (!FCounted) {
                FCounted = true;
                const TLSWizardData &w = LSWizardData();
                const int identified =
                    w.IsEdit ? LSJobAnimals::CountMobPdkAnimalsForJob(w.JobNo, w.Sequence(), mob->MobID,
                                                                      w.GetJobDate(), mob->PdkID)
                             : MobPdkAnimals::CountAnimalsInMobPdk(mob->MobID, mob->PdkID, w.Sequence(),
                                                                   w.GetJobDate(), false, false);
                unidentified = mob->Tally - identified;
            }
            if (edtStraysRemoved->ValueasInt() > unidentified) {
                VekMessage::ShowMessageBox(
                    windowTitle(), QStringLiteral("Error"),
                    QStringLiteral("There are %1 unidentified animals in Mob %2, Paddock %3.\r\n\r\nThe number of "
                                   "stray animals removed cannot be more than the number of unidentified animals.")
                        .arg(unidentified)
                        .arg(RegisterUtils::GetMobCode(mob->MobID), RegisterUtils::GetPaddockName(mob->PdkID)),
                    VekMessage::mkError, VekMessage::taCenter);
                edtStraysRemoved->SetValue(0);
                ok = false;
            }
        }
        if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
            ovWizard::WizardForm->Commit->setEnabled(ok && !animals);
            if (animals)
                ovWizard::WizardForm->Next->setEnabled(ok);
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Alter Mob Numbers - Error Testing Exit Status (CanFinish)"));
        return false;
    }
    return ok;
}

bool TDeathsFrm::CheckDetailsMatch()
{
    const int deaths = edtDeaths->ValueasInt();
    if (deaths >= 1 && deaths != CausesTotal) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Problem"),
            QStringLiteral("Please check that the number of %1 matches the number specified in the details")
                .arg(QStringLiteral("Deaths")),
            VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    return true;
}

void TDeathsFrm::edtDeathsChange()
{
    const int deaths = edtDeaths->ValueasInt();
    btDeathDetails->setEnabled(deaths > 0 && !ViewOnly());
    if (deaths <= 0 || Loading)
        return;
    // One cause follows the deaths; several are the user's split and are left alone.
    if (Causes.size() > 1)
        return;
    if (Causes.isEmpty())
        Causes << TDeathCauseRow{};
    Causes[0].NumberOfDeaths = deaths;
    CausesTotal = deaths;
    StoreCauseRows();
}

void TDeathsFrm::btDeathDetailsClick()
{
    const TMobObj *mob = SelectedMob();
    if (!mob)
        return;
    TDeathCauseRows rows = Causes;
    int total = CausesTotal;
    const int deaths = edtDeaths->ValueasInt();
    const bool ok = ExecDeathCauses
                        ? ExecDeathCauses(deaths, rows, total)
                        : ShowDeathCauses(-1, mob->MobID, mob->PdkID, LSWizardData().JobNo, deaths, rows, total);
    CausesTotal = total;
    if (ok) {
        Causes = rows;
        CausesTotal = 0;
        for (const TDeathCauseRow &r : Causes)
            CausesTotal += r.NumberOfDeaths;
        StoreCauseRows();
    }
}

void TDeathsFrm::StoreCauseRows()
{
    const TMobObj *mob = SelectedMob();
    LSNumberChanges::TStagedCauses staged;
    for (const TDeathCauseRow &r : Causes)
        staged << LSNumberChanges::TStagedCause{r.FateID, r.NumberOfDeaths};
    LSNumberChanges::StoreStagedCauses(0, LSWizardData().JobNo, mob ? mob->MobID : 0, mob ? mob->PdkID : 0, staged);
}

void TDeathsFrm::CountChanged()
{
    if (!Loading)
        UpdateNewTally();
}

void TDeathsFrm::PanelExit()
{
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
        return;
    if (ViewOnly()) {
        if (LSPageSupport::IsAnimalMode())
            PrepareAnimalAdjustments();
        return;
    }
    if (!UpdateNewTally() || !CheckDetailsMatch())
        throw EAbort();
    SaveFarmAndCategory(cbFarm, cbStock);
    if (LSPageSupport::IsAnimalMode())
        PrepareAnimalAdjustments();
}

void TDeathsFrm::PrepareAnimalAdjustments()
{
    using namespace LSAnimalContext;
    const TMobObj *mob = SelectedMob();
    if (!mob)
        return;
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    TLSWizardData &w = LSWizardData();
    TAnimalJobContext &ctx = AnimalJobContext();
    ctx.SelectAnimalMode = samAdjustment;
    ctx.SelectAnimalViewOnly = ViewOnly();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    animals.Clear();
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    const TNumberCounts c = Counts();
    const QString mobCode = RegisterUtils::GetMobCode(mob->MobID);
    struct TKind {
        int Count;
        QString Name;
        quint8 Type, Pool;
    };
    const TKind kinds[] = {
        {c.Add, LSSettings::IsQuvoClient() ? QStringLiteral("Recovered") : QStringLiteral("Added to Original Number"),
         0, 0},
        {c.Remove, QStringLiteral("Removed from Original Number"), 1, 1},
        {c.Deaths, QStringLiteral("Deaths"), 2, 2},
        {c.ReinstDeaths, QStringLiteral("Reinstated Deaths"), 3, 2},
        {c.Rations, QStringLiteral("Rations"), 4, 4},
        {c.ReinstRations, QStringLiteral("Reinstated Rations"), 5, 4},
        {c.Losses, QStringLiteral("Lost"), 6, 6},
        {c.Found, QStringLiteral("Found"), 7, 6},
    };
    QSet<quint8> types;
    for (const TKind &k : kinds) {
        if (k.Count <= 0)
            continue;
        LSJobAnimals::AddToMobPdkList(mobCode, mob->Pdk, QString(), QString(), mob->MobID, mob->PdkID, 0, nullptr,
                                      k.Count, ctx.MobUnidentifiedCount, 0, k.Count, 0, 0);
        TGridObj &row = *PageRows().last();
        RowAdjustType(row) = k.Type;
        RowAdjustPool(row) = k.Pool;
        RowAdjustName(row) = k.Name;
        types.insert(k.Type);
    }
    if (w.IsEdit) {
        LSJobAnimals::JobAnimals().Clear();
        LSJobAnimals::LoadJobAlterAnimals(w.JobNo, w.Sequence(), animals, w.GetJobDate());
        for (int i = 0; i < animals.Count(); ++i)
            if (auto *a = animals.ObjectAs<TAnimalObj>(i); a && !types.contains(AnimalAdjustType(*a)))
                AnimalAdjustType(*a) = AnimalAdjustPool(*a) = NoAdjustment;
        int identified = 0;
        LSJobAnimals::LoadMobPdkAnimalsForJob(w.JobNo, w.Sequence(), mob->MobID, w.GetJobDate(), mob->PdkID, animals,
                                              identified);
    } else {
        MobPdkAnimals::TMobPdkQuery query;
        query.MobID = mob->MobID;
        query.PdkID = mob->PdkID;
        query.Sequence = w.Sequence();
        query.Date = w.GetJobDate();
        MobPdkAnimals::LoadAnimalsInMobPdkEx(query, &animals, true);
    }
    // The animals an adjustment may bring in: the mob's dead, rationed and lost ones (each in its pool), then those
    // on no mob.
    for (const auto &[place, status] : QList<std::pair<int, int>>{{-9, 3}, {-9, 4}, {-9, 5},
                                                                  {NoMob, MobPdkAnimals::AnyStatus}}) {
        MobPdkAnimals::TMobPdkQuery query;
        query.MobID = query.PdkID = place;
        query.Sequence = w.Sequence();
        query.Date = w.GetJobDate();
        query.StatusFilter = status;
        // Those off the farm that left this mob and paddock.
        query.SourceMobID = mob->MobID;
        query.SourcePdkID = mob->PdkID;
        MobPdkAnimals::LoadAnimalsInMobPdkEx(query, &animals, true);
    }
    animals.SetSorted(false);
}

void TDeathsFrm::PanelPost()
{
    if (ViewOnly())
        return;
    const TMobObj *mob = SelectedMob();
    if (!mob)
        return;
    const TLSWizardData &w = LSWizardData();
    LSNumberChanges::PostAlterNumbers(*mob, Counts(), edtDeathsCause->text(), w.JobNotes ? *w.JobNotes : QStringList());
}
