// The record queries module and the stored views of the cropping client: every dataset and view opens with the
// columns its readers use and the right rows, outer joins keep records without crop, plan, project or notes, the
// design SQL comes back, closing by tag, and the diary table's Boolean columns from a closed query.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/RecsDatasets.h"
#include "vek/records/dbRecs.h"

namespace CF = CroppingFixture;

namespace {

// Checks the shared module of record queries against the cropping fixture: each dataset is fetched
// by name, opened, and compared with expected row counts and columns. The module is one global
// object that GetRecs hands out, so SQL changed on a query stays changed until the design SQL is
// set again or the module is deleted. Tests extend that SQL with conditions or an order as callers
// do, and reopen a query to see changed data. The stored views and the diary table's column types
// are checked directly, without the module. This list holds the columns expected of every dataset
// flagged as common below.
const QStringList kCommon = {"Farm",         "Pdk",           "Paddock",   "CropName",   "Variety",  "CropID",
                             "VarietyID",    "HarvType",      "PABRName",  "PABRType",   "StartOrRecheckedDate",
                             "EndDate",      "HasRecheckDate", "PlanNo",   "PlanName",   "ProjectName", "Code",
                             "ProjectID",    "HasJobNotes",   "JobNo",     "PdkID",      "Year",     "CropCode",
                             "PABRID",       "Applied",       "URI"};

// Each test gets a fresh fixture and, on first use, a fresh query module. Beyond the cropping
// data, a project named Drainage is tied to job 2, so that the project columns have one job to
// show and other jobs without a project.
class RecordQueries : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        ExecValues(QStringLiteral("INSERT INTO Projects (ProjectID, ClientID, ProjectName, Code) VALUES (3, 1, 'Drainage', "
                            "'DR')"));
        ExecValues(QStringLiteral("INSERT INTO ProjectJobs (ClientID, ProjectJobID, ProjectID, JobNo) VALUES (1, 30, 3, 2)"));
    }
    // The module is global and would carry open queries and altered SQL into the next test. It
    // goes before the base class takes the database down, and deleting a null pointer is harmless
    // when a test has already deleted it.
    void TearDown() override
    {
        delete Recs;
        TVekDataFixture::TearDown();
    }
    // Returns the absent names instead of a yes or no, so a failed comparison with an empty list
    // prints exactly which columns are missing. FindField gives null for an unknown name, where
    // FieldByName would raise.
    static QStringList Missing(TDataSet *DataSet, const QStringList &Columns)
    {
        QStringList missing;
        for (const QString &column : Columns)
            if (!DataSet->FindField(column))
                missing << column;
        return missing;
    }
};

