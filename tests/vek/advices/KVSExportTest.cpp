// The stock advice notice written for the outside livestock information system: the lines of the file.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/backup/KVSExport.h"

#include <QFile>

// Writes one notice with KVSExport::WriteSANFile into a file under Dir(), reads the raw bytes back
// and compares them with the expected lines. The head of the file is checked in exact order, the
// later elements only for being present. A second test gives a path in a folder that does not
// exist and expects an Exception whose message opens with a known text.
class KVSFile : public TLivestockTest {};

TEST_F(KVSFile, ANoticeIsWrittenLineByLineWithItsTables)
{
    // The expected StationID of 31 comes from this current station, since the notice below is
    // inserted without one.
    Exec(QStringLiteral("INSERT INTO QV_Stations (StationID, ClientID, Station, CurrentStation, IsCurrent) VALUES "
                        "(31, 1, 'Home', -1, -1)"));
    // SQL doubles the single quotes, so the stored waybill is A&B <"x"> 'y', which holds all five
    // characters that XML escapes. EmailDate is left out and so has to come out as an empty
    // element.
    Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, DisplaySANID, JobNo, SANType, Status, Cancelled, "
                        "TheDate, Waybill) VALUES (42, 1, 42, 500, 0, 'O', 0, %1, 'A&B <\"x\"> ''y''')")
             .arg(double(Day(3))));
    Exec(QStringLiteral("INSERT INTO QV_Transport (ClientID, SANID, Decks, InvoiceNumber) VALUES (1, 42, 2.5, 'I1')"));
    const QString file = Dir() + QStringLiteral("/san.xml");
    int steps = 0;
    KVSExport::WriteSANFile(42, file, [&steps] { ++steps; });
    EXPECT_EQ(steps, 4);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("</root>\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // lines[7] is read below without a bounds check, so a file that is too short has to stop the
    // test here.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 7), (QStringList{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"),
                                            QStringLiteral("  <StationID>31</StationID>"),
                                            QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"),
                                            QStringLiteral("  <BudgetName> </BudgetName>"),
                                            QStringLiteral("  <tables>"), QStringLiteral("    <SAN>")}));
    EXPECT_EQ(lines[7], QStringLiteral("      <record>"));
    // Every column, escaped text, the date as day/month/year, an empty date empty.
    EXPECT_TRUE(
        lines.contains(QStringLiteral("        <Waybill>A&amp;B &lt;&quot;x&quot;&gt; &apos;y&apos;</Waybill>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <TheDate>03/07/2024</TheDate>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <EmailDate></EmailDate>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("        <Decks>2.5</Decks>")));
    for (const char *table : {"    <SANDetails>", "    </SANDetails>", "    <SANTransportDetails>",
                              "    <SANOtherCharges>", "    </SANOtherCharges>", "  </tables>", "</root>"})
        EXPECT_TRUE(lines.contains(QLatin1String(table))) << table;
    // The details and charges of a notice without them are empty tables.
    const int details = int(lines.indexOf(QStringLiteral("    <SANDetails>")));
    // value() gives an empty string past the end, so a file cut off here fails the comparison
    // instead of crashing.
    EXPECT_EQ(lines.value(details + 1), QStringLiteral("    </SANDetails>"));
}

TEST_F(KVSFile, AFileThatCannotBeOpenedIsReported)
{
    try {
        KVSExport::WriteSANFile(42, Dir() + QStringLiteral("/missing/folder/san.xml"), {});
        // Reached only when nothing was thrown; ADD_FAILURE records the failure without throwing,
        // so the handler is not entered.
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unable to open the file named ")))
            << e.Message().toStdString();
    }
}
