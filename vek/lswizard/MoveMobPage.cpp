/*
 * Lets the user say how many head of each mob move and how they are shared among the destination
 * paddocks, as a wizard page or as a dialog of its own. The page's entry handler fills the grid
 * from the shared wizard data: a band of rows per mob, a row per destination. Edits pass through
 * the cell exit, which settles the number moving and then redoes the automatic or manual
 * allocation. Bands hold the movement between these steps, while the grid holds the typed text, so
 * the bands must be refreshed from the grid before saving or preparing animals.
 */
#include "vek/lswizard/MoveMobPage.h"

#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovcont/ovWizard.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Terminology.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lswizard/PastureCovers.h"
#include "vek/lswizard/StockRemain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

// The covers of the movement's paddocks, saved under the pass's move number (the job's own when edited).
void btPastureCoversClick()
{
    const TLSWizardData &w = LSWizardData();
    QList<int> sources, destinations;
    // Several mobs may stand in one paddock, so a source paddock already listed is skipped;
    // entries without an object are passed over in both lists.
    for (int i = 0; i < w.Mobs.Count(); ++i)
        if (const TMobObj *m = w.Mobs.Objects(i); m && !sources.contains(m->PdkID))
            sources << m->PdkID;
    for (int i = 0; i < w.DestPaddocks.Count(); ++i)
        if (w.DestPaddocks.Objects(i))
            destinations << w.DestPaddocks.Objects(i)->PdkID;
    LSWizard::ShowPastureCovers(sources, destinations, w.IsEdit ? w.JobNo : LSMovements::PastureMoveNo(),
                                LSJobServices::LSEditJobDate);
}

} // namespace

namespace {

// Column positions in the grid. The titles, the widths and the read-only column lists, which are
// written as plain numbers in text, follow this order, so a column added or moved here must be
// changed there too.
enum TColumn { cMob, cGroup, cCS, cLU, cBW, cDaysIn, cTally, cMoving, cEllipsis, cAllocation, cDestination };

// Reads a count from cell text, cutting any fraction towards zero: "12.9" gives 12 and "-3.7"
// gives -3. Empty or unreadable text gives 0, so callers cannot tell a blank cell from a typed
// zero.
int IntOf(const QString &Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? int(std::trunc(v)) : 0;
}

// Falls back to "Paddock" when the farm's terminology has no word set, so that messages built with
// it still read properly.
QString PaddockWord()
{
    const QString word = Global::FarmPaddockTerms().Paddock;
    return word.isEmpty() ? QStringLiteral("Paddock") : word;
}

} // namespace

