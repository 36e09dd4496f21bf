/*
 * Imports cotton bale records from a delimited file and keeps bale and module money in step. A
 * file is parsed into headings and lines, its headings are matched to targets, and Import writes
 * each line to CottRecs under the HarvRecs row whose Receipt is the module number. The same bale
 * formula serves the import, single bale posts and averages spread over modules. BaleSums adds up
 * a module's bales, and its result feeds WriteModuleTotals or ModuleFigures, which WriteModule
 * then stores. PostBale and DeleteBale change bales only, so the module's totals need a separate
 * write.
 */
#include "vek/inventory/CottonGinning.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Delimited.h"
#include "platform/rtl/TextFiles.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace CottonGinning {

const QString ModuleTarget = QStringLiteral("* Module Number");
const QString BaleTarget = QStringLiteral("* Bale Number");
const QString LintTarget = QStringLiteral("Bale Weight (Lint Kg)");
const QString MicronTarget = QStringLiteral("Micronaire Range");
const QString PriceTarget = QStringLiteral("Base Price/Kg");
const QString GrossTarget = QStringLiteral("Gross Income");

namespace {

// Marks this importer's rows in ImportInfo. SavedMapping reads by it and SaveMapping deletes by
// it, so a changed value would no longer find the mappings already stored.
constexpr int kImportType = 9;

void Fault(int Step)
{
    // Does nothing while no hook is set. A hook may throw, which makes the surrounding work fail
    // at that step.
    if (FaultHook())
        FaultHook()(Step);
}

// The index of a name is also the index into the Discounts and Premiums arrays, and the column
// names are made by adding "Discounts" or "Premiums" to it. The order matters: the last entry has
// its own sign in the bale formula, and CodeCategory counts on Strength being at 5.
const char *const kCategories[CategoryCount] = {"Grade", "Colour", "Leaf", "Staple", "Micron", "Strength", "Other"};

// The bale fields that hold money per kilogram or per bale: kept to 4 decimal places when imported.
bool IsMoneyField(const QString &Name)
{
    return Name.endsWith(QLatin1String("Discounts"), Qt::CaseInsensitive) ||
           Name.endsWith(QLatin1String("Premiums"), Qt::CaseInsensitive) ||
           Name.compare(QLatin1String("PricePerKg"), Qt::CaseInsensitive) == 0;
}

// The fields of CottRecs with their types and sizes, as the table has them.
struct TColumn {
    QString Name;
    TFieldType Type = ftUnknown;
    int Size = 0;
};
QList<TColumn> BaleColumns()
{
    // The condition is never true, so the query gives the columns without reading any bale.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM CottRecs WHERE 1 = 0"));
    QList<TColumn> columns;
    for (TField *f : q->Fields())
        columns.append({f->FieldName(), f->DataType(), f->Size()});
    return columns;
}

// The sum of the seven discount (or premium) fields of a bale, empty ones as 0.
QString CategorySum(const QString &Kind, const QString &Alias = QString())
{
    QStringList parts;
    // A sum with one empty term would be empty in SQL, so each field is replaced by 0 when it is
    // Null.
    for (const char *c : kCategories)
        parts.append(QStringLiteral("IIf(%1%2%3 Is Null, 0, %1%2%3)").arg(Alias, QLatin1String(c), Kind));
    return QLatin1Char('(') + parts.join(QLatin1String(" + ")) + QLatin1Char(')');
}

// The statement expression of the bale formula over the row's own fields.
QString NetIncomeExpression()
{
    // This is NetIncome written as SQL for SaveAverages. The two must be changed together, or a
    // bale's net income would depend on which of them last wrote it.
    QStringList parts{QStringLiteral("IIf(GrossIncome Is Null, 0, GrossIncome)")};
    for (int i = 0; i < CategoryCount; ++i) {
        const QString d = QLatin1String(kCategories[i]) + QLatin1String("Discounts");
        // The discounts are subtracted, except that of the last category, which is added, as in
        // NetIncome.
        parts.append((i == CategoryCount - 1 ? QStringLiteral("+ ") : QStringLiteral("- ")) +
                     QStringLiteral("IIf(LintKg Is Null, 0, LintKg) * IIf(%1 Is Null, 0, %1)").arg(d));
    }
    for (const char *c : kCategories)
        parts.append(QStringLiteral("+ IIf(LintKg Is Null, 0, LintKg) * IIf(%1Premiums Is Null, 0, %1Premiums)")
                         .arg(QLatin1String(c)));
    return parts.join(u' ');
}

double Number(const QString &Text, double Default)
{
    double v = 0;
    // Text that is not a number gives Default. Callers choose it to suit: 0 where a missing value
    // counts as nothing, -1 where it must be told apart from a real 0.
    return SysUtils::TryStrToFloat(Global::ToLocalDecimalSeparator(Text.trimmed()), v) ? v : Default;
}

// The standard weight of one bale: the bale unit's scale in kilograms (metric) or the scale of bales (imperial).
double StandardBaleWeight()
{
    if (!Units::UseMetricUnits)
        return Units::GetUnitScale(37);
    const double scale = Units::GetUnitScale(9);
    // Converts the scale only when the two units are compatible; otherwise the scale is used as it
    // stands.
    return Units::UnitsCompatible(9, 2) ? Units::UnitConvert(9, 2, scale) : scale;
}

// The log of a run.
class TLog {
public:
    explicit TLog(const QString &FileName) : FFileName(FileName) {}
    void Add(const QString &Kind, const QString &Text)
    {
        Start();
        // Only entries of the kind "Error" are counted, and this count becomes the Errors figure
        // of the import result.
        if (Kind == QLatin1String("Error"))
            ++Errors;
        // The kind and its semicolon are padded to 13 characters so that the texts line up:
        // "Error;" gets 7 blanks.
        Lines.append(QString(Kind + QLatin1Char(';')).leftJustified(13, u' ') + Text);
    }
    void Summary(const QString &Text)
    {
        Start();
        Lines.append(QString(38, u' ') + Text);
    }
    QStringList Lines;
    int Errors = 0;

private:
    void Start()
    {
        // Any line already there means that the headings have been written.
        if (!Lines.isEmpty())
            return;
        Lines.append(QStringLiteral("The following events were logged when importing: ") + FFileName);
        Lines.append(QStringLiteral("The first event was logged on: ") +
                     SysUtils::DateTimeToStr(dbUtil::GetCurrentDateTime()));
    }
    QString FFileName;
};

// Thrown for a line that cannot be imported. Import catches it inside its line loop, so the line
// is logged and the next one follows, unlike other exceptions, which end the run.
struct TLineFailure {
    QString Message;
};

} // namespace

