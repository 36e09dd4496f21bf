// The figures, labels and rows of reports run from their menus on the demonstration data (written by the program's
// own record writers), each exported through the preview's Export button and read back: the mob histories' number
// changes and splits, the crop gross margins' group footers, the sprayed targets, the budget against the actuals of
// its own paddocks.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The steps that choose a selector's report entry, run it and export its preview to the PDF file Pdf.
QString EntryToPdf(const QString &Selector, const QString &Entry, const QString &Pdf)
{
    return Selector + QStringLiteral(": cbReportList=") + ScriptedText(Entry) + QStringLiteral(" btDoIt btCancel; ") +
           PreviewToPdfSteps(Pdf);
}

// The steps that export the report preview open now to the CSV file Csv and close it.
QString PreviewToCsvSteps(const QString &Csv)
{
    return QStringLiteral("ovPreviewForm: ExportBtn CloseBtn; ExportReportDialog: fileTypeCombo=") +
           ScriptedText(QStringLiteral("Comma Separated (CSV) (*.CSV)")) + QStringLiteral(" fileNameEdit=") +
           ScriptedText(Csv) + QStringLiteral(" buttonBox");
}

// A scripted run of the commands and dialog steps on the demonstration data, on a day of its season.
TRun OnTheDemonstrationSeason(const QTemporaryDir &Home, const QString &Commands, const QString &Dialogs)
{
    return RunProgram(Home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                      {DemoSeasonDay(),
                       {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs}});
}

TEST(ReportFiguresJourney, MobHistoriesCountTheHeadOfEachChangeAndListTheSplit)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("histories.pdf"));
    const QString dialogs =
        QStringLiteral("MoreGeneralSettingsForm: btOK; "
                       "MobHistoryRepsForm: cbReportList=All%20Mob%20Operations%20and%20Transactions "
                       "edFromDate=2/02/2026 edToDate=31/12/2026 btDoIt btCancel; ") +
        PreviewToPdfSteps(pdf);
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("Customise,DemoSwitch,MobMovementHistories1"), dialogs,
                                     QStringLiteral("histories-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    const QString text = PdfLayoutText(pdf);
    // The ewes' three deaths of 14 July are three head, not the mob's 400.
    const QStringList deaths = LinesMatching(text, QStringLiteral("14/07/2026.*Deaths"));
    ASSERT_EQ(deaths.size(), 1) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\s3\\s+Deaths")).match(deaths[0]).hasMatch()) << deaths[0].toStdString();
    // The split of 15 October: 120 head leave the ewes for the maidens' mob, on the ewes' paddock.
    const QStringList split = LinesMatching(text, QStringLiteral("15/10/2026.*Split off to"));
    ASSERT_EQ(split.size(), 1) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Back Run.*\\s120\\s+Split off to F.?25-004-01A"))
                    .match(split[0])
                    .hasMatch())
        << split[0].toStdString();
}

TEST(ReportFiguresJourney, RankedGrossMarginsNameEachGroupsOwnCropInItsFooter)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("ranked.pdf"));
    const QString dialogs = EntryToPdf(QStringLiteral("REP_PdkIncExp1"), QStringLiteral("Ranked Crop Gross Margins   : Grouped by Crops"), pdf);
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,CropRep3"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    const QString text = PdfLayoutText(pdf);
    // A footer line starts with its crop (a detail line with its farm): the canola's 80 ha, the wheat's 64.5 + 118.
    EXPECT_EQ(LinesMatching(text, QStringLiteral("^\\s*Canola\\s+80(\\.0+)?\\s")).size(), 1) << text.toStdString();
    EXPECT_EQ(LinesMatching(text, QStringLiteral("^\\s*Wheat\\s+182\\.5")).size(), 1) << text.toStdString();
    EXPECT_EQ(LinesMatching(text, QStringLiteral("^\\s*Wheat\\s+80(\\.0+)?\\s")), QStringList()) << text.toStdString();
}

