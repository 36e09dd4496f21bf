// Fast search and replace. Positions are 1-based; 0 means not found.
#pragma once

#include <QString>

namespace FastStrings {

// First occurrence of find starting at or after startPos.
int FastPos(const QString &source, const QString &find, int startPos = 1);
int FastPosNoCase(const QString &source, const QString &find, int startPos = 1);
// Last occurrence of find starting at or before startPos; startPos beyond the end searches the whole text.
int FastPosBack(const QString &source, const QString &find, int startPos);
int FastPosBackNoCase(const QString &source, const QString &find, int startPos);
// Last occurrence in the whole text.
int FastPosBack(const QString &source, const QString &find);
int FastPosBackNoCase(const QString &source, const QString &find);
// Replaces every occurrence, left to right, resuming after each replacement; an empty find changes nothing.
QString FastReplace(const QString &source, const QString &find, const QString &replace, bool caseSensitive = true);

} // namespace FastStrings
