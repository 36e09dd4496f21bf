/*
 * Runs two modal dialogs that turn a tag file into tag entries: one for Allflex files, with a
 * single set of Visual ID options, and one for files split into columns, with a separate rule for
 * each of the three values. In both, LoadFile reads the chosen file and the controls drive a live
 * preview through the TagReaderFiles routines, which do the parsing. Pressing Import saves the
 * current options, fills the dialog's Entries and accepts. The functions in TagReaderForms then
 * move Entries out of the dialog to the caller. The constructors fill the controls from the stored
 * options before connecting their signals, so opening a dialog computes no preview.
 */
#include "vek/animals/forms/TagReaderForms.h"

#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TagReaderFiles;

namespace {

const QString kCaption = QStringLiteral("Import Tag Bucket");

// Returns an empty string when the dialog is cancelled. Both callers test for that and leave the
// file already loaded as it was.
QString ChooseFile(QWidget *Parent, const QStringList &Filters)
{
    QFileDialog dialog(Parent, QStringLiteral("Select Allflex file"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    // Qt's own dialog is used instead of the platform's, so it is an ordinary widget that
    // KeyForms::ShowModal can run like the other forms.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(Filters);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (KeyForms::ShowModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().first();
    return QString();
}

QToolButton *BrowseButton(QWidget *Parent)
{
    auto *b = new QToolButton(Parent);
    b->setObjectName(QStringLiteral("btnBrowse"));
    b->setText(QStringLiteral("..."));
    return b;
}

// The notes editor gets a local list built from Lines, so nothing done there reaches the caller's
// list.
void ShowLines(const QStringList &Lines)
{
    TStringList lines(Lines);
    NotesEditor::ShowNotesEditor(lines, NotesEditor::noViewOnly | NotesEditor::noWordWrap, nullptr, QString());
}

} // namespace

// ---- Allflex

TfmImpAllflex::TfmImpAllflex(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmImpAllflex"));
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Allflex"), this);
    title->setObjectName(QStringLiteral("pnlTitle"));
    RegisterFormUtils::MakeTitle(title);
    layout->addWidget(title);
    auto *file = new QGroupBox(QStringLiteral("File Location"), this);
    auto *fileRow = new QHBoxLayout(file);
    edtFilename = new QLineEdit(file);
    edtFilename->setObjectName(QStringLiteral("edtFilename"));
    edtFilename->setReadOnly(true);
    btnBrowse = BrowseButton(file);
    fileRow->addWidget(edtFilename, 1);
    fileRow->addWidget(btnBrowse);
    layout->addWidget(file);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);

    auto *preview = new QGroupBox(QStringLiteral("Preview"), this);
    auto *pv = new QGridLayout(preview);
    edtVIDPreview = new QLineEdit(preview);
    edtVIDPreview->setObjectName(QStringLiteral("edtVIDPreview"));
    edtNLISPreview = new QLineEdit(preview);
    edtNLISPreview->setObjectName(QStringLiteral("edtNLISPreview"));
    for (QLineEdit *e : {edtVIDPreview, edtNLISPreview})
        e->setReadOnly(true);
    pv->addWidget(new QLabel(QStringLiteral("Visual ID"), preview), 0, 0);
    pv->addWidget(edtVIDPreview, 0, 1);
    pv->addWidget(new QLabel(QStringLiteral("NLIS"), preview), 1, 0);
    pv->addWidget(edtNLISPreview, 1, 1);
    layout->addWidget(preview);

    auto *props = new QGroupBox(QStringLiteral("Visual ID Properties"), this);
    auto *pp = new QGridLayout(props);
    edtNumChar = new QSpinBox(props);
    edtNumChar->setObjectName(QStringLiteral("edtNumChar"));
    // QSpinBox clamps to its range, so a stored number outside 1 to 16 is brought to the nearer
    // end when the options are set below.
    edtNumChar->setRange(1, 16);
    edtPrefix = new QLineEdit(props);
    edtPrefix->setObjectName(QStringLiteral("edtPrefix"));
    edtPrefix->setMaxLength(15);
    chkLeadingZeros = new QCheckBox(QStringLiteral("Leading Zeros"), props);
    chkLeadingZeros->setObjectName(QStringLiteral("chkLeadingZeros"));
    pp->addWidget(new QLabel(QStringLiteral("Number of characters (starting from the end) of the NLIS number"), props),
                  0, 0);
    pp->addWidget(edtNumChar, 0, 1);
    pp->addWidget(new QLabel(QStringLiteral("Prefix"), props), 1, 0);
    pp->addWidget(edtPrefix, 1, 1);
    pp->addWidget(chkLeadingZeros, 2, 0, 1, 2);
    layout->addWidget(props);

    auto *buttons = new QHBoxLayout;
    btnFixNLIS = new QPushButton(QStringLiteral("FIX NLIS ONLY"), this);
    btnFixNLIS->setObjectName(QStringLiteral("btnFixNLIS"));
    // Stays hidden until mouseDoubleClickEvent shows it. btnImportClick also reads this hidden
    // state, so it is more than a matter of looks.
    btnFixNLIS->hide();
    btnImport = new QPushButton(QStringLiteral("Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    // Import is enabled only at the end of LoadFile, and btnFixNLISClick relies on the same state
    // to know that a file was loaded.
    btnImport->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(btnFixNLIS);
    buttons->addStretch(1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);

    // Set before the connections below, so these calls do not reach RefreshPreview, which has no
    // sample to work on yet.
    const TAllflexOptions o = LoadAllflexOptions();
    edtNumChar->setValue(o.NumChar);
    edtPrefix->setText(o.Prefix);
    chkLeadingZeros->setChecked(o.LeadingZeros);

    connect(btnBrowse, &QToolButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmImpAllflex.edtFilenameCustomDlg()", [this] {
            const QString name = ChooseFile(this, {QStringLiteral("Allflex files (*.TXT *.txt)"),
                                                   QStringLiteral("All files (*)")});
            if (!name.isEmpty())
                LoadFile(name);
        });
    });
    // textEdited fires for the user's typing but not for setText, so the upper-casing cannot call
    // itself. The setText still emits textChanged, which refreshes the preview with the converted
    // prefix.
    connect(edtPrefix, &QLineEdit::textEdited, this, [this](const QString &Text) {
        if (Text != Text.toUpper())
            edtPrefix->setText(Text.toUpper());
    });
    connect(edtNumChar, &QSpinBox::valueChanged, this, [this] { RefreshPreview(); });
    connect(edtPrefix, &QLineEdit::textChanged, this, [this] { RefreshPreview(); });
    connect(chkLeadingZeros, &QCheckBox::toggled, this, [this] { RefreshPreview(); });
    connect(btnImport, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmImpAllflex.btnImportClick()", [this] { btnImportClick(false); }); });
    connect(btnFixNLIS, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmImpAllflex.btnFixNLISClick()", [this] { btnFixNLISClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The braces fill TAllflexOptions by position, so the order here must follow the order of its
// fields.
TAllflexOptions TfmImpAllflex::Options() const
{
    return {edtNumChar->value(), edtPrefix->text(), chkLeadingZeros->isChecked()};
}

// Loads a file for preview only: it keeps the sample number in FSample and the file name in the
// edit box, but not the lines. btnImportClick later reads the file again by that name.
void TfmImpAllflex::LoadFile(const QString &FileName)
{
    Global::BeginBusyCursor();
    // The guard restores the cursor on every way out, including an exception from the read.
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    // Switched off first, so if reading the file throws, Import stays disabled and the name of a
    // previously loaded file cannot be imported by mistake.
    btnImport->setEnabled(false);
    const QStringList lines = ReadTextLines(FileName);
    if (!AllflexSample(lines, FSample))
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), QStringLiteral("Wrong format"), 1, 0);
    ProgressBar1->setRange(0, int(lines.size()));
    ProgressBar1->setValue(0);
    btnImport->setEnabled(true);
    edtFilename->setText(FileName);
    edtFilename->setToolTip(FileName);
    edtNLISPreview->setText(FSample);
    RefreshPreview();
}

// Rebuilds the Visual ID from the sample and the current options. It reads nothing from disk, so
// it is cheap enough to run at each change of a control.
void TfmImpAllflex::RefreshPreview()
{
    edtVIDPreview->setText(MakeAllflexVisualID(FSample, Options()));
}

// Produces the result of the dialog: Entries and NLISOnly are valid for the caller once accept has
// run. An exception on the way leaves the dialog open, because accept is the last step.
void TfmImpAllflex::btnImportClick(bool FixNLIS)
{
    // True only when the call came from btnFixNLISClick and the button has been revealed; the
    // ordinary Import button passes false. isHidden reports whether the button itself was hidden,
    // whatever the state of its parent window.
    NLISOnly = FixNLIS && !btnFixNLIS->isHidden();
    // The file is read again: it may have changed since the preview.
    const QStringList lines = ReadTextLines(edtFilename->text());
    // Cleared first, so entries from an earlier attempt that failed part way are not mixed with
    // the new ones.
    Entries.Clear();
    AllflexEntries(lines, Options(), Entries);
    // The maximum was set by LoadFile from the number of lines then. Using it instead of the new
    // count fills the bar even if the file has changed length since.
    ProgressBar1->setValue(ProgressBar1->maximum());
    SaveAllflexOptions(Options());
    accept();
}

void TfmImpAllflex::btnFixNLISClick()
{
    // The revealed button is enabled even when no file is loaded, so the state of btnImport is
    // tested here instead.
    if (!btnImport->isEnabled())
        return;
    // Only the answer 6 starts the import; any other answer returns to the dialog with nothing
    // changed.
    if (VekMessage::AskYesNoNoDefault(kCaption, QStringLiteral("Confirm"), QStringLiteral("Update NLIS?"), 3, 0) == 6)
        btnImportClick(true);
}

// A double click with both Ctrl and Alt held reveals the NLIS-only button, which then stays
// visible until the dialog closes. The event arrives here only where the child widget under the
// mouse does not take it itself.
void TfmImpAllflex::mouseDoubleClickEvent(QMouseEvent *Event)
{
    if ((Event->modifiers() & Qt::ControlModifier) && (Event->modifiers() & Qt::AltModifier)) {
        btnFixNLIS->show();
        btnFixNLIS->setEnabled(true);
    }
    T_KeyForm::mouseDoubleClickEvent(Event);
}

// ---- Custom files

TfmImportTagBucket::TfmImportTagBucket(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmImportTagBucket"));
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(kCaption, this);
    title->setObjectName(QStringLiteral("pnlTitle"));
    RegisterFormUtils::MakeTitle(title);
    layout->addWidget(title);
    auto *file = new QGroupBox(QStringLiteral("File Location"), this);
    auto *fileRow = new QHBoxLayout(file);
    edtFilename = new QLineEdit(file);
    edtFilename->setObjectName(QStringLiteral("edtFilename"));
    edtFilename->setReadOnly(true);
    btnBrowse = BrowseButton(file);
    fileRow->addWidget(edtFilename, 1);
    fileRow->addWidget(btnBrowse);
    layout->addWidget(file);
    auto *linesRow = new QHBoxLayout;
    linesRow->addWidget(new QLabel(QStringLiteral("Number of Lines Before Data"), this));
    spnLines = new QSpinBox(this);
    spnLines->setObjectName(QStringLiteral("spnLines"));
    spnLines->setRange(0, 16);
    linesRow->addWidget(spnLines);
    btnView = new QPushButton(QStringLiteral("View"), this);
    btnView->setObjectName(QStringLiteral("btnView"));
    linesRow->addWidget(btnView);
    linesRow->addStretch(1);
    layout->addLayout(linesRow);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    layout->addWidget(ProgressBar1);

    auto *fields = new QGroupBox(QStringLiteral("Import Fields"), this);
    auto *grid = new QGridLayout(fields);
    const char *headings[] = {"Field", "Column", "Start Position", "From", "Length (0 = All)", "Leading Zeros",
                              "Prefix", "Preview"};
    for (int c = 0; c < 8; ++c)
        grid->addWidget(new QLabel(QLatin1String(headings[c]), fields), 0, c);
    // The order of these names fixes the meaning of index v throughout the class: 0 is NLIS, 1 is
    // EID and 2 is VID. The same index selects the stored rule and is cast to TValue, so the three
    // must stay in step.
    const char *names[] = {"NLIS", "EID", "VID"};
    const char *captions[] = {"NLIS ID", "Electronic ID", "Visual ID/Ear Tag"};
    for (int v = 0; v < 3; ++v) {
        const int row = v + 1;
        // Builds the object name from the control kind and the value, so spnColumn at v = 1
        // becomes "spnColumnEID", and returns the widget so that it can go straight into the grid.
        const auto named = [&](QWidget *W, const char *Kind) {
            W->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(Kind), QLatin1String(names[v])));
            return W;
        };
        grid->addWidget(new QLabel(QLatin1String(captions[v]), fields), row, 0);
        spnColumn[v] = new QSpinBox(fields);
        // Provisional limit until a file is loaded; LoadFile then sets the maximum to the number
        // of columns found.
        spnColumn[v]->setRange(1, 16);
        grid->addWidget(named(spnColumn[v], "spnColumn"), row, 1);
        spnStart[v] = new QSpinBox(fields);
        spnStart[v]->setRange(1, 16);
        grid->addWidget(named(spnStart[v], "spnStart"), row, 2);
        cbxFrom[v] = new QComboBox(fields);
        // The combo index itself is stored in the rule: 0 is Left and 1 is Right. Reordering the
        // items would change the meaning of rules already saved; the same holds for the Keep,
        // Remove and Force items below.
        cbxFrom[v]->addItems({QStringLiteral("Left"), QStringLiteral("Right")});
        grid->addWidget(named(cbxFrom[v], "cbxFrom"), row, 3);
        spnLength[v] = new QSpinBox(fields);
        spnLength[v]->setRange(0, 20);
        grid->addWidget(named(spnLength[v], "spnLength"), row, 4);
        cbxZeros[v] = new QComboBox(fields);
        cbxZeros[v]->addItems({QStringLiteral("Keep"), QStringLiteral("Remove"), QStringLiteral("Force")});
        grid->addWidget(named(cbxZeros[v], "cbxZeros"), row, 5);
        edtPrefix[v] = new QLineEdit(fields);
        grid->addWidget(named(edtPrefix[v], "edtPrefix"), row, 6);
        auto *previewRow = new QHBoxLayout;
        edtPreview[v] = new QLineEdit(fields);
        edtPreview[v]->setReadOnly(true);
        edtPreview[v]->setMinimumWidth(130);
        edtPreview[v]->setToolTip(QStringLiteral("Click button to view all tags that will be imported"));
        btnPreview[v] = new QToolButton(fields);
        btnPreview[v]->setText(QStringLiteral("..."));
        btnPreview[v]->setToolTip(edtPreview[v]->toolTip());
        previewRow->addWidget(named(edtPreview[v], "edtPreview"), 1);
        previewRow->addWidget(named(btnPreview[v], "btnPreview"));
        grid->addLayout(previewRow, row, 7);
    }
    layout->addWidget(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnImport = new QPushButton(QStringLiteral("Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    FLoading = true;
    // The stored rules fill the three rows only. The number of lines before the data is not
    // restored from them: it starts at 0 and LoadFile resets it for each file.
    const TCustomRules rules = LoadCustomRules();
    for (int v = 0; v < 3; ++v) {
        const TFieldRule &r = rules.Rules[v];
        spnColumn[v]->setValue(r.Column);
        spnStart[v]->setValue(r.Offset);
        cbxFrom[v]->setCurrentIndex(r.From);
        spnLength[v]->setValue(r.Length);
        cbxZeros[v]->setCurrentIndex(r.Zeros);
        edtPrefix[v]->setText(r.Prefix);
    }
    FLoading = false;

    for (int v = 0; v < 3; ++v) {
        // v is captured by value because the connections outlive this loop; a reference would
        // dangle once the constructor returns.
        const auto update = [this, v] { UpdatePreview(v); };
        connect(spnColumn[v], &QSpinBox::valueChanged, this, update);
        connect(spnStart[v], &QSpinBox::valueChanged, this, update);
        connect(spnLength[v], &QSpinBox::valueChanged, this, update);
        connect(cbxFrom[v], &QComboBox::currentIndexChanged, this, update);
        connect(cbxZeros[v], &QComboBox::currentIndexChanged, this, update);
        connect(edtPrefix[v], &QLineEdit::textChanged, this, update);
        connect(btnPreview[v], &QToolButton::clicked, this, [this, v] {
            RegisterFormUtils::Guarded("TfmImportTagBucket.edtVIDPreviewCustomDlg()", [this, v] {
                ShowLines(PreviewLines(v));
            });
        });
    }
    // The number of skipped lines is common to the three values, so a change refreshes all the
    // previews, whereas a control in a row refreshes its own.
    connect(spnLines, &QSpinBox::valueChanged, this, [this] {
        for (int v = 0; v < 3; ++v)
            UpdatePreview(v);
    });
    connect(btnBrowse, &QToolButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmImportTagBucket.edtFilenameCustomDlg()", [this] {
            const QString name = ChooseFile(this, {QStringLiteral("CSV Files (*.CSV *.csv)"),
                                                   QStringLiteral("Allflex files (*.TXT *.txt)"),
                                                   QStringLiteral("All files (*)")});
            if (!name.isEmpty())
                LoadFile(name);
        });
    });
    // Shows the file's lines as read, before any rule is applied, which helps in choosing the
    // number of lines to skip.
    connect(btnView, &QPushButton::clicked, this, [this] { ShowLines(FLines); });
    connect(btnImport, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmImportTagBucket.btnImportClick()", [this] { btnImportClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Collects the controls into the form that the preview, the import and the saving all use, so what
// is previewed follows the same rules as what is imported. The braces fill TFieldRule by position;
// several neighbouring fields take integers, so swapping two would compile without complaint.
TCustomRules TfmImportTagBucket::Rules() const
{
    TCustomRules r;
    for (int v = 0; v < 3; ++v)
        r.Rules[v] = {spnColumn[v]->value(), spnStart[v]->value(), cbxFrom[v]->currentIndex(), spnLength[v]->value(),
                      cbxZeros[v]->currentIndex(), edtPrefix[v]->text()};
    r.LinesBefore = spnLines->value();
    return r;
}

// Reads the file into FLines, which the previews, the View button and the import then share;
// unlike the Allflex dialog, this one does not read the file again on import.
void TfmImportTagBucket::LoadFile(const QString &FileName)
{
    Global::BeginBusyCursor();
    // Runs on every exit, including the early returns below, so the previews always match what
    // FLines holds at the end and do not keep values from an earlier file.
    const auto end = qScopeGuard([this] {
        Global::EndBusyCursor();
        for (int v = 0; v < 3; ++v)
            UpdatePreview(v);
    });
    // Emptied before the read, so that if ReadTextLines throws, the previous file's lines are gone
    // and the guard refreshes the previews from an empty list.
    FLines.clear();
    FLines = ReadTextLines(FileName);
    // Must come before FLines.first() below, which requires a list that is not empty.
    if (FLines.isEmpty()) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), QStringLiteral("File is empty."), 1, 0);
        return;
    }
    // The upper limit equals the number of lines, so a file of 3 lines allows 0 to 3, and 3 leaves
    // no data line. The count goes back to 0 for each new file.
    spnLines->setRange(0, int(FLines.size()));
    spnLines->setValue(0);
    // Only the first line is measured, and its number of fields becomes the limit for all three
    // column boxes.
    const int columns = int(SplitFields(FLines.first()).size());
    if (columns == 0) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"),
                                   QStringLiteral("File does not contain any columns."), 1, 0);
        return;
    }
    edtFilename->setText(FileName);
    edtFilename->setToolTip(FileName);
    // Lowering the maximum also pulls down a larger value: with a three-column file a stored
    // column 5 becomes 3. That changed value is then what Rules returns and what an import saves.
    for (int v = 0; v < 3; ++v)
        spnColumn[v]->setMaximum(columns);
}

