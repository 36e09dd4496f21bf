#pragma once
// A hostile archive: a member whose recorded uncompressed size is patched (in its local header and in the central
// directory) to less than the data it inflates to, as a zip bomb would declare itself.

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

} // namespace TestSupport
