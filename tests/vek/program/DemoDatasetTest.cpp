// The demonstration dataset as the build leaves it beside the program: the season's jobs, plans and budget written
// by the record writers, the stock after its moves, deaths and split, and the paddocks drawn on the user map and
// linked. Expected values are worked out here from the seed lists (rates, areas and prices).

#include "tests/vek/support/ProgramFile.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

namespace {

QString TemplateFile(const QString &Name)
{
    return QFileInfo(ProgramFile()).absolutePath() + QStringLiteral("/Template/") + Name;
}

// A database of the templates, read only; Rows gives each row's columns joined by "|", NULL as "-".
class TReader {
public:
    explicit TReader(const QString &File)
    {
        if (sqlite3_open_v2(File.toUtf8().constData(), &FDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << File.toStdString();
    }
    ~TReader() { sqlite3_close(FDb); }
    QStringList Rows(const QString &SQL) const
    {
        QStringList rows;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(FDb, SQL.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(FDb) << " in " << SQL.toStdString();
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                row << (sqlite3_column_type(statement, i) == SQLITE_NULL
                            ? QStringLiteral("-")
                            : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            rows << row.join(u'|');
        }
        sqlite3_finalize(statement);
        return rows;
    }
    QString Value(const QString &SQL) const
    {
        const QStringList rows = Rows(SQL);
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first();
    }

private:
    sqlite3 *FDb = nullptr;
};

// The day number of a date as the databases store it.
QString DayOf(int Year, int Month, int Day)
{
    return QString::number(QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)));
}

TEST(DemoDataset, HoldsTheListsAndTheSeasonsJobsAsTheirWritersRecordThem)
{
    const TReader db(TemplateFile(QStringLiteral("Budgets/Budget1.mdb")));
    // The lists: two farms of six paddocks, crops with varieties, seven chemicals and five fertilisers with their
    // units and prices.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM Farms")), "2");
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM PdkStats")), "6");
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM CropVarieties")), "4");
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT Type, Count(*), Count(ApplUnits), Count(PurchUnits), Sum(Cost > 0) FROM "
                                     "Consumables GROUP BY Type ORDER BY Type")),
              (QStringList{"1|5|5|5|5", "2|7|7|7|7"}));
    // The season on every paddock, a crop on each sown paddock.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM FPYStats WHERE [Year] = '2026' AND ClientID = 2")), "6");
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT PdkID, CropCode, CropID, VarietyID, Area FROM CropStats ORDER BY PdkID")),
              (QStringList{"1|A|1|11|64.5", "3|A|1|11|118.0", "4|A|2|21|80.0"}));

    // The knockdown: 1.5 L/ha of glyphosate at $6.50 and 0.2 L/ha of wetter at $7.20 over River Flat (64.5 ha)
    // and Top Ridge (120 ha) as whole paddocks, one job.
    const QString knockdown = DayOf(2026, 4, 20);
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT PdkID, CropCode, ConID, Area, AmountToDeductFromInventory, TotCst, "
                                     "PABRID FROM ChemRecs WHERE TheDate = %1 ORDER BY PdkID, ConID")
                          .arg(knockdown)),
              (QStringList{"1|#|101|64.5|96.75|628.875|0", "1|#|107|64.5|12.9|92.88|0", "3|#|101|120.0|180.0|1170.0|0",
                           "3|#|107|120.0|24.0|172.8|0"}));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(DISTINCT JobNo) || '/' || Count(DISTINCT SprayID) FROM ChemRecs "
                                      "WHERE TheDate = %1")
                           .arg(knockdown)),
              "1/1");
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM ChemRecsWeather w INNER JOIN ChemRecs r ON r.SprayID = "
                                      "w.SprayID WHERE r.TheDate = %1 AND r.PdkID = 1 AND r.ConID = 101")
                           .arg(knockdown)),
              "1");
    // Three sprays done, each in the diary of its day.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(DISTINCT TheDate) FROM ChemRecs WHERE PABRID = 0")), "3");
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM PA_Diary WHERE ChemRecs <> 0")), "3");
    // River Flat's season: MAP 80 kg/ha and urea 100 kg/ha over 64.5 ha (5.16 t at $980, 6.45 t at $650), the
    // harvest of three loads (98.5 and 102.25 t at $335, 96 t at $328).
    EXPECT_EQ(db.Value(QStringLiteral("SELECT round(Fert, 2) || '|' || round(Income, 2) FROM FPYStats WHERE PdkID = 1 "
                                      "AND [Year] = '2026'")),
              "9249.3|98739.25");
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) || '|' || Sum(TotUnits) FROM HarvRecs WHERE PdkID = 1")),
              "3|296.75");
    // Sowings of both crops, with their seed costs; the job notes kept.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT PdkID, CropId, VarietyId, SowRate FROM CropRecs WHERE PABRID = 0 ORDER BY "
                                     "PdkID")),
              (QStringList{"1|1|11|80.0", "3|1|11|80.0", "4|2|21|4.0"}));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM JobNotes")), "2");
}

