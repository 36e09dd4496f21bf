/*
 * Runs the notes editor, a form with a notes page, an optional panel of linked documents and an
 * optional page of reusable note templates. ShowNotesEditor builds the form, Setup copies the
 * caller's text in, and TakeResult copies it back after an accepted modal run; a cancelled run
 * leaves the caller's text as it was. Templates live in a database query whose current row must
 * match the choice in the second template list, so template changes go through cbTemplates2Change
 * and pending edits are posted or cancelled before the row moves. FLoadingTemplate keeps the
 * signal handlers quiet while code, not the user, fills the widgets.
 */
#include "vek/shell/MemoEdit.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Holds the one form that MemoEditForm() and FreeMemoEditForm() work on. A QPointer turns null by
// itself when the form is destroyed some other way, for example together with its parent window,
// so a later delete acts on null instead of a dead object.
QPointer<TMemoEditForm> &Current()
{
    static QPointer<TMemoEditForm> form;
    return form;
}

// Shared by the name prompt and the duplicate-name message, so both use the same words.
const QString kTemplateName = QStringLiteral("Template Name");

} // namespace

// Builds all widgets once in a neutral state; which of them appear is decided later in Setup, from
// the option bits. The template query gets its SQL here but stays closed until ReopenTemplates
// supplies the client parameter.
TMemoEditForm::TMemoEditForm(QWidget *Parent) : T_PickForm(Parent), FTemplates(std::make_unique<TovQuery>())
{
    setObjectName(QStringLiteral("MemoEditForm"));
    setWindowTitle(QStringLiteral("Notes Editor"));
    setMinimumSize(300, 300);
    btOK()->setDefault(false);
    auto column = [](QPushButton *b, int top) { b->setGeometry(0, top, 83, 24); };
    auto make = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, paButtons());
        b->setObjectName(QString::fromLatin1(name));
        // Without this a push button in a dialog can become the default button by taking focus,
        // and Enter would then trigger it.
        b->setAutoDefault(false);
        return b;
    };
    FSaveToFile = make("btnSaveToFile", QStringLiteral("&Save To File"));
    FSaveToFile->hide();
    FPrint = make("btnPrintLog", QStringLiteral("&Print"));
    FClear = make("btnClear", QStringLiteral("C&lear"));
    column(btOK(), 10);
    column(btCancel(), 42);
    column(FSaveToFile, 74);
    column(FPrint, 106);
    column(FClear, 138);
    column(btHelp(), 170);
    connect(btHelp(), &QPushButton::clicked, this, [] { Global::ShowHelpContext(1006); });
    connect(FSaveToFile, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnSaveToFileClick(); }); });
    connect(FPrint, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnPrintLogClick(); }); });
    connect(FClear, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnClearClick(); }); });

    auto *outer = new QVBoxLayout(ov());
    outer->setContentsMargins(10, 10, 10, 10);
    FOnlyView = new QLabel(QStringLiteral(" View Mode Only "), ov());
    FOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    FOnlyView->setFrameStyle(QFrame::Box | QFrame::Plain);
    FOnlyView->setStyleSheet(QStringLiteral("background: white"));
    FOnlyView->hide();
    outer->addWidget(FOnlyView, 0, Qt::AlignRight);
    FPages = new QTabWidget(ov());
    FPages->setObjectName(QStringLiteral("pc"));
    outer->addWidget(FPages, 1);

    // Notes page: template bar, notes and the linked documents below a splitter.
    FNotesPage = new QWidget;
    FNotesPage->setObjectName(QStringLiteral("tbNotes"));
    auto *notesLayout = new QVBoxLayout(FNotesPage);
    FTemplateBar1 = new QWidget(FNotesPage);
    FTemplateBar1->setObjectName(QStringLiteral("pnlRecTemplates1"));
    FTemplateBar1->setFixedHeight(38);
    auto *bar1 = new QHBoxLayout(FTemplateBar1);
    auto *label1 = new QLabel(QStringLiteral("T&emplates :"), FTemplateBar1);
    FTemplates1 = new QComboBox(FTemplateBar1);
    FTemplates1->setObjectName(QStringLiteral("cbTemplates1"));
    FTemplates1->setFixedWidth(200);
    label1->setBuddy(FTemplates1);
    FInsert = new QPushButton(QStringLiteral("&Insert Selected Template into Notes"), FTemplateBar1);
    FInsert->setObjectName(QStringLiteral("btnInsert"));
    FInsert->setToolTip(QStringLiteral("Insert Template into Notes"));
    bar1->addWidget(label1);
    bar1->addWidget(FTemplates1);
    bar1->addWidget(FInsert);
    bar1->addStretch();
    notesLayout->addWidget(FTemplateBar1);
    FNotesPanel = new QWidget(FNotesPage);
    FNotesPanel->setObjectName(QStringLiteral("pnlNotes"));
    auto *notesPanelLayout = new QVBoxLayout(FNotesPanel);
    notesPanelLayout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(Qt::Vertical, FNotesPanel);
    FSplitter->setObjectName(QStringLiteral("Splitter1"));
    FMemo = new QPlainTextEdit(FSplitter);
    FMemo->setObjectName(QStringLiteral("Memo"));
    FLinkedPanel = new QWidget(FSplitter);
    FLinkedPanel->setObjectName(QStringLiteral("pnlLinkedDocs"));
    auto *linkedLayout = new QVBoxLayout(FLinkedPanel);
    linkedLayout->setContentsMargins(0, 0, 0, 0);
    auto *linkedTitle = new TovPanel(FLinkedPanel);
    linkedTitle->setObjectName(QStringLiteral("pnlLinkedDocsTitle"));
    linkedTitle->SetCaption(QStringLiteral("Associated Text and Documents"));
    linkedTitle->setFixedHeight(20);
    FLinkedDocs = new QTextEdit(FLinkedPanel);
    FLinkedDocs->setObjectName(QStringLiteral("LinkedDocs"));
    linkedLayout->addWidget(linkedTitle);
    linkedLayout->addWidget(FLinkedDocs);
    // The linked documents stay out of sight and disabled until Setup is given a rich edit to take
    // them from.
    FLinkedPanel->hide();
    FLinkedPanel->setEnabled(false);
    notesPanelLayout->addWidget(FSplitter);
    notesLayout->addWidget(FNotesPanel, 1);
    // Must be added first: page index 0 means notes and 1 means templates in the currentChanged
    // handler, in Setup and in btnClearClick.
    FPages->addTab(FNotesPage, QStringLiteral("&Notes"));

    // Templates page.
    auto *templatesPage = new QWidget;
    templatesPage->setObjectName(QStringLiteral("tbRecTemplates"));
    auto *templatesLayout = new QVBoxLayout(templatesPage);
    auto *bar2w = new QWidget(templatesPage);
    bar2w->setObjectName(QStringLiteral("pnlRecTemplates2"));
    auto *bar2 = new QHBoxLayout(bar2w);
    auto *label2 = new QLabel(QStringLiteral("T&emplates :"), bar2w);
    FTemplates2 = new QComboBox(bar2w);
    FTemplates2->setObjectName(QStringLiteral("cbTemplates2"));
    FTemplates2->setMinimumWidth(200);
    label2->setBuddy(FTemplates2);
    FAddTemplate = new QPushButton(QStringLiteral("&Add New Template"), bar2w);
    FAddTemplate->setObjectName(QStringLiteral("btnAddTemplate"));
    FAddTemplate->setToolTip(QStringLiteral("Add Template"));
    FDeleteTemplate = new QPushButton(QStringLiteral("&Delete"), bar2w);
    FDeleteTemplate->setObjectName(QStringLiteral("btnDeleteTemplate"));
    FDeleteTemplate->setToolTip(QStringLiteral("Delete Template"));
    FGlobal = new QRadioButton(QStringLiteral("A&vailable to all Business Units"), bar2w);
    FGlobal->setObjectName(QStringLiteral("rbTemplateGlobal"));
    FGlobal->setChecked(true);
    FLocal = new QRadioButton(QStringLiteral("For this Business &Unit only"), bar2w);
    FLocal->setObjectName(QStringLiteral("rbTemplateLocal"));
    // Both radio buttons stay hidden. UpdateControls still sets them from the owner of the current
    // template row.
    FGlobal->hide();
    FLocal->hide();
    for (QWidget *w : {static_cast<QWidget *>(label2), static_cast<QWidget *>(FTemplates2),
                       static_cast<QWidget *>(FAddTemplate), static_cast<QWidget *>(FDeleteTemplate),
                       static_cast<QWidget *>(FGlobal), static_cast<QWidget *>(FLocal)})
        bar2->addWidget(w);
    bar2->addStretch();
    templatesLayout->addWidget(bar2w);
    FMemoTemplate = new QPlainTextEdit(templatesPage);
    FMemoTemplate->setObjectName(QStringLiteral("memoTemplate"));
    templatesLayout->addWidget(FMemoTemplate, 1);
    FPages->addTab(templatesPage, QStringLiteral("Notes &Templates"));

    FTemplates->SetDatabaseName(dbUtil::CurrentDataAlias);
    // The result set has to be editable, since templates are added, changed and deleted directly
    // through this query.
    FTemplates->SetRequestLive(true);
    // Lists the templates shared by all business units, whose ClientID is 0 or null, plus those of
    // the current one. With AClientID 7, rows owned by 0, null and 7 appear, and a row owned by 8
    // does not.
    FTemplates->SetSQL(QStringLiteral("SELECT * FROM RecommendationNotesTemplates WHERE ((ClientID = 0) OR (ClientID "
                                      "IS NULL) OR (ClientID = :AClientID))\nORDER BY TemplateName"));
    FTemplates->BeforePost = [this](TDataSet *) { TemplateBeforePost(); };

    // Ignored while LoadTemplates refills the list, because clear() and the first addItem() change
    // the index too and would look up rows in the middle of the loop over the same query.
    connect(FTemplates2, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoadingTemplate)
            AppHooks::Guarded([this] { cbTemplates2Change(); });
    });
    connect(FTemplates1, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    // Entering the templates page reloads the chosen template, so its memo and the query row agree
    // before the user can type.
    connect(FPages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && !FLoadingTemplate)
            AppHooks::Guarded([this] { cbTemplates2Change(); });
    });
    connect(FAddTemplate, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnAddTemplateClick(); }); });
    connect(FDeleteTemplate, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnDeleteTemplateClick(); }); });
    connect(FInsert, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnInsertClick(); }); });
    // Typing goes straight into the Notes field of the current row. The first keystroke switches
    // the query to edit mode and later ones only replace the value; nothing is stored until some
    // later step calls PostIfEditing. The loading flag matters here: without it, merely showing a
    // template would start an edit.
    connect(FMemoTemplate, &QPlainTextEdit::textChanged, this, [this] {
        if (FLoadingTemplate || !FTemplates->Active() || FTemplates->IsEmpty())
            return;
        AppHooks::Guarded([this] {
            if (FTemplates->State() == dsBrowse)
                FTemplates->Edit();
            FTemplates->FieldByName(QStringLiteral("Notes"))->SetAsString(FMemoTemplate->toPlainText());
        });
    });
    resize(767, 516);
}

