// Tag-reader files: the Allflex Visual ID rule and electronic ID as tables, both Allflex layouts with the lines of
// other field counts passed over, a Windows-1252 file read back, the custom extraction as a table over column,
// side, start, length and zeros, lines before the data, and the preview list marking the lines without a Visual ID.

#include "tests/vek/support/AnimalDataFixture.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/TagReaderFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace TagReaderFiles;

// Feeds tag-reader lines to the Allflex and the custom parsers and compares the entries they
// build. EntryTexts turns each entry into one text of its key, Visual ID, electronic ID and NLIS
// ID, with a suffix if it is assigned, so a key that differs from its object's Visual ID shows up
// as well. The parsers are tested on lines held in memory. The fixture at the end adds reading
// files from disk and saving the options and rules that steer the parsers.
QStringList EntryTexts(const TTagEntries &Entries)
{
    QStringList out;
    for (int i = 0; i < Entries.Count(); ++i) {
        const TVIDListObj *e = Entries.Objects(i);
        out << Entries.Strings(i) + u'|' + e->VisualID + u'|' + e->ElectronicID + u'|' + e->NLISID +
                   (e->Assigned ? QStringLiteral("|assigned") : QString());
    }
    return out;
}

TEST(TagReaderFiles, TheAllflexVisualIDAndElectronicID)
{
    // The Visual ID is the last NumChar characters of the NLIS ID behind the prefix: five of
    // 3ABCD012XBC00307 give 00307, or 307 without leading zeros. An ID shorter than NumChar is
    // taken whole. AB0000 with four characters leaves only zeros, and dropping them gives an empty
    // Visual ID.
    const struct {
        const char *NLIS;
        int NumChar;
        const char *Prefix;
        bool Zeros;
        const char *VisualID;
    } ids[] = {{"3ABCD012XBC00307", 5, "", true, "00307"}, {"3ABCD012XBC00307", 5, "", false, "307"},
               {"3ABCD012XBC00307", 5, "RK", true, "RK00307"}, {"307", 5, "", true, "307"},
               {"AB0000", 4, "", false, ""},                   {"3ABCD012XBC00307", 16, "", true, "3ABCD012XBC00307"}};
    for (const auto &c : ids)
        EXPECT_EQ(MakeAllflexVisualID(QLatin1String(c.NLIS), {c.NumChar, QLatin1String(c.Prefix), c.Zeros}),
                  QLatin1String(c.VisualID))
            << c.NLIS << " " << c.NumChar;
    // The code is read as hexadecimal, counting its last eight digits, and written as twelve
    // decimal digits: ABCD000000FF gives 255 and so 000000000255. A code with other characters, or
    // an empty one, gives an empty text.
    const struct {
        const char *Code, *EID;
    } eids[] = {{"ABCD000000FF", "000000000255"}, {"FFFFFFFF", "004294967295"}, {"1", "000000000001"},
                {"12XYZ", ""},                   {"", ""}};
    for (const auto &c : eids)
        EXPECT_EQ(AllflexElectronicID(QLatin1String(c.Code)), QLatin1String(c.EID)) << c.Code;
}

TEST(TagReaderFiles, BothAllflexLayoutsAndOtherLinesPassedOver)
{
    // With two fields the NLIS ID comes first and the electronic ID second. With four fields a
    // hexadecimal code comes first and the NLIS ID second. The empty line and those of one or
    // three fields fit neither layout.
    const QStringList lines{QStringLiteral("3ABCD012XBC00307,982 000123456789"), QString(),
                            QStringLiteral("ABCD000000FF,3ABCD012XBC00415,x,y"), QStringLiteral("3ABCD012XBC00999"),
                            QStringLiteral("a,b,c"), QStringLiteral("\"3ABCD012XBC00500\",\"982000000000500\"")};
    QString sample;
    // The sample is the NLIS ID of the first line that fits a layout. The result is false when no
    // line does.
    EXPECT_TRUE(AllflexSample(lines, sample));
    EXPECT_EQ(sample, QStringLiteral("3ABCD012XBC00307"));
    EXPECT_FALSE(AllflexSample({QStringLiteral("a,b,c")}, sample));
    TTagEntries entries;
    // Each NLIS ID gives RK and its last five characters. The space in "982 000123456789" is
    // dropped, and the quotes around the last line's fields are not part of the values.
    AllflexEntries(lines, {5, QStringLiteral("RK"), true}, entries);
    EXPECT_EQ(EntryTexts(entries), (QStringList{"RK00307|RK00307|982000123456789|3ABCD012XBC00307",
                                                "RK00415|RK00415|000000000255|3ABCD012XBC00415",
                                                "RK00500|RK00500|982000000000500|3ABCD012XBC00500"}));
}

