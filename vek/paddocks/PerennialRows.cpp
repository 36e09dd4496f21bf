/*
 * Keeps the row layout of a planting consistent: its sections, their rows, the job and labour
 * records that point at rows, and the area, row and plant totals on the planting itself.
 * RebuildSectionRows fits a section's rows to a new count and then calls RenumberRows, which gives
 * the rows of the planting the IDs 1 to n in section order and moves the references with them.
 * ResyncSections derives the section figures back from the rows, and RecalcPerennialLayoutTotals
 * brings the totals to the planting. The row ID ranges of the sections are read from the database
 * when needed, because renumbering changes them.
 */
#include "vek/paddocks/PerennialRows.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/UnitInfo.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/VineRows.h"
#include "vek/base/Registry.h"

#include <cmath>
#include <memory>
#include <vector>

namespace PerennialRows {

namespace {

// The runtime's rounding: halves go to the even neighbour.
int RoundHalfEven(double Value)
{
    // Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(Value));
}

QString N(int Value)
{
    return QString::number(Value);
}

// Prepares a statement on the client's database without running it; the caller fills the
// parameters and may execute it repeatedly.
std::unique_ptr<TovQuery> Statement(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(SQL);
    return q;
}

// An aggregate over no rows yields one record of NULLs, hence the test on both the record and the
// field. Zero stands for a section without rows, as row IDs start at 1.
void MinMaxRowID(int SectionID, int &MinRowID, int &MaxRowID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral(
            "SELECT MIN(RowID) AS MinRID, MAX(RowID) AS MaxRID FROM PerennialRowDetail WHERE (SectionID = %1)")
            .arg(SectionID),
        dbUtil::ooReRaise);
    MinRowID = q->IsEmpty() || q->Field(0)->IsNull() ? 0 : q->Field(0)->AsInteger();
    MaxRowID = q->IsEmpty() || q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
}

// The condition is used unchanged on both tables, so it may name only columns that both have. The
// result is the sum, not the number of distinct rows referred to.
int CountReferences(const QString &Condition)
{
    int count = 0;
    for (const char *table : {"JobRowRecs", "LabrRowRecs"})
        count += dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), Condition), 0,
            dbUtil::CurrentDataAlias);
    return count;
}

// Without an area unit the measure counts as metric.
bool ImperialArea()
{
    const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
    return unit && unit->IsImperial;
}

} // namespace

TLayoutTotals CalcLayoutTotals(int PerennialID, double RowSpacing, double PlantSpacing)
{
    TLayoutTotals totals;
    PadGlobals::CalcSelectedVineRowTotals(2, QString(),
                                          QStringLiteral("PerennialRowSections.PerennialID = %1").arg(PerennialID),
                                          QString(), RowSpacing, PlantSpacing, totals.Area, totals.Rows, totals.Plants);
    return totals;
}

// Plants per area unit times the area; a spacing of practically zero gives 0 instead of a division
// by it. Imperial example: rows 10 ft and plants 5 ft apart are 3.048 m and 1.524 m, which makes
// about 2152.8 plants per hectare; one acre is 0.4047 ha, so the result is 871.
int EstimatePlants(double Area, double RowSpacing, double PlantSpacing)
{
    if (RowSpacing <= 0.000001 || PlantSpacing <= 0.000001)
        return 0;
    if (ImperialArea()) {
        // Feet to metres and acres to hectares: the estimate is made in metric measure.
        return RoundHalfEven(10000.0 / (RowSpacing / 3.28084) / (PlantSpacing / 3.28084) * (Area / 2.471053815));
    }
    return RoundHalfEven(PadGlobals::AreaScale() / RowSpacing / PlantSpacing * Area);
}

// Fields is changed in place. The area is only ever raised to the layout's, never lowered, and the
// comparison comes after that. With 5 in the field, a layout of 6 sets 6 and returns false, while
// a layout of 4 leaves 5 and returns true: the answer means that the layout covers less than the
// stated area.
bool ApplyLayoutTotals(const TLayoutTotals &Totals, double RowSpacing, double PlantSpacing, TLayoutFields &Fields)
{
    bool differs = false;
    if (Totals.Area > 0.000001) {
        if (Totals.Area - Fields.Area > 0.000001)
            Fields.Area = Totals.Area;
        Fields.NumOfRows = Totals.Rows;
        Fields.TotalPlants = Totals.Plants;
        // 400 plants at 1.5 in 10 rows give an average length of 60; a layout without rows gives
        // 0.
        Fields.AvRowLength = Totals.Rows > 0 ? PlantSpacing * Totals.Plants / Totals.Rows : 0;
        differs = std::fabs(Totals.Area - Fields.Area) > 0.000001;
    }
    // Without a usable layout the plants are estimated from the area, which may just have been
    // raised above. If a spacing is missing too, TotalPlants stays as it stands.
    if (Totals.Area <= 0.000001 || Totals.Plants == 0) {
        if (RowSpacing > 0.000001 && PlantSpacing > 0.000001)
            Fields.TotalPlants = EstimatePlants(Fields.Area, RowSpacing, PlantSpacing);
    }
    return differs;
}

