/*
 * Tests a label bound to a dataset field, and the tab layout of a list box. The label's fixture
 * builds a one-record in-memory table and connects it through a data source, so a changed field
 * value reaches the label without the test refreshing it. The list box test needs no data: it
 * compares the offsets computed for the pieces of tab-separated texts.
 */
#include "lib/ovcont/DBStaticText.h"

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
#include "lib/ovcont/ovTabListBox.h"

#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class StaticTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.FieldDefs().Add(QStringLiteral("Born"), ftDate);
        table.CreateTable();
        table.Append();
        table.FieldByName(QStringLiteral("Born"))->SetAsDateTime(SysUtils::EncodeDate(2023, 9, 4));
        table.Post();
        source = std::make_unique<TDataSource>(&table);
        text.SetDataSource(source.get());
        text.SetDataField(QStringLiteral("Born"));
    }
    // Members are destroyed in reverse order, so the label goes before the source and the source
    // before the table it was built on.
    TMemTable table;
    std::unique_ptr<TDataSource> source;
    TDBStaticText text;
};

TEST_F(StaticTextTest, ShowsTheDisplayTextAndKeepsItWhenClosed)
{
    EXPECT_EQ(text.text(), QStringLiteral("4/09/2023"));
    table.FieldByName(QStringLiteral("Born"))->SetDisplayFormat(QStringLiteral("dd mmm yyyy"));
    table.Edit();
    table.FieldByName(QStringLiteral("Born"))->SetAsDateTime(SysUtils::EncodeDate(2023, 9, 5));
    EXPECT_EQ(text.text(), QStringLiteral("05 Sep 2023"));
    table.Cancel();
    // Taken after Cancel, so the check below covers closing alone and does not depend on what
    // Cancel put back.
    const QString shown = text.text();
    table.Close();
    EXPECT_EQ(text.text(), shown);
}

TEST_F(StaticTextTest, FreeingTheDataSourceClearsIt)
{
    source.reset();
    EXPECT_EQ(text.GetDataSource(), nullptr);
    EXPECT_EQ(text.GetField(), nullptr);
    // Called directly with no source left: the label must turn empty instead of keeping the last
    // date.
    text.DataChange();
    EXPECT_EQ(text.text(), QString());
}

TEST(StaticTextUnbound, StartsEmpty)
{
    TDBStaticText text;
    EXPECT_EQ(text.text(), QString());
    EXPECT_EQ(text.frameShadow(), QFrame::Sunken);
}

TEST(TabListBoxTest, TabsLineUpInColumns)
{
    TTabListBox box;
    const QString a = QStringLiteral("A\tB\tC"), b = QStringLiteral("Longer text\tx\ty");
    box.SetTabStops({100, 200});
    const QList<int> oa = box.SegmentOffsets(a), ob = box.SegmentOffsets(b);
    ASSERT_EQ(oa.size(), 3);
    EXPECT_EQ(oa[0], 0);
    EXPECT_EQ(oa[1], ob[1]);
    EXPECT_EQ(oa[2], ob[2]);
    EXPECT_LT(oa[1], oa[2]);
    box.SetTabStops({40});
    // Two tabs make three segments. The single stop of 40 repeats, so the third segment starts
    // twice as far in as the second.
    const QList<int> every = box.SegmentOffsets(QStringLiteral("\t\t"));
    EXPECT_EQ(every[2], 2 * every[1]);
    EXPECT_EQ(box.SegmentOffsets(QStringLiteral("plain")), QList<int>{0});
}

}  // namespace
