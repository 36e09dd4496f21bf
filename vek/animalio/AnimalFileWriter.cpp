/*
 * Writes the animals of an import file to the database: matched animals are updated, unmatched
 * ones inserted and repeated records applied on top. Everything runs in one transaction, with a
 * savepoint around each animal, so a bad record is logged and undone alone while an abort undoes
 * the whole import. While animals are written, their IDs, parent references and weighings gather
 * in lists held by the run. Passes over those lists then link parents, store breed percentages and
 * create mob attribute records, in that order. User prompts can come up in the middle of the run,
 * and cancelling one ends the import.
 */
#include "vek/animalio/AnimalFileWriter.h"

#include "lib/ovdata/ovData.h"
#include "vek/animalio/BreedCompositionServices.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/ImportPrompts.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <map>
#include <tuple>

using namespace ImportMatching;

namespace AnimalFileWriter {

namespace {

const QString kVID = QStringLiteral("VID");
const QString kAnimal = QStringLiteral("Animal");

// A column of SA_AllAnimals as the table itself declares it. Type picks the conversion in
// WriteAnimalField and Size the length limit in CheckRecord.
struct TFieldInfo {
    QString Name;
    TFieldType Type = ftUnknown;
    int Size = 0;
};

// A parent reference waiting to be resolved. Just one of the four parent texts is filled per row,
// so a record with a sire and a dam column gives two rows. VisualID is the child's, for the log.
struct TParentRow {
    int AnimalID = 0;
    QString VisualID, SireVID, DamVID, SireEID, DamEID;
};

// A trait's import rules. The first letter of Type decides how the value is read and stored,
// CreateType "S" keeps one record per animal whatever the date, and From and To count only while
// Validate is set.
struct TTraitDef {
    int TraitID = 0;
    QString Name, Type, CreateType;
    bool Validate = false;
    double From = 0, To = 0;
};

// A breed value's ID and the range it is checked against while Validate is set.
struct TBreedValueDef {
    int ID = 0;
    bool Validate = false;
    double From = 0, To = 0;
};

// A weighing kept for the mob attribute records; Weight is rounded to a whole number here, unlike
// the value stored for the animal.
struct TWeighed {
    int AnimalID = 0;
    QString VisualID;
    double Weight = 0;
    TDateTime Date = 0;
};

// Keeps four decimals, halves going away from zero: 12.34567 becomes 123456.7, then 123457, then
// 12.3457.
double Round4(double Value)
{
    return std::round(Value * 10000.0) / 10000.0;
}

// Text that parses to infinity or NaN is refused along with text that does not parse, so neither
// can reach a range check or a stored figure.
bool ToNumber(const QString &Text, double &Value)
{
    return SysUtils::TryStrToFloat(Text, Value) && std::isfinite(Value);
}

// The category takes in tabs and line breaks too, so a value spread over two lines counts as
// holding control characters.
bool HasControlChars(const QString &Text)
{
    for (const QChar c : Text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// Maps the accepted headings of a parent column, ignoring case, to one of four names, for example
// "Sire~Visual ID" to SireVID. An empty result means that the column is not a parent column and is
// treated as an ordinary field.
QString ParentField(const QString &Name)
{
    static const QList<std::pair<QStringList, QString>> names{
        {{"SireVisualID", "SireVID", "Sire~Visual ID", "Sire Visual ID"}, "SireVID"},
        {{"DamVisualID", "DamVID", "Dam~Visual ID", "Dam Visual ID"}, "DamVID"},
        {{"SireElectronicID", "SireEID", "Sire~Electronic ID", "Sire Electronic ID"}, "SireEID"},
        {{"DamElectronicID", "DamEID", "Dam~Electronic ID", "Dam Electronic ID"}, "DamEID"}};
    for (const auto &[aliases, field] : names)
        if (aliases.contains(Name, Qt::CaseInsensitive))
            return field;
    return QString();
}

// The state and steps of a single import. One object serves one run, so the lists and tallies
// start empty and no reset is needed.
class TWriterRun {
public:
    // Columns may be null when the file has no column list; the methods that read it test for that
    // first.
    explicit TWriterRun(TImportMatchModel &Model) : M(Model), Columns(Model.Inputs().Columns) {}
    void Run();

private:
    void LoadDefinitions();
    void CheckRecord(const TCSVRecord *Record) const;
    void UpdateCSVAnimal(const QString &ExistingVID, const QString &IncomingID, TCSVRecord *Record, bool IsDuplicate);
    void AddCSVAnimal(TCSVRecord *Record);
    void SaveCSVAnimalDetails(int AnimalID, const QString &VisualID, TCSVRecord *Record, TDateTime &BirthDate,
                              bool SkipKeys);
    void WriteAnimalField(int AnimalID, const QString &VisualID, const TFieldInfo &Field, const QString &Text,
                          TDateTime &BirthDate);
    bool SaveCSVTraits(int AnimalID, const QString &VisualID, TCSVRecord *Record);
    bool SaveCSVWeights(int AnimalID, const QString &VisualID, TCSVRecord *Record, TDateTime BirthDate);
    bool SaveCSVBreedValues(int AnimalID, const QString &VisualID, TCSVRecord *Record);
    void FinishAnimal(int AnimalID, TCSVRecord *Record, const QString &VisualID, TDateTime BirthDate);
    void UpdateTagEID(TCSVRecord *Record, int AnimalID);
    void MatchCSVParents();
    void SaveBreedPercentages();
    void CreateMobAttributeRecords();
    QString AskForValidDate(const QString &ColumnType, const QString &FieldName, const QString &Text);
    QVariant AnimalValue(int AnimalID, const QString &Field) const;
    void SetAnimalValue(int AnimalID, const QString &Field, const QVariant &Value);
    // Files the event under the animal's visual ID, so that it can be traced to the animal.
    void Log(const QString &Value, int Kind, const QString &Message)
    {
        M.Log.LogEvent(kVID, Value, Kind, Message, false);
    }

    TImportMatchModel &M;
    TColumnList *Columns;
    QHash<QString, TFieldInfo> FFields; // upper-cased name
    QHash<QString, TTraitDef> FTraits;  // lower-cased long name
    QHash<QString, TBreedValueDef> FBreedValues;
    // Filled while animals are written and resolved by MatchCSVParents after the last one, so that
    // a parent further down the file can still be found.
    std::vector<TParentRow> FParents;
    // Animals written so far, in order, for the breed percentages. An animal updated by two
    // records is in the list twice.
    QList<int> FIDs;
    std::vector<TWeighed> FWeighed;
    // FDNA is set when the file has both a parental probability and a match status column;
    // repeated IDs are then rejected instead of applied. FUseEIDAsVID is set once the user agrees
    // in Run.
    bool FDNA = false, FUseEIDAsVID = false;
    // Totals for the closing log entry. They must go back together with the savepoint when an
    // animal fails, since the database cannot restore them.
    int FUpdated = 0, FAdded = 0, FMissing = 0;
};


// Reads what the columns are matched against, once, before any animal is written. Keys are folded
// to one case here, so a lookup must fold its name the same way: upper for fields, lower for
// traits and breed values.
void TWriterRun::LoadDefinitions()
{
    // The condition is never true, so no row comes back; the query is opened for its column names,
    // types and sizes.
    const auto a = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM SA_AllAnimals WHERE 1 = 0"), {});
    for (int i = 0; i < a->FieldCount(); ++i) {
        TField *f = a->Field(i);
        FFields.insert(f->FieldName().toUpper(), {f->FieldName(), f->DataType(), f->Size()});
    }
    const auto t = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TraitID, TraitLongName, TraitType, CreateType, "
                                                         "ValidateOnImport, RangeFrom, RangeTo FROM SA_TraitList"),
                                          {});
    // When two traits have names that differ only in case, the first one read is kept and the
    // later one ignored. Breed values below follow the same rule.
    for (; !t->Eof(); t->Next())
        if (!FTraits.contains(t->Field(1)->AsString().toLower()))
            FTraits.insert(t->Field(1)->AsString().toLower(),
                           {t->Field(0)->AsInteger(), t->Field(1)->AsString(), t->Field(2)->AsString(),
                            t->Field(3)->AsString(), t->Field(4)->AsBoolean(), t->Field(5)->AsFloat(),
                            t->Field(6)->AsFloat()});
    const auto b = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT BreedValueID, LongName, ValidateOnImport, RangeFrom, RangeTo FROM SA_BreedValues"), {});
    for (; !b->Eof(); b->Next())
        if (!FBreedValues.contains(b->Field(1)->AsString().toLower()))
            FBreedValues.insert(b->Field(1)->AsString().toLower(), {b->Field(0)->AsInteger(), b->Field(2)->AsBoolean(),
                                                                    b->Field(3)->AsFloat(), b->Field(4)->AsFloat()});
    bool probability = false, status = false;
    if (Columns)
        for (const TColumnEntry &e : *Columns) {
            probability |= e.Text.toUpper() == QLatin1String("PARENTALPROBABILITY");
            status |= e.Text.toUpper() == QLatin1String("MATCHSTATUS");
        }
    // One of the two columns alone does not make the file DNA data.
    FDNA = probability && status;
}

// Hostile records are refused whole, with the reason, before anything of them is written.
void TWriterRun::CheckRecord(const TCSVRecord *Record) const
{
    // A short record would leave columns without a value, and the savers below read a value for
    // each column index. Extra values are let through.
    if (Columns && Record->ColumnCount() < int(Columns->size()))
        throw EDatabaseError(QStringLiteral("The record has %1 values where the file has %2 columns")
                                 .arg(Record->ColumnCount())
                                 .arg(Columns->size()));
    for (int i = 0; i < Record->ColumnCount(); ++i) {
        const QString text = Record->Column(i);
        // A value beyond the last column has no heading, so the message gives its position counted
        // from 1.
        const QString name = Columns && i < int(Columns->size()) ? (*Columns)[size_t(i)].Text : QString::number(i + 1);
        if (HasControlChars(text))
            throw EDatabaseError(QStringLiteral("The value of column \"%1\" holds control characters").arg(name));
        // The length check needs a field to compare with, so extra values and trait, weight or
        // breed value columns are checked for control characters only.
        if (!Columns || i >= int(Columns->size()) || (*Columns)[size_t(i)].Column.ColumnType != kAnimal)
            continue;
        const auto f = FFields.constFind(name.toUpper());
        // Sex is left out because its text may be a word such as "Heifer", which is cut down to a
        // one-letter code before it is stored. A size of 0 means that no limit is known, and outer
        // spaces do not count.
        if (f != FFields.cend() && name.toUpper() != QLatin1String("SEX") && (f->Type == ftString || f->Type == ftWideString || f->Type == ftFixedChar) &&
            f->Size > 0 && text.trimmed().length() > f->Size)
            throw EDatabaseError(QStringLiteral("The value of column \"%1\" is longer than its %2 characters")
                                     .arg(name)
                                     .arg(f->Size));
    }
}

// Gives an invalid variant both for a missing animal and for an empty field, so callers test
// isValid() before they compare. A column name cannot be a bound parameter and goes into the SQL
// text, so Field must be a literal or a name read from the table.
QVariant TWriterRun::AnimalValue(int AnimalID, const QString &Field) const
{
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT [%1] FROM SA_AllAnimals WHERE AnimalID = :ID").arg(Field),
                                          {{QStringLiteral("ID"), AnimalID}});
    return q->Eof() || q->Field(0)->IsNull() ? QVariant() : q->Field(0)->AsVariant();
}

// Writes one field at once, so a later AnimalValue in the same savepoint already sees it. The
// animal's row must exist, as an UPDATE without a match changes nothing. Field follows the same
// rule as in AnimalValue.
void TWriterRun::SetAnimalValue(int AnimalID, const QString &Field, const QVariant &Value)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET [%1] = :V WHERE AnimalID = :ID").arg(Field),
                         {{QStringLiteral("V"), Value}, {QStringLiteral("ID"), AnimalID}});
}

