/*
 * Keeps the rules for rows of the Consumables table by type: defaults for a new row, last touches
 * before a save, the name check, stock tolerances and deletion. The type also picks the wording of
 * messages and the list to mark as changed. The setters write into the caller's dataset and do not
 * post, so the row must already be in insert or edit. Tolerances are read with queries of their
 * own, while deletion is handed to unDBDelete, with a callback for a chemical's actives.
 */
#include "vek/lists/ConsumablesModel.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/inv_Actives.h"
#include "vek/vineyard/ViticultureOnly.h"
#include "platform/rtl/SysUtils.h"

namespace {

const QString kTryAgain = QStringLiteral("\n\nPlease try again.");

void Set(TDataSet *DataSet, const char *Field, const QVariant &Value)
{
    DataSet->FieldByName(QLatin1String(Field))->SetValue(Value);
}

bool IsChemical(TDataSet *DataSet)
{
    return DataSet->FieldByName(QStringLiteral("Type"))->AsInteger() == ConsumablesModel::ctChemical;
}

} // namespace

namespace ConsumablesModel {

// The word goes into the deletion prompt, so it is worded for the user; a type without one gives
// an empty string, not an error.
QString ConsumableKindWord(int Type)
{
    switch (Type) {
    case ctChemical:
        return QStringLiteral("Chemical");
    case ctFertiliser:
    case ctFertiliserLiquid:
        return QStringLiteral("Fertiliser");
    case ctSundry:
        return QStringLiteral("Sundry Item");
    case ctVetTreatment:
    case ctSupplementaryFeed:
        return QStringLiteral("livestock consumable");
    default:
        return QString();
    }
}

int ConsumableListNumber(int Type)
{
    switch (Type) {
    case ctChemical:
        return 3;
    case ctFertiliser:
    case ctFertiliserLiquid:
        return 5;
    case ctSundry:
        return 14;
    case ctVetTreatment:
        return 23;
    case ctSupplementaryFeed:
        return 35;
    default:
        return -1;
    }
}

void MarkConsumableListChanged(int Type)
{
    const int list = ConsumableListNumber(Type);
    // -1 stands for a type without a list and must be stopped here, since the cast to unsigned
    // char would turn it into 255.
    if (list > 0)
        ListRefresh::MarkListChanged(static_cast<unsigned char>(list));
}

void SetNewConsumableDefaults(TDataSet *DataSet, int Type, bool Liquid)
{
    switch (Type) {
    case ctChemical:
        Set(DataSet, "Type", int(ctChemical));
        Set(DataSet, "DefaultRateType", ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID) ? 1 : 0);
        Set(DataSet, "IsContaminant", false);
        Set(DataSet, "ChemType", QStringLiteral("H"));
        break;
    case ctFertiliser:
    case ctFertiliserLiquid:
        // Either the flag or the type makes the row liquid: ctFertiliser with Liquid true is
        // stored as ctFertiliserLiquid. The other types ignore the flag.
        Set(DataSet, "Type", int(Liquid || Type == ctFertiliserLiquid ? ctFertiliserLiquid : ctFertiliser));
        Set(DataSet, "FertType", 0);
        break;
    case ctSundry:
        Set(DataSet, "Type", int(ctSundry));
        break;
    case ctVetTreatment:
        Set(DataSet, "Type", int(ctVetTreatment));
        Set(DataSet, "PurchUnits", 6);
        Set(DataSet, "ApplUnits", 5);
        Set(DataSet, "CurrentlyInUse", true);
        Set(DataSet, "HGP", false);
        break;
    case ctSupplementaryFeed:
        Set(DataSet, "Type", int(ctSupplementaryFeed));
        Set(DataSet, "PurchUnits", 3);
        Set(DataSet, "ApplUnits", 2);
        Set(DataSet, "ActivityId", dBLists::GetFeedingActivityID());
        Set(DataSet, "CurrentlyInUse", true);
        break;
    default:
        Set(DataSet, "Type", Type);
        break;
    }
}

void PrepareConsumableForSave(TDataSet *DataSet)
{
    DataSet->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(SysUtils::Date());
    // The date is stamped for every type; what follows fills gaps in chemicals alone, so other
    // types keep their ChemType untouched.
    if (!IsChemical(DataSet))
        return;
    TField *letter = DataSet->FieldByName(QStringLiteral("ChemType"));
    // Spaces count as blank. GetInvTolerances finds a chemical's default limits by this letter, so
    // a chemical saved without one would get none.
    if (letter->AsString().trimmed().isEmpty())
        letter->SetAsString(QStringLiteral("H"));
    TField *rateType = DataSet->FieldByName(QStringLiteral("DefaultRateType"));
    // Null alone is replaced, so the 1 given to a new chemical in a vineyard-only dataset
    // survives.
    if (rateType->IsNull())
        rateType->SetAsInteger(0);
}

