// libFuzzer entry of the rainfall file reader: the first byte chooses the format the import reads the file in (the
// program's LST, Rainman SIM, generic CSV, the Bureau's monthly CSV), the rest is the file. It is read as the
// import dialog reads it: its lines, the header test, the span of years offered, each line's fields, the monthly
// rule and the month ends. Every input must end in a span or the reader's refusal; the span offered is of years.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "tests/support/FuzzInput.h"
#include "vek/rainfall/RainImport.h"

using namespace RainImport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    TRainFile file;
    file.Format = TFormat(Data[0] % 4);
    file.Lines =
        TextFiles::ReadImportLines(FuzzInput::Write(QStringLiteral("in.txt"), FuzzInput::Bytes(Data + 1, Size - 1)));
    if (file.Lines.isEmpty() || (file.Format == TFormat::BOM && !IsBOMHeader(file.Lines.first())))
        return 0;
    TYearSpan span;
    try {
        span = file.Format == TFormat::LST   ? GetMetYears(file)
               : file.Format == TFormat::SIM ? GetSIMYears(file)
                                             : GetCSVYears(file);
    } catch (const Exception &) {
        return 0;
    }
    const QStringList years = span.Years();
    FuzzInput::Check(years.size() <= 9999);
    for (int i = 0; i < file.Lines.size(); ++i) {
        TParsedLine parsed;
        try {
            if (file.Parse(i, parsed))
                IsLastLineOfMonth(file, i + 1, parsed.Year, parsed.Month);
        } catch (const EConvertError &) {
        }
    }
    TwelveLinesPerYear(file, span.First, span.Last);
    return 0;
}
