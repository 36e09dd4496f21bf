/*
 * Runs a harvest delivery import from choosing the file to the closing summary. Browse, or the
 * first show, leads to LoadFile, which writes a temporary copy of the file, reads its header and
 * has LoadSeason build the pages the base window shows for matching. Changing the deliverer or the
 * season rebuilds those pages, so both handlers end up in LoadSeason as well. The Loading flag
 * keeps these paths from starting one another, while FBusy shuts out clicks during the import.
 * btnImportClick imports from the matched pages, writes the log and closes the window, and
 * ImportDone tells the caller whether the import completed.
 */
#include "vek/inventory/forms/HarvestDeliveryImport.h"
#include "platform/rtl/ProgramClock.h"
#include "vek/base/widgets/ActiveForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "lib/ovglob/PathLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QListWidget>
#include <QTableWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QStringEncoder>
#include <QVariant>

namespace {

const QString kCaption = QStringLiteral("Import Harvest Delivery Data");
const QString kLine(80, QLatin1Char('-'));

// The date and time in the locale's long form with two spaces between them, for the start and end
// lines of the log.
QString Stamp()
{
    const QDateTime now = SysUtils::NowDateTime();
    return QLocale().toString(now.date(), QLocale::LongFormat) + QStringLiteral("  ") +
           QLocale().toString(now.time(), QLocale::LongFormat);
}

} // namespace

