// The client log-out file of a schema-made client: the header line by line, the contact details (lower-case
// names, the register's own columns and empty values left out, "&" escaped and read back), the tables listed and not
// excluded in sorted order without SystemFlags, the export fields filled first, and the logged-out state stored only
// after the file is written.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/backup/ExportTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/ClientLogOut.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class ClientLogOutTest : public TVekDataFixture {
  protected:
    // The base fixture comes first, because the statements below run on the databases it sets up.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Settings must point at the client database before any state is stored. The tests set the
        // logged-out state through Global and read it back from location 3.
        UseClientDatabaseSettings();
        Exec(S("DELETE FROM ClientBudget"), S("VEKCBLocal"));
        // Address1 is an empty string and Phone is NULL, so both kinds of empty value are covered.
        // The child name alone is expected in the contact record.
        Exec(S("INSERT INTO ClientBudget (ID, ChildName, ChildType, ChildMDB, Address1, Phone) VALUES (1, 'Smith & Sons', "
               "'CLIENT', 'c.mdb', '', NULL)"),
             S("VEKCBLocal"));
        dbUtil::ExecQueriesSQL(S("DELETE FROM TableList"));
        // The tables go in unsorted, and CropNames alone gets the exclusion flag 1. Formulae is
        // given no row by this fixture and is still expected as an element of the file.
        for (const char *table : {"PdkStats", "Farms", "CropNames", "Formulae"})
            dbUtil::ExecQueriesSQL(S("INSERT INTO TableList (TableName, IsDMMasterLogOutExcluded) VALUES ('%1', %2)")
                                       .arg(QLatin1String(table), QLatin1String(QLatin1String(table) == "CropNames" ? "1" : "0")));
        dbUtil::ClearTableListCaches();
        // A dataset that can be logged out keeps its state in the client's settings.
        Version::Flags().UseDataMerging = true;
        Exec(S("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (3, 1, 'Home <North>')"));
        Exec(S("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk) VALUES (10, 3, 1, 'River')"));
        Exec(S("INSERT INTO CropNames (CropID, ClientID, CropName) VALUES (5, 1, 'Wheat')"));
    }
    // Version flags, table list caches and the settings filer are shared by the whole process, so
    // they are put back before the base fixture goes down and the next test starts from defaults.
    void TearDown() override
    {
        Version::Flags() = Version::TVersionFlags();
        dbUtil::ClearTableListCaches();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    QStringList Lines() const { return ExportFileLines(Dir() + S("/logout.xml")); }
};

TEST_F(ClientLogOutTest, TheFileHoldsTheHeaderTheContactDetailsAndTheListedTables)
{
    // The dataset starts out logged in, so the true value read at the end can only come from the
    // export.
    Global::SetLoggedOutState(false, false);
    QStringList updated, progress;
    ClientLogOut::TLogOutHost host;
    host.FileName = Dir() + S("/logout.xml");
    // Progress, activity and label texts all go into one list, so their order relative to each
    // other is checked as well as their values.
    host.Progress = [&](int p) { progress << QString::number(p); };
    host.Activity = [&](const QString &t) { progress << t; };
    host.Label = [&](const QString &t) { progress << t; };
    host.UpdateFieldsOnExport = [&](const QStringList &Tables, const QStringList &Fields) {
        // The export fields are filled before anything is written.
        EXPECT_FALSE(QFile::exists(Dir() + S("/logout.xml")));
        updated << Tables.join(u',') + u'|' + Fields.join(u',');
    };
    ClientLogOut::ExportLogOutData(host);
    // One call covers all the tables, already sorted and without CropNames.
    EXPECT_EQ(updated, QStringList({S("Farms,Formulae,PdkStats|mergejobno,URI")}));
    // Three tables move the progress in thirds cut to whole percent: 0, 33, 66, 100. The writing
    // label comes after the 100.
    EXPECT_EQ(progress, QStringList({S("Data Export"), S("0"), S("33"), S("66"), S("100"), S(" Writing :")}));

    const QStringList lines = Lines();
    // The header takes 15 lines, so 16 leaves at least one line after it. A file that could not be
    // read gives a single line and stops the test here.
    ASSERT_GE(lines.size(), 16);
    const QStringList header{S("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                             S("<root>"),
                             S("  <databaseid>") + Global::GetUniqueDataBaseID() + S("</databaseid>"),
                             S("  <clientid>1</clientid>"),
                             S("  <exportedid>0</exportedid>"),
                             S("  <lsedit>0</lsedit>"),
                             S("  <isvitonly>0</isvitonly>"),
                             S("  <isvitpromoted>0</isvitpromoted>"),
                             S("  <remotekeeplsedit>0</remotekeeplsedit>"),
                             S("  <contactdetails>"),
                             S("    <record>"),
                             S("      <childname>Smith &amp; Sons</childname>"),
                             S("    </record>"),
                             S("  </contactdetails>"),
                             S("  <tables>")};
    EXPECT_EQ(lines.mid(0, header.size()), header);
    // The tables in order, the excluded one absent; the last lines close the tables and the root.
    QStringList tables;
    // Table elements sit at four spaces. Deeper lines have a space where the "<" is looked for,
    // and the contact's record, which shares this depth, is skipped by name.
    for (const QString &line : lines)
        if (line.startsWith(S("    <")) && !line.startsWith(S("    </")) && !line.startsWith(S("    <record")))
            tables << line.trimmed();
    EXPECT_EQ(tables, QStringList({S("<Farms>"), S("<Formulae>"), S("<PdkStats>")}));
    EXPECT_TRUE(lines.contains(S("        <Farm>Home &lt;North&gt;</Farm>")));
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(S("SystemFlags"), Qt::CaseInsensitive)) << line.toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({S("  </tables>"), S("</root>")}));
    // The default is false, so a setting that was never stored fails here. Loading the state
    // afterwards checks that the global flag follows the stored value.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, S("LoggedOut"), false));
    Global::LoadLoggedOutState();
    EXPECT_TRUE(Global::LoggedOut());
}

