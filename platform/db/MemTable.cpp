/*
 * Keeps a dataset's rows in two lists with no storage behind them: FRows while the table is open,
 * FKeptRows while it is closed. Opening builds FColumns from FieldDefs and copies the kept rows
 * in; closing copies them back, so code that drops the kept rows has to close the table first or
 * clear FRows as well. LoadFromDataSet goes through Append and Post, so counters and OnSaveRecord
 * apply to copied rows too. Sorting is a separate pass over FRows.
 */
#include "platform/db/MemTable.h"

#include <algorithm>

TMemTable::TMemTable() = default;

// Closing here lets InternalClose of this class run; a base destructor would no longer reach it.
// An exception leaving a destructor ends the program, so it is swallowed.
TMemTable::~TMemTable() {
  if (Active()) {
    try {
      Close();
    } catch (...) {
    }
  }
}

void TMemTable::InternalOpen() {
  // Passed on the first open only; later opens find the flag set and keep the rows saved by
  // InternalClose.
  if (!FStructureMade) {
    if (FieldDefs().Count() == 0)
      throw EDatabaseError(QStringLiteral("%1: the memory table has no field definitions").arg(FName));
    FStructureMade = true;
    FKeptRows.clear();
  }
  FColumns.clear();
  for (int i = 0; i < FieldDefs().Count(); ++i) {
    const TFieldDef& d = FieldDefs()[i];
    TColumnDesc c;
    c.Name = d.Name;
    c.Type = d.DataType;
    c.Size = d.Size;
    c.Required = d.Required;
    c.ReadOnly = d.DataType == ftAutoInc;
    FColumns.push_back(c);
  }
  ForgetCursor();
  FRows = FKeptRows;
  for (TRow& r : FRows) r.Id = NewRowId();
}

void TMemTable::CreateTable() {
  if (Active()) Close();
  FKeptRows.clear();
  FStructureMade = true;
  Open();
}

void TMemTable::EmptyTable() {
  FKeptRows.clear();
  if (Active()) {
    CheckBrowseMode();
    ForgetCursor();
    FRows.clear();
    RereadRows();
  }
}

void TMemTable::InternalClose() { FKeptRows = FRows; }

void TMemTable::InternalPost(TRow& values, const TRow* old) {
  // Counters number themselves as in a table; the edit buffer (which OnSaveRecord reads) gets them once saved.
  TRow row = values;
  // The next number is one above the highest present, and at least 1: an empty table gives 1, rows
  // 3 and 7 give 8. Edits, and new rows that bring their own number, keep what they have.
  for (size_t c = 0; c < FColumns.size(); ++c) {
    if (FColumns[c].Type != ftAutoInc || old || !row.V[int(c)].isNull()) continue;
    int next = 1;
    for (const TRow& r : FRows) next = std::max(next, r.V[int(c)].toInt() + 1);
    row.V[int(c)] = next;
  }
  if (OnSaveRecord) OnSaveRecord(this);
  values = row;
}

void TMemTable::InternalDelete(const TRow&) {}

void TMemTable::LoadFromDataSet(TDataSet* source, bool copyStructure) {
  if (!source) return;
  const bool wasActive = source->Active();
  if (!wasActive) source->Open();
  if (copyStructure || FieldDefs().Count() == 0) {
    if (Active()) Close();
    FieldDefs().Clear();
    for (TField* f : source->Fields()) {
      if (f->FieldKind() != fkData) continue;
      FieldDefs().Add(f->FieldName(), f->DataType(), f->DataType() == ftString ? f->Size() : 0, false);
    }
    FStructureMade = true;
    FKeptRows.clear();
  }
  if (!Active()) Open();
  const TBookmark mark = source->GetBookmark();
  source->DisableControls();
  DisableControls();
  try {
    source->First();
    while (!source->Eof()) {
      Append();
      for (TField* f : Fields()) {
        if (f->FieldKind() != fkData) continue;
        TField* from = source->FindField(f->FieldName());
        if (!from) continue;
        // InternalOpen makes counter columns read-only; the flag is lifted so they take the
        // source's number, which InternalPost then keeps unless it is null.
        const bool ro = f->ReadOnly();
        f->SetReadOnly(false);
        f->SetValue(from->Value());
        f->SetReadOnly(ro);
      }
      Post();
      source->Next();
    }
  } catch (...) {
    EnableControls();
    source->EnableControls();
    throw;
  }
  if (mark && source->BookmarkValid(mark)) source->GotoBookmark(mark);
  EnableControls();
  source->EnableControls();
  First();
}

void TMemTable::SetIndexFieldNames(const QString& names, bool caseInsensitive) {
  FIndexFieldNames = names;
  FIndexNoCase = caseInsensitive;
  if (Active()) SortByIndex();
}

void TMemTable::SortByIndex() {
  if (!Active() || FIndexFieldNames.trimmed().isEmpty()) return;
  CheckBrowseMode();
  // Names are resolved before any row moves, so an unknown field raises with the order unchanged.
  std::vector<int> slots;
  for (const QString& part : FIndexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString name = part.trimmed();
    int slot = -1;
    for (size_t i = 0; i < FColumns.size() && slot < 0; ++i)
      if (FColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0) slot = int(i);
    if (slot < 0) throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(FName, name));
    slots.push_back(slot);
  }
  const Qt::CaseSensitivity cs = FIndexNoCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
  // Nulls come first and equal each other. If either value is text, both compare as text, where
  // "10" precedes "9"; otherwise as numbers, where 9 precedes 10.
  auto compare = [&](const QVariant& a, const QVariant& b) -> int {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
      return a.toString().compare(b.toString(), cs);
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
  };
  const TRow* current = CurrentRow();
  // The id is taken before the sort, as the pointer may lead to another row afterwards.
  const qint64 keep = current ? current->Id : 0;
  ForgetCursor();
  std::stable_sort(FRows.begin(), FRows.end(), [&](const TRow& a, const TRow& b) {
    for (int slot : slots) {
      const int c = compare(RowValue(a, slot), RowValue(b, slot));
      if (c != 0) return c < 0;
    }
    return false;
  });
  RebuildView(keep);
  DataEvent(deDataSetChange);
}