// Adds its own controls to the layout the base constructor has already built, so it depends on the
// order of items there. Loading starts as true and no file is held yet, so the closing
// UpdateControls leaves the lists and the Import button disabled until LoadFile succeeds.
TfmImportCBHHarvestData::TfmImportCBHHarvestData(QWidget *Parent) : TfmImportMultiListFieldMapper(Parent)
{
    setObjectName(QStringLiteral("fmImportCBHHarvestData"));
    setWindowTitle(kCaption);
    // The base window keeps no member for its title label, so it is found by object name; if that
    // name changes, the base window's title text stays.
    if (auto *title = findChild<QLabel *>(QStringLiteral("pnlTitle")))
        title->setText(QStringLiteral("Import Harvest Data"));
    auto *gb = new QGroupBox(QStringLiteral(" Step &1. Select the Filename to import data from... "), this);
    gb->setObjectName(QStringLiteral("gb"));
    stFileName = new QLabel(gb);
    stFileName->setObjectName(QStringLiteral("stFileName"));
    PathLabel::ShowsPath(stFileName);
    btnBrowse = new QPushButton(QStringLiteral("..."), gb);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setMaximumWidth(40);
    cbDeliverer = new QComboBox(gb);
    cbDeliverer->setObjectName(QStringLiteral("cbDeliverer"));
    stDelivererCode = new QLabel(gb);
    stDelivererCode->setObjectName(QStringLiteral("stDelivererCode"));
    cbSeason = new QComboBox(gb);
    cbSeason->setObjectName(QStringLiteral("cbSeason"));
    auto *g = new QGridLayout(gb);
    g->addWidget(new QLabel(QStringLiteral("Data Filename :"), gb), 0, 0);
    g->addWidget(stFileName, 0, 1, 1, 3);
    g->addWidget(btnBrowse, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Deliverer's Name :"), gb), 1, 0);
    g->addWidget(cbDeliverer, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Code :"), gb), 1, 2);
    g->addWidget(stDelivererCode, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Season :"), gb), 2, 0);
    g->addWidget(cbSeason, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("(nb. Change the Season  to refresh your VEK Master Lists below to the  same "
                                           "Season)"),
                            gb),
                 2, 2, 1, 3);
    cbxShowLog = new QCheckBox(QStringLiteral("Show &Log File after Import?"), this);
    cbxShowLog->setObjectName(QStringLiteral("cbxShowLog"));
    btnImport = new QPushButton(QStringLiteral("&Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setEnabled(false);
    // The base window's layout is a QVBoxLayout with the title at index 0, so inserting at 1 puts
    // the file group between the title and the matching group.
    auto *v = static_cast<QBoxLayout *>(layout());
    v->insertWidget(1, gb);
    // The button row is the last item of the base layout. With the check box put in front it holds
    // six items: check box, stretch, Previous, Next, Close and Help. Inserting at 6 - 2 = 4
    // therefore places Import between Next and Close.
    if (auto *buttons = qobject_cast<QBoxLayout *>(v->itemAt(v->count() - 1)->layout())) {
        buttons->insertWidget(0, cbxShowLog);
        buttons->insertWidget(buttons->count() - 2, btnImport);
    }
    resize(820, 680);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(cbDeliverer, &QComboBox::currentIndexChanged, this, [this] { cbDelivererChange(); });
    connect(cbSeason, &QComboBox::currentIndexChanged, this, [this] { cbSeasonChange(); });
    UpdateControls();
}

QString TfmImportCBHHarvestData::LogFileName()
{
    return QDir(Global::UserPath).filePath(QStringLiteral("Import_HarvestData_log.txt"));
}

// Only the first show asks for a file; Activated keeps later shows, such as after a restore, from
// opening the dialog again.
void TfmImportCBHHarvestData::showEvent(QShowEvent *Event)
{
    TfmImportMultiListFieldMapper::showEvent(Event);
    if (Activated)
        return;
    Activated = true;
    // At work from the first show until the file asked for is read.
    setProperty("vekBusy", true);
    // Queued, so that the show event finishes and the window can appear before the file dialog
    // starts its own modal loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            btnBrowseClick();
            setProperty("vekBusy", false);
        },
        Qt::QueuedConnection);
}

// The base method stores the matches of the page being left, which can change whether Import may
// be pressed, so the controls are worked out again afterwards.
void TfmImportCBHHarvestData::btnPrevClick()
{
    TfmImportMultiListFieldMapper::btnPrevClick();
    UpdateControls();
}

void TfmImportCBHHarvestData::btnNextClick()
{
    TfmImportMultiListFieldMapper::btnNextClick();
    UpdateControls();
}

// A file counts as loaded only when there is both a temporary copy and at least one page. Import
// needs more than that: no load may be running and the mandatory lists must pass their check. That
// check reads the pages and not the grid, so it sees a new match only once
// StoreCurrentListMappings has run.
void TfmImportCBHHarvestData::UpdateControls()
{
    const bool loaded = !File.TempXMLFileName.isEmpty() && MapListItems.Count() > 0;
    btnImport->setEnabled(loaded && !Loading && ImportMapper::MandatoryListsHaveValues(MapListItems));
    lb->setEnabled(loaded);
    grd->setEnabled(loaded);
    // This goes by page position alone, so the two buttons are switched off again below when
    // nothing is loaded.
    UpdateNavigationButtons();
    if (!loaded) {
        btnPrev->setEnabled(false);
        btnNext->setEnabled(false);
    }
}

// Takes the file from ChooseFile when that is set and from the open dialog otherwise. A cancel
// gives an empty name, which leaves the present file and its pages as they are.
void TfmImportCBHHarvestData::btnBrowseClick()
{
    if (FBusy)
        return;
    QString chosen;
    if (ChooseFile) {
        chosen = ChooseFile(*this);
    } else {
        // The dialog opens in the folder of the file last tried, or in the user's folder when
        // there was none.
        const QString start = File.FileName.isEmpty() ? Global::UserPath : QFileInfo(File.FileName).absolutePath();
        QFileDialog od(this, QStringLiteral("Please select a file to Import..."), start);
        od.setObjectName(QStringLiteral("od"));
        od.setOption(QFileDialog::DontUseNativeDialog);
        od.setNameFilter(QStringLiteral("Harvest Delivery Data (*.xml)"));
        od.setDefaultSuffix(QStringLiteral("xml"));
        od.setFileMode(QFileDialog::ExistingFile);
        if (KeyForms::ShowModal(&od) == QDialog::Accepted && !od.selectedFiles().isEmpty())
            chosen = od.selectedFiles().first();
    }
    if (!chosen.isEmpty())
        LoadFile(chosen);
    UpdateControls();
}

// Works in two passes when the file has several deliverers. The first copy is made without a
// deliverer code so that the header and the list of deliverers can be read; the second is made for
// the first deliverer's code, and only then are the pages built. Each step runs only while ok is
// still true, and a failure at any point empties the pages and ends with the cancelled note.
bool TfmImportCBHHarvestData::LoadFile(const QString &FileName)
{
    const Global::TWindowAtWork atWork(this);
    // Holds off the deliverer and season handlers and the Import button while the combos and pages
    // are being filled.
    Loading = true;
    bool ok = false;
    try {
        FCurrentMapListIndex = 0;
        MapListItems.Items.clear();
        ClearFormListControls();
        File.FileName = FileName;
        File.HasSeveralDeliverers = false;
        QString problem;
        bool note = false;
        // Returns false in every case, so it can follow a failed step after "||" and keep ok
        // false. An empty text shows no box.
        const auto fail = [&](const QString &Text, bool Note) {
            if (!Text.isEmpty())
                VekMessage::ShowMessageBox(windowTitle(), Note ? QStringLiteral("Please Note") : QStringLiteral("Error"),
                                           Text, Note ? VekMessage::mkNote : VekMessage::mkError, VekMessage::taCenter);
            return false;
        };
        ok = File.CreateAndRewriteTempXMLFile(QString(), problem, note) || fail(problem, note);
        ok = ok && File.LoadXMLFile();
        if (ok) {
            problem = File.ReadFileHeader(nullptr);
            ok = problem.isEmpty() || fail(problem, false);
        }
        if (ok) {
            stFileName->setText(QLatin1Char(' ') + FileName);
            // Filling the combos changes their current index; with signals blocked the change
            // handlers are not called at all for it.
            const QSignalBlocker blockSeason(cbSeason), blockDeliverer(cbDeliverer);
            Formulae::FillYears(cbSeason);
            // The file's own season is selected. When FillYears did not offer it, it is added at
            // the top, so the findText below always has an entry to find.
            const QString season = File.HeaderValues.value(1).trimmed();
            if (cbSeason->findText(season) < 0)
                cbSeason->insertItem(0, season);
            cbSeason->setCurrentIndex(cbSeason->findText(season));
            cbDeliverer->clear();
            // DelivererValues is a flat list of pairs, code then name. Names sit at the odd
            // positions, and each combo entry keeps the position of its code as data: with four
            // values the names at 1 and 3 carry 0 and 2.
            for (int i = 1; i < File.DelivererValues.size(); i += 2)
                cbDeliverer->addItem(File.DelivererValues[i], i - 1);
            cbDeliverer->setEditable(false);
            cbDeliverer->setEnabled(File.HasSeveralDeliverers);
            cbDeliverer->setCurrentIndex(0);
            stDelivererCode->setText(File.DelivererValues.value(0));
        }
        // The first copy was made for no particular deliverer, so it is rewritten and loaded again
        // for the one now selected.
        if (ok && File.HasSeveralDeliverers) {
            ok = File.CreateAndRewriteTempXMLFile(stDelivererCode->text(), problem, note) || fail(problem, note);
            ok = ok && File.LoadXMLFile();
        }
        ok = ok && LoadSeason();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ProcessingFunc_LoadFile()"));
        ok = false;
    }
    // Drops whatever was read so far, so that UpdateControls finds no pages and leaves Import
    // disabled. This note comes in addition to any box that gave the reason.
    if (!ok) {
        File.DeleteTempXMLFile();
        MapListItems.Items.clear();
        ClearFormListControls();
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Process Cancelled"),
                                   QStringLiteral("Import Process Cancelled."), VekMessage::mkNote, VekMessage::taCenter);
    }
    // Must be cleared before UpdateControls, which keeps Import disabled while it is set.
    Loading = false;
    UpdateControls();
    return ok;
}

// The pages for the chosen deliverer and season: values from the file, master lists, stored matches.
bool TfmImportCBHHarvestData::LoadSeason()
{
    // The order matters: the pages must exist before the file's values can be put into them, and
    // the source values and master lists are both in place before the stored matches are loaded.
    // The pages are built anew each time, so matches made on screen do not carry over by
    // themselves.
    MapListItems.Items.clear();
    const QString season = cbSeason->currentText();
    HarvestDelivery::AddPages(MapListItems, season);
    const QString problem = File.ExtractListsFromFile(MapListItems, nullptr);
    if (!problem.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), problem, VekMessage::mkError,
                                   VekMessage::taLeftJustify);
        return false;
    }
    if (!ImportMapper::FillMasterLists(MapListItems, nullptr))
        return false;
    ImportMapper::LoadMappings(MapListItems, season, nullptr);
    // Starts again at the first page. FillFormListControls leaves the match column blank, so
    // ApplyCurrentListMappings has to follow it.
    FCurrentMapListIndex = 0;
    FillFormListControls();
    ApplyCurrentListMappings();
    HighlightCurrentNote();
    return true;
}

