/*
 * Decides what the submenu may offer and moves one activity record to another crop code.
 * ApportionMenuState sets the visibility flags, while ApportionCrops runs the CropListSQL query
 * and packs each crop code into an integer tag. The click handler turns the tag back into a code
 * and takes one of two routes: a direct UPDATE for the two paddock codes, or a re-assignment
 * object passed to ProcessList for a crop. Both routes then recalculate the costs of the record's
 * kind and refresh the view. TApportionView carries the shared state, and its callbacks fill it
 * before it is read.
 */
#include "vek/paddocks/PdkYearApportion.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CropCodeReAssignment.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QAction>

#include <cmath>
#include <exception>
#include <memory>

namespace PdkYearApportion {

namespace {

// Areas whose difference stays within this value count as equal, so floating point noise neither
// triggers a split nor leaves a tiny remainder behind.
constexpr double Threshold = 1e-6;

QString AppTitle()
{
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VEK") : QCoreApplication::applicationName();
}

// FindField reports a missing column as null, which lets record kinds with different columns share
// one code path.
bool HasField(TDataSet *DataSet, const char *Name)
{
    return DataSet->FindField(QLatin1String(Name)) != nullptr;
}

// A missing column reads as 0, the same as a stored zero, so ShareOut tests for the column before
// it calls this.
double FieldFloat(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return f ? f->AsFloat() : 0;
}

// Total, part moved and part remaining of one amount; nothing remains without a split.
void ShareOut(TDataSet *Record, const char *Name, bool Present, bool Split, double Ratio, double &Total, double &Moved,
              double &Remaining)
{
    // Clearing all three first means that a missing column, or a kind without this amount, reports
    // zeros instead of leaving old values in the caller's variables.
    Total = Moved = Remaining = 0;
    if (!Present || !HasField(Record, Name))
        return;
    Total = FieldFloat(Record, Name);
    // With a total of 500 and a ratio of 0.4, 200 moves and 300 remains; without a split the whole
    // 500 moves.
    Moved = Split ? Total * Ratio : Total;
    // Found by subtraction and not by a second multiplication, so that the two parts add up to the
    // total again.
    Remaining = Split ? Total - Moved : 0;
    if (Remaining <= Threshold)
        Remaining = 0;
}

// Callers put this text straight after a table name or a SET list and continue with AND, so it has
// to open the WHERE part itself.
QString PdkYearCrop(int PdkID, const QString &Season, const QString &CropCode, const QString &Table = QString())
{
    return Global::GetPdkYearCropWhereClause(PdkID, Season, CropCode, true, Table);
}

} // namespace

// The numbers are those in the rows of PdkYearRecs::DefaultInfos: 3 ChemRecs, 4 IrriRecs, 5
// FertRecs, 6 ManuRecs, 10 MachRecs, 14 SundRecs, 16 WeedRecs and 17 PestRecs. Both the menu state
// and the click handler ask here, so a change to the list affects what is offered and what is
// accepted together.
bool Apportionable(int RecsID)
{
    switch (RecsID) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
    case 14:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

TApportionMenuState ApportionMenuState(bool ActualsMode, bool PaddockAndSeasonSelected, bool HasCurrentRecord,
                                       int RecsID, int PABRID, const QString &CropCode, bool CroppingReadOnly)
{
    TApportionMenuState s;
    // All conditions have to hold at once. PABRID 0 marks an actual record, which the grid labels
    // "Actual".
    s.Visible = ActualsMode && PaddockAndSeasonSelected && HasCurrentRecord && Apportionable(RecsID) && PABRID == 0 &&
                !CroppingReadOnly;
    s.Enabled = s.Visible;
    if (!s.Enabled)
        return s;
    // Kind 17 can only go to a crop, so both fixed paddock items vanish for it while the submenu
    // itself stays visible.
    const bool wholePaddock = RecsID != 17;
    s.CropsOfPaddockVisible = wholePaddock;
    // An item is disabled when the record already carries its code, as the move would change
    // nothing. A record on "#" can still go to "@", and the other way round.
    s.CropsOfPaddockEnabled = wholePaddock && CropCode != QLatin1String("#");
    s.PaddockOnlyVisible = wholePaddock;
    s.PaddockOnlyEnabled = wholePaddock && CropCode != QLatin1String("@");
    return s;
}

// The column names Crop, Variety, CropCode and Area are fixed here, so any SQL passed in must
// supply them. A query without rows gives an empty list.
QList<TApportionCrop> ApportionCrops(const QString &SQL)
{
    std::unique_ptr<TovQuery> crops = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    QList<TApportionCrop> items;
    const QString unit = Global::GetAreaUnitShortName();
    for (crops->First(); !crops->Eof(); crops->Next()) {
        const QString code = crops->FieldByName(QStringLiteral("CropCode"))->AsString();
        QString caption = crops->FieldByName(QStringLiteral("Crop"))->AsString().trimmed();
        // Trimming after each step keeps an empty variety from leaving a stray blank. Crop Wheat,
        // variety Alpha, code A, area 12.5 and unit ha give "Wheat Alpha  (A)  12.5 ha".
        caption =
            QString(caption + QLatin1Char(' ') + crops->FieldByName(QStringLiteral("Variety"))->AsString()).trimmed();
        caption = QString(caption + QStringLiteral("  (") + code + QLatin1Char(')')).trimmed();
        caption = QString(caption + QStringLiteral("  ") + crops->FieldByName(QStringLiteral("Area"))->DisplayText() +
                          QLatin1Char(' ') + unit)
                      .trimmed();
        // Only the first character travels in the tag: code "B" becomes 66, and an empty code
        // becomes 0. Character codes are not negative, so they cannot collide with the tags -1 and
        // -2 of the fixed items.
        items.append({caption, code.isEmpty() ? 0 : int(code.at(0).unicode())});
    }
    return items;
}

// QuoteSQLString supplies the quotation marks of the season, so the pattern has none around %2.
// The aliases Crop and Variety are the names ApportionCrops looks up, and sorting by crop code
// first sets the order of the menu items.
QString CropListSQL(int PdkID, const QString &Season)
{
    // Inner joins: a crop area without a known variety cannot be chosen.
    return QStringLiteral(
               "SELECT CropNames.CropName AS Crop, CropVarieties.Variety, PaddockList.Farm, PaddockList.Pdk, "
               "PaddockList.Pdk AS Paddock, CropStats.[Year], CropStats.Area, CropStats.CropCode, "
               "CropStats.CropID, CropStats.VarietyID, CropStats.PdkID, PaddockList.FarmID "
               "FROM ((CropStats INNER JOIN CropVarieties ON CropStats.VarietyId = CropVarieties.VarietyId) "
               "INNER JOIN CropNames ON CropVarieties.CropID = CropNames.CropID) "
               "INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID "
               "WHERE (PaddockList.Pdkid = %1) AND (CropStats.[Year] = %2) "
               "ORDER BY CropStats.Cropcode, CropNames.CropName, CropVarieties.Variety")
        .arg(PdkID)
        .arg(dbUtil::QuoteSQLString(Season));
}

// The order is fixed: read the selection, find the record, check it, move it, recalculate,
// refresh. Each early return skips all later steps, so the view is not rebuilt after a refusal or
// a cancelled question.
void AssignFinancialsToACropClick(QAction *Sender, TApportionView &View)
{
    if (!Sender)
        return;
    // Has to come before the id check, because the callback may be what fills FarmID and PdkID;
    // both start at -1, which the check rejects.
    if (View.ReadSelection)
        View.ReadSelection(View);
    if (View.FarmID <= 0 || View.PdkID <= 0)
        return;
    // Owns the query opened for a grid row. The bare pointer source may refer to it, so it must
    // live as long as source is in use.
    std::unique_ptr<TovQuery> rowRecord;
    try {
        if (View.GetCurrentRecord)
            View.GetCurrentRecord(View);
        TDataSet *source = nullptr;
        int recsID = 0;
        QString table;
        // A panel's dataset wins when row information is set as well. The table is looked up
        // through the kind and not taken from the dataset's name, because several kinds share a
        // table: WeedRecs and PestRecs both live in CMonRecs.
        if (View.CurrentDataSet) {
            source = View.CurrentDataSet;
            recsID = dbRecs::GetRecsIDForTableName(source->Name());
            table = dbRecs::GetTableNameForRecsID(recsID);
        } else if (View.HasRowInfo) {
            recsID = View.RowRecsID;
            table = dbRecs::GetTableNameForRecsID(recsID);
            // A grid row carries only ids, so the record is fetched to give the steps below the
            // same fields that a panel's dataset offers.
            rowRecord = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1] WHERE (Jobno = %2) AND (AutoRecID = %3)")
                                              .arg(table)
                                              .arg(View.RowJobNo)
                                              .arg(View.RowAutoRecID),
                                          dbUtil::ooLive | dbUtil::ooReRaise);
            source = rowRecord.get();
        } else {
            return;
        }
        // Tests the record itself, whatever the menu showed. The order matters: the column checks
        // come before PABRID is read by name, and the row count before its value is used.
        if (!Apportionable(recsID) || !HasField(source, "CropCode") || !HasField(source, "PABRID") ||
            source->RecordCount() == 0 || source->FieldByName(QStringLiteral("PABRID"))->AsInteger() != 0)
            return;

        // The old code is kept because both routes use it to find the stored record again.
        const QString oldCode = source->FieldByName(QStringLiteral("CropCode"))->AsString();
        const int jobNo = source->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        const int autoRecID = source->FieldByName(QStringLiteral("AutoRecID"))->AsInteger();
        const int pabrID = source->FieldByName(QStringLiteral("PABRID"))->AsInteger();
        TField *mapField = source->FindField(QStringLiteral("MapID"));
        // Null becomes 0 and a missing column -999. Only a value above 0 leads to the map link
        // update in the paddock route.
        const int mapID = mapField ? (mapField->IsNull() ? 0 : mapField->AsInteger()) : -999;
        const int tag = Sender->data().toInt();
        // The two negative tags are tested first; any other number is read as a character code, so
        // 66 gives "B".
        const QString newCode = tag == TagPaddockOnly      ? QStringLiteral("@")
                                : tag == TagCropsOfPaddock ? QStringLiteral("#")
                                                           : QString(QChar(tag));

        // The code is a single character, so this substring test holds for "#" and "@" only.
        if (QStringLiteral("#@").contains(newCode)) {
            // Onto the paddock: the record keeps its area and costs and loses its crop.
            TovDatabase db;
            db.SetDatabaseName(QStringLiteral("AportionToPaddock"));
            db.SetAliasName(dbUtil::CurrentDataAliasName());
            db.StartTransaction();
            try {
                QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET CropCode = ") +
                              dbUtil::QuoteSQLString(newCode);
                // Kinds differ in whether they store crop and variety ids. Where the columns exist
                // they are emptied, otherwise the record would still point to its old crop beside
                // the new paddock code.
                if (HasField(source, "CropID"))
                    sql += QStringLiteral(", CropID = NULL");
                if (HasField(source, "VarietyID"))
                    sql += QStringLiteral(", VarietyID = NULL");
                // The old crop code is part of the match, so the record changes only while it
                // still carries the code read above.
                sql += QLatin1Char(' ') + PdkYearCrop(View.PdkID, View.Season, oldCode) +
                       QStringLiteral(" AND (JobNo = %1)").arg(jobNo) +
                       QStringLiteral(" AND (AutoRecID = %1)").arg(autoRecID);
                dbUtil::ExecSQL(sql);
                if (mapID > 0)
                    CropStatsCosts::UpdateMapLinksCropCode(View.PdkID, View.Season, oldCode, mapID, newCode);
                db.Commit();
            } catch (...) {
                // Throwing on after the rollback takes control to the outer handler and so past
                // the recalculation and the refresh.
                db.Rollback();
                throw;
            }
        } else {
            QString cropSQL =
                QStringLiteral("SELECT CropStatsBrowse.Area, Paddock_ArableArea, Farm, FarmID, Pdk, PdkID, [Year], "
                               "CropCode, CropID, VarietyID, MapID  FROM CropStatsBrowse ");
            if (View.BudgetMode) {
                cropSQL += PABR::BuildBudgetIDPdkIDYearCropCodeWhere(View.BudgetID, View.PdkID, View.Season, newCode,
                                                                     true, QStringLiteral("CropStatsBrowse"));
                // The swap runs after the WHERE clause is appended, because that clause names the
                // table too. One column list thus serves both modes.
                dbUtil::ReplaceTableNameInSQL(cropSQL, QStringLiteral("CropStatsBrowse"),
                                              QStringLiteral("CropStats_BudgetBrowse"));
            } else {
                cropSQL += PdkYearCrop(View.PdkID, View.Season, newCode, QStringLiteral("CropStatsBrowse"));
            }
            std::unique_ptr<TovQuery> crop = dbUtil::OpenQuery(cropSQL, dbUtil::ooReRaise);
            // Without the target crop area there is no size to split by and no crop or variety id
            // to assign, so the move stops here.
            if (crop->RecordCount() == 0) {
                if (View.BudgetMode)
                    throw Exception(QStringLiteral("Unable to locate CropStats record! : TableName = "
                                                   "CropStats_BudgetBrowse, BudgetID = %1, PdkID = %2, Year = %3, "
                                                   "CropCode = %4")
                                        .arg(View.BudgetID)
                                        .arg(View.PdkID)
                                        .arg(View.Season, newCode));
                throw Exception(QStringLiteral("Unable to locate CropStats record! : TableName = CropStatsBrowse, "
                                               "PdkID = %1, Year = %2, CropCode = %3")
                                    .arg(View.PdkID)
                                    .arg(View.Season, newCode));
            }
            const double cropArea = crop->FieldByName(QStringLiteral("Area"))->AsFloat();
            const double arableArea = crop->FieldByName(QStringLiteral("Paddock_ArableArea"))->AsFloat();

            // The record is read again by its keys even if a panel's dataset is at hand, so areas
            // and costs come from the stored row.
            std::unique_ptr<TovQuery> record =
                dbUtil::OpenQuery(QStringLiteral("SELECT ") + table + QStringLiteral(".* FROM ") + table +
                                      PdkYearCrop(View.PdkID, View.Season, oldCode) +
                                      QStringLiteral(" AND (%1.Jobno = %2)").arg(table).arg(jobNo) +
                                      QStringLiteral(" AND (%1.AutorecID = %2)").arg(table).arg(autoRecID),
                                  dbUtil::ooLive | dbUtil::ooReRaise);
            if (record->RecordCount() == 0)
                throw Exception(QStringLiteral("Unable to locate job record! : TableName = %1, PdkID = %2, Year = %3, "
                                               "CropCode = %4, JobNo = %5, AutorecID = %6, PABRID = %7")
                                    .arg(table, QString::number(View.PdkID), View.Season, oldCode,
                                         QString::number(jobNo), QString::number(autoRecID), QString::number(pabrID)));

            auto change = std::make_unique<TCropCodeReAssignmentObj>();
            change->Selected = true;
            change->TableName = table;
            change->RecsID = recsID;
            change->TableCaption = dbRecs::GetDisplayNameForRecsID(recsID);
            change->ClientID = record->FieldByName(QStringLiteral("ClientID"))->AsInteger();
            // This is 0 here, as records with any other value have already been turned away.
            change->PABRID = pabrID;
            change->Year = View.Season;
            change->TheDate = record->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            change->PdkID = View.PdkID;
            change->PdkName = dBLists::GetPdkName(View.PdkID);
            change->OldCropCode = oldCode;
            change->NewCropCode = newCode;
            change->JobNo = jobNo;
            change->AutoRecID = autoRecID;
            change->CMonType = CropCodeReAssignment::GetCMonTypeForRecsID(recsID);
            // The marker for a missing column is -1 here but -999 for the crop and variety ids
            // below.
            change->DataLinkID =
                HasField(record.get(), "MapID") ? record->FieldByName(QStringLiteral("MapID"))->AsInteger() : -1;
            // The record's own columns decide whether an id is passed on, while its value comes
            // from the target crop.
            change->NewCropID =
                HasField(record.get(), "CropID") ? crop->FieldByName(QStringLiteral("CropID"))->AsInteger() : -999;
            change->NewVarietyID = HasField(record.get(), "VarietyID")
                                       ? crop->FieldByName(QStringLiteral("VarietyID"))->AsInteger()
                                       : -999;
            const bool hasArea = HasField(record.get(), "Area");
            // A kind without an area of its own is taken to cover the paddock's arable area, so
            // its costs can still be shared by proportion.
            change->OriginalArea = hasArea ? FieldFloat(record.get(), "Area") : arableArea;
            change->NewArea = change->OriginalArea;
            // A record of 100 against a crop of 40 splits. Records of 40 or 0 against the same
            // crop move whole.
            change->Split = change->OriginalArea > Threshold && change->OriginalArea - cropArea > Threshold;
            // Only a record with a stored area raises the question. Answering anything but yes
            // leaves before the re-assignment is processed.
            if (change->Split && hasArea) {
                const QString question =
                    QStringLiteral("The area for this record is greater than the area of the crop you have selected "
                                   "to allocate to.\n\nVEK will split the Activity and leave any remaining area and "
                                   "costs allocated to the %1.\n\nDo you wish to proceed?")
                        .arg(Global::FarmPaddockTermsCapitalised().Paddock);
                if (VekMessage::AskYesNoYesDefault(AppTitle(), QStringLiteral("Confirmation"), question,
                                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
                    return;
            }
            double ratio = 1;
            if (change->Split) {
                // For 100 against 40 the crop takes 40, the remainder is 60 and the ratio 0.4. The
                // ratio uses the unrounded areas, and its divisor cannot be 0 because Split
                // requires an area above the threshold.
                change->NewArea = cropArea;
                change->RemainderArea = Global::RoundToDecimals(3, change->OriginalArea - cropArea);
                ratio = cropArea / change->OriginalArea;
            }
            if (change->RemainderArea <= Threshold)
                change->RemainderArea = 0;
            ShareOut(record.get(), "TotCst", true, change->Split, ratio, change->OriginalTotCst, change->NewTotCst,
                     change->RemainderTotCst);
            // Quantity counts for kind 14, the SundRecs, only; for the others its three values
            // stay 0 even if the table has such a column.
            ShareOut(record.get(), "Quantity", recsID == 14, change->Split, ratio, change->OriginalQuantity,
                     change->NewQuantity, change->RemainderQuantity);
            ShareOut(record.get(), "AmountToDeductFromInventory", true, change->Split, ratio,
                     change->OriginalAmountToDeduct, change->NewAmountToDeduct, change->RemainderAmountToDeduct);
            record->Close();

            TCropCodeReAssignmentObjList list;
            // Ownership passes to the list, so change is empty from here on.
            list.Add(std::move(change));
            // A false result ends the command without recalculation or refresh.
            if (!list.ProcessList())
                return;
        }

        // The kind's costs of every crop of the paddock-season, then of the paddock-season.
        QString statsSQL = QStringLiteral("SELECT CropStats.Cropcode, CropStats.Area FROM CropStats ") +
                           Global::GetPdkYearWhereClause(View.PdkID, View.Season, true);
        if (View.BudgetMode) {
            statsSQL += QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(View.BudgetID);
            // As above, the swap comes last so that it covers the added conditions too.
            dbUtil::ReplaceTableNameInSQL(statsSQL, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        }
        // A set holding just the record's kind limits the recalculation to that kind of cost.
        dbRecs::TRecsIDSet kind;
        kind.set(size_t(recsID));
        {
            // The enclosing block closes this query before the paddock-season update and the
            // refresh run.
            std::unique_ptr<TovQuery> stats = dbUtil::OpenQuery(statsSQL, dbUtil::ooReRaise);
            for (stats->First(); !stats->Eof(); stats->Next())
                CropStatsCosts::RecalcCropStatsCosts(View.PdkID, View.Season, stats->Field(0)->AsString(),
                                                     stats->Field(1)->AsFloat(), kind, false);
        }
        FPYStatsCosts::UpdateFPYCosts(View.PdkID, View.Season, kind, false);
        if (View.RefreshAndSelect)
            View.RefreshAndSelect(View.FarmID, View.PdkID, View.Season);
    } catch (...) {
        // Reset before the message, so that the user does not meet the error box with a busy
        // cursor.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PdkYearView.AssignFinancialsToACropClick()"));
    }
}

} // namespace PdkYearApportion
