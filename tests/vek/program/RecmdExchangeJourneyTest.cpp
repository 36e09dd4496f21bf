// Recommendations handed from one installation to another through the program itself: on the demonstration data
// the main menu's "Export Recommendations..." writes the recommendation of Creek Block chosen in its list to a zip;
// a fresh home's demonstration data takes it in through "Import Recommendations...", which maps the file's area to
// the local canola of Creek Block by itself, and the stored rows hold a second recommendation job like the first.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <zip.h>

namespace {

// The lines of the record blocks of the recommendation file in a zip, without the columns named.
QStringList Blocks(const QString &Zip, const QStringList &Without)
{
    int error = 0;
    zip_t *archive = zip_open(Zip.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {QStringLiteral("<not an archive>")};
    zip_stat_t st;
    zip_stat_index(archive, 0, 0, &st);
    QByteArray bytes(qsizetype(st.size), '\0');
    if (zip_file_t *f = zip_fopen_index(archive, 0, 0)) {
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
    }
    zip_close(archive);
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    QStringList blocks;
    bool in = false;
    for (const QString &line : lines) {
        if (line == QLatin1String("    <Recommendation Data>"))
            in = true;
        else if (line == QLatin1String("    </Recommendation Data>"))
            in = false;
        else if (in && std::none_of(Without.begin(), Without.end(), [&](const QString &W) {
                     return line.trimmed().startsWith(u'<' + W + u'>');
                 }))
            blocks << line;
    }
    return blocks;
}

QString Esc(QString Text)
{
    return Text.replace(QLatin1Char('%'), QStringLiteral("%25")).replace(QLatin1Char(' '), QStringLiteral("%20"));
}

// The demonstration's Creek Block recommendation chosen in the export's list and written to Chosen.
TRun ExportCreekRecommendation(const QString &Home, const QString &Chosen)
{
    return ScriptedJourney(Home, QStringLiteral("DemoSwitch,ExportRecommendations1"),
                           QStringLiteral("fmExportDataset: grdRecmd=Alpha-Cypermethrin%20100 grab btnSelectFile; "
                                          "sd: fileNameEdit=%1 buttonBox; fmExportDataset: btOK")
                               .arg(Esc(Chosen)),
                           QStringLiteral("rexc-export-%1.png"));
}

TEST(RecmdExchangeJourney, ARecommendationExportedFromTheDemonstrationIsImportedIntoAFreshClient)
{
    QTemporaryDir from, to, out;
    const QString chosen = out.path() + QStringLiteral("/Creek advice.zip");
    const TRun exported = ExportCreekRecommendation(from.path(), chosen);
    ASSERT_TRUE(ScriptedRunDone(exported, 3));
    EXPECT_EQ(Matching(exported.Lines, QStringLiteral("Message: Export Data...")),
              QStringList{QStringLiteral("Message: Export Data... | Please Note | Process Complete -> 6")})
        << Transcript(exported);
    // The extension is made ".ZIP"; the chosen name itself is not written.
    const QString zip = out.path() + QStringLiteral("/Creek advice.ZIP");
    ASSERT_TRUE(QFileInfo::exists(zip)) << Transcript(exported);

    const TRun imported = ScriptedJourney(to.path(), QStringLiteral("DemoSwitch,ImportRecommendations1"),
                                          QStringLiteral("od: fileNameEdit=%1 buttonBox; ImportDataset: "
                                                         "grab btnOk")
                                              .arg(Esc(zip)),
                                          QStringLiteral("rexc-import-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(imported, 2));
    EXPECT_EQ(Matching(imported.Lines, QStringLiteral("Message: Import Recommendations")),
              QStringList{QStringLiteral("Message: Import Recommendations | Please Note | Process Complete -> 6")})
        << Transcript(imported);
    const QString file = to.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // A second recommendation, numbered after the first, without a re-check date.
    EXPECT_EQ(Rows(file, QStringLiteral("SELECT PABRName, RecNum, Season, HasRecheckDate FROM PABR WHERE PABRType = 1 "
                                        "ORDER BY RecNum")),
              (QStringList{QStringLiteral("2 - 00001|1|2026|-1"), QStringLiteral("2 - 00002|2|2026|0")}));
    // Its spray: the same paddock, crop, product, rate, area and date as the first, under a job, a PABR row and a
    // spray header of its own holding the file's spray values.
    const QString spray = QStringLiteral(
        "SELECT ChemRecs.PdkID, ChemRecs.[Year], ChemRecs.CropCode, ChemRecs.ConID, ChemRecs.Rate, ChemRecs.PcWater, "
        "ChemRecs.Area, ChemRecs.TheDate, ChemRecs.Applied, ChemRecsSpray.WaterRate, ChemRecsSpray.GroundSpd, "
        "ChemRecsSpray.TotalWater, ChemRecsSpray.Vigour, PABR.RecNum, ChemRecs.JobNo <> PABR.PABRID FROM (ChemRecs "
        "INNER JOIN PABR ON ChemRecs.PABRID = PABR.PABRID) INNER JOIN ChemRecsSpray ON ChemRecs.SprayID = "
        "ChemRecsSpray.SprayID WHERE PABR.PABRType = 1 ORDER BY PABR.RecNum");
    const QStringList rows = Rows(file, spray);
    ASSERT_EQ(rows.size(), 2) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows[0].section(u'|', 0, 12), rows[1].section(u'|', 0, 12));
    EXPECT_EQ(rows[1], QStringLiteral("4|2026|A|106|0.2|0.25|80.0|46262|-1|80.0|16.0|6400.0|Good|2|1"));
    EXPECT_EQ(Rows(file, QStringLiteral("SELECT Count(DISTINCT SprayID), Count(DISTINCT JobNo) FROM ChemRecs WHERE "
                                        "PABRID IN (SELECT PABRID FROM PABR WHERE PABRType = 1)")),
              QStringList{QStringLiteral("2|2")});

    // The imported recommendation exported again gives the first one's record block but for its own number, job
    // and name, and the re-check date, which an imported recommendation does not keep.
    const QString again = out.path() + QStringLiteral("/Again.zip");
    const TRun reexported =
        ScriptedJourney(to.path(), QStringLiteral("DemoSwitch,ExportRecommendations1"),
                        QStringLiteral("fmExportDataset: grdRecmd=2 btnSelectFile; sd: fileNameEdit=%1 buttonBox; "
                                       "fmExportDataset: btOK")
                            .arg(Esc(again)),
                        QStringLiteral("rexc-again-%1.png"));
    ASSERT_TRUE(ScriptedRunDone(reexported, 3));
    const QStringList own = {"RecNum", "JobNo", "PABRName", "StartOrRecheckedDate"};
    const QStringList first = Blocks(zip, own);
    EXPECT_EQ(first.size(), 37);
    EXPECT_EQ(Blocks(out.path() + QStringLiteral("/Again.ZIP"), own), first);
    EXPECT_EQ(Blocks(out.path() + QStringLiteral("/Again.ZIP"), QStringList(own).mid(0, 3)).filter(
                  QStringLiteral("StartOrRecheckedDate")),
              QStringList{QStringLiteral("        <StartOrRecheckedDate></StartOrRecheckedDate>")});
}

// A client that lacks the recommendation's chemical takes it from the file's lists: the demonstration's consumables
// were made without the URIs the import matches list rows by, which the export now gives them.
TEST(RecmdExchangeJourney, AChemicalTheClientLacksComesWithTheFile)
{
    QTemporaryDir from, to, out;
    const QString chosen = out.path() + QStringLiteral("/Creek advice.zip");
    ASSERT_TRUE(ScriptedRunDone(ExportCreekRecommendation(from.path(), chosen), 3));
    const QString zip = out.path() + QStringLiteral("/Creek advice.ZIP");
    ASSERT_TRUE(ScriptedRunDone(ScriptedJourney(to.path(), QStringLiteral("DemoSwitch"), QString(), QString()), 0));
    const QString file = to.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    // This client knows the chemical under another name only.
    Rows(file, QStringLiteral("UPDATE Consumables SET Consumable = 'Alpha old' WHERE Consumable = 'Alpha-Cypermethrin 100'"),
         true);
    const QString import = QStringLiteral("od: fileNameEdit=%1 buttonBox; ImportDataset: btnOk").arg(Esc(zip));
    const TRun imported = ScriptedJourney(to.path(), QStringLiteral("DemoSwitch,ImportRecommendations1"), import, QString());
    ASSERT_TRUE(ScriptedRunDone(imported, 2)) << Transcript(imported);
    EXPECT_EQ(Matching(imported.Lines, QStringLiteral("Message: Import Recommendations")),
              QStringList{QStringLiteral("Message: Import Recommendations | Please Note | Process Complete -> 6")})
        << Transcript(imported);
    EXPECT_EQ(Rows(file, QStringLiteral("SELECT K.Consumable, K.URI <> '' FROM ChemRecs C INNER JOIN Consumables K ON "
                                        "C.ConID = K.ConID WHERE C.PABRID IN (SELECT PABRID FROM PABR WHERE "
                                        "PABRType = 1 AND RecNum = 2)")),
              QStringList{QStringLiteral("Alpha-Cypermethrin 100|1")});

}

} // namespace
