/*
 * Turns the plain result texts and model numbers of a recommendation run into display styles,
 * wording and pest numbers; the functions are independent and keep no state.
 */
#include "vek/vineyard/MeradoRecommendations.h"

namespace MeradoRecommendations {

TResultStyle ShowRiskLevel(const QString &Text)
{
    const QString upper = Text.toUpper();
    // These are substring tests and the first hit wins: "low to high" is shown as LOW, and an
    // empty text falls through to Unavailable.
    if (upper.contains(QLatin1String("NIL")))
        return {QStringLiteral("NIL"), QColor(Qt::gray), QColor(), true};
    if (upper.contains(QLatin1String("LOW")))
        return {QStringLiteral("LOW"), QColor(Qt::yellow), QColor(), true};
    if (upper.contains(QLatin1String("HIGH")))
        return {QStringLiteral("HIGH"), QColor(Qt::red), QColor(Qt::white), true};
    // The grey-text colour of the window's palette.
    return {QStringLiteral("Unavailable"), QColor(Qt::white), QColor(Qt::darkGray), true};
}

TResultStyle ShowAction(const QString &Text)
{
    const QString lower = Text.toLower();
    // Matches anywhere in the text, so "Applying now" turns red but "applied" does not.
    if (lower.contains(QLatin1String("apply")) || lower.contains(QLatin1String("take action")))
        return {Text, QColor(Qt::red), QColor(Qt::white), true};
    return {Text, QColor(), QColor(), true};
}

QString BotrytisResultText(const QString &Text)
{
    if (Text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("No action required");
    if (Text.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
        return Text;
    // Also reached by an empty text, since both tests above compare the whole text.
    return QStringLiteral("Refer to explanation");
}

int GetKestrabaseTargetType(int ModelID)
{
    switch (ModelID) {
    case 1:
    case 2:
    case 3:
    case 6:
        return ModelID;
    case 4:
        return 5;
    case 5:
        return 4;
    default:
        return 0;
    }
}

} // namespace MeradoRecommendations
