/*
 * Moves a job's detail lines between the work database and the client database and checks the
 * inventory entry rules. On save, the insert routines for labour, batches, targets and readings
 * pass a column list to one shared copier, which reads the work lines under the old key, converts
 * each value by its kind and inserts it under the new key. Loading runs the other way through
 * CopyRowsToWork, which matches fields by name. The batch helpers change work lines in place, so
 * they must run before the save copies those lines. Insert and delete routines trap their errors
 * under their own name; loading and quantity scaling leave them to the caller.
 */
#include "vek/records/WorkTables.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/URI.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QVariant>

namespace PadGlobals {

// Both texts are matched without regard to case and after trimming, and they are not translated,
// so a stored or compared value does not depend on the user's language.
const QString UnspecifiedBatchNo = QStringLiteral("Un-specified");
const QString SpaceBatchNo = QStringLiteral("(space)");

namespace {

QString Tr(const char *Text)
{
    return QCoreApplication::translate("PadGlobals", Text);
}

// True when the crop-only flag is set and viticulture is not; the routines here then skip the edit
// and delete log.
bool Sedrowick()
{
    const Version::TVersionFlags &f = Version::Flags();
    return f.UseCropOnly && !f.UseViticulture;
}

QString AppTitle()
{
    return QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VEK") : QCoreApplication::applicationName();
}

// How a work column becomes an INSERT value.
enum TKind { kNumber, kID, kText, kBatchNo };

// Name serves three times: as the column of the record table, as the parameter name and as the
// field looked up in the work table. A work table without that field yields the kind's empty value
// (0 or NULL) instead of an error.
struct TColumn {
    const char *Name;
    TKind Kind;
    bool Scaled = false; // multiplied by the factor (labour hours and cost)
};

// Describes one work-to-record copy. KeyColumn must also appear in Columns, since the new key is
// written when the loop meets that name. The column list is a view of a temporary array that lasts
// until the CopyLines call ends, so CopyLines must not keep the struct.
struct TCopy {
    const char *WorkTable, *RecordTable, *KeyColumn, *Routine;
    std::initializer_list<TColumn> Columns; // between ClientID and URI, the key first
};

// Turns one work field into the value to insert; a null Field counts as empty. The result is a
// double, an int, a QString or an invalid QVariant for NULL, and Bind relies on exactly these
// types.
QVariant Converted(TField *Field, const TColumn &Column, double Factor)
{
    switch (Column.Kind) {
    case kNumber: {
        // An empty number becomes 0, not NULL. With a factor of 0.5, a scaled 8 gives 4 while an
        // unscaled 8 stays 8.
        const double value = Field && !Field->IsNull() ? Field->AsFloat() : 0.0;
        return Column.Scaled ? value * Factor : value;
    }
    case kID: {
        // An ID of 0 or below means no reference and is stored as NULL, so 0 does not end up as a
        // key in the record table.
        const int value = Field && !Field->IsNull() ? Field->AsInteger() : 0;
        return value > 0 ? QVariant(value) : QVariant();
    }
    case kText: {
        // Not trimmed: a text of blanks alone is kept as it is and does not become NULL.
        const QString value = Field ? Field->AsString() : QString();
        return value.isEmpty() ? QVariant() : QVariant(value);
    }
    case kBatchNo: {
        const QString value = Field ? Field->AsString() : QString();
        // The trimmed copy is used for the test alone. " un-specified " becomes NULL, while " B12
        // " is stored with its blanks.
        const QString trimmed = value.trimmed();
        if (trimmed.isEmpty() || trimmed.compare(UnspecifiedBatchNo, Qt::CaseInsensitive) == 0)
            return QVariant();
        return value;
    }
    }
    return QVariant();
}

// Chooses the typed setter by the type Converted returned. An invalid QVariant takes the default
// branch and is written as NULL; so would any type without a case here, so a new kind that returns
// another type needs its own case.
void Bind(TParam &Param, const QVariant &Value)
{
    switch (Value.typeId()) {
    case QMetaType::Int:
        Param.SetAsInteger(Value.toInt());
        break;
    case QMetaType::Double:
        Param.SetAsFloat(Value.toDouble());
        break;
    case QMetaType::QString:
        Param.SetAsString(Value.toString());
        break;
    default:
        Param.SetValue(QVariant());
        break;
    }
}

// Values users type (batch and receipt numbers, names) are bound, never pasted into the statement.
void CopyLines(const TCopy &Copy, int WorkKey, int NewKey, double Factor)
{
    if (WorkKey <= 0 || NewKey <= 0)
        return;
    try {
        // Opened with ooReRaise so that a failed read reaches the catch below and is reported
        // under the calling routine's name.
        std::unique_ptr<TovQuery> lines =
            dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT %1.* FROM %1  WHERE (%2 = %3)")
                                        .arg(QLatin1String(Copy.WorkTable), QLatin1String(Copy.KeyColumn))
                                        .arg(WorkKey),
                                    dbUtil::ooReRaise);
        // Names and parameters grow in step, which keeps each column opposite its own value. For
        // the spray targets the statement reads INSERT INTO ChemRecsTgt (ClientID, ChemRecsKey,
        // TargetID, Result, URI) with the parameters :ClientID to :URI in the same order.
        QStringList names = {QStringLiteral("ClientID")}, params = {QStringLiteral(":ClientID")};
        for (const TColumn &column : Copy.Columns) {
            names << QLatin1String(column.Name);
            params << QLatin1Char(':') + QLatin1String(column.Name);
        }
        names << QStringLiteral("URI");
        params << QStringLiteral(":URI");
        const QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(Copy.RecordTable), names.join(QStringLiteral(", ")), params.join(QLatin1Char(',')));
        for (lines->First(); !lines->Eof(); lines->Next()) {
            // A new query per line, so no parameter value carries over from the line before.
            TovQuery insert;
            insert.SetDatabaseName(dbUtil::CurrentDataAlias);
            insert.SetSQL(sql);
            insert.ParamByName(QStringLiteral("ClientID")).SetAsInteger(MultiClient::CurrentClientID);
            for (const TColumn &column : Copy.Columns) {
                TParam &param = insert.ParamByName(QLatin1String(column.Name));
                // The key column takes NewKey in place of the work line's own key; that is what
                // attaches the copied line to the saved record.
                if (QLatin1String(column.Name) == QLatin1String(Copy.KeyColumn))
                    param.SetAsInteger(NewKey);
                else
                    Bind(param, Converted(lines->FindField(QLatin1String(column.Name)), column, Factor));
            }
            insert.ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
            insert.ExecSQL();
        }
        // The copies are logged as edits of the rows written under the new key.
        if (!Sedrowick())
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->LogEditsForSQL(QLatin1String(Copy.RecordTable),
                                    QStringLiteral("SELECT * FROM %1 WHERE (%2 = %3)")
                                        .arg(QLatin1String(Copy.RecordTable), QLatin1String(Copy.KeyColumn))
                                        .arg(NewKey));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Copy.Routine));
    }
}

} // namespace

