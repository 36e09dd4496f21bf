/*
 * Imports a cotton gin's results from a comma-separated file into harvest records and their bale
 * records. ImportGinningCSVToWorkTable loads the lines into a work table, which is the state the
 * later steps share. SourcePairs lists the paddock and variety pairs found there, and MarkMapped
 * flags the rows of the pairs to import. ImportModules then totals the flagged rows by module,
 * converts them to kilograms and the user's currency, and writes each module as a unit that
 * replaces its own earlier import. ReadFirstRow and FactorTexts supply the conversion factors and
 * unit texts the file suggests.
 */
#include "vek/backup/GinningResults.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/TextFiles.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dBLists.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadWizGlobals.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace GinningResults {

// The functions that read, flag and drop the work table use this name, so
// ImportGinningCSVToWorkTable has to be given the same one for its rows to be found.
const QString WorkTable = QStringLiteral("Import_GinningResults");

namespace {

// The columns of a line in file order, then the two the window fills.
struct TColumn {
    const char *Name;
    char Type;
    // Text length; 0 for the other types, which ColumnList passes on as an empty string.
    int Width;
};
// A line's values are matched to these entries by position, so inserting or moving one shifts
// every later column of the file. The queries use the names, which therefore have to match as
// well.
const TColumn kColumns[] = {
    {"GrowerID", 'T', 50},
    {"GrowerName", 'T', 100},
    {"Gin", 'T', 50},
    {"Pdk", 'T', 50},
    {"Variety", 'T', 50},
    {"PriceUnit", 'T', 30},
    {"PriceFactor", 'F', 0},
    {"PriceDate", 'D', 0},
    {"WeightUnit", 'T', 30},
    {"WeightFactor", 'F', 0},
    {"GinCostPerBale", 'F', 0},
    {"ModuleNum", 'T', 10},
    {"ModuleDate", 'D', 0},
    {"ModuleWeight", 'F', 0},
    {"ModuleLintWeight", 'F', 0},
    {"ModuleTrashWeight", 'F', 0},
    {"ModuleSeedWeight", 'F', 0},
    {"ModuleMoteWeight", 'F', 0},
    {"ModuleLintPrice", 'F', 0},
    {"ModuleTrashPrice", 'F', 0},
    {"ModuleSeedPrice", 'F', 0},
    {"ModuleMotePrice", 'F', 0},
    {"BaleNum", 'T', 10},
    {"BaleLintWeight", 'F', 0},
    {"Grade", 'T', 10},
    {"Colour", 'T', 10},
    {"Leaf", 'T', 10},
    {"Staple", 'T', 10},
    {"Micron", 'T', 10},
    {"Strength", 'T', 10},
    {"BasePrice", 'F', 0},
    {"PremiumGrade", 'F', 0},
    {"PremiumColour", 'F', 0},
    {"PremiumLeaf", 'F', 0},
    {"PremiumStaple", 'F', 0},
    {"PremiumMicron", 'F', 0},
    {"PremiumStrength", 'F', 0},
    {"PremiumOther", 'F', 0},
    {"DiscountGrade", 'F', 0},
    {"DiscountColour", 'F', 0},
    {"DiscountLeaf", 'F', 0},
    {"DiscountStaple", 'F', 0},
    {"DiscountMicron", 'F', 0},
    {"DiscountStrength", 'F', 0},
    {"DiscountOther", 'F', 0},
    {"RecordMapped", 'B', 0},
    {"AMicronID", 'I', 0},
};
// The order fixes the index of each category in the Discounts and Premiums arrays. The names also
// build column names: "Grade" gives DiscountGrade in the work table and GradeDiscounts in
// CottRecs.
const char *const kCategories[CategoryCount] = {"Grade", "Colour", "Leaf", "Staple", "Micron", "Strength", "Other"};

QString C(const char *Text)
{
    return QString::fromLatin1(Text);
}

// Used for weights, which are kept in whole kilograms.
double R0(double V)
{
    return Global::RoundToDecimals(0, V);
}

// Used for prices, money and percentages.
double R2(double V)
{
    return Global::RoundToDecimals(2, V);
}

// For divisors that can be 0, such as the lint of a module without any.
double Div(double A, double B)
{
    return Global::SafeDivide(A, B);
}

// The value of a line's text for a column of the type: null for an empty text.
QVariant TypedValue(const QString &Text, char Type)
{
    // Null and 0 must stay apart: the module query leaves out a bale whose weight or base price is
    // null.
    if (Text.isEmpty())
        return QVariant();
    switch (Type) {
    case 'I': {
        bool ok = false;
        const int v = Text.trimmed().toInt(&ok);
        // Zero, negative numbers and unreadable text become null, as they cannot be an ID.
        return ok && v > 0 ? QVariant(v) : QVariant();
    }
    case 'F':
        return Global::SafeStrToFloat(Text, 0);
    case 'D': {
        const QString normal = Global::NormaliseDateTimeText(Text, Global::idkCompactDate, true);
        TDateTime value = 0;
        // A date that cannot be read becomes today by the program's clock, so the line is still
        // imported.
        if (!SysUtils::TryStrToDateTime(normal, value, SysUtils::FormatSettings()))
            value = SysUtils::DateOf(SysUtils::ProgramNow());
        return double(value);
    }
    case 'B': {
        const QChar first = Text.at(0).toUpper();
        bool ok = false;
        const int n = Text.trimmed().toInt(&ok);
        // True for text starting with T or Y in either case, for "-1" and for whole numbers from 1
        // up. "yes" and "1" are true, "N" and "0" false.
        return first == QLatin1Char('T') || first == QLatin1Char('Y') || Text == QLatin1String("-1") || (ok && n >= 1);
    }
    default:
        return Text;
    }
}

} // namespace

