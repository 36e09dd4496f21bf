/*
 * Fills the work table PastureCoversWork with paddock rows for entry and later turns its filled
 * rows into PastureRecs records. FillWorkTable empties and rebuilds the table, and SaveCovers
 * reads it back, so the table is the only state passed between them and has to be filled before a
 * save. In movement mode one work row holds two independent sides: the plain columns for the
 * paddock left and the "To" columns for the paddock entered. Saving treats each side on its own,
 * so a row can yield two records, one or none. The area functions only calculate and touch no
 * table.
 */
#include "vek/livestock/LSPastureCovers.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/NameLookups.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/BulkTables.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"

#include <algorithm>
#include <cmath>

namespace LSPastureCovers {

const QString MissingResultsText = QStringLiteral("You have not entered a result for all Paddocks.\n\nPaddocks with no "
                                                  "results will not be added.\n\nDo you wish to continue?");

namespace {

QString IDList(const QList<int> &IDs)
{
    QStringList out;
    for (int id : IDs)
        out << QString::number(id);
    return out.join(QStringLiteral(", "));
}

// Keeps a blank result apart from a zero: a null field becomes an invalid QVariant, which
// AppendCover tests with isValid, instead of turning into 0.
QVariant FloatOrNull(const TField *F)
{
    return F->IsNull() ? QVariant() : QVariant(F->AsFloat());
}

// The paddocks of the list (or of the business), in farm and paddock order.
std::unique_ptr<TovQuery> Paddocks(const QList<int> &IDs, bool IndicatorOnly)
{
    // An empty ID list adds no condition and so selects every paddock of the current client.
    // Callers read the columns by position (0 PdkID, 1 Farm, 2 Pdk, 3 AArea), so the order of the
    // SELECT list must stay as it is.
    QString sql = QStringLiteral("SELECT PdkID, Farm, Pdk, AArea FROM PaddockList WHERE ClientID = :c");
    if (IndicatorOnly)
        sql += QStringLiteral(" AND IsIndicatorPdk <> 0");
    // The IDs are the program's own numbers.
    if (!IDs.isEmpty())
        sql += QStringLiteral(" AND PdkID IN (%1)").arg(IDList(IDs));
    return LSBoundSQL::Open(sql + QStringLiteral(" ORDER BY Farm, Pdk"),
                            {{QStringLiteral("c"), MultiClient::CurrentClientID}});
}

// Adds one PastureRecs row for one paddock and then updates the costs of that paddock and year.
// WriteCovers calls it inside the transaction of SaveCovers, so an exception here undoes the rows
// added before it as well.
void AppendCover(int PdkID, TDateTime Date, const QVariant &Tdm, const QVariant &PGR, double Area, int MoveJobNo,
                 const QString &Year)
{
    // A growth rate of 0 is stored as null, while a mass of 0 is stored as 0; only a blank mass
    // becomes null.
    const bool hasPGR = PGR.isValid() && PGR.toDouble() != 0;
    LSBoundSQL::Insert(QStringLiteral("PastureRecs"),
                       {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                        {QStringLiteral("PdkID"), PdkID},
                        {QStringLiteral("Site"), dBLists::GetNextSiteNo(QStringLiteral("PastureRecs"), PdkID, Date)},
                        {QStringLiteral("TheDate"), Date},
                        {QStringLiteral("Tdm"), Tdm.isValid() ? Tdm : QVariant()},
                        {QStringLiteral("PGR"), hasPGR ? PGR : QVariant()},
                        {QStringLiteral("JobNo"), Formulae::GetNextPrimaryID()},
                        {QStringLiteral("Area"), Area},
                        {QStringLiteral("CropCode"), QStringLiteral("#")},
                        {QStringLiteral("Year"), Year},
                        {QStringLiteral("URI"), URI::GenerateURI()},
                        {QStringLiteral("PABRID"), 0},
                        {QStringLiteral("MoveJobNo"), MoveJobNo}});
    // The cost update follows the insert so that it runs with the new row already in place.
    dbRecs::TRecsIDSet kinds;
    kinds.set(20);
    FPYStatsCosts::UpdateFPYCosts(PdkID, Year, kinds, true);
}

// Does the writing for SaveCovers and opens no transaction itself, so it must run inside one: the
// delete below comes before the new rows, and a failure between them would otherwise lose the
// earlier covers.
void WriteCovers(int MoveJobNo, TDateTime Date)
{
    // Removing the move's earlier rows keeps a second save from doubling them. Without a positive
    // number nothing is deleted, since a delete on 0 would take every row stored under that
    // number.
    if (MoveJobNo > 0)
        LSBoundSQL::Exec(QStringLiteral("DELETE FROM PastureRecs WHERE MoveJobNo = :m"),
                         {{QStringLiteral("m"), MoveJobNo}});
    std::unique_ptr<TovQuery> work =
        dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureCoversWork ORDER BY AutoID"));
    // The season comes from the date of the save, so all rows of one save share the same year.
    const QString year = QString::number(PadGlobals::CalculateSeason(Date));
    for (work->First(); !work->Eof(); work->Next()) {
        const auto f = [&](const char *Name) { return work->FieldByName(QLatin1String(Name)); };
        // A side is saved when it has a real paddock and at least one of mass and growth rate. A
        // growth rate alone is enough, and a mass of 0 counts as entered because only null means
        // blank.
        if (!f("PdkID")->IsNull() && f("PdkID")->AsInteger() > 0 && (!f("Tdm")->IsNull() || !f("PGR")->IsNull())) {
            TAreaInfo area;
            area.LoadForPaddock(f("PdkID")->AsInteger());
            // The out side takes the paddock's arable area, whatever the row shows.
            AppendCover(f("PdkID")->AsInteger(), Date, FloatOrNull(f("Tdm")), FloatOrNull(f("PGR")), area.AArea,
                        MoveJobNo, year);
        }
        if (!f("ToPdkID")->IsNull() && f("ToPdkID")->AsInteger() > 0 &&
            (!f("ToTdm")->IsNull() || !f("ToPGR")->IsNull())) {
            TAreaInfo area;
            area.LoadForPaddock(f("ToPdkID")->AsInteger());
            // The in side keeps the area shown in the row and falls back to the paddock's full
            // Size, not its AArea, when that field is blank.
            const double a = f("ToArea")->IsNull() ? area.Size : f("ToArea")->AsFloat();
            AppendCover(f("ToPdkID")->AsInteger(), Date, FloatOrNull(f("ToTdm")), FloatOrNull(f("ToPGR")), a, MoveJobNo,
                        year);
        }
    }
    // Errors reach this save, so the whole of it rolls back.
    PadGlobals::ValidatePAD(-1, 0, Date);
}

} // namespace

// Converts a percentage to an area, capped at the whole paddock: with an actual area of 12, 50
// gives 6 and 120 gives 12. There is no lower limit.
double AreaFromPercentage(double Percentage, double ActualArea)
{
    return std::min(Percentage / 100 * ActualArea, ActualArea);
}

double CappedArea(double Area, double ActualArea)
{
    return std::min(Area, ActualArea);
}

// Gives 0 for an actual area of 0 or less instead of dividing by it. The result is not capped: 3
// of 8 gives 37.5, and 10 of 8 gives 125.
double PercentageOfArea(double Area, double ActualArea)
{
    return ActualArea > 0 ? Area / ActualArea * 100 : 0;
}

// Works in up to three passes: a row per out paddock (or per paddock in general mode), then the in
// paddocks laid beside those rows, then the saved figures of the move copied over the defaults.
// The last two passes run in movement mode only.
void FillWorkTable(const TCoversRequest &R)
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PastureCoversWork"));
    std::unique_ptr<TovQuery> work = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PastureCoversWork"), true);
    const bool movement = R.Movement();
    // The indicator filter applies in general mode only; in a movement the chosen paddocks are
    // listed whether they are indicator paddocks or not.
    std::unique_ptr<TovQuery> out = Paddocks(R.Sources, !movement && R.IndicatorOnly);
    for (out->First(); !out->Eof(); out->Next()) {
        work->Append();
        work->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(out->Field(0)->AsInteger());
        // Movement rows start with the whole paddock, so an AArea of 8 gives Area 8, 100 percent
        // and ActualArea 8. They also join farm and paddock into one name, whereas general rows
        // keep the two in separate columns.
        if (movement) {
            const double aarea = out->Field(3)->AsFloat();
            work->FieldByName(QStringLiteral("PaddockName"))
                ->SetAsString(out->Field(1)->AsString() + u' ' + out->Field(2)->AsString());
            work->FieldByName(QStringLiteral("Area"))->SetAsFloat(aarea);
            work->FieldByName(QStringLiteral("AreaPercentage"))->SetAsFloat(100);
            work->FieldByName(QStringLiteral("ActualArea"))->SetAsFloat(aarea);
        } else {
            work->FieldByName(QStringLiteral("FarmName"))->SetAsString(out->Field(1)->AsString());
            work->FieldByName(QStringLiteral("PaddockName"))->SetAsString(out->Field(2)->AsString());
        }
        work->Post();
    }
    if (!movement)
        return;
    // The in paddocks paired with the out paddocks in their farm and paddock order.
    std::unique_ptr<TovQuery> in = Paddocks(R.Destinations, false);
    // Reopened so that the cursor runs over the rows just posted, from the first one.
    work->Close();
    work->Open();
    work->First();
    for (in->First(); !in->Eof(); in->Next()) {
        // Pairs by position. With two out paddocks and three in paddocks, the first two rows are
        // edited and the third in paddock gets a new row whose out side stays null. With fewer in
        // paddocks, the remaining out rows keep a null "To" side.
        if (work->Eof())
            work->Append();
        else
            work->Edit();
        const double aarea = in->Field(3)->AsFloat();
        work->FieldByName(QStringLiteral("ToPdkID"))->SetAsInteger(in->Field(0)->AsInteger());
        work->FieldByName(QStringLiteral("ToPaddockName"))
            ->SetAsString(in->Field(1)->AsString() + u' ' + in->Field(2)->AsString());
        TField *outPdk = work->FieldByName(QStringLiteral("PdkID"));
        if (!outPdk->IsNull()) {
            // The area recorded when stock last came into the out paddock.
            std::unique_ptr<TovQuery> last = LSBoundSQL::Open(
                QStringLiteral("SELECT TOP 1 PastureRecs.Area FROM PastureRecs INNER JOIN LS_Moves ON "
                               "PastureRecs.ClientID = LS_Moves.ClientID AND PastureRecs.MoveJobNo = LS_Moves.JobNo "
                               "AND PastureRecs.PdkID = LS_Moves.ToPdkID WHERE PastureRecs.PdkID = :p AND "
                               "PastureRecs.TheDate <= :d ORDER BY PastureRecs.TheDate DESC"),
                {{QStringLiteral("p"), outPdk->AsInteger()}, {QStringLiteral("d"), R.Date}});
            // Without an earlier record the area is 0, and the row keeps the full area and 100
            // percent set in the first pass.
            const double a = last->IsEmpty() ? 0 : last->Field(0)->AsFloat();
            if (a != 0) {
                const double actual = work->FieldByName(QStringLiteral("ActualArea"))->AsFloat();
                work->FieldByName(QStringLiteral("Area"))->SetAsFloat(a);
                // Rounded to a whole percent: an earlier area of 3 in a paddock of 8 is 37.5 and
                // shows as 38, while Area keeps the exact 3.
                work->FieldByName(QStringLiteral("AreaPercentage"))
                    ->SetAsFloat(std::round(PercentageOfArea(a, actual)));
            }
        }
        work->FieldByName(QStringLiteral("ToArea"))->SetAsFloat(aarea);
        work->FieldByName(QStringLiteral("ToAreaPercentage"))->SetAsFloat(100);
        work->FieldByName(QStringLiteral("ToActualArea"))->SetAsFloat(aarea);
        work->Post();
        work->Next();
    }
    if (!R.ReloadSaved || R.MoveJobNo <= 0)
        return;
    std::unique_ptr<TovQuery> saved =
        LSBoundSQL::Open(QStringLiteral("SELECT PdkID, Tdm, PGR, Area FROM PastureRecs WHERE MoveJobNo = :m"),
                         {{QStringLiteral("m"), R.MoveJobNo}});
    for (saved->First(); !saved->Eof(); saved->Next()) {
        const int pdk = saved->Field(0)->AsInteger();
        // A saved record does not say which side it came from, so its paddock ID is compared with
        // both sides of every work row.
        for (work->First(); !work->Eof(); work->Next())
            for (const bool in : {false, true}) {
                const QString p = in ? QStringLiteral("To") : QString();
                const TField *id = work->FieldByName(p + QStringLiteral("PdkID"));
                if (id->IsNull() || id->AsInteger() != pdk)
                    continue;
                work->Edit();
                // Null values are skipped so that they don't overwrite what the row already shows.
                // A growth rate of 0 is skipped too, which leaves that field blank, in line with
                // AppendCover storing 0 as null.
                const auto copy = [&](int From, const QString &To, bool SkipZero) {
                    const TField *f = saved->Field(From);
                    if (!f->IsNull() && !(SkipZero && f->AsFloat() == 0))
                        work->FieldByName(p + To)->SetAsFloat(f->AsFloat());
                };
                copy(1, QStringLiteral("Tdm"), false);
                copy(2, QStringLiteral("PGR"), true);
                copy(3, QStringLiteral("Area"), false);
                work->Post();
            }
    }
}

