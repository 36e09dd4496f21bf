/*
 * Shows a dataset in a table view with tick boxes, choice lists, cell dialogs, frozen columns and
 * a footer line. The delegate paints cells from CellAttributes, makes the editors and writes them
 * back through FModel, whose LastError then tells whether the value was refused. The current row
 * is kept in step both ways: RowLeft takes a cursor move to the dataset, and the model's
 * currentRowChanged takes a dataset move to the cursor. FEditor and FEditorIndex track the open
 * editor so that CommitEditor can store it before a row is added. Flags such as FRestoring and
 * FApplyingWidths stop handlers from answering changes the grid makes itself.
 */
#include "platform/dbcontrols/DBGrid.h"

#include <QSignalBlocker>

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {
// Never gives the Inactive group, so cells keep their normal colours while another window is
// active.
QPalette::ColorGroup Group(const QWidget *w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}
} // namespace

namespace {

// Offers each typed character of a text cell to the grid's OnEditorKeyPress.
class TKeyFilter : public QObject {
public:
    // The editor is the parent, so the filter is destroyed with it.
    TKeyFilter(TDBGrid *Grid, TField *Field, QLineEdit *Editor) : QObject(Editor), FGrid(Grid), FField(Field) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress || !FGrid->OnEditorKeyPress)
            return false;
        auto *editor = static_cast<QLineEdit *>(Watched);
        const QString typed = static_cast<QKeyEvent *>(Event)->text();
        // Control characters such as Backspace, and keys that type nothing, go straight to the
        // editor without the handler seeing them.
        if (typed.size() != 1 || typed.at(0).isNull() || typed.at(0).category() == QChar::Other_Control)
            return false;
        QChar key = typed.at(0);
        QString text = editor->text();
        // Builds the text as it would stand if the key were let through. With "1234", "23"
        // selected and 9 typed, the removal leaves "14" and the insert at position 1 gives "194".
        if (editor->hasSelectedText())
            text.remove(editor->selectionStart(), editor->selectedText().size());
        const int at = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
        // The position is held to the text's length because QString::insert beyond the end pads
        // with spaces.
        text.insert(std::min<qsizetype>(at, text.size()), key);
        // Filled anew for each key with the text, caret and selection before the key, so a
        // Replacement from an earlier key cannot be applied again.
        FGrid->EditorKeyState = {editor->text(), int(editor->cursorPosition()),
                                 editor->hasSelectedText() ? int(editor->selectionStart()) : int(editor->cursorPosition()),
                                 int(editor->selectedText().size()), QString()};
        FGrid->OnEditorKeyPress(FGrid, FField, key, text);
        // Tested with isNull, not isEmpty: an empty but non-null Replacement clears the editor,
        // while a null one means the handler left the text alone.
        if (!FGrid->EditorKeyState.Replacement.isNull()) {
            editor->setText(FGrid->EditorKeyState.Replacement);
            return true;
        }
        // The key was not null when it went to the handler, so null here means the handler took
        // the character; returning true keeps it from the editor.
        return key.isNull();
    }

private:
    TDBGrid *FGrid;
    TField *FField;
};

} // namespace

namespace {

bool IsDateField(const TField *Field)
{
    return Field->DataType() == ftDate || Field->DataType() == ftDateTime || Field->DataType() == ftTimeStamp;
}

} // namespace

