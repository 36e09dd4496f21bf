#pragma once
// The drawing toolbar: one floating "Drawing Tools" window in the process, serving one map view at a time, with
// the view's edit tools, the object type to draw next, the style of the selection or of the next object, the
// snapping choices and the way to the layer manager. The view's edit state is the source of truth; the window
// keeps no copy of it.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QPainter;
class QLabel;
class QRadioButton;
class QToolButton;
class TMapLayer;
class TMapObject;
class TMapView;

class TMapDrawBarForm : public QWidget {
    Q_OBJECT
public:
    explicit TMapDrawBarForm(QWidget *Parent = nullptr);
    ~TMapDrawBarForm() override;

    // Tool bar 1 (the view's edit toolbar) and tool bar 2 (its objects toolbar); buttons carry their "Tag".
    QWidget *ToolBar1, *ToolBar2;
    QToolButton *btnStyle, *btnLayers;
    QWidget *pnSample;
    QRadioButton *rbSnapOff, *rbSnapFine, *rbSnapCoarse;
    QCheckBox *cbShowPoints;
    QLabel *pnLayer;
    // How the chosen tool is used and how its drawing is finished.
    QLabel *laHint;

    TMapView *MapView() const { return FView; }
    void AttachTo(TMapView *View);
    QToolButton *Button(int Tag) const;

    void OnLayerChange(TMapLayer *Layer);
    void OnObjectChange(TMapObject *Object);
    void UpdateLayerButtons(TMapLayer *Layer);
    void UpdateMapViewEdit(int ObjectType);
    void ToolClick(int Tag);
    // An unknown tag raises "Unknown object type selected.".
    void ObjectClick(int Tag);
    void StyleClick();
    void LayersClick();
    void SnapClick(int Tag);
    // The hint of the tool and object type pressed now.
    void UpdateHint();

protected:
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Detach();
    QPointer<TMapView> FView;
};

namespace MapDrawBar {

// A tool button: its tag (the command), hint and caption.
struct TToolEntry {
    int Tag;
    const char *Hint;
    const char *Text;
};
// A row of checkable tool buttons, one group, the one tagged Pressed down; a click hands its tag to Click.
QWidget *ToolBar(QWidget *Parent, const char *Name, const QList<TToolEntry> &Entries, int Pressed,
                 const std::function<void(int Tag)> &Click);
// The edit tools shared by the toolbar and the sketch pad: the edit mode of a tool tag (104 deletes the active
// object), the object type to draw next (remembered on the layer), the style of the active object or of the next
// one, and the sample of that style.
void ApplyTool(TMapView *View, int Tag);
void SetObjectType(TMapView *View, int ObjectType);
void EditViewStyle(TMapView *View);
void PaintStyleSample(TMapView *View, QPainter &Painter, const QRect &Rect);
// A small box that paints that sample for the view it is given.
QWidget *StyleSample(QWidget *Parent, const std::function<TMapView *()> &View);

// The one toolbar window, or nullptr.
TMapDrawBarForm *MapDrawBarForm();
// Made on first use; shown or hidden, and attached to the view.
void ShowDrawBar(TMapView *View, bool Show);
void CloseDrawBar();

} // namespace MapDrawBar
