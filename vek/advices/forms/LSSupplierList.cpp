/*
 * Runs a dialog for editing up to five pick lists, one per tab, each with a list of names on the
 * left and a name box, a current flag and four buttons on the right. Page numbers run from 1 to 5
 * and index the shared Pages array less one. Each page holds the key of its selected row, where 0
 * means none or not yet saved, and an Editing flag that marks unsaved input. Prepare must run
 * before the dialog is shown, because the constructor adds no tabs and reads no data. Saving and
 * deleting both end in LoadOutline, which reads the list again and calls SelectItem to refill the
 * boxes.
 */
#include "vek/advices/forms/LSSupplierList.h"

#include "vek/advices/forms/AdvicesForms.h"
#include "lib/ovdata/ovData.h"
#include "vek/advices/SupplierLists.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

using SupplierLists::PickList;

namespace {

// Page is 1 to 5; 5 falls through to the default caption. Pages 1, 2 and 4 put the configured
// short word in front, so the caption follows the settings at the time Prepare runs.
QString PageCaption(int Page)
{
    const QString shortName = LSSettings::ShortSANWord();
    switch (Page) {
    case 1:
        return shortName + QStringLiteral(" \"Stations\"");
    case 2:
        return shortName + QStringLiteral(" \"Other Charges\"");
    case 3:
        return QStringLiteral("Transport Modes");
    case 4:
        return shortName + QStringLiteral(" \"Yards\"");
    default:
        return QStringLiteral("Trucking Combinations");
    }
}

// In page order, indexed by page number less one. The names build the widgets' object names: index
// 0 gives "tsStations", "olStations", "edStations" and "cbStationsCurrent", while the buttons take
// the page number instead, as in "btAdd1".
const char *const kPageNames[] = {"Stations", "OtherCharges", "TransportModes", "Yards", "Combinations"};

} // namespace

