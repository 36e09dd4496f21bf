/*
 * Lets the user filter recommendations by season, area and date, mark rows in a grid, and export
 * the marked ones to a zip file; it also supplies window parts shared with the budget export. The
 * filters form a chain: SeasonChange refills the areas and calls AreaChange, which sets the dates
 * and calls DateChange, which loads FRows and redraws. FSelection holds row indexes into FRows, so
 * the two are emptied together whenever a filter changes. FFilling keeps the controls' own signals
 * from starting the chain while code fills them. btOKClick passes DoExportRecommendations to the
 * zip export as the routine that writes the content.
 */
#include "vek/backup/forms/ExportDataset.h"
#include "vek/backup/forms/ExportDelimited.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/backup/Backup.h"
#include "vek/backup/TableObjects.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/ListExport.h"
#include "lib/ovglob/PathLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Serves both as the heading in the window and as the caption given to the zip export.
const QString kCaption = QStringLiteral("Export Recommendations");

// The columns shown, with their titles and widths in characters.
struct TShownColumn {
    // Looked up by name in the loaded rows, so the order of the query's columns does not matter.
    const char *Field;
    // Left empty for Farm and Pdk, whose headings come from the configured terms in
    // PrepareRecommendations.
    const char *Title;
    // Turned into pixels with the width of the digit 0 plus 16: at 8 pixels a digit, 7 characters
    // give 72 pixels.
    int Width;
};
// The order here is the order of the grid's columns, and the array's size sets their number; a new
// entry needs no other change unless its value wants special formatting in FillGrid.
const TShownColumn kShown[] = {{"RecNum", "Recmd. #", 7},  {"TheDate", "Date", 10},   {"Farm", "", 10},
                               {"Pdk", "", 9},            {"Crop", "Crop ", 10},     {"Variety", "Variety ", 11},
                               {"JobArea", "Area", 7},     {"Label1", "Activity", 18}, {"Item", "Item ", 11},
                               {"Rate", "Rate ", 10},      {"StartOrRecheckedDate", "Re-Checked", 10}};

// Makes the space bar mark the current row as a mouse click does. The form is its QObject parent
// and deletes it.
class TSpaceFilter : public QObject {
  public:
    explicit TSpaceFilter(TfmExportDataset *Form) : QObject(Form), Form(Form) {}
    // Acts on the release and swallows the press, so the table gets neither and its own handling
    // of the space bar cannot interfere. All other events go on as usual.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
            // currentRow() is -1 when no cell is current; ToggleRecommendationSelection ignores
            // that value.
            ExportDataset::Guarded([&] { Form->ToggleRecommendationSelection(Form->grdRecmd->currentRow()); },
                            QStringLiteral("TfmExportDataset.grdRecmdKeyUp()"));
            return true;
        }
        if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space)
            return true;
        return QObject::eventFilter(Watched, Event);
    }
    TfmExportDataset *Form;
};

} // namespace

