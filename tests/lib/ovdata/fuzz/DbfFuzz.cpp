// libFuzzer entry of the dBase table reader. The first byte gives the memo file's share of the input in 64-byte
// steps, taken from its end; the rest is the table's bytes. Every input must end in a table or the reader's
// refusal, and a table read must hold one value per field in every row. The same bytes are then read under the
// format core's in-place rules (the map's table component): the header as it is, each record the bytes hold
// decoded field by field where the field lies inside it, and the memo share's text.
#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/DbfTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const size_t rest = Size - 1;
    const size_t memo = std::min(rest, size_t(Data[0]) * 64);
    const QByteArray table(reinterpret_cast<const char *>(Data + 1), qsizetype(rest - memo));
    const QByteArray memos(reinterpret_cast<const char *>(Data + 1 + rest - memo), qsizetype(memo));
    try {
        const DbfTable::TTable t = DbfTable::Parse(table, [&memos] { return memos; }, QStringLiteral("fuzz.dbf"));
        for (const QVariantList &row : t.Rows)
            if (row.size() != qsizetype(t.Fields.size()))
                std::abort();
    } catch (const EInOutError &) {
    }
    const DbfFormat::TRules rules = DbfFormat::TRules::InPlace(128, 4800);
    const DbfFormat::THeader h = DbfFormat::ReadHeader(table, table.size(), rules);
    if (h.Fault == DbfFormat::TFault::None) {
        DbfFormat::TTextCodec codec(h, rules);
        for (quint32 r = 1; r <= h.RecordCount && h.RecordLength > 0 && h.RecordPos(r) + h.RecordLength <= table.size();
             ++r) {
            const QByteArrayView record = QByteArrayView(table).sliced(h.RecordPos(r), h.RecordLength);
            for (const DbfFormat::TField &f : h.Fields)
                if (f.Offset + f.Length <= record.size()) {
                    const QByteArrayView bytes = record.sliced(f.Offset, f.Length);
                    DbfFormat::Text(bytes, codec, rules);
                    DbfFormat::Number(bytes);
                }
        }
        DbfFormat::MemoText(memos, rules);
    }
    return 0;
}
