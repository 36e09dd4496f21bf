/*
 * Runs a modal dialog that offers copies of the shared job list's animals and writes the user's
 * ticks back to the originals on OK. The static entry points build a form, set its mode and the
 * frame's line details, and then fill the list, because the filter reads those settings.
 * Construction also takes a full copy of the job list, from which Cancel rebuilds it. OK finds
 * each original again by Visual ID, so edits to the listed copies never reach the job by
 * themselves.
 */
#include "vek/lspages/forms/SelectAnimalsIAR.h"

#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPickLists.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Returns a reference to the one list shared across the wizard, so whatever is changed through it
// is seen outside this dialog at once.
TStringList &Job()
{
    return LSJobAnimals::SharedJobLists().JobAnimalList();
}

// Wraps the button and menu handlers so that an exception is shown under the routine's name
// instead of escaping into Qt's event loop. The busy cursor is reset first, so the message does
// not appear under an hourglass.
template <class F> void Guarded(const char *Routine, F Step)
{
    try {
        Step();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

} // namespace

TfmSelectAnimalsIAR::TfmSelectAnimalsIAR(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmSelectAnimalsIAR"));
    setWindowTitle(QStringLiteral("Select Animals"));
    auto *layout = new QVBoxLayout(this);
    pnlTop = new QLabel(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setAlignment(Qt::AlignCenter);
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    layout->addWidget(pnlTop);
    auto *counts = new QHBoxLayout;
    lblEntered = new QLabel(QStringLiteral("Animals Entered:"), this);
    lblEntered->setObjectName(QStringLiteral("lblEntered"));
    lblEnteredCount = new QLabel(this);
    lblEnteredCount->setObjectName(QStringLiteral("lblEnteredCount"));
    lblSelectedCount = new QLabel(QStringLiteral("0"), this);
    lblSelectedCount->setObjectName(QStringLiteral("lblSelectedCount"));
    counts->addWidget(lblEntered);
    // The gap to the selected count goes with the entered count, so that without it the selected count starts the
    // line.
    lblEnteredCount->setContentsMargins(0, 0, 20, 0);
    counts->addWidget(lblEnteredCount);
    counts->addWidget(new QLabel(QStringLiteral("Animals Selected:"), this));
    counts->addWidget(lblSelectedCount);
    counts->addStretch(1);
    layout->addLayout(counts);
    FrameSelectAnimals1 = new TFrameSelectAnimals(this);
    FrameSelectAnimals1->setObjectName(QStringLiteral("FrameSelectAnimals1"));
    layout->addWidget(FrameSelectAnimals1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(420, 480);

    // The job's animals as they stand, for Cancel.
    TStringList &job = Job();
    // The sort flag is kept with the animals because a restored list needs both. Clones are needed
    // since OK changes the job's own objects in place, which would alter a snapshot of pointers
    // too.
    FSavedSorted = job.Sorted();
    for (int i = 0; i < job.Count(); ++i)
        FSavedAnimals.emplace_back(job.Strings(i), job.ObjectAs<TAnimalObj>(i)->Clone());

    TFrameSelectAnimals *f = FrameSelectAnimals1;
    f->OnShowAnimalsItem = [this, f](QAction *Item) {
        // The mode and operation are read when the menu item is used, not here, because
        // SelectSiresMode is set only after construction. The flag is true only for a mob line
        // outside operation 1162.
        f->ShowAnimalsFor(Item, SelectSiresMode == 0 && LSJobServices::LSWizardData().OperationID != 1162);
        UpdateCount();
    };
    for (QAction *a : {f->FromCSVFile, f->OriginalAnimalList})
        connect(a, &QAction::triggered, this,
                [this] { Guarded("TfmSelectAnimalsIAR.FillAnimalList()", [this] { FillAnimalList(); }); });
    for (QAction *a : {f->SelectOriginalAnimals1, f->SelectAll1, f->SelectNone1, f->InvertSelection1, f->Clear1})
        connect(a, &QAction::triggered, this, [this, f] {
            Guarded("TfmSelectAnimalsIAR.FrameSelectAnimals1lstAnimalsSelect()", [this, f] {
                f->lstAnimalsSelect();
                UpdateCount();
            });
        });
    connect(f->lstAnimals, &QListWidget::itemSelectionChanged, this, [this] { UpdateCount(); });
    connect(btnOK, &QPushButton::clicked, this,
            [this] { Guarded("TfmSelectAnimalsIAR.btnOKClick()", [this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { Guarded("TfmSelectAnimalsIAR.btnCancelClick()", [this] { btnCancelClick(); }); });
}

TfmSelectAnimalsIAR::~TfmSelectAnimalsIAR() = default;

// Depends on the mode and on the frame's mob and paddock, which the callers fill in after
// construction; that is why the text is set in showEvent and not in the constructor.
QString TfmSelectAnimalsIAR::Heading() const
{
    if (SelectSiresMode == 1)
        return QStringLiteral("Select Sires");
    QString farm, pdk;
    LSPickLists::GetPaddockAndFarm(FrameSelectAnimals1->FramePdkID, farm, pdk);
    return RegisterUtils::GetMobCode(FrameSelectAnimals1->FrameMobID) + QStringLiteral(" / ") + pdk;
}

void TfmSelectAnimalsIAR::showEvent(QShowEvent *Event)
{
    pnlTop->setText(Heading());
    T_KeyForm::showEvent(Event);
}

bool TfmSelectAnimalsIAR::Lists(const TAnimalObj &Animal) const
{
    const TFrameSelectAnimals *f = FrameSelectAnimals1;
    if (SelectSiresMode == 0) {
        const QString code = Animal.GetSexCode();
        const bool sex = Animal.SexText == f->FrameSexLong() || code == QLatin1String("U") || code.isEmpty();
        if (sex && (Animal.SAID <= 0 || (Animal.MobID == f->FrameMobID &&
                                         (f->FramePdkID == 0 || Animal.PdkID == f->FramePdkID) &&
                                         Animal.SAID == f->FrameSAID)))
            return true;
    } else if (Animal.SexText == QLatin1String("Male")) {
        return true;
    }
    // Reached in both modes when the tests above fail: an unselected animal with a negative ID is
    // still listed, whatever its sex, if the frame allows new animals.
    return f->AllowsNewAnimals() && !Animal.Selected && Animal.AnimalID < 0;
}

void TfmSelectAnimalsIAR::FillAnimalList()
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    std::vector<std::unique_ptr<TAnimalObj>> listed;
    const TStringList &job = Job();
    // Entries without an object are skipped, and the frame is given ownership of clones rather
    // than the job's own animals.
    for (int i = 0; i < job.Count(); ++i)
        if (const TAnimalObj *a = job.ObjectAs<TAnimalObj>(i); a && Lists(*a))
            listed.push_back(a->Clone());
    FrameSelectAnimals1->ListAnimals(std::move(listed));
    UpdateCount();
}

void TfmSelectAnimalsIAR::UpdateCount()
{
    const int selected = int(FrameSelectAnimals1->lstAnimals->selectedItems().size());
    lblSelectedCount->setText(QString::number(selected));
    // OK needs at least one selected row, so a line's last animal cannot be released by unticking
    // everything and pressing OK.
    btnOK->setEnabled(FrameSelectAnimals1->Count() > 0 && selected > 0);
}

void TfmSelectAnimalsIAR::btnOKClick()
{
    setResult(0);
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    TFrameSelectAnimals *f = FrameSelectAnimals1;
    TStringList &job = Job();
    const std::unique_ptr<TStringList> index = LSJobAnimals::BuildJobAnimalVIDIndex();
    SelectedCount = 0;
    for (int i = 0; i < f->Count(); ++i) {
        int at = -1;
        // A listed animal whose Visual ID is not in the job's index is passed over and not
        // counted, so SelectedCount can be lower than the number ticked.
        if (!index->Find(f->Record(i)->VisualID, at))
            continue;
        // The index's object slot holds a position in the job list cast to a pointer, not an
        // object. The job list must therefore not be sorted, added to or cut between building the
        // index and the end of this loop.
        TAnimalObj *a = job.ObjectAs<TAnimalObj>(int(reinterpret_cast<qintptr>(index->Objects(at))));
        const bool ticked = f->IsTicked(i);
        // Unticked animals get SAID -1, which makes them free again for Lists on any line of a
        // suitable sex. Sires keep their mob, paddock and line, as only their Selected flag
        // changes.
        if (SelectSiresMode == 0) {
            a->MobID = ticked ? f->FrameMobID : -99;
            a->PdkID = ticked ? f->FramePdkID : -99;
            a->SAID = ticked ? f->FrameSAID : -1;
            // Only animals with a negative ID take the line's sex, and they lose it when released;
            // the others keep the sex they have.
            if (a->AnimalID < 0)
                a->SetSexText(ticked ? f->FrameSexLong() : QString());
        }
        a->Selected = ticked;
        SelectedCount += ticked ? 1 : 0;
    }
    accept();
}

void TfmSelectAnimalsIAR::btnCancelClick()
{
    TStringList &job = Job();
    job.Clear();
    // Sorting is off while the copies go back so that they are added in their saved order; the
    // saved flag is restored afterwards. Each snapshot is cloned again because release hands the
    // raw pointer to the list while FSavedAnimals keeps its own.
    job.SetSorted(false);
    for (const auto &[key, animal] : FSavedAnimals)
        job.AddObject(key, animal->Clone().release());
    job.SetSorted(FSavedSorted);
    reject();
}

bool TfmSelectAnimalsIAR::SelectAnimals(int MobID, int PdkID, int LineNo, int EnteredCount, TSexType SexType,
                                        int &SelectedCount)
{
    TfmSelectAnimalsIAR form;
    TFrameSelectAnimals *f = form.FrameSelectAnimals1;
    // Sex, line, mob and paddock must all be set before FillAnimalList, which filters on them;
    // LineNo is what OK stores as each ticked animal's SAID.
    f->SetFrameSexType(SexType);
    f->FrameSAID = LineNo;
    f->FrameMobID = MobID;
    f->FramePdkID = PdkID;
    form.SelectSiresMode = 0;
    form.lblEnteredCount->setText(QString::number(EnteredCount));
    form.FillAnimalList();
    const bool ok = KeyForms::ShowModal(&form) == QDialog::Accepted;
    SelectedCount = ok ? form.SelectedCount : 0;
    return ok;
}

bool TfmSelectAnimalsIAR::SelectAnimalsEx(int MobID, int PdkID, int LineNo, int EnteredCount, TSexType SexType,
                                          int &SelectedCount, bool &Extra)
{
    Extra = false;
    return SelectAnimals(MobID, PdkID, LineNo, EnteredCount, SexType, SelectedCount);
}

bool TfmSelectAnimalsIAR::SelectSires()
{
    TfmSelectAnimalsIAR form;
    form.setWindowTitle(QStringLiteral("Select Sires"));
    // The mode must be set before the list is filled, or the mob line filter would apply. No mob,
    // paddock or line is given because neither the sire filter nor OK uses them in this mode; the
    // chosen sires are found afterwards by their Selected flag in the job list.
    form.SelectSiresMode = 1;
    form.FrameSelectAnimals1->SetFrameSexType(sexMales);
    form.lblEntered->hide();
    form.lblEnteredCount->hide();
    form.FillAnimalList();
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}