// Builds the controls and connects them, but loads no rows; PrepareRecommendations has to be
// called before the window is shown.
TfmExportDataset::TfmExportDataset(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("fmExportDataset"));
    setWindowTitle(QStringLiteral("Export Data..."));
    setSizeGripEnabled(true);
    setMinimumSize(500, 400);
    auto *main = new QVBoxLayout(this);
    pnlTitle = ExportDataset::TitlePanel(this, kCaption);
    main->addWidget(pnlTitle);
    auto *step1 = new QLabel(QStringLiteral("Step &1 : Select Recommendations to export..."), this);
    main->addWidget(step1);
    // The filter panel stays centred in the page as the window is resized.
    auto *pnlFilter = new QWidget(this);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filters = new QGridLayout(pnlFilter);
    filters->setContentsMargins(0, 0, 0, 0);
    cbRecmdSeasons = new QComboBox(this);
    cbRecmdSeasons->setObjectName(QStringLiteral("cbRecmdSeasons"));
    cbRecmdPdks = new QComboBox(this);
    cbRecmdPdks->setObjectName(QStringLiteral("cbRecmdPdks"));
    cbRecmdPdks->setMinimumWidth(220);
    edRecmdDateFrom = new QDateEdit(this);
    edRecmdDateFrom->setObjectName(QStringLiteral("edRecmdDateFrom"));
    edRecmdDateTo = new QDateEdit(this);
    edRecmdDateTo->setObjectName(QStringLiteral("edRecmdDateTo"));
    // Both editors show day, month, year, whatever the system's locale prefers.
    for (QDateEdit *e : {edRecmdDateFrom, edRecmdDateTo}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    filters->addWidget(new QLabel(QStringLiteral("Season :"), this), 0, 0);
    filters->addWidget(cbRecmdSeasons, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("Farm / Paddock :"), this), 0, 2);
    filters->addWidget(cbRecmdPdks, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Date Range :"), this), 1, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From :"), this));
    dates->addWidget(edRecmdDateFrom);
    dates->addWidget(new QLabel(QStringLiteral("To :"), this));
    dates->addWidget(edRecmdDateTo);
    filters->addLayout(dates, 1, 1, 1, 3);
    main->addWidget(pnlFilter, 0, Qt::AlignHCenter);
    cbxRecmdSelectByRecNum = new QCheckBox(QStringLiteral("Select Items by Recommendation"), this);
    cbxRecmdSelectByRecNum->setObjectName(QStringLiteral("cbxRecmdSelectByRecNum"));
    main->addWidget(cbxRecmdSelectByRecNum);
    grdRecmd = new QTableWidget(this);
    grdRecmd->setObjectName(QStringLiteral("grdRecmd"));
    grdRecmd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own selection is switched off because the marked rows are kept in FSelection and
    // coloured by PaintSelection.
    grdRecmd->setSelectionMode(QAbstractItemView::NoSelection);
    grdRecmd->setWordWrap(true);
    grdRecmd->verticalHeader()->hide();
    grdRecmd->installEventFilter(new TSpaceFilter(this));
    main->addWidget(grdRecmd, 1);
    step1->setBuddy(grdRecmd);
    // ButtonRow fills in both pointers, so the object names can be set only after it.
    main->addLayout(ExportDataset::ButtonRow(
        this, {{QStringLiteral("Select &All"), &btnSelectAll}, {QStringLiteral("Select &None"), &btnSelectNone}}));
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectNone->setObjectName(QStringLiteral("btnSelectNone"));
    auto *step2 = new QLabel(QStringLiteral("Step &2 : Specify the Filename to export to..."), this);
    main->addWidget(step2);
    main->addLayout(ExportDataset::FileRow(this, stFName, QStringLiteral("stFName"), btnSelectFile,
                                           QStringLiteral("btnSelectFile")));
    step2->setBuddy(btnSelectFile);
    pg = new QProgressBar(this);
    pg->setObjectName(QStringLiteral("pg"));
    pg->setRange(0, 100);
    pg->setValue(0);
    main->addWidget(pg);
    QHBoxLayout *buttons =
        ExportDataset::ButtonRow(this, {{QStringLiteral("&Export"), &btOK}, {QStringLiteral("&Cancel"), &btCancel}});
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel->setObjectName(QStringLiteral("btCancel"));
    cbEmail = new QCheckBox(QStringLiteral("E&mail Export File?"), this);
    cbEmail->setObjectName(QStringLiteral("cbEmail"));
    // Index 0 lies before the stretch that opens the row, which places the check box on the left.
    buttons->insertWidget(0, cbEmail);
    main->addLayout(buttons);
    resize(750, 550);

    ExportFolder = ExportDataset::ReadExportFolder();
    cbEmail->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ExportUseEmail"), false));

    const QString where = QStringLiteral("TfmExportDataset");
    // Clearing and refilling the combo box also emits this signal. Without the FFilling test, each
    // step of the refill would query the database.
    connect(cbRecmdSeasons, &QComboBox::currentIndexChanged, this, [this, where] {
        if (!FFilling)
            ExportDataset::Guarded([this] { SeasonChange(); }, where + QStringLiteral(".cbRecmdSeasonsChange()"));
    });
    connect(cbRecmdPdks, &QComboBox::currentIndexChanged, this, [this, where] {
        if (!FFilling)
            ExportDataset::Guarded([this] { AreaChange(); }, where + QStringLiteral(".cbRecmdPdksChange()"));
    });
    for (QDateEdit *e : {edRecmdDateFrom, edRecmdDateTo})
        connect(e, &QDateEdit::dateChanged, this, [this, where] {
            if (!FFilling)
                ExportDataset::Guarded([this] { DateChange(); }, where + QStringLiteral(".edRecmdDateChange()"));
        });
    // The column is ignored: a click anywhere in a row marks or unmarks the whole row.
    connect(grdRecmd, &QTableWidget::cellClicked, this, [this, where](int Row, int) {
        ExportDataset::Guarded([this, Row] { ToggleRecommendationSelection(Row); }, where + QStringLiteral(".grdRecmdMouseUp()"));
    });
    // clicked() comes from the user and not from setChecked(), so loading the stored choice in
    // PrepareRecommendations does not write it back.
    connect(cbxRecmdSelectByRecNum, &QCheckBox::clicked, this, [this](bool On) {
        if (isVisible())
            ConfigFiler::SetConfigBoolean(2, QStringLiteral("RecmdSelByRecNum"), On);
    });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { SelectNone(); });
    connect(btnSelectFile, &QPushButton::clicked, this,
            [this, where] { ExportDataset::Guarded([this] { btnSelectFileClick(); }, where + QStringLiteral(".btnSelectFileClick()")); });
    connect(btOK, &QPushButton::clicked, this,
            [this, where] { ExportDataset::Guarded([this] { btOKClick(); }, where + QStringLiteral(".btOKClick()")); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs after Export and Cancel alike, so the last folder and the e-mail choice are handed over
// either way.
TfmExportDataset::~TfmExportDataset()
{
    ExportDataset::WriteExportSettings(ExportFolder, cbEmail->isChecked());
}

// With AddWhere true the text can follow the table name directly; false is for a statement whose
// WHERE is already written, as in AreaChange.
QString TfmExportDataset::SeasonWhere(bool AddWhere) const
{
    return Global::GetYearWhereClause(cbRecmdSeasons->currentText(), AddWhere);
}

// Returns -1 both for the first entry, "All Areas", and for an empty list. Callers that must tell
// these apart look at currentIndex() themselves.
int TfmExportDataset::SelectedPdkID() const
{
    return cbRecmdPdks->currentIndex() > 0 ? cbRecmdPdks->currentData().toInt() : -1;
}

// Loads the seasons and sets up the grid's columns before SeasonChange, because that call draws
// the rows into those columns.
void TfmExportDataset::PrepareRecommendations()
{
    Mode = 2;
    pnlTitle->setText(kCaption);
    cbxRecmdSelectByRecNum->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("RecmdSelByRecNum"), true));
    FFilling = true;
    cbRecmdSeasons->clear();
    // Sorted newest first, so that choosing index 0 below starts the window on the latest season.
    auto seasons = dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT [Year] FROM ExportRecommendations ORDER BY [Year] Desc"));
    for (; seasons->Active() && !seasons->Eof(); seasons->Next())
        cbRecmdSeasons->addItem(seasons->FieldByName(QStringLiteral("Year"))->AsString());
    // Without any season the index is -1, which SeasonChange and AreaChange take as nothing to
    // show.
    cbRecmdSeasons->setCurrentIndex(cbRecmdSeasons->count() > 0 ? 0 : -1);
    FFilling = false;
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTermsCapitalised();
    QStringList titles;
    for (const TShownColumn &c : kShown)
        titles << (QLatin1String(c.Field) == QLatin1String("Farm")  ? terms.Farm
                   : QLatin1String(c.Field) == QLatin1String("Pdk") ? terms.Paddock
                                                                     : QString::fromLatin1(c.Title));
    grdRecmd->setColumnCount(int(std::size(kShown)));
    grdRecmd->setHorizontalHeaderLabels(titles);
    const int ch = grdRecmd->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < int(std::size(kShown)); ++i)
        grdRecmd->setColumnWidth(i, kShown[i].Width * ch + 16);
    // Called by hand because the signals were held back while the seasons were filled in. This one
    // call goes on to the areas, the dates and the rows.
    SeasonChange();
    SetDefaultFileName();
    UpdateControls();
}

