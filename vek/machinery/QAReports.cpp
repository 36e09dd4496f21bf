/*
 * Describes the quality assurance reports and supplies the data they print. One static table holds
 * the report codes; the list of choices, the lookup by code and the SQL builder all read it, while
 * switches and comparisons on the same codes decide the selection step, the dates and the
 * explanation. ReportSQL turns a code and a date range into a statement over the report's view.
 * The machinery schedule is worked out apart from that: MachineSchedule reads the last service and
 * the current reading, and ScheduleCells turns them into text.
 */
#include "vek/machinery/QAReports.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/QARegister.h"

#include <cmath>
#include <memory>

namespace QAReports {

// The group number in each entry equals the register's TSection value, so 4 is grain storage and 7
// machinery. The flag after it admits the report to the combined list. An entry's code is also
// tested literally in the functions below, so a new or renumbered report has to be followed
// through each of them.
const QList<TReportCode> &Codes()
{
    // Built once and kept for the life of the program, which is what lets CodeInfo hand out
    // references to its entries.
    static const QList<TReportCode> codes{
        {10, QStringLiteral("Document Register : For Selected Document Type"), 0, true, QStringLiteral("DocReg"),
         QStringLiteral("DocType"), {"DocType", "DocName", "Code", "TheDate"}},
        {20, QStringLiteral("Corrective Action : For Selected Signatory"), 1, true, QStringLiteral("CorrectiveActionBrowse"),
         QStringLiteral("LabrName"), {"LabrName", "TheDate"}},
        {30, QStringLiteral("Approved Vendor : For Selected Service/Product"), 2, true, QStringLiteral("ApprovedSuppBrowse"),
         QStringLiteral("ServiceProd"), {"ServiceProd", "Supplier"}},
        {31, QStringLiteral("Approved Vendor : Vendor"), 2, true, QStringLiteral("ApprovedSuppBrowse"),
         QStringLiteral("Supplier"), {"Supplier", "ServiceProd"}},
        {40, QStringLiteral("Training : For Selected Trainee(s)"), 3, true, QStringLiteral("TrainingBrowse"),
         QStringLiteral("Trainee"), {"Trainee", "TheDate", "Supplier", "SignedBy"}},
        {41, QStringLiteral("Training : For Selected Conductor(s)"), 3, true, QStringLiteral("TrainingBrowse"),
         QStringLiteral("Supplier"), {"Supplier", "TheDate", "Trainee", "SignedBy"}},
        {42, QStringLiteral("Training : For Selected Signatory"), 3, true, QStringLiteral("TrainingBrowse"),
         QStringLiteral("SignedBy"), {"SignedBy", "TheDate", "Supplier", "Trainee"}},
        {50, QStringLiteral("Grain Storage Treatments : Ordered by Storage Silo"), 4, false,
         QStringLiteral("InvChemRecsBrowse"), QStringLiteral("Destination"),
         {"Year", "HarvDestID", "TheDate", "ConID", "ItemName"}},
        {60, QStringLiteral("Sealed Maintenance : For Selected Storage Silo"), 5, true, QStringLiteral("MaintenanceBrowse"),
         QStringLiteral("Destination"), {"Destination", "TheDate", "LabrName"}},
        {61, QStringLiteral("Sealed Maintenance : For Selected Signatory"), 5, true, QStringLiteral("MaintenanceBrowse"),
         QStringLiteral("LabrName"), {"LabrName", "TheDate", "Destination"}},
        {70, QStringLiteral("Unsealed Maintenance : For Selected Storage"), 6, true, QStringLiteral("UnsealedStorageBrowse"),
         QStringLiteral("Destination"), {}},
        {80, QStringLiteral("Machinery QA Maintenance : For Selected Machine"), 7, true, QStringLiteral("MachineryQABrowse"),
         QStringLiteral("machinename"), {"Machine", "TheDate"}},
        {81, QStringLiteral("Machinery Maintenance Schedule: Listed by Machine"), 7, true,
         QStringLiteral("MachineryQALastAction"), QStringLiteral("machine"), {"Machine"}},
        {90, QStringLiteral("Water Source Monitoring : For Selected Water Source"), 8, false, QStringLiteral("PumpMonBrowse"),
         QStringLiteral("water source"), {"Water Source"}},
    };
    return codes;
}

QList<TReportCode> ReportList(int Group, bool Horticulture, bool Scheduling)
{
    QList<TReportCode> list;
    for (const TReportCode &c : Codes()) {
        // Group -1 asks for the combined list and takes the entries flagged for it, which leaves
        // out 50 and 90. Any other value must match the entry's group exactly.
        if (Group == -1 ? !c.InAll : c.Group != Group)
            continue;
        // These exclusions apply to both kinds of list. Group 4 in the horticulture edition
        // therefore comes back empty, and group 7 without scheduling keeps only report 80.
        if ((c.Code == 50 && Horticulture) || (c.Code == 81 && !Scheduling))
            continue;
        list.append(c);
    }
    return list;
}

bool DatesShown(int Code)
{
    // The whole range 30 to 39 goes without dates, so a further vendor report numbered there, say
    // 32, would inherit this.
    return !(Code >= 30 && Code <= 39) && Code != 81;
}

const TReportCode &CodeInfo(int Code)
{
    for (const TReportCode &c : Codes())
        if (c.Code == Code)
            return c;
    // An unknown code raises here instead of returning a default, so ReportSQL fails before it
    // builds any text.
    throw Exception(QStringLiteral("Quality assurance report %1 does not exist").arg(Code));
}

TStep2 Step2(int Code)
{
    // Reports 50, 60 and 70 share a step title, but 60 picks from slDestinations and the other two
    // from slStorageSilos.
    switch (Code) {
    case 10: return {QStringLiteral("Document Type Selection"), slDocumentTypes};
    case 20: return {QStringLiteral("Staff Selection"), slStaff};
    case 30: return {QStringLiteral("Service/Product Selection"), slServices};
    case 31: return {QStringLiteral("Vendor Selection"), slVendors};
    case 40: return {QStringLiteral("Trainee Selection"), slStaff};
    case 41: return {QStringLiteral("Conductor Selection"), slVendors};
    case 42: return {QStringLiteral("Signatory Selection"), slStaff};
    case 50: return {QStringLiteral("Storage Silo Selection"), slStorageSilos};
    case 60: return {QStringLiteral("Storage Silo Selection"), slDestinations};
    case 61: return {QStringLiteral("Signatory Selection"), slStaff};
    case 70: return {QStringLiteral("Storage Silo Selection"), slStorageSilos};
    case 80:
    case 81: return {QStringLiteral("Machinery Selection"), slMachines};
    case 90: return {QStringLiteral("Water Source Selection"), slPumps};
    default: throw Exception(QStringLiteral("Quality assurance report %1 does not exist").arg(Code));
    }
}

QStringList DocumentTypes()
{
    return {QStringLiteral("Records"), QStringLiteral("System"), QStringLiteral("Work Procedures")};
}

QString Explanation(int Code)
{
    if (Code == 50)
        return SysUtils::Format(QStringLiteral("This report lists Chemical Treatments applied to Targets in Grain Storage "
                                               "Silos. The report groups records by %s."),
                                {QStringLiteral("Storage Silo")});
    return QStringLiteral("Quality Assurance Records Report");
}

QString Subtitle(TDateTime From, TDateTime To)
{
    return QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                  {SysUtils::DateToStr(From), SysUtils::DateToStr(To)});
}

