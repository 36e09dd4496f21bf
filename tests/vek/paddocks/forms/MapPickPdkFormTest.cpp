// The paddock selection dialog of the map on the cropping client: an assigned object opens on its paddock, an
// assignment adds to or replaces a link's objects, the pasture link is always replaced, a paddock that is not
// current asks first, plantings, unassigning, and the Sedrowick edition's arable buttons.
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovmapbase/MapManager.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/Version.h"
#include "vek/paddocks/forms/MapPickPdkForm.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableWidget>

namespace CF = CroppingFixture;

namespace {

class MapPickPdkFormTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        TMapManager *map = TMapManager::Instance();
        map->Clear();
        for (int id : {101, 102, 301, 302, 303, 304, 401, 402, 403, 501})
            map->AddObject({id, 100000, 1, 0});
        // Top's boundary holds 101, its arable area 102; Creek's boundary holds 301 and 302; Top's pasture 401 and
        // 402.
        ExecValues(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                                  "SubArea) VALUES (1, 5010, 101, 10, '', '#', 0), (1, 6010, 102, 10, '', '#', 0), "
                                  "(1, 5011, 301, 11, '', '#', 0), (1, 5011, 302, 11, '', '#', 0), (1, 7010, 401, 10, "
                                  "'', '#', 0), (1, 7010, 402, 10, '', '#', 0)"));
        Exec(QStringLiteral("UPDATE PdkStats SET PastureMapID = 7010 WHERE PdkID = %1").arg(CF::PdkTop));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        TMapManager::Instance()->Clear();
        TCroppingClientTest::TearDown();
    }
    static TMapObject *Object(int ID) { return TMapManager::Instance()->FindObjectID(ID); }
    QStringList Links(int DataLinkID)
    {
        return QueryRows(
            QStringLiteral("SELECT ObjectID FROM MapLinks WHERE DataLinkID = %1 ORDER BY ObjectID").arg(DataLinkID));
    }
    static int RowOf(TMapPickPdkForm &Form, const char *Column, int Value)
    {
        for (int r = 0; r < Form.RowCount(); ++r)
            if (Form.Value(r, QLatin1String(Column)).toInt() == Value)
                return r;
        return -1;
    }
};

} // namespace

TEST_F(MapPickPdkFormTest, AnAssignedObjectOpensOnItsPaddock)
{
    TMapPickPdkForm form(Object(102), TMapPickPdkForm::pmPaddock);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Paddock Selection"));
    EXPECT_EQ(RowOf(form, "PdkID", CF::PdkHill), -1) << "current paddocks only";
    EXPECT_EQ(form.Value(form.CurrentRow(), QStringLiteral("PdkID")).toInt(), CF::PdkTop);
    EXPECT_EQ(form.laInfo()->text(), QStringLiteral("Object currently assigned to North/Top"));
    EXPECT_TRUE(form.btClearArable()->isEnabled());
    EXPECT_FALSE(form.btClearPdk()->isEnabled());
    EXPECT_TRUE(form.btPerennial()->isHidden());

    TMapPickPdkForm boundary(Object(101), TMapPickPdkForm::pmPaddock);
    EXPECT_TRUE(boundary.btClearPdk()->isEnabled());
    EXPECT_FALSE(boundary.btClearArable()->isEnabled());
    TMapPickPdkForm free(Object(303), TMapPickPdkForm::pmPaddock);
    EXPECT_EQ(free.laInfo()->text(), QStringLiteral("Object not currently assigned"));

    // The Sedrowick edition has no arable areas.
    Version::Flags().UseCropOnly = true;
    Version::Flags().UseViticulture = false;
    TMapPickPdkForm sedrowick(Object(102), TMapPickPdkForm::pmPaddock);
    EXPECT_FALSE(sedrowick.btArable()->isEnabled());
    EXPECT_FALSE(sedrowick.btClearArable()->isEnabled());
}

