#include "vek/animals/AnimalLifeCycle.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

namespace AnimalLifeCycle {

namespace {

QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

void ReleaseVisualID(const QString &PreviousVisualID, const QString &VisualID)
{
    if (PreviousVisualID.isEmpty() || PreviousVisualID == VisualID)
        return;
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE SA_VIDList SET AssignedTo = NULL, Assigned = 0 WHERE VisualID = :VisualID"),
        {{QStringLiteral("VisualID"), PreviousVisualID}});
}

} // namespace

bool CheckVisualIDAvailable(const QString &VisualID, const QString &PreviousVisualID, int AnimalID, quint8 Mode,
                            int &ClientID, QString &Message)
{
    Message.clear();
    ClientID = AppContext::CurrentClientID;
    const QString vid = VisualID.toUpper();
    const QString previous = PreviousVisualID.toUpper();
    VIDFormat::LoadVIDFormat(); // the client's format of now
    QString tag;
    int year = 0, number = 0;
    VisualIDFormat::SplitVisualID(vid, tag, year, number);
    const int animal = Mode == vcCreateFreeTag ? 0 : AnimalID;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT 0 AS Part, ClientID, -1 AS Assigned, AnimalID AS AssignedTo FROM SA_AllAnimals WHERE "
                       "VisualID = :VisualID UNION ALL SELECT 1 AS Part, ClientID, Assigned, AssignedTo FROM "
                       "SA_VIDList WHERE VisualID = :TagVisualID ORDER BY Part"),
        {{QStringLiteral("VisualID"), vid}, {QStringLiteral("TagVisualID"), vid}});
    const QString quoted = QStringLiteral("\"%1\"").arg(vid);
    if (q->IsEmpty()) {
        Message = QStringLiteral("New Visual ID %1 created").arg(quoted);
        if (Mode != vcCheckOnly) {
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo, VIDTag, VIDYear, "
                               "VIDNumber, URI) VALUES (:ClientID, :VisualID, :Assigned, :AssignedTo, :VIDTag, "
                               ":VIDYear, :VIDNumber, :URI)"),
                {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                 {QStringLiteral("VisualID"), vid},
                 {QStringLiteral("Assigned"), animal > 0 && Mode != vcCreateFreeTag ? -1 : 0},
                 {QStringLiteral("AssignedTo"), animal > 0 ? QVariant(animal) : QVariant()},
                 {QStringLiteral("VIDTag"), TextOrNull(tag)},
                 {QStringLiteral("VIDYear"), VisualIDFormat::ExpandVIDYear(year)},
                 {QStringLiteral("VIDNumber"), number},
                 {QStringLiteral("URI"), URI::GenerateURI()}});
            if (Mode == vcAddAnimal || Mode == vcChangeAnimal)
                ReleaseVisualID(previous, vid);
        }
        return true;
    }
    if (Mode == vcCreateFreeTag) {
        Message = QStringLiteral("Visual ID %1 already exists").arg(quoted);
        return false;
    }
    if (q->FieldByName(QStringLiteral("Assigned"))->AsInteger() != 0) {
        if (q->FieldByName(QStringLiteral("AssignedTo"))->AsInteger() == animal)
            return true;
        Message = QStringLiteral("Visual ID %1 is already assigned to an animal").arg(quoted);
        return false;
    }
    if (Mode != vcCheckOnly) {
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE SA_VIDList SET ClientID = :ClientID, Assigned = -1, AssignedTo = :AssignedTo, "
                           "VIDTag = :VIDTag, VIDYear = :VIDYear, VIDNumber = :VIDNumber WHERE VisualID = :VisualID"),
            {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
             {QStringLiteral("AssignedTo"), animal},
             {QStringLiteral("VIDTag"), TextOrNull(tag)},
             {QStringLiteral("VIDYear"), VisualIDFormat::ExpandVIDYear(year)},
             {QStringLiteral("VIDNumber"), number},
             {QStringLiteral("VisualID"), vid}});
        ReleaseVisualID(previous, vid);
    }
    return true;
}

void EnsurePerformanceInfo(int AnimalID, TDateTime StartDate)
{
    if (AnimalID == -1 || StartDate == 0)
        return;
    if (!dbUtil::OpenBoundQuery(QStringLiteral("SELECT AnimalID FROM SA_PerformanceInfo WHERE AnimalID = :AnimalID"),
                                {{QStringLiteral("AnimalID"), AnimalID}})
             ->IsEmpty())
        return;
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_PerformanceInfo (ClientID, AnimalID, StartDate, "
                                        "PerformanceGroup) VALUES (:ClientID, :AnimalID, :StartDate, 1)"),
                         {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                          {QStringLiteral("AnimalID"), AnimalID},
                          {QStringLiteral("StartDate"), SysUtils::DateOf(StartDate)}});
}

bool AddNewAnimal(TAnimalObj &Animal, bool Place, QString &Message, TDateTime PerformanceStartDate)
{
    Message.clear();
    if (Animal.AnimalID < 1)
        Animal.AnimalID = Formulae::GetNextPrimaryID();
    if (Animal.MobID == -999)
        Animal.MobID = -99;
    Animal.VisualID = SysUtils::LeftChars(Animal.VisualID.toUpper(), 20);
    int clientID = 0;
    if (!CheckVisualIDAvailable(Animal.VisualID, QString(), Animal.AnimalID, vcAddAnimal, clientID, Message))
        return false;
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID, PdkID, Sex) "
                                        "VALUES (:ClientID, :AnimalID, :VisualID, :MobID, :PdkID, :Sex)"),
                         {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                          {QStringLiteral("AnimalID"), Animal.AnimalID},
                          {QStringLiteral("VisualID"), Animal.VisualID},
                          {QStringLiteral("MobID"), Animal.MobID},
                          {QStringLiteral("PdkID"), Animal.PdkID},
                          {QStringLiteral("Sex"), TextOrNull(Animal.GetSexCode())}});
    if (Place && Animal.MobID > 0) {
        const TDateTime start = SysUtils::EncodeDate(1901, 1, 1);
        Whereabouts::InsertSAStkdPdk(Animal.AnimalID, -1, -3, -1, start, -99, -99, Animal.MobID, Animal.PdkID, 0);
        AnimalJobs::InsertSAJob(Animal.AnimalID, -1, -3, start, -1, -1, QString(), 0, 0, 0, 0);
    }
    EnsurePerformanceInfo(Animal.AnimalID, PerformanceStartDate);
    return true;
}

} // namespace AnimalLifeCycle
