#pragma once
// The exchange with the outside livestock information system (KVS): the station's opening stock numbers, its stock
// number changes of a period and its stock classes' average live weights written as XML files and e-mailed, and
// KVS's breed, supplier, other-charge, station, transport-mode and yard lists merged into the QV_ lists (a name
// KVS marks as a variant of another is merged into that one, its references moved).

#include "platform/rtl/SysUtils.h"
#include "vek/backup/TableObjects.h"
#include "vek/exchange/ListImport.h"

#include <QList>
#include <QString>
#include <QStringList>

class TProgress;
class TRowReader;

namespace KVSExchange {

// What the starting command supplies: the stock return datasets as statements on their databases, the dates,
// the mobs and their weights, and the caption that heads the messages.
struct TInputs {
    QString Database;            // where the statements run ("VekWorkLocal" by default)
    QString StockReturnSource;   // CatID, SubCatID, Sex, Category, SubCategory, shortname, YearBrn, tally, theDate
    QString LossesQuery;         // the same names and Loss, with the parameter :TheDate
    QString StockNumbersQuery;   // the rows written as "StockNumbers"
    QString ClosingNumbersQuery; // Category, StockClass, YearBorn, Closing
    QString MobListQuery;        // MobID, PdkID, Tally (on the client database)
    QString WeightsQuery;        // Tally, BodyWgt, Category, CatID, StockClass, YearBorn; :MobID, :PdkID, :TheDate
    TDateTime AsAtDate = 0;
    TDateTime FromDate = 0;
    TDateTime ToDate = 0;
    TDateTime ExportDate = 0;
    TDateTime LastDiaryDate = 0; // noted by CalcStockNumbers
    QString Caption;
};
TInputs &Inputs();

// Fills the work table stockreturn from the stock return source and the losses since Date; false after the error
// trap.
bool CalcStockNumbers(const QString &Column, TDateTime Date);

class TXMLExportStockNumbers : public TableObjects::TXMLExportToKVS {
public:
    QString FileKind; // "OSN" or "SNC"
    bool Opening = false;
    bool Closing = false;
    bool ExportField(const QString &FieldName) override;
    void WriteExtraInformation(TRowReader &Dataset) override;
    void WriteKVSHeader(int StationID, bool IsBudget);
    using TXMLExportBase::WriteLine;
};

class TXMLExportLiveWeights : public TableObjects::TXMLExportToKVS {
public:
    struct TLiveWeightInfo {
        QString Category;
        int CatID = 0;
        QString StockClass;
        QString YearBorn;
        int Tally = 0;
        double TotalWeight = 0;
    };
    void WriteKVSHeader(int StationID, bool IsBudget);
    // False (after the message) when a mob has no weight on or before the export date, or not for all its head.
    bool CollectWeights(TProgress *Progress);
    void AddWeight(const TLiveWeightInfo &Row);
    void WriteWeights();
    QList<TLiveWeightInfo> Weights; // in the order first met
    using TXMLExportBase::WriteLine;
};

// The activities (3, 4, 11 and 6 of the transfer window) on the window's file and progress; each export's file is
// closed and deleted in every case.
void ExportOpeningStockNumbers(const QString &FileName, TProgress *Progress);
void ExportStockNumberChanges(const QString &FileName, TProgress *Progress);
void ExportLiveWeights(const QString &FileName, TProgress *Progress);
void ImportKVSLists(const QString &FileName, TProgress *Progress);
// "ZeroStockReturn.Txt" in the user's folder.
QString ZeroStockReturnFileName();

} // namespace KVSExchange

class XMLKVSListImport : public XMLListImport {
public:
    void ImportLists(TProgress *Progress);
    void ImportNameList(const QString &Table, const QString &Element, const QString &Column);
    void ImportSuppliers();
    void ImportStations();
    // Deletes the variant's row and points every reference at the kept row, all or nothing.
    bool MergeListItem(const QString &Table, const QString &IDColumn, int VariantID, int KeptID);
    bool DoChildTableUpdate(const QString &Table, const QString &Column, int OldID, int NewID);

private:
    struct TNameList {
        QString Table, Element, Column, IDColumn;
        bool Suppliers = false, Stations = false;
    };
    void ImportList(const TNameList &List);
};
