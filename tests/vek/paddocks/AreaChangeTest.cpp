// Carrying an arable area change into the records: the question and its answers, each table's rule, records
// worked on part of the paddock left alone, budget mode touching only the current budget, the caller's
// transaction committed and restarted, and a failing record pass rolled back as a whole.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/shell/VekMessage.h"

#include <QScopeGuard>

namespace CF = CroppingFixture;
using namespace PdkSetup;

namespace {

constexpr int Pdk = CF::PdkCreek; // arable 50
const QString Season = QStringLiteral("2025");

class AreaChange : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3, 6});
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, ApplUnits, PurchUnits) VALUES "
                            "(1, 401, 'Same units', 3, 3)"));
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, ApplUnits, PurchUnits) VALUES "
                            "(1, 402, 'Units never loaded', 901, 902)"));
        Exec(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID, UnitID) VALUES (31, 'Bore', 1, 0)"));
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, TotalCost) VALUES (1, 71, 100)"));
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, TotalCost) VALUES (1, 72, 150)"));
        Exec(QStringLiteral("INSERT INTO ChemRecsSpray (ClientID, SprayID, BandPc) VALUES (1, 81, 50)"));
    }
    void TearDown() override
    {
        SetRecordPassHook(nullptr);
        if (PABR::InBudgetMode())
            PadGlobals::SetBudgetMode(false, PABR::NoPABRID);
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // A record of the paddock's 2025 season: its table, area and own columns.
    int Rec(const QString &Table, double Area, const QString &Columns = QString(), const QString &Values = QString(),
            int PABRID = 0)
    {
        Exec(QStringLiteral("INSERT INTO %1 (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, TheDate%2) "
                            "VALUES (1, %3, %4, '%5', 'A', %6, %7, 45700%8)")
                 .arg(Table, Columns.isEmpty() ? QString() : QStringLiteral(", ") + Columns)
                 .arg(++m_job + 8000)
                 .arg(Pdk)
                 .arg(Season)
                 .arg(Area)
                 .arg(PABRID)
                 .arg(Values.isEmpty() ? QString() : QStringLiteral(", ") + Values));
        return m_job + 8000;
    }
    QString Of(const QString &Table, int JobNo, const QString &Columns)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT %1 FROM %2 WHERE JobNo = %3").arg(Columns, Table).arg(JobNo), dbUtil::ooReRaise);
        QStringList values;
        for (int i = 0; i < q->FieldCount(); ++i)
            values << q->Field(i)->AsString();
        return values.join(QLatin1Char('/'));
    }
    int m_job = 0;
};

} // namespace

TEST_F(AreaChange, TheQuestionAndItsAnswers)
{
    const int sund = Rec(QStringLiteral("SundRecs"), 50);
    struct Case {
        const char *what;
        bool ask;
        double to;
        QList<int> answers;
        int result;
        const char *area; // the record's area afterwards
    };
    const Case cases[] = {
        {"no change within 0.000001", true, 50.0000001, {}, 1, "50"},
        {"No: the caller saves, records stay", true, 60, {VekMessage::mrNo}, 7, "50"},
        {"Cancel", true, 60, {VekMessage::mrCancel}, 2, "50"},
        {"Yes", true, 60, {VekMessage::mrYes}, 6, "60"},
        {"not asked", false, 70, {}, 1, "70"},
    };
    double from = 50;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, c.ask, from, c.to), c.result);
        EXPECT_EQ(Of(QStringLiteral("SundRecs"), sund, QStringLiteral("Area")), QLatin1String(c.area));
        if (QLatin1String(c.area) != QLatin1String("50") || c.result == 6)
            from = c.to;
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();

    // The question and the closing note as the user reads them.
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrYes};
    ASSERT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, true, 70, 65.5), 6);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Paddock arable area update..."));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("You have modified the arable area for paddock...\n\nCreek\n\nFrom 70 to 65.5\n\nThis "
                             "procedure will update all records, for all years, for this paddock. Only records with the "
                             "same worked area or seeded area will be updated. The area worked or seeded and the total "
                             "cost for these records will be updated.\n\nThe Maximum Workable Area and the Grazable "
                             "Area for this paddock will also be updated to the new area if the new area is greater "
                             "than the old area.\n\nPlease select \"Yes\" to update, \"No\" to save changes without "
                             "updating records, or \"Cancel\" to abort."));
    EXPECT_EQ(Shell.Messages[0].DefaultResult, int(VekMessage::mrNo));
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Process Complete"));
    // Ours and the fixture's machinery record of the old season, carried along since its area was 60.
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("2 diary records updated."));

    // A planting is named by the user's word for it.
    ProgramOptions::Flags().PerennialCropWord = QStringLiteral("Tree/Vine Crop Layout");
    const auto plainWord = qScopeGuard([] { ProgramOptions::Flags().PerennialCropWord.clear(); });
    Shell.Messages.clear();
    Shell.MessageAnswers = {VekMessage::mrCancel};
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, 1, true, 15, 16), 2);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Tree/Vine Crop Layout area update..."));
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("You have modified the area for this Tree/Vine Crop Layout...\n\nFrom 15 to 16")))
        << Shell.Messages[0].Text.toStdString();
}

