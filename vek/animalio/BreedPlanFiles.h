#pragma once
// The files BreedPlan sends back to a breeder, read into records keyed by the animal's ident for the matching
// engine: the animal file, the EBV file (a header, then detail lines laid out by the header's version), the weight
// file (the lines of one ident gathered in one record) and the abattoir carcass file. Each is fixed width: a line is
// cut from its first character, each column taking its width, and every piece is trimmed.

#include "vek/animalio/ImportMatching.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One column of a fixed-width record layout.
struct TTraitInfoRec {
    int Width = 0;
    QString LongName;  // the caption; also the name of the trait that holds the column's values
    QString ShortName;
    int TraitType = 1; // 0 number, 1 text, 2 list code, 3 yes/no, 4 date
    QString ListCodes; // each code followed by a comma
    QString Unit;
    int RangeFrom = 0, RangeTo = 0;
    int Justification = 0; // 0 left, 1 right
    int DataLength = 0;
};
using TTraitLayout = std::vector<TTraitInfoRec>;

namespace BreedPlanFiles {

// The data types of the BreedPlan import, in the order the screen offers them.
enum TDataType : int { dtAnimals = 0, dtEBVs = 1, dtWeights = 2, dtCarcass = 3 };
const QStringList &DataTypeNames();
// The import kind of the matching engine for a data type (1, 2, 3, 4).
int ImportKind(int DataType);

const TTraitLayout &AnimalLayout();
const TTraitLayout &EBVHeaderLayout();
const TTraitLayout &EBVDetailLayout();
const TTraitLayout &WeightLayout();
const TTraitLayout &CarcassLayout();

// Whether the column (0-based) of the EBV header or detail layout is part of a file of that version.
bool EBVHeaderColumnPresent(int Column, double Version);
bool EBVDetailColumnPresent(int Column, double Version);
// The version of an EBV header's second column; text that is not a number counts as 0.
double EBVVersion(const QString &Text);

// The fields of a line by the layout's widths, trimmed; a column that Present refuses takes no characters and
// gives an empty field; a short line gives empty trailing fields.
QStringList SplitFixedWidth(const QString &Line, const TTraitLayout &Layout,
                            const std::function<bool(int Column)> &Present = {});

// A record read from a file: its fields in column order. A weight record holds the fields of every line of its
// ident in file order (the first also in Values).
struct TBreedPlanRecord : TCSVRecord {
    std::vector<QStringList> Weights;
};

// The records of a file: the list handed to the engine (key and record) and the records it points to.
struct TReadResult {
    TIncomingList List;
    std::vector<std::unique_ptr<TBreedPlanRecord>> Records;
};

enum TReadStatus : int { rsRead = 0, rsEmpty, rsWrongFormat, rsUnreadable };
struct TReadOutcome {
    TReadStatus Status = rsRead;
    int RecordNumber = 0; // of an unreadable record
    // The message of a failure ("Error" heading), the file name given as typed.
    QString Message;
};

// Reads the lines of a file of the data type into Out, sorted by key without regard to case (equal keys keep their
// order). Step, when given, is called once per record read.
TReadOutcome ReadLines(int DataType, const QStringList &Lines, const QString &FileName, TReadResult &Out,
                       const std::function<void()> &Step = {});

// Hands the records to the matching engine with the import kind and the caption; true when its screen closed by
// Import.
bool ImportBreedPlanData(TReadResult &Records, const QString &FileName, const QString &Caption, int Kind,
                         TDateTime Date = 0);

// ---- LambPlan tables: a folder of dBase tables linked into a temporary database beside the client data.

// "VEK_LP.mdb" in the folder of the client data.
QString LambPlanTempFile();
// The query of the chosen table through the temporary file; an EDatabaseError for a table name holding "]".
QString LambPlanQuery(const QString &TableFile, const QString &TempFile);
// The lower-cased field names by list: "sire", "dob", "sex", "dam" to the animal columns; a LambPlan trait's short
// name to the trait columns, else a LambPlan weight's to the weight columns; "id" and any other name left out.
void SortLambPlanFields(const QStringList &FieldNames, QStringList &AnimalColumns, QStringList &TraitColumns,
                        QStringList &WeightColumns);
// Reads the chosen table: the old temporary file removed (else the message "Could not remove the temporary database
// file"), a new one made, the folder's tables linked, the table's IDs listed in ID order and handed to the engine
// as kind 8 with the traits date; then the links and the temporary file removed on every path. Start and Step, when
// given, follow the rows read. False when it stopped on a failure (already reported).
bool ImportLambPlanTable(const QString &TableFile, const QString &Caption, TDateTime TraitsDate,
                         const std::function<void(int Rows)> &Start = {}, const std::function<void()> &Step = {});

} // namespace BreedPlanFiles
