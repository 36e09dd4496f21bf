/*
 * Writes the outcome of an import's matching into the animal, trait and weight tables. One
 * TWriterRun serves one run: it loads the known definitions, updates the matched animals, adds the
 * unmatched ones and links parents last, since these are looked up among animals already stored.
 * The whole run is one transaction and each animal's work a savepoint inside it, so a failing
 * animal is logged and undone alone, while an abort or an error outside an animal undoes
 * everything. What the run keeps in memory has to be wound back together with the savepoint.
 */
#include "vek/animalio/BreedPlanWriters.h"

#include "vek/animalio/ImportMatching.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <cmath>

using namespace ImportMatching;
using BreedPlanFiles::TBreedPlanRecord;

namespace BreedPlanWriters {

// Tells a real value from a filler. For a number, "0", "-1" and a run of zeros such as "0000"
// count as blank; for a date, "00000000" does. In text, list and yes/no columns a "0" is a value
// and is kept.
bool HasLayoutValue(const QString &Text, int ColumnType)
{
    if (Text.isEmpty())
        return false;
    const bool zeros = RegisterUtils::CountZeroChars(Text) >= Text.size();
    switch (ColumnType) {
    case 0:
        return Text != u"0" && Text != u"-1" && !zeros;
    case 4:
        return !zeros;
    default:
        return true;
    }
}

// Needs both a code and a date: "3" with "20010415" is dead, while "D" with an empty or all-zero
// date is not. The digit test looks at the first character only.
bool IsDeadFateCode(const QString &Code, const QString &Date)
{
    const bool dead = Code == u"D" || (!Code.isEmpty() && Code.at(0).isDigit());
    return dead && !Date.isEmpty() && RegisterUtils::CountZeroChars(Date) < Date.size();
}

// Expects trimmed text, which the file reader delivers. "m" gives M; a blank or any other code
// gives U.
QString NormaliseSexCode(const QString &Text)
{
    const QString code = Text.toUpper();
    return code == u"M" || code == u"F" ? code : QStringLiteral("U");
}

// Takes several spellings after trimming and upper-casing, so " 1 " and "male" both give M and
// "heifer" gives F. Anything in neither list, blank included, gives U.
QString LambPlanSexCode(const QString &Text)
{
    const QString code = Text.trimmed().toUpper();
    static const QStringList male{"S", "1", "M", "MALE"}, female{"D", "2", "F", "FEMALE", "HEIFER"};
    return male.contains(code) ? QStringLiteral("M") : female.contains(code) ? QStringLiteral("F") : QStringLiteral("U");
}

// Decides by the first two characters alone, so "W40" gets the 301-500 days text. The W must be
// upper case; other names get no comment.
QString ImportWeightComment(const QString &Name)
{
    if (Name.size() < 2 || Name.at(0) != u'W')
        return QString();
    switch (Name.at(1).unicode()) {
    case u'2':
        return QStringLiteral("80-300 days at weighing");
    case u'4':
        return QStringLiteral("301-500 days at weighing");
    case u'6':
        return QStringLiteral("501-750 days at weighing");
    case u'9':
        return QStringLiteral("older than 750 days at weighing");
    default:
        return QString();
    }
}

namespace {

const QString kVID = QStringLiteral("VID");
// A letter's position is its type number, N 0 to D 4. LambPlanTraits uses that number to choose
// both the conversion and the value column, so the order must not change.
const QString kTraitLetters = QStringLiteral("NTLBD");
// The most animal IDs put into one IN list.
constexpr int kBatch = 500;

// A row of the trait list as the run keeps it. From and To matter only while Validate is set, and
// a value outside them is still stored, marked as not valid.
struct TTraitDef {
    int ID = 0;
    QString Type, CreateType;
    bool Validate = false;
    double From = 0, To = 0;
};

// The same for the weight list, with the comment that each weighing of this kind starts from.
struct TWeightDef {
    int ID = 0;
    QString Comment;
    bool Validate = false;
    double From = 0, To = 0;
};

// A kind 1 animal's breeding-service keys, resolved once every animal of the run is written.
struct TParentKeys {
    int AnimalID = 0;
    QString VisualID;
    // 0 means the file named no usable key for that parent.
    qint64 Sire = 0, Dam = 0;
};

using TLambPlanRow = QHash<QString, QVariant>; // lower-cased field name -> value

// Rounds to four decimals, halves away from zero: 1.23456 becomes 12345.6, then 12346, then
// 1.2346.
double Round4(double Value)
{
    return std::round(Value * 10000.0) / 10000.0;
}

// Throws for text that is no number, and for infinity or NaN as well. Callers rely on the throw to
// keep such a value out of the tables.
double Number(const QString &Text)
{
    double value = 0;
    if (!SysUtils::TryStrToFloat(Text.trimmed(), value) || !std::isfinite(value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    return value;
}

// A key that is a whole number other than zero; 0 for zeros only or for text that is no number.
qint64 KeyNumber(const QString &Text)
{
    // Leading zeros fall away, so "000012345" and "12345" give the same key and can be matched
    // with each other.
    bool ok = false;
    const qint64 n = Text.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Stores a blank field as NULL and not as an empty string.
QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

// Callers pass true for NullDefault where the date may be stored as null (fate, slaughter and date
// traits) and false for birth and weighing dates.
QVariant ImportDate(const QString &Text, bool NullDefault)
{
    QVariant date;
    RegisterUtils::ParseImportDate(Text, NullDefault, true, date);
    return date;
}

// Gives one batch of IDs, starting at From. With 1200 IDs the callers step through 0, 500 and 1000
// and get lists of 500, 500 and 200.
QString IDList(const QList<int> &IDs, qsizetype From)
{
    QStringList ids;
    for (qsizetype i = From; i < IDs.size() && i < From + kBatch; ++i)
        ids << QString::number(IDs[i]);
    return ids.join(u',');
}

// Holds the state of a single run. It keeps a reference to the model, which must outlive it, and
// Run does not clear the ID and key lists at its start, so an object is meant for one call of Run.
class TWriterRun {
public:
    TWriterRun(TImportMatchModel &Model, int Kind) : M(Model), FKind(Kind) {}
    void Run();

private:
    const TTraitLayout *Layout() const;
    void LoadDefinitions();
    void LoadLambPlanTable();
    bool Attempt(const std::function<void()> &Work, QString &Failure);
    void UpdateAnimal(const TMatchRow &Row);
    void AddAnimal(const TListItem &Item);
    void SetFields(int AnimalID, const QList<std::pair<QString, QVariant>> &Fields);
    void SetDeadOrAlive(int AnimalID, bool Dead, const QVariant &Date);
    void AnimalDetails(int AnimalID, const QString &VisualID, const TCSVRecord *Record);
    void LayoutTraits(int AnimalID, const TCSVRecord *Record);
    const TTraitDef &LayoutTrait(const TTraitInfoRec &Column);
    void Weights(int AnimalID, const QString &NewID, const TBreedPlanRecord *Record);
    const TWeightDef &ImportWeight(const QString &Name);
    const TLambPlanRow &LambPlanRow(const QString &ID) const;
    void LambPlanDetails(int AnimalID, const TLambPlanRow &Row);
    void LambPlanTraits(int AnimalID, const TLambPlanRow &Row);
    void MatchParentKeys();
    void MatchLambPlanParents();
    void Log(const QString &Value, int Kind, const QString &Message)
    {
        M.Log.LogEvent(kVID, Value, Kind, Message, false);
    }

    // The source of the rows, the check boxes and the inputs, and the place of the log, the
    // progress and the abort flag.
    TImportMatchModel &M;
    int FKind;
    QHash<QString, TTraitDef> FTraits;   // lower-cased long name (LambPlan: short name)
    QHash<QString, TWeightDef> FWeights; // lower-cased name
    // The cache keys of definitions added by the animal in work; Attempt needs them to take those
    // definitions out again on failure.
    QStringList FNewTraits, FNewWeights; // made within the current animal
    // Filled by AnimalDetails for added and updated animals alike, and used by MatchParentKeys.
    std::vector<TParentKeys> FKeys;
    QList<int> FIDs; // the animals the run wrote
    int FUpdated = 0, FAdded = 0;
    QStringList FLPFields;
    std::vector<TLambPlanRow> FLPRows;
    QHash<QString, int> FLPIndex; // lower-cased ID -> first row
};

// Weights and LambPlan runs get a null pointer: their values are written by Weights and
// LambPlanTraits, and LayoutTraits returns at once without a layout.
const TTraitLayout *TWriterRun::Layout() const
{
    switch (FKind) {
    case ikBPAnimals:
        return &BreedPlanFiles::AnimalLayout();
    case ikBPEBVs:
        return &BreedPlanFiles::EBVDetailLayout();
    case ikCarcass:
        return &BreedPlanFiles::CarcassLayout();
    default:
        return nullptr;
    }
}

// Fills the caches that turn a name into a definition. A LambPlan run keys traits by short name
// and takes only the client's LambPlan traits; the other kinds key by long name, which is the
// caption in the layouts.
void TWriterRun::LoadDefinitions()
{
    const bool lambPlan = FKind == ikLambPlan;
    const auto t = dbUtil::OpenBoundQuery(
        lambPlan ? QStringLiteral("SELECT TraitID, TraitShortName, TraitType, CreateType, ValidateOnImport, RangeFrom, "
                                  "RangeTo FROM SA_TraitList WHERE ClientID = :C AND Nz(IsLambPlan, 0) <> 0 AND "
                                  "TraitShortName IS NOT NULL ORDER BY TraitID")
                 : QStringLiteral("SELECT TraitID, TraitLongName, TraitType, CreateType, ValidateOnImport, RangeFrom, "
                                  "RangeTo FROM SA_TraitList WHERE TraitLongName IS NOT NULL ORDER BY TraitID"),
        lambPlan ? dbUtil::TBoundValues{{QStringLiteral("C"), AppContext::CurrentClientID}} : dbUtil::TBoundValues{});
    for (; !t->Eof(); t->Next()) {
        const QString key = t->Field(1)->AsString().toLower();
        // Names that differ only in case share a key. The query is ordered by ID, so the
        // definition with the lowest ID wins.
        if (!FTraits.contains(key))
            FTraits.insert(key, {t->Field(0)->AsInteger(), t->Field(2)->AsString(), t->Field(3)->AsString(),
                                 t->Field(4)->AsBoolean(), t->Field(5)->AsFloat(), t->Field(6)->AsFloat()});
    }
    // Only a weights run ever asks for weight definitions.
    if (FKind != ikBPWeights)
        return;
    const auto w = dbUtil::OpenBoundQuery(QStringLiteral("SELECT WeightID, WeightName, Comment, ValidateOnImport, "
                                                         "RangeFrom, RangeTo FROM SA_WeightList WHERE WeightName IS "
                                                         "NOT NULL ORDER BY WeightID"),
                                          {});
    for (; !w->Eof(); w->Next()) {
        const QString key = w->Field(1)->AsString().toLower();
        if (!FWeights.contains(key))
            FWeights.insert(key, {w->Field(0)->AsInteger(), w->Field(2)->AsString(), w->Field(3)->AsBoolean(),
                                  w->Field(4)->AsFloat(), w->Field(5)->AsFloat()});
    }
}

// Reads the whole linked table into memory, so that later lookups by ID and the parents' pass need
// no further query on it. Field names are lower-cased, because the rest of the code asks for "id",
// "dob" or "sire".
void TWriterRun::LoadLambPlanTable()
{
    const auto q = dbUtil::OpenQuery(M.Inputs().SQL);
    FLPFields.clear();
    for (const TField *f : q->Fields())
        FLPFields << f->FieldName().toLower();
    for (; !q->Eof(); q->Next()) {
        TLambPlanRow row;
        // A null field becomes an invalid variant, which is how the later code tells a missing
        // value from an empty one.
        for (int i = 0; i < q->FieldCount(); ++i)
            row.insert(FLPFields[i], q->Field(i)->IsNull() ? QVariant() : q->Field(i)->AsVariant());
        const QString id = row.value(QStringLiteral("id")).toString().trimmed().toLower();
        // With a repeated ID the first row answers lookups. The later rows are stored all the
        // same, and MatchLambPlanParents goes through them too.
        if (!FLPIndex.contains(id))
            FLPIndex.insert(id, int(FLPRows.size()));
        FLPRows.push_back(std::move(row));
    }
}

// The work of one animal in a savepoint: on failure its rows are gone, and so is what the run kept of it.
bool TWriterRun::Attempt(const std::function<void()> &Work, QString &Failure)
{
    // The counts and list sizes are noted before the work, because the savepoint winds back the
    // database but not these members.
    const int updated = FUpdated, added = FAdded;
    const size_t keys = FKeys.size();
    const qsizetype ids = FIDs.size();
    // Emptied for each animal, so that a failure removes only the definitions this animal created,
    // not those an earlier animal has already stored.
    FNewTraits.clear();
    FNewWeights.clear();
    try {
        dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), Work);
        return true;
    } catch (const EAbort &) {
        // An abort is passed on and not treated as this animal's failure; it has to reach Run and
        // end the whole transaction. This handler must stay ahead of the general one, which would
        // otherwise catch it.
        throw;
    } catch (const std::exception &e) {
        FUpdated = updated;
        FAdded = added;
        // Work only appends to these lists, so cutting them back to the old size removes just this
        // animal's entries.
        FKeys.resize(keys);
        FIDs.resize(ids);
        // The rows of these new definitions went with the savepoint. Left in the cache, they would
        // give later animals IDs that no longer exist; once removed, the next animal that needs
        // one creates it again.
        for (const QString &k : std::as_const(FNewTraits))
            FTraits.remove(k);
        for (const QString &k : std::as_const(FNewWeights))
            FWeights.remove(k);
        Failure = QString::fromUtf8(e.what());
        return false;
    }
}

// Builds one UPDATE from field and value pairs: Sex and HerdCode give "[Sex] = :V0, [HerdCode] =
// :V1". Values are bound, but field names go into the SQL text as they are, so they must be fixed
// names from the code and never text from a file.
void TWriterRun::SetFields(int AnimalID, const QList<std::pair<QString, QVariant>> &Fields)
{
    // Without fields the statement would have nothing after SET. Callers count on this and pass
    // lists that may be empty.
    if (Fields.isEmpty())
        return;
    QStringList set;
    dbUtil::TBoundValues values{{QStringLiteral("ID"), AnimalID}};
    for (qsizetype i = 0; i < Fields.size(); ++i) {
        set << QStringLiteral("[%1] = :V%2").arg(Fields[i].first).arg(i);
        values.append({QStringLiteral("V%1").arg(i), Fields[i].second});
    }
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE SA_AllAnimals SET %1 WHERE AnimalID = :ID").arg(set.join(QStringLiteral(", "))), values);
}

// Dead: status 3 and its date through the status routine, so the animal leaves its mob and paddock. Alive:
// status 0, the status date kept, the whereabouts worked out again when the animal had left.
void TWriterRun::SetDeadOrAlive(int AnimalID, bool Dead, const QVariant &Date)
{
    // The date may be null here; it is handed on as it comes.
    if (Dead) {
        Whereabouts::UpdateAnimalStatus(AnimalID, 0, 0, 3, Date, QString(), AppContext::CurrentClientID);
        return;
    }
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Status, StatusDate FROM SA_AllAnimals WHERE AnimalID = :ID"),
                                          {{QStringLiteral("ID"), AnimalID}});
    // Nothing is done for an animal that is missing or already has status 0. A null status does
    // not count as alive and goes on to the update.
    if (q->Eof() || (!q->Field(0)->IsNull() && q->Field(0)->AsInteger() == 0))
        return;
    const QVariant kept = q->Field(1)->IsNull() ? QVariant() : QVariant(q->Field(1)->AsFloat());
    Whereabouts::UpdateAnimalStatus(AnimalID, 0, 0, 0, kept, QString(), AppContext::CurrentClientID);
}

// The animal file's details of kind 1 (the ABRI key kept for the parents' pass).
void TWriterRun::AnimalDetails(int AnimalID, const QString &VisualID, const TCSVRecord *R)
{
    // Columns are numbered from 1 in this method and from 0 in the record, hence the minus one:
    // col(4) is layout index 3, the ABRI key. Without a record all columns read as blank.
    const auto col = [R](int Number) { return R ? R->Column(Number - 1) : QString(); };
    // Prefix and suffix with a space between them; trimming removes that space when one of the two
    // is blank.
    const QString nick = QString(col(7) + u' ' + col(8)).trimmed();
    // OtherUniqueID carries the animal's own ABRI key only during the run: MatchParentKeys finds
    // parents by it and then clears it. The Left cuts limit the text before it is stored, and
    // blanks become NULL.
    QList<std::pair<QString, QVariant>> fields{
        {QStringLiteral("OtherUniqueID"), TextOrNull(SysUtils::LeftChars(col(4), 20))},
        {QStringLiteral("Sex"), NormaliseSexCode(col(9))},
        {QStringLiteral("HerdCode"), TextOrNull(SysUtils::LeftChars(col(2), 20))},
        {QStringLiteral("BreederCode"), TextOrNull(SysUtils::LeftChars(col(5), 7))},
        {QStringLiteral("NickName"), TextOrNull(SysUtils::LeftChars(nick, 66))},
        {QStringLiteral("Tattoo"), TextOrNull(SysUtils::LeftChars(col(6), 20))},
        {QStringLiteral("RegistrationStatus"), TextOrNull(SysUtils::LeftChars(col(10), 1))}};
    // A blank birth date leaves the stored one: the default of today would give the animal a wrong age.
    if (!col(38).isEmpty())
        fields.append({QStringLiteral("BirthDate"), ImportDate(col(38), false)});
    SetFields(AnimalID, fields);
    // A blank, all-zero or non-numeric key ends as 0, which the parents' pass takes as no key
    // given.
    const qint64 sire = RegisterUtils::CountZeroChars(col(25)) < col(25).size() ? KeyNumber(col(25)) : 0;
    const qint64 dam = RegisterUtils::CountZeroChars(col(26)) < col(26).size() ? KeyNumber(col(26)) : 0;
    // Stored even if both keys are 0. The ID goes into FIDs as well, which makes this animal a
    // possible parent for others of the run.
    FKeys.push_back({AnimalID, VisualID, sire, dam});
    FIDs.append(AnimalID);
}

// Finds the trait for a column by its caption or creates it on first use. The result refers into
// the cache, where a later insert may move entries, so it must not be kept across another call.
const TTraitDef &TWriterRun::LayoutTrait(const TTraitInfoRec &Column)
{
    const QString key = Column.LongName.toLower();
    const auto found = FTraits.constFind(key);
    if (found != FTraits.cend())
        return *found;
    // Must follow the type numbers set in the layouts. It lists list before boolean, as
    // kTraitLetters does.
    static const char *letters[] = {"N", "T", "L", "B", "D"};
    const int type = std::clamp(Column.TraitType, 0, 4);
    const bool numeric = type == 0;
    TTraitDef def;
    def.ID = Formulae::GetNextPrimaryID();
    def.Type = QLatin1String(letters[type]);
    def.CreateType = QStringLiteral("S");
    // Only numbers have a range; the other types store 0 for both ends. Validate stays false in
    // the cache, in line with the ValidateOnImport value inserted below, so a trait made in this
    // run marks no value as out of range.
    def.From = numeric ? Column.RangeFrom : 0;
    def.To = numeric ? Column.RangeTo : 0;
    const QVariant recordType = FKind == ikBPEBVs ? QVariant(QStringLiteral("E")) : QVariant();
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, IsCurrent, IsNotDeletable, TraitLongName, "
                       "TraitShortName, Comment, CreateType, RecordType, IsBreedPlan, ValidateOnImport, TraitType, Unit, "
                       "ApplyRange, RangeFrom, RangeTo, ListItem) VALUES (:C, :ID, True, True, :Long, :Short, '', 'S', "
                       ":Record, True, False, :Type, :Unit, False, :From, :To, :List)"),
        {{QStringLiteral("C"), AppContext::CurrentClientID},
         {QStringLiteral("ID"), def.ID},
         {QStringLiteral("Long"), SysUtils::LeftChars(Column.LongName, 50)},
         {QStringLiteral("Short"), TextOrNull(SysUtils::LeftChars(Column.ShortName, 8))},
         {QStringLiteral("Record"), recordType},
         {QStringLiteral("Type"), def.Type},
         {QStringLiteral("Unit"), numeric ? TextOrNull(Column.Unit) : QVariant()},
         {QStringLiteral("From"), def.From},
         {QStringLiteral("To"), def.To},
         {QStringLiteral("List"), type == 2 ? TextOrNull(Column.ListCodes) : QVariant()}});
    // Noted at once after the insert, so that a failure later in the same animal also drops the
    // cache entry.
    FNewTraits << key;
    Log(QString(), TImportEventLog::ekInformation, QStringLiteral("New Trait (%1) was created").arg(Column.LongName));
    return *FTraits.insert(key, def);
}