// Empties the grid before the area query, so rows of the former season are not left on screen if
// that query fails.
void TfmExportDataset::SeasonChange()
{
    FRows = {};
    FSelection.clear();
    FillGrid();
    FFilling = true;
    cbRecmdPdks->clear();
    if (cbRecmdSeasons->currentIndex() >= 0) {
        auto areas = dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT Farm & \" : \" & Pdk AS Item,PdkID FROM "
                                                      "ExportRecommendations ") +
                                       SeasonWhere(true) + QStringLiteral(" ORDER BY Farm & \" : \" & Pdk"));
        // Put in front of the queried areas with the value -1; SelectedPdkID relies on it being at
        // index 0.
        cbRecmdPdks->addItem(QStringLiteral("All Areas"), -1);
        for (; areas->Active() && !areas->Eof(); areas->Next())
            cbRecmdPdks->addItem(areas->FieldByName(QStringLiteral("Item"))->AsString(),
                                 areas->FieldByName(QStringLiteral("PdkID"))->AsInteger());
        cbRecmdPdks->setCurrentIndex(0);
    }
    // Released before AreaChange, which is called directly and sets and clears the flag for
    // itself.
    FFilling = false;
    AreaChange();
    UpdateControls();
}

// Sets the date range to the earliest and latest recommendation of the chosen season and area, so
// that at first no row is hidden by the dates.
void TfmExportDataset::AreaChange()
{
    FRows = {};
    FSelection.clear();
    FillGrid();
    const QDate today = SysUtils::DateTimeToQDate(SysUtils::Date());
    FFilling = true;
    // No area at all means no season was found: the dates show today and are locked, and no query
    // is made.
    if (cbRecmdPdks->currentIndex() < 0) {
        edRecmdDateFrom->setDate(today);
        edRecmdDateTo->setDate(today);
        edRecmdDateFrom->setEnabled(false);
        edRecmdDateTo->setEnabled(false);
        FFilling = false;
        UpdateControls();
        return;
    }
    edRecmdDateFrom->setEnabled(true);
    edRecmdDateTo->setEnabled(true);
    const int pdk = SelectedPdkID();
    // For area 12 the text begins "Where (PdkID = 12) AND" and the season's condition follows
    // without its own WHERE; for all areas the season's condition brings the WHERE itself.
    const QString where =
        pdk >= 0 ? QStringLiteral("Where (PdkID = %1) AND").arg(pdk) + SeasonWhere(false) : SeasonWhere(true);
    TDateTime from = dbUtil::GetSQLDateTime(QStringLiteral("SELECT MIN(TheDate) FROM ExportRecommendations ") + where,
                                            QString(), 0);
    TDateTime to = dbUtil::GetSQLDateTime(QStringLiteral("SELECT MAX(TheDate) FROM ExportRecommendations ") + where,
                                          QString(), 0);
    // The default of 0 means no date was found, and today takes its place.
    if (!(from > 0))
        from = SysUtils::Date();
    if (!(to > 0))
        to = SysUtils::Date();
    // Falling back to today for one end can put it on the wrong side of the other, so the two are
    // put back in order.
    if (from > to)
        std::swap(from, to);
    edRecmdDateFrom->setDate(SysUtils::DateTimeToQDate(from));
    edRecmdDateTo->setDate(SysUtils::DateTimeToQDate(to));
    FFilling = false;
    // The date editors' signals were held back above, so the rows are loaded by this direct call,
    // once instead of once for each editor.
    DateChange();
    UpdateControls();
}