TEST_F(RecordQueries, EveryDatasetOpensWithItsColumnsAndRows)
{
    // The row counts follow from the fixture, so adding a record there means adjusting them here.
    // Summaries and the per-paddock harvest query are not flagged as common, because they are not
    // expected to carry the job, plan and project columns.
    const struct {
        const char *name;
        int rows;
        QStringList columns;
        bool common;
    } cases[] = {
        {"CropStats", 9, {"PerennialID", "MapID", "IsActive"}, false},
        {"FPYStats", 9, {"Farm", "Pdk", "Paddock", "FarmID", "IsCurrent", "AArea", "Size", "GaugeID", "Net"}, false},
        {"YearAlloc", 1, {"YearPCID", "Percent", "TotCst"}, false},
        {"ChemRecs", 3, {"Chemical", "ACCode", "ApplUnitsText", "PurchUnitsText", "ApplUnitsScale", "PurchUnitsScale",
                         "TotUnits", "WasPlanNo"}, true},
        {"FertRecs", 2, {"Fertiliser", "ACCode", "ApplUnitsText", "MixName", "TotUnits"}, true},
        {"FoddRecs", 1, {"HarvUnit", "HarvPerUnitPer", "TotIncome", "YieldPer", "IncomePer"}, true},
        {"StrawRecs", 1, {"TotIncome"}, true},
        {"HayRecs", 1, {"TotIncome"}, true},
        {"IrriRecs", 1, {"Pump", "Valve"}, true},
        {"SundRecs", 1, {"Consumable", "ACCode", "ApplUnitsText", "PurchUnitsText"}, true},
        {"CObsRecs", 1, {"Stage", "Item"}, true},
        {"PestRecs", 1, {"Stage", "Item", "PestStage"}, true},
        {"WeedRecs", 1, {"Item"}, true},
        {"YieldEstRecs", 1, {"Item"}, true},
        {"ContaminantsRecs", 1, {"Item"}, true},
        {"MachRecs", 2, {"Method", "MachOp", "WasPlanNo"}, true},
        {"ManuRecs", 2, {"Method", "CostUnit", "CostUnitID", "CostPackID", "Supplier1"}, true},
        {"CropRecs", 1, {"SeedCostUnit", "PlantUnits", "ApplUnitsText", "ApplUnitsPerText", "PerennialID", "LineNo"},
         true},
        {"HarvRecs", 1, {"TotPrice", "Destination", "HarvUnit", "HarvUnitPer", "PackName", "PackageShortName",
                         "PackageMultiples", "PackageBaseUnitID", "PackageBaseUnit", "PackageBaseUnitLong",
                         "PackageTotUnits"}, true},
        {"HarvRecs_ByPdk", 1, {"Farm", "Pdk", "TotUnits", "TotPrice", "Destination", "PABRName"}, false},
        {"PastureRecs", 1, {"FarmID", "SpeciesID", "Result", "ItemName", "Season", "Item"}, true},
        {"DiseaseAssessmentRecs", 1, {"Item"}, true},
        {"PdkStats", 5, {"Farm", "Pdk", "PdkID", "AArea"}, false},
    };
    TRecs *recs = dbRecs::GetRecs();
    ASSERT_EQ(dbRecs::GetRecs(), recs); // one module
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TovQuery *q = recs->Query(QLatin1String(c.name));
        // Stops at an unknown name, since the lines after it would use a null pointer.
        ASSERT_NE(q, nullptr);
        q->Open();
        EXPECT_EQ(q->RecordCount(), c.rows);
        EXPECT_EQ(Missing(q, c.columns), QStringList());
        if (c.common) {
            EXPECT_EQ(Missing(q, kCommon), QStringList());
        }
        q->Close();
    }
    // The parameter queries.
    TovQuery *diary = recs->Query(QStringLiteral("PADiary"));
    // The date literal is read month first, so it means 6 May, the day given to the parameter
    // below. Read day first it would be 5 June and the query would find nothing.
    ExecValues(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, ChemRecs) VALUES (1, #5/6/2024#, True)"));
    // Parameters need their values before Open; the loop above leaves these two queries out for
    // that reason.
    diary->ParamByName(QStringLiteral("DiaryDate")).SetAsDateTime(SysUtils::EncodeDate(2024, 5, 6));
    diary->Open();
    EXPECT_EQ(diary->RecordCount(), 1);
    ExecValues(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'N')"));
    // The query below looks the row up through CF::ConFert, so the literal 101 must stay equal to
    // that constant.
    ExecValues(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, [Percent]) VALUES (101, 1, 46)"));
    TovQuery *nutrients = recs->Query(QStringLiteral("FertNutrRecs"));
    nutrients->ParamByName(QStringLiteral("AConID")).SetAsInteger(CF::ConFert);
    nutrients->Open();
    EXPECT_EQ(nutrients->FieldByName(QStringLiteral("Nutrient"))->AsString(), QStringLiteral("N"));
    EXPECT_EQ(nutrients->FieldByName(QStringLiteral("Percent"))->AsFloat(), 46.0);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(RecordQueries, OuterJoinsKeepRecordsAndFillWhatExists)
{
    TovQuery *mach = dbRecs::GetRecs()->Query(QStringLiteral("MachRecs"));
    // An ORDER BY can simply be appended because the design SQL ends without one. Without it the
    // database may return the two jobs in either order, and the checks below rely on job 1 coming
    // first.
    mach->SetSQL(mach->SQLText() + QStringLiteral(" ORDER BY [MachRecs].JobNo"));
    mach->Open();
    ASSERT_EQ(mach->RecordCount(), 2);
    // Job 1: the wheat of Top, an actual, with notes.
    EXPECT_EQ(mach->FieldByName(QStringLiteral("CropName"))->AsString(), QStringLiteral("Wheat"));
    EXPECT_EQ(mach->FieldByName(QStringLiteral("Variety"))->AsString(), QStringLiteral("Mace"));
    EXPECT_TRUE(mach->FieldByName(QStringLiteral("HasJobNotes"))->AsBoolean());
    EXPECT_EQ(mach->FieldByName(QStringLiteral("PABRType"))->AsInteger(), 0);
    mach->Next();
    // Job 24: no crop, plan, project or notes, still listed.
    EXPECT_EQ(mach->FieldByName(QStringLiteral("JobNo"))->AsInteger(), int(CF::JobNoCrop));
    EXPECT_EQ(mach->FieldByName(QStringLiteral("Pdk"))->AsString(), QStringLiteral("Creek"));
    // Null here, with the row still present, is what distinguishes an outer join from an inner
    // one, which would have dropped the job altogether.
    EXPECT_TRUE(mach->FieldByName(QStringLiteral("CropName"))->IsNull());
    EXPECT_TRUE(mach->FieldByName(QStringLiteral("PlanNo"))->IsNull());
    EXPECT_TRUE(mach->FieldByName(QStringLiteral("ProjectName"))->IsNull());
    EXPECT_FALSE(mach->FieldByName(QStringLiteral("HasJobNotes"))->AsBoolean());

    TovQuery *chem = dbRecs::GetRecs()->Query(QStringLiteral("ChemRecs"));
    // The clause is appended as it comes, so it has to bring its own WHERE. Here -1 selects plans,
    // which leaves one of the three chemical records.
    chem->SetSQL(chem->SQLText() + PABR::BuildPABRIDWhere(-1, true, QStringLiteral("ChemRecs")));
    chem->Open();
    ASSERT_EQ(chem->RecordCount(), 1);
    EXPECT_EQ(chem->FieldByName(QStringLiteral("PlanNo"))->AsInteger(), 1);
    EXPECT_EQ(chem->FieldByName(QStringLiteral("PlanName"))->AsString(), QStringLiteral("REDG - 00001"));
    EXPECT_EQ(chem->FieldByName(QStringLiteral("Chemical"))->AsString(), QStringLiteral("Glyphosate"));

    TovQuery *fert = dbRecs::GetRecs()->Query(QStringLiteral("FertRecs"));
    // Job 2 is the one linked to the project in SetUp. Appending a WHERE works as long as the
    // design SQL has no outer condition of its own.
    fert->SetSQL(fert->SQLText() + QStringLiteral(" WHERE [FertRecs].JobNo = 2"));
    fert->Open();
    EXPECT_EQ(fert->FieldByName(QStringLiteral("ProjectName"))->AsString(), QStringLiteral("Drainage"));
    // A plan converted into job 2 shows as its former plan.
    Exec(QStringLiteral("UPDATE PlannedJobs SET ConvertedToJobNo = 2"));
    // An open query keeps the rows it fetched, so it has to be closed and opened again before the
    // converted plan shows.
    fert->Close();
    fert->Open();
    EXPECT_EQ(fert->FieldByName(QStringLiteral("WasPlanNo"))->AsInteger(), 1);

    // The pseudo tables pick their own rows of the shared tables.
    TovQuery *weeds = dbRecs::GetRecs()->Query(QStringLiteral("WeedRecs"));
    weeds->Open();
    // Weeds share their table with other observations, and the value 2 in CmonType sets them
    // apart. A query without that filter could return another kind's row first.
    EXPECT_EQ(weeds->FieldByName(QStringLiteral("CmonType"))->AsInteger(), 2);
    TovQuery *hay = dbRecs::GetRecs()->Query(QStringLiteral("HayRecs"));
    hay->Open();
    EXPECT_EQ(hay->FieldByName(QStringLiteral("JobNo"))->AsInteger(), int(CF::JobHay));
}

TEST_F(RecordQueries, DesignSQLCatalogueAndClosingByTag)
{
    TRecs *recs = dbRecs::GetRecs();
    TovQuery *chem = recs->Query(QStringLiteral("ChemRecs"));
    const QString design = chem->SQLText().trimmed();
    // The lookup ignores case, and the text comes back trimmed, which is why the query's own SQL
    // is trimmed before comparing.
    EXPECT_EQ(recs->DesignSQL(QStringLiteral("chemrecs")), design);
    chem->SetSQL(design + QStringLiteral(" WHERE [ChemRecs].JobNo = 1"));
    EXPECT_NE(chem->SQLText().trimmed(), design);
    // This is how a caller gets rid of conditions it added: the design SQL is kept apart from the
    // query and is unaffected by SetSQL.
    chem->SetSQL(recs->DesignSQL(QStringLiteral("ChemRecs")));
    EXPECT_EQ(chem->SQLText().trimmed(), design);
    // An uncatalogued dataset gives an empty string, not an error, so passing the result straight
    // to SetSQL would wipe the query's SQL.
    EXPECT_EQ(recs->DesignSQL(QStringLiteral("CropStats")), QString()); // summaries are not catalogued
    // Tag 1 marks a summary and tag 2 a cropping record, and closing relies on this difference.
    EXPECT_EQ(recs->Tag(QStringLiteral("FPYStats")), 1);
    EXPECT_EQ(recs->Tag(QStringLiteral("HayRecs")), 2);

    for (const QString &name : recs->DatasetNames())
        if (name != QLatin1String("PADiary") && name != QLatin1String("FertNutrRecs"))
            recs->Query(name)->Open();
    // True closes the summaries and leaves the rest open, including PdkStats, which despite its
    // name is not among those closed. False closes everything.
    dbRecs::CloseRecsDatasets(true);
    // Gathers the open names first, so that each expectation below reports on one dataset by name.
    QStringList open;
    for (const QString &name : recs->DatasetNames())
        if (recs->Query(name)->Active())
            open << name;
    EXPECT_FALSE(open.contains(QStringLiteral("CropStats")));
    EXPECT_FALSE(open.contains(QStringLiteral("FPYStats")));
    EXPECT_FALSE(open.contains(QStringLiteral("YearAlloc")));
    EXPECT_TRUE(open.contains(QStringLiteral("ChemRecs")));
    EXPECT_TRUE(open.contains(QStringLiteral("PdkStats")));
    dbRecs::CloseRecsDatasets(false);
    for (const QString &name : recs->DatasetNames())
        EXPECT_FALSE(recs->Query(name)->Active()) << name.toStdString();
    // Closing a kind's dataset through the catalogue.
    recs->Query(QStringLiteral("HayRecs"))->Open();
    recs->Query(QStringLiteral("FoddRecs"))->Open();
    // One record ID can cover several datasets: 8 closes hay and fodder together, so both are
    // opened first.
    dbRecs::CloseRecsDatasetForRecsID(8);
    EXPECT_FALSE(recs->Query(QStringLiteral("HayRecs"))->Active());
    EXPECT_FALSE(recs->Query(QStringLiteral("FoddRecs"))->Active());
    // Deleting the module also sets the global pointer to null, so GetRecs can make a new one
    // later. Closing without a module must then do nothing, because shutdown code may call it
    // after the module has gone.
    delete Recs;
    EXPECT_EQ(Recs, nullptr);
    EXPECT_NO_THROW(dbRecs::CloseRecsDatasets(false));
}

TEST_F(RecordQueries, ManualRowShowsTheLargerSupplier)
{
    // Adams comes first both by name and by ID but has 2 hours against 3 for Zed Contracting. Only
    // a choice by hours worked gives the expected name.
    ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier) VALUES (41, 1, 'Adams'), (42, 1, "
                        "'Zed Contracting')"));
    // The key 88 is what ties job 5 to the labour lines inserted next.
    Exec(QStringLiteral("UPDATE ManuRecs SET WorkRecsKey = 88 WHERE JobNo = 5"));
    ExecValues(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked) VALUES (1, 88, 41, 2), "
                        "(1, 88, 42, 3)"));
    TovQuery *manual = dbRecs::GetRecs()->Query(QStringLiteral("ManuRecs"));
    // Callers add their conditions beside the supplier subqueries of the select list.
    QString sql = manual->SQLText();
    // The supplier subqueries sit in the select list and have conditions of their own, so the new
    // condition has to reach the outer query. Placed inside a subquery it would not narrow the
    // list to job 5.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("[ManuRecs].JobNo = 5"));
    manual->SetSQL(sql);
    manual->Open();
    ASSERT_EQ(manual->RecordCount(), 1);
    EXPECT_EQ(manual->FieldByName(QStringLiteral("Supplier1"))->AsString(), QStringLiteral("Zed Contracting"));
    // Without labour lines, the contract lines; without either, empty.
    Exec(QStringLiteral("UPDATE ManuRecs SET WorkRecsKey = NULL, ContractRecsKey = 88 WHERE JobNo = 5"));
    manual->Close();
    manual->Open();
    EXPECT_EQ(manual->FieldByName(QStringLiteral("Supplier1"))->AsString(), QStringLiteral("Zed Contracting"));
    Exec(QStringLiteral("UPDATE ManuRecs SET ContractRecsKey = NULL WHERE JobNo = 5"));
    manual->Close();
    manual->Open();
    // With both keys null no line matches; the field is null and reads as an empty string.
    EXPECT_EQ(manual->FieldByName(QStringLiteral("Supplier1"))->AsString(), QString());
}

