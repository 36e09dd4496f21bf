#include "platform/db/RowStore.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextCodec.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace {

// Blocks of closed results, kept for the next result. Up to MaxBlocks stay as they are; beyond that, up to
// MaxLazyBlocks are kept but handed to the system as free to take back (MADV_FREE): a large result read again
// reuses them without faulting every page in and zeroing it once more, and under memory pressure the system
// takes them without swapping. The rest go back to the system.
class TBlockPool {
 public:
  static constexpr size_t MaxBlocks = 128;       // 32 MB
  static constexpr size_t MaxLazyBlocks = 4096;  // 1 GB

  // A block whose first `used` bytes are written soon: a fresh one has those pages present, the rest only once
  // written (a store whose records fill a block's cells only partly never touches its end).
  char* Take(size_t used) {
    if (OwnThread() && FSpare) return std::exchange(FSpare, nullptr);
    {
      std::lock_guard<std::mutex> lock(FLock);
      for (std::vector<char*>* from : {&FFree, &FLazy}) {
        if (from->empty()) continue;
        char* b = from->back();
        from->pop_back();
        return b;
      }
    }
    // Mapped with the pages it uses present: a large result fills many fresh blocks, and faulting each page in on
    // first touch costs more than mapping them at once. (Where the system cannot, pages come as they are
    // touched.)
    const size_t size = TRowStore::BlockSize;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    used = std::min(size, (used + page - 1) / page * page);
    void* b = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | (used == size ? MAP_POPULATE : 0),
                   -1, 0);
    if (b == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_POPULATE_WRITE)
    if (used < size) madvise(b, used, MADV_POPULATE_WRITE);
#endif
    return static_cast<char*>(b);
  }
  void Give(std::vector<char*>& blocks) {
    // A store cleared again (a dataset closes after it opened empty, or is cleared twice) gives nothing back.
    if (blocks.empty()) return;
    // A result of one block (a lookup opened and closed again and again) leaves it in the spare place, where
    // its next opening takes it without the pool's lock; the place serves the thread that made the pool (the
    // program's own), other threads the pool.
    if (blocks.size() == 1 && !FSpare && OwnThread()) {
      FSpare = blocks.front();
      blocks.clear();
      return;
    }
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
  bool OwnThread() const { return std::this_thread::get_id() == FOwner; }
  const std::thread::id FOwner = std::this_thread::get_id();
  char* FSpare = nullptr;  // used by FOwner only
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

TRowStore::~TRowStore() {
  Clear();
  if (FSpareText && !FSpareText->deref()) QTypedArrayData<char16_t>::deallocate(FSpareText);
}

void TRowStore::Clear() {
  // Nothing stored since the last clear: nothing to give back or forget.
  if (FRecords == 0 && FCellBlocks.empty() && FDataBlocks.empty() && FLargeData.empty() && FTextBuffers.empty() &&
      FTextAt == nullptr && FSpillFd < 0)
    return;
  // Blocks kept only in the file have no memory to give back.
  FCellBlocks.erase(std::remove(FCellBlocks.begin(), FCellBlocks.end(), nullptr), FCellBlocks.end());
  Pool().Give(FCellBlocks);
  Pool().Give(FDataBlocks);
  FLargeData.clear();
  FDataUsed = BlockSize;
  // Strings still held elsewhere keep their buffers. A small first buffer no string shares stays for the next
  // result.
  for (QArrayData* b : FTextBuffers) {
    if (!FSpareText && !b->isShared() && b->constAllocatedCapacity() <= 2 * FirstTextBuffer) {
      FSpareText = b;
      continue;
    }
    if (!b->deref()) QTypedArrayData<char16_t>::deallocate(b);
  }
  FTextBuffers.clear();
  FLastText.assign(FLastText.size(), nullptr);
  FTextAt = FTextEnd = nullptr;
  FNextTextBuffer = FirstTextBuffer;
  FRecords = 0;
  if (FSpillFd >= 0) close(FSpillFd);
  FSpillFd = -1;
  FSpillFailed = false;
  FResident = 0;
  FPinned = -1;
  FBlockState.clear();
  FLoaded.clear();
}

int TRowStore::AddRecord() {
  if (!FSpill) [[likely]] {
    if ((FRecords & ((1 << FShift) - 1)) == 0) {
      FCellBlocks.push_back(Pool().Take(BlockExtent()));
      ++FResident;
    }
    // The record's kinds start Null (a record at a time, so a one-row result touches one record's bytes of its
    // block); payloads are written before they are read.
    std::memset(KindIn(FCellBlocks.back(), FRecords, 0), Null, size_t(FWidth));
    return FRecords++;
  }
  if ((FRecords & ((1 << FShift) - 1)) == 0) {
    // Beyond the blocks a spilling store keeps in memory, the new block takes the place of one written out.
    char* b = FResident >= MaxResident ? EvictBlock(-1) : nullptr;
    if (!b) b = Pool().Take(BlockExtent());
    FCellBlocks.push_back(b);
    FBlockState.push_back(0);
    FLoaded.push_back(int(FCellBlocks.size()) - 1);
    ++FResident;
  }
  quint8* kinds = KindAt(FRecords, 0);
  Written(FRecords);
  std::memset(kinds, Null, size_t(FWidth));
  return FRecords++;
}

TRowStore::TOut TRowStore::Append() {
  const int rec = AddRecord();
  // The record added is in the last block, in memory.
  char* b = FCellBlocks.back();
  return {KindIn(b, rec, 0), PayloadIn(b, rec, 0)};
}

int TRowStore::SpilledBlocks() const {
  return int(std::count(FCellBlocks.begin(), FCellBlocks.end(), nullptr));
}

namespace {

// An unnamed file in the temporary folder, gone when closed; -1 when none can be made.
int OpenSpillFile() {
  const QByteArray dir = QFile::encodeName(QDir::tempPath());
#if defined(O_TMPFILE)
  const int fd = open(dir.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  // A file system without unnamed files: a named one, removed at once.
  QByteArray name = dir + "/rows-XXXXXX";
  const int named = mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) unlink(name.constData());
  return named;
}

bool WriteAll(int fd, const char* from, size_t n, off_t at) {
  while (n > 0) {
    const ssize_t w = pwrite(fd, from, n, at);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    from += w;
    n -= size_t(w);
    at += w;
  }
  return true;
}

bool ReadAll(int fd, char* to, size_t n, off_t at) {
  while (n > 0) {
    const ssize_t r = pread(fd, to, n, at);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    to += r;
    n -= size_t(r);
    at += r;
  }
  return true;
}

}  // namespace

char* TRowStore::EvictBlock(int keep) const {
  const size_t extent = BlockExtent();
  if (FSpillFailed || extent == 0) return nullptr;
  // The block brought in first goes, except the one whose cells were handed out and the one asked for.
  auto victim = std::find_if(FLoaded.begin(), FLoaded.end(), [&](int b) { return b != FPinned && b != keep; });
  if (victim == FLoaded.end()) return nullptr;
  const int block = *victim;
  char* b = FCellBlocks[size_t(block)];
  if (!(FBlockState[size_t(block)] & InFile)) {
    if (FSpillFd < 0) FSpillFd = OpenSpillFile();
    // No file, or a full disk: the store keeps its blocks in memory from here on, as one that does not spill.
    if (FSpillFd < 0 || !WriteAll(FSpillFd, b, extent, off_t(block) * off_t(extent))) {
      FSpillFailed = true;
      return nullptr;
    }
    FBlockState[size_t(block)] |= InFile;
  }
  FCellBlocks[size_t(block)] = nullptr;
  FLoaded.erase(victim);
  --FResident;
  return b;
}

char* TRowStore::LoadBlock(int block) const {
  const size_t extent = BlockExtent();
  char* b = FResident >= MaxResident ? EvictBlock(block) : nullptr;
  if (!b) b = Pool().Take(extent);
  if (!ReadAll(FSpillFd, b, extent, off_t(block) * off_t(extent))) {
    const int error = errno;
    std::vector<char*> back{b};
    Pool().Give(back);
    throw EInOutError(QStringLiteral("The rows kept in a temporary file could not be read back: %1")
                          .arg(QString::fromLocal8Bit(strerror(error))));
  }
  FCellBlocks[size_t(block)] = b;
  FLoaded.push_back(block);
  ++FResident;
  return b;
}

void TRowStore::PutDataSlow(TOut r, int col, const char* data, qsizetype len) {
  const qsizetype need = len + qsizetype(sizeof(quint32));
  char* to = nullptr;
  if (need > BlockSize / 4) {
    FLargeData.push_back(std::make_unique<char[]>(size_t(need)));
    to = FLargeData.back().get();
  } else {
    if (FDataUsed + need > BlockSize) {
      FDataBlocks.push_back(Pool().Take(BlockSize));
      FDataUsed = 0;
    }
    to = FDataBlocks.back() + FDataUsed;
    FDataUsed += need;
  }
  const quint32 n = quint32(len);
  std::memcpy(to, &n, sizeof n);
  if (len > 0) std::memcpy(to + sizeof n, data, size_t(len));
  Put(r, col, Bytes).P = to;
}

// Buffers grow with the result, so a small result's kept text holds a small buffer; a text longer than the
// largest buffer gets one of its own size.
void TRowStore::AddTextBuffer(qsizetype chars) {
  const qsizetype head = (TextHead + qsizetype(sizeof(char16_t)) - 1) / qsizetype(sizeof(char16_t));
  const qsizetype capacity = std::max(FNextTextBuffer, head + chars + 1);
  FNextTextBuffer = std::min(FNextTextBuffer * 2, LargestTextBuffer);
  if (FSpareText && FSpareText->constAllocatedCapacity() >= capacity) {
    QArrayData* spare = std::exchange(FSpareText, nullptr);
    char16_t* data = QTypedArrayData<char16_t>::dataStart(spare, alignof(QTypedArrayData<char16_t>::AlignmentDummy));
    FTextBuffers.push_back(spare);
    FTextAt = reinterpret_cast<char*>(data);
    FTextEnd = reinterpret_cast<char*>(data + spare->constAllocatedCapacity());
    return;
  }
  auto [buffer, data] = QTypedArrayData<char16_t>::allocate(capacity);
  if (!buffer) throw std::bad_alloc();
  FTextBuffers.push_back(buffer);
  FTextAt = reinterpret_cast<char*>(data);
  FTextEnd = reinterpret_cast<char*>(data + buffer->constAllocatedCapacity());
}

// Text beyond ASCII is decoded as everywhere else (the codec keeps a leading byte-order mark as a character).
void TRowStore::SetUtf8Slow(TOut r, int col, const char* utf8, qsizetype len) {
  SetText(r, col, TextCodec::FromUtf8(utf8, len));
}

void TRowStore::SetLongText(TOut r, int col, QStringView v) {
  const qsizetype head = (TextHead + qsizetype(sizeof(char16_t)) - 1) / qsizetype(sizeof(char16_t));
  auto [buffer, data] = QTypedArrayData<char16_t>::allocate(head + v.size() + 1);
  if (!buffer) throw std::bad_alloc();
  FTextBuffers.push_back(buffer);
  char* at = reinterpret_cast<char*>(data);
  std::memcpy(at, &buffer, sizeof(QArrayData*));
  char16_t* to = reinterpret_cast<char16_t*>(at + TextHead);
  std::memcpy(to, v.utf16(), size_t(v.size()) * sizeof(char16_t));
  const quint32 n = quint32(v.size());
  std::memcpy(at + sizeof(QArrayData*), &n, sizeof n);
  to[v.size()] = 0;
  Put(r, col, Text).P = reinterpret_cast<const char*>(to);
}

void TRowStore::SetText(TOut r, int col, QStringView v) {
  if (v.size() > LongText) return SetLongText(r, col, v);
  char16_t* to = BeginText(v.size());
  if (!v.isEmpty()) std::memcpy(to, v.utf16(), size_t(v.size()) * sizeof(char16_t));
  EndText(r, col, to, v.size());
}

QVariant TRowStore::BytesValue(const char* at) {
  const qsizetype n = qsizetype(LengthWord(at));
  QVariant v{QByteArray()};
  *static_cast<QByteArray*>(const_cast<void*>(v.constData())) = QByteArray(at + sizeof(quint32), n);
  return v;
}

void TRowStore::Set(int rec, int col, const QVariant& v) {
  if (IsNullValue(v)) return SetNull(rec, col);
  const void* p = v.constData();
  // The types fields hold, told apart without asking the variant its type id.
  if (Holds<int>(v)) return SetInt32(rec, col, *static_cast<const int*>(p));
  if (Holds<double>(v)) return SetDouble(rec, col, *static_cast<const double*>(p));
  if (Holds<QString>(v)) return SetText(rec, col, *static_cast<const QString*>(p));
  if (Holds<bool>(v)) return SetBool(rec, col, *static_cast<const bool*>(p));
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

void TRowStore::Take(int rec, QList<QVariant>& values) {
  const TOut out = Out(rec);
  const int n = int(std::min(values.size(), qsizetype(FWidth)));
  QVariant* v = values.data();
  for (int c = 0; c < n; ++c, ++v) {
    const void* p = v->constData();
    if (IsNullValue(*v)) {
      SetNull(out, c);
      if (v->data_ptr().typeInterface()) v->clear();  // a null of a type
      continue;
    }
    // Numbers and Yes/No lie in the variant itself: emptied without the call that destroys a value.
    if (Holds<int>(*v)) {
      SetInt32(out, c, *static_cast<const int*>(p));
    } else if (Holds<double>(*v)) {
      SetDouble(out, c, *static_cast<const double*>(p));
    } else if (Holds<bool>(*v)) {
      SetBool(out, c, *static_cast<const bool*>(p));
    } else if (Holds<qint64>(*v)) {
      SetInt64(out, c, *static_cast<const qint64*>(p));
    } else {
      if (Holds<QString>(*v)) SetText(out, c, *static_cast<const QString*>(p));
      else Set(rec, c, *v);
      v->clear();
      continue;
    }
    v->data_ptr() = QVariant::Private();
  }
}
