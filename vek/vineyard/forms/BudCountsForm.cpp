/*
 * Shows and edits the bud counts of one vintage at a time through a work table. LoadSeasons fills
 * the vintage list, picks a vintage and has BudCounts refill the work table, which the grid then
 * shows. A post marks the row as changed or not, and AskToSave relies on those marks before the
 * window moves to another vintage, opens a dialog or closes with OK. Saving hands the work table
 * back to BudCounts and then has the diary validated. The two small dialogs collect a vintage and
 * options and let BudCounts do the writing, after which the window reloads its list.
 */
#include "vek/vineyard/forms/BudCountsForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadGlobals.h"
#include "vek/vineyard/BudCounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Block Target & Actual Bud Counts");

// The title is bold and 2 points larger than the label's own font, so 9 points become 11. The
// parent owns the label.
QLabel *TitlePanel(const QString &Text, QWidget *Parent)
{
    auto *title = new QLabel(Text, Parent);
    title->setObjectName(QStringLiteral("pnlTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    return title;
}

// The object name is separate from the caption, so a caption can change without affecting lookups
// by name. The parent owns the button.
QPushButton *Button(const QString &Caption, const char *Name, QWidget *Parent)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QLatin1String(Name));
    return button;
}

// The season is worked out from the date and time that dbUtil gives, not from a year picked on the
// form.
int CurrentSeason()
{
    return PadGlobals::CalculateSeason(dbUtil::GetCurrentDateTime());
}

// The grid's columns: field, title ("~" breaks the title), editable; the other fields are hidden.
struct TColumn {
    const char *Name;
    const char *Title;
    bool Editable;
    int Width; // characters
};
// LoadBudCountsWork looks these entries up by field name, so a name here that matches no field
// simply has no effect.
const TColumn kColumns[] = {
    {"BusinessUnitName", "Vineyard", false, 20}, {"PaddockName", "Block", false, 18}, {"PaddockCode", "Block~Code", false, 6},
    {"CropName", "Crop", false, 14},             {"Area", "Area", false, 7},          {"Year", "Year", false, 5},
    {"TargetCount", "Target", true, 7},          {"ActualCount", "Actual", true, 7},
};

// The copy-from edit and its up-down over the vintages that hold targets.
void SetCopyFromRange(int Vintage, QSpinBox *UpDown, QLineEdit *Edit)
{
    int low = 0, high = 0;
    BudCounts::CopyFromRange(Vintage, low, high);
    // The range must be set before the value: a spin box clamps its value to its range, which is 0
    // to 99 by default, so 2022 would otherwise become 99.
    UpDown->setRange(low, high);
    UpDown->setValue(high);
    Edit->setText(QStringLiteral("0"));
    // Edit is also the context object of the connection, so the lambda can't run once the edit has
    // been destroyed.
    QObject::connect(UpDown, &QSpinBox::valueChanged, Edit, [Edit](int Value) { Edit->setText(QString::number(Value)); });
}

