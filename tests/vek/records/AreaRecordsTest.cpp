// Area records on the cropping client: initial values, the member sets of the two copies, loading (missing columns,
// map links and their fallback, bulk against row by row), the totals of a paddock-season in and out of budget mode,
// writing into a record row, and the list.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"

using namespace AreaInfo;
namespace CF = CroppingFixture;

namespace {

// Every member as text, in declaration order, so that copies are compared member by member.
QStringList Members(const TAreaInfo &a)
{
    // Every number, whole ID and flag passes through a double, so true reads "1" and -999 reads
    // "-999". QString::number keeps six significant digits by default, so a difference beyond the
    // sixth digit would not show in a comparison.
    auto n = [](double v) { return QString::number(v); };
    return {a.CropName,       a.VarietyText,       n(a.IsOverheads),   a.Farm,          a.Pdk,
            n(a.FarmID),      n(a.PdkID),          a.Year,             a.CropCode,      n(a.CropID),
            n(a.VarietyID),   n(a.Size),           n(a.AArea),         n(a.CropArea),   n(a.SeedArea),
            n(a.IrrigatedArea), n(a.WorkedArea),   n(a.TotalCroppedArea), n(a.TotalPerennialArea),
            n(a.UnCroppedArea), a.PdkCode,         a.OriginalCropCode, n(a.PerennialID), a.FarmCode,
            a.Paddock,        n(a.GrowthID),       n(a.GrowthIDLastUpdated), n(a.GaugeID), n(a.DataLinkID),
            n(a.PdkMapID),    n(a.ArableMapID),    n(a.MapObjectID),   n(a.FreshlyDrawn), n(a.FromMap),
            n(a.ExtraID),     a.ExtraText,         n(a.OldMapObjectID), a.Valve,        n(a.ValveID),
            n(a.PumpID),      n(a.Emitters),       n(a.ExtraValue),    n(a.IsActive),   n(a.IsCotton)};
}

// Entry i names the value at index i of Members(), and the two lists are tied only by that order.
// A member added to one must go to the same place in the other, or failures carry the wrong name
// and the skip sets below apply to the wrong members.
const char *const kMemberNames[] = {
    "CropName",      "VarietyText", "IsOverheads",      "Farm",        "Pdk",           "FarmID",
    "PdkID",         "Year",        "CropCode",         "CropID",      "VarietyID",     "Size",
    "AArea",         "CropArea",    "SeedArea",         "IrrigatedArea", "WorkedArea",  "TotalCroppedArea",
    "TotalPerennialArea", "UnCroppedArea", "PdkCode",   "OriginalCropCode", "PerennialID", "FarmCode",
    "Paddock",       "GrowthID",    "GrowthIDLastUpdated", "GaugeID",  "DataLinkID",    "PdkMapID",
    "ArableMapID",   "MapObjectID", "FreshlyDrawn",     "FromMap",     "ExtraID",       "ExtraText",
    "OldMapObjectID", "Valve",      "ValveID",          "PumpID",      "Emitters",      "ExtraValue",
    "IsActive",      "IsCotton"};

// An area whose every member differs from the initial values.
std::unique_ptr<TAreaInfo> Loaded()
{
    // The copy test tells a copied member from a skipped one by its value, so a member left here
    // at its initial value would pass whether or not it was copied. A new member of TAreaInfo
    // therefore needs a line here with a value of its own.
    auto a = std::make_unique<TAreaInfo>();
    a->CropName = QStringLiteral("Wheat");
    a->VarietyText = QStringLiteral("Mace");
    a->IsOverheads = true;
    a->Farm = QStringLiteral("North");
    a->Pdk = QStringLiteral("Top");
    a->FarmID = 1;
    a->PdkID = 10;
    a->Year = QStringLiteral("2024");
    a->CropCode = QStringLiteral("A");
    a->CropID = 5;
    a->VarietyID = 51;
    a->Size = 100;
    a->AArea = 90;
    a->CropArea = 60;
    a->SeedArea = 55;
    a->IrrigatedArea = 20;
    a->WorkedArea = 12;
    a->TotalCroppedArea = 80;
    a->TotalPerennialArea = 3;
    a->UnCroppedArea = 7;
    a->PdkCode = QStringLiteral("P7");
    a->OriginalCropCode = QStringLiteral("B");
    a->PerennialID = 4;
    a->FarmCode = QStringLiteral("FC");
    a->Paddock = QStringLiteral("Top paddock");
    a->GrowthID = 8;
    // Five digits, so the text form in Members() still shows it exactly.
    a->GrowthIDLastUpdated = 45000;
    a->GaugeID = 9;
    a->DataLinkID = 11;
    a->PdkMapID = 12;
    a->ArableMapID = 13;
    a->MapObjectID = 14;
    a->FreshlyDrawn = true;
    a->FromMap = true;
    a->ExtraID = 15;
    a->ExtraText = QStringLiteral("x");
    a->OldMapObjectID = 16;
    a->Valve = QStringLiteral("V1");
    a->ValveID = 17;
    a->PumpID = 18;
    a->Emitters = 19;
    a->ExtraValue = 20;
    a->IsActive = true;
    a->IsCotton = true;
    return a;
}

// Fixture for the tests that need the cropping data. They change global switches as well as rows,
// so TearDown puts switches back for whichever test runs next.
class AreaRecords : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the cropping data is built on it; TearDown runs the
        // other way round, its own clean-up first and the base last.
        TVekDataFixture::SetUp();
        CF::Build();
    }
    void TearDown() override
    {
        // This runs after each test here, so it is called with no bulk load begun, and a second
        // time after the bulk test has ended its own load. It must stay harmless in both cases.
        EndAreaInfoBulkLoad();
        // The tests rely on these resets: the bulk test finishes with both overheads and paddock
        // numbers switched on, and the totals test leaves AreaSelectionMode at 1.
        OverheadPaddocksInUse = false;
        ShowPdkNumbers = false;
        Version::PaddockCostsAllocationMode = 0;
        Version::AreaSelectionMode = 0;
        TVekDataFixture::TearDown();
    }
    // The caller owns the query and must keep it alive while areas are loaded from it, because the
    // loaders read the row it currently stands on.
    std::unique_ptr<TovQuery> Rows(const QString &SQL) { return dbUtil::OpenQuery(SQL, dbUtil::ooReRaise); }
};