TEST(ReportFiguresJourney, TheSprayedTargetsAreThoseTheSprayLinesPicked)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("targets.pdf"));
    const QString dialogs = EntryToPdf(QStringLiteral("REP_Chemicals"), QStringLiteral("Chemical Targets Sprayed : Grouped by Targets"), pdf);
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,Chemreps0"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    // The targets the demonstration's spray lines picked, as the picker stores them for each paddock's record.
    const QString demo = home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb"));
    const QStringList picked =
        Rows(demo, QStringLiteral("SELECT DISTINCT T.ItemName FROM (ChemRecs AS C INNER JOIN ChemRecsTgt AS G ON "
                                  "G.ChemRecsKey = C.ChemRecsKey) INNER JOIN TargetsList AS T ON T.ItemID = G.TargetID "
                                  "WHERE C.PABRID = 0 ORDER BY T.ItemName"));
    EXPECT_EQ(picked, (QStringList{QStringLiteral("Annual ryegrass"), QStringLiteral("Stripe rust"),
                                   QStringLiteral("Summer weeds")}));
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM ChemRecs WHERE PABRID = 0 AND Target NOT IN ('N/A', "
                                        "'(space)') AND ifnull(ChemRecsKey, 0) = 0")),
              QStringList{QStringLiteral("0")});
    const QString text = PdfLayoutText(pdf);
    ASSERT_FALSE(text.isEmpty()) << Transcript(run);
    for (const QString &target : picked)
        EXPECT_TRUE(text.contains(target)) << target.toStdString() << "\n" << text.toStdString();
}

TEST(ReportFiguresJourney, TheBudgetIsSetAgainstTheActualsOfItsOwnPaddocks)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("versus.pdf"));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: BudgetvsActualMonthlyFinancialsSpreadsheet1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), PreviewToPdfSteps(pdf)}});
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    const QString demo = home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb"));
    // The budget holds River Flat alone; its April actuals are River Flat's knockdown spray.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT DISTINCT PdkID FROM CropRecs WHERE PABRID = (SELECT PABRID FROM PABR "
                                        "WHERE PABRNAME = '2026 Paddock Budget')")),
              QStringList{QStringLiteral("1")});
    const QStringList april = Rows(
        demo, QStringLiteral("SELECT CAST(round(Sum(TotCst)) AS INTEGER) FROM ChemRecs WHERE PABRID = 0 AND PdkID = 1 "
                             "AND TheDate >= julianday('2026-04-01') - 2415018.5 AND TheDate < "
                             "julianday('2026-05-01') - 2415018.5"));
    ASSERT_EQ(april.size(), 1);
    const QString text = PdfLayoutText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Paddock Budget vs Actuals - Income and Expenditure by Month")))
        << text.left(2000).toStdString();
    const QStringList actual = LinesMatching(text, QStringLiteral("^\\s*A\\s+Chemical Applications"));
    ASSERT_EQ(actual.size(), 1) << text.toStdString();
    // April is the first month with a figure on the actual chemicals' row.
    const QRegularExpressionMatch first = QRegularExpression(QStringLiteral("Chemical Applications\\s+(\\d+)")).match(actual[0]);
    ASSERT_TRUE(first.hasMatch()) << actual[0].toStdString();
    EXPECT_EQ(first.captured(1), april[0]) << actual[0].toStdString();
}

} // namespace

namespace {

// Python's own readers of the exported files: the CSV module, which gives each line's cells, and the workbook's
// sheet and styles read from the zip as a spreadsheet program reads them: per row, each cell's column letter,
// kind ("n" a number, "s" a text), value and number format.
const char *const ReadBack = R"(
import csv, json, sys, zipfile, re
import xml.etree.ElementTree as ET
kind, path = sys.argv[1], sys.argv[2]
if kind == 'csv':
    with open(path, newline='', encoding='utf-8-sig') as f:
        print(json.dumps(list(csv.reader(f))))
else:
    m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
    z = zipfile.ZipFile(path)
    styles = ET.fromstring(z.read('xl/styles.xml'))
    formats = {n.get('numFmtId'): n.get('formatCode') for n in styles.iter(m + 'numFmt')}
    xfs = [x.get('numFmtId') for x in styles.find(m + 'cellXfs')]
    rows = []
    for r in ET.fromstring(z.read('xl/worksheets/sheet1.xml')).iter(m + 'row'):
        row = {}
        for c in r:
            column = re.match('[A-Z]+', c.get('r')).group(0)
            xf = xfs[int(c.get('s', '0'))]
            fmt = formats.get(xf, 'General' if xf == '0' else xf)
            if c.get('t') == 'inlineStr':
                row[column] = ['s', ''.join(t.text or '' for t in c.iter(m + 't')), fmt]
            else:
                row[column] = ['n', float(c.find(m + 'v').text), fmt]
        rows.append(row)
    print(json.dumps(rows))
)";