// Asks again until the text is a date or has been emptied. An empty result is a valid answer, and
// the caller then leaves the stored date alone.
QString TWriterRun::AskForValidDate(const QString &ColumnType, const QString &FieldName, const QString &Text)
{
    QString text = Text.trimmed();
    TDateTime date = 0;
    while (!text.isEmpty() && !SysUtils::TryStrToDate(text, date)) {
        bool aborted = false;
        text = ImportPrompts::AskForImportValue(ColumnType, FieldName, text, ImportPrompts::vkDate, true, aborted);
        if (aborted) {
            // EAbort passes through the handlers for single fields and single animals, so
            // cancelling here ends the whole import and not just this record.
            M.Aborted = true;
            throw EAbort();
        }
    }
    return text;
}

// Stores one value by the type of its field: names are first turned into IDs, then the text is
// checked against the type, sex and the main dates are put in order, perhaps by asking the user,
// and the result is converted and written. A birth date is handed back through BirthDate.
void TWriterRun::WriteAnimalField(int AnimalID, const QString &VisualID, const TFieldInfo &Field, const QString &Value,
                                  TDateTime &BirthDate)
{
    const QString upper = Field.Name.toUpper();
    QString text = Value;
    // The lookup has to come before the type check, because the check must see the ID that will be
    // stored and not the breed's name.
    if (upper == QLatin1String("BREEDID")) {
        text = TraitObjects::GetBreedIDByName(Value);
        if (text.isEmpty()) {
            M.Log.LogEvent(kVID, VisualID, TImportEventLog::ekWarning,
                           QStringLiteral("Breed \"%1\" was not found in the Breeds List").arg(Value), false);
            return;
        }
    } else if (upper == QLatin1String("FATEID")) {
        QString message;
        BreedValueObjects::GetFateID(Value, message, text);
        if (!message.isEmpty())
            throw Exception(message);
    }
    // A value that does not fit the field's type is passed over and the stored one stays; nothing
    // is logged at this point.
    if (!TImportMatchModel::IsValidFieldValue(text, Field.Type))
        return;
    if (upper == QLatin1String("SEX"))
        text = ParseSexText(kAnimal, Field.Name, text);
    else if (upper == QLatin1String("STATUSDATE") || upper == QLatin1String("BIRTHDATE") ||
             upper == QLatin1String("FATEDATE"))
        text = AskForValidDate(kAnimal, Field.Name, text);
    switch (Field.Type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint: {
        // Text that is not a whole number becomes -1, and values below 0 are not written further
        // down, so such text leaves the field unchanged.
        const int v = SysUtils::StrToIntDef(text, -1);
        // Birth rank may not be below wean rank. The other rank is read from the table, so it
        // includes one written from an earlier column of this record: with birth rank 2 just
        // stored, a wean rank of 3 is discarded and 2 is kept.
        if (upper == QLatin1String("BIRTHRANK")) {
            const QVariant wean = AnimalValue(AnimalID, QStringLiteral("WeanRank"));
            if (wean.isValid() && v < wean.toInt()) {
                Log(VisualID, TImportEventLog::ekError,
                    QStringLiteral("Birth Rank value discarded. Birth Rank [%1] must be >= Wean Rank [%2]")
                        .arg(v)
                        .arg(wean.toInt()));
                return;
            }
        } else if (upper == QLatin1String("WEANRANK")) {
            const QVariant birth = AnimalValue(AnimalID, QStringLiteral("BirthRank"));
            if (birth.isValid() && v > birth.toInt()) {
                Log(VisualID, TImportEventLog::ekError,
                    QStringLiteral("Wean Rank value discarded. Wean Rank [%1] must be <= Birth Rank [%2]")
                        .arg(v)
                        .arg(birth.toInt()));
                return;
            }
        }
        if (v >= 0)
            SetAnimalValue(AnimalID, Field.Name, v);
        return;
    }
    case ftBoolean: {
        bool b = false;
        TImportMatchModel::ParseYesNo(text, b);
        SetAnimalValue(AnimalID, Field.Name, b);
        return;
    }
    case ftFloat:
    case ftCurrency:
    case ftBCD: {
        // A probability of -1 empties the field instead of being stored as a number.
        if (upper == QLatin1String("PARENTALPROBABILITY") && text.trimmed() == QLatin1String("-1")) {
            SetAnimalValue(AnimalID, Field.Name, QVariant());
            return;
        }
        double v = 0;
        // A finite number is rounded to four decimals; other text that got past the type check is
        // written as -1.
        SetAnimalValue(AnimalID, Field.Name, ToNumber(text, v) ? Round4(v) : -1.0);
        return;
    }
    case ftDate:
    case ftDateTime: {
        // Blank text, which AskForValidDate can return, does not clear a stored date.
        if (text.trimmed().isEmpty())
            return;
        const TDateTime date = SysUtils::DateOf(SysUtils::StrToDate(text.trimmed()));
        SetAnimalValue(AnimalID, Field.Name, date);
        // Passed back so that FinishAnimal need not read it again when it classifies the weights.
        if (upper == QLatin1String("BIRTHDATE"))
            BirthDate = date;
        return;
    }
    default:
        SetAnimalValue(AnimalID, Field.Name, text);
    }
}

