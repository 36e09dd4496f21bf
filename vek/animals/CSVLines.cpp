/*
 * Turns the caption of an animal field into its database column name, and fills an animal object
 * from the stored row that a tag identifies. The caption path tries the fixed answers first and
 * only then the column lists that DetailColumns builds from the database view and the settings.
 * Those lists are kept in the caller's cache, so one cache handed to a run of captions costs one
 * read of the view.
 */
#include "vek/animals/CSVLines.h"

#include "platform/rtl/Classes.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/DetailColumns.h"
#include "vek/db/dbUtil.h"

namespace CSVLines {

QString GetAnimalFieldName(const QString &Caption)
{
    TAnimalFieldNames once;
    return GetAnimalFieldName(Caption, once);
}

QString GetAnimalFieldName(const QString &Caption, TAnimalFieldNames &Cache)
{
    if (Caption.isEmpty())
        return Caption;
    // This must come before the fixed-column test, which also knows "Primary Breed" and would
    // return it unchanged.
    if (Caption.compare(QLatin1String("Primary Breed"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("BREEDID");
    if (DetailColumns::IsFixedAnimalColumn(Caption))
        return Caption;
    const QString builtIn = DetailColumns::CaptionToColumnName(Caption);
    // An unknown caption comes back unchanged, so a difference means a match: "Visual ID" gives
    // "visualid" and ends here.
    if (builtIn.compare(Caption, Qt::CaseInsensitive) != 0)
        return builtIn;
    TStringList names, captions;
    if (!Cache.Loaded) {
        DetailColumns::GetAnimalDetailFields(names, true, false, nullptr, false, captions);
        Cache.Names.clear();
        Cache.Captions.clear();
        for (int i = 0; i < names.Count(); ++i)
            Cache.Names.append({names[i], names.Objects(i)});
        for (int i = 0; i < captions.Count(); ++i)
            Cache.Captions.append({captions[i], captions.Objects(i)});
        // Set only after both lists are copied, so a read that throws leaves the cache unloaded
        // and the next caption tries again.
        Cache.Loaded = true;
    } else {
        for (const auto &[text, number] : Cache.Names)
            names.AddObject(text, number);
        for (const auto &[text, number] : Cache.Captions)
            captions.AddObject(text, number);
    }
    return DetailColumns::ColumnNameForCaption(Caption, names, captions);
}

bool LoadAnimalByTag(int Kind, const QString &Tag, TAnimalObj &Animal)
{
    QVariant key = Tag;
    QString column = QStringLiteral("VisualID");
    if (Kind == tkElectronicID) {
        column = QStringLiteral("ElectronicID");
    } else if (Kind == tkComputerID) {
        bool ok = false;
        // " 42 " becomes the number 42 and is bound as an integer; "42a" ends here without a
        // query.
        const int id = Tag.trimmed().toInt(&ok);
        if (!ok)
            return false;
        column = QStringLiteral("AnimalID");
        key = id;
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT AnimalID, ElectronicID, VisualID, OtherID, NickName, NLISID, Tattoo, Sex FROM "
                       "SA_AllAnimals WHERE %1 = :Tag")
            .arg(column),
        {{QStringLiteral("Tag"), key}});
    if (q->IsEmpty())
        return false;
    Animal.AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
    Animal.ElectronicID = q->FieldByName(QStringLiteral("ElectronicID"))->AsString();
    Animal.VisualID = q->FieldByName(QStringLiteral("VisualID"))->AsString();
    Animal.OtherID = q->FieldByName(QStringLiteral("OtherID"))->AsString();
    Animal.NickName = q->FieldByName(QStringLiteral("NickName"))->AsString();
    Animal.NLISID = q->FieldByName(QStringLiteral("NLISID"))->AsString();
    Animal.Tattoo = q->FieldByName(QStringLiteral("Tattoo"))->AsString();
    Animal.SetSexText(q->FieldByName(QStringLiteral("Sex"))->AsString());
    return true;
}

} // namespace CSVLines
