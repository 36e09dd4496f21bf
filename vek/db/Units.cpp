/*
 * Keeps one process-wide list of measurement units, filled from the Units table by
 * RefreshUnitsList, and answers from it what a unit is called, how large it is and which others it
 * converts to. Scale ties the units of a type together: conversion multiplies by one Scale and
 * divides by the other, and the smallest and largest picks compare it. Until the list is filled,
 * lookups find nothing and most functions fall back on a default such as a scale of 1 or the name
 * "NA?". The package functions read the Packages table on each call instead, and two of them pass
 * the unit ID found there to the list lookups.
 */
#include "vek/db/Units.h"

#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QLocale>

#include <array>
#include <functional>

namespace {

// The position of a row in the table below is its UnitID, so rows must not be inserted, removed or
// reordered; GetUnitInfo(16, 1), for example, relies on row 16 being "Each".
struct TStandardName {
    const char *LongSingular;
    const char *LongPlural;
    const char *ShortSingular; // nullptr: the database's short name stands
    const char *ShortPlural;
};

// Unit 12 has no standard name (nullptr).
const std::array<TStandardName, 42> kStandardNames = {{
    {"Undefined", "Undefined", "", ""},
    {"Gram", "Grams", nullptr, nullptr},
    {"Kilogram", "Kilograms", nullptr, nullptr},
    {"Tonne", "Tonnes", nullptr, nullptr},
    {"Milligram", "Milligrams", nullptr, nullptr},
    {"MilliLitre", "MilliLitres", nullptr, nullptr},
    {"Litre", "Litres", nullptr, nullptr},
    {"KiloLitre", "KiloLitres", nullptr, nullptr},
    {"MegaLitre", "MegaLitres", nullptr, nullptr},
    {"Bale", "Bales", "Bale", "Bale"},
    {"Sq. Metre", "Sq. Metres", nullptr, nullptr},
    {"Hectare", "Hectares", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"Centimeter", "Centimeters", nullptr, nullptr},
    {"Metre", "Metres", "m", "m"},
    {"Kilometre", "Kilometres", "Km", "Km"},
    {"Each", "Each", "ea", "ea"},
    {"Head", "Head", "hd", "hd"},
    {"Plant", "Plants", "Plt", "Plts"},
    {"Pound", "Pounds", nullptr, nullptr},
    {"Ton", "Tons", nullptr, nullptr},
    {"Ounce", "Ounces", nullptr, nullptr},
    {"Pint", "Pints", nullptr, nullptr},
    {"Quarts", "Quarts", nullptr, nullptr},
    {"Gallon", "Gallons", "Gal", "Gal"},
    {"Acre", "Acres", nullptr, nullptr},
    {"Inch", "Inches", nullptr, nullptr},
    {"Foot", "Feet", nullptr, nullptr},
    {"Yard", "Yards", nullptr, nullptr},
    {"Mile", "Miles", nullptr, nullptr},
    {"Millimetre", "Millimetre", nullptr, nullptr},
    {"Millimetre", "Millimetres", nullptr, nullptr},
    {"Inch", "Inches", nullptr, nullptr},
    {"1000 Seeds", "1000 Seeds", "KSeed", "KSeed"},
    {"Cubic Metre", "Cubic Metres", nullptr, nullptr},
    {"Fluid Ounce US", "Fluid Ounces US", nullptr, nullptr},
    {"Fluid Ounce UK", "Fluid Ounces UK", nullptr, nullptr},
    {"Bale", "Bales", "Bale", "Bales"},
    {"Sq. Foot", "Sq. Feet", nullptr, nullptr},
    {"Sq. Yard", "Sq. Yards", nullptr, nullptr},
    {"Sq. Inch", "Sq. Inches", nullptr, nullptr},
    {"Feddan", "Feddans", "Fed", "Fed"},
}};

// An empty pointer means that no list exists, which callers must test for. Units handed out belong
// to the list, so a TUnitInfo pointer should not be kept across a refresh or DestroyUnitsList.
std::unique_ptr<TUnitsList> &List()
{
    static std::unique_ptr<TUnitsList> list;
    return list;
}

// Made by ReadPackage on first use and then reused, closed between calls, until FreePackagesTable
// drops it.
std::unique_ptr<TovTable> &PackagesTable()
{
    static std::unique_ptr<TovTable> table;
    return table;
}

const QString kLF2 = QStringLiteral("\n\r\n\r");

// The conversion message, or empty when the units are compatible.
QString Incompatibility(const TUnitInfo &A, const TUnitInfo &B)
{
    // Both system flags must agree, so a unit marked metric and imperial does not match one marked
    // metric only. The system is tested before the type, so when both differ only the system is
    // given as the reason.
    QString reason;
    if (A.IsMetric != B.IsMetric || A.IsImperial != B.IsImperial)
        reason = QStringLiteral("Units Of Measure (Imperial/Metric) are differerent");
    else if (A.TypeShort.compare(B.TypeShort, Qt::CaseInsensitive) != 0)
        reason = QStringLiteral("Unit Types are different");
    else
        return QString();
    return QStringLiteral("VEK was unable to convert Unit...") + kLF2 + A.Description() + kLF2 + QStringLiteral("to") +
           kLF2 + B.Description() + kLF2 + QStringLiteral("Reason :") + kLF2 + reason;
}

// A unit marked both metric and imperial qualifies under either system. The letter must match in
// case here, unlike in Incompatibility.
bool Qualifies(const TUnitInfo &U, const QString &Letter, bool WithUserDefined)
{
    return U.TypeShort == Letter && (WithUserDefined || !U.UserDefined) &&
           (Units::UseMetricUnits ? U.IsMetric : U.IsImperial);
}

// The first qualifying unit that Better prefers over every earlier one.
TUnitInfo *Pick(const QString &Letter, bool WithUserDefined, const std::function<bool(double, double)> &Better)
{
    if (!List())
        return nullptr;
    // Better has to be a strict comparison for the earlier unit to win a tie. With std::less and
    // scales 1000, 1, 1 the second unit replaces the first, and the third does not replace the
    // second because 1 < 1 is false.
    TUnitInfo *found = nullptr;
    for (int i = 0; i < List()->Count(); ++i) {
        TUnitInfo *unit = List()->GetObject(i);
        if (Qualifies(*unit, Letter, WithUserDefined) && (!found || Better(unit->Scale, found->Scale)))
            found = unit;
    }
    return found;
}

// For type "O" a result of scale 1 becomes "Each" when the list has it.
TUnitInfo *PreferEach(const QString &Letter, TUnitInfo *Unit)
{
    // Option 1 makes a list without unit 16 give nullptr instead of raising, and the picked unit
    // then stands.
    if (Letter == QLatin1String("O") && Unit && Unit->Scale == 1)
        if (TUnitInfo *each = Units::GetUnitInfo(16, 1))
            return each;
    return Unit;
}

// Runs Read on the package's row and returns its result. A table that did not open, a Locate that
// fails and a missing row all end in the same "not found" exception.
template <typename TRead> auto ReadPackage(int PackID, TRead Read)
{
    if (!PackagesTable()) {
        ovData::Initialise();
        PackagesTable() = std::make_unique<TovTable>();
        PackagesTable()->SetDatabaseName(QStringLiteral("VekLocal"));
        PackagesTable()->SetTableName(QStringLiteral("Packages"));
    }
    TovTable *table = PackagesTable().get();
    dbUtil::SafeOpenDataset(table);
    bool found = false;
    try {
        found = table->Active() && table->Locate(QStringLiteral("PackID"), PackID);
    } catch (const std::exception &) {
        found = false;
    }
    if (!found) {
        // Closed before the throw as well, so a miss does not leave the table open for the next
        // call.
        table->Close();
        throw Exception(QStringLiteral("Package %1 not found!").arg(PackID));
    }
    // The value is taken out before Close, because the row cannot be read afterwards; Read must
    // therefore return a plain value and not something that refers to the table.
    auto value = Read(table);
    table->Close();
    return value;
}

} // namespace

