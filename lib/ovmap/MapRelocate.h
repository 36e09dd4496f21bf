#pragma once
// The Map Relocate dialog: moves the objects inside a selected rectangle by east and north offsets in MGA94 metres
// and turns them about the westernmost of their points, live in the view, undone exactly on Cancel.

#include <QDialog>
#include <QList>
#include <QPointF>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TMapObject;
class TMapView;

class TMapRelocateForm : public QDialog {
    Q_OBJECT
public:
    TMapRelocateForm(TMapView *MapView, const QList<TMapObject *> &Candidates, QWidget *Parent = nullptr);
    // Moves every candidate by these increments (metres, metres, degrees) on top of what is applied already.
    void RelocateMap(double DEast, double DNorth, double DAngle);
    // The boxes state the total movement: the difference to what is applied is applied.
    void ApplyClick();
    void OKClick();
    // Every vertex back where it started.
    void CancelClick();

    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QCheckBox *cbUpdate;
    QLabel *laHowMany;
    QPushButton *btnApply;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    double CentreE = 0, CentreN = 0;
    double AppliedE = 0, AppliedN = 0, AppliedAngle = 0;

private:
    TMapView *FView;
    QList<TMapObject *> FCandidates;
    std::vector<std::vector<QPointF>> FOriginals;
    bool FApplying = false;
};

namespace MapRelocate {

// The objects of the view's shown, editable layers that lie wholly inside Rectangle (a Point by its first point).
QList<TMapObject *> CollectCandidates(TMapView *MapView, TMapObject *Rectangle);
// The whole interaction; True when it ends with OK.
bool ShowMapRelocateDlg(TMapView *MapView);

} // namespace MapRelocate
