// The configuration lists every client carries: spray nozzles, general overheads, and units of measure with their
// packages. Each runs on databases made from the schema, with the user's answers scripted.
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/forms/Overheads.h"
#include "vek/clients/forms/OverheadsEdit.h"
#include "vek/clients/forms/UnitsOfMeasure.h"
#include "vek/clients/UserCaps.h"
#include "vek/clients/forms/fmNozzles.h"
#include "vek/clients/forms/fmNozzlesEdit.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/KeyForms.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Drives the list forms and their edit dialogs without a user. A test inserts rows by SQL, scripts
// the dialog through a modal runner or queues the message-box answers, then calls the form's click
// handler directly. It then compares the tables, the grids and the messages gathered in Shell with
// expected text. The script and the answers must be in place before the click, because the handler
// consumes them while it runs. The runner, the user's abilities, the viticulture flag, the unit
// dialogs and the table-list caches are shared beyond a single test, so TearDown puts them back.
class ConfigLists : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Cleared before the rows below go in, so that a list cached on an earlier test's database
        // is not used for this one.
        dbUtil::ClearTableListCaches();
        // Registers six tables by name in TableList. The unit and package tables used further down
        // are not registered here.
        for (const char *name : {"SprayNozzles", "ChemRecsSpray", "PdkStats", "ChemRecs", "Farms", "fpystats"})
            dbUtil::ExecQueriesSQL(
                QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(QLatin1String(name)));
    }
    void TearDown() override
    {
        // Runners in these tests capture locals such as the current case by reference. One left
        // installed would point at variables that no longer exist.
        KeyForms::SetModalRunner(nullptr);
        UserCaps::ResetUserAbilities();
        Global::SetVitOnly(false);
        // Assigning an empty value drops the handlers that a test installed.
        UnitsOfMeasure::UnitsDialogs() = {};
        dbUtil::ClearTableListCaches();
        // The base fixture goes last, after the shared state and caches of this class have been
        // put back.
        TVekDataFixture::TearDown();
    }
    // Flattens a whole result set into one string that can be compared in a single check: fields
    // are joined by "=", rows by ",", and NULL becomes "null". Rows (1, 7) and (2, NULL) give
    // "1=7,2=null", and no rows give an empty string. Queries that can return several rows need an
    // ORDER BY, since row order is part of the comparison.
    QString Column(const QString &sql)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("VekLocal"));
        q.SetSQL(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList values;
            for (int i = 0; i < q.FieldCount(); ++i)
                values << (q.Field(i)->IsNull() ? QStringLiteral("null") : q.Field(i)->AsString());
            rows << values.join(QLatin1Char('='));
        }
        return rows.join(QLatin1Char(','));
    }
    // Gathers the message texts so that a failed "no messages" check can print what was shown.
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts;
    }
    // Gives the grid's own column number for a field, or -1 when no column shows it. This is not
    // the position on screen, which the header can change.
    static int ColumnIndex(TDBGrid *grid, const QString &field)
    {
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnField(c)->FieldName() == field)
                return c;
        return -1;
    }
    // The texts of the column showing the field.
    static QStringList GridColumn(TDBGrid *grid, const QString &field)
    {
        return GridColumn(grid, ColumnIndex(grid, field));
    }
    // Reads the display text from the grid's model from top to bottom, so the result also proves
    // the sort order and any translation of stored codes.
    static QStringList GridColumn(TDBGrid *grid, int column)
    {
        QStringList rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            rows << grid->model()->index(r, column).data().toString();
        return rows;
    }
};

// The record dialog as a user fills it in: the name typed, then OK pressed.
template <class TForm>
KeyForms::TModalRunner TypeAndOK(const QString &Name, std::function<void(TForm *)> More = nullptr)
{
    // Name and More are captured by value, since the runner is called after TypeAndOK has
    // returned.
    return [Name, More](QDialog *d) {
        // The cast is unchecked: TForm must be the class of the dialog that the click really
        // opens.
        auto *form = static_cast<TForm *>(d);
        // Searching direct children only passes over the line edits that Qt places inside spin
        // boxes, which would otherwise be candidates for the name box.
        form->template findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)->setText(Name);
        // Extra steps run after the name is typed and before OK, so they can still alter what is
        // saved.
        if (More)
            More(form);
        // click() runs the OK handler before it returns, so the result read next already reflects
        // whether the dialog accepted the input.
        form->btOK()->click();
        return form->result();
    };
}

} // namespace

