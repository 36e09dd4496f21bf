// The README's set-up lines followed as a new user follows them: the edition made as it says, and each command it
// names reached on the screens by the words it gives.

#include "tests/support/TestSupport.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Runs of whitespace, line breaks included, become single spaces, so the tests can match a README
// sentence wherever it wraps. A file that cannot be opened gives an empty string, which then fails
// the first match assertion.
QString Readme()
{
    QFile file(TestSupport::SourcePath(QStringLiteral("README.md")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).simplified() : QString();
}

// The built program's configuration with the Config element holding Element alone, as "leave only" asks.
QByteArray LeaveOnly(const QString &Element)
{
    QFile built(QFileInfo(ProgramFile()).dir().filePath(QStringLiteral("VEKExe.config")));
    if (!built.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(built.readAll());
    const qsizetype open = text.indexOf(QStringLiteral("<Config>"));
    const qsizetype close = text.indexOf(QStringLiteral("</Config>"));
    // This also covers a missing closing tag: indexOf gives -1, which is below any valid open.
    if (open < 0 || close < open)
        return {};
    // The opening tag is 8 characters long, so the replaced part starts right after it and ends
    // before the closing tag. With open at 100 and close at 150, the 42 characters from 108 are
    // replaced; both tags and the rest of the file stay as built.
    text.replace(open + 8, close - open - 8, QStringLiteral("\n    ") + Element + QStringLiteral("\n  "));
    return text.toUtf8();
}

// The command a run's "@list" offers under Menu whose path is Path (a caption without its "..."); empty when none.
QString Offered(const QStringList &Lines, const QString &Menu, const QString &Path)
{
    // An item line reads "Item: menu | command | path"; mid(6) drops the prefix before the split.
    // The whole run is searched, over all its lists, and the first match wins.
    for (const QString &line : Matching(Lines, QStringLiteral("Item: "))) {
        const QStringList parts = line.mid(6).split(QStringLiteral(" | "));
        if (parts.size() == 3 && parts[0] == Menu && parts[2] == Path)
            return parts[1];
    }
    return {};
}

// The README writes captions as the screens show them, while the listed paths have no dots, so
// captions pass through here before they are compared. A caption without trailing dots comes back
// unchanged.
QString Dotless(QString Caption)
{
    if (Caption.endsWith(QStringLiteral("...")))
        Caption.chop(3);
    return Caption;
}

// The items of the first "@list" of a run (before any other command), or of the one after the command Command.
QStringList ListAfter(const QStringList &Lines, const QString &Command)
{
    QStringList block;
    // With no command named, collecting starts at the first line; otherwise it waits for that
    // command's result line, which is itself skipped.
    bool in = Command.isEmpty();
    for (const QString &line : Lines) {
        if (!in) {
            in = line.startsWith(QStringLiteral("Command: ") + Command + QStringLiteral(" -> "));
            continue;
        }
        // Other lines before the first item are passed over; once an item has been taken, the
        // first line of another kind ends the block, so a later list is not mixed in.
        if (line.startsWith(QStringLiteral("Item: ")))
            block << line;
        else if (!block.isEmpty())
            break;
    }
    return block;
}

// The texts captured from the README drive the runs, so a change of wording there or of a caption
// in the program shows up here. All four runs share one home and one program folder, and their
// order matters: the country set in the second is what makes the third offer the models.
TEST(ReadmeEditionsJourney, TheVineyardModelsOpenFromThePathTheReadmeGivesInItsViticultureEdition)
{
    const QString readme = Readme();
    // The only capture is the configuration element between the backticks, which LeaveOnly puts
    // into the copied program's configuration.
    const QRegularExpressionMatch edition =
        QRegularExpression(QStringLiteral("leave only `(<UseViticulture>1</UseViticulture>)` \\(viticulture\\)"))
            .match(readme);
    ASSERT_TRUE(edition.hasMatch()) << "the README makes no viticulture edition";
    // Captures in order: 1 the demonstration's button, 2 the main dataset's button, 3 the country,
    // 4 the Configuration item, 5 and 6 the quoted names that follow it, 7 the value to choose, 8
    // the button to press, 9 and 10 the models. Adding a group shifts the numbers used below.
    const QRegularExpressionMatch path =
        QRegularExpression(
            QStringLiteral("The vineyard models are offered in the viticulture edition on the main dataset \\(the "
                           "demonstration data is no viticulture dataset: its toolbar shows \"([^\"]+)\" where the "
                           "main dataset's shows \"([^\"]+)\"\\) once the program's country is ([^:]+): "
                           "Configuration > \"([^\"]+)\" > \"([^\"]+)\", \"([^\"]+)\" \"([^\"]+)\", OK, and start the "
                           "program again\\. Then the toolbar's \"([^\"]+)\" button offers \"([^\"]+)\" and "
                           "\"([^\"]+)\"\\."))
            .match(readme);
    ASSERT_TRUE(path.hasMatch()) << "the README gives no path to the vineyard models";
    const QString demoButton = path.captured(1), mainButton = path.captured(2), country = path.captured(7),
                  customise = Dotless(path.captured(4)), button = path.captured(8);
    const QStringList models = {path.captured(9), path.captured(10)};
    // The README names both the country and the button twice; the two mentions must agree.
    EXPECT_EQ(path.captured(3), country);
    EXPECT_EQ(mainButton, button);

    QTemporaryDir home;
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"), LeaveOnly(edition.captured(1)));
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7,Cancel=6");

    // The first start, on the main dataset: the models are not offered yet; the country is chosen in the settings.
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("@list")}}, program);
    ASSERT_TRUE(first.Finished) << Transcript(first);
    // The command name is looked up by the README's caption instead of being written here, so the
    // next run can only use an item the menu really lists.
    const QString command = Offered(first.Lines, QStringLiteral("Configuration"), customise);
    ASSERT_FALSE(command.isEmpty()) << Transcript(first);
    // The leading " > " limits the match to entries below another one, as the models are on the
    // button's drop-down.
    for (const QString &model : models)
        EXPECT_TRUE(ListAfter(first.Lines, QString()).filter(QStringLiteral(" > ") + Dotless(model)).isEmpty())
            << model.toStdString();
    const TRun settings =
        RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), command},
                    {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
                     QStringLiteral("MoreGeneralSettingsForm: PageControl1=0 cbCountry=%1 btOK").arg(country)}},
                   program);
    // The count is that of the dialog entries scripted above, here one.
    ASSERT_TRUE(ScriptedRunDone(settings, 1)) << Transcript(settings);

    // The next start offers both models on the button's drop-down, each opening its window; the demonstration data
    // has the other button.
    const TRun again = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("@list")}}, program);
    ASSERT_TRUE(again.Finished) << Transcript(again);
    QStringList commands;
    QString hint;
    for (const QString &model : models) {
        const QStringList found = ListAfter(again.Lines, QString()).filter(QStringLiteral(" > ") + Dotless(model));
        // Exactly one entry is required: none would leave first() without an element, and two
        // would leave the command ambiguous.
        ASSERT_EQ(found.size(), 1) << model.toStdString() << '\n' << Transcript(again);
        const QStringList parts = found.first().mid(6).split(QStringLiteral(" | "));
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts[0], QStringLiteral("Toolbar"));
        // The part before the first " > " is the button's own path: "A > B" gives "A". The lookup
        // after the loop uses it to find the button's command name.
        hint = parts[2].section(QStringLiteral(" > "), 0, 0);
        commands << parts[1];
    }
    const QString buttonName = Offered(again.Lines, QStringLiteral("Toolbar"), hint);
    ASSERT_FALSE(buttonName.isEmpty()) << Transcript(again);
    // The scripted order matters: the button's caption is checked and the models are opened on the
    // main dataset, then DemoSwitch changes the data, and only then are the list and the other
    // caption taken.
    const TRun models_ =
        RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                   {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
                     QStringLiteral("@ScafoldForm: %1?=%2,%3,DemoSwitch,@list,@ScafoldForm: btnGAP?=%4")
                         .arg(buttonName, button, commands.join(u','), demoButton)}},
                   program);
    ASSERT_TRUE(models_.Finished) << Transcript(models_);
    EXPECT_EQ(Matching(models_.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(models_);
    EXPECT_EQ(Matching(models_.Lines, QStringLiteral("Window: ")),
              (QStringList{QStringLiteral("Window: ScafoldForm: %1?=%2 -> done").arg(buttonName, button),
                           QStringLiteral("Window: ScafoldForm: btnGAP?=%1 -> done").arg(demoButton)}))
        << Transcript(models_);
    // Each model's own window, titled as the model is.
    EXPECT_EQ(
        Matching(models_.Lines, QStringLiteral("Dialog: ")),
        (QStringList{QStringLiteral("Dialog: WizardForm | Pests and Diseases Models -> closed"),
                     QStringLiteral("Dialog: fmMeradoIrriSched | Vine Growth and Irrigation Scheduling -> closed")}))
        << Transcript(models_);
    // The title after the arrow shows that each model's command ran while the main dataset was
    // still open. The comparison is exact, including the double spaces around the tilde.
    for (const QString &name : commands)
        EXPECT_EQ(Matching(models_.Lines, QStringLiteral("Command: ") + name + QStringLiteral(" -> ")),
                  QStringList{QStringLiteral("Command: %1 -> 7.2.9  ~  Main Dataset").arg(name)})
            << Transcript(models_);
    const QStringList demo = ListAfter(models_.Lines, QStringLiteral("DemoSwitch"));
    // Without this, an empty list would let the absence checks below pass without proving
    // anything.
    ASSERT_FALSE(demo.isEmpty()) << Transcript(models_);
    // The separators on both sides match the whole command field, so a longer name that merely
    // contains this one does not count.
    EXPECT_TRUE(demo.filter(QStringLiteral(" | ") + buttonName + QStringLiteral(" | ")).isEmpty());
    for (const QString &model : models)
        EXPECT_TRUE(demo.filter(Dotless(model)).isEmpty()) << model.toStdString();
    // The main dataset is the viticulture dataset the start keeps flagged.
    EXPECT_EQ(Rows(home.path() + QStringLiteral("/Documents/VEK/VEK.mdb"),
                   QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'VitOnly'")),
              QStringList{QStringLiteral("1")});
}

} // namespace
