#pragma once

// The rows a dataset reads, kept flat: a kind byte and an 8-byte payload per value, byte values packed in data
// blocks, all blocks of one fixed size. Reading a result fills a few blocks instead of making a list, a variant and
// a string per row and value, and nothing is copied as the result grows. Blocks of closed results go back to a
// process-wide pool, so the next result reuses memory the process has already touched (beyond 32 MB, memory the
// system may take back first).
//
// Texts are decoded once, as they are stored, into shared string buffers of the store (UTF-16, each text followed
// by a terminating zero, as a QString keeps its own): a text read back is a QString over its place there, the
// buffer's count raised, without allocating or decoding. A string kept after the store is cleared keeps its
// buffer alive (the store's buffers are small at first, so one kept text of a small result keeps little; a long
// text has a buffer of its own, so a kept short text does not keep long ones, nor a long one the others). A text
// read that is the same as the last one read into its column (a listing's group values, in report order) shares
// that one's place.
//
// A store that may spill (a result its reader walks in order, as a report does) keeps at most a few blocks of
// cells in memory: beyond them, the block brought in first is written to the store's own unnamed temporary file
// and its memory holds the next block; a block written out is read back when one of its records is asked for. A
// listing of a hundred thousand rows thus holds its cells in the file while its reader walks them. (Texts and byte
// values stay in memory.) Where no file can be made or written, blocks stay in memory as in any other store. The
// blocks in memory change as records are read, so a store is read by one thread at a time.

