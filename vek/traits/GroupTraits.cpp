/*
 * Loads the animals of the register and the columns of a task, and finds, checks and writes the
 * animals' records for those columns. TaskColumns turns each detail row into a TTraitObj, whose
 * IsWeight, CreateType and TraitType then decide the table, whether the date is part of the match,
 * and the field that holds the value. FindStoredRecord and WriteRecord both locate their row
 * through FindRow, so for the same animal, column and date the record read is the one overwritten.
 * ValueInRange and FormatNumber work on text alone and do not touch the database.
 */
#include "vek/traits/GroupTraits.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/TraitObjects.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/traits/RecordFields.h"

#include <cmath>

namespace GroupTraits {

namespace {

using LSBoundSQL::TBinds;
using namespace RecordFields;

// "S" means one record per animal whatever its date; any other CreateType is matched by date as
// well.
bool Single(const TTraitObj &Column)
{
    return Column.CreateType.compare(S("S"), Qt::CaseInsensitive) == 0;
}

const char *Table(const TTraitObj &Column)
{
    return Column.IsWeight ? "SA_WeightRecs" : "SA_TraitRecs";
}

// Has to branch on IsWeight just as Table does, since both names end up in the same statement.
const char *IDColumn(const TTraitObj &Column)
{
    return Column.IsWeight ? "WeightID" : "TraitID";
}

// The AutoRecID of the animal's record of the column (on Date for "M"), or 0.
int FindRow(int AnimalID, const TTraitObj &Column, TDateTime Date)
{
    QString sql = S("SELECT AutoRecID FROM ") + S(Table(Column)) + S(" WHERE AnimalID = :a AND ") + S(IDColumn(Column)) +
                  S(" = :i");
    TBinds binds{{S("a"), AnimalID}, {S("i"), Column.ID}};
    if (!Single(Column)) {
        sql += S(" AND TheDate = :d");
        // WriteRecord passes TheDate through the same Day() before storing it, which lets this
        // equality find the row again.
        binds.append({S("d"), Day(Date)});
    }
    // Should several rows match, the lowest AutoRecID is taken, so repeated calls settle on the
    // same one.
    const std::unique_ptr<TovQuery> q = LSBoundSQL::Open(sql + S(" ORDER BY AutoRecID"), binds);
    return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
}

} // namespace

std::vector<std::unique_ptr<TAnimalObj>> RegisterAnimals()
{
    std::vector<std::unique_ptr<TAnimalObj>> out;
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(S("SELECT * FROM ") + AnimalRegister::IARMainTableName() + S(" ORDER BY VisualID"), {});
    for (q->First(); !q->Eof(); q->Next()) {
        auto a = std::make_unique<TAnimalObj>();
        // The query is only lent for reading its current row; the returned vector owns the
        // animals.
        a->LoadFromDataset(q.get());
        out.push_back(std::move(a));
    }
    return out;
}

QList<TTraitObj> TaskColumns(int TaskID)
{
    QList<TTraitObj> out;
    // Order is a keyword of SQL, hence the brackets.
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT * FROM SA_TaskDetails WHERE TaskID = :t ORDER BY [Order]"), {{S("t"), TaskID}});
    for (q->First(); !q->Eof(); q->Next()) {
        TTraitObj c;
        if (q->FieldByName(S("TaskTraitType"))->AsString().compare(S("T"), Qt::CaseInsensitive) == 0) {
            // A detail row without an ID cannot be tied to any record and is left out; weights are
            // treated alike below.
            if (q->FieldByName(S("TraitID"))->IsNull())
                continue;
            c.ID = Int(*q, "TraitID");
            c.LongName = SysUtils::LeftChars(q->FieldByName(S("TraitLongName"))->AsString(), 50);
            c.TraitType = quint8(TraitObjects::TraitTypeIndex(0, q->FieldByName(S("TraitType"))->AsString()));
            c.ListItem = q->FieldByName(S("ListItem"))->AsString();
            c.ApplyRange = Bool(*q, "ApplyRange");
            // The limits are kept in the form ValueInRange converts the entered value to, so both
            // sides are compared after the same conversion.
            c.RangeFrom = Fixed4(Float(*q, "RangeFrom"));
            c.RangeTo = Fixed4(Float(*q, "RangeTo"));
            c.Unit = q->FieldByName(S("Unit"))->AsString();
            c.CreateType = q->FieldByName(S("CreateType"))->AsString();
            c.DecimalPlaces = Int(*q, "DecimalPlaces");
        } else {
            if (q->FieldByName(S("WeightID"))->IsNull())
                continue;
            c.ID = Int(*q, "WeightID");
            c.LongName = q->FieldByName(S("WeightName"))->AsString();
            c.TraitType = 0;
            // Weights have a yes/no field instead of a CreateType; translating it lets Single()
            // and FindRow treat both kinds alike.
            c.CreateType = Bool(*q, "WeightMultiple") ? S("M") : S("S");
            c.DecimalPlaces = Int(*q, "WeightDecimalPlaces");
            c.IsWeight = true;
        }
        out << c;
    }
    return out;
}

bool FindStoredRecord(int AnimalID, const TTraitObj &Column, TDateTime Date, TTraitRecObj &Record)
{
    // Without a row, Record stays untouched. With one, only the date, the comment and the value
    // member of the column's type are set, so the others keep what the caller had in them.
    const int row = FindRow(AnimalID, Column, Date);
    if (row == 0)
        return false;
    const std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(S("SELECT * FROM ") + S(Table(Column)) + S(" WHERE AutoRecID = :r"), {{S("r"), row}});
    Record.TheDate = Float(*q, "TheDate");
    Record.Comment = q->FieldByName(S("Comment"))->AsString();
    if (Column.IsWeight) {
        Record.Rate = Float(*q, "Weight");
        return true;
    }
    switch (Column.TraitType) {
    case 0:
        Record.Rate = Float(*q, "Rate");
        break;
    case 1:
    case 2:
        Record.TextValue = q->FieldByName(S("TextValue"))->AsString();
        break;
    case 3:
        Record.Boolean = Bool(*q, "Boolean");
        break;
    // Any type above 3 is read as a date, and WriteRecord uses the same split.
    default:
        Record.Date = Float(*q, "Date");
        break;
    }
    return true;
}

void WriteRecord(int AnimalID, const TTraitObj &Column, const TTraitRecObj &Record, int ClientID)
{
    TBinds columns{{S("ClientID"), ClientID},
                   {S("AnimalID"), AnimalID},
                   {S(IDColumn(Column)), Column.ID},
                   {S("TheDate"), Day(Record.TheDate)},
                   {S("Comment"), LSBoundSQL::TextOrNull(Record.Comment)}};
    if (Column.IsWeight) {
        columns.append({S("Weight"), Record.Rate});
        columns.append({S("IsValidWeight"), -1});
    } else {
        switch (Column.TraitType) {
        case 0:
            columns.append({S("Rate"), Record.Rate});
            break;
        case 1:
        case 2:
            // The text is cut to 30 characters before it is stored, so a longer one reads back
            // shortened.
            columns.append({S("TextValue"), LSBoundSQL::TextOrNull(SysUtils::LeftChars(Record.TextValue, 30))});
            break;
        case 3:
            columns.append({S("Boolean"), LSBoundSQL::YesNo(Record.Boolean)});
            break;
        default:
            columns.append({S("Date"), Day(Record.Date)});
            break;
        }
        columns.append({S("IsValidTrait"), -1});
    }
    // An update also rewrites the date. A single record stored on 1 March and written again for 5
    // March moves to 5 March, while a column matched by date gets a second row.
    const int row = FindRow(AnimalID, Column, Record.TheDate);
    if (row > 0)
        LSBoundSQL::Update(S(Table(Column)), S("AutoRecID"), row, columns);
    else
        LSBoundSQL::Insert(S(Table(Column)), columns);
}

bool ValueInRange(const TTraitObj &Column, const QString &Text)
{
    // Empty text passes, so leaving a cell blank is not a range error.
    if (!Column.ApplyRange || Text.trimmed().isEmpty())
        return true;
    bool ok = false;
    double v = Text.trimmed().toDouble(&ok);
    // Text that is no number takes the value -99, which is refused whatever the limits are.
    if (!ok)
        v = -99;
    if (v == -99)
        return false;
    // Both limits belong to the range.
    const qint64 fixed = Fixed4(v);
    return fixed >= Column.RangeFrom && fixed <= Column.RangeTo;
}

QString FormatNumber(const TTraitObj &Column, const QString &Text)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    // Text that is no number comes back exactly as entered. A negative DecimalPlaces counts as 0;
    // with 1, "12.346" becomes "12.3".
    return ok ? QString::number(v, 'f', std::max(0, Column.DecimalPlaces)) : Text;
}

} // namespace GroupTraits
