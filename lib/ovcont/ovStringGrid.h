#pragma once
// The string grid of the entry and summary tables: titles with line breaks, per-column formats that also
// check typed entries, read-only columns and cells, a "..." button column, colour bands and a block sum.

#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/Grids.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>

class TovStringGrid;

using TCellExitEvent = std::function<void(TovStringGrid *sender, int oldCol, int oldRow, int newCol, int newRow,
                                          bool &accept)>;
using TCellEnterEvent = TCellExitEvent;

namespace ovStringGrid {
// Band of a row counted from row 1 in groups of frequency rows, cycling through count bands.
int Calculate_BandNo(int row, int frequency, int count);
bool IsBottomofBand(int row, int frequency);
enum TButtonStyle { bsAutoDetect, bsWin31, bsNew };
// Draws a button face and returns the area left for its content.
QRect ovGridDrawButtonFace(QPainter &p, const QRect &client, int bevelWidth, TButtonStyle style, bool isRounded,
                           bool isDown, bool isFocused);
}  // namespace ovStringGrid

class TovStringGrid : public TStringGrid, public ISelfDrawingGrid {
    Q_OBJECT
public:
    explicit TovStringGrid(QWidget *parent = nullptr);

    QStringList Titles() const { return m_titles; }
    void SetTitles(const QStringList &titles);
    Qt::Alignment TitleAlign() const { return m_titleAlign; }
    void SetTitleAlign(Qt::Alignment a);
    Qt::Alignment DataAlignment() const { return m_dataAlign; }
    void SetDataAlign(Qt::Alignment a);
    int TitleLineheight() const { return m_titleHeight; }
    void SetTitleHeight(int h);
    QStringList ReadOnlyColumns() const { return m_readOnlyCols; }
    void SetReadOnlyCols(const QStringList &cols);
    QStringList ReadOnlyCells() const { return m_readOnlyCells; }
    void SetReadOnlyCells(const QStringList &cells);
    QStringList ColumnFormats() const { return m_formats; }
    void SetColFormats(const QStringList &formats);
    TovGlobalForm *ovGlobalForm() const;
    void SetGlobalForm(TovGlobalForm *form);

    bool AlternateColours() const { return m_alternate; }
    void SetAlternateColours(bool b);
    int AlternateFrequency() const { return m_frequency; }
    void SetFrequency(int f);
    QColor Colour1() const { return m_colour1; }
    void SetColour1(const QColor &c);
    QColor Colour2() const { return m_colour2; }
    void SetColour2(const QColor &c);
    // Invalid colour: empty read-only cells keep the read-only colour.
    QColor EmptyReadOnlyColour() const { return m_emptyReadOnly; }
    void SetEmptyReadOnlyColour(const QColor &c);
    bool DrawLineAtSectionBottom() const { return m_lineAtBottom; }
    void SetDrawLineAtSectionBottom(bool b);
    int EllipseColumn() const { return m_ellipseCol; }
    void setEllipseColumn(int c);
    int EllipseWidth() const { return m_ellipseWidth; }
    void setEllipseWidth(int w);
    double MinNumber = -99999999;
    double MaxNumber = 99999999;

    TCellEnterEvent OnCellEnter;  // kept for forms that set it; the grid never fires it
    TCellExitEvent OnCellExit;
    std::function<void(TovStringGrid *sender)> OnEllipseClick;

    bool ValidEntry(int col, const QString &text) const;
    bool CanCellExit();
    void SetFocusToCell(int col, int row);
    double SumBlock(int left, int top, int right, int bottom) const;
    // The text a data cell shows under its column's format; null when the format shows nothing.
    QString FormattedText(int col, const QString &text) const;
    bool IsReadOnlyCell(int col, int row) const;
    bool IsReadOnlyColumn(int col) const;
    QPoint LastAcceptedCell() const { return m_lastAccepted; }

    void KeyPress(QChar &key) override;
    void GridDrawCell(int col, int row, QPainter &p, const QRect &rect, TGridDrawState state);
    // On a styled form the grid takes the scheme through its own drawing, as if ovGlobalForm were set.
    void StyledBy(TovGlobalForm *styler) override;

protected:
    bool SelectCell(int col, int row) override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString &text) override;
    void GridMouseDown(QMouseEvent *e) override;
    void GridMouseUp(QMouseEvent *e) override;

private:
    QString ColumnFormat(int col) const;
    bool OnEllipseButton(int col, int row, const QPoint &pt) const;
    // Colours and fonts of the current scheme's data-grid surface.
    void ApplyScheme(TGridDrawState state, QColor &titleColour, QFont &titleFont, QColor &titlePen,
                     QColor &readOnlyColour, QFont &readOnlyFont, QColor &readOnlyPen, QColor &dataColour,
                     QFont &dataFont, QColor &dataPen, QColor &emptyReadOnly);

    QStringList m_titles, m_readOnlyCols, m_readOnlyCells, m_formats;
    Qt::Alignment m_titleAlign = Qt::AlignLeft, m_dataAlign = Qt::AlignLeft;
    int m_titleHeight = 24;
    QPointer<QObject> m_globalForm;  // a TovGlobalForm
    bool m_alternate = false, m_lineAtBottom = false;
    int m_frequency = 2;
    QColor m_colour1, m_colour2, m_emptyReadOnly;
    int m_ellipseCol = -1, m_ellipseWidth = -1;
    QPoint m_lastPressed{-1, -1}, m_lastAccepted{-1, -1};
    bool m_ellipseDown = false;
    bool m_typingRefused = false;  // the last click was on a cell that takes no typing
    QString m_oldText;
    QFont m_titleFont, m_readOnlyFont, m_dataFont;
    QColor m_titleFontColour = Qt::black, m_readOnlyFontColour = Qt::black, m_dataFontColour = Qt::black;
};
