// The contacts search over a client database made from schema/: the search pattern (a leading "*" for anywhere,
// other pattern characters literal), the search over the shown text columns, the pick of one contact and of one
// of the three e-mail addresses (each address searched in its own column), the recipient list the send dialog
// builds from a pick, and the e-mail connection settings' menu registration.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Version.h"
#include "vek/shell/ContactsSearch.h"
#include "vek/shell/EmailSending.h"
#include "vek/shell/EmailSettings.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// Fixture with five suppliers picked so that near misses exist: similar names, blank addresses of
// both kinds, and one contact that still needs validation.
class ContactsSearchTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        // Values follow the column list of the INSERT below. Rows 3 and 4 differ just where "%" or
        // "_" would match as a wildcard, rows 1 and 2 hold NULL and empty addresses, and the last
        // column covers 0, NULL and -1, where -1 marks a contact not yet validated.
        const char *rows[] = {
            "1, 'Farm Supplies', 'Ann', 'Lee', 'ann@farm.com', NULL, NULL, 0",
            "2, 'Big Farm Co', 'Bob', 'Farmer', 'bob@big.com', 'bob@gmail.com', '', 0",
            "3, '100% Organic_Feeds', 'Cy', 'Ng', NULL, NULL, 'cy@feeds.com', NULL",
            "4, '100 X Organic Feeds', 'Di', 'Oz', 'di@x.com', NULL, NULL, 0",
            "5, 'Unchecked Agent', 'Ed', 'Po', 'ed@agent.com', NULL, NULL, -1",
        };
        for (const char *r : rows)
            Exec(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, Supplier, Contact_First_Name, Contact_Surname, "
                                "EMail, email2, email3, RequiresValidation) VALUES (%1)")
                     .arg(QString::fromLatin1(r)));
    }
    void TearDown() override
    {
        // Enterprise mode, the client number and the two registered functions are process-wide, so
        // the test that changed them must not pass them on.
        Version::Flags().UseEnterprise = false;
        MultiClient::CurrentClientID = 1;
        Registry::Entry<EmailSending::TContactPicker>() = nullptr;
        Registry::Entry<EmailSettings::TConnectionAnswer>() = nullptr;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // The first column of every row the form's query holds.
    static QStringList Found(TContactsSearchForm &Form, const QString &Text, const QString &Field)
    {
        Form.edSearch->setText(Text);
        Form.Search();
        QStringList values;
        TovQuery *q = Form.Query();
        // Reads the column named by Field and leaves the query at its end, so a caller that needs
        // a current row has to move it again.
        for (q->First(); !q->Eof(); q->Next())
            values << q->FieldByName(Field)->AsString();
        return values;
    }
};

TEST_F(ContactsSearchTest, PatternsAnchorAtTheStartUnlessTheyBeginWithAStar)
{
    // A pattern character is put in brackets, where it matches just itself, and a "*" is added at
    // the end. So "50%_x" becomes "50[%][_]x*". A leading "*" is kept as typed, which turns "*"
    // into "**", and empty text becomes "*", matching everything.
    const struct {
        const char *Typed, *Pattern;
    } cases[] = {{"", "*"},        {"Farm", "Farm*"},       {"*Farm", "*Farm*"},
                 {"*", "**"},      {"50%_x", "50[%][_]x*"}, {"a?b#[c", "a[?]b[#][[]c*"},
                 {"*#1", "*[#]1*"}};
    for (const auto &c : cases)
        EXPECT_EQ(TContactsSearchForm::SearchPattern(QString::fromLatin1(c.Typed)), QString::fromLatin1(c.Pattern))
            << c.Typed;
}

