// The banded string grid on a styled form: it keeps its own drawing (bands, formats, two-line titles,
// read-only colours, band lines, the "..." button) and takes the scheme's colours through it; every cell
// is painted and titles stay readable. Also screenshots of a styled dialog and a banded grid in two of the
// installed schemes, for a look by eye.
#include "lib/ovcont/ovStringGrid.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/registry/RegistryStore.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

QColor Q(TColor c)
{
    return ovColors::ToQColor(c);
}

// The part of a form's picture that shows one cell of a grid on it.
QRect CellOnForm(TovStringGrid *grid, QWidget *form, int col, int row)
{
    const QRect r = grid->CellRect(col, row);
    return QRect(grid->viewport()->mapTo(form, r.topLeft()), r.size());
}

// Pixels of the rectangle that differ from its fill (the colour at its top-left corner, inset by one).
struct Ink {
    int left = INT_MAX, right = -1, bands = 0;
    double contrast = 1;  // the strongest ink against the fill
};

Ink InkOf(const QImage &img, const QRect &r, int inset = 2)
{
    Ink ink;
    const QColor fill = img.pixelColor(r.left() + 1, r.top() + 1);
    bool inBand = false;
    for (int y = r.top() + inset; y <= r.bottom() - inset; ++y) {
        bool any = false;
        for (int x = r.left() + inset; x <= r.right() - inset; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c == fill)
                continue;
            any = true;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.contrast = std::max(ink.contrast, ovColors::ContrastRatio(c, fill));
        }
        ink.bands += any && !inBand;
        inBand = any;
    }
    return ink;
}

// What the grid's own drawing puts into one cell, drawn alone. Fonts the grid has not set fully take the
// rest from the surface drawn on, which on screen is the grid: the picture gets the grid's font too.
QImage OwnDrawing(TovStringGrid *grid, int col, int row, TGridDrawState state)
{
    const QFont appFont = QApplication::font();
    QApplication::setFont(grid->viewport()->font());
    const QRect r = grid->CellRect(col, row);
    QImage img(r.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::magenta);
    // Fonts are sized for the screen the grid is on.
    img.setDotsPerMeterX(qRound(grid->logicalDpiX() / 0.0254));
    img.setDotsPerMeterY(qRound(grid->logicalDpiY() / 0.0254));
    QPainter p(&img);
    p.setClipRect(QRect(QPoint(0, 0), r.size()));
    grid->GridDrawCell(col, row, p, QRect(QPoint(0, 0), r.size()), state);
    p.end();
    QApplication::setFont(appFont);
    return img;
}

int DifferentPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            n += a.pixelColor(x, y) != b.pixelColor(x, y);
        }
    return n;
}

class StyledGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalTools::InitUnit();
        TControlStyle &g = ovGlobal->DBGridStyle;
        g.Title.Color = 0x0000C0;  // red: the string grid's titles take the Fixed colour, never this one
        g.Title.FontColor = clWhite;
        g.Title.Font.setBold(true);
        g.Fixed.Color = 0x5C582C;  // dark teal
        g.Fixed.FontColor = clWhite;
        g.Normal.Color = 0xF0FAFC;  // cream
        g.Normal.FontColor = 0x2B2A18;
        g.ReadOnly.Color = 0xE7EDE2;
        g.ReadOnly.FontColor = 0x2B2A18;
        ovGlobal->StringGridStyle = g;
        ovGlobal->FormStyle.Normal.Color = 0xDAE2D5;
    }
    void TearDown() override { GlobalTools::DoneUnit(); }

    // A dialog with the styling component and one string grid of three columns: text with a "..." button,
    // a "%.2f" column and a read-only one.
    TovStringGrid *MakeGrid(QDialog &form)
    {
        form.resize(420, 250);
        styler = new TovGlobalForm(&form);
        auto *grid = new TovStringGrid(&form);
        grid->setGeometry(10, 10, 400, 230);
        grid->SetFixedCols(0);
        grid->SetColCount(3);
        grid->SetRowCount(6);
        for (int c = 0; c < 3; ++c)
            grid->SetColWidths(c, 110);
        grid->SetTitleHeight(40);
        grid->SetColFormats({QStringLiteral("%s"), QStringLiteral("%.2f"), QStringLiteral("%s")});
        grid->SetReadOnlyCols({QStringLiteral("2")});
        grid->setEllipseColumn(0);
        grid->setEllipseWidth(16);
        grid->OnEllipseClick = [](TovStringGrid *) {};
        return grid;
    }
    void Show(QDialog &form)
    {
        styler->Loaded();
        form.show();
        styler->Update();
    }

    TovGlobalForm *styler = nullptr;
};

}  // namespace

