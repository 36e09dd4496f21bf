#pragma once
// The New Checkpoint dialog: a description for a checkpoint of one map at the manager's clock time.

#include "platform/rtl/SysUtils.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TMapNewCheckpointForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapNewCheckpointForm(int MapID, QWidget *Parent = nullptr);
    // Writes the checkpoint (a time in the future is refused and the dialog stays open).
    void OKClick();

    QLineEdit *edDate;
    QLineEdit *edDesc;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    TDateTime Time = 0;
    int CheckpointID = 0;

private:
    int FMapID;
};

namespace MapNewCheckpoint {

// Administrators only; True with the new checkpoint's ID on OK.
bool ShowMapNewCheckpointForm(int MapID, int &CheckpointID);

} // namespace MapNewCheckpoint
