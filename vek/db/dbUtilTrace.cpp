// The trace log "VekDebug.txt": one stamped line per text line, indented three blanks per open "Start".
#include "vek/db/dbUtil.h"

#include "platform/rtl/Win1252.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace dbUtil {

namespace {

// Nesting depth shared by every log call in the process. DebugLog moves it on Start and End texts,
// and SetTraceIndent overwrites it unchecked; DebugLog checks the range before using it.
int g_traceIndent = 0;

QString &Folder()
{
    // Built on the first call, so it can be used even while other statics are still being
    // initialised.
    static QString folder;
    return folder;
}

// The stamp writes "/" and ":" as they stand, whatever the locale's separators are.
QString Stamp()
{
    TFormatSettings fs = SysUtils::FormatSettings();
    fs.DateSeparator = QLatin1Char('/');
    fs.TimeSeparator = QLatin1Char(':');
    // Hours, minutes, seconds and thousandths: a start-up's steps lie milliseconds apart.
    return SysUtils::FormatDateTime(QStringLiteral("d/m/yyyy hh:nn:ss.zzz"), GetCurrentDateTime(), fs);
}

} // namespace

int TraceIndent()
{
    return g_traceIndent;
}

void SetTraceIndent(int Value)
{
    g_traceIndent = Value;
}

void SetDebugLogFolder(const QString &Folder_)
{
    Folder() = Folder_;
}

QString DebugLogFileName()
{
    // With no folder set, the current directory is looked up on every call, so the log's place
    // follows a change of directory.
    const QString folder = Folder().isEmpty() ? QDir::currentPath() : Folder();
    return QDir(folder).filePath(QStringLiteral("VekDebug.txt"));
}

void DebugLog(const QString &Routine, const QString &Text)
{
    if (!DebugMode)
        return;
    // Only the first letters count, in any case: "Started" opens a level and "Ending" closes one.
    const bool start = Text.left(5).compare(QLatin1String("Begin"), Qt::CaseInsensitive) == 0 ||
                       Text.left(5).compare(QLatin1String("Start"), Qt::CaseInsensitive) == 0;
    const bool end = Text.left(3).compare(QLatin1String("End"), Qt::CaseInsensitive) == 0;
    // End steps back before its line is written and Start steps in after, so a pair lines up:
    // Start at 0 blanks, the lines between at 3, End at 0.
    if (end)
        --g_traceIndent;
    // A surplus End gives -1 and is put back to 0; depth 31 also drops to 0 rather than staying at
    // 30.
    if (g_traceIndent < 0 || g_traceIndent > 30)
        g_traceIndent = 0;
    try {
        const QString indent(g_traceIndent * 3, QLatin1Char(' '));
        QString prefix = Stamp() + QLatin1Char(' ') + indent;
        QString body = Text;
        if (!Routine.isEmpty()) {
            if (start || end) {
                prefix += Text + QLatin1Char(' ') + Routine;
                body.clear();
            } else {
                prefix += Routine + QStringLiteral(" - ");
            }
        }
        // Every physical line of a message carries the stamp, indent and routine.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        // "\r\n" comes first in the pattern so that it counts as one break, not two.
        body.replace(lineBreak, QStringLiteral("\r\n") + prefix);
        QFile file(DebugLogFileName());
        // Opened and closed for each message, so nothing stays buffered here between calls. If
        // opening fails, the message is dropped.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(Win1252::Encode(prefix + body + QStringLiteral("\r\n")));
            file.flush();
            file.close();
        }
    } catch (...) {
    }
    // Outside the try, so a failed write still leaves the depth right for the matching End.
    if (start)
        ++g_traceIndent;
}

void DebugLogLine(const QString &Text)
{
    // Without a routine the text stays in the body, yet a leading "Start" or "End" still moves the
    // indent.
    DebugLog(QString(), Text);
}

void DebugLogFmt(const QString &Fmt, std::initializer_list<TVarRec> Args)
{
    DebugLogLine(SysUtils::Format(Fmt, Args));
}

void DebugLogList(const QStringList &Lines)
{
    for (const QString &line : Lines)
        DebugLogLine(line);
}

void DebugLogStrings(const QString &Routine, const QStringList &Lines)
{
    for (const QString &line : Lines)
        DebugLog(Routine, line);
}

void StartDebugLog()
{
    try {
        if (!DebugMode && !AppContext::UserIsAdmin())
            return;
        bool append = false;
        for (const QString &param : Global::ParamList())
            append = append || param.compare(QLatin1String("append"), Qt::CaseInsensitive) == 0;
        if (append) {
            DebugLogLine(QString());
            DebugLogLine(QString(80, QLatin1Char('*')));
            DebugLogLine(QString());
        } else {
            // The next message written creates the file anew.
            QFile::remove(DebugLogFileName());
        }
    } catch (...) {
    }
}

} // namespace dbUtil
