#include "vek/base/BusyCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace Global {
namespace {

int g_busyCount = 0;
bool g_hourglass = false; // our override cursor is on Qt's stack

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

namespace {

std::function<void(bool)> &Refresher()
{
    static std::function<void(bool)> refresher;
    return refresher;
}

} // namespace

void RefreshActiveForm(bool ProcessMessages)
{
    if (Refresher())
        Refresher()(ProcessMessages);
}

void SetActiveFormRefresher(std::function<void(bool ProcessMessages)> Installed)
{
    Refresher() = std::move(Installed);
}

} // namespace Global
