#pragma once
// A client database made from schema/ with the settings store, the post hook of the lists module, a mapping
// database and an administrator, for the client data update steps. Steps are taken from the list the program
// builds, by name, so a test runs exactly what the list runs.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/db/GlobalFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "vek/clients/ClientData.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dBLists.h"
#include "vek/machinery/ContactsRegister.h"

#include <memory>

class TClientDataFixture : public TGlobalFixture {
protected:
    void SetUp() override
    {
        TGlobalFixture::SetUp();
        AddModuleAliases();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("admin"), true);
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(4, QStringLiteral("VEKCBLocal"));
        UserCaps::SetUserIsAdmin(true);
        MultiClient::CurrentClientID = 3;
        // The lists module's databases carry the post hook that stamps client and URI on posted rows.
        m_lists = std::make_unique<TLists>();
        m_recalculation = Registry::Entry<ClientDataServices::TCostsAndDiaryRecalculation>();
        // The contacts updates reach the register's import as the program wires it.
        ContactsRegister::Register();
    }
    void TearDown() override
    {
        m_lists.reset();
        dBLists::FreeDataModules();
        Registry::Entry<ClientData::THorticultureFlag>() = nullptr;
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
        Registry::Entry<ClientDataServices::TImportContactsFromTable>() = nullptr;
        Registry::Entry<ClientDataServices::TViticultureDatasets>() = {};
        Registry::Entry<ClientDataServices::TCostsAndDiaryRecalculation>() = m_recalculation;
        RemoveModuleAliases();
        ConfigFiler::SetConfigUserName(QString(), false);
        TGlobalFixture::TearDown();
    }

    // Every condition that lists a step, for client 3.
    static ClientData::TClientDataConditions AllOn()
    {
        ClientData::TClientDataConditions c;
        c.ClientID = 3;
        c.VitOnlyDataset = true;
        c.Horticulture = true;
        c.VEK6DB = true;
        c.WeatherAndRainfall = true;
        return c;
    }

    // Runs the listed step of that name; fails the test when it is not listed.
    void RunStep(const QString &Name, const ClientData::TClientDataConditions &Conditions = AllOn())
    {
        for (const DataUpdates::TUpdateStep &step : ClientData::BuildClientDataSteps({}, Conditions))
            if (step.Name == Name) {
                step.Proc();
                return;
            }
        ADD_FAILURE() << "step not listed: " << Name.toStdString();
    }

    void ExecAll(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
    {
        ExecValues(SQL, Database);
    }

    // The rows of a statement, each its fields joined by "|" ("<null>" for NULL, dates as day numbers).
    QStringList Rows(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
    {
        TovQuery query;
        query.SetDatabaseName(Database);
        query.SetSQL(SQL);
        query.Open();
        QStringList rows;
        for (query.First(); !query.Eof(); query.Next()) {
            QStringList fields;
            for (int i = 0; i < query.FieldCount(); ++i) {
                TField *f = query.Field(i);
                const bool date = f->DataType() == ftDateTime || f->DataType() == ftDate;
                // Dates as their day numbers and Booleans as the stored -1 and 0, as the database holds them.
                if (f->IsNull())
                    fields << QStringLiteral("<null>");
                else if (date)
                    fields << SysUtils::FloatToStr(f->AsFloat());
                else if (f->DataType() == ftBoolean)
                    fields << (f->AsBoolean() ? QStringLiteral("-1") : QStringLiteral("0"));
                else
                    fields << f->AsString();
            }
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }

private:
    std::unique_ptr<TLists> m_lists;
    // The records' recalculation as the program's wiring left it, put back after tests that watch it.
    ClientDataServices::TCostsAndDiaryRecalculation m_recalculation;
};