TEST(DemoDataset, HoldsAPlannedJobARecommendationAndABudget)
{
    const TReader db(TemplateFile(QStringLiteral("Budgets/Budget1.mdb")));
    // The planned job: sulphate of ammonia at 75 kg/ha on the canola (80 ha), numbered under the season.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT f.PdkID, f.ConID, f.Rate, f.PABRID, p.PlanNo, p.Season FROM FertRecs f "
                                     "INNER JOIN PlannedJobs p ON p.JobNo = f.JobNo")),
              (QStringList{"4|205|75.0|-1|1|2026"}));
    // The recommendation: its header re-checked a week after it was written, its insecticide line under it.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT r.PdkID, r.ConID, p.PABRType, p.StartOrRecheckedDate - r.TheDate FROM "
                                     "ChemRecs r INNER JOIN PABR p ON p.PABRID = r.PABRID WHERE r.PABRID > 0")),
              (QStringList{"4|106|1|7"}));
    // The budget: its header, a sowing and two fertilisers on River Flat, its own crop and season rows.
    const QString budget =
        db.Value(QStringLiteral("SELECT PABRID FROM PABR WHERE PABRType = 3 AND PABRName = '2026 Paddock Budget'"));
    EXPECT_EQ(
        db.Rows(QStringLiteral("SELECT PdkID, ConID, Rate FROM FertRecs WHERE PABRID = %1 ORDER BY ConID").arg(budget)),
        (QStringList{"1|201|80.0", "1|202|90.0"}));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM CropRecs WHERE PABRID = %1").arg(budget)), "1");
    EXPECT_EQ(db.Value(QStringLiteral("SELECT PdkID || '|' || CropID FROM CropStats_Budget")), "1|1");
    // The budget's fertiliser: 5.805 t of MAP at $980 and 5.16 t of urea at $650.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT round(Fert, 2) FROM FPYStats_Budget WHERE PdkID = 1")), "9042.9");
}

TEST(DemoDataset, StocksThreeMobsThroughTheirMovesDeathsAndSplit)
{
    const TReader db(TemplateFile(QStringLiteral("Budgets/Budget1.mdb")));
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT CatID, Category FROM LS_Categories ORDER BY CatID")),
              (QStringList{"1|Sheep", "2|Cattle"}));
    // Where the stock stands now: the ewes' 400 less 3 deaths and the 120 maidens split off; half the steers
    // moved; the wethers on the wheat stubble.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT m.Nickname, s.PdkID, Sum(s.Tally) FROM LS_StkdPdks s INNER JOIN "
                                     "LS_MobsList m ON m.MobID = s.MobID WHERE s.[Current] <> 0 GROUP BY m.Nickname, "
                                     "s.PdkID ORDER BY m.Nickname, s.PdkID")),
              (QStringList{"Angus Steers|2|30", "Angus Steers|5|30", "Maiden Ewes|2|120", "Merino Ewes|6|277",
                           "Merino Wethers|1|250"}));
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT m.Nickname, Sum(s.DeathsSA) FROM LS_MobStats s INNER JOIN LS_MobsList m "
                                     "ON m.MobID = s.MobID WHERE s.DeathsSA > 0 GROUP BY m.Nickname")),
              (QStringList{"Merino Ewes|3"}));
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT s.PdkId, s.GoneToPdkId, s.Tally, m.Nickname FROM LS_Splits s INNER JOIN "
                                     "LS_MobsList m ON m.MobID = s.GoneToMobID")),
              (QStringList{"6|2|120|Maiden Ewes"}));
    // Out of the yards three times, then two moves between paddocks.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Sum(FromPdkID = -1) || '/' || Sum(FromPdkID > 0) FROM LS_Moves WHERE "
                                      "ToPdkID <> -99 AND FromPdkID <> -99 AND JobNo NOT IN (SELECT JobNo FROM "
                                      "LS_Splits)")),
              "3/2");
    // The livestock diary knows the days of the jobs.
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(*) FROM LA_Diary WHERE TheDate = %1 AND splitrecs <> 0")
                           .arg(DayOf(2026, 10, 15))),
              "1");
    // Three of the steers are individual animals with their tags, on their mob, each weighed once.
    EXPECT_EQ(db.Rows(QStringLiteral("SELECT a.VisualID, a.ElectronicID, a.NLISID, m.Nickname, a.PdkID, w.Weight, "
                                     "w.TheDate FROM SA_AllAnimals a INNER JOIN LS_MobsList m ON m.MobID = a.MobID "
                                     "INNER JOIN SA_WeightRecs w ON w.AnimalID = a.AnimalID WHERE a.ClientID = 2 "
                                     "ORDER BY a.VisualID")),
              (QStringList{QStringLiteral("S001|982 000123456701|3ABCD001XBE00001|Angus Steers|5|412.0|%1")
                               .arg(DayOf(2026, 9, 1)),
                           QStringLiteral("S002|982 000123456702|3ABCD001XBE00002|Angus Steers|5|398.5|%1")
                               .arg(DayOf(2026, 9, 1)),
                           QStringLiteral("S003|982 000123456703|3ABCD001XBE00003|Angus Steers|5|431.0|%1")
                               .arg(DayOf(2026, 9, 1))}));
}

