/*
 * Keeps the vine rows chosen for a job and its staff lines, and totals their area, row count and
 * plants. Stored rows are joined to the layout and loaded into work tables of the same names; on
 * saving, job rows replace the stored ones under JobNo and labour rows are added under their new
 * work key. Totals come from a work table or, when it has no selected rows, from the layout rows
 * that Filter_Areas lets through for the current user and client. The functions that load, store
 * or delete row records do nothing while RowTrackingOn is false.
 */
#include "vek/records/VineRows.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/UnitInfo.h"
#include "platform/db/DB.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/base/Errors.h"

#include <cmath>

namespace PadGlobals {

namespace {

// True for crop-only use without viticulture; it switches off both row tracking and the logging of
// edits and deletes.
bool Sedrowick()
{
    const Version::TVersionFlags &f = Version::Flags();
    return f.UseCropOnly && !f.UseViticulture;
}

// An id of 0 means the current user: GetUserID first, then SessionUserID. Filter_Areas is written
// and read through this same choice, so both sides agree on whose rows they mean.
int UserOrSession(int UserID)
{
    if (UserID > 0)
        return UserID;
    const int user = MultiClient::GetUserID();
    return user > 0 ? user : MultiClient::SessionUserID();
}

int ClientOrCurrent(int ClientID)
{
    return ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
}

// A plant spacing at or below a millionth (or none) counts as 1.
double PlantSpacingOf(double Spacing)
{
    // Rounding comes first: 0.0000004 becomes 0 and yields 1, as does any negative spacing, while
    // 0.5 stays 0.5. The factor 1 leaves a row's area at plants times row spacing instead of
    // wiping it out.
    const double rounded = Global::RoundToDecimals(6, Spacing);
    return rounded <= 0.000001 ? 1.0 : rounded;
}

// Any exception from the statement ends here, so a clean-up cannot interrupt the work around it,
// and the caller cannot tell that it failed.
void ExecIgnoringErrors(const QString &SQL, const QString &Alias)
{
    try {
        dbUtil::ExecSQLOnAlias(SQL, Alias);
    } catch (...) {
        // The work copies are scratch tables: a failed clean-up leaves nothing a later load does not replace.
    }
}

// Where is joined straight onto the table name and must begin with a space. The log selects the
// rows as they stand, so call this after they have been written.
void LogEdits(const QString &Table, const QString &Where)
{
    if (Sedrowick())
        return;
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->LogEditsForSQL(Table, QStringLiteral("SELECT * FROM ") + Table + Where);
}

// Rows summed as modes 1 and 2 do.
void SumRows(TDataSet *Rows, double &Area, int &RowCount, int &Plants)
{
    // The scale turns the product of the spacings into the user's area unit. 100 plants at row
    // spacing 3 and plant spacing 2 with a scale of 10000 give 100 * 3 * 2 / 10000 = 0.06.
    const double scale = AreaScale();
    double area = 0;
    for (Rows->First(); !Rows->Eof(); Rows->Next()) {
        const int plants = Rows->FieldByName(QStringLiteral("VineSpace"))->AsInteger();
        TField *spacingField = Rows->FindField(QStringLiteral("RowSpacing"));
        if (!spacingField)
            throw Exception(QStringLiteral("Field \"RowSpacing\" not found???"));
        double rowSpacing = 0;
        // The spacing may arrive as text or as a number. Text is trimmed and must parse, so an
        // empty text raises here instead of quietly counting as 0.
        if (spacingField->DataType() == ftString || spacingField->DataType() == ftWideString) {
            bool ok = false;
            rowSpacing = SysUtils::Trim(spacingField->AsString()).toDouble(&ok);
            if (!ok)
                throw Exception(QStringLiteral("Field \"RowSpacing\" found but cannot convert to Float??? - ") +
                                spacingField->AsString());
        } else {
            rowSpacing = spacingField->AsFloat();
        }
        TField *plantField = Rows->FindField(QStringLiteral("PlantsPerMetre"));
        // The value multiplies the area as a distance between plants, whatever its name suggests.
        // A missing or null field passes 0, which PlantSpacingOf turns into 1.
        const double plantSpacing = PlantSpacingOf(plantField && !plantField->IsNull() ? plantField->AsFloat() : 0);
        area += plants * rowSpacing * plantSpacing / scale;
        // The row count and the plants are added to what the caller passed, whereas Area is
        // overwritten at the end, so the caller must set both counts to 0 beforehand.
        ++RowCount;
        Plants += plants;
    }
    // Rounded once on the sum: ten rows of 0.0004 give 0.004, where rounding row by row would give
    // 0.
    Area = Global::RoundToDecimals(3, area);
}

// The perennial crops of the job's areas: a whole-paddock area stands for every planting of the paddock.
std::unique_ptr<TAreaList> PerennialAreasOfJob()
{
    // Without a job list the result is an empty list, not a null pointer, so callers can loop over
    // it directly.
    auto list = std::make_unique<TAreaList>();
    const TAreaList *job = WizardData().AreaList.get();
    if (!job)
        return list;
    for (int i = 0; i < job->Count(); ++i) {
        const TAreaInfo *a = job->Items(i);
        // These two crop codes stand for the whole paddock. If it has plantings 5 and 8, the area
        // yields two copies that differ in PerennialID alone and keep the code. An area with
        // another code and no planting is left out.
        if (a->CropCode == QLatin1String("#") || a->CropCode == QLatin1String("@")) {
            std::unique_ptr<TovQuery> plantings = dbUtil::OpenQuery(
                QStringLiteral("SELECT AutoRecID FROM PerennialCrops WHERE (ClientID = %1) AND (PdkID = %2)")
                    .arg(MultiClient::CurrentClientID)
                    .arg(a->PdkID),
                dbUtil::ooReRaise);
            for (plantings->First(); !plantings->Eof(); plantings->Next()) {
                auto p = std::make_unique<TAreaInfo>();
                p->Assign(*a);
                p->PerennialID = plantings->Field(0)->AsInteger();
                list->Add(std::move(p));
            }
        } else if (a->PerennialID > 0) {
            auto p = std::make_unique<TAreaInfo>();
            p->Assign(*a);
            list->Add(std::move(p));
        }
    }
    return list;
}

// Copies rows read on one database into a table of another with bound values (no file path in any statement):
// the columns named in Columns from the row, the Fixed ones from their functions.
using TFixed = QList<std::pair<QString, std::function<QVariant()>>>;
void CopyRows(TDataSet *From, const QString &Table, const QStringList &Columns, const TFixed &Fixed,
              const QString &Alias)
{
    // Each name serves as column and as parameter, so Columns and Fixed must not share one, or the
    // INSERT would list that column twice.
    QStringList names = Columns, params;
    for (const auto &f : Fixed)
        names << f.first;
    for (const QString &c : names)
        params << QLatin1Char(':') + c;
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Table, names.join(QStringLiteral(", ")), params.join(u','));
    for (From->First(); !From->Eof(); From->Next()) {
        TovQuery insert;
        insert.SetDatabaseName(Alias);
        insert.SetSQL(sql);
        for (const QString &c : Columns) {
            TField *f = From->FieldByName(c);
            insert.ParamByName(c).SetValue(f->IsNull() ? QVariant() : f->Value());
        }
        // The functions are called again for each row, which is how every saved row gets a URI of
        // its own.
        for (const auto &f : Fixed)
            insert.ParamByName(f.first).SetValue(f.second());
        insert.ExecSQL();
    }
}

// These four columns identify a layout row. Saving takes them from the work copy but none of the
// layout figures, since LoadRows joins VineSpace, the spacings and the rest in again.
const QStringList kRowIDs = {QStringLiteral("PdkID"), QStringLiteral("PerennialID"), QStringLiteral("SectionID"),
                             QStringLiteral("RowID")};

// The stored rows of a condition joined to their layout rows, into the work copy (rows whose layout row is gone
// are not loaded).
void LoadRows(const QString &Table, const QString &Where, bool Labour)
{
    // The stored table and its work copy share one name; the database alias alone tells them
    // apart.
    const QString t = Table;
    QString columns = QStringLiteral("%1.JobNo, %1.PdkID, %1.PerennialID, %1.SectionID, %1.RowID, %1.URI, "
                                     "D.SectionNumber, D.RowNumber, D.VineSpace, D.RowSpacing, D.PlantsPerMetre, "
                                     "D.AArea, D.PerennialArea")
                          .arg(t);
    if (Labour)
        columns += QStringLiteral(", %1.WorkRecsKey, %1.LabrID").arg(t);
    // Where has to put the table name before its columns, because the join brings PdkID,
    // PerennialID, SectionID and RowID in from both sides and a bare name would be ambiguous.
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT %1 FROM %2 INNER JOIN PerennialRowSectionDetails AS D ON (%2.RowID = D.RowID) AND "
                       "(%2.SectionID = D.SectionID) AND (%2.PerennialID = D.PerennialID) AND (%2.PdkID = D.PdkID) "
                       "WHERE %3")
            .arg(columns, t, Where),
        dbUtil::ooReRaise);
    // CopyRows looks each of these names up in the opened row, so a column added here must be
    // added to the SELECT above as well, and must exist in the work table.
    QStringList names = kRowIDs;
    names << QStringLiteral("JobNo") << QStringLiteral("URI") << QStringLiteral("SectionNumber")
          << QStringLiteral("RowNumber") << QStringLiteral("VineSpace") << QStringLiteral("RowSpacing")
          << QStringLiteral("PlantsPerMetre") << QStringLiteral("AArea") << QStringLiteral("PerennialArea");
    if (Labour)
        names << QStringLiteral("WorkRecsKey") << QStringLiteral("LabrID");
    // Loaded rows start out selected, because mode 0 of CalcSelectedVineRowTotals and the job form
    // of BuildRowDetailsSQL leave out rows whose IsSelected is 0.
    CopyRows(rows.get(), t, names, {{QStringLiteral("IsSelected"), [] { return QVariant(true); }}},
             dbUtil::CurrentWorkAlias);
}

} // namespace

