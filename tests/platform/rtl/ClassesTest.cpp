/*
 * Pins down how TStringList behaves, from name and value lines to sorting, ownership, text forms,
 * change events and files. Many checks flatten a list with Joined, so wrong order and wrong
 * content both show in one comparison, and Tracked reports destruction through a counter held by
 * the test. Steps within a test often work on the list left by earlier ones, so their order
 * matters.
 */
#include "platform/rtl/Classes.h"
#include "tests/platform/rtl/RtlTestPrint.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace {

// An empty list and a list of one empty string both give "", so tests that need the difference
// compare Count too.
QString Joined(const TStringList &list)
{
    return list.ToStringList().join(QLatin1Char('|'));
}

// The counter must outlive the object, because the destructor writes to it.
struct Tracked {
    explicit Tracked(int *counter) : destroyed(counter) {}
    ~Tracked() { ++*destroyed; }
    int *destroyed;
};

} // namespace

TEST(TStringList, NameValueLines)
{
    // A line splits at its first separator, so "k=v=w" gives v=w for k; without a separator both
    // name and value are empty.
    TStringList list{"a=1", "B=2", "plain", "k=v=w", "=nameless"};
    EXPECT_EQ(list.Values("b"), "2");
    EXPECT_EQ(list.Values("k"), "v=w");
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.Names(4), "");
    EXPECT_EQ(list.ValueFromIndex(4), "nameless");
    EXPECT_EQ(list.IndexOfName("K"), 3);

    // A matches a=1 without regard to case and the whole line becomes A=9, while an unknown name
    // is appended. An empty value removes the line of k and adds nothing for the absent gone.
    list.SetValues("A", "9");
    list.SetValues("new", "x");
    list.SetValues("k", "");
    list.SetValues("gone", "");
    EXPECT_EQ(Joined(list), "A=9|B=2|plain|=nameless|new=x");

    list.SetCaseSensitive(true);
    EXPECT_EQ(list.Values("b"), "");
    EXPECT_EQ(list.Values("B"), "2");

    TStringList colon;
    colon.SetNameValueSeparator(QLatin1Char(':'));
    colon.Add("Host:farm01");
    EXPECT_EQ(colon.Values("host"), "farm01");
}

TEST(TStringList, SortedListsAndDuplicates)
{
    // Apple and apple count as equal: dupIgnore keeps the one that came first, dupAccept keeps
    // both, the later one in front.
    const QStringList input{"banana", "Apple", "cherry", "apple"};
    struct Case {
        TDuplicates duplicates;
        const char *expected;
    } cases[] = {
        {dupIgnore, "Apple|banana|cherry"},
        {dupAccept, "apple|Apple|banana|cherry"},
    };
    for (const Case &c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.duplicates);
        list.AddStrings(input);
        EXPECT_EQ(Joined(list), c.expected);
        int index = -1;
        EXPECT_TRUE(list.Find("BANANA", index));
        EXPECT_EQ(list[index], "banana");
        // A failed Find leaves the insertion place in index, so Add returns the same number: 2 for
        // blueberry in Apple|banana|cherry.
        EXPECT_FALSE(list.Find("blueberry", index));
        EXPECT_EQ(list.Add("blueberry"), index);
    }

    TStringList strict;
    strict.SetSorted(true);
    strict.SetDuplicates(dupError);
    strict.Add("x");
    EXPECT_THROW(strict.Add("X"), EStringListError);
    EXPECT_THROW(strict.Insert(0, "a"), EStringListError);
    EXPECT_EQ(strict.Count(), 1);

    // Case-sensitive order puts lower case first among equal spellings.
    TStringList cs{"b", "B", "A", "a"};
    cs.SetCaseSensitive(true);
    cs.Sort();
    EXPECT_EQ(Joined(cs), "a|A|b|B");

    // Turning Sorted on sorts the existing lines; IndexOf then searches without regard to case.
    TStringList late{"pear", "fig", "kiwi"};
    late.SetSorted(true);
    EXPECT_EQ(Joined(late), "fig|kiwi|pear");
    EXPECT_EQ(late.IndexOf("KIWI"), 1);
    EXPECT_EQ(late.IndexOf("plum"), -1);

    TStringList custom{"ccc", "a", "bb"};
    // The comparison gets two positions, not strings, and a negative result puts line i first, so
    // lengths 3, 1, 2 become 1, 2, 3.
    custom.CustomSort([](TStringList &l, int i, int j) { return int(l[i].size() - l[j].size()); });
    EXPECT_EQ(Joined(custom), "a|bb|ccc");
}

