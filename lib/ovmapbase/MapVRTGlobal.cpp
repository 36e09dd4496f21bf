/*
 * Translates output formats and rate units to and from their texts, and works out the total
 * quantity for a rate over an area. The unit functions search the one table from VRTUnits, while
 * the output functions index a text array by the enum value. Unknown outputs raise an exception,
 * whereas an unknown unit ID or text shows a message and falls back to Kg/Ha.
 */
#include "lib/ovmapbase/MapVRTGlobal.h"

#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/SysUtils.h"

namespace MapVRTGlobal {

namespace {

// Indexed directly by TVRTOutput, so the entries must stay in the order of the enum. A null marks
// an output that has no text.
const char *const OutputTexts[] = {"VRTVRC", "KEE", "RINEX", "RDS", "FLEXI", "AGLEAD", "FLDSTR",
                                   "XML",    "XMLBM", nullptr, "BEE", "RAVEN", nullptr};

// The square metres of an acre.
constexpr double AcreSquareMetres = 4046.8564224;

// Being noreturn lets TextAsVRTOutput end with this call and no return statement.
[[noreturn]] void UnknownOutput()
{
    throw Exception(QStringLiteral("Unknown output"));
}

} // namespace

// Returns a reference to the array itself, not a pointer, so callers can use a range-based for and
// the size stays part of the type. The table is built once, on first use.
const TVRTUnitInfo (&VRTUnits())[18]
{
    static const TVRTUnitInfo units[18] = {
        {vuGramsHa, "g/Ha", 'M'},
        {vuKiloGramsHa, "Kg/Ha", 'M'},
        {vuTonnesHa, "T/Ha", 'M'},
        {vuMillilitresHa, "mL/Ha", 'V'},
        {vuLitresHa, "L/Ha", 'V'},
        {vuPoundsAcre, "lb/Acre", 'V'},
        {vuGallonsAcre, "Gallons/Acre", 'V'},
        {vuThousandSeedsHa, "1000 Seeds/Ha", 'N'},
        {vuThousandSeedsAcre, "1000 Seeds/Acre", 'N'},
        {vuUSGallonsAcre, "US Gallons/Acre", 'V'},
        {vuBushelsHa, "Bushels/Ha", 'M'},
        {vuBushelsAcre, "Bushels/Acre", 'M'},
        {vuKiloGramsAcre, "Kg/Acre", 'M'},
        {vuPoundsHa, "lb/Ha", 'M'},
        {vuLitresAcre, "L/Acre", 'V'},
        {vuGallonsHa, "Gallons/Ha", 'V'},
        {vuUSGallonsHa, "US Gallons/Ha", 'V'},
        {vuCentimetres, "cm", 'L'},
    };
    return units;
}

bool IsVRTBitmapSource(TVRTOutput Output)
{
    // Lists the exceptions, so a newly added output counts as a bitmap source until it is named
    // here.
    return Output != voKEE && Output != voXMLPolygon && Output != voBeeline && Output != voRaven &&
           Output != voOlvenmar;
}

QString VRTOutputAsText(TVRTOutput Output)
{
    // The range test must come before the array is indexed. An output with a null text raises the
    // same error as one out of range.
    if (Output < voFarmScan || Output > voOlvenmar || !OutputTexts[Output])
        UnknownOutput();
    return QLatin1String(OutputTexts[Output]);
}

TVRTOutput TextAsVRTOutput(const QString &Text)
{
    // The comparison is case-sensitive, and null entries are skipped before they can be compared.
    for (int i = voFarmScan; i <= voOlvenmar; ++i)
        if (OutputTexts[i] && Text == QLatin1String(OutputTexts[i]))
            return TVRTOutput(i);
    UnknownOutput();
}

QString VRTUnitAsText(int Unit)
{
    for (const TVRTUnitInfo &info : VRTUnits())
        if (info.Unit == Unit)
            return QLatin1String(info.Text);
    AppHooks::ShowMessage(QStringLiteral("Unable to find VRT Unit ID#") + QString::number(Unit) + QLatin1Char('!'));
    return QStringLiteral("Kg/Ha");
}

TVRTUnit TextAsVRTUnit(const QString &Text)
{
    // Ignores case, so "kg/ha" finds vuKiloGramsHa.
    for (const TVRTUnitInfo &info : VRTUnits())
        if (Text.compare(QLatin1String(info.Text), Qt::CaseInsensitive) == 0)
            return info.Unit;
    AppHooks::ShowMessage(QStringLiteral("Unable to find VRT Unit ") + Text + QLatin1Char('!'));
    return vuKiloGramsHa;
}

QString GetVRTUnitType(const QString &Text)
{
    // Unlike TextAsVRTUnit, this needs the exact case of the table's text. A text that isn't found
    // gets "Weight" without any message.
    for (const TVRTUnitInfo &info : VRTUnits())
        if (Text == QLatin1String(info.Text))
            switch (info.Class) {
            case 'V':
                return QStringLiteral("Volume");
            case 'N':
                return QStringLiteral("Count");
            case 'L':
                return QStringLiteral("Depth");
            default:
                return QStringLiteral("Weight");
            }
    return QStringLiteral("Weight");
}

QString GetFirstUnit(const QString &Text)
{
    // "Kg/Ha" gives "Kg" here and "Ha" from GetSecondUnit. A text without a slash, such as "cm",
    // is returned whole by both.
    const qsizetype slash = Text.indexOf(QLatin1Char('/'));
    return slash < 0 ? Text : Text.left(slash);
}

QString GetSecondUnit(const QString &Text)
{
    const qsizetype slash = Text.indexOf(QLatin1Char('/'));
    return slash < 0 ? Text : Text.mid(slash + 1);
}

// Area is in square metres, so dividing by 10000 gives hectares. The amount comes out in the
// rate's own unit, except that grams and tonnes become kilograms and millilitres become litres.
double CalcTotalUnits(int Unit, double Rate, double Area)
{
    switch (Unit) {
    case vuCentimetres:
        // A depth doesn't add up over an area, so the rate is returned unchanged.
        return Rate;
    case vuGramsHa:
    case vuMillilitresHa:
        // 500 g/Ha over 20000 m² is 0.5 * 20000 / 10000 = 1 kg.
        return Rate / 1000 * Area / 10000;
    case vuTonnesHa:
        // 2 T/Ha over 5000 m² is 2000 * 5000 / 10000 = 1000 kg.
        return Rate * 1000 * Area / 10000;
    case vuKiloGramsHa:
    case vuLitresHa:
    case vuThousandSeedsHa:
    case vuBushelsHa:
    case vuPoundsHa:
    case vuGallonsHa:
    case vuUSGallonsHa:
        return Rate * Area / 10000;
    case vuPoundsAcre:
    case vuGallonsAcre:
    case vuThousandSeedsAcre:
    case vuUSGallonsAcre:
    case vuBushelsAcre:
    case vuKiloGramsAcre:
    case vuLitresAcre:
        // A per-acre rate over the acres of the area.
        return Rate * Area / AcreSquareMetres;
    default:
        throw Exception(QStringLiteral("Unsupport VRTUnit in CalcTotal"));
    }
}

} // namespace MapVRTGlobal
