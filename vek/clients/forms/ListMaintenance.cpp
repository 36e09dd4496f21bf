/*
 * Provides the base of the list maintenance windows and of the dialog that adds or edits one named
 * record. The list form holds a live query on the current client's data and updates its buttons
 * whenever the row changes. TNamedRecordDialog works on a row of a dataset passed to it: Run puts
 * the row into edit or append state, shows the dialog and cancels whatever is still unposted. OK
 * checks the name first and writes to the row only when it passes.
 */
#include "vek/clients/forms/ListMaintenance.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Global.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/VekMessage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// ---- The list

TListMaintenanceForm::TListMaintenanceForm(const QString &Name, const QString &Caption, const QString &Heading,
                                           QWidget *Parent)
    : QDialog(Parent), FQuery(std::make_unique<TovQuery>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(Name);
    setWindowTitle(Caption);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Heading, this));
    FGrid = new TDBGrid(this);
    FGrid->setObjectName(QStringLiteral("grd"));
    FGrid->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgAlwaysShowSelection);
    layout->addWidget(FGrid);
    auto *buttons = new QHBoxLayout;
    FAdd = new QPushButton(QStringLiteral("&Add..."), this);
    FEdit = new QPushButton(QStringLiteral("&Edit..."), this);
    FDelete = new QPushButton(QStringLiteral("&Delete..."), this);
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton *b : {FAdd, FEdit, FDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    connect(FAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(FEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(FDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(FClose, &QPushButton::clicked, this, [this] { done(1); });
    connect(FGrid, &QAbstractItemView::doubleClicked, this, [this] { btnEditClick(); });
    FGrid->installEventFilter(this);
    FQuery->SetDatabaseName(dbUtil::CurrentDataAlias);
    FQuery->SetRequestLive(true);
    FQuery->AfterScroll = [this](TDataSet *) { SetButtons(); };
    FSource->SetDataSet(FQuery.get());
}

TListMaintenanceForm::~TListMaintenanceForm()
{
    // Grid and scroll handler are released before the query closes, so closing cannot call back
    // into a form being destroyed.
    FGrid->SetDataSource(nullptr);
    FQuery->AfterScroll = nullptr;
    FQuery->Close();
}

// Add tells whether a row was added. If so, the query stays where Add left it; if not, it returns
// to the row selected before. The bookmark is checked first because Add may have reopened the
// query.
void TListMaintenanceForm::AddKeepingRow(const std::function<bool()> &Add)
{
    const TBookmark mark = FQuery->GetBookmark();
    if (!Add() && FQuery->BookmarkValid(mark))
        FQuery->GotoBookmark(mark);
    SetButtons();
}

void TListMaintenanceForm::ReopenQuery()
{
    dbUtil::SafeCloseDataset(FQuery.get());
    dbUtil::SafeOpenDataset(FQuery.get());
}

// Swallows Ctrl+Delete while the Delete button is disabled or the list is empty, so the grid's own
// delete key cannot go past the button's state. Other keys reach the grid.
bool TListMaintenanceForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FGrid && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier) &&
            (!FDelete->isEnabled() || FQuery->IsEmpty()))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---- The record dialog

TNamedRecordDialog::TNamedRecordDialog(const TWords &Words, TDataSet *Query, bool IsEdit, QWidget *Parent)
    : T_KeyDlgDBTranForm(Parent), FWords(Words), FQuery(Query), FIsEdit(IsEdit)
{
    // Read before Run puts the row into edit state, so this is the stored name. It stays empty
    // when adding.
    if (FIsEdit && Query && Query->Active() && !Query->IsEmpty())
        FStartName = Query->FieldByName(Words.NameField)->AsString();
    FName = new QLineEdit(this);
    FName->setObjectName(QStringLiteral("edName"));
    FName->setMaxLength(50);
    FIsCurrent = new QCheckBox(QStringLiteral("&Include in current data entry picklist?"), this);
    FIsCurrent->setObjectName(QStringLiteral("cbxIsCurrent"));
    // The handler decides whether OK closes.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
}

void TNamedRecordDialog::FormShow()
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    FName->setValidator(new TPictureValidator(Inputs::DefaultMask, QString(), FName));
    setWindowTitle((FIsEdit ? QStringLiteral("Edit a %1") : QStringLiteral("Add a %1")).arg(FWords.ItemName));
    FName->setText(FStartName);
    // A table without IsCurrent, or a row where it is NULL, shows the box unchecked.
    const TField *current = FQuery->FindField(QStringLiteral("IsCurrent"));
    FIsCurrent->setChecked(current && !current->IsNull() && current->AsBoolean());
    if (FIsEdit)
        FName->setFocus();
}