// ---- Spray nozzles

TEST_F(ConfigLists, NozzlesListsSharedAndOwnRowsAndAddsSharedOnes)
{
    MultiClient::CurrentClientID = 3;
    // One row for each kind of owner: NULL, 0 and -2 are listed for client 3 along with its own
    // row, while client 4's row is left out. 'Air' is not current but must still appear.
    ExecValues(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, ClientID, IsCurrent) VALUES (1, 'Fan', NULL, -1), "
                        "(2, 'Cone', 0, -1), (3, 'Air', -2, 0), (4, 'Mine', 3, -1), (5, 'Theirs', 4, -1)"));
    TfrmNozzles list;
    // The expected order is by name, not by NozzleID: 'Air' has ID 3 yet comes first.
    EXPECT_EQ(GridColumn(list.grd(), 0), QStringList({"Air", "Cone", "Fan", "Mine"}));
    // Outside a viticulture-only dataset and the company's own columns: the name and the pick-list flag.
    EXPECT_EQ(list.grd()->ColumnCount(), 2);
    EXPECT_EQ(list.width(), 380 - 47);

    KeyForms::SetModalRunner(TypeAndOK<TfrmNozzlesEdit>(QStringLiteral("Flood Jet")));
    list.btnAddClick();
    // The new row gets ClientID 0 although client 3 is open, so an added nozzle is shared rather
    // than owned by the client who added it.
    EXPECT_EQ(Column(QStringLiteral("SELECT Nozzle, ClientID, IsCurrent, NozzleType FROM SprayNozzles WHERE Nozzle = "
                                    "'Flood Jet'")),
              QStringLiteral("Flood Jet=0=True=0"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

// The duplicate check ignores letter case but must not count the record being edited. Adding
// "CONE" is refused because of 'Cone', while renaming 'Cone' itself to "CONE" goes through.
TEST_F(ConfigLists, NozzleNamesMustBeGivenAndUnique)
{
    ExecValues(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, ClientID, IsCurrent) VALUES (1, 'Fan', 0, -1), "
                        "(2, 'Cone', 0, -1)"));
    // A null message means the input is accepted and nothing is shown. The rows field holds the
    // names expected afterwards, sorted by name.
    struct {
        const char *what;
        bool edit;
        const char *typed;
        const char *message;
        const char *rows;
    } cases[] = {
        {"add without a name", false, "  ", "\"Spray Nozzle\" must have a value\n\nPlease try again.", "Cone,Fan"},
        {"add another's name in other letters", false, "CONE", "Spray Nozzle \"CONE\" already exists\n\nPlease try again.",
         "Cone,Fan"},
        {"add a new name", false, "Hollow", nullptr, "Cone,Fan,Hollow"},
        {"rename to another's name", true, "Fan", "Edited Spray Nozzle already exists\n\nPlease try again.", "Cone,Fan"},
        {"rename in letter case only", true, "CONE", nullptr, "CONE,Fan"},
        {"rename to a new name", true, "Twin Cone", nullptr, "Fan,Twin Cone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the table back to 'Fan' and 'Cone' before each case: added rows have IDs above 2,
        // and a rename can only have touched row 2. The list is built afterwards so that it opens
        // on the restored rows.
        Exec(QStringLiteral("DELETE FROM SprayNozzles WHERE NozzleID > 2"));
        Exec(QStringLiteral("UPDATE SprayNozzles SET Nozzle = 'Cone' WHERE NozzleID = 2"));
        Shell.Messages.clear();
        TfrmNozzles list;
        // Edit works on the list's current row, so the cursor is put on 'Cone' first.
        ASSERT_TRUE(list.qryNozzles()->Locate(QStringLiteral("NozzleID"), 2));
        QString shownAfter;
        // Serves the add cases. The edit cases replace it below, before any dialog is opened.
        KeyForms::SetModalRunner(TypeAndOK<TfrmNozzlesEdit>(QLatin1String(c.typed), [&](TfrmNozzlesEdit *) {}));
        if (c.edit) {
            KeyForms::SetModalRunner([&](QDialog *d) {
                auto *form = static_cast<TfrmNozzlesEdit *>(d);
                EXPECT_EQ(form->edNozzle()->text(), QStringLiteral("Cone"));
                EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit a Spray Nozzle"));
                form->edNozzle()->setText(QLatin1String(c.typed));
                form->btOK()->click();
                // Read inside the runner while the dialog still exists, and kept in an outer
                // variable for the check after the click.
                shownAfter = form->edNozzle()->text();
                return form->result();
            });
            list.btnEditClick();
        } else {
            list.btnAddClick();
        }
        EXPECT_EQ(Column(QStringLiteral("SELECT Nozzle FROM SprayNozzles ORDER BY Nozzle")), QLatin1String(c.rows));
        if (c.message) {
            // Asserted rather than expected, because the lines below index the first message.
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Spray Nozzles"));
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.message));
            // A refused rename puts the starting name back in the box.
            if (c.edit) {
                EXPECT_EQ(shownAfter, QStringLiteral("Cone"));
            }
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
        }
        // Whether the name was accepted or refused, the dataset must not be left in the middle of
        // an insert or edit.
        EXPECT_EQ(list.qryNozzles()->State(), dsBrowse);
    }
}

