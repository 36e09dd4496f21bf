#pragma once
// A report selector's hold on the livestock diary: docked in the main window, the diary gives way to the selector
// when it is made and comes back at its selected date when the selector goes.

#include "platform/rtl/SysUtils.h"

class TDiaryUndock {
public:
    TDiaryUndock();
    ~TDiaryUndock();
    TDiaryUndock(const TDiaryUndock &) = delete;
    TDiaryUndock &operator=(const TDiaryUndock &) = delete;
    bool Undocked() const { return FUndocked; }
    TDateTime Date() const { return FDate; }

private:
    bool FUndocked = false;
    TDateTime FDate = 0;
};
