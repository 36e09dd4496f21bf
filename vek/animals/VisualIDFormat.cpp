/*
 * Composes Visual IDs from a prefix, a year and a number and splits them again, both by one format
 * object shared by the whole process. The format is read from the client's settings on first need,
 * kept in memory, and read afresh when the client switches. ComposeVisualID and SplitVisualID walk
 * the same three positions with the same precedence, so a change to the order in one must be made
 * in the other. FormatVIDYear reads the format without loading it, so a direct caller needs
 * EnsureVIDFormat first.
 */
#include "vek/animals/VisualIDFormat.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/DataChanges.h"
#include "vek/db/Version.h"

#include <algorithm>

namespace VIDFormat {

namespace {
// Covers the state of the read, not the values: after UnloadVIDFormat clears it, Format() still
// holds the previous values until EnsureVIDFormat runs.
bool gLoaded = false;
}

TVIDFormat &Format()
{
    static TVIDFormat format;
    return format;
}

bool Loaded()
{
    return gLoaded;
}

void EnsureVIDFormat()
{
    if (!gLoaded)
        LoadVIDFormat();
}

void UseFormat(const TVIDFormat &Value)
{
    Format() = Value;
    gLoaded = true;
}

void UnloadVIDFormat()
{
    gLoaded = false;
}

void LoadVIDFormat()
{
    using namespace ConfigFiler;
    TVIDFormat &f = Format();
    // A fresh object supplies the fallbacks, so a setting the client lacks gets the struct's
    // default and not the value left in f by the previous client.
    const TVIDFormat d;
    f.IncYear = GetConfigBoolean(3, QStringLiteral("SA_VIDIncYear"), d.IncYear);
    f.IncTag = GetConfigBoolean(3, QStringLiteral("SA_VIDIncTag"), d.IncTag);
    f.TagDigits = GetConfigInteger(3, QStringLiteral("SA_VIDTagDigits"), d.TagDigits);
    f.YearDigits = GetConfigInteger(3, QStringLiteral("SA_VIDYearDigits"), d.YearDigits);
    f.NumDigits = GetConfigInteger(3, QStringLiteral("SA_VIDNumDigits"), d.NumDigits);
    f.YearOrder = GetConfigInteger(3, QStringLiteral("SA_VIDYearOrder"), d.YearOrder);
    f.TagOrder = GetConfigInteger(3, QStringLiteral("SA_VIDTagOrder"), d.TagOrder);
    f.NumberOrder = GetConfigInteger(3, QStringLiteral("SA_VIDNumberOrder"), d.NumberOrder);
    f.LeadingZeros = GetConfigBoolean(3, QStringLiteral("SA_VIDLeadingZeros"), d.LeadingZeros);
    f.Separator = GetConfigString(3, QStringLiteral("SA_VIDSeparator"), d.Separator);
    gLoaded = true;
}

void SaveVIDFormat()
{
    if (!gLoaded)
        return;
    using namespace ConfigFiler;
    const TVIDFormat &f = Format();
    // Keys, section and types mirror LoadVIDFormat; a new field needs a line in both.
    SetConfigBoolean(3, QStringLiteral("SA_VIDIncYear"), f.IncYear);
    SetConfigBoolean(3, QStringLiteral("SA_VIDIncTag"), f.IncTag);
    SetConfigInteger(3, QStringLiteral("SA_VIDTagDigits"), f.TagDigits);
    SetConfigInteger(3, QStringLiteral("SA_VIDYearDigits"), f.YearDigits);
    SetConfigInteger(3, QStringLiteral("SA_VIDNumDigits"), f.NumDigits);
    SetConfigInteger(3, QStringLiteral("SA_VIDYearOrder"), f.YearOrder);
    SetConfigInteger(3, QStringLiteral("SA_VIDTagOrder"), f.TagOrder);
    SetConfigInteger(3, QStringLiteral("SA_VIDNumberOrder"), f.NumberOrder);
    SetConfigBoolean(3, QStringLiteral("SA_VIDLeadingZeros"), f.LeadingZeros);
    SetConfigString(3, QStringLiteral("SA_VIDSeparator"), f.Separator);
}

bool GetEnforceVIDFormat()
{
    return ConfigFiler::GetConfigBoolean(4, QStringLiteral("EnforceVIDFormat"), true);
}

void SetEnforceVIDFormat(bool Value)
{
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("EnforceVIDFormat"), Value);
}

