#pragma once
// A date spin edit that accepts only date characters and decides what leaving it with an invalid date does.

#include "platform/dbcontrols/DBSpinEdit.h"

class TovDBDateEdit : public TwwDBSpinEdit {
    Q_OBJECT
public:
    explicit TovDBDateEdit(QWidget *parent = nullptr);

    bool DateValidateonExit = true;
    bool DateAllowInvalidExit = true;
    // Left true, a text that is no date is refused on leaving the box (never made today); false with
    // DateAllowInvalidExit lets the box be left with it.
    bool DateResettoTodayonInvalidExit = true;
    bool DateBeeponInvalidDate = false;

    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;
    void UpClick() override;
    void DownClick() override;
    void DblClick() override;
    void DoExit() override;

private:
    bool HoldsDate() const;
    // The text last refused, so that a second leaving with it says nothing more.
    bool m_dateRefused = false;
    QString m_refusedDate;
};
