/*
 * Shows the integrity checks with their findings, runs the ticked ones and applies fixes to the
 * selected findings. Items holds the state: both lists are drawn from it, and the user's ticks are
 * written back into it, while FFilling holds back the changes the code makes when it fills a list.
 * A run gathers findings and decides whether the Fix button opens; a fix works through them in one
 * transaction, notes the changed clients in AffectedClients and then offers another run. FormClose
 * uses that list to offer a rebuild, which RebuildFinancials carries out.
 */
#include "vek/backup/forms/DataIntegrityPage.h"

#include "platform/db/DB.h"
#include "platform/dbcontrols/CheckLst.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/base/Registry.h"
#include "vek/paddocks/CalculateTotals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace IntegrityChecks;

namespace {

const QString kCaption = QStringLiteral("Data Integrity Checks");

QLabel *Heading(const QString &Text, QWidget *Parent, bool Underlined)
{
    auto *label = new QLabel(Text, Parent);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(Underlined);
    label->setFont(font);
    return label;
}

// Wrapping and top alignment let a long check text grow downwards from its heading. The text is
// set later, when a check is shown.
QLabel *Body(QWidget *Parent, const char *Name)
{
    auto *label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The renumbered client's database and map, copied to where its new ID looks for them when that differs and
// holds no file (the old files stay: the shared map also serves the main client).
void CopyClientFiles(const QString &OldFile, const QString &OldMap, int NewID)
{
    // The new place is asked for only when there is a file to copy: a client without files has no file names.
    const auto copy = [NewID](const QString &From, QString (*PathFor)(int)) {
        // An empty name, or one with no file behind it, means nothing to copy. That is also the
        // outcome when the caller could not find out the old paths.
        if (From.isEmpty() || !QFileInfo(From).isFile())
            return;
        const QString To = PathFor(NewID);
        // An existing target is never overwritten, and comparing absolute paths catches a place
        // that is the same for both IDs.
        if (To.isEmpty() || QFileInfo(From).absoluteFilePath() == QFileInfo(To).absoluteFilePath() ||
            QFileInfo::exists(To))
            return;
        // QFile::copy creates no folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(To).absolutePath());
        if (!QFile::copy(From, To))
            throw Exception(QStringLiteral("Unable to copy \"%1\" to \"%2\"").arg(From, To));
    };
    copy(OldFile, &MultiClient::GetDBPathForClientID);
    copy(OldMap, &MultiClient::GetMappingDBPathForClientID);
}

// Must be called from inside a catch block, because std::current_exception is null when no
// exception is being handled. The busy cursor is reset first so that the error box does not appear
// under it.
void ReportFailure(const QString &Routine)
{
    Global::ResetBusyCursor();
    Errors::ShowErrorTrap(std::current_exception(), Routine);
}

} // namespace

// The order matters: the check list is filled before the signals are connected, and the first row
// is selected last, so that the connected handler fills in the information texts for it.
TDataIntegrityPage::TDataIntegrityPage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("tbsDataIntegrity"));
    Items = MakeCheckList();
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Check List : "), this));
    clbDataIntegrityCheckList = new TCheckListBox(this);
    clbDataIntegrityCheckList->setObjectName(QStringLiteral("clbDataIntegrityCheckList"));
    left->addWidget(clbDataIntegrityCheckList, 2);
    left->addWidget(new QLabel(tr("Results for selected Data Integrity Check List Item :"), this));
    clbDataIntegrityCheckListResults = new TCheckListBox(this);
    clbDataIntegrityCheckListResults->setObjectName(QStringLiteral("clbDataIntegrityCheckListResults"));
    auto *resultsLayout = new QGridLayout;
    resultsLayout->addWidget(clbDataIntegrityCheckListResults, 0, 0);
    pnlNoResults = new QLabel(tr("No results found for selected Item."), this);
    pnlNoResults->setObjectName(QStringLiteral("pnlNoResults"));
    pnlNoResults->setAlignment(Qt::AlignCenter);
    pnlNoResults->setAutoFillBackground(true);
    pnlNoResults->setStyleSheet(QStringLiteral("background-color: #c0c0c0;"));
    // The label shares the grid cell with the results list and, having its own background, covers
    // it while visible. Hiding the label is all it takes to bring the list into view.
    resultsLayout->addWidget(pnlNoResults, 0, 0);
    left->addLayout(resultsLayout, 3);
    auto *selection = new QHBoxLayout;
    btnDataIntegritySelectAllResults = new QPushButton(tr("Select All Results"), this);
    btnDataIntegritySelectAllResults->setObjectName(QStringLiteral("btnDataIntegritySelectAllResults"));
    btnDataIntegritySelectNone = new QPushButton(tr("Select None"), this);
    btnDataIntegritySelectNone->setObjectName(QStringLiteral("btnDataIntegritySelectNone"));
    btnDataIntegritySelectAllResults->setEnabled(false);
    btnDataIntegritySelectNone->setEnabled(false);
    selection->addWidget(btnDataIntegritySelectAllResults);
    selection->addWidget(btnDataIntegritySelectNone);
    selection->addStretch(1);
    left->addLayout(selection);
    layout->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    right->addWidget(Heading(tr("Data Integrity Check List Item Information :"), this, false));
    lblTitle = Body(this, "lblTitle");
    right->addWidget(lblTitle);
    auto *severity = new QHBoxLayout;
    severity->addWidget(new QLabel(tr("Severity :"), this));
    lblSeverity = Body(this, "lblSeverity");
    severity->addWidget(lblSeverity);
    severity->addStretch(1);
    right->addLayout(severity);
    right->addWidget(Heading(tr("Program Area(s) affected and related Symptoms(s) :"), this, true));
    lblSymptoms = Body(this, "lblSymptoms");
    right->addWidget(lblSymptoms);
    right->addWidget(Heading(tr("Cause(s) :"), this, true));
    lblCauses = Body(this, "lblCauses");
    right->addWidget(lblCauses);
    right->addWidget(Heading(tr("Resolution(s) :"), this, true));
    lblResolutions = Body(this, "lblResolutions");
    right->addWidget(lblResolutions);
    right->addStretch(1);
    pnlProgress = new QWidget(this);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    auto *progress = new QHBoxLayout(pnlProgress);
    progress->addWidget(new QLabel(tr("Progress"), pnlProgress));
    pbProgress = new QProgressBar(pnlProgress);
    pbProgress->setRange(0, 100);
    progress->addWidget(pbProgress, 1);
    pnlProgress->setVisible(false);
    right->addWidget(pnlProgress);
    auto *run = new QHBoxLayout;
    btnDataIntegrityRunCheckList = new QPushButton(tr("Run Check List Now"), this);
    btnDataIntegrityRunCheckList->setObjectName(QStringLiteral("btnDataIntegrityRunCheckList"));
    btnDataIntegrityFix = new QPushButton(tr("Fix Selected Items"), this);
    btnDataIntegrityFix->setObjectName(QStringLiteral("btnDataIntegrityFix"));
    btnDataIntegrityFix->setEnabled(false);
    run->addStretch(1);
    run->addWidget(btnDataIntegrityRunCheckList);
    run->addWidget(btnDataIntegrityFix);
    right->addLayout(run);
    layout->addLayout(right, 2);

    {
        const QScopedValueRollback<bool> filling(FFilling, true);
        for (const TDataIntegrityCheckListItem &item : Items) {
            auto *entry = new QListWidgetItem(item.Title, clbDataIntegrityCheckList);
            // The ID, not the row, ties an entry to its record in Items; ShownItem and the tick
            // handler search by it.
            entry->setData(Qt::UserRole, item.CheckID);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            // Without the user-checkable flag the box is still drawn, because a check state is set
            // below, but a click cannot change it. A check that is ticked yet disabled is
            // therefore still run, while the fix passes over it.
            if (item.Enabled)
                flags |= Qt::ItemIsUserCheckable;
            else
                entry->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            entry->setFlags(flags);
            entry->setCheckState(item.Ticked ? Qt::Checked : Qt::Unchecked);
        }
    }

    // Wraps a handler so that no exception leaves the slot, which Qt does not support. The open
    // parameter list accepts and drops whatever the signal sends, so one wrapper serves a row
    // number, a button's checked flag or a direct call without arguments.
    const auto guarded = [](const char *Routine, auto Work) {
        return [Routine, Work](auto &&...) {
            try {
                Work();
            } catch (...) {
                ReportFailure(QString::fromLatin1(Routine));
            }
        };
    };
    connect(clbDataIntegrityCheckList, &QListWidget::currentRowChanged, this,
            guarded("TDataMaintenance.clbDataIntegrityCheckListClick()", [this] { clbDataIntegrityCheckListClick(); }));
    connect(clbDataIntegrityCheckList, &QListWidget::itemChanged, this, [this, guarded](QListWidgetItem *Item) {
        guarded("TDataMaintenance.clbDataIntegrityCheckListClickCheck()",
                [this, Item] { clbDataIntegrityCheckListClickCheck(clbDataIntegrityCheckList->row(Item)); })();
    });
    connect(clbDataIntegrityCheckListResults, &QListWidget::itemChanged, this, [this, guarded](QListWidgetItem *Item) {
        guarded("TDataMaintenance.clbDataIntegrityCheckListResultsClickCheck()", [this, Item] {
            clbDataIntegrityCheckListResultsClickCheck(clbDataIntegrityCheckListResults->row(Item));
        })();
    });
    connect(btnDataIntegritySelectAllResults, &QPushButton::clicked, this,
            guarded("TDataMaintenance.btnDataIntegritySelectAllResultsClick()",
                    [this] { btnDataIntegritySelectAllResultsClick(1); }));
    connect(btnDataIntegritySelectNone, &QPushButton::clicked, this,
            guarded("TDataMaintenance.btnDataIntegritySelectAllResultsClick()",
                    [this] { btnDataIntegritySelectAllResultsClick(2); }));
    connect(btnDataIntegrityRunCheckList, &QPushButton::clicked, this,
            guarded(kRunContext.toLatin1().constData(), [this] { btnDataIntegrityRunCheckListClick(); }));
    connect(btnDataIntegrityFix, &QPushButton::clicked, this, [this] {
        try {
            btnDataIntegrityFixClick();
        } catch (...) {
            ReportFailure(kFixContext);
        }
    });
    clbDataIntegrityCheckList->setCurrentRow(0);
}

