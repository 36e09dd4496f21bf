#include "vek/db/widgets/FormLayout.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalSystem.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <memory>

namespace Global {
namespace {

void ShowError(const QString &Text)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Error"), Text, VekMessage::mkError,
                               VekMessage::taCenter);
}

} // namespace

void StretchBitmapToCanvas(QPainter &Canvas, const QRect &Rect, const QImage &Bitmap)
{
    Canvas.drawImage(Rect, Bitmap);
}

QPagedPaintDevice *PrintDevice(std::unique_ptr<QPrinter> &Own, const QString &Title)
{
    QPagedPaintDevice *device = Registry::Entry<TPrintDevice>() ? Registry::Entry<TPrintDevice>()() : nullptr;
    if (!device) {
        Own = std::make_unique<QPrinter>();
        Own->setDocName(Title);
        device = Own.get();
    }
    return device;
}

void PrintFormImage(QWidget *Form, const QString &Title, bool Landscape)
{
    BeginBusyCursor();
    try {
        if (!Form)
            throw Exception(QStringLiteral("No form to print"));
        const QImage bitmap = Form->grab().toImage().convertToFormat(QImage::Format_RGB888);
        std::unique_ptr<QPrinter> printer;
        QPagedPaintDevice *device = PrintDevice(printer, Title);
        device->setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPainter painter;
        if (!painter.begin(device))
            throw Exception(QStringLiteral("The printer could not start the document"));
        const int pageWidth = device->width();
        const int left = pageWidth * 5 / 100;
        const int width = pageWidth * 90 / 100;
        const int height = bitmap.width() > 0 ? int(qint64(bitmap.height()) * width / bitmap.width()) : 0;
        StretchBitmapToCanvas(painter, QRect(left, 0, width, height), bitmap);
        painter.end();
    } catch (...) {
        ShowError(QStringLiteral("Problem Printing...\n\n") + MessageHooks::ExceptionMessage(std::current_exception()));
    }
    ResetBusyCursor();
}

void SetFormLayout(int Location, const QString &Domain, QWidget *Form, bool Reset)
{
    if (!Form)
        return;
    try {
        if (Reset) {
            ConfigFiler::ClearConfigDomain(Location, Domain);
            return;
        }
        QStringList items;
        if (Form->isMaximized()) {
            items = ConfigFiler::GetConfigString(Location, Domain, QString()).split(QLatin1Char(','));
            if (items.join(QString()).isEmpty()) {
                const QSize screen = ScreenSize();
                const int width = screen.width() - 100;
                items = {QStringLiteral("True"), QStringLiteral("50"), QStringLiteral("50"), QString::number(width),
                         QString::number(qint64(width) * screen.height() / qMax(1, screen.width()))};
            } else {
                items[0] = QStringLiteral("True");
            }
        } else {
            const QRect g = Form->geometry();
            items = {QStringLiteral("False"), QString::number(g.left()), QString::number(g.top()),
                     QString::number(g.width()), QString::number(g.height())};
        }
        ConfigFiler::SetConfigString(Location, Domain, items.join(QLatin1Char(',')));
    } catch (...) {
        ShowError(QStringLiteral("Global.SetFormLayout()\n\n") +
                  MessageHooks::ExceptionMessage(std::current_exception()));
    }
}

void GetFormLayout(int Location, const QString &Domain, QWidget *Form)
{
    if (!Form)
        return;
    try {
        const QStringList items = ConfigFiler::GetConfigString(Location, Domain, QString()).split(QLatin1Char(','));
        if (items.size() <= 4)
            return;
        const QSize screen = ScreenSize();
        const bool maximized = items[0].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        int left = SysUtils::StrToIntDef(items[1], 50);
        int top = SysUtils::StrToIntDef(items[2], 50);
        int width = SysUtils::StrToIntDef(items[3], screen.width() - 100);
        int height = SysUtils::StrToIntDef(items[4], screen.height() - 100);
        if (left < -20 || left > screen.width())
            left = 20;
        if (top < -20 || top > screen.height())
            top = 20;
        if (width > screen.width() + 20) {
            width = screen.width();
            left = 0;
        }
        if (height > screen.height() + 20) {
            height = screen.height();
            top = 0;
        }
        Form->move(left, top);
        // Only a window the user may resize takes the stored size and state.
        if (Form->minimumSize() != Form->maximumSize()) {
            Form->resize(width, height);
            if (maximized)
                Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
        }
    } catch (...) {
        ShowError(QStringLiteral("Global.GetFormLayout()\n\n") +
                  MessageHooks::ExceptionMessage(std::current_exception()));
    }
}

} // namespace Global
