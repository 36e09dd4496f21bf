// The breed index dialog offscreen: the element list (insert before the cursor, moves wrapping, delete never of
// the end marker, clear), the syntax check's boxes, the breed value menu by breeds and sex, the breeds and sex
// check, the save's three tables (a fault at the formula rows leaving all three as they were), a reloaded
// constant keeping two decimals, hostile names, and the setup window's buttons opening it.

#include "tests/support/HostileNames.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovcont/RightEdit.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/traits/BreedIndexDefs.h"
#include "vek/traits/forms/BreedFields.h"
#include "vek/traits/forms/BreedIndexEditForm.h"
#include "vek/traits/forms/SetupForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using BreedIndexDefs::TFormula;

class BreedIndexEdit : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::SetUserIsAdmin(true);
        // Breeds 7 Merino, 8 Angus. Values: 50 Growth (both sexes, both breeds), 51 Milk (females, both breeds),
        // 52 Wool (both sexes, Merino only), 53 Old (not current).
        for (const char *row : {
                 "INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (7, 1, 'Merino')",
                 "INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (8, 1, 'Angus')",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, Sex, IsCurrent) VALUES (1, 50, 'Growth', 'B', -1)",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, Sex, IsCurrent) VALUES (1, 51, 'Milk', 'F', -1)",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, Sex, IsCurrent) VALUES (1, 52, 'Wool', 'B', -1)",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, Sex, IsCurrent) VALUES (1, 53, 'Old', 'B', 0)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (50, 7)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (50, 8)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (51, 7)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (51, 8)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (52, 7)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (53, 7)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (53, 8)",
             })
            Exec(QString::fromLatin1(row));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        UserCaps::SetUserIsAdmin(false);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    QStringList Shown() { return Shell.TakeMessageTexts(); }
    static void Tick(TfmBreedIndex &F, const QString &Breed)
    {
        for (int i = 0; i < F.Fields->lbxBreeds->count(); ++i)
            if (F.Fields->lbxBreeds->item(i)->text() == Breed)
                F.Fields->lbxBreeds->item(i)->setCheckState(Qt::Checked);
    }
    static QStringList Menu(const TfmBreedIndex &F)
    {
        QStringList out;
        for (const QAction *a : F.pmBreedValues->actions())
            out << a->text();
        return out;
    }
    static QStringList Tables(int ID)
    {
        return QueryRows(QStringLiteral("SELECT LongName, ShortName, Sex, ExportName, Comment FROM SA_BreedIndexes WHERE "
                                        "BreedIndexID = %1")
                             .arg(ID)) +
               QueryRows(QStringLiteral("SELECT BreedID FROM SA_BreedIndexesBreeds WHERE BreedIndexID = %1 ORDER BY BreedID").arg(ID)) +
               QueryRows(QStringLiteral("SELECT [Order], ElementType, BreedValueID, [Value] FROM SA_BreedIndexesValues "
                                        "WHERE BreedIndexID = %1 ORDER BY [Order]")
                             .arg(ID));
    }
};