TEST_F(ConfigLists, NozzleDialogOfAViticultureDatasetKeepsOutputAndJets)
{
    Exec(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, ClientID, IsCurrent, DefaultOutput, NoJets) "
                        "VALUES (1, 'Fan', 0, -1, 2.5, 3)"));
    // The order matters. The first pass must leave 2.5 and 3 untouched, and the second pass
    // expects to find those values in the dialog before it changes them to 4 and 6.
    for (bool vitOnly : {false, true}) {
        SCOPED_TRACE(vitOnly ? "viticulture-only" : "other dataset");
        // Set before the list is built, since the number of grid columns depends on it.
        Global::SetVitOnly(vitOnly);
        TfrmNozzles list;
        EXPECT_EQ(list.grd()->ColumnCount(), vitOnly ? 5 : 2);
        KeyForms::SetModalRunner([&](QDialog *d) {
            auto *form = static_cast<TfrmNozzlesEdit *>(d);
            // isVisibleTo asks whether the box would show if the form did, so the check works even
            // when the dialog itself is never put on screen.
            EXPECT_EQ(form->edOutput()->isVisibleTo(form), vitOnly);
            if (vitOnly) {
                EXPECT_DOUBLE_EQ(form->edOutput()->value(), 2.5);
                EXPECT_EQ(form->edNoJets()->value(), 3);
                form->edOutput()->setValue(4.0);
                form->edNoJets()->setValue(6);
            }
            EXPECT_EQ(form->height(), vitOnly ? 225 : 150);
            form->btOK()->click();
            return form->result();
        });
        list.btnEditClick();
        // Outside viticulture the OK press must still save the row without wiping the two hidden
        // values.
        EXPECT_EQ(Column(QStringLiteral("SELECT DefaultOutput, NoJets FROM SprayNozzles")),
                  vitOnly ? QStringLiteral("4=6") : QStringLiteral("2.5=3"));
    }
}