TEST_F(ClientLogOutTest, AFailedWriteLeavesTheDatasetLoggedIn)
{
    Global::SetLoggedOutState(false, false);
    ClientLogOut::TLogOutHost host;
    // The folder does not exist, so the file cannot be opened for writing and the export has to
    // throw.
    host.FileName = Dir() + S("/no such folder/logout.xml");
    EXPECT_ANY_THROW(ClientLogOut::ExportLogOutData(host));
    // Here the default is true, the opposite of the test above: a missing setting would read as
    // logged out, so the check passes only on a stored false.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, S("LoggedOut"), true));
    Global::LoadLoggedOutState();
    EXPECT_FALSE(Global::LoggedOut());
}

} // namespace

namespace {

TEST_F(ClientLogOutTest, TheViticultureFlagsFollowTheDataset)
{
    struct TCase {
        bool Viticulture, Promoted;
        const char *VitOnly, *IsPromoted;
    };
    // In the first case the promoted setting is on while viticulture is off, and both elements
    // must still be 0. Promotion counts only together with the viticulture flag.
    for (const TCase &c : {TCase{false, true, "0", "0"}, TCase{true, false, "1", "0"}, TCase{true, true, "1", "1"}}) {
        Version::Flags().UseViticulture = c.Viticulture;
        ViticultureOnly::VitiSetConfigFlag(S("VitOnlyPromoted"), c.Promoted);
        // Only the file name is set, so the export must cope with empty callbacks. Each pass
        // writes over the previous pass's file.
        ClientLogOut::TLogOutHost host;
        host.FileName = Dir() + S("/logout.xml");
        ClientLogOut::ExportLogOutData(host);
        const QStringList lines = Lines();
        ASSERT_GE(lines.size(), 8);
        EXPECT_EQ(lines[6], S("  <isvitonly>%1</isvitonly>").arg(QLatin1String(c.VitOnly))) << c.Viticulture << c.Promoted;
        EXPECT_EQ(lines[7], S("  <isvitpromoted>%1</isvitpromoted>").arg(QLatin1String(c.IsPromoted)))
            << c.Viticulture << c.Promoted;
    }
}

} // namespace

namespace {

// The contact name reads back unchanged; for the Quvo installation a client named "Quvo" writes no name.
TEST_F(ClientLogOutTest, TheContactNameReadsBackAndTheQuvoNameIsLeftOut)
{
    ClientLogOut::TLogOutHost host;
    host.FileName = Dir() + S("/logout.xml");
    ClientLogOut::ExportLogOutData(host);
    // Index 11 is the child name, after nine header lines and the two opening tags of the contact
    // record. A file that is too short gives an empty string, which fails the next check.
    const QString line = Lines().value(11);
    ASSERT_TRUE(line.startsWith(S("      <childname>"))) << line.toStdString();
    // Six spaces and the 11 characters of the opening tag make 17, and the closing tag has 12,
    // which leaves just the escaped name.
    EXPECT_EQ(pt_XMLBase::TXMLImportBase::XMLUnescape(line.mid(17).chopped(12)), S("Smith & Sons"));

    // Lower case and the spaces around the name test that the comparison ignores both. The address
    // gives the record a line that stays when the name is dropped.
    Exec(S("UPDATE ClientBudget SET ChildName = ' quvo ', Address1 = 'Main St' WHERE ID = 1"), S("VEKCBLocal"));
    for (const bool quvo : {false, true}) {
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, quvo);
        ClientLogOut::ExportLogOutData(host);
        // Without the switch the two lines are name and address. With it the address moves up to
        // index 11 and the record closes right after it.
        const QStringList contact = Lines().mid(11, 2);
        EXPECT_EQ(contact, quvo ? QStringList({S("      <address1>Main St</address1>"), S("    </record>")})
                                : QStringList({S("      <childname> quvo </childname>"), S("      <address1>Main St</address1>")}))
            << quvo;
    }
    // The switch is global and TearDown does not reset it, so it is turned off here for the tests
    // that follow.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
}

} // namespace
