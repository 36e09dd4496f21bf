/*
 * Runs the wizard page that records a mating: the females, the head mated, the cost, and the sires
 * as plain figures or as mobs in a grid. The dam and sire mobs live in the wizard's shared data,
 * and a grid row finds its mob by position, so the grid and SireMobs have to change together. The
 * recalculating methods keep number, percentage, total and grid in agreement, and CheckPage turns
 * the result into what the wizard may do next. PanelNew fills the page for a new or edited job,
 * PanelExit checks it and prepares the animal pages, and PanelPost writes it, first deleting the
 * stored job when an edited one has changed.
 */
#include "vek/lspages/forms/Matings.h"

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/livestock/forms/LSMatingSeasons.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/animals/forms/SelectAnimalsFrame.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lspages/LSBreeding.h"
#include "vek/lspages/LSMatingAnimals.h"
#include "vek/lspages/forms/SelectAnimalsIAR.h"
#include "vek/lswizard/LSPageControls.h"
#include "lib/ovglob/HeaderFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSPageControls;

namespace {

// These must match the order of the header labels given to sgSires in the constructor: the date
// delegate, the grid sum, the fill and both edit methods find their cells by these numbers.
constexpr int kTallyCol = 3, kDateCol = 4;
// The dams page of a mating recorded animal by animal.
constexpr int kMatingDamsPage = 141;

// The out date column edits with a date picker whose earliest day is the job date.
class TSireDateDelegate : public QStyledItemDelegate {
public:
    // The page is the delegate's parent and so deletes it; setItemDelegateForColumn takes no
    // ownership. It also means FPage cannot outlive the page it points to.
    TSireDateDelegate(TMatingFrm *Page) : QStyledItemDelegate(Page), FPage(Page) {}
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QDateEdit(Parent);
        e->setObjectName(QStringLiteral("edSireOutDate"));
        e->setCalendarPopup(true);
        e->setMinimumDate(SysUtils::DateTimeToQDate(LSWizardData().GetJobDate()));
        return e;
    }
    // The date is read in ISO form from the cell's user role, not from its text, which follows the
    // user's date format. A mob with no out date has an empty string there, so the picker opens on
    // the job date.
    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override
    {
        const QDate d = QDate::fromString(Index.data(Qt::UserRole).toString(), Qt::ISODate);
        static_cast<QDateEdit *>(Editor)->setDate(d.isValid() ? d
                                                              : SysUtils::DateTimeToQDate(LSWizardData().GetJobDate()));
    }
    // The model is passed over on purpose: SireDateEdited decides whether the date is taken, then
    // updates the sire mob, the cell text and the user role together. Writing to the model here
    // would change the cell and leave SireMobs behind.
    void setModelData(QWidget *Editor, QAbstractItemModel *, const QModelIndex &Index) const override
    {
        const QDate d = static_cast<QDateEdit *>(Editor)->date();
        AppHooks::Guarded([this, d, row = Index.row()] { FPage->SireDateEdited(row, SysUtils::QDateToDateTime(d)); });
    }

private:
    TMatingFrm *FPage;
};

