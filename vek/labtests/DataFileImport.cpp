/*
 * Turns a test data file into database records in two stages that must run in order.
 * LoadImportFile first reads the file into a TDataFile, splitting off the headings and leaving the
 * data rows as raw lines; then ImportTestFile hands it to the importer for its kind. In between,
 * CollectPaddockNames lists the paddock names so that the caller can match them to paddock IDs.
 * Cells are read through GetColumnValue, whose empty return means success. The two importers here
 * check sites and dates before writing, then write items, records and details in one transaction.
 */
#include "vek/labtests/DataFileImport.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Delimited.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/labtests/ImportMap.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/MapStore.h"

#include <cmath>

namespace LabTests {

namespace {

// Cells are cut at commas and at tabs.
constexpr QStringView kCellSeparators = u",\t";

// The table of known kinds, built at the first call and never changed, so the pointers ImportKind
// gives out stay valid. The number after the two texts is the least count of columns
// LoadImportFile accepts. The last text names the map layer group; it is empty for kind 0, whose
// import draws no points.
const QList<TImportKind> &Kinds()
{
    static const QList<TImportKind> kinds = {
        {0, QStringLiteral("Zandrel Soil Test Data Import (v.1)"), QStringLiteral("Soil"), 12, TMember::Soil, QString()},
        {1, QStringLiteral("Rinex SoilTRAX Data Import (v.1)"), QStringLiteral("Soil"), 0, TMember::Soil,
         QStringLiteral("SoilTrax")},
        {4, QStringLiteral("Generic CSV Soil Test Data Import (v.1)"), QStringLiteral("Soil"), 4, TMember::Soil,
         QStringLiteral("CSV Soil Test Data")},
        {5, QStringLiteral("Generic CSV Leaf Test Data Import (v.1)"), QStringLiteral("Leaf"), 4, TMember::Leaf,
         QStringLiteral("CSV Leaf Test Data")},
        {6, QStringLiteral("Generic CSV Bud Dissection Data Import (v.1)"), QStringLiteral("Bud Dissection"), 4,
         TMember::Bud, QStringLiteral("CSV Bud Dissection Data")},
        {7, QStringLiteral("Generic CSV Sap Test Data Import (v.1)"), QStringLiteral("Sap"), 4, TMember::Sap,
         QStringLiteral("CSV Sap Test Data")},
        {8, QStringLiteral("Generic CSV Nutrient Depletion Test Data Import (v.1)"), QStringLiteral("Nutrient"), 4,
         TMember::Nutrient, QStringLiteral("CSV Nutrient Test Data")},
    };
    return kinds;
}

// These texts are both message and status: GetColumnValue returns one of them on failure and an
// empty string on success, so none of them may ever be empty.
const QString kInvalidFile = QStringLiteral("Error : Invalid Data File.");
const QString kEmpty = QStringLiteral("Error : Empty Field/Column in Data File.");
const QString kBadType = QStringLiteral("Error : Field/Column is an invalid Data type.");
const QString kNoColumn = QStringLiteral("Error : Field/Column does not exist.");

// The regional reading of a number written with "." or ",".
bool ReadNumber(const QString &Text, double &Value)
{
    return SysUtils::TryStrToFloat(Global::ToLocalDecimalSeparator(Text), Value);
}

// A file's date, its "/" made the regional separator first.
QString RegionalDate(const QString &Text)
{
    QString t = Text;
    return t.replace(QLatin1Char('/'), SysUtils::FormatSettings().DateSeparator);
}


// Runs an import in one transaction of the client database; the map store joins it through the same connection.
void RunMapImport(const TImportMapView *Map, const std::function<void()> &Work)
{
    // The exception goes on to the caller after the map's changes are dropped, so the map does not
    // keep objects from an import that failed. Without a map there is nothing to drop.
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), Work);
    } catch (...) {
        if (Map)
            DropMapChanges();
        throw;
    }
}

// What one column from the first test column on is used for. ItemID stays 0 for a notes column,
// which belongs to the record's header and not to an item. UserPick is the item's place in the
// display order and is copied into each detail row the import adds.
struct TColumnRole {
    enum { Test, Comment, Notes } Role = Test;
    bool Numeric = false;
    int ItemID = 0;
    int UserPick = 0;
};

} // namespace

// Gives null for a number that is not in the table, such as 2 or 3, so callers must test the
// result before using it.
const TImportKind *ImportKind(int Kind)
{
    for (const TImportKind &k : Kinds())
        if (k.Kind == Kind)
            return &k;
    return nullptr;
}

// Counts commas outside quotes, plus one: "a,b," gives 3 because the last comma opens an empty
// column. A doubled quote inside a quoted cell flips the state twice and so changes nothing. A
// line that ends inside a quote gives 0, which the caller takes as an invalid count, the same as
// for an empty line.
int CountColumns(const QString &Line)
{
    if (Line.isEmpty())
        return 0;
    int count = 1;
    bool quoted = false;
    for (const QChar c : Line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted)
            ++count;
    }
    return quoted ? 0 : count;
}

QStringList SplitCells(const QString &Line)
{
    return Delimited::SplitRecord(Line, kCellSeparators);
}