std::function<void(int)> &FaultHook()
{
    // The hook is created on the first call and returned by reference, so a caller sets it by
    // assigning to the result.
    static std::function<void(int)> hook;
    return hook;
}

QStringList SplitLine(const QString &Line)
{
    return Delimited::SplitRecord(Line);
}

int TGinningFile::Column(const QString &Heading) const
{
    // The heading must match exactly, including case; -1 when it is not there.
    return Headings.indexOf(Heading);
}

TGinningFile ParseLines(const QStringList &FileLines, const QString &FileName)
{
    TGinningFile file;
    file.FileName = FileName;
    // No lines at all give a file with just its name, without headings or lines.
    if (FileLines.isEmpty())
        return file;
    file.Headings = SplitLine(FileLines.first());
    // The first line holds the headings, so the data starts at index 1. Lines with nothing but
    // blanks are dropped.
    for (int i = 1; i < FileLines.size(); ++i)
        if (!FileLines[i].trimmed().isEmpty())
            file.Lines.append(SplitLine(FileLines[i]));
    for (int c = 0; c < file.Headings.size(); ++c) {
        const QString h = file.Headings[c].toLower();
        const int blank = h.indexOf(u' ');
        // The heading is compared in lower case with its first blank removed, so "Gin ID" and
        // "GINID" both match.
        if ((blank < 0 ? h : QString(h).remove(blank, 1)) != QLatin1String("ginid"))
            continue;
        // The gin is the first value in that column that is not empty. Lines shorter than the
        // column are passed over, and later columns with the same heading are not looked at.
        for (const QStringList &line : file.Lines)
            if (c < line.size() && !line[c].isEmpty()) {
                file.Gin = line[c];
                break;
            }
        break;
    }
    return file;
}

bool LoadFile(const QString &Path, TGinningFile &File)
{
    QString text;
    try {
        text = TextFiles::ReadImportText(Path);
    } catch (const EInOutError &) {
        // Turns the read error into a message that names the file.
        throw Exception(QStringLiteral("Cannot open file \"%1\"").arg(Path));
    }
    // A quoted value may hold a line end: the file's lines are its records.
    const QStringList lines = Delimited::SplitRecordTexts(text);
    File = ParseLines(lines, Path);
    // False means that the file was read but held no records; a file that cannot be opened throws
    // instead.
    return !lines.isEmpty();
}

QStringList Targets()
{
    // Columns that are not offered under their own names, in lower case to match the test below.
    // Several are keys or results that Import works out itself, and lint weight, micronaire and
    // gross income have a named target instead.
    static const QSet<QString> left{QStringLiteral("clientid"),   QStringLiteral("uri"),
                                    QStringLiteral("guid"),       QStringLiteral("harvrecskey"),
                                    QStringLiteral("balenumbers"), QStringLiteral("lintkg"),
                                    QStringLiteral("micronid"),   QStringLiteral("netincome"),
                                    QStringLiteral("grossincome"), QStringLiteral("autorecid")};
    QStringList targets{ModuleTarget, BaleTarget, LintTarget, MicronTarget, PriceTarget, GrossTarget};
    for (const TColumn &c : BaleColumns())
        if (!left.contains(c.Name.toLower()))
            targets.append(c.Name);
    std::sort(targets.begin(), targets.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return targets;
}

QStringList SavedMapping(const QStringList &Headings)
{
    QStringList fields(Headings.size());
    const QStringList targets = Targets();
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SourceField, DestField FROM ImportInfo WHERE ImportType = :Type"),
        {{QStringLiteral("Type"), kImportType}});
    for (; !q->Eof(); q->Next()) {
        const QString dest = q->Fields()[1]->AsString();
        // A stored target that is no longer offered is ignored, and its heading stays unmapped.
        if (!targets.contains(dest))
            continue;
        // Headings match without regard to case. A heading that occurs twice in the file gets the
        // same target twice, which MappingProblem then reports.
        for (int i = 0; i < Headings.size(); ++i)
            if (Headings[i].compare(q->Fields()[0]->AsString(), Qt::CaseInsensitive) == 0)
                fields[i] = dest;
    }
    return fields;
}

// Gives the text of the first problem found, or an empty text when the mapping can be used.
// Unmapped headings are allowed and skipped, but a target may be chosen only once, and module and
// bale number are both needed to find the record.
QString MappingProblem(const QStringList &Fields)
{
    QSet<QString> seen;
    for (const QString &f : Fields) {
        if (f.isEmpty())
            continue;
        if (seen.contains(f))
            return QStringLiteral("Field \"%1\" is already selected").arg(f);
        seen.insert(f);
    }
    if (!seen.contains(ModuleTarget))
        return QStringLiteral("Cannot import data without \"Module Number\" field");
    if (!seen.contains(BaleTarget))
        return QStringLiteral("Cannot import data without \"Bale Number\" field");
    return QString();
}

void SaveMapping(const QStringList &Headings, const QStringList &Fields)
{
    // The old mapping is deleted and the new one inserted in one transaction, so that a failure
    // between the two does not leave the user without a mapping.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ImportInfo WHERE ImportType = :Type"),
                             {{QStringLiteral("Type"), kImportType}});
        Fault(1);
        for (int i = 0; i < Headings.size() && i < Fields.size(); ++i) {
            // Headings without a target are not stored, so SavedMapping leaves them empty the next
            // time.
            if (Headings[i].isEmpty() || Fields[i].isEmpty())
                continue;
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, DestField) VALUES "
                                                "(:Type, :Source, :Dest)"),
                                 {{QStringLiteral("Type"), kImportType},
                                  {QStringLiteral("Source"), Headings[i].left(50)},
                                  {QStringLiteral("Dest"), Fields[i]}});
            Fault(2);
        }
    });
}

