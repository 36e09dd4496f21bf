#include "vek/lsreports/forms/StockedPaddocksReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lsreports/forms/MobWhereabouts.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

namespace {

double Num(TDataSet *Q, const QString &Field)
{
    return MobWhereabouts::FieldNumber(Q, Field);
}

QString Text(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsString() : QString();
}

QString Fixed1(double Value)
{
    return SysUtils::Format(QStringLiteral("%.1f"), {Value});
}

} // namespace

// ---- TStkdPdksRepForm

TStkdPdksRepForm::TStkdPdksRepForm() : T_StdListingForm(QStringLiteral("Stocked Paddocks Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
    QR.SetOrientation(poLandscape);
}

void TStkdPdksRepForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    PerArea = StockedPaddocks::AreaPerLU();
    PerKm = ProgramOptions::Flags().ShowinLUPerKm;
    Totals.TakeUnits = !LSSettings::IsQuvoClient();
    const struct {
        const char *Name, *Heading, *Field, *Mask;
        int Left, Width;
    } columns[] = {{"MobCode", "Mob Code", "MobCode", "", 0, 110},
                   {"Group", "Description", "Group", "", 112, 150},
                   {"TheDate", "Date In", "TheDate", "", 264, 70},
                   {"CsIn", "Condition Score", "CsIn", "#.0; ; ", 336, 60},
                   {"BodyWgt", "Body Weight", "BodyWgt", "####.0; ; ", 398, 60},
                   {"Dse", "Livestock Units Rating", "Dse", "######.0; ; ", 460, 70},
                   {"Tally", "Tally ", "Tally", "######", 532, 60}};
    ColHead->SetHeight(36);
    const auto heading = [this](const QString &Name, const QString &Caption, int Left, int Width) {
        TQRLabel *l = AddLabel(ColHead, Name, Caption, Left, 3, Width);
        l->SetWordWrap(true);
        l->SetHeight(30);
        return l;
    };
    for (const auto &c : columns) {
        heading(QStringLiteral("lbl") + QString::fromLatin1(c.Name), QString::fromLatin1(c.Heading), c.Left,
                c.Width - 2);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        if (*c.Mask)
            t->SetMask(QString::fromLatin1(c.Mask));
    }
    heading(QStringLiteral("lblTotalLU"), QStringLiteral("Total L.U. Units"), 594, 70);
    lblLU = AddLabel(Details, QStringLiteral("txtTotalLU"), QString(), 594, 1, 70);
    heading(QStringLiteral("lblAvg"), QStringLiteral("Avg Weight"), 666, 70);
    lblKmHead = heading(QStringLiteral("lblKm"), QStringLiteral("L.U. / Km²"), 738, 70);
    lblRateHead = heading(QStringLiteral("lblRate"), StockedPaddocks::RateHeading(), 810, 90);
    lblKmHead->SetEnabled(PerKm);

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 2, 50);
    AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 52, 2, 300);
    PdkGroup->SetExpression(QStringLiteral("Farm + Pdk"));
    AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Pdk"), 62, 2, 300);

    // The paddock footer: its name, head, units, average weight, units per km² and rate.
    QRLabel21->SetCaption(QString());
    lblPdkName = AddLabel(PdkFooter, QStringLiteral("txtPdkName"), QString(), 0, 3, 260);
    lblPdkTally = AddLabel(PdkFooter, QStringLiteral("txtPdkTally"), QString(), 532, 3, 60);
    lblPdkLU = AddLabel(PdkFooter, QStringLiteral("txtPdkLU"), QString(), 594, 3, 70);
    lblPdkWeight = AddLabel(PdkFooter, QStringLiteral("txtPdkWeight"), QString(), 666, 3, 70);
    lblPdkKm = AddLabel(PdkFooter, QStringLiteral("txtPdkKm"), QString(), 738, 3, 70);
    lblPdkRate = AddLabel(PdkFooter, QStringLiteral("txtPdkRate"), QString(), 810, 3, 90);
    lblPdkKm->SetEnabled(PerKm);
    // The farm footer and the summary.
    lblFarmName = AddLabel(Footer, QStringLiteral("txtFarmName"), QString(), 0, 3, 260);
    lblFarmTally = AddLabel(Footer, QStringLiteral("txtFarmTally"), QString(), 532, 3, 60);
    lblFarmLU = AddLabel(Footer, QStringLiteral("txtFarmLU"), QString(), 594, 3, 70);
    AddLabel(Footer, QStringLiteral("lblFarmArea"), QStringLiteral("Grazable Area :"), 300, 3, 100);
    lblFarmArea = AddLabel(Footer, QStringLiteral("txtFarmArea"), QString(), 402, 3, 70);
    lblFarmRate = AddLabel(Footer, QStringLiteral("txtFarmRate"), QString(), 810, 3, 90);
    AddLabel(Summary, QStringLiteral("lblRepTotals"), QStringLiteral("Report Totals :"), 0, 3, 120);
    lblRepTally = AddLabel(Summary, QStringLiteral("txtRepTally"), QString(), 532, 3, 60);
    lblRepLU = AddLabel(Summary, QStringLiteral("txtRepLU"), QString(), 594, 3, 70);
    AddLabel(Summary, QStringLiteral("lblRepArea"), QStringLiteral("Total Grazable Area :"), 270, 3, 130);
    lblRepArea = AddLabel(Summary, QStringLiteral("txtRepArea"), QString(), 402, 3, 70);
    lblRepRate = AddLabel(Summary, QStringLiteral("txtRepRate"), QString(), 810, 3, 90);

    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals.FarmHeader();
        FarmTally = 0;
        FarmName = Text(Qry, QStringLiteral("Farm"));
    };
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals.PaddockHeader(Num(Qry, QStringLiteral("DSEArea")));
        PdkTally = PdkLU = PdkWeight = 0;
        PdkName = Text(Qry, QStringLiteral("Pdk"));
    };
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const double tally = Num(Qry, QStringLiteral("Tally")), lu = tally * Num(Qry, QStringLiteral("Dse"));
        PdkTally += tally;
        PdkLU += lu;
        PdkWeight += tally * Num(Qry, QStringLiteral("BodyWgt"));
        lblLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######.0; ; "), lu));
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals.PaddockFooter(PdkLU);
        FarmTally += PdkTally;
        ReportTally += PdkTally;
        lblPdkName->SetCaption(PdkName);
        lblPdkTally->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), PdkTally));
        lblPdkLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######.0; ; "), PdkLU));
        lblPdkWeight->SetCaption(QStringLiteral("Avg : ") + SysUtils::FormatFloat(QStringLiteral("######.0; ; "),
                                                                                  Global::SafeDivide(PdkWeight, PdkTally)));
        lblPdkKm->SetCaption(
            SysUtils::FormatFloat(QStringLiteral("######.0; ;0"), Global::SafeDivide(PdkLU, Totals.PaddockArea * 0.01)));
        lblPdkRate->SetCaption(
            Fixed1(StockedPaddocks::StockingRate(Totals.PaddockArea, Totals.PaddockLU, PerArea)));
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblFarmName->SetCaption(FarmName);
        lblFarmTally->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), FarmTally));
        lblFarmLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######.0; ; "), Totals.FarmLU));
        lblFarmArea->SetCaption(Fixed1(Totals.FarmArea));
        lblFarmRate->SetCaption(Fixed1(StockedPaddocks::StockingRate(Totals.FarmArea, Totals.FarmLU, PerArea)));
    };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblRepTally->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), ReportTally));
        lblRepLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######.0; ; "), Totals.ReportLU));
        lblRepArea->SetCaption(Fixed1(Totals.ReportArea));
        lblRepRate->SetCaption(Fixed1(StockedPaddocks::StockingRate(Totals.ReportArea, Totals.ReportLU, PerArea)));
    };
}

void TStkdPdksRepForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    Totals = StockedPaddocks::TStockingTotals{0, 0, 0, 0, 0, 0, Totals.TakeUnits};
    PdkTally = PdkLU = PdkWeight = FarmTally = ReportTally = 0;
}

void TStkdPdksRepForm::Arrange(bool Full)
{
    if (Full)
        return;
    // Summary style: the paddocks' lines alone.
    Details->SetHeight(1);
    for (const char *name : {"txtMobCode", "txtGroup", "txtTheDate", "txtCsIn", "txtBodyWgt", "txtDse", "txtTally",
                             "txtTotalLU", "lblMobCode", "lblGroup", "lblTheDate", "lblCsIn", "lblDse"})
        if (TQRPrintable *p = QR.FindPrintable(QString::fromLatin1(name)))
            p->SetEnabled(false);
    PdkGroup->SetHeight(0);
}

bool TStkdPdksRepForm::FilterRecord(TDataSet *DataSet)
{
    if (!ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Farm;Pdk;Category")))
        return false;
    return MobWhereabouts::StockedOnDate(DataSet, ReportDate, LastDiaryDate);
}

// ---- Run routines

namespace StockedPaddocksReports {

void RunStockedPaddocksReport(const QString &SQL, bool Full, TDateTime ReportDate)
{
    auto form = T_StdListingForm::Create<TStkdPdksRepForm>();
    form->ReportDate = ReportDate;
    LSGrazingCalcs::IsBeforeLastDiaryDate(form->LastDiaryDate, ReportDate);
    form->Arrange(Full);
    const QString title =
        SysUtils::Format(QStringLiteral("%s as at %s"), {form->Caption(), SysUtils::DateToStr(ReportDate)});
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    form->Qry->SetSQL(SQL);
    form->Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    }
    const auto close = qScopeGuard([&form] { form->Qry->Close(); });
    form->QR.Preview();
}

void ShowStockedPaddocksReports()
{
    auto form = T_ReportSelector::Create<TStkdPdksRep>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace StockedPaddocksReports

// ---- TStkdPdksRep

TStkdPdksRep::TStkdPdksRep(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("StkdPdksRep"));
    setWindowTitle(QStringLiteral("Stocked Paddocks Reports"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    cbReportList->addItem(StockedPaddocks::EntryCaption(StockedPaddocks::seStockedPaddocks));
    cbReportList->addItem(StockedPaddocks::EntryCaption(StockedPaddocks::seWhereabouts));
    chkClientGrouping->setText(QStringLiteral("Group by Business Unit"));
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);
    DatePanel1->SetFromDate(LSJobServices::GetTodaysDate());
}

void TStkdPdksRep::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = 3;
}

void TStkdPdksRep::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    AvailableItems->clear();
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, AvailableItems);
        item->setData(Qt::UserRole, i.ID);
    }
}

