// The graph chooser window: heading and rows from the registered creators, the drawn row, and opening a row by
// double click and by "Show Graph..." under the busy cursor, a failing creator reaching the error trap.
#include "vek/reports/forms/GraphList.h"

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/reports/ListingSupport.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/reports/forms/ReportsForms.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class GraphListTest : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        // Comes before the creators and the presenter are set, so that it cannot clear what this
        // test installs.
        Registry::Reset();
        for (const char *name :
             {"ShowCropIncomeGraph", "ShowCropCostsGraph", "ShowWUEComparisonGraph", "ShowGrowingSeasonDecilesGraph"})
            GraphChooser::RegisterGraphCreator(QString::fromLatin1(name), [this, name](int Arg) {
                // Taken while the creator runs, so it shows whether the busy cursor was already on
                // at that moment. The entries are recorded before the throw, so a failing graph
                // counts as opened too.
                Busy << Global::BusyCount();
                Opened << QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(Arg);
                if (Fail)
                    throw std::runtime_error("no graph");
            });
        // Answers the error trap at once with trClose and keeps its text as "routine: message".
        Errors::SetPresenter([this](const Errors::TErrorTrapRequest &r) {
            Trapped << r.Routine + QStringLiteral(": ") + r.Message;
            return int(Errors::trClose);
        });
    }
    // The creators and the presenter hold this fixture's address and must be gone before it is
    // destroyed. The program flags are reset because a test switches WUE on for the whole process.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Errors::SetPresenter(nullptr);
        ProgramOptions::Flags() = {};
        Registry::Reset();
        ConfigFiler::FinaliseConfigFiler();
        ListingFixture::TearDown();
    }
    // The entries for kind 1, the crop graphs. With the WUE flag there are six rows; the screen
    // test below gets two without it.
    std::vector<GraphChooser::TEntry> Crops()
    {
        GraphChooser::TConditions c;
        c.Flags.WUE = true;
        c.MoneyPerRain = QStringLiteral("$ / mm");
        return GraphChooser::LoadStrings(1, c);
    }
    QStringList Opened, Trapped;
    QList<int> Busy;
    bool Fail = false;
};

} // namespace

TEST_F(GraphListTest, RowsAreDrawnWithTheirOwnIconsAndOpenByDoubleClickOrButton)
{
    TGraphs form(1, Crops(), QStringLiteral("Paddock"));
    form.show();
    EXPECT_EQ(form.windowTitle(), "Graphs");
    EXPECT_EQ(form.HelpContext(), 12003);
    EXPECT_EQ(form.Heading()->text(), "Select Crop Graph...");
    EXPECT_FALSE(form.btOK()->isVisible());
    EXPECT_EQ(form.btCancel()->text(), "Close");
    EXPECT_EQ(form.btnShowGraph()->text(), "Show Graph...");
    TGraphListGrid *grid = form.GraphList();
    // Stops the test here if rows are missing, since rows up to index 5 are used below.
    ASSERT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->ColWidths(0), 100);
    EXPECT_EQ(grid->ColWidths(1), 285);
    EXPECT_EQ(grid->RowHeights(0), 70);

    // The fourth row (Available Water, image 7) draws image 7 of the crop list, not the row's number.
    QImage cell(100, 70, QImage::Format_ARGB32);
    cell.fill(Qt::white);
    {
        // The inner block ends the painter before the image is compared; an image should not be
        // read while it is still being painted on.
        QPainter p(&cell);
        // Makes another row current, so the row drawn next, index 4, is not the selected one.
        grid->SetRow(1);
        form.GraphListDrawCell(0, 4, p, QRect(0, 0, 100, 70));
    }
    // Same size, format and white ground as the cell, because the comparison covers the whole
    // image and not just the icon.
    QImage expected(100, 70, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, form.Image(7));
    }
    EXPECT_EQ(cell, expected);
    // If images 7 and 4 were alike, the comparison above could not tell the entry's image number
    // from its row number.
    EXPECT_NE(form.Image(7).toImage(), form.Image(4).toImage());
    SaveShot(&form, QStringLiteral("GraphChooserCrops.png"));

    // A click in the icon column selects the row; a double click opens it, the button opens the selected row.
    const QRect third = grid->CellRect(0, 2);
    // Mouse events of a scrolling grid belong to its viewport, and the cell's rectangle is used in
    // the viewport's coordinates.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(grid->Row(), 2);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    grid->SetRow(5);
    form.btnShowGraph()->click();
    // Row 2 was opened by the double click and row 5 by the button. A single click adds no entry.
    EXPECT_EQ(Opened, (QStringList{"ShowWUEComparisonGraph 2", "ShowCropCostsGraph 0"}));
    // The count is 1 inside both creators and 0 afterwards, so each opening sets the busy cursor
    // and gives it back.
    EXPECT_EQ(Busy, (QList<int>{1, 1}));
    EXPECT_EQ(Global::BusyCount(), 0);

    // A failing graph reaches the error trap and the cursor comes back.
    Fail = true;
    grid->SetRow(0);
    form.btnShowGraph()->click();
    EXPECT_EQ(Trapped, QStringList{"TGraphs.btnShowGraphClick: no graph"});
    EXPECT_EQ(Global::BusyCount(), 0);
}

TEST_F(GraphListTest, TheScreenShowsTheKindWithTheClientsWordsAndOptions)
{
    Global::SetFarmPaddockTerms(
        {QStringLiteral("Farm"), QStringLiteral("Block"), QStringLiteral("Farms"), QStringLiteral("Blocks")});
    // The terms are shared by the process. The guard puts them back even when an assertion leaves
    // the test early.
    const auto words = qScopeGuard([] {
        Global::SetFarmPaddockTerms(
            {QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"), QStringLiteral("Paddocks")});
    });
    std::map<QString, std::function<QVariant(const QVariantList &)>> screens;
    ReportsForms::Register([&](const QString &name, std::function<QVariant(const QVariantList &)> screen) {
        screens[name] = std::move(screen);
    });
    // Looking up a missing name with [] would insert an empty function, and calling that throws,
    // so the test stops here instead.
    ASSERT_TRUE(screens.count(QStringLiteral("ShowGraphList")));
    QStringList shown;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *form = qobject_cast<TGraphs *>(d);
        EXPECT_NE(form, nullptr);
        if (form)
            shown << form->Heading()->text() + QLatin1Char(' ') + QString::number(form->GraphEntries().size());
        // Closes the chooser without opening a graph; its heading and number of entries have been
        // noted by then.
        return 2;
    });
    // The argument is the kind: 0 for paddocks, shown with the client's word "Block", 1 for crops
    // and 2 for rain.
    screens[QStringLiteral("ShowGraphList")]({0});
    screens[QStringLiteral("ShowGraphList")]({1});
    ProgramOptions::Flags().WUE = true;
    screens[QStringLiteral("ShowGraphList")]({1});
    // The deciles graph only while the crop cycle starts by May.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 6);
    screens[QStringLiteral("ShowGraphList")]({2});
    ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 5);
    screens[QStringLiteral("ShowGraphList")]({2});
    EXPECT_EQ(shown, (QStringList{"Select Block Graph... 0", "Select Crop Graph... 2", "Select Crop Graph... 6",
                                  "Select Rain Graph... 0", "Select Rain Graph... 1"}));
}
