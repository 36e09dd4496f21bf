/*
 * Shows the soil test depths in a modal list and writes an add, rename or delete straight to the
 * SoilTestDepths table. A list item carries its TestDepthID under Qt::UserRole, and CurrentID
 * reads it back, so the list is the link between the selection and the row. After a change Reload
 * refills the list from the database and selects the ID it is given. The write right is read once,
 * when the form is built. It greys the three buttons and is tested again in the edit methods,
 * since a double click reaches EditDepth without a button.
 */
#include "vek/lists/forms/SoilTestDepths.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace SoilTestDepths {

namespace {

const QString kCaption = QStringLiteral("Soil Test Depths");

// Ctrl+Delete on an empty list does nothing.
class TDepthGrid : public QListWidget {
protected:
    // Accepting the event without calling the base class ends it here, so it does not travel on to
    // the dialog. Other keys, and Ctrl+Delete while there are rows, take the usual list path.
    void keyPressEvent(QKeyEvent *Event) override
    {
        if (count() == 0 && Event->key() == Qt::Key_Delete && (Event->modifiers() & Qt::ControlModifier)) {
            Event->accept();
            return;
        }
        QListWidget::keyPressEvent(Event);
    }
};

} // namespace

bool CanWriteDepths()
{
    if (UserCaps::UserIsAdmin())
        return true;
    // Each link is tested before it is followed, so a missing permission root, role set or
    // ConfigAdmin entry counts as no right.
    TVekPermission *root = UserCaps::Permissions();
    return root && root->GlobalRoles && root->GlobalRoles->ConfigAdmin && root->GlobalRoles->ConfigAdmin->Write();
}

TSoilTestDepthsForm::TSoilTestDepthsForm(QWidget *Parent) : QDialog(Parent), FCanWrite(CanWriteDepths())
{
    setObjectName(QStringLiteral("SoilTestDepthsForm"));
    setWindowTitle(kCaption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kCaption));
    auto *row = new QHBoxLayout;
    FGrid = new TDepthGrid;
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    row->addWidget(FGrid);
    auto *buttons = new QVBoxLayout;
    FAdd = new QPushButton(QStringLiteral("&Add..."));
    FEdit = new QPushButton(QStringLiteral("&Edit..."));
    FDelete = new QPushButton(QStringLiteral("&Delete..."));
    auto *close = new QPushButton(QStringLiteral("&Close"));
    for (QPushButton *b : {FAdd, FEdit, FDelete, close})
        buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    // Adding and deleting need the same right as editing.
    for (QPushButton *b : {FAdd, FEdit, FDelete})
        b->setEnabled(FCanWrite);
    connect(FAdd, &QPushButton::clicked, this, [this] { AddDepth(); });
    connect(FEdit, &QPushButton::clicked, this, [this] { EditDepth(); });
    connect(FGrid, &QListWidget::itemDoubleClicked, this, [this] { EditDepth(); });
    connect(FDelete, &QPushButton::clicked, this, [this] { DeleteDepth(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // -1 names no row to return to, so the first depth becomes current.
    Reload(-1);
}

void TSoilTestDepthsForm::Reload(int SelectID)
{
    FGrid->clear();
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT TestDepthID, TestDepth FROM SoilTestDepths ORDER BY TestDepth"), dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto *item = new QListWidgetItem(rows->Field(1)->AsString(), FGrid);
        item->setData(Qt::UserRole, rows->Field(0)->AsInteger());
        if (rows->Field(0)->AsInteger() == SelectID)
            FGrid->setCurrentItem(item);
    }
    // Reached with no current item when SelectID was not among the rows. An empty table leaves the
    // list without one, and CurrentID then gives -1.
    if (!FGrid->currentItem() && FGrid->count() > 0)
        FGrid->setCurrentRow(0);
}

int TSoilTestDepthsForm::CurrentID() const
{
    return FGrid->currentItem() ? FGrid->currentItem()->data(Qt::UserRole).toInt() : -1;
}

bool TSoilTestDepthsForm::AddDepth()
{
    if (!FCanWrite)
        return false;
    QString text;
    if (!Inputs::AskForText(QStringLiteral("Test Depth"), QString(), text, kCaption))
        return false;
    // The ID is fetched before the insert, so Reload can find and select the new row by it.
    const int id = Formulae::GetNextPrimaryID();
    // The condition is never true: the live result has no rows and serves only to append one.
    std::unique_ptr<TovQuery> table = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM SoilTestDepths WHERE 1 = 0"),
                                                        dbUtil::ooLive | dbUtil::ooReRaise);
    table->Append();
    table->FieldByName(QStringLiteral("TestDepthID"))->SetAsInteger(id);
    table->FieldByName(QStringLiteral("TestDepth"))->SetAsString(text);
    table->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
    table->Post();
    Reload(id);
    return true;
}

bool TSoilTestDepthsForm::EditDepth()
{
    const int id = CurrentID();
    if (!FCanWrite || id < 0)
        return false;
    // CurrentID was not negative, so currentItem is not null here.
    QString text = FGrid->currentItem()->text();
    if (!Inputs::AskForText(QStringLiteral("Test Depth"), QString(), text, kCaption))
        return false;
    std::unique_ptr<TovQuery> table = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM SoilTestDepths WHERE TestDepthID = %1").arg(id), dbUtil::ooLive | dbUtil::ooReRaise);
    table->Edit();
    table->FieldByName(QStringLiteral("TestDepth"))->SetAsString(text);
    table->Post();
    Reload(id);
    return true;
}

bool TSoilTestDepthsForm::DeleteDepth()
{
    const int id = CurrentID();
    if (!FCanWrite || id < 0)
        return false;
    // One soil record that refers to the depth is enough to refuse. The count has to come before
    // the delete, or such records would point at a depth that is gone.
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("Select Count(*) from SoilRecs Where TestDepthID = %1").arg(id), 0,
                                dbUtil::CurrentDataAlias) > 0) {
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Warning"),
                                   QStringLiteral("This test depth has already been used in a soil test record. "
                                                  "Deletion not permitted."),
                                   VekMessage::mkWarning, VekMessage::taCenter);
        return false;
    }
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM SoilTestDepths WHERE TestDepthID = %1").arg(id));
    Reload(-1);
    return true;
}

// The constructor already runs the list query, so the form is built under the busy cursor. The
// cursor is reset before the modal loop starts, and also when the constructor throws, before the
// exception goes on to the caller.
void ShowSoilTestDepths()
{
    Global::BeginBusyCursor();
    std::unique_ptr<TSoilTestDepthsForm> form;
    try {
        form = std::make_unique<TSoilTestDepthsForm>();
    } catch (...) {
        Global::ResetBusyCursor();
        throw;
    }
    Global::ResetBusyCursor();
    KeyForms::ShowModal(form.get());
}

} // namespace SoilTestDepths
