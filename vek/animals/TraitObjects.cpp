/*
 * Reads an animal's weights, traits, breed values, breed indexes and breeds into keyed lists, and
 * answers small lookups on the tables that define them. The list loaders share one pattern: empty
 * the caller's list, run a query bound to the animal, build one object for each row and hand it to
 * the list, so a query that fails leaves the list empty. Some lookups accept one ID that may
 * belong to a trait or to a weight and try the trait first. TraitTypeIndex turns the one-letter
 * type codes into the numbers that the trait objects carry.
 */
#include "vek/animals/TraitObjects.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/RegisterQueries.h"
#include "vek/animals/sa_DataMod.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>

namespace TraitObjects {

namespace {

// A column that the query does not have reads as empty text. The fields read through FieldByName
// have no such test, so their columns must stay in the SELECT lists.
QString Text(TDataSet *Q, const char *Name)
{
    TField *f = Q->FindField(QLatin1String(Name));
    return f ? f->AsString() : QString();
}

} // namespace

void LoadAnimalWeights(int AnimalID, TKeyedList<TWeightObj> &List)
{
    List.Clear();
    // The LEFT JOINs keep a weight whose definition, job or mob weight name is missing. As the
    // join to LS_Attributes can repeat a record, DISTINCT folds equal rows: two job rows with the
    // same mob weight name give one entry, with different names two. CSTR does not take NULL, so
    // the IIF hands it an empty text.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral(
            "SELECT DISTINCT SA_WeightRecs.ClientID, SA_WeightRecs.AnimalID, SA_WeightRecs.TheDate, "
            "SA_WeightRecs.Weight, SA_WeightRecs.IsValidWeight, SA_WeightList.WeightName, SA_WeightList.WeightID, "
            "CSTR(IIF(SA_WeightRecs.Comment IS NULL, '',SA_WeightRecs.Comment)) AS Comment, SA_WeightRecs.JobNo, "
            "SA_WeightList.IsBreedPlan, SA_WeightList.IsLambPlan, SA_WeightList.DecimalPlaces, "
            "SA_WeightList.ApplyRange, LS_WeightNames.WeightName AS MobWeightName FROM (((SA_WeightRecs LEFT JOIN "
            "SA_WeightList ON SA_WeightRecs.WeightID = SA_WeightList.WeightID) LEFT JOIN LS_Attributes ON "
            "SA_WeightRecs.JobNo = LS_Attributes.JobNo) LEFT JOIN LS_WeightNames ON LS_Attributes.WeightNameID = "
            "LS_WeightNames.WeightNameID) WHERE SA_WeightRecs.AnimalID = :AnimalID ORDER BY SA_WeightRecs.TheDate, "
            "SA_WeightRecs.JobNo"),
        {{QStringLiteral("AnimalID"), AnimalID}});
    for (q->First(); !q->Eof(); q->Next()) {
        auto r = std::make_unique<TWeightObj>();
        r->ClientID = q->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        r->AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        r->TheDate = q->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        r->Weight = q->FieldByName(QStringLiteral("Weight"))->AsFloat();
        TField *valid = q->FieldByName(QStringLiteral("IsValidWeight"));
        // A weight counts as valid unless the field says otherwise: NULL, meaning never set, is
        // read as valid.
        r->IsValidWeight = valid->IsNull() || valid->AsBoolean();
        r->WeightName = Text(q.get(), "WeightName");
        r->WeightID = q->FieldByName(QStringLiteral("WeightID"))->AsInteger();
        r->Comment = Text(q.get(), "Comment");
        r->IsBreedPlan = q->FieldByName(QStringLiteral("IsBreedPlan"))->AsBoolean();
        r->IsLambPlan = q->FieldByName(QStringLiteral("IsLambPlan"))->AsBoolean();
        r->DecimalPlaces = q->FieldByName(QStringLiteral("DecimalPlaces"))->AsInteger();
        r->ApplyRange = q->FieldByName(QStringLiteral("ApplyRange"))->AsBoolean();
        r->MobWeightName = Text(q.get(), "MobWeightName");
        // Weights go in under an empty key, so they are told apart by position, in order of date
        // and then job, not by looking up an ID.
        List.Add(QString(), std::move(r));
    }
}

