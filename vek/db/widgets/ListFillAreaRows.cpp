/*
 * Reads dataset rows into TAreaInfo objects, formats their figures for item texts, and finds or
 * frees the areas held in list slots. LoadAreaRow takes its columns through FieldText, FieldInt
 * and FieldFloat, which treat a missing column like a null one and return the fallback, so queries
 * with different columns can share it. FreeIfArea relies on AreaOf to tell areas from other slot
 * contents.
 */
#include "vek/db/widgets/ListFillAreaRows.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Units.h"
#include "vek/records/AreaInfo.h"

namespace ListFillAreaRows {

QString AreaUnitShortName()
{
    return Units::UseMetricUnits ? QStringLiteral("ha") : QStringLiteral("ac");
}

QString AreaText(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("########0.###"), Value);
}

QString UnCroppedSuffix(const TAreaInfo *Area)
{
    return QStringLiteral("  (") + QStringLiteral("Un-Cropped") + QStringLiteral(" : ") + AreaText(Area->UnCroppedArea) +
           QStringLiteral(" ") + AreaUnitShortName() + QStringLiteral(")");
}

TAreaInfo *AreaOf(void *Slot)
{
    // Slots may hold plain IDs instead of pointers, so liveness is checked before the cast;
    // dynamic_cast on an ID would read an invalid address.
    if (!TListObject::IsLive(Slot))
        return nullptr;
    return dynamic_cast<TAreaInfo *>(static_cast<TListObject *>(Slot));
}

bool FreeIfArea(void *Slot)
{
    TAreaInfo *area = AreaOf(Slot);
    delete area;
    return area != nullptr;
}

QString FieldText(TDataSet *DataSet, const char *Name, const QString &Fallback)
{
    TField *f = DataSet->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsString() : Fallback;
}

int FieldInt(TDataSet *DataSet, const char *Name, int Fallback)
{
    TField *f = DataSet->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsInteger() : Fallback;
}

double FieldFloat(TDataSet *DataSet, const char *Name, double Fallback)
{
    TField *f = DataSet->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsFloat() : Fallback;
}

void LoadAreaRow(TAreaInfo &Area, TDataSet *DataSet)
{
    Area.Farm = FieldText(DataSet, "Farm");
    Area.Pdk = FieldText(DataSet, "Pdk");
    Area.FarmID = FieldInt(DataSet, "FarmID", -1);
    Area.PdkID = FieldInt(DataSet, "PdkID", -1);
    Area.Year = FieldText(DataSet, "Year", Area.Year);
    Area.CropCode = FieldText(DataSet, "CropCode", QStringLiteral("#"));
    Area.CropID = FieldInt(DataSet, "CropID", -1);
    Area.VarietyID = FieldInt(DataSet, "VarietyID", -1);
    Area.Size = FieldFloat(DataSet, "Size", 0);
    Area.AArea = FieldFloat(DataSet, "AArea", 0);
    Area.CropArea = FieldFloat(DataSet, "CroppedArea", 0);
    // Must follow AArea and CropArea, which form the fallback: 50 arable less 30 cropped gives 20.
    Area.UnCroppedArea = FieldFloat(DataSet, "UnCroppedArea", Area.AArea - Area.CropArea);
    Area.PdkCode = FieldText(DataSet, "Code");
    Area.IsOverheads = Area.FarmID == -20;
    Area.PerennialID = FieldInt(DataSet, "PerennialID", -1);
}

} // namespace ListFillAreaRows