void Problem(const QString &Text)
{
    VekMessage::ShowMessageBox(QStringLiteral("Problem"), QStringLiteral("Problem"), Text, VekMessage::mkWarning,
                               VekMessage::taCenter);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The window

TfrmMeradoBudCounts::TfrmMeradoBudCounts(QWidget *Parent)
    : T_KeyForm(Parent), FTable(std::make_unique<TovTable>()), FSource(std::make_unique<TDataSource>())
{
    // The constructor builds the widgets and sets up the table but loads nothing. LoadSeasons and
    // then UpdateNavigationButtons must be called before the window is shown.
    setObjectName(QStringLiteral("frmMeradoBudCounts"));
    setWindowTitle(kCaption);
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TitlePanel(kCaption, this));

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Vintage :"), this));
    sbFirst = Button(QStringLiteral("|<"), "sbFirst", this);
    sbPrior = Button(QStringLiteral("<"), "sbPrior", this);
    cbSeason = new QComboBox(this);
    cbSeason->setObjectName(QStringLiteral("cbSeason"));
    // The list is for display: the vintage is changed with the buttons beside it, whose handler
    // asks about unsaved changes first.
    cbSeason->setEnabled(false);
    sbNext = Button(QStringLiteral(">"), "sbNext", this);
    sbLast = Button(QStringLiteral(">|"), "sbLast", this);
    // The tags run from 1 to 4 in the order of this list and must agree with the switch in
    // sbFirstClick. Each lambda captures its own copy t, because tag goes on changing.
    int tag = 1;
    for (QPushButton *b : {sbFirst, sbPrior, sbNext, sbLast}) {
        b->setFixedWidth(32);
        const int t = tag++;
        connect(b, &QPushButton::clicked, this, [this, t] { sbFirstClick(t); });
    }
    top->addWidget(sbFirst);
    top->addWidget(sbPrior);
    top->addWidget(cbSeason);
    top->addWidget(sbNext);
    top->addWidget(sbLast);
    top->addStretch();
    btAddVintage = Button(QStringLiteral("Add New Vintage"), "btAddVintage", this);
    btCopy = Button(QStringLiteral("Copy Targets From Past Vintage"), "btCopy", this);
    top->addWidget(btAddVintage);
    top->addWidget(btCopy);
    layout->addLayout(top);

    FTable->SetName(QStringLiteral("tbBudCounts"));
    FTable->SetDatabaseName(dbUtil::CurrentWorkAlias);
    FTable->SetTableName(QStringLiteral("BudCountsWork"));
    // Runs before each post and compares the counts with the old values kept in the same row. With
    // an old target of 40, entering 45 sets Changed, and entering 40 again clears it. Null counts
    // as 0, so filling an empty count with 0 is not a change.
    FTable->BeforePost = [](TDataSet *Row) {
        const auto value = [Row](const char *Name) {
            TField *f = Row->FieldByName(QLatin1String(Name));
            return f->IsNull() ? 0.0 : f->AsFloat();
        };
        Row->FieldByName(QStringLiteral("Changed"))
            ->SetAsBoolean(value("TargetCount") != value("OldTargetCount") ||
                           value("ActualCount") != value("OldActualCount"));
    };
    FSource->SetDataSet(FTable.get());
    wwDBGrid1 = new TDBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    layout->addWidget(wwDBGrid1, 1);


    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = Button(QStringLiteral("&OK"), "btnOK", this);
    btnCancel = Button(QStringLiteral("Cancel"), "btnCancel", this);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    connect(btAddVintage, &QPushButton::clicked, this, [this] { btAddVintageClick(); });
    connect(btCopy, &QPushButton::clicked, this, [this] { btCopyClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmMeradoBudCounts::~TfrmMeradoBudCounts()
{
    // The grid is a child widget and is deleted by the base class destructor, after the members
    // FSource and FTable are gone. It has to let go of the source here, or it would be left with a
    // pointer to a destroyed object.
    wwDBGrid1->SetDataSource(nullptr);
    // The handler is removed first so that closing the table can't run it.
    FTable->BeforePost = nullptr;
    FTable->Close();
}

// Handlers run their work through here so that no exception escapes into Qt's event loop. The busy
// cursor is reset before the error is shown, as the failure may have skipped the call that ends
// it.
void TfrmMeradoBudCounts::Guard(const QString &Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmMeradoBudCounts.") + Routine);
    }
}

// 0 stands for "no vintage", which is the case while the list is empty.
int TfrmMeradoBudCounts::SelectedVintage() const
{
    return cbSeason->currentIndex() >= 0 ? cbSeason->currentText().toInt() : 0;
}

// With 2023 selected this is 2024; with an empty list the first vintage to add is the current
// season.
int TfrmMeradoBudCounts::NextVintage() const
{
    return cbSeason->currentIndex() >= 0 ? SelectedVintage() + 1 : CurrentSeason();
}

void TfrmMeradoBudCounts::LoadSeasons()
{
    cbSeason->clear();
    for (int vintage : BudCounts::Vintages())
        cbSeason->addItem(QString::number(vintage));
    const int current = cbSeason->findText(QString::number(CurrentSeason()));
    // Without the current season in the list the last entry is taken. For an empty list count() -
    // 1 is -1, which is Qt's "nothing selected", and the work table is then loaded for vintage 0.
    cbSeason->setCurrentIndex(current >= 0 ? current : cbSeason->count() - 1);
    LoadBudCountsWork(SelectedVintage());
    // These two buttons depend on the vintage just selected, so they are set after the selection.
    // The navigation buttons are not touched here; callers follow up with UpdateNavigationButtons.
    btAddVintage->setEnabled(BudCounts::CropsExistFor(NextVintage()));
    btCopy->setEnabled(cbSeason->currentIndex() >= 0 && BudCounts::TargetsOutside(SelectedVintage()));
}

// The order matters: the grid is disconnected and the table closed before BudCounts refills the
// work rows, and the grid is connected again only when the fields have been set up. Edits not yet
// saved must be dealt with by the caller beforehand.
void TfrmMeradoBudCounts::LoadBudCountsWork(int Vintage)
{
    wwDBGrid1->SetDataSource(nullptr);
    FTable->Close();
    BudCounts::LoadBudCountsWork(Vintage);
    FTable->Open();
    // The grid's columns follow the fields it finds visible when it is connected.
    for (int i = 0; i < FTable->FieldCount(); ++i) {
        TField *field = FTable->Fields()[i];
        // Each field starts hidden, so helper fields such as OldTargetCount and Changed stay out
        // of the grid unless kColumns names them.
        field->SetVisible(false);
        for (const TColumn &c : kColumns)
            if (field->FieldName().compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
                field->SetVisible(true);
                field->SetDisplayLabel(QLatin1String(c.Title));
                field->SetReadOnly(!c.Editable);
                field->SetDisplayWidth(c.Width);
            }
    }
    wwDBGrid1->SetDataSource(FSource.get());
}

// With three vintages and the first selected, the two backward buttons are off and the two forward
// ones on. With one vintage or none all four are off.
void TfrmMeradoBudCounts::UpdateNavigationButtons()
{
    const int index = cbSeason->currentIndex();
    const bool any = index >= 0;
    sbFirst->setEnabled(any && index > 0);
    sbPrior->setEnabled(any && index > 0);
    sbNext->setEnabled(any && index < cbSeason->count() - 1);
    sbLast->setEnabled(any && index < cbSeason->count() - 1);
}

// This is more than a query: a row still being edited is posted first. Without that its BeforePost
// would not have run, and HasChangedRows would miss the value just typed.
bool TfrmMeradoBudCounts::HasUnsavedChanges()
{
    if (FTable->Active() && (FTable->State() == dsEdit || FTable->State() == dsInsert))
        FTable->Post();
    return BudCounts::HasChangedRows();
}

bool TfrmMeradoBudCounts::SaveBudCounts()
{
    // The row being edited has to reach the work table before BudCounts saves from it.
    if (FTable->Active() && (FTable->State() == dsEdit || FTable->State() == dsInsert))
        FTable->Post();
    Global::BeginBusyCursor();
    // The grid is kept from following the table while the rows are processed. The exception is
    // caught below, so EnableControls is reached after a failure too.
    FTable->DisableControls();
    bool saved = false;
    TDateTime last = 0;
    try {
        last = BudCounts::SaveBudCounts();
        saved = true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmMeradoBudCounts.SaveBudCounts"));
    }
    FTable->EnableControls();
    Global::EndBusyCursor();
    // The diary reports its own errors.
    if (saved)
        PadGlobals::ValidatePAD(AppContext::CurrentClientID, PadGlobals::vpReportErrors, last);
    return saved;
}

// An unchanged vintage passes without a question. After a Yes the result of the save decides, so a
// failed save keeps the user on the vintage with the values still in the grid.
bool TfrmMeradoBudCounts::AskToSave()
{
    if (!HasUnsavedChanges())
        return true;
    const int answer = VekMessage::AskYesNoCancelYesDefault(
        QStringLiteral("Save Changes"), QStringLiteral("Save Changes"),
        QStringLiteral("Your data has been modified do you want to save the changes?"), VekMessage::mkQuestion,
        VekMessage::taCenter);
    return answer != VekMessage::mrYes || SaveBudCounts();
}

// Tag 1 is the first vintage, 2 the prior, 3 the next and 4 the last. Prior and next are held
// within the list: from index 0 prior stays at 0, and from the last index next stays there.
void TfrmMeradoBudCounts::sbFirstClick(int Tag)
{
    Guard(QStringLiteral("sbFirstClick"), [&] {
        // The question comes before the index changes, because loading another vintage refills the
        // work table that holds the edits.
        if (!AskToSave())
            return;
        const int last = cbSeason->count() - 1;
        const int index = cbSeason->currentIndex();
        switch (Tag) {
        case 1:
            cbSeason->setCurrentIndex(0);
            break;
        case 2:
            cbSeason->setCurrentIndex(std::max(0, index - 1));
            break;
        case 3:
            cbSeason->setCurrentIndex(std::min(last, index + 1));
            break;
        case 4:
            cbSeason->setCurrentIndex(last);
            break;
        }
        // Changing the index in code triggers no handler of this form, so the buttons and the work
        // table are brought up to date by hand.
        UpdateNavigationButtons();
        LoadBudCountsWork(SelectedVintage());
        btCopy->setEnabled(cbSeason->currentIndex() >= 0 && BudCounts::TargetsOutside(SelectedVintage()));
    });
}

void TfrmMeradoBudCounts::btAddVintageClick()
{
    Guard(QStringLiteral("btAddVintageClick"), [&] {
        if (!AskToSave())
            return;
        // NextVintage is taken from the current selection. After OK the list is read again, and
        // LoadSeasons selects the current season if it is listed, which need not be the vintage
        // just added.
        if (BudCountsForm::ShowAddBudCountVintage(NextVintage())) {
            LoadSeasons();
            UpdateNavigationButtons();
        }
    });
}

void TfrmMeradoBudCounts::btCopyClick()
{
    Guard(QStringLiteral("btCopyClick"), [&] {
        if (!AskToSave())
            return;
        // The reload brings the copied targets into the work table; after Cancel the grid is left
        // as it was.
        if (BudCountsForm::ShowCopyBudCountTargets(SelectedVintage())) {
            LoadSeasons();
            UpdateNavigationButtons();
        }
    });
}

void TfrmMeradoBudCounts::btnOKClick()
{
    // A failed save keeps the window open, since accept is then not reached.
    Guard(QStringLiteral("btnOKClick"), [&] {
        if (AskToSave())
            accept();
    });
}

void TfrmMeradoBudCounts::btnCancelClick()
{
    Guard(QStringLiteral("btnCancelClick"), [&] {
        // HasUnsavedChanges comes first, so the question appears only when there is something to
        // lose. Nothing has to be undone on leaving, as the edits went to the work table.
        if (HasUnsavedChanges() &&
            VekMessage::AskYesNoCancelNoDefault(QStringLiteral("Data Changed"), QStringLiteral("Data Changed"),
                                                QStringLiteral("Changes have been made. Are you sure you wish to "
                                                               "Cancel them?"),
                                                VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrNo)
            return;
        reject();
    });
}

// ---------------------------------------------------------------------------------------------------------------
// The add dialog

TfrmMeradoAddBudCount::TfrmMeradoAddBudCount(int Vintage, QWidget *Parent) : T_KeyForm(Parent), FVintage(Vintage)
{
    setObjectName(QStringLiteral("frmMeradoAddBudCount"));
    const QString caption = QStringLiteral("Add new Bud Count records");
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TitlePanel(caption, this));
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("This vintage "), this));
    edVintage = new QLineEdit(QString::number(Vintage), this);
    edVintage->setObjectName(QStringLiteral("edVintage"));
    edVintage->setReadOnly(true);
    edVintage->setFixedWidth(60);
    line->addWidget(edVintage);
    line->addWidget(new QLabel(QStringLiteral("will be added"), this));
    line->addStretch();
    layout->addLayout(line);
    cbCopy = new QCheckBox(QStringLiteral("Copy Target Bud Counts from Previous Vintage?"), this);
    cbCopy->setObjectName(QStringLiteral("cbCopy"));
    layout->addWidget(cbCopy);
    auto *from = new QHBoxLayout;
    from->addWidget(new QLabel(QStringLiteral("Copy From"), this));
    edVintage2 = new QLineEdit(this);
    edVintage2->setObjectName(QStringLiteral("edVintage2"));
    edVintage2->setReadOnly(true);
    edVintage2->setFixedWidth(60);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // Matches the copy box, which starts unticked; cbCopyClick keeps the two in step.
    UpDown1->setEnabled(false);
    from->addWidget(edVintage2);
    from->addWidget(UpDown1);
    from->addStretch();
    layout->addLayout(from);
    // Both widgets must exist by now, as the call fills them and connects one to the other.
    SetCopyFromRange(Vintage, UpDown1, edVintage2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = Button(QStringLiteral("&OK"), "BitBtn1", this);
    BitBtn2 = Button(QStringLiteral("Cancel"), "BitBtn2", this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The clicked signal is sent for user actions but not for setChecked, so code that ticks the
    // box must call cbCopyClick itself.
    connect(cbCopy, &QCheckBox::clicked, this, [this] { cbCopyClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmMeradoAddBudCount::cbCopyClick()
{
    UpDown1->setEnabled(cbCopy->isChecked());
}

void TfrmMeradoAddBudCount::BitBtn1Click()
{
    try {
        if (cbCopy->isChecked() && edVintage2->text().trimmed().isEmpty()) {
            Problem(QStringLiteral("Please select a vintage to copy from"));
            return;
        }
        // The year to copy from is passed even when the box is unticked; the flag before it tells
        // whether a copy is wanted.
        BudCounts::AddVintage(FVintage, cbCopy->isChecked(), edVintage2->text().trimmed().toInt(),
                              dbUtil::GetCurrentDateTime());
        // Reached only when the rows were added without an exception. After a failure the error is
        // shown and the dialog stays open for another try or Cancel.
        accept();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmMeradoAddBudCount.BitBtn1Click"));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The copy dialog

TfrmMeradoCopyBudCount::TfrmMeradoCopyBudCount(int Vintage, QWidget *Parent) : T_KeyForm(Parent), FVintage(Vintage)
{
    setObjectName(QStringLiteral("frmMeradoCopyBudCount"));
    const QString caption = QStringLiteral("Copy Targets From...");
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TitlePanel(caption, this));
    auto *grid = new QGridLayout;
    edVintage = new QLineEdit(QString::number(Vintage), this);
    edVintage->setObjectName(QStringLiteral("edVintage"));
    edVintage->setReadOnly(true);
    edVintage->setFixedWidth(60);
    grid->addWidget(new QLabel(QStringLiteral("This vintage"), this), 0, 0);
    grid->addWidget(edVintage, 0, 1);
    edVintage2 = new QLineEdit(this);
    edVintage2->setObjectName(QStringLiteral("edVintage2"));
    edVintage2->setReadOnly(true);
    edVintage2->setFixedWidth(60);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    grid->addWidget(new QLabel(QStringLiteral("Copy From"), this), 1, 0);
    grid->addWidget(edVintage2, 1, 1);
    grid->addWidget(UpDown1, 1, 2);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    // The vintage being filled is passed in, so the limits offered for copying are worked out for
    // that vintage.
    SetCopyFromRange(Vintage, UpDown1, edVintage2);
    cbOverwrite = new QCheckBox(QStringLiteral("Overwrite any existing targets?"), this);
    cbOverwrite->setObjectName(QStringLiteral("cbOverwrite"));
    layout->addWidget(cbOverwrite);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = Button(QStringLiteral("&OK"), "BitBtn1", this);
    BitBtn2 = Button(QStringLiteral("Cancel"), "BitBtn2", this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmMeradoCopyBudCount::BitBtn1Click()
{
    try {
        // The overwrite choice is handed on as it stands; this dialog does not check for existing
        // targets itself. It closes with OK only if the copy raised no exception.
        BudCounts::CopyTargets(FVintage, edVintage2->text().trimmed().toInt(), cbOverwrite->isChecked());
        accept();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfrmMeradoCopyBudCount.BitBtn1Click"));
    }
}

namespace BudCountsForm {

// The data library is initialised before the form creates its table. The first load happens here
// and outside Guard, so an exception from LoadSeasons goes to the caller and the window is not
// shown.
bool ShowBudCounts()
{
    ovData::Initialise();
    TfrmMeradoBudCounts form;
    form.LoadSeasons();
    form.UpdateNavigationButtons();
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

// The dialog does the writing itself before it accepts, so True tells the caller that there are
// new rows to reload.
bool ShowAddBudCountVintage(int Vintage)
{
    TfrmMeradoAddBudCount dialog(Vintage);
    return KeyForms::ShowModal(&dialog) == QDialog::Accepted;
}

// Works like the add dialog: False means that it was closed without a completed copy, and the
// caller need not reload.
bool ShowCopyBudCountTargets(int Vintage)
{
    TfrmMeradoCopyBudCount dialog(Vintage);
    return KeyForms::ShowModal(&dialog) == QDialog::Accepted;
}

} // namespace BudCountsForm