// The captioned columns with a value, each the animal's one row of its trait, dated today.
void TWriterRun::LayoutTraits(int AnimalID, const TCSVRecord *R)
{
    const TTraitLayout *layout = Layout();
    if (!layout || !R)
        return;
    // The column of SA_TraitRecs that takes the value, by type number; text and list codes share
    // one.
    static const char *valueFields[] = {"Rate", "TextValue", "TextValue", "Boolean", "Date"};
    for (size_t i = 0; i < layout->size(); ++i) {
        const TTraitInfoRec &column = (*layout)[i];
        const QString text = R->Column(int(i));
        // Passes over columns that only take up width and over filler values, so a blank in the
        // file never overwrites a stored trait value.
        if (column.LongName.isEmpty() || !HasLayoutValue(text, column.TraitType))
            continue;
        try {
            const TTraitDef &def = LayoutTrait(column);
            const int type = std::clamp(column.TraitType, 0, 4);
            bool valid = true;
            QVariant value;
            switch (type) {
            case 0: {
                const double rate = Number(text);
                // Outside the range the value is still saved and only the flag changes: with
                // validation on and a range of 45 to 80, a 90 is stored as 90 with IsValidTrait
                // false.
                valid = !(def.Validate && (rate < def.From || rate > def.To));
                value = rate;
                break;
            }
            case 3: {
                bool flag = false;
                // Text that is neither yes nor no throws, and this undoes the whole animal, not
                // just the one trait.
                if (!TImportMatchModel::ParseYesNo(text, flag))
                    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
                value = flag;
                break;
            }
            case 4:
                value = ImportDate(text, true);
                break;
            default:
                value = SysUtils::LeftChars(text, 30);
            }
            const QString field = QLatin1String(valueFields[type]);
            // The search ignores the date. Importing the same file again therefore overwrites the
            // row and moves its date to today, where a dated search would add a second one.
            const auto found = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT TOP 1 AutoRecID FROM SA_TraitRecs WHERE AnimalID = :A AND TraitID = :T"),
                {{QStringLiteral("A"), AnimalID}, {QStringLiteral("T"), def.ID}});
            const TDateTime today = SysUtils::DateOf(SysUtils::Date());
            if (!found->Eof())
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_TraitRecs SET TheDate = :D, IsValidTrait = :Valid, [%1] = "
                                                    ":V, Comment = '' WHERE AutoRecID = :R")
                                         .arg(field),
                                     {{QStringLiteral("D"), today},
                                      {QStringLiteral("Valid"), valid},
                                      {QStringLiteral("V"), value},
                                      {QStringLiteral("R"), found->Field(0)->AsInteger()}});
            else
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, "
                                                    "IsValidTrait, [%1], Comment) VALUES (:C, :A, :T, :D, :Valid, :V, '')")
                                         .arg(field),
                                     {{QStringLiteral("C"), AppContext::CurrentClientID},
                                      {QStringLiteral("A"), AnimalID},
                                      {QStringLiteral("T"), def.ID},
                                      {QStringLiteral("D"), today},
                                      {QStringLiteral("Valid"), valid},
                                      {QStringLiteral("V"), value}});
        } catch (const std::exception &e) {
            // For EBV files the failing trait is named in the log here; the rethrow below then
            // lets Attempt undo the animal, and the caller logs the failure for the other kinds
            // too.
            if (FKind == ikBPEBVs)
                Log(QString::number(AnimalID), TImportEventLog::ekError,
                    QStringLiteral("An error occured while updating trait information (New AID = %1; Trait = %2);  %3")
                        .arg(AnimalID)
                        .arg(column.LongName, QString::fromUtf8(e.what())));
            throw;
        }
    }
}

