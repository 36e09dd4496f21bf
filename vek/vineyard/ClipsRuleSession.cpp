// The one place that speaks to CLIPS. Debian's library exports only the environment interface, so every call
// names the session's environment.
#include "vek/vineyard/RuleSession.h"

#include "vek/db/dbUtil.h"

#include <QFile>

#include <cstring>

extern "C" {
#include <clips/clips.h>
}

namespace {

// The engine's own output (warnings, syntax errors, printouts of the rules) goes to the trace log line by line.
// The logical names are the engine's standard ones, so the string routers it uses inside (printed forms of facts)
// are left alone.
const char *const kOutputNames[] = {"t", "stdout", "wclips", "wdialog", "wdisplay", "werror", "wwarning", "wtrace"};

// Text the engine has printed since the last line end. The router keeps a pointer to it, so it has
// to stay in place as long as the environment lives.
struct TOutput {
    QByteArray Pending;
};

// TRUE claims the output for this router; FALSE lets the engine ask the next one.
int QueryOutput(void *, const char *LogicalName)
{
    for (const char *name : kOutputNames)
        if (std::strcmp(LogicalName, name) == 0)
            return TRUE;
    return FALSE;
}

// Valid only inside a router callback, because the engine returns the context of the router it is
// calling at that moment.
TOutput &OutputOf(void *Environment)
{
    return *static_cast<TOutput *>(GetEnvironmentRouterContext(Environment));
}

// From "a\nb" this logs "a" and keeps "b" for the next call; with All set, "b" is logged too.
void FlushLines(TOutput &Output, bool All)
{
    qsizetype eol;
    while ((eol = Output.Pending.indexOf('\n')) >= 0) {
        dbUtil::DebugLog(QStringLiteral("RuleEngine"), QString::fromLatin1(Output.Pending.left(eol)));
        Output.Pending.remove(0, eol + 1);
    }
    if (All && !Output.Pending.isEmpty()) {
        dbUtil::DebugLog(QStringLiteral("RuleEngine"), QString::fromLatin1(Output.Pending));
        Output.Pending.clear();
    }
}

int PrintOutput(void *Environment, const char *, const char *Text)
{
    TOutput &output = OutputOf(Environment);
    output.Pending += Text;
    FlushLines(output, false);
    return TRUE;
}

class TClipsRuleSession : public IRuleSession {
public:
    ~TClipsRuleSession() override { TClipsRuleSession::Close(); }

    void Open() override
    {
        // Opening an open session starts afresh: the old environment and its facts go first, so it
        // is not leaked.
        Close();
        m_env = CreateEnvironment();
        if (!m_env)
            throw std::runtime_error("The rule engine could not be started");
        EnvAddRouterWithContext(m_env, const_cast<char *>("vektrace"), 40, QueryOutput, PrintOutput, nullptr,
                                nullptr, nullptr, &m_output);
    }
    int Load(const QString &FileName, bool AsText) override
    {
        Require();
        // Clearing removes the constructs of the file loaded before, so rule files do not add up.
        // The result is 1 on success for both kinds of file.
        EnvClear(m_env);
        const QByteArray name = QFile::encodeName(FileName);
        return AsText ? EnvLoad(m_env, name.constData()) : EnvBload(m_env, name.constData());
    }
    void Reset() override
    {
        Require();
        EnvReset(m_env);
    }
    bool Assert(const QString &FactText) override
    {
        Require();
        const QByteArray text = FactText.toLatin1();
        // False when the engine asserts nothing, for instance on text it cannot parse.
        return EnvAssertString(m_env, text.constData()) != nullptr;
    }
    long Run(long Limit) override
    {
        Require();
        // A negative limit runs until no rule is left to fire; the result is the number of rules
        // fired.
        return long(EnvRun(m_env, Limit));
    }
    QStringList Facts() override
    {
        Require();
        QStringList facts;
        // A printed fact is cut to 255 characters, the last byte being kept for the terminator.
        char buffer[256];
        void *fact = nullptr;
        for (long i = 0, n = long(GetNumberOfFacts(m_env)); i < n; ++i) {
            fact = EnvGetNextFact(m_env, fact);
            if (!fact)
                break;
            EnvGetFactPPForm(m_env, buffer, sizeof buffer, fact);
            buffer[sizeof buffer - 1] = '\0';
            facts << QString::fromLatin1(buffer);
        }
        return facts;
    }
    void RemoveAllFacts() override
    {
        Require();
        ::RemoveAllFacts(m_env);
    }
    bool Bsave(const QString &FileName)
    {
        Require();
        return EnvBsave(m_env, QFile::encodeName(FileName).constData()) != 0;
    }
    void Close() override
    {
        if (!m_env)
            return;
        // An unfinished last line must be logged before the environment goes. Setting the pointer
        // to null then makes a second Close, such as the destructor's, do nothing.
        FlushLines(m_output, true);
        DestroyEnvironment(m_env);
        m_env = nullptr;
    }

private:
    void Require() const
    {
        if (!m_env)
            throw std::logic_error("The rule session is not open");
    }

    void *m_env = nullptr;
    TOutput m_output;
};

} // namespace

std::unique_ptr<IRuleSession> NewClipsRuleSession()
{
    return std::make_unique<TClipsRuleSession>();
}

bool BsaveRuleFile(const QString &TextFile, const QString &ImageFile)
{
    TClipsRuleSession session;
    session.Open();
    // The image is written only when the text loaded without errors, since Load gives 1 in that
    // case alone.
    return session.Load(TextFile, true) == 1 && session.Bsave(ImageFile);
}
