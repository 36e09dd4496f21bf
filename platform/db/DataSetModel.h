#pragma once

// A Qt table model over a dataset, for grids: one row per visible record, one column per visible field, and the row
// being inserted at its place (before the record it was inserted at, or last after Append).

#include "platform/db/DB.h"

#include <QAbstractTableModel>

#include <functional>
#include <memory>

class TDataSetTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TDataSetTableModel(QObject* parent = nullptr);
  ~TDataSetTableModel() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* source);
  TDataSet* DataSet() const;
  // The field shown in a column (visible fields in order); nullptr when out of range.
  TField* FieldAt(int column) const;
  // The dataset's current row as a model row (-1 when none); while inserting, the row being inserted.
  int CurrentRow() const;
  // Makes the given model row the dataset's current row. Leaving a row in edit or insert posts it (an untouched new
  // row is dropped); false, with LastError set, when that is refused.
  bool SetCurrentRow(int row);
  // The model row of the row being inserted; -1 when none.
  int InsertRow() const;
  // The dataset's record (from 0, in its order) a model row shows; -1 for the row being inserted or out of range.
  int RecordAt(int row) const;
  // A field's value on a model row as stored, or as typed on the row being edited or inserted.
  QVariant ValueAt(int row, TField* field) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Puts the value into the row, putting the dataset into edit (the row is posted when it is left); false (nothing
  // raised) when the value is refused. A value equal to the stored one leaves a browsed row as it is.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // The message of the last refused edit; LastAborted when the refusal was a silent abort (nothing to show).
  const QString& LastError() const { return FLastError; }
  bool LastAborted() const { return FLastAborted; }
  // The dataset is about to post: a view writes its open cell editor into the record; what it raises stops the post.
  std::function<void()> OnUpdateData;
  // While the views are told of new, dropped or changed rows (their current cell may move on its own then).
  bool Changing() const { return FChanging > 0; }
  // Takes the columns and rows again from the dataset (after fields moved, were relabelled or resized).
  void Reset();

 Q_SIGNALS:
  void currentRowChanged(int row);

 private:
  class TLink;
  friend class TLink;
  std::unique_ptr<TLink> FLink;
  QList<TField*> FColumns;
  // The row count and the row being inserted the views were last given.
  int FKnownRows = 0;
  int FKnownInsertRow = -1;
  int FChanging = 0;
  struct TChanging {
    explicit TChanging(int& depth) : FDepth(depth) { ++FDepth; }
    ~TChanging() { --FDepth; }
    TChanging(const TChanging&) = delete;
    TChanging& operator=(const TChanging&) = delete;
    int& FDepth;
  };
  QString FLastError;
  bool FLastAborted = false;
  void Refused(const Exception& e);
  // Tells the views what changed since they last heard: an inserted or dropped new row, or everything.
  void Sync();
};