TEST(TStringList, ObjectsAreOwnedOnlyWhenAsked)
{
    int destroyed = 0;
    {
        TStringList owner;
        owner.SetOwnsObjects(true);
        owner.AddObject("one", new Tracked(&destroyed));
        owner.AddObject("two", new Tracked(&destroyed));
        owner.AddObject("three", new Tracked(&destroyed));
        // Delete destroys the line's object (1) and SetObjects the one it replaces (2); the two
        // still held go when the list ends with the block, which makes 4.
        owner.Delete(0);
        EXPECT_EQ(destroyed, 1);
        owner.SetObjects(0, new Tracked(&destroyed));
        EXPECT_EQ(destroyed, 2);
        EXPECT_EQ(owner.ObjectAs<Tracked>(0)->destroyed, &destroyed);
    }
    EXPECT_EQ(destroyed, 4);

    destroyed = 0;
    // This object is not on the heap, so neither Clear nor the list's end may delete it. The
    // counter is declared first and so outlives it.
    Tracked onStack(&destroyed);
    {
        TStringList borrower;
        borrower.AddObject("x", &onStack);
        EXPECT_EQ(borrower.IndexOfObject(&onStack), 0);
        borrower.Clear();
    }
    EXPECT_EQ(destroyed, 0);

    // A duplicate ignored by a sorted owning list must not leak the object it was handed.
    destroyed = 0;
    {
        TStringList sorted;
        sorted.SetSorted(true);
        sorted.SetOwnsObjects(true);
        sorted.AddObject("k", new Tracked(&destroyed));
        sorted.AddObject("K", new Tracked(&destroyed));
        EXPECT_EQ(sorted.Count(), 1);
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(TStringList, TextAndLineEnds)
{
    TStringList list{"a", "b"};
    EXPECT_EQ(list.Text(), "a\r\nb\r\n");

    struct Case {
        const char *text;
        const char *lines;
        int count;
    } cases[] = {
        {"a\r\nb\nc\rd\r\n", "a|b|c|d", 4},
        {"a\n\nb", "a||b", 3},
        {"\r\n", "", 1},
        {"", "", 0},
    };
    // CR LF, LF and CR each end one line, and an end after the last line adds no empty one. "\r\n"
    // is one empty line and "" is none, which only Count tells apart.
    for (const Case &c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(list.Count(), c.count) << c.text;
        EXPECT_EQ(Joined(list), c.lines) << c.text;
    }
    EXPECT_THROW(list.Strings(5), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
}

// The text is made again after every kind of change, each one following a read of the text as it was.
TEST(TStringList, TextFollowsEveryChange)
{
    TStringList list{"b", "a"};
    // The steps share one list, so each expected text starts from the step before: Move(0, 2) on
    // c|a|e takes c out and gives a|e|c.
    const struct {
        const char *change;
        std::function<void(TStringList &)> make;
        const char *text;
    } steps[] = {
        {"add", [](TStringList &l) { l.Add("c"); }, "b|a|c"},
        {"insert", [](TStringList &l) { l.Insert(0, "d"); }, "d|b|a|c"},
        {"set", [](TStringList &l) { l.SetStrings(1, "e"); }, "d|e|a|c"},
        {"delete", [](TStringList &l) { l.Delete(0); }, "e|a|c"},
        {"exchange", [](TStringList &l) { l.Exchange(0, 2); }, "c|a|e"},
        {"move", [](TStringList &l) { l.Move(0, 2); }, "a|e|c"},
        {"sort", [](TStringList &l) { l.Sort(); }, "a|c|e"},
        {"value", [](TStringList &l) { l.SetValues("k", "v"); }, "a|c|e|k=v"},
        {"text", [](TStringList &l) { l.SetText("x\ny"); }, "x|y"},
        {"assign", [](TStringList &l) { l.Assign(TStringList{"p"}); }, "p"},
        {"moved into", [](TStringList &l) { l = TStringList{"q", "r"}; }, "q|r"},
        {"clear", [](TStringList &l) { l.Clear(); }, ""},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.change);
        const QString before = list.Text();
        step.make(list);
        QString expected = QString::fromLatin1(step.text).replace(QLatin1Char('|'), QLatin1String("\r\n"));
        if (!expected.isEmpty())
            expected += QLatin1String("\r\n");
        EXPECT_EQ(list.Text(), expected);
        // Each step must alter the text, or a stale copy would pass the comparison above unseen.
        EXPECT_NE(list.Text(), before);
    }
}

TEST(TStringList, CommaText)
{
    TStringList list{"a", "b c", "d\"e", "", "f,g"};
    EXPECT_EQ(list.CommaText(), "a,\"b c\",\"d\"\"e\",,\"f,g\"");

    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_TRUE(back.Equals(list));

    struct Case {
        const char *text;
        const char *items;
        int count;
    } cases[] = {
        {"a, b ,\"c d\",,e,", "a|b|c d||e|", 6}, {"a b", "a|b", 2}, {"  \"x\"\"y\"  ", "x\"y", 1},
        {"\"unclosed", "unclosed", 1},           {"\"\"", "", 1},   {"", "", 0},
    };
    // Blanks around items are dropped, but a quoted item keeps its own, and a comma at the end
    // adds a last empty item, which makes 6 in the first case.
    for (const Case &c : cases) {
        back.SetCommaText(c.text);
        EXPECT_EQ(back.Count(), c.count) << c.text;
        EXPECT_EQ(Joined(back), c.items) << c.text;
    }
    // A NUL in the text is a blank between items (a gin's file with one once kept the reading on it for ever).
    back.SetCommaText(QStringLiteral("a") + QChar(0) + QStringLiteral("b,") + QChar(0) + QStringLiteral(",c"));
    EXPECT_EQ(Joined(back), "a|b||c");

    // A lone empty item is written as two quotes, since empty text reads back as no items at all.
    TStringList single{""};
    EXPECT_EQ(single.CommaText(), "\"\"");
}

TEST(TStringList, DelimitedTextWithOwnDelimiterAndQuote)
{
    TStringList list;
    list.SetDelimiter(QLatin1Char(';'));
    list.SetQuoteChar(QLatin1Char('\''));
    // In strict mode only the delimiter divides, so blanks stay in the items and need no quotes
    // when written; otherwise a blank divides too, as the second half shows.
    list.SetStrictDelimiter(true);
    list.SetDelimitedText("a b; c ;'d;e';;");
    EXPECT_EQ(Joined(list), "a b| c |d;e||");
    EXPECT_EQ(list.DelimitedText(), "a b; c ;'d;e';;");

    list.SetStrictDelimiter(false);
    list.SetDelimitedText("a b;c");
    EXPECT_EQ(Joined(list), "a|b|c");
    EXPECT_EQ(list.DelimitedText(), "a;b;c");
}

TEST(TStringList, ChangeEventsAndUpdates)
{
    TStringList list;
    int changing = 0;
    int changed = 0;
    list.OnChanging = [&](TStringList &) { ++changing; };
    list.OnChange = [&](TStringList &sender) {
        ++changed;
        EXPECT_EQ(&sender, &list);
    };
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(changed, 2);
    // Replacing the whole content with three items counts as one change, not one for each item.
    list.SetCommaText("x,y,z");
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(changing, 3);

    // A failing update must not leave the list muted.
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.SetCommaText("p,p"), EStringListError);
    list.Add("q");
    EXPECT_EQ(changed, 5);
}

TEST(TStringList, FilesAreWindows1252WithCrLf)
{
    const QString path = TestSupport::SandboxDir() + "/strings.txt";
    TStringList list{QString::fromUtf8("Café"), QString::fromUtf8("5 €")};
    list.SaveToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the CR LF pairs are seen as stored; é is E9 and €
    // is 80 in Windows-1252.
    EXPECT_EQ(f.readAll(), QByteArray("Caf\xE9\r\n5 \x80\r\n"));

    TStringList loaded;
    loaded.LoadFromFile(path);
    EXPECT_TRUE(loaded.Equals(list));
    try {
        loaded.LoadFromFile(path + ".missing");
        FAIL() << "no error";
    } catch (const EFOpenError &e) {
        EXPECT_TRUE(e.Message().startsWith("Cannot open file \"" + path + ".missing\"")) << e.what();
    }
    // The failed load leaves the earlier two lines in place.
    EXPECT_EQ(loaded.Count(), 2);
}
