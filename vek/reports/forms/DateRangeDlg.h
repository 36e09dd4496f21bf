#pragma once
// "Date Selection...": a period asked of the user, with the standard range choices. The graphs over a period and
// the general diary's note printing ask through it.

#include "vek/base/widgets/KeyForms.h"

#include "platform/rtl/SysUtils.h"

class TDatePanel;

class TGPD_ReportInfoP : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TGPD_ReportInfoP(QWidget *Parent = nullptr);
    TDatePanel *DatePanel1;
};

namespace DateRangeDlg {

// True when closed with OK. Both dates are the panel's whatever the answer (left as they were when the panel
// holds no valid dates).
bool AskDateRange(TDateTime &FromDate, TDateTime &ToDate);

} // namespace DateRangeDlg