// Returns a pointer into Items, meant for use at once, since changing that list could move its
// records. Null means either that no row is current, which passes silently and happens when
// RunChecks clears the selection, or that Items lacks the ID, which the user is told.
TDataIntegrityCheckListItem *TDataIntegrityPage::ShownItem()
{
    QListWidgetItem *entry = clbDataIntegrityCheckList->currentItem();
    if (!entry)
        return nullptr;
    const int id = entry->data(Qt::UserRole).toInt();
    for (TDataIntegrityCheckListItem &item : Items)
        if (item.CheckID == id)
            return &item;
    VekMessage::ShowMessageBox(tr("Problem"), QString(),
                               QStringLiteral("Unable to find Data Integrity Check List Item!? : ") + QString::number(id),
                               VekMessage::mkError, VekMessage::taCenter);
    return nullptr;
}

// Redraws the information and findings of the current check from Items. It runs when the current
// row changes and is called directly after Select All or Select None. Without a current row the
// page keeps what it shows.
void TDataIntegrityPage::clbDataIntegrityCheckListClick()
{
    TDataIntegrityCheckListItem *item = ShownItem();
    if (!item)
        return;
    lblTitle->setText(item->Title);
    lblSeverity->setText(QStringLiteral(" %1 ").arg(item->Severity));
    // Severity 1 is red, 2 is blue and anything else plain. The empty style sheet is needed in the
    // plain case to remove the colour left by the check shown before.
    const QString colour = item->Severity == 1 ? QStringLiteral("red")
                           : item->Severity == 2 ? QStringLiteral("blue")
                                                 : QString();
    lblSeverity->setStyleSheet(colour.isEmpty() ? QString() : QStringLiteral("color: %1;").arg(colour));
    lblSymptoms->setText(item->Symptoms);
    lblCauses->setText(item->Causes);
    lblResolutions->setText(item->Resolutions);
    // Needed before the entries are built: setFlags already signals a change while the new entry
    // is still unchecked, and the results handler would then store Selected = false in the finding
    // before its real value is read for the tick.
    const QScopedValueRollback<bool> filling(FFilling, true);
    clbDataIntegrityCheckListResults->clear();
    for (const TDataIntegrityCheckListItemResult &result : item->Results) {
        auto *entry = new QListWidgetItem(result.DisplayText(), clbDataIntegrityCheckListResults);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        // A finding that is not enabled still shows its tick, but greyed, and the user cannot
        // change it by clicking.
        if (result.ResultEnabled)
            flags |= Qt::ItemIsEnabled;
        entry->setFlags(flags);
        entry->setCheckState(result.Selected ? Qt::Checked : Qt::Unchecked);
    }
    const bool any = !item->Results.isEmpty();
    if (any)
        clbDataIntegrityCheckListResults->setCurrentRow(0);
    btnDataIntegritySelectAllResults->setEnabled(any);
    btnDataIntegritySelectNone->setEnabled(any);
    pnlNoResults->setVisible(!any);
}

