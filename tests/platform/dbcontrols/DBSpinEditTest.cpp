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

#include <QTest>

namespace {

TEST(DBSpinEditTest, UnboundDateStepsByIncrementDays)
{
    TwwDBSpinEdit ed;
    ed.SetUnboundDataType(wwEdtDate);
    ed.SetValue(SysUtils::EncodeDate(2024, 2, 28));
    QTest::keyClick(&ed, Qt::Key_Up);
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
    ed.UpClick();
    EXPECT_EQ(ed.text(), QStringLiteral("1.75"));
}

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

// A control's KeyPress may swallow a character, replace it, or raise: the replacement is what gets typed, and
// a raise costs only that key.
class UpperSpinEdit : public TwwDBSpinEdit {
protected:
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
    QTest::keyClicks(&ed, QStringLiteral("1x!q2"));
    EXPECT_EQ(ed.text(), QStringLiteral("192"));
}
