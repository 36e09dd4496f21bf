// Withholding periods per crop: rows follow the crops, the default period for new ones, edits posted on OK only.
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/lists/forms/PickWHPperCrop.h"

#include <QPushButton>

namespace {

// Runs the withholding period dialog twice for product 3001 and reads the table after each run. A
// handler given to Answer drives the open form, so it has to be registered before ShowWHPPerCrop
// is called. The handler copies what it sees into locals, which are checked once the call has
// returned.
class WHPPerCrop : public ConsumableDialogsFixture {};

TEST_F(WHPPerCrop, RowsFollowTheCropsAndEditsArePostedOnOK)
{
    for (const char *sql : {"INSERT INTO CropNames (CropID, CropName) VALUES (500, 'Wheat')",
                            "INSERT INTO CropNames (CropID, CropName) VALUES (501, 'Barley')",
                            // A row of a crop that was deleted since, and one kept with its own period.
                            "INSERT INTO ConsumablesWHPperCrop (ConID, CropID, WHP) VALUES (3001, 499, 3)",
                            "INSERT INTO ConsumablesWHPperCrop (ConID, CropID, WHP) VALUES (3001, 500, 28)",
                            "INSERT INTO ConsumablesWHPperCrop (ConID, CropID, WHP) VALUES (3002, 499, 9)"})
        Exec(QLatin1String(sql));
    // One number covers both keys and periods: 500 * 100 + 28 = 50028 for Wheat and 501 * 100 + 7
    // = 50107 for Barley give "2:100135". A leftover row of crop 499 would make the count 3, and a
    // posted 14 for Barley would give 100142.
    const QString rows = QStringLiteral("SELECT Count(*) & ':' & Sum(CropID * 100 + WHP) FROM ConsumablesWHPperCrop "
                                        "WHERE ConID = 3001");
    QStringList crops, titles;
    bool enabled = false;
    Answer<TPickWHPperCropForm>([&](TPickWHPperCropForm *form) {
        TovQuery *q = form->Query();
        for (q->First(); !q->Eof(); q->Next())
            crops << q->FieldByName(QStringLiteral("CropName"))->AsString();
        for (int c = 0; c < form->Grid()->ColumnCount(); ++c)
            titles << form->Grid()->ColumnField(c)->DisplayLabel();
        enabled = form->Grid()->isEnabled();
        // The rows come sorted by crop name, so the first one is Barley, the crop that has just
        // received the default period.
        q->First();
        q->Edit();
        q->FieldByName(QStringLiteral("WHP"))->SetAsInteger(14);
        form->btCancel()->click();
    });
    EXPECT_FALSE(PickWHPperCrop::ShowWHPPerCrop(3001, QStringLiteral("Roundup"), 7));
    EXPECT_EQ(crops, QStringList({QStringLiteral("Barley"), QStringLiteral("Wheat")}));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Crop Name"), QStringLiteral("Registered~for Crop?"),
                                   QStringLiteral("Withholding~Period"), QStringLiteral("Maximum Rate"),
                                   QStringLiteral("Maximum~for Season")}));
    EXPECT_TRUE(enabled);
    // Barley added with the default period, the deleted crop's row gone, Cancel posted nothing.
    EXPECT_EQ(Scalar(rows), QStringLiteral("2:100135"));
    // Product 3002 also has a row for the deleted crop 499. It stays, because the clean-up covers
    // just the product being shown.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WHP FROM ConsumablesWHPperCrop WHERE ConID = 3002")), QStringLiteral("9"));

    Answer<TPickWHPperCropForm>([&](TPickWHPperCropForm *form) {
        TovQuery *q = form->Query();
        q->First();
        q->Edit();
        q->FieldByName(QStringLiteral("WHP"))->SetAsInteger(14);
        form->btOK()->click();
    });
    // Barley already has its row from the first run, so the default 7 passed here must not replace
    // the 14 posted by OK.
    EXPECT_TRUE(PickWHPperCrop::ShowWHPPerCrop(3001, QStringLiteral("Roundup"), 7));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WHP FROM ConsumablesWHPperCrop WHERE ConID = 3001 AND CropID = 501")),
              QStringLiteral("14"));
}

} // namespace
