#pragma once
// The plain listing of a dataset ("Browse View Report"): one column per entry, its width kept between the given
// least and most, numbers to the right, dates in the given format, and a signature line under the page when asked.

#include "vek/base/widgets/BrowseView.h"
#include "vek/reports/forms/StdListReport.h"

#include <QList>
#include <QString>

#include <functional>

class TDataSet;

// One printed column: the field, its heading (the field's name when empty) and a display format for numbers.
using TBrowseColumn = BrowseView::TBrowseColumn;

class TBrowsePrint : public T_StdListingForm {
public:
    TBrowsePrint();
    QString ClassName() const override { return QStringLiteral("TBrowsePrint"); }
    // Lays the columns out over the dataset (its rows as they stand: the report never moves them elsewhere).
    void Layout(TDataSet *DataSet, const QList<TBrowseColumn> &Columns, int MinColumnWidth, int MaxColumnWidth,
                const QString &DateFormat, bool ShowSignature);

    TQRLabel *lblSignature;
    // The detail rows printed so far in this run.
    int PrintedRows = 0;
    // The rules between the columns and above and below a row (for a look at the layout).
    QList<TQRShape *> HeaderRules, DetailRules;
    TQRShape *RowRuleAbove = nullptr, *RowRuleBelow = nullptr;
    QList<TQRLabel *> Headers;

private:
    struct TPrinted {
        TField *Field;
        TQRLabel *Label;
        QString Format;
    };
    QList<TPrinted> FPrinted;
    QString FDateFormat;
    TDataSet *FRows = nullptr;
};

namespace BrowsePrint {

// Previews DataSet, or without one the SQL on the client database (kind 0) or the work database (kind 3).
void PreviewBrowseView(TDataSet *DataSet, const QString &SQL, const QList<TBrowseColumn> &Columns,
                       const QString &Caption, int MinColumnWidth, int MaxColumnWidth, int DatabaseKind,
                       const QString &DateFormat, bool ShowSignature, bool AllowExport);
// The same with no date format, the signature line shown and exporting allowed.
void PreviewBrowseViewSimple(TDataSet *DataSet, const QString &SQL, const QList<TBrowseColumn> &Columns,
                             const QString &Caption, int MinColumnWidth, int MaxColumnWidth, int DatabaseKind);

// The browser's export of its chosen columns: the dataset export window's delimited page over them (mode 5).
void ExportColumns(TDataSet *DataSet, const QList<TBrowseColumn> &Columns, const QString &Caption);

// Fills the browser's printing, exporting and inventory services.
void Register();

} // namespace BrowsePrint
