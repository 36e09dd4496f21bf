#pragma once
// The entries of an engine error as the program's error handling reads them: the desktop engine's error code,
// the driver's (native) code and the message. SQLite's codes are mapped where callers test them (a duplicate key
// is 13059/3022, a missing required value 9732/3314); any other failure has code 0 and SQLite's extended code as
// native code. SQLite reports a single failure, so there is one entry.

#include "platform/db/DB.h"

#include <QList>
#include <QString>

#include <exception>

struct TDBError {
    int ErrorCode = 0;
    int NativeError = 0;
    QString Message;
};

namespace DBErrors {

QList<TDBError> Entries(const EDBEngineError &E);

// Failures of the files rather than of the statement: what a person can mend outside the program.
enum TFileFault { ffNone, ffDiskFull, ffInUse, ffReadOnly, ffDamaged };
TFileFault FileFault(const EDBEngineError &E);
// The engine error's fault, or an I/O error's (a full disk, a read-only file system); ffNone for any other
// exception (or none).
TFileFault FileFault(std::exception_ptr E);
// What a person is told of the fault, in plain words; empty for ffNone. A full disk whose folder is known is told
// naming it.
QString PlainMessage(TFileFault Fault, const QString &Folder = QString());
// The plain words for the exception's file fault, naming the folder of the file it was writing where it carries
// one; empty when it is none (the caller then tells its own text).
QString PlainMessage(std::exception_ptr E);
// The folder of the file a failed write was for, where the exception carries it; empty otherwise.
QString FaultFolder(std::exception_ptr E);

} // namespace DBErrors