// Loads the records of one CreateType for the animal, oldest first. The INNER JOIN drops a record
// whose trait is no longer in SA_TraitList, where the weight loader would keep it.
void LoadAnimalTraitRecs(int AnimalID, TKeyedList<TTraitRecObj> &List, const QString &CreateType,
                         const QString &ExtraCondition)
{
    List.Clear();
    QString sql = QStringLiteral(
        "SELECT SA_TraitRecs.*, SA_TraitList.TraitLongName, SA_TraitList.TraitShortName, SA_TraitList.TraitType, "
        "SA_TraitList.Unit, SA_TraitList.IsBreedPlan, SA_TraitList.IsLambPlan, SA_TraitList.DecimalPlaces FROM "
        "SA_TraitRecs INNER JOIN SA_TraitList ON SA_TraitRecs.TraitID = SA_TraitList.TraitID WHERE "
        "(SA_TraitList.CreateType=:CreateType) AND (SA_TraitRecs.AnimalID=:AnimalID) ");
    // The condition becomes part of the SQL text and must be a complete expression on the two
    // joined tables. The brackets hold it together: AND binds tighter than OR, so a bare "x OR y"
    // would let in records of other animals.
    if (!ExtraCondition.isEmpty())
        sql += QStringLiteral(" AND (") + ExtraCondition + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY TheDate,JobNo ");
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        sql, {{QStringLiteral("CreateType"), CreateType}, {QStringLiteral("AnimalID"), AnimalID}});
    for (q->First(); !q->Eof(); q->Next()) {
        auto r = std::make_unique<TTraitRecObj>();
        r->ClientID = q->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        r->TraitID = q->FieldByName(QStringLiteral("TraitID"))->AsInteger();
        r->LongName = Text(q.get(), "TraitLongName");
        r->ShortName = Text(q.get(), "TraitShortName");
        // ID 0 makes TraitTypeIndex use the code from this row; passing the trait's ID would cost
        // one more query for each record.
        r->TraitType = quint8(TraitTypeIndex(0, Text(q.get(), "TraitType")));
        r->TheDate = q->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        TField *rate = q->FieldByName(QStringLiteral("Rate"));
        // A missing rate gets a marker value so that it stays different from a recorded 0; code
        // that calculates with Rate must test for it first.
        r->Rate = rate->IsNull() ? -999999 : rate->AsFloat();
        r->TextValue = SysUtils::LeftChars(Text(q.get(), "TextValue"), 30);
        r->Boolean = q->FieldByName(QStringLiteral("Boolean"))->AsBoolean();
        r->Date = q->FieldByName(QStringLiteral("Date"))->AsFloat();
        r->Unit = Text(q.get(), "Unit");
        r->Comment = Text(q.get(), "Comment");
        r->IsBreedPlan = q->FieldByName(QStringLiteral("IsBreedPlan"))->AsBoolean();
        r->IsLambPlan = q->FieldByName(QStringLiteral("IsLambPlan"))->AsBoolean();
        r->DecimalPlaces = q->FieldByName(QStringLiteral("DecimalPlaces"))->AsInteger();
        TField *valid = q->FieldByName(QStringLiteral("IsValidTrait"));
        r->IsValid = valid->IsNull() || valid->AsBoolean();
        // The key is the trait's ID, not the record's, so a trait recorded on two dates is added
        // twice under the same key. It is made before the move because r may be empty by the time
        // the other argument is evaluated.
        const QString key = QString::number(r->TraitID);
        List.Add(key, std::move(r));
    }
}