TEST(BreedIndexFormula, ElementsGoBeforeTheCursorWhichWrapsAndNeverDeletesTheEnd)
{
    TFormula f;
    EXPECT_EQ(f.Elements().size(), 1u);
    EXPECT_EQ(f.Selected(), 0);
    EXPECT_FALSE(f.CanDelete());
    f.Insert(7, 50, QStringLiteral(" Growth "));
    f.Insert(1);
    f.Insert(8, -1, QStringLiteral("2.5"));
    EXPECT_EQ(f.Line(), QStringLiteral("Growth + 2.5  "));
    EXPECT_EQ(f.Selected(), 3); // still the end marker
    EXPECT_EQ(f.Highlight(), std::make_pair(13, 1));
    // Right from the end marker wraps to the first element; left from the first to the end.
    f.MoveRight();
    EXPECT_EQ(f.Selected(), 0);
    EXPECT_EQ(f.Highlight(), std::make_pair(0, 6));
    f.MoveLeft();
    EXPECT_EQ(f.Selected(), 3);
    // On the constant: an insert goes before it, the cursor stays on it; its delete leaves the end selected.
    f.MoveLeft();
    f.Insert(5);
    EXPECT_EQ(f.Line(), QStringLiteral("Growth + ( 2.5  "));
    EXPECT_EQ(f.Elements()[size_t(f.Selected())].Text, QStringLiteral("2.5 "));
    EXPECT_EQ(f.Highlight(), std::make_pair(11, 3));
    ASSERT_TRUE(f.CanDelete());
    f.DeleteSelected();
    EXPECT_EQ(f.Line(), QStringLiteral("Growth + (  "));
    EXPECT_FALSE(f.CanDelete());
    EXPECT_EQ((std::vector<int>{7, 1, 5, 0}), f.Kinds());
    f.Clear();
    EXPECT_EQ(f.Line(), QStringLiteral(" "));
    EXPECT_FALSE(f.CanMove());
}

