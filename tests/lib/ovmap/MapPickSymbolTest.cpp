// "Choose Symbol": the 13 by 4 grid of the first 52 symbols, the cell of the given symbol selected (the first for a
// symbol not shown), the colour dialog, and what OK and Cancel return.
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmap/MapPickSymbol2.h"
#include "tests/vek/support/SaveShot.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class MapPickSymbol : public ::testing::Test {
protected:
    void TearDown() override
    {
        MapPickSymbol2::SetModalRunner({});
        MapPickSymbol2::SetColourPicker({});
    }
};

TEST_F(MapPickSymbol, TheGridShowsTheFirst52SymbolsAndSelectsTheGivenOne)
{
    const QString chars = MapGlyphs::SymbolChars();
    ASSERT_EQ(chars.size(), 65);
    TMapPickSymbolForm2 form(QStringLiteral("5"), clRed);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Choose Symbol"));
    ASSERT_EQ(form.Grid->rowCount(), 4);
    ASSERT_EQ(form.Grid->columnCount(), 13);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 13; ++c)
            EXPECT_EQ(form.Grid->item(r, c)->text(), QString(chars.at(c + 13 * r))) << r << "," << c;
    EXPECT_EQ(form.Symbol(), QStringLiteral("5"));
    EXPECT_EQ(form.Grid->currentRow(), chars.indexOf(u'5') / 13);
    EXPECT_EQ(form.Grid->currentColumn(), chars.indexOf(u'5') % 13);
    SaveShot(&form, QStringLiteral("map_pick_symbol.png"));

    // A symbol of positions 53 to 65, or no symbol of the set, leaves the first cell selected.
    for (const QString &s : {QString(chars.at(60)), QStringLiteral("~"), QString()}) {
        TMapPickSymbolForm2 other(s, clBlack);
        EXPECT_EQ(other.Symbol(), QString(chars.at(0))) << s.toStdString();
    }
}

TEST_F(MapPickSymbol, OkReturnsTheCellAndColourCancelChangesNothing)
{
    MapPickSymbol2::SetColourPicker([](TColor &C) {
        C = clBlue;
        return true;
    });
    MapPickSymbol2::SetModalRunner([](TMapPickSymbolForm2 *Form) {
        Form->Grid->setCurrentCell(1, 2);
        Form->btColour->click();
        EXPECT_EQ(Form->Colour(), clBlue);
        return int(QDialog::Accepted);
    });
    QString symbol = QStringLiteral("5");
    TColor colour = clRed;
    ASSERT_TRUE(MapPickSymbol2::ShowPickOnlySymbolDlg(symbol, colour));
    EXPECT_EQ(symbol, QString(MapGlyphs::SymbolChars().at(15)));
    EXPECT_EQ(colour, clBlue);

    // The colour dialog cancelled keeps the colour; Cancel returns nothing.
    MapPickSymbol2::SetColourPicker([](TColor &) { return false; });
    MapPickSymbol2::SetModalRunner([](TMapPickSymbolForm2 *Form) {
        Form->btColour->click();
        EXPECT_EQ(Form->Colour(), clBlue);
        Form->Grid->setCurrentCell(0, 0);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(MapPickSymbol2::ShowPickOnlySymbolDlg(symbol, colour));
    EXPECT_EQ(symbol, QString(MapGlyphs::SymbolChars().at(15)));
    EXPECT_EQ(colour, clBlue);
}

} // namespace
