#include "vek/lists/LSRecDelete.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QScopeGuard>
#include <QSet>

using namespace LSJobServices;

namespace LSRecDelete {

namespace {

const QString kCaption = QStringLiteral("Delete Livestock Activity...");
const QSet<int> kWholeJobKinds = {24, 25, 26, 28, 30, 32, 33, 36, 37, 38, 40, 41, 42, 44, 48};
const QSet<int> kWhereaboutsKinds = {24, 25, 26, 28, 30, 32, 33, 36, 37, 38, 40};

void Step(const QString &Name)
{
    if (const auto &hook = Registry::Entry<TStepHook>())
        hook(Name);
}

int Ask(const QString &Heading, const QString &Text)
{
    return VekMessage::AskYesNoCancelNoDefault(kCaption, Heading, Text, VekMessage::mkQuestion, VekMessage::taCenter);
}

int FieldInt(TDataSet *DataSet, const char *Name, int Default)
{
    TField *f = DataSet->FindField(QLatin1String(Name));
    return f && !f->IsNull() ? f->AsInteger() : Default;
}

void Exec(const QString &SQL)
{
    dbUtil::ExecSQL(SQL);
}

} // namespace

int GetRecordCountForDS(const QString &SQL, int Options)
{
    try {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, Options | dbUtil::ooReRaise);
        return q->RecordCount();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("RecDelete.LSDeleteJobOrRecord.GetRecordCountForDS()"));
        return 0;
    }
}

