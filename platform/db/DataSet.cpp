/*
 * Holds the rows of an opened result in memory and runs browsing, filtering, editing and searching
 * over them. FView lists the indexes of the FRows entries that pass the filter and FCur is a
 * position in FView, so the current row is FRows[FView[FCur]]. A row's values sit in its variant
 * list V or, while V is empty, in record Rec of the flat store. Edit and Insert work on FEditRow,
 * which Post puts into FRows and Cancel drops. Data events carry changes to the data sources,
 * which turn them into calls on their links.
 */
#include "platform/db/DB.h"
#include "platform/db/FilterExpr.h"

using namespace SysUtils;

namespace {

// Whether the row store keeps a value as the variant holds it (a field's stored forms all are).
bool StoreHolds(const QVariant& v) {
  // SetFieldValue writes an inserted row's value straight into the store when this is true; any
  // other form moves the row to variants first.
  return TRowStore::IsNullValue(v) || TRowStore::HoldsPlain(v) || TRowStore::Holds<QString>(v) ||
         TRowStore::Holds<QByteArray>(v);
}

// Names are separated by semicolons and trimmed, and blank parts are dropped: "ID; NAME;" gives
// "ID" and "NAME". Callers count the result, so a trailing semicolon does not turn one name into
// two.
QStringList SplitFieldNames(const QString& names) {
  QStringList out;
  for (const QString& n : names.split(';', Qt::SkipEmptyParts)) {
    const QString t = n.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

}  // namespace

TDataSet::TDataSet() {
  FFields.FDataSet = this;
  FFieldDefs.FDataSet = this;
}

TDataSet::~TDataSet() {
  // Sources may outlive the dataset, and both State() and SetDataSet() of a source follow this
  // pointer.
  for (TDataSource* s : FDataSources) s->FDataSet = nullptr;
  // The list has plain pointers to fields owned by FOwnedFields and FDefaultFields, so it is
  // emptied before those members go.
  FFields.FList.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and closing

void TDataSet::SetActive(bool value) {
  if (value == Active()) return;
  if (value) {
    if (BeforeOpen) BeforeOpen(this);
    FState = dsOpening;
    try {
      ClearBuffers();
      InternalOpen();
      // Binding needs the columns that InternalOpen filled in, and CalculateRow needs the slots
      // and the FHasCalcFields flag that binding sets, so these steps keep this order.
      BindFields();
      if (FHasCalcFields)
        for (TRow& r : FRows) CalculateRow(r);
      FState = dsBrowse;
      // Still inside the try: a filter that fails on some row undoes the whole opening.
      RebuildView();
    } catch (...) {
      // A failed opening ends closed, with no rows and no default fields, and neither AfterOpen
      // nor the state event is reached.
      FState = dsInactive;
      ClearBuffers();
      FFields.FList.clear();
      FDefaultFields.clear();
      FKeptFields.clear();
      throw;
    }
    // An empty view has position -1 with both FBof and FEof true; otherwise the first row is
    // current with FBof true.
    FCur = FView.isEmpty() ? -1 : 0;
    FBof = true;
    FEof = FView.isEmpty();
    DataEvent(deUpdateState);
    if (AfterOpen) AfterOpen(this);
    if (AfterScroll) AfterScroll(this);
  } else {
    if (BeforeClose) BeforeClose(this);
    // The state changes before the rows go, so code called from here on finds the dataset inactive
    // rather than browsing an empty buffer.
    FState = dsInactive;
    InternalClose();
    ClearBuffers();
    // The default field objects live on in FKeptFields after this, where BindFields can pick them
    // up at the next opening.
    FFields.FList.clear();
    // Swapped, not moved, so that both lists keep their room for the next opening.
    FKeptFields.clear();
    std::swap(FKeptFields, FDefaultFields);
    FBof = FEof = true;
    DataEvent(deUpdateState);
    if (AfterClose) AfterClose(this);
  }
}

void TDataSet::Open() { SetActive(true); }
void TDataSet::Close() { SetActive(false); }

// Rows, store, view and edit row refer to one another by index (FView into FRows, Rec into
// FStore), so they are emptied together. The cursor goes first because it refers to cells of the
// store.
void TDataSet::ClearBuffers() {
  ForgetCursor();
  FSpareValues = TRowVariants();
  FRows.clear();
  FStore.Clear();
  FView.clear();
  // Closing clears the buffers and the next opening clears them again. Without this test the
  // second call would replace the remembered columns with an empty list.
  if (!FColumns.empty()) {
    FLastColumns.clear();
    FLastColumns.swap(FColumns);
  }
  FCur = -1;
  FEditRow = TRow();
  FInsertInStore = false;
  FSpareRec = -1;
  FModified = false;
  NewRowRound();
}

// Ids restart at 1 in FRows order and the row being edited takes the next number: with three
// buffered rows it gets 4. An edit row with Id 0 is not in use and stays at 0.
void TDataSet::RenumberRows() {
  ++FRowRound;
  FNextRowId = 0;
  for (TRow& r : FRows) r.Id = ++FNextRowId;
  if (FEditRow.Id != 0) FEditRow.Id = ++FNextRowId;
}

// Gives each field its slot in a row. Columns, hidden ones included, take the first slots and
// calculated and lookup fields follow: five columns and two calculated fields give slots 0 to 4,
// then 5 and 6, and an FSlotCount of 7.
void TDataSet::BindFields() {
  ForgetCursor();
  FFields.FList.clear();
  // Reached when the fields are bound again without a close, as RereadRows does: the fields now in
  // use become the candidates for reuse.
  if (!FDefaultFields.empty()) {
    FKeptFields.clear();
    std::swap(FKeptFields, FDefaultFields);
  }
  // One persistent data field is enough to turn default fields off; a column without a persistent
  // field then keeps its slot but has no field.
  bool persistentData = false;
  for (const auto& f : FOwnedFields)
    if (f->FieldKind() == fkData) persistentData = true;

  // The result's columns take the first slots, each its own place.
  int slot = int(FColumns.size());

  // Names match without regard to case, hidden columns are passed over, and the first of several
  // equal names wins.
  auto findColumn = [&](const QString& name) -> int {
    for (size_t i = 0; i < FColumns.size(); ++i)
      if (!FColumns[i].Hidden && FColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  };

  if (persistentData) {
    for (const auto& f : FOwnedFields) {
      if (f->FieldKind() != fkData) continue;
      const int c = findColumn(f->FieldName());
      // During an opening this ends in the catch block of SetActive, which closes the dataset
      // again.
      if (c < 0) throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(FName, f->FieldName()));
      f->FSlot = c;
      f->FFieldNo = c + 1;
      f->SetOrigin(FColumns[size_t(c)].Origin);
    }
  } else {
    // The last opening's fields, in their order, serve the same columns again when nothing was set on them: what
    // differs between openings (slot, origin, the column's flags) is set on them as on a new one.
    size_t kept = 0;
    FDefaultFields.reserve(FColumns.size());
    for (size_t i = 0; i < FColumns.size(); ++i) {
      const TColumnDesc& c = FColumns[i];
      // A hidden column gets no field but still uses up its slot, which is why slots below come
      // from i and not from the number of fields made.
      if (c.Hidden) continue;
      TDefaultField d;
      // Candidates are taken by position: the second visible column is tried against the second
      // kept field and no other. A field that does not fit is used up all the same and a new one
      // is made.
      if (kept < FKeptFields.size()) {
        TDefaultField& k = FKeptFields[kept++];
        // FSize is compared with FMadeSize as well, so a field whose size was changed after it was
        // made is not reused.
        if (k.Type == c.Type && k.Size == c.Size && k.Field->FSize == k.Field->FMadeSize &&
            TColumnDesc::SameString(k.Field->FFieldName, c.Name) && k.Field->AsMade())
          d = std::move(k);
      }
      if (!d.Field) {
        d = {MakeField(c.Type, c.Name, c.Size), c.Type, c.Size, false, false};
        // The flags a new field starts with are remembered apart from the column's flags, so they
        // can be combined afresh at a later opening.
        d.ReadOnly = d.Field->ReadOnly();
        d.Required = d.Field->Required();
        d.Field->FMadeSize = d.Field->FSize;
      }
      TField* f = d.Field.get();
      f->FDataSet = this;
      f->FSlot = int(i);
      f->FFieldNo = int(i) + 1;
      if (!TColumnDesc::SameString(f->FOrigin, c.Origin)) f->SetOrigin(c.Origin);
      // Worked out from the field's own starting flag and this opening's column, so a reused field
      // does not stay read-only because an earlier result's column was.
      f->SetReadOnly(d.ReadOnly || c.ReadOnly);
      f->SetRequired(d.Required || c.Required);
      FDefaultFields.push_back(std::move(d));
    }
  }
  FKeptFields.clear();
  FHasCalcFields = false;
  for (const auto& f : FOwnedFields) {
    if (f->FieldKind() == fkData) continue;
    // These slots lie past the store's columns. FFieldNo 0 marks a field without a column, as
    // columns count from 1.
    f->FSlot = slot++;
    f->FFieldNo = 0;
    FHasCalcFields = true;
  }
  FSlotCount = slot;
  // Field order: result columns first (or the persistent order), then calculated and lookup fields.
  if (persistentData) {
    for (const auto& f : FOwnedFields) FFields.FList.push_back(f.get());
  } else {
    for (const auto& d : FDefaultFields) FFields.FList.push_back(d.Field.get());
    // No owned field is a data field in this branch, so this adds just the calculated and lookup
    // ones.
    for (const auto& f : FOwnedFields) FFields.FList.push_back(f.get());
  }
  // Rows just read are all in the flat store and have no variants to widen.
  if (FStore.RecordCount() != FRows.size())
    for (TRow& r : FRows)
      if (!r.V.isEmpty()) r.V.resize(FSlotCount);
}

// Turns a flat row into one with a variant for each slot. Once V is filled, readers such as
// FieldIsNull go by V and no longer look at the store record. A row that already has variants is
// left alone, so repeated calls are harmless to edited values.
void TDataSet::Materialize(TRow& row) const {
  ForgetCursor();
  if (!row.V.isEmpty() || FSlotCount == 0) return;
  row.V.resize(FSlotCount);
  // A row without a store record keeps the nulls it was just given.
  if (row.Rec < 0) return;
  // The store may be narrower than the row: with a width of 5 and 7 slots, slots 5 and 6 stay null
  // for calculated fields.
  const int width = std::min(FStore.Width(), FSlotCount);
  for (int c = 0; c < width; ++c) row.V[c] = FStore.Value(row.Rec, c);
}

std::unique_ptr<TField> TDataSet::MakeField(TFieldType type, const QString& name, int size) {
  return CreateFieldOfType(type, name, size);
}

// Fetches the rows again without leaving the current state or running the open and close events.
// While the columns stay the same the field objects and their slots are kept, so pointers held to
// them remain good.
void TDataSet::RereadRows() {
  const std::vector<TColumnDesc> before = FColumns;
  const int slots = FSlotCount;
  EditRowToVariants();  // a row being inserted keeps its values as the store goes
  // Must follow EditRowToVariants, which may have just noted a spare record in the store that is
  // emptied below.
  FSpareRec = -1;
  ForgetCursor();
  InternalClose();
  FRows.clear();
  FStore.Clear();
  FView.clear();
  FCur = -1;
  FColumns.clear();
  NewRowRound();
  InternalOpen();
  // A different number of columns, or a changed name, type or hidden flag, makes the fields bind
  // again; otherwise the old slot numbers still fit.
  bool same = before.size() == FColumns.size();
  for (size_t i = 0; same && i < before.size(); ++i)
    same = before[i].Name == FColumns[i].Name && before[i].Type == FColumns[i].Type && before[i].Hidden == FColumns[i].Hidden;
  if (same) {
    for (TRow& r : FRows)
      if (!r.V.isEmpty()) r.V.resize(slots);
  } else {
    BindFields();
  }
  if (FHasCalcFields)
    for (TRow& r : FRows) CalculateRow(r);
  RebuildView();
  // RebuildView has put the position on the first row; InternalRefresh moves it back to the former
  // row afterwards.
  FBof = true;
  FEof = FView.isEmpty();
  DataEvent(deDataSetChange);
}

// Built from the columns now held, without the hidden ones. A size is passed on for strings and is
// 0 for other types.
void TDataSet::InternalInitFieldDefs() {
  FFieldDefs.Clear();
  for (const TColumnDesc& c : FColumns)
    if (!c.Hidden) FFieldDefs.Add(c.Name, c.Type, c.Type == ftString ? c.Size : 0, c.Required);
}

void TFieldDefs::Update() {
  if (FDataSet) FDataSet->InternalInitFieldDefs();
  FUpdated = true;
}

void TIndexDefs::Update() {
  if (FDataSet) FDataSet->InternalUpdateIndexDefs();
  FUpdated = true;
}

// Fills the calculated slots of one row: they are made null, lookups are resolved, then
// OnCalcFields runs, so the handler can already read lookup results. FCalcRow and dsCalcFields
// make SetFieldValue write into this row instead of the edit row.
void TDataSet::CalculateRow(TRow& row) {
  if (!FHasCalcFields) return;
  Materialize(row);  // forgets the cursor
  for (const auto& f : FOwnedFields)
    if (f->FieldKind() != fkData && f->FSlot >= 0 && f->FSlot < row.V.size()) row.V[f->FSlot] = QVariant();
  // Calculation also runs in the middle of an edit, from SetFieldValue, so the former state
  // (dsEdit, say) has to come back, also after an exception.
  const TDataSetState saved = FState;
  TRow* savedCalc = FCalcRow;
  FCalcRow = &row;
  FState = dsCalcFields;
  try {
    for (const auto& f : FOwnedFields) {
      if (f->FieldKind() != fkLookup) continue;
      QVariant v;
      // When nothing is found the slot keeps the null set above, so no value from an earlier
      // calculation shows through.
      if (LookupValue(f.get(), row, v)) row.V[f->FSlot] = v;
    }
    if (OnCalcFields) OnCalcFields(this);
  } catch (...) {
    FState = saved;
    FCalcRow = savedCalc;
    throw;
  }
  FState = saved;
  FCalcRow = savedCalc;
}

// Finds the matching row in the lookup dataset without moving its position. The search runs over
// that dataset's view, so rows its filter hides are not found. False leaves the field null.
bool TDataSet::LookupValue(TField* f, const TRow& row, QVariant& out) {
  TDataSet* src = f->LookupDataSet();
  if (!src || !src->Active()) return false;
  QVariantList keys;
  for (const QString& k : SplitFieldNames(f->KeyFields())) {
    TField* kf = FindField(k);
    if (!kf || kf->FSlot < 0) return false;
    // Keys are read from the given row by slot, since the row being calculated need not be the
    // current one.
    keys << RowValue(row, kf->FSlot);
  }
  QList<TField*> srcFields;
  for (const QString& k : SplitFieldNames(f->LookupKeyFields())) srcFields << src->FieldByName(k);
  // Two key fields against one lookup key field cannot be paired, so there is no result.
  if (srcFields.size() != keys.size() || keys.isEmpty()) return false;
  const int at = src->FindRow(srcFields, keys, {});
  if (at < 0) return false;
  TField* result = src->FieldByName(f->LookupResultField());
  out = src->RowValue(src->FRows[src->FView[at]], result->FSlot);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The view: rows passing the filter

bool TDataSet::RecordVisible(const TRow& row) {
  // Decides whether a row enters the view. The filter text is tested first and OnFilterRecord is
  // asked about rows the text accepted, so a row must pass both.
  if (!FFiltered) return true;
  if (!FFilterProgram && !FFilterText.trimmed().isEmpty()) FFilterProgram = FilterExpr::Compile(FFilterText);
  const TRow* saved = FTempRow;
  // While FTempRow is set FindCursor sets up no cursor, so a field read in the handler is not
  // answered from the current row's cells.
  FTempRow = &row;
  bool accept = true;
  try {
    if (FFilterProgram) {
      accept = FilterExpr::Evaluate(
          *FFilterProgram,
          [&](const QString& name, TFieldType& type) -> QVariant {
            TField* f = FieldByName(name);
            type = f->DataType();
            return RowValue(row, f->FSlot);
          },
          FFilterOptions);
    }
    if (accept && OnFilterRecord) {
      const TDataSetState s = FState;
      // In dsFilter SetFieldValue refuses to write, so a handler cannot change the rows it is
      // judging.
      FState = dsFilter;
      try {
        OnFilterRecord(this, accept);
      } catch (...) {
        FState = s;
        throw;
      }
      FState = s;
    }
  } catch (...) {
    FTempRow = saved;
    throw;
  }
  FTempRow = saved;
  return accept;
}

// Lists the visible rows anew and settles FCur. A keepId other than 0 asks for the row with that
// Id to become current if it is visible. FBof, FEof and the events are left to the caller.
void TDataSet::RebuildView(qint64 keepId) {
  ForgetCursor();
  int keepAt = -1;
  if (!FFiltered) {
    // Every row, in order.
    FView.SetAll(FRows.size());
    if (keepId)
      for (int i = 0; i < FRows.size() && keepAt < 0; ++i)
        if (FRows[i].Id == keepId) keepAt = i;
  } else {
    FView.clear();
    FView.reserve(FRows.size());
    for (int i = 0; i < FRows.size(); ++i) {
      if (!RecordVisible(FRows[i])) continue;
      // FView.size() before the push is the position this row is about to take.
      if (keepId && FRows[i].Id == keepId) keepAt = FView.size();
      FView.push_back(i);
    }
  }
  if (keepAt >= 0)
    FCur = keepAt;
  else if (FCur >= FView.size())
    FCur = FView.size() - 1;
  else if (FCur < 0 && !FView.isEmpty())
    FCur = 0;
  // Covers an empty view in each of the cases above, so FCur is -1 exactly when there is no row to
  // stand on.
  if (FView.isEmpty()) FCur = -1;
}

void TDataSet::SetFilter(const QString& v) {
  auto program = FilterExpr::Compile(v);  // raises for text it cannot read, before anything changes
  const QString oldText = FFilterText;
  auto oldProgram = FFilterProgram;
  FFilterText = v;
  FFilterProgram = program;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    try {
      // Text that compiles can still fail when evaluated on a row. The old text and program are
      // then put back as a pair and the view is built again from them.
      RebuildView();
    } catch (...) {
      FFilterText = oldText;
      FFilterProgram = oldProgram;
      RebuildView();
      throw;
    }
    First();
  }
}

void TDataSet::SetFiltered(bool v) {
  if (v == FFiltered) return;
  FFiltered = v;
  if (Active()) {
    // A pending edit is settled before the rebuild, because FInsertPos and FCur are positions in
    // the view that is about to change.
    CheckBrowseMode();
    RebuildView();
    First();
  }
}

void TDataSet::SetFilterOptions(TFilterOptions v) {
  // The options are passed in at evaluation, so the compiled program stays as it is and just the
  // view is built again.
  FFilterOptions = v;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    RebuildView();
    First();
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Values

QVariant TDataSet::FieldRawFound(const TField* f) const {
  // A field that is not bound to a slot reads as null.
  if (f->FSlot < 0) return QVariant();
  FindCursor();
  if (CursorHolds(f->FSlot)) return TRowStore::Value(FCursor.Cells, f->FSlot);
  const TRow* row = FieldRow();
  return row ? RowValue(*row, f->FSlot) : QVariant();
}

// Remembers the current row's store cells for quick field reads. Width 0 means no cursor, which is
// the outcome outside browsing, during a row filter, and for rows with variants, whose values are
// not taken from the store.
void TDataSet::FindCursor() const {
  FCursor.Width = 0;
  if (FState != dsBrowse || FTempRow) return;
  const TRow* row = CurrentRow();
  if (!row || !row->V.isEmpty() || row->Rec < 0 || row->Rec >= FStore.RecordCount()) return;
  FCursor.Cur = FCur;
  FCursor.Cells = FStore.Cells(row->Rec);
  FCursor.Width = FStore.Width();
}

// Tells whether the remembered cells are still those of the current row, by looking the row up
// again and comparing.
bool TDataSet::CursorCurrent() const {
  const TRow* row = CurrentRow();
  return row && row->V.isEmpty() && row->Rec >= 0 && row->Rec < FStore.RecordCount() &&
         FCursor.Width == FStore.Width() && FCursor.Cells == FStore.Cells(row->Rec);
}

// Reads a number without building a variant. False sends the caller to the variant path, as for a
// row with variants. An unbound field, a missing row or a slot beyond the store gives true with 0.
bool TDataSet::FieldNumber(const TField* f, double& out) const {
  out = 0;
  if (CursorHolds(f->FSlot)) return TRowStore::Number(FCursor.Cells, f->FSlot, out);
  const TRow* row = f->FSlot < 0 ? nullptr : FieldRow();
  if (!row) return true;
  if (!row->V.isEmpty()) return false;
  if (row->Rec < 0 || f->FSlot >= FStore.Width()) return true;
  return FStore.Number(row->Rec, f->FSlot, out);
}

bool TDataSet::FieldIsNull(const TField* f) const {
  if (CursorHolds(f->FSlot)) return FCursor.Cells.Kinds[f->FSlot] == TRowStore::Null;
  const TRow* row = f->FSlot < 0 ? nullptr : FieldRow();
  if (!row) return true;
  if (!row->V.isEmpty()) return RowValue(*row, f->FSlot).isNull();
  // A flat row has no cell for a slot past the store's width, so such a slot counts as null.
  return row->Rec < 0 || f->FSlot >= FStore.Width() || FStore.IsNull(row->Rec, f->FSlot);
}

// The pointer leads into FRows, so it must not be kept across an insertion into the rows or a
// removal from them.
TDataSet::TRow* TDataSet::CurrentRowMutable() {
  if (FCur < 0 || FCur >= FView.size()) return nullptr;
  return &FRows[FView[FCur]];
}

// The state decides where the value goes: to FCalcRow while calculating, nowhere while filtering,
// to FEditRow in edit or insert. In the calculating case no change event follows and FModified
// stays as it was.
void TDataSet::SetFieldValue(TField* f, QVariant&& v) {
  if (FState == dsCalcFields && FCalcRow) {
    if (f->FieldKind() == fkData) throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
    FCalcRow->V[f->FSlot] = std::move(v);
    return;
  }
  if (FState == dsFilter)
    throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError(QStringLiteral("%1Dataset not in edit or insert mode")
                             .arg(FName.isEmpty() ? QString() : FName + QStringLiteral(": ")));
  // CanModifySlot is asked for an existing row but not for a new one, so an inserted row may fill
  // slots that are closed to editing. FCalculating lifts both tests.
  if ((f->ReadOnly() || (FState == dsEdit && f->FieldKind() == fkData && !CanModifySlot(f->FSlot, FEditRow))) &&
      !FCalculating)
    throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(f->FieldName()));
  if (FInsertInStore) {
    if (StoreTakes(f) && StoreHolds(v)) {
      FStore.Set(FEditRow.Rec, f->FSlot, v);
      StoreWritten(f);
      return;
    }
    // From the first value the store cannot take, the rest of this insert works on variants; the
    // values set so far are carried over.
    EditRowToVariants();
  }
  if (f->FSlot < 0 || f->FSlot >= FEditRow.V.size()) return;
  // The validator reads the field, so the new value has to be in place before it runs; a refusal
  // puts the old value back and FModified is not touched.
  if (f->OnValidate) {
    const QVariant old = FEditRow.V[f->FSlot];
    FEditRow.V[f->FSlot] = std::move(v);
    try {
      f->OnValidate(f);
    } catch (...) {
      FEditRow.V[f->FSlot] = old;
      throw;
    }
  } else {
    TRowStore::MoveInto(FEditRow.V[f->FSlot], std::move(v));
  }
  FModified = true;
  // Done before OnChange and the event, so their handlers see calculated fields that fit the new
  // value.
  if (f->FieldKind() == fkData && FHasCalcFields) CalculateRow(FEditRow);
  if (f->OnChange) f->OnChange(f);
  DataEvent(deFieldChange, f);
}

// The row number is a position in the view. The current row shows its unsaved values while it is
// edited.
QVariant TDataSet::ValueAt(int row, const TField* field) const {
  if (row < 0 || row >= FView.size() || !field || field->FSlot < 0) return QVariant();
  // A row being inserted is not among the buffered rows: the current one still shows what it holds.
  if (row == FCur && FState == dsEdit) return FEditRow.V.value(field->FSlot);
  return RowValue(FRows[FView[row]], field->FSlot);
}

QString TDataSet::DisplayTextAt(int row, const TField* field) {
  if (row < 0 || row >= FView.size() || !field) return QString();
  // The current row is read as it stands, unsaved changes included. During an insert the field
  // would show the new row, so this position's buffered row is read through FTempRow below.
  if (row == FCur && FState != dsInsert) return field->DisplayText();
  const TRow* saved = FTempRow;
  FTempRow = &FRows[FView[row]];
  QString text;
  try {
    text = field->DisplayText();
  } catch (...) {
    FTempRow = saved;
    throw;
  }
  FTempRow = saved;
  return text;
}

QStringList TDataSet::FieldNames() const {
  QStringList out;
  for (TField* f : FFields) out << f->FieldName();
  return out;
}

QVariant TDataSet::FieldValues(const QString& fieldNames) const {
  const QStringList names = SplitFieldNames(fieldNames);
  // One name gives the bare value, several give a list in the order of the names.
  if (names.size() == 1) return FieldByName(names[0])->Value();
  QVariantList out;
  for (const QString& n : names) out << FieldByName(n)->Value();
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void TDataSet::CheckActive() const {
  if (!Active())
    throw EDatabaseError(QStringLiteral("%1Cannot perform this operation on a closed dataset")
                             .arg(FName.isEmpty() ? QString() : FName + QStringLiteral(": ")));
}

void TDataSet::CheckCurrentRecord() const {
  if (!CurrentRow()) throw EDatabaseError(QStringLiteral("No current record"));
}

// Ends a pending edit before something moves or rebuilds rows. An edit is posted even if nothing
// was changed, while an untouched insert is cancelled. An exception from Post reaches the caller,
// which then does not move.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) {
    // Sent before FModified is read, so a value a link writes in answer still counts as a change.
    DataEvent(deCheckBrowseMode);
    if (FModified || FState == dsEdit)
      Post();
    else
      Cancel();
  }
}

void TDataSet::DoScroll(int newPos, bool notify) {
  if (notify && BeforeScroll) BeforeScroll(this);
  const int distance = newPos - FCur;
  FCur = newPos;
  FindCursor();  // the new row's cells, for the field reads that follow
  if (notify) {
    // The event has no parameter for a number, so the distance travels in the field pointer and
    // NotifyDataLinks turns it back. Nothing may follow the pointer.
    DataEvent(deDataSetScroll, reinterpret_cast<TField*>(qintptr(distance)));
    if (AfterScroll) AfterScroll(this);
  }
}

void TDataSet::First() {
  CheckBrowseMode();
  const int target = FView.isEmpty() ? -1 : 0;
  if (target != FCur) DoScroll(target);
  else DataEvent(deDataSetScroll, nullptr);
  FBof = true;
  FEof = FView.isEmpty();
}

void TDataSet::Last() {
  CheckBrowseMode();
  // With an empty view this is -1 and equals FCur, so there is no scroll.
  const int target = FView.size() - 1;
  if (target != FCur) DoScroll(target);
  FEof = true;
  FBof = FView.isEmpty();
}

// Returns how far the position really moved. With ten rows and FCur at 8, MoveBy(5) aims at 13,
// stops at 9, sets FEof and returns 1.
int TDataSet::MoveBy(int distance) {
  CheckBrowseMode();
  // Landing on the last row leaves FEof false; a further step past it sets the flag. A loop of
  // Next until the end therefore still handles the last row.
  FBof = FEof = false;
  const int n = FView.size();
  if (n == 0) {
    FBof = FEof = true;
    return 0;
  }
  int target = FCur + distance;
  if (target >= n) {
    target = n - 1;
    FEof = true;
  }
  if (target < 0) {
    target = 0;
    FBof = true;
  }
  const int moved = target - FCur;
  if (moved != 0) DoScroll(target);
  return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

// Counts the rows the filter lets through; a row being inserted is added when it is posted.
int TDataSet::RecordCount() const { return Active() ? FView.size() : 0; }

int TDataSet::RecNo() const {
  if (!Active() || FCur < 0) return 0;
  // A new row reports the place it was inserted at, as FCur still points to the old row.
  if (FState == dsInsert) return FInsertPos + 1;
  return FCur + 1;
}

void TDataSet::SetRecNo(int v) {
  CheckBrowseMode();
  if (v < 1 || v > FView.size()) return;
  // Row numbers count from 1: going to 4 with FCur at 1 moves by 4 - 1 - 1 = 2. Numbers outside
  // the view were ignored above.
  MoveBy(v - 1 - FCur);
}

// The old row is found again by its values, since FRows and the store are emptied in between. That
// is why they are copied before RereadRows; among equal rows the first one is taken.
void TDataSet::InternalRefresh() {
  const TRow* row = CurrentRow();
  const int pos = FCur;
  QList<QVariant> key;
  if (row) {
    TRow copy = *row;
    Materialize(copy);
    key = copy.V;
  }
  const int width = int(FColumns.size());
  RereadRows();
  // Back to the same row when it is still there (compared on the stored columns), else the same position.
  int found = -1;
  if (!key.isEmpty()) {
    for (int i = 0; i < FView.size() && found < 0; ++i) {
      const TRow& r = FRows[FView[i]];
      bool same = true;
      for (int c = 0; c < width && same; ++c) same = RowValue(r, c) == key.value(c);
      if (same) found = i;
    }
  }
  // If the row is gone the old position is used within the new size: position 9 with six rows left
  // becomes 5.
  FCur = found >= 0 ? found : std::min(pos, int(FView.size()) - 1);
  if (FCur < 0 && !FView.isEmpty()) FCur = 0;
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  if (BeforeRefresh) BeforeRefresh(this);
  InternalRefresh();
  FBof = FCur <= 0;
  FEof = FView.isEmpty();
  DataEvent(deDataSetChange);
  if (AfterRefresh) AfterRefresh(this);
}

// Unlike Refresh, this leaves a pending edit pending and does not run BeforeRefresh or
// AfterRefresh.
void TDataSet::ReopenKeepingRow() { InternalRefresh(); }

// ---------------------------------------------------------------------------------------------------------------
// Editing

bool TDataSet::CanModify() const { return true; }

void TDataSet::CheckCanModify() const {
  if (!CanModify()) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

// Repeats the action until it succeeds or the handler gives up. daFail, also the preset answer,
// passes the error on, daAbort replaces it with EAbort, and another answer tries again, so an
// action must bear being run twice. Errors other than EDatabaseError pass straight through.
void TDataSet::RunErrorLoop(TDataSetErrorEvent& handler, const std::function<void()>& action) {
  for (;;) {
    try {
      action();
      return;
    } catch (EDatabaseError& e) {
      if (!handler) throw;
      TDataAction a = daFail;
      handler(this, e, a);
      if (a == daFail) throw;
      if (a == daAbort) throw EAbort();
    }
  }
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == dsEdit || FState == dsInsert) return;
  RunError(OnEditError, [&] {
    CheckCurrentRecord();
    CheckCanModify();
  });
  if (BeforeEdit) BeforeEdit(this);
  // A full copy with the same Id: changes stay out of FRows until Post, so Cancel has just this
  // copy to drop.
  FEditRow = *CurrentRow();
  Materialize(FEditRow);
  FModified = false;
  SetState(dsEdit);
  if (AfterEdit) AfterEdit(this);
}

void TDataSet::Insert() {
  CheckBrowseMode();
  CheckCanModify();
  if (BeforeInsert) BeforeInsert(this);
  if (BeforeScroll) BeforeScroll(this);
  FEditRow = TRow();
  FEditRow.Id = NewRowId();
  FInsertInStore = InsertsIntoStore();
  if (FInsertInStore) {
    // The record an earlier insert left serves again, its cells made null.
    if (FSpareRec >= 0 && FSpareRec == FStore.RecordCount() - 1) {
      // A spare record is taken again while it is the last one in the store; otherwise a new
      // record is appended.
      FInsertOut = FStore.Out(FSpareRec);
      for (int c = 0; c < FStore.Width(); ++c) TRowStore::SetNull(FInsertOut, c);
      FEditRow.Rec = FSpareRec;
    } else {
      FInsertOut = FStore.Append();
      FEditRow.Rec = FStore.RecordCount() - 1;
    }
    FSpareRec = -1;
  } else {
    if (FSpareValues.size() == FSlotCount) FEditRow.V = std::move(FSpareValues);  // all null
    FEditRow.V.resize(FSlotCount);
  }
  // The new row goes before the current one, or to position 0 when there is none. FCur itself
  // stays, so Cancel returns to the old row.
  FInsertPos = FCur < 0 ? 0 : FCur;
  FModified = false;
  SetState(dsInsert);
  // Runs after the switch to dsInsert, because SetFieldValue would refuse the handler's default
  // values in the browse state.
  DoOnNewRecord();
  if (FHasCalcFields) CalculateRow(FEditRow);
  // The defaults of a new row are not the user's changes: a row left untouched is given up, not posted.
  FModified = false;
  DataEvent(deDataSetChange);
  if (AfterInsert) AfterInsert(this);
  if (AfterScroll) AfterScroll(this);
}

// Decides whether a new row is written directly into the flat store. That needs a column for every
// slot, so calculated fields rule it out, and so does an attached data source: it is the variant
// path of SetFieldValue that sends deFieldChange.
bool TDataSet::InsertsIntoStore() const {
  // A field's OnChange and OnValidate are asked as its value is set (see StoreTakes).
  return !FHasCalcFields && FDataSources.empty() && !FReadInOrder && !FStore.Spills() && FStore.Width() > 0 &&
         FStore.Width() == FSlotCount && PostsFromStore();
}

void TDataSet::EditRowToVariants() {
  if (!FInsertInStore) return;
  FInsertInStore = false;
  // Materialize reads the cells through FEditRow.Rec, so the record number is dropped after it and
  // then kept as spare for the next insert.
  const int rec = FEditRow.Rec;
  Materialize(FEditRow);
  FEditRow.Rec = -1;
  FSpareRec = rec;
}

void TDataSet::Append() {
  Insert();
  // A position not below the view's size makes Post add the row at the end.
  FInsertPos = FView.size();
}

void TDataSet::DoOnNewRecord() {
  if (OnNewRecord) OnNewRecord(this);
}

void TDataSet::DoBeforePost() {
  if (BeforePost) BeforePost(this);
}

void TDataSet::Post() {
  CheckActive();
  // Links hand over their values first, so the check for required fields below sees them.
  DataEvent(deUpdateRecord);
  if (FState != dsEdit && FState != dsInsert)
    throw EDatabaseError(QStringLiteral("%1Dataset not in edit or insert mode")
                             .arg(FName.isEmpty() ? QString() : FName + QStringLiteral(": ")));
  DataEvent(deCheckBrowseMode);
  DoBeforePost();
  const bool inserting = FState == dsInsert;
  RunError(OnPostError, [&] {
    for (TField* f : FFields)
      if (f->Required() && f->FieldKind() == fkData && !f->ReadOnly() && EditSlotNull(f->FSlot))
        throw EDatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
    // Gives InternalPost the old row with its values as variants. If it fails, FEditRow and the
    // state are still as they were, so editing can go on.
    if (!inserting) Materialize(*CurrentRowMutable());
    InternalPost(FEditRow, inserting ? nullptr : CurrentRow());
  });
  if (FHasCalcFields) CalculateRow(FEditRow);
  TRow posted = std::move(FEditRow);
  FEditRow = TRow();
  FInsertInStore = false;  // a row inserted into the store keeps its record
  ForgetCursor();
  // Copied now because posted is moved into FRows below, while RebuildView still needs the Id to
  // find the row.
  const qint64 id = posted.Id;
  bool rebuild = FFiltered;
  if (inserting) {
    // A new row of a result kept flat goes into the flat store too (appending many rows keeps no variants),
    // and its variant list serves the next insert.
    if (posted.Rec < 0 && !FHasCalcFields && FStore.Width() > 0 && FStore.Width() == posted.V.size()) {
      const int rec = FStore.AddRecord();
      FStore.Take(rec, posted.V.Edit());
      posted.Rec = rec;
      FSpareValues = std::move(posted.V);  // the next insert takes the list without allocating its holder
    }
    // The new row goes before the row it was inserted at (or last for Append).
    if (FInsertPos < FView.size()) {
      // FInsertPos is a view position and is translated first: with a view of rows 2 and 5,
      // position 1 inserts at index 5 of FRows. Later indexes shift by one, hence the rebuild.
      FRows.insert(FView[FInsertPos], std::move(posted));
      rebuild = true;
    } else {
      FRows.push_back(std::move(posted));
      if (!rebuild) {
        // An unfiltered append just adds one index, which spares a rebuild for each row when many
        // are added.
        FView.push_back(FRows.size() - 1);
        FCur = FView.size() - 1;
      }
    }
  } else if (TRow* cur = CurrentRowMutable()) {
    *cur = std::move(posted);
  }
  FState = dsBrowse;
  FModified = false;
  // The filter may now hide the posted row; then the position is kept, within the new size.
  if (rebuild) RebuildView(id);
  FBof = FEof = false;
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  if (AfterPost) AfterPost(this);
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert) return;
  if (BeforeCancel) BeforeCancel(this);
  const bool inserting = FState == dsInsert;
  // The abandoned record stays in the store without a row and is noted, so the next insert can use
  // it again.
  if (FInsertInStore) FSpareRec = FEditRow.Rec;
  FInsertInStore = false;
  FEditRow = TRow();
  FModified = false;
  FState = dsBrowse;
  DataEvent(deUpdateState);
  DataEvent(deDataSetChange);
  if (AfterCancel) AfterCancel(this);
  if (inserting && AfterScroll) AfterScroll(this);
}

// Deleting a row that is being inserted just cancels the insert. A pending edit is dropped, not
// posted, before its row is deleted.
void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert) {
    Cancel();
    return;
  }
  if (FState == dsEdit) Cancel();
  RunError(OnDeleteError, [&] {
    CheckCurrentRecord();
    CheckCanModify();
  });
  if (BeforeDelete) BeforeDelete(this);
  Materialize(*CurrentRowMutable());
  // The buffered row is removed after this succeeded; an error passed on leaves the rows as they
  // were.
  RunError(OnDeleteError, [&] { InternalDelete(*CurrentRow()); });
  const int pos = FCur;
  ForgetCursor();
  FRows.removeAt(FView[FCur]);
  RebuildView();
  // The row after the deleted one becomes current. Deleting the last of five leaves position 4
  // with four rows, so 3 is taken.
  FCur = FView.isEmpty() ? -1 : std::min(pos, int(FView.size()) - 1);
  FBof = FCur <= 0;
  FEof = FView.isEmpty();
  DataEvent(deDataSetChange);
  if (AfterDelete) AfterDelete(this);
  if (AfterScroll) AfterScroll(this);
}