// Reads one cell; Row counts from 0 and Column from 1. The return value is the error text, empty
// when the cell is good. Value is always set: it is empty when the row or column does not exist,
// and it still holds the text of a cell that failed its type check. The line is split again on
// every call.
QString GetColumnValue(const TDataFile &File, int Row, int Column, const QString &Default, TValueKind Kind,
                       bool EmptyAllowed, QString &Value)
{
    Value.clear();
    if (Row < 0 || Row >= File.Lines.size())
        return kInvalidFile;
    QStringList cells = SplitCells(File.Lines[Row]);
    // A short line has empty cells up to the headings; cells beyond them are never read.
    while (cells.size() < File.Headings.size())
        cells << QString();
    if (Column < 1 || Column > cells.size())
        return kNoColumn;
    Value = cells[Column - 1].trimmed();
    // The default goes in before the test for emptiness, so a blank cell with a default passes
    // even where blanks are not allowed. A blank latitude read with the default "-91" comes back
    // as "-91" without an error.
    if (Value.isEmpty())
        Value = Default;
    if (Value.isEmpty())
        return EmptyAllowed ? QString() : kEmpty;
    switch (Kind) {
    case TValueKind::Text:
        break;
    // The number is only tested here. Value keeps the text as the file has it, with either decimal
    // sign, so a caller that needs the number must convert it again.
    case TValueKind::Number: {
        double v = 0;
        if (!ReadNumber(Value, v))
            return kBadType;
        break;
    }
    case TValueKind::Integer: {
        qint64 v = 0;
        if (!SysUtils::TryStrToInt64(Value, v))
            return kBadType;
        break;
    }
    // Value is rewritten with the regional separator before the test, and callers rely on that
    // when they pass it to StrToDate. With "-" as separator, "3/4/2021" comes back as "3-4-2021";
    // which part is the day follows the regional settings.
    case TValueKind::Date: {
        Value = RegionalDate(Value);
        TDateTime d = 0;
        if (!SysUtils::TryStrToDate(Value, d))
            return kBadType;
        break;
    }
    }
    return {};
}

// Path and Error are filled in by one call, so a "%4" inside the path stays as text and is not
// replaced by the error. Line is 0 for problems in the headings and counts data rows from 1.
QString DataFileErrorText(const QString &ColumnName, int Line, const QString &Path, const QString &Error)
{
    return QStringLiteral("Invalid Data in File...\n\nField/Column : %1\n\nError in line : %2\n\nFile : %3\n\n%4")
        .arg(ColumnName)
        .arg(Line)
        .arg(Path, Error);
}

// Fills File anew and returns an empty string, or the text of the first problem found, in which
// case File is only partly filled and should not be imported. An unknown kind throws instead,
// since no file could make it work.
QString LoadImportFile(int Kind, const QString &Path, TDataFile &File)
{
    const TImportKind *kind = ImportKind(Kind);
    if (!kind)
        throw Exception(QStringLiteral("Data kind %1 is not available on this system").arg(Kind));
    const QString path = Path; // Path may be File's own
    File = TDataFile();
    File.Kind = Kind;
    File.Path = path;
    // A line of the file is a record: a quoted cell may hold line ends.
    File.Lines = Delimited::SplitRecordTexts(TextFiles::ReadImportText(path), kCellSeparators);
    // This kind has its own loader, which gets the raw lines. The trimming, column count and
    // heading steps below are not run for it, and what the loader passes to the callback is
    // collected in File.Notes.
    if (Kind == 1) {
        return LoadSoilTraxFile(File, [&File](const QString &Text) { File.Notes << Text; });
    }
    // A last line break leaves no row behind it.
    while (!File.Lines.isEmpty() && File.Lines.last().trimmed().isEmpty())
        File.Lines.removeLast();
    // A count of 0, from an empty file or an open quote, is a problem whatever the least count is.
    // Three columns where four are needed give "Invalid Column Count : 3 (4)".
    const auto columnCount = [&File](int Least) {
        const int count = File.Lines.isEmpty() ? 0 : CountColumns(File.Lines.first());
        return count == 0 || count < Least
                   ? DataFileErrorText(QStringLiteral("Column Count"), 0, File.Path,
                                       QStringLiteral("Invalid Column Count : %1 (%2)").arg(count).arg(Least))
                   : QString();
    };
    QString problem = columnCount(kind->LeastColumns);
    if (!problem.isEmpty())
        return problem;
    const QStringList first = SplitCells(File.Lines.first());
    // Only the generic layout may lead with a position.
    File.HasPositions = Kind != 0 && first.size() >= 2 && first[0].toLower().startsWith(QLatin1String("lat")) &&
                        first[1].toLower().startsWith(QLatin1String("long"));
    // With a position in front the date is column 6, so the general least count of 4 is no longer
    // enough.
    if (File.HasPositions && !(problem = columnCount(6)).isEmpty())
        return problem;
    for (int c = 0; c < CountColumns(File.Lines.first()); ++c) {
        const QString heading = c < first.size() ? first[c].trimmed() : QString();
        if (heading.isEmpty())
            return DataFileErrorText(QStringLiteral("Column Name"), 0, File.Path, kEmpty);
        File.Headings << heading;
    }
    File.Lines.removeFirst();
    return {};
}

