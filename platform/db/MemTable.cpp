#include "platform/db/MemTable.h"

TMemTable::TMemTable() = default;

TMemTable::~TMemTable() {
  if (Active()) {
    try {
      Close();
    } catch (...) {
    }
  }
}

void TMemTable::InternalOpen() {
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
    FRows.clear();
    RereadRows();
  }
}

void TMemTable::InternalClose() { FKeptRows = FRows; }

void TMemTable::InternalPost(TRow& values, const TRow* old) {
  // Counters number themselves as in a table; the edit buffer (which OnSaveRecord reads) gets them once saved.
  TRow row = values;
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
