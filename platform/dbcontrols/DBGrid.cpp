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

namespace {
QPalette::ColorGroup Group(const QWidget *w)
{
    return w->isEnabled() ? QPalette::Active : QPalette::Disabled;
}
} // namespace

namespace {

// Offers each typed character of a text cell to the grid's OnEditorKeyPress.
class TKeyFilter : public QObject {
public:
    TKeyFilter(TDBGrid *Grid, TField *Field, QLineEdit *Editor) : QObject(Editor), FGrid(Grid), FField(Field) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() != QEvent::KeyPress || !FGrid->OnEditorKeyPress)
            return false;
        auto *editor = static_cast<QLineEdit *>(Watched);
        const QString typed = static_cast<QKeyEvent *>(Event)->text();
        if (typed.size() != 1 || typed.at(0).isNull() || typed.at(0).category() == QChar::Other_Control)
            return false;
        QChar key = typed.at(0);
        QString text = editor->text();
        if (editor->hasSelectedText())
            text.remove(editor->selectionStart(), editor->selectedText().size());
        const int at = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
        text.insert(std::min<qsizetype>(at, text.size()), key);
        FGrid->EditorKeyState = {editor->text(), int(editor->cursorPosition()),
                                 editor->hasSelectedText() ? int(editor->selectionStart()) : int(editor->cursorPosition()),
                                 int(editor->selectedText().size()), QString()};
        FGrid->OnEditorKeyPress(FGrid, FField, key, text);
        if (!FGrid->EditorKeyState.Replacement.isNull()) {
            editor->setText(FGrid->EditorKeyState.Replacement);
            return true;
        }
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

class TDBGrid::TDelegate : public QStyledItemDelegate {
public:
    explicit TDelegate(TDBGrid *grid) : QStyledItemDelegate(grid), FGrid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const TCellAttributes a = FGrid->CellAttributes(index);
        option->font = a.Font;
        option->palette.setColor(QPalette::Text, a.FontColor);
        option->palette.setColor(QPalette::HighlightedText, a.FontColor);
        option->palette.setColor(QPalette::Highlight, a.Brush);
        option->backgroundBrush = a.Brush;
        if (FGrid->IsCheckBoxColumn(index.column())) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            option->checkState = Checked(index) ? Qt::Checked : Qt::Unchecked;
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
        const QRect button(option.rect.right() - side, option.rect.top() + 1, side, side);
        QStyleOptionViewItem text(option);
        text.rect.setRight(button.left() - 1);
        QStyledItemDelegate::paint(painter, text, index);
        QStyleOptionButton b;
        b.rect = button;
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        FGrid->style()->drawControl(QStyle::CE_PushButton, &b, painter, FGrid);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (FGrid->IsCheckBoxColumn(index.column()) || FGrid->IsDialogOnlyColumn(index.column()))
            return nullptr;
        if (const TLookupCombo *lookup = FGrid->LookupComboAt(index)) {
            // The rows in a table under the column titles; the cell takes the first column.
            auto *combo = new QComboBox(parent);
            auto *rows = new QStandardItemModel(lookup->Rows.size(), lookup->Titles.size(), combo);
            rows->setHorizontalHeaderLabels(lookup->Titles);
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
                spin->setDecimals(2);
                spin->setRange(bounds->Minimum, bounds->Maximum);
                return spin;
            }
        }
        if (!items) {
            QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->installEventFilter(new TKeyFilter(FGrid, FGrid->ColumnField(index.column()), line));
            return editor;
        }
        auto *combo = new QComboBox(parent);
        for (const TPickItem &item : *items)
            combo->addItem(item.Text, item.Value);
        return combo;
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!FGrid->IsCheckBoxColumn(index.column()) || !(model->flags(index) & Qt::ItemIsEditable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool click = event->type() == QEvent::MouseButtonRelease &&
                           static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                           option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
        if (!click && !space)
            return false;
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
        if (const TLookupCombo *lookup = FGrid->LookupComboAt(index); combo && lookup) {
            combo->setCurrentIndex(FGrid->CurrentLookupRow(*lookup));
            return;
        }
        if (!combo || !FGrid->PickListAt(index))
            return QStyledItemDelegate::setEditorData(editor, index);
        const QString stored = index.data(Qt::EditRole).toString();
        combo->setCurrentIndex(-1);
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString() == stored)
                combo->setCurrentIndex(i);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *combo = qobject_cast<QComboBox *>(editor);
        if (auto *edit = qobject_cast<QDateTimeEdit *>(editor)) {
            TField *field = FGrid->ColumnField(index.column());
            TDateTime value = SysUtils::QDateTimeToDateTime(edit->dateTime());
            if (field && field->DataType() == ftDate)
                value = std::floor(value);
            model->setData(index, static_cast<double>(value), Qt::EditRole);
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            model->setData(index, spin->value(), Qt::EditRole);
        } else if (combo && FGrid->LookupComboAt(index)) {
            if (combo->currentIndex() >= 0)
                FGrid->ChooseLookupRow(FGrid->ColumnField(index.column())->FieldName(), combo->currentIndex());
        } else if (combo && FGrid->PickListAt(index)) {
            if (combo->currentIndex() < 0)
                return;
            model->setData(index, combo->currentData(), Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
        const QString error = FGrid->Model()->LastError();
        if (error.isEmpty())
            return;
        if (FGrid->OnEditError)
            FGrid->OnEditError(FGrid, error);
        else
            QMessageBox::warning(FGrid, QApplication::applicationName(), error);
    }

private:
    TDBGrid *FGrid;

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

class TDBGrid::TTitles : public QHeaderView {
public:
    explicit TTitles(TDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), FGrid(grid) {}

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        const TCellAttributes a = FGrid->TitleAttributesFor(logicalIndex);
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
    setModel(FModel);
    setItemDelegate(new TDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setMinimumWidth(12);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && current.row() != FModel->CurrentRow())
            FModel->SetCurrentRow(current.row());
    });
    connect(FModel, &TDataSetTableModel::currentRowChanged, this, [this](int row) {
        if (row < 0 || row == currentIndex().row())
            return;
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
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        // Start from the fields' display widths; styling may stretch them afterwards.
        FApplyingWidths = true;
        for (int c = 0; c < ColumnCount(); ++c)
            if (TField *f = ColumnField(c))
                setColumnWidth(c, ColumnWidthFor(std::max<int>(
                                      f->DisplayWidth(),
                                      int(TitleText(f->DisplayLabel()).section(QLatin1Char('\n'), 0, 0).size()))));
        FApplyingWidths = false;
    });
    FTitles->setSectionsClickable(true);
    connect(FTitles, &QHeaderView::sectionClicked, this, [this](int column) {
        if (OnTitleClick)
            if (TField *f = ColumnField(column))
                OnTitleClick(this, f);
    });
    connect(FTitles, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (FApplyingWidths || !FTrackWidths)
            return;
        if (TField *f = ColumnField(column)) {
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
            const QSignalBlocker hold(FTitles);
            FTitles->moveSection(to, from);
        }
        TField *moved = ColumnField(logical);
        TField *target = ColumnField(to);
        if (!moved || !target || moved == target)
            return;
        for (int c = 0; c < ColumnCount(); ++c)
            if (TField *f = ColumnField(c))
                f->SetDisplayWidth(DisplayWidthFor(columnWidth(c)));
        moved->SetIndex(target->Index());
        FModel->Reset();
        if (OnColumnMoved)
            OnColumnMoved(this, from, to);
    });
    ApplyOptions();
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetTitleLines(int lines)
{
    FTitleLines = std::max(1, lines);
    // The header keeps its height until told its titles changed.
    if (ColumnCount() > 0)
        FTitles->headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
    FTitles->updateGeometry();
    FTitles->viewport()->update();
    updateGeometries();
}

