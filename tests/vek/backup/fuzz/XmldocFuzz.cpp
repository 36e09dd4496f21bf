// libFuzzer entry of the archive service's XML document readers (the recommendation exchange, the client update
// and the list importer read through them): the input's first line names the parent element and the child tags
// (comma-separated), the rest is the document. It is loaded and its values taken out as the readers take them.
// Every input must end in lists or the reader's refusal; every run of values is a list the extraction owns.
#include "platform/rtl/Classes.h"
#include "tests/support/FuzzInput.h"
#include "vek/backup/GlobalFileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray all = FuzzInput::Bytes(Data, Size);
    const qsizetype end = all.indexOf('\n');
    if (end < 0)
        return 0;
    const QStringList names = QString::fromLatin1(all.left(end)).split(QLatin1Char(','));
    const QString parent = names.first(), tags = names.mid(1).join(QLatin1Char(','));
    const QString file = FuzzInput::Write(QStringLiteral("in.xml"), all.mid(end + 1));
    GlobalFileIO::TfmGlobalFileIO io;
    if (!io.LoadXMLDocument(file))
        return 0;
    bool cancelled = false;
    TStringList runs;
    io.ExtractTagDataFromXMLToStringList(tags, &runs, true, cancelled);
    for (int i = 0; i < runs.Count(); ++i)
        FuzzInput::Check(runs.ObjectAs<TStringList>(i) != nullptr && runs.Strings(i).isEmpty());
    TStringList children;
    io.ExtractTagNamesFromXMLToObject(&children, parent, QString(), cancelled);
    TStringList records;
    io.ExtractRecordsFromXMLToObject(&records, parent, tags, 0, int(names.size()) - 2, false, QString(), cancelled);
    return 0;
}