TEST(TagReaderFiles, TheCustomExtraction)
{
    // Lines count from 0 and columns from 1. Offset counts from 1 at the side given by From, and a
    // Length of 0 takes the rest of the field. In 1234567, offset 3 from the right starts at the
    // 5, giving 567, or 56 with a length of 2.
    const QStringList lines{QStringLiteral("1234567,ab 12,"), QStringLiteral("0042,x")};
    const struct {
        int Line, Column, Offset, From, Length, Zeros;
        const char *Prefix, *Value;
    } cases[] = {
        {0, 1, 3, frRight, 0, zKeep, "", "567"},  {0, 1, 3, frRight, 2, zKeep, "", "56"},
        {0, 1, 3, frLeft, 2, zKeep, "", "34"},    {0, 1, 6, frLeft, 6, zForce, "", "000067"},
        {1, 1, 1, frLeft, 0, zRemove, "", "42"},  {1, 1, 1, frLeft, 0, zKeep, "P-", "P-0042"},
        {0, 2, 1, frLeft, 0, zKeep, "", "AB 12"}, {0, 9, 1, frLeft, 0, zKeep, "", ""},
        {5, 1, 1, frLeft, 0, zKeep, "", ""},      {0, 1, 9, frRight, 0, zKeep, "", ""},
        {0, 1, 1, frLeft, 0, zKeep, "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP1234"},
    };
    for (const auto &c : cases) {
        // zForce fills up to Length, so 67 becomes 000067 at length 6. A line, column or offset
        // outside the text gives an empty value. Prefix and value share the 20 characters, which
        // leaves four digits after a prefix of 16.
        TFieldRule r{c.Column, c.Offset, c.From, c.Length, c.Zeros, QLatin1String(c.Prefix)};
        EXPECT_EQ(ExtractTagField(lines, c.Line, r), QLatin1String(c.Value))
            << c.Line << " " << c.Column << " " << c.Offset << " " << c.From << " " << c.Length;
    }
}

TEST(TagReaderFiles, CustomEntriesAfterTheHeaderAndThePreviewListsRejections)
{
    const QStringList lines{QStringLiteral("Visual,EID,NLIS"), QStringLiteral("V1,982 000 1,N1"),
                            QStringLiteral(",982 0002,N2"), QStringLiteral("V3,,N3")};
    TCustomRules rules;
    rules.Rules[tvVID].Column = 1;
    rules.Rules[tvEID].Column = 2;
    rules.Rules[tvNLIS].Column = 3;
    // Without this the header would be read as data, and "Visual" would become a tag.
    rules.LinesBefore = 1;
    TTagEntries entries;
    // A line needs a Visual ID to become an entry, but not an electronic ID: the third line is
    // left out and V3 stays with an empty one.
    CustomEntries(lines, rules, entries);
    EXPECT_EQ(EntryTexts(entries), (QStringList{"V1|V1|9820001|N1", "V3|V3||N3"}));
    // The total counts all three data lines, the rejected one included. The first blank text
    // separates the heading from the values, and the last is the empty electronic ID of V3.
    EXPECT_EQ(PreviewList(lines, rules, tvEID),
              (QStringList{"These are all the Electronic IDs that will be imported...", "3 in total",
                           "1 tags rejected because Visual ID/Ear Tag cannot be blank", "", "9820001",
                           "9820002  REJECTED!", ""}));
}

