// The update package written from the chemical database: which tables and rows the dataset file holds, the
// archive and the version file, what each of the two choices writes, a failing export, and the round trip through
// the online update's installer into another installation's database.

#include "KestrabaseFixture.h"
#include "lib/kestrabase/KestrabasePackage.h"
#include "lib/kestrabase/KestrabaseUpdate.h"
#include "lib/ovxml/ovXMLDB.h"
#include "platform/db/Engine.h"
#include "platform/rtl/SysUtils.h"
#include "platform/zip/Zip.h"
#include "tests/support/HostileNames.h"
#include "tests/support/KilledWriter.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

using namespace KestrabasePackage;

namespace {

// The fraction .75 is 18:00, so a stamp that kept the time of day would show. The tests expect
// 46021 in the version file and 46021.0 in the VERSION table, the whole day only.
constexpr double kToday = 46021.75;

// Each test calls CreateKRNUpdateFilesAndCopy with FRequest and then reads back what was left on
// disk and in the database. All output goes below the temporary folder FOut: the local files in
// LocalFolder, the archive in its Downloads subfolder, and the server copy directly in FOut.
// PackagedTables turns the archive back into short strings that can be compared.
class KestrabasePackageTest : public KestrabaseFixture {
protected:
    // The base set-up has to come first, since the import map and the rows below go into the
    // database it prepares. The pinned clock makes the package date predictable.
    void SetUp() override
    {
        KestrabaseFixture::SetUp();
        SysUtils::SetProgramClock([] { return TDateTime(kToday); });
        ASSERT_TRUE(ovXMLDB::XMLtoDB(TestSupport::SourcePath(QStringLiteral("resources/templates/KestrabaseImportMap.xml")),
                                     QStringLiteral("KestrabaseSeed"), nullptr, {}, {}, dbOlvenmar, {}, {}));
        const QStringList map = {"CompanyCode", "Enabled", "ProcessOrder", "KestrabaseTableName", "CompanyTableName"};
        // A switched-off row still names a table of the package; the other provider's rows name none.
        Insert(QStringLiteral("TableImportMap"), map, {QStringLiteral("Merado"), false, 900,
                                                      QStringLiteral("KRNUnresolvedActives"), QStringLiteral("UNRES")});
        // This row is enabled and has a low ProcessOrder, so the provider alone can keep
        // KRNMasterProducts out of the package.
        Insert(QStringLiteral("TableImportMap"), map, {QStringLiteral("InfoPest"), true, 10,
                                                      QStringLiteral("KRNMasterProducts"), QStringLiteral("MASTER")});
        // One row for each provider in the same table: a package that filters by CompanyCode holds
        // one record here, an unfiltered one would hold two.
        for (const QVariantList &u : {QVariantList{"Merado", "Vinekill 200", "Mystery", 1.0},
                                      QVariantList{"InfoPest", "Fungo", "Other", 2.0}})
            Insert(QStringLiteral("KRNUnresolvedActives"), {"CompanyCode", "Product", "Constituent", "Amount"}, u);
        Insert(QStringLiteral("Actives"), {"ActiveID", "Active"}, {1, QStringLiteral("Glyphosate")});
        // Neither level of this folder exists yet, so the export has to create the whole path
        // itself.
        FRequest.LocalFolder = FOut.filePath(QStringLiteral("work/deeper"));
        FRequest.ServerFolder = FOut.path();
    }
    void TearDown() override
    {
        // The clock applies to the whole program, not to this fixture, so it is given back here,
        // or later tests would run on the pinned day.
        SysUtils::SetProgramClock(nullptr);
        KestrabaseFixture::TearDown();
    }
    QString Local(const QString &Name) const { return FRequest.LocalFolder + u'/' + Name; }
    QString ArchiveFile() const { return Local(QStringLiteral("Downloads/") + kArchiveName); }
    QString ServerFile() const { return FOut.filePath(QStringLiteral("Kestrabase Merado.mdb")); }

