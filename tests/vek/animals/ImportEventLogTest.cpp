// The import event log: its lines, counters and summaries, its file, and the imported file's row.

#include "platform/rtl/TextFiles.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/ImportEventLog.h"
#include "vek/base/Registry.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks an import log in memory, on disk and as a database row. The fixture pins the clock and
// points the temp folder at the test's own directory, so times and paths can be compared as exact
// text. The tests log events into a TImportEventLog, which writes its header before the first
// event, and read back its lines, its summary text, the saved bytes or the SA_ImportedTextFiles
// row. Clear puts a log back to having no lines, counts or file name, and recording an import
// gives the log the UniqueID that a later re-import reuses.
const TDateTime kNow = SysUtils::EncodeDate(2026, 6, 30) + SysUtils::EncodeTime(9, 15, 0, 0);

class ImportEventLog : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The header's first-event time and the row's LastImported both come from this clock; with
        // the real one neither could be matched exactly.
        Registry::Entry<dbUtil::TClock>() = [] { return kNow; };
        // The trailing slash matters: the expected log path is this text with ImportEventLog.txt
        // directly behind it.
        AppContext::Current.Session.Paths.TempPath = Dir() + u'/';
    }
};

} // namespace

TEST_F(ImportEventLog, EventLinesFollowTheirLayout)
{
    struct TCase {
        const char *Name, *Value;
        int Kind;
        bool Indent;
        const char *Line;
    };
    // Kinds 0 to 3 give a label padded to 13 characters, and kind 4 gives none. The name and value
    // appear only when both are filled, so "VID" with an empty value leaves just the label and
    // message. Kind 4 drops them even when both are given, and only there does Indent show in
    // these cases.
    const std::vector<TCase> cases = {
        {"VID", "123", 0, false, "Warning;     VID: 123                 Out of range"},
        {"VID", "", 1, false, "Error;       Out of range"},
        {"", "123", 2, false, "Information; Out of range"},
        {"", "", 3, false, "Confirmation;Out of range"},
        {"EID", "98200000000001234567", 0, false, "Warning;     EID: 98200000000001234567 Out of range"},
        {"VID", "123", 4, true, "                                      Out of range"},
        {"VID", "123", 4, false, "Out of range"},
    };
    TImportEventLog log;
    log.ImportedFileName = QStringLiteral("/data/tags.csv");
    for (const TCase &c : cases) {
        log.LogEvent(QLatin1String(c.Name), QLatin1String(c.Value), c.Kind, QStringLiteral("Out of range"), c.Indent);
        // The first event also writes the header, so the event's own line has to be taken from the
        // end.
        EXPECT_EQ(log.Lines.Strings(log.Lines.Count() - 1), QLatin1String(c.Line)) << c.Kind << c.Name << c.Value;
    }
    EXPECT_EQ(log.Lines.ToStringList().mid(0, 4),
              (QStringList{QStringLiteral("Event Log File: ") + Dir() + QStringLiteral("/ImportEventLog.txt"),
                           "The following events were logged when importing: /data/tags.csv",
                           QStringLiteral("The first event was logged on: ") + SysUtils::DateTimeToStr(kNow), ""}));
    // Seven events under one four-line header make 11 lines; a header repeated for each event
    // would break this.
    EXPECT_EQ(log.Lines.Count(), 4 + int(cases.size()));
    // Only kinds 0, 1 and 2 have counters here. The summary adds those up, 2 + 1 + 1 = 4, and so
    // leaves out the confirmation and the two plain lines although they are in the log.
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(log.WarningCount).arg(log.ErrorCount).arg(log.InformationCount),
              QStringLiteral("2 1 1"));
    EXPECT_EQ(log.GetSummaryText(),
              QStringLiteral("4 events were recorded in \"") + Dir() + QStringLiteral("/ImportEventLog.txt\""));

    // After Clear the header comes again, naming the program's folder for the emptied file name.
    log.ImportKind = 6;
    log.Clear();
    EXPECT_EQ(log.ImportKind, 6);
    EXPECT_EQ(log.GetSummaryText(), QStringLiteral("0 events were recorded in \"\""));
    AppContext::Current.Session.Paths.AppPath = QStringLiteral("/opt/vek/");
    log.LogEvent(QString(), QString(), 2, QStringLiteral("Started"), false);
    EXPECT_EQ(log.Lines.Strings(0), QStringLiteral("Event Log File: /opt/vek/ImportEventLog.TXT"));
    EXPECT_EQ(log.Lines.Count(), 5);
}

