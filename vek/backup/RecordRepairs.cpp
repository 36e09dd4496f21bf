/*
 * Repairs livestock, labour cost and crop code rows directly in the client database. Each repair
 * first commits a transaction left open, then reads the rows at fault from a query and writes them
 * back through bound SQL inside RunInTransaction. The livestock repair runs as a complete dialogue
 * with question, progress and closing message, while the other two do their work silently and hand
 * back counts and a list of affected paddock-seasons. Those entries are texts built by
 * AffectedKey, kept unique by AddAffected and taken apart again by SplitAffectedKey.
 */
#include "vek/backup/RecordRepairs.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LADiary.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"

#include <QRegularExpression>

#include <cmath>
#include <QScopeGuard>

namespace RecordRepairs {

namespace {

// Explanation is joined straight to the closing question, so a non-empty one has to bring its own
// trailing blank lines. Any answer other than Yes counts as a refusal.
bool Proceed(const QString &Title, const QString &Explanation)
{
    return VekMessage::AskYesNoNoDefault(Title, QStringLiteral("Confirmation"),
                                         Title + QStringLiteral("\n\n") + Explanation +
                                             QStringLiteral("Do you wish to proceed?"),
                                         VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
}

void Done(const QString &Title, const QString &Text)
{
    VekMessage::ShowMessageBox(Title, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// The saved query groups the stocking rows by mob, paddock, dates and tally and keeps the groups of more than one
// job, with the highest job number as MaxJobNo.
const QString kDuplicateStockings = QStringLiteral("SELECT * FROM qryP2PLSDups");

} // namespace

// Without a main window there is nothing to caption, and the guard does nothing.
TStatusText::TStatusText(const QString &Text)
{
    if (TMainWindowHooks *main = Scafold::ScafoldForm())
        main->SetProgressCaption(Text);
}

TStatusText::~TStatusText()
{
    if (TMainWindowHooks *main = Scafold::ScafoldForm())
        main->SetProgressCaption(QString());
}

// Works in two stages: the duplicate groups are removed one transaction at a time, then the whole
// of the livestock tables is tidied in a second kind of transaction before the diary is rebuilt.
// Errors end in the catch below and are not passed on to the caller.
void FixP2PLivestockDuplicates()
{
    const QString title = QString::fromLatin1(kLivestockTitle);
    if (Version::CropOnlyEdition())
        return;
    if (!Proceed(title, QString()))
        return;
    ovData::Initialise();
    Global::BeginBusyCursor();
    // Declared outside the try, so the cursor and the progress bar are put back on the error path
    // too, after the catch has shown its message.
    const auto idle = qScopeGuard([] {
        Global::ResetBusyCursor();
        dbUtil::HideStatusBarProgress();
    });
    const TStatusText status(QStringLiteral("Fixing Duplicate Livestock Records"));
    TDatabase *db = dbUtil::MainDatabaseObject();
    try {
        // Work somebody left uncommitted is kept, and the repair's own transactions then start
        // from a clean boundary.
        if (db->InTransaction())
            db->Commit();
        int groups = 0;
        {
            // The rows are counted by walking them, in a block of its own so that the query is
            // closed before the deletes begin.
            std::unique_ptr<TovQuery> all = dbUtil::OpenBoundQuery(kDuplicateStockings, {});
            for (all->First(); !all->Eof(); all->Next())
                ++groups;
        }
        dbUtil::UpdateStatusBarProgress(0, groups);
        // The group query is read again after each group: a repaired group is gone from it.
        for (int done = 0; done <= groups; ++done) {
            // The loop makes at most groups + 1 passes, so a group that the deletes do not clear
            // cannot keep it running for ever. With 2 groups, passes 0 and 1 repair them and pass
            // 2 finds no row and breaks.
            std::unique_ptr<TovQuery> group = dbUtil::OpenBoundQuery(kDuplicateStockings, {});
            if (group->Eof())
                break;
            // The three values are copied out here because the query they come from is closed
            // before the deletes run.
            const dbUtil::TBoundValues key = {
                {QStringLiteral("J"), group->FieldByName(QStringLiteral("MaxJobNo"))->AsInteger()},
                {QStringLiteral("M"), group->FieldByName(QStringLiteral("MobID"))->AsInteger()},
                {QStringLiteral("P"), group->FieldByName(QStringLiteral("PdkID"))->AsInteger()}};
            group.reset();
            const QString condition = QStringLiteral("where (Jobno = :J) and (mobid = :M) and (pdkid = :P)");
            dbUtil::RunInTransaction(db, [&] {
                for (const char *table : {"ls_mobstats", "ls_mobrecs", "ls_splits", "ls_matesires", "ls_stkdpdks"})
                    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 ").arg(QLatin1String(table)) + condition, key);
                QString moves = QStringLiteral("DELETE FROM ls_moves ") + condition;
                // The moves table holds the paddock under another column name. The condition
                // becomes "where (Jobno = :J) and (mobid = :M) and (FromPdkID = :P)"; the
                // parameter names are untouched, so the same key binds.
                moves.replace(QRegularExpression(QStringLiteral("pdkid"), QRegularExpression::CaseInsensitiveOption),
                              QStringLiteral("FromPdkID"));
                dbUtil::ExecBoundSQL(moves, key);
            });
            dbUtil::UpdateStatusBarProgress(1, done + 1);
        }
        // The bar starts again with five steps: the one UPDATE and the four DELETE statements
        // below.
        dbUtil::UpdateStatusBarProgress(0, 5);
        dbUtil::RunInTransaction(db, [] {
            // Runs over the whole table, not just the repaired mobs. Nz makes an empty column
            // count as 0: RationsSA 5 with an empty RationsReinst gives Rations 5.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ls_mobstats SET Rations = Nz(RationsSA, 0) - "
                                                "Nz(RationsReinst, 0), Deaths = Nz(DeathsSA, 0) - Nz(DeathsReinst, 0), "
                                                "Losses = Nz(LossesSA, 0) - Nz(Found, 0), Strays = Nz(StraysIn, 0) - "
                                                "Nz(StraysOut, 0), Corrections = Nz([Add], 0) - Nz([Remove], 0)"),
                                 {});
            dbUtil::UpdateStatusBarProgress(1, 1);
            int step = 1;
            // The order matters: stocking rows that are not current and have no out date go first,
            // because the three statements after it keep rows according to the job numbers still
            // left in ls_stkdpdks.
            for (const char *sql :
                 {"DELETE FROM ls_stkdpdks WHERE ([Current] = 0) AND ((OutDate IS NULL) OR (OutDate <= 0))",
                  "DELETE FROM ls_mobstats WHERE (jobno NOT IN (SELECT jobno FROM ls_stkdpdks))",
                  "DELETE FROM ls_moves WHERE (jobno NOT IN (SELECT jobno FROM ls_stkdpdks))",
                  "DELETE FROM ls_splits WHERE (jobno NOT IN (SELECT jobno FROM ls_stkdpdks))"}) {
                dbUtil::ExecBoundSQL(QString::fromLatin1(sql), {});
                dbUtil::UpdateStatusBarProgress(1, ++step);
            }
        });
        // A registered rebuild replaces the diary's own one. Either runs after the transaction, so
        // the diary is built from the repaired rows.
        if (auto &rebuild = Registry::Entry<TDiaryRebuild>())
            rebuild();
        else
            LADiary::RebuildLADiary(0, true, false, true);
        Done(title, QStringLiteral("Process Complete"));
    } catch (...) {
        // The busy cursor goes before the error message appears, as the scope guard would clear it
        // too late for that.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), title);
    }
}

// The marks keep the parts apart: paddock 12, season 2020, PABRID 5 and type 3 give
// "12KRN!2020KRN@5KRN*3".
QString AffectedKey(int PdkID, const QString &Year, int PABRID, int PABRType)
{
    return QString::number(PdkID) + QStringLiteral("KRN!") + Year + QStringLiteral("KRN@") + QString::number(PABRID) +
           QStringLiteral("KRN*") + QString::number(PABRType);
}

// Expects the three marks in the order AffectedKey writes them; each 4 is the length of a mark.
// For "12KRN!2020KRN@5KRN*3" the marks stand at 2, 10 and 15, so the year is the 4 characters from
// 6, the PABRID the 1 character from 14 and the type the rest from 19.
TAffected SplitAffectedKey(const QString &Key)
{
    TAffected a;
    const int year = Key.indexOf(QStringLiteral("KRN!"));
    const int plan = Key.indexOf(QStringLiteral("KRN@"), year + 4);
    const int type = Key.indexOf(QStringLiteral("KRN*"), plan + 4);
    a.PdkID = Key.left(year).toInt();
    a.Year = Key.mid(year + 4, plan - year - 4);
    a.PABRID = Key.mid(plan + 4, type - plan - 4).toInt();
    a.PABRType = Key.mid(type + 4).toInt();
    return a;
}

void AddAffected(QStringList &Affected, const QString &Key)
{
    if (!Affected.contains(Key))
        Affected << Key;
}

QString RoundedCost(double Value)
{
    // A hair's nudge away from zero keeps 2.675 (stored as 2.67499...) rounding up, as it reads.
    const double scaled = Value * 100.0;
    // A scaled 267.49999999 becomes 267.50000009 and rounds to 268, which gives 2.68; the negative
    // value mirrors it to -2.68.
    const double rounded = std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100.0;
    return QString::number(rounded, 'f', 2);
}

// Adds to the caller's Fixed and Affected without clearing them first. The cost written is the
// rounded text turned back into a number, so the stored value carries two decimals.
void FixLabourCosts(int &Fixed, QStringList &Affected)
{
    ovData::Initialise();
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (db->InTransaction())
        db->Commit();
    dbUtil::RunInTransaction(db, [&] {
        std::unique_ptr<TovQuery> costs = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM FixLabrCosts"), {});
        dbUtil::UpdateStatusBarProgress(0, costs->RecordCount());
        for (costs->First(); !costs->Eof(); costs->Next()) {
            // Counted before the test below, so that skipped rows move the bar as well and it can
            // reach the record count.
            dbUtil::UpdateStatusBarProgress(2, 1);
            if (costs->FieldByName(QStringLiteral("TotCst"))->AsFloat() <= 0)
                continue;
            // Table, field and key names come from the saved query; the values are bound.
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE %1 SET %2 = :V WHERE (JobNo = :J) AND (%3 = :K)")
                    .arg(costs->FieldByName(QStringLiteral("TableName"))->AsString(),
                         costs->FieldByName(QStringLiteral("FieldName"))->AsString(),
                         costs->FieldByName(QStringLiteral("KeyFieldName"))->AsString()),
                {{QStringLiteral("V"), RoundedCost(costs->FieldByName(QStringLiteral("CostPerHa"))->AsFloat()).toDouble()},
                 {QStringLiteral("J"), costs->FieldByName(QStringLiteral("JobNo"))->AsInteger()},
                 {QStringLiteral("K"), costs->FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger()}});
            ++Fixed;
            // A cost without a paddock or a season is still written and counted; it just has no
            // paddock-season to report.
            const int pdk = costs->FieldByName(QStringLiteral("PdkID"))->AsInteger();
            const QString year = costs->FieldByName(QStringLiteral("Year"))->AsString();
            if (pdk > 0 && !year.isEmpty())
                AddAffected(Affected, AffectedKey(pdk, year, costs->FieldByName(QStringLiteral("APABRID"))->AsInteger(),
                                                  costs->FieldByName(QStringLiteral("APABRType"))->AsInteger()));
        }
        // The reading query is closed before the two statements that rewrite the record tables.
        costs.reset();
        // Must follow the loop, since it sums the Labour and Contract values just written. Costs
        // of 2 + 3 + 0 + 5 on an area of 10 give 100, or 50 with a YRPercent of 50; an empty or
        // zero percentage counts as the full amount.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MachRecs SET TotCst = (Nz(OHeads, 0) + Nz(Fuel, 0) + Nz(Contract, "
                                            "0) + Nz(Labour, 0)) * Nz(Area, 0) * IIf(Nz(YRPercent, 0) > 0, YRPercent / "
                                            "100, 1)"),
                             {});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ManuRecs SET TotCst = (Nz(Contract, 0) + Nz(Labour, 0)) * Nz(Area, "
                                            "0) * IIf(Nz(YRPercent, 0) > 0, YRPercent / 100, 1)"),
                             {});
    });
}