    // The dataset file inside the archive: each table's name with its rows' CompanyCode values (or "-").
    QStringList PackagedTables()
    {
        const QList<Zip::TZipMember> members = Zip::ListMembers(ArchiveFile());
        EXPECT_EQ(members.size(), 1);
        // The expectation above only records a failure and goes on. This return keeps constFirst
        // and the extraction away from an empty list.
        if (members.size() != 1)
            return {};
        EXPECT_EQ(members.constFirst().Name, kDatasetName);
        // Unpacked beside LocalFolder and not inside it, so that a listing of that folder shows
        // only what the package wrote.
        const QString xml = FOut.filePath(QStringLiteral("unpacked.xml"));
        Zip::ExtractMember(ArchiveFile(), 0, xml);
        QFile f(xml);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QXmlStreamReader r(&f);
        QStringList tables;
        QStringList codes;
        // Depth counts open elements: 1 is the root, 2 a section, 3 a table, 4 a record and 5 a
        // field. An entry comes out as name, codes and record count, for example
        // Kestrabase_PRODUCT:Merado:3.
        int depth = 0, records = 0;
        QString table, section;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                ++depth;
                if (depth == 2)
                    section = r.name().toString();
                // skipCurrentElement also consumes the closing tag, so the end branch below never
                // sees it and the depth has to be taken back here.
                if (depth == 3 && section != QLatin1String("tables"))
                    r.skipCurrentElement(), --depth;
                else if (depth == 3) {
                    table = r.name().toString();
                    codes.clear();
                    records = 0;
                } else if (depth == 4) {
                    ++records;
                } else if (depth == 5 && r.name() == QLatin1String("CompanyCode")) {
                    // readElementText stops on the closing tag of the field, which therefore needs
                    // the same correction by hand. Without it each CompanyCode would push the
                    // following records one level too deep.
                    codes << r.readElementText();
                    --depth;
                }
            } else if (r.isEndElement()) {
                if (depth == 3 && r.name() == table) {
                    // Three Merado rows shrink to one code while the record count stays 3. A table
                    // with rows of both providers would read Merado+InfoPest.
                    codes.removeDuplicates();
                    tables << table + u':' + (codes.isEmpty() ? QStringLiteral("-") : codes.join(u'+')) + u':' +
                                  QString::number(records);
                }
                --depth;
            }
        }
        // The loop also ends at malformed XML, so without this check a truncated file would pass
        // as a short list of tables.
        EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
        return tables;
    }
    // The provider's version date, 0 without a row.
    double VersionDate(const QString &Provider)
    {
        TovQuery q;
        q.SetDatabaseName(QStringLiteral("KestrabaseSeed"));
        q.SetSQL(QStringLiteral("SELECT VersionDate FROM VERSION WHERE CompanyCode = :cc"));
        q.ParamByName(QStringLiteral("cc")).SetAsString(Provider);
        q.Open();
        return q.IsEmpty() ? 0 : double(q.Field(0)->AsDateTime());
    }
    // The marker for a file that cannot be opened keeps a missing file from looking like an empty
    // one in a comparison.
    static QByteArray Read(const QString &File)
    {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir FOut;
    // SetUp fills in only the folders. The tests rely on the defaults for the rest, Merado with
    // both choices on, and switch off what they do not want.
    TPackageRequest FRequest;
};

} // namespace

