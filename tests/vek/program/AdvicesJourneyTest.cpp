// Stock advice notices through the program itself on a fresh home folder, in cattle-station mode: the main menu's
// transport, yards and charges lists get a transport mode, a yard and a charge (a second mode of the same name
// refused), and the notice list opens from the main menu.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(AdvicesJourney, ThePickListsAreFilledFromTheMainMenuAndTheListOpens)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString dialogs = QStringLiteral(
        "MoreGeneralSettingsForm: cbLivestock PageControl1=3 cbCattleStation btOK; "
        // The stations page first; then transport modes, yards and other charges.
        "LS_SupplierList: btAdd1 edStations=Home%20Station btPost1 "
        "pcLists=2 btAdd3 edTransportModes=Road%20Train btPost3 btAdd3 edTransportModes=Road%20Train btPost3 "
        "btCancel3 btAdd3 edTransportModes=road%20train btPost3 "
        "pcLists=3 btAdd4 edYards=Roma btPost4 "
        "pcLists=1 btAdd2 edOtherCharges=Rail%20Freight btPost2 grab btClose; "
        "SANList: grab btnFilter; "
        "SANListFilterForm: cbStatus btOK");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
         {QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("Customise,LivestockServices1,ShowSAN")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), dialogs},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/advices-%1.png")}});
    const std::string all = run.Lines.join(u'\n').toStdString();
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    // Every scripted entry ran; the list, left standing after its filter, is closed by the run.
    QStringList done;
    for (const QString &entry : Matching(run.Lines, QStringLiteral("Dialog: ")))
        if (!entry.contains(u'|'))
            done << entry;
    EXPECT_EQ(done.size(), 4) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    // The same name again is refused; another letter case is accepted.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Transport Modes, Destination Yards and Other Charges | "
                                                 "Please Note | Transport Mode \"Road Train\" already exists"))
                  .size(),
              1)
        << all;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/VEK.mdb");
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Mode, IsCurrent FROM QV_TransportModes ORDER BY ModeID")),
              (QStringList{QStringLiteral("Road Train|-1"), QStringLiteral("road train|-1")}))
        << all;
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Yard, IsCurrent FROM QV_Yards")),
              QStringList{QStringLiteral("Roma|-1")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT OtherCharges FROM QV_OtherCharges")),
              QStringList{QStringLiteral("Rail Freight")});
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT Station FROM QV_Stations")),
              QStringList{QStringLiteral("Home Station")});
    // The filter stored for the user: every status unticked.
    const QStringList filter =
        Rows(home.path() + QStringLiteral("/Documents/VEK/ClientsAndBudgets.mdb"),
             QStringLiteral("SELECT SANListFilter FROM CurrentUsers WHERE SANListFilter IS NOT NULL"));
    ASSERT_EQ(filter.size(), 1) << all;
    EXPECT_TRUE(filter[0].contains(QStringLiteral(",Status=,"))) << filter[0].toStdString();
}

} // namespace
