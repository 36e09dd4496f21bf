// libFuzzer entry: the first byte picks the reader, the rest is its input. Every input must end in a result or one
// of the readers' exceptions: the answer readers over any text, DecryptString over any Base64 text, and the zip
// member reader over any archive bytes.
#include "lib/ovinet/ovCypher.h"
#include "lib/ovinet/ovWebXML.h"
#include "platform/rtl/Win1252.h"
#include "platform/zip/Zip.h"
#include "tests/lib/ovinet/fuzz/FuzzKeys.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

void Readers(const QString &text)
{
    TStringList list;
    ovWebXML::GetXMLAttributes(text, QStringLiteral("Params"), list);
    ovWebXML::GetXMLAttribute(text, QStringLiteral("Result"), QStringLiteral("Value"));
    const QString block = ovWebXML::GetXMLValue(text, QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("1"));
    if (!block.isEmpty())
        ovWebXML::UnMime64AndDecompress(block);
}

void ZipMember(const QByteArray &bytes)
{
    static const QString archive = QDir::tempPath() + QStringLiteral("/ovinet_fuzz_%1.zip").arg(qint64(getpid()));
    static const QString target = QDir::tempPath() + QStringLiteral("/ovinet_fuzz_%1.out").arg(qint64(getpid()));
    QFile out(archive);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    out.write(bytes);
    out.close();
    const QList<Zip::TZipMember> members = Zip::ListMembers(archive);
    Zip::TExtractOptions options;
    options.SizeCap = 1024 * 1024;
    for (const Zip::TZipMember &m : members)
        if (!m.IsFolder) {
            Zip::ExtractMember(archive, m.Index, target, options);
            break;
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool keys = (SetFuzzKeyTable(), true);
    (void)keys;
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    try {
        switch (data[0] % 3) {
        case 0:
            Readers(Win1252::Decode(bytes));
            break;
        case 1:
            ovCypher::DecryptString(QString::fromLatin1(bytes), QStringLiteral("{00000001-0000-4000-8000-00000000FEED}"));
            break;
        default:
            ZipMember(bytes);
            break;
        }
    } catch (const std::exception &) {
    }
    return 0;
}
