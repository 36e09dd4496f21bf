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
#include "vek/livestock/LSSettings.h"
#include "vek/lswizard/LSPageControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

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
    auto *combos = new QGridLayout;
    Label8 = new QLabel(QStringLiteral("&Farm"), paLeft);
    cbFarm = new QComboBox(paLeft);
    cbFarm->setObjectName(QStringLiteral("cbFarm"));
    Label8->setBuddy(cbFarm);
    Label9 = new QLabel(QStringLiteral("&Category"), paLeft);
    cbStock = new QComboBox(paLeft);
    cbStock->setObjectName(QStringLiteral("cbStock"));
    Label9->setBuddy(cbStock);
    combos->addWidget(Label8, 0, 0);
    combos->addWidget(cbFarm, 0, 1);
    combos->addWidget(Label9, 1, 0);
    combos->addWidget(cbStock, 1, 1);
    left->addLayout(combos);
    moMobCodes = new TMultiOutline(paLeft);
    moMobCodes->setObjectName(QStringLiteral("moMobCodes"));
    moMobCodes->MultiSelect = true;
    moMobCodes->SetOutlineOptions(moMobCodes->Options() | ooAlwaysShowHighlight);
    left->addWidget(moMobCodes, 1);
    body->addWidget(paLeft, 1);

    Panel1 = new QWidget(ovWizardPanel1);
    auto *right = new QVBoxLayout(Panel1);
    right->setContentsMargins(0, 0, 0, 0);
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
    edtTallyWeighed = box(weights, 3, "Number  Weighed", "edtTallyWeighed", 0, 1000000);
    right->addWidget(grpLiveweights);
    gbxSA = new QGroupBox(QStringLiteral("Calculate Weight"), Panel1);
    gbxSA->setEnabled(false);
    auto *sa = new QVBoxLayout(gbxSA);
    chxRecalc = new QCheckBox(QStringLiteral("&Use new value to recalculate L.U. values ?"), gbxSA);
    chxRecalc->setChecked(true);
    sa->addWidget(chxRecalc);
    gbxSA->setVisible(LSSettings::UseLivestockAndSA());
    right->addWidget(gbxSA);
    right->addStretch();
    body->addWidget(Panel1);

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
    connect(cbFarm, &QComboBox::activated, this, guarded([this] { cbFarmChange(); }));
    connect(cbStock, &QComboBox::activated, this, guarded([this] {
                if (!Loading)
                    cbFarmChange();
            }));
    moMobCodes->OnSelect = guarded([this] {
        if (!Loading)
            BuildSelectedMobs();
    });

    ovWizardPanel1->OnCreate = [](QObject *) { LSWizardData().Mobs.Clear(); };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [this](QObject *) {
        SetWizardCaption();
        UpdateFinishButton();
    };
    ovWizardPanel1->OnActivate = [this](QObject *) {
        Loading = false;
        Global::TrySetFocus(cbFarm);
        UpdateFinishButton();
    };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = UpdateFinishButton(); };
    ovWizardPanel1->OnCanChange = [](QObject *, bool &Forwards, bool &Backwards) {
        // An edited job can be finished but not left.
        Forwards = Backwards = !LSWizardData().IsEdit;
    };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) {
        moMobCodes->Clear();
        FMobs.clear();
    };
}

TMobAttribsFrm::~TMobAttribsFrm()
{
    moMobCodes->Clear();
}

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
    return TickedMobs(moMobCodes);
}

bool TMobAttribsFrm::SelectMob(int MobID, int PdkID, bool Selected)
{
    const bool found = TickMob(moMobCodes, MobID, PdkID, Selected);
    if (found && !Loading)
        BuildSelectedMobs();
    return found;
}

void TMobAttribsFrm::PanelNew()
{
    TLSWizardData &w = LSWizardData();
    SetWizardCaption();
    Label8->setText(ShortFarmWord());
    ClearEntries();
    Loading = true;
    FillCombo(cbFarm, LSLookups::FarmComboItems(true, false));
    FillCombo(cbStock, LSLookups::CategoryComboItems(false, 0, false));
    if (!w.IsEdit) {
        stOnlyView->hide();
        if (cbFarm->count() > 0)
            SelectID(cbFarm, LSPageSupport::LoadComboConfigID(LSPageSupport::WizFromFarmKey));
        if (cbStock->count() > 0)
            SelectID(cbStock, LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey));
        cbFarmChange();
        return;
    }
    LSEditRecs::TLSEditResult edit = SetupOutlineEdit(44, cbFarm, cbStock);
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
    const bool viewOnly = !LSSettings::LSLivestockWrite();
    stOnlyView->setVisible(viewOnly);
    if (viewOnly) {
        Global::DisableChildControls(Panel1, true);
        Global::DisableChildControls(paLeft, true);
    }
    edtAve->SetValue(edit.Value[1]);
    edtMin->SetValue(edit.Value[5]);
    edtMax->SetValue(edit.Value[6]);
    edtCS->SetValue(edit.Value[2]);
    edtDSE->SetValue(edit.Value[3]);
    edtTallyWeighed->SetValue(dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT Sum(TallyWeighed) FROM LS_Attributes WHERE JobNo = %1").arg(w.JobNo), 0,
        dbUtil::CurrentDataAlias));
    w.LoadState = 2;
    BuildSelectedMobs();
    w.JobChanged = false;
    Loading = false;
}

