// libFuzzer entry for the XML parsers: any input must end in a parse or one of the parsers' exceptions, for the
// native parser and for the expat-backed one, both building the element tree.
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSAXMS.h"
#include "lib/ovxml/XMLSimpleDoc.h"

#include <cstddef>
#include <cstdint>

namespace {
template <class Parser> void Run(const QByteArray &bytes)
{
    auto handler = std::make_shared<TXMLSimpleDocHandler>();
    Parser parser(handler, handler);
    TSAXInputSource source(bytes);
    try {
        parser.Parse(source);
    } catch (const Exception &) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Run<TSAXDelphiParser>(bytes);
    Run<TSAXMSParser>(bytes);
    return 0;
}