// The divisor from spacing products to the area unit in use. With no unit, or a scale of 0 or
// less, it is 10000, so a product of 20000 counts as 2 and a division by zero cannot occur.
double AreaScale()
{
    const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
    return unit && unit->ConvertToScale > 0 ? unit->ConvertToScale : 10000.0;
}

std::unique_ptr<TAreaList> FillJobPerennialAreaList()
{
    return PerennialAreasOfJob();
}

bool RowTrackingOn()
{
    return Version::Flags().Horticulture && RowSelectionInUse && !Sedrowick();
}

// Ids of 0 mean the current user and client. AllClients drops the client condition but keeps the
// user one, so the filters of other users stay.
void ClearAreaFilterTable(int UserID, int ClientID, bool AllClients)
{
    QString sql = QStringLiteral("DELETE FROM Filter_Areas WHERE (Filter_Areas.UserID = %1)").arg(UserOrSession(UserID));
    if (!AllClients)
        sql += QStringLiteral(" AND (Filter_Areas.ClientID = %1)").arg(ClientOrCurrent(ClientID));
    ExecIgnoringErrors(sql, dbUtil::CurrentDataAlias);
}

bool PopulateAreaFilterTableFromAreaList(const TAreaList *AreaList, int ClientID, int UserID)
{
    try {
        // A null AreaList means the job's own list. If that is null too, the exception is caught
        // below, shown, and becomes a result of false.
        const TAreaList *list = AreaList ? AreaList : WizardData().AreaList.get();
        if (!list)
            throw Exception(QStringLiteral("PadGlobals.PopulateAreaFilterTableFromAreaList() - AreaList is nil!?"));
        const int user = UserOrSession(UserID), client = ClientOrCurrent(ClientID);
        // Clearing comes first, so that areas left by an earlier call do not let extra rows
        // through the join.
        ClearAreaFilterTable(user, client, false);
        QSet<QString> written;
        for (int i = 0; i < list->Count(); ++i) {
            const TAreaInfo *a = list->Items(i);
            // Areas equal in farm, paddock, year, crop code and planting are written once. The
            // same planting in two years still gives two filter rows.
            const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                    .arg(QString::number(a->FarmID), QString::number(a->PdkID), a->Year, a->CropCode,
                                         QString::number(a->PerennialID));
            if (written.contains(key))
                continue;
            written.insert(key);
            TovQuery insert;
            insert.SetDatabaseName(dbUtil::CurrentDataAlias);
            insert.SetSQL(QStringLiteral("INSERT INTO Filter_Areas (ClientID, UserID, FarmID, PdkID, [Year], CropCode, "
                                         "PerennialID) VALUES (%1, %2, %3, %4, :Year, :CropCode, %5)")
                              .arg(client)
                              .arg(user)
                              .arg(a->FarmID)
                              .arg(a->PdkID)
                              .arg(a->PerennialID));
            // The two texts are bound as parameters, so a quote inside a crop code cannot break
            // the statement.
            insert.ParamByName(QStringLiteral("Year")).SetAsString(a->Year);
            insert.ParamByName(QStringLiteral("CropCode")).SetAsString(a->CropCode);
            insert.ExecSQL();
        }
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("PadGlobals.PopulateAreaFilterTableFromAreaList()"));
        // The error has already been shown, so the caller has just the result to act on;
        // CalcSelectedVineRowTotals then leaves its totals at 0.
        return false;
    }
}

