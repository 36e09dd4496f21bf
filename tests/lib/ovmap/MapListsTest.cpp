// The map lists module on map and map-data databases made from the schema: its datasets, the client stamp of
// posted rows, the pick-list fillers and the repair of data sets without farm and paddock IDs.

#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmapbase/dbMapRecs.h"
#include "platform/dbcontrols/CheckLst.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace MapModelFixture;
using namespace dbMapLists;

namespace {

// Runs the list fillers, the client stamp and the ID repair against real tables and compares what
// they leave behind with literal expectations. Tests put rows in through Exec, Insert or
// AddDataSet, call the code under test, and flatten the filled control with one of the Texts
// overloads, so that order, text, ID and state are compared in one string list. Map rows go to
// MapAlias, data sets and snapshots to DataAlias. The SQL texts held by M are shared with the
// module, so a test that swaps one has to put it back before it ends.
class MapLists_ : public MapModel {
protected:
    void SetUp() override
    {
        // The base set-up comes first. The new object below is not stored here, yet later tests
        // reach it through MapRecs, so its constructor is relied on to set that pointer; the check
        // keeps a second one from being made.
        MapModel::SetUp();
        // The host program makes the records module; earlier tests may have finalised the store's.
        if (!MapRecs)
            new TMapRecs();
    }
    // Values are bound by position, not by name: Values[0] goes to the first parameter in the
    // text, whatever it is called. The text must be set before the loop, because the parameters
    // come from it.
    static void Exec(const QString &Alias, const QString &SQL, const QVariantList &Values = {})
    {
        TovQuery q;
        q.SetDatabaseName(Alias);
        q.SetSQL(SQL);
        for (int i = 0; i < Values.size(); ++i)
            q.Params().Items(i).SetValue(Values[i]);
        q.ExecSQL();
    }
    // One row per list of values, bound in column order.
    static void Insert(const QString &Alias, const QString &Table, const QStringList &Columns,
                       const QList<QVariantList> &Values)
    {
        // Column names go into brackets because some, such as Group, are SQL keywords; the
        // parameters keep the bare name. {"Group", "AreaID"} gives "[Group], [AreaID]" and
        // ":Group, :AreaID".
        QStringList names, params;
        for (const QString &column : Columns) {
            names << QLatin1Char('[') + column + QLatin1Char(']');
            params << QLatin1Char(':') + column;
        }
        // One INSERT runs for each row, so a row needs its values in the same order as Columns.
        for (const QVariantList &row : Values)
            Exec(Alias,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Table, names.join(", "), params.join(", ")),
                 row);
    }
    // GroupID and AreaID are left out of the insert on purpose of the repair test, which needs
    // data sets that have no IDs yet. The parameter names differ from the columns (Grp, Yr,
    // Descr), which does no harm as Exec binds by position.
    static void AddDataSet(int ID, const QString &Group, const QString &Area, const QString &Year,
                           const QString &Description, const QString &FilePath = QString())
    {
        // An empty FilePath is bound as a null value, so the row has no path at all instead of an
        // empty one.
        Exec(DataAlias,
             QStringLiteral("INSERT INTO MapDataSets (DataSetID, [Group], Area, [Year], Description, FilePath) "
                            "VALUES (:ID, :Grp, :Area, :Yr, :Descr, :Path)"),
             {ID, Group, Area, Year, Description, FilePath.isEmpty() ? QVariant() : QVariant(FilePath)});
    }
    // Gives "text=data" for an entry, for example "Soil=10001", so a wrong ID fails as visibly as
    // a wrong caption.
    static QStringList Texts(const QComboBox &Combo)
    {
        QStringList texts;
        for (int i = 0; i < Combo.count(); ++i)
            texts << Combo.itemText(i) + QLatin1Char('=') + Combo.itemData(i).toString();
        return texts;
    }
    static QStringList Texts(const QListWidget &List)
    {
        QStringList texts;
        for (int i = 0; i < List.count(); ++i) {
            const QListWidgetItem *item = List.item(i);
            QString text = item->text() + QLatin1Char('=') + item->data(MapStoreFill::ObjectRole).toString();
            // An item without a check state answers with an invalid variant, so plain lists get no
            // suffix. The same view reads "Dams=10003" in a list and "Dams=10003 [ ]" in a check
            // list.
            if (item->data(Qt::CheckStateRole).isValid())
                text += item->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
            texts << text;
        }
        return texts;
    }
    // Items in order, children indented, with their data and (for headings) expanded state.
    static QStringList Texts(TCustomMultiOutline &Outline)
    {
        QStringList texts;
        // Outline items are numbered from 1, and the count includes nested ones, so this walk
        // visits headings and children in display order.
        for (int i = 1; i <= Outline.ItemCount(); ++i) {
            TOutlineNode *node = Outline.Items(i);
            // Top nodes have level 1 and get no indent; a child at level 2 gets one space.
            QString text = QString(node->Level() - 1, QLatin1Char(' ')) + node->Text;
            // The data pointer carries an integer ID, not an address. An ID of 0 is therefore the
            // same as no ID and prints nothing.
            if (node->Data)
                text += QLatin1Char('=') + QString::number(qintptr(node->Data));
            if (node->HasChildren())
                text += node->Expanded() ? QStringLiteral(" +") : QStringLiteral(" -");
            texts << text;
        }
        return texts;
    }
};