TEST(AreaRecord, InitialValues)
{
    const TAreaInfo a;
    // In the order of Members(). The empty values are not uniform: FarmID, PdkID, CropID,
    // VarietyID, PerennialID, ValveID and PumpID start at -1, the map links and ExtraID at -999,
    // GrowthID and GaugeID at 0, and both crop codes at "#". Code that tests for "none" has to use
    // the value of that member.
    const QStringList expected = {"",   "",   "0",  "",   "",    "-1",   "-1",   "",    "#",   "-1", "-1",
                                  "0",  "0",  "0",  "0",  "0",   "0",    "0",    "0",   "0",   "",   "#",
                                  "-1", "",   "",   "0",  "0",   "0",    "-999", "-999", "-999", "-999", "0",
                                  "0",  "-999", "", "-999", "",  "-1",   "-1",   "0",   "0",   "0",  "0"};
    const QStringList got = Members(a);
    // A fatal check, because the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << kMemberNames[i];
}

TEST_F(AreaRecords, AssignAndCloneCopyTheirOwnMemberSets)
{
    std::unique_ptr<TAreaInfo> source = Loaded();
    const QStringList all = Members(*source);
    const QStringList initial = Members(TAreaInfo());
    // Members each copy leaves at the target's initial value.
    const QSet<QString> assignSkips = {"CropName", "VarietyText", "FarmCode", "Paddock", "ExtraValue", "IsOverheads"};
    // The two skip sets share no member. Assign carries GaugeID 9 but leaves CropName empty, while
    // the clone carries "Wheat" and leaves GaugeID at 0. Neither copy can stand in for the other.
    const QSet<QString> cloneSkips = {"PdkMapID", "ArableMapID", "OldMapObjectID", "GrowthID",
                                      "GrowthIDLastUpdated", "GaugeID"};
    TAreaInfo assigned;
    // The target is a fresh area, so a member Assign does not touch can be recognised by its
    // initial value.
    assigned.Assign(*source);
    const QStringList a = Members(assigned);
    const QStringList c = Members(*CloneAreaInfo(*source));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString name = QLatin1String(kMemberNames[i]);
        EXPECT_EQ(a[i], assignSkips.contains(name) ? initial[i] : all[i]) << "Assign " << name.toStdString();
        EXPECT_EQ(c[i], cloneSkips.contains(name) ? initial[i] : all[i]) << "Clone " << name.toStdString();
    }
    // With general overheads in use Assign carries the overheads mark.
    OverheadPaddocksInUse = true;
    // The target still has IsOverheads false from the first Assign, which skipped it, so the true
    // checked next can only come from this call.
    assigned.Assign(*source);
    EXPECT_TRUE(assigned.IsOverheads);
    OverheadPaddocksInUse = false;
}

