#pragma once
// The report-parameter picker of the rainfall reports: a station with one year, a range of years, or a date range.

#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

class TRainPickStnYear : public T_KeyDlgForm {
    Q_OBJECT
public:
    enum TMode { pmYear, pmYearRange, pmDates };
    explicit TRainPickStnYear(TMode Mode, QWidget *Parent = nullptr);

    // Years from the higher to the lower of the two, highest first; the preferred start when listed, else Start.
    void SetYears(const QString &Station, int Start, int End, int Preferred);
    void SetDates(const QString &Station, TDateTime From, TDateTime To);

    QComboBox *cbStation, *cbYear, *cbEndYear;
    QLabel *lblHeading, *lblRange;
    QLineEdit *edtFrom, *edtTo;

private:
    void SelectStation(const QString &Station);
    void UpdateRange();
    void OK();

    TMode FMode;
};

namespace RainPickers {

// Station, start year and end year in and out; true on OK.
bool PickStationYears(QString &Station, int &Start, int &End, bool Range, int Preferred);
// Station and dates in and out; true on OK.
bool PickStationDates(QString &Station, TDateTime &From, TDateTime &To);

} // namespace RainPickers