void TDataSet::AppendRecord(const QVariantList& values) {
  Append();
  SetRecordValues(values);
}

void TDataSet::InsertRecord(const QVariantList& values) {
  Insert();
  SetRecordValues(values);
}

void TDataSet::SetRecordValues(const QVariantList& values) {
  // Null entries and read-only fields are left as they are.
  int i = 0;
  for (TField* f : FFields) {
    if (i >= values.size()) break;
    if (f->FieldKind() == fkData && !values[i].isNull() && !f->ReadOnly()) f->SetValue(values[i]);
    // Skipped entries count too, so values match fields by place: 1, null, "x" sets the first and
    // third fields.
    ++i;
  }
  Post();
}

bool TDataSet::IsLinkedTo(TDataSource* source) const {
  return source && std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end();
}

void TDataSet::SetState(TDataSetState s) {
  if (s == FState) return;
  FState = s;
  DataEvent(deUpdateState);
}

// ---------------------------------------------------------------------------------------------------------------
// Searching

int TDataSet::FindRow(const QList<TField*>& fields, const QVariantList& values, TLocateOptions options) const {
  // Scans the view from the top and returns the position of the first row where all the fields
  // match, or -1. The current position is not moved, which lets LookupValue and Lookup use it too.
  const bool ci = options.Contains(loCaseInsensitive);
  const bool partial = options.Contains(loPartialKey);
  // Search values in the fields' stored forms; a value a field cannot hold matches nothing.
  QVariantList wanted;
  for (int k = 0; k < fields.size(); ++k) {
    try {
      wanted << fields[k]->Coerce(values.value(k));
    } catch (const Exception&) {
      if (fields[k]->DataType() == ftString || fields[k]->DataType() == ftMemo)
        wanted << values.value(k).toString();  // too long for the field: still compared, cannot match
      else
        return -1;
    }
  }
  for (int i = 0; i < FView.size(); ++i) {
    const TRow& r = FRows[FView[i]];
    bool match = true;
    for (int k = 0; k < fields.size() && match; ++k) {
      const QVariant have = RowValue(r, fields[k]->FSlot);
      const QVariant& want = wanted[k];
      if (want.isNull() || have.isNull()) {
        // A null matches another null and nothing else, not even an empty text with partial
        // matching.
        match = want.isNull() && have.isNull();
      } else if (want.typeId() == QMetaType::QString) {
        const QString h = have.toString();
        const QString w = want.toString();
        const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // With a partial key "Smi" finds "Smith"; without it the whole text must be equal.
        match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
      } else if (want.typeId() == QMetaType::Double || have.typeId() == QMetaType::Double) {
        // One double is enough to compare both sides as doubles, so an integer 2 equals 2.0.
        match = have.toDouble() == want.toDouble();
      } else {
        match = have == want;
      }
    }
    if (match) return i;
  }
  return -1;
}

