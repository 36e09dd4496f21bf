/*
 * Replaces a chemical's stored active ingredients with those of the product picked in the chemical
 * database window. One hidden form both loads the picked product's details and writes its actives
 * under ConID.
 */
#include "vek/lists/ListsSetupCommands.h"

#include "lib/kestrabase/KestrabaseData.h"
#include "vek/lists/fmChemicals.h"
#include "vek/shell/CompanySettings.h"

namespace ListsSetup {

bool UpdateActives(int ConID, const QString &Name, const QString &ChemType, const QString &CACode)
{
    if (ConID <= 0 || Name.trimmed().isEmpty())
        return false;
    // A dialog that is never shown does the reading and writing, as when adding a chemical.
    TfrmChemicals form(nullptr, true);
    TConsumableInfo info;
    info.Name = Name;
    info.ProductName = Name;
    info.ChemType = ChemType;
    info.RegistrationCode = CACode;
    const int result =
        ShowKestrabaseDlg(Kestrabase::kdmSelectProperties, QStringLiteral("Chemical Database"),
                          fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(),
                          GetKestrabaseChemicalTypesForConsumableTypes(ChemType), 0, Name, QString(), CACode);
    CompanySettings::UpdateKestrabaseCompanyCode();
    // Only results 2 and 3 with a selected product name count as a pick. The company code has been
    // updated by then, even when the user picks nothing.
    if ((result != 2 && result != 3) || Kestrabase_GetLastSelectedProductName().isEmpty())
        return false;
    info.ProductName = Kestrabase_GetLastSelectedProductName();
    form.LoadProductDetails(info);
    // Leaving here keeps the existing rows, since the replacing insert is not reached.
    if (info.Actives.empty())
        return false;
    info.ConsumableID = ConID;
    form.InsertActiveIngredients(info, true);
    return true;
}

} // namespace ListsSetup