// Takes the record's Animal columns from left to right, so where two columns set the same field
// the later one wins. With SkipKeys, as for an update, the two key columns at KeyColumns[1] and
// [3] are left out; a new animal takes them all.
void TWriterRun::SaveCSVAnimalDetails(int AnimalID, const QString &VisualID, TCSVRecord *Record, TDateTime &BirthDate,
                                      bool SkipKeys)
{
    if (!Columns)
        return;
    const auto &keys = M.Inputs().KeyColumns;
    for (size_t i = 0; i < Columns->size(); ++i) {
        TColumnEntry &column = (*Columns)[i];
        if (column.Column.ColumnType != kAnimal || (SkipKeys && (int(i) == keys[1] || int(i) == keys[3])))
            continue;
        const QString value = Record->Column(int(i));
        try {
            // Parents are put aside instead of written, since the table needs the parent's
            // AnimalID and that animal may not have been added yet. Blank parent values leave no
            // row, so an existing link stays.
            const QString parent = ParentField(column.Text);
            if (!parent.isEmpty()) {
                if (!value.isEmpty()) {
                    TParentRow row{AnimalID, VisualID, {}, {}, {}, {}};
                    (parent == QLatin1String("SireVID")   ? row.SireVID
                     : parent == QLatin1String("DamVID")  ? row.DamVID
                     : parent == QLatin1String("SireEID") ? row.SireEID
                                                          : row.DamEID) = value;
                    FParents.push_back(row);
                }
                continue;
            }
            // The new name is written into the shared column list, so it holds for the records
            // that follow and for the caller, and this branch is taken for the first record only.
            // The values stay names; WriteAnimalField looks up their IDs.
            if (column.Text == QLatin1String("Primary Breed") || column.Text == QLatin1String("Primary~Breed"))
                column.Text = column.Column.FieldName = QStringLiteral("BREEDID");
            else if (column.Text == QLatin1String("FATENAME") || column.Text == QLatin1String("FateCode"))
                column.Text = column.Column.FieldName = QStringLiteral("FATEID");
            const auto f = FFields.constFind(column.Text.toUpper());
            // A heading that is no field of the animals table is skipped without a log entry.
            if (f == FFields.cend())
                continue;
            WriteAnimalField(AnimalID, VisualID, *f, value, BirthDate);
        } catch (const EAbort &) {
            throw;
        } catch (const EDatabaseError &) {
            // A database error gives up the whole animal, because the caller's savepoint must undo
            // it. Other errors below cost only this one field, and the next column is still
            // written.
            throw;
        } catch (const std::exception &e) {
            Log(VisualID, TImportEventLog::ekError,
                QStringLiteral("An error occured while saving trait informaiton; ") + QString::fromUtf8(e.what()));
        }
    }
}

// Reduces the common words to M, F, U or N; steers become N, while a spayed female stays F. Case
// is ignored but spaces are not, so " M" is put to the user like an unknown word. The answer is
// cut to its first character.
QString ParseSexTextImpl(const QString &ColumnType, const QString &FieldName, const QString &Text, bool &Aborted)
{
    const QString t = Text.toUpper();
    if (t == "M" || t == "MALE" || t == "BULL")
        return QStringLiteral("M");
    if (t == "F" || t == "FEMALE" || t == "HEIFER" || t == "SPAYED")
        return QStringLiteral("F");
    if (t == "U" || t == "UNKNOWN")
        return QStringLiteral("U");
    if (t == "N" || t == "NEUTER" || t == "S" || t == "STEER")
        return QStringLiteral("N");
    const QString answer =
        ImportPrompts::AskForImportValue(ColumnType, FieldName, Text, ImportPrompts::vkSex, true, Aborted);
    return Aborted ? QString() : answer.left(1);
}

