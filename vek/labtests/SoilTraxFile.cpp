// The Rinex SoilTRAX sampling file: operation blocks of "$" header lines around comma-separated data lines; the
// soil-sampling blocks' lines become soil records with map points.

#include "vek/labtests/DataFileImport.h"

#include "lib/ovmapbase/MapManager.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/labtests/ImportMap.h"

namespace LabTests {

namespace {

// Reads a file in two steps that share one TDataFile. LoadSoilTraxFile walks the header blocks,
// replaces File.Lines with the data lines it collected and sets LabIndex and Headings.
// ImportSoilTraxRecords relies on that state, so it has to run on a file already loaded this way.
// It checks the key columns of all rows, then writes records, map points and laboratory details
// inside one transaction. A failure in one row's record or point costs that row only, while a
// refused or failed transaction also drops the map changes.
const QString kHeaderError = QStringLiteral("Testing File Header information");

QString PaddockWord()
{
    const QString word = Global::FarmPaddockTerms().Paddock;
    return word.isEmpty() ? QStringLiteral("Paddock") : word;
}

// The column names of a SoilTRAX data line; the last two only for the CSBP key.
QStringList SoilTraxColumns(int LabIndex)
{
    // The order is the file's column order, and the import reads columns counted from 1, so column
    // n has its name at names[n - 1]: longitude is column 7 and names[6]. Inserting a name in the
    // middle shifts the names used in the error messages.
    QStringList names{QStringLiteral("Farm Name"),          QStringLiteral("Soil Test Date"),
                      PaddockWord() + QStringLiteral(" name"), QStringLiteral("Site"),
                      QStringLiteral("Depth From"),         QStringLiteral("Depth To"),
                      QStringLiteral("Longtitude reading"), QStringLiteral("Latitude reading"),
                      QStringLiteral("Altitude reading"),   QStringLiteral("Site/Bag Number")};
    // Without the CSBP key the list ends at index 9, so names[10] and names[11] may only be
    // touched after a check for that key.
    if (LabIndex == 0)
        names << QStringLiteral("Gravel %") << QStringLiteral("Soil Type");
    return names;
}

// The first line holding the keyword (ignoring case), which must start with it and, when Expected is given, hold
// that too; -1 otherwise, reported when Report is set.
int FindHeaderLine(const QStringList &Lines, const QString &Keyword, const QString &Expected, const QString &Path,
                   const std::function<void(const QString &)> &Report)
{
    // Only the first line holding the keyword is judged; a correct line further down does not
    // rescue a bad first one.
    int at = -1;
    for (int i = 0; i < Lines.size() && at < 0; ++i)
        if (Lines[i].contains(Keyword, Qt::CaseInsensitive))
            at = i;
    QString column = Keyword;
    // A rejected line keeps its position as a negative number, so that the message can still name
    // it: index 3 becomes -4, and -1 - (-4) gives 3 again. Index 0 becomes -1, the same as not
    // found, and both are reported as 0.
    if (at >= 0 && !Lines[at].trimmed().startsWith(Keyword, Qt::CaseInsensitive))
        at = -1 - at; // found in the wrong place
    else if (at >= 0 && !Expected.isEmpty() && !Lines[at].contains(Expected, Qt::CaseInsensitive)) {
        // The line is in the right place but lacks the expected text, so the message names that
        // text instead of the keyword.
        column = Expected;
        at = -1 - at;
    }
    if (at < 0) {
        if (Report)
            Report(DataFileErrorText(column, at == -1 ? 0 : -1 - at, Path, kHeaderError));
        return -1;
    }
    return at;
}

} // namespace

const QStringList &LaboratoryKeys()
{
    // A key's position is the LabIndex stored in the file. Position 0 must stay CSBP, because the
    // extra gravel and soil type columns are tied to index 0.
    static const QStringList keys{QStringLiteral("CSBP"), QStringLiteral("SOILTECH"), QStringLiteral("ZANDREL"),
                                  QStringLiteral("INCITEC"), QStringLiteral("KANBARA")};
    return keys;
}

int FindLaboratoryType(const QString &Line)
{
    // The key may stand anywhere in the line and in any case; if a line holds several keys, the
    // earliest in the list wins.
    const QString lower = Line.toLower();
    for (int i = 0; i < LaboratoryKeys().size(); ++i)
        if (lower.contains(LaboratoryKeys()[i].toLower()))
            return i;
    return -1;
}

double UnixSecondsToDateTime(int Year, qint64 Seconds)
{
    // A TDateTime counts days, so the seconds are divided by 86400: with year 1970, 129600 seconds
    // add 1.5 days and give noon on 2 January 1970. No time zone is applied. A year that cannot be
    // encoded returns 0, which the import refuses as an invalid date.
    TDateTime start = 0;
    if (!SysUtils::TryEncodeDate(Year, 1, 1, start))
        return 0;
    return start + double(Seconds) / 86400.0;
}

// Each pass of the loop handles one operation block and cuts it off the front of the remaining
// lines. A header that does not fit ends the loop but keeps the lines collected from earlier
// blocks; the returned text is empty unless nothing at all was collected.
QString LoadSoilTraxFile(TDataFile &File, const std::function<void(const QString &)> &Report)
{
    File.LabIndex = -1;
    File.OtherOperations = 0;
    QStringList lines = File.Lines, collected;
    // The closing line of a block must hold 26 equals signs in a row as well as its keyword.
    const QString equals(26, QLatin1Char('='));
    // The search runs over what is left of the lines, so the positions it returns are valid only
    // until the next dropTo.
    const auto find = [&](const QString &Keyword, const QString &Expected, bool Reported) {
        return FindHeaderLine(lines, Keyword, Expected, File.Path, Reported ? Report : nullptr);
    };
    // Removes the lines up to and including the given index: dropTo(4) takes away five lines.
    const auto dropTo = [&](int Last) { lines.erase(lines.begin(), lines.begin() + Last + 1); };
    while (!lines.isEmpty()) {
        if (find(QStringLiteral("$company"), QStringLiteral("Rinex Technology"), true) < 0 ||
            find(QStringLiteral("$version"), QStringLiteral("V100"), true) < 0)
            break;
        const int program = find(QStringLiteral("$program"), QStringLiteral("SoilTRAX"), true);
        if (program < 0)
            break;
        // The operation line must stand exactly two lines below the program line, index 7 for a
        // program line at 5. Otherwise reading stops here, without a message when the line is
        // missing or at another distance.
        const int operation = find(QStringLiteral("$operation"), QString(), false);
        if (operation < 0 || operation != program + 2)
            break;
        // Blocks of other operations are counted and skipped up to their closing line, and the
        // loop goes on with the next block.
        if (!lines[operation].contains(QLatin1String("SOILSAMPLING"), Qt::CaseInsensitive)) {
            const int end = find(QStringLiteral("$endlayer"), equals, true);
            if (end < 0)
                break;
            ++File.OtherOperations;
            dropTo(end);
            continue;
        }
        const int type = find(QStringLiteral("$type"), QString(), true);
        if (type < 0)
            break;
        const int lab = FindLaboratoryType(lines[type]);
        if (lab < 0) {
            if (Report)
                Report(DataFileErrorText(QStringLiteral("$type"), type, File.Path, QStringLiteral("Unknown Sub File Format")));
            break;
        }
        File.LabIndex = lab;
        // The header is cut off before the closing line is looked up, so that the data lines run
        // from index 0 to end - 1 below.
        dropTo(type);
        const int end = find(QStringLiteral("$endlayer"), equals, true);
        if (end < 0)
            break;
        for (int i = 0; i < end; ++i)
            if (!lines[i].startsWith(QLatin1Char('$')))
                collected << lines[i];
        dropTo(end);
    }
    // From here on a row number means a position among the collected data lines.
    File.Lines = collected;
    File.Headings = SoilTraxColumns(File.LabIndex);
    if (collected.isEmpty())
        return QStringLiteral("No %1 information was found in this Data File\n\nProcess Terminated")
            .arg(QStringLiteral("Soil Test Data"));
    return {};
}

// Returns false when the map could not be saved, a first check fails, or a sample date is invalid;
// other bad rows are counted in Result and passed over. Exceptions from outside a row's savepoint
// end the import and reach the caller.
bool ImportSoilTraxRecords(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                           const std::function<void(const QString &)> &Report, TProgress *Progress,
                           TImportResult &Result, const TImportMapView *Map)
{
    Result = TImportResult();
    if (Map && !SaveMapBeforeImport(*Map))
        return false;
    const QString year = Year.trimmed();
    const bool csbp = File.LabIndex == 0;
    const QStringList names = SoilTraxColumns(File.LabIndex);
    const auto report = [&](const QString &Column, int Row, const QString &Error) {
        if (Report)
            Report(DataFileErrorText(Column, Row + 1, File.Path, Error));
    };
    const auto read = [&](int Row, int Column, const QString &Name, TValueKind Kind, bool Empty, QString &Value,
                          const QString &Default = QString()) {
        const QString e = GetColumnValue(File, Row, Column, Default, Kind, Empty, Value);
        if (!e.isEmpty())
            report(Name, Row, e);
        return e.isEmpty();
    };
    // Every row's site, date and position first: a bad one stops the import before anything is written.
    QList<std::tuple<int, QString, TValueKind, bool>> checks{
        {4, QStringLiteral("Site/Bag Number"), TValueKind::Text, false},
        {2, names[1], TValueKind::Integer, false},
        {7, names[6], TValueKind::Number, false},
        {8, names[7], TValueKind::Number, false},
        {9, names[8], TValueKind::Number, false}};
    if (csbp)
        checks << std::tuple{11, names[10], TValueKind::Text, true} << std::tuple{12, names[11], TValueKind::Text, true};
    // Goes column by column through all rows and stops at the first value that cannot be read,
    // which read has already reported.
    for (const auto &[column, name, kind, empty] : checks)
        for (int row = 0; row < File.Lines.size(); ++row) {
            QString value;
            if (!read(row, column, name, kind, empty, value))
                return false;
        }
    const TMemberInfo &m = Member(TMember::Soil);
    bool ran = false;
    try {
        ran = dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&] {
            int gravel = 0, soilType = 0;
            if (csbp) {
                gravel = WriteSoilTestItem(names[10], true);
                soilType = WriteSoilTestItem(names[11], false);
            }
            // Both stay null when no map is given, and a null layer later turns off the linking of
            // points.
            TMapLayerGroup *group = nullptr;
            TMapLayer *layer = nullptr;
            if (Map) {
                try {
                    group = FindOrAddLayerGroup(*Map, QStringLiteral("SoilTrax"));
                } catch (const std::exception &e) {
                    // The prefix tells the user which step failed. The exception leaves the
                    // transaction body, so a missing group or layer ends the import instead of
                    // skipping rows.
                    throw Exception(QStringLiteral("Adding SoilTRAX Layer Group\n\n") + QString::fromUtf8(e.what()));
                }
                TMapManager::Instance()->SetFastAddNoUpdate(true);
                try {
                    layer = FindOrAddSeasonLayer(*Map, group, year + QStringLiteral(" (Soil)"));
                } catch (const std::exception &e) {
                    throw Exception(QStringLiteral("Adding SoilTRAX Layer\n\n") + QString::fromUtf8(e.what()));
                }
            }
            const QVariant client = AppContext::CurrentClientID;
            for (int row = 0; row < File.Lines.size(); ++row) {
                // Row 3 of 4 shows 75; 100 is set only after the map has been finished.
                if (Progress)
                    Progress->setProgress(int(double(row) / File.Lines.size() * 100));
                QString pdkName, site, seconds, lng, lat, alt;
                if (!read(row, 3, names[2], TValueKind::Text, false, pdkName))
                    continue;
                // A paddock name without a match yields 0, and its row is skipped without creating
                // a record.
                const int pdkID = Matches.value(pdkName, 0);
                if (pdkID <= 0) {
                    ++Result.SkippedRows;
                    continue;
                }
                if (!read(row, 4, QStringLiteral("Site/Bag Number"), TValueKind::Text, false, site) ||
                    !read(row, 2, names[1], TValueKind::Integer, false, seconds)) {
                    ++Result.SkippedRows;
                    continue;
                }
                const double when = UnixSecondsToDateTime(1970, seconds.toLongLong());
                if (when <= 0) {
                    report(names[1], row, QStringLiteral("Invalid Sample Date/Time"));
                    // Unlike the skips around it, this refuses the whole import: ran ends up false
                    // and the map changes are dropped.
                    return false;
                }
                if (!read(row, 7, names[6], TValueKind::Number, false, lng, QStringLiteral("0")) ||
                    !read(row, 8, names[7], TValueKind::Number, false, lat, QStringLiteral("0")) ||
                    !read(row, 9, names[8], TValueKind::Number, false, alt, QStringLiteral("0"))) {
                    ++Result.SkippedRows;
                    continue;
                }
                // Longitude is x and latitude is y. The decimal separator is converted to the
                // local one before the text is parsed, and text that still does not parse counts
                // as 0.
                const double x = Global::SafeStrToFloat(Global::ToLocalDecimalSeparator(lng), 0);
                const double y = Global::SafeStrToFloat(Global::ToLocalDecimalSeparator(lat), 0);
                // The shortened site serves both the lookup and the insert. Searching with the
                // full text would miss a stored record with a longer site name and add it again on
                // the next import.
                const QString storedSite = SysUtils::LeftChars(site, 20).trimmed();
                bool skipped = false, linking = false;
                int jobNo = 0;
                // The record and its point together: a failure of either skips the row.
                try {
                    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
                        // Client, paddock, date and site identify a record, so importing a file
                        // again, or a row repeated within it, updates the existing record instead
                        // of adding another.
                        auto found = dbUtil::OpenBoundQuery(
                            QStringLiteral("SELECT JobNo, MapID FROM SoilRecs WHERE ClientID = :c AND PdkID = :p AND "
                                           "TheDate = :d AND Site = :s"),
                            {{QStringLiteral("c"), client}, {QStringLiteral("p"), pdkID}, {QStringLiteral("d"), when},
                             {QStringLiteral("s"), storedSite}});
                        jobNo = found->Eof() ? 0 : found->Field(0)->AsInteger();
                        const int mapID = found->Eof() ? 0 : found->Field(1)->AsInteger();
                        if (jobNo == 0) {
                            jobNo = Formulae::GetNextPrimaryID();
                            dbUtil::ExecBoundSQL(
                                QStringLiteral("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], Site, TheDate, "
                                               "CropCode, PABRID) VALUES (:j, :c, :p, :y, :s, :d, '#', 0)"),
                                {{QStringLiteral("j"), jobNo}, {QStringLiteral("c"), client},
                                 {QStringLiteral("p"), pdkID}, {QStringLiteral("y"), year},
                                 {QStringLiteral("s"), storedSite}, {QStringLiteral("d"), when}});
                            ++Result.Records;
                        } else {
                            // Only the year and PABRID are written; the crop code of an existing
                            // record is left as it is.
                            dbUtil::ExecBoundSQL(
                                QStringLiteral("UPDATE SoilRecs SET [Year] = :y, PABRID = 0 WHERE JobNo = :j"),
                                {{QStringLiteral("y"), year}, {QStringLiteral("j"), jobNo}});
                            ++Result.Updated;
                        }
                        if (layer) {
                            // Set just before the linking, so that the handler below can tell a
                            // map failure from a database failure in its message.
                            linking = true;
                            LinkRecordToPoint(m.Header, jobNo, mapID, pdkID, year, x, y, storedSite, layer);
                            ++Result.Points;
                        }
                    });
                } catch (const EAbort &) {
                    // Caught ahead of the general handler, so that an abort leaves the row loop
                    // instead of being counted as one more skipped row.
                    throw;
                } catch (const std::exception &e) {
                    if (Report)
                        Report((linking ? QStringLiteral("Adding SoilTRAX MapObject\n\n")
                                        : QStringLiteral("Adding Import Soil Tests Paddock/Date/Site records.\n\n")) +
                               QString::fromUtf8(e.what()));
                    ++Result.SkippedRows;
                    skipped = true;
                }
                if (skipped || !csbp)
                    continue;
                // These details are written outside the savepoint, so an exception here ends the
                // import rather than skipping the row.
                for (const auto &[column, item] : {std::pair{11, gravel}, std::pair{12, soilType}}) {
                    QString value;
                    if (!read(row, column, names[column - 1], TValueKind::Text, true, value))
                        continue;
                    const dbUtil::TBoundValues key{{QStringLiteral("j"), jobNo}, {QStringLiteral("i"), item}};
                    // The row has to exist first, because the statement below only updates.
                    AddSoilDetailRow(jobNo, item);
                    // A whole gravel percentage is a result; anything else ("<5") is kept as written.
                    int whole = 0;
                    // Gravel "12" gives Result 12 and a null comment; "12.5" is no whole number
                    // and goes to the comment with a null result. Soil type, column 12, always
                    // goes to the comment. Writing both fields clears what an earlier import left
                    // in the other one.
                    const bool result = column == 11 && SysUtils::TryStrToInt(value, whole);
                    dbUtil::TBoundValues values = key;
                    values.append({QStringLiteral("r"), result ? QVariant(whole) : QVariant()});
                    values.append({QStringLiteral("m"), result ? QVariant() : QVariant(SysUtils::LeftChars(value, 20))});
                    dbUtil::ExecBoundSQL(
                        QStringLiteral("UPDATE SoilRecsDet SET Result = :r, Comment = :m WHERE JobNo = :j AND ID = :i"),
                        values);
                    ++Result.Details;
                }
            }
            if (Map)
                FinishMapImport(*Map, group, layer);
            if (Progress)
                Progress->setProgress(100);
            return true;
        });
    } catch (...) {
        // Map changes are dropped here explicitly, and the original exception is then passed on
        // unchanged.
        if (Map)
            DropMapChanges();
        throw;
    }
    // Covers the refusal that comes back as false without an exception, which the handler above
    // does not see.
    if (!ran && Map)
        DropMapChanges();
    return ran;
}

} // namespace LabTests
