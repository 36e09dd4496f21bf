#pragma once
// The widget half of the chemical database's helpers: list fills into controls, emptying list controls, and the
// maintenance password prompt.

#include "lib/kestrabase/KestrabaseGlobal.h"

class QObject;
class TDataSet;

namespace KestrabaseGlobal {

// Fills a multi-selection outline, list widget or combo box from the statement's (or dataset's) rows: the display
// text with the value field's integer attached; a combo with MappedValues keeps the value text as item data.
// Raises "Fill Object : Unknown Object Type" for any other target.
void FillObject(QObject *Target, const QString &SQL, const QString &DisplayField, const QString &ValueField,
                bool MappedValues = false);
void FillObject(QObject *Target, TDataSet &DataSet, const QString &DisplayField, const QString &ValueField,
                bool MappedValues = false);

// Empties a string list, outline, list widget, string grid (its header row stays), combo box or tree; with
// FreeObjects first drops what the items carry; with FreeIt deletes the object and clears the pointer. False for
// null and any other class.
bool Clearlist(TStringList *&List, bool FreeIt, bool FreeObjects);
bool Clearlist(QObject *&Object, bool FreeIt, bool FreeObjects);
// Drops what the items of the object carry; other classes are left alone.
void ClearObjects(TStringList *List);
void ClearObjects(QObject *Object);

// Asks for the maintenance password ("Enter Password", at most 10 characters, shown as "*") and compares it
// with the hashed setting, without regard to case. Cancel, a wrong password or no setting give false.
bool GetKestrabasePassword();

} // namespace KestrabaseGlobal
