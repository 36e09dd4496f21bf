/*
 * Runs a modal dialog that moves contacts between an available list and a selected list and writes
 * nothing to the register until it is closed with a save. The selected IDs at opening are kept as
 * the starting state, and CloseAsked compares them with the IDs at the end to decide whether to
 * ask. The available list is queried afresh when the filter, the search or the current-only box
 * changes, and names already selected are then taken out of it. Each list item carries its
 * contact's ID, so moving the item moves the identity with it.
 */
#include "vek/machinery/forms/AlternateContactsForm.h"

#include "vek/base/widgets/CloseGuard.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/ContactLinks.h"
#include "vek/machinery/forms/ListScreenParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The position in this array is the filter number handed to AvailableSQL, with 0 for no filter;
// "Manufacturers", for example, is passed as 3. Reordering the captions alone would make the combo
// ask for a different kind.
const char *const kFilters[] = {"No Filter", "Vendors", "Customers", "Manufacturers",
                                "Staff",     "Contractors", "Agents", "Carriers"};
// Read when the dialog is built and written on both ways out, the Close button and the window
// frame, so the tick box comes back as it was left.
const QString kCurrentSetting = QStringLiteral("fmPickAssociatesCurrentRecords");

// The statement must give the text in its first column and the contact's ID in its second. Rows
// are added to what the list already holds, so a caller that refills a list clears it first.
void Fill(QListWidget *List, const QString &SQL, const dbUtil::TBoundValues &Params)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, Params);
    for (q->First(); !q->Eof(); q->Next()) {
        auto *item = new QListWidgetItem(q->Fields()[0]->AsString(), List);
        item->setData(Qt::UserRole, q->Fields()[1]->AsInteger());
    }
}

} // namespace

