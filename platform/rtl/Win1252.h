// The Windows-1252 code page, the encoding of the program's text files.
#pragma once

#include <QByteArray>
#include <QString>

namespace Win1252 {

// Characters outside the code page become '?'. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for U+0081, U+008D, U+008F, U+0090, U+009D, so every byte round trips.
QByteArray Encode(const QString &text);
QString Decode(const QByteArray &bytes);
QString Decode(const char *bytes, qsizetype length);
// The character a byte stands for.
QChar ToUnicode(unsigned char byte);
// True when the character has a byte in the code page.
bool IsEncodable(QChar c);

} // namespace Win1252
