/*
 * Presents a dataset to Qt views as a flat table, turning dataset events into model signals and
 * view edits into dataset calls. The nested link receives the events: opening, closing and layout
 * changes rebuild everything through Reset, while data changes go through Sync, which compares the
 * live row count and insert position with those last announced and picks the smallest fitting
 * signal. Row numbers count the row being inserted, so RecordAt translates them before stored
 * records are read. Edits run through setData, which first makes the row current, because fields
 * work on the dataset's current record.
 */
#include "platform/db/DataSetModel.h"

#include <algorithm>

class TDataSetTableModel::TLink : public TDataLink {
 public:
  explicit TLink(TDataSetTableModel* model) : FModel(model) {}

 protected:
  void ActiveChanged() override { FModel->Reset(); }
  void LayoutChanged() override { FModel->Reset(); }
  void DataSetChanged() override { FModel->Sync(); }
  void DataSetScrolled(int) override { Q_EMIT FModel->currentRowChanged(FModel->CurrentRow()); }
  void RecordChanged(TField*) override {
    const int row = FModel->CurrentRow();
    // CurrentRow reads the live dataset, which can be ahead of what the views were told; a row not
    // yet announced would give an invalid index.
    if (row >= 0 && row < FModel->rowCount())
      Q_EMIT FModel->dataChanged(FModel->index(row, 0), FModel->index(row, FModel->columnCount() - 1));
  }
  void EditingChanged() override {
    // The indicators in the vertical header depend on the dataset's state, so they are asked for
    // again when editing starts or ends.
    if (FModel->rowCount() > 0) Q_EMIT FModel->headerDataChanged(Qt::Vertical, 0, FModel->rowCount() - 1);
  }
  void UpdateData() override {
    if (FModel->OnUpdateData) FModel->OnUpdateData();
  }

 private:
  // Not owned: the model owns this link and so outlives it.
  TDataSetTableModel* FModel;
};

namespace {

// A row being inserted is not yet in RecordCount, so 5 records and a new row make 6.
int LiveRows(TDataSet* ds) { return ds ? ds->RecordCount() + (ds->State() == dsInsert ? 1 : 0) : 0; }

}  // namespace

TDataSetTableModel::TDataSetTableModel(QObject* parent) : QAbstractTableModel(parent), FLink(std::make_unique<TLink>(this)) {}

// Defined here because the unique_ptr needs the complete TLink to delete it, and the header only
// declares that class.
TDataSetTableModel::~TDataSetTableModel() = default;

TDataSource* TDataSetTableModel::DataSource() const { return FLink->DataSource(); }

void TDataSetTableModel::SetDataSource(TDataSource* source) { FLink->SetDataSource(source); }

// A closed dataset gives nullptr just like a missing one, so callers need a single test.
TDataSet* TDataSetTableModel::DataSet() const { return FLink->Active() ? FLink->DataSet() : nullptr; }

void TDataSetTableModel::Reset() {
  // A depth count rather than a flag: Sync may call Reset while holding it, and Changing must stay
  // true until the outer one ends.
  TChanging hold(FChanging);
  beginResetModel();
  // Cleared even when no dataset is open, so no field pointers of a closed dataset are kept.
  FColumns.clear();
  if (TDataSet* ds = DataSet())
    for (TField* f : ds->Fields())
      if (f->Visible()) FColumns << f;
  FKnownRows = LiveRows(DataSet());
  FKnownInsertRow = InsertRow();
  endResetModel();
}

