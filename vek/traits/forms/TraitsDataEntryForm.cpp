/*
 * Enters the traits of a task for many animals at once. ChooseTask turns the task into grid rows
 * and gives each animal one record per row in TraitRecs; AnimalsSelected shows the records of a
 * single selected animal, or blank rows for none or several; Apply writes the typed values to each
 * selected animal. Row r of the grid, FColumns[r] and TraitRecs.Objects(r) stand for the same
 * trait, and row i of the animal list is FAnimals[i]. Changing the selection or the task resets
 * the rows, so animals are selected first, then values typed, then applied.
 */
#include "vek/traits/forms/TraitsDataEntryForm.h"

#include "vek/animals/AnimalCodes.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/forms/SetupForm.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Answers the widget with its own type, so that creating, naming and storing it fit in one
// statement.
template <class T> T *Named(T *Widget, const char *Name)
{
    Widget->setObjectName(QLatin1String(Name));
    return Widget;
}

// The record's value as its row shows it.
QString ShownValue(const TTraitObj &Column, const TTraitRecObj &Record)
{
    // Each type has its own field in the record. Rate is a plain number here, so 72.5 shows as
    // "72.5", whereas the trait's range limits are in ten-thousandths.
    switch (Column.TraitType) {
    case 0:
        return QString::number(Record.Rate, 'g', 15);
    case 1:
    case 2:
        return Record.TextValue;
    case 3:
        return AnimalCodes::YesNoText(Record.Boolean);
    default:
        // A date of 0 or below means no date and shows as an empty text, which Apply in turn
        // skips.
        return Record.Date > 0 ? SysUtils::DateToStr(Record.Date) : QString();
    }
}

} // namespace

