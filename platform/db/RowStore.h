#pragma once

// The rows a dataset reads, kept flat: a kind byte and an 8-byte payload per value, texts (as UTF-8, as SQLite
// gives them) and byte values packed in data blocks, all blocks of one fixed size. Reading a result fills a few blocks instead of making
// a list, a variant and a string per row and value, and nothing is copied as the result grows. A value becomes a
// QVariant only when it is asked for. Blocks of closed results go back to a process-wide pool, so the next
// result reuses memory the process has already touched (beyond 32 MB, memory the system may take back first).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <cstring>
#include <memory>
#include <vector>

class TRowStore {
 public:
  // What a cell holds; the QVariant type given back follows it (Int32: int, Int64: qint64, Bool: bool, ...).
  enum TKind : quint8 { Null, Int32, Int64, Bool, Double, Text, Bytes };
  static constexpr qsizetype BlockSize = 256 * 1024;

  TRowStore() = default;
  ~TRowStore() { Clear(); }
  TRowStore(const TRowStore&) = delete;
  TRowStore& operator=(const TRowStore&) = delete;

  void Reset(int width) {
    Clear();
    FWidth = width;
    // A power of two, so finding a record's block is a shift.
    const qsizetype perRecord = qsizetype(std::max(width, 1)) * (1 + qsizetype(sizeof(quint64)));
    FShift = 0;
    while ((qsizetype(2) << FShift) * perRecord <= BlockSize) ++FShift;
  }
  // Frees the rows (their blocks go back to the pool).
  void Clear();
  int Width() const { return FWidth; }
  int RecordCount() const { return FRecords; }
  // Adds a record of Null cells; returns its number.
  int AddRecord();

  // The payload of a cell: an integer, a double, or where a text or byte value lies (its length in the 4 bytes
  // before it).
  union TPayload {
    qint64 I;
    double D;
    const char* P;
  };
  static_assert(sizeof(TPayload) == 8);

  // One record's cells, found once, so reading several of its values looks its block up only once. Valid until
  // the store is cleared; cells written later show through it.
  struct TCells {
    const quint8* Kinds = nullptr;
    const TPayload* Payloads = nullptr;
    bool operator==(const TCells&) const = default;
  };
  TCells Cells(int rec) const { return {KindAt(rec, 0), PayloadAt(rec, 0)}; }

  TKind Kind(int rec, int col) const { return TKind(*KindAt(rec, col)); }
  bool IsNull(int rec, int col) const { return *KindAt(rec, col) == Null; }
  QVariant Value(int rec, int col) const { return Value(Cells(rec), col); }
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
  bool Number(int rec, int col, double& out) const { return Number(Cells(rec), col, out); }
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

  // The integer of an Int32, Int64 or Bool cell (Bool as 1 or 0).
  qint64 Integer(int rec, int col) const { return PayloadAt(rec, col)->I; }
  // The bytes of a Text (UTF-8) or Bytes cell.
  QByteArrayView Data(int rec, int col) const {
    const char* at = PayloadAt(rec, col)->P;
    return QByteArrayView(at + sizeof(quint32), qsizetype(LengthWord(at) & ~AsciiBit));
  }
  // The length of a Text cell as a QString (UTF-16 code units), without making the string when it is ASCII.
  qsizetype TextLength(int rec, int col) const;

  // Where one record's cells are written: a reader filling a record finds its block once, not per cell.
  struct TOut {
    quint8* Kinds;
    TPayload* Payloads;
  };
  TOut Out(int rec) { return {KindAt(rec, 0), PayloadAt(rec, 0)}; }

  static void SetNull(TOut r, int col) { r.Kinds[col] = Null; }
  static void SetInt32(TOut r, int col, int v) { Put(r, col, Int32).I = v; }
  static void SetInt64(TOut r, int col, qint64 v) { Put(r, col, Int64).I = v; }
  static void SetBool(TOut r, int col, bool v) { Put(r, col, Bool).I = v ? 1 : 0; }
  static void SetDouble(TOut r, int col, double v) { Put(r, col, Double).D = v; }
  // UTF-8 text as SQLite gives it.
  void SetUtf8(TOut r, int col, const char* utf8, qsizetype len) { PutData(r, col, Text, utf8, len); }
  void SetBytes(TOut r, int col, const char* data, qsizetype len) { PutData(r, col, Bytes, data, len); }

