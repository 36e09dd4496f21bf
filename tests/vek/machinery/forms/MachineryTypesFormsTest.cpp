// The machinery types screens: the dialog's service panel and OK by the maintenance option, its values reaching the
// object, the list's columns, the Pemberlo layout keeping its first two types, a used type's deletion answered
// with the "Delete Error" box, and No at the question deleting nothing.
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/machinery/MachineryErrors.h"
#include "vek/machinery/forms/MachineryTypesForms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class MachineryTypesForms : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        for (const char *row : {"1, 'Tractor', 250, 0, 25", "2, 'Sprayer', 100, 2, 10", "3, 'Quad', 50, 1, 5"})
            Exec(QStringLiteral("INSERT INTO MachineryTypes (ClientID, MachineryTypeID, [Name], ServiceInterval, "
                                "ServiceIntervalType, ReminderInterval) VALUES (0, %1)")
                     .arg(QLatin1String(row)));
        Exec(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachineryTypeID) VALUES (1, 5, "
                            "'Ute', 3)"));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ProgramOptions::Flags().MachMaintenaceAndScheduling = false;
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        TVekDataFixture::TearDown();
    }
    // Selects the row of the name.
    static void Select(TfrmMachTypes &Form, const QString &Name)
    {
        const QList<QTableWidgetItem *> found = Form.grdTypes->findItems(Name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << Name.toStdString();
        Form.grdTypes->setCurrentCell(found.first()->row(), 0);
        Form.grdTypes->selectRow(found.first()->row());
    }
};

TEST_F(MachineryTypesForms, TheDialogAsksForTheScheduleOnlyWithMaintenance)
{
    for (const bool maintenance : {false, true}) {
        SCOPED_TRACE(maintenance);
        ProgramOptions::Flags().MachMaintenaceAndScheduling = maintenance;
        TMachineryType type;
        TfrmMachTypesMaint form(type, QStringLiteral("Add Machinery Type"));
        EXPECT_EQ(form.pnlService->isVisibleTo(&form), maintenance);
        EXPECT_FALSE(form.btOK->isEnabled());
        form.edName->setText(QStringLiteral("Header"));
        // A new type's schedule is all 0: enough only without the option.
        EXPECT_EQ(form.btOK->isEnabled(), !maintenance);
        form.edServiceInterval->setText(QStringLiteral("10"));
        form.edReminderInterval->setText(QStringLiteral("10"));
        EXPECT_EQ(form.btOK->isEnabled(), !maintenance);
        form.edReminderInterval->setText(QStringLiteral("3"));
        form.cbServiceIntervalType->setCurrentIndex(siDays);
        EXPECT_TRUE(form.btOK->isEnabled());
        EXPECT_EQ(form.lblUnit->text(), QStringLiteral("Days of service"));
        form.Apply();
        EXPECT_EQ(type.Name(), QStringLiteral("Header"));
        EXPECT_EQ(type.ServiceInterval, 10);
        EXPECT_EQ(type.ReminderInterval, 3);
        EXPECT_EQ(type.ServiceIntervalType, siDays);
    }
}

TEST_F(MachineryTypesForms, TheListKeepsThePemberloTypesAndUsedTypes)
{
    ProgramOptions::Flags().MachMaintenaceAndScheduling = true;
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, true);
    TfrmMachTypes form;
    form.Load(0);
    ASSERT_EQ(form.grdTypes->rowCount(), 3);
    EXPECT_EQ(form.grdTypes->columnCount(), 3);
    Select(form, QStringLiteral("Sprayer"));
    EXPECT_EQ(form.grdTypes->item(form.grdTypes->currentRow(), 2)->text(), QStringLiteral("Days"));
    for (const char *name : {"Tractor", "Sprayer"}) {
        Select(form, QLatin1String(name));
        EXPECT_FALSE(form.btnEdit->isEnabled()) << name;
        EXPECT_FALSE(form.btnDelete->isEnabled()) << name;
    }
    Select(form, QStringLiteral("Quad"));
    ASSERT_TRUE(form.btnDelete->isEnabled());
    // No at the question: nothing asked further, nothing deleted.
    Shell.MessageAnswers = {7};
    form.btnDelete->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Are you sure you wish to delte this Machinery Type?"));
    EXPECT_EQ(Shell.Messages[0].DefaultResult, 7);
    // Yes: the machine's type stays, and the user is told why.
    Shell.MessageAnswers = {6};
    form.btnDelete->click();
    ASSERT_EQ(Shell.Messages.size(), 3);
    EXPECT_EQ(Shell.Messages[2].Caption, QStringLiteral("Delete Error"));
    EXPECT_EQ(Shell.Messages[2].Heading, QStringLiteral("Delete Error"));
    EXPECT_EQ(Shell.Messages[2].Text,
              QStringLiteral("VEK can not delete the Machinery Type.\n\nIt has already been used in your records"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM MachineryTypes")), QStringList{QStringLiteral("3")});
    EXPECT_TRUE(Shell.Traps.isEmpty());

    // Without the option only the names are listed; outside Pemberlo every type can be edited.
    ProgramOptions::Flags().MachMaintenaceAndScheduling = false;
    CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
    form.Load(1);
    EXPECT_EQ(form.grdTypes->columnCount(), 1);
    EXPECT_TRUE(form.btnEdit->isEnabled());
}

// Names with both quote kinds, ";", "%2" and letters outside ASCII are stored as typed, and the same name in another
// case, the case folded for every script, is refused as existing with nothing written.
TEST_F(MachineryTypesForms, OddNamesAreStoredAndFoundAgainInAnotherCase)
{
    const char *names[] = {"O'Neil \"Bo\"; 5%2 zoë", "Été 100%2; drop table MachineryTypes", "\"%1\" and '%2'"};
    for (const char *name : names) {
        const QString typed = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        QString answer = typed;
        KeyForms::SetModalRunner([&answer](QDialog *Dialog) {
            auto *form = static_cast<TfrmMachTypesMaint *>(Dialog);
            form->edName->setText(answer);
            form->btOK->click();
            return form->result();
        });
        TMachineryType type;
        ASSERT_TRUE(::MachineryTypesForms::AddMachineryType(type));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT [Name] FROM MachineryTypes WHERE MachineryTypeID = %1")
                                .arg(type.MachineryTypeID)),
                  QStringList{typed});
        answer = typed.toUpper();
        TMachineryType twin;
        EXPECT_THROW(::MachineryTypesForms::AddMachineryType(twin), ERecordExists);
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM MachineryTypes")), QStringList{QStringLiteral("6")});
}

} // namespace
