#pragma once
// Recommendations exchanged with other installations: the file (a zip holding one XML file of the configuration
// lists and the "Recommendation Data" rows), its writer, its reader into an in-memory table, the source areas the
// file names, the rows listed for an area, and the writing of the mapped recommendations as the client's own
// recommendation jobs.

#include "vek/backup/XMLBase.h"
#include "vek/records/AreaInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace RecmdExchange {

// ---- The in-memory recommendation table

enum TRecmdFieldType { rfInteger, rfFloat, rfDateTime, rfText, rfBoolean, rfMemo };
struct TRecmdField {
    QString Name;
    TRecmdFieldType Type;
};
// The table's fields; the grid shows the first seven.
const QList<TRecmdField> &RecmdFields();
// The field of that name (compared without regard to case); null when there is none.
const TRecmdField *FindRecmdField(const QString &Name);

struct TRecmdRow {
    // By the field's own name; a field left empty has no entry.
    QHash<QString, QVariant> Values;
    bool RecordMapped = false;

    QVariant Value(const QString &Field) const { return Values.value(Field); }
    QString Text(const QString &Field) const { return Values.value(Field).toString(); }
    double Float(const QString &Field) const { return Values.value(Field).toDouble(); }
    int Int(const QString &Field) const { return Values.value(Field).toInt(); }
    TDateTime Date(const QString &Field) const { return Values.value(Field).toDouble(); }
    bool Has(const QString &Field) const { return Values.contains(Field); }
};

class TRecmdTable {
  public:
    std::vector<TRecmdRow> Rows;
    bool Empty() const { return Rows.empty(); }
    // Stable sort by the fields named, separated by ";"; texts compared without regard to case, empty first.
    void Sort(const QString &Fields);
};

// ---- Reading

// Reads the rows of the table element (compared without regard to case) from the XML file line by line: float
// values with either separator, dates in the user's layout (today when unreadable), a value a field cannot take
// left empty. False when the file has no tables element or cannot be read.
bool ReadRecommendationXML(const QString &XMLFile, const QString &TableElement, TRecmdTable &Table);
// Extracts the archive into the archive service's private folder (the service object is made afresh and kept
// for the caller to free) and reads its last ".XML" member. Extracted gets that member's path, empty when none.
// False when the file is missing, holds no XML member or cannot be read; other errors go to the error trap as
// "fmImportDataset.FillKbmTableFromZippedXMLFile()".
bool FillKbmTableFromZippedXMLFile(TRecmdTable &Table, const QString &ZipFile, const QString &Caption,
                                   const QString &TableElement, QString &Extracted);

// ---- Areas

// The distinct source areas of the table (sort it by "Farm;Pdk;Crop;Variety" first): their texts sorted, each
// area marked neither importable nor mapped (FarmID and PdkID -999); rows without farm or paddock give none.
struct TSourceArea {
    QString Text;
    std::unique_ptr<TAreaInfo> Area;
};
std::vector<TSourceArea> SourceAreas(const TRecmdTable &Table);
// Whether the row belongs to the area (farm and paddock exact; sowing rows to the paddock as a whole, others to
// the crop and variety) and, with ExcludePrior, is dated Today or later.
bool RowListed(const TRecmdRow &Row, const TAreaInfo &Area, bool ExcludePrior, TDateTime Today);
// Whether a local area can take crop observations: cropped, with a crop and a variety.
bool CroppedWithVariety(const TAreaInfo &Area);
bool IsObservationKind(const QString &TableName);
// The rate column's text: the rate formatted "#########0.###", a blank and the unit, trimmed; empty without a rate.
QString RateText(const TRecmdRow &Row);

// ---- Import

// The largest IDField of Table's rows whose NameField equals Name; 0 when there is none.
int LookupListID(const QString &Name, const QString &Table, const QString &NameField, const QString &IDField);
// Appends a list-table row with the keys (and extras) unless a row has the key values. Raises
// "fmImportDataset.CreateConfigTableRecord() - ..." for lists that do not agree.
void CreateConfigTableRecord(const QString &Table, const QStringList &KeyFields, const QVariantList &KeyValues,
                             const QStringList &ExtraFields = {}, const QVariantList &ExtraValues = {});
// Whether a list row about to be imported is used by a mapped row of the table: Row gives the list row's value
// by field name, XML the file record's (both without regard to case). Tables not checked are never used.
bool ListRowUsed(const QString &TableName, const std::function<QString(const QString &)> &Row,
                 const std::function<QString(const QString &)> &XML, const TRecmdTable &Table);

// One mapped local area with the rows listed for it, in the order "RecNum;TheDate;Label1;Item".
struct TMappedArea {
    const TAreaInfo *Local = nullptr;
    std::vector<const TRecmdRow *> Rows;
};
// What a write of recommendations did: the recommendations written (each one PABR row) and, a line each, the rows
// that were not, with why.
struct TWriteResult {
    int Written = 0;
    QStringList Refused;
};
// Writes the mapped areas' recommendations: one job number and one PABR row per recommendation number, one
// record per row, the costs and the diary refreshed; all in one transaction. Raises on failure (nothing then
// stays written). A row whose item, crop or area this client cannot take is passed over and named in the result.
TWriteResult WriteRecommendations(const std::vector<TMappedArea> &Areas);
// Test hook: called with the number of each statement about to run (1 for the first); may raise.
struct TStatementHook : std::function<void(int Statement)> {
    using function::function;
    using function::operator=;
};

// ---- Export

// The table XML writer of the recommendation file.
class TDataExportXML : public pt_XMLBase::TXMLExportBase {
  public:
    bool WriteTableTags = true;
    bool SingleRecord = false;

    void WriteHeaders() override;
    void ExportTableContents(const QString &TableName, TRowReader &Dataset) override;
    // One record block of named values of the given types.
    void ExportRecord(const QStringList &Names, const std::vector<TFieldType> &Types, const QVariantList &Values);
    void WriteText(const QString &Line) { WriteLine(Line); }

  protected:
    // Dates "DD/MM/YYYY", "HH:NN:SS" and both with the user's separators; floats with ".".
    QString ExportValue(TFieldType Type, const QVariant &Value) override;
};

// The member of the zip: "KRN " + the zip's base name, lower-cased, + ".xml".
QString ExportMemberName(const QString &ZipFile);
using TExportWriter = std::function<bool(TDataExportXML &Writer)>;
// Writes the XML through Writer in the archive service's private folder and compresses it into FileName with the
// extension ".ZIP", written whole (an earlier zip of that name stays as it was on a cancel or failure). Errors go
// to the error trap as "DoXMLZIPExport - " + Caption; true when the zip was written.
bool DoXMLZipExport(const QString &Caption, const TExportWriter &Writer, const QString &FileName,
                    const std::function<void(int)> &Bar);

// The rows of the selection list: names, types and values as read.
struct TExportRows {
    QStringList Names;
    std::vector<TFieldType> Types;
    std::vector<QVariantList> Rows;
    int Column(const QString &Name) const;
};
// Reads every row of the query text on the client database.
void LoadExportRows(const QString &SQL, TExportRows &Rows);
// The SQL that reads a list for the file (the configuration list export's, with the names its import resolves).
using TListSQL = std::function<void(const QString &TableName, QString &SQL)>;
// The configuration lists (each through ListSQL; empty ones left out) and the selected rows in selection order.
// Raises "No Records To Export!" without rows.
void WriteRecommendationFile(TDataExportXML &Writer, const TListSQL &ListSQL, const TExportRows &Rows,
                             const QList<int> &Selection, const std::function<void(int)> &Bar);

} // namespace RecmdExchange
