#pragma once

// Datasets, fields, parameters, definitions and data sources: the engine-neutral part of the dataset layer.

#include "platform/db/InputRanges.h"
#include "platform/db/RowStore.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TDataSource;
class TDataLink;
class TField;

// A small set of enumeration values, written like the platform's sets: {loCaseInsensitive, loPartialKey}.
template <class E>
class TSet {
 public:
  TSet() = default;
  TSet(std::initializer_list<E> items) {
    for (E e : items) Include(e);
  }
  bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  void Include(E e) { FBits |= Bit(e); }
  void Exclude(E e) { FBits &= ~Bit(e); }
  bool IsEmpty() const { return FBits == 0; }
  bool operator==(const TSet& o) const { return FBits == o.FBits; }

 private:
  static quint64 Bit(E e) { return quint64(1) << static_cast<int>(e); }
  quint64 FBits = 0;
};

// The platform's numbering is kept: stored form definitions and code compare these numbers.
enum TFieldType {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
  ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
  ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
  ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc, fkAggregate };

enum TDataSetState {
  dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue, dsOldValue, dsCurValue,
  dsBlockRead, dsInternalCalc, dsOpening
};

enum TLocateOption { loCaseInsensitive, loPartialKey };
using TLocateOptions = TSet<TLocateOption>;

enum TFilterOption { foCaseInsensitive, foNoPartialCompare };
using TFilterOptions = TSet<TFilterOption>;

enum TDataAction { daFail, daAbort, daRetry };

enum TDataEvent {
  deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateRecord, deUpdateState,
  deCheckBrowseMode, dePropertyChange, deFieldListChange, deFocusControl
};

// Identifies a buffered row for the life of the open dataset; 0 is no bookmark.
using TBookmark = qint64;

using TDataSetNotifyEvent = std::function<void(TDataSet* DataSet)>;
using TDataSetErrorEvent = std::function<void(TDataSet* DataSet, EDatabaseError& E, TDataAction& Action)>;
using TFilterRecordEvent = std::function<void(TDataSet* DataSet, bool& Accept)>;
using TFieldNotifyEvent = std::function<void(TField* Sender)>;
using TFieldGetTextEvent = std::function<void(TField* Sender, QString& Text, bool DisplayText)>;
using TFieldSetTextEvent = std::function<void(TField* Sender, const QString& Text)>;
using TNotifyEvent = std::function<void(void* Sender)>;
using TDataChangeEvent = std::function<void(TDataSource* Sender, TField* Field)>;
using TDataSourceNotifyEvent = std::function<void(TDataSource* Sender)>;

// Raised for engine failures; carries SQLite's extended code and the statement.
class EDBEngineError : public EDatabaseError {
 public:
  EDBEngineError(const QString& msg, int errorCode, const QString& statement)
      : EDatabaseError(msg), FErrorCode(errorCode), FStatement(statement) {}
  int ErrorCode() const { return FErrorCode; }
  const QString& Statement() const { return FStatement; }

 private:
  int FErrorCode;
  QString FStatement;
};

// ---------------------------------------------------------------------------------------------------------------
// Fields

class TField {
 public:
  TField(TFieldType type, const QString& name = QString(), int size = 0);
  virtual ~TField();
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const QString& FieldName() const { return FFieldName; }
  void SetFieldName(const QString& v) { FFieldName = v; }
  TFieldType DataType() const { return FDataType; }
  int Size() const { return FSize; }
  void SetSize(int v) { FSize = v; }
  TFieldKind FieldKind() const { return FFieldKind; }
  void SetFieldKind(TFieldKind v) { FFieldKind = v; }
  bool Calculated() const { return FFieldKind == fkCalculated || FFieldKind == fkInternalCalc; }
  bool Lookup() const { return FFieldKind == fkLookup; }

  TDataSet* DataSet() const { return FDataSet; }
  // Attaches a field made in code (calculated, lookup, or a persistent data field) to a closed dataset,
  // which takes ownership of it.
  static TField* Attach(std::unique_ptr<TField> field, TDataSet* dataSet);

  int Index() const;       // position in the dataset's Fields
  // Moves the field to that position of the dataset's Fields (clamped to the list); the others keep their order.
  // Values stay bound to their result columns, so only the order of the list changes.
  void SetIndex(int index);
  int FieldNo() const { return FFieldNo; }  // 1-based column of the result, 0 for calculated/lookup

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool Required() const { return FRequired; }
  void SetRequired(bool v) { FRequired = v; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FFieldName : FDisplayLabel; }
  void SetDisplayLabel(const QString& v) { FDisplayLabel = v; }
  int DisplayWidth() const;
  void SetDisplayWidth(int v) { FDisplayWidth = v; }
  const QString& DisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(const QString& v) { FDisplayFormat = v; }
  const QString& EditFormat() const { return FEditFormat; }
  void SetEditFormat(const QString& v) { FEditFormat = v; }
  int Tag() const { return FTag; }
  void SetTag(int v) { FTag = v; }
  // Table and column the value comes from, when the result knows it (live editing uses it).
  const QString& Origin() const { return FOrigin; }
  void SetOrigin(const QString& v) { FOrigin = v; }
  bool CanModify() const;
  // The range typed text for the field keeps to, where the screen sets one (InputRanges::ForField gives the
  // range that holds, with the column's and the type's).
  const std::optional<TInputRange>& OwnInputRange() const { return FInputRange; }
  void SetInputRange(const std::optional<TInputRange>& v) { FInputRange = v; }