// Loads the rows for the present filters. On failure it shows the error and leaves an empty grid,
// which in turn keeps Export disabled.
void TfmExportDataset::DateChange()
{
    Global::BeginBusyCursor();
    FRows = {};
    FSelection.clear();
    try {
        if (cbRecmdSeasons->currentIndex() >= 0 && cbRecmdPdks->currentIndex() >= 0) {
            const int pdk = SelectedPdkID();
            const TDateTime from = SysUtils::QDateToDateTime(edRecmdDateFrom->date());
            const TDateTime to = SysUtils::QDateToDateTime(edRecmdDateTo->date());
            // SeasonWhere(true) supplies the WHERE, so it has to come first and every later
            // condition starts with AND. Sorting by RecNum first keeps the rows of one
            // recommendation together, which lets the alternating bands in the grid read as
            // blocks.
            const QString sql = QStringLiteral("SELECT ExportRecommendations.* FROM ExportRecommendations ") +
                                SeasonWhere(true) +
                                (pdk >= 0 ? QStringLiteral(" AND (PdkID = %1)").arg(pdk) : QString()) +
                                QStringLiteral(" AND (TheDate >= %1) AND (TheDate <= %2)")
                                    .arg(dbUtil::DateToSQL(from), dbUtil::DateToSQL(to)) +
                                QStringLiteral(" ORDER BY RecNum, TheDate,JobNo, Farm, Pdk, Crop, Variety, Label1");
            RecmdExchange::LoadExportRows(sql, FRows);
        }
    } catch (...) {
        // Rows read before the failure are dropped, so that part of a result cannot be taken for
        // the whole.
        FRows = {};
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Open Dataset"));
    }
    // Outside the try block, so the grid is redrawn to match FRows after a failure too.
    FillGrid();
    Global::EndBusyCursor();
    UpdateControls();
}

