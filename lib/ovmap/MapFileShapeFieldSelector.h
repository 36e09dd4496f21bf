#pragma once
// "Import ESRI Mapping Data": which character fields of a shapefile's table become labels, each shown with a
// sample value; a click on a row selects or clears it.

#include "lib/ovmapbase/MapFileShape.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

class TMapFileShapeFieldSelectorForm : public QDialog {
    Q_OBJECT
public:
    TMapFileShapeFieldSelectorForm(const QString &DBFFileName, MapFileShape::TShapeFields &Fields,
                                   const QList<QByteArray> &Descriptors, QWidget *Parent = nullptr);
    QTableWidget *Grid;
    QLabel *laCount;
    QPushButton *btnOK, *btnCancel;
    // A click on grid row Row (the fixed top row is 0).
    void RowClick(int Row);

private:
    void Paint();
    MapFileShape::TShapeFields &FFields;
};

namespace MapFileShapeFieldSelector {
bool ShowMapFileShapeFieldSelector(const QString &DBFFileName, MapFileShape::TShapeFields &Fields,
                                   const QList<QByteArray> &Descriptors);
} // namespace MapFileShapeFieldSelector