TEST_F(RecordQueries, StoredViewsOpenWithTheirColumns)
{
    Exec(QStringLiteral("UPDATE CropStats_Budget SET MapID = 8100"));
    // The two items differ in type. ContaminantsView must return one row, so a view that ignored
    // ItemType would give itself away by listing both.
    ExecValues(QStringLiteral("INSERT INTO TargetsList (ItemID, ItemName, ItemType) VALUES (5, 'Glass', 4), (6, 'Rye', 2)"));
    const struct {
        const char *view;
        int rows;
        QStringList columns;
    } cases[] = {
        {"PaddockListAll", 5, {"Farm", "Pdk", "PdkID", "FarmID", "IsCurrent", "AArea", "Size", "GaugeID", "Paddock"}},
        {"ProjectJobsBrowse", 1, {"JobNo", "ProjectID", "ProjectName", "Code", "ClientID"}},
        {"ContaminantsView", 1, {"ItemID", "ItemName"}},
        {"YearAllocByRec", 1, {"ClientID", "PdkID", "Year", "JobYear", "JobNo", "YrPercent", "jobTotCst", "YearPCID"}},
        {"YearAllocByPdkYear", 1, {"ClientID", "PdkID", "Year", "CarriedCosts"}},
        {"CropStatsMapIDs", 9, {"PdkID", "Year", "CropCode", "MapID"}},
        {"CropStatsMapIDs_Budget", 1, {"PdkID", "Year", "CropCode", "MapID", "BudgetID"}},
        {"FPYStats_BudgetBrowse", 1, {"Budget", "Farm", "Pdk", "Year", "Arable Area", "BudgetID"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(c.view)), dbUtil::ooReRaise);
        // The counts tie the views to the fixture: the nine live crop rows show up in
        // CropStatsMapIDs, while the budget's single row appears only in the _Budget view.
        EXPECT_EQ(q->RecordCount(), c.rows);
        EXPECT_EQ(Missing(q.get(), c.columns), QStringList());
    }
    // Joins three columns into one text so that a single Scalar call checks them all: the cost is
    // charged to 2025, the job was done in 2024, and its total is 60.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Year] & '/' & JobYear & '/' & jobTotCst FROM YearAllocByRec")),
              QStringLiteral("2025/2024/60"));
    // The 40 carried into 2025 is less than the job's total of 60, so the view has to apply the
    // allocated share and not pass on the whole cost.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CarriedCosts FROM YearAllocByPdkYear WHERE [Year] = '2025'")),
              QStringLiteral("40"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Arable Area] FROM FPYStats_BudgetBrowse")), QStringLiteral("90"));
}