void BuildRowDetailsSQL(bool FromJob, QString &SQL)
{
    // The job form reads the selected rows of JobRowRecs under RowsJobNo, the key of the work
    // copy. The other form reads the layout and depends on Filter_Areas having been filled for
    // this user and client.
    if (FromJob) {
        SQL = QStringLiteral("SELECT DISTINCT PdkID, PerennialID, SectionID, RowID, VineSpace, RowSpacing, "
                             "PlantsPerMetre, SectionNumber, RowNumber, PerennialArea, AArea FROM JobRowRecs WHERE "
                             "(JobNo = %1) AND (IsSelected <> 0)")
                  .arg(WizardData().RowsJobNo);
        return;
    }
    const int client = MultiClient::CurrentClientID;
    // The join does not compare Year or CropCode, so a planting filtered for two years matches
    // each layout row twice. DISTINCT folds these again, which works because no Filter_Areas
    // column is selected; adding one could double the totals.
    SQL = QStringLiteral(
              "SELECT DISTINCT PerennialRowSectionDetails.ClientID, PerennialRowSectionDetails.FarmID, "
              "PerennialRowSectionDetails.PdkID, PerennialRowSectionDetails.PerennialID, "
              "PerennialRowSectionDetails.SectionID, PerennialRowSectionDetails.RowID, "
              "PerennialRowSectionDetails.VineSpace, PerennialRowSectionDetails.RowSpacing, "
              "PerennialRowSectionDetails.PlantsPerMetre, PerennialRowSectionDetails.SectionNumber, "
              "PerennialRowSectionDetails.RowNumber, PerennialRowSectionDetails.RowLength, "
              "PerennialRowSectionDetails.PerennialArea, PerennialRowSectionDetails.AArea FROM "
              "PerennialRowSectionDetails INNER JOIN Filter_Areas ON (PerennialRowSectionDetails.ClientID = "
              "Filter_Areas.ClientID) AND (PerennialRowSectionDetails.FarmID = Filter_Areas.FarmID) AND "
              "(PerennialRowSectionDetails.PdkID = Filter_Areas.PdkID) AND (PerennialRowSectionDetails.PerennialID = "
              "Filter_Areas.PerennialID) WHERE (PerennialRowSectionDetails.ClientID = %1) AND (Filter_Areas.ClientID = "
              "%1) AND (Filter_Areas.UserID = %2)")
              .arg(client)
              .arg(UserOrSession(0));
}

