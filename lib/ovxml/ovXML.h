#pragma once
// A line-oriented XML writer for one document at a time: one tag per line, indented by two blanks per level,
// and the compact date-time "yyyymmddThh:nn:ss" of schema files and dataset time stamps.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QVariant>

namespace ovXML {

// Creates or truncates the file and writes the header line. The indentation is carried over, not reset.
void CreateXmlFile(const QString &fileName);
void CloseXmlFile();
// Tag is written as given between the brackets: "name", "name attr=\"v\"", "/name" or "name/". A value that
// is not null is written unescaped after the tag, followed by the closing tag on the same line.
void WriteXmlTag(const QString &tag, const QVariant &value);
void WriteXmlTag(const QString &tag);
// Escaped text at the current position, no line end.
void WriteXmlText(const QString &text);
// The current indentation; may be negative after unbalanced closing tags.
int Indentation();

QString XMLEscape(const QString &s);
QString XMLUnEscape(const QString &s);
QString XMLDateTimeToStr(TDateTime dt);
// Raises EConvertError "\"<text>\" is not a valid XML date/time".
TDateTime XMLStrToDateTime(const QString &s);

} // namespace ovXML
