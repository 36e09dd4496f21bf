#pragma once
// "Dataset Maintenance": an administrator's tool on the client's main database. The "Datasets" page opens any table
// (and, when asked, any saved query) live in a grid, sorted by its titles and filtered by field values, and empties
// or drops it; the "SQL Utility" page runs a statement and shows a SELECT's rows.

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDataSource;
class TDBGrid;
class TDataIntegrityPage;
class TField;
class TovQuery;

class TDataMaintenance : public QDialog {
    Q_OBJECT
public:
    explicit TDataMaintenance(int Mode, QWidget *Parent = nullptr);
    ~TDataMaintenance() override;

    struct TSortField {
        QString Name;
        bool Descending = false;
    };
    struct TFilterEntry {
        QString Text;
        int FieldIndex = -1;
    };
    enum TSortChoice { scAscending, scDescending, scNone };
    enum TFilterChoice { fcAdd, fcClear, fcClearAll };

    int Mode = 0;
    QList<TSortField> SortFields;
    QList<TFilterEntry> FilterEntries;

    QLabel *pnlHdr = nullptr;
    QTabWidget *pcDM = nullptr;
    QComboBox *cb = nullptr;
    QCheckBox *cbListQueries = nullptr;
    TDBGrid *grdDM = nullptr;
    TDBGrid *grdSQL = nullptr;
    QPlainTextEdit *memSQL = nullptr;
    QPushButton *btnEmptyTable = nullptr;
    QPushButton *btnDeleteTable = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnPasteSQLFromClipboard = nullptr;
    QPushButton *btnCopySQLToClipboard = nullptr;
    QPushButton *btnSaveResultsToFile = nullptr;
    QPushButton *btnCopyResultsToClipboard = nullptr;
    // The third page, "Data Integrity Checks".
    TDataIntegrityPage *DataIntegrity = nullptr;

    TovQuery *CurrentQuery() const { return FQuery.get(); }
    TovQuery *ResultQuery() const { return FResult.get(); }

    void FillTableList();
    void cbChange();
    void btnEmptyTableClick();
    void btnDeleteTableClick();
    void btnApplyClick();
    void btnCloseClick();
    void pcDMChange();
    enum TResultsFormat { rfCSV, rfTXT, rfHTML };
    // The shown result rows as exported: a title line, the column titles, one line per record numbered from 1
    // with every value double-quoted, and "Records: n"; tabs for TXT, one table for HTML; lines end in CR LF.
    QString ResultsText(TResultsFormat Format, const QString &Title) const;
    // Saves the result rows (or puts them on the clipboard when FileName is empty); the file's extension chooses
    // the format (".txt" tabs, ".html" HTML, ".csv" or none commas, any other the last one used).
    void ExportOrCopyResultsGrid(bool ToClipboard, TResultsFormat Format, const QString &FileName = QString());
    void btnSaveResultsToFileClick();
    // The memo's text from the clipboard (a blank clipboard changes nothing), and to it.
    void btnPasteSQLFromClipboardClick();
    void btnCopySQLToClipboardClick();
    // True when the last key in a grid was Shift+Tab or the left arrow: the next column change skips read-only
    // columns towards the left.
    bool MoveBackwards = false;
    // The save dialog: the name chosen from the proposed one, empty when cancelled.
    std::function<QString(const QString &Proposed)> AskFileName;
    // A chosen sort item on a column's field; the title's marks follow SortFields.
    void SortBy(int Column, TSortChoice Choice);
    void FilterBy(int Column, TFilterChoice Choice);
    // The title mark of a sorted field ("1A", "2D"), empty when the field is not sorted.
    QString SortMark(const QString &FieldName) const;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    // Closing offers the rebuild of financials after integrity fixes.
    void done(int Result) override;

private:
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TovQuery> FResult;
    std::unique_ptr<TDataSource> FSource;
    std::unique_ptr<TDataSource> FResultSource;
    bool FActivated = false;
    TResultsFormat FLastFormat = rfCSV;

    QString SelectedTable() const;
    void ReopenWithSortAndFilter();
    void UpdateButtons();
    void ShowSortMenu(int Column);
    void ShowFilterMenu(const QPoint &At);
    bool CannotSortField(TField *Field);
};

namespace DataMaintenance {

// A live query on the client's main database.
std::unique_ptr<TovQuery> FreshQuery(const QString &SQL);

// The screen for modes 0 (dataset maintenance) and 2 (SQL utility), for administrators only.
void ShowDataMaintenance(int Mode);

// How the window is shown; tests look at it instead of running a modal loop. Empty: exec().
using TModalRunner = std::function<void(TDataMaintenance &Form)>;
void SetModalRunner(TModalRunner Runner);

} // namespace DataMaintenance
