// How the program tells the encoding of a text file it reads, and picks one for a text file it writes, so that a
// file it wrote reads back with every character.
#pragma once

#include <QByteArray>
#include <QString>

namespace TextCodec {

enum class TEncoding { Win1252, Utf8, Utf16LE, Utf16BE };

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(const char *bytes, qsizetype length);
inline bool IsUtf8(const QByteArray &bytes) { return IsUtf8(bytes.constData(), bytes.size()); }

// The encoding a file's bytes are in: a byte-order mark (UTF-8, UTF-16 either way) says it, and its length in
// bomLength; without one, bytes that are valid UTF-8 and not all ASCII are UTF-8, anything else the code page.
TEncoding Detect(const QByteArray &bytes, int *bomLength = nullptr);
// The encoding an XML declaration names ("UTF-8", "windows-1252", "ISO-8859-1", ...): found false for a name the
// program does not read (the caller says so) and for none.
TEncoding FromName(const QString &name, bool *found = nullptr);

QString Decode(const QByteArray &bytes, TEncoding encoding);
// The bytes in the encoding Detect finds, the byte-order mark left out.
QString Decode(const QByteArray &bytes);

// The bytes of a text file the program writes for the user: the code page when every character has a byte there
// and those bytes would not read back as UTF-8; otherwise UTF-8 after a byte-order mark. Decode reads either back.
QByteArray Encode(const QString &text);

} // namespace TextCodec
