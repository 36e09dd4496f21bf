/*
 * Runs the two rainfall file dialogs, one that imports a data file into a station's records and
 * one that exports a station to a file. An import asks for a file, reads its lines, picks the
 * format from the mode or the file suffix, and hands the lines to the form. The form's year lists
 * have to be filled from the file before it is shown, because the import takes its year span from
 * them. Parsing, checking and storing are left to RainImport, writing to RainExport. Progress bars
 * and the hourglass are tied to block scopes, so early returns and exceptions undo them too.
 */
#include "vek/rainfall/forms/RainFileForms.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainExport.h"
#include "vek/rainfall/forms/RainStationForms.h"
#include "vek/rainfall/forms/RainfallFormHelpers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <memory>
#include <utility>

using RainImport::TFormat;

namespace {

const QString ImportCaption = QStringLiteral("Data import facility");

// The hourglass until the guard goes.
auto Busy()
{
    // Begin runs before the guard exists, so each call is matched by one End. Callers must keep
    // the result in a named variable, since a discarded guard would end the hourglass at once.
    Global::BeginBusyCursor();
    return qScopeGuard([] { Global::EndBusyCursor(); });
}

// The client's station names in the table's order.
void FillGauges(QComboBox *Combo)
{
    // Blank names are left out because ChosenGauge later finds the station by the text of its
    // entry. Names are appended without clearing the list, so this is meant for a new, empty
    // combo.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Gauge FROM RainGauges WHERE Gauge IS NOT NULL AND Gauge <> ''"), {});
    for (q->First(); !q->Eof(); q->Next())
        Combo->addItem(q->Field(0)->AsString());
}

// The position counts from the parent's own corner, so a combo inside a step's box starts again
// near the top. The height is fixed at 22.
QComboBox *Combo(QWidget *Parent, const char *Name, int Left, int Top, int Width)
{
    auto *combo = new QComboBox(Parent);
    combo->setObjectName(QLatin1String(Name));
    combo->setGeometry(Left, Top, Width, 22);
    return combo;
}

// Left edge and width are the same for the steps of the import form. Tops of 30, 90, 150 and 210
// with a height of 55 leave 5 between boxes: the first ends at 85, the next begins at 90.
QGroupBox *Group(QWidget *Parent, const QString &Title, int Top, int Height)
{
    auto *box = new QGroupBox(Title, Parent);
    box->setGeometry(10, Top, 400, Height);
    return box;
}

// The station chosen, or 0 after the note that one must be.
int ChosenGauge(QComboBox *Gauges, const QString &Caption)
{
    // With nothing selected the lookup is skipped and the id is 0, which leads to the same note as
    // a name the lookup gives no positive id for.
    const int id = Gauges->currentIndex() >= 0 ? dBLists::GetGaugeIDByName(Gauges->currentText()) : 0;
    if (id <= 0)
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"),
                                   SysUtils::Format(QStringLiteral("Please specify the %s before proceeding."),
                                                    {QStringLiteral("Rainfall Station")}),
                                   1, VekMessage::taCenter);
    return std::max(id, 0);
}