TEST_F(ImportEventLog, SummariesAndCounts)
{
    const TDateTime started = SysUtils::EncodeDate(2026, 6, 29) + SysUtils::EncodeTime(23, 59, 0, 0);
    // The run goes from 23:59:00 to 00:01:30 the next day, so the 00:02:30 comes out right only if
    // the dates take part in the subtraction.
    const TDateTime finished = started + SysUtils::EncodeTime(0, 2, 30, 0);
    const QString indent(38, u' ');
    // The blank lines of a summary are indented too: "" is expected as 38 spaces, not as an empty
    // line.
    const auto block = [&indent](const QStringList &Lines) {
        QStringList out;
        for (const QString &l : Lines)
            out << indent + l;
        return out;
    };
    const auto tail = [](const TImportEventLog &Log, int Count) {
        return Log.Lines.ToStringList().mid(Log.Lines.Count() - Count);
    };
    TImportEventLog log;
    log.LogEvent(QString(), QString(), 0, QStringLiteral("w"), false);
    log.LogEvent(QString(), QString(), 1, QStringLiteral("e"), false);
    // The first count is the animals updated and the second the animals added. The information,
    // warning and error figures come from the log's own counters, here the two events above.
    log.LogImportComplete(3, 4, started, finished);
    EXPECT_EQ(tail(log, 13),
              block({"", "Import Complete", "---------------", "Started: " + SysUtils::DateTimeToStr(started),
                     "Finished: " + SysUtils::DateTimeToStr(finished), "Time Taken: 00:02:30", "---------------",
                     "Information: 0", "Warnings: 1", "Errors: 1", "---------------", "Animals Updated: 3",
                     "Animals Added: 4"}));
    // The span is one day, 5 hours and 1 second, but the line reads 05:00:01: whole days are not
    // shown. This variant adds a blank line and the missing-data count, which is printed even when
    // it is 0.
    log.LogImportCompleteEx(1, 2, 0, started, started + 1 + SysUtils::EncodeTime(5, 0, 1, 0));
    EXPECT_EQ(tail(log, 3), block({"Animals Added: 2", "", "Animals Missing Data: 0"}));
    // The block is 15 lines long and the time is its sixth, hence the tenth from the end.
    EXPECT_EQ(log.Lines.Strings(log.Lines.Count() - 10), indent + QStringLiteral("Time Taken: 05:00:01"));
    // Here the finish time is passed before the start time, the reverse of the two calls above.
    log.LogImportAborted(finished, started);
    EXPECT_EQ(tail(log, 6),
              block({"", "Import Aborted", "---------------", "Started: " + SysUtils::DateTimeToStr(started),
                     "Finished: " + SysUtils::DateTimeToStr(finished), "Time Elapsed: 00:02:30"}));
    // Each of these calls adds three lines, a rule and its updated and added counts, so four calls
    // fill the last 12 lines.
    log.LogWeightCounts(1, 2);
    log.LogTraitCounts(3, 4);
    log.LogPerformanceCounts(5, 6);
    log.LogFateCounts(7, 8);
    EXPECT_EQ(tail(log, 12),
              block({"---------------", "Animal Weights Updated: 1", "Animal Weights Added: 2", "---------------",
                     "Animal Traits Updated: 3", "Animal Traits Added: 4", "---------------",
                     "Animal Performance Info Updated: 5", "Animal Performance Info Added: 6", "---------------",
                     "Animal Fate Info Updated: 7", "Animal Fate Info Added: 8"}));
}

