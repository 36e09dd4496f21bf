#pragma once
// The tag list window "Visual ID List (Assign/Unassign Tags)": the free and the assigned tags, a new run of tags
// made by the "Visual IDs" dialog, and the deletion of marked free tags.

#include "vek/animals/TagList.h"
#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QLabel;
class TMarkupLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TStringGrid;

class TfmVIDList : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmVIDList(QWidget *Parent = nullptr);
    ~TfmVIDList() override;

    QTabWidget *pcPages;
    QWidget *tsUnassigned, *tsAssigned;
    TMarkupLabel *lblUnassigned, *lblAssigned;
    QLabel *lblNote;
    TStringGrid *grdUnassigned, *grdAssigned;
    QPushButton *btnCreate, *btnTools, *btnImportTagBucket, *btnClose, *btnHelp;
    QMenu *pmTools, *pmImport;
    QAction *miImportAllflex, *miImportCustom;
    QAction *miDelete, *miSelectAll, *miUnselectAll, *miInvertSelection;

    const TTagList &Tags() const { return *FList; }
    int AssignedCount() const { return FAssigned; }
    int UnassignedCount() const { return FUnassigned; }

    // Fills the grid of free (or assigned) tags from the loaded list.
    void FillTagGrid(bool Assigned);
    // "C&reate...": a run from the "Visual IDs" dialog stored in the list; rejected tags reported after.
    void CreateClick();
    // Stores entries made elsewhere (a run, an import) and reports the rejected ones; true when any was rejected.
    bool StoreEntries(const TTagEntries &Entries, TagList::TStoreMode Mode);
    // "&Import Tag Bucket": tag 0 the Allflex file, 1 a custom file; the entries stored (NLIS IDs only when the
    // Allflex import's hidden action made them) and the free tags shown again.
    void ImportClick(int Tag);
    void DeleteClick();
    // 0 clear, 1 set, 2 toggle the marks of every free tag.
    void MarkAll(int How);
    // A click on a free tag's Visual ID cell.
    void ToggleMark(int Row);

protected:
    void changeEvent(QEvent *Event) override;

private:
    void SetCounts();
    void DrawCell(TStringGrid *Grid, int Col, int Row, QPainter &P, const QRect &Rect);

    std::unique_ptr<TTagList> FList;
    int FAssigned = 0, FUnassigned = 0;
};

namespace VIDListForm {

// Opens the window on "Un-Assigned", modally.
void ShowTagList();

} // namespace VIDListForm