// Gives each recommendation number one of two shades, switching whenever a new number turns up,
// and remembers it so that repainting does not change the colours. From a fresh start, rows
// numbered 101, 101, 102, 103 get the bands 0, 0, 1, 0.
int TfmExportDataset::Band(int RecNum)
{
    if (!FBands.contains(RecNum)) {
        FLastBand = FLastBand < 0 ? 0 : 1 - FLastBand;
        FBands.insert(RecNum, FLastBand);
    }
    return FBands.value(RecNum);
}

// Sizes the grid to FRows and writes every cell anew. Grid row r shows FRows row r, and both the
// selection and the painting depend on that match.
void TfmExportDataset::FillGrid()
{
    grdRecmd->setRowCount(int(FRows.Rows.size()));
    const int table = FRows.Column(QStringLiteral("TableName"));
    for (int r = 0; r < int(FRows.Rows.size()); ++r) {
        const QVariantList &values = FRows.Rows[size_t(r)];
        for (int c = 0; c < int(std::size(kShown)); ++c) {
            const QString field = QString::fromLatin1(kShown[c].Field);
            const int column = FRows.Column(field);
            // A column the query did not deliver gives an empty value and so a blank cell instead
            // of an error.
            const QVariant v = column >= 0 ? values.value(column) : QVariant();
            QString text;
            if (field == QLatin1String("Rate")) {
                if (!v.isNull() && !v.toString().trimmed().isEmpty()) {
                    const QString kind = table >= 0 ? values.value(table).toString() : QString();
                    // Rows from these two tables are rated in hours and show "Hrs"; the others
                    // show their own Unit. A rate of 2 reads "2 Hrs" for MachRecs.
                    const bool hours = kind.compare(QStringLiteral("MachRecs"), Qt::CaseInsensitive) == 0 ||
                                       kind.compare(QStringLiteral("ManuRecs"), Qt::CaseInsensitive) == 0;
                    const QString unit = hours ? QStringLiteral("Hrs")
                                               : values.value(FRows.Column(QStringLiteral("Unit"))).toString();
                    // Trimmed because an empty unit would leave the separating space at the end.
                    text = QString(SysUtils::FormatFloat(QStringLiteral("#########0.###"), v.toDouble()) +
                                   QLatin1Char(' ') + unit)
                               .trimmed();
                }
            } else if (field == QLatin1String("TheDate") || field == QLatin1String("StartOrRecheckedDate")) {
                // A missing or zero date stays blank instead of showing as the calendar's day
                // zero.
                if (v.toDouble() > 0)
                    text = SysUtils::DateToStr(v.toDouble());
            } else if (field == QLatin1String("JobArea")) {
                // Only a missing area is blank; an area of 0 is shown as 0.
                if (!v.isNull())
                    text = SysUtils::FormatFloat(QStringLiteral("#########0.####"), v.toDouble());
            } else {
                text = v.toString();
            }
            auto *item = new QTableWidgetItem(text);
            // The table takes ownership of the item and deletes the one it replaces, so nothing
            // needs freeing here.
            grdRecmd->setItem(r, c, item);
        }
    }
    // New items carry no colours yet, so painting has to follow the filling.
    PaintSelection();
}

