/*
 * Runs the modal dialogs that add or edit a produce item, a breed, or a row in a list of plain
 * names. For produce and breeds, an Add or Edit function fills a form, shows it, and writes the
 * row through the form's own live table only when the dialog closes with 1. The named-item form
 * instead works straight on the caller's dataset, inside a transaction that RunClassDialog opens
 * if none is running. Names are checked when OK is clicked, so a refused name leaves the dialog
 * open. The callers' reference arguments change only after a successful save.
 */
#include "vek/livestock/forms/LSProduceDialogs.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSSetupModes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Opens the whole table as an updatable query, which the form owns for its lifetime. The handlers
// must be in place before the first Edit or Post, so they are set before the query is handed out.
std::unique_ptr<TovQuery> LiveTable(const QString &Table)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(QStringLiteral("SELECT * FROM ") + Table);
    q->SetRequestLive(true);
    // Edits through the dialogs go to the edit and delete log.
    TovQuery *raw = q.get();
    // The handler is stored in the query itself, so it captures a plain pointer; the pointer is
    // valid for as long as the handler can be called.
    q->BeforeEdit = [raw, Table](TDataSet *) { EditOrDelete::GetEditOrDelete()->BeforeEdit(raw, Table); };
    // Post is also called for appended rows. The state test limits this log call to changes of
    // existing rows, which are the ones that went through BeforeEdit.
    q->BeforePost = [raw, Table](TDataSet *) {
        if (raw->State() == dsEdit)
            EditOrDelete::GetEditOrDelete()->BeforePost(raw, Table);
    };
    q->Open();
    return q;
}

// First letters of the words are upper-cased as the user types; the rest is kept as typed.
void CapitaliseAsTyped(QLineEdit *Edit)
{
    // textEdited fires only for the user's typing, not for setText, so the correction below does
    // not call this handler again. setText moves the cursor to the end, hence the saved position;
    // capitalising keeps the length, so that position still fits. Without it, typing in the middle
    // of a name would jump to the end after a correction.
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &Text) {
        const QString capitalised = LSProduceDialogs::CapitaliseFirstLetters(Text);
        if (capitalised != Text) {
            const int cursor = Edit->cursorPosition();
            Edit->setText(capitalised);
            Edit->setCursorPosition(cursor);
        }
    });
}

// Each half of the text is filled in before the two are joined, so a name that itself contains
// "%1" is shown as typed and not replaced by the second arg call.
void NameTakenNote(const QString &Caption, const QString &Word, const QString &Name)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"),
                               QStringLiteral("%1 \"%2\" already exists").arg(Word, Name) +
                                   QStringLiteral("\n\nPlease specify another %1 before proceeding.").arg(Word),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void NotFound(const QString &Caption, const QString &Word, const QString &Name)
{
    AppHooks::Beep();
    VekMessage::ShowMessageBox(
        Caption + QStringLiteral("..."), QStringLiteral("Problem"),
        QStringLiteral("Error : Unable to Locate %1...\n\n%2\n\nProcess Cancelled").arg(Word, Name),
        VekMessage::mkError, VekMessage::taCenter);
}

