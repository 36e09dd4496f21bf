/*
 * Builds the widgets of the per-female test page, gives the wizard panel its callbacks and keeps
 * the edited results in memory until the job is posted. On entry Results and the list are rebuilt
 * together; on activation the menu ticks are refreshed and the first female is shown. A change of
 * selection loads one female's result into the details and the entry controls, and Apply copies
 * those controls into the selected entries of Results, then refreshes details and counts. The list
 * sorts itself, so a row finds its result through the index stored in the item, not its row
 * number.
 */
#include "vek/lspages/forms/PregTestsResult.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lswizard/LSPageControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using namespace LSPageControls;

namespace {

// A date of 0 or below counts as not set and gives an empty text, so the label stays blank instead
// of showing the calendar's day zero.
QString DateText(TDateTime Date)
{
    return Date > 0 ? SysUtils::DateToStr(Date) : QString();
}

} // namespace

TfmPregTestsResult::TfmPregTestsResult(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("fmPregTestsResult"));
    const TPageFrame frame = MakePageFrame(this, QStringLiteral("Record Pregnancy Test Result for each Female"));
    ovWizardPanel1 = frame.Panel;
    pnlTitle = frame.Title;
    lblTop = new QLabel(QStringLiteral("Step 4 : Select a female, and set it's pregnancy test result. Repeat until all "
                                       "test results are entered."),
                        ovWizardPanel1);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    lblTop->setWordWrap(true);
    frame.Layout->addWidget(lblTop);
    auto *body = new QHBoxLayout;
    frame.Layout->addLayout(body, 1);

    auto *left = new QVBoxLayout;
    lbxFemale = new QListWidget(ovWizardPanel1);
    lbxFemale->setObjectName(QStringLiteral("lbxFemale"));
    lbxFemale->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxFemale->setSortingEnabled(true);
    left->addWidget(lbxFemale, 1);
    btnTools = new QPushButton(QStringLiteral("T&ools"), ovWizardPanel1);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    Tools = MakeAnimalListTools(btnTools, [this](int Option) { DisplayIDsClick(Option); });
    btnTools->setMenu(Tools.Menu);
    left->addWidget(btnTools, 0, Qt::AlignLeft);
    body->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    grpCurrent = new QGroupBox(QStringLiteral(" Test Results Are Currently Set To: "), ovWizardPanel1);
    auto *current = new QGridLayout(grpCurrent);
    lblDamEID = new QLabel(grpCurrent);
    lblDamEID->setObjectName(QStringLiteral("lblDamEID"));
    lblDamEID->setTextFormat(Qt::RichText);
    current->addWidget(lblDamEID, 0, 0, 1, 2);
    const auto value = [&](const char *Caption, const char *Name, int Row) {
        auto *v = new QLabel(grpCurrent);
        v->setObjectName(QLatin1String(Name));
        current->addWidget(new QLabel(QLatin1String(Caption), grpCurrent), Row, 0);
        current->addWidget(v, Row, 1);
        return v;
    };
    stPregnant = value("Pregnant:", "stPregnant", 1);
    edtEmbryo = value("Number of Embryos:", "edtEmbryo", 2);
    edtPredictedBirthGroup = value("Time of Paturition:", "edtPredictedBirthGroup", 3);
    edtBirthDate = value("Predicted Birth Date:", "edtBirthDate", 4);
    right->addWidget(grpCurrent);

    grpSet = new QGroupBox(QStringLiteral(" Set Test Result For Selected Females To: "), ovWizardPanel1);
    auto *set = new QGridLayout(grpSet);
    chkbxPregSel = new QCheckBox(QStringLiteral("Pregnant"), grpSet);
    chkbxPregSel->setObjectName(QStringLiteral("chkbxPregSel"));
    chkbxPregSel->setChecked(true);
    set->addWidget(chkbxPregSel, 0, 0, 1, 2);
    lblNumEmbryos = new QLabel(QStringLiteral("Number of Embryos"), grpSet);
    edtNumEmbryos = new QSpinBox(grpSet);
    edtNumEmbryos->setObjectName(QStringLiteral("edtNumEmbryos"));
    edtNumEmbryos->setRange(0, 99);
    edtNumEmbryos->setValue(1);
    set->addWidget(lblNumEmbryos, 1, 0);
    set->addWidget(edtNumEmbryos, 1, 1);
    lblSetBG = new QLabel(QStringLiteral("Time of Paturition"), grpSet);
    cbxSetBG = new QComboBox(grpSet);
    cbxSetBG->setObjectName(QStringLiteral("cbxSetBG"));
    // The first, empty entry stands for no time of birth given; lbxFemaleClick falls back on it by
    // its index 0, so it has to stay first.
    cbxSetBG->addItems({QString(), QStringLiteral("E"), QStringLiteral("M"), QStringLiteral("L")});
    cbxSetBG->setCurrentIndex(0);
    set->addWidget(lblSetBG, 2, 0);
    set->addWidget(cbxSetBG, 2, 1);
    lblSetBD = new QLabel(QStringLiteral("Predicted Birth Date"), grpSet);
    edtSetBD = new TovDBDateEdit(grpSet);
    edtSetBD->setObjectName(QStringLiteral("edtSetBD"));
    set->addWidget(lblSetBD, 3, 0);
    set->addWidget(edtSetBD, 3, 1);
    btnApply = new QPushButton(QStringLiteral("Apply to Selected Females"), grpSet);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    set->addWidget(btnApply, 4, 0, 1, 2);
    right->addWidget(grpSet);

    grpSummary = new QGroupBox(QStringLiteral(" Summary For All Animals: "), ovWizardPanel1);
    auto *summary = new QGridLayout(grpSummary);
    const auto count = [&](const char *Caption, const char *Name, int Row) {
        auto *v = new QLabel(QStringLiteral("0"), grpSummary);
        v->setObjectName(QLatin1String(Name));
        summary->addWidget(new QLabel(QLatin1String(Caption), grpSummary), Row, 0);
        summary->addWidget(v, Row, 1);
        return v;
    };
    stTotal = count("Total Females:", "stTotal", 0);
    stTotalPregnant = count("Total Pregnant:", "stTotalPregnant", 1);
    stEmpty = count("Total Empty:", "stEmpty", 2);
    stTotalMultiples = count("Total Multiples:", "stTotalMultiples", 3);
    right->addWidget(grpSummary);
    grpLastMating = new QGroupBox(QStringLiteral(" Last Mating Information: "), ovWizardPanel1);
    grpLastMating->hide();
    right->addWidget(grpLastMating);
    right->addStretch(1);
    body->addLayout(right, 1);

    connect(lbxFemale, &QListWidget::itemSelectionChanged, this, [this] { AppHooks::Guarded([this] { lbxFemaleClick(); }); });
    connect(chkbxPregSel, &QCheckBox::clicked, this, [this] { AppHooks::Guarded([this] { chkbxPregSelClick(); }); });
    // While Pregnant is ticked a count of 0 is turned back into 1. That setValue raises the signal
    // once more, with 1, which passes the test and ends it.
    connect(edtNumEmbryos, &QSpinBox::valueChanged, this, [this](int Value) {
        if (Value == 0 && chkbxPregSel->isChecked())
            edtNumEmbryos->setValue(1);
    });
    connect(btnApply, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnApplyClick(); }); });
    // The test is asked for an item just before that item is set, so Invert still reads the old
    // state: rows on, off, on become off, on, off. The closing lbxFemaleClick brings the details
    // in line with the finished selection.
    const auto selectEach = [this](const std::function<bool(QListWidgetItem *)> &Selected) {
        for (int i = 0; i < lbxFemale->count(); ++i)
            lbxFemale->item(i)->setSelected(Selected(lbxFemale->item(i)));
        lbxFemaleClick();
    };
    connect(Tools.SelectAll, &QAction::triggered, this, [selectEach] { selectEach([](QListWidgetItem *) { return true; }); });
    connect(Tools.UnselectAll, &QAction::triggered, this, [this, selectEach] {
        selectEach([](QListWidgetItem *) { return false; });
        if (lbxFemale->count() > 0) {
            lbxFemale->setCurrentRow(0);
            lbxFemale->item(0)->setSelected(true);
        }
    });
    connect(Tools.Invert, &QAction::triggered, this,
            [selectEach] { selectEach([](QListWidgetItem *Item) { return !Item->isSelected(); }); });

    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnActivate = [this](QObject *) { PanelActivate(); };
    // Nothing follows this page, so Next is refused and Back allowed. Finish is open at once: a
    // female the user never touched is posted with the result BuildResults gave her.
    ovWizardPanel1->OnCanChange = [](QObject *, bool &Forwards, bool &Backwards) {
        Forwards = false;
        Backwards = true;
    };
    ovWizardPanel1->OnCanFinish = [](QObject *, bool &CanFinish) { CanFinish = true; };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
}