TfmTraitsDataEntry::TfmTraitsDataEntry(int Mode, QWidget *Parent) : T_KeyForm(Parent), FMode(Mode)
{
    setObjectName(QStringLiteral("fmTraitsDataEntry"));
    setWindowTitle(QStringLiteral("Individual Animal Record"));
    lblTitle = Named(new QLabel(QStringLiteral("Group Add Trait(s)"), this), "lblTitle");
    RegisterFormUtils::MakeTitle(lblTitle);
    btnClose = Named(new QPushButton(QStringLiteral("&Close"), this), "btnClose");
    lbxAnimals = Named(new QListWidget(this), "lbxAnimals");
    lbxAnimals->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btnTools = Named(new QPushButton(QStringLiteral("T&ools"), this), "btnTools");
    pmTools = new QMenu(this);
    btnTools->setMenu(pmTools);
    auto *group = new QGroupBox(QStringLiteral("Select Task:"), this);
    cbxTaskList = Named(new QComboBox(group), "cbxTaskList");
    btnTraitsList = Named(new QPushButton(QStringLiteral("T&raits && Tasks List..."), group), "btnTraitsList");
    mmComment = Named(new QPlainTextEdit(group), "mmComment");
    mmComment->setReadOnly(true);
    mmComment->setMaximumHeight(48);
    dtpDate = Named(TraitValueEditors::NewDateEdit(group), "dtpDate");
    btnToday = Named(new QPushButton(QStringLiteral("To&day"), group), "btnToday");
    btnApplyDate = Named(new QPushButton(QStringLiteral("Appl&y to All Trait(s)"), group), "btnApplyDate");
    auto *note = new QLabel(QStringLiteral("<font color=\"red\">Hint : Select Multiple Animals</font> to enter the same "
                                           "values for more than one animal. Hold Ctrl and click to select several "
                                           "animals, or hold Shift and click to select a range."),
                            this);
    note->setWordWrap(true);
    note->setAutoFillBackground(true);
    note->setStyleSheet(QStringLiteral("background-color: #ffffe1; padding: 4px;"));
    // The column order is fixed by the accessors below: DateEdit reads column 1, ValueEditor
    // column 2 and CommentEdit column 3.
    grdTraits = Named(new QTableWidget(0, 4, this), "grdTraits");
    grdTraits->setHorizontalHeaderLabels({QStringLiteral("Trait"), QStringLiteral("Date"), QStringLiteral("Value"),
                                          QStringLiteral("Comment")});
    grdTraits->verticalHeader()->hide();
    for (const auto &[column, width] : {std::pair(0, 180), std::pair(1, 110), std::pair(2, 120), std::pair(3, 140)})
        grdTraits->setColumnWidth(column, width);
    btnApply = Named(new QPushButton(QStringLiteral("A&pply Value(s) to Selected Animal(s)"), this), "btnApply");
    lblNumber = Named(new QLabel(this), "lblNumber");
    lblSelected = Named(new QLabel(this), "lblSelected");

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(lblTitle, 1);
    top->addWidget(btnClose);
    layout->addLayout(top);
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(lbxAnimals, 1);
    left->addWidget(btnTools);
    body->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    auto *groupLayout = new QVBoxLayout(group);
    auto *task = new QHBoxLayout;
    task->addWidget(BuddyLabel(QStringLiteral("&Task"), cbxTaskList, group));
    task->addWidget(cbxTaskList, 1);
    task->addWidget(btnTraitsList);
    groupLayout->addLayout(task);
    groupLayout->addWidget(mmComment);
    auto *date = new QHBoxLayout;
    date->addWidget(BuddyLabel(QStringLiteral("&Default Date for Traits"), dtpDate, group));
    date->addWidget(dtpDate);
    date->addWidget(btnToday);
    date->addWidget(btnApplyDate);
    date->addStretch(1);
    groupLayout->addLayout(date);
    groupLayout->addWidget(new QLabel(QStringLiteral("(Date is only applicable to Traits with multiple instance)"), group));
    right->addWidget(group);
    right->addWidget(note);
    right->addWidget(grdTraits, 1);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);
    layout->addWidget(btnApply, 0, Qt::AlignLeft);
    auto *status = new QHBoxLayout;
    status->addWidget(lblNumber);
    status->addWidget(lblSelected);
    status->addStretch(1);
    layout->addLayout(status);
    resize(860, 560);

    // The Tools menu: selections, then the display options.
    const auto select = [this](const char *Caption, int How) {
        QAction *a = pmTools->addAction(QLatin1String(Caption));
        connect(a, &QAction::triggered, this, [this, How] {
            for (int i = 0; i < lbxAnimals->count(); ++i)
                lbxAnimals->item(i)->setSelected(How == 0 ? true : How == 1 ? false : !lbxAnimals->item(i)->isSelected());
            lblSelected->setText(QStringLiteral(" Number Selected: %1").arg(lbxAnimals->selectedItems().size()));
        });
    };
    select("Select All", 0);
    select("Un-Select All", 1);
    select("Invert Selection", 2);
    pmTools->addSeparator();
    // The option number is the caption's place in the list, from 1 for the nickname to 5 for the
    // sex, so reordering the captions would switch the wrong option. It is copied into a constant
    // because tag has moved on by the time the slot runs.
    int tag = 1;
    for (const char *caption : {"Show Nickname", "Show Other ID", "Show Tattoo", "Show Electronic ID", "Show Sex"}) {
        QAction *a = pmTools->addAction(QLatin1String(caption));
        a->setCheckable(true);
        const int option = tag++;
        connect(a, &QAction::toggled, this, [this, option](bool On) {
            RegisterFormUtils::Guarded("TfmTraitsDataEntry.DisplayOptionClick()", [&] {
                AnimalCodes::SetAnimalDisplayOption(option, On);
                FillAnimalNames();
            });
        });
    }

    // The result is 1 however the window was used; whether values were applied is asked through
    // Applied().
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
    // activated fires for the user's choice only. Setting the index in code, as LoadTasks and the
    // constructor do, therefore loads no task, and ShowTraitsList has to call ChooseTask itself.
    // Choosing the current task again also fires, and loads it afresh.
    connect(cbxTaskList, &QComboBox::activated, this, [this](int Index) {
        RegisterFormUtils::Guarded("TfmTraitsDataEntry.cbxTaskListChange()", [&] { ChooseTask(Index); });
    });
    connect(lbxAnimals, &QListWidget::itemSelectionChanged, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitsDataEntry.lbxAnimalsClick()", [this] { AnimalsSelected(); }); });
    connect(btnToday, &QPushButton::clicked, this, [this] { SetToday(); });
    connect(btnApplyDate, &QPushButton::clicked, this, [this] { ApplyDateToAll(); });
    connect(btnApply, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitsDataEntry.btnApplyClick()", [this] { Apply(); }); });
    connect(btnTraitsList, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitsDataEntry.btnTraitsListClick()", [this] { ShowTraitsList(); });
    });

    // The animals have to be there before their names are listed.
    FAnimals = GroupTraits::RegisterAnimals();
    FillAnimalNames();
    LoadTasks();
    // Filling the combo box made its first task current; -1 undoes this, so the window opens
    // without a task and with the grid disabled until ChooseTask enables it.
    cbxTaskList->setCurrentIndex(-1);
    grdTraits->setEnabled(false);
    SetToday();
    lblNumber->setText(QStringLiteral(" Number of Animals: %1").arg(FAnimals.size()));
    if (lbxAnimals->count() > 0)
        lbxAnimals->item(0)->setSelected(true);
    // Needed for an empty animal list, where no selection signal comes and the number selected
    // would stay blank.
    AnimalsSelected();
}