// Carries the user's tick over to Items, where RunChecks and the fix read it. Changes made while a
// list is being filled are ignored.
void TDataIntegrityPage::clbDataIntegrityCheckListClickCheck(int Index)
{
    if (FFilling || Index < 0 || Index >= Items.size())
        return;
    const int id = clbDataIntegrityCheckList->item(Index)->data(Qt::UserRole).toInt();
    for (TDataIntegrityCheckListItem &item : Items)
        if (item.CheckID == id)
            item.Ticked = clbDataIntegrityCheckList->item(Index)->checkState() == Qt::Checked;
}

void TDataIntegrityPage::clbDataIntegrityCheckListResultsClickCheck(int Index)
{
    if (FFilling)
        return;
    TDataIntegrityCheckListItem *item = ShownItem();
    if (!item || Index < 0 || Index >= item->Results.size())
        return;
    // The row can serve as the index because the results list is filled from Results in the same
    // order; sorting the list box would break this.
    item->Results[Index].Selected = clbDataIntegrityCheckListResults->item(Index)->checkState() == Qt::Checked;
}

void TDataIntegrityPage::btnDataIntegritySelectAllResultsClick(int Tag)
{
    TDataIntegrityCheckListItem *item = ShownItem();
    if (!item)
        return;
    for (TDataIntegrityCheckListItemResult &result : item->Results)
        result.Selected = Tag == 1;
    // The selection was changed in Items only, so the list is redrawn to show it. This also moves
    // the current row back to the first finding.
    clbDataIntegrityCheckListClick();
}

