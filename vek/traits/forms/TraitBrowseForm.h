#pragma once
// "Individual Animals Traits & Weights Browse View": one row per animal of the trait browser's table, the visual
// ID and the chosen detail columns read-only at the left, then one column per item and date, titled by the item's
// name and date. The grid works on a copy in the work table SA_Browse; nothing goes back to the animal records.

#include "vek/backup/forms/BrowsePrint.h"
#include "vek/base/widgets/KeyForms.h"

#include "vek/traits/BrowseColumns.h"
#include "vek/traits/CalculatedColumns.h"

#include <QStringList>

#include <memory>

class QAction;
class QMenu;

class QLabel;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TfmTraitBrowse : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmTraitBrowse(QWidget *Parent = nullptr);
    ~TfmTraitBrowse() override;

    // Copies the table into SA_Browse, opens the grid on it and titles its columns.
    void Load(const QString &Table);
    void LabelColumns();
    // Opens the grid again in the sort order, keeping the columns' widths.
    void Reopen();
    // 0 choosing the print and export columns, 1 choosing the columns to merge.
    void SetMode(int NewMode);
    // A click on a column's title chooses it for the mode's list or takes it out.
    void TitleClick(int Column);
    // The title's pop-up: sort ascending (0), descending (1), no sort (2) or delete the column (3).
    void TitleCommand(int Column, int Command);
    void MergeFields();
    // "&Calculated Fields...": a formula applied to the chosen columns becomes a new column.
    void CalculatedFields();
    // "Single Trait/Weight Dates...": the recording dates of the chosen single traits as columns.
    void SingleTraitDates();
    // One frozen column more (less), within the bounds.
    void FreezeColumn();
    void UnFreezeColumn();
    // "Print Preview..." and "Yard Sheet...": the chosen columns in grid order, the visual ID first.
    void Output(bool YardSheet);
    // "Export...": the chosen columns (the visual ID first) to the dataset export window's animal mode.
    void Export();
    // The printed columns; the yard sheet's short names when asked.
    QList<TBrowseColumn> OutputColumns(bool ShortNames) const;
    // "Filter by %...": ticked asks for the column and the share and shows only those animals; unticked shows all.
    void FilterByPercentClick();
    void ApplyPercentFilter();
    void RemovePercentFilter();

    TDBGrid *grdBrowse;
    QLabel *lblStatus, *lblFilter;
    QPushButton *btnFilter;
    QMenu *pmFilter;
    QAction *miFilterByPercent;
    // The percentage filter: its column, share and direction, and the animals it lets through.
    QString FilterField;
    int FilterPercent = 1;
    bool FilterLowest = false;
    QSet<QString> FilterIDs;
    QPushButton *btnClose, *btnMerge, *sbPrint, *sbMerge, *btnSettings;
    QMenu *pmTitle;
    QAction *miSortAscending, *miSortDescending, *miNoSort, *miDeleteField;
    // The column whose title opened the title menu, -1 while it is closed.
    int TitleMenuColumn = -1;
    int Mode = 0;
    QStringList PrintList, MergeList;
    QList<BrowseColumns::TSortKey> SortList;
    int MergeCounter = 0, CalcCounter = 0;
    QPushButton *btnCalculated, *btnSingleDates, *btnFreeze, *btnUnFreeze, *btnOutput;
    QMenu *pmOutput;
    QAction *miPrintPreview, *miYardSheet, *miGraph, *miExport;
    // "Graph...": the chosen columns of the current animal, when they share one item.
    void Graph();
    // The leading columns kept in place; the format of the date columns (empty: the general date and time).
    int Frozen = 1;
    QString DateFormat;
    // The formula last applied.
    CalculatedColumns::TFormulaObj FormulaObj;
    std::unique_ptr<TovQuery> qryBrowse;
    std::unique_ptr<TDataSource> dsBrowse;
    // The leading read-only columns: the visual ID and the detail columns.
    int FixedColumns = 0;
};

namespace TraitBrowseForm {
// Shows the table in the browser, modal; afterwards the browser's work tables are emptied.
void ShowTraitBrowser(const QString &Table);
} // namespace TraitBrowseForm
