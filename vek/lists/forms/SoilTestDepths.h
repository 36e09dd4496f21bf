#pragma once
// The depths a soil sample can be taken at: a one-column list with add, edit and delete. A depth that a soil test
// record uses is never deleted.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace SoilTestDepths {

// Administrators and users with write access to the configuration lists change the depths.
bool CanWriteDepths();

class TSoilTestDepthsForm : public QDialog {
public:
    explicit TSoilTestDepthsForm(QWidget *Parent = nullptr);

    // The user's text from the input box appended as a new depth; false when cancelled or not allowed.
    bool AddDepth();
    // The current depth renamed; false when cancelled, not allowed or nothing is selected.
    bool EditDepth();
    // The current depth deleted without a question unless a soil test record uses it (then a warning).
    bool DeleteDepth();

    QListWidget *Grid() const { return FGrid; }
    QPushButton *AddButton() const { return FAdd; }
    QPushButton *EditButton() const { return FEdit; }
    QPushButton *DeleteButton() const { return FDelete; }

private:
    void Reload(int SelectID);
    int CurrentID() const;

    QListWidget *FGrid;
    QPushButton *FAdd, *FEdit, *FDelete;
    bool FCanWrite;
};

void ShowSoilTestDepths();

} // namespace SoilTestDepths