TEST_F(RecordQueries, DiaryColumnsAreBooleanBeforeOpening)
{
    TovTable diary;
    diary.SetDatabaseName(QStringLiteral("VekLocal"));
    diary.SetTableName(QStringLiteral("PA_Diary"));
    // Reads the column definitions without opening the table. The assertion after it makes sure
    // that the types come from the definitions and not from an open dataset.
    diary.FieldDefs().Update();
    ASSERT_FALSE(diary.Active());
    QStringList flags;
    for (int i = 0; i < diary.FieldDefs().Count(); ++i) {
        const TFieldDef *def = &diary.FieldDefs().Items(i);
        // The two key columns are not flags; whatever else the table holds must be Boolean, so a
        // new column of another type fails here.
        if (def->Name == QLatin1String("ClientID") || def->Name == QLatin1String("TheDate"))
            continue;
        EXPECT_EQ(def->DataType, ftBoolean) << def->Name.toStdString();
        flags << def->Name;
    }
    // Eighteen bases with four columns each make 72. The test stops on a wrong count, because the
    // steps of four below would no longer land on base names.
    ASSERT_EQ(flags.size(), 18 * 4);
    // Bases in the diary's order, each with its plan, verifiable and recommendation flags; every base a name the
    // record-table catalogue knows.
    EXPECT_EQ(flags.mid(0, 5), (QStringList{"StrawRecs", "StrawRecsplan", "StrawRecsverifiable", "StrawRecsrmd",
                                            "ChemRecs"}));
    EXPECT_EQ(flags.last(), QStringLiteral("ContaminantsRecsrmd"));
    // Visits entries 0, 4, 8 and so on up to 68, the plain base names. A result of 1 counts as a
    // name the catalogue does not know.
    for (qsizetype i = 0; i < flags.size(); i += 4)
        EXPECT_NE(dbRecs::GetRecsIDForTableName(flags[i]), 1) << flags[i].toStdString();
}

} // namespace
