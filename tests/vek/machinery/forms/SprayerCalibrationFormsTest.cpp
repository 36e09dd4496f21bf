// Sprayer calibrations: the outline listing calibrations only, by sprayer with its type; nozzle numbering after
// gaps; a calibration saved with its nozzles and summed output, its vehicle as a machine or as typed text; the
// dialog's checks, layout by type, make defaulting the output, and a cancelled add leaving no nozzles; the delete
// in one transaction; the screen's selection, layout, water rate and browse.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/base/Registry.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/machinery/forms/MachineryScreens.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/SprayerCalibrations.h"
#include "vek/machinery/forms/SprayerCalibrationForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <functional>

using namespace SprayerCalibrations;

namespace {

// Day numbers of the calibrations.
const int Day1 = 46000, Day2 = 46010, Day3 = 46020;

// Runs the sprayer calibration code against a seeded client database: the outline, load, save and
// delete functions directly, then the add and edit dialog and the calibration screen. SetUp puts
// in sprayers of different types, nozzle makes, staff and machinery records, and the tests refer
// to those rows by number, so a change to one seeded value moves expected results in several
// tests. Dialogs are answered by modal runners installed beforehand, and messages are read back
// from Shell. Permissions, units and runners are state shared beyond one test, so TearDown puts
// them back.
class Calibrations : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the inserts below need its client database.
        TVekDataFixture::SetUp();
        // Adding, deleting and notes are disabled on the screen without this permission. One test
        // takes it away again to check that.
        UserCaps::Permissions()->Cropping->SetWrite(true);
        // Kept so that TearDown can put the static flag back after the units list has been rebuilt
        // and destroyed here.
        m_metric = Units::UseMetricUnits;
        ExecValues(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES "
                                  "(6, 'L', 'Litres', 'L', 1, True, False)"));
        // Has to follow the insert, so that the list read from the table contains the litre unit
        // in which the water rate is worded.
        Units::RefreshUnitsList();
        // MachOpID 8 marks the sprayers and 1 the vehicles. SprayerTypeID 1 is canopy, 2 ground
        // and 3 CDA; 4 is a sprayer that is not calibrated, and 0 one whose type has not been
        // assigned. Old Ute is not current, so it must be missing from the vehicle list.
        ExecValues(QStringLiteral(
            "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, SprayerTypeID, SprayerID, TankVolume, IsCurrent, "
            "Manual) VALUES (1, 10, 'Vine Mister', 8, 1, 'VM-1', 1500, True, False), (1, 11, 'Boom', 8, 2, 'B-7', 3000, "
            "True, False), (1, 12, 'Micron', 8, 3, NULL, 400, True, False), (1, 13, 'Old Jet', 8, 4, NULL, NULL, True, "
            "False), (1, 14, 'New Sprayer', 8, 0, NULL, NULL, True, False), (1, 20, 'Tractor 90', 1, NULL, NULL, NULL, "
            "True, False), (1, 21, 'Old Ute', 1, NULL, NULL, NULL, False, False)"));
        // The default outputs differ so that a test can tell which make filled a nozzle's output:
        // 0.8 for the first, 1.2 for the second.
        ExecValues(QStringLiteral("INSERT INTO SprayNozzles (NozzleID, Nozzle, Manufacturer, DefaultOutput, IsCurrent) VALUES "
                            "(1, 'Teejet 8002', 'Teejet', 0.8, True), (2, 'Albuz Red', 'Albuz', 1.2, True)"));
        ExecValues(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, IsCurrent, Staff) VALUES (40, 1, 'Jo', "
                            "True, True), (41, 1, 'Al', False, True)"));
        // Calibrations (Action 1) of the three types, and a service, a cleaning and a repair of the same sprayers.
        ExecValues(QStringLiteral(
            "INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, LabourID, VehicleID, "
            "VehicleDescription, Gear, RPM, Speed, Pressure, FlowMeter, StripWidth, TotalOutput, Adjustments, "
            "ScalesCorrect) VALUES "
            "(501, 1, 1, 11, %1, 40, 20, NULL, 'B2', 540, 8, 3, NULL, 15, 20, NULL, False), "
            "(502, 1, 1, 11, %2, 40, NULL, 'Hired tractor', 'B3', 540, 0, 3, NULL, 15, 20, NULL, False), "
            "(503, 1, 1, 10, %2, 40, NULL, NULL, 'L1', 400, 6, 10, 12.5, 3, 2.4, 'Shut row 4', True), "
            "(504, 1, 1, 12, %3, NULL, NULL, NULL, NULL, NULL, 10, NULL, NULL, 12, 1200, NULL, False), "
            "(601, 1, 3, 11, %1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, False), "
            "(602, 1, 2, 10, %1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, False), "
            "(603, 1, 5, 12, %1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, False)")
                 .arg(Day1)
                 .arg(Day2)
                 .arg(Day3));
        // The outputs add up to the seeded totals: 10 + 10 = 20 for 501 and 1.2 + 1.2 = 2.4 for
        // 503. 502 is a ground calibration without nozzle rows, and 504 is CDA, which stores none.
        ExecValues(QStringLiteral("INSERT INTO SprayNozzleOutput (JobNo, NozzleNumber, NozzleID, NozzleType, Output, ClientID) "
                            "VALUES (501, 1, 1, '1', 10, 1), (501, 2, 1, '1', 10, 1), (503, 1, 2, '1', 1.2, 1), (503, 2, "
                            "2, '2', 1.2, 1)"));
    }
    // The runners are cleared first, as their lambdas may refer to locals of the finished test.
    // The base class comes last because it takes down what SetUp built on.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        BrowseView::SetModalRunner(nullptr);
        UserCaps::Permissions()->Cropping->SetWrite(false);
        Units::DestroyUnitsList();
        Units::UseMetricUnits = m_metric;
        TVekDataFixture::TearDown();
    }
    // The dialog answered by Fill, then OK (or Cancel when Fill says so).
    void Answer(std::function<bool(TfrmCalibrationRecsMaint &)> Fill)
    {
        // Fill is captured by value because the runner is called after Answer has returned. A
        // dialog of another type is rejected, so the caller sees a failed add instead of a null
        // pointer being used.
        KeyForms::SetModalRunner([Fill](QDialog *Dialog) {
            auto *form = qobject_cast<TfrmCalibrationRecsMaint *>(Dialog);
            if (!form || !Fill(*form))
                return int(QDialog::Rejected);
            form->btOK()->click();
            return form->result();
        });
    }
    // Gives one string per nozzle in number order, the columns joined by bars and a null shown as
    // a dash: "5|2|1|-" is nozzle 5 of make 2, type 1, with no output.
    QStringList Nozzles(int JobNo)
    {
        return QueryRows(QStringLiteral("SELECT NozzleNumber, NozzleID, NozzleType, Output FROM SprayNozzleOutput WHERE "
                                        "JobNo = %1 ORDER BY NozzleNumber")
                             .arg(JobNo));
    }
    // The calibration's node chosen in the outline.
    static void Choose(TfrmSprayerCalibrationRecs &Form, int JobNo)
    {
        // The calibrations are the child nodes and carry their JobNo in the user role. When no
        // node matches, the selection stays as it was, so callers check CurrentJobNo before
        // relying on it.
        for (int i = 0; i < Form.tvOutline->topLevelItemCount(); ++i)
            for (int c = 0; c < Form.tvOutline->topLevelItem(i)->childCount(); ++c)
                if (Form.tvOutline->topLevelItem(i)->child(c)->data(0, Qt::UserRole).toInt() == JobNo)
                    Form.tvOutline->setCurrentItem(Form.tvOutline->topLevelItem(i)->child(c));
    }
    // Formats a day number as the database rows show it, which keeps the expected strings
    // independent of the date format in use.
    static QString Day(int D) { return SysUtils::DateToStr(D); }
    bool m_metric = true;
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Heading + QStringLiteral(": ") + m.Text;
        return texts;
    }
};

