// The Assign Styles dialog over a live query of crop varieties with their crop names in the client database: its
// refusals, the rows and their samples, dragging a style onto another row (and onto itself), a click opening the
// style editor, OK writing each row's style into its record and Cancel writing nothing.

#include "lib/ovmap/MapAssignStyle.h"
#include "lib/ovmap/MapPickStyle.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QComboBox>
#include <QPushButton>
#include "platform/dbcontrols/Grids.h"
#include <QTest>
#include <QTimer>

using namespace MapModelFixture;

namespace {

// Runs the style dialog on a live query and compares the stored styles before and after. The
// fixture fills the tables with three varieties whose colours and widths all differ, so a copied
// style can be traced to its row. The dialog call returns only when the dialog closes, which is
// why the mouse work is registered with WhenShown beforehand. This query sorts by crop name and
// then variety, so row 0 is Hindmarsh, row 1 Mace and row 2 Scepter.
const QString VarietiesSQL = QStringLiteral(
    "SELECT CropVarieties.*, CropNames.CropName FROM CropVarieties INNER JOIN CropNames ON CropVarieties.CropID = "
    "CropNames.CropID ORDER BY CropNames.CropName, CropVarieties.Variety");

// Adds the sample rows and the mouse helpers to the map fixture. Rows of the grid are not in key
// order, so tests have to keep row numbers and VarietyID apart.
class MapAssignStyleTest : public MapModel {
protected:
    void SetUp() override
    {
        // Goes first, since the inserts below need the database that the base fixture sets up.
        MapModel::SetUp();
        Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (1, 'Wheat')"));
        Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (2, 'Barley')"));
        Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, stFillColor, stLineWidth) VALUES "
                            "(11, 1, 'Mace', 255, 1)"));
        Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, stFillColor, stLineWidth) VALUES "
                            "(12, 1, 'Scepter', 65280, 2)"));
        Exec(QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety, stFillColor, stLineWidth) VALUES "
                            "(21, 2, 'Hindmarsh', 16711680, 3)"));
    }
    static void Exec(const QString &SQL)
    {
        TovQuery q;
        q.SetDatabaseName(DataAlias);
        q.SetSQL(SQL);
        q.ExecSQL();
    }
    // The query has to be live because the dialog writes into its records, and that must be asked
    // for before opening.
    static std::unique_ptr<TovQuery> Live(const QString &SQL)
    {
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(DataAlias);
        q->SetSQL(SQL);
        q->SetRequestLive(true);
        q->Open();
        return q;
    }
    // VarietyID: fill colour / line width, in key order.
    static QString Stored()
    {
        // Reads through a query of its own, so it sees what is in the table and not what the
        // dialog's query holds. At the start it gives 11:255/1 12:65280/2 21:16711680/3.
        auto q = Live(QStringLiteral("SELECT VarietyID, stFillColor, stLineWidth FROM CropVarieties ORDER BY VarietyID"));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1:%2/%3").arg(q->Field(0)->AsInteger()).arg(q->Field(1)->AsInteger()).arg(
                        q->Field(2)->AsInteger());
        return rows.join(QLatin1Char(' '));
    }
    static QPoint Cell(TMapAssignStyleForm *Form, int Row, int Column)
    {
        // CellRect takes the column first, the reverse of this helper's order.
        return Form->TheGrid->CellRect(Column, Row).center();
    }
    static void Drag(TMapAssignStyleForm *Form, int From, int To)
    {
        // Mouse events go to the viewport, the part of a scrolling widget that receives them and
        // on which the cell positions are based.
        QWidget *port = Form->TheGrid->viewport();
        QTest::mousePress(port, Qt::LeftButton, {}, Cell(Form, From, 0));
        QTest::mouseMove(port, Cell(Form, To, 0));
        QTest::mouseRelease(port, Qt::LeftButton, {}, Cell(Form, To, 0));
    }
};

TEST_F(MapAssignStyleTest, ItRefusesWhatItCannotShow)
{
    // No rows, an unknown key field, an unknown kind, and a known kind whose query lacks the
    // joined crop name. The last two are reported alike, naming the kind as the missing field.
    const struct {
        QString SQL, Key, Kind;
        const char *Message;
    } cases[] = {
        {QStringLiteral("SELECT * FROM CropVarieties WHERE VarietyID = 0"), QStringLiteral("VarietyID"),
         QStringLiteral("cropvar"), "No items to assign styles to!?"},
        {VarietiesSQL, QStringLiteral("Nope"), QStringLiteral("CropVar"), "Field Nope not found!?"},
        {VarietiesSQL, QStringLiteral("VarietyID"), QStringLiteral("paddock"), "Field paddock not found!?"},
        {QStringLiteral("SELECT * FROM CropVarieties"), QStringLiteral("VarietyID"), QStringLiteral("CropVar"),
         "Field CropVar not found!?"},
    };
    for (const auto &c : cases) {
        auto q = Live(c.SQL);
        // A call that returns normally counts as a failure, as each case has to raise.
        try {
            MapAssignStyle::ShowAssignStyleDlg(q.get(), c.Key, c.Kind);
            ADD_FAILURE() << c.Message;
        } catch (const Exception &E) {
            EXPECT_EQ(E.Message(), QString::fromLatin1(c.Message));
        }
    }
}

