#pragma once
// The Map Selection Dialog: one of the loaded maps.

#include <QDialog>

class QListWidget;
class QPushButton;
class TMap;

class TMapPickDialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickDialogForm(QWidget *Parent = nullptr);
    QListWidget *MapList;
    QPushButton *btnOK;
};

namespace MapPickDialog {

// The chosen map, nullptr on Cancel; with no map loaded the map error "No maps loaded!".
TMap *ShowMapPickDialog();

} // namespace MapPickDialog
