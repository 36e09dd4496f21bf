#pragma once
// "Choose Symbol": one map symbol of "Olvenmar Symbols" and its colour, picked from a grid of the first 52 symbols
// of the symbol order (13 columns, 4 rows) drawn in the colour chosen.

#include "lib/ovutil/ovColors.h"

#include <QDialog>
#include <QString>

#include <functional>

class QStyledItemDelegate;
class QTableWidget;
class QPushButton;

class TMapPickSymbolForm2 : public QDialog {
public:
    TMapPickSymbolForm2(const QString &Symbol, TColor Colour, QWidget *Parent = nullptr);

    QTableWidget *Grid;
    QPushButton *btColour;

    // The selected cell's character.
    QString Symbol() const;
    TColor Colour() const { return FColour; }
    void SetColour(TColor Colour);

private:
    TColor FColour;
    void DrawCells();
};

namespace MapPickSymbol2 {

// Draws a grid cell's symbol from the glyph set, centred, in the colour (read at each paint), on the highlight
// when selected and on white otherwise.
QStyledItemDelegate *SymbolDelegate(const TColor &Colour, QObject *Parent);

constexpr int kColumns = 13, kRows = 4;

// The colour dialog behind "Colour..."; tests install their own. True with a colour chosen.
using TColourPicker = std::function<bool(TColor &Colour)>;
void SetColourPicker(TColourPicker Picker);
// The map dialogs' colour choice: the installed picker, else the colour dialog over Parent. True with a colour chosen.
bool ChooseColour(TColor &Colour, QWidget *Parent);

// The dialog's modal run; tests answer for the user. Empty: exec.
void SetModalRunner(std::function<int(TMapPickSymbolForm2 *Form)> Runner);

// True on OK with the chosen one-character symbol and its colour; both unchanged on Cancel.
bool ShowPickOnlySymbolDlg(QString &Symbol, TColor &Colour);

} // namespace MapPickSymbol2