TfmTraitsDataEntry::~TfmTraitsDataEntry() = default;

void TfmTraitsDataEntry::FillAnimalNames()
{
    // Rebuilding the list changes the selection. Without the blocker AnimalsSelected would run and
    // wipe values typed but not yet applied, just because a display option was switched.
    const QSignalBlocker block(lbxAnimals);
    // The selection is remembered by position, which holds because FAnimals keeps its order. On
    // the first call the list is empty and nothing is selected.
    QList<bool> selected;
    for (int i = 0; i < lbxAnimals->count(); ++i)
        selected << lbxAnimals->item(i)->isSelected();
    lbxAnimals->clear();
    for (size_t i = 0; i < FAnimals.size(); ++i) {
        lbxAnimals->addItem(FAnimals[i]->GetDisplayName());
        if (int(i) < selected.size() && selected[int(i)])
            lbxAnimals->item(int(i))->setSelected(true);
    }
}

// The combo box takes the order of FTasks, as ChooseTask uses the combo index to find the TaskID.
// Filling it makes the first task current without loading it, so the caller sets the index it
// wants afterwards.
void TfmTraitsDataEntry::LoadTasks()
{
    FTasks = TraitDefs::TaskRows();
    cbxTaskList->clear();
    for (const TraitDefs::TTaskRow &t : FTasks)
        cbxTaskList->addItem(t.TaskName, t.TaskID);
}

QWidget *TfmTraitsDataEntry::ValueEditor(int Row) const
{
    return grdTraits->cellWidget(Row, 2);
}

// The type of the editor decides how it is read. The combo boxes are editable, so currentText also
// covers a text that is not among their choices. A row without an editor gives an empty text.
QString TfmTraitsDataEntry::ValueText(int Row) const
{
    QWidget *w = ValueEditor(Row);
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    return QString();
}

// An editable combo box accepts any text, so a stored list value that is no longer offered still
// shows. Setting a line edit this way does not emit editingFinished, so a number shown from a
// record is not reformatted.
void TfmTraitsDataEntry::SetValueText(int Row, const QString &Text)
{
    QWidget *w = ValueEditor(Row);
    if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentText(Text);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(Text);
}

QDateEdit *TfmTraitsDataEntry::DateEdit(int Row) const
{
    return qobject_cast<QDateEdit *>(grdTraits->cellWidget(Row, 1));
}

QLineEdit *TfmTraitsDataEntry::CommentEdit(int Row) const
{
    return qobject_cast<QLineEdit *>(grdTraits->cellWidget(Row, 3));
}