namespace {

TEST_F(KestrabasePackageTest, ThePackageHoldsTheProvidersPartOnceInNameOrderAndTheVersionFileItsSize)
{
    CreateKRNUpdateFilesAndCopy(FRequest, {});
    const QStringList tables = PackagedTables();
    QStringList names;
    for (const QString &t : tables)
        names << t.section(u':', 0, 0);
    // The export's own ascending order of names.
    TStringList order;
    // QStringList's own sort compares code units and would put KRN before Kestrabase, because R is
    // below e. The expected order is therefore made with TStringList.
    for (const QString &n : names)
        order.Add(n);
    order.Sort();
    QStringList sorted;
    for (int i = 0; i < order.Count(); ++i)
        sorted << order[i];
    EXPECT_EQ(names.join(u' ').toStdString(), sorted.join(u' ').toStdString());
    // A set drops repeats, so the sizes differ as soon as one table was written twice.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size());
    // A dash means that no record of the table carries a CompanyCode, as in the shared unit and
    // state lists. Other tables may be present too, since only these are looked up.
    for (const QString &expected :
         {QStringLiteral("Actives:-:1"), QStringLiteral("Kestrabase_Units:-:3"), QStringLiteral("Kestrabase_STATE:-:3"),
          QStringLiteral("KRNUnresolvedActives:Merado:1"), QStringLiteral("Kestrabase_PRODUCT:Merado:3"),
          QStringLiteral("Kestrabase_COMPANY:Merado:1"), QStringLiteral("Kestrabase_HAZARD:Merado:1")})
        EXPECT_TRUE(tables.contains(expected, Qt::CaseInsensitive)) << expected.toStdString() << " in "
                                                                    << tables.join(u' ').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("KRNMasterProducts"), Qt::CaseInsensitive));
    for (const QString &t : tables)
        EXPECT_TRUE(t.section(u':', 1, 1) == QLatin1String("Merado") || t.section(u':', 1, 1) == QLatin1String("-"))
            << t.toStdString();
    const qint64 size = QFileInfo(ArchiveFile()).size();
    // Compared byte by byte, line ends included. The size must be that of the finished archive, so
    // the version file can only be written after it.
    EXPECT_EQ(Read(Local(kVersionName)),
              QByteArray("App=Kestrabase\r\nDate=46021\r\nFileSize=") + QByteArray::number(size) +
                  "\r\nCompanyCode=Merado\r\n");
    EXPECT_FALSE(QFileInfo::exists(Local(kDatasetName)));
    EXPECT_EQ(VersionDate(QStringLiteral("Merado")), 46021.0);

    // Again the same day with one more product: both files are replaced, the date is the same.
    Insert(QStringLiteral("Kestrabase_PRODUCT"), {"CompanyCode", "PRODUCT"},
           {QStringLiteral("Merado"), QStringLiteral("Late Addition")});
    CreateKRNUpdateFilesAndCopy(FRequest, {});
    // The count going from 3 to 4 shows that the archive was made anew and not kept from the first
    // run.
    EXPECT_TRUE(PackagedTables().contains(QStringLiteral("Kestrabase_PRODUCT:Merado:4")));
    EXPECT_EQ(Read(Local(kVersionName)),
              QByteArray("App=Kestrabase\r\nDate=46021\r\nFileSize=") +
                  QByteArray::number(QFileInfo(ArchiveFile()).size()) + "\r\nCompanyCode=Merado\r\n");
    // The listing takes files only, so the Downloads folder does not appear. Anything else here
    // would be a leftover working file.
    EXPECT_EQ(QDir(FRequest.LocalFolder).entryList(QDir::Files), QStringList{kVersionName});
}

