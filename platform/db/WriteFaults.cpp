/*
 * Puts a thin layer between SQLite and the platform's default VFS: calls on an open file are
 * handed to the real file kept behind it, apart from writes, which are refused while a flag is
 * set, and memory mapping, which is declined. Install registers the layer as a changed copy of the
 * default VFS, and Open then gives each file the method table that leads here. The flag is shared
 * by all files, so switching it reaches those already open.
 */
#include "platform/db/WriteFaults.h"

#include "platform/rtl/TextFiles.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace WriteFaults {
namespace {

bool Full = false;
// Null until Install has run, which is how Install knows a later call; Open depends on it.
sqlite3_vfs *Real = nullptr;
// Static, since SQLite keeps the pointer it is given at registration.
sqlite3_vfs Shim;
sqlite3_io_methods Methods;

// The shim's file: the real file's handle follows it in the same allocation.
struct TFile {
    // Must stay the first member: SQLite passes a pointer to it, and RealOf casts that back to the
    // whole TFile.
    sqlite3_file Base;
    sqlite3_file *RealFile;
};

sqlite3_file *RealOf(sqlite3_file *f)
{
    return reinterpret_cast<TFile *>(f)->RealFile;
}

int Close(sqlite3_file *f)
{
    sqlite3_file *r = RealOf(f);
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int Read(sqlite3_file *f, void *buf, int n, sqlite3_int64 at)
{
    return RealOf(f)->pMethods->xRead(RealOf(f), buf, n, at);
}
int Write(sqlite3_file *f, const void *buf, int n, sqlite3_int64 at)
{
    // Tested before the real call, so a refused write leaves the file's content and size as they
    // were.
    if (Full)
        return SQLITE_FULL;
    return RealOf(f)->pMethods->xWrite(RealOf(f), buf, n, at);
}
int Truncate(sqlite3_file *f, sqlite3_int64 size)
{
    return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file *f, int flags)
{
    return RealOf(f)->pMethods->xSync(RealOf(f), flags);
}
int FileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return RealOf(f)->pMethods->xFileSize(RealOf(f), size);
}
int Lock(sqlite3_file *f, int level)
{
    return RealOf(f)->pMethods->xLock(RealOf(f), level);
}
int Unlock(sqlite3_file *f, int level)
{
    return RealOf(f)->pMethods->xUnlock(RealOf(f), level);
}
int CheckReservedLock(sqlite3_file *f, int *out)
{
    return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
int FileControl(sqlite3_file *f, int op, void *arg)
{
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file *f)
{
    return RealOf(f)->pMethods->xSectorSize(RealOf(f));
}
int DeviceCharacteristics(sqlite3_file *f)
{
    return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f));
}
int ShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return RealOf(f)->pMethods->xShmMap(RealOf(f), page, size, extend, out);
}
int ShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file *f)
{
    RealOf(f)->pMethods->xShmBarrier(RealOf(f));
}
int ShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag);
}
int Fetch(sqlite3_file *f, sqlite3_int64 at, int n, void **out)
{
    // Mapped reads would bypass the shim's writes anyway; reads go through xRead.
    (void)f, (void)at, (void)n;
    *out = nullptr;
    // A null pointer with SQLITE_OK means no mapping is on offer; an error code would fail the
    // read instead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file *f, sqlite3_int64 at, void *p)
{
    (void)f, (void)at, (void)p;
    return SQLITE_OK;
}

int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    // SQLite allocates szOsFile bytes, which Install made large enough for TFile plus the real
    // handle.
    auto *own = reinterpret_cast<TFile *>(file);
    own->RealFile = reinterpret_cast<sqlite3_file *>(own + 1);
    // Zeroed so that a real open which fails early leaves pMethods null.
    std::memset(own->RealFile, 0, size_t(Real->szOsFile));
    const int rc = Real->xOpen(Real, name, own->RealFile, flags, outFlags);
    // SQLite calls xClose on a failed open only when pMethods is set.
    file->pMethods = own->RealFile->pMethods ? &Methods : nullptr;
    return rc;
}

} // namespace

void Install()
{
    if (Real)
        return;
    // Looked up before registering, since afterwards the default would be the shim itself.
    Real = sqlite3_vfs_find(nullptr);
    Shim = *Real;
    Shim.zName = "vek-fillable";
    Shim.szOsFile = int(sizeof(TFile)) + Real->szOsFile;
    Shim.xOpen = &Open;
    Shim.pNext = nullptr;
    // Version 3 of the table is the one that has xFetch and xUnfetch.
    Methods = {3,       &Close,     &Read,         &Write,     &Truncate,          &Sync,
               &FileSize, &Lock,    &Unlock,       &CheckReservedLock, &FileControl, &SectorSize,
               &DeviceCharacteristics, &ShmMap, &ShmLock, &ShmBarrier, &ShmUnmap, &Fetch, &Unfetch};
    sqlite3_vfs_register(&Shim, 1);
}

void SetDiskFull(bool on)
{
    Full = on;
    // Whole files the program writes beside its databases (catalogues, exports) fill up with them.
    TextFiles::WriteFault() = on ? std::function<int()>([] { return ENOSPC; }) : std::function<int()>();
}

bool DiskFull()
{
    return Full;
}

} // namespace WriteFaults