  // Lookup fields: the value of LookupResultField in the LookupDataSet row whose LookupKeyFields equal KeyFields.
  TDataSet* LookupDataSet() const { return FLookupDataSet; }
  void SetLookupDataSet(TDataSet* v) { FLookupDataSet = v; }
  const QString& LookupKeyFields() const { return FLookupKeyFields; }
  void SetLookupKeyFields(const QString& v) { FLookupKeyFields = v; }
  const QString& LookupResultField() const { return FLookupResultField; }
  void SetLookupResultField(const QString& v) { FLookupResultField = v; }
  const QString& KeyFields() const { return FKeyFields; }
  void SetKeyFields(const QString& v) { FKeyFields = v; }

  // Values. Reading a null gives the type's empty value (0, "", False); setting raises when the value does not
  // fit the field (out of range, not a number); text is cut to a string field's size.
  QVariant Value() const;
  void SetValue(const QVariant& v);
  QVariant AsVariant() const { return Value(); }
  void SetAsVariant(const QVariant& v) { SetValue(v); }
  virtual QString AsString() const;
  virtual void SetAsString(const QString& v);
  virtual int AsInteger() const;
  virtual void SetAsInteger(int v);
  virtual qint64 AsLargeInt() const;
  virtual void SetAsLargeInt(qint64 v);
  virtual double AsFloat() const;
  virtual void SetAsFloat(double v);
  double AsCurrency() const { return AsFloat(); }
  void SetAsCurrency(double v) { SetAsFloat(v); }
  virtual bool AsBoolean() const;
  virtual void SetAsBoolean(bool v);
  virtual TDateTime AsDateTime() const;
  virtual void SetAsDateTime(TDateTime v);
  virtual QByteArray AsBytes() const;
  virtual void SetAsBytes(const QByteArray& v);
  bool IsNull() const;
  void Clear();
  // The value before the current edit (the stored row's value).
  QVariant OldValue() const;

  // Text for display or editing; OnGetText replaces it when assigned.
  QString DisplayText() const;
  QString Text() const;
  void SetText(const QString& v);

  // Converts a value to this field's stored form; raises when it does not fit. Null stays null.
  virtual QVariant Coerce(const QVariant& v) const;
  // Whether nothing was set on the field since it was made (beyond what its dataset sets as it binds it): a
  // dataset opened again on the same columns takes such a field again instead of making a new one. A property
  // added to a field class is added to this test too.
  virtual bool AsMade() const;
  // Text of a stored (non-null) value.
  virtual QString FormatValue(const QVariant& v, bool display) const;

  TFieldNotifyEvent OnChange;
  TFieldNotifyEvent OnValidate;
  TFieldGetTextEvent OnGetText;
  TFieldSetTextEvent OnSetText;

 protected:
  [[noreturn]] void ConvertError(const QString& typeName) const;
  [[noreturn]] void RangeError(const QVariant& v) const;
  // The field as its column shows it, for a message about a value it refuses.
  QString MessageName() const;
  QVariant RawValue() const;

 private:
  friend class TDataSet;
  friend class TFields;
  QString FFieldName;
  TFieldType FDataType;
  int FSize;
  TFieldKind FFieldKind = fkData;
  TDataSet* FDataSet = nullptr;
  int FFieldNo = 0;
  int FSlot = -1;  // index of the value in a buffered row
  int FMadeSize = 0;  // the size the field was made with, for a dataset's own fields (see AsMade)
  bool FReadOnly = false;
  bool FRequired = false;
  bool FVisible = true;
  bool FPersistent = false;
  QString FDisplayLabel;
  int FDisplayWidth = 0;
  QString FDisplayFormat;
  QString FEditFormat;
  int FTag = 0;
  QString FOrigin;
  TDataSet* FLookupDataSet = nullptr;
  QString FLookupKeyFields;
  QString FLookupResultField;
  QString FKeyFields;
  std::optional<TInputRange> FInputRange;
};

class TStringField : public TField {
 public:
  explicit TStringField(const QString& name = QString(), int size = 20, TFieldType type = ftString)
      : TField(type, name, size) {}
  QVariant Coerce(const QVariant& v) const override;
};

class TNumericField : public TField {
 public:
  using TField::TField;
};

class TIntegerField : public TNumericField {
 public:
  explicit TIntegerField(const QString& name = QString(), TFieldType type = ftInteger) : TNumericField(type, name) {}
  QVariant Coerce(const QVariant& v) const override;
  QString FormatValue(const QVariant& v, bool display) const override;

 protected:
  virtual qint64 MinValue() const { return -2147483647LL - 1; }
  virtual qint64 MaxValue() const { return 2147483647LL; }
};

class TSmallintField : public TIntegerField {
 public:
  explicit TSmallintField(const QString& name = QString()) : TIntegerField(name, ftSmallint) {}

 protected:
  qint64 MinValue() const override { return -32768; }
  qint64 MaxValue() const override { return 32767; }
};

class TWordField : public TIntegerField {
 public:
  explicit TWordField(const QString& name = QString()) : TIntegerField(name, ftWord) {}

 protected:
  qint64 MinValue() const override { return 0; }
  qint64 MaxValue() const override { return 65535; }
};

class TAutoIncField : public TIntegerField {
 public:
  explicit TAutoIncField(const QString& name = QString()) : TIntegerField(name, ftAutoInc) { SetReadOnly(true); }
};