void TDataSetTableModel::Sync() {
  const TChanging hold(FChanging);
  TDataSet* ds = DataSet();
  const int rows = LiveRows(ds);
  const int inserting = InsertRow();
  // Fields shown or hidden since: the columns are taken again with the rows.
  QList<TField*> shown;
  if (ds)
    for (TField* f : ds->Fields())
      if (f->Visible()) shown << f;
  // The lists are compared by pointer and order, so a moved field also leads to a full reset.
  if (!ds || shown != FColumns) {
    Reset();
  } else if (FKnownInsertRow < 0 && inserting >= 0 && rows == FKnownRows + 1) {
    // A new row: the rows below it move down, the current cell keeps its column.
    beginInsertRows(QModelIndex(), inserting, inserting);
    // Both known values change between the begin and end calls, as Qt expects rowCount to give the
    // old count before and the new one after. With 5 rows and an insert at 2, row 2 is announced
    // and the count becomes 6.
    FKnownRows = rows;
    FKnownInsertRow = inserting;
    endInsertRows();
  } else if (FKnownInsertRow >= 0 && inserting < 0 && rows == FKnownRows - 1) {
    // A new row given up.
    beginRemoveRows(QModelIndex(), FKnownInsertRow, FKnownInsertRow);
    FKnownRows = rows;
    FKnownInsertRow = -1;
    endRemoveRows();
  } else if (rows != FKnownRows) {
    // Any other change in count, such as a deleted record, does not say which rows went, so
    // everything is taken again.
    Reset();
  } else {
    // The same rows (a new row posted stays where it was shown).
    FKnownInsertRow = inserting;
    if (FKnownRows > 0 && columnCount() > 0) Q_EMIT dataChanged(index(0, 0), index(FKnownRows - 1, columnCount() - 1));
  }
  // Sent while the hold is still in force, so listeners see Changing as true.
  Q_EMIT currentRowChanged(CurrentRow());
}

TField* TDataSetTableModel::FieldAt(int column) const { return FColumns.value(column, nullptr); }

int TDataSetTableModel::InsertRow() const {
  TDataSet* ds = DataSet();
  // The upper bound is the view's size, one past the last record, which places the new row at the
  // end.
  return ds && ds->State() == dsInsert ? std::clamp(ds->FInsertPos, 0, int(ds->FView.size())) : -1;
}

int TDataSetTableModel::RecordAt(int row) const {
  TDataSet* ds = DataSet();
  if (!ds || row < 0) return -1;
  const int inserting = InsertRow();
  if (row == inserting) return -1;
  // With a new row at 2, rows 0 and 1 show records 0 and 1, row 2 has none, and row 3 shows record
  // 2.
  const int record = inserting >= 0 && row > inserting ? row - 1 : row;
  return record < ds->RecordCount() ? record : -1;
}

int TDataSetTableModel::CurrentRow() const {
  TDataSet* ds = DataSet();
  if (!ds) return -1;
  if (ds->State() == dsInsert) return InsertRow();
  // RecNo counts from 1, model rows from 0.
  return !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
}

void TDataSetTableModel::Refused(const Exception& e) {
  FLastError = e.Message();
  FLastAborted = dynamic_cast<const EAbort*>(&e) != nullptr;
}

bool TDataSetTableModel::SetCurrentRow(int row) {
  TDataSet* ds = DataSet();
  const int record = RecordAt(row);
  // The inserted row, a row out of range and the row already current need no move, which counts as
  // success.
  if (!ds || record < 0 || row == CurrentRow()) return true;
  // The record is found again by its bookmark after the row left is posted (a new row above it moves it down).
  const TBookmark target = ds->RowId(ds->FRows[ds->FView[record]]);
  try {
    ds->CheckBrowseMode();
    // If the post made the record disappear, the nearest position still in range is taken instead;
    // the 1 added turns the index into a RecNo.
    if (ds->BookmarkValid(target))
      ds->GotoBookmark(target);
    else
      ds->SetRecNo(std::min(record + 1, ds->RecordCount()));
    FLastError.clear();
    FLastAborted = false;
    return true;
  } catch (const Exception& e) {
    Refused(e);
    return false;
  }
}

QVariant TDataSetTableModel::ValueAt(int row, TField* field) const {
  TDataSet* ds = DataSet();
  if (!ds || !field || row < 0) return QVariant();
  if (row == CurrentRow() && (ds->State() == dsInsert || ds->State() == dsEdit)) return field->Value();
  return ds->ValueAt(RecordAt(row), field);
}