// Takes each Trait column that has a definition, checks and converts its value, finds the record
// it belongs to and updates that one or inserts a new one. A value that is not valid for the trait
// is logged and skipped.
bool TWriterRun::SaveCSVTraits(int AnimalID, const QString &VisualID, TCSVRecord *Record)
{
    bool missing = false;
    if (!Columns)
        return missing;
    for (size_t i = 0; i < Columns->size(); ++i) {
        const TColumnEntry &column = (*Columns)[i];
        if (column.Column.ColumnType != QLatin1String("Trait"))
            continue;
        const auto def = FTraits.constFind(column.Text.toLower());
        if (def == FTraits.cend())
            continue;
        static const QString letters = QStringLiteral("NTLBD");
        // The position in this string is the type number used from here on. It must stay in step
        // with the switch and with valueFields: a type starting with "D" gives 4, is parsed as a
        // date by case 4 and goes into the fifth name, the Date column.
        const int type = def->Type.isEmpty() ? -1 : int(letters.indexOf(def->Type.at(0)));
        if (type < 0)
            return missing;
        const QString value = Record->Column(int(i));
        if (!TImportMatchModel::IsValidTraitValue(value, type)) {
            Log(VisualID, TImportEventLog::ekWarning,
                QStringLiteral("\"%1\" is not a valid value for %2 field \"%3\"")
                    .arg(value, column.Column.ColumnType, column.Text));
            missing = value.isEmpty();
            continue;
        }
        const TDateTime date = M.GetValueDate(VisualID, QStringLiteral("Trait Date"), Record, column.Text);
        dbUtil::TBoundValues keys{{QStringLiteral("A"), AnimalID}, {QStringLiteral("T"), def->TraitID}};
        QString where = QStringLiteral("AnimalID = :A AND TraitID = :T");
        double rate = 0;
        bool flag = false;
        QVariant typed;
        switch (type) {
        case 0:
            ToNumber(value, rate);
            // Rounded before the search as well as before the write, so that a repeated import
            // compares equal with the stored value.
            typed = Round4(rate);
            break;
        case 3:
            TImportMatchModel::ParseYesNo(value, flag);
            typed = flag;
            break;
        case 4: {
            const QString normal = Global::NormaliseDateTimeText(value, Global::idkDate, false);
            TDateTime d = 0;
            typed = !normal.isEmpty() && SysUtils::TryStrToDate(normal, d) ? QVariant(SysUtils::DateOf(d)) : QVariant();
            break;
        }
        default:
            typed = value;
        }
        static const char *valueFields[] = {"Rate", "TextValue", "TextValue", "Boolean", "Date"};
        const QString valueField = QLatin1String(valueFields[type]);
        // A trait of this kind has one record per animal, so the date stays out of the search and
        // a new value replaces the earlier one.
        const bool single = def->CreateType.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
        if (!single) {
            where += QStringLiteral(" AND TheDate = :D");
            keys.append({QStringLiteral("D"), SysUtils::DateOf(date)});
            // With this option the value joins the key, so different values on one day are kept
            // side by side. If 12.5 is stored and 13 arrives for the same date, 13 gets its own
            // record; without the option it would overwrite 12.5.
            if (M.Inputs().ImportDupTraitWeight) {
                where += QStringLiteral(" AND [%1] = :V").arg(valueField);
                keys.append({QStringLiteral("V"), typed});
            }
        }
        const auto found =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT TOP 1 AutoRecID FROM SA_TraitRecs WHERE ") + where, keys);
        // The search included the value, so a hit is an exact repeat and there is nothing to
        // store.
        if (!single && M.Inputs().ImportDupTraitWeight && !found->Eof())
            continue;
        bool valid = true;
        // A number out of range is logged and marked as not valid but still stored. The limits
        // themselves are allowed: with a range of 1 to 5, 5 is valid and 5.1 is marked.
        if (type == 0 && def->Validate && (rate < def->From || rate > def->To)) {
            valid = false;
            Log(VisualID, TImportEventLog::ekWarning,
                QStringLiteral("Invalid trait [%1] value [%2] not in range %3 to %4")
                    .arg(def->Name, value)
                    .arg(def->From)
                    .arg(def->To));
        }
        if (!found->Eof()) {
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE SA_TraitRecs SET IsValidTrait = :Valid, [%1] = :V WHERE AutoRecID = :R").arg(valueField),
                {{QStringLiteral("Valid"), valid}, {QStringLiteral("V"), typed}, {QStringLiteral("R"), found->Field(0)->AsInteger()}});
        } else {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, "
                                                "IsValidTrait, [%1]) VALUES (:C, :A, :T, :D, :Valid, :V)")
                                     .arg(valueField),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID},
                                  {QStringLiteral("A"), AnimalID},
                                  {QStringLiteral("T"), def->TraitID},
                                  {QStringLiteral("D"), SysUtils::DateOf(date)},
                                  {QStringLiteral("Valid"), valid},
                                  {QStringLiteral("V"), typed}});
        }
    }
    return missing;
}

// Stores each Weight column by animal and date, and notes every stored weight for the mob
// attribute records. Blank text makes the result True, while other text that is not a number is
// logged and skipped.
bool TWriterRun::SaveCSVWeights(int AnimalID, const QString &VisualID, TCSVRecord *Record, TDateTime BirthDate)
{
    bool missing = false;
    if (!Columns)
        return missing;
    for (size_t i = 0; i < Columns->size(); ++i) {
        const TColumnEntry &column = (*Columns)[i];
        if (column.Column.ColumnType != QLatin1String("Weight"))
            continue;
        const QString value = Record->Column(int(i));
        double weight = 0;
        if (!ToNumber(value, weight)) {
            if (value.isEmpty())
                missing = true;
            else
                Log(VisualID, TImportEventLog::ekWarning, QStringLiteral("\"%1\" is not a valid Weight value").arg(value));
            continue;
        }
        // The time of day is cut off because the date is a search key; otherwise two imports of
        // one day's weights would not meet in the same record.
        const TDateTime date = SysUtils::DateOf(M.GetValueDate(VisualID, QStringLiteral("Weight Date"), Record, column.Text));
        dbUtil::TBoundValues keys{{QStringLiteral("A"), AnimalID}, {QStringLiteral("D"), date}};
        QString where = QStringLiteral("AnimalID = :A AND TheDate = :D");
        // As with traits, a second weight on the same day then gets its own record. An exact
        // repeat is not skipped here: it updates the record it found and still counts as a
        // weighing.
        if (M.Inputs().ImportDupTraitWeight) {
            where += QStringLiteral(" AND Weight = :W");
            keys.append({QStringLiteral("W"), weight});
        }
        const auto found =
            dbUtil::OpenBoundQuery(QStringLiteral("SELECT TOP 1 AutoRecID FROM SA_WeightRecs WHERE ") + where, keys);
        // The animal's mob and its code straight from the two tables: the details view computes every animal's
        // history columns to answer for one.
        const auto mob = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT A.MobID, M.MobCode FROM SA_AllAnimals A LEFT JOIN LS_MobsList M ON M.MobID = A.MobID "
                           "WHERE A.AnimalID = :A"),
            {{QStringLiteral("A"), AnimalID}});
        // The weight's class depends on the animal's mob and its age at weighing, hence the mob
        // lookup and both dates. The value -99 is passed as the mob when the animal's row is not
        // found.
        const int weightID = RegisterUtils::GetWeightIDForAnimal(AnimalID, VisualID, mob->Eof() ? -99 : mob->Field(0)->AsInteger(),
                                                  BirthDate, date, mob->Eof() ? QString() : mob->Field(1)->AsString());
        // A negative ID means that no class was found. An update then keeps the class already
        // stored, through COALESCE, and an insert leaves it empty.
        const QVariant weightType = weightID >= 0 ? QVariant(weightID) : QVariant();
        if (!found->Eof()) {
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_WeightRecs SET WeightID = COALESCE(:WT, WeightID), "
                                                "IsValidWeight = True, Weight = :W WHERE AutoRecID = :R"),
                                 {{QStringLiteral("WT"), weightType},
                                  {QStringLiteral("W"), weight},
                                  {QStringLiteral("R"), found->Field(0)->AsInteger()}});
        } else {
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, WeightID, "
                                                "IsValidWeight, Weight) VALUES (:C, :A, :D, :WT, True, :W)"),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID},
                                  {QStringLiteral("A"), AnimalID},
                                  {QStringLiteral("D"), date},
                                  {QStringLiteral("WT"), weightType},
                                  {QStringLiteral("W"), weight}});
        }
        // The stored record keeps the exact weight while the mob figures use whole numbers: 431.6
        // is stored as it is and counted as 432.
        FWeighed.push_back({AnimalID, VisualID.left(20), std::round(weight), date});
    }
    return missing;
}

