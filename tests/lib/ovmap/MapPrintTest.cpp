// The print designer end to end on the fixture's farm map: the page built for A4 portrait and A3 landscape PDF
// printers, the map as one section with its scale bar, scaling, the title block, saving and printing; the small
// dialogs of printing (scale picker, title block, device information) and the view rectangle entry.

#include "lib/ovmap/MapCoordEntry.h"
#include "lib/ovmap/MapPrint.h"
#include "lib/ovmap/MapPrintInfo.h"
#include "lib/ovmap/MapPrintTitle.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>

#include <cmath>

using namespace MapViewFixture;

namespace {

// ---- View rectangle entry -----------------------------------------------------------------------------------

TEST(MapCoordEntry, ACentredRectangleAndItsOrderingErrors)
{
    const struct {
        const char *Width, *North, *East;
        const char *Error;
        TMapRect Rect;
    } cases[] = {
        {"1000", "6000000", "400000", "<no exception>", {399500, 6000500, 400500, 5999500}},
        {"0", "6000000", "400000", "North must be a larger value than South", {}},
        {"-5", "6000000", "400000", "North must be a larger value than South", {}},
        {"1", "10", "1e20", "East must be a larger value than West", {}},
    };
    for (const auto &c : cases) {
        TMapCoordEntryForm form;
        form.Rect = {1, 2, 3, 4};
        form.ViewWidth->setText(QLatin1String(c.Width));
        form.North->setText(QLatin1String(c.North));
        form.East->setText(QLatin1String(c.East));
        const QString error = TestSupport::MessageOf([&] { form.OKClick(); });
        EXPECT_EQ(error, QLatin1String(c.Error)) << c.Width;
        if (error != QStringLiteral("<no exception>")) {
            EXPECT_EQ(form.Rect.West, 1) << "the caller's rectangle stays";
            continue;
        }
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.Rect.West, c.Rect.West);
        EXPECT_EQ(form.Rect.North, c.Rect.North);
        EXPECT_EQ(form.Rect.East, c.Rect.East);
        EXPECT_EQ(form.Rect.South, c.Rect.South);
    }
    // A text that is no number leaves the focus on its edit.
    TMapCoordEntryForm form;
    form.show();
    form.ViewWidth->setText(QStringLiteral("100"));
    form.North->setText(QStringLiteral("north"));
    EXPECT_NE(TestSupport::MessageOf([&] { form.OKClick(); }), QString());
    EXPECT_EQ(form.focusWidget(), form.North);
    // Enter moves the focus on and does not close the dialog.
    form.ViewWidth->setFocus();
    QTest::keyClick(form.ViewWidth, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.North);
    EXPECT_TRUE(form.isVisible());
}

// ---- Device information ---------------------------------------------------------------------------------------

TEST(MapPrintInfo, ValueAndCapabilityLines)
{
    MapPrintInfo::TDeviceCaps caps;
    caps.Values = {std::optional<int>(2), std::optional<int>(209)};
    caps.CurveCaps = 0;
    caps.RasterCaps = 0x1 | 0x800;
    caps.TextCaps = 0;
    caps.LineCaps = 2;
    caps.PolygonalCaps = 0;
    const QStringList lines = MapPrintInfo::DeviceInfoLines(caps);
    ASSERT_EQ(lines.size(), 31 + 2 + 1 + 1 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("2:     Device technology.  (TECHNOLOGY)"));
    EXPECT_EQ(lines[1], QStringLiteral("209:     Width, in millimeters, of the physical screen.  (HORZSIZE)"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("n/a:     "))) << "no value for that index";
    EXPECT_TRUE(lines[28].contains(QStringLiteral("DESKTOPHORZRES, ")));
    EXPECT_EQ(lines[31], QStringLiteral("       Device can transfer bitmaps.  (RC_BITBLT)"));
    EXPECT_TRUE(lines[32].endsWith(QStringLiteral("(RC_STRETCHBLT)")));
    EXPECT_EQ(lines[33], QStringLiteral("       Device does not support curves.  (CC_NONE)")) << "and no other curve line";
    EXPECT_TRUE(lines[34].endsWith(QStringLiteral("(LC_POLYLINE)")));
    EXPECT_TRUE(lines[35].endsWith(QStringLiteral("(PC_NONE)")));
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("(TC_"))) << "TEXTCAPS 0 lists nothing";

    // A PDF printer and a screen-sized picture read alike in their capabilities; the printer has a page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const auto onPrinter = MapPrintInfo::DeviceCaps(&printer);
    QImage screen(800, 600, QImage::Format_RGB32);
    const auto onScreen = MapPrintInfo::DeviceCaps(&screen);
    EXPECT_EQ(*onPrinter.Values[1], 210);
    EXPECT_TRUE(onPrinter.Values[5].has_value());
    EXPECT_FALSE(onScreen.Values[5].has_value());
    EXPECT_EQ(*onScreen.Values[3], 800);
    EXPECT_EQ(onPrinter.CurveCaps, onScreen.CurveCaps);
    EXPECT_EQ(onPrinter.TextCaps, onScreen.TextCaps);
}

