#pragma once
// The batches and storage locations one entry line's quantity was taken from, and how much from each: the rows of
// ChemRecsBatchWork under the line's BatchID, chosen from the item's inventory with its stock on hand at the job
// date; Cancel leaves the rows as they were.

#include "vek/db/widgets/PickForms.h"
#include "vek/entry/PickBatchNos.h"

class QCheckBox;
class QLabel;

class TPickBatchNosForm : public T_PickRecsForm {
    Q_OBJECT
public:
    TPickBatchNosForm(int BatchID, int ItemID, TDateTime JobDate, int Kind, double Quantity, int QtyUnitID,
                      int StockUnitID, QWidget *Parent = nullptr);
    ~TPickBatchNosForm() override;

    const int BatchID, ItemID;
    const TDateTime JobDate;
    int Kind;
    const double Quantity;
    const int QtyUnitID, StockUnitID;
    QString QtyUnitName, StockUnitName;
    PickBatchNos::TBatchConfig Config;
    bool BatchEntryRequired = false;
    double TotalQty = 0, TotalPC = 0;
    QLabel *stTotQty, *stTotPC, *lblTotQty, *stInfo;
    QCheckBox *cbShowTodaysSOH;

    // The inventory rows offered, each with its display text and stock on hand.
    struct TLookupRow {
        QString BatchNo, Location, Display;
        int LocID = -2;
        double SOH = PickBatchNos::UnknownStockOnHand;
    };
    QList<TLookupRow> Lookup;
    void SetLookup();
    void UpdateTotals();
    // The current row takes the batch and location its display text names (typed text keeps the batch only).
    void ApplyLookupSelection();
    // Posts the pending row; closes with OK when the rows add up or the user goes on anyway.
    void OKClick();
    QString SummaryText() const;
    // The grid's columns and the rows' handlers, once the rows are shown.
    void WireFields();
    // Seed of a company that records each batch's seed count, germination, variety code and release status.
    bool SeedDetails() const;
    // An empty variety code, or two letters then two digits; else the note and false.
    bool ValidateVarietyCode();

private:
    bool InUpdate = false;
    void UpdateNewStockLevel();
};

namespace PickBatchNos {

// The picker for one line; Text gets the summary for the line's batch cell on OK. True on OK.
bool ShowPickBatchNumbers(int BatchID, int ItemID, QString &Text, TDateTime JobDate, int Kind, double Quantity,
                          int QtyUnitID, int StockUnitID);

} // namespace PickBatchNos
