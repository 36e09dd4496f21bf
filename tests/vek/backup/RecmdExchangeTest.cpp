// Recommendations exchanged as files: the view the export lists, the file written line by line, the file read back
// into the in-memory table under either decimal separator, the source areas and the rows listed for an area, and
// the mapped recommendations written as the client's own jobs in one transaction.

#include "platform/rtl/SysUtils.h"
#include "tests/vek/backup/BackupTestData.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/RecmdExchange.h"
#include "vek/base/Registry.h"
#include "vek/db/dbUtil.h"
#include "tests/vek/support/KilledChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <chrono>

#include <zip.h>

namespace {

using namespace RecmdExchange;
namespace CF = CroppingFixture;

// Every list read whole (the list export's own statements are the exchange library's).
void WholeTables(const QString &Table, QString &SQL)
{
    // Handed to WriteRecommendationFile as the source of each list's statement. No filter is
    // applied, so a list appears in the file whenever its table has rows.
    SQL = QStringLiteral("SELECT * FROM [%1]").arg(Table);
}

// Keys shared by the rows below: Recmd is the PABRID that ties the records together, the three job
// numbers separate spraying, sowing and weed count, and Spray is the one header under both
// products.
constexpr int Recmd = 700, JobSpray = 40, JobSow = 41, JobWeed = 42, Spray = 77;

// The recommendation "00002": two products under one spray header with a machinery pass and notes holding an
// ampersand on Top's wheat, a sowing of Top as a whole, and a ryegrass count on Creek's wheat without a re-check.
class RecmdData : public TVekDataFixture {
  protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The farm, crops and varieties must be there first, because the rows below refer to them
        // by the CF ids.
        CF::Build();
        const QString y = CF::SeasonNew;
        // The sowing is dated one day later and the weed count two days later, which fixes the row
        // order when the export sorts by date.
        const TDateTime day = SysUtils::EncodeDate(2024, 7, 3);
        // Day 7 and month 3 are both valid as a day or a month, so a reading that swaps them gives
        // 3 July instead of 7 March and is noticed. The re-check flag is set here so that the
        // import can be seen to clear it.
        InsertRow(QStringLiteral("PABR"), {{"ClientID", 1}, {"PABRID", Recmd}, {"PABRName", QStringLiteral("00002")},
                                           {"PABRType", 1}, {"RecNum", 2},
                                           {"StartOrRecheckedDate", SysUtils::EncodeDate(2026, 3, 7)},
                                           {"EndDate", SysUtils::EncodeDate(2024, 7, 31)}, {"HasRecheckDate", -1},
                                           {"Season", y}, {"URI", QStringLiteral("u-p")}});
        // The ampersand in the name has to survive escaping and reading back. This product has a
        // unit, L/ha, while the other product is expected without one.
        InsertRow(QStringLiteral("Consumables"), {{"ClientID", 1}, {"ConID", 120}, {"Consumable", QStringLiteral("Wetter & Co")},
                                                  {"ApplUnits", 1}});
        InsertRow(QStringLiteral("Units"), {{"UnitID", 1}, {"Unit", QStringLiteral("L/ha")}});
        InsertRow(QStringLiteral("GrowthStagesMaster"), {{"GrowthID", 31}, {"Stage", QStringLiteral("Tillering")}});
        InsertRow(QStringLiteral("MachOps"), {{"MachOpID", 3}, {"Description", QStringLiteral("Spraying")}});
        InsertRow(QStringLiteral("WorkList"), {{"ClientID", 1}, {"MethodID", 30}, {"Method", QStringLiteral("Spray rig")},
                                               {"MachOpID", 3}});
        InsertRow(QStringLiteral("TargetsList"), {{"ClientID", 1}, {"ItemID", 9}, {"ItemName", QStringLiteral("Ryegrass")}});
        InsertRow(QStringLiteral("ChemRecsSpray"), {{"ClientID", 1}, {"SprayID", Spray}, {"GrowthID", 31},
                                                    {"WaterRate", 80.0}, {"Pressure", 2.5}, {"URI", QStringLiteral("u-s")}});
        // Both products carry the same SprayID, job, area and date, and differ in ConID, Rate and
        // URI. The import must likewise make one header for two products.
        for (const auto &[con, rate] : {std::pair{CF::ConChem, 1.5}, std::pair{120, 0.25}})
            InsertRow(QStringLiteral("ChemRecs"), {{"ClientID", 1}, {"JobNo", JobSpray}, {"PdkID", CF::PdkTop}, {"Year", y},
                                                   {"CropCode", QStringLiteral("A")}, {"Area", 12.5}, {"TheDate", day},
                                                   {"URI", QStringLiteral("u-c%1").arg(con)}, {"PABRID", Recmd},
                                                   {"Applied", 0}, {"ConID", con}, {"Rate", rate}, {"SprayID", Spray}});
        InsertRow(QStringLiteral("MachRecs"), {{"ClientID", 1}, {"JobNo", JobSpray}, {"PdkID", CF::PdkTop}, {"Year", y},
                                               {"CropCode", QStringLiteral("A")}, {"Area", 12.5}, {"TheDate", day},
                                               {"URI", QStringLiteral("u-m")}, {"PABRID", Recmd}, {"Applied", 0},
                                               {"MethodID", 30}, {"MachOpID", 3}, {"Hours", 2.5}});
        InsertRow(QStringLiteral("JobNotes"), {{"ClientID", 1}, {"JobNo", JobSpray}, {"Notes", QStringLiteral("Spray & \"sow\" it's")},
                                               {"URI", QStringLiteral("u-n")}});
        // The sowing is held on "#", the paddock as a whole, with 90 as its area, while the
        // spraying covers 12.5 on crop code A.
        InsertRow(QStringLiteral("CropRecs"), {{"ClientID", 1}, {"JobNo", JobSow}, {"PdkID", CF::PdkTop}, {"Year", y},
                                               {"CropCode", QStringLiteral("#")}, {"Area", 90.0}, {"TheDate", day + 1},
                                               {"URI", QStringLiteral("u-w")}, {"PABRID", Recmd}, {"Applied", 0},
                                               {"CropId", CF::CropWheat}, {"VarietyId", CF::VarietyMace},
                                               {"SowRate", 60.0}, {"WorkedArea", 90.0}});
        // No Area is given, so the exported JobArea is empty. That lets the tests tell an absent
        // number from a zero after reading back.
        InsertRow(QStringLiteral("CMonRecs"), {{"ClientID", 1}, {"JobNo", JobWeed}, {"PdkID", CF::PdkCreek}, {"Year", y},
                                               {"CropCode", QStringLiteral("A")}, {"TheDate", day + 2},
                                               {"URI", QStringLiteral("u-o")}, {"PABRID", Recmd}, {"Applied", 0},
                                               {"ProblemID", 9}, {"CmonType", 2}, {"Reading", 14.0},
                                               {"Comment", QStringLiteral("Patchy")}, {"Inspection", 2}});
    }
    // The statement hook goes first, so that a test which left it throwing cannot disturb the
    // clean-up. The separators return to the values saved when the fixture was constructed.
    void TearDown() override
    {
        Registry::Entry<TStatementHook>() = nullptr;
        SysUtils::FormatSettings() = Saved;
        GlobalFileIO::FreeGlobalFileIO();
        TVekDataFixture::TearDown();
    }
    // The sort gives fixed row numbers that the tests use as selection: 0 Glyphosate, 1 Wetter &
    // Co, 2 the machinery pass, 3 the sowing, 4 the weed count. The name filter keeps out the
    // recommendations of the cropping fixture.
    static QString Where() { return QStringLiteral(" FROM ExportRecommendations WHERE PABRName = '00002' ORDER BY TheDate, TableName, Item"); }
    // The export's rows of the recommendation and the file of them, selected in the order given.
    QString Export(const QList<int> &Order, TExportRows &Rows)
    {
        LoadExportRows(QStringLiteral("SELECT *") + Where(), Rows);
        const QString zip = Dir() + QStringLiteral("/out/Smith Recommendations.zip");
        QDir().mkpath(Dir() + QStringLiteral("/out"));
        const bool ok = DoXMLZipExport(QStringLiteral("Export Recommendations"),
                                       [&](TDataExportXML &W) {
                                           // Order holds indexes into Rows, and the file follows
                                           // it. The lists come through WholeTables, so they do
                                           // not depend on which rows are selected.
                                           WriteRecommendationFile(W, WholeTables, Rows, Order, {});
                                           return true;
                                       },
                                       zip, {});
        // A failed export does not throw to the caller but leaves its message with the shell, so
        // the trapped texts are printed to show the cause.
        EXPECT_TRUE(ok) << Shell.TrapTexts().join(u'\n').toStdString();
        // The extension is in capitals although the name handed in ends in lower case, and on a
        // file system that tells case apart only this spelling finds the file.
        return Dir() + QStringLiteral("/out/Smith Recommendations.ZIP");
    }
    // The zip's member names and the first member's lines.
    static QStringList Member(const QString &Zip, QStringList &Names)
    {
        int error = 0;
        zip_t *archive = zip_open(Zip.toUtf8().constData(), ZIP_RDONLY, &error);
        // An archive that cannot be opened gives no lines and no names, which the callers' checks
        // then report.
        if (!archive)
            return {};
        QByteArray bytes;
        for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
            Names << QString::fromUtf8(zip_get_name(archive, i, 0));
            zip_stat_t st;
            zip_stat_index(archive, i, 0, &st);
            if (zip_file_t *f = zip_fopen_index(archive, i, 0)) {
                bytes.resize(qsizetype(st.size));
                zip_fread(f, bytes.data(), st.size);
                zip_fclose(f);
            }
        }
        zip_close(archive);
        // Latin-1 maps each byte to one character and loses none, so the lines can be turned back
        // into the same bytes with toLatin1. The text compared in the tests is plain ASCII.
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }
    // Copied when the fixture object is made, before SetUp or a test can change a separator.
    TFormatSettings Saved = SysUtils::FormatSettings();
};

