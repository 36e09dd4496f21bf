// The zone layer list: one row per distinct layer and flag of the current client, a tick flags that layer's zones on
// every paddock of this client only, disagreeing layers are listed twice and settle on one flag, read-only users
// write the flags back unchanged, and layer names with quotes are safe.
#include "tests/vek/support/VekDataFixture.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/dbUtil.h"
#include "lib/ovdata/ovData.h"
#include "vek/paddocks/forms/ZoneLayers.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/widgets/KeyForms.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

class ZoneLayersList : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        FClient = MultiClient::CurrentClientID;
        MultiClient::CurrentClientID = 1;
        UserCaps::SetUserIsAdmin(true);
        // Client 1: "Soil" on two paddocks, "Yield" with zones that disagree, a name with a quote; client 2: "Soil".
        const struct {
            int Zone, Client, Pdk;
            const char *Layer;
            int Flag;
        } zones[] = {{1, 1, 10, "Soil", 0},  {2, 1, 11, "Soil", 0},        {3, 1, 10, "Yield", 0},
                     {4, 1, 11, "Yield", -1}, {5, 1, 12, "O'Brien's", 0}, {6, 2, 20, "Soil", 0}};
        for (const auto &z : zones)
            Exec(QStringLiteral("INSERT INTO PdkZones (PdkZoneID, ClientID, PdkID, PdkZoneName, LayerName, SyncWithQB) "
                                "VALUES (%1, %2, %3, 'Z%1', '%4', %5)")
                     .arg(z.Zone)
                     .arg(z.Client)
                     .arg(z.Pdk)
                     .arg(QString::fromUtf8(z.Layer).replace(QLatin1String("'"), QLatin1String("''")))
                     .arg(z.Flag));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, false);
        UserCaps::SetUserIsAdmin(false);
        MultiClient::CurrentClientID = FClient;
        TVekDataFixture::TearDown();
    }
    QString Flags(const QString &Layer, int Client = 1)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT SyncWithQB FROM PdkZones WHERE ClientID = %1 AND LayerName = %2 ORDER BY PdkZoneID")
                .arg(Client)
                .arg(dbUtil::Quote(Layer)),
            dbUtil::ooReRaise);
        QStringList flags;
        for (q->First(); !q->Eof(); q->Next())
            flags << q->Fields()[0]->AsString();
        return flags.join(QLatin1Char(','));
    }
    // Clicks the check box of the layer's first row in the shown list.
    static void ClickFlag(TfrmZoneCategories *Form, const QString &Layer)
    {
        TDBGrid *grid = Form->grdRS();
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex name = grid->model()->index(row, 0);
            if (name.data().toString() != Layer)
                continue;
            const QModelIndex flag = grid->model()->index(row, 1);
            grid->scrollTo(flag);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(flag).center());
            return;
        }
        ADD_FAILURE() << "no row for " << Layer.toStdString();
    }
    int FClient = 0;
};

TEST_F(ZoneLayersList, ATickFlagsEveryZoneOfTheLayerOfThisClientOnly)
{
    QStringList shown;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TfrmZoneCategories *>(Dialog);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(form->windowTitle(), "Mangement Zone Layers");
        EXPECT_TRUE(form->Editable());
        form->show();
        TDBGrid *grid = form->grdRS();
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            shown << grid->model()->index(row, 0).data().toString();
        EXPECT_EQ(grid->horizontalHeader()->model()->headerData(1, Qt::Horizontal).toString().isEmpty(), false);
        ClickFlag(form, QStringLiteral("Soil"));
        ClickFlag(form, QStringLiteral("O'Brien's"));
        // Escape closes like Close: the flags are written back.
        QTest::keyClick(form, Qt::Key_Escape);
        return form->result();
    });
    ZoneLayers::ShowZoneLayers();
    // The layer whose zones disagree is listed once per flag.
    EXPECT_EQ(shown, (QStringList{"O'Brien's", "Soil", "Yield", "Yield"}));
    EXPECT_EQ(Flags("Soil"), "True,True");
    // Stored as the desktop database stores true.
    EXPECT_EQ(Scalar("SELECT SyncWithQB + 0 FROM PdkZones WHERE PdkZoneID = 1"), "-1");
    EXPECT_EQ(Flags("O'Brien's"), "True");
    EXPECT_EQ(Flags("Soil", 2), "False");
    // The last row written for the disagreeing layer decides for all its zones.
    const QString yield = Flags("Yield");
    EXPECT_TRUE(yield == "False,False" || yield == "True,True") << yield.toStdString();
    // The list is rebuilt on the next opening from what was written.
    ZoneLayers::FillZoneLayers();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PdkZoneLayers", "VekWorkLocal"), "3");
}

TEST_F(ZoneLayersList, WhoMayChangeTheFlags)
{
    const struct {
        bool Admin, Wendmoor, ConfigWrite, Editable;
    } cases[] = {
        {true, false, false, true}, {true, true, true, true}, {true, true, false, false},
        {false, false, true, false}, {false, true, true, false},
    };
    for (const auto &c : cases) {
        UserCaps::SetUserIsAdmin(c.Admin);
        CompanySettings::SetCompanySwitch(CompanySettings::csWendmoor, c.Wendmoor);
        UserCaps::Permissions()->GlobalRoles->ConfigAdmin->SetWrite(c.ConfigWrite);
        EXPECT_EQ(ZoneLayers::CanEditZoneLayers(), c.Editable) << c.Admin << c.Wendmoor << c.ConfigWrite;
    }
}

TEST_F(ZoneLayersList, AReadOnlyUserCannotTickAndClosingChangesNothing)
{
    UserCaps::SetUserIsAdmin(false);
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TfrmZoneCategories *>(Dialog);
        EXPECT_FALSE(form->Editable());
        form->show();
        ClickFlag(form, QStringLiteral("Soil"));
        QTest::keySequence(form->grdRS(), QKeySequence(Qt::Key_Space));
        form->btClose()->click();
        return form->result();
    });
    ZoneLayers::ShowZoneLayers();
    EXPECT_EQ(Flags("Soil"), "False,False");
    EXPECT_EQ(Flags("O'Brien's"), "False");
    EXPECT_EQ(Flags("Soil", 2), "False");
}

} // namespace
