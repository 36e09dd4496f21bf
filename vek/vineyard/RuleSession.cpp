/*
 * Plays back a prepared script in place of a rule engine and writes each call to the shared log
 * before answering it. The fact list is kept per session: Reset starts it, Assert and Run add to
 * it, and Facts returns it.
 */
#include "vek/vineyard/RuleSession.h"

TScriptedRuleSession::TScriptedRuleSession(std::shared_ptr<TScript> Script, std::shared_ptr<TLog> Log)
    : m_script(std::move(Script)), m_log(std::move(Log))
{
}

void TScriptedRuleSession::Open()
{
    m_log->Calls << QStringLiteral("Open");
    m_facts.clear();
}

int TScriptedRuleSession::Load(const QString &FileName, bool AsText)
{
    m_log->Calls << QStringLiteral("Load %1 %2").arg(FileName, AsText ? QStringLiteral("text") : QStringLiteral("image"));
    return m_script->LoadResult;
}

void TScriptedRuleSession::Reset()
{
    m_log->Calls << QStringLiteral("Reset");
    // The initial fact takes number 0, so the first text asserted after a Reset prints as "f-1
    // (cover 14)".
    m_facts = {QStringLiteral("f-0     (initial-fact)")};
}

bool TScriptedRuleSession::Assert(const QString &FactText)
{
    m_log->Calls << QStringLiteral("Assert");
    m_log->Asserted << FactText;
    // A refused text is already in the log but gets no fact number.
    if (m_script->Refused.contains(FactText))
        return false;
    m_facts << QStringLiteral("f-%1     %2").arg(m_facts.size()).arg(FactText);
    return true;
}

long TScriptedRuleSession::Run(long)
{
    m_log->Calls << QStringLiteral("Run");
    // Runs before the result facts are added: if it raises, none of them appear.
    if (m_script->OnRun)
        m_script->OnRun();
    for (const QString &fact : m_script->ResultFacts)
        m_facts << QStringLiteral("f-%1     %2").arg(m_facts.size()).arg(fact);
    return m_script->Fired;
}

QStringList TScriptedRuleSession::Facts()
{
    m_log->Calls << QStringLiteral("Facts");
    return m_facts;
}

void TScriptedRuleSession::RemoveAllFacts()
{
    m_log->Calls << QStringLiteral("RemoveAllFacts");
    m_facts.clear();
}

void TScriptedRuleSession::Close()
{
    m_log->Calls << QStringLiteral("Close");
}