TLS_SupplierList::TLS_SupplierList(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("LS_SupplierList"));
    setWindowTitle(QStringLiteral("Transport Modes, Destination Yards and Other Charges"));
    SetHelpContext(15600);
    auto *main = new QVBoxLayout(this);
    lblViewMode = new QLabel(QStringLiteral(" View Mode Only "), this);
    lblViewMode->setObjectName(QStringLiteral("lblViewMode"));
    lblViewMode->hide();
    main->addWidget(lblViewMode);
    pcLists = new QTabWidget(this);
    pcLists->setObjectName(QStringLiteral("pcLists"));
    main->addWidget(pcLists, 1);
    for (int i = 0; i < 5; ++i) {
        TPage &p = Pages[i];
        const QString n = QString::fromLatin1(kPageNames[i]);
        p.Page = new QWidget(pcLists);
        p.Page->setObjectName(QStringLiteral("ts") + n);
        auto *row = new QHBoxLayout(p.Page);
        p.Outline = new QListWidget(p.Page);
        p.Outline->setObjectName(QStringLiteral("ol") + n);
        row->addWidget(p.Outline, 1);
        auto *edit = new QVBoxLayout;
        auto *form = new QFormLayout;
        p.Name = new QLineEdit(p.Page);
        p.Name->setObjectName(QStringLiteral("ed") + n);
        // The same limit of 50 is used in btPostClick when the saved name is looked up in the
        // reloaded list.
        p.Name->setMaxLength(50);
        p.IsCurrent = new QCheckBox(QStringLiteral("Include in current pick lists"), p.Page);
        p.IsCurrent->setObjectName(QStringLiteral("cb") + n + QStringLiteral("Current"));
        form->addRow(QString::fromLatin1(PickList(i + 1).Label) + QStringLiteral(" :"), p.Name);
        form->addRow(QString(), p.IsCurrent);
        edit->addLayout(form);
        auto *buttons = new QHBoxLayout;
        p.Add = new QPushButton(QStringLiteral("&Add"), p.Page);
        p.Add->setObjectName(QStringLiteral("btAdd") + QString::number(i + 1));
        p.Delete = new QPushButton(QStringLiteral("&Delete"), p.Page);
        p.Delete->setObjectName(QStringLiteral("btDel") + QString::number(i + 1));
        p.Post = new QPushButton(QStringLiteral("&Post"), p.Page);
        p.Post->setObjectName(QStringLiteral("btPost") + QString::number(i + 1));
        p.Cancel = new QPushButton(QStringLiteral("Ca&ncel"), p.Page);
        p.Cancel->setObjectName(QStringLiteral("btCancel") + QString::number(i + 1));
        for (QPushButton *b : {p.Add, p.Delete, p.Post, p.Cancel})
            buttons->addWidget(b);
        edit->addLayout(buttons);
        edit->addStretch();
        row->addLayout(edit, 1);
        // A copy for the lambdas to capture by value, as the loop variable is gone by the time
        // they run.
        const int page = i + 1;
        connect(p.Outline, &QListWidget::currentRowChanged, this, [this, page] {
            AdvicesForms::Guarded(QStringLiteral("TLS_SupplierList.OutlineClick()"), [&] { SelectItem(page); });
        });
        // Marks the page as edited. It is tied to textEdited and clicked, which fire on user input
        // only, so SelectItem can fill the boxes with setText and setChecked without starting an
        // edit.
        auto changed = [this, page] {
            TPage &q = Pages[page - 1];
            if (!q.Editing && q.Outline->signalsBlocked() == false && !ViewMode)
                q.Editing = true;
        };
        connect(p.Name, &QLineEdit::textEdited, this, changed);
        connect(p.IsCurrent, &QCheckBox::clicked, this, changed);
        // The four button handlers take no page number: they work on the page that is showing,
        // which is the one whose button was pressed.
        connect(p.Add, &QPushButton::clicked, this, [this] {
            AdvicesForms::Guarded(QStringLiteral("TLS_SupplierList.btAddClick()"), [this] { btAddClick(); });
        });
        connect(p.Post, &QPushButton::clicked, this, [this] {
            AdvicesForms::Guarded(QStringLiteral("TLS_SupplierList.btPostClick()"), [this] { btPostClick(); });
        });
        connect(p.Cancel, &QPushButton::clicked, this, [this] {
            AdvicesForms::Guarded(QStringLiteral("TLS_SupplierList.btCancelClick()"), [this] { btCancelClick(); });
        });
        connect(p.Delete, &QPushButton::clicked, this, [this] {
            AdvicesForms::Guarded(QStringLiteral("TLS_SupplierList.btDel1Click()"), [this] { btDelClick(); });
        });
    }
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    bottom->addWidget(btClose);
    main->addLayout(bottom);
    connect(btClose, &QPushButton::clicked, this, [this] { CloseClick(); });
    // Changing page drops pending edits.
    connect(pcLists, &QTabWidget::currentChanged, this, [this] {
        for (int i = 0; i < 5; ++i)
            if (Pages[i].Editing)
                AdvicesForms::Guarded(QStringLiteral("TLS_SupplierList.PageChange()"), [&] {
                    // Editing must be cleared before SelectItem, which would otherwise try to
                    // post. btPostClick works on the showing page, and by now that is the new
                    // page, not the one being dropped.
                    Pages[i].Editing = false;
                    Pages[i].Add->setEnabled(!ViewMode);
                    SelectItem(i + 1);
                });
    });
    resize(620, 400);
}

TLS_SupplierList::TPage &TLS_SupplierList::Current()
{
    return Pages[CurrentPage() - 1];
}

// Matches the tab's widget rather than its index, because pages left out by Prepare shift the
// indexes: with page 1 left out, page 2 sits at tab 0. With no tab present the result is 3, so
// Current() still has a valid index.
int TLS_SupplierList::CurrentPage() const
{
    QWidget *w = pcLists->currentWidget();
    for (int i = 0; i < 5; ++i)
        if (Pages[i].Page == w)
            return i + 1;
    return 3;
}