TEST_F(BreedIndexEdit, TheMenuFollowsTheBreedsAndSexAndTheChecksRefuseWhatDoesNotFit)
{
    TBVObj fresh;
    TfmBreedIndex f(true, fresh);
    EXPECT_EQ(f.pnlTitle->text(), QStringLiteral("Add Breed Index"));
    EXPECT_FALSE(f.btnValidate->isEnabled());
    EXPECT_TRUE(Menu(f).isEmpty());
    // Both breeds, sex Male: the values of both sexes covering both breeds; Female adds Milk; Both only both.
    Tick(f, QStringLiteral("Merino"));
    EXPECT_EQ(Menu(f), (QStringList{"Growth", "Wool"}));
    Tick(f, QStringLiteral("Angus"));
    f.Fields->cbxSex->setCurrentText(QStringLiteral("Male"));
    EXPECT_EQ(Menu(f), QStringList{"Growth"});
    f.Fields->cbxSex->setCurrentText(QStringLiteral("Female"));
    EXPECT_EQ(Menu(f), (QStringList{"Growth", "Milk"}));
    f.Fields->cbxSex->setCurrentText(QStringLiteral("Both"));
    EXPECT_EQ(Menu(f), QStringList{"Growth"});
    // The fresh formula: incomplete.
    f.Fields->edtLongName->setText(QStringLiteral("Profit"));
    f.Fields->edtShortName->setText(QStringLiteral("PR"));
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"The formula has the following error(s):\r\r1) Formula is incomplete.\r\n"});
    // Growth + Wool: the syntax passes (said when validated) but Wool covers only Merino.
    f.pmBreedValues->actions().at(0)->trigger();
    f.Insert(1);
    f.Insert(7, 52, QStringLiteral("Wool"));
    EXPECT_TRUE(f.btnValidate->isEnabled());
    f.btnValidate->click();
    EXPECT_EQ(Shown(), QStringList{"There are no errors in the formula"});
    f.pgcPages->setCurrentIndex(1);
    f.MoveRight();
    SaveShot(&f, QStringLiteral("breed-index-calculation.png"));
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"The following Breed Values used in the calculation do not apply to all breeds that "
                                   "have been specified for this Breed Index.\r\rWool "});
    // Growth + Milk on a Male index: Milk is for females.
    f.ClearFormula();
    EXPECT_FALSE(f.btnValidate->isEnabled());
    f.Fields->cbxSex->setCurrentText(QStringLiteral("Male"));
    f.Insert(7, 50, QStringLiteral("Growth"));
    f.Insert(4);
    f.Insert(7, 51, QStringLiteral("Milk"));
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"The following Breed Values used in the calculation does not apply to the sex that "
                                   "was specified for this Breed Index.\r\rMilk "});
    // No breed ticked.
    for (int i = 0; i < f.Fields->lbxBreeds->count(); ++i)
        f.Fields->lbxBreeds->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"Please select at least one breed which applies to this Breed Index"});
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(BreedIndexEdit, TheSaveWritesThreeTablesInOneTransactionAndAConstantKeepsTwoDecimals)
{
    const QString hostile = TestSupport::HostileNames().at(2);
    TBVObj fresh;
    {
        TfmBreedIndex f(true, fresh);
        f.Fields->edtLongName->setText(hostile);
        f.Fields->edtShortName->setText(QStringLiteral("H"));
        f.Fields->mmComment->setPlainText(hostile);
        Tick(f, QStringLiteral("Merino"));
        f.Insert(5);
        f.Insert(7, 50, QStringLiteral("Growth"));
        f.Insert(3);
        f.Insert(8, -1, QStringLiteral("1.234"));
        f.Insert(6);
        f.Insert(2);
        f.Insert(7, 52, QStringLiteral("Wool"));
        ASSERT_TRUE(f.CheckOK());
        EXPECT_TRUE(Shown().isEmpty()); // OK on a correct formula says nothing
    }
    ASSERT_GT(fresh.BreedValueID, 0);
    const QString name = SysUtils::LeftChars(hostile, 50);
    EXPECT_EQ(Tables(fresh.BreedValueID), (QStringList{name + "|H|M|" + name + "|" + hostile, "7", "0|5|-1|0",
                                                       "1|7|50|0", "2|3|-1|0", "3|8|-1|1.234", "4|6|-1|0",
                                                       "5|2|-1|0", "6|7|52|0"}));
    // Edited and saved again: the constant reloads as 1.23 and is stored so.
    TBVObj edited;
    edited.BreedValueID = fresh.BreedValueID;
    edited.Breeds.insert(QStringLiteral("Merino"), 7);
    {
        TfmBreedIndex f(false, edited);
        EXPECT_EQ(f.Fields->lbxBreeds->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(f.Formula().Line(), QStringLiteral("( Growth / 1.23 ) - Wool  "));
        ASSERT_TRUE(f.CheckOK());
    }
    EXPECT_EQ(Tables(fresh.BreedValueID).at(5), QStringLiteral("3|8|-1|1.23"));
    // A second index of that name is refused, letter case ignored.
    TBVObj another;
    TfmBreedIndex g(true, another);
    g.Fields->edtLongName->setText(name.toUpper());
    EXPECT_FALSE(g.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"Long Name \"" + name.toUpper() + "\" already exist.\r\n\r\nPlease enter another name."});

    // A fault at the formula rows: all three tables as they were, the error trap named.
    const QStringList before = Tables(fresh.BreedValueID);
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_BreedIndexesValues BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    TfmBreedIndex h(false, edited);
    h.Fields->edtShortName->setText(QStringLiteral("H2"));
    EXPECT_FALSE(h.CheckOK());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("SaveBreedIndex"));
    EXPECT_EQ(Tables(fresh.BreedValueID), before);
}

TEST_F(BreedIndexEdit, TheSetupWindowsButtonsOpenTheEditor)
{
    QStringList titles;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = static_cast<TfmBreedIndex *>(D);
        titles << f->pnlTitle->text();
        if (titles.size() == 1) {
            f->Fields->edtLongName->setText(QStringLiteral("Index"));
            f->Fields->edtShortName->setText(QStringLiteral("IX"));
            Tick(*f, QStringLiteral("Angus"));
            f->Insert(7, 50, QStringLiteral("Growth"));
            f->Insert(1);
            f->Insert(8, -1, QStringLiteral("3"));
        }
        return f->CheckOK() ? 1 : 2;
    });
    TfmSetup form;
    form.pgcSetup->setCurrentIndex(4);
    form.btnAddBreedIndex->click();
    ASSERT_NE(form.molBreedIndexes->currentItem(), nullptr);
    EXPECT_EQ(form.molBreedIndexes->currentItem()->text(), QStringLiteral("Index"));
    form.btnEditBreedIndex->click();
    EXPECT_EQ(titles, (QStringList{"Add Breed Index", "Edit Breed Index"}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
