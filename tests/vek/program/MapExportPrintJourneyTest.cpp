// The farm map's shapefile export through the program itself on a fresh home folder, its folder left empty: OK
// says so in a plain note and keeps the dialog, which is then cancelled; the print designer opened afterwards in the
// same session designs and saves a layout.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(MapExportPrintJourney, AnExportWithoutAFolderSaysSoAndThePrintDesignerStillWorks)
{
    QTemporaryDir home;
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("DisplayFarmMap1,@FarmMapPanel: ExportShapeFiles,@FarmMapPanel: PrintMap"),
        QStringLiteral("MapExportLayersForm: btnOK btnCancel;"
                       "MapPrintForm: miSaveLayoutAs btClose;MapViewSaveAsForm: SaveName=After%20export btnOK"),
        QStringLiteral("map-export-print-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: ")).filter(QStringLiteral("Please enter a filename...")).size(),
              1)
        << Transcript(run);
    const QString store = home.filePath(QStringLiteral("Documents/VEK/Mapping.mdb"));
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Count(*) FROM Views WHERE ViewType = 1 AND Description = 'After export'")),
              QStringList{QStringLiteral("1")})
        << Transcript(run);
}

} // namespace
