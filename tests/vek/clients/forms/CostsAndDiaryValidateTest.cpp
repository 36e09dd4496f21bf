// The validation list of records changed by upgrade steps: each entry's costs and diary day recomputed in the
// client that owns it, with client switches as needed and back, on client databases made from schema/.
#include "tests/vek/clients/SwitchFixture.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/records/CostsAndDiaryValidate.h"
#include "vek/records/FPYStatsCosts.h"

#include <QRegularExpression>

using namespace MultiClient;

namespace {

constexpr int Pdk = 10;
const QString Season = QStringLiteral("2024");
const TDateTime Day = 45366; // 15/03/2024
constexpr std::uint16_t SwitchOpts = 4098;

class CostsAndDiaryValidate : public TSwitchFixture {
protected:
    void SetUp() override
    {
        TSwitchFixture::SetUp();
        Register(5, QStringLiteral("Jones Farming"), QStringLiteral("CLIENT5.MDB"));
        Register(9, QStringLiteral("Gone Away"), QStringLiteral("CLIENT9.MDB")); // no file: its switch fails
        ASSERT_TRUE(QFile::copy(ClientFile(), Data + QStringLiteral("Clients/CLIENT5.MDB")));
        ASSERT_TRUE(QFile::copy(MappingTemplate(), Data + QStringLiteral("Clients/MAP5.MDB")));
        // Each client holds a spray record of its own, changed "behind the summaries' back".
        for (const auto &[client, file, cost] :
             {std::tuple{1, QStringLiteral("VEK.mdb"), 100}, std::tuple{3, QStringLiteral("Clients/CLIENT3.MDB"), 30},
              std::tuple{5, QStringLiteral("Clients/CLIENT5.MDB"), 50}})
            Write(Data + file, QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, "
                                              "PABRID, TheDate, TotCst) VALUES (%1, 1, %2, '%3', '#', 10, 0, %4, %5)")
                                   .arg(client)
                                   .arg(Pdk)
                                   .arg(Season)
                                   .arg(Day)
                                   .arg(cost));
        for (const QString &file :
             {QStringLiteral("VEK.mdb"), QStringLiteral("Clients/CLIENT3.MDB"), QStringLiteral("Clients/CLIENT5.MDB")})
            Write(Data + file, QStringLiteral("INSERT INTO PABR (PABRID, ClientID, PABRType) VALUES (0, 0, 0)"));
        ASSERT_TRUE(SwitchToDB(1, {}, {}, nullptr));
        ClearTrace();
    }
    void Write(const QString &File, const QString &SQL)
    {
        const QString alias = QStringLiteral("ClientUnderTest");
        ovData::ovSession()->AddStandardAlias(alias, File);
        Exec(SQL, alias);
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(alias);
    }
    void ClearTrace() { QFile::remove(dbUtil::DebugLogFileName()); }
    // The clients switched to, in order, since the trace was cleared.
    QList<int> Switches()
    {
        QList<int> ids;
        static const QRegularExpression requested(QStringLiteral("SetVekClient\\(\\).*Requested ID (\\d+)"));
        for (const QString &line : Trace().split(QLatin1Char('\n')))
            if (const auto m = requested.match(line); m.hasMatch())
                ids << m.captured(1).toInt();
        return ids;
    }
    // The chemical total and the diary's spray flag of the open client's paddock-season and day.
    QString Chem() { return Open(QStringLiteral("SELECT Chem FROM fpystats WHERE PdkID = 10 AND [Year] = '2024'")); }
    QString Diary()
    {
        return Open(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate = %1 AND ChemRecs <> 0").arg(Day));
    }
    static dbRecs::TRecsIDSet Chemicals() { return dbRecs::TRecsIDSet().set(FPYStatsCosts::rkChem); }
    void AddFor(TCostsAndDiaryValidateObjList &List, int Client)
    {
        List.Add(Client, 1, Day, Pdk, Season, QStringLiteral("#"), 10, Chemicals());
    }
};

} // namespace