// Works like LayoutTrait, for weight codes: a code met for the first time gets its own row in the
// weight list and a place in the cache. The new definition does not validate, so each weight under
// it counts as valid.
const TWeightDef &TWriterRun::ImportWeight(const QString &Name)
{
    const QString key = Name.toLower();
    const auto found = FWeights.constFind(key);
    if (found != FWeights.cend())
        return *found;
    TWeightDef def;
    def.ID = Formulae::GetNextPrimaryID();
    def.Comment = ImportWeightComment(Name);
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, IsCurrent, "
                                        "AllowMultiple, Comment) VALUES (:C, :ID, :N, True, True, :Comment)"),
                         {{QStringLiteral("C"), AppContext::CurrentClientID},
                          {QStringLiteral("ID"), def.ID},
                          {QStringLiteral("N"), SysUtils::LeftChars(Name, 50)},
                          {QStringLiteral("Comment"), def.Comment}});
    FNewWeights << key;
    Log(QString(), TImportEventLog::ekInformation, QStringLiteral("New Weight (%1) was created").arg(Name));
    return *FWeights.insert(key, def);
}

// Each weighing of the ident's lines: date, weight, weight code and management group.
void TWriterRun::Weights(int AnimalID, const QString &NewID, const TBreedPlanRecord *R)
{
    if (!R)
        return;
    for (const QStringList &entry : R->Weights) {
        // Index 5 of the weight layout. The value() calls return an empty string where an entry is
        // too short.
        const QString weightText = entry.value(5);
        // Judged by the rule for numbers, so "000000" is no weighing and creates no weight
        // definition either.
        if (!HasLayoutValue(weightText, 0))
            continue;
        // Code B is stored under a full name; other codes serve as the weight's name unchanged.
        const QString name = entry.value(6) == u"B" ? QStringLiteral("Birth Weight") : entry.value(6);
        try {
            const TWeightDef &def = ImportWeight(name);
            const double date = ImportDate(entry.value(4), false).toDouble();
            const double weight = Number(weightText);
            const bool valid = !(def.Validate && (weight < def.From || weight > def.To));
            const QString group = entry.value(7);
            // The definition's comment comes first and the group on a new line: code W20 with
            // group 12 gives "80-300 days at weighing", a line break, then "Management Group: 12".
            // Without a group the first part stands alone.
            QString comment = def.Comment;
            if (!group.isEmpty())
                comment = (comment.isEmpty() ? QString() : comment + QStringLiteral("\r\n")) +
                          QStringLiteral("Management Group: ") + group;
            // A weighing is identified by animal, weight and day, so a repeated import updates it
            // while another day adds a row. The insert below reuses these three values by index,
            // so their order here matters.
            const dbUtil::TBoundValues key{{QStringLiteral("A"), AnimalID},
                                           {QStringLiteral("W"), def.ID},
                                           {QStringLiteral("D"), SysUtils::DateOf(date)}};
            const auto found = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TOP 1 AutoRecID FROM SA_WeightRecs WHERE "
                                                                     "AnimalID = :A AND WeightID = :W AND TheDate = :D"),
                                                      key);
            if (!found->Eof())
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_WeightRecs SET IsValidWeight = :Valid, Weight = :Wt, "
                                                    "Comment = :Comment WHERE AutoRecID = :R"),
                                     {{QStringLiteral("Valid"), valid},
                                      {QStringLiteral("Wt"), weight},
                                      {QStringLiteral("Comment"), comment},
                                      {QStringLiteral("R"), found->Field(0)->AsInteger()}});
            else
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, "
                                                    "IsValidWeight, Weight, Comment) VALUES (:C, :A, :W, :D, :Valid, "
                                                    ":Wt, :Comment)"),
                                     {{QStringLiteral("C"), AppContext::CurrentClientID}, key[0], key[1], key[2],
                                      {QStringLiteral("Valid"), valid},
                                      {QStringLiteral("Wt"), weight},
                                      {QStringLiteral("Comment"), comment}});
        } catch (const std::exception &e) {
            Log(NewID, TImportEventLog::ekError,
                QStringLiteral("An error occured while updating weight (New VID = %1; Weight = %2);  %3")
                    .arg(NewID, name, QString::fromUtf8(e.what())));
            // After logging, the error goes on to Attempt: one bad weighing takes back all of this
            // animal's weighings from this run.
            throw;
        }
    }
}