// A flat list of three strings a column, name, type and width, for example "Pdk", "T", "50" or
// "PriceDate", "D", "". ImportGinningCSVToWorkTable walks it in steps of three.
QStringList ColumnList()
{
    QStringList list;
    for (const TColumn &c : kColumns)
        list << C(c.Name) << QString(QLatin1Char(c.Type)) << (c.Width > 0 ? QString::number(c.Width) : QString());
    return list;
}

// The list's comma-text rules decide where a value ends, so a quoted value may contain commas.
QStringList SplitCommaText(const QString &Line)
{
    TStringList values;
    values.SetCommaText(Line);
    return values.ToStringList();
}

TMicronClasses LoadMicronClasses()
{
    TMicronClasses classes;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MicronID, RangeLow, RangeHigh FROM CottonMicronaire ORDER BY RangeLow, RangeHigh"), {});
    // Any stays false for an empty table, which tells MicronClassFor that there is no default
    // class to give.
    if (q->Eof())
        return classes;
    classes.Any = true;
    // The rows come sorted by their lower limit, so the first one supplies both the default class
    // and the bottom of the whole range.
    classes.DefaultID = q->Fields()[0]->AsInteger();
    classes.FirstLow = q->Fields()[1]->AsFloat();
    for (; !q->Eof(); q->Next()) {
        // Overwritten on each pass, so the upper limit of the last row remains as the top of the
        // range.
        classes.LastHigh = q->Fields()[2]->AsFloat();
        classes.Classes.push_back({q->Fields()[0]->AsInteger(), q->Fields()[1]->AsFloat(), q->Fields()[2]->AsFloat()});
    }
    return classes;
}

// Both limits belong to a class. With classes 3.5 to 3.7 and 3.7 to 4.2, the value 3.7 gets the
// first one. The result 0 means no class, so no class may use 0 as its ID.
int TMicronClasses::Find(double Value) const
{
    for (const TClass &c : Classes)
        if (c.Low <= Value && c.High >= Value)
            return c.ID;
    return 0;
}

QVariant MicronClassFor(const QString &Text, const TMicronClasses &Classes)
{
    if (Text.isEmpty())
        return QVariant();
    bool ok = false;
    int m = Text.trimmed().toInt(&ok);
    // Text that is not a whole number is treated as 0.
    if (!ok)
        m = 0;
    int id = 0;
    // A file may give the reading in tenths. With classes running from 2.5 to 5.5, "4" lies in the
    // range and is looked up as it is, while "42" lies outside and is looked up as 4.2.
    if (Classes.FirstLow <= m && m <= Classes.LastHigh)
        id = Classes.Find(m);
    else if (m >= 0)
        id = Classes.Find(m / 10.0);
    else
        return Classes.Any ? QVariant(Classes.DefaultID) : QVariant();
    return id == 0 ? QVariant() : QVariant(id);
}

// Replaces the work table with the file's lines. The result is false when the file, table name or
// columns are missing, the table cannot be created, no usable line is found or the user cancels.
// The old work table is gone in all these cases but the first.
bool ImportGinningCSVToWorkTable(const QString &TableName, const QStringList &Columns, const QString &FileName,
                                 const TProgress &Progress)
{
    if (!QFileInfo::exists(FileName) || TableName.isEmpty() || Columns.isEmpty())
        return false;
    // An open dataset could still hold the table that is about to be dropped.
    if (TovDatabase *work = dBLists::WorkDatabase)
        work->CloseDataSets();
    DropWorkTable();
    // Starts from a new file service whatever an earlier step left behind; the guard below frees
    // it on every return.
    GlobalFileIO::FreeGlobalFileIO();
    GlobalFileIO::CreateGlobalFileIO();
    const auto freeIO = qScopeGuard([] { GlobalFileIO::FreeGlobalFileIO(); });
    QStringList names;
    QList<char> types;
    // Steps over one name, type and width at a time. The condition lets the last column come
    // without a width.
    for (int i = 0; i + 1 < Columns.size(); i += 3) {
        names << Columns[i].trimmed();
        const QString t = Columns[i + 1].trimmed().toUpper();
        types << (t.isEmpty() ? 'T' : t.at(0).toLatin1());
    }
    if (!GlobalFileIO::fmGlobalFileIO()->CreateWorkTableFromStringList(TableName, Columns))
        return false;
    const TMicronClasses classes = LoadMicronClasses();
    // Either index is -1 when the caller's list lacks the column, and the row loop then skips the
    // micron lookup.
    const int micron = int(names.indexOf(QStringLiteral("Micron")));
    const int micronID = int(names.indexOf(QStringLiteral("AMicronID")));

    QStringList lines;
    for (const QString &line : TextFiles::ReadImportLines(FileName)) {
        const QString trimmed = line.trimmed();
        // Blank lines, lines starting with a semicolon and lines whose first value is empty are
        // not data.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char(',')))
            continue;
        lines << line;
    }
    if (lines.isEmpty())
        return false;

    QStringList params;
    // Parameters are numbered by column, P0, P1 and so on, and the binding below has to build the
    // same names.
    for (int c = 0; c < names.size(); ++c)
        params << QStringLiteral(":P%1").arg(c);
    const QString sql = QStringLiteral("INSERT INTO [") + TableName + QStringLiteral("] (") +
                        names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + params.join(QLatin1Char(',')) +
                        QLatin1Char(')');
    bool cancelled = false;
    // One statement prepared once, and one transaction of the work database: a row per line without a disk sync
    // each.
    TovQuery insert;
    insert.SetDatabaseName(dbUtil::CurrentWorkAlias);
    insert.SetSQL(sql);
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        for (int i = 0; i < lines.size() && !cancelled; ++i) {
            const QStringList values = SplitCommaText(lines[i]);
            dbUtil::TBoundValues bound;
            for (int c = 0; c < names.size(); ++c) {
                QVariant v;
                // The class ID is worked out from the Micron text and not read from the line. For
                // other columns a line that is too short yields an empty text and so null, and
                // surplus values are ignored.
                if (c == micronID && micron >= 0)
                    v = MicronClassFor(values.value(micron), classes);
                else
                    v = TypedValue(values.value(c), types[c]);
                bound.append({QStringLiteral("P%1").arg(c), v});
            }
            dbUtil::BindValues(insert, bound);
            insert.ExecSQL();
            if (Progress)
                Progress(int(double(i) / lines.size() * 100),
                         QStringLiteral("Record %1 of %2").arg(i).arg(lines.size()), cancelled);
        }
    });
    return !cancelled;
}