void TDataIntegrityPage::SetProgress(int Index, int Count)
{
    // The position counts all checks, ticked or not, and is passed before the check is handled:
    // the third of eight (Index 2) shows 25, the last (Index 7) shows 87. An empty list gives 0
    // instead of a division by zero.
    pbProgress->setValue(Count > 0 ? int(double(Index) / Count * 100) : 0);
}

void TDataIntegrityPage::Busy(bool On)
{
    // The window has to be enabled again before the Fix button's state is read below. A button in
    // a disabled window reports itself as disabled, and reading it first would shut it for good.
    if (QWidget *form = window())
        form->setEnabled(!On);
    btnDataIntegrityRunCheckList->setEnabled(!On);
    // Going busy closes the Fix button, and going idle never opens it by itself but only keeps it
    // open if RunChecks has enabled it meanwhile. After a fix it thus stays closed until a new run
    // finds something, so the old findings cannot be applied twice.
    btnDataIntegrityFix->setEnabled(!On && btnDataIntegrityFix->isEnabled());
    pnlProgress->setVisible(On);
    if (On) {
        Global::BeginBusyCursor();
        pbProgress->setValue(0);
    } else {
        Global::ResetBusyCursor();
    }
}

bool TDataIntegrityPage::RunChecks()
{
    // Read before the button is disabled, so that a failed run can put it back as it was.
    const bool fixWasEnabled = btnDataIntegrityFix->isEnabled();
    btnDataIntegrityFix->setEnabled(false);
    Busy(true);
    // Frees the page on each way out, including the return after an error. It runs after the
    // closing message, so the window stays disabled until that is answered.
    const auto enable = qScopeGuard([this] {
        Busy(false);
        if (QWidget *form = window())
            form->setEnabled(true);
    });
    clbDataIntegrityCheckListResults->clear();
    // Findings are counted over the ticked checks, but check 7 counts as performed only if it has
    // findings. With checks 1 and 7 ticked, three findings for 1 and none for 7, the message
    // reports 1 performed and 3 found.
    int performed = 0, found = 0;
    try {
        for (int i = 0; i < Items.size(); ++i) {
            SetProgress(i, int(Items.size()));
            TDataIntegrityCheckListItem &item = Items[i];
            if (!item.Ticked)
                continue;
            // Moves the selection along to show which check is running. The findings drawn at this
            // moment are those from before RunCheck, which is why the list is redrawn at the end.
            clbDataIntegrityCheckList->setCurrentRow(i);
            RunCheck(item);
            // The demonstration data found under client 2 is no check performed.
            if (item.CheckID != 7 || !item.Results.isEmpty())
                ++performed;
            found += int(item.Results.size());
        }
    } catch (...) {
        btnDataIntegrityFix->setEnabled(fixWasEnabled);
        ReportFailure(kRunContext);
        return false;
    }
    btnDataIntegrityFix->setEnabled(found > 0);
    // Row 0 may already be current, for instance when only the first check was ticked, and setting
    // it again would signal nothing. Going through -1 forces the row change that draws the new
    // findings.
    clbDataIntegrityCheckList->setCurrentRow(-1);
    clbDataIntegrityCheckList->setCurrentRow(0);
    VekMessage::ShowMessageBox(kCaption, tr("Please Note"),
                               QString::number(performed) + QStringLiteral(" Data Integrity Checks performed.") +
                                   QStringLiteral("\n\n") + QString::number(found) +
                                   QStringLiteral(" Results were found.") + QStringLiteral("\n\n") +
                                   QStringLiteral("Select a Data Integrity Check List item in the list to see the "
                                                  "results."),
                               VekMessage::mkNote, VekMessage::taCenter);
    return true;
}