QStringList CottonSeasons()
{
    // Asks for seasons that have a crop whose type contains "Cotton". The asterisk is the Access
    // wildcard, and the grouping gives a season once however many crops it has.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT CropStats.[Year] FROM CropStats INNER JOIN CropNames ON CropStats.CropId = "
                       "CropNames.CropID WHERE (CropNames.CropType LIKE '*Cotton*') GROUP BY CropStats.[Year] ORDER "
                       "BY CropStats.[Year] Desc"));
    QStringList seasons;
    for (; !q->Eof(); q->Next())
        seasons.append(q->Fields()[0]->AsString());
    return seasons;
}

QString CategoryName(int Category)
{
    return QLatin1String(kCategories[Category]);
}

// Starts from the gross income and applies the rates per kilogram of lint. For 200 kg, a gross of
// 500, a Grade discount of 0.10, an Other discount of 0.05 and a Grade premium of 0.02 it gives
// 500 - 20 + 10 + 4 = 494.
double NetIncome(const TBaleMoney &B)
{
    double net = B.GrossIncome;
    for (int i = 0; i < CategoryCount - 1; ++i)
        net -= B.LintKg * B.Discounts[i];
    net += B.LintKg * B.Discounts[CategoryCount - 1];
    for (double p : B.Premiums)
        net += B.LintKg * p;
    return net;
}

TBaleSums BaleSums(int HarvRecsKey)
{
    const QString lint = QStringLiteral("IIf(LintKg Is Null, 0, LintKg)");
    // Sums without grouping give one row even when the module has no bales, so there is no test
    // for the end of the query.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Count(*), SUM(LintKg) AS TotLintKg, SUM(GrossIncome) AS TotGrossIncome, SUM(NetIncome) "
                       "AS TotNetIncome, SUM(%1 * %2), SUM(%1 * %3), SUM(IIf(BaleNumbers Is Null OR BaleNumbers = '', "
                       "0, 1)) FROM CottRecs WHERE HarvRecsKey = :Key")
            .arg(lint, CategorySum(QStringLiteral("Discounts")), CategorySum(QStringLiteral("Premiums"))),
        {{QStringLiteral("Key"), HarvRecsKey}});
    TBaleSums s;
    s.HasBales = q->Fields()[0]->AsInteger() > 0;
    s.TotLintKg = q->Fields()[1]->AsFloat();
    s.TotGrossIncome = q->Fields()[2]->AsFloat();
    s.TotNetIncome = q->Fields()[3]->AsFloat();
    // The averages are weighted by lint. A bale of 100 kg with discounts of 0.10 and one of 300 kg
    // with 0.02 give (10 + 6) / 400 = 0.04. Without lint the division is left out.
    if (s.TotLintKg != 0) {
        s.AvgDiscounts = q->Fields()[4]->AsFloat() / s.TotLintKg;
        s.AvgPremiums = q->Fields()[5]->AsFloat() / s.TotLintKg;
    }
    // Counts only bales that have a number, so it can be 0 while HasBales is true.
    s.BaleCount = q->Fields()[6]->AsInteger();
    return s;
}

void WriteModuleTotals(int HarvRecsKey, const TBaleSums &Sums, bool WithTotals, int GinDestID)
{
    // The lint price is the net income spread over the lint: 1200 over 600 kg gives 2. It is 0
    // when there is no lint.
    const double price = Sums.TotLintKg != 0 ? Sums.TotNetIncome / Sums.TotLintKg : 0;
    dbUtil::TBoundValues values{{QStringLiteral("Key"), HarvRecsKey},
                                {QStringLiteral("Disc"), Sums.AvgDiscounts},
                                {QStringLiteral("Prem"), Sums.AvgPremiums},
                                {QStringLiteral("Price"), price}};
    QString sql = QStringLiteral("UPDATE HarvRecs SET Discounts = :Disc, Premiums = :Prem, UnitPriceLint = :Price");
    // Import asks for the weight totals too, while SaveAverages changes only prices and leaves
    // them alone. Turn-out is lint as a percentage of the module's weight: 600 of 1500 gives 40,
    // and an empty or zero weight gives 0.
    if (WithTotals) {
        sql += QStringLiteral(", TotCottonUnits = :Lint, TurnOut = IIf(TotUnits Is Null OR TotUnits = 0, 0, :Lint / "
                              "TotUnits * 100)");
        values.append({QStringLiteral("Lint"), Sums.TotLintKg});
        if (GinDestID > 0) {
            // The chosen gin only fills an empty destination; one already set on the module is
            // kept.
            sql += QStringLiteral(", HarvDestID = IIf(HarvDestID Is Null OR HarvDestID = 0, :Gin, HarvDestID)");
            values.append({QStringLiteral("Gin"), GinDestID});
        }
    }
    dbUtil::ExecBoundSQL(sql + QStringLiteral(" WHERE HarvRecsKey = :Key"), values);
}

