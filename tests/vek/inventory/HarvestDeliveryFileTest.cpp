// The delivery file made regular before it is parsed: each rewrite rule on a small file, the rewritten lines
// compared one by one; the missing-tag and no-load failures; the header checks; the encoding kept.
#include "vek/inventory/HarvestDeliveryFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace HarvestDeliveryFile;

// Wraps Body in the parts that every test load shares. The load number and commodity come first
// and the site last, so Body has to supply everything from the variety to the property. The text
// has no line breaks: the line lists expected below come from the rewrite putting each element on
// a line of its own.
QString Load(const QString &Body)
{
    return QStringLiteral("<Load><LoadNumber>L1</LoadNumber><Commodity>Wheat</Commodity>") + Body +
           QStringLiteral("<Site>KWI</Site></Load>");
}
// Only the head of the element goes through arg(), before Loads is appended, so a percent sign
// followed by a digit inside a load could never be taken for a place marker.
QString Grower(const QString &Code, const QString &Loads)
{
    return QStringLiteral("<Grower><Deliverer>%1</Deliverer><DelivererName>N</DelivererName>").arg(Code) + Loads +
           QStringLiteral("</Grower>");
}
// A load body that is already regular: one variety and one paddock, each at 100 percent, in the
// order variety, paddock, property. No rule drops or splits it, so when it is used the number of
// growers changes through the deliverer filter alone.
const QString kOne = QStringLiteral("<Variety>Mace</Variety><VarietyPercentage>100</VarietyPercentage>"
                                    "<Paddock>North</Paddock><PaddockPercentage>100</PaddockPercentage>"
                                    "<Property>Home</Property>");