TEST_F(StyledGrid, BandedGridKeepsItsDrawingOnAStyledForm)
{
    QDialog form;
    TovStringGrid *grid = MakeGrid(form);
    grid->SetTitles({QStringLiteral("Paddock"), QStringLiteral("Yield~t/ha"), QStringLiteral("Area")});
    const QColor band1(0xF4, 0xD8, 0x9C), band0(0xCC, 0xE4, 0xF4);
    grid->SetAlternateColours(true);
    grid->SetFrequency(2);
    grid->SetColour1(band1);
    grid->SetColour2(band0);
    grid->SetDrawLineAtSectionBottom(true);
    for (int r = 1; r < 6; ++r)
        grid->SetCells(2, r, QString::number(10 * r));
    grid->SetCells(1, 2, QStringLiteral("12.5"));
    grid->SetCells(0, 3, QStringLiteral("12.5"));
    Show(form);
    const QImage shot = form.grab().toImage();

    // Bands on the read-only column: rows 1-2 band 0, rows 3-4 band 1.
    for (int row : {1, 2, 3, 4}) {
        const QRect c = CellOnForm(grid, &form, 2, row);
        EXPECT_EQ(shot.pixelColor(c.left() + 1, c.top() + 1), row >= 3 ? band1 : band0) << "row " << row;
    }
    // The thick line under the last row of a band.
    const QRect bottom = CellOnForm(grid, &form, 1, 2);
    EXPECT_EQ(shot.pixelColor(bottom.center().x(), bottom.bottom()), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(bottom.center().x(), CellOnForm(grid, &form, 1, 1).bottom()), QColor(Qt::black));

    // "Yield~t/ha" on two lines, on the scheme's fixed colour, in a colour that reads on it.
    EXPECT_EQ(shot.pixelColor(CellOnForm(grid, &form, 1, 0).topLeft() + QPoint(1, 1)),
              Q(ovGlobal->DBGridStyle.Fixed.Color));
    const Ink title = InkOf(shot, CellOnForm(grid, &form, 1, 0));
    EXPECT_EQ(title.bands, 2);
    EXPECT_GE(title.contrast, 4.5);
    EXPECT_EQ(InkOf(shot, CellOnForm(grid, &form, 0, 0)).bands, 1);

    // "12.5" in the "%.2f" column shows as "12.50": exactly what the grid draws, one digit wider than the same
    // text in the "%s" column.
    const QRect number = CellOnForm(grid, &form, 1, 2);
    EXPECT_EQ(DifferentPixels(shot.copy(number), OwnDrawing(grid, 1, 2, 0).convertToFormat(shot.format())), 0);
    const Ink formatted = InkOf(shot, number.adjusted(0, 0, 0, -4));
    const Ink plain = InkOf(shot, CellOnForm(grid, &form, 0, 3).adjusted(0, 0, -16, -4));
    EXPECT_GE((formatted.right - formatted.left) - (plain.right - plain.left), 3);

    // The "..." button at the right of the text column's cells, on the desktop's button face.
    const QRect ellipsis = CellOnForm(grid, &form, 0, 1);
    EXPECT_EQ(shot.pixelColor(ellipsis.right() - 8, ellipsis.top() + 3), Q(clBtnFace));
}

