// The list services of the perennial crop dialog once installed: the clone and rootstock dialog behind
// ShowAddCloneNameDialog, and the planting's deletion through the configuration deletion.
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/lists/forms/CloneName.h"
#include "vek/paddocks/forms/PerennialListServices.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/paddocks/forms/PerennialsForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/Registry.h"

#include <QLineEdit>

namespace CF = CroppingFixture;

namespace {

// Each test calls an installed service through the registry or the planting's delete routine and
// then reads the tables, with a modal runner answering any dialog in place of a user. SetUp saves
// the current client before replacing it, and installs the services only after the fixture data is
// built and the deletion services are reset. TearDown puts the client back and empties the
// registry entry, so no callback reaches the next test.
class PerennialListServicesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ListsTestSupport::RegisterClientTables();
        FClient = MultiClient::CurrentClientID;
        MultiClient::CurrentClientID = CF::ClientID;
        CF::Build();
        RecDeleteServices::ResetServices();
        PerennialListServices::InstallPerennialListServices();
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<Perennials::TListServices>() = Perennials::TListServices();
        RecDeleteServices::ResetServices();
        MultiClient::CurrentClientID = FClient;
        TVekDataFixture::TearDown();
    }
    // The name dialog answers with Name (OK) or is cancelled (empty Name).
    void Answer(const QString &Name)
    {
        // Name is captured by value because the runner is called after Answer has returned, when a
        // reference to the caller's temporary string would dangle.
        KeyForms::SetModalRunner([Name](QDialog *Dialog) {
            auto *form = qobject_cast<CloneName::TAddCloneName *>(Dialog);
            if (!form || Name.isEmpty())
                return int(QDialog::Rejected);
            form->edName()->setText(Name);
            // The OK handler decides the result, so a name the dialog refuses counts as a cancel
            // and the service returns false.
            return int(form->btOKClick() ? QDialog::Accepted : QDialog::Rejected);
        });
    }
    int FClient = 0;
};

TEST_F(PerennialListServicesTest, CloneAndRootstockNamesAreAddedUnderTheirKeys)
{
    QString name;
    int id = 0;
    Answer(QStringLiteral("SA1654"));
    EXPECT_TRUE(Registry::Entry<Perennials::TListServices>().ShowAddCloneNameDialog(0, name, CF::VarietyShiraz, id));
    EXPECT_EQ(name, "SA1654");
    // Joining both keys in one value checks the variety passed in and the id handed back together.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VarietyID & '/' & CloneID FROM Vit_Clones WHERE Clone = 'SA1654'")),
              QStringLiteral("%1/%2").arg(CF::VarietyShiraz).arg(id));
    name.clear();
    Answer(QStringLiteral("Ramsey"));
    EXPECT_TRUE(Registry::Entry<Perennials::TListServices>().ShowAddCloneNameDialog(1, name, -1, id));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT RootStockID FROM Vit_RootStocks WHERE RootStock = 'Ramsey'")),
              QString::number(id));
    name.clear();
    Answer(QString());
    EXPECT_FALSE(Registry::Entry<Perennials::TListServices>().ShowAddCloneNameDialog(1, name, -1, id));
}

TEST_F(PerennialListServicesTest, DeletingAPlantingTakesItsLayoutSummariesAndMapLink)
{
    // One row goes into each dependent table first, so that the zero counts at the end prove a
    // deletion and not an empty table.
    Exec(QStringLiteral(
             "INSERT INTO PerennialRowSections (ClientID, PerennialID, SectionID, SectionNumber) VALUES (1, %1, "
             "900, 1)")
             .arg(CF::PerennialBlock));
    Exec(QStringLiteral(
             "INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID) VALUES (1, %1, 900, 1)")
             .arg(CF::PerennialBlock));
    Exec(QStringLiteral(
             "INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, ObjectID, SubArea) VALUES (1, 7001, %1, 5, 0)")
             .arg(CF::PdkVines));
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(Perennials::DeletePerennialCrop(CF::PerennialBlock));
    // The planting count has no filter, since the fixture's block is the only planting. Streaming
    // the statement shows which table kept rows.
    for (const char *sql :
         {"SELECT COUNT(*) FROM PerennialCrops", "SELECT COUNT(*) FROM PerennialRowSections",
          "SELECT COUNT(*) FROM PerennialRowDetail", "SELECT COUNT(*) FROM MapLinks WHERE DataLinkID = 7001",
          "SELECT COUNT(*) FROM CropStats WHERE PerennialID = 1"})
        EXPECT_EQ(Scalar(QLatin1String(sql)), "0") << sql;
}

} // namespace
