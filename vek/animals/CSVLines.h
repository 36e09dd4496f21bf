#pragma once
// The small text rules the animal file imports and exports share: a delimited line split into its values, a text
// that is a number, and the database column behind an animal field caption.

#include "vek/animals/RegisterUtils.h"

#include <QString>
#include <QStringList>

namespace CSVLines {

// The line's values: commas outside double quotes separate values, double-quote characters are dropped and each
// value is trimmed; a final empty value is kept only when the line ends with a comma; an empty line gives none.
inline QStringList SplitCSVLine(const QString &Line)
{
    return RegisterUtils::SplitCommaText(Line);
}
// The trimmed text converts to a floating-point number.
inline bool IsNumericText(const QString &Text)
{
    return RegisterUtils::IsNumberText(Text);
}
// The database column of an animal field caption: "Primary Breed" gives "BREEDID", an always-shown column is
// returned unchanged, otherwise the column of the caption as the animal detail columns or their settings name it,
// else the caption itself; an empty caption gives an empty text.
QString GetAnimalFieldName(const QString &Caption);

} // namespace CSVLines
