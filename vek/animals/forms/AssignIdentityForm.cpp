/*
 * Lets the user mark mob and paddock rows and open the screen that assigns or unassigns the
 * identities of their animals. The chosen mobs go from the picker into MobIDs, FillGrid turns them
 * into TGridObj rows of the shared job list, and the grid keeps plain pointers to those rows,
 * whose RowState is the mark. A pointer is good until InitMobPdkList runs, so the grid is cleared
 * before each such call. The diagnostics window deletes jobs inside an open transaction and reruns
 * FillGrid to show the effect on the counts; closing it rolls that transaction back.
 */
#include "vek/animals/forms/AssignIdentityForm.h"

#include "platform/db/DBTables.h"
#include "platform/db/Savepoints.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/livestock/LSJobAnimals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Assign Tagged Animals To Mobs");
// The order is the column order that FillGrid and AssignUnassign rely on: the two counts are
// columns 4 and 5. DrawCell turns a "~" into a line break.
const QStringList kTitles{QStringLiteral("Farm"),
                          QStringLiteral("Paddock"),
                          QStringLiteral("Mob Code"),
                          QStringLiteral("Description"),
                          QStringLiteral("Number of~Identified Animals"),
                          QStringLiteral("Number of~Unidentified Animals")};

// Qt does not support exceptions that leave a signal handler or event handler, so the handlers run
// their work through here and a failure ends as a message naming the routine.
void Trapped(const QString &Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

// Collects the shared list's row objects in list order, leaving out entries without an object. The
// result is a fresh list of borrowed pointers: changing a row through it changes the shared row,
// and the pointers must not be kept across InitMobPdkList.
QList<TGridObj *> Rows()
{
    QList<TGridObj *> rows;
    if (TStringList *list = LSJobAnimals::SharedJobLists().MobPdkList())
        for (int i = 0; i < list->Count(); ++i)
            if (auto *r = list->ObjectAs<TGridObj>(i))
                rows << r;
    return rows;
}

// The chosen mob IDs as a list for IN (...): whole numbers only.
QString IDList(const QStringList &IDs)
{
    // The result goes straight into SQL text, so each ID is parsed and written again as a number.
    // "12", "x", "7" gives "12,7"; an input without a single number gives an empty text.
    QStringList out;
    for (const QString &id : IDs) {
        bool ok = false;
        const int v = id.toInt(&ok);
        if (ok)
            out << QString::number(v);
    }
    return out.join(QLatin1Char(','));
}

} // namespace