void RecalcPerennialLayoutTotals(int AutoRecID)
{
    std::unique_ptr<TovQuery> crop =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PerennialCrops WHERE AutoRecID = %1").arg(AutoRecID),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    if (crop->IsEmpty())
        return;
    auto field = [&](const char *Name) { return crop->FieldByName(QLatin1String(Name)); };
    const double rowSpacing = field("RowSpacing")->AsFloat();
    // The column's value serves as the distance between two plants, not as a count per metre: it
    // is multiplied by plants to get a length.
    const double plantSpacing = field("PlantsPerMetre")->AsFloat();
    TLayoutFields fields{field("Area")->AsFloat(), field("NumOfRows")->AsInteger(), field("TotalPlants")->AsInteger(),
                         field("AvRowLength")->AsFloat()};
    // The returned difference is not used here; a larger stated area simply stays.
    ApplyLayoutTotals(CalcLayoutTotals(AutoRecID, rowSpacing, plantSpacing), rowSpacing, plantSpacing, fields);
    crop->Edit();
    field("Area")->SetAsFloat(fields.Area);
    field("NumOfRows")->SetAsInteger(fields.NumOfRows);
    field("TotalPlants")->SetAsInteger(fields.TotalPlants);
    field("AvRowLength")->SetAsFloat(fields.AvRowLength);
    crop->Post();
}

// Continues after the highest number and leaves gaps alone: 1, 2 and 4 give 5, and a planting
// without sections gets 1.
int NextSectionNumber(int PerennialID)
{
    return dbUtil::GetSQLIntegerEx(
               QStringLiteral("SELECT MAX(SectionNumber) AS MSN FROM PerennialRowSections WHERE (PerennialID = %1)")
                   .arg(PerennialID),
               0, dbUtil::CurrentDataAlias) +
           1;
}

// The section's own record is left out, so that it can keep its number when it is edited.
bool SectionNumberInUse(int PerennialID, int SectionNumber, int SectionID)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(SectionNumber) AS CSN FROM PerennialRowSections WHERE "
                                                  "(PerennialID = %1) AND (SectionNumber = %2) AND (SectionID <> %3)")
                                       .arg(PerennialID)
                                       .arg(SectionNumber)
                                       .arg(SectionID),
                                   0, dbUtil::CurrentDataAlias) > 0;
}

// Tells how many job and labour records would lose their row if the section shrank to
// NumberOfRows. Row IDs run on through the planting, so the limit starts from the section's lowest
// ID: with rows 11 to 20 and 5 to keep, references to IDs above 15 count.
int CountReferencesBeyond(int PerennialID, int SectionID, int NumberOfRows)
{
    int low = 0, high = 0;
    MinMaxRowID(SectionID, low, high);
    if (low <= 0)
        return 0;
    return CountReferences(QStringLiteral("(PerennialID = %1) AND (SectionID = %2) AND (RowID > %3)")
                               .arg(PerennialID)
                               .arg(SectionID)
                               .arg(NumberOfRows + low - 1));
}

bool RowsInUse(int PdkID, int PerennialID)
{
    return CountReferences(QStringLiteral("(PdkID = %1) AND (PerennialID = %2)").arg(PdkID).arg(PerennialID)) > 0;
}

