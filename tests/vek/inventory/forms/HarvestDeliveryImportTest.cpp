// The harvest delivery import window over a schema-made client: a file of two deliverers read for the first, the
// red page matched on screen, the import run from the Import button with its summary and log file.
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/backup/GlobalFileIO.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalPaths.h"
#include "vek/inventory/forms/HarvestDeliveryImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QByteArray kFile =
    "<?xml version=\"1.0\"?>\n<Message><Header><Type>LoadNet Download</Type><Season>2011</Season></Header>\n"
    "<Grower><Deliverer>123</Deliverer><DelivererName>Smith</DelivererName>\n"
    "<Load><LoadNumber>A1</LoadNumber><Commodity>Wheat</Commodity><Variety>Mace</Variety>"
    "<VarietyPercentage>100</VarietyPercentage><Paddock>North</Paddock><PaddockPercentage>33.3</PaddockPercentage>"
    "<Property>Home</Property><Site>KWI</Site><LoadGrade>APW1</LoadGrade><Price>250</Price>"
    "<NettTonnes>0</NettTonnes><SplitTonnes>30</SplitTonnes><TareDate></TareDate>"
    "<TestName>Protein</TestName><TestResult>11.5</TestResult></Load>\n"
    "<Load><LoadNumber>A2</LoadNumber><Commodity>Oats</Commodity><Variety>Bannister</Variety>"
    "<VarietyPercentage>100</VarietyPercentage><Paddock>North</Paddock><PaddockPercentage>100</PaddockPercentage>"
    "<Property>Home</Property><Site>KWI</Site><LoadGrade>OAT1</LoadGrade><Price>200</Price>"
    "<NettTonnes>10</NettTonnes><SplitTonnes>0</SplitTonnes><TareDate></TareDate>"
    "<TestName>Protein</TestName><TestResult>9</TestResult></Load></Grower>\n"
    "<Grower><Deliverer>1234</Deliverer><DelivererName>Other</DelivererName>\n"
    "<Load><LoadNumber>X9</LoadNumber><Commodity>Wheat</Commodity><Variety>Mace</Variety>"
    "<VarietyPercentage>100</VarietyPercentage><Paddock>North</Paddock><PaddockPercentage>100</PaddockPercentage>"
    "<Property>Home</Property><Site>ALB</Site><LoadGrade>F1</LoadGrade><Price>1</Price><NettTonnes>5</NettTonnes>"
    "<SplitTonnes>0</SplitTonnes><TareDate></TareDate></Load></Grower></Message>\n";

class HarvestDeliveryImportForm : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        GlobalFileIO::CreateGlobalFileIO();
        Global::UserPath = Dir.path();
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Boxes << R.Heading + QStringLiteral(": ") + R.Text;
            return int(VekMessage::mrYes);
        });
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, 10, 1, 'North')"));
        ExecValues(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 1, 'Wheat')"));
        ExecValues(QStringLiteral("INSERT INTO CropVarieties (ClientID, VarietyID, CropID, Variety) VALUES (1, 5, 1, "
                                  "'Mace')"));
        ExecValues(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area) "
                                  "VALUES (1, 10, '2011', 'A', 1, 5, 40)"));
        QFile f(Dir.filePath(QStringLiteral("d.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFile);
    }
    void TearDown() override
    {
        TfmImportCBHHarvestData::ChooseFile = nullptr;
        VekMessage::SetPresenter(nullptr);
        GlobalFileIO::FreeGlobalFileIO();
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    QTemporaryDir Dir;
    QStringList Boxes;
};

TEST_F(HarvestDeliveryImportForm, TheFirstDeliverersLoadsAreMatchedAndImportedWithALog)
{
    TfmImportCBHHarvestData form;
    ASSERT_TRUE(form.LoadFile(Dir.filePath(QStringLiteral("d.xml")))) << Boxes.join("\n").toStdString();
    EXPECT_EQ(form.cbDeliverer->count(), 2);
    EXPECT_EQ(form.stDelivererCode->text(), "123");
    EXPECT_EQ(form.cbSeason->currentText(), "2011");
    EXPECT_EQ(form.stMapPart->text(), "Part 1 of 4");
    EXPECT_TRUE(form.ListShownRed());
    EXPECT_EQ(form.lb->count(), 2); // the other deliverer's load is not offered
    EXPECT_TRUE(form.btnImport->isEnabled());
    // Wheat is matched; oats stay unmatched, so the question comes and its load is skipped.
    for (int i = 0; i < form.lb->count(); ++i)
        if (form.lb->item(i)->text().startsWith(QStringLiteral("Wheat")))
            form.MoveListItemToGrid(i);
    form.cbxShowLog->setChecked(false);
    form.btnImportClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.ImportDone);
    EXPECT_EQ(form.Result.Added, 1);
    EXPECT_EQ(form.Result.NotProcessed, 1);
    ASSERT_GE(Boxes.size(), 2);
    EXPECT_TRUE(Boxes[0].startsWith("Confirmation: Not all Red Import file items")) << Boxes[0].toStdString();
    // The split tonnes (no net weight) whole: a share of 33.3 is no whole percent. No tare date: 31 December of the
    // season.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Receipt, Round(TotUnits, 2), UnitPrice, Year(TheDate), "
                                       "Month(TheDate), Day(TheDate), Class FROM HarvRecs")),
              QStringList({"10|A1|30|250|2011|12|31|APW1"}));
    QFile log(QDir(Dir.path()).filePath(QStringLiteral("Import_HarvestData_log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 4), QStringList({"External Harvest Delivery Data Import", "",
                                            "Deliverer : Smith  Code : 123", "Season : 2011"}));
    EXPECT_TRUE(lines.contains("Import Process Complete."));
    EXPECT_TRUE(lines.contains("1 Records Added"));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM ImportInfo WHERE ImportType = 10 AND Season = '2011'")),
              QStringList({"4"}));
}

