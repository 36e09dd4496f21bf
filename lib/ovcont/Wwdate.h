#pragma once
// A plain date spin edit that starts at today and opens the date dialog on F2, Space or a double click.

#include "platform/dbcontrols/DBSpinEdit.h"

class TwwDBDateEdit : public TwwDBSpinEdit {
    Q_OBJECT
public:
    explicit TwwDBDateEdit(QWidget *parent = nullptr);

    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void DblClick() override;

private:
    void PickDate();
};
