#pragma once
// The shared presentation of the diary grids (the paddock activities diary and the paddock/season view): which
// layout a grid has, its headings and column widths, clearing and sorting its rows, how a cell is drawn (a
// delegate hooked into the grid's cell drawing), the band colours of the copy and move grids, the convert and
// filter buttons, the recommendations panel, and opening the record behind a row.
//
// A grid row holds its TDiaryGridRowInfo as the object of column 3 and the job-group counter (an ID) in column 6.

#include "vek/records/forms/DiaryRows.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>

class QAbstractButton;
class QObject;
class QPainter;
class QRect;
class QWidget;
class TImageList;
class TovQuery;
class TStringGrid;
struct TCopyInfo;

namespace PadGlobals {

// ---- Grid kinds
enum TDiaryGridKind { dgkDefault, dgkRecommendations, dgkSeasonRecommendations, dgkBudget };
// The column that holds the row object and the one that holds the job-group counter.
constexpr int DiaryRowObjectCol = 3;
constexpr int DiaryJobGroupCol = 6;

// The component's name is "RecommendationsGrid" (any case).
bool IsRecommendationsGrid(const QObject *Component);
// A recommendations grid while the paddock/season view is the docked form.
bool IsSeasonViewRecommendationsGrid(const QObject *Grid);
// A season recommendations grid while that view shows a budget.
bool IsSeasonViewBudgetGrid(const QObject *Grid);
TDiaryGridKind DiaryGridKind(const QObject *Grid);

// ---- Layout
struct TDiaryColumn {
    QString Heading;
    double Fraction;
};
// The columns of a grid kind for the layout options.
QVector<TDiaryColumn> DiaryGridColumns(TDiaryGridKind Kind, bool Costs, bool Plans);
void SetDiaryGridHeadings(TStringGrid *Grid, bool Costs, bool Plans);
void SetDiaryGridColumnWidths(TStringGrid *Grid, bool Costs, bool Plans);

// ---- Rows
// Frees the row objects of all data rows, leaves one empty data row and sets the headings.
void ClearDiaryGrid(TStringGrid *Grid, bool Costs, bool Plans);
void FreeDiaryRowObject(TStringGrid *Grid, int Row);
// The row object of a row; nullptr for the heading row or a row without one.
TDiaryGridRowInfo *DiaryRowInfo(const TStringGrid *Grid, int Row);
// Sorts the data rows by date, job number and record ID, all ascending or all descending.
void SortDiaryGridRows(TStringGrid *Grid, bool Ascending);
// Column 6 of each data row gets a counter that grows whenever the job number changes.
void NumberDiaryJobGroups(TStringGrid *Grid);
int DiaryJobGroup(const TStringGrid *Grid, int Row);

// ---- Colours
// Odd bands: silver on displays of 256 colours or fewer, else pale blue (16770790); even bands white.
QColor DiaryBandColour(int GroupNo);
// Pale orange (8970751) on high-colour displays, else yellow.
QColor DiaryNotesColour();
// Plans red, verifiable green, recommendations blue, else Default.
QColor DiaryPABRTextColour(int PABRID, int PabrType, const QColor &Default);
// Colours a TColor value (0x00BBGGRR).
QColor ColorFromTColor(quint32 Value);

// ---- Drawing
// Alignment of DrawDiaryGridCell: 0 left, 1 right, 2 centred.
enum TDiaryAlignment { daLeft = 0, daRight = 1, daCentre = 2 };
// How one cell is to be drawn.
struct TDiaryCellStyle {
    bool Draw = false;          // false: the grid's own drawing (a data row without a row object)
    QColor Background;
    QColor Text;
    int Alignment = daLeft;
    bool Bold = false;
    bool NotesFill = false;     // filled with the notes colour
    int ActivityImage = -1;     // index into the activity image list
    bool AppliedMark = false;   // image 1 of the PABR image list, centred at the top
};
TDiaryCellStyle DiaryCellStyle(const TStringGrid *Grid, int Col, int Row, int DrawState, bool Focused);

// The image lists the diary draws with, found on the main window by name ("ImageList_CroppingActivities",
// "ImageList_PABR", "ImageList_FilterRecs"), else made from the program's resources once.
TImageList *DiaryImageList(const QString &Name);

// Draws the cells of diary grids: the grid's draw-cell event calls Paint.
class TDiaryGridDelegate {
public:
    TDiaryGridDelegate(TImageList *ActivityImages, TImageList *PABRImages);
    // Hooks the grid's cell drawing; Focused tells whether the grid is the form's focused grid.
    void Install(TStringGrid *Grid, std::function<bool()> Focused);
    void Paint(const TStringGrid *Grid, QPainter &Painter, int Col, int Row, const QRect &Rect, int DrawState,
               bool Focused) const;

private:
    TImageList *FActivity;
    TImageList *FPABR;
};
// The draw-cell routine in one call, with the delegate made on the spot.
void DrawDiaryGridCell(const TStringGrid *Grid, QPainter &Painter, int Col, int Row, const QRect &Rect, int DrawState,
                       bool Focused, TImageList *ActivityImages, TImageList *PABRImages);

// ---- Copy and move grids (a TCopyInfo as the object of column 0)
// Job key -> band (0 or 1), in the order the keys were first seen.
using TJobBandList = QList<std::pair<int, int>>;
// The band of a job key; a new key gets the band opposite to the last key added (the first gets 0).
int JobBand(int JobKey, TJobBandList &Bands);
// Band 1 silver (pale blue on high-colour displays), band 0 the grid's own colour.
QColor SetJobBandColour(const QColor &GridColour, int JobKey, TJobBandList &Bands);
struct TCopyRowStyle {
    QColor Background;
    QColor Text;
    int Alignment = daLeft;
};
TCopyRowStyle SetCopyGridRowColours(const TStringGrid *Grid, const QList<const TCopyInfo *> *Selected,
                                    TJobBandList &Bands, int Row, int Alignment);

// ---- Buttons and panels
// Hint, tag, glyph and menu of the convert button of a form that has the popup menu "PABRConvertMenu". The tag
// is kept as the button's "tag" property; 1 tells the diary to drop the menu down.
void SetupConvertButton(QWidget *Form, QAbstractButton *Button, bool ShowGlyph, int PABRID);
// Image 0 of "ImageList_FilterRecs" while filtered, else none.
void SetFilterButtonGlyph(QWidget *Form, QAbstractButton *Button, bool Filtered);
// Shows or hides the docked form's "RecommendationsPanel" and its splitter "VSplit".
void ShowRecommendationsPanel(bool Visible, bool AdjustSplitter, bool HideSplitter);

// ---- The record behind a row
// A query (named after the row's query) on the record's table for that record; nullptr without a row object.
std::unique_ptr<TovQuery> OpenRecordForDiaryRow(const TDiaryGridRowInfo *Info, bool Live);
// The same for the current row of a record dataset; nullptr when it lacks JobNo or AutoRecID or names no table.
std::unique_ptr<TovQuery> OpenRecordForDataset(TDataSet *DataSet, bool Live);

} // namespace PadGlobals