// Builds the controls and hooks up the grid and wizard handlers but loads no data; the rows arrive
// when OnEntry calls BuildGrid. The OK and Cancel buttons stay hidden here because the wizard has
// its own, and ShowLivestockMovements shows them for the dialog.
TMoveMobfrm::TMoveMobfrm(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("MoveMobfrm"));
    setWindowTitle(QStringLiteral("Livestock Movements"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    outer->addWidget(ovWizardPanel1, 1);
    auto *panel = new QVBoxLayout(ovWizardPanel1);
    paTitle = new QLabel(QStringLiteral("Move Livestock Mobs from Paddock to Paddock"), ovWizardPanel1);
    QFont f = paTitle->font();
    f.setBold(true);
    paTitle->setFont(f);
    panel->addWidget(paTitle);
    // This label doubles as the view-only flag: BuildGrid shows it when the user may not write,
    // and the saving code reads its visibility.
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), paTitle);
    stOnlyView->hide();

    AllocMethod = new QWidget(ovWizardPanel1);
    auto *am = new QHBoxLayout(AllocMethod);
    rbLabel = new QLabel(QStringLiteral("Livestock allocation method"), AllocMethod);
    rbAuto = new QRadioButton(QStringLiteral("&Automatic  (\"Gates open\") "), AllocMethod);
    rbAuto->setChecked(true);
    rbManual = new QRadioButton(QStringLiteral("&Manual   (\"Gates closed\")"), AllocMethod);
    DefaultMoveMode = new QCheckBox(QStringLiteral("Set as Default Method"), AllocMethod);
    DefaultMoveMode->setToolTip(QStringLiteral("To make \"Manual\" your default mode"));
    am->addWidget(rbLabel);
    am->addWidget(rbAuto);
    am->addWidget(rbManual);
    am->addWidget(DefaultMoveMode);
    am->addStretch();
    panel->addWidget(AllocMethod);

    Grid = new TovStringGrid(ovWizardPanel1);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    Grid->SetOptions(goEditing | goTabs | goAlwaysShowEditor | goVertLine | goHorzLine);
    Grid->SetColCount(11);
    Grid->SetRowCount(2);
    Grid->SetTitles({QStringLiteral("Mob Code"), QStringLiteral("Common or Group Name"), QStringLiteral("Cond.~Score"),
                     QStringLiteral("L.U.~Rating"), QStringLiteral("Body~Wgt"), QStringLiteral("Days~In"),
                     QStringLiteral("Tally"), QStringLiteral("Total~Moved"), QString(),
                     QStringLiteral("Paddock~Allocation"), QStringLiteral("Destination~Paddock")});
    Grid->SetColFormats({QStringLiteral("%s"), QStringLiteral("%s"), QStringLiteral("%d"), QStringLiteral("%d"),
                         QStringLiteral("%d"), QStringLiteral("%d"), QStringLiteral("%d"), QStringLiteral("%d"),
                         QStringLiteral("%s"), QStringLiteral("%d")});
    Grid->SetTitleHeight(35);
    Grid->SetAlternateColours(true);
    // The read-only cells of every band on one light colour, the bands parted by the line at their bottom.
    Grid->SetColour1(QColor(226, 232, 246));
    Grid->SetColour2(QColor(226, 232, 246));
    Grid->SetDrawLineAtSectionBottom(true);
    Grid->setEllipseColumn(cEllipsis);
    Grid->setEllipseWidth(12);
    // One width per TColumn entry; the loop below relies on there being eleven.
    const int widths[] = {200, 135, 36, 35, 30, 29, 32, 37, 12, 55, 91};
    for (int c = 0; c < 11; ++c)
        Grid->SetColWidths(c, widths[c]);
    panel->addWidget(Grid, 1);

    auto *bottom = new QHBoxLayout;
    laEditPastureCovers = new QLabel(
        QStringLiteral("Editing of Pasture Covers is available through the Paddock Activities Diary"), ovWizardPanel1);
    laEditPastureCovers->hide();
    btPastureCovers = new QPushButton(QStringLiteral("Pasture Covers..."), ovWizardPanel1);
    btPastureCovers->setObjectName(QStringLiteral("btPastureCovers"));
    btPastureCovers->hide();
    connect(btPastureCovers, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([] { btPastureCoversClick(); }); });
    bottom->addWidget(laEditPastureCovers);
    bottom->addWidget(btPastureCovers);
    bottom->addStretch();
    panel->addLayout(bottom);

    auto *buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    outer->addLayout(buttons);
    btOK->hide();
    btCancel->hide();
    resize(744, 440);

    Grid->OnCellExit = [this](TovStringGrid *, int OldCol, int OldRow, int, int, bool &Accept) {
        AppHooks::Guarded([&] { GridCellExit(OldCol, OldRow, Accept); });
    };
    Grid->OnEllipseClick = [this](TovStringGrid *) { AppHooks::Guarded([this] { DoStockRemaining(); }); };
    // While a cell is being edited the in-place editor has the keyboard focus, so the filter has
    // to sit on both it and the grid for the navigation keys to work.
    Grid->installEventFilter(this);
    if (Grid->InplaceEditor())
        Grid->InplaceEditor()->installEventFilter(this);
    // The clicked signal comes from the user and not from setChecked, so code that sets these
    // buttons must call rbManualClick itself when the allocations should follow.
    connect(rbAuto, &QRadioButton::clicked, this, [this] { AppHooks::Guarded([this] { rbManualClick(); }); });
    connect(rbManual, &QRadioButton::clicked, this, [this] { AppHooks::Guarded([this] { rbManualClick(); }); });
    connect(DefaultMoveMode, &QCheckBox::clicked, this, [this](bool Checked) {
        rbManual->setChecked(Checked);
        // Unchecking the checked button of an exclusive pair has no effect in Qt, so going back to
        // automatic needs rbAuto to be checked explicitly.
        if (!Checked)
            rbAuto->setChecked(true);
        // Failing to store the default is ignored: the chosen method still applies to the present
        // movement.
        try {
            ConfigFiler::SetConfigBoolean(1, QStringLiteral("LSMoveMode"), Checked);
        } catch (const Exception &) {
        }
        AppHooks::Guarded([this] { rbManualClick(); });
    });

    ovWizardPanel1->OnEntry = [this](QObject *) {
        // The covers of the paddocks involved are recorded for a new job; an edited job's are edited elsewhere.
        const bool pasture = BrowseSupport::ModuleSwitches().Pasture;
        btPastureCovers->setVisible(pasture);
        btPastureCovers->setEnabled(!LSWizardData().IsEdit);
        laEditPastureCovers->setVisible(pasture && LSWizardData().IsEdit);
        try {
            BuildGrid();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - ovWizardPanelEntry"));
        }
    };
    ovWizardPanel1->OnActivate = [this](QObject *) {
        // Ends the quiet period begun in BuildGrid; from here on, leaving a cell is acted upon.
        Loading = false;
        ShowFromFirstColumn();
        if (Grid->isVisible() && Grid->isEnabled())
            Grid->setFocus();
    };
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = UpdateFinishButton(); };
    // With individual animals a movement of mobs goes on to choose its animals.
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &Backwards) {
        // A movement started from the map has no earlier page to return to. Going forwards needs
        // individual animals still to be chosen, so it is refused when they were already selected
        // (SelectByIAR), when there are no bands, and in the stand-alone dialog.
        Backwards = !LSWizardData().FromMap;
        Forwards = LSPageSupport::IsAnimalMode() && !LSWizardData().SelectByIAR && !Bands.empty() && !StandAlone;
    };
    ovWizardPanel1->OnExit = [this](QObject *) {
        TLSWizardData &w = LSWizardData();
        // Leaving forwards, or leaving an edited job or a form outside the wizard, keeps the
        // entries: the cell still being edited is settled first, so that the animal preparation
        // sees its final number. Going back in a new job drops the bands, and BuildGrid makes them
        // again on the next entry.
        if (w.IsEdit || !ovWizard::WizardForm || ovWizard::WizardForm->MovingForwards || StandAlone) {
            // The cell exit may open a dialog or a message box, so the busy cursor is cleared
            // before it.
            Global::ResetBusyCursor();
            bool accept = true;
            GridCellExit(Grid->Col(), Grid->Row(), accept);
            if (LSPageSupport::IsAnimalMode() && !StandAlone)
                PrepareAnimalMoves();
        } else {
            Bands.clear();
            Grid->SetRowCount(2);
        }
    };
    ovWizardPanel1->OnPost = [this](QObject *) { Post(); };
    ovWizardPanel1->OnDestroy = [this](QObject *) { Bands.clear(); };
}

