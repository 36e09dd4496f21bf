#pragma once
// "Bee Hive Configurations": the hive set-ups a pollination contract can name. Names are unique without regard to
// case; deleting one empties every reference to it, after a question that counts them.

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace BeeHiveConfig {

class TBeeHiveConfigForm : public QDialog {
public:
    explicit TBeeHiveConfigForm(QWidget *Parent = nullptr);

    // The item-name box, then the new configuration appended; false when cancelled or refused.
    bool AddConfig();
    // The current configuration renamed (and its pick-list mark set) when the name changed other than in case.
    bool EditConfig();
    // The current configuration removed and its references emptied, after the question; true when committed.
    bool DeleteConfig();

    QTableWidget *Grid() const { return FGrid; }
    QPushButton *EditButton() const { return FEdit; }
    QPushButton *DeleteButton() const { return FDelete; }
    // Selects the row of that ID (false when absent).
    bool SelectID(int ID);

private:
    void Reload(int SelectID);
    int CurrentID() const;
    QString CurrentName() const;
    void UpdateButtons();
    // The note for a name another row holds.
    void NoteExists(const QString &Name);

    QTableWidget *FGrid;
    QPushButton *FEdit, *FDelete;
};

void ShowBeeHiveConfig();

} // namespace BeeHiveConfig