TfrmSupplierAssociates::TfrmSupplierAssociates(int MainID, const QString &Title, QWidget *Parent)
    : T_KeyForm(Parent), FMainID(MainID)
{
    setObjectName(QStringLiteral("frmSupplierAssociates"));
    setWindowTitle(QStringLiteral("Select Alternate Contacts"));
    SetHelpContext(15200);
    auto *outer = new QVBoxLayout(this);
    lbTitle = new QLabel(Title, this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    outer->addWidget(lbTitle);
    auto *bar = new QHBoxLayout;
    cbFilter = new QComboBox(this);
    cbFilter->setObjectName(QStringLiteral("cbFilter"));
    for (const char *f : kFilters)
        cbFilter->addItem(QString::fromLatin1(f));
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    CloseGuard::NotInput(edSearch);
    cbCurrent = new QCheckBox(QStringLiteral("Display only current records?"), this);
    cbCurrent->setObjectName(QStringLiteral("cbCurrent"));
    auto *filterLabel = new QLabel(QStringLiteral("&Filter: "), this);
    filterLabel->setBuddy(cbFilter);
    auto *searchLabel = new QLabel(QStringLiteral("S&earch:"), this);
    searchLabel->setBuddy(edSearch);
    bar->addWidget(filterLabel);
    bar->addWidget(cbFilter);
    bar->addWidget(searchLabel);
    bar->addWidget(edSearch, 1);
    bar->addWidget(cbCurrent);
    outer->addLayout(bar);
    auto *lists = new QGridLayout;
    lbAvailable = new QLabel(this);
    lbSelected = new QLabel(this);
    lbAvailableList = new QListWidget(this);
    lbAvailableList->setObjectName(QStringLiteral("lbAvailableList"));
    lbSelectedList = new QListWidget(this);
    lbSelectedList->setObjectName(QStringLiteral("lbSelectedList"));
    // Both lists sort themselves, so an item moved across takes its place by name instead of
    // landing at the end. The event filter is what lets the space bar reach the move buttons.
    for (QListWidget *l : {lbAvailableList, lbSelectedList}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setSortingEnabled(true);
        l->installEventFilter(this);
    }
    auto *middle = new QVBoxLayout;
    const auto button = [&](QPushButton *&Button, const char *Name, const char *Text, const char *Hint) {
        Button = new QPushButton(QString::fromLatin1(Text), this);
        Button->setObjectName(QString::fromLatin1(Name));
        Button->setToolTip(QString::fromLatin1(Hint));
        middle->addWidget(Button);
    };
    middle->addStretch(1);
    button(btInclude, "btInclude", ">", "Add selected item to list");
    button(btIncludeAll, "btIncludeAll", ">>", "Add all items to yourlist");
    button(btExclude, "btExclude", "<", "Remove selected item from list");
    button(btExcludeAll, "btExcludeAll", "<<", "Remove all items from your list");
    middle->addStretch(1);
    lists->addWidget(lbAvailable, 0, 0);
    lists->addWidget(lbSelected, 0, 2);
    lists->addWidget(lbAvailableList, 1, 0);
    lists->addLayout(middle, 1, 1);
    lists->addWidget(lbSelectedList, 1, 2);
    outer->addLayout(lists, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btHelp = new QPushButton(QStringLiteral("&Help"), this);
    btClose = new QPushButton(QStringLiteral("&Close"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    buttons->addWidget(btHelp);
    buttons->addWidget(btClose);
    outer->addLayout(buttons);
    resize(620, 420);

    // The box is set before its toggled signal is connected further down, so restoring the setting
    // does not run an extra query.
    cbCurrent->setChecked(ConfigFiler::GetConfigBoolean(2, kCurrentSetting, true));
    const QString start = ContactLinks::AlternatesSQL(FMainID, cbCurrent->isChecked());
    Fill(lbSelectedList, start, {});
    // The starting IDs are read back from the list, not from the query, so they are in the list's
    // sorted order, the same order in which SelectedIDs reads them at closing.
    for (int i = 0; i < lbSelectedList->count(); ++i)
        FStart << lbSelectedList->item(i)->data(Qt::UserRole).toInt();
    UpdateCaptions();
    FillAvailable();

    // Each change of the text restarts this single-shot timer, so the query waits for a pause in
    // typing. With keys at 0, 200 and 400 ms, one query runs at about 900 ms.
    FSearchTimer = new QTimer(this);
    FSearchTimer->setSingleShot(true);
    FSearchTimer->setInterval(500);
    connect(FSearchTimer, &QTimer::timeout, this, MachineryScreens::Guarded("TfrmSupplierAssociates.SearchTimer()", [this] { FillAvailable(); }));
    connect(edSearch, &QLineEdit::textChanged, this, [this] { FSearchTimer->start(); });
    connect(cbFilter, &QComboBox::currentIndexChanged, this, MachineryScreens::Guarded("TfrmSupplierAssociates.cbFilterChange()", [this] {
                UpdateCaptions();
                FillAvailable();
            }));
    connect(cbCurrent, &QCheckBox::toggled, this, MachineryScreens::Guarded("TfrmSupplierAssociates.cbCurrentClick()", [this] { FillAvailable(); }));
    connect(btInclude, &QPushButton::clicked, this, [this] { Move(lbAvailableList, lbSelectedList, false); });
    connect(btIncludeAll, &QPushButton::clicked, this, [this] { Move(lbAvailableList, lbSelectedList, true); });
    connect(btExclude, &QPushButton::clicked, this, [this] { Move(lbSelectedList, lbAvailableList, false); });
    connect(btExcludeAll, &QPushButton::clicked, this, [this] { Move(lbSelectedList, lbAvailableList, true); });
    // A double click goes through the button, so it follows the same enabled state and moves the
    // whole selection.
    connect(lbAvailableList, &QListWidget::itemDoubleClicked, this, [this] {
        if (btInclude->isEnabled())
            btInclude->click();
    });
    connect(lbSelectedList, &QListWidget::itemDoubleClicked, this, [this] {
        if (btExclude->isEnabled())
            btExclude->click();
    });
    for (QListWidget *l : {lbAvailableList, lbSelectedList})
        connect(l, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(btClose, &QPushButton::clicked, this, MachineryScreens::Guarded("TfrmSupplierAssociates.btCloseClick()", [this] {
                // When CloseAsked returns false the dialog stays open with its lists untouched.
                // Otherwise it ends with 1 after a save and 2 without one.
                if (CloseAsked())
                    done(FSaved ? 1 : 2);
            }));
    UpdateButtons();
}

void TfrmSupplierAssociates::UpdateCaptions()
{
    const int kind = cbFilter->currentIndex();
    const QString suffix = kind > 0 ? QStringLiteral(" (") + QStringLiteral("Filtered  by %1").arg(cbFilter->currentText()) +
                                          QStringLiteral(")")
                                    : QString();
    lbAvailable->setText(QStringLiteral("&Available Contacts") + suffix);
    lbSelected->setText(QStringLiteral("&Selected Contacts") + suffix);
}

// Refills the available list from the register with the present filter, search and tick box. The
// database knows nothing of moves not yet saved, so the names now in the selected list are removed
// afterwards; without that step a contact just selected would appear on both sides.
void TfrmSupplierAssociates::FillAvailable()
{
    lbAvailableList->clear();
    const QString search = edSearch->text();
    Fill(lbAvailableList,
         ContactLinks::AvailableSQL(FMainID, cbCurrent->isChecked(), cbFilter->currentIndex(), search,
                                    Version::Flags().UseEnterprise, AppContext::CurrentClientID),
         ContactLinks::AvailableParams(search));
    // Runs from the last row down, because taking a row shifts the ones after it. takeItem hands
    // the item to the caller, so it has to be deleted here.
    for (int i = lbAvailableList->count() - 1; i >= 0; --i)
        if (!lbSelectedList->findItems(lbAvailableList->item(i)->text(), Qt::MatchExactly).isEmpty())
            delete lbAvailableList->takeItem(i);
    UpdateButtons();
}

// Moves the selected items, or the whole list when All is set. Going from the end keeps the
// remaining indexes valid: with rows 1 and 3 selected, row 3 goes first and row 1 is still row 1.
// takeItem releases the item from one list and addItem gives it to the other, so nothing is copied
// or deleted.
void TfrmSupplierAssociates::Move(QListWidget *From, QListWidget *To, bool All)
{
    for (int i = From->count() - 1; i >= 0; --i) {
        if (!All && !From->item(i)->isSelected())
            continue;
        QListWidgetItem *item = From->takeItem(i);
        To->addItem(item);
    }
    UpdateButtons();
}

// The single moves need a selection, the "all" moves just a row to move. This must run after each
// refill or move, since the space bar and double click rely on these enabled states.
void TfrmSupplierAssociates::UpdateButtons()
{
    btInclude->setEnabled(!lbAvailableList->selectedItems().isEmpty());
    btIncludeAll->setEnabled(lbAvailableList->count() > 0);
    btExclude->setEnabled(!lbSelectedList->selectedItems().isEmpty());
    btExcludeAll->setEnabled(lbSelectedList->count() > 0);
}

QList<int> TfrmSupplierAssociates::SelectedIDs() const
{
    QList<int> ids;
    for (int i = 0; i < lbSelectedList->count(); ++i)
        ids << lbSelectedList->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

// Cancel returns false and changes nothing, No goes on without saving, and Yes saves first. If the
// save throws, FSaved and FClosing both stay false, so the dialog still counts as open and
// unsaved. An unchanged list closes without a question.
bool TfrmSupplierAssociates::CloseAsked()
{
    const QList<int> selected = SelectedIDs();
    if (ContactLinks::AlternatesChanged(FStart, selected)) {
        const int answer = VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirm"),
                                                               QStringLiteral("Do you want to save changes?"),
                                                               VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer == VekMessage::mrCancel)
            return false;
        if (answer == VekMessage::mrYes) {
            ContactLinks::SaveAlternates(FMainID, selected, FStart);
            FSaved = true;
        }
    }
    ConfigFiler::SetConfigBoolean(2, kCurrentSetting, cbCurrent->isChecked());
    // Tells reject and closeEvent that the question has been dealt with and the setting stored, so
    // neither repeats the work.
    FClosing = true;
    return true;
}

bool TfrmSupplierAssociates::eventFilter(QObject *Watched, QEvent *Event)
{
    // The button is used only when it is enabled; otherwise the key goes on to the base class like
    // any other event.
    if (Event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
        QPushButton *move = Watched == lbAvailableList ? btInclude : Watched == lbSelectedList ? btExclude : nullptr;
        if (move && move->isEnabled()) {
            move->click();
            return true;
        }
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

void TfrmSupplierAssociates::reject()
{
    // Escape is "&Close".
    if (FClosing) {
        T_KeyForm::reject();
        return;
    }
    btClose->click();
}

void TfrmSupplierAssociates::closeEvent(QCloseEvent *Event)
{
    // Closed from the window frame: the moves are dropped without a question.
    if (!FClosing) {
        // Exceptions must not pass out of a Qt event handler, so a failure to store the setting is
        // shown here and the window still closes.
        try {
            ConfigFiler::SetConfigBoolean(2, kCurrentSetting, cbCurrent->isChecked());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmSupplierAssociates.FormClose()"));
        }
        FClosing = true;
    }
    T_KeyForm::closeEvent(Event);
}

namespace AlternateContactsForm {

bool ShowAlternateContacts(int MainID, const QString &Title)
{
    // The answer comes from Saved() and not from the modal result, so it also holds when the
    // window was closed from its frame.
    TfrmSupplierAssociates form(MainID, Title, Global::MainForm());
    KeyForms::ShowModal(&form);
    return form.Saved();
}

} // namespace AlternateContactsForm
