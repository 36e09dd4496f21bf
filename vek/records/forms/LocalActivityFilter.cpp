/*
 * Lists the activity kinds found as Boolean columns of the diary table, lets the user tick and
 * order them, and stores the result. BuildFilterList gathers and sorts the kinds, and the dialog
 * turns each into a checkable item that carries its activity ID, so a row can move without losing
 * its identity. Ticks and moves change only the list widget until OK runs ApplyFilter, which is
 * why Cancel needs no undo. ListRefresh holds the visible state, while the positions go to the
 * settings under the key from OrderKey.
 */
#include "vek/records/forms/LocalActivityFilter.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/dbUtil.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both the reading in BuildFilterList and the writing in ApplyFilter go through this key, so the
// two must not drift apart. Activity 12 gives "Activity12Order".
QString OrderKey(int ActivityID)
{
    return QStringLiteral("Activity%1Order").arg(ActivityID);
}

} // namespace

TLocalActivityFilterForm::TLocalActivityFilterForm(bool AllowReorder, QWidget *Parent)
    : QDialog(Parent), FAllowReorder(AllowReorder)
{
    setObjectName(QStringLiteral("LocalActivityFilterForm"));
    setWindowTitle(QStringLiteral("Local Activity Filter"));
    Label1 = new QLabel(QStringLiteral("Use this filter to either display or hide activities on your Diary and Season "
                                       "Screens."),
                        this);
    Label1->setWordWrap(true);
    CheckList = new QListWidget(this);
    CheckList->setObjectName(QStringLiteral("CheckList"));
    // The pointer comes in by reference, so the call fills the form's own member. Auto-default is
    // off to keep Enter on OK instead of the button that was focused last.
    const auto button = [this](QPushButton *&B, const char *Name, const QString &Caption) {
        B = new QPushButton(Caption, this);
        B->setObjectName(QLatin1String(Name));
        B->setAutoDefault(false);
    };
    button(btAll, "btAll", QStringLiteral("All"));
    button(btNone, "btNone", QStringLiteral("None"));
    button(btUp, "btUp", QStringLiteral("Move Up"));
    button(btDown, "btDown", QStringLiteral("Move Down"));
    button(btOK, "btOK", QStringLiteral("OK"));
    button(btCancel, "btCancel", QStringLiteral("Cancel"));
    btOK->setDefault(true);
    // Both buttons exist in either mode and are only hidden, so the code that lays them out and
    // connects them needs no null checks.
    btUp->setVisible(AllowReorder);
    btDown->setVisible(AllowReorder);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {btAll, btNone, btUp, btDown})
        side->addWidget(b);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(CheckList, 1);
    middle->addLayout(side);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(380, 420);

    Global::BeginBusyCursor();
    for (const LocalActivityFilter::TFilterInfo &info : LocalActivityFilter::BuildFilterList(AllowReorder)) {
        auto *item = new QListWidgetItem(info.Name, CheckList);
        item->setData(Qt::UserRole, info.ActivityID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(info.Shown ? Qt::Checked : Qt::Unchecked);
    }
    Global::EndBusyCursor();

    // The click handlers keep their own copy of this lambda, which holds nothing but the form
    // pointer and so outlives the constructor without harm.
    const auto tickAll = [this](Qt::CheckState State) {
        for (int i = 0; i < CheckList->count(); ++i)
            CheckList->item(i)->setCheckState(State);
    };
    connect(btAll, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Checked); });
    connect(btNone, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Unchecked); });
    connect(btUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(btDown, &QPushButton::clicked, this, [this] { Move(1); });
    connect(btOK, &QPushButton::clicked, this, [this] {
        ApplyFilter();
        accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Swaps the current row with its neighbour; Step is -1 for up and 1 for down. At either end of the
// list the call does nothing.
void TLocalActivityFilterForm::Move(int Step)
{
    const int row = CheckList->currentRow();
    if (row < 0 || !CheckList->currentItem()) {
        Errors::ShowErrorTrap(std::make_exception_ptr(Exception(QStringLiteral("Please select an item before "
                                                                               "proceeding."))),
                              QString());
        return;
    }
    const int target = row + Step;
    if (target < 0 || target >= CheckList->count())
        return;
    // Taking the item out first makes the target index right in both directions: moving B down in
    // A B C D leaves A C D, and inserting at 2 gives A C B D. The list gives up ownership here and
    // gets it back at the insert.
    QListWidgetItem *item = CheckList->takeItem(row);
    CheckList->insertItem(target, item);
    // The selection follows the item, so repeated clicks keep moving the same one.
    CheckList->setCurrentRow(target);
}

void TLocalActivityFilterForm::ApplyFilter()
{
    Global::BeginBusyCursor();
    for (int i = 0; i < CheckList->count(); ++i) {
        const int activity = CheckList->item(i)->data(Qt::UserRole).toInt();
        // Only the user's hidden set changes: a kind unticked here stays listed (so it can be ticked again) and
        // the diary and season views show the filter as active.
        ListRefresh::SetActivityVisible(activity, CheckList->item(i)->checkState() == Qt::Checked);
        // The row number becomes the order, so the listed kinds are renumbered from 0 without
        // gaps. Kinds that are not in the list keep the order they had.
        if (FAllowReorder)
            ConfigFiler::SetConfigInteger(2, OrderKey(activity), i);
    }
    Global::EndBusyCursor();
}

namespace LocalActivityFilter {

QList<TFilterInfo> BuildFilterList(bool AllowReorder)
{
    QList<TFilterInfo> list;
    // Only the field names and types of this result are read, so the query does not need to find a
    // row.
    std::unique_ptr<TovQuery> columns =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PA_Diary WHERE ClientID = -999999"), dbUtil::ooReRaise);
    for (int i = 0; i < columns->FieldCount(); ++i) {
        TField *field = columns->Field(i);
        const QString lower = field->FieldName().toLower();
        if (field->DataType() != ftBoolean || lower.contains(QLatin1String("recsplan")) ||
            lower.contains(QLatin1String("recsrmd")) || lower.contains(QLatin1String("recsverifiable")))
            continue;
        // The column name is looked up as if it were a table name, which leads to the record kind
        // and from there to the activity.
        const int activity = dbRecs::GetActivityIDForRecsID(dbRecs::GetRecsIDForTableName(field->FieldName()));
        // A kind is left out only when both tests fail. One that is available but hidden is listed
        // without a tick, and one that is shown but no longer available stays listed so that it
        // can be unticked.
        if (!ListRefresh::IsActivityEnabledInDatabase(activity) && !ListRefresh::IsActivityEnabled(activity))
            continue;
        // Kinds that never got a position read 999 and so sort behind the numbered ones; the
        // stable sort keeps them in column order among themselves.
        list.append({dbRecs::GetDisplayNameForActivityID(activity), activity, ListRefresh::IsActivityEnabled(activity),
                     ConfigFiler::GetConfigInteger(2, OrderKey(activity), 999)});
    }
    if (AllowReorder)
        std::stable_sort(list.begin(), list.end(),
                         [](const TFilterInfo &A, const TFilterInfo &B) { return A.Order < B.Order; });
    else
        std::stable_sort(list.begin(), list.end(), [](const TFilterInfo &A, const TFilterInfo &B) {
            return A.Name.compare(B.Name, Qt::CaseInsensitive) < 0;
        });
    return list;
}

bool ShowLocalActivityFilter(bool AllowReorder)
{
    // The OK handler applies the filter before it accepts, so the changes are already stored when
    // this returns true.
    TLocalActivityFilterForm form(AllowReorder, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}

} // namespace LocalActivityFilter