// Discards the rows and records of the previous task, then builds those of the new one. An Index
// outside FTasks, such as -1 for no task, leaves an empty grid and an empty comment.
void TfmTraitsDataEntry::ChooseTask(int Index)
{
    TraitsSession::TBusy busy;
    if (cbxTaskList->currentIndex() != Index)
        cbxTaskList->setCurrentIndex(Index);
    grdTraits->setRowCount(0);
    for (auto &a : FAnimals)
        a->TraitRecs.Clear();
    FColumns.clear();
    if (Index < 0 || Index >= FTasks.size()) {
        mmComment->clear();
        return;
    }
    QString name, comment;
    TraitDefs::LoadTask(FTasks[Index].TaskID, name, comment);
    mmComment->setPlainText(comment);
    FColumns = GroupTraits::TaskColumns(FTasks[Index].TaskID);
    // Read once for the whole task: it dates the new records and is the day for which stored ones
    // are looked up. Changing the default date later does not repeat the lookup.
    const TDateTime day = SysUtils::QDateToDateTime(dtpDate->date());
    grdTraits->setRowCount(int(FColumns.size()));
    for (int r = 0; r < FColumns.size(); ++r) {
        const TTraitObj &c = FColumns[r];
        auto *caption = new QTableWidgetItem(QStringLiteral(" ") + c.LongName);
        caption->setFlags(Qt::ItemIsEnabled);
        grdTraits->setItem(r, 0, caption);
        auto *dateEdit = TraitValueEditors::NewDateEdit(grdTraits);
        dateEdit->setObjectName(QStringLiteral("edtDate%1").arg(r));
        grdTraits->setCellWidget(r, 1, dateEdit);
        QWidget *value = nullptr;
        if (c.TraitType == 2 || c.TraitType == 3) {
            auto *combo = new QComboBox(grdTraits);
            // Editable so that a value outside the choices can be shown and typed.
            combo->setEditable(true);
            combo->addItems(c.TraitType == 2 ? TraitValueEditors::ListChoices(c.ListItem)
                                             : QStringList{QStringLiteral("Yes"), QStringLiteral("No")});
            // Adding items selects the first one; -1 leaves the row blank, and Apply skips blank
            // rows.
            combo->setCurrentIndex(-1);
            value = combo;
        } else {
            auto *edit = new QLineEdit(grdTraits);
            if (c.TraitType == 1)
                edit->setMaxLength(30);
            if (c.TraitType == 0) {
                edit->setAlignment(Qt::AlignRight);
                // The trait is copied into the slot because c refers into FColumns, which the next
                // ChooseTask clears. With the editor as context object, the connection ends when
                // the editor is destroyed.
                const TTraitObj column = c;
                connect(edit, &QLineEdit::editingFinished, edit,
                        [edit, column] { edit->setText(GroupTraits::FormatNumber(column, edit->text())); });
            }
            value = edit;
        }
        value->setObjectName(QStringLiteral("edtValue%1").arg(r));
        grdTraits->setCellWidget(r, 2, value);
        auto *comment = new QLineEdit(grdTraits);
        comment->setObjectName(QStringLiteral("edtComment%1").arg(r));
        grdTraits->setCellWidget(r, 3, comment);
        // Each animal gets a record for each column, even when nothing is stored, because
        // AnimalsSelected and Apply use Objects(r) without testing for null. They must be added in
        // column order to match the rows.
        for (auto &a : FAnimals) {
            auto rec = std::make_unique<TTraitRecObj>();
            rec->TraitID = c.ID;
            rec->TraitType = c.TraitType;
            rec->TheDate = day;
            if (FMode == 0) {
                // Mode 0 marks every record as having a value, so Apply leaves no selected animal
                // out. A single selected animal therefore shows 0 in a numeric row and the default
                // date in a date row, instead of blanks.
                rec->HasValue = true;
                rec->Rate = 0;
                if (c.TraitType == 4)
                    rec->Date = day;
            } else {
                // Other modes look for a record stored for this animal, trait and day. The answer
                // goes into HasValue, and Apply passes over records where it is false.
                rec->HasValue = GroupTraits::FindStoredRecord(a->AnimalID, c, day, *rec);
            }
            a->TraitRecs.Add(QString::number(c.ID), std::move(rec));
        }
    }
    {
        // Blocked so that the two selection changes do not each run AnimalsSelected; the call
        // below does it once, when all rows and records exist.
        const QSignalBlocker block(lbxAnimals);
        lbxAnimals->clearSelection();
        if (lbxAnimals->count() > 0)
            lbxAnimals->item(0)->setSelected(true);
    }
    AnimalsSelected();
    grdTraits->setEnabled(true);
}

// Expects all three editors in each row, as ChooseTask creates them. Enabling matters because
// AnimalsSelected may have disabled rows for the animal shown before.
void TfmTraitsDataEntry::ResetRows()
{
    for (int r = 0; r < grdTraits->rowCount(); ++r) {
        DateEdit(r)->setDate(dtpDate->date());
        SetValueText(r, QString());
        CommentEdit(r)->clear();
        ValueEditor(r)->setEnabled(true);
        CommentEdit(r)->setEnabled(true);
    }
}

void TfmTraitsDataEntry::AnimalsSelected()
{
    const QList<QListWidgetItem *> selected = lbxAnimals->selectedItems();
    lblSelected->setText(QStringLiteral(" Number Selected: %1").arg(selected.size()));
    // Points into FAnimals without owning the animal, and stays null unless exactly one is
    // selected.
    FCurrentAnimal = nullptr;
    if (FColumns.isEmpty())
        return;
    // For several animals the rows stay blank after this, even if their records agree. Blank means
    // "leave alone" to Apply, so only what the user types then is written.
    ResetRows();
    if (selected.size() != 1)
        return;
    FCurrentAnimal = FAnimals[size_t(lbxAnimals->row(selected.first()))].get();
    for (int r = 0; r < FColumns.size(); ++r) {
        const TTraitRecObj *rec = FCurrentAnimal->TraitRecs.Objects(r);
        if (!rec->HasValue) {
            // Edit-style loading: a row without a stored record cannot be changed for this animal.
            if (FMode == 1) {
                ValueEditor(r)->setEnabled(false);
                CommentEdit(r)->setEnabled(false);
            }
            // The row keeps the default date and blank texts from ResetRows.
            continue;
        }
        DateEdit(r)->setDate(SysUtils::DateTimeToQDate(rec->TheDate));
        SetValueText(r, ShownValue(FColumns[r], *rec));
        CommentEdit(r)->setText(rec->Comment);
    }
}

