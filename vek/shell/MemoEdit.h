#pragma once
// The notes editor "Notes Editor": edits a block of notes held in a string list, optionally with an attached
// rich-text part ("Associated Text and Documents"), offers notes templates (table RecommendationNotesTemplates:
// those of all business units and those of the current one), saves the notes to a file and prints them.

#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/PickForms.h"

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTextEdit;
class TStringList;
class TovQuery;

namespace MemoEdit {

using NotesEditor::TNotesOption;
using enum NotesEditor::TNotesOption;

} // namespace MemoEdit

class TMemoEditForm : public T_PickForm {
    Q_OBJECT
public:
    explicit TMemoEditForm(QWidget *Parent = nullptr);
    ~TMemoEditForm() override;

    QPushButton *btnSaveToFile() const { return FSaveToFile; }
    QPushButton *btnPrintLog() const { return FPrint; }
    QPushButton *btnClear() const { return FClear; }
    QLabel *stOnlyView() const { return FOnlyView; }
    QTabWidget *pc() const { return FPages; }
    QPlainTextEdit *Memo() const { return FMemo; }
    QWidget *pnlLinkedDocs() const { return FLinkedPanel; }
    QTextEdit *LinkedDocs() const { return FLinkedDocs; }
    QComboBox *cbTemplates1() const { return FTemplates1; }
    QComboBox *cbTemplates2() const { return FTemplates2; }
    QPushButton *btnInsert() const { return FInsert; }
    QPushButton *btnAddTemplate() const { return FAddTemplate; }
    QPushButton *btnDeleteTemplate() const { return FDeleteTemplate; }
    QPlainTextEdit *memoTemplate() const { return FMemoTemplate; }
    TovQuery *qryTemplates() const { return FTemplates.get(); }

    // Sets the editor up for the caller's options, lines and rich edit.
    void Setup(int Options, TStringList &Lines, QTextEdit *RichEdit, const QString &FileName);
    // OK: the caller's list (and rich edit) receive the edited text unless view-only.
    void TakeResult();
    void FormResize() override;

    // The handlers.
    void LoadTemplates(bool SelectFirst);
    void UpdateControls();
    void cbTemplates2Change();
    void btnAddTemplateClick();
    void btnDeleteTemplateClick();
    void btnInsertClick();
    void btnClearClick();
    void btnSaveToFileClick();
    void btnPrintLogClick();

private:
    int FOptions = 0;
    TStringList *FLines = nullptr;
    QTextEdit *FRichEdit = nullptr;
    QString FFileName;
    bool FLoadingTemplate = false;
    std::unique_ptr<TovQuery> FTemplates;
    QPushButton *FSaveToFile;
    QPushButton *FPrint;
    QPushButton *FClear;
    QLabel *FOnlyView;
    QTabWidget *FPages;
    QWidget *FNotesPage;
    QWidget *FTemplateBar1;
    QWidget *FNotesPanel;
    QPlainTextEdit *FMemo;
    QSplitter *FSplitter;
    QWidget *FLinkedPanel;
    QTextEdit *FLinkedDocs;
    QComboBox *FTemplates1;
    QComboBox *FTemplates2;
    QPushButton *FInsert;
    QPushButton *FAddTemplate;
    QPushButton *FDeleteTemplate;
    QRadioButton *FGlobal;
    QRadioButton *FLocal;
    QPlainTextEdit *FMemoTemplate;

    bool ViewOnly() const { return FOptions & MemoEdit::noViewOnly; }
    int SelectedTemplateID() const;
    void SelectTemplateID(int ID);
    void ReopenTemplates();
    void TemplateBeforePost();
};

namespace MemoEdit {

// The open editor (with option bit 7 it stays open for the caller), or nullptr.
TMemoEditForm *MemoEditForm();
// Frees an editor left open with option bit 7.
void FreeMemoEditForm();

// True when the user confirmed with OK (always with option bit 7). On OK Lines receives the edited text and
// RichEdit the edited linked documents. FileName empty: "VekLogFile.log".
bool ShowNotesEditor(TStringList &Lines, int Options, QTextEdit *RichEdit, const QString &FileName);
// Makes this the notes editor of the screens below the main window (NotesEditor::ShowNotesEditor).
void Register();

} // namespace MemoEdit