TEST_F(CostsAndDiaryValidate, EntriesOfTheOpenClientNeedNoSwitch)
{
    TCostsAndDiaryValidateObjList list;
    list.ProcessList(SwitchOpts, 0, nullptr); // an empty list does nothing
    AddFor(list, 1);
    AddFor(list, 1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->ClientID, 1);
    EXPECT_EQ(list.Items(1)->Year, Season);
    EXPECT_TRUE(list.Items(1)->RecsIDs.test(FPYStatsCosts::rkChem));
    list.ProcessList(SwitchOpts, 0, nullptr);
    EXPECT_TRUE(Switches().isEmpty());
    EXPECT_EQ(CurrentClientID, 1);
    EXPECT_EQ(Chem(), "100");
    EXPECT_EQ(Diary(), "1");
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(CostsAndDiaryValidate, OtherClientsAreSwitchedToInListOrderAndBack)
{
    TCostsAndDiaryValidateObjList list;
    // Not grouped by client: 3, 5, 3 switches three times before going back.
    for (int client : {3, 5, 3, 1})
        AddFor(list, client);
    list.ProcessList(SwitchOpts, 0, nullptr);
    EXPECT_EQ(Switches(), (QList<int>{3, 5, 3, 1})) << Trace().toStdString();
    EXPECT_EQ(CurrentClientID, 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    // Each client's own summary and diary day were rebuilt in its own file.
    for (const auto &[client, chem] : {std::pair{1, "100"}, std::pair{3, "30"}, std::pair{5, "50"}}) {
        SCOPED_TRACE(client);
        ASSERT_TRUE(SwitchToDB(client, {}, {}, nullptr));
        EXPECT_EQ(Chem(), chem);
        EXPECT_EQ(Diary(), "1");
    }
}

TEST_F(CostsAndDiaryValidate, AFailedSwitchNamesTheClientEndsOnTheStartAndKeepsEarlierEntries)
{
    TCostsAndDiaryValidateObjList list;
    for (int client : {5, 5, 9, 3})
        AddFor(list, client);
    try {
        list.ProcessList(SwitchOpts, 0, nullptr);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PadGlobals.TCostsAndDiaryValidateObjList.ProcessList() failed "
                                              "switching to ClientID : 9"));
    }
    EXPECT_EQ(Switches(), (QList<int>{5, 9, 1}));
    EXPECT_EQ(CurrentClientID, 1);
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(Chem(), "<none>"); // client 1 had no entry
    ASSERT_TRUE(SwitchToDB(5, {}, {}, nullptr));
    EXPECT_EQ(Chem(), "50");
    EXPECT_EQ(Diary(), "1");
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr));
    EXPECT_EQ(Chem(), "<none>"); // after the failure nothing more was done
}

TEST_F(CostsAndDiaryValidate, TheClientDataUpdatesReachTheListUnlessAHandlerIsInstalled)
{
    ClientDataServices::TCostsAndDiaryValidateItem item;
    item.ClientID = 3;
    item.RecsID = FPYStatsCosts::rkChem;
    item.Area = 10;
    item.CropCode = QStringLiteral("#");
    item.Year = Season;
    item.PdkID = Pdk;
    item.TheDate = Day;
    ClientDataServices::ProcessCostsAndDiary({item});
    EXPECT_EQ(Switches(), (QList<int>{3, 1}));
    EXPECT_TRUE(Trace().contains(QLatin1String("Switch Options : soFastSwitch, soBypassSetMainPanelNil")));
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr));
    EXPECT_EQ(Chem(), "30");
    EXPECT_EQ(Diary(), "1");
}

namespace {

TEST_F(CostsAndDiaryValidate, AFailedWayBackAfterACompleteWalkIsTold)
{
    // Started on client 3, whose file is gone by the time the walk comes back to it.
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr));
    ASSERT_TRUE(QFile::rename(Data + QStringLiteral("Clients/CLIENT3.MDB"), Data + QStringLiteral("Clients/GONE.MDB")));
    TCostsAndDiaryValidateObjList list;
    AddFor(list, 5);
    try {
        list.ProcessList(SwitchOpts, 0, nullptr);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("PadGlobals.TCostsAndDiaryValidateObjList.ProcessList() failed "
                                              "switching to ClientID : 3"));
    }
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(CurrentClientID, 5);
    EXPECT_EQ(Chem(), "50");
}

} // namespace
