// Finding the chart drawing: the library file beside the program, opened at the first drawing, or a drawer linked
// in. Without either a chart shows what it describes and the program says once why.

#include "platform/charts/Chart.h"
#include "platform/rtl/SharedLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QtDebug>

namespace {

// Constant-initialised to null, so a SetChartDrawer call from another file's static initialiser is
// kept whatever the initialisation order.
TChartDrawer &LinkedDrawer()
{
    static TChartDrawer drawer = nullptr;
    return drawer;
}

struct TLibraryDrawer {
    TChartDrawer Drawer = nullptr;
    QString Why;
};

// Opened once, from the program's folder.
const TLibraryDrawer &LibraryDrawer()
{
    // The initialiser runs once and its outcome is kept, failure included: a library file added
    // later is not looked for until the program restarts.
    static const TLibraryDrawer found = [] {
        TLibraryDrawer library;
        library.Drawer =
            OpenChartLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(ChartLibraryFile), library.Why);
        if (!library.Drawer)
            qWarning().noquote() << QStringLiteral("Charts are shown without their drawing:") << library.Why;
        return library;
    }();
    return found;
}

} // namespace

TChartDrawer OpenChartLibrary(const QString &File, QString &Why)
{
    // Left allocated on success, because the returned pointer leads into the library's code; the
    // failure path deletes it.
    auto *library = new TSharedLibrary(QFile::encodeName(File).constData());
    TChartDrawer drawer = nullptr;
    library->Find(drawer, "VekChartDraw");
    try {
        // An Exception here becomes the text in Why and a null result, so callers test the
        // pointer.
        library->Check(QStringLiteral("The chart drawing"));
    } catch (const Exception &E) {
        Why = E.Message();
        delete library;
        return nullptr;
    }
    return drawer;
}

void SetChartDrawer(TChartDrawer Drawer)
{
    LinkedDrawer() = Drawer;
}

void TChart::Draw(QPainter &Painter, const QRectF &Rect)
{
    // The linked drawer is tested first, so while one is set the library file is not opened here.
    if (TChartDrawer linked = LinkedDrawer())
        linked(*this, Painter, Rect);
    else if (const TLibraryDrawer &library = LibraryDrawer(); library.Drawer)
        library.Drawer(*this, Painter, Rect);
    else
        DrawDescription(Painter, Rect, library.Why);
    // Runs after whichever of the three branches drew, the description included.
    if (OnAfterDraw)
        OnAfterDraw(Painter, Rect);
}

void TChart::DrawDescription(QPainter &Painter, const QRectF &Rect, const QString &Why)
{
    // Keeps the pen and font set below from reaching OnAfterDraw, which gets the same painter.
    Painter.save();
    Painter.fillRect(Rect, BackColor.isValid() ? BackColor : QColor(Qt::white));
    Painter.setPen(TitleColor);
    Painter.setFont(TitleFont);
    const QRectF inner = Rect.adjusted(4, 4, -4, -4);
    Painter.drawText(inner, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Title.join(QLatin1Char('\n')));
    Painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("The chart cannot be drawn: ") + Why);
    Painter.restore();
}
