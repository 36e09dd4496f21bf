/*
 * Loads breeding-value and breed index definitions from datasets and calculates an animal's
 * indexes from their formulas. A formula is a list of numbered components; TBIObj turns it into a
 * readable text and, with one animal's rates filled in, into an expression that the math parser
 * evaluates. RecalculateBreedIndexes drives this for one animal: it picks the matching indexes,
 * loads each definition, checks its syntax, builds and evaluates the expression and stores a row.
 * The two fate functions at the end are separate lookups between fate names, disposal codes and
 * IDs.
 */
#include "vek/animals/BreedValueObjects.h"

#include "vek/animals/MathParser.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/FormulaCheck.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"


#include <cmath>
#include <type_traits>

namespace {

// A number as the expression evaluator reads it: the general format with "." whatever the user's settings.
QString ExpressionNumber(double Value)
{
    // Works on a copy of the format settings, so the separators shown to the user elsewhere stay
    // as they are. With a decimal comma, 2.5 would otherwise enter the expression as "2,5".
    TFormatSettings fs = SysUtils::FormatSettings();
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QChar();
    return SysUtils::FloatToStr(Value, fs);
}

// Copies a column into a field by the field's own type, with anything but bool, int and double
// read as text. A column that is absent or null leaves the target unchanged, which lets one loader
// serve tables with different columns and keeps the defaults of a new object.
template <class T> void Take(TDataSet *DataSet, const char *Name, T &Target)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    if (!f || f->IsNull())
        return;
    if constexpr (std::is_same_v<T, bool>)
        Target = f->AsBoolean();
    else if constexpr (std::is_same_v<T, int>)
        Target = f->AsInteger();
    else if constexpr (std::is_same_v<T, double>)
        Target = f->AsFloat();
    else
        Target = f->AsString();
}

// The SQL must give the breed name first and its ID second, and take the parameter ID. An ID of -1
// marks a definition not yet stored, so the list is left empty without a query. The map is keyed
// by name, so a repeated name keeps the last ID read.
void LoadBreedsFrom(const QString &SQL, int ID, QMap<QString, int> &Breeds)
{
    Breeds.clear();
    if (ID == -1)
        return;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, {{QStringLiteral("ID"), ID}});
    for (q->First(); !q->Eof(); q->Next())
        Breeds.insert(q->Field(0)->AsString(), q->Field(1)->AsInteger());
}

} // namespace

// Null columns do not reset their fields, so an object that is loaded twice can keep values from
// the first row.
void TBVObj::LoadFromDataset(TDataSet *DataSet)
{
    Take(DataSet, "BreedValueID", BreedValueID);
    Take(DataSet, "LongName", LongName);
    Take(DataSet, "ShortName", ShortName);
    Take(DataSet, "DecimalPlaces", DecimalPlaces);
    Take(DataSet, "ApplyRange", ApplyRange);
    Take(DataSet, "RangeFrom", RangeFrom);
    Take(DataSet, "RangeTo", RangeTo);
    Take(DataSet, "Sex", Sex);
    Take(DataSet, "ExportName", ExportName);
    Take(DataSet, "Comment", Comment);
    Take(DataSet, "IsNotDeletable", IsNotDeletable);
    Take(DataSet, "IsCurrent", IsCurrent);
    Take(DataSet, "ValidateOnImport", ValidateOnImport);
    LongName = SysUtils::LeftChars(LongName, 50);
    ShortName = SysUtils::LeftChars(ShortName, 8);
    Sex = SysUtils::LeftChars(Sex, 1);
    ExportName = SysUtils::LeftChars(ExportName, 50);
    // This call is virtual and relies on BreedValueID being set already. For a TBIObj it reads the
    // breeds of the index instead.
    LoadBreeds();
}

void TBVObj::LoadBreeds()
{
    LoadBreedsFrom(
        QStringLiteral("SELECT QV_Breeds.Breed, SA_BreedValuesBreeds.BreedID FROM SA_BreedValuesBreeds INNER "
                       "JOIN QV_Breeds ON QV_Breeds.BreedID = SA_BreedValuesBreeds.BreedID WHERE "
                       "(SA_BreedValuesBreeds.BreedValueID = :ID) ORDER BY QV_Breeds.Breed"),
        BreedValueID, Breeds);
}

void TBIObj::LoadFromDataset(TDataSet *DataSet)
{
    // The index ID has to be in place before the base class loads, because that call ends in
    // LoadBreeds, which queries by it. The base call leaves it alone as long as the dataset has no
    // BreedValueID column with a value.
    Take(DataSet, "BreedIndexID", BreedValueID);
    TBVObj::LoadFromDataset(DataSet);
    // The components come first, since the formula text is built from them.
    LoadComponents();
    BuildFormulaText();
}

void TBIObj::LoadBreeds()
{
    LoadBreedsFrom(QStringLiteral("SELECT QV_Breeds.Breed, SA_BreedIndexesBreeds.BreedID FROM SA_BreedIndexesBreeds "
                                  "INNER JOIN QV_Breeds ON QV_Breeds.BreedID = SA_BreedIndexesBreeds.BreedID WHERE "
                                  "(SA_BreedIndexesBreeds.BreedIndexID = :ID) ORDER BY QV_Breeds.Breed"),
                   BreedValueID, Breeds);
}