// Mode 0 totals the selected rows of a work table, mode 1 the layout rows of the filtered areas,
// and mode 2 layout rows with the spacings given by the caller. Any other mode leaves the totals
// at 0.
void CalcSelectedVineRowTotals(int Mode, const QString &WorkTable, const QString &Condition,
                               const QString &ExtraCondition, double RowSpacing, double PlantSpacing, double &Area,
                               int &Rows, int &Plants, TAreaList *AreaList)
{
    // Needed before SumRows, which adds to the counts, and for the paths that leave without
    // finding rows.
    Area = 0;
    Rows = 0;
    Plants = 0;
    Global::BeginBusyCursor();
    // True once this call has filled Filter_Areas itself. The exits clear the filter in that case
    // alone, so one prepared by the caller survives.
    bool filled = false;
    try {
        switch (Mode) {
        case 0: {
            if (WorkTable.isEmpty())
                throw Exception(QStringLiteral("Work Table not specified!"));
            // The same sum as SumRows, done by the database: a null VineSpace or RowSpacing counts
            // as 0, a missing or tiny PlantsPerMetre as 1. Change the two together, or modes 0 and
            // 1 will disagree.
            QString sql = QStringLiteral(
                              "SELECT COUNT(*) AS NumRows, SUM(IIF(VineSpace IS NULL,0,VineSpace)) AS NumPlants, SUM( "
                              "IIF(VineSpace IS NULL, 0, VineSpace) * IIF(RowSpacing IS NULL, 0, RowSpacing) * "
                              "IIF(PlantsPerMetre IS NULL OR PlantsPerMetre <= 0.000001, 1, PlantsPerMetre) / %1) AS "
                              "AreaSelected FROM %2 WHERE (IsSelected <> 0)")
                              .arg(dbUtil::FloatToSQL(AreaScale()), WorkTable);
            dbUtil::InsertSQLWhere(sql, Condition);
            dbUtil::InsertSQLWhere(sql, ExtraCondition);
            std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(sql, dbUtil::ooReRaise);
            // A total without grouping returns one row even when nothing matches, so the count,
            // not the end of the data, shows whether there were rows.
            const int count = q->Field(0)->AsInteger();
            if (count > 0) {
                Rows = count;
                Plants = q->Field(1)->AsInteger();
                Area = Global::RoundToDecimals(3, q->Field(2)->AsFloat());
            } else if (WorkTable.compare(QLatin1String("LabrRowRecs"), Qt::CaseInsensitive) == 0) {
                // A staff line without rows of its own counts the job's rows.
                Global::EndBusyCursor();
                // ExtraCondition is not passed on, so Condition alone narrows the job's rows. If
                // the job has no selected rows either, that call falls through to the layout in
                // turn.
                CalcSelectedVineRowTotals(0, QStringLiteral("JobRowRecs"), Condition, QString(), RowSpacing,
                                          PlantSpacing, Area, Rows, Plants, AreaList);
                return;
            } else {
                // The condition was written for a work table, but the layout query joins two
                // tables that both have these columns. "PdkID = 7" therefore becomes
                // "PerennialRowSectionDetails.PdkID = 7". The match needs one space before the
                // equals sign.
                QString qualified = Condition;
                for (const char *column : {"PdkID =", "PerennialID ="}) {
                    const QString plain = QLatin1String(column);
                    const QString full = QStringLiteral("PerennialRowSectionDetails.") + plain;
                    // Names that already carry the table are hidden behind a marker character
                    // first; otherwise the next replacement would put the table name in front of
                    // them twice.
                    qualified.replace(full, QStringLiteral("\x01"), Qt::CaseInsensitive);
                    qualified.replace(plain, full, Qt::CaseInsensitive);
                    qualified.replace(QStringLiteral("\x01"), full);
                }
                Global::EndBusyCursor();
                // With no selected rows to go by, all layout rows of the areas that meet the
                // condition are counted.
                CalcSelectedVineRowTotals(1, WorkTable, qualified, QString(), RowSpacing, PlantSpacing, Area, Rows,
                                          Plants, AreaList);
                return;
            }
            break;
        }
        case 1: {
            // The list itself is not read. A non-null AreaList says that the caller has already
            // filled Filter_Areas; a null one has it filled here from the job's areas.
            if (!AreaList) {
                std::unique_ptr<TAreaList> areas = PerennialAreasOfJob();
                filled = PopulateAreaFilterTableFromAreaList(areas.get(), 0, 0);
                areas->ClearAndFree();
                if (!filled)
                    break;
            }
            QString sql;
            BuildRowDetailsSQL(false, sql);
            dbUtil::InsertSQLWhere(sql, Condition);
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            SumRows(q.get(), Area, Rows, Plants);
            break;
        }
        case 2: {
            // The caller's spacings become constant columns under the names SumRows looks for, so
            // they take the place of stored ones. Filter_Areas plays no part here: Condition must
            // name the planting, or the rows of every planting are summed.
            QString sql = QStringLiteral("SELECT PerennialRowSections.PerennialID, PerennialRowSections.SectionID, "
                                         "PerennialRowDetail.RowID, PerennialRowDetail.VineSpace, %1 AS RowSpacing, %2 "
                                         "AS PlantsPerMetre FROM PerennialRowSections INNER JOIN PerennialRowDetail ON "
                                         "(PerennialRowSections.SectionID = PerennialRowDetail.SectionID) AND "
                                         "(PerennialRowSections.PerennialID = PerennialRowDetail.PerennialID) ")
                              .arg(dbUtil::FloatToSQL(RowSpacing), dbUtil::FloatToSQL(PlantSpacing));
            dbUtil::InsertSQLWhere(sql, Condition);
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            SumRows(q.get(), Area, Rows, Plants);
            break;
        }
        default:
            break;
        }
    } catch (...) {
        Global::EndBusyCursor();
        if (filled)
            ClearAreaFilterTable(0, 0, false);
        throw;
    }
    Global::EndBusyCursor();
    if (filled)
        ClearAreaFilterTable(0, 0, false);
}