void DropWorkTable()
{
    if (TovDatabase *work = dBLists::WorkDatabase)
        work->CloseDataSets();
    // The table does not exist before the first import, so a failure to drop it is ignored.
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE ") + WorkTable);
    if (TovDatabase *work = dBLists::WorkDatabase)
        work->CloseDataSets();
}

// Lists each year once, newest first, if it has crop statistics for a crop whose type contains
// "Cotton".
QStringList CottonSeasons()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropStats.[Year] FROM CropStats INNER JOIN CropNames ON CropStats.CropId = "
                       "CropNames.CropID WHERE (CropNames.CropType LIKE :Cotton) GROUP BY CropStats.[Year] ORDER BY "
                       "CropStats.[Year] Desc"),
        {{QStringLiteral("Cotton"), QStringLiteral("*Cotton*")}});
    QStringList seasons;
    for (; !q->Eof(); q->Next())
        seasons << q->Fields()[0]->AsString();
    return seasons;
}

// Covers the current client's crops. The type is raised to upper case in the query, so the pattern
// has to be upper case too.
QList<int> CottonCropIDs()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CropID FROM CropNames WHERE ClientID = :Client AND UCase(CropType) LIKE :Cotton"),
        {{QStringLiteral("Client"), AppContext::CurrentClientID},
         {QStringLiteral("Cotton"), QStringLiteral("*COTTON*")}});
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->Fields()[0]->AsInteger();
    return ids;
}

// One row speaks for the whole file: grower, gin, units and factors are taken from the first in
// sort order. With an empty work table the result is false and Row is unchanged.
bool ReadFirstRow(TFirstRow &Row)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT GrowerID, GrowerName, Gin, PriceUnit, PriceFactor, PriceDate, WeightUnit, WeightFactor "
                       "FROM ") +
            WorkTable + QStringLiteral(" ORDER BY Pdk, Variety, ModuleNum, BaleNum"),
        {}, dbUtil::CurrentWorkAlias);
    if (q->Eof())
        return false;
    const auto text = [&](int I) { return q->Fields()[I]->AsString(); };
    Row.GrowerID = text(0);
    Row.GrowerName = text(1);
    Row.Gin = text(2);
    Row.PriceUnit = text(3);
    // A missing factor becomes an empty text, not "0"; FactorTexts then falls back to a factor of
    // 1.
    Row.PriceFactor = q->Fields()[4]->IsNull() ? QString() : q->Fields()[4]->AsString();
    Row.PriceDate = q->Fields()[5]->IsNull() ? QString() : SysUtils::DateToStr(q->Fields()[5]->AsFloat());
    Row.WeightUnit = text(6);
    Row.WeightFactor = q->Fields()[7]->IsNull() ? QString() : q->Fields()[7]->AsString();
    return true;
}

QString OnePriceUnitText()
{
    // Settings without a currency of their own take the system's.
    QString currency = SysUtils::FormatSettings().CurrencyString;
    if (currency.isEmpty())
        currency = QLocale::system().currencySymbol();
    return QStringLiteral("One Price Unit (%1)").arg(currency);
}

