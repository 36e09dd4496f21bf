// The breed value definition dialog offscreen: the export name following the long name, the checks of OK in their
// order (a name clash letter case ignored, empty fields, the range), the save's two tables (one transaction, a
// fault at the breeds leaving both as they were), hostile names stored as typed, the three range questions with
// their re-marking, and the setup window's buttons opening it.

#include "tests/support/HostileNames.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovcont/RightEdit.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/traits/BreedValueDefs.h"
#include "vek/traits/forms/BreedValueEditForm.h"
#include "vek/traits/forms/SetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

class BreedValueEdit : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        UserCaps::SetUserIsAdmin(true);
        for (const char *row : {
                 "INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (7, 1, 'Merino')",
                 "INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (8, 1, 'Angus')",
                 "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, ShortName, DecimalPlaces, ApplyRange, "
                 "RangeFrom, RangeTo, Sex, IsCurrent, IsNotDeletable) VALUES (1, 40, 'Growth', 'GR', 1, 0, 0, 0, 'X', "
                 "-1, 0)",
                 "INSERT INTO SA_BreedValuesBreeds (BreedValueID, BreedID) VALUES (40, 7)",
             })
            Exec(QString::fromLatin1(row));
        for (const auto &[animal, rate, mark] : {std::tuple(1, 1.0, "NULL"), std::tuple(2, 5.0, "NULL"),
                                                 std::tuple(3, 10.0, "0"), std::tuple(4, 20.0, "-1")})
            Exec(QStringLiteral("INSERT INTO SA_BreedValueRecs (ClientID, AnimalID, TheDate, BreedValueID, Rate, "
                                "IsValidBreedValue) VALUES (1, %1, 45000, 40, %2, %3)")
                     .arg(animal)
                     .arg(rate)
                     .arg(QLatin1String(mark)));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        UserCaps::SetUserIsAdmin(false);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    QStringList Shown() { return Shell.TakeMessageTexts(); }
    static QStringList Marks()
    {
        return QueryRows(QStringLiteral("SELECT AnimalID, IsValidBreedValue FROM SA_BreedValueRecs ORDER BY AnimalID"));
    }
    static TBVObj Stored(int ID)
    {
        TBVObj b;
        BreedValueDefs::LoadBreedValue(ID, b);
        return b;
    }
};

TEST_F(BreedValueEdit, AnAddedBreedValueIsCheckedAndSavedWithItsBreeds)
{
    TBVObj fresh;
    TfmBreedValue f(true, fresh);
    EXPECT_EQ(f.pnlTitle->text(), QStringLiteral("Add Breed Value"));
    EXPECT_EQ(f.spnDecimalPlaces->value(), 1);
    EXPECT_TRUE(f.chkCurrent->isChecked());
    EXPECT_TRUE(f.chkDeletable->isChecked());
    EXPECT_FALSE(f.edtRangeFrom->isEnabled());
    // The export name follows the long name, whatever was typed there.
    f.edtExportName->setText(QStringLiteral("Typed"));
    f.edtLongName->setText(QStringLiteral("growth"));
    EXPECT_EQ(f.edtExportName->text(), QStringLiteral("growth"));
    // The checks in order: the clash (letter case ignored), an empty short name, the range.
    EXPECT_FALSE(f.CheckOK());
    f.edtLongName->setText(QStringLiteral("Fat Depth"));
    EXPECT_FALSE(f.CheckOK());
    f.edtShortName->setText(QStringLiteral("FD"));
    f.chkValidateOnImport->setChecked(true);
    EXPECT_TRUE(f.chkApplyRange->isChecked());
    f.edtRangeFrom->setText(QStringLiteral("2"));
    f.edtRangeTo->setText(QStringLiteral("2"));
    EXPECT_FALSE(f.CheckOK());
    EXPECT_EQ(Shown(), (QStringList{"Long Name \"growth\" already exists.\r\n\r\nPlease enter another name.",
                                    "\"Short Name\" must have a value.",
                                    "Invalid range entered\r\r\"Range To\" must be greater than \"Range From\"."}));
    // Unticking the range unticks the import check: equal bounds are then stored.
    f.chkApplyRange->setChecked(false);
    EXPECT_FALSE(f.chkValidateOnImport->isChecked());
    f.cbxSex->setCurrentText(QStringLiteral("Female"));
    f.lbxBreeds->item(0)->setCheckState(Qt::Checked); // Angus
    f.spnDecimalPlaces->setValue(3);
    SaveShot(&f, QStringLiteral("breed-value-definition.png"));
    ASSERT_TRUE(f.CheckOK());
    EXPECT_TRUE(Shown().isEmpty());
    ASSERT_GT(fresh.BreedValueID, 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LongName, ShortName, DecimalPlaces, ApplyRange, RangeFrom, RangeTo, Sex, "
                                       "ExportName, IsCurrent, IsNotDeletable, Comment, ValidateOnImport FROM "
                                       "SA_BreedValues WHERE BreedValueID = %1")
                            .arg(fresh.BreedValueID)),
              QStringList{"Fat Depth|FD|3|False|2|2|F|Fat Depth|True|True|-|False"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT BreedID FROM SA_BreedValuesBreeds WHERE BreedValueID = %1").arg(fresh.BreedValueID)),
              QStringList{"8"});
}

