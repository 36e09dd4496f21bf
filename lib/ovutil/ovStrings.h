// Text helpers: padding, stripping characters, whole-word search and replace, hexadecimal and binary texts,
// name="value" attribute parsing, and the normalisation of the process's date format. Letters, digits and
// word characters are ASCII. Positions are 1-based.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/FastStrings.h"

#include <QChar>
#include <QString>

namespace ovStrings {

// The fast search and replace routines belong with these helpers.
using FastStrings::FastPos;
using FastStrings::FastPosBack;
using FastStrings::FastPosBackNoCase;
using FastStrings::FastPosNoCase;
using FastStrings::FastReplace;

// Capital hexadecimal digits; a negative number gives its eight-digit two's complement.
QString IntToHexStr(int value);
// Raises EConvertError for a text that is not hexadecimal.
int HexStrToInt(const QString &text);
// "0" for 0; 32 digits for a negative number.
QString IntToBinaryStr(int value);
QString StripChars(const QString &text, const QString &chars);
// Drops . * ? \ | < > / and the double quote; the colon stays.
QString ValidateFileName(const QString &text);
bool isDigit(QChar c);
bool isUpper(QChar c);
bool isLower(QChar c);
// Flip bit 5 without checking that the character is a letter.
QChar toUpper(QChar c);
QChar toLower(QChar c);
// Mode 0 fills in front, 1 behind, 2 on both sides (the smaller half in front).
QString PadStr(const QString &text, int length, QChar fill, int mode);
QString ReverseString(const QString &text);
// The first whole-word occurrence of word at or after start; -1 when none. Word characters include "_".
int GetWordMatchPos(const QString &word, const QString &text, int start, bool caseSensitive);
QString FillString(int count, QChar c);
// Case-sensitive; with wholeWord, occurrences touching a letter or digit are left alone.
QString SearchAndReplace(const QString &text, const QString &find, const QString &replace, bool wholeWord);
QString WordReplace(const QString &text, const QString &word, const QString &replace, bool caseSensitive);
QString Mid(const QString &text, int start);
QString Left(const QString &text, int count);
QString Right(const QString &text, int count);
// The word around pos; with brackets, the [ and ] around it are part of the word.
QString WordAt(const QString &text, int pos, bool brackets);
// name="value" pairs into name=value lines. Raises "No attribute name" for an "=" without a name.
void ParseStringAttributes(const QString &text, TStringList &list);
// Makes the process's short date format day, month and year digits separated by "/" (d-MMM-yy gives D/M/YYYY).
void MakeValidDate();

} // namespace ovStrings