double RowLengthFromPlantSpaces(int PlantSpaces, double PlantSpacing)
{
    return PlantSpaces * PlantSpacing;
}

// Reverses RowLengthFromPlantSpaces for whole numbers of spaces. Length 5 at spacing 2 is 2.5 and
// gives 2, while length 7 is 3.5 and gives 4.
int PlantSpacesFromRowLength(double PlantSpacing, double RowLength)
{
    // Dividing by zero would give a value that cannot be converted to an int.
    if (PlantSpacing == 0)
        return 0;
    // Halves go to the even neighbour (the default rounding mode).
    return int(std::nearbyint(RowLength / PlantSpacing));
}

int GetLabourRowPlantCount(int WorkRecsKey, int LabrID)
{
    const int plants = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT SUM(VineSpace) FROM LabrRowRecs WHERE (WorkRecsKey = %1) AND (LabrID = %2)")
            .arg(WorkRecsKey)
            .arg(LabrID),
        0, dbUtil::CurrentWorkAlias);
    // A staff line without plants of its own takes the job's selected plants, in line with the
    // fallback to JobRowRecs in mode 0.
    return plants > 0 ? plants : WizardData().SelectedPlants;
}

void DeleteStoredRowRecs(int JobNo, bool JobRows, bool LabourRows)
{
    if (!RowTrackingOn() || JobNo <= 0)
        return;
    const QString where = QStringLiteral(" WHERE (JobNo = %1) ").arg(JobNo);
    for (const auto &[table, chosen] : {std::pair{QStringLiteral("JobRowRecs"), JobRows},
                                        std::pair{QStringLiteral("LabrRowRecs"), LabourRows}}) {
        if (!chosen)
            continue;
        // Logging has to precede the delete, because the log finds the rows through a SELECT that
        // would return nothing afterwards.
        if (!Sedrowick())
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->LogDeletesForSQL(table, QStringLiteral("SELECT * FROM ") + table + where);
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM ") + table + where, dbUtil::CurrentDataAlias);
    }
}

