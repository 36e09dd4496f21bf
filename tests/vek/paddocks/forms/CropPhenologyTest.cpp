// The crop phenology screen: where it starts, "&Apply" to every planting of the crop, a row edited without a date
// dated today, only changed plantings written back (an emptied stage as no stage), Cancel, the note without crops,
// and the single-planting routine of the area page.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/forms/CropPhenology.h"
#include "vek/paddocks/forms/PaddocksForms.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/shell/ScafoldCommands.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace CF = CroppingFixture;

namespace {

// Stage IDs that SetUp stores in the stage tables. They reappear as the middle column of the
// expected rows, so "1|3|2024-10-03" is planting 1 at Flowering.
constexpr int Budburst = 2, Flowering = 3, Veraison = 4;

// Drives the real screen against the fixture database without user input. SetUp seeds three
// plantings and fixes the clock, Run replaces the modal loop with a test's own steps, and
// Plantings reads back what reached PerennialCrops. Tests therefore judge both the working rows
// while the screen is open and the stored rows after it closes.
class CropPhenologyTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::Build();
        // Shiraz plantings 1 (rootstock A) and 2 (rootstock B) on Vines, a barley planting 3 on Creek.
        Exec(QStringLiteral("UPDATE PerennialCrops SET Rootstock = 'A', GrowthID = %1, GrowthIDLastUpdated = "
                            "#9/1/2024# WHERE AutoRecID = 1")
                 .arg(Budburst));
        // The values follow the column order of the INSERT below. Planting 2 has no stage, and
        // planting 3 has one but no date, so untouched they read "2|-|-" and "3|2|-".
        const QString plantings[] = {
            QStringLiteral("2, 1, %1, %2, %3, 4, 'B', NULL").arg(CF::PdkVines).arg(CF::CropShiraz).arg(CF::VarietyShiraz),
            QStringLiteral("3, 1, %1, %2, NULL, 8, 'A', %3").arg(CF::PdkCreek).arg(CF::CropBarley).arg(Budburst)};
        for (const QString &values : plantings)
            Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, "
                                "Rootstock, GrowthID) VALUES (") +
                 values + QStringLiteral(")"));
        const std::pair<int, const char *> stages[] = {{Budburst, "Budburst"}, {Flowering, "Flowering"}, {Veraison, "Veraison"}};
        for (const auto &s : stages) {
            Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (%1, '%2')")
                     .arg(s.first)
                     .arg(QString::fromLatin1(s.second)));
            Exec(QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID, ClientID) VALUES (-999, %1, 1)").arg(s.first));
        }
        // "Now" is fixed at noon on 15 January 2025. The half day matters: a test expecting the
        // bare date also shows that the time of day is dropped.
        Registry::Entry<dbUtil::TClock>() = [] { return SysUtils::EncodeDate(2025, 1, 15) + 0.5; };
    }
    void TearDown() override
    {
        // The runner, the screens and the clock are set outside the fixture object and would carry
        // over into the next test. The runner from Run also holds references to locals that are
        // gone once Run has returned.
        KeyForms::SetModalRunner(nullptr);
        ScafoldCommands::ResetScreens();
        Registry::Entry<dbUtil::TClock>() = nullptr;
        TVekDataFixture::TearDown();
    }
    // Gives one "ID|stage|date" string per planting, with "-" for NULL. The ORDER BY keeps the
    // rows comparable with a fixed list.
    static QStringList Plantings()
    {
        return QueryRows(QStringLiteral("SELECT AutoRecID, GrowthID, Format(GrowthIDLastUpdated, 'yyyy-mm-dd') FROM "
                                        "PerennialCrops ORDER BY AutoRecID"));
    }
    static void Choose(QComboBox *Combo, int ID) { Combo->setCurrentIndex(Global::FindID(Combo, ID)); }
    // Shows the screen, runs Steps on it and returns the entry routine's result.
    bool Run(int CropID, int AutoRecID, const std::function<void(TfmCropGrowthStages *)> &Steps)
    {
        // Guards against a silent pass: if the routine returned without opening the screen, Steps
        // and all its expectations would be skipped.
        bool shown = false;
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TfmCropGrowthStages *>(Dialog);
            EXPECT_NE(form, nullptr);
            // Both returns of the lambda must have the same type for its return type to be
            // deduced, hence the cast to match result().
            if (!form)
                return int(QDialog::Rejected);
            shown = true;
            form->show();
            Steps(form);
            // The buttons clicked in Steps decide this value. The dialog is only shown, not
            // executed, so no event loop waits for a user.
            return form->result();
        });
        const bool result = CropPhenology::ShowCropPhenology(CropID, AutoRecID);
        EXPECT_TRUE(shown);
        return result;
    }
};

