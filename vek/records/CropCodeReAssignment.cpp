#include "vek/records/CropCodeReAssignment.h"

#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/shell/Errors.h"

#include <QProgressBar>

#include <exception>
#include <memory>

namespace CropCodeReAssignment {

namespace {

std::function<void(int)> &StageHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void Stage(int N)
{
    if (StageHook())
        StageHook()(N);
}

} // namespace

int GetCMonTypeForRecsID(int RecsID)
{
    switch (RecsID) {
    case 15:
        return 0;
    case 16:
        return 1;
    case 17:
        return 2;
    case 19:
        return 3;
    case 22:
        return 4;
    default:
        return -1;
    }
}

void SetProcessStageHook(std::function<void(int Stage)> Hook)
{
    StageHook() = std::move(Hook);
}

} // namespace CropCodeReAssignment

namespace {

void SetIfPresent(TDataSet *DataSet, const QString &FieldName, double Value)
{
    if (TField *f = DataSet->FindField(FieldName))
        f->SetAsFloat(Value);
}

void SetCropIDs(TDataSet *DataSet, const TCropCodeReAssignmentObj &Change)
{
    if (Change.CropID != -999)
        if (TField *f = DataSet->FindField(QStringLiteral("CropID")))
            f->SetAsInteger(Change.CropID);
    if (Change.VarietyID != -999)
        if (TField *f = DataSet->FindField(QStringLiteral("VarietyID")))
            f->SetAsInteger(Change.VarietyID);
}

} // namespace

void TCropCodeReAssignmentObjList::ProcessOne(const TCropCodeReAssignmentObj &Change)
{
    // The record by its key, live: the copy takes every column from it, and the re-code is written through it.
    std::unique_ptr<TovQuery> record = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM [%1] WHERE AutoRecID = %2").arg(Change.TableName).arg(Change.AutoRecID),
        dbUtil::ooLive | dbUtil::ooReRaise);
    if (record->RecordCount() != 1)
        throw Exception(QStringLiteral("Unable to locate job record! : TableName = %1, AutoRecID = %2")
                            .arg(Change.TableName)
                            .arg(Change.AutoRecID));
    const bool sundries = Change.RecsID == 14;
    if (Change.Split) {
        std::unique_ptr<TovQuery> copy = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM [%1] WHERE AutoRecID = -999999").arg(Change.TableName),
            dbUtil::ooLive | dbUtil::ooReRaise);
        copy->Append();
        for (int i = 0; i < record->FieldCount(); ++i) {
            TField *source = record->Fields()[i];
            if (source->FieldName().compare(QLatin1String("AutoRecID"), Qt::CaseInsensitive) == 0)
                continue;
            if (TField *target = copy->FindField(source->FieldName()); target && !source->IsNull())
                target->SetValue(source->Value());
        }
        // The rest belongs to the paddock as a whole, like any record moved there: no crop of its own.
        copy->FieldByName(QStringLiteral("CropCode"))->SetAsString(QStringLiteral("#"));
        for (const char *name : {"CropID", "VarietyID"})
            if (TField *f = copy->FindField(QLatin1String(name)))
                f->Clear();
        SetIfPresent(copy.get(), QStringLiteral("Area"), Change.AreaRemaining);
        if (Change.TotCst.Present)
            SetIfPresent(copy.get(), QStringLiteral("TotCst"), Change.TotCst.Remaining);
        if (sundries && Change.Quantity.Present)
            SetIfPresent(copy.get(), QStringLiteral("Quantity"), Change.Quantity.Remaining);
        if (Change.AmountToDeductFromInventory.Present)
            SetIfPresent(copy.get(), QStringLiteral("AmountToDeductFromInventory"),
                         Change.AmountToDeductFromInventory.Remaining);
        if (TField *uri = copy->FindField(QStringLiteral("URI")))
            uri->SetAsString(URI::GenerateURI());
        copy->Post();
        CropCodeReAssignment::Stage(1);
    }

    record->Edit();
    record->FieldByName(QStringLiteral("CropCode"))->SetAsString(Change.NewCropCode);
    SetCropIDs(record.get(), Change);
    if (Change.Split) {
        SetIfPresent(record.get(), QStringLiteral("Area"), Change.AreaMoved);
        if (Change.TotCst.Present)
            SetIfPresent(record.get(), QStringLiteral("TotCst"), Change.TotCst.Moved);
        if (sundries && Change.Quantity.Present)
            SetIfPresent(record.get(), QStringLiteral("Quantity"), Change.Quantity.Moved);
        if (Change.AmountToDeductFromInventory.Present)
            SetIfPresent(record.get(), QStringLiteral("AmountToDeductFromInventory"),
                         Change.AmountToDeductFromInventory.Moved);
    }
    record->Post();
    CropCodeReAssignment::Stage(2);

    CropStatsCosts::UpdateMapLinksCropCode(Change.PdkID, Change.Year, Change.OldCropCode, Change.MapID,
                                           Change.NewCropCode);
    dbRecs::TRecsIDSet kind;
    kind.set(size_t(Change.RecsID));
    CropStatsCosts::RecalcCropStatsCosts(Change.PdkID, Change.Year, Change.OldCropCode, -1, kind, false);
    CropStatsCosts::RecalcCropStatsCosts(Change.PdkID, Change.Year, Change.NewCropCode, -1, kind, false);
}

bool TCropCodeReAssignmentObjList::ProcessList()
{
    if (FProgress) {
        FProgress->setRange(0, Count());
        FProgress->setValue(0);
    }
    bool ok = true;
    for (const TCropCodeReAssignmentObj &change : FItems) {
        if (change.Active) {
            TovDatabase db;
            db.SetDatabaseName(QStringLiteral("CropCodeReAssignment"));
            db.SetAliasName(dbUtil::CurrentDataAlias);
            try {
                db.StartTransaction();
                ProcessOne(change);
                db.Commit();
            } catch (...) {
                if (db.InTransaction())
                    db.Rollback();
                Errors::ShowErrorTrap(std::current_exception(),
                                      QStringLiteral("TCropCodeReAssignmentObjList.ProcessList"));
                ok = false;
            }
        }
        if (FProgress)
            FProgress->setValue(FProgress->value() + 1);
    }
    return ok;
}
