// The harvest delivery and staff reports through the program itself on the demonstration data of a fresh home
// folder: the wheat's three loads get protein results, then the main menu's harvest summaries preview the
// deliveries by crop with the protein column and its weighted mean, and by destination with the destination's
// total; a staff member's hours on a manual task are reported from the staff and contractor reports. Every report
// is exported to a PDF that is read back; no record changes.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class HarvestStaffReportsJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    QString Data() const { return Home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb")); }
    QString Pdf(const QString &Name) const { return Home.filePath(Name + QStringLiteral(".pdf")); }
};

} // namespace

TEST_F(HarvestStaffReportsJourney, DeliveriesByCropAndDestinationAndAStaffMembersHoursFromTheMainMenu)
{
    const TRun first = ScriptedJourney(Home.path(), QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    // Protein of the three loads (11, 12 and 10), keyed as the delivery page keys loads with results; Ann's six
    // hours of rock picking on River Flat.
    for (const char *sql :
         {"UPDATE HarvRecs SET HarvRecsKey = 99000 + AutoRecID WHERE Receipt LIKE 'JGT-%' AND IFNULL(HarvRecsKey, 0) = 0",
          "INSERT INTO HarvMonMaster (ClientID, HarvMonID, Item, ShortName) SELECT ClientID, 99001, 'Protein', 'Prot' "
          "FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) SELECT ClientID, HarvRecsKey, 99001, "
          "CASE Receipt WHEN 'JGT-0001' THEN 11 WHEN 'JGT-0002' THEN 12 ELSE 10 END FROM HarvRecs WHERE Receipt LIKE "
          "'JGT-%' AND PABRID = 0",
          "INSERT INTO LabrList (ClientID, LabrID, LabrName, IsCurrent, Staff) SELECT ClientID, 99001, 'Ann Staff', -1, -1 "
          "FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO WorkList (ClientID, MethodID, Method, Manual, IsCurrent) SELECT ClientID, 99001, 'Rock picking', "
          "-1, -1 FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO ManuRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MethodID, WorkRecsKey) SELECT "
          "ClientID, 99001, PdkID, '2026', '#', 46200, 0, 99001, 99001 FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost) SELECT ClientID, 99001, 99001, 6, "
          "150 FROM PdkStats WHERE Pdk = 'River Flat'"})
        ASSERT_EQ(Rows(Data(), QLatin1String(sql), true), QStringList()) << sql;
    const QStringList loads = Rows(Data(), QStringLiteral("SELECT Receipt, TotUnits FROM HarvRecs WHERE Receipt LIKE "
                                                          "'JGT-%' AND PABRID = 0 ORDER BY Receipt"));
    ASSERT_EQ(loads.size(), 3) << loads.join('\n').toStdString();
    ASSERT_EQ(Rows(Data(), QStringLiteral("SELECT h.Receipt, h.HarvRecsKey, m.MonItemValue FROM HarvRecs h JOIN HarvRecsMon m "
                                          "ON m.HarvRecsKey = h.HarvRecsKey AND m.ClientID = h.ClientID ORDER BY h.Receipt")).size(),
              3);
    const QStringList before = Rows(Data(), QStringLiteral("SELECT * FROM HarvRecs ORDER BY AutoRecID"));

    const TRun run = ScriptedJourney(
        Home.path(), QStringLiteral("DemoSwitch,HarvRep1,HarvRep1,StaffRep"),
        QStringLiteral("HarvestReportsForm: grab AvailableItems=Protein btDoIt btCancel; ") +
            PreviewToPdfSteps(Pdf(QStringLiteral("bycrop"))) + QStringLiteral("; HarvestReportsForm: cbReportList=") +
            ScriptedText(QStringLiteral("Harvest Deliveries : Grouped By Destinations")) +
            QStringLiteral(" btDoIt btCancel; ") + PreviewToPdfSteps(Pdf(QStringLiteral("bydest"))) +
            QStringLiteral("; LabourReports: grab btDoIt btCancel; ") + PreviewToPdfSteps(Pdf(QStringLiteral("staff"))),
        QStringLiteral("harvest-staff-%1.png"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    for (const QString &line : Matching(run.Lines, QStringLiteral("Dialog: ")))
        EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << Transcript(run);

    // 98.5, 102.25 and 96 t: 296.75 in all, protein weighted by the loads.
    const double protein = (98.5 * 11 + 102.25 * 12 + 96 * 10) / 296.75;
    const QString byCrop = PdfLayoutText(Pdf(QStringLiteral("bycrop")));
    ASSERT_FALSE(byCrop.isEmpty()) << Transcript(run);
    for (const QString &t : {QStringLiteral("Harvest Deliveries : Grouped By Crops"), QStringLiteral("Wheat"),
                             QStringLiteral("Prot"), QStringLiteral("JGT-0002"), QStringLiteral("296.75"),
                             QString::number(protein, 'f', 3)})
        EXPECT_TRUE(byCrop.contains(t)) << t.toStdString() << "\n" << byCrop.left(3000).toStdString();
    const QString byDest = PdfLayoutText(Pdf(QStringLiteral("bydest")));
    ASSERT_FALSE(byDest.isEmpty()) << Transcript(run);
    for (const char *t : {"Harvest Summary Report : Listed By Destinations & Crops", "Destination :", "Crop :", "Wheat",
                          "296.75", "Destination Total :", "Report Total :"})
        EXPECT_TRUE(byDest.contains(QLatin1String(t))) << t << "\n" << byDest.left(3000).toStdString();
    const QString staff = PdfLayoutText(Pdf(QStringLiteral("staff")));
    ASSERT_FALSE(staff.isEmpty()) << Transcript(run);
    for (const char *t : {"Who Did What : Listed by Staff/Contractors", "Ann Staff", "Rock picking", "River Flat", "6.00",
                          "150.00"})
        EXPECT_TRUE(staff.contains(QLatin1String(t))) << t << "\n" << staff.left(3000).toStdString();
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT * FROM HarvRecs ORDER BY AutoRecID")), before);
}