// Turns the file's factors round for display: a weight factor of 2 units to the kilogram becomes
// 0.5, the kilograms in one unit. MakeFactors inverts again where it needs to. A factor that is
// missing or not above 0 gives 1 with the standard unit text.
TFactorTexts FactorTexts(const TFirstRow &Row)
{
    TFactorTexts t;
    const double p = Global::SafeStrToFloat(Row.PriceFactor, 0);
    if (p > 0) {
        t.PriceFactor = 1 / p;
        if (!Row.PriceUnit.trimmed().isEmpty())
            t.PriceUnit = Row.PriceUnit.trimmed();
    } else {
        t.PriceFactor = 1;
        t.PriceUnit = OnePriceUnitText();
    }
    const QString format = QStringLiteral("ddd. d mmm yyyy");
    QString date = Row.PriceDate.trimmed();
    if (!date.isEmpty()) {
        const QString normal = Global::NormaliseDateTimeText(date, Global::idkCompactDate, true);
        TDateTime value = 0;
        // As in TypedValue, an unreadable date is replaced by today's.
        if (!SysUtils::TryStrToDate(normal, value, SysUtils::FormatSettings()))
            value = SysUtils::DateOf(SysUtils::ProgramNow());
        date = SysUtils::FormatDateTime(format, value);
    }
    // Both values are put in by one call, so a percent sign in the unit's name is not taken for a
    // placeholder.
    t.PriceUnit = QStringLiteral("%1 as at %2").arg(t.PriceUnit, date);
    const double w = Global::SafeStrToFloat(Row.WeightFactor, 0);
    if (w > 0) {
        t.WeightFactor = 1 / w;
        if (!Row.WeightUnit.trimmed().isEmpty())
            t.WeightUnit = Row.WeightUnit.trimmed();
    } else {
        t.WeightFactor = 1;
        t.WeightUnit = QStringLiteral("One Kilogram (Kg)");
    }
    return t;
}

QString TSourcePair::Text() const
{
    // For example "North - Early", or just "Early" for a line without a paddock.
    return Pdk.trimmed().isEmpty() ? Variety.trimmed() : Pdk.trimmed() + QStringLiteral(" - ") + Variety.trimmed();
}

std::vector<TSourcePair> SourcePairs()
{
    std::vector<TSourcePair> pairs;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT DISTINCT Pdk, Variety FROM ") +
                                                             WorkTable + QStringLiteral(" ORDER BY Pdk, Variety"),
                                                         {}, dbUtil::CurrentWorkAlias);
    for (; !q->Eof(); q->Next()) {
        // The texts are kept untrimmed because MarkMapped has to find the same rows by comparing
        // them exactly.
        TSourcePair p{q->Fields()[0]->AsString(), q->Fields()[1]->AsString()};
        // A pair without a variety is not offered, so it cannot be mapped through this list.
        if (!p.Variety.trimmed().isEmpty())
            pairs.push_back(p);
    }
    return pairs;
}

namespace {

// The work table condition of a module's paddock and variety: a blank one selects the rows without it.
QString PairCondition(const QString &Pdk, const QString &Variety, dbUtil::TBoundValues &Values)
{
    // In SQL an equals test does not match null, and TypedValue stores empty text as null, so a
    // blank value needs IS NULL. A value is added only along with its parameter, which keeps the
    // list in step with the statement.
    QString where;
    if (Pdk.isEmpty())
        where = QStringLiteral("(Pdk IS NULL)");
    else {
        where = QStringLiteral("(Pdk = :Pdk)");
        Values.append({QStringLiteral("Pdk"), Pdk});
    }
    if (Variety.isEmpty())
        where += QStringLiteral(" AND (Variety IS NULL)");
    else {
        where += QStringLiteral(" AND (Variety = :Variety)");
        Values.append({QStringLiteral("Variety"), Variety});
    }
    return where;
}

} // namespace

// ModuleSummaries takes the rows flagged here. A line whose flag was never set does not count as
// mapped, so its pair has to be marked before ImportModules runs.
void MarkMapped(const TSourcePair &Pair, bool Mapped)
{
    dbUtil::TBoundValues values{{QStringLiteral("Mapped"), Mapped ? 1 : 0}};
    // The variety is matched as the file gave it.
    const QString where = PairCondition(Pair.Pdk.trimmed().isEmpty() ? QString() : Pair.Pdk, Pair.Variety, values);
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ") + WorkTable + QStringLiteral(" SET RecordMapped = :Mapped WHERE ") +
                             where,
                         values, dbUtil::CurrentWorkAlias);
}

// W is the kilograms in one weight unit of the file and P the file's price units in one unit of
// currency. Weights are multiplied by W, prices per weight by X and prices per bale by C. With W
// 0.5 and P 1, 100 units at 0.80 become 50 kg at 1.60, worth 80 either way. A factor that is not
// above 0 counts as 1, so the divisions cannot fail.
TFactors MakeFactors(double PriceFactor, double WeightFactor)
{
    TFactors f;
    f.P = PriceFactor > 0 ? PriceFactor : 1;
    f.W = WeightFactor > 0 ? WeightFactor : 1;
    f.C = 1 / f.P;
    f.X = (1 / f.W) * (1 / f.P);
    return f;
}