// ---- Scale picker -----------------------------------------------------------------------------------------------

TEST(MapPickScale, TheListWalkAndTheChosenScale)
{
    TRecordingRequests hooks;
    TMapPickScaleForm form;
    // 600 m of ground on paper from 1 to 20 cm wide.
    form.FillScaleSizes(600000, 1, 20, 12000);
    QStringList texts;
    for (int i = 0; i < form.lbScales->count(); ++i)
        texts << form.lbScales->item(i)->text();
    ASSERT_GE(texts.size(), 10);
    EXPECT_EQ(texts.first(), QStringLiteral("1:3000   (20 cm)"));
    EXPECT_EQ(texts[1], QStringLiteral("1:3500   (17 cm)")) << "steps of 500";
    EXPECT_TRUE(texts.contains(QStringLiteral("1:9500   (6 cm)")));
    const int ten = int(texts.indexOf(QStringLiteral("1:10000   (6 cm)")));
    ASSERT_GE(ten, 0);
    EXPECT_EQ(texts[ten + 1], QStringLiteral("1:11000   (5 cm)")) << "then steps of 1,000";
    EXPECT_EQ(texts.last(), QStringLiteral("1:41000   (1 cm)")) << "the first entry under 2 cm ends the walk";
    EXPECT_EQ(form.lbScales->currentItem()->text(), QStringLiteral("1:12000   (5 cm)"))
        << "the largest listed scale not above the current one";

    // OK without a chosen entry asks for one; a typed scale is the result.
    form.lbScales->setCurrentRow(-1);
    form.OKClick();
    EXPECT_EQ(hooks.Messages.value(0), QStringLiteral("Please pick a scale, or select Cancel..."));
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.lbScales->setCurrentRow(0);
    EXPECT_EQ(form.edScale->text(), QStringLiteral("3000"));
    form.edScale->setText(QStringLiteral("4321"));
    form.OKClick();
    EXPECT_EQ(form.Scale, 4321);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// ---- The designer on the farm map -------------------------------------------------------------------------------

class MapPrintDesigner : public FarmViewTest {
protected:
    void SetUp() override
    {
        FarmViewTest::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, MapAlias);
        Saved = TMapPrintForm::Seams();
        TMapPrintForm::Seams().CurrentPrinter = [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(Dir + QStringLiteral("/layout.pdf"));
            printer->setPageSize(QPageSize(Paper));
            printer->setPageOrientation(Orientation);
            printer->setPageMargins(QMarginsF(0, 0, 0, 0));
            return printer;
        };
        TMapPrintForm::Seams().PrinterNames = [] { return QStringList{QStringLiteral("Office")}; };
        TMapPrintForm::Seams().LogoFolder = [this] { return Dir; };
        TMapPrintForm::Seams().PrintDialog = [](QPrinter *) { return true; };
        // The source view's window: a square of farm about 1 km a side.
        View->SetMapWindow(149.995, -29.995, 150.005, -30.005);
    }
    void TearDown() override
    {
        TMapPrintForm::Seams() = Saved;
        FarmViewTest::TearDown();
    }
    // Opens the designer through the view's own command and runs Script on it.
    void Design(const std::function<void(TMapPrintForm *)> &Script, int Options = 0)
    {
        bool ran = false;
        WhenShown<TMapPrintForm>([&](TMapPrintForm *form) {
            const QString error = TestSupport::MessageOf([&] { Script(form); });
            EXPECT_EQ(error.toStdString(), "<no exception>");
            ran = true;
            form->accept();
        });
        View->PrintDesignDlg(Options);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(gPrinting);
        EXPECT_EQ(TMapPrintForm::Instance(), nullptr);
    }
    static int Count(TMapLayer *Layer, int Type)
    {
        int n = 0;
        for (TMapObject *o : Layer->Objects())
            n += o->ObjectType == Type;
        return n;
    }
    TMapPrintForm::TSeams Saved;
    QPageSize::PageSizeId Paper = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
};

