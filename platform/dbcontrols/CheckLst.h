#pragma once
// The check list box: a list box whose every item carries a tick box, so that pickers can tell it from a
// plain list box and fill it accordingly.

#include <QListWidget>

class TCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TCheckListBox(QWidget *parent = nullptr);
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
};