void TLS_SupplierList::Prepare(int Page)
{
    Global::BeginBusyCursor();
    const auto busyEnd = qScopeGuard([] { Global::EndBusyCursor(); });
    const bool cattle = LSSettings::IsCattleStation();
    const bool corp = CompanySettings::IsPemberlo();
    // Set before the lists are loaded, since LoadOutline uses it to decide whether Add is enabled.
    ViewMode = !LSEditRecs::LSLivestockWrite();
    bool stationsShown = false;
    for (int i = 1; i <= 5; ++i) {
        if (!SupplierLists::PageShown(i, cattle, corp)) {
            // A page that does not apply gets no tab and no query. It is still a child of the tab
            // widget, so it is hidden explicitly.
            Pages[i - 1].Page->hide();
            continue;
        }
        if (i == 1)
            stationsShown = true;
        pcLists->addTab(Pages[i - 1].Page, PageCaption(i));
        LoadOutline(i);
    }
    lblViewMode->setVisible(ViewMode);
    for (TPage &p : Pages) {
        p.Name->setReadOnly(ViewMode);
        p.IsCurrent->setEnabled(!ViewMode);
        for (QPushButton *b : {p.Add, p.Delete, p.Post, p.Cancel})
            b->setVisible(!ViewMode);
    }
    const int open = SupplierLists::PageToOpen(Page, stationsShown);
    const int index = pcLists->indexOf(Pages[open - 1].Page);
    // indexOf gives -1 when the wanted page was left out; the first tab is opened then.
    pcLists->setCurrentIndex(index >= 0 ? index : 0);
}

// Rebuilds the page's list from its table and drops any edit state. The row named by Select
// becomes current; with Select empty, the name selected before the reload is kept. If no name
// matches, the first row is taken, and if several match, the last one.
void TLS_SupplierList::LoadOutline(int Page, const QString &Select)
{
    TPage &p = Pages[Page - 1];
    const SupplierLists::TPickList &l = PickList(Page);
    const QString keep = Select.isEmpty() && p.Outline->currentItem() ? p.Outline->currentItem()->text() : Select;
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(l.NameColumn, l.KeyColumn, l.Table), dbUtil::ooReRaise);
    // Signals stay blocked while the list is cleared and filled, so that SelectItem does not run
    // on a half-built list. It is called once at the end instead.
    p.Outline->blockSignals(true);
    p.Outline->clear();
    int row = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Field(0)->AsString(), p.Outline);
        // The key travels with the item, so SelectItem can find the record without relying on the
        // name.
        item->setData(Qt::UserRole, q->Field(1)->AsInteger());
        if (item->text() == keep)
            row = p.Outline->count() - 1;
    }
    p.Outline->setCurrentRow(p.Outline->count() > 0 ? row : -1);
    p.Outline->blockSignals(false);
    // Cleared before SelectItem, which would otherwise post again, reload and come back here.
    p.Editing = false;
    p.Add->setEnabled(!ViewMode);
    SelectItem(Page);
}

// Fills the boxes from the selected row. A pending edit is posted first, and if that is refused
// the typed values stay in place. A successful post reloads the list with the saved name selected,
// so the code below then reads that item, not the row that was clicked.
void TLS_SupplierList::SelectItem(int Page)
{
    TPage &p = Pages[Page - 1];
    if (p.Editing && !btPostClick())
        return;
    QListWidgetItem *item = p.Outline->currentItem();
    p.Key = item ? item->data(Qt::UserRole).toInt() : 0;
    // With no row selected the flag shows as ticked, the same default as for a new item. For a
    // stored row it is read afresh from the table, and a row that no longer exists shows as
    // unticked.
    bool current = true;
    if (p.Key != 0) {
        const SupplierLists::TPickList &l = PickList(Page);
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT IsCurrent FROM %1 WHERE %2 = :k").arg(l.Table, l.KeyColumn),
                                   {{QStringLiteral("k"), p.Key}});
        current = !q->IsEmpty() && q->Field(0)->AsBoolean();
    }
    p.Name->setText(item ? item->text() : QString());
    p.IsCurrent->setChecked(current);
    p.Editing = false;
}