TEST_F(RecmdData, TheViewListsEveryRecordKindAsTheImportReadsIt)
{
    // A null value turns into an empty string, so an empty place between two bars in the expected
    // rows means the view gave nothing for that column.
    TExportRows rows;
    LoadExportRows(QStringLiteral("SELECT TableName, Item, Rate, Farm, Pdk, Crop, Variety, JobArea, GrowthStage, "
                                  "PestStage, Unit, CropCode, Notes, Comments, Inspection, WaterRate, Pressure, RecNum") +
                       Where(),
                   rows);
    QStringList got;
    for (const QVariantList &r : rows.Rows) {
        QStringList c;
        for (const QVariant &v : r)
            c << v.toString();
        got << c.join(u'|');
    }
    const QString notes = QStringLiteral("Spray & \"sow\" it's");
    // One set of columns serves all kinds of record. Item is the product, method, variety or weed,
    // and Rate holds 2.5 hours for the machinery, 60 for the sowing and the reading 14 for the
    // weed count. The machinery operation travels in PestStage. The note belongs to job 40 alone,
    // so the last two rows have none.
    EXPECT_EQ(got, (QStringList{
                       QStringLiteral("ChemRecs|Glyphosate|1.5|North|Top|Wheat|Mace|12.5|Tillering|||A|%1|||80|2.5|2").arg(notes),
                       QStringLiteral("ChemRecs|Wetter & Co|0.25|North|Top|Wheat|Mace|12.5|Tillering||L/ha|A|%1|||80|2.5|2").arg(notes),
                       QStringLiteral("MachRecs|Spray rig|2.5|North|Top|Wheat|Mace|12.5||Spraying|Hrs|A|%1|||||2").arg(notes),
                       QStringLiteral("CropRecs|Mace|60|North|Top|Wheat|Mace|90||||#||||||2"),
                       QStringLiteral("WeedRecs|Ryegrass|14|North|Creek|Wheat|Mace|||||A||Patchy|2|||2")}))
        << got.join(u'\n').toStdString();
}

