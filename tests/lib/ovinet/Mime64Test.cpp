// Base64: the line rule over a whole call, chunking, foreign bytes skipped, the incomplete last group, the stream's
// position, and random byte strings against Python's base64 module as an independent oracle.
#include "lib/ovinet/Mime64.h"

#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Mime64;

namespace {

QByteArray Encoded(const QByteArray &bytes) { return EncodeString(bytes); }

} // namespace

TEST(Mime64, LineBreaksFollowEvery76CharactersOfTheWholeCall)
{
    // 57 bytes are 19 groups of three and give exactly 76 characters. 55 and 56 bytes also need 19
    // groups, so padding fills their line. A break follows a full line only, even when it is the
    // last: 57 bytes end with one, 58 do not.
    const struct {
        int Bytes;
        QList<int> LineLengths; // of the lines, each but a short last one ending in CR LF
        bool EndsWithBreak;
    } cases[] = {
        {0, {}, false},
        {1, {4}, false},
        {55, {76}, true},  // 19 groups, the last of one byte: "==" ends a full line
        {56, {76}, true},
        {57, {76}, true},
        {54, {72}, false},
        {58, {76, 4}, false},
        {114, {76, 76}, true},
        {115, {76, 76, 4}, false},
        {4096, QList<int>(71, 76) << 68, false},
    };
    for (const auto &c : cases) {
        const QByteArray text = Encoded(QByteArray(c.Bytes, 'a'));
        QList<int> lengths;
        // Splitting at LF leaves the CR on each full line, so it is not counted. The empty piece
        // behind a final break is skipped.
        for (const QByteArray &line : text.split('\n'))
            if (!line.isEmpty())
                lengths << int(line.size()) - (line.endsWith('\r') ? 1 : 0);
        EXPECT_EQ(lengths, c.LineLengths) << c.Bytes;
        EXPECT_EQ(text.endsWith("\r\n"), c.EndsWithBreak) << c.Bytes;
        // Every break is a CR LF pair, never a lone one.
        EXPECT_EQ(text.count('\n'), text.count("\r\n")) << c.Bytes;
        // Every line has a break except an unfinished last one: 115 bytes give three lines and two
        // breaks, and no input gives none.
        EXPECT_EQ(text.count('\n'), lengths.size() - (c.EndsWithBreak || lengths.isEmpty() ? 0 : 1)) << c.Bytes;
    }
    EXPECT_EQ(Encoded("a"), QByteArray("YQ=="));
    EXPECT_EQ(Encoded("ab"), QByteArray("YWI="));
    EXPECT_EQ(Encoded("abc"), QByteArray("YWJj"));
    // The encrypted block's fixed length: 4096 bytes give 5606 characters.
    EXPECT_EQ(Encoded(QByteArray(4096, '\x7f')).size(), 5606);
}

TEST(Mime64, ChunkedInputGivesTheSameTextAsOneCall)
{
    // 510-byte chunks are read one by one; a sequential device hands them over in pieces.
    QByteArray bytes(510 * 3 + 77, '\0');
    // The pattern runs through all 256 byte values before it repeats.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    // 510 bytes give 680 characters, which is eight full lines and 72 characters, so the line
    // position must carry over from one chunk to the next.
    const QByteArray whole = EncodeStreamToString(source);
    QByteArray joined;
    for (qsizetype at = 0; at < bytes.size(); at += 510)
        joined += bytes.mid(at, 510);
    EXPECT_EQ(whole, EncodeString(joined));
    EXPECT_EQ(DecodeString(whole), bytes);
}

