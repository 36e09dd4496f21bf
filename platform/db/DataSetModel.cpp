#include "platform/db/DataSetModel.h"

class TDataSetTableModel::TLink : public TDataLink {
 public:
  explicit TLink(TDataSetTableModel* model) : FModel(model) {}

 protected:
  void ActiveChanged() override { FModel->Reset(); }
  void LayoutChanged() override { FModel->Reset(); }
  void DataSetChanged() override {
    // Rows added or removed: the views learn the new count through a reset (rowCount reads the live count).
    if (!DataSet() || FModel->FKnownRows != DataSet()->RecordCount()) {
      FModel->Reset();
      return;
    }
    if (FModel->rowCount() > 0)
      Q_EMIT FModel->dataChanged(FModel->index(0, 0), FModel->index(FModel->rowCount() - 1, FModel->columnCount() - 1));
    Q_EMIT FModel->currentRowChanged(FModel->CurrentRow());
  }
  void DataSetScrolled(int) override { Q_EMIT FModel->currentRowChanged(FModel->CurrentRow()); }
  void RecordChanged(TField*) override {
    const int row = FModel->CurrentRow();
    if (row >= 0 && row < FModel->rowCount())
      Q_EMIT FModel->dataChanged(FModel->index(row, 0), FModel->index(row, FModel->columnCount() - 1));
  }

 private:
  TDataSetTableModel* FModel;
};

TDataSetTableModel::TDataSetTableModel(QObject* parent) : QAbstractTableModel(parent), FLink(std::make_unique<TLink>(this)) {}

TDataSetTableModel::~TDataSetTableModel() = default;

TDataSource* TDataSetTableModel::DataSource() const { return FLink->DataSource(); }

void TDataSetTableModel::SetDataSource(TDataSource* source) { FLink->SetDataSource(source); }

TDataSet* TDataSetTableModel::DataSet() const { return FLink->Active() ? FLink->DataSet() : nullptr; }

void TDataSetTableModel::Reset() {
  beginResetModel();
  FColumns.clear();
  if (TDataSet* ds = DataSet())
    for (TField* f : ds->Fields())
      if (f->Visible()) FColumns << f;
  FKnownRows = rowCount();
  endResetModel();
}

TField* TDataSetTableModel::FieldAt(int column) const { return FColumns.value(column, nullptr); }

int TDataSetTableModel::CurrentRow() const {
  TDataSet* ds = DataSet();
  return ds && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
}

void TDataSetTableModel::SetCurrentRow(int row) {
  TDataSet* ds = DataSet();
  if (!ds || row < 0 || row >= ds->RecordCount()) return;
  try {
    ds->SetRecNo(row + 1);
  } catch (const Exception& e) {
    FLastError = e.Message();
  }
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  TDataSet* ds = DataSet();
  return ds ? ds->RecordCount() : 0;
}

int TDataSetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColumns.size(); }

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const {
  TDataSet* ds = DataSet();
  TField* f = FieldAt(index.column());
  if (!ds || !f || !index.isValid()) return QVariant();
  try {
    switch (role) {
      case Qt::DisplayRole:
        return ds->DisplayTextAt(index.row(), f);
      case Qt::EditRole: {
        if (index.row() != ds->RecNo() - 1) return ds->ValueAt(index.row(), f);
        return f->Text();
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
    return QVariant();
  }
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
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
  try {
    if (ds->RecNo() - 1 != index.row()) ds->SetRecNo(index.row() + 1);
    ds->Edit();
    if (value.typeId() == QMetaType::QString)
      f->SetText(value.toString());
    else
      f->SetValue(value);
    ds->Post();
    FLastError.clear();
    return true;
  } catch (const Exception& e) {
    FLastError = e.Message();
    try {
      ds->Cancel();
    } catch (const Exception&) {
    }
    return false;
  }
}
