#include "tests/support/TestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <QFile>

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

TScopedEnv::TScopedEnv(const char *name, const QString &folder)
    : m_name(name), m_saved(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
{
    qputenv(m_name, QFile::encodeName(folder));
}

TScopedEnv::~TScopedEnv()
{
    if (m_wasSet)
        qputenv(m_name, m_saved);
    else
        qunsetenv(m_name);
}

}  // namespace TestSupport
