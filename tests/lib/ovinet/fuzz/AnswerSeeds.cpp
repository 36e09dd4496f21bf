// Writes the fuzzer's seeds into the folder given: answers with plain, zipped and encrypted blocks, an encrypted
// block alone, and a small archive.
#include "lib/ovinet/Mime64.h"
#include "lib/ovinet/ovCypher.h"
#include "lib/ovinet/ovWebXML.h"
#include "platform/rtl/Win1252.h"
#include "tests/lib/ovinet/fuzz/FuzzKeys.h"

#include <QBuffer>
#include <QFile>

namespace {
// The selector becomes the file's first byte, which the fuzzer entry takes modulo 3 to pick the
// reader: 0 reads answers, 1 decrypts, 2 opens an archive. The bytes after it must suit that
// reader.
void Write(const QString &folder, const QString &name, char selector, const QByteArray &bytes)
{
    QFile f(folder + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(1, selector) + bytes);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The table has to be set before the encrypted command is built further down.
    SetFuzzKeyTable();
    TStringList params;
    params.Add(QStringLiteral("Name=Value & <x>"));
    params.Add(QStringLiteral("A=B=C"));
    // The length is given because the text holds a zero byte: 9 + 1 + 11 = 21.
    QByteArray data("some data\0with a zero", 21);
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    Write(folder, QStringLiteral("plain"), 0,
          Win1252::Encode(ovWebXML::BuildResponseXML(QStringLiteral("Fn"), 1, &params, &stream, 0)));
    // Rewinds the buffer so that the zipped answer carries the same 21 bytes as the plain one.
    stream.seek(0);
    Write(folder, QStringLiteral("zipped"), 0,
          Win1252::Encode(ovWebXML::BuildResponseXML(QStringLiteral("Fn"), 1, &params, &stream, ovWebXML::xfCompressData)));
    Write(folder, QStringLiteral("error"), 0,
          Win1252::Encode(ovWebXML::BuildErrorResponseXML(QStringLiteral("Fn"), QStringLiteral("It failed"))));
    Write(folder, QStringLiteral("encrypted"), 0,
          Win1252::Encode(ovWebXML::BuildCommandXML(QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("Fn"),
                                                    &params, nullptr, ovWebXML::xfEncryptParams)));
    // This is the key the fuzzer entry decrypts with, so the seed gets through to real text.
    Write(folder, QStringLiteral("cipher"), 1,
          ovCypher::EncryptString(QStringLiteral("A=1\r\nB=2\r\n"), QStringLiteral("{00000001-0000-4000-8000-00000000FEED}"))
              .toLatin1());
    // The archive reader takes raw bytes, so the Base64 layer is taken off again.
    Write(folder, QStringLiteral("archive"), 2,
          Mime64::DecodeString(ovWebXML::CompressAndMime64(QByteArray("archived text")).toLatin1()));
    return 0;
}
