/*
 * Prepares the database and the process-wide report state that listing tests run on. The fixture's
 * SetUp opens the base data first, then resets the shared options, registry entries and
 * selections, and adds the client names; TearDown resets the same state before the base class
 * finishes. Tests then build their own data: AddCropRows creates the farms, paddocks and seasons,
 * and NameCrops afterwards fills in crops on rows that must already exist. SplitValues works on
 * its own and turns a multi-row insert into single-row ones.
 */
#include "tests/vek/reports/ListingSupport.h"

#include "vek/reports/ReportSelections.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/reports/ReportServices.h"

#include <QCoreApplication>

// For example, "INSERT INTO T (A) VALUES (1), (2)" gives two statements, each with the same head
// and one bracketed row. Text without " VALUES " comes back whole as the only element.
QStringList SplitValues(const QString &Sql)
{
    const int at = Sql.indexOf(QLatin1String(" VALUES "), 0, Qt::CaseInsensitive);
    if (at < 0)
        return {Sql};
    const QString head = Sql.left(at + 8);
    QStringList rows;
    int depth = 0, start = -1;
    bool quoted = false;
    for (int i = at + 8; i < Sql.size(); ++i) {
        const QChar c = Sql[i];
        // A doubled quote inside a text flips the flag twice and so leaves it as it was. Brackets
        // and commas within quotes are skipped.
        if (c == QLatin1Char('\'') && depth > 0)
            quoted = !quoted;
        if (quoted)
            continue;
        // Only the outermost bracket starts a row, so a call such as Now() inside a row does not
        // split it.
        if (c == QLatin1Char('(') && depth++ == 0)
            start = i;
        else if (c == QLatin1Char(')') && --depth == 0)
            rows << head + Sql.mid(start, i - start + 1);
    }
    return rows;
}

// Runs before and after each listing test, so that no option, sender or filter set by one test
// reaches the next.
void ResetReportOwners()
{
    // The program's name, as main() gives it.
    QCoreApplication::setApplicationName(QStringLiteral("VEK"));
    ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
    // As the option loading gives it.
    ProgramOptions::Flags().GeneralOverheadsDefaultName = QStringLiteral("General Overheads");
    Version::Flags() = Version::TVersionFlags();
    CompanySettings::ClearCompanySwitches();
    Scafold::ReportBudgetID = 0;
    ReportServices::ActiveReportForm = nullptr;
    Registry::Entry<ReportServices::TEmailSender>() = nullptr;
    Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
}

// No value removes the filter, whereas an empty list lets no farm through. Incoming names are
// trimmed and lower-cased before the lookup, so Farms must hold lower-case names: "farm 1" matches
// "Farm 1 ".
void SetIncludedFarms(const std::optional<QStringList> &Farms)
{
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded =
        Farms ? std::function<bool(const QString &)>(
                    [Farms](const QString &Farm) { return Farms->contains(Farm.trimmed().toLower()); })
              : nullptr;
}

void ListingFixture::SetUp()
{
    TVekDataFixture::SetUp();
    ResetReportOwners();
    // The listings name the open client as the program does.
    MultiClient::RegisterContext();
    ReportSelections::ResetSelections();
    ExecAll(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Sample Farms Pty Ltd'), (2, 'Second Farm')"),
         QStringLiteral("VEKCBLocal"));
}

void ListingFixture::TearDown()
{
    ResetReportOwners();
    ReportSelections::ResetSelections();
    TVekDataFixture::TearDown();
}

// Farm 2's paddock 3 gets the number 203 and the name "Paddock 03". More than 100 paddocks per
// farm would run into the next farm's numbers. Seasons count up from 2020, and each row's area
// comes from AreaOf.
void ListingFixture::AddCropRows(int Farms, int Paddocks, int Seasons)
{
    for (int f = 1; f <= Farms; ++f) {
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, %1, 'Farm %1')").arg(f));
        for (int p = 1; p <= Paddocks; ++p) {
            const int pdk = f * 100 + p;
            Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, Paddock, IsCurrent) VALUES "
                                "(1, %1, %2, 'Paddock %3', 'P%3', -1)")
                     .arg(f)
                     .arg(pdk)
                     .arg(p, 2, 10, QLatin1Char('0')));
            for (int s = 0; s < Seasons; ++s)
                Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, Area) VALUES "
                                    "(1, %1, '%2', 'A', %3)")
                         .arg(pdk)
                         .arg(2020 + s)
                         .arg(AreaOf(f, p, s)));
        }
    }
}

void ListingFixture::NameCrops()
{
    ExecAll(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 1, 'Wheat'), (1, 2, 'Barley')"));
    ExecAll(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES "
                           "(1, 11, 1, 'Mace'), (1, 21, 2, 'Spartacus')"));
    // Covers the first paddock of farms 1 and 2 in all their seasons, and the next line the
    // second. Further paddocks stay without a crop name.
    Exec(QStringLiteral("UPDATE CropStats SET CropId = 1, VarietyId = 11 WHERE PdkID IN (101, 201)"));
    Exec(QStringLiteral("UPDATE CropStats SET CropId = 2, VarietyId = 21 WHERE PdkID IN (102, 202)"));
}

void ListingFixture::StartDataYearsIn(const QString &Year)
{
    int start = 0, end = 0;
    Formulae::SetStartEndYears(start, end);
    // Comes after SetStartEndYears so that Year1 ends up as the given year, whatever that call
    // left there.
    Exec(QStringLiteral("UPDATE Formulae SET Year1 = ") + dbUtil::QuoteSQLString(Year));
}
