// Rule sessions: the engine itself (CLIPS) on test rule files, and the session's protocol on a scripted engine.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/vineyard/MeradoWeatherAndModels.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

using namespace MeradoWeatherAndModels;

namespace {

class RuleSession : public testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().Root = m_dir.path() + QStringLiteral("/Merado/");
        QDir().mkpath(RulesFolder());
    }
    void TearDown() override { ResetSettings(); }

    // A test rule file copied into the rules folder under Name.
    QString Rules(const QString &Fixture, const QString &Name)
    {
        const QString target = RulesFolder() + Name;
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(TestSupport::FixturePath(QStringLiteral("vineyard/") + Fixture), target));
        return target;
    }
    QStringList NotesShown() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Caption + QStringLiteral(" | ") + m.Heading + QStringLiteral(" | ") + m.Text;
        return texts;
    }

    TScriptedShell Shell;
    QTemporaryDir m_dir;
};

QString Note(const QString &Caption, const QString &Name)
{
    return Caption + QStringLiteral(" | Please Note | The Expert system cannot provide a reliable result due to some "
                                    "input data being invalid.\n\nFact : '") +
           Name + QStringLiteral("' - does not have a valid value.\n\nPlease update your current settings for this "
                                 "Pest/Disease before proceeding.");
}

} // namespace

TEST_F(RuleSession, TextRulesInAnyCaseAndSavedImagesLoadAndRun)
{
    Rules(QStringLiteral("scover.clp"), QStringLiteral("Cover.CLP"));
    ASSERT_TRUE(BsaveRuleFile(RulesFolder() + QStringLiteral("Cover.CLP"), RulesFolder() + QStringLiteral("scover.bin")));
    for (const char *file : {"Cover.CLP", "scover.bin"}) {
        TRuleSession session(QStringLiteral("Get Days Cover"));
        session.Begin(QString::fromLatin1(file));
        EXPECT_TRUE(session.AssertText(QStringLiteral("(stageno 12)")));
        EXPECT_TRUE(session.AssertText(QStringLiteral("(target bs)")));
        EXPECT_TRUE(session.AssertFact(QStringLiteral("Black Spot"), QStringLiteral("growth"), QStringLiteral("low")));
        EXPECT_TRUE(session.AssertText(QStringLiteral("(action P)")));
        // The cover rule and the rule that reports it.
        EXPECT_EQ(session.RunRules(), 2) << file;
        QStringList facts;
        EXPECT_EQ(session.ReadAllFacts(facts), 6);
        // The printed form carries the fact index first.
        EXPECT_EQ(facts, (QStringList{"f-0     (initial-fact)", "f-1     (stageno 12)", "f-2     (target bs)",
                                      "f-3     (growth low)", "f-4     (action P)", "f-5     (cover 14)"}))
            << file;
        EXPECT_EQ(GetFactValue(facts, QStringLiteral("cover"), QStringLiteral("0")), QStringLiteral("14"));
    }
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(RuleSession, ARuleFileThatDoesNotLoadWholeIsRefused)
{
    // A syntax error part-way: the engine keeps the rules before it and answers -1; the session refuses it.
    Rules(QStringLiteral("broken.clp"), QStringLiteral("broken.clp"));
    // Another build's image: the engine's own image with its version text changed.
    Rules(QStringLiteral("scover.clp"), QStringLiteral("scover.clp"));
    ASSERT_TRUE(BsaveRuleFile(RulesFolder() + QStringLiteral("scover.clp"), RulesFolder() + QStringLiteral("other.bin")));
    QFile image(RulesFolder() + QStringLiteral("other.bin"));
    ASSERT_TRUE(image.open(QIODevice::ReadWrite));
    QByteArray bytes = image.readAll();
    const qsizetype version = bytes.indexOf("V6.30");
    ASSERT_GE(version, 0);
    bytes[version + 3] = '9';
    image.seek(0);
    image.write(bytes);
    image.close();
    // A text file under an image's name.
    Rules(QStringLiteral("scover.clp"), QStringLiteral("text.bin"));

    for (const char *file : {"broken.clp", "other.bin", "text.bin", "missing.bin", "missing.clp"}) {
        TRuleSession session(QStringLiteral("Get Days Cover"));
        EXPECT_FALSE(session.LoadRuleFile(RulesFolder() + QString::fromLatin1(file))) << file;
        try {
            session.Begin(QString::fromLatin1(file));
            ADD_FAILURE() << file << " loaded";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Get Days Cover\n\nUnable to Load Clips file...\n\n") +
                                       RulesFolder() + QString::fromLatin1(file));
        }
    }
}