TEST_F(AreaRecords, ListCropsSameAreasAndCopies)
{
    TAreaList list;
    // An empty list has no common crop and gives -1, the same answer as a list of mixed crops
    // further down.
    EXPECT_EQ(list.GetCommonCropID(), -1);
    list.Add(Loaded());
    EXPECT_EQ(list.GetCommonCropID(), 5);
    std::unique_ptr<TAreaInfo> other = Loaded();
    other->CropID = 6;
    TAreaInfo probe;
    // The probe is filled before the move below, which leaves the other pointer null.
    probe.Assign(*other);
    list.Add(std::move(other));
    // Crops 5 and 6 are now both in the list, so there is no common one.
    EXPECT_EQ(list.GetCommonCropID(), -1);
    // The entries differ only in CropID, and the probe carries the 6 of the second. It matches
    // although Assign left its CropName, VarietyText, FarmCode and Paddock empty, so those take no
    // part in the comparison.
    EXPECT_EQ(list.IndexOfSameArea(probe), 1);
    // The season is part of what makes two areas the same: with only the year changed, neither
    // entry matches.
    probe.Year = QStringLiteral("2023");
    EXPECT_EQ(list.IndexOfSameArea(probe), -1);
    // Counted once both originals and the probe exist, so later changes come from the copies
    // alone: two more after copying, one more after a removal. That shows the list deletes what it
    // removes.
    const int before = TListObject::LiveCount();
    TAreaList copies;
    copies.AddCopiesFrom(list);
    EXPECT_EQ(copies.Count(), 2);
    EXPECT_NE(copies.Items(0), list.Items(0));
    EXPECT_TRUE(IsSameArea(*copies.Items(1), *list.Items(1)));
    EXPECT_EQ(TListObject::LiveCount(), before + 2);
    copies.Remove(copies.Items(0));
    copies.Remove(&probe); // not in the list: nothing happens
    EXPECT_EQ(copies.Count(), 1);
    EXPECT_EQ(TListObject::LiveCount(), before + 1);
}

TEST_F(AreaRecords, MissingColumnsLeaveTheirMembers)
{
    // Starting from a filled area separates the members a missing column leaves alone from those
    // it clears.
    std::unique_ptr<TAreaInfo> a = Loaded();
    // No CropCode, no link columns, no crop: a whole-paddock area of the row's Area.
    std::unique_ptr<TovQuery> q = Rows(QStringLiteral("SELECT 11 AS PdkID, '2024' AS [Year], 7.5 AS Area"));
    a->LoadFromDataset(q.get());
    // The row gives only PdkID 11, so the name is looked up from the paddock, replacing "Top".
    EXPECT_EQ(a->Pdk, QStringLiteral("Creek"));
    EXPECT_EQ(a->Farm, QStringLiteral("North"));
    EXPECT_EQ(a->CropCode, QStringLiteral("A")); // no column: kept
    EXPECT_EQ(a->CropID, 5);
    EXPECT_EQ(a->VarietyID, 51);
    EXPECT_EQ(a->PerennialID, 4);
    EXPECT_EQ(a->SeedArea, 55.0);
    EXPECT_EQ(a->CropName, QString()); // said otherwise: empty when missing
    // The same row into a fresh area: with no CropCode column the initial "#" stays, which makes
    // it a whole-paddock area.
    TAreaInfo whole;
    whole.LoadFromDataset(q.get());
    EXPECT_EQ(whole.CropCode, QStringLiteral("#"));
    // The row's Area goes to WorkedArea, the area worked by that record, and not to CropArea.
    EXPECT_EQ(whole.WorkedArea, 7.5);
    EXPECT_EQ(whole.CropArea, 50.0); // the arable area
    // The UserArea column overrides.
    std::unique_ptr<TovQuery> user =
        Rows(QStringLiteral("SELECT 11 AS PdkID, '2024' AS [Year], 7.5 AS Area, 3.25 AS UserArea"));
    // The area already holds 7.5 from the load before. UserArea 3.25 takes precedence over the 7.5
    // that this row also gives as Area.
    whole.LoadFromDataset(user.get());
    EXPECT_EQ(whole.WorkedArea, 3.25);
    // The crop's area from its sowing row when the row names no cropped area.
    std::unique_ptr<TovQuery> crop = Rows(QStringLiteral("SELECT 10 AS PdkID, '2024' AS [Year], 'a' AS CropCode, "
                                                         "4 AS Area, NULL AS CropID"));
    TAreaInfo sown;
    // The code is given in lower case and still finds the sowing row. The 4 stays the worked area,
    // while the 10 found there becomes the crop's area.
    sown.LoadFromDataset(crop.get());
    EXPECT_EQ(sown.WorkedArea, 4.0);
    EXPECT_EQ(sown.CropArea, 10.0); // CropRecs of job 3
    // A NULL CropID is read as -1, the "none" value, rather than 0.
    EXPECT_EQ(sown.CropID, -1);
}

