// libFuzzer entry of a restore's archive listing and unpacking (the archive service over the zip layer): the
// input is an archive, every member unpacked into a folder of its own and the last XML member it names read as
// the restore reads it. Every input must end in members or the service's refusal; nothing is written outside the
// folder, and no more is written than the archive's size can hold at the zip format's deepest compression.
#include "tests/support/FuzzInput.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/XMLBase.h"

#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString archive = FuzzInput::Write(QStringLiteral("in.zip"), FuzzInput::Bytes(Data, Size));
    const QString folder = FuzzInput::Folder() + QStringLiteral("/out");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    GlobalFileIO::TfmGlobalFileIO io;
    QString xml;
    io.ExtractFileFromZIP(archive, folder, xml);
    qint64 written = 0;
    for (QDirIterator i(FuzzInput::Folder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         i.hasNext();) {
        const QFileInfo f(i.next());
        if (f.fileName() == QLatin1String("in.zip"))
            continue;
        FuzzInput::Check(f.absolutePath() == folder);
        written += f.size();
    }
    // Deflate makes at most 1032 bytes of one.
    FuzzInput::Check(written <= qint64(Size) * 1032 + 1024);
    if (!xml.isEmpty()) {
        pt_XMLBase::TXMLImportBase reader;
        try {
            reader.OpenReadXMLFile(xml);
            if (reader.FileContainsTableData())
                while (reader.NextTable() == 1) {
                }
        } catch (const Exception &) {
        }
    }
    return 0;
}
