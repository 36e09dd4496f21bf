/*
 * Reads a delimited text file into memory and lets the user say which line and columns hold the
 * tags, weights and prices. A file name that is browsed for or typed goes to LoadFile, which keeps
 * the lines and fits the number boxes to them; a change in a number box then refreshes the samples
 * taken from the first data line. The lines become tag items only on Continue, which closes the
 * dialog with result 1 when that succeeds. SelectTagsEx sets the form's flags before showing it
 * and copies the tags out while the form still exists.
 */
#include "vek/animals/forms/SelectVIDFromCSVForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/widgets/JobNotesEdit.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Select Ear Tags from CSV File");
const QString kNotImported = QStringLiteral("Not Imported");

// The range of 0 to 0 pins the box at 0 until LoadFile knows the size of a file. For the weight
// and price boxes 0 also means "not imported", so an untouched box imports nothing.
QSpinBox *Spin(QWidget *Parent, const char *Name)
{
    auto *s = new QSpinBox(Parent);
    s->setObjectName(QLatin1String(Name));
    s->setRange(0, 0);
    return s;
}

QLabel *Preview(QWidget *Parent, const char *Name)
{
    auto *l = new QLabel(Parent);
    l->setObjectName(QLatin1String(Name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(140);
    return l;
}

} // namespace

TfmSelectVIDFromCSV::TfmSelectVIDFromCSV(int Options, QWidget *Parent) : T_KeyForm(Parent), FOptions(Options)
{
    setObjectName(QStringLiteral("fmSelectVIDFromCSV"));
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("CSV File Details"), this);
    RegisterFormUtils::MakeTitle(title);
    layout->addWidget(title);

    auto *file = new QGroupBox(QStringLiteral("Select File"), this);
    auto *fileLayout = new QHBoxLayout(file);
    edFileName = new QLineEdit(file);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    btnBrowse = new QPushButton(QStringLiteral("..."), file);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setToolTip(QStringLiteral("Select file from directory"));
    fileLayout->addWidget(edFileName, 1);
    fileLayout->addWidget(btnBrowse);
    layout->addWidget(file);

    auto *setup = new QGroupBox(QStringLiteral("CSV File Setup"), this);
    auto *setupLayout = new QVBoxLayout(setup);
    const auto row = [setup, setupLayout](QWidget *Spin, const QString &Text) {
        auto *h = new QHBoxLayout;
        h->addWidget(Spin);
        h->addWidget(new QLabel(Text, setup), 1);
        setupLayout->addLayout(h);
    };
    seHeaderLines = Spin(setup, "seHeaderLines");
    row(seHeaderLines, QStringLiteral("Number of header lines before data"));
    seTagColumn = Spin(setup, "seTagColumn");
    row(seTagColumn, QStringLiteral("<b>Ear Tags</b> are in column number"));
    auto *first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("The first Ear Tag is"), setup));
    lblFirstTag = Preview(setup, "lblFirstTag");
    first->addWidget(lblFirstTag, 1);
    setupLayout->addLayout(first);
    auto *filterOn = new QGroupBox(QStringLiteral("Filter On"), setup);
    auto *filterLayout = new QHBoxLayout(filterOn);
    rbVisualID = new QRadioButton(QStringLiteral("Visual ID"), filterOn);
    rbVisualID->setObjectName(QStringLiteral("rbVisualID"));
    rbVisualID->setChecked(true);
    rbElectronicID = new QRadioButton(QStringLiteral("Electronic ID"), filterOn);
    rbElectronicID->setObjectName(QStringLiteral("rbElectronicID"));
    filterLayout->addWidget(rbVisualID);
    filterLayout->addWidget(rbElectronicID);
    setupLayout->addWidget(filterOn);
    btnViewData = new QPushButton(QStringLiteral("View Data..."), setup);
    btnViewData->setObjectName(QStringLiteral("btnViewData"));
    setupLayout->addWidget(btnViewData, 0, Qt::AlignLeft);
    layout->addWidget(setup);

    // Builds one optional column panel and hands its widgets back through the reference
    // parameters, which are the form's own members. The parameters Spin and Preview hide the
    // helper functions of the same names, hence the leading "::" on the two calls.
    const auto extra = [this, layout](QWidget *&Panel, QSpinBox *&Spin, QLabel *&Preview, const char *SpinName,
                                      const char *PreviewName, const QString &Text, const QString &FirstText) {
        Panel = new QWidget(this);
        auto *v = new QVBoxLayout(Panel);
        v->setContentsMargins(0, 0, 0, 0);
        auto *h = new QHBoxLayout;
        Spin = ::Spin(Panel, SpinName);
        h->addWidget(Spin);
        h->addWidget(new QLabel(Text, Panel), 1);
        v->addLayout(h);
        auto *p = new QHBoxLayout;
        p->addWidget(new QLabel(FirstText, Panel));
        Preview = ::Preview(Panel, PreviewName);
        p->addWidget(Preview, 1);
        v->addLayout(p);
        layout->addWidget(Panel);
    };
    extra(pnlWeight, seWeightColumn, lblFirstWeight, "seWeightColumn", "lblFirstWeight",
          QStringLiteral("<b>Weights</b> are in column (0 = don't import Weights)"), QStringLiteral("The first weight is"));
    extra(pnlPrice, sePriceColumn, lblFirstPrice, "sePriceColumn", "lblFirstPrice",
          QStringLiteral("<b>Prices</b> are in column (0 = don't import Prices)"), QStringLiteral("The first price is"));
    // A panel that is not offered is hidden but still built, so its number box can be read
    // everywhere without a null check. The user cannot reach that box, so it keeps its starting 0.
    pnlWeight->setVisible(FOptions & 1);
    pnlPrice->setVisible(FOptions & 2);
    // Must come after both panels are built, because the preview code reads the weight and price
    // boxes whatever the options are. With no file loaded the tag sample is blank and the other
    // two say "Not Imported".
    RefreshPreviews();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnContinue = new QPushButton(QStringLiteral("Continue"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnContinue);
    layout->addLayout(buttons);
    adjustSize();

    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmSelectVIDFromCSV.Browse()", [this] {
            // Browsing starts in the folder of the file already named; with an empty box it starts
            // in the folder saved by the last successful Continue, or in the user's path when none
            // was saved.
            const QString start = edFileName->text().isEmpty()
                                      ? ConfigFiler::GetConfigString(2, QStringLiteral("SA_VIDSelCSVPath"),
                                                                     Global::GetUserPath())
                                      : QFileInfo(edFileName->text()).absolutePath();
            QFileDialog dialog(this, kCaption, start);
            dialog.setObjectName(QStringLiteral("OpenDialog"));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            const QStringList filters{QStringLiteral("CSV Files (*.CSV *.csv)"), QStringLiteral("Text Files (*.TXT *.txt)"),
                                      QStringLiteral("All Files (*)")};
            dialog.setNameFilters(filters);
            const int index = ConfigFiler::GetConfigInteger(1, QStringLiteral("SA_VIDSelCSVType"), 1);
            // The stored filter number counts from 1 and the list from 0: a stored 2 selects
            // position 1, the text files. A number outside the list falls back to the CSV filter.
            dialog.selectNameFilter(filters.value(index - 1, filters.first()));
            dialog.setFileMode(QFileDialog::ExistingFile);
            if (KeyForms::ShowModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                edFileName->setText(dialog.selectedFiles().first());
        });
    });
    // Setting the text from the browse dialog also arrives here, so both ways of naming a file
    // share one loading path. The isFile test keeps a half-typed path from reaching LoadFile and
    // its error message at each keystroke.
    connect(edFileName, &QLineEdit::textChanged, this, [this](const QString &Name) {
        if (QFileInfo(Name).isFile())
            LoadFile(Name);
    });
    for (QSpinBox *s : {seHeaderLines, seTagColumn, seWeightColumn, sePriceColumn})
        connect(s, &QSpinBox::valueChanged, this, [this] { RefreshPreviews(); });
    connect(btnViewData, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmSelectVIDFromCSV.ViewData()", [this] {
            if (edFileName->text().isEmpty()) {
                VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"),
                                           QStringLiteral("Please select an import file first"), VekMessage::mkWarning, 0);
                return;
            }
            // The viewer gets a local copy of the lines, so nothing done to that list can alter
            // the lines that Continue will read.
            TStringList lines;
            for (const QString &l : FLines)
                lines.Add(l);
            NotesEditor::ShowNotesEditor(lines, 16, nullptr, QString());
        });
    });
    // SelectTagsEx accepts only result 1, so 2 counts as a cancel, as would any other value.
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    // The folder is remembered only after the checks and the reading have succeeded; a refused or
    // failed Continue leaves the dialog open with its settings as they were.
    connect(btnContinue, &QPushButton::clicked, this, [this] {
        if (ContinueClick()) {
            ConfigFiler::SetConfigString(2, QStringLiteral("SA_VIDSelCSVPath"),
                                         QFileInfo(edFileName->text()).absolutePath());
            done(1);
        }
    });
}