#include <QArrayData>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class TRowStore {
 public:
  // What a cell holds; the QVariant type given back follows it (Int32: int, Int64: qint64, Bool: bool, ...).
  enum TKind : quint8 { Null, Int32, Int64, Bool, Double, Text, Bytes };
  static constexpr qsizetype BlockSize = 256 * 1024;

  TRowStore() = default;
  ~TRowStore();
  TRowStore(const TRowStore&) = delete;
  TRowStore& operator=(const TRowStore&) = delete;

  // `spill`: the store may write blocks of cells to its file (see above).
  void Reset(int width, bool spill = false) {
    Clear();
    FWidth = width;
    FSpill = spill;
    FLastText.assign(size_t(std::max(width, 0)), nullptr);
    // A power of two, so finding a record's block is a shift.
    const qsizetype perRecord = qsizetype(std::max(width, 1)) * (1 + qsizetype(sizeof(quint64)));
    FShift = 0;
    while ((qsizetype(2) << FShift) * perRecord <= BlockSize) ++FShift;
  }
  // Frees the rows (their blocks go back to the pool).
  void Clear();
  int Width() const { return FWidth; }
  // Whether the store may write blocks of cells to its file (a record's cells then move as it does).
  bool Spills() const { return FSpill; }
  int RecordCount() const { return FRecords; }
  // Adds a record of Null cells; returns its number.
  int AddRecord();
  // Adds a record of Null cells and gives where its cells are written (a reader filling records in turn).
  struct TOut;
  TOut Append();

  // The payload of a cell: an integer, a double, or where a text or byte value lies (a byte value's length in the 4
  // bytes before it; a text's buffer and length in the 12 bytes before it).
  union TPayload {
    qint64 I;
    double D;
    const char* P;
  };
  static_assert(sizeof(TPayload) == 8);

  // One record's cells, found once, so reading several of its values looks its block up only once. Valid until
  // the store is cleared or the next call of Cells (its block stays in memory until then); cells written later
  // show through it.
  struct TCells {
    const quint8* Kinds = nullptr;
    const TPayload* Payloads = nullptr;
    bool operator==(const TCells&) const = default;
  };
  TCells Cells(int rec) const {
    if (FSpill) FPinned = rec >> FShift;
    return CellsAt(rec);
  }

  TKind Kind(int rec, int col) const { return TKind(*KindAt(rec, col)); }
  bool IsNull(int rec, int col) const { return *KindAt(rec, col) == Null; }
  QVariant Value(int rec, int col) const { return Value(CellsAt(rec), col); }
  static QVariant Value(TCells cells, int col) {
    const TPayload& p = cells.Payloads[col];
    switch (cells.Kinds[col]) {
      case Int32: return QVariant(int(p.I));
      case Int64: return QVariant(qint64(p.I));
      case Bool: return QVariant(p.I != 0);
      case Double: return QVariant(p.D);
      case Text: return TextValue(p.P);
      case Bytes: return BytesValue(p.P);
      default: return QVariant();
    }
  }
  // A cell as a number, as its variant converts: Null 0, Bool -1 or 0; false for texts and bytes.
  bool Number(int rec, int col, double& out) const { return Number(CellsAt(rec), col, out); }
  static bool Number(TCells cells, int col, double& out) {
    const TPayload& p = cells.Payloads[col];
    switch (cells.Kinds[col]) {
      case Null: out = 0; return true;
      case Int32:
      case Int64: out = double(p.I); return true;
      case Bool: out = p.I != 0 ? -1 : 0; return true;
      case Double: out = p.D; return true;
      default: return false;
    }
  }

  // The text of a Text cell, made without a variant.
  static QString String(TCells cells, int col) { return TextOf(cells.Payloads[col].P); }
  // A Text cell's characters, valid while the store holds them.
  QStringView TextView(int rec, int col) const { return TextViewOf(PayloadAt(rec, col)->P); }
  static QStringView TextAt(TCells cells, int col) { return TextViewOf(cells.Payloads[col].P); }

  // The integer of an Int32, Int64 or Bool cell (Bool as 1 or 0).
  qint64 Integer(int rec, int col) const { return PayloadAt(rec, col)->I; }
  // The bytes of a Bytes cell.
  QByteArrayView Data(int rec, int col) const {
    const char* at = PayloadAt(rec, col)->P;
    return QByteArrayView(at + sizeof(quint32), qsizetype(LengthWord(at)));
  }
  // The length of a Text cell as a QString (UTF-16 code units).
  qsizetype TextLength(int rec, int col) const { return TextViewOf(PayloadAt(rec, col)->P).size(); }

  // Where one record's cells are written: a reader filling a record finds its block once, not per cell. Valid
  // until the next record is added or another record's cells are asked for.
  struct TOut {
    quint8* Kinds;
    TPayload* Payloads;
  };
  TOut Out(int rec) {
    char* b = Block(rec);
    Written(rec);
    return {KindIn(b, rec, 0), PayloadIn(b, rec, 0)};
  }
  // Blocks of cells held in memory now, and written to the file (tests and benchmarks look). A spilling store
  // holds at most MaxResident in memory: the block whose cells were handed out and the one asked for (a reader
  // walking in order reads each block back once).
  static constexpr int MaxResident = 2;
  int ResidentBlocks() const { return FResident; }
  int SpilledBlocks() const;

  static void SetNull(TOut r, int col) { r.Kinds[col] = Null; }
  static void SetInt32(TOut r, int col, int v) { Put(r, col, Int32).I = v; }
  static void SetInt64(TOut r, int col, qint64 v) { Put(r, col, Int64).I = v; }
  static void SetBool(TOut r, int col, bool v) { Put(r, col, Bool).I = v ? 1 : 0; }
  static void SetDouble(TOut r, int col, double v) { Put(r, col, Double).D = v; }
  // UTF-8 text as SQLite gives it.
  void SetUtf8(TOut r, int col, const char* utf8, qsizetype len);
  void SetBytes(TOut r, int col, const char* data, qsizetype len) { PutData(r, col, data, len); }

  void SetNull(int rec, int col) { SetNull(Out(rec), col); }
  void SetInt32(int rec, int col, int v) { SetInt32(Out(rec), col, v); }
  void SetInt64(int rec, int col, qint64 v) { SetInt64(Out(rec), col, v); }
  void SetBool(int rec, int col, bool v) { SetBool(Out(rec), col, v); }
  void SetDouble(int rec, int col, double v) { SetDouble(Out(rec), col, v); }
  void SetUtf8(int rec, int col, const char* utf8, qsizetype len) { SetUtf8(Out(rec), col, utf8, len); }
  void SetText(int rec, int col, QStringView v) { SetText(Out(rec), col, v); }
  void SetText(TOut r, int col, QStringView v);
  void SetBytes(int rec, int col, const char* data, qsizetype len) { SetBytes(Out(rec), col, data, len); }
  // Any value of the kinds above (other types are kept as their text).
  void Set(int rec, int col, const QVariant& v);
  // Sets a record's cells from a row of values, one a cell, as Set does, and leaves the values empty.
  void Take(int rec, QList<QVariant>& values);

  // A variant's null test and type, read from the variant itself instead of through calls into Qt: the paths
  // that write rows ask them of every value. (QVariant::isNull also counts a null pointer, which only a variant
  // of a pointer type holds: that one is still asked.)
  static bool IsNullValue(const QVariant& v) {
    const QVariant::Private& d = v.data_ptr();
    if (d.is_null) return true;
    const QtPrivate::QMetaTypeInterface* t = d.typeInterface();
    return !t || ((t->flags & QMetaType::IsPointer) && v.isNull());
  }
  template <class T>
  static bool Holds(const QVariant& v) {
    return v.data_ptr().typeInterface() == QMetaType::fromType<T>().iface();
  }
  // Whether a variant holds nothing that must be destroyed: no value, or a number or Yes/No kept in the variant.
  static bool HoldsPlain(const QVariant& v) {
    return !v.data_ptr().typeInterface() || Holds<int>(v) || Holds<double>(v) || Holds<bool>(v) || Holds<qint64>(v);
  }
  // Moves a value into a variant as its move assignment does, without the call that destroys the value replaced
  // when there is nothing to destroy.
  static void MoveInto(QVariant& to, QVariant&& from) {
    if (!HoldsPlain(to)) {
      to = std::move(from);
      return;
    }
    to.data_ptr() = from.data_ptr();
    from.data_ptr() = QVariant::Private();
  }

 private:
  // A block holds the kinds of its records' cells (a byte each), then their 8-byte payloads. Byte values live in
  // data blocks, texts in text buffers.

  qsizetype CellIndex(int rec, int col) const {
    return qsizetype(rec & ((1 << FShift) - 1)) * FWidth + col;
  }
  char* Block(int rec) const {
    char* b = FCellBlocks[size_t(rec >> FShift)];
    if (!b) [[unlikely]] b = LoadBlock(rec >> FShift);
    return b;
  }
  TCells CellsAt(int rec) const {
    char* b = Block(rec);
    return {KindIn(b, rec, 0), PayloadIn(b, rec, 0)};
  }
  // The bytes of a block that its records use: their kinds, then their payloads.
  size_t BlockExtent() const { return size_t(FWidth) * (1 + sizeof(quint64)) << FShift; }
  // A record's block will change: its copy in the file, if any, is stale.
  void Written(int rec) {
    if (FSpillFd >= 0) [[unlikely]] FBlockState[size_t(rec >> FShift)] &= quint8(~InFile);
  }
  // Brings a written-out block back into memory, in the place of another one.
  Q_DECL_COLD_FUNCTION char* LoadBlock(int block) const;
  // Frees the place of a resident block for another: writes the block out (when the file lacks it) and returns
  // its memory; null when no block can go (too few, or the file cannot be written).
  char* EvictBlock(int keep) const;
  quint8* KindIn(char* block, int rec, int col) const {
    return reinterpret_cast<quint8*>(block) + CellIndex(rec, col);
  }
  TPayload* PayloadIn(char* block, int rec, int col) const {
    return reinterpret_cast<TPayload*>(block + (qsizetype(FWidth) << FShift)) + CellIndex(rec, col);
  }
  quint8* KindAt(int rec, int col) const { return KindIn(Block(rec), rec, col); }
  TPayload* PayloadAt(int rec, int col) const { return PayloadIn(Block(rec), rec, col); }
  static Q_ALWAYS_INLINE TPayload& Put(TOut r, int col, TKind kind) {
    r.Kinds[col] = kind;
    return r.Payloads[col];
  }
  void PutData(TOut r, int col, const char* data, qsizetype len) {
    const qsizetype need = len + qsizetype(sizeof(quint32));
    // Most values fit the last data block: written there without the general path's checks.
    if (FDataUsed + need <= BlockSize && need <= BlockSize / 4) {
      char* to = FDataBlocks.back() + FDataUsed;
      FDataUsed += need;
      const quint32 n = quint32(len);
      std::memcpy(to, &n, sizeof n);
      if (len > 0) std::memcpy(to + sizeof n, data, size_t(len));
      Put(r, col, Bytes).P = to;
      return;
    }
    PutDataSlow(r, col, data, len);
  }
  void PutDataSlow(TOut r, int col, const char* data, qsizetype len);
  // Byte values are unaligned: their length is read back through memcpy.
  static quint32 LengthWord(const char* at) {
    quint32 n = 0;
    std::memcpy(&n, at, sizeof n);
    return n;
  }
  // A text lies in a text buffer as its buffer's header, its length (4 bytes), its characters and a zero; the
  // cell points at the characters.
  static constexpr qsizetype TextHead = qsizetype(sizeof(QArrayData*) + sizeof(quint32));
  static QStringView TextViewOf(const char* at) {
    quint32 n = 0;
    std::memcpy(&n, at - sizeof n, sizeof n);
    return QStringView(reinterpret_cast<const char16_t*>(at), qsizetype(n));
  }
  // Room for a text of at most `chars` characters; EndText then says how many were written.
  char16_t* BeginText(qsizetype chars);
  void EndText(TOut r, int col, char16_t* at, qsizetype chars);
  void AddTextBuffer(qsizetype chars);
  void SetLongText(TOut r, int col, QStringView v);
  void SetUtf8Slow(TOut r, int col, const char* utf8, qsizetype len);
  // Whether a stored ASCII text is the text given in UTF-8 (a byte beyond ASCII matches none of its characters).
  // From the end: texts of one length that differ mostly differ in their last characters (numbers, codes).
  static bool SameAscii(const char* at, const char* in, qsizetype len) {
    const QStringView text = TextViewOf(at);
    if (text.size() != len) return false;
    for (qsizetype i = len - 1; i >= 0; --i)
      if (text[i].unicode() != quint8(in[i])) return false;
    return true;
  }
  // Widens ASCII text; false, with `out` partly written, at the first byte beyond ASCII.
  static bool WidenAscii(const char* in, qsizetype len, char16_t* out) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= len; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      if (_mm_movemask_epi8(v) != 0) return false;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
    if (i + 8 <= len) {
      const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i));
      if ((_mm_movemask_epi8(v) & 0xff) != 0) return false;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
      i += 8;
    }