QString CheckConsumableName(const QString &KindName, const QString &Name, bool IsNew, const QString &OldName)
{
    const QString name = Name.trimmed();
    if (name.isEmpty())
        return QLatin1Char('"') + KindName + QStringLiteral("\" must have a value") + kTryAgain;
    // The lookup below could find the row's own name, so a change of case or outer spaces, such as
    // "urea" to "Urea", is accepted before it.
    if (!IsNew && name.compare(OldName.trimmed(), Qt::CaseInsensitive) == 0)
        return QString();
    // No type is passed, so a name held by a sundry item also blocks a chemical.
    if (!dbUtil::NameTaken(QStringLiteral("Consumables"), QStringLiteral("Consumable"), name))
        return QString();
    if (IsNew)
        return KindName + QStringLiteral(" \"") + name + QStringLiteral("\" already exists") + kTryAgain;
    return QStringLiteral("Edited %1 already exists").arg(KindName) + kTryAgain;
}

TInvTolerances GetInvTolerances(int ConID)
{
    const auto item =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT Type, ChemType, SOH_Value_Tolerance, SOH_Percentage_Tolerance "
                                              "FROM Consumables WHERE ConID = :ConID"),
                               {{QStringLiteral("ConID"), ConID}});
    TInvTolerances result;
    if (item->Eof())
        return result;
    TField *ownValue = item->FieldByName(QStringLiteral("SOH_Value_Tolerance"));
    TField *ownPercentage = item->FieldByName(QStringLiteral("SOH_Percentage_Tolerance"));
    const int type = item->FieldByName(QStringLiteral("Type"))->AsInteger();
    // One upper-case letter is the key for the defaults lookup, so " h2" looks for "H".
    const QString letter = item->FieldByName(QStringLiteral("ChemType"))->AsString().trimmed().left(1).toUpper();

    bool defaultFound = false;
    TInvTolerances defaults;
    {
        // Chemicals are matched by type and letter, the other types by type and a row whose
        // ChemType is null or empty.
        const auto def =
            type == ctChemical
                ? dbUtil::OpenBoundQuery(QStringLiteral("SELECT ValueTolerance, PercentageTolerance FROM InvTolerances "
                                                        "WHERE (ConType = :ConType) AND (ChemType = :ChemType)"),
                                         {{QStringLiteral("ConType"), type}, {QStringLiteral("ChemType"), letter}})
                : dbUtil::OpenBoundQuery(QStringLiteral("SELECT ValueTolerance, PercentageTolerance FROM InvTolerances "
                                                        "WHERE (ConType = :ConType) AND ((ChemType IS NULL) OR "
                                                        "(ChemType = ''))"),
                                         {{QStringLiteral("ConType"), type}});
        // A chemical without a letter has no default row: its limits are 0.
        if (!def->Eof() && (type != ctChemical || !letter.isEmpty())) {
            defaultFound = true;
            defaults.Value = def->FieldByName(QStringLiteral("ValueTolerance"))->AsFloat();
            defaults.Percentage = def->FieldByName(QStringLiteral("PercentageTolerance"))->AsFloat();
        }
    }
    result.DefaultValue = defaults.Value;
    result.DefaultPercentage = defaults.Percentage;
    // Each limit falls back by itself: own value null, own percentage 5 and defaults 100 and 10
    // give 100 and 5. A stored 0 counts as the item's own limit, because the test is for null.
    result.Value = !ownValue->IsNull() ? ownValue->AsFloat() : defaultFound ? defaults.Value : 0;
    result.Percentage = !ownPercentage->IsNull() ? ownPercentage->AsFloat() : defaultFound ? defaults.Percentage : 0;
    return result;
}

bool DeleteConsumable(TDataSet *DataSet, int Type)
{
    return DeleteConsumable(DataSet, DataSet->FieldByName(QStringLiteral("ConID"))->AsInteger(),
                            DataSet->FieldByName(QStringLiteral("Consumable"))->AsString(), Type);
}

bool DeleteConsumable(TDataSet *DataSet, int ConID, const QString &Name, int Type)
{
    const QString kind = ConsumableKindWord(Type);
    unDBDelete::TAssociatedRowsDeletion actives;
    // Other types, and chemicals in the lite edition, leave the callback empty, so no actives are
    // deleted for them.
    if (Type == ctChemical && !Version::Flags().LiteEdition)
        actives = [ConID] {
            const int rows = inv_Actives::DeleteInvActiveRecsForConID(ConID);
            // Already reported: undo the whole deletion.
            if (rows < 0)
                throw EAbort();
            return rows;
        };
    try {
        return unDBDelete::DeleteRecordWithAssociatedData(DataSet, QStringLiteral("Remove a %1").arg(kind), kind, Name,
                                                          QStringLiteral("ConID"), QString::number(ConID), false, true,
                                                          actives);
    } catch (const EAbort &) {
        // An abort, including the one thrown by the callback above, comes back as false; other
        // exceptions reach the caller.
        return false;
    }
}

} // namespace ConsumablesModel
