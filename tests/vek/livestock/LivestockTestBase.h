#pragma once
// A client database made from schema/ with the livestock client of LivestockFixture, the wizard state and the
// sequenced-table list fresh for each test, and the clock at 1 August 2024.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/db/Settings.h"

#include <QDate>


class TLivestockTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Noon of 1 August 2024, a tick on at each reading (record URIs wait for the clock to move).
        Registry::Entry<dbUtil::TClock>() = [tick = 0]() mutable {
            return SysUtils::QDateToDateTime(QDate(2024, 8, 1)) + 0.5 + 1e-8 * ++tick;
        };
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        ProgramOptions::Flags().LsAutoUpdateLU = false;
        ProgramOptions::Flags().LivestockUnit = 45;
        LivestockFixture::Build();
        // The lists keep to the user's farm filter, read as a client opens.
        FarmFilterServices::RefreshFarmFilter();
    }
    void TearDown() override
    {
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
        TVekDataFixture::TearDown();
    }

    // One INSERT per row of values: the program's dialect takes one row per statement.
    void InsertRows(const QString &Head, const QStringList &Rows)
    {
        for (const QString &row : Rows)
            Exec(Head + QStringLiteral(" VALUES (") + row + QLatin1Char(')'));
    }

    static TDateTime Day(int D, int M = 7, int Y = 2024) { return SysUtils::QDateToDateTime(QDate(Y, M, D)); }

    // A move job of the mob from the paddock, saved in wizard mode; the job keeps its numbers.
    static LivestockFixture::TJob Move(int MobID, int FromPdkID, const QList<LivestockFixture::TDest> &Dests,
                                       TDateTime Date, const QString &Group)
    {
        LivestockFixture::TJob j;
        j.MobID = MobID;
        j.FromPdkID = FromPdkID;
        j.Dests = Dests;
        j.Date = Date;
        j.Group = Group;
        LivestockFixture::Apply(j, false);
        return j;
    }

    // Settings kept in the databases' Config tables (the shared ones in the register); undone by
    // ConfigFiler::FinaliseConfigFiler.
    static void UseConfigTables()
    {
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    }

    // A statement on the client file past the data services (triggers that inject faults).
    void Raw(const QString &SQL)
    {
        RawSQL(ClientFile(), SQL);
    }
};