  void SetNull(int rec, int col) { SetNull(Out(rec), col); }
  void SetInt32(int rec, int col, int v) { SetInt32(Out(rec), col, v); }
  void SetInt64(int rec, int col, qint64 v) { SetInt64(Out(rec), col, v); }
  void SetBool(int rec, int col, bool v) { SetBool(Out(rec), col, v); }
  void SetDouble(int rec, int col, double v) { SetDouble(Out(rec), col, v); }
  void SetUtf8(int rec, int col, const char* utf8, qsizetype len) { SetUtf8(Out(rec), col, utf8, len); }
  // Text converted to UTF-8 straight into the store.
  void SetText(int rec, int col, QStringView v);
  void SetBytes(int rec, int col, const char* data, qsizetype len) { SetBytes(Out(rec), col, data, len); }
  // Any value of the kinds above (other types are kept as their text).
  void Set(int rec, int col, const QVariant& v);

 private:
  // A block holds the kinds of its records' cells (a byte each), then their 8-byte payloads. Texts and byte values
  // live in data blocks.

  qsizetype CellIndex(int rec, int col) const {
    return qsizetype(rec & ((1 << FShift) - 1)) * FWidth + col;
  }
  char* Block(int rec) const { return FCellBlocks[size_t(rec >> FShift)]; }
  quint8* KindAt(int rec, int col) const { return reinterpret_cast<quint8*>(Block(rec)) + CellIndex(rec, col); }
  TPayload* PayloadAt(int rec, int col) const {
    return reinterpret_cast<TPayload*>(Block(rec) + (qsizetype(FWidth) << FShift)) + CellIndex(rec, col);
  }
  static Q_ALWAYS_INLINE TPayload& Put(TOut r, int col, TKind kind) {
    r.Kinds[col] = kind;
    return r.Payloads[col];
  }
  void PutData(TOut r, int col, TKind kind, const char* data, qsizetype len) {
    const qsizetype need = len + qsizetype(sizeof(quint32));
    // Most values fit the last data block: written there without the general path's checks.
    if (FDataUsed + need <= BlockSize && need <= BlockSize / 4) {
      char* to = FDataBlocks.back() + FDataUsed;
      FDataUsed += need;
      const quint32 n = MakeLengthWord(kind, data, len);
      std::memcpy(to, &n, sizeof n);
      if (len > 0) std::memcpy(to + sizeof n, data, size_t(len));
      Put(r, col, kind).P = to;
      return;
    }
    PutDataSlow(r, col, kind, data, len);
  }
  void PutDataSlow(TOut r, int col, TKind kind, const char* data, qsizetype len);
  // A text or byte value's length word: its length in bytes, and for a text of ASCII characters only AsciiBit,
  // so that reading it back needs no UTF-8 decoding. Values are unaligned: read back through memcpy.
  static constexpr quint32 AsciiBit = 0x80000000u;
  static quint32 LengthWord(const char* at) {
    quint32 n = 0;
    std::memcpy(&n, at, sizeof n);
    return n;
  }
  static quint32 MakeLengthWord(TKind kind, const char* data, qsizetype len) {
    return quint32(len) | (kind == Text && IsAscii(data, len) ? AsciiBit : 0);
  }
  static bool IsAscii(const char* data, qsizetype len) {
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 8 <= len; i += 8) {
      quint64 w;
      std::memcpy(&w, data + i, sizeof w);
      any |= w;
    }
    for (; i < len; ++i) any |= quint8(data[i]);
    return (any & 0x8080808080808080ull) == 0;
  }
  static QString TextOf(const char* at);
  static QVariant TextValue(const char* at);
  static QVariant BytesValue(const char* at);
  // Room for a value of at most `len` bytes after its length; Commit then says how many were used.
  char* Reserve(qsizetype len);
  void Commit(TOut r, int col, TKind kind, char* at, qsizetype reserved, qsizetype len);

  int FWidth = 0;
  int FShift = 0;  // records per block: 1 << FShift
  int FRecords = 0;
  std::vector<char*> FCellBlocks;   // pooled blocks of BlockSize
  std::vector<char*> FDataBlocks;   // pooled blocks of BlockSize
  std::vector<std::unique_ptr<char[]>> FLargeData;  // values longer than a block
  qsizetype FDataUsed = BlockSize;  // bytes used of the last data block
};
