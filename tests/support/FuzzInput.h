#pragma once
// What the fuzz targets of the file readers share. One input holds the files of one reading (a shapefile's .shp,
// .shx and .dbf, a picture and its world file), cut at a marker line; each is written to a private folder the
// reader opens by name, as it opens the user's files. The application's notes and questions are answered
// silently with the answer that stops, so a reader's message costs nothing and no dialog waits. Each target's one
// source includes it, and with it libFuzzer's start-up.

#include "lib/ovutil/AppRequests.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzInput {

// The line between two files of one input.
inline constexpr char Marker[] = "\n--next file--\n";

// Exactly Count files: those the input holds, then empty ones; the last takes the rest of the input.
inline QList<QByteArray> Parts(const uint8_t *Data, size_t Size, int Count)
{
    const QByteArray all = QByteArray::fromRawData(reinterpret_cast<const char *>(Data), qsizetype(Size));
    QList<QByteArray> parts;
    qsizetype from = 0;
    while (parts.size() < Count - 1) {
        const qsizetype at = from <= all.size() ? all.indexOf(Marker, from) : -1;
        if (at < 0)
            break;
        parts << QByteArray(all.constData() + from, at - from);
        from = at + qsizetype(sizeof Marker - 1);
    }
    parts << (from <= all.size() ? QByteArray(all.constData() + from, all.size() - from) : QByteArray());
    while (parts.size() < Count)
        parts << QByteArray();
    return parts;
}

// The whole input as one file's bytes.
inline QByteArray Bytes(const uint8_t *Data, size_t Size)
{
    return QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size));
}

// A folder of this process under TMPDIR, made once and empty. A folder of the same name is left by an earlier
// process that had this process id (libFuzzer's fork mode starts thousands, and ids come round again): its
// databases would hold that process's rows, so it goes first.
inline QString Folder()
{
    static const QString folder = [] {
        const QString f =
            QDir::tempPath() + QStringLiteral("/vek-fuzz-%1").arg(QString::number(QCoreApplication::applicationPid()));
        QDir(f).removeRecursively();
        if (!QDir().mkpath(f))
            std::abort();
        return f;
    }();
    return folder;
}

// Writes Bytes as Name in the folder (replacing an earlier input's file); the path. An empty Bytes with Keep
// false removes the file instead, so a companion file the input does not hold is missing, not empty.
inline QString Write(const QString &Name, const QByteArray &Bytes, bool Keep = true)
{
    const QString path = Folder() + QLatin1Char('/') + Name;
    if (Bytes.isEmpty() && !Keep) {
        QFile::remove(path);
        return path;
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Bytes) != Bytes.size())
        std::abort();
    return path;
}

// Notes dropped, questions answered No (a message box Cancel), exceptions swallowed: the target checks what the
// reader did, not what it showed.
class TQuietRequests : public TAppRequests {
public:
    void ShowMessage(const QString &) override {}
    TAppAnswer AskYesNoCancel(const QString &) override { return TAppAnswer::No; }
    int ShowMessageBox(const TAppMessageRequest &) override { return kAppResultCancel; }
    void HandleException(std::exception_ptr) override {}
};

inline void Quiet()
{
    static TQuietRequests requests;
    AppHooks::SetRequests(&requests);
}

// A check of the target: a failed one ends the run as a crash, leaving its input.
inline void Check(bool Holds)
{
    if (!Holds)
        std::abort();
}

} // namespace FuzzInput

// libFuzzer's start-up, unless the target's model has its own (VEK_FUZZ_OWN_START): the application object
// (readers process pending events) and the quiet requests.
#ifndef VEK_FUZZ_OWN_START
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    FuzzInput::Quiet();
    return 0;
}
#endif