// Colours the existing items without touching their text, which makes it cheap enough to run after
// each change of selection. The grid must have no more rows than FRows, as it reads the
// recommendation number by grid row.
void TfmExportDataset::PaintSelection()
{
    const int recNum = FRows.Column(QStringLiteral("RecNum"));
    const QColor selected = palette().color(QPalette::Highlight);
    const QColor selectedText = palette().color(QPalette::HighlightedText);
    for (int r = 0; r < grdRecmd->rowCount(); ++r) {
        const bool on = FSelection.contains(r);
        const int band = Band(FRows.Rows[size_t(r)].value(recNum).toInt());
        for (int c = 0; c < grdRecmd->columnCount(); ++c)
            if (QTableWidgetItem *item = grdRecmd->item(r, c)) {
                // The highlight takes precedence over the band. Band 1 has a pale tint and band 0
                // the normal background.
                item->setBackground(on ? selected : (band == 1 ? QColor(0xE6, 0xE6, 0xFF) : palette().color(QPalette::Base)));
                item->setForeground(on ? selectedText : palette().color(QPalette::Text));
            }
    }
}

// Marks or unmarks one row, or with the check box on, every row of the same recommendation. Rows
// outside the list are ignored, which covers the -1 sent when no cell is current.
void TfmExportDataset::ToggleRecommendationSelection(int Row)
{
    if (Row < 0 || Row >= int(FRows.Rows.size()))
        return;
    if (cbxRecmdSelectByRecNum->isChecked()) {
        const int column = FRows.Column(QStringLiteral("RecNum"));
        const int recNum = FRows.Rows[size_t(Row)].value(column).toInt();
        // The row acted on decides for the whole group, even if the group is partly marked. If
        // rows 3 to 5 share a number and only row 4 is marked, acting on row 3 marks all three,
        // while acting on row 4 clears them.
        const bool select = !FSelection.contains(Row);
        for (int r = 0; r < int(FRows.Rows.size()); ++r)
            if (FRows.Rows[size_t(r)].value(column).toInt() == recNum) {
                // Removed first in both cases, so a row already marked is not entered twice.
                FSelection.removeAll(r);
                if (select)
                    FSelection.append(r);
            }
    } else if (FSelection.contains(Row)) {
        FSelection.removeAll(Row);
    } else {
        FSelection.append(Row);
    }
    PaintSelection();
    UpdateControls();
}

void TfmExportDataset::SelectAll()
{
    // Rows already marked are skipped, which keeps each index in the list once.
    for (int r = 0; r < int(FRows.Rows.size()); ++r)
        if (!FSelection.contains(r))
            FSelection.append(r);
    PaintSelection();
    UpdateControls();
}

void TfmExportDataset::SelectNone()
{
    FSelection.clear();
    PaintSelection();
    UpdateControls();
}

void TfmExportDataset::SetFileName(const QString &Name)
{
    FFileName = ExportDataset::ShownFileName(Name, stFName);
}