TEST_F(CropPhenologyTest, StartsOnTheCropAndPlanting)
{
    const struct {
        int CropID, AutoRecID;
        QString Crop;
        // The AutoRecID the query must stand on once the screen is open.
        int Row;
    } cases[] = {
        {-1, -1, "Barley", 3},
        {CF::CropShiraz, 2, "Shiraz", 2},
        {CF::CropShiraz, 3, "Shiraz", 1}, // a planting of another crop: the crop's first
        {999, 2, "Barley", 3},            // a crop not listed: the first crop
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Crop.toStdString() + " " + std::to_string(c.CropID));
        EXPECT_FALSE(Run(c.CropID, c.AutoRecID, [&](TfmCropGrowthStages *Form) {
            EXPECT_EQ(Form->cbCrops->currentText(), c.Crop);
            EXPECT_EQ(Form->qry()->FieldByName("AutoRecID")->AsInteger(), c.Row);
            EXPECT_TRUE(Form->grdPerennials->isEnabled());
            Form->btnCancel->click();
        }));
    }
    // The menu reaches the screen by name.
    PaddocksForms::Register(ScafoldCommands::RegisterScreen);
    EXPECT_TRUE(ScafoldCommands::ScreenAvailable(QStringLiteral("ShowCroppedAreasStatus")));
    KeyForms::SetModalRunner([](QDialog *Dialog) {
        auto *form = qobject_cast<TfmCropGrowthStages *>(Dialog);
        // A failed cast yields an empty string, so the comparison fails instead of dereferencing
        // null.
        EXPECT_EQ(form ? form->cbCrops->currentText() : QString(), "Barley");
        return int(QDialog::Rejected);
    });
    // The list carries the crop and planting IDs; a rejected dialog comes back as a QVariant
    // holding false.
    EXPECT_EQ(ScafoldCommands::OpenScreen(QStringLiteral("ShowCropPhenology"), {-1, -1}), QVariant(false));
}

TEST_F(CropPhenologyTest, ApplySetsEveryPlantingOfTheCrop)
{
    EXPECT_TRUE(Run(CF::CropShiraz, -1, [&](TfmCropGrowthStages *Form) {
        Form->dDefaultDate->setDate(QDate(2024, 10, 3));
        // Without a stage nothing happens.
        Form->btnApply->click();
        // Edits are flagged in a work table while the screen is open, so a date alone must leave
        // no row flagged.
        EXPECT_EQ(QueryRows("SELECT Count(*) FROM CropPhenologyWork WHERE RecordModified <> 0", true), QStringList{"0"});
        Choose(Form->cbGSCrop, Flowering);
        Form->btnApply->click();
        EXPECT_EQ(Form->qry()->RecordCount(), 2);
        // The grid shows the stage's name, although the row stores its ID.
        EXPECT_EQ(Form->grdPerennials->CellText(Form->grdPerennials->model()->index(0, 4)), "Flowering");
        Form->btnOK->click();
    }));
    // Both Shiraz plantings take stage 3 and the chosen date, including planting 2, which had
    // neither. Barley planting 3 keeps stage 2 and no date.
    EXPECT_EQ(Plantings(), (QStringList{"1|3|2024-10-03", "2|3|2024-10-03", "3|2|-"}));
}

