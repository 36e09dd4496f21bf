/*
 * Tests TCalculator through simulated keys, button clicks and direct calls, and TwwDBCalcCombo's
 * way of passing a calculator result to a database field. Typed text stays on the display as
 * entered, while a computed result appears with four decimals, padded on the left to eight
 * characters, and is also written to the tape. The combo tests replace RunCalculator with a
 * lambda, so no calculator window opens and the result is fixed by the test.
 */
#include "lib/ovcont/Wwcalc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include "lib/ovcont/Wwcalc2.h"
#include "lib/ovcont/Wwcalc3.h"
#include "tests/lib/ovcont/ModalHelper.h"

#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Sends the keys one by one; a carriage return in the string becomes a press of the Return key,
// which the calculator treats like an equals sign.
void Type(TCalculator &calc, const QString &keys)
{
    for (QChar c : keys) {
        if (c == QLatin1Char('\r'))
            QTest::keyClick(&calc, Qt::Key_Return);
        else
            QTest::keyClicks(&calc, QString(c));
    }
}

TEST(CalculatorTest, SumWritesTheTape)
{
    TCalculator calc;
    Type(calc, QStringLiteral("5+3="));
    EXPECT_EQ(calc.DisplayText(), QStringLiteral("  8.0000"));
    // Tape lines are 15 characters wide, with the operator in the second column and the number
    // right-aligned; a rule precedes the total and an empty line ends the sum.
    const QStringList expected = {QStringLiteral("         5.0000"), QStringLiteral(" +       3.0000"),
                                  QStringLiteral("---------------"), QStringLiteral(" =       8.0000"), QString()};
    EXPECT_EQ(calc.Ticker->Lines(), expected);
}

TEST(CalculatorTest, KeySequences)
{
    // In 1+2+3= the second plus first completes 1+2, then the equals sign adds 3. A second decimal
    // point is dropped (1..5 gives 1.5), and so are leading zeros.
    const struct {
        const char *keys;
        const char *display;
    } cases[] = {
        {"2*3=", "  6.0000"},  {"2x3=", "  6.0000"},   {"2X3=", "  6.0000"}, {"9-12=", " -3.0000"},
        {"7/2=", "  3.5000"},  {"1+2+3=", "  6.0000"}, {".", "0."},          {"1..5", "1.5"},
        {"2\r", "  2.0000"},   {"0007", "7"},
    };
    for (const auto &c : cases) {
        TCalculator calc;
        Type(calc, QString::fromLatin1(c.keys));
        EXPECT_EQ(calc.DisplayText(), QString::fromLatin1(c.display)) << c.keys;
    }
}

TEST(CalculatorTest, BackspaceClearAndMemory)
{
    TCalculator calc;
    Type(calc, QStringLiteral("45"));
    QTest::keyClick(&calc, Qt::Key_Backspace);
    EXPECT_EQ(calc.DisplayText(), QStringLiteral("4"));
    calc.Button(QStringLiteral("M+"))->click();
    // After M+ a digit starts a new number: memory becomes 4 - 1 = 3. Had the 1 been added to the
    // 4, M- would have left 4 - 41 = -37.
    Type(calc, QStringLiteral("1"));
    calc.Button(QStringLiteral("M-"))->click();
    // C resets the display but not the memory, which MR proves by bringing back 3; MC is what
    // empties it.
    calc.Button(QStringLiteral("C"))->click();
    EXPECT_EQ(calc.DisplayText(), QStringLiteral("0"));
    calc.Button(QStringLiteral("MR"))->click();
    EXPECT_EQ(calc.DisplayText(), QStringLiteral("3"));
    calc.Button(QStringLiteral("MC"))->click();
    calc.Button(QStringLiteral("MR"))->click();
    EXPECT_EQ(calc.DisplayText(), QStringLiteral("0"));
}

TEST(CalculatorTest, DivisionByZeroAndBadNumbersRaise)
{
    TCalculator calc;
    Type(calc, QStringLiteral("4/0"));
    // Calling the operator directly lets the exception reach EXPECT_THROW; sent as a key it would
    // have to leave a Qt event handler, which Qt does not support.
    EXPECT_THROW(calc.UseOperator(QLatin1Char('=')), Exception);
    calc.Display->setText(QStringLiteral("abc"));
    EXPECT_THROW(calc.MemoryClick(QStringLiteral("M+")), EConvertError);
    EXPECT_THROW(calc.DisplayDragDrop(QStringLiteral(" + ---")), EConvertError);
    // A dropped tape line loses its operator column and trailing zeros, while a rule line, as
    // above, is no number and raises.
    calc.DisplayDragDrop(QStringLiteral(" +      12.5000"));
    EXPECT_EQ(calc.DisplayText(), QStringLiteral("12.5"));
    EXPECT_TRUE(calc.NewEntry);
}

TEST(CalculatorTest, OpensInsideTheScreenAndReturnsTheTrimmedDisplay)
{
    QWidget host;
    const QRect screen = host.screen()->geometry();
    // The host sits in the bottom right corner, so a calculator opened beside it has to be shifted
    // to stay on the screen.
    host.setGeometry(screen.right() - 60, screen.bottom() - 40, 50, 30);
    host.show();
    TCalculator calc;
    // Registered before UseCalculator, since the keys and the OK click must arrive while that call
    // is still running. OK also finishes the pending multiplication: 21 * 2 gives 42.0000, without
    // the display's leading blank.
    OnNextModal([](QWidget *w) {
        auto *c = qobject_cast<TCalculator *>(w);
        QTest::keyClicks(c, QStringLiteral("*2"));
        c->Button(QStringLiteral("&OK"))->click();
    });
    QString result;
    calc.UseCalculator(&host, QStringLiteral("21"), result);
    EXPECT_EQ(result, QStringLiteral("42.0000"));
    // QRect::right() is the last pixel inside the rectangle, so the 1 allows a window that ends
    // flush with the edge.
    EXPECT_LE(calc.ShowLeft + calc.width(), screen.right() + 1);
    EXPECT_LE(calc.ShowTop + calc.height(), screen.bottom() + 1);
}

class CalcComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Amount"), ftFloat);
        table.CreateTable();
        table.Append();
        // The posted 2 is the text the combo hands to RunCalculator.
        table.FieldByName(QStringLiteral("Amount"))->SetAsFloat(2);
        table.Post();
        source.SetDataSet(&table);
        combo.SetDataSource(&source);
        combo.SetDataField(QStringLiteral("Amount"));
    }
    TMemTable table;
    TDataSource source;
    TwwDBCalcCombo combo;
};

// An empty result must not even put the dataset into edit mode.
TEST_F(CalcComboTest, EmptyResultLeavesTheFieldAlone)
{
    combo.RunCalculator = [](TCalculator *, QWidget *, const QString &, QString &result) { result.clear(); };
    combo.DropDown();
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(CalcComboTest, ResultGoesIntoTheEditedRecord)
{
    combo.RunCalculator = [](TCalculator *, QWidget *, const QString &text, QString &result) {
        // Appending to the text received proves that the field's value was passed in: 2 becomes
        // 25.
        result = text + QStringLiteral("5");
    };
    combo.DropDown();
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(combo.currentText(), QStringLiteral("25"));
    EXPECT_TRUE(combo.DataLink().IsModified());
    // Until this point the 25 is a pending edit; posting the table is enough to store it in the
    // field.
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Amount"))->AsFloat(), 25);
}

}  // namespace