TEST_F(RecmdData, TheFileHoldsTheListsAndTheRowsInSelectionOrderUnderADecimalComma)
{
    // Both separators change before the export runs, so the file is written under them: numbers
    // must keep the dot, while dates take the separator set here.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    SysUtils::FormatSettings().DateSeparator = QLatin1Char('.');
    TExportRows rows;
    // An earlier zip of the name and the user's own "KRN" file beside it.
    QDir().mkpath(Dir() + QStringLiteral("/out"));
    // This file starts with the same "KRN" as the temporary file of the export, so a clean-up that
    // deletes by prefix would take it too.
    const QString mine = Dir() + QStringLiteral("/out/KRN mine.XML");
    QFile(mine).open(QIODevice::WriteOnly);
    // The selection is deliberately out of order: weed count, first product, machinery pass. The
    // file has to follow it and not the order of the view.
    const QString zip = Export({4, 0, 2}, rows);
    QStringList names;
    const QStringList lines = Member(zip, names);
    // The member is named "KRN " and the zip's base name in lower case, and there is no second
    // member.
    EXPECT_EQ(names, QStringList{QStringLiteral("KRN smith recommendations.xml")});
    EXPECT_TRUE(QFileInfo::exists(mine));
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<root>"),
                                            QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"),
                                            QStringLiteral("  <tables>")}));
    // Lists with rows only, in the catalogue's order.
    QStringList tables;
    // Table elements are the opening tags at exactly four spaces. Records and fields are indented
    // further and closing tags are skipped.
    for (const QString &l : lines)
        if (l.startsWith(QStringLiteral("    <")) && !l.startsWith(QStringLiteral("    </")))
            tables << l.trimmed();
    EXPECT_EQ(tables, (QStringList{"<Units>", "<GrowthStagesMaster>", "<TargetsList>", "<MachOps>", "<Consumables>",
                                   "<WorkList>", "<CropNames>", "<CropVarieties>", "<Recommendation Data>"}));
    // The search for fields starts at the recommendation rows, because a list written before them
    // may have a column of the same name.
    const qsizetype start = lines.indexOf(QStringLiteral("    <Recommendation Data>"));
    QStringList kinds, areas, dates, notes;
    for (qsizetype i = start; i < lines.size(); ++i) {
        const QString l = lines[i].trimmed();
        if (l.startsWith(QStringLiteral("<TableName>")))
            kinds << l;
        if (l.startsWith(QStringLiteral("<JobArea>")))
            areas << l;
        if (l.startsWith(QStringLiteral("<StartOrRecheckedDate>")))
            dates << l;
        if (l.startsWith(QStringLiteral("<Notes>")))
            notes << l;
    }
    EXPECT_EQ(kinds, (QStringList{"<TableName>WeedRecs</TableName>", "<TableName>ChemRecs</TableName>",
                                  "<TableName>MachRecs</TableName>"}));
    // A missing area is written as an empty element, not left out and not as 0. The 12.5 keeps its
    // dot under the decimal comma.
    EXPECT_EQ(areas, (QStringList{"<JobArea></JobArea>", "<JobArea>12.5</JobArea>", "<JobArea>12.5</JobArea>"}));
    // Index 1 is the first product's row. Its date uses the dot set as date separator, day before
    // month, with a time of midnight.
    EXPECT_EQ(dates.value(1), QStringLiteral("<StartOrRecheckedDate>07.03.2026 00:00:00</StartOrRecheckedDate>"));
    EXPECT_EQ(notes.value(1), QStringLiteral("<Notes>Spray &amp; &quot;sow&quot; it&apos;s</Notes>"));
    // The file ends with a line break, so the split leaves one empty string after the closing
    // root.
    EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{QStringLiteral("    </Recommendation Data>"),
                                                        QStringLiteral("  </tables>"), QStringLiteral("</root>"),
                                                        QString()}));
}