// Deletion asks twice, and a No at either point leaves both tables as they were. With two
// confirmations nozzle 7 goes and spray records 1 and 2 stay with a null NozzleID, while record 3
// keeps nozzle 8.
TEST_F(ConfigLists, DeletingANozzleKeepsTheSprayRecordsWithoutIt)
{
    QCoreApplication::setApplicationName(QStringLiteral("VEK"));
    struct {
        const char *what;
        QList<int> answers;
        const char *nozzles;
        const char *spray;
    } cases[] = {
        {"No to the first question", {VekMessage::mrNo}, "7,8", "1=7,2=7,3=8"},
        {"No to the count", {VekMessage::mrYes, VekMessage::mrNo}, "7,8", "1=7,2=7,3=8"},
        {"Yes to both", {VekMessage::mrYes, VekMessage::mrYes}, "8", "1=null,2=null,3=8"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both tables are refilled for each case, because the confirmed deletion changes them
        // both.
        Exec(QStringLiteral("DELETE FROM SprayNozzles"));
        Exec(QStringLiteral("DELETE FROM ChemRecsSpray"));
        ExecValues(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, ClientID) VALUES (7, 'Fan', 0), (8, 'Zed', 0)"));
        ExecValues(QStringLiteral("INSERT INTO ChemRecsSpray (SprayID, NozzleID) VALUES (1, 7), (2, 7), (3, 8)"));
        Shell.Messages.clear();
        // Answers are used in order, one for each question, so the second entry replies to the
        // message that gives the count.
        Shell.MessageAnswers = c.answers;
        TfrmNozzles list;
        ASSERT_TRUE(list.qryNozzles()->Locate(QStringLiteral("NozzleID"), 7));
        list.btnDeleteClick();
        EXPECT_EQ(Column(QStringLiteral("SELECT NozzleID FROM SprayNozzles ORDER BY NozzleID")),
                  QLatin1String(c.nozzles));
        EXPECT_EQ(Column(QStringLiteral("SELECT SprayID, NozzleID FROM ChemRecsSpray ORDER BY SprayID")),
                  QLatin1String(c.spray));
        ASSERT_FALSE(Shell.Messages.isEmpty());
        EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a Spray Nozzle"));
        // Neither a refusal nor a completed deletion may leave a transaction open on the main
        // database.
        EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
        // The grid must show the outcome without being reopened. The expected row count comes from
        // the ID list: "7,8" means two rows and "8" means one.
        EXPECT_EQ(list.grd()->model()->rowCount(), QString::fromLatin1(c.nozzles).split(QLatin1Char(',')).size());
    }
}

TEST_F(ConfigLists, NozzleDeletionNeedsTheDeleteAbility)
{
    Exec(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, ClientID) VALUES (1, 'Fan', 0)"));
    {
        // With no restriction in force both buttons are enabled, which shows that the later
        // difference comes from the permissions and not from the data. The braces close this list
        // before the permissions change.
        TfrmNozzles list;
        EXPECT_TRUE(list.btnEdit()->isEnabled());
        EXPECT_TRUE(list.btnDelete()->isEnabled());
    }
    // The parameter is set first, then the permissions are rebuilt, and only then is a new list
    // made, so its buttons reflect the new rights.
    Global::SetParamList({QStringLiteral("/reporter")});
    UserCaps::RebuildPermissions(1, 0);
    TfrmNozzles list;
    EXPECT_TRUE(list.btnEdit()->isEnabled());
    EXPECT_FALSE(list.btnDelete()->isEnabled());
    // Calling the handler directly gets past the disabled button, and Ctrl+Delete on the grid
    // tries the keyboard route. Both must stop before the first question, hence no messages at
    // all.
    list.btnDeleteClick();
    QKeyEvent chord(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::sendEvent(list.grd(), &chord);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM SprayNozzles")), QStringLiteral("1"));
}

// ---- General overheads

TEST_F(ConfigLists, NewOverheadsAreStoredWithTheirDefaults)
{
    MultiClient::CurrentClientID = 4;
    TfrmOverheads list;
    // The overheads list needs this call after construction, before its contents and buttons are
    // examined.
    list.Prepare();
    // With no overheads in the list there is no row to edit or delete.
    EXPECT_FALSE(list.btnEdit()->isEnabled());
    EXPECT_FALSE(list.btnDelete()->isEnabled());
    KeyForms::SetModalRunner([](QDialog *d) {
        auto *form = static_cast<TfrmOverheadsEdit *>(d);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Add a General Overhead"));
        EXPECT_TRUE(form->cbxIsCurrent()->isChecked());
        form->edOverhead()->setText(QStringLiteral("Insurance"));
        form->btOK()->click();
        return form->result();
    });
    list.btnAddClick();
    // An overhead is a PdkStats row under FarmID -20. It belongs to client 4, the one that is
    // open. The nine areas from RemnantVegArea to IrrigatedArea start at 1 and SeedArea at 9999.
    // The ID is generated, so the query only tests that it is positive, and a true comparison
    // reads as -1.
    EXPECT_EQ(Column(QStringLiteral("SELECT FarmID, ClientID, IsCurrent, SpreadMethod, IsIndicatorPdk, "
                                    "RemnantVegArea, TreeArea, WaterSaltArea, AArea, Size, DseArea, DevelopedArea, "
                                    "SprayArea, IrrigatedArea, SeedArea, PdkID > 0 FROM PdkStats WHERE Pdk = 'Insurance'")),
              QStringLiteral("-20=4=True=2=False=1=1=1=1=1=1=1=1=1=9999=-1"));
    // The buttons must follow the new row at once, without a second Prepare.
    EXPECT_TRUE(list.btnEdit()->isEnabled());
    EXPECT_TRUE(list.btnDelete()->isEnabled());

    // A later save puts cleared areas back; an area above the threshold stays.
    Exec(QStringLiteral("UPDATE PdkStats SET SeedArea = 0, AArea = 0, TreeArea = 5 WHERE Pdk = 'Insurance'"));
    // A second list is opened after the update so that it loads the changed areas.
    TfrmOverheads again;
    again.Prepare();
    // The name is typed again unchanged, so this also shows that saving an overhead under its own
    // name is not refused as a duplicate.
    KeyForms::SetModalRunner(TypeAndOK<TfrmOverheadsEdit>(QStringLiteral("Insurance")));
    again.btnEditClick();
    EXPECT_EQ(Column(QStringLiteral("SELECT SeedArea, AArea, TreeArea FROM PdkStats WHERE Pdk = 'Insurance'")),
              QStringLiteral("9999=1=5"));
}

// Paddocks and overheads share the PdkStats table and a name must be unique across both, whatever
// the farm or client. A change of letter case in the record's own name is allowed.
TEST_F(ConfigLists, OverheadNamesMayNotRepeatAnyPaddockOrOverhead)
{
    // Row 10 is a paddock on farm 3. Row 11 is the one overhead, so Edit needs no Locate to reach
    // it.
    ExecValues(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID) VALUES (10, 3, 'Top Paddock', 1), "
                        "(11, -20, 'Rates', 2)"));
    // The rows are not reset between cases. The refused ones change nothing, and the one that does
    // rename 'Rates' comes last.
    struct {
        const char *what;
        bool edit;
        const char *typed;
        const char *message;
    } cases[] = {
        {"a paddock's name in other letters", false, "TOP PADDOCK", "General Overhead \"TOP PADDOCK\" already exists\n\nPlease try again."},
        {"no name", false, "", "\"General Overhead\" must have a value\n\nPlease try again."},
        {"renamed to a paddock's name", true, "Top Paddock", "General Overhead \"Top Paddock\" already exists\n\nPlease try again."},
        {"renamed in letter case", true, "RATES", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Shell.Messages.clear();
        TfrmOverheads list;
        list.Prepare();
        // Every client's overheads are listed, the other client's too.
        ASSERT_EQ(list.qryOverheads()->RecordCount(), 1);
        KeyForms::SetModalRunner(TypeAndOK<TfrmOverheadsEdit>(QLatin1String(c.typed)));
        c.edit ? list.btnEditClick() : list.btnAddClick();
        if (c.message) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("General Overheads"));
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.message));
            // A refused addition must not leave a half-made row behind, so the count stays at the
            // two starting rows.
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PdkStats")), QStringLiteral("2"));
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
            EXPECT_EQ(Scalar(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = 11")), QStringLiteral("RATES"));
        }
    }
}