// Table items are editable by default, so the flag has to be taken away for a fixed cell. The item
// belongs to nobody until setItem hands it to the table.
QTableWidgetItem *Cell(const QString &Text, bool Editable)
{
    auto *item = new QTableWidgetItem(Text);
    item->setFlags(Editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// Adds the sire controls below the fields of the breeding page and connects the wizard panel's
// events to the methods of this class.
TMatingFrm::TMatingFrm(QWidget *Parent)
    : TBreedingPage(QStringLiteral("MatingFrm"), QStringLiteral("Record Matings"), QStringLiteral("Recording a Mating"),
                    Parent)
{
    lblNum->setText(QStringLiteral("&Number Mating"));
    reHint->setText(QStringLiteral("Fewer than all the females may be mated. The sires may be given as a percentage "
                                   "of the head mated, as a total, or by choosing the sire mobs and the number used "
                                   "from each.\n\nChoosing female mobs from more than one paddock when sires are "
                                   "recorded may make the mating reports meaningless: one paddock at a time is "
                                   "better."));
    edtPerc = BreedingNumberEdit(paDetails, "edtPerc", 2);
    edtTotalSires = BreedingNumberEdit(paDetails, "edtTotalSires", 0);
    auto *perc = new QLabel(QStringLiteral("% of Sir&es"), paDetails);
    perc->setBuddy(edtPerc);
    auto *total = new QLabel(QStringLiteral("&Total Sires"), paDetails);
    total->setBuddy(edtTotalSires);
    Details->addWidget(perc, 5, 0);
    Details->addWidget(edtPerc, 5, 1);
    Details->addWidget(total, 6, 0);
    Details->addWidget(edtTotalSires, 6, 1);
    btnSelectSires = new QPushButton(QStringLiteral("&Select Sires..."), paDetails);
    btnSelectSires->setObjectName(QStringLiteral("btnSelectSires"));
    lblSires = new QLabel(QStringLiteral("Sire selection unavaliable."), paDetails);
    lblSires->setObjectName(QStringLiteral("lblSires"));
    btClear = new QPushButton(QStringLiteral("Clear"), paDetails);
    btClear->setObjectName(QStringLiteral("btClear"));
    auto *sires = new QHBoxLayout;
    sires->addWidget(btnSelectSires);
    sires->addWidget(lblSires);
    sires->addStretch();
    sires->addWidget(btClear);
    Details->addLayout(sires, 7, 0, 1, 4);
    sgSires = new QTableWidget(0, 5, paDetails);
    sgSires->setObjectName(QStringLiteral("sgSires"));
    sgSires->setHorizontalHeaderLabels({QStringLiteral("Mob Code"), QStringLiteral("Common Name"),
                                        QStringLiteral("Paddock"), QStringLiteral("Tally"),
                                        QStringLiteral("Sire Out Date")});
    sgSires->verticalHeader()->hide();
    sgSires->horizontalHeader()->setStretchLastSection(true);
    for (const auto &[col, width] : QList<std::pair<int, int>>{{0, 95}, {1, 95}, {2, 70}, {kTallyCol, 45}})
        sgSires->setColumnWidth(col, width);
    HeaderFit::FitSectionsToTitles(sgSires->horizontalHeader());
    sgSires->setItemDelegateForColumn(kDateCol, new TSireDateDelegate(this));
    sgSires->setMinimumHeight(110);
    Details->addWidget(sgSires, 8, 0, 1, 4);
    Details->setRowStretch(8, 1);
    for (TRightEdit *e : {edtPerc, edtTotalSires})
        WireNumberEdit(e);

    // Wraps a click handler so that it runs inside AppHooks::Guarded, as the grid and date edits
    // do.
    const auto guarded = [](auto F) { return [F] { AppHooks::Guarded(F); }; };
    connect(btnSelectSires, &QPushButton::clicked, this, guarded([this] { btnSelectSiresClick(); }));
    connect(btClear, &QPushButton::clicked, this, guarded([this] {
                ClearSireGrid();
                CheckPage();
            }));
    connect(sgSires, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        // Changing a cell from code raises itemChanged just as typing does. FFillingGrid marks
        // those changes, so that filling the grid or correcting a tally does not come back in as a
        // user's edit; the date column has its own path through the delegate.
        if (FFillingGrid || ViewOnly() || Item->column() != kTallyCol)
            return;
        AppHooks::Guarded([this, row = Item->row()] { SireTallyEdited(row); });
    });

    WireAnimalFrame([this] { AnimalsChanged(); }, [this] { pcSelectChange(true); });
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) { Forwards = CanGoOn(); };
    // In animal mode the job can finish here only when the animals were picked on this page. With
    // mobs chosen instead, the animals still have to be settled on the pages that follow.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        CanFinish = CheckPage() && (!LSPageSupport::IsAnimalMode() || AnimalTabActive());
    };

    ovWizardPanel1->OnCreate = [this](QObject *) {
        TLSWizardData &w = LSWizardData();
        w.Mobs.Clear();
        w.SireMobs.Clear();
    };
    ovWizardPanel1->OnNew = [this](QObject *) { PanelNew(); };
    ovWizardPanel1->OnEntry = [](QObject *) { SetWizardCaption(); };
    ovWizardPanel1->OnExit = [this](QObject *) { PanelExit(); };
    ovWizardPanel1->OnPost = [this](QObject *) { PanelPost(); };
    // The handler already on the panel is copied before it is replaced and runs last, after this
    // page has emptied its own grid and the sire mobs in the wizard's data.
    ovWizardPanel1->OnDestroy = [this, destroy = ovWizardPanel1->OnDestroy](QObject *Sender) {
        ClearSireGrid();
        LSWizardData().SireMobs.Clear();
        if (destroy)
            destroy(Sender);
    };
}

TMatingFrm::~TMatingFrm() = default;

