// libFuzzer entry of the animal file import's text rules. The first byte gives the number of fixed-width fields
// (0 to 7), the next two bytes per field its start and end positions; the rest is a file's bytes. Every input must
// end in lines or the reader's refusal, and then: the import's split gives trimmed values without double quotes,
// the file editor's split of a line read and written again gives the same values, and the fixed-width cut gives
// each non-empty line one value per field.
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animalio/ImportText.h"
#include "vek/animals/CommaText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool Holds)
{
    if (!Holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size == 0)
        return 0;
    const size_t fields = Data[0] % 8;
    if (Size < 1 + 2 * fields)
        return 0;
    std::vector<std::pair<int, int>> positions;
    for (size_t i = 0; i < fields; ++i)
        positions.emplace_back(Data[1 + 2 * i], Data[2 + 2 * i]);
    const size_t head = 1 + 2 * fields;
    const QByteArray bytes(reinterpret_cast<const char *>(Data + head), qsizetype(Size - head));
    QStringList lines;
    try {
        lines = ImportText::SplitImportBytes(bytes, QStringLiteral("fuzz.csv"));
    } catch (const EInOutError &) {
        Check(bytes.contains('\0'));
        return 0;
    }
    for (const QString &line : lines) {
        Check(!line.contains(u'\r') && !line.contains(u'\n'));
        for (const QString &value : CommaText::Split(line))
            Check(!value.contains(u'"') && value == value.trimmed());
        const QStringList values = TStringGrid::SplitDelimited(line);
        Check(TStringGrid::SplitDelimited(TStringGrid::JoinDelimited(values)) == values);
    }
    qsizetype nonEmpty = 0;
    for (const QString &line : lines)
        nonEmpty += line.isEmpty() ? 0 : 1;
    const int before = fields > 0 ? Data[1] % 4 : 0;
    const std::vector<QStringList> rows = ImportText::SplitFixedWidth(lines, before, positions);
    Check(qsizetype(rows.size()) <= nonEmpty);
    for (const QStringList &row : rows)
        Check(row.size() == qsizetype(positions.size()));
    return 0;
}
