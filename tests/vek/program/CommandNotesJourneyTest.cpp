// Commands with nothing to work on, chosen through the program itself on a fresh home folder: each says why, in a
// note, instead of doing nothing; the toggles of the database maintenance say what they switched. Esc closes the
// windows whose focus starts in a list or a date.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QStringList Notes(const TRun &Run)
{
    QStringList notes;
    for (const QString &line : Matching(Run.Lines, QStringLiteral("Message: ")))
        if (line.contains(QStringLiteral(" | Please Note | ")))
            notes << line.section(QStringLiteral(" | "), 2).section(QStringLiteral(" -> "), 0, 0);
    return notes;
}

TEST(CommandNotesJourney, CommandsWithNothingToWorkOnSayWhy)
{
    struct TCase {
        QString Commands;
        QStringList Notes;
    };
    const QList<TCase> cases = {
        // Nothing is selected on a new map, nothing changed and no image loaded; the image manager opened twice
        // (the second time from the main window's menu) says so each time it shows.
        {QStringLiteral("DisplayFarmMap1,@FarmMapPanel: AssignToPaddock,@FarmMapPanel: DeleteObject,"
                        "@FarmMapPanel: SaveMap,@FarmMapPanel: ShowImageManager,@FarmMapPanel: ShowImageManager,"
                        "ImageManager1"),
         {QStringLiteral("Please select the map object to assign to a Paddock first."),
          QStringLiteral("Please select the map object to delete first."),
          QStringLiteral("There are no changes to the map to save."),
          QStringLiteral("There are no images on this map yet: \"Load Image...\" adds one."),
          QStringLiteral("There are no images on this map yet: \"Load Image...\" adds one.")}},
        // A new diary shows no activity to take the notes of.
        {QStringLiteral("LivestockActivitiesDiary1,@LS_DiaryForm: JobNotes1"),
         {QStringLiteral("Please select the livestock activity whose job notes you wish to see first.")}},
        {QStringLiteral("ToggleStaffHoursRecording1,ToggleStaffHoursRecording1"),
         {QStringLiteral("Staff hours recording is switched on: Data Entry > \"Staff Hours Records\" is shown."),
          QStringLiteral("Staff hours recording is switched off: Data Entry > \"Staff Hours Records\" is hidden.")}},
        {QStringLiteral("EnableFixupMenu1"),
         {QStringLiteral("The fix-up items are on: Database Maintenance shows \"Fix P2P Crop Dups\", \"Fix P2P LS "
                         "Dups\", \"Fix Invalid CropCodes\", \"Fix Labour Costs\", \"Fix Livestock Legacy records\", "
                         "\"LivestockTraceUtil\", \"Recreate URIs\"; \"DataFixesAndUpdates\" and \"Dataset "
                         "Maintenance\" are hidden until \"Enable Fixup Menu\" is chosen again.")}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Commands.toStdString());
        QTemporaryDir home;
        const TRun run = ScriptedJourney(home.path(), c.Commands, QString(), QString());
        ASSERT_TRUE(run.Finished) << Transcript(run);
        EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
        EXPECT_EQ(Notes(run), c.Notes) << Transcript(run);
    }
}

// Sub Sample with no layer to edit (the map has no paddocks layer to start on) does not open: its reason is a note,
// not the error trap.
TEST(CommandNotesJourney, SubSampleWithNoLayerToEditSaysSo)
{
    QTemporaryDir home;
    ASSERT_EQ(ScriptedJourney(home.path(), QString(), QString(), QString()).ExitCode, 0);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((home.path() + QStringLiteral("/Documents/VEK/Mapping.mdb")).toUtf8().constData(), &db),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE Layers SET Description = 'Boundaries' WHERE Description = 'Paddocks'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("DisplayFarmMap1,@FarmMapPanel: SubSample"),
                                     QString(), QString());
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Notes(run), QStringList{QStringLiteral("Please select a layer or object to sub sample first...")}) << Transcript(run);
}

// Esc on the control a window opens with closes it: no window is left for the run to close at its end.
TEST(CommandNotesJourney, EscClosesTheConsumablesListAndThePastureCovers)
{
    for (const auto &[commands, form] :
         {std::pair{QStringLiteral("DemoSwitch,Chemicals1"), QStringLiteral("ListsForm")},
          std::pair{QStringLiteral("Pasture1"), QStringLiteral("PastureCoversForm")}}) {
        SCOPED_TRACE(commands.toStdString());
        QTemporaryDir home;
        const TRun run = ScriptedJourney(home.path(), commands, form + QStringLiteral(": {Esc}"), QString());
        ASSERT_TRUE(run.Finished) << Transcript(run);
        EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: ") + form),
                  QStringList{QStringLiteral("Dialog: %1: {Esc} -> done").arg(form)})
            << Transcript(run);
    }
}

} // namespace