bool LSDeleteJobOrRecord(TDataSet *DataSet)
{
    TMobPdkList list;
    Global::BeginBusyCursor();
    const int recsID = dbRecs::GetRecsIDForTableName(DataSet->Name());
    TDateTime rebuild = 0;
    TDatabase *db = dbUtil::MainDatabaseObject();
    // However the deletion ends: an open transaction is rolled back; otherwise the stock numbers are rebuilt from
    // the job's date.
    const auto leave = qScopeGuard([&] {
        if (db->InTransaction())
            db->Rollback();
        else if (rebuild > 0)
            RebuildStockNumbersFromDate(0, &list, nullptr, rebuild, true, false, false);
        Global::ResetBusyCursor();
    });

    const int jobNo = FieldInt(DataSet, "Jobno", -1);
    if (!IsValidRecordID(jobNo))
        throw Exception(QStringLiteral("RecDelete.LSDeleteJobOrRecord()\n\nLivestock Activity has no associated Job "
                                       "Number.\n\nProcess Terminated."));
    GetMobPdkListForJob(&list, jobNo, 0);
    LSWizardData().JobNo = jobNo;
    if (TField *date = DataSet->FindField(QStringLiteral("thedate")); date && !date->IsNull()) {
        LSWizardData().SetJobDate(date->AsDateTime());
        rebuild = LSWizardData().GetJobDate();
    }
    const int pdkID = FieldInt(DataSet, "pdkid", -999);
    const int mobID = FieldInt(DataSet, "mobid", -999);
    if (!Version::Flags().UseEnterprise && rebuild == 0 &&
        ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false)) {
        const TDateTime least =
            SysUtils::DateOf(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), 0));
        if (least > 0)
            rebuild = least;
    }

    const bool hasNotes = PadGlobals::JobNotesExist(jobNo);
    const QString job = QString::number(jobNo);
    int n = recsID == 31 ? GetRecordCountForDS(QStringLiteral("SELECT * FROM ls_Harvest WHERE JobNo = ") + job, 0)
                         : GetRecordCountForDS(QStringLiteral("SELECT * FROM ls_mobrecs WHERE JobNo = ") + job, 0);
    const int shearingID = recsID == 45 ? FieldInt(DataSet, "ShearingID", 0) : 0;

    QString question = QStringLiteral("\nThis record is part of a Job of %1 record(s).").arg(n) +
                       QStringLiteral("\n\nDo you wish to delete the entire Job?");
    bool matingsOfSeveral = false;
    if (recsID == 27 && n > 1 &&
        GetRecordCountForDS(QStringLiteral("SELECT * FROM ls_matesires WHERE JobNo = ") + job, 0) > 0) {
        matingsOfSeveral = true;
        question = QStringLiteral("\nAll mating records associated with this job will have to be removed.\n\nWhy : "
                                  "When you originally entered this job, you selected multiple female mobs to be "
                                  "mated with one or more sire mobs.\n\nVEK cannot determine which sire mob(s) were "
                                  "mated with which female mobs.") +
                   QStringLiteral("\n\nDo you wish to proceed?");
    }

    int linkedJob = -1, linkedClient = -1;
    if (QSet<int>{23, 28, 35, 36, 37, 38}.contains(recsID)) {
        const int linking =
            GetRecordCountForDS(QStringLiteral("SELECT JobNo FROM LS_MobStats WHERE LinkTo_JobNo = %1 UNION ALL "
                                               "SELECT JobNo FROM ls_MobRecs WHERE LinkTo_JobNo = %1")
                                    .arg(jobNo),
                                0);
        if (CompanySettings::IsPemberlo() && linking > 0) {
            std::unique_ptr<TovQuery> own = dbUtil::OpenQuery(
                QStringLiteral("SELECT LinkTo_JobNo, LinkTo_ClientID FROM LS_MobStats WHERE JobNo = %1 UNION ALL "
                               "SELECT LinkTo_JobNo, LinkTo_ClientID FROM ls_MobRecs WHERE JobNo = %1")
                    .arg(jobNo),
                dbUtil::ooReRaise);
            if (!own->IsEmpty() && !own->Field(0)->IsNull() && !own->Field(1)->IsNull()) {
                linkedJob = own->Field(0)->AsInteger();
                linkedClient = own->Field(1)->AsInteger();
            }
        }
    }

    Global::EndBusyCursor();
    int answer = VekMessage::mrNo;
    if (n > 1 || matingsOfSeveral) {
        answer = Ask(QStringLiteral("Confirmation"), question);
        if (answer == VekMessage::mrCancel)
            return false;
    }
    const auto askNotes = [] {
        return Ask(QStringLiteral("Job Notes"),
                   QStringLiteral("The Livestock Activity you are currently removing has associated Job Notes.\n\n"
                                  "Do you wish to remove these Job Notes as well?")) == VekMessage::mrYes;
    };
    // Labour and batch rows of the job's mob records (or of the given mob's only).
    const auto deleteWorkRows = [&](const QString &MobCondition) {
        const QString records = QStringLiteral("SELECT %1 FROM ls_MobRecs WHERE JobNo = ") + job + MobCondition;
        Exec(QStringLiteral("DELETE FROM LabrRecs WHERE WorkRecsKey IN (") +
             records.arg(QStringLiteral("WorkRecsKey")) + QStringLiteral(")"));
        Exec(QStringLiteral("DELETE FROM ChemRecsBatch WHERE BatchID IN (") + records.arg(QStringLiteral("BatchID")) +
             QStringLiteral(")"));
    };

    if (n > 0 && answer == VekMessage::mrYes) {
        Global::RefreshActiveForm(false);
        Global::BeginBusyCursor();
        db->StartTransaction();
        deleteWorkRows(QString());
        dbUtil::DeleteWhere(QStringLiteral("ls_mobrecs"), QStringLiteral("JobNo = ") + job);
        if (recsID == 27)
            dbUtil::DeleteWhere(QStringLiteral("ls_matesires"), QStringLiteral("JobNo = ") + job);
        if (recsID == 31)
            dbUtil::DeleteWhere(QStringLiteral("ls_Harvest"), QStringLiteral("JobNo = ") + job);
        if (hasNotes) {
            Global::EndBusyCursor();
            if (askNotes())
                dbUtil::DeleteWhere(QStringLiteral("jobnotes"), QStringLiteral("JobNo = ") + job);
            Global::BeginBusyCursor();
        }
        // The animals' clean-up belongs to the job's transaction, so a failure there undoes everything.
        DeleteAnimalRecordsForJob(recsID, jobNo, LSWizardData().GetJobDate());
        db->Commit();
        Global::EndBusyCursor();
    } else {
        if (matingsOfSeveral)
            return false;
        const bool wholeJob = kWholeJobKinds.contains(recsID);
        const QString confirm = wholeJob ? QStringLiteral("Are you sure you want to DELETE associated records for the "
                                                          "selected job?")
                                         : QStringLiteral("Are you sure you want to delete the selected record?");
        if (Ask(QStringLiteral("Confirmation"), confirm) != VekMessage::mrYes)
            return false;
        Global::RefreshActiveForm(false);
        Global::BeginBusyCursor();
        db->StartTransaction();
        if (wholeJob) {
            bool ok = true;
            if (CompanySettings::IsPemberlo() && QSet<int>{28, 36, 37, 38}.contains(recsID) && linkedJob >= 1 &&
                linkedClient >= 1)
                ok = DeleteLSJob(linkedJob, linkedClient);
            ok = ok && DeleteLSJob(jobNo, 0);
            if (!ok) {
                Global::EndBusyCursor();
                db->Rollback();
                rebuild = 0; // nothing was deleted: the stock numbers stand as they were
                return false;
            }
        } else {
            const QString mob = QStringLiteral(" AND MobID = %1 AND PdkID = %2").arg(mobID).arg(pdkID);
            deleteWorkRows(mob);
            for (const char *table : {"ls_mobrecs", "ls_mobstats", "ls_attributes"})
                dbUtil::DeleteWhere(QLatin1String(table), QStringLiteral("JobNo = ") + job + mob);
            if (recsID == 31)
                dbUtil::DeleteWhere(QStringLiteral("ls_Harvest"), QStringLiteral("JobNo = ") + job + mob);
            if (recsID == 27)
                dbUtil::DeleteWhere(QStringLiteral("ls_Matesires"),
                                    QStringLiteral("JobNo = %1 AND PdkID = %2").arg(jobNo).arg(pdkID));
        }
        if (CompanySettings::IsQuvo())
            CancelSANForJob(jobNo);
        else
            DeleteSANViaField(false, QStringLiteral("JobNo"), jobNo);
        if (hasNotes) {
            Global::EndBusyCursor();
            if (askNotes()) {
                dbUtil::DeleteWhere(QStringLiteral("jobnotes"), QStringLiteral("JobNo = ") + job);
                if (linkedJob > 0)
                    dbUtil::DeleteWhere(QStringLiteral("jobnotes"), QStringLiteral("JobNo = %1").arg(linkedJob));
            }
            Global::BeginBusyCursor();
        }
        dbUtil::DeleteWhere(QStringLiteral("LS_StockNumbers"), QStringLiteral("JobNo = ") + job);
        if (linkedJob > 0)
            dbUtil::DeleteWhere(QStringLiteral("LS_StockNumbers"), QStringLiteral("JobNo = %1").arg(linkedJob));
        DeleteAnimalRecordsForJob(recsID, jobNo, LSWizardData().GetJobDate());
        db->Commit();
        Global::EndBusyCursor();
    }

    Global::BeginBusyCursor();
    if (recsID == 45 && ProgramOptions::Flags().WoolSystem) {
        if (shearingID < 1)
            VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"),
                                       QStringLiteral("You have successfully removed a Mob - Shearing record.\n\nYour "
                                                      "Wool Book records may need to be updated to account for these "
                                                      "changes.\n\nTo do so, please select...\n\n\"Update contributing "
                                                      "mobs for the current Shearing\"\n\n..from the tools menu in the "
                                                      "Wool Book."),
                                       VekMessage::mkNote, VekMessage::taCenter);
        else
            UpdateContributingMobs(shearingID);
    }
    ListRefresh::MarkListChanged(static_cast<unsigned char>(recsID));
    ListRefresh::MarkListChanged(39);
    if (recsID == 33)
        for (const char *table : {"LS_DeathCauses", "LS_RationDetails", "LS_ReinstRationDetails"})
            dbUtil::DeleteWhere(QLatin1String(table), QStringLiteral("JobNo = ") + job);
    Global::EndBusyCursor();
    return true;
}