TEST_F(MapAssignStyleTest, DragCopiesAClickEditsAndOKWritesEveryRow)
{
    auto q = Live(VarietiesSQL);
    int shown = 0;
    MapModelFixture::WhenShown<TMapAssignStyleForm>([&](TMapAssignStyleForm *Form) {
        // A failed ASSERT below leaves only this lambda and the dialog would wait for ever, so a
        // reject is queued at the beginning to close it.
        QTimer::singleShot(0, Form, [Form] { Form->reject(); });
        ++shown;
        ASSERT_EQ(Form->RowCount(), 3);
        EXPECT_EQ(Form->TheGrid->Cells(0, 0), QStringLiteral("Barley Hindmarsh"));
        EXPECT_EQ(Form->TheGrid->Cells(0, 2), QStringLiteral("Wheat Scepter"));
        // Row 0 carries key 21, which shows that the rows follow the query's order and not the
        // keys.
        EXPECT_EQ(Form->Key(0), 21);
        EXPECT_EQ(Form->Style(0).stFillColor, 16711680u);
        EXPECT_EQ(Form->Style(1).stLineWidth, 1);
        EXPECT_EQ(Form->TheGrid->ColWidths(0), 225);
        EXPECT_EQ(Form->TheGrid->ColWidths(1), 84);
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/MapAssignStyle.png"));
        // Press and release in the same row must leave its style alone.
        Drag(Form, 1, 1); // onto itself
        EXPECT_EQ(Form->Style(1).stFillColor, 255u);
        // The whole style is copied, the width of 3 as well as the colour.
        Drag(Form, 0, 2); // Hindmarsh's style onto Scepter
        EXPECT_EQ(Form->Style(2).stFillColor, 16711680u);
        EXPECT_EQ(Form->Style(2).stLineWidth, 3);
        // A click on Mace's sample opens the style editor on it.
        MapModelFixture::WhenShown<TMapPickStyleForm>([](TMapPickStyleForm *Editor) {
            // Setting the index does not emit activated in Qt, so the next line emits it by hand
            // as a user's choice would.
            Editor->cbLineWidth->setCurrentIndex(4);
            Editor->cbLineWidth->activated(4);
            Editor->btnOK->click();
        });
        // Column 1 holds the sample. The editor is registered first because the click opens it and
        // waits for it to close.
        QTest::mouseClick(Form->TheGrid->viewport(), Qt::LeftButton, {}, Cell(Form, 1, 1));
        EXPECT_EQ(Form->Style(1).stLineWidth, 4);
        // The editor changed the width alone, so Mace keeps its own colour.
        EXPECT_EQ(Form->Style(1).stFillColor, 255u);
        Form->btnOK->click();
    });
    EXPECT_TRUE(MapAssignStyle::ShowAssignStyleDlg(q.get(), QStringLiteral("VarietyID"), QStringLiteral("CropVar")));
    // Shows that the checks inside the lambda really ran, and ran once.
    EXPECT_EQ(shown, 1);
    // Mace (11) has the edited width 4, Scepter (12) has Hindmarsh's style from the drag, and
    // Hindmarsh (21) is as before.
    EXPECT_EQ(Stored(), QStringLiteral("11:255/4 12:16711680/3 21:16711680/3")) << "identical styles, each saved";
}

TEST_F(MapAssignStyleTest, CancelWritesNothing)
{
    const QString before = Stored();
    auto q = Live(VarietiesSQL);
    MapModelFixture::WhenShown<TMapAssignStyleForm>([](TMapAssignStyleForm *Form) {
        // Both other rows take Hindmarsh's style in the dialog, so there are real changes for
        // Cancel to drop.
        Drag(Form, 0, 1);
        Drag(Form, 0, 2);
        Form->btnCancel->click();
    });
    // The kind is accepted in lower case here, where the test above writes CropVar.
    EXPECT_FALSE(MapAssignStyle::ShowAssignStyleDlg(q.get(), QStringLiteral("VarietyID"), QStringLiteral("cropvar")));
    EXPECT_EQ(Stored(), before);
}

} // namespace