// Looks the ID up in the form used when loading, trimmed and lower-cased. It throws if there is no
// such row, so it belongs inside Attempt, where that fails one animal only. The reference holds
// because the rows do not change after loading.
const TLambPlanRow &TWriterRun::LambPlanRow(const QString &ID) const
{
    const auto found = FLPIndex.constFind(ID.trimmed().toLower());
    if (found == FLPIndex.cend())
        throw EDatabaseError(QStringLiteral("Could not find Visual ID (%1) in dBase table").arg(ID));
    return FLPRows[size_t(*found)];
}

// Linked tables may deliver a date as a date type, a number or text. Numbers are taken as day
// numbers without a check; text must parse, and Ok tells whether it did.
TDateTime VariantDate(const QVariant &Value, bool &Ok)
{
    Ok = true;
    switch (Value.typeId()) {
    case QMetaType::QDateTime:
        return SysUtils::QDateTimeToDateTime(Value.toDateTime());
    case QMetaType::QDate:
        return SysUtils::QDateTimeToDateTime(Value.toDate().startOfDay());
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Value.toDouble();
    default: {
        TDateTime date = 0;
        Ok = SysUtils::TryStrToDate(Value.toString().trimmed(), date);
        return date;
    }
    }
}

// Goes through the columns chosen for the import; dob and sex are the two that change the animal
// here, and other names pass without effect.
void TWriterRun::LambPlanDetails(int AnimalID, const TLambPlanRow &Row)
{
    for (const QString &name : M.Inputs().AnimalColumns) {
        if (name == u"dob") {
            bool ok = false;
            const TDateTime birth = VariantDate(Row.value(QStringLiteral("dob")), ok);
            // A null or unreadable birth date leaves the stored one alone.
            if (Row.value(QStringLiteral("dob")).isValid() && ok)
                SetFields(AnimalID, {{QStringLiteral("BirthDate"), SysUtils::DateOf(birth)}});
        } else if (name == u"sex" && Row.value(QStringLiteral("sex")).isValid()) {
            SetFields(AnimalID, {{QStringLiteral("Sex"), LambPlanSexCode(Row.value(QStringLiteral("sex")).toString())}});
        }
    }
}

