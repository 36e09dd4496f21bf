// The irrigation worksheet of a planned job on the cropping fixture: Top's two rows of one pump and date summed on
// one line with the larger rate and the paddock's area once, Vines on a page of its own farm, the per-hour figures
// (blank at zero hours), the dates, the footer's chain printing only the lists the job has (a pump name with both
// quote kinds), and a job number of 0 doing nothing.
#include "vek/reports/forms/IrrigationWorkSheet.h"

#include "tests/support/TestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/dbUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

const QString Pump = QStringLiteral("O'Brien \"Bore\"");

class IrrigationWorkSheetTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        ResetReportOwners();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO PumpList (PumpID, Pump, ClientID) VALUES (77, :P, 1)"),
                             {{QStringLiteral("P"), Pump}});
        // Job 70: Top twice on 3 March 2024 (6 h, 12 mm; 4 h, 300 output, 20 mm), Vines with no hours.
        for (const char *row : {"(1, 70, 10, '2024', 'A', #3/3/2024#, -1, 77, 6, 12, 0, 0)",
                                "(1, 70, 10, '2024', 'A', #3/3/2024#, -1, 77, 4, 20, 300, 0)",
                                "(1, 70, 13, '2024', 'A', #3/3/2024#, -1, 77, 0, 5, 0, 0)"})
            Exec(QStringLiteral("INSERT INTO IrriRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, PumpID, "
                                "Hours, AppRate, TotOp, TotCst) VALUES ") + QLatin1String(row));
        // A machinery record of the job with its operator, and the job's notes.
        Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method) VALUES (1, 88, 'Pump start')"));
        Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MethodID, "
                            "WorkRecsKey) VALUES (1, 70, 10, '2024', 'A', #3/3/2024#, -1, 88, 701)"));
        Exec(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, ClientID) VALUES (9, 'Kim', 1)"));
        Exec(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID) VALUES (1, 701, 9)"));
        Exec(QStringLiteral("INSERT INTO JobNotes (ClientID, JobNo, Notes) VALUES (1, 70, 'Open the east valve first')"));
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ResetReportOwners();
        TVekDataFixture::TearDown();
    }
    QStringList Column(const char *Name) const { return Recorder->ByName.value(QString::fromLatin1(Name)); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

TEST_F(IrrigationWorkSheetTest, SummedLinesPagesPerFarmAndTheFooterChain)
{
    Recorder->Shot = QStringLiteral("irrigation-worksheet.png");
    IrrigationWorkSheet::PreviewIrrigationWorkSheet(70, false);
    Recorder->Shot.clear();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Pages.size(), 2);
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    EXPECT_EQ(Column("dbPdk"), (QStringList{"Top", "Vines"}));
    EXPECT_EQ(Column("dbPump"), (QStringList{Pump, Pump}));
    // The paddock's arable area once, however many rows it has.
    EXPECT_EQ(Column("dbArea"), (QStringList{"90.0", "18.0"}));
    EXPECT_EQ(Column("dbHours"), (QStringList{"10.0", "0.0"}));
    EXPECT_EQ(Column("dbTotalOutPut"), (QStringList{"300.0", "0.0"}));
    EXPECT_EQ(Column("dbTotalmm"), (QStringList{"20.0", "5.0"}));
    // Per hour: 300 / 10 and 20 / 10; no hours, nothing.
    EXPECT_EQ(Column("lblOutputPerHourValue"), QStringList{"30.0"});
    EXPECT_EQ(Column("lblMMPerHourValue"), QStringList{"2.0"});
    const QString day = SysUtils::FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"), SysUtils::EncodeDate(2024, 3, 3));
    EXPECT_EQ(Column("lblJobDate").value(0), day);
    EXPECT_EQ(Column("lblHeading").size(), 2);
    // Each farm's footer: machinery and the operator, the notes; no manual tasks.
    EXPECT_EQ(Column("MachineryBandValue"), (QStringList{"Pump start.", "Pump start."}));
    EXPECT_EQ(Column("OperatorBandValue"), (QStringList{"Kim.", "Kim."}));
    EXPECT_EQ(Column("NotesBandValue").value(0), QStringLiteral("Open the east valve first"));
    EXPECT_TRUE(Column("ManualBandCaption").isEmpty());
    EXPECT_TRUE(Column("lblTotalOutput").value(0).startsWith(QStringLiteral("Total Output(")));

    // By paddock: a group (and a page) per paddock, here the same two.
    IrrigationWorkSheet::PreviewIrrigationWorkSheet(70, true);
    EXPECT_EQ(Recorder->Pages.size(), 2);
    // A job number of 0 does nothing.
    IrrigationWorkSheet::PreviewIrrigationWorkSheet(0, false);
    EXPECT_EQ(Recorder->Calls, 2);
}

} // namespace