// A date-time counts days, with the time of day as the fraction, so the floor leaves midnight:
// 45000.75 becomes 45000.
double Today()
{
    return std::floor(dbUtil::GetCurrentDateTime());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Produce item

TLSProduceForm::TLSProduceForm(QWidget *Parent)
    : T_KeyDlgForm(Parent), FTable(LiveTable(QStringLiteral("LS_HarvestTypes")))
{
    setObjectName(QStringLiteral("LSProduceForm"));
    setWindowTitle(QStringLiteral("New..."));
    SetHelpContext(15554);
    auto *main = new QVBoxLayout(this);
    paTitle = LSSetupModes::HeadingPanel(this);
    paTitle->setText(QStringLiteral("New Livestock Produce..."));
    main->addWidget(paTitle);
    auto *form = new QFormLayout;
    PackName = new QLineEdit(this);
    PackName->setMaxLength(33);
    CapitaliseAsTyped(PackName);
    cbUnits = new QComboBox(this);
    edtPrice = new QLineEdit(this);
    edtPrice->setMaxLength(10);
    edtPrice->installEventFilter(this);
    eCACode = new QLineEdit(this);
    eCACode->setObjectName(QStringLiteral("eCACode"));
    eCACode->setMaxLength(10);
    eItemCode = new QLineEdit(this);
    eItemCode->setMaxLength(4);
    cbIsMilk = new QCheckBox(this);
    lblPrice = new QLabel(LSSetupModes::PriceCaption(), this);
    form->addRow(QStringLiteral("Commodity &Name"), PackName);
    form->addRow(QStringLiteral("&Units"), cbUnits);
    form->addRow(lblPrice, edtPrice);
    form->addRow(QStringLiteral("C&A Code"), eCACode);
    form->addRow(QStringLiteral("&Item Code"), eItemCode);
    form->addRow(QStringLiteral("Is Milk"), cbIsMilk);
    // Rows the client does not use are hidden, shortening the form.
    form->setRowVisible(eCACode, LSSetupModes::ShowCACode());
    const bool pemberlo = LSSettings::IsPemberloClient();
    form->setRowVisible(eItemCode, pemberlo);
    form->setRowVisible(cbIsMilk, pemberlo);
    main->addLayout(form);
    main->addStretch();
    main->addSpacing(LSSetupModes::ButtonBarHeight);
    // The height follows the optional rows: with none shown it is 150 + 32 * 2 = 214, with all
    // three shown 150 + 32 * 5 = 310. A new optional row needs its own term here.
    resize(435, 150 + 32 * (2 + (LSSetupModes::ShowCACode() ? 1 : 0) + (pemberlo ? 2 : 0)));

    for (QLineEdit *e : {PackName, eCACode, eItemCode})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateOKButton(); });
    connect(cbUnits, &QComboBox::currentIndexChanged, this, [this] { UpdateOKButton(); });
    connect(cbIsMilk, &QCheckBox::clicked, this, [this] { UpdateOKButton(); });
    // Removes every existing click connection of the button, so that OK closes the dialog only
    // through btOKClick, after the name check. Left connected, another handler could close the
    // form with a refused name.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);

    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    // The callers save only on result 1, so 2 ends the dialog without writing anything.
    connect(btCancel(), &QPushButton::clicked, this, [this] { done(2); });
}

TLSProduceForm::~TLSProduceForm() = default;

bool TLSProduceForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Leaving the price box reformats its text. The event is still passed on, because the line
    // edit needs its own focus handling.
    if (Watched == edtPrice && Event->type() == QEvent::FocusOut)
        edtPriceExit();
    return T_KeyDlgForm::eventFilter(Watched, Event);
}

void TLSProduceForm::FillUnits(const QString &TypeLetters)
{
    dBLists::FillUnitsList(cbUnits, TypeLetters, 1 | 2 | 4);
    // The fill keeps the IDs in the items' object slots; the dialog reads them as item data.
    for (int i = 0; i < cbUnits->count(); ++i)
        cbUnits->setItemData(i, Global::SlotID(Global::ItemObject(cbUnits, i)));
}

// A code is required only when its row is visible; otherwise a hidden empty box would keep OK
// disabled for good. The price is not required. The Add and Edit functions also call this
// directly, since clearing an already empty box or selecting the current unit again sends no
// change signal.
void TLSProduceForm::UpdateOKButton()
{
    bool ok = !PackName->text().trimmed().isEmpty() && cbUnits->currentIndex() >= 0;
    if (LSSetupModes::ShowCACode())
        ok = ok && !eCACode->text().trimmed().isEmpty();
    if (LSSettings::IsPemberloClient())
        ok = ok && !eItemCode->text().trimmed().isEmpty();
    btOK()->setEnabled(ok);
}

