// libFuzzer entry of the hand-held sync's device tables as a Pocket PC sends them (its "SyncData.xml", the XML
// dataset format): the input is the device's file, read into the tables of a device database as the sync reads
// it. Every input must end in rows or the reader's refusal; no table holds more rows than the file has lines, and
// each input starts from empty tables.
#include "lib/ovdata/ovData.h"
#include "lib/ovxml/ovXMLDB.h"
#include "tests/support/FuzzInput.h"

#include <memory>

namespace {

TovDatabase &Device()
{
    static const std::unique_ptr<TovDatabase> db = [] {
        ovData::Initialise();
        auto d = std::make_unique<TovDatabase>(ovData::ovSession());
        d->SetDatabaseName(QStringLiteral("FuzzDevice"));
        d->Params().Add(QStringLiteral("PATH=") + FuzzInput::Folder() + QStringLiteral("/device.db"));
        d->Open();
        d->Execute(QStringLiteral("CREATE TABLE Paddocks (PdkID LONG PRIMARY KEY, PdkName TEXT(50), Area DOUBLE, "
                                  "Sown DATETIME, Active YESNO, Notes MEMO)"));
        d->Execute(QStringLiteral("CREATE TABLE crops (CropID LONG, CropName TEXT(30))"));
        return d;
    }();
    return *db;
}

qint64 Rows(const QString &Table)
{
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("FuzzDevice"));
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM ") + Table);
    q.Open();
    return q.Field(0)->AsInteger();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    TovDatabase &device = Device();
    const QByteArray bytes = FuzzInput::Bytes(Data, Size);
    const QString file = FuzzInput::Write(QStringLiteral("SyncData.xml"), bytes);
    try {
        ovXMLDB::XMLtoDB(file, device.DatabaseName(), nullptr, nullptr, nullptr, dbOlvenmar, nullptr, nullptr);
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
    }
    for (const QString table : {QStringLiteral("Paddocks"), QStringLiteral("crops")}) {
        FuzzInput::Check(Rows(table) <= bytes.count('\n') + 1);
        device.Execute(QStringLiteral("DELETE FROM ") + table);
    }
    return 0;
}