// Keeps one record per animal and breed value: the date is not part of the search, so a new figure
// replaces the earlier one. Columns without a definition or a finite number are skipped.
bool TWriterRun::SaveCSVBreedValues(int AnimalID, const QString &VisualID, TCSVRecord *Record)
{
    bool missing = false;
    if (!Columns)
        return missing;
    for (size_t i = 0; i < Columns->size(); ++i) {
        const TColumnEntry &column = (*Columns)[i];
        const bool isBV = column.Column.ColumnType == QLatin1String("Breed Value");
        const QString value = Record->Column(int(i));
        const auto def = FBreedValues.constFind(column.Text.toLower());
        double rate = 0;
        if (!isBV || def == FBreedValues.cend() || !ToNumber(value, rate)) {
            if (isBV)
                missing = value.isEmpty();
            continue;
        }
        const TDateTime date =
            SysUtils::DateOf(M.GetValueDate(VisualID, QStringLiteral("Breed Value Date"), Record, column.Text));
        // As with traits, a figure outside the range is stored and marked as not valid, here
        // without a log entry.
        const bool valid = !(def->Validate && (rate < def->From || rate > def->To));
        // Both the search and the update use these two values, and the update picks them by
        // position, so their order matters.
        const dbUtil::TBoundValues key{{QStringLiteral("A"), AnimalID}, {QStringLiteral("B"), def->ID}};
        const auto found = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT COUNT(*) FROM SA_BreedValueRecs WHERE AnimalID = :A AND BreedValueID = :B"), key);
        if (found->Field(0)->AsInteger() > 0)
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_BreedValueRecs SET IsValidBreedValue = :Valid, Rate = :R "
                                                "WHERE AnimalID = :A AND BreedValueID = :B"),
                                 {{QStringLiteral("Valid"), valid}, {QStringLiteral("R"), rate}, key[0], key[1]});
        else
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, BreedValueID, TheDate, "
                                                "IsValidBreedValue, Rate) VALUES (:C, :A, :B, :D, :Valid, :R)"),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID},
                                  {QStringLiteral("A"), AnimalID},
                                  {QStringLiteral("B"), def->ID},
                                  {QStringLiteral("D"), date},
                                  {QStringLiteral("Valid"), valid},
                                  {QStringLiteral("R"), rate}});
    }
    return missing;
}

// Copies the electronic ID to the tag list entry of the animal's visual ID. That ID is read from
// the table, so this must run after a changed or new visual ID has been written. A blank value
// does not wipe the tag's electronic ID.
void TWriterRun::UpdateTagEID(TCSVRecord *Record, int AnimalID)
{
    const int eid = M.Inputs().KeyColumns[2];
    if (eid < 0 || Record->Column(eid).isEmpty())
        return;
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE sa_VIDList SET ElectronicID = :E WHERE VisualID = :V"),
                         {{QStringLiteral("E"), Record->Column(eid)},
                          {QStringLiteral("V"), AnimalValue(AnimalID, QStringLiteral("VisualID"))}});
}

// The steps shared by updated and new animals once their own fields are stored: tag, traits,
// weights, breed values, then the import marks on the animal.
void TWriterRun::FinishAnimal(int AnimalID, TCSVRecord *Record, const QString &VisualID, TDateTime BirthDate)
{
    UpdateTagEID(Record, AnimalID);
    // Zero means that the record set no birth date, so the stored one is used for classifying the
    // weights. It stays 0 when the animal has none.
    if (BirthDate == 0) {
        const QVariant stored = AnimalValue(AnimalID, QStringLiteral("BirthDate"));
        BirthDate = stored.isValid() ? stored.toDouble() : 0;
    }
    bool missing = SaveCSVTraits(AnimalID, VisualID, Record);
    // The call stands before "|| missing" on purpose: the other way round, a missing trait would
    // short-circuit the expression and the weights would not be saved. The same goes for the breed
    // values.
    missing = SaveCSVWeights(AnimalID, VisualID, Record, BirthDate) || missing;
    missing = SaveCSVBreedValues(AnimalID, VisualID, Record) || missing;
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True, MissingImportData = :M WHERE "
                                        "AnimalID = :A"),
                         {{QStringLiteral("M"), missing}, {QStringLiteral("A"), AnimalID}});
    // Counts animals and not values: three blank columns in one record add 1.
    if (missing)
        ++FMissing;
}

