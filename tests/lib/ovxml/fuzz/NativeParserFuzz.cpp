// libFuzzer entry for the native XML parser: any input must end in a parse or one of the parser's exceptions.
#include "lib/ovxml/XMLSAX.h"
#include "lib/ovxml/XMLSimpleDoc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto handler = std::make_shared<TXMLSimpleDocHandler>();
    TSAXDelphiParser parser(handler, handler);
    TSAXInputSource source(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    try {
        parser.Parse(source);
    } catch (const Exception &) {
    }
    return 0;
}
