/*
 * Reads, checks and stores one wool brand, found by its WoolBrandID. The wool type travels as a
 * letter; TypeIndex turns it into the position that TypeLetters and TypeNames share, and
 * SaveWoolBrand uses the same lookup to store a known letter. SaveWoolBrand does not call
 * CheckBrand, so the caller has to do that first.
 */
#include "vek/advices/WoolBrands.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSBoundSQL.h"

namespace WoolBrands {

// Both arrays are read with the same index and must keep the same order: "B" and "Bellies" are
// both at 2. Entry 0 is also the fallback of TypeIndex.
const char *const TypeLetters[5] = {"F", "P", "B", "O", "L"};
const char *const TypeNames[5] = {"Fleeces", "Pieces", "Bellies", "Oddments", "Lambs"};

int TypeIndex(const QString &Letter)
{
    // Case is ignored: "b" gives 2. An empty letter matches nothing and gives 0.
    for (int i = 0; i < 5; ++i)
        if (Letter.compare(QLatin1String(TypeLetters[i]), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

bool ReadBrand(int WoolBrandID, TWoolBrand &Brand)
{
    // Reset first, so a failed read leaves WoolBrandID at -1, which SaveWoolBrand takes as a new
    // brand.
    Brand = TWoolBrand();
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT ClientID, Descr, WoolBrandID, WoolType, LongName, IsCurrent FROM LS_WoolList WHERE "
                       "WoolBrandID = :id"),
        {{QStringLiteral("id"), WoolBrandID}});
    if (q->RecordCount() != 1)
        return false;
    Brand.WoolBrandID = WoolBrandID;
    Brand.Descr = q->FieldByName(QStringLiteral("Descr"))->AsString();
    Brand.WoolType = q->FieldByName(QStringLiteral("WoolType"))->AsString();
    Brand.LongName = q->FieldByName(QStringLiteral("LongName"))->AsString();
    Brand.IsCurrent = q->FieldByName(QStringLiteral("IsCurrent"))->AsBoolean();
    return true;
}

QString CheckBrand(const TWoolBrand &Brand)
{
    const QString word = QStringLiteral("Wool Brand");
    if (Brand.Descr.trimmed().isEmpty())
        return QStringLiteral("Please specify the %1 before proceeding.").arg(word);
    // The text is compared as typed, spaces included, which is also how it is saved. The brand's
    // own ID is left out, so it does not clash with itself.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT COUNT(*) FROM LS_WoolList WHERE Descr = :descr AND WoolBrandID <> :id"),
        {{QStringLiteral("descr"), Brand.Descr}, {QStringLiteral("id"), Brand.WoolBrandID}});
    if (q->Field(0)->AsInteger() > 0)
        return QStringLiteral("%1 \"%2\" already exists").arg(word, Brand.Descr) + QStringLiteral("\n\n") +
               QStringLiteral("Please specify another %1 before proceeding.").arg(word);
    return QString();
}

void SaveWoolBrand(TWoolBrand &Brand)
{
    // "p" becomes "P" and an unknown "X" becomes "F", so one of the five letters is stored.
    const QString letter = QLatin1String(TypeLetters[TypeIndex(Brand.WoolType)]);
    const LSBoundSQL::TBinds values = {{QStringLiteral("descr"), LSBoundSQL::TextOrNull(Brand.Descr)},
                                       {QStringLiteral("type"), letter},
                                       {QStringLiteral("long"), LSBoundSQL::TextOrNull(Brand.LongName)},
                                       {QStringLiteral("current"), Brand.IsCurrent ? 1 : 0}};
    // Only -1 means new. Any other ID goes to the update, which changes nothing when no row has
    // that ID.
    if (Brand.WoolBrandID == -1) {
        const int id = Formulae::GetNextPrimaryID();
        // Brands are shared by every client: the row's client is 0, whichever client adds it. The table's own key
        // takes the brand's ID.
        LSBoundSQL::Exec(QStringLiteral("INSERT INTO LS_WoolList (WoolListID, ClientID, Descr, WoolBrandID, WoolType, "
                                        "LongName, IsCurrent) VALUES (:id, 0, :descr, :id, :type, :long, :current)"),
                         values + LSBoundSQL::TBinds{{QStringLiteral("id"), id}});
        Brand.WoolBrandID = id;
    } else {
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolList SET Descr = :descr, WoolType = :type, LongName = :long, "
                                        "IsCurrent = :current WHERE WoolBrandID = :id"),
                         values + LSBoundSQL::TBinds{{QStringLiteral("id"), Brand.WoolBrandID}});
    }
    // Hands the letter that was stored back to the caller, once the write has succeeded.
    Brand.WoolType = letter;
}

} // namespace WoolBrands