// Each case hands one text to RewriteText with no deliverer chosen and compares the whole list, so
// a line that is missing, extra or out of order fails it.
TEST(HarvestDeliveryFile, EachRuleRewritesTheLinesAsStated)
{
    const struct {
        // Printed when a case fails; it states the rule that the case stands for.
        const char *Name;
        QString Text;
        // The expected lines follow from the rules together. In the first case the Test wrapper
        // goes along with the upper-case TESTS, while Gross_weights stays. In the second, "n/a" in
        // lower case counts as N/A and takes its 50 percent along, which leaves one paddock and so
        // no split. In the third, the original load keeps A with 50, then come the copies with C
        // and 20, then B and 30, each repeating the load number, variety, property and site.
        QStringList Lines;
    } cases[] = {
        {"upper-case grouping tags go, mixed case ones stay, tags on lines of their own",
         QStringLiteral("<Message>") +
             Load(QStringLiteral("<VARIETY><Variety>Mace</Variety><VarietyPercentage>100</VarietyPercentage></VARIETY>"
                                 "<PADDOCK><Paddock>North</Paddock></PADDOCK><Property>Home</Property><TESTS><Test>"
                                 "<TestName>Protein</TestName><TestResult>11.5</TestResult></Test></TESTS>"
                                 "<Gross_weights>9</Gross_weights>")) +
             QStringLiteral("</Message>"),
         {"<Message>", "<Load>", "<LoadNumber>L1</LoadNumber>", "<Commodity>Wheat</Commodity>", "<Variety>Mace</Variety>",
          "<VarietyPercentage>100</VarietyPercentage>", "<Paddock>North</Paddock>", "<Property>Home</Property>",
          "<TestName>Protein</TestName>", "<TestResult>11.5</TestResult>", "<Gross_weights>9</Gross_weights>",
          "<Site>KWI</Site>", "</Load>", "</Message>"}},
        {"an N/A paddock goes with its percentage; a blank one becomes Unknown",
         Load(QStringLiteral("<Variety>Mace</Variety><VarietyPercentage>100</VarietyPercentage><Paddock>n/a</Paddock>"
                             "<PaddockPercentage>50</PaddockPercentage><Paddock> </Paddock>"
                             "<PaddockPercentage>50</PaddockPercentage><Property>Home</Property>")),
         {"<Load>", "<LoadNumber>L1</LoadNumber>", "<Commodity>Wheat</Commodity>", "<Variety>Mace</Variety>",
          "<VarietyPercentage>100</VarietyPercentage>", "<Paddock>Unknown</Paddock>",
          "<PaddockPercentage>50</PaddockPercentage>", "<Property>Home</Property>", "<Site>KWI</Site>", "</Load>"}},
        {"three paddocks make three loads, the copies in reverse order",
         Load(QStringLiteral("<Variety>Mace</Variety><VarietyPercentage>100</VarietyPercentage><Paddock>A</Paddock>"
                             "<PaddockPercentage>50</PaddockPercentage><Paddock>B</Paddock>"
                             "<PaddockPercentage>30</PaddockPercentage><Paddock>C</Paddock>"
                             "<PaddockPercentage>20</PaddockPercentage><Property>Home</Property>")),
         {"<Load>", "<LoadNumber>L1</LoadNumber>", "<Commodity>Wheat</Commodity>", "<Variety>Mace</Variety>",
          "<VarietyPercentage>100</VarietyPercentage>", "<Paddock>A</Paddock>",
          "<PaddockPercentage>50</PaddockPercentage>", "<Property>Home</Property>", "<Site>KWI</Site>", "</Load>",
          "<Load>", "<LoadNumber>L1</LoadNumber>", "<Commodity>Wheat</Commodity>", "<Variety>Mace</Variety>",
          "<VarietyPercentage>100</VarietyPercentage>", "<Paddock>C</Paddock>",
          "<PaddockPercentage>20</PaddockPercentage>", "<Property>Home</Property>", "<Site>KWI</Site>", "</Load>",
          "<Load>", "<LoadNumber>L1</LoadNumber>", "<Commodity>Wheat</Commodity>", "<Variety>Mace</Variety>",
          "<VarietyPercentage>100</VarietyPercentage>", "<Paddock>B</Paddock>",
          "<PaddockPercentage>30</PaddockPercentage>", "<Property>Home</Property>", "<Site>KWI</Site>", "</Load>"}},
        {"a second variety after the first one's percentage goes",
         Load(QStringLiteral("<Variety>Mace</Variety><VarietyPercentage>70</VarietyPercentage><Variety>Scout</Variety>"
                             "<VarietyPercentage>30</VarietyPercentage><Paddock>North</Paddock>"
                             "<Property>Home</Property>")),
         {"<Load>", "<LoadNumber>L1</LoadNumber>", "<Commodity>Wheat</Commodity>", "<Variety>Mace</Variety>",
          "<VarietyPercentage>70</VarietyPercentage>", "<Paddock>North</Paddock>", "<Property>Home</Property>",
          "<Site>KWI</Site>", "</Load>"}},
        {"without the percentage both varieties stay",
         Load(QStringLiteral("<Variety>Mace</Variety><Variety>Scout</Variety><Paddock>North</Paddock>"
                             "<Property>Home</Property>")),
         {"<Load>", "<LoadNumber>L1</LoadNumber>", "<Commodity>Wheat</Commodity>", "<Variety>Mace</Variety>",
          "<Variety>Scout</Variety>", "<Paddock>North</Paddock>", "<Property>Home</Property>", "<Site>KWI</Site>",
          "</Load>"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RewriteText(c.Text, QString(), false), c.Lines) << c.Name;
    // Text of nothing but white space gives an empty list and no exception, unlike a text that has
    // elements but no load, which throws ENoLoads.
    EXPECT_TRUE(RewriteText(QStringLiteral("  \r\n "), QString(), false).isEmpty());
}

// The filter compares the whole code with the blanks around it ignored, and takes effect only when
// the last argument says that the file has several deliverers.
TEST(HarvestDeliveryFile, OnlyTheChosenDeliverersGrowersAreKept)
{
    // Three growers with the same load: the code itself, a longer code that begins with it, and
    // the code padded with blanks.
    const QString text = QStringLiteral("<Message>") + Grower(QStringLiteral("123"), Load(kOne)) +
                         Grower(QStringLiteral("1234"), Load(kOne)) + Grower(QStringLiteral(" 123 "), Load(kOne)) +
                         QStringLiteral("</Message>");
    const QStringList lines = RewriteText(text, QStringLiteral("123"), true);
    // The exact and the padded code remain. A comparison by prefix would give 3, one without
    // trimming 1.
    EXPECT_EQ(lines.count(QStringLiteral("<Grower>")), 2);
    EXPECT_FALSE(lines.contains(QStringLiteral("<Deliverer>1234</Deliverer>")));
    // Without several deliverers nothing is filtered; a code no grower has leaves no load.
    EXPECT_EQ(RewriteText(text, QStringLiteral("123"), false).count(QStringLiteral("<Grower>")), 3);
    // The call has to throw. If it returns, ADD_FAILURE reports it, since without that line a
    // missing exception would pass unnoticed.
    try {
        RewriteText(text, QStringLiteral("999"), true);
        ADD_FAILURE() << "loads left";
    } catch (const ENoLoads &E) {
        // A code without growers is reported under the same stage as a file that has no load at
        // all, so the stage alone doesn't tell the two apart; the note built from it adds the code
        // and the file.
        EXPECT_EQ(E.Stage, "CreateAndRewriteTempXMLFile.RemoveUpperCaseTags()");
        EXPECT_EQ(NoLoadsNote(E.Stage, QStringLiteral("999"), QStringLiteral("f.xml")),
                  "Stage : CreateAndRewriteTempXMLFile.RemoveUpperCaseTags()\n\nNo Load Data found for Deliverer Code "
                  ": \"999\"\n\n\"f.xml\"");
    }
}

// The rewrite can stop in two ways: ENoLoads, which names the stage after which no load was left,
// and EMissingTag, which names the element looked for and a line.
TEST(HarvestDeliveryFile, MissingElementsAndEmptiedFilesStopTheRewrite)
{
    const struct {
        const char *Name;
        // Just one of the two is filled in each case: Stage where ENoLoads is expected, Tag where
        // EMissingTag is.
        QString Text, Stage, Tag;
        // Counted from 1 in the rewritten lines, not in the text passed in, which is a single line
        // here. With the property before the paddock, the lines run from <M> as 1 over <Property>
        // as 6 and <Paddock> as 7 to </M> as 10, so the number is that of the last line. For a
        // missing variety or an unclosed load it is 1, the line of <Load>. The unclosed load also
        // lacks a variety and a property, yet the tag reported is Load.
        int Line;
    } cases[] = {
        {"no load", QStringLiteral("<Message><Header>x</Header></Message>"),
         QStringLiteral("CreateAndRewriteTempXMLFile.RemoveUpperCaseTags()"), {}, 0},
        {"only N/A paddocks", Load(QStringLiteral("<Variety>V</Variety><Paddock>N/A</Paddock><Property>P</Property>")),
         QStringLiteral("CreateAndRewriteTempXMLFile.RemoveLoadsWithNAPaddocks()"), {}, 0},
        {"property before the paddock",
         QStringLiteral("<M>") + Load(QStringLiteral("<Variety>V</Variety><Property>P</Property><Paddock>A</Paddock>")),
         {}, QStringLiteral("Property"), 10},
        {"no variety", Load(QStringLiteral("<Paddock>A</Paddock><Property>P</Property>")), {}, QStringLiteral("Variety"),
         1},
        {"an unclosed load", QStringLiteral("<Load><Paddock>A</Paddock>"), {}, QStringLiteral("Load"), 1},
    };
    for (const auto &c : cases) {
        try {
            RewriteText(c.Text, QString(), false);
            ADD_FAILURE() << c.Name;
        } catch (const ENoLoads &E) {
            // A case that expects a missing tag has an empty Stage, so it fails here if the
            // rewrite reports an absence of loads instead.
            EXPECT_EQ(E.Stage, c.Stage) << c.Name;
        } catch (const EMissingTag &E) {
            EXPECT_EQ(E.Tag, c.Tag) << c.Name;
            EXPECT_EQ(E.Line, c.Line) << c.Name;
            // The reverse check: a case with a Stage must not end in a missing tag.
            EXPECT_TRUE(c.Stage.isEmpty()) << c.Name;
        }
    }
    // The wording is fixed apart from the tag and the number, so it can be checked on an exception
    // built by hand.
    EXPECT_EQ(EMissingTag(QStringLiteral("Property"), 6).Message(), "Line : 6 - Missing Tag for \"Property\".");
    EXPECT_EQ(RewriteErrorText(QStringLiteral("f.xml"), QStringLiteral("d")),
              "Unable to open or read .XML File...\nf.xml\nd");
}

// A load of many paddocks and many other lines would be copied once per paddock: past what the file's own lines
// justify it is refused before a copy is made; the same load with fewer lines splits.
TEST(HarvestDeliveryFile, ALoadWhoseCopiesWouldOutgrowTheFileIsRefused)
{
    // Builds a load whose size can grow in two directions: Paddocks sets how many loads the split
    // makes, Lines how much each of them has to repeat.
    const auto load = [](int Paddocks, int Lines) {
        QString body = QStringLiteral("<Variety>Mace</Variety><VarietyPercentage>100</VarietyPercentage>");
        for (int p = 0; p < Paddocks; ++p)
            body += QStringLiteral("<Paddock>P%1</Paddock><PaddockPercentage>1</PaddockPercentage>").arg(p);
        body += QStringLiteral("<Property>Home</Property>");
        for (int l = 0; l < Lines; ++l)
            body += QStringLiteral("<TruckID>T%1</TruckID>").arg(l);
        return Load(body);
    };
    // The 210 lines of this load become 100 loads of 12 lines each, 1200 in all, which is still
    // accepted.
    EXPECT_EQ(RewriteText(load(100, 2), QString(), false).count(QStringLiteral("<Load>")), 100);
    try {
        // Here 308 lines would become 100 loads of 110 lines each, 11000 in all, and the rewrite
        // has to throw.
        RewriteText(load(100, 100), QString(), false);
        ADD_FAILURE() << "no refusal";
    } catch (const EMissingTag &) {
        // Handlers are tried in order, so this one stands before the general one: a missing tag is
        // then reported as such and not as a wrong message.
        ADD_FAILURE() << "a missing tag";
    } catch (const Exception &E) {
        // Only the start of the message is compared, up to the point where the limit would follow,
        // so the test doesn't depend on the limit's value.
        EXPECT_TRUE(E.Message().startsWith(QStringLiteral("Splitting the loads over their paddocks would make more than")))
            << E.Message().toStdString();
    }
}

// HeaderProblem works on two flat lists: the header holds the file type and then the season, the
// deliverers a code and a name in turn.
TEST(HarvestDeliveryFile, TheHeaderIsChecked)
{
    const QStringList two{"123", "Smith"};
    const struct {
        QStringList Header, Deliverers;
        // The type is compared without regard to case, as the first case shows. A header that is
        // empty, one with a wrong type and one without a season each get their own text. A season
        // has to be a plain year, so both "0" and "2011/12" are refused. A deliverer code without
        // its name counts as a corrupted header even when type and season are right.
        const char *Problem;
    } cases[] = {
        {{"loadnet download", "2011"}, two, ""},
        {{}, two, "No Header Information found in File"},
        {{"Other", "2011"}, two, "Invalid File Type\n\nThis file is not a valid \"LoadNet Download\" file."},
        {{"LoadNet Download"}, two, "Corrupted File Header."},
        {{"LoadNet Download", "0"}, two, "Corrupted File Header.\n\nInvalid Data in File...\n\nField/Column : Season"},
        {{"LoadNet Download", "2011/12"}, two,
         "Corrupted File Header.\n\nInvalid Data in File...\n\nField/Column : Season"},
        {{"LoadNet Download", "2011"}, {"123"}, "Corrupted File Header."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeaderProblem(c.Header, c.Deliverers), QString::fromUtf8(c.Problem)) << c.Header.join(",").toStdString();
}

// Follows one accented letter from the bytes on disk to a QString and back. ReadFileText hands out
// the encoding that the file declares, and SaveTempFile has to be given it again to write the same
// bytes.
TEST(HarvestDeliveryFile, TheFileIsReadAndWrittenInItsDeclaredEncoding)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The letter is the single byte E9, as ISO-8859-1 has it; in UTF-8 it would take two bytes.
    // The "<" after it is no hexadecimal digit and so ends the escape.
    f.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Paddock>Caf\xe9</Paddock>");
    // Closing writes out what QFile still buffers; the read below opens the file by its path and
    // needs it complete.
    f.close();
    QString encoding;
    const QString text = ReadFileText(path, encoding);
    EXPECT_EQ(encoding, "ISO-8859-1");
    EXPECT_TRUE(text.endsWith(QStringLiteral("<Paddock>Caf\u00e9</Paddock>")));
    const QString saved = SaveTempFile({QStringLiteral("<Paddock>Caf\u00e9</Paddock>")}, encoding);
    QFile back(saved);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    // The file is opened without the Text flag, so the bytes are compared as stored: the letter is
    // one byte again, and the line ends in CR and LF.
    EXPECT_EQ(back.readAll(), QByteArray("<Paddock>Caf\xe9</Paddock>\r\n"));
    // SaveTempFile isn't given the test's directory, so the file it made is removed by hand.
    // QFile::remove closes the file before deleting it.
    back.remove();
}

} // namespace

// ---- The parsed file: header, deliverers, page values and the work tables

#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Progress.h"
#include "vek/inventory/HarvestDelivery.h"

namespace {

// Gives each test a database and a directory of its own. Write puts a delivery file into the
// directory, from which a TDeliveryFile reads it by path.
class DeliveryFileTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Comes after the base SetUp and is undone before the base TearDown, so the object exists
        // only while the base fixture is in place.
        GlobalFileIO::CreateGlobalFileIO();
    }
    void TearDown() override
    {
        GlobalFileIO::FreeGlobalFileIO();
        TVekDataFixture::TearDown();
    }
    // The name is the same each time and the old content is cut off, so a second call in a test
    // replaces the first file. The QFile closes as it goes out of scope, which means the text is
    // on disk by the time the caller gets the path. The open is checked by EXPECT because ASSERT
    // can't be used in a function that returns a value.
    QString Write(const QByteArray &Text)
    {
        const QString path = m_files.filePath(QStringLiteral("delivery.xml"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Text);
        return path;
    }
    QTemporaryDir m_files;
};

// The first load carries what is hard to keep intact: a quote in its number, a comma and quotes in
// a paddock name, an escaped "&" in the deliverer's name, a contract of 200 characters, a test
// without a result and two paddocks at 60 and 40 percent. The second belongs to deliverer 1234, so
// anything of it that turns up after 123 is chosen means that the filter failed.
const QByteArray kTwoGrowers =
    "<?xml version=\"1.0\"?>\n<Message><Header><Type>LoadNet Download</Type><Season>2011</Season></Header>\n"
    "<Grower><Deliverer>123</Deliverer><DelivererName>Smith &amp; Co</DelivererName>\n"
    "  <Load><LoadNumber>L'1</LoadNumber><Commodity>Wheat</Commodity><Variety>Mace</Variety>"
    "<VarietyPercentage>100</VarietyPercentage><Paddock>North, \"top\"</Paddock><PaddockPercentage>60</PaddockPercentage>"
    "<Paddock>Creek</Paddock><PaddockPercentage>40</PaddockPercentage><Property>Home</Property><Site>KWI</Site>"
    "<LoadGrade>APW1</LoadGrade><Price>250.5</Price><NettTonnes>30</NettTonnes><Contract>" + QByteArray(200, 'c') + "</Contract>"
    "<TESTS><Test><TestName>Protein</TestName><TestResult>11.5</TestResult></Test>"
    "<Test><TestName>Moisture</TestName></Test></TESTS></Load>\n</Grower>\n"
    "<Grower><Deliverer>1234</Deliverer><DelivererName>Other</DelivererName>\n"
    "  <Load><LoadNumber>X9</LoadNumber><Commodity>Barley</Commodity><Variety>Baudin</Variety>"
    "<VarietyPercentage>100</VarietyPercentage><Paddock>Far</Paddock><PaddockPercentage>100</PaddockPercentage>"
    "<Property>Home</Property><Site>ALB</Site><LoadGrade>F1</LoadGrade><NettTonnes>20</NettTonnes>"
    "<Extra>later only</Extra></Load>\n</Grower></Message>\n";

// Goes through the steps in the order they depend on each other: rewrite, parse and read the
// header of the whole file, then rewrite and parse again for one deliverer, collect the lists and
// fill the work tables.
TEST_F(DeliveryFileTest, AFileOfTwoDeliverersIsReadForTheChosenOneIntoPagesAndWorkTables)
{
    HarvestDelivery::TDeliveryFile file;
    file.FileName = Write(kTwoGrowers);
    QString problem;
    bool note = false;
    // No deliverer is known yet, so the code is empty and the growers of both stay in the
    // temporary file.
    ASSERT_TRUE(file.CreateAndRewriteTempXMLFile(QString(), problem, note)) << problem.toStdString();
    ASSERT_TRUE(file.LoadXMLFile());
    TProgress progress;
    EXPECT_EQ(file.ReadFileHeader(&progress), QString());
    EXPECT_EQ(file.HeaderValues, QStringList({"LoadNet Download", "2011"}));
    // Codes and names alternate in the order of the file, with the entity in "Smith &amp; Co"
    // already decoded.
    EXPECT_EQ(file.DelivererValues, QStringList({"123", "Smith & Co", "1234", "Other"}));
    // Set once the header has been read. ImportDeliveries doesn't read the header and therefore
    // sets this flag itself from the deliverer it is given.
    EXPECT_TRUE(file.HasSeveralDeliverers);

    // The chosen deliverer's part only; the old temporary file goes.
    const QString first = file.TempXMLFileName;
    ASSERT_TRUE(file.CreateAndRewriteTempXMLFile(QStringLiteral("123"), problem, note)) << problem.toStdString();
    EXPECT_FALSE(QFile::exists(first));
    // The second rewrite made a new temporary file, so it has to be parsed before the lists are
    // taken; the earlier parse was of both deliverers.
    ASSERT_TRUE(file.LoadXMLFile());
    TMapListItems lists;
    HarvestDelivery::AddPages(lists, QStringLiteral("2011"));
    EXPECT_EQ(file.ExtractListsFromFile(lists, &progress), QString());
    QStringList crops;
    for (const TMapValueItem &v : lists[0].SourceValues)
        crops << v.Values.MapValues.join(QLatin1Char('|'));
    // Creek comes first although the file names North first, so the rows aren't in file order. The
    // barley of deliverer 1234 is absent.
    EXPECT_EQ(crops, QStringList({"Wheat|Mace|Creek", "Wheat|Mace|North, \"top\""}));
    // A test name is listed whether or not it has a result, and once only, although the split load
    // carries both names in each of its two shares.
    EXPECT_EQ(lists[3].SourceValues.size(), 2); // Moisture and Protein

    QStringList log;
    bool cancelled = false;
    // The work rows keep the load's figures as they are: both shares have the full 30 tonnes
    // beside their 60 or 40 percent. The share is worked out at the import.
    EXPECT_EQ(file.FillWorkTables(log, cancelled), QString());
    // The messages show the order of work: both tables are created before the records of either
    // are read.
    EXPECT_EQ(log, QStringList({"Creating work table - Import_HarvestData",
                                "Creating work table - Import_HarvestData_HarvMon",
                                "Reading Records - Import_HarvestData", "Reading Records - Import_HarvestData_HarvMon"}));
    // One row per paddock share, a value longer than 50 characters whole; only the test with a result makes a row,
    // in each share.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LoadNumber, Paddock, PaddockPercentage, NettTonnes, Len(Contract) FROM "
                                       "[Import_HarvestData] ORDER BY Paddock"),
                        true),
              QStringList({"L'1|Creek|40|30|200", "L'1|North, \"top\"|60|30|200"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LoadNumber, TestName, TestResult FROM [Import_HarvestData_HarvMon] ORDER "
                                       "BY LoadNumber, TestName"),
                        true),
              QStringList({"L'1|Protein|11.5", "L'1|Protein|11.5"}));
    // The path is taken first, so the check below doesn't depend on what the deletion leaves in
    // the member.
    const QString temp = file.TempXMLFileName;
    file.DeleteTempXMLFile();
    EXPECT_FALSE(QFile::exists(temp));
}