TEST_F(BreedValueEdit, HostileNamesAreStoredAsTypedAndAFaultAtTheBreedsLeavesBothTables)
{
    int n = 0;
    for (const QString &name : TestSupport::HostileNames()) {
        TBVObj b;
        b.LongName = name;
        b.ShortName = name;
        b.ExportName = name;
        b.Comment = name;
        b.Sex = QStringLiteral("B");
        BreedValueDefs::SaveBreedValue(b, {7});
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT LongName, ExportName, Comment FROM SA_BreedValues WHERE BreedValueID = %1")
                                .arg(b.BreedValueID)),
                  QStringList{SysUtils::LeftChars(name, 50) + "|" + SysUtils::LeftChars(name, 50) + "|" + name});
        EXPECT_TRUE(BreedValueDefs::BreedValueNameTaken(SysUtils::LeftChars(name, 50).toUpper(), -1));
        ++n;
    }
    ASSERT_GT(n, 0);
    const auto snapshot = [] {
        return QueryRows(QStringLiteral("SELECT * FROM SA_BreedValues ORDER BY BreedValueID")) +
               QueryRows(QStringLiteral("SELECT * FROM SA_BreedValuesBreeds ORDER BY BreedValueID, BreedID"));
    };
    const QStringList before = snapshot();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_BreedValuesBreeds BEGIN "
                                        "SELECT RAISE(ABORT, 'injected fault'); END"));
    TBVObj edited = Stored(40);
    edited.LongName = QStringLiteral("Growth Rate");
    EXPECT_ANY_THROW(BreedValueDefs::SaveBreedValue(edited, {7, 8}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(edited.BreedValueID, 40);
    // Through the dialog the failure reaches the error trap and the dialog stays open.
    TBVObj open = Stored(40);
    TfmBreedValue f(false, open);
    EXPECT_FALSE(f.CheckOK());
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("SaveBreedValue"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BreedValueEdit, TheRangeQuestionsReMarkTheRecords)
{
    // An edited value opens with its stored sex "X" as Both and its breed ticked.
    TBVObj b = Stored(40);
    {
        TfmBreedValue f(false, b);
        EXPECT_EQ(f.cbxSex->currentText(), QStringLiteral("Both"));
        EXPECT_EQ(f.lbxBreeds->item(1)->checkState(), Qt::Checked);
        // Switched on, 2 to 10: one inside unmarked and one inside invalid go valid, the two outside invalid.
        f.chkApplyRange->setChecked(true);
        f.edtRangeFrom->setText(QStringLiteral("2"));
        f.edtRangeTo->setText(QStringLiteral("10"));
        Shell.MessageAnswers = {7};
        EXPECT_FALSE(f.CheckOK());
        EXPECT_EQ(Shown(), QStringList{"Are you sure you want to set the status of 2 breed value records to valid and "
                                       "2 breed value records to invalid?"});
        // No: the definition stays saved (as Both), the records as they were.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Sex, ApplyRange FROM SA_BreedValues WHERE BreedValueID = 40")),
                  QStringList{"B|True"});
        EXPECT_EQ(Marks(), (QStringList{"1|-", "2|-", "3|False", "4|True"}));
        Shell.MessageAnswers = {6};
        EXPECT_TRUE(f.CheckOK());
        Shown();
        EXPECT_EQ(Marks(), (QStringList{"1|False", "2|True", "3|True", "4|False"}));
    }
    // Changed to 0 to 5: 10 goes invalid, 1 valid (the bound 5 is inside).
    b = Stored(40);
    {
        TfmBreedValue f(false, b);
        f.edtRangeFrom->setText(QStringLiteral("0"));
        f.edtRangeTo->setText(QStringLiteral("5"));
        Shell.MessageAnswers = {6};
        EXPECT_TRUE(f.CheckOK());
        EXPECT_EQ(Shown(), QStringList{"Are you sure you want to set 1 breed value records from valid to invalid and 1 "
                                       "breed value records from invalid to valid?"});
        EXPECT_EQ(Marks(), (QStringList{"1|True", "2|True", "3|False", "4|False"}));
        // Saved again with the same range: no question.
        EXPECT_TRUE(f.CheckOK());
        EXPECT_TRUE(Shown().isEmpty());
    }
    // Switched off: the marks are cleared after Yes.
    b = Stored(40);
    TfmBreedValue f(false, b);
    f.chkApplyRange->setChecked(false);
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(f.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"Are you sure you want to clear the status of 2 invalid and 2 valid breed value records?"});
    EXPECT_EQ(Marks(), (QStringList{"1|-", "2|-", "3|-", "4|-"}));
    // Off again with no marks: nothing asked.
    b = Stored(40);
    TfmBreedValue g(false, b);
    EXPECT_TRUE(g.CheckOK());
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(BreedValueEdit, TheSetupWindowsButtonsOpenTheEditor)
{
    QStringList titles;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = static_cast<TfmBreedValue *>(D);
        titles << f->pnlTitle->text();
        if (titles.size() == 1) {
            f->edtLongName->setText(QStringLiteral("Milk"));
            f->edtShortName->setText(QStringLiteral("MK"));
        }
        return f->CheckOK() ? 1 : 2;
    });
    TfmSetup form;
    form.pgcSetup->setCurrentIndex(3);
    form.btnAddBreedValue->click();
    ASSERT_NE(form.molBreedValues->currentItem(), nullptr);
    EXPECT_EQ(form.molBreedValues->currentItem()->text(), QStringLiteral("Milk"));
    form.btnEditBreedValue->click();
    EXPECT_EQ(titles, (QStringList{"Add Breed Value", "Edit Breed Value"}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
