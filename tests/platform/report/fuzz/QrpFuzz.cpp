// Any bytes given to the saved-report reader are either read or refused with an exception of ours.
#include "platform/report/QRPrepared.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "qrp_fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    TPreparedReport report;
    try {
        report.LoadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QStringLiteral("fuzz"));
    } catch (const Exception &) {
    }
    return 0;
}