QJsonDocument ReadExport(const QString &Kind, const QString &File)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(ReadBack), Kind, File});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read " << File.toStdString() << ": "
                      << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

// The chemical applications by paddock, exported from the preview as a CSV and as a workbook and read back: every
// line has a cell per column with each figure under its heading, the headings once above the lines, the totals
// under the figures they add up; the workbook's figures are number cells, its dates date cells.
TEST(ReportFiguresJourney, TheChemicalListingExportsToCsvAndExcelCellByCell)
{
    QTemporaryDir home;
    const QString csv = home.filePath(QStringLiteral("chemicals.csv")), xlsx = home.filePath(QStringLiteral("chemicals.xlsx"));
    const QString dialogs =
        QStringLiteral("REP_Chemicals: btDoIt btCancel; ovPreviewForm: grab ExportBtn ExportBtn CloseBtn; "
                       "ExportReportDialog: fileTypeCombo=") +
        ScriptedText(QStringLiteral("Comma Separated (CSV) (*.CSV)")) + QStringLiteral(" fileNameEdit=") +
        ScriptedText(csv) + QStringLiteral(" buttonBox; ExportReportDialog: fileTypeCombo=") +
        ScriptedText(QStringLiteral("Excel (XLSX) (*.XLSX)")) + QStringLiteral(" fileNameEdit=") + ScriptedText(xlsx) +
        QStringLiteral(" buttonBox");
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,Chemreps0"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    const QJsonArray lines = ReadExport(QStringLiteral("csv"), csv).array();
    const QJsonArray sheet = ReadExport(QStringLiteral("xlsx"), xlsx).array();
    const std::string dump = QJsonDocument(lines).toJson(QJsonDocument::Compact).toStdString();
    ASSERT_GE(lines.size(), 3) << dump;
    // A cell per column on every line; the title, then the headings once.
    const qsizetype width = lines[0].toArray().size();
    for (const QJsonValue &line : lines)
        EXPECT_EQ(line.toArray().size(), width) << QJsonDocument(line.toArray()).toJson().toStdString();
    const QJsonArray headings = lines[1].toArray();
    const auto columnOf = [&headings](const char *Heading) {
        for (qsizetype c = 0; c < headings.size(); ++c)
            if (headings[c].toString() == QLatin1String(Heading))
                return int(c);
        return -1;
    };
    const int chemical = columnOf("Chemical"), rate = columnOf("Rate"), units = columnOf("Total Units"),
              cost = columnOf("Total Cost");
    ASSERT_TRUE(chemical >= 0 && rate >= 0 && units >= 0 && cost >= 0) << dump;
    int headingLines = 0, sprayLines = 0;
    QString reportTotal;
    for (const QJsonValue &value : lines) {
        const QJsonArray line = value.toArray();
        headingLines += line[chemical].toString() == QLatin1String("Chemical");
        // The knockdown on Top Ridge: 1.5 L/ha over 120 ha, 180 L at $6.50.
        if (line[chemical].toString() == QLatin1String("Glyphosate 450") && line[units].toString() == QLatin1String("180")) {
            ++sprayLines;
            EXPECT_EQ(line[rate].toString(), QStringLiteral("1.5"));
            EXPECT_EQ(line[cost].toString(), QStringLiteral("1170.00"));
        }
        if (line[0].toString() == QLatin1String("Report Totals :"))
            reportTotal = line[cost].toString();
        // Every cost per arable area in money: the paddocks' as the farms' and the report's.
        for (const QJsonValue &cell : line) {
            if (cell.toString().endsWith(QLatin1String("/Arable Ha."))) {
                EXPECT_TRUE(cell.toString().startsWith(u'$')) << cell.toString().toStdString();
            }
        }
    }
    EXPECT_EQ(headingLines, 1) << dump;
    EXPECT_EQ(sprayLines, 1) << dump;
    // The report's total under the costs it adds up: every chemical record of the season.
    const QString demo = home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb"));
    EXPECT_EQ(reportTotal, Rows(demo, QStringLiteral("SELECT printf('%.2f', Sum(TotCst)) FROM ChemRecs WHERE PABRID = 0 "
                                                     "AND [Year] = '2026'")).value(0))
        << dump;

    // The workbook: the same rows and columns, figures as number cells, dates as date cells.
    ASSERT_EQ(sheet.size(), lines.size());
    const auto cell = [&sheet](int Row, int Column) {
        return sheet[Row].toObject().value(QString(QChar(u'A' + Column))).toArray();
    };
    EXPECT_EQ(cell(1, chemical)[1].toString(), QStringLiteral("Chemical"));
    for (qsizetype r = 0; r < sheet.size(); ++r) {
        const QJsonArray line = lines[r].toArray();
        if (line[chemical].toString() != QLatin1String("Glyphosate 450"))
            continue;
        EXPECT_EQ(cell(int(r), rate)[0].toString(), QStringLiteral("n"));
        EXPECT_DOUBLE_EQ(cell(int(r), rate)[1].toDouble(), 1.5);
        EXPECT_EQ(cell(int(r), cost)[0].toString(), QStringLiteral("n"));
        EXPECT_DOUBLE_EQ(cell(int(r), cost)[1].toDouble(), line[cost].toString().toDouble());
        // The date column: 20 April 2026 as a date cell.
        EXPECT_EQ(cell(int(r), 1)[2].toString(), QStringLiteral("d/mm/yyyy"));
        EXPECT_DOUBLE_EQ(cell(int(r), 1)[1].toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2026, 4, 20))));
    }
}