TMoveMobfrm::~TMoveMobfrm() = default;

int TMoveMobfrm::DestinationCount() const
{
    return LSWizardData().DestPaddocks.Count();
}

void TMoveMobfrm::ShowFromFirstColumn()
{
    // Built while hidden, the grid scrolled to its current column: show it from the first.
    Grid->horizontalScrollBar()->setValue(0);
}

// Turns a grid row into an index into Bands. Row 0 is the title, so with 3 destinations a band
// whose first row is 4 gives (4 - 1) / 3 = 1, the second band. Taking at least 1 destination
// avoids a division by zero.
int TMoveMobfrm::BandOfRow(int Row) const
{
    const int n = std::max(DestinationCount(), 1);
    return (LSPickLists::GetBandFirstRow(Row, n) - 1) / n;
}

// With a single destination there is nothing to share out, so automatic is forced and the method
// controls are disabled; two or more enable them. BuildGrid depends on this having run, as it
// tests whether rbManual is enabled.
bool TMoveMobfrm::UpdateAllocationMethodPanel()
{
    const int n = DestinationCount();
    if (n == 0)
        return true;
    if (n <= 1)
        rbAuto->setChecked(true);
    const bool enabled = n >= 2;
    AllocMethod->setEnabled(enabled);
    for (QWidget *w : QList<QWidget *>{rbLabel, rbAuto, rbManual, DefaultMoveMode})
        w->setEnabled(enabled);
    return true;
}

// Rebuilds bands, areas and grid from the wizard data. It returns false when there are no
// destinations or when an error was shown.
bool TMoveMobfrm::BuildGrid()
{
    TLSWizardData &w = LSWizardData();
    // Stays set after a successful build until OnActivate clears it. Meanwhile GridCellExit
    // returns at once, so placing the current cell below cannot open the stock dialog.
    Loading = true;
    try {
        if (!UpdateAllocationMethodPanel() || w.DestPaddocks.Count() == 0)
            return false;
        const int n = w.DestPaddocks.Count();
        Grid->SetColCount(11);
        if (!w.IsEdit) {
            // The stored default counts only where there is a choice of method. If it cannot be
            // read, manual stays false and automatic is used.
            if (rbManual->isEnabled()) {
                bool manual = false;
                try {
                    manual = ConfigFiler::GetConfigBoolean(1, QStringLiteral("LSMoveMode"), false);
                } catch (const Exception &) {
                }
                DefaultMoveMode->setChecked(manual);
                rbManual->setChecked(manual);
                rbAuto->setChecked(!manual);
            }
        } else {
            // An edited job opens in manual mode so that its own allocations stand instead of
            // being shared out afresh by area.
            rbManual->setChecked(true);
            DefaultMoveMode->setChecked(false);
        }
        Bands = LSMovements::BuildMoveBands(w.Mobs, n, w.IsEdit, w.JobNo, &w.DestPaddocks);
        // Areas runs parallel to the destinations, one entry for each; a destination without an
        // object counts as 0 so that the positions still match.
        Areas.clear();
        for (int j = 0; j < n; ++j)
            Areas << (w.DestPaddocks.Objects(j) ? w.DestPaddocks.Objects(j)->DSEArea : 0);
        // These are TColumn positions as text: mob, days in and tally are fixed, 7 is the number
        // moving, 9 the allocation and 10 the destination. rbManualClick builds the same list when
        // the method changes, so the two must be kept alike.
        QStringList readOnlyCols{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("6")};
        if (w.SelectByIAR && !StandAlone)
            readOnlyCols << QStringLiteral("7");
        readOnlyCols << QStringLiteral("10");
        if (rbAuto->isChecked())
            readOnlyCols << QStringLiteral("9");
        Grid->SetReadOnlyCols(readOnlyCols);
        Grid->SetFrequency(n);
        QStringList readOnlyCells;
        // One title row plus a row per band and destination: 2 mobs and 3 destinations give 2 * 3
        // + 1 = 7 rows. At least 2 are kept so that a row remains below the title, and the cells
        // are blanked because rows left from an earlier build may hold old text.
        Grid->SetRowCount(std::max(2, int(Bands.size()) * n + 1));
        for (int r = 1; r < Grid->RowCount(); ++r)
            for (int c = 0; c < 11; ++c)
                Grid->SetCells(c, r, QString());
        for (const LSMovements::TMoveBand &band : Bands) {
            const int r = band.FirstRow;
            const TMobObj &mob = *band.Mob;
            Grid->SetCells(cMob, r, mob.MobCode + QStringLiteral(" (") + mob.Pdk + QLatin1Char(')'));
            Grid->SetCells(cGroup, r, band.Group);
            Grid->SetCells(cCS, r, band.CS);
            Grid->SetCells(cLU, r, band.LU);
            Grid->SetCells(cBW, r, band.BW);
            Grid->SetCells(cDaysIn, r, band.DaysIn);
            Grid->SetCells(cTally, r, QString::number(mob.Tally));
            Grid->SetCells(cMoving, r, QString::number(band.Mod.Moving));
            for (int j = 0; j < n; ++j) {
                // Values that belong to the whole mob are edited on the band's first row, so
                // columns 0 to 8 are locked on the others. Entries read "column,row": for a band
                // starting at row 4 its second row adds "0,5" to "8,5".
                if (j > 0)
                    for (int c = 0; c <= cEllipsis; ++c)
                        readOnlyCells << QStringLiteral("%1,%2").arg(c).arg(r + j);
                Grid->SetCells(cAllocation, r + j, band.Allocations.value(j));
                QString name = w.DestPaddocks.Strings(j);
                // The list text may carry further details after the name, parted by a run of at
                // least 12 spaces. "Hill", 12 spaces and "4.2" gives "Hill"; a leading tab is
                // dropped first.
                name = name.startsWith(u'\t') ? name.mid(1) : name.trimmed();
                const int gap = name.indexOf(QString(12, u' '));
                if (gap >= 0)
                    name = name.left(gap).trimmed();
                Grid->SetCells(cDestination, r + j, name);
            }
            // With several destinations the band's last allocation cell cannot be typed in: a band
            // at row 4 with 3 destinations locks "9,6".
            if (n > 1)
                readOnlyCells << QStringLiteral("%1,%2").arg(cAllocation).arg(r + n - 1);
        }
        Grid->SetReadOnlyCells(readOnlyCells);
        // Computes the first allocations of a new job. An edited job is left out because this call
        // would overwrite the allocations just loaded.
        if (!Bands.empty() && !w.IsEdit)
            rbManualClick();
        Grid->SetCol(cMoving);
        Grid->SetRow(1);
        ShowFromFirstColumn();
        if (!LSSettings::LSLivestockWrite()) {
            stOnlyView->show();
            AllocMethod->setEnabled(false);
            Grid->setEnabled(false);
        }
        Grid->update();
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - Init"));
        return false;
    }
}