// Clears the work copies, not the stored rows. These are kept under RowsJobNo, so pass that number
// and not JobNo.
void ClearRowWorkRecs(int JobNo, bool JobRows, bool LabourRows)
{
    if (!RowTrackingOn() || JobNo <= 0)
        return;
    if (JobRows)
        ExecIgnoringErrors(QStringLiteral("DELETE FROM JobRowRecs WHERE (JobNo = %1)").arg(JobNo), dbUtil::CurrentWorkAlias);
    if (LabourRows)
        ExecIgnoringErrors(QStringLiteral("DELETE FROM LabrRowRecs WHERE (JobNo = %1)").arg(JobNo), dbUtil::CurrentWorkAlias);
}

void UpdateJobRowDetails()
{
    if (!RowTrackingOn())
        return;
    const TWizardData &job = WizardData();
    // With no entered rows the stored ones stay untouched: they are neither deleted nor replaced.
    if (job.EntryRowCount > 0) {
        DeleteStoredRowRecs(job.JobNo, true, false);
        std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
            QStringLiteral("SELECT * FROM JobRowRecs WHERE (JobNo = %1) ").arg(job.RowsJobNo), dbUtil::ooReRaise);
        // Work rows are keyed by RowsJobNo and stored rows by JobNo, so the copy sets JobNo itself
        // instead of taking it from the row.
        const int jobNo = job.JobNo;
        CopyRows(rows.get(), QStringLiteral("JobRowRecs"), kRowIDs,
                 {{QStringLiteral("ClientID"), [] { return QVariant(MultiClient::CurrentClientID); }},
                  {QStringLiteral("JobNo"), [jobNo] { return QVariant(jobNo); }},
                  {QStringLiteral("URI"), [] { return QVariant(URI::GenerateURI()); }}},
                 dbUtil::CurrentDataAlias);
        LogEdits(QStringLiteral("JobRowRecs"), QStringLiteral(" WHERE (JobNo = %1)").arg(jobNo));
    }
    // Runs even when nothing was stored, and must come last because the copy above reads these
    // rows.
    ClearRowWorkRecs(job.RowsJobNo, true, false);
}