// A name typed with a workbook's extension while the type is left on PDF: the file written is the workbook its
// name says, read back by the spreadsheet reader.
TEST(ReportFiguresJourney, ATypedExtensionChoosesTheExportsType)
{
    QTemporaryDir home;
    const QString xlsx = home.filePath(QStringLiteral("typed.xlsx"));
    const QString dialogs = QStringLiteral("REP_Chemicals: btDoIt btCancel; ovPreviewForm: ExportBtn CloseBtn; "
                                           "ExportReportDialog: fileNameEdit=") +
                            ScriptedText(xlsx) + QStringLiteral(" buttonBox");
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,Chemreps0"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    const QJsonArray sheet = ReadExport(QStringLiteral("xlsx"), xlsx).array();
    ASSERT_FALSE(sheet.isEmpty()) << Transcript(run);
    EXPECT_EQ(sheet[0].toObject().value(QStringLiteral("A")).toArray()[1].toString(),
              QStringLiteral("Applied Chemicals Report : Grouped by Selected Paddocks"));
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("typed.pdf"))));
}

// The fertiliser and irrigation listings between two dates: their titles name the dates, never the selector's
// "9999" for no single season.
TEST(ReportFiguresJourney, ListingsBetweenTwoDatesNameTheDatesInTheirTitles)
{
    QTemporaryDir home;
    const QString fertiliser = home.filePath(QStringLiteral("fertiliser.pdf")),
                  irrigation = home.filePath(QStringLiteral("irrigation.pdf"));
    const auto between = [](const char *Selector) -> QString {
        return QLatin1String(Selector) +
               QStringLiteral(": rbTwoDates edFromDate=12/05/2026 edToDate=20/09/2026 btDoIt btCancel; ");
    };
    const QString dialogs = between("REP_Fertilisers") + PreviewToPdfSteps(fertiliser) + QStringLiteral("; ") +
                            between("IrriRepsForm") + PreviewToPdfSteps(irrigation);
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,FertReps1,IrrigationReports3"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 6));
    for (const QString &pdf : {fertiliser, irrigation}) {
        const QString text = PdfLayoutText(pdf);
        ASSERT_FALSE(text.isEmpty()) << pdf.toStdString() << Transcript(run);
        EXPECT_TRUE(text.contains(QLatin1String(" Between 12/05/2026 and 20/09/2026"))) << text.left(1500).toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("9999"))) << text.left(1500).toStdString();
    }
}

