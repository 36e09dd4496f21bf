// The map report of one job: its areas per paddock and crop with the map objects that draw them, the window the
// user closes with OK or Cancel, and what is refused.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovmap/MapManager.h"
#include "vek/farmmap/JobMapReport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace FarmMap;
namespace CF = CroppingFixture;

namespace {

// Checks the areas of one job as the list JobMapAreas returns and as the rows of the modal window
// ShowJobMapReport opens. SetUp seeds the client's records, the map objects and the links between
// them, which the tests then only read. Questions and errors are recorded in Shell. A wrong table
// makes the first function throw, while the second traps the error and returns false.
class JobMapReport : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        TMapManager *map = TMapManager::Instance();
        // The map manager is one shared instance, so it is emptied here and again in TearDown;
        // objects left over would mix with the three added next.
        map->Clear();
        map->AddObject({301, 200000, 1, 0});
        map->AddObject({302, 150000, 1, 0});
        map->AddObject({6011, 500000, 1, 0});
        // A spray job over Top (wheat drawn by two objects, barley without a drawing) and Creek (whole paddock).
        ExecValues(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, PABRID, MapId) "
                                  "VALUES (1, 70, 10, '2024', 'A', 20, 0, 9100), (1, 70, 10, '2024', 'A', 15, 0, 9100), "
                                  "(1, 70, 10, '2024', 'B', 10, 0, NULL), (1, 70, 11, '2024', '#', 50, 0, NULL)"));
        // Link 9100 gets two objects, so wheat on Top has a map area of 200000 + 150000 = 350000.
        // Barley gets no row.
        ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, SubArea) "
                                  "VALUES (1, 9100, 301, 10, '2024', 'A', -1), (1, 9100, 302, 10, '2024', 'A', -1), "
                                  "(1, 6011, 6011, 11, '', '#', 0)"));
    }
    void TearDown() override
    {
        TMapManager::Instance()->Clear();
        TVekDataFixture::TearDown();
    }
};

// Puts an area into one string, so that comparing two lists checks fields and order at once. The
// first arg call fills %1 to %3 together and each later one takes the lowest marker left, so their
// order matters.
QString Describe(const TJobMapArea &a)
{
    QStringList ids;
    for (int id : a.ObjectIDs)
        ids << QString::number(id);
    return QStringLiteral("%1/%2/%3/%4/%5/[%6]/%7")
        .arg(a.Farm, a.Pdk, a.CropCode)
        .arg(a.Area)
        .arg(a.DataLinkID)
        .arg(ids.join(u','))
        .arg(a.MapArea);
}

TEST_F(JobMapReport, AreasOfTheJobWithTheirMapObjects)
{
    const struct {
        int pdk;
        QStringList areas;
    } cases[] = {
        {-1,
         {"North/Creek/#/50/6011/[6011]/500000", "North/Top/A/35/9100/[301,302]/350000",
          // Barley has no drawing of its own: Top's arable link (not on this map) stands for it.
          "North/Top/B/10/6010/[]/0"}},
        {CF::PdkCreek, {"North/Creek/#/50/6011/[6011]/500000"}},
        {CF::PdkHill, {}},
    };
    for (const auto &c : cases) {
        QStringList got;
        // Wheat's two records of 20 and 15 must come back as one area of 35. The table name is
        // accepted in lower case too.
        for (const TJobMapArea &a : JobMapAreas(QStringLiteral("chemrecs"), 70, c.pdk))
            got << Describe(a);
        EXPECT_EQ(got, c.areas) << c.pdk;
    }
    // Only record tables reach the statement.
    for (const char *table : {"PdkStats", "ChemRecs; DROP TABLE Farms", ""})
        EXPECT_THROW(JobMapAreas(QLatin1String(table), 70, -1), Exception) << table;
}

TEST_F(JobMapReport, WindowShowsTheTitleAndAreasAndAnswersOKOrCancel)
{
    for (const bool ok : {true, false}) {
        QStringList rows;
        QString title;
        // Set before the window opens, because ShowJobMapReport returns only once its dialog is
        // closed. The lambda runs in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            title = dialog->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
            auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("tvAreas"));
            // Column 4 holds the number of map objects: 2 for wheat on Top, 0 for barley.
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << list->topLevelItem(i)->text(1) + QLatin1Char('/') + list->topLevelItem(i)->text(2) +
                            QLatin1Char('/') + list->topLevelItem(i)->text(4);
            dialog->findChild<QDialogButtonBox *>()
                ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        EXPECT_EQ(ShowJobMapReport(QStringLiteral("ChemRecs"), QStringLiteral("Spray job 70"), 70, -1), ok);
        EXPECT_EQ(title, QStringLiteral("Spray job 70"));
        EXPECT_EQ(rows, QStringList({"Creek/#/1", "Top/A/2", "Top/B/0"}));
    }
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(JobMapReport, NothingToShowOrATableThatIsNotARecordTable)
{
    // Job 4711 has no records, which is an ordinary case: a message and false, but no trap.
    EXPECT_FALSE(ShowJobMapReport(QStringLiteral("ChemRecs"), QStringLiteral("x"), 4711, -1));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("There are no areas to show for this job."));
    EXPECT_TRUE(Shell.Traps.isEmpty());
    EXPECT_FALSE(ShowJobMapReport(QStringLiteral("Farms"), QStringLiteral("x"), 70, -1));
    EXPECT_EQ(Shell.TrapTexts(), QStringList({"ShowJobMapReport: \"Farms\" is not a record table."}));
}

} // namespace
