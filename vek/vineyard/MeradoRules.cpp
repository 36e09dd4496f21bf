// Rule sessions of the vineyard models: the text form of facts, the session's order of calls and the reading of
// the facts the rules left.
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"

#include <QFileInfo>

using namespace SysUtils;

namespace MeradoWeatherAndModels {

namespace {

// The engine takes a fact text of at most this many characters.
constexpr int kMaxFactText = 50;

// The characters up to Stop (or the end) from Pos on; Pos moves past the stop character.
QString ExtractUntilChar(const QString &Line, qsizetype &Pos, QChar Stop)
{
    const qsizetype at = Line.indexOf(Stop, Pos);
    const qsizetype end = at < 0 ? Line.size() : at;
    const QString part = Line.mid(Pos, end - Pos);
    Pos = at < 0 ? Line.size() : at + 1;
    return part;
}

void ShowMissingValue(const QString &Caption, const QString &Name)
{
    VekMessage::ShowMessageBox(
        Caption, QStringLiteral("Please Note"),
        Format(QStringLiteral("The Expert system cannot provide a reliable result due to some input data being "
                              "invalid.\n\nFact : %s - does not have a valid value.\n\nPlease update your current "
                              "settings for this Pest/Disease before proceeding."),
               dbUtil::Quote(Name)),
        VekMessage::mkNote, VekMessage::taCenter);
}

} // namespace

QString MakeFactText(const QString &Name, const QString &Value)
{
    return QLatin1Char('(') + Name + QLatin1Char(' ') + Value + QLatin1Char(')');
}

QString EncodeFactValue(const QString &Value)
{
    QString v = Value;
    for (const QChar c : QStringLiteral(" ,\\."))
        v.replace(c, QLatin1Char('_'));
    return v;
}

QString DecodeFactValue(const QString &Value)
{
    QString v = Value;
    return v.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString BoolToFactText(bool Value)
{
    return Value ? QStringLiteral("T") : QStringLiteral("F");
}

bool FactTextToBool(const QString &Text)
{
    return Text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

QString ParseFactValue(const QString &Line)
{
    qsizetype pos = 0;
    ExtractUntilChar(Line, pos, QLatin1Char('('));
    ExtractUntilChar(Line, pos, QLatin1Char(' '));
    return ExtractUntilChar(Line, pos, QLatin1Char(')'));
}

QString GetFactValue(const QStringList &List, const QString &Name, const QString &Default)
{
    const QString wanted = QLatin1Char('(') + Name;
    for (const QString &line : List)
        if (line.contains(wanted, Qt::CaseInsensitive)) {
            const QString value = ParseFactValue(line);
            return value.isEmpty() ? Default : value;
        }
    return Default;
}

// ---- The session

TRuleSession::TRuleSession(const QString &Caption, TCloseKind CloseKind) : m_caption(Caption), m_closeKind(CloseKind)
{
    m_engine = Settings().NewRuleSession ? Settings().NewRuleSession() : NewClipsRuleSession();
    m_engine->Open();
    m_open = true;
}

TRuleSession::~TRuleSession()
{
    try {
        Close();
    } catch (...) {
        // A close that fails after a failed run must not hide the run's own error.
    }
}

bool TRuleSession::LoadRuleFile(const QString &FileName)
{
    const bool asText = QFileInfo(FileName).suffix().compare(QLatin1String("clp"), Qt::CaseInsensitive) == 0;
    // A text file with a syntax error loads the rules before the error and answers -1: only a whole load counts.
    return m_engine->Load(FileName, asText) == 1;
}

void TRuleSession::Begin(const QString &RuleFile)
{
    const QString path = RulesFolder() + RuleFile;
    if (!LoadRuleFile(path))
        throw Exception(m_caption + QStringLiteral("\n\nUnable to Load Clips file...\n\n") + path);
    Reset();
}

void TRuleSession::Reset()
{
    m_engine->Reset();
}

bool TRuleSession::AssertFact(const QString &Caption, const QString &Name, const QString &Value)
{
    const QString text = MakeFactText(Name, Value);
    if (Value.isEmpty() || text.size() > kMaxFactText || !m_engine->Assert(text)) {
        ShowMissingValue(Caption, Name);
        return false;
    }
    return true;
}

bool TRuleSession::AssertText(const QString &FactText)
{
    return FactText.size() <= kMaxFactText && m_engine->Assert(FactText);
}

int TRuleSession::RunRules()
{
    return int(m_engine->Run(-1));
}

int TRuleSession::ReadAllFacts(QStringList &List)
{
    List = m_engine->Facts();
    return int(List.size());
}

void TRuleSession::Close()
{
    if (!m_open)
        return;
    m_open = false;
    try {
        if (m_closeKind == ckResetAndRemove)
            m_engine->Reset();
        m_engine->RemoveAllFacts();
    } catch (...) {
        m_engine->Close();
        throw;
    }
    m_engine->Close();
}

} // namespace MeradoWeatherAndModels
