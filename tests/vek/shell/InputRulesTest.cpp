// One rule for every number and date a person types: what is typed stays to be seen (no character dropped, no
// error trap on a keystroke), and a box left holding what its column may not hold is refused with one note naming
// the column, keeping its text and the focus; the click that left it presses nothing.

#include "platform/db/DB.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/InputRules.h"
#include "vek/base/widgets/NumberBoxes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with one box of each kind, each under its label, and an OK button that notes what it read.
struct TBoxes : QDialog {
    QLineEdit *Area = new QLineEdit(this);
    QDoubleSpinBox *Weight = new QDoubleSpinBox(this);
    QSpinBox *Count = new QSpinBox(this);
    QLineEdit *Cost = new QLineEdit(this);
    QDateEdit *Expiry = new QDateEdit(QDate(2026, 3, 1), this);
    QPushButton *OK = new QPushButton(QStringLiteral("OK"), this);
    QStringList Saved;

    TBoxes()
    {
        setWindowTitle(QStringLiteral("Boxes"));
        auto *layout = new QVBoxLayout(this);
        const auto labelled = [&](const QString &Text, QWidget *Box) {
            auto *label = new QLabel(Text, this);
            label->setBuddy(Box);
            layout->addWidget(label);
            layout->addWidget(Box);
        };
        labelled(QStringLiteral("&Total Area"), Area);
        labelled(QStringLiteral("Weight (kg):"), Weight);
        labelled(QStringLiteral("Number Mated"), Count);
        labelled(QStringLiteral("Cost per Purchase &Unit"), Cost);
        labelled(QStringLiteral("Expiry Date"), Expiry);
        layout->addWidget(OK);
        NumberBoxes::ForColumn(Area, QStringLiteral("PdkStats"), QStringLiteral("Size"));
        Weight->setRange(0, 99999);
        Weight->setDecimals(1);
        Count->setRange(0, 277);
        Cost->setValidator(new QDoubleValidator(0, 1e6, 2, Cost));
        Expiry->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        Expiry->setCalendarPopup(true);
        connect(OK, &QPushButton::clicked, this, [this] {
            Saved << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(Area->text())
                         .arg(Weight->value())
                         .arg(Count->value())
                         .arg(Cost->text(), Expiry->date().toString(Qt::ISODate));
        });
    }
};

class InputRulesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Boxes = std::make_unique<TBoxes>();
        Boxes->show();
        Boxes->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Boxes.get()));
    }

    // Types Text over whatever Box holds, then leaves it by Tab.
    void TypeAndTab(QWidget *Box, const QString &Text)
    {
        QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(5, Box->height() / 2));
        QTest::keyClick(Box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), Text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    QString Shown(QWidget *Box)
    {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(Box))
            return spin->text();
        return static_cast<QLineEdit *>(Box)->text();
    }

    std::unique_ptr<TBoxes> Boxes;
};

} // namespace

