/*
 * Adds, renames and deletes rows of LS_Activity. Adding and renaming each open a table of their
 * own, put it into insert or edit state and only then show the dialog over it. The dialog writes
 * the typed name into that pending row and checks it, while the routine that opened the table
 * posts or cancels. Deletion bypasses the dialog and runs its SQL statements inside one
 * transaction, so that a refusal or an error can undo them together.
 */
#include "vek/lists/forms/fmLSActivityMaint.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/ConsumableDialogControls.h"
#include "vek/base/Errors.h"
#include "vek/db/Settings.h"
#include "vek/base/VekMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QString kWord = QStringLiteral("Veterinary Treatment/Manual Task");

// The activity's name when the dialog was last shown: module state, set at every showing.
QString NameAtOpening;

// The caller owns the open table. Both callers open it outside their try blocks, so a failure to
// open passes on to whoever asked for the dialog.
std::unique_ptr<TovTable> OpenActivities()
{
    ovData::Initialise();
    auto table = std::make_unique<TovTable>();
    table->SetDatabaseName(dbUtil::CurrentDataAlias);
    table->SetTableName(QStringLiteral("LS_Activity"));
    table->Open();
    return table;
}

} // namespace

// Table is not owned and must outlive the dialog.
TfrmLSActivityMaint::TfrmLSActivityMaint(TDataSet *Table, const QString &Caption, QWidget *Parent)
    : T_KeyDlgForm(Parent), FTable(Table)
{
    setObjectName(QStringLiteral("TfrmLSActivityMaint"));
    setWindowTitle(Caption);
    SetHelpContext(15510);
    resize(400, 140);
    auto *title = new QLabel(QStringLiteral("Livestock Activity"), this);
    title->setGeometry(12, 8, 300, 18);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *label = new QLabel(QStringLiteral("&Activity"), this);
    label->setGeometry(12, 43, 80, 18);
    FActivity = new QLineEdit(this);
    FActivity->setObjectName(QStringLiteral("edActivity"));
    FActivity->setGeometry(100, 40, 280, 22);
    FActivity->setMaxLength(50);
    label->setBuddy(FActivity);
    // Drops every handler already connected to OK, so that OKClick alone decides whether the
    // dialog closes.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
}

void TfrmLSActivityMaint::showEvent(QShowEvent *Event)
{
    T_KeyDlgForm::showEvent(Event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; reloading then would overwrite what the user has typed.
    if (Event->spontaneous())
        return;
    NameAtOpening = FTable->FieldByName(QStringLiteral("Activity"))->AsString();
    FActivity->setText(NameAtOpening);
    FActivity->setFocus();
}

// Closes with 1 when the name is accepted and with 2 when the table is not being edited. A refused
// name stays in the pending row and the dialog stays open; posting is left to the caller.
void TfrmLSActivityMaint::OKClick()
{
    if (!ConsumableDialogs::Editing(FTable)) {
        done(2);
        return;
    }
    TField *activity = FTable->FieldByName(QStringLiteral("Activity"));
    if (activity->AsString() != FActivity->text())
        activity->SetAsString(FActivity->text());
    const QString name = activity->AsString().trimmed();
    QString refusal;
    // A name that differs from the opening one only in case or outer spaces skips the lookup:
    // "Drench" may become "DRENCH", but "Drafting" is looked up first.
    if (name.isEmpty())
        refusal = QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Livestock Activity"));
    else if (name.compare(NameAtOpening.trimmed(), Qt::CaseInsensitive) != 0 &&
             dbUtil::NameTaken(QStringLiteral("LS_Activity"), QStringLiteral("Activity"), name))
        refusal = QStringLiteral("%1 \"%2\" already exists\n\nPlease try again.")
                      .arg(QStringLiteral("Livestock Activity"), name);
    if (!refusal.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), refusal, VekMessage::mkNote,
                                   VekMessage::taCenter);
        FActivity->setFocus();
        return;
    }
    done(1);
}

namespace fmLSActivityMaint {

bool EditLSActivity(int ActivityId)
{
    auto table = OpenActivities();
    if (!table->Locate(QStringLiteral("ActivityId"), ActivityId, {}))
        return false;
    TfrmLSActivityMaint form(table.get(), QStringLiteral("Edit a %1").arg(kWord));
    table->Edit();
    const QString before = table->FieldByName(QStringLiteral("Activity"))->AsString();
    // This comparison is case-sensitive, so "drench" to "Drench" is saved, while OK on an
    // untouched name is cancelled like any other exit and returns false.
    if (KeyForms::ShowModal(&form) != 1 || table->FieldByName(QStringLiteral("Activity"))->AsString() == before) {
        table->Cancel();
        return false;
    }
    try {
        table->Post();
    } catch (...) {
        table->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), table.get(),
                                     QStringLiteral("Editing a Livestock Activity."));
        return false;
    }
    Global::RefreshMainPanelView(0);
    return true;
}

int AddLSActivity()
{
    auto table = OpenActivities();
    table->Append();
    table->FieldByName(QStringLiteral("UserDefined"))->SetAsBoolean(true);
    TfrmLSActivityMaint form(table.get(), QStringLiteral("Add a %1").arg(kWord));
    if (KeyForms::ShowModal(&form) != 1) {
        table->Cancel();
        return -1;
    }
    try {
        // The key is drawn only after OK, so a cancelled dialog uses none up.
        const int id = Formulae::GetNextPrimaryID();
        table->FieldByName(QStringLiteral("ActivityId"))->SetAsInteger(id);
        table->Post();
        return id;
    } catch (...) {
        table->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), table.get(),
                                     QStringLiteral("Adding a Livestock Activity."));
        return -1;
    }
}

bool DeleteLSActivity(int ActivityId)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Only a transaction started here is confirmed, committed or rolled back here.
    const bool own = !db->InTransaction();
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    try {
        if (own)
            db->StartTransaction();
        int rows = 0;
        for (const char *sql :
             {"UPDATE Consumables SET ActivityId=Null WHERE ActivityId=:ID",
              "DELETE FROM LS_Activity WHERE ActivityId=:ID", "DELETE FROM LS_ActMethod WHERE ActivityId=:ID"}) {
            query.SetSQL(QLatin1String(sql));
            query.ParamByName(QStringLiteral("ID")).SetAsInteger(ActivityId);
            query.ExecSQL();
            // Sums all three statements, unlinked products included: 3 products, 1 activity and 4
            // methods give 8. A negative count is taken as 0.
            rows += qMax(0, query.RowsAffected());
        }
        if (!own)
            return true;
        // Asked after the statements have run, since only then is the count known; the transaction
        // stays open until the user answers.
        const int answer = VekMessage::AskYesNoCancel(
            QStringLiteral("Remove a %1").arg(kWord), QStringLiteral("Confirmation"),
            QStringLiteral("Are you sure you want to Delete this record?\n\nThe number of records that will be removed "
                           "from %1 is %2")
                .arg(ProgramOptions::LastInputs().AppTitle)
                .arg(rows),
            VekMessage::mkQuestion, VekMessage::taCenter);
        if (answer == VekMessage::mrYes) {
            db->Commit();
            return true;
        }
        db->Rollback();
        return false;
    } catch (const EDatabaseError &) {
        // StartTransaction itself may have failed, so the rollback first checks that a transaction
        // is open.
        if (own && db->InTransaction())
            db->Rollback();
        Errors::ShowErrorTrapDataSet(std::current_exception(), &query, kWord);
        return false;
    } catch (...) {
        // Errors other than database errors are undone in the same way but passed on to the caller
        // instead of shown.
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
}

} // namespace fmLSActivityMaint
