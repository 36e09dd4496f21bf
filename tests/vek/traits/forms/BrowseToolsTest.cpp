// The trait browser's column tools offscreen on the animal fixture: the single-trait dates dialog (only single
// traits listed, the format's example and "Invalid Date Format", the format kept) and the date column it adds
// after its trait's column with each animal's recording date in that format; freezing and unfreezing within
// their bounds; the progress window's label, its hidden Cancel and the browser disabled while it shows; the yard
// sheet's page and the graph window against their control images. Every test runs under a day-first and a
// month-first short date format.

#include "tests/vek/traits/forms/RecordedReportFixture.h"
#include "tests/vek/traits/forms/ShortDateFormats.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/shell/ReportRecorder.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovdata/ConfigFiler.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/traits/TraitBrowse.h"
#include "vek/traits/forms/BrowseTools.h"
#include "vek/traits/forms/TraitBrowseForm.h"
#include "vek/traits/forms/TraitBrowseGraph.h"
#include <QComboBox>
#include "vek/base/widgets/Inputs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Pages dated alike in every run, so that they can be compared with a control.
struct TDatedRecorder : TReportRecorder {
    void Preview(TQRBaseReport &Report) override
    {
        if (auto *quick = dynamic_cast<TQuickRep *>(&Report))
            quick->SetReportDateTime(SysUtils::EncodeDate(2024, 6, 30) + 0.5);
        TReportRecorder::Preview(Report);
    }
};

class BrowseTools_ : public TRecordedReportFixture, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        Format.emplace(GetParam());
        TRecordedReportFixture::SetUp();
        Recorder = std::make_shared<TDatedRecorder>();
        QRPreview::RegisterPreviewHandler(Recorder);
        Exec(S("UPDATE SA_TraitList SET IsCurrent = 0"));
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 801, 'Alpha', 'N', 'M', -1)"));
        Exec(S("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES "
               "(1, 803, 'Horn', 'N', 's', -1)"));
        const auto record = [this](int Animal, int Trait, QDate Date, double Rate) {
            Exec(S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, %1, %2, %3, %4)")
                     .arg(Animal)
                     .arg(Trait)
                     .arg(int(double(SysUtils::QDateToDateTime(Date))))
                     .arg(Rate));
        };
        record(Daughter, 801, QDate(2024, 3, 15), 4.5);
        record(Sire, 801, QDate(2024, 3, 15), 7);
        record(Daughter, 803, QDate(2023, 5, 2), 2);
        record(Sire, 803, QDate(2022, 11, 20), 3);
        TraitBrowse::TBrowseRequest r;
        r.Animals = {{0, Daughter}, {1, Sire}};
        r.MultipleNumeric = {801};
        r.SingleNumeric = {803};
        r.Weights = false;
        r.ToDate = SysUtils::EncodeDate(2024, 12, 31);
        TraitBrowse::Generate(r);
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        TRecordedReportFixture::TearDown();
        Format.reset();
    }
    std::optional<TShortDateFormat> Format;
    static QStringList Titles(const TfmTraitBrowse &B)
    {
        QStringList out;
        for (int c = 0; c < B.grdBrowse->ColumnCount(); ++c)
            out << B.grdBrowse->ColumnField(c)->DisplayLabel();
        return out;
    }
};

