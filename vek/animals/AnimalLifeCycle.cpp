#include "vek/animals/AnimalLifeCycle.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/RegisterQueries.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"

#include <QSet>

#include <cmath>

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

// A statement whose failure is of no consequence to the caller (SQLite undoes the statement alone).
void ExecIgnoringErrors(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    try {
        dbUtil::ExecBoundSQL(SQL, Values);
    } catch (const EDatabaseError &) {
    }
}

int IntOrZero(TField *Field)
{
    return Field && !Field->IsNull() ? Field->AsInteger() : 0;
}

// The animal IDs as a list of numbers for an IN clause; anything that is not a number is left out.
QString NumberList(const QStringList &IDs)
{
    QStringList numbers;
    for (const QString &id : IDs) {
        bool ok = false;
        const qint64 value = id.trimmed().toLongLong(&ok);
        if (ok)
            numbers << QString::number(value);
    }
    return numbers.join(QLatin1Char(','));
}

bool AncestorWalk(int AnimalID, int OtherAnimalID, QSet<int> &Visited)
{
    if (OtherAnimalID < 1 || Visited.contains(OtherAnimalID))
        return false;
    Visited.insert(OtherAnimalID);
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT SireAID, DamAID FROM SA_AllAnimals WHERE AnimalID = :AnimalID"),
                               {{QStringLiteral("AnimalID"), OtherAnimalID}});
    if (q->IsEmpty())
        return false;
    const int sire = IntOrZero(q->FieldByName(QStringLiteral("SireAID")));
    const int dam = IntOrZero(q->FieldByName(QStringLiteral("DamAID")));
    if (sire == AnimalID || dam == AnimalID)
        return true;
    return AncestorWalk(AnimalID, sire, Visited) || AncestorWalk(AnimalID, dam, Visited);
}

double BirthDay(int AnimalID)
{
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT BirthDate FROM SA_AllAnimals WHERE AnimalID = :AnimalID"),
                               {{QStringLiteral("AnimalID"), AnimalID}});
    if (q->IsEmpty() || q->Field(0)->IsNull())
        return 0;
    return std::trunc(q->Field(0)->AsFloat());
}

} // namespace

bool IsValidVisualID(const QString &)
{
    return true;
}

bool CheckVisualIDAvailable(const QString &VisualID, const QString &PreviousVisualID, int AnimalID, quint8 Mode,
                            int &ClientID, QString &Message)
{
    Message.clear();
    ClientID = AppContext::CurrentClientID;
    const QString vid = VisualID.toUpper();
    const QString previous = PreviousVisualID.toUpper();
    VIDFormat::EnsureVIDFormat();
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

bool CheckEIDAvailable(const QString &ElectronicID, int AnimalID, bool, QString &Message)
{
    Message.clear();
    QString eid = ElectronicID;
    eid.remove(QLatin1Char(' '));
    eid = eid.toUpper();
    if (eid.isEmpty())
        return true;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT 0 AS Part, -1 AS Assigned, AnimalID AS AssignedTo, VisualID FROM SA_AllAnimals WHERE "
                       "ElectronicID = :EID UNION ALL SELECT 1 AS Part, Assigned, AssignedTo, VisualID FROM SA_VIDList "
                       "WHERE ElectronicID = :TagEID ORDER BY Part"),
        {{QStringLiteral("EID"), eid}, {QStringLiteral("TagEID"), eid}});
    if (q->IsEmpty())
        return true;
    const int assignedTo = IntOrZero(q->FieldByName(QStringLiteral("AssignedTo")));
    if (AnimalID >= 1 && AnimalID == assignedTo)
        return true;
    if (q->FieldByName(QStringLiteral("Assigned"))->AsInteger() == 0)
        return true;
    Message = QStringLiteral("Electronic ID \"%1\" is already %2 to Visual ID \"%3\"")
                  .arg(eid, AnimalID < 1 ? QStringLiteral("allocated") : QStringLiteral("assigned"),
                       q->FieldByName(QStringLiteral("VisualID"))->AsString());
    return false;
}

void SetVIDListAssignment(const QString &VisualID, bool Assigned, int AnimalID)
{
    SetVIDListAssignmentOnly(VisualID, Assigned, AnimalID);
    if (AnimalID != 0)
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE SA_VIDList SET Assigned = 0, AssignedTo = 0 WHERE AssignedTo = "
                           ":AnimalID AND VisualID <> :VisualID"),
            {{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("VisualID"), VisualID.toUpper()}});
}