TEST_F(InputRulesTest, AWrongNumberIsRefusedNamingTheColumnWithItsTextAndFocusKept)
{
    const struct {
        const char *Box;
        const char *Typed;
        const char *Note;
    } cases[] = {
        {"Area", "1e300", "'1e300' is not a valid value for Total Area. It takes a number from 0 to 999999."},
        {"Area", "-2", "'-2' is not a valid value for Total Area. It takes a number from 0 to 999999."},
        {"Area", "abc", "'abc' is not a valid value for Total Area. It takes a number from 0 to 999999."},
        {"Weight", "-5", "'-5' is not a valid value for Weight (kg). It takes a number from 0 to 99999."},
        {"Weight", "1e300", "'1e300' is not a valid value for Weight (kg). It takes a number from 0 to 99999."},
        {"Weight", "99999999999", "'99999999999' is not a valid value for Weight (kg). It takes a number from 0 to "
                                  "99999."},
        {"Count", "300", "'300' is not a valid value for Number Mated. It takes a whole number from 0 to 277."},
        {"Count", "-2", "'-2' is not a valid value for Number Mated. It takes a whole number from 0 to 277."},
        {"Cost", "a", "'a' is not a valid value for Cost per Purchase Unit. It takes a number from 0 to 1000000."},
        {"Cost", "-", "'-' is not a valid value for Cost per Purchase Unit. It takes a number from 0 to 1000000."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Box) + " " + c.Typed);
        QWidget *box = Boxes->findChild<QWidget *>();
        for (QWidget *w : {static_cast<QWidget *>(Boxes->Area), static_cast<QWidget *>(Boxes->Weight),
                           static_cast<QWidget *>(Boxes->Count), static_cast<QWidget *>(Boxes->Cost)})
            if (w == (QLatin1String(c.Box) == QLatin1String("Area")     ? static_cast<QWidget *>(Boxes->Area)
                      : QLatin1String(c.Box) == QLatin1String("Weight") ? static_cast<QWidget *>(Boxes->Weight)
                      : QLatin1String(c.Box) == QLatin1String("Count")  ? static_cast<QWidget *>(Boxes->Count)
                                                                        : static_cast<QWidget *>(Boxes->Cost)))
                box = w;
        TypeAndTab(box, QLatin1String(c.Typed));
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QLatin1String(c.Note)});
        // Every character typed is still there, and the box has the focus to put it right.
        EXPECT_EQ(Shown(box), QLatin1String(c.Typed));
        EXPECT_EQ(QApplication::focusWidget(), box);
        // The click on OK that leaves the box again stops at the note: nothing is read.
        QTest::mouseClick(Boxes->OK, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(Shown(box), QLatin1String(c.Typed));
        EXPECT_EQ(Shell.TakeMessageTexts().size(), 1);
        EXPECT_TRUE(Boxes->Saved.isEmpty()) << Boxes->Saved.join(u'\n').toStdString();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Numbers each box takes pass without a word; a spin box takes one its own reading does not ("2e1").
    TypeAndTab(Boxes->Area, QStringLiteral("40.5"));
    TypeAndTab(Boxes->Weight, QStringLiteral("2e1"));
    TypeAndTab(Boxes->Count, QStringLiteral("277"));
    TypeAndTab(Boxes->Cost, QStringLiteral("12.5"));
    EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());
    QTest::mouseClick(Boxes->OK, Qt::LeftButton);
    EXPECT_EQ(Boxes->Saved, QStringList{QStringLiteral("40.5|20|277|12.5|2026-03-01")});
}

// A date that is no date is refused; the box keeps its date, never today or the 28th.
TEST_F(InputRulesTest, ADateThatIsNoDateIsRefusedAndTheDateKept)
{
    for (const char *typed : {"31/02/2026", "31/13/2026", ""}) {
        SCOPED_TRACE(typed);
        QTest::mouseClick(Boxes->Expiry, Qt::LeftButton, {}, QPoint(5, Boxes->Expiry->height() / 2));
        QTest::keyClick(Boxes->Expiry, Qt::Key_A, Qt::ControlModifier);
        if (*typed)
            QTest::keyClicks(Boxes->Expiry, QLatin1String(typed));
        else
            QTest::keyClick(Boxes->Expiry, Qt::Key_Backspace);
        QTest::mouseClick(Boxes->OK, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Shell.TakeMessageTexts(),
                  QStringList{*typed ? QStringLiteral("'%1' is not a valid date for Expiry Date.").arg(typed)
                                     : QStringLiteral("Expiry Date needs a date.")});
        EXPECT_TRUE(Boxes->Saved.isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), Boxes->Expiry);
        EXPECT_EQ(Boxes->Expiry->date(), QDate(2026, 3, 1));
        // The box with its calendar drop-down still shows what was typed, not a day of its own reading.
        EXPECT_EQ(Shown(Boxes->Expiry), QLatin1String(typed));
        // Left by Tab, the same.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(Shell.TakeMessageTexts().size(), 1);
        EXPECT_EQ(QApplication::focusWidget(), Boxes->Expiry);
        EXPECT_EQ(Shown(Boxes->Expiry), QLatin1String(typed));
        EXPECT_EQ(Boxes->Expiry->date(), QDate(2026, 3, 1));
        QTest::keyClick(Boxes->Expiry, Qt::Key_Escape);
    }
    // A real date passes.
    QTest::mouseClick(Boxes->Expiry, Qt::LeftButton, {}, QPoint(5, Boxes->Expiry->height() / 2));
    QTest::keyClick(Boxes->Expiry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Boxes->Expiry, QStringLiteral("28/02/2027"));
    Shell.TakeMessageTexts();
    QTest::mouseClick(Boxes->OK, Qt::LeftButton);
    EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty());
    ASSERT_EQ(Boxes->Saved.size(), 1);
    EXPECT_TRUE(Boxes->Saved[0].endsWith(QStringLiteral("2027-02-28"))) << Boxes->Saved[0].toStdString();
}

