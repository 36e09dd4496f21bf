#pragma once
// The "Local Activity Filter" dialog: the activity kinds of the diary with a tick for each kind shown; the season
// view also lets the user order them. It edits the activity filter of the core services (which kinds are hidden)
// and the per-user orders "Activity<ID>Order" (settings location 2, default 999).

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

class TLocalActivityFilterForm : public QDialog {
public:
    TLocalActivityFilterForm(bool AllowReorder, QWidget *Parent = nullptr);

    QLabel *Label1 = nullptr;
    QListWidget *CheckList = nullptr;
    QPushButton *btAll = nullptr, *btNone = nullptr, *btUp = nullptr, *btDown = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

    // Writes the ticks into the filter and, with reordering, the positions as orders.
    void ApplyFilter();

private:
    void Move(int Step);
    bool FAllowReorder;
};

namespace LocalActivityFilter {

// One listed kind.
struct TFilterInfo {
    QString Name;
    int ActivityID = 0;
    bool Shown = false;
    int Order = 999;
};
// The kinds from the Boolean columns of the diary table (plan, recommendation and verifiable flags left out) that
// are available or shown locally; sorted by order with AllowReorder, else by name.
QList<TFilterInfo> BuildFilterList(bool AllowReorder);
// True when closed with OK (the filter then updated).
bool ShowLocalActivityFilter(bool AllowReorder);

} // namespace LocalActivityFilter
