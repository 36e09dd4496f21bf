// Farms and paddocks read back from an onboard device through a fake filter: new ones added with new IDs, a second
// import adding nothing whatever braces the GUIDs carry, names with both quote characters stored as sent, a bad
// area skipped with its reason, and the splitting of the device's rows.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/records/DeviceImport.h"
#include "vek/vrt/OnboardDeviceFilter.h"

#include <QHash>

namespace CF = CroppingFixture;

namespace {

// Serves the "Farms" and "Paddocks" rows through the named settings and records every call.
class TFakeDeviceFilter : public TOnboardDeviceFilter {
public:
    // The rows to serve, by table name. It is public so that a test can swap the rows of a filter
    // already in use.
    QHash<QString, QStringList> Tables;
    QStringList Calls;

    // Plays a small cursor: OVGOpenTb goes before the first row, OVGMoveNext steps on and tells
    // whether a row is there, OVGCurrentCSVString gives that row. Two farms thus answer True,
    // True, False. An unknown table has no rows and answers False at once.
    QString GetSetting(const QString &Name) override
    {
        Calls << Name;
        if (Name == QLatin1String("OVGOpenTb"))
            FRow = -1;
        else if (Name == QLatin1String("OVGMoveNext"))
            return ++FRow < Tables.value(FTable).size() ? QStringLiteral("True") : QStringLiteral("False");
        else if (Name == QLatin1String("OVGCurrentCSVString"))
            return Tables.value(FTable).value(FRow);
        return QString();
    }
    // Stored as "Name=Value", which lets a test check the value along with the order of the calls.
    // CmdArgs chooses the table, so it has to be set before the rows are read.
    void SetSetting(const QString &Name, const QString &Value) override
    {
        Calls << Name + QLatin1Char('=') + Value;
        if (Name == QLatin1String("CmdArgs"))
            FTable = Value;
    }

private:
    QString FTable;
    // Before the first row, because OVGMoveNext adds one before it compares.
    int FRow = -1;
};

class DeviceImportTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        ConfigFiler::SetConfigDatabase(5, QStringLiteral("VEKCBLocal"));
        // The current client is global state. It is kept here and put back in TearDown, so later
        // tests see the client they started with.
        FClient = AppContext::CurrentClientID;
        AppContext::CurrentClientID = CF::ClientID;
        CF::Build();
        // New IDs count on from this number, in one run for farms and paddocks together: the farm
        // gets 8000, the two paddocks 8001 and 8002. It also lets the tests pick out imported rows
        // by ID >= 8000.
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (8000, 0)"));
        // Makes North a farm the database already knows, stored with braces, so its row from the
        // device must match and not be added.
        Exec(QStringLiteral("UPDATE Farms SET [GUID] = '{F-NORTH}' WHERE FarmID = %1").arg(CF::FarmNorth));
        // The factory gives each new filter the rows Device holds at that moment. The filter
        // belongs to whoever asked for it; Fake is a bare pointer to the latest one and is valid
        // only while that filter lives.
        OnboardDeviceFilter::SetFactory([this] {
            auto fake = std::make_unique<TFakeDeviceFilter>();
            Fake = fake.get();
            Fake->Tables = Device;
            return fake;
        });
    }
    void TearDown() override
    {
        // The factory captures this fixture, so it must be gone before the object is.
        OnboardDeviceFilter::SetFactory(nullptr);
        AppContext::CurrentClientID = FClient;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    void Import()
    {
        // The old filter has its own copy of the rows. Freeing it makes the import ask the factory
        // for a new one, which is how changes to Device reach the second import.
        OnboardDeviceFilter::FreeOnboardDeviceFilter();
        DeviceImport::ImportFromOnboardDevice();
    }
    static QString Rows(const QString &SQL) { return QueryRows(SQL).join(QLatin1Char('\n')); }

    // Counting fields from 0, the name is field 1 and the GUID field 2; for a paddock the farm's
    // GUID is field 6 and the area field 7. Braces are mixed on purpose, and the last paddock has
    // an area that is no number.
    QHash<QString, QStringList> Device{
        {QStringLiteral("Farms"),
         {QStringLiteral("0;O'Brien \"Downs\";F-OBRIEN;x"), QStringLiteral("0;North;{F-NORTH}")}},
        {QStringLiteral("Paddocks"),
         {QStringLiteral("0;Dam \"O'Neil\";{P-DAM};;;;F-OBRIEN;12.5"), QStringLiteral("0;Stray;P-STRAY;;;;F-NONE;3"),
          QStringLiteral("0;Bad area;P-BAD;;;;{F-NORTH};1.2.3")}}};
    TFakeDeviceFilter *Fake = nullptr;
    int FClient = 1;
};

} // namespace