TEST_F(AreaChange, EachTablesRuleOnRecordsOfTheOldArea)
{
    struct Row {
        const char *what, *table, *columns, *values, *read, *expected;
    };
    const Row rows[] = {
        {"sundries", "SundRecs", "", "", "Area", "60"},
        {"worked on part of the paddock", "SundRecs", "", "", "Area", "20"},
        {"machinery, labour entered by hand", "MachRecs", "Fuel, OHeads, Labour, Contract, WorkRecsKey, YRPercent",
         "1, 2, 3, 0, 71, 0", "Area, Labour, TotCst", "60/3/360"},
        {"machinery, labour from its lines", "MachRecs", "Fuel, OHeads, Labour, Contract, WorkRecsKey, YRPercent",
         "1, 2, 3, 0, 72, 50", "Area, Labour, TotCst", "60/2.5/165"},
        {"manual task", "ManuRecs", "Labour, Contract, WorkRecsKey, YRPercent", "3, 1, 72, 100",
         "Area, Labour, TotCst", "60/2.5/210"},
        {"chemical with a band", "ChemRecs", "ConID, Rate, Cost, SprayID, YrPercent", "401, 2, 5, 81, 100",
         "Area, TotCst", "60/300"},
        {"fertiliser whose units do not convert", "FertRecs", "ConID, Rate, Cost, TotCst", "402, 2, 5, 500",
         "Area, TotCst", "50/500"},
        {"irrigation of a pump without a unit", "IrriRecs", "PumpID, AppRate, TotOp", "31, 25, 9", "Area, TotOp",
         "60/9"},
        {"hay", "HarvRecsOther", "HarvType", "'H'", "Area", "60"},
        {"fodder is not carried", "HarvRecsOther", "HarvType", "'F'", "Area", "50"},
        {"sowing without plant units", "CropRecs", "CropId, WorkedArea, TotCst", "5, 50, 80",
         "Area, WorkedArea, TotCst", "50/50/80"},
    };
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, Area) VALUES (1, %1, '2025', "
                        "'A', 5, 50)")
             .arg(Pdk));
    QList<int> jobs;
    for (const Row &r : rows)
        jobs << Rec(QLatin1String(r.table), QLatin1String(r.what) == QLatin1String("worked on part of the paddock") ? 20 : 50,
                    QLatin1String(r.columns), QLatin1String(r.values));
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    for (int i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(Of(QLatin1String(rows[i].table), jobs[i], QLatin1String(rows[i].read)), QLatin1String(rows[i].expected));
    }
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("7 diary records updated."));
    // The crop's and the paddock season's summaries follow the new costs.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)), "300");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ChemCost FROM CropStats WHERE PdkID = %1 AND [Year] = '2025'").arg(Pdk)),
              "300");
}

TEST_F(AreaChange, BudgetModeTouchesOnlyTheCurrentBudget)
{
    const int ours = Rec(QStringLiteral("SundRecs"), 50, QString(), QString(), CF::BudgetID);
    const int other = Rec(QStringLiteral("SundRecs"), 50, QString(), QString(), CF::BudgetID + 1);
    const int actual = Rec(QStringLiteral("SundRecs"), 50);
    PadGlobals::SetBudgetMode(true, CF::BudgetID);
    const QString budgetRows = QStringLiteral("SELECT COUNT(*) FROM FPYStats_Budget");
    const QString before = Scalar(budgetRows);
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 1);
    // The actual seasons' summaries are rebuilt as actuals: the budget gets no rows for them.
    EXPECT_EQ(Scalar(budgetRows), before);
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), ours, QStringLiteral("Area")), "60");
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), other, QStringLiteral("Area")), "50");
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), actual, QStringLiteral("Area")), "50");
    // The context comes back as it was.
    EXPECT_TRUE(PABR::InBudgetMode());
    EXPECT_EQ(PABR::Context().CurrentPABRID, CF::BudgetID);
}

TEST_F(AreaChange, TheCallersTransactionIsRestartedAndAFailedPassLeavesNoRecordChanged)
{
    const int mach = Rec(QStringLiteral("MachRecs"), 50, QStringLiteral("Fuel, YRPercent"), QStringLiteral("1, 100"));
    const int sund = Rec(QStringLiteral("SundRecs"), 50);
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    Exec(QStringLiteral("UPDATE PdkStats SET AArea = 60 WHERE PdkID = %1").arg(Pdk)); // the caller's own change
    // Machinery runs before chemicals: its change must not survive the chemicals' failure.
    SetRecordPassHook([](const QString &Table) {
        if (Table == QLatin1String("ChemRecs"))
            throw EDatabaseError(QStringLiteral("disk I/O error"));
    });
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 2);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join('\n').contains(QStringLiteral("Paddock arable area update\n\ndisk I/O error")))
        << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(db->InTransaction());
    db->Rollback(); // the caller abandons what follows; what it did before was committed
    EXPECT_EQ(Scalar(QStringLiteral("SELECT AArea FROM PdkStats WHERE PdkID = %1").arg(Pdk)), "60");
    EXPECT_EQ(Of(QStringLiteral("MachRecs"), mach, QStringLiteral("Area, TotCst")), "50/");
    EXPECT_EQ(Of(QStringLiteral("SundRecs"), sund, QStringLiteral("Area")), "50");

    // Without the failure the same call goes through and the caller's transaction is open again.
    SetRecordPassHook(nullptr);
    db->StartTransaction();
    EXPECT_EQ(ConfirmAndUpdateAreaForAllRecords(Pdk, -1, false, 50, 60), 1);
    EXPECT_TRUE(db->InTransaction());
    db->Commit();
    EXPECT_EQ(Of(QStringLiteral("MachRecs"), mach, QStringLiteral("Area, TotCst")), "60/60");
}