// Paints and edits the cells of the grid, and paints those of the frozen columns too, since both
// views share this one object. Being nested in the grid it keeps the grid's own state:
// createEditor sets FEditor and FEditorIndex, and setModelData sets FRefusedEditor and
// FRefusedText, all of which CommitEditor or closeEditor relies on.
class TDBGrid::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TDBGrid *grid) : QStyledItemDelegate(grid), FGrid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Runs for each cell painted, so the OnCalcCellColors handler behind it is called very
        // often.
        const TCellAttributes a = FGrid->CellAttributes(index);
        option->font = a.Font;
        option->palette.setColor(QPalette::Text, a.FontColor);
        // The highlight colours are set to the same values as the plain ones. CellAttributes has
        // already allowed for the selection, and the style's own selection colours would otherwise
        // cover what it chose.
        option->palette.setColor(QPalette::HighlightedText, a.FontColor);
        option->palette.setColor(QPalette::Highlight, a.Brush);
        option->backgroundBrush = a.Brush;
        if (FGrid->IsCheckBoxColumn(index.column())) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = Checked(index) ? Qt::Checked : Qt::Unchecked;
            // Without this the stored value, such as 1 or true, would be drawn beside the tick.
            option->text.clear();
            option->displayAlignment = Qt::AlignCenter;
        }
        // A pick list shows the chosen entry's text, read from the left whatever the stored value's type.
        if (FGrid->PickListAt(index)) {
            option->text = FGrid->CellText(index);
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!FGrid->HasCellDialog(index.column())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The dialog button, as wide as the row is high, beside the cell's text.
        const int side = option.rect.height() - 2;
        // For a cell 100 wide starting at x 0 and 20 high, right() is 99 and side is 18, so the
        // button covers x 81 to 98 and the text ends at 80.
        const QRect button(option.rect.right() - side, option.rect.top() + 1, side, side);
        QStyleOptionViewItem text(option);
        text.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        // The button is painted, not a widget; mouseReleaseEvent works out from the position
        // whether it was clicked.
        QStyleOptionButton b;
        b.rect = button;
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        FGrid->style()->drawControl(QStyle::CE_PushButton, &b, painter, FGrid);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // MakeEditor chooses the widget; the rest of this method records it in the grid and adds
        // what depends on its kind.
        QWidget *editor = MakeEditor(parent, option, index);
        FGrid->FEditor = editor;
        // A persistent index follows its row when rows are inserted or removed above it, and turns
        // invalid when the row goes, which CommitEditor checks.
        FGrid->FEditorIndex = editor ? QPersistentModelIndex(index) : QPersistentModelIndex();
        auto *self = const_cast<TDelegate *>(this);
        // Date boxes and spin boxes are not QLineEdit, so the length limit and the edit-on-typing
        // hook go to plain text editors alone.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // A cell takes no more text than its column holds, so the person sees where it stops.
            if (TField *field = FGrid->ColumnField(index.column());
                field && (field->DataType() == ftString || field->DataType() == ftWideString) && field->Size() > 0)
                line->setMaxLength(field->Size());
            // Typing into a browsed row puts its dataset into edit.
            connect(line, &QLineEdit::textEdited, self, [this] {
                TDataSet *ds = FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
                // A dataset in edit or insert needs no call, so this acts on the first change to a
                // browsed row.
                if (!ds || !ds->Active() || ds->State() != dsBrowse)
                    return;
                try {
                    ds->Edit();
                } catch (const Exception &e) {
                    // Caught here because the call comes from a Qt signal, through which an
                    // exception must not pass. The cast tells a silent abort from an error to
                    // show.
                    FGrid->ReportRefusal(e.Message(), dynamic_cast<const EAbort *>(&e) != nullptr);
                }
            });
        } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A choice is stored as it is made.
            connect(combo, &QComboBox::activated, self, [self, combo] { Q_EMIT self->commitData(combo); });
            // The view places and shows the editor after createEditor returns, so the list waits
            // for the next turn of the event loop. The combo is the timer's context: if it is
            // deleted first, the call is dropped.
            if (FGrid->FDropDown)
                QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        }
        // The wish for an open list holds for this one editor.
        FGrid->FDropDown = false;
        return editor;
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // With Enter-to-Tab, Enter in a cell editor takes the text and goes on to the next cell, as Tab does.
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress && (FGrid->Options() & dgEnterToTab)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
                // Stored before closing, because closing discards the editor. EditNextItem makes
                // the view ask moveCursor for the next cell, so the rules for Tab apply to Enter
                // as well.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // The first rule that fits decides: a tick box or dialog-only column has no editor, then comes
    // the lookup table. A column with a pick list gets a combo box; without one, a date field gets
    // a date box, a field with number bounds a spin box, and the rest the standard editor.
    QWidget *MakeEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        if (FGrid->IsCheckBoxColumn(index.column()) || FGrid->IsDialogOnlyColumn(index.column()))
            return nullptr;
        if (const TLookupCombo *lookup = FGrid->LookupComboAt(index)) {
            // The rows in a table under the column titles; the cell takes the first column.
            auto *combo = new QComboBox(parent);
            auto *rows = new QStandardItemModel(lookup->Rows.size(), lookup->Titles.size(), combo);
            rows->setHorizontalHeaderLabels(lookup->Titles);
            // A row with fewer columns than there are titles gets blank cells, since value(c)
            // gives an empty string past the end.
            for (int r = 0; r < lookup->Rows.size(); ++r)
                for (int c = 0; c < lookup->Titles.size(); ++c)
                    rows->setItem(r, c, new QStandardItem(lookup->Rows[r].Columns.value(c)));
            auto *view = new QTableView(combo);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->verticalHeader()->hide();
            combo->setModel(rows);
            combo->setView(view);
            combo->setModelColumn(0);
            view->resizeColumnsToContents();
            // Lets the dropped table be wider than the cell, so that all its columns can be read.
            view->setMinimumWidth(view->horizontalHeader()->length() + 4);
            return combo;
        }
        const QList<TPickItem> *items = FGrid->PickListAt(index);
        TField *field = FGrid->ColumnField(index.column());
        if (!items && field && IsDateField(field)) {
            // A date cell edits in a date (or date and time) box with its calendar.
            auto *edit = new QDateTimeEdit(parent);
            edit->setCalendarPopup(true);
            edit->setDisplayFormat(field->DataType() == ftDate ? QStringLiteral("d/MM/yyyy")
                                                               : QStringLiteral("d/MM/yyyy h:mm AP"));
            return edit;
        }
        if (!items && field) {
            if (const TNumberBounds *bounds = FGrid->NumberBounds(field->FieldName())) {
                auto *spin = new QDoubleSpinBox(parent);
                // The box works in two decimals, so a stored 1.234 is offered as 1.23.
                spin->setDecimals(2);
                spin->setRange(bounds->Minimum, bounds->Maximum);
                return spin;
            }
        }
        if (!items) {
            // The standard editor depends on the type of the cell's edit value, so the key filter
            // is added only where it turns out to be a line edit.
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->installEventFilter(new TKeyFilter(FGrid, FGrid->ColumnField(index.column()), line));
            return editor;
        }
        auto *combo = new QComboBox(parent);
        // The stored value travels as the entry's data, so setEditorData and setModelData work
        // with the value while the person sees the text.
        for (const TPickItem &item : *items)
            combo->addItem(item.Text, item.Value);
        return combo;
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // A tick cell that may not be edited gets the standard handling, which does not reach the
        // toggle below.
        if (!FGrid->IsCheckBoxColumn(index.column()) || !(model->flags(index) & Qt::ItemIsEditable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A release anywhere in the cell counts, not just one on the tick itself.
        const bool click = event->type() == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                           option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (!click && !space)
            return false;
        // Written at once, since MakeEditor opens no editor for a tick column.
        model->setData(index, !Checked(index), Qt::EditRole);
        return true;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
            TField *field = FGrid->ColumnField(index.column());
            // An empty cell starts on today.
            const TDateTime value = field && !field->IsNull() ? field->AsDateTime() : SysUtils::Now();
            edit->setDateTime(SysUtils::DateTimeToQDateTime(value));
            return;
        }
        auto *combo = qobject_cast<QComboBox *>(editor);
        // A lookup is placed by the key fields of the dataset's current record rather than by the
        // cell's text, so two rows with the same first column are told apart.
        if (const TLookupCombo *lookup = FGrid->LookupComboAt(index); combo && lookup) {
            combo->setCurrentIndex(FGrid->CurrentLookupRow(*lookup));
            return;
        }
        if (!combo || !FGrid->PickListAt(index))
            return QStyledItemDelegate::setEditorData(editor, index);
        // Compared as text, so a stored number 3 matches a choice whose value is the string "3".
        const QString stored = index.data(Qt::EditRole).toString();
        // A stored value outside the list leaves nothing chosen, and setModelData then writes
        // nothing, so opening and closing the cell does not alter it.
        combo->setCurrentIndex(-1);
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString() == stored)
                combo->setCurrentIndex(i);
    }

    // Stores by kind of editor, then looks at the model's last error. Unless CommitEditor is the
    // caller, a refusal is reported from here, and a refused line edit is remembered so that
    // closeEditor can open it again.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
            TField *field = FGrid->ColumnField(index.column());
            TDateTime value = SysUtils::QDateTimeToDateTime(edit->dateTime());
            // A date-only field keeps the whole days: 45000.75 becomes 45000.
            if (field && field->DataType() == ftDate)
                value = std::floor(value);
            model->setData(index, static_cast<double>(value), Qt::EditRole);
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            model->setData(index, spin->value(), Qt::EditRole);
        } else if (combo && FGrid->LookupComboAt(index)) {
            // With no row chosen nothing is written. A chosen row goes through ChooseLookupRow
            // because it sets the key fields as well as this cell.
            if (combo->currentIndex() >= 0)
                FGrid->ChooseLookupRow(FGrid->ColumnField(index.column())->FieldName(), combo->currentIndex());
        } else if (combo && FGrid->PickListAt(index)) {
            // Leaves before the report below, since nothing was written that could have been
            // refused.
            if (combo->currentIndex() < 0)
                return;
            model->setData(index, combo->currentData(), Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
        // CommitEditor sets FQuietCommit and turns the error into an exception itself; reporting
        // here too would show it twice.
        if (!FGrid->FQuietCommit) {
            const bool refused = !FGrid->Model()->LastError().isEmpty() && !FGrid->Model()->LastAborted();
            if (auto *line = qobject_cast<QLineEdit *>(editor); line && refused) {
                // closeEditor compares its editor with this one to know that the text was refused.
                FGrid->FRefusedEditor = editor;
                FGrid->FRefusedText = line->text();
            }
            FGrid->ReportRefusal(FGrid->Model()->LastError(), FGrid->Model()->LastAborted());
        }
    }

private:
    TDBGrid *FGrid;

    // A text value is ticked when it reads "true" in any case or is a number other than 0, so " 1
    // " and "-1" are ticked while "0", "yes" and an empty string are not. Other types follow
    // QVariant's own conversion.
    bool Checked(const QModelIndex &index) const
    {
        const QVariant v = index.data(Qt::EditRole);
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (s.toInt() != 0);
        }
        return v.toBool();
    }
};

