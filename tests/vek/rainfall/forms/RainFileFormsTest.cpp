// The rainfall import and export dialogs offscreen and the rainfall screen's import and export items: the
// messages that keep the import dialog closed, the station check, a press of Import, a file with backward years,
// the export's file and its message.
#include "tests/support/HostileNames.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/RainExport.h"
#include "vek/rainfall/RainfallTotals.h"
#include "vek/rainfall/forms/RainFileForms.h"
#include "vek/rainfall/forms/RainStationForms.h"
#include "vek/rainfall/forms/RainfallScreen.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Runs the rainfall import and export from the file on disk to the rows in the database and back.
// Dialogs never wait for a user: Answer installs a modal runner that picks or cancels in file
// dialogs and hands other dialogs to a callback, which sets controls and presses buttons. The
// runner logs each dialog in Shown, while messages and trapped errors collect in Shell. A test
// therefore installs its answer before it starts an action, and afterwards checks the dialogs, the
// messages and the stored rows.
QString RainFixture(const char *Name)
{
    return TestSupport::FixturePath(QStringLiteral("vek/rainfall/") + QLatin1String(Name));
}

class RainFileFormsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        // Settings need a database before a test touches them. The tests below write the daily
        // weather switch through store 3 and read the last used folder from store 2.
        ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigDatabase(2, QStringLiteral("VekLocal"));
        UserCaps::SetUserIsAdmin(true);
        ExecValues(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 7, 'North'), (1, 8, "
                                  "'South')"));
    }
    void TearDown() override
    {
        // The runner is global and would go on answering dialogs in later tests, so it is taken
        // out before the base class tears down.
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    // The file dialogs answer File (empty: cancelled); the import and export dialogs run Work.
    void Answer(const QString &File, std::function<void(QDialog *)> Work)
    {
        // File and Work are captured by value because the runner is called long after Answer has
        // returned. It can also be entered again from within Work, when a pressed button opens a
        // further dialog.
        KeyForms::SetModalRunner([File, Work](QDialog *Form) {
            if (auto *files = qobject_cast<QFileDialog *>(Form)) {
                Shown << files->windowTitle() + QStringLiteral(" in ") + files->directory().absolutePath();
                // The int casts give the branches one return type, which the deduced type of the
                // lambda requires.
                if (File.isEmpty())
                    return int(QDialog::Rejected);
                files->selectFile(File);
                return int(QDialog::Accepted);
            }
            Shown << Form->objectName();
            Work(Form);
            // The dialog is never executed, so its result is what Work brought about. If Work
            // presses nothing, the result is still the initial 0, which counts as rejected.
            return Form->result();
        });
    }
    // Being static, the list can be reached by the runner without a capture. It also outlives a
    // single test, which is why tests that read it clear it first.
    static inline QStringList Shown;
};

