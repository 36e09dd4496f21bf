#pragma once
// A file system that can fill up, for tests: while switched on, every write SQLite makes to a file of the dataset
// layer (a database, its journal) fails as the operating system fails it when the disk has no space left, which
// SQLite reports as SQLITE_FULL ("database or disk is full"). Reads go on as before. The layer installs it as the
// connection's file system before the connection opens, so it costs one flag test per write. Whole files written
// through TextFiles::WriteFileWhole fail the same way (ENOSPC) while it is on.

namespace WriteFaults {

// Installs the file system as SQLite's default (once; later calls do nothing).
void Install();
void SetDiskFull(bool on);
bool DiskFull();

// Switches the full disk on for its lifetime.
class TDiskFull {
public:
    TDiskFull() { SetDiskFull(true); }
    ~TDiskFull() { SetDiskFull(false); }
    TDiskFull(const TDiskFull &) = delete;
    TDiskFull &operator=(const TDiskFull &) = delete;
};

} // namespace WriteFaults