// Reuses the trait record for breed values: TraitID holds a BreedValueID here, so it must not be
// looked up among the traits. The newest values come first, the reverse of the trait loader, and a
// value without a known breed is kept with an empty Breed.
void LoadAnimalBreedValues(int AnimalID, TKeyedList<TTraitRecObj> &List)
{
    List.Clear();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT  SA_BreedValues.LongName,  SA_BreedValues.ShortName,  SA_BreedValues.DecimalPlaces,  "
                       "SA_BreedValues.ApplyRange,  SA_BreedValueRecs.TheDate,  SA_BreedValueRecs.BreedValueID,  "
                       "SA_BreedValueRecs.Rate,  SA_BreedValueRecs.Comment,  SA_BreedValueRecs.Accuracy,  "
                       "SA_BreedValueRecs.IsValidBreedValue,  QV_Breeds.Breed FROM (SA_BreedValueRecs INNER JOIN "
                       "SA_BreedValues ON SA_BreedValues.BreedValueID = SA_BreedValueRecs.BreedValueID) LEFT JOIN "
                       "QV_Breeds ON QV_Breeds.BreedID = SA_BreedValueRecs.BreedID WHERE (SA_BreedValueRecs.AnimalID = "
                       ":AnimalID) ORDER BY SA_BreedValueRecs.TheDate DESC"),
        {{QStringLiteral("AnimalID"), AnimalID}});
    for (q->First(); !q->Eof(); q->Next()) {
        auto r = std::make_unique<TTraitRecObj>();
        r->TraitID = q->FieldByName(QStringLiteral("BreedValueID"))->AsInteger();
        r->LongName = Text(q.get(), "LongName");
        r->ShortName = Text(q.get(), "ShortName");
        r->DecimalPlaces = q->FieldByName(QStringLiteral("DecimalPlaces"))->AsInteger();
        r->ApplyRange = q->FieldByName(QStringLiteral("ApplyRange"))->AsBoolean();
        r->TheDate = q->FieldByName(QStringLiteral("TheDate"))->AsFloat();
        r->Rate = q->FieldByName(QStringLiteral("Rate"))->AsFloat();
        r->Comment = Text(q.get(), "Comment");
        TField *accuracy = q->FieldByName(QStringLiteral("Accuracy"));
        // The marker for a missing accuracy is -99, not the -999999 that a missing trait rate
        // gets.
        r->Accuracy = accuracy->IsNull() ? -99 : accuracy->AsFloat();
        TField *valid = q->FieldByName(QStringLiteral("IsValidBreedValue"));
        r->IsValid = valid->IsNull() || valid->AsBoolean();
        r->Breed = Text(q.get(), "Breed");
        const QString key = QString::number(r->TraitID);
        List.Add(key, std::move(r));
    }
}

// The query sets no order, so a caller that needs one must sort the list or find entries by their
// BreedIndexID key.
void LoadAnimalBreedIndexes(int AnimalID, TKeyedList<TBreedIndexRecObj> &List)
{
    List.Clear();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SA_BreedIndexesRecs.AnimalID, SA_BreedIndexesRecs.BreedIndexID, "
                       "SA_BreedIndexesRecs.LastDate, SA_BreedIndexesRecs.IndexValue, SA_BreedIndexesRecs.Comment, "
                       "SA_BreedIndexes.LongName, SA_BreedIndexes.DecimalPlaces FROM SA_BreedIndexesRecs INNER JOIN "
                       "SA_BreedIndexes ON SA_BreedIndexes.BreedIndexID = SA_BreedIndexesRecs.BreedIndexID WHERE "
                       "SA_BreedIndexesRecs.AnimalID = :AnimalID"),
        {{QStringLiteral("AnimalID"), AnimalID}});
    for (q->First(); !q->Eof(); q->Next()) {
        auto r = std::make_unique<TBreedIndexRecObj>();
        r->AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        r->BreedIndexID = q->FieldByName(QStringLiteral("BreedIndexID"))->AsInteger();
        r->LastDate = q->FieldByName(QStringLiteral("LastDate"))->AsFloat();
        TField *value = q->FieldByName(QStringLiteral("IndexValue"));
        // The value is carried as text, and a missing one becomes the word NULL; code that turns
        // IndexValue into a number has to handle that word.
        r->IndexValue = value->IsNull() ? QStringLiteral("NULL") : value->AsString();
        r->Comment = Text(q.get(), "Comment");
        r->LongName = Text(q.get(), "LongName");
        r->DecimalPlaces = q->FieldByName(QStringLiteral("DecimalPlaces"))->AsInteger();
        const QString key = QString::number(r->BreedIndexID);
        List.Add(key, std::move(r));
    }
}

