#pragma once
// The linked documents of job notes (and of crop and work-list items) in a rich edit: kept as Qt rich text (HTML);
// a stored value in the older "{\rtf" form is shown as its plain text, and written back unchanged unless its text
// was changed. Also the notes editor as the screens below the main window reach it.

#include <QString>

#include <functional>

class QTextEdit;
class TStringList;

namespace PadGlobals {

void ShowLinkedDocuments(QTextEdit *RichEdit, const QString &Stored);
QString LinkedDocumentsToStore(const QTextEdit *RichEdit);
// What is stored of a rich edit: empty without an edit or with an empty document.
QString LinkedDocumentsOf(const QTextEdit *RichEdit);
// Clears the list and the edit (either may be null), then fills them from the job's row.
void LoadJobNotes(int JobNo, TStringList *Lines, QTextEdit *RichEdit);

} // namespace PadGlobals

namespace NotesEditor {

// Bits of the editor's options byte.
enum TNotesOption : int {
    noSaveToFile = 1,
    noPrint = 2,
    noClear = 4,
    noTemplates = 8,
    noViewOnly = 16,
    noWordWrap = 32,
    noFixedPitch = 64,
    noNonModal = 128
};

// The notes editor of the program (filled at start-up by the main window's library): edits the lines and the rich
// edit (null: none), and tells whether the user confirmed.
struct TNotesEditor {
    std::function<bool(TStringList &Lines, int Options, QTextEdit *RichEdit, const QString &FileName)> Show;
};
// False without an editor.
bool ShowNotesEditor(TStringList &Lines, int Options, QTextEdit *RichEdit, const QString &FileName);
// Fills the records' notes editor from this one (DbWidgets::Register).
void RegisterJobNotesEditor();

} // namespace NotesEditor