// Makes the temporary copy again for the chosen deliverer's code and rebuilds the pages from it.
// An index below zero means that the combo has no choice, so there is no code to look up.
void TfmImportCBHHarvestData::cbDelivererChange()
{
    if (FBusy || Loading || cbDeliverer->currentIndex() < 0)
        return;
    const Global::TWindowAtWork atWork(this);
    Loading = true;
    try {
        // The item data is the position of the code in DelivererValues, as stored by LoadFile.
        stDelivererCode->setText(File.DelivererValues.value(cbDeliverer->currentData().toInt()));
        QString problem;
        bool note = false;
        if (!File.CreateAndRewriteTempXMLFile(stDelivererCode->text(), problem, note) || !File.LoadXMLFile() ||
            !LoadSeason()) {
            // Only the rewriting of the file fills this text. LoadSeason shows its own box and
            // leaves it empty, so one failure does not give two boxes.
            if (!problem.isEmpty())
                VekMessage::ShowMessageBox(windowTitle(), note ? QStringLiteral("Please Note") : QStringLiteral("Error"),
                                           problem, note ? VekMessage::mkNote : VekMessage::mkError,
                                           VekMessage::taCenter);
            MapListItems.Items.clear();
            ClearFormListControls();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("cbDelivererChange()"));
    }
    Loading = false;
    UpdateControls();
}

