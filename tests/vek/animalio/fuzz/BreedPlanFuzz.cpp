// libFuzzer entry of the BreedPlan files' fixed-width readers. The first byte chooses the data type (animals, EBV's,
// weights, carcass data); the rest is a file's bytes. Every input must end in the reader's refusal of the bytes, or
// in one of the reader's outcomes, and then: an empty file has no lines; a wrong format is an EBV file's; an
// unreadable record is a carcass line within the file; records read have one trimmed field per layout column
// (carcass fields at most 20 characters), one record per line (EBV's less the header; weights one per ident, their
// lines all kept), and are sorted by key without regard to case.
#include "platform/rtl/SysUtils.h"
#include "vek/animalio/BreedPlanFiles.h"
#include "vek/animalio/ImportText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool Holds)
{
    if (!Holds)
        std::abort();
}

const TTraitLayout &LayoutOf(int Type)
{
    using namespace BreedPlanFiles;
    switch (Type) {
    case dtAnimals:
        return AnimalLayout();
    case dtEBVs:
        return EBVDetailLayout();
    case dtWeights:
        return WeightLayout();
    default:
        return CarcassLayout();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    using namespace BreedPlanFiles;
    if (Size == 0)
        return 0;
    const int type = Data[0] % 4;
    const QByteArray bytes(reinterpret_cast<const char *>(Data + 1), qsizetype(Size - 1));
    QStringList lines;
    try {
        lines = ImportText::SplitImportBytes(bytes, QStringLiteral("fuzz.dat"));
    } catch (const EInOutError &) {
        return 0;
    }
    TReadResult out;
    int steps = 0;
    const TReadOutcome o = ReadLines(type, lines, QStringLiteral("fuzz.dat"), out, [&steps] { ++steps; });
    switch (o.Status) {
    case rsEmpty:
        Check(lines.isEmpty() && out.List.empty());
        return 0;
    case rsWrongFormat:
        Check(type == dtEBVs && out.List.empty());
        return 0;
    case rsUnreadable:
        Check(type == dtCarcass && o.RecordNumber >= 1 && o.RecordNumber <= lines.size() && out.List.empty());
        return 0;
    default:
        break;
    }
    const TTraitLayout &layout = LayoutOf(type);
    Check(out.List.size() == out.Records.size());
    qsizetype weighed = 0;
    for (const auto &r : out.Records) {
        Check(r->Values.size() == qsizetype(layout.size()));
        for (const QString &f : r->Values)
            Check(f == f.trimmed() && (type != dtCarcass || f.size() <= 20));
        for (const QStringList &w : r->Weights)
            Check(w.size() == qsizetype(layout.size()));
        weighed += qsizetype(r->Weights.size());
    }
    if (type == dtWeights)
        Check(weighed == lines.size() && steps == lines.size());
    else
        Check(qsizetype(out.List.size()) == lines.size() - (type == dtEBVs ? 1 : 0) &&
              steps == qsizetype(out.List.size()));
    for (size_t i = 1; i < out.List.size(); ++i)
        Check(out.List[i - 1].ID.compare(out.List[i].ID, Qt::CaseInsensitive) <= 0);
    return 0;
}