TEST_P(BrowseTools_, SingleTraitDatesBecomeAColumnInTheChosenFormat)
{
    TfmTraitBrowse b;
    b.Load(S("SA_Temptbl1"));
    b.show();
    ASSERT_EQ(Titles(b), (QStringList{S("Visual ID"), S("Alpha~15/03/2024"), S("Horn")}));
    ConfigFiler::SetConfigString(3, S("SATB_STW_DateFmt"), S("d mmm yyyy"));
    int asked = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *d = qobject_cast<TfmSingleDateAsColumn *>(D);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 2;
        ++asked;
        // Only the single trait; the kept format and its example; an open quote refused in the example.
        EXPECT_EQ(d->lbxTraits->count(), 1);
        EXPECT_EQ(d->lbxTraits->item(0)->text(), S("Horn"));
        // The format of the setting; the second time the one chosen the first time.
        EXPECT_EQ(d->edtFormat->text(), asked == 1 ? S("d mmm yyyy") : S("yyyy-mm-dd"));
        EXPECT_EQ(d->lblExample->text(), asked == 1 ? S("1 Aug 2024") : S("2024-08-01"));
        d->edtFormat->setText(S("dd/mm/yyyy 'at"));
        EXPECT_EQ(d->lblExample->text(), S("Invalid Date Format"));
        d->edtFormat->setText(S("yyyy-mm-dd"));
        if (asked == 2)
            return 2;
        d->btnSelectAll->click();
        EXPECT_EQ(d->ChosenIDs(), QStringList{S("803")});
        SaveShot(d, "browse_single_dates.png");
        return 1;
    });
    b.btnSingleDates->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(ConfigFiler::GetConfigString(3, S("SATB_STW_DateFmt"), QString()), S("yyyy-mm-dd"));
    // After the trait's own column, in the chosen format; the values of the others kept.
    EXPECT_EQ(Titles(b), (QStringList{S("Visual ID"), S("Alpha~15/03/2024"), S("Horn"), S("Horn~Date")}));
    QStringList shown;
    for (b.qryBrowse->First(); !b.qryBrowse->Eof(); b.qryBrowse->Next())
        shown << b.qryBrowse->FieldByName(S("VisualID"))->AsString() + u'|' +
                     b.qryBrowse->FieldByName(S("T801~15/03/2024"))->DisplayText() + u'|' +
                     b.qryBrowse->FieldByName(S("D803~Date"))->DisplayText();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{VisualIDOf(Sire) + S("|7|2022-11-20"), VisualIDOf(Daughter) + S("|4.5|2023-05-02")}));
    // Asked again and cancelled: no second column.
    b.btnSingleDates->click();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Titles(b).size(), 4);
    SaveShot(&b, "browse_date_column.png");

    // Freezing: one column at first, at most all but the last, at least one.
    EXPECT_EQ(b.grdBrowse->FrozenColumns(), 1);
    for (int i = 0; i < 5; ++i)
        b.btnFreeze->click();
    EXPECT_EQ(b.grdBrowse->FrozenColumns(), 3);
    ASSERT_NE(b.grdBrowse->FrozenView(), nullptr);
    EXPECT_FALSE(b.grdBrowse->FrozenView()->isColumnHidden(2));
    EXPECT_TRUE(b.grdBrowse->FrozenView()->isColumnHidden(3));
    for (int i = 0; i < 5; ++i)
        b.btnUnFreeze->click();
    EXPECT_EQ(b.grdBrowse->FrozenColumns(), 1);
}

TEST_P(BrowseTools_, TheProgressWindowDisablesTheBrowserWhileItShows)
{
    QWidget browser;
    browser.show();
    BrowseTools::ShowBrowseProgress(&browser, S("Merging Data..."), true, 8, false);
    TfmProgressBar *p = BrowseTools::BrowseProgress();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(browser.isEnabled());
    EXPECT_EQ(p->lblText->text(), S("Merging Data..."));
    EXPECT_EQ(p->lblPercent->text(), S("0%"));
    EXPECT_TRUE(p->btnCancel->isHidden());
    EXPECT_FALSE(BrowseTools::StepBrowseProgress(3));
    EXPECT_EQ(p->lblPercent->text(), S("37%"));
    EXPECT_EQ(p->pbProgress->value(), 3);
    p->btnCancel->click();
    EXPECT_TRUE(BrowseTools::StepBrowseProgress(4));
    BrowseTools::ShowBrowseProgress(nullptr, QString(), false, 0, false);
    EXPECT_EQ(BrowseTools::BrowseProgress(), nullptr);
    EXPECT_TRUE(browser.isEnabled());
    EXPECT_FALSE(BrowseTools::StepBrowseProgress(5));
}

// The yard sheet: the chosen columns in grid order after the visual ID, short names as asked, the extra blank
// columns; a refused number asks again and the answers are kept.
TEST_P(BrowseTools_, TheYardSheetPrintsTheChosenColumnsAndBlankOnes)
{
    Exec(S("UPDATE SA_TraitList SET TraitShortName = 'Hn' WHERE TraitID = 803"));
    TfmTraitBrowse b;
    b.Load(S("SA_Temptbl1"));
    b.show();
    b.TitleClick(2);
    b.TitleClick(1);
    QStringList answers{S("x"), S("2")};
    int asked = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *f = qobject_cast<TInputForm *>(D);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 2;
        ++asked;
        EXPECT_EQ(f->windowTitle(), S("Report Options"));
        f->edInput()->setText(answers.takeFirst());
        f->cbx()->setChecked(true);
        return 1;
    });
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(S("yard-sheet.pdf"));
    b.miYardSheet->trigger();
    Recorder->PdfFile.clear();
    // The sheet as printed: a few pixels of type may differ between font versions.
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(dir.filePath(S("yard-sheet.pdf")), 1, 60),
                                           S("traits-yard-sheet.png"), 0.01));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Title, S("Yard Sheet"));
    EXPECT_EQ(b.PrintList, (QStringList{S("T801~15/03/2024"), S("T803~31/12/2024")}));
    // Without a short name, the long name's first six characters stand in for it.
    EXPECT_TRUE(Recorder->Texts.contains(S("Alpha 15/03/2024\u00a0"))) << Recorder->Texts.join(u'|').toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(S("Hn\u00a0"))) << Recorder->Texts.join(u'|').toStdString();
    EXPECT_EQ(Recorder->Texts.count(S("\u00a0")), 2);
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, S("SA_YardSheetShort"), false));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, S("SA_YardSheetCols"), 0), 2);
    // Print preview: the full headings under the window's caption.
    b.miPrintPreview->trigger();
    EXPECT_EQ(Recorder->Calls, 2);
    EXPECT_TRUE(Recorder->Texts.contains(S("Alpha 15/03/2024\u00a0"))) << Recorder->Texts.join(u'|').toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(S("Visual ID\u00a0"))) << Recorder->Texts.join(u'|').toStdString();
    EXPECT_EQ(Recorder->Texts.count(S("\u00a0")), 0);
}