class TLargeintField : public TNumericField {
 public:
  explicit TLargeintField(const QString& name = QString()) : TNumericField(ftLargeint, name) {}
  QVariant Coerce(const QVariant& v) const override;
  QString FormatValue(const QVariant& v, bool display) const override;
};

class TFloatField : public TNumericField {
 public:
  explicit TFloatField(const QString& name = QString(), TFieldType type = ftFloat) : TNumericField(type, name) {}
  QVariant Coerce(const QVariant& v) const override;
  QString FormatValue(const QVariant& v, bool display) const override;
  bool AsMade() const override;
  int Precision() const { return FPrecision; }
  void SetPrecision(int v) { FPrecision = v; }
  // The allowed range of a value; checked only when either bound is not 0.
  double MinValue() const { return FMinValue; }
  void SetMinValue(double v) { FMinValue = v; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double v) { FMaxValue = v; }
  // Shown as money (the currency symbol and its decimals) where no display format is set.
  bool Currency() const { return FCurrency; }
  void SetCurrency(bool v) { FCurrency = v; }

 private:
  QVariant InRange(double v) const;

  static constexpr int MadePrecision = 15;
  int FPrecision = MadePrecision;
  double FMinValue = 0;
  double FMaxValue = 0;
  bool FCurrency = false;
};

class TCurrencyField : public TFloatField {
 public:
  explicit TCurrencyField(const QString& name = QString()) : TFloatField(name, ftCurrency) {}
  QString FormatValue(const QVariant& v, bool display) const override;
};

class TBooleanField : public TField {
 public:
  explicit TBooleanField(const QString& name = QString()) : TField(ftBoolean, name) {}
  QVariant Coerce(const QVariant& v) const override;
  QString FormatValue(const QVariant& v, bool display) const override;
  bool AsMade() const override;
  // "True;False" unless set; the first part is shown for True.
  const QString& DisplayValues() const { return FDisplayValues; }
  void SetDisplayValues(const QString& v) { FDisplayValues = v; }

 private:
  QString FDisplayValues;
};

class TDateTimeField : public TField {
 public:
  explicit TDateTimeField(const QString& name = QString(), TFieldType type = ftDateTime) : TField(type, name) {}
  QVariant Coerce(const QVariant& v) const override;
  QString FormatValue(const QVariant& v, bool display) const override;
};

class TDateField : public TDateTimeField {
 public:
  explicit TDateField(const QString& name = QString()) : TDateTimeField(name, ftDate) {}
};

class TTimeField : public TDateTimeField {
 public:
  explicit TTimeField(const QString& name = QString()) : TDateTimeField(name, ftTime) {}
};

class TBlobField : public TField {
 public:
  explicit TBlobField(const QString& name = QString(), TFieldType type = ftBlob) : TField(type, name) {}
  QVariant Coerce(const QVariant& v) const override;
  QString FormatValue(const QVariant& v, bool display) const override;
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName) const;
  int BlobSize() const { return AsBytes().size(); }
};

class TMemoField : public TBlobField {
 public:
  explicit TMemoField(const QString& name = QString()) : TBlobField(name, ftMemo) {}
  QVariant Coerce(const QVariant& v) const override;
  QString FormatValue(const QVariant& v, bool display) const override;
};

class TGraphicField : public TBlobField {
 public:
  explicit TGraphicField(const QString& name = QString()) : TBlobField(name, ftGraphic) {}
};

// Makes the field object of the class the platform uses for a type.
std::unique_ptr<TField> CreateFieldOfType(TFieldType type, const QString& name, int size = 0);
// "String", "Integer", ... as the platform names field types.
QString FieldTypeName(TFieldType type);

class TFields {
 public:
  int Count() const { return int(FList.size()); }
  TField* operator[](int i) const { return Field(i); }
  TField* Field(int i) const {  // raises for an index out of range
    if (i < 0 || i >= int(FList.size())) [[unlikely]] IndexError(i);
    return FList[size_t(i)];
  }
  TField* FindField(const QString& name) const;  // nullptr when missing
  TField* FieldByName(const QString& name) const;  // raises "Field 'X' not found"
  int IndexOf(const TField* f) const;
  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

 private:
  friend class TDataSet;
  friend class TField;
  [[noreturn]] static void IndexError(int i);
  TDataSet* FDataSet = nullptr;
  std::vector<TField*> FList;
};

// ---------------------------------------------------------------------------------------------------------------
// Definitions

class TFieldDef {
 public:
  TFieldDef() = default;
  TFieldDef(const QString& name, TFieldType type, int size = 0, bool required = false)
      : Name(name), DataType(type), Size(size), Required(required) {}
  virtual ~TFieldDef() = default;
  QString Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  bool Required = false;
  int Precision = 0;
  int FieldNo = 0;
  // SQL text of the column's default value (0, 'x', -1); empty for none.
  QString DefaultValue;
  // Makes a field object of the definition's type.
  std::unique_ptr<TField> CreateField() const;
};

class TFieldDefs {
 public:
  int Count() const { return int(FItems.size()); }
  TFieldDef& operator[](int i) { return *FItems.at(i); }
  const TFieldDef& operator[](int i) const { return *FItems.at(i); }
  TFieldDef& Items(int i) { return *FItems.at(i); }
  TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
  // Adds a definition object made elsewhere (a subclass), taking ownership.
  TFieldDef& AddDef(std::unique_ptr<TFieldDef> def);
  TFieldDef* Find(const QString& name) const;  // nullptr when missing
  int IndexOf(const QString& name) const;
  void Clear() { FItems.clear(); }
  // Copies the definitions (as plain definitions, default values kept).
  void Assign(const TFieldDefs& other);
  // Reads the definitions of the owning dataset's table or result without opening it.
  void Update();
  bool Updated() const { return FUpdated; }