void TLSProduceForm::edtPriceExit()
{
    // For example, 12.5 is shown as 12.5000. asprintf writes a point as the decimal separator
    // whatever the locale.
    edtPrice->setText(QString::asprintf("%.4f", Global::SafeStrToFloat(edtPrice->text(), 0)));
}

// Decides whether the typed name may be saved, and tells the user when another item has it. In
// edit mode the table must still stand on the row found by EditLSProduceItem, because the key to
// leave out of the search is read from there.
bool TLSProduceForm::ItemNameIsValid()
{
    const QString name = PackName->text().trimmed();
    if (name.isEmpty())
        return false;
    // An unchanged name needs no search of the table.
    if (EditMode && name == OpenedName)
        return true;
    // The item's own row does not count: a change of letter case only is accepted.
    const int key = EditMode ? FTable->FieldByName(QStringLiteral("HarvestID"))->AsInteger() : 0;
    if (!LSSetupLists::ItemNameTaken(QStringLiteral("LS_HarvestTypes"), QStringLiteral("Item"), name,
                                     EditMode ? QStringLiteral("HarvestID") : QString(), key))
        return true;
    NameTakenNote(QStringLiteral("Livestock Produce Maintenance"), QStringLiteral("Commodity"), name);
    return false;
}

// Only checks and closes; the row is written by the caller after the dialog returns 1. A refused
// name returns without done(), so the form stays open with the input intact, while an error during
// the check closes it with 2 and nothing is saved.
void TLSProduceForm::btOKClick()
{
    try {
        if (!ItemNameIsValid()) {
            PackName->setFocus();
            return;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TLSProduceForm.ItemNameIsValid()"));
        done(2);
        return;
    }
    done(1);
}

// ---------------------------------------------------------------------------------------------------------------
// Breed

TBreedsMaintForm::TBreedsMaintForm(QWidget *Parent)
    : T_KeyDlgForm(Parent), FTable(LiveTable(QStringLiteral("QV_Breeds")))
{
    setObjectName(QStringLiteral("BreedsMaintForm"));
    setWindowTitle(QStringLiteral("New..."));
    SetHelpContext(15554);
    auto *main = new QVBoxLayout(this);
    paTitle = LSSetupModes::HeadingPanel(this);
    paTitle->setText(QStringLiteral("New Breed ..."));
    main->addWidget(paTitle);
    auto *form = new QFormLayout;
    BreedName = new QLineEdit(this);
    BreedName->setMaxLength(33);
    CapitaliseAsTyped(BreedName);
    MasterBreeds = new QComboBox(this);
    eItemCode = new QLineEdit(this);
    eItemCode->setMaxLength(6);
    cbIsPrimary = new QCheckBox(this);
    edtShortName = new QLineEdit(this);
    edtShortName->setMaxLength(5);
    CapitaliseAsTyped(edtShortName);
    form->addRow(QStringLiteral("Breed &Name"), BreedName);
    form->addRow(QStringLiteral("Master Breed"), MasterBreeds);
    form->addRow(QStringLiteral("&Breed Society Code"), eItemCode);
    form->addRow(QStringLiteral("Is Primary Breed?"), cbIsPrimary);
    form->addRow(QStringLiteral("&Short Name"), edtShortName);
    // Which rows appear depends on the client's setup. The master breed and the society code never
    // show together: the first needs company mode, the second needs it off.
    const bool company = LSSetupModes::ClientCompanyMode();
    const bool withAnimals = LSSettings::UseLivestockAndSA() && !LSSettings::SAPastoralMode();
    form->setRowVisible(MasterBreeds, company);
    form->setRowVisible(eItemCode, withAnimals && ProgramOptions::Flags().SA_BreedPlan && !company);
    form->setRowVisible(cbIsPrimary, withAnimals);
    main->addLayout(form);
    main->addStretch();
    main->addSpacing(LSSetupModes::ButtonBarHeight);
    resize(435, 230);
    if (company) {
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(QStringLiteral("SELECT MasterBreed, MasterBreedID FROM LS_MasterBreeds ORDER BY "
                                             "MasterBreed"));
        for (q->First(); !q->Eof(); q->Next())
            MasterBreeds->addItem(q->Field(0)->AsString(), q->Field(1)->AsInteger());
        // Adding the first item to an empty combo box selects it. Going back to -1 makes the user
        // choose, and lets btOKClick tell a choice from a default.
        MasterBreeds->setCurrentIndex(-1);
    }
    // OK starts disabled and follows the name box from here on. EditLSBreed needs no extra step
    // for this, since putting the stored name in the box fires textChanged.
    btOK()->setEnabled(false);
    connect(BreedName, &QLineEdit::textChanged, this,
            [this] { btOK()->setEnabled(!BreedName->text().trimmed().isEmpty()); });
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);

    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel(), &QPushButton::clicked, this, [this] { done(2); });
}

