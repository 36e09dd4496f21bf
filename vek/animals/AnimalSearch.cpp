#include "vek/animals/AnimalSearch.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalObjects.h"

namespace AnimalSearch {

namespace {

// A pattern that matches the text itself at the start: the pattern characters stand for themselves.
QString PrefixPattern(const QString &Text)
{
    QString pattern;
    for (const QChar c : Text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('*');
}

} // namespace

QString ParentSearchSQL(const TParentCriteria &C, dbUtil::TBoundValues &Values)
{
    Values = {{QStringLiteral("Sex"), C.SexCode.toUpper()}};
    QString sql = QStringLiteral("SELECT AnimalID, ElectronicID, VisualID, OtherID, NickName, Tattoo FROM "
                                 "SA_AllAnimalsDetails WHERE (Sex = :Sex)");
    const auto add = [&](const QString &Condition, const char *Name, const QVariant &Value) {
        sql += Condition;
        Values.append({QLatin1String(Name), Value});
    };
    if (C.UseMob && C.MobID >= 0)
        add(QStringLiteral(" AND (MobID = :MobID)"), "MobID", C.MobID);
    if (C.UsePdk)
        add(QStringLiteral(" AND (PdkID = :PdkID)"), "PdkID", C.PdkID);
    if (C.UseBirthDate) {
        add(QStringLiteral(" AND (BirthDate BETWEEN :BirthFrom AND :BirthTo)"), "BirthFrom",
            double(SysUtils::DateOf(C.BirthFrom)));
        Values.append({QStringLiteral("BirthTo"), double(SysUtils::DateOf(C.BirthTo))});
    }
    if (C.UseAge) {
        add(QStringLiteral(" AND (Age BETWEEN :AgeFrom AND :AgeTo)"), "AgeFrom", C.AgeFrom);
        Values.append({QStringLiteral("AgeTo"), C.AgeTo});
    }
    if (C.UseNickname)
        add(QStringLiteral(" AND (NickName = :NickName)"), "NickName", C.Nickname);
    if (C.UseTattoo)
        add(QStringLiteral(" AND (Tattoo = :Tattoo)"), "Tattoo", C.Tattoo);
    if (C.UseStatus && C.StatusIndex >= 0) {
        if (C.StatusIndex == 8)
            sql += QStringLiteral(" AND ([Status]  <> 0)");
        else
            add(QStringLiteral(" AND ([Status] = :Status)"), "Status", C.StatusIndex);
    }
    if (C.UseVisualID)
        add(QStringLiteral(" AND (VisualID LIKE :VisualID)"), "VisualID", PrefixPattern(C.VisualID));
    if (C.UseLocation && C.Location == 0)
        sql += QStringLiteral(" AND (OffFarm = 0)");
    else if (C.UseLocation && C.Location == 1)
        sql += QStringLiteral(" AND (OffFarm <> 0)");
    if (C.UseBreed && C.BreedID >= 0)
        add(QStringLiteral(" AND (BreedID = :BreedID)"), "BreedID", C.BreedID);
    return sql;
}

std::vector<std::unique_ptr<TAnimalObj>> LoadParentHits(const TParentCriteria &Criteria)
{
    dbUtil::TBoundValues values;
    const QString sql = ParentSearchSQL(Criteria, values);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values);
    std::vector<std::unique_ptr<TAnimalObj>> hits;
    for (q->First(); !q->Eof(); q->Next()) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        a->ElectronicID = q->FieldByName(QStringLiteral("ElectronicID"))->AsString();
        a->VisualID = q->FieldByName(QStringLiteral("VisualID"))->AsString();
        a->OtherID = q->FieldByName(QStringLiteral("OtherID"))->AsString();
        a->NickName = q->FieldByName(QStringLiteral("NickName"))->AsString();
        a->Tattoo = q->FieldByName(QStringLiteral("Tattoo"))->AsString();
        hits.push_back(std::move(a));
    }
    return hits;
}

} // namespace AnimalSearch