TImportResult Import(const TGinningFile &File, const QStringList &Fields, const QString &Season, int GinDestID)
{
    // Runs the whole file in one transaction. A line that fails its checks is logged and skipped,
    // and other exceptions abandon the run. The module totals follow after the last line, when the
    // bales they add up are in place. Fields holds the target for each file column, by position.
    TImportResult result;
    TLog log(QFileInfo(File.FileName).fileName().isEmpty() ? File.FileName : File.FileName);
    const TDateTime started = dbUtil::GetCurrentDateTime();
    auto column = [&](const QString &Target) { return Fields.indexOf(Target); };
    // A target that is not mapped (-1) or a line shorter than the others reads as an empty text.
    auto value = [](const QStringList &Line, int Column) {
        return Column >= 0 && Column < Line.size() ? Line[Column] : QString();
    };
    const int moduleCol = column(ModuleTarget), baleCol = column(BaleTarget), lintCol = column(LintTarget),
              micronCol = column(MicronTarget), priceCol = column(PriceTarget), grossCol = column(GrossTarget);
    // Keyed by the lower-case name, so a mapped field is found whatever its case.
    std::map<QString, TColumn> tableColumns;
    for (const TColumn &c : BaleColumns())
        tableColumns[c.Name.toLower()] = c;
    // Both the limits and the readings are rounded to 4 places, so that a reading equal to a limit
    // falls in its range.
    QList<std::pair<double, int>> ranges; // RangeLow at 4 places, MicronID; highest first
    {
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT MicronID, RangeLow FROM CottonMicronaire ORDER BY RangeLow DESC"));
        for (; !q->Eof(); q->Next())
            ranges.append({Global::RoundToDecimals(4, q->Fields()[1]->AsFloat()), q->Fields()[0]->AsInteger()});
    }
    // The modules that at least one accepted bale number refers to. A map keeps a module once,
    // however many of its bales are in the file.
    std::map<QString, int> modules; // key as text -> key
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (const QStringList &line : File.Lines) {
                try {
                    const QString moduleNo = value(line, moduleCol);
                    // The module number is matched to Receipt without regard to case, within the
                    // current client and season. If several records match, the one with the lowest
                    // key is used.
                    std::unique_ptr<TovQuery> m = dbUtil::OpenBoundQuery(
                        QStringLiteral("SELECT HarvRecsKey FROM HarvRecs WHERE ClientID = :Client AND [Year] = "
                                       ":Season AND UCase(Receipt) = UCase(:Module) ORDER BY HarvRecsKey"),
                        {{QStringLiteral("Client"), AppContext::CurrentClientID},
                         {QStringLiteral("Season"), Season},
                         {QStringLiteral("Module"), moduleNo}});
                    if (m->Eof())
                        throw TLineFailure{QStringLiteral("Module Number cannot be found (S = %1; MN = \"%2\"; HRK = %3)")
                                               .arg(Season.toInt())
                                               .arg(moduleNo)
                                               .arg(-1)};
                    const int key = m->Fields()[0]->AsInteger();
                    const QString bale = value(line, baleCol);
                    if (bale.isEmpty() || bale.size() > 10)
                        throw TLineFailure{
                            QStringLiteral("Bale Number must be between 1 and 10 characters in length (%1)").arg(bale)};
                    // Noted only after both checks, so a module whose lines were all refused does
                    // not have its totals rewritten.
                    modules[QString::number(key)] = key;
                    // If the module has the same bale number more than once, the record with the
                    // lowest AutoRecID is the one updated.
                    std::unique_ptr<TovQuery> b = dbUtil::OpenBoundQuery(
                        QStringLiteral("SELECT * FROM CottRecs WHERE HarvRecsKey = :Key AND UCase(BaleNumbers) = "
                                       "UCase(:Bale) ORDER BY AutoRecID"),
                        {{QStringLiteral("Key"), key}, {QStringLiteral("Bale"), bale}});
                    const bool found = !b->Eof();
                    std::map<QString, QVariant> row; // field (lower case) -> value, as stored
                    std::map<QString, QString> names;
                    // The field names are there even when no bale was found, and the statements
                    // below need them. For a bale that exists the row starts with its stored
                    // values, so columns the file does not supply are written back as they were.
                    for (TField *f : b->Fields()) {
                        names[f->FieldName().toLower()] = f->FieldName();
                        if (found)
                            row[f->FieldName().toLower()] = f->AsVariant();
                    }
                    auto num = [&](const char *Field) { return row[QLatin1String(Field)].toDouble(); };
                    // With a lint column, only a weight above 0 replaces the stored one. Without
                    // the column a stored weight is kept, and a bale that has none gets the
                    // standard weight.
                    if (lintCol >= 0) {
                        const double kg = Number(value(line, lintCol), 0);
                        if (kg > 0)
                            row[QStringLiteral("lintkg")] = kg;
                    } else if (!(num("lintkg") > 0))
                        row[QStringLiteral("lintkg")] = StandardBaleWeight();
                    if (micronCol >= 0) {
                        const QString text = value(line, micronCol);
                        double reading = Number(text, -1);
                        // A range such as "3.5-4.9" is not a number, so its lower end, 3.5, is
                        // read instead. The search starts at the second character so that a
                        // leading minus sign is not taken for the dash.
                        if (reading < 0 && text.indexOf(u'-', 1) > 0)
                            reading = Number(text.left(text.indexOf(u'-', 1)), -1);
                        // The ranges run from the highest limit down, so the first limit not above
                        // the reading is the right one. With limits of 5, 3.5 and 0, a reading of
                        // 4.2 takes the range from 3.5. A reading below the lowest limit changes
                        // nothing.
                        if (reading >= 0)
                            for (const auto &r : ranges)
                                if (r.first <= Global::RoundToDecimals(4, reading)) {
                                    row[QStringLiteral("micronid")] = r.second;
                                    break;
                                }
                    }
                    for (int c = 0; c < Fields.size(); ++c) {
                        auto col = tableColumns.find(Fields[c].toLower());
                        // Targets such as "* Module Number" are not column names, and neither is
                        // the empty target of an unmapped heading; they are skipped here.
                        if (col == tableColumns.end())
                            continue;
                        const QString text = value(line, c);
                        const TColumn &tc = col->second;
                        switch (tc.Type) {
                        case ftSmallint:
                        case ftInteger:
                        case ftWord:
                        case ftAutoInc: {
                            int v = 0;
                            // Text that is not a whole number leaves the stored value as it was.
                            // Fractions and yes/no fields follow the same rule.
                            if (SysUtils::TryStrToInt(text.trimmed(), v))
                                row[col->first] = v;
                            break;
                        }
                        case ftBoolean: {
                            const QString u = text.trimmed().toUpper();
                            if (QStringList{"Y", "YES", "TRUE", "1", "T"}.contains(u))
                                row[col->first] = true;
                            else if (QStringList{"N", "NO", "FALSE", "0", "F"}.contains(u))
                                row[col->first] = false;
                            break;
                        }
                        case ftFloat:
                        case ftCurrency: {
                            double v = 0;
                            if (SysUtils::TryStrToFloat(Global::ToLocalDecimalSeparator(text.trimmed()), v))
                                row[col->first] = IsMoneyField(tc.Name) ? Global::RoundToDecimals(4, v) : v;
                            break;
                        }
                        case ftDate:
                        case ftDateTime: {
                            TDateTime d = 0;
                            if (SysUtils::TryStrToDate(text.trimmed(), d))
                                row[col->first] = d;
                            else
                                log.Add(QStringLiteral("Error"),
                                        QStringLiteral("An error occured while saving information: ") +
                                            QStringLiteral("'%1' is not a valid date").arg(text));
                            break;
                        }
                        default:
                            // Text is cut to the column's size. Unlike numbers, an empty text is
                            // taken over and replaces what was stored.
                            row[col->first] = tc.Size > 0 ? text.left(tc.Size) : text;
                        }
                    }
                    TBaleMoney money;
                    money.LintKg = num("lintkg");
                    // The base price goes before the gross income when both are mapped: 200 kg at
                    // 2.50 gives a gross of 500. With only the gross mapped the price is worked
                    // back from it, 500 / 200 = 2.50, or 0 without lint. With neither, the values
                    // in the row are used.
                    if (priceCol >= 0) {
                        money.PricePerKg = Number(value(line, priceCol), 0);
                        money.GrossIncome = money.LintKg * money.PricePerKg;
                    } else if (grossCol >= 0) {
                        money.GrossIncome = Number(value(line, grossCol), 0);
                        money.PricePerKg = money.LintKg != 0 ? money.GrossIncome / money.LintKg : 0;
                    } else {
                        money.PricePerKg = num("priceperkg");
                        money.GrossIncome = num("grossincome");
                    }
                    // Runs after the columns have been read, so new rates from the file count in
                    // the net income. Looking up a field with [] also adds it to the row, as an
                    // empty value that reads as 0 here.
                    for (int i = 0; i < CategoryCount; ++i) {
                        money.Discounts[i] = row[(CategoryName(i) + QLatin1String("Discounts")).toLower()].toDouble();
                        money.Premiums[i] = row[(CategoryName(i) + QLatin1String("Premiums")).toLower()].toDouble();
                    }
                    row[QStringLiteral("priceperkg")] = money.PricePerKg;
                    row[QStringLiteral("grossincome")] = money.GrossIncome;
                    row[QStringLiteral("netincome")] = NetIncome(money);
                    // The record's own key is not written; it serves only to find the row in the
                    // update.
                    row.erase(QStringLiteral("autorecid"));
                    dbUtil::TBoundValues values;
                    QStringList sets, cols, params;
                    int n = 0;
                    for (const auto &[field, v] : row) {
                        // The client, module and bale number identify the record. The insert
                        // supplies them itself, and the update leaves them unchanged.
                        if (field == QLatin1String("clientid") || field == QLatin1String("harvrecskey") ||
                            field == QLatin1String("balenumbers"))
                            continue;
                        // The parameters are numbered V0, V1, V2 and so on. The column, parameter
                        // and value lists grow together, so they match position by position in
                        // either statement.
                        const QString p = QStringLiteral("V%1").arg(n++);
                        sets.append(QStringLiteral("[%1] = :%2").arg(names[field], p));
                        cols.append(QLatin1Char('[') + names[field] + QLatin1Char(']'));
                        params.append(QLatin1Char(':') + p);
                        values.append({p, v});
                    }
                    if (found) {
                        values.append({QStringLiteral("Row"), b->FieldByName(QStringLiteral("AutoRecID"))->AsInteger()});
                        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CottRecs SET ") + sets.join(QLatin1String(", ")) +
                                                 QStringLiteral(" WHERE AutoRecID = :Row"),
                                             values);
                        ++result.Updated;
                    } else {
                        values.append({QStringLiteral("Client"), AppContext::CurrentClientID});
                        values.append({QStringLiteral("Key"), key});
                        values.append({QStringLiteral("Bale"), bale});
                        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers") +
                                                 (cols.isEmpty() ? QString() : QStringLiteral(", ") + cols.join(u',')) +
                                                 QStringLiteral(") VALUES (:Client, :Key, :Bale") +
                                                 (params.isEmpty() ? QString() : QStringLiteral(", ") + params.join(u',')) +
                                                 QLatin1Char(')'),
                                             values);
                        ++result.Added;
                    }
                    Fault(1);
                } catch (const TLineFailure &f) {
                    log.Add(QStringLiteral("Error"), QStringLiteral("Error; ") + f.Message);
                }
            }
            // Each module is written once, from the sums over its bales in the table, including
            // bales that were not in the file. The keys are sorted as text, so 10 comes before 9.
            for (const auto &[text, key] : modules) {
                try {
                    Fault(2);
                    WriteModuleTotals(key, BaleSums(key), true, GinDestID);
                } catch (const std::exception &e) {
                    log.Add(QStringLiteral("Error"),
                            QStringLiteral("An error occured while updating harvest totals; ") + QString::fromUtf8(e.what()));
                    // The exception is passed on after logging, because totals that cannot be
                    // written must abandon the whole import and not just one module.
                    throw;
                }
            }
        });
    } catch (...) {
        // The counts go back to 0 because an abandoned transaction keeps none of the bales. The
        // logged errors stay and are reported.
        result.Abandoned = true;
        result.Updated = result.Added = 0;
    }
    const TDateTime finished = dbUtil::GetCurrentDateTime();
    result.Errors = log.Errors;
    // Adds a blank line before the summary. If nothing was logged during the run, this is also
    // what writes the log's headings.
    log.Summary(QString());
    for (const QString &s : QStringList{
             QStringLiteral("Import Complete"), QStringLiteral("----------------"),
          QStringLiteral("     Started: ") + SysUtils::DateTimeToStr(started),
          QStringLiteral("    Finished: ") + SysUtils::DateTimeToStr(finished),
          QStringLiteral("  Time Taken: ") + SysUtils::FormatDateTime(QStringLiteral("hh:nn:ss"), finished - started),
          QStringLiteral("----------------"), QStringLiteral("      Errors: ") + QString::number(result.Errors),
          QStringLiteral("----------------"), QStringLiteral("     Updated: ") + QString::number(result.Updated),
          QStringLiteral("       Added: ") + QString::number(result.Added)})
        log.Summary(s);
    result.Log = log.Lines;
    return result;
}

