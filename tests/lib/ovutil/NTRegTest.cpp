/*
 * Checks the registry class TNTRegistry and its ini-style view TRegIniFile against real store
 * files in a temporary folder. The fixture directs the store to that folder through an environment
 * variable and closes the shared roots around each test, so no keys carry over from one test to
 * the next. The tests write through an object, read back through the same one or a second one, and
 * compare values, types, sizes, paths and the exact error texts. Two tests alter the conditions
 * under the store, a full disk and a read-only root file; they close the roots first, so that the
 * files are opened anew under those conditions.
 */
#include "lib/ovutil/NTReg.h"

#include "platform/db/DBErrors.h"
#include "platform/db/WriteFaults.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <functional>
#include <optional>

namespace {

// Every test gets registry files of its own.
class NTRegTest : public ::testing::Test {
protected:
    // The variable is set before the roots are closed, so a root opened afterwards is looked up in
    // this test's folder and not in the one used before.
    void SetUp() override
    {
        m_registryDir.emplace("VEK_REGISTRY_DIR", m_dir.path());
        TRegistryStore::CloseRoots();
    }
    void TearDown() override
    {
        // The read-only test takes away the write permission, which is given back here before the
        // roots are closed. The result is not checked, because a test need not have created this
        // file.
        QFile::setPermissions(TRegistryStore::RootFileName(HKEY_LOCAL_MACHINE), QFile::ReadOwner | QFile::WriteOwner);
        TRegistryStore::CloseRoots();
        m_registryDir.reset();
    }

    static QStringList Names(TStringList &list) { return list.ToStringList(); }

    // Runs the call and compares the whole message. Only ERegistryException is caught; an
    // exception of another type leaves the helper and fails the test through the framework.
    static void ExpectRaises(const std::function<void()> &call, const QString &message)
    {
        try {
            call();
            ADD_FAILURE() << "no exception, expected: " << message.toStdString();
        } catch (const ERegistryException &e) {
            EXPECT_EQ(e.Message(), message);
        }
    }

    // Declared before the variable that points at it, so the folder is destroyed after the
    // override has ended.
    QTemporaryDir m_dir;
    std::optional<TestSupport::TScopedEnv> m_registryDir;
};

// A setting the full disk refuses carries the disk's reason, so that it is told as every full disk is; what was
// written before stays.
TEST_F(NTRegTest, AWriteTheFullDiskRefusesCarriesTheDisksReason)
{
    // Comes before the roots are closed: only a root file opened after this goes through the layer
    // that can refuse writes.
    WriteFaults::Install();
    // Opened again through the file system that fills up.
    TRegistryStore::CloseRoots();
    TNTRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Olvenmar\\Test"), true));
    // Written while there is still room, to prove later that a refused write does not harm its
    // neighbours.
    reg.WriteString(QStringLiteral("Before"), QStringLiteral("kept"));
    {
        // The disk counts as full only while this object lives, so the checks after the block run
        // under normal conditions.
        const WriteFaults::TDiskFull full;
        try {
            reg.WriteString(QStringLiteral("Text"), QStringLiteral("abc"));
            ADD_FAILURE() << "the write was not refused";
        } catch (const ERegistryException &e) {
            // The system's error number must survive inside the registry exception, since the
            // shared classification below has to recognise a full disk through it.
            EXPECT_EQ(e.ErrorCode, ENOSPC);
            EXPECT_EQ(DBErrors::FileFault(std::current_exception()), DBErrors::ffDiskFull);
            // The store's file, whose folder the plain words name.
            EXPECT_EQ(e.File, TRegistryStore::RootFileName(HKEY_CURRENT_USER));
            EXPECT_EQ(DBErrors::PlainMessage(std::current_exception()),
                      QStringLiteral("There is not enough disk space in the folder \"%1\" to save. Free some space "
                                     "there and save again.")
                          .arg(QDir::toNativeSeparators(QFileInfo(e.File).absolutePath())));
        }
    }
    // The refused value must not linger in memory either, or the object would report a setting
    // that the file does not hold.
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Text")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Before")), QStringLiteral("kept"));
}

