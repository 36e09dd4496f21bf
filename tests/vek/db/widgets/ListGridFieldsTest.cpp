// The cursor of an entry grid skipping read-only and hidden columns.
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/widgets/ListGridFields.h"

#include <gtest/gtest.h>

namespace {

class GridFields : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fields: Pdk (read-only), Rate, Notes (hidden: no column), Cost (read-only), Area.
        for (const char *name : {"Pdk", "Rate", "Notes", "Cost", "Area"})
            table.FieldDefs().Add(QString::fromLatin1(name), name[0] == 'N' || name[0] == 'P' ? ftString : ftFloat,
                                  name[0] == 'N' || name[0] == 'P' ? 20 : 0);
        table.CreateTable();
        table.AppendRecord({QStringLiteral("North"), 1.0, QStringLiteral("n"), 2.0, 3.0});
        table.First();
        Field("Pdk")->SetReadOnly(true);
        Field("Cost")->SetReadOnly(true);
        Field("Notes")->SetVisible(false);
        source.SetDataSet(&table);
        grid.SetDataSource(&source);
    }
    TField *Field(const char *name) { return table.FieldByName(QString::fromLatin1(name)); }
    void Select(const char *name)
    {
        for (int c = 0; c < grid.ColumnCount(); ++c)
            if (grid.ColumnField(c)->FieldName() == QLatin1String(name))
                grid.setCurrentIndex(grid.model()->index(0, c));
    }
    QString Current() { return Global::SelectedGridField(&grid)->FieldName(); }

    TMemTable table;
    TDataSource source;
    TDBGrid grid;
};

TEST_F(GridFields, TheCursorSkipsColumnsThatCannotBeEdited)
{
    struct TCase {
        const char *From;
        bool Backwards;
        bool Force;
        const char *Expected;
    };
    const QList<TCase> cases = {
        {"Rate", false, false, "Rate"}, // editable and not forced: stays
        {"Rate", false, true, "Area"},  // forced: the next editable after Rate (Cost is read-only)
        {"Pdk", false, false, "Rate"}, // read-only: searched from the first field
        {"Cost", false, false, "Rate"}, // read-only Cost: from the first field again
        {"Area", false, true, "Rate"},  // the last field starts again at the first
        {"Area", true, true, "Rate"},   // backwards from Area
        {"Cost", true, false, "Area"},  // read-only: backwards from the last field
        {"Rate", true, true, "Rate"},   // backwards from Rate: only read-only Pdk before it, and no wrapping
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.From) + (c.Backwards ? " backwards" : "") + (c.Force ? " forced" : ""));
        Select(c.From);
        ASSERT_EQ(Current(), QString::fromLatin1(c.From));
        Global::SelectNextEditableGridField(&grid, nullptr, c.Backwards, c.Force);
        EXPECT_EQ(Current(), QString::fromLatin1(c.Expected));
    }
}

TEST_F(GridFields, AGivenFieldMustBeTheCurrentOne)
{
    Select("Rate");
    Global::SelectNextEditableGridField(&grid, Field("Cost"), false, false);
    EXPECT_EQ(Current(), QStringLiteral("Rate"));
    Select("Area");
    Global::SelectNextEditableGridField(&grid, Field("Cost"), false, true);
    EXPECT_EQ(Current(), QStringLiteral("Rate")); // forced from read-only Cost: the first editable field
    Global::SelectNextEditableGridField(&grid, Field("Pdk"), true, true);
    EXPECT_EQ(Current(), QStringLiteral("Area")); // backwards from the first field: the last editable one
}

TEST_F(GridFields, NextColumnAndTheCurrentFieldsKind)
{
    Select("Rate");
    Global::MoveGridToNextColumn(&grid);
    EXPECT_EQ(Current(), QStringLiteral("Cost"));
    Select("Area");
    Global::MoveGridToNextColumn(&grid);
    EXPECT_EQ(Current(), QStringLiteral("Area"));
    Global::MoveGridToNextColumn(nullptr);
    EXPECT_TRUE(Global::IsSelectedGridField(&grid, true, false, ftFloat));
    EXPECT_FALSE(Global::IsSelectedGridField(&grid, true, true, ftFloat));
    Select("Pdk");
    EXPECT_TRUE(Global::IsSelectedGridField(&grid, true, true, ftString));
}

} // namespace

TEST_F(GridFields, ColumnsFollowTheVisibleFieldsWhenRebuilt)
{
    Select("Cost");
    // Showing Notes, hiding Rate and relabelling Area is not seen by the grid until its columns are rebuilt.
    Field("Notes")->SetVisible(true);
    Field("Rate")->SetVisible(false);
    Field("Area")->SetDisplayLabel(QStringLiteral("Area (ha)"));
    Field("Area")->SetDisplayWidth(12);
    EXPECT_EQ(grid.ColumnCount(), 4);
    EXPECT_EQ(Global::GridColumnsFromFields(&table),
              (QStringList{"Pdk\t20\tPdk", "Notes\t20\tNotes", QString("Cost\t%1\tCost").arg(Field("Cost")->DisplayWidth()),
                           "Area\t12\tArea (ha)"}));
    Global::SetGridColumnsFromFields(&table, &grid);
    QStringList columns;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        columns << grid.ColumnField(c)->FieldName() + QLatin1Char('=') +
                       grid.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, (QStringList{"Pdk=Pdk", "Notes=Notes", "Cost=Cost", "Area=Area (ha)"}));
    EXPECT_EQ(Current(), QStringLiteral("Cost")); // the cursor stays on its field
    EXPECT_GE(grid.columnWidth(3), 12 * grid.fontMetrics().averageCharWidth());

    // A dataset without visible fields leaves the grid as it is.
    for (TField *f : table.Fields())
        f->SetVisible(false);
    Global::SetGridColumnsFromFields(&table, &grid);
    EXPECT_EQ(grid.ColumnCount(), 4);
}