void TWriterRun::LambPlanTraits(int AnimalID, const TLambPlanRow &Row)
{
    static const char *valueFields[] = {"Rate", "TextValue", "TextValue", "Boolean", "Date"};
    // These traits carry the import date from the inputs, unlike LayoutTraits, which uses today.
    const TDateTime date = SysUtils::DateOf(M.Inputs().ImportDate);
    for (const QString &name : M.Inputs().TraitColumns) {
        // Sex is a field of the animal and is written by LambPlanDetails.
        if (name == u"sex")
            continue;
        // The cache is keyed by lower-cased short name and the name is used as it is, so the
        // column names must arrive in lower case. A column without a known trait is passed over;
        // no trait is created here.
        const auto def = FTraits.constFind(name);
        if (def == FTraits.cend())
            continue;
        const int type = def->Type.isEmpty() ? -1 : int(kTraitLetters.indexOf(def->Type.at(0).toUpper()));
        if (type < 0)
            return;
        const QVariant raw = Row.value(name);
        const QString text = raw.toString().trimmed();
        // A value that does not fit the type costs a warning and this one trait; the loop goes on
        // with the next column.
        if (!TImportMatchModel::IsValidTraitValue(text, type)) {
            Log(QString::number(AnimalID), TImportEventLog::ekWarning,
                QStringLiteral("\"%1\" is not a valid value for field \"%2\"").arg(text, name));
            continue;
        }
        try {
            bool valid = true;
            QVariant value;
            switch (type) {
            case 0: {
                // Rounded before the range test, so that the number compared is the number stored.
                const double rate = Round4(Number(text));
                valid = !(def->Validate && (rate < def->From || rate > def->To));
                value = rate;
                break;
            }
            case 3: {
                bool flag = false;
                TImportMatchModel::ParseYesNo(text, flag);
                value = flag;
                break;
            }
            case 4: {
                bool ok = false;
                const TDateTime d = VariantDate(raw, ok);
                // A null or unreadable date is stored as null; otherwise the time of day is
                // dropped.
                value = raw.isValid() && ok ? QVariant(SysUtils::DateOf(d)) : QVariant();
                break;
            }
            default:
                value = SysUtils::LeftChars(text, 30);
            }
            const QString field = QLatin1String(valueFields[type]);
            int existing = 0;
            // Traits with create type S keep one row per animal, which a new import overwrites.
            // For other create types existing stays 0, and each import adds a row.
            if (def->CreateType.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
                const auto found = dbUtil::OpenBoundQuery(
                    QStringLiteral("SELECT TOP 1 AutoRecID FROM SA_TraitRecs WHERE AnimalID = :A AND TraitID = :T"),
                    {{QStringLiteral("A"), AnimalID}, {QStringLiteral("T"), def->ID}});
                existing = found->Eof() ? 0 : found->Field(0)->AsInteger();
            }
            if (existing > 0)
                dbUtil::ExecBoundSQL(
                    QStringLiteral("UPDATE SA_TraitRecs SET TheDate = :D, IsValidTrait = :Valid, [%1] = :V WHERE "
                                   "AutoRecID = :R")
                        .arg(field),
                    {{QStringLiteral("D"), date}, {QStringLiteral("Valid"), valid}, {QStringLiteral("V"), value},
                     {QStringLiteral("R"), existing}});
            else
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, "
                                                    "IsValidTrait, [%1]) VALUES (:C, :A, :T, :D, :Valid, :V)")
                                         .arg(field),
                                     {{QStringLiteral("C"), AppContext::CurrentClientID},
                                      {QStringLiteral("A"), AnimalID},
                                      {QStringLiteral("T"), def->ID},
                                      {QStringLiteral("D"), date},
                                      {QStringLiteral("Valid"), valid},
                                      {QStringLiteral("V"), value}});
        } catch (const std::exception &e) {
            // Not rethrown, unlike in LayoutTraits: the animal and its other traits are kept.
            Log(QString::number(AnimalID), TImportEventLog::ekError,
                QStringLiteral("An error occured while saving trait informaiton;") + QString::fromUtf8(e.what()));
        }
    }
}