TEST_F(NTRegTest, ValuesRoundTripWithTheirTypesAndSizes)
{
    TNTRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Olvenmar\\Test"), true));
    reg.WriteString(QStringLiteral("Text"), QStringLiteral("abc"));
    reg.WriteExpandString(QStringLiteral("Expand"), QStringLiteral("$HOME"));
    reg.WriteInteger(QStringLiteral("Int"), -5);
    reg.WriteBool(QStringLiteral("Flag"), true);
    reg.WriteFloat(QStringLiteral("Float"), 2.5);
    // Dates are days with the time as a fraction, so .75 is 18:00. This number and 2.5 are exact
    // in binary and can be compared for equality; 1234.5678 is not, hence the tolerant comparison
    // below.
    reg.WriteDateTime(QStringLiteral("When"), 38000.75);
    reg.WriteCurrency(QStringLiteral("Money"), 1234.5678);
    const char bytes[] = {1, 0, 2};
    reg.WriteBinaryData(QStringLiteral("Bytes"), bytes, 3);

    // Written as "Text" and read as "text": value names are found regardless of case.
    EXPECT_EQ(reg.ReadString(QStringLiteral("text")), QStringLiteral("abc"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Expand")), QStringLiteral("$HOME"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Int")), -5);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Flag")));
    EXPECT_EQ(reg.ReadFloat(QStringLiteral("Float")), 2.5);
    EXPECT_EQ(reg.ReadDateTime(QStringLiteral("When")), 38000.75);
    EXPECT_DOUBLE_EQ(reg.ReadCurrency(QStringLiteral("Money")), 1234.5678);
    char read[8] = {};
    // The result is the number of bytes stored, 3, not the size of the buffer, 8. The zero in the
    // middle shows that the data is not treated as text.
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Bytes"), read, sizeof read), 3);
    EXPECT_EQ(QByteArray(read, 3), QByteArray(bytes, 3));

    struct Info {
        const char *name;
        TRegDataType type;
        int size;
    };
    // Text sizes count the terminating zero: "abc" gives 3 + 1 = 4 and "$HOME" gives 5 + 1 = 6. A
    // float is kept as 8 bytes of binary data, with no type of its own. Asking about a missing
    // value raises nothing and yields rdUnknown and -1.
    for (const Info &i : std::vector<Info>{{"Text", rdString, 4},
                                           {"Expand", rdExpandString, 6},
                                           {"Int", rdInteger, 4},
                                           {"Float", rdBinary, 8},
                                           {"Bytes", rdBinary, 3},
                                           {"Missing", rdUnknown, -1}}) {
        SCOPED_TRACE(i.name);
        EXPECT_EQ(reg.GetDataType(QString::fromLatin1(i.name)), i.type);
        EXPECT_EQ(reg.GetDataSize(QString::fromLatin1(i.name)), i.size);
    }

    // Another object sees the same store.
    TNTRegistry other;
    // Key names ignore case as well. The path needs no leading backslash here, because a new
    // object has no current key and starts at the root.
    ASSERT_TRUE(other.OpenKey(QStringLiteral("Software\\OLVENMAR\\test"), false));
    EXPECT_EQ(other.ReadInteger(QStringLiteral("INT")), -5);
}

TEST_F(NTRegTest, ReadingTheWrongTypeOrAMissingValueRaises)
{
    TNTRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Errors"), true));
    reg.WriteInteger(QStringLiteral("Dword"), 1);
    reg.WriteString(QStringLiteral("Str"), QStringLiteral("1"));
    reg.WriteBinaryData(QStringLiteral("Four"), "abcd", 4);

    char small[2];
    TRegDataType type;
    struct Case {
        const char *what;
        std::function<void()> call;
        QString message;
    };
    // Two families of errors. A value of the wrong type or size is an invalid data type: "Four" is
    // binary, but its 4 bytes are not the 8 of a float and do not fit a buffer of 2. A missing
    // value fails in GetData, and so does a direct GetData call with too small a buffer, which is
    // why the same 4 bytes give two different texts.
    const std::vector<Case> cases = {
        {"string of a dword", [&] { reg.ReadString(QStringLiteral("Dword")); },
         QStringLiteral("Invalid data type for 'Dword'")},
        {"integer of a string", [&] { reg.ReadInteger(QStringLiteral("Str")); },
         QStringLiteral("Invalid data type for 'Str'")},
        {"missing integer", [&] { reg.ReadInteger(QStringLiteral("None")); },
         QStringLiteral("TNTRegistry.GetData failed.. None")},
        {"float of 4 bytes", [&] { reg.ReadFloat(QStringLiteral("Four")); },
         QStringLiteral("Invalid data type for 'Four'")},
        {"missing date", [&] { reg.ReadDate(QStringLiteral("None")); },
         QStringLiteral("TNTRegistry.GetData failed.. None")},
        {"binary of a string", [&] { reg.ReadBinaryData(QStringLiteral("Str"), small, 2); },
         QStringLiteral("Invalid data type for 'Str'")},
        {"binary too large", [&] { reg.ReadBinaryData(QStringLiteral("Four"), small, 2); },
         QStringLiteral("Invalid data type for 'Four'")},
        {"data too large", [&] { reg.GetData(QStringLiteral("Four"), small, 2, type); },
         QStringLiteral("TNTRegistry.GetData failed.. Four")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRaises(c.call, c.message);
    }
    // Strings and binary data are lenient where numbers and dates raise: a missing value reads as
    // an empty string or as 0 bytes.
    EXPECT_EQ(reg.ReadString(QStringLiteral("None")), QString());
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("None"), small, 2), 0);
}