// Replaces the lines, then fits the number boxes to the new file. Narrowing a range pulls an old
// value inside it: tag column 7 becomes 5 when the new file has five columns. Such a change
// already triggers a refresh through valueChanged, but the closing RefreshPreviews is still needed
// for a file whose ranges leave the values alone.
void TfmSelectVIDFromCSV::LoadFile(const QString &FileName)
{
    FLines.clear();
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"),
                                   QStringLiteral("This is not a valid CSV file for importing"), 1, 0);
    } else {
        QTextStream in(&f);
        while (!in.atEnd())
            FLines.append(in.readLine());
    }
    // The columns are counted on the file's very first line, even when that is a header, so this
    // line decides how far the column boxes can go.
    const int columns = FLines.isEmpty() ? 0 : TagFile::ColumnCount(FLines.first());
    // One line is always left as data: a file of 10 lines allows at most 9 header lines. The qMax
    // keeps the upper limit at 0 when there are no lines.
    seHeaderLines->setRange(0, qMax(0, int(FLines.size()) - 1));
    // With five columns the tag column runs from 1 to 5, so 0 cannot be chosen; with no columns it
    // runs from 0 to 1. Weight and price keep 0 as their lowest value, since they may be left out.
    seTagColumn->setRange(qMin(1, columns), qMax(1, columns));
    seWeightColumn->setRange(0, columns);
    sePriceColumn->setRange(0, columns);
    RefreshPreviews();
}

