/*
 * Locates files below the source folder compiled in as VEK_SOURCE_DIR and offers independent
 * helpers for exceptions, file contents, environment variables and folder copies.
 */
#include "tests/support/TestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

namespace {
QString Below(const char *folder, const QString &below)
{
    const QString top = QString::fromUtf8(folder);
    return below.isEmpty() ? top : top + u'/' + below;
}
}  // namespace

QString SourcePath(const QString &below) { return Below(VEK_SOURCE_DIR, below); }

QString FixturePath(const QString &below) { return Below(VEK_SOURCE_DIR "/tests/fixtures", below); }

QString MessageOf(const std::function<void()> &action)
{
    // Only Exception and its descendants are turned into text; anything else thrown passes on to
    // the caller.
    try {
        action();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The name's pointer is kept, not its text, so it must outlive the object, as a literal does.
TScopedEnv::TScopedEnv(const char *name, const QString &folder)
    : m_name(name), m_saved(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
{
    qputenv(m_name, QFile::encodeName(folder));
}

TScopedEnv::~TScopedEnv()
{
    // A variable that was not set is removed again, since an empty one would still count as set.
    if (m_wasSet)
        qputenv(m_name, m_saved);
    else
        qunsetenv(m_name);
}

bool CopyTree(const QString &From, const QString &To)
{
    bool all = QDir().mkpath(To);
    QDirIterator it(From, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // From "/a" and To "/t", the entry "/a/b/c.txt" goes to "/t/b/c.txt". From must have no
        // trailing slash unless To has one, or the separator is lost.
        const QString target = To + info.filePath().mid(From.size());
        if (info.isDir())
            all = QDir().mkpath(target) && all;
        else
            all = QFile::copy(info.filePath(), target) && all;
    }
    return all;
}

}  // namespace TestSupport