TEST_F(Calibrations, TheOutlineListsCalibrationsOnlyBySprayerWithItsType)
{
    // Flattens each sprayer to "label [MethodID] jobs", so that one comparison covers the
    // grouping, the type in the label, the order of sprayers by name and the order of the
    // calibrations under them.
    QStringList shown;
    for (const TOutlineSprayer &s : ReadOutline()) {
        QStringList jobs;
        for (const TOutlineRecord &r : s.Records)
            jobs << QString::number(r.JobNo);
        shown << QStringLiteral("%1 [%2] %3").arg(s.Label).arg(s.MethodID).arg(jobs.join(u','));
    }
    // The service (601), cleaning (602) and repair (603) rows are not calibrations; sprayers without one are left out.
    EXPECT_EQ(shown, (QStringList{"Boom (Ground) [11] 501,502", "Micron (CDA) [12] 504", "Vine Mister (Canopy) [10] 503"}));
    EXPECT_TRUE(AnyCalibrations());
    // Type 0, the unassigned one, has an empty name but still gets the ground sprayer's labels, so
    // callers have usable text before a type is known. CDA differs in its period too: its total is
    // per hour, not per minute.
    const struct {
        int Type;
        const char *Name, *Width, *Output;
    } types[] = {{1, "Canopy", "Row Width", "Total Output (per Minute)"},
                 {2, "Ground", "Strip Width", "Total Output (per Minute)"},
                 {3, "CDA", "Total Spray Width", "Total Output (per Hour)"},
                 {0, "", "Strip Width", "Total Output (per Minute)"}};
    for (const auto &t : types) {
        EXPECT_EQ(SprayerTypeName(t.Type), QLatin1String(t.Name));
        EXPECT_EQ(WidthLabel(t.Type), QLatin1String(t.Width));
        EXPECT_EQ(TotalOutputLabel(t.Type), QLatin1String(t.Output));
    }
}