// If nothing matches, the position, FBof and FEof stay as they are, though a pending edit has been
// settled by then.
bool TDataSet::Locate(const QString& keyFields, const QVariantList& keyValues, TLocateOptions options) {
  CheckBrowseMode();
  QList<TField*> fields;
  for (const QString& n : SplitFieldNames(keyFields)) fields << FieldByName(n);
  const int at = FindRow(fields, keyValues, options);
  if (at < 0) return false;
  if (at != FCur) DoScroll(at);
  FBof = FEof = false;
  return true;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
  if (keyValues.typeId() == QMetaType::QVariantList) return Locate(keyFields, keyValues.toList(), options);
  return Locate(keyFields, QVariantList{keyValues}, options);
}

// Reads values from a matching row without moving to it. A null result can mean that no row
// matched or that the field found is null.
QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
  CheckBrowseMode();
  QList<TField*> fields;
  for (const QString& n : SplitFieldNames(keyFields)) fields << FieldByName(n);
  const QVariantList values =
      keyValues.typeId() == QMetaType::QVariantList ? keyValues.toList() : QVariantList{keyValues};
  const int at = FindRow(fields, values, {});
  if (at < 0) return QVariant();
  const QStringList names = SplitFieldNames(resultFields);
  const TRow& r = FRows[FView[at]];
  if (names.size() == 1) return RowValue(r, FieldByName(names[0])->FSlot);
  QVariantList out;
  for (const QString& n : names) out << RowValue(r, FieldByName(n)->FSlot);
  return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Bookmarks

