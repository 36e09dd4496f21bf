/*
 * Decides which animal details can be asked for and which of them an animal lacks. OfferedDetails
 * supplies pairs of column and caption; MissingCaptions tests them on the current row of a data
 * set, while LackingSQL narrows the query of AnimalsSQL to the animals without one detail.
 */
#include "vek/traits/MissingInformation.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/DetailColumns.h"

namespace MissingInformation {

QList<TDetail> OfferedDetails()
{
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, false, false, nullptr, false, captions);
    QList<TDetail> details;
    for (int i = 0; i < names.Count(); ++i) {
        const QString name = names[i];
        QString caption;
        if (DetailColumns::IsFixedAnimalColumn(name)) {
            if (name.compare(QLatin1String("Age"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("AgeDays"), Qt::CaseInsensitive) == 0)
                continue;
            caption = DetailColumns::GetDefaultColumnCaption(name, QString(), true);
        } else {
            // The register's column setting: the caption, then whether the column is shown.
            QString visible, v3, v4, v5;
            caption = ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_") + name, name, visible, v3, v4, v5);
            if (visible.compare(QLatin1String("True"), Qt::CaseInsensitive) != 0)
                continue;
            caption.replace(QLatin1Char('~'), QLatin1Char(' '));
        }
        details.append({name, caption});
    }
    return details;
}

QString AnimalsSQL(const QString &AnimalIDs)
{
    // AnimalIDs needs at least one ID, since an empty text leaves the IN without a value.
    return QStringLiteral("SELECT *  FROM SA_AllAnimalsDetails Where (SA_AllAnimalsDetails.AnimalID IN (%1 ))").arg(AnimalIDs);
}

QStringList MissingCaptions(TDataSet *Row, const QList<TDetail> &Details)
{
    QStringList missing;
    for (const TDetail &d : Details) {
        // A column the row does not have is passed over, not reported as missing.
        const TField *f = Row->FindField(d.Column);
        if (f && (f->IsNull() || f->AsString().trimmed().isEmpty()))
            missing << d.Caption;
    }
    return missing;
}

QString LackingSQL(const QString &AnimalsSQL, const TDetail &Detail)
{
    // The query passed in must end in its Where clause, as the one from AnimalsSQL() does, so that
    // the added AND extends it.
    return AnimalsSQL + QStringLiteral(" AND [") + Detail.Column + QStringLiteral("] IS NULL");
}

} // namespace MissingInformation