TEST_F(CropPhenologyTest, OnlyEditedPlantingsAreWritten)
{
    EXPECT_TRUE(Run(CF::CropShiraz, 2, [&](TfmCropGrowthStages *Form) {
        // The same query object serves the screen after the crop changes, so this pointer stays
        // usable below.
        TovQuery *q = Form->qry();
        // Planting 2: a stage without a date is dated today.
        q->Edit();
        q->FieldByName("GrowthID")->SetAsInteger(Veraison);
        q->Post();
        EXPECT_EQ(q->FieldByName("GrowthIDLastUpdated")->AsDateTime(), SysUtils::EncodeDate(2025, 1, 15));
        // Planting 3: the stage emptied, the date given.
        Choose(Form->cbCrops, CF::CropBarley);
        // ASSERT leaves only this lambda. It prevents the edits below from landing on the wrong
        // planting, and as OK is then not clicked, Run's result fails too.
        ASSERT_EQ(q->FieldByName("AutoRecID")->AsInteger(), 3);
        q->Edit();
        q->FieldByName("GrowthID")->Clear();
        q->FieldByName("GrowthIDLastUpdated")->SetAsDateTime(SysUtils::EncodeDate(2024, 9, 20));
        // Left pending: closing the screen posts it.
        // Planting 1 is changed elsewhere meanwhile and was not touched here.
        Exec(QStringLiteral("UPDATE PerennialCrops SET GrowthID = %1 WHERE AutoRecID = 1").arg(Veraison));
        Form->btnOK->click();
    }));
    // Planting 1 is the telling row: its work copy still held stage 2, so writing back every row
    // would have undone the outside change to 4. Planting 3 keeps the date entered by hand rather
    // than today's.
    EXPECT_EQ(Plantings(), (QStringList{"1|4|2024-09-01", "2|4|2025-01-15", "3|-|2024-09-20"}));
}

TEST_F(CropPhenologyTest, CancelWritesNothing)
{
    // Taken before the screen opens, so the comparison also covers the plantings of the other
    // crop.
    const QStringList before = Plantings();
    EXPECT_FALSE(Run(CF::CropShiraz, -1, [&](TfmCropGrowthStages *Form) {
        // Apply really changes the work rows first; otherwise Cancel would have nothing to
        // discard.
        Choose(Form->cbGSCrop, Veraison);
        Form->btnApply->click();
        Form->btnCancel->click();
    }));
    EXPECT_EQ(Plantings(), before);
}

TEST_F(CropPhenologyTest, NoCropsGiveANote)
{
    // The plantings are not deleted here; emptying the crop list is enough to bring up the note.
    Exec(QStringLiteral("DELETE FROM CropNames"));
    KeyForms::SetModalRunner([](QDialog *) {
        ADD_FAILURE() << "no screen expected";
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(CropPhenology::ShowCropPhenology(-1, -1));
    // ASSERT, because indexing an empty list below would abort the run.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, "Please Note");
    EXPECT_EQ(Shell.Messages[0].Text, "You have no Perennial Crop Items defined.\n\nPlease configure at least one "
                                      "Perennial Crop via the Configuration menu before proceeding.");
}

TEST_F(CropPhenologyTest, StageOfOnePlanting)
{
    // Works directly on the table by AutoRecID, without the screen. The 0.75 makes the time 18:00,
    // and planting 1 of the same crop must stay as it was.
    CropPhenology::SetPerennialGrowthStage(2, Veraison, SysUtils::EncodeDate(2024, 10, 3) + 0.75);
    EXPECT_EQ(Plantings(), (QStringList{"1|2|2024-09-01", "2|4|2024-10-03", "3|2|-"}));
    // Plantings formats the date only and would hide a leftover 18:00, so the time is read
    // separately and must be midnight.
    EXPECT_EQ(QueryRows("SELECT Format(GrowthIDLastUpdated, 'hh:nn') FROM PerennialCrops WHERE AutoRecID = 2"),
              QStringList{"00:00"});
}

} // namespace
