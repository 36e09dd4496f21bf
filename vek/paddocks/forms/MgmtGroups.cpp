#include "vek/paddocks/forms/MgmtGroups.h"

#include "vek/paddocks/PdkGroupRows.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/VekMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kCaption = QStringLiteral("Management Groups");

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption, int Left, int Top)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    b->setGeometry(Left, Top, 83, 24);
    return b;
}

} // namespace

TGroupBaseForm::TGroupBaseForm(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("GroupBaseForm"));
    setFixedSize(420, 400);
    FTitle = new QLabel(QStringLiteral("Area Groups"), this);
    FTitle->setObjectName(QStringLiteral("paTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    QFont bold = FTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    FTitle->setFont(bold);
    FTitle->setGeometry(8, 6, 404, 24);

    FPrompt = new QLabel(this);
    FPrompt->setObjectName(QStringLiteral("lbPrompt"));
    FPrompt->setGeometry(8, 38, 110, 20);
    FGroupName = new QLineEdit(this);
    FGroupName->setObjectName(QStringLiteral("GroupName"));
    FGroupName->setGeometry(120, 36, 292, 22);
    FPrompt->setBuddy(FGroupName);

    FGroupsPanel = new TovPanel(this);
    FGroupsPanel->setObjectName(QStringLiteral("paGroups"));
    FGroupsPanel->SetBevelOuter(bvNone);
    FGroupsPanel->setGeometry(8, 86, 404, 242);
    FGroups = new TMultiOutline(FGroupsPanel);
    FGroups->setObjectName(QStringLiteral("Groups"));
    FGroups->setGeometry(0, 0, 404, 242);

    FOK = Button(this, "OK", QStringLiteral("OK"), 150, 366);
    FOK->setDefault(true);
    FCancel = Button(this, "Cancel", QStringLiteral("Cancel"), 240, 366);
    FHelp = Button(this, "Help", QStringLiteral("&Help"), 330, 366);
    connect(FOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(FCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(FHelp, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });
}

TPdkGroupsForm::TPdkGroupsForm(TAreaList *Areas, const QString &Season, QWidget *Parent)
    : TGroupBaseForm(Parent), FAreas(Areas), FSeason(Season)
{
    setObjectName(QStringLiteral("PdkGroupsForm"));
    setWindowTitle(kCaption);
    SetHelpContext(PdkGroups::HelpContextGroups);
    paTitle()->setText(QStringLiteral("Save Areas As..."));
    lbPrompt()->setText(QStringLiteral("New Group Name :"));
    GroupName()->setMaxLength(30);

    FSeasonFilter = new QLabel(QStringLiteral("Existing groups for the %1 season.").arg(Season), this);
    FSeasonFilter->setObjectName(QStringLiteral("SeasonFilter"));
    FSeasonFilter->setGeometry(8, 64, 404, 20);
    FInfoLabel =
        new QLabel(QStringLiteral("(New Management Group consists of %1 areas)").arg(Areas ? Areas->Count() : 0), this);
    FInfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    FInfoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FInfoLabel->setGeometry(8, 332, 404, 20);

    Groups()->MultiSelect = false;
    // A group name may hold a backslash.
    Groups()->ItemSeparator = QString(QChar(178));

    OK()->setText(QStringLiteral("Save"));
    Cancel()->setText(QStringLiteral("Close"));
    disconnect(OK(), &QPushButton::clicked, this, nullptr);
    connect(OK(), &QPushButton::clicked, this, [this] { OKClick(); });
    FDelete = Button(this, "btDelete", QStringLiteral("&Delete"), 8, 366);
    FRename = Button(this, "btRename", QStringLiteral("&Rename"), 8 + 70, 366);
    FDelete->resize(66, 24);
    FRename->resize(66, 24);
    connect(FDelete, &QPushButton::clicked, this, [this] { btDeleteClick(); });
    connect(FRename, &QPushButton::clicked, this, [this] { btRenameClick(); });
    connect(GroupName(), &QLineEdit::textChanged, this, [this] { SetButtons(); });
    Groups()->OnChange = [this](TOutlineNode *) { SetButtons(); };
    Groups()->OnSelect = [this] { SetButtons(); };
    GroupName()->setFocus();
}

TPdkGroupsForm::~TPdkGroupsForm()
{
    ClearGroups();
}

void TPdkGroupsForm::ClearGroups()
{
    // The member areas attached to the outline are ours.
    QObject *outline = Groups();
    Global::ClearList(outline, false, true);
}

void TPdkGroupsForm::FillGroups()
{
    dBLists::FillPdkGroups(Groups(), 0, FSeason, 0);
}

void TPdkGroupsForm::SetButtons()
{
    OK()->setEnabled(!GroupName()->text().isEmpty());
    const bool selected = Groups()->ItemCount() > 0 && Groups()->SelectedItem() > 0;
    FDelete->setEnabled(selected);
    FRename->setEnabled(selected);
}

QString TPdkGroupsForm::SelectedGroup() const
{
    return Global::GetSelectedOutlinePathItem(Groups(), 1);
}

void TPdkGroupsForm::OKClick()
{
    const QString name = GroupName()->text();
    if (name.isEmpty()) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"),
                                   QStringLiteral("Please enter a Group name before continuing ..."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        if (GroupName()->isEnabled())
            GroupName()->setFocus();
        return;
    }
    if (Groups()->GetTextItem(name) > 0 &&
        VekMessage::AskYesNoCancel(kCaption, QStringLiteral("Confirmation"),
                                   QStringLiteral("\nReplace existing group \"") + name + QStringLiteral("\"?"),
                                   VekMessage::mkNote, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        SaveGroup(name);
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save Group"));
        return;
    }
    FChanged = true;
    done(1);
}

void TPdkGroupsForm::SaveGroup(const QString &Name)
{
    PdkGroups::SaveGroup(Name, FSeason, FAreas);
}

void TPdkGroupsForm::btDeleteClick()
{
    try {
        const QString group = SelectedGroup();
        if (VekMessage::AskYesNoCancel(
                kCaption, QStringLiteral("Confirmation"),
                QStringLiteral("\nDelete group '%1' for %2 season ?").arg(group, FSeason),
                VekMessage::mkNote, VekMessage::taCenter) == VekMessage::mrYes) {
            FChanged = true;
            PdkGroups::DeleteGroup(group, FSeason);
            FillGroups();
        }
    } catch (const EAbort &) {
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkGroupsForm.btDeleteClick()"));
    }
    SetButtons();
}

void TPdkGroupsForm::btRenameClick()
{
    try {
        const QString group = SelectedGroup();
        QString newName;
        if (!Inputs::AskForNewText(PdkGroups::RenamePrompt(group), newName, 30) || newName.trimmed().isEmpty())
            return;
        FChanged = true;
        PdkGroups::RenameGroup(group, FSeason, newName);
        FillGroups();
    } catch (const EAbort &) {
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPdkGroupsForm.btRenameClick()"));
    }
    SetButtons();
}

namespace PdkGroups {

QString RenamePrompt(const QString &GroupName)
{
    const QString shown = GroupName.length() >= 8 ? GroupName.left(7) + QStringLiteral("...") : GroupName;
    return QStringLiteral("New name for group '%1':").arg(shown);
}

bool ShowManagementGroups(TAreaList *Areas, const QString &Season)
{
    TPdkGroupsForm form(Areas, Season);
    PdkGroups::DropNamelessGroups();
    form.FillGroups();
    form.SetButtons();
    KeyForms::ShowModal(&form);
    return form.Changed();
}

} // namespace PdkGroups