TfmPregTestsResult::~TfmPregTestsResult() = default;

QList<int> TfmPregTestsResult::SelectedIndexes() const
{
    QList<int> out;
    for (QListWidgetItem *item : lbxFemale->selectedItems())
        out << item->data(Qt::UserRole).toInt();
    return out;
}

// Follows the current item, which can be another than the selected ones. The pointer goes into the
// Results list itself, so it is good until PanelEntry replaces that list; lbxFemaleClick reads it
// and drops it.
TPregTestObj *TfmPregTestsResult::CurrentResult() const
{
    QListWidgetItem *item = lbxFemale->currentItem();
    if (!item)
        return nullptr;
    const int i = item->data(Qt::UserRole).toInt();
    return i >= 0 && i < Results.size() ? const_cast<TPregTestObj *>(&Results[i]) : nullptr;
}

// Makes the results anew, asking with the job number for an edited job and with 0 for a new one. A
// row shows the result's VisualID unless its animal is found in the wizard's list, whose display
// name then replaces it.
void TfmPregTestsResult::PanelEntry()
{
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    const LSJobServices::TLSWizardData &w = LSWizardData();
    lbxFemale->clear();
    Results = LSPregTestResults::BuildResults(LSJobAnimals::WizardAnimals(), w.IsEdit ? w.JobNo : 0, w.GetJobDate());
    const TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < Results.size(); ++i) {
        QString text = Results[i].VisualID;
        for (int a = 0; a < animals.Count(); ++a)
            if (const TAnimalObj *o = animals.ObjectAs<TAnimalObj>(a); o && o->AnimalID == Results[i].AnimalID)
                text = o->GetDisplayName();
        auto *item = new QListWidgetItem(text);
        // The index goes in before addItem, because adding sorts the item to its place and its row
        // then need not equal i.
        item->setData(Qt::UserRole, i);
        lbxFemale->addItem(item);
    }
    UpdateResultSummary();
}