namespace {

// A crop of a paddock and season. PABRID is 0 for rows of CropStats and the BudgetID for rows of
// CropStats_Budget, which lets one list serve both.
struct TCrop {
    int PABRID = 0, PdkID = 0, CropID = 0, VarietyID = 0;
    QString Year, CropCode;
    double Area = 0;
};

bool TableHasField(const QString &Table, const QString &Field)
{
    TStringList names;
    dbUtil::MainDatabaseObject()->GetFieldNames(Table, names);
    for (int i = 0; i < names.Count(); ++i)
        if (names[i].compare(Field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Loads the known crops and the invalid rows completely before it changes anything, so the updates
// cannot disturb the queries that chose them.
void FixInvalidCropCodes(int &Fixed, int &Reset, QStringList &Affected)
{
    ovData::Initialise();
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (db->InTransaction())
        db->Commit();
    QList<TCrop> crops;
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("Select ") + QStringLiteral("0") + QStringLiteral(" as PABRID, ") +
                QStringLiteral("PdkID,Year,CropCode, CropID,VarietyID, Area from CropStats ") +
                QStringLiteral("UNION ALL ") +
                QStringLiteral("Select BudgetID as PABRID, PdkID,Year,CropCode, CropID,VarietyID, Area ") +
                QStringLiteral("from CropStats_Budget"),
            {});
        for (q->First(); !q->Eof(); q->Next())
            crops << TCrop{q->FieldByName(QStringLiteral("PABRID"))->AsInteger(),
                           q->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                           q->FieldByName(QStringLiteral("CropID"))->AsInteger(),
                           q->FieldByName(QStringLiteral("VarietyID"))->AsInteger(),
                           q->FieldByName(QStringLiteral("Year"))->AsString(),
                           q->FieldByName(QStringLiteral("CropCode"))->AsString(),
                           q->FieldByName(QStringLiteral("Area"))->AsFloat()};
    }
    // A template in which each %s stands for a table name. Both joins are outer ones, so a record
    // is reported when its code is found neither in CropStats nor in its budget's crops; the codes
    // "#" and "@" are left alone.
    const QString format = QStringLiteral(
        "SELECT \"%s\" as TableName, %s.PdkID, %s.Year, %s.CropCode, %s.PABRID, PABR.PABRType FROM ((%s INNER JOIN PABR "
        "ON %s.PABRID = PABR.PABRID) LEFT JOIN CropStats ON (%s.CropCode = CropStats.CropCode) AND (%s.Year = "
        "CropStats.Year) AND (%s.PdkID = CropStats.PdkID)) LEFT JOIN CropStats_Budget ON (%s.CropCode = "
        "CropStats_Budget.CropCode) AND (%s.Year = CropStats_Budget.Year) AND (%s.PdkID = CropStats_Budget.PdkID) AND "
        "(%s.PABRID = CropStats_Budget.BudgetID) WHERE (%s.CropCode <> \"#\") And (%s.CropCode <> \"@\") AND "
        "(IIf(CropStats.CropCode Is Null,CropStats_Budget.CropCode, CropStats.CropCode) Is Null)");
    const QString invalidSQL =
        PadGlobals::BuildSQLFromAllCroppingRecs(format, QStringLiteral("UNION ALL"), QStringList{QStringLiteral("CropRecs")}, 0);
    struct TInvalid {
        QString Table, Year, CropCode;
        int PdkID = 0, PABRID = 0, PABRType = 0;
    };
    QList<TInvalid> invalid;
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(invalidSQL, {});
        // Read by position, and the struct lists its texts first: columns 0, 2 and 3 are table,
        // season and crop code, then 1, 4 and 5 are paddock, PABRID and type.
        for (q->First(); !q->Eof(); q->Next())
            invalid << TInvalid{q->Fields().Field(0)->AsString(), q->Fields().Field(2)->AsString(),
                                q->Fields().Field(3)->AsString(), q->Fields().Field(1)->AsInteger(),
                                q->Fields().Field(4)->AsInteger(), q->Fields().Field(5)->AsInteger()};
    }
    dbUtil::UpdateStatusBarProgress(0, int(invalid.size()));
    static const QStringList byVariety = {QStringLiteral("HarvRecs"), QStringLiteral("HarvRecsOther")};
    static const QStringList firstCrop = {QStringLiteral("SoilRecs"), QStringLiteral("LeafRecs"), QStringLiteral("SapRecs"),
                                          QStringLiteral("NutrientRecs"), QStringLiteral("CMonRecs")};
    for (const TInvalid &row : invalid) {
        dbUtil::UpdateStatusBarProgress(2, 1);
        // The tables differ in their columns, so a missing one is found out here and the read
        // below uses 0 for the area or -1 for the ids instead of asking for a field that is not
        // there.
        const bool hasArea = TableHasField(row.Table, QStringLiteral("Area"));
        const bool hasCrop = TableHasField(row.Table, QStringLiteral("CropID"));
        const bool hasVariety = TableHasField(row.Table, QStringLiteral("VarietyID"));
        // Matches the PABRID convention of TCrop: PABRID 7 of type 3 looks among the crops of
        // budget 7, PABRID 7 of another type among the actual crops under 0.
        const int plan = row.PABRType == 3 ? row.PABRID : 0;
        // Counted locally and added to the totals after the transaction, so a group that is rolled
        // back does not count.
        int fixed = 0, reset = 0;
        dbUtil::RunInTransaction(db, [&] {
            struct TRecord {
                qint64 Row = 0;
                QString Code;
                double Area = 0;
                int CropID = -1, VarietyID = -1;
            };
            QList<TRecord> list;
            {
                // The row id is read along with the columns because it identifies a record in
                // whichever table this is, without knowing that table's key.
                std::unique_ptr<TovQuery> records = dbUtil::OpenBoundQuery(
                    QStringLiteral("SELECT rowid AS RowNo, * FROM [%1]").arg(row.Table) +
                        PABR::BuildPABRIDPdkIDYearCropCodeWhere(row.PABRID, row.PdkID, row.Year, row.CropCode, true),
                    {});
                for (records->First(); !records->Eof(); records->Next())
                    list << TRecord{records->FieldByName(QStringLiteral("RowNo"))->AsLargeInt(),
                                    records->FieldByName(QStringLiteral("CropCode"))->AsString(),
                                    hasArea ? records->FieldByName(QStringLiteral("Area"))->AsFloat() : 0,
                                    hasCrop ? records->FieldByName(QStringLiteral("CropID"))->AsInteger() : -1,
                                    hasVariety ? records->FieldByName(QStringLiteral("VarietyID"))->AsInteger() : -1};
            }
            for (const TRecord &r : list) {
                const TCrop *match = nullptr;
                for (const TCrop &c : crops) {
                    if (c.PABRID != plan || c.PdkID != row.PdkID || c.Year != row.Year)
                        continue;
                    // The first crop that passes wins. Areas must be exactly equal: with crops of
                    // 25 and 40, a record of 40 takes the second.
                    const bool found = byVariety.contains(row.Table, Qt::CaseInsensitive)
                                           ? c.CropID == r.CropID && c.VarietyID == r.VarietyID
                                       : firstCrop.contains(row.Table, Qt::CaseInsensitive) ? true
                                                                                            : c.Area == r.Area;
                    if (found) {
                        match = &c;
                        break;
                    }
                }
                const QString code = match ? match->CropCode : QStringLiteral("#");
                ++(match ? fixed : reset);
                // A record that already holds the code is counted but not written again.
                if (r.Code.compare(code, Qt::CaseInsensitive) != 0)
                    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE [%1] SET CropCode = :C WHERE rowid = :R").arg(row.Table),
                                         {{QStringLiteral("C"), code}, {QStringLiteral("R"), r.Row}});
            }
        });
        Fixed += fixed;
        Reset += reset;
        // The key carries plan and not the record's own PABRID, so records of PABRID 7 and 9, both
        // of type 1, share one entry for their paddock and season.
        AddAffected(Affected, AffectedKey(row.PdkID, row.Year, plan, row.PABRType));
    }
}

} // namespace RecordRepairs
