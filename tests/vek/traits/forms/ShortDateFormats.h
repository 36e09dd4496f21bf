#pragma once
// The browser's tests run once under a day-first and once under a month-first short date format: column names keep
// their day-first dates whatever the user's format, and nothing the browser shows may depend on it.

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QString>

class TShortDateFormat {
public:
    explicit TShortDateFormat(const char *Format) : Saved(SysUtils::FormatSettings().ShortDateFormat)
    {
        SysUtils::FormatSettings().ShortDateFormat = QString::fromLatin1(Format);
    }
    ~TShortDateFormat() { SysUtils::FormatSettings().ShortDateFormat = Saved; }
    TShortDateFormat(const TShortDateFormat &) = delete;
    TShortDateFormat &operator=(const TShortDateFormat &) = delete;

private:
    QString Saved;
};

inline const auto ShortDateFormats = ::testing::Values("dd/mm/yyyy", "M/d/yyyy");

inline std::string ShortDateFormatName(const char *Format)
{
    return QString::fromLatin1(Format).startsWith(u'd') ? "DayFirst" : "MonthFirst";
}

inline std::string ShortDateFormatTestName(const ::testing::TestParamInfo<const char *> &Info)
{
    return ShortDateFormatName(Info.param);
}