#endif
    for (; i < len; ++i) {
      const quint8 c = quint8(in[i]);
      if (c & 0x80) return false;
      out[i] = c;
    }
    return true;
  }
  // A text's string shares its buffer: the buffer's count is raised, nothing is allocated or copied.
  static QString TextOf(const char* at) {
    QArrayData* buffer = nullptr;
    std::memcpy(&buffer, at - TextHead, sizeof buffer);
    buffer->ref();
    const QStringView text = TextViewOf(at);
    return QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t>*>(buffer),
                                        const_cast<char16_t*>(text.utf16()), text.size()));
  }
  // Made inside a variant that holds an empty string, and moved in: a variant made from a string copies it, its
  // count raised and dropped again, while an empty one is copied without a count. (A variant made from its type
  // alone would count as null.)
  static QVariant TextValue(const char* at) {
    QVariant v{QString()};
    *static_cast<QString*>(const_cast<void*>(v.constData())) = TextOf(at);
    return v;
  }
  static QVariant BytesValue(const char* at);

  int FWidth = 0;
  int FShift = 0;  // records per block: 1 << FShift
  int FRecords = 0;
  mutable std::vector<char*> FCellBlocks;  // pooled blocks of BlockSize; null where a block is in the file only
  // Spilling: FBlockState says which blocks have a current copy in the file (at block * BlockExtent()); FLoaded
  // lists the resident blocks, the first brought in first.
  enum : quint8 { InFile = 1 };
  bool FSpill = false;
  mutable int FSpillFd = -1;  // the unnamed file, made at the first block written out
  mutable bool FSpillFailed = false;  // no file could be made or written: blocks stay in memory
  mutable int FResident = 0;
  mutable int FPinned = -1;  // the block of the last Cells() asked for, which stays in memory
  mutable std::vector<quint8> FBlockState;
  mutable std::vector<int> FLoaded;
  std::vector<char*> FDataBlocks;   // pooled blocks of BlockSize
  std::vector<std::unique_ptr<char[]>> FLargeData;  // values longer than a block
  qsizetype FDataUsed = BlockSize;  // bytes used of the last data block
  std::vector<QArrayData*> FTextBuffers;  // each holds one count for the store
  // The first text buffer of the last result, when no string still shares it: a result read again and again (a
  // lookup opened and closed) writes its texts into it instead of allocating one each time.
  QArrayData* FSpareText = nullptr;
  std::vector<const char*> FLastText;  // per column, the place of the last ASCII text read into it
  char* FTextAt = nullptr;   // free room of the last text buffer
  char* FTextEnd = nullptr;
  static constexpr qsizetype FirstTextBuffer = 256;
  static constexpr qsizetype LargestTextBuffer = 32 * 1024;
  static constexpr qsizetype LongText = 1024;  // characters; a longer text has a buffer of its own
  qsizetype FNextTextBuffer = FirstTextBuffer;  // characters of the next text buffer
};

