// libFuzzer entry of the tag-reader files: the first byte chooses the reading (the Allflex reader's file, a
// delimited file read by the column and character rules of its three values, a tag list's tag, weight and price
// columns) and, with the next three bytes, its settings; the rest is the file, read as the tag imports read it.
// Every input must end in tags or none; no more tags than lines, every value cut to its column.
#include "platform/rtl/SysUtils.h"
#include "tests/support/FuzzInput.h"
#include "vek/animals/TagFile.h"
#include "vek/animals/TagReaderFiles.h"

using namespace TagReaderFiles;

namespace {

// At most a column's 20 characters (a pair of surrogates one character).
bool Fits(const QString &Text)
{
    return SysUtils::LeftChars(Text, 20) == Text;
}

void CheckEntries(const TTagEntries &Entries, qsizetype Lines)
{
    FuzzInput::Check(Entries.Count() <= Lines);
    for (int i = 0; i < Entries.Count(); ++i) {
        const TVIDListObj *e = Entries.Objects(i);
        FuzzInput::Check(!e->VisualID.isEmpty() && Fits(e->VisualID) && Fits(e->ElectronicID) && Fits(e->NLISID) &&
                         !e->ElectronicID.contains(u' '));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 4)
        return 0;
    const uint8_t kind = Data[0] % 3, a = Data[1], b = Data[2], c = Data[3];
    QStringList lines;
    try {
        lines = ReadTextLines(FuzzInput::Write(QStringLiteral("tags.txt"), FuzzInput::Bytes(Data + 4, Size - 4)));
    } catch (const Exception &) {
        std::abort(); // the file is there
    }
    if (kind == 0) {
        const TAllflexOptions options{a % 24, (b & 1) ? QStringLiteral("RK") : QString(), (b & 2) != 0};
        QString sample;
        if (AllflexSample(lines, sample))
            MakeAllflexVisualID(sample, options);
        TTagEntries entries;
        AllflexEntries(lines, options, entries);
        CheckEntries(entries, lines.size());
    } else if (kind == 1) {
        // The settings window's bounds: columns and positions from 1, lengths up to 20.
        TCustomRules rules;
        for (int v = 0; v < 3; ++v) {
            const uint8_t r = v == 0 ? a : v == 1 ? b : c;
            rules.Rules[v] = {1 + r % 4, 1 + (r >> 2) % 8, (r >> 5) & 1, (r * 7) % 21, (r >> 6) % 3,
                              (r & 0x10) ? QStringLiteral("P-") : QString()};
        }
        rules.LinesBefore = (a >> 6) % 3;
        TTagEntries entries;
        CustomEntries(lines, rules, entries);
        CheckEntries(entries, lines.size());
        const QStringList preview = PreviewList(lines, rules, TValue(c % 3));
        FuzzInput::Check(preview.size() <= qMax<qsizetype>(0, lines.size() - rules.LinesBefore) + 4);
    } else {
        TagFile::TReadOptions options;
        options.HeaderLines = a % 3;
        options.TagColumn = 1 + (a >> 2) % 4;
        options.WeightColumn = b % 5;
        options.PriceColumn = (b >> 3) % 5;
        options.OfferWeights = (c & 1) != 0;
        options.OfferPrices = (c & 2) != 0;
        options.SkipDuplicates = (c & 4) != 0;
        options.Validate = (c & 8) != 0;
        options.VisualIDs = (c & 16) != 0;
        TagFile::TTagItems tags;
        QStringList rejected;
        TagFile::ReadTags(lines, options, tags, rejected);
        FuzzInput::Check(tags.Count() + rejected.size() <= lines.size());
        for (int i = 0; i < tags.Count(); ++i)
            FuzzInput::Check(Fits(tags.Objects(i)->VisualID) && Fits(tags.Objects(i)->ElectronicID));
    }
    return 0;
}
