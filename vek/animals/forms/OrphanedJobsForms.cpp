/*
 * Two modal dialogs over the SQL and data changes of OrphanedJobs: one runs a recalculation with a
 * progress bar, the other browses jobs and moves them between two stores. In the browser, data
 * flows one way, from job list to mob/paddock rows to animals, and filling one level fills the
 * next. Lists of IDs run parallel to the grid rows and must be cleared and filled together with
 * them. A move only marks the form as changed; the recalculation runs once, when the user
 * finishes.
 */
#include "vek/animals/forms/OrphanedJobsForms.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/OrphanedJobs.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kRecalcCaption = QStringLiteral("Animal Whereabouts");
const QString kOrphanCaption = QStringLiteral("Orphaned IAR Job Records");

// Fixed to English grouping, so 12500 reads "12,500" whatever the system's locale.
QString Thousands(int Value)
{
    return QLocale(QLocale::English).toString(Value);
}

// Qt does not support exceptions leaving a slot, so handlers run their work through here and an
// error ends as a message under the routine's name.
void Trapped(const QString &Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

// A tilde in a title marks a line break, so "Transaction~Date" gives a two-line header. The grid
// belongs to Parent, is read-only and selects one whole row at a time.
QTableWidget *MakeGrid(QWidget *Parent, const char *Name, const QStringList &Titles)
{
    auto *g = new QTableWidget(0, int(Titles.size()), Parent);
    g->setObjectName(QLatin1String(Name));
    QStringList shown;
    for (const QString &t : Titles)
        shown << QString(t).replace(u'~', u'\n');
    g->setHorizontalHeaderLabels(shown);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return g;
}

// The field's text: a transaction date as "DD/MM/YYYY", a moment with the time; empty for none.
QString FieldText(TField *Field, bool Moment)
{
    // Tested first, so that a missing date gives an empty cell and not a formatted zero date.
    if (Field->IsNull())
        return QString();
    // In these format strings mm is the month and nn the minutes. Moment matters for date fields
    // only; other types use their plain text.
    if (Field->DataType() == ftDate || Field->DataType() == ftDateTime)
        return SysUtils::FormatDateTime(Moment ? QStringLiteral("dd/mm/yyyy hh:nn AM/PM") : QStringLiteral("dd/mm/yyyy"),
                                        Field->AsDateTime());
    return Field->AsString();
}

// The grid takes ownership of the new item and deletes it when the cell is replaced or the row
// removed.
void SetCell(QTableWidget *Grid, int Row, int Column, const QString &Text)
{
    Grid->setItem(Row, Column, new QTableWidgetItem(Text));
}

} // namespace

// ---- Recalculation

