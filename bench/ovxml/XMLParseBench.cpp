// Parsing speed of the native XML parser against expat on a generated 50 MB dataset file.
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSAXMS.h"
#include "platform/rtl/Win1252.h"

#include <benchmark/benchmark.h>
#include <expat.h>

namespace {

// A dataset file as the export writes it: one element per line, indented, CR LF.
const QByteArray &DatasetFile()
{
    static const QByteArray data = [] {
        QByteArray d;
        d.reserve(52 * 1024 * 1024);
        d += "<?xml version=\"1.0\"?>\r\n<root>\r\n  <parameters>\r\n    <TimeStamp>20240101T10:00:00</TimeStamp>\r\n"
             "  </parameters>\r\n<tables>\r\n  <Paddocks>\r\n";
        for (int i = 0; d.size() < 50 * 1024 * 1024; ++i) {
            d += "    <record>\r\n";
            d += "      <PdkID>" + QByteArray::number(i) + "</PdkID>\r\n";
            d += "      <FarmID>" + QByteArray::number(i % 17) + "</FarmID>\r\n";
            d += "      <PdkName>North &amp; South " + QByteArray::number(i) + "</PdkName>\r\n";
            d += "      <Area>" + QByteArray::number(i * 0.25, 'f', 2) + "</Area>\r\n";
            d += "      <Sown>15/03/2004</Sown>\r\n";
            d += "      <Active>True</Active>\r\n";
            d += "      <Notes>Soil test 4\xB0 C, slope 2\xB2 m</Notes>\r\n";
            d += "    </record>\r\n";
        }
        d += "  </Paddocks>\r\n</tables>\r\n</root>\r\n";
        return d;
    }();
    return data;
}

class TCountingHandler : public TSAXHandlerBase {
public:
    qint64 Events = 0;
    void StartElement(const QString &, const ISAXAttributeList &) override { ++Events; }
    void EndElement(const QString &) override { ++Events; }
    void Characters(const QString &) override { ++Events; }
};

template <class Parser> void BM_Parser(benchmark::State &state)
{
    const QByteArray &data = DatasetFile();
    for (auto _ : state) {
        auto handler = std::make_shared<TCountingHandler>();
        Parser parser(handler);
        TSAXInputSource source(data);
        parser.Parse(source);
        benchmark::DoNotOptimize(handler->Events);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

// Expat itself, delivering the same events as text to the same handler.
void BM_Expat(benchmark::State &state)
{
    const QByteArray &data = DatasetFile();
    for (auto _ : state) {
        TCountingHandler handler;
        XML_Parser p = XML_ParserCreate("ISO-8859-1");
        XML_SetUserData(p, &handler);
        XML_SetElementHandler(
            p,
            [](void *h, const XML_Char *name, const XML_Char **) {
                static_cast<TCountingHandler *>(h)->Events += QString::fromUtf8(name).size() > 0;
            },
            [](void *h, const XML_Char *name) {
                static_cast<TCountingHandler *>(h)->Events += QString::fromUtf8(name).size() > 0;
            });
        XML_SetCharacterDataHandler(p, [](void *h, const XML_Char *s, int len) {
            static_cast<TCountingHandler *>(h)->Events += QString::fromUtf8(s, len).size() > 0;
        });
        XML_Parse(p, data.constData(), int(data.size()), XML_TRUE);
        XML_ParserFree(p);
        benchmark::DoNotOptimize(handler.Events);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

} // namespace

BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_TEMPLATE(BM_Parser, TSAXDelphiParser)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_TEMPLATE(BM_Parser, TSAXMSParser)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