// While the import runs, the progress window's event polling reaches the window: every handler that could change the
// pages, the file, the season or the window itself does nothing, and the import ends as it would have.
TEST_F(HarvestDeliveryImportForm, TheHandlersReachedWhileTheImportRunsDoNothing)
{
    TfmImportCBHHarvestData form;
    ASSERT_TRUE(form.LoadFile(Dir.filePath(QStringLiteral("d.xml")))) << Boxes.join("\n").toStdString();
    for (int i = 0; i < form.lb->count(); ++i)
        if (form.lb->item(i)->text().startsWith(QStringLiteral("Wheat")))
            form.MoveListItemToGrid(i);
    form.cbxShowLog->setChecked(false);
    form.show();
    const auto state = [&] {
        QStringList cells;
        for (int r = 0; r < form.grd->rowCount(); ++r)
            cells << (form.grd->item(r, 1) ? form.grd->item(r, 1)->text() : QString());
        return QStringList{form.stMapPart->text(), QString::number(form.lb->count()), cells.join(u'|'),
                           form.stFileName->text(), QString::number(form.isVisible())};
    };
    const QStringList before = state();
    int matched = -1;
    for (int r = 1; r < form.grd->rowCount() && matched < 0; ++r)
        if (form.grd->item(r, 1) && !form.grd->item(r, 1)->text().isEmpty())
            matched = r;
    ASSERT_GT(matched, 0);
    bool reached = false;
    QStringList during;
    QTimer::singleShot(0, &form, [&] {
        reached = form.Busy();
        form.btnNext->click();
        form.MoveGridMatchToList(matched);
        form.MoveListItemToGrid(0);
        form.MoveGridMatch(matched, 1);
        form.DropGridMatchOnRow(matched, matched + 1);
        form.cbSeason->setCurrentIndex(form.cbSeason->currentIndex() == 0 ? 1 : 0);
        form.btnBrowse->click(); // would open the file dialog and wait
        form.btnClose->click();
        form.btnImport->click(); // would run a second import inside the first
        during = state();
    });
    form.btnImportClick();
    EXPECT_TRUE(reached);
    EXPECT_EQ(during, before);
    EXPECT_FALSE(form.Busy());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.ImportDone);
    EXPECT_EQ(form.Result.Added, 1);
    // The season box changed, but the season's pages were not read again and the import kept its season.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Receipt, [Year] FROM HarvRecs")), QStringList({"A1|2011"}));
}

// The window's first show asks for the file once (the open dialog's place taken by the test's choice) and reads it,
// marked at work until then; a later show does not ask again.
TEST_F(HarvestDeliveryImportForm, TheFirstShowAsksForTheFileOnceAndReadsIt)
{
    int asked = 0;
    bool atWork = false; // a scripted run waits while the window is at work
    TfmImportCBHHarvestData::ChooseFile = [&](TfmImportCBHHarvestData &Form) {
        ++asked;
        atWork = Form.property("vekBusy").toBool();
        return Dir.filePath(QStringLiteral("d.xml"));
    };
    TfmImportCBHHarvestData form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(!form.stFileName->text().isEmpty(), 5000);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(atWork);
    QTRY_VERIFY_WITH_TIMEOUT(!form.property("vekBusy").toBool(), 5000);
    EXPECT_EQ(form.stDelivererCode->text(), "123");
    EXPECT_EQ(form.stMapPart->text(), "Part 1 of 4");
    EXPECT_TRUE(form.btnImport->isEnabled());
    SaveShot(&form, QStringLiteral("harvest-delivery-import.png"));
    form.hide();
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(asked, 1);
    // Browse with the choice cancelled keeps the file read.
    TfmImportCBHHarvestData::ChooseFile = [&](TfmImportCBHHarvestData &) {
        ++asked;
        return QString();
    };
    form.btnBrowse->click();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(form.stFileName->text().endsWith(QStringLiteral("d.xml")));
    EXPECT_TRUE(form.btnImport->isEnabled());
}

TEST_F(HarvestDeliveryImportForm, AnEmptyFileIsSaidToHoldNoDeliveries)
{
    const QString empty = Dir.filePath(QStringLiteral("empty.xml"));
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TfmImportCBHHarvestData form;
    EXPECT_FALSE(form.LoadFile(empty));
    EXPECT_EQ(Boxes, (QStringList{QStringLiteral("Please Note: The file %1 is empty: it holds no harvest deliveries.").arg(empty),
                                  QStringLiteral("Process Cancelled: Import Process Cancelled.")}));
    EXPECT_FALSE(form.btnImport->isEnabled());
}

} // namespace
