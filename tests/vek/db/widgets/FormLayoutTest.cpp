// Printing a form and window layouts kept in the settings store.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/db/GlobalFixture.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/widgets/FormLayout.h"

#include <QDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QWidget>

namespace {

// Checks that an image of a form prints onto a supplied device, and that a window's bounds survive
// being stored as text and read back. The fixture collects message boxes in Shell.Messages, so a
// test can tell a silent success from a reported failure. Both tests run in steps that build on
// each other: the message count and the stored layout carry over from one call to the next.
class FormLayout : public TGlobalScreenFixture {};

} // namespace

TEST_F(FormLayout, PrintFormImageDrawsOnThePageAndClearsTheBusyCursor)
{
    QWidget form;
    form.resize(200, 100);
    const QString pdf = Dir() + QStringLiteral("/form.pdf");
    QPdfWriter writer(pdf);
    // The lambda holds a reference to writer, so writer has to be alive whenever the print code
    // asks for its device.
    Registry::Entry<Global::TPrintDevice>() = [&writer] { return &writer; };
    // One open busy section gives the printing something to clear; without it a count of 0
    // afterwards would prove nothing.
    Global::BeginBusyCursor();
    Global::PrintFormImage(&form, QStringLiteral("Report"), true);
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(writer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // A device that cannot start is reported.
    QPdfWriter broken(QStringLiteral("/nonexistent/dir/x.pdf"));
    Registry::Entry<Global::TPrintDevice>() = [&broken] { return &broken; };
    Global::PrintFormImage(&form, QStringLiteral("Report"), false);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("Problem Printing...\n\n"))) << LastMessage().toStdString();
}

TEST_F(FormLayout, FormLayoutsAreClampedToTheScreen)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    const QString domain = QStringLiteral("Form.Preview.FormLayout");

    QWidget maxed;
    maxed.setWindowState(Qt::WindowMaximized);
    Global::SetFormLayout(3, domain, &maxed, false);
    EXPECT_EQ(ConfigFiler::GetConfigString(3, domain, QString()), QStringLiteral("True,50,50,1180,944"));

    QWidget normal;
    normal.setGeometry(60, 70, 640, 480);
    Global::SetFormLayout(3, domain, &normal, false);
    EXPECT_EQ(ConfigFiler::GetConfigString(3, domain, QString()), QStringLiteral("False,60,70,640,480"));
    // Maximizing keeps the last normal bounds.
    Global::SetFormLayout(3, domain, &maxed, false);
    EXPECT_EQ(ConfigFiler::GetConfigString(3, domain, QString()), QStringLiteral("True,60,70,640,480"));

    struct Case {
        QString stored;
        QRect sizeable;
        bool maximized;
    };
    // In the second row a left edge of -500 is pulled in to 20 and the size stays. In the third,
    // 5000 is cut to the full width of 1280, which forces the left edge from 100 to 0. Items that
    // are no numbers fall back to default bounds.
    const Case cases[] = {
        {QStringLiteral("True,50,50,900,600"), QRect(50, 50, 900, 600), true},
        {QStringLiteral("false,-500,30,300,200"), QRect(20, 30, 300, 200), false},
        {QStringLiteral("False,100,2000,5000,300"), QRect(0, 20, 1280, 300), false},
        {QStringLiteral("False,x,y,w,h"), QRect(50, 50, 1180, 924), false},
    };
    for (const Case &c : cases) {
        ConfigFiler::SetConfigString(3, domain, c.stored);
        QWidget sizeable;
        Global::GetFormLayout(3, domain, &sizeable);
        EXPECT_EQ(sizeable.geometry(), c.sizeable) << c.stored.toStdString();
        EXPECT_EQ(sizeable.isMaximized(), c.maximized) << c.stored.toStdString();
        QDialog fixed;
        // A window of fixed size takes only the position, and "True" does not maximize it. The
        // position is still worked out with the stored size: the third case gives left 0, though a
        // width of 300 would fit at 100.
        fixed.setFixedSize(300, 200);
        Global::GetFormLayout(3, domain, &fixed);
        EXPECT_EQ(fixed.geometry(), QRect(c.sizeable.topLeft(), QSize(300, 200))) << c.stored.toStdString();
        EXPECT_FALSE(fixed.isMaximized());
    }

    // Four items or fewer change nothing; Reset forgets the layout.
    ConfigFiler::SetConfigString(3, domain, QStringLiteral("True,1,2,3"));
    QWidget untouched;
    untouched.setGeometry(5, 6, 70, 80);
    Global::GetFormLayout(3, domain, &untouched);
    EXPECT_EQ(untouched.geometry(), QRect(5, 6, 70, 80));
    Global::SetFormLayout(3, domain, &normal, true);
    // Getting the caller's default back shows that no value is left, not even an empty one.
    EXPECT_EQ(ConfigFiler::GetConfigString(3, domain, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}
