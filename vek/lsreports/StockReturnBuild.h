#pragma once
// The stock return work table StockReturn (work database): for one period, one row for every class of stock
// (category, sub-category, sex, year of birth) that must appear and one row for every source record that moved
// numbers; the listings sum it by class. Three builders fill it:
// - the standard one, over the stock-return sub-categories (LS_SRSubCats), opening and closing left at 0;
// - the client-company one, over the livestock sub-categories, opening and closing from the stocking history;
// - the consolidated one, as the client-company one less the stock agisted in, with the agistment balances.
//
// Each build empties the table and writes its rows in one transaction of the work database, every value bound:
// a build that fails leaves the table as it was before it.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace StockReturnBuild {

// What a build reports on: the chosen category names and the period (both days inclusive).
struct TPeriod {
    QStringList Categories;
    TDateTime Start = 0, End = 0;
    int EndYear() const;
};

// The year-of-birth key: "MX" (mixed age) when EndYear - N + 1 >= the year born, else the year as text. A year
// that is not a positive number counts as 0, so it is always mixed age.
QString YearKey(int YearBorn, int EndYear, int N);
// A year of birth read from a text or number: the number when positive, else 0.
int YearNumber(const QString &Text);
// The class keys a sub-category gets before any record: EndYear, EndYear - 1, ... and "MX" last, N in all; with
// OmitFirstYear the end year itself is left out (N is then one more and the keys start a year earlier).
QStringList ClassKeys(int EndYear, int N, bool OmitFirstYear);
// Report years of a livestock sub-category for the key: its maximum report years, one more with the first year
// omitted.
int SubCatYears(const QString &CatID, const QString &SubCatID);

// Activity codes the builders read.
enum : int {
    kAgistmentIn = 1156,
    kGroupTransferIn = 1165,
    kAgistedInLeaving = 1168,
    kSentAway = 1172,
    kReturnedFromAgistment = 1173,
    kGroupTransferOut = 1174
};

// The statements the builders read (client database). Parameters: :Category, :dStart, :dEnd, :A, :dend.
QString StandardClassesSQL();     // stock-return sub-categories of a category (Qry0)
QString StandardActivitySQL();    // number changes of the period by stock-return sub-category (Qry4)
QString StandardSplitsSQL(int Part); // 0/1 split source/destination, 2/3 reclassification source/destination (Qry5)
QString StandardStockNumbersSQL(); // recorded stock-number deaths (Qry6)
QString ClassesSQL(bool AllCategories); // livestock sub-categories (Qry0)
QString StockingSQL();            // stocking rows with a tally (Qry2)
QString LossesSQL();              // losses and strays up to :A by class (Qry3)
QString ActivitySQL();            // number changes of the period with a paddock (Qry4, QuvoQry4)
QString SplitsSQL(bool Destination); // splits of the period by the source or destination mob's class (Qry5, Qry6)
QString AgistmentSQL();           // agistment rows up to :dend (AgistmentQuery)

void BuildStandardStockReturn(const TPeriod &Period);
void BuildQuvoStockReturn(const TPeriod &Period);
// GroupByHerd: the client-company mode's class rows only for the chosen categories (else for all).
void BuildConsolidatedStockReturn(const TPeriod &Period, bool GroupByHerd);

} // namespace StockReturnBuild