// Gives each paddock name once, in file order and with its case kept, because the importers later
// look up exactly this text in Matches. One blank name makes the whole list empty and sets
// Problem, so callers should test Problem first.
QStringList CollectPaddockNames(const TDataFile &File, const QString &PaddockWord, QString &Problem)
{
    Problem.clear();
    // The paddock column by layout: 4 for kind 0, 3 for kind 1 and for files led by a position,
    // otherwise 1. It must agree with the column the importers read, or the names matched by the
    // user would not be the names looked up.
    const int column = File.Kind == 0 ? 4 : File.Kind == 1 || File.HasPositions ? 3 : 1;
    QStringList names;
    for (int row = 0; row < File.Lines.size(); ++row) {
        QString name;
        const QString error = GetColumnValue(File, row, column, QString(), TValueKind::Text, false, name);
        if (!error.isEmpty()) {
            Problem = DataFileErrorText(PaddockWord, row + 1, File.Path, error);
            return {};
        }
        if (!names.contains(name))
            names << name;
    }
    if (names.isEmpty())
        Problem = QStringLiteral("No %1 information was found in this Data File ...\n\nProcess Terminated").arg(PaddockWord);
    return names;
}

// Imports the kinds that share the generic layout. False is returned only before the transaction
// starts, so none of the file's rows or items are written then; a failure while writing comes out
// as an exception. Records are found by client, paddock, date and, except for buds, site, so
// importing the same file again updates its records instead of adding second ones.
bool ImportGenericCSV(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                      const std::function<void(const QString &)> &Report, TProgress *Progress, TImportResult &Result,
                      const TImportMapView *Map)
{
    const TImportKind *kind = ImportKind(File.Kind);
    if (!kind)
        throw Exception(QStringLiteral("Data kind %1 is not available on this system").arg(File.Kind));
    const TMemberInfo &m = Member(kind->Member);
    const bool bud = kind->Member == TMember::Bud, nutrient = kind->Member == TMember::Nutrient;
    // Without a position the layout is paddock 1, site 3, date 4 and tests from 5; with one, each
    // number is two higher. Column 2 (or 4) is not read here. A file of exactly four columns has
    // no tests and writes only record headers.
    const int pdkColumn = File.HasPositions ? 3 : 1, siteColumn = File.HasPositions ? 5 : 3,
              dateColumn = File.HasPositions ? 6 : 4, firstTest = File.HasPositions ? 7 : 5;
    const QString year = Year.trimmed();
    Result = TImportResult();
    const auto report = [&](const QString &Column, int Row, const QString &Error) {
        if (Report)
            Report(DataFileErrorText(Column, Row + 1, File.Path, Error));
    };
    // Points are drawn only for a positioned file on a map view, whose unsaved changes are saved first.
    const TImportMapView *map = File.HasPositions ? Map : nullptr;
    // This comes before the transaction because a failed import drops the map's changes, which
    // should by then hold only what the import added. If the save does not succeed, the import
    // ends without touching the records.
    if (map && !SaveMapBeforeImport(*map))
        return false;
    // The site and the date of every row first: a bad one stops the import before anything is written.
    for (const auto &[column, name, type] :
         {std::tuple{siteColumn, QStringLiteral("Site"), TValueKind::Text},
          std::tuple{dateColumn, QStringLiteral("Date"), TValueKind::Date}})
        for (int row = 0; row < File.Lines.size(); ++row) {
            QString value;
            const QString error = GetColumnValue(File, row, column, QString(), type, false, value);
            if (!error.isEmpty()) {
                report(name, row, error);
                return false;
            }
        }

    // A column of an item already kept as a number takes numbers only: a cell that is none stops the import here,
    // named with its row, instead of turning the item and the whole column into text.
    const auto existingItem = [&](const QString &Name) {
        return dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM %1 WHERE ").arg(m.Master) +
                                          dbUtil::SameNameCondition(m.MasterName, QStringLiteral("n")),
                                      {{QStringLiteral("n"), Name}});
    };
    // Nutrient items are left out because their table keeps CACode where the others have
    // TextOrNum, so there is no stored kind to hold the column to.
    if (!nutrient)
        for (int c = firstTest; c <= File.Headings.size(); ++c) {
            const QString heading = File.Headings[c - 1].trimmed();
            const QString lower = heading.toLower();
            if (lower == QLatin1String("notes") || lower.contains(QLatin1String(" - comment")))
                continue;
            // The cut to 20 characters must be the same as in the role pass below, or this check
            // would look up a different item from the one that is written.
            const QString name = SysUtils::LeftChars(heading, 20).trimmed();
            const auto found = existingItem(name);
            if (found->Eof() || found->FieldByName(QStringLiteral("TextOrNum"))->AsString().trimmed() != QLatin1String("N"))
                continue;
            for (int row = 0; row < File.Lines.size(); ++row) {
                QString value;
                // Blank cells pass, since a test without a result is allowed; only text that does
                // not read as a number stops the import.
                const QString error = GetColumnValue(File, row, c, QString(), TValueKind::Number, true, value);
                if (!error.isEmpty()) {
                    report(name, row, error);
                    return false;
                }
            }
        }

    TMapLayerGroup *group = nullptr;
    TMapLayer *layer = nullptr;
    // Items, records, details and points all belong to this one transaction. The continue
    // statements below act on the loops inside the lambda, so a skipped row does not end the
    // transaction.
    RunMapImport(map, [&] {
        // Each column from the first test column: notes, a test's comment or a test, numeric when every row holds
        // a number or nothing.
        QList<TColumnRole> roles;
        // One role is added per column, in order and with no gaps, so roles[i] belongs to column
        // firstTest + i. The row loop relies on this when it reads the cells.
        for (int c = firstTest; c <= File.Headings.size(); ++c) {
            TColumnRole role;
            const QString heading = File.Headings[c - 1].trimmed();
            const QString lower = heading.toLower();
            QString name = SysUtils::LeftChars(heading, 20).trimmed();
            if (lower == QLatin1String("notes"))
                role.Role = TColumnRole::Notes;
            else if (lower.contains(QLatin1String(" - comment"))) {
                role.Role = TColumnRole::Comment;
                // The item's name is the heading up to " - comment", taken from the lower-cased
                // text: "pH - Comment" gives "ph". The lookup ignores case, so it finds the "pH"
                // item that a test column further left has just kept or added.
                name = SysUtils::LeftChars(lower.left(lower.indexOf(QLatin1String(" - comment"))).trimmed(), 20).trimmed();
            }
            if (role.Role != TColumnRole::Comment) {
                role.Numeric = true;
                // The scan ends at the first cell that is not a number. A column with only blank
                // cells, or a file without rows, stays numeric, so a new item made from it is a
                // number item.
                for (int row = 0; row < File.Lines.size() && role.Numeric; ++row) {
                    QString value;
                    role.Numeric = GetColumnValue(File, row, c, QString(), TValueKind::Number, true, value).isEmpty();
                }
            }
            if (role.Role != TColumnRole::Notes) {
                auto found = existingItem(name);
                role.ItemID = found->Eof() ? 0 : found->FieldByName(m.MasterKey)->AsInteger();
                role.UserPick = found->Eof() ? 0 : found->FieldByName(QStringLiteral("UserPick"))->AsInteger();
                // An item already kept takes the heading's letters as its name (the same name but for case) and
                // keeps its kind and its short name; its column is read by that kind.
                if (role.ItemID != 0 && !nutrient)
                    role.Numeric = role.Role == TColumnRole::Test &&
                                   found->FieldByName(QStringLiteral("TextOrNum"))->AsString().trimmed() == QLatin1String("N");
                // A comment column leaves a kept item alone, because its name was taken from
                // lower-cased text and would overwrite the item's own letters.
                if (role.ItemID != 0 && role.Role == TColumnRole::Test) {
                    // An item not in use goes to the end of the display order.
                    if (role.UserPick < 1)
                        role.UserPick = std::max(1, dbUtil::GetSQLIntegerDef(
                                                        QStringLiteral("SELECT MAX(UserPick) + 1 FROM SoilTest"), 1));
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET %3 = :n, UserPick = :u WHERE %2 = :i")
                                             .arg(m.Master, m.MasterKey, m.MasterName),
                                         {{QStringLiteral("n"), name},
                                          {QStringLiteral("u"), role.UserPick},
                                          {QStringLiteral("i"), role.ItemID}});
                    // A short name is given only where the item has none.
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET ShortName = :s WHERE %2 = :i AND (ShortName IS NULL "
                                                        "OR ShortName = '')")
                                             .arg(m.Master, m.MasterKey),
                                         {{QStringLiteral("s"), SysUtils::LeftChars(name, 10).replace(QLatin1Char(' '), QLatin1Char('_'))},
                                          {QStringLiteral("i"), role.ItemID}});
                }
                if (role.ItemID == 0) {
                    // A new item goes to the end of the display order.
                    role.ItemID = Formulae::GetNextPrimaryID();
                    role.UserPick = std::max(1, dbUtil::GetSQLIntegerDef(
                                                    QStringLiteral("SELECT MAX(UserPick) + 1 FROM SoilTest"), 1));
                    // The first 10 characters with spaces made underscores: "Organic Carbon"
                    // becomes "Organic_Ca".
                    const QString shortName = SysUtils::LeftChars(name, 10).replace(QLatin1Char(' '), QLatin1Char('_'));
                    const QString kindColumn = nutrient ? QStringLiteral("CACode") : QStringLiteral("TextOrNum");
                    // The kind of a new item decides how later imports read its column. "N" is
                    // given only to a test column whose cells are all numbers or blank; an item
                    // first seen through its comment column gets "T".
                    const QVariant kindValue =
                        nutrient ? QVariant(SysUtils::LeftChars(name, 10))
                                 : QVariant(role.Numeric && role.Role == TColumnRole::Test ? QStringLiteral("N")
                                                                                            : QStringLiteral("T"));
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (%2, %3, ShortName, %4, UserPick) VALUES "
                                                        "(:i, :n, :s, :k, :u)")
                                             .arg(m.Master, m.MasterKey, m.MasterName, kindColumn),
                                         {{QStringLiteral("i"), role.ItemID},
                                          {QStringLiteral("n"), name},
                                          {QStringLiteral("s"), shortName},
                                          {QStringLiteral("k"), kindValue},
                                          {QStringLiteral("u"), role.UserPick}});
                }
            }
            roles << role;
        }

        // A group that cannot be found or added throws and undoes the import, while a layer that
        // fails is only reported. Then layer stays null, pointed is false for each row, and the
        // records are written without points.
        if (map) {
            try {
                group = FindOrAddLayerGroup(*map, kind->GroupName);
            } catch (const std::exception &e) {
                throw Exception(QStringLiteral("Adding %1 Group\n\n%2").arg(kind->GroupName, QString::fromUtf8(e.what())));
            }
            TMapManager::Instance()->SetFastAddNoUpdate(true);
            try {
                layer = FindOrAddSeasonLayer(*map, group, year);
            } catch (const std::exception &e) {
                // The import goes on without points.
                if (Report)
                    Report(QStringLiteral("Addin CSV Soil Test Layer\n\n") + QString::fromUtf8(e.what()));
            }
        }
        const QVariant client = AppContext::CurrentClientID;
        for (int row = 0; row < File.Lines.size(); ++row) {
            if (Progress)
                Progress->setProgress(int(double(row) / File.Lines.size() * 100));
            QString pdkName, site, date;
            // Both start values lie just outside the valid ranges, so a row without a position can
            // never pass the range test for drawing a point.
            double latitude = -91, longitude = -181;
            if (const QString e = GetColumnValue(File, row, pdkColumn, QString(), TValueKind::Text, false, pdkName);
                !e.isEmpty()) {
                report(QStringLiteral("Paddock"), row, e);
                ++Result.SkippedRows;
                continue;
            }
            // A name without a match gives 0. Such a row is counted as skipped but not reported,
            // unlike a row whose paddock cell is blank.
            const int pdkID = Matches.value(pdkName, 0);
            const QString siteError = GetColumnValue(File, row, siteColumn, QString(), TValueKind::Text, false, site);
            const QString dateError = GetColumnValue(File, row, dateColumn, QString(), TValueKind::Date, false, date);
            if (pdkID <= 0 || !siteError.isEmpty() || !dateError.isEmpty()) {
                ++Result.SkippedRows;
                continue;
            }
            if (File.HasPositions) {
                QString lat, lng;
                // A blank coordinate takes a default that is out of range, so the row is still
                // imported, only without a point. Text that is not a number is an error, and the
                // row is reported and skipped.
                const QString latError = GetColumnValue(File, row, 1, QStringLiteral("-91"), TValueKind::Number, false, lat);
                const QString lngError =
                    GetColumnValue(File, row, 2, QStringLiteral("-181"), TValueKind::Number, false, lng);
                if (!latError.isEmpty() || !lngError.isEmpty()) {
                    report(latError.isEmpty() ? File.Headings[1] : File.Headings[0], row,
                           latError.isEmpty() ? lngError : latError);
                    ++Result.SkippedRows;
                    continue;
                }
                latitude = Global::SafeStrToFloat(Global::ToLocalDecimalSeparator(lat), -91);
                longitude = Global::SafeStrToFloat(Global::ToLocalDecimalSeparator(lng), -181);
            }
            const bool pointed =
                layer && latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
            const QString storedSite = SysUtils::LeftChars(site, 20).trimmed();
            // The time part is dropped so that the equality test on TheDate finds the record
            // again. StrToDate can be used without a guard, because GetColumnValue has already
            // parsed this text and set its separator.
            const double theDate = SysUtils::DateOf(SysUtils::StrToDate(date));
            dbUtil::TBoundValues key{{QStringLiteral("c"), client},
                                     {QStringLiteral("p"), pdkID},
                                     {QStringLiteral("d"), theDate}};
            QString where = QStringLiteral("ClientID = :c AND PdkID = :p AND TheDate = :d");
            // A bud record covers all sites of a paddock on one date, so the site is not part of
            // its key and goes into the detail rows instead. Eight rows for sites "1" to "8" with
            // the same paddock and date share one header: the first counts in Records, the other
            // seven in Updated.
            if (!bud) {
                key.append({QStringLiteral("s"), storedSite});
                where += QStringLiteral(" AND Site = :s");
            }
            auto found = dbUtil::OpenBoundQuery(QStringLiteral("SELECT JobNo, MapID FROM %1 WHERE %2").arg(m.Header, where), key);
            int jobNo = found->Eof() ? 0 : found->Field(0)->AsInteger();
            const int mapID = found->Eof() ? 0 : found->Field(1)->AsInteger();
            // A record and its point are written together: a point that fails skips the row.
            bool linked = true;
            // The savepoint undoes only what linking wrote, so one bad point does not spoil the
            // transaction for the rows after it. EAbort is passed on and ends the whole import;
            // other errors are reported and clear linked, which the code below must test.
            const auto link = [&](int JobNo, int MapID) {
                try {
                    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
                        LinkRecordToPoint(m.Header, JobNo, MapID, pdkID, year, longitude, latitude, storedSite, layer);
                    });
                } catch (const EAbort &) {
                    throw;
                } catch (const std::exception &e) {
                    if (Report)
                        Report(QStringLiteral("Adding SoilTrax MapObject\n\n") + QString::fromUtf8(e.what()));
                    linked = false;
                }
            };
            if (jobNo == 0) {
                jobNo = Formulae::GetNextPrimaryID();
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (JobNo, ClientID, PdkID, [Year], Site, TheDate, "
                                                    "CropCode, PABRID) VALUES (:j, :c, :p, :y, :s, :d, '#', 0)")
                                         .arg(m.Header),
                                     {{QStringLiteral("j"), jobNo},
                                      {QStringLiteral("c"), client},
                                      {QStringLiteral("p"), pdkID},
                                      {QStringLiteral("y"), year},
                                      {QStringLiteral("s"), bud ? QStringLiteral("BUDRECS") : storedSite},
                                      {QStringLiteral("d"), theDate}});
                if (pointed) {
                    link(jobNo, 0);
                    if (!linked) {
                        // The header was inserted before the savepoint, so the savepoint does not
                        // remove it; it is deleted here, or an empty record would stay behind for
                        // a skipped row.
                        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE JobNo = :j").arg(m.Header),
                                             {{QStringLiteral("j"), jobNo}});
                        ++Result.SkippedRows;
                        continue;
                    }
                    ++Result.Points;
                }
                ++Result.Records;
            } else {
                // For buds an existing record is usually the one an earlier row of the same file
                // has just added, so its header and point are not written again for each site.
                if (!bud) {
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET [Year] = :y, PABRID = 0 WHERE JobNo = :j").arg(m.Header),
                                         {{QStringLiteral("y"), year}, {QStringLiteral("j"), jobNo}});
                    if (pointed) {
                        link(jobNo, mapID);
                        if (!linked) {
                            ++Result.SkippedRows;
                            continue;
                        }
                        ++Result.Points;
                    }
                }
                ++Result.Updated;
            }
            for (int i = 0; i < roles.size(); ++i) {
                const TColumnRole &role = roles[i];
                QString value;
                // The cell is read by the column's kind. One that does not fit is passed over
                // without a report, and the row's other cells are still written.
                const bool numeric = role.Numeric && role.Role != TColumnRole::Comment;
                if (!GetColumnValue(File, row, firstTest + i, QString(), numeric ? TValueKind::Number : TValueKind::Text,
                                    true, value)
                         .isEmpty())
                    continue;
                if (role.Role == TColumnRole::Notes) {
                    // An empty cell clears the notes.
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET Notes = :n WHERE JobNo = :j").arg(m.Header),
                                         {{QStringLiteral("n"), value.isEmpty() ? QVariant() : QVariant(value)},
                                          {QStringLiteral("j"), jobNo}});
                    continue;
                }
                // A blank cell leaves a stored result or comment as it is, so a file with gaps
                // does not erase earlier data. Notes differ: there a blank clears.
                if (value.isEmpty() || role.ItemID <= 0)
                    continue;
                dbUtil::TBoundValues detail{{QStringLiteral("j"), jobNo}, {QStringLiteral("i"), role.ItemID}};
                QString detailWhere = QStringLiteral("JobNo = :j AND ID = :i");
                if (bud) {
                    detail.append({QStringLiteral("s"), storedSite});
                    detailWhere += QStringLiteral(" AND Site = :s");
                }
                const bool exists =
                    dbUtil::OpenBoundQuery(QStringLiteral("SELECT JobNo FROM %1 WHERE %2").arg(m.Detail, detailWhere), detail)
                        ->Eof() == false;
                // The new row holds only its keys and display order; the value is always set by
                // the update below, so new and kept rows take the same path. The extra values go
                // into a copy, because detail is bound again with just the names its condition
                // uses.
                if (!exists) {
                    dbUtil::TBoundValues add = detail;
                    add.append({QStringLiteral("c"), client});
                    add.append({QStringLiteral("u"), role.UserPick});
                    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO %1 (JobNo, ID, ClientID, UserPick%2) VALUES (:j, :i, "
                                                        ":c, :u%3)")
                                             .arg(m.Detail, bud ? QStringLiteral(", Site") : QString(),
                                                  bud ? QStringLiteral(", :s") : QString()),
                                         add);
                }
                if (numeric) {
                    // The result of ReadNumber needs no test, since GetColumnValue has already
                    // read the same text as a number. Bud results are rounded to two decimals:
                    // 12.346 is stored as 12.35.
                    double v = 0;
                    ReadNumber(value, v);
                    detail.append({QStringLiteral("r"), bud ? Global::RoundToDecimals(2, v) : v});
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET Result = :r WHERE %2").arg(m.Detail, detailWhere),
                                         detail);
                } else {
                    // A test's text replaces the number, so Result is cleared with it. A comment
                    // column shares the detail row with its test column and must leave Result
                    // alone, or it would wipe the number written a moment before.
                    detail.append({QStringLiteral("m"), SysUtils::LeftChars(value, 20)});
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET Comment = :m%3 WHERE %2")
                                             .arg(m.Detail, detailWhere,
                                                  role.Role == TColumnRole::Test ? QStringLiteral(", Result = NULL")
                                                                                 : QString()),
                                         detail);
                }
                ++Result.Details;
            }
        }
        // Still inside the transaction, so a failure here undoes the records as well. The layer
        // may be null if adding it failed.
        if (map)
            FinishMapImport(*map, group, layer);
        if (Progress)
            Progress->setProgress(100);
    });
    return true;
}