// Hours and cost are the scaled columns. With a Factor of 0.25, 8 hours costing 200 are stored as
// 2 hours costing 50, while the item count and the rate per item are copied unchanged.
void InsertLabrRecs(int WorkKey, int NewWorkRecsKey, double Factor)
{
    CopyLines({"LabrRecsWork",
               "LabrRecs",
               "WorkRecsKey",
               "PadGlobals.InsertLabrRecs()",
               {{"WorkRecsKey", kID},
                {"LabrId", kID},
                {"HoursWorked", kNumber, true},
                {"TotalCost", kNumber, true},
                {"NumItems", kNumber},
                {"RatePerItem", kNumber},
                {"ReceiptNumber", kText}}},
              WorkKey, NewWorkRecsKey, Factor);
}

// Copies the batch lines first and then stamps the job number on them with an UPDATE, because the
// copier can fill a column from the work line or from the new key, but not from a separate
// argument such as JobNo.
void InsertBatchRecs(int WorkBatchID, int NewBatchID, int JobNo)
{
    CopyLines({"ChemRecsBatchWork",
               "ChemRecsBatch",
               "BatchID",
               "PadGlobals.InsertBatchRecs()",
               {{"BatchID", kID},
                {"BatchNo", kBatchNo},
                {"BatchPC", kNumber},
                {"LocID", kID},
                {"Quantity", kNumber},
                {"SeedCount", kNumber},
                {"Germination", kNumber},
                {"ReleaseStatus", kText},
                {"VarietyCode", kText}}},
              WorkBatchID, NewBatchID, 1);
    // Repeats the copier's key test, since CopyLines returns without a sign when it had nothing to
    // do. Without a job number the copied lines stay as they are.
    if (JobNo <= 0 || WorkBatchID <= 0 || NewBatchID <= 0)
        return;
    try {
        // Reaches every line of the current client under NewBatchID, not just those copied a
        // moment ago.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ChemRecsBatch SET JobNo = :JobNo WHERE (ClientID = :ClientID) AND "
                                            "(BatchID = :BatchID)"),
                             {{QStringLiteral("JobNo"), JobNo},
                              {QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                              {QStringLiteral("BatchID"), NewBatchID}},
                             dbUtil::CurrentDataAlias);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.InsertBatchRecs()"));
    }
}