// The number of chemical records using the overhead decides the outcome. With two, deletion is
// refused outright with a single message. With one, the user is asked twice, and two confirmations
// remove that record along with the overhead. With none, two confirmations remove the overhead.
TEST_F(ConfigLists, UsedOverheadsCannotBeDeleted)
{
    QCoreApplication::setApplicationName(QStringLiteral("VEK"));
    struct {
        const char *what;
        int chemRows;
        QList<int> answers;
        bool refused;
        // Rows expected to remain afterwards in PdkStats for overhead 11 and in ChemRecs.
        int overheadsLeft, chemLeft;
    } cases[] = {
        {"used in two more rows", 2, {}, true, 1, 2},
        {"used in one more row, both confirmed", 1, {VekMessage::mrYes, VekMessage::mrYes}, false, 0, 0},
        {"used in one more row, No to the count", 1, {VekMessage::mrYes, VekMessage::mrNo}, false, 1, 1},
        {"unused, confirmed", 0, {VekMessage::mrYes, VekMessage::mrYes}, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("DELETE FROM PdkStats"));
        Exec(QStringLiteral("DELETE FROM ChemRecs"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk, ClientID) VALUES (11, -20, 'Rates', 1)"));
        // Each record gets its own JobNo, counted from 1.
        for (int i = 0; i < c.chemRows; ++i)
            Exec(QStringLiteral("INSERT INTO ChemRecs (PdkID, JobNo) VALUES (11, %1)").arg(i + 1));
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        TfrmOverheads list;
        list.Prepare();
        list.btnDeleteClick();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PdkStats WHERE PdkID = 11")).toInt(), c.overheadsLeft);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemRecs")).toInt(), c.chemLeft);
        ASSERT_FALSE(Shell.Messages.isEmpty());
        if (c.refused) {
            // Exactly one message shows that the refusal comes in place of the questions, not
            // after them.
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral(" "));
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
            EXPECT_EQ(Shell.Messages[0].Text,
                      QStringLiteral("The General Overhead you are attempting to remove has already been used"));
            EXPECT_EQ(Shell.Messages[0].MsgKind, 4);
        } else {
            EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Remove a General Overhead"));
        }
        EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    }
}

