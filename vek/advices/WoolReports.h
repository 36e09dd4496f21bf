#pragma once
// The wool reports' data: the selector's ten entries and the shearings or super summaries each offers, and the nine
// listings worked out as text, ready to be laid out band by band: outer groups (per shearing, per wool type) with
// inner groups (per mob and paddock, per brand) or lines, each group's heading and footer, and the summary line.
// Weighted averages count only the rows whose value is above 0. Every statement names the current client; a row
// is reported only when its shearing (or super summary) is in the selection.

#include "vek/base/Registry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace WoolReports {

enum TReport {
    wrMobCuts,
    wrMobGroups,
    wrMobTests,
    wrLotTests,
    wrTypeRatios,
    wrSales,
    wrUnsold,
    wrSummary,
    wrSuperSummary,
    wrBales,
    wrReportCount
};

// "Step 1. Select Wool Report ..." in order.
QStringList ReportEntries();
QString ReportTitle(int Report);

// An entry of the selector's list: a shearing (its name) or a super summary (its name), with the shearing ID.
struct TEntry {
    QString Text;
    int ID = 0;
};
QList<TEntry> SelectorEntries(int Report);
// The chosen entries' IDs (every entry's when none is chosen), those of 0 left out.
QList<int> SelectionOf(const QList<TEntry> &Entries, const QList<int> &ChosenRows);
// The note when nothing is selectable.
QString EmptySelectionText(int Report);

struct TOptions {
    bool SummaryOnly = false;
    bool ExcludeCrutching = true;
    // Changes nothing yet: how selected shearings would be put together is not settled.
    bool GroupShearings = false;
};

struct TColumn {
    QString Heading;
    int Width = 60;
    bool Right = true;
};

struct TGroup {
    // Empty: the group prints no heading.
    QString Heading;
    QList<QStringList> Lines;
    QList<TGroup> Groups;
    QString FooterCaption;
    // Empty: no footer.
    QStringList Footer;
};

struct TListing {
    QString Title;
    bool Landscape = false;
    // Summary only: no lines print.
    bool SummaryOnly = false;
    // The footers are framed.
    bool FooterFrames = true;
    int HeadingHeight = 34;
    QList<TColumn> Columns;
    QList<TGroup> Groups;
    QString SummaryCaption;
    // Empty: no summary band.
    QStringList Summary;
};

// A weighted average: the sum of weight x value over the values above 0, divided by their weights (0 without).
struct TWeighted {
    double Sum = 0, Weight = 0;
    void Add(double Kg, double Value)
    {
        if (Value > 0) {
            Sum += Kg * Value;
            Weight += Kg;
        }
    }
    double Value() const { return Weight > 0 ? Sum / Weight : 0; }
};

// The report hauteur of the lot and mob test reports: length and strength rounded, a middle break below 45
// counted as 45.
double ReportHauteur(double Length, double Strength, double Micron, double Vmb, double BreakM);
// A brand as the reports show it: in New Zealand the long name with the brand in brackets (the brand alone without
// a long name).
QString BrandText(const QString &Descr, const QString &LongName, bool NewZealand);

TListing MobWoolCuts(const QList<int> &Selection, const TOptions &Options);
TListing MobWoolTests(const QList<int> &Selection, const TOptions &Options, bool NewZealand);
TListing WoolLotTests(const QList<int> &Selection, const TOptions &Options, bool NewZealand);
TListing WoolTypeRatios(const QList<int> &Selection);
TListing WoolSalesListing(const QList<int> &Selection, const TOptions &Options);
TListing UnsoldWool(const QList<int> &Selection, const TOptions &Options, bool NewZealand);
TListing WoolSummary(const QList<int> &Selection, const TOptions &Options, bool Super);
TListing WoolBales(const QList<int> &Selection, const TOptions &Options, bool NewZealand);
// The listing of a report other than the mob groups.
TListing Build(int Report, const QList<int> &Selection, const TOptions &Options, bool NewZealand);

// The report framework's preview of a listing, filled by the report screens' Register().
struct THooks {
    std::function<void(const TListing &Listing)> PreviewListing;
};

} // namespace WoolReports
