// The contacts list as far as it is built: the open client's contacts by name with what each is, shown to look at
// and closed; reached by the screen name the pages and the main window open.

#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/machinery/forms/ContactsForm.h"
#include "vek/machinery/forms/MachineryForms.h"

#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class ContactsFormTest : public TVekDataFixture {
protected:
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ScafoldCommands::ResetScreens();
        TVekDataFixture::TearDown();
    }
};

TEST_F(ContactsFormTest, TheClientsContactsAreListedByNameWithTheirKindsAndClosed)
{
    for (const char *row : {"1, 1, 'Smith''s \"Stock\"', True, False, False, False, True",
                            "2, 1, 'Albury Saleyards', False, True, True, False, False",
                            "3, 2, 'Other Client Carrier', False, False, False, True, True"})
        Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, Is_Client, Is_Agent, "
                            "Is_Carrier, IsCurrent) VALUES (%1)")
                 .arg(QLatin1String(row)));
    MachineryForms::Register([](const QString &Creator, ScafoldCommands::TScreen Screen) {
        ScafoldCommands::RegisterScreen(Creator, std::move(Screen));
    });
    QStringList shown;
    QString caption;
    KeyForms::SetModalRunner([&](QDialog *Form) {
        caption = Form->windowTitle();
        auto *grid = Form->findChild<QTableWidget *>(QStringLiteral("grdContacts"));
        for (int r = 0; grid && r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->item(r, c)->text();
            shown << cells.join(u'|');
        }
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        Form->findChild<QPushButton *>(QStringLiteral("btOK"))->click();
        return Form->result();
    });
    const ScafoldCommands::TScreen screen = ScafoldCommands::FindScreen(QStringLiteral("ShowContacts"));
    ASSERT_TRUE(screen);
    screen({0, 0});
    EXPECT_EQ(caption, QStringLiteral("Vendors, Customers, Carriers and Contractors..."));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Albury Saleyards||Yes|Yes||"),
                                  QStringLiteral("Smith's \"Stock\"|Yes||||Yes")}));
}

} // namespace