TEST(Mime64, DecodingSkipsEveryByteOutsideTheAlphabet)
{
    const QByteArray bytes = QByteArray("The quick brown fox jumps over the lazy dog, 0123456789 times!").repeated(5);
    const QByteArray text = EncodeString(bytes);
    // The breaks are taken out so that the foreign bytes added below are the only ones.
    QByteArray flat = text;
    flat.replace("\r\n", "");
    QByteArray noisy;
    for (qsizetype i = 0; i < flat.size(); ++i) {
        noisy += flat.at(i);
        // Steps of 7 and 11 do not divide evenly into groups of four, so the noise falls at every
        // position within a group.
        if (i % 7 == 3)
            noisy += " \t\r\n";
        // The minus and underscore belong to the URL-safe Base64 alphabet. Here they are skipped
        // like any other foreign byte.
        if (i % 11 == 5)
            noisy += "\x01\xff*!-_";
    }
    EXPECT_EQ(DecodeString(flat), bytes);
    EXPECT_EQ(DecodeString(noisy), bytes);
    EXPECT_EQ(DecodeString("  \r\n"), QByteArray());
}

TEST(Mime64, AnIncompleteLastGroupGivesTheBytesItHolds)
{
    // Two characters of a group hold one whole byte and three hold two. A single one has just six
    // bits and gives nothing, so "YWJjZ" decodes to "abc" and "Y" to no bytes. Missing padding is
    // not an error.
    const struct {
        const char *Text;
        QByteArray Bytes;
    } cases[] = {
        {"YWJj", "abc"}, {"YWJjZA", "abcd"}, {"YWJjZGU", "abcde"}, {"YWJjZ", "abc"}, {"Y", ""}, {"YQ==", "a"},
        {"YWI=", "ab"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeString(c.Text), c.Bytes) << c.Text;
}

TEST(Mime64, StreamsAreReadFromTheirCurrentPosition)
{
    QByteArray bytes("skipped|encoded");
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    // 8 is the length of "skipped|".
    source.seek(8);
    EXPECT_EQ(EncodeStreamToString(source), EncodeString("encoded"));

    // X belongs to the alphabet, so reading from the start would put three extra bytes in front of
    // the result.
    QByteArray text("XXXX" + EncodeString("decoded"));
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    in.seek(4);
    QByteArray out("head:");
    QBuffer dest(&out);
    // Append makes the output go behind "head:" instead of over it.
    dest.open(QIODevice::WriteOnly | QIODevice::Append);
    DecodeStream(in, dest);
    EXPECT_EQ(out, QByteArray("head:decoded"));
}

TEST(Mime64, RandomBytesMatchPythonsBase64)
{
    // The fixed seed gives the same samples on every run, so a failure can be repeated.
    QRandomGenerator random(20260101);
    QList<QByteArray> samples;
    // The sizes lie around the edges: the 57 bytes of a full line, the 510 of a chunk, and the
    // empty input.
    for (int n : {0, 1, 2, 3, 56, 57, 58, 509, 510, 511, 1021, 4096, 7777})
        samples << QByteArray(n, '\0');
    for (QByteArray &s : samples)
        for (char &b : s)
            b = char(random.bounded(256));
    QByteArray hexLines;
    // One line of hex per sample. The empty sample is an empty line, which the script must still
    // answer; it drops only the piece after the final line end.
    for (const QByteArray &s : samples)
        hexLines += s.toHex() + "\n";
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import base64,sys\n"
                                 "for line in sys.stdin.read().split('\\n')[:-1]:\n"
                                 "    print(base64.b64encode(bytes.fromhex(line)).decode())\n")});
    ASSERT_TRUE(python.waitForStarted(10000));
    python.write(hexLines);
    // The script reads its input to the end before it prints, so without this it would wait until
    // the timeout.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    const QList<QByteArray> expected = python.readAllStandardOutput().split('\n');
    // The final line end leaves one empty entry more than there are samples.
    ASSERT_GE(expected.size(), samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i) {
        QByteArray ours = EncodeString(samples[i]);
        // Python's b64encode writes no line breaks, so ours are removed before the comparison.
        ours.replace("\r\n", "");
        EXPECT_EQ(ours, expected[i]) << samples[i].size();
        EXPECT_EQ(DecodeString(expected[i]), samples[i]) << samples[i].size();
    }
}
