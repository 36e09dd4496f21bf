// The batch and location picker on a herbicide line of 150 units with batches and stores tracked: the rows
// offered with their stock, the new row proposing what is left, the totals, the questions at OK and for an
// incomplete row, unspecified batches stored as null, and Cancel putting the rows back.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/inventory/InvStock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

constexpr int BatchKey = 801, Herbicide = 301, Litre = 6;
const TDateTime BatchJobDay = 45453;

class PickBatchNosFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TInventoryBatchNoTracking *rules = BatchNoTracking::CreateInventoryBatchNoTracking(false);
        rules->Mandatory = true;
        rules->Chemicals.Herbicide.Mandatory = true;
        ProgramOptions::Flags().InvLocationTracking = true;
        ProgramOptions::Flags().Inventory = true;
        Exec(
            QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, UserDefined) "
                           "VALUES (6, 'L', 'litres', 'L', 1000, True, False, False)"));
        Units::RefreshUnitsList();
        Exec(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, ChemType) VALUES (1, 301, "
                            "'Glyphosate', 2, 'H')"));
        ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 3, 'Shed')"));
        ExecValues(
            QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, BatchNo, LocID, Purchase) "
                           "VALUES (1, 301, 45400, 100, 'G-17', 3, -1), (1, 301, 45401, 80, 'G-18', 3, -1)"));
        ExecValues(
            QStringLiteral("INSERT INTO ChemRecsBatchWork (ClientID, BatchID, BatchNo, LocID, Quantity, BatchPC) "
                           "VALUES (1, 801, 'G-17', 3, 100, 66.6666666666667), (1, 802, NULL, NULL, 5, 100)"),
            QStringLiteral("VekWorkLocal"));
    }
    void TearDown() override
    {
        ProgramOptions::Flags().InvLocationTracking = false;
        ProgramOptions::Flags().Inventory = false;
        BatchNoTracking::FreeInventoryBatchNoTracking();
        Units::DestroyUnitsList();
        TVekDataFixture::TearDown();
    }
    static bool Show(const std::function<void(TPickBatchNosForm &)> &Step, QString &Text)
    {
        QTimer::singleShot(0, [Step] {
            auto *form = qobject_cast<TPickBatchNosForm *>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            Step(*form);
            if (QApplication::activeModalWidget() == form)
                form->btCancel()->click();
        });
        return PickBatchNos::ShowPickBatchNumbers(BatchKey, Herbicide, Text, BatchJobDay, 2, 150, Litre, Litre);
    }
    static QStringList Rows()
    {
        return QueryRows(QStringLiteral("SELECT BatchID, BatchNo, LocID, Quantity FROM ChemRecsBatchWork ORDER BY "
                                        "BatchID, Quantity DESC"),
                         true);
    }
};

TEST_F(PickBatchNosFormTest, TheNewRowTakesWhatIsLeftAndOkStoresTheSplit)
{
    QString text;
    EXPECT_TRUE(Show(
        [](TPickBatchNosForm &Form) {
            EXPECT_EQ(Form.windowTitle(), QStringLiteral("Pick Batch Numbers and Locations"));
            ASSERT_EQ(Form.Lookup.size(), 2);
            EXPECT_EQ(Form.Lookup[1].Display, QStringLiteral("G-18 / Shed"));
            EXPECT_DOUBLE_EQ(Form.Lookup[1].SOH, 80);
            EXPECT_EQ(Form.stTotQty->text(), QStringLiteral("100 L "));
            EXPECT_EQ(Form.stTotQty->styleSheet(), QStringLiteral("color: red"));
            TovTable *t = Form.tbPickRecs();
            // The stored row shows its batch's stock at the job day.
            EXPECT_EQ(t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->AsString(),
                      QStringLiteral("G-17 / Shed"));
            EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("SOH"))->AsFloat(), 100);
            EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("NewSOH"))->AsFloat(), 0);
            t->Append();
            EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("Quantity"))->AsFloat(), 50);
            EXPECT_NEAR(t->FieldByName(QStringLiteral("BatchPC"))->AsFloat(), 33.3333333, 1e-6);
            t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->SetAsString(QStringLiteral("G-18 / Shed"));
            EXPECT_EQ(t->FieldByName(QStringLiteral("BatchNo"))->AsString(), QStringLiteral("G-18"));
            EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("NewSOH"))->AsFloat(), 30);
            t->Post();
            EXPECT_EQ(Form.stTotQty->styleSheet(), QString());
            if (const QString dir = qEnvironmentVariable("VEK_SHOT_DIR"); !dir.isEmpty())
                Form.grab().save(dir + QStringLiteral("/batch-picker.png"));
            Form.OK()->click();
        },
        text));
    EXPECT_EQ(text, QStringLiteral("(Multiple)"));
    EXPECT_EQ(Rows(), (QStringList{"801|G-17|3|100", "801|G-18|3|50", "802|-|-|5"}));
}

TEST_F(PickBatchNosFormTest, QuestionsAtOkAndForAnIncompleteRowAndCancelPutsTheRowsBack)
{
    QString text;
    // Totals short of the line: asked, No keeps the picker open; then Cancel.
    Shell.MessageAnswers = {7};
    EXPECT_FALSE(Show(
        [this](TPickBatchNosForm &Form) {
            Form.tbPickRecs()->Edit();
            Form.tbPickRecs()->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(120);
            Form.OK()->click();
            EXPECT_TRUE(Form.isVisible());
            ASSERT_FALSE(Shell.Messages.isEmpty());
            EXPECT_TRUE(Shell.Messages.last().Text.startsWith(
                QStringLiteral("The Total Quantity specified for this Item does not equal 150.000 L")));
        },
        text));
    // Other lines' rows keep the open picker's marks until the next OK.
    EXPECT_EQ(Rows(), (QStringList{"801|G-17|3|100", "802|Un-specified|-2|5"}));
    // A row without batch or store for an actual: asked; Yes keeps it, and it is stored as null after OK.
    Shell.MessageAnswers = {6, 6};
    EXPECT_TRUE(Show(
        [](TPickBatchNosForm &Form) {
            Form.tbPickRecs()->Append();
            Form.tbPickRecs()->Post();
            Form.OK()->click();
        },
        text));
    EXPECT_TRUE(Shell.Messages.at(Shell.Messages.size() - 1).Text.contains(QStringLiteral("Do you wish to continue?")));
    EXPECT_EQ(Rows(), (QStringList{"801|G-17|3|100", "801|-|-|50", "802|-|-|5"}));
}

} // namespace