TEST_F(ContactsSearchTest, SearchFindsContactsByAnyShownTextColumn)
{
    // Ordered by SupplierID, because the results are compared as lists and a different row order
    // would fail them.
    TContactsSearchForm form(QStringLiteral("SELECT * FROM InvSuppliers ORDER BY SupplierID"));
    // "Supplies" finds nothing because no column starts with it, while "*Supplies" finds Farm
    // Supplies. "100%" becomes "100[%]*" and so passes over "100 X Organic Feeds"; "*c_F" likewise
    // matches "Organic_Feeds" but not "Organic Feeds".
    const struct {
        const char *Typed;
        QStringList Suppliers;
    } cases[] = {
        {"", {"Farm Supplies", "Big Farm Co", "100% Organic_Feeds", "100 X Organic Feeds", "Unchecked Agent"}},
        {"Farm", {"Farm Supplies", "Big Farm Co"}}, // "Farmer" begins a surname
        {"farm", {"Farm Supplies", "Big Farm Co"}},
        {"*Farm", {"Farm Supplies", "Big Farm Co"}},
        {"*farm.com", {"Farm Supplies"}},
        {"Supplies", {}},
        {"*Supplies", {"Farm Supplies"}},
        {"100%", {"100% Organic_Feeds"}}, // "%" is no wildcard
        {"*c_F", {"100% Organic_Feeds"}}, // nor "_"
        {"*#", {}},
        {"Bob", {"Big Farm Co"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Found(form, QString::fromLatin1(c.Typed), QStringLiteral("Supplier")), c.Suppliers) << c.Typed;
    // The grid shows the list's titles.
    form.edSearch->setText(QString());
    form.Search();
    EXPECT_EQ(form.Query()->FieldByName(QStringLiteral("Supplier"))->DisplayLabel(), QStringLiteral("Trading Name"));
    // Hidden in the grid but still part of the query, since the supplier's ID is what a pick hands
    // back.
    EXPECT_FALSE(form.Query()->FieldByName(QStringLiteral("SupplierID"))->Visible());
}

TEST_F(ContactsSearchTest, EmailPickListsEveryValidatedAddressAndSearchesEachAddressColumn)
{
    TContactsSearchForm form(TContactsSearchForm::EmailContactsSQL(QString()));
    const auto emails = [](const QString &Pattern) {
        QStringList values;
        auto q = dbUtil::OpenQuery(TContactsSearchForm::EmailContactsSQL(Pattern), dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            values << q->FieldByName(QStringLiteral("Email"))->AsString();
        // Sorted so that the comparison does not rest on the order in which the addresses come out
        // of the query.
        values.sort();
        return values;
    };
    // Blank and unvalidated addresses are left out; a contact never flagged counts as validated.
    EXPECT_EQ(emails(QString()),
              QStringList({"ann@farm.com", "bob@big.com", "bob@gmail.com", "cy@feeds.com", "di@x.com"}));
    // Supplier 2 has two addresses, and "*gmail*" must return just the one that matches it, not
    // the contact's other address.
    EXPECT_EQ(emails(TContactsSearchForm::SearchPattern(QStringLiteral("*gmail"))), QStringList({"bob@gmail.com"}));
    // "Big*" matches the supplier's name and neither address, so both of that supplier's addresses
    // are returned.
    EXPECT_EQ(emails(TContactsSearchForm::SearchPattern(QStringLiteral("Big"))),
              QStringList({"bob@big.com", "bob@gmail.com"}));

    // Enterprise mode: only the business unit's contacts.
    Version::Flags().UseEnterprise = true;
    // Supplier 2 is linked to unit 1001 and supplier 1 to unit 1002. The second link shows that
    // being linked to some unit is not enough; it has to be the current one.
    MultiClient::CurrentClientID = 1001;
    Exec(QStringLiteral("INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (1001, 2)"));
    Exec(QStringLiteral("INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (1002, 1)"));
    EXPECT_EQ(emails(QString()), QStringList({"bob@big.com", "bob@gmail.com"}));
}

TEST_F(ContactsSearchTest, PicksReturnTheCurrentRowOnOkOnly)
{
    // The dialog answered the way a user would: type, move down with the arrow key, then OK or Cancel.
    const auto answer = [](const QString &Typed, int Downs, const char *Button) {
        // The pick runs a modal dialog and does not return until it closes, so the answer is
        // queued beforehand and fires inside the dialog's own event loop. The capture is by value
        // because answer() has returned by then and its parameters are gone.
        QTimer::singleShot(0, [=] {
            auto *form = dynamic_cast<TContactsSearchForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            QTest::keyClicks(form->edSearch, Typed);
            // The arrow keys go to the search box, not to the grid: the box keeps the focus while
            // the current row moves.
            for (int i = 0; i < Downs; ++i)
                QTest::keyClick(form->edSearch, Qt::Key_Down);
            form->findChild<QPushButton *>(QString::fromLatin1(Button))->click();
        });
    };
    int id = -1;
    // "*Farm" leaves suppliers 1 and 2 in ID order, so one step down ends on 2.
    answer(QStringLiteral("*Farm"), 1, "btOK");
    EXPECT_TRUE(
        TContactsSearchForm::SearchContact(QStringLiteral("SELECT * FROM InvSuppliers ORDER BY SupplierID"), id));
    EXPECT_EQ(id, 2);
    answer(QStringLiteral("100"), 0, "btCancel");
    // Reset to a value no supplier has, so that the check after Cancel shows that id was left
    // untouched.
    id = -1;
    EXPECT_FALSE(TContactsSearchForm::SearchContact(QStringLiteral("SELECT * FROM InvSuppliers"), id));
    EXPECT_EQ(id, -1);
    // With no row found there is nothing to return, so OK gives false just as Cancel does. The
    // empty SQL text is accepted here too.
    answer(QStringLiteral("nobody"), 0, "btOK");
    EXPECT_FALSE(TContactsSearchForm::SearchContact(QString(), id));

    QString address = QStringLiteral("old");
    // "*big" matches supplier 2 by name and yields a row for each of its two addresses; one step
    // down lands on the second.
    answer(QStringLiteral("*big"), 1, "btOK");
    EXPECT_TRUE(TContactsSearchForm::SelectEmailContact(address));
    EXPECT_EQ(address, QStringLiteral("bob@gmail.com"));
    answer(QString(), 0, "btCancel");
    EXPECT_FALSE(TContactsSearchForm::SelectEmailContact(address));
    // Unlike SearchContact, which leaves id alone on Cancel, this pick empties the address, so a
    // caller must test the result before using it.
    EXPECT_TRUE(address.isEmpty());
}

TEST_F(ContactsSearchTest, APickedAddressJoinsTheRecipientsOnce)
{
    const struct {
        const char *Before, *Picked, *After;
    } cases[] = {{"", "a@x.com", "a@x.com"},
                 {"b@y.com", "a@x.com", "b@y.com; a@x.com"},
                 {"b@y.com; A@X.COM", "a@x.com", "b@y.com; A@X.COM"},
                 {"Please specify the Email address", "a@x.com", "a@x.com"},
                 {"please specify the email address", "a@x.com", "a@x.com"},
                 {"b@y.com; Please specify the Email address", "a@x.com", "b@y.com; ; a@x.com"}};
    for (const auto &c : cases)
        EXPECT_EQ(ContactsSearch::AddRecipient(QString::fromLatin1(c.Before), QString::fromLatin1(c.Picked)),
                  QString::fromLatin1(c.After))
            << c.Before;

    // The send dialog's "E-mail To:" label.
    TfrmSendEmail dialog({}, false);
    dialog.edTo->setText(QStringLiteral("Please specify the Email address"));
    bool picked = true;
    // Stands in for the contacts dialog. picked is captured by reference, so changing it below
    // changes the answer without registering the function again.
    Registry::Entry<EmailSending::TContactPicker>() = [&picked](QString &Address) {
        Address = QStringLiteral("ann@farm.com");
        return picked;
    };
    // The first pick goes through the label's link signal, which proves the connection; the second
    // calls the handler directly.
    Q_EMIT dialog.laEmailTo->linkActivated(QStringLiteral("contacts"));
    EXPECT_EQ(dialog.edTo->text(), QStringLiteral("ann@farm.com"));
    // The function still fills in an address while it answers false, so the unchanged text shows
    // that the result decides and not the address.
    picked = false;
    dialog.edTo->setText(QStringLiteral("b@y.com"));
    dialog.laEmailToClick();
    EXPECT_EQ(dialog.edTo->text(), QStringLiteral("b@y.com"));
}

TEST_F(ContactsSearchTest, ConnectionSettingsMenuItemOpensTheDialog)
{
    EmailSettings::RegisterEmailSettingsCommands();
    int shown = 0;
    // Answers in place of the dialog and counts the calls, so the test needs no one to close a
    // window.
    Registry::Entry<EmailSettings::TConnectionAnswer>() = [&shown](TfrmConnection *) {
        ++shown;
        return false;
    };
    const Scafold::TMenuCommand command = Scafold::MenuCommand(QStringLiteral("EmailConnectionSettings1"));
    ASSERT_TRUE(command);
    command();
    EXPECT_EQ(shown, 1);
    // The same dialog is reached by screen name as well as by menu item. Its false answer comes
    // back as the screen's result, and the count goes from 1 to 2.
    EXPECT_EQ(ScafoldCommands::OpenScreen(QStringLiteral("ShowConnectionSettings")), QVariant(false));
    EXPECT_EQ(shown, 2);
    // The menu and screen tables outlive the test, so both entries are emptied again.
    Scafold::RegisterMenuCommand(QStringLiteral("EmailConnectionSettings1"), nullptr);
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowConnectionSettings"), {});
}

} // namespace