// Stamping itself runs on every post through the manager's databases (MapManagerServices); these are its refusals.
TEST_F(MapLists_, TheClientStampRefusesDatasetsItCannotStamp)
{
    TTable plain;
    TovQuery loose;
    // This query has SQL but no database name, so it passes as a supported type and is refused for
    // the missing database instead.
    loose.SetSQL(QStringLiteral("SELECT 1"));
    // The first entry spells out the pair type because the bare brace lists after it, one holding
    // nullptr, give the compiler nothing to deduce a type from.
    for (const auto &[set, text] : {std::pair<TDataSet *, const char *>{&plain, "Unsupported Dataset TTable"},
                                    {&loose, "Database not assigned TovQuery"},
                                    {nullptr, "Unsupported Dataset nil"}})
        EXPECT_EQ(TestSupport::MessageOf([set = set] { TMapLists::MapDatabaseBeforePost(set); }),
                  QStringLiteral("MapLists.DatabaseBeforePost() - ") + QLatin1String(text));
}

TEST_F(MapLists_, TheModulesDatasetsOpenOnTheirDatabases)
{
    ASSERT_TRUE(MapLists);
    Insert(MapAlias, QStringLiteral("MapDataRanges"), {"RangeID"}, {{"A"}, {"B"}, {"A"}});
    // Colour 3 is inserted before colour 1, so finding 1 in the first record shows that the order
    // comes from the index and not from insertion.
    Insert(MapAlias, QStringLiteral("VRTColorRates"), {"ProjectID", "ConID", "ColorID", "ActualRate"},
           {{1, 9, 3, 2.5}, {1, 9, 1, 1.5}});
    MapLists->MapDataRanges->ParamByName(QStringLiteral("ARangeID")).SetAsString(QStringLiteral("A"));
    MapLists->MapDataRanges->Open();
    EXPECT_EQ(MapLists->MapDataRanges->RecordCount(), 2);
    MapLists->VRTColorRates->Open();
    EXPECT_EQ(MapLists->VRTColorRates->FieldByName(QStringLiteral("ColorID"))->AsInteger(), 1) << "in index order";
    MapLists->VRTApplicant->Open();
    EXPECT_TRUE(MapLists->VRTApplicant->Eof());

    // The farm lists follow the manager's texts and can be edited.
    BuildFarmMaps(20);
    // An open dataset keeps the rows it has read, so the module's datasets are closed before the
    // farm lists are read.
    MapLists->CloseAll();
    MapLists->DataAreaGroups->Open();
    EXPECT_EQ(MapLists->DataAreaGroups->RecordCount(), 6);
    EXPECT_EQ(MapLists->DataAreaGroups->FieldByName(QStringLiteral("Area"))->AsString(), QStringLiteral("Paddock 1"));
    // The swapped text proves that the module takes its SQL from M when it opens. The checks
    // before the restore are EXPECTs, which carry on after a failure; an ASSERT there would return
    // with the replaced text still in place.
    const QString saved = M->DataGroupsSQL;
    M->DataGroupsSQL = QStringLiteral("SELECT * FROM DataGroups WHERE GroupID > 1");
    MapLists->DataGroups->Open();
    EXPECT_EQ(MapLists->DataGroups->RecordCount(), 1);
    // The narrowed text leaves a single record, so the edit needs no search for its row.
    MapLists->DataGroups->Edit();
    MapLists->DataGroups->FieldByName(QStringLiteral("Group"))->SetAsString(QStringLiteral("Farm Two"));
    MapLists->DataGroups->Post();
    M->DataGroupsSQL = saved;
    MapLists->CloseAll();
    // Reopened with the original text, the list has to find the new name again, which shows that
    // Post wrote to the table and not just to the open dataset.
    EXPECT_EQ(TestSupport::MessageOf([] { MapLists->DataGroups->Open(); }), QStringLiteral("<no exception>"));
    EXPECT_TRUE(MapLists->DataGroups->Locate(QStringLiteral("Group"), QStringLiteral("Farm Two")));
}

