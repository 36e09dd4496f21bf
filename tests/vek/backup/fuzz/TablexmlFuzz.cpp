// libFuzzer entry of the table XML reader a restore and the dataset imports read (XMLBase): the input is a file of
// tables, read table by table, whole and then record by record. Every input must end in tables or the reader's
// refusal; every record read holds as many fields as it counts.
#include "tests/support/FuzzInput.h"
#include "vek/backup/XMLBase.h"

using namespace pt_XMLBase;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString file = FuzzInput::Write(QStringLiteral("in.xml"), FuzzInput::Bytes(Data, Size));
    for (const bool oneAtATime : {false, true}) {
        TXMLImportBase reader;
        try {
            reader.OpenReadXMLFile(file);
            reader.OneRecordAtATime = oneAtATime;
            if (!reader.FileContainsTableData())
                continue;
            // Each table read takes a line at least: no more tables than lines.
            for (qsizetype tables = 0; reader.NextTable() == 1; ++tables) {
                FuzzInput::Check(tables <= qsizetype(Size));
                while (oneAtATime && !reader.IsEndOfTable() && !reader.Eof()) {
                    reader.ClearRecords();
                    reader.ReadNextRecord();
                }
                for (const auto &record : reader.Records)
                    FuzzInput::Check(record->FieldCount == int(record->Fields.size()));
            }
        } catch (const EListError &) {
            std::abort();
        } catch (const Exception &) {
        }
    }
    return 0;
}
