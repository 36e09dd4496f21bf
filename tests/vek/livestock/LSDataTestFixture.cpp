// The fixture client with one job of each livestock record kind (LSDataTest.h).

#include "tests/vek/livestock/LSDataTest.h"

#include "lib/ovdata/ovData.h"
#include "vek/livestock/LSSettings.h"

using namespace LivestockFixture;

void TLSDataTest::SetUp()
{
    TLivestockTest::SetUp();
    Module = LSDataModule::GetLSData();
    // A movement of 20 rams from the yards to Top on 5 July (the engine numbers the job).
    MoveJob = Move(MobRams, Yards, {{PdkTop, 20, 0}}, Day(5), QStringLiteral("Rams"));
    // A split on 6 July: 15 rams of Top become the ewes' mob in Flat; its movement half is the split's.
    InsertRows(QStringLiteral("INSERT INTO LS_Moves (ClientID, JobNo, Sequence, TheDate, TheTime, MobID, FromPdkID, "
                              "ToPdkID, Tally, Display, [Group])"),
               {QStringLiteral("1, 901, 901, %1, 0.5, 102, 10, 11, 15, -1, 'Split'").arg(Day(6))});
    InsertRows(QStringLiteral("INSERT INTO LS_Splits (ClientID, JobNo, Sequence, TheDate, MobId, PdkId, GoneToMobID, "
                              "GoneToPdkId, Tally, [Group])"),
               {QStringLiteral("1, 901, 901, %1, 101, 10, 102, 11, 15, 'Split'").arg(Day(6))});
    InsertRows(
        QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, [Group], "
                       "ActivityID, DeathsSA, LossesSA, Sales, TotVal, MiscCosts, Purchases, CostPerHead, "
                       "CurrentMobTally, Births, DamMobID, DamTally, Transfers, Agistments, SaleGroup, Edited)"),
        {// one number change with deaths and losses, an estimated death, deaths of another operation
         QStringLiteral("1, 902, 902, %1, 103, -1, '', 1154, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0").arg(Day(7)),
         QStringLiteral("1, 903, 903, %1, 103, -1, '', 1175, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0").arg(Day(7)),
         QStringLiteral("1, 904, 904, %1, 103, -1, '', 1160, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', 0").arg(Day(7)),
         // a sale in two rows of one mob and paddock
         QStringLiteral("1, 905, 905, %1, 104, -1, '', 1170, 0, 0, 5, 500, 10, 0, 0, 0, 0, 0, 0, 0, 0, '', -1")
             .arg(Day(8)),
         QStringLiteral("1, 905, 905, %1, 104, -1, '', 1170, 0, 0, 3, 300, 6, 0, 0, 0, 0, 0, 0, 0, 0, '', -1")
             .arg(Day(8)),
         // a purchase without a current tally, births of the ewes, a transfer in, an agistment away
         QStringLiteral("1, 906, 906, %1, 105, 12, 'Bought', 1150, 0, 0, 0, 500, 20, 10, 50, 0, 0, 0, 0, 0, 0, '', 0")
             .arg(Day(9)),
         QStringLiteral("1, 907, 907, %1, 104, 11, '', 1162, 0, 0, 0, 0, 0, 0, 0, 0, 4, 102, 8, 0, 0, '', 0")
             .arg(Day(9)),
         QStringLiteral("1, 908, 908, %1, 105, 13, '', 1171, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 6, 0, '', 0")
             .arg(Day(10)),
         QStringLiteral("1, 909, 909, %1, 105, 13, '', 1172, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -2, 'E', 0")
             .arg(Day(10))});
    InsertRows(QStringLiteral("INSERT INTO LS_MobRecs (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, ActivityID, "
                              "Tally, RateHd, Cost, TtlCst, [Group], IsCrutching)"),
               {QStringLiteral("1, 910, 910, %1, 101, 10, 5, 20, 2, 1.5, 30, '', 0").arg(Day(11)),
                QStringLiteral("1, 911, 911, %1, 101, 10, 1, 20, 0.5, 0, 12, '', 0").arg(Day(11)),
                QStringLiteral("1, 912, 912, %1, 101, 10, 14, 20, 0, 0, 40, '', -1").arg(Day(11)),
                QStringLiteral("1, 913, 913, %1, 102, 11, -2, 15, 80, 0, 0, '', 0").arg(Day(11)),
                // a mating of the ewes with 4 % sires at 2.00 a head in the autumn season
                QStringLiteral("1, 916, 916, %1, 102, 11, -1, 15, 4, 2, 30, '', 0").arg(Day(11))});
    Exec(QStringLiteral("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason, LivestockTypeID, IsCurrent) "
                        "VALUES (7, 1, 'Autumn 2024', 1, True)"));
    Exec(QStringLiteral("UPDATE LS_MobRecs SET MatingID = 7 WHERE JobNo = 916"));
    InsertRows(QStringLiteral("INSERT INTO LS_Attributes (ClientID, JobNo, Sequence, TheDate, MobID, PdkID, [Group], "
                              "DSE, CS, BW, BCDExcept, Display, TallyWeighed)"),
               {QStringLiteral("1, 914, 914, %1, 101, 10, '', 1.2, 3, 55, 'B', 0, 12").arg(Day(12))});
    InsertRows(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, Sequence, TheDate, InDate, MobID, PdkID, "
                              "Tally, [Current], BCDExcept, [Group], BodyWgt, CsIn, DSE)"),
               {QStringLiteral("1, 915, 915, %1, %1, 103, 12, -3, -1, '#', 'Short', 0, 0, 0").arg(Day(13)),
                QStringLiteral("1, 914, 914, %1, %1, 101, 10, 20, 0, 'B', '', 55, 3, 1.2").arg(Day(12))});
}

void TLSDataTest::TearDown()
{
    delete LSData;
    TLivestockTest::TearDown();
}

QStringList TLSDataTest::Rows(const QString &Name, const QString &Columns, const QString &Filter)
{
    TDataSet *ds = LSData->FindDataset(Name);
    if (!ds)
        return {QStringLiteral("no dataset ") + Name};
    ds->Close();
    ds->SetFilter(Filter);
    ds->SetFiltered(!Filter.isEmpty());
    ds->Open();
    QStringList rows;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList row;
        for (const QString &c : Columns.split(u','))
            row << (ds->FieldByName(c.trimmed())->IsNull() ? QStringLiteral("-")
                                                           : ds->FieldByName(c.trimmed())->AsString());
        rows << row.join(u'|');
    }
    ds->SetFiltered(false);
    return rows;
}
