#include "vek/shell/ScriptedAnswers.h"

#include "vek/shell/Errors.h"
#include "vek/shell/VekMessage.h"

#include <QTextStream>

namespace ScriptedAnswers {
namespace {

QList<int> g_answers;
QStringList g_transcript;

QString OneLine(QString Text)
{
    return Text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QStringLiteral(" / "));
}

void Write(const QString &Line)
{
    g_transcript << Line;
    QTextStream(stderr) << Line << '\n';
}

} // namespace

void Install(const QString &Answers)
{
    g_answers.clear();
    g_transcript.clear();
    for (const QString &answer : Answers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        g_answers << answer.trimmed().toInt();
    VekMessage::SetPresenter([](const VekMessage::TMessageRequest &Request) {
        int answer = VekMessage::mrYes;
        if (Request.Buttons != VekMessage::TMsgButtons::OK)
            answer = g_answers.isEmpty() ? Request.DefaultResult : g_answers.takeFirst();
        Write(QStringLiteral("Message: ") + OneLine(Request.Caption) + QStringLiteral(" | ") +
              OneLine(Request.Heading) + QStringLiteral(" | ") + OneLine(Request.Text) + QStringLiteral(" -> ") +
              QString::number(answer));
        return answer;
    });
    Errors::SetPresenter([](const Errors::TErrorTrapRequest &Request) {
        Write(QStringLiteral("Trap: ") + OneLine(Request.Routine) + QStringLiteral(" | ") + OneLine(Request.Message));
        return int(Errors::trIgnore);
    });
}

bool InstallFromEnvironment()
{
    if (!qEnvironmentVariableIsSet("VEK_SCRIPTED_ANSWERS"))
        return false;
    Install(qEnvironmentVariable("VEK_SCRIPTED_ANSWERS"));
    return true;
}

void Uninstall()
{
    VekMessage::SetPresenter(nullptr);
    Errors::SetPresenter(nullptr);
    g_answers.clear();
}

QStringList Transcript()
{
    return g_transcript;
}

} // namespace ScriptedAnswers