// Gives the chosen path, or an empty string when the dialog is cancelled, which callers take as a
// quiet stop. Filter holds pairs of description and pattern separated by bars, and FilterIndex
// counts from 1.
QString AskFile(QWidget *Parent, bool Save, const QString &Title, const QString &Folder, const QString &Filter,
                int FilterIndex)
{
    QFileDialog dialog(Parent, Title, Folder);
    dialog.setObjectName(Save ? QStringLiteral("SaveFile") : QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    // "Generic CSV Data Format|*.CSV" splits into two parts and becomes "Generic CSV Data Format
    // (*.CSV)", the form Qt expects. The loop needs a full pair, so a last part without a partner
    // is dropped.
    const QStringList parts = Filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    dialog.setNameFilters(filters);
    // Index 1 selects filters[0]. An index outside the list is ignored and Qt's own selection, the
    // first filter, stays.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    if (Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt adds this suffix to a name typed without one.
        dialog.setDefaultSuffix(QStringLiteral("LST"));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

// The form takes over the file's lines by move, so from here on FFile must be used, not the
// emptied parameter. The years are not read here: ReadYears does that and can refuse the file
// before the form is shown.
TRainImportForm::TRainImportForm(RainImport::TRainFile File, QWidget *Parent) : T_KeyDlgForm(Parent), FFile(std::move(File))
{
    setObjectName(QStringLiteral("RainImportForm"));
    setWindowTitle(ImportCaption);
    auto *heading = new QLabel(QStringLiteral("Import Rainfall data..."), this);
    heading->setGeometry(10, 6, 400, 20);
    QGroupBox *step1 = Group(this, QStringLiteral("Step 1 : Select destination rainfall station "), 30, 55);
    cbxGauge = Combo(step1, "cbxGauge", 10, 22, 280);
    cbxGauge->setToolTip(QStringLiteral("Rainfall station to receive imported data"));
    btnNew = new QPushButton(QStringLiteral("New"), step1);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setToolTip(QStringLiteral("Add a new rainfall station"));
    btnNew->setGeometry(300, 21, 80, 24);
    QGroupBox *step2 = Group(this, QStringLiteral("Step 2 : Select year span to import "), 90, 55);
    (new QLabel(QStringLiteral("Start year : "), step2))->setGeometry(10, 24, 70, 20);
    YearStart = Combo(step2, "YearStart", 80, 22, 90);
    YearStart->setToolTip(QStringLiteral("Import data starting year"));
    (new QLabel(QStringLiteral("End year : "), step2))->setGeometry(200, 24, 70, 20);
    YearEnd = Combo(step2, "YearEnd", 270, 22, 90);
    YearEnd->setToolTip(QStringLiteral("Import data ending year"));
    QGroupBox *step3 = Group(this, QStringLiteral("Step 3 : Select destination data type  "), 150, 55);
    DestinationTable = Combo(step3, "DestinationTable", 10, 22, 280);
    DestinationTable->addItems({QStringLiteral("Monthly Rainfall Data"), QStringLiteral("Daily Rainfall Data")});
    DestinationTable->setToolTip(QStringLiteral("Import data as daily or monthly totals"));
    QGroupBox *step4 = Group(this, QStringLiteral("Step 4 : Overwrite or Update Existing Records? "), 210, 55);
    rbOverwrite = new QRadioButton(QStringLiteral("Overwrite "), step4);
    rbOverwrite->setObjectName(QStringLiteral("rbOverwrite"));
    rbOverwrite->setGeometry(10, 24, 150, 20);
    // Both buttons share step4 as parent, so Qt lets one be checked at a time. Import therefore
    // reads this one alone, and unchecked means update.
    rbOverwrite->setChecked(true);
    rbUpdate = new QRadioButton(QStringLiteral("Update/Append "), step4);
    rbUpdate->setObjectName(QStringLiteral("rbUpdate"));
    rbUpdate->setGeometry(200, 24, 150, 20);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(10, 272, 400, 16);
    ProgressBar1->hide();
    btOK()->setText(QStringLiteral("Import"));
    btCancel()->setText(QStringLiteral("Close"));
    btnImport = btOK();
    resize(420, 335);
    FillStations();
    // Removes the click handlers connected so far, so that OK runs Import and nothing else. It has
    // to come before the connect below, which it would otherwise undo.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this,
            [this] { RainfallFormHelpers::Guarded(QStringLiteral("TRainImportForm.ImportClick()"), [this] { Import(); }); });
    connect(btnNew, &QPushButton::clicked, this,
            [this] { RainfallFormHelpers::Guarded(QStringLiteral("TRainImportForm.NewClick()"), [this] { NewStation(); }); });
    // The combo stays on its first entry, monthly, so Import passes Daily as false for this
    // format.
    if (FFile.Format == TFormat::BOM)
        DestinationTable->setEnabled(false);
}

void TRainImportForm::FillStations()
{
    FillGauges(cbxGauge);
    cbxGauge->setCurrentIndex(cbxGauge->count() > 0 ? 0 : -1);
}

// Call once, before the form is shown: the years are appended to the lists. False means that the
// user has already been told why and the form should not open.
bool TRainImportForm::ReadYears()
{
    // Used for the error text only. The format's numeric value is the index, so the table must
    // keep the order of TFormat and gain an entry with every new format.
    static const char *const routines[] = {"GetMetYears()", "GetSIMYears()", "GetCSVYears()", "GetCSVYears()"};
    const QString routine = QStringLiteral("TRainImportForm.") + QLatin1String(routines[int(FFile.Format)]);
    // The header is tested before any year is read. Taking the first line needs a file that is not
    // empty, which ImportRainfallFile makes sure of.
    if (FFile.Format == TFormat::BOM && !RainImport::IsBOMHeader(FFile.Lines.first())) {
        VekMessage::ShowMessageBox(ImportCaption, QStringLiteral("Problem"), RainImport::BOMHeaderProblem(), 1,
                                   VekMessage::taCenter);
        return false;
    }
    try {
        // BOM has no reader of its own here: once its header has passed, it shares the CSV one.
        const RainImport::TYearSpan span = FFile.Format == TFormat::LST   ? RainImport::GetMetYears(FFile)
                                           : FFile.Format == TFormat::SIM ? RainImport::GetSIMYears(FFile)
                                                                          : RainImport::GetCSVYears(FFile);
        // The lists run from the latest year down. With 1992, 1991 and 1990, the start becomes
        // index 2 (1990) and the end index 0 (1992). An empty list gives -1 for both.
        YearStart->addItems(span.Years());
        YearEnd->addItems(span.Years());
        // The first year starts the span, the last (the top item) ends it.
        YearStart->setCurrentIndex(YearStart->count() - 1);
        YearEnd->setCurrentIndex(YearEnd->count() > 0 ? 0 : -1);
        return true;
    } catch (const EAbort &) {
        // An abort goes on to the caller without a message here, so this handler must stand before
        // the general one.
        throw;
    } catch (const std::exception &e) {
        Errors::ShowErrorTrap(std::current_exception(), routine + QStringLiteral("\n\nUnable to extract Year values "
                                                                                 "from file\n\n") +
                                                            QString::fromUtf8(e.what()));
        return false;
    }
}

// A positive id means a station to add. Its name is read back by id, appended and selected,
// leaving the other entries alone; otherwise the earlier selection stands.
void TRainImportForm::NewStation()
{
    if (const int id = RainStationForms::EditRainGauge(); id > 0) {
        cbxGauge->addItem(dBLists::GetRainGaugeName(id));
        cbxGauge->setCurrentIndex(cbxGauge->count() - 1);
    }
    cbxGauge->setFocus();
}

// Checks the station, gathers the choices, tests the lines and then stores them. The form stays
// open afterwards, so another import can follow.
void TRainImportForm::Import()
{
    const int id = ChosenGauge(cbxGauge, windowTitle());
    if (id <= 0)
        return;
    // Whatever happens from here, an import ran and the caller refreshes.
    FImported = true;
    {
        // The bar goes and the cursor comes back before the closing note.
        struct TShown {
            QProgressBar *Bar;
            ~TShown() { Bar->hide(); }
        } shown{ProgressBar1};
        // Ten lines give a range of 0 to 9. The lower limit of 0 keeps the maximum from going
        // negative.
        ProgressBar1->setRange(0, std::max(int(FFile.Lines.size()) - 1, 0));
        ProgressBar1->show();
        const auto busy = Busy();
        RainImport::TImportChoice choice;
        choice.GaugeID = id;
        // Empty year lists (a file whose years run backwards) fail here, before anything is written.
        choice.StartYear = SysUtils::StrToInt(YearStart->currentText());
        choice.EndYear = SysUtils::StrToInt(YearEnd->currentText());
        // Such a file is switched to monthly whatever the user picked. This must happen before the
        // next statement reads the combo.
        if (RainImport::TwelveLinesPerYear(FFile, choice.StartYear, choice.EndYear))
            DestinationTable->setCurrentIndex(0);
        choice.Daily = DestinationTable->currentIndex() == 1;
        choice.Overwrite = rbOverwrite->isChecked();
        // Lines that cannot be stored are named, and nothing of the file is written.
        if (const QStringList problems = RainImport::ProblemLines(FFile, choice); !problems.isEmpty()) {
            // At most twelve problems are listed so that the box stays readable: with 15, twelve
            // are shown, then "... and 3 more."
            constexpr qsizetype Shown = 12;
            QString text = QStringLiteral("The file cannot be imported: nothing was stored.\n\n") +
                           problems.mid(0, Shown).join(u'\n');
            if (problems.size() > Shown)
                text += QStringLiteral("\n... and %1 more.").arg(problems.size() - Shown);
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), text, VekMessage::mkError,
                                       VekMessage::taLeftJustify);
            return;
        }
        RainImport::ImportRainfall(FFile, choice);
        ProgressBar1->setValue(ProgressBar1->maximum());
    }
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), QStringLiteral("Data Import complete."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

TTransRainForm::TTransRainForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("TransRainForm"));
    setWindowTitle(QStringLiteral("Rainfall Data Export"));
    auto *heading = new QLabel(QStringLiteral("Export Data From..."), this);
    heading->setGeometry(10, 6, 300, 20);
    cbxGauge = Combo(this, "cbxGauge", 80, 40, 250);
    cbxGauge->setToolTip(QStringLiteral("Select station from which data is to exported"));
    auto *label = new QLabel(QStringLiteral("&Station"), this);
    label->setGeometry(10, 42, 65, 20);
    label->setBuddy(cbxGauge);
    // Filled in the constructor so that ExportRainfallData can select a station by name as soon as
    // the form exists.
    FillGauges(cbxGauge);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(10, 80, 320, 16);
    ProgressBar1->hide();
    btOK()->setText(QStringLiteral("Export"));
    btCancel()->setText(QStringLiteral("Close"));
    btHelp()->hide();
    btnExport = btOK();
    resize(345, 150);
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this,
            [this] { RainfallFormHelpers::Guarded(QStringLiteral("TTransRainForm.ExportClick()"), [this] { Export(); }); });
}