// WorkKey finds the staff line's rows in the work copy, and NewWorkRecsKey is the key they are
// stored under. Nothing is deleted first, so the new key must not have stored rows yet, or they
// would be there twice.
void InsertLabrRowDetails(int WorkKey, int NewWorkRecsKey)
{
    if (!RowTrackingOn() || WorkKey <= 0 || NewWorkRecsKey <= 0)
        return;
    const TWizardData &job = WizardData();
    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT * FROM LabrRowRecs WHERE (WorkRecsKey = %1) AND (JobNo = %2) ")
            .arg(WorkKey)
            .arg(job.RowsJobNo),
        dbUtil::ooReRaise);
    const int jobNo = job.JobNo;
    CopyRows(rows.get(), QStringLiteral("LabrRowRecs"), QStringList(kRowIDs) << QStringLiteral("LabrID"),
             {{QStringLiteral("ClientID"), [] { return QVariant(MultiClient::CurrentClientID); }},
              {QStringLiteral("JobNo"), [jobNo] { return QVariant(jobNo); }},
              {QStringLiteral("URI"), [] { return QVariant(URI::GenerateURI()); }},
              {QStringLiteral("WorkRecsKey"), [NewWorkRecsKey] { return QVariant(NewWorkRecsKey); }}},
             dbUtil::CurrentDataAlias);
    LogEdits(QStringLiteral("LabrRowRecs"), QStringLiteral(" WHERE (WorkRecsKey = %1)").arg(NewWorkRecsKey));
}

void FillJobRowTempTables()
{
    if (!RowTrackingOn())
        return;
    const int rowsJob = WizardData().RowsJobNo;
    try {
        // Removing the old work rows first keeps a second load from doubling them.
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM JobRowRecs WHERE (JobNo = %1)").arg(rowsJob),
                               dbUtil::CurrentWorkAlias);
        LoadRows(QStringLiteral("JobRowRecs"), QStringLiteral("(JobRowRecs.JobNo = %1)").arg(rowsJob), false);
    } catch (...) {
        // The error is shown and goes no further, so the caller carries on with whatever rows were
        // loaded up to then.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.FillJobRowTempTables()"));
    }
}

void FillLabrRowTempTables(int WorkRecsKey)
{
    if (!RowTrackingOn())
        return;
    try {
        // The work key alone decides what is replaced. Loaded rows keep their stored JobNo, and
        // InsertLabrRowDetails finds them again only if it equals RowsJobNo.
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM LabrRowRecs WHERE (WorkRecsKey = %1)").arg(WorkRecsKey),
                               dbUtil::CurrentWorkAlias);
        LoadRows(QStringLiteral("LabrRowRecs"), QStringLiteral("(LabrRowRecs.WorkRecsKey = %1)").arg(WorkRecsKey),
                 true);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.FillLabrRowTempTables()"));
    }
}

