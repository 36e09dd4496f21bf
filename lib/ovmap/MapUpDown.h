#pragma once
// The up-down arrows the map dialogs set beside an edit box: a spin box showing only its arrows; the dialog couples
// it with the box.

#include <QLineEdit>
#include <QSpinBox>

class TMapUpDown : public QSpinBox {
public:
    TMapUpDown(int Min, int Max, QWidget *Parent) : QSpinBox(Parent)
    {
        setRange(Min, Max);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        lineEdit()->setVisible(false);
        setFixedWidth(18);
    }
};