 private:
  friend class TDataSet;
  TDataSet* FDataSet = nullptr;
  std::vector<std::unique_ptr<TFieldDef>> FItems;
  bool FUpdated = false;
};

enum TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
using TIndexOptions = TSet<TIndexOption>;

class TIndexDef {
 public:
  QString Name;
  QString Fields;  // joined by ";"
  TIndexOptions Options;
};

class TIndexDefs {
 public:
  int Count() const { return int(FItems.size()); }
  TIndexDef& operator[](int i) { return FItems.at(i); }
  const TIndexDef& operator[](int i) const { return FItems.at(i); }
  TIndexDef& Add(const QString& name, const QString& fields, TIndexOptions options);
  TIndexDef* Find(const QString& name);  // nullptr when missing
  void Clear() { FItems.clear(); FUpdated = false; }
  void Update();
  bool Updated() const { return FUpdated; }

 private:
  friend class TDataSet;
  friend class TTable;
  TDataSet* FDataSet = nullptr;
  std::vector<TIndexDef> FItems;
  bool FUpdated = false;
};

// ---------------------------------------------------------------------------------------------------------------
// Parameters

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class TParam {
 public:
  TParam() = default;
  explicit TParam(const QString& name) : FName(name) {}
  const QString& Name() const { return FName; }
  void SetName(const QString& v) { FName = v; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType v) { FDataType = v; }
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType v) { FParamType = v; }
  bool Bound() const { return FBound; }
  void SetBound(bool v) { FBound = v; }

  const QVariant& Value() const { return FValue; }
  // A variant's own type decides the data type (QDate/QDateTime give ftDateTime).
  void SetValue(const QVariant& v);
  bool IsNull() const { return FValue.isNull(); }
  void Clear();
  QString AsString() const;
  void SetAsString(const QString& v);
  int AsInteger() const;
  void SetAsInteger(int v);
  void SetAsSmallInt(int v);
  qint64 AsLargeInt() const;
  void SetAsLargeInt(qint64 v);
  double AsFloat() const;
  void SetAsFloat(double v);
  void SetAsCurrency(double v);
  bool AsBoolean() const;
  void SetAsBoolean(bool v);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime v);
  void SetAsDate(TDateTime v);
  void SetAsTime(TDateTime v);
  void SetAsMemo(const QString& v);
  void SetAsBlob(const QByteArray& v);
  void AssignField(const TField* f);
  void Assign(const TParam& other);

  // The value as SQLite stores it: dates day numbers, booleans -1/0.
  QVariant StorageValue() const;

 private:
  QString FName;
  TFieldType FDataType = ftUnknown;
  TParamType FParamType = ptInput;
  QVariant FValue;
  bool FBound = false;
};

class TParams {
 public:
  int Count() const { return int(FItems.size()); }
  TParam& operator[](int i) { return Items(i); }
  TParam& Items(int i);  // raises for an index out of range
  const TParam& Items(int i) const;
  // A name as written is found before one that differs only in case; a literal name makes no string.
  TParam& ParamByName(QAnyStringView name);  // raises "Parameter 'X' not found"
  TParam* FindParam(QAnyStringView name);
  TParam& CreateParam(TFieldType type, const QString& name, TParamType paramType = ptInput);
  void Clear() { FItems.clear(); }
  // Keeps the values of same-named parameters of another list.
  void AssignValues(const TParams& other);
  void Assign(const TParams& other);
  bool IsEqual(const TParams& other) const;

 private:
  std::vector<std::unique_ptr<TParam>> FItems;
};

// ---------------------------------------------------------------------------------------------------------------
// The dataset

class TDataSet {
 public:
  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  const QString& Name() const { return FName; }
  void SetName(const QString& v) { FName = v; }
  int Tag() const { return FTag; }
  void SetTag(int v) { FTag = v; }

  void Open();
  void Close();
  bool Active() const { return FState != dsInactive; }
  virtual void SetActive(bool value);
  TDataSetState State() const { return FState; }
  bool Modified() const { return FModified; }

  // Navigation over the buffered (and filtered) rows.
  void First();
  void Last();
  void Next();
  void Prior();
  int MoveBy(int distance);
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  int RecordCount() const;
  int RecNo() const;  // 1-based; 0 when empty
  void SetRecNo(int v);
  bool IsEmpty() const { return RecordCount() == 0; }
  void Refresh();

  TFields& Fields() { return FFields; }
  const TFields& Fields() const { return FFields; }
  TField* Field(int i) const { return FFields.Field(i); }
  int FieldCount() const { return FFields.Count(); }
  TField* FieldByName(const QString& name) const { return FFields.FieldByName(name); }
  TField* FindField(const QString& name) const { return FFields.FindField(name); }
  QStringList FieldNames() const;
  TFieldDefs& FieldDefs() { return FFieldDefs; }
  // Values of several fields ("A;B") as a list, or a single value for one field.
  QVariant FieldValues(const QString& fieldNames) const;