TEST_F(MapPrintDesigner, TheA4PortraitPageWithTheMapAsOneSection)
{
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(Dir + QStringLiteral("/company2.bmp"), "BMP"));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("PrintStretchEnabled"), true));
    Design([&](TMapPrintForm *form) {
        EXPECT_TRUE(form->cbStretchEnabled->isChecked());
        EXPECT_TRUE(gPrinting);
        const auto &pi = form->LayoutView->PrintInfo;
        EXPECT_EQ(pi.PageWidth, 2090);
        EXPECT_EQ(pi.PageHeight, 2960);
        EXPECT_EQ(pi.DrawWidth, 2085);
        EXPECT_EQ(pi.DrawHeight, 2955);
        EXPECT_EQ(pi.MarginX, 5);
        const TMapRect tb = form->GetTitleBlockRect();
        EXPECT_EQ(tb.West, 1290);
        EXPECT_EQ(tb.East, 2090);
        EXPECT_EQ(tb.South, 5);
        EXPECT_EQ(tb.North, 305);
        EXPECT_EQ(form->HeadingStrip.South, 255);
        EXPECT_EQ(form->DateStrip.East, 1690);
        EXPECT_EQ(form->LayoutMap->MapType, mtPrintMap);
        EXPECT_EQ(form->LayoutMap->Description, QStringLiteral("Print Layout %1").arg(form->LayoutMap->MapID()));
        TMapLayerGroup *group = form->LayoutGroup;
        ASSERT_EQ(group->Layers().Count(), 2);
        EXPECT_EQ(group->Layers().GetLayer(0)->Description(), QStringLiteral("Trimmings")) << "drawn first";
        // Desk, shadow and page; the border and title block are off by default.
        EXPECT_EQ(form->TrimmingsLayer->Objects().Count(), 3);
        EXPECT_TRUE(form->ShadowObject->Flags() & ofVisible) << "the stored default";
        EXPECT_TRUE(form->PageObject->Flags() & ofNotPrinted);
        // One section centred on the page, shrunk by 5 % a side and scaled to a round scale, with its bar.
        TMapLayer *user = form->UserLayer;
        ASSERT_EQ(Count(user, 10), 1);
        EXPECT_EQ(Count(user, 9), 1);
        EXPECT_EQ(Count(user, 12), 1) << "the north arrow";
        int drawn = 0;
        for (TMapObject *o : user->Objects())
            drawn += o->ObjectType == 15 && o->PointCount() == 2;
        EXPECT_EQ(Count(user, 15), 4) << "missing logo files leave empty logo objects";
        EXPECT_EQ(drawn, 1) << "only the logo whose file is there has a place on the page";
        TMapObject *section = nullptr;
        for (TMapObject *o : user->Objects())
            if (o->ObjectType == 10)
                section = o;
        ASSERT_TRUE(section->EmbeddedView);
        EXPECT_EQ(section->SectionScale, RoundScale(section->SectionScale));
        EXPECT_NEAR(GetMapViewObjectScale(section, section->EmbeddedView), section->SectionScale, 1);
        EXPECT_NEAR(section->Point(0)->GetX(), 2085 * 0.05, 1) << "the first corner stays where the shrink put it";
        // Scaled to 1:5,000 the section is as wide as its ground over 5,000.
        form->ScaleMapViewObject(section, 5000);
        const TMapRect w = section->EmbeddedView->MapWindow();
        const double ground = MapCoords::LogPtDistance(mcWGS84, {w.West, (w.North + w.South) / 2},
                                                       {w.East, (w.North + w.South) / 2});
        EXPECT_NEAR(section->Point(1)->GetX() - section->Point(0)->GetX(), ground * 1000 / 5000 * 10, 1e-6);
        // Its scale bar follows it ("Scales stick to Maps").
        form->LayoutView->Edit()->SetActiveObject(section);
        form->PrintMapViewStatistics(form->LayoutView, siObjectMoved, section);
        TMapObject *bar = section->EmbeddedView->OwnerObject;
        const TMapRect b = section->BoundRect();
        EXPECT_NEAR(bar->Point(0)->GetX(), (b.West + b.East) / 2 - 330, 1e-6);
        EXPECT_NEAR(bar->Point(0)->GetY(), std::min(b.North, b.South), 1e-6);
        // The window.
        form->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-print-designer.png"));
        // Print: the dialog says yes and the page goes to the PDF file.
        form->PrintClick();
    });
    const QByteArray pdf = TestSupport::FileBytes(Dir + QStringLiteral("/layout.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
}

TEST_F(MapPrintDesigner, A3LandscapeWithBorderAndTitleBlockSavedAndOpenedAgain)
{
    Paper = QPageSize::A3;
    Orientation = QPageLayout::Landscape;
    MapViewDialogs().MapViewSaveAsDlg = [](QString &Name, int &Overwrite, TMapViewType) {
        Name = QStringLiteral("Farm A3");
        Overwrite = -1;
        return true;
    };
    int viewID = 0;
    Design([&](TMapPrintForm *form) {
        const auto &pi = form->LayoutView->PrintInfo;
        EXPECT_EQ(pi.PageWidth, 4190);
        EXPECT_EQ(pi.PageHeight, 2960);
        double w = 0, h = 0;
        form->NormaliseSize(mcWGS84, View->MapWindow(), w, h);
        EXPECT_EQ(h, pi.DrawHeight) << "landscape: the height fills the page";
        form->miBorderVisible->setChecked(true);
        form->BorderVisibleClick();
        EXPECT_EQ(form->TrimmingsLayer->Objects().Count(), 3 + 6) << "border, outline and four strip lines";
        // The title block edited: a title and a date.
        WhenShown<TMapPrintTitleForm>([](TMapPrintTitleForm *title) {
            title->edTitle->setText(QStringLiteral("Home farm"));
            title->edDate->setText(QStringLiteral("29/12/2026"));
            // Two lines of 5 mm text.
            for (int row : {1, 2}) {
                title->RowStyles[size_t(row)].stFontUnits = fuFontMillimetres;
                title->RowStyles[size_t(row)].stFontHeight = 5;
            }
            title->SetLabelLine(1, QStringLiteral("Paddocks"));
            title->SetLabelLine(2, QStringLiteral("Tanks"));
            title->accept();
        });
        form->EditTitleBlock();
        EXPECT_EQ(Count(form->UserLayer, 6), 4);
        QList<TMapObject *> lines;
        for (TMapObject *o : form->UserLayer->Objects())
            if (o->ObjectType == 6 && o->GetText() != QStringLiteral("Home farm") &&
                o->GetText() != QStringLiteral("29/12/2026"))
                lines << o;
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0]->Point(0)->GetY() - lines[1]->Point(0)->GetY(), 125) << "5 mm text, 12.5 mm apart";
        // Clearing the date deletes its label.
        WhenShown<TMapPrintTitleForm>([](TMapPrintTitleForm *title) {
            EXPECT_EQ(title->edTitle->text(), QStringLiteral("Home farm"));
            title->edDate->clear();
            title->accept();
        });
        form->EditTitleBlock();
        EXPECT_EQ(Count(form->UserLayer, 6), 3);
        form->SaveLayout();
        viewID = form->LayoutView->GetViewID();
        EXPECT_EQ(form->LayoutView->ActiveView, QStringLiteral("Farm A3"));
    });
    ASSERT_GT(viewID, 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Printer, PageWidth, Orientation FROM ViewsPrintInfo WHERE ViewID=%1")
                       .arg(viewID)),
              QStringLiteral("|4190|1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Value1, Value3, Value5 FROM Config WHERE Domain='PrintLayout%1'").arg(viewID)),
              QStringLiteral("PrintingViewSettings|Yes|%1").arg(viewID));
    const int mapID = TMapPrintForm::GetPrintMapIDforViewID(viewID);
    EXPECT_GT(mapID, 0);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Objects INNER JOIN Layers ON Objects.LayerID = Layers.LayerID "
                                  "WHERE Layers.MapID=%1 AND Objects.ObjectType=10")
                       .arg(mapID)),
              QStringLiteral("1"));
    EXPECT_EQ(TMapPrintForm::GetPrintMapIDforViewID(99999), -9999);

    // Opened again in a new designer, designed on a printer this machine does not have: the message, and the
    // current printer.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE ViewsPrintInfo SET Printer = 'Plotter' WHERE ViewID=%1").arg(viewID));
    Design([&](TMapPrintForm *form) {
        form->OpenLayout(viewID);
        EXPECT_EQ(form->LayoutMap->MapID(), mapID);
        EXPECT_EQ(form->LayoutView->ActiveView, QStringLiteral("Farm A3"));
        TMapLayer *user = form->LayoutMap->FindLayer(QStringLiteral("User"));
        ASSERT_EQ(form->UserLayer, user);
        EXPECT_EQ(Count(user, 10), 1) << "the stored layout in place of this session's";
        EXPECT_EQ(Count(user, 6), 3) << "the title, and the two label lines";
        for (TMapObject *o : user->Objects()) {
            if (o->ObjectType == 10) {
                EXPECT_TRUE(o->EmbeddedView) << "the section's view came back with it";
            }
        }
        EXPECT_TRUE(form->miBorderVisible->isChecked()) << "the layout's own setting";
        EXPECT_EQ(form->Printer->printerName(), QString());
    });
    EXPECT_TRUE(Hooks.Messages.join(QLatin1Char('|')).contains(QStringLiteral("was not found on your system")));
}

} // namespace