void TDBGrid::SetColumnsMovable(bool movable)
{
    FFieldsMove = movable;
    FTitles->setSectionsMovable(movable);
}

int TDBGrid::ColumnWidthFor(int displayWidth) const
{
    return displayWidth * fontMetrics().averageCharWidth() + 8;
}

int TDBGrid::DisplayWidthFor(int columnWidth) const
{
    return std::max(1, (columnWidth - 8 + fontMetrics().averageCharWidth() / 2) / fontMetrics().averageCharWidth());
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
    FFooters.insert(fieldName.toLower(), text);
    if (FFooter)
        FFooter->update();
}

QString TDBGrid::ColumnFooter(const QString &fieldName) const
{
    return FFooters.value(fieldName.toLower());
}

QWidget *TDBGrid::Footer() const
{
    return FFooter;
}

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
        FFrozen->setSelectionModel(selectionModel());
        FFrozen->setItemDelegate(itemDelegate());
        FFrozen->setFocusPolicy(Qt::NoFocus);
        FFrozen->verticalHeader()->hide();
        FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        FFrozen->setPalette(palette());
        connect(verticalScrollBar(), &QScrollBar::valueChanged, FFrozen->verticalScrollBar(), &QScrollBar::setValue);
        connect(FFrozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            if (FFrozen && column < FFrozenCount) {
                FFrozen->setColumnWidth(column, size);
                PlaceFrozen();
            }
        });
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
        FFrozen->setColumnHidden(c, c >= FFrozenCount);
        if (c < FFrozenCount) {
            FFrozen->setColumnWidth(c, columnWidth(c));
            width += columnWidth(c);
        }
    }
    FFrozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    FFrozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int left = frameWidth() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0);
    FFrozen->setGeometry(left, frameWidth(), width + FFrozen->frameWidth() * 2,
                         viewport()->height() + horizontalHeader()->height() + FFrozen->frameWidth() * 2);
}

void TDBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    PlaceFrozen();
    if (!FFooter)
        return;
    // The table view sets the margins for its headers only: the footer's room is added below.
    const QMargins margins = viewportMargins();
    const int footer = fontMetrics().height() + 4;
    if (margins.bottom() != footer)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footer);
    const QRect view = viewport()->geometry();
    FFooter->setGeometry(view.left(), view.bottom() + 1, view.width(), fontMetrics().height() + 4);
    FFooter->update();
}

void TDBGrid::ApplyOptions()
{
    if ((FOptions & dgShowFooter) && !FFooter) {
        FFooter = new TFooter(this);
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
    setShowGrid(FOptions & (dgColLines | dgRowLines));
    const bool multi = FOptions & dgMultiSelect;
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
    selectionModel()->select(FModel->index(Row, 0),
                             (Selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                 QItemSelectionModel::Rows);
}

void TDBGrid::SelectAllRows()
{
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
    return column >= 0 && column < ColumnCount() ? FModel->FieldAt(column) : nullptr;
}

int TDBGrid::IndicatorWidth() const
{
    return (FOptions & dgIndicator) ? verticalHeader()->width() : 0;
}

QString TDBGrid::TitleText(const QString &label)
{
    return QString(label).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

void TDBGrid::SetColor(const QColor &color)
{
    FColor = color;
    viewport()->update();
}

TCellAttributes TDBGrid::CellAttributes(const QModelIndex &index) const
{
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    const bool current = index == currentIndex() || ((FOptions & dgRowSelect) && index.row() == currentIndex().row());
    const bool focused = hasFocus();
    int state = 0;
    if (selected || current)
        state |= gsSelected;
    if (focused && current)
        state |= gsFocused;
    const bool highlight = (focused || (FOptions & dgAlwaysShowSelection)) && (current || selected);
    const QPalette pal = palette();
    TCellAttributes a{font(), pal.color(Group(this), QPalette::Text), FColor};
    if (highlight)
        a = TCellAttributes{font(), pal.color(Group(this), QPalette::HighlightedText),
                            pal.color(Group(this), QPalette::Highlight)};
    FCellRow = index.row();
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

bool TDBGrid::OpenCellDialog()
{
    const QModelIndex cur = currentIndex();
    TField *f = cur.isValid() ? ColumnField(cur.column()) : nullptr;
    const auto it = f ? FCellDialogs.constFind(f->FieldName().toLower()) : FCellDialogs.constEnd();
    if (it == FCellDialogs.constEnd() || !*it)
        return false;
    (*it)(this, f);
    return true;
}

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
    if (at.isValid() && HasCellDialog(at.column())) {
        setCurrentIndex(at);
        OpenCellDialog();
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
        if (at.x() >= cell.right() - cell.height()) {
            setCurrentIndex(index);
            OpenCellDialog();
            event->accept();
            return;
        }
    }
    QTableView::mouseReleaseEvent(event);
}

void TDBGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_F2) && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState && HasCellDialog(currentIndex().column())) {
        OpenCellDialog();
        event->accept();
        return;
    }
    // Esc takes back the changes of the row being edited and goes no further; with no row in edit it goes on to the
    // window (a wizard or dialog closes as it always did). A cell editor that is open takes its own Esc first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        state() != QAbstractItemView::EditingState) {
        TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
        if (ds && ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert)) {
            event->accept();
            QString error;
            try {
                ds->Cancel();
            } catch (const Exception &e) {
                error = e.Message();
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
            if (!error.isEmpty()) {
                if (OnEditError)
                    OnEditError(this, error);
                else
                    QMessageBox::warning(this, QApplication::applicationName(), error);
            }
            return;
        }
    }
    if ((FOptions & dgAppendKeys) && state() != QAbstractItemView::EditingState &&
        ((event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) ||
         (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier))) {
        event->accept();
        TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
        if (!ds || !ds->Active())
            return;
        QString error;
        try {
            if (event->key() == Qt::Key_Insert)
                ds->Append();
            else if (!ds->IsEmpty())
                ds->Delete();
        } catch (const Exception &e) {
            error = e.Message();
        }
        if (!error.isEmpty() && OnEditError)
            OnEditError(this, error);
        return;
    }
    if ((FOptions & dgTabEditableOnly) && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        state() != QAbstractItemView::EditingState) {
        const QModelIndex cur = currentIndex();
        const int step = event->key() == Qt::Key_Tab ? 1 : -1;
        for (int c = cur.column() + step; cur.isValid() && c >= 0 && c < ColumnCount(); c += step) {
            TField *f = ColumnField(c);
            if (f && !f->ReadOnly() && !f->Calculated()) {
                setCurrentIndex(FModel->index(cur.row(), c));
                break;
            }
        }
        event->accept();
        return;
    }
    // With Enter-to-Tab the grid keeps Enter and moves to the next column, as Tab does.
    if ((FOptions & dgEnterToTab) && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid() && cur.column() + 1 < ColumnCount())
            setCurrentIndex(FModel->index(cur.row(), cur.column() + 1));
        event->accept();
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
    FNumberBounds.insert(fieldName.toLower(), {minimum, maximum});
}