TEST_F(KestrabasePackageTest, EachChoiceWritesOnlyWhatItNames)
{
    struct TCase {
        bool Create, Copy;
    };
    for (const TCase c : {TCase{false, false}, TCase{false, true}, TCase{true, false}}) {
        SCOPED_TRACE(testing::Message() << "create " << c.Create << " copy " << c.Copy);
        // Folder, server file and version rows are cleared before each round, otherwise the
        // results of the round before would count as written by this one.
        QDir(FRequest.LocalFolder).removeRecursively();
        QFile::remove(ServerFile());
        FDb->Execute(QStringLiteral("DELETE FROM VERSION"));
        FRequest.CreateFiles = c.Create;
        FRequest.CopyToServer = c.Copy;
        CreateKRNUpdateFilesAndCopy(FRequest, {});
        EXPECT_EQ(QFileInfo::exists(ArchiveFile()), c.Create);
        EXPECT_EQ(QFileInfo::exists(Local(kVersionName)), c.Create);
        // Copying alone must not stamp a version: the row appears only together with the files.
        EXPECT_EQ(VersionDate(QStringLiteral("Merado")), c.Create ? 46021.0 : 0.0);
        EXPECT_EQ(QFileInfo::exists(ServerFile()), c.Copy);
        if (c.Copy) {
            // A whole database with the maintainer's rows.
            TovDatabase copy(ovData::ovSession());
            // The copy is opened under a name of its own, so the count below comes from the server
            // file and not from the live database.
            copy.SetDatabaseName(QStringLiteral("KestrabaseServerCopy"));
            copy.Params().Add(QStringLiteral("PATH=") + ServerFile());
            copy.SetReadOnly(true);
            copy.Open();
            TovQuery q;
            q.SetDatabaseName(QStringLiteral("KestrabaseServerCopy"));
            q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM Kestrabase_PRODUCT"));
            q.Open();
            EXPECT_EQ(q.Field(0)->AsInteger(), Select(QStringLiteral("SELECT COUNT(*) AS N FROM Kestrabase_PRODUCT"),
                                                      {QStringLiteral("N")})
                                                   .constFirst()
                                                   .toInt());
            q.Close();
            // The next round deletes this file, so its connection is closed first.
            copy.Close();
        }
    }
    // Both choices and both folders are usable here, so it is the provider value cdccAny that has
    // to be refused.
    EXPECT_THROW(CreateKRNUpdateFilesAndCopy({cdccAny, true, true, FRequest.LocalFolder, FRequest.ServerFolder}, {}),
                 Exception);
}

TEST_F(KestrabasePackageTest, AFailureAfterTheExportKeepsTheNewVersionDateAndLeavesNoDatasetFile)
{
    // A file where the downloads folder goes: the dataset file is written, the archive cannot be.
    ASSERT_TRUE(QDir().mkpath(FRequest.LocalFolder));
    QFile blocker(Local(QStringLiteral("Downloads")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList labels;
    try {
        CreateKRNUpdateFilesAndCopy(FRequest, {[&](const QString &T) { labels << T; }, {}});
        ADD_FAILURE() << "the package was written";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Downloads"))) << e.Message().toStdString();
    }
    // The labels show the order of the work: the version row is stamped first, then the dataset is
    // exported, then the archive is started. That order is why the new date survives a failure in
    // the third step.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Updating Version Table :"), QStringLiteral("Exporting to XML :"),
                                   QStringLiteral("Creating Zip File :")}));
    EXPECT_FALSE(QFileInfo::exists(Local(kDatasetName)));
    EXPECT_FALSE(QFileInfo::exists(Local(kVersionName)));
    // The request also asks for the server copy, which must not be made once the archive has
    // failed.
    EXPECT_FALSE(QFileInfo::exists(ServerFile()));
    EXPECT_EQ(VersionDate(QStringLiteral("Merado")), 46021.0);
}

