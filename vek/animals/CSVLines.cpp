#include "vek/animals/CSVLines.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/DetailColumns.h"

namespace CSVLines {

QStringList SplitCSVLine(const QString &Line)
{
    QStringList values;
    if (Line.isEmpty())
        return values;
    QString value;
    bool quoted = false;
    for (const QChar c : Line) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == u',' && !quoted) {
            values << value.trimmed();
            value.clear();
        } else
            value += c;
    }
    const QString last = value.trimmed();
    if (!last.isEmpty() || Line.endsWith(u','))
        values << last;
    return values;
}

bool IsNumericText(const QString &Text)
{
    double value = 0;
    return SysUtils::TryStrToFloat(Text.trimmed(), value);
}

QString GetAnimalFieldName(const QString &Caption)
{
    if (Caption.isEmpty())
        return Caption;
    if (Caption.compare(QLatin1String("Primary Breed"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("BREEDID");
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, true, false, nullptr, false, captions);
    return DetailColumns::ColumnNameForCaption(Caption, names, captions);
}

} // namespace CSVLines
