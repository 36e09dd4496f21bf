#include "vek/db/Global.h"

#include <QCoreApplication>
#include <QUuid>

#include <cmath>
#include <optional>

namespace Global {
namespace {

// An unset optional means the real command line; a set but empty list means no parameters at all.
std::optional<QStringList> &Params()
{
    static std::optional<QStringList> params;
    return params;
}

} // namespace

QString CreateGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QStringList ParamList()
{
    if (Params())
        return *Params();
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

void SetParamList(const QStringList &Params_)
{
    Params() = Params_;
}

void ClearParamList()
{
    Params().reset();
}

double RoundHalfAwayFromZero(double X)
{
    // -2.5 becomes -3.0 and truncates to -3, while 2.4 becomes 2.9 and truncates to 2.
    const double shifted = X >= 0 ? X + 0.5 : X - 0.5;
    // Beyond 64-bit integers a double has no fraction left to round.
    if (std::fabs(shifted) >= 9.2e18)
        return X;
    return static_cast<double>(static_cast<qint64>(shifted));
}

double RoundToDecimals(int N, double X)
{
    double scale = 1;
    for (int i = 0; i < N; ++i)
        scale *= 10;
    const double scaled = X * scale;
    return RoundHalfAwayFromZero(scaled) / scale;
}

double RoundTo2Decimals(double X)
{
    return RoundToDecimals(2, X);
}

QString SplitAtDelimiter(const QString &Text, const QString &Delimiter, bool Before)
{
    // An empty delimiter counts as absent, since indexOf would find it at 0.
    const int p = Delimiter.isEmpty() ? -1 : int(Text.indexOf(Delimiter));
    if (p < 0)
        return QString();
    // The whole rest of the text, however long.
    return Before ? Text.left(p) : Text.mid(p + Delimiter.size());
}

} // namespace Global
