// Named variables in the host's block: exact names, empty blocks, updates, appends and the slot limits.
#include "tests/lib/vekutil/InstallFixture.h"

using InstallVars::GetInstallVar;
using InstallVars::SetInstallVar;

using InstallVarBlock = TInstallTest;

// Slots are compared from the first on, so "upper" in slot 1 hides "second" in slot 2. A spelling
// that matches no slot exactly reads as empty, just like a name that was never set.
TEST_F(InstallVarBlock, NamesCompareWithCaseAndTheFirstSlotAnswers)
{
    TBlock b;
    b.Put("sql_server", QStringLiteral("lower"));
    b.Put("SQL_SERVER", QStringLiteral("upper"));
    b.Put("SQL_SERVER", QStringLiteral("second"));
    EXPECT_EQ(b.Get("SQL_SERVER"), QStringLiteral("upper"));
    EXPECT_EQ(b.Get("sql_server"), QStringLiteral("lower"));
    EXPECT_EQ(b.Get("Sql_Server"), QString());
    EXPECT_EQ(b.Get("NOT_SET"), QString());
}

TEST_F(InstallVarBlock, SetsUpdatesAndAppendsWithinTheSlots)
{
    // Before is the number of slots filled in advance, named V0, V1 and so on. Stored is what
    // reading the name back must give, which differs from Value when the value is cut or refused.
    struct Case {
        const char *What;
        int Capacity, NameSize, ValueSize, Before;
        QString Name, Value;
        bool Accepted;
        int CountAfter;
        QString Stored;
    };
    // 40 characters for a slot of 16 bytes: 15 are kept and the last byte holds the NUL.
    const QString longValue(40, QLatin1Char('v'));
    const Case cases[] = {
        {"an empty block gets slot 0", 4, 32, 16, 0, "A", "one", true, 1, "one"},
        {"an update keeps the count", 4, 32, 16, 2, "V1", "new", true, 2, "new"},
        {"an append takes the next slot", 4, 32, 16, 2, "NEW", "x", true, 3, "x"},
        {"a long value is cut to the slot", 4, 32, 16, 1, "V0", longValue, true, 1, longValue.left(15)},
        {"the last free slot is used", 3, 32, 16, 2, "NEW", "x", true, 3, "x"},
        {"a full block refuses an append", 2, 32, 16, 2, "NEW", "x", false, 2, QString()},
        {"a full block still updates", 2, 32, 16, 2, "V0", "y", true, 2, "y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The fixture lives through the whole loop, so a warning from one row would otherwise
        // count for the next.
        Warnings.clear();
        TBlock b(c.Capacity, c.NameSize, c.ValueSize);
        for (int i = 0; i < c.Before; ++i)
            b.Put(QByteArray("V" + QByteArray::number(i)).constData(), QStringLiteral("old"));
        EXPECT_EQ(SetInstallVar(&b.Block, c.Name, c.Value), c.Accepted);
        EXPECT_EQ(b.Block.VarCount, c.CountAfter);
        EXPECT_EQ(GetInstallVar(&b.Block, c.Name), c.Stored);
        // A refused write must say so once. The text names NEW because the single refused row uses
        // that name.
        if (c.Accepted)
            EXPECT_TRUE(Warnings.isEmpty());
        else
            EXPECT_EQ(Warnings, QStringList{QStringLiteral(
                                    "The variable NEW could not be set: the installation's variable block is full.")});
    }
}

TEST_F(InstallVarBlock, ALongNameIsCutToItsSlotAndNothingIsWrittenBeyondIt)
{
    // Slots of 8 name bytes: "%ABCDEFGHIJ%" does not fit, the 7 bytes kept end with the NUL in the eighth.
    TBlock b(2, 8, 8);
    ASSERT_TRUE(SetInstallVar(&b.Block, QStringLiteral("ABCDEFGHIJ"), QStringLiteral("0123456789")));
    EXPECT_EQ(QByteArray(b.NameSlot(0)), QByteArray("%ABCDEF"));
    EXPECT_EQ(QByteArray(b.ValueSlot(0)), QByteArray("0123456"));
    // The second slot starts right behind the first, so a single byte written too far would show
    // up here.
    EXPECT_EQ(b.NameSlot(1)[0], '\0');
    EXPECT_EQ(b.ValueSlot(1)[0], '\0');
}

TEST_F(InstallVarBlock, ANullOrEmptyBlockReadsEmptyAndRefusesWrites)
{
    EXPECT_EQ(GetInstallVar(nullptr, QStringLiteral("X")), QString());
    // All zeros: no storage, no capacity and no count. The write must be refused before either
    // null slot pointer is used.
    TInstallVarBlock none{};
    EXPECT_EQ(GetInstallVar(&none, QStringLiteral("X")), QString());
    EXPECT_FALSE(SetInstallVar(&none, QStringLiteral("X"), QStringLiteral("1")));
    EXPECT_EQ(none.VarCount, 0);
}
