// The contract grower report over the cropping client and a second grower without crops for the season: the rows of
// each client in order with the grower's name, representative, address and rounded yield estimate; the switches to
// each grower by GUID and back to the client open before after every walk and after the preview, also when the
// second grower's query fails, when the preview fails and when the report is prepared twice (printing); the
// selection form's clients, seasons and its note without a client.

#include "platform/report/QRPreview.h"
#include "platform/report/QRExport.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/clients/ClientInfoList.h"
#include "vek/cropreports/forms/ContractGrower.h"
#include "vek/db/Context.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

using namespace CroppingFixture;

namespace {

class TRecorder : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override
    {
        for (int i = 0; i < Passes; ++i)
            Report.Prepare();
        Pages = Report.PreparedPages().Pages;
        if (!PdfFile.isEmpty())
            QRExport::ExportPDF(Report.PreparedPages(), PdfFile, {Report.ReportTitle(), {}, {}, {}});
        if (Fail)
            throw Exception(QStringLiteral("The preview failed"));
    }
    QStringList Texts(const QString &Name) const
    {
        QStringList texts;
        for (const TQRPage &p : Pages)
            for (const TQRPageItem &item : p.Items)
                if (item.Kind == ikText && item.Band() == QLatin1String("Details") && item.Printable() == Name)
                    texts << item.Text;
        return texts;
    }
    int Passes = 1;
    QString PdfFile;
    bool Fail = false;
    std::vector<TQRPage> Pages;
};

class ContractGrowerTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddGrowerData();
        QRPreview::RegisterPreviewHandler(Recorder);
        ContractGrower::Switching().ToGUID = [this](const QString &GUID) {
            Switches << GUID;
            if (GUID == FailingGUID)
                throw Exception(QStringLiteral("The grower's query failed"));
            AppContext::CurrentClientID = GUID == SecondGUID ? SecondClientID : ClientID;
            return true;
        };
        ContractGrower::Switching().ToClient = [this](int Client) {
            Switches << QStringLiteral("back %1").arg(Client);
            AppContext::CurrentClientID = Client;
            return true;
        };
        QStringList names;
        ASSERT_TRUE(MultiClient::FillClientInfoList(Clients, names, 1));
        Names = names;
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        ContractGrower::ResetSwitching();
        TCroppingClientTest::TearDown();
    }
    std::shared_ptr<TRecorder> Recorder = std::make_shared<TRecorder>();
    QStringList Switches, Names;
    QString FailingGUID;
    TClientList Clients;
};

} // namespace

TEST(ContractGrowerRules, YieldEstimateRoundsHalfAwayFromZero)
{
    const std::pair<double, const char *> cases[] = {{12.25, "12.3"}, {12.0, "12"}, {0.04, "0"}, {-2.25, "-2.3"}, {7.349, "7.3"}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(ContractGrower::YieldText(value), QLatin1String(text)) << value;
}

TEST_F(ContractGrowerTest, RowsOfEachGrowerAndTheSwitchesBack)
{
    ASSERT_EQ(Names, (QStringList{QStringLiteral("Hillside Growers"), QStringLiteral("Red & Gum Creek")}));
    ContractGrower::ShowContractGrowerReport(Clients, SeasonNew);
    // Hillside has no crops in the season; Red & Gum Creek its four crop areas.
    EXPECT_EQ(Switches, (QStringList{SecondGUID, FirstGUID, QStringLiteral("back 1"), QStringLiteral("back 1")}));
    EXPECT_EQ(AppContext::CurrentClientID, ClientID);
    const QStringList growers = Recorder->Texts(QStringLiteral("lblGrowerName"));
    EXPECT_EQ(growers, QStringList(4, QStringLiteral("Red & Gum Creek")));
    const QStringList contracts = Recorder->Texts(QStringLiteral("lblContract"));
    const int top = int(contracts.indexOf(QStringLiteral("C-77")));
    ASSERT_GE(top, 0) << contracts.join(u'|').toStdString();
    EXPECT_EQ(Recorder->Texts(QStringLiteral("lblGrowerID")), QStringList{QStringLiteral("RGC-01")});
    EXPECT_EQ(Recorder->Texts(QStringLiteral("lblYield")).value(top), QStringLiteral("12.3"));
    EXPECT_EQ(Recorder->Texts(QStringLiteral("lblAddress")).value(0), QStringLiteral("1 Mill Rd 5000 SA"));
    EXPECT_EQ(Recorder->Texts(QStringLiteral("lblRepresentative")).value(0), QStringLiteral("Ann Lee"));
    QStringList titles;
    for (const TQRPageItem &item : Recorder->Pages.front().Items)
        if (item.Printable() == QLatin1String("QRTitle"))
            titles << item.Text;
    EXPECT_EQ(titles, QStringList{QStringLiteral("Contract Grower Information")});

    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("growers.pdf"));
    ContractGrower::ShowContractGrowerReport(Clients, SeasonNew);
    const QString page = ReportTest::PdfPageTexts(Recorder->PdfFile).at(0).join(u'\n');
    EXPECT_TRUE(page.contains(QLatin1String("12.3")) && page.contains(QLatin1String("C-77"))) << page.toStdString();
    const QImage image = ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72);
    EXPECT_GT(image.width(), image.height());
    EXPECT_TRUE(ReportTest::MatchesControl(image, QStringLiteral("contract-grower.png"), 0.01));
}

