/*
 * Exercises the registry store, and the handle functions and process-wide roots on top of it,
 * against real files in a temporary folder. A typical test creates a key, writes values, then
 * reads them through the same store, a reopened one, or a second one on the same file, so that
 * what is checked is the file and not just the memory of one object. Inner blocks matter
 * throughout: the closing brace ends a store or a batch before the next step looks at the result.
 * Keys have to exist before values are written to them. Some tests change state shared by the
 * whole process, namely HOME, a folder variable and the open roots, and put it back at the end.
 */
#include "platform/registry/Registry.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <optional>

namespace {

constexpr auto ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The test framework builds a new fixture for each test, so each one starts with its own empty
// folder and no store file. Stores are locals of the test body and are therefore gone before the
// folder is removed with the fixture.
class RegistryStoreTest : public ::testing::Test {
protected:
    // Gives the same path on each call within a test and creates nothing. Two stores made from it
    // are two connections to one file, which several tests rely on.
    QString StoreFile() const { return m_dir.filePath(QStringLiteral("store.db")); }

    QTemporaryDir m_dir;
};

// Follows the same four values through three views: written and read back under one HOME, read raw
// from the file, and read under another HOME. With the home at H, "H/Documents/VEK/" is stored as
// "~/Documents/VEK/" and comes back as "C/Documents/VEK/" once HOME is C.
TEST_F(RegistryStoreTest, TextInsideTheHomeIsKeptRelativeToItAndReadInsideTheHomeItRunsUnder)
{
    const QByteArray savedHome = qgetenv("HOME");
    // These are names only; the test itself makes neither folder. HOME is set before each store
    // here is opened, and no value is read after HOME changes under an open store.
    const QString home = m_dir.filePath(QStringLiteral("home")), copy = m_dir.filePath(QStringLiteral("copy"));
    qputenv("HOME", QFile::encodeName(home));
    const QString key = QStringLiteral("Software\\Test");
    const struct {
        const char *name;
        // What the caller passes in, what a store without the option finds in the file, and what a
        // store with the option returns once HOME names the copy. The last two cases have the same
        // text in all three.
        QString written, stored, readInCopy;
    } cases[] = {
        {"Data", home + QStringLiteral("/Documents/VEK/"), QStringLiteral("~/Documents/VEK/"),
         copy + QStringLiteral("/Documents/VEK/")},
        {"Home", home, QStringLiteral("~"), copy},
        // A folder whose name only begins like the home's, and one outside it, stay as they are.
        {"Beside", home + QStringLiteral("2/x"), home + QStringLiteral("2/x"), home + QStringLiteral("2/x")},
        {"Outside", QStringLiteral("/srv/vek"), QStringLiteral("/srv/vek"), QStringLiteral("/srv/vek")},
    };
    {
        TRegistryStore store(StoreFile(), TRegistryStore::soSeedShellFolders | TRegistryStore::soHomeRelative);
        ASSERT_TRUE(store.CreateKey(key));
        for (const auto &c : cases) {
            ASSERT_TRUE(store.WriteValue(key, QString::fromLatin1(c.name), TRegValue::FromString(c.written)));
            // Read under the HOME it was written with, the value is whole again, so a caller does
            // not see the "~" form.
            EXPECT_EQ(store.ReadValue(key, QString::fromLatin1(c.name))->ToString(), c.written) << c.name;
        }
    }
    {
        // As another program without the option reads the file.
        TRegistryStore raw(StoreFile(), TRegistryStore::soReadOnly);
        for (const auto &c : cases)
            EXPECT_EQ(raw.ReadValue(key, QString::fromLatin1(c.name))->ToString(), c.stored) << c.name;
    }
    // The home copied elsewhere: its own folders.
    qputenv("HOME", QFile::encodeName(copy));
    TRegistryStore store(StoreFile(), TRegistryStore::soHomeRelative);
    for (const auto &c : cases)
        EXPECT_EQ(store.ReadValue(key, QString::fromLatin1(c.name))->ToString(), c.readInCopy) << c.name;
    // Reading a whole branch must expand "~" just as reading one value does. The first entry is
    // expected to be "Data", the first written, although "Beside" would come first by name. An
    // empty list would yield a default pair here, and so a failed comparison instead of a bad
    // access.
    const std::optional<TRegTree> tree = store.ReadTree(key);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->Values.value(0).second.ToString(), cases[0].readInCopy);
    qputenv("HOME", savedHome);
}

