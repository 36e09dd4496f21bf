/*
 * Tests an edit box for numbers, money and restricted text. Most tests send keys and check the
 * text, since the box judges a key by the value it would produce and may refuse it, wrap round or
 * fall back to a default. A fixture with a month box and a second edit covers limits and leaving
 * the box; free-standing boxes cover signs, money, decimals, letters and the parsing helpers.
 * Beeps are counted through application hooks, which stay installed until a test removes them.
 */
#include "lib/ovcont/RightEdit.h"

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

#include "lib/ovglob/AppHooks.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

namespace {

// A box limited to 1 to 12 with default 6, followed by a plain edit for the focus to move to. Both
// are children of the form, which deletes them, so the raw pointers must not be deleted here.
class MonthEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        ed = new TRightEdit(&form);
        next = new QLineEdit(&form);
        layout->addWidget(ed);
        layout->addWidget(next);
        ed->SetMin(1);
        ed->SetMax(12);
        ed->SetDefaultText(QStringLiteral("6"));
        form.show();
        ed->setFocus();
    }
    QWidget form;
    TRightEdit *ed = nullptr;
    QLineEdit *next = nullptr;
};

TEST_F(MonthEdit, ArrowKeysWrapAround)
{
    ed->SetValue(12);
    // One step past the maximum gives the minimum, and one step below the minimum gives the
    // maximum again.
    QTest::keyClick(ed, Qt::Key_Up);
    EXPECT_EQ(ed->text(), QStringLiteral("1"));
    QTest::keyClick(ed, Qt::Key_Down);
    EXPECT_EQ(ed->text(), QStringLiteral("12"));
    EXPECT_EQ(ed->ValueasInt(), 12);
}

TEST_F(MonthEdit, TypingOutOfRangeRefusesTheKeyAndSelectsTheWrappedValue)
{
    ed->SetValue(1);
    ed->setCursorPosition(1);
    // With the cursor behind the 1, this key would make 13. That is over 12, so the key is refused
    // and the wrapped value 1 is left selected.
    QTest::keyClicks(ed, QStringLiteral("3"));
    EXPECT_EQ(ed->text(), QStringLiteral("1"));
    EXPECT_EQ(ed->selectedText(), QStringLiteral("1"));
    // Clears the selection; otherwise the next key would replace the 1 instead of making 11, which
    // is within the limits.
    ed->setCursorPosition(1);
    QTest::keyClicks(ed, QStringLiteral("1"));
    EXPECT_EQ(ed->text(), QStringLiteral("11"));
    EXPECT_EQ(ed->Value(), 11);
}

TEST_F(MonthEdit, WithoutWrapAroundARefusedValueFallsBackToTheDefault)
{
    ed->EdtIncrementWrapAround = false;
    ed->SetValue(12);
    // 13 is refused, and the box goes to its default 6 instead of staying at 12.
    QTest::keyClick(ed, Qt::Key_Up);
    EXPECT_EQ(ed->text(), QStringLiteral("6"));
}

TEST_F(MonthEdit, EmptyExitShowsTheDefaultWithoutOnExit)
{
    int exits = 0;
    ed->OnExit = [&] { ++exits; };
    ed->clear();
    ed->DoExit();
    EXPECT_EQ(ed->text(), QStringLiteral("6"));
    EXPECT_EQ(exits, 0);
    // With blanks allowed the empty text stays instead of becoming 6, but OnExit is still not
    // fired for it.
    ed->SetAllowBlank(true);
    ed->clear();
    ed->DoExit();
    EXPECT_EQ(ed->text(), QString());
    EXPECT_EQ(exits, 0);
}

TEST_F(MonthEdit, EnterFiresOnExitBeforeTheFocusMovesAndAgainWhenItLeaves)
{
    int exits = 0;
    ed->OnExit = [&] { ++exits; };
    QApplication::setActiveWindow(&form);
    ed->setFocus();
    QTest::keyClick(ed, Qt::Key_Return);
    // Once from the Enter key itself and once from the focus leaving, so a handler must cope with
    // being run twice.
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(next->hasFocus());
}

TEST(RightEditTest, NegativesRefusedUnlessAllowed)
{
    TRightEdit ed;
    ed.SetValue(0);
    QTest::keyClick(&ed, Qt::Key_Down);
    EXPECT_EQ(ed.Value(), 0);
    // With everything selected the minus sign would start a new number, so its refusal comes from
    // the sign rule and not from its position.
    ed.selectAll();
    QTest::keyClicks(&ed, QStringLiteral("-"));
    EXPECT_EQ(ed.text(), QStringLiteral("0"));
    ed.SetNegs(true);
    QTest::keyClick(&ed, Qt::Key_Down);
    EXPECT_EQ(ed.text(), QStringLiteral("-1"));
}

struct MoneyCase {
    int precision;
    double value;
    const char *text;
};

