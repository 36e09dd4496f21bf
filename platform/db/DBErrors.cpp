/*
 * Turns a caught database or file exception into something the program can test or show. One path
 * maps an engine error to the error and native codes callers compare against. The other sorts an
 * exception into a file fault and then into a sentence for the user, adding the folder when the
 * exception names a file. No state is kept between calls.
 */
#include "platform/db/DBErrors.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <sqlite3.h>

namespace DBErrors {

QList<TDBError> Entries(const EDBEngineError &E)
{
    TDBError e;
    // The message without the statement the layer appends.
    e.Message = E.Message().section(QStringLiteral("\nStatement: "), 0, 0);
    e.NativeError = E.ErrorCode();
    // Compares the full extended code, so a bare SQLITE_CONSTRAINT (19) matches no case and keeps
    // its own number with ErrorCode 0.
    switch (E.ErrorCode()) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        // Key violation of the desktop engine; the driver's duplicate-value error.
        e.ErrorCode = 13059;
        e.NativeError = 3022;
        break;
    case SQLITE_CONSTRAINT_NOTNULL:
        // Field value required; the driver's "cannot contain a Null value".
        e.ErrorCode = 9732;
        e.NativeError = 3314;
        break;
    default:
        break;
    }
    return {e};
}

TFileFault FileFault(const EDBEngineError &E)
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, is 5 + 2 *
    // 256, and masking gives 5, SQLITE_BUSY.
    switch (E.ErrorCode() & 0xff) {
    case SQLITE_FULL:
        return ffDiskFull;
    case SQLITE_BUSY:
        // Another connection's lock (SQLITE_LOCKED is a conflict inside this connection: the program's own).
        return ffInUse;
    case SQLITE_READONLY:
        return ffReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ffDamaged;
    default:
        return ffNone;
    }
}

TFileFault FileFault(std::exception_ptr E)
{
    // Rethrowing a null exception_ptr is undefined behaviour, so null must leave before the try.
    if (!E)
        return ffNone;
    try {
        std::rethrow_exception(E);
    } catch (const EDBEngineError &e) {
        return FileFault(e);
    } catch (const EInOutError &e) {
        // A file the program writes beside its databases (a catalogue, a setting of the registry).
        if (e.ErrorCode == ENOSPC || e.ErrorCode == EDQUOT)
            return ffDiskFull;
        if (e.ErrorCode == EROFS)
            return ffReadOnly;
    } catch (...) {
    }
    // Also reached by an EInOutError whose code matched none of the tests above.
    return ffNone;
}

QString PlainMessage(TFileFault Fault, const QString &Folder)
{
    switch (Fault) {
    case ffDiskFull:
        if (!Folder.isEmpty())
            return QStringLiteral("There is not enough disk space in the folder \"%1\" to save. Free some space there "
                                  "and save again.")
                .arg(QDir::toNativeSeparators(Folder));
        return QStringLiteral("There is not enough disk space to save. Free some space and save again.");
    case ffInUse:
        return QStringLiteral("The data is in use by another program. Close that program or wait until it has "
                              "finished, then try again.");
    case ffReadOnly:
        return QStringLiteral("The data cannot be saved: its folder or file cannot be written. Give your user the "
                              "right to write to the data folder, then save again.");
    case ffDamaged:
        return QStringLiteral("A data file is damaged. Restore it from a backup (Restore Data Files), or run the data "
                              "integrity check and repair (Database Maintenance).");
    case ffNone:
        break;
    }
    return QString();
}

QString PlainMessage(std::exception_ptr E)
{
    // An engine error yields no folder here, so its disk-full text is the general one.
    return PlainMessage(FileFault(E), FaultFolder(E));
}

QString FaultFolder(std::exception_ptr E)
{
    if (!E)
        return QString();
    try {
        std::rethrow_exception(E);
    } catch (const EInOutError &e) {
        // With File "/data/x.ini" this returns "/data"; a relative name is resolved against the
        // current directory.
        if (!e.File.isEmpty())
            return QFileInfo(e.File).absolutePath();
    } catch (...) {
    }
    return QString();
}

} // namespace DBErrors