void DeleteAnimalRecordsForJob(int RecsID, int JobNo, TDateTime JobDate)
{
    const RecDeleteServices::TServices &services = Registry::Entry<RecDeleteServices::TServices>();
    if (!services.UseIAR || !services.UseIAR())
        return;
    const QString job = QString::number(JobNo);
    const auto run = [](const QString &Name, const QString &SQL) {
        Step(Name);
        Exec(SQL);
    };
    const QList<TJobAnimal> animals = AddJobAnimalsToList(JobNo);
    const QString placements = QStringLiteral("DELETE FROM SA_StkdPdks WHERE (JobNo=%1)").arg(JobNo);
    switch (RecsID) {
    case 24:
    case 25:
    case 32:
    case 36:
    case 37:
    case 38:
    case 40:
        run(QStringLiteral("Placements"), placements);
        if (RecsID == 25)
            run(QStringLiteral("Weights"), QStringLiteral("DELETE FROM SA_WeightRecs WHERE JobNo = ") + job);
        for (const TJobAnimal &a : animals) {
            Step(QStringLiteral("Status"));
            Whereabouts::UpdateAnimalStatus(a.AnimalID, 0, 0, RecsID == 36 ? 1 : 0, QVariant(), QString(), 0);
        }
        break;
    case 26:
    case 30:
        run(QStringLiteral("Placements"), placements);
        if (RecsID == 30)
            run(QStringLiteral("Weights"), QStringLiteral("DELETE FROM SA_WeightRecs WHERE JobNo = ") + job);
        for (const TJobAnimal &a : animals) {
            Step(QStringLiteral("Status"));
            Whereabouts::UpdateAnimalStatus(a.AnimalID, -99, -99, 0, QVariant(), QString(), 0);
        }
        break;
    case 27:
        run(QStringLiteral("Placements"), placements);
        run(QStringLiteral("Matings"),
            QStringLiteral("DELETE FROM SA_Matings WHERE JobNo = %1 AND (PregTestJobNo = 0 OR PregTestJobNo IS NULL)")
                .arg(JobNo));
        run(QStringLiteral("MatingSires"), QStringLiteral("DELETE FROM SA_MatingSires WHERE JobNo = ") + job);
        run(QStringLiteral("MatingDams"), QStringLiteral("DELETE FROM SA_MatingDams WHERE JobNo = ") + job);
        run(QStringLiteral("MatingPairs"), QStringLiteral("DELETE FROM SA_MatingPairs WHERE JobNo = ") + job);
        // Matings already tested for pregnancy stay, detached from the job.
        run(QStringLiteral("DetachMatings"),
            QStringLiteral("UPDATE SA_Matings SET JobNo = -1, SireAID = \"-1\" WHERE (JobNo = %1) AND (PregTestJobNo "
                           "> 0)")
                .arg(JobNo));
        break;
    case 29:
        run(QStringLiteral("PregTests"), QStringLiteral("DELETE FROM SA_PregTests WHERE JobNo = ") + job);
        run(QStringLiteral("LSPregTests"), QStringLiteral("DELETE FROM LS_PregTests WHERE JobNo = ") + job);
        // A mating whose own job is gone lived on only for this test and goes with it; the others stay and lose the
        // link to the test.
        run(QStringLiteral("TestedMatings"),
            QStringLiteral("DELETE FROM SA_Matings WHERE PregTestJobNo = %1 AND JobNo = -1").arg(JobNo));
        run(QStringLiteral("UnlinkMatings"),
            QStringLiteral("UPDATE SA_Matings SET PregTestJobNo = 0, PregTestDate = NULL, Pregnant = NULL, Embryo = "
                           "NULL, PredictedBirthGroup = NULL, PredictedBirthDate = NULL WHERE PregTestJobNo = ") +
                job);
        break;
    case 33:
        run(QStringLiteral("Placements"), placements);
        for (const TJobAnimal &a : animals) {
            const int code = a.Comment.trimmed().toInt();
            Step(QStringLiteral("Fates"));
            if (code == 2 || code == 4) {
                Exec(QStringLiteral("UPDATE SA_AllAnimals SET FateID = NULL, FateDate = NULL WHERE  ClientID = %1 "
                                    "AND AnimalID = %2")
                         .arg(MultiClient::CurrentClientID)
                         .arg(a.AnimalID));
                Whereabouts::UpdateAnimalStatus(a.AnimalID, 0, 0, 0, QVariant(), QString(), 0);
            } else if (code == 3 || code == 5) {
                Exec(QStringLiteral("UPDATE SA_AllAnimals SET FateID = 0, FateDate = %1 WHERE  ClientID = %2 AND "
                                    "AnimalID = %3")
                         .arg(dbUtil::DateToSQL(JobDate))
                         .arg(MultiClient::CurrentClientID)
                         .arg(a.AnimalID));
                Whereabouts::UpdateAnimalStatus(a.AnimalID, -9, -9, code == 3 ? 3 : 4, JobDate, QString(), 0);
            }
        }
        break;
    default:
        break;
    }
    run(QStringLiteral("Jobs"), QStringLiteral("DELETE FROM SA_Jobs WHERE (JobNo=%1)").arg(JobNo));
    if (kWhereaboutsKinds.contains(RecsID))
        for (const TJobAnimal &a : animals) {
            Step(QStringLiteral("Whereabouts"));
            Whereabouts::RecalculateWhereabouts(a.AnimalID);
        }
}

} // namespace LSRecDelete
