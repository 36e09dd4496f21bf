#pragma once
// The Checkpoints tool window of map administrators: the default map's checkpoints between "Now!" and "Start",
// showing the map as it was at one of them, hiding checkpoints from the list and making new ones. One window at a
// time, on top and not modal; closing hides it.

#include "platform/rtl/SysUtils.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMapView;

// The data of one row: 0 and the dates -2 (now) and 1.0 (the start) for the fixed rows.
struct TCheckpointInfo {
    int CheckpointID = 0;
    TDateTime CheckpointDate = 0;
};

class TMapCheckpointsForm : public QWidget {
    Q_OBJECT
public:
    explicit TMapCheckpointsForm(QWidget *Parent = nullptr);
    ~TMapCheckpointsForm() override;

    void SetMapView(TMapView *View);
    TMapView *MapView() const { return FView; }
    void FillList();
    void ShowClick();
    void HideClick();
    void CreateClick();
    void CloseClick();
    TCheckpointInfo Info(const QTreeWidgetItem *Item) const;

    QTreeWidget *lvCheckpoints;
    QCheckBox *cbShowAll;
    QCheckBox *cbHighlight;
    QPushButton *btnShow;
    QToolButton *btDelete;
    QPushButton *btnCreate;
    QPushButton *btnClose;
    bool ViewWasReadOnly = false;

protected:
    void closeEvent(QCloseEvent *Event) override;

private:
    TMapView *FView = nullptr;
};

namespace MapPickCheckpoint {

// Administrators only: the window attached to View, filled and shown. True.
bool ShowMapCheckpointsForm(TMapView *View);
// The one window, when there is one.
TMapCheckpointsForm *CheckpointsForm();
void FreeCheckpointsForm();

} // namespace MapPickCheckpoint
