#pragma once
// The chemical database as the consumables screens reach it: its data module (the "KestrabaseLocal" alias, made
// and freed around each use), the filter conditions its product queries take, the chemical-type sets of the
// consumables' type letters, and the chemical database window with the product last picked there. The window
// itself is a seam here: the program or a test installs it; without one it is reported as unavailable.

#include "lib/kestrabase/Kestrabase.h"

#include <QString>

#include <functional>

class TovQuery;

// The data module: present while the chemical database can be read.
class TKestrabaseDataModule {
public:
    // The alias the chemical database queries run on.
    static QString AliasName() { return QStringLiteral("KestrabaseLocal"); }
};

// What the chemical database window was asked for.
struct TKestrabaseDlgRequest {
    int Mode = 0;
    QString Caption;
    TKestrabaseCompanyCodes CompanyCodes;
    TKestrabaseIndustryTypes IndustryTypes;
    TKestrabaseChemTypes ChemTypes;
    int Filter = 0;
    QString Product;
    QString Active;
    QString Code;
};

namespace Kestrabase {

// Mode flags of the window: 4 shows "&Select Product", 8 "S&elect Properties".
inline constexpr int kdmSelectProduct = 4;
inline constexpr int kdmSelectProperties = 8;

// Where the data module's failure is told ("Unable to create Chemical Database Data module..." and the error);
// without a handler it goes to the Qt warning log.
void SetMessageHandler(std::function<void(const QString &Text)> Handler);

// The chemical type letter of a type ("" for cdctAny).
QString ChemTypeLetter(TKestrabaseChemType Type);
// The condition of the three filters on Table ("" when none applies): company codes and industry types as IN
// lists of their codes, chemical types as "Table.CHEMTYPE = 'X'" joined by " OR ". Empty sets and the "any"
// members add nothing.
QString FilterCondition(const TKestrabaseCompanyCodes &Codes, const TKestrabaseIndustryTypes &Industries,
                        const TKestrabaseChemTypes &ChemTypes, const QString &Table);

// The window: returns its result (2 after "&Select Product", 3 after "S&elect Properties", 1 after "E&xit"
// without select buttons, else 0). Installed by the chemical database screen, or by tests.
using TKestrabaseDialog = std::function<int(const TKestrabaseDlgRequest &Request)>;
void SetKestrabaseDialog(TKestrabaseDialog Dialog);
// What the window sets when a product is picked.
void SetLastSelected(const QString &ProductName, const QString &ChemTypeLetter);

} // namespace Kestrabase

// Made once and returned while it exists; nullptr (after the message) when the alias or its file is missing.
TKestrabaseDataModule *CreateKestrabaseDataModule();
void DestroyKestrabaseDataModule();
// The set of the types whose letters (D R H I F W A O S N T G Z V E, any case) occur in Letters; {cdctAny} when
// none does.
TKestrabaseChemTypes GetKestrabaseChemicalTypesForConsumableTypes(const QString &Letters);
// ANDs FilterCondition into the query's SQL (before its GROUP BY or ORDER BY); a null query is ignored.
void Kestrabase_SetSQLWhereClause(TovQuery *Query, const TKestrabaseCompanyCodes &Codes,
                                  const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes,
                                  const QString &Table);
QString Kestrabase_GetLastSelectedProductName();
QString Kestrabase_GetLastSelectedChemTypeCode();
// Opens the window modally; 0 when no window is installed (after a message) or it failed.
int ShowKestrabaseDlg(int Mode, const QString &Caption, const TKestrabaseCompanyCodes &Codes,
                      const TKestrabaseIndustryTypes &Industries, const TKestrabaseChemTypes &ChemTypes, int Filter,
                      const QString &Product, const QString &Active, const QString &Code);
