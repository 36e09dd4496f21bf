/*
 * Runs a modal dialog in which the user edits one table of names, and keeps the diary rows that
 * store those names in step. One class serves both tables: a TKind supplies the table, fields and
 * wording, and ShowList runs the dialog for it. A rename passes through the table's handlers:
 * BeforeEdit notes the old name, BeforePost decides whether it changed, and AfterPost calls
 * RenameRows to update the diary rows. A deletion removes the diary rows first and the entry last.
 * PostPending settles a half-typed row before another step moves the table.
 */
#include "vek/shell/GPDiaryLists.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const TGPDTagList::TKind &TGPDTagList::NumericTypes()
{
    // The values follow the field order of TKind, so a field inserted there shifts the ones after
    // it. The object is static because a dialog keeps a reference to it, not a copy, and it must
    // outlive the dialog.
    static const TKind kind{QStringLiteral("NumericTags"),    QStringLiteral("NumericTag"),
                            QStringLiteral("Numeric Data List"), QStringLiteral("Numeric Data Types"),
                            52,                                true,
                            QStringLiteral("NumericData"),    QStringLiteral("DataType"),
                            QStringLiteral("Numeric Lists"),  QStringLiteral("Data Type"),
                            QStringLiteral("Numeric"),        QStringLiteral("Update Numeric Type"),
                            QStringLiteral("Delete Numeric Type"), true};
    return kind;
}

const TGPDTagList::TKind &TGPDTagList::ReminderLabels()
{
    // Differs from the numeric kind in behaviour as well as wording: no code column is offered,
    // and renames are not written to the log.
    static const TKind kind{QStringLiteral("RemTags"),         QStringLiteral("ReminderTag"),
                            QStringLiteral("Reminders List"),  QStringLiteral("Reminder Tag"),
                            63,                                false,
                            QStringLiteral("RemindersSet"),    QStringLiteral("Reminder"),
                            QStringLiteral("Reminder Lists"),  QStringLiteral("Reminder"),
                            QStringLiteral("Reminder"),        QStringLiteral("Update Reminder Type"),
                            QStringLiteral("Delete Reminder Type"), false};
    return kind;
}

TGPDTagList::TGPDTagList(const TKind &Kind, QWidget *Parent)
    : QDialog(Parent), FKind(Kind), FTable(std::make_unique<TovTable>()), FSource(std::make_unique<TDataSource>())
{
    setObjectName(Kind.Table == QLatin1String("NumericTags") ? QStringLiteral("GPDNumList")
                                                              : QStringLiteral("GPDRemList"));
    setWindowTitle(QStringLiteral("General Purpose Diary"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Kind.Title, this));
    FGrid = new TDBGrid(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    layout->addWidget(FGrid);
    auto *buttons = new QHBoxLayout;
    FAdd = new QPushButton(QStringLiteral("&Add"), this);
    FDelete = new QPushButton(QStringLiteral("&Delete"), this);
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(FAdd);
    buttons->addWidget(FDelete);
    buttons->addStretch();
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    connect(FAdd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(FDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(FClose, &QPushButton::clicked, this, [this] {
        PostPending();
        done(1);
    });
    FGrid->installEventFilter(this);

    FTable->SetDatabaseName(dbUtil::CurrentDataAlias);
    FTable->SetTableName(Kind.Table);
    // The field still holds the stored name at this point. By BeforePost the user's typing has
    // replaced it, so the old name must be kept now.
    FTable->BeforeEdit = [this](TDataSet *DataSet) {
        FOldName = DataSet->FieldByName(FKind.NameField)->AsString();
    };
    // A new row has no old name. Clearing it keeps a name left by an earlier edit from being taken
    // for a rename.
    FTable->OnNewRecord = [this](TDataSet *) { FOldName.clear(); };
    // A blank name raises EAbort, which stops the post; PostPending catches it and cancels the
    // row. Changing "Weight" to "Mass" in an edited row sets FRenameFrom to "Weight" and FRenameTo
    // to "Mass". A new row or an unchanged name leaves FRenameFrom empty, and RenameRows then does
    // nothing.
    FTable->BeforePost = [this](TDataSet *DataSet) {
        const QString name = DataSet->FieldByName(FKind.NameField)->AsString().trimmed();
        if (name.isEmpty())
            throw EAbort();
        FRenameFrom.clear();
        if (DataSet->State() == dsEdit && !FOldName.isEmpty() && name != FOldName) {
            FRenameFrom = FOldName;
            FRenameTo = name;
        }
    };
    FTable->AfterPost = [this](TDataSet *) { RenameRows(); };
    FTable->Open();
    for (int i = 0; i < FTable->FieldCount(); ++i)
        FTable->Field(i)->SetVisible(false);
    TField *name = FTable->FieldByName(Kind.NameField);
    name->SetVisible(true);
    name->SetDisplayLabel(Kind.Column);
    // When the code column exists but stays hidden, the name takes over its space: a width of 52
    // and a code width of 10 give 62. Without a code column the width stays as the kind sets it.
    int width = Kind.Width;
    if (TField *code = Kind.OfferCode ? FTable->FindField(QStringLiteral("CACode")) : nullptr) {
        if (ConfigFiler::GetConfigBoolean(4, QStringLiteral("ShowCACode"), false))
            code->SetVisible(true);
        else
            width += code->DisplayWidth();
    }
    name->SetDisplayWidth(width);
    FSource->SetDataSet(FTable.get());
    FGrid->SetDataSource(FSource.get());
}

TGPDTagList::~TGPDTagList()
{
    // The members, FSource among them, are destroyed before QDialog deletes its child widgets, so
    // the grid must let go of the source first. The handlers are cleared so that closing the table
    // cannot start a rename.
    FGrid->SetDataSource(nullptr);
    FTable->AfterPost = nullptr;
    FTable->BeforePost = nullptr;
    FTable->Close();
}

void TGPDTagList::RenameRows()
{
    if (FRenameFrom.isEmpty())
        return;
    // The pending rename is copied and cleared before the work starts, so a later post cannot run
    // it again, even if this one fails.
    const QString from = FRenameFrom, to = FRenameTo;
    FRenameFrom.clear();
    try {
        // The log finds its rows by the old name, so it has to be written before the UPDATE;
        // afterwards no row would match.
        if (FKind.LogKeyChanges)
            EditOrDelete::GetEditOrDelete()->LogKeyChangesForSQL(
                FKind.RowsTable,
                QStringLiteral("SELECT * FROM ") + FKind.RowsTable + QStringLiteral(" WHERE ") + FKind.RowsField +
                    QStringLiteral(" = ") + dbUtil::QuoteSQLString(from),
                to, QStringLiteral("Datatype"));
        // For the numeric kind this becomes "UPDATE NumericData SET DataType = :To WHERE DataType
        // = :From". The names themselves travel as parameters, so quotes in them need no escaping.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET %2 = :To WHERE %2 = :From").arg(FKind.RowsTable, FKind.RowsField),
                             {{QStringLiteral("To"), to}, {QStringLiteral("From"), from}});
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), FKind.UpdateError);
    }
}

