#pragma once
// The sketch pad: a maximised modal window with a map view of its own on the caller's maps and area, in which the
// user draws new objects on one layer with a reduced tool set and may delete only what was drawn since it opened.

#include "lib/ovmapbase/MapStore.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QToolButton;
class QPushButton;
class TMapLayer;
class TMapObject;
class TMapView;

// The new-object and delete-decision events: view, object, whether to delete it.
using TMapViewNewObjectEvent = std::function<void(TMapView *View, TMapObject *Object, bool &Delete)>;

class TMapSketchForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapSketchForm(QWidget *Parent = nullptr);
    ~TMapSketchForm() override;

    TMapView *MapView = nullptr;
    QLabel *laTitle;
    QLabel *StatusPanel1, *StatusPanel2;
    QWidget *ToolBar, *ObjectBar, *pbExampleStyle;
    QToolButton *btnStyle;
    QPushButton *btnOK, *btnCancel;
    TMapViewNewObjectEvent OnNewObject, OnDeleteObject;

    QToolButton *Button(int Tag) const;
    void ToolClick(int Tag);
    // Tags 2001 to 2006 and 2011; any other raises "Unknown object type selected.".
    void ObjectClick(int Tag);
    void DeleteObjectClick();
    void StyleClick();
    void CancelClick();
    // The caller's visible area, shown once the window has its size.
    TMapRect Area;

protected:
    void showEvent(QShowEvent *Event) override;
};

namespace MapSketch {

// The view of the sketch pad that is open, else nullptr.
TMapView *SketchView();
// True on OK. Objects and ParentControl are accepted and not used.
bool ShowMapSketchDlg(TMapView *View, const QString &Title, TMapLayer *Layer, const QList<TMapObject *> *Objects,
                      const TMapViewNewObjectEvent &OnNewObject, const TMapViewNewObjectEvent &OnDeleteObject,
                      QWidget *ParentControl);

} // namespace MapSketch