QString ReportSQL(int Code, bool DatesShown, TDateTime From, TDateTime To)
{
    const TReportCode &c = CodeInfo(Code);
    QString sql = QStringLiteral("SELECT * FROM [") + c.View + QLatin1Char(']');
    // The sort helper gets the fields joined by semicolons and one "A" per field: report 40 passes
    // "Trainee;TheDate;Supplier;SignedBy" with "AAAA". Report 70 has no sort fields and keeps the
    // plain SELECT.
    if (!c.Sort.isEmpty())
        dbUtil::SetSQLTextSortOrder(sql, c.Sort.join(u';'), QString(c.Sort.size(), u'A'));
    const QString from = dbUtil::DateToSQL(From), to = dbUtil::DateToSQL(To);
    QString condition;
    // Reports 50, 70, 80 and 90 are limited by date whatever DatesShown says, and 81 never is. For
    // the rest the parameter decides; it hides the function of the same name here, so the caller's
    // value counts. Report 90 is separate because its view's column is [date], bracketed as a
    // reserved word.
    if (Code == 50)
        condition = QStringLiteral("TheDate >= ") + from + QStringLiteral(" AND TheDate <=") + to;
    else if (Code == 70)
        condition = QStringLiteral("UnsealedStorageBrowse.thedate >= ") + from +
                    QStringLiteral(" AND UnsealedStorageBrowse.thedate <=") + to;
    else if (Code == 90)
        condition = c.View + QStringLiteral(".[date] >= ") + from + QStringLiteral(" AND ") + c.View +
                    QStringLiteral(".[date] <=") + to;
    else if (Code == 80 || (DatesShown && Code != 81))
        condition = c.View + QStringLiteral(".thedate >= ") + from + QStringLiteral(" AND ") + c.View +
                    QStringLiteral(".thedate <=") + to;
    if (!condition.isEmpty())
        dbUtil::InsertSQLWhere(sql, condition);
    return sql;
}

