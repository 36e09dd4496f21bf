#pragma once
// The pop-ups shown when a client's data has been opened: reminders due within the next seven days, and machines
// whose service is due or nearly due. Each window appears only when it has something to show; neither writes.

#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class TStringGrid;
class TDataSet;

namespace Reminders {

// "Today's Date : Monday, 5th. March 2007".
QString TodaysDateText(TDateTime Today);
// " Monday, 5th. March 2007" of a heading row.
QString DayHeading(TDateTime Day);

void ShowReminderPopup();
// Shown only for a user who may edit data and with the global setting "MachMaintenaceAndScheduling" on; the
// caller decides.
void ShowMachineServicePopup();
// The machinery query of the current client.
QString BuildServiceDueSQL();

// How a grid row is drawn.
enum TReminderRowKind { rkItem, rkHeading, rkSystem };

// One row of the reminder window: its text (a literal "&" doubled) and how it is drawn.
struct TReminderRow {
    QString Text;
    TReminderRowKind Kind = rkItem;
};
// The current client's reminders due within the next seven days and not yet viewed, read afresh: a heading row
// for each day, then that day's items, system items first. Empty when nothing is due.
QList<TReminderRow> DueReminders();

// The machinery texts of one row, by its service interval type (0 hours, 1 odometer, 2 days).
QString CurrentValueText(int IntervalType, double Value);
QString ServiceDueText(int IntervalType, double ServiceDue, double ServiceInterval, double CurrentValue,
                       TDateTime Today);

// Prints the machinery grid (tests count the calls instead of printing). nullptr puts the printer back.
struct TGridPrinter : std::function<void(QTreeWidget *Grid, const QString &Title)> {
    using function::function;
    using function::operator=;
};

} // namespace Reminders

class TGPReminderForm : public QDialog {
    Q_OBJECT
public:
    explicit TGPReminderForm(QWidget *parent = nullptr);
    ~TGPReminderForm() override;

    QLabel *lblToday;
    QLabel *lblHeading;
    QLabel *lblHint;
    TStringGrid *Grid;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QPushButton *btnHelp;
    QList<Reminders::TReminderRowKind> RowKinds;

    // Reads the due reminders into the grid; False when there are none.
    bool Fill();
    // Puts Rows (DueReminders) into the grid; False when there are none.
    bool Fill(const QList<Reminders::TReminderRow> &Rows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_savedHintPause;
    void AddRow(const QString &Text, Reminders::TReminderRowKind Kind);
};

class TfmMachineServicing : public QDialog {
    Q_OBJECT
public:
    explicit TfmMachineServicing(QWidget *parent = nullptr);

    QLabel *lblToday;
    QLabel *lblHeading;
    QTreeWidget *Grid;
    QPushButton *btnExpand;
    QPushButton *btnCollapse;
    QPushButton *btnPrint;
    QPushButton *btnOK;

    // Reads the machines due into the grid; the number of machines.
    int Fill(TDataSet *Query);
    void Print();
};
