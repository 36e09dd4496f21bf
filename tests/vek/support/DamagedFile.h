#pragma once
// Damage done to a database file past the data layer, as a disk or a copy interrupted leaves it: a table's first
// page zeroed, or the file cut short.

#include "tests/vek/support/RawSQL.h"

#include <QCryptographicHash>
#include <QFile>

// Zeroes the root page of Table in File (the whole table can no longer be read through).
inline void ZeroTablePage(const QString &File, const QString &Table)
{
    const int root =
        RawScalar(File, qUtf8Printable(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = '%1'").arg(Table)))
            .toInt();
    const int size = RawScalar(File, "PRAGMA page_size").toInt();
    ASSERT_GT(root, 1) << Table.toStdString();
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(root - 1) * size));
    ASSERT_EQ(f.write(QByteArray(size, '\0')), size);
}

// Cuts File to half its size.
inline void CutInHalf(const QString &File)
{
    QFile f(File);
    ASSERT_TRUE(f.resize(f.size() / 2));
}

// The file's bytes as a hash, to show it was left as it was.
inline QByteArray FileHash(const QString &File)
{
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}
