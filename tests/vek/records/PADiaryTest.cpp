// The diary's quick-reference table: the flags a full or one-day rebuild sets (actual, plan, verifiable and
// recommendation of a day; budgets and undated records none; contaminants only for Orbanvale), days stored whole
// and found by range, the rebuild in one transaction, the progress window above the row threshold, and the flag of one
// saved activity by the current kind of record.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CalcProgress.h"
#include "vek/records/PABR.h"
#include "vek/records/PADiary.h"
#include "vek/base/Registry.h"

#include <QSet>

using namespace PadGlobals;
namespace CF = CroppingFixture;

namespace {

class PADiary : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    }
    void TearDown() override
    {
        Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {};
        Version::ResetCompanySettings();
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    // The true flags of the client's row of a day, by column name.
    QSet<QString> Flags(TDateTime Day)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM PA_Diary WHERE ClientID = 1 AND TheDate = %1").arg(int(Day)),
            dbUtil::ooReRaise);
        QSet<QString> set;
        EXPECT_LE(q->RecordCount(), 1);
        for (int i = 0; i < q->FieldCount(); ++i)
            if (q->Field(i)->DataType() == ftBoolean && q->Field(i)->AsBoolean())
                set.insert(q->Field(i)->FieldName());
        return set;
    }
    QString DiaryRows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE ClientID = 1")); }
    void Chem(double Date, int PABRID = 0)
    {
        Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, TheDate) VALUES "
                            "(1, 700, 10, '2024', 'A', %1, %2)")
                 .arg(PABRID)
                 .arg(dbUtil::FloatToSQL(Date)));
    }
    // Chemical records on Count distinct days from day 1000, in one transaction.
    void ChemDays(int Count)
    {
        TovDatabase db;
        db.SetDatabaseName(QStringLiteral("ChemDays"));
        db.SetAliasName(QStringLiteral("VekLocal"));
        db.StartTransaction();
        for (int i = 0; i < Count; ++i)
            Chem(1000 + i);
        db.Commit();
    }
    const TDateTime Day = SysUtils::EncodeDate(2024, 5, 6);
};

TEST_F(PADiary, FullRebuildFlagsEveryKindAndStatusOfTheDay)
{
    CF::Build();
    Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, SundRecsrmd) VALUES (1, %1, -1)").arg(int(Day) + 3));
    ValidatePAD(0, 0, 0);
    const QSet<QString> expected = {"ChemRecs", "ChemRecsplan", "MachRecs",     "FertRecs",           "FertRecsrmd",
                                    "CropRecs", "IrriRecs",     "ManuRecs",     "ManuRecsverifiable", "HarvRecs",
                                    "HayRecs",  "FoddRecs",     "StrawRecs",    "SundRecs",           "CObsRecs",
                                    "PestRecs", "WeedRecs",     "YieldEstRecs", "PastureRecs"};
    // The budget's chemical record sets nothing; disease assessments and contaminants are not rebuilt.
    EXPECT_EQ(Flags(Day), expected);
    EXPECT_EQ(Flags(SysUtils::EncodeDate(2023, 3, 1)), QSet<QString>{"MachRecs"});
    EXPECT_EQ(DiaryRows(), "2"); // the stale row went
    Version::SetCompanyFlag("orbanvale", true);
    ValidatePAD(0, 0, 0);
    EXPECT_TRUE(Flags(Day).contains("ContaminantsRecs"));
    EXPECT_EQ(Flags(Day).size(), expected.size() + 1);
}

TEST_F(PADiary, OneDayRebuildFindsTimedRecordsAndTouchesOnlyItsDay)
{
    PABR::EnsureFixedPABRRows();
    Chem(Day + 0.75);     // a record with a time
    Chem(Day + 0.25, -1); // a plan earlier the same day
    Chem(Day + 1, -2);    // the next day
    Chem(0);              // no date: no flag
    Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, SundRecs) VALUES (1, %1, -1)").arg(int(Day)));
    Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, SundRecs) VALUES (1, %1, -1)").arg(int(Day) + 5));
    ValidatePAD(0, 0, Day + 0.5);
    EXPECT_EQ(Flags(Day), (QSet<QString>{"ChemRecs", "ChemRecsplan"}));
    EXPECT_EQ(Flags(Day + 5), QSet<QString>{"SundRecs"}); // another day untouched
    EXPECT_EQ(DiaryRows(), "2");
    ValidatePAD(0, 0, 0);
    EXPECT_EQ(Flags(Day + 1), QSet<QString>{"ChemRecsverifiable"});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate < 1")), "0");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate <> Int(TheDate)")), "0");
}