  // Editing.
  void Edit();
  void Insert();
  void Append();
  void Post();
  void Cancel();
  void Delete();
  void CheckBrowseMode();  // posts a pending edit
  void AppendRecord(const QVariantList& values);
  void InsertRecord(const QVariantList& values);
  virtual bool CanModify() const;
  bool IsLinkedTo(TDataSource* source) const;
  // Whether the row being inserted keeps its values in its record of the row store, as a row read from the engine
  // does, rather than as variants (tests and benchmarks look; see InsertsIntoStore).
  bool InsertingIntoStore() const { return FInsertInStore; }

  // Searching.
  bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});
  bool Locate(const QString& keyFields, const QVariantList& keyValues, TLocateOptions options = {});
  QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

  // Filtering: the filter text (the engine's filter syntax) and OnFilterRecord, both applied when Filtered.
  const QString& Filter() const { return FFilterText; }
  void SetFilter(const QString& v);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool v);
  TFilterOptions FilterOptions() const { return FFilterOptions; }
  void SetFilterOptions(TFilterOptions v);

  // A hint from a reader that walks the rows in order, once (a report its dataset): a large result read from the
  // engine from then on keeps only a few blocks of its cells in memory, the rest in a temporary file. Every way of
  // reading the rows stays as it is; going back to rows far behind reads them from the file.
  bool ReadInOrder() const { return FReadInOrder; }
  void SetReadInOrder(bool v) { FReadInOrder = v; }

  // Bookmarks stay valid while the row stays in the buffer (not across Close or Refresh of a deleted row).
  TBookmark GetBookmark() const;
  void GotoBookmark(TBookmark b);
  bool BookmarkValid(TBookmark b) const;
  void FreeBookmark(TBookmark) {}
  int CompareBookmarks(TBookmark a, TBookmark b) const;

  // Data-link notifications are held while the counter is above 0; the last EnableControls sends one.
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return FDisableCount > 0; }

  // Rows in buffer order, for grid models (no events, no scrolling). Index is 0-based in the filtered view; a row
  // being inserted is not among them (the current row keeps its stored values), a row in edit shows its edits.
  QVariant ValueAt(int row, const TField* field) const;
  QString DisplayTextAt(int row, const TField* field);

  TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
  TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
  TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
  TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll, BeforeRefresh, AfterRefresh;
  TDataSetNotifyEvent OnNewRecord, OnCalcFields;
  TFilterRecordEvent OnFilterRecord;
  TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;

 protected:

 public:
  // A row's values as variants, none until it has them: kept behind a pointer, so that each row of a large read,
  // which has none, takes a word for them. Copies hold their own list (sharing its values, as lists do).
  class TRowVariants {
   public:
    TRowVariants() = default;
    TRowVariants(const TRowVariants& o) : FList(o.FList ? std::make_unique<QList<QVariant>>(*o.FList) : nullptr) {}
    TRowVariants(TRowVariants&&) noexcept = default;
    TRowVariants& operator=(const TRowVariants& o) {
      if (this != &o) FList = o.FList ? std::make_unique<QList<QVariant>>(*o.FList) : nullptr;
      return *this;
    }
    TRowVariants& operator=(TRowVariants&&) noexcept = default;
    TRowVariants& operator=(QList<QVariant> v) {
      if (v.isEmpty()) FList.reset();
      else if (FList) *FList = std::move(v);
      else FList = std::make_unique<QList<QVariant>>(std::move(v));
      return *this;
    }
    bool isEmpty() const { return !FList || FList->isEmpty(); }
    qsizetype size() const { return FList ? FList->size() : 0; }
    void resize(qsizetype n) {
      if (n == 0) FList.reset();
      else List().resize(n);
    }
    QVariant& operator[](qsizetype i) { return List()[i]; }
    const QVariant& operator[](qsizetype i) const { return FList->at(i); }
    QVariant value(qsizetype i) const { return FList ? FList->value(i) : QVariant(); }
    operator const QList<QVariant>&() const {
      static const QList<QVariant> none;
      return FList ? *FList : none;
    }
    // The values as a list to change in place (an empty one when there were none).
    QList<QVariant>& Edit() { return List(); }
    // The values, leaving none.
    QList<QVariant> Take() {
      QList<QVariant> out = FList ? std::move(*FList) : QList<QVariant>();
      FList.reset();
      return out;
    }

   private:
    QList<QVariant>& List() {
      if (!FList) FList = std::make_unique<QList<QVariant>>();
      return *FList;
    }
    std::unique_ptr<QList<QVariant>> FList;
  };
  // A buffered row: the result's columns (hidden ones included), then calculated and lookup values. A row read
  // from the engine keeps its values in the dataset's flat store (Rec) until something needs them as variants
  // (an edit, calculated fields): then V holds every slot and is what counts.
  // Its Id is the low half of the row's bookmark; the high half is the dataset's (see RowId), so a listing of a
  // hundred thousand rows keeps 16 bytes a row.
  struct TRow {
    quint32 Id = 0;
    int Rec = -1;
    TRowVariants V;
  };
  static_assert(sizeof(TRow) == 16);
  // A column of the result as the engine describes it.
  struct TColumnDesc {
    QString Name;
    TFieldType Type = ftUnknown;
    int Size = 0;
    bool Hidden = false;  // kept in the row but not a field (rowids of live results)
    bool ReadOnly = false;
    bool Required = false;
    QString Origin;  // "schema.table.column"
    // Whether the texts are equal, told at once when they share their characters (as copies do).
    static bool SameString(const QString& a, const QString& b) {
      return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }
    bool operator==(const TColumnDesc& o) const {
      return Type == o.Type && Size == o.Size && Hidden == o.Hidden && ReadOnly == o.ReadOnly &&
             Required == o.Required && SameString(Name, o.Name) && SameString(Origin, o.Origin);
    }
  };

 protected:

  // Subclasses fill FColumns and FRows.
  virtual void InternalOpen() = 0;
  virtual void InternalClose() {}
  // Writes a posted row. `values` holds the new row (it is the edit buffer); `old` the stored one (null for an
  // insert). The subclass may change `values` (re-read counters, defaults) once the row is written: when it
  // raises, the edit buffer must be as it was.
  virtual void InternalPost(TRow& values, const TRow* old) = 0;
  virtual void InternalDelete(const TRow& row) = 0;
  virtual void InternalRefresh();
  // Called by Post before the SQL, after the dataset's own BeforePost.
  virtual void DoBeforePost();
  virtual void DoOnNewRecord();
  // Extra checks before an edit starts.
  virtual void CheckCanModify() const;
  // Whether a column of the row being edited may change (a joined table's missing row may not).
  virtual bool CanModifySlot(int /*slot*/, const TRow& /*editRow*/) const { return true; }
  // Whether InternalPost also writes a new row that holds no variants: its values are then those of its record in
  // FStore (values.Rec), and what the subclass changes once the row is written it changes there.
  virtual bool PostsFromStore() const { return false; }
  // Called when a master this dataset follows moves.
  virtual void MasterChanged() {}
  // Fills FieldDefs from the open result, or from the source's structure when closed.
  virtual void InternalInitFieldDefs();
  virtual void InternalUpdateIndexDefs() {}
  // The field object made for a result column (a subclass may choose other field classes).
  virtual std::unique_ptr<TField> MakeField(TFieldType type, const QString& name, int size);
  // Reads the rows again: fields stay the same objects when the columns are the same.
  void RereadRows();
  // A slot of a row, wherever it is kept.
  QVariant RowValue(const TRow& row, int slot) const {
    if (!row.V.isEmpty()) return slot >= 0 && slot < row.V.size() ? row.V[slot] : QVariant();
    return row.Rec >= 0 && slot >= 0 && slot < FStore.Width() ? FStore.Value(row.Rec, slot) : QVariant();
  }
  // Gives the row its values as variants (every slot), for editing and calculation.
  void Materialize(TRow& row) const;
  // To be called by whatever changes the buffered rows, the view or the row store: the cells found for the current
  // row are looked up again.
  void ForgetCursor() const { FCursor.Width = 0; }

  void SetState(TDataSetState s);
  // Tells the data sources; with none and controls enabled there is nothing to do (rows appended in code send
  // several events each).
  void DataEvent(TDataEvent event, TField* field = nullptr) {
    if (FDataSources.empty() && FDisableCount == 0) return;
    SendDataEvent(event, field);
  }
  void SendDataEvent(TDataEvent event, TField* field);
  // A new row's Id. Rows' ids are unique over the dataset's life: its bookmark (RowId) is the Id with the
  // dataset's numbering round above it, and a round begins only when no row is kept (see NewRowRound).
  quint32 NewRowId() {
    if (FNextRowId == std::numeric_limits<quint32>::max()) [[unlikely]] RenumberRows();
    return ++FNextRowId;
  }
  TBookmark RowId(const TRow& row) const { return (TBookmark(FRowRound) << 32) | row.Id; }
  // Begins a new round of ids when no row is kept, once this round has used half its ids: a bookmark of an
  // earlier round then finds no row.
  void NewRowRound() {
    if (FNextRowId < (quint32(1) << 31) || !FRows.isEmpty() || FEditRow.Id != 0) return;
    ++FRowRound;
    FNextRowId = 0;
  }
  // A round whose ids are all given: a new one, the rows kept numbered again in it (their earlier bookmarks find
  // nothing).
  Q_DECL_COLD_FUNCTION void RenumberRows();
  int SlotCount() const { return FSlotCount; }
  void CalculateRow(TRow& row);
  // Builds the field list from FColumns and the persistent fields.
  void BindFields();
  // Rebuilds the view (filter) and keeps the current row when it is still visible.
  void RebuildView(qint64 keepId = 0);
  const TRow* CurrentRow() const {
    if (FCur < 0 || FCur >= FView.size()) return nullptr;
    return &FRows[FView[FCur]];
  }
  TRow* CurrentRowMutable();
  void ClearBuffers();
  // Starts a new session of reading, as Refresh does, keeping the position on the row with that id.
  void ReopenKeepingRow();

  std::vector<TColumnDesc> FColumns;
  // The last opening's columns, from Close until a read describes its columns again: a read of the same
  // statement takes them back instead of copying the same names again.
  std::vector<TColumnDesc> FLastColumns;
  QList<TRow> FRows;
  TRowStore FStore;  // values of the rows read from the engine (the result's columns)
  quint32 FNextRowId = 0;  // the last row Id given in this round
  qint32 FRowRound = 0;
  QString FName;

 private:
  friend class TField;
  friend class TFields;
  friend class TFieldDefs;
  friend class TIndexDefs;
  friend class TDataSource;
  friend class TDataSetTableModel;

  bool RecordVisible(const TRow& row);
  void DoScroll(int newPos, bool notify = true);
  // The coerced value is moved into the slot.
  void SetFieldValue(TField* f, QVariant&& v);
  // A row inserted where nothing watches its fields one by one (no calculated or lookup field, no data source,
  // a subclass that posts from the store) keeps its values in a record of the row store from the start: the
  // typed setters write its cells, reads take them as they take a browsed row's, and the posted row keeps the
  // record. Decided as the insert begins. Whatever could see the difference (a field with OnChange or OnValidate
  // being set, a data source added meanwhile, a value of another kind) first gives the row its variants, and
  // the insert goes on the general way.
  bool InsertsIntoStore() const;
  // Whether a field's value may be written into the inserted row's record now.
  bool StoreTakes(const TField* f) const {
    return FInsertInStore && FState == dsInsert && !f->FReadOnly && !f->OnValidate && !f->OnChange &&
           FDataSources.empty() && unsigned(f->FSlot) < unsigned(FStore.Width());
  }
  // Gives the row being inserted into the store its variants (its record serves the next such insert).
  void EditRowToVariants();
  // The typed setters' values, into the record when it takes them, else through SetFieldValue.
  void SetFieldInt(TField* f, int v) {
    if (!StoreTakes(f)) return SetFieldValue(f, QVariant(v));
    TRowStore::SetInt32(FInsertOut, f->FSlot, v);
    StoreWritten(f);
  }
  void SetFieldDouble(TField* f, double v) {
    if (!StoreTakes(f)) return SetFieldValue(f, QVariant(v));
    TRowStore::SetDouble(FInsertOut, f->FSlot, v);
    StoreWritten(f);
  }
  void SetFieldBool(TField* f, bool v) {
    if (!StoreTakes(f)) return SetFieldValue(f, QVariant(v));
    TRowStore::SetBool(FInsertOut, f->FSlot, v);
    StoreWritten(f);
  }
  void SetFieldText(TField* f, const QString& v) {
    if (!StoreTakes(f)) return SetFieldValue(f, QVariant(v));
    FStore.SetText(FInsertOut, f->FSlot, v);
    StoreWritten(f);
  }
  void StoreWritten(TField* f) {
    FModified = true;
    DataEvent(deFieldChange, f);
  }
  // Whether a slot of the row being edited or inserted is null, wherever its values are.
  bool EditSlotNull(int slot) const {
    if (FInsertInStore) return unsigned(slot) >= unsigned(FStore.Width()) || FInsertOut.Kinds[slot] == TRowStore::Null;
    return FEditRow.V.value(slot).isNull();
  }
  // A field's value. Browsing rows read from the engine, the current row's cells are found once, on the first
  // read after the row changed, and each further read goes straight to them.
  QVariant FieldRaw(const TField* f) const {
    const int slot = f->FSlot;
    if (CursorHolds(slot)) [[likely]] return TRowStore::Value(FCursor.Cells, slot);
    return FieldRawFound(f);
  }
  QVariant FieldRawFound(const TField* f) const;
  // Whether the cursor's cells give the value of that slot of the row fields read now.
  bool CursorHolds(int slot) const {
    const bool holds = unsigned(slot) < unsigned(FCursor.Width) && FCursor.Cur == FCur && FState == dsBrowse && !FTempRow;
    Q_ASSERT(!holds || CursorCurrent());
    return holds;
  }
  // Finds the cursor's cells for the current row when its values are in the store (else there is no cursor).
  void FindCursor() const;
  // Whether the cursor's cells are the current row's (checks the cache against the buffer).
  bool CursorCurrent() const;
  // The row a field's value is read from (a temporary, calculating or edited row, else the current one).
  const TRow* FieldRow() const {
    if (FTempRow) return FTempRow;
    if (FState == dsCalcFields && FCalcRow) return FCalcRow;
    if (FState == dsEdit || FState == dsInsert) return &FEditRow;
    return CurrentRow();
  }
  // A field's value as a number, as its variant gives it, when the row store holds a number or nothing there;
  // false when the value has to be read as a variant. Whether the value is null, without making the variant.
  bool FieldNumber(const TField* f, double& out) const;
  bool FieldIsNull(const TField* f) const;
  void CheckActive() const;
  void CheckCurrentRecord() const;
  int FindRow(const QList<TField*>& fields, const QVariantList& values, TLocateOptions options) const;
  // Runs `action`; with a handler set, an engine error goes to it, which may retry, abort or fail. Without one the
  // error goes straight to the caller (no retry loop, no function object made).
  template <class F>
  void RunError(TDataSetErrorEvent& handler, F&& action) {
    if (!handler) return action();
    RunErrorLoop(handler, action);
  }
  void RunErrorLoop(TDataSetErrorEvent& handler, const std::function<void()>& action);
  void SetRecordValues(const QVariantList& values);
  bool LookupValue(TField* f, const TRow& row, QVariant& out);

  TDataSetState FState = dsInactive;
  TFields FFields;
  TFieldDefs FFieldDefs;
  std::vector<std::unique_ptr<TField>> FOwnedFields;  // persistent fields, kept across Close
  // A field made for a result column, with what it was made from and as.
  struct TDefaultField {
    std::unique_ptr<TField> Field;
    TFieldType Type;  // the column's, as MakeField was given them
    int Size;
    bool ReadOnly;  // as MakeField made it, before the column's flags
    bool Required;
  };
  std::vector<TDefaultField> FDefaultFields;  // made at Open, freed at Close
  // The fields of the last opening, from Close until the next BindFields: those of columns that come again the
  // same, and that nothing was set on, serve again (a screen opens and closes the same query again and again).
  std::vector<TDefaultField> FKeptFields;
  // Indexes into FRows of the rows passing the filter. Without a filter the view is every row in order, kept as
  // their count alone (a listing of a hundred thousand rows keeps no list); a row added at the end extends it.
  class TRowView {
   public:
    qsizetype size() const { return FAll ? FCount : FList.size(); }
    bool isEmpty() const { return size() == 0; }
    int operator[](qsizetype i) const { return FAll ? int(i) : FList[i]; }
    // A view of the first n rows.
    void SetAll(qsizetype n) {
      FList = QList<int>();
      FAll = true;
      FCount = n;
    }
    void clear() {
      FList = QList<int>();
      FAll = false;
      FCount = 0;
    }
    void reserve(qsizetype n) { FList.reserve(n); }
    void push_back(int row) {
      if (FAll && row == FCount) {
        ++FCount;
        return;
      }
      if (FAll) {
        FList.reserve(FCount + 1);
        for (int i = 0; i < FCount; ++i) FList.push_back(i);
        FAll = false;
      }
      FList.push_back(row);
    }
    struct TIterator {
      const TRowView* View;
      qsizetype At;
      int operator*() const { return (*View)[At]; }
      TIterator& operator++() {
        ++At;
        return *this;
      }
      bool operator!=(const TIterator& o) const { return At != o.At; }
    };
    TIterator begin() const { return {this, 0}; }
    TIterator end() const { return {this, size()}; }

   private:
    bool FAll = false;
    qsizetype FCount = 0;
    QList<int> FList;
  };
  TRowView FView;
  int FCur = -1;  // index into FView
  bool FEof = true;
  bool FBof = true;
  TRow FEditRow;  // the row being edited or inserted
  TRowVariants FSpareValues;  // a posted row's emptied values and their holder, for the next insert
  bool FInsertInStore = false;  // the row being inserted keeps its values in FStore's record FEditRow.Rec
  // While FInsertInStore, where that record's cells lie (the store does not spill: they stay where they are).
  TRowStore::TOut FInsertOut{nullptr, nullptr};
  int FSpareRec = -1;  // the last record of FStore, left by an insert into the store that was not posted
  int FInsertPos = -1;  // view position of the row being inserted
  bool FModified = false;
  int FSlotCount = 0;
  QString FFilterText;
  bool FFiltered = false;
  TFilterOptions FFilterOptions;
  std::shared_ptr<struct TFilterProgram> FFilterProgram;
  int FDisableCount = 0;
  bool FPendingNotify = false;
  bool FReadInOrder = false;
  std::vector<TDataSource*> FDataSources;
  int FTag = 0;
  bool FCalculating = false;
  const TRow* FTempRow = nullptr;  // a row read without scrolling (grids, filters, calculation)
  TRow* FCalcRow = nullptr;
  bool FHasCalcFields = false;
  // The current row's cells in the store (see FieldRaw); Width 0 when there are none. It holds while FCur is Cur
  // and the buffer has not changed: whatever changes rows, the view or the store calls ForgetCursor.
  struct TCursor {
    int Cur = -1;
    int Width = 0;
    TRowStore::TCells Cells;
  };
  mutable TCursor FCursor;
};