TEST_F(DeviceImportTest, FarmsAndPaddocksComeInOnceWithNewIDsAndBoundText)
{
    Import();
    EXPECT_EQ(Fake->Calls.first(), QStringLiteral("ClientID=1"));
    EXPECT_TRUE(Fake->Calls.contains(QStringLiteral("ImportJobs")));
    EXPECT_EQ(Fake->Calls.last(), QStringLiteral("OVGClear"));
    // The farm name has both kinds of quote, so pasting it into the statement text would break the
    // statement or change the name.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FarmID, Farm, [GUID], ClientID FROM Farms WHERE FarmID >= 8000")),
              QStringLiteral("8000|O'Brien \"Downs\"|F-OBRIEN|1"));
    // The known farm matched with its braces stripped; the stray paddock's farm is unknown: farm -1.
    EXPECT_EQ(Rows(QStringLiteral("SELECT PdkID, FarmID, Pdk, Size, AArea, SprayArea, SeedArea, [GUID] FROM PdkStats "
                                  "WHERE PdkID >= 8000 ORDER BY PdkID")),
              QStringLiteral("8001|8000|Dam \"O'Neil\"|12.5|12.5|12.5|12.5|P-DAM\n8002|-1|Stray|3|3|3|3|P-STRAY"));

    // The same data again, now sent with braces: nothing is added.
    for (QString &row : Device[QStringLiteral("Paddocks")])
        row.replace(QStringLiteral(";P-STRAY;"), QStringLiteral(";{P-STRAY};"));
    // This changes the test's own rows, which the second import reads through its new filter. The
    // GUID was stored without braces and now arrives with them, yet it must match.
    Device[QStringLiteral("Farms")][0].replace(QStringLiteral("F-OBRIEN"), QStringLiteral("{F-OBRIEN}"));
    Import();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Farms WHERE FarmID >= 8000")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE PdkID >= 8000")), QStringLiteral("2"));
}

TEST_F(DeviceImportTest, ABadAreaSkipsItsRowWithTheReasonAndAShortRowEndsTheImport)
{
    // Asking for the filter runs the factory and sets Fake, which is needed when the rows are
    // replaced below.
    OnboardDeviceFilter::Filter();
    // Farms go first because a paddock finds its farm by GUID. O'Brien is added and North is
    // already known.
    const DeviceImport::TImportResult farms = DeviceImport::ImportTable(QStringLiteral("Farms"));
    EXPECT_EQ(farms.Added, 1);
    EXPECT_EQ(farms.Known, 1);
    const DeviceImport::TImportResult paddocks = DeviceImport::ImportTable(QStringLiteral("Paddocks"));
    // Dam and Stray. An unknown farm does not keep a paddock out, but an unreadable area does.
    EXPECT_EQ(paddocks.Added, 2);
    EXPECT_EQ(paddocks.Skipped,
              QStringList{QStringLiteral("Paddock \"Bad area\" skipped: the area \"1.2.3\" is not a number")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkStats WHERE [GUID] = 'P-BAD'")), QStringLiteral("0"));
    EXPECT_EQ(DeviceImport::ImportTable(QStringLiteral("Mobs")).Added, 0);

    // Seven fields, so the area in field 7 is missing altogether. That raises an exception, while
    // an area that is present but not a number just skips its row.
    Fake->Tables[QStringLiteral("Paddocks")] = {QStringLiteral("0;Short;P-SHORT;;;;F-OBRIEN")};
    EXPECT_THROW(DeviceImport::ImportTable(QStringLiteral("Paddocks")), Exception);
}

TEST_F(DeviceImportTest, RowsSplitAtEverySemicolonAndMoveNextWantsExactlyTrue)
{
    // Empty fields at the start and in the middle are kept, so later fields stay at their places.
    // A semicolon at the end adds no field: "a;b;" gives two, and an empty text gives none.
    const std::pair<const char *, QStringList> cases[] = {
        {"", {}},
        {"one", {QStringLiteral("one")}},
        {"a;;c", {QStringLiteral("a"), QString(), QStringLiteral("c")}},
        {"a;b;", {QStringLiteral("a"), QStringLiteral("b")}},
        {";x", {QString(), QStringLiteral("x")}},
    };
    for (const auto &[text, fields] : cases)
        EXPECT_EQ(DeviceImport::SplitSemicolonList(QString::fromLatin1(text)), fields) << text;

    // Answers every move with "true" in lower case and offers a usable farm row each time. A
    // reader that ignored case would add the farm and find no end of the rows; the expected 0
    // shows it stops at the first answer.
    class TLowerCaseTrue : public TOnboardDeviceFilter {
    public:
        QString GetSetting(const QString &Name) override
        {
            return Name == QLatin1String("OVGMoveNext") ? QStringLiteral("true") : QStringLiteral("0;X;G-X");
        }
        void SetSetting(const QString &, const QString &) override {}
    };
    OnboardDeviceFilter::SetFactory([] { return std::make_unique<TLowerCaseTrue>(); });
    EXPECT_EQ(DeviceImport::ImportTable(QStringLiteral("Farms")).Added, 0);

    // Without a device filter the stand-in says so.
    OnboardDeviceFilter::SetFactory(nullptr);
    try {
        DeviceImport::ImportFromOnboardDevice();
        ADD_FAILURE() << "the stand-in answered";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The onboard device filter is not available on this system."));
    }
}