void TMatingFrm::ResetPage()
{
    TBreedingPage::ResetPage();
    const QString currency = SysUtils::FormatSettings().CurrencyString.trimmed();
    lblCph->setText(currency.isEmpty() ? QStringLiteral("Cost per &Head")
                                       : QStringLiteral("Cost per &Head (%1)").arg(currency));
    edtPerc->SetValue(0);
    edtTotalSires->SetValue(0);
    ClearSireGrid();
    // ClearSireGrid returns early when the grid has no rows, so the list is emptied here as well;
    // otherwise sire mobs not shown in the grid would stay in the wizard's data.
    LSWizardData().SireMobs.Clear();
}

// After the dams change, the number mated goes back to the whole female tally, so a smaller number
// typed before is lost. The total of sires is kept and its percentage worked out again: 3 sires
// are 2.5% of 120 head, but 5% once the dams come to 60.
void TMatingFrm::RebuildSelectedDams()
{
    TBreedingPage::RebuildSelectedDams();
    edtNum->SetMax(TotalFemaleTally);
    edtNum->SetValue(TotalFemaleTally);
    edtTotalCost->SetValue(edtcph->Value() * edtNum->ValueasInt());
    RecalcSirePercentage();
    CheckPage();
}

// CheckPage reads the stored flag and does not count the sire mobs again, so this has to run
// whenever the category, the job date or the way of choosing changes. The button also needs a dam
// mob, which CheckPage adds to the condition.
void TMatingFrm::UpdateSireAvailability()
{
    const TLSWizardData &w = LSWizardData();
    // Sires picked one by one need no sire mob of the category.
    SireSelectionAvailable =
        !ViewOnly() && ((AnimalTabActive() && LSPageSupport::IsAnimalMode()) ||
                        LSStockingQueries::CountSireMobs(cbStock->currentText(), w.GetJobDate(), w.Sequence()) > 0);
    btnSelectSires->setEnabled(SireSelectionAvailable);
}

// A row without a tally item, or with text that is not a whole number, counts as 0. The total of
// sires is compared with this sum to tell whether the grid still holds.
int TMatingFrm::SireGridSum() const
{
    int sum = 0;
    for (int r = 0; r < sgSires->rowCount(); ++r)
        if (const QTableWidgetItem *i = sgSires->item(r, kTallyCol))
            sum += i->text().toInt();
    return sum;
}

// Works the percentage out from the total and the head mated: 3 sires for 120 head give 2.5, and
// no head gives 0 instead of a division by zero. Sire mobs whose tallies no longer add up to the
// total are dropped, so set the total to the grid's sum before calling this if the grid is to be
// kept.
void TMatingFrm::RecalcSirePercentage()
{
    const int num = edtNum->ValueasInt();
    edtPerc->SetValue(num > 0 ? double(edtTotalSires->ValueasInt()) / num * 100 : 0);
    if (SireGridSum() != edtTotalSires->ValueasInt())
        EmptySireGrid();
}

// With FromNumber the head mated has changed: a filled grid holds the total at its sum, while
// without rows the total comes from the percentage, which is then worked out again from the
// rounded head. So 2% of 120 is 2.4, which becomes 2 sires and 1.67%. Without FromNumber the
// percentage was typed and stays as typed, and the grid survives only if its sum equals the new
// total.
void TMatingFrm::RecalcTotalSires(bool FromNumber)
{
    const int s = SireGridSum();
    const int r = LSMovements::RoundHalfEven(edtPerc->Value() / 100 * edtNum->ValueasInt());
    if (FromNumber) {
        edtTotalSires->SetValue(sgSires->rowCount() > 0 ? s : r);
        RecalcSirePercentage();
    } else {
        edtTotalSires->SetValue(r);
    }
    if (s != edtTotalSires->ValueasInt())
        EmptySireGrid();
}

// Leaves the percentage and total alone because its callers have just set them; ClearSireGrid is
// the one that zeroes them.
void TMatingFrm::EmptySireGrid()
{
    LSWizardData().SireMobs.Clear();
    sgSires->setRowCount(0);
}

void TMatingFrm::ClearSireGrid()
{
    // CheckPage calls this whenever there are no sire mobs. Without the early return, a percentage
    // or total typed without choosing mobs would be set to 0 at each check and the page could
    // never become valid.
    if (sgSires->rowCount() == 0)
        return;
    EmptySireGrid();
    edtPerc->SetValue(0);
    edtTotalSires->SetValue(0);
}

