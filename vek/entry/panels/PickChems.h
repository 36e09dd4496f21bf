#pragma once
// The chemicals applied under one key, with their quantities, batches and (for the register) targets and costs:
// mode 0 the chemicals of a quality-assurance register row (InvChemRecsDet of the client database, their targets
// and batches kept in the record tables as each row is posted), mode 1 the seed dressings of a sown variety
// (CropRecsSeedDressings of the work database, quantities per tonne of seed, with costs), mode 2 the same rows
// recalculated without a window.

#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/PickForms.h"

#include <QSet>

class QLabel;
class QPushButton;

class TPickChemicals : public T_PickRecsForm {
    Q_OBJECT
public:
    enum TOption : int { poRecordTables = 1, poTargets = 2, poCosts = 4 };

    TPickChemicals(int Mode, const QString &TableName, int JobKey, TDateTime JobDate, double SeedQuantity,
                   QWidget *Parent = nullptr);

    const int Mode;
    const QString TableName;
    const int JobKey;
    const TDateTime JobDate;
    const double SeedQuantity;
    QString ChemTypes, ItemWord;
    int Options = 0;
    bool HasRows = false;
    double TotalCost = 0;
    int RowCount = 0;
    QLabel *lbltot, *stSeedDressingInfo;
    QPushButton *btnChems;

    // Prepares the rows and the choices; the snapshot of the selection (and in mode 0 its targets and batches).
    void Init();
    void FillChemicals();
    // Every row takes its chemical's settings (and, unless KeepCosts, its price); mode 2 recomputes the totals.
    void ValidateRecs(bool KeepCosts);
    void GetConsumableConfigData(bool KeepCosts);
    void ConIdChange();
    void RateChange();
    void UpdateTargetAvailability();
    bool TargetsAvailable() const;
    void UpdateChemTotals();
    void TargetDlgCustomDlg();
    void BatchDlgCustomDlg();
    void OKClick();
    void ChemsClick();
    // Cancel: the rows, and in mode 0 their target and batch record rows, as they were at opening.
    void RestoreRows();

protected:
    // Space on a Targets or Batch Number cell opens its picker.
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QString Where() const;
    void CopyLinkedRows(bool ToRecords);
    void DeleteLinkedRows(bool Targets, bool Batches);
    int Key(const char *Field) const;
    bool FInChange = false;
    dbUtil::TDatasetSnapshot FTargetSnap, FBatchSnap;
    QString FTargetWhere, FBatchWhere;
    QSet<int> FNewTargetKeys, FNewBatchKeys;
};

namespace PickChems {

// Returns true on OK (always in mode 2) and false after Cancel, the rows restored. TotalCost and RowCount are of
// the rows as they stand when the picker closes. Other modes raise.
bool ShowPickChemicals(int Mode, const QString &TableName, int JobKey, TDateTime JobDate, double &TotalCost,
                       int &RowCount, double SeedQuantity);
// The quality-assurance register's name for the same picker.
inline bool ShowPickAppliedChemicals(int Mode, const QString &TableName, int JobKey, TDateTime JobDate,
                                     double &TotalCost, int &RowCount, double SeedQuantity)
{
    return ShowPickChemicals(Mode, TableName, JobKey, JobDate, TotalCost, RowCount, SeedQuantity);
}

} // namespace PickChems
