/*
 * Writes the current budget's rows between two dates to a comma-separated file, from a modal
 * window that also offers to e-mail the result. ShowExportBudget builds the window, calls Prepare
 * to set the budget name, date range and proposed file, and then runs it; Prepare has to come
 * first because the constructor leaves the name and the file empty. Each change of date or file
 * goes through UpdateControls, which decides whether Export can be pressed. btOKClick runs
 * DoExportToAgriMaster and closes the window only when that returns true, so a failed or empty
 * export leaves the user's choices on screen.
 */
#include "vek/backup/forms/ExportBudget.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/backup/Backup.h"
#include "vek/backup/forms/ExportDataset.h"
#include "vek/backup/forms/ExportDelimited.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// Reads the bytes as Latin-1, so a literal holding UTF-8 text beyond ASCII would come out garbled.
QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

} // namespace

// The signals are connected last, after the stored settings and the date choices are loaded, so
// filling the controls here does not run UpdateControls against a half-built window.
TfmExportBudget::TfmExportBudget(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(S("fmExportDataset"));
    setWindowTitle(S("VEK Budget Export..."));
    setSizeGripEnabled(true);
    auto *main = new QVBoxLayout(this);
    pnlTitle = ExportDataset::TitlePanel(this, S("Unknown"));
    main->addWidget(pnlTitle);
    auto *step1 = new QLabel(S("Step &1 : Specify a Date range of records to be exported..."), this);
    main->addWidget(step1);
    DatePanel1 = new TDatePanel(this);
    DatePanel1->setObjectName(S("DatePanel1"));
    DatePanel1->setMinimumSize(400, 110);
    main->addWidget(DatePanel1, 0, Qt::AlignLeft);
    // The buddy makes Alt+1 move the focus to the date choice, since a label cannot take it
    // itself.
    step1->setBuddy(DatePanel1->cbDate);
    main->addStretch();
    auto *step2 = new QLabel(S("Step &2 : Specify the Filename to export to..."), this);
    main->addWidget(step2);
    // FileRow creates the label and the button and hands them back through the reference
    // arguments, so stFName and btnSelectFile are null until this call and the buddy has to be set
    // after it.
    main->addLayout(ExportDataset::FileRow(this, stFName, S("stFName"), btnSelectFile, S("btnSelectFile")));
    step2->setBuddy(btnSelectFile);
    pg = new QProgressBar(this);
    pg->setObjectName(S("pg"));
    pg->setRange(0, 100);
    pg->setValue(0);
    main->addWidget(pg);
    // ButtonRow stores the new buttons through these addresses; btOK and btCancel can be used only
    // from here on.
    QHBoxLayout *buttons = ExportDataset::ButtonRow(this, {{S("&Export"), &btOK}, {S("&Cancel"), &btCancel}});
    btOK->setObjectName(S("btOK"));
    btCancel->setObjectName(S("btCancel"));
    cbEmail = new QCheckBox(S("E&mail Export File?"), this);
    cbEmail->setObjectName(S("cbEmail"));
    // ButtonRow starts its row with a stretch, so index 0 puts the check box at the left edge
    // while the two buttons stay at the right.
    buttons->insertWidget(0, cbEmail);
    main->addLayout(buttons);
    resize(560, 300);

    ExportFolder = ExportDataset::ReadExportFolder();
    cbEmail->setChecked(ConfigFiler::GetConfigBoolean(2, S("ExportUseEmail"), false));
    Global::FillDateRangeSelections(DatePanel1);

    const QString where = S("TfmExportDataset");
    // Typing in either date edit changes whether the range is valid.
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{DatePanel1->edFromDate, DatePanel1->edToDate})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
    connect(DatePanel1->cbDate, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(btnSelectFile, &QPushButton::clicked, this, [this, where] {
        ExportDataset::Guarded([this] { btnSelectFileClick(); }, where + S(".btnSelectFileClick()"));
    });
    connect(btOK, &QPushButton::clicked, this,
            [this, where] { ExportDataset::Guarded([this] { btOKClick(); }, where + S(".btOKClick()")); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs however the window was closed, so a folder picked before Cancel is passed on to the
// settings as well.
TfmExportBudget::~TfmExportBudget()
{
    ExportDataset::WriteExportSettings(ExportFolder, cbEmail->isChecked());
}

// The name is read first because SetDefaultFileName builds the file name from it, and
// UpdateControls comes last because it judges both the file name and the dates set here.
void TfmExportBudget::Prepare()
{
    DatasetName = ExportDataset::CurrentBudgetName();
    pnlTitle->setText(DatasetName);
    // The budget's own periods, else its season: a budget of another season than the current one has nothing in
    // this year.
    const QString budget = PABR::BuildPABRIDWhere(PABR::Context().CurrentPABRID);
    // The default of 0 stands for a missing date: it fails the test for a first period above 0,
    // and the range then comes from the season or from the calendar year.
    const double firstPeriod = PABR::GetPABRValue(S("StartOrRecheckedDate"), budget, 0, true).toDouble();
    const double lastPeriod = PABR::GetPABRValue(S("EndDate"), budget, 0, true).toDouble();
    bool isSeason = false;
    // A missing season, or one that is not a whole number, leaves isSeason false, which keeps
    // GetSeasonRange from being called with a meaningless year.
    const int season = PABR::GetPABRValue(S("Season"), budget, QVariant(), true).toString().trimmed().toInt(&isSeason);
    if (firstPeriod > 0 && lastPeriod >= firstPeriod) {
        // The last period runs to its month's end, or a week on for a budget by weeks.
        const bool monthly = PABR::GetPABRValue(S("BudgetType"), budget, 0, true).toInt() == 0;
        // The time of day is dropped so that the range ends on a plain date. With a last period of
        // 1 June 2024, a monthly budget ends on 30 June and a weekly one on 7 June, six days on,
        // which makes seven days with both ends counted.
        const TDateTime last = SysUtils::DateOf(TDateTime(lastPeriod));
        DatePanel1->SetFromDate(SysUtils::DateOf(TDateTime(firstPeriod)));
        DatePanel1->SetToDate(monthly ? SysUtils::EncodeDate(SysUtils::YearOf(last), SysUtils::MonthOf(last),
                                                             SysUtils::DaysInMonth(last))
                                      : last + 6);
    } else if (isSeason && season > 0) {
        TDateTime first, last;
        PadGlobals::GetSeasonRange(season, first, last);
        DatePanel1->SetFromDate(first);
        DatePanel1->SetToDate(last);
    } else {
        // Neither periods nor a season: the range runs from 1 January of the present year to
        // today.
        int year = 0, month = 0, day = 0;
        const TDateTime today = SysUtils::DateOf(SysUtils::ProgramNow());
        SysUtils::DecodeDate(today, year, month, day);
        DatePanel1->SetFromDate(SysUtils::EncodeDate(year, 1, 1));
        DatePanel1->SetToDate(today);
    }
    SetDefaultFileName();
    UpdateControls();
}

void TfmExportBudget::SetFileName(const QString &Name)
{
    // Keeps what ShownFileName returns rather than Name itself, so the stored name and the label
    // stFName are both settled by the one call.
    FFileName = ExportDataset::ShownFileName(Name, stFName);
}

void TfmExportBudget::SetDefaultFileName()
{
    // A name already set, be it proposed or chosen by the user, is kept, so calling Prepare again
    // does not replace it.
    if (!FFileName.isEmpty())
        return;
    // The budget name becomes part of a file name, so slashes in it must go before it is joined to
    // the folder, or they would read as further folders. "North/South & West" becomes "North-South
    // and West" before WithoutBadCharacters gets it.
    QString part = DatasetName;
    part.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    part.replace(QLatin1Char('&'), S("and"));
    SetFileName(ExportFolder + S("VEK Budget Export for %1").arg(ExportDataset::WithoutBadCharacters(part) + S(".CSV")));
}

void TfmExportBudget::UpdateControls()
{
    const QFileInfo file(FFileName);
    // The name must hold a forward slash and something after the last one: "budget.csv" has no
    // folder and "/data/" has no file, so both keep Export disabled.
    btOK->setEnabled(!FFileName.isEmpty() && !file.fileName().isEmpty() && FFileName.contains(QLatin1Char('/')) &&
                     DatePanel1->Valid());
}

void TfmExportBudget::btnSelectFileClick()
{
    const QString chosen = ExportDataset::AskExportFileName(this, S("Comma Separated Values (*.csv)"), S("csv"),
                                                            ExportFolder, FFileName);
    // An empty answer means no file was chosen, and both the old name and the old folder stay.
    if (!chosen.isEmpty()) {
        SetFileName(chosen);
        // The slash is added because SetDefaultFileName joins the folder and the file name with no
        // separator of its own.
        ExportFolder = QFileInfo(FFileName).absolutePath() + QLatin1Char('/');
    }
    UpdateControls();
}

// Returns true only once the file has been written and closed. An invalid date, an empty result
// and an exception each tell the user what happened and return false.
bool TfmExportBudget::DoExportToAgriMaster()
{
    // Tested here too, as this method is public and can be called without passing through the
    // Export button.
    if (!DatePanel1->Valid()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), S("Invalid Date detected.\n\nPlease try again."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    Global::BeginBusyCursor();
    Global::DisableChildControls(this, true);
    // Declared outside the try block, so it runs on every way out, including the early return for
    // an empty result and the return after the catch. UpdateControls follows the release of the
    // child controls so that btOK ends up matching the current name and dates.
    const auto restore = qScopeGuard([this] {
        pg->setValue(0);
        Global::DisableChildControls(this, false);
        UpdateControls();
        Global::EndBusyCursor();
    });
    try {
        // Both end dates are included. The sort order is also the order of the lines in the file,
        // as the loop below writes the rows as they come.
        const auto rows = dbUtil::OpenQuery(
            S("SELECT * FROM ExportAgrimaster WHERE (Date >= %1) AND (Date <= %2)  AND %3 ORDER BY Date, Code, Item, "
              "SubItem, Amount, Quantity, Unit")
                .arg(dbUtil::DateToSQL(DatePanel1->FromDate()), dbUtil::DateToSQL(DatePanel1->ToDate()),
                     PABR::BuildPABRIDWhere(PABR::Context().CurrentPABRID)),
            8);
        // Tested before the output file is opened, so an empty range does not leave behind a file
        // holding headings alone.
        if (rows->IsEmpty()) {
            // A query that maps none of the budget's records, whatever the dates, is why there is nothing: no
            // installation of the accounting package has given it its transaction codes.
            const bool mapped =
                dbUtil::GetSQLIntegerDef(S("SELECT Count(*) FROM ExportAgrimaster WHERE %1")
                                             .arg(PABR::BuildPABRIDWhere(PABR::Context().CurrentPABRID)),
                                         0) > 0;
            VekMessage::ShowMessageBox(
                windowTitle(), S("Please Note"),
                mapped ? S("There are no records to export for your selected date range.\n\nPlease adjust your "
                           "settings and try again.")
                       : S("There are no records to export: this dataset's query ExportAgrimaster maps none of the "
                           "budget's records to the accounting package's transaction codes.\n\nAn installation of "
                           "the accounting package provides that query."),
                VekMessage::mkNote, VekMessage::taCenter);
            return false;
        }
        ExportDataset::TExportTextFile file(FFileName);
        const auto write = [&](const QString &Line) { file.WriteLine(Line); };
        // In this format mm is the month; Qt's own date formats would need MM.
        const QString dateFormat = S("dd/mm/yyyy");
        QString client;
        Global::GetCurrentClientInfo(0, 1, client);
        write(S("$Source:") + ProgramOptions::LastInputs().AppTitle);
        write(S("$Version:1.0"));
        write(S("$ExportDate:") + SysUtils::FormatDateTime(dateFormat, SysUtils::DateOf(SysUtils::ProgramNow())));
        write(S("$TradingName:") + ExportDataset::QuoteCSVText(client));
        write(S("$BudgetName:") + ExportDataset::QuoteCSVText(DatasetName));
        // The headings must stay in step with the list of values joined for each row below: seven
        // names, seven values, in the same order.
        write(S("Date,Code,Item,SubItem,Amount,Quantity,Unit"));
        const bool cattleStation = ProgramOptions::Flags().CattleStation;
        const int count = rows->RecordCount();
        int done = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            QString code = rows->FieldByName(S("Code"))->AsString();
            QString item = rows->FieldByName(S("Item"))->AsString();
            // Stays true except for the two codes ending in CB, which depend on the CattleStation
            // flag.
            bool written = true;
            if (code.compare(S("P2"), Qt::CaseInsensitive) == 0) {
                item = dBLists::GetConsumableTypeDescriptionForChemType(item);
            } else if (code.compare(S("P3"), Qt::CaseInsensitive) == 0) {
                // Item holds a number for this code: 1 gives "Granular" and every other value
                // gives "Liquid".
                item = rows->FieldByName(S("Item"))->AsInteger() == 1 ? S("Granular") : S("Liquid");
            } else if (code.compare(S("P12CB"), Qt::CaseInsensitive) == 0) {
                // The CB ending is dropped in the file. With CattleStation set, a P12CB row is
                // written as P12; without it the row is left out altogether. R3CB is treated the
                // same way.
                code = S("P12");
                written = cattleStation;
            } else if (code.compare(S("R3CB"), Qt::CaseInsensitive) == 0) {
                code = S("R3");
                written = cattleStation;
            }
            // The text taken from Item, SubItem and Unit is quoted, since a comma inside it would
            // otherwise shift the later columns. Amounts carry two decimals and quantities three.
            if (written)
                write(QStringList{SysUtils::FormatDateTime(dateFormat, rows->FieldByName(S("Date"))->AsDateTime()),
                                  code, ExportDataset::QuoteCSVText(item),
                                  ExportDataset::QuoteCSVText(rows->FieldByName(S("SubItem"))->AsString()),
                                  SysUtils::Format(S("%.2f"), {rows->FieldByName(S("Amount"))->AsFloat()}),
                                  SysUtils::Format(S("%.3f"), {rows->FieldByName(S("Quantity"))->AsFloat()}),
                                  ExportDataset::QuoteCSVText(rows->FieldByName(S("Unit"))->AsString())}
                          .join(QLatin1Char(',')));
            // Counts rows left out as well, so the bar still reaches its end when done equals
            // count.
            ExportDataset::StepProgress(pg, ++done, count);
        }
        // Closed before success is reported, because btOKClick may go on to e-mail the same file.
        file.Close();
        ExportDataset::ShowExportedNote(this, count);
        return true;
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), S("DoExportToAgriMaster()"));
        return false;
    }
}

void TfmExportBudget::btOKClick()
{
    // Clears any earlier result, so the dialog counts as accepted only through accept() below.
    setResult(0);
    if (!DoExportToAgriMaster())
        return;
    ExportDataset::EmailExportFile(FFileName, cbEmail, S("VEK Budget Export - ") + DatasetName);
    accept();
}

namespace ExportDataset {

QString QuoteCSVText(const QString &Text)
{
    // Works on a copy because remove() changes the string in place. The text 6" pipe comes out as
    // "6 pipe", and no quote is left inside to end the field early.
    return QLatin1Char('"') + QString(Text).remove(QLatin1Char('"')) + QLatin1Char('"');
}

QString CurrentBudgetName()
{
    return PABR::GetPABRValue(S("PABRName"), PABR::BuildPABRIDWhere(PABR::Context().CurrentPABRID), S("Unknown"), true)
        .toString();
}

bool ShowExportBudget()
{
    // Lives on the stack, so its destructor hands over the folder and the e-mail choice as soon as
    // this function returns.
    TfmExportBudget form(QApplication::activeWindow());
    form.Prepare();
    return KeyForms::ShowModal(&form) == QDialog::Accepted;
}

} // namespace ExportDataset