TEST_F(KestrabasePackageTest, ThePackageInstalledElsewhereGivesTheMaintainersMeradoRowsAndKeepsTheirOwn)
{
    const QStringList names = TestSupport::HostileNames();
    // Each name is used twice, as a product and, shifted by one, as a brand. Row 0 holds names 0
    // and 1 with code 8000, and the last row wraps round to name 0.
    for (int i = 0; i < names.size(); ++i)
        Insert(QStringLiteral("Kestrabase_PRODUCT"), {"CompanyCode", "PRODUCT", "BRAND", "NRACODE"},
               {QStringLiteral("Merado"), names[i], names[(i + 1) % names.size()], QString::number(8000 + i)});
    FRequest.CopyToServer = false;
    CreateKRNUpdateFilesAndCopy(FRequest, {});
    const QString where = QStringLiteral("WHERE CompanyCode = 'Merado'");
    // The expected rows are taken before the same database is emptied to play the other
    // installation.
    const QStringList maintainer = AllRows(QStringLiteral("Kestrabase_PRODUCT"), where);
    const QStringList units = AllRows(QStringLiteral("Kestrabase_Units"));
    DestroyKestrabaseDataModule();

    // The installation: an older version, other Merado rows, its own InfoPest rows.
    FDb->Execute(QStringLiteral("DELETE FROM Kestrabase_PRODUCT"));
    FDb->Execute(QStringLiteral("DELETE FROM VERSION"));
    Insert(QStringLiteral("Kestrabase_PRODUCT"), {"CompanyCode", "PRODUCT"},
           {QStringLiteral("Merado"), QStringLiteral("Withdrawn Spray")});
    Insert(QStringLiteral("Kestrabase_PRODUCT"), {"CompanyCode", "PRODUCT"},
           {QStringLiteral("InfoPest"), QStringLiteral("Local InfoPest Product")});
    Insert(QStringLiteral("VERSION"), {"CompanyCode", "VersionDate"}, {QStringLiteral("Merado"), 45000.0});
    const QStringList ownInfoPest = AllRows(QStringLiteral("Kestrabase_PRODUCT"), QStringLiteral("WHERE CompanyCode = 'InfoPest'"));
    // The test's own connection is closed and idle ones are detached before the installer writes
    // to the database. It is opened again afterwards to read the result.
    FDb->Close();
    TEngine::Instance().DetachIdle();
    KestrabaseUpdate::InstallUpdate(ArchiveFile(), QStringLiteral("Merado"), {});
    FDb->Open();
    // Equality covers both directions: the maintainer's rows have arrived and Withdrawn Spray is
    // gone.
    EXPECT_EQ(AllRows(QStringLiteral("Kestrabase_PRODUCT"), where), maintainer);
    EXPECT_EQ(AllRows(QStringLiteral("Kestrabase_PRODUCT"), QStringLiteral("WHERE CompanyCode = 'InfoPest'")), ownInfoPest);
    EXPECT_EQ(AllRows(QStringLiteral("Kestrabase_Units")), units);
    // The installer takes the version file's date as it sets the row; the package's own stamp arrives with it.
    const QString version = QString::fromLatin1(Read(Local(kVersionName)));
    KestrabaseUpdate::TVersionInfo info;
    ASSERT_TRUE(KestrabaseUpdate::ParseVersionFile(version, cdccMerado, info));
    EXPECT_EQ(info.Date, 46021.0);
    EXPECT_EQ(info.Size, double(QFileInfo(ArchiveFile()).size()));
}

TEST_F(KestrabasePackageTest, ACopyToTheServerKilledHalfWayLeavesTheOldServerFileWhole)
{
    FRequest.CreateFiles = false;
    CreateKRNUpdateFilesAndCopy(FRequest, {});
    const QByteArray old = Read(ServerFile());
    // The marker text for a missing file is far shorter than this, so passing means that a real
    // server copy exists and that half its size is a meaningful place to stop.
    ASSERT_GT(old.size(), 4096);
    // The new rows make the second copy differ from the first, so a server file overwritten in
    // place could not still equal the old bytes.
    for (int i = 0; i < 400; ++i)
        Insert(QStringLiteral("Kestrabase_PRODUCT"), {"CompanyCode", "PRODUCT", "USES"},
               {QStringLiteral("Merado"), QStringLiteral("Filler %1").arg(i), QString(90, u'x')});
    DestroyKestrabaseDataModule();
    EXPECT_TRUE(TestSupport::KilledWhileWriting(long(old.size() / 2),
                                                [&] { CreateKRNUpdateFilesAndCopy(FRequest, {}); }));
    EXPECT_EQ(Read(ServerFile()), old);
}

} // namespace
