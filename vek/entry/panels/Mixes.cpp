/*
 * Shows a modal dialog that stores an entry page's rows as a named mix or, when it is given no
 * rows, lists the stored mixes for renaming and deleting. The constructor settles the mode and
 * looks up the activity's mix table once; saving, deleting and renaming then go through MixStore
 * with that table. A delete or rename fills the outline again, while a save closes the dialog with
 * result 1. The two functions at the end run the dialog and close the table's dataset afterwards.
 */
#include "vek/entry/panels/Mixes.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/entry/dbDirect.h"
#include "vek/records/PadOperations.h"
#include "vek/base/Registry.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A registered hook answers in place of the input dialog, and its result is returned as it stands.
// With the dialog, Value is written only on OK, so a cancelled question leaves the caller's text
// alone.
bool AskForText(QWidget *Parent, const QString &Caption, const QString &Prompt, QString &Value)
{
    if (const auto &ask = Registry::Entry<Mixes::TAskTextHook>())
        return ask(Caption, Prompt, Value);
    bool ok = false;
    const QString text = QInputDialog::getText(Parent, Caption, Prompt, QLineEdit::Normal, Value, &ok);
    if (ok)
        Value = text;
    return ok;
}

// Direct may be null and may have no dataset of that component name; in both cases nothing is
// closed and nothing is raised.
void CloseMixTable(const MixStore::TMixTable &Mix)
{
    if (Direct)
        if (TDataSet *dataSet = Direct->FindDataset(Mix.Component))
            dataSet->Close();
}

} // namespace

// FLines copies the pointers and not the lines, so the caller must keep the items alive for as
// long as the dialog is open.
TMixesForm::TMixesForm(int ActivityID, const QList<const TMixInfo *> &Lines, int CommonCropID, QWidget *Parent)
    : T_KeyDlgForm(Parent), FActivityID(ActivityID), FCommonCropID(CommonCropID), FLines(Lines),
      FMix(MixStore::MixTableForActivity(ActivityID, CommonCropID))
{
    setWindowTitle(QStringLiteral("Mixes"));
    resize(360, 380);
    auto *title = new QLabel(QStringLiteral("Mixes"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Prompt = new QLabel(QStringLiteral("Mix Name:"), this);
    MixName = new QLineEdit(this);
    MixName->setObjectName(QStringLiteral("MixName"));
    moMixes = new TMultiOutline(this);
    moMixes->setObjectName(QStringLiteral("moMixes"));
    moMixes->MultiSelect = false;
    // Level 1 nodes are the mixes and deeper ones their members, so picking a member leaves the
    // typed name as it was.
    moMixes->OnChange = [this](TOutlineNode *Node) {
        if (Node && Node->Level() == 1)
            MixName->setText(Node->Text);
    };
    btDelete = new QPushButton(QStringLiteral("Delete"), this);
    btRename = new QPushButton(QStringLiteral("Rename"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btDelete);
    buttons->addWidget(btRename);
    buttons->addStretch();
    auto *layout = new QVBoxLayout;
    layout->addWidget(title);
    layout->addWidget(Prompt);
    layout->addWidget(MixName);
    layout->addWidget(new QLabel(QStringLiteral("Existing Mixes:"), this));
    layout->addWidget(moMixes, 1);
    layout->addLayout(buttons);
    layout->setContentsMargins(10, 10, 10, 50);
    setLayout(layout);

    const bool browse = Lines.isEmpty();
    btOK()->setText(browse ? QStringLiteral("Close") : QStringLiteral("Save"));
    btOK()->setDefault(true);
    btCancel()->setText(QStringLiteral("Close"));
    btHelp()->setText(QStringLiteral("&Help"));
    btCancel()->setVisible(!browse);
    Prompt->setVisible(!browse);
    MixName->setVisible(!browse);
    if (!browse) {
        // The edit holds no more characters than the column keeps, counted in whole characters: a length limit in
        // UTF-16 units would split a character outside the basic plane at the edge.
        connect(MixName, &QLineEdit::textChanged, this, [this, size = MixStore::NameSize(FMix)](const QString &Text) {
            const QString kept = SysUtils::LeftChars(Text, size);
            // Setting the shortened text fires textChanged once more; that pass finds nothing left
            // to cut, which ends the recursion. setText also moves the caret, so it is put back,
            // but no further than the end of the kept text.
            if (kept.size() < Text.size()) {
                const int caret = std::min<int>(MixName->cursorPosition(), kept.size());
                MixName->setText(kept);
                MixName->setCursorPosition(caret);
            }
        });
    }
    // Earlier connections from this button to the form are dropped, so that a click runs the
    // handler below alone.
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this, browse] {
        if (browse)
            done(1);
        else
            AppHooks::Guarded([this] { OKClick(); });
    });
    connect(btDelete, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DeleteClick(); }); });
    connect(btRename, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { RenameClick(); }); });
    FillOutline();
    MixName->setFocus();
}