// Adds the item or overwrites the one with the same name, and returns its Id. Unlike the generic
// import it keeps up to 50 characters of the heading and replaces the short name and the kind of
// an existing item. The lookup uses the same 50-character cut as the stored name, so a longer
// heading finds its item again.
int WriteSoilTestItem(const QString &Name, bool Numeric)
{
    const QString heading = Name;
    auto found = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Id, UserPick FROM SoilTest WHERE ") +
                                            dbUtil::SameNameCondition(QStringLiteral("LongName"), QStringLiteral("n")),
                                        {{QStringLiteral("n"), SysUtils::LeftChars(heading, 50)}});
    const bool adding = found->Eof();
    const int id = adding ? Formulae::GetNextPrimaryID() : found->Field(0)->AsInteger();
    int pick = adding ? 0 : found->Field(1)->AsInteger();
    // An item without a place goes behind the last one: with a highest UserPick of 14 it gets 15.
    // The floor of 1 matters because values below 1 mean that the item is not in use.
    if (pick < 1)
        pick = std::max(1, dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT MAX(UserPick) + 1 FROM SoilTest"), 1));
    const dbUtil::TBoundValues values{{QStringLiteral("i"), id},
                                      {QStringLiteral("n"), SysUtils::LeftChars(heading, 50)},
                                      {QStringLiteral("s"), SysUtils::LeftChars(heading, 10)},
                                      {QStringLiteral("k"), Numeric ? QStringLiteral("N") : QStringLiteral("T")},
                                      {QStringLiteral("u"), pick}};
    dbUtil::ExecBoundSQL(adding ? QStringLiteral("INSERT INTO SoilTest (Id, LongName, ShortName, TextOrNum, "
                                                 "UserPick) VALUES (:i, :n, :s, :k, :u)")
                                : QStringLiteral("UPDATE SoilTest SET LongName = :n, ShortName = :s, TextOrNum = "
                                                 ":k, UserPick = :u WHERE Id = :i"),
                         values);
    return id;
}