TEST(RightEditTest, MoneyFormatting)
{
    // The minus sign goes before the money sign. Precision 3 gives three decimals, while precision
    // 0 still shows two: 7 becomes $7.00.
    const MoneyCase cases[] = {
        {2, 1234.5, "$1,234.50"}, {2, -5, "-$5.00"}, {3, 5, "$5.000"}, {3, -5, "-$5.000"}, {0, 7, "$7.00"},
    };
    for (const MoneyCase &c : cases) {
        TRightEdit ed;
        // Set before the value, because negative values are refused by default and two of the
        // cases are below zero.
        ed.SetNegs(true);
        ed.SetShowMoney(true);
        ed.SetPrecision(c.precision);
        ed.SetValue(c.value);
        EXPECT_EQ(ed.text(), QString::fromLatin1(c.text)) << c.precision << " " << c.value;
        // The test never sets a type; the money setup alone has to leave the box as a float edit.
        EXPECT_EQ(ed.edtType(), edtFloat);
        double back;
        // Parsing must undo the formatting: $1,234.50 reads back as 1234.5 and -$5.00 as -5.
        ed.GetValuefromText(ed.text(), back);
        EXPECT_DOUBLE_EQ(back, c.value);
    }
}

TEST(RightEditTest, FloatDecimalsAreLimitedUnlessAllIsSelected)
{
    TRightEdit ed;
    ed.SetedtType(edtFloat);
    ed.SetPrecision(2);
    ed.setText(QStringLiteral("3.14"));
    ed.setCursorPosition(4);
    // Both keys are refused: the 5 would be a third decimal and the point a second one.
    QTest::keyClicks(&ed, QStringLiteral("5."));
    EXPECT_EQ(ed.text(), QStringLiteral("3.14"));
    // A full selection is replaced by the next key, so the two decimals already there must not
    // block the 9.
    ed.selectAll();
    QTest::keyClicks(&ed, QStringLiteral("9.5"));
    EXPECT_EQ(ed.text(), QStringLiteral("9.5"));
    EXPECT_DOUBLE_EQ(ed.Value(), 9.5);
}

class CountingHooks : public TAppHooks {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

TEST(RightEditTest, LettersOnlyAndCapitalisedWords)
{
    CountingHooks hooks;
    AppHooks::SetHooks(&hooks);
    TRightEdit ed;
    ed.SetedtType(edtAtoZ);
    ed.EdtBeeponInvalidkey = true;
    QTest::keyClicks(&ed, QStringLiteral("ab1 c"));
    EXPECT_EQ(ed.text(), QStringLiteral("abc"));
    // The digit and the space are dropped without a beep although beeping is on. The number box
    // below does beep for its one bad key.
    EXPECT_EQ(hooks.beeps, 0);
    TRightEdit number;
    number.EdtBeeponInvalidkey = true;
    QTest::keyClicks(&number, QStringLiteral("x"));
    EXPECT_EQ(hooks.beeps, 1);
    // The hooks object is local, so it is removed before it goes out of scope; the box that
    // follows needs no hooks.
    AppHooks::SetHooks(nullptr);
    TRightEdit words;
    words.SetedtType(edtString);
    words.SetCapWords(true);
    QTest::keyClicks(&words, QStringLiteral("north paddock 2"));
    // The first letter and each letter after a space are raised; the digit passes unchanged.
    EXPECT_EQ(words.text(), QStringLiteral("North Paddock 2"));
}

TEST(RightEditTest, HelperRoutines)
{
    EXPECT_EQ(TRightEdit::StrCount(QStringLiteral("ab"), QStringLiteral("abxabab")), 3);
    // Matches do not overlap: after the first two letters only one is left, so the count is 1 and
    // not 2.
    EXPECT_EQ(TRightEdit::StrCount(QStringLiteral("aa"), QStringLiteral("aaa")), 1);
    EXPECT_EQ(TRightEdit::toUpper(QLatin1Char('q')), QLatin1Char('Q'));
    TRightEdit ed;
    ed.SetDefaultText(QStringLiteral("4"));
    double v;
    // A minus sign alone is not a number, so the default text 4 supplies the value.
    ed.GetValuefromText(QStringLiteral("-"), v);
    EXPECT_EQ(v, 4);
    // The number as written, less the money sign and the thousands separators; no digits picked out of a text
    // that is no number ("1e300" is never 1300).
    for (const auto &[text, value] : {std::pair{"$ 1,205", 1205.0}, std::pair{"1e3", 1000.0},
                                      std::pair{"$ 1,2x5", 4.0}, std::pair{"1e", 4.0}, std::pair{"-5", -5.0}}) {
        // An exponent counts as part of the number, so 1e3 is 1000, but the unfinished 1e gives
        // the default 4. Parsing returns -5 even though this box was never set to allow negatives.
        ed.GetValuefromText(QString::fromLatin1(text), v);
        EXPECT_EQ(v, value) << text;
    }
}

}  // namespace