TfmRecalculateIARWhereabouts::TfmRecalculateIARWhereabouts(bool Automatic, QWidget *Parent)
    : T_KeyForm(Parent), FAutomatic(Automatic)
{
    setObjectName(QStringLiteral("fmRecalculateIARWhereabouts"));
    setWindowTitle(QStringLiteral("Recalculate Animal Whereabouts"));
    auto *layout = new QVBoxLayout(this);
    pnlTitle = new QLabel(kRecalcCaption, this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    RegisterFormUtils::MakeTitle(pnlTitle);
    layout->addWidget(pnlTitle);
    lblProgress = new QLabel(QStringLiteral("Press OK to begin..."), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    layout->addWidget(lblProgress);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(380, 150);
    tmrAuto = new QTimer(this);
    tmrAuto->setInterval(1000);
    // The timer repeats until stopped, so its handler has to stop it before doing anything else.
    tmrAuto->setSingleShot(false);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(tmrAuto, &QTimer::timeout, this, [this] { tmrAutoTimer(); });
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored; they must not start an automatic run again.
void TfmRecalculateIARWhereabouts::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

void TfmRecalculateIARWhereabouts::FormShow()
{
    if (!FAutomatic)
        return;
    // Automatic, it starts a moment after it is shown and closes when done: a scripted run does not close it as a
    // window waiting for a user.
    setProperty("vekClosesItself", true);
    lblProgress->setText(QStringLiteral("Preparing..."));
    // Both buttons stay off while the timer waits, so a click cannot start the run early or close
    // the window; the run's scope guard turns them on again.
    btnOk->setEnabled(false);
    btnCancel->setEnabled(false);
    tmrAuto->start();
}

// Stopped first: the run handles events while it works, and a second tick would start another run
// inside it. Handling events once before the run lets the window paint itself.
void TfmRecalculateIARWhereabouts::tmrAutoTimer()
{
    tmrAuto->stop();
    QCoreApplication::processEvents();
    btnOkClick();
}

// Shared by the OK button and the timer. A declined question or an error leaves the window open
// with its buttons enabled, so the user can try again or cancel.
void TfmRecalculateIARWhereabouts::btnOkClick()
{
    Trapped(QStringLiteral("TfmRecalculateIARWhereabouts.btnOkClick()"), [this] {
        Global::BeginBusyCursor();
        // Set up before the first query, so that the early return, an exception and the normal end
        // all restore the buttons and the cursor.
        const auto end = qScopeGuard([this] {
            btnOk->setEnabled(true);
            btnCancel->setEnabled(true);
            Global::EndBusyCursor();
        });
        ProgressBar1->setValue(0);
        // Counts the rows of the recalculation's own statement by wrapping it as a subquery, so
        // the question and the progress range are built on the same selection of animals.
        const int count =
            dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM (") + OrphanedJobs::RecalculationSQL(FAutomatic) +
                                  QStringLiteral(") AS R"));
        ProgressBar1->setRange(0, count);
        const QString shown = Thousands(count);
        // An automatic run skips the question. Otherwise any answer but 6 returns before an animal
        // has been changed.
        if (!FAutomatic &&
            VekMessage::AskYesNoCancel(kRecalcCaption, QStringLiteral("Confirm"),
                                       shown + QStringLiteral(" animals will be updated.\r\n\r\nDo you want to proceed?"),
                                       3, 0) != 6)
            return;
        // The progress callback handles events, so an enabled OK could start a second run within
        // this one, and Cancel could close the window under it.
        btnOk->setEnabled(false);
        btnCancel->setEnabled(false);
        const QStringList errors = OrphanedJobs::RecalculateWhereabouts(FAutomatic, [this, &shown](int Number, int) {
            lblProgress->setText(QStringLiteral("Processing Animals (%1 of %2)...").arg(Thousands(Number), shown));
            // The bar counts finished animals: at the first of 1,250 the text says "1 of 1,250"
            // and the bar stands at 0. It reaches the full count only after the loop.
            ProgressBar1->setValue(Number - 1);
            QCoreApplication::processEvents();
        });
        ProgressBar1->setValue(count);
        // Errors collected during the run are shown together at its end and do not stop it from
        // counting as done.
        if (!errors.isEmpty()) {
            TStringList lines(errors);
            NotesEditor::ShowNotesEditor(lines, NotesEditor::noViewOnly, nullptr, QString());
        }
        // The dialog closes with reject even after success, so its modal result says nothing;
        // callers must ask Done(). An exception skips this line and leaves it False.
        FDone = true;
        reject();
    });
}

// ---- Orphaned records

TfmIAROrphanedJobs::TfmIAROrphanedJobs(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmIAROrphanedJobs"));
    setWindowTitle(kOrphanCaption);
    setMinimumSize(535, 493);
    auto *layout = new QVBoxLayout(this);
    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    layout->addWidget(pcPages, 1);
    // Both pages are built alike, and p is the index into every per-page array: 0 for current, 1
    // for removed transactions.
    for (int p = 0; p < 2; ++p) {
        auto *page = new QWidget(pcPages);
        page->setObjectName(p == 0 ? QStringLiteral("tsCurrent") : QStringLiteral("tsRemoved"));
        auto *v = new QVBoxLayout(page);
        const char *jobs[] = {"grdJobs", "grdJobs2"}, *mobs[] = {"grdMobPdk", "grdMobPdk2"},
                   *animals[] = {"grdAnimals", "grdAnimals2"}, *checks[] = {"chkMobPdk", "chkMobPdk2"};
        grdJobs[p] = MakeGrid(page, jobs[p],
                              {QStringLiteral("Transaction~Date"), QStringLiteral("Operation"),
                               QStringLiteral("Mob/Paddock~Records"), QStringLiteral("Individual~Animals"),
                               p == 0 ? QStringLiteral("Date~Restored") : QStringLiteral("Date~Removed")});
        v->addWidget(grdJobs[p], 2);
        auto *lower = new QHBoxLayout;
        auto *left = new QVBoxLayout;
        grdMobPdk[p] = MakeGrid(page, mobs[p],
                                {QStringLiteral("From~Mob Code"), QStringLiteral("From~Paddock"),
                                 QStringLiteral("To~Mob Code"), QStringLiteral("To~Paddock"),
                                 QStringLiteral("Individual~Animals")});
        left->addWidget(grdMobPdk[p], 1);
        chkMobPdk[p] = new QCheckBox(QStringLiteral("Filter by Mob/Paddock"), page);
        chkMobPdk[p]->setObjectName(QLatin1String(checks[p]));
        left->addWidget(chkMobPdk[p]);
        lower->addLayout(left, 3);
        grdAnimals[p] = MakeGrid(page, animals[p], {QStringLiteral("Visual ID")});
        lower->addWidget(grdAnimals[p], 1);
        v->addLayout(lower, 2);
        pcPages->addTab(page, p == 0 ? QStringLiteral("Current Transactions") : QStringLiteral("Removed Transactions"));
        // Only the new row is taken from the signal. It also fires when the current cell moves
        // within a row, which simply fills the lower grids again.
        connect(grdJobs[p], &QTableWidget::currentCellChanged, this,
                [this, p](int Row) { Trapped(QStringLiteral("TfmIAROrphanedJobs.qryJobsAfterScroll()"), [&] {
                    SelectJob(p, Row);
                }); });
        connect(grdMobPdk[p], &QTableWidget::currentCellChanged, this,
                [this, p](int Row) { Trapped(QStringLiteral("TfmIAROrphanedJobs.qryMobPdkAfterScroll()"), [&] {
                    SelectMobPdk(p, Row);
                }); });
        // The clicked signal comes from the user and not from setChecked, so ticking the other
        // page's box in code does not call the handler for that page.
        connect(chkMobPdk[p], &QCheckBox::clicked, this, [this, p] {
            Trapped(QStringLiteral("TfmIAROrphanedJobs.chkMobPdkClick()"), [&] { chkMobPdkClick(p); });
        });
    }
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
    pcPages->setCurrentIndex(0);
    connect(btnRemove, &QPushButton::clicked, this, [this] { actMoveExecute(false); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { actMoveExecute(true); });
    connect(btnOk, &QPushButton::clicked, this,
            [this] { Trapped(QStringLiteral("TfmIAROrphanedJobs.btnOkClick()"), [this] { btnOkClick(); }); });
    connect(pcPages, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
}

// Also run after each move, since a move changes both lists. The tab pages stay as they are, but
// each list goes back to its first row.
void TfmIAROrphanedJobs::OpenJobLists()
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    for (int p = 0; p < 2; ++p) {
        QTableWidget *g = grdJobs[p];
        // With signals blocked, clearing and filling the rows does not query the lower grids at
        // each change of the current cell; the direct FillMobPdk call at the end does it once.
        const QSignalBlocker block(g);
        g->setRowCount(0);
        FJobNos[p].clear();
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(OrphanedJobs::JobListSQL(p == 1), {});
        for (q->First(); !q->Eof(); q->Next()) {
            const int row = g->rowCount();
            g->insertRow(row);
            SetCell(g, row, 0, FieldText(q->FieldByName(QStringLiteral("TheDate")), false));
            SetCell(g, row, 1, q->FieldByName(QStringLiteral("Operation"))->AsString());
            SetCell(g, row, 2, q->FieldByName(QStringLiteral("TotalRecs"))->AsString());
            SetCell(g, row, 3, q->FieldByName(QStringLiteral("TotalAnimals"))->AsString());
            SetCell(g, row, 4, FieldText(q->FieldByName(QStringLiteral("MaxDate")), true));
            // Appended in step with the inserted row, because SelectedJob looks the job up by row
            // number.
            FJobNos[p] << q->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        }
        if (g->rowCount() > 0)
            g->setCurrentCell(0, 0);
        FillMobPdk(p);
    }
    UpdateActions();
}

bool TfmIAROrphanedJobs::HasJobs(int Page) const
{
    return !FJobNos[Page].isEmpty();
}

// With job numbers 812 and 907 listed, row 1 gives 907; an empty list has current row -1 and gives
// 0.
int TfmIAROrphanedJobs::SelectedJob(int Page) const
{
    const int row = grdJobs[Page]->currentRow();
    return row >= 0 && row < FJobNos[Page].size() ? FJobNos[Page][row] : 0;
}

// Works in two passes when called for another row: with row 0 current, SelectJob(0, 2) moves the
// cell, the signal calls back with row 2, now current, and that second call fills the lower grids.
// Returning after the move avoids filling them twice. A row out of range refills for the current
// job.
void TfmIAROrphanedJobs::SelectJob(int Page, int Row)
{
    if (Row >= 0 && Row < grdJobs[Page]->rowCount() && grdJobs[Page]->currentRow() != Row) {
        grdJobs[Page]->setCurrentCell(Row, 0);
        return;
    }
    FillMobPdk(Page);
}

// Called even when the page has no job; the job number is then 0. The animals are always filled
// last, as they depend on the row chosen here.
void TfmIAROrphanedJobs::FillMobPdk(int Page)
{
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    QTableWidget *g = grdMobPdk[Page];
    const QSignalBlocker block(g);
    g->setRowCount(0);
    FMobPdkRows[Page].clear();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(OrphanedJobs::MobPdkListSQL(Page == 1, SelectedJob(Page)), {});
    for (q->First(); !q->Eof(); q->Next()) {
        const int row = g->rowCount();
        g->insertRow(row);
        const char *texts[] = {"FromMobCode", "FromPdk", "ToMobCode", "ToPdk", "Animals"};
        for (int c = 0; c < 5; ++c)
            SetCell(g, row, c, q->FieldByName(QLatin1String(texts[c]))->AsString());
        // A null ID stays an invalid QVariant and does not become 0, so a movement without a mob
        // or paddock on one side remains distinct from one with ID 0.
        const auto value = [&q](const char *Name) {
            TField *f = q->FieldByName(QLatin1String(Name));
            return f->IsNull() ? QVariant() : QVariant(f->AsInteger());
        };
        FMobPdkRows[Page] << TMobPdkRow{value("FromMobID"), value("FromPdkID"), value("ToMobID"), value("ToPdkID")};
    }
    if (g->rowCount() > 0)
        g->setCurrentCell(0, 0);
    // Called directly because the blocked signals kept the new current row from doing it, and
    // because an empty grid must refresh the animals too.
    FillAnimals(Page);
}

// The same two passes as in SelectJob: a new row is made current first, and the signal's call then
// fills the animals.
void TfmIAROrphanedJobs::SelectMobPdk(int Page, int Row)
{
    if (Row >= 0 && Row < grdMobPdk[Page]->rowCount() && grdMobPdk[Page]->currentRow() != Row) {
        grdMobPdk[Page]->setCurrentCell(Row, 0);
        return;
    }
    FillAnimals(Page);
}

void TfmIAROrphanedJobs::FillAnimals(int Page)
{
    QTableWidget *g = grdAnimals[Page];
    g->setRowCount(0);
    const int row = grdMobPdk[Page]->currentRow();
    OrphanedJobs::TMovement m;
    // The movement narrows the list only when the box is ticked and a row is current; otherwise a
    // null movement is passed and the condition rests on the job alone.
    const bool filtered = chkMobPdk[Page]->isChecked() && row >= 0 && row < FMobPdkRows[Page].size();
    if (filtered) {
        const TMobPdkRow &r = FMobPdkRows[Page][row];
        m = {r.FromMobID, r.FromPdkID, r.ToMobID, r.ToPdkID};
    }
    const QString condition = OrphanedJobs::MovementCondition(SelectedJob(Page), filtered ? &m : nullptr);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(OrphanedJobs::AnimalsSQL(Page == 1, condition), {});
    for (q->First(); !q->Eof(); q->Next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        SetCell(g, r, 0, q->Field(0)->AsString());
    }
}

void TfmIAROrphanedJobs::chkMobPdkClick(int Page)
{
    if (FSyncing)
        return;
    FSyncing = true;
    const auto end = qScopeGuard([this] { FSyncing = false; });
    // 1 - Page is the other page, 0 for 1 and 1 for 0. The two boxes act as one setting, so both
    // animal lists are filled again, the hidden one included.
    chkMobPdk[1 - Page]->setChecked(chkMobPdk[Page]->isChecked());
    FillAnimals(0);
    FillAnimals(1);
}

// Each button works on its own page only, so it is enabled when that page is in front and lists a
// job. This has to run after every change of tab or list.
void TfmIAROrphanedJobs::UpdateActions()
{
    btnRemove->setEnabled(pcPages->currentIndex() == 0 && HasJobs(0));
    btnRestore->setEnabled(pcPages->currentIndex() == 1 && HasJobs(1));
}

void TfmIAROrphanedJobs::actMoveExecute(bool Restore)
{
    const int page = Restore ? 1 : 0;
    if (!HasJobs(page))
        return;
    const int job = SelectedJob(page);
    // Set before the attempt, so a move that fails still leads to a recalculation when the window
    // is finished.
    FChanged = true;
    try {
        // Read inside the try, so a failing clock query is reported like a failing move.
        const TDateTime moment = dbUtil::GetCurrentDateTime();
        if (Restore)
            OrphanedJobs::RestoreJob(job, moment);
        else
            OrphanedJobs::RemoveJob(job, moment);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Remove Transaction"));
    }
    // Runs after a failed move too, so that the grids show what the database holds.
    Trapped(QStringLiteral("TfmIAROrphanedJobs.actMoveExecute()"), [this] { OpenJobLists(); });
}

void TfmIAROrphanedJobs::btnOkClick()
{
    // The automatic mode asks nothing. Its result is not looked at, so the window closes even when
    // the run did not finish.
    if (FChanged)
        OrphanedJobsForms::RecalculateAllWhereabouts(true);
    accept();
}

namespace OrphanedJobsForms {

// The answer comes from Done() because the form closes the same way after a run as after Cancel.
bool RecalculateAllWhereabouts(bool Automatic)
{
    TfmRecalculateIARWhereabouts form(Automatic);
    KeyForms::ShowModal(&form);
    return form.Done();
}

void ShowOrphanedJobRecords()
{
    TfmIAROrphanedJobs form;
    // Filled before the window is shown, so that with both lists empty only the message appears.
    form.OpenJobLists();
    if (!form.HasJobs(0) && !form.HasJobs(1)) {
        VekMessage::ShowMessageBox(kOrphanCaption, QString(), QStringLiteral("No orphaned IAR records were found."), 2,
                                   0);
        return;
    }
    KeyForms::ShowModal(&form);
}

} // namespace OrphanedJobsForms
