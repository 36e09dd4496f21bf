#pragma once

// A dataset whose rows live only in memory: structure from FieldDefs or copied from another dataset.

#include "platform/db/DB.h"

class TMemTable : public TDataSet {
 public:
  TMemTable();
  ~TMemTable() override;

  // Makes the structure from FieldDefs (replacing rows) and opens the table empty.
  void CreateTable();
  // Copies the source's rows, and its structure first when copyStructure (or when this table has none).
  // The source's position is kept.
  void LoadFromDataSet(TDataSet* source, bool copyStructure = true);
  void EmptyTable();
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool CanModify() const override { return !FReadOnly; }

  // Called for every row posted (inserted or changed), after the dataset's BeforePost; raising aborts the post.
  TDataSetNotifyEvent OnSaveRecord;

 protected:
  void InternalOpen() override;
  void InternalPost(TRow& values, const TRow* old) override;
  void InternalDelete(const TRow& row) override;
  void InternalClose() override;

 private:
  bool FReadOnly = false;
  QList<TRow> FKeptRows;  // rows kept while closed
  bool FStructureMade = false;
};