// Applies the chosen allocation method to every band, replacing the allocations in the grid.
// BuildGrid also calls it for a new job.
void TMoveMobfrm::rbManualClick()
{
    const int n = DestinationCount();
    if (n == 0)
        return;
    try {
        QStringList readOnlyCols{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("6")};
        if (LSWizardData().SelectByIAR && !StandAlone)
            readOnlyCols << QStringLiteral("7");
        readOnlyCols << QStringLiteral("10");
        if (rbAuto->isChecked()) {
            readOnlyCols << QStringLiteral("9");
            Grid->SetReadOnlyCols(readOnlyCols);
            // The allocation column has just become read-only, so the current cell goes to the
            // number moving, which the user can still edit.
            Grid->SetCol(cMoving);
            DoAutoAllocation();
        } else {
            Grid->SetReadOnlyCols(readOnlyCols);
            // Manual mode starts with the whole number on the first destination: 120 moving to 3
            // paddocks gives 120, 0, 0, for the user to spread out.
            for (const LSMovements::TMoveBand &band : Bands) {
                Grid->SetCells(cAllocation, band.FirstRow, Grid->Cells(cMoving, band.FirstRow));
                for (int j = 1; j < n; ++j)
                    Grid->SetCells(cAllocation, band.FirstRow + j, QStringLiteral("0"));
            }
            Grid->SetCol(cAllocation);
        }
        Grid->update();
    } catch (...) {
        Loading = false;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - rbAllocation"));
    }
}

// Shares each band's moving number among the destinations by their areas and writes the result to
// the allocation cells. It returns false when an error was caught, and GridCellExit then refuses
// to leave the cell.
bool TMoveMobfrm::DoAutoAllocation()
{
    const int n = DestinationCount();
    if (n == 0)
        return true;
    try {
        double total = 0;
        for (double a : Areas)
            total += a;
        // Without any area there is nothing to share by, so the allocations stay as they are. The
        // message is held back while the form is hidden, as this also runs during the build, and
        // true is returned so that the user is not held in the cell.
        if (total < 0.00001) {
            if (isVisible())
                VekMessage::ShowMessageBox(QStringLiteral("Auto Mob Allocations..."), QStringLiteral("Please Note"),
                                           QStringLiteral("\nUnable to preform Auto Allocation, no grazable areas are "
                                                          "defined in %1 record")
                                               .arg(PaddockWord()),
                                           1, 2);
            return true;
        }
        for (const LSMovements::TMoveBand &band : Bands) {
            const QList<int> shares = LSMovements::AutoAllocation(IntOf(Grid->Cells(cMoving, band.FirstRow)), Areas);
            for (int j = 0; j < shares.size(); ++j)
                Grid->SetCells(cAllocation, band.FirstRow + j, QString::number(shares[j]));
        }
        UpdateFinishButton();
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - Do Auto Allocation"));
        return false;
    }
}

