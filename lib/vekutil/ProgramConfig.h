// The program configuration file "VEKExe.config" written from the installer's choices, and the small element
// editor it is built with. The file is shared with the program's reader and outside tools: elements this writer
// does not name are kept, leaf elements stay on one line (the reader takes exactly "1"), and every write is whole.
#pragma once

#include "lib/vekutil/InstallVars.h"

#include <QByteArray>
#include <QString>

class TXMLElement;

namespace ProgramConfig {

// The first child element of that name, or nullptr.
TXMLElement *FindChild(TXMLElement *Parent, const QString &Name);
// An added child becomes the parent's last child; an existing one keeps its place.
TXMLElement *EnsureChildElement(TXMLElement *Parent, const QString &Name);
TXMLElement *SetChildElementText(TXMLElement *Parent, const QString &Name, const QString &Text);
TXMLElement *AddChildElementIfMissing(TXMLElement *Parent, const QString &Name, const QString &Default);
void RemoveChildElement(TXMLElement *Parent, const QString &Name);
// The element's text (its text children joined).
QString ElementText(const TXMLElement *Element);

// The document as written: the declaration without an encoding, then the nodes indented by two blanks per
// level, Windows-1252, CR LF.
QByteArray WriteDocument(const TXMLElement *Document);

// Writes the bytes whole over the file: a temporary file beside it with the final mode (0640 and the group
// GroupName names, else the owner's, when Secret; 0644 otherwise), flushed, synced and renamed into place.
// Raises EInOutError.
void WriteConfigFile(const QString &FileName, const QByteArray &Bytes, bool Secret, const QString &GroupName);

// Writes or updates the file S555 names. 0 when written; -1 after the error has been shown.
int WriteProgramConfig(const TInstallVarBlock *Block);

} // namespace ProgramConfig