TEST_F(AreaRecords, MapLinkPrecedenceAndPaddockFallback)
{
    // A link of 0 counts as none. The order is MapID, then ArableMapID, then PdkMapID, and the
    // row's columns come before the paddock's stored links. In the last two cases the arable area
    // of 90 decides: 80 fits within it and gives 6010, 95 does not and gives 5010.
    const struct {
        const char *columns;
        int dataLink;
    } cases[] = {
        {"0 AS MapID, 5 AS ArableMapID, 7 AS PdkMapID", 5},
        {"3 AS MapID, 5 AS ArableMapID, 7 AS PdkMapID", 3},
        {"0 AS MapID, 0 AS ArableMapID, 7 AS PdkMapID", 7},
        // No link columns: within the arable area the arable boundary, beyond it the paddock boundary.
        {"80 AS Area", 6010},
        {"95 AS Area", 5010},
    };
    for (const auto &c : cases) {
        std::unique_ptr<TovQuery> q = Rows(QStringLiteral("SELECT 10 AS PdkID, '2024' AS [Year], %1")
                                               .arg(QLatin1String(c.columns)));
        // A new area for each case, so no link is carried over from the one before.
        TAreaInfo a;
        a.LoadFromDataset(q.get());
        EXPECT_EQ(a.DataLinkID, c.dataLink) << c.columns;
    }
    // Without an arable link the paddock boundary serves either way.
    Exec(QStringLiteral("UPDATE PdkStats SET ArableMapID = NULL WHERE PdkID = 10"));
    // An area of 80 would have taken the arable boundary 6010 before the update above removed it.
    std::unique_ptr<TovQuery> q = Rows(QStringLiteral("SELECT 10 AS PdkID, 80 AS Area"));
    TAreaInfo a;
    a.LoadFromDataset(q.get());
    EXPECT_EQ(a.DataLinkID, 5010);
}

