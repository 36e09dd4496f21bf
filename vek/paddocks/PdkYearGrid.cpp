/*
 * Keeps a list of row objects and a string grid in step: grid row n shows list entry n - 1, below
 * one title row. A fill starts with ClearGrid, adds rows from one or more datasets, sorts them and
 * ends with MarkGroups, which compares neighbours and so needs the final order. The row objects
 * hold the cell texts as well as the ids, so sorting rewrites the grid without reading the data
 * again. The column choices given to ClearGrid and to the fill have to agree.
 */
#include "vek/paddocks/PdkYearGrid.h"

#include "platform/db/DB.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/Terminology.h"
#include "vek/paddocks/PdkYearRecs.h"
#include "vek/records/RecsIDs.h"

#include <algorithm>
#include <cmath>

namespace PdkYearGrid {

namespace {

// An empty name, a missing column and a null value all give an empty text, so a kind that lacks a
// column just leaves its cell blank.
QString FieldText(TDataSet *DataSet, const QString &Name, const QString &Format = QString())
{
    if (Name.isEmpty())
        return QString();
    TField *field = DataSet->FindField(Name);
    if (!field || field->IsNull())
        return QString();
    if (!Format.isEmpty())
        return SysUtils::FormatFloat(Format, field->AsFloat());
    return field->AsString();
}

// The ids -1, -2 and 0 have fixed labels; any other id shows the name that came with the record.
QString KindText(int PABRID, const QString &PABRName)
{
    if (PABRID == -1)
        return QStringLiteral("Plan");
    if (PABRID == -2)
        return QStringLiteral("Verifiable");
    if (PABRID == 0)
        return QStringLiteral("Actual");
    return PABRName;
}

// Writes a row's cells into its grid row.
void WriteRow(TStringGrid *Grid, const TGridRowInfo &Row, int GridRow)
{
    // Blanking the period cell here means that MarkGroups has to run again after every rewrite of
    // the rows.
    Grid->SetCells(gcPeriod, GridRow, QString());
    // Cells begins at grid column 1, hence the shift by one. Texts beyond the last column are
    // dropped.
    for (int c = 0; c < Row.Cells.size() && c + 1 < Grid->ColCount(); ++c)
        Grid->SetCells(c + 1, GridRow, Row.Cells.at(c));
}

} // namespace

int ColumnCount(bool ShowFins, bool ShowPlanNo)
{
    // gcFirstOptional is 8, so both options together give 8 + 2 + 1 = 11 columns.
    return gcFirstOptional + (ShowFins ? 2 : 0) + (ShowPlanNo ? 1 : 0);
}

void ClearGrid(TStringGrid *Grid, TGridRows &Rows, bool ShowFins, bool ShowPlanNo)
{
    Rows.clear();
    const int cols = ColumnCount(ShowFins, ShowPlanNo);
    Grid->SetColCount(cols);
    Grid->SetRowCount(2);
    Grid->SetFixedRows(1);
    for (int c = 0; c < cols; ++c) {
        Grid->SetCells(c, 0, QString());
        Grid->SetCells(c, 1, QString());
    }
    QStringList titles = {QStringLiteral("Month"), QStringLiteral("Activity"), QStringLiteral("Kind"),
                          QStringLiteral("Date"),  QStringLiteral("Crop"),     QStringLiteral("Item"),
                          QStringLiteral("Rate"),  QStringLiteral("Area")};
    if (ShowFins)
        titles << QStringLiteral("Cost/Ha") << QStringLiteral("Total Cost");
    if (ShowPlanNo)
        titles << QStringLiteral("Plan #");
    for (int c = 0; c < titles.size(); ++c)
        Grid->SetCells(c, 0, titles.at(c));
}

void AddRowsFromDataset(TStringGrid *Grid, TGridRows &Rows, TDataSet *DataSet, const QString &DataSetName,
                        int RecsID, const QString &TableName, int DisplayFlags, bool ShowPlanNo, bool Monthly,
                        TDateTime WeekStart)
{
    const QString caption = dbRecs::GetDisplayNameForRecsID(RecsID);
    const QString item = PdkYearRecs::ItemFieldName(DataSetName);
    const QString rate = PdkYearRecs::RateFieldName(DataSetName);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
        auto row = std::make_unique<TGridRowInfo>();
        row->JobNo = DataSet->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        // JobNo and TheDate are read by name from every record, while these two ids are optional
        // and stay 0 without a column. A PABRID of 0 then shows as "Actual".
        if (TField *f = DataSet->FindField(QStringLiteral("AutoRecID")))
            row->AutoRecID = f->AsInteger();
        if (TField *f = DataSet->FindField(QStringLiteral("PABRID")))
            row->PABRID = f->AsInteger();
        row->RecsID = RecsID;
        row->RowOrder = int(Rows.size());
        row->TableName = TableName;
        row->DataSetName = DataSetName;
        row->CropCode = FieldText(DataSet, QStringLiteral("CropCode"));
        row->Date = DataSet->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
        if (Monthly) {
            row->PeriodIndex = SysUtils::MonthOf(row->Date);
        } else {
            // A record 9 days after WeekStart gives floor(9 / 7) = 1, and its row date becomes
            // WeekStart + 7. Rounding down puts a record 3 days before the start in week -1, where
            // plain truncation would give 0.
            row->PeriodIndex = int(std::floor((std::floor(row->Date) - std::floor(WeekStart)) / 7.0));
            row->Date = std::floor(WeekStart) + 7.0 * row->PeriodIndex;
        }
        QString area = FieldText(DataSet, QStringLiteral("Area"), QStringLiteral("0.###"));
        // The flag's value 3 covers two bits, so both are compared; a simple test for non-zero
        // would also accept 1 or 2.
        if ((DisplayFlags & dfAreaUnits) == dfAreaUnits && !area.isEmpty())
            area += QLatin1Char(' ') + Global::GetAreaUnitShortName();
        // The order must follow TColumn from gcActivity on, and the titles in ClearGrid.
        row->Cells = {caption,
                      KindText(row->PABRID, FieldText(DataSet, QStringLiteral("PABRName"))),
                      SysUtils::DateToStr(DataSet->FieldByName(QStringLiteral("TheDate"))->AsDateTime()),
                      FieldText(DataSet, QStringLiteral("Crop")),
                      FieldText(DataSet, item),
                      FieldText(DataSet, rate, QStringLiteral("0.###")),
                      area};
        if (DisplayFlags & dfFinancials)
            row->Cells << FieldText(DataSet, QStringLiteral("Cost/Ha"), QStringLiteral("0.00"))
                       << FieldText(DataSet, QStringLiteral("TotCst"), QStringLiteral("0.00"));
        if (ShowPlanNo)
            row->Cells << FieldText(DataSet, QStringLiteral("PlanNo"));
        Rows.push_back(std::move(row));
    }
    // The grid never drops below two rows, so an empty result keeps a blank line under the titles.
    Grid->SetRowCount(std::max(2, int(Rows.size()) + 1));
    for (size_t i = 0; i < Rows.size(); ++i)
        WriteRow(Grid, *Rows[i], int(i) + 1);
}