// A wrong file type doesn't stop the reading: the deliverers are still filled in, and the lists
// can still be asked for and report their own problem.
TEST_F(DeliveryFileTest, ABadHeaderOrAMissingMandatoryListIsReported)
{
    HarvestDelivery::TDeliveryFile file;
    // The load has the variety, paddock and property that the rewrite insists on but no commodity,
    // so it gets through the rewrite and fails only when the crop rows are collected.
    file.FileName = Write("<Message><Header><Type>Other</Type><Season>2011</Season><Deliverer>1</Deliverer>"
                          "<DelivererName>A</DelivererName></Header><Load><Variety>V</Variety><Paddock>P</Paddock>"
                          "<Property>H</Property><Site>S</Site></Load></Message>");
    QString problem;
    bool note = false;
    ASSERT_TRUE(file.CreateAndRewriteTempXMLFile(QString(), problem, note));
    ASSERT_TRUE(file.LoadXMLFile());
    EXPECT_EQ(file.ReadFileHeader(nullptr), "Invalid File Type\n\nThis file is not a valid \"LoadNet Download\" file.");
    EXPECT_EQ(file.DelivererValues, QStringList({"1", "A"}));
    TMapListItems lists;
    HarvestDelivery::AddPages(lists, QStringLiteral("2011"));
    // The message lists the fields of every mandatory page, not just those missing: Site is named
    // although the load has one.
    EXPECT_EQ(file.ExtractListsFromFile(lists, nullptr),
              "No Commodity,Variety,Paddock information was found in this file.\n\nThis Import file requires the "
              "following fields of information before proceeding...\n\nCommodity & Variety & Paddock\nSite\nLoadGrade\n"
              "TestName\n\nPlease check with your vendor if this information is available.");
    // A file whose loads all go leaves the stage note and no temporary file.
    file.FileName = Write("<Message><Load><Variety>V</Variety><Paddock>N/A</Paddock><Property>H</Property></Load>"
                          "</Message>");
    EXPECT_FALSE(file.CreateAndRewriteTempXMLFile(QString(), problem, note));
    // Tells the caller that the text is the note about no loads being left, as NoLoadsNote words
    // it.
    EXPECT_TRUE(note);
    // Only the start is compared, because the note ends with the file's path, which differs from
    // run to run.
    EXPECT_TRUE(problem.startsWith("Stage : CreateAndRewriteTempXMLFile.RemoveLoadsWithNAPaddocks()")) << problem.toStdString();
    // The same object held the first file's temporary name until now, so an empty name shows that
    // the failed rewrite cleared it.
    EXPECT_TRUE(file.TempXMLFileName.isEmpty());
}

} // namespace

