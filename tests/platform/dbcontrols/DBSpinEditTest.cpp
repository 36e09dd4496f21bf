/*
 * Checks a spin edit that steps numbers and dates, first unbound and then tied to a field of a
 * memory table. Unbound cases set the data type first, then a value, then step and compare the
 * text. Bound cases follow the value from the field into the box and back: a step puts the dataset
 * into edit state, leaving the box writes the field, and Escape brings the field's text back. The
 * last cases cover text the field refuses and a subclass that filters characters.
 */
#include "platform/dbcontrols/DBSpinEdit.h"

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

#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

#include <QTest>

namespace {

TEST(DBSpinEditTest, UnboundDateStepsByIncrementDays)
{
    TwwDBSpinEdit ed;
    ed.SetUnboundDataType(wwEdtDate);
    ed.SetValue(SysUtils::EncodeDate(2024, 2, 28));
    QTest::keyClick(&ed, Qt::Key_Up);
    // The step is one day unless set. 2024 is a leap year, so 28 February goes to the 29th, and
    // two days down from there is the 27th.
    EXPECT_EQ(ed.text(), QStringLiteral("29/02/2024"));
    ed.SetIncrement(2);
    ed.DownClick();
    EXPECT_EQ(ed.text(), QStringLiteral("27/02/2024"));
}

TEST(DBSpinEditTest, UnboundNumbersStep)
{
    TwwDBSpinEdit ed;
    ed.SetUnboundDataType(wwEdtFloat);
    ed.setText(QStringLiteral("1.5"));
    ed.SetIncrement(0.25);
    // The step starts from the text in the box: 1.5 + 0.25 gives 1.75.
    ed.UpClick();
    EXPECT_EQ(ed.text(), QStringLiteral("1.75"));
}

// A box bound to an integer field whose one record is already posted with 4, so each test starts
// in browse state. The box is declared last and is destroyed before the source and table it uses.
class BoundSpinEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Qty"), ftInteger);
        table.CreateTable();
        table.Append();
        table.FieldByName(QStringLiteral("Qty"))->SetAsInteger(4);
        table.Post();
        source.SetDataSet(&table);
        ed.SetDataSource(&source);
        ed.SetDataField(QStringLiteral("Qty"));
    }
    TMemTable table;
    TDataSource source;
    TwwDBSpinEdit ed;
};

TEST_F(BoundSpinEdit, ShowsTheFieldAndWritesItBackOnExit)
{
    EXPECT_EQ(ed.text(), QStringLiteral("4"));
    ed.UpClick();
    // The step opens the edit at once, but the field is written only when DoExit runs.
    EXPECT_EQ(table.State(), dsEdit);
    ed.DoExit();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Qty"))->AsInteger(), 5);
}

TEST_F(BoundSpinEdit, EscGivesUpTheTyping)
{
    ed.setFocus();
    QTest::keyClicks(&ed, QStringLiteral("7"));
    QTest::keyClick(&ed, Qt::Key_Escape);
    EXPECT_EQ(ed.text(), QStringLiteral("4"));
}

}  // namespace

// Text the field cannot take is refused when the box is left: a message, the box keeps the text and the focus, the
// field keeps its value; a value past the field's range is refused the same way.
TEST(DBSpinEditTest, TextTheFieldRefusesKeepsTheBoxWithAMessage)
{
    // "abc" is no number at all; "1e300" is a valid double but lies above the maximum of
    // 999999.999.
    for (const char *typed : {"abc", "1e300"}) {
        TMemTable table;
        table.FieldDefs().Add(QStringLiteral("Rate"), ftFloat);
        table.CreateTable();
        static_cast<TFloatField *>(table.FieldByName(QStringLiteral("Rate")))->SetMaxValue(999999.999);
        table.Append();
        table.FieldByName(QStringLiteral("Rate"))->SetAsFloat(80);
        table.Post();
        TDataSource source;
        source.SetDataSet(&table);
        QWidget form;
        auto *ed = new TwwDBSpinEdit(&form);
        ed->SetUnboundDataType(wwEdtFloat);
        ed->SetDataSource(&source);
        ed->SetDataField(QStringLiteral("Rate"));
        // Gives Tab somewhere to go; without a second control the focus could not leave the box.
        auto *other = new QLineEdit(&form);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(ed);
        layout->addWidget(other);
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ed->setFocus();
        // Typing replaces the selected "80" instead of being added to it.
        ed->selectAll();
        QTest::keyClicks(ed, QLatin1String(typed));
        QString said;
        int exits = 0;
        ed->OnExit = [&] { ++exits; };
        // Closes the message box from inside its own event loop. Each try runs from a zero-length
        // timer, and if no message is up yet it queues another, up to the given count, so a
        // message that never comes cannot hang the test.
        std::function<void(int)> answer = [&](int Tries) {
            QTimer::singleShot(0, [&, Tries] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    said = box->text();
                    box->accept();
                } else if (Tries > 0) {
                    answer(Tries - 1);
                }
            });
        };
        // Must be queued before the Tab, because the key press does not return while the modal
        // message is open.
        answer(1000);
        QTest::keyClick(ed, Qt::Key_Tab);
        // The window comes back to the front once the message has gone (the offscreen platform has no window manager).
        QApplication::processEvents();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        EXPECT_TRUE(said.contains(QLatin1String("Rate"))) << typed << ": " << said.toStdString();
        EXPECT_TRUE(ed->hasFocus()) << typed;
        EXPECT_EQ(ed->text(), QLatin1String(typed));
        // A refused exit is no exit, so the handler stays uncalled.
        EXPECT_EQ(exits, 0) << typed;
        table.Cancel();
        EXPECT_DOUBLE_EQ(table.FieldByName(QStringLiteral("Rate"))->AsFloat(), 80) << typed;
    }
}

// A control's KeyPress may swallow a character, replace it, or raise: the replacement is what gets typed, and
// a raise costs only that key.
class UpperSpinEdit : public TwwDBSpinEdit {
protected:
    // Shows the three outcomes: "x" is typed as "9", "q" becomes a null character and is dropped,
    // and "!" raises.
    void KeyPress(QChar &key) override
    {
        if (key == QLatin1Char('x'))
            key = QLatin1Char('9');
        else if (key == QLatin1Char('q'))
            key = QChar();
        else if (key == QLatin1Char('!'))
            throw std::runtime_error("refused");
    }
};

TEST(DBSpinEditTest, KeyPressMaySwallowReplaceOrRefuseACharacter)
{
    UpperSpinEdit ed;
    ed.SetUnboundDataType(wwEdtInteger);
    // Of the five keys, 1 passes, x turns into 9, ! and q leave nothing, and 2 still arrives after
    // the raise, which gives 192.
    QTest::keyClicks(&ed, QStringLiteral("1x!q2"));
    EXPECT_EQ(ed.text(), QStringLiteral("192"));
}
