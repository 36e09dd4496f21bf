/*
 * Runs a modal dialog that asks for the name under which a map view is stored, and can delete
 * stored views. The list shows the views of one type, and a click copies a name into the edit
 * field, which is what OK and Delete then act on. Both turn that name into an ID through the list
 * items, so the list must be refilled after a deletion. The caller gets the name and ID back and
 * does the saving itself.
 */
#include "lib/ovmap/MapViewSaveAs.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmap/dbMapLists.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TMapViewSaveAsForm::TMapViewSaveAsForm(const QString &Name, TMapViewType ViewType, QWidget *Parent)
    : QDialog(Parent), FViewType(ViewType)
{
    auto *body = new QVBoxLayout;
    MapViewList = new QListWidget(this);
    MapViewList->setObjectName(QStringLiteral("MapViewList"));
    body->addWidget(MapViewList);
    auto *form = new QFormLayout;
    SaveName = new QLineEdit(Name, this);
    SaveName->setObjectName(QStringLiteral("SaveName"));
    form->addRow(QStringLiteral("Name:"), SaveName);
    body->addLayout(form);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Save As..."), QStringLiteral("Save As"), body, 0);
    btnOK = buttons.OK;
    btnOK->setObjectName(QStringLiteral("btnOK"));
    setObjectName(QStringLiteral("MapViewSaveAsForm"));
    btnDelete = new QPushButton(QStringLiteral("&Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // Relies on the frame built above having its button row as the third layout item; Delete
    // becomes the second entry in that row.
    if (auto *row = qobject_cast<QBoxLayout *>(layout()->itemAt(2)->layout()))
        row->insertWidget(1, btnDelete);
    // DeleteClick reports an empty name by throwing, and exceptions must not escape into Qt's
    // event handling, so both handlers run through Guarded.
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DeleteClick(); }); });
    connect(MapViewList, &QListWidget::itemClicked, this, [this](QListWidgetItem *Item) {
        SaveName->setText(Item->text());
        SaveName->setFocus();
    });
    connect(MapViewList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *Item) {
        SaveName->setText(Item->text());
        // Going through the button gives a double click the same overwrite question as OK.
        btnOK->click();
    });
    FillList();
}

void TMapViewSaveAsForm::FillList()
{
    // The stored views of this kind, temporary ones left out, each carrying its ID.
    dbMapLists::FillMapViewList(MapViewList, int(FViewType));
}

// Ignores case, so "HARBOUR" finds a stored "Harbour" and returns its ID; -1 means the name is
// new.
int TMapViewSaveAsForm::ViewIDOf(const QString &Name) const
{
    for (int i = 0; i < MapViewList->count(); ++i)
        if (MapViewList->item(i)->text().compare(Name, Qt::CaseInsensitive) == 0)
            return MapViewList->item(i)->data(MapStoreFill::ObjectRole).toInt();
    return -1;
}

void TMapViewSaveAsForm::OKClick()
{
    const QString name = SaveName->text();
    if (name.isEmpty()) {
        AppHooks::ShowMessage(QStringLiteral("Please enter a name..."));
        return;
    }
    // A new name is accepted without a question. For an existing one, any answer but Yes leaves
    // the dialog open.
    if (ViewIDOf(name) < 0 ||
        AppHooks::AskYesNoCancel(QStringLiteral("Overwrite existing \"") + name + QStringLiteral("\"?")) ==
            TAppAnswer::Yes)
        accept();
}

void TMapViewSaveAsForm::DeleteClick()
{
    const QString name = SaveName->text();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Please choose a name first..."));
    const int id = ViewIDOf(name);
    if (id < 0)
        return;
    if (AppHooks::AskYesNoCancel(QStringLiteral("Delete view \"") + name + QStringLiteral("\"?")) == TAppAnswer::No)
        return;
    MapViewDelete(id);
    SaveName->clear();
    FillList();
}

namespace MapViewSaveAs {

// On cancel Name and ViewID are left untouched, though views deleted meanwhile stay deleted. On
// OK, ViewID is the view to overwrite, or -1 for a new one.
bool MapViewSaveAsDlg(QString &Name, int &ViewID, TMapViewType ViewType)
{
    TMapViewSaveAsForm form(Name, ViewType);
    if (form.exec() != QDialog::Accepted)
        return false;
    Name = form.SaveName->text();
    ViewID = form.ViewIDOf(Name);
    return true;
}

} // namespace MapViewSaveAs