// Works out what a module is worth from the typed entry and the sums of its bales, without
// touching the database. WriteModule stores the result.
TModuleFigures ModuleFigures(const TModuleEntry &E, const TBaleSums &Sums, TTrigger Trigger, bool Writing)
{
    TModuleFigures f;
    // Bales decide the lint and its income when there are any. Otherwise the typed lint weight and
    // lint price are used.
    if (Sums.HasBales) {
        f.LintKg = Sums.TotLintKg;
        f.NetLintIncome = Sums.TotNetIncome;
        f.AvgDiscounts = Sums.AvgDiscounts;
        f.AvgPremiums = Sums.AvgPremiums;
        f.BaleCount = Sums.BaleCount;
    } else {
        f.LintKg = E.TotCottonUnits;
        f.NetLintIncome = E.UnitPriceLint * E.TotCottonUnits;
    }
    f.TrashKg = E.TrashKg;
    // Trash is what remains of the module's weight, but only when writing and when the trigger is
    // none, seed or mote. From 1000 kg with 400 lint, 500 seed and 20 mote, 80 is left. With
    // another trigger the trash weight entered is kept.
    if (Writing && (Trigger == trNone || Trigger == trSeedKg || Trigger == trMoteKg)) {
        f.TrashKg = E.TotUnits - f.LintKg - E.SeedKg - E.MoteKg;
        // A negative remainder, or a tiny one left by floating-point arithmetic, counts as no
        // trash.
        if (!(f.TrashKg > 0.000001))
            f.TrashKg = 0;
    }
    auto R = [](double X) { return Global::RoundToDecimals(2, X); };
    f.TurnOut = E.TotUnits != 0 ? f.LintKg / E.TotUnits * 100 : 0;
    // Each amount is rounded to cents before adding, so the total equals the sum of the rounded
    // amounts. Two amounts of 10.004 give 20.00, where rounding only the total would give 20.01.
    f.NetValue = R(f.NetLintIncome) + R(E.SeedKg * E.SeedPricePerKg) + R(f.TrashKg * E.TrashPricePerKg) +
                 R(E.MoteKg * E.MotePricePerKg) - R(f.BaleCount * E.GinningCostPerBale);
    f.NetValuePerKg = E.TotUnits != 0 ? R(f.NetValue / E.TotUnits) : 0;
    return f;
}