TEST_F(PADiary, ProgressOnlyAboveTheThresholdAndFailuresLeaveTheDiaryAsItWas)
{
    PABR::EnsureFixedPABRRows();
    int shown = 0, updates = 0, closed = 0, failAt = -1;
    QString firstLabel;
    Registry::Entry<PadGlobals::TCalcProgressHandlers>() = {
        [&](const QString &, const QString &, const QString &Line1, const QString &, const QString &, int, bool Close) {
            if (Close) {
                ++closed;
                return;
            }
            ++shown;
            firstLabel = Line1;
        },
        [&](int Position, const QString &, const QString &, const QString &) {
            ++updates;
            if (Position == failAt)
                throw EDatabaseError(QStringLiteral("disk went away"));
        }};
    ChemDays(ValidatePADProgressThreshold);
    ValidatePAD(0, vpShowProgress, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(DiaryRows(), QString::number(ValidatePADProgressThreshold));
    Chem(1000 + ValidatePADProgressThreshold);
    ValidatePAD(0, 0, 0); // without the option: none
    EXPECT_EQ(shown, 0);
    ValidatePAD(0, vpShowProgress, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(firstLabel, "Activities for  :");
    EXPECT_EQ(updates, ValidatePADProgressThreshold + 1);
    EXPECT_EQ(closed, 1);

    // A failure half-way: everything of the rebuild is undone, the old rows stay.
    Exec(QStringLiteral("INSERT INTO PA_Diary (ClientID, TheDate, SundRecs) VALUES (1, 5, -1)"));
    failAt = 300;
    EXPECT_THROW(ValidatePAD(0, vpShowProgress, 0), EDatabaseError);
    EXPECT_EQ(DiaryRows(), QString::number(ValidatePADProgressThreshold + 2));
    EXPECT_EQ(Flags(5), QSet<QString>{"SundRecs"});
    EXPECT_EQ(closed, 2);
    ValidatePAD(0, vpShowProgress | vpReportErrors, 0);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().first().contains(QLatin1String("PadGlobals.ValidatePAD()")));
    EXPECT_EQ(Flags(5), QSet<QString>{"SundRecs"});
}

TEST_F(PADiary, OneActivityFlaggedByTheCurrentKindOfRecord)
{
    PABR::EnsureFixedPABRRows();
    const struct {
        int mode, conversion, activity;
        const char *column; // empty: nothing written
    } cases[] = {
        {0, 0, 3, "ChemRecs"},
        {2, 0, 7, "FertRecsplan"},
        {4, 0, 9, "ManuRecsverifiable"},
        {1, 0, 11, "IrriRecsrmd"},
        {1, 2, 12, "MachRecsplan"},
        {0, 4, 14, "HarvRecsplan"},
        {2, 3, 15, "CropRecs"},
        {0, 0, 28, "DiseaseAssessmentRecs"},
        {0, 0, 29, "ContaminantsRecs"},
        {3, 0, 3, ""},
        {3, 6, 3, ""},
    };
    TDateTime day = Day;
    for (const auto &c : cases) {
        day += 1;
        PABR::Context().CurrentPABRMode = c.mode;
        PABR::Context().PABRConversion = c.conversion;
        UpdatePADiary(0, c.activity, day + 0.3);
        UpdatePADiary(0, c.activity, day + 0.6); // the same day later: the same row
        const QSet<QString> expected = *c.column ? QSet<QString>{QLatin1String(c.column)} : QSet<QString>();
        EXPECT_EQ(Flags(day), expected) << c.mode << " " << c.conversion << " " << c.activity;
    }
    PABR::ResetPABRContext();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate <> Int(TheDate)")), "0");
    EXPECT_EQ(DiaryRows(), "9");
    // Flags add up on a day's row.
    UpdatePADiary(0, 16, Day + 1);
    EXPECT_EQ(Flags(Day + 1), (QSet<QString>{"ChemRecs", "SundRecs"}));
    // No date, and an activity without a column: nothing; the latter says so.
    UpdatePADiary(0, 3, 0);
    UpdatePADiary(0, 2, Day);
    EXPECT_EQ(DiaryRows(), "9");
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.first().Heading, "Problem");
    EXPECT_TRUE(Shell.Messages.first().Text.contains(
        QLatin1String("Unknown Activity ID 2 encountered in Update Records Quick Reference")));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

} // namespace