TfmAssignIdentity::TfmAssignIdentity(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("fmAssignIdentity"));
    setWindowTitle(kCaption);
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(kCaption, this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    QFont big = pnlTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    pnlTitle->setFont(big);
    layout->addWidget(pnlTitle);
    lblTop = new QLabel(QStringLiteral("Select the Mob and Paddock combinations that you wish to Assign or Unassign the "
                                       "identity of it's animals."),
                        this);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    lblTop->setWordWrap(true);
    layout->addWidget(lblTop);

    auto *filter = new QGroupBox(QStringLiteral(" Filter "), this);
    auto *fl = new QHBoxLayout(filter);
    auto *lblMobs = new QLabel(QStringLiteral("&Mob Code(s)"), filter);
    edtMobCodes = new QLineEdit(filter);
    edtMobCodes->setObjectName(QStringLiteral("edtMobCodes"));
    edtMobCodes->setReadOnly(true);
    edtMobCodes->setText(AssignIdentityForm::MobCountText(0));
    lblMobs->setBuddy(edtMobCodes);
    btnMobCodes = new QToolButton(filter);
    btnMobCodes->setObjectName(QStringLiteral("btnMobCodes"));
    btnMobCodes->setText(QStringLiteral("..."));
    chkHideAllAssigned = new QCheckBox(QStringLiteral("Hide fully assigned mobs"), filter);
    chkHideAllAssigned->setObjectName(QStringLiteral("chkHideAllAssigned"));
    fl->addWidget(lblMobs);
    fl->addWidget(edtMobCodes, 1);
    fl->addWidget(btnMobCodes);
    fl->addSpacing(20);
    fl->addWidget(chkHideAllAssigned);
    layout->addWidget(filter);

    grd = new TStringGrid(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetFixedCols(0);
    grd->SetFixedRows(1);
    grd->SetColCount(int(kTitles.size()));
    grd->SetRowCount(2);
    grd->SetOptions(goVertLine | goHorzLine);
    // Room for three text lines, since the "~" forces one break and word wrap can add another.
    // With a font height of 15 the row is 3 * 15 + 6 = 51 pixels high.
    grd->SetRowHeights(0, 3 * fontMetrics().height() + 6);
    for (int c = 0; c < kTitles.size(); ++c) {
        grd->SetCells(c, 0, kTitles[c]);
        grd->SetColWidths(c, c < 4 ? 120 : 110);
    }
    // The cells are painted by DrawCell because a mark lives in the row object's RowState, not in
    // a selection of the grid.
    grd->OnDrawCell = [this](int Col, int Row, QPainter &P, const QRect &Rect, TGridDrawState State) {
        DrawCell(Col, Row, P, Rect, State);
    };
    // Mouse presses arrive at the viewport, not at the grid itself, so the filter has to sit
    // there.
    grd->viewport()->installEventFilter(this);
    layout->addWidget(grd, 1);

    auto *buttons = new QHBoxLayout;
    btnAssign = new QPushButton(QStringLiteral("&Assign Identities..."), this);
    btnAssign->setObjectName(QStringLiteral("btnAssign"));
    btnUnassign = new QPushButton(QStringLiteral("&Unassign Identities..."), this);
    btnUnassign->setObjectName(QStringLiteral("btnUnassign"));
    btnTools = new QPushButton(QStringLiteral("&Tools"), this);
    btnTools->setObjectName(QStringLiteral("btnTools"));
    popmTools = new QMenu(this);
    const struct {
        const char *Name, *Caption;
        // The tags are the values SelectAll tells apart: 1 marks, 2 clears, 3 inverts.
        int Tag;
    } tools[] = {{"SelectAll1", "Select All", 1}, {"UnSelectAll1", "Un-Select All", 2}, {"InvertSelection1", "Invert Selection", 3}};
    for (const auto &t : tools) {
        QAction *a = popmTools->addAction(QLatin1String(t.Caption));
        a->setObjectName(QLatin1String(t.Name));
        // The tag is captured by value, because t and the tools array are gone by the time the
        // menu item is triggered.
        connect(a, &QAction::triggered, this,
                [this, tag = t.Tag] { Trapped(QStringLiteral("TfmAssignIdentity.SelectAll1Click"), [&] { SelectAll(tag); }); });
    }
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnDebug = new QPushButton(QStringLiteral("Debug"), this);
    btnDebug->setObjectName(QStringLiteral("btnDebug"));
    // Stays hidden and disabled until Ctrl+Shift+F5 is pressed, see keyPressEvent.
    btnDebug->hide();
    btnDebug->setEnabled(false);
    buttons->addWidget(btnAssign);
    buttons->addWidget(btnUnassign);
    buttons->addWidget(btnTools);
    buttons->addWidget(btnDebug);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    // With no mob chosen there is nothing to act on. UpdateButtons and FillGrid enable these three
    // once rows are there.
    btnAssign->setEnabled(false);
    btnUnassign->setEnabled(false);
    btnTools->setEnabled(false);

    connect(btnMobCodes, &QToolButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.edtMobCodesCustomDlg"), [&] { edtMobCodesCustomDlg(); }); });
    // The filter needs a new layout alone: the shared rows stay, and so do their counts and marks.
    connect(chkHideAllAssigned, &QCheckBox::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.chkHideAllAssignedClick"), [&] { FillGrid(true); }); });
    connect(btnTools, &QPushButton::clicked, this,
            [this] { popmTools->popup(btnTools->mapToGlobal(QPoint(0, btnTools->height()))); });
    connect(btnAssign, &QPushButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.btnAssignClick"), [&] { btnAssignClick(); }); });
    connect(btnUnassign, &QPushButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.btnUnassignClick"), [&] { btnUnassignClick(); }); });
    connect(btnDebug, &QPushButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmAssignIdentity.btnDebugClick"), [&] { btnDebugClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The list outlives this window, so it is emptied here to start without rows left by an
    // earlier use.
    LSJobAnimals::SharedJobLists().InitMobPdkList();
}

TfmAssignIdentity::~TfmAssignIdentity()
{
    // The diagnostics window goes first: its removals are rolled back before anything is read again.
    if (TfmIARDebug *debug = TfmIARDebug::Instance()) {
        debug->Detach();
        delete debug;
    }
    // The grid's rows belong to the shared list, which goes with them.
    for (int r = 0; r < grd->RowCount(); ++r)
        grd->SetObjects(0, r, nullptr);
    LSJobAnimals::SharedJobLists().InitMobPdkList();
}

// Rebuilds the grid from MobIDs. With LayoutOnly the shared rows are kept and merely laid out
// again under the current filter; otherwise they are thrown away and read anew, which also clears
// the marks. The grid is emptied first in both cases, before the objects behind it can go.
void TfmAssignIdentity::FillGrid(bool LayoutOnly)
{
    dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Entry"));
    const auto clearRows = [this] {
        for (int r = grd->FixedRows(); r < grd->RowCount(); ++r)
            grd->ClearRow(r);
        // One row below the titles always remains, as a blank line when there is nothing to show.
        grd->SetRowCount(grd->FixedRows() + 1);
    };
    // Without this exit the query below would be built with an empty IN ().
    if (MobIDs.isEmpty()) {
        clearRows();
        LSJobAnimals::SharedJobLists().InitMobPdkList();
        btnTools->setEnabled(false);
        return;
    }
    Global::BeginBusyCursor();
    // The guard restores the cursor on an exception as well, which matters because the queries
    // below can throw.
    const auto endBusy = qScopeGuard([] { Global::EndBusyCursor(); });
    clearRows();
    if (!LayoutOnly) {
        LSJobAnimals::SharedJobLists().InitMobPdkList();
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() GetMaxDate() Entry"));
        TDateTime asOf = SysUtils::Date();
        {
            // Animals are counted as of the latest movement date on record, which may differ from
            // today. Max() over an empty table still returns one row, holding NULL, so both tests
            // are needed before today's date is replaced.
            const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT Max(TheDate) FROM SA_StkdPdks"));
            if (!q->Eof() && !q->Field(0)->IsNull())
                asOf = q->Field(0)->AsFloat();
        }
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() GetMaxDate() Exit"));
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Start Populating Grid"));
        const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT Farm, MobID, MobCode, PdkID, Pdk, [Group], Tally FROM ls_stockedPaddocks WHERE "
                           "([Current] <> 0) AND (MobID IN (%1)) ORDER BY Farm, Pdk, MobCode")
                .arg(IDList(MobIDs)));
        for (q->First(); !q->Eof(); q->Next()) {
            const int mobID = q->FieldByName(QStringLiteral("MobID"))->AsInteger();
            const int pdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            const int tally = q->FieldByName(QStringLiteral("Tally"))->AsInteger();
            // 99999999 is the sequence that stands for the end of a day in Whereabouts, so the
            // movements of the asOf date itself are meant to count.
            const int identified = MobPdkAnimals::CountAnimalsInMobPdk(mobID, pdkID, 99999999, asOf, false, false,
                                                                       -99, -99);
            // The unidentified count is the stocking tally less the animals known by identity: a
            // tally of 50 with 42 identified gives 8.
            LSJobAnimals::AddToMobPdkList(q->FieldByName(QStringLiteral("MobCode"))->AsString(),
                                          q->FieldByName(QStringLiteral("Pdk"))->AsString(), QString(), QString(),
                                          mobID, pdkID, 0, nullptr, tally, tally - identified, 0, 0, 0, 0);
            // AddToMobPdkList takes no farm, group or identified count, so these are set on the
            // row just added, which is taken to be the last one of the list.
            TGridObj &row = *Rows().last();
            row.Farm = q->FieldByName(QStringLiteral("Farm"))->AsString();
            row.Group = q->FieldByName(QStringLiteral("Group"))->AsString();
            row.IdentifiedCount = identified;
            row.RowState = 0;
        }
        dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Finished Populating Grid"));
    }
    dbUtil::DebugLogLine(QStringLiteral("TfmAssignIdentity.FillGrid() Set Grid Layout"));
    QList<TGridObj *> shown;
    // A row is hidden when exactly 0 animals are left unidentified. A negative difference, say a
    // tally of 40 with 42 identified, stays visible as -2.
    for (TGridObj *r : Rows())
        if (!chkHideAllAssigned->isChecked() || r->UnidentifiedCount != 0)
            shown << r;
    // At least one row below the titles is kept, so with nothing to show the grid has 2 rows and
    // the second has no object.
    grd->SetRowCount(grd->FixedRows() + std::max<int>(1, int(shown.size())));
    for (int i = 0; i < shown.size(); ++i) {
        const TGridObj &r = *shown[i];
        const QStringList cells{r.Farm, r.Pdk, r.MobCode, r.Group, QString::number(r.IdentifiedCount),
                                QString::number(r.UnidentifiedCount)};
        for (int c = 0; c < cells.size(); ++c)
            grd->SetCells(c, i + 1, cells[c]);
        // Column 0 carries the pointer to the row object; ToggleRow, UpdateButtons, AssignUnassign
        // and DrawCell all look it up there.
        grd->SetObjects(0, i + 1, shown[i]);
    }
    btnTools->setEnabled(!Rows().isEmpty());
    UpdateButtons();
    grd->InvalidateGrid();
}

// Runs the picker and loads the grid for its outcome. The mobs are read again whatever the picker
// returned, so a cancelled pick also reloads the grid and drops the marks.
void TfmAssignIdentity::edtMobCodesCustomDlg()
{
    // The mob-code picker rewrites the user's mob filter rows, which are the chosen mobs afterwards.
    ScafoldCommands::OpenScreenFor(QStringLiteral("Select Mob Codes"), ScafoldCommands::Screen<"SelectMobCodesFilter">(),
                                   {MobIDs}, QStringLiteral("TfmAssignIdentity.edtMobCodesCustomDlg"));
    MobIDs = AnimalSearch::MobFilterIDs();
    edtMobCodes->setText(AssignIdentityForm::MobCountText(int(MobIDs.size())));
    // FillGrid returns before UpdateButtons when no mob is chosen, so the buttons are switched off
    // here first.
    btnAssign->setEnabled(false);
    btnUnassign->setEnabled(false);
    FillGrid(false);
    grd->setFocus();
}

// Applies a Tools menu entry to the rows of the shared list rather than to the grid's lines. Any
// tag other than 1 or 2 inverts, so a row with RowState 1 becomes 0 and the reverse.
void TfmAssignIdentity::SelectAll(int Tag)
{
    if (MobIDs.isEmpty())
        return;
    for (TGridObj *r : Rows())
        r->RowState = Tag == 1 ? 1 : Tag == 2 ? 0 : (r->RowState != 0 ? 0 : 1);
    grd->InvalidateGrid();
    UpdateButtons();
}

void TfmAssignIdentity::ToggleRow(int Row)
{
    // A click on the titles is no row choice, and the blank line of an empty grid has no object,
    // so both are ignored.
    if (Row < grd->FixedRows() || Row >= grd->RowCount())
        return;
    auto *r = static_cast<TGridObj *>(grd->Objects(0, Row));
    if (!r)
        return;
    r->RowState = r->RowState != 0 ? 0 : 1;
    grd->InvalidateGrid();
    UpdateButtons();
}

// Adds up the counts of the marked rows shown in the grid. Marking rows with 42 identified and 8
// unidentified enables both buttons; marking a single row with 50 and 0 enables Unassign alone. It
// has to run after each change to a mark, a count or the layout.
void TfmAssignIdentity::UpdateButtons()
{
    int identified = 0, unidentified = 0;
    for (int row = grd->FixedRows(); row < grd->RowCount(); ++row)
        if (auto *r = static_cast<TGridObj *>(grd->Objects(0, row)); r && r->RowState != 0) {
            identified += r->IdentifiedCount;
            unidentified += r->UnidentifiedCount;
        }
    btnAssign->setEnabled(unidentified > 0);
    btnUnassign->setEnabled(identified > 0);
}

void TfmAssignIdentity::btnAssignClick()
{
    AssignUnassign(true);
}

void TfmAssignIdentity::btnUnassignClick()
{
    AssignUnassign(false);
}

// Shared by both buttons; the flag is passed on to the screen. That screen gets no row list as an
// argument, so the marks reach it through the shared job list.
void TfmAssignIdentity::AssignUnassign(bool Assign)
{
    // The diagnostics window may hold a transaction with pending removals that will be rolled
    // back, and an assignment made now could go with them. It is brought to the front so that the
    // user can close it.
    if (TfmIARDebug *debug = TfmIARDebug::Instance()) {
        debug->raise();
        debug->activateWindow();
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Information"), QStringLiteral("Close debug window first"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (!ScafoldCommands::OpenScreenFor(QStringLiteral("Assign/Unassign Identity of Animals"),
                                        ScafoldCommands::Screen<"ShowAssignIdentities">(), {Assign},
                                        QStringLiteral("TfmAssignIdentity.AssignUnassign"))
             .toBool())
        return;
    // Rewrites the two count columns from the row objects without a query, so the marks and the
    // row order stay. The filter is not applied again here: a row that became fully assigned stays
    // in view until the next FillGrid.
    for (int row = grd->FixedRows(); row < grd->RowCount(); ++row)
        if (auto *r = static_cast<TGridObj *>(grd->Objects(0, row))) {
            grd->SetCells(4, row, QString::number(r->IdentifiedCount));
            grd->SetCells(5, row, QString::number(r->UnidentifiedCount));
        }
    UpdateButtons();
}

// Paints titles and rows. The colours of a row follow the RowState of its object, so a changed
// mark shows after InvalidateGrid; a row without an object is painted as unmarked.
void TfmAssignIdentity::DrawCell(int Col, int Row, QPainter &P, const QRect &Rect, int)
{
    P.save();
    const QString text = grd->Cells(Col, Row);
    if (Row < grd->FixedRows()) {
        P.fillRect(Rect, palette().color(QPalette::Button));
        P.setPen(Qt::black);
        P.drawText(Rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap,
                   QString(text).replace(QLatin1Char('~'), QLatin1Char('\n')));
    } else {
        const auto *r = static_cast<TGridObj *>(grd->Objects(0, Row));
        const bool marked = r && r->RowState != 0;
        P.fillRect(Rect, marked ? palette().color(QPalette::Highlight) : QColor(Qt::white));
        P.setPen(marked ? Qt::white : Qt::black);
        P.drawText(Rect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
    }
    // Each cell draws its own bottom and right edge, and together these form the grid lines.
    P.setPen(Qt::gray);
    P.drawLine(Rect.bottomLeft(), Rect.bottomRight());
    P.drawLine(Rect.topRight(), Rect.bottomRight());
    P.restore();
}

void TfmAssignIdentity::btnDebugClick()
{
    if (MobIDs.isEmpty()) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Information"), QStringLiteral("No Mobs Selected."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    // The window gets a refresh callback that reads everything again, because its removals change
    // the data behind the counts. The callback holds this form, which is why the form's destructor
    // deals with that window first.
    AssignIdentityForm::ShowAssignIdentityDebug(IDList(MobIDs), [this] { FillGrid(false); }, this);
}

void TfmAssignIdentity::keyPressEvent(QKeyEvent *Event)
{
    // The modifiers must be exactly Ctrl and Shift. The key is consumed here; all others go on to
    // QDialog, which handles Escape and Enter.
    if (Event->key() == Qt::Key_F5 && Event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        btnDebug->show();
        btnDebug->setEnabled(true);
        return;
    }
    QDialog::keyPressEvent(Event);
}

bool TfmAssignIdentity::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grd->viewport() && Event->type() == QEvent::MouseButtonPress) {
        const auto *e = static_cast<QMouseEvent *>(Event);
        int col = 0, row = 0;
        if (e->button() == Qt::LeftButton && grd->MouseToCell(e->position().toPoint(), col, row))
            Trapped(QStringLiteral("TfmAssignIdentity.grdMouseDown"), [&] { ToggleRow(row); });
    }
    // The press is passed on after the toggle, so the grid still handles it in its own way.
    return QDialog::eventFilter(Watched, Event);
}

namespace {

// A QPointer turns null by itself when the window is destroyed, so Instance() does not return a
// window that is gone.
QPointer<TfmIARDebug> gDebug;
const QString kDebugCaption = QStringLiteral("Assign Identity Debug");

TDatabase *ClientDb()
{
    return dbUtil::MainDatabaseObject();
}

} // namespace

// Builds the window without loading data: BuildJobTables, FillPaddocks and OpenTransactions must
// follow, as ShowAssignIdentityDebug does. MobIDs is a ready comma list that goes into SQL as it
// is.
TfmIARDebug::TfmIARDebug(const QString &MobIDs, std::function<void()> Refresh, QWidget *Owner)
    : QDialog(Owner), FMobIDs(MobIDs), FRefresh(std::move(Refresh))
{
    setObjectName(QStringLiteral("fmIARDebug"));
    setWindowTitle(kDebugCaption);
    setModal(false);
    // Closing deletes the window, and its destructor undoes the pending removals; "Finished"
    // therefore keeps none of them.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(535, 493);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Paddock"), this));
    cbxPaddock = new QComboBox(this);
    cbxPaddock->setObjectName(QStringLiteral("cbxPaddock"));
    top->addWidget(cbxPaddock, 1);
    layout->addLayout(top);
    pg = new QTabWidget(this);
    pg->setObjectName(QStringLiteral("pg"));
    const auto makeGrid = [this](const char *Name) {
        auto *g = new QTableWidget(this);
        g->setObjectName(QLatin1String(Name));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        return g;
    };
    grdCurrent = makeGrid("grdCurrent");
    grdRemoved = makeGrid("grdRemoved");
    pg->addTab(grdCurrent, QStringLiteral("Current Transactions"));
    pg->addTab(grdRemoved, QStringLiteral("Removed Transactions"));
    layout->addWidget(pg, 1);
    auto *buttons = new QHBoxLayout;
    btnRemove = new QPushButton(QStringLiteral("Remove Transaction"), this);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRestore = new QPushButton(QStringLiteral("Restore Transaction"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnOk = new QPushButton(QStringLiteral("Finished"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    buttons->addWidget(btnRemove);
    buttons->addWidget(btnRestore);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    connect(btnRemove, &QPushButton::clicked, this, [this] { actRemoveExecute(); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { actRestoreExecute(); });
    connect(btnOk, &QPushButton::clicked, this, &QWidget::close);
    connect(pg, &QTabWidget::currentChanged, this,
            [this] { Trapped(QStringLiteral("TfmIARDebug.pgChange"), [&] { pgChange(); }); });
    connect(cbxPaddock, &QComboBox::activated, this,
            [this] { Trapped(QStringLiteral("TfmIARDebug.cbxPaddockChange"), [&] { cbxPaddockChange(); }); });
    connect(grdCurrent, &QTableWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(grdRemoved, &QTableWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    gDebug = this;
}

// Rolls back before the refresh, so that the owner's grid reads the restored rows. The catch is
// required: an exception leaving a destructor would end the program.
TfmIARDebug::~TfmIARDebug()
{
    try {
        RollbackOpen();
        Removed.clear();
        if (FRefresh)
            FRefresh();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmIARDebug.FormDestroy"));
    }
}

TfmIARDebug *TfmIARDebug::Instance()
{
    return gDebug.data();
}

// Has to run before the first DeleteJob, which goes through this table list.
void TfmIARDebug::BuildJobTables()
{
    JobTables = LSSequencedTables::GetLSJobTables();
}

void TfmIARDebug::FillPaddocks()
{
    cbxPaddock->clear();
    // The blank first entry means no paddock filter: OpenTransactions adds a condition for an
    // index above 0.
    cbxPaddock->addItem(QString(), 0);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT pl.PdkID, pl.Pdk FROM ls_RebuildStkdPdks AS rb INNER JOIN lsPaddockList AS pl ON "
                       "rb.PdkID = pl.PdkID WHERE (rb.MobID IN (%1)) ORDER BY Pdk")
            .arg(FMobIDs));
    for (q->First(); !q->Eof(); q->Next())
        cbxPaddock->addItem(q->Field(1)->AsString(), q->Field(0)->AsInteger());
}

// Loads the stocking rows of the mobs, newest job number first, and empties the removed list as
// well. Callers with removals still pending therefore copy Removed beforehand and put it back
// afterwards.
void TfmIARDebug::OpenTransactions()
{
    Global::BeginBusyCursor();
    const auto endBusy = qScopeGuard([] { Global::EndBusyCursor(); });
    // The LEFT JOINs keep a stocking row whose operation, mob or paddock has no match; its name is
    // then blank.
    QString sql = QStringLiteral(
                      "SELECT ob.Operation, ml.MobCode, pl.Pdk, rb.* FROM ((ls_rebuildstkdpdks AS rb LEFT JOIN "
                      "operations AS ob ON rb.activityid=ob.operationid) LEFT JOIN ls_mobslist AS ml on rb.MobID = "
                      "ml.MobID) LEFT JOIN lspaddocklist as pl on  rb.PdkID = pl.PdkID WHERE (rb.MobID IN (") +
                  FMobIDs + QStringLiteral(")) ORDER BY jobno DESC");
    if (cbxPaddock->currentIndex() > 0) {
        // The yards are looked up under PdkID -1, whatever ID the combo box holds for them.
        const int pdkID = cbxPaddock->currentText() == QLatin1String("*Yards*") ? -1 : cbxPaddock->currentData().toInt();
        sql = dbUtil::InsertSQLWhereText(sql, QStringLiteral("rb.PdkID = ") + QString::number(pdkID));
    }
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql);
    Fields = q->FieldNames();
    Current.clear();
    for (q->First(); !q->Eof(); q->Next()) {
        QStringList row;
        for (int i = 0; i < q->FieldCount(); ++i)
            row << q->Field(i)->AsString();
        Current << row;
    }
    Removed.clear();
    ShowRows(grdCurrent, Fields, Current);
    ShowRows(grdRemoved, QStringList{QStringLiteral("DeleteOrder")} + Fields, Removed);
}

// Finds the job number by its column title, since rb.* leaves its position to the table. The index
// is for Current; a row of Removed has DeleteOrder in front, so there it is one higher, 6 instead
// of 5. The answer is -1 when no such column is loaded.
int TfmIARDebug::JobColumn() const
{
    for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].compare(QLatin1String("JobNo"), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TfmIARDebug::ShowRows(QTableWidget *Grid, const QStringList &Titles, const QList<QStringList> &Rows)
{
    // Filling the grid would fire the selection signal over and over. With it blocked,
    // UpdateActions has to be called by hand at the end.
    const QSignalBlocker block(Grid);
    Grid->clear();
    Grid->setColumnCount(int(Titles.size()));
    Grid->setHorizontalHeaderLabels(Titles);
    Grid->setRowCount(int(Rows.size()));
    for (int r = 0; r < Rows.size(); ++r)
        for (int c = 0; c < Rows[r].size(); ++c)
            Grid->setItem(r, c, new QTableWidgetItem(Rows[r][c]));
    if (!Rows.isEmpty())
        Grid->selectRow(0);
    UpdateActions();
}

// A button needs its own tab in front, a row in its list and a current line in its grid.
void TfmIARDebug::UpdateActions()
{
    btnRemove->setEnabled(pg->currentIndex() == 0 && !Current.isEmpty() && grdCurrent->currentRow() >= 0);
    btnRestore->setEnabled(pg->currentIndex() == 1 && !Removed.isEmpty() && grdRemoved->currentRow() >= 0);
}

// Deletes by job number, so every row of the job is affected and not just the line selected. A
// text that is no number becomes job 0.
void TfmIARDebug::DeleteJob(const QString &JobNo)
{
    LSSequencedTables::DeleteJobRows(JobTables, JobNo.toInt());
}

// Ends whatever transaction is open on the main database, including one begun elsewhere. All
// pending removals are undone at once.
void TfmIARDebug::RollbackOpen()
{
    if (ClientDb()->InTransaction())
        ClientDb()->Rollback();
}

// Deletes the selected line's job for a trial. The line is noted in Removed, the job is deleted
// under a savepoint within the pending transaction, and then the owner's counts and both grids are
// read again while that transaction is still open.
void TfmIARDebug::actRemoveExecute()
{
    const int row = grdCurrent->currentRow();
    const int job = JobColumn();
    if (row < 0 || row >= Current.size() || job < 0)
        return;
    int order = 0;
    // The new number is one above the highest in use, not the list's length: with 1 and 3 left
    // after a restore, the next is 4.
    for (const QStringList &r : Removed)
        order = std::max(order, r.value(0).toInt());
    try {
        Removed << (QStringList{QString::number(order + 1)} + Current[row]);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AddToRemovedList"));
        return;
    }
    const QString jobNo = Current[row][job];
    try {
        // The first removal opens the transaction and later ones join it, so a single rollback
        // undoes them all.
        if (!ClientDb()->InTransaction())
            ClientDb()->StartTransaction();
        // A failing removal is undone alone; the earlier ones stay pending.
        DBSavepoints::Start(ClientDb());
        try {
            DeleteJob(jobNo);
            DBSavepoints::Release(ClientDb());
        } catch (...) {
            DBSavepoints::RollbackTo(ClientDb());
            // The note made above goes too, so Removed matches what is deleted in the database.
            // The rethrow takes the error to the outer handler, which shows it.
            Removed.removeLast();
            throw;
        }
        if (FRefresh)
            FRefresh();
        // OpenTransactions clears Removed, so the list is carried across the call and its grid
        // filled again.
        const QList<QStringList> removed = Removed;
        OpenTransactions();
        Removed = removed;
        ShowRows(grdRemoved, QStringList{QStringLiteral("DeleteOrder")} + Fields, Removed);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Remove Transaction"));
    }
}

// One deletion in the middle cannot be undone alone, so everything is rolled back and the other
// jobs are deleted again. With jobs 10, 20 and 30 removed, restoring 20 rolls back all three and
// then deletes 10 and 30, which keep their DeleteOrder of 1 and 3.
void TfmIARDebug::actRestoreExecute()
{
    const int row = grdRemoved->currentRow();
    const int job = JobColumn();
    if (row < 0 || row >= Removed.size() || job < 0)
        return;
    try {
        // A copy is needed, as the erase below shifts the rows this text comes from. The + 1 steps
        // over DeleteOrder.
        const QString jobNo = Removed[row][job + 1];
        RollbackOpen();
        // Every line with this job number leaves the list, since the job comes back as a whole.
        Removed.erase(std::remove_if(Removed.begin(), Removed.end(),
                                     [&](const QStringList &r) { return r.value(job + 1) == jobNo; }),
                      Removed.end());
        ClientDb()->StartTransaction();
        for (const QStringList &r : Removed)
            DeleteJob(r.value(job + 1));
        if (FRefresh)
            FRefresh();
        const QList<QStringList> removed = Removed;
        OpenTransactions();
        Removed = removed;
        ShowRows(grdRemoved, QStringList{QStringLiteral("DeleteOrder")} + Fields, Removed);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RestoreJob"));
    }
}

void TfmIARDebug::cbxPaddockChange()
{
    // Removals pending: applying the filter undoes them, so the user is asked first.
    if (ClientDb()->InTransaction() && !Removed.isEmpty()) {
        VekMessage::TMessageRequest ask;
        ask.Caption = kDebugCaption;
        ask.Heading = QStringLiteral("Confirm");
        ask.Text = QStringLiteral("Apply filter?  This will undo changes.");
        ask.MsgKind = VekMessage::mkQuestion;
        ask.Buttons = VekMessage::TMsgButtons::YesNo;
        if (VekMessage::Show(ask) != VekMessage::mrYes)
            return;
        // The rollback comes before the refresh, so the owner counts the restored jobs;
        // OpenTransactions then empties the removed list to match.
        RollbackOpen();
        if (FRefresh)
            FRefresh();
    }
    OpenTransactions();
}

// Fills the removed grid again on a change of tab. ShowRows ends in UpdateActions, which is needed
// here because the buttons depend on the tab in front.
void TfmIARDebug::pgChange()
{
    Global::BeginBusyCursor();
    const auto endBusy = qScopeGuard([] { Global::EndBusyCursor(); });
    ShowRows(grdRemoved, QStringList{QStringLiteral("DeleteOrder")} + Fields, Removed);
}

namespace AssignIdentityForm {

// Opens the window, or brings the existing one to the front. In the second case the new mob list
// and callback are ignored, and the window keeps those it was made with.
void ShowAssignIdentityDebug(const QString &MobIDs, std::function<void()> Refresh, QWidget *Owner)
{
    TfmIARDebug *w = TfmIARDebug::Instance();
    if (!w) {
        w = new TfmIARDebug(MobIDs, std::move(Refresh), Owner);
        w->BuildJobTables();
        // The paddock box is filled before the rows are loaded, because OpenTransactions reads its
        // filter from it.
        w->FillPaddocks();
        w->OpenTransactions();
    }
    w->show();
    w->raise();
    w->activateWindow();
}

QString MobCountText(int Count)
{
    if (Count == 0)
        return QStringLiteral("None Selected");
    if (Count == 1)
        return QStringLiteral("1 Mob Selected");
    return QString::number(Count) + QStringLiteral(" Mobs Selected");
}

void AssignIdentity()
{
    dbUtil::DebugLogLine(QStringLiteral("AssignIdentity() Entry"));
    {
        // The inner block destroys the form before the register is refreshed. Its destructor
        // closes the diagnostics window and so rolls back trial removals, which the register would
        // otherwise still read.
        TfmAssignIdentity form(QApplication::activeWindow());
        KeyForms::ShowModal(&form);
    }
    AnimalRegister::RefreshAnimalRegister();
    dbUtil::DebugLogLine(QStringLiteral("AssignIdentity() Exit"));
}

} // namespace AssignIdentityForm