// ---- The import of the loads

#include "tests/vek/inventory/DeliveryImport.h"
#include "tests/vek/support/ExecValues.h"

namespace {

// Adds the client's own records that the delivery is matched to. The grade's class and the site's
// destination are left out, so the first import has to create them.
class DeliveryImportTest : public DeliveryFileTest {
protected:
    void SetUp() override
    {
        // The inserts need the database that the base SetUp provides.
        DeliveryFileTest::SetUp();
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        // The client's paddock is plain North while the file says North, "top", so these two meet
        // only through the function passed in Import.
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, 10, 1, 'North'), "
                                  "(1, 11, 1, 'Creek')"));
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 1, 'Wheat')"));
        ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 5, 1, "
                                  "'Mace')"));
        // One crop record per paddock for season 2011. The areas of 40 and 20 come back in the
        // harvest records, and the yields are added up here.
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) "
                                  "VALUES (1, 10, '2011', 'A', 1, 5, 40), (1, 11, '2011', 'A', 1, 5, 20)"));
        ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (ClientID, HarvMonID, Item) VALUES (1, 3, 'Protein')"));
    }
    // Reads the file for deliverer 123, matches North and Creek, and imports.
    HarvestDelivery::TImportResult Import()
    {
        // Writes the file anew and builds the lists and work tables again on each call, so two
        // imports in one test share nothing but the database.
        return ImportDeliveries(Write(kTwoGrowers), QStringLiteral("123"), [](const QString &Paddock) {
            return Paddock == QLatin1String("Creek") ? QStringLiteral("Creek") : QStringLiteral("North");
        });
    }
    // Sorted by paddock number, so North, 10, comes before Creek, 11. The record keys are left out
    // and compared separately.
    static QStringList Records()
    {
        return QueryRows(QStringLiteral("SELECT PdkID, [Year], CropCode, CropID, VarietyID, Receipt, Area, TotUnits, "
                                        "UnitPrice, Class, PABRID FROM HarvRecs ORDER BY PdkID"));
    }
};

