#pragma once
// The view options ("Show Options": grid, coordinate read-out, snapping, background, drawing, and the region the
// user works in), with its two hidden maintenance functions; the "Relocate Map" confirmation; the general
// options ("Options": the image memory limit).

#include <QColor>
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TMapObject;
class TMapView;

class TMapViewOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapViewOptionsForm(TMapView *View, QWidget *Parent = nullptr);

    QCheckBox *cbShowGrid, *cbCircleCentres, *cbShowPoints, *cbFlickerFree;
    QGroupBox *gbGridCoords;
    QRadioButton *rbAuto, *rbLatLng, *rbEastNorth;
    QComboBox *cbGridSystem, *cbDegreeFormat, *cbRegion;
    QRadioButton *rbLinesNone, *rbLinesFull, *rbLinesCrosses;
    QRadioButton *rbSnapOff, *rbSnapFine, *rbSnapMedium, *rbSnapCoarse;
    QRadioButton *rbGrey, *rbWhite;
    QPushButton *btnChooseColour, *btnFixCoords, *btnOK;
    QColor Colour;

    void ShowGridClick();
    void RegionChange();
    void ApplyToView();
    void FixCoordsClick();
    // The objects strictly inside the view's window on its visible, editable layers.
    QList<TMapObject *> ObjectsToRelocate() const;
    // Each point from the Australian 1984 grid read as WGS 84 to WGS 84 proper; a point the converter cannot
    // handle is left where it is and named in the debug output.
    void RelocateMap(const QList<TMapObject *> &Objects);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TMapView *FView;
};

class TMapExportLayersForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TMapExportLayersForm1(QWidget *Parent = nullptr);
    QRadioButton *rbRestrict;
    QListWidget *lbPartial;
    QPushButton *btnOK;
};

class TMapOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapOptionsForm(QWidget *Parent = nullptr);
    QLineEdit *edMemoryLoad;
    QPushButton *btnClose;
    void CloseClick();
};

namespace MapViewOptions {

// The regions in their order; the southern ones set the southern hemisphere.
QStringList Regions();
bool IsSouthernRegion(const QString &Region);
// True when applied with OK. The region takes effect when it is chosen, whatever the outcome.
bool ShowMapViewOptionsDlg(TMapView *View);
// True when the user pressed "Relocate... ".
bool ShowMapMoveLayersDlg();
void ShowOptionForm(TMapView *View);

} // namespace MapViewOptions