// The station is settled before a file is asked for, and cancelling the file dialog ends the
// export without a message. The inner block closes before the final note, so bar and hourglass are
// gone by then.
void TTransRainForm::Export()
{
    const int id = ChosenGauge(cbxGauge, windowTitle());
    if (id <= 0)
        return;
    const QString file =
        AskFile(this, true, QStringLiteral("Save Rainfall Data"), QString(),
                QStringLiteral("Olvenmar Rainfall Data Format|*.LST|Generic CSV Data Format|*.CSV"), 1);
    if (file.isEmpty())
        return;
    {
        struct TShown {
            QProgressBar *Bar;
            ~TShown() { Bar->hide(); }
        } shown{ProgressBar1};
        ProgressBar1->show();
        const auto busy = Busy();
        RainExport::ExportRainfallFile(id, file);
    }
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                               windowTitle() + QStringLiteral("\n\nProcess Complete"), 1, VekMessage::taCenter);
}

namespace RainFileForms {

// True means that an import was started with a valid station, even if it then failed or stored
// nothing. False covers an empty file, unreadable years and a form closed without importing.
bool ImportRainfallFile(const QString &FileName, int Mode)
{
    RainImport::TRainFile file;
    {
        const auto busy = Busy();
        file.Lines = TextFiles::ReadImportLines(FileName);
    }
    if (file.Lines.isEmpty()) {
        VekMessage::ShowMessageBox(ImportCaption, QStringLiteral("Please Note"),
                                   SysUtils::Format(QStringLiteral("File %s contains no data."), {FileName}), 1,
                                   VekMessage::taCenter);
        return false;
    }
    // Lower case lets "RAIN.SIM" match "sim". Mode 1 overrides the suffix, and any suffix other
    // than sim or csv is read as LST.
    const QString extension = QFileInfo(FileName).suffix().toLower();
    file.Format = Mode == 1                                ? TFormat::BOM
                  : extension == QLatin1String("sim")      ? TFormat::SIM
                  : extension == QLatin1String("csv")      ? TFormat::CSV
                                                           : TFormat::LST;
    TRainImportForm form(std::move(file));
    if (!form.ReadYears())
        return false;
    KeyForms::ShowModal(&form);
    return form.Imported();
}

void ExportRainfallData(const QString &Station)
{
    TTransRainForm form;
    // A name that is not in the list gives -1, which clears the selection, and Export then asks
    // for a station.
    form.cbxGauge->setCurrentIndex(form.cbxGauge->findText(Station));
    form.cbxGauge->setFocus();
    KeyForms::ShowModal(&form);
}

// Tag is passed on as the import mode, so 1 means BOM whatever the suffix.
bool ImportFromMenu(int Tag, int FilterIndex)
{
    const QString folder = ConfigFiler::GetConfigString(2, QStringLiteral("MA_LastPath"), Global::GetUserPath());
    const QString file = AskFile(nullptr, false, QStringLiteral("Load Rainfall Data File"), folder,
                                 QStringLiteral("Rainman SIM Data Files|*.SIM|Olvenmar Rainfall Data|*.LST|Generic CSV "
                                                "Rainfall Data|*.CSV|All Files|*.*"),
                                 FilterIndex);
    if (file.isEmpty())
        return false;
    // The folder is remembered before the import runs, so the next dialog opens there even if this
    // file is refused.
    ConfigFiler::SetConfigString(2, QStringLiteral("MA_LastPath"), QFileInfo(file).absolutePath());
    return ImportRainfallFile(file, Tag);
}

} // namespace RainFileForms
