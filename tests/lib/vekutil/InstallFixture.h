// A variable block as an installation script host makes one, and a fixture that keeps the library's state,
// folders and warnings to each test.
#pragma once

#include "lib/vekutil/InstallSupport.h"
#include "lib/vekutil/InstallVars.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// Owns the storage that Block points into. Copying is deleted because a copy's Block would still
// point into the other object's vectors.
class TBlock {
public:
    // The vectors start as zeros, and that ends every string: writing at most NameSize - 1 or
    // ValueSize - 1 bytes leaves a NUL in the slot's last byte.
    explicit TBlock(int Capacity = 40, int NameSize = 64, int ValueSize = 512)
        : m_names(size_t(Capacity * NameSize)), m_values(size_t(Capacity * ValueSize))
    {
        Block.NameSize = NameSize;
        Block.ValueSize = ValueSize;
        Block.Capacity = Capacity;
        Block.VarNames = m_names.data();
        Block.VarValues = m_values.data();
    }
    TBlock(const TBlock &) = delete;
    TBlock &operator=(const TBlock &) = delete;

    // Writes a slot the way the host does, without the library.
    void Put(const char *Name, const QString &Value)
    {
        // Takes the next slot without looking for the name, so a repeated name makes a second
        // slot.
        const int i = Block.VarCount++;
        // Names stand between percent signs in the block: "S555" is stored as "%S555%".
        const QByteArray key = QByteArray("%") + Name + "%";
        std::strncpy(m_names.data() + size_t(i * Block.NameSize), key.constData(), size_t(Block.NameSize - 1));
        std::strncpy(m_values.data() + size_t(i * Block.ValueSize), Value.toLatin1().constData(),
                     size_t(Block.ValueSize - 1));
    }
    QString Get(const char *Name) const { return InstallVars::GetInstallVar(&Block, QString::fromLatin1(Name)); }
    const char *NameSlot(int i) const { return m_names.data() + size_t(i * Block.NameSize); }
    const char *ValueSlot(int i) const { return m_values.data() + size_t(i * Block.ValueSize); }

    TInstallVarBlock Block{};

private:
    std::vector<char> m_names;
    std::vector<char> m_values;
};

class TInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // HOME changes before the reset, so a folder looked up after it is found below this test's
        // directory and not a previous one's.
        m_home = std::make_unique<TestSupport::TScopedEnv>("HOME", Dir());
        InstallSupport::ResetLibraryState();
        InstallSupport::SetWarningHandler([this](const QString &Text) { Warnings.append(Text); });
        // A fixed clock makes the log's time stamps predictable: 7 March 2026, 09:05:04.
        SysUtils::SetProgramClock([] { return SysUtils::EncodeDate(2026, 3, 7) + SysUtils::EncodeTime(9, 5, 4, 0); });
    }
    void TearDown() override
    {
        InstallSupport::ResetLibraryState();
        SysUtils::SetProgramClock(nullptr);
        // Ends the HOME override before the folder it names is deleted together with m_dir.
        m_home.reset();
    }
    QString Dir() const { return m_dir.path(); }
    QString LogPath() const { return Dir() + QStringLiteral("/Documents/VEK/VEKInstall.txt"); }
    QStringList LogLines() const
    {
        const QByteArray bytes = TestSupport::FileBytes(LogPath());
        // The final CRLF yields an empty last part, which is dropped: "a\r\nb\r\n" gives two
        // lines, not three.
        QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QStringList Warnings;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::TScopedEnv> m_home;
};
