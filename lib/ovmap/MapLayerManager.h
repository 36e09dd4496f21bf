#pragma once
// The layer manager: the modal window in which the user organises the layer groups and layers of one map of a
// view, and picks the layer that edits go to. Every change acts on the model at once; Cancel undoes nothing.
// Its four small dialogs (New Layer, Rename, Move or Merge, Layer View) live here too.

#include <QColor>
#include <QDialog>
#include <QPoint>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMap;
class TMapLayer;
class TMapLayerGroup;
class TMapView;
class TLayerManagerGrid;

enum TChooseLayerFlag { clNotUsed = 1 };
using TChooseLayerFlags = int;

// How a cell is drawn; the drawing reads it, tests check it.
struct TLayerCellLook {
    bool Bold = false;
    bool Centred = false;
    QColor Text;
    QColor Background;
};

class TLayerManagerForm : public QDialog {
    Q_OBJECT
public:
    TLayerManagerForm(TMapView *View, TChooseLayerFlags Flags, QWidget *Parent = nullptr);

    TLayerManagerGrid *grLayerGroups;
    TLayerManagerGrid *grLayers;
    QLineEdit *edSelected;
    QPushButton *btnOK, *btnCancel, *btnHelp;
    QPushButton *btnAllVisible, *btnAllInvisible, *btnNewLayer, *btnDeleteLayer, *btnRenameLayer, *btnLayerUp,
        *btnLayerDown, *btnDisplay;
    QPushButton *btnNewGroup, *btnDeleteGroup, *btnRenameGroup, *btnGroupUp, *btnGroupDown, *btnLockGroup;

    void SetMap(TMap *Map);
    // The group column as wide as its grid less some pixels.
    void FitGroupColumn(int Less);
    TMap *Map() const { return FMap; }
    bool IsChanged() const { return FChanged; }
    bool LockColumn() const { return FLockColumn; }
    void Changed();
    QString CurrentGroup() const;
    TMapLayerGroup *CurrentGroupPtr() const;
    QString CurrentLayer() const;
    TMapLayer *CurrentLayerPtr() const;
    void RefreshMaps() {}
    void RefreshLayerGroups();
    void RefreshLayers();
    void LayerToRow(TMapLayer *Layer, int Row);
    void UpdateSelected();
    void SetCurrentLayer(TMapLayer *Layer);
    void FillOutline() {}
    // The row that shows a layer or a group; -1 when not listed.
    int RowOfLayer(const TMapLayer *Layer) const;
    int RowOfGroup(const TMapLayerGroup *Group) const;

    // The commands of the buttons (each raises its error for the caller's handler).
    void LayersClick(bool Visible);
    void NewLayerClick();
    void DeleteLayerClick();
    void RenameLayerClick();
    void MoveLayerClick(int Step);
    void DisplayClick();
    void NewGroupClick();
    void DeleteGroupClick();
    void MoveGroupClick(int Step);
    void RenameGroupClick();
    void LockGroupClick();
    void OKClick();
    void LayersMouseDown(Qt::MouseButton Button, int Col, int Row);

    // Dragging: a left press on column 0 starts it; these decide and carry out a drop (the mouse handlers call
    // them, tests too).
    TMapLayer *DragLayer() const { return FDragLayer; }
    TMapLayerGroup *DragTarget() const { return FDragTarget; }
    void StartDrag(int Row);
    bool CanDropOnLayer(int Row) const;
    bool CanDropOnGroup(int Row);
    void DropOnLayer(int Row);
    void DropOnGroup(int Row);
    void EndDrag();
    TLayerCellLook CellLook(bool Layers, int Col, int Row) const;
    // The grids as the user sees them (Layers: the layers grid, else the groups grid).
    QString Cell(bool Layers, int Col, int Row) const;
    int RowCount(bool Layers) const;
    int ColCount(bool Layers) const;
    int SelectedRow(bool Layers) const;
    QWidget *GridViewport(bool Layers) const;
    QPoint CellCentre(bool Layers, int Col, int Row) const;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void DragMove(const QPoint &Global);
    void DragEnd(const QPoint &Global);
    void DrawCell(TLayerManagerGrid *Grid, int Col, int Row, QPainter &P, const QRect &R, int State);
    TMapLayer *LayerOfRow(int Row) const;
    TMapLayerGroup *GroupOfRow(int Row) const;
    TMapLayer *NeedLayer() const;
    TMapLayerGroup *NeedGroup() const;

    TMapView *FView;
    TMap *FMap = nullptr;
    TChooseLayerFlags FFlags;
    bool FChanged = false;
    bool FLockColumn = false;
    TMapLayer *FDragLayer = nullptr;
    int FDragRow = -1;
    TMapLayerGroup *FDragTarget = nullptr;
};

class TNewLayerForm : public QDialog {
    Q_OBJECT
public:
    TNewLayerForm(TMap *Map, TMapLayerGroup *Group, QWidget *Parent = nullptr);
    QLineEdit *edName;
    QComboBox *cbGroup;
    QList<QRadioButton *> rgRestrict;
    QPushButton *btnOK;
    TMapLayer *Layer = nullptr;
    void OKClick();

private:
    TMap *FMap;
};

class TMapRenameForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapRenameForm(const QString &Name, QWidget *Parent = nullptr);
    QLineEdit *edName;
    QPushButton *btnOK, *btnHelp;
    void OKClick();
};

class TMapLayerMoveForm : public QDialog {
    Q_OBJECT
public:
    TMapLayerMoveForm(TMapLayer *Layer, TMapLayer *Target, QWidget *Parent = nullptr);
    QRadioButton *rbMove, *rbMerge;
    QPushButton *btnOK, *btnHelp;
    void OKClick();
};

class TMapLayerViewSizeForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapLayerViewSizeForm(TMapLayer *Layer, QWidget *Parent = nullptr);
    QLineEdit *edMin, *edMax;
    QCheckBox *cbAllLayers;
    QPushButton *btnOK;
    void OKClick();

private:
    TMapLayer *FLayer;
};

namespace MapLayerManager {

// Whether the last ChooseLayer changed anything, whether it ended with OK or Cancel.
extern bool LayersModified;

// The window on Map (or the view's first map) with Layer selected; True on OK with Layer the chosen one.
bool ChooseLayer(TMapView *View, TMap *Map, TChooseLayerFlags Flags, TMapLayer *&Layer);
bool CreateNewLayerDialog(TMap *Map, TMapLayerGroup *Group, TMapLayer *&Layer);
bool ShowRenameDlg(QString &Name);
// Choice: 0 move, 1 merge, -1 on Cancel.
bool ShowLayerMoveDlg(TMapLayer *Layer, TMapLayer *Target, int &Choice);
bool ShowMapLayerViewRestrict(TMapLayer *Layer);

} // namespace MapLayerManager
