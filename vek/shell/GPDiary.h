#pragma once
// The general-purpose diary: a calendar notebook of the current client, docked in the main window. Each day can
// hold one note, any number of named numeric readings and any number of labelled reminders; the month calendar
// marks the days that hold them (lime: a note, yellow: reminders, red: numeric data; today framed red).
//
// A note belongs to the day it was typed for: when the user moves to another day with unsaved changes, the
// question to save them is asked and the note is stored under the day it was typed for.

#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Registry.h"

#include <QCalendarWidget>
#include <QDate>
#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QSplitter;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

struct TMonthData {
    bool HasJottings = false;
    bool HasNumerics = false;
    bool HasReminders = false;
};

// The month calendar with the diary's marks.
class TGPDiaryCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TGPDiaryCalendar(QWidget *Parent = nullptr);
    // The marks of a day; none without a provider.
    std::function<TMonthData(const QDate &)> Marks;
    // The day the red frame goes round (today; tests pin it).
    QDate Today = SysUtils::TodayDate();

    // The three squares of a cell: lime, yellow, red from top to bottom, at the top right corner.
    static QList<QRect> MarkRects(const QRect &Cell);

protected:
    void paintCell(QPainter *Painter, const QRect &Rect, QDate Date) const override;
};

class TGPDiaryForm : public QWidget {
    Q_OBJECT
public:
    explicit TGPDiaryForm(QWidget *Parent = nullptr);
    ~TGPDiaryForm() override;

    // The panel docked in the main window.
    QWidget *MainPanel() const { return FMainPanel; }
    TGPDiaryCalendar *Calendar() const { return FCalendar; }
    QPlainTextEdit *Note() const { return FNote; }
    QPushButton *btnSave() const { return FSave; }
    QPushButton *btnCancel() const { return FCancelNote; }
    QPushButton *btnLists() const { return FLists; }
    QPushButton *btnReports() const { return FReports; }
    QLabel *RemindersTitle() const { return FRemTitle; }
    TDBGrid *NumericGrid() const { return FNumGrid; }
    TDBGrid *RemindersGrid() const { return FRemGrid; }
    TovQuery *NumericData() const { return FNumeric.get(); }
    TovQuery *RemindersSet() const { return FReminders.get(); }
    const QMap<QDate, TMonthData> &MonthData() const { return FMonthData; }

    TDateTime CurrentDay = 0;
    bool InCalendarChange = false;
    bool Docking = false;

    // True while the note has changes not saved yet.
    bool NoteEditing() const { return FNoteEditing; }

    // Reloads everything for CurrentDay.
    void UpdateData();
    void LoadMonthData();
    void AddDayToMonthData(TDateTime Day);
    // Saves a pending note (with the question), posts pending rows and refreshes the day's marks.
    void UpdateDaySummary(TDateTime Day);
    // Moves the calendar (a click, the month controls, Today, the navigator or a program call all end here).
    void SetCalendarDate(const QDate &Date);
    void CalendarChange();
    // The note-save procedure; Explicit: asked for by "&Save" (no question).
    void SaveNote(bool Explicit);
    void CancelNote();
    // Appends a reading or reminder of Name to the shown day; an empty name adds nothing. A name not in its list
    // is added to the list first.
    void AddNumeric(const QString &Name, double Value);
    void AddReminder(const QString &Label);
    // The "New" buttons: the name asked with the input box, then as above.
    void NewNumericClick();
    void NewReminderClick();
    void DeleteNumericClick();
    void DeleteReminderClick();
    // Moves to the first, previous, next or last day that has any entry.
    enum TNavigate { nbFirst, nbPrior, nbNext, nbLast };
    void Navigate(TNavigate Button);
    void RemoveAllLineBreaks();
    // Without write permission the note, the grids, their buttons and "Lists" are disabled.
    void ApplyPermission(bool Write);
    void TodayClick();
    void MonthChosen(int Month);
    // The spin buttons: one year or one month up (1) or down (-1), the day lowered to the month's last when needed.
    void YearStep(int Delta);
    void MonthStep(int Delta);
    // "&Close": saves what is pending, frees the month list and undocks the diary.
    void CloseClick();

    // The per-user layout: the note pane's height, the calendar's height, the left side's width and the grid
    // columns' display widths; RestoreLayout also applies the write permission, the splitter colour and the
    // calendar colour.
    void RestoreLayout();
    void SaveLayout();
    // The calendar's heading takes the colour scheme's grid title colour.
    void ApplyCalendarColour();
    QColor CalendarFixedColor() const { return FFixedColor; }
    // Hiding (another view docked, or undocked): the layout is saved, pending entries saved, the datasets closed.
    void HideDiary();

    QPushButton *btnClose() const { return FClose; }
    QComboBox *MonthBox() const { return FMonth; }
    QLabel *YearLabel() const { return FYear; }
    QSplitter *SplitterMain() const { return FSplitMain; }
    QSplitter *SplitterLeft() const { return FSplitLeft; }
    QSplitter *SplitterRight() const { return FSplitRight; }
    QWidget *LeftSide() const { return FLeftSide; }
    QWidget *Jottings() const { return FJottings; }
    // Display widths in characters of the grid columns.
    int ReminderWidth() const { return FReminderWidth; }
    int DataTypeWidth() const { return FDataTypeWidth; }
    int DataValueWidth() const { return FDataValueWidth; }

    // No pane is dragged smaller than this.
    static constexpr int MinPaneSize = 30;

    // The diary's numeric data types and reminder labels, in list order.
    QStringList NumericTags() const;
    QStringList ReminderTags() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *FMainPanel;
    TGPDiaryCalendar *FCalendar;
    QPlainTextEdit *FNote;
    QPushButton *FSave;
    QPushButton *FCancelNote;
    QPushButton *FLists;
    QPushButton *FReports;
    QAction *FSelectAllOnEnter;
    QLabel *FRemTitle;
    TDBGrid *FNumGrid;
    TDBGrid *FRemGrid;
    QList<QWidget *> FWriteControls;
    QComboBox *FMonth;
    QPushButton *FClose;
    QLabel *FYear;
    QSplitter *FSplitMain, *FSplitLeft, *FSplitRight;
    QWidget *FLeftSide, *FJottings;
    QColor FFixedColor;
    bool FMonthSignals = true;
    int FReminderWidth = 0, FDataTypeWidth = 0, FDataValueWidth = 0;
    void ApplyColumnWidths();
    std::unique_ptr<TovQuery> FNumeric, FReminders;
    std::unique_ptr<TDataSource> FNumSrc, FRemSrc;
    QMap<QDate, TMonthData> FMonthData;
    int FMonthShown = 0;
    bool FNoteEditing = false;
    bool FLoadingNote = false;
    bool FCalendarSignals = true;
    bool FSettingDate = false;

    void FilterDayTables();
    void LoadNote();
    void PostDayRow(TovQuery *Table, const QString &NameField, bool Numeric);
    void EnsureTag(const QString &Name, bool Numeric);
    TDateTime CalendarDay() const;
};

namespace GPDiary {

// The one diary, or nullptr until it was first shown.
TGPDiaryForm *DiaryForm();
// Shows the diary docked in the main window at Date (at the day last shown when it exists already).
void ShowGPDiaryAtDate(TDateTime Date);
void ShowGPDiary();
void FreeDiaryForm();
// Whether the user may change the diary; the permission tree answers unless a test installs its own.
struct TWritePermission : std::function<bool()> {
    using function::function;
    using function::operator=;
};
void RegisterGPDiaryCommands();
// Whether the user may change the diary (the GPDiary permission's write right).
bool CanWrite();

} // namespace GPDiary
