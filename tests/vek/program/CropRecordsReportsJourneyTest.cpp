// Crop records entered through the program and then reported, on the demonstration data of a fresh home folder: a
// sundry item used on the canola through the diary's activity wizard, then the sundries by crops; a crop monitoring
// reading on the wheat, then the observations table by paddocks and the monitoring report by crop area; and the gross margins of the budget chosen in the
// paddock budget view; the cotton ginning modules of the main menu's cotton reports.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString PdfText(const QString &Pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    return text.waitForFinished(30000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

// A blank, ";" and "%" in a scripted text are written %20, %3B and %25.
QString Scripted(QString Text)
{
    return Text.replace(u'%', QStringLiteral("%25")).replace(u' ', QStringLiteral("%20")).replace(u';', QStringLiteral("%3B"));
}

class CropRecordsJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    const QString Answers = QStringLiteral("Update Financials=7,Backup Data=7");
    QString Data() const { return Home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb")); }

    // One run; every dialog entry must be done, with no trap shown and no screen missing.
    void Run(const QString &Commands, const QStringList &Dialogs, const QString &MoreAnswers = QString())
    {
        const TRun run = RunProgram(Home.path(), Answers + MoreAnswers, {QStringLiteral("/nosplash")},
                                    {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                                     {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))}});
        const std::string all = run.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(run.Finished) << all;
        EXPECT_EQ(run.ExitCode, 0) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all;
        const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
        EXPECT_EQ(done.size(), Dialogs.join(QStringLiteral("; ")).split(QStringLiteral("; ")).size()) << all;
        for (const QString &line : done)
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << all;
    }
    // The demonstration data in Home, with Setup's statements applied before the journey's runs.
    void Start(std::initializer_list<const char *> Setup)
    {
        const TRun first = RunProgram(Home.path(), Answers, {QStringLiteral("/nosplash")},
                                      {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
        ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
        for (const char *sql : Setup)
            ASSERT_EQ(Rows(Data(), QLatin1String(sql), true), QStringList()) << sql;
    }
    // The preview's export of its report to Home's Name.pdf.
    QString Exports(const QString &Name) const
    {
        return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               Scripted(Home.filePath(Name + QStringLiteral(".pdf"))) + QStringLiteral(" buttonBox");
    }
    QString Pdf(const QString &Name) const { return PdfText(Home.filePath(Name + QStringLiteral(".pdf"))); }
};

TEST_F(CropRecordsJourney, ASundryUsedOnTheCanolaIsReportedByCrops)
{
    // Twine at 2.50 a roll; the demonstration data has no sundry items.
    Start({"INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, UserDefined) VALUES (9101, 'roll', 'rolls', 'Q', "
           "1, -1)",
           "INSERT INTO Consumables (ClientID, ConID, Consumable, Type, PurchUnits, SundUnitId, Cost, CurrentlyInUse) "
           "VALUES (2, 9201, 'Baling Twine', 4, 9101, 9101, 2.5, -1)"});
    if (HasFatalFailure())
        return;
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Sundry%20Item%20Consumption rbActual edTheDate=20/03/2026 "
                        "edSeason=2026 Next moCroppedAreas=Canola\\Hyola* Next "
                        "Selections[0,ConId]=Baling%20Twine Selections[0,Quantity]=12 Commit")},
        // No batch is tracked for the twine: the entry goes on without one.
        QStringLiteral(",Sundry Items Consumed=6"));
    if (HasFatalFailure())
        return;
    // Twelve rolls on Creek Block's canola at the item's price.
    ASSERT_EQ(Rows(Data(), QStringLiteral("SELECT p.Pdk, s.Year, s.CropCode, s.Quantity, printf('%.2f', s.Cost), "
                                          "printf('%.2f', s.TotCst) FROM SundRecs s JOIN PdkStats p ON p.PdkID = "
                                          "s.PdkID WHERE s.ConID = 9201")),
              QStringList{QStringLiteral("Creek Block|2026|A|12.0|2.50|30.00")});

    Run(QStringLiteral("DemoSwitch,SundReps1"),
        {QStringLiteral("REP_Sundries: grab btDoIt btCancel"), Exports(QStringLiteral("sundries"))});
    if (HasFatalFailure())
        return;
    const QString page = Pdf(QStringLiteral("sundries"));
    ASSERT_FALSE(page.isEmpty());
    for (const char *text : {"Canola", "Baling Twine", "30.00"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << "\n" << page.left(3000).toStdString();

    // A name typed without an extension is given the format's own, in lower case; one typed keeps its own.
    Run(QStringLiteral("DemoSwitch,SundReps1,SundReps1"),
        {QStringLiteral("REP_Sundries: btDoIt btCancel"),
         QStringLiteral("ovPreviewForm: ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
             Scripted(Home.filePath(QStringLiteral("typed"))) + QStringLiteral(" buttonBox"),
         QStringLiteral("REP_Sundries: btDoIt btCancel"),
         QStringLiteral("ovPreviewForm: ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
             Scripted(Home.filePath(QStringLiteral("Upper.PDF"))) + QStringLiteral(" buttonBox")});
    EXPECT_EQ(QDir(Home.path()).entryList({QStringLiteral("typed*"), QStringLiteral("Upper*")}, QDir::Files),
              (QStringList{QStringLiteral("typed.pdf"), QStringLiteral("Upper.PDF")}));
    EXPECT_TRUE(PdfText(Home.filePath(QStringLiteral("typed.pdf"))).contains(QStringLiteral("Baling Twine")));
}

TEST_F(CropRecordsJourney, AMonitoringReadingOnTheWheatIsReportedByPaddocks)
{
    // The wheat's monitoring item; the demonstration data has none.
    Start({"INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (9501, 'Aphid Colonies', 'Aph')",
           "INSERT INTO CMonItems (ClientID, ItemID, CropID) VALUES (2, 9501, 1)"});
    if (HasFatalFailure())
        return;
    Run(QStringLiteral("DemoSwitch,PaddockActivitiesDiary1"),
        {QStringLiteral("ParentPanel: Add"),
         QStringLiteral("WizardForm: lbOperations=Crop%20Monitoring rbActual edTheDate=02/09/2026 edSeason=2026 "
                        "Next moCroppedAreas=Wheat\\Scepter* Next Selections[0,ProblemID]=Aphid%20Colonies "
                        "Selections[0,Reading]=14 Commit")},
        QString());
    if (HasFatalFailure())
        return;
    // One reading, stored on the job's first paddock.
    const QStringList stored =
        Rows(Data(), QStringLiteral("SELECT p.Pdk, c.Year, c.CropCode, c.Reading FROM CMonRecs c JOIN PdkStats p ON "
                                    "p.PdkID = c.PdkID WHERE c.ProblemID = 9501"));
    ASSERT_EQ(stored.size(), 1) << stored.join(u'\n').toStdString();
    ASSERT_TRUE(stored.first().endsWith(QStringLiteral("|2026|A|14.0"))) << stored.first().toStdString();
    const QString paddock = stored.first().section(u'|', 0, 0);

    // The selector's first entry previews on Generate, then the chosen table.
    Run(QStringLiteral("DemoSwitch,CmonRep"),
        {QStringLiteral("REP_CMON: grab btDoIt cbReportList=") +
             Scripted(QStringLiteral("Crop Observations Table : Listed by Paddocks")) + QStringLiteral(" btDoIt btCancel"),
         QStringLiteral("ovPreviewForm: grab CloseBtn"), Exports(QStringLiteral("observations"))});
    if (HasFatalFailure())
        return;
    const QString page = Pdf(QStringLiteral("observations"));
    ASSERT_FALSE(page.isEmpty());
    for (const QString &text : {QStringLiteral("Crop Observations"), paddock, QStringLiteral("Aph"), QStringLiteral("14")})
        EXPECT_TRUE(page.contains(text)) << text.toStdString() << "\n" << page.left(3000).toStdString();

    // The multi-client menu's selection by crop area now offers the monitored area, and its report lists the
    // reading under the area's observations.
    Run(QStringLiteral("DemoSwitch,MCP_Report"),
        {QStringLiteral("PdkSelector3: SeasonCombo=2026 grab btnOK btnCancel"), Exports(QStringLiteral("byarea"))});
    if (HasFatalFailure())
        return;
    const QString area = Pdf(QStringLiteral("byarea"));
    ASSERT_FALSE(area.isEmpty());
    for (const QString &text : {QStringLiteral("Paddock Crop Monitoring Report"), paddock, QStringLiteral("OBSERVATIONS"),
                                QStringLiteral("Aphid Colonies"), QStringLiteral("14")})
        EXPECT_TRUE(area.contains(text)) << text.toStdString() << "\n" << area.left(3000).toStdString();
}

TEST_F(CropRecordsJourney, TheGrossMarginsOfTheBudgetChosenInThePaddockBudgetView)
{
    Start({});
    if (HasFatalFailure())
        return;
    Run(QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: CropRep3"),
        {QStringLiteral("REP_PdkIncExp1: grab lblBudgetReport2?=2026%20Paddock%20Budget btDoIt btCancel"),
         Exports(QStringLiteral("budget"))});
    if (HasFatalFailure())
        return;
    const QString page = Pdf(QStringLiteral("budget"));
    ASSERT_FALSE(page.isEmpty());
    for (const char *text : {"Budget: 2026 Paddock Budget", "Wheat"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << "\n" << page.left(3000).toStdString();
}

TEST_F(CropRecordsJourney, TheCottonGinningModulesFromTheMainMenu)
{
    // River Flat's cotton: module M-7 at the gin with two bales (one without lint), M-8 without destination, and a
    // plan's module that is never reported.
    Start({"INSERT INTO CropNames (ClientID, CropID, CropName, CropType) SELECT ClientID, 99001, 'Cotton', 'Cotton' "
           "FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) SELECT ClientID, 99011, 99001, 'Sicot 7' "
           "FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, PABRID) SELECT ClientID, "
           "PdkID, '2026', 'Q', 99001, 99011, 10, 0 FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) SELECT ClientID, 99021, 'Namoi Gin' FROM PdkStats "
           "WHERE Pdk = 'River Flat'",
           "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, VarietyID, HarvDestID, "
           "PABRID, Receipt, TheDate) SELECT ClientID, 99001, 99001, PdkID, '2026', 'Q', 99001, 99011, 99021, 0, 'M-7', "
           "46300 FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, VarietyID, HarvDestID, "
           "PABRID, Receipt, TheDate) SELECT ClientID, 99002, 99002, PdkID, '2026', 'Q', 99001, 99011, 0, 0, 'M-8', "
           "46310 FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, VarietyID, HarvDestID, "
           "PABRID, Receipt, TheDate) SELECT ClientID, 99003, 99003, PdkID, '2026', 'Q', 99001, 99011, 99021, 1, 'M-P', "
           "46320 FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, GradeDiscounts, OtherPremiums, GrossIncome, "
           "NetIncome) SELECT ClientID, 99001, 'B1', 227, 0.1, 0.02, 340.5, 322.34 FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, GradeDiscounts, OtherPremiums, GrossIncome, "
           "NetIncome) SELECT ClientID, 99001, 'B2', 0, 0.5, 0.5, 0, 0 FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, GradeDiscounts, OtherPremiums, GrossIncome, "
           "NetIncome) SELECT ClientID, 99002, 'B3', 210, 0.2, 0, 336, 294 FROM PdkStats WHERE Pdk = 'River Flat'",
           "INSERT INTO CottRecs (ClientID, HarvRecsKey, BaleNumbers, LintKg, GradeDiscounts, OtherPremiums, GrossIncome, "
           "NetIncome) SELECT ClientID, 99003, 'B9', 999, 9, 9, 9999, 9999 FROM PdkStats WHERE Pdk = 'River Flat'"});
    if (HasFatalFailure())
        return;
    const QStringList before = Rows(Data(), QStringLiteral("SELECT * FROM CottRecs ORDER BY BaleNumbers"));
    Run(QStringLiteral("DemoSwitch,CottonGinningReports1"),
        {QStringLiteral("CottonReports: grab YearList=2026 btDoIt btCancel"), Exports(QStringLiteral("cotton"))});
    if (HasFatalFailure())
        return;
    const QString page = Pdf(QStringLiteral("cotton"));
    ASSERT_FALSE(page.isEmpty());
    // M-8 (the later harvest) before M-7; discounts 227 x 0.1 + 210 x 0.2 = 64.70, premiums 227 x 0.02 = 4.54.
    for (const char *text : {"Cotton Ginning Modules Report : Listed By Crops 2026", "Cotton/Sicot 7", "M-7", "M-8",
                             "Namoi Gin", "<none>", "676.50", "616.34", "64.70", "4.54", "Totals:"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text << "\n" << page.left(4000).toStdString();
    EXPECT_LT(page.indexOf(QLatin1String("M-8")), page.indexOf(QLatin1String("M-7")));
    for (const char *text : {"M-P", "B9", "9999"})
        EXPECT_FALSE(page.contains(QLatin1String(text))) << text;
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT * FROM CottRecs ORDER BY BaleNumbers")), before);
}

} // namespace