void TfmPregTestsResult::PanelActivate()
{
    // The display options are numbered 1 to 5 and the menu actions 0 to 4, hence the shift by one
    // here and in DisplayIDsClick.
    for (int i = 0; i < 5; ++i)
        Tools.Show[i]->setChecked(LSAnimalContext::AnimalDisplayOption(i + 1));
    const bool any = lbxFemale->count() > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{btnTools, lbxFemale, chkbxPregSel, edtNumEmbryos, lblNumEmbryos,
                                                       cbxSetBG, lblSetBG, edtSetBD, lblSetBD, btnApply})
        w->setEnabled(any);
    if (!any) {
        lblDamEID->clear();
        return;
    }
    // Focus comes before the click handler: chkbxPregSelClick brings the embryo count in line with
    // the tick when the list has the focus.
    lbxFemale->setFocus();
    lbxFemale->setCurrentRow(0);
    lbxFemaleClick();
}

// With fewer than two females selected the current one's result fills both the details and the
// entry controls. With several the details are cleared but the entry controls keep their values,
// ready to be applied to the whole selection.
void TfmPregTestsResult::lbxFemaleClick()
{
    const QList<int> selected = SelectedIndexes();
    TPregTestObj *t = CurrentResult();
    if (selected.size() < 2 && t) {
        chkbxPregSel->setChecked(t->Pregnant);
        // Blocked so that the handler on the spin box does not change the count while a stored
        // result is being loaded.
        const QSignalBlocker block(edtNumEmbryos);
        edtNumEmbryos->setValue(t->Embryo);
        // findText gives -1 for a group the box does not offer; the max turns that into 0, the
        // empty entry.
        cbxSetBG->setCurrentIndex(std::max(0, cbxSetBG->findText(t->PredictedBirthGroup)));
        edtSetBD->SetValue(t->PredictedBirthDate);
        edtPredictedBirthGroup->setText(t->PredictedBirthGroup);
        edtBirthDate->setText(DateText(t->PredictedBirthDate));
        stPregnant->setText(t->Pregnant ? QStringLiteral("Yes") : QStringLiteral("No"));
        edtEmbryo->setText(QString::number(t->Embryo));
        // The label shows rich text, so the ID is escaped: a less-than sign in it would otherwise
        // be taken for markup.
        lblDamEID->setText(QStringLiteral("Pregnancy Test Details for <b>%1</b>:").arg(t->VisualID.toHtmlEscaped()));
    } else {
        for (QLabel *l : {edtPredictedBirthGroup, edtBirthDate, stPregnant, edtEmbryo, lblDamEID})
            l->clear();
    }
    chkbxPregSelClick();
}

