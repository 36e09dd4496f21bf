// The monitoring readings of a delivery following its crop's items: rows added with 0 and removed with the item
// (several in a row too), typed values kept, none for a job of mixed crops; the picker showing each item's text,
// keeping what OK confirms and putting back what Cancel throws away.
#include "tests/vek/entry/HarvestJobFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"

#include "lib/ovdata/ovData.h"
#include "vek/entry/PickHarvMon.h"
#include "vek/entry/panels/PickHarvMonForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace CF = CroppingFixture;
using namespace PickHarvMon;

namespace {

const QString Work = QStringLiteral("VekWorkLocal");
constexpr int Delivery = 901;

class HarvMonTest : public THarvestJobFixture {
protected:
    void SetUp() override
    {
        THarvestJobFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO HarvMonMaster (HarvMonId, Item, ClientID) VALUES (1, 'Protein', 1), "
                                  "(2, 'Moisture', 1), (3, 'Screenings', 1), (4, 'Test Weight', 1)"));
        Select({1, 2, 3, 99});
    }
    void Select(const QList<int> &Items)
    {
        Exec(QStringLiteral("DELETE FROM HarvMonSel"));
        for (int id : Items)
            Exec(QStringLiteral("INSERT INTO HarvMonSel (ClientID, CropID, HarvMonId) VALUES (1, %1, %2)")
                     .arg(CF::CropWheat)
                     .arg(id));
    }
    static QStringList Rows()
    {
        return QueryRows(QStringLiteral("SELECT HarvMonId, MonItemValue FROM HarvRecsMonWork WHERE HarvRecsKey = 901 "
                                        "ORDER BY HarvMonId"),
                         true);
    }
};

TEST_F(HarvMonTest, TheRowsFollowTheCropsItemsAndKeepTypedValues)
{
    // A selection naming no master item gives no row.
    ValidateHarvMonItems(Delivery, CF::CropWheat);
    EXPECT_EQ(Rows(), (QStringList{"1|0", "2|0", "3|0"}));
    ExecValues(QStringLiteral("UPDATE HarvRecsMonWork SET MonItemValue = 11.5 WHERE HarvMonId = 1"), Work);
    // Two items that follow each other dropped, one added; another delivery is left alone.
    ExecValues(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (902, 2, 7)"),
               Work);
    Select({1, 4});
    ValidateHarvMonItems(Delivery, CF::CropWheat);
    EXPECT_EQ(Rows(), (QStringList{"1|11.5", "4|0"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HarvMonId FROM HarvRecsMonWork WHERE HarvRecsKey = 902"), true),
              QStringList{"2"});
    // Areas of different crops (-1) keep no readings.
    ValidateHarvMonItems(Delivery, -1);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(HarvMonTest, ThePickerKeepsWhatOkConfirmsAndCancelPutsTheRowsBack)
{
    ExecValues(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) VALUES (901, 1, "
                              "11.5), (901, 4, 3)"),
               Work);
    const auto show = [](const std::function<void(TPickHarvMonForm &)> &Step) {
        QTimer::singleShot(0, [Step] {
            auto *form = qobject_cast<TPickHarvMonForm *>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            Step(*form);
            if (QApplication::activeModalWidget() == form)
                form->btCancel()->click();
        });
        return ShowPickHarvMon(Delivery, CF::CropWheat);
    };
    const auto type = [](TPickHarvMonForm &Form, double Value) {
        TovTable *t = Form.tbPickRecs();
        t->First();
        t->Edit();
        t->FieldByName(QStringLiteral("MonItemValue"))->SetAsFloat(Value);
    };
    // Cancel: the typed value and the opening's changes (4 gone, 2 and 3 added) are undone.
    EXPECT_FALSE(show([&](TPickHarvMonForm &Form) {
        EXPECT_EQ(Form.windowTitle(), QStringLiteral("Harvest Monitoring"));
        EXPECT_EQ(Form.tbPickRecs()->RecordCount(), 3);
        EXPECT_EQ(Form.tbPickRecs()->FieldByName(QStringLiteral("HarvMonId"))->DisplayText(),
                  QStringLiteral("Protein"));
        type(Form, 12);
        if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
            Form.grab().save(dir + QStringLiteral("/harvest-monitoring.png"));
    }));
    EXPECT_EQ(Rows(), (QStringList{"1|11.5", "4|3"}));
    // OK posts the pending value.
    EXPECT_TRUE(show([&](TPickHarvMonForm &Form) {
        type(Form, 12.25);
        Form.OK()->click();
    }));
    EXPECT_EQ(Rows(), (QStringList{"1|12.25", "2|0", "3|0"}));
}

} // namespace