TEST_F(NTRegTest, KeyPathsAreRelativeToTheCurrentKeyUnlessTheyStartAtTheRoot)
{
    TNTRegistry reg;
    // Without the create flag a missing key is reported by the result, not by an exception, and it
    // is not made in passing.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("A"), false));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("A"));
    // No leading backslash, so B is made below the current key A and the path grows to A\B.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("B"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("A\\B"));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\A\\B")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("B"))); // A\B\B
    // The leading backslash starts again at the root, so the result is C and not A\B\C.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\C"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("C"));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\A\\B")));

    // Both listing calls replace what the list held. The new key C is empty, so the stale entry
    // must vanish even though there is nothing to put in its place.
    TStringList list{QStringLiteral("stale")};
    reg.GetKeyNames(list);
    EXPECT_EQ(list.Count(), 0);
    list.Add(QStringLiteral("stale"));
    reg.GetValueNames(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(reg.HasSubKeys());

    reg.CloseKey();
    // Zero is the value for no open key, and the path is emptied together with it.
    EXPECT_EQ(reg.CurrentKey(), 0u);
    EXPECT_TRUE(reg.CurrentPath().isEmpty());
    // Each root has a tree of its own: A was created under the root that a new object starts with,
    // so it is not found here.
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A")));
}

TEST_F(NTRegTest, DeleteKeyRemovesEverySubKeyBelowIt)
{
    TNTRegistry reg;
    // One call creates the levels in between too: \Top\S1\T2\U needs three parents that do not
    // exist separately beforehand.
    for (const char *path : {"\\Top\\S1\\T1", "\\Top\\S1\\T2\\U", "\\Top\\S2\\T3", "\\Top\\S3", "\\Keep"})
        reg.CreateKey(QString::fromLatin1(path));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Top\\S1\\T2\\U"), false));
    // Gives the deepest key a value, so the deletion has to cope with a key that is not empty.
    reg.WriteInteger(QStringLiteral("v"), 1);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Top"), false));
    EXPECT_TRUE(reg.HasSubKeys());

    // S1 is relative to the current key \Top, and it has branches two levels deep that must go
    // with it.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("S1")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Top\\S1")));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Top")); // the current key survives the detour
    // This time the current key itself is deleted, addressed by its full path. \Keep next to it
    // must stay.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("\\Top")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Top")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Keep")));
    // Deleting a key that is already gone gives false rather than an exception.
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Top")));
}

TEST_F(NTRegTest, MoveKeyCopiesTheBranchOnlyToANewPlace)
{
    TNTRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Src"), true));
    // An empty name addresses the key's default value, which has to be copied like the named ones.
    reg.WriteString(QString(), QStringLiteral("default"));
    reg.WriteInteger(QStringLiteral("N"), 9);
    // A value without data, given as a null pointer and length 0. The copies are expected to lack
    // it.
    reg.PutData(QStringLiteral("Empty"), nullptr, 0, rdBinary);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Sub\\Deep"), true));
    reg.WriteString(QStringLiteral("Leaf"), QStringLiteral("x"));
    reg.CreateKey(QStringLiteral("\\Taken"));
    reg.CloseKey();

    // Both calls ask for the source to be deleted, yet neither may touch it, as nothing can be
    // copied first. The lower-case \src in the second destination shows that the check for a place
    // inside the source ignores case; a check that missed it would copy the branch into itself.
    reg.MoveKey(QStringLiteral("\\Src"), QStringLiteral("\\Taken"), true);            // destination exists
    reg.MoveKey(QStringLiteral("\\Src"), QStringLiteral("\\src\\Sub\\Inside"), true); // into itself
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Src")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Src\\Sub\\Inside")));

    // The last argument decides between a copy and a move: with false the source stays, with true
    // it goes once its branch has been copied.
    reg.MoveKey(QStringLiteral("\\Src"), QStringLiteral("\\Dest"), false);
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Src")));
    reg.MoveKey(QStringLiteral("\\Src"), QStringLiteral("\\Moved"), true);
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Src")));

    // Both places are read after the source has gone, so the earlier copy must stand by itself,
    // down to the key two levels below.
    for (const QString &place : {QStringLiteral("\\Dest"), QStringLiteral("\\Moved")}) {
        SCOPED_TRACE(place.toStdString());
        ASSERT_TRUE(reg.OpenKey(place, false));
        EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default"));
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("N")), 9);
        EXPECT_FALSE(reg.ValueExists(QStringLiteral("Empty")));
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Sub\\Deep"), false));
        EXPECT_EQ(reg.ReadString(QStringLiteral("Leaf")), QStringLiteral("x"));
    }
}

