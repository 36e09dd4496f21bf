#pragma once
// The databases of the consumable dialogs: client, register and chemical database made from schema/, the units
// of measure, the lists module, and the dialog settings the test chooses. Dialogs are answered by a script.

#include "lib/kestrabase/dbKestrabase.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/Units.h"
#include "vek/db/dBLists.h"
#include "vek/lists/forms/ConsumableDialogControls.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Registry.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

class ConsumableDialogsFixture : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        m_metric = Units::UseMetricUnits;
        Units::UseMetricUnits = true;
        // ID, short, long, type, scale, metric, imperial
        for (const char *row :
             {"(2, 'kg', 'Kilogram', 'M', 1000, True, False)", "(3, 't', 'Tonne', 'M', 1000000, True, False)",
              "(5, 'mL', 'MilliLitre', 'L', 0.001, True, False)", "(6, 'L', 'Litre', 'L', 1, True, False)",
              "(11, 'ha', 'Hectare', 'A', 1, True, False)", "(16, 'ea', 'Each', 'O', 1, True, True)",
              "(19, 'lb', 'Pound', 'M', 453.6, False, True)", "(24, 'gal', 'Gallon', 'L', 4.546, False, True)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, "
                                "UserDefined) VALUES ") +
                 QLatin1String(row).chopped(1) + QStringLiteral(", False)"));
        Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)"));
        Units::CreateUnitsList();
        Units::RefreshUnitsList();
        // The chemical database, made from its schema file.
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), KestrabaseFile());
        ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, KestrabaseFile());
        Registry::Entry<ConsumableDialogs::TOptionsSource>() = [this] { return Options; };
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<ConsumableDialogs::TOptionsSource>() = nullptr;
        DestroyKestrabaseDataModule();
        KestrabaseGlobal::ResetState();
        CompanySettings::ResetCompanySettingsState();
        dBLists::FreeDataModules();
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        ovData::ovSession()->DeleteAlias(KestrabaseGlobal::kKestrabaseAlias);
        ovData::ovSession()->DeleteAlias(TKestrabaseDataModule::AliasName());
        TVekDataFixture::TearDown();
    }

    QString KestrabaseFile() const { return Dir() + QStringLiteral("/kestrabase.db"); }

    // A live query over the consumables, as the list screen gives the dialogs.
    std::unique_ptr<TovQuery> Consumables(const QString &Where = QString())
    {
        auto query = std::make_unique<TovQuery>();
        query->SetDatabaseName(QStringLiteral("VekLocal"));
        query->SetSQL(QStringLiteral("SELECT * FROM Consumables") + Where + QStringLiteral(" ORDER BY Consumable"));
        query->SetRequestLive(true);
        query->Open();
        return query;
    }

    // The dialog of type T is shown offscreen and handed to Act; its result is what Act leaves (done(1) or
    // done(2)), or Cancel when Act closes nothing.
    template <typename T> void Answer(std::function<void(T *)> Act)
    {
        KeyForms::SetModalRunner([this, Act](QDialog *Dialog) {
            auto *form = qobject_cast<T *>(Dialog);
            EXPECT_NE(form, nullptr);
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
    static void Type(QLineEdit *Edit, const QString &Text)
    {
        Edit->setFocus();
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Delete);
        QTest::keyClicks(Edit, Text);
    }
    // The notes shown, as caption | text.
    QStringList Notes() const
    {
        QStringList notes;
        for (const VekMessage::TMessageRequest &m : Shell.Messages)
            notes << m.Caption + QStringLiteral(" | ") + m.Text;
        return notes;
    }

    ConsumableDialogs::TDialogOptions Options;
    QStringList Captions;
    // The texts of the chemical database's messages (error boxes of the library).
    QStringList KestrabaseMessages() const
    {
        QStringList texts;
        for (const VekMessage::TMessageRequest &m : Shell.Messages)
            if (m.MsgKind == VekMessage::mkError)
                texts << m.Text;
        return texts;
    }

private:
    bool m_metric = true;
};