void TBIObj::LoadComponents()
{
    Components.clear();
    if (BreedValueID == -1)
        return;
    // The LEFT JOIN keeps operators and constants, which refer to no breeding value; their Name
    // stays empty. The order column matters because the formula is read strictly from left to
    // right.
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SA_BreedIndexesValues.*, SA_BreedValues.LongName AS Name FROM SA_BreedIndexesValues "
                       "LEFT JOIN SA_BreedValues ON SA_BreedValues.BreedValueID = SA_BreedIndexesValues.BreedValueID "
                       "WHERE (SA_BreedIndexesValues.BreedIndexID = :ID) ORDER BY [Order]"),
        {{QStringLiteral("ID"), BreedValueID}});
    for (q->First(); !q->Eof(); q->Next()) {
        TBIComponent c;
        Take(q.get(), "ElementType", c.ElementType);
        Take(q.get(), "BreedValueID", c.BreedValueID);
        Take(q.get(), "Value", c.Value);
        // The name is kept with the component because both the formula text and the failure
        // messages quote it.
        Take(q.get(), "Name", c.Name);
        Components.push_back(c);
    }
}

void TBIObj::BuildFormulaText()
{
    FormulaText.clear();
    if (BreedValueID == -1)
        return;
    // Indexed by element type, with an empty entry for 0. A breeding value named Growth, a plus
    // and the constant 2.5 (types 7, 1, 8) give "Growth + 2.5 ".
    static const char *const operators[] = {"", "+ ", "- ", "/ ", "x ", "( ", ") "};
    for (const TBIComponent &c : Components) {
        // Drops the bit 0x80, so 0x81 is treated as type 1. A type that is still outside 1 to 8
        // adds nothing to the text.
        const int type = c.ElementType & 0x7F;
        if (type >= 1 && type <= 6)
            FormulaText += QLatin1String(operators[type]);
        else if (type == 7)
            FormulaText += c.Name + QLatin1Char(' ');
        else if (type == 8)
            FormulaText += SysUtils::FormatFloat(QStringLiteral("#.##"), c.Value) + QLatin1Char(' ');
    }
}

// Takes the same walk as BuildFormulaText, but writes "*" for multiplication and puts the animal's
// own rate where the name stood: a rate of 3.2, a plus and 2.5 give "3.2 + 2.5 ". On a missing or
// invalid value it stops with Expression only partly built, so the caller must look at
// ShortMessage before using it. LongMessage is not cleared here and has a meaning only when
// ShortMessage is set.
void TBIObj::BuildExpression(int AnimalID, const QString &VisualID, QString &ShortMessage, QString &LongMessage)
{
    ShortMessage.clear();
    Expression.clear();
    if (BreedValueID == -1)
        return;
    static const char *const operators[] = {"", "+ ", "- ", "/ ", "* ", "( ", ") "};
    for (const TBIComponent &c : Components) {
        const int type = c.ElementType & 0x7F;
        if (type >= 1 && type <= 6) {
            Expression += QLatin1String(operators[type]);
        } else if (type == 7) {
            const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT Rate, IsValidBreedValue FROM SA_BreedValueRecs WHERE AnimalID = :AnimalID AND "
                               "BreedValueID = :ID"),
                {{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("ID"), c.BreedValueID}});
            const bool missing = q->IsEmpty();
            // A null validity flag counts as valid; only an explicit false rejects the value. The
            // row must exist before its fields are looked at, hence the order of the tests.
            if (missing || (!q->Field(1)->IsNull() && !q->Field(1)->AsBoolean())) {
                const QString why = missing ? QStringLiteral("missing") : QStringLiteral("invalid");
                ShortMessage = QStringLiteral("Unable to generate BI: Breed Value [%1] is %2").arg(c.Name, why);
                LongMessage = QStringLiteral("Unable to generate BI: Breed Value [%1] is %2 for Animal with VID [%3]")
                                  .arg(c.Name, why, VisualID);
                return;
            }
            Expression += ExpressionNumber(q->Field(0)->AsFloat()) + QLatin1Char(' ');
        } else if (type == 8) {
            // The constant goes in at full precision here, whereas the formula text shows it with
            // two decimals at most.
            Expression += ExpressionNumber(c.Value) + QLatin1Char(' ');
        }
    }
}