TEST_F(NTRegTest, RenameValueKeepsTypeAndNeverOverwrites)
{
    TNTRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Rename"), true));
    reg.WriteExpandString(QStringLiteral("Old"), QStringLiteral("v"));
    reg.WriteInteger(QStringLiteral("Other"), 2);

    // The new name is taken, so the call does nothing and raises nothing; both values keep their
    // content.
    reg.RenameValue(QStringLiteral("Old"), QStringLiteral("Other"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Old")), QStringLiteral("v"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Other")), 2);

    reg.RenameValue(QStringLiteral("Old"), QStringLiteral("New"));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Old")));
    // The type has to travel with the data. Passing the text through an ordinary string write
    // would turn it into rdString.
    EXPECT_EQ(reg.GetDataType(QStringLiteral("New")), rdExpandString);
    EXPECT_EQ(reg.ReadString(QStringLiteral("New")), QStringLiteral("v"));
}

TEST_F(NTRegTest, KeyInfoDescribesTheCurrentKey)
{
    TNTRegistry reg;
    TRegKeyInfo info;
    // With no key open there is nothing to describe, so the call returns false.
    EXPECT_FALSE(reg.GetKeyInfo(info));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Info"), true));
    reg.CreateKey(QStringLiteral("Sub12"));
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("12345"));
    // One second is 1/86400 of a day. This allowance on either side absorbs rounding of the file
    // time. The moment is taken just before the last write, so the time reported must be from
    // about then.
    const TDateTime before = SysUtils::Now() - 1.0 / 86400;
    reg.WriteInteger(QStringLiteral("N"), 1);
    ASSERT_TRUE(reg.GetKeyInfo(info));
    EXPECT_EQ(info.NumSubKeys, 1);
    // The longest names are "Sub12" with 5 characters and "Name" with 4, counted without a
    // terminator. The longest data does count it: "12345" takes 5 + 1 = 6 bytes, more than the 4
    // of the integer.
    EXPECT_EQ(info.MaxSubKeyLen, 5);
    EXPECT_EQ(info.NumValues, 2);
    EXPECT_EQ(info.MaxValueLen, 4);
    EXPECT_EQ(info.MaxDataLen, 6);
    EXPECT_GE(info.FileTime, before);
    EXPECT_LE(info.FileTime, SysUtils::Now() + 1.0 / 86400);
}

TEST_F(NTRegTest, AReadOnlyRootStillOpensForReading)
{
    TNTRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Vek"), true));
    reg.WriteString(QStringLiteral("Setting"), QStringLiteral("machine"));
    // Key and roots are let go before the permission changes; a root still open from the write
    // would not notice that its file has become read-only.
    reg.CloseKey();
    TRegistryStore::CloseRoots();
    ASSERT_TRUE(QFile::setPermissions(TRegistryStore::RootFileName(HKEY_LOCAL_MACHINE), QFile::ReadOwner));

    // The create flag asks for writing, so opening fails even though the key exists. Without the
    // flag the same key opens.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Vek"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Vek"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Setting")), QStringLiteral("machine"));
    // The ways of failing differ: writing a value and creating a key raise, while deleting a key
    // returns false.
    ExpectRaises([&] { reg.WriteString(QStringLiteral("Setting"), QStringLiteral("x")); },
                 QStringLiteral("TNTRegistry.PutData failed .. Setting"));
    ExpectRaises([&] { reg.CreateKey(QStringLiteral("\\Software\\New")); },
                 QStringLiteral("Create Key Failed! (\\Software\\New)"));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Software\\Vek")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Setting")), QStringLiteral("machine"));
}

