// Parsing speed of the native XML parser against expat on three generated inputs of about 50 MB each: a
// dataset file (one element per line, no attributes), rows of ten attributes each, and chains of elements
// nested 100,000 deep.
#include "bench/RatioReporter.h"
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSAXMS.h"
#include "platform/rtl/Win1252.h"

#include <benchmark/benchmark.h>
#include <expat.h>

namespace {

constexpr qsizetype kSize = 50 * 1024 * 1024;

// A dataset file as the export writes it: one element per line, indented, CR LF.
QByteArray MakeDatasetFile()
{
    QByteArray d;
    d.reserve(kSize + 1024 * 1024);
    d += "<?xml version=\"1.0\"?>\r\n<root>\r\n  <parameters>\r\n    <TimeStamp>20240101T10:00:00</TimeStamp>\r\n"
         "  </parameters>\r\n<tables>\r\n  <Paddocks>\r\n";
    for (int i = 0; d.size() < kSize; ++i) {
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
}

// Empty elements of ten attributes each, such as schema and web-service documents carry.
QByteArray MakeAttributeRows()
{
    QByteArray d;
    d.reserve(kSize + 1024 * 1024);
    d += "<?xml version=\"1.0\"?>\n<rows>\n";
    for (int i = 0; d.size() < kSize; ++i) {
        d += "  <row ID=\"" + QByteArray::number(i) + "\" Name=\"Paddock " + QByteArray::number(i) +
             "\" Farm=\"North &amp; South\" Area=\"" + QByteArray::number(i * 0.25, 'f', 2) +
             "\" Sown=\"15/03/2004\" Active=\"True\" Crop=\"Wheat\" Soil=\"4\xB0 C\" Slope=\"2\" Notes=\"none\"/>\n";
    }
    d += "</rows>\n";
    return d;
}

// Chains of elements, each as deep as the parsers accept, under one root.
QByteArray MakeDeepChains()
{
    const int depth = int(XMLSAX::MaxDepth) - 1;
    QByteArray chain;
    for (int i = 0; i < depth; ++i)
        chain += "<level>x";
    for (int i = 0; i < depth; ++i)
        chain += "</level>";
    QByteArray d;
    d.reserve(kSize + 2 * chain.size());
    d += "<root>";
    while (d.size() < kSize)
        d += chain;
    d += "</root>";
    return d;
}

const QByteArray &Input(int which)
{
    static const QByteArray inputs[] = {MakeDatasetFile(), MakeAttributeRows(), MakeDeepChains()};
    return inputs[which];
}

class TCountingHandler : public TSAXHandlerBase {
public:
    qint64 Events = 0;
    void StartElement(const QString &, const ISAXAttributeList &attributes) override
    {
        Events += 1 + attributes.Length();
    }
    void EndElement(const QString &) override { ++Events; }
    void Characters(const QString &) override { ++Events; }
};

template <class Parser> void BM_Parser(benchmark::State &state)
{
    const QByteArray &data = Input(int(state.range(0)));
    qint64 events = 0;
    for (auto _ : state) {
        auto handler = std::make_shared<TCountingHandler>();
        Parser parser(handler);
        TSAXInputSource source(data);
        parser.Parse(source);
        benchmark::DoNotOptimize(handler->Events);
        events = handler->Events;
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    // What one parse handed over, so that a faster run is seen to read the whole document.
    state.counters["events"] = double(events);
}

// Expat itself, delivering the same events as text (names, attribute names and values, character data) to the
// same handler's count.
void BM_Expat(benchmark::State &state)
{
    const QByteArray &data = Input(int(state.range(0)));
    for (auto _ : state) {
        TCountingHandler handler;
        XML_Parser p = XML_ParserCreate("ISO-8859-1");
        XML_SetUserData(p, &handler);
        XML_SetElementHandler(
            p,
            [](void *h, const XML_Char *name, const XML_Char **atts) {
                qint64 events = QString::fromUtf8(name).size() > 0;
                for (; atts[0]; atts += 2)
                    events += QString::fromUtf8(atts[0]).size() + QString::fromUtf8(atts[1]).size() > 0;
                static_cast<TCountingHandler *>(h)->Events += events;
            },
            [](void *h, const XML_Char *name) {
                static_cast<TCountingHandler *>(h)->Events += QString::fromUtf8(name).size() > 0;
            });
        XML_SetCharacterDataHandler(p, [](void *h, const XML_Char *s, int len) {
            static_cast<TCountingHandler *>(h)->Events += QString::fromUtf8(s, len).size() > 0;
        });
        if (XML_Parse(p, data.constData(), int(data.size()), XML_TRUE) == XML_STATUS_ERROR)
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(p)));
        XML_ParserFree(p);
        benchmark::DoNotOptimize(handler.Events);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void Inputs(benchmark::internal::Benchmark *b)
{
    b->ArgName("input")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2);
}

} // namespace

// input 0: dataset file; 1: ten attributes per element; 2: nested 100,000 deep.
BENCHMARK(BM_Expat)->Apply(Inputs);
BENCHMARK_TEMPLATE(BM_Parser, TSAXDelphiParser)->Apply(Inputs);
BENCHMARK_TEMPLATE(BM_Parser, TSAXMSParser)->Apply(Inputs);

int main(int argc, char **argv)
{
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    const char *inputs[] = {"dataset file", "ten attributes per element", "nested 100,000 deep"};
    for (int i = 0; i < 3; ++i) {
        const std::string input = "/input:" + std::to_string(i) + "/";
        reporter.Print((std::string("native parser / expat, ") + inputs[i]).c_str(),
                       ("BM_Parser<TSAXDelphiParser>" + input).c_str(), ("BM_Expat" + input).c_str(), "0.7");
        reporter.Print((std::string("expat-backed parser / expat, ") + inputs[i]).c_str(),
                       ("BM_Parser<TSAXMSParser>" + input).c_str(), ("BM_Expat" + input).c_str(), "1.0");
    }
    benchmark::Shutdown();
    return 0;
}