void TWriterRun::UpdateAnimal(const TMatchRow &Row)
{
    // A star at the end marks a match through a replaced tag. "AB12*" means the animal was found
    // by its old tag AB12, so the star is cut off for lookups and messages, and that tag must not
    // become the visual ID again.
    const bool replaced = Row.MatchedTo.endsWith(u'*');
    const QString newID = replaced ? Row.MatchedTo.chopped(1) : Row.MatchedTo;
    const int id = Row.AnimalID;
    {
        // The animal may be gone since the matching was done; it is then left out without a count
        // or a log entry.
        const auto there = dbUtil::OpenBoundQuery(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE AnimalID = :ID"),
                                                  {{QStringLiteral("ID"), id}});
        if (there->Eof())
            return;
    }
    const auto *record = static_cast<const TBreedPlanRecord *>(Row.Record);
    const bool data = M.UpdateData.Checked;
    QString failure;
    const bool done = Attempt(
        [&] {
            // Fetched before anything is written, so an ID missing from the table fails the animal
            // at the start.
            const TLambPlanRow *lp = FKind == ikLambPlan ? &LambPlanRow(newID) : nullptr;
            // A replaced tag's match names the animal by its old tag: the animal keeps its current one.
            if (M.UpdateVIDs.Checked && !replaced && newID != Row.Existing) {
                int client = 0;
                QString message;
                // The length is tested first, so an ID of over 20 characters never reaches the
                // availability check. In that case message is still empty, which is why a text of
                // its own is built below.
                if (newID.size() > 20 || !AnimalLifeCycle::CheckVisualIDAvailable(newID, Row.Existing, id,
                                                                                  AnimalLifeCycle::vcChangeAnimal,
                                                                                  client, message))
                    throw EDatabaseError(message.isEmpty() ? QStringLiteral("Visual ID is not valid: ") + newID : message);
                SetFields(id, {{QStringLiteral("VisualID"), newID}});
            }
            // The visual ID the animal carries after this update, so that later warnings about its
            // parents name it by a tag the user can find.
            const QString vid = M.UpdateVIDs.Checked && !replaced ? newID : Row.Existing;
            const auto col = [record](int Number) { return record ? record->Column(Number - 1) : QString(); };
            switch (FKind) {
            case ikBPAnimals:
                if (data)
                    AnimalDetails(id, vid, record);
                // Stands outside the data test: the fate code sets the animal dead or alive even
                // when only visual IDs are being updated.
                SetDeadOrAlive(id, IsDeadFateCode(col(29), col(30)), ImportDate(col(30), true));
                break;
            // An animal in a carcass file is taken as dead on its slaughter date, column 5.
            case ikCarcass:
                if (data)
                    SetDeadOrAlive(id, true, ImportDate(col(5), true));
                break;
            case ikLambPlan:
                if (lp->contains(QStringLiteral("sex")))
                    SetFields(id, {{QStringLiteral("Sex"), LambPlanSexCode(lp->value(QStringLiteral("sex")).toString())}});
                LambPlanDetails(id, *lp);
                break;
            default:
                break;
            }
            // Counted before the traits are written. If one of them fails, Attempt puts the count
            // back.
            ++FUpdated;
            switch (FKind) {
            // EBVs, and weights below, are written without looking at the data box, in keeping
            // with the condition in Run.
            case ikBPEBVs:
                LayoutTraits(id, record);
                break;
            case ikBPAnimals:
            case ikCarcass:
                if (data)
                    LayoutTraits(id, record);
                break;
            case ikBPWeights:
                Weights(id, newID, record);
                break;
            case ikLambPlan:
                // Added whether or not the data box is set, so the animal takes part in the
                // parents' pass either way.
                FIDs.append(id);
                if (data)
                    LambPlanTraits(id, *lp);
                break;
            default:
                break;
            }
        },
        failure);
    // Attempt has already undone the work. The failure is logged under the existing tag and the
    // run goes on with the next row.
    if (!done)
        Log(Row.Existing, TImportEventLog::ekError,
            QStringLiteral("An error occured while updating animal (New VID = %1). Update VID: %2; Update Data: %3;  %4")
                .arg(newID, M.UpdateVIDs.Checked ? QStringLiteral("Yes") : QStringLiteral("No"),
                     data ? QStringLiteral("Yes") : QStringLiteral("No"), failure));
}

