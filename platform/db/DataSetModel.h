#pragma once

// A Qt table model over a dataset, for grids: one row per visible record, one column per visible field.

#include "platform/db/DB.h"

#include <QAbstractTableModel>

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
  // The dataset's current row as a model row (-1 when none).
  int CurrentRow() const;
  // Makes the given model row the dataset's current row.
  void SetCurrentRow(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Edits and posts the row; false (nothing raised) when the value is refused.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // The message of the last refused edit.
  const QString& LastError() const { return FLastError; }
  // Takes the columns and rows again from the dataset (after fields moved, were relabelled or resized).
  void Reset();

 Q_SIGNALS:
  void currentRowChanged(int row);

 private:
  class TLink;
  friend class TLink;
  std::unique_ptr<TLink> FLink;
  QList<TField*> FColumns;
  // The row count the views were last given.
  int FKnownRows = 0;
  QString FLastError;
};
