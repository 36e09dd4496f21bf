// make-schema-databases: fills the build's folder of empty databases, one of each kind, that the test fixtures
// copy instead of running the schema processor in every test. Run by the build after the processor or a schema
// file changes.

#include "tests/lib/ovddf/SchemaFixture.h"

#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // The aliases the processor needs go to a registry of this run's own, never the user's.
    QTemporaryDir registry;
    if (!registry.isValid())
        return 1;
    ::setenv("VEK_REGISTRY_DIR", registry.path().toLocal8Bit().constData(), 1);
    QCoreApplication app(argc, argv);
    try {
        SchemaFixture::MakeCachedDatabases();
    } catch (const std::exception &e) {
        QTextStream(stderr) << "make-schema-databases: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