// Here the whole paths are already in the file and name a home that is not the current HOME.
// Opening with soHomeRelative has to recognise the old home's paths and move them to the new one,
// while leaving "/srv/vek" alone.
TEST_F(RegistryStoreTest, AFileWrittenWithTheWholePathsOfItsHomeReadsInsideTheHomeItWasCopiedTo)
{
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = m_dir.filePath(QStringLiteral("home")), copy = m_dir.filePath(QStringLiteral("copy"));
    // Unlike the test above, both homes get a real Documents folder on disk.
    for (const QString &h : {home, copy})
        ASSERT_TRUE(QDir().mkpath(h + QStringLiteral("/Documents")));
    const QString key = QStringLiteral("Software\\Test");
    {
        // As a file written before text was kept relative: whole paths of the home it was written in.
        TRegistryStore store(StoreFile());
        ASSERT_TRUE(store.CreateKey(QString::fromLatin1(ShellFolders)));
        ASSERT_TRUE(store.CreateKey(key));
        // Two kinds of value point into the old home: the Documents folder recorded under Shell
        // Folders, and an ordinary value of a program's own key. Both must follow the move.
        ASSERT_TRUE(store.WriteValue(QString::fromLatin1(ShellFolders), QStringLiteral("Personal"),
                                     TRegValue::FromString(home + QStringLiteral("/Documents"))));
        ASSERT_TRUE(store.WriteValue(key, QStringLiteral("Data"),
                                     TRegValue::FromString(home + QStringLiteral("/Documents/VEK/"))));
        ASSERT_TRUE(store.WriteValue(key, QStringLiteral("Outside"), TRegValue::FromString(QStringLiteral("/srv/vek"))));
    }
    qputenv("HOME", QFile::encodeName(copy));
    {
        TRegistryStore store(StoreFile(), TRegistryStore::soHomeRelative);
        EXPECT_EQ(store.ReadValue(key, QStringLiteral("Data"))->ToString(), copy + QStringLiteral("/Documents/VEK/"));
        EXPECT_EQ(store.ReadValue(QString::fromLatin1(ShellFolders), QStringLiteral("Personal"))->ToString(),
                  copy + QStringLiteral("/Documents"));
        EXPECT_EQ(store.ReadValue(key, QStringLiteral("Outside"))->ToString(), QStringLiteral("/srv/vek"));
    }
    TRegistryStore raw(StoreFile(), TRegistryStore::soReadOnly);
    // Nothing wrote "Data" through the option-enabled store, yet the raw text is now relative. The
    // conversion is thus kept in the file and is not just applied to the text handed out.
    EXPECT_EQ(raw.ReadValue(key, QStringLiteral("Data"))->ToString(), QStringLiteral("~/Documents/VEK/"));
    qputenv("HOME", savedHome);
}