void WriteModule(int HarvRecsKey, const TModuleEntry &E, const TModuleFigures &F)
{
    // The edit is logged before the update, while the row still holds its old values.
    EditOrDelete::GetEditOrDelete()->LogEditsForSQL(
        QStringLiteral("HarvRecs"), QStringLiteral("SELECT * FROM HarvRecs WHERE HarvRecsKey = %1").arg(HarvRecsKey));
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE HarvRecs SET URI = :URI, UnitPriceLint = :PriceLint, UnitPrice = :Price, TotCottonUnits = :Lint, "
                       "Discounts = :Disc, Premiums = :Prem, SeedKg = :Seed, SeedPricePerKg = :SeedPrice, TrashKg = "
                       ":Trash, TrashPricePerKg = :TrashPrice, MoteKg = :Mote, MotePricePerKg = :MotePrice, TurnOut = "
                       ":TurnOut, GinningCostPerBale = :Ginning WHERE HarvRecsKey = :Key"),
        {{QStringLiteral("PriceLint"), F.LintKg != 0 ? F.NetLintIncome / F.LintKg : 0.0},
         {QStringLiteral("Price"), F.NetValuePerKg},
         {QStringLiteral("Lint"), std::round(F.LintKg)},
         {QStringLiteral("Disc"), F.AvgDiscounts},
         {QStringLiteral("Prem"), F.AvgPremiums},
         {QStringLiteral("Seed"), E.SeedKg},
         {QStringLiteral("SeedPrice"), E.SeedPricePerKg},
         {QStringLiteral("Trash"), F.TrashKg},
         {QStringLiteral("TrashPrice"), E.TrashPricePerKg},
         {QStringLiteral("Mote"), E.MoteKg},
         {QStringLiteral("MotePrice"), E.MotePricePerKg},
         {QStringLiteral("TurnOut"), F.TurnOut},
         {QStringLiteral("Ginning"), E.GinningCostPerBale},
         {QStringLiteral("URI"), URI::GenerateURI()},
         {QStringLiteral("Key"), HarvRecsKey}});
}

QList<TModule> LoadModules(int PdkID, const QString &Year, const QString &CropCode)
{
    // The left join keeps modules without a gin. Only records whose PABRID is empty or 0 are
    // listed, the same condition AveragesModules uses.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT h.HarvRecsKey, h.PdkID, h.[Year], h.CropCode, h.Receipt, d.Destination, h.TheDate, "
                       "h.TotUnits, h.TotCottonUnits, h.UnitPriceLint, h.SeedKg, h.SeedPricePerKg, h.MoteKg, "
                       "h.MotePricePerKg, h.TrashKg, h.TrashPricePerKg, h.GinningCostPerBale FROM HarvRecs AS h LEFT "
                       "JOIN HarDsLst AS d ON h.HarvDestID = d.HarvDestID WHERE h.ClientID = :Client AND h.PdkID = "
                       ":Pdk AND h.[Year] = :Year AND h.CropCode = :Crop AND (h.PABRID Is Null OR h.PABRID = 0) ORDER "
                       "BY h.Receipt, h.TheDate, h.JobNo"),
        {{QStringLiteral("Client"), AppContext::CurrentClientID},
         {QStringLiteral("Pdk"), PdkID},
         {QStringLiteral("Year"), Year},
         {QStringLiteral("Crop"), CropCode}});
    QList<TModule> modules;
    for (; !q->Eof(); q->Next()) {
        TModule m;
        m.HarvRecsKey = q->Fields()[0]->AsInteger();
        m.PdkID = q->Fields()[1]->AsInteger();
        m.Year = q->Fields()[2]->AsString();
        m.CropCode = q->Fields()[3]->AsString();
        m.Receipt = q->Fields()[4]->AsString();
        m.Gin = q->Fields()[5]->AsString();
        m.TheDate = q->Fields()[6]->AsFloat();
        // These ten addresses follow the order of columns 7 to 16 of the SELECT. A column added or
        // moved there must be moved here too, or values end up in the wrong fields.
        double *values[] = {&m.Entry.TotUnits,     &m.Entry.TotCottonUnits, &m.Entry.UnitPriceLint,
                            &m.Entry.SeedKg,       &m.Entry.SeedPricePerKg, &m.Entry.MoteKg,
                            &m.Entry.MotePricePerKg, &m.Entry.TrashKg,      &m.Entry.TrashPricePerKg,
                            &m.Entry.GinningCostPerBale};
        for (int i = 0; i < 10; ++i)
            *values[i] = q->Fields()[7 + i]->AsFloat();
        modules.append(m);
    }
    return modules;
}