TEST_F(MapPickPdkFormTest, AssigningToALinkWithObjectsAddsOrReplaces)
{
    const auto assign = [&](int ObjectID, int Answer) {
        TMapPickPdkForm form(Object(ObjectID), TMapPickPdkForm::pmPaddock);
        form.SelectRow(RowOf(form, "PdkID", CF::PdkCreek));
        Shell.Messages.clear();
        Shell.MessageAnswers = {Answer};
        form.btPaddock()->click();
        return form.result();
    };
    EXPECT_EQ(assign(303, VekMessage::mrCancel), int(QDialog::Rejected));
    EXPECT_EQ(Links(5011), (QStringList{"301", "302"})) << "cancelled";
    EXPECT_EQ(Shell.Messages.value(0).Text,
              QStringLiteral("I have found 2 map objects already assigned to this paddock."));
    EXPECT_EQ(assign(303, 6), int(QDialog::Accepted));
    EXPECT_EQ(Links(5011), (QStringList{"301", "302", "303"})) << "added";
    EXPECT_EQ(assign(304, 7), int(QDialog::Accepted));
    EXPECT_EQ(Links(5011), QStringList{"304"}) << "replaced";
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkMapID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkCreek)),
              QStringLiteral("5011"));

    // Unassigning the boundary empties the link and the field.
    TMapPickPdkForm form(Object(304), TMapPickPdkForm::pmPaddock);
    ASSERT_TRUE(form.btClearPdk()->isEnabled());
    form.btClearPdk()->click();
    EXPECT_EQ(Links(5011), QStringList());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PdkMapID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkCreek)),
              QStringLiteral("<null>"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(MapPickPdkFormTest, ThePastureLinkIsReplacedAndANonCurrentPaddockAsksFirst)
{
    int pdkID = 0, link = 0;
    ASSERT_TRUE(MapPickPdk::FindPastureForMapObjectID(401, pdkID, link));
    EXPECT_EQ(pdkID, CF::PdkTop);
    EXPECT_EQ(link, 7010);
    EXPECT_FALSE(MapPickPdk::FindPastureForMapObjectID(101, pdkID, link));
    EXPECT_EQ(pdkID, -1);

    {
        TMapPickPdkForm form(Object(401), TMapPickPdkForm::pmPasture);
        EXPECT_EQ(form.btPaddock()->text(), QStringLiteral("Assign As Pasture Area"));
        EXPECT_TRUE(form.btArable()->isHidden());
        EXPECT_TRUE(form.btClearArable()->isEnabled());
        EXPECT_EQ(form.laInfo()->text(), QStringLiteral("Object currently assigned to North/Top"));
    }
    TMapPickPdkForm form(Object(403), TMapPickPdkForm::pmPasture);
    form.SelectRow(RowOf(form, "PdkID", CF::PdkTop));
    Shell.Messages.clear();
    form.btPaddock()->click();
    EXPECT_TRUE(Shell.Messages.isEmpty()) << "no add-or-replace question";
    EXPECT_EQ(Links(7010), QStringList{"403"});

    // The pasture list holds paddocks that are not current; choosing one asks first.
    TMapPickPdkForm hill(Object(501), TMapPickPdkForm::pmPasture);
    hill.SelectRow(RowOf(hill, "PdkID", CF::PdkHill));
    Shell.MessageAnswers = {VekMessage::mrNo};
    hill.btPaddock()->click();
    EXPECT_EQ(Shell.Messages.value(0).Text, QStringLiteral("\"Hill\" is not current .. continue anyway?"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM MapLinks WHERE ObjectID = 501")), QStringLiteral("0"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    hill.btPaddock()->click();
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT Count(*) FROM MapLinks WHERE ObjectID = 501 AND PdkID = %1").arg(CF::PdkHill)),
        QStringLiteral("1"));
    EXPECT_NE(Scalar(QStringLiteral("SELECT PastureMapID FROM PdkStats WHERE PdkID = %1").arg(CF::PdkHill)),
              QStringLiteral("<null>"));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

// The grid shows what a person reads, whole: no key columns ("PdkID", "PdkMapID"), every shown column as wide as
// its heading and its entries in the grid's fonts, all of them inside the grid.
TEST_F(MapPickPdkFormTest, TheGridShowsItsColumnsWhole)
{
    Exec(QStringLiteral("UPDATE PerennialCrops SET MapLinkID = NULL"));
    const struct {
        int object;
        TMapPickPdkForm::TMode mode;
    } cases[] = {{102, TMapPickPdkForm::pmPaddock},
                 {401, TMapPickPdkForm::pmPasture},
                 {501, TMapPickPdkForm::pmPerennial}};
    for (const auto &c : cases) {
        TMapPickPdkForm form(Object(c.object), c.mode);
        form.show();
        QCoreApplication::processEvents();
        QTableWidget *grid = form.FarmPdk();
        ASSERT_GT(grid->rowCount(), 0) << c.mode;
        const QFontMetrics header(grid->horizontalHeader()->font()), cells(grid->font());
        const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid);
        QStringList shown;
        int right = 0;
        for (int col = 0; col < grid->columnCount(); ++col) {
            if (grid->isColumnHidden(col))
                continue;
            const QString title = grid->horizontalHeaderItem(col)->text();
            shown << title;
            EXPECT_GE(grid->columnWidth(col), header.horizontalAdvance(title) + margin) << c.mode << ' ' << title.toStdString();
            for (int row = 0; row < grid->rowCount(); ++row)
                EXPECT_GE(grid->columnWidth(col), cells.horizontalAdvance(grid->item(row, col)->text()))
                    << c.mode << ' ' << title.toStdString() << ' ' << row;
            right = std::max(right, grid->columnViewportPosition(col) + grid->columnWidth(col));
        }
        EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("ID$"))).join(' ').toStdString(), "") << c.mode;
        EXPECT_LE(right, grid->viewport()->width()) << c.mode;
    }
}

TEST_F(MapPickPdkFormTest, PlantingsAreAssignedWithoutTheCurrentQuestion)
{
    int shown = 0;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        ++shown;
        auto *form = dynamic_cast<TMapPickPdkForm *>(Dialog);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Perennial Crop Selection"));
        EXPECT_EQ(form->RowCount(), 1);
        EXPECT_FALSE(form->btClearPerennial()->isEnabled());
        form->btPerennial()->click();
        return form->result();
    });
    Exec(QStringLiteral("UPDATE PerennialCrops SET MapLinkID = NULL"));
    EXPECT_TRUE(MapPickPdkScreen::ShowPerennialAssignment(Object(501)));
    EXPECT_EQ(shown, 1);
    const QString link =
        Scalar(QStringLiteral("SELECT MapLinkID FROM PerennialCrops WHERE AutoRecID = %1").arg(CF::PerennialBlock));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DataLinkID FROM MapLinks WHERE ObjectID = 501")), link);
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // Reopened on the linked object, it can unassign.
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = dynamic_cast<TMapPickPdkForm *>(Dialog);
        EXPECT_TRUE(form->btClearPerennial()->isEnabled());
        form->btClearPerennial()->click();
        return form->result();
    });
    EXPECT_TRUE(MapPickPdkScreen::ShowPerennialAssignment(Object(501)));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT MapLinkID FROM PerennialCrops WHERE AutoRecID = %1").arg(CF::PerennialBlock)),
        QStringLiteral("<null>"));

    // Without a current planting nothing is shown.
    Exec(QStringLiteral("UPDATE PerennialCrops SET [Current] = 0"));
    shown = 0;
    EXPECT_FALSE(MapPickPdkScreen::ShowPerennialAssignment(Object(501)));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
