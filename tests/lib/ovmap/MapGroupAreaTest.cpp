// Farms and paddocks of the map-data database: look-ups by name and ID, the selection controls and their
// parsing, the pair list, the repair of missing IDs, and the New Farm / Paddock dialog.
#include "lib/ovmap/MapDataNewArea.h"
#include "lib/ovmap/MapGroupArea.h"
#include "lib/ovmap/dbMapLists.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace MapModelFixture;
using namespace MapGroupArea;

namespace {

// Checks the farm and paddock library against a small data database that SetUp fills with the same
// seven rows, so the literal IDs in the tests (farms 0, 1, 2 and paddocks 101, 102, 201, 301)
// refer to those rows. The tests call the library, then read the result back from its return
// value, from the control it filled, or from the tables through DataRows. The words and the farm
// query held in M are shared with the library; tests change them and TearDown puts them back. The
// dialog tests further down derive from this fixture and start from the same rows.
class MapGroupAreas : public MapModel {
protected:
    void SetUp() override
    {
        // The rows are added after the base set-up and outside the library's own look-ups, so a
        // look-up under test has to read them from the tables itself.
        MapModel::SetUp();
        // A paddock North on three farms, one of them the farm of no name.
        for (const char *row :
             {"INSERT INTO DataGroups ([Group], GroupID) VALUES ('Home', 1)",
              "INSERT INTO DataGroups ([Group], GroupID) VALUES ('Hill', 2)",
              "INSERT INTO DataGroups ([Group], GroupID) VALUES ('', 0)",
              "INSERT INTO DataAreas ([Group], Area, GroupID, AreaID) VALUES ('Home', 'North', 1, 101)",
              "INSERT INTO DataAreas ([Group], Area, GroupID, AreaID) VALUES ('Home', 'South', 1, 102)",
              "INSERT INTO DataAreas ([Group], Area, GroupID, AreaID) VALUES ('Hill', 'North', 2, 201)",
              "INSERT INTO DataAreas ([Group], Area, GroupID, AreaID) VALUES ('', 'North', 0, 301)"})
            dbMapUtil::MapDataExecSQL(QLatin1String(row));
    }
    // The settings in M are changed by some tests. The values restored here are the ones the
    // expectations rely on, such as "No Group / Area assigned", so a word left over from one test
    // would change the texts seen by the next.
    void TearDown() override
    {
        M->GroupWord = QStringLiteral("Group");
        M->AreaWord = QStringLiteral("Area");
        M->DataGroupsSQL = QStringLiteral("SELECT * FROM DataGroups");
        MapModel::TearDown();
    }
    // Runs a query on the data database and flattens the result into one string, fields joined by
    // a bar and rows by a semicolon: two rows of three fields read "Home|East|1;Hill|South|2". No
    // rows give an empty string. Row order is that of the query, so a caller expecting several
    // rows needs an ORDER BY.
    static QString DataRows(const QString &SQL)
    {
        TovQuery q;
        q.SetDatabaseName(DataAlias);
        q.SetSQL(SQL);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList fields;
            for (int i = 0; i < q.FieldCount(); ++i)
                fields << q.Field(i)->AsString();
            rows << fields.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
    // Joins the text and the item data of an entry, so one comparison covers wording, order and
    // data: "Hill=2" is the text Hill with 2 behind it.
    static QStringList Items(const QComboBox &Combo)
    {
        QStringList items;
        for (int i = 0; i < Combo.count(); ++i)
            items << Combo.itemText(i) + QLatin1Char('=') + Combo.itemData(i).toString();
        return items;
    }
};

TEST_F(MapGroupAreas, NamesAndIDsLookedUpWithoutRegardToCase)
{
    // The look-ups run while this table is being built, before the first comparison. The
    // one-argument MapGetAreaID returns a farm's ID: "south" gives 1, not 102. NotAssignedID and
    // the word "(unassigned)" both stand for the farm of no name and do not widen the search to
    // other farms, so North gives 301 while South, which exists on Home alone, gives -1.
    const struct {
        const char *Call;
        int Got;
        int Expected;
    } cases[] = {
        {"GroupID(home)", MapGetGroupID(QStringLiteral("home")), 1},
        {"GroupID(nowhere)", MapGetGroupID(QStringLiteral("Nowhere")), -1},
        {"GroupIDFromArea(SOUTH)", MapGetGroupIDFromArea(QStringLiteral("SOUTH")), 1},
        // The farm of no name sorts first.
        {"GroupIDFromArea(North)", MapGetGroupIDFromArea(QStringLiteral("North")), 0},
        {"AreaID(south) gives the farm", MapGetAreaID(QStringLiteral("south")), 1},
        {"AreaID(2, north)", MapGetAreaID(2, QStringLiteral("north")), 201},
        {"AreaID(-999, North)", MapGetAreaID(NotAssignedID, QStringLiteral("North")), 301},
        {"AreaID(-999, South)", MapGetAreaID(NotAssignedID, QStringLiteral("South")), -1},
        {"AreaID(1, West)", MapGetAreaID(1, QStringLiteral("West")), -1},
        {"AreaID(HILL, North)", MapGetAreaID(QStringLiteral("HILL"), QStringLiteral("North")), 201},
        {"AreaID(unassigned, north)", MapGetAreaID(QStringLiteral("(unassigned)"), QStringLiteral("north")), 301},
        {"AreaID(unassigned, South)", MapGetAreaID(QStringLiteral("(Unassigned)"), QStringLiteral("South")), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.Call;

    // The order of the names depends on the overload: an AreaID alone gives farm then paddock,
    // "Home / South", while a pair of IDs gives "South / Home". The pair has to belong together;
    // 102 lies on farm 1, so (2, 102) counts as not assigned. The overload taking names does not
    // look them up: East is in no row and still comes back as "East / Home", but an empty farm
    // name gives the not-assigned text.
    const struct {
        QString Got;
        const char *Expected;
    } texts[] = {
        {MapGetGroupArea(102), "Home / South"},
        {MapGetGroupArea(999), ""},
        {MapGetGroupArea(1, 102), "South / Home"},
        {MapGetGroupArea(2, 102), "No Group / Area assigned"},
        {MapGetGroupArea(QStringLiteral("East"), QString()), "No Group / Area assigned"},
        {MapGetGroupArea(QStringLiteral("East"), QStringLiteral("Home")), "East / Home"},
        {MapGetGroup(2), "Hill"},
        {MapGetGroup(7), ""},
        {MapGetArea(2, 201), "North"},
        {TMapManager::GetGroupAreaYear(1, 101, 2024), "North / Home 2024"},
        {TMapManager::GetGroupAreaYear(1, 101, QStringLiteral("2023/24")), "North / Home 2023/24"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(t.Got, QLatin1String(t.Expected));
    // The not-assigned text is put together from these words at the time of the call, so the
    // change shows in the very next look-up.
    M->GroupWord = QStringLiteral("Farm");
    M->AreaWord = QStringLiteral("Paddock");
    EXPECT_EQ(MapGetGroupArea(1, 999), QStringLiteral("No Farm / Paddock assigned"));

    // The unassigned word is answered without reading the farms: a broken farm query is never opened.
    MapLists->CloseAll();
    M->DataGroupsSQL = QStringLiteral("SELECT * FROM NoSuchTable");
    // The answer is -1 although the farm of no name has ID 0. This differs from the paddock
    // look-up above, where the same word leads to that farm.
    EXPECT_EQ(MapGetGroupID(QStringLiteral("(Unassigned)")), -1);
    EXPECT_TRUE(Hooks.Errors.isEmpty());
}

TEST_F(MapGroupAreas, CombosFillParseAndReselect)
{
    QComboBox combo;
    // The flag adds the not-assigned line at the top, with -999 as its data. The four pairs carry
    // the same data, 5, so it cannot tell them apart and the entries below are picked by text.
    FillMapDataAreaGroups(&combo, true, {});
    EXPECT_EQ(Items(combo), QStringList({"(Not assigned to a Group / Area)=-999", "North / =5", "North / Hill=5",
                                         "North / Home=5", "South / Home=5"}));
    EXPECT_EQ(combo.currentIndex(), 0);

    // An entry shows the paddock before the farm, while the parser hands back the farm first. Text
    // that is no pair goes whole into the farm name and leaves the paddock empty.
    const struct {
        const char *Entry;
        const char *Group;
        const char *Area;
        int GroupID;
        int AreaID;
    } entries[] = {
        {"North / Home", "Home", "North", 1, 101},
        {"South / Home", "Home", "South", 1, 102},
        {"North / Hill", "Hill", "North", 2, 201},
        // Not found as a farm, so neither ID is known.
        {"(Not assigned to a Group / Area)", "(Not assigned to a Group / Area)", "", -1, -1},
    };
    for (const auto &e : entries) {
        combo.setCurrentIndex(combo.findText(QLatin1String(e.Entry)));
        QString group, area;
        GetMapDataAreaGroup(&combo, group, area);
        EXPECT_EQ(group, QLatin1String(e.Group)) << e.Entry;
        EXPECT_EQ(area, QLatin1String(e.Area)) << e.Entry;
        // Integer arguments select the overload that returns IDs. Starting from 0 rather than -1
        // makes sure that the -1 expected for the last entry was written by the call.
        int groupID = 0, areaID = 0;
        GetMapDataAreaGroup(&combo, groupID, areaID);
        EXPECT_EQ(groupID, e.GroupID) << e.Entry;
        EXPECT_EQ(areaID, e.AreaID) << e.Entry;
    }

    // A refill keeps the selected entry while it is still listed, else the first.
    combo.setCurrentIndex(combo.findText(QStringLiteral("South / Home")));
    // Without the not-assigned line "South / Home" moves from position 4 to 3, so the selection
    // has to be found again by its entry and not by its old position.
    FillMapDataAreaGroups(&combo, false, {});
    EXPECT_EQ(combo.currentText(), QStringLiteral("South / Home"));
    // The row is deleted directly in the table, so the refill must read the table again to drop
    // the entry.
    dbMapUtil::MapDataExecSQL(QStringLiteral("DELETE FROM DataAreas WHERE AreaID=102"));
    FillMapDataAreaGroups(&combo, false, {});
    EXPECT_EQ(combo.currentText(), QStringLiteral("North / "));

    SetMapDataAreaGroupIndex(&combo, 2, 201);
    EXPECT_EQ(combo.currentText(), QStringLiteral("North / Hill"));
    // An unknown pair of IDs selects the first entry; it neither throws nor keeps "North / Hill".
    SetMapDataAreaGroupIndex(&combo, 9, 9);
    EXPECT_EQ(combo.currentIndex(), 0);
    QListWidget list;
    // EXPECT_THROW checks the type of the exception alone. The inner try looks at the message and
    // throws again, since an exception swallowed there would make the outer check fail.
    EXPECT_THROW(
        try { SetMapDataAreaGroupIndex(&list, 1, 101); } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid Control"));
            throw;
        },
        Exception);
    // Reading from an unsupported control does not throw as setting does; it empties both names.
    // The strings start filled so that the clearing can be seen.
    QString group = QStringLiteral("x"), area = QStringLiteral("y");
    GetMapDataAreaGroup(&list, group, area);
    EXPECT_TRUE(group.isEmpty() && area.isEmpty());

    M->GroupWord = QStringLiteral("Farm");
    QComboBox farms;
    FillMapDataGroups(&farms, true);
    // The data of a farm entry is its GroupID. The farms come in the order they were inserted,
    // whereas the pair list puts the farm of no name first and Hill before Home.
    EXPECT_EQ(Items(farms), QStringList({"(Not assigned to a Farm)=-999", "Home=1", "Hill=2", "=0"}));
    EXPECT_EQ(farms.currentIndex(), 0);
    // The selected not-assigned line is missing from this refill, so the selection falls to the
    // first farm.
    FillMapDataGroups(&farms, false);
    EXPECT_EQ(farms.currentText(), QStringLiteral("Home"));
}

TEST_F(MapGroupAreas, TheMenuHoldsASubmenuPerFarm)
{
    QMenu menu;
    // Filling has to replace what the menu held. If this action survived, it would have no submenu
    // and the loop below would stop at it.
    menu.addAction(QStringLiteral("old"));
    QList<int> clicked;
    // The handler receives the paddock's action, whose data is the AreaID, unlike the data of a
    // combo box pair.
    FillMapDataAreaGroups(&menu, false, [&clicked](QAction *Item) { clicked << Item->data().toInt(); });
    QStringList shape;
    for (QAction *farm : menu.actions()) {
        ASSERT_TRUE(farm->menu());
        QStringList paddocks;
        for (QAction *p : farm->menu()->actions())
            paddocks << p->text() + QLatin1Char('=') + p->data().toString();
        shape << farm->text() + QLatin1Char('=') + farm->data().toString() + QLatin1Char(':') +
                     paddocks.join(QLatin1Char(','));
    }
    EXPECT_EQ(shape, QStringList({"=0:North=301", "Hill=2:North=201", "Home=1:North=101,South=102"}));
    // Position 2 is Home and position 1 within it is South, so the handler records 102.
    menu.actions().at(2)->menu()->actions().at(1)->trigger();
    EXPECT_EQ(clicked, QList<int>{102});

    QListWidget list;
    // A control of an unsupported kind is reported to the user first and the call then ends with
    // EAbort, so a caller gets no second message to show.
    EXPECT_THROW(FillMapDataAreaGroups(&list, false, {}), EAbort);
    EXPECT_EQ(Hooks.Errors,
              QStringList{"Unexpected error \"Internal Error\" while in function \"Fill Map Data Area Groups\""});
}

TEST_F(MapGroupAreas, PairListsAndTheirDuplicateModes)
{
    TMapGroupAreas pairs;
    // In the mode a new list starts with, adding a pair that differs just in letter case hands
    // back the object already listed and leaves the count at 1.
    TMapGroupArea *first = pairs.AddGroupArea(QStringLiteral("Home"), QStringLiteral("North"));
    EXPECT_EQ(pairs.AddGroupArea(QStringLiteral("HOME"), QStringLiteral("north")), first);
    EXPECT_EQ(pairs.Count(), 1);
    // Mode 1 lets the duplicate in as a new object, and mode 2 refuses it with an exception.
    pairs.Duplicates = 1;
    EXPECT_NE(pairs.AddGroupArea(QStringLiteral("home"), QStringLiteral("North")), first);
    EXPECT_EQ(pairs.Count(), 2);
    pairs.Duplicates = 2;
    EXPECT_THROW(
        try { pairs.AddGroupArea(QStringLiteral("Home"), QStringLiteral("NORTH")); } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Attemp to add duplicate Group/Area to list!"));
            throw;
        },
        Exception);
    EXPECT_EQ(pairs.IndexOf(QStringLiteral("hill"), QStringLiteral("North")), -1);
    // Building a pair from an AreaID reads its names from the database, so 201 yields the farm
    // Hill. The match belongs to the pair that holds it.
    first->Match = std::make_unique<TMapGroupArea>(201);
    EXPECT_EQ(first->Match->Group, QStringLiteral("Hill"));
    EXPECT_EQ(first->Match->AreaID, 201);
    // This pair was made from names, so its IDs are looked up from Home and North.
    EXPECT_EQ(first->GetAreaID(), 101);
    EXPECT_EQ(first->GetGroupID(), 1);
    // An unknown ID is not kept: the object reports -1 instead of 999.
    EXPECT_EQ(TMapGroupArea(999).AreaID, -1);

    // Filling drops the pairs added by hand, since the count goes from 2 to 4 and not to 6. The
    // pointer in first is not used after this point.
    pairs.Fill();
    ASSERT_EQ(pairs.Count(), 4);
    EXPECT_EQ(pairs.IndexOf(QStringLiteral("hill"), QStringLiteral("NORTH")), 1);
    EXPECT_EQ(pairs.GetObject(1)->GetAreaID(), 201);
    EXPECT_EQ(pairs.GetObject(1)->GetGroupID(), 2);
}

TEST_F(MapGroupAreas, TheRepairGivesMissingIDsAndFindsQuotedFarms)
{
    TovQuery insert;
    insert.SetDatabaseName(DataAlias);
    // The farm row is stored without a GroupID. Its name goes in as a parameter because it holds
    // both kinds of quote, which would otherwise need escaping in the statement.
    insert.SetSQL(QStringLiteral("INSERT INTO DataGroups ([Group]) VALUES (:G)"));
    insert.ParamByName(QStringLiteral("G")).SetValue(QStringLiteral("Bob's \"Hill\""));
    insert.ExecSQL();
    insert.SetSQL(QStringLiteral("INSERT INTO DataAreas ([Group], Area, GroupID, AreaID) VALUES (:G, :A, :GID, :AID)"));
    // Three kinds of gap: a listed farm and its paddock both without IDs, a paddock that has an ID
    // but names a farm missing from DataGroups, and a paddock lacking its AreaID alone. An empty
    // QVariant stands for the missing value.
    const struct {
        QString Group;
        const char *Area;
        QVariant GroupID, AreaID;
    } rows[] = {{QStringLiteral("Bob's \"Hill\""), "East", QVariant(), QVariant()},
                {QStringLiteral("Nowhere"), "West", QVariant(), 5},
                {QStringLiteral("Home"), "Dam", 1, QVariant()}};
    for (const auto &r : rows) {
        insert.ParamByName(QStringLiteral("G")).SetValue(r.Group);
        insert.ParamByName(QStringLiteral("A")).SetValue(QLatin1String(r.Area));
        insert.ParamByName(QStringLiteral("GID")).SetValue(r.GroupID);
        insert.ParamByName(QStringLiteral("AID")).SetValue(r.AreaID);
        insert.ExecSQL();
    }
    // East receives the 10001 just given to its farm as GroupID and also 10001 as its own AreaID,
    // because the two tables are numbered separately. Dam follows with 10002. West keeps its 5 and
    // gets GroupID 0, as no farm has its name.
    CorrectDataAreasAndGroups();
    // IDs of a new key start after 10000.
    EXPECT_EQ(DataRows(QStringLiteral("SELECT GroupID FROM DataGroups WHERE [Group] LIKE 'Bob*'")),
              QStringLiteral("10001"));
    // The range leaves out the seeded paddocks, whose IDs run from 101 to 301.
    EXPECT_EQ(DataRows(QStringLiteral("SELECT Area, GroupID, AreaID FROM DataAreas WHERE AreaID>=5 AND AreaID<101 OR "
                                      "AreaID>10000 ORDER BY Area")),
              QStringLiteral("Dam|1|10002;East|10001|10001;West|0|5"));
}

// Adds what the New Farm / Paddock tests need on top of the seeded rows: a picture of the window,
// and filling in its two fields as a user would.
class NewAreaDialog : public MapGroupAreas {
protected:
    // The window as users see it; saved where VEK_SCREENSHOT_DIR points.
    static QImage Shot(QWidget *Window, const QString &Name)
    {
        const QImage image = Window->grab().toImage();
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            image.save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QLatin1Char('/') + Name);
        return image;
    }
    // Sets the text of the farm box without choosing a list entry, so matching the typed name to
    // an existing farm is left to the dialog.
    static void Enter(TMapDataNewAreaForm &Form, const QString &Farm, const QString &Paddock)
    {
        Form.cbGroup->setEditText(Farm);
        Form.edArea->setText(Paddock);
    }
};

TEST_F(NewAreaDialog, ChecksNamesReusesFarmsAndRefusesDuplicates)
{
    const QString before = DataRows(QStringLiteral("SELECT * FROM DataAreas ORDER BY AreaID"));
    {
        // The block destroys the dialog before the tables are compared, so the comparison also
        // covers whatever closing it might write.
        TMapDataNewAreaForm form{QString(), QString()};
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("New Farm / Paddock "));
        EXPECT_GE(Shot(&form, QStringLiteral("MapDataNewArea.png")).width(), 220);
        // A refusal shows one message and leaves the window open, and the same form serves the
        // three rows. The last row differs from a stored pair in letter case, so the duplicate
        // test has to ignore case.
        const struct {
            const char *Farm, *Paddock, *Message;
        } refused[] = {
            {"Home", "", "Please enter a paddock name first!"},
            {"", "East", "Please choose or enter a farm name first..."},
            {"HOME", "north", "Database error \"Farm / Paddock already exists!\" while in function \"New Area\""},
        };
        for (const auto &r : refused) {
            Hooks.Errors.clear();
            Enter(form, QLatin1String(r.Farm), QLatin1String(r.Paddock));
            form.btnOK->click();
            EXPECT_EQ(Hooks.Errors, QStringList{QLatin1String(r.Message)}) << r.Message;
            EXPECT_TRUE(form.isVisible()) << r.Message;
        }
    }
    EXPECT_EQ(DataRows(QStringLiteral("SELECT * FROM DataAreas ORDER BY AreaID")), before);
    EXPECT_EQ(DataRows(QStringLiteral("SELECT Count(*) FROM DataGroups")), QStringLiteral("3"));
    Hooks.Errors.clear();

    // A farm in other letter case reuses its row; the paddock of another farm's name is accepted.
    for (const auto &[farm, paddock] : {std::pair{"hOME", "East"}, {"Hill", "South"}}) {
        TMapDataNewAreaForm form{QString(), QString()};
        // This form is not shown; clicking its button still runs the check and the saving, and
        // result() keeps the outcome.
        Enter(form, QLatin1String(farm), QLatin1String(paddock));
        form.btnOK->click();
        EXPECT_EQ(form.result(), QDialog::Accepted) << farm;
    }
    EXPECT_TRUE(Hooks.Errors.isEmpty()) << Hooks.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(DataRows(QStringLiteral("SELECT Count(*) FROM DataGroups")), QStringLiteral("3"));
    // New paddocks are numbered above 10000, which picks out the two just added. The farm is
    // stored as "Home", the spelling of its existing row, and not as the typed "hOME".
    EXPECT_EQ(DataRows(QStringLiteral("SELECT [Group], Area, GroupID FROM DataAreas WHERE AreaID>10000 ORDER BY "
                                      "AreaID")),
              QStringLiteral("Home|East|1;Hill|South|2"));
}

TEST_F(NewAreaDialog, ATypedFarmIsStoredAtOnceEvenWhenCancelled)
{
    QString farm = QStringLiteral("Home"), paddock = QStringLiteral("Creek flat");
    // The call below blocks in the dialog's own event loop. The timer has to be set first; it
    // fires once that loop runs, when the dialog is the active modal widget.
    QTimer::singleShot(0, [this] {
        auto *form = qobject_cast<TMapDataNewAreaForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        EXPECT_EQ(form->cbGroup->currentText(), QStringLiteral("Home"));
        EXPECT_EQ(form->edArea->text(), QStringLiteral("Creek flat"));
        // With a farm passed in, the cursor starts in the paddock field.
        EXPECT_EQ(form->focusWidget(), form->edArea);
        form->cbGroup->setEditText(QStringLiteral("Bob's \"Ridge\""));
        // Stores the typed farm and puts it in the list without waiting for OK, which is why its
        // row outlives the cancel below.
        form->GroupNotInList();
        EXPECT_EQ(form->cbGroup->findText(QStringLiteral("Bob's \"Ridge\"")), 1);
        form->btnCancel->click();
    });
    EXPECT_FALSE(MapDataNewArea::ShowMapDataNewAreaDlg(farm, paddock));
    // Cancelling leaves the caller's strings alone, even though the farm box held another name by
    // then.
    EXPECT_EQ(farm, QStringLiteral("Home"));
    EXPECT_EQ(DataRows(QStringLiteral("SELECT GroupID FROM DataGroups WHERE [Group]='Bob''s \"Ridge\"'")),
              QStringLiteral("10001"));
    EXPECT_EQ(DataRows(QStringLiteral("SELECT Count(*) FROM DataAreas")), QStringLiteral("4"));

    QTimer::singleShot(0, [] {
        if (auto *form = qobject_cast<TMapDataNewAreaForm *>(QApplication::activeModalWidget())) {
            // An editable combo box may pass the focus on to its inner line edit, so a child of
            // the box counts as well.
            EXPECT_TRUE(form->focusWidget() == form->cbGroup || form->cbGroup->isAncestorOf(form->focusWidget()));
            form->cbGroup->setEditText(QStringLiteral("New block"));
            // GroupNotInList is not called here, so OK itself has to store the new farm.
            form->btnOK->click();
        }
    });
    // The paddock name is still "Creek flat" from the cancelled round and is passed in again; with
    // the farm empty the dialog starts in the farm box.
    farm.clear();
    EXPECT_TRUE(MapDataNewArea::ShowMapDataNewAreaDlg(farm, paddock));
    EXPECT_EQ(farm, QStringLiteral("New block"));
    EXPECT_EQ(paddock, QStringLiteral("Creek flat"));
    // The comparison in the query yields -1 for true, so this says that the new paddock carries
    // the GroupID of its new farm.
    EXPECT_EQ(DataRows(QStringLiteral("SELECT DataAreas.GroupID=DataGroups.GroupID FROM DataAreas INNER JOIN "
                                      "DataGroups ON DataAreas.[Group]=DataGroups.[Group] WHERE Area='Creek flat'")),
              QStringLiteral("-1"));
}

} // namespace