void SetVIDListAssignmentOnly(const QString &VisualID, bool Assigned, int AnimalID)
{
    dbUtil::ExecBoundSQL(
        QStringLiteral(
            "UPDATE SA_VIDList SET Assigned = :Assigned, AssignedTo = :AssignedTo WHERE VisualID = :VisualID"),
        {{QStringLiteral("Assigned"), Assigned ? -1 : 0},
         {QStringLiteral("AssignedTo"), AnimalID},
         {QStringLiteral("VisualID"), VisualID.toUpper()}});
}

namespace {
// One tag alone holds a national or electronic ID.
void SetTagOnlyValue(const QString &Column, const QString &Value, const QString &VisualID)
{
    const QString vid = VisualID.toUpper();
    if (Value.isEmpty()) {
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_VIDList SET %1 = NULL WHERE VisualID = :VisualID").arg(Column),
                             {{QStringLiteral("VisualID"), vid}});
        return;
    }
    dbUtil::ExecBoundSQL(
        QStringLiteral("UPDATE SA_VIDList SET %1 = NULL WHERE %1 = :Value AND VisualID <> :VisualID").arg(Column),
        {{QStringLiteral("Value"), Value}, {QStringLiteral("VisualID"), vid}});
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_VIDList SET %1 = :Value WHERE VisualID = :VisualID").arg(Column),
                         {{QStringLiteral("Value"), Value}, {QStringLiteral("VisualID"), vid}});
}
} // namespace

void SetVIDListNLISID(const QString &NLISID, const QString &VisualID)
{
    SetTagOnlyValue(QStringLiteral("NLISID"), NLISID, VisualID);
}

void SetVIDListEID(const QString &ElectronicID, const QString &VisualID)
{
    SetTagOnlyValue(QStringLiteral("ElectronicID"), ElectronicID, VisualID);
}

void AssignVisualIDToAnimal(int AnimalID, const QString &VisualID, const QString &NLISID, const QString &ElectronicID)
{
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        int client = 0;
        QString message;
        if (!CheckVisualIDAvailable(VisualID, QString(), AnimalID, vcChangeAnimal, client, message))
            throw Exception(message);
        if (!NLISID.isEmpty())
            SetVIDListNLISID(NLISID, VisualID);
        if (!ElectronicID.isEmpty())
            SetVIDListEID(ElectronicID, VisualID);
    });
}

void RecordVIDTransfer(int AnimalID, const QString &OldVisualID, const QString &Tag, const QString &Year,
                       const QString &Number)
{
    QString tag = Tag, year = Year, number = Number;
    if (tag.isEmpty() || year.isEmpty() || number.isEmpty()) {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT VIDTag, VIDYear, VIDNumber FROM SA_VIDList WHERE AssignedTo = :AnimalID AND "
                           "VisualID = :VisualID"),
            {{QStringLiteral("AnimalID"), AnimalID}, {QStringLiteral("VisualID"), OldVisualID.toUpper()}});
        if (!q->IsEmpty()) {
            tag = q->FieldByName(QStringLiteral("VIDTag"))->AsString();
            year = q->FieldByName(QStringLiteral("VIDYear"))->AsString();
            number = q->FieldByName(QStringLiteral("VIDNumber"))->AsString();
        }
    }
    if (year.size() > 2)
        year = year.right(2);
    InsertVIDTransferRow(AnimalID, OldVisualID, -1, year, tag, number);
}

void InsertVIDTransferRow(int AnimalID, const QString &VisualID, int ClientID, const QString &Year, const QString &Tag,
                          const QString &Number)
{
    if (VisualID.isEmpty() && Year.isEmpty() && Tag.isEmpty() && Number.isEmpty())
        return;
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO SA_VID_Transfer (ClientID, AnimalID, TransferDate, OriginalVisualID, "
                       "OriginalVID_Year, OriginalVID_Tag, OriginalVID_Number) VALUES (:ClientID, :AnimalID, :TheDate, "
                       ":VisualID, :Year, :Tag, :Number)"),
        {{QStringLiteral("ClientID"), ClientID == -1 ? AppContext::CurrentClientID : ClientID},
         {QStringLiteral("AnimalID"), AnimalID},
         {QStringLiteral("TheDate"), SysUtils::Now()},
         {QStringLiteral("VisualID"), TextOrNull(VisualID)},
         {QStringLiteral("Year"), TextOrNull(Year)},
         {QStringLiteral("Tag"), TextOrNull(Tag)},
         {QStringLiteral("Number"), TextOrNull(Number)}});
}