TBreedsMaintForm::~TBreedsMaintForm() = default;

// Same scheme as the produce name check: the row being edited is left out by its BreedID, so
// changing only the letter case passes. In add mode the empty key field and key 0 mean that no row
// is left out.
bool TBreedsMaintForm::BreedNameIsValid()
{
    const QString name = BreedName->text().trimmed();
    if (name.isEmpty())
        return false;
    if (EditMode && name == OpenedName)
        return true;
    const int key = EditMode ? FTable->FieldByName(QStringLiteral("BreedID"))->AsInteger() : 0;
    if (!LSSetupLists::ItemNameTaken(QStringLiteral("QV_Breeds"), QStringLiteral("Breed"), name,
                                     EditMode ? QStringLiteral("BreedID") : QString(), key))
        return true;
    NameTakenNote(QStringLiteral("Livestock Breeds Maintenance"), QStringLiteral("Breed"), name);
    return false;
}

void TBreedsMaintForm::btOKClick()
{
    // A master breed is demanded only if there are any to choose from. With an empty list the
    // breed can still be saved, and WriteBreed then leaves MasterBreedID alone.
    if (LSSetupModes::ClientCompanyMode() && MasterBreeds->count() > 0 && MasterBreeds->currentIndex() < 0) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Master Breed")),
            VekMessage::mkNote, VekMessage::taCenter);
        MasterBreeds->setFocus();
        return;
    }
    try {
        if (!BreedNameIsValid()) {
            BreedName->setFocus();
            return;
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TBreedsMaintForm.BreedNameIsValid()"));
        done(2);
        return;
    }
    done(1);
}

// ---------------------------------------------------------------------------------------------------------------
// Named item

TNewClassForm::TNewClassForm(QWidget *Parent) : T_KeyDlgDBTranForm(Parent)
{
    setObjectName(QStringLiteral("NewClassForm"));
    SetHelpContext(15556);
    auto *main = new QVBoxLayout(this);
    paTitle = LSSetupModes::HeadingPanel(this);
    paTitle->setText(QStringLiteral("New Sale Class or Grade"));
    main->addWidget(paTitle);
    auto *form = new QFormLayout;
    lblClassName = new QLabel(QStringLiteral("Class Name :"), this);
    edtClassName = new QLineEdit(this);
    edtClassName->setMaxLength(20);
    CapitaliseAsTyped(edtClassName);
    form->addRow(lblClassName, edtClassName);
    main->addLayout(form);
    main->addStretch();
    main->addSpacing(LSSetupModes::ButtonBarHeight);
    resize(380, 150);
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);

    connect(btOK(), &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel(), &QPushButton::clicked, this, [this] { done(2); });
}

void TNewClassForm::showEvent(QShowEvent *Event)
{
    // The box is filled at show time because DataSet and NameField are set by RunClassDialog after
    // construction. This line would otherwise replace what the box holds, so a preset text has to
    // go into the field, not the box.
    if (DataSet)
        edtClassName->setText(DataSet->FieldByName(NameField)->AsString());
    T_KeyDlgDBTranForm::showEvent(Event);
}