// Applies one record to an animal already in the table. ExistingVID and IncomingID are empty when
// the record is matched by its key columns alone. A failure is logged and leaves the animal, the
// lists and the totals as they were before.
void TWriterRun::UpdateCSVAnimal(const QString &ExistingVID, const QString &IncomingID, TCSVRecord *Record,
                                 bool IsDuplicate)
{
    // In DNA data a repeated ID does not tell which record is right, so none of them is applied.
    if (FDNA)
        for (const TListItem &d : M.Duplicates())
            if (d.Text == IncomingID) {
                Log(IncomingID, TImportEventLog::ekError,
                    QStringLiteral("Animal details rejected. Duplicate animal id's not allowed in DNA data"));
                return;
            }
    // A record that matches no animal is left without a message; Run may still add it as a new
    // one.
    const int id = M.LocateByKeys(Record, ExistingVID);
    if (id <= 0)
        return;
    // Read before the savepoint, so that an error is logged under the ID the animal had and not
    // under one being rolled back.
    const QString animalVID = AnimalValue(id, QStringLiteral("VisualID")).toString();
    // The savepoint restores the tables but not these members, so their state is noted for the
    // handler below.
    const int updatedBefore = FUpdated, missingBefore = FMissing;
    const size_t weighedBefore = FWeighed.size(), parentsBefore = FParents.size();
    try {
        dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
            CheckRecord(Record);
            const bool replaced = IncomingID.endsWith(u'*');
            const QString recordVID = M.GetRecordVisualID(Record);
            // The file's visual ID replaces the stored one when none was given or the two differ,
            // except for an incoming ID ending in "*". With "A12" stored and "A12B" in the file
            // the animal becomes "A12B" if that is free; with "A12B*" as the incoming ID it stays
            // "A12".
            if (M.UpdateVIDs.Checked && M.HasVisualID() &&
                (ExistingVID.isEmpty() || (recordVID != ExistingVID && !replaced))) {
                int client = 0;
                QString message;
                if (!AnimalLifeCycle::CheckVisualIDAvailable(recordVID, ExistingVID, id, AnimalLifeCycle::vcChangeAnimal,
                                                             client, message))
                    throw EDatabaseError(message);
                SetAnimalValue(id, QStringLiteral("VisualID"), recordVID);
            }
            TDateTime birth = 0;
            if (M.UpdateData.Checked) {
                const QString eidBefore = AnimalValue(id, QStringLiteral("ElectronicID")).toString();
                SaveCSVAnimalDetails(id, recordVID, Record, birth, true);
                const QString eidAfter = AnimalValue(id, QStringLiteral("ElectronicID")).toString();
                QString message;
                // The new electronic ID is already written when it is tested, and a clash throws
                // so that the savepoint takes it back. An unchanged ID is not tested, so an old
                // clash does not block other updates.
                if (eidAfter != eidBefore && !AnimalLifeCycle::CheckEIDAvailable(eidAfter, id, false, message))
                    throw EDatabaseError(message);
            }
            FIDs.append(id);
            FinishAnimal(id, Record, recordVID, birth);
            // Counts applied records, so an animal with a repeated record adds more than 1.
            ++FUpdated;
            if (IsDuplicate)
                Log(IncomingID, TImportEventLog::ekInformation,
                    QStringLiteral("Animal details updated in [%1]")
                        .arg(MultiClient::GetClientNameForID(AnimalValue(id, QStringLiteral("ClientID")).toInt())));
        });
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        FUpdated = updatedBefore;
        FMissing = missingBefore;
        // Both lists only grow while an animal is written, so cutting them to their earlier length
        // removes just this animal's entries. Left in, they would send undone weights and parents
        // to the later passes.
        FWeighed.resize(weighedBefore);
        FParents.resize(parentsBefore);
        while (!FIDs.isEmpty() && FIDs.last() == id)
            FIDs.removeLast();
        Log(animalVID, TImportEventLog::ekError,
            QStringLiteral("An error occured while updating animal; ") + QString::fromUtf8(e.what()));
    }
}

// Inserts a bare animal and then fills it through the same field writers as an update. A failure
// is logged and undoes this animal only.
void TWriterRun::AddCSVAnimal(TCSVRecord *Record)
{
    const QString vid = M.GetRecordVisualID(Record);
    // The animal may exist by now, for instance because an earlier record of the same file added
    // it, so no second one is made.
    if (M.LocateByKeys(Record, vid) > 0)
        return;
    const int missingBefore = FMissing;
    const size_t weighedBefore = FWeighed.size(), parentsBefore = FParents.size();
    const int idsBefore = int(FIDs.size());
    try {
        dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
            CheckRecord(Record);
            if (!M.HasVisualID() && vid.isEmpty() && !M.KeyPanelVisible)
                throw EDatabaseError(QStringLiteral("Visual ID is blank"));
            if (!AnimalLifeCycle::IsValidVisualID(vid))
                throw EDatabaseError(QStringLiteral("Visual ID is not valid: ") + vid);
            const int id = Formulae::GetNextPrimaryID();
            int client = 0;
            QString message;
            if (!vid.isEmpty() &&
                !AnimalLifeCycle::CheckVisualIDAvailable(vid, QString(), id, AnimalLifeCycle::vcAddAnimal, client, message))
                throw EDatabaseError(message);
            // The row must come first because SetAnimalValue only updates. A blank visual ID goes
            // in as null, which the test for using the electronic ID instead relies on. Mob and
            // paddock start at -99 and sex at "U" until the columns say otherwise.
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, MobID, PdkID, Sex, "
                                                "OffFarm, JustImported, VisualID, Status) VALUES (:C, :A, -99, -99, "
                                                "'U', False, True, :V, 0)"),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID},
                                  {QStringLiteral("A"), id},
                                  {QStringLiteral("V"), vid.isEmpty() ? QVariant() : QVariant(vid)}});
            TDateTime birth = 0;
            SaveCSVAnimalDetails(id, vid, Record, birth, false);
            const QString eid = AnimalValue(id, QStringLiteral("ElectronicID")).toString();
            // An animal still without a visual ID takes its electronic ID for both, provided that
            // no other animal holds it as a visual ID.
            if (!AnimalValue(id, QStringLiteral("VisualID")).isValid() && !eid.isEmpty()) {
                if (!AnimalLifeCycle::CheckVisualIDAvailable(eid, QString(), id, AnimalLifeCycle::vcAddAnimal, client,
                                                             message))
                    throw EDatabaseError(message);
                SetAnimalValue(id, QStringLiteral("VisualID"), eid);
            }
            if (!AnimalLifeCycle::CheckEIDAvailable(eid, id, false, message))
                throw EDatabaseError(message);
            FIDs.append(id);
            FinishAnimal(id, Record, vid, birth);
        });
        // Counted after the savepoint has succeeded, so a failed animal leaves nothing to take
        // back here.
        ++FAdded;
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        FMissing = missingBefore;
        FWeighed.resize(weighedBefore);
        FParents.resize(parentsBefore);
        FIDs = FIDs.mid(0, idsBefore);
        Log(vid, TImportEventLog::ekError,
            QStringLiteral("An error occured while adding new animal; ") + QString::fromUtf8(e.what()));
    }
}

