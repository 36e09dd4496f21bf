#pragma once
// Point thinning: the Remove Excess Points dialog, which drops the vertices where a line's or polygon's direction
// changes by less than an angle, previewed on copies in a private working map that is never saved; and the Sub
// Sample dialog, which keeps a percentage of the selected object's points or of the current layer's point objects.

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TMap;
class TMapObject;
class TMapView;

class TfrmMapRemoveExcessPoints : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMapRemoveExcessPoints(QWidget *Parent = nullptr);
    ~TfrmMapRemoveExcessPoints() override;

    // Collects the thinnable objects the view shows wholly and builds their copies.
    void SetMapView(TMapView *View);
    // Thins only this object (the working map emptied and the copy rebuilt).
    void SetSingleObject(TMapObject *Object);
    // The one object loaded; raises when there are several.
    TMapObject *SingleObject() const;
    // Each run starts from the source objects.
    void RemoveAtAngle(int Angle);
    // The copies' points written back into the source objects.
    void ApplyClick();

    QWidget *paObjectDisplay;
    TMapView *PreviewView;
    QLineEdit *edBearingChange;
    QSpinBox *udChangeAmount;
    QPushButton *btnApply;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    QList<TMapObject *> SourceObjects;
    QList<TMapObject *> Copies;
    TMap *WorkingMap = nullptr;

private:
    void BuildCopies();
    TMapView *FView = nullptr;
};

class TMapSubSampleForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapSubSampleForm(TMapView *View, QWidget *Parent = nullptr);
    void ApplyClick();

    QSpinBox *udPercent;
    QLineEdit *edPercent;
    QLabel *laObject;
    QLabel *laLayer;
    QPushButton *btnApply;
    QPushButton *btnClose;

private:
    TMapView *FView;
};

namespace MapRemoveExcess {

// A polygon of at least 4 points or a line of at least 3.
bool IsThinnable(const TMapObject *Object);
// The thinnable objects of the view's default map lying wholly inside its window.
QList<TMapObject *> CollectVisible(TMapView *View);
bool ScanViewForValidObjects(TMapView *View);
// The vertices where the bearing changes by less than Angle degrees dropped (a polygon's first compared with its
// last); the bearings' difference is taken as it stands.
void RemoveExcessPoints(TMapObject *Object, double Angle);
// Checks the target, runs the dialog; always True.
bool ShowMapRemoveExcessDlg(TMapView *View);
// True only when the dialog ends with OK, which its buttons never give.
bool ShowSubSampleDlg(TMapView *View);

} // namespace MapRemoveExcess
