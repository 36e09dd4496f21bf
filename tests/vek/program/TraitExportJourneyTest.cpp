// The trait browser's "Export..." through the program itself, on the demonstration data with two ewes of the
// journey's own: the register's Reports menu opens the browser on them, a trait column is chosen by its title and
// the export window (its animal mode, with the Layout button) writes the visual IDs and the trait's values as
// comma-separated text with quoted text values.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(TraitExportJourney, TheChosenTraitColumnIsExportedWithTheVisualIDs)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString csv = home.filePath(QStringLiteral("ewes.csv"));
    const TRun first = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch"), QString(), QStringLiteral("traitexport-%1.png"));
    ASSERT_TRUE(first.Finished) << Transcript(first);
    for (const char *sql : {
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9001, 'JR\"001', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9002, 'JR,002', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
             "(2, 9101, 'Journey Score', 'N', 'M', -1)",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (2, 9001, 9101, 45500, 6.5)",
             "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (2, 9002, 9101, 45600, 7)",
         })
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    const TRun run = ScriptedJourney(
        home.path(),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miTraitsBrowse"),
        QStringLiteral("fmTraitBrowseSelect: btnSelectAll lbxTraits=Journey%20Score btnGenerateReport btnCancel;"
                       "fmTraitBrowse: lblStatus?=2%20Record(s) grdBrowse@190x12 btnOutput>miExport btnClose;"
                       "fmExportDataset: rbCSV cbxWrapValues grab btnSelectFile; sd: fileNameEdit=") +
            ScriptedText(csv) + QStringLiteral(" buttonBox; fmExportDataset: btOK"),
        QStringLiteral("traitexport-%1.png"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK Individual Animal Data Export | Please Note | 2 records "
                                                 "successfully exported.")).size(),
              1)
        << Transcript(run);
    // The visual ID first, then the chosen trait's column of the first record date (the second ewe has none there);
    // the browser's columns are text, so every value is quoted, an inner quote and comma left as they are.
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Transcript(run);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"Visual ID\",\"Journey Score"))) << lines[0].toStdString();
    lines.removeFirst();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("\"JR\"\"001\",\"6.5\""), QStringLiteral("\"JR,002\",\"\"")}));
}