int WorkRowCount()
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM PastureCoversWork"), 0,
                                   dbUtil::CurrentWorkAlias);
}

// Counts rows whose mass is null, zero or negative, whatever their growth rate. The paddock name
// test leaves out the empty half of an unpaired movement row.
int CountMissingResults(bool OutSide)
{
    return dbUtil::GetSQLIntegerEx(
        OutSide ? QStringLiteral("SELECT COUNT(*) FROM PastureCoversWork WHERE ((Tdm IS NULL) OR (Tdm <= 0)) AND "
                                 "PaddockName IS NOT NULL")
                : QStringLiteral("SELECT COUNT(*) FROM PastureCoversWork WHERE ((ToTdm IS NULL) OR (ToTdm <= 0)) AND "
                                 "ToPaddockName IS NOT NULL"),
        0, dbUtil::CurrentWorkAlias);
}

void SaveCovers(int MoveJobNo, TDateTime Date)
{
    // The connection is opened first if needed, because the transaction has to start on an open
    // database. StartTransaction stands outside the try, so when it fails no rollback is
    // attempted.
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (!db->Connected())
        db->Open();
    db->StartTransaction();
    try {
        // The time of day is dropped here, so the records, the season and the diary all work with
        // the plain date.
        WriteCovers(MoveJobNo, SysUtils::DateOf(Date));
        db->Commit();
    } catch (...) {
        // The rollback runs only while a transaction is still open, and the original exception is
        // then passed on for the caller to report.
        if (db->InTransaction())
            db->Rollback();
        throw;
    }
}

} // namespace LSPastureCovers