void TStkdPdksRep::FormShow()
{
    T_ReportSelector::FormShow();
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Categories "));
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Select Farms or Paddocks "));
    // One report date; the date-range choices are not used.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpDateSelection->setTitle(QStringLiteral("Step &4 : Enter Report Date "));
    for (QWidget *w : {static_cast<QWidget *>(DatePanel1->edToDate), static_cast<QWidget *>(DatePanel1->laEndingDate)})
        w->hide();
    {
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TStkdPdksRep::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    QString plural = Global::FarmPaddockTerms().PaddockPlural;
    if (plural.isEmpty())
        plural = QStringLiteral("Paddocks");
    const int entry = cbReportList->currentIndex() == 0 ? StockedPaddocks::seStockedPaddocks : StockedPaddocks::seWhereabouts;
    TheStory->setText(StockedPaddocks::Story(entry, plural));
}

void TStkdPdksRep::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const bool full = FullorSummary->ItemIndex() == 0;
    const TDateTime date = DatePanel1->FromDate();
    if (cbReportList->currentIndex() == 0)
        StockedPaddocksReports::RunStockedPaddocksReport(
            StockedPaddocks::EntrySQL(StockedPaddocks::seStockedPaddocks), full, date);
    else
        MobWhereabouts::RunMobWhereaboutsReport(StockedPaddocks::EntrySQL(StockedPaddocks::seWhereabouts), full, date);
}
