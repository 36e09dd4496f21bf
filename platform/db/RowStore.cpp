#include "platform/db/RowStore.h"

#include <cstring>
#include <mutex>

namespace {

// Blocks of closed results, kept for the next result up to a bound; the rest go back to the system.
class TBlockPool {
 public:
  static constexpr size_t MaxBlocks = 128;  // 32 MB

  char* Take() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      if (!FFree.empty()) {
        char* b = FFree.back();
        FFree.pop_back();
        return b;
      }
    }
    return new char[TRowStore::BlockSize];
  }
  void Give(std::vector<char*>& blocks) {
    std::lock_guard<std::mutex> lock(FLock);
    for (char* b : blocks) {
      if (FFree.size() < MaxBlocks)
        FFree.push_back(b);
      else
        delete[] b;
    }
    blocks.clear();
  }
 private:
  std::mutex FLock;
  std::vector<char*> FFree;
};

// Never destroyed: datasets held by other statics give their blocks back during the process's exit.
TBlockPool& Pool() {
  static TBlockPool* pool = new TBlockPool;
  return *pool;
}

}  // namespace

void TRowStore::Clear() {
  Pool().Give(FCellBlocks);
  Pool().Give(FDataBlocks);
  FLargeData.clear();
  FDataUsed = BlockSize;
  FRecords = 0;
}

int TRowStore::AddRecord() {
  const int at = FRecords & ((1 << FShift) - 1);
  if (at == 0) {
    FCellBlocks.push_back(Pool().Take());
    // The kinds of the whole block start Null; payloads are written before they are read.
    std::memset(FCellBlocks.back(), Null, size_t(FWidth) << FShift);
  }
  return FRecords++;
}

void TRowStore::PutData(int rec, int col, TKind kind, const char* data, qsizetype len) {
  const qsizetype need = len + qsizetype(sizeof(quint32));
  char* to = nullptr;
  if (need > BlockSize / 4) {
    FLargeData.push_back(std::make_unique<char[]>(size_t(need)));
    to = FLargeData.back().get();
  } else {
    FDataUsed = (FDataUsed + 3) & ~qsizetype(3);
    if (FDataUsed + need > BlockSize) {
      FDataBlocks.push_back(Pool().Take());
      FDataUsed = 0;
    }
    to = FDataBlocks.back() + FDataUsed;
    FDataUsed += need;
  }
  const quint32 n = quint32(len);
  std::memcpy(to, &n, sizeof n);
  if (len > 0) std::memcpy(to + sizeof n, data, size_t(len));
  Put(rec, col, kind).P = to;
}

QVariant TRowStore::Value(int rec, int col) const {
  const TPayload& p = *PayloadAt(rec, col);
  switch (*KindAt(rec, col)) {
    case Int32: return int(p.I);
    case Int64: return qint64(p.I);
    case Bool: return p.I != 0;
    case Double: return p.D;
    case Text:
    case Bytes: {
      quint32 n = 0;
      std::memcpy(&n, p.P, sizeof n);
      if (*KindAt(rec, col) == Text) return QString::fromUtf8(p.P + sizeof n, qsizetype(n));
      return QByteArray(p.P + sizeof n, qsizetype(n));
    }
    default: return QVariant();
  }
}

void TRowStore::Set(int rec, int col, const QVariant& v) {
  if (v.isNull()) return SetNull(rec, col);
  switch (v.typeId()) {
    case QMetaType::Int: return SetInt32(rec, col, v.toInt());
    case QMetaType::LongLong: return SetInt64(rec, col, v.toLongLong());
    case QMetaType::Bool: return SetBool(rec, col, v.toBool());
    case QMetaType::Double: return SetDouble(rec, col, v.toDouble());
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return SetBytes(rec, col, b.constData(), b.size());
    }
    default: return SetText(rec, col, v.toString());
  }
}
