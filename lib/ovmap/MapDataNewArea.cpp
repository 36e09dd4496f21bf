#include "lib/ovmap/MapDataNewArea.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmap/dbMapLists.h"
#include "lib/ovmapbase/dbMapUtil.h"

#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString GroupField = QStringLiteral("Group");
const QString AreaField = QStringLiteral("Area");

TMapLists *Lists()
{
    TMapManager::Instance();
    if (!MapLists)
        throw Exception(QStringLiteral("Assertion failed: MapLists data module missing (MapDataNewArea.cpp)"));
    return MapLists;
}

bool Same(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Moves DataGroups to the farm of that name; false when there is none.
bool LocateGroup(TDataSet *Groups, const QString &Name)
{
    for (Groups->First(); !Groups->Eof(); Groups->Next())
        if (Same(Groups->FieldByName(GroupField)->AsString(), Name))
            return true;
    return false;
}

// A new farm row, posted; a failure cancels the row and is passed on.
void AppendGroup(TDataSet *Groups, const QString &Name)
{
    try {
        Groups->Append();
        Groups->FieldByName(GroupField)->SetAsString(Name);
        Groups->FieldByName(QStringLiteral("GroupID"))
            ->SetAsInteger(TMapManager::Instance()->GetNextID(QStringLiteral("GroupID")));
        Groups->Post();
    } catch (...) {
        Groups->Cancel();
        throw;
    }
}

} // namespace

TMapDataNewAreaForm::TMapDataNewAreaForm(const QString &FarmName, const QString &PaddockName, QWidget *Parent)
    : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("New Farm / Paddock "));
    cbGroup = new QComboBox(this);
    cbGroup->setObjectName(QStringLiteral("cbGroup"));
    cbGroup->setEditable(true);
    cbGroup->setInsertPolicy(QComboBox::NoInsert);
    cbGroup->completer()->setCompletionMode(QCompleter::PopupCompletion);
    cbGroup->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cbGroup->setMinimumWidth(220);
    edArea = new QLineEdit(this);
    edArea->setObjectName(QStringLiteral("edArea"));
    auto *buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnOK->setDefault(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Farm"), cbGroup);
    form->addRow(QStringLiteral("Paddock"), edArea);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbGroup->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { AppHooks::Guarded([this] { GroupNotInList(); }); });

    TMapLists *lists = Lists();
    dbMapUtil::OpenTb(lists->DataAreas.get());
    dbMapUtil::OpenTb(lists->DataGroups.get());
    FillGroups();
    cbGroup->setCurrentIndex(cbGroup->findText(FarmName, Qt::MatchFixedString));
    cbGroup->setEditText(FarmName);
    edArea->setText(PaddockName);
    if (FarmName.isEmpty())
        cbGroup->setFocus();
    else
        edArea->setFocus();
}

void TMapDataNewAreaForm::FillGroups()
{
    const QString text = cbGroup->currentText();
    TDataSet *groups = Lists()->DataGroups.get();
    const QSignalBlocker quiet(cbGroup);
    cbGroup->clear();
    for (groups->First(); !groups->Eof(); groups->Next())
        cbGroup->addItem(groups->FieldByName(GroupField)->AsString());
    cbGroup->model()->sort(0);
    cbGroup->setCurrentIndex(cbGroup->findText(text, Qt::MatchFixedString));
    cbGroup->setEditText(text);
}

void TMapDataNewAreaForm::GroupNotInList()
{
    const QString name = cbGroup->currentText().trimmed();
    if (name.isEmpty() || cbGroup->findText(name, Qt::MatchFixedString) >= 0)
        return;
    try {
        AppendGroup(Lists()->DataGroups.get(), name);
    } catch (...) {
        cbGroup->setEditText(QString());
        throw;
    }
    FillGroups();
    cbGroup->setCurrentIndex(cbGroup->findText(name, Qt::MatchFixedString));
}

void TMapDataNewAreaForm::OKClick()
{
    const QString area = edArea->text().trimmed();
    const QString group = cbGroup->currentText().trimmed();
    if (area.isEmpty())
        throw Exception(QStringLiteral("Please enter a paddock name first!"));
    if (group.isEmpty())
        throw Exception(QStringLiteral("Please choose or enter a farm name first..."));
    TDataSet *groups = Lists()->DataGroups.get();
    if (!LocateGroup(groups, group)) {
        AppendGroup(groups, group);
        FillGroups();
    }
    // The farm's own spelling, so that its paddocks join it whatever case was typed.
    AddArea(groups->FieldByName(GroupField)->AsString(), groups->FieldByName(QStringLiteral("GroupID"))->AsInteger(),
            area);
    accept();
}

void TMapDataNewAreaForm::AddArea(const QString &Group, int GroupID, const QString &Area)
{
    TDataSet *areas = Lists()->DataAreas.get();
    try {
        for (areas->First(); !areas->Eof(); areas->Next())
            if (Same(areas->FieldByName(GroupField)->AsString(), Group) &&
                Same(areas->FieldByName(AreaField)->AsString(), Area))
                throw Exception(QStringLiteral("Farm / Paddock already exists!"));
        areas->Append();
        areas->FieldByName(GroupField)->SetAsString(Group);
        areas->FieldByName(AreaField)->SetAsString(Area);
        areas->FieldByName(QStringLiteral("GroupID"))->SetAsInteger(GroupID);
        areas->FieldByName(QStringLiteral("AreaID"))
            ->SetAsInteger(TMapManager::Instance()->GetNextID(QStringLiteral("AreaID")));
        areas->Post();
    } catch (...) {
        areas->Cancel();
        TMapManager::HandleDBException(std::current_exception(), areas, QStringLiteral("New Area"));
    }
}

namespace MapDataNewArea {

bool ShowMapDataNewAreaDlg(QString &FarmName, QString &PaddockName)
{
    TMapDataNewAreaForm form(FarmName, PaddockName);
    if (form.exec() != QDialog::Accepted)
        return false;
    FarmName = form.cbGroup->currentText().trimmed();
    PaddockName = form.edArea->text().trimmed();
    return true;
}

} // namespace MapDataNewArea
