#pragma once
// The vineyard lists: the clones of each grape variety and the rootstocks. In an ordinary dataset a clone is a row
// of Vit_Clones under a variety; in a viticulture-only dataset each crop is a grape variety and each of its
// varieties a clone, kept through the crop and variety dialogs.

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Rootstock {

// Administrators and users with write access as seed and fertiliser agronomist or configuration administrator.
bool CanWriteVineyardLists();

class TRootstockandClone : public QDialog {
    Q_OBJECT
public:
    explicit TRootstockandClone(int Page = 0, QWidget *Parent = nullptr);

    bool VitOnly() const { return FVitOnly; }
    bool CanWrite() const { return FCanWrite; }
    // Set when grape varieties were added or edited (viticulture-only), read once after the screen closes.
    bool VarietiesChanged() const { return FVarietiesChanged; }

    // Clones page.
    QTreeWidget *VarietyList() const { return FList; }
    QTableWidget *CloneGrid() const { return FClones; }
    QLabel *ClonePanelCaption() const { return FCloneCaption; }
    QPushButton *AddCloneButton() const { return FAddClone; }
    QPushButton *EditCloneButton() const { return FEditClone; }
    QPushButton *DeleteCloneButton() const { return FDeleteClone; }
    QToolButton *ToolsButton() const { return FTools; }
    QPushButton *AddVarietyButton() const { return FAddVariety; }
    // Selects the variety (ordinary: by VarietyID) or grape variety (viticulture-only: by CropID); false if absent.
    bool SelectVarietyID(int ID);
    void AddClone();
    void EditClone();
    void DeleteClone();
    void AddVariety();
    void EditVariety();
    void DeleteVariety();

    // Rootstock page.
    QTabWidget *Pages() const { return FPages; }
    QListWidget *RootstockList() const { return FRootstocks; }
    QLineEdit *RootstockName() const { return FRootstockName; }
    QLabel *RootstockCaption() const { return FRootstockCaption; }
    QPushButton *AddRootstockButton() const { return FAddRootstock; }
    QPushButton *DeleteRootstockButton() const { return FDeleteRootstock; }
    QPushButton *PostRootstockButton() const { return FPostRootstock; }
    void AddRootstock();
    // The checks before the post; false (the row stays in edit) after a note.
    bool PostRootstock();
    void CancelRootstock();
    void DeleteRootstock();
    bool RootstockEditing() const { return FRootstockState != rsBrowse; }

private:
    enum TRootstockState { rsBrowse, rsInsert, rsEdit };

    void FillVarietyList(int SelectID);
    void VarietySelected();
    void RefreshClones();
    int SelectedCloneLevelID() const;
    int CurrentCloneKey() const;
    void UpdateCloneButtons();
    void RunCloneDialog(bool IsEdit);
    void Note(const QString &Text);

    void RefreshRootstocks(const QString &Keep);
    void RootstockSelected();
    void UpdateRootstockButtons();

    bool FVitOnly;
    bool FCanWrite;
    bool FVarietiesChanged = false;
    QTabWidget *FPages;
    QToolButton *FTools;
    QPushButton *FAddVariety;
    QTreeWidget *FList;
    QTableWidget *FClones;
    QLabel *FCloneCaption;
    QPushButton *FAddClone, *FEditClone, *FDeleteClone;

    QListWidget *FRootstocks;
    QLineEdit *FRootstockName;
    QLabel *FRootstockCaption;
    QPushButton *FAddRootstock, *FDeleteRootstock, *FPostRootstock, *FCancelRootstock;
    TRootstockState FRootstockState = rsBrowse;
    int FRootstockID = -1;
    bool FFilling = false;
};

// Shows the screen modally (page 1 the rootstocks, anything else the clones); in a viticulture-only dataset, when
// grape varieties were added or edited, then copies the master crop's configuration to them.
void ShowRootstockAndClones(int Page);

} // namespace Rootstock
