/*
 * Carries linked documents between their stored text and a rich edit, and connects the records'
 * notes editor to the program's. RTF shown as plain text is remembered in a property of the edit,
 * which the way back reads to decide between the old RTF and new HTML. The registered callback
 * does both ways on a hidden edit around the call of the editor.
 */
#include "vek/db/widgets/JobNotesEdit.h"

#include "platform/rtl/Classes.h"
#include "vek/base/Registry.h"
#include "vek/records/PadGlobals.h"

#include <QTextEdit>
#include <QVariant>

namespace PadGlobals {

namespace {

const char *const kLegacyRtf = "vekLegacyRtf";

} // namespace

void ShowLinkedDocuments(QTextEdit *RichEdit, const QString &Stored)
{
    if (Stored.startsWith(QLatin1String("{\\rtf"))) {
        RichEdit->setPlainText(RtfToPlainText(Stored));
        RichEdit->setProperty(kLegacyRtf, Stored);
    } else {
        RichEdit->setHtml(Stored);
        // Otherwise the RTF shown earlier in this edit could be returned for the new content.
        RichEdit->setProperty(kLegacyRtf, QVariant());
    }
    RichEdit->document()->setModified(false);
}

QString LinkedDocumentsToStore(const QTextEdit *RichEdit)
{
    // Compared by text: the notes editor hands the document back as a new one.
    const QVariant legacy = RichEdit->property(kLegacyRtf);
    // Plain text is compared with plain text, so a change of formatting alone still gives back the
    // old RTF.
    if (legacy.isValid() && RichEdit->toPlainText() == RtfToPlainText(legacy.toString()))
        return legacy.toString();
    return RichEdit->toHtml();
}

QString LinkedDocumentsOf(const QTextEdit *RichEdit)
{
    if (!RichEdit || RichEdit->document()->isEmpty())
        return QString();
    return LinkedDocumentsToStore(RichEdit);
}

void LoadJobNotes(int JobNo, TStringList *Lines, QTextEdit *RichEdit)
{
    if (Lines)
        Lines->Clear();
    if (RichEdit) {
        RichEdit->clear();
        // Needed here as well, because a job without documents never reaches ShowLinkedDocuments.
        RichEdit->setProperty(kLegacyRtf, QVariant());
    }
    QString documents;
    ReadJobNotes(JobNo, Lines, RichEdit ? &documents : nullptr);
    if (RichEdit && !documents.isEmpty())
        ShowLinkedDocuments(RichEdit, documents);
}

} // namespace PadGlobals

namespace NotesEditor {

bool ShowNotesEditor(TStringList &Lines, int Options, QTextEdit *RichEdit, const QString &FileName)
{
    const auto &show = Registry::Entry<TNotesEditor>().Show;
    return show && show(Lines, Options, RichEdit, FileName);
}

void RegisterJobNotesEditor()
{
    Registry::Entry<PadGlobals::TJobNotesEditor>().ShowNotesEditor = [](TStringList &Lines, int Options,
                                                                        QString &LinkedDocuments) {
        QTextEdit richEdit;
        richEdit.setObjectName(QStringLiteral("EditNotesLinkedDocsRichEditCtrl1"));
        richEdit.setVisible(false);
        if (!LinkedDocuments.isEmpty())
            PadGlobals::ShowLinkedDocuments(&richEdit, LinkedDocuments);
        // Without confirmation, or without an editor, LinkedDocuments keeps its value.
        if (!ShowNotesEditor(Lines, Options, &richEdit, QString()))
            return false;
        LinkedDocuments = PadGlobals::LinkedDocumentsOf(&richEdit);
        return true;
    };
}

} // namespace NotesEditor
