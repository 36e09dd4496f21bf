// libFuzzer entry of the harvest delivery files: the first byte chooses the deliverer the file is read for (the
// only one, or one code of several), the rest is the grain receival authority's file. It is read as the delivery
// import reads it before the matching: made regular into its temporary copy, parsed, its header checked, the
// source values of each page taken and the two work tables filled. Every input must end in rows or the reader's
// message; no more loads than the file has bytes, and the work tables and the temporary copy gone before the next.
#include "tests/vek/support/FuzzDatabases.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/inventory/HarvestDelivery.h"

#include <QFile>

using namespace HarvestDelivery;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    FuzzDatabases::Make();
    static const bool io = [] {
        GlobalFileIO::CreateGlobalFileIO();
        return true;
    }();
    (void)io;
    QString temp;
    {
        TDeliveryFile file;
        file.FileName = FuzzInput::Write(QStringLiteral("delivery.xml"), FuzzInput::Bytes(Data + 1, Size - 1));
        file.HasSeveralDeliverers = Data[0] % 3 != 0;
        QString problem;
        bool note = false;
        if (file.CreateAndRewriteTempXMLFile(Data[0] % 3 == 2 ? QStringLiteral("123") : QString(), problem, note) &&
            file.LoadXMLFile() && file.ReadFileHeader(nullptr).isEmpty()) {
            TMapListItems lists;
            AddPages(lists, QStringLiteral("2011"));
            if (file.ExtractListsFromFile(lists, nullptr).isEmpty()) {
                QStringList log;
                bool cancelled = false;
                file.FillWorkTables(log, cancelled);
                FuzzInput::Check(dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(WorkTable),
                                                         0, QStringLiteral("VekWorkLocal")) <= qint64(Size));
            }
        }
        temp = file.TempXMLFileName;
    }
    FuzzInput::Check(temp.isEmpty() || !QFile::exists(temp));
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE [%1]").arg(WorkTable));
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DROP TABLE [%1]").arg(WorkTestTable));
    return 0;
}
