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

  // The fields the rows are ordered by, separated by ";" (as TTable's IndexFieldNames), each ascending; with
  // CaseInsensitive texts compare without regard to case. Setting it sorts the rows at once (the current row
  // kept, equal keys in their old order); posts do not move rows, so a caller that wants the order kept after
  // posting calls SortByIndex again. Empty: the order of arrival.
  void SetIndexFieldNames(const QString& names, bool caseInsensitive = false);
  const QString& IndexFieldNames() const { return FIndexFieldNames; }
  void SortByIndex();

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
  QString FIndexFieldNames;
  bool FIndexNoCase = false;
};