// Rebuilds the grid from SireMobs, one row for each entry in the same order, then derives the
// total and percentage from it. It marks the job as changed even when called while an edited job
// is loading, which is why PanelNew resets that mark at its end.
void TMatingFrm::FillSireGrid()
{
    const TKeyedList<TMobObj> &sires = LSWizardData().SireMobs;
    LSWizardData().JobChanged = true;
    // Sires picked one by one: each mob used the males picked from it (a mob read back with an edited job keeps
    // the head it used).
    if (AnimalTabActive())
        for (int r = 0; r < sires.Count(); ++r)
            if (sires.Objects(r)->IARTally > 0)
                sires.Objects(r)->OriginalTally = sires.Objects(r)->IARTally;
    {
        // The flag covers the whole rebuild and the scope guard lowers it even if an exception
        // leaves the block; left raised, later tally edits would be ignored.
        FFillingGrid = true;
        const auto done = qScopeGuard([this] { FFillingGrid = false; });
        sgSires->setRowCount(0);
        sgSires->setRowCount(sires.Count());
        for (int r = 0; r < sires.Count(); ++r) {
            const TMobObj *m = sires.Objects(r);
            sgSires->setItem(r, 0, Cell(m->MobCode, false));
            sgSires->setItem(r, 1, Cell(m->Group, false));
            sgSires->setItem(r, 2, Cell(m->Pdk, false));
            // The tally is fixed when animals are picked one by one, since it then counts the
            // males picked and a typed number would disagree with them. The out date can still be
            // edited in that case.
            sgSires->setItem(r, kTallyCol, Cell(QString::number(m->HeadInJob()), !ViewOnly() && !AnimalTabActive()));
            // A SireOutDate of 0 stands for no date: the cell is blank and its user role empty.
            // Otherwise the text is for the reader and the ISO string is what the date picker
            // reads back.
            QTableWidgetItem *date = Cell(m->SireOutDate > 0 ? SysUtils::DateToStr(m->SireOutDate) : QString(),
                                          !ViewOnly());
            date->setData(Qt::UserRole, m->SireOutDate > 0
                                            ? SysUtils::DateTimeToQDate(m->SireOutDate).toString(Qt::ISODate)
                                            : QString());
            sgSires->setItem(r, kDateCol, date);
        }
    }
    sgSires->setEnabled(sires.Count() > 0);
    if (sires.Count() > 0) {
        // The total takes the grid's sum before the percentage is worked out, because
        // RecalcSirePercentage would empty the grid just filled if the two differed.
        edtTotalSires->SetValue(SireGridSum());
        RecalcSirePercentage();
        CheckPage();
        sgSires->setCurrentCell(0, kTallyCol);
        sgSires->scrollToItem(sgSires->item(0, 0));
    }
    RecalcSirePercentage();
}

// Sires come either from the males picked one by one or from a list of sire mobs, depending on the
// active tab. Both ways end in FillSireGrid when the choice is accepted.
void TMatingFrm::btnSelectSiresClick()
{
    TLSWizardData &w = LSWizardData();
    if (AnimalTabActive()) {
        // The males picked one by one, regrouped into the sire mobs.
        if (TfmSelectAnimalsIAR::SelectSires())
            FillSireGrid();
        CheckPage();
        return;
    }
    // The dialog works on copies, so SireMobs is replaced only when the choice is accepted and
    // stays as it was when it is cancelled.
    TMobObjects list;
    for (int i = 0; i < w.SireMobs.Count(); ++i)
        list.push_back(LSMobObjects::CopyMobObject(*w.SireMobs.Objects(i)));
    if (LSNewMobForm::SelectSireMobs(list, cbStock->currentText())) {
        w.SireMobs.Clear();
        for (auto &m : list) {
            // A mob chosen without a number used counts as used whole: a mob of 4 goes in with 4,
            // which can then be lowered in the grid.
            if (m->OriginalTally <= 0)
                m->OriginalTally = m->Tally;
            // Mob code and paddock together make the key, so one mob standing in two paddocks
            // gives two entries: BULL in paddock 12 becomes BULL12. The key is built before the
            // mob is moved into the list, after which m is empty.
            const QString key = m->MobCode.trimmed() + QString::number(m->PdkID);
            w.SireMobs.Add(key, std::move(m));
        }
        FillSireGrid();
        return;
    }
    sgSires->setEnabled(w.SireMobs.Count() > 0);
    RecalcSirePercentage();
}