void TDBGrid::ClearNumberBounds(const QString &fieldName)
{
    FNumberBounds.remove(fieldName.toLower());
}

const TDBGrid::TNumberBounds *TDBGrid::NumberBounds(const QString &fieldName) const
{
    auto it = FNumberBounds.constFind(fieldName.toLower());
    return it == FNumberBounds.constEnd() ? nullptr : &it.value();
}

void TDBGrid::SetPickList(const QString &fieldName, const QList<TPickItem> &items)
{
    FPickLists.insert(fieldName, items);
    viewport()->update();
}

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
    FLookups.insert(fieldName.toLower(), {keyFields.split(u';', Qt::SkipEmptyParts), titles, rows});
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

int TDBGrid::CurrentLookupRow(const TLookupCombo &lookup) const
{
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return -1;
    for (int r = 0; r < lookup.Rows.size(); ++r) {
        bool same = lookup.Rows[r].Key.size() == lookup.KeyFields.size();
        for (int k = 0; same && k < lookup.KeyFields.size(); ++k) {
            TField *f = ds->FindField(lookup.KeyFields[k]);
            same = f && !f->IsNull() && f->AsString() == lookup.Rows[r].Key[k].toString();
        }
        if (same)
            return r;
    }
    return -1;
}

void TDBGrid::ChooseLookupRow(const QString &fieldName, int row)
{
    const auto it = FLookups.constFind(fieldName.toLower());
    TDataSet *ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (it == FLookups.constEnd() || !ds || row < 0 || row >= it->Rows.size())
        return;
    const TLookupRow &chosen = it->Rows[row];
    try {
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
    const QString stored = index.data(Qt::EditRole).toString();
    for (const TPickItem &item : *items)
        if (item.Value.toString() == stored)
            return item.Text;
    // A value outside the choices shows as it is stored.
    return index.data(Qt::DisplayRole).toString();
}