TEST_F(AreaRecords, BulkLoadEqualsRowByRowLoad)
{
    // Record rows carry no cropped area: the crop's area comes from its first sowing row (by paddock, season and
    // crop code, without case), else the arable area.
    ExecValues(QStringLiteral("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID) VALUES "
                              "(1, 60, 10, '2024', 'A', 55, 0), (1, 61, 10, '2024', 'B', 25, 0)"));
    // Each row takes a different path to its crop area. The lower-case 'b' finds the 25 sown as
    // 'B', paddock 11 has no sowing row for 'A' and falls back to its arable 50, and the 2023 row
    // with '#' falls back to 90. The 10 expected first shows that the job 60 row of 55 added above
    // does not displace an earlier sowing row.
    ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID) VALUES "
                              "(1, 62, 10, '2024', 'b', 12, 0), (1, 62, 11, '2024', 'A', 8, 0), "
                              "(1, 62, 10, '2023', '#', 90, 0)"));
    const struct {
        QString sql;
        QList<double> cropAreas; // of the rows in order; empty: not checked
    } cases[] = {
        {QStringLiteral(
             "SELECT PaddockList.Farm, PaddockList.FarmID, PaddockList.PdkID, PaddockList.Pdk, CropStats.[Year], "
             "CropStats.CropCode, CropStats.CropID, CropStats.VarietyID, CropStats.Area AS CroppedArea, "
             "CropStats.PerennialID, CropStats.MapID, CropNames.CropName FROM (CropStats INNER JOIN PaddockList ON "
             "CropStats.PdkID = PaddockList.PdkID) LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID "
             "WHERE CropStats.VarietyID IS NOT NULL ORDER BY CropStats.PdkID, CropStats.[Year], CropStats.CropCode"),
         {}},
        {QStringLiteral("SELECT PdkID, [Year], CropCode, Area, 5 AS CropID, 51 AS VarietyID FROM ChemRecs WHERE PABRID = 0 "
                        "ORDER BY AutoRecID"),
         {10, 25, 50, 90}},
    };
    for (const auto &c : cases)
    for (const bool overheads : {false, true}) {
        SCOPED_TRACE(c.sql.toStdString());
        // Set before either kind of load, since both have to run under the same switches to be
        // comparable.
        OverheadPaddocksInUse = overheads;
        ShowPdkNumbers = overheads;
        std::unique_ptr<TovQuery> rows = Rows(c.sql);
        // Guards against two empty results comparing as equal.
        ASSERT_GE(rows->RecordCount(), 4);
        QList<QStringList> single, bulk;
        for (rows->First(); !rows->Eof(); rows->Next())
            single << Members(*CreateAreaInfoFromDataset(rows.get()));
        // The bulk load is begun on the open query before its rows are walked, and the same query
        // is handed to LoadFromBoundFields until the load is ended. It is begun for 2024, yet the
        // 2023 row must come out the same as when loaded singly.
        BeginAreaInfoBulkLoad(rows.get(), QStringLiteral("2024"));
        QList<double> cropAreas;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // A fresh area for each row, as in the single load, so nothing from the previous row
            // can hide a member that was not filled.
            TAreaInfo a;
            a.LoadFromBoundFields(rows.get());
            bulk << Members(a);
            cropAreas << a.CropArea;
        }
        EndAreaInfoBulkLoad();
        // The first query supplies its own CroppedArea, so it is checked only against the single
        // load. The second also has fixed figures, which catch an error that both loads share.
        if (!c.cropAreas.isEmpty()) {
            EXPECT_EQ(cropAreas, c.cropAreas);
        }
        ASSERT_EQ(single.size(), bulk.size());
        for (qsizetype r = 0; r < single.size(); ++r)
            for (qsizetype i = 0; i < single[r].size(); ++i) {
                // The row loads are compared by position, so the query's ORDER BY matters only in
                // that both walks see one order.
                const QString name = QLatin1String(kMemberNames[i]);
                // The bulk load also carries the paddock's own links, farm code and long name.
                if (name == QLatin1String("PdkMapID") || name == QLatin1String("ArableMapID") ||
                    name == QLatin1String("FarmCode") || name == QLatin1String("Paddock"))
                    continue;
                EXPECT_EQ(bulk[r][i], single[r][i]) << "row " << r << " " << name.toStdString();
            }
    }
}