// Remembers the height of the linked documents panel for the next time, whether the form was
// accepted or cancelled. Holding Shift while the form closes stores 125 instead. The child widgets
// still exist at this point, so the height can be read. Errors are swallowed because an exception
// must not leave a destructor.
TMemoEditForm::~TMemoEditForm()
{
    if (FRichEdit) {
        const bool shift = QApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        try {
            ConfigFiler::SetConfigInteger(2, QStringLiteral("NotesFormLinkedDocsSize"),
                                          shift ? 125 : FLinkedPanel->height());
        } catch (...) {
        }
    }
}

void TMemoEditForm::FormResize()
{
    // The button column stands at the right; the content panel fills the rest.
    paButtons()->setGeometry(width() - 90, 0, 90, height());
    // At the initial size of 767 by 516 the buttons start at x = 677 and this panel spans 10 to
    // 667, which leaves a 10 pixel gap between them.
    ov()->setGeometry(10, 10, width() - 110, height() - 20);
}

// Fills the form and applies the option bits. Lines and RichEdit are kept as pointers, not copied,
// so both must outlive the form or at least the call of TakeResult. Call it once after
// construction and before the form is shown.
void TMemoEditForm::Setup(int Options, TStringList &Lines, QTextEdit *RichEdit, const QString &FileName)
{
    using namespace MemoEdit;
    // A set bit turns its feature on, whatever the prefix suggests: noPrint shows the Print
    // button, noTemplates shows the templates and noWordWrap wraps long lines.
    FOptions = Options;
    // View mode drops the templates altogether, so their query is never opened for a reader.
    if (ViewOnly())
        FOptions &= ~noTemplates;
    FFileName = FileName.isEmpty() ? QStringLiteral("VekLogFile.log") : FileName;
    FLines = &Lines;
    FRichEdit = RichEdit;

    FPages->setCurrentIndex(0);
    QStringList text;
    for (int i = 0; i < Lines.Count(); ++i)
        text << Lines[i];
    FMemo->setPlainText(text.join(QLatin1Char('\n')));
    FMemo->setReadOnly(ViewOnly());
    if (FOptions & noWordWrap) {
        FMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    } else {
        FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
        FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (FOptions & noFixedPitch)
        FMemo->setFont(QFont(QStringLiteral("Courier"), 10));
    if (RichEdit) {
        FLinkedDocs->clear();
        if (!RichEdit->document()->isEmpty()) {
            Global::BeginBusyCursor();
            FLinkedDocs->setHtml(RichEdit->toHtml());
            Global::EndBusyCursor();
        }
    }
    FOnlyView->setVisible(ViewOnly());
    FMemoTemplate->setReadOnly(ViewOnly());
    FAddTemplate->setEnabled(!ViewOnly());

    if (FOptions & noTemplates) {
        // The query must be open before the lists are filled from it. Selecting the first entry
        // then loads its text through the list's change signal.
        ReopenTemplates();
        LoadTemplates(true);
    } else {
        // Without templates the notes stand alone on the content panel.
        FTemplateBar1->hide();
        FPages->setTabVisible(1, false);
        FPages->tabBar()->hide();
    }
    if (RichEdit) {
        // Stays at 90 when the setting is absent or reading it throws.
        int size = 90;
        try {
            size = ConfigFiler::GetConfigInteger(2, QStringLiteral("NotesFormLinkedDocsSize"), 90);
        } catch (...) {
        }
        FLinkedPanel->setVisible(true);
        FLinkedPanel->setEnabled(true);
        // Gives the notes what the documents leave, with lower bounds of 60 and 30. A splitter 400
        // high with a stored size of 90 asks for 310 and 90; a stored 380 asks for 60 and 380,
        // which QSplitter scales down in proportion to fit.
        FSplitter->setSizes({qMax(60, FSplitter->height() - size), qMax(30, size)});
        FLinkedDocs->setReadOnly(ViewOnly());
    }
    FSaveToFile->setVisible(FOptions & noSaveToFile);
    FPrint->setVisible(FOptions & noPrint);
    FClear->setVisible(FOptions & noClear);
    FClear->setEnabled(!ViewOnly());
    // Hidden buttons leave no gaps in the column.
    int top = 10;
    for (QPushButton *b : {btOK(), btCancel(), FSaveToFile, FPrint, FClear, btHelp()}) {
        // isHidden() reports only an explicit hide. isVisible() would be false for every button
        // here, as the form itself is not on screen yet. With Save and Clear hidden, the tops
        // become OK 10, Cancel 42, Print 74 and Help 106.
        if (b->isHidden())
            continue;
        b->move(b->x(), top);
        top += 32;
    }
    FMemo->setFocus();
}

// Copies the edited text back to the caller's objects and posts a template edit still in progress.
// It needs the form and its query alive, so it must run before the query is closed and the form
// freed. In view mode nothing is written, even after OK.
void TMemoEditForm::TakeResult()
{
    if (ViewOnly())
        return;
    Global::PostIfEditing(FTemplates.get());
    FLines->SetText(FMemo->toPlainText());
    if (FRichEdit) {
        // Cleared first, so that documents the user has emptied also end up empty at the caller.
        // The test below is on the document because toHtml() returns markup even for an empty one.
        FRichEdit->clear();
        if (!FLinkedDocs->document()->isEmpty())
            FRichEdit->setHtml(FLinkedDocs->toHtml());
    }
}

// A parameter takes effect only when the query opens, hence the close first. Callers must have
// posted any pending edit, and must select a row again afterwards.
void TMemoEditForm::ReopenTemplates()
{
    FTemplates->Close();
    FTemplates->ParamByName(QStringLiteral("AClientID")).SetAsInteger(MultiClient::CurrentClientID);
    FTemplates->Open();
}

// Returns the TemplateID stored as item data by LoadTemplates, or -1 when nothing is selected.
// Callers treat any negative value as no selection.
int TMemoEditForm::SelectedTemplateID() const
{
    return FTemplates2->currentIndex() < 0 ? -1 : FTemplates2->currentData().toInt();
}

// Sets both lists to the template, or clears both selections when the ID is not listed, since
// findData then gives -1.
void TMemoEditForm::SelectTemplateID(int ID)
{
    const int i = FTemplates2->findData(ID);
    FTemplates1->setCurrentIndex(i);
    FTemplates2->setCurrentIndex(i);
    // Called explicitly because the list sends no signal when its index does not change, for
    // example when the same position now holds another template.
    cbTemplates2Change();
}

// Rebuilds both lists from the open query. They get the same entries in the same order, which lets
// SelectTemplateID use one index for both. The loop leaves the query at its end, so a caller
// passing false has to choose a row itself.
void TMemoEditForm::LoadTemplates(bool SelectFirst)
{
    FLoadingTemplate = true;
    FTemplates2->clear();
    FTemplates1->clear();
    for (FTemplates->First(); !FTemplates->Eof(); FTemplates->Next()) {
        const QString name = FTemplates->FieldByName(QStringLiteral("TemplateName"))->AsString();
        const int id = FTemplates->FieldByName(QStringLiteral("TemplateID"))->AsInteger();
        FTemplates2->addItem(name, id);
        FTemplates1->addItem(name, id);
    }
    FTemplates1->setCurrentIndex(-1);
    FTemplates2->setCurrentIndex(-1);
    // Has to be reset before the selection below, whose change signal moves the query to the first
    // template and shows its text.
    FLoadingTemplate = false;
    if (SelectFirst && FTemplates2->count() > 0) {
        FTemplates1->setCurrentIndex(0);
        FTemplates2->setCurrentIndex(0);
    }
    UpdateControls();
}

// Derives the enabled states from the lists and the owner from the query's current row, so it
// should run after that row has been set. An owner of 0, or an empty list, counts as available to
// all.
void TMemoEditForm::UpdateControls()
{
    const bool none = FTemplates2->count() == 0;
    const bool hasRow = FTemplates->Active() && !FTemplates->IsEmpty();
    const int owner = hasRow ? FTemplates->FieldByName(QStringLiteral("ClientID"))->AsInteger() : 0;
    FGlobal->setChecked(none || owner == 0);
    // This second call does the switch to the local button: Qt ignores an attempt to uncheck the
    // checked button of an exclusive group.
    FLocal->setChecked(!(none || owner == 0));
    FInsert->setEnabled(!ViewOnly() && FTemplates1->count() > 0);
    FDeleteTemplate->setEnabled(!ViewOnly() && FTemplates2->count() > 0);
    FMemoTemplate->setEnabled(!ViewOnly() && FTemplates2->currentIndex() >= 0);
}

// Makes the query row and the template memo follow the second list. Pending text is posted first,
// so it is stored with the template it was typed for and not lost or mixed up when the row
// changes.
void TMemoEditForm::cbTemplates2Change()
{
    Global::PostIfEditing(FTemplates.get());
    const int id = SelectedTemplateID();
    if (id >= 0) {
        // A listed template may have gone from the query. Throwing here, before the flag is
        // raised, leaves both the memo and FLoadingTemplate unchanged.
        if (!FTemplates->Locate(QStringLiteral("TemplateID"), id))
            throw Exception(QStringLiteral("MemoEdit.cbTemplates2Change() - Unable to locate TemplateID : ") +
                            QString::number(id));
        FLoadingTemplate = true;
        FMemoTemplate->setPlainText(FTemplates->FieldByName(QStringLiteral("Notes"))->AsString());
        FLoadingTemplate = false;
    }
    UpdateControls();
}

// Called by the query ahead of each post, including those made by PostIfEditing. For an
// administrator ClientID is not written here.
void TMemoEditForm::TemplateBeforePost()
{
    // A template a user who is not an administrator adds belongs to this business unit; administrators' templates
    // are offered to all. Editing never changes the owner.
    if (FTemplates->State() == dsInsert && !TGlobalPermission::IsAdmin())
        FTemplates->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
}

void TMemoEditForm::btnAddTemplateClick()
{
    Global::PostIfEditing(FTemplates.get());
    QString name;
    // Cancelling the prompt and entering only blanks both end here, before any row is created.
    if (!Inputs::AskForNewText(kTemplateName, name, 40) || name.trimmed().isEmpty())
        return;
    if (dbUtil::NameTaken(QStringLiteral("RecommendationNotesTemplates"), QStringLiteral("TemplateName"), name)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("%1 \"%2\" already exists").arg(kTemplateName, name) +
                                       QStringLiteral("\n\n") +
                                       QStringLiteral("Please specify another %1 before proceeding.").arg(kTemplateName),
                                   VekMessage::mkNote, VekMessage::taCenter);
        // Jumps to the existing template, ignoring case. A name can be taken by a template that is
        // not in this list, such as one of another business unit; then the message is all that
        // happens.
        const int i = FTemplates2->findText(name, Qt::MatchFixedString);
        if (i >= 0)
            SelectTemplateID(FTemplates2->itemData(i).toInt());
        return;
    }
    FTemplates->Append();
    FTemplates->FieldByName(QStringLiteral("TemplateName"))->SetAsString(name);
    FTemplates->FieldByName(QStringLiteral("TemplateID"))->SetAsInteger(Formulae::GetNextPrimaryID());
    FTemplates->Post();
    // Read while the query still stands on the new row. Reopening sorts the row into its place by
    // name, and the ID is what finds it again.
    const int id = FTemplates->FieldByName(QStringLiteral("TemplateID"))->AsInteger();
    FMemoTemplate->setFocus();
    ReopenTemplates();
    LoadTemplates(false);
    SelectTemplateID(id);
}