void TMixesForm::FillOutline()
{
    moMixes->Clear();
    // A table with a CmonType of 0 or more is filled by type and crop, and the activity number is
    // then not looked at. Otherwise the activity picks the list, and one without a case leaves the
    // outline empty.
    if (FMix.CmonType >= 0) {
        dBLists::FillCMonMixes(moMixes, FMix.CmonType, FMix.CropID);
        return;
    }
    switch (FActivityID) {
    case 3:
        dBLists::FillChemMixes(moMixes);
        break;
    case 7:
        dBLists::FillFertMixes(moMixes);
        break;
    case 12:
        dBLists::FillMachMixes(moMixes);
        break;
    case 15:
        dBLists::FillCropMixes(moMixes);
        break;
    case 106:
        dBLists::FillBirthsMixes(moMixes);
        break;
    case 117:
        dBLists::FillSuppFeedMixes(moMixes);
        break;
    case 122:
        dBLists::FillVetMixes(moMixes);
        break;
    case -200:
        dBLists::FillSANOtherChargesMixes(moMixes);
        break;
    case -100:
        dBLists::FillTransportMixes(moMixes);
        break;
    }
}

QString TMixesForm::SelectedMix()
{
    const int index = moMixes->SelectedItem();
    TOutlineNode *node = index > 0 ? moMixes->Items(index) : nullptr;
    if (!node)
        throw Exception(QStringLiteral("Please select a Mix first") + QStringLiteral("..."));
    // Climbs from a member to the level 1 node, whose text is the mix's name; the Parent test ends
    // the climb at a node that has none.
    while (node->Level() > 1 && node->Parent())
        node = node->Parent();
    moMixes->SetSelectedItem(node->Index());
    return node->Text;
}

void TMixesForm::OKClick()
{
    // The name is brought to its stored form before the empty test, so the lookup, the delete and
    // the save all work with the same text.
    const QString name = MixStore::StoredName(FMix, MixName->text().trimmed());
    if (name.isEmpty())
        throw Exception(QStringLiteral("Please enter a Mix name first") + QStringLiteral("..."));
    if (MixStore::MixExists(FMix, name)) {
        // Any answer but Yes returns with the old mix untouched and the dialog still open, so
        // another name can be typed.
        if (VekMessage::AskYesNoYesDefault(QStringLiteral("Mixes"), QStringLiteral("Confirmation"),
                                           QStringLiteral("Replace existing Mix of the same name?"),
                                           VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return;
        MixStore::DeleteMix(FMix, name);
    }
    MixStore::SaveMixLines(FMix, name, FLines);
    done(1);
}

void TMixesForm::DeleteClick()
{
    const QString name = SelectedMix();
    if (VekMessage::AskYesNoYesDefault(QStringLiteral("Mixes"), QStringLiteral("Confirmation"),
                                       QStringLiteral("Delete the Mix \"%1\"?").arg(name), VekMessage::mkQuestion,
                                       VekMessage::taCenter) == VekMessage::mrNo)
        return;
    MixStore::DeleteMix(FMix, name);
    FillOutline();
}

void TMixesForm::RenameClick()
{
    const QString name = SelectedMix();
    QString newName;
    // A copy is escaped for the prompt, where a single ampersand would be read as a shortcut mark:
    // "A & B" is passed as "A && B". The rename itself uses the unescaped name.
    QString shown = name;
    if (!AskForText(
            this, QStringLiteral("Rename Mix"),
            QStringLiteral("Enter a new name for the Mix \"%1\":").arg(shown.replace(u'&', QLatin1String("&&"))),
            newName) ||
        newName.isEmpty())
        return;
    MixStore::RenameMix(FMix, name, MixStore::StoredName(FMix, newName));
    FillOutline();
}

namespace Mixes {

void ShowMixesBrowser(int ActivityID, int CommonCropID)
{
    auto form = std::make_unique<TMixesForm>(ActivityID, QList<const TMixInfo *>(), CommonCropID);
    // The form keeps its table description private, so it is worked out again here for closing the
    // dataset.
    const MixStore::TMixTable mix = MixStore::MixTableForActivity(ActivityID, CommonCropID);
    KeyForms::ShowModal(form.get());
    CloseMixTable(mix);
}

bool SaveItemsAsMix(const QList<const TMixInfo *> &Lines, int ActivityID, int CommonCropID)
{
    if (Lines.isEmpty())
        throw Exception(QStringLiteral("You have no selected items to save as a Mix!"));
    auto form = std::make_unique<TMixesForm>(ActivityID, Lines, CommonCropID);
    const MixStore::TMixTable mix = MixStore::MixTableForActivity(ActivityID, CommonCropID);
    // OKClick sets result 1 only after the lines are stored, so it stands for a completed save.
    const bool saved = KeyForms::ShowModal(form.get()) == 1;
    CloseMixTable(mix);
    return saved;
}

} // namespace Mixes
