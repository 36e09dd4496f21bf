// libFuzzer entry of the laboratory data file readers: the first byte chooses the data kind (the Zandrel soil
// layout, the SoilTRAX sampling file, the generic CSV layouts of soil, leaf, bud, sap and nutrient tests), the rest
// is the file. It is read as the test windows read it before the import: loaded and checked for its kind, its
// paddock names, and the cells of its first rows typed. Every input must end in a loaded file or the reader's
// message; every cell read has a value or its error.
#include "platform/rtl/SysUtils.h"
#include "tests/support/FuzzInput.h"
#include "vek/labtests/DataFileImport.h"

#include <algorithm>

using namespace LabTests;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    static const int kinds[] = {0, 1, 4, 5, 6, 7, 8};
    const int kind = kinds[Data[0] % 7];
    const QString path = FuzzInput::Write(kind == 1 ? QStringLiteral("in.sxe") : QStringLiteral("in.csv"),
                                          FuzzInput::Bytes(Data + 1, Size - 1));
    TDataFile file;
    try {
        if (!LoadImportFile(kind, path, file).isEmpty())
            return 0;
    } catch (const Exception &) {
        return 0;
    }
    QString problem;
    CollectPaddockNames(file, QStringLiteral("Paddock"), problem);
    // One column past the headings, each typed one way by its number (the reader splits the row again for every
    // cell: a cap on the cells keeps the runs fast).
    static const TValueKind types[] = {TValueKind::Text, TValueKind::Number, TValueKind::Integer, TValueKind::Date};
    const int columns = int(std::min<qsizetype>(file.Headings.size() + 1, 24));
    const int rows = int(std::min<qsizetype>(file.Lines.size(), 512 / columns + 1));
    for (int row = 0; row < rows; ++row)
        for (int column = 1; column <= columns; ++column) {
            QString value;
            const TValueKind type = types[(row + column) % 4];
            const QString error = GetColumnValue(file, row, column, QString(), type, type == TValueKind::Text, value);
            FuzzInput::Check(error.isEmpty() || error.startsWith(QLatin1String("Error")));
        }
    return 0;
}
