// A restore of chosen data through the program: the demonstration data is backed up from the menu, its livestock
// lists, a paddock and a spray are changed, and "Restore Data Files..." with "Custom" and only "Livestock" ticked
// puts the backup's livestock rows back while every other table keeps the user's changes; the maps, picked with
// the data, come back whole.

#include "tests/vek/program/RestoreJourney.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(RestoreCustomJourney, OnlyTheTickedSubsetTakesTheBackupsRows)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    const QString main = data + QStringLiteral("VEK.mdb");
    ASSERT_TRUE(DemonstrationAsMain(home.path()));
    // The map objects' times fall on fractions of their second where rounding them to the second could go either
    // way: just after the second, at the half, and within a millisecond of the next second.
    EXPECT_EQ(Rows(data + QStringLiteral("Mapping.mdb"),
                   QStringLiteral("UPDATE Objects SET CreateDate = (CAST(CreateDate * 86400 AS INTEGER) + (ObjectID % 8) * 2 + "
                                  "CASE ObjectID % 8 WHEN 0 THEN 0.0001 WHEN 1 THEN 0.4995 WHEN 2 THEN 0.5 WHEN 3 THEN 0.999 "
                                  "WHEN 4 THEN 0.9994 WHEN 5 THEN 0.99949 WHEN 6 THEN 0.9995 ELSE 0.9999 END) / 86400.0"),
                   true),
              QStringList());
    const QString zip = BackedUpFromMenu(home.path());
    ASSERT_FALSE(zip.isEmpty());
    const QStringList livestock = {QStringLiteral("LS_Categories"), QStringLiteral("LS_SubCats")};
    const QStringList crops = {QStringLiteral("ChemRecs"), QStringLiteral("PdkStats"), QStringLiteral("CropNames")};
    const QStringList livestockBefore = AllRows(main, livestock);
    ASSERT_FALSE(livestockBefore.isEmpty());
    const QString maps = data + QStringLiteral("Mapping.mdb");
    // Every table of the maps comes back as it was.
    const QStringList mapTables = DataTables(maps, QStringLiteral("PointTables"));
    const QStringList mapsBefore = AllRows(maps, mapTables, true);

    // The user's changes after the backup: livestock lists and crop records.
    EXPECT_EQ(Rows(main, QStringLiteral("UPDATE LS_SubCats SET SubCategory = 'changed after backup'"), true), QStringList());
    EXPECT_EQ(Rows(main, QStringLiteral("DELETE FROM LS_Categories WHERE CatID = (SELECT Max(CatID) FROM LS_Categories)"), true),
              QStringList());
    EXPECT_EQ(Rows(main, QStringLiteral("UPDATE PdkStats SET Pdk = 'Renamed after backup'"), true), QStringList());
    EXPECT_EQ(Rows(main, QStringLiteral("DELETE FROM ChemRecs WHERE JobNo = (SELECT Max(JobNo) FROM ChemRecs)"), true), QStringList());
    const QStringList cropsChanged = AllRows(main, crops);
    ASSERT_NE(AllRows(main, livestock), livestockBefore);

    // "Custom" ticks all four; the user clears all but "Livestock".
    const TRun restore = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7,Restore Maps=6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("RestoreData")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("Tpt_RestoreDataForm: edFName=") + ScriptedText(zip) +
                                                      QStringLiteral(" rbCustom rbPdkCrop rbRainfall rbGPD btOK; "
                                                                     "TRestoreDatasetOptions: btOK")}});
    ASSERT_TRUE(ScriptedRunDone(restore, 2));
    EXPECT_EQ(Matching(restore.Lines, QStringLiteral("Message: Restore Data from Backup | Please Note | Process Complete"))
                  .size(),
              1)
        << Transcript(restore);
    EXPECT_EQ(AllRows(main, livestock), livestockBefore) << Transcript(restore);
    EXPECT_EQ(AllRows(main, crops), cropsChanged);
    EXPECT_EQ(Rows(main, QStringLiteral("SELECT Count(*) FROM PdkStats WHERE Pdk = 'Renamed after backup'")),
              Rows(main, QStringLiteral("SELECT Count(*) FROM PdkStats")));
    EXPECT_EQ(AllRows(maps, mapTables, true).join(u'\n').toStdString(), mapsBefore.join(u'\n').toStdString());
    EXPECT_EQ(Rows(main, QStringLiteral("PRAGMA integrity_check")), QStringList({QStringLiteral("ok")}));
}

} // namespace