TEST_F(AreaRecords, TotalsOfAPaddockSeasonInAndOutOfBudgetMode)
{
    // The uncropped part is the arable area less the cropped and perennial areas, for example 18 -
    // 0 - 15 = 3 for the vines. A season of "0" or "abc" gives zero for all three, not the whole
    // arable 50 as uncropped.
    const struct {
        int pdk;
        const char *year;
        bool budget;
        double cropped, perennial, uncropped;
    } cases[] = {
        {CF::PdkTop, "2024", false, 90, 0, 0},   // wheat 60 and barley 30 cover the arable 90
        {CF::PdkTop, "2024", true, 60, 0, 30},   // the budget has the wheat only
        {CF::PdkVines, "2024", false, 0, 15, 3}, // the perennial block on 18 arable
        {CF::PdkCreek, "2024", false, 40, 0, 10},
        {CF::PdkCreek, "0", false, 0, 0, 0},
        {CF::PdkCreek, "abc", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // Without this the budget context of the second case would carry over into the cases after
        // it.
        PABR::ResetPABRContext();
        if (c.budget)
            PABR::Context() = {3, CF::BudgetID, 0, false};
        TAreaInfo a;
        // The totals call is given only the season, so the area must already know its paddock.
        a.LoadForPaddock(c.pdk);
        a.GetTotalCroppedAndUnCroppedAreaValues(QLatin1String(c.year));
        EXPECT_EQ(a.TotalCroppedArea, c.cropped) << c.pdk << c.year << c.budget;
        EXPECT_EQ(a.TotalPerennialArea, c.perennial) << c.pdk << c.year;
        EXPECT_EQ(a.UnCroppedArea, c.uncropped) << c.pdk << c.year;
    }
    // An inactive crop does not count; with the area-selection mode 1 loading computes the totals itself.
    PABR::ResetPABRContext();
    Exec(QStringLiteral("UPDATE CropStats SET IsActive = 0 WHERE PdkID = 10 AND CropCode = 'B'"));
    // No totals call follows; the load alone has to produce them. With the barley's 30 inactive,
    // 60 stays cropped and 90 - 60 = 30 is uncropped.
    Version::AreaSelectionMode = 1;
    std::unique_ptr<TovQuery> q = Rows(QStringLiteral("SELECT 10 AS PdkID, '2024' AS [Year]"));
    TAreaInfo a;
    a.LoadFromDataset(q.get());
    EXPECT_EQ(a.TotalCroppedArea, 60.0);
    EXPECT_EQ(a.UnCroppedArea, 30.0);
    // This also covers the seasons "0" and "abc" above, which must be handled without leaving a
    // trap.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(AreaRecords, LoadForPaddockIsTheWholePaddock)
{
    TAreaInfo a;
    a.LoadForPaddock(CF::PdkCreek);
    EXPECT_EQ(a.Farm + QLatin1Char('|') + a.Pdk + QLatin1Char('|') + a.CropCode, QStringLiteral("North|Creek|#"));
    // The worked area is the full 60 of the paddock, more than its arable 50. The arable link is
    // still chosen below, unlike LoadFromDataset, where an area beyond the arable one takes the
    // paddock boundary.
    EXPECT_EQ(a.WorkedArea, 60.0);
    EXPECT_EQ(a.AArea, 50.0);
    EXPECT_EQ(a.DataLinkID, 6011); // the arable link wins over the paddock link
    // Another client's paddock is not found.
    TAreaInfo none;
    // The paddock exists, but for another client. The load does not throw; it leaves PdkID at its
    // initial -1, which is how a caller can tell.
    MultiClient::CurrentClientID = 2;
    none.LoadForPaddock(CF::PdkCreek);
    EXPECT_EQ(none.PdkID, -1);
}

TEST_F(AreaRecords, WriteIntoARecordAndTheUnallocatedCode)
{
    // The "#" becomes "@" only when the caller allows it and the allocation mode is 0; either
    // condition missing keeps "#". A real crop code such as "A" is never changed.
    const struct {
        const char *code;
        bool allow;
        int mode;
        const char *written;
    } cases[] = {{"#", true, 0, "@"}, {"#", true, 1, "#"}, {"#", false, 0, "#"}, {"A", true, 0, "A"}};
    for (const auto &c : cases) {
        TovQuery chem;
        chem.SetDatabaseName(QStringLiteral("VekLocal"));
        // The query must be live, because the row is edited through it and posted back to the
        // table.
        chem.SetRequestLive(true);
        chem.SetSQL(QStringLiteral("SELECT * FROM ChemRecs WHERE JobNo = 1"));
        chem.Open();
        std::unique_ptr<TAreaInfo> a = Loaded();
        a->CropCode = QLatin1String(c.code);
        a->PdkID = CF::PdkCreek;
        a->WorkedArea = 12.75;
        Version::PaddockCostsAllocationMode = c.mode;
        // The row has to be in edit state before the area is written into it, and only the Post
        // afterwards makes the values visible to the separate query that reads them back.
        chem.Edit();
        // ChemRecs has no VarietyID, Farm or Pdk column: those are skipped.
        WriteAreaInfoToRecord(*a, &chem, c.allow);
        chem.Post();
        // WorkedArea is what lands in the Area column: 12.75, and not the 100, 90 or 60 that the
        // area also holds. Each case rewrites the same row, so the code read back is from this
        // pass.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkID & '|' & [Year] & '|' & CropCode & '|' & Area FROM ChemRecs "
                                        "WHERE JobNo = 1")),
                  QStringLiteral("11|2024|%1|12.75").arg(QLatin1String(c.written)));
    }
}

} // namespace