void DeleteLabourRowWorkRecsForStaff(int JobNo, int WorkRecsKey, int LabrID)
{
    // Here 0 does not stand for a current or default id; it makes the call do nothing.
    if (!RowTrackingOn() || WorkRecsKey <= 0 || LabrID <= 0)
        return;
    ExecIgnoringErrors(QStringLiteral("DELETE FROM LabrRowRecs WHERE (JobNo = %1) AND (WorkRecsKey = %2) AND (LabrID = %3)")
                           .arg(JobNo)
                           .arg(WorkRecsKey)
                           .arg(LabrID),
                       dbUtil::CurrentWorkAlias);
}

// Removes the rows of every LabrID under the work key, where DeleteLabourRowWorkRecsForStaff takes
// one.
void DeleteLabourRowWorkRecs(int JobNo, int WorkRecsKey)
{
    if (!RowTrackingOn() || JobNo <= 0 || WorkRecsKey <= 0)
        return;
    ExecIgnoringErrors(
        QStringLiteral("DELETE FROM LabrRowRecs WHERE (JobNo = %1) AND (WorkRecsKey = %2)").arg(JobNo).arg(WorkRecsKey),
        dbUtil::CurrentWorkAlias);
}

void DeleteJobRowRecsForArea(const TAreaInfo &Area)
{
    if (!RowTrackingOn())
        return;
    QString which;
    // A whole-paddock area takes the rows of all plantings in the paddock with it, any other area
    // those of its own planting. An area with neither returns early, since there is no condition
    // to limit the delete within the job.
    if (Area.CropCode == QLatin1String("#") || Area.CropCode == QLatin1String("@"))
        which = QStringLiteral("(PdkID = %1)").arg(Area.PdkID);
    else if (Area.PerennialID > 0)
        which = QStringLiteral("(PerennialID = %1)").arg(Area.PerennialID);
    else
        return;
    // Both tables are cleared, so that staff lines do not keep rows of an area the job no longer
    // covers.
    for (const char *table : {"JobRowRecs", "LabrRowRecs"})
        ExecIgnoringErrors(QStringLiteral("DELETE FROM %1 WHERE (JobNo = %2) AND %3")
                               .arg(QLatin1String(table))
                               .arg(WizardData().RowsJobNo)
                               .arg(which),
                           dbUtil::CurrentWorkAlias);
}

int GetPerennialTotalPlants(int ClientID, int PdkID, int PerennialID)
{
    const int plants = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT TotalPlants FROM PerennialCrops WHERE (ClientID = %1) AND (PdkID = %2) AND (AutoRecID = %3)")
            .arg(ClientOrCurrent(ClientID))
            .arg(PdkID)
            .arg(PerennialID),
        0, dbUtil::CurrentDataAlias);
    // A negative count is turned into 0, which GetYieldPerPlant treats as unknown.
    return plants > 0 ? plants : 0;
}

double GetYieldPerPlant(int ClientID, int PdkID, int PerennialID, int TotalPlants, const QString &Season)
{
    // A positive TotalPlants from the caller saves the lookup; otherwise the planting's own count
    // is used.
    const int plants = TotalPlants > 0 ? TotalPlants : GetPerennialTotalPlants(ClientID, PdkID, PerennialID);
    const double yield = dbUtil::GetSQLFloat(
        QStringLiteral("SELECT TotYield FROM CropStats WHERE (ClientID = %1) AND (PdkID = %2) AND (PerennialID =%3) AND "
                       "([Year] = %4)")
            .arg(ClientOrCurrent(ClientID))
            .arg(PdkID)
            .arg(PerennialID)
            .arg(dbUtil::QuoteSQLString(Season)),
        dbUtil::CurrentDataAlias, 0);
    // A result of 0 stands for an unknown yield or plant count as well as for no yield, and the
    // test keeps the division from meeting 0. A yield of 5000 from 2000 plants gives 2.5.
    if (yield <= 0 || plants <= 0)
        return 0;
    return yield / plants;
}

} // namespace PadGlobals
