// The recommendation window: risk levels and actions with their colours, the chemical database buttons, the two
// text files.
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/vineyard/MeradoRecommendations.h"
#include "vek/vineyard/forms/MeradoRecommendationsForm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace MeradoRecommendations;

// Checks the recommendation window from two sides: first the plain functions that turn a model's
// result text into a caption and colours, then the form that applies them. The form takes a list
// of model number and text pairs, fills one label and one database button per model, and reaches
// other screens only through the screen registry and the log viewer's registry entry. Those two
// are program-wide, so the second test puts its own lambdas there and clears them at its end.
TEST(MeradoResults, RiskLevelsActionsAndTheBotrytisWording)
{
    // "Very LoW" giving LOW shows that case is ignored and the word may stand anywhere; "nil and
    // high" giving NIL shows that nil wins over high.
    struct {
        const char *text, *shown;
        QColor background, font;
    } risks[] = {
        {"low_risk", "LOW", Qt::yellow, QColor()},   {"Very LoW", "LOW", Qt::yellow, QColor()},
        {"nil and high", "NIL", Qt::gray, QColor()}, {"HIGH", "HIGH", Qt::red, Qt::white},
        {"", "Unavailable", Qt::white, Qt::darkGray}, {"Unknown", "Unavailable", Qt::white, Qt::darkGray},
    };
    for (const auto &r : risks) {
        const TResultStyle s = ShowRiskLevel(QString::fromLatin1(r.text));
        EXPECT_EQ(s.Text, QString::fromLatin1(r.shown)) << r.text;
        EXPECT_EQ(s.Background, r.background) << r.text;
        // An invalid QColor() in the table means the function must leave the font colour unset,
        // which differs from choosing black.
        EXPECT_EQ(s.Font, r.font) << r.text;
        EXPECT_TRUE(s.Bold);
    }
    // The word "action" alone must not turn a result red: "Take Action" does, "No action required"
    // does not.
    struct {
        const char *text;
        bool red;
    } actions[] = {{"Apply pre infection", true}, {"No action required", false}, {"Take Action", true},
                   {"Keep Monitoring", false},    {"MF at Thu. 2 November 2006", false}};
    for (const auto &a : actions) {
        const TResultStyle s = ShowAction(QString::fromLatin1(a.text));
        EXPECT_EQ(s.Text, QString::fromLatin1(a.text));
        // A row that isn't red passes with an unset background or with another colour.
        EXPECT_EQ(s.Background.isValid() && s.Background == QColor(Qt::red), a.red) << a.text;
    }
    EXPECT_EQ(BotrytisResultText(QStringLiteral("NONE")), QStringLiteral("No action required"));
    EXPECT_EQ(BotrytisResultText(QStringLiteral("unknown")), QStringLiteral("unknown"));
    EXPECT_EQ(BotrytisResultText(QStringLiteral("P-C")), QStringLiteral("Refer to explanation"));
    // Indexed by model number. Models 4 and 5 swap places (4 gives 5, 5 gives 4), and numbers
    // outside 1 to 6 give 0.
    const int types[] = {0, 1, 2, 3, 5, 4, 6, 0};
    for (int model = 0; model <= 7; ++model)
        EXPECT_EQ(GetKestrabaseTargetType(model), types[model]) << model;
}

TEST(MeradoWindow, ShowsEachResultAndOpensTheChemicalDatabaseOnItsPest)
{
    TScriptedShell shell;
    QVariantList opened;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowKestrabaseDlg"), [&](const QVariantList &Args) {
        opened = Args;
        return QVariant();
    });
    QStringList viewed;
    Registry::Entry<LogViewer::TLogViewer>().Show = [&](const QString &File, const QString &Caption, int W, int H,
                                                        bool Wrap, int) {
        viewed << QStringLiteral("%1|%2|%3x%4|%5").arg(File, Caption).arg(W).arg(H).arg(Wrap);
        return true;
    };
    // Model 4 is left out to get the unprocessed state. The list can't be const, because
    // ShowResults writes to it.
    TMeradoRecommendations list = {{1, "high_risk"}, {2, "P-C"}, {3, "Apply pre infection"}, {5, "nil"},
                                   {6, "Keep Monitoring"}};
    {
        TfmMeradoRecmd form(QStringLiteral("/m/Recommendations.txt"), QStringLiteral("/m/Explanations.txt"));
        form.ChemicalDatabaseAvailable = true;
        form.ShowResults(list);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Pests and Diseases"));
        EXPECT_EQ(form.Result(1)->text(), QStringLiteral("HIGH"));
        EXPECT_TRUE(form.Result(1)->styleSheet().contains(QColor(Qt::red).name()));
        EXPECT_EQ(form.Result(2)->text(), QStringLiteral("Refer to explanation"));
        // The reworded text for model 2 goes back into the caller's list as well as onto the
        // label.
        EXPECT_EQ(list[1].second, QStringLiteral("Refer to explanation"));
        EXPECT_TRUE(form.Result(3)->styleSheet().contains(QColor(Qt::red).name()));
        EXPECT_EQ(form.Result(5)->text(), QStringLiteral("NIL"));
        EXPECT_FALSE(form.Result(6)->styleSheet().contains(QStringLiteral("background")));
        // Light brown apple moth was not processed.
        EXPECT_EQ(form.Result(4)->text(), QStringLiteral("Not processed"));
        EXPECT_FALSE(form.ChemicalButton(4)->isEnabled());
        for (int model : {1, 2, 3, 5, 6})
            EXPECT_TRUE(form.ChemicalButton(model)->isEnabled()) << model;
        EXPECT_EQ(form.ChemicalButton(5)->toolTip(), QStringLiteral("Chemical Database for this Pest/Disease"));
        form.ChemicalButton(5)->click();
        // The screen receives the target type, not the model number: model 5 opens on 4.
        EXPECT_EQ(opened, (QVariantList{QStringLiteral("Chemical Database"), 4}));
        form.MoreDetBtn->click();
        form.SummaryBtn->click();
        EXPECT_EQ(viewed, (QStringList{"/m/Recommendations.txt|Merado Recommendations|705x520|1",
                                       "/m/Explanations.txt|Merado Recommendations|705x520|1"}));
        SaveShot(&form, QStringLiteral("merado-recommendations.png"));
    }
    // Without the chemical database the processed models' buttons stay disabled and a click does nothing.
    opened.clear();
    // Out of order on purpose: results are placed by model number, not by position. An empty text
    // reads "Unavailable", unlike a model missing from the list.
    TMeradoRecommendations second = {{4, "MF at Thu. 2 November 2006"}, {1, ""}, {5, "LOW"}};
    // Braces are needed, since parentheses would declare a function here.
    TfmMeradoRecmd form{QString(), QString()};
    form.ChemicalDatabaseAvailable = false;
    form.ShowResults(second);
    EXPECT_FALSE(form.ChemicalButton(4)->isEnabled());
    // A disabled button ignores click(), so the handler is called directly to prove that it
    // refuses by itself.
    form.btnBSClick(form.ChemicalButton(4));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(form.Result(1)->text(), QStringLiteral("Unavailable"));
    EXPECT_EQ(form.Result(4)->text(), QStringLiteral("MF at Thu. 2 November 2006"));
    SaveShot(&form, QStringLiteral("merado-recommendations-2.png"));
    // Both lambdas hold references to this test's locals and must not outlive it. Failed EXPECT
    // checks don't end the test, so the clearing still runs.
    ScafoldCommands::ResetScreens();
    Registry::Entry<LogViewer::TLogViewer>() = {};
}