// The file's content does not depend on the season chosen here, so the temporary copy is kept and
// only the pages are rebuilt, with the master lists and stored matches read again.
void TfmImportCBHHarvestData::cbSeasonChange()
{
    if (FBusy || Loading)
        return;
    const Global::TWindowAtWork atWork(this);
    Loading = true;
    try {
        LoadSeason();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("cbSeasonChange()"));
    }
    Loading = false;
    UpdateControls();
}

// FBusy is set for the whole run, which blocks page changes, moves between the lists and closing
// through reject. The log is gathered in memory and written once at the end, so it also covers a
// run that was cancelled.
void TfmImportCBHHarvestData::btnImportClick()
{
    if (FBusy)
        return;
    FBusy = true;
    try {
        // The page on screen has its matches only in the grid until this call; without it they
        // would be left out of both the check and the import.
        StoreCurrentListMappings();
        if (!ImportMapper::ConfirmUnmatchedMandatoryItems(MapListItems, windowTitle())) {
            // Has to be cleared before leaving, or the window could be neither used nor closed.
            FBusy = false;
            return;
        }
        const QString season = cbSeason->currentText();
        QStringList log{QStringLiteral("External Harvest Delivery Data Import"), QString(),
                        QStringLiteral("Deliverer : ") + cbDeliverer->currentText() + QStringLiteral("  Code : ") +
                            stDelivererCode->text(),
                        QStringLiteral("Season : ") + season, QString(), kLine,
                        QStringLiteral("Process Started : ") + Stamp(), kLine};
        ProgressForm::RunWithProgress(
            [&](bool &Cancelled) {
                QStringList work;
                // The work tables are filled before ImportFile runs. Their log lines are kept even
                // when a problem stops the run here, in which case Result is not set.
                const QString problem = File.FillWorkTables(work, Cancelled);
                log += work;
                if (!problem.isEmpty()) {
                    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), problem, VekMessage::mkError,
                                               VekMessage::taCenter);
                    return;
                }
                TProgress *progress = ProgressForm::fmProgress() ? ProgressForm::fmProgress()->Progress() : nullptr;
                Result = HarvestDelivery::ImportFile(MapListItems, season, progress);
                log += Result.Log;
            },
            windowTitle(), QStringLiteral("Importing"), QStringLiteral("Importing Records"), true);
        ImportDone = Result.Completed;
        // Built once and used for both the log and the summary box, so the two give the same
        // figures.
        const QStringList counts{QStringLiteral("%1 Records Added").arg(Result.Added),
                                 QStringLiteral("%1 Records Updated").arg(Result.Updated),
                                 QStringLiteral("%1 Records Not Processed").arg(Result.NotProcessed),
                                 QStringLiteral("%1 New Master List Items Added").arg(Result.NewMasterItems)};
        log << kLine;
        log << (ImportDone ? QStringLiteral("Import Process Complete.\r\n") + counts.join(QStringLiteral("\r\n"))
                           : QStringLiteral("Import Process Cancelled."));
        log << kLine << QStringLiteral("Process Completed : ") + Stamp() << kLine;
        // Truncated on opening, so the file holds the latest run only. The lines are joined with
        // CR LF and encoded as windows-1252.
        QFile f(LogFileName());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QStringEncoder encoder("windows-1252");
            f.write(encoder(log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        }
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Import Summary"),
                                   (ImportDone ? QStringLiteral("Import Process Complete.\n\n") + counts.join('\n')
                                               : QStringLiteral("Import Process Cancelled.")),
                                   VekMessage::mkNote, VekMessage::taCenter);
        if (cbxShowLog->isChecked())
            LogViewer::ShowLogFile(LogFileName(), windowTitle(), 700, 500, false, 9);
    } catch (...) {
        // Showing the error may throw as well; that is swallowed so that FBusy is still cleared
        // and the window still closes.
        try {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btnImportClick()"));
        } catch (...) {
        }
    }
    FBusy = false;
    // The window closes as accepted after a cancelled or failed run too, so the dialog result
    // alone does not mean success; ImportDone does.
    accept();
}

namespace HarvestDeliveryForms {

// The form lives in its own block so that it is destroyed before FreeGlobalFileIO is called. The
// log check box is restored from the configuration and saved again however the window was closed.
bool ShowHarvestDeliveryImport()
{
    GlobalFileIO::CreateGlobalFileIO();
    bool done = false;
    {
        TfmImportCBHHarvestData form;
        form.cbxShowLog->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ShowImportLog"), true));
        const int result = KeyForms::ShowModal(&form);
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("ShowImportLog"), form.cbxShowLog->isChecked());
        // Both parts are needed: accepted rules out a plain close, and ImportDone rules out a run
        // that did not complete.
        done = result == QDialog::Accepted && form.ImportDone;
    }
    GlobalFileIO::FreeGlobalFileIO();
    return done;
}

} // namespace HarvestDeliveryForms