TEST_F(Calibrations, NozzlesAreNumberedAfterTheOthersEvenAfterGaps)
{
    // Builds nozzles that differ only in number and type. Their make is 1, while NewNozzle is
    // called with 7, so a make copied from the list instead of the argument would show.
    auto nozzles = [](std::initializer_list<int> Numbers, const char *Type = "2") {
        QList<TNozzle> list;
        for (int n : Numbers)
            list.append({n, 1, QLatin1String(Type), 1.0});
        return list;
    };
    // The new number follows the last one and gaps are not filled: 1, 2, 5 gives 6, not 3, and a
    // lone 4 gives 5. The type is taken over from the existing nozzles, or is "1" when there are
    // none.
    const struct {
        QList<TNozzle> Before;
        int Number;
        const char *Type;
    } cases[] = {{{}, 1, "1"}, {nozzles({1, 2}), 3, "2"}, {nozzles({1, 2, 5}), 6, "2"}, {nozzles({4}), 5, "2"},
                 {nozzles({1, 2}, "1"), 3, "1"}};
    for (const auto &c : cases) {
        const TNozzle n = NewNozzle(c.Before, 7);
        EXPECT_EQ(n.NozzleNumber, c.Number);
        EXPECT_EQ(n.NozzleType, QLatin1String(c.Type));
        EXPECT_EQ(n.NozzleID, 7);
        // A null output means not entered yet, which is what lets the dialog fill in the make's
        // default later. A zero would count as a value.
        EXPECT_TRUE(n.Output.isNull());
    }
}

TEST_F(Calibrations, ACalibrationIsSavedWithItsNozzlesSumAndVehicle)
{
    const QList<QPair<QString, int>> machines{{QStringLiteral("Tractor 90"), 20}};
    // The time of day is added on purpose: the row read back below is expected to show the plain
    // date of Day3.
    TCalibration c = NewCalibration(Day3 + 0.75);
    c.MethodID = 11;
    // Quotes, an apostrophe, a semicolon and wildcard characters check that the text reaches the
    // database unchanged. It is 22 characters long, so the last two, "_*", fall outside the
    // column.
    c.Gear = QStringLiteral("B2 \"low\" O'Brien; 5%_*");
    c.Speed = 8.0;
    c.StripWidth = 15.0;
    c.TotalOutput = 99.0; // a ground sprayer's total is the nozzles' sum
    c.Notes = QStringLiteral("  ");
    // The third nozzle has no output and adds nothing to the sum: 9.5 + 10.5 = 20, which replaces
    // the 99 set above. Its number 5 checks that gaps are stored as they are.
    c.Nozzles = {{1, 1, QStringLiteral("1"), 9.5}, {2, 2, QStringLiteral("1"), 10.5}, {5, 2, QStringLiteral("1"), QVariant()}};
    const struct {
        // Stored is VehicleID and VehicleDescription. An exact name becomes the machine's ID with
        // no text, while "tractor 90" differs in case and is kept as typed text. Moving from one
        // to the next also checks that the earlier ID or text is cleared.
        const char *Typed, *Stored;
    } vehicles[] = {{"Tractor 90", "20|-"}, {"tractor 90", "-|tractor 90"}, {"", "-|-"}};
    // The first pass inserts and the later ones update the same JobNo, so both ways of saving are
    // covered.
    bool adding = true;
    for (const auto &v : vehicles) {
        SetVehicle(c, QLatin1String(v.Typed), machines);
        SaveCalibration(c, adding);
        adding = false;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT VehicleID, VehicleDescription FROM MachineryQARecs WHERE JobNo = %1")
                                .arg(c.JobNo)),
                  QStringList{QLatin1String(v.Stored)});
    }
    // Notes holding nothing but spaces are stored as null, hence the dash at the end.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ClientID, Action, MethodID, TheDate, Gear, TotalOutput, Notes "
                                       "FROM MachineryQARecs WHERE JobNo = %1")
                            .arg(c.JobNo)),
              QStringList{QStringLiteral("1|1|11|%1|B2 \"low\" O'Brien; 5%|20|-").arg(Day(Day3))});
    EXPECT_EQ(Nozzles(c.JobNo), (QStringList{"1|1|1|9.5", "2|2|1|10.5", "5|2|1|-"}));
    // Every save stores a new record identity.
    const QString uri = QStringLiteral("SELECT URI FROM MachineryQARecs WHERE JobNo = %1").arg(c.JobNo);
    const QString firstURI = Scalar(uri);
    SaveCalibration(c, false);
    EXPECT_NE(Scalar(uri), QStringLiteral("<null>"));
    EXPECT_NE(Scalar(uri), firstURI);
    const TCalibration loaded = LoadCalibration(c.JobNo);
    EXPECT_EQ(loaded.Nozzles.size(), 3);
    // The gear is cut to its column's 20 characters where it is set.
    EXPECT_EQ(loaded.Gear, QStringLiteral("B2 \"low\" O'Brien; 5%"));
    // A CDA calibration keeps its entered total and stores no nozzles.
    c.MethodID = 12;
    // Sprayer 12 is CDA. The three nozzles are still in c.Nozzles, so the save has to ignore them,
    // delete the rows stored earlier and keep 1200 instead of a sum.
    c.TotalOutput = 1200.0;
    SaveCalibration(c, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotalOutput FROM MachineryQARecs WHERE JobNo = %1").arg(c.JobNo)),
              QStringLiteral("1200"));
    EXPECT_TRUE(Nozzles(c.JobNo).isEmpty());
    EXPECT_THROW(LoadCalibration(9999), Exception);
    // This block checks the message text. It would pass silently if nothing were thrown, which is
    // why the EXPECT_THROW stands before it.
    try {
        LoadCalibration(9999);
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to locate MachineryQA Record for JobNo : 9999"));
    }
}