void TfmExportDataset::SetDefaultFileName()
{
    // The proposal is made only while no name is set, so a file the user chose is kept.
    if (!FFileName.isEmpty())
        return;
    QString name;
    Global::GetCurrentClientInfo(0, 1, name);
    // Kept for the e-mail subject in btOKClick as well as for the file name.
    DatasetName = name;
    // In this format nn stands for minutes, since mm is the month. At 14:07 on 5 March 2024 the
    // stamp is 05032024_1407.
    SetFileName(ExportFolder + ExportDataset::WithoutBadCharacters(DatasetName) + QStringLiteral(" Recommendations ") +
                SysUtils::FormatDateTime(QStringLiteral("ddmmyyyy\"_\"hhnn"), SysUtils::ProgramNow()) +
                QStringLiteral(".ZIP"));
}

// Export needs three things at once: a full file name with its folder, loaded rows and at least
// one marked row. It has to be called after any change to one of them, as nothing here watches
// them.
void TfmExportDataset::UpdateControls()
{
    const QFileInfo file(FFileName);
    const bool named = !FFileName.isEmpty() && !file.fileName().isEmpty() && FFileName.contains(QLatin1Char('/'));
    const bool rows = !FRows.Rows.empty();
    grdRecmd->setEnabled(rows);
    btnSelectAll->setEnabled(rows);
    btnSelectNone->setEnabled(rows);
    btOK->setEnabled(named && rows && !FSelection.isEmpty());
}

void TfmExportDataset::btnSelectFileClick()
{
    const QString chosen = ExportDataset::AskExportFileName(this, QStringLiteral("Zip Files (*.zip)"),
                                                            QStringLiteral("zip"), ExportFolder, FFileName);
    // An empty answer means that no file was chosen, so the name and the folder stay as they were.
    if (!chosen.isEmpty()) {
        SetFileName(chosen);
        // Ends in a slash because SetDefaultFileName appends the file name directly.
        ExportFolder = QFileInfo(FFileName).absolutePath() + QLatin1Char('/');
    }
    UpdateControls();
}

void TfmExportDataset::btOKClick()
{
    // Clears the result of any earlier attempt, so only accept() at the end marks success.
    setResult(0);
    // The zip export calls back twice over: the first function writes the content through W, the
    // second moves the progress bar.
    const bool ok = RecmdExchange::DoXMLZipExport(
        kCaption, [this](RecmdExchange::TDataExportXML &W) { return ExportDataset::DoExportRecommendations(this, W); },
        FFileName, [this](int p) { pg->setValue(p); });
    // The window stays open with its filters and marks, so the user can try again.
    if (!ok)
        return;
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                               VekMessage::mkNote, VekMessage::taCenter);
    // The e-mail goes out only for the file the user chose, looked for without regard to letter case.
    QString written;
    const QFileInfo chosen(FFileName);
    // Keeps the path as the folder lists it: if the user typed "Spring.ZIP" and the disk holds
    // "spring.zip", the latter is attached. With no match, written stays empty and no e-mail is
    // prepared.
    for (const QFileInfo &f : QDir(chosen.absolutePath()).entryInfoList(QDir::Files))
        if (f.fileName().compare(chosen.fileName(), Qt::CaseInsensitive) == 0)
            written = f.absoluteFilePath();
    if (!written.isEmpty() && cbEmail->isVisible() && cbEmail->isChecked()) {
        try {
            QString recipient;
            Global::GetCurrentClientInfo(0, 3, recipient);
            // A client without an address gets this prompt in the recipient's place, for the user
            // to replace.
            if (recipient.trimmed().isEmpty())
                recipient = QStringLiteral("Please specify the Email address");
            const QString subject = QStringLiteral("%1 for %2").arg(
                DatasetName + QStringLiteral(" Recommendations"),
                SysUtils::DateToStr(SysUtils::ProgramNow()) + QLatin1Char(' ') + SysUtils::TimeToStr(SysUtils::ProgramNow()));
            Backup::SendEmailWithAttachments({written}, subject, false, false, recipient);
        } catch (...) {
            // The export itself is already done, so a failed e-mail is reported and the window
            // still closes as accepted.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmExportDataset.btOKClick()"));
        }
    }
    accept();
}

