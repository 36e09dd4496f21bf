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
#include "vek/shell/ScafoldForm.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class GroupEditForm_ : public TRegisterFormFixture {};

TEST_F(GroupEditForm_, TheMalesNicknamesAndRanksAreEditedAndSaved)
{
    for (const auto &[name, caption, shown] :
         {std::tuple{"NickName", "Nickname", "True"}, std::tuple{"BirthRank", "Birth Rank", "True"},
          std::tuple{"MobCode", "Mob", "True"}, std::tuple{"Tattoo", "Tattoo", "False"}})
        ConfigFiler::SetConfigStringMultiple(4, QStringLiteral("LT_") + QLatin1String(name), QLatin1String(caption),
                                             QLatin1String(shown), {}, {}, {});
    Exec("UPDATE SA_AllAnimals SET WeanRank = 3, BirthRank = NULL WHERE AnimalID = 1");
    StartupServices::Connect();
    QStringList asked;
    VekMessage::SetPresenter([&asked](const VekMessage::TMessageRequest &R) {
        asked << R.Heading + u'|' + R.Text;
        return 6;
    });
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(QStringLiteral("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    w->ShowItem(AnimalRegister::stMales)->trigger();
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
    VekMessage::SetPresenter(nullptr);
}

} // namespace
