#pragma once
// Two small dialogs of the print designer: "Title Block", the texts of a layout's title block (a title, a date,
// a prepared-by text and up to six label lines, each with a font), and "Scale Picker", a list of round scales
// for a map section.

#include "lib/ovmapbase/MapStore.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class TovStringGrid;

class TMapPrintTitleForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPrintTitleForm(QWidget *Parent = nullptr);
    QLineEdit *edTitle, *edDate, *edWho;
    QPushButton *btTitleStyle, *btAll, *btnOK, *btnCancel, *btnHelp;
    TovStringGrid *sgLabels;
    // The style of each grid row (index 0 unused) and of the title.
    std::vector<TMapObjectStyle> RowStyles;
    TMapObjectStyle TitleStyle;
    // The text of label row 1 to 6.
    QString LabelLine(int Row) const;
    void SetLabelLine(int Row, const QString &Text);
    // The font dialog for a style in page coordinates; the real one unless a test puts its answer in.
    static std::function<bool(TMapObjectStyle &Style)> &PickFont();
};

class TMapPickScaleForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickScaleForm(QWidget *Parent = nullptr);
    QListWidget *lbScales;
    QLineEdit *edScale;
    QPushButton *btnOK, *btnCancel;
    double Scale = 0;
    // Fills the list for a section showing MapWidth millimetres of ground on paper from MinWidth to MaxWidth
    // centimetres wide; the entry selected is the largest listed scale not above Current.
    void FillScaleSizes(double MapWidth, double MinWidth, double MaxWidth, double Current);
    // "Please pick a scale, or select Cancel..." without a chosen entry; else the typed scale and OK.
    void OKClick();
};

namespace MapPrintTitle {

// Layer is the layout's "User" layer; Labels the title block's plain labels (at most six); Rect the title block
// with its left edge 4 mm in; the three special labels are those of the heading and the two bottom strips, or
// nullptr. On OK the labels are written from the top of the block down and True comes back.
bool ShowMapPrintTitleDlg(TMapLayer *Layer, const QList<TMapObject *> &Labels, const TMapRect &Rect,
                          TMapObject *TitleLabel, TMapObject *DateLabel, TMapObject *WhoLabel);
// Scale (1:n) comes in as the current scale and goes out as the chosen one; True on OK.
bool ShowPickScaleDlg(double MapWidth, double MinWidth, double MaxWidth, double &Scale);

} // namespace MapPrintTitle