// ---- Units of measure and packages

TEST_F(ConfigLists, StandardUnitsFollowTheMeasurementSystem)
{
    // One unit for each combination of flags: metric, imperial, neither, and both but defined by
    // the user. The long names end in "x" so that they can be told from the other units in the
    // list.
    ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, UserDefined) "
                        "VALUES (101, 'kgx', 'Kilox', 'M', 1, -1, 0, 0), (102, 'lbx', 'Poundx', 'M', 0.45, 0, -1, 0), "
                        "(103, 'ea', 'Eachx', 'O', 1, 0, 0, 0), (104, 'bag', 'Bagx', 'M', 20, -1, -1, -1)"));
    for (bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        TUnitsForm form;
        form.Prepare(metric);
        QStringList ours;
        // Keeps this test's own units and drops any others the grid holds.
        for (const QString &name : GridColumn(form.StdUnitsGrid(), QStringLiteral("LongUnit")))
            if (name.endsWith(QLatin1Char('x')))
                ours << name;
        // 'Eachx' has neither flag and appears under both systems. 'Bagx' has both flags but is
        // left out, because a user-defined unit belongs in the other grid.
        EXPECT_EQ(ours, metric ? QStringList({"Kilox", "Eachx"}) : QStringList({"Poundx", "Eachx"}));
        EXPECT_EQ(form.PageControl()->currentIndex(), 1);
        EXPECT_EQ(form.PageControl()->tabText(2), QStringLiteral("Inventory Package Names "));
        const QStringList names = GridColumn(form.grd(), QStringLiteral("LongUnit"));
        ASSERT_TRUE(names.contains(QStringLiteral("Bagx")));
        // Both lists are read in the same row order, so the position of 'Bagx' among the names
        // picks out its type. The stored code 'M' must be displayed as "Mass".
        EXPECT_EQ(GridColumn(form.grd(), QStringLiteral("Type")).value(names.indexOf(QStringLiteral("Bagx"))),
                  QStringLiteral("Mass"));
        // The long name is the first column the user sees.
        EXPECT_EQ(form.grd()->horizontalHeader()->logicalIndex(0), ColumnIndex(form.grd(), QStringLiteral("LongUnit")));
    }
}