TEST_F(RuleSession, AValueThatCannotFormAFactIsNeverAssertedAndTheRunGoesOn)
{
    Rules(QStringLiteral("scover.clp"), QStringLiteral("scover.clp"));
    TRuleSession session(QStringLiteral("Create Merado Pest Recommendations"));
    session.Begin(QStringLiteral("scover.clp"));
    const QString value = QString(44, QLatin1Char('x'));
    struct Case {
        QString name, value;
        bool asserted;
    } cases[] = {
        {"target", "", false},            // empty
        {"target", "\"bs", false},        // an unbalanced quote: the engine makes no fact of it
        {"long", value, false},           // "(long " + 44 + ")" is 51 characters
        {"lon", value, true},             // 50 characters fit
        {"target", "bs", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(session.AssertFact(QStringLiteral("Downy Mildew"), c.name, c.value), c.asserted) << c.name.toStdString();
    EXPECT_EQ(NotesShown(), (QStringList{Note("Downy Mildew", "target"), Note("Downy Mildew", "target"),
                                         Note("Downy Mildew", "long")}));
    QStringList facts;
    session.ReadAllFacts(facts);
    EXPECT_EQ(facts, (QStringList{"f-0     (initial-fact)", "f-1     (lon " + value + ")", "f-2     (target bs)"}));
}

TEST_F(RuleSession, TheEngineNeverWritesToStandardOutput)
{
    Rules(QStringLiteral("scover.clp"), QStringLiteral("scover.clp"));
    Rules(QStringLiteral("broken.clp"), QStringLiteral("broken.clp"));
    std::fflush(stdout);
    const int saved = dup(1);
    QTemporaryDir dir;
    const QByteArray captured = QFile::encodeName(dir.filePath(QStringLiteral("stdout.txt")));
    FILE *out = std::fopen(captured.constData(), "w");
    ASSERT_NE(out, nullptr);
    dup2(fileno(out), 1);
    {
        // Printouts of the rules and the engine's own syntax error messages.
        TRuleSession broken(QStringLiteral("x"));
        broken.LoadRuleFile(RulesFolder() + QStringLiteral("broken.clp"));
        TRuleSession session(QStringLiteral("x"));
        session.Begin(QStringLiteral("scover.clp"));
        session.AssertText(QStringLiteral("(action E)"));
        EXPECT_EQ(session.RunRules(), 2);
    }
    std::fflush(stdout);
    dup2(saved, 1);
    ::close(saved);
    std::fclose(out);
    EXPECT_EQ(TestSupport::FileBytes(dir.filePath(QStringLiteral("stdout.txt"))), QByteArray());
}

TEST_F(RuleSession, EverySessionIsClosedInTheSameOrderAlsoAfterAFailure)
{
    auto script = std::make_shared<TScriptedRuleSession::TScript>();
    auto log = std::make_shared<TScriptedRuleSession::TLog>();
    Settings().NewRuleSession = [script, log] { return std::make_unique<TScriptedRuleSession>(script, log); };
    script->LoadResult = -1;
    try {
        TRuleSession session(QStringLiteral("Get Days Cover"));
        session.Begin(QStringLiteral("scover.bin"));
    } catch (const Exception &) {
    }
    const QString load = QStringLiteral("Load ") + RulesFolder() + QStringLiteral("scover.bin image");
    EXPECT_EQ(log->Calls, (QStringList{"Open", load, "Reset", "RemoveAllFacts", "Close"}));
    // A clean second session, closed as the irrigation run closes it.
    log->Calls.clear();
    script->LoadResult = 1;
    script->ResultFacts = {QStringLiteral("(cover 9)")};
    {
        TRuleSession session(QStringLiteral("Get Merado Irrigation Recommendation"), TRuleSession::ckRemoveOnly);
        session.Begin(QStringLiteral("scover.bin"));
        session.AssertText(QStringLiteral("(stageno 12)"));
        EXPECT_EQ(session.RunRules(), 1);
        QStringList facts;
        session.ReadAllFacts(facts);
        EXPECT_EQ(GetFactValue(facts, QStringLiteral("cover"), QStringLiteral("0")), QStringLiteral("9"));
        session.Close();
    }
    EXPECT_EQ(log->Calls, (QStringList{"Open", load, "Reset", "Assert", "Run", "Facts", "RemoveAllFacts", "Close"}));
}

TEST(FactText, ValuesAreEncodedParsedAndFoundAsTheRulesExpect)
{
    EXPECT_EQ(MakeFactText(QStringLiteral("use"), QStringLiteral("early_wine")), QStringLiteral("(use early_wine)"));
    struct {
        const char *in, *encoded;
    } encodings[] = {{"cool and wet", "cool_and_wet"}, {"dont know", "dont_know"}, {"early table", "early_table"},
                     {"1.5", "1_5"},                   {"a,b\\c", "a_b_c"},        {"", ""}};
    for (const auto &e : encodings) {
        EXPECT_EQ(EncodeFactValue(QString::fromLatin1(e.in)), QString::fromLatin1(e.encoded));
        EXPECT_EQ(DecodeFactValue(QString::fromLatin1(e.encoded)), QString::fromLatin1(e.encoded).replace('_', ' '));
    }
    EXPECT_EQ(BoolToFactText(true), QStringLiteral("T"));
    EXPECT_EQ(BoolToFactText(false), QStringLiteral("F"));
    for (const char *t : {"T", "t"})
        EXPECT_TRUE(FactTextToBool(QString::fromLatin1(t)));
    for (const char *f : {"F", "", "TRUE", "Y"})
        EXPECT_FALSE(FactTextToBool(QString::fromLatin1(f)));

    struct {
        const char *line, *value;
    } parses[] = {{"f-1     (cover 14)", "14"},
                  {"f-2     (use early_wine)", "early_wine"},
                  {"f-3     (btaction P-C extra words)", "P-C extra words"},
                  {"f-4     (flag)", ""},
                  {"no brackets", ""}};
    for (const auto &p : parses)
        EXPECT_EQ(ParseFactValue(QString::fromLatin1(p.line)), QString::fromLatin1(p.value)) << p.line;

    const QStringList facts = {"f-0     (initial-fact)", "f-1     (stageno 12)", "f-2     (cover 9)",
                               "f-3     (user x)",       "f-4     (use late_wine)", "f-5     (btexp10 b10)",
                               "f-6     (btexp1 b1)"};
    EXPECT_EQ(GetFactValue(facts, QStringLiteral("cover"), QStringLiteral("0")), QStringLiteral("9"));
    EXPECT_EQ(GetFactValue(facts, QStringLiteral("COVER"), QStringLiteral("0")), QStringLiteral("9"));
    EXPECT_EQ(GetFactValue(facts, QStringLiteral("dmspraycover"), QStringLiteral("0")), QStringLiteral("0"));
    // A substring search: the first fact that begins with the name wins ("user" before "use", "btexp10" before
    // "btexp1").
    EXPECT_EQ(GetFactValue(facts, QStringLiteral("use"), QString()), QStringLiteral("x"));
    EXPECT_EQ(GetFactValue(facts, QStringLiteral("btexp1"), QString()), QStringLiteral("b10"));
}
