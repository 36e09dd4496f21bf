#pragma once
// The text rules of the animal file import that need no database, on their own so that the fuzz target takes them:
// a file's bytes into lines (refused whole when they are not text the import can take) and the cutting of
// fixed-width lines into values.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ImportText {

// Limits of a file the import reads: larger files, longer lines and files holding NUL bytes are refused.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
constexpr qint64 kMaxLineBytes = qint64(1) << 20;

// The text of a file's bytes, decoded by its byte-order mark, as UTF-8 when it is valid UTF-8 and not ASCII, else as
// the code page (TextCodec); an EInOutError naming the file (and the line) when it holds a NUL or a line over the
// limit.
QString DecodeImportBytes(const QByteArray &Bytes, const QString &FileName);
// Its lines (CR LF, LF or CR).
QStringList SplitImportBytes(const QByteArray &Bytes, const QString &FileName);
// The text from the start of line Line (from 0) on; empty beyond the last line.
QString TextFromLine(const QString &Text, qsizetype Line);

// The values of each non-empty line from LinesBefore on, one per (start, end) pair of 1-based positions: for start
// equal to end the single character there, untrimmed; otherwise the characters from start to end, trimmed of
// blanks. Positions beyond a line give empty values (the layout checks keep positions positive and ascending).
std::vector<QStringList> SplitFixedWidth(const QStringList &Lines, int LinesBefore,
                                         const std::vector<std::pair<int, int>> &Positions);

} // namespace ImportText