bool IsVIDFormatEnforced()
{
    const Version::TVersionFlags &v = Version::Flags();
    return (v.UseEnterprise || v.UseKZQ) && GetEnforceVIDFormat();
}

void WatchClientSwitches()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    // Calls LoadVIDFormat and not EnsureVIDFormat because the loaded flag can still be set from
    // the previous client. The static flag above prevents a second connection, which would read
    // the settings twice per switch.
    QObject::connect(&DataChanges::Notifier(), &TDataChanges::ClientSwitched, [](int) { LoadVIDFormat(); });
}

} // namespace VIDFormat

namespace VisualIDFormat {

int ExpandVIDYear(int Year)
{
    if (Year >= 1000)
        return Year;
    // 80 gives 2080, 81 gives 1981 and 0 gives 2000.
    return Year <= 80 ? 2000 + Year : 1900 + Year;
}

QString FormatVIDYear(int Year)
{
    const int width = VIDFormat::Format().YearDigits;
    // One or two letters give the two-digit year, more the four-digit one.
    const QString pattern = width <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    return SysUtils::FormatDateTime(pattern, SysUtils::EncodeDate(ExpandVIDYear(Year), 1, 1));
}

QString ComposeVisualID(const QString &Prefix, int Year, int Number)
{
    VIDFormat::EnsureVIDFormat();
    const VIDFormat::TVIDFormat &f = VIDFormat::Format();
    QString result;
    for (int position = 0; position < 3; ++position) {
        QString part;
        if (f.IncYear && f.YearOrder == position)
            part = FormatVIDYear(Year);
        else if (f.IncTag && f.TagOrder == position)
            part = Prefix;
        else if (f.NumberOrder == position)
            part = f.LeadingZeros ? QStringLiteral("%1").arg(Number, f.NumDigits, 10, QLatin1Char('0'))
                                  : QString::number(Number);
        else
            continue;
        // With the default format, AB123, 23 and 42 give 2023AB1230042; with "-" as separator,
        // 2023-AB123-0042. The test looks at the text so far, so an empty prefix in the middle
        // still gets its separator: 2023--0042.
        if (!result.isEmpty())
            result += f.Separator;
        result += part;
    }
    return result;
}

int IntOrZero(const QString &Text)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString ComposeVisualIDFromTexts(const QString &Prefix, const QString &Year, const QString &Number)
{
    if (Prefix.isEmpty() && Year.isEmpty() && Number.isEmpty())
        return QString();
    // A year alone still makes an ID: with the default format, 23 gives 20230000.
    return ComposeVisualID(Prefix, IntOrZero(Year), IntOrZero(Number));
}

void SplitVisualID(const QString &VisualID, QString &Prefix, int &Year, int &Number)
{
    VIDFormat::EnsureVIDFormat();
    const VIDFormat::TVIDFormat &f = VIDFormat::Format();
    Prefix.clear();
    Year = Number = 0;
    qsizetype at = 0;
    // Moves on by the width plus the separator's length without looking at the characters skipped.
    // Past the end, mid gives an empty text, which toInt reads as 0. A negative width counts as 0.
    const auto take = [&VisualID, &at, &f](int Width) {
        const QString part = VisualID.mid(at, std::max(Width, 0));
        at += std::max(Width, 0) + f.Separator.size();
        return part;
    };
    for (int position = 0; position < 3; ++position) {
        if (f.IncYear && f.YearOrder == position) {
            Year = take(f.YearDigits).toInt();
        } else if (f.IncTag && f.TagOrder == position) {
            Prefix = take(f.TagDigits);
        } else if (f.NumberOrder == position) {
            Number = take(f.NumDigits).toInt();
            // Parts placed after the number keep the cleared values set above.
            return;
        }
    }
}

} // namespace VisualIDFormat
