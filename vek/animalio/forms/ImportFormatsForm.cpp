/*
 * Lets the user pick, create, copy and delete saved import layouts, through a reusable frame and a
 * dialog built around it. The frame's scope decides which formats are listed, and list rows carry
 * their format ID as item data, so the buttons work from the selected row and rebuild the list
 * after a change. The dialog reloads the list when it is shown, records whether the user made a
 * choice, and in save mode asks before an existing format is overwritten. Callers have to read
 * Chosen() and not just the dialog result, since a declined overwrite still closes the dialog as
 * accepted.
 */
#include "vek/animalio/forms/ImportFormatsForm.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/Inputs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CSVFormats;

namespace {
// Holds the busy cursor for the length of a block. The destructor gives it back on an early return
// or an exception too, so the begin and end calls stay paired.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};
} // namespace

TFrameFieldFormats::TFrameFieldFormats(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameFieldFormats"));
    lblCaption = new QLabel(QStringLiteral("Select a saved layout below, or click New to save the current layout."), this);
    lblCaption->setWordWrap(true);
    lbFormats = new QListWidget(this);
    lbFormats->setObjectName(QStringLiteral("lbFormats"));
    btnNewFormat = new QPushButton(QStringLiteral("New"), this);
    btnNewFormat->setObjectName(QStringLiteral("btnNewFormat"));
    btnCopyFormat = new QPushButton(QStringLiteral("Copy"), this);
    btnCopyFormat->setObjectName(QStringLiteral("btnCopyFormat"));
    btnDeleteFormat = new QPushButton(QStringLiteral("Delete"), this);
    btnDeleteFormat->setObjectName(QStringLiteral("btnDeleteFormat"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (QPushButton *b : {btnNewFormat, btnCopyFormat, btnDeleteFormat}) {
        b->setFixedWidth(81);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblCaption);
    layout->addWidget(lbFormats, 1);
    layout->addLayout(buttons);
    connect(btnNewFormat, &QPushButton::clicked, this, [this] { btnNewFormatClick(); });
    connect(btnCopyFormat, &QPushButton::clicked, this, [this] { btnCopyFormatClick(); });
    connect(btnDeleteFormat, &QPushButton::clicked, this, [this] { btnDeleteFormatClick(); });
}

void TFrameFieldFormats::SetIsExport(int Value)
{
    // Changing the scope does not reload the list; RefreshFormatList has to be called afterwards.
    FScope.IsExport = Value;
    if (Value == -1 || Value == 0)
        for (QPushButton *b : {btnNewFormat, btnCopyFormat, btnDeleteFormat})
            b->setVisible(Value == -1);
}

// Rebuilds the list from the scope and selects the first row, so an earlier selection is lost. An
// empty result leaves no current item, and the two getters below then give an empty name and -1.
void TFrameFieldFormats::RefreshFormatList()
{
    lbFormats->setUpdatesEnabled(false);
    lbFormats->clear();
    for (const TFormatEntry &e : ListFormats(FScope)) {
        // Passing the list as parent both appends the item and hands over its ownership.
        auto *item = new QListWidgetItem(e.Name, lbFormats);
        item->setData(Qt::UserRole, e.FormatID);
    }
    if (lbFormats->count() > 0)
        lbFormats->setCurrentRow(0);
    lbFormats->setUpdatesEnabled(true);
}

QString TFrameFieldFormats::GetSelectedFormatName() const
{
    return lbFormats->currentItem() ? lbFormats->currentItem()->text() : QString();
}

int TFrameFieldFormats::GetSelectedFormatID() const
{
    return lbFormats->currentItem() ? lbFormats->currentItem()->data(Qt::UserRole).toInt() : -1;
}

// An ID that is not listed leaves the selection as it was, which after a refresh is the first row.
void TFrameFieldFormats::SelectFormatByID(int FormatID)
{
    for (int i = 0; i < lbFormats->count(); ++i)
        if (lbFormats->item(i)->data(Qt::UserRole).toInt() == FormatID)
            lbFormats->setCurrentRow(i);
}

bool TFrameFieldFormats::AskNewFormatName(QString &Name)
{
    Name.clear();
    for (;;) {
        if (!Inputs::AskForText(QStringLiteral("Please enter format name"), Inputs::NoMask, Name, QString()))
            return false;
        // Cut before the duplicate test, so the name tested is the name returned: a 60-character
        // entry whose first 50 characters equal an existing name is refused.
        Name = Name.left(50);
        // Trimming serves the blank test alone; the returned name keeps its outer spaces.
        if (!Name.trimmed().isEmpty() && !FormatNameExists(FScope, Name))
            return true;
        VekMessage::ShowMessageBox(QString(), QStringLiteral("Problem"),
                                   QStringLiteral("Format name cannot be blank and cannot already exist"),
                                   VekMessage::mkError, VekMessage::taCenter);
    }
}

void TFrameFieldFormats::btnNewFormatClick()
{
    QString name;
    if (!AskNewFormatName(name))
        return;
    // Starts after the name prompt, so the busy cursor does not show while the user is typing.
    TBusy busy;
    const int id = CreateFormat(FScope, name);
    RefreshFormatList();
    // The refresh went back to the first row; callers reading the selected ID need the new format.
    SelectFormatByID(id);
    // Read by the dialog's done(), which then skips the overwrite question because the selected
    // format has just been made.
    CreatedJustNow = true;
}

void TFrameFieldFormats::btnCopyFormatClick()
{
    QString name;
    if (!AskNewFormatName(name))
        return;
    const int source = GetSelectedFormatID();
    if (source <= 0)
        return;
    TBusy busy;
    const int id = CopyFormat(source, name);
    RefreshFormatList();
    SelectFormatByID(id);
}

void TFrameFieldFormats::btnDeleteFormatClick()
{
    if (VekMessage::AskYesNoCancel(QString(), QStringLiteral("Confirm"),
                                   QStringLiteral("Delete [%1]?").arg(GetSelectedFormatName()), VekMessage::mkQuestion,
                                   VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // Without a selected row this is -1, and DeleteFormat is not reached.
    const int id = GetSelectedFormatID();
    if (id < 0)
        return;
    TBusy busy;
    DeleteFormat(id);
    RefreshFormatList();
}

void TFrameFieldFormats::SetNewButtonVisible(bool Visible)
{
    btnNewFormat->setVisible(Visible);
}

TfrmSaveLoadImportFormat::TfrmSaveLoadImportFormat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveLoadImportFormat"));
    setWindowTitle(QStringLiteral("Saved Import Formats"));
    resize(360, 380);
    auto *heading = new QLabel(QStringLiteral("Saved Import Formats"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; padding: 6px;"));
    Frame = new TFrameFieldFormats(this);
    Frame->SetCSVType(0);
    // Hides all three frame buttons; SetSaveMode decides later whether New comes back.
    Frame->SetIsExport(0);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout;
    // Takes New out of the frame's layout into this row. The frame's pointer stays valid, so
    // SetNewButtonVisible still reaches it.
    buttons->addWidget(Frame->btnNewFormat);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(Frame, 1);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        FChosen = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelete, &QPushButton::clicked, this, [this] { Frame->DeleteSelectedFormat(); });
    connect(Frame->lbFormats, &QListWidget::itemDoubleClicked, this, [this] {
        FChosen = FDoubleClick = true;
        accept();
    });
    // Drops the frame's own click handler. With both connected, one click would ask for a name
    // twice.
    disconnect(Frame->btnNewFormat, nullptr, Frame, nullptr);
    connect(Frame->btnNewFormat, &QPushButton::clicked, this, [this] {
        const int before = Frame->lbFormats->count();
        Frame->btnNewFormatClick();
        // The handler returns nothing, so success is read from the row count: 3 rows becoming 4
        // closes the dialog with a choice, while a cancelled name leaves it open.
        if (Frame->lbFormats->count() > before) {
            FChosen = true;
            accept();
        }
    });
}

void TfrmSaveLoadImportFormat::SetSaveMode(bool Save)
{
    FSaveMode = Save;
    Frame->SetNewButtonVisible(Save);
}

void TfrmSaveLoadImportFormat::showEvent(QShowEvent *e)
{
    // Cleared on showing, so a dialog that is opened again does not report the previous choice.
    FChosen = FDoubleClick = false;
    Frame->RefreshFormatList();
    QDialog::showEvent(e);
}

// Both accept and reject end up here, which makes it the one place for the overwrite question.
// Loading, cancelling and saving under a newly created name pass without it.
void TfrmSaveLoadImportFormat::done(int r)
{
    if (FSaveMode && FChosen && !Frame->CreatedJustNow && r == QDialog::Accepted)
        FChosen = VekMessage::AskYesNoCancel(
                      windowTitle(), QStringLiteral("Overwrite Import Format"),
                      QStringLiteral("Are you sure you want to overwrite import format [%1]?").arg(Frame->GetSelectedFormatName()),
                      VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
    QDialog::done(r);
}