// Starts a new item without touching the table: key 0 tells btPostClick to treat it as new. The
// list's selection is left alone, so Cancel can go back to the row that was selected.
void TLS_SupplierList::btAddClick()
{
    TPage &p = Current();
    if (p.Editing)
        return;
    p.Key = 0;
    p.Editing = true;
    p.Name->clear();
    p.IsCurrent->setChecked(true);
    p.Add->setEnabled(false);
    p.Name->setFocus();
}

// Returns true when nothing is left pending, including when there was no edit, and false when the
// check refuses the input. For example, renaming key 12 on page 2 to "Levy" checks the name with
// the new-item flag false, saves under key 12, then reloads page 2 with "Levy" selected.
bool TLS_SupplierList::btPostClick()
{
    const int page = CurrentPage();
    TPage &p = Pages[page - 1];
    if (!p.Editing)
        return true;
    const QString refused = SupplierLists::PostCheck(page, p.Name->text(), p.Key == 0, p.Key);
    if (!refused.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), refused, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    }
    SupplierLists::SaveItem(page, p.Key, p.Name->text(), p.IsCurrent->isChecked());
    p.Editing = false;
    LoadOutline(page, p.Name->text().left(50));
    return true;
}

void TLS_SupplierList::btCancelClick()
{
    TPage &p = Current();
    // Dropping the flag first makes SelectItem restore the stored values instead of posting the
    // edit.
    p.Editing = false;
    p.Add->setEnabled(!ViewMode);
    SelectItem(CurrentPage());
}

void TLS_SupplierList::btDelClick()
{
    const int page = CurrentPage();
    TPage &p = Pages[page - 1];
    // Unsaved input is given up, so that neither SelectItem nor LoadOutline tries to post it.
    p.Editing = false;
    // Nothing stored is selected, either because the list is empty or because a new item was being
    // typed; the boxes are only refilled.
    if (p.Outline->count() == 0 || p.Key == 0) {
        SelectItem(page);
        return;
    }
    Global::BeginBusyCursor();
    const auto busyEnd = qScopeGuard([] { Global::EndBusyCursor(); });
    // Other windows' pending work is committed first, so that the delete stands on its own.
    if (TDatabase *db = dbUtil::MainDatabaseObject(); db && db->InTransaction())
        db->Commit();
    try {
        // An item without references is deleted outright. One that is in use is only taken out of
        // the current pick lists, and only after a Yes; any other answer leaves it as it was.
        if (SupplierLists::CountReferences(page, p.Key) == 0) {
            SupplierLists::DeleteOrRetire(page, p.Key, false);
        } else {
            const QString text =
                QStringLiteral("This configuration item has associated records and cannot be removed.\n\n%1 will set "
                               "the \"Include in current pick lists\" flag off.")
                    .arg(QApplication::applicationName()) +
                QStringLiteral("\n\n") + QStringLiteral("Do you wish to proceed?");
            if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Please Note"), text,
                                                    VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
                SupplierLists::DeleteOrRetire(page, p.Key, true);
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLS_SupplierList.btDel1Click()"));
    }
    // Clearing the selection keeps LoadOutline from looking for the old name, so the reload lands
    // on the first row. This runs after a failure or a refusal too.
    p.Outline->setCurrentRow(-1);
    LoadOutline(page);
}

// Posts a pending edit before closing. When the post is refused, ok turns false, the loop stops
// and the dialog stays open on that page for correction.
void TLS_SupplierList::CloseClick()
{
    bool ok = true;
    AdvicesForms::Guarded(QStringLiteral("TLS_SupplierList.btCloseClick()"), [&] {
        for (int i = 0; i < 5 && ok; ++i)
            if (Pages[i].Editing) {
                pcLists->setCurrentWidget(Pages[i].Page);
                ok = btPostClick();
            }
    });
    if (ok)
        done(1);
}

namespace LSSupplierList {

// Runs the dialog modally over the active window and returns once it is closed. The result code is
// not used, as each change is written when it is posted or deleted.
void ShowTransportAndChargesLists(int Page)
{
    TLS_SupplierList form(QApplication::activeWindow());
    form.Prepare(Page);
    form.exec();
}

} // namespace LSSupplierList