namespace BreedValueObjects {

// Value is overwritten even when the result is false, so it may be used only after a true return.
bool EvaluateExpression(const QString &Expression, double &Value)
{
    TMathParser parser;
    parser.ParseString = Expression;
    parser.Parse();
    Value = parser.ParseValue;
    return !parser.ParseError;
}

void RecalculateBreedIndexes(int AnimalID, const QString &VisualID, const QString &Breed, QString &Message,
                             const QString &Sex)
{
    Message.clear();
    QString lastFailure;
    // The deletion and the new rows belong together: if a statement throws, the animal gets its
    // previous index values back instead of losing them.
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_BreedIndexesRecs WHERE AnimalID = :AnimalID"),
                             {{QStringLiteral("AnimalID"), AnimalID}});
        std::vector<int> indexes;
        const std::unique_ptr<TovQuery> pairs = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT SA_BreedIndexesBreeds.BreedIndexID, QV_Breeds.Breed, SA_BreedIndexes.Sex FROM "
                           "(SA_BreedIndexesBreeds INNER JOIN SA_BreedIndexes ON SA_BreedIndexes.BreedIndexID = "
                           "SA_BreedIndexesBreeds.BreedIndexID) INNER JOIN QV_Breeds ON QV_Breeds.BreedID = "
                           "SA_BreedIndexesBreeds.BreedID"),
            {});
        for (pairs->First(); !pairs->Eof(); pairs->Next()) {
            // An index for "B" applies to either sex; any other sex code must equal the animal's.
            // The matching IDs are collected first and the definitions loaded afterwards, one by
            // one.
            const QString sex = pairs->Field(2)->AsString();
            // Breed names compare exactly, whatever the database's text comparison.
            if (pairs->Field(1)->AsString() == Breed && (sex == Sex || sex == QLatin1String("B")))
                indexes.push_back(pairs->Field(0)->AsInteger());
        }
        for (const int id : indexes) {
            TBIObj index;
            const std::unique_ptr<TovQuery> definition = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT * FROM SA_BreedIndexes WHERE BreedIndexID = :ID"), {{QStringLiteral("ID"), id}});
            // Without a definition row the object carries just the ID and no components, so no
            // value can come out of it.
            if (!definition->IsEmpty())
                index.LoadFromDataset(definition.get());
            else
                index.BreedValueID = id;
            QString shortMessage, longMessage;
            // A stored formula that fails the syntax check (an import's, older data) is not evaluated.
            std::vector<int> kinds;
            for (const TBIComponent &c : index.Components)
                kinds.push_back(c.ElementType & 0x7F);
            // The check gets the bare types closed by a 0: components 7, 1, 8 are passed as 7, 1,
            // 8, 0.
            kinds.push_back(0);
            const bool wellFormed = FormulaCheck::CheckFormula(kinds).isEmpty();
            if (wellFormed)
                index.BuildExpression(AnimalID, VisualID, shortMessage, longMessage);
            // Stays null unless every condition below holds, and a null is stored as an index
            // without a value. The tests run from left to right, so a partly built expression
            // never reaches the parser.
            QVariant value;
            double result = 0;
            if (wellFormed && shortMessage.isEmpty() && !index.Expression.isEmpty() &&
                EvaluateExpression(index.Expression, result))
                value = result;
            // A later failure replaces an earlier one, so at most one message per animal is left.
            // The row keeps the short form, and the long one with the Visual ID goes to the
            // caller.
            if (!shortMessage.isEmpty())
                lastFailure = longMessage;
            dbUtil::ExecBoundSQL(
                QStringLiteral(
                    "INSERT INTO SA_BreedIndexesRecs (ClientID, AnimalID, BreedIndexID, LastDate, IndexValue, "
                    "Comment) VALUES (:ClientID, :AnimalID, :ID, :LastDate, :IndexValue, :Comment)"),
                {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                 {QStringLiteral("AnimalID"), AnimalID},
                 {QStringLiteral("ID"), id},
                 {QStringLiteral("LastDate"), double(SysUtils::Date())},
                 {QStringLiteral("IndexValue"), value},
                 {QStringLiteral("Comment"), shortMessage.isEmpty() ? QVariant() : QVariant(shortMessage)}});
        }
    });
    // Set after the savepoint has ended, so a statement that throws leaves Message empty and
    // reports itself by its exception.
    Message = lastFailure;
}

// The name has priority: the disposal code is tried only when no fate has that name. With two
// fates under one code, Message reports the duplicate and FateID still receives the first row's
// ID, so a message does not imply an empty FateID.
void GetFateID(const QString &Fate, QString &Message, QString &FateID)
{
    Message.clear();
    FateID.clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT FateID FROM LS_Fates WHERE Name = :Name"), {{QStringLiteral("Name"), Fate}});
    if (q->IsEmpty()) {
        q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT FateID FROM LS_Fates WHERE DisposalCode = :Code"),
                                   {{QStringLiteral("Code"), Fate}});
        if (q->RecordCount() > 1)
            Message = QStringLiteral("Duplicate Disposal Code \"%1\" was found.").arg(Fate);
    }
    // Tests whichever query ran last, so this point is reached with no rows only after both the
    // name and the code failed.
    if (q->IsEmpty()) {
        Message = QStringLiteral("Fate Name or Disposal Code \"%1\" not found.").arg(Fate);
        return;
    }
    q->First();
    FateID = QString::number(q->Field(0)->AsInteger());
}

QString GetFateName(int FateID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Name FROM LS_Fates WHERE FateID = :ID"), {{QStringLiteral("ID"), FateID}});
    // A fate whose name is null is treated like one that does not exist: ID 12 gives "12".
    return q->IsEmpty() || q->Field(0)->IsNull() ? QString::number(FateID) : q->Field(0)->AsString();
}

} // namespace BreedValueObjects