TBookmark TDataSet::GetBookmark() const {
  const TRow* r = CurrentRow();
  // A bookmark is the row's id, and 0 stands for no row.
  return r ? RowId(*r) : 0;
}

// A row hidden by the filter makes its bookmark invalid here, as the view is searched and not
// FRows.
bool TDataSet::BookmarkValid(TBookmark b) const {
  if (!b || !Active()) return false;
  for (int i : FView)
    if (RowId(FRows[i]) == b) return true;
  return false;
}

void TDataSet::GotoBookmark(TBookmark b) {
  CheckBrowseMode();
  for (int i = 0; i < FView.size(); ++i)
    if (RowId(FRows[FView[i]]) == b) {
      if (i != FCur) DoScroll(i);
      FBof = FEof = false;
      return;
    }
  throw EDatabaseError(QStringLiteral("Record not found"));
}

// Orders two bookmarks by their places in the view. A row that is not in the view counts as -1 and
// so comes before one that is.
int TDataSet::CompareBookmarks(TBookmark a, TBookmark b) const {
  if (a == b) return 0;
  int pa = -1, pb = -1;
  for (int i = 0; i < FView.size(); ++i) {
    if (RowId(FRows[FView[i]]) == a) pa = i;
    if (RowId(FRows[FView[i]]) == b) pb = i;
  }
  return pa < pb ? -1 : 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Notifications

void TDataSet::DisableControls() { ++FDisableCount; }

// Calls nest: after two disables the second enable lets events through again. The held-back events
// are not replayed; one state event and one change event stand for them. A call too many is
// ignored.
void TDataSet::EnableControls() {
  if (FDisableCount == 0) return;
  if (--FDisableCount == 0) {
    FPendingNotify = false;
    DataEvent(deUpdateState);
    DataEvent(deDataSetChange);
  }
}

void TDataSet::SendDataEvent(TDataEvent event, TField* field) {
  // These two events pass even while controls are disabled, because Post and CheckBrowseMode need
  // the links' answer and do not just inform them.
  if (FDisableCount > 0 && event != deUpdateRecord && event != deCheckBrowseMode) {
    FPendingNotify = true;
    return;
  }
  if (FDataSources.empty()) return;
  const auto sources = FDataSources;  // a handler may detach a source
  for (TDataSource* s : sources) s->NotifyDataLinks(event, field);
}

// ---------------------------------------------------------------------------------------------------------------
// Data sources and links

TDataSource::~TDataSource() {
  // Done while the links are still attached, so they hear that the data is gone. Their pointers
  // are cleared next, or a link destroyed later would call RemoveLink on this object.
  SetDataSet(nullptr);
  for (TDataLink* l : FLinks) l->FDataSource = nullptr;
}

// Keeps both sides in step: the dataset's FDataSources must list exactly the sources that point to
// it, as its destructor clears their pointers through that list.
void TDataSource::SetDataSet(TDataSet* v) {
  if (v == FDataSet) return;
  if (FDataSet) {
    auto& list = FDataSet->FDataSources;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  FDataSet = v;
  if (FDataSet) FDataSet->FDataSources.push_back(this);
  NotifyDataLinks(deUpdateState, nullptr);
  const auto links = FLinks;
  // Needed besides the state event, which stays silent when one browsing dataset is replaced by
  // another.
  for (TDataLink* l : links) l->ActiveChanged();
}

void TDataSource::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  const auto links = FLinks;
  for (TDataLink* l : links) l->ActiveChanged();
}

// A disabled source reports dsInactive, so its links see a closed dataset.
TDataSetState TDataSource::State() const { return FDataSet && FEnabled ? FDataSet->State() : dsInactive; }

void TDataSource::Edit() {
  if (FAutoEdit && FDataSet && FDataSet->State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::AddLink(TDataLink* l) { FLinks.push_back(l); }

void TDataSource::RemoveLink(TDataLink* l) { FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), l), FLinks.end()); }