TEST(DemoDataset, DrawsThePaddocksOnTheUserMapLinkedToThem)
{
    const TReader db(TemplateFile(QStringLiteral("Budgets/Budget1.mdb")));
    const TReader map(TemplateFile(QStringLiteral("Mapping.mdb")));
    // Every paddock's boundary and every cropping paddock's arable area, on the standard farm layers of a user map.
    EXPECT_EQ(map.Rows(QStringLiteral("SELECT l.Description, Count(*) FROM Objects o INNER JOIN Layers l ON "
                                      "l.LayerID = o.LayerID INNER JOIN LayerGroups g ON g.LayerGroupID = "
                                      "l.LayerGroupID INNER JOIN Maps m ON m.MapID = g.MapID WHERE m.MapType = 0 "
                                      "GROUP BY l.Description ORDER BY l.Description")),
              (QStringList{"Arable Areas|5", "Note Positions|6", "Paddocks|6"}));
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Count(PdkMapID) || '/' || Count(ArableMapID) FROM PdkStats")), "6/5");
    // Each link names one object of the map, the boundary on "Paddocks", the arable area on "Arable Areas".
    const QStringList links = db.Rows(QStringLiteral(
        "SELECT l.ObjectID, CASE WHEN l.DataLinkID = p.PdkMapID THEN 'Paddocks' ELSE 'Arable Areas' END FROM "
        "MapLinks l INNER JOIN PdkStats p ON l.DataLinkID IN (p.PdkMapID, p.ArableMapID) ORDER BY l.ObjectID"));
    EXPECT_EQ(links.size(), 11);
    const QStringList objects =
        map.Rows(QStringLiteral("SELECT o.ObjectID, l.Description FROM Objects o INNER JOIN Layers l ON l.LayerID = "
                                "o.LayerID WHERE o.ObjectType <> 6 ORDER BY o.ObjectID"));
    EXPECT_EQ(links, objects);
    // Each boundary carries its paddock's name as its label, in the middle of it, on a layer drawn over the areas.
    QStringList named = db.Rows(QStringLiteral("SELECT l.ObjectID, p.Pdk FROM MapLinks l INNER JOIN PdkStats p ON "
                                               "l.DataLinkID = p.PdkMapID ORDER BY l.ObjectID"));
    EXPECT_EQ(named.size(), 6);
    EXPECT_EQ(map.Rows(QStringLiteral("SELECT b.ObjectID, t.[Text] FROM Objects b INNER JOIN Objects n ON n.ObjectID = "
                                      "b.ExtraID AND n.ObjectType = 6 INNER JOIN Points3dText "
                                      "t ON t.ObjectID = n.ObjectID WHERE t.X > b.West AND t.X < b.East AND t.Y < "
                                      "b.North AND t.Y > b.South ORDER BY b.ObjectID")),
              named);
    // The boundaries have their points: four corners each.
    EXPECT_EQ(map.Value(QStringLiteral("SELECT Count(*) FROM Points3d")), "44");
    // They are on the store's one user map, whose default view shows their two layers over all of them.
    EXPECT_EQ(map.Rows(QStringLiteral("SELECT Description FROM Maps WHERE MapType = 0")), QStringList{"User Map 1"});
    EXPECT_EQ(map.Rows(QStringLiteral("SELECT l.Description FROM Views v INNER JOIN ViewsLayers s ON s.ViewID = "
                                      "v.ViewID INNER JOIN Layers l ON l.LayerID = s.LayerID WHERE v.Description = "
                                      "'Default View' AND s.Visible <> 0 ORDER BY l.Description")),
              (QStringList{"Arable Areas", "Note Positions", "Paddocks"}));
    EXPECT_EQ(map.Value(QStringLiteral("SELECT Count(*) FROM Objects o, Views v WHERE v.Description = 'Default View' "
                                       "AND o.West > v.West AND o.East < v.East AND o.North < v.North AND o.South > "
                                       "v.South")),
              "17");
}

} // namespace