TEST_F(RegistryStoreTest, TypedValuesKeepTypeBytesAndSizeAcrossReopening)
{
    struct Case {
        const char *name;
        TRegValue value;
        // The exact bytes expected in the file's value. Text counts its closing zero, so "abc"
        // takes 4 bytes and empty text takes 1, which keeps it distinct from a value with no data
        // at all.
        QByteArray bytes;
    };
    // Lengths are given explicitly because a QByteArray made from a plain C string would stop at
    // the first zero byte. The number 0x12345678 is held lowest byte first, as 78 56 34 12, and
    // "$HOME/x" stays unexpanded at 7 characters plus the zero.
    const std::vector<Case> cases = {
        {"Text", TRegValue::FromString(QStringLiteral("abc")), QByteArray("abc\0", 4)},
        {"Empty", TRegValue::FromString(QString()), QByteArray("\0", 1)},
        {"Expand", TRegValue::FromString(QStringLiteral("$HOME/x"), REG_EXPAND_SZ), QByteArray("$HOME/x\0", 8)},
        {"Number", TRegValue::FromDWord(0x12345678u), QByteArray("\x78\x56\x34\x12", 4)},
        {"Bytes", TRegValue::FromBinary(QByteArray("\0\1\0\2", 4)), QByteArray("\0\1\0\2", 4)},
        {"Nothing", TRegValue{}, QByteArray()},
    };
    {
        TRegistryStore store(StoreFile());
        ASSERT_TRUE(store.CreateKey(QStringLiteral("Software\\Test")));
        for (const Case &c : cases)
            ASSERT_TRUE(store.WriteValue(QStringLiteral("Software\\Test"), QString::fromLatin1(c.name), c.value));
    }
    TRegistryStore store(StoreFile());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The path is given with a backslash at both ends, unlike when it was written; both
        // spellings must reach the same key.
        const auto read = store.ReadValue(QStringLiteral("\\Software\\Test\\"), QString::fromLatin1(c.name));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Type, c.value.Type);
        EXPECT_EQ(read->Data, c.bytes);
    }
    EXPECT_EQ(store.ReadValue(QStringLiteral("Software\\Test"), QStringLiteral("Number"))->ToDWord(), 0x12345678u);
    EXPECT_EQ(store.ReadValue(QStringLiteral("Software\\Test"), QStringLiteral("Text"))->ToString(),
              QStringLiteral("abc"));
    EXPECT_FALSE(store.ReadValue(QStringLiteral("Software\\Test"), QStringLiteral("Missing")));
    // Writing a value does not create its key: a missing key makes the call fail.
    EXPECT_FALSE(store.WriteValue(QStringLiteral("Software\\Missing"), QStringLiteral("x"), TRegValue::FromDWord(1)));
}

TEST_F(RegistryStoreTest, ABatchsWritesCommitTogetherAndAFailedOneUndoesOnlyItself)
{
    const QString key = QStringLiteral("Software\\Test");
    TRegistryStore store(StoreFile());
    ASSERT_TRUE(store.CreateKey(key));
    // A second connection, open for the whole batch, shows what has reached the file as opposed to
    // what the writing store sees.
    TRegistryStore other(StoreFile());
    {
        // The batch lasts as long as this object. Its end at the closing brace is what makes A,
        // Sub and C visible to the other connection.
        const TRegistryStore::TBatch batch(&store);
        ASSERT_TRUE(store.WriteValue(key, QStringLiteral("A"), TRegValue::FromDWord(1)));
        // The failure is placed between two good writes on purpose: A before it must survive, and
        // C after it must still be accepted into the same batch.
        EXPECT_FALSE(store.WriteValue(QStringLiteral("Software\\Missing"), QStringLiteral("B"), TRegValue::FromDWord(2)));
        ASSERT_TRUE(store.CreateKey(QStringLiteral("Software\\Test\\Sub")));
        ASSERT_TRUE(store.WriteValue(key, QStringLiteral("C"), TRegValue::FromDWord(3)));
        EXPECT_EQ(store.ReadValue(key, QStringLiteral("A"))->ToDWord(), 1u); // the batch reads its own writes
        EXPECT_FALSE(other.ReadValue(key, QStringLiteral("A")));            // nothing is committed yet
    }
    EXPECT_EQ(other.ReadValue(key, QStringLiteral("A"))->ToDWord(), 1u);
    EXPECT_EQ(other.ReadValue(key, QStringLiteral("C"))->ToDWord(), 3u);
    EXPECT_TRUE(other.KeyExists(QStringLiteral("Software\\Test\\Sub")));
    EXPECT_FALSE(other.KeyExists(QStringLiteral("Software\\Missing")));
}

