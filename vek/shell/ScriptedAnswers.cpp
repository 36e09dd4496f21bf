#include "vek/shell/ScriptedAnswers.h"

#include "vek/shell/Errors.h"
#include "vek/shell/VekMessage.h"

#include <QHash>
#include <QTextStream>

namespace ScriptedAnswers {
namespace {

QList<int> g_answers;
QHash<QString, int> g_byCaption;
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
    g_byCaption.clear();
    g_transcript.clear();
    for (const QString &entry : Answers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
        if (equals < 0)
            g_answers << entry.trimmed().toInt();
        else
            g_byCaption.insert(entry.left(equals).trimmed(), entry.mid(equals + 1).trimmed().toInt());
    }
    VekMessage::SetPresenter([](const VekMessage::TMessageRequest &Request) {
        int answer = VekMessage::mrYes;
        if (Request.Buttons != VekMessage::TMsgButtons::OK) {
            if (g_byCaption.contains(Request.Caption))
                answer = g_byCaption.value(Request.Caption);
            else
                answer = g_answers.isEmpty() ? Request.DefaultResult : g_answers.takeFirst();
        }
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
    g_byCaption.clear();
}

QStringList Transcript()
{
    return g_transcript;
}

} // namespace ScriptedAnswers
