// "Group Edit Details" from the register's Tools over the males it shows: the details the column records offer,
// the selection by click and Shift, "Update &Grid" with an empty and a typed value, the rank rule's refusals, the
// unsaved changes asked about on a change of detail, and the rows written column by column.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/StartupServices.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/forms/GroupEditForm.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/base/VekMessage.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/ScafoldForm.h"
#include "lib/ovglob/GlobalTools.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GroupEditForm_ : public TRegisterFormFixture {
protected:
    void TearDown() override
    {
        VekMessage::SetPresenter(nullptr);
        Main.reset();
        TRegisterFormFixture::TearDown();
    }
    // The program's wiring, every question answered Yes and kept in Asked, the register docked showing its males.
    TfmIARMain *RegisterOnMales()
    {
        StartupServices::Connect();
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Asked << R.Heading + u'|' + R.Text;
            return 6;
        });
        Main = std::make_unique<TScafoldForm>(nullptr, false);
        Main->RunMenuCommand(QStringLiteral("SARecord"));
        TfmIARMain *w = IARMainForm::Instance();
        w->ShowItem(AnimalRegister::stMales)->trigger();
        return w;
    }
    QStringList Asked;
    std::unique_ptr<TScafoldForm> Main;
};

TEST_F(GroupEditForm_, TheMalesNicknamesAndRanksAreEditedAndSaved)
{
    for (const auto &[name, caption, shown] :
         {std::tuple{"NickName", "Nickname", "True"}, std::tuple{"BirthRank", "Birth Rank", "True"},
          std::tuple{"MobCode", "Mob", "True"}, std::tuple{"Tattoo", "Tattoo", "False"}})
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(name), QLatin1String(caption),
                                             QLatin1String(shown), {}, {}, {});
    Exec("UPDATE SA_AllAnimals SET WeanRank = 3, BirthRank = NULL WHERE AnimalID = 1");
    TfmIARMain *w = RegisterOnMales();
    QStringList &asked = Asked;
    bool shown = false;
    KeyForms::SetModalRunner([&](QDialog *D) {
        // The notes viewer of the refused ranks is closed.
        auto *f = qobject_cast<TfmGroupEdit *>(D);
        if (!f)
            return 2;
        shown = true;
        QStringList captions;
        for (int i = 0; i < f->cbxDetails->count(); ++i)
            captions << f->cbxDetails->itemText(i);
        EXPECT_EQ(captions, (QStringList{"Birth Rank", "Nickname", "Draft", "Set"}));
        f->cbxDetails->setCurrentIndex(1);
        EXPECT_EQ(f->Detail(), QStringLiteral("NICKNAME"));
        // The register shows the other business unit's male too.
        EXPECT_EQ(f->RowCount(), 4);
        if (f->RowCount() != 4)
            return 2;
        EXPECT_EQ(f->grd->Cells(0, 1), AnimalFixture::VisualIDOf(1));
        // Nothing selected: Update Grid changes nothing but offers the save.
        f->btnApplyValClick();
        EXPECT_TRUE(f->btnOK->isEnabled());
        EXPECT_FALSE(f->RowChanged(0));
        // A click, then Shift with a click: the run of three.
        f->ClickRow(0, Qt::NoModifier);
        f->ClickRow(2, Qt::ShiftModifier);
        EXPECT_TRUE(f->RowSelected(0) && f->RowSelected(1) && f->RowSelected(2));
        f->ClickRow(1, Qt::ControlModifier);
        EXPECT_FALSE(f->RowSelected(1));
        // An empty box leaves the rows; a typed one goes into the selected rows.
        f->btnApplyValClick();
        EXPECT_FALSE(f->RowChanged(0));
        f->edtText->setText(QStringLiteral("O'Brien \"Ram\""));
        f->btnApplyValClick();
        EXPECT_TRUE(f->RowChanged(0) && !f->RowChanged(1) && f->RowChanged(2));
        SaveShot(f, QStringLiteral("group-edit-nickname.png"));
        // The detail changes with changes pending: asked, Yes saves them.
        f->cbxDetails->setCurrentIndex(0);
        EXPECT_EQ(asked, QStringList{"Problem|Save Current Changes?"});
        EXPECT_EQ(f->Detail(), QStringLiteral("BIRTHRANK"));
        // Birth rank 2 for all: the sire's wean rank 3 refuses it for him.
        f->SelectRows(1);
        f->edtText->setText(QStringLiteral("2"));
        f->btnApplyValClick();
        EXPECT_FALSE(f->RowChanged(0));
        EXPECT_TRUE(f->RowChanged(1));
        // A typed wean-rank conflict in a cell brings the previous value back.
        f->EditCell(0, QStringLiteral("1"));
        EXPECT_EQ(asked.last(), QStringLiteral("Invalid Birth Rank|Birth Rank [1] must be greater than or equal to "
                                               "Wean Rank [3]"));
        f->btnOKClick();
        EXPECT_FALSE(f->btnOK->isEnabled());
        f->btnCancelClick();
        return f->result();
    });
    Q_EMIT w->pmTools->aboutToShow();
    w->pmTools->findChild<QAction *>(QStringLiteral("miGroupEdit"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, NickName, BirthRank, WeanRank FROM SA_AllAnimals WHERE Sex = "
                                       "'M' AND ClientID = 1 ORDER BY AnimalID")),
              (QStringList{"1|O'Brien \"Ram\"|-|3", QStringLiteral("6|%1|2|-").arg(QueryRows(
                                                         "SELECT NickName FROM SA_AllAnimals WHERE AnimalID = 6")
                                                                                  .value(0)),
                           "8|O'Brien \"Ram\"|2|-"}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Each detail through the editor its cells take: a list, a date, a tick box with its comment, typed digits with the
// separator's key filter, the parent search answered, a fate with its date; rows picked by clicking their Visual
// IDs; each save shows its progress; the rows written column by column.
TEST_F(GroupEditForm_, EachDetailIsEditedInItsCellsOwnEditor)
{
    for (const auto &[name, caption] :
         {std::pair{"BornBy", "Born By"}, std::pair{"BreedName", "Breed"}, std::pair{"BLUP", "BLUP"},
          std::pair{"Flagged", "Flagged"}, std::pair{"BirthDate", "Birth Date"}, std::pair{"FateName", "Fate"},
          std::pair{"ParentalProbability", "Probability"}, std::pair{"SireVID", "Sire"}, std::pair{"Sex", "Sex"}})
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(name), QLatin1String(caption),
                                             QStringLiteral("True"), {}, {}, {});
    Exec("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (9901, 1, 'Merino')");
    Exec("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (9902, 1, 'Poll Dorset')");
    Exec("INSERT INTO LS_Fates (FateID, ClientID, Name, DisposalType, InPickList, MakesAnimalInactive) VALUES (9911, "
         "1, 'Culled', 1, 1, 0)");
    // The third male's fate is already one of the list's: his fate cells stay read-only.
    Exec("UPDATE SA_AllAnimals SET FateID = 9911, FateDate = 45000 WHERE AnimalID = 8");
    Exec("UPDATE SA_AllAnimals SET BirthDate = 43000 WHERE AnimalID = 1");
    Exec("UPDATE SA_AllAnimals SET BirthDate = 44000, SireAID = NULL WHERE AnimalID = 6");
    const QString eighthBirth =
        QueryRows(QStringLiteral("SELECT BirthDate FROM SA_AllAnimals WHERE AnimalID = 8")).value(0);
    TfmIARMain *w = RegisterOnMales();
    QStringList &asked = Asked;
    bool shown = false;
    QList<int> saveSteps;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TfmGroupEdit *>(D);
        if (!f)
            return 2;
        shown = true;
        f->show();
        QApplication::processEvents();
        const auto detail = [f](const char *Name) {
            for (int i = 0; i < f->cbxDetails->count(); ++i)
                if (f->cbxDetails->itemData(i).toString() == QLatin1String(Name))
                    f->cbxDetails->setCurrentIndex(i);
            return f->Detail() == QLatin1String(Name);
        };
        // The window is shown again after each screenshot.
        const auto shot = [f](const QString &Name) {
            SaveShot(f, Name);
            f->show();
            QApplication::processEvents();
        };
        const auto pick = [f](int Row, const QString &Text) {
            EXPECT_TRUE(f->OpenCellEditor(1, Row));
            EXPECT_FALSE(f->cbxCellList->isHidden()) << Text.toStdString();
            f->cbxCellList->setCurrentIndex(f->cbxCellList->findText(Text));
            EXPECT_EQ(f->cbxCellList->currentText(), Text);
        };
        if (f->RowCount() < 3 || !detail("BORNBY"))
            return 2;
        EXPECT_EQ(f->CellEditor(0, 0), TfmGroupEdit::ceNone);
        EXPECT_EQ(f->CellEditor(1, 0), TfmGroupEdit::ceList);
        pick(0, QStringLiteral("AI Sired (AI)"));
        EXPECT_EQ(f->grd->Cells(1, 1), QStringLiteral("AI Sired (AI)"));
        EXPECT_TRUE(f->RowChanged(0) && f->btnOK->isEnabled());
        // A real click on a Visual ID, then Ctrl with another: two rows; a click on a value cell clears them.
        QTest::mouseClick(f->grd->viewport(), Qt::LeftButton, Qt::NoModifier, f->grd->CellRect(0, 2).center());
        QTest::mouseClick(f->grd->viewport(), Qt::LeftButton, Qt::ControlModifier, f->grd->CellRect(0, 3).center());
        EXPECT_TRUE(f->RowSelected(1) && f->RowSelected(2) && !f->RowSelected(0));
        QTest::mouseClick(f->grd->viewport(), Qt::LeftButton, Qt::NoModifier, f->grd->CellRect(1, 2).center());
        EXPECT_FALSE(f->RowSelected(1) || f->RowSelected(2));

        // Changing the detail saves the pending change (answered Yes); the list editor of the breed and of the sex.
        if (!detail("BREEDNAME")) {
            ADD_FAILURE() << "BREEDNAME";
            return 2;
        }
        pick(1, QStringLiteral("Poll Dorset"));
        if (!detail("SEX")) {
            ADD_FAILURE() << "SEX";
            return 2;
        }
        EXPECT_EQ(f->btnClearVal->isEnabled(), false);
        pick(2, QStringLiteral("Neuter"));
        EXPECT_EQ(f->grd->Cells(1, 3), QStringLiteral("N"));

        // Tick boxes: a click on the cell ticks it; the comment takes typing only while ticked, unticking clears it.
        if (!detail("FLAGGED")) {
            ADD_FAILURE() << "FLAGGED";
            return 2;
        }
        EXPECT_EQ(f->grd->ColCount(), 3);
        EXPECT_EQ(f->CellEditor(2, 0), TfmGroupEdit::ceNone);
        QTest::mouseClick(f->grd->viewport(), Qt::LeftButton, Qt::NoModifier, f->grd->CellRect(1, 1).center());
        QTest::mouseClick(f->grd->viewport(), Qt::LeftButton, Qt::NoModifier, f->grd->CellRect(1, 2).center());
        EXPECT_EQ(f->grd->Cells(1, 1), QStringLiteral("True"));
        EXPECT_EQ(f->CellEditor(2, 0), TfmGroupEdit::ceText);
        f->EditThirdCell(0, QStringLiteral("O'Brien; 100%"));
        f->EditThirdCell(1, QStringLiteral("dropped"));
        f->OpenCellEditor(1, 1);
        EXPECT_EQ(f->grd->Cells(1, 2), QString());
        EXPECT_EQ(f->grd->Cells(2, 2), QString());
        shot(QStringLiteral("group-edit-flagged.png"));

        // Dates: the cell's date editor; the fate's list and its date, the read-only row refusing both.
        if (!detail("BIRTHDATE")) {
            ADD_FAILURE() << "BIRTHDATE";
            return 2;
        }
        EXPECT_TRUE(f->OpenCellEditor(1, 1));
        f->cbxCellDate->setDate(QDate(2021, 9, 14));
        EXPECT_EQ(f->grd->Cells(1, 2), SysUtils::DateToStr(SysUtils::EncodeDate(2021, 9, 14)));
        if (!detail("FATENAME")) {
            ADD_FAILURE() << "FATENAME";
            return 2;
        }
        EXPECT_TRUE(f->RowReadOnly(2));
        EXPECT_EQ(f->CellEditor(1, 2), TfmGroupEdit::ceNone);
        EXPECT_FALSE(f->OpenCellEditor(2, 2));
        pick(1, QStringLiteral("Culled"));
        EXPECT_EQ(f->CellEditor(2, 1), TfmGroupEdit::ceDate);
        EXPECT_TRUE(f->OpenCellEditor(2, 1));
        f->cbxCellDate->setDate(QDate(2024, 3, 5));
        EXPECT_EQ(f->grd->Cells(2, 2), SysUtils::DateToStr(SysUtils::EncodeDate(2024, 3, 5)));
        shot(QStringLiteral("group-edit-fate.png"));

        // Typed digits: the probability cell drops a letter and takes one separator.
        if (!detail("PARENTALPROBABILITY")) {
            ADD_FAILURE() << "PARENTALPROBABILITY";
            return 2;
        }
        f->grd->setFocus();
        f->grd->MoveCurrent(1, 1, false);
        QTest::keyClicks(f->grd, QStringLiteral("0"));
        EXPECT_TRUE(f->grd->EditorMode());
        QTest::keyClicks(f->grd->InplaceEditor(), QStringLiteral("x.75"));
        QTest::keyClick(f->grd->InplaceEditor(), Qt::Key_Return);
        EXPECT_EQ(f->grd->Cells(1, 1), QStringLiteral("0.75"));

        // The parent search answered: the animal itself is refused with its reason, an older male is taken.
        if (!detail("SIREVID")) {
            ADD_FAILURE() << "SIREVID";
            return 2;
        }
        EXPECT_EQ(f->CellEditor(1, 1), TfmGroupEdit::ceParent);
        f->ParentCellChosen(1, 6, AnimalFixture::VisualIDOf(6));
        EXPECT_EQ(asked.last(), QStringLiteral("Error|An animal cannot be a parent of itself"));
        f->ParentCellChosen(1, 1, AnimalFixture::VisualIDOf(1));
        EXPECT_EQ(f->grd->Cells(1, 2), AnimalFixture::VisualIDOf(1));
        QObject::connect(f->pbProgress, &QProgressBar::valueChanged, f, [&saveSteps, f](int V) {
            if (f->pbProgress->isVisible() && V > 0)
                saveSteps << V;
        });
        f->btnOKClick();
        EXPECT_FALSE(f->pbProgress->isVisible());
        f->btnCancelClick();
        return f->result();
    });
    Q_EMIT w->pmTools->aboutToShow();
    w->pmTools->findChild<QAction *>(QStringLiteral("miGroupEdit"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(saveSteps, QList<int>{1});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT AnimalID, BornBy, BreedID, Sex, Flagged, FlaggedComment, BirthDate, "
                                       "FateID, FateDate, ParentalProbability, SireAID FROM SA_AllAnimals WHERE "
                                       "AnimalID IN (1, 6, 8) ORDER BY AnimalID")),
              (QStringList{QStringLiteral("1|AI|-|M|True|O'Brien; 100%|%1|-|-|0.75|0").arg(SysUtils::DateToStr(43000)),
                           QStringLiteral("6|-|9902|M|False||%1|9911|%2|-|1")
                               .arg(SysUtils::DateToStr(44453), SysUtils::DateToStr(45356)),
                           QStringLiteral("8|-|-|N|-|-|%1|9911|%2|-|0").arg(eighthBirth, SysUtils::DateToStr(45000))}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// The window's place and size are kept in the user's layout settings and come back on the next opening.
TEST_F(GroupEditForm_, TheWindowsSizeComesBackOnTheNextOpening)
{
    if (!ovGlobal)
        GlobalTools::InitUnit();
    ovGlobal->SetOnLoadFormDimensions(Initialise::OnLoadFormDimensions);
    ovGlobal->SetOnSaveFormDimensions(Initialise::OnSaveFormDimensions);
    const auto undo = qScopeGuard([] {
        ovGlobal->SetOnLoadFormDimensions(nullptr);
        ovGlobal->SetOnSaveFormDimensions(nullptr);
    });
    RegisterOnMales();
    {
        TfmGroupEdit first(nullptr, true);
        first.show();
        first.resize(731, 587);
        QApplication::processEvents();
    }
    EXPECT_TRUE(ConfigFiler::GetConfigString(2, QStringLiteral("Form.fmGroupEdit.FormLayout"), QString())
                    .endsWith(QStringLiteral(",731,587")));
    TfmGroupEdit second(nullptr, true);
    second.show();
    QApplication::processEvents();
    EXPECT_EQ(second.size(), QSize(731, 587));
}

} // namespace
