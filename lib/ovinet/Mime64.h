#pragma once
// Base64 (MIME) between streams and byte strings: CR LF after every 76 characters of one encoding call, also after
// a last full line; decoding skips every byte outside the alphabet wherever it stands.

#include <QByteArray>

class QIODevice;

namespace Mime64 {

// From the source's current position to its end.
void EncodeStream(QIODevice &Source, QIODevice &Destination);
// From the source's current position to its end. An incomplete last group gives what its characters hold: two
// characters one byte, three characters two bytes, a single character nothing.
void DecodeStream(QIODevice &Source, QIODevice &Destination);
QByteArray EncodeString(const QByteArray &Text);
QByteArray DecodeString(const QByteArray &Text);
QByteArray EncodeStreamToString(QIODevice &Source);
// Writes at the destination's current position.
void DecodeStringToStream(const QByteArray &Text, QIODevice &Destination);

} // namespace Mime64