void TGPDTagList::PostPending()
{
    if (FTable->State() != dsEdit && FTable->State() != dsInsert)
        return;
    if (FTable->FieldByName(FKind.NameField)->AsString().trimmed().isEmpty()) {
        FTable->Cancel();
        return;
    }
    try {
        // EAbort means the post was refused without a message, and the row is dropped. Other
        // exceptions go on to the caller.
        FTable->Post();
    } catch (const EAbort &) {
        FTable->Cancel();
    }
}

void TGPDTagList::AddClick()
{
    PostPending();
    FTable->Append();
    FGrid->setFocus();
}

void TGPDTagList::DeleteClick()
{
    PostPending();
    // Fresh rows, still on the entry the user chose.
    const QString chosen = FTable->IsEmpty() ? QString() : FTable->FieldByName(FKind.NameField)->AsString();
    // The chosen name is read before the refresh because the refresh may move the current row. If
    // another user has removed the entry meanwhile, the table may stand on a different one, so the
    // name is read again below.
    FTable->Refresh();
    if (!chosen.isEmpty())
        FTable->Locate(FKind.NameField, chosen);
    if (FTable->IsEmpty())
        return;
    const QString name = FTable->FieldByName(FKind.NameField)->AsString();
    try {
        const int count = dbUtil::OpenBoundQuery(QStringLiteral("SELECT %1 FROM %2 WHERE (%1 = :Name)")
                                                     .arg(FKind.RowsField, FKind.RowsTable),
                                                 {{QStringLiteral("Name"), name}})
                              ->RecordCount();
        // An entry no diary row uses is deleted without a question. Otherwise an answer other than
        // Yes, Cancel included, leaves both tables as they were.
        if (count > 0 &&
            VekMessage::AskYesNoCancel(FKind.QuestionCaption, QStringLiteral("Confirmation"),
                                       QStringLiteral("\nRemoving this %1 will also remove \n\n%2 %3 records currently "
                                                      "existing in your General Diary.\n\nDo you wish to proceed?")
                                           .arg(FKind.QuestionWhat)
                                           .arg(count)
                                           .arg(FKind.RecordsWord),
                                       VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
            FClose->setFocus();
            return;
        }
        // If this fails, the exception skips the deletion of the entry, so the name stays in the
        // list for the rows that still use it.
        dbUtil::DeleteWhere(FKind.RowsTable,
                            QStringLiteral("(") + FKind.RowsField + QStringLiteral(" = ") +
                                dbUtil::QuoteSQLString(name) + QStringLiteral(")"));
        FTable->Delete();
    } catch (...) {
        dbUtil::ClearSQL();
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), FKind.DeleteError);
        FTable->Refresh();
    }
    FClose->setFocus();
}

bool TGPDTagList::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FGrid) {
        if (Event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(Event);
            // Returning true consumes Ctrl+Delete, so the grid does not act on the key as well.
            if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
                DeleteClick();
                return true;
            }
        } else if (Event->type() == QEvent::FocusOut) {
            PostPending();
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

namespace GPDiaryLists {

namespace {

void ShowList(const TGPDTagList::TKind &Kind)
{
    TGPDTagList form(Kind);
    KeyForms::ShowModal(&form);
    // The dialog can also be closed without its Close button, for instance with Esc, so a pending
    // row is settled here before the datasets are closed.
    form.PostPending();
    Global::SetFormDatasetsActiveState(&form, false);
}

} // namespace

void ShowNumericTypesList()
{
    ShowList(TGPDTagList::NumericTypes());
}

void ShowReminderLabelsList()
{
    ShowList(TGPDTagList::ReminderLabels());
}

} // namespace GPDiaryLists