// Runs for a click on the box and at the end of lbxFemaleClick. The count is adjusted when the
// list has the focus or the box sent the signal: ticked, 0 becomes 1 and 3 stays 3; unticked, it
// becomes 0. After Apply, with the focus on the button, the count is left alone.
void TfmPregTestsResult::chkbxPregSelClick()
{
    const bool pregnant = chkbxPregSel->isChecked();
    if (lbxFemale->hasFocus() || sender() == chkbxPregSel) {
        const QSignalBlocker block(edtNumEmbryos);
        edtNumEmbryos->setValue(pregnant ? std::max(1, edtNumEmbryos->value()) : 0);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{edtNumEmbryos, lblNumEmbryos, lblSetBG, edtSetBD, lblSetBD})
        w->setEnabled(pregnant && lbxFemale->count() > 0);
    cbxSetBG->setEnabled(pregnant && cbxSetBG->isVisible() && lbxFemale->count() > 0);
}

// Writes the same entry values into the selected results in memory; this page hands nothing over
// for saving before PanelPost. The details are then read back from Results and the counts taken
// again over the full list.
void TfmPregTestsResult::btnApplyClick()
{
    for (int i : SelectedIndexes())
        LSPregTestResults::ApplyResult(Results[i], chkbxPregSel->isChecked(), edtNumEmbryos->value(),
                                       cbxSetBG->currentText(), edtSetBD->Value());
    lbxFemaleClick();
    UpdateResultSummary();
}

void TfmPregTestsResult::UpdateResultSummary()
{
    const LSPregTestResults::TSummary s = LSPregTestResults::Summarise(Results);
    stTotal->setText(QString::number(s.Total));
    stTotalPregnant->setText(QString::number(s.Pregnant));
    stEmpty->setText(QString::number(s.Empty));
    stTotalMultiples->setText(QString::number(s.Multiples));
}

void TfmPregTestsResult::DisplayIDsClick(int Option)
{
    // GetDisplayName takes no option, so the new setting is stored before the names are asked for
    // again.
    LSAnimalContext::SetAnimalDisplayOption(Option, Tools.Show[Option - 1]->isChecked());
    const TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < lbxFemale->count(); ++i) {
        QListWidgetItem *item = lbxFemale->item(i);
        const int id = Results.value(item->data(Qt::UserRole).toInt()).AnimalID;
        for (int a = 0; a < animals.Count(); ++a)
            if (const TAnimalObj *o = animals.ObjectAs<TAnimalObj>(a); o && o->AnimalID == id)
                item->setText(o->GetDisplayName());
    }
}

// Passes on the entries in the order shown, which sorting can make differ from that of Results. An
// EAbort goes up without a message here; another failure is shown first and then becomes an
// EAbort, so the caller sees one kind of failure.
void TfmPregTestsResult::PanelPost()
{
    const LSJobServices::TLSWizardData &w = LSWizardData();
    // The results in the order the females are listed.
    QList<TPregTestObj> ordered;
    for (int i = 0; i < lbxFemale->count(); ++i)
        ordered << Results.value(lbxFemale->item(i)->data(Qt::UserRole).toInt());
    LSPregTestResults::TResultsJob job;
    job.JobNo = w.JobNo;
    job.Sequence = w.Sequence();
    job.JobDate = w.GetJobDate();
    job.OperationID = w.OperationID > 0 ? w.OperationID : 1171;
    job.Editing = w.IsEdit;
    try {
        LSPregTestResults::PostResults(job, ordered, LSJobAnimals::WizardAnimals(), LSJobAnimals::JobAnimals());
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PregTestsResult.Post"));
        // The wizard rolls the whole job back: the mob rows written before go with these.
        throw EAbort();
    }
}
