#pragma once
// The small text rules the animal file imports and exports share: a text that is a number and the database column
// behind an animal field caption.

#include "vek/animals/RegisterUtils.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <utility>

class TAnimalObj;

namespace CSVLines {

// The trimmed text converts to a floating-point number.
inline bool IsNumericText(const QString &Text)
{
    return RegisterUtils::IsNumberText(Text);
}
// The database column of an animal field caption: "Primary Breed" gives "BREEDID", an always-shown column is
// returned unchanged, otherwise the column of the caption as the animal detail columns or their settings name it,
// else the caption itself; an empty caption gives an empty text.
QString GetAnimalFieldName(const QString &Caption);
// The same for many captions in a row: the animal detail columns and their captions are read on the first caption
// that needs them and kept in the cache.
struct TAnimalFieldNames {
    bool Loaded = false;
    // Each text with the number the column list pairs it by.
    QList<std::pair<QString, void *>> Names, Captions;
};
QString GetAnimalFieldName(const QString &Caption, TAnimalFieldNames &Cache);

// The tag kinds LoadAnimalByTag looks up by.
enum TTagKind : int { tkVisualID = 0, tkElectronicID = 1, tkComputerID = 2 };
// Fills the animal's identities and sex from the stored animal whose visual ID, electronic ID or AnimalID (by the
// kind) equals the tag; false, the animal unchanged, when there is none (a computer ID that is no whole number
// included). The tag is bound.
bool LoadAnimalByTag(int Kind, const QString &Tag, TAnimalObj &Animal);

} // namespace CSVLines