// Computes one value for the line chosen by the number of lines before the data. It also runs when
// FLines is empty or when that number equals the line count, so CustomValue has to accept both
// cases.
void TfmImportTagBucket::UpdatePreview(int Value)
{
    if (FLoading)
        return;
    edtPreview[Value]->setText(CustomValue(FLines, spnLines->value(), Rules(), TValue(Value)));
}

// Gives the whole list for one value, where UpdatePreview gives a single line. The list is built
// anew at each click from the current controls.
QStringList TfmImportTagBucket::PreviewLines(int Value) const
{
    return PreviewList(FLines, Rules(), TValue(Value));
}

void TfmImportTagBucket::btnImportClick()
{
    // Both conditions are needed: after an empty file the name box can still show an earlier file
    // while FLines is empty, and a first file without columns fills FLines but leaves the name
    // empty.
    if (FLines.isEmpty() || edtFilename->text().isEmpty()) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), QStringLiteral("Nothing to import."), 1, 0);
        return;
    }
    // Saved once there is something to import and before the conversion, so cancelling the dialog
    // leaves the stored rules alone.
    SaveCustomRules(Rules());
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    ProgressBar1->setRange(0, int(FLines.size()));
    Entries.Clear();
    CustomEntries(FLines, Rules(), Entries);
    ProgressBar1->setValue(int(FLines.size()));
    accept();
}

namespace TagReaderForms {

// Entries and NLISOnly are written only on success; after a cancel both keep what the caller had
// put in them, so the return value must be checked first.
bool ImportAllflexFile(TTagEntries &Entries, bool &NLISOnly)
{
    TfmImpAllflex form;
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    // Moving is fine because the dialog is a local object that is destroyed on return. The
    // caller's previous entries are replaced, not added to.
    Entries = std::move(form.Entries);
    NLISOnly = form.NLISOnly;
    return true;
}

// Same contract as ImportAllflexFile, but without an NLIS-only mode: false means cancelled, with
// Entries untouched.
bool ImportTagFile(TTagEntries &Entries)
{
    TfmImportTagBucket form;
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    Entries = std::move(form.Entries);
    return true;
}

} // namespace TagReaderForms
