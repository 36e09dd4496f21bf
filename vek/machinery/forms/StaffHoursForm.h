#pragma once
// The staff hours screens: the day's start, break and finish times of the staff, docked in the main window and
// moved day by day; the staff list they are kept for; the payroll export of a period's lines to a text file.

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TDatePanel;

class TStaffHoursMain : public QWidget {
    Q_OBJECT
public:
    explicit TStaffHoursMain(QWidget *Parent = nullptr);

    // The days with rows, then the latest (or Day when it is one of them).
    void LoadDates(TDateTime Day = 0);
    void ShowDay(TDateTime Day);
    TDateTime ShownDay() const { return FDay; }
    // A new row of the shown day (today before any day exists); it is stored once its member is chosen.
    void AddSingle();
    void SetMember(int Row, int LabrID);
    // Stores a typed time ("hh:mm", empty clears it) of a row's column 1 to 4.
    void SetTime(int Row, int Column, const QString &Text);
    // Gives the next row each of this row's times it lacks.
    void CopyDown(int Row);
    void DeleteSelected();
    void DeleteDay();
    void BulkAdd(TDateTime NewDay);
    void SaveOptions();

    QLabel *lbDate;
    QPushButton *btFirst, *btPrior, *btNext, *btLast, *btAddSingle, *btDelete, *btDeleteDay, *btBulkAdd, *btStaffList,
        *btExport, *btClose;
    QRadioButton *rbAllStaff, *rbShownStaff;
    QCheckBox *cbCopyTimes;
    QTableWidget *grdHours;

private:
    void ColourRow(int Row);
    int RowID(int Row) const;

    QList<TDateTime> FDates;
    TDateTime FDay = 0;
    bool FLoading = false;
};

class TfmStaffList : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfmStaffList(QWidget *Parent = nullptr);
    void Load();
    // Adds a member with a fresh ID; a name the list already holds is refused with the note.
    bool AddMember(const QString &Name, const QString &EmployeeID);
    bool Rename(int Row, const QString &Name);
    void SetEmployeeID(int Row, const QString &EmployeeID);
    void SetCurrent(int Row, bool Current);
    // Asks, then deletes the member and the member's hours.
    bool DeleteRow(int Row);
    bool Changed() const { return FChanged; }

    QTableWidget *grdStaff;
    QPushButton *btAdd, *btDelete;

private:
    bool FChanged = false, FLoading = false;
};

class TForm2 : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget *Parent = nullptr);
    // Writes the period's payroll lines to the file; False when there was nothing or it failed (the note shown).
    bool Export();

    QLineEdit *edFolder, *edFileName;
    QPushButton *btBrowse;
    TDatePanel *DatePanel;
};

namespace StaffHoursForm {
bool ShowStaffHoursMainForm();
bool ShowStaffList();
bool ShowExportPayroll();
// The docked screen, made on first use.
TStaffHoursMain *StaffHoursMain();
} // namespace StaffHoursForm
