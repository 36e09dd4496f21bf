/*
 * Collects the log of one import in Lines and stores it with the imported file. LogEvent is where
 * lines are added and events counted; the closing summaries reach it through Indented as kind 4,
 * which no counter takes, so the totals they print stay those of the real events. SaveToFile and
 * RecordImportedFile write Lines as it stands at that moment, so they must follow the closing
 * summary if it is to be kept.
 */
#include "vek/animals/ImportEventLog.h"

#include "platform/rtl/TextFiles.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// In the order of TEventKind, whose values index this array; a kind added in between needs its
// label at the same place.
const std::array<const char *, 5> kLabels{"Warning", "Error", "Information", "Confirmation", "Custom"};
const QString kRule = QStringLiteral("---------------");

// Hours past whole days, minutes and seconds of a span.
QString Elapsed(TDateTime Started, TDateTime Finished)
{
    // A TDateTime counts days, so 0.25 shows as 06:00:00, and 1.25 does too.
    return SysUtils::FormatDateTime(QStringLiteral("hh:nn:ss"), Finished - Started);
}

} // namespace

TImportEventLog::TImportEventLog()
{
    // Must come first, because Clear empties LogFileName and would wipe the path set next.
    Clear();
    LogFileName = AppContext::Current.Session.Paths.TempPath + QStringLiteral("ImportEventLog.txt");
    ImportKind = 99;
}

// LogFileName and ImportedFileName are emptied too, so set them again before the next event: the
// header copies both names when that event arrives and does not follow later changes.
void TImportEventLog::Clear()
{
    ImportedFileName.clear();
    LogFileName.clear();
    ReImport = false;
    FormatID = -1;
    UniqueID = -1;
    LinesBeforeColHeadings = 0;
    ImportDupTraitWeight = false;
    InformationCount = WarningCount = ErrorCount = 0;
    Lines.Clear();
}

void TImportEventLog::LogEvent(const QString &Name, const QString &Value, int Kind, const QString &Message, bool Indent)
{
    // Confirmation and custom lines enter the log uncounted.
    if (Kind == ekWarning)
        ++WarningCount;
    else if (Kind == ekError)
        ++ErrorCount;
    else if (Kind == ekInformation)
        ++InformationCount;
    if (Lines.Count() == 0) {
        const QString file = LogFileName.isEmpty()
                                 ? AppContext::Current.Session.Paths.AppPath + QStringLiteral("ImportEventLog.TXT")
                                 : QFileInfo(LogFileName).absoluteFilePath();
        Lines.Add(QStringLiteral("Event Log File: ") + file);
        Lines.Add(QStringLiteral("The following events were logged when importing: ") + ImportedFileName);
        Lines.Add(QStringLiteral("The first event was logged on: ") +
                  SysUtils::DateTimeToStr(dbUtil::GetCurrentDateTime()));
        Lines.Add(QString());
    }
    // Custom lines carry no label, and a name and value passed with them are not shown.
    if (Kind == ekCustom) {
        Lines.Add((Indent ? QString(38, u' ') : QString()) + Message);
        return;
    }
    // 13 is the length of "Confirmation;", the longest label used here, so the text after the
    // label starts in the same column on each line: "Error;" gets seven blanks. Clamping keeps an
    // unknown kind inside the labels: 7 shows as Confirmation, -1 as Warning.
    QString line = QString(QLatin1String(kLabels.at(size_t(std::clamp(Kind, 0, 3)))) + u';').leftJustified(13);
    // A value longer than 19 characters is not cut; it pushes the message to the right.
    if (!Name.isEmpty() && !Value.isEmpty())
        line += Name + QStringLiteral(": ") + Value.leftJustified(19) + u' ';
    Lines.Add(line + Message);
}

void TImportEventLog::Indented(const QString &Message)
{
    LogEvent(QString(), QString(), ekCustom, Message, true);
}

void TImportEventLog::LogImportComplete(int Updated, int Added, TDateTime Started, TDateTime Finished)
{
    // The -1 leaves the missing-data line out; a 0 would print it with a zero.
    LogImportCompleteEx(Updated, Added, -1, Started, Finished);
}

void TImportEventLog::LogImportCompleteEx(int Updated, int Added, int MissingData, TDateTime Started,
                                          TDateTime Finished)
{
    Indented(QString());
    Indented(QStringLiteral("Import Complete"));
    Indented(kRule);
    Indented(QStringLiteral("Started: ") + SysUtils::DateTimeToStr(Started));
    Indented(QStringLiteral("Finished: ") + SysUtils::DateTimeToStr(Finished));
    Indented(QStringLiteral("Time Taken: ") + Elapsed(Started, Finished));
    Indented(kRule);
    Indented(QStringLiteral("Information: %1").arg(InformationCount));
    Indented(QStringLiteral("Warnings: %1").arg(WarningCount));
    Indented(QStringLiteral("Errors: %1").arg(ErrorCount));
    Indented(kRule);
    Indented(QStringLiteral("Animals Updated: %1").arg(Updated));
    Indented(QStringLiteral("Animals Added: %1").arg(Added));
    if (MissingData >= 0) {
        Indented(QString());
        Indented(QStringLiteral("Animals Missing Data: %1").arg(MissingData));
    }
}