TEST_F(ContractGrowerTest, TheClientOpenBeforeIsBackOnEveryPath)
{
    // Printing prepares the pages a second time: each walk switches back.
    Recorder->Passes = 2;
    ContractGrower::ShowContractGrowerReport(Clients, SeasonNew);
    EXPECT_EQ(Switches.count(QStringLiteral("back 1")), 3) << Switches.join(u'|').toStdString();
    EXPECT_EQ(Switches.count(FirstGUID), 2);
    EXPECT_EQ(AppContext::CurrentClientID, ClientID);

    // A fault in the second grower's part.
    Switches.clear();
    Recorder->Passes = 1;
    FailingGUID = FirstGUID;
    EXPECT_ANY_THROW(ContractGrower::ShowContractGrowerReport(Clients, SeasonNew));
    EXPECT_EQ(Switches, (QStringList{SecondGUID, FirstGUID, QStringLiteral("back 1"), QStringLiteral("back 1")}));
    EXPECT_EQ(AppContext::CurrentClientID, ClientID);

    // A failing preview.
    Switches.clear();
    FailingGUID.clear();
    Recorder->Fail = true;
    EXPECT_ANY_THROW(ContractGrower::ShowContractGrowerReport(Clients, SeasonNew));
    EXPECT_EQ(Switches.last(), QStringLiteral("back 1"));
    EXPECT_EQ(AppContext::CurrentClientID, ClientID);
}

// A grower without a GUID (the main dataset of a register that never gave it one) is switched to by its ID.
TEST_F(ContractGrowerTest, AGrowerWithoutAGUIDIsReachedByItsID)
{
    Clients.GetItem(1)->GUID.clear();
    ContractGrower::ShowContractGrowerReport(Clients, SeasonNew);
    EXPECT_EQ(Switches, (QStringList{SecondGUID, QStringLiteral("back 1"), QStringLiteral("back 1"), QStringLiteral("back 1")}));
    EXPECT_EQ(Recorder->Texts(QStringLiteral("lblGrowerName")).size(), 4);
}

TEST_F(ContractGrowerTest, TheSelectionFormAsksForAClient)
{
    TQXRClientSelectForm form;
    EXPECT_EQ(form.lbClients->count(), 2);
    EXPECT_EQ(form.cbSeasons->count(), 6);
    EXPECT_EQ(form.cbSeasons->currentText(), QString::number(SysUtils::DateTimeToQDate(SysUtils::Date()).year()));
    form.ReportClick();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.front().Text, QStringLiteral("Please select at least one Client before proceeding."));
    EXPECT_TRUE(Switches.isEmpty());
    form.lbClients->item(1)->setSelected(true);
    form.cbSeasons->setCurrentText(SeasonNew);
    form.ReportClick();
    EXPECT_EQ(Switches, (QStringList{FirstGUID, QStringLiteral("back 1"), QStringLiteral("back 1")}));
}
