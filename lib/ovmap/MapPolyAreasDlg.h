#pragma once
// The Object Areas window: the summed area of the polygons, circles and rectangles of each visible layer of a
// view, optionally only of the objects wholly in view.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;
class TMapView;

class TPolygonAreasDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPolygonAreasDialog(TMapView *View, QWidget *Parent = nullptr);
    // Recomputes the rows (the layers whose areas add up to more than 0).
    void UpdateAreas();
    QTableWidget *grdAreas;
    QCheckBox *cbInView;
    QPushButton *btnOK;

private:
    TMapView *FView;
};