// The demonstration steer S002 weighed 398.5 kg on 1 September and gaining 1.2 kg a day: 500 kg is 84.6 days on,
// reached on the 85th day, 25 November (on the 84th it weighs 499.3 kg).
TEST(ReportFiguresJourney, TheDaysToATargetWeightEndOnTheDayTheTargetIsReached)
{
    QTemporaryDir home;
    const QString csv = home.filePath(QStringLiteral("target.csv"));
    const QString dialogs =
        QStringLiteral("fmSARep_DLWG: cbReportList=Days%20to%20reach%20a%20target%20Weight%20Report "
                       "btnShowAnimals>AllNeuter1 lbxAnimals=S002 edTargetWeight=500 edDefaultGain=1.2 "
                       "btnGenerateReport btnCancel; ") +
        PreviewToCsvSteps(csv);
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch,SADLGainRepSel1"), dialogs,
                                     QStringLiteral("target-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    const QJsonArray lines = ReadExport(QStringLiteral("csv"), csv).array();
    QStringList steer;
    for (const QJsonValue &line : lines)
        if (line.toArray().contains(QStringLiteral("S002")))
            for (const QJsonValue &cell : line.toArray())
                if (!cell.toString().isEmpty())
                    steer << cell.toString();
    EXPECT_TRUE(steer.contains(QStringLiteral("85"))) << steer.join(u'|').toStdString();
    EXPECT_TRUE(steer.contains(QStringLiteral("25/11/2026"))) << steer.join(u'|').toStdString();
}

// The chemical application record sheet of the season: a job over two paddocks gives each product's quantity over
// both (the knockdown's glyphosate 96.75 + 180 L, its wetter 12.9 + 24 L; the fungicide's Prosaro 19.35 + 35.4 L),
// and the targets its spray lines picked.
TEST(ReportFiguresJourney, TheRecordSheetTotalsEachJobOverItsPaddocksAndShowsItsTargets)
{
    QTemporaryDir home;
    const QString csv = home.filePath(QStringLiteral("sheet.csv"));
    const QString dialogs = QStringLiteral("REP_Chemicals: btDoIt btCancel; ") + PreviewToCsvSteps(csv);
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,PesticidesApplicationRecordSheet1"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    QStringList cells;
    for (const QJsonValue &line : ReadExport(QStringLiteral("csv"), csv).array())
        for (const QJsonValue &cell : line.toArray())
            cells << cell.toString().split(u'\n');
    for (const char *quantity : {"276.75", "36.9", "54.75"})
        EXPECT_TRUE(cells.contains(QLatin1String(quantity))) << quantity << "\n" << cells.join(u'|').toStdString();
    for (const char *first : {"96.75", "19.35"})
        EXPECT_FALSE(cells.contains(QLatin1String(first))) << first << "\n" << cells.join(u'|').toStdString();
    for (const char *target : {"Summer weeds", "Annual ryegrass", "Stripe rust"})
        EXPECT_TRUE(cells.contains(QLatin1String(target))) << target << "\n" << cells.join(u'|').toStdString();
}

// The individual animals' CSV export of the demonstration steers with their mob's code: UTF-8 after a byte-order
// mark, as the reports' CSV files, read back by the CSV reader; the code as the screens show it, without the soft
// hyphen the mob list keeps after its sex letter.
TEST(ReportFiguresJourney, TheAnimalsCsvIsUtf8AndItsMobCodesReadAsShown)
{
    QTemporaryDir home;
    const QString out = home.filePath(QStringLiteral("steers.csv"));
    const QString dialogs =
        QStringLiteral("fmCSVExport: btnNewFormat btnNext btnInsert grdColumns[0,0]=Animal grdColumns[1,0]=Visual%20ID "
                       "btnInsert grdColumns[0,1]=Animal grdColumns[1,1]=MobCode btnNext miNeuter btnSelectAll "
                       "btnNext edFileName=") +
        ScriptedText(out) + QStringLiteral(" btnExport; InputForm: edInput=Steers OK");
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch,CSVFile2"), dialogs,
                                     QStringLiteral("animals-csv-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 2));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Transcript(run);
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.left(40).toHex().toStdString();
    const QString demo = home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb"));
    const QString stored = Rows(demo, QStringLiteral("SELECT M.MobCode FROM SA_AllAnimals AS A INNER JOIN LS_MobsList AS M "
                                                     "ON M.MobID = A.MobID WHERE A.VisualID = 'S002'"))
                               .value(0);
    ASSERT_TRUE(stored.contains(QChar(0x00AD))) << stored.toStdString();
    QStringList rows;
    for (const QJsonValue &line : ReadExport(QStringLiteral("csv"), out).array())
        rows << line.toArray().toVariantList().value(0).toString() + u'|' + line.toArray().toVariantList().value(1).toString();
    EXPECT_TRUE(rows.contains(QStringLiteral("S002|") + QString(stored).remove(QChar(0x00AD)))) << rows.join(u'\n').toStdString();
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QChar(0x00AD)));
}

