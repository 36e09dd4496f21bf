// Read-only boxes are drawn in the window's colour, editable ones in the base colour; a form's own colour stands.
#include "vek/shell/ReadOnlyLook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

// Runs the look as an event filter on the application and reads the Base colour of each box's
// palette, first once the form is shown and then after setReadOnly is switched both ways. No event
// loop turns between a switch and its check, so the look has to act while the change event is
// being delivered.
TEST(ReadOnlyLook, ABoxThatTakesNoTypingLooksSoAndBackWhenItTakesTypingAgain)
{
    TReadOnlyLook look;
    qApp->installEventFilter(&look);
    const QColor window = QApplication::palette().color(QPalette::Window);
    const QColor base = QApplication::palette().color(QPalette::Base);
    // With equal colours the checks below could not tell the two states apart.
    ASSERT_NE(window, base);
    QWidget form;
    auto *edit = new QLineEdit(&form);
    auto *total = new QLineEdit(&form);
    total->setReadOnly(true);
    auto *spin = new QDoubleSpinBox(&form);
    auto *memo = new QPlainTextEdit(&form);
    memo->setReadOnly(true);
    // A box the form colours itself (today's day in yellow) keeps its colour.
    auto *marked = new QLineEdit(&form);
    QPalette yellow = marked->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    // The yellow is set before the box turns read-only, so the look meets a colour that is already
    // the form's own.
    marked->setPalette(yellow);
    marked->setReadOnly(true);
    form.show();
    EXPECT_EQ(edit->palette().color(QPalette::Base), base);
    EXPECT_EQ(total->palette().color(QPalette::Base), window);
    EXPECT_EQ(memo->palette().color(QPalette::Base), window);
    EXPECT_EQ(marked->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(spin->palette().color(QPalette::Base), base);
    spin->setReadOnly(true);
    EXPECT_EQ(spin->palette().color(QPalette::Base), window);
    edit->setReadOnly(true);
    EXPECT_EQ(edit->palette().color(QPalette::Base), window);
    edit->setReadOnly(false);
    total->setReadOnly(false);
    EXPECT_EQ(edit->palette().color(QPalette::Base), base);
    EXPECT_EQ(total->palette().color(QPalette::Base), base);
    qApp->removeEventFilter(&look);
}
