/*
 * Supplies a login name that is never empty and a division that never divides by zero.
 */
#include "lib/ovutil/ovSysUtils.h"

#include <pwd.h>
#include <unistd.h>

namespace ovSysUtils {

QString GetWindowsUserName()
{
    constexpr int MaxLength = 150;
    QString name;
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        name = QString::fromLocal8Bit(entry->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = QStringLiteral("(unknown)");
    return name.left(MaxLength);
}

double SafeDivide(double Numerator, double Denominator)
{
    // Negative zero also equals 0 and gives 0; a NaN denominator does not, so it gives NaN.
    return Denominator == 0 ? 0 : Numerator / Denominator;
}

} // namespace ovSysUtils