// The paddock gross margins in total dollars, exported to a workbook: each column's farm totals add up to its
// report total, and each farm's lines to its farm total, as the whole dollars printed (and held in the cells) are
// what the totals add.
TEST(ReportFiguresJourney, TheGrossMarginTotalsAddUpTheWholeDollarsAboveThem)
{
    QTemporaryDir home;
    const QString xlsx = home.filePath(QStringLiteral("margins.xlsx"));
    const QString dialogs = QStringLiteral("REP_PdkIncExp: cbReportList=") +
                            ScriptedText(QStringLiteral("Income and expenditure : Values in Total $'s")) +
                            QStringLiteral(" btDoIt btCancel; ovPreviewForm: ExportBtn CloseBtn; "
                                           "ExportReportDialog: fileNameEdit=") +
                            ScriptedText(xlsx) + QStringLiteral(" buttonBox");
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,Paddockgrossmarginreports1"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    const QJsonArray sheet = ReadExport(QStringLiteral("xlsx"), xlsx).array();
    const std::string dump = QJsonDocument(sheet).toJson(QJsonDocument::Compact).toStdString();
    // The columns by their headings.
    QMap<QString, QString> columnOf;
    for (const QJsonValue &row : sheet) {
        const QJsonObject cells = row.toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (const QString text = it.value().toArray().size() > 1 ? it.value().toArray()[1].toString() : QString();
                text == QLatin1String("Fert") ||
                                                                          text == QLatin1String("Tot.Cst") ||
                                                                          text == QLatin1String("Net"))
                columnOf.insert(text, it.key());
    }
    ASSERT_EQ(columnOf.size(), 3) << dump;
    for (const QString &heading : columnOf.keys()) {
        const QString column = columnOf.value(heading);
        double lines = 0, farms = 0, report = 0;
        int farmTotals = 0;
        for (const QJsonValue &value : sheet) {
            const QJsonObject row = value.toObject();
            const QJsonArray first = row.value(QStringLiteral("A")).toArray();
            const QString label = first.size() > 1 ? first[1].toString() : QString();
            const QJsonArray cell = row.value(column).toArray();
            if (cell.size() < 2 || cell[0].toString() != QLatin1String("n"))
                continue;
            if (label.startsWith(QLatin1String("Farm Totals"))) {
                EXPECT_DOUBLE_EQ(cell[1].toDouble(), lines) << heading.toStdString() << "\n" << dump;
                farms += cell[1].toDouble();
                lines = 0;
                ++farmTotals;
            } else if (label.contains(QLatin1String("Totals"))) {
                report = cell[1].toDouble();
            } else {
                EXPECT_EQ(cell[1].toDouble(), std::round(cell[1].toDouble())) << heading.toStdString();
                lines += cell[1].toDouble();
            }
        }
        EXPECT_EQ(farmTotals, 2) << heading.toStdString() << "\n" << dump;
        EXPECT_DOUBLE_EQ(report, farms) << heading.toStdString() << "\n" << dump;
    }
    // A paddock's nothing is a blank in every column alike (the other costs printed 0 where the rest were blank).
    for (const QJsonValue &value : sheet) {
        const QJsonObject cells = value.toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonArray cell = it.value().toArray();
            if (cell.size() > 1 && cell[0].toString() == QLatin1String("n")) {
                EXPECT_NE(cell[1].toDouble(), 0.0) << it.key().toStdString() << "\n" << dump;
            }
        }
    }
}

