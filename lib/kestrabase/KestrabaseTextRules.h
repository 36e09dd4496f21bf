#pragma once
// The rules that turn a provider's free text into the values the browser and the consumables lists need: a unit
// ID from the measure, a chemical type letter and a chemical group from the uses, and the amount with numerator
// and denominator units of each active constituent from the advantages text. Constituents whose amounts cannot be
// derived are listed in KRNUnresolvedActives (once per product, constituent and provider), where the maintainer
// completes them for later imports; every problem becomes a line of the import's error list.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDatabase;
class TovQuery;

namespace KestrabaseTextRules {

enum TExtractInfoType { eitUnitID, eitChemType, eitChemGroup1 };

struct TUnit {
    QString Unit;
    int UnitID = 0;
};

// The unit's ID (texts compared whole, without regard to case); null when the units hold no such text.
QVariant FindUnitID(const std::vector<TUnit> &Units, const QString &Text);
// The chemical type letter of a uses text by the keyword table (first row that matches); null when none.
QVariant ChemTypeOf(const QString &Text);
// "Group A", "Group 11B" ... as the text writes it; null without such a group followed by a blank.
QVariant ChemGroupOf(const QString &Text);
// The value of Type for the field's text; null for no field (an invalid QVariant) or nothing derived.
QVariant ExtractInfoFromField(TExtractInfoType Type, const QVariant &Field, const std::vector<TUnit> &Units);

// What the active rule has found so far for one constituent row.
struct TActiveState {
    QString Product, Advantages, Constituent, DenominatorUnit, NumeratorUnit, AmountText;
    int DenominatorUnitID = 0, NumeratorUnitID = 0;
};

// The error line of a problem.
QString ErrorLine(const TActiveState &State, const QString &Message);

// One entry of KRNUnresolvedActives as the import holds it.
struct TUnresolved {
    QVariant Amount, NumeratorUnitID, DenominatorUnitID;
    // Listed before this run: an entry the run itself adds resolves nothing yet.
    bool Listed = true;
};

// The derivation over one import run: the units, the unresolved list (read once, appended to in the database)
// and the error lines.
class TActiveRules {
public:
    // Reads the units and the unresolved list through Database (which stays the caller's).
    TActiveRules(TDatabase &Database, const QString &CompanyCode);
    ~TActiveRules();
    TActiveRules(const TActiveRules &) = delete;
    TActiveRules &operator=(const TActiveRules &) = delete;

    const std::vector<TUnit> &Units() const { return FUnits; }
    QStringList Errors;

    // A constituent row of the provider: its key and its constituent.
    struct TConstituentRow {
        qint64 RowId = 0;
        QString Constituent;
    };
    // The constituent rows of a product, by the product name (compared without regard to case).
    QHash<QString, std::vector<TConstituentRow>> Constituents;
    // Reads the provider's constituent rows of Kestrabase_CONSTIT into Constituents.
    void LoadConstituents();

    // Derives and writes the amount and units of every constituent row of the product.
    bool ExtractProductActives(const QString &Product, const QString &Advantages);
    // Adds the error line and, once, the product and constituent to the unresolved list.
    void AddUnresolvedActive(const TActiveState &State, const QString &Message);
    // Takes over what the maintainer entered for the state's product and constituent; false when not listed.
    bool FindResolvedActive(TActiveState &State) const;

private:
    static QString Key(const QString &Product, const QString &Constituent);
    TDatabase &FDb;
    QString FCode;
    std::vector<TUnit> FUnits;
    QHash<QString, TUnresolved> FUnresolved;
    // The update of a constituent row's amount and units, prepared at its first use and run for every row.
    std::unique_ptr<TovQuery> FAmountUpdate;
};

} // namespace KestrabaseTextRules