namespace ExportDataset {

// Name and Browse are results: whatever they pointed to is overwritten with the new widgets, which
// Parent owns. The returned row still has to be added to a layout by the caller.
QHBoxLayout *FileRow(QWidget *Parent, QLabel *&Name, const QString &NameObject, QPushButton *&Browse,
                     const QString &BrowseObject)
{
    auto *row = new QHBoxLayout;
    Name = new QLabel(Parent);
    Name->setObjectName(NameObject);
    PathLabel::ShowsPath(Name);
    Name->setFrameShape(QFrame::StyledPanel);
    Browse = new QPushButton(QStringLiteral("..."), Parent);
    Browse->setObjectName(BrowseObject);
    // The stretch of 1 gives all spare width to the path and leaves the button at its own size.
    row->addWidget(Name, 1);
    row->addWidget(Browse);
    return row;
}

QLabel *TitlePanel(QWidget *Parent, const QString &Text)
{
    auto *title = new QLabel(Text, Parent);
    title->setObjectName(QStringLiteral("pnlTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    title->setFont(font);
    return title;
}

// Each pair holds a caption and the address of the pointer to fill, so one call can create any
// number of buttons in the order given. The stretch comes first and pushes them to the right;
// callers rely on it when they insert a widget at index 0.
QHBoxLayout *ButtonRow(QWidget *Parent, const QList<std::pair<QString, QPushButton **>> &Buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const auto &[caption, button] : Buttons) {
        *button = new QPushButton(caption, Parent);
        row->addWidget(*button);
    }
    return row;
}

// Wraps the work of a signal handler, because an exception must not escape into Qt's event loop.
// Routine names the handler in the error shown.
void Guarded(const std::function<void()> &Work, const QString &Routine)
{
    try {
        Work();
    } catch (...) {
        // The work may have failed with the busy cursor still on, so it is reset before the error
        // appears.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

// Writes the marked rows and the lists they refer to through Writer, and returns false after
// showing the error if anything fails.
bool DoExportRecommendations(TfmExportDataset *Form, RecmdExchange::TDataExportXML &Writer)
{
    try {
        // Thrown inside the try block, so a null form ends in the catch below like any other
        // failure.
        if (!Form)
            throw Exception(QStringLiteral("Form variables not accessible!"));
        Global::BeginBusyCursor();
        const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
        Form->setEnabled(false);
        // Destroyed before the cursor guard, being declared later, so the form is enabled first
        // and the cursor restored after it. An exception runs both before the catch shows its
        // message.
        const auto enable = qScopeGuard([Form] { Form->setEnabled(true); });
        // The receiving import matches list rows by their URIs: rows made without one are given one first.
        TableObjects::TableObjectList().clear();
        // Fills the shared list, from which only the table names are copied. The list is emptied
        // before, so no earlier entries slip in, and again after, so these do not remain for other
        // users of it.
        TableObjects::RegisterDatasetExchangeTables();
        QStringList tables;
        for (const TableObjects::TTableObject &o : TableObjects::TableObjectList())
            tables << o.TableName;
        TableObjects::TableObjectList().clear();
        // Has to finish before the file is written, or rows still lacking a URI would be exported
        // without one.
        ListExport::UpdateFieldsOnExport(tables, {QStringLiteral("URI")}, nullptr);
        // Selection() holds indexes into Rows(), so both have to come from the same load; the form
        // stays disabled meanwhile, which keeps the user from changing the filters.
        RecmdExchange::WriteRecommendationFile(Writer, ListExport::GetListSQL, Form->Rows(), Form->Selection(),
                                               [Form](int p) { Form->pg->setValue(p); });
        Form->pg->setValue(0);
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("DoExportRecommendations - Export Config Lists"));
        return false;
    }
}

bool ShowExportRecommendations()
{
    TfmExportDataset form(QApplication::activeWindow());
    // Fills the grid and proposes the file name before the window appears; the return value is
    // true only when btOKClick reached its accept().
    form.PrepareRecommendations();
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ExportDataset