TEST_F(MapLists_, PalettesOfferTheBuiltInOnesFirstInACombo)
{
    // The hidden palette must not turn up in any of the lists below. Soil has the lower ID but
    // Moisture the earlier name, so the expected order tells sorting by description from sorting
    // by ID.
    Insert(MapAlias, QStringLiteral("MapPalettes"), {"PaletteID", "Description", "Hidden"},
           {{10001, "Soil", false}, {10002, "Moisture", false}, {10003, "Old", true}});
    QComboBox combo;
    FillMapPalette(&combo, -3);
    // The built-in palettes carry negative IDs and keep a fixed order that follows neither ID nor
    // name; the stored ones come after them, sorted by description.
    EXPECT_EQ(Texts(combo), QStringList({"Black-Purple-Blue-Green-Yellow-Red=-5", "Red-Yellow-Green-Blue=-6",
                                         "Blue-Green-Yellow-Red=-2", "White to Black=-3", "Black to White=-4",
                                         "Moisture=10002", "Soil=10001"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("White to Black"));
    FillMapPalette(&combo, 10001);
    EXPECT_EQ(combo.count(), 7) << "filled afresh";
    EXPECT_EQ(combo.currentText(), QStringLiteral("Soil"));
    // An ID that no entry has makes the combo fall back to its first item instead of showing
    // nothing.
    FillMapPalette(&combo, 555);
    EXPECT_EQ(combo.currentIndex(), 0);

    QListWidget list;
    FillMapPalette(&list, 10001);
    // A list widget is offered the stored palettes alone, and it gets no current row even though
    // 10001 is among them.
    EXPECT_EQ(Texts(list), QStringList({"Moisture=10002", "Soil=10001"}));
    EXPECT_EQ(list.currentRow(), -1);

    QLineEdit edit;
    EXPECT_THROW(FillMapPalette(&edit, 0), EBadParam);
    MapPaletteDelete(10002);
    FillMapPalette(&list, 0);
    EXPECT_EQ(Texts(list), QStringList({"Soil=10001"}));
}

TEST_F(MapLists_, ViewListsLeaveOutTemporaryViewsAndMarkTheDefaultOrSynchronised)
{
    Insert(MapAlias, QStringLiteral("Views"), {"ViewID", "ViewType", "Description", "Sync"},
           {{10001, 0, "Whole farm", true},
            {10002, 0, "@@@ZTempWorkView", false},
            {10003, 0, "Dams", false},
            {10004, 1, "A4 sheet", false}});
    QListWidget list;
    // The third argument is the view to select. Sorted by description, Dams takes row 0 and Whole
    // farm row 1, so asking for 10001 makes row 1 current.
    FillMapViewListDefault(&list, 0, 10001);
    EXPECT_EQ(Texts(list), QStringList({"Dams=10003", "Whole farm=10001"}));
    EXPECT_EQ(list.currentRow(), 1);
    FillMapViewList(&list, 1);
    EXPECT_EQ(Texts(list), QStringList({"A4 sheet=10004"}));
    EXPECT_EQ(list.currentRow(), -1);

    TCheckListBox checks;
    FillMapViewListDefault(&checks, 0, 10003);
    // The tick follows the Sync column, not the ID passed in: 10003 is asked for, yet 10001, the
    // one stored with Sync set, is checked.
    EXPECT_EQ(Texts(checks), QStringList({"Dams=10003 [ ]", "Whole farm=10001 [x]"}));
    EXPECT_EQ(checks.currentRow(), -1) << "no selection in a check list";
    EXPECT_TRUE(checks.Checked(1));

    QComboBox combo;
    FillMapViewListDefault(&combo, 0, 10003);
    EXPECT_EQ(Texts(combo), QStringList({"Dams=10003", "Whole farm=10001"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Dams"));

    QLineEdit edit;
    EXPECT_EQ(TestSupport::MessageOf([&] { FillMapViewList(&edit, 0); }),
              QStringLiteral("Unsupported control in FillMapViews"));
    EXPECT_EQ(MapGlobal::CursorWaitCount(), 0) << "the hourglass popped after the error";
}

TEST_F(MapLists_, DataSetsAndSnapshotsOfAFarmAndYear)
{
    const QString present = Dir + QStringLiteral("/north.dat");
    // An empty file will do, since the missing-file mark depends on whether the path exists.
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The apostrophe would end a quoted SQL or filter literal early if it were not escaped. Data
    // set 5 belongs to a farm whose name differs by just that character and must stay out.
    const QString farm = QStringLiteral("O'Brien's");
    AddDataSet(1, farm, QStringLiteral("North"), QStringLiteral("2024"), QStringLiteral("Yield"), present);
    AddDataSet(2, farm, QStringLiteral("North"), QStringLiteral("2024"), QStringLiteral("Protein"),
               Dir + QStringLiteral("/gone.dat"));
    AddDataSet(3, farm, QStringLiteral("South"), QStringLiteral("2024"), QStringLiteral("Yield"));
    AddDataSet(4, farm, QStringLiteral("South"), QStringLiteral("2023"), QStringLiteral("Old yield"));
    AddDataSet(5, QStringLiteral("OBriens"), QStringLiteral("North"), QStringLiteral("2024"), QStringLiteral("Other"));
    // Snapshot 504 hangs on data set 4, which is from 2023, so it has to drop out with its year;
    // data set 2 has no snapshot.
    Insert(DataAlias, QStringLiteral("MapDataSnapshots"), {"SnapshotID", "DataSetID", "Description"},
           {{501, 1, "Harvest"}, {503, 3, "Sowing"}, {504, 4, "Earlier"}});

    TMultiOutline outline;
    // This node must be gone after the fill, which shows that the filler clears the outline first.
    outline.Add(0, QStringLiteral("stale"));
    FillMapDatasets(&outline, farm, QStringLiteral("2024"));
    // A data set without a file path has no file either.
    EXPECT_EQ(Texts(outline), QStringList({"North +", " Yield=1", " Protein    (Datafile missing)=2", "South +",
                                           " Yield    (Datafile missing)=3"}));
    QComboBox combo;
    FillMapDatasets(&combo, farm, QStringLiteral("2024"));
    // A combo has no area headings and no missing-file marks, so the two Yield entries differ by
    // their IDs alone.
    EXPECT_EQ(Texts(combo), QStringList({"Yield=1", "Protein=2", "Yield=3"}));
    // The query belongs to the shared records module; a filter left on would hide rows from the
    // next user of it.
    EXPECT_FALSE(MapRecs->DatasetsQuery->Filtered()) << "filtering is switched off again";

    FillMapSnapshots(&outline, farm, QStringLiteral("2024"));
    const QStringList snapshots = Texts(outline);
    EXPECT_EQ(snapshots, QStringList({"North +", " Harvest=501", "South +", " Sowing=503"})) << "their own IDs";
    // An empty year or farm leaves the control as it was.
    FillMapSnapshots(&outline, farm, QString());
    FillMapDatasets(&combo, QString(), QStringLiteral("2024"));
    EXPECT_EQ(Texts(outline), snapshots);
    EXPECT_EQ(combo.count(), 3);

    // A control it cannot fill ends in the unexpected-error message and the silent abort.
    QListWidget list;
    EXPECT_THROW(FillMapDatasets(&list, farm, QStringLiteral("2024")), EAbort);
    ASSERT_EQ(Hooks.Errors.size(), 1);
    EXPECT_EQ(Hooks.Errors[0], QStringLiteral("Unexpected error \"\" while in function \"Fill Map Datasets\""));
    // The filter has to be off after the failing call too, not just after a successful one.
    EXPECT_FALSE(MapRecs->DatasetsQuery->Filtered());
}

TEST_F(MapLists_, ManyDataSetsLeaveTheOutlineCollapsed)
{
    // The remainder spreads the sets over Paddock 0 and Paddock 1, ten in each, so the outline
    // holds 20 sets and 2 headings, 22 items in all.
    for (int i = 1; i <= 20; ++i)
        AddDataSet(i, QStringLiteral("Home"), QStringLiteral("Paddock %1").arg(i % 2), QStringLiteral("2024"),
                   QStringLiteral("Set %1").arg(i));
    TMultiOutline outline;
    FillMapDatasets(&outline, QStringLiteral("Home"), QStringLiteral("2024"));
    EXPECT_EQ(outline.ItemCount(), 22);
    // Three data sets came out expanded in the test before, and twenty stay collapsed. Where
    // between them the limit lies is not fixed by these tests.
    EXPECT_FALSE(outline.Items(1)->Expanded());
}

TEST_F(MapLists_, SnapshotTypesAsText)
{
    for (const auto &[type, text] :
         {std::pair{stCircles, "Circles"}, {stPath, "Path"}, {stImage, "Image"}, {stPostings, "Postings"}})
        EXPECT_EQ(MapSnapShotTypeAsText(type), QLatin1String(text));
    // A number outside the named types must raise an error that quotes it, not return an empty
    // text.
    EXPECT_EQ(TestSupport::MessageOf([] { MapSnapShotTypeAsText(TMapSnapshotType(4)); }),
              QStringLiteral("Unknown Snapshot type 4"));
}

TEST_F(MapLists_, OutlinesGetAHeadingForEachChangeOfParent)
{
    Insert(MapAlias, QStringLiteral("Views"), {"ViewID", "ViewType", "Description"},
           {{10001, 0, "North"}, {10002, 0, "South"}, {10003, 1, "Sheet"}});
    TCustomMultiOutline outline;
    const int root = outline.Add(0, QStringLiteral("Views"));
    // The rows must arrive sorted by the heading field, since a heading is made whenever its value
    // changes; unsorted rows would repeat headings. The four field names give the heading's text
    // and ID, then the child's text and ID.
    MapFillOutline(&outline, root,
                   QStringLiteral("SELECT ViewType, ViewID, Description FROM Views ORDER BY ViewType, Description"),
                   QStringLiteral("ViewType"), QStringLiteral("ViewType"), QStringLiteral("Description"),
                   QStringLiteral("ViewID"));
    // The headings stand beside "Views", not below it: the index passed in names a sibling. Type 0
    // shows no ID because its data is 0, while type 1 reads "1=1".
    EXPECT_EQ(Texts(outline), QStringList({"Views", "0 -", " North=10001", " South=10002", "1=1 -", " Sheet=10003"}));

    // From the current row on, without IDs; the outline is not cleared.
    auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM Views ORDER BY ViewID"));
    // Skipping the first record leaves North out of the result, so the filler must start at the
    // current row and not rewind.
    q->Next();
    FillOutline(&outline, 0, q.get(), QStringLiteral("ViewType"), QString(), QStringLiteral("Description"), QString());
    // The first fill left six lines, so the new nodes begin at index 6 and the earlier ones are
    // still there.
    EXPECT_EQ(Texts(outline).mid(6), QStringList({"0 -", " South", "1 -", " Sheet"}));
    EXPECT_EQ(TestSupport::MessageOf([&] {
                  MapFillOutline(&outline, 0, QStringLiteral("SELECT * FROM Views"), QStringLiteral("Missing"),
                                 QString(), QStringLiteral("Description"), QString());
              }),
              QStringLiteral("Field 'Missing' not found"));
}

TEST_F(MapLists_, DataSetsWithoutFarmOrPaddockIDsAreCorrected)
{
    // With both kinds of quote in the name, neither quoting style can hold it unescaped. The name
    // serves as farm and as paddock, so both comparisons are put to the test.
    const QString quotes = QStringLiteral("Jack's \"Top\"");
    Insert(DataAlias, QStringLiteral("DataAreas"), {"Group", "Area", "GroupID", "AreaID"},
           {{quotes, quotes, 7, 71}, {"Home", "Dam", 8, 81}});
    AddDataSet(1, quotes, quotes, QStringLiteral("2024"), QStringLiteral("Both quotes"));
    AddDataSet(2, QStringLiteral("HOME"), QStringLiteral("dam"), QStringLiteral("2024"), QStringLiteral("Any case"));
    AddDataSet(3, QStringLiteral("Away"), QStringLiteral("Dam"), QStringLiteral("2024"), QStringLiteral("Unknown"));
    AddDataSet(4, QStringLiteral("Home"), QStringLiteral("Dam"), QStringLiteral("2024"), QStringLiteral("Set"));
    // The IDs 1 and 2 differ from the 8 and 81 that Home and Dam would look up, so an unwanted
    // correction of this row would show.
    Exec(DataAlias, QStringLiteral("UPDATE MapDataSets SET GroupID=1, AreaID=2 WHERE DataSetID=4"));
    CorrectMapDataSets();
    const auto rows = [] {
        TovQuery q;
        q.SetDatabaseName(DataAlias);
        q.SetSQL(QStringLiteral("SELECT DataSetID, GroupID, AreaID FROM MapDataSets ORDER BY DataSetID"));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Field(0)->AsString() + QLatin1Char('|') + q.Field(1)->AsString() + QLatin1Char('|') +
                       q.Field(2)->AsString();
        return out;
    };
    // Set 2 matches in spite of its letter case. Set 3 has no matching paddock and gets 0 for both
    // IDs, and set 4 keeps the ones it had.
    EXPECT_EQ(rows(), QStringList({"1|7|71", "2|8|81", "3|0|0", "4|1|2"}));

    // The paddocks come from the manager's text, so a host's own paddock table is followed.
    const QString saved = M->DataAreasSQL;
    M->DataAreasSQL = QStringLiteral("SELECT [Group], Area, GroupID + 100 AS GroupID, AreaID FROM DataAreas");
    // Just one ID is cleared, yet both are written again: GroupID goes from 8 to 8 + 100 = 108.
    // Set 1 stays at 7 and not 107, because a row that has both IDs is passed over.
    Exec(DataAlias, QStringLiteral("UPDATE MapDataSets SET AreaID=Null WHERE DataSetID=2"));
    CorrectMapDataSets();
    M->DataAreasSQL = saved;
    EXPECT_EQ(rows(), QStringList({"1|7|71", "2|108|81", "3|0|0", "4|1|2"}));
    CorrectMapDataSets(); // nothing left to correct
    EXPECT_EQ(rows().size(), 4);
}

} // namespace