// The factor of 1 has no effect here, as no column of this list is marked as scaled.
void InsertChemTargetsRecs(int WorkChemRecsKey, int NewChemRecsKey)
{
    CopyLines({"ChemRecsTgtWork",
               "ChemRecsTgt",
               "ChemRecsKey",
               "PadGlobals.InsertChemTargetsRecs()",
               {{"ChemRecsKey", kID}, {"TargetID", kID}, {"Result", kNumber}}},
              WorkChemRecsKey, NewChemRecsKey, 1);
}

// A reading left empty in the work table is stored as 0, because MonItemValue is copied as a
// number.
void InsertHarvMonRecs(int WorkHarvRecsKey, int NewHarvRecsKey)
{
    CopyLines({"HarvRecsMonWork",
               "HarvRecsMon",
               "HarvRecsKey",
               "PadGlobals.InsertHarvMonRecs()",
               {{"HarvRecsKey", kID}, {"HarvMonId", kID}, {"MonItemValue", kNumber}}},
              WorkHarvRecsKey, NewHarvRecsKey, 1);
}

// Adds to whatever the work table already holds; a caller that wants a fresh set must clear the
// table first. An empty source returns before the work table is opened.
void CopyRowsToWork(const QString &MainSQL, const QString &WorkTable, const QString &OnceBy)
{
    std::unique_ptr<TovQuery> source = dbUtil::OpenQuery(MainSQL, dbUtil::ooReRaise);
    if (source->IsEmpty())
        return;
    // The condition 1 = 0 fetches no rows: the live query serves just to append to the table.
    std::unique_ptr<TovQuery> target = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(WorkTable), dbUtil::ooReRaise | dbUtil::ooLive);
    QList<QVariant> copied;
    for (source->First(); !source->Eof(); source->Next()) {
        if (!OnceBy.isEmpty()) {
            // With OnceBy values 7, 7, 9 the first and third rows are copied. The order of MainSQL
            // therefore decides which row stands for a repeated value.
            const QVariant value = source->FieldByName(OnceBy)->Value();
            if (copied.contains(value))
                continue;
            copied.append(value);
        }
        target->Append();
        for (int i = 0; i < source->Fields().Count(); ++i) {
            TField *f = source->Fields()[i];
            // Source fields unknown to the work table are passed over, and so are read-only ones,
            // so the query may return more columns than the table has.
            TField *t = target->FindField(f->FieldName());
            if (t && !t->ReadOnly() && f->FieldName().compare(QLatin1String("AutoRecID"), Qt::CaseInsensitive) != 0)
                t->SetValue(f->Value());
        }
        target->Post();
    }
}

