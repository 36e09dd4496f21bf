#pragma once
// The Choose Object dialog: one of several objects that overlap where the user clicked.

#include <QDialog>
#include <QList>

class QTableWidget;
class QPushButton;
class TMapObject;

class TMapPickObjectForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickObjectForm(const QList<TMapObject *> &Objects, QWidget *Parent = nullptr);
    QTableWidget *grdObjects;
    QPushButton *btnOK;
    // The object of the selected row.
    TMapObject *Selected() const;

private:
    QList<TMapObject *> FObjects;
};

namespace MapPickObject {

// The chosen object; nullptr on Cancel, and at once for an empty list.
TMapObject *UserPickObject(const QList<TMapObject *> &Objects);

} // namespace MapPickObject