// A grid cell bound to a field holds to its column's rule: refused with the note, the stored value untouched.
TEST_F(InputRulesTest, AGridCellRefusesWhatItsColumnMayNotHold)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("PcWater"), ftFloat);
    table.FieldDefs().Add(QStringLiteral("Tally"), ftInteger);
    table.CreateTable();
    table.Append();
    table.FieldByName(QStringLiteral("PcWater"))->SetAsFloat(1.5);
    table.FieldByName(QStringLiteral("Tally"))->SetAsInteger(10);
    table.Post();
    table.FieldByName(QStringLiteral("PcWater"))->SetDisplayLabel(QStringLiteral("Units~/100L"));
    TDataSource source;
    source.SetDataSet(&table);
    TDataSetTableModel model;
    model.SetDataSource(&source);
    for (const auto &[column, typed, note] :
         {std::tuple{0, "-2", "'-2' is not a valid value for Units /100L. It takes a number from 0 to 999999.999."},
          std::tuple{0, "1e300", "'1e300' is not a valid value for Units /100L. It takes a number from 0 to "
                                 "999999.999."},
          std::tuple{1, "2.5", "'2.5' is not a valid value for Tally. It takes a whole number from 0 to 999999."}}) {
        EXPECT_FALSE(model.setData(model.index(0, column), QString::fromLatin1(typed), Qt::EditRole)) << typed;
        EXPECT_EQ(model.LastError(), QLatin1String(note));
    }
    table.Cancel();
    EXPECT_EQ(table.FieldByName(QStringLiteral("PcWater"))->AsFloat(), 1.5);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Tally"))->AsInteger(), 10);
    EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("80"), Qt::EditRole));
    EXPECT_EQ(table.FieldByName(QStringLiteral("PcWater"))->AsFloat(), 80);
}

// A grid cell takes no more text than its column holds: the person sees where it stops, and what is stored is what
// was shown.
TEST_F(InputRulesTest, AGridCellTakesNoMoreTextThanItsColumnHolds)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("Comment"), ftString, 20);
    table.CreateTable();
    table.Append();
    table.FieldByName(QStringLiteral("Comment"))->SetAsString(QStringLiteral("x"));
    table.Post();
    TDataSource source;
    source.SetDataSet(&table);
    TDBGrid grid;
    grid.SetDataSource(&source);
    grid.SetOptions(grid.Options() | dgEditing);
    grid.resize(400, 200);
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    const QModelIndex cell = grid.model()->index(0, 0);
    grid.setCurrentIndex(cell);
    QTest::keyClick(grid.viewport(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    const QString typed = QStringLiteral("Leaf tip burn on the upper canopy");
    QTest::keyClicks(editor, typed);
    EXPECT_EQ(editor->text(), typed.left(20));
    QTest::keyClick(editor, Qt::Key_Return);
    if (table.State() != dsBrowse)
        table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Comment"))->AsString(), typed.left(20));
}