bool OwnListing(int Code)
{
    // These are the codes for which the DatesShown argument of ReportSQL makes no difference.
    return Code == 50 || Code == 70 || Code == 80 || Code == 81 || Code == 90;
}

QString StandardReportName(int Code)
{
    return QStringLiteral("qrep_ZandrelQARep") + QString::number(Code);
}

QList<TCoverChemical> CoverChemicals(int JobNo)
{
    QList<TCoverChemical> list;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT consumable, rate, ApplUnitsLong FROM UnsealedStorageDetbrowse WHERE JobNo = :Job ORDER BY "
                       "AutoRecID"),
        {{QStringLiteral("Job"), JobNo}});
    // Fields are read by position, so the SELECT's column order must stay in step with this line.
    // A job without rows gives an empty list.
    for (q->First(); !q->Eof(); q->Next())
        list.append({q->Field(0)->AsString(), q->Field(1)->AsFloat(), q->Field(2)->AsString()});
    return list;
}

// Last and Current take their unit from Basis: hours, an odometer reading, or for Last a date as a
// day number. The result is this namespace's own struct, not the register's TScheduleCells. A
// basis outside the three cases leaves all the cells blank.
TScheduleCells ScheduleCells(int Basis, int Interval, double Last, double Current, TDateTime Now)
{
    TScheduleCells c;
    switch (Basis) {
    case QARegister::ibHours: {
        // Both figures are cut to whole hours before comparing. Last 250.7 with interval 100 is
        // due at 350: a total of 350.9 counts as 350 and gets no mark, 351.2 counts as 351 and
        // shows "350Hrs !".
        const qint64 last = qint64(std::floor(Last));
        const qint64 total = qint64(std::floor(Current));
        c.LastService = SysUtils::IntToStr(last) + QStringLiteral("Hrs");
        c.NextDue = SysUtils::IntToStr(last + Interval) + QStringLiteral("Hrs");
        c.Current = SysUtils::IntToStr(total) + QStringLiteral(" Hrs");
        if (last + Interval < total)
            c.NextDue += QStringLiteral(" !");
        break;
    }
    case QARegister::ibOdometer:
        c.LastService = SysUtils::FloatToStr(Last);
        c.NextDue = SysUtils::FloatToStr(Last + Interval);
        c.Current = SysUtils::FloatToStr(Current);
        // Unlike hours, readings are compared unrounded. Reaching the due value exactly adds no
        // mark; it has to be exceeded.
        if (Last + Interval < Current)
            c.NextDue += QStringLiteral(" !");
        break;
    case QARegister::ibDays:
        c.LastService = SysUtils::DateToStr(std::floor(Last));
        c.NextDue = SysUtils::DateToStr(std::floor(Last) + Interval);
        // The due value is midnight at the start of the due day, so a Now carrying a time of day
        // adds the mark on that day already. Current stays empty for this basis.
        if (Now > std::floor(Last) + Interval)
            c.NextDue += QStringLiteral(" !");
        break;
    default:
        break;
    }
    return c;
}

TScheduleCells MachineSchedule(int MethodID, int Basis, int Interval, double Odometer, TDateTime Now)
{
    // A column expression can't be a bound parameter, so it is chosen from three fixed texts and
    // only the machine is bound. Any basis other than hours or odometer reads the latest date,
    // which ScheduleCells ignores unless the basis is days.
    const char *last = Basis == QARegister::ibHours      ? "MAX(Hours)"
                       : Basis == QARegister::ibOdometer ? "MAX(OdometerStart)"
                                                         : "MAX(TheDate)";
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT %1 FROM MachineryQARecs WHERE MethodID = :Method AND [Action] = 3").arg(QLatin1String(last)),
        {{QStringLiteral("Method"), MethodID}});
    // MAX without GROUP BY returns one row even when no record matches, so a machine without such
    // a record shows up as a NULL field, not as Eof.
    const double value = q->Eof() ? 0 : q->Field(0)->AsFloat();
    // The machine's hours are its actual work, as the register's schedule counts them.
    const double current = Basis == QARegister::ibHours ? QARegister::MachineTotalHours(MethodID) : Odometer;
    return ScheduleCells(Basis, Interval, value, current, Now);
}

} // namespace QAReports