TEST_F(NTRegTest, SaveAndRestoreKeyUseAFileOfTheirOwn)
{
    TNTRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Saved\\Sub"), true));
    reg.WriteInteger(QStringLiteral("N"), 1);
    const QString file = m_dir.filePath(QStringLiteral("saved.reg"));
    ASSERT_TRUE(reg.SaveKey(QStringLiteral("\\Saved"), file));
    // Changes the value after saving, so that the restore has a visible effect: 1 is saved, 2 is
    // written, and 1 must be back.
    reg.WriteInteger(QStringLiteral("N"), 2);
    ASSERT_TRUE(reg.RestoreKey(QStringLiteral("\\Saved"), file));
    // Opened again by its path, so the check does not rely on a key opened before its branch was
    // restored.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Saved\\Sub"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("N")), 1);
    // The file exists from the first save, so the false results come from the missing key.
    EXPECT_FALSE(reg.SaveKey(QStringLiteral("\\Nowhere"), file));
    EXPECT_FALSE(reg.RestoreKey(QStringLiteral("\\Nowhere"), file));
}

// ---- ini view

TEST_F(NTRegTest, IniFileReadsDefaultsAndConvertsNumbers)
{
    TRegIniFile ini(QStringLiteral("Software\\Olvenmar\\Ini"));
    EXPECT_EQ(ini.FileName(), QStringLiteral("Software\\Olvenmar\\Ini"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("None"), QStringLiteral("x"), QStringLiteral("def")),
              QStringLiteral("def"));
    ini.WriteString(QStringLiteral("Sec"), QStringLiteral("Name"), QStringLiteral("value"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("sec"), QStringLiteral("name"), QString()), QStringLiteral("value"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sec"), QStringLiteral("Other"), QStringLiteral("d")), QStringLiteral("d"));

    struct Case {
        const char *text;
        int expected;
    };
    // Numbers are kept as text and converted on reading: 0x1F is 16 + 15 = 31, and the prefix may
    // be in either case. The default here is -1, so that result means the text was no number; this
    // includes a prefix without digits and an empty value that does exist.
    for (const Case &c :
         std::vector<Case>{{"0x1F", 31}, {"0X10", 16}, {"42", 42}, {"-7", -7}, {"abc", -1}, {"0x", -1}, {"", -1}}) {
        SCOPED_TRACE(c.text);
        ini.WriteString(QStringLiteral("Num"), QStringLiteral("v"), QString::fromLatin1(c.text));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Num"), QStringLiteral("v"), -1), c.expected);
    }
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Num"), QStringLiteral("missing"), 5), 5);

    ini.WriteInteger(QStringLiteral("Num"), QStringLiteral("w"), 12);
    ini.WriteBool(QStringLiteral("Num"), QStringLiteral("b"), true);
    // Reading back as text shows the stored form: 12 as "12" and true as "1".
    EXPECT_EQ(ini.ReadString(QStringLiteral("Num"), QStringLiteral("w"), QString()), QStringLiteral("12"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Num"), QStringLiteral("b"), QString()), QStringLiteral("1"));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Num"), QStringLiteral("b"), false));
    // Asked with both defaults, because one alone could not tell a returned default from a fixed
    // answer.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Num"), QStringLiteral("missing"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Num"), QStringLiteral("missing"), false));
    // Sections are keys below the ini's own key. After the reads and writes above the current path
    // must be unchanged, or the next section would be looked up inside the previous one.
    EXPECT_EQ(ini.CurrentPath(), QStringLiteral("Software\\Olvenmar\\Ini"));
}

TEST_F(NTRegTest, IniFileListsErasesAndDeletesSections)
{
    TRegIniFile ini(QStringLiteral("\\Software\\Olvenmar\\Ini"));
    ini.WriteString(QStringLiteral("S1"), QStringLiteral("a"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("S1"), QStringLiteral("b"), QString());
    ini.WriteString(QStringLiteral("S2"), QStringLiteral("c"), QStringLiteral("3"));

    TStringList list{QStringLiteral("kept")};
    // A missing section leaves the list as it was, unlike an existing one, whose names replace the
    // old entry in the next step.
    ini.ReadSection(QStringLiteral("Missing"), list);
    EXPECT_EQ(Names(list), QStringList{QStringLiteral("kept")});
    ini.ReadSection(QStringLiteral("S1"), list);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    ini.ReadSections(list);
    EXPECT_EQ(Names(list), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    TStringList values;
    ini.ReadSectionValues(QStringLiteral("S1"), values);
    // Each line is name=value. An empty value still counts as present and gives "b=".
    EXPECT_EQ(Names(values), (QStringList{QStringLiteral("a=1"), QStringLiteral("b=")}));

    // Despite its name, this two-argument form removes one value and leaves the section;
    // EraseSection below removes a whole section.
    ini.DeleteKey(QStringLiteral("S1"), QStringLiteral("a"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S1"), QStringLiteral("a"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    ini.EraseSection(QStringLiteral("S2"));
    ini.ReadSections(list);
    EXPECT_EQ(Names(list), QStringList{QStringLiteral("S1")});
}

} // namespace