// Column titles painted from TitleAttributesFor. The frozen columns have a second header of this
// class that refers to the same grid, so both show the same fonts and colours.
class TDBGrid::TTitles : public QHeaderView {
public:
    explicit TTitles(TDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        const TCellAttributes a = FGrid->TitleAttributesFor(logicalIndex);
        // Font and pen are changed below; restore gives the painter back as it was for the next
        // section.
        p->save();
        p->fillRect(rect, a.Brush);
        p->setPen(palette().color(QPalette::Mid));
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->setFont(a.Font);
        p->setPen(a.FontColor);
        TField *f = FGrid->ColumnField(logicalIndex);
        p->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    f ? TDBGrid::TitleText(f->DisplayLabel()) : QString());
        p->restore();
    }

    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const TCellAttributes a = FGrid->TitleAttributesFor(logicalIndex);
        const QFontMetrics fm(a.Font);
        TField *f = FGrid->ColumnField(logicalIndex);
        const QString text = f ? TDBGrid::TitleText(f->DisplayLabel()) : QString();
        // Takes the larger of the label's own line count and the grid's setting. A two-line title
        // with TitleLines at 3 and a font 15 pixels high asks for 3 * 15 + 6 = 51 pixels.
        const int lines = std::max(int(text.count(QLatin1Char('\n'))) + 1, FGrid->TitleLines());
        return QSize(fm.horizontalAdvance(text) + 6, lines * fm.height() + 6);
    }

private:
    TDBGrid *FGrid;
};

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent), FModel(new TDataSetTableModel(this)), FTitles(new TTitles(this))
{
    FColor = palette().color(QPalette::Base);
    TitleAttributes = TCellAttributes{font(), palette().color(QPalette::ButtonText), palette().color(QPalette::Button)};
    setHorizontalHeader(FTitles);
    // Must come before the selectionModel() connections below, because setting a model gives the
    // view a new selection model.
    setModel(FModel);
    setItemDelegate(new TDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(12);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { RowLeft(current); });
    // Gives the model a way to have the open editor stored. CommitEditor throws on a refusal, so
    // the caller learns that the text was not taken.
    FModel->OnUpdateData = [this] { CommitEditor(); };
    connect(FModel, &TDataSetTableModel::currentRowChanged, this, [this](int row) {
        // The row test also ends the loop between the two directions: once the cursor is on the
        // dataset's row, nothing more is done. During a restore the timer in RowLeft moves the
        // cursor instead.
        if (row < 0 || row == currentIndex().row() || FRestoring)
            return;
        // The cursor keeps its column; a grid that had no current cell starts in column 0.
        const QModelIndex to = FModel->index(row, std::max(0, currentIndex().column()));
        // Moving the dataset leaves the picked rows as they are.
        if (FOptions & dgMultiSelect)
            selectionModel()->setCurrentIndex(to, QItemSelectionModel::NoUpdate);
        else
            setCurrentIndex(to);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if ((FOptions & dgMultiSelect) && OnSelectionChanged)
            OnSelectionChanged(this);
    });
    // After a model reset the columns start from the display widths and are then widened for their
    // choices and titles. The two fitting steps only widen, so each column ends at least as wide
    // as its display width.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        // Start from the fields' display widths; styling may stretch them afterwards.
        FApplyingWidths = true;
        for (int c = 0; c < ColumnCount(); ++c)
            if (TField *f = ColumnField(c))
                setColumnWidth(c, ColumnWidthFor(f->DisplayWidth()));
        FApplyingWidths = false;
        FitColumnsToChoices();
        FitColumnsToTitles();
    });
    FTitles->setSectionsClickable(true);
    connect(FTitles, &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnTitleClick)
            if (TField *f = ColumnField(column))
                OnTitleClick(this, f);
    });
    connect(FTitles, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // A width set by the program after the data came is held to its title too; the user's own drag is not,
        // nor a grid whose widths follow the user's (those are the user's to choose).
        if (!FApplyingWidths && !FTrackWidths && size > 0 && !(QApplication::mouseButtons() & Qt::LeftButton) &&
            size < TitleWidth(column) && (FOptions & dgTitles)) {
            // The nested setColumnWidth emits sectionResized again, and the flag lets that inner
            // call return without doing anything.
            FApplyingWidths = true;
            setColumnWidth(column, TitleWidth(column));
            FApplyingWidths = false;
            size = columnWidth(column);
        }
        if (FApplyingWidths || !FTrackWidths)
            return;
        if (TField *f = ColumnField(column)) {
            // Kept in the field so that the next model reset, which sets widths from DisplayWidth,
            // brings the same width back.
            f->SetDisplayWidth(DisplayWidthFor(size));
            if (OnColumnResized)
                OnColumnResized(this, f);
        }
    });
    connect(FTitles, &QHeaderView::sectionMoved, this, [this](int logical, int from, int to) {
        if (!FFieldsMove)
            return;
        // The header goes back to showing the columns in field order; the field moves instead.
        {
            // Putting the section back would emit sectionMoved again and start this handler anew.
            const QSignalBlocker hold(FTitles);
            FTitles->moveSection(to, from);
        }
        // The header is always returned to field order, so the visual position "to" is also the
        // column number of the field to move to.
        TField *moved = ColumnField(logical);
        TField *target = ColumnField(to);
        if (!moved || !target || moved == target)
            return;
        // All widths are saved first, because Reset below sets every column from its field's
        // display width and unsaved changes would be lost.
        for (int c = 0; c < ColumnCount(); ++c)
            if (TField *f = ColumnField(c))
                f->SetDisplayWidth(DisplayWidthFor(columnWidth(c)));
        moved->SetIndex(target->Index());
        FModel->Reset();
        if (OnColumnMoved)
            OnColumnMoved(this, from, to);
    });
    // Called last, since it works on the header, model and delegate set above.
    ApplyOptions();
}

TDBGrid::~TDBGrid()
{
    // The model is a child and is deleted after this body has run, so the hook is cut to keep it
    // from calling CommitEditor on a grid that is partly destroyed.
    FModel->OnUpdateData = nullptr;
}

// Takes a cursor move to another row on to the dataset. When the dataset will not leave its row,
// the cursor is sent back by a timer and the reason is reported.
void TDBGrid::RowLeft(const QModelIndex &current)
{
    // The view moved by itself while rows came or went: the dataset's row is put back below.
    if (FModel->Changing() || !current.isValid() || current.row() == FModel->CurrentRow())
        return;
    if (FModel->SetCurrentRow(current.row()) || FRestoring)
        return;
    // The row left could not be posted: the grid goes back to it, its typed values kept, and says why.
    const QString message = FModel->LastError();
    // Message and flag are copied now, because other calls may change the model's last error
    // before the timer runs.
    const bool aborted = FModel->LastAborted();
    FRestoring = true;
    // This runs inside the selection model's change signal, so the move back waits until that
    // change is finished.
    QTimer::singleShot(0, this, [this, message, aborted] {
        // Cleared before the cursor moves. The RowLeft call that follows finds the cursor on the
        // dataset's own row and returns.
        FRestoring = false;
        const int row = FModel->CurrentRow();
        if (row >= 0)
            setCurrentIndex(FModel->index(row, std::max(0, currentIndex().column())));
        ReportRefusal(message, aborted);
    });
}