// Makes sure that the record has a row for the item, leaving an existing one as it is. The display
// order is copied from SoilTest by the insert itself, so for an Id that is not in SoilTest no row
// is added; WriteSoilTestItem must have run before.
void AddSoilDetailRow(int JobNo, int ItemID)
{
    const dbUtil::TBoundValues key{{QStringLiteral("j"), JobNo}, {QStringLiteral("i"), ItemID}};
    if (dbUtil::OpenBoundQuery(QStringLiteral("SELECT JobNo FROM SoilRecsDet WHERE JobNo = :j AND ID = :i"), key)->Eof())
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SoilRecsDet (JobNo, ID, ClientID, UserPick) SELECT :j, :i, :c, "
                                            "UserPick FROM SoilTest WHERE Id = :i"),
                             dbUtil::TBoundValues{key[0], key[1], {QStringLiteral("c"), AppContext::CurrentClientID}});
}

// Imports the fixed layout of kind 0: paddock in column 4, site in 6, date in 9 and items from 10
// on. It draws no points, and it finds records by client, paddock, date and site, so a second
// import of the same file updates them.
bool ImportZandrelFile(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                       const std::function<void(const QString &)> &Report, TProgress *Progress, TImportResult &Result)
{
    const TMemberInfo &m = Member(TMember::Soil);
    const QString year = Year.trimmed();
    Result = TImportResult();
    const auto report = [&](const QString &Column, int Row, const QString &Error) {
        if (Report)
            Report(DataFileErrorText(Column, Row + 1, File.Path, Error));
    };
    // Checks the column over every row; the first failure is reported.
    const auto check = [&](int Column, const QString &Name, TValueKind Kind, bool Empty) {
        for (int row = 0; row < File.Lines.size(); ++row) {
            QString value;
            if (const QString e = GetColumnValue(File, row, Column, QString(), Kind, Empty, value); !e.isEmpty()) {
                report(Name, row, e);
                return false;
            }
        }
        return true;
    };
    // Headings are counted from 0 and columns from 1, so value(5) names column 6. The dates are
    // looked at only when all sites are good, so at most one problem is reported.
    if (!check(6, File.Headings.value(5), TValueKind::Text, false) || !check(9, File.Headings.value(8), TValueKind::Date, false))
        return false;
    // The lambda gives nothing back, so this flag carries the outcome of the column checks to the
    // caller.
    bool ran = true;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // Columns 10 and 11 hold text items, 12 on numeric ones; each item by its whole heading.
        QList<int> items;
        for (int c = 10; c <= File.Headings.size(); ++c) {
            const bool numeric = c >= 12;
            // Numeric columns must be filled in every row, while the two text columns may have
            // blanks. This is stricter than the generic import, which accepts blank numbers.
            if (!check(c, File.Headings[c - 1], numeric ? TValueKind::Number : TValueKind::Text, !numeric)) {
                ran = false;
                return;
            }
            // Items are added in column order, so items[i] belongs to column 10 + i; the row loop
            // below counts on that.
            const int id = WriteSoilTestItem(File.Headings[c - 1], numeric);
            items << id;
        }
        const QVariant client = AppContext::CurrentClientID;
        for (int row = 0; row < File.Lines.size(); ++row) {
            if (Progress)
                Progress->setProgress(int(double(row) / File.Lines.size() * 100));
            QString pdkName, site, date;
            if (const QString e = GetColumnValue(File, row, 4, QString(), TValueKind::Text, false, pdkName); !e.isEmpty()) {
                report(File.Headings.value(3), row, e);
                ++Result.SkippedRows;
                continue;
            }
            const int pdkID = Matches.value(pdkName, 0);
            // The conditions are tested from left to right and stop at the first that fails, so
            // site and date are both filled only when the row goes on. The row is counted as
            // skipped without a report.
            if (pdkID <= 0 || !GetColumnValue(File, row, 6, QString(), TValueKind::Text, false, site).isEmpty() ||
                !GetColumnValue(File, row, 9, QString(), TValueKind::Date, false, date).isEmpty()) {
                ++Result.SkippedRows;
                continue;
            }
            const QString storedSite = SysUtils::LeftChars(site, 20).trimmed();
            const double theDate = SysUtils::DateOf(SysUtils::StrToDate(date));
            auto found = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT JobNo FROM SoilRecs WHERE ClientID = :c AND PdkID = :p AND TheDate = :d AND Site = :s"),
                {{QStringLiteral("c"), client}, {QStringLiteral("p"), pdkID}, {QStringLiteral("d"), theDate},
                 {QStringLiteral("s"), storedSite}});
            int jobNo = found->Eof() ? 0 : found->Field(0)->AsInteger();
            if (jobNo == 0) {
                jobNo = Formulae::GetNextPrimaryID();
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], Site, TheDate, "
                                                    "CropCode, PABRID) VALUES (:j, :c, :p, :y, :s, :d, '#', 0)"),
                                     {{QStringLiteral("j"), jobNo}, {QStringLiteral("c"), client},
                                      {QStringLiteral("p"), pdkID}, {QStringLiteral("y"), year},
                                      {QStringLiteral("s"), storedSite}, {QStringLiteral("d"), theDate}});
                ++Result.Records;
            } else {
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SoilRecs SET [Year] = :y, PABRID = 0 WHERE JobNo = :j"),
                                     {{QStringLiteral("y"), year}, {QStringLiteral("j"), jobNo}});
                ++Result.Updated;
            }
            for (int i = 0; i < items.size(); ++i) {
                const int c = 10 + i;
                const bool numeric = c >= 12;
                QString value;
                if (const QString e = GetColumnValue(File, row, c, QString(), numeric ? TValueKind::Number : TValueKind::Text,
                                                     !numeric, value);
                    !e.isEmpty()) {
                    report(File.Headings[c - 1], row, e);
                    continue;
                }
                const dbUtil::TBoundValues key{{QStringLiteral("j"), jobNo}, {QStringLiteral("i"), items[i]}};
                // The detail row must exist before the updates below, which would otherwise match
                // no row and lose the value without an error.
                AddSoilDetailRow(jobNo, items[i]);
                if (numeric) {
                    double v = 0;
                    ReadNumber(value, v);
                    dbUtil::TBoundValues withResult = key;
                    withResult.append({QStringLiteral("r"), v});
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET Result = :r WHERE JobNo = :j AND ID = :i").arg(m.Detail),
                                         withResult);
                }
                else
                {
                    // A blank text cell is written too: it empties the stored comment and clears
                    // Result, where the generic import would leave both as they were.
                    dbUtil::TBoundValues withComment = key;
                    withComment.append({QStringLiteral("m"), SysUtils::LeftChars(value, 20)});
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET Comment = :m, Result = NULL WHERE JobNo = :j AND ID "
                                                        "= :i")
                                             .arg(m.Detail),
                                         withComment);
                }
                ++Result.Details;
            }
        }
        if (Progress)
            Progress->setProgress(100);
    });
    return ran;
}

// The entry point after loading. Kind 0 gets no map because it has no positions to draw. Every
// number other than 0 and 1 goes to the generic import, which throws if the kind is not in the
// table.
bool ImportTestFile(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                    const std::function<void(const QString &)> &Report, TProgress *Progress, TImportResult &Result,
                    const TImportMapView *Map)
{
    switch (File.Kind) {
    case 0:
        return ImportZandrelFile(File, Year, Matches, Report, Progress, Result);
    case 1:
        return ImportSoilTraxRecords(File, Year, Matches, Report, Progress, Result, Map);
    default:
        return ImportGenericCSV(File, Year, Matches, Report, Progress, Result, Map);
    }
}

} // namespace LabTests
