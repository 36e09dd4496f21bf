#pragma once
// A date spin edit that accepts only date characters and decides what leaving it with an invalid date does.

#include "platform/dbcontrols/DBSpinEdit.h"

class TovDBDateEdit : public TwwDBSpinEdit {
    Q_OBJECT
public:
    explicit TovDBDateEdit(QWidget *parent = nullptr);

    bool DateValidateonExit = true;
    bool DateAllowInvalidExit = true;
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
};