// Deletes the template chosen in the second list after a confirmation; any answer but Yes leaves
// everything as it is.
void TMemoEditForm::btnDeleteTemplateClick()
{
    const int id = SelectedTemplateID();
    if (id < 0)
        return;
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                   QStringLiteral("\nAre you sure you want to Delete this Template?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Unsaved typing belongs to the row about to go, so it is dropped instead of posted.
    Global::CancelIfEditing(FTemplates.get());
    if (!FTemplates->Locate(QStringLiteral("TemplateID"), id))
        throw Exception(QStringLiteral("MemoEdit.btnAddTemplateClick() - Unable to locate TemplateID : ") +
                        QString::number(id) + QStringLiteral(" for delete."));
    FTemplates->Delete();
    FTemplates->Refresh();
    // Notes which row the query stands on after the delete, to select it next. This must precede
    // LoadTemplates, which walks the query to its end.
    const int current = FTemplates->IsEmpty() ? -1 : FTemplates->FieldByName(QStringLiteral("TemplateID"))->AsInteger();
    LoadTemplates(false);
    if (current >= 0)
        SelectTemplateID(current);
    else
        UpdateControls();
}

// Inserts the template chosen in the first list, which may differ from the one open on the
// templates page. Posting first makes sure that freshly typed template text is found by the
// lookup, and a separate query leaves the row being edited where it is.
void TMemoEditForm::btnInsertClick()
{
    Global::PostIfEditing(FTemplates.get());
    const int index = FTemplates1->currentIndex();
    if (index < 0)
        return;
    const int id = FTemplates1->itemData(index).toInt();
    auto query = dbUtil::OpenQuery(QStringLiteral("SELECT Notes FROM RecommendationNotesTemplates WHERE TemplateID = ") +
                                   QString::number(id));
    if (query->IsEmpty())
        return;
    const QString notes = query->FieldByName(QStringLiteral("Notes"))->AsString();
    // The template goes at the end of the line that holds the caret.
    QTextCursor cursor = FMemo->textCursor();
    // A block is a whole paragraph, not a wrapped screen line. With the caret after "ab" in
    // "abcd", inserting "X" gives "abcdX"; no line break is added, and the caret ends up behind
    // the inserted text.
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(notes);
    FMemo->setTextCursor(cursor);
}

// Acts on the page in front. On the notes page it also empties the linked documents if they are
// shown; on the templates page the cleared memo starts an edit of the current row through
// textChanged, so the template's stored text changes with the next post.
void TMemoEditForm::btnClearClick()
{
    if (FPages->currentIndex() == 0) {
        FMemo->clear();
        if (FLinkedPanel->isVisible())
            FLinkedDocs->clear();
    } else if (FTemplates->Active() && !FTemplates->IsEmpty()) {
        FMemoTemplate->clear();
    }
}

void TMemoEditForm::btnSaveToFileClick()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save logfile to disk"),
                                                      Global::GetAppPath() + FFileName,
                                                      QStringLiteral("Log Files (*.log);;Text Files (*.txt);;All "
                                                                     "Files (*)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    TStringList lines;
    // Only the notes are written, not the linked documents.
    lines.SetText(FMemo->toPlainText());
    lines.SaveToFile(file);
}

void TMemoEditForm::btnPrintLogClick()
{
    if (FMemo->document()->isEmpty())
        return;
    // No print dialog is shown, so the job goes out with QPrinter's default settings.
    QPrinter printer;
    QPainter painter(&printer);
    const QStringList lines = FMemo->toPlainText().split(QLatin1Char('\n'));
    const int height = painter.fontMetrics().height();
    // One page, as designed: lines below the frame are not continued on another page.
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(200, 200 + i * height, lines[i]);
    const QRect page = painter.viewport();
    painter.setPen(Qt::black);
    // The frame is inset by 200 device units on each side, so its left edge matches the start of
    // the text.
    painter.drawRect(page.adjusted(200, 200, -200, -200));
}

namespace MemoEdit {

TMemoEditForm *MemoEditForm()
{
    return Current().data();
}

// Harmless when no form exists, since deleting a null pointer does nothing. Deleting the form also
// stores the panel height through its destructor.
void FreeMemoEditForm()
{
    delete Current().data();
    Current() = nullptr;
}

// Returns true when the user accepted, and also at once in non-modal use. In that case the form
// stays alive and reachable through MemoEditForm(), and the caller has to take the result and call
// FreeMemoEditForm().
bool ShowNotesEditor(TStringList &Lines, int Options, QTextEdit *RichEdit, const QString &FileName)
{
    auto *form = new TMemoEditForm(QApplication::activeWindow());
    Current() = form;
    try {
        form->Setup(Options, Lines, RichEdit, FileName);
    } catch (...) {
        // A form that failed to set up must not remain as the current one; the error still reaches
        // the caller.
        FreeMemoEditForm();
        throw;
    }
    if (Options & noNonModal)
        return true;
    const bool ok = KeyForms::ShowModal(form) == 1;
    if (ok)
        form->TakeResult();
    else
        Global::CancelIfEditing(form->qryTemplates());
    form->qryTemplates()->Close();
    FreeMemoEditForm();
    return ok;
}

// Puts ShowNotesEditor into the registry entry, through which other code can open the editor
// without depending on this form.
void Register()
{
    Registry::Entry<NotesEditor::TNotesEditor>().Show = &ShowNotesEditor;
}

} // namespace MemoEdit