void InsertEIDTransferRow(int AnimalID, const QString &ElectronicID, int ClientID)
{
    if (ElectronicID.isEmpty())
        return;
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_EID_Transfer (ClientID, AnimalID, TransferDate, OriginalEID) "
                                        "VALUES (:ClientID, :AnimalID, :TheDate, :EID)"),
                         {{QStringLiteral("ClientID"), ClientID == -1 ? AppContext::CurrentClientID : ClientID},
                          {QStringLiteral("AnimalID"), AnimalID},
                          {QStringLiteral("TheDate"), SysUtils::Now()},
                          {QStringLiteral("EID"), ElectronicID}});
}

void DeletePerformanceInfo(const QString &AnimalID, TDateTime StartDate)
{
    dbUtil::ExecBoundSQL(
        QStringLiteral("DELETE FROM SA_PerformanceInfo WHERE AnimalID = :AnimalID AND StartDate = :StartDate"),
        {{QStringLiteral("AnimalID"), AnimalID.toInt()}, {QStringLiteral("StartDate"), SysUtils::DateOf(StartDate)}});
}

void EnsurePerformanceInfo(int AnimalID, TDateTime StartDate)
{
    if (AnimalID == -1 || StartDate == 0)
        return;
    if (!dbUtil::OpenBoundQuery(QStringLiteral("SELECT AnimalID FROM SA_PerformanceInfo WHERE AnimalID = :AnimalID"),
                                {{QStringLiteral("AnimalID"), AnimalID}})
             ->IsEmpty())
        return;
    InsertFirstPerformanceInfo(AnimalID, StartDate);
}

void InsertFirstPerformanceInfo(int AnimalID, TDateTime StartDate)
{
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
    bool added = false;
    // The tag row the check writes, the animal, its placement and its performance row stand or fall together.
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        int clientID = 0;
        if (!CheckVisualIDAvailable(Animal.VisualID, QString(), Animal.AnimalID, vcAddAnimal, clientID, Message))
            return;
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, MobID, PdkID, "
                                            "Sex) VALUES (:ClientID, :AnimalID, :VisualID, :MobID, :PdkID, :Sex)"),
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
        added = true;
    });
    return added;
}

namespace {
void ClearLinksTo(const QString &Condition, const dbUtil::TBoundValues &Values)
{
    for (const char *column : {"DamAID", "SireAID", "RecipientDamAID"})
        ExecIgnoringErrors(
            QStringLiteral("UPDATE SA_AllAnimals SET %1 = NULL WHERE %1 %2").arg(QLatin1String(column), Condition),
            Values);
    for (const char *column : {"SireAID", "DamAID"})
        ExecIgnoringErrors(
            QStringLiteral("UPDATE SA_Matings SET %1 = NULL WHERE %1 %2").arg(QLatin1String(column), Condition),
            Values);
}
} // namespace

bool DeleteAnimal(int AnimalID)
{
    try {
        dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
            const dbUtil::TBoundValues animal = {{QStringLiteral("AnimalID"), AnimalID}};
            ExecIgnoringErrors(QStringLiteral("DELETE FROM SA_VIDList WHERE AssignedTo = :AnimalID"), animal);
            ClearLinksTo(QStringLiteral("= :AnimalID"), animal);
            unDBDelete::DBDelAll(QStringLiteral("SA_*"), QStringLiteral("AnimalID"), QString::number(AnimalID), false,
                                 false, false, true);
        });
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("AnimalLifeCycle.DeleteAnimal()"));
        return false;
    }
    return true;
}

void DeleteAnimals(const QStringList &AnimalIDs)
{
    const QString list = NumberList(AnimalIDs);
    if (list.isEmpty())
        return;
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        ClearLinksTo(QStringLiteral("IN (%1)").arg(list), {});
        unDBDelete::DBDelAll(QStringLiteral("SA_*"), QStringLiteral("AnimalID"), list, false, true, false, true);
        dbUtil::ExecBoundSQL(
            QStringLiteral("UPDATE SA_VIDList SET Assigned = 0, AssignedTo = 0 WHERE AssignedTo IN (%1)").arg(list),
            {});
    });
}

