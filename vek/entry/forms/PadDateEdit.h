#pragma once
// The activity date change ("Date Change"): recorded paddock activities picked in the diary (date mode) or the
// paddock/season view (season mode) move to another date or season in one transaction per apply. Records moved
// without the rest of their job become a job of their own with copies of the job's labour, contract, row and plan
// data; the costs and the diary of the old and the new place are recomputed.

#include "platform/rtl/SysUtils.h"
#include "vek/records/forms/CopyInfo.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TDataSet;
class TovDBDateEdit;
class TwwDBSpinEdit;

namespace PadDateEdit {

// How the records' dates change in season mode.
enum TDateOption : int { doRetain = 0, doNewDate = 1, doChangeYear = 2 };

struct TDateMove {
    bool SeasonMode = false;
    int DateOption = doNewDate;
    TDateTime NewDate = 0;
    QString NewSeason;
    bool Relocate = true;
};

// Moves the records (in list order, job by job) in one transaction; true when committed. A season outside a
// planting's life, or a day the new year lacks, rolls everything back (false). The records take their new
// date, season and job number.
bool ApplyDateMove(const QList<TCopyInfo *> &Records, const TDateMove &Move);
// Whether some job of the records keeps records that are not moved (the split question is asked then).
bool MovesPartOfAJob(const QList<TCopyInfo *> &Records);

// Shows the dialog; true when an apply was committed.
bool ShowPadDateChange(TCopyInfoList &List, bool SeasonColumns, const QString &Season, TDataSet *DataSet,
                       bool SeasonMode);

} // namespace PadDateEdit

class TPadDateEditForm : public QDialog {
    Q_OBJECT
public:
    TPadDateEditForm(TCopyInfoList &List, bool SeasonColumns, const QString &Season, bool SeasonMode,
                     QWidget *Parent = nullptr);
    ~TPadDateEditForm() override;

    QTableWidget *ActivityGrid;
    QLabel *PleaseNote;
    QRadioButton *cbxdateop1, *cbxdateop3, *cbxdateop2;
    TovDBDateEdit *edTheDate;
    TwwDBSpinEdit *edSeason;
    QCheckBox *cbRelocate;
    QPushButton *SelectAll, *btnInvert, *Button1, *Cancel;

    // The accepted records shown, in grid order.
    QList<TCopyInfo *> Rows;
    QSet<TCopyInfo *> Marked;
    bool Changed = false;

    // Fills the grid from the list; the number of rows.
    int FillGrid();
    void ToggleRow(int Row);
    void SelectAllClick();
    void InvertClick();
    void ApplyChangeClick();

private:
    TCopyInfoList &m_List;
    bool m_SeasonColumns, m_SeasonMode;
    QString m_Season;
    bool m_SelectAllNext = true;
    void UpdateMarks();
    void UpdateDateState();
};
