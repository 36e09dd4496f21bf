/*
 * Looks a stored use code up in a small fixed table and returns the translated caption.
 */
#include "vek/entry/panels/HarvestUse.h"

#include <QCoreApplication>

namespace HarvestUse {

QString GetHarvestUseCaption(const QString &Code)
{
    // QT_TRANSLATE_NOOP only marks the captions for extraction; the lookup below translates them,
    // under the same context name.
    static const struct {
        const char *Code, *Caption;
    } captions[] = {{"C", QT_TRANSLATE_NOOP("HarvestUse", "Sold Commercially")},
                    {"F", QT_TRANSLATE_NOOP("HarvestUse", "On Farm Stock Feed")},
                    {"S", QT_TRANSLATE_NOOP("HarvestUse", "On Farm Crop Seed")}};
    for (const auto &c : captions)
        if (Code.compare(QLatin1String(c.Code), Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("HarvestUse", c.Caption);
    return QString();
}

} // namespace HarvestUse