// The finish time comes first here, the other way round from LogImportComplete, and both are
// TDateTime, so swapped arguments still compile.
void TImportEventLog::LogImportAborted(TDateTime Finished, TDateTime Started)
{
    Indented(QString());
    Indented(QStringLiteral("Import Aborted"));
    Indented(kRule);
    Indented(QStringLiteral("Started: ") + SysUtils::DateTimeToStr(Started));
    Indented(QStringLiteral("Finished: ") + SysUtils::DateTimeToStr(Finished));
    Indented(QStringLiteral("Time Elapsed: ") + Elapsed(Started, Finished));
}

void TImportEventLog::Counts(const QString &UpdatedLabel, int Updated, const QString &AddedLabel, int Added)
{
    Indented(kRule);
    // The labels must bring their own colon and blank, as the number follows directly.
    Indented(UpdatedLabel + QString::number(Updated));
    Indented(AddedLabel + QString::number(Added));
}

void TImportEventLog::LogWeightCounts(int Updated, int Added)
{
    Counts(QStringLiteral("Animal Weights Updated: "), Updated, QStringLiteral("Animal Weights Added: "), Added);
}

void TImportEventLog::LogTraitCounts(int Updated, int Added)
{
    Counts(QStringLiteral("Animal Traits Updated: "), Updated, QStringLiteral("Animal Traits Added: "), Added);
}

void TImportEventLog::LogPerformanceCounts(int Updated, int Added)
{
    Counts(QStringLiteral("Animal Performance Info Updated: "), Updated,
           QStringLiteral("Animal Performance Info Added: "), Added);
}

void TImportEventLog::LogFateCounts(int Updated, int Added)
{
    Counts(QStringLiteral("Animal Fate Info Updated: "), Updated, QStringLiteral("Animal Fate Info Added: "), Added);
}

void TImportEventLog::SaveToFile() const
{
    Lines.SaveToFile(LogFileName);
}

QString TImportEventLog::GetSummaryText() const
{
    // Confirmation and custom lines are left out of the sum: 3 warnings, 1 error and 2
    // confirmations read as 4 events.
    return QString::number(InformationCount + WarningCount + ErrorCount) +
           QStringLiteral(" events were recorded in \"") + LogFileName + u'"';
}

int TImportEventLog::GetUniqueID()
{
    // A negative UniqueID means none has been drawn yet. The number is kept, so the insert and the
    // update after it name the same row; a second draw would leave the log unstored.
    if (UniqueID < 0)
        UniqueID = Formulae::GetNextPrimaryID();
    return UniqueID;
}

void TImportEventLog::RecordImportedFile(int JobNo)
{
    const TDateTime now = dbUtil::GetCurrentDateTime();
    // On a re-import UniqueID must already be that of the stored row, or GetUniqueID draws a new
    // number and the UPDATE matches no row. File name, contents, time stamp, ImportKind and JobNo
    // stay as first stored.
    if (ReImport) {
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_ImportedTextFiles SET LastImported = :LastImported, "
                                            "ImportEventLog = :Log, FormatID = :FormatID, LinesBeforeColHeadings = "
                                            ":Lines, ImportDupTraitWeight = :Dup WHERE UniqueID = :UniqueID"),
                             {{QStringLiteral("LastImported"), now},
                              {QStringLiteral("Log"), Lines.Text()},
                              {QStringLiteral("FormatID"), FormatID},
                              {QStringLiteral("Lines"), LinesBeforeColHeadings},
                              {QStringLiteral("Dup"), ImportDupTraitWeight ? 1 : 0},
                              {QStringLiteral("UniqueID"), GetUniqueID()}});
        return;
    }
    const QFileInfo file(ImportedFileName);
    // The file's time stamp is part of its record: without the file there is none.
    if (!file.exists())
        throw EConvertError(QStringLiteral("The imported file \"%1\" no longer exists").arg(ImportedFileName));
    const TDateTime stamp = SysUtils::QDateTimeToDateTime(file.lastModified());
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO SA_ImportedTextFiles (ClientID, CSVType, ImportFilename, FileTimestamp, "
                       "LastImported, FileContents, FormatID, LinesBeforeColHeadings, ImportDupTraitWeight, UniqueID, "
                       "JobNo) VALUES (:ClientID, :CSVType, :FileName, :Stamp, :LastImported, :Contents, :FormatID, "
                       ":Lines, :Dup, :UniqueID, :JobNo)"),
        {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
         {QStringLiteral("CSVType"), ImportKind},
         {QStringLiteral("FileName"), ImportedFileName},
         {QStringLiteral("Stamp"), stamp},
         {QStringLiteral("LastImported"), now},
         {QStringLiteral("Contents"), TextFiles::ReadAllText(ImportedFileName)},
         {QStringLiteral("FormatID"), FormatID},
         {QStringLiteral("Lines"), LinesBeforeColHeadings},
         {QStringLiteral("Dup"), ImportDupTraitWeight ? 1 : 0},
         {QStringLiteral("UniqueID"), GetUniqueID()},
         {QStringLiteral("JobNo"), JobNo}});
    // The insert leaves ImportEventLog out; the log goes in under the same UniqueID once the row
    // exists, so this must come second.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_ImportedTextFiles SET ImportEventLog = :Log WHERE UniqueID = "
                                        ":UniqueID"),
                         {{QStringLiteral("Log"), Lines.Text()}, {QStringLiteral("UniqueID"), GetUniqueID()}});
}