// Surplus rows are cut from the end and lacking ones added there. Rows that stay keep their plant
// count, except the first and last, which are set at the end. For a new section of 10 rows from
// 100 to 120 plants the step is 2: row 1 gets 100, row 2 gets 102, row 9 gets 116 and row 10 gets
// 120.
void RebuildSectionRows(int PerennialID, int SectionID, int FirstPlants, int LastPlants, int NumberOfRows,
                        double PlantSpacing)
{
    const int n = NumberOfRows;
    // The step divides by the number of rows, and the last row takes the last count itself.
    const double step = n == 0 ? 0 : double(LastPlants - FirstPlants) / n;
    int low = 0, high = 0;
    MinMaxRowID(SectionID, low, high);
    // An empty section reports 0, but its first new row must get ID 1.
    const int base = low <= 0 ? 1 : low;
    dbUtil::ExecSQL(
        QStringLiteral("DELETE FROM PerennialRowDetail WHERE (PerennialID = %1) AND (SectionID = %2) AND (RowID > %3)")
            .arg(PerennialID)
            .arg(SectionID)
            .arg(n + low - 1));
    // True when the section grows or keeps its size; at equal size the loop below has nothing to
    // add.
    if (n + low - 1 >= high) {
        const int last = base + n - 1;
        // New row numbers are padded to the width of the last one, so that they sort as text: with
        // 12 as the last, row 3 becomes 03.
        const int width = N(last).length();
        std::unique_ptr<TovQuery> insert = Statement(QStringLiteral(
            "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, RowNumber, VineSpace, RowLength, "
            "InUse, URI) VALUES (:ClientID, :PerennialID, :SectionID, :RowID, :RowNumber, :VineSpace, :RowLength, -1, "
            ":URI)"));
        for (int row = high + 1; row <= last; ++row) {
            const int plants = row == last ? LastPlants : RoundHalfEven((row - base) * step + FirstPlants);
            insert->ParamByName(QStringLiteral("ClientID")).SetAsInteger(MultiClient::CurrentClientID);
            insert->ParamByName(QStringLiteral("PerennialID")).SetAsInteger(PerennialID);
            insert->ParamByName(QStringLiteral("SectionID")).SetAsInteger(SectionID);
            insert->ParamByName(QStringLiteral("RowID")).SetAsInteger(row);
            insert->ParamByName(QStringLiteral("RowNumber"))
                .SetAsString(N(row).rightJustified(width, QLatin1Char('0')));
            insert->ParamByName(QStringLiteral("VineSpace")).SetAsInteger(plants);
            insert->ParamByName(QStringLiteral("RowLength")).SetAsFloat(PlantSpacing * plants);
            insert->ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
            insert->ExecSQL();
        }
    }
    // The new IDs may overlap those of the next section until this call puts all rows in sequence.
    RenumberRows(PerennialID);

    // Renumbering may have shifted the section, so the range read earlier no longer holds.
    MinMaxRowID(SectionID, low, high);
    std::unique_ptr<TovQuery> update =
        Statement(QStringLiteral("UPDATE PerennialRowDetail SET VineSpace = :VineSpace, RowLength = :RowLength WHERE "
                                 "(PerennialID = :PerennialID) AND (SectionID = :SectionID) AND (RowID = :RowID)"));
    // The last row comes second on purpose: in a section of one row both updates hit the same row
    // and LastPlants stays. With no rows left, ID 0 matches nothing.
    for (const auto &[row, plants] : {std::pair{low, FirstPlants}, std::pair{high, LastPlants}}) {
        update->ParamByName(QStringLiteral("VineSpace")).SetAsInteger(plants);
        update->ParamByName(QStringLiteral("RowLength")).SetAsFloat(PlantSpacing * plants);
        update->ParamByName(QStringLiteral("PerennialID")).SetAsInteger(PerennialID);
        update->ParamByName(QStringLiteral("SectionID")).SetAsInteger(SectionID);
        update->ParamByName(QStringLiteral("RowID")).SetAsInteger(row);
        update->ExecSQL();
    }
}

