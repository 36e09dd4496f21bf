#include "platform/db/RowStore.h"
#include "platform/rtl/TextCodec.h"

#include <QStringEncoder>

#include <sys/mman.h>

#include <cstring>
#include <mutex>
#include <new>

namespace {

// Blocks of closed results, kept for the next result. Up to MaxBlocks stay as they are; beyond that, up to
// MaxLazyBlocks are kept but handed to the system as free to take back (MADV_FREE): a large result read again
// reuses them without faulting every page in and zeroing it once more, and under memory pressure the system
// takes them without swapping. The rest go back to the system.
class TBlockPool {
 public:
  static constexpr size_t MaxBlocks = 128;       // 32 MB
  static constexpr size_t MaxLazyBlocks = 4096;  // 1 GB

  char* Take() {
    {
      std::lock_guard<std::mutex> lock(FLock);
      for (std::vector<char*>* from : {&FFree, &FLazy}) {
        if (from->empty()) continue;
        char* b = from->back();
        from->pop_back();
        return b;
      }
    }
    // Mapped with its pages present: a large result fills many fresh blocks, and faulting each page in on
    // first touch costs more than mapping them at once.
    void* b = mmap(nullptr, TRowStore::BlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE,
                   -1, 0);
    if (b == MAP_FAILED) throw std::bad_alloc();
    return static_cast<char*>(b);
  }
  void Give(std::vector<char*>& blocks) {
    std::lock_guard<std::mutex> lock(FLock);
    for (char* b : blocks) {
      if (FFree.size() < MaxBlocks) {
        FFree.push_back(b);
      } else if (FLazy.size() < MaxLazyBlocks && madvise(b, TRowStore::BlockSize, MADV_FREE) == 0) {
        // A block's contents are never read before they are written, so one the system took back (read
        // as zeros) serves as well as one it left.
        FLazy.push_back(b);
      } else {
        munmap(b, TRowStore::BlockSize);
      }
    }
    blocks.clear();
  }
 private:
  std::mutex FLock;
  std::vector<char*> FFree;
  std::vector<char*> FLazy;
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
  if ((FRecords & ((1 << FShift) - 1)) == 0) FCellBlocks.push_back(Pool().Take());
  // The record's kinds start Null (a record at a time, so a one-row result touches one record's bytes of its
  // block); payloads are written before they are read.
  std::memset(KindAt(FRecords, 0), Null, size_t(FWidth));
  return FRecords++;
}

char* TRowStore::Reserve(qsizetype len) {
  const qsizetype need = len + qsizetype(sizeof(quint32));
  if (need > BlockSize / 4) {
    FLargeData.push_back(std::make_unique<char[]>(size_t(need)));
    return FLargeData.back().get();
  }
  if (FDataUsed + need > BlockSize) {
    FDataBlocks.push_back(Pool().Take());
    FDataUsed = 0;
  }
  char* to = FDataBlocks.back() + FDataUsed;
  FDataUsed += need;
  return to;
}

void TRowStore::Commit(TOut r, int col, TKind kind, char* at, qsizetype reserved, qsizetype len) {
  // What was reserved but not used goes back when it ends the last data block.
  if (len < reserved && !FDataBlocks.empty() && at + sizeof(quint32) + reserved == FDataBlocks.back() + FDataUsed)
    FDataUsed -= reserved - len;
  const quint32 n = MakeLengthWord(kind, at + sizeof(quint32), len);
  std::memcpy(at, &n, sizeof n);
  Put(r, col, kind).P = at;
}

void TRowStore::PutDataSlow(TOut r, int col, TKind kind, const char* data, qsizetype len) {
  char* to = Reserve(len);
  if (len > 0) std::memcpy(to + sizeof(quint32), data, size_t(len));
  Commit(r, col, kind, to, len, len);
}

void TRowStore::SetText(int rec, int col, QStringView v) {
  QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
  const qsizetype most = utf8.requiredSpace(v.size());
  char* to = Reserve(most);
  const char* end = utf8.appendToBuffer(to + sizeof(quint32), v);
  Commit(Out(rec), col, Text, to, most, end - (to + sizeof(quint32)));
}

// Texts and byte values are made inside a variant that holds an empty one: a variant made from a string copies it,
// a reference count raised and dropped again (two atomic operations a cell), while an empty one is copied without
// a count, and the made string is moved into it. (A variant made from its type alone would count as null.) An
// ASCII text is widened without UTF-8 decoding.
QString TRowStore::TextOf(const char* at) {
  const quint32 word = LengthWord(at);
  const qsizetype n = qsizetype(word & ~AsciiBit);
  const char* utf8 = at + sizeof word;
  return (word & AsciiBit) ? QString::fromLatin1(utf8, n) : TextCodec::FromUtf8(utf8, n);
}

QVariant TRowStore::TextValue(const char* at) {
  QVariant v{QString()};
  *static_cast<QString*>(const_cast<void*>(v.constData())) = TextOf(at);
  return v;
}

QVariant TRowStore::BytesValue(const char* at) {
  const qsizetype n = qsizetype(LengthWord(at) & ~AsciiBit);
  QVariant v{QByteArray()};
  *static_cast<QByteArray*>(const_cast<void*>(v.constData())) = QByteArray(at + sizeof(quint32), n);
  return v;
}

qsizetype TRowStore::TextLength(int rec, int col) const {
  const char* at = PayloadAt(rec, col)->P;
  const QByteArrayView utf8 = Data(rec, col);
  if (LengthWord(at) & AsciiBit) return utf8.size();
  return TextCodec::FromUtf8(utf8.data(), utf8.size()).size();
}

void TRowStore::Set(int rec, int col, const QVariant& v) {
  if (v.isNull()) return SetNull(rec, col);
  const void* p = v.constData();
  switch (v.typeId()) {
    case QMetaType::Int: return SetInt32(rec, col, *static_cast<const int*>(p));
    case QMetaType::LongLong: return SetInt64(rec, col, *static_cast<const qlonglong*>(p));
    case QMetaType::Bool: return SetBool(rec, col, *static_cast<const bool*>(p));
    case QMetaType::Double: return SetDouble(rec, col, *static_cast<const double*>(p));
    case QMetaType::QString: return SetText(rec, col, *static_cast<const QString*>(p));
    case QMetaType::QByteArray: {
      const QByteArray& b = *static_cast<const QByteArray*>(p);
      return SetBytes(rec, col, b.constData(), b.size());
    }
    default: return SetText(rec, col, v.toString());
  }
}