void DeleteBatchRecs(int BatchID)
{
    if (BatchID <= 0)
        return;
    try {
        // One condition serves both the log and the delete, so the two cover the same rows.
        const QString where = QStringLiteral(" WHERE (BatchID = %1)").arg(BatchID);
        // The log has to come before the DELETE, because its SELECT reads the rows that are about
        // to go.
        if (!Sedrowick())
            if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
                log->LogDeletesForSQL(QStringLiteral("ChemRecsBatch"),
                                      QStringLiteral("SELECT * FROM ChemRecsBatch") + where);
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM ChemRecsBatch ") + where, dbUtil::CurrentDataAlias);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.DeleteBatchRecs()"));
    }
}

// Work lines are entry data, so unlike DeleteBatchRecs this writes nothing to the log.
void DeleteBatchWorkRec(int BatchID)
{
    if (BatchID <= 0)
        return;
    try {
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM ChemRecsBatchWork WHERE (BatchID = %1)").arg(BatchID),
                               dbUtil::CurrentWorkAlias);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.DeleteBatchWorkRec()"));
    }
}

void InsertBatchWorkRec(int BatchID, const QString &BatchNo, double Quantity)
{
    if (BatchID <= 0)
        return;
    // The old lines go first: a failing insert leaves the ID without a line.
    DeleteBatchWorkRec(BatchID);
    try {
        TovQuery insert;
        insert.SetDatabaseName(dbUtil::CurrentWorkAlias);
        // The single line carries 100 percent, which keeps it in step with
        // ApplyBatchPercentagesToQuantity: a later total of 250 gives it 250 x 100 / 100 = 250.
        insert.SetSQL(QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, BatchPC, LocID, "
                                     "Quantity, SeedCount, Germination, ReleaseStatus, VarietyCode, URI) VALUES "
                                     "(:ClientID, :BatchID, :BatchNo, 100, NULL, :Quantity, 0, 0, NULL, NULL, :URI)"));
        insert.ParamByName(QStringLiteral("ClientID")).SetAsInteger(MultiClient::CurrentClientID);
        insert.ParamByName(QStringLiteral("BatchID")).SetAsInteger(BatchID);
        const QString trimmed = BatchNo.trimmed();
        // The same rule as the kBatchNo conversion: a blank or "Un-specified" number is NULL in
        // the work table too.
        if (trimmed.isEmpty() || trimmed.compare(UnspecifiedBatchNo, Qt::CaseInsensitive) == 0)
            insert.ParamByName(QStringLiteral("BatchNo")).SetValue(QVariant());
        else
            insert.ParamByName(QStringLiteral("BatchNo")).SetAsString(BatchNo);
        insert.ParamByName(QStringLiteral("Quantity")).SetAsFloat(Quantity);
        insert.ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
        insert.ExecSQL();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.InsertBatchWorkRec()"));
    }
}

// Computed from the total and not from the old quantity, so it can be repeated with the same
// result. A total of 200 gives a line of 25 percent 50; a line lacking a quantity or a percentage
// is left alone.
void ApplyBatchPercentagesToQuantity(int BatchID, double Total)
{
    if (BatchID <= 0)
        return;
    dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE ChemRecsBatchWork SET Quantity = %1 * BatchPC / 100 WHERE (BatchID = "
                                          "%2) AND (Quantity IS NOT NULL) AND (BatchPC IS NOT NULL)")
                               .arg(dbUtil::FloatToSQL(Total))
                               .arg(BatchID),
                           dbUtil::CurrentWorkAlias);
}