// The search below is not told which row is being edited and would find that row itself. The
// comparison with the opening name takes care of that: renaming "prime" to "Prime" passes. When
// adding, OpeningValue is null and the table is always searched.
bool TNewClassForm::NameExists(const QString &Name) const
{
    if (!OpeningValue.isNull() && Name.compare(OpeningValue.toString(), Qt::CaseInsensitive) == 0)
        return false;
    return LSSetupLists::ItemNameTaken(TableName, NameField, Name);
}

// Judges the value in the dataset field, not the text in the box, so btOKClick has to copy the
// text across first.
bool TNewClassForm::NameIsValid()
{
    TField *field = DataSet->FieldByName(NameField);
    const QString name = field->AsString().trimmed();
    auto note = [this](const QString &Text) {
        VekMessage::ShowMessageBox(ItemWord, QStringLiteral("Please Note"), Text, VekMessage::mkNote,
                                   VekMessage::taCenter);
        edtClassName->setFocus();
    };
    if (name.isEmpty()) {
        note(QStringLiteral("\"%1\" must have a value\n\nPlease try again.").arg(ItemWord));
        return false;
    }
    if (!NameExists(name))
        return true;
    if (AddMode) {
        note(QStringLiteral("%1 \"%2\" already exists").arg(ItemWord, name) +
             QStringLiteral("\n\nPlease specify another %1 before proceeding.").arg(ItemWord));
    } else {
        note(QStringLiteral("Edited %1 already exists").arg(ItemWord) +
             QStringLiteral("\n\nPlease specify another %1 before proceeding.").arg(ItemWord));
        // A refused rename puts the opening name back in both the field and the box, so the two
        // stay in step. A refused new name is left in the box for the user to correct.
        field->SetValue(OpeningValue);
        edtClassName->setText(OpeningValue.toString());
    }
    return false;
}

// Works on the row directly. An edit is posted here, and only when the name differs from the
// opening one; an added row gets its key and client here but is not posted by this method. The
// result is 1 for success, including an edit without changes, and 2 when the post or the key step
// fails.
void TNewClassForm::btOKClick()
{
    TField *field = DataSet->FieldByName(NameField);
    // Assigning only a changed text avoids touching the field when the user just confirms the
    // dialog.
    if (field->AsString() != edtClassName->text())
        field->SetAsString(edtClassName->text());
    if (!NameIsValid())
        return;
    if (!AddMode) {
        if (field->Value() != OpeningValue) {
            if (!Global::PostIfEditing(DataSet)) {
                done(2);
                return;
            }
            Saved = true;
        }
        done(1);
        return;
    }
    try {
        // The key is drawn only after the name has passed, so refused attempts use up no IDs.
        DataSet->FieldByName(KeyField)->SetAsInteger(Formulae::GetNextPrimaryID());
        // FindField gives null for a column that is not there, so lists whose table has no
        // ClientID can use the dialog as well.
        if (TField *client = DataSet->FindField(QStringLiteral("ClientID")))
            client->SetAsInteger(AppContext::CurrentClientID);
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("Add New Item"));
        done(2);
        return;
    }
    done(1);
}

// ---------------------------------------------------------------------------------------------------------------