TEST_F(DeliveryImportTest, ALoadSplitOverTwoPaddocksBecomesTwoRecordsAndASecondImportUpdatesThem)
{
    const HarvestDelivery::TImportResult first = Import();
    EXPECT_TRUE(first.Completed);
    EXPECT_EQ(first.Added, 2);
    EXPECT_EQ(first.Updated, 0);
    // The 30 tonnes of the load are divided by the paddock shares: 30 * 60 / 100 = 18 for North
    // and 30 * 40 / 100 = 12 for Creek. The price of 250.5 is per unit and so is the same in both.
    const QStringList records{"10|2011|A|1|5|L'1|40|18|250.5|APW1|0", "11|2011|A|1|5|L'1|20|12|250.5|APW1|0"};
    EXPECT_EQ(Records(), records);
    // The grade's class was added at the highest price and the site as a destination off the farm.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Class, CropID, BasePrice FROM HarvestClasses")),
              QStringList({"APW1|1|250.5"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Destination, OnFarm, InventoryStore FROM HarDsLst")),
              QStringList({"KWI|False|False"}));
    // Kept for the comparison after the second import: equal job numbers, dates and keys mean that
    // the records were updated in place, not deleted and added again.
    const QStringList jobs = QueryRows(QStringLiteral("SELECT JobNo, TheDate, HarvRecsKey FROM HarvRecs ORDER BY PdkID"));
    // Both shares carry the load's tests, and the tests are read by load number: two results per record.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMon WHERE HarvMonID = 3 AND MonItemValue = 11.5")),
              QStringList({"4"}));
    // The test is selected once for the crop, not once for each record or result.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CropID, HarvMonID FROM HarvMonSel")), QStringList({"1|3"}));
    const QStringList notes = QueryRows(QStringLiteral("SELECT Notes FROM JobNotes ORDER BY JobNo"));
    // Has to be an ASSERT, since the lines below index the list and must not run on a short one.
    ASSERT_EQ(notes.size(), 2);
    // The note lists elements as tag and value but not in file order: Contract comes after
    // NettTonnes in the load and yet opens the note.
    EXPECT_TRUE(notes[0].startsWith("<Contract>=cccc")) << notes[0].toStdString();
    EXPECT_TRUE(notes[0].endsWith("<LoadGrade>=APW1\r\n<NettTonnes>=30")) << notes[0].toStdString();
    // The matches were kept for the season: a second import finds them and the same records, the quote and all.
    const HarvestDelivery::TImportResult second = Import();
    EXPECT_EQ(second.Added, 0);
    EXPECT_EQ(second.Updated, 2);
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, TheDate, HarvRecsKey FROM HarvRecs ORDER BY PdkID")), jobs);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM JobNotes")), QStringList({"2"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM HarvRecsMon")), QStringList({"4"}));
    // The yields equal one delivery, 18 and 12. Had the second import added to them, they would be
    // 36 and 24.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TotYield FROM CropStats ORDER BY PdkID")), QStringList({"18", "12"}));
}

} // namespace