// A value is cut to its column's 20 characters in whole characters: a pair of surrogates at the cut stays whole.
TEST(TagReaderFiles, ValuesAreCutToTwentyWholeCharacters)
{
    // One character outside the basic plane, which QString holds as two code units. After 19
    // letters it is the 20th character but fills units 20 and 21, so a cut by units would split
    // it.
    const QString pair = QString::fromUtf8("\xF0\x9F\x90\x91");
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRS"), digits = QStringLiteral("9820001234567890123");
    const QStringList lines{letters + pair + QStringLiteral("Z,") + digits + pair + QStringLiteral("4")};
    TTagEntries allflex;
    // NumChar is 40, longer than the field, so the whole NLIS ID is taken and the cut at 20 is
    // what shortens it.
    AllflexEntries(lines, {40, QString(), true}, allflex);
    TCustomRules rules;
    // The Visual ID and the NLIS ID both read column 1, as in the Allflex layout, so the two
    // parsers must give the same entry.
    for (TFieldRule &r : rules.Rules)
        r.Column = 1;
    rules.Rules[tvEID].Column = 2;
    TTagEntries custom;
    CustomEntries(lines, rules, custom);
    const QString cut = letters + pair, eid = digits + pair;
    EXPECT_EQ(EntryTexts(allflex), QStringList{cut + u'|' + cut + u'|' + eid + u'|' + cut});
    EXPECT_EQ(EntryTexts(custom), QStringList{cut + u'|' + cut + u'|' + eid + u'|' + cut});
}

class TagReaderSettings : public TAnimalDataFixture {};

TEST_F(TagReaderSettings, AWindows1252FileIsReadAndTheSettingsRoundTrip)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tags.txt"));
    {
        // The inner block ends the file's lifetime, which closes it and writes out its buffer
        // before the file is read.
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // In Windows-1252 these bytes are é and €. They are not valid UTF-8, since E9 must be
        // followed by two continuation bytes and a comma comes after the first.
        f.write("V\xe9\x80,1\r\nV2,2\r\n");
    }
    EXPECT_EQ(ReadTextLines(name), (QStringList{QStringLiteral("V\u00e9\u20ac,1"), QStringLiteral("V2,2")}));
    // UTF-8, with or without its byte-order mark.
    for (const QByteArray &bytes : {QByteArray("\xEF\xBB\xBFV\xC3\xA9,1\r\n"), QByteArray("V\xC3\xA9,1\r\n")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // A byte-order mark left in place would become part of the first Visual ID. The line end
        // after the last line does not add an empty line.
        EXPECT_EQ(ReadTextLines(name), QStringList{QStringLiteral("V\u00e9,1")});
    }
    try {
        ReadTextLines(dir.filePath(QStringLiteral("missing.txt")));
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Unable to open the file named "))) << e.what();
    }
    // Nothing has been saved yet, so this is the default.
    EXPECT_EQ(LoadAllflexOptions().NumChar, 5);
    SaveAllflexOptions({7, QStringLiteral("AB"), false});
    const TAllflexOptions a = LoadAllflexOptions();
    EXPECT_EQ(a.NumChar, 7);
    EXPECT_EQ(a.Prefix, QStringLiteral("AB"));
    EXPECT_FALSE(a.LeadingZeros);
    TCustomRules r;
    r.Rules[tvVID] = {3, 2, frRight, 4, zForce, QStringLiteral("Q")};
    SaveCustomRules(r);
    const TCustomRules back = LoadCustomRules();
    EXPECT_EQ(back.Rules[tvVID].Column, 3);
    EXPECT_EQ(back.Rules[tvVID].Offset, 2);
    EXPECT_EQ(back.Rules[tvVID].From, int(frRight));
    EXPECT_EQ(back.Rules[tvVID].Length, 4);
    EXPECT_EQ(back.Rules[tvVID].Zeros, int(zForce));
    EXPECT_EQ(back.Rules[tvVID].Prefix, QStringLiteral("Q"));
    // This rule was saved as constructed, and its column comes back as 1.
    EXPECT_EQ(back.Rules[tvNLIS].Column, 1);
}

} // namespace
