#include "vek/db/widgets/ListGridFields.h"

#include "platform/dbcontrols/DBGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace {

bool Editable(const TField *f)
{
    return f && f->Visible() && !f->ReadOnly();
}

int ColumnOf(const TDBGrid *grid, const TField *field)
{
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->ColumnField(c) == field)
            return c;
    return -1;
}

void SetCurrentColumn(TDBGrid *grid, int column)
{
    const int row = std::max(grid->currentIndex().row(), 0);
    grid->setCurrentIndex(grid->model()->index(row, column));
}

} // namespace

namespace Global {

TField *SelectedGridField(const TDBGrid *Grid)
{
    return Grid ? Grid->ColumnField(Grid->currentIndex().column()) : nullptr;
}

void MoveGridToNextColumn(TDBGrid *Grid)
{
    try {
        if (!Grid)
            return;
        const int next = Grid->currentIndex().column() + 1;
        if (next > 0 && next < Grid->ColumnCount())
            SetCurrentColumn(Grid, next);
    } catch (...) {
    }
}

void SelectNextEditableGridField(TDBGrid *Grid, TField *Field, bool Backwards, bool Force)
{
    TField *selected = SelectedGridField(Grid);
    if (!selected)
        return;
    if (!Field) {
        Field = selected;
        if (Editable(Field) && !Force)
            return;
    } else if (Field != selected && Editable(selected) && !Force) {
        return;
    }
    const int count = Grid->ColumnCount();
    const int position = std::max(ColumnOf(Grid, Field), 0);
    int found = -1;
    if (!Backwards) {
        const int start = (position == count - 1 || Field->ReadOnly()) ? 0 : position + 1;
        for (int c = start; c < count && found < 0; ++c)
            if (Editable(Grid->ColumnField(c)))
                found = c;
    } else {
        const int start = (position == 0 || Field->ReadOnly()) ? count - 1 : position - 1;
        for (int c = start; c >= 0 && found < 0; --c)
            if (Editable(Grid->ColumnField(c)))
                found = c;
    }
    if (found >= 0) {
        try {
            SetCurrentColumn(Grid, found);
        } catch (...) {
        }
    }
}

bool IsSelectedGridField(const TDBGrid *Grid, bool Visible, bool ReadOnly, TFieldType DataType)
{
    const TField *f = SelectedGridField(Grid);
    return f && f->Visible() == Visible && f->ReadOnly() == ReadOnly && f->DataType() == DataType;
}

QStringList GridColumnsFromFields(TDataSet *DataSet)
{
    QStringList columns;
    if (!DataSet)
        return columns;
    for (TField *f : DataSet->Fields())
        if (f->Visible())
            columns << f->FieldName() + QLatin1Char('\t') + QString::number(f->DisplayWidth()) + QLatin1Char('\t') +
                           f->DisplayLabel();
    return columns;
}

void SetGridColumnsFromFields(TDataSet *DataSet, TDBGrid *Grid)
{
    const QStringList columns = GridColumnsFromFields(DataSet);
    if (columns.isEmpty() || !Grid)
        return;
    // The grid takes its columns from its data source when linked: linking it again applies the list, and the
    // current column is found again by its field's name.
    const TField *current = SelectedGridField(Grid);
    const QString currentName = current ? current->FieldName() : QString();
    TDataSource *source = Grid->DataSource();
    Grid->SetDataSource(nullptr);
    Grid->SetDataSource(source);
    // Linking sizes the columns by the fields' display widths.
    for (int c = 0; c < Grid->ColumnCount() && !currentName.isEmpty(); ++c)
        if (Grid->ColumnField(c)->FieldName().compare(currentName, Qt::CaseInsensitive) == 0)
            SetCurrentColumn(Grid, c);
    Grid->viewport()->update();
    Grid->horizontalHeader()->viewport()->update();
}

} // namespace Global