std::vector<TModuleSummary> ModuleSummaries(const TFactors &F)
{
    QStringList discounts, premiums;
    for (const char *c : kCategories) {
        // Builds one sum over all categories, each converted to currency per kilogram. Nz is
        // needed because a single null would make the whole sum null.
        discounts << QStringLiteral("Nz(Discount%1, 0) * :X").arg(C(c));
        premiums << QStringLiteral("Nz(Premium%1, 0) * :X").arg(C(c));
    }
    const QString weight = QStringLiteral("(BaleLintWeight * :W)");
    // Module figures are repeated on each of the module's lines, so Max takes them once, while
    // bale figures differ by line and are summed. Two lines with a module lint of 450 and bales of
    // 220 and 230 give 450 both ways. The bale sums are converted here, but the module figures
    // stay in the file's units until ModuleValues.
    const QString sql =
        QStringLiteral(
            "SELECT ModuleNum, ModuleDate, Pdk, Variety, Max(Nz(ModuleWeight, 0)), Max(Nz(ModuleLintWeight, 0)), "
            "Sum(Nz(BaleLintWeight, 0) * :W), "
            "Sum(IIf(BaleNum IS NULL OR Trim(BaleNum) = '', 0, 1)), Max(Nz(ModuleLintPrice, 0)), "
            "Max(Nz(ModuleSeedWeight, 0)), Max(Nz(ModuleSeedPrice, 0)), Max(Nz(ModuleTrashWeight, 0)), "
            "Max(Nz(ModuleTrashPrice, 0)), Max(Nz(ModuleMoteWeight, 0)), Max(Nz(ModuleMotePrice, 0)), "
            "Max(Nz(GinCostPerBale, 0)), ") +
        QStringLiteral("Sum(IIf(BaleLintWeight IS NULL, 0, (%1) * %2)), ")
            .arg(discounts.join(QLatin1String(" + ")), weight) +
        QStringLiteral("Sum(IIf(BaleLintWeight IS NULL, 0, (%1) * %2)), ")
            .arg(premiums.join(QLatin1String(" + ")), weight) +
        QStringLiteral("Sum(IIf(BaleLintWeight IS NULL OR BasePrice IS NULL, 0, %1 * (BasePrice * :X))) FROM ")
            .arg(weight) +
        WorkTable +
        QStringLiteral(" WHERE RecordMapped <> 0 GROUP BY ModuleNum, ModuleDate, Pdk, Variety "
                       "ORDER BY ModuleNum, ModuleDate, Pdk, Variety");
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(sql, {{QStringLiteral("W"), F.W}, {QStringLiteral("X"), F.X}}, dbUtil::CurrentWorkAlias);
    std::vector<TModuleSummary> modules;
    for (; !q->Eof(); q->Next()) {
        // Reads by position, so a change to the SELECT list has to be carried through all the
        // indexes below.
        const auto f = [&](int I) { return q->Fields()[I]->AsFloat(); };
        TModuleSummary m;
        m.ModuleNum = q->Fields()[0]->AsString();
        // Seventeen digits carry the date number through text without loss; ModuleDate turns it
        // back. A missing date becomes an empty text.
        m.ModuleDate = q->Fields()[1]->IsNull() ? QString() : QString::number(q->Fields()[1]->AsFloat(), 'g', 17);
        m.Pdk = q->Fields()[2]->AsString();
        m.Variety = q->Fields()[3]->AsString();
        m.ModuleWeightKg = f(4);
        m.ModuleLintKg = f(5);
        m.BalesTotalLintKg = f(6);
        // Counts the lines that have a bale number. Zero means the file gives module totals only,
        // and the later steps then use those.
        m.BaleCount = q->Fields()[7]->AsInteger();
        m.ModuleLintPricePerKg = f(8);
        m.SeedKg = f(9);
        m.SeedPricePerKg = f(10);
        m.TrashKg = f(11);
        m.TrashPricePerKg = f(12);
        m.MoteKg = f(13);
        m.MotePricePerKg = f(14);
        m.GinningCostPerBale = f(15);
        m.LintDiscounts = f(16);
        m.LintPremiums = f(17);
        m.GrossBaleLintIncome = f(18);
        modules.push_back(m);
    }
    return modules;
}

// Weights and prices are rounded before they are multiplied, so the stored amounts can be
// recalculated from the stored figures. Changing the order of the steps can change results by
// cents.
TModuleValues ModuleValues(const TModuleSummary &M, const TFactors &F)
{
    TModuleValues v;
    const double moduleKg = R0(M.ModuleWeightKg * F.W);
    const double moduleLint = R0(M.ModuleLintKg * F.W);
    // Not multiplied by W: the query has already converted this sum.
    const double balesLint = R0(M.BalesTotalLintKg);
    const double lintPrice = R2(M.ModuleLintPricePerKg * F.X);
    // The bales' own weights are preferred to the module's lint figure whenever bales are listed.
    v.Lint = M.BaleCount > 0 ? balesLint : moduleLint;
    v.Seed = R0(M.SeedKg * F.W);
    v.Trash = R0(M.TrashKg * F.W);
    v.Mote = R0(M.MoteKg * F.W);
    v.SeedPrice = R2(M.SeedPricePerKg * F.X);
    v.TrashPrice = R2(M.TrashPricePerKg * F.X);
    v.MotePrice = R2(M.MotePricePerKg * F.X);
    // A price per bale depends on the currency but not on the weight unit, hence C and not X.
    v.GinCost = R2(M.GinningCostPerBale * F.C);
    const double parts = v.Seed + v.Trash + v.Mote;
    // The total may not be less than its parts. A module weighed at 1000 kg with 400 lint, 550
    // seed and 100 trash gets 1050, and its turn-out is 400 / 1050, or 38.1 percent.
    v.Total = std::max({moduleKg, moduleLint + parts, balesLint + parts});
    v.TurnOut = v.Total <= 0 ? 0 : R2(v.Lint / v.Total * 100);
    v.Discounts = R2(M.LintDiscounts);
    // ImportModules stores this figure per kilogram and not the total.
    v.DiscountsPerKg = R2(Div(v.Discounts, v.Lint));
    v.Premiums = R2(M.LintPremiums);
    v.PremiumsPerKg = R2(Div(v.Premiums, v.Lint));
    // With bales the gross is the sum over their own prices; otherwise it is the module's lint at
    // the module's price.
    v.GrossLint = M.BaleCount > 0 ? R2(M.GrossBaleLintIncome) : R2(v.Lint * lintPrice);
    // Discounts are held as positive amounts and subtracted here.
    v.NetLint = v.GrossLint - v.Discounts + v.Premiums;
    v.UnitPriceLint = R2(Div(v.NetLint, v.Lint));
    // Adds the by-products to the net lint and takes off the ginning charge for each bale. Seed of
    // 550 kg at 0.30, net lint of 800 and two bales at 50 give 165 + 800 - 100 = 865.
    v.NetModule =
        R2(v.Seed * v.SeedPrice + v.NetLint + v.Trash * v.TrashPrice + v.Mote * v.MotePrice - M.BaleCount * v.GinCost);
    v.UnitPrice = R2(Div(v.NetModule, v.Total));
    return v;
}

