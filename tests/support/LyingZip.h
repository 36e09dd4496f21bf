#pragma once
// A hostile archive: a member whose recorded uncompressed size is patched (in its local header and in the central
// directory) to less than the data it inflates to, as a zip bomb would declare itself; and a member whose stored data
// has one byte flipped, as a disk or a copy damages it (its check then fails).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <tuple>

namespace TestSupport {

// Sets the declared size of the member Name of the archive at Path; false when the member is not found.
inline bool DeclareMemberSize(const QString &Path, const QByteArray &Name, quint32 Size)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    const auto put = [&](qsizetype At) {
        for (int i = 0; i < 4; ++i)
            bytes[At + i] = char((Size >> (8 * i)) & 0xFF);
    };
    int patched = 0;
    // Local header: the name's length at 26, the name at 30, the uncompressed size at 22; central directory: the
    // length at 28, the name at 46, the size at 24.
    for (const auto &[signature, lengthAt, nameAt, sizeAt] :
         {std::tuple{QByteArray("PK\x03\x04", 4), 26, 30, 22}, std::tuple{QByteArray("PK\x01\x02", 4), 28, 46, 24}}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            const int nameLength = quint8(bytes[at + lengthAt]) | (quint8(bytes[at + lengthAt + 1]) << 8);
            if (bytes.mid(at + nameAt, nameLength) == Name) {
                put(at + sizeAt);
                ++patched;
                break;
            }
        }
    }
    if (patched != 2 || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// Flips one byte in the middle of the stored data of the member Name (without regard to case) of the archive at
// Path; false when the member is not found.
inline bool FlipMemberByte(const QString &Path, const QByteArray &Name)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    const auto word = [&](qsizetype At, int Size) {
        quint32 value = 0;
        for (int i = 0; i < Size; ++i)
            value |= quint32(quint8(bytes[At + i])) << (8 * i);
        return value;
    };
    // The central directory's entry: the stored size at 20, the name's length at 28, the local header's offset at
    // 42, the name at 46; the local header: the name's and the extra field's lengths at 26 and 28, the name at 30.
    const QByteArray signature("PK\x01\x02", 4);
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
        const quint32 nameLength = word(at + 28, 2), stored = word(at + 20, 4), local = word(at + 42, 4);
        if (QString::fromUtf8(bytes.mid(at + 46, nameLength)).compare(QString::fromUtf8(Name), Qt::CaseInsensitive) != 0 ||
            stored == 0)
            continue;
        const qsizetype data = local + 30 + word(local + 26, 2) + word(local + 28, 2);
        bytes[data + stored / 2] = char(bytes[data + stored / 2] ^ 0x20);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write(bytes) == bytes.size();
    }
    return false;
}

} // namespace TestSupport