TEST_F(StyledGrid, UnbandedGridTakesTheSchemeThroughItsOwnDrawing)
{
    QDialog form;
    TovStringGrid *grid = MakeGrid(form);
    grid->SetTitles({QStringLiteral("Crop"), QStringLiteral("Price~$/t"), QStringLiteral("Season")});
    grid->SetCells(2, 1, QStringLiteral("2024"));  // (2, 2) stays empty
    grid->SetCells(1, 3, QStringLiteral("7"));
    Show(form);
    EXPECT_EQ(grid->ovGlobalForm(), styler);
    const QImage shot = form.grab().toImage();
    const TControlStyle &g = ovGlobal->DBGridStyle;

    const QRect title = CellOnForm(grid, &form, 1, 0);
    EXPECT_EQ(shot.pixelColor(title.left() + 1, title.top() + 1), Q(g.Fixed.Color));
    const Ink ink = InkOf(shot, title);
    EXPECT_EQ(ink.bands, 2);
    EXPECT_GE(ink.contrast, 4.5);
    // Every cell is painted: one never assigned in the "%.2f" column shows the scheme's normal colour, not
    // the grid's background (the Fixed colour).
    const QRect never = CellOnForm(grid, &form, 1, 4);
    EXPECT_EQ(shot.pixelColor(never.center()), Q(g.Normal.Color));
    const QRect readOnly = CellOnForm(grid, &form, 2, 1);
    EXPECT_EQ(shot.pixelColor(readOnly.left() + 1, readOnly.top() + 1), Q(g.ReadOnly.Color));
    const QRect emptyReadOnly = CellOnForm(grid, &form, 2, 2);
    EXPECT_EQ(shot.pixelColor(emptyReadOnly.center()), Q(g.Fixed.Color));
    const QRect seven = CellOnForm(grid, &form, 1, 3);
    EXPECT_EQ(DifferentPixels(shot.copy(seven), OwnDrawing(grid, 1, 3, 0).convertToFormat(shot.format())), 0)
        << "\"7.00\" as the grid draws it";
}

TEST(GridPainting, EveryCellIsPaintedAndTitlesReadWithoutAScheme)
{
    QWidget form;
    form.resize(420, 200);
    auto *grid = new TovStringGrid(&form);
    grid->setGeometry(0, 0, 420, 200);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Window, Qt::magenta);  // would show through a cell left unpainted
    grid->setPalette(pal);
    grid->SetFixedCols(0);
    grid->SetColCount(4);
    grid->SetRowCount(4);
    grid->SetTitleHeight(40);
    grid->SetTitles({QStringLiteral("Rate~kg/ha"), QStringLiteral("Count"), QStringLiteral("Code"),
                     QStringLiteral("Note")});
    grid->SetColFormats({QStringLiteral("%.1f"), QStringLiteral("%d"), QStringLiteral("x"), QStringLiteral("%s")});
    grid->SetCells(2, 1, QStringLiteral("hidden"));
    form.show();
    const QImage shot = form.grab().toImage();
    for (int col = 0; col < 4; ++col)
        for (int row = 1; row < 4; ++row) {
            const QRect c = CellOnForm(grid, &form, col, row);
            EXPECT_NE(shot.pixelColor(c.center()), QColor(Qt::magenta)) << col << "," << row;
        }
    EXPECT_EQ(InkOf(shot, CellOnForm(grid, &form, 2, 1)).bands, 0) << "a format without f, s or d shows no text";
    const Ink title = InkOf(shot, CellOnForm(grid, &form, 0, 0));
    EXPECT_EQ(title.bands, 2);
    EXPECT_GE(title.contrast, 4.5) << "the title font starts black, the title colour navy";
}