// The graph: refused without chosen columns and for columns of two items; the animal's points by date, the
// compared animal's series empty at first, the average without and with zeros in ten-thousandths.
TEST_P(BrowseTools_, TheGraphDrawsTheChosenColumnsOfOneItem)
{
    for (const auto &[animal, value] : {std::pair{Daughter, 5.0}, std::pair{Sire, 0.0}})
        Exec(S("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, Rate) VALUES (1, %1, 801, %2, %3)")
                 .arg(animal)
                 .arg(int(double(SysUtils::EncodeDate(2024, 7, 20))))
                 .arg(value));
    TraitBrowse::TBrowseRequest r;
    r.Animals = {{0, Daughter}, {1, Sire}};
    r.MultipleNumeric = {801};
    r.SingleNumeric = {803};
    r.Weights = false;
    r.ToDate = SysUtils::EncodeDate(2024, 12, 31);
    TraitBrowse::Generate(r);
    TfmTraitBrowse b;
    b.Load(S("SA_Temptbl1"));
    b.show();
    b.qryBrowse->Locate(S("VisualID"), VisualIDOf(Daughter));
    int shown = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *g = qobject_cast<TfmTraitBrowseGraph *>(D);
        EXPECT_NE(g, nullptr);
        if (!g)
            return 2;
        ++shown;
        EXPECT_EQ(g->Chart().Title.first(), S("Alpha"));
        EXPECT_EQ(g->cbxAnimal->currentText(), VisualIDOf(Daughter));
        EXPECT_EQ(g->cbxCompare->itemText(0), QString());
        EXPECT_EQ(g->cbxCompare->count(), 3);
        const auto points = [](const TLineSeries *S) {
            QStringList out;
            for (int i = 0; i < S->Count(); ++i)
                out << QStringLiteral("%1:%2").arg(S->Point(i).X).arg(S->Point(i).Y);
            return out;
        };
        const double march = double(SysUtils::EncodeDate(2024, 3, 15)), july = double(SysUtils::EncodeDate(2024, 7, 20));
        EXPECT_EQ(points(g->Animal), (QStringList{QStringLiteral("%1:4.5").arg(march), QStringLiteral("%1:5").arg(july)}));
        EXPECT_EQ(g->Compare->Count(), 0);
        EXPECT_FALSE(g->Compare->ShowInLegend);
        g->cbxCompare->setCurrentText(VisualIDOf(Sire));
        EXPECT_EQ(points(g->Compare), (QStringList{QStringLiteral("%1:7").arg(march), QStringLiteral("%1:0").arg(july)}));
        g->chkShowAverage->setChecked(true);
        EXPECT_TRUE(g->Average->ShowInLegend);
        EXPECT_EQ(points(g->Average),
                  (QStringList{QStringLiteral("%1:5.75").arg(march), QStringLiteral("%1:5").arg(july)}));
        g->chkIncludeZeros->setChecked(true);
        EXPECT_EQ(points(g->Average),
                  (QStringList{QStringLiteral("%1:5.75").arg(march), QStringLiteral("%1:2.5").arg(july)}));
        SaveShot(g, "trait_browser_graph.png");
        // The window as drawn, alike under either short date format.
        g->show();
        QApplication::processEvents();
        EXPECT_TRUE(ReportTest::MatchesControl(g->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                               S("traits-graph.png"),
                                               0.01));
        return 2;
    });
    b.miGraph->trigger();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("You have no fields selected for printing.\r\nClick on a field "
                                                      "title to include the field in the graph...")});
    b.TitleClick(1);
    b.TitleClick(3);
    // A refusal goes back to choosing printed columns.
    b.sbMerge->click();
    b.miGraph->trigger();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("You can only graph fields of the same Trait Type")});
    EXPECT_EQ(b.Mode, 0);
    EXPECT_EQ(b.PrintList, (QStringList{S("T801~15/03/2024"), S("T803~31/12/2024")}));
    b.TitleClick(3);
    b.TitleClick(2);
    b.miGraph->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(b.qryBrowse->FieldByName(S("VisualID"))->AsString(), VisualIDOf(Daughter));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ShortDates, BrowseTools_, ShortDateFormats, ShortDateFormatTestName);

} // namespace
