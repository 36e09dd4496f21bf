#pragma once
// The parts the machinery list screens share: a one-row-at-a-time grid with "&Add...", "&Edit...", "&Delete...",
// "&Close" and "&Help" below it. Add, Edit and Delete (and a double click while Edit is enabled) call Click; a
// change of the current row calls Changed.

#include <functional>

class QDialog;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace MachineryScreens {

struct TListScreenParts {
    QTableWidget *Grid;
    QPushButton *Add, *Edit, *Delete, *Close, *Help;
};

TListScreenParts BuildListScreen(QDialog *Form, QVBoxLayout *Outer, const char *GridName, int HelpContext,
                                 const std::function<void(QPushButton *)> &Click, const std::function<void()> &Changed);

// A slot that runs Work and hands what it raises to the error trap under Routine.
std::function<void()> Guarded(const char *Routine, std::function<void()> Work);

// "&OK" (accepts) and "&Cancel" (rejects) at the right of a row added to Outer.
void AddOKCancel(QDialog *Form, QVBoxLayout *Outer, QPushButton *&OK, QPushButton *&Cancel);

} // namespace MachineryScreens