// Turns the parent texts into AnimalIDs once every new animal exists. Each row is resolved by
// itself, so if a record names its sire in two columns, the later match is the one that stays.
void TWriterRun::MatchCSVParents()
{
    M.StartProgress(int(FParents.size()), QStringLiteral("Matching Parent Information..."));
    // Searches by visual ID when there is one and otherwise by electronic ID; 0 means not found.
    const auto find = [](const QString &VID, const QString &EID) {
        const QString field = VID.isEmpty() ? QStringLiteral("ElectronicID") : QStringLiteral("VisualID");
        const auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT TOP 1 AnimalID FROM SA_AllAnimals WHERE %1 = :V").arg(field),
            {{QStringLiteral("V"), VID.isEmpty() ? EID : VID}});
        return q->Eof() ? 0 : q->Field(0)->AsInteger();
    };
    for (const TParentRow &p : FParents) {
        M.StepProgress();
        int sire = 0, dam = 0;
        if (!p.SireVID.isEmpty() || !p.SireEID.isEmpty()) {
            sire = find(p.SireVID, p.SireEID);
            if (sire <= 0)
                Log(p.VisualID, TImportEventLog::ekWarning,
                    QStringLiteral("Sire Visual ID (%1) or Sire Electronic ID (%2) not matched").arg(p.SireVID, p.SireEID));
        }
        if (!p.DamVID.isEmpty() || !p.DamEID.isEmpty()) {
            dam = find(p.DamVID, p.DamEID);
            if (dam <= 0)
                Log(p.VisualID, TImportEventLog::ekWarning,
                    QStringLiteral("Dam Visual ID (%1) or Dam Electronic ID (%2) not matched").arg(p.DamVID, p.DamEID));
        }
        // A parent that was not found is logged above and leaves the stored link as it is.
        if (sire > 0)
            SetAnimalValue(p.AnimalID, QStringLiteral("SireAID"), sire);
        if (dam > 0)
            SetAnimalValue(p.AnimalID, QStringLiteral("DamAID"), dam);
    }
}

// Sets the breed make-up of the animals written in this run by the chosen method. It must follow
// MatchCSVParents, because the calculated method needs the sire and dam links.
void TWriterRun::SaveBreedPercentages()
{
    if (M.BreedComposition == bcNone)
        return;
    const auto &services = Registry::Entry<TBreedCompositionServices>();
    M.StartProgress(int(FIDs.size()), QStringLiteral("Processing Animal Breed Percentages..."));
    TManualBreedAnswer last;
    bool applyToAll = false;
    // Deletes the old breakdown first, so breeds that are no longer listed do not add to the new
    // total. A percentage that is not a number is stored as 0.
    const auto replace = [](int AnimalID, const QList<std::pair<int, QString>> &Breeds) {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_BreedInfo WHERE AnimalID = :A"), {{QStringLiteral("A"), AnimalID}});
        for (const auto &[breed, percentage] : Breeds) {
            double p = 0;
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) "
                                                "VALUES (:C, :A, :B, :P)"),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID},
                                  {QStringLiteral("A"), AnimalID},
                                  {QStringLiteral("B"), breed},
                                  {QStringLiteral("P"), ToNumber(percentage, p) ? p : 0.0}});
        }
    };
    for (const int id : FIDs) {
        M.StepProgress();
        const auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT VisualID, SireAID, DamAID, BreedID FROM SA_AllAnimals WHERE AnimalID = :A"),
            {{QStringLiteral("A"), id}});
        if (q->Eof())
            continue;
        switch (M.BreedComposition) {
        case bcCalculated:
            // Both parents must be known; with one missing, the animal keeps the breakdown it has.
            if (q->Field(1)->AsInteger() > 0 && q->Field(2)->AsInteger() > 0 && services.CalculateBreedFromParents)
                services.CalculateBreedFromParents(id);
            break;
        case bcPrimaryBreed:
            // The primary breed becomes the whole breakdown: one row of 100 percent.
            if (q->Field(3)->AsInteger() > 0)
                replace(id, {{q->Field(3)->AsInteger(), QStringLiteral("100")}});
            break;
        case bcManual:
            if (!services.AskManualBreedComposition)
                break;
            // Once the user answers for all, that answer serves the remaining animals without a
            // prompt. This holds for a refusal too: if it was not accepted, the rest keep their
            // breakdown.
            if (!applyToAll) {
                last = services.AskManualBreedComposition(id, q->Field(0)->AsString());
                applyToAll = last.ApplyToAll;
            }
            if (last.Accepted)
                replace(id, last.Breeds);
            break;
        default:
            break;
        }
    }
}

// Sums up the run's weighings by date and place, writes one attribute record per group and then
// has the livestock diary rebuilt. Nothing happens without weighings or when the option is off or
// hidden.
void TWriterRun::CreateMobAttributeRecords()
{
    if (FWeighed.empty() || !M.CreateMobAttribs.Checked || !M.AttribsVisible)
        return;
    // The weighings grouped by mob, paddock and date as the work table's grouping would give them.
    struct TGroup {
        int Tally = 0;
        // Min and Max mean nothing until Tally is 1 or more, as the first weight sets both.
        double Sum = 0, Min = 0, Max = 0;
    };
    // The date is the first part of the key, so the map is sorted by it; the diary rebuild at the
    // end relies on this.
    std::map<std::tuple<TDateTime, int, int, QString, QString>, TGroup> groups;
    M.StartProgress(int(FWeighed.size()), QStringLiteral("Retrieving Animal Whereabouts..."));
    for (const TWeighed &w : FWeighed) {
        M.StepProgress();
        int mob = -99, pdk = -99;
        QString pdkName, mobCode;
        // Asks where the animal was on the day of weighing, which may differ from its present mob
        // and paddock.
        Whereabouts::GetAnimalWhereabouts(w.AnimalID, 99999999, mob, pdkName, mobCode, pdk, w.Date);
        if (pdk == -99)
            pdkName = QStringLiteral("N/A");
        if (mob == -99 || mob == -999)
            mobCode = QStringLiteral("* Individuals");
        // A new group starts at zero, which the next two lines use to spot the first weight.
        // Weights of 400, 432 and 410 give a tally of 3, a sum of 1242, a minimum of 400 and a
        // maximum of 432, so the average below is 414. The tally counts weighings and not animals.
        TGroup &g = groups[{w.Date, mob, pdk, mobCode, pdkName}];
        g.Min = g.Tally == 0 ? w.Weight : std::min(g.Min, w.Weight);
        g.Max = g.Tally == 0 ? w.Weight : std::max(g.Max, w.Weight);
        g.Sum += w.Weight;
        ++g.Tally;
    }
    M.StartProgress(int(groups.size()), QStringLiteral("Creating Mob Attribute Records..."));
    LSJobServices::TLSWizardData &wizard = LSJobServices::LSWizardData();
    for (const auto &[key, g] : groups) {
        M.StepProgress();
        const auto &[date, mob, pdk, mobCode, pdkName] = key;
        const int jobNo = Formulae::GetNextPrimaryID();
        const int sequence = Formulae::GetNextPrimaryID();
        wizard.SetSequence(sequence);
        // Tally is at least 1, since a group comes into being together with its first weighing.
        const double average = g.Sum / g.Tally;
        LSJobRecords::TAttributeValues values;
        values.DSE = LSGrazingCalcs::CalcDSEFromWeight(average);
        values.BW = average;
        values.MinBW = g.Min;
        values.MaxBW = g.Max;
        values.TallyWeighed = g.Tally;
        values.IsActual = true;
        LSJobRecords::UpdateAttributes(jobNo, sequence, mob, date, pdk, QString(), QStringLiteral("B"), values, -1);
        const auto f = [](double v) { return SysUtils::FormatFloat(QStringLiteral("#.##"), v); };
        M.Log.LogEvent(QString(), QString(), TImportEventLog::ekInformation,
                       QStringLiteral("Created Mob Attributes Record on %1 for %2 / %3 (Number Weighed: %4; Ave: %5Kg; "
                                      "Min: %6Kg; Max: %7Kg)")
                           .arg(SysUtils::DateToStr(date), mobCode, pdkName)
                           .arg(g.Tally)
                           .arg(f(average), f(g.Min), f(g.Max)),
                       false);
    }
    // The first group has the earliest date, so one rebuild from there covers all the new records.
    if (!groups.empty()) {
        M.StartProgress(0, QStringLiteral("Updating Livestock Diary..."));
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, M.Progress, std::get<0>(groups.begin()->first), true,
                                                   false, false);
    }
}

