// The cropping record repairs through the program itself on the demonstration data: a sowing merged in twice from
// another dataset (a copy under crop code "Q" with a fertiliser record of its own) and a fertiliser record whose
// crop code names no crop; the main menu's "Fix P2P Crop Dups" and "Fix Invalid CropCodes" are chosen and their
// questions answered Yes, and the client file is read back.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// The columns of Table in File but its counter, for copying rows with the file's own SQL.
QString CopyColumns(const QString &File, const QString &Table, const QString &Counter)
{
    QStringList columns;
    for (const QString &name : Rows(File, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(Table)))
        if (name.compare(Counter, Qt::CaseInsensitive) != 0)
            columns << u'"' + name + u'"';
    return columns.join(QStringLiteral(", "));
}

TEST(RecordRepairsJourney, ASowingMergedInTwiceAndAnInvalidCropCodeAreRepairedFromTheMainMenu)
{
    QTemporaryDir home;
    const TRun first = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    ASSERT_TRUE(QFileInfo::exists(demo));

    // The first actual sowing; its paddock-season holds no crop "Q".
    const QStringList sowing = Rows(demo, QStringLiteral("SELECT AutoRecID, PdkID, \"Year\", CropCode, JobNo FROM "
                                                         "CropRecs WHERE PABRID = 0 AND CropCode <> '#' ORDER BY "
                                                         "AutoRecID LIMIT 1"));
    ASSERT_EQ(sowing.size(), 1);
    const QStringList s = sowing[0].split(u'|');
    const QString id = s[0], pdk = s[1], year = s[2], code = s[3];
    const QString season = QStringLiteral("PdkID = %1 AND \"Year\" = '%2'").arg(pdk, year);
    ASSERT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM CropStats WHERE %1 AND CropCode = 'Q'").arg(season)),
              QStringList{"0"});
    const QString job = QString::number(Rows(demo, QStringLiteral("SELECT Max(JobNo) FROM CropRecs"))[0].toInt() + 1000);
    const auto write = [&](const QString &SQL) { EXPECT_EQ(Rows(demo, SQL, true), QStringList()) << SQL.toStdString(); };
    const QString crops = CopyColumns(demo, QStringLiteral("CropRecs"), QStringLiteral("AutoRecID"));
    write(QStringLiteral("INSERT INTO CropRecs (%1) SELECT %2 FROM CropRecs WHERE AutoRecID = %3")
              .arg(crops, QString(crops)
                              .replace(QStringLiteral("\"JobNo\""), job)
                              .replace(QStringLiteral("\"CropCode\""), QStringLiteral("'Q'"))
                              .replace(QStringLiteral("\"URI\""), QStringLiteral("'merged-sowing'")),
                   id));
    const QString stats = CopyColumns(demo, QStringLiteral("CropStats"), QStringLiteral("AutoID"));
    write(QStringLiteral("INSERT INTO CropStats (%1) SELECT %2 FROM CropStats WHERE %3 AND CropCode = '%4' LIMIT 1")
              .arg(stats, QString(stats).replace(QStringLiteral("\"CropCode\""), QStringLiteral("'Q'")), season, code));
    write(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, \"Year\", CropCode, TheDate, Area, ConID, Rate, "
                         "PABRID, URI) SELECT ClientID, %1, PdkID, \"Year\", 'Q', TheDate + 30, Area, 7, 2, 0, "
                         "'merged-fert' FROM CropRecs WHERE AutoRecID = %2")
              .arg(QString::number(job.toInt() + 1), id));
    // A fertiliser record of another paddock-season whose crop code names no crop.
    write(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, \"Year\", CropCode, TheDate, Area, ConID, Rate, "
                         "PABRID, URI) SELECT ClientID, %1, PdkID, \"Year\", 'Z', TheDate + 40, 0.5, 7, 2, 0, "
                         "'orphan-fert' FROM CropRecs WHERE AutoRecID = %2")
              .arg(QString::number(job.toInt() + 2), id));

    const TRun run = RunProgram(home.path(),
                                QStringLiteral("Update Financials=7,Backup Data=7,Fix P2P Cropping Duplicate Records=6,"
                                               "Fix Invalid CropCode assignments=6"),
                                {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                                  QStringLiteral("DemoSwitch,EnableFixupMenu1,FixP2PCropDups1,FixInvalidCropCodes1")}});
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_TRUE(Matching(run.Lines, QStringLiteral("Trap:")).isEmpty()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Fix P2P Cropping Duplicate Records | Please Note")),
              QStringList{QStringLiteral("Message: Fix P2P Cropping Duplicate Records | Please Note | Process Complete "
                                         "-> 6")})
        << Transcript(run);
    const QStringList closing =
        Matching(run.Lines, QStringLiteral("Message: Fix Invalid CropCode assignments | Please Note | Process Complete"));
    ASSERT_EQ(closing.size(), 1) << Transcript(run);
    EXPECT_TRUE(closing[0].contains(QStringLiteral("records were reset to Paddock."))) << Transcript(run);

    // The copy is gone with its crop; its fertiliser record belongs to the kept sowing's crop; the original stays.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM CropRecs WHERE JobNo = %1").arg(job)), QStringList{"0"});
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT CropCode FROM CropRecs WHERE AutoRecID = %1").arg(id)), QStringList{code});
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT CropCode FROM FertRecs WHERE URI = 'merged-fert'")), QStringList{code});
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT Count(*) FROM CropStats WHERE %1 AND CropCode = 'Q'").arg(season)),
              QStringList{"0"});
    // The record without a crop matches none by its area (0.5) and is given the whole paddock.
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT CropCode FROM FertRecs WHERE URI = 'orphan-fert'")), QStringList{"#"});
}

} // namespace