inline char16_t* TRowStore::BeginText(qsizetype chars) {
  if (FTextEnd - FTextAt < TextHead + (chars + 1) * qsizetype(sizeof(char16_t))) AddTextBuffer(chars);
  QArrayData* buffer = FTextBuffers.back();
  std::memcpy(FTextAt, &buffer, sizeof buffer);
  return reinterpret_cast<char16_t*>(FTextAt + TextHead);
}

inline void TRowStore::EndText(TOut r, int col, char16_t* at, qsizetype chars) {
  const quint32 n = quint32(chars);
  std::memcpy(reinterpret_cast<char*>(at) - sizeof n, &n, sizeof n);
  at[chars] = 0;
  FTextAt = reinterpret_cast<char*>(at + chars + 1);
  Put(r, col, Text).P = reinterpret_cast<const char*>(at);
}

inline void TRowStore::SetUtf8(TOut r, int col, const char* utf8, qsizetype len) {
  if (len > LongText) [[unlikely]] return SetUtf8Slow(r, col, utf8, len);
  const char*& last = FLastText[size_t(col)];
  if (last && SameAscii(last, utf8, len)) {
    Put(r, col, Text).P = last;
    return;
  }
  char16_t* to = BeginText(len);
  if (!WidenAscii(utf8, len, to)) [[unlikely]] return SetUtf8Slow(r, col, utf8, len);
  EndText(r, col, to, len);
  last = reinterpret_cast<const char*>(to);
}