// Has no batch condition, so it changes the lines of all batches in the work table. It builds on
// the current quantity: two calls with a factor of 2 multiply by 4.
void ScaleBatchWorkQuantities(double Factor)
{
    dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE ChemRecsBatchWork SET Quantity = Quantity * %1 WHERE Quantity IS NOT "
                                          "NULL")
                               .arg(dbUtil::FloatToSQL(Factor)),
                           dbUtil::CurrentWorkAlias);
}

bool BatchNumbersTracked()
{
    // May be null; batch numbers then count as not mandatory.
    const TInventoryBatchNoTracking *rules = BatchNoTracking::InventoryBatchNoTracking();
    return InventoryInUse && rules && rules->IsMandatory();
}

bool LocationsTracked()
{
    return InventoryInUse && InvLocationTracking;
}

// Callers should test the result first: Continue is also False when the rules are met. It can
// become True only after a question was asked, so a check bit without its ask bit gives a plain
// refusal.
bool ValidateInvTrackingRules(const QString &Caption, int Flags, const QString &BatchNo, bool &Continue,
                              const QString &Location)
{
    bool result = true;
    Continue = false;
    try {
        // With itActualsOnly set, an entry that is not an actuals entry passes without any check
        // or question.
        if ((Flags & itActualsOnly) && !PABR::IsActualsEntry())
            return true;
        const QString caption = Caption.isEmpty() ? AppTitle() : Caption;
        QString batch = BatchNo.trimmed(), location = Location.trimmed();
        // "(space)" as the batch clears the location as well, so a location passed along with it
        // counts as missing.
        if (batch.compare(SpaceBatchNo, Qt::CaseInsensitive) == 0)
            batch.clear(), location.clear();
        const auto ask = [&](const char *What, const char *One) {
            const QString text =
                Tr("Your VEK is currently configured to require %1 when purchasing and consuming inventory. ")
                    .arg(Tr(What)) +
                QLatin1Char('\n') +
                Tr("If you continue without selecting %1 your data will be incomplete and your Stock on Hand reports "
                   "will be unreliable. ")
                    .arg(Tr(One)) +
                QStringLiteral("\n\n") + Tr("Do you wish to continue?");
            Continue = VekMessage::AskYesNoNoDefault(caption, Tr("Please Note"), text, VekMessage::mkNote,
                                                     VekMessage::taCenter) == 6;
        };
        // The batch comes first and the location is looked at only if the batch passes, so at most
        // one question appears. With flags 15 and both values missing, the user is asked about the
        // batch number alone.
        if ((Flags & itCheckBatch) && BatchNumbersTracked() && batch.isEmpty()) {
            // Set before the question, so an error while asking still returns False with Continue
            // False.
            result = false;
            if (Flags & itAskBatch)
                ask("batch numbers", "a batch number");
        } else if ((Flags & itCheckLocation) && LocationsTracked() && location.isEmpty()) {
            result = false;
            if (Flags & itAskLocation)
                ask("storage locations", "a storage location");
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.ValidateInvTrackingRules()"));
    }
    return result;
}

// The caller owns Shown and keeps it between calls. It is set after the box was displayed, so a
// call for a key without labour lines leaves the notice free to appear later.
void ShowLabourRecordsNotice(int WorkRecsKey, bool &Shown)
{
    if (Shown)
        return;
    if (dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM LabrRecsWork WHERE (WorkRecsKey = %1)").arg(WorkRecsKey), 0,
            dbUtil::CurrentWorkAlias) < 1)
        return;
    VekMessage::ShowMessageBox(AppTitle(), Tr("Please Note"),
                               Tr("Please verify that your Staff/Labour and Contract records are correct before saving "
                                  "your changes."),
                               VekMessage::mkNote, VekMessage::taCenter);
    Shown = true;
}

} // namespace PadGlobals
