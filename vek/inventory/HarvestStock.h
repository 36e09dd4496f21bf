#pragma once
// The stock of harvested produce: the list of what each storage location holds per crop, variety and class (the
// movements of StoredHarvestProduce summed), and the transactions of HarvInvSales that change it: a sale, a use
// as stock feed or crop seed (which enters the produce into the consumables inventory as a purchase), a transfer
// with its receiving row, an adjustment and an addition; and their deletion, a transfer with its receiving row.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QVariant>

#include <functional>

namespace HarvestStock {

// The modes of the transaction dialog.
enum TMode : int { hmSell = 1, hmAdjust = 2, hmAdd = 16 };
// The kinds of transaction the dialog keeps (FInvHarvRecordType); the row keeps the code of SoldToCode.
enum TRecordType : int { rtSale = 0, rtFeed = 1, rtSeed = 2, rtTransfer = 3, rtAdjust = 4, rtAdd = 5, rtEmpty = 6 };

// One line of the stock list, as the dialogs read it.
struct TStockRow {
    int CropID = 0, VarietyID = 0, HarvDestID = 0;
    QString Class, Destination, CropName, Variety;
    double SumOfTotUnits = 0, MaxOfUnitPrice = 0;
};

// The code stored in SoldTo for a kind ("C", "F", "S", "T", "A", "M", "E").
QString SoldToCode(int RecordType);
// How the deletion list names a row's kind: "Sale", "On Farm Use", "Transfer", "Adjusted", "Added", "Empty Silo";
// any other code "Sale", none "Adjusted".
QString ListedAs(const QVariant &SoldTo);
// The deletion list's "To" for a row without a destination: "Sold Commercially", "On Farm Stock Feed" or "On Farm
// Crop Seed" for "C", "F" or "S", else empty.
QString ToWithoutDestination(const QString &SoldTo);

// A transaction as the dialog holds it until OK.
struct TTransaction {
    TStockRow Stock;
    int Mode = hmSell;
    int RecordType = rtSale;
    int MergeJobNo = 0;
    double TotUnits = 0; // as entered: the adjust and add modes store its negative
    double UnitPrice = 0;
    TDateTime TheDate = 0;
    QString Comment, Year;
    int NewHarvDestID = 0; // a sale's buyer or a transfer's receiving location; 0: none
    int FeedID = 0;        // the feed item of a use as stock feed; 0: none
};

// The new row of the dialog for the stock row in Mode: the whole quantity on hand, the highest price, Today without
// time, a new record ID, the season Year of the date (as given; the caller works it out), the kind of the mode.
TTransaction NewTransaction(const TStockRow &Stock, int Mode, TDateTime Today, const QString &Year);

// The certification number and seed generation the next seed kept from the crop and variety carries: the last
// generation plus 1 (or "1"), from StoredHarvestSeedGenerations.
struct TSeedGeneration {
    QString CertificationNo, SeedGeneration;
    bool Found = false;
};
TSeedGeneration NextSeedGeneration(int CropID, int VarietyID);

// Writes the transaction and what it brings with it in one transaction: the HarvInvSales row (its sign by the
// mode); for a feed use the item's Inventory purchase; for a seed use the variety's seed cost and its Inventory
// purchase in the seed cost unit with SeedBatchNo; for a transfer the receiving "L" row. Any failure writes
// nothing and raises.
void PostTransaction(const TTransaction &T, const QString &SeedBatchNo, const TSeedGeneration &Seed);
// A test's fault between the statements of PostTransaction and DeleteTransaction (Step counts from 1).
std::function<void(int Step)> &FaultHook();

// The receiving row of a transfer: the client's "L" rows of the same season, date and time into the transfer's
// destination with a higher MergeJobNo; the one two above the transfer, else the only candidate; 0 when none.
int ReceivingRowOf(int MergeJobNo);
// Deletes the row, a transfer with its receiving row, in one transaction. A transfer whose receiving row cannot
// be found raises "Unable to locate Destination Transfer Record!?" and deletes nothing.
void DeleteTransaction(int MergeJobNo);

// The stock list's statement over StoredHarvestProduce.
struct TListOptions {
    QList<int> Locations;   // empty: every location
    bool HideZero = false;  // sums of 0.000001 or less left out
    bool HideOld = false;   // a last movement before Cutoff left out
    TDateTime Cutoff = 0;
    int SortTag = 0;        // 0 to 6
};
QString StockListSQL(const TListOptions &Options);
// The ORDER BY keys of a sort tag, as the grid's column names ("MaxOfTheDate DESC", "Destination", ...).
QStringList SortKeys(int SortTag);
// Now moved back 12 calendar months, the day clamped to the month reached, the time of day kept.
TDateTime TwelveMonthsBefore(TDateTime Now);

// The transaction rows of the crop and variety the deletion window lists, newest first, without receiving rows.
QString DeletionListSQL(int CropID, int VarietyID);

} // namespace HarvestStock
