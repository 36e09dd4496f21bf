// "Edit Breeding Information" offscreen on the animal fixture: the animal's rows in the work table with the breeds
// (names as users type them) offered by name, "Breeds..." refilling the offer, a refused composition keeping the
// window open with its problem shown, OK saving under the animal's business unit, and a failed save keeping the
// window open with the rows as typed while the stored rows stay as they were.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Screens.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/forms/BreedingForm.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

class BreedingForm_ : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        Exec(S("DELETE FROM QV_Breeds"));
        Exec(S("DELETE FROM SA_BreedInfo"));
        const QStringList names = TestSupport::HostileNames();
        for (int i = 0; i < 2; ++i)
            dbUtil::ExecBoundSQL(S("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (:I, 1, :N)"),
                                 {{S("I"), 50 + i}, {S("N"), names.value(i)}});
        Exec(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 50, 30)").arg(Grandson));
        Exec(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 51, 70)").arg(Grandson));
    }
    void TearDown() override
    {
        ScafoldCommands::RegisterScreen(S("ShowLSProduceConfig"), {});
        TRegisterFormFixture::TearDown();
    }
    static QStringList Stored()
    {
        return QueryRows(S("SELECT ClientID, AnimalID, BreedID, Percentage FROM SA_BreedInfo ORDER BY AnimalID, BreedID"));
    }
    static void SetRow(TfmBreeding &F, bool Append, const QVariant &Breed, const QVariant &Share)
    {
        if (Append)
            F.qryBreeds->Append();
        else
            F.qryBreeds->Edit();
        F.qryBreeds->FieldByName(S("BreedID"))->SetAsVariant(Breed);
        F.qryBreeds->FieldByName(S("Percentage"))->SetAsVariant(Share);
    }
};

TEST_F(BreedingForm_, TheRowsAreEditedCheckedAndSavedUnderTheAnimalsUnit)
{
    const QStringList names = TestSupport::HostileNames();
    TfmBreeding f(Grandson);
    f.show();
    EXPECT_EQ(f.windowTitle(), S("Edit Breeding Information"));
    // Largest share first; the breeds offered by name in name order.
    EXPECT_EQ(QueryRows(S("SELECT BreedID, Percentage FROM SA_BreedInfo"), true), (QStringList{S("51|70"), S("50|30")}));
    QStringList offered;
    for (const auto &item : f.grdBreeds->PickList(S("BreedID")))
        offered << item.Text + u'=' + item.Value.toString();
    QStringList expected{names.value(0) + S("=50"), names.value(1) + S("=51")};
    std::sort(expected.begin(), expected.end(), [](const QString &A, const QString &B) {
        return QString::compare(A, B, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()), QSet<QString>(expected.begin(), expected.end()));

    // "Breeds..." opens the breeds page of the produce lists, then offers the breed added there.
    QVariantList asked;
    ScafoldCommands::RegisterScreen(S("ShowLSProduceConfig"), [&](const QVariantList &Args) {
        asked = Args;
        Exec(S("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (52, 1, 'Added')"));
        return QVariant(true);
    });
    f.btnBreeds->click();
    EXPECT_EQ(asked, QVariantList{2});
    EXPECT_EQ(f.grdBreeds->PickList(S("BreedID")).size(), 3);

    // A refused composition: the problem shown under the window's caption, nothing stored.
    const QStringList before = Stored();
    SetRow(f, true, 52, 0);
    EXPECT_FALSE(f.Accept());
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("Percentage must be greater than zero")});
    EXPECT_EQ(Stored(), before);
    // 30, 69.5 and 0.5 pass; saved under the animal's unit through OK.
    f.qryBreeds->First();
    SetRow(f, false, 51, 69.5);
    f.qryBreeds->Post();
    f.qryBreeds->Last();
    SetRow(f, false, 52, 0.5);
    SaveShot(&f, "edit_breeding_information.png");
    f.btnOK->click();
    EXPECT_EQ(f.result(), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(QueryRows(S("SELECT ClientID, BreedID, Percentage FROM SA_BreedInfo WHERE AnimalID = %1 ORDER BY BreedID")
                            .arg(Grandson)),
              (QStringList{S("1|50|30"), S("1|51|69.5"), S("1|52|0.5")}));
}

TEST_F(BreedingForm_, AFailedSaveKeepsTheWindowOpenAndTheStoredRows)
{
    TfmBreeding f(Grandson);
    f.show();
    const QStringList before = Stored();
    RawSQL(ClientFile(), S("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_BreedInfo WHEN (SELECT COUNT(*) FROM "
                           "SA_BreedInfo WHERE AnimalID = %1) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END")
                               .arg(Grandson));
    f.qryBreeds->First();
    SetRow(f, false, 51, 60);
    f.qryBreeds->Post();
    f.qryBreeds->Last();
    SetRow(f, false, 50, 40);
    f.btnOK->click();
    EXPECT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join(u'|').contains(S("Save Breed Info"))) << Shell.TrapTexts().join(u'|').toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(QueryRows(S("SELECT BreedID, Percentage FROM SA_BreedInfo ORDER BY BreedID"), true),
              (QStringList{S("50|40"), S("51|60")}));
}

} // namespace
