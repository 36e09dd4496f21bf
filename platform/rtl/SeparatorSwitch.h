#pragma once

#include "platform/rtl/SysUtils.h"

namespace SysUtils {

// Text that must not follow the user's locale (SQL, exchange files) is written with '.' and ','. The caller keeps
// the separators it replaced in its own two variables, so switches made by different units nest.
inline void SwitchToDotSeparators(QChar &SavedDecimal, QChar &SavedThousand)
{
    TFormatSettings &fs = FormatSettings();
    SavedDecimal = fs.DecimalSeparator;
    SavedThousand = fs.ThousandSeparator;
    fs.DecimalSeparator = QLatin1Char('.');
    fs.ThousandSeparator = QLatin1Char(',');
}

// Gives back what SwitchToDotSeparators replaced and resets the saved pair to the dot form.
inline void RestoreSavedSeparators(QChar &SavedDecimal, QChar &SavedThousand)
{
    TFormatSettings &fs = FormatSettings();
    fs.DecimalSeparator = SavedDecimal;
    fs.ThousandSeparator = SavedThousand;
    SavedDecimal = QLatin1Char('.');
    SavedThousand = QLatin1Char(',');
}

} // namespace SysUtils