TEST_F(RecmdData, AFailingWriterLeavesTheEarlierZipAndNoFile)
{
    QDir().mkpath(Dir() + QStringLiteral("/out"));
    const QString zip = Dir() + QStringLiteral("/out/Old.ZIP");
    QFile earlier(zip);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    const TExportRows none;
    // The name ends in .xyz but shares its base name with Old.ZIP, the file an export of this name
    // would replace. With no rows the writer fails, and the call returns false with one trapped
    // message made of the routine, the caption and the error text.
    EXPECT_FALSE(DoXMLZipExport(QStringLiteral("Export Recommendations"),
                                [&](TDataExportXML &W) {
                                    WriteRecommendationFile(W, WholeTables, none, {}, {});
                                    return true;
                                },
                                Dir() + QStringLiteral("/out/Old.xyz"), {}));
    EXPECT_EQ(Shell.TrapTexts(), QStringList{QStringLiteral("DoXMLZIPExport - Export Recommendations: No Records To Export!")});
    QFile again(zip);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("earlier"));
    // The second way to fail: the writer returns false without any error. The result is false
    // again.
    EXPECT_FALSE(DoXMLZipExport(QStringLiteral("Export Recommendations"), [](TDataExportXML &) { return false; },
                                zip, {}));
    // Old.ZIP alone remains after both failures, so neither a half-written zip nor an extracted or
    // temporary XML file is left in the folder.
    EXPECT_EQ(QDir(Dir() + QStringLiteral("/out")).entryList(QDir::Files), QStringList{QStringLiteral("Old.ZIP")});
}

TEST_F(RecmdData, TheFileReadsBackTheSameNumbersUnderEitherSeparator)
{
    TExportRows rows;
    // A note outside the code page reads back as it was.
    const QString note = QStringLiteral("Łódź Ω Nguyễn 北");
    // The note is extended in the database before the export, so the characters outside the code
    // page pass through the query, the file and the reading. It is added to the end, which keeps
    // the ampersand and quotes in the same test.
    dbUtil::ExecSQL(QStringLiteral("UPDATE JobNotes SET Notes = Notes & '%1'").arg(note));
    const QString zip = Export({0, 1, 2, 3, 4}, rows);
    // The zip is written once and read twice. What the numbers mean must not depend on the
    // separator in force while reading.
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        SCOPED_TRACE(separator.toLatin1());
        SysUtils::FormatSettings().DecimalSeparator = separator;
        TRecmdTable table;
        QString extracted;
        ASSERT_TRUE(FillKbmTableFromZippedXMLFile(table, zip, QStringLiteral("Import"), QStringLiteral("Recommendation Data"),
                                                  extracted));
        EXPECT_TRUE(QFileInfo(extracted).fileName().startsWith(QStringLiteral("KRN ")));
        ASSERT_EQ(table.Rows.size(), 5u);
        EXPECT_DOUBLE_EQ(table.Rows[1].Float(QStringLiteral("Rate")), 0.25);
        EXPECT_DOUBLE_EQ(table.Rows[1].Float(QStringLiteral("JobArea")), 12.5);
        EXPECT_EQ(table.Rows[1].Text(QStringLiteral("Item")), QStringLiteral("Wetter & Co"));
        EXPECT_EQ(table.Rows[0].Text(QStringLiteral("Notes")), QStringLiteral("Spray & \"sow\" it's") + note);
        EXPECT_DOUBLE_EQ(table.Rows[0].Date(QStringLiteral("StartOrRecheckedDate")), SysUtils::EncodeDate(2026, 3, 7));
        EXPECT_DOUBLE_EQ(table.Rows[4].Date(QStringLiteral("TheDate")), SysUtils::EncodeDate(2024, 7, 5));
        // The empty element reads back as no value at all, so the import can tell "no area" from
        // an area of 0.
        EXPECT_FALSE(table.Rows[4].Has(QStringLiteral("JobArea")));
        // Text shown to the user does follow the current separator: the stored 0.25 becomes "0.25
        // L/ha" or "0,25 L/ha".
        EXPECT_EQ(RateText(table.Rows[1]), QStringLiteral("0") + separator + QStringLiteral("25 L/ha"));
    }
}

