#include "vek/animals/CSVLines.h"

#include "platform/rtl/Classes.h"
#include "vek/animals/DetailColumns.h"

namespace CSVLines {

QString GetAnimalFieldName(const QString &Caption)
{
    if (Caption.isEmpty())
        return Caption;
    if (Caption.compare(QLatin1String("Primary Breed"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("BREEDID");
    if (DetailColumns::IsFixedAnimalColumn(Caption))
        return Caption;
    const QString builtIn = DetailColumns::CaptionToColumnName(Caption);
    if (builtIn.compare(Caption, Qt::CaseInsensitive) != 0)
        return builtIn;
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, true, false, nullptr, false, captions);
    return DetailColumns::ColumnNameForCaption(Caption, names, captions);
}

} // namespace CSVLines