namespace Units {

void CreateUnitsList()
{
    // An existing list is emptied in place, not replaced, so a pointer from GetUnitsList stays
    // valid across a refresh although the units in it change.
    if (List()) {
        List()->Clear();
        dbUtil::DebugLog(QStringLiteral("Units.CreateUnitsList()"),
                         QStringLiteral("Global Units List already exists, cleared successfully"));
    } else {
        List() = std::make_unique<TUnitsList>();
        dbUtil::DebugLog(QStringLiteral("Units.CreateUnitsList()"),
                         QStringLiteral("Global Units List created successfully"));
    }
}

void DestroyUnitsList()
{
    List().reset();
    dbUtil::DebugLog(QStringLiteral("Units.DestroyUnitsList()"), QStringLiteral("Units List destroyed"));
}

// The caller does not own the result, which is nullptr before the list is created and after
// DestroyUnitsList.
TUnitsList *GetUnitsList()
{
    return List().get();
}

void RefreshUnitsList()
{
    const QString routine = QStringLiteral("Units.RefreshUnitsList()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    try {
        // The old units go before the query runs, so a load that fails leaves the list empty or
        // holding only the rows read so far.
        CreateUnitsList();
        dbUtil::DebugLog(routine, QStringLiteral("Loading Units from Units Table"));
        std::unique_ptr<TovQuery> query =
            dbUtil::OpenQuery(QStringLiteral("SELECT Units.* FROM Units"), dbUtil::ooReRaise);
        if (query->Eof())
            dbUtil::DebugLog(routine, QStringLiteral("Units Table Empty!"));
        // The three readers give an empty text, false or 0 when the column is absent, so a Units
        // table lacking an optional column still loads.
        auto text = [&](const char *name) {
            TField *f = query->FindField(QLatin1String(name));
            return f ? f->AsString() : QString();
        };
        auto flag = [&](const char *name) {
            TField *f = query->FindField(QLatin1String(name));
            return f && f->AsBoolean();
        };
        auto number = [&](const char *name) {
            TField *f = query->FindField(QLatin1String(name));
            return f ? f->AsFloat() : 0.0;
        };
        // Looked up once for the whole load. Without the column a unit counts as metric exactly
        // when it is not imperial, so no unit can then be both.
        const bool hasMetric = query->FindField(QStringLiteral("IsMetric")) != nullptr;
        for (query->First(); !query->Eof(); query->Next()) {
            auto unit = std::make_unique<TUnitInfo>();
            unit->UnitID = query->FieldByName(QStringLiteral("UnitID"))->AsInteger();
            const QString shortName = text("Unit");
            const QString longName = text("LongUnit");
            // Standard names override the table's at load time: unit 14 is always "m" in short
            // form, while unit 2 keeps its short name from the table but becomes "Kilogram" or
            // "Kilograms" in long form. Without unSingular the plural is taken.
            unit->NameShort = StandardUnitName(unit->UnitID, shortName, unShort);
            unit->NameShortSingular = StandardUnitName(unit->UnitID, shortName, unShort | unSingular);
            unit->NameLong = StandardUnitName(unit->UnitID, longName, unLong);
            unit->NameLongSingular = StandardUnitName(unit->UnitID, longName, unLong | unSingular);
            unit->TypeShort = text("Type");
            unit->TypeLong = UnitTypeName(unit->TypeShort);
            unit->Scale = number("Scale");
            unit->IsImperial = flag("IsImperial");
            unit->IsMetric = hasMetric ? flag("IsMetric") : !unit->IsImperial;
            unit->UserDefined = flag("UserDefined");
            unit->ConvertToLabel = text("ConvertToLabel");
            unit->ConvertToLabelLong = text("ConvertToLabelLong");
            unit->ConvertToScale = number("ConvertToScale");
            List()->Add(std::move(unit));
        }
        dbUtil::DebugLog(routine, QStringLiteral("Units List Refreshed"));
    } catch (const std::exception &e) {
        dbUtil::DebugLog(routine, QString::fromUtf8(e.what()));
        Errors::ShowErrorTrap(std::current_exception(), routine);
    }
    dbUtil::DebugLog(routine, QStringLiteral("End"));
}

// Only Options 1 returns nullptr for an unknown unit; other values raise. A list not yet created
// counts as an unknown unit.
TUnitInfo *GetUnitInfo(int UnitID, int Options)
{
    const int index = List() ? List()->IndexOfUnitID(UnitID) : -1;
    if (index >= 0)
        return List()->GetObject(index);
    if (Options == 1)
        return nullptr;
    throw Exception(QStringLiteral("Unit %1 not found!").arg(UnitID));
}

QString StandardUnitName(int UnitID, const QString &Name, int Flags)
{
    // IDs outside 0 to 41, and 12, keep the name passed in. Unit 12 has to be excluded here
    // because its long names are nullptr and would come out as an empty text.
    if (UnitID < 0 || UnitID >= int(kStandardNames.size()) || UnitID == 12)
        return Name;
    const TStandardName &n = kStandardNames[size_t(UnitID)];
    const bool singular = Flags & unSingular;
    // unShort wins when both lengths are set, and with neither the long name is given. Unit 18
    // gives "Plts" for unShort and "Plt" for unShort with unSingular.
    if (Flags & unShort) {
        const char *s = singular ? n.ShortSingular : n.ShortPlural;
        return s ? QString::fromLatin1(s) : Name;
    }
    return QString::fromLatin1(singular ? n.LongSingular : n.LongPlural);
}

QString GetUnitName(int UnitID, int Flags)
{
    TUnitInfo *unit = GetUnitInfo(UnitID, 1);
    if (!unit)
        return QStringLiteral("NA?");
    // With no length asked for, the short name is the default here, whereas StandardUnitName alone
    // would give the long one.
    if (!(Flags & (unShort | unLong)))
        Flags |= unShort;
    const bool singular = Flags & unSingular;
    if (Flags & unShort)
        return StandardUnitName(UnitID, singular ? unit->NameShortSingular : unit->NameShort, Flags & ~unLong);
    return StandardUnitName(UnitID, singular ? unit->NameLongSingular : unit->NameLong, Flags);
}

// The fallback of 1 leaves a multiplied value unchanged, but a caller cannot tell it from a real
// scale of 1.
double GetUnitScale(int UnitID)
{
    TUnitInfo *unit = GetUnitInfo(UnitID, 1);
    return unit ? unit->Scale : 1;
}

// The "?" of an unknown unit matches no letter in UnitTypeName, which turns it into "Undefined".
QString GetUnitTypeCode(int UnitID)
{
    TUnitInfo *unit = GetUnitInfo(UnitID, 1);
    return unit ? unit->TypeShort : QStringLiteral("?");
}

QString GetUnitTypeName(int UnitID)
{
    TUnitInfo *unit = GetUnitInfo(UnitID, 1);
    return unit ? UnitTypeName(unit->TypeShort) : QStringLiteral("Undefined");
}

QString UnitTypeName(const QString &Letter)
{
    static const char *const kTypes[][2] = {{"M", "Mass"},     {"A", "Area"},   {"O", "Other"},
                                            {"D", "Distance"}, {"L", "Liquid"}, {"V", "Volume"}};
    for (const auto &type : kTypes)
        if (Letter.compare(QLatin1String(type[0]), Qt::CaseInsensitive) == 0)
            return QLatin1String(type[1]);
    return QStringLiteral("Undefined");
}

// An unknown unit makes the answer false, even when both IDs are the same; the cause goes to the
// debug log.
bool UnitsCompatible(int UnitID1, int UnitID2)
{
    const QString routine = QStringLiteral("Units.UnitsCompatible()");
    TUnitInfo *a = GetUnitInfo(UnitID1, 1);
    if (!a) {
        dbUtil::DebugLog(routine, QStringLiteral("Unable to find 1st UnitID ") + QString::number(UnitID1));
        return false;
    }
    TUnitInfo *b = GetUnitInfo(UnitID2, 1);
    if (!b) {
        dbUtil::DebugLog(routine, QStringLiteral("Unable to find 2nd UnitID ") + QString::number(UnitID2));
        return false;
    }
    const QString message = Incompatibility(*a, *b);
    if (message.isEmpty())
        return true;
    dbUtil::DebugLog(routine, message);
    return false;
}

double UnitConvert(int FromUnitID, int ToUnitID, double Value)
{
    const QString routine = QStringLiteral("Units.UnitConvert()");
    // Equal IDs return before any lookup, so this works for unknown units and without a list.
    if (FromUnitID == ToUnitID)
        return Value;
    TUnitInfo *from = GetUnitInfo(FromUnitID, 1);
    if (!from) {
        dbUtil::DebugLog(routine, QStringLiteral("Unable to find From UnitID ") + QString::number(FromUnitID));
        // An unknown unit on either side is only logged and the value comes back unconverted; the
        // exception is kept for two known units that do not fit together.
        return Value;
    }
    TUnitInfo *to = GetUnitInfo(ToUnitID, 1);
    if (!to) {
        dbUtil::DebugLog(routine, QStringLiteral("Unable to find To UnitID ") + QString::number(ToUnitID));
        return Value;
    }
    const QString message = Incompatibility(*from, *to);
    if (!message.isEmpty()) {
        dbUtil::DebugLog(routine, message);
        throw Exception(message);
    }
    // From scale 1000 to scale 1, a value of 5 becomes 5 * 1000 / 1 = 5000. A target scale of 0
    // gives 0 instead of a division by zero.
    return to->Scale == 0 ? 0 : Value * from->Scale / to->Scale;
}

// Type "O" takes unit 16 whenever the list has it, whatever the measurement system. Other types
// take the first unit of scale 1 that is not user-defined and belongs to the system in use, or
// nullptr.
TUnitInfo *GetBaseUnitForType(const QString &Letter)
{
    if (Letter == QLatin1String("O"))
        if (TUnitInfo *each = GetUnitInfo(16, 1))
            return each;
    if (!List())
        return nullptr;
    for (int i = 0; i < List()->Count(); ++i) {
        TUnitInfo *unit = List()->GetObject(i);
        if (Qualifies(*unit, Letter, false) && unit->Scale == 1)
            return unit;
    }
    return nullptr;
}

// Differs from GetSmallestUnitForType in two ways: user-defined units are left out, and type "O"
// is not turned into "Each".
TUnitInfo *GetSmallestStandardUnitForType(const QString &Letter)
{
    return Pick(Letter, false, std::less<double>());
}

TUnitInfo *GetSmallestUnitForType(const QString &Letter)
{
    return PreferEach(Letter, Pick(Letter, true, std::less<double>()));
}

// User-defined units are left out here, though GetSmallestUnitForType lets them in.
TUnitInfo *GetLargestUnitForType(const QString &Letter)
{
    return PreferEach(Letter, Pick(Letter, false, std::greater<double>()));
}

int SmallerCompatibleUnit(int UnitA, int UnitB)
{
    if (UnitA <= 0 || UnitB <= 0 || !UnitsCompatible(UnitA, UnitB))
        return -1;
    // Equal scales give UnitB. With scales 1 for UnitA and 1000 for UnitB the result is UnitA.
    return GetUnitScale(UnitB) > GetUnitScale(UnitA) ? UnitA : UnitB;
}

// The choice follows the measurement system in use, not that of UnitID: with metric units on, an
// imperial unit gets a metric answer. -1 stands for an unknown unit or no match.
int SmallestUnitOfSameType(int UnitID)
{
    TUnitInfo *unit = GetUnitInfo(UnitID, 1);
    TUnitInfo *smallest = unit ? GetSmallestStandardUnitForType(unit->TypeShort) : nullptr;
    return smallest && smallest->UnitID != 0 ? smallest->UnitID : -1;
}

int GetLargestStandardUnitOfType(int UnitID)
{
    TUnitInfo *unit = GetUnitInfo(UnitID, 1);
    // Calls Pick directly, so type "O" gives the unit with the largest scale and "Each" is not
    // substituted as in GetLargestUnitForType.
    TUnitInfo *largest = unit ? Pick(unit->TypeShort, false, std::greater<double>()) : nullptr;
    return largest && largest->UnitID > 0 ? largest->UnitID : -1;
}

double GetPackageMultiples(int PackID)
{
    return ReadPackage(PackID, [](TovTable *t) { return t->FieldByName(QStringLiteral("Multiples"))->AsFloat(); });
}

QString GetPackageName(int PackID)
{
    return ReadPackage(PackID, [](TovTable *t) { return t->FieldByName(QStringLiteral("PackName"))->AsString(); });
}

QString GetPackageShortName(int PackID)
{
    return ReadPackage(PackID, [](TovTable *t) { return t->FieldByName(QStringLiteral("ShortName"))->AsString(); });
}

// The two lookups fail differently: a missing package raises, while a package whose unit is not in
// the list gives 1.
double GetPackageUnitScale(int PackID)
{
    return GetUnitScale(
        ReadPackage(PackID, [](TovTable *t) { return t->FieldByName(QStringLiteral("UnitID"))->AsInteger(); }));
}

// As with the scale, a missing package raises, but an unknown unit gives "?".
QString GetPackageUnitType(int PackID)
{
    return GetUnitTypeCode(
        ReadPackage(PackID, [](TovTable *t) { return t->FieldByName(QStringLiteral("UnitID"))->AsInteger(); }));
}

// May be called at any time between package reads, since the next ReadPackage builds the table
// again.
void FreePackagesTable()
{
    PackagesTable().reset();
}

} // namespace Units