// Samples the first line after the headers. Header lines are counted and the list starts at 0, so
// 2 header lines make FLines[2], the third line, the first data line.
void TfmSelectVIDFromCSV::RefreshPreviews()
{
    const int line = seHeaderLines->value();
    // With no lines loaded even header count 0 lies outside the list, and an empty string is
    // sampled instead.
    const QString first = line < FLines.size() ? FLines[line] : QString();
    QString value;
    lblFirstTag->setText(TagFile::GetCSVColumnValue(first, seTagColumn->value(), sePriceColumn->value(), value) ? value
                                                                                                             : QString());
    // The column is looked up only when it is offered and above 0. A lookup that returns false
    // gives the same "Not Imported" text, so that text can also mean that this line has no usable
    // value.
    const auto extra = [&](bool Offered, QSpinBox *Column, QLabel *Preview) {
        Preview->setText(Offered && Column->value() > 0 &&
                                 TagFile::GetCSVColumnValue(first, Column->value(), sePriceColumn->value(), value)
                             ? value
                             : kNotImported);
    };
    extra(FOptions & 1, seWeightColumn, lblFirstWeight);
    extra(FOptions & 2, sePriceColumn, lblFirstPrice);
}

// Takes the settings from the controls at the moment of the call. Whether weights and prices are
// offered comes from the option bits, not from the chosen columns, so an offered column may still
// be 0.
TagFile::TReadOptions TfmSelectVIDFromCSV::ReadOptions() const
{
    TagFile::TReadOptions o;
    o.HeaderLines = seHeaderLines->value();
    o.TagColumn = seTagColumn->value();
    o.WeightColumn = seWeightColumn->value();
    o.PriceColumn = sePriceColumn->value();
    o.OfferWeights = FOptions & 1;
    o.OfferPrices = FOptions & 2;
    o.SkipDuplicates = SkipDuplicates;
    o.Validate = Validate;
    o.VisualIDs = rbVisualID->isChecked();
    return o;
}

