// Settings files shared with outside programs: found without case, other lines kept, written whole.
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using TestSupport::FileBytes;

void Put(const QString &File, const QByteArray &Bytes)
{
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
}

} // namespace

TEST(IniFile, ReadsWithoutCaseTrimsAndKeepsEveryOtherLineInItsPlace)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("convert.ini"));
    // LF line ends, a comment, a line without "=", blanks around names and values, a Windows-1252 character.
    Put(file, "; made by the converter\n[Defaults]\n StationType = ENV \nnot a key\n\n[lbam]\nDD=0\nevent1=2006.10.01 "
              "10:00,MF\n[Caf\xe9]\nx=\xe9t\xe9\n");
    TIniFile ini(file);
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {{"defaults", "stationtype", "ENV"}, {" DEFAULTS ", "StationType", "ENV"}, {"LBAM", "dd", "0"},
                 {"lbam", "EVENT1", "2006.10.01 10:00,MF"},     {"Café", "X", "été"},
                 {"lbam", "missing", "<default>"},              {"nosection", "DD", "<default>"}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.ReadSection(QStringLiteral("lbam")), (QStringList{"DD", "event1"}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("LBAM")), (QStringList{"DD=0", "event1=2006.10.01 10:00,MF"}));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("lbam"), QStringLiteral("DD"), 7), 0);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("lbam"), QStringLiteral("event1"), 7), 7);

    // A changed value keeps the key's spelling and place; a new key goes after the section's last line, before
    // its blank line; a new section goes to the end. Nothing reaches the file before UpdateFile.
    ini.WriteString(QStringLiteral("DEFAULTS"), QStringLiteral("STATIONTYPE"), QStringLiteral(" MON "));
    ini.WriteString(QStringLiteral("defaults"), QStringLiteral("IntervalMin"), QStringLiteral("15"));
    ini.WriteString(QStringLiteral("Rain"), QStringLiteral("SeptOctAv"), QStringLiteral("80.5"));
    EXPECT_EQ(FileBytes(file).left(10), QByteArray("; made by "));
    EXPECT_FALSE(FileBytes(file).contains("Rain"));
    ini.UpdateFile();
    EXPECT_EQ(FileBytes(file), QByteArray("; made by the converter\r\n[Defaults]\r\nStationType=MON\r\nnot a key\r\n"
                                      "IntervalMin=15\r\n\r\n[lbam]\r\nDD=0\r\nevent1=2006.10.01 10:00,MF\r\n"
                                      "[Caf\xe9]\r\nx=\xe9t\xe9\r\n\r\n[Rain]\r\nSeptOctAv=80.5\r\n"));
    // Read back, the written file gives the same values.
    TIniFile again(file);
    EXPECT_EQ(again.ReadString(QStringLiteral("defaults"), QStringLiteral("StationType"), QString()), "MON");
    EXPECT_EQ(again.Text(), ini.Text());
}

TEST(IniFile, AMissingFileIsEmptyAndDeletesChangeOnlyWhatTheyName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/none.ini"));
    TIniFile ini(file);
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("a")));
    ini.WriteString(QStringLiteral("a"), QStringLiteral("k1"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("a"), QStringLiteral("k2"), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("b"), QStringLiteral("k1"), QStringLiteral("3"));
    EXPECT_EQ(ini.Text(), QStringLiteral("[a]\r\nk1=1\r\nk2=2\r\n\r\n[b]\r\nk1=3\r\n"));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("K1"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("a"), QStringLiteral("k1")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("b"), QStringLiteral("k1")));
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_EQ(ini.Text(), QStringLiteral("[b]\r\nk1=3\r\n"));
    // The folder does not exist: the whole write fails and raises.
    EXPECT_THROW(ini.UpdateFile(), EInOutError);
}
