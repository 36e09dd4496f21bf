#include "vek/db/Global.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <cmath>
#include <optional>

namespace Global {
namespace {

int g_busyCount = 0;
bool g_hourglass = false; // our override cursor is on Qt's stack

std::optional<QStringList> &Params()
{
    static std::optional<QStringList> params;
    return params;
}

bool HaveGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

void ShowHourglass()
{
    if (!HaveGui())
        return;
    if (g_hourglass) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        g_hourglass = true;
    }
}

void ShowDefaultCursor()
{
    if (g_hourglass && HaveGui())
        QGuiApplication::restoreOverrideCursor();
    g_hourglass = false;
}

} // namespace

int BusyCount()
{
    return g_busyCount;
}

void BeginBusyCursor()
{
    ++g_busyCount;
    ShowHourglass();
}

void EndBusyCursor()
{
    g_busyCount = g_busyCount < 1 ? 0 : g_busyCount - 1;
    if (g_busyCount == 0)
        ShowDefaultCursor();
}

void ResetBusyCursor()
{
    g_busyCount = 0;
    ShowDefaultCursor();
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
    const int p = Delimiter.isEmpty() ? -1 : int(Text.indexOf(Delimiter));
    if (p < 0)
        return QString();
    // The whole rest of the text, however long.
    return Before ? Text.left(p) : Text.mid(p + Delimiter.size());
}

} // namespace Global