TEST_F(ConfigLists, DeletingPackagesAsksAndResetsTheRecordsThatUseThem)
{
    struct {
        const char *what;
        int pack;
        bool harvest;
        QList<int> answers;
        // The number of messages expected: one when the package is unused or the first answer is
        // No, otherwise two.
        int questions;
        const char *packages, *inventory, *harvRecs;
    } cases[] = {
        {"an unused package, Yes", 3, false, {VekMessage::mrYes}, 1, "1,2", "1=Drum=1,2=<none>=null", "1=2,2=2"},
        {"a used package, No to the second question", 1, false, {VekMessage::mrYes, VekMessage::mrNo}, 2, "1,2,3",
         "1=Drum=1,2=Box=null", "1=2,2=2"},
        {"a used package, Yes twice", 1, false, {VekMessage::mrYes, VekMessage::mrYes}, 2, "2,3",
         "1=<none>=null,2=Box=null", "1=2,2=2"},
        {"a harvest unit used by harvest records only", 2, true, {VekMessage::mrYes, VekMessage::mrYes}, 2, "1,3",
         "1=Drum=1,2=Box=null", "1=null,2=null"},
        {"No to the first question", 1, false, {VekMessage::mrNo}, 1, "1,2,3", "1=Drum=1,2=Box=null", "1=2,2=2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : {"Packages", "Inventory", "HarvRecs", "HarvRecsOther"})
            Exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        ExecValues(QStringLiteral("INSERT INTO Packages (PackID, PackName, UnitID, Multiples, HarvestUnit) VALUES "
                            "(1, 'Drum', 1, 200, 0), (2, 'Bin', 2, 0.5, -1), (3, 'Box', 1, 10, 0)"));
        ExecValues(QStringLiteral("INSERT INTO Inventory (InvID, ConID, Package, PackID) VALUES (1, 1, 'Drum', 1), "
                            "(2, 1, 'Box', NULL)"));
        // Both jobs use package 2, the harvest unit, so deleting it must clear both.
        ExecValues(QStringLiteral("INSERT INTO HarvRecs (JobNo, PackID) VALUES (1, 2), (2, 2)"));
        Exec(QStringLiteral("INSERT INTO HarvRecsOther (PackID) VALUES (2)"));
        Shell.Messages.clear();
        Shell.MessageAnswers = c.answers;
        // Looked up before the deletion, since the name is an argument of the call and the row may
        // be gone afterwards.
        const QString name = Scalar(QStringLiteral("SELECT PackName FROM Packages WHERE PackID = %1").arg(c.pack));
        UnitsOfMeasure::DeletePackage(c.pack, name, c.harvest, QStringLiteral("Units of Measure"));
        ASSERT_EQ(Shell.Messages.size(), c.questions);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Units of Measure"));
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nAre you sure you want to Delete this record?"));
        // The second question warns about changed amounts, and its ending is compared only when
        // the case expects it.
        if (c.questions > 1) {
            EXPECT_TRUE(Shell.Messages[1].Text.endsWith(QStringLiteral("amounts accordingly.\n\nDo you wish to proceed?")));
        }
        EXPECT_EQ(Column(QStringLiteral("SELECT PackID FROM Packages ORDER BY PackID")), QLatin1String(c.packages));
        EXPECT_EQ(Column(QStringLiteral("SELECT InvID, Package, PackID FROM Inventory ORDER BY InvID")),
                  QLatin1String(c.inventory));
        EXPECT_EQ(Column(QStringLiteral("SELECT JobNo, PackID FROM HarvRecs ORDER BY JobNo")), QLatin1String(c.harvRecs));
    }
}

TEST_F(ConfigLists, UnitsFormIsReadOnlyForUsersWhoAreNotAdministrators)
{
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, UserDefined) VALUES (104, 'bag', "
                        "'Bagx', 'M', 20, -1)"));
    // HarvestUnit 0 puts 'Drum' on the ordinary package page and leaves the harvest page without
    // rows.
    Exec(QStringLiteral("INSERT INTO Packages (PackID, PackName, UnitID, Multiples, HarvestUnit) VALUES (1, 'Drum', 104, 200, 0)"));
    // These five handlers open no dialog and change no data. TearDown removes them.
    UnitsOfMeasure::UnitsDialogs().AddUserUnitOfMeasure = [] { return -1; };
    UnitsOfMeasure::UnitsDialogs().EditUserUnitOfMeasure = [](int) { return false; };
    UnitsOfMeasure::UnitsDialogs().DelUnit = [](int) {};
    UnitsOfMeasure::UnitsDialogs().ShowNewPackage = [](bool, QString &) { return false; };
    UnitsOfMeasure::UnitsDialogs().EditPackage = [](int, QString &, const QString &) { return false; };
    for (bool admin : {true, false}) {
        SCOPED_TRACE(admin ? "administrator" : "other user");
        // The right is set before the form is built, and a new form is made for each kind of user.
        UserCaps::SetUserIsAdmin(admin);
        TUnitsForm form;
        form.Prepare(true);
        // Users who are not administrators still see the packages; it is the buttons that are
        // withheld.
        EXPECT_EQ(GridColumn(form.grd1(), 0), QStringList{QStringLiteral("Drum")});
        // Tags 0 to 2 are the three buttons on each of the two pages. Both pages have a row here,
        // so the user's right alone decides their state.
        for (int tag = 0; tag < 3; ++tag) {
            EXPECT_EQ(form.UnitButton(tag)->isEnabled(), admin) << tag;
            EXPECT_EQ(form.PackButton(tag)->isEnabled(), admin) << tag;
        }
        // The harvest page is empty: only Add.
        EXPECT_EQ(form.PackButton(3)->isEnabled(), admin);
        // These two stay disabled even for an administrator, because the harvest page has no row
        // for them to act on.
        EXPECT_FALSE(form.PackButton(4)->isEnabled());
        EXPECT_FALSE(form.PackButton(5)->isEnabled());
    }
}