void LoadAnimalBreeds(int AnimalID, TKeyedList<TBreedObj> &List)
{
    List.Clear();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT sa_BreedInfo.AnimalID, sa_BreedInfo.BreedID, sa_BreedInfo.Percentage, QV_Breeds.Breed "
                       "FROM sa_BreedInfo INNER JOIN QV_Breeds ON QV_Breeds.BreedID = sa_BreedInfo.BreedID WHERE "
                       "(sa_BreedInfo.AnimalID = :AnimalID) ORDER BY sa_BreedInfo.Percentage DESC"),
        {{QStringLiteral("AnimalID"), AnimalID}});
    for (q->First(); !q->Eof(); q->Next()) {
        auto r = std::make_unique<TBreedObj>();
        // Fields are read by position here, so the order of the SELECT list and these four lines
        // must change together. The largest share comes first.
        r->AnimalID = q->Field(0)->AsInteger();
        r->BreedID = q->Field(1)->AsInteger();
        r->Percentage = q->Field(2)->AsFloat();
        r->Breed = q->Field(3)->AsString();
        List.Add(QString(), std::move(r));
    }
}

// Fills Trait from the list of traits. If the ID is not found, Trait keeps whatever it held, so a
// caller can tell success only from what it put there before.
void LoadTraitDefinition(TTraitObj &Trait, int TraitID)
{
    std::unique_ptr<TovQuery> own;
    // The data module's query is shared and used when the module exists; otherwise one is made
    // here, which lists current traits only.
    TovQuery *q = dm ? dm->qryTraitIsCurrent : nullptr;
    if (!q) {
        own = std::make_unique<TovQuery>();
        own->SetDatabaseName(dbUtil::CurrentDataAlias);
        own->SetSQL(QStringLiteral("SELECT *\nFROM SA_TraitList\nWHERE (IsCurrent <> 0)\nORDER BY TraitLongName"));
        q = own.get();
    }
    q->Open();
    // Closes the query on each way out, also when the trait is not found, so that the next Open
    // reads the table afresh. Declared after own, the guard runs before own is destroyed and never
    // touches a deleted query.
    const auto close = qScopeGuard([q] { q->Close(); });
    if (!q->Locate(QStringLiteral("TraitID"), TraitID))
        return;
    const auto bound = [q](const char *Name) {
        // Range limits are kept as whole numbers of ten-thousandths: 12.5 becomes 125000. Rounding
        // is needed because a decimal fraction held as a double can come out just below the whole
        // number, and plain truncation would then lose one unit.
        return qint64(std::llround(q->FieldByName(QLatin1String(Name))->AsFloat() * 10000));
    };
    Trait.ID = q->FieldByName(QStringLiteral("TraitID"))->AsInteger();
    Trait.LongName = SysUtils::LeftChars(Text(q, "TraitLongName"), 50);
    Trait.TraitType = quint8(TraitTypeIndex(0, Text(q, "TraitType")));
    Trait.ListItem = Text(q, "ListItem");
    Trait.ApplyRange = q->FieldByName(QStringLiteral("ApplyRange"))->AsBoolean();
    Trait.RangeFrom = bound("RangeFrom");
    Trait.RangeTo = bound("RangeTo");
    Trait.Unit = Text(q, "Unit");
    Trait.CreateType = Text(q, "CreateType");
    Trait.ValidateOnImport = q->FieldByName(QStringLiteral("ValidateOnImport"))->AsBoolean();
}

QString GetWeightName(int WeightID)
{
    // An ID of 0 or less stands for no particular weight and gets the general name, whereas
    // GetTraitName answers such an ID with an empty text.
    if (WeightID <= 0)
        return QStringLiteral("Weight");
    return RegisterQueries::FirstText(QStringLiteral("SELECT WeightName FROM SA_WeightList WHERE WeightID = :ID"),
                                      {{QStringLiteral("ID"), WeightID}});
}

// The ID comes back as text, not as a number; the caller converts it after testing for empty.
QString GetWeightIDByName(const QString &Name)
{
    if (Name.isEmpty())
        return QString();
    return RegisterQueries::FirstText(QStringLiteral("SELECT WeightID FROM SA_WeightList WHERE WeightName = :Name"),
                                      {{QStringLiteral("Name"), Name}});
}

bool WeightAllowsMultiple(int WeightID)
{
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT AllowMultiple FROM SA_WeightList WHERE WeightID = :ID"),
                               {{QStringLiteral("ID"), WeightID}});
    // An unknown weight counts as not allowing several records; the empty test must come first,
    // since there is no row to read then.
    return !q->IsEmpty() && q->Field(0)->AsBoolean();
}

