#pragma once
// The arrival picker of a mob agisted in that now leaves: its agistment-in rows up to the job's date, newest first;
// the chosen arrival gives the weekly income per head and the days since the mob arrived.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/forms/LSDialogBase.h"

class QListWidget;

class TAgistArrivalForm : public TLSDialog {
    Q_OBJECT
public:
    explicit TAgistArrivalForm(QWidget *Parent = nullptr);
    QListWidget *lbAgistIn;
    // The mob's arrivals into the list (each item keeping its JobNo).
    void FillArrivals(int MobID, TDateTime Date);
};

namespace AgistArrival {
// True when closed with OK on an arrival; CostPerHead and DaysIn are set only when its row is found, so the caller
// starts them at its own defaults.
bool GetArrivalData(double &CostPerHead, int &DaysIn, int MobID, TDateTime Date);
} // namespace AgistArrival