bool TfmSelectVIDFromCSV::ContinueClick()
{
    if (edFileName->text().isEmpty()) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), QStringLiteral("Please select an import file first"),
                                   1, 0);
        return false;
    }
    const int tag = seTagColumn->value(), weight = seWeightColumn->value(), price = sePriceColumn->value();
    // isVisibleTo asks whether the panel would show with the form, so the check does not depend on
    // the form being on screen. A price column of 0 clashes with nothing: tag 1, weight 0, price 0
    // passes, while tag 1, weight 2, price 2 is refused.
    if ((pnlWeight->isVisibleTo(this) && tag == weight) ||
        (pnlPrice->isVisibleTo(this) && price > 0 && (price == tag || price == weight))) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"),
                                   QStringLiteral("Please select different column numbers for each field you want to "
                                                  "import"),
                                   1, 0);
        return false;
    }
    // The filter is filled from the tags just read, so the order of the two calls matters, and
    // both receive the same list of rejected tags. An exception from either is shown and turned
    // into False, which keeps the dialog open.
    try {
        Global::BeginBusyCursor();
        TagFile::ReadTags(FLines, ReadOptions(), Tags, Rejected);
        if (FillFilter)
            TagFile::FillCSVFilter(Tags, rbVisualID->isChecked() ? TagFile::kkVisualID : TagFile::kkElectronicID,
                                   AddNewTags, Rejected);
        Global::ResetBusyCursor();
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ImportCSV"));
        return false;
    }
}

namespace SelectVIDFromCSVForm {

bool SelectTagsEx(TagFile::TTagItems *Tags, int Options, bool SkipDuplicates, int &KeyKind, bool Validate,
                  bool FillFilter, bool AddNewTags, int &ExtraColumns)
{
    // The outputs are reset before the dialog opens, so a cancelled call leaves an empty list and
    // zeros rather than the results of an earlier one.
    if (Tags)
        Tags->Clear();
    KeyKind = 0;
    ExtraColumns = 0;
    TfmSelectVIDFromCSV form(Options);
    form.SkipDuplicates = SkipDuplicates;
    form.Validate = Validate;
    form.FillFilter = FillFilter;
    form.AddNewTags = AddNewTags;
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The bits add up: a weight column 3 with price column 0 gives 1, and both columns set give 3.
    // A column that was not offered is still at 0 and leaves its bit clear.
    if (form.seWeightColumn->value() > 0)
        ExtraColumns |= 1;
    if (form.sePriceColumn->value() > 0)
        ExtraColumns |= 2;
    if (form.Rejected.size() == 1)
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("1 tag was rejected because it was not valid."), 5, 0);
    else if (form.Rejected.size() > 1)
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("%1 tags were rejected because they were not valid.")
                                       .arg(form.Rejected.size()),
                                   5, 0);
    KeyKind = form.rbVisualID->isChecked() ? 0 : 1;
    ConfigFiler::SetConfigInteger(1, QStringLiteral("SA_VIDSelCSVType"), 1);
    // The form's list is destroyed on return, so the caller gets copies that its own list then
    // owns. Taking entry 0 and deleting it each time keeps the order; the key is copied first
    // because the delete removes the entry it came from.
    if (Tags)
        while (form.Tags.Count() > 0) {
            const QString key = form.Tags.Strings(0);
            auto copy = std::make_unique<TAnimalObj>();
            copy->Assign(*form.Tags.Objects(0));
            Tags->Add(key, std::move(copy));
            form.Tags.Delete(0);
        }
    return true;
}

// For callers that have no use for the extra-column bits, which are dropped here.
bool SelectTags(TagFile::TTagItems *Tags, int Options, bool SkipDuplicates, int &KeyKind, bool Validate,
                bool FillFilter, bool AddNewTags)
{
    int extra = 0;
    return SelectTagsEx(Tags, Options, SkipDuplicates, KeyKind, Validate, FillFilter, AddNewTags, extra);
}

} // namespace SelectVIDFromCSVForm
