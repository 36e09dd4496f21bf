#pragma once
// The rule engine behind the vineyard models: one session loads a rule file, takes the facts of one case as text,
// runs the rules and gives back every fact in its printed form. The engine itself (CLIPS) sits behind
// IRuleSession so that the runs can be tested against scripted answers; TScriptedRuleSession is that stand-in.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class IRuleSession {
public:
    virtual ~IRuleSession() = default;
    // A fresh engine for this session.
    virtual void Open() = 0;
    // Clears the engine and loads the rules: as text (the engine's answer: 1 loaded, 0 not found, -1 a syntax
    // error) or as a saved image (1 loaded, 0 refused).
    virtual int Load(const QString &FileName, bool AsText) = 0;
    virtual void Reset() = 0;
    // False when the engine made no fact of the text.
    virtual bool Assert(const QString &FactText) = 0;
    // Runs until no rule is left (Limit -1); the number of rules fired.
    virtual long Run(long Limit) = 0;
    // Every fact in the engine's order, in its printed form ("f-1     (cover 14)").
    virtual QStringList Facts() = 0;
    virtual void RemoveAllFacts() = 0;
    // Ends the session's engine.
    virtual void Close() = 0;
};

// The CLIPS engine: one environment per session, its output sent to the trace log.
std::unique_ptr<IRuleSession> NewClipsRuleSession();
// Saves the rules loaded from a text rule file as an image the engine's Bload reads. False when the text does not
// load or the image cannot be written.
bool BsaveRuleFile(const QString &TextFile, const QString &ImageFile);

// A rule session whose answers are scripted: it records every call and asserted fact text and gives back the
// scripted facts after a run.
class TScriptedRuleSession : public IRuleSession {
public:
    struct TScript {
        int LoadResult = 1;
        long Fired = 1;
        // Printed forms added to the asserted ones after a run.
        QStringList ResultFacts;
        // Fact texts the "engine" does not parse.
        QStringList Refused;
        // What the rules do outside the engine during a run (the files they write); may raise.
        std::function<void()> OnRun;
    };
    struct TLog {
        QStringList Calls;    // "Open", "Load <file> text|image", "Reset", "Assert", "Run", "Facts", ...
        QStringList Asserted; // fact texts in order
    };
    // Answers from Script (looked up at every open, so one script may serve many sessions); the log is shared
    // by every session made from the same log.
    TScriptedRuleSession(std::shared_ptr<TScript> Script, std::shared_ptr<TLog> Log);

    void Open() override;
    int Load(const QString &FileName, bool AsText) override;
    void Reset() override;
    bool Assert(const QString &FactText) override;
    long Run(long Limit) override;
    QStringList Facts() override;
    void RemoveAllFacts() override;
    void Close() override;

private:
    std::shared_ptr<TScript> m_script;
    std::shared_ptr<TLog> m_log;
    QStringList m_facts;
};
