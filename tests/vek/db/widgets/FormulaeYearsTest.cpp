// The year pickers of the Formulae table's span of data years.
#include "tests/vek/db/FormulaeFixture.h"
#include "vek/db/Formulae.h"
#include "vek/db/widgets/FormulaeYears.h"

#include <QComboBox>
#include <QListWidget>

using namespace Formulae;
using FormulaeTests::FormulaeTest;

// Fills a combo box and a list widget from the same stored years and expects the same descending
// years in both, then reads the span as two numbers. The database row and the fixed clock must be
// set before the first fill.
TEST_F(FormulaeTest, YearPickersRunFromTheLastYearDownToTheFirst)
{
    FixClock(2012);
    SetRow(QStringLiteral("1000"), QStringLiteral("0"));
    // Year2 lies before Year1, yet the expected span is 2010 to 2012: it starts at Year1 and ends
    // at the year given to FixClock.
    Exec(QStringLiteral("UPDATE Formulae SET Year1 = '2010', Year2 = '2008'"));
    QComboBox combo;
    QListWidget list;
    FillYears(&combo);
    FillYears(&list);
    QStringList fromCombo, fromList;
    for (int i = 0; i < combo.count(); ++i)
        fromCombo << combo.itemText(i);
    for (int i = 0; i < list.count(); ++i)
        fromList << list.item(i)->text();
    const QStringList expected{QStringLiteral("2012"), QStringLiteral("2011"), QStringLiteral("2010")};
    EXPECT_EQ(fromCombo, expected);
    EXPECT_EQ(fromList, expected);
    int start = 0, end = 0;
    SetStartEndYears(start, end);
    EXPECT_EQ(start, 2010);
    EXPECT_EQ(end, 2012);
    EXPECT_FALSE(dbUtil::FetchQuery()->Active());
    EXPECT_TRUE(Shell.Messages.isEmpty());
}
