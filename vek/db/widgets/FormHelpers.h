#pragma once
// The global helper module, continued: routines that screens run over whole forms, menus and datasets. Making a
// form read-only, enabling a panel's controls, showing or hiding the fields of an optional code, moving controls,
// copying menus into pop-up menus, posting or cancelling safely, filling a value down a column, checking a date
// edit, the notes button and the standard date-range choices.
// The helpers shared with the libraries beside the program (focus, pop-up menus, menu copies, the datasets a form
// owns) live in lib/ovglob/ControlTools.h under the same names.

#include "lib/ovglob/ControlTools.h"
#include "lib/ovutil/ovColors.h"

#include <QObject>
#include <QString>

#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;
class QWidget;
class TDataSet;
class TDatePanel;
class TStringList;

namespace Global {

using ControlTools::OwnedDataSets;

// ---- Forms and controls
// Switches off what changes data: tables read-only, queries not live, buttons and menu items whose caption
// (without "&") names an editing command, or is one of ">", ">>", "<", "<<".
void MakeFormReadOnly(QWidget *Form);
// The caption test of MakeFormReadOnly.
bool IsEditingCaption(const QString &Caption);
// Enabled := not Disable on the leaf controls below Container; containers with children are only descended into;
// labels are left alone.
void DisableChildControls(QWidget *Container, bool Disable);
// Shows the form's code controls when the setting "ShowCACode" (location 4) is on.
void ShowCACodeControls(QWidget *Form);
// Data-aware controls whose data field, fields whose name, and labels whose object name contain Text (any case).
void SetControlsVisibleByFieldName(QWidget *Form, const QString &Text, bool Visible);
void ShiftPanelControls(QWidget *Container, int FromTop, int FromLeft, int DeltaTop, int DeltaLeft);
// Panels, group boxes and date panels with Tag 0 take their parent's colour and get Tag 2, all the way down.
void SetParentColorRecursive(QWidget *Control);
using ControlTools::TrySetFocus;
// The Tag of a widget or menu item; raises for anything else.
int GetTagForControl(QObject *Component);
using ControlTools::PopupMenuBelowControl;
TColor DarkenColor(TColor Color);
// The twelve standard ranges (codes 100 to 111), applied to the panel.
void FillDateRangeSelections(TDatePanel *DatePanel);
// Validates a data-aware date edit; ErrorLabel (optional) shows when it holds no valid date.
bool DateOK(QWidget *DateEdit, QLabel *ErrorLabel);
// Image 1 of the main window's "ImageList_Notes" when the record has notes, else image 0.
void UpdateNotesButton(QAbstractButton *Button, TDataSet *DataSet, const TStringList *NotesList, QTextEdit *RichEdit);

// ---- Menus. A menu item with sub-items is an action carrying a menu.
using ControlTools::CopyMenuItems;
using ControlTools::CopyMenuItemsToPopup;
using ControlTools::FreeMenuItem;
void SetMenuItemEnabledRecursive(QAction *Item, bool Enabled);

// ---- Datasets
// Posts a dataset that is being edited; False for none and after a reported failure.
bool PostIfEditing(TDataSet *DataSet);
void CancelIfEditing(TDataSet *DataSet);
// Whether the dataset holds a record being edited or inserted.
bool IsEditOrInsert(const TDataSet *DataSet);
// Copies the current record's value of the field into the records that have none.
void FillDownFieldValue(TDataSet *DataSet, const QString &FieldName);

// Builds the controls of a hand-laid dialog at fixed places; labels are LabelWidth wide unless told.
struct TPlacedControls {
    int LabelWidth = 130;
    QLabel *Label(QWidget *Parent, const QString &Text, int Left, int Top, int Width = 0) const;
    // MaxLength 0 leaves the edit's own limit.
    QLineEdit *Edit(QWidget *Parent, const char *Name, int Left, int Top, int Width, int MaxLength) const;
    // A panel as wide as its parent.
    QWidget *Panel(QWidget *Parent, const char *Name, int Height) const;
};

// Shows Masked in place of what was typed when the two differ, the cursor where it was.
void ShowMaskedText(QLineEdit *Edit, const QString &Typed, const QString &Masked);

} // namespace Global
