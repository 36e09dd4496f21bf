#pragma once
// What happened during an animal import: one line per event with counts by kind, closing summaries, the log file
// and the imported file's row in SA_ImportedTextFiles.

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QString>

class TImportEventLog {
public:
    enum TEventKind { ekWarning = 0, ekError = 1, ekInformation = 2, ekConfirmation = 3, ekCustom = 4 };

    TStringList Lines;
    int InformationCount = 0, WarningCount = 0, ErrorCount = 0;
    QString ImportedFileName, LogFileName;
    int UniqueID = -1;
    int ImportKind = 99;
    bool ReImport = false;
    int FormatID = -1;
    int LinesBeforeColHeadings = 0;
    bool ImportDupTraitWeight = false;

    // Clear, then the log file in the user's temporary folder and import kind 99.
    TImportEventLog();

    // Everything but ImportKind back to its start; the header is written again on the next event.
    void Clear();
    // Counts kinds 0 to 2 and appends the event's line, after the header when the log is empty. A name and value
    // show only when both are given; Indent puts 38 spaces before a kind 4 line.
    void LogEvent(const QString &Name, const QString &Value, int Kind, const QString &Message, bool Indent);
    void LogImportComplete(int Updated, int Added, TDateTime Started, TDateTime Finished);
    // The missing-data line only for a count of 0 or more.
    void LogImportCompleteEx(int Updated, int Added, int MissingData, TDateTime Started, TDateTime Finished);
    void LogImportAborted(TDateTime Finished, TDateTime Started);
    void LogWeightCounts(int Updated, int Added);
    void LogTraitCounts(int Updated, int Added);
    void LogPerformanceCounts(int Updated, int Added);
    void LogFateCounts(int Updated, int Added);
    // Replaces the log file with the lines (Windows-1252); a file error propagates.
    void SaveToFile() const;
    QString GetSummaryText() const;
    // UniqueID, taken from the record-ID counter the first time it is asked for.
    int GetUniqueID();
    // The file's row: on a re-import its log and settings are updated; otherwise the file (text, time stamp) is
    // stored with the log. Fails when the imported file is gone. Every value is bound.
    void RecordImportedFile(int JobNo);

private:
    void Indented(const QString &Message);
    void Counts(const QString &UpdatedLabel, int Updated, const QString &AddedLabel, int Added);
};
