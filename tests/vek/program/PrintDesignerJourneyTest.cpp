// The print designer through the program itself on a fresh home folder: the farm map opened from its menu command,
// "Print Map..." chosen from its tools, the border and title block switched on, the title block filled in, and the
// layout saved under a name; the stored print view, its page set-up, its layout map and its labels are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(PrintDesignerJourney, AFarmMapLayoutWithItsTitleBlockIsSaved)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DisplayFarmMap1,@FarmMapPanel: PrintMap")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("MapPrintForm: miBorderVisible miTitleBlock grab miSaveLayoutAs btClose;"
                         "MapPrintTitleForm: edTitle=Home%20farm edDate=29/12/2026 edWho=The%20manager grab btnOK;"
                         "MapViewSaveAsForm: SaveName=Farm%20print btnOK")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/print-designer-%1.png")}});
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    const QString transcript = run.Lines.join(u'\n');

    // The layout as a print view of its own with the page set-up of the printer.
    const QString store = home.filePath(QStringLiteral("Documents/VEK/Mapping.mdb"));
    const QStringList views = Rows(store, QStringLiteral("SELECT ViewID FROM Views WHERE ViewType = 1 AND "
                                                         "Description = 'Farm print'"));
    ASSERT_EQ(views.size(), 1) << transcript.toStdString();
    const QString id = views.first();
    const QStringList page = Rows(store, QStringLiteral("SELECT MarginX, MarginY, DrawWidth - PageWidth, "
                                                        "DrawHeight - PageHeight FROM ViewsPrintInfo WHERE ViewID = ") +
                                             id);
    EXPECT_EQ(page, QStringList{QStringLiteral("5|5|-5|-5")}) << transcript.toStdString();
    // Its layout map, with one map section showing the farm, its scale bar, the north arrow and the three labels
    // (no logo pictures in the program folder: no logos).
    const QStringList maps = Rows(store, QStringLiteral("SELECT Maps.MapID, Maps.Description FROM Maps INNER JOIN "
                                                        "ViewsMaps ON Maps.MapID = ViewsMaps.MapID WHERE "
                                                        "Maps.MapType = 1 AND ViewsMaps.ViewID = ") +
                                             id);
    ASSERT_EQ(maps.size(), 1) << transcript.toStdString();
    const QString mapID = maps.first().section(u'|', 0, 0);
    EXPECT_EQ(maps.first().section(u'|', 1), QStringLiteral("Print Layout ") + mapID);
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Objects.ObjectType, Count(*) FROM Objects INNER JOIN Layers ON "
                                         "Objects.LayerID = Layers.LayerID WHERE Layers.MapID = ") +
                              mapID + QStringLiteral(" AND Layers.Description = 'User' GROUP BY Objects.ObjectType "
                                                     "ORDER BY Objects.ObjectType")),
              QStringList({QStringLiteral("6|3"), QStringLiteral("9|1"), QStringLiteral("10|1"),
                           QStringLiteral("12|1")}))
        << transcript.toStdString();
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Count(*) FROM Layers WHERE MapID = ") + mapID +
                              QStringLiteral(" AND Description = 'Trimmings'")),
              QStringList{QStringLiteral("0")})
        << "the trimmings are rebuilt, never stored";
    // The section's own view is stored beside the layout, under the ID the section names.
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Count(*) FROM Views WHERE ViewType = 2")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Count(*) FROM Objects INNER JOIN Views ON Objects.ExtraID = "
                                         "Views.ViewID WHERE Objects.ObjectType = 10 AND Views.ViewType = 2")),
              QStringList{QStringLiteral("1")});
}

} // namespace
