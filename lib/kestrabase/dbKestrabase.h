#pragma once
// The chemical database's data module: the connection "KestrabaseLocal" on the alias KRNKestrabase, the live
// datasets the browser and its reports show, and the template statements that are read, given the current
// selection and filters, and written into a live dataset. At most one module exists; CreateKestrabaseDataModule
// makes it and DestroyKestrabaseDataModule frees it, whoever made it. Callers keep it only in a QPointer, so a
// module freed by another caller is seen as gone. The unit's routines fill pick lists, keep the providers' version
// rows, drop and rebuild the indexes around a bulk import, and copy records between datasets.

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/ovdata/ovData.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TStringList;

class TKestrabaseDataModule : public QObject {
    Q_OBJECT
public:
    explicit TKestrabaseDataModule(QObject *Parent = nullptr);
    ~TKestrabaseDataModule() override;

    // The database name the module's queries (and the consumables screens' own) run on.
    static QString AliasName() { return QStringLiteral("KestrabaseLocal"); }

    TovDatabase db;
    TovQuery qryProducts, qryGroups, qryActives, qryProductActives, qryActiveProducts, qryRegistrations, qryTargets,
        qryTargetProducts, qryCountries, qryCountryActiveResidues, qryVersion, qryUnits, qryTextSearch,
        qryProductsFill, qryMRLHosts;
    // Templates: read, never opened.
    TovQuery qryProductActivesStaticSQL, qryProductActivesStaticSQLMerado, qryRegistrationsStaticSQL,
        qryRegistrationsStaticSQLMerado, qryTargetProductsStaticSQL, qryTargetProductsStaticSQL2,
        qryTargetProductsStaticSQLMerado, qryTargetProductsStaticSQL2Merado, qryProductsFillStatic, qryProductsStatic;

    // What the browser answers: whether its product notebook shows "Registered Uses" (then the registrations
    // open at once), and where its four rate labels are shown or hidden. Unset: not shown, nothing to do.
    std::function<bool()> RegistrationsPageShown;
    std::function<void(bool Visible)> ShowRateLabels;
    // Called when LEVEL of qryProducts is drawn, with the current product's schedule and hazard notes.
    std::function<void(const QString &Schedule, const QString &HazardNotes)> StyleHazard;

    // Copies the dataset's current product, registration number, type, active, group and pest into the state.
    void GetLastSelection(TDataSet *DataSet);
    void SetProductActivesSQL(const QString &Product, const QString &NRACode);
    void SetProductRegistrationsSQL(const QString &Product, const QString &NRACode);
    void SetTargetProductsSQL(const QString &Target, const QString &SecondaryTarget, const QString &StateName);
    QString GetFirstProductForNRACode(const QString &NRACode);

    void qryProductsAfterScroll(TDataSet *DataSet);
    void qryProductActivesAfterScroll(TDataSet *DataSet);
    void qryRegistrationsAfterScroll(TDataSet *DataSet);

    // Every live query and template in the module's order (tests, the maintenance of the browser).
    std::vector<TovQuery *> Queries();
    std::vector<TovQuery *> Templates();

private:
    void InitQuery(TovQuery &Query, const QString &Name, const QStringList &Lines, bool Live);
    void AttachDisplayTexts();
};

using TdmKestrabase = TKestrabaseDataModule;

// Made once and returned while it exists; nullptr (after the message) when the alias KRNKestrabase or its file is
// missing. The module does not connect until a dataset opens.
TKestrabaseDataModule *CreateKestrabaseDataModule();
// Frees the module, also one another caller made.
void DestroyKestrabaseDataModule();

namespace dbKestrabase {

// The module while it exists (nullptr otherwise).
TKestrabaseDataModule *dmKestrabase();

// The pick lists, each a statement with the providers' (and industries') filters of the state spliced in.
enum class TKestrabaseFill {
    Pests,
    States,
    Countries,
    // The countries and the residue-limit standards of the InfoPest provider (NRA, ANZFA, Codex): the destinations
    // the residue-limit reports list their rows by.
    CountriesAndStandards,
    RegisteredProducts,
    UnRegisteredProducts,
    Groups,
    Actives,
    HazardLevels,
    Brands,
    GroupModes,
    Units
};
struct TFillSpec {
    QString SQL;
    QString DisplayField;
    QString ValueField;
    bool Mapped = false;
};
TFillSpec FillSpec(TKestrabaseFill Kind);
void Fill(TKestrabaseFill Kind, TStringList &Target);

// The table names of the chemical database (no system tables).
void FillObjectWithTableNames(TStringList &Target);

// " WHERE (alias.CompanyCode = 'name') "; without "alias." for a blank alias.
QString WhereCC(const QString &CompanyName, const QString &Alias);
// Sets CompanyCode of a dataset being edited or inserted.
void SetCompanyCodeField(TDataSet *DataSet, const QString &CompanyName);
void ClearDDFInfoTable();
bool ClearVersionTable(TKestrabaseCompanyCode Code);
bool UpdateVersionTable(TKestrabaseCompanyCode Code, TDateTime Date);
// "[A] , [B] , ..." of the table's fields; empty for a blank name or a table that does not open.
QString GetFieldListForTableAsCSV(const QString &TableName);
// Adds to the database's TableImportMap the rows of the shipped chemical database's map that it lacks (a row is
// the same when its provider and target table match, in any letter case); rows already there are left as they
// are. Returns the number added; nothing when the shipped file is missing or is the same file.
int SeedImportMap(TDatabase &Database, const QString &ShippedFile);
// The data module's database, opened (the module made when there is none); raises when it cannot be.
TDatabase &KestrabaseDatabase();

// Index maintenance around a bulk import: the logical indexes of every table are kept by SaveIndexes, dropped
// by DropIndexes (keys stay) and made again by RestoreIndexes; a unique index that cannot be made again fails.
// SaveIndexes(Tables) keeps those of the named tables only; DropIndexes(Tables) then keeps those of each named table
// not yet kept and drops them, so an import can drop a table's indexes when it comes to write the table.
bool ClearSavedDatasets();
bool SaveIndexes();
bool SaveIndexes(const QStringList &Tables);
bool DropIndexes();
bool DropIndexes(const QStringList &Tables);
bool RestoreIndexes();

// Copies the source's fields into the destination's fields of the same names (the destination being edited).
bool Kestrabase_CopyMatchingFields(TDataSet *Source, TDataSet *Destination, const QString &Excluded, bool Trim,
                                   bool EmptyAsNull);

// How the browser styles the hazard text for a schedule: colour, weight, hint (notes wrapped at 45) and cursor.
struct THazardStyle {
    enum TColour { Plain, Green, Red } Colour = Plain;
    bool Bold = false;
    QString Hint;
    bool HandCursor = false;
};
THazardStyle HazardStyle(const QString &Schedule, const QString &HazardNotes);
// The text broken into lines of at most Width characters at blanks (a longer word stays whole).
QString WrapText(const QString &Text, int Width);

} // namespace dbKestrabase