TBaleValues BaleValues(const TBaleRow &B, const TFactors &F)
{
    TBaleValues v;
    v.Lint = R0(B.LintKg * F.W);
    v.Price = R2(B.PricePerKg * F.X);
    v.Gross = R2(v.Price * v.Lint);
    double net = v.Gross;
    for (int i = 0; i < CategoryCount; ++i) {
        v.Discounts[i] = R2(B.Discounts[i] * F.X);
        v.Premiums[i] = R2(B.Premiums[i] * F.X);
        net -= R2(v.Discounts[i] * v.Lint);
        net += R2(v.Premiums[i] * v.Lint);
    }
    v.Net = R2(net);
    return v;
}

// With 60 modules written, commits come after 25, after 50 and at the end.
constexpr int ModulesPerCommit = 25;

// A callback told of each stage of a module: 1 after the earlier import is deleted, 2 after the
// harvest record is inserted, 3 after each bale with the running count. It is empty unless set. If
// it throws, the module fails as it would on a database error.
std::function<void(int, int)> &FaultHook()
{
    static std::function<void(int, int)> hook;
    return hook;
}

namespace {

void Fault(int Step, int Count = 0)
{
    if (FaultHook())
        FaultHook()(Step, Count);
}

// The module date: the stored date, or today when it is missing or not above 0.
TDateTime ModuleDate(const QString &Stored)
{
    bool ok = false;
    const double d = Stored.toDouble(&ok);
    // The time of day is cut off, and an empty text fails the conversion and so gives today.
    return ok && d > 0 ? SysUtils::DateOf(d) : SysUtils::DateOf(SysUtils::ProgramNow());
}

// Copies the module's lines into CottRecs under the harvest record's key. It runs inside the
// savepoint of ImportModules, so a failing bale takes its harvest record with it.
void WriteBales(const TModuleSummary &M, const TFactors &F, int HarvRecsKey)
{
    QStringList cols;
    for (const char *c : kCategories)
        cols << QStringLiteral("Nz(Discount%1, 0)").arg(C(c));
    for (const char *c : kCategories)
        cols << QStringLiteral("Nz(Premium%1, 0)").arg(C(c));
    dbUtil::TBoundValues where{{QStringLiteral("Module"), M.ModuleNum}};
    const QString pair = PairCondition(M.Pdk, M.Variety, where);
    // The result is read by position: 0 to 2 are weight, micron class and price, 3 to 7 the codes,
    // 8 to 14 the discounts, 15 to 21 the premiums and 22 the bale number.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Nz(BaleLintWeight, 0.0), AMicronID, Nz(BasePrice, 0), Grade, Colour, Leaf, Staple, "
                       "Strength, ") +
            cols.join(QLatin1String(", ")) + QStringLiteral(", BaleNum FROM ") + WorkTable +
            QStringLiteral(" WHERE (ModuleNum = :Module) AND ") + pair + QStringLiteral(" ORDER BY BaleNum"),
        where, dbUtil::CurrentWorkAlias);
    // Eleven fixed names come before the category columns, and the values below rely on that:
    // discounts start at names[11] and premiums follow them. A name added here moves both.
    QStringList names{QStringLiteral("ClientID"),   QStringLiteral("HarvRecsKey"), QStringLiteral("LintKg"),
                      QStringLiteral("MicronID"),   QStringLiteral("GradeCode"),   QStringLiteral("ColourCode"),
                      QStringLiteral("LeafCode"),   QStringLiteral("StapleCode"),  QStringLiteral("StrengthCode"),
                      QStringLiteral("PricePerKg"), QStringLiteral("GrossIncome")};
    for (const char *c : kCategories)
        names << C(c) + QStringLiteral("Discounts");
    for (const char *c : kCategories)
        names << C(c) + QStringLiteral("Premiums");
    names << QStringLiteral("NetIncome") << QStringLiteral("BaleNumbers") << QStringLiteral("URI");
    QStringList params;
    for (const QString &n : names)
        params << QLatin1Char(':') + n;
    const QString insert = QStringLiteral("INSERT INTO CottRecs (") + names.join(QLatin1Char(',')) +
                           QStringLiteral(") VALUES (") + params.join(QLatin1Char(',')) + QLatin1Char(')');
    // One statement serves all bales, with new values bound for each.
    TovQuery statement;
    statement.SetDatabaseName(dbUtil::CurrentDataAlias);
    statement.SetSQL(insert);
    int count = 0;
    for (; !q->Eof(); q->Next()) {
        const auto fld = [&](int I) { return q->Fields()[I]; };
        TBaleRow row;
        row.LintKg = fld(0)->AsFloat();
        row.PricePerKg = fld(2)->AsFloat();
        for (int i = 0; i < CategoryCount; ++i) {
            row.Discounts[i] = fld(8 + i)->AsFloat();
            row.Premiums[i] = fld(8 + CategoryCount + i)->AsFloat();
        }
        const TBaleValues v = BaleValues(row, F);
        // An empty code is stored as null, like a missing one.
        const auto code = [&](int I) {
            return fld(I)->IsNull() || fld(I)->AsString().isEmpty() ? QVariant() : QVariant(fld(I)->AsString());
        };
        QString bale = fld(8 + 2 * CategoryCount)->AsString();
        // Happens when a module has both numbered and unnumbered lines, since WriteBales is not
        // called for a module without any bale number.
        if (bale.trimmed().isEmpty())
            bale = QStringLiteral("Unknown");
        dbUtil::TBoundValues values{{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                                    {QStringLiteral("HarvRecsKey"), HarvRecsKey},
                                    {QStringLiteral("LintKg"), v.Lint},
                                    {QStringLiteral("MicronID"), fld(1)->IsNull() || fld(1)->AsInteger() == 0
                                                                     ? QVariant()
                                                                     : QVariant(fld(1)->AsInteger())},
                                    {QStringLiteral("GradeCode"), code(3)},
                                    {QStringLiteral("ColourCode"), code(4)},
                                    {QStringLiteral("LeafCode"), code(5)},
                                    {QStringLiteral("StapleCode"), code(6)},
                                    {QStringLiteral("StrengthCode"), code(7)},
                                    {QStringLiteral("PricePerKg"), v.Price},
                                    {QStringLiteral("GrossIncome"), v.Gross}};
        for (int i = 0; i < CategoryCount; ++i)
            values.append({names[11 + i], v.Discounts[i]});
        for (int i = 0; i < CategoryCount; ++i)
            values.append({names[11 + CategoryCount + i], v.Premiums[i]});
        values.append({QStringLiteral("NetIncome"), v.Net});
        values.append({QStringLiteral("BaleNumbers"), bale.left(10).trimmed()});
        values.append({QStringLiteral("URI"), URI::GenerateURI()});
        dbUtil::BindValues(statement, values);
        statement.ExecSQL();
        Fault(3, ++count);
    }
}