TEST_F(Calibrations, AFailedDeleteLeavesTheCalibrationAndItsNozzles)
{
    // Counts as "records/nozzles" for calibration 501, which starts as 1/2.
    const auto both = [this]() -> QString {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM MachineryQARecs WHERE JobNo = 501")) + u'/' +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM SprayNozzleOutput WHERE JobNo = 501"));
    };
    // The trigger makes the database refuse to delete the record itself. If the nozzles were
    // deleted outside the same transaction, the count would come out as 1/0 instead of 1/2.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE DELETE ON MachineryQARecs BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    EXPECT_THROW(DeleteCalibration(501), Exception);
    EXPECT_EQ(both(), QStringLiteral("1/2"));
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    DeleteCalibration(501);
    EXPECT_EQ(both(), QStringLiteral("0/0"));
    // The delete takes calibrations only.
    DeleteCalibration(601);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachineryQARecs WHERE JobNo = 601")), QStringLiteral("1"));
}

TEST_F(Calibrations, TheDialogAddsACalibrationWithItsNozzles)
{
    // The dialog is opened for sprayer 10, a canopy sprayer, so the flow meter, the scales box and
    // the nozzle type column apply. The total is disabled because it is worked out from the
    // nozzles.
    Answer([](TfrmCalibrationRecsMaint &F) {
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Add a Machinery Calibration Record"));
        // Sprayers not calibrated (type 4) are not offered; the machines offered as vehicles are the current ones.
        QStringList sprayers;
        for (int i = 0; i < F.cbSprayer->count(); ++i)
            sprayers << F.cbSprayer->itemText(i);
        EXPECT_EQ(sprayers, (QStringList{"Boom", "Micron", "New Sprayer", "Vine Mister"}));
        EXPECT_EQ(F.cbVehicle->findText(QStringLiteral("Old Ute")), -1);
        EXPECT_EQ(F.cbSprayer->currentText(), QStringLiteral("Vine Mister"));
        EXPECT_EQ(F.laFlowMeter->text(), QStringLiteral("Flow Meter Reading"));
        EXPECT_TRUE(F.cbScalesCorrect->isEnabled());
        EXPECT_FALSE(F.edTotalOutput->isEnabled());
        F.btnShowNozzles->click();
        EXPECT_EQ(F.btnShowNozzles->text(), QStringLiteral("Hide Nozzle Outputs"));
        EXPECT_FALSE(F.grdNozzles->isColumnHidden(2));
        F.AddNozzle();
        // The make chosen fills the empty output with its specified output, and the next nozzle takes that make.
        auto *make = qobject_cast<QComboBox *>(F.grdNozzles->cellWidget(0, 1));
        make->setCurrentIndex(make->findText(QStringLiteral("Albuz Red")));
        // Setting the index in code does not emit activated, which Qt sends only for a user's
        // choice. It is emitted by hand so that the dialog fills in the make's output.
        Q_EMIT make->activated(make->currentIndex());
        F.AddNozzle();
        F.grdNozzles->item(1, 3)->setText(QStringLiteral("1.5"));
        // 1.2 from the make's default plus the typed 1.5. Setting the cell's text is enough to
        // bring the total up to date.
        EXPECT_EQ(F.edTotalOutput->text(), QStringLiteral("2.7"));
        F.cbVehicle->setEditText(QStringLiteral("Tractor 90"));
        F.edSpeed->setText(QStringLiteral("6"));
        F.edStripWidth->setText(QStringLiteral("3"));
        F.cbScalesCorrect->setChecked(true);
        F.edAdjustments->setPlainText(QStringLiteral("none"));
        return true;
    });
    // The record carries values both ways: its sprayer and date are what the dialog starts with,
    // and after OK it holds the new JobNo.
    TIF_CalibrationRec rec;
    rec.MethodID = 10;
    rec.SetTheDate(Day3);
    ASSERT_TRUE(SprayerCalibrationForms::AddCalibrationRec(&rec)) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_GT(rec.JobNo, 0);
    EXPECT_EQ(rec.MethodID, 10);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Action, MethodID, TheDate, VehicleID, VehicleDescription, Speed, "
                                       "StripWidth, TotalOutput, ScalesCorrect, Adjustments FROM MachineryQARecs WHERE "
                                       "JobNo = %1")
                            .arg(rec.JobNo)),
              QStringList{QStringLiteral("1|10|%1|20|-|6|3|2.7|True|none").arg(Day(Day3))});
    // Both rows have make 2 although it was chosen for the first nozzle alone, and type 1, the
    // default for a first nozzle.
    EXPECT_EQ(Nozzles(rec.JobNo), (QStringList{"1|2|1|1.2", "2|2|1|1.5"}));
}