void TWriterRun::AddAnimal(const TListItem &Item)
{
    const QString vid = Item.Text;
    const auto *record = static_cast<const TBreedPlanRecord *>(Item.Record);
    QString failure;
    const bool done = Attempt(
        [&] {
            const TLambPlanRow *lp = FKind == ikLambPlan ? &LambPlanRow(vid) : nullptr;
            // An empty or overlong ID is refused before a primary key is drawn for the animal.
            if (vid.isEmpty() || vid.size() > 20)
                throw EDatabaseError(QStringLiteral("Visual ID is not valid: ") + vid);
            const int id = Formulae::GetNextPrimaryID();
            int client = 0;
            QString message;
            if (!AnimalLifeCycle::CheckVisualIDAvailable(vid, QString(), id, AnimalLifeCycle::vcAddAnimal, client, message))
                throw EDatabaseError(message);
            const auto col = [record](int Number) { return record ? record->Column(Number - 1) : QString(); };
            // New animals of a LambPlan table start unknown and current, as every other new animal, until the
            // table says otherwise.
            const QString sex = FKind == ikBPAnimals ? NormaliseSexCode(col(9)) : QStringLiteral("U");
            // The row has to exist before the steps below, which change it by AnimalID through
            // UPDATE. Only the basic fields are set here.
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID, PdkID, "
                                                "OffFarm, JustImported, Sex, Status) VALUES (:C, :A, :V, -99, -99, "
                                                "False, True, :S, 0)"),
                                 {{QStringLiteral("C"), AppContext::CurrentClientID},
                                  {QStringLiteral("A"), id},
                                  {QStringLiteral("V"), vid},
                                  {QStringLiteral("S"), sex}});
            switch (FKind) {
            case ikBPAnimals:
                AnimalDetails(id, vid, record);
                // Just the dead case needs work, as the row was inserted with status 0.
                if (IsDeadFateCode(col(29), col(30)))
                    SetDeadOrAlive(id, true, ImportDate(col(30), true));
                break;
            case ikCarcass:
                SetFields(id, {{QStringLiteral("HerdCode"), TextOrNull(SysUtils::LeftChars(col(2), 20))}});
                SetDeadOrAlive(id, true, ImportDate(col(5), true));
                break;
            case ikLambPlan:
                LambPlanDetails(id, *lp);
                // Animals of kind 1 are added to this list inside AnimalDetails, so only the
                // LambPlan case does it here.
                FIDs.append(id);
                break;
            default:
                break;
            }
            ++FAdded;
            // For the other kinds LayoutTraits writes the captioned columns, without asking for
            // the data box: a new animal takes all its values from the file.
            if (FKind == ikLambPlan)
                LambPlanTraits(id, *lp);
            else
                LayoutTraits(id, record);
        },
        failure);
    if (!done)
        Log(vid, TImportEventLog::ekError,
            (FKind == ikBPAnimals ? QStringLiteral("An error occured while adding new animal; ")
                                  : QStringLiteral("An error occured while adding new animal;  ")) +
                failure);
}

// The parents of this run's animals by their breeding-service keys, looked up among this run's animals; then the
// keys are cleared from those animals. No other animal is read or changed.
void TWriterRun::MatchParentKeys()
{
    M.StartProgress(int(FKeys.size()), QStringLiteral("Matching Parent Information..."));
    QHash<qint64, int> byKey;
    // Only animals of this run are asked for, in batches to keep the ID list short. Since the
    // parents' keys were stored by both the update and the adding pass, the order of animals in
    // the file does not matter.
    for (qsizetype from = 0; from < FIDs.size(); from += kBatch) {
        const auto q = dbUtil::OpenQuery(QStringLiteral("SELECT AnimalID, OtherUniqueID FROM SA_AllAnimals WHERE "
                                                        "OtherUniqueID IS NOT NULL AND AnimalID IN (%1)")
                                             .arg(IDList(FIDs, from)));
        for (; !q->Eof(); q->Next()) {
            // Converted like the keys in FKeys, so a sire stored with "000012345" is found by a
            // calf that names 12345. If two animals share a key, the first one returned keeps it.
            const qint64 key = KeyNumber(q->Field(1)->AsString());
            if (key != 0 && !byKey.contains(key))
                byKey.insert(key, q->Field(0)->AsInteger());
        }
    }
    for (const TParentKeys &k : FKeys) {
        M.StepProgress();
        QList<std::pair<QString, QVariant>> fields;
        // Three outcomes: key 0 leaves the parent field as it was, a key that is found sets it,
        // and a key that is not found logs a warning and sets the field to null, so that no older
        // parent remains.
        const auto resolve = [&](qint64 Key, const char *Field, const char *Caption) {
            if (Key == 0)
                return;
            const auto found = byKey.constFind(Key);
            if (found == byKey.cend())
                Log(k.VisualID, TImportEventLog::ekWarning,
                    QStringLiteral("%1 ABRI Key (%2) not matched").arg(QLatin1String(Caption)).arg(Key));
            fields.append({QLatin1String(Field), found == byKey.cend() ? QVariant() : QVariant(*found)});
        };
        resolve(k.Sire, "SireAID", "Sire");
        resolve(k.Dam, "DamAID", "Dam");
        SetFields(k.AnimalID, fields);
    }
    M.StartProgress(int(FIDs.size()), QStringLiteral("Finalizing..."));
    // Must come after the lookups above, which depend on this field. It touches the run's animals
    // only.
    for (qsizetype from = 0; from < FIDs.size(); from += kBatch)
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET OtherUniqueID = NULL WHERE AnimalID IN (%1)")
                                 .arg(IDList(FIDs, from)),
                             {});
}