// Runs work that the dataset may refuse, and gives true when it went through. Errors are reported
// instead of passed on, which lets event handlers call it without an exception reaching Qt.
bool TDBGrid::RunRefusable(const std::function<void()> &Work)
{
    try {
        Work();
        return true;
    } catch (const EAbort &e) {
        // EAbort is an Exception too, so its handler has to come first or a silent abort would be
        // shown as an error.
        ReportRefusal(e.Message(), true);
    } catch (const Exception &e) {
        ReportRefusal(e.Message(), false);
    } catch (const std::exception &e) {
        ReportRefusal(QString::fromUtf8(e.what()), false);
    }
    return false;
}

void TDBGrid::ReportRefusal(const QString &message, bool aborted)
{
    // A silent abort was meant to say nothing.
    if (message.isEmpty() || aborted)
        return;
    if (OnEditError)
        OnEditError(this, message);
    else
        QMessageBox::warning(this, QApplication::applicationName(), message);
}

// Stores the open editor's value and then closes it; without an editor it does nothing. A refusal
// is thrown, so a caller such as AddRow stops before it changes the dataset.
void TDBGrid::CommitEditor()
{
    if (!FEditor || !FEditorIndex.isValid())
        return;
    // Kept in a local because closeEditor sets FEditor to null.
    QWidget *editor = FEditor;
    FQuietCommit = true;
    itemDelegate()->setModelData(editor, FModel, FEditorIndex);
    FQuietCommit = false;
    // Tells closeEditor that the closing below is part of a commit and not the focus going
    // elsewhere, so it does not drop a new row in the middle of the work.
    const TFlag committing(FCommitting);
    // When this throws, the editor stays open with the typed text in it.
    if (!FModel->LastError().isEmpty()) {
        if (FModel->LastAborted())
            throw EAbort(FModel->LastError());
        throw EDatabaseError(FModel->LastError());
    }
    // The record holds the text now; an editor left open would write it again later.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TDBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Copied before FEditorIndex is cleared, since a refused cell has to be opened again at this
    // place.
    const QPersistentModelIndex at = FEditorIndex;
    if (editor == FEditor) {
        FEditor = nullptr;
        FEditorIndex = QPersistentModelIndex();
    }
    // A refused cell keeps its text and the focus: the editor opens again where it was, on what was typed.
    if (editor == FRefusedEditor) {
        // Cleared before the cell opens again, so the new editor is not taken for the refused one.
        FRefusedEditor = nullptr;
        const QString typed = std::exchange(FRefusedText, QString());
        // NoHint replaces the caller's hint, so Tab or Enter does not carry the cursor past a cell
        // whose text was refused.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The row may have gone or the grid may have been hidden in the meantime; then the typed
        // text is given up.
        if (at.isValid() && isVisible()) {
            setCurrentIndex(at);
            // A successful edit runs createEditor, which points FEditor at the new editor, so the
            // lines below fill that one.
            if (edit(at, QAbstractItemView::AllEditTriggers, nullptr))
                if (auto *line = qobject_cast<QLineEdit *>(FEditor)) {
                    line->setText(typed);
                    line->selectAll();
                    line->setFocus();
                }
        }
        return;
    }
    QTableView::closeEditor(editor, hint);
    // The editor closed because the focus went elsewhere: the grid itself was never left, so check here.
    if (hint == QAbstractItemDelegate::NoHint && !FCommitting)
        DropUntouchedRow();
}

bool TDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A drop-down cell opened by a double click or the edit key shows its list at once.
    if (index.isValid() && IsDropDownColumn(index.column()) &&
        (trigger == QAbstractItemView::DoubleClicked || trigger == QAbstractItemView::EditKeyPressed))
        FDropDown = true;
    // The base call runs the delegate's createEditor, which reads FDropDown.
    const bool opened = QTableView::edit(index, trigger, event);
    // createEditor clears the flag as well, but it is not called when the view declines to edit.
    FDropDown = false;
    return opened;
}

bool TDBGrid::IsDropDownColumn(int column) const
{
    TField *f = ColumnField(column);
    // Pick lists are found by the field's exact name, lookups by its lower-case name.
    return f && (FPickLists.contains(f->FieldName()) || FLookups.contains(f->FieldName().toLower()));
}

// Either dgAllowInsert or dgAppendKeys is enough, but dgEditing, an open dataset that can be
// modified and at least one edit trigger are needed as well.
bool TDBGrid::AllowsInsert() const
{
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    return (FOptions & dgEditing) && (FOptions & (dgAllowInsert | dgAppendKeys)) && ds && ds->Active() &&
           ds->CanModify() && editTriggers() != QAbstractItemView::NoEditTriggers;
}

bool TDBGrid::AddRow(bool Append)
{
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return false;
    return RunRefusable([&] {
        // The open cell is stored before the dataset moves to the new row. If its text is refused,
        // the exception skips the insert, and the method gives false after the reason has been
        // reported.
        CommitEditor();
        if (Append)
            ds->Append();
        else
            ds->Insert();
    });
}

// Finds the cell that Tab, Shift+Tab and, with dgEnterToTab, Enter go to. It is more than a
// lookup: going forward past the last row may store the open editor and append a row to the
// dataset.
QModelIndex TDBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cur = currentIndex();
    if (!(FOptions & dgEditing) || !cur.isValid() ||
        (cursorAction != QAbstractItemView::MoveNext && cursorAction != QAbstractItemView::MovePrevious))
        return QTableView::moveCursor(cursorAction, modifiers);
    const int step = cursorAction == QAbstractItemView::MoveNext ? 1 : -1;
    // Tells whether the cursor may halt in a column. Hidden columns are passed over, and with
    // dgTabEditableOnly read-only and calculated fields are too.
    const auto stop = [this](int c) {
        if (isColumnHidden(c))
            return false;
        TField *f = ColumnField(c);
        return !(FOptions & dgTabEditableOnly) || (f && !f->ReadOnly() && !f->Calculated());
    };
    for (int c = cur.column() + step; c >= 0 && c < ColumnCount(); c += step)
        if (stop(c))
            return FModel->index(cur.row(), c);
    // Past the row's end: on to the next row's first cell (or back to the previous row's last); past the last row a
    // new row where the grid takes them. A new row nobody typed into stays where it is.
    int row = cur.row() + step;
    // Going back from the first row stays on the same cell.
    if (row < 0)
        return cur;
    if (row >= FModel->rowCount()) {
        TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
        // The open editor is stored first, because its text may be the only thing typed into the
        // new row and the Modified test below has to count it.
        if (ds && ds->State() == dsInsert) {
            try {
                CommitEditor();
            } catch (const Exception &e) {
                ReportRefusal(e.Message(), dynamic_cast<const EAbort *>(&e) != nullptr);
                return cur;
            }
        }
        // AddRow stands last because it changes the dataset; the tests before it decide whether it
        // is tried. When no row is added, the row stays the current one and the cursor goes to
        // that row's first stop.
        if (!AllowsInsert() || (ds && ds->State() == dsInsert && !ds->Modified()) || !AddRow(true))
            row = cur.row();
        else
            row = FModel->CurrentRow();
    }
    const int first = step > 0 ? 0 : ColumnCount() - 1;
    for (int c = first; c >= 0 && c < ColumnCount(); c += step)
        if (stop(c))
            return FModel->index(row, c);
    // Reached when no column qualifies as a stop, so the cursor keeps its column.
    return FModel->index(row, cur.column());
}

void TDBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // A switch to another window or an opened menu is not leaving the grid, and with an editor
    // open the focus has gone into that editor.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason && !FEditor)
        DropUntouchedRow();
}

void TDBGrid::DropUntouchedRow()
{
    // A new row nobody typed into goes when the user moves on to another control of the window (not to a dialog the
    // row opened, nor to the row's own cell editor).
    QWidget *to = QApplication::focusWidget();
    if (!to || to == this || isAncestorOf(to) || to->window() != window())
        return;
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // Modified tells an untouched new row from one with typed values; the latter is kept.
    if (!ds || !ds->Active() || ds->State() != dsInsert || ds->Modified())
        return;
    try {
        ds->Cancel();
    } catch (const Exception &e) {
        ReportRefusal(e.Message(), dynamic_cast<const EAbort *>(&e) != nullptr);
    }
}

void TDBGrid::SetTitleLines(int lines)
{
    FTitleLines = std::max(1, lines);
    // The header keeps its height until told its titles changed.
    if (ColumnCount() > 0)
        FTitles->headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
    FTitles->updateGeometry();
    FTitles->viewport()->update();
    // Lays the header out at its new height and, through PlaceFrozen, the frozen columns with it.
    updateGeometries();
}

void TDBGrid::SetColumnsMovable(bool movable)
{
    // The sectionMoved handler tests this flag, so it must change together with the header's own
    // setting.
    FFieldsMove = movable;
    FTitles->setSectionsMovable(movable);
}

int TDBGrid::ColumnWidthFor(int displayWidth) const
{
    // With an average character 7 pixels wide, a display width of 10 gives 10 * 7 + 8 = 78 pixels.
    return displayWidth * fontMetrics().averageCharWidth() + 8;
}

int TDBGrid::DisplayWidthFor(int columnWidth) const
{
    // The reverse of ColumnWidthFor, rounded to the nearest character and never below 1. At 7
    // pixels a character, 78 gives (78 - 8 + 3) / 7 = 10, and 82 is the first width to give 11.
    return std::max(1, (columnWidth - 8 + fontMetrics().averageCharWidth() / 2) / fontMetrics().averageCharWidth());
}

int TDBGrid::TitleWidth(int column) const
{
    TField *f = ColumnField(column);
    if (!f)
        return 0;
    // Measured in the title font made bold, which holds the title in either weight: the form's title hook is not
    // asked here (it may read the data, and widths change while the data moves).
    QFont font = TitleAttributes.Font;
    font.setBold(true);
    const QFontMetrics fm(font);
    int widest = 0;
    // A title of several lines needs the width of its longest line, not of the whole label.
    for (const QString &line : TitleText(f->DisplayLabel()).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // The title is drawn 2 pixels in from each side of its section.
    return widest + 5;
}

void TDBGrid::FitColumnsToTitles()
{
    if (!(FOptions & dgTitles))
        return;
    // The earlier value is put back at the end, so a caller that had already set the flag keeps it
    // set.
    const bool applying = FApplyingWidths;
    FApplyingWidths = true;
    // Widens columns that are too narrow and shrinks none. Columns of width 0 are left closed.
    for (int c = 0; c < ColumnCount(); ++c)
        if (!isColumnHidden(c) && columnWidth(c) > 0 && columnWidth(c) < TitleWidth(c))
            setColumnWidth(c, TitleWidth(c));
    FApplyingWidths = applying;
}

int TDBGrid::ChoicesWidth(int column) const
{
    TField *f = ColumnField(column);
    if (!f)
        return 0;
    QStringList texts;
    if (const auto pick = FPickLists.constFind(f->FieldName()); pick != FPickLists.constEnd())
        for (const TPickItem &item : *pick)
            texts << item.Text;
    // A lookup's first column is the one the cell shows, so the others do not count here.
    if (const auto lookup = FLookups.constFind(f->FieldName().toLower()); lookup != FLookups.constEnd())
        for (const TLookupRow &row : lookup->Rows)
            texts << row.Columns.value(0);
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, fm.horizontalAdvance(text));
    // The cell's text margins, as a display width's column has them.
    return widest > 0 ? widest + 8 : 0;
}

void TDBGrid::FitColumnsToChoices()
{
    // Widths that follow the user's are the user's to choose.
    if (FTrackWidths)
        return;
    // A grid laid out in its window keeps a choice inside its width; one not yet shown has no width to go by.
    const int room = testAttribute(Qt::WA_WState_Visible) ? viewport()->width() : 0;
    // The flag stops the sectionResized handler from taking these widths for someone else's
    // change; the earlier value is put back below.
    const bool applying = FApplyingWidths;
    FApplyingWidths = true;
    for (int c = 0; c < ColumnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int wanted = ChoicesWidth(c);
        // One very long choice would otherwise push the other columns out of sight.
        if (room > 0)
            wanted = std::min(wanted, room);
        if (columnWidth(c) < wanted)
            setColumnWidth(c, wanted);
    }
    FApplyingWidths = applying;
}

TDataSource *TDBGrid::DataSource() const
{
    return FModel->DataSource();
}

void TDBGrid::SetDataSource(TDataSource *source)
{
    FModel->SetDataSource(source);
}

void TDBGrid::SetOptions(TDBGridOptions options)
{
    FOptions = options;
    ApplyOptions();
}

