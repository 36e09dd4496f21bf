#pragma once

#include "vek/base/Registry.h"
// A window's picture on the printer, and its place and size kept in the settings store as
// "Maximized,Left,Top,Width,Height".

#include <QString>

#include <functional>
#include <memory>

class QImage;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRect;
class QWidget;

namespace Global {

// ---- Printing
// The device the printing goes to; tests give a PDF writer. nullptr puts the default printer back.
struct TPrintDevice : std::function<QPagedPaintDevice *()> {
    using function::function;
    using function::operator=;
};
// The device printing goes to now: the entry's, or the default printer made in Own under the title.
QPagedPaintDevice *PrintDevice(std::unique_ptr<QPrinter> &Own, const QString &Title);
// Prints a picture of the form's client area, 90% of the page wide with 5% left margin.
void PrintFormImage(QWidget *Form, const QString &Title, bool Landscape);
void StretchBitmapToCanvas(QPainter &Canvas, const QRect &Rect, const QImage &Bitmap);

// ---- Window layout (the screen size the rules use: Global::ScreenSize, vek/db/GlobalSystem.h)
void SetFormLayout(int Location, const QString &Domain, QWidget *Form, bool Reset);
void GetFormLayout(int Location, const QString &Domain, QWidget *Form);

} // namespace Global
