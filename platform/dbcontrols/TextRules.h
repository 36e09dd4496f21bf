#pragma once
// What a text box takes as it is typed or pasted: no more characters than its column holds, and, for names, none
// of the characters a name may not hold. Texts set by the program are shown as they are; only what a person
// types or pastes is held to the rule, so the box shows where it stops.

#include <QString>

class QAbstractItemView;
class QLineEdit;
class QWidget;
class TField;

namespace TextRules {

// The characters no name may hold (names become parts of file names, lists and exchange files).
inline const QString NameRefusedChars = QStringLiteral("\";./:*?\\|<>");

// True when a name may not hold C: one of Refused, or a control character.
bool Refuses(QChar C, const QString &Refused = NameRefusedChars);
// The note a name box shows the first time it refuses a character.
QString RefusalNote(const QString &Refused = NameRefusedChars);

// Shows Box's note on the characters of Refused the first time Box refuses one; later refusals say nothing.
void SayRefused(QWidget *Box, const QString &Refused = NameRefusedChars);

// The box takes at most Chars whole characters (a pair of surrogates is one); 0 or less lifts the limit.
void LimitChars(QLineEdit *Edit, int Chars);
// The limit of a text field's size; other fields and fields of no size leave the box unlimited.
void LimitToField(QLineEdit *Edit, const TField *Field);
// The box refuses the characters of Refused as they are typed and says so once.
void RefuseNameChars(QLineEdit *Edit, const QString &Refused = NameRefusedChars);
// The line editor of Column's cells takes at most Chars characters.
void LimitColumn(QAbstractItemView *View, int Column, int Chars);

} // namespace TextRules
