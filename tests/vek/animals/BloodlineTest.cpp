// The pedigree of one animal: its ancestry by side, the same animal on two lines kept, a stored loop of parent
// links stopped at the animal already on the line, loading stopped at four generations, the search among the
// ancestors, the item values (dates and ages only with a birth date) and the box text of the tree items.

#include "tests/vek/support/AnimalDataFixture.h"
#include "vek/animals/Bloodline.h"

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

class BloodlineTest : public TAnimalDataFixture {
protected:
    void SetUp() override
    {
        TAnimalDataFixture::SetUp();
        ConfigFiler::SetConfigDatabase(5, QStringLiteral("VekLocal"));
    }
    // "ID(sire,dam)" down the loaded tree.
    static QString Shape(const TBloodlineNode *Node)
    {
        if (!Node)
            return QStringLiteral("-");
        if (!Node->Sire && !Node->Dam)
            return QString::number(Node->AnimalID);
        return QStringLiteral("%1(%2,%3)").arg(Node->AnimalID).arg(Shape(Node->Sire.get()), Shape(Node->Dam.get()));
    }
};

TEST_F(BloodlineTest, TheAncestryByLineStoppedByLoopsAndAtFourGenerations)
{
    TBloodlineNode node;
    node.Load(Grandson);
    // The sire is on two lines (father and grandfather): both kept.
    EXPECT_EQ(Shape(&node), QStringLiteral("%1(%2,%3(%2,%4))").arg(Grandson).arg(Sire).arg(Daughter).arg(Dam));
    EXPECT_EQ(node.VisualID, VisualIDOf(Grandson));
    EXPECT_EQ(node.Sex, QStringLiteral("Male"));
    ASSERT_NE(node.FindNode(Dam), nullptr);
    EXPECT_EQ(node.FindNode(Dam)->VisualID, VisualIDOf(Dam));
    // Sire side first: the father, not the grandfather.
    EXPECT_EQ(node.FindNode(Sire), node.Sire.get());
    EXPECT_EQ(node.FindNode(Grandson), nullptr);
    EXPECT_EQ(node.FindNode(99999), nullptr);

    // A loop: A's sire is B, whose dam is A.
    node.Load(CycleA);
    EXPECT_EQ(Shape(&node), QStringLiteral("%1(%2,-)").arg(CycleA).arg(CycleB));

    // Six generations stored: four loaded.
    for (int g = 0; g < 6; ++g)
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, SireAID, MobID, PdkID) VALUES "
                            "(1, %1, 'LINE%1', 'M', %2, -99, -99)")
                 .arg(7000 + g)
                 .arg(g == 5 ? 0 : 7001 + g));
    node.Load(7000);
    EXPECT_EQ(Shape(&node), QStringLiteral("7000(7001(7002(7003,-),-),-)"));
}

TEST_F(BloodlineTest, ItemValuesAndTheTreeBoxText)
{
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET Tattoo = 'T9', OtherID = 'O9', Comments = 'Quiet' WHERE AnimalID = %1")
             .arg(Daughter));
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET BirthDate = NULL WHERE AnimalID = %1").arg(Neuter));
    TBloodlineNode daughter, neuter;
    daughter.Load(Daughter);
    neuter.Load(Neuter);
    ASSERT_GT(daughter.BirthDate, 0);
    EXPECT_EQ(daughter.ItemValue(2), QStringLiteral("O9"));
    EXPECT_EQ(daughter.ItemValue(4), QStringLiteral("T9"));
    EXPECT_EQ(daughter.ItemValue(5), SysUtils::DateToStr(daughter.BirthDate));
    EXPECT_EQ(daughter.ItemValue(6), SysUtils::FormatFloat(QStringLiteral("#.#"), daughter.Age));
    EXPECT_EQ(daughter.ItemValue(7), QString::number(daughter.AgeDays));
    EXPECT_EQ(daughter.ItemValue(10), QStringLiteral("Current"));
    EXPECT_EQ(daughter.ItemValue(11), QStringLiteral("Quiet"));
    for (int item : {5, 6, 7})
        EXPECT_TRUE(neuter.ItemValue(item).isEmpty()) << item;

    // No item on the tree: empty boxes; each shown item a line, an empty value too.
    EXPECT_TRUE(daughter.BoxText().isEmpty());
    Bloodline::SetBloodlineItemShown(0, Bloodline::ilTree, true);
    Bloodline::SetBloodlineItemShown(5, Bloodline::ilTree, true);
    Bloodline::SetBloodlineItemShown(4, Bloodline::ilReport, true);
    EXPECT_EQ(ConfigFiler::GetConfigBoolean(5, QStringLiteral("tVisual ID"), false), true);
    EXPECT_EQ(ConfigFiler::GetConfigBoolean(5, QStringLiteral("rTattoo"), false), true);
    EXPECT_FALSE(Bloodline::GetBloodlineItemShown(4, Bloodline::ilTree));
    EXPECT_EQ(daughter.BoxText(), VisualIDOf(Daughter) + "\r\n" + SysUtils::DateToStr(daughter.BirthDate) + "\r\n");
    EXPECT_EQ(neuter.BoxText(), VisualIDOf(Neuter) + "\r\n\r\n");
}

} // namespace
