#pragma once
// The browser's data side: where the chemical database file is found, the pages' list and detail statements with
// the filters of the state spliced in, the search statement, the residue notes' order and the filter sets as the
// browser starts them.

#include "lib/kestrabase/KestrabaseTypes.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

class TKestrabaseDataModule;
class TovQuery;

namespace KestrabaseBrowser {

inline const QString kDatabaseFileName = QStringLiteral("Kestrabase.mdb");

// The alias path when it names a file, else "Kestrabase.mdb" in the program folder, else in the client-register
// folder; empty when none exists.
QString LocateDatabase(const QString &AliasPath, const QString &ProgramFolder, const QString &RegisterFolder);

enum TPage { pgProducts, pgGroups, pgActives, pgTargets };
// The key field of each page's list: Product, GroupName, CONSTITUEN, PESTNAME.
QString KeyField(TPage Page);

// Every page's base statement again, each with its filters (provider; products also industry and chemical type).
void ResetSQLs(TKestrabaseDataModule &Module);
// The page's list statement and the dataset the page's details read.
TovQuery &ListQuery(TKestrabaseDataModule &Module, TPage Page);
TovQuery &CurrentQuery(TKestrabaseDataModule &Module, TPage Page);

// The product's brand rows: the base product statement (with its filters) narrowed to the name.
void SetProductSQL(TKestrabaseDataModule &Module, const QString &Product);
// The group's actives, the active's products, the residue limits of an active in a country, and its hosts.
void SetGroupActivesSQL(TKestrabaseDataModule &Module, const QString &Group);
void SetActiveProductsSQL(TKestrabaseDataModule &Module, const QString &Active);
void SetResiduesSQL(TKestrabaseDataModule &Module, const QString &Country, const QString &Active);
void SetHostsSQL(TKestrabaseDataModule &Module, const QString &Country, const QString &Active);

// The search dataset gets the list statement narrowed to the key values starting with the typed text, bound as a
// pattern: the typed text kept literal ("%", "*", "?" and "[" escaped; "#" stays the digit wildcard) and "*" added.
void SetSearchSQL(TovQuery &Search, const QString &ListSQL, const QString &KeyField, const QString &Typed);
QString SearchPattern(const QString &Typed);
// Characters the search boxes drop, and their length.
bool SearchRefuses(QChar Character);
inline constexpr int kSearchMaxLength = 100;

// The residue notes as the memo shows them: a note starting with "-" is appended, any other goes to the top
// followed by an empty line; blank notes are skipped; the text trimmed.
QString ResidueNotesText(const QStringList &Notes);

// The filter sets as the browser starts them: both industries become Any; exactly the fifteen chemical types
// become Any.
TKestrabaseIndustryTypes InitialIndustryTypes(const TKestrabaseIndustryTypes &Types);
TKestrabaseChemTypes InitialChemTypes(const TKestrabaseChemTypes &Types);

// The items of the filter menus: caption and the ordinal of the member they stand for (item 0 is Any).
struct TFilterItem {
    QString Caption;
    int Tag;
};
const std::vector<TFilterItem> &CompanyItems();
const std::vector<TFilterItem> &IndustryItems();
const std::vector<TFilterItem> &ChemTypeItems();

// ---- The look-ups' addresses (a provider's text opens only as these)
// An http or https address from the provider's web-site text ("http://" put before a text without a scheme);
// invalid for any other scheme and for a blank text.
QUrl WebSiteUrl(const QString &Text);
// "Mailto:" and the address, nothing else; invalid for a blank text or one that would add more than an address.
QUrl MailUrl(const QString &Address);
// The regulator's details page of a registration number (trimmed and percent-encoded); invalid without a host or
// a number.
QUrl RegulatorDetailsUrl(const QString &Host, const QString &RegistrationNumber);
// The setting of the regulator's host address (machine settings, the maintenance password's key; no default).
inline const QString kRegulatorHostValue = QStringLiteral("RegulatorHost");
QString RegulatorHost();
// The hosts dialog's title: "active  (NRA)" for Australia, else "active  (country)".
QString HostsTitle(const QString &Country, const QString &Active);

} // namespace KestrabaseBrowser