void TfmTraitsDataEntry::SetToday()
{
    dtpDate->setDate(SysUtils::DateTimeToQDate(SysUtils::Date()));
}

// Changes the date editors only; the records take the dates over in Apply.
void TfmTraitsDataEntry::ApplyDateToAll()
{
    for (int r = 0; r < grdTraits->rowCount(); ++r)
        DateEdit(r)->setDate(dtpDate->date());
}

bool TfmTraitsDataEntry::Apply()
{
    if (FColumns.isEmpty())
        return false;
    // All rows are checked before the first write, so a value out of range in the last row cannot
    // leave some traits saved and others not.
    for (int r = 0; r < FColumns.size(); ++r) {
        const TTraitObj &c = FColumns[r];
        if (!GroupTraits::ValueInRange(c, ValueText(r))) {
            VekMessage::ShowMessageBox(
                windowTitle(), QStringLiteral("Problem"),
                QStringLiteral("Trait / Weight - %1 must be in the range %2 to %3. Please adjust the value.")
                    .arg(c.LongName, QString::number(double(c.RangeFrom) / 10000, 'f', 2),
                         QString::number(double(c.RangeTo) / 10000, 'f', 2)),
                0, VekMessage::taCenter);
            return false;
        }
    }
    TraitsSession::TBusy busy;
    const int client = TraitsSession::ClientID();
    for (QListWidgetItem *item : lbxAnimals->selectedItems()) {
        TAnimalObj *animal = FAnimals[size_t(lbxAnimals->row(item))].get();
        for (int r = 0; r < FColumns.size(); ++r) {
            const QString text = ValueText(r);
            TTraitRecObj *rec = animal->TraitRecs.Objects(r);
            // A blank value skips the whole row, so a date or comment entered alone is not saved.
            // With 3 animals selected and one of 2 rows filled, mode 0 writes 3 records; mode 1
            // writes only for those of the 3 with a stored record.
            if (text.isEmpty() || !rec->HasValue)
                continue;
            const TTraitObj &c = FColumns[r];
            // The new values go into a copy, and *rec takes them over only after WriteRecord has
            // returned. If the write throws, the record in memory still holds the old values,
            // while records written earlier in the loop stay written.
            TTraitRecObj next = *rec;
            next.TheDate = SysUtils::QDateToDateTime(DateEdit(r)->date());
            next.Comment = CommentEdit(r)->text();
            switch (c.TraitType) {
            case 0:
                // The text is converted anew for each animal, by the trait's type; the types not
                // named here fall to the date branch.
                next.Rate = SysUtils::StrToFloat(text);
                break;
            case 1:
            case 2:
                next.TextValue = text;
                break;
            case 3:
                next.Boolean = AnimalCodes::IsYesText(text);
                break;
            default:
                next.Date = SysUtils::StrToDate(text);
                break;
            }
            GroupTraits::WriteRecord(animal->AnimalID, c, next, client);
            *rec = next;
        }
    }
    // Nothing here sets it back, so one completed Apply is enough for Execute to answer true, even
    // if a later one is refused.
    FApplied = true;
    return true;
}

void TfmTraitsDataEntry::ShowTraitsList()
{
    // The name is read before LoadTasks empties the combo box. The task is found again by name
    // because its index may have shifted; if it was renamed or removed, findText gives -1 and
    // ChooseTask clears the grid.
    const QString task = cbxTaskList->currentText();
    SetupForm::ShowSATraitsSetup(0);
    LoadTasks();
    const int index = cbxTaskList->findText(task);
    cbxTaskList->setCurrentIndex(index);
    // Reloaded in the window's own mode, so that add mode still writes every selected animal.
    ChooseTask(index);
}

namespace TraitsDataEntryForm {

// Mode 0 enters new values for all selected animals, mode 1 changes records already stored. The
// answer tells whether values were applied, not how the window was closed, so the caller can use
// it to decide on a refresh.
bool Execute(int Mode)
{
    TfmTraitsDataEntry form(Mode);
    KeyForms::ShowModal(&form);
    return form.Applied();
}

} // namespace TraitsDataEntryForm