// The sire and dam of each row's animal by their visual IDs; only this run's animals are given parents.
void TWriterRun::MatchLambPlanParents()
{
    // Without a sire or dam column there is nothing to link, and the scan of all animals is saved.
    if (!FLPFields.contains(QStringLiteral("sire")) && !FLPFields.contains(QStringLiteral("dam")))
        return;
    M.StartProgress(int(FLPRows.size()), QStringLiteral("Matching Parent Information..."));
    // Two maps because the roles differ: a parent may be any animal in the table, found in byVID,
    // but the animal given parents must be one this run wrote, found in ours.
    QHash<QString, int> byVID, ours;
    const QSet<int> written(FIDs.cbegin(), FIDs.cend());
    for (const auto q = dbUtil::OpenQuery(QStringLiteral("SELECT AnimalID, VisualID FROM SA_AllAnimals WHERE VisualID "
                                                         "IS NOT NULL ORDER BY AnimalID"));
         !q->Eof(); q->Next()) {
        const QString key = q->Field(1)->AsString().toLower();
        const int id = q->Field(0)->AsInteger();
        // The query is ordered by AnimalID, so of two animals with the same visual ID the lower
        // one is taken.
        if (!byVID.contains(key))
            byVID.insert(key, id);
        if (written.contains(id) && !ours.contains(key))
            ours.insert(key, id);
    }
    for (const TLambPlanRow &row : FLPRows) {
        M.StepProgress();
        // 0 stands for a row whose animal was not written in this run, for example because its
        // update failed.
        const int animal = ours.value(row.value(QStringLiteral("id")).toString().trimmed().toLower(), 0);
        if (animal <= 0)
            continue;
        QList<std::pair<QString, QVariant>> fields;
        // A parent that is not found leaves the stored one in place and logs nothing, unlike the
        // matching by ABRI key.
        const int sire = byVID.value(row.value(QStringLiteral("sire")).toString().trimmed().toLower(), 0);
        const int dam = byVID.value(row.value(QStringLiteral("dam")).toString().trimmed().toLower(), 0);
        if (sire > 0)
            fields.append({QStringLiteral("SireAID"), sire});
        if (dam > 0)
            fields.append({QStringLiteral("DamAID"), dam});
        SetFields(animal, fields);
    }
}

// Drives the run in a fixed order: LambPlan table, definitions, updates, new animals, parents,
// then the log. Errors are caught here and end up in the log and the model's Aborted flag, not
// with the caller.
void TWriterRun::Run()
{
    const TDateTime started = SysUtils::Now();
    QString failure;
    try {
        // The linked table is read before the transaction: reading it attaches its file.
        if (FKind == ikLambPlan)
            LoadLambPlanTable();
        // Failures of single animals do not come out of the savepoints, so what ends this
        // transaction early is an abort or an error in loading the definitions or in the parents'
        // pass.
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            LoadDefinitions();
            // The screen hides the data box for EBV's and weights, whose matched animals take the file's values
            // whatever it held.
            if (M.UpdateData.Checked || M.UpdateVIDs.Checked || FKind == ikBPEBVs || FKind == ikBPWeights) {
                M.StartProgress(int(M.Rows().size()), QStringLiteral("Updating Existing Animals..."));
                for (const TMatchRow &row : M.Rows()) {
                    M.StepProgress();
                    // Rows without a match are left alone here; new animals come from the separate
                    // unmatched list.
                    if (!row.MatchedTo.isEmpty())
                        UpdateAnimal(row);
                }
            }
            // A weights file never creates animals, whatever the box says.
            if (M.CreateNew.Checked && FKind != ikBPWeights) {
                M.StartProgress(int(M.Unmatched().size()), QStringLiteral("Adding New Animals..."));
                for (const TListItem &item : M.Unmatched()) {
                    M.StepProgress();
                    AddAnimal(item);
                }
            }
            if (FKind == ikBPAnimals)
                MatchParentKeys();
            else if (FKind == ikLambPlan)
                MatchLambPlanParents();
        });
    } catch (const std::exception &e) {
        // The transaction has taken everything back, so the counts go to zero as well.
        M.Aborted = true;
        FUpdated = FAdded = 0;
        // An abort leaves failure empty, which keeps it apart from a real error in the call below.
        if (!dynamic_cast<const EAbort *>(&e))
            failure = QString::fromUtf8(e.what());
    }
    // The totals are logged only if LogAborted returns false.
    if (!M.LogAborted(started, failure))
        M.Log.LogImportComplete(FUpdated, FAdded, started, SysUtils::Now());
    M.StartProgress(0, QString());
}

// Clears the flag first, so an abort in an earlier run does not mark this one, then uses a fresh
// TWriterRun with empty caches and counts.
void RunKind(TImportMatchModel &Model, int Kind)
{
    Model.Aborted = false;
    TWriterRun(Model, Kind).Run();
}

} // namespace

void ImportBreedPlanAnimals(TImportMatchModel &Model)
{
    RunKind(Model, ikBPAnimals);
}

void ImportBreedPlanEBVs(TImportMatchModel &Model)
{
    RunKind(Model, ikBPEBVs);
}

void ImportBreedPlanWeights(TImportMatchModel &Model)
{
    RunKind(Model, ikBPWeights);
}

void ImportCarcassData(TImportMatchModel &Model)
{
    RunKind(Model, ikCarcass);
}

void ImportLambPlanData(TImportMatchModel &Model)
{
    RunKind(Model, ikLambPlan);
}

} // namespace BreedPlanWriters
