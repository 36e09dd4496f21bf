#include "vek/clients/PreDDFRoutines.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/DataUpdates.h"
#include "vek/db/dbUtil.h"

namespace PreDDFRoutines {
namespace {

const QString kRoutine = QStringLiteral("BeforeVEKDDF");

void Trace(const QString &Text)
{
    dbUtil::DebugLogLine(Text);
}

void DropColumns(const QString &Table, const QStringList &Columns)
{
    for (const QString &column : Columns)
        dbUtil::ExecSQLNoError(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Table, column));
}

void DropSAAllAnimalFields()
{
    Trace(QStringLiteral(" Function : DropSAAllAnimalFields"));
    const QStringList columns = {QStringLiteral("BullTattoo"), QStringLiteral("DamMatingDate"),
                                 QStringLiteral("DamNextMatingDate"), QStringLiteral("MatingType")};
    DropColumns(QStringLiteral("SA_AllAnimals"), columns);
    DropColumns(QStringLiteral("AUDIT_SA_AllAnimals"), columns);
}

void DropSAAllAnimalCurrentFarm()
{
    Trace(QStringLiteral(" Function : DropSAAllAnimalCurrentFarm"));
    DropColumns(QStringLiteral("SA_AllAnimals"), {QStringLiteral("CurrentFarm")});
    DropColumns(QStringLiteral("AUDIT_SA_AllAnimals"), {QStringLiteral("CurrentFarm")});
}

void DropInvStockTakeObservedSOHGColumn()
{
    DropColumns(QStringLiteral("invStockTake"), {QStringLiteral("ObservedSOHG")});
}

void DropOverheadsSpreadMethodColumn()
{
    Trace(QStringLiteral(" Function : DropOverheadsSpreadMethodColumn"));
    DropColumns(QStringLiteral("PdkStats"), {QStringLiteral("SpreadMethod")});
}

void DropHarvestTestsReportAsAvgTypeColumn()
{
    Trace(QStringLiteral(" Function : DropHarvestTestsReportAsAvgTypeColumn"));
    DropColumns(QStringLiteral("HarvestTests"), {QStringLiteral("ReportAsAvgType")});
}

void CloseLocalConfig()
{
    Trace(QStringLiteral("Closing local Config Table"));
    ConfigFiler::CloseConfigDatabase(6);
}

} // namespace

void BeforeVEKDDF()
{
    Trace(QStringLiteral("begin Before VEK DDF"));
    try {
        const DataUpdates::TUpdateStepList steps = {
            {QStringLiteral("DropSAAllAnimalFields"), DropSAAllAnimalFields},
            {QStringLiteral("DropSAAllAnimalCurrentFarm"), DropSAAllAnimalCurrentFarm},
            {QStringLiteral("DropInvStockTakeObservedSOHGColumn"), DropInvStockTakeObservedSOHGColumn},
            {QStringLiteral("DropOverheadsSpreadMethodColumn"), DropOverheadsSpreadMethodColumn},
        };
        DropHarvestTestsReportAsAvgTypeColumn();
        DataUpdates::RunSchemaHookSteps(kRoutine, steps, 6, nullptr);
    } catch (...) {
        CloseLocalConfig();
        Trace(QStringLiteral("end Before VEK DDF"));
        throw;
    }
    CloseLocalConfig();
    Trace(QStringLiteral("end Before VEK DDF"));
}

void BeforeMappingDDF()
{
    CloseLocalConfig();
}

} // namespace PreDDFRoutines
