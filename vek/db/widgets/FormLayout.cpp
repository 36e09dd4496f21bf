/*
 * Prints a picture of a form, and stores or restores form layouts for the current screen size.
 * Exceptions from this work are caught and shown in an error box, so callers get no sign of
 * failure. The layout routines only wrap the shared library calls in that handling.
 */
#include "vek/db/widgets/FormLayout.h"

#include "lib/ovglob/FormLayout.h"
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

// Own receives the fallback printer and must outlive the returned pointer. A device from the
// registry is not taken over by Own and gets no title.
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
        // Thrown inside the try block so that a missing form is reported like a printer failure
        // and the busy cursor is still reset.
        if (!Form)
            throw Exception(QStringLiteral("No form to print"));
        const QImage bitmap = Form->grab().toImage().convertToFormat(QImage::Format_RGB888);
        std::unique_ptr<QPrinter> printer;
        QPagedPaintDevice *device = PrintDevice(printer, Title);
        // Set before painting begins and before the width is read, because the width depends on
        // the orientation.
        device->setPageOrientation(Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Declared after the printer, so that it is destroyed first if an exception unwinds.
        QPainter painter;
        if (!painter.begin(device))
            throw Exception(QStringLiteral("The printer could not start the document"));
        const int pageWidth = device->width();
        const int left = pageWidth * 5 / 100;
        const int width = pageWidth * 90 / 100;
        // Keeps the proportions: an 800 by 600 bitmap on a device 2000 wide gets left 100, width
        // 1800 and height 1350. The product is formed in 64 bits because it could overflow an int
        // at printer resolutions.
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
    try {
        FormLayout::StoreFormLayout(Location, Domain, Form, Reset, ScreenSize());
    } catch (...) {
        ShowError(QStringLiteral("Global.SetFormLayout()\n\n") +
                  MessageHooks::ExceptionMessage(std::current_exception()));
    }
}

void GetFormLayout(int Location, const QString &Domain, QWidget *Form)
{
    try {
        FormLayout::RestoreFormLayout(Location, Domain, Form, ScreenSize());
    } catch (...) {
        ShowError(QStringLiteral("Global.GetFormLayout()\n\n") +
                  MessageHooks::ExceptionMessage(std::current_exception()));
    }
}

} // namespace Global