// Rows are read from the last to the first, so the new ID is the count less the position. If
// section 1 has rows 1 to 3 and section 2 has rows 1 and 2, the latter become 4 and 5, and section
// 1 is left alone. RowNumber, the label, does not change.
void RenumberRows(int PerennialID)
{
    struct TRowKey {
        int SectionID;
        int OldID;
        int NewID;
        int TempID;
    };
    std::vector<TRowKey> moves;
    {
        // The inner block closes this query before the updates change the table it reads.
        std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
            QStringLiteral(
                "SELECT PerennialRowDetail.SectionID, PerennialRowDetail.RowID FROM PerennialRowDetail INNER "
                "JOIN PerennialRowSections ON (PerennialRowDetail.SectionID = PerennialRowSections.SectionID) "
                "WHERE (PerennialRowDetail.PerennialID = %1) ORDER BY PerennialRowSections.SectionNumber DESC, "
                "PerennialRowDetail.RowID DESC")
                .arg(PerennialID),
            dbUtil::ooReRaise);
        const int count = rows->RecordCount();
        int index = 0;
        for (rows->First(); !rows->Eof(); rows->Next(), ++index) {
            const int oldID = rows->Field(1)->AsInteger();
            const int newID = count - index;
            // A row that keeps its ID keeps its references: no statement for it.
            if (oldID != newID)
                moves.push_back({rows->Field(0)->AsInteger(), oldID, newID, 9999999 - index});
        }
    }
    if (moves.empty())
        return;
    // Rows and references are keyed by section and row ID; the temporary range keeps old and new IDs apart.
    std::unique_ptr<TovQuery> row = Statement(QStringLiteral(
        "UPDATE PerennialRowDetail SET RowID = :NewID WHERE (PerennialID = :PerennialID) AND (SectionID = "
        ":SectionID) AND (RowID = :OldID)"));
    std::unique_ptr<TovQuery> jobRows = Statement(
        QStringLiteral("UPDATE JobRowRecs SET RowID = :NewID WHERE (PerennialID = :PerennialID) AND (SectionID = "
                       ":SectionID) AND (RowID = :OldID)"));
    std::unique_ptr<TovQuery> labourRows = Statement(
        QStringLiteral("UPDATE LabrRowRecs SET RowID = :NewID WHERE (PerennialID = :PerennialID) AND (SectionID = "
                       ":SectionID) AND (RowID = :OldID)"));
    // A row and its job and labour references move together; leaving one table out would detach
    // its records from the row.
    auto move = [&](int SectionID, int From, int To) {
        for (TovQuery *q : {row.get(), jobRows.get(), labourRows.get()}) {
            q->ParamByName(QStringLiteral("NewID")).SetAsInteger(To);
            q->ParamByName(QStringLiteral("PerennialID")).SetAsInteger(PerennialID);
            q->ParamByName(QStringLiteral("SectionID")).SetAsInteger(SectionID);
            q->ParamByName(QStringLiteral("OldID")).SetAsInteger(From);
            q->ExecSQL();
        }
    };
    for (const TRowKey &key : moves)
        move(key.SectionID, key.OldID, key.TempID);
    // Runs between the two passes, while the moved rows hold their temporary IDs, and only if at
    // least one row moves.
    if (const auto &hook = Registry::Entry<TRenumberHook>())
        hook();
    for (auto key = moves.rbegin(); key != moves.rend(); ++key)
        move(key->SectionID, key->TempID, key->NewID);
}

// Here the rows are the source and the section's count, first and last plants are derived from
// them. A section without rows ends with 0 in all three, since no row has ID 0.
void ResyncSections(int PerennialID)
{
    std::unique_ptr<TovQuery> sections = dbUtil::OpenQuery(
        QStringLiteral("SELECT PerennialID, SectionID FROM PerennialRowSections WHERE (PerennialID = %1) "
                       "GROUP BY PerennialID, SectionID ORDER BY PerennialID, SectionID")
            .arg(PerennialID),
        dbUtil::ooReRaise);
    for (sections->First(); !sections->Eof(); sections->Next()) {
        const int section = sections->Field(1)->AsInteger();
        int low = 0, high = 0;
        MinMaxRowID(section, low, high);
        auto plantsOf = [&](int RowID) {
            return dbUtil::GetSQLIntegerEx(
                QStringLiteral("SELECT VineSpace FROM PerennialRowDetail WHERE (SectionID = %1) AND (RowID = %2)")
                    .arg(section)
                    .arg(RowID),
                0, dbUtil::CurrentDataAlias);
        };
        const int count = dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM PerennialRowDetail WHERE (SectionID = %1)").arg(section), 0,
            dbUtil::CurrentDataAlias);
        dbUtil::ExecSQL(QStringLiteral("UPDATE PerennialRowSections SET [NumberOfRows] = %1, [VineFirstRow] = %2, "
                                       "[VineLastRow] = %3 WHERE (SectionID = %4)")
                            .arg(count)
                            .arg(plantsOf(low))
                            .arg(plantsOf(high))
                            .arg(section));
    }
}

// Rows go first, so none is left pointing at a missing section. The other sections keep their row
// IDs, and job and labour records are not touched; CountReferencesBeyond with 0 rows tells
// beforehand whether there are such references.
void DeleteSection(int SectionID)
{
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM PerennialRowDetail WHERE (SectionID = %1)").arg(SectionID));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM PerennialRowSections WHERE (SectionID = %1)").arg(SectionID));
}

void DeleteLayout(int PerennialID)
{
    // Rows and sections go together or not at all.
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("DeleteLayout"));
    db.SetAliasName(dbUtil::CurrentDataAliasName());
    db.StartTransaction();
    try {
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM PerennialRowDetail WHERE (PerennialID = %1)").arg(PerennialID));
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM PerennialRowSections WHERE (PerennialID = %1)").arg(PerennialID));
        db.Commit();
    } catch (...) {
        // A failed commit may already have ended the transaction, so it is rolled back only while
        // still open; the original error then goes on to the caller.
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
}

} // namespace PerennialRows