TEST_F(RainFileFormsTest, TheImportDialogOpensOnlyOnAReadableFileAndImportsIntoTheChosenStation)
{
    Shown.clear();
    Answer(QString(), [](QDialog *) {});
    const QString empty = QDir(Dir()).filePath(QStringLiteral("empty.lst"));
    // Opening for writing creates the file with no bytes, and the temporary QFile closes it at the
    // end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    // The calls here pass 0 with the .lst files and 1 with the .csv files.
    EXPECT_FALSE(RainFileForms::ImportRainfallFile(empty, 0));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("File ") + empty + QStringLiteral(" contains no data."));
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Data import facility"));
    EXPECT_FALSE(RainFileForms::ImportRainfallFile(RainFixture("badheader.csv"), 1));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[1].Heading, QStringLiteral("Problem"));
    EXPECT_TRUE(Shell.Messages[1].Text.startsWith(QStringLiteral("VEK cannot import this file")));
    // This file is turned down by another route than the two before: the years cannot be read, so
    // a trapped error is recorded and no further message is expected.
    EXPECT_FALSE(RainFileForms::ImportRainfallFile(RainFixture("single.lst"), 0));
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.Traps[0].Routine.startsWith(
        QStringLiteral("TRainImportForm.GetMetYears()\n\nUnable to extract Year values from file\n\n")));
    EXPECT_TRUE(Shown.isEmpty()) << "no dialog shown";

    // A press without a station changes nothing; then one into South.
    Answer(QString(), [](QDialog *Form) {
        // The plain cast relies on the import dialog being the one dialog this call opens. Where
        // two kinds can arrive, as in the test of the New button, the type is checked first.
        auto *form = static_cast<TRainImportForm *>(Form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Data import facility"));
        EXPECT_EQ(form->cbxGauge->currentText(), QStringLiteral("North"));
        EXPECT_EQ(form->YearStart->currentText(), QStringLiteral("1987"));
        EXPECT_EQ(form->YearEnd->currentText(), QStringLiteral("1988"));
        EXPECT_EQ(form->DestinationTable->currentText(), QStringLiteral("Monthly Rainfall Data"));
        EXPECT_TRUE(form->rbOverwrite->isChecked());
        SaveShot(form, QStringLiteral("rain-import.png"));
        // Index -1 clears the station that the dialog had preselected. The press must then leave
        // the dialog usable, since the same form goes on to import into South.
        form->cbxGauge->setCurrentIndex(-1);
        form->btnImport->click();
        EXPECT_FALSE(form->Imported());
        form->cbxGauge->setCurrentText(QStringLiteral("South"));
        // The second destination is the daily one; its rows are looked for in DayTotal below.
        form->DestinationTable->setCurrentIndex(1);
        form->btnImport->click();
        EXPECT_TRUE(form->Imported());
    });
    // The refusals above left two messages, and the checks that follow count from index 0.
    Shell.Messages.clear();
    EXPECT_TRUE(RainFileForms::ImportRainfallFile(RainFixture("daily.lst"), 0));
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please specify the Rainfall Station before proceeding."));
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Data Import complete."));
    // January 1987 has 12.5 on day 5 and 1 on day 31, so Day5 is 12.5 and Wets is 2. February 1987
    // and January 1988 each have one wet day, neither of them the 5th, so Day5 is 0.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Year], [Month], Day5, Wets FROM DayTotal WHERE GaugeID = 8 AND Wets > 0 "
                                       "ORDER BY [Year], [Month]")),
              QStringList({"1987|1|12.5|2", "1987|2|0|1", "1988|1|0|1"}));

    // Backward years leave the lists empty: the press fails before anything is written.
    Answer(QString(), [](QDialog *Form) {
        auto *form = static_cast<TRainImportForm *>(Form);
        EXPECT_EQ(form->YearStart->count(), 0);
        form->btnImport->click();
    });
    // The table already holds the rows of the import before, so the check compares its whole
    // content before and after instead of expecting it empty.
    const QStringList before = QueryRows(QStringLiteral("SELECT * FROM DayTotal ORDER BY GaugeID, [Year], [Month]"));
    Shell.Traps.clear();
    // True is expected although no row changes, so the return value does not tell whether data
    // arrived. The trap and the unchanged table do.
    EXPECT_TRUE(RainFileForms::ImportRainfallFile(RainFixture("backwards.lst"), 0));
    EXPECT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM DayTotal ORDER BY GaugeID, [Year], [Month]")), before);

    // A BOM file goes to the monthly totals only.
    Answer(QString(), [](QDialog *Form) {
        EXPECT_FALSE(static_cast<TRainImportForm *>(Form)->DestinationTable->isEnabled());
    });
    // The answer looks at the dialog without pressing Import, so the call returns false.
    EXPECT_FALSE(RainFileForms::ImportRainfallFile(RainFixture("bom.csv"), 1));
}