void SortRows(TStringGrid *Grid, TGridRows &Rows, bool Ascending)
{
    // Dates compare as whole days, ignoring the time. Ascending turns round the dates only; jobs
    // and row order rise within a day either way.
    std::stable_sort(Rows.begin(), Rows.end(), [Ascending](const auto &a, const auto &b) {
        const double da = std::floor(a->Date), db = std::floor(b->Date);
        if (da != db)
            return Ascending ? da < db : da > db;
        if (a->JobNo != b->JobNo)
            return a->JobNo < b->JobNo;
        return a->RowOrder < b->RowOrder;
    });
    for (size_t i = 0; i < Rows.size(); ++i)
        WriteRow(Grid, *Rows[i], int(i) + 1);
}

void MarkGroups(TStringGrid *Grid, TGridRows &Rows, bool Monthly)
{
    int job = 0, period = 0;
    for (size_t i = 0; i < Rows.size(); ++i) {
        TGridRowInfo &row = *Rows[i];
        if (i > 0) {
            const TGridRowInfo &prev = *Rows[i - 1];
            if (row.JobNo != prev.JobNo)
                ++job;
            if (row.PeriodIndex != prev.PeriodIndex)
                ++period;
        }
        row.JobGroup = job;
        row.PeriodGroup = period;
        const bool first = i == 0 || Rows[i - 1]->PeriodGroup != row.PeriodGroup;
        QString text;
        // January gives (1 + 11) % 12 = 0, the first name, and December (12 + 11) % 12 = 11, the
        // last.
        if (first)
            text = Monthly ? SysUtils::FormatSettings().ShortMonthNames.at(size_t((row.PeriodIndex + 11) % 12))
                           : SysUtils::DateToStr(row.Date);
        Grid->SetCells(gcPeriod, int(i) + 1, text);
    }
}

TGridRowInfo *RowInfo(const TGridRows &Rows, int GridRow)
{
    if (GridRow < 1 || GridRow > int(Rows.size()))
        return nullptr;
    return Rows[size_t(GridRow - 1)].get();
}

} // namespace PdkYearGrid