QString CodeField(int Code)
{
    // Code must be from 0 to 4. The list has no entry for Micron, so from Strength on its indexes
    // differ from those of the categories.
    static const char *const names[5] = {"GradeCode", "ColourCode", "LeafCode", "StapleCode", "StrengthCode"};
    return QLatin1String(names[Code]);
}

int CodeCategory(int Code)
{
    // Translates the index of a code into the index of its category. The first four agree, and
    // code 4, Strength, is category 5 because Micron sits at 4.
    return Code == 4 ? 5 : Code;
}

QList<TBale> LoadBales(int HarvRecsKey)
{
    // The column order fixes the numbers used below: 0 to 6 are these fields, 7 to 11 the five
    // codes, and from 12 on come pairs of discount and premium.
    QStringList cols{QStringLiteral("AutoRecID"), QStringLiteral("BaleNumbers"), QStringLiteral("MicronID"),
                     QStringLiteral("LintKg"),    QStringLiteral("PricePerKg"),  QStringLiteral("GrossIncome"),
                     QStringLiteral("NetIncome")};
    for (int c = 0; c < 5; ++c)
        cols.append(CodeField(c));
    for (int i = 0; i < CategoryCount; ++i)
        cols << CategoryName(i) + QLatin1String("Discounts") << CategoryName(i) + QLatin1String("Premiums");
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT ") + cols.join(QLatin1String(", ")) +
                                                             QStringLiteral(" FROM CottRecs WHERE HarvRecsKey = :Key "
                                                                            "ORDER BY BaleNumbers, AutoRecID"),
                                                         {{QStringLiteral("Key"), HarvRecsKey}});
    QList<TBale> bales;
    for (; !q->Eof(); q->Next()) {
        TBale b;
        b.AutoRecID = q->Fields()[0]->AsInteger();
        b.BaleNumbers = q->Fields()[1]->AsString();
        b.MicronID = q->Fields()[2]->AsInteger();
        b.Money.LintKg = q->Fields()[3]->AsFloat();
        b.Money.PricePerKg = q->Fields()[4]->AsFloat();
        b.Money.GrossIncome = q->Fields()[5]->AsFloat();
        b.NetIncome = q->Fields()[6]->AsFloat();
        for (int c = 0; c < 5; ++c)
            b.Codes[c] = q->Fields()[7 + c]->AsString();
        for (int i = 0; i < CategoryCount; ++i) {
            // For category 0 the pair is in columns 12 and 13, for category 6 in 24 and 25.
            b.Money.Discounts[i] = q->Fields()[12 + 2 * i]->AsFloat();
            b.Money.Premiums[i] = q->Fields()[13 + 2 * i]->AsFloat();
        }
        bales.append(b);
    }
    return bales;
}

void PostBale(int HarvRecsKey, TBale &B)
{
    // The net income is worked out again from the money fields, whatever the caller had in it, and
    // B keeps the new value.
    B.NetIncome = NetIncome(B.Money);
    dbUtil::TBoundValues values{{QStringLiteral("Bale"), B.BaleNumbers.left(10)},
                                {QStringLiteral("Micron"), B.MicronID > 0 ? QVariant(B.MicronID) : QVariant()},
                                {QStringLiteral("Lint"), B.Money.LintKg},
                                {QStringLiteral("Price"), B.Money.PricePerKg},
                                {QStringLiteral("Gross"), B.Money.GrossIncome},
                                {QStringLiteral("Net"), B.NetIncome}};
    values.append({QStringLiteral("URI"), URI::GenerateURI()});
    // Columns and parameters are matched by position in both statements, so the two lists must be
    // extended together and in the same order.
    QStringList cols{QStringLiteral("BaleNumbers"), QStringLiteral("MicronID"),    QStringLiteral("LintKg"),
                     QStringLiteral("PricePerKg"),  QStringLiteral("GrossIncome"), QStringLiteral("NetIncome"),
                     QStringLiteral("URI")};
    QStringList params{QStringLiteral(":Bale"),  QStringLiteral(":Micron"), QStringLiteral(":Lint"),
                       QStringLiteral(":Price"), QStringLiteral(":Gross"),  QStringLiteral(":Net"),
                       QStringLiteral(":URI")};
    for (int c = 0; c < 5; ++c) {
        cols.append(CodeField(c));
        params.append(QStringLiteral(":C%1").arg(c));
        // An empty code is stored as Null, and a longer one is cut to 10 characters, like the bale
        // number.
        values.append({QStringLiteral("C%1").arg(c), B.Codes[c].isEmpty() ? QVariant() : QVariant(B.Codes[c].left(10))});
    }
    for (int i = 0; i < CategoryCount; ++i) {
        cols << CategoryName(i) + QLatin1String("Discounts") << CategoryName(i) + QLatin1String("Premiums");
        params << QStringLiteral(":D%1").arg(i) << QStringLiteral(":P%1").arg(i);
        values.append({QStringLiteral("D%1").arg(i), B.Money.Discounts[i]});
        values.append({QStringLiteral("P%1").arg(i), B.Money.Premiums[i]});
    }
    // A bale that already has an ID is updated; its old values are logged first, while they are
    // still in the table.
    if (B.AutoRecID > 0) {
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i)
            sets.append(cols[i] + QStringLiteral(" = ") + params[i]);
        values.append({QStringLiteral("Row"), B.AutoRecID});
        EditOrDelete::GetEditOrDelete()->LogEditsForSQL(
            QStringLiteral("CottRecs"), QStringLiteral("SELECT * FROM CottRecs WHERE AutoRecID = %1").arg(B.AutoRecID));
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CottRecs SET ") + sets.join(QLatin1String(", ")) +
                                 QStringLiteral(" WHERE AutoRecID = :Row"),
                             values);
        return;
    }
    values.append({QStringLiteral("Client"), AppContext::CurrentClientID});
    values.append({QStringLiteral("Key"), HarvRecsKey});
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO CottRecs (ClientID, HarvRecsKey, ") +
                                 cols.join(QLatin1String(", ")) + QStringLiteral(") VALUES (:Client, :Key, ") +
                                 params.join(QLatin1String(", ")) + QLatin1Char(')'),
                             values);
        // B receives the ID of the new row, so posting the same bale again updates it and does not
        // insert a second one.
        B.AutoRecID = dbUtil::GetSQLInteger(QStringLiteral("SELECT Max(AutoRecID) FROM CottRecs"));
    });
}