TEST_F(RecmdData, UnreadableValuesAreLeftEmptyAndTheRestOfTheRowIsRead)
{
    // The clock is fixed at 15 December 2026 with 0.4 of a day added, so a fallback to today can
    // be checked and its time part must be cut off.
    Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2026, 12, 15) + 0.4; };
    // The guard resets the clock on each way out, including the early return of a failed ASSERT.
    const auto clock = qScopeGuard([] { Registry::Entry<dbUtil::TClock>() = nullptr; });
    QFile file(Dir() + QStringLiteral("/r.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A Units table with its own record comes first, and the reader has to pass over it to reach
    // the named table. The row then mixes good values with a rate and a date that cannot be read.
    file.write("<?xml version=\"1.0\"?>\r\n<root>\r\n  <tables>\r\n    <Units>\r\n      <record>\r\n"
               "        <Unit>kg</Unit>\r\n      </record>\r\n    </Units>\r\n    <Recommendation Data>\r\n"
               "      <record>\r\n        <RecNum>3</RecNum>\r\n        <Rate>1x5</Rate>\r\n"
               "        <TheDate>not a date</TheDate>\r\n        <Item>Urea</Item>\r\n        <PABRName>x</PABRName>\r\n"
               "      </record>\r\n    </Recommendation Data>\r\n  </tables>\r\n</root>\r\n");
    file.close();
    TRecmdTable table;
    ASSERT_TRUE(ReadRecommendationXML(file.fileName(), QStringLiteral("Recommendation Data"), table));
    ASSERT_EQ(table.Rows.size(), 1u);
    const TRecmdRow &row = table.Rows[0];
    EXPECT_FALSE(row.Has(QStringLiteral("Rate")));
    EXPECT_EQ(row.Text(QStringLiteral("Item")), QStringLiteral("Urea"));
    EXPECT_EQ(row.Int(QStringLiteral("RecNum")), 3);
    // The unreadable date is the exception to being left empty: it reads as the day of the clock,
    // without the time.
    EXPECT_DOUBLE_EQ(row.Date(QStringLiteral("TheDate")), SysUtils::EncodeDate(2026, 12, 15));
    // The record holds five elements and three values remain. Rate is one of the two that were
    // dropped.
    EXPECT_EQ(row.Values.size(), 3);
}

TEST_F(RecmdData, SourceAreasAndTheRowsListedForEach)
{
    TRecmdTable table;
    // Only the columns that identify an area or decide the listing are filled. The variety is the
    // same for all rows, so it never separates two areas.
    const auto row = [&](const char *Kind, const char *Farm, const char *Pdk, const char *Crop, const char *Code,
                         TDateTime Date) {
        TRecmdRow r;
        r.Values = {{"TableName", Kind}, {"Farm", Farm}, {"Pdk", Pdk}, {"Crop", Crop}, {"Variety", "Mace"},
                    {"CropCode", Code}, {"TheDate", Date}};
        table.Rows.push_back(r);
    };
    const TDateTime today = SysUtils::EncodeDate(2024, 7, 4);
    row("CropRecs", "North", "Top", "Wheat", "A", today - 1);
    // Both sowings carry code A, yet they belong under the area "#". Their dates lie a day apart
    // to test the exclusion of past rows.
    row("CropRecs", "North", "Top", "Wheat", "A", today);
    row("ChemRecs", "North", "Top", "Wheat", "A", today);
    // The farm and paddock differ from the row before only in case and must not make a new area.
    row("ChemRecs", "north", "TOP", "Wheat", "A", today);
    row("ChemRecs", "North", "Top", "Wheat", "B", today);
    // A row without a farm gives no area, so the six rows make three areas.
    row("ChemRecs", "", "Top", "Wheat", "A", today);
    // Sorting comes before the areas are taken, and the expected texts depend on it.
    table.Sort(QStringLiteral("Farm;Pdk;Crop;Variety"));
    const std::vector<TSourceArea> areas = SourceAreas(table);
    QStringList texts;
    for (const TSourceArea &a : areas)
        texts << a.Text + QLatin1Char('/') + a.Area->CropCode;
    EXPECT_EQ(texts, (QStringList{"North : Top/#", "North : Top - Wheat Mace  (A)/A", "North : Top - Wheat Mace  (B)/B"}));
    // Area 0 is the whole paddock and lists the two sowings. With past rows excluded, the one
    // dated yesterday goes and today's stays, although the time passed in is already noon: days
    // are compared, not moments.
    const struct {
        int Area;
        bool Exclude;
        int Listed;
    } cases[] = {{0, false, 2}, {0, true, 1}, {1, false, 2}, {2, false, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Area);
        int listed = 0;
        for (const TRecmdRow &r : table.Rows)
            listed += RowListed(r, *areas[size_t(c.Area)].Area, c.Exclude, today + 0.5) ? 1 : 0;
        EXPECT_EQ(listed, c.Listed);
    }
}

class RecmdImport : public RecmdData {
  protected:
    // The file's rows, with local areas of this client: Top's wheat, Top as a whole, Creek's wheat and Top's barley.
    void SetUp() override
    {
        // The base SetUp fills the database that the export reads. The rows then go through a real
        // zip and back, so the import tests work on what the reader delivers and not on hand-made
        // rows.
        RecmdData::SetUp();
        TExportRows rows;
        Zip = Export({0, 1, 2, 3, 4}, rows);
        QString extracted;
        ASSERT_TRUE(FillKbmTableFromZippedXMLFile(Table, Zip, QString(), QStringLiteral("Recommendation Data"), extracted));
        // Sorted before any pointer is taken, since Of hands out addresses of elements in
        // Table.Rows and sorting moves their contents.
        Table.Sort(QStringLiteral("RecNum;TheDate;Label1;Item"));
        // The value -1 stands for no crop or no variety. The whole paddock has neither, and the
        // barley has a crop without a variety, which is what makes its weed count refused.
        const auto area = [](int Pdk, const char *Code, int Crop, int Variety) {
            auto a = std::make_unique<TAreaInfo>();
            a->PdkID = Pdk;
            a->CropCode = QString::fromLatin1(Code);
            a->CropID = Crop;
            a->VarietyID = Variety;
            return a;
        };
        TopWheat = area(CF::PdkTop, "A", CF::CropWheat, CF::VarietyMace);
        TopWhole = area(CF::PdkTop, "#", -1, -1);
        CreekWheat = area(CF::PdkCreek, "A", CF::CropWheat, CF::VarietyMace);
        TopBarley = area(CF::PdkTop, "B", CF::CropBarley, -1);
    }
    // The rows of one kind of the file.
    std::vector<const TRecmdRow *> Of(std::initializer_list<const char *> Kinds)
    {
        // The result keeps the order of the table, whatever the order of Kinds. It holds pointers
        // into Table.Rows, so the table must not be refilled or sorted while they are in use.
        std::vector<const TRecmdRow *> rows;
        for (const TRecmdRow &r : Table.Rows)
            for (const char *k : Kinds)
                if (r.Text(QStringLiteral("TableName")) == QLatin1String(k))
                    rows.push_back(&r);
        return rows;
    }
    QString Rows(const QString &SQL) { return RowsOf(SQL).join(u'\n'); }
    QStringList RowsOf(const QString &SQL)
    {
        // Each record becomes its columns joined with bars, so a whole result set can be compared
        // as text. Floats come out with the current decimal separator.
        QStringList out;
        auto q = dbUtil::OpenQuery(SQL);
        for (; !q->Eof(); q->Next()) {
            QStringList c;
            for (int i = 0; i < q->FieldCount(); ++i)
                c << q->Fields().Field(i)->AsString();
            out << c.join(u'|');
        }
        return out;
    }
    QString Zip;
    TRecmdTable Table;
    // The fixture owns the areas. WriteRecommendations receives plain pointers to them, which stay
    // valid for the whole test.
    std::unique_ptr<TAreaInfo> TopWheat, TopWhole, CreekWheat, TopBarley;
};

TEST_F(RecmdImport, OneJobAndOnePABRRowPerRecommendationAcrossPaddocks)
{
    // The values are bound: a decimal comma changes nothing that is written.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    const int pabrBefore = Scalar(QStringLiteral("SELECT Count(*) FROM PABR")).toInt();
    // The chemical rows are mapped to two paddocks, so each product must be written twice. The
    // weed count goes to one area that can take it and one that cannot, and the refusal must not
    // stop the rest.
    const TWriteResult result = WriteRecommendations({{TopWheat.get(), Of({"ChemRecs", "MachRecs"})},
                                                      {TopWhole.get(), Of({"CropRecs"})},
                                                      {CreekWheat.get(), Of({"WeedRecs", "ChemRecs"})},
                                                      {TopBarley.get(), Of({"WeedRecs"})}});
    // One recommendation; the weed count on the barley, which has no variety, is named as not written.
    EXPECT_EQ(result.Written, 1);
    ASSERT_EQ(result.Refused.size(), 1) << result.Refused.join(u'\n').toStdString();
    EXPECT_TRUE(result.Refused[0].endsWith(QStringLiteral(": an observation needs an area cropped with a variety")))
        << result.Refused[0].toStdString();
    // Back to the dot before the database is read, because the texts compared below are formatted
    // with the current separator and would show "1,5".
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR")).toInt(), pabrBefore + 1);
    // Leaving out the exported recommendation and the cropping fixture's own leaves just the row
    // the import made.
    const QString pabr = Scalar(QStringLiteral("SELECT PABRID FROM PABR WHERE PABRType = 1 AND PABRID <> %1 AND PABRID <> %2")
                                    .arg(Recmd).arg(CF::RecommendationID));
    const QString job = Scalar(QStringLiteral("SELECT DISTINCT JobNo FROM ChemRecs WHERE PABRID = %1").arg(pabr));
    // Two products share one spray header per paddock; each record carries the one job and the PABR row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ChemRecs.PdkID, ChemRecs.CropCode, ChemRecs.ConID, ChemRecs.Rate, ChemRecs.Area, "
                                  "ChemRecsSpray.WaterRate, ChemRecsSpray.GrowthID FROM ChemRecs INNER JOIN ChemRecsSpray "
                                  "ON ChemRecs.SprayID = ChemRecsSpray.SprayID WHERE ChemRecs.PABRID = %1 ORDER BY "
                                  "ChemRecs.PdkID, ChemRecs.ConID")
                       .arg(pabr)),
              QStringLiteral("10|A|100|1.5|12.5|80|31\n10|A|120|0.25|12.5|80|31\n11|A|100|1.5|12.5|80|31\n11|A|120|0.25|12.5|80|31"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(DISTINCT SprayID) FROM ChemRecs WHERE PABRID = %1").arg(pabr)),
              QStringLiteral("2"));
    // The file's rows come from jobs 40, 41 and 42. After the import the records in all four
    // tables carry a single new job number.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(DISTINCT JobNo) FROM (SELECT JobNo FROM ChemRecs WHERE PABRID = %1 UNION ALL "
                                  "SELECT JobNo FROM MachRecs WHERE PABRID = %1 UNION ALL SELECT JobNo FROM CropRecs WHERE "
                                  "PABRID = %1 UNION ALL SELECT JobNo FROM CMonRecs WHERE PABRID = %1)")
                       .arg(pabr)),
              QStringLiteral("1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MethodID, MachOpID, Hours FROM MachRecs WHERE PABRID = %1").arg(pabr)),
              QStringLiteral("30|3|2.5"));
    // The sowing on "#" whatever the area; the weed count only on the cropped area with a variety.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PdkID, CropCode, CropId, VarietyId, SowRate, WorkedArea FROM CropRecs WHERE PABRID = %1")
                       .arg(pabr)),
              QStringLiteral("10|#|5|51|60|90"));
    // Crop 5 and variety 51 are taken from the area the row was mapped to, not from the file's
    // text. This is why an area without a variety cannot hold an observation.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PdkID, CropCode, CmonType, ProblemID, Reading, CropId, VarietyId, Comment, "
                                  "Inspection FROM CMonRecs WHERE PABRID = %1")
                       .arg(pabr)),
              QStringLiteral("11|A|2|9|14|5|51|Patchy|2"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = %1").arg(job)),
              QStringLiteral("Spray & \"sow\" it's"));
    // The next local number (the fixture's recommendations hold 1 and 2), without a re-check date.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PABRName, RecNum, Season, PABRType, HasRecheckDate FROM PABR WHERE PABRID = %1")
                       .arg(pabr)),
              QStringLiteral("1 - 00003|3|2024|1|False"));
    // The same file again writes a second set.
    WriteRecommendations({{TopWheat.get(), Of({"ChemRecs"})}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR")).toInt(), pabrBefore + 2);
}

TEST_F(RecmdImport, AFailureHalfWayLeavesNothingWritten)
{
    // The growth stage list is included because the import may add to it, and that addition has to
    // be undone with the rest.
    const QStringList tables = {"ChemRecs", "ChemRecsSpray", "MachRecs", "CropRecs", "CMonRecs", "PABR", "JobNotes",
                                "GrowthStages"};
    // Whole rows are compared, not counts, so a changed value in an existing row would show as
    // well.
    const auto snapshot = [&] {
        QStringList all;
        for (const QString &t : tables)
            all << t + QLatin1Char(':') + RowsOf(QStringLiteral("SELECT * FROM ") + t).join(u';');
        return all;
    };
    const QStringList before = snapshot();
    // 3 is the growth stage's list row made for the wheat after the first product.
    for (const int failing : {1, 3, 5}) {
        SCOPED_TRACE(failing);
        Registry::Entry<TStatementHook>() = [failing](int Statement) {
            if (Statement == failing)
                throw Exception(QStringLiteral("disk full"));
        };
        EXPECT_THROW(WriteRecommendations({{TopWheat.get(), Of({"ChemRecs", "MachRecs"})},
                                           {TopWhole.get(), Of({"CropRecs"})}}),
                     Exception);
        EXPECT_EQ(snapshot(), before);
    }
    // Without the failure the same run adds the wheat's growth stage to the list.
    Registry::Entry<TStatementHook>() = nullptr;
    // Shows that the failing runs had something to undo: the stage row for the wheat is missing
    // before this and appears once the run completes.
    WriteRecommendations({{TopWheat.get(), Of({"ChemRecs", "MachRecs"})}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM GrowthStages WHERE CropID = 5 AND GrowthID = 31")),
              QStringLiteral("1"));
}

TEST_F(RecmdImport, ItemsMissingLocallyAreSkippedAndAListRowIsUsedOnlyByAMappedRow)
{
    // With no work methods the name "Spray rig" cannot be found, so the machinery row has no local
    // method to refer to.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM WorkList"));
    const QString pabr = Scalar(QStringLiteral("SELECT Count(*) FROM PABR"));
    const QString mach = Scalar(QStringLiteral("SELECT Count(*) FROM MachRecs"));
    // Nothing of the recommendation is written, so it gets no PABR row either; the row is named with why.
    TopWheat->Farm = QStringLiteral("North");
    TopWheat->Pdk = QStringLiteral("Top");
    const TWriteResult result = WriteRecommendations({{TopWheat.get(), Of({"MachRecs"})}});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MachRecs")), mach);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR")), pabr);
    EXPECT_EQ(result.Written, 0);
    ASSERT_EQ(result.Refused.size(), 1);
    EXPECT_TRUE(result.Refused[0].startsWith(QStringLiteral("Recommendation ")));
    EXPECT_TRUE(result.Refused[0].endsWith(QStringLiteral(" on North : Top: the method is not in this client's work methods")))
        << result.Refused[0].toStdString();
    // Only the chemical rows count as mapped. "Spray rig" is still in the file, but on a row that
    // is not mapped.
    for (TRecmdRow &r : Table.Rows)
        r.RecordMapped = r.Text(QStringLiteral("TableName")) == QLatin1String("ChemRecs");
    // A unit matches by its short or its long name. An empty name matches nothing, even where rows
    // have empty values. "Wetter & Co" is a product in the file, so a LabrList row with that name
    // is not used.
    const struct {
        const char *Table;
        QHash<QString, QString> Row;
        bool Used;
    } cases[] = {
        {"Units", {{"Unit", "L/ha"}}, true},
        {"Units", {{"Unit", "kg"}, {"LongUnit", "L/ha"}}, true},
        {"Units", {{"Unit", "kg/ha"}}, false},
        {"Consumables", {{"Consumable", "Wetter & Co"}}, true},
        {"Consumables", {{"Consumable", ""}}, false},
        {"WorkList", {{"Method", "Spray rig"}}, false},
        {"GrowthStagesMaster", {{"Stage", "Tillering"}}, true},
        {"GrowthStages", {{"CropName", "Wheat"}, {"Stage", "Tillering"}}, true},
        {"GrowthStages", {{"CropName", "Wheat"}, {"Stage", ""}}, false},
        {"LabrList", {{"LabrName", "Wetter & Co"}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Table);
        // A column the case does not give reads as an empty string. The same lookup is passed for
        // both arguments.
        const auto value = [&](const QString &F) { return c.Row.value(F); };
        EXPECT_EQ(ListRowUsed(QString::fromLatin1(c.Table), value, value, Table), c.Used);
    }
}

