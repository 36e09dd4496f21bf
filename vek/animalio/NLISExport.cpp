/*
 * Turns a list of animals into delimited lines for reported sales and deaths, and supplies the
 * fixed texts around them. NLISLines runs a sale pass, a death pass or both, depending on the data
 * type, and finds a sold animal's buyer and declaration in a table that Sales reads from the
 * database once per call. Nothing here writes a file: the caller passes the property code in and
 * gets the lines back.
 */
#include "vek/animalio/NLISExport.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Delimited.h"
#include "vek/db/dbUtil.h"

#include <QHash>

#include <cmath>

namespace NLISExport {

const QStringList &DataTypeNames()
{
    // The order is that of TDataType, because the export form passes the chosen row's index
    // straight to NLISLines as the data type.
    static const QStringList names{QStringLiteral("Sales to Non-EU Buyers"), QStringLiteral("Sales to EU Buyers"),
                                   QStringLiteral("Animals Died on Farm"), QStringLiteral("Replaced Tags"),
                                   QStringLiteral("Breeding Bulls")};
    return names;
}

QString LambPlanDataType()
{
    return QStringLiteral("LambPlan Traits");
}

QString PropertyID()
{
    return ConfigFiler::GetConfigString(3, QStringLiteral("SA_PropertyID"), QString());
}

namespace {

struct TSale {
    QString PID, VendorDEC;
};

QString Line(const TExportAnimal &A, const QString &PropertyID, const QString &Destination, const QString &VendorDEC)
{
    // Always five values: one holding a comma or a quote is quoted.
    return Delimited::JoinRecord({A.NLISID, PropertyID, Destination, VendorDEC,
                                  A.StatusDate != 0 ? SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy"), A.StatusDate)
                                                    : QString()});
}

// The first sale row (latest day first, then by animal) of each animal on each day.
QHash<QPair<int, int>, TSale> Sales()
{
    QHash<QPair<int, int>, TSale> sales;
    const auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT LS_MobStats.JobNo, LS_MobStats.TheDate, LS_MobStats.Sales, LS_MobStats.SupplierID, "
                       "LS_MobStats.VendorDEC, SA_Jobs.AnimalID, InvSuppliers.Supplier, InvSuppliers.SupplierNumber AS "
                       "PID\r\nFROM ((InvSuppliers RIGHT JOIN LS_MobStats ON InvSuppliers.SupplierID="
                       "LS_MobStats.SupplierID) INNER JOIN SA_Jobs ON SA_Jobs.JobNo=LS_MobStats.JobNo)\r\nWHERE "
                       "(LS_MobStats.Sales > 0) and (LS_MobStats.SupplierID > 0)\r\nORDER BY LS_MobStats.TheDate "
                       "DESC , SA_Jobs.AnimalID"),
        {});
    TField *date = q->FieldByName(QStringLiteral("TheDate")), *animal = q->FieldByName(QStringLiteral("AnimalID")),
           *pid = q->FieldByName(QStringLiteral("PID")), *dec = q->FieldByName(QStringLiteral("VendorDEC"));
    for (; !q->Eof(); q->Next()) {
        // Times are cut off on both sides of the lookup: a sale at 45000.25 gets the key day
        // 45000, which an animal's status date of 45000.75 also floors to.
        const QPair<int, int> key{animal->AsInteger(), int(std::floor(date->AsFloat()))};
        // Rows arrive in query order, so later rows of the same animal and day are ignored.
        if (!sales.contains(key))
            sales.insert(key, {pid->AsString(), dec->AsString()});
    }
    return sales;
}

} // namespace

QStringList NLISLines(int DataType, const std::vector<TExportAnimal> &Animals, const QString &PropertyID,
                      const std::function<void(int)> &Start, const std::function<void()> &Step)
{
    const bool males = DataType == dtBreedingBulls;
    // Types 0 and 1 run the sale pass, 2 the death pass, 3 and 4 both; for a type with both, the
    // sale lines come first.
    const bool sales = DataType != dtDiedOnFarm, deaths = DataType >= dtDiedOnFarm;
    const auto wanted = [males](const TExportAnimal &A) { return !males || A.Sex == u"Male"; };
    QStringList lines;
    if (sales) {
        if (Start)
            Start(int(Animals.size()));
        const QHash<QPair<int, int>, TSale> sold = Sales();
        for (const TExportAnimal &a : Animals) {
            if ((a.Status == 6 || a.Status == 7) && wanted(a)) {
                // Without a sale row for that day value() gives an empty TSale, so the line still
                // goes out with those fields blank.
                const TSale sale = sold.value({a.AnimalID, int(std::floor(a.StatusDate))});
                lines << Line(a, PropertyID, a.Status == 7 ? QStringLiteral("DECEASED") : sale.PID, sale.VendorDEC);
            }
            // Counted for skipped animals too, so that the steps of a pass add up to the maximum
            // given to Start.
            if (Step)
                Step();
        }
    }
    if (deaths) {
        if (Start)
            Start(int(Animals.size()));
        for (const TExportAnimal &a : Animals) {
            if (a.Status == 3 && wanted(a))
                lines << Line(a, PropertyID, QStringLiteral("DECEASED"), QString());
            if (Step)
                Step();
        }
    }
    return lines;
}

QStringList LambPlanLines(const QString &ClientName, TDateTime Now)
{
    return {QStringLiteral("# Formatted Export"), QStringLiteral("# Breed ??"), QStringLiteral("# Flock ?????"),
            QStringLiteral("# ") + ClientName,
            QStringLiteral("# ") + SysUtils::FormatDateTime(QStringLiteral("d mmmm yyyy hh:nn:ss"), Now)};
}

} // namespace NLISExport