// Seed batches of a company recording seed details: the percentage gives way to the seed count, germination,
// variety code and release status; a variety code must be two letters and two digits (or empty), typed in any
// case. Other kinds never show the seed columns.
TEST_F(PickBatchNosFormTest, SeedBatchesShowTheSeedDetailsAndCheckTheVarietyCode)
{
    CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
    auto restore = qScopeGuard([] { CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, false); });
    constexpr int Variety = 51;
    const auto titles = [](TPickBatchNosForm &Form) {
        QStringList shown;
        for (int c = 0; c < Form.TheGrid()->ColumnCount(); ++c)
            shown << Form.TheGrid()->ColumnField(c)->FieldName();
        return shown.join(u',');
    };
    QString text;
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TPickBatchNosForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        seen << titles(*form);
        TovTable *t = form->tbPickRecs();
        t->Append();
        for (const char *code : {"A1B2", "ab12"}) {
            t->FieldByName(QStringLiteral("VarietyCode"))->SetText(QLatin1String(code));
            seen << t->FieldByName(QStringLiteral("VarietyCode"))->AsString() +
                        (Global::PostIfEditing(t) ? QStringLiteral(" posted") : QStringLiteral(" refused"));
            if (!Global::IsEditOrInsert(t))
                break;
        }
        form->OK()->click();
    });
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(PickBatchNos::ShowPickBatchNumbers(803, Variety, text, BatchJobDay, InvStock::ikSeed, 50, Litre, Litre));
    QStringList notes;
    for (const auto &m : Shell.Messages)
        if (m.Text.startsWith(QLatin1String("Invalid")))
            notes << m.Text;
    EXPECT_EQ(seen, (QStringList{"BatchNoAndLocationDisplay,SOH,Quantity,NewSOH,SeedCount,Germination,ReleaseStatus,"
                                 "VarietyCode",
                                 "A1B2 refused", "AB12 posted"}));
    EXPECT_EQ(notes, QStringList{"Invalid Variety Code format.\n\nFormat should be AA99"});
    EXPECT_EQ(
        QueryRows(QStringLiteral("SELECT Quantity, VarietyCode FROM ChemRecsBatchWork WHERE BatchID = 803"), true),
        QStringList{"50|AB12"});
    // A chemical's batches keep the percentage and no seed columns.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TPickBatchNosForm *>(QApplication::activeModalWidget());
        ASSERT_TRUE(form);
        seen << titles(*form);
        form->btCancel()->click();
    });
    PickBatchNos::ShowPickBatchNumbers(BatchKey, Herbicide, text, BatchJobDay, 2, 150, Litre, Litre);
    EXPECT_EQ(seen.last(), QStringLiteral("BatchNoAndLocationDisplay,SOH,Quantity,BatchPC,NewSOH"));
}

// The drop-down lists each batch and store with its dates and stock; a batch held in two stores is two rows, and
// choosing one takes that store's batch, location and stock.
TEST_F(PickBatchNosFormTest, TheDropDownIsKeyedByBatchAndStore)
{
    ExecValues(QStringLiteral("INSERT INTO HarDsLst (ClientID, HarvDestID, Destination) VALUES (1, 4, 'Barn')"));
    ExecValues(QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, BatchNo, LocID, Purchase) "
                              "VALUES (1, 301, 45402, 7, 'G-17', 4, -1)"));
    QString text;
    QStringList seen;
    Show(
        [&](TPickBatchNosForm &Form) {
            TovTable *t = Form.tbPickRecs();
            const TDBGrid::TLookupCombo *lookup = Form.TheGrid()->LookupComboAt(Form.TheGrid()->model()->index(0, 0));
            ASSERT_NE(lookup, nullptr);
            seen << lookup->KeyFields.join(u';') << lookup->Titles.join(u'|');
            for (const TDBGrid::TLookupRow &row : lookup->Rows)
                seen << row.Key.value(0).toString() + u'@' + row.Key.value(1).toString() + u' ' +
                            row.Columns.join(u'|');
            seen << QString::number(Form.TheGrid()->CurrentLookupRow(*lookup));
            Form.TheGrid()->ChooseLookupRow(QStringLiteral("BatchNoAndLocationDisplay"), 0);
            seen << t->FieldByName(QStringLiteral("BatchNo"))->AsString() + u'|' +
                        t->FieldByName(QStringLiteral("LocID"))->AsString() + u'|' +
                        t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->AsString() + u'|' +
                        t->FieldByName(QStringLiteral("SOH"))->AsString();
        },
        text);
    // In the order of batch and store name; the stored row is the second.
    EXPECT_EQ(seen, (QStringList{"BatchNo;LocID",
                                 "Batch Number and Location|Date of Expiry|Date of Manufacture|Stock On Hand",
                                 "G-17@4 G-17 / Barn|||7 L", "G-17@3 G-17 / Shed|||100 L", "G-18@3 G-18 / Shed|||80 L",
                                 "1", "G-17|4|G-17 / Barn|7"}));
}
