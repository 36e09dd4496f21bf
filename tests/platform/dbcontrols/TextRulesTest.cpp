// Text boxes hold what a person types to the column's size and, for names, to the characters a name may hold.
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBCtrls.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/TextRules.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

namespace {

void Paste(QLineEdit &Edit, const QString &Text)
{
    QApplication::clipboard()->setText(Text);
    QTest::keyClick(&Edit, Qt::Key_V, Qt::ControlModifier);
}

// Types each character as its key would, letters beyond the keyboard's ASCII keys too.
void Type(QWidget *Target, const QString &Text)
{
    for (const QChar c : Text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(Target, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, Target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

TEST(TextLimit, TypingAndPastingStopAtTheLimitWhereverTheCursorIs)
{
    QLineEdit edit;
    edit.show();
    TextRules::LimitChars(&edit, 5);
    QTest::keyClicks(&edit, QStringLiteral("abcdefgh"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));
    // Full: a key typed in the middle changes nothing and the cursor stays.
    edit.setCursorPosition(2);
    QTest::keyClicks(&edit, QStringLiteral("X"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcde"));
    // A paste over a selection takes what fits of its head.
    edit.setSelection(1, 3);
    Paste(edit, QStringLiteral("123456"));
    EXPECT_EQ(edit.text(), QStringLiteral("a123e"));
    EXPECT_EQ(edit.cursorPosition(), 4);
    // Deleting still works, and what is freed can be typed again.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("yz"));
    EXPECT_EQ(edit.text(), QStringLiteral("a12ye"));
}

TEST(TextLimit, CharactersOutsideTheBasicPlaneCountOnceAndAreNeverSplit)
{
    QLineEdit edit;
    edit.show();
    TextRules::LimitChars(&edit, 3);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    Paste(edit, QStringLiteral("a") + smile + smile + smile);
    EXPECT_EQ(edit.text(), QStringLiteral("a") + smile + smile);
    edit.clear();
    Paste(edit, QStringLiteral("ab") + smile);
    EXPECT_EQ(edit.text(), QStringLiteral("ab") + smile);
    // One place left: a pair never goes in by half.
    edit.setText(QStringLiteral("ab"));
    edit.end(false);
    Paste(edit, smile + QStringLiteral("c"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab") + smile);
    // A box that also has a maxLength in code units: the half pair it would leave is dropped.
    edit.clear();
    edit.setMaxLength(3);
    Paste(edit, QStringLiteral("ab") + smile);
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
}

TEST(TextLimit, ATextTheProgramSetsIsShownWholeAndOnlyTypingIsHeld)
{
    QLineEdit edit;
    edit.show();
    TextRules::LimitChars(&edit, 4);
    edit.setText(QStringLiteral("abcdef"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdef"));
    QTest::keyClicks(&edit, QStringLiteral("g"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdef"));
    // Set with the box's signals blocked, as bound boxes do: typing still sees the text as it is.
    {
        const QSignalBlocker quiet(&edit);
        edit.setText(QStringLiteral("ab"));
    }
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("cdef"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
}

TEST(NameCharacters, RefusedCharactersDoNotAppearLettersOfEveryScriptStayAndTheBoxSaysSoOnce)
{
    QLineEdit edit;
    edit.show();
    TextRules::RefuseNameChars(&edit);
    Type(&edit, QString::fromUtf8("O'Brien \"Top\" 50% Ünïcødé"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("O'Brien Top 50% Ünïcødé"));
    EXPECT_EQ(QToolTip::text(), TextRules::RefusalNote());
    EXPECT_TRUE(TextRules::RefusalNote().contains(QLatin1Char('"')));
    // Said once: another refused character leaves whatever shows now.
    QToolTip::showText(edit.mapToGlobal(QPoint()), QStringLiteral("elsewhere"));
    QTest::keyClicks(&edit, QStringLiteral("?"));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("elsewhere"));
    QToolTip::hideText();
    // A paste keeps its letters and loses what a name may not hold; Greek and Cyrillic stay.
    edit.clear();
    Paste(edit, QString::fromUtf8("Glen Ørd / Κρήτη: Дон.Søn*"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("Glen Ørd  Κρήτη ДонSøn"));
}

TEST(NameCharacters, ANameBoxWithALimitHoldsBoth)
{
    QLineEdit edit;
    edit.show();
    TextRules::RefuseNameChars(&edit);
    TextRules::LimitChars(&edit, 6);
    QTest::keyClicks(&edit, QStringLiteral("a.b;c\"defgh"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcdef"));
    QToolTip::hideText();
}

namespace {

class BoundText : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Reminder"), ftString, 50);
        table.FieldDefs().Add(QStringLiteral("Note"), ftMemo);
        table.CreateTable();
        table.AppendRecord({QStringLiteral("Call"), QString()});
        table.First();
        source.SetDataSet(&table);
    }
    TMemTable table;
    TDataSource source;
};

} // namespace

TEST_F(BoundText, AGridCellOfATextFieldTakesNoMoreThanTheFieldAndStoresWhatItShows)
{
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.resize(400, 150);
    grid.show();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    grid.edit(grid.currentIndex());
    auto *editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QString(300, QLatin1Char('r')));
    EXPECT_EQ(editor->text().size(), 50);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Reminder"))->AsString(), QString(50, QLatin1Char('r')));
    // A memo cell has no limit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.setCurrentIndex(grid.model()->index(0, 1));
    grid.edit(grid.currentIndex());
    editor = grid.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QString(80, QLatin1Char('n')));
    EXPECT_EQ(editor->text().size(), 80);
}

TEST_F(BoundText, ABoxBoundToAFieldTakesItsSizeAndLosesItWhenBoundElsewhere)
{
    QLineEdit edit;
    edit.show();
    TFieldDataLink link;
    link.Control = &edit;
    link.SetDataSource(&source);
    link.SetFieldName(QStringLiteral("Reminder"));
    QTest::keyClicks(&edit, QString(60, QLatin1Char('x')));
    EXPECT_EQ(edit.text().size(), 50);
    edit.clear();
    link.SetFieldName(QStringLiteral("Note"));
    QTest::keyClicks(&edit, QString(60, QLatin1Char('x')));
    EXPECT_EQ(edit.text().size(), 60);
}

TEST(TextLimit, AColumnOfAPlainTableTakesItsLimitInItsCellEditor)
{
    QTableWidget table(1, 2);
    table.setItem(0, 0, new QTableWidgetItem(QString()));
    table.setItem(0, 1, new QTableWidgetItem(QString()));
    TextRules::LimitColumn(&table, 1, 20);
    table.show();
    for (int column : {0, 1}) {
        const QList<QLineEdit *> before = table.viewport()->findChildren<QLineEdit *>();
        table.setCurrentCell(0, column);
        table.editItem(table.item(0, column));
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : table.viewport()->findChildren<QLineEdit *>())
            if (!before.contains(e))
                editor = e;
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString(36, QLatin1Char('c')));
        EXPECT_EQ(editor->text().size(), column == 1 ? 20 : 36);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the editor's text on the next turn of the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(table.item(0, column)->text().size(), column == 1 ? 20 : 36);
    }
}