void TNamedRecordDialog::Refuse(const QString &Text)
{
    VekMessage::ShowMessageBox(FWords.MessageCaption, QStringLiteral("Please Note"),
                               Text + QStringLiteral("\n\nPlease try again."), VekMessage::mkNote,
                               VekMessage::taCenter);
    Global::TrySetFocus(FName);
}

// When editing "Rust", "rust" passes without a lookup, while "Blight" is refused if another row
// has it. When adding, the start name is empty, so the lookup is made for each name entered.
bool TNamedRecordDialog::Validate()
{
    const QString name = FName->text().trimmed();
    if (name.isEmpty()) {
        Refuse(QStringLiteral("\"%1\" must have a value").arg(FWords.ItemName));
        return false;
    }
    // A change of letter case alone is not a new name.
    if (name.compare(FStartName, Qt::CaseInsensitive) != 0 && dbUtil::NameTaken(FWords.Table, FWords.NameField, name)) {
        if (FIsEdit && !FWords.EditedTwiceText.isEmpty())
            Refuse(FWords.EditedTwiceText.arg(FWords.ItemName));
        else
            Refuse(QStringLiteral("%1 \"%2\" already exists").arg(FWords.ItemName, name));
        // An edit goes back to its starting name; when adding, the text typed stays for
        // correction.
        if (FIsEdit)
            FName->setText(FStartName);
        return false;
    }
    return true;
}

void TNamedRecordDialog::btOKClick()
{
    if (!Validate())
        return;
    TField *name = FQuery->FieldByName(FWords.NameField);
    // Writes the name only when it differs, so an unchanged field is not assigned again.
    if (FName->text() != name->AsString())
        name->SetAsString(FName->text());
    FQuery->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(FIsCurrent->isChecked());
    // An edit is posted here, while the dialog is still open. A new row is only filled in and left
    // for ShowForm to post after closing.
    if (FIsEdit) {
        try {
            CopyExtras();
            Global::PostIfEditing(FQuery);
            done(1);
        } catch (...) {
            // Only sets the result and does not close the dialog; the exception goes on to the
            // caller.
            setResult(2);
            throw;
        }
        return;
    }
    try {
        AssignNew();
        CopyExtras();
        done(1);
    } catch (const EAbort &) {
        // EAbort is the silent exception: the dialog closes with 2 and no message, whereas other
        // errors are shown first.
        done(2);
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FQuery, FWords.AddFailure);
        done(2);
    }
}

// For an edit, Query must already stand on the row concerned. The result is kept before the final
// cancel, which drops an edit or append still pending and does nothing to a posted row.
bool TNamedRecordDialog::Run(TNamedRecordDialog &Form, TDataSet *Query)
{
    // The row is started here so that the dialog's show step sees it; ShowForm then posts or cancels it.
    if (Form.IsEdit())
        Query->Edit();
    else
        Query->Append();
    Form.FormShow();
    const bool ok = T_KeyDlgDBTranForm::ShowForm(&Form, Query, 2);
    Global::CancelIfEditing(Query);
    return ok;
}

// ---- Deletion
