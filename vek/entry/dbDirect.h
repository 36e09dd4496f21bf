#pragma once
// The data module of the direct record and mix tables of the activity entry panels: one table dataset per table on
// the client database, read and written row by row. Rows posted through it carry the open client's ID, and edits
// of the logged tables go to the edit/delete log so that copies of a dataset can be merged later.

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TDataSet;
class TovTable;

class TDirect : public QObject {
public:
    explicit TDirect(QObject *Owner = nullptr);
    ~TDirect() override;

    // The dataset named Name (any case): a component name ("VetMixes") or, failing that, a table name
    // ("LS_VetMixes"); nullptr when there is none.
    TDataSet *FindDataset(const QString &Name) const;
    // Closes every dataset safely, so each is read again when next opened.
    void CloseDirectDatasets();

    // The edit-log handlers of the logged datasets: the row's old keys before an edit (and after an insert), the
    // "E" row before a post.
    static void DataSetBeforeEdit(TDataSet *DataSet);
    static void DataSetBeforePost(TDataSet *DataSet);

private:
    std::vector<std::unique_ptr<TovTable>> FTables;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TDirect *Direct;
// Closes the datasets of the one instance; nothing when it is not made.
void CloseDirectDatasets();

namespace dbDirect {

// Copies the seed lines of one job to another (both numbers above 0; nothing otherwise) between SeedRecs on the
// client database (alias empty or the data alias) and SeedRecsWork on the work database (the work alias); a target
// job that has seed lines already gets none. PdkID, when above 0, becomes the copies' paddock; copies stored in
// SeedRecs get a new URI. An unknown alias ("Unsupported Database Name "<name>"") or any other failure goes to the
// error trap and ends the copy.
void CopySeedRecs(const QString &SourceAlias, const QString &TargetAlias, int SourceJobNo, int PdkID, int TargetJobNo);
// The next seed line number of a paddock-season's crop and variety: one past the highest line of the seed rows of
// its sowing records, "1" when there are none.
QString GetNextSeedLineNo(int PdkID, const QString &Year, int CropID, int VarietyID);
// Whether Text fits the code pattern: "A" asks for a letter (A-Z, a-z), any other character for a digit; the text
// must be at least as long as the pattern, and only the pattern's positions are checked.
bool MatchesCodePattern(const QString &Text, const QString &Pattern);
// One item of a mapped pick list.
struct TListItem {
    QString Text;
    int ID = 0;
};
// The current payment types and base payment types, by name, for the seed-details combos.
void FillPaymentTypes(QList<TListItem> &Items);
void FillBasePaymentTypes(QList<TListItem> &Items);
// Puts the module into the database start-up (program start) and gives the records its datasets.
void Register();

} // namespace dbDirect
