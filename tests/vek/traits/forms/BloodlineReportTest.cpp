// The bloodline report on its prepared page, printed from the pedigree window: the details block of the report
// items (rows 13 units apart, "N/A" ages without a birth date), the fifteen memos filled by the tree items or
// reading "Unknown", the sex label, the boxes and memos at their places.

#include "tests/vek/traits/forms/RecordedReportFixture.h"
#include "tests/support/HostileNames.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "vek/StartupServices.h"
#include "vek/animals/forms/BloodlineForm.h"
#include "vek/traits/forms/BloodlineReport.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

class BloodlineReport_ : public TRecordedReportFixture {
protected:
    // The pedigree window's "Print..." for the animal.
    void Print(int AnimalID)
    {
        TfmBloodline f;
        f.LoadAndShow(AnimalID);
        Recorder->Calls = 0;
        f.btnPrint->click();
        ASSERT_EQ(Recorder->Calls, 1);
    }
    QString Printed(const char *Printable) const
    {
        return Recorder->Rows.empty() ? QString() : Recorder->Rows[0].value(QLatin1String(Printable));
    }
};

TEST_F(BloodlineReport_, TheBoxesAndTheDetailsBlock)
{
    for (int item : {0, 4})
        Bloodline::SetBloodlineItemShown(item, Bloodline::ilTree, true);
    for (int item : {0, 6, 7, 10, 12})
        Bloodline::SetBloodlineItemShown(item, Bloodline::ilReport, true);
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET Tattoo = 'TG' WHERE AnimalID = %1").arg(Grandson));
    // With VEK_SHOT_DIR set the page goes to a PDF there, to be looked at.
    if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
        Recorder->PdfFile = dir + QStringLiteral("/bloodline-report.pdf");
    Print(Grandson);
    Recorder->PdfFile.clear();
    EXPECT_EQ(Recorder->Title, QStringLiteral("Individual Animal Report - Bloodline"));
    ASSERT_EQ(Recorder->Rows.size(), 1u);
    // Visual ID and tattoo lines in every known box; the others "Unknown".
    EXPECT_EQ(Printed("mmAnimal"), VisualIDOf(Grandson) + "\nTG");
    EXPECT_EQ(Printed("mmSire1A"), VisualIDOf(Sire) + "\n");
    EXPECT_EQ(Printed("mmDam1A"), VisualIDOf(Daughter) + "\n");
    EXPECT_EQ(Printed("mmSire2B"), VisualIDOf(Sire) + "\n");
    EXPECT_EQ(Printed("mmDam2B"), VisualIDOf(Dam) + "\n");
    for (const char *memo : {"mmSire2A", "mmDam2A", "mmSire3A", "mmDam3D"})
        EXPECT_EQ(Printed(memo).trimmed(), QStringLiteral("Unknown")) << memo;
    EXPECT_EQ(Printed("lblSex"), QStringLiteral("Male"));
    // The details block: captions and values of the five report items, in order.
    const QStringList captions{"Visual ID", "Age in Years", "Age In Days", "Status", "NickName"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(Printed(qPrintable(QStringLiteral("qrl%1").arg(i, 2, 10, QLatin1Char('0')))), captions[i]);
    EXPECT_EQ(Printed("qrd00"), VisualIDOf(Grandson));
    EXPECT_EQ(Printed("qrd03"), QStringLiteral("Lost")); // the fixture's grandson is status 5
    EXPECT_TRUE(TestSupport::HostileNames().contains(Printed("qrd04")));
    EXPECT_NE(Printed("qrd01"), QStringLiteral("N/A"));
    EXPECT_TRUE(Printed("qrd02").toInt() > 0);

    // Without a birth date: both ages "N/A"; an animal without ancestors: fourteen "Unknown".
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET BirthDate = NULL WHERE AnimalID = %1").arg(Sold));
    Print(Sold);
    EXPECT_EQ(Printed("qrd01"), QStringLiteral("N/A"));
    EXPECT_EQ(Printed("qrd02"), QStringLiteral("N/A"));
    int unknown = 0;
    for (const auto &[name, text] : Recorder->Rows[0].toStdMap())
        if (name.startsWith(QLatin1String("mm")) && text.trimmed() == QLatin1String("Unknown"))
            ++unknown;
    EXPECT_EQ(unknown, 14);
    EXPECT_EQ(Printed("lblSex"), QStringLiteral("Female"));
}

TEST_F(BloodlineReport_, TheLayoutFollowsTheItems)
{
    for (int i = 0; i < Bloodline::ItemCount; ++i)
        Bloodline::SetBloodlineItemShown(i, Bloodline::ilReport, true);
    Bloodline::SetBloodlineItemShown(5, Bloodline::ilTree, true);
    TBloodlineNode root;
    root.Load(Daughter);
    auto form = T_StdListingForm::Create<TfmSARep_Bloodline>();
    form->Prepare(root);
    // Thirteen rows 13 units apart from 11.
    for (int i = 0; i < Bloodline::ItemCount; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        TQRPrintable *caption = form->Details->FindPrintable(QStringLiteral("qrl") + n);
        TQRPrintable *value = form->Details->FindPrintable(QStringLiteral("qrd") + n);
        ASSERT_NE(caption, nullptr) << i;
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(caption->Left(), 8);
        EXPECT_EQ(caption->Top(), 11 + 13 * i);
        EXPECT_EQ(value->Left(), 99);
        EXPECT_EQ(value->Width(), 150);
    }
    // The memos of the first two generations where the page has them; the others by their column.
    const struct {
        int Box, Left, Top;
    } places[] = {{0, 100, 246}, {1, 360, 119}, {2, 360, 375}, {3, 620, 55}, {14, 880, 471}};
    for (const auto &p : places) {
        EXPECT_EQ(form->Memos[p.Box]->Left(), p.Left) << p.Box;
        EXPECT_EQ(form->Memos[p.Box]->Top(), p.Top) << p.Box;
        EXPECT_EQ(form->Memos[p.Box]->Width(), 134);
    }
    EXPECT_EQ(form->Memos[0]->Name(), QStringLiteral("mmAnimal"));
    EXPECT_EQ(form->Memos[6]->Name(), QStringLiteral("mmDam2B"));
    EXPECT_EQ(form->Memos[13]->Name(), QStringLiteral("mmSire3D"));
    // The tree's date item in every known box.
    EXPECT_EQ(form->Memos[0]->Lines(), QStringList{SysUtils::DateToStr(root.BirthDate)});
}

} // namespace
