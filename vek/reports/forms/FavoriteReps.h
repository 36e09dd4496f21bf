#pragma once
// The favourite reports window: the main window's favourites or the paddock/season view's budget favourites as a
// tree of groups, items and favourites, which runs, renames and deletes them; and the routine that adds the report
// form just used as a favourite.

#include "vek/reports/ReportFavourites.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QMenu;

class TFavoriteReps : public QDialog {
    Q_OBJECT
public:
    // Kinds: bit 0 the main window's favourites, bit 1 the budget favourites.
    TFavoriteReps(int Kinds, int AddedCommandID, const QString &AddedName, QWidget *Parent = nullptr);
    ~TFavoriteReps() override;

    struct TFavoriteRep {
        int Kind = 0; // 0 main window, 1 budget
        QString Group, Item, ReportName, Domain;
        int CommandID = 0, ReportIndex = -1;
        bool ReadOnly = false, Available = true;
    };

    QTreeWidget *tvFavourites;
    QPushButton *btnPreview, *btnRename, *btnDelete, *btnDeleteAll, *btnExpandAll, *btnCollapseAll, *btnClose;
    QMenu *pmFavourites;

    void LoadFavourites();
    void UpdateButtons();
    // The favourite of a node; nullptr for group and item nodes.
    const TFavoriteRep *FavouriteOf(const QTreeWidgetItem *Node) const;
    // Runs the selected favourite.
    void PreviewSelected();
    // Picks the favourite's entry in the form's report list, after the form's own handler.
    void ApplyFavouriteToForm(QWidget *Form);

private:
    void RenameSelected();
    void Renamed(QTreeWidgetItem *Node);
    void DeleteSelected();
    void DeleteAll();
    void ExpandAll(bool Expand);
    int FKinds;
    int FAddedCommandID;
    QString FAddedName;
    std::vector<TFavoriteRep> FReps;
    const TFavoriteRep *FRunning = nullptr;
    bool FLoading = false;
};

namespace FavoriteReps {

void ShowFavouriteReports(int Kinds, int AddedCommandID, const QString &AddedName);
// Stores the report form just opened by the last menu command as a favourite (with Replace the command's others go
// first) and opens the window to name it; errors reach the error trap.
void AddToReportFavourites(bool Replace);
// The paddock/season view's budget-report action of a command number that can run now, or nullptr.
QAction *FindBudgetMenuItem(int CommandID);

} // namespace FavoriteReps
