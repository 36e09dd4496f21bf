#pragma once
// The starting/ending date block of report selectors: a combo of named ranges that fills two date edits.

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QFrame>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class TwwDBDateEdit;

namespace DatePanel {
enum TDateRangeID {
    drThisMonthToDate = 100,
    drThisQuarterToDate,
    drThisYearToDate,
    drThisFinancialYearToDate,
    drLastMonth,
    drLastWeek,
    drLastYear,
    drLastQuarter,
    drLast12Months,
    drLast4Weeks,
    drLastFinancialYear,
    drCustom,
};
// The range typed while "Custom" was selected, shared by every panel of the run.
void CustomRange(TDateTime &from, TDateTime &to);
void SetCustomRange(TDateTime from, TDateTime to);
// The dates of a range for a given today; an unknown ID leaves from alone and ends today.
void RangeDates(int id, TDateTime today, TDateTime &from, TDateTime &to);
// An ID as a string-list item's object, and back.
inline void *IDObject(int id) { return reinterpret_cast<void *>(static_cast<quintptr>(id)); }
inline int ObjectID(void *o) { return static_cast<int>(reinterpret_cast<quintptr>(o)); }
}  // namespace DatePanel

class TDatePanel : public QFrame {
    Q_OBJECT
public:
    explicit TDatePanel(QWidget *parent = nullptr);
    ~TDatePanel() override;

    // Raise EConvertError when the edit holds no date; check Valid first.
    TDateTime FromDate() const;
    TDateTime ToDate() const;
    void SetFromDate(TDateTime d);
    void SetToDate(TDateTime d);
    bool Valid() const;

    QString DateSelectionCaption() const;
    void SetDateSelectionCaption(const QString &s);
    QString StartingDateCaption() const;
    void SetStartingDateCaption(const QString &s);
    QString EndingDateCaption() const;
    void SetEndingDateCaption(const QString &s);

    const TStringList &DateSelectionItems() const { return *m_items; }
    void SetDateSelectionItems(const TStringList &list);
    void ApplyDateSelectionItems();
    int FindID(int id) const;

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool b);
    void AdjustLayout();

    // Where "today" comes from; the system date unless set.
    std::function<TDateTime()> Today;

    QComboBox *cbDate = nullptr;
    TwwDBDateEdit *edFromDate = nullptr;
    TwwDBDateEdit *edToDate = nullptr;
    QLabel *laDateSelection = nullptr;
    QLabel *laStartingDate = nullptr;
    QLabel *laEndingDate = nullptr;

    void cbDateChange();
    void edFromDateChange();
    void edToDateChange();

protected:
    void Loaded();
    void resizeEvent(QResizeEvent *e) override;

private:
    bool CustomSelected() const;
    std::unique_ptr<TStringList> m_items;
};