TEST_F(ImportEventLog, TheLogFileIsWrittenInTheProgramsCodePage)
{
    TImportEventLog log;
    log.LogEvent(QStringLiteral("Name"), QStringLiteral("Zoë"), 2, QStringLiteral("café"), false);
    log.SaveToFile();
    QFile file(Dir() + QStringLiteral("/ImportEventLog.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // One byte each for ë (EB) and é (E9) shows a single-byte code page; UTF-8 would need two. The
    // last line also ends in CR LF.
    EXPECT_TRUE(bytes.endsWith("Information; Name: Zo\xEB                 caf\xE9\r\n")) << bytes.toStdString();
    log.Clear();
    // Clear emptied the file name, so there is nowhere to save and the call throws.
    EXPECT_ANY_THROW(log.SaveToFile());
}

TEST_F(ImportEventLog, TheImportedFileIsRecordedOnceAndUpdatedOnReImport)
{
    // Quotes of both kinds stand in the path, the file's text and the logged event, so each must
    // reach the database unaltered.
    const QString path = Dir() + QStringLiteral("/O'Brien \"tags\".csv");
    TextFiles::WriteAllText(path, QStringLiteral("VID,Weight\r\nA'1,\"12\"\r\n"));
    AppContext::CurrentClientID = 2;
    TImportEventLog log;
    log.ImportedFileName = path;
    log.ImportKind = 6;
    log.FormatID = 4;
    log.LinesBeforeColHeadings = 1;
    log.LogEvent(QStringLiteral("VID"), QStringLiteral("A'1"), 0, QStringLiteral("\"odd\" weight"), false);
    log.RecordImportedFile(70);
    const int id = log.UniqueID;
    ASSERT_GT(id, 0);
    const QString row = QStringLiteral("SELECT ClientID, UniqueID, ImportFileName, CSVType, FileContents, FormatID, "
                                       "ImportDupTraitWeight, ImportEventLog, JobNo, LastImported, "
                                       "LinesBeforeColHeadings, FileTimeStamp IS NOT NULL FROM SA_ImportedTextFiles");
    // The log text is read when the lambda is called, so the second use expects the event added in
    // between. It goes in through one arg call with three values, which keeps a percent sign in it
    // from being taken for a marker.
    const auto expected = [&](const TImportEventLog &Log, int Format, const char *Dup) {
        return QStringList{QStringLiteral("2|%1|%2|6|VID,Weight\r\nA'1,\"12\"\r\n|%3|%4|%5|70|%6|1|-1")
                               .arg(id)
                               .arg(path)
                               .arg(Format)
                               .arg(QLatin1String(Dup), Log.Lines.Text(), SysUtils::DateTimeToStr(kNow))};
    };
    // The query has no WHERE, so equality with a one-item list also proves that the table holds a
    // single row.
    EXPECT_EQ(QueryRows(row), expected(log, 4, "False"));

    // With ReImport set, the next record overwrites the row of the same UniqueID with the new
    // format, duplicate flag and longer log text.
    log.ReImport = true;
    log.FormatID = 5;
    log.ImportDupTraitWeight = true;
    log.LogEvent(QString(), QString(), 2, QStringLiteral("again"), false);
    log.RecordImportedFile(70);
    EXPECT_EQ(log.UniqueID, id);
    EXPECT_EQ(QueryRows(row), expected(log, 5, "True"));

    // Without the file there is no time stamp to record.
    TImportEventLog gone;
    gone.ImportedFileName = Dir() + QStringLiteral("/gone.csv");
    EXPECT_ANY_THROW(gone.RecordImportedFile(71));
    // The one row is the first log's; the failed call added none.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_ImportedTextFiles")), QStringList{"1"});
    // The client ID is static and outlives the test, so it is put back for those that follow.
    AppContext::CurrentClientID = 1;
}
