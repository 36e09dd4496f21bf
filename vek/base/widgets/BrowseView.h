#pragma once
// The generic dataset browser "Browser": any query shown in a grid whose columns the user moves, widens, freezes,
// sorts by their titles, filters through the filter dialog, and chooses for printing and exporting. The column
// layout is kept per user and per query in the settings store. A crosstab query is browsed from a plain copy of its
// result. The caller's query is given back as it came: its SQL text, filters, field labels and open state are put
// back when the window closes, whatever happened in it.
//
// What the browser needs from the program's higher libraries (the ORDER BY rewrite, the table copy, the user's
// words, printing, exporting, the inventory interface) comes through the entry TBrowseServices, filled by their
// Register(); a command whose service is empty is disabled.

#include "platform/db/DB.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class TDataSource;
class TDBGrid;
class TFilterDialog;
class TovQuery;

namespace BrowseView {

// The option bits the browser acts on; callers pass others too, which change nothing here.
enum TBrowseOption { boAllowExport = 4, boProcessInventory = 8 };

// One column chosen for printing or exporting: the field, its title and display format (empty: the field's own),
// and its data type.
struct TBrowseColumn {
    QString Field;
    QString Caption;
    QString Format;
    TFieldType DataType = ftUnknown;
};

struct TBrowseServices {
    // True in the edition that has no browser.
    std::function<bool()> FeatureUnavailable;
    // Rewrites the query's ORDER BY: fields separated by ";", one letter per field ("A" or "D").
    std::function<void(TovQuery *Query, const QString &Fields, const QString &Directions)> SetSQLSortOrder;
    // The alias of the client's main database, where a crosstab's result is copied to.
    std::function<QString()> MainDatabase;
    // Copies the rows of Source into a new table of the main database.
    std::function<void(TDataSet *Source, const QString &TableName)> CopyTable;
    // The user's words for a label.
    std::function<QString(const QString &Text)> ApplyTerminology;
    // Previews the columns over the dataset as a listing, exporting from the preview when allowed.
    std::function<void(TDataSet *DataSet, const QList<TBrowseColumn> &Columns, const QString &Caption,
                       bool AllowExport)>
        Preview;
    // Exports the columns of the dataset's rows.
    std::function<void(TDataSet *DataSet, const QList<TBrowseColumn> &Columns, const QString &Caption)> Export;
    // Runs the inventory interface's pending transfers; raises when they cannot be read.
    std::function<void()> ProcessInventory;
};

} // namespace BrowseView

// The browse window "Browser".
class TBrowseViewForm : public QDialog {
    Q_OBJECT
public:
    TBrowseViewForm(const QString &Caption, const QSet<int> &Options, QWidget *Parent = nullptr);
    ~TBrowseViewForm() override;

    // Attaches the query itself, or for a crosstab a read-only copy of its result; false when nothing could be.
    // A query that cannot be shown raises.
    bool SetupDataset(TDataSet *DataSet);
    // The set-up of the first activation (later calls do nothing): the dataset opened, labels recorded, the saved
    // layout, the sort, the user's words and the titles.
    void Activate();

    TDBGrid *Grid() const { return FGrid; }
    TovQuery *Browsed() const { return FDataSet; }
    TovQuery *Scratch() const { return FScratch.get(); }
    QLabel *CountLabel() const { return FCount; }
    QPushButton *ExportButton() const { return btnExport; }
    QPushButton *PrintButton() const { return PrintPreview; }
    QPushButton *InventoryButton() const { return btnProcessInventory; }
    QPushButton *SelectAllButton() const { return btnSelectAll; }
    TFilterDialog *FilterDialog() const { return FFilter.get(); }

    // The layout's domain: "BV" and the dataset's name, cut to 20 characters; empty for an unnamed dataset.
    QString Domain() const;
    bool SortModeOn() const;
    void SetSortMode(bool On);

    enum TSortCommand { scAscending, scDescending, scNoSort };
    struct TSortKey {
        QString Field;
        bool Descending = false;
    };
    const QList<TSortKey> &SortList() const { return FSortList; }
    const QStringList &PrintList() const { return FPrintList; }
    bool LayoutChanged() const { return FLayoutChanged; }

    // A click on a column's title: in sort mode the sort menu (its choice read from ChooseSortCommand, empty: the
    // menu itself), in print mode the column joins or leaves the print list.
    void TitleClick(TField *Field);
    std::function<int(TField *Field)> ChooseSortCommand;
    void ApplySortCommand(TField *Field, int Command);
    void FreezeClick();
    void UnFreezeClick();
    void SelectAllClick();
    void ChooseFilterClick();
    void PrintOrExport(bool Export);
    void ProcessInventoryClick();

    void LoadLayout();
    void SaveLayout();
    void ApplySort();
    void RebuildTitles();

protected:
    void done(int Result) override;
    void showEvent(QShowEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QSet<int> FOptions;
    TovQuery *FDataSet = nullptr;
    bool FWasActive = false;
    std::unique_ptr<TovQuery> FScratch;
    std::unique_ptr<TDataSource> FSource;
    std::unique_ptr<TFilterDialog> FFilter;
    QStringList FPrintList;
    QList<TSortKey> FSortList;
    // Field name (lower case) to its label as first seen, "SumOf" taken out; and the widths seen then.
    QHash<QString, QString> FLabels;
    QHash<QString, int> FWidths;
    bool FLayoutChanged = false;
    bool FActivated = false;
    QPoint FLastMouse;

    TDBGrid *FGrid = nullptr;
    QLabel *FCount = nullptr;
    QToolButton *PrintMode = nullptr;
    QToolButton *SortMode = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *Freeze = nullptr;
    QPushButton *UnFreeze = nullptr;
    QPushButton *ChooseFilter = nullptr;
    QPushButton *PrintPreview = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnProcessInventory = nullptr;

    void PutPlainLabels();
    bool CannotSort(TField *Field) const;
    int SortIndex(const QString &Field) const;
    bool CanClose();
    void UpdateCount();
    // Runs Work with the grid's redraw held, released whatever happens.
    void Held(const std::function<void()> &Work);
    template <class F> void Guarded(const char *Routine, F Work);
};

namespace BrowseView {

// The window title for a caller's caption: "&&" becomes the word "and", other "&" go.
QString BrowseCaption(const QString &Caption);

// Shows the query modally. Options: 4 allows the export, 8 shows "Process Inventory". A null query raises
// "No dataset supplied!".
void BrowseDataset(const QString &Caption, TovQuery *Query, const QSet<int> &Options);
// The option bits of a value (49 is {0, 4, 5}).
QSet<int> OptionBits(int Value);

// How the window is shown; tests look at it instead of running a modal loop. Empty: exec().
using TModalRunner = std::function<void(TBrowseViewForm &Form)>;
void SetModalRunner(TModalRunner Runner);

} // namespace BrowseView