TEST_F(RainFileFormsTest, TheExportWritesTheChosenFileAndTheScreensItemsImportAndExport)
{
    // The station-year is created first and its monthly row is filled after that: twelve rain
    // totals, then twelve wet day counts. January's 45.3 and 3 are followed through the file and
    // back.
    ASSERT_TRUE(Rainfall::CreateStationYear(7, QStringLiteral("1990"), false));
    ASSERT_TRUE(Rainfall::SaveMonthlyRow(7, QStringLiteral("1990"), {45.3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                         {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const QString target = QDir(Dir()).filePath(QStringLiteral("north.lst"));
    Shown.clear();
    Answer(target, [](QDialog *Form) {
        auto *form = static_cast<TTransRainForm *>(Form);
        EXPECT_EQ(form->cbxGauge->currentText(), QStringLiteral("North"));
        SaveShot(form, QStringLiteral("rain-export.png"));
        // The press asks for the file name, and that file dialog reaches the same runner, which
        // answers with the target.
        form->btnExport->click();
    });
    RainFileForms::ExportRainfallData(QStringLiteral("North"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Rainfall Data Export\n\nProcess Complete"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("dr MONTOT 1990 01 00 0 0   45.3  3  1  1  0#\r\n"));
    // The same file is imported and later removed below, and some platforms refuse to remove a
    // file that is open.
    file.close();

    // The screen: the LST import item asks in the data folder, keeps the folder and shows the new station-year.
    TfrmRainfall screen(TfrmRainfall::pgMonthly, 0, 0);
    Shown.clear();
    // The file just exported from North is read back into South, so the rows below check writer
    // and reader against each other.
    Answer(target, [](QDialog *Form) {
        auto *form = static_cast<TRainImportForm *>(Form);
        form->cbxGauge->setCurrentText(QStringLiteral("South"));
        form->btnImport->click();
    });
    auto *item = screen.findChild<QAction *>(QStringLiteral("mniImportLST"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(screen.findChild<QAction *>(QStringLiteral("mniImportBOM"))->isVisible()) << "Australia";
    // Triggering a disabled action does nothing, so this has to hold before the trigger can say
    // anything.
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    // The file dialog comes first and the import dialog second. The assertion also guards the two
    // indexed reads.
    ASSERT_EQ(Shown.size(), 2) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(QStringLiteral("Load Rainfall Data File in "))) << Shown[0].toStdString();
    EXPECT_EQ(Shown[1], QStringLiteral("RainImportForm"));
    EXPECT_EQ(ConfigFiler::GetConfigString(2, QStringLiteral("MA_LastPath"), QString()),
              QFileInfo(target).absolutePath());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JanTot, JanWet FROM MonthTot WHERE GaugeID = 8")),
              QStringList({"45.3|3"}));
    // This call does more than check: it leaves South selected, and the export dialog below is
    // expected to open on that station.
    EXPECT_TRUE(screen.SelectNode(QStringLiteral("South"), QStringLiteral("1990"))) << "the tree is refilled";

    // The export item opens the dialog on the selected station; a cancelled file dialog writes nothing.
    QFile::remove(target);
    Shown.clear();
    Answer(QString(), [](QDialog *Form) {
        auto *form = static_cast<TTransRainForm *>(Form);
        EXPECT_EQ(form->cbxGauge->currentText(), QStringLiteral("South"));
        form->btnExport->click();
    });
    screen.findChild<QAction *>(QStringLiteral("mniExport"))->trigger();
    // Two dialogs are logged: the export dialog and the file dialog that its button opened. The
    // file was removed beforehand, so finding it again would mean that the cancelled export had
    // written it.
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(RainFileFormsTest, StationsWithHostileNamesImportAndExportAsTyped)
{
    const QStringList names = TestSupport::HostileNames();
    // IDs from 100 up keep clear of stations 7 and 8. The names are bound as parameters, so their
    // quotes never become part of the SQL text.
    for (int i = 0; i < names.size(); ++i)
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, :ID, :Name)"),
                             {{QStringLiteral("ID"), 100 + i}, {QStringLiteral("Name"), names[i]}});
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        Answer(QString(), [name](QDialog *Form) {
            auto *form = static_cast<TRainImportForm *>(Form);
            // findText matches the whole name with its case. The list must therefore show the name
            // as it was stored, or the index is -1 and no station is chosen.
            form->cbxGauge->setCurrentIndex(form->cbxGauge->findText(name));
            form->DestinationTable->setCurrentIndex(1);
            form->btnImport->click();
        });
        ASSERT_TRUE(RainFileForms::ImportRainfallFile(RainFixture("daily.lst"), 0)) << name.toStdString();
        // The file covers 1987 and 1988, which gives 2 * 12 = 24 monthly rows.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM DayTotal WHERE GaugeID = %1").arg(100 + i)),
                  QStringList{"24"})
            << name.toStdString();
        const QString target = QDir(Dir()).filePath(QStringLiteral("hostile%1.lst").arg(i));
        // The callback picks no station here. The export has to find it by the name passed in, and
        // the comparison of lines shows whether it did.
        Answer(target, [](QDialog *Form) { static_cast<TTransRainForm *>(Form)->btnExport->click(); });
        RainFileForms::ExportRainfallData(name);
        QStringList expected;
        for (const QString &line : RainExport::RainfallFileLines(100 + i, true))
            expected << line;
        // One line for each of 31 day places in 12 months is 372 a year, and there are two years.
        EXPECT_EQ(expected.size(), 2 * 372) << name.toStdString();
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // The last line also ends in CR LF, so splitting leaves an empty piece at the end, which
        // SkipEmptyParts drops.
        EXPECT_EQ(QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected)
            << name.toStdString();
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(RainFileFormsTest, AnImportInDailyWeatherModeCopiesTheDaysIntoTheWeatherRows)
{
    // The switch is set before the screen is built, so that the screen finds it on.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("DailyWeather"), true);
    TfrmRainfall screen(0, 0, 0);
    Answer(RainFixture("daily.lst"), [](QDialog *Form) {
        auto *form = static_cast<TRainImportForm *>(Form);
        form->cbxGauge->setCurrentText(QStringLiteral("South"));
        form->DestinationTable->setCurrentIndex(1);
        form->btnImport->click();
    });
    screen.findChild<QAction *>(QStringLiteral("mniImportLST"))->trigger();
    // The import fills whole months of DayTotal, but four weather rows are expected, one for each
    // day with rain in the file.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Year], MonthNumber, DayNumber, Rainfall FROM WeatherStationData WHERE "
                                       "GaugeID = 8 ORDER BY [Year], MonthNumber, DayNumber")),
              QStringList({"1987|1|5|12.5", "1987|1|31|1", "1987|2|28|2", "1988|1|1|3.25"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(RainFileFormsTest, NewAddsAStationAndSelectsIt)
{
    Answer(QString(), [](QDialog *Form) {
        // Pressing New opens the station dialog while the import dialog is still being answered,
        // so the runner is entered a second time with another type of form. The cast tells them
        // apart, and the return keeps the station dialog out of the cast below.
        if (auto *station = qobject_cast<TfrmRainGaugeMaint *>(Form)) {
            station->edtStation->setText(QStringLiteral("East \"Flat\""));
            station->btOK()->click();
            return;
        }
        auto *form = static_cast<TRainImportForm *>(Form);
        form->btnNew->click();
        // The new station must be selected as soon as the inner dialog closes, because Import is
        // pressed without choosing one. The destination stays at its default, the monthly totals.
        EXPECT_EQ(form->cbxGauge->currentText(), QStringLiteral("East \"Flat\""));
        form->btnImport->click();
    });
    EXPECT_TRUE(RainFileForms::ImportRainfallFile(RainFixture("monthly.lst"), 0));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT g.Gauge, m.JanTot FROM MonthTot m INNER JOIN RainGauges g ON m.GaugeID = "
                                       "g.GaugeID WHERE m.[Year] = '1987'")),
              QStringList{"East \"Flat\"|45.3"});
}

} // namespace