// Checks a band's typed allocations against MovingTotal through LSMovements::ManualAllocation.
// BandRow must be the band's first row, and there must be at least one destination, which both
// callers check before calling. False means the user has been told to adjust the numbers.
bool TMoveMobfrm::DoManualAllocation(int BandRow, int MovingTotal)
{
    const int n = DestinationCount();
    try {
        QStringList cells;
        for (int j = 0; j < n; ++j)
            cells << Grid->Cells(cAllocation, BandRow + j);
        // The edited destination's place within the band. With a band at row 4 and 3 destinations,
        // row 6 gives 2; a current row outside the band is brought to its nearest end.
        const int current = std::clamp(Grid->Row() - BandRow, 0, n - 1);
        const bool ok = LSMovements::ManualAllocation(Grid->Cells(cMoving, BandRow), cells, current, MovingTotal);
        // Written back before the result is tested, so the grid shows the cells as the check left
        // them even when it refuses.
        for (int j = 0; j < n; ++j)
            Grid->SetCells(cAllocation, BandRow + j, cells[j]);
        if (!ok) {
            QApplication::beep();
            VekMessage::ShowMessageBox(
                QStringLiteral("Manual Mob Allocations..."), QStringLiteral("Please Note"),
                QStringLiteral("Please Adjust your Manual Allocation for this %1").arg(PaddockWord()) +
                    QStringLiteral(" ... \n\nYou cannot allocate more than your Total Moving livestock."),
                5, 2);
            return false;
        }
        UpdateFinishButton();
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              LSWizardData().OperationName + QStringLiteral(" Do Manual Alloc"));
        return false;
    }
}

