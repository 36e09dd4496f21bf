// The soil types: the dialog's capitalising picture and checks (empty, a duplicate ignoring case, a change of capitals
// only), adding through the paddock setup's screen with a hostile name, renaming, the list window's buttons and
// result, and the deletion clearing the paddocks' references, a refusal or a failure half-way leaving them.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/labtests/SoilTypes.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/SoilTypesForms.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class SoilTypesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The table register through which the generic deletion finds the client tables.
        ListsTestSupport::RegisterClientTables();
        ExecValues(QStringLiteral("INSERT INTO SoilList (SoilID, Soil) VALUES (1, 'Red Loam'), (2, 'Grey Clay')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, SoilId, SoilAtDepthId) VALUES (1, 1, 10, "
                            "'Top', 1, 2), (1, 1, 11, 'Flat', 2, 1), (1, 1, 12, 'Creek', 1, 1)"));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        TVekDataFixture::TearDown();
    }
    // Runs every modal window through Step.
    void OnModal(std::function<int(QDialog *)> Step) { KeyForms::SetModalRunner(std::move(Step)); }
    QStringList References() const
    {
        return QueryRows(QStringLiteral("SELECT PdkID, SoilId, SoilAtDepthId FROM PdkStats ORDER BY PdkID"));
    }
};

TEST_F(SoilTypesTest, TheDialogsPictureAndChecks)
{
    using namespace SoilTypes;
    const struct {
        const char *Typed, *Shown;
    } pictures[] = {{"red loam", "Red Loam"}, {"sandy-clay 2a", "Sandy-Clay 2A"}, {"o'neil's", "O'Neil'S"}, {"", ""}};
    for (const auto &p : pictures)
        EXPECT_EQ(Capitalised(QLatin1String(p.Typed)), QLatin1String(p.Shown)) << p.Typed;
    const struct {
        const char *Name;
        bool Adding;
        const char *Remembered, *Message;
    } checks[] = {
        {"  ", true, "", "\"Soil Type Item\" must have a value\n\nPlease try again."},
        {"RED LOAM", true, "", "Soil Type Item \"RED LOAM\" already exists\n\nPlease try again."},
        {"Black", true, "", ""},
        // Only the capitals changed: never a duplicate.
        {"RED loam", false, "Red Loam", ""},
        {"grey clay", false, "Red Loam", "Edited Soil Type Item already exists\n\nPlease try again."},
        {"Red Loam", false, "Red Loam", ""},
    };
    for (const auto &c : checks)
        EXPECT_EQ(ValidateSoilType(QLatin1String(c.Name), c.Adding, QLatin1String(c.Remembered)), QLatin1String(c.Message))
            << c.Name;
}

TEST_F(SoilTypesTest, TheSetupsAddDialogAndTheListWindow)
{
    ScafoldCommands::ResetScreens();
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    const QString hostile = QStringLiteral("Sand \"A\"; O'Neil 5%_*²");
    // A duplicate first (refused with a note, the dialog stays), then the hostile name.
    OnModal([&hostile](QDialog *Dialog) {
        auto *d = qobject_cast<TfrmSoilList *>(Dialog);
        if (!d)
            return int(QDialog::Rejected);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Add a Soil Type Item"));
        d->edtSoil->setText(QStringLiteral("grey clay"));
        d->btOK()->click();
        EXPECT_FALSE(d->result() == QDialog::Accepted);
        d->edtSoil->setText(hostile);
        d->btOK()->click();
        return d->result();
    });
    EXPECT_TRUE(ScafoldCommands::FindScreen(QStringLiteral("ShowSoilAddDialog"))({}).toBool());
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{"Soil Type Item \"grey clay\" already exists\n\nPlease try again."});
    const QStringList rows = QueryRows(QStringLiteral("SELECT Soil, ClientID, Len(URI) > 0 FROM SoilList WHERE "
                                                      "SoilID > 2"));
    EXPECT_EQ(rows, QStringList{hostile + QStringLiteral("|1|-1")});
    // Cancelled: nothing added.
    OnModal([](QDialog *) { return int(QDialog::Rejected); });
    EXPECT_FALSE(ScafoldCommands::FindScreen(QStringLiteral("ShowSoilAddDialog"))({}).toBool());

    // The list: Close gives True, the close box False; an edit renames the current row.
    OnModal([](QDialog *Dialog) {
        auto *list = qobject_cast<TfrmSoilListList *>(Dialog);
        if (!list)
            return int(QDialog::Rejected);
        EXPECT_EQ(list->grdSoil->rowCount(), 3);
        EXPECT_EQ(list->grdSoil->item(0, 0)->text(), QStringLiteral("Grey Clay"));
        KeyForms::SetModalRunner([](QDialog *Edit) {
            auto *d = qobject_cast<TfrmSoilList *>(Edit);
            d->edtSoil->setText(QStringLiteral("Grey Clay Deep"));
            d->btOK()->click();
            return d->result();
        });
        list->btnEdit->click();
        EXPECT_EQ(list->grdSoil->item(0, 0)->text(), QStringLiteral("Grey Clay Deep"));
        list->btClose->click();
        return list->result();
    });
    EXPECT_TRUE(ScafoldCommands::FindScreen(QStringLiteral("ShowSoilTypesList"))({}).toBool());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Soil FROM SoilList WHERE SoilID = 2")), QStringList{"Grey Clay Deep"});
    OnModal([](QDialog *) { return int(QDialog::Rejected); });
    EXPECT_FALSE(ScafoldCommands::FindScreen(QStringLiteral("ShowSoilTypesList"))({}).toBool());
    ScafoldCommands::ResetScreens();

    // An empty list: Edit and Delete disabled.
    Exec(QStringLiteral("DELETE FROM SoilList"));
    TfrmSoilListList empty;
    EXPECT_FALSE(empty.btnEdit->isEnabled());
    EXPECT_FALSE(empty.btnDelete->isEnabled());
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(SoilTypesTest, DeletingClearsThePaddocksReferencesOrLeavesThemAll)
{
    const QStringList before = References();
    // No to the question: nothing changes.
    Shell.MessageAnswers = {7};
    EXPECT_FALSE(SoilTypes::DeleteSoilType(1));
    EXPECT_EQ(References(), before);
    // A failure half-way, after the references were cleared: every table as it was.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailSoilDelete BEFORE DELETE ON SoilList BEGIN SELECT "
                                        "RAISE(ABORT, 'injected'); END"));
    Shell.MessageAnswers = {6, 6};
    TfrmSoilListList list;
    list.grdSoil->setCurrentCell(1, 0); // Red Loam
    list.btnDelete->click();
    EXPECT_EQ(References(), before);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SoilID FROM SoilList ORDER BY SoilID")), (QStringList{"1", "2"}));
    // Reported once, by the deletion that failed.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().value(0).contains(QStringLiteral("injected"))) << Shell.TrapTexts().value(0).toStdString();
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailSoilDelete"));
    // Yes twice: the references to Red Loam are cleared, the type deleted, the others kept.
    Shell.MessageAnswers = {6, 6};
    list.btnDelete->click();
    EXPECT_EQ(References(), (QStringList{"10|-|2", "11|2|-", "12|-|-"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SoilID FROM SoilList")), QStringList{"2"});
    EXPECT_EQ(list.grdSoil->rowCount(), 1);
}

} // namespace