void TDataSource::NotifyDataLinks(TDataEvent event, TField* field) {
  if (!FEnabled) return;
  const auto links = FLinks;
  switch (event) {
    case deUpdateState: {
      const TDataSetState now = State();
      const TDataSetState was = FLastState;
      if (now == was) return;
      // Stored before the handlers run, so an event raised inside one is compared with the new
      // state and is not reported twice.
      FLastState = now;
      if (OnStateChange) OnStateChange(this);
      // Opening calls ActiveChanged alone, going from browse to edit calls EditingChanged alone,
      // and going from edit to insert calls neither.
      const bool activeChanged = (was == dsInactive) != (now == dsInactive);
      const bool editChanged = (was == dsEdit || was == dsInsert) != (now == dsEdit || now == dsInsert);
      for (TDataLink* l : links) {
        if (activeChanged) l->ActiveChanged();
        if (editChanged) l->EditingChanged();
      }
      return;
    }
    case deUpdateRecord:
      if (OnUpdateData) OnUpdateData(this);
      for (TDataLink* l : links) l->UpdateData();
      return;
    case deCheckBrowseMode:
      for (TDataLink* l : links) l->CheckBrowseMode();
      return;
    case deFieldChange:
    case deRecordChange:
      if (OnDataChange) OnDataChange(this, field);
      for (TDataLink* l : links) l->RecordChanged(field);
      return;
    case deDataSetScroll:
      if (OnDataChange) OnDataChange(this, nullptr);
      // Here the pointer is the scroll distance packed by DoScroll, so OnDataChange above gets a
      // null field instead.
      for (TDataLink* l : links) l->DataSetScrolled(int(reinterpret_cast<qintptr>(field)));
      return;
    case deLayoutChange:
      if (OnDataChange) OnDataChange(this, nullptr);
      for (TDataLink* l : links) l->LayoutChanged();
      return;
    default:
      if (OnDataChange) OnDataChange(this, nullptr);
      for (TDataLink* l : links) l->DataSetChanged();
      return;
  }
}

