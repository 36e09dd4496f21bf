#pragma once
// The "Export Data..." window for a browser's dataset: comma-separated, space- or tab-delimited text with an
// optional heading line and optional quotes round text values, the columns ordered by dragging their rows and
// their headings renamed in a two-column grid. For individual-animal data (mode 4) the column order is kept as
// named layouts in SA_BrowseLayout and SA_BrowseLayoutTraits.

#include "lib/ovcont/ovStringGrid.h"
#include "platform/db/DB.h"

#include <QDialog>
#include <QFile>
#include <QTextStream>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;

// One exported column.
struct TExportDatasetFieldMap {
    // The grid title's label; a "~" stands for a line break and is shown and written as a blank.
    QString DisplayLabel;
    // The heading proposed for the file; the label when empty.
    QString ExportName;
    TFieldType DataType = ftUnknown;
    QString EditMask;
    // The dataset field whose values the column carries.
    QString FieldName;
};
using TExportFieldMapPtr = std::shared_ptr<TExportDatasetFieldMap>;

// One entry of a caller's column list: a field name and its map (made by the window when missing).
struct TExportDatasetColumn {
    QString FieldName;
    TExportFieldMapPtr Map;
};
using TExportDatasetColumns = QList<TExportDatasetColumn>;

// The grid of columns: a press on a data row whose heading is filled starts a drag once the pointer moves, and the
// release over another data row swaps the two rows.
class TExportColumnGrid : public TovStringGrid {
    Q_OBJECT
  public:
    explicit TExportColumnGrid(QWidget *Parent = nullptr);
    // Swaps two data rows: both texts and the map.
    void SwapRows(int A, int B);
    bool Dragging() const { return FDragRow > 0 && FMoved; }

  protected:
    void GridMouseDown(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

  private:
    QPoint FPress;
    int FDragRow = -1;
    bool FMoved = false;
};

class TfmExportDelimited : public QDialog {
    Q_OBJECT
  public:
    // Mode 4 (individual-animal data, with layouts) or 5 (any other data). Columns: the caller's list (it stays the
    // caller's, maps made here are attached to it), or none for every field of the dataset.
    TfmExportDelimited(TDataSet *DataSet, TExportDatasetColumns *Columns, int Mode, QWidget *Parent = nullptr);
    ~TfmExportDelimited() override;

    // The page set up; false (after the "no records" note) when there is nothing to export.
    bool Prepare();
    void SetDefaultFileName();
    void SetFileName(const QString &Name);
    QString FileName() const { return FFileName; }
    void UpdateControls();
    void btnSelectFileClick();
    void btOKClick();
    bool DoExportToDelimited();

    // Layouts (mode 4).
    void FillLayoutMenu();
    void SaveLayout(bool As);
    void SaveCurrentLayout();
    void SaveLayoutColumns();
    void LoadLayout(int LayoutID, const QString &Caption);
    void DeleteLayout(int LayoutID);
    int CurrentLayoutID = 0;
    QString CurrentLayoutName;

    // The heading written for a data row: its cell 1, else its cell 0.
    QString Heading(int Row) const;
    TExportDatasetFieldMap *RowMap(int Row) const;
    int DataRows() const;

    // The questions the layout commands ask; tests answer them. Name: false when cancelled. Replace: 6 Yes, 7 No,
    // 2 Cancel.
    std::function<bool(const QString &Title, QString &Name)> AskLayoutName;
    std::function<int()> AskReplaceLayout;

    int Mode = 5;
    QString CaptionText;
    QString ExportFolder;
    QString DatasetName;
    QLabel *pnlTitle = nullptr;
    QRadioButton *rbCSV = nullptr, *rbSpace = nullptr, *rbTab = nullptr;
    TExportColumnGrid *grd = nullptr;
    QCheckBox *cbxIncludeHeaders = nullptr, *cbxWrapValues = nullptr;
    QLabel *stFName = nullptr;
    QPushButton *btnSelectFile = nullptr;
    QProgressBar *pg = nullptr;
    QCheckBox *cbEmail = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr, *btnLayouts = nullptr;
    QMenu *pmLayouts = nullptr, *miLoad = nullptr, *miDelete = nullptr;
    QAction *miSave = nullptr, *miSaveAs = nullptr;

  private:
    int FileType() const;
    void ClearGrid();
    void AddRow(const QString &Label, const QString &Heading, const TExportFieldMapPtr &Map);
    TField *FieldOfLayoutItem(int TraitID, const QString &TraitName) const;
    TExportFieldMapPtr MapOfField(TField *Field);
    TDataSet *FDataSet;
    TExportDatasetColumns *FCallerColumns;
    TExportDatasetColumns FOwnColumns;
    // Each data row's map, by row.
    QList<TExportFieldMapPtr> FRowMaps;
    QString FFileName;
    bool FPrepared = false;
};

namespace ExportDataset {

TExportFieldMapPtr CreateFieldMap(TField *Field);
// The trait number a column's field name carries: the characters from the second up to the first "~" (or the
// end), 0 when they are no number ("T123~Weight" 123, "VisualID" 0).
int TraitIDFromFieldName(const QString &FieldName);
// One record's line, or a heading line, from its values: each followed by the delimiter, then one trailing
// delimiter removed. Empty: nothing is written.
QString DelimitedLine(const QStringList &Values, QChar Delimiter);
// The text a field exports: its edit text when it has a text-event handler, else its value as text; trimmed and,
// when Quote is on and the field is text-like (or a date with a handler), or when it holds the delimiter, a quote
// or a line end, within double quotes, its quotes doubled.
QString DelimitedValue(TField *Field, bool Quote, QChar Delimiter = QLatin1Char(','));

// What the export windows share: the export folder setting (with its trailing slash), the settings written on
// closing, the name without the eight characters file names cannot hold here, the chosen file shown in its label
// (cleaned: trimmed, a first lower-case letter made upper case; the cleaned name returned), and the e-mail of a
// written file when the box is ticked (subject: the text and the time).
QString ReadExportFolder();
void WriteExportSettings(const QString &Folder, bool UseEmail);
QString WithoutBadCharacters(QString Text);
QString ShownFileName(const QString &Name, QLabel *Label);
void EmailExportFile(const QString &File, QCheckBox *Email, const QString &Subject);
// The save dialog "sd" over the export folder (the work folder when it is gone): the chosen file, empty when
// cancelled. Filter: the first name filter, "All Files" added.
QString AskExportFileName(QWidget *Parent, const QString &Filter, const QString &Suffix, const QString &Folder,
                          const QString &Current);
// The bar at rows done of all (truncated percent), the window repainted.
void StepProgress(QProgressBar *Bar, int Done, int Count);
// The note after a written export: the records counted and "Process Complete".
void ShowExportedNote(QWidget *Window, int Count);

// A text file an export writes, UTF-8, lines ended with CR LF. The lines are gathered and Close writes the file
// whole in place of any earlier one (the program's whole-file writer): an export that fails or is killed part-way
// leaves the earlier file as it was. Close raises when the file cannot be written.
class TExportTextFile {
  public:
    explicit TExportTextFile(const QString &FileName);
    void WriteLine(const QString &Line);
    void Close();

  private:
    QString FName;
    QByteArray FBytes;
};

// Modes 4 and 5: true when the file was written and the window closed.
bool ShowExportDataset(TDataSet *DataSet, TExportDatasetColumns *Columns, int Mode);

} // namespace ExportDataset
