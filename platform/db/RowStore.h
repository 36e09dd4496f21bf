#pragma once

// The rows a dataset reads, kept flat: one 16-byte cell per value in one array, texts in one character arena and
// byte values in another, so reading a result allocates a few growing blocks instead of a list, a variant and a
// string per row and value. A value becomes a QVariant only when it is asked for.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

class TRowStore {
 public:
  // What a cell holds; the QVariant type given back follows it (Int32: int, Int64: qint64, Bool: bool, ...).
  enum TKind : quint8 { Null, Int32, Int64, Bool, Double, Text, Bytes };

  void Reset(int width) {
    Clear();
    FWidth = width;
  }
  void Clear() {
    FCells.clear();
    FChars.clear();
    FBytes.clear();
    FRecords = 0;
  }
  int Width() const { return FWidth; }
  int RecordCount() const { return FRecords; }
  // Adds a record of Null cells; returns its number.
  int AddRecord() {
    FCells.resize(FCells.size() + size_t(FWidth));
    return FRecords++;
  }

  TKind Kind(int rec, int col) const { return TKind(Cell(rec, col).Kind); }
  bool IsNull(int rec, int col) const { return Cell(rec, col).Kind == Null; }
  QVariant Value(int rec, int col) const;

  void SetNull(int rec, int col) { Cell(rec, col) = TCell(); }
  void SetInt32(int rec, int col, int v) { Put(rec, col, Int32).I = v; }
  void SetInt64(int rec, int col, qint64 v) { Put(rec, col, Int64).I = v; }
  void SetBool(int rec, int col, bool v) { Put(rec, col, Bool).I = v ? 1 : 0; }
  void SetDouble(int rec, int col, double v) { Put(rec, col, Double).D = v; }
  // UTF-8 text as SQLite gives it.
  void SetUtf8(int rec, int col, const char* utf8, qsizetype len);
  void SetText(int rec, int col, const QString& v);
  void SetBytes(int rec, int col, const char* data, qsizetype len);
  // Any value of the kinds above (other types are kept as their text).
  void Set(int rec, int col, const QVariant& v);

 private:
  struct TCell {
    quint8 Kind = Null;
    quint32 Len = 0;  // characters or bytes
    union {
      qint64 I = 0;
      double D;
      quint64 Off;  // into the arena of the kind
    };
  };
  static_assert(sizeof(TCell) == 16);

  TCell& Cell(int rec, int col) { return FCells[size_t(rec) * size_t(FWidth) + size_t(col)]; }
  const TCell& Cell(int rec, int col) const { return FCells[size_t(rec) * size_t(FWidth) + size_t(col)]; }
  TCell& Put(int rec, int col, TKind kind) {
    TCell& c = Cell(rec, col);
    c.Kind = kind;
    return c;
  }

  int FWidth = 0;
  int FRecords = 0;
  std::vector<TCell> FCells;
  std::vector<char16_t> FChars;
  std::vector<char> FBytes;
};