void TDataIntegrityPage::btnDataIntegrityRunCheckListClick()
{
    RunChecks();
}

void TDataIntegrityPage::btnDataIntegrityFixClick()
{
    if (VekMessage::AskYesNoYesDefault(
            kCaption, tr("Confirmation"),
            QStringLiteral("The Data Integrity Checks Fix procedures may require executing multiple times.\n\nAfter the "
                           "Data Integrity Checks Fix procedures have been executed successfully, you will be prompted "
                           "to run another Data Integrity Checks scan again.\n\nTypically, you will need to execute the "
                           "Data Integrity Checks Fix procedures repeatedly, until no more results are found.\n\nDo you "
                           "wish to execute the Data Integrity Checks Fix procedures for ALL selected Data Integrity "
                           "Checks now?"),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Busy(true);
    const auto enable = qScopeGuard([this] {
        Busy(false);
        if (QWidget *form = window())
            form->setEnabled(true);
    });
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Work already open on the database is committed first, so the transaction started below holds
    // the fixes alone and a rollback takes back nothing else.
    if (db->InTransaction())
        db->Commit();
    // Both lists grow while the fixes run, and a rollback of the database does not reach them.
    // These copies let the error path restore them.
    const QStringList affectedBefore = AffectedClients;
    const QStringList leftBefore = NotRenumbered;
    int switchTo = 0, movedClient = 0;
    // Has to be noted before the fixes, as check 7 gives client 2 another ID.
    const bool wasCurrent = MultiClient::CurrentClientID == 2;
    // Where client 2's files are found now: the folder of a client's files follows its ID.
    QString oldFile, oldMap;
    // A client whose paths cannot be determined must not stop the fix. The names then stay empty
    // and CopyClientFiles skips them.
    try {
        oldFile = MultiClient::GetDBPathForClientID(2);
        oldMap = MultiClient::GetMappingDBPathForClientID(2);
    } catch (...) {
    }
    db->StartTransaction();
    try {
        bool stop = false;
        for (int i = 0; i < Items.size() && !stop; ++i) {
            SetProgress(i, int(Items.size()));
            TDataIntegrityCheckListItem &item = Items[i];
            // Only ticked and enabled checks are fixed, and of these only 1 and 7 have a fix here;
            // selected findings of other checks are passed over.
            if (!item.Ticked || !item.Enabled)
                continue;
            for (const TDataIntegrityCheckListItemResult &result : item.Results) {
                if (!result.Selected)
                    continue;
                if (item.CheckID == 1) {
                    // The client is noted once however many of its findings are fixed: three
                    // findings for client 4 add a single "4".
                    if (!AffectedClients.contains(QString::number(result.ResultClientID)))
                        AffectedClients << QString::number(result.ResultClientID);
                    ExecuteFix_ReNumberSingleIDField(result, NotRenumbered);
                } else if (item.CheckID == 7) {
                    // Client 2 is about to get another ID, so an entry left by an earlier check 1
                    // fix would no longer name it.
                    AffectedClients.removeAll(QStringLiteral("2"));
                    movedClient = ExecuteFix_ReNumberClientIDField(result, AffectedClients);
                    if (movedClient > 0 && wasCurrent)
                        switchTo = movedClient;
                    // Ends both loops, since the remaining findings were gathered under the old
                    // client ID. Findings of checks earlier in the list have been fixed by now;
                    // later ones wait for the next run.
                    stop = true;
                    break;
                }
            }
        }
        db->Commit();
    } catch (...) {
        // The commit itself can be what failed, so the transaction may or may not still be open.
        if (db->InTransaction())
            db->Rollback();
        // Without this, FormClose would offer a rebuild for clients whose changes were just rolled
        // back.
        AffectedClients = affectedBefore;
        NotRenumbered = leftBefore;
        ReportFailure(kFixContext);
        return;
    }
    // Files are copied only after the commit has made the new ID final, because a rollback could
    // not remove them again. The old paths had to be fetched earlier, while client 2 still had its
    // ID.
    if (movedClient > 0)
        CopyClientFiles(oldFile, oldMap, movedClient);
    // Set only if client 2 was the current one; its old ID no longer names it, so the program has
    // to follow it to the new one. If another client was current, nothing is switched.
    if (switchTo > 0) {
        MultiClient::CurrentClientID = switchTo;
        ClientScreenSwitch::SwitchToDB(switchTo, TSwitchOptions(), TValidateOptions(), nullptr);
    }
    QString text = QStringLiteral("Process Complete") + QStringLiteral("\n\n") +
                   QStringLiteral("Not all issues may be resolved and may require multiple execution of the fix "
                                  "routines.");
    if (!NotRenumbered.isEmpty())
        text += QStringLiteral("\n\nNot renumbered (no ClientID column): ") + NotRenumbered.join(QStringLiteral(", "));
    text += QStringLiteral("\n\n") + QStringLiteral("Do you wish to run Data Integrity Checks again now?");
    const bool again = VekMessage::AskYesNoYesDefault(kCaption, tr("Confirmation"), text, VekMessage::mkQuestion,
                                                      VekMessage::taCenter) == VekMessage::mrYes;
    // RunChecks enters and leaves the busy state itself, so this one is ended first. The guard's
    // later Busy(false) does no harm, as it keeps the Fix button in the state the new run gave it.
    Busy(false);
    if (again)
        RunChecks();
}

// A refusal leaves AffectedClients filled, so a later call asks again. Acceptance empties it
// before the rebuild starts, so the same clients are not offered twice.
void TDataIntegrityPage::FormClose()
{
    if (AffectedClients.isEmpty())
        return;
    const QString name = QStringLiteral("\"Rebuild Paddock and Crop Financials\"");
    QString text = QStringLiteral("The Data Integrity Checks Fixes procedures have been executed and require executing "
                                  "the ") +
                   name + QStringLiteral(" procedure.") + QStringLiteral("\n\n") +
                   QStringLiteral("Do you wish to execute the ") + name + QStringLiteral(" facility now?");
    if (MultiClient::EnterpriseMode())
        text += QStringLiteral("\n\n") + QStringLiteral("ALL affected Business Units will be updated.");
    if (VekMessage::AskYesNoNoDefault(kCaption, tr("Confirmation"), text, VekMessage::mkQuestion,
                                      VekMessage::taCenter) != VekMessage::mrYes)
        return;
    const QStringList clients = AffectedClients;
    AffectedClients.clear();
    // The view docked in the main window gives way: it would show the totals from before the rebuild.
    if (Global::MainForm() && Global::MainPanel())
        Global::SetMainPanel(nullptr);
    RebuildFinancials(clients);
}

namespace IntegrityChecks {

void RebuildFinancials(const QStringList &AffectedClients)
{
    // The entry may be empty when no recalculation has been registered, hence the test before each
    // call.
    auto &recalculate = Registry::Entry<CalculateTotals::TAllTotalsScreen>();
    const int start = MultiClient::CurrentClientID;
    QList<int> clients;
    for (const QString &entry : AffectedClients) {
        // Turning "-999" into the real ID first lets duplicates fall together: with client 5
        // current, "-999", "5" and "7" become 5 and 7.
        const int id = entry == QLatin1String("-999") ? start : entry.toInt();
        if (!clients.contains(id))
            clients << id;
    }
    if (clients.isEmpty())
        return;
    // No switch is needed here, so the open client is left as it is.
    if (clients == QList<int>{start}) {
        if (recalculate)
            recalculate();
        return;
    }
    // Set up before the first switch, so that an exception in the loop also leads back to the
    // starting client. If that client is current at the end, nothing is done.
    const auto back = qScopeGuard([start] {
        if (MultiClient::CurrentClientID != start)
            ClientScreenSwitch::SwitchToDB(start, TSwitchOptions(), TValidateOptions(), nullptr);
    });
    for (int id : clients) {
        // A client that cannot be switched to is skipped, as recalculating would then hit
        // whichever client is open. Starting at 5 with 7 and 9 listed, a refusal for 7 still
        // leaves 9 to be rebuilt before the return to 5.
        if (id != MultiClient::CurrentClientID && !ClientScreenSwitch::SwitchToDB(id, TSwitchOptions(), TValidateOptions(), nullptr))
            continue;
        if (recalculate)
            recalculate();
    }
}

} // namespace IntegrityChecks