// The footer line: each visible column's footer text in the column's place, following scrolling and resizing.
class TDBGrid::TFooter : public QWidget {
public:
    explicit TFooter(TDBGrid *grid) : QWidget(grid), FGrid(grid) { setAutoFillBackground(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        QHeaderView *header = FGrid->horizontalHeader();
        for (int c = 0; c < FGrid->ColumnCount(); ++c) {
            TField *f = FGrid->ColumnField(c);
            const QString text = f ? FGrid->ColumnFooter(f->FieldName()) : QString();
            if (header->isSectionHidden(c))
                continue;
            // The section's position already allows for scrolling. It can be used as it is because
            // updateGeometries puts the footer's left edge on the viewport's.
            const QRect cell(header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawLine(cell.topRight(), cell.bottomRight());
            if (text.isEmpty())
                continue;
            painter.setPen(palette().color(QPalette::ButtonText));
            // A text wider than its column runs on over the next ones.
            painter.drawText(QRect(cell.left() + 2, 0, width() - cell.left() - 2, height()),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }

private:
    TDBGrid *FGrid;
};

void TDBGrid::SetColumnFooter(const QString &fieldName, const QString &text)
{
    // Stored whether or not the footer is shown, so texts set while dgShowFooter is off appear
    // when it is switched on.
    FFooters.insert(fieldName.toLower(), text);
    if (FFooter)
        FFooter->update();
}

QString TDBGrid::ColumnFooter(const QString &fieldName) const
{
    return FFooters.value(fieldName.toLower());
}

// Null while dgShowFooter is off, and a different widget after the option has been switched off
// and on.
QWidget *TDBGrid::Footer() const
{
    return FFooter;
}

// Keeps the first columns in place while the rest scroll. They are drawn by a second table view
// laid over the grid's left side, sharing its model, selection and delegate; a count of 0 or less
// removes it.
void TDBGrid::SetFrozenColumns(int count)
{
    FFrozenCount = std::max(0, count);
    if (FFrozenCount == 0) {
        delete FFrozen;
        FFrozen = nullptr;
        return;
    }
    if (!FFrozen) {
        FFrozen = new QTableView(this);
        FFrozen->setObjectName(QStringLiteral("FrozenColumns"));
        // Its titles are painted as the grid's own, with the same colours.
        FFrozen->setHorizontalHeader(new TTitles(this));
        FFrozen->setModel(model());
        // Set after the model, because setModel would replace it. Sharing it makes the current
        // cell and the picked rows the same in both views.
        FFrozen->setSelectionModel(selectionModel());
        FFrozen->setItemDelegate(itemDelegate());
        // Keys stay with the grid, which does the editing for both views.
        FFrozen->setFocusPolicy(Qt::NoFocus);
        FFrozen->verticalHeader()->hide();
        FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FFrozen->setPalette(palette());
        // The two scroll bars drive each other. A scroll bar set to the value it already has emits
        // nothing, so this comes to rest.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, FFrozen->verticalScrollBar(), &QScrollBar::setValue);
        connect(FFrozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            // This connection belongs to the grid and outlives the frozen view, hence the test for
            // null.
            if (FFrozen && column < FFrozenCount) {
                FFrozen->setColumnWidth(column, size);
                PlaceFrozen();
            }
        });
        // A reset can change the number of columns, so hiding and widths are worked out again.
        connect(model(), &QAbstractItemModel::modelReset, this, [this] { PlaceFrozen(); });
        FFrozen->show();
    }
    PlaceFrozen();
}

void TDBGrid::PlaceFrozen()
{
    if (!FFrozen)
        return;
    int width = 0;
    const int columns = model()->columnCount();
    for (int c = 0; c < columns; ++c) {
        // The frozen view has all the model's columns, and those from FFrozenCount on are hidden.
        // With a count of 2, columns 0 and 1 remain.
        FFrozen->setColumnHidden(c, c >= FFrozenCount);
        if (c < FFrozenCount) {
            FFrozen->setColumnWidth(c, columnWidth(c));
            width += columnWidth(c);
        }
    }
    FFrozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    FFrozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Starts to the right of the row indicator, when that is shown.
    const int left = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    // Covers the title line as well as the rows, so the frozen titles lie exactly over the grid's
    // own.
    FFrozen->setGeometry(left, frameWidth(), width + FFrozen->frameWidth() * 2,
                         viewport()->height() + horizontalHeader()->height() + FFrozen->frameWidth() * 2);
}

void TDBGrid::updateGeometries()
{
    // The base call goes first, because it sets the header sizes and margins that the lines below
    // read.
    QTableView::updateGeometries();
    PlaceFrozen();
    if (!FFooter)
        return;
    // The table view sets the margins for its headers only: the footer's room is added below.
    const QMargins margins = viewportMargins();
    const int footer = fontMetrics().height() + 4;
    // Only the bottom margin changes; the room for the headers is passed back as the base call set
    // it.
    if (margins.bottom() != footer)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footer);
    const QRect view = viewport()->geometry();
    // Sits directly under the viewport, in the strip the bottom margin has freed.
    FFooter->setGeometry(view.left(), view.bottom() + 1, view.width(), fontMetrics().height() + 4);
    FFooter->update();
}

// Brings the view into line with FOptions. It can be run again at any time: the footer is created
// or deleted only when its option no longer agrees with what exists.
void TDBGrid::ApplyOptions()
{
    if ((FOptions & dgShowFooter) && !FFooter) {
        FFooter = new TFooter(this);
        // The footer is the context of both connections, so deleting it ends them.
        connect(horizontalHeader(), &QHeaderView::sectionResized, FFooter, [this] { FFooter->update(); });
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, FFooter, [this] { FFooter->update(); });
    } else if (!(FOptions & dgShowFooter) && FFooter) {
        delete FFooter;
        FFooter = nullptr;
    }
    if (FFooter)
        FFooter->show();
    updateGeometries();
    horizontalHeader()->setVisible(FOptions & dgTitles);
    verticalHeader()->setVisible(FOptions & dgIndicator);
    // The view has one switch for its grid lines, so either option turns on both directions.
    setShowGrid(FOptions & (dgColLines | dgRowLines));
    const bool multi = FOptions & dgMultiSelect;
    // Picking several rows works on whole rows, even without dgRowSelect.
    setSelectionBehavior((FOptions & dgRowSelect) || multi ? QAbstractItemView::SelectRows
                                                           : QAbstractItemView::SelectItems);
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!(FOptions & dgEditing))
        setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QList<int> TDBGrid::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    // The selection model gives rows in the order of its ranges, not from top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool TDBGrid::IsRowSelected(int Row) const
{
    return selectionModel() && selectionModel()->isRowSelected(Row, QModelIndex());
}

void TDBGrid::SetRowSelected(int Row, bool Selected)
{
    if (!selectionModel() || Row < 0 || Row >= FModel->rowCount())
        return;
    // The Rows flag extends the choice to the whole row, which selectedRows needs to count it. The
    // cursor does not move.
    selectionModel()->select(FModel->index(Row, 0),
                             (Selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void TDBGrid::SelectAllRows()
{
    // On an empty grid the last index would be out of range, so nothing is selected.
    if (FModel->rowCount() > 0 && FModel->columnCount() > 0)
        selectionModel()->select(
            QItemSelection(FModel->index(0, 0), FModel->index(FModel->rowCount() - 1, FModel->columnCount() - 1)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TDBGrid::UnselectAllRows()
{
    if (selectionModel())
        selectionModel()->clearSelection();
}

int TDBGrid::ColumnCount() const
{
    return FModel->columnCount();
}

TField *TDBGrid::ColumnField(int column) const
{
    // Gives null for any column outside the grid, including the -1 of an invalid index, so callers
    // can pass a column on unchecked and test the result.
    return column >= 0 && column < ColumnCount() ? FModel->FieldAt(column) : nullptr;
}

int TDBGrid::IndicatorWidth() const
{
    return (FOptions & dgIndicator) ? verticalHeader()->width() : 0;
}

QString TDBGrid::TitleText(const QString &label)
{
    // Works on a copy, as replace changes the string it is called on. "Unit~price" becomes a title
    // of two lines.
    return QString(label).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

void TDBGrid::SetColor(const QColor &color)
{
    FColor = color;
    viewport()->update();
}

// Works out a cell's font and colours in two steps: the default from the selection and the focus,
// then whatever the OnCalcCellColors handler makes of it. The delegate uses the result as it is,
// so the handler has the last word.
TCellAttributes TDBGrid::CellAttributes(const QModelIndex &index) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    // With dgRowSelect the whole row of the current cell counts as current.
    const bool current = index == currentIndex() || ((FOptions & dgRowSelect) && index.row() == currentIndex().row());
    const bool focused = hasFocus();
    int state = 0;
    if (selected || current)
        state |= gsSelected;
    if (focused && current)
        state |= gsFocused;
    // A selected cell is highlighted while the grid has the focus, or always with
    // dgAlwaysShowSelection. The state bits are set regardless, so a handler can still see the
    // selection in a grid without focus.
    const bool highlight = (focused || (FOptions & dgAlwaysShowSelection)) && (current || selected);
    const QPalette pal = palette();
    TCellAttributes a{font(), pal.color(Group(this), QPalette::Text), FColor};
    if (highlight)
        a = TCellAttributes{font(), pal.color(Group(this), QPalette::HighlightedText),
                            pal.color(Group(this), QPalette::Highlight)};
    // Set before the handler runs, so that while it works the grid knows which record and cell are
    // being asked about; this need not be the dataset's current record.
    FCellRow = FModel->RecordAt(index.row());
    FCellIndex = index;
    if (OnCalcCellColors)
        OnCalcCellColors(const_cast<TDBGrid *>(this), ColumnField(index.column()), state, highlight, a);
    return a;
}

TCellAttributes TDBGrid::TitleAttributesFor(int column) const
{
    TCellAttributes a = TitleAttributes;
    if (OnCalcTitleAttributes)
        OnCalcTitleAttributes(const_cast<TDBGrid *>(this), ColumnField(column), a);
    return a;
}

void TDBGrid::SetCellDialog(const QString &fieldName, TCellDialog dialog, bool DialogOnly)
{
    FCellDialogs.insert(fieldName.toLower(), std::move(dialog));
    // Both branches are needed: setting a dialog again without DialogOnly has to undo the mark
    // left by an earlier call.
    if (DialogOnly)
        FDialogOnly.insert(fieldName.toLower());
    else
        FDialogOnly.remove(fieldName.toLower());
    viewport()->update();
}

void TDBGrid::ClearCellDialog(const QString &fieldName)
{
    FCellDialogs.remove(fieldName.toLower());
    FDialogOnly.remove(fieldName.toLower());
    viewport()->update();
}

bool TDBGrid::HasCellDialog(int column) const
{
    TField *f = ColumnField(column);
    return f && FCellDialogs.contains(f->FieldName().toLower());
}

bool TDBGrid::IsDialogOnlyColumn(int column) const
{
    TField *f = ColumnField(column);
    return f && FDialogOnly.contains(f->FieldName().toLower());
}

// Opens the dialog of the current cell. False means that no dialog was run, because there is no
// current cell or its field has none.
bool TDBGrid::OpenCellDialog()
{
    const QModelIndex cur = currentIndex();
    TField *f = cur.isValid() ? ColumnField(cur.column()) : nullptr;
    const auto it = f ? FCellDialogs.constFind(f->FieldName().toLower()) : FCellDialogs.constEnd();
    // An entry that holds no callable counts as no dialog.
    if (it == FCellDialogs.constEnd() || !*it)
        return false;
    (*it)(this, f);
    return true;
}

// Works for the field it is given, wherever the cursor stands.
bool TDBGrid::OpenCellDialog(TField *Field)
{
    const auto it = Field ? FCellDialogs.constFind(Field->FieldName().toLower()) : FCellDialogs.constEnd();
    if (it == FCellDialogs.constEnd() || !*it)
        return false;
    (*it)(this, Field);
    return true;
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    // The dialog is tried before the drop-down list, so a column that has both opens its dialog.
    if (at.isValid() && HasCellDialog(at.column())) {
        // The cursor moves first, because OpenCellDialog takes its field from the current cell.
        setCurrentIndex(at);
        OpenCellDialog();
        event->accept();
        return;
    }
    // A double click on a drop-down cell opens it with its list shown.
    if (at.isValid() && event->button() == Qt::LeftButton && IsDropDownColumn(at.column()) &&
        (editTriggers() & QAbstractItemView::DoubleClicked)) {
        setCurrentIndex(at);
        edit(at, QAbstractItemView::DoubleClicked, event);
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // A click on the cell's dialog button, painted as wide as the row is high at the right edge.
    if (event->button() == Qt::LeftButton && index.isValid() && HasCellDialog(index.column())) {
        const QRect cell = visualRect(index);
        // With a cell 100 wide starting at x 0 and 20 high, clicks from x 79 on count, which takes
        // in the painted button at 81 to 98 and a small margin.
        if (at.x() >= cell.right() - cell.height()) {
            setCurrentIndex(index);
            OpenCellDialog();
            event->accept();
            return;
        }
    }
    QTableView::mouseReleaseEvent(event);
}

// Goes through the grid's own keys in order; the first block that fits handles the key and
// returns, and what is left goes to the table view. Most blocks need no cell editor to be open,
// and dialog keys are tried before drop-down keys because both include Alt+Down.
void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    const bool editing = state() == QAbstractItemView::EditingState;
    const int key = event->key();
    // The keypad flag is removed so that the keypad's Enter and arrows count as plain keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // A closed dataset is treated as none, so the blocks below need not ask whether it is open.
    if (ds && !ds->Active())
        ds = nullptr;
    const bool dialogKey = ((key == Qt::Key_Space || key == Qt::Key_F2) && mods == Qt::NoModifier) ||
                           (key == Qt::Key_Down && mods == Qt::AltModifier);
    // Without a current cell the column is -1, for which HasCellDialog gives false.
    if (dialogKey && !editing && HasCellDialog(currentIndex().column())) {
        OpenCellDialog();
        event->accept();
        return;
    }
    // Alt+Down and F4 drop a drop-down cell's list.
    if (((key == Qt::Key_Down && mods == Qt::AltModifier) || (key == Qt::Key_F4 && mods == Qt::NoModifier)) &&
        !editing && currentIndex().isValid() && IsDropDownColumn(currentIndex().column())) {
        event->accept();
        FDropDown = true;
        // The base method is called with AllEditTriggers, so the list opens even if the grid's own
        // triggers leave these keys out.
        QTableView::edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
        FDropDown = false;
        return;
    }
    // Esc takes back the changes of the row being edited (a new row goes) and goes no further; with no row in edit it
    // goes on to the window (a wizard or dialog closes as it always did). A cell editor that is open takes its own Esc
    // first.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && !editing && ds &&
        (ds->State() == dsEdit || ds->State() == dsInsert)) {
        event->accept();
        RunRefusable([ds] { ds->Cancel(); });
        return;
    }
    // Insert adds a row (at the end with dgAppendKeys, else at the cursor); Ctrl+Delete deletes the current row,
    // and does nothing on an empty grid.
    if (key == Qt::Key_Insert && mods == Qt::NoModifier && !editing && AllowsInsert()) {
        event->accept();
        // dgAppendKeys decides the place: with it the row is appended, without it it is inserted
        // at the cursor.
        AddRow(FOptions & dgAppendKeys);
        return;
    }
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier && !editing && (FOptions & (dgAllowDelete | dgAppendKeys))) {
        // Accepted before the tests, so the key goes no further even when nothing is deleted.
        event->accept();
        // A dataset may count as empty while its first row is still being inserted, and that new
        // row can be deleted.
        if (!ds || !(FOptions & dgEditing) || !ds->CanModify() || (ds->IsEmpty() && ds->State() != dsInsert))
            return;
        if ((FOptions & dgConfirmDelete) &&
            QMessageBox::question(this, QApplication::applicationName(), QStringLiteral("Delete record?"),
                                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        RunRefusable([ds] { ds->Delete(); });
        return;
    }
    // An empty grid has no cell to type into: Down, or a character typed, starts its first row (the character goes
    // into the row's first cell).
    if (FModel->rowCount() == 0 && ds && !editing && AllowsInsert() &&
        ((key == Qt::Key_Down && mods == Qt::NoModifier) ||
         (!event->text().isEmpty() && event->text().at(0).isPrint() && !(mods & ~Qt::ShiftModifier)))) {
        // When the row was refused, AddRow has already given the reason, and the character is
        // dropped.
        if (!AddRow(true) || FModel->CurrentRow() < 0) {
            event->accept();
            return;
        }
        // Looks for the first cell that can be edited. If the columns before the last cannot be,
        // it stops on the last one without testing it.
        int first = 0;
        while (first + 1 < ColumnCount() && !(FModel->flags(FModel->index(0, first)) & Qt::ItemIsEditable))
            ++first;
        setCurrentIndex(FModel->index(FModel->CurrentRow(), first));
        if (key == Qt::Key_Down) {
            event->accept();
            return;
        }
        // The key goes on to the table view, which opens an editor on the new row's cell and
        // passes the character to it.
        QTableView::keyPressEvent(event);
        return;
    }
    // Down on the last row appends a row where the grid takes new ones; on a new row nobody typed into it does
    // nothing.
    if (key == Qt::Key_Down && mods == Qt::NoModifier && ds && currentIndex().isValid() &&
        currentIndex().row() == FModel->rowCount() - 1) {
        event->accept();
        // Noted before a row is added, because the dataset's move may change the current cell.
        const int column = currentIndex().column();
        if (ds->State() == dsInsert) {
            try {
                // Text still in an open editor has to reach the record before Modified is asked,
                // or a row with typed text could pass for an untouched one.
                CommitEditor();
            } catch (const Exception &e) {
                ReportRefusal(e.Message(), dynamic_cast<const EAbort *>(&e) != nullptr);
                return;
            }
            if (!ds->Modified())
                return;
        }
        // The cursor goes to the new row in the same column, and only when the row was really
        // added.
        if (AllowsInsert() && AddRow(true) && FModel->CurrentRow() >= 0)
            setCurrentIndex(FModel->index(FModel->CurrentRow(), column));
        return;
    }
    // With Enter-to-Tab the grid keeps Enter and moves on as Tab does.
    if ((FOptions & dgEnterToTab) && (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier &&
        !editing) {
        event->accept();
        // May append a row when the cursor is on the last stop of the last row, just as Tab does.
        const QModelIndex next = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
        if (next.isValid())
            setCurrentIndex(next);
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TDBGrid::IsCheckBoxColumn(int column) const
{
    if (CheckBoxFields.isEmpty())
        return false;
    TField *f = ColumnField(column);
    return f && CheckBoxFields.contains(f->FieldName(), Qt::CaseInsensitive);
}

void TDBGrid::SetNumberBounds(const QString &fieldName, double minimum, double maximum)
{
    // Kept under the lower-case name, so the case of the name does not matter; a second call
    // replaces the earlier bounds.
    FNumberBounds.insert(fieldName.toLower(), {minimum, maximum});
}

void TDBGrid::ClearNumberBounds(const QString &fieldName)
{
    FNumberBounds.remove(fieldName.toLower());
}

// The pointer leads into the map and holds only until the bounds are next changed, so use it at
// once and do not keep it.
const TDBGrid::TNumberBounds *TDBGrid::NumberBounds(const QString &fieldName) const
{
    auto it = FNumberBounds.constFind(fieldName.toLower());
    return it == FNumberBounds.constEnd() ? nullptr : &it.value();
}

void TDBGrid::SetPickList(const QString &fieldName, const QList<TPickItem> &items)
{
    // Kept under the name exactly as given, which must match the field's name in case, because the
    // list is looked up by FieldName() unchanged.
    FPickLists.insert(fieldName, items);
    FitColumnsToChoices();
    viewport()->update();
}

// Null means that the column has no pick list; a list without entries gives a pointer to an empty
// list. The pointer holds only until the lists are next changed.
const QList<TDBGrid::TPickItem> *TDBGrid::PickListAt(const QModelIndex &index) const
{
    TField *f = ColumnField(index.column());
    if (!f)
        return nullptr;
    const auto it = FPickLists.constFind(f->FieldName());
    return it == FPickLists.constEnd() ? nullptr : &it.value();
}

void TDBGrid::SetLookupCombo(const QString &fieldName, const QString &keyFields, const QStringList &titles,
                             const QList<TLookupRow> &rows)
{
    // Key fields are separated by semicolons: "Dept;Code" gives two, and each row's Key must list
    // its values in that same order.
    FLookups.insert(fieldName.toLower(), {keyFields.split(u';', Qt::SkipEmptyParts), titles, rows});
    FitColumnsToChoices();
    viewport()->update();
}

void TDBGrid::ClearLookupCombo(const QString &fieldName)
{
    FLookups.remove(fieldName.toLower());
}

const TDBGrid::TLookupCombo *TDBGrid::LookupComboAt(const QModelIndex &index) const
{
    TField *f = ColumnField(index.column());
    if (!f)
        return nullptr;
    const auto it = FLookups.constFind(f->FieldName().toLower());
    return it == FLookups.constEnd() ? nullptr : &it.value();
}

// Finds the lookup row whose key values all equal the current record's key fields, compared as
// text. Gives -1 when none does, which leaves the combo box without a choice.
int TDBGrid::CurrentLookupRow(const TLookupCombo &lookup) const
{
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return -1;
    for (int r = 0; r < lookup.Rows.size(); ++r) {
        // A row with a different number of key values never matches, and this test also keeps
        // Key[k] below within range.
        bool same = lookup.Rows[r].Key.size() == lookup.KeyFields.size();
        for (int k = 0; same && k < lookup.KeyFields.size(); ++k) {
            TField *f = ds->FindField(lookup.KeyFields[k]);
            // A null or missing key field matches nothing, not even an empty key value.
            same = f && !f->IsNull() && f->AsString() == lookup.Rows[r].Key[k].toString();
        }
        if (same)
            return r;
    }
    return -1;
}

// Stores a picked lookup row in the current record: first the key fields, then the row's first
// column in the cell's own field. A row number outside the list is ignored.
void TDBGrid::ChooseLookupRow(const QString &fieldName, int row)
{
    const auto it = FLookups.constFind(fieldName.toLower());
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (it == FLookups.constEnd() || !ds || row < 0 || row >= it->Rows.size())
        return;
    const TLookupRow &chosen = it->Rows[row];
    try {
        // A record that is only being browsed must be put into edit before its fields can be set.
        if (ds->State() != dsEdit && ds->State() != dsInsert)
            ds->Edit();
        // The key first: the cell's own change handlers find the row by it.
        for (int k = 0; k < it->KeyFields.size() && k < chosen.Key.size(); ++k)
            ds->FieldByName(it->KeyFields[k])->SetValue(chosen.Key[k]);
        ds->FieldByName(fieldName)->SetAsString(chosen.Columns.value(0));
    } catch (const Exception &e) {
        if (OnEditError)
            OnEditError(this, e.Message());
        else
            QMessageBox::warning(this, QApplication::applicationName(), e.Message());
    }
}

void TDBGrid::ClearPickList(const QString &fieldName)
{
    FPickLists.remove(fieldName);
    viewport()->update();
}

QString TDBGrid::CellText(const QModelIndex &index) const
{
    const QList<TPickItem> *items = PickListAt(index);
    if (!items)
        return index.data(Qt::DisplayRole).toString();
    // Compared as text, as in the delegate's setEditorData; the first choice with this value gives
    // the text.
    const QString stored = index.data(Qt::EditRole).toString();
    for (const TPickItem &item : *items)
        if (item.Value.toString() == stored)
            return item.Text;
    // A value outside the choices shows as it is stored.
    return index.data(Qt::DisplayRole).toString();
}