TEST_F(RegistryStoreTest, AValueWrittenAsItStandsLeavesTheFileUntouched)
{
    const QString key = QStringLiteral("Software\\Test");
    TRegistryStore store(StoreFile());
    ASSERT_TRUE(store.CreateKey(key));
    ASSERT_TRUE(store.WriteValue(key, QStringLiteral("Path"), TRegValue::FromString(QStringLiteral("/a/b"))));
    // Takes the file's entire content, so that any change to it shows, not just one in the value
    // being tested.
    auto bytes = [&] {
        QFile f(StoreFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const QDateTime written = store.KeyInfo(key)->LastWriteTime;
    // Lets the clock move on, so that a wrongly renewed write time would differ from the one noted
    // above.
    QThread::msleep(5);
    // The name differs only in case, so this is the same value with the same type and data, and
    // the call succeeds without writing.
    ASSERT_TRUE(store.WriteValue(key, QStringLiteral("PATH"), TRegValue::FromString(QStringLiteral("/a/b"))));
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(store.KeyInfo(key)->LastWriteTime, written);
    // Other data, or the same bytes of another type, are written.
    const TRegValue values[] = {TRegValue::FromString(QStringLiteral("/a/c")), TRegValue::FromDWord(7),
                                TRegValue::FromBinary(TRegValue::FromDWord(7).Data)};
    // The order counts, as each value is compared with the one before it. The last two have
    // identical bytes, 07 00 00 00, and differ in type alone, so a check of the data only would
    // skip the final write.
    for (const TRegValue &v : values) {
        const QByteArray old = bytes();
        ASSERT_TRUE(store.WriteValue(key, QStringLiteral("Path"), v));
        EXPECT_NE(bytes(), old);
        EXPECT_EQ(store.ReadValue(key, QStringLiteral("Path"))->Type, v.Type);
        EXPECT_EQ(store.ReadValue(key, QStringLiteral("Path"))->Data, v.Data);
    }
}

TEST_F(RegistryStoreTest, NamesCompareWithoutCaseAndKeepTheirFirstCase)
{
    TRegistryStore store(StoreFile());
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Software\\Olvenmar\\Äpfel")));
    // Creating an existing key succeeds and adds nothing. The Ä and ä show that case is ignored
    // beyond ASCII letters too.
    ASSERT_TRUE(store.CreateKey(QStringLiteral("SOFTWARE\\OLVENMAR\\äPFEL")));
    EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\olvenmar\\ÄPFEL")));
    EXPECT_EQ(*store.EnumKeys(QStringLiteral("software")), QStringList{QStringLiteral("Olvenmar")});
    EXPECT_EQ(*store.EnumKeys(QStringLiteral("software\\olvenmar")), QStringList{QStringLiteral("Äpfel")});

    const QString key = QStringLiteral("Software\\Olvenmar");
    ASSERT_TRUE(store.WriteValue(key, QStringLiteral("Path"), TRegValue::FromString(QStringLiteral("a"))));
    // Replaces the data of "Path" with "b" but not its name, so the listing below still has one
    // entry in the first spelling.
    ASSERT_TRUE(store.WriteValue(key, QStringLiteral("PATH"), TRegValue::FromString(QStringLiteral("b"))));
    EXPECT_EQ(*store.EnumValues(key), QStringList{QStringLiteral("Path")});
    EXPECT_EQ(store.ReadValue(key, QStringLiteral("path"))->ToString(), QStringLiteral("b"));
    EXPECT_TRUE(store.DeleteValue(key, QStringLiteral("pAtH")));
    EXPECT_FALSE(store.DeleteValue(key, QStringLiteral("Path")));
}

TEST_F(RegistryStoreTest, DeleteKeyRemovesTheWholeBranchAndItsValues)
{
    TRegistryStore store(StoreFile());
    // Neither "A" nor "A\B" is created by name; CreateKey makes the missing parents on the way to
    // the last part.
    for (const char *path : {"A\\B\\C", "A\\B\\D", "A\\E", "Other"})
        ASSERT_TRUE(store.CreateKey(QString::fromLatin1(path)));
    ASSERT_TRUE(store.WriteValue(QStringLiteral("A\\B\\C"), QStringLiteral("v"), TRegValue::FromDWord(1)));

    EXPECT_FALSE(store.DeleteKey(QStringLiteral("A"), true)); // has sub-keys
    EXPECT_FALSE(store.DeleteKey(QString()));                 // the root key stays
    EXPECT_TRUE(store.DeleteKey(QStringLiteral("a")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("A\\B\\C")));
    EXPECT_EQ(*store.EnumKeys(QString()), QStringList{QStringLiteral("Other")});
    EXPECT_FALSE(store.DeleteKey(QStringLiteral("A")));

    // A key created again in the same place starts empty.
    ASSERT_TRUE(store.CreateKey(QStringLiteral("A\\B\\C")));
    // The value "v" belonged to the deleted key of the same path and must not turn up under the
    // new one.
    EXPECT_TRUE(store.EnumValues(QStringLiteral("A\\B\\C"))->isEmpty());
}

// A key found is found again without walking its path, and as the file is now: after another connection's
// changes (the key made again elsewhere in the file), a deletion here, a failed call inside a batch.
TEST_F(RegistryStoreTest, KeysFoundBeforeAreFoundAsTheFileIsNow)
{
    const QString key = QStringLiteral("Software\\Cached\\Key");
    TRegistryStore store(StoreFile());
    // V of the key; -1 when it has none.
    const auto value = [&](const QString &path) {
        // An absent key and an absent V both give nothing here, hence -1 for either. The wider
        // type keeps the largest number, 4294967295, apart from -1.
        const std::optional<TRegValue> v = store.ReadValue(path, QStringLiteral("V"));
        return v ? qint64(v->ToDWord()) : -1;
    };
    ASSERT_TRUE(store.CreateKey(key));
    ASSERT_TRUE(store.WriteValue(key, QStringLiteral("V"), TRegValue::FromDWord(1)));
    EXPECT_EQ(value(QStringLiteral("software\\CACHED\\key")), 1);
    {
        TRegistryStore other(StoreFile());
        ASSERT_TRUE(other.DeleteKey(QStringLiteral("Software\\Cached")));
        // Made between the deletion and the remaking, so that a place freed by the old branch can
        // be taken by Filler and the key ends up elsewhere. A store still using the old place
        // would then miss the 2 or read the wrong key.
        ASSERT_TRUE(other.CreateKey(QStringLiteral("Software\\Filler\\Filler")));
        ASSERT_TRUE(other.CreateKey(key));
        ASSERT_TRUE(other.WriteValue(key, QStringLiteral("V"), TRegValue::FromDWord(2)));
    }
    EXPECT_EQ(value(key), 2);
    // Besides checking for no V, this makes the store look up Filler\Filler, so the deletion of
    // its parent just below has a remembered key to forget.
    EXPECT_EQ(value(QStringLiteral("Software\\Filler\\Filler")), -1);
    ASSERT_TRUE(store.DeleteKey(QStringLiteral("Software\\Filler")));
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\Filler\\Filler")));
    {
        const TRegistryStore::TBatch batch(&store);
        ASSERT_TRUE(store.CreateKey(QStringLiteral("Software\\Filler\\Again")));
        // Looks the new key up while it is still uncommitted, so that the failing write that
        // follows happens with the key already remembered. The key has to be found after that
        // failure and again after the commit.
        EXPECT_TRUE(store.KeyExists(QStringLiteral("Software\\Filler\\Again")));
        EXPECT_FALSE(store.WriteValue(QStringLiteral("Software\\Missing"), QStringLiteral("B"), TRegValue::FromDWord(3)));
        EXPECT_TRUE(store.KeyExists(QStringLiteral("Software\\Filler\\Again")));
    }
    EXPECT_TRUE(store.KeyExists(QStringLiteral("Software\\Filler\\Again")));
    EXPECT_EQ(value(key), 2);
}

TEST_F(RegistryStoreTest, KeyInfoCountsNamesAndDataAndTracksTheLastWrite)
{
    TRegistryStore store(StoreFile());
    const QString key = QStringLiteral("Info");
    // A second of slack on either side keeps the time checks from depending on how finely the
    // write time is stored.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(store.CreateKey(key + QStringLiteral("\\Short")));
    ASSERT_TRUE(store.CreateKey(key + QStringLiteral("\\LongerName")));
    ASSERT_TRUE(store.WriteValue(key, QStringLiteral("N"), TRegValue::FromDWord(7)));
    ASSERT_TRUE(store.WriteValue(key, QStringLiteral("Longest"), TRegValue::FromString(QStringLiteral("0123456789"))));

    const auto facts = store.KeyInfo(key);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->SubKeys, 2);
    EXPECT_EQ(facts->MaxSubKeyLen, 10);
    EXPECT_EQ(facts->Values, 2);
    EXPECT_EQ(facts->MaxValueNameLen, 7);
    // The ten digits plus the closing zero make 11 bytes, more than the 4 of the number N. Names,
    // by contrast, are counted without a zero: "LongerName" is 10 and "Longest" is 7.
    EXPECT_EQ(facts->MaxValueDataLen, 11);
    EXPECT_GE(facts->LastWriteTime, before);
    EXPECT_LE(facts->LastWriteTime, QDateTime::currentDateTime().addSecs(1));

    const auto empty = store.KeyInfo(key + QStringLiteral("\\Short"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->SubKeys + empty->Values + empty->MaxValueDataLen, 0);
    // A missing key gives no result, whereas the empty key above gives a result full of zeros.
    EXPECT_FALSE(store.KeyInfo(QStringLiteral("Nowhere")));
}

TEST_F(RegistryStoreTest, AFileThatCannotBeWrittenOpensReadOnly)
{
    {
        TRegistryStore store(StoreFile());
        ASSERT_TRUE(store.CreateKey(QStringLiteral("Key")));
        ASSERT_TRUE(store.WriteValue(QStringLiteral("Key"), QStringLiteral("v"), TRegValue::FromDWord(5)));
        EXPECT_FALSE(store.ReadOnly());
    }
    // Permission bits count even for a user (root) whom the system would let write.
    ASSERT_TRUE(QFile::setPermissions(StoreFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TRegistryStore store(StoreFile());
    // The file is made writable again while the store is open. The refusals below therefore show
    // that read-only is settled on opening and does not follow later permission changes.
    QFile::setPermissions(StoreFile(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.ReadOnly());
    EXPECT_EQ(store.ReadValue(QStringLiteral("Key"), QStringLiteral("v"))->ToDWord(), 5u);
    EXPECT_FALSE(store.WriteValue(QStringLiteral("Key"), QStringLiteral("v"), TRegValue::FromDWord(6)));
    EXPECT_FALSE(store.CreateKey(QStringLiteral("Key\\Sub")));
    EXPECT_FALSE(store.DeleteKey(QStringLiteral("Key")));
    EXPECT_EQ(store.ReadValue(QStringLiteral("Key"), QStringLiteral("v"))->ToDWord(), 5u);

    TRegistryStore asked(StoreFile(), TRegistryStore::soReadOnly);
    EXPECT_TRUE(asked.ReadOnly());
    // The value is still there, as the read above proved, so the false comes from the read-only
    // option and not from a missing name.
    EXPECT_FALSE(asked.DeleteValue(QStringLiteral("Key"), QStringLiteral("v")));
}

TEST_F(RegistryStoreTest, SaveAndRestoreCarryAWholeBranch)
{
    TRegistryStore store(StoreFile());
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Tree\\Sub\\Deep")));
    ASSERT_TRUE(store.WriteValue(QStringLiteral("Tree"), QStringLiteral("Top"), TRegValue::FromDWord(1)));
    ASSERT_TRUE(store.WriteValue(QStringLiteral("Tree\\Sub\\Deep"), QStringLiteral("Leaf"),
                                 TRegValue::FromString(QStringLiteral("x"))));
    const QString file = m_dir.filePath(QStringLiteral("branch.reg"));
    ASSERT_TRUE(store.SaveKey(QStringLiteral("Tree"), file));

    // The branch is now changed in three ways, a key lost, a key added and a value altered, so
    // restoring has to add, remove and overwrite rather than merely merge.
    ASSERT_TRUE(store.DeleteKey(QStringLiteral("Tree\\Sub")));
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Tree\\Stray")));
    ASSERT_TRUE(store.WriteValue(QStringLiteral("Tree"), QStringLiteral("Top"), TRegValue::FromDWord(2)));
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Copy")));
    ASSERT_TRUE(store.RestoreKey(QStringLiteral("Tree"), file));
    // The same file goes into a key of another name, so a saved branch is not tied to the path it
    // came from.
    ASSERT_TRUE(store.RestoreKey(QStringLiteral("Copy"), file));

    for (const QString &root : {QStringLiteral("Tree"), QStringLiteral("Copy")}) {
        SCOPED_TRACE(root.toStdString());
        // Sub alone means that Stray was removed and that the saved key's own name was not added
        // as a further level.
        EXPECT_EQ(*store.EnumKeys(root), QStringList{QStringLiteral("Sub")});
        EXPECT_EQ(store.ReadValue(root, QStringLiteral("Top"))->ToDWord(), 1u);
        EXPECT_EQ(store.ReadValue(root + QStringLiteral("\\Sub\\Deep"), QStringLiteral("Leaf"))->ToString(),
                  QStringLiteral("x"));
    }
    EXPECT_FALSE(store.SaveKey(QStringLiteral("Nowhere"), file));
    EXPECT_FALSE(store.RestoreKey(QStringLiteral("Tree"), m_dir.filePath(QStringLiteral("none.reg"))));
}

// ---- roots

class RegistryRootTest : public RegistryStoreTest {
protected:
    void SetUp() override
    {
        // The folder variable has to be set before the roots are closed and reopened: the next
        // call to Root then opens its file in the temporary folder and not in the user's own.
        m_registryDir.emplace("VEK_REGISTRY_DIR", m_dir.path());
        TRegistryStore::CloseRoots();
    }
    void TearDown() override
    {
        // Roots are held by the class and would outlive the test, so they are closed first, while
        // their folder still exists, and only then is the variable's scope ended.
        TRegistryStore::CloseRoots();
        m_registryDir.reset();
    }

    // Optional so that the setting can begin in SetUp and end in TearDown, at a chosen point
    // relative to closing the roots.
    std::optional<TestSupport::TScopedEnv> m_registryDir;
};

TEST_F(RegistryRootTest, RootsLiveInTheRelocatedFolderAndTheUserRootIsSeeded)
{
    EXPECT_EQ(TRegistryStore::RootFileName(HKEY_CURRENT_USER), m_dir.filePath(QStringLiteral("registry-user.db")));
    EXPECT_EQ(TRegistryStore::RootFileName(HKEY_LOCAL_MACHINE), m_dir.filePath(QStringLiteral("registry-machine.db")));
    // Not each predefined key has a store of its own; for this one the answer is null, which
    // callers have to expect.
    EXPECT_EQ(TRegistryStore::Root(HKEY_CLASSES_ROOT), nullptr);

    TRegistryStore *user = TRegistryStore::Root(HKEY_CURRENT_USER);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->ReadValue(QString::fromLatin1(ShellFolders), QStringLiteral("Personal"))->ToString(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(user->ReadValue(QString::fromLatin1(ShellFolders), QStringLiteral("AppData"))->ToString(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_FALSE(TRegistryStore::Root(HKEY_LOCAL_MACHINE)->KeyExists(QString::fromLatin1(ShellFolders)));

    // Seeding happens on creation only: a value the user removed stays removed.
    ASSERT_TRUE(user->DeleteValue(QString::fromLatin1(ShellFolders), QStringLiteral("AppData")));
    // The pointer obtained above is not used after this; the root is asked for again, which
    // reopens the existing file.
    TRegistryStore::CloseRoots();
    EXPECT_FALSE(TRegistryStore::Root(HKEY_CURRENT_USER)
                     ->ReadValue(QString::fromLatin1(ShellFolders), QStringLiteral("AppData")));
}

TEST_F(RegistryRootTest, HandlesOfAReadOnlyRootGrantReadingOnly)
{
    HKEY key = 0;
    ASSERT_TRUE(Registry::CreateKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Vek"), KEY_ALL_ACCESS, key));
    ASSERT_TRUE(Registry::SetValue(key, QStringLiteral("v"), TRegValue::FromDWord(3)));
    Registry::CloseKey(key);
    // The root must be closed before the permissions change, because a store already open for
    // writing would not notice. The next call on this key opens it afresh as read-only.
    TRegistryStore::CloseRoots();
    const QString file = TRegistryStore::RootFileName(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));

    EXPECT_FALSE(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Vek"), KEY_ALL_ACCESS, key));
    // Asking for read access does not help here: the key does not exist, and making it would mean
    // writing.
    EXPECT_FALSE(Registry::CreateKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\New"), KEY_READ, key));
    ASSERT_TRUE(Registry::OpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Vek"), KEY_READ, key));
    TRegValue value;
    EXPECT_TRUE(Registry::QueryValue(key, QStringLiteral("v"), value));
    EXPECT_EQ(value.ToDWord(), 3u);
    EXPECT_FALSE(Registry::SetValue(key, QStringLiteral("v"), TRegValue::FromDWord(4)));
    EXPECT_FALSE(Registry::DeleteKey(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Vek")));
    Registry::CloseKey(key);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

// ---- two processes writing one store

constexpr int ValuesPerWriter = 40;

// Run by the test below in child processes; does nothing on its own.
TEST(RegistryStoreChild, DISABLED_WriteValues)
{
    // The parent passes the file and a name prefix through the environment. Without a file name,
    // as when disabled tests are run by hand, the test skips itself.
    const QString file = qEnvironmentVariable("VEK_REGTEST_STORE");
    const QString writer = qEnvironmentVariable("VEK_REGTEST_WRITER");
    if (file.isEmpty())
        GTEST_SKIP();
    TRegistryStore store(file);
    for (int i = 0; i < ValuesPerWriter; ++i) {
        // Spreads the 40 values over K0 to K4, 8 to a key. Both children use the same five keys,
        // so they also compete to create them, and finding a key already made by the other counts
        // as success.
        const QString key = QStringLiteral("Shared\\K%1").arg(i % 5);
        ASSERT_TRUE(store.CreateKey(key)) << store.LastError().toStdString();
        // The prefix keeps the two writers' names apart, as in a7 and b7, so a missing name can
        // only be a lost write and not an overwritten one.
        ASSERT_TRUE(store.WriteValue(key, writer + QString::number(i), TRegValue::FromDWord(quint32(i))))
            << store.LastError().toStdString();
    }
}

TEST_F(RegistryStoreTest, TwoProcessesWriteOneStoreWithoutLosingWrites)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char *writer : {"a", "b"}) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VEK_REGTEST_STORE"), StoreFile());
        env.insert(QStringLiteral("VEK_REGTEST_WRITER"), QString::fromLatin1(writer));
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        // Starts this same program again, limited to the child test; the second argument is needed
        // because that test is marked disabled.
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RegistryStoreChild.*"),
                                                               QStringLiteral("--gtest_also_run_disabled_tests")});
        children.push_back(std::move(child));
    }
    // This process writes at the same time.
    TRegistryStore store(StoreFile());
    // The empty path is the root key, which needs no creating, so these 40 values do not mix with
    // those under Shared.
    for (int i = 0; i < ValuesPerWriter; ++i)
        ASSERT_TRUE(store.WriteValue(QString(), QStringLiteral("main%1").arg(i), TRegValue::FromDWord(quint32(i))))
            << store.LastError().toStdString();
    for (auto &child : children) {
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        // The framework returns a non-zero code when a check fails, which is how a failed write
        // inside a child reaches this process.
        EXPECT_EQ(child->exitCode(), 0);
    }
    const auto keys = store.EnumKeys(QStringLiteral("Shared"));
    ASSERT_TRUE(keys.has_value()) << store.LastError().toStdString();
    EXPECT_EQ(*keys, (QStringList{QStringLiteral("K0"), QStringLiteral("K1"), QStringLiteral("K2"),
                                  QStringLiteral("K3"), QStringLiteral("K4")}));
    int values = 0;
    for (const QString &key : *keys) {
        const auto names = store.EnumValues(QStringLiteral("Shared\\") + key);
        ASSERT_TRUE(names.has_value()) << store.LastError().toStdString();
        values += int(names->size());
    }
    // Two writers with 40 values each make 80, or 16 in each of the five keys; one lost write
    // would lower the sum.
    EXPECT_EQ(values, 2 * ValuesPerWriter);
    EXPECT_EQ(store.EnumValues(QString()).value_or(QStringList()).size(), ValuesPerWriter);
}

} // namespace