void TMobAttribsFrm::cbFarmChange()
{
    ClearEntries();
    if (ViewOnly())
        return;
    FillEditOutline(moMobCodes, MobNodesAtJobMoment(cbFarm->currentText(), cbStock->currentText()), FMobs, false);
    BuildSelectedMobs();
    moMobCodes->viewport()->update();
    UpdateFinishButton();
}

void TMobAttribsFrm::BuildSelectedMobs()
{
    if (!Loading)
        LSWizardData().JobChanged = true;
    int total = 0;
    const QList<const TMobObj *> mobs = SelectedMobs();
    for (const TMobObj *m : mobs)
        total += m->Tally;
    edtTallyWeighed->SetMax(total);
    gbxSA->setEnabled(LSSettings::UseLivestockAndSA() && mobs.size() == 1);
    UpdateFinishButton();
}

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
        if (node == 0 || m->PdkID != lastPdk)
            node = moMobCodes->AddObject(0, m->Pdk, nullptr);
        lastPdk = m->PdkID;
        FMobs.push_back(LSMobObjects::CopyMobObject(*m));
        const int index = moMobCodes->AddChildObject(node, text, FMobs.back().get());
        // Every mob of the line is taken.
        moMobCodes->Items(index)->SetSelect(true);
    }
    moMobCodes->FullExpand();
    moMobCodes->EndUpdate();
    moMobCodes->setEnabled(false);
}

bool TMobAttribsFrm::UpdateFinishButton()
{
    if (DialogMode)
        return false;
    bool ok = false;
    if (!ViewOnly())
        ok = !SelectedMobs().isEmpty() && (edtAve->Value() > 0 || edtDSE->Value() > 0 || edtCS->Value() > 0);
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(ok);
    return ok;
}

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

void TMobAttribsFrm::edtAveChange()
{
    if (!Loading && LSSettings::AutoUpdateLU() && edtAve->Value() > 0)
        edtDSE->SetValue(LSGrazingCalcs::CalcDSEFromWeight(edtAve->Value()));
}

void TMobAttribsFrm::PanelExit()
{
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
        return;
    if (!UpdateFinishButton() || !CheckWeightRange())
        throw EAbort();
    SaveFarmAndCategory(cbFarm, cbStock);
}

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
    form->Loading = true;
    form->LineNo = LineNo;
    for (QWidget *w : QList<QWidget *>{form->Label8, form->cbFarm, form->Label9, form->cbStock})
        w->hide();
    form->paLeft->setFixedWidth(250);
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
        if (LSMobAttributes::LoadLineAttributes(LineNo, line)) {
            form->SetEntry(line.Entry);
            form->chxRecalc->setChecked(line.Recalc);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MobAttributes.Load"));
    }
    form->BuildSelectedMobs();
    form->Loading = false;
    if (!LSSettings::LSLivestockWrite()) {
        form->stOnlyView->show();
        Global::DisableChildControls(form->Panel1, true);
        Global::DisableChildControls(form->paLeft, true);
    }
    QObject::connect(btnCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(btnOk, &QPushButton::clicked, &dialog, [&dialog, form] {
        AppHooks::Guarded([&dialog, form] {
            const QString problem = LSMobAttributes::DialogProblem(form->Entry(), form->TotalTally);
            if (problem.isEmpty()) {
                dialog.accept();
                return;
            }
            Global::TrySetFocus(problem.startsWith(QLatin1String("Number")) ? form->edtTallyWeighed : form->edtAve);
            VekMessage::ShowMessageBox(dialog.windowTitle(), QStringLiteral("Problem"), problem, VekMessage::mkError,
                                       VekMessage::taCenter);
        });
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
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

bool ShowMobAttributesDialog(const QList<const TMobObj *> &Mobs, int LineNo, bool GridMode, TDateTime Date)
{
    return ShowMobAttributesDialogEx(Mobs, LineNo, GridMode, Date, QString());
}

} // namespace LSWizard