void DeleteBale(int AutoRecID)
{
    // Logging must come first, as the query finds nothing once the row is deleted.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(
        QStringLiteral("CottRecs"), QStringLiteral("SELECT * FROM CottRecs WHERE AutoRecID = %1").arg(AutoRecID));
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM CottRecs WHERE AutoRecID = :Row"),
                         {{QStringLiteral("Row"), AutoRecID}});
}

double TAverages::NetPrice() const
{
    double p = BasePrice;
    for (int i = 0; i < CategoryCount; ++i)
        p += Premiums[i] - Discounts[i];
    return p;
}

TAverages LoadAverages(int HarvRecsKey)
{
    // Every average is weighted by lint, with empty weights and rates counted as 0. Bales of 200
    // kg at 2 and 300 kg at 3 give (400 + 900) / 500 = 2.6. The columns are the total weight, the
    // weighted price, then a discount and a premium for each category.
    const QString lint = QStringLiteral("IIf(LintKg Is Null, 0, LintKg)");
    auto weighted = [&](const QString &Field) {
        return QStringLiteral("SUM(IIf(%1 Is Null, 0, %1) * %2)").arg(Field, lint);
    };
    QStringList cols{QStringLiteral("SUM(%1)").arg(lint), weighted(QStringLiteral("PricePerKg"))};
    for (int i = 0; i < CategoryCount; ++i) {
        cols.append(weighted(CategoryName(i) + QLatin1String("Discounts")));
        cols.append(weighted(CategoryName(i) + QLatin1String("Premiums")));
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ") + cols.join(QLatin1String(", ")) + QStringLiteral(" FROM CottRecs WHERE HarvRecsKey = :Key"),
        {{QStringLiteral("Key"), HarvRecsKey}});
    TAverages a;
    const double w = q->Fields()[0]->AsFloat();
    // Without any lint there is nothing to divide by, and the averages are returned as they were
    // constructed.
    if (w == 0)
        return a;
    a.BasePrice = q->Fields()[1]->AsFloat() / w;
    for (int i = 0; i < CategoryCount; ++i) {
        a.Discounts[i] = q->Fields()[2 + 2 * i]->AsFloat() / w;
        a.Premiums[i] = q->Fields()[3 + 2 * i]->AsFloat() / w;
    }
    return a;
}

QList<int> AveragesModules(int HarvRecsKey, bool AllOfPaddock)
{
    // The module asked for is in the result even if the query below does not return it. The map
    // drops the duplicate when it does, and orders the keys as text.
    std::map<QString, int> keys{{QString::number(HarvRecsKey), HarvRecsKey}};
    if (AllOfPaddock) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT o.HarvRecsKey FROM HarvRecs AS m INNER JOIN HarvRecs AS o ON (o.ClientID = "
                           "m.ClientID) AND (o.PdkID = m.PdkID) AND (o.[Year] = m.[Year]) AND (o.CropCode = m.CropCode) "
                           "WHERE m.HarvRecsKey = :Key AND (o.PABRID Is Null OR o.PABRID = 0) AND o.HarvRecsKey Is Not "
                           "Null"),
            {{QStringLiteral("Key"), HarvRecsKey}});
        for (; !q->Eof(); q->Next())
            keys[QString::number(q->Fields()[0]->AsInteger())] = q->Fields()[0]->AsInteger();
    }
    QList<int> result;
    for (const auto &[text, key] : keys)
        result.append(key);
    return result;
}

void SaveAverages(const QList<int> &Modules, const TAverages &A)
{
    // All the modules are written in one transaction, so that a failure in a later one does not
    // leave the averages on just some of them.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        int step = 0;
        for (int key : Modules) {
            // Sets the same price and rates on every bale of the module, replacing any that
            // differed from bale to bale.
            dbUtil::TBoundValues values{{QStringLiteral("Key"), key}, {QStringLiteral("Base"), A.BasePrice}};
            QStringList sets{QStringLiteral("PricePerKg = :Base")};
            for (int i = 0; i < CategoryCount; ++i) {
                sets.append(QStringLiteral("%1Discounts = :D%2").arg(CategoryName(i)).arg(i));
                sets.append(QStringLiteral("%1Premiums = :P%2").arg(CategoryName(i)).arg(i));
                values.append({QStringLiteral("D%1").arg(i), A.Discounts[i]});
                values.append({QStringLiteral("P%1").arg(i), A.Premiums[i]});
            }
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CottRecs SET ") + sets.join(QLatin1String(", ")) +
                                     QStringLiteral(" WHERE HarvRecsKey = :Key"),
                                 values);
            // The steps depend on each other: gross income needs the price just written, net
            // income needs the gross, and the module totals need the net. Changing the order would
            // carry old figures forward.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CottRecs SET GrossIncome = PricePerKg * IIf(LintKg Is Null, 0, "
                                                "LintKg) WHERE HarvRecsKey = :Key"),
                                 {{QStringLiteral("Key"), key}});
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CottRecs SET NetIncome = ") + NetIncomeExpression() +
                                     QStringLiteral(" WHERE HarvRecsKey = :Key"),
                                 {{QStringLiteral("Key"), key}});
            Fault(++step);
            // The lint weights have not changed, so only the module's average rates and its lint
            // price are written.
            WriteModuleTotals(key, BaleSums(key), false);
        }
    });
}

} // namespace CottonGinning
