#pragma once
// A short text as a fixed-size Blowfish block: the text, a zero byte and random fill make 4096 bytes, enciphered
// in ECB mode and given as Base64 (5606 characters whatever the text). Texts cross into bytes in Windows-1252.

#include <QString>

namespace ovCypher {

// The plain block's size, and the longest text it holds.
constexpr int BlockSize = 4096;

// "Data to large to encrypt" for a text of more than BlockSize characters. The fill bytes (0 to 254) come from the
// process's pseudo-random generator.
QString EncryptString(const QString &Text, const QString &Key);
// The deciphered text up to its first zero byte. A block that does not decode to whole cipher blocks of at most
// BlockSize bytes raises "Invalid Encryption Contents". Another key gives meaningless text, never an error.
QString DecryptString(const QString &Text, const QString &Key);

} // namespace ovCypher
