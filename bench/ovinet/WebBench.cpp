// The client's own work around one exchange: building, zipping and encoding a command with a 1 MB data block and
// reading the answer, against a bare POST of the same encoded body to the same loopback stand-in.
#include "bench/RatioReporter.h"

#include "lib/ovinet/Mime64.h"
#include "lib/ovinet/ovWebIntf.h"
#include "platform/http/Http.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Win1252.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QApplication>
#include <QBuffer>

namespace {

using TestSupport::THttpRequest;
using TestSupport::THttpResponse;
using TestSupport::TLoopbackHttpServer;

// A megabyte of farm-record-like text: compressible, as the data blocks of the services are.
QByteArray Data()
{
    // The seed is fixed, so both benchmarks get the same text and the bare POST carries the same
    // data block as Invoke.
    QByteArray data;
    Random::TSeedKeeper seed(7);
    while (data.size() < 1024 * 1024)
        data += "Paddock " + QByteArray::number(Random::Random(500)) + ",Wheat," +
                QByteArray::number(Random::Random(100000) / 100.0) + ",t/ha," +
                QByteArray::number(20200101 + Random::Random(50000)) + "\r\n";
    // The loop stops at the first line that reaches the size, so the text may overshoot; the cut
    // leaves exactly 1,048,576 bytes, possibly in the middle of a line.
    data.truncate(1024 * 1024);
    return data;
}

// Started on the first call and shared by both benchmarks, so they talk to the same server.
TLoopbackHttpServer &Server()
{
    // Encoded once and made before the server whose handler hands it out, so it also outlives the
    // server at exit.
    static const QByteArray answer = Mime64::EncodeString(
        "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<Results TimeStamp=\"1\">\r\n"
        "  <Result Function=\"Store\" Success=\"1\" Value=\"1\"></Result>\r\n"
        "  <Params \r\n        Stored=\"yes\" \r\n  ></Params>\r\n</Results>\r\n");
    static TLoopbackHttpServer server(
        [](const THttpRequest &) {
            THttpResponse r;
            r.Body = answer;
            return r;
        },
        {}, 1 << 20);
    return server;
}

// Made-up keys, as many as the library expects. The number is padded to eight digits, so key 12
// starts with 00000012.
QStringList KeyTable()
{
    QStringList keys;
    for (int n = 1; n <= ovWebXML::KeyCount; ++n)
        keys << QStringLiteral("{%1-0000-4000-8000-00000000BEEF}").arg(n, 8, 10, QLatin1Char('0'));
    return keys;
}

void BM_Invoke(benchmark::State &state)
{
    QByteArray data = Data();
    TovWebInterface client;
    client.HostURL = Server().Url(QStringLiteral("/handler"));
    for (auto _ : state) {
        // A new buffer for each call, because the one before has been read through; reusing it
        // would send no data.
        QBuffer stream(&data);
        stream.open(QIODevice::ReadOnly);
        TStringList params;
        params.Add(QStringLiteral("Client=North Farm"));
        benchmark::DoNotOptimize(client.Invoke(QStringLiteral("Store"), params, &stream, ovWebXML::xfCompressData));
    }
}
BENCHMARK(BM_Invoke)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_BarePost(benchmark::State &state)
{
    // The body Invoke posts, built once.
    QByteArray data = Data();
    QBuffer stream(&data);
    stream.open(QIODevice::ReadOnly);
    TStringList params;
    params.Add(QStringLiteral("Client=North Farm"));
    // The order matters: the command text is built and its block zipped, the text becomes
    // Windows-1252 bytes, and those are encoded. All of it happens before the timed loop, so only
    // the exchange is measured.
    const QByteArray body = Mime64::EncodeString(Win1252::Encode(ovWebXML::BuildCommandXML(
        QString(), QString(), QStringLiteral("Store"), &params, &stream, ovWebXML::xfCompressData)));
    Http::THttpClient client;
    client.ContentType = QStringLiteral("text/plain");
    const QString url = Server().Url(QStringLiteral("/handler"));
    for (auto _ : state)
        benchmark::DoNotOptimize(client.Post(url, body));
}
BENCHMARK(BM_BarePost)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The keys must be in place before the benchmarks run, as both build commands.
    ovWebXML::SetKeyTable(KeyTable());
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    reporter.Print("Invoke with a 1 MB zipped block / bare POST of its body", "BM_Invoke", "BM_BarePost", "2");
    benchmark::Shutdown();
    return 0;
}