// Deletes the harvest records that an earlier import of the module wrote into the field, with their bales.
void DeleteEarlierImport(const TField &Field, const QString &Season, const QString &Module, const TImportInput &Input)
{
    // Finds what ImportModules wrote before: it puts the module number in both Receipt and Class
    // and sets PABRID to 0. A record that differs in any of these is left alone.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral(
            "SELECT HarvRecsKey FROM HarvRecs WHERE Receipt = :Module AND Class = :Module AND ClientID = :Client AND "
            "PdkID = :Pdk AND [Year] = :Year AND CropID = :Crop AND VarietyID = :Variety AND PABRID = 0"),
        {{QStringLiteral("Module"), Module},
         {QStringLiteral("Client"), AppContext::CurrentClientID},
         {QStringLiteral("Pdk"), Field.PdkID},
         {QStringLiteral("Year"), Season},
         {QStringLiteral("Crop"), Field.CropID},
         {QStringLiteral("Variety"), Field.VarietyID}});
    // The keys are collected first, so that records are not deleted from the table while the query
    // is still reading it.
    QList<int> keys;
    for (; !q->Eof(); q->Next())
        keys << q->Fields()[0]->AsInteger();
    // Each record through a live query of its own, by which the deletion knows its table.
    for (const int key : keys) {
        TovQuery record;
        record.SetDatabaseName(dbUtil::CurrentDataAlias);
        record.SetSQL(QStringLiteral("SELECT * FROM HarvRecs WHERE HarvRecsKey = :Key"));
        record.SetRequestLive(true);
        dbUtil::BindValues(record, {{QStringLiteral("Key"), key}});
        record.Open();
        record.SetName(QStringLiteral("HarvRecs"));
        // A record that has gone in the meantime is passed over. DeleteRecord is called without a
        // test, so the caller has to supply it.
        if (!record.Eof())
            Input.DeleteRecord(&record);
    }
}

} // namespace

