#pragma once
// The generic table browser: any query shown read-only in a grid, with a row filter and, when the caller allows
// it, an export to a delimited text file. The caller's query is given back as it came: its SQL text, filter and
// open state are put back when the window closes, whatever happened in it.

#include <QDialog>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TDataSource;
class TDBGrid;
class TovQuery;

// The browse window "Browser".
class TBrowseViewForm : public QDialog {
    Q_OBJECT
public:
    TBrowseViewForm(const QString &Caption, TovQuery *Query, const QSet<int> &Options, QWidget *Parent = nullptr);
    ~TBrowseViewForm() override;

    TDBGrid *Grid() const { return FGrid; }
    QLineEdit *FilterEdit() const { return FFilterEdit; }
    QPushButton *ApplyFilterButton() const { return FApplyFilter; }
    QPushButton *ExportButton() const { return FExport; }
    QLabel *CountLabel() const { return FCount; }

    // Filters the rows with the dataset's filter expression; an empty text shows every row. A refused
    // expression is reported and the rows stay as they were.
    void ApplyFilter(const QString &Expression);
    // Writes the visible columns (titles first) of the rows shown as comma-separated text; True when written.
    bool ExportToFile(const QString &FileName);

private:
    TovQuery *FQuery;
    std::unique_ptr<TDataSource> FSource;
    TDBGrid *FGrid;
    QLineEdit *FFilterEdit;
    QPushButton *FApplyFilter;
    QPushButton *FExport;
    QLabel *FCount;

    void UpdateCount();
    void ExportClick();
};

namespace BrowseView {

// The window title for a caller's caption: "&&" becomes the word "and", other "&" go.
QString BrowseCaption(const QString &Caption);
// A cell of comma-separated text, quoted when it holds a comma, a quote or a line break.
QString CsvCell(QString Text);

// Shows the query modally. Options: 4 allows the export. A null query raises "No dataset supplied!".
void BrowseDataset(const QString &Caption, TovQuery *Query, const QSet<int> &Options);

// How the window is shown; tests look at it instead of running a modal loop. Empty: exec().
using TModalRunner = std::function<void(TBrowseViewForm &Form)>;
void SetModalRunner(TModalRunner Runner);

} // namespace BrowseView