// Rows move by memory copy when the buffer grows.
Q_DECLARE_TYPEINFO(TDataSet::TRow, Q_RELOCATABLE_TYPE);

inline QVariant TField::RawValue() const { return FDataSet ? FDataSet->FieldRaw(this) : QVariant(); }
inline QVariant TField::Value() const { return RawValue(); }

// ---------------------------------------------------------------------------------------------------------------
// Data sources and links

class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* v);
  TDataSet* DataSet() const;
  bool Active() const;
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { FReadOnly = v; }
  bool Editing() const;
  bool Edit();  // starts an edit of the dataset when it can; true when the dataset is editing
  void UpdateRecord();

 protected:
  friend class TDataSource;
  virtual void ActiveChanged() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
  virtual void RecordChanged(TField* /*field*/) {}
  virtual void EditingChanged() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void UpdateData() {}
  virtual void CheckBrowseMode() {}
  void DataEvent(TDataEvent event, TField* field);

 private:
  TDataSource* FDataSource = nullptr;
  bool FReadOnly = false;
};

// A data link that forwards to functions (handy for code that just watches).
class TFuncDataLink : public TDataLink {
 public:
  std::function<void()> OnActiveChanged;
  std::function<void()> OnDataSetChanged;
  std::function<void(TField*)> OnRecordChanged;
  std::function<void(int)> OnScrolled;
  std::function<void()> OnEditingChanged;

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int distance) override;
  void RecordChanged(TField* field) override;
  void EditingChanged() override;
};

class TDataSource {
 public:
  TDataSource() = default;
  explicit TDataSource(TDataSet* dataSet) { SetDataSet(dataSet); }
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  const QString& Name() const { return FName; }
  void SetName(const QString& v) { FName = v; }
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* v);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool v) { FAutoEdit = v; }
  TDataSetState State() const;
  void Edit();

  TDataChangeEvent OnDataChange;
  TDataSourceNotifyEvent OnStateChange;
  TDataSourceNotifyEvent OnUpdateData;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void NotifyDataLinks(TDataEvent event, TField* field);
  void AddLink(TDataLink* l);
  void RemoveLink(TDataLink* l);

  QString FName;
  TDataSet* FDataSet = nullptr;
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FLastState = dsInactive;
  std::vector<TDataLink*> FLinks;
};
