#pragma once
// The widget half of the chemical database's helpers: list fills into controls, emptying list controls, and the
// maintenance password prompt.

#include "lib/kestrabase/KestrabaseGlobal.h"

class QAction;
class QFontMetrics;
class QListWidget;
class QMenu;
class QObject;
class QWidget;
class TDataSet;
class TStringGrid;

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

// ---- Forms and controls (the program's own helpers under the library's names)
int FocusOn(QWidget *Control);
void PopMenu(QMenu *PopupMenu, QObject *Control);
// The window's place and size in the settings store; failures are shown ("Set Form Layout..." or "Get Form
// Layout...", two line breaks and the message).
void SetFormLayout(int Location, const QString &Domain, QWidget *Form, bool Reset);
void GetFormLayout(int Location, const QString &Domain, QWidget *Form);
void ClearMenuItem(QAction *Item);
void CopyMenuItemToMenu(QAction *Source, QMenu *Popup);
void CopyMenuItemToMenuItem(QAction *Source, QAction *Dest);
QString MinimizeFileName(const QString &FileName, const QFontMetrics &Metrics, int MaxWidth);

// Opens every dataset the form owns (OpenTb) when Active; otherwise closes its tables with CloseTb and any other
// dataset plainly.
void SetFormTableActive(QWidget *Form, bool Active);
// Enables or disables every control below Container; a child with children of its own is descended into (its own
// state unchanged); a container without children is set itself.
void SetControlsEnabledStatus(QWidget *Container, bool Enabled);
// Repaints the active window (unless the application is ending), optionally runs pending events, and keeps the
// busy cursor showing when it was.
void DoActiveFormUpdate(bool ProcessMessages);
// The list's horizontal scroll extent, in pixels.
void SetListBoxHorzScollBars(QListWidget *List, int Width);
// The first row (from StartRow; from StartCol in that row, then from the first column) whose cell equals Text (or
// holds it, Partial); -1 when none. Col and Position give the column and where the text was found in the cell.
int FindStrInObject(const TStringGrid &Grid, const QString &Text, bool Partial, int StartRow, int StartCol,
                    bool CaseSensitive, int *Col = nullptr, int *Position = nullptr);

// Asks for the maintenance password ("Enter Password", at most 10 characters, shown as "*") and compares it
// with the hashed setting, without regard to case. Cancel, a wrong password or no setting give false.
bool GetKestrabasePassword();

} // namespace KestrabaseGlobal