// Writes every mapped module for which FindField finds a field and returns how many were written.
// If a module fails, the error reaches the caller after the modules before it have been committed.
TImportResult ImportModules(const TImportInput &Input)
{
    TImportResult result;
    const TFactors f = MakeFactors(Input.PriceFactor, Input.WeightFactor);
    // All totals are read before the first write, and their number gives the progress its end
    // point.
    const std::vector<TModuleSummary> modules = ModuleSummaries(f);
    const int n = int(modules.size());
    const int recsID = dbRecs::GetRecsIDForTableName(QStringLiteral("HarvRecs"));
    const int activity = dbRecs::GetActivityIDForTableName(QStringLiteral("HarvRecs"));
    // Each module in a savepoint of a transaction committed every ModulesPerCommit modules: a failing module is
    // undone alone, and a cut-off run leaves every module as it was or whole. Inside a caller's transaction the
    // caller decides its end.
    TDatabase *db = dbUtil::MainDatabaseObject();
    // False inside a caller's transaction; this function then neither starts nor commits one.
    const bool own = !db->InTransaction();
    int inBatch = 0;
    const auto commit = [&] {
        if (own && db->InTransaction())
            db->Commit();
        inBatch = 0;
    };
    try {
        for (int k = 0; k < n; ++k) {
            const TModuleSummary &m = modules[size_t(k)];
            TField field;
            // A module without a matching field is skipped and not counted, but progress still
            // moves on.
            if (Input.FindField && Input.FindField(m.Pdk, m.Variety, field)) {
                const TModuleValues v = ModuleValues(m, f);
                const TDateTime date = ModuleDate(m.ModuleDate);
                // Receipt and class hold ten characters.
                const QString module = m.ModuleNum.left(10);
                // Started just before a write, so the first module after a commit opens the next
                // batch and skipped modules open nothing.
                if (own && !db->InTransaction())
                    db->StartTransaction();
                dbUtil::RunInSavepoint(db, [&] {
                    // Has to come before the insert, because the new record would match the same
                    // search and be deleted too. Inside the savepoint, a later failure brings the
                    // earlier import back.
                    DeleteEarlierImport(field, Input.Season, module, Input);
                    Fault(1);
                    // The bales refer to the harvest record by this key; the job number is a
                    // separate ID from the same counter.
                    const int key = Formulae::GetNextPrimaryID();
                    const int jobNo = Formulae::GetNextPrimaryID();
                    dbUtil::ExecBoundSQL(
                        QStringLiteral(
                            "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, CropID, "
                            "VarietyID, "
                            "Receipt, Class, HarvDestID, PackID, HarvRecsKey, PABRID, URI, TotUnits, TotCottonUnits, "
                            "SeedKg, "
                            "SeedPricePerKg, TrashKg, TrashPricePerKg, MoteKg, MotePricePerKg, GinningCostPerBale, "
                            "TurnOut, "
                            "Discounts, Premiums, UnitPriceLint, UnitPrice) VALUES (:Client, :JobNo, :Pdk, :Year, "
                            ":Code, 0, "
                            ":Date, :Crop, :Variety, :Module, :Module, :Dest, 0, :Key, 0, :URI, :Total, :Lint, :Seed, "
                            ":SeedPrice, :Trash, :TrashPrice, :Mote, :MotePrice, :GinCost, :TurnOut, :Discounts, "
                            ":Premiums, "
                            ":UnitPriceLint, :UnitPrice)"),
                        {{QStringLiteral("Client"), AppContext::CurrentClientID},
                         {QStringLiteral("JobNo"), jobNo},
                         {QStringLiteral("Pdk"), field.PdkID},
                         {QStringLiteral("Year"), Input.Season},
                         {QStringLiteral("Code"), field.CropCode},
                         {QStringLiteral("Date"), double(date)},
                         {QStringLiteral("Crop"), field.CropID},
                         {QStringLiteral("Variety"), field.VarietyID},
                         {QStringLiteral("Module"), module},
                         {QStringLiteral("Dest"), Input.HarvDestID},
                         {QStringLiteral("Key"), key},
                         {QStringLiteral("URI"), URI::GenerateURI()},
                         {QStringLiteral("Total"), v.Total},
                         {QStringLiteral("Lint"), v.Lint},
                         {QStringLiteral("Seed"), v.Seed},
                         {QStringLiteral("SeedPrice"), v.SeedPrice},
                         {QStringLiteral("Trash"), v.Trash},
                         {QStringLiteral("TrashPrice"), v.TrashPrice},
                         {QStringLiteral("Mote"), v.Mote},
                         {QStringLiteral("MotePrice"), v.MotePrice},
                         {QStringLiteral("GinCost"), v.GinCost},
                         {QStringLiteral("TurnOut"), v.TurnOut},
                         {QStringLiteral("Discounts"), v.DiscountsPerKg},
                         {QStringLiteral("Premiums"), v.PremiumsPerKg},
                         {QStringLiteral("UnitPriceLint"), v.UnitPriceLint},
                         {QStringLiteral("UnitPrice"), v.UnitPrice}});
                    Fault(2);
                    // A module without bale numbers gets its harvest record only, based on the
                    // module's own figures.
                    if (m.BaleCount > 0)
                        WriteBales(m, f, key);
                    dbRecs::TRecsIDSet kinds;
                    kinds.set(size_t(recsID));
                    // Comes after the record and its bales are written, and within the savepoint,
                    // so costs and diary are undone together with a module that fails.
                    PadWizGlobals::UpdateCostsAndDiaryForRecord(activity, field.PdkID, Input.Season, true, kinds, 0,
                                                                field.CropCode, date);
                });
                // Reached only when the savepoint succeeded, so failed modules are not counted.
                ++result.Modules;
                if (++inBatch >= ModulesPerCommit)
                    commit();
            }
            if (Input.Progress) {
                // Counts the module just handled, so the last one shows 100. A cancel stops before
                // the next module and keeps those already written.
                Input.Progress(int(double(k + 1) / n * 100), result.Cancelled);
                if (result.Cancelled)
                    break;
            }
        }
        // Commits the last batch, which is usually not full, also after a cancel.
        commit();
    } catch (...) {
        // The modules before the failing one stay.
        commit();
        throw;
    }
    if (!result.Cancelled)
        ListRefresh::MarkListChanged(7);
    return result;
}

} // namespace GinningResults