// Takes the number typed into the grid over to the sire mob, then brings the total and percentage
// into line. Text that is not a number counts as 0, and a row with no sire mob behind it is
// ignored.
void TMatingFrm::SireTallyEdited(int Row)
{
    TLSWizardData &w = LSWizardData();
    if (Row < 0 || Row >= w.SireMobs.Count())
        return;
    TMobObj *m = w.SireMobs.Objects(Row);
    bool number = false;
    int value = sgSires->item(Row, kTallyCol)->text().toInt(&number);
    if (!number)
        value = 0;
    // More head than the mob has cannot be used: 5 typed for a mob of 3 gives a beep, the note and
    // a tally of 3.
    if (value > m->HeadStanding()) {
        QApplication::beep();
        VekMessage::ShowMessageBox(w.OperationName, QStringLiteral("Please Note"),
                                   QStringLiteral("The total livestock tally for this sire mob is ...\n\n") +
                                       QString::number(m->HeadStanding()) +
                                       QStringLiteral("\n\nPlease enter a value less than or equal to this tally."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        value = m->HeadStanding();
        // Writing the corrected number raises itemChanged again; without the flag this method
        // would be entered a second time from its own correction.
        FFillingGrid = true;
        sgSires->item(Row, kTallyCol)->setText(QString::number(value));
        FFillingGrid = false;
    }
    m->OriginalTally = value;
    edtTotalSires->SetValue(SireGridSum());
    RecalcSirePercentage();
    w.JobChanged = true;
    CheckPage();
}

// A date before EarliestSireOutDate leaves both the sire mob and the cell as they were. An
// accepted one is stored in the mob and in the cell's text and user role, so the next edit opens
// on it.
void TMatingFrm::SireDateEdited(int Row, TDateTime Date)
{
    TLSWizardData &w = LSWizardData();
    if (ViewOnly() || Row < 0 || Row >= w.SireMobs.Count())
        return;
    if (Date >= EarliestSireOutDate) {
        w.SireMobs.Objects(Row)->SireOutDate = Date;
        FFillingGrid = true;
        QTableWidgetItem *item = sgSires->item(Row, kDateCol);
        item->setText(SysUtils::DateToStr(Date));
        item->setData(Qt::UserRole, SysUtils::DateTimeToQDate(Date).toString(Qt::ISODate));
        FFillingGrid = false;
    }
    w.JobChanged = true;
    CheckPage();
}

// The field just typed into is the one left alone, and those depending on it follow. With 120
// head, a cost of 5 a head gives a total of 600, and typing a total of 900 gives 7.5 a head; with
// no head the cost per head becomes 0. The percentage and the total of sires drive each other in
// the same way, and either can empty a grid that no longer agrees.
void TMatingFrm::NumberKeyUp(TRightEdit *Edit)
{
    const int num = edtNum->ValueasInt();
    if (Edit == edtNum) {
        edtTotalCost->SetValue(edtcph->Value() * num);
        RecalcTotalSires(true);
    } else if (Edit == edtcph) {
        edtTotalCost->SetValue(edtcph->Value() * num);
    } else if (Edit == edtTotalCost) {
        edtcph->SetValue(num > 0 ? edtTotalCost->Value() / num : 0);
    } else if (Edit == edtPerc) {
        RecalcTotalSires(false);
    } else if (Edit == edtTotalSires) {
        RecalcSirePercentage();
    }
}

// Enables the controls that make sense for the present entries and reports whether the page is
// valid. It is called after edits as well as by the wizard's questions and PanelExit, so it must
// be able to run repeatedly without altering valid entries.
bool TMatingFrm::CheckPage()
{
    bool ok = false;
    try {
        if (!BeginCheck())
            return false;
        const TKeyedList<TMobObj> &dams = LSWizardData().Mobs;
        // Cost and sire figures are worked out per head mated, so they stay locked until there is
        // a number to relate them to.
        edtcph->setEnabled(edtNum->ValueasInt() > 0);
        for (QWidget *w : {static_cast<QWidget *>(edtTotalCost), static_cast<QWidget *>(edtPerc),
                           static_cast<QWidget *>(edtTotalSires)})
            w->setEnabled(edtcph->isEnabled());
        btnSelectSires->setEnabled(SireSelectionAvailable && dams.Count() > 0);
        lblSires->setVisible(!SireSelectionAvailable);
        sgSires->setEnabled(btnSelectSires->isEnabled() && sgSires->rowCount() > 0);
        if (!sgSires->isEnabled() && LSWizardData().SireMobs.Count() == 0)
            ClearSireGrid();
        // Percentage and total must both be above 0. A very small percentage can fail on the total
        // alone: 0.1% of 120 head is 0.12, which rounds to no sires.
        ok = dams.Count() > 0 && edtNum->ValueasInt() > 0 && TotalFemaleTally > 0 && edtPerc->Value() > 0 &&
             edtTotalSires->ValueasInt() > 0;
        SetFinish(ok && !LSPageSupport::IsAnimalMode());
        // With animal records the animal pages follow, also for sires given as a percentage (no sire mob chosen):
        // a page that lets the sires be given so must let the job go on.
        if (ok && LSPageSupport::IsAnimalMode()) {
            bool allSires = true;
            const TKeyedList<TMobObj> &sires = LSWizardData().SireMobs;
            for (int i = 0; i < sires.Count(); ++i)
                allSires = allSires && sires.Objects(i)->HeadInJob() == sires.Objects(i)->HeadStanding();
            // The dams page has nothing to ask when the animals are already picked, or when all
            // females are mated and each sire mob is used whole. With 120 females, 120 mated skips
            // it and 95 does not. An empty sire list leaves allSires true, so sires given as a
            // figure do not force the page open.
            SkipAnimalSelection = AnimalTabActive() || (pnlNumTot->text().toInt() == edtNum->ValueasInt() && allSires);
            TWizardForm *wizard = ovWizard::WizardForm;
            // The wizard's activities are touched only while this page is the current one, and the
            // skip mark is set only after checking the position and that the entry there is the
            // dams page.
            if (wizard && wizard->CurrentForm == this) {
                if (wizard->CurrentPosition < int(wizard->Activities.size()) &&
                    wizard->Activities[size_t(wizard->CurrentPosition)]->ActivityID == kMatingDamsPage)
                    wizard->Activities[size_t(wizard->CurrentPosition)]->Skip = SkipAnimalSelection;
                wizard->Next->setEnabled(true);
            }
            SetFinish(AnimalTabActive());
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Record Matings - Error Testing Exit Status (CanFinish)"));
    }
    return ok;
}

// Prepares the page for a new job from the remembered defaults, or for an edited one from its
// stored records. The view is reset first and the way of choosing settled before any mobs are
// loaded, because the later steps depend on the active tab.
void TMatingFrm::PanelNew()
{
    TLSWizardData &w = LSWizardData();
    SetWizardCaption();
    Label8->setText(ShortFarmWord());
    // An edited job may have been moved to another day, so the earlier of its original and present
    // dates is the limit for out dates; dates valid under either one are still accepted.
    EarliestSireOutDate = w.IsEdit ? std::min(w.GetOriginalJobDate(), w.GetJobDate()) : w.GetJobDate();
    if (EarliestSireOutDate <= 0)
        EarliestSireOutDate = w.GetJobDate();
    ResetPage();
    Loading = true;
    FillFarmAndCategory();
    // Dams are picked one by one only with individual animal records in full use.
    const bool animalMode = LSPageSupport::IsAnimalMode();
    pcSelect->tabBar()->setVisible(animalMode);
    // An edited job opens the way it was recorded. A new one opens on the animals when started
    // with chosen animals, or when PanelExit last stored 1 for this choice.
    const bool byAnimals =
        animalMode && (w.IsEdit ? w.SelectByIAR : w.LoadState == 3 || LSPageSupport::GetLastLSPage() == 1);
    pcSelect->setCurrentWidget(byAnimals ? tshAnimals : paSelect);
    // Passing false sets the read-only state and SelectByIAR for the tab without emptying the
    // mobs, as a user's change of tab would.
    pcSelectChange(false);
    if (!w.IsEdit) {
        stOnlyView->hide();
        SelectID(cbFarm, LSPageSupport::LoadComboConfigID(LSPageSupport::WizFromFarmKey));
        SelectID(cbStock, LSPageSupport::LoadComboConfigID(LSPageSupport::WizStockTypeReadKey));
        FillSeasons(0);
        cbFarmChange();
        if (byAnimals && w.LoadState == 3) {
            // Started from the animal register: its chosen animals, the males among them the sires.
            Loading = false;
            FrameSelectAnimals1->ShowAnimalsFor(nullptr, true);
            AnimalsChanged();
        }
        UpdateSireAvailability();
        return;
    }
    // Covers the early returns below, so that a failed load does not leave the page in its loading
    // state.
    const auto done = qScopeGuard([this] { Loading = false; });
    LSEditRecs::TLSEditResult edit = LoadEditedDams(27);
    if (!edit.OK)
        return;
    FillSeasons(int(edit.Value[3]));
    w.SireMobs.Clear();
    stOnlyView->setVisible(!w.CanWrite || !LSSettings::LSLivestockWrite());
    if (byAnimals) {
        FrameSelectAnimals1->OriginalAnimalListClick();
        LSJobAnimals::LoadJobMatings(w.JobNo);
    }
    // Calls the base version by name: the override would put the number mated back to all females
    // and recalculate the sires before the stored figures are in place.
    TBreedingPage::RebuildSelectedDams();
    CopyDamAttributesToWork();
    const int num = edit.TotalTally;
    edtNum->SetMax(TotalFemaleTally);
    edtNum->SetValue(num);
    // The job stores totals, from which the figures per head are derived: a cost of 600 and 3
    // sires for 120 head show as 5 a head and 2.5%.
    edtcph->SetValue(Global::SafeDivide(edit.Value[1], num));
    edtPerc->SetValue(Global::SafeDivide(edit.Value[2], num) * 100);
    edtTotalCost->SetValue(edit.Value[1]);
    edtTotalSires->SetValue(LSMovements::RoundHalfEven(edit.Value[2]));
    try {
        for (const LSBreeding::TSireRow &r : LSBreeding::LoadMatingSires(w.JobNo, EarliestSireOutDate)) {
            auto m = std::make_unique<TMobObj>();
            m->MobID = r.MobID;
            m->PdkID = r.PdkID;
            m->MobCode = r.MobCode;
            m->Group = r.Group;
            m->Pdk = r.Pdk;
            m->Tally = r.CurrentMobTally;
            m->OriginalTally = r.Tally;
            m->OffFarm = r.OffFarm;
            m->SireOutDate = r.SireOutDate;
            w.SireMobs.Add(r.MobCode + QString::number(r.PdkID), std::move(m));
        }
        if (w.SireMobs.Count() > 0) {
            FillSireGrid();
            edtTotalSires->SetValue(SireGridSum());
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Editing Mob Matings\n\n"));
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    if (ViewOnly()) {
        Global::DisableChildControls(paDetails, true);
        Global::DisableChildControls(paSelect, true);
        FrameSelectAnimals1->setEnabled(false);
        sgSires->setEnabled(true);
    }
    w.LoadState = 2;
    UpdateSireAvailability();
    // Cleared after the grid is filled, since FillSireGrid sets it. If it stayed set, PanelPost
    // would delete and write again a job nobody had altered.
    w.JobChanged = false;
    Loading = false;
    CheckPage();
}

// Does its checks only when moving forwards, so going back is possible with incomplete entries.
// EAbort keeps the wizard on this page.
void TMatingFrm::PanelExit()
{
    ActivatedOnce = false;
    if (!ovWizard::WizardForm || !ovWizard::WizardForm->MovingForwards)
        return;
    if (!CheckPage())
        throw EAbort();
    SaveDefaults();
    LSPageSupport::SaveLastLSPage(AnimalTabActive() ? 1 : 0);
    if (!AnimalTabActive() && !AskSplit(edtNum->ValueasInt(), QStringLiteral("Mated")))
        throw EAbort();
    if (!LSPageSupport::IsAnimalMode())
        return;
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    // Comes after CheckPage above, which has just brought SkipAnimalSelection up to date;
    // AnimalJob passes that value on.
    LSMatingAnimals::PrepareMatingAnimalPages(AnimalJob(), LSWizardData().Mobs, LSWizardData().SireMobs);
}

LSMatingAnimals::TMatingAnimalsJob TMatingFrm::AnimalJob() const
{
    const TLSWizardData &w = LSWizardData();
    LSMatingAnimals::TMatingAnimalsJob job;
    job.JobNo = w.JobNo;
    job.Sequence = w.Sequence();
    job.JobDate = w.GetJobDate();
    job.NumberMated = edtNum->ValueasInt();
    job.Editing = w.IsEdit;
    job.ByAnimals = AnimalTabActive();
    job.Skip = SkipAnimalSelection;
    return job;
}

// Outside animal mode no pages follow for the animals, so going forwards is refused and the job
// ends with Finish. Sires given as a figure are enough here; sire mobs are not required.
bool TMatingFrm::CanGoOn()
{
    return LSPageSupport::IsAnimalMode() && CheckPage();
}

// Mobs chosen one way do not carry over to the other, so a change by the user empties dams and
// sires before the new tab fills them. Calls made while loading, or with ByUser false, stop after
// setting the state that follows from the tab.
void TMatingFrm::pcSelectChange(bool ByUser)
{
    TLSWizardData &w = LSWizardData();
    const bool byAnimals = AnimalTabActive();
    w.SelectByIAR = byAnimals;
    // The sires follow the males chosen; their number is the grid's.
    edtPerc->setReadOnly(byAnimals);
    edtTotalSires->setReadOnly(byAnimals);
    if (Loading || !ByUser)
        return;
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    w.Mobs.Clear();
    ClearSireGrid();
    w.SireMobs.Clear();
    if (byAnimals) {
        LSMatingSeasons::FillMatingSeasonCombo(cbxMatingSeason, true, SelectedMatingID(), CategoryLivestockType(),
                                               false);
        AnimalsChanged();
        return;
    }
    cbStockChange();
    RebuildSelectedDams();
}

// Rebuilds the dam mobs from the animals picked and sets the number mated to the count of females.
// Sire mobs already chosen are kept, and their percentage is worked out again against the new
// number.
void TMatingFrm::AnimalsChanged()
{
    if (!AnimalTabActive())
        return;
    TLSWizardData &w = LSWizardData();
    w.Mobs.Clear();
    // The female frame regroups the dams alone: the sire mobs chosen (or read back with an edited job) stay.
    std::vector<std::pair<QString, std::unique_ptr<TMobObj>>> sires;
    for (int i = 0; i < w.SireMobs.Count(); ++i)
        sires.emplace_back(w.SireMobs.Strings(i), LSMobObjects::CopyMobObject(*w.SireMobs.Objects(i)));
    FrameSelectAnimals1->lstAnimalsSelect();
    // Empties the list before the copies go back, so that nothing the frame may have added stands
    // beside them.
    w.SireMobs.Clear();
    for (auto &[key, mob] : sires)
        w.SireMobs.Add(key, std::move(mob));
    // A mob holds at least the animals picked from it, where its stocking records show fewer head.
    for (TKeyedList<TMobObj> *mobs : {&w.Mobs, &w.SireMobs})
        for (int i = 0; i < mobs->Count(); ++i)
            mobs->Objects(i)->Tally = std::max(mobs->Objects(i)->Tally, mobs->Objects(i)->IARTally);
    TotalFemaleTally = FrameSelectAnimals1->CountSelectedFemales();
    pnlNumTot->setText(QString::number(TotalFemaleTally));
    if (cbxMatingSeason->currentIndex() < 0)
        LSMatingSeasons::SetDefaultMatingSeason(cbxMatingSeason, CategoryLivestockType());
    edtNum->SetMax(TotalFemaleTally);
    edtNum->SetValue(TotalFemaleTally);
    edtTotalCost->SetValue(edtcph->Value() * TotalFemaleTally);
    if (w.SireMobs.Count() > 0)
        FillSireGrid();
    w.JobChanged = true;
    UpdateSireAvailability();
    CheckPage();
}

// Writes the job as a whole: an edited job is deleted and written again under the same job number,
// never altered in place. Dam attributes are checked before anything is deleted.
void TMatingFrm::PanelPost()
{
    TLSWizardData &w = LSWizardData();
    if (ViewOnly())
        return;
    if (!CheckDamAttributes())
        throw EAbort();
    const int activity = SaveActivityID(QStringLiteral("Mating"));
    GuardedSave([&] {
        if (w.IsEdit) {
            // An edited job without changes keeps its stored records and is reported with the same
            // row count as a written one.
            if (!w.JobChanged) {
                w.EntryRowCount = 1;
                return;
            }
            // If the stored job cannot be deleted, EAbort ends the save before the new one is
            // written, so the mating is not recorded twice.
            if (!LSJobServices::DeleteLSJob(w.JobNo, 0))
                throw EAbort();
        }
        LSBreeding::TMatingJob job;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.ActivityID = activity;
        job.JobDate = w.GetJobDate();
        job.EarliestOutDate = EarliestSireOutDate;
        job.NumberMated = edtNum->ValueasInt();
        job.PercentSires = edtPerc->Value();
        job.CostPerHead = edtcph->Value();
        job.MatingID = SelectedMatingID();
        job.SelectByIAR = AnimalTabActive();
        LSBreeding::PostMating(job, w.Mobs, w.SireMobs);
        w.EntryRowCount = 1;
        // The animals' own records follow the mob records and are written only when a list of
        // animals for the job exists.
        if (LSPageSupport::IsAnimalMode() && LSJobAnimals::SharedJobLists().HasJobAnimalList())
            LSMatingAnimals::WriteMatingAnimalRecords(AnimalJob(), w.SireMobs, LSJobAnimals::WizardAnimals());
    });
}
