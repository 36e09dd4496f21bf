#pragma once
// "Livestock Mobs and Categories Configuration...": the mobs by category, a detail panel of the selected mob, and
// adding, changing, deleting and annotating mobs; the categories maintenance opens from its Tools menu. The window
// remembers the earliest creation date touched and, on closing, rebuilds the stock numbers from it, then the
// activities diary.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSPickLists.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TMobsFrm : public QDialog {
public:
    explicit TMobsFrm(QWidget *Parent = nullptr);
    ~TMobsFrm() override;

    QTreeWidget *outMobs;
    QLineEdit *eCommonName;
    QCheckBox *cbIsMobCurrent, *cbMobonAgistment;
    QLabel *cbLastUpdate, *lbStartNumber, *lbMobCode, *lbCategory, *lbSubCat, *stSex, *stYearBorn, *stOnlyView,
        *laRebuilding;
    QPushButton *btnAdd, *Browse_Btn, *btnMobNotes, *Tools, *AllOpenBtn, *AllCloseBtn, *CloseBtn, *HelpBtn, *btPost,
        *btCancelEdit;
    QMenu *ToolsMenu;
    QAction *Delete1, *RenameAMob1, *MobSubcategoryconfiguration1;

    bool Changed = false;
    TDateTime RebuildFrom = 0;

    // The entry of the selected item; nullptr for none.
    const TMobListObj *SelectedEntry() const;
    // Refills the tree and selects the mob (the first item when absent; 0 or less: the first item).
    void RefreshMobTree(int MobID);
    // Selects the tree item of the mob; false when absent.
    bool SelectMob(int MobID);
    void outMobsSelect();
    void btnAddClick();
    void RenameAMob1Click();
    void Delete1Click();
    void ToolsClick();
    void MobSubcategoryconfiguration1Click();
    void btnMobNotesClick();
    void Browse_BtnClick();
    // Writes a pending edit of the detail panel (common name, current flag).
    void PostDetails();
    void CancelDetails();
    // The close: the stock numbers from the rebuild date; the diary when anything changed.
    void FormClose();

protected:
    void closeEvent(QCloseEvent *Event) override;
    void reject() override;

private:
    LSPickLists::TMobListItems FItems;
    int FDetailMobID = -1;
    QString FDetailNickname;
    bool FDetailCurrent = false;
    bool FClosed = false;
    void ClearDetails();
    void SetDetailsEnabled();
};

namespace LSMobsForm {
// Shows the window modally and frees it.
void ShowMobsConfiguration();
// The open window, or nullptr.
TMobsFrm *Form();
} // namespace LSMobsForm