namespace LSProduceDialogs {

// Raises a letter only at the start of the text or directly after white space, and never lowers
// one: "semi-dry hay" becomes "Semi-dry Hay", and "2nd cut" becomes "2nd Cut", since the n follows
// a digit. The length never changes, which CapitaliseAsTyped relies on to restore the cursor.
QString CapitaliseFirstLetters(const QString &Text)
{
    QString result = Text;
    for (int i = 0; i < result.size(); ++i)
        if (result[i].isLetter() && (i == 0 || result[i - 1].isSpace()))
            result[i] = result[i].toUpper();
    return result;
}

namespace {

// Copies the form's values into one row and posts it. Meant to be run through Save, which supplies
// the transaction and cancels a half-written row. With Adding false the table must already stand
// on the row to change.
void WriteProduce(TLSProduceForm &Form, bool Adding)
{
    TovQuery *t = Form.Table();
    if (Adding) {
        t->Append();
        t->FieldByName(QStringLiteral("HarvestID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        t->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    } else {
        t->Edit();
    }
    t->FieldByName(QStringLiteral("Item"))->SetAsString(Form.PackName->text().trimmed());
    t->FieldByName(QStringLiteral("UnitID"))->SetAsInteger(Form.cbUnits->currentData().toInt());
    // The date is set to the current day on every save, for edits as well as new items.
    t->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(Today());
    t->FieldByName(QStringLiteral("Price"))->SetAsFloat(Global::SafeStrToFloat(Form.edtPrice->text(), 0));
    // Columns whose boxes are hidden are not written, so an edit keeps what they already hold.
    if (LSSetupModes::ShowCACode())
        t->FieldByName(QStringLiteral("CACode"))->SetAsString(Form.eCACode->text());
    if (LSSettings::IsPemberloClient()) {
        t->FieldByName(QStringLiteral("ItemCode"))->SetAsString(Form.eItemCode->text());
        t->FieldByName(QStringLiteral("IsMilk"))->SetAsBoolean(Form.cbIsMilk->isChecked());
    }
    t->Post();
}

// The breed counterpart of WriteProduce, with the same needs: run it through Save, with the table
// on the right row when editing.
void WriteBreed(TBreedsMaintForm &Form, bool Adding)
{
    TovQuery *t = Form.Table();
    if (Adding) {
        t->Append();
        t->FieldByName(QStringLiteral("BreedID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        t->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    } else {
        t->Edit();
    }
    t->FieldByName(QStringLiteral("Breed"))->SetAsString(Form.BreedName->text().trimmed());
    if (LSSettings::UseLivestockAndSA()) {
        t->FieldByName(QStringLiteral("BreedSocietyCode"))->SetAsString(Form.eItemCode->text());
        t->FieldByName(QStringLiteral("IsPrimaryBreed"))->SetAsBoolean(Form.cbIsPrimary->isChecked());
    }
    // With nothing selected the column is left as it is, rather than being given the 0 that empty
    // item data converts to.
    if (LSSetupModes::ClientCompanyMode() && Form.MasterBreeds->currentIndex() >= 0)
        t->FieldByName(QStringLiteral("MasterBreedID"))->SetAsInteger(Form.MasterBreeds->currentData().toInt());
    t->FieldByName(QStringLiteral("BreedShortName"))->SetAsString(Form.edtShortName->text());
    t->Post();
}

// Runs Write in the main database's transaction; a failure cancels the row and goes to the data-set error trap.
bool Save(TovQuery *Table, const QString &Routine, const std::function<void()> &Write)
{
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), Write);
        return true;
    } catch (...) {
        // The error can come before Append or Edit, or after the post has gone through, when there
        // is no open row to cancel. The table is back in browse state before the error is shown.
        if (Global::IsEditOrInsert(Table))
            Table->Cancel();
        Errors::ShowErrorTrapDataSet(std::current_exception(), Table, Routine);
        return false;
    }
}

// Fills in the named-item form, shows it and settles the transaction. If the caller already has
// one open, this function neither commits nor rolls it back; the outcome is then the caller's to
// decide from the return value.
bool RunClassDialog(TDataSet *Table, bool Adding, const QString &ItemWord, const QString &LabelText,
                    const QString &UsageTables, const QString &KeyField, const QString &TableName,
                    const QString &NameField)
{
    TNewClassForm form;
    form.ItemWord = ItemWord;
    form.NameField = NameField;
    form.TableName = TableName;
    form.KeyField = KeyField;
    form.UsageTables = UsageTables;
    form.DataSet = Table;
    form.AddMode = Adding;
    form.lblClassName->setText(LabelText);
    // Must be read before the dialog can change the field. It is what the form compares against,
    // and restores after a refused rename. A null value marks an added row, for which no name is
    // exempt from the search.
    form.OpeningValue = Adding ? QVariant() : Table->FieldByName(NameField)->Value();
    const QString title = (Adding ? QStringLiteral("Add a %1") : QStringLiteral("Edit a %1")).arg(ItemWord);
    form.paTitle->setText(Adding ? QStringLiteral("New %1").arg(ItemWord) : title);
    form.setWindowTitle(title);
    // The row, its key and the counter step are kept together: Cancel or a failure leaves every table as it was.
    TDatabase *db = dbUtil::MainDatabaseObject();
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    bool saved = false;
    try {
        saved = T_KeyDlgDBTranForm::ShowForm(&form, Table, Adding ? 0 : 1);
    } catch (...) {
        // The open row is dropped first, then the transaction is undone, and the error goes on to
        // the caller.
        if (Global::IsEditOrInsert(Table))
            Table->Cancel();
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
    // A row still open after the dialog has returned is discarded before the transaction ends, so
    // no pending edit outlives it.
    if (Global::IsEditOrInsert(Table))
        Table->Cancel();
    // The transaction state is tested again, so one that has ended in the meantime is not ended a
    // second time.
    if (own && db->InTransaction())
        saved ? db->Commit() : db->Rollback();
    // After a rollback the dataset may still hold rows the database no longer has; reading it
    // again brings the two into line.
    if (!saved && own)
        Table->Refresh();
    return saved;
}

} // namespace

bool AddLSProduceItem(int &UnitID, QString &Name)
{
    TLSProduceForm form;
    form.FillUnits(QStringLiteral("MLO"));
    // Starts with the first unit chosen, or with none when the list is empty, in which case OK
    // stays disabled.
    form.cbUnits->setCurrentIndex(form.cbUnits->count() > 0 ? 0 : -1);
    form.PackName->clear();
    form.UpdateOKButton();
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    if (!Save(form.Table(), QStringLiteral("Add LS Commodity"), [&] { WriteProduce(form, true); }))
        return false;
    Name = form.PackName->text().trimmed();
    // What the caller gets back is the ID of the chosen unit, not the HarvestID of the new row.
    UnitID = form.cbUnits->currentData().toInt();
    return true;
}

bool EditLSProduceItem(int &UnitID, QString &Name, const QString &UnitText)
{
    TLSProduceForm form;
    form.setWindowTitle(QStringLiteral("Edit %1 Details").arg(QStringLiteral("Livestock Produce")) +
                        QStringLiteral("..."));
    form.paTitle->setText(Name);
    // Offers only units of the same type as the item's present unit. Without a unit ID the type is
    // empty and all units are listed; the second fill does the same when the type yields no units.
    const QString type = UnitID > 0 ? Units::GetUnitTypeCode(UnitID) : QString();
    form.FillUnits(type);
    if (form.cbUnits->count() == 0)
        form.FillUnits(QString());
    // Finding the row does more than test that it exists: the boxes are loaded from it, the name
    // check reads its key, and WriteProduce edits it. The table must not be moved between here and
    // the save.
    if (!form.Table()->Locate(QStringLiteral("Item"), Name)) {
        NotFound(QStringLiteral("Livestock Produce Maintenance"), QStringLiteral("Commodity"), Name);
        return false;
    }
    form.EditMode = true;
    form.OpenedName = Name;
    // A unit text that is not in the list gives -1, which leaves no unit selected and OK disabled
    // until the user picks one.
    form.cbUnits->setCurrentIndex(form.cbUnits->findText(UnitText));
    TovQuery *t = form.Table();
    form.edtPrice->setText(QString::asprintf("%.4f", t->FieldByName(QStringLiteral("Price"))->AsFloat()));
    form.PackName->setText(t->FieldByName(QStringLiteral("Item"))->AsString());
    form.eCACode->setText(t->FieldByName(QStringLiteral("CACode"))->AsString());
    form.eItemCode->setText(t->FieldByName(QStringLiteral("ItemCode"))->AsString());
    form.cbIsMilk->setChecked(t->FieldByName(QStringLiteral("IsMilk"))->AsBoolean());
    form.UpdateOKButton();
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    if (!Save(t, QStringLiteral("Edit LS Commodity"), [&] { WriteProduce(form, false); }))
        return false;
    Name = form.PackName->text().trimmed();
    UnitID = form.cbUnits->currentData().toInt();
    return true;
}

// The form lives in an inner block so that the dialog and its open table are gone before the
// active form is refreshed. The refresh runs after a cancel or a failed save too.
bool AddLSBreed(int &, QString &Name)
{
    bool saved = false;
    {
        TBreedsMaintForm form;
        form.BreedName->clear();
        if (KeyForms::ShowModal(&form) == 1) {
            const QString name = form.BreedName->text().trimmed();
            Global::BeginBusyCursor();
            saved = Save(form.Table(), QStringLiteral("Add LS Breed"), [&] { WriteBreed(form, true); });
            Global::EndBusyCursor();
            if (saved)
                Name = name;
        }
    }
    Global::RefreshActiveForm(false);
    return saved;
}

bool EditLSBreed(int, QString &Name, const QString &MasterBreedName)
{
    TBreedsMaintForm form;
    // The caption names the kind of item it edits.
    form.setWindowTitle(QStringLiteral("Edit %1 Details").arg(QStringLiteral("Breed")) + QStringLiteral("..."));
    form.paTitle->setText(Name);
    TovQuery *t = form.Table();
    // As with produce, the row found here is the one loaded, checked and written, so the table has
    // to stay on it until Save has run.
    if (!t->Locate(QStringLiteral("Breed"), Name)) {
        NotFound(QStringLiteral("Livestock Breeds Maintenance"), QStringLiteral("Breed"), Name);
        return false;
    }
    form.EditMode = true;
    form.OpenedName = Name;
    form.BreedName->setText(t->FieldByName(QStringLiteral("Breed"))->AsString());
    if (ProgramOptions::Flags().SA_BreedPlan)
        form.eItemCode->setText(t->FieldByName(QStringLiteral("BreedSocietyCode"))->AsString());
    if (LSSettings::UseLivestockAndSA())
        form.cbIsPrimary->setChecked(t->FieldByName(QStringLiteral("IsPrimaryBreed"))->AsBoolean());
    // A breed without a master breed keeps the index at -1, so OK asks for one if the list has
    // entries.
    if (LSSetupModes::ClientCompanyMode() && !t->FieldByName(QStringLiteral("MasterBreedID"))->IsNull())
        form.MasterBreeds->setCurrentIndex(form.MasterBreeds->findText(MasterBreedName));
    form.edtShortName->setText(t->FieldByName(QStringLiteral("BreedShortName"))->AsString());
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    if (!Save(t, QStringLiteral("Edit LS Breeds"), [&] { WriteBreed(form, false); }))
        return false;
    Name = form.BreedName->text().trimmed();
    return true;
}

bool ShowNewClassDialog(TDataSet *Table, const QString &ItemWord, const QString &LabelText, const QString &UsageTables,
                        const QString &KeyField, const QString &TableName, const QString &NameField)
{
    return RunClassDialog(Table, true, ItemWord, LabelText, UsageTables, KeyField, TableName, NameField);
}

bool ShowEditClassDialog(TDataSet *Table, const QString &ItemWord, const QString &LabelText, const QString &UsageTables,
                         const QString &KeyField, const QString &TableName, const QString &NameField)
{
    // The edited row belongs to the caller's dataset, so the panel is refreshed only once the
    // rename has been committed or left to the caller's transaction.
    const bool saved = RunClassDialog(Table, false, ItemWord, LabelText, UsageTables, KeyField, TableName, NameField);
    if (saved)
        Global::RefreshMainPanelView(0);
    return saved;
}

} // namespace LSProduceDialogs
