#pragma once
// The pick forms of the master lists: the master list beside one owner's chosen items (a crop's growth stages,
// monitoring items, harvest monitoring items, pests and diseases and removed nutrients, a fertiliser's
// nutrients), with include and exclude, and Add and Edit of master items on the way. Excluding removes only the
// owner's rows (and the guide rows that hang on a crop's growth stages and monitoring items); no master item is
// ever deleted here. Rows of the grids are matched to master rows by name, as the user sees them.

#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class TDataSet;

namespace PickItems {

enum TPickKind { pkGrowthStages, pkMonItems, pkHarvMonItems, pkTargets, pkNutrients };

struct TPickMember {
    TPickKind Kind;
    QString FormName;
    QString Caption;
    QString HeadingWord;
    int HelpContext = 0;
    QString MasterTable;
    QString MasterKey;
    QString MasterName;
    QString MasterFilter; // a condition on the master rows offered
    QString OwnerTable;
    QString OwnerKey;
    QString OwnerItemKey;
};

// The member's definition; for nutrients the owner table decides the owner key (ConId for FertNutrList).
TPickMember PickMember(TPickKind Kind, const QString &NutrientOwnerTable = QString());

} // namespace PickItems

class TfrmPickItems : public T_KeyForm {
    Q_OBJECT
public:
    // Owner: the caller's dataset of the owner's rows (may be null); it is closed and reopened on every refresh.
    TfrmPickItems(const PickItems::TPickMember &Member, TDataSet *Owner, const QVariant &OwnerID,
                  QWidget *Parent = nullptr);

    QTableWidget *grdMaster() const { return FMaster; }
    QTableWidget *grdSelect() const { return FSelect; }
    QPushButton *btnInclude() const { return FInclude; }
    QPushButton *btnIncAll() const { return FIncAll; }
    QPushButton *btnExclude() const { return FExclude; }
    QPushButton *btnExAll() const { return FExAll; }
    QPushButton *btnAdd() const { return FAdd; }
    QPushButton *btnEdit() const { return FEdit; }
    QPushButton *btnEditChosen() const { return FEditChosen; }
    QPushButton *btnClose() const { return FClose; }
    QLabel *pnlHead() const { return FHead; }
    bool Changed() const { return FChanged; }

    // The buttons' actions; each reports its own failure through the error trap and leaves the form open.
    void Include();
    void IncludeAll();
    void Exclude();
    void ExcludeAll();
    void Add();
    void EditMaster();
    void EditChosen();
    // Both grids read afresh and the buttons set.
    void RefreshGrids();
    // A chosen row the user may exclude (crop monitoring items: not the viticulture items).
    bool Removable(int Row) const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Guarded(const QString &Routine, const std::function<void()> &Action);
    void SetupColumns(QTableWidget *Grid, bool Chosen);
    void FillChosen();
    void FillMaster();
    void SetButtons();
    // The master item whose name the row shows; raises when none.
    int LocateItem(const QString &Name) const;
    void AppendOwnerRow(int ItemID);
    void IncludeItem(const QString &Name);
    void DeleteGuides(int ItemID);
    void DeleteAllGuides();
    void Reselect(QTableWidget *Grid, int Row);
    std::unique_ptr<TDataSet> OpenMaster() const;
    bool VitOnly() const { return FVitOnly; }

    PickItems::TPickMember FMember;
    TDataSet *FOwner;
    QVariant FOwnerID;
    bool FChanged = false;
    bool FVitOnly = false;
    QList<int> FVarieties;

    QLabel *FHead;
    QTableWidget *FMaster;
    QTableWidget *FSelect;
    QPushButton *FInclude;
    QPushButton *FIncAll;
    QPushButton *FExclude;
    QPushButton *FExAll;
    QPushButton *FAdd;
    QPushButton *FEdit;
    QPushButton *FEditChosen;
    QPushButton *FClose;
    QPushButton *FHelp;
};

namespace PickItems {

// Each shows its pick form modally for the owner and returns whether the owner's items changed.
bool PickGrowthStages(TDataSet *Owner, const QVariant &CropID);
bool PickMonItems(TDataSet *Owner, const QVariant &CropID);
bool PickHarvMonItems(TDataSet *Owner, const QVariant &CropID);
bool PickTargetsList(TDataSet *Owner, const QVariant &CropID, int Kind = 0);
// OwnerTable "FertNutrList" (any case) picks a fertiliser's nutrients, anything else a crop's removed nutrients;
// empty: the table of Owner when it is a table, else CropNutrRemoved.
bool PickNutrients(TDataSet *Owner, const QVariant &OwnerID, const QString &OwnerTable = QString());

} // namespace PickItems