int GetWeightDecimalPlaces(int WeightID)
{
    // toInt() gives 0 for a text that is no number, so an empty answer and a weight with no
    // decimals look the same.
    return RegisterQueries::FirstText(QStringLiteral("SELECT DecimalPlaces FROM SA_WeightList WHERE WeightID = :ID"),
                                      {{QStringLiteral("ID"), WeightID}})
        .toInt();
}

int GetTraitDecimalPlaces(int TraitID)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT DecimalPlaces FROM SA_TraitList WHERE TraitID = :ID"),
                                      {{QStringLiteral("ID"), TraitID}})
        .toInt();
}

// The answer 0 covers three cases: no weight asked for, no record found, and a recorded weight of
// 0. A caller that must tell them apart cannot use this method alone.
double GetAnimalWeight(int AnimalID, int WeightID)
{
    if (WeightID == 0)
        return 0;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Weight FROM SA_WeightRecs WHERE (AnimalID=:AnimalID) AND (WeightID=:WeightID)"),
        {{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("WeightID"), WeightID}});
    return q->IsEmpty() ? 0 : q->Field(0)->AsFloat();
}

QString GetTraitName(int TraitID)
{
    // Valid trait IDs start at 1 here; anything lower is answered without a query.
    if (TraitID <= 0)
        return QString();
    return RegisterQueries::FirstText(QStringLiteral("SELECT TraitLongName FROM SA_TraitList WHERE TraitID = :ID"),
                                      {{QStringLiteral("ID"), TraitID}});
}

QString GetTraitIDByName(const QString &LongName)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT TraitID FROM SA_TraitList WHERE TraitLongName = :Name"),
                                      {{QStringLiteral("Name"), LongName}});
}

QString GetTraitOrWeightName(int ID)
{
    const QString trait = GetTraitName(ID);
    // The test on ID stops 0 and negative numbers from reaching GetWeightName, which would answer
    // "Weight" for them. For a positive ID the weight's name is tried only if the trait gave none.
    return !trait.isEmpty() || ID <= 0 ? trait : GetWeightName(ID);
}

// Finds the type code of an ID that may be a trait, a weight, a formula or a breed index. Only
// traits store a code; the other three are numeric by definition and answer 'N'.
QString GetTraitTypeCode(int ID)
{
    if (ID <= 0)
        return QString();
    // A UNION ALL promises no order, so K ranks the sources and the first row decides: an ID that
    // is a trait of type D and also a weight gives D with 1 and N with 2, and the answer is D. The
    // one ID is bound under four names, one for each part.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT TraitType, 1 AS K FROM SA_TraitList WHERE TraitID = :A UNION ALL SELECT 'N', 2 FROM "
                       "SA_WeightList WHERE WeightID = :B UNION ALL SELECT 'N', 3 FROM SA_Formula WHERE FormulaID = :C "
                       "UNION ALL SELECT 'N', 4 FROM SA_BreedIndexes WHERE BreedIndexID = :D ORDER BY K"),
        {{QStringLiteral("A"), ID}, {QStringLiteral("B"), ID}, {QStringLiteral("C"), ID}, {QStringLiteral("D"), ID}});
    return q->IsEmpty() ? QString() : q->Field(0)->AsString();
}

// The index is the letter's place in "NTLBD": N 0, T 1, L 2, B 3, D 4. An ID above 0 takes
// precedence over Code and costs a query. Anything unknown becomes 1, the index of T.
int TraitTypeIndex(int ID, const QString &Code)
{
    const QString code = (ID > 0 ? GetTraitTypeCode(ID) : Code).toUpper();
    // The order of the letters fixes the numbers held in TraitType, so a new code may only be
    // added at the end.
    static const QString codes = QStringLiteral("NTLBD");
    // The length test matters: searching for an empty text would find it at 0 and pass for N, and
    // "TL" would be found at 1.
    const qsizetype at = code.size() == 1 ? codes.indexOf(code) : -1;
    return at < 0 ? 1 : int(at);
}