TEST_F(Calibrations, TheDialogsChecksAndACancelledAddLeaveNothing)
{
    // Counts over the whole tables, so that a row left behind under any JobNo is noticed.
    const auto counts = [this]() -> QString {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM MachineryQARecs")) + u'/' +
               Scalar(QStringLiteral("SELECT COUNT(*) FROM SprayNozzleOutput"));
    };
    const QString before = counts();
    // Nozzles entered, then Cancel.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = qobject_cast<TfrmCalibrationRecsMaint *>(Dialog);
        form->cbSprayer->setCurrentIndex(form->cbSprayer->findText(QStringLiteral("Boom")));
        form->btnShowNozzles->click();
        // The nozzle exists in the dialog's grid at this point. The unchanged counts after Cancel
        // show that nothing was written to the tables ahead of OK.
        form->AddNozzle();
        form->grdNozzles->item(0, 3)->setText(QStringLiteral("3"));
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(SprayerCalibrationForms::AddCalibrationRec(nullptr));
    EXPECT_EQ(counts(), before);
    // OK without a sprayer: the message, the dialog stays open.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = static_cast<TfrmCalibrationRecsMaint *>(Dialog);
        form->btOK()->click();
        EXPECT_EQ(form->result(), 0);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(SprayerCalibrationForms::AddCalibrationRec(nullptr));
    // A sprayer without a type: the message, and the dialog closes as cancelled.
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = static_cast<TfrmCalibrationRecsMaint *>(Dialog);
        form->cbSprayer->setCurrentIndex(form->cbSprayer->findText(QStringLiteral("New Sprayer")));
        EXPECT_EQ(form->result(), int(QDialog::Rejected));
        return form->result();
    });
    EXPECT_FALSE(SprayerCalibrationForms::AddCalibrationRec(nullptr));
    EXPECT_EQ(counts(), before);
    // Exactly one message for each refused attempt, in this order. The plain Cancel before them
    // adds none.
    EXPECT_EQ(MessageTexts(),
              (QStringList{"Please Note: Please specify the Sprayer before proceeding.",
                           "Please Note: You have not assigned Sprayer Types to your selected \"Chemical Application\" "
                           "machine. This information is essential for the calibration system to work."}));
    // No sprayers at all: the message, no dialog.
    Shell.Messages.clear();
    // Type 4 sprayers are not offered, so turning every sprayer into that type empties the choice
    // without deleting a row.
    Exec(QStringLiteral("UPDATE WorkList SET SprayerTypeID = 4 WHERE MachOpID = 8"));
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "no dialog without sprayers";
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(SprayerCalibrationForms::AddCalibrationRec(nullptr));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(QStringLiteral("You have no machines configured with an Operation Type")));
    // The runner that reports a failure is still installed, so this also shows that JobNo 0
    // returns false before a dialog opens.
    EXPECT_FALSE(SprayerCalibrationForms::EditCalibrationRec(0, nullptr));
}