// The stocked paddocks on 20 October 2026: the ewes came into the Back Run on 3 February, and keep that day though
// their deaths of 14 July and the split of 15 October each began a stocking row of their own.
TEST(ReportFiguresJourney, StockedPaddocksShowTheDayEachMobCameIn)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("stocked.pdf"));
    const QString dialogs = QStringLiteral("MoreGeneralSettingsForm: btOK; StkdPdksRep: edFromDate=20/10/2026 btDoIt "
                                           "btCancel; ") +
                            PreviewToPdfSteps(pdf);
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("Customise,DemoSwitch,StockedPaddocksReports1"),
                                     dialogs, QStringLiteral("stocked-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 4));
    const QString text = PdfLayoutText(pdf);
    const QStringList ewes = LinesMatching(text, QStringLiteral("Merino Ewes"));
    ASSERT_EQ(ewes.size(), 1) << text.toStdString();
    EXPECT_TRUE(ewes[0].contains(QLatin1String("3/02/2026"))) << ewes[0].toStdString();
    // The maidens came into the Home Paddock with the split.
    const QStringList maidens = LinesMatching(text, QStringLiteral("Maiden Ewes"));
    ASSERT_EQ(maidens.size(), 1) << text.toStdString();
    EXPECT_TRUE(maidens[0].contains(QLatin1String("15/10/2026"))) << maidens[0].toStdString();
    // The demonstration records no body weights: no paddock prints "Avg :" with no average after it.
    EXPECT_FALSE(text.contains(QLatin1String("Avg :"))) << text.toStdString();
}

// The spraying conditions by paddocks print their headings, paddocks and varieties whole at their small font, and
// their rates as the other chemical listings do (0.5, not .5).
TEST(ReportFiguresJourney, SprayingConditionsPrintWholeWordsAndOneNumberFormat)
{
    QTemporaryDir home;
    const QString byPaddocks = home.filePath(QStringLiteral("conditions.pdf")),
                  byChemicals = home.filePath(QStringLiteral("conditions-chemicals.pdf"));
    const QString dialogs = QStringLiteral("REP_Chemicals: cbReportList=") +
                            ScriptedText(QStringLiteral("Application Conditions : Grouped by Paddocks")) +
                            QStringLiteral(" btDoIt cbReportList=") +
                            ScriptedText(QStringLiteral("Application Conditions : Grouped by Chemicals")) +
                            QStringLiteral(" btDoIt btCancel; ") + PreviewToPdfSteps(byPaddocks) + QStringLiteral("; ") +
                            PreviewToPdfSteps(byChemicals);
    const TRun run = OnTheDemonstrationSeason(home, QStringLiteral("DemoSwitch,Chemreps0"), dialogs);
    ASSERT_TRUE(ScriptedRunDone(run, 5));
    const QString paddocks = PdfLayoutText(byPaddocks), chemicals = PdfLayoutText(byChemicals);
    ASSERT_FALSE(paddocks.isEmpty() || chemicals.isEmpty()) << Transcript(run);
    for (const QString &text : {paddocks, chemicals}) {
        for (const char *word : {"Season", "Pressure", "Nozzle"})
            EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
        EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|\\s)\\.\\d")).match(text).hasMatch()) << text.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\s0\\.5\\s")).match(text).hasMatch()) << text.toStdString();
    }
    // The variety on each of the canola's lines; by chemicals, the paddock on each line whole.
    EXPECT_EQ(LinesMatching(paddocks, QStringLiteral("15/06/2026.*Hyola 559TT")).size(), 2) << paddocks.toStdString();
    EXPECT_EQ(LinesMatching(chemicals, QStringLiteral("Creek Block.*15/06/2026")).size(), 2) << chemicals.toStdString();
}

} // namespace