TEST_F(RecmdData, MembersClimbingOutOfTheArchiveStayInsideThePrivateFolder)
{
    TExportRows rows;
    const QString good = Export({0}, rows);
    QStringList names;
    const QStringList lines = Member(good, names);
    // Undoes the Latin-1 decoding in Member, so both members below hold the exact bytes of a valid
    // export.
    const QByteArray xml = lines.join(QStringLiteral("\r\n")).toLatin1();
    const QString zip = Dir() + QStringLiteral("/climb.zip");
    int error = 0;
    zip_t *archive = zip_open(zip.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    // One name climbs with "..", the other is an absolute path. Unpacking by the name as it stands
    // would put a file outside the private folder.
    for (const char *name : {"../outside.xml", "/tmp/absolute-recmd.xml"}) {
        // The last argument 0 tells libzip not to free the buffer. It reads the data only when the
        // archive is closed, so xml has to live until then.
        zip_source_t *source = zip_source_buffer(archive, xml.constData(), zip_uint64_t(xml.size()), 0);
        ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
    TRecmdTable table;
    QString extracted;
    ASSERT_TRUE(FillKbmTableFromZippedXMLFile(table, zip, QString(), QStringLiteral("Recommendation Data"), extracted));
    EXPECT_EQ(table.Rows.size(), 1u);
    // The rows are still read, from a copy placed directly in the private folder, and neither
    // outside path exists afterwards.
    EXPECT_EQ(QFileInfo(extracted).absolutePath(), QDir(GlobalFileIO::fmGlobalFileIO()->PrivateFolder()).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(Dir() + QStringLiteral("/outside.xml")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/absolute-recmd.xml")));
}

TEST_F(RecmdImport, KilledAnywhereLeavesAllOfTheRecommendationOrNone)
{
    // The mapping is built anew for each run from the fixture's rows and areas, which the import
    // in the child process does not change here.
    const auto areas = [&] {
        return std::vector<TMappedArea>{{TopWheat.get(), Of({"ChemRecs", "MachRecs"})},
                                        {TopWhole.get(), Of({"CropRecs"})},
                                        {CreekWheat.get(), Of({"WeedRecs", "ChemRecs"})}};
    };
    // Six counts are packed into one number, each with its own power of ten, and read by a single
    // query so they belong to the same state. Only differences are compared, so a count above nine
    // that carries into the next digit does no harm.
    const char *count = "SELECT (SELECT Count(*) FROM PABR) * 10000 + (SELECT Count(*) FROM ChemRecs) * 1000 + "
                        "(SELECT Count(*) FROM MachRecs) * 100 + (SELECT Count(*) FROM CropRecs) * 10 + "
                        "(SELECT Count(*) FROM CMonRecs) + (SELECT Count(*) FROM ChemRecsSpray) * 100000";
    // The whole import adds one PABR row, four chemical, one machinery, one sowing and one weed row, two headers;
    // each run, killed or not, adds all of that or nothing.
    const long long whole = 10000 + 4000 + 100 + 10 + 1 + 200000;
    long long last = KilledChild::Read(ClientFile(), count);
    const auto start = std::chrono::steady_clock::now();
    // A delay of 0 lets the run finish. It proves the full difference once and gives the time by
    // which the later delays are scaled.
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] { WriteRecommendations(areas()); }));
    const long total =
        long(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    EXPECT_EQ(KilledChild::Read(ClientFile(), count), last + whole);
    last += whole;
    int none = 0, all = 0;
    for (int k = 0;; ++k) {
        // Delays run from 1 microsecond to the measured time in steps of a twentieth. With a total
        // of 40000 they are 1, 2001, 4001 and so on, up to 40001 at k = 20, and they keep growing
        // after that.
        const long micros = 1 + total * k / 20;
        SCOPED_TRACE(micros);
        const bool ended = KilledChild::RunKilledAfter(micros, [&] { WriteRecommendations(areas()); });
        const long long now = KilledChild::Read(ClientFile(), count);
        EXPECT_TRUE(now == last || now == last + whole) << now - last;
        (now == last ? none : all) += 1;
        last = now;
        // The loop ends once the whole span is covered and a run has finished before its timer. At
        // k = 400 the delay is about twenty times the measured time, so a run still being killed
        // then is reported as a failure.
        if (k >= 20 && ended)
            break;
        if (k >= 400) {
            ADD_FAILURE() << "no run outlived its timer";
            break;
        }
    }
    // Both outcomes must have occurred. If each run had been killed early, or none had, the checks
    // in the loop would hold without testing the moment of the commit.
    EXPECT_GT(none, 0);
    EXPECT_GT(all, 0);
}

} // namespace