TEST_F(Calibrations, EditingKeepsTheTypedVehicleAndReplacesTheNozzles)
{
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = static_cast<TfrmCalibrationRecsMaint *>(Dialog);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit a Machinery Calibration Record"));
        EXPECT_EQ(form->cbVehicle->currentText(), QStringLiteral("Tractor 90"));
        EXPECT_FALSE(form->cbScalesCorrect->isEnabled()) << "ground sprayer";
        EXPECT_TRUE(form->grdNozzles->isColumnHidden(2));
        EXPECT_EQ(form->grdNozzles->rowCount(), 2);
        // DeleteNozzle works on the current row, so a cell of nozzle 1 is made current first.
        form->grdNozzles->setCurrentCell(0, 3);
        form->DeleteNozzle();
        // Deleting a nozzle leaves the total; entering one works it out again.
        EXPECT_EQ(form->edTotalOutput->text(), QStringLiteral("20"));
        form->AddNozzle();
        EXPECT_EQ(form->grdNozzles->item(1, 0)->text(), QStringLiteral("3"));
        // Recalculates from the rows now in the grid: 10 left from nozzle 2 plus 11 gives 21. The
        // 10 of the deleted nozzle drops out at this point.
        form->grdNozzles->item(1, 3)->setText(QStringLiteral("11"));
        EXPECT_EQ(form->edTotalOutput->text(), QStringLiteral("21"));
        form->btOK()->click();
        return form->result();
    });
    TIF_CalibrationRec rec;
    ASSERT_TRUE(SprayerCalibrationForms::EditCalibrationRec(501, &rec));
    EXPECT_EQ(rec.JobNo, 501);
    // The remaining nozzle keeps number 2 and is not renumbered. No make was chosen in this
    // dialog, so the added one is stored with NozzleID 0; its type 1 follows the nozzle before it.
    EXPECT_EQ(Nozzles(501), (QStringList{"2|1|1|10", "3|0|1|11"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TotalOutput FROM MachineryQARecs WHERE JobNo = 501")), QStringLiteral("21"));
}

TEST_F(Calibrations, TheScreenShowsEachTypesLayoutAndWaterRate)
{
    TfrmSprayerCalibrationRecs form;
    // A sprayer's ID selects its oldest calibration.
    form.Start(11);
    // Start takes a sprayer's MethodID as well as a JobNo. Sprayer 11 has 501 on Day1 and 502 on
    // Day2, so 501 is selected.
    EXPECT_EQ(form.CurrentJobNo(), 501);
    EXPECT_EQ(form.tvOutline->topLevelItem(0)->text(0), QStringLiteral("Boom (Ground)"));
    EXPECT_EQ(form.paDetails->title(), QStringLiteral("Boom"));
    EXPECT_EQ(form.edSprayerID->text(), QStringLiteral("B-7"));
    EXPECT_EQ(form.edVehicle->text(), QStringLiteral("Tractor 90"));
    EXPECT_EQ(form.edSignedBy->text(), QStringLiteral("Jo"));
    EXPECT_EQ(form.laStripWidth->text(), QStringLiteral("Strip Width"));
    // Litres per minute × 600 / (speed × width): 20 × 600 / (8 × 15) = 100.
    EXPECT_EQ(form.laWaterRate->text(), QStringLiteral("Water per sprayed Hectare = 100.00 Litre"));
    EXPECT_FALSE(form.grdNozzles->isHidden());
    EXPECT_TRUE(form.grdNozzles->isColumnHidden(2));
    EXPECT_EQ(form.grdNozzles->rowCount(), 2);
    EXPECT_EQ(form.grdNozzles->item(0, 1)->text(), QStringLiteral("Teejet 8002"));
    // In the screen's grid this column shows the make's DefaultOutput, 0.8, and not the 10 stored
    // for the nozzle.
    EXPECT_EQ(form.grdNozzles->item(0, 3)->text(), QStringLiteral("0.8"));
    EXPECT_TRUE(form.btnDelete->isEnabled());
    EXPECT_TRUE(form.btnBrowse->isEnabled());
    // 503 gives 2.4 × 600 / (6 × 3) = 80. The CDA total of 504 is per hour, so the factor is 10:
    // 1200 × 10 / (10 × 12) = 100. The speed of 502 is 0, which would mean dividing by zero, so a
    // sentence takes the place of the rate.
    struct {
        int JobNo;
        const char *Width, *Output, *Rate, *Vehicle;
        bool Nozzles, Scales;
    } cases[] = {
        {502, "Strip Width", "Total Output (per Minute)", "No speed entered. Can not calculate output", "Hired tractor",
         true, false},
        {503, "Row Width", "Total Output (per Minute)", "Water per sprayed Hectare = 80.00 Litre", "", true, true},
        {504, "Total Spray Width", "Total Output (per Hour)", "Water per sprayed Hectare = 100.00 Litre", "", false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.JobNo);
        Choose(form, c.JobNo);
        ASSERT_EQ(form.CurrentJobNo(), c.JobNo);
        EXPECT_EQ(form.laStripWidth->text(), QLatin1String(c.Width));
        EXPECT_EQ(form.laTotalOutput->text(), QLatin1String(c.Output));
        EXPECT_EQ(form.laWaterRate->text(), QLatin1String(c.Rate));
        EXPECT_EQ(form.edVehicle->text(), QLatin1String(c.Vehicle));
        // The form is not shown in this test, so isVisible would be false for its widgets whatever
        // the layout. isHidden tells whether the layout hid the widget itself.
        EXPECT_EQ(!form.grdNozzles->isHidden(), c.Nozzles);
        EXPECT_EQ(!form.cbScalesCorrect->isHidden(), c.Scales);
    }
    Choose(form, 503);
    ASSERT_EQ(form.grdNozzles->rowCount(), 2);
    EXPECT_FALSE(form.grdNozzles->isColumnHidden(2));
    // The stored type "1" is shown as Cone and "2" as Fan.
    EXPECT_EQ(form.grdNozzles->item(0, 2)->text(), QStringLiteral("Cone"));
    EXPECT_EQ(form.grdNozzles->item(1, 2)->text(), QStringLiteral("Fan"));
    // A sprayer's node shows nothing and allows no delete.
    form.tvOutline->setCurrentItem(form.tvOutline->topLevelItem(0));
    EXPECT_EQ(form.CurrentJobNo(), 0);
    EXPECT_FALSE(form.paDetails->isEnabled());
    EXPECT_FALSE(form.btnDelete->isEnabled());
}

TEST_F(Calibrations, TheScreenDeletesOnYesAndBrowsesWithTheWorkedOutRate)
{
    TfrmSprayerCalibrationRecs form;
    form.Start(502);
    ASSERT_EQ(form.CurrentJobNo(), 502);
    // Answers the coming confirmation. With 7 the record stays; with 6, further down, it is
    // deleted.
    Shell.MessageAnswers = {7};
    form.btnDeleteClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachineryQARecs WHERE JobNo = 502")), QStringLiteral("1"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Confirmation"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("\nAre you sure you want to Delete this record?"));
    Shell.MessageAnswers = {6};
    form.btnDeleteClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM MachineryQARecs WHERE JobNo = 502")), QStringLiteral("0"));
    // The outline is refreshed by the delete: Boom keeps 501 alone.
    EXPECT_EQ(form.tvOutline->topLevelItem(0)->childCount(), 1);
    // Without write access to cropping data nothing can be added or deleted.
    UserCaps::Permissions()->Cropping->SetWrite(false);
    // A second form is needed because the buttons are checked on a screen started after the
    // permission was withdrawn.
    TfrmSprayerCalibrationRecs readOnly;
    readOnly.Start(501);
    EXPECT_EQ(readOnly.CurrentJobNo(), 501);
    EXPECT_FALSE(readOnly.btnAdd->isEnabled());
    EXPECT_FALSE(readOnly.btnDelete->isEnabled());
    EXPECT_FALSE(readOnly.btnNotes->isEnabled());

    QStringList rows;
    // Runs inside btnBrowseClick, so the rows are collected before the comparison below. The cast
    // relies on the browse grid being fed by a TovQuery.
    BrowseView::SetModalRunner([&rows](TBrowseViewForm &Browse) {
        TovQuery *q = static_cast<TovQuery *>(Browse.Grid()->DataSource()->DataSet());
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("Sprayer"))->AsString() + u'|' +
                        q->FieldByName(QStringLiteral("Vehicle"))->AsString() + u'|' +
                        q->FieldByName(QStringLiteral("Signed By"))->AsString() + u'|' +
                        q->FieldByName(QStringLiteral("Calculated Output (L/Ha)"))->AsString();
    });
    // Takes away the speed of 503, so that the browse meets a rate that cannot be worked out. It
    // must still list the row.
    Exec(QStringLiteral("UPDATE MachineryQARecs SET Speed = 0 WHERE JobNo = 503"));
    form.btnBrowseClick();
    // Calibrations only; a failed rate shows 0.0.
    EXPECT_EQ(rows, (QStringList{"Boom|Tractor 90|Jo|100.0", "Micron|||100.0", "Vine Mister||Jo|0.0"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(Calibrations, EditsAndDeletesAreLoggedAndEachTypesScreenIsPictured)
{
    // The settings store has to be in place before edit logging is switched on. The guard goes the
    // other way: logging off, the object freed, the store released, also when an ASSERT leaves the
    // test early.
    SettingsStoreFixture::Use();
    EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(true);
    const auto off = qScopeGuard([] {
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(false);
        EditOrDelete::FreeEditOrDelete();
        SettingsStoreFixture::Release();
    });
    const QString log = QStringLiteral("SELECT TableName, EditOrDelete FROM EditDelete ORDER BY TableName, EditOrDelete");
    TCalibration c = LoadCalibration(501);
    SaveCalibration(c, false);
    // Saving replaces the nozzles by deleting and inserting them, so an unchanged calibration
    // still logs one D for each of its two nozzles. The inserts are not logged.
    EXPECT_EQ(QueryRows(log), (QStringList{"MachineryQARecs|E", "SprayNozzleOutput|D", "SprayNozzleOutput|D"}));
    // Emptied so that the next comparison sees the entries of the delete alone.
    Exec(QStringLiteral("DELETE FROM EditDelete"));
    DeleteCalibration(501);
    EXPECT_EQ(QueryRows(log), (QStringList{"MachineryQARecs|D", "SprayNozzleOutput|D", "SprayNozzleOutput|D"}));

    // The screen for each type and the dialog, looked at by eye.
    TfrmSprayerCalibrationRecs form;
    for (const int job : {502, 503, 504}) {
        form.Start(job);
        ASSERT_EQ(form.CurrentJobNo(), job);
        SaveShot(&form, QStringLiteral("calibration-screen-%1.png").arg(job));
    }
    TCalibration canopy = LoadCalibration(503);
    // Built directly, without the modal runner, because it is only drawn. The layout and the
    // nozzle grid therefore have to be set up by hand before the picture is taken.
    TfrmCalibrationRecsMaint dialog(canopy, false);
    ASSERT_TRUE(dialog.ChangeLayout());
    dialog.ShowNozzleOutputs(true);
    SaveShot(&dialog, QStringLiteral("calibration-dialog-canopy.png"));
}

TEST_F(Calibrations, NotesAreKeptAndAnEmptiedNoteIsStoredAsNone)
{
    TfrmSprayerCalibrationRecs form;
    form.Start(503);
    QString typed = QStringLiteral("Nozzle 4 \"blocked\"; 50% O'Neil");
    int options = -1;
    // Stands in for the notes editor. It reads typed by reference, so the later change of that
    // variable is what the second click enters.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int Options, QTextEdit *, const QString &) {
        options = Options;
        Lines.SetText(typed);
        return true;
    };
    // The hook is shared and refers to locals of this test, so it must be gone before they are.
    const auto restore = qScopeGuard([] { Registry::Entry<NotesEditor::TNotesEditor>().Show = nullptr; });
    form.btnNotesClick();
    EXPECT_EQ(options, 36);
    // Trimmed because the text passes through a line list, which may end it with a line break.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM MachineryQARecs WHERE JobNo = 503")).trimmed(), typed);
    EXPECT_EQ(form.edNotes->toPlainText().trimmed(), typed);
    typed = QStringLiteral("  ");
    form.btnNotesClick();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM MachineryQARecs WHERE JobNo = 503")), QStringLiteral("<null>"));
}

TEST_F(Calibrations, TheWorkListsAndSprayPageEntryOpenTheScreenOnTheSprayer)
{
    // Counted because the checks inside the runner would be skipped without notice if no screen
    // were opened.
    int shown = 0;
    KeyForms::SetModalRunner([&shown](QDialog *Dialog) {
        auto *form = qobject_cast<TfrmSprayerCalibrationRecs *>(Dialog);
        EXPECT_NE(form, nullptr);
        if (form) {
            ++shown;
            EXPECT_EQ(form->CurrentJobNo(), 504) << "the sprayer's oldest calibration";
        }
        return int(QDialog::Accepted);
    });
    // 12 is the sprayer's MethodID, not a JobNo; its one calibration is 504.
    MachineryScreens::ShowSprayerCalibrationRecords(12);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

} // namespace