// Leads the import from the user's consent through updates, additions and repeated records to the
// closing passes and the log entry. The order matters, as each stage works with what the earlier
// ones left in the tables and lists.
void TWriterRun::Run()
{
    TIncomingList *records = M.Inputs().Records;
    // Asked only when some records matched no animal and new ones are wanted, as those would lack
    // a visual ID. A refusal returns before anything has been written.
    if (M.KeyPanelVisible && records && M.MatchedByKeys < int(records->size()) && M.CreateNew.Checked) {
        const QString text =
            QStringLiteral("There is no Visual ID column specified for this import file. The Electronic ID value will "
                           "be stored as both the Visual ID and Electronic ID for all new animals in this import file. "
                           "\r\n\r\nAre you sure you want to continue importing this file?\r\nClick Yes to continue "
                           "importing.\r\nClick No to cancel this import.");
        if (VekMessage::AskYesNoCancelNoDefault(QStringLiteral("CSV Animal Import"), QStringLiteral("No Visual ID"), text,
                                                VekMessage::mkNote, VekMessage::taCenter) != VekMessage::mrYes)
            return;
        FUseEIDAsVID = true;
    }
    const TDateTime started = SysUtils::Now();
    QString failure;
    try {
        LoadDefinitions();
        // An exception that leaves this block takes back all animals of the run, including those
        // whose savepoints succeeded.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            // Clears the marks of earlier imports, so that afterwards they show the animals of
            // this run alone.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = False, MissingImportData = False"), {});
            if (M.UpdateData.Checked || M.UpdateVIDs.Checked) {
                if (M.GridEnabled()) {
                    M.StartProgress(int(M.Rows().size()), QStringLiteral("Updating Existing Animals..."));
                    // Each match takes the first incoming record of its text (ignoring case) out of the caller's list.
                    QHash<QString, int> taken;
                    for (const TMatchRow &row : M.Rows()) {
                        M.StepProgress();
                        if (row.MatchedTo.isEmpty())
                            continue;
                        UpdateCSVAnimal(row.Existing, row.MatchedTo, row.Record, false);
                        // Counted even if the update failed and was logged, so that the failed
                        // record is not added as a new animal later.
                        ++taken[row.MatchedTo.toLower()];
                    }
                    if (records)
                        std::erase_if(*records, [&](const TIncomingRecord &r) {
                            const auto t = taken.find(r.ID.toLower());
                            if (t == taken.end() || *t == 0)
                                return false;
                            --*t;
                            return true;
                        });
                } else if ((M.Inputs().KeyColumns[2] >= 0 || M.Inputs().KeyColumns[3] >= 0) && records) {
                    M.StartProgress(int(records->size()), QStringLiteral("Updating Existing Animals..."));
                    // Without the grid every record is tried against its keys. Those without an
                    // animal are passed over and remain for the next stage.
                    for (const TIncomingRecord &r : *records) {
                        M.StepProgress();
                        UpdateCSVAnimal(QString(), QString(), r.Record, false);
                    }
                }
            }
            if (M.CreateNew.Checked && records) {
                // Must be set before the visual IDs of the new animals are read in AddCSVAnimal.
                if (FUseEIDAsVID)
                    M.UseElectronicIDAsVisualID();
                QSet<QString> unmatched;
                for (const TListItem &item : M.Unmatched())
                    unmatched.insert(item.Text.toLower());
                M.StartProgress(int(records->size()), QStringLiteral("Adding New Animals..."));
                for (const TIncomingRecord &r : *records) {
                    M.StepProgress();
                    // When the match lists are in use, only records still listed as unmatched are
                    // added, so a record the user matched or set aside there makes no new animal.
                    if (M.ListsEnabled() && !unmatched.contains(r.ID.toLower()))
                        continue;
                    AddCSVAnimal(r.Record);
                }
            }
            // Comes after the additions, so a repeated record also finds an animal created a
            // moment ago. DNA data skips this, as its repeated IDs are not applied.
            if (!FDNA && !M.Duplicates().empty()) {
                M.StartProgress(int(M.Duplicates().size()), QStringLiteral("Updating Import Duplicates..."));
                QMap<QString, int> counts;
                for (const TListItem &d : M.Duplicates()) {
                    M.StepProgress();
                    UpdateCSVAnimal(d.Text, d.Text, d.Record, true);
                    // Starts from 1 to take in the record outside the duplicates list: two entries
                    // for an animal go 2, then 3, and are logged as 3 records.
                    counts[d.Text] = counts.value(d.Text, 1) + 1;
                }
                for (auto c = counts.cbegin(); c != counts.cend(); ++c)
                    Log(c.key(), TImportEventLog::ekInformation,
                        QStringLiteral("%1 records in import file for this animal").arg(c.value()));
            }
            // Still inside the transaction: parents need all animals in place, and the breed
            // percentages need the parents.
            MatchCSVParents();
            SaveBreedPercentages();
            CreateMobAttributeRecords();
        });
    } catch (const std::exception &e) {
        M.Aborted = true;
        // Everything was rolled back, so the totals must not report animals that are no longer
        // there. A cancelled run leaves the failure text empty, which tells it apart from an
        // error.
        FUpdated = FAdded = FMissing = 0;
        if (!dynamic_cast<const EAbort *>(&e))
            failure = QString::fromUtf8(e.what());
    }
    if (!M.LogAborted(started, failure))
        M.Log.LogImportCompleteEx(FUpdated, FAdded, FMissing, started, SysUtils::Now());
    M.StartProgress(0, QString());
}

} // namespace

// Gives the one-letter code for a sex text and may prompt for it. Cancelling throws EAbort, so a
// caller must let that exception through or treat it as a request to stop.
QString ParseSexText(const QString &ColumnType, const QString &FieldName, const QString &Text)
{
    bool aborted = false;
    const QString code = ParseSexTextImpl(ColumnType, FieldName, Text, aborted);
    if (aborted)
        throw EAbort();
    return code;
}

// Clears the abort flag left by an earlier run on the same model; after the call it tells whether
// this run was broken off. Errors during the import are caught and logged inside Run.
void ImportAnimalFile(TImportMatchModel &Model)
{
    Model.Aborted = false;
    TWriterRun(Model).Run();
}

} // namespace AnimalFileWriter