TEST(SchemeScreenshots, StyledDialogAndBandedGridInTwoInstalledSchemes)
{
    TRegistryStore::Root(HKEY_LOCAL_MACHINE)->DeleteKey(QStringLiteral("Software\\Olvenmar"));
    GlobalTools::InitUnit();
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    QImage previous;
    for (const QString &scheme : {QStringLiteral("Billabong"), QStringLiteral("Harvest")}) {
        SCOPED_TRACE(scheme.toStdString());
        ovGlobal->SetScheme(scheme);
        const TControlStyle &g = ovGlobal->StringGridStyle;

        QDialog form;
        form.resize(460, 350);
        auto *styler = new TovGlobalForm(&form);
        auto *title = new TovPanel(&form);
        title->setGeometry(10, 10, 440, 40);
        title->SetTag(1 | 4);
        title->SetCaption(QStringLiteral("Paddock Details"));
        auto *body = new TovPanel(&form);
        body->setGeometry(10, 62, 440, 72);
        body->SetTag(2 | 4);
        const char *labels[] = {"Paddock :", "Area (ha) :"};
        for (int i = 0; i < 2; ++i) {
            auto *label = new QLabel(QString::fromLatin1(labels[i]), body);
            label->move(12, 12 + 28 * i);
            auto *edit = new QLineEdit(i == 0 ? QStringLiteral("North Flat") : QStringLiteral("42.5"), body);
            edit->setGeometry(100, 8 + 28 * i, 150, 22);
        }
        auto *note = new TovPanel(&form);
        note->setGeometry(270, 70, 172, 56);
        note->SetTag(8);
        note->SetCaption(QStringLiteral("Season 2024"));
        auto *grid = new TovStringGrid(&form);
        grid->setGeometry(10, 146, 440, 152);
        grid->SetFixedCols(0);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetTitleHeight(36);
        grid->SetScrollBars(ssNone);
        for (int c = 0; c < 4; ++c)
            grid->SetColWidths(c, 106);
        grid->SetTitles({QStringLiteral("Crop"), QStringLiteral("Yield~t/ha"), QStringLiteral("Price~$/t"),
                         QStringLiteral("Area")});
        grid->SetColFormats({QStringLiteral("%s"), QStringLiteral("%.2f"), QStringLiteral("%.2f"), QStringLiteral("%s")});
        grid->SetReadOnlyCols({QStringLiteral("3")});
        const char *rows[][4] = {{"Wheat", "3.2", "310", "40"}, {"Barley", "12.5", "280", "25"},
                                 {"Canola", "1.8", "620", "30"}, {"Oats", "", "", "12"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                grid->SetCells(c, r + 1, QString::fromLatin1(rows[r][c]));
        // Screens band their grids in the scheme's own colours.
        grid->SetAlternateColours(true);
        grid->SetFrequency(2);
        grid->SetColour1(Q(g.Required.Color));
        grid->SetColour2(Q(g.ReadOnly.Color));
        grid->SetDrawLineAtSectionBottom(true);
        auto *ok = new QPushButton(QStringLiteral("&OK"), &form);
        ok->setGeometry(280, 312, 80, 28);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), &form);
        cancel->setGeometry(370, 312, 80, 28);
        styler->Loaded();
        form.show();
        styler->Update();
        const QImage shot = form.grab().toImage();
        ASSERT_TRUE(shot.save(dir + QStringLiteral("/scheme-") + scheme.toLower() + QStringLiteral("-dialog.png")));
        ASSERT_TRUE(grid->grab().save(dir + QStringLiteral("/scheme-") + scheme.toLower() +
                                      QStringLiteral("-banded-grid.png")));

        EXPECT_EQ(shot.pixelColor(5, 300), Q(ovGlobal->FormStyle.Normal.Color));
        EXPECT_EQ(shot.pixelColor(body->geometry().left() + 255, body->geometry().top() + 40),
                  Q(ovGlobal->DialogStyle.Normal.Color));
        const QRect band = CellOnForm(grid, &form, 3, 3);
        EXPECT_EQ(shot.pixelColor(band.left() + 1, band.top() + 1), Q(g.Required.Color));
        EXPECT_EQ(InkOf(shot, CellOnForm(grid, &form, 2, 0)).bands, 2);
        EXPECT_GE(InkOf(shot, title->geometry()).contrast, 4.5) << "the title panel's caption reads";
        EXPECT_TRUE(ok->property("vekGlyph").isValid());
        if (!previous.isNull()) {
            EXPECT_NE(shot, previous);
        }
        previous = shot;
    }
    GlobalTools::DoneUnit();
}