// Runs when a cell is left, by moving on, by a key that stays in place, or before leaving the page
// or saving. It settles the number moving first and the allocations after it, since the second
// depend on the first. Accept is set to false when the allocation fails, which keeps the user in
// the cell.
void TMoveMobfrm::GridCellExit(int OldCol, int OldRow, bool &Accept)
{
    const int n = DestinationCount();
    if (n == 0 || Loading || OldRow < 1 || Bands.empty())
        return;
    try {
        // A new body weight recalculates the L.U. rating when that setting is on; text that is no
        // number, or a weight of zero or less, leaves the rating alone.
        if (OldCol == cBW) {
            bool ok = false;
            const double weight = Grid->Cells(cBW, OldRow).trimmed().toDouble(&ok);
            if (LSSettings::AutoUpdateLU() && ok && weight > 0)
                Grid->SetCells(cLU, OldRow, QString::asprintf("%2.2f", LSGrazingCalcs::CalcDSEFromWeight(weight)));
        }
        if (OldCol != cMoving && OldCol != cAllocation)
            return;
        const int first = LSPickLists::GetBandFirstRow(OldRow, n);
        LSMovements::TMoveBand &band = Bands[size_t(BandOfRow(OldRow))];
        const int moved = IntOf(Grid->Cells(cMoving, first));
        const int tally = IntOf(Grid->Cells(cTally, first));
        if (Grid->Cells(cMoving, first).trimmed().isEmpty())
            Grid->SetCells(cMoving, first, QStringLiteral("0"));
        if (Grid->Cells(cAllocation, OldRow).trimmed().isEmpty())
            Grid->SetCells(cAllocation, OldRow, QStringLiteral("0"));
        // An unchanged number is just written back in plain form, so "50.0" becomes "50". A
        // changed one goes through DoStockRemaining, which asks what becomes of the stock left
        // behind.
        if (moved == band.Mod.Moving) {
            Grid->SetCells(cMoving, first, QString::number(moved));
        } else if (!DoStockRemaining()) {
            Grid->SetCells(cMoving, OldRow, QString::number(tally));
            band.Mod = LSMovements::TModObj();
            band.Mod.Moving = tally;
        }
        // Read again because DoStockRemaining may have put another number in the cell than the one
        // typed.
        const int movedNow = IntOf(Grid->Cells(cMoving, first));
        if (rbManual->isChecked()) {
            int sum = 0;
            for (int j = 0; j < n; ++j)
                sum += IntOf(Grid->Cells(cAllocation, first + j));
            // Leaving an allocation cell checks it as typed. Leaving the moving cell matters when
            // the allocations no longer add up: with 60 moving and 50, 0, 0 allocated, the first
            // destination is set to 60 before the check.
            if (OldCol == cAllocation || movedNow != sum) {
                if (OldCol != cAllocation)
                    Grid->SetCells(cAllocation, first, Grid->Cells(cMoving, first));
                Accept = DoManualAllocation(first, movedNow);
                if (!Accept)
                    Grid->setFocus();
            }
        } else if (OldCol == cMoving) {
            Accept = DoAutoAllocation();
            if (!Accept)
                Grid->setFocus();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - Grid Cell Exit"));
    }
}

// Opens the dialog that accounts for stock added, removed or left behind in the current row's
// band, then brings the moving number and the allocations into line. True means the question was
// dealt with, even by cancelling; false means there was no band or an error occurred.
bool TMoveMobfrm::DoStockRemaining()
{
    const int n = DestinationCount();
    if (n == 0 || Bands.empty())
        return false;
    bool result = false;
    try {
        const int row = std::max(Grid->Row(), 1);
        const int first = LSPickLists::GetBandFirstRow(row, n);
        LSMovements::TMoveBand &band = Bands[size_t(BandOfRow(row))];
        const int moved = IntOf(Grid->Cells(cMoving, first));
        const int tally = IntOf(Grid->Cells(cTally, first));
        QString farm, pdk;
        LSPickLists::GetPaddockAndFarm(band.Mob->PdkID, farm, pdk);
        // With individual animals the dialog is not used: the typed number stands and band.Mod is
        // left unchanged.
        if (LSPageSupport::IsAnimalMode()) {
            UpdateFinishButton();
            return true;
        }
        TStockRemain dialog(this);
        dialog.JobNo = LSWizardData().JobNo;
        dialog.MobID = band.Mob->MobID;
        dialog.PdkID = band.Mob->PdkID;
        dialog.LineNo = -first;
        dialog.OriginalTally = tally;
        const QString word = PaddockWord().toLower();
        dialog.setWindowTitle(QStringLiteral("Alter Livestock Numbers / Leave some in original ") + word);
        dialog.lblLeavingPaddockName->setText(QStringLiteral("in %1").arg(word + u' ' + pdk));
        dialog.lblMoving2->setText(QStringLiteral("into new %1").arg(word + QStringLiteral(" (s)")));
        dialog.pnlTitle->setText(QStringLiteral("Move Livestock out of %1 in mob ").arg(tally) +
                                 Grid->Cells(cMob, first));
        dialog.lblAdd1->setText(QStringLiteral("to original number of %1").arg(tally));
        dialog.lblRemove1->setText(QStringLiteral("from original number of %1").arg(tally));
        // Prefilled on a copy, so that cancelling leaves the band's own figures as they were.
        LSMovements::TModObj start = band.Mod;
        LSMovements::PrefillStockRemain(start, tally, moved, LSSettings::IsCattleStation());
        dialog.SetValues(start);
        dialog.UpdateTotals(nullptr);
        dialog.FormShow();
        // ExecStockRemain, when set, answers in place of the modal dialog.
        const int answer = ExecStockRemain ? ExecStockRemain(dialog) : dialog.exec();
        if (answer == QDialog::Accepted)
            band.Mod = dialog.Values();
        // Written from the band in either case, so cancelling undoes the typing: with 50 agreed
        // before and 40 typed, the cell returns to 50.
        Grid->SetCells(cMoving, first, QString::number(band.Mod.Moving));
        if (rbManual->isChecked()) {
            Grid->SetCells(cAllocation, first, QString::number(band.Mod.Moving));
            DoManualAllocation(first, tally);
        } else {
            DoAutoAllocation();
        }
        result = true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - Do Stock Remaining"));
    }
    UpdateFinishButton();
    return result;
}

// Tells whether the movement can be finished from this page. In animal mode that needs the animals
// to have been selected beforehand; otherwise the user has to go on and choose them.
bool TMoveMobfrm::UpdateFinishButton()
{
    bool can = true;
    if (LSPageSupport::IsAnimalMode())
        can = LSWizardData().SelectByIAR;
    // The Commit button is shared by the wizard's pages, so it is touched only while this page is
    // the current one.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(can);
    return can;
}

void TMoveMobfrm::ReadBands()
{
    const int n = DestinationCount();
    for (LSMovements::TMoveBand &band : Bands) {
        const int r = band.FirstRow;
        band.Group = Grid->Cells(cGroup, r);
        band.CS = Grid->Cells(cCS, r);
        band.LU = Grid->Cells(cLU, r);
        band.BW = Grid->Cells(cBW, r);
        band.DaysIn = Grid->Cells(cDaysIn, r);
        band.Allocations.clear();
        for (int j = 0; j < n; ++j)
            band.Allocations << Grid->Cells(cAllocation, r + j);
    }
}

// Fills the shared lists from which the animals of the movement are chosen: a row per mob and
// destination, plus the animals of those mobs. It does nothing when the animals were selected
// beforehand, as refilling would discard that selection.
void TMoveMobfrm::PrepareAnimalMoves()
{
    using namespace LSAnimalContext;
    TLSWizardData &w = LSWizardData();
    if (w.SelectByIAR)
        return;
    Global::BeginBusyCursor();
    // Restores the cursor on every way out, including an exception.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    ReadBands();
    TAnimalJobContext &ctx = AnimalJobContext();
    ctx.SelectAnimalMode = samMobMove;
    // isVisibleTo is used because isVisible would be false whenever the page itself is not on
    // screen, even with the label switched on.
    ctx.SelectAnimalViewOnly = stOnlyView->isVisibleTo(this);
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    animals.Clear();
    ctx.MoveUnidentifiedCounts.clear();
    // For an edited job its stored animals are loaded first; they are compared with the full list
    // at the end to restore the selection.
    if (w.IsEdit) {
        LSJobAnimals::JobAnimals().Clear();
        LSJobAnimals::AddJobAnimalsToList(w.JobNo);
    }
    const auto &dests = w.DestPaddocks;
    for (const LSMovements::TMoveBand &band : Bands) {
        if (!band.Mob)
            continue;
        const TMobObj &mob = *band.Mob;
        const QString pdk = RegisterUtils::GetPaddockName(mob.PdkID);
        // Remembers where this band's rows begin, so that the unidentified count below goes to
        // them and not to the rows of earlier mobs.
        const int firstRow = PageRows().size();
        for (int j = 0; j < dests.Count(); ++j) {
            // A missing allocation, or text that is not a whole number, counts as 0; the row is
            // still added so that the destination can be offered.
            const int allocated = j < band.Allocations.size() ? band.Allocations[j].trimmed().toInt() : 0;
            LSJobAnimals::AddToMobPdkList(mob.MobCode, pdk, QString(), QString(), mob.MobID, mob.PdkID,
                                          dests.Objects(j) ? dests.Objects(j)->PdkID : 0, nullptr, allocated, 0, 0,
                                          allocated, 0, 0);
        }
        int identified = 0;
        if (w.IsEdit) {
            LSJobAnimals::LoadMobPdkAnimalsForJob(w.JobNo, w.Sequence(), mob.MobID, w.GetJobDate(), mob.PdkID, animals,
                                                  identified);
        } else {
            MobPdkAnimals::TMobPdkQuery query;
            query.MobID = mob.MobID;
            query.PdkID = mob.PdkID;
            query.Sequence = w.Sequence();
            query.Date = w.GetJobDate();
            identified = MobPdkAnimals::LoadAnimalsInMobPdkEx(query, &animals, true);
        }
        const QList<TGridObj *> rows = PageRows();
        // Head of the mob not covered by an identified animal: a tally of 100 with 80 animals
        // found leaves 20. The same number goes on each of the mob's destination rows, so it is a
        // total for the mob and not a share per destination.
        for (int i = firstRow; i < rows.size(); ++i)
            RowUnidentifiedAvailable(*rows[i]) = mob.Tally - identified;
        ctx.MoveUnidentifiedCounts.insert(MoveUnidentifiedKey(mob.MobID, mob.PdkID), mob.Tally - identified);
    }
    const TStringList &stored = LSJobAnimals::JobAnimals();
    for (int i = 0; i < animals.Count(); ++i)
        if (auto *a = animals.ObjectAs<TAnimalObj>(i)) {
            // Animals already stored with the edited job come up selected. The others lose any
            // destination, so none is left over from earlier use of the list.
            a->Selected = w.IsEdit && stored.IndexOf(a->GetAnimalIDText()) >= 0;
            if (!a->Selected)
                AnimalDestPdkID(*a) = 0;
        }
    // When whole mobs go by the automatic method there is nothing to pick, so the animals are
    // assigned at once. Edited jobs keep their stored selection instead.
    if (!w.IsEdit && AreWholeMobsMoved() && rbAuto->isChecked())
        AssignWholeMobAnimals();
}

void TMoveMobfrm::Post()
{
    ReadBands();
    LSMovements::SaveMovement(Bands, LSWizardData().DestPaddocks, stOnlyView->isVisibleTo(this), false);
}

// Confirms the stand-alone dialog. The cell being edited is settled and the page's exit run before
// the bands are read, so the saved movement includes the last number typed. The dialog closes only
// if saving succeeds; otherwise it stays open with the entries intact.
void TMoveMobfrm::btOKClick()
{
    bool accept = true;
    GridCellExit(Grid->Col(), Grid->Row(), accept);
    if (ovWizardPanel1->OnExit)
        ovWizardPanel1->OnExit(this);
    ReadBands();
    if (LSMovements::SaveStandAloneMovement(Bands, LSWizardData().DestPaddocks, stOnlyView->isVisibleTo(this)))
        if (auto *dialog = qobject_cast<QDialog *>(window()))
            dialog->accept();
}

bool TMoveMobfrm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Delayed until the event loop runs again, so that the scrolling comes after the grid has
    // finished showing itself.
    if (Watched == Grid && Event->type() == QEvent::Show)
        QTimer::singleShot(0, Grid, [this] { ShowFromFirstColumn(); });
    if ((Watched == Grid || Watched == Grid->InplaceEditor()) && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        bool taken = false;
        try {
            // The navigation keys are tried first; a key they do not take falls through to the
            // checks below and then to the normal handling.
            taken = GridKeyDown(key->key(), key->modifiers());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Mob Move Form - Grid Key Down"));
            // After an error the key counts as used, so the grid does not act on it as well.
            taken = true;
        }
        if (taken)
            return true;
        const int col = Grid->Col();
        // Livestock are counted in whole heads, so the locale's decimal and thousands separators
        // are swallowed in the two count columns.
        if ((col == cMoving || col == cAllocation) &&
            (key->text() == QLocale().decimalPoint() || key->text() == QLocale().groupSeparator()))
            return true;
        // Space or Alt+Down opens the stock dialog from the moving column, like the ellipsis
        // button. Alt+Down gets this far because GridKeyDown declines Down when Alt is held.
        if (col == cMoving &&
            (key->key() == Qt::Key_Space || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)))) {
            AppHooks::Guarded([this] { DoStockRemaining(); });
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Finds the next column that can be edited on the current row, or -1. In automatic mode, on the
// first row of a band, going forwards from 4 gives 7; from 7 it passes the ellipsis and the locked
// 9 and 10, wraps and gives 1. The result may be the starting column itself when no other is
// editable.
int TMoveMobfrm::NextEditableColumn(int Column, bool Forwards, bool Wrap, int Depth)
{
    const int row = Grid->Row(), step = Forwards ? 1 : -1;
    for (int c = Column + step; c >= 0 && c < Grid->ColCount(); c += step)
        if (c != Grid->EllipseColumn() && !Grid->IsReadOnlyColumn(c) && !Grid->IsReadOnlyCell(c, row))
            return c;
    // Depth permits a single wrap, so a row without editable cells ends in -1 instead of recursing
    // without end.
    if (Wrap && Depth == 0)
        return NextEditableColumn(Forwards ? -1 : Grid->ColCount(), Forwards, Wrap, Depth + 1);
    return -1;
}

// Steps up or down to the nearest row whose cell in this column can be edited, passing over the
// locked rows within a band. False means there is none, or the whole column is read-only.
bool TMoveMobfrm::MoveToEditableRow(int Column, int Direction)
{
    if (Grid->IsReadOnlyColumn(Column))
        return false;
    for (int r = Grid->Row() + Direction; r >= Grid->FixedRows() && r < Grid->RowCount(); r += Direction)
        if (!Grid->IsReadOnlyCell(Column, r)) {
            // A move the cell's exit refuses has run that exit already.
            Grid->MoveCurrent(Column, r, true);
            // True even if the cell's exit refused the move: reporting false would make the caller
            // run the same exit a second time.
            return true;
        }
    return false;
}

// A key that finds no cell to go to (Tab on the only editable cell, Enter) still leaves what was typed: the cell's
// exit runs where it stands, so the allocations follow the number at once.
void TMoveMobfrm::LeaveCellInPlace()
{
    Grid->HideEditor();
    // There is no move to refuse here, so the answer is not used.
    bool accept = true;
    GridCellExit(Grid->Col(), Grid->Row(), accept);
    Grid->update();
}

// Moves between editable cells by Tab, the arrows and Enter. True means the key has been used up;
// false hands it back for normal handling. Shift+Tab, Backtab and Left go backwards.
bool TMoveMobfrm::GridKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    const bool shift = Modifiers & Qt::ShiftModifier;
    bool forwards = false;
    switch (Key) {
    case Qt::Key_Right:
    case Qt::Key_Tab:
        forwards = !(Key == Qt::Key_Tab && shift);
        break;
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (shift || (Modifiers & Qt::AltModifier))
            return false;
        if (!MoveToEditableRow(Grid->Col(), Key == Qt::Key_Down ? 1 : -1))
            LeaveCellInPlace();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is taken only while a cell is being edited, so that outside editing it keeps its
        // usual effect.
        if (!Grid->EditorMode())
            return false;
        LeaveCellInPlace();
        return true;
    default:
        return false;
    }
    const int col = Grid->Col();
    const int next = NextEditableColumn(col, forwards, true, 0);
    // Past the last column the key becomes Down, past the first Up.
    bool found = next >= 0;
    // A column at or before the current one when going forwards means the search wrapped, so the
    // move goes to another row. From column 7 of row 1, with 3 destinations in automatic mode, the
    // next column is 1 and the next row open there is 4, the second mob.
    if (found && (forwards ? next <= col : next >= col))
        found = MoveToEditableRow(next, forwards ? 1 : -1);
    else if (found)
        Grid->MoveCurrent(next, Grid->Row(), true);
    if (!found)
        LeaveCellInPlace();
    return true;
}

namespace LSWizard {

// Runs the page as a modal dialog without the wizard, calling by hand the entry, activate and
// destroy handlers that a wizard would call. The wizard data must already hold the mobs and
// destinations. It returns true if the movement was saved.
bool ShowLivestockMovements()
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Livestock Movements"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new TMoveMobfrm(&dialog);
    layout->addWidget(form);
    form->btOK->show();
    form->btCancel->show();
    QObject::connect(form->btOK, &QPushButton::clicked, form,
                     [form] { AppHooks::Guarded([form] { form->btOKClick(); }); });
    QObject::connect(form->btCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (form->ovWizardPanel1->OnEntry)
        form->ovWizardPanel1->OnEntry(form);
    Global::ResetBusyCursor();
    form->StandAlone = true;
    dialog.resize(744, 440);
    // Queued so that it runs once exec has started the event loop, when the grid is visible and
    // can take the focus. Until then Loading is still set and cell exits are ignored.
    QTimer::singleShot(0, form, [form] {
        if (form->ovWizardPanel1->OnActivate)
            form->ovWizardPanel1->OnActivate(form);
    });
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (form->ovWizardPanel1->OnDestroy)
        form->ovWizardPanel1->OnDestroy(form);
    return ok;
}

} // namespace LSWizard