// The answer holds for the current client only; the same trait can be local for one client and not
// for another.
bool IsLocalTrait(int TraitID)
{
    return !dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT TraitID FROM SA_LocalTraits WHERE TraitID = :ID AND ClientID = :ClientID"),
                {{QStringLiteral("ID"), TraitID}, {QStringLiteral("ClientID"), AppContext::CurrentClientID}})
                ->IsEmpty();
}

bool IsReservedTrait(const QString &LongName, const QString &ShortName)
{
    static const std::pair<const char *, const char *> reserved[] = {{"NB (Number Born)", "NB"},
                                                                     {"NR (Number Reared)", "NR"},
                                                                     {"NW (Number Weaned)", "NW"},
                                                                     {"PDTE (Parturition Date)", "PDTE"},
                                                                     {"PD (Pregnancy Diagnosis)", "PD"}};
    // Both names must match the same pair, letter case ignored. "NB" as short name with a
    // different long name is not reserved.
    for (const auto &[longName, shortName] : reserved)
        if (LongName.compare(QLatin1String(longName), Qt::CaseInsensitive) == 0 &&
            ShortName.compare(QLatin1String(shortName), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString GetBreedValueName(int BreedValueID)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT LongName FROM SA_BreedValues WHERE BreedValueID = :ID"),
                                      {{QStringLiteral("ID"), BreedValueID}});
}

QString GetBreedIndexName(int BreedIndexID)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT LongName FROM SA_BreedIndexes WHERE BreedIndexID = :ID"),
                                      {{QStringLiteral("ID"), BreedIndexID}});
}

// Like the other lookups by name, this gives the ID as text.
QString GetBreedValueIDByName(const QString &LongName)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT BreedValueID FROM SA_BreedValues WHERE LongName = :Name"),
                                      {{QStringLiteral("Name"), LongName}});
}

QString GetBreedIDByName(const QString &Breed)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT BreedID FROM QV_Breeds WHERE Breed = :Breed"),
                                      {{QStringLiteral("Breed"), Breed}});
}

QString GetBreedName(int BreedID)
{
    // Only -1 is answered without a query; 0 and other negative IDs are looked up like any breed.
    if (BreedID == -1)
        return QString();
    return RegisterQueries::FirstText(QStringLiteral("SELECT Breed FROM QV_Breeds WHERE BreedID = :ID"),
                                      {{QStringLiteral("ID"), BreedID}});
}

// Lists the breed indexes that have the breed value among their elements of ElementType 7, sorted
// by name. BreedIndexIDs is added to, not emptied, so it must arrive empty if its positions are to
// match those of the names.
QStringList GetBreedIndexesUsingValue(int BreedValueID, QList<int> *BreedIndexIDs)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT I.LongName, I.BreedIndexID FROM SA_BreedIndexes AS I INNER JOIN "
                       "SA_BreedIndexesValues AS V ON V.BreedIndexID = I.BreedIndexID WHERE V.BreedValueID = :ID AND "
                       "V.ElementType = 7 ORDER BY I.LongName"),
        {{QStringLiteral("ID"), BreedValueID}});
    QStringList names;
    for (q->First(); !q->Eof(); q->Next()) {
        names << q->Field(0)->AsString();
        if (BreedIndexIDs)
            *BreedIndexIDs << q->Field(1)->AsInteger();
    }
    return names;
}

// Takes the same five letters as TraitTypeIndex but is stricter: only capitals match, and an
// unknown code gives an empty text instead of counting as text.
QString TraitTypeText(const QString &Code)
{
    if (Code == QLatin1String("N"))
        return QStringLiteral("Numeric");
    if (Code == QLatin1String("T"))
        return QStringLiteral("Text");
    if (Code == QLatin1String("L"))
        return QStringLiteral("List");
    if (Code == QLatin1String("B"))
        return QStringLiteral("Yes/No");
    if (Code == QLatin1String("D"))
        return QStringLiteral("Date");
    return QString();
}

bool TraitIsSingle(int TraitID)
{
    if (TraitID <= 0)
        return false;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT CreateType FROM SA_TraitList WHERE TraitID = :TraitID"),
                               {{QStringLiteral("TraitID"), TraitID}});
    // A trait is single when its CreateType is "S" in either letter case; an unknown trait is not.
    return !q->IsEmpty() && q->Field(0)->AsString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

} // namespace TraitObjects