// The announced count, not the live one: views must not see it change outside a begin and end
// pair. A valid parent has no children, as the table is flat.
int TDataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FKnownRows; }

int TDataSetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColumns.size(); }

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const {
  TDataSet* ds = DataSet();
  TField* f = FieldAt(index.column());
  // Views may still ask for rows the dataset has already lost but Sync has not yet announced;
  // those come back empty.
  if (!ds || !f || !index.isValid() || index.row() >= LiveRows(ds)) return QVariant();
  // The row being edited or inserted shows what is typed (the fields read the edit buffer).
  const bool typed = index.row() == CurrentRow() && (ds->State() == dsInsert || ds->State() == dsEdit);
  try {
    switch (role) {
      case Qt::DisplayRole:
        return typed ? f->DisplayText() : ds->DisplayTextAt(RecordAt(index.row()), f);
      case Qt::EditRole: {
        // The current row gives its text even when only browsed, the same text setData compares
        // with to detect an unchanged value.
        if (typed || index.row() == CurrentRow()) return f->Text();
        return ds->ValueAt(RecordAt(index.row()), f);
      }
      case Qt::TextAlignmentRole:
        switch (f->DataType()) {
          case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftFloat: case ftCurrency:
          case ftBCD:
            return int(Qt::AlignRight | Qt::AlignVCenter);
          default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
      default:
        return QVariant();
    }
  } catch (const Exception&) {
    // Views call this while painting, and an exception must not travel through Qt's event
    // handling, so the cell stays empty.
    return QVariant();
  }
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
    // The indicator: the current row, the row in edit, the row being inserted.
    TDataSet* ds = DataSet();
    // An empty string, since the base class would number the rows.
    if (!ds || section != CurrentRow()) return QString();
    if (ds->State() == dsInsert) return QStringLiteral("*");
    if (ds->State() == dsEdit) return QStringLiteral("I");
    return QStringLiteral("\u25B6");
  }
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  TField* f = FieldAt(section);
  if (!f) return QVariant();
  // A "~" breaks a title into two lines.
  return QString(f->DisplayLabel()).replace(QLatin1Char('~'), QLatin1Char('\n'));
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = QAbstractTableModel::flags(index);
  TField* f = FieldAt(index.column());
  TDataSet* ds = DataSet();
  // A lookup column is typed into only when its field says where the text goes (OnSetText).
  const bool typed = f && (f->FieldKind() == fkData || (f->FieldKind() == fkLookup && f->OnSetText));
  if (typed && ds && !f->ReadOnly() && ds->CanModify()) fl |= Qt::ItemIsEditable;
  return fl;
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  TDataSet* ds = DataSet();
  TField* f = FieldAt(index.column());
  if (!ds || !f || role != Qt::EditRole) return false;
  // If leaving the old row is refused, nothing is written and LastError keeps the reason
  // SetCurrentRow recorded.
  if (index.row() != CurrentRow() && !SetCurrentRow(index.row())) return false;
  try {
    // Typed text is held to what the field may hold before anything is written.
    if (value.typeId() == QMetaType::QString && f->FieldKind() == fkData) {
      const QString refusal = InputRanges::FieldRefusal(*f, value.toString());
      // Caught below, so the caller gets false and the message in LastError; a browsed row has not
      // entered edit by then.
      if (!refusal.isEmpty()) throw EDatabaseError(refusal);
    }
    if (ds->State() != dsEdit && ds->State() != dsInsert) {
      // Text is compared with the field's text, other values with its stored value; a null field
      // never equals a value that is not text.
      const bool same = value.typeId() == QMetaType::QString ? value.toString() == f->Text()
                                                             : !f->IsNull() && f->Value() == value;
      if (same) {
        FLastError.clear();
        FLastAborted = false;
        return true;
      }
      ds->Edit();
    }
    if (value.typeId() == QMetaType::QString)
      f->SetText(value.toString());
    else
      f->SetValue(value);
    FLastError.clear();
    FLastAborted = false;
    return true;
  } catch (const Exception& e) {
    Refused(e);
    return false;
  }
}
