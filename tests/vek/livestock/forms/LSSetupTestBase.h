#pragma once
// The livestock fixture client for the setup lists' screens: the settings store on the fixture's databases, the
// screens connected the way the program connects them (LSForms::Register), rights and modes the test chooses, and
// dialogs answered by a script.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Settings.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSForms.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/Screens.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>

class TLSSetupTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        LSForms::Register(ScafoldCommands::RegisterScreen);
        Global::SetWindowsUserNameOverride(QStringLiteral("jsmith"));
        SetRights(true, true, true);
        SetUseIAR(true);
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<LSSetupLists::TSetupHooks>() = LSSetupLists::TSetupHooks();
        ScafoldCommands::ResetScreens();
        Global::SetWindowsUserNameOverride(QString());
        // The company switches outlive the reset of the company settings.
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, false);
        CompanySettings::ResetCompanySettingsState();
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        UserCaps::ResetUserFlags();
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }

    static void SetRights(bool Admin, bool ConfigAdmin, bool IARAdmin, bool Livestock = true)
    {
        UserCaps::SetUserIsAdmin(Admin);
        TVekPermission *p = UserCaps::Permissions();
        p->GlobalRoles->ConfigAdmin->SetWrite(ConfigAdmin);
        p->GlobalRoles->IARAdmin->SetWrite(IARAdmin);
        p->Livestock->SetAvailable(true);
        p->Livestock->SetWrite(Livestock);
    }
    static void SetUseIAR(bool Value) { ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseIAR"), Value); }

    // Every modal dialog of type T is shown offscreen and handed to Act (in the order they open); the result is what
    // Act leaves (done(1) or done(2)), Cancel when Act closes nothing. Other dialogs are cancelled.
    template <typename T> void Answer(std::function<void(T *)> Act)
    {
        KeyForms::SetModalRunner([this, Act](QDialog *Dialog) {
            auto *form = qobject_cast<T *>(Dialog);
            if (!form)
                return 2;
            form->setResult(0);
            form->show();
            Captions << form->windowTitle();
            Act(form);
            form->hide();
            return form->result() == 0 ? 2 : form->result();
        });
    }
    // Dialogs answered by kind: each entry acts on the dialog when it is of its type.
    using TAct = std::function<bool(QDialog *)>;
    void AnswerAll(QList<TAct> Acts)
    {
        KeyForms::SetModalRunner([this, Acts](QDialog *Dialog) {
            Dialog->setResult(0);
            Dialog->show();
            Captions << Dialog->windowTitle();
            for (const TAct &act : Acts)
                if (act(Dialog))
                    break;
            Dialog->hide();
            return Dialog->result() == 0 ? 2 : Dialog->result();
        });
    }
    template <typename T> static TAct On(std::function<void(T *)> Act)
    {
        return [Act](QDialog *D) {
            auto *form = qobject_cast<T *>(D);
            if (form)
                Act(form);
            return form != nullptr;
        };
    }
    static void Type(QLineEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
    }
    // The notes and questions shown, as caption | heading | text.
    QStringList Shown() const
    {
        QStringList shown;
        for (const VekMessage::TMessageRequest &m : Shell.Messages)
            shown << m.Caption + QStringLiteral(" | ") + m.Heading + QStringLiteral(" | ") + m.Text;
        return shown;
    }
    // The rows of the tables, for comparing before and after a failed step.
    static QStringList Snapshot(const QStringList &Tables)
    {
        QStringList rows;
        for (const QString &t : Tables)
            rows << t + QStringLiteral(":") << QueryRows(QStringLiteral("SELECT * FROM ") + t);
        return rows;
    }

    QStringList Captions;
};