bool IsAncestorOf(int AnimalID, int OtherAnimalID)
{
    QSet<int> visited;
    return AncestorWalk(AnimalID, OtherAnimalID, visited);
}

bool IsBornAfter(int AnimalID, int OtherAnimalID, TDateTime Date)
{
    const double first = Date > 0 ? std::trunc(double(Date)) : BirthDay(AnimalID);
    return first > BirthDay(OtherAnimalID);
}

bool CheckParent(int ChildID, int ParentID, int &Code, TDateTime ChildBirthDate)
{
    if (IsAncestorOf(ChildID, ParentID))
        Code = pcChildIsAncestor;
    else if (ChildID == ParentID)
        Code = pcSameAnimal;
    else if (IsBornAfter(ChildID, ParentID, ChildBirthDate))
        Code = pcAcceptable;
    else
        Code = pcNotBornAfter;
    return Code == pcAcceptable;
}

QString ParentRefusalText(int Code, const QString &ChildVID, const QString &ParentVID)
{
    switch (Code) {
    case pcChildIsAncestor:
        return QStringLiteral("%1 is the ancestor of %2.\r\n\r\nAn animal cannot be an ancestor of itself.")
            .arg(ChildVID, ParentVID);
    case pcSameAnimal:
        return QStringLiteral("An animal cannot be a parent of itself");
    case pcNotBornAfter:
        return QStringLiteral("A parent cannot be younger than it's offspring");
    default:
        return QString();
    }
}

int GetAnimalIDByVID(const QString &VisualID)
{
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = :VisualID"),
                               {{QStringLiteral("VisualID"), VisualID}});
    return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
}

QString GetVIDByAnimalID(int AnimalID, int)
{
    if (AnimalID < 1)
        return QString();
    return GetAnimalVID(AnimalID);
}

QString GetVIDByEID(const QString &ElectronicID, int)
{
    return RegisterQueries::FirstText(QStringLiteral("SELECT VisualID FROM SA_AllAnimals WHERE ElectronicID = :EID"),
                                      {{QStringLiteral("EID"), ElectronicID}});
}

QString GetAnimalField(int AnimalID, const QString &ColumnName)
{
    return RegisterQueries::FirstText(
        QStringLiteral("SELECT [%1] FROM SA_AllAnimals WHERE AnimalID = :AnimalID").arg(ColumnName),
        {{QStringLiteral("AnimalID"), AnimalID}});
}

QString GetAnimalSex(int AnimalID)
{
    return GetAnimalField(AnimalID, QStringLiteral("Sex"));
}

QString GetAnimalVID(int AnimalID)
{
    return GetAnimalField(AnimalID, QStringLiteral("VisualID"));
}

QString GetAnimalNickname(int AnimalID)
{
    return GetAnimalField(AnimalID, QStringLiteral("Nickname"));
}

bool LoadAnimalByIdentity(int Kind, const QString &Value, TAnimalObj &Animal)
{
    const QString column = Kind == 1   ? QStringLiteral("ElectronicID")
                           : Kind == 2 ? QStringLiteral("AnimalID")
                                       : QStringLiteral("VisualID");
    const QVariant value = Kind == 2 ? QVariant(Value.toInt()) : QVariant(Value);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT AnimalID, ElectronicID, VisualID, OtherID, NickName, NLISID, Tattoo, Sex FROM "
                       "SA_AllAnimals WHERE %1 = :Value")
            .arg(column),
        {{QStringLiteral("Value"), value}});
    if (q->IsEmpty())
        return false;
    Animal.AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
    Animal.ElectronicID = q->FieldByName(QStringLiteral("ElectronicID"))->AsString();
    Animal.VisualID = q->FieldByName(QStringLiteral("VisualID"))->AsString();
    Animal.OtherID = q->FieldByName(QStringLiteral("OtherID"))->AsString();
    Animal.NickName = q->FieldByName(QStringLiteral("NickName"))->AsString();
    Animal.NLISID = q->FieldByName(QStringLiteral("NLISID"))->AsString();
    Animal.Tattoo = q->FieldByName(QStringLiteral("Tattoo"))->AsString();
    Animal.SexText = AnimalCodes::SexCodeToText(q->FieldByName(QStringLiteral("Sex"))->AsString());
    return true;
}

} // namespace AnimalLifeCycle
