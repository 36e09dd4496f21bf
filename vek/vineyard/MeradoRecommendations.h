#pragma once
// The outcome of a pest and disease recommendation run as the recommendation window shows it: the risk levels
// and actions with their colours, the botrytis wording and the chemical database's pest numbering.

#include <QColor>
#include <QString>

namespace MeradoRecommendations {

// How one result is shown. An invalid colour leaves the field's own (the background as designed, the window-text
// font colour where the font is invalid too).
struct TResultStyle {
    QString Text;
    QColor Background;
    QColor Font;
    bool Bold = true;
};
// "NIL" grey, "LOW" yellow, "HIGH" red with a white font, tested in that order on the upper-case text; anything
// else "Unavailable" in grey text on white.
TResultStyle ShowRiskLevel(const QString &Text);
// The text as given; red with a white font when it asks to apply something or to take action.
TResultStyle ShowAction(const QString &Text);
// The botrytis action as the window shows it: "none" is "No action required", "unknown" stays, any other code
// "Refer to explanation".
QString BotrytisResultText(const QString &Text);
// The chemical database's pest type of a model (light brown apple moth and powdery mildew swap); 0 for others.
int GetKestrabaseTargetType(int ModelID);

} // namespace MeradoRecommendations