TDataLink::~TDataLink() {
  if (FDataSource) FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* v) {
  if (v == FDataSource) return;
  if (FDataSource) FDataSource->RemoveLink(this);
  FDataSource = v;
  if (FDataSource) FDataSource->AddLink(this);
  ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

bool TDataLink::Active() const {
  return FDataSource && FDataSource->Enabled() && FDataSource->DataSet() && FDataSource->DataSet()->Active();
}

bool TDataLink::Editing() const {
  const TDataSetState s = FDataSource ? FDataSource->State() : dsInactive;
  return s == dsEdit || s == dsInsert;
}

// Returns whether editing is on, not whether this call started it: a read-only link still gets
// true if the dataset was already being edited.
bool TDataLink::Edit() {
  if (!FReadOnly && FDataSource) FDataSource->Edit();
  return Editing();
}

void TDataLink::UpdateRecord() { UpdateData(); }

// Goes through the source, so the other links on it are told as well as this one.
void TDataLink::DataEvent(TDataEvent event, TField* field) {
  if (FDataSource) FDataSource->NotifyDataLinks(event, field);
}

// Each callback is optional; without OnScrolled a scroll is treated as a change of the whole
// dataset.
void TFuncDataLink::ActiveChanged() {
  if (OnActiveChanged) OnActiveChanged();
}
void TFuncDataLink::DataSetChanged() {
  if (OnDataSetChanged) OnDataSetChanged();
}
void TFuncDataLink::DataSetScrolled(int distance) {
  if (OnScrolled) OnScrolled(distance);
  else DataSetChanged();
}
void TFuncDataLink::RecordChanged(TField* field) {
  if (OnRecordChanged) OnRecordChanged(field);
}
void TFuncDataLink::EditingChanged() {
  if (OnEditingChanged) OnEditingChanged();
}
