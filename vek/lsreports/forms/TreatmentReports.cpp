#include "vek/lsreports/forms/TreatmentReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovcont/ovTreeView.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QListWidget>
#include <QScopeGuard>

using namespace Treatments;

namespace {

constexpr int kPageWidth = 1000;
const QString kQty = QStringLiteral("#########.###; ; ");
const QString kCost = QStringLiteral("#########.00");
const QString kDollars = QStringLiteral("$#########.00");

double FieldValue(TDataSet *Q, const char *Field)
{
    TField *f = Q->FindField(QString::fromLatin1(Field));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QString FieldText(TDataSet *Q, const char *Field)
{
    TField *f = Q->FindField(QString::fromLatin1(Field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// ---- TTreatListing

TTreatListing::TTreatListing(const QString &Caption, TListing AListing, TMode AMode, bool AFull, bool AShowBatch)
    : T_StdListingForm(Caption), Listing(AListing), Mode(AMode), Full(AFull), ShowBatch(AShowBatch && AFull)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    const QString fields = FilterFields(Listing, Mode);
    Qry->OnFilterRecord = [fields](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordByAreasAndItems(DataSet, fields);
    };
    QR.SetOrientation(poLandscape);
}

void TTreatListing::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    for (TQRLabel *l : {QRLabel21, QRLabel23, Total, QRLabel22})
        l->SetEnabled(false);
    Details->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        PrintBand = Full;
        // A footer prints after its group's last row has moved on: it names that row, kept here.
        for (const auto &[label, field] : FFooterTexts) {
            TField *f = Qry->FindField(field);
            label->SetCaption(f && !f->IsNull() ? f->AsString() : QString());
        }
        if (!memBatchNo)
            return;
        memBatchNo->Lines().clear();
        memBatchPC->Lines().clear();
        for (const TBatchLine &b : BatchLines(int(FieldValue(Qry, "BatchID")))) {
            memBatchNo->Lines() << b.BatchNo;
            memBatchPC->Lines() << b.Percent;
        }
    };
}

void TTreatListing::AddColumns(QList<TColumn> Columns)
{
    if (!ShowBatch)
        Columns.removeIf([](const TColumn &c) { return c.Key.startsWith(QLatin1String("Batch")); });
    int used = 0, texts = 0;
    for (const TColumn &c : Columns) {
        used += c.Width + 2;
        texts += c.Text ? 1 : 0;
    }
    const int extra = texts > 0 ? std::max(0, kPageWidth - used) / texts : 0;
    int left = 0;
    ColHead->SetHeight(22);
    for (const TColumn &c : Columns) {
        const int width = c.Width + (c.Text ? extra : 0);
        FColumns.insert(c.Key, {left, width});
        TQRLabel *h = AddLabel(ColHead, QStringLiteral("lbl") + c.Key, c.Heading, left, 3, width);
        FHeadings.insert(c.Key, h);
        if (c.Key == QLatin1String("BatchNo") || c.Key == QLatin1String("BatchPC")) {
            auto *m = new TQRMemo(Details, QStringLiteral("mem") + c.Key);
            m->SetBounds(left, 1, width, 17);
            m->SetAutoStretch(true);
            (c.Key == QLatin1String("BatchNo") ? memBatchNo : memBatchPC) = m;
        } else {
            TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + c.Key, c.Field, left, 1, width);
            FTexts.insert(c.Key, t);
            if (!c.Mask.isEmpty())
                t->SetMask(c.Mask);
            if (!c.Mask.isEmpty()) {
                t->SetAlignment(taRightJustify);
                h->SetAlignment(taRightJustify);
            }
        }
        left += width + 2;
    }
}

TQRExpr *TTreatListing::AddSum(TQRCustomBand *Band, const QString &Key, const QString &Expression, const QString &Mask)
{
    const auto at = FColumns.value(Key, {0, 80});
    auto *e = new TQRExpr(Band, Band->Name() + QStringLiteral("Sum") + Key);
    e->SetBounds(at.first, 3, at.second, 15);
    e->SetAlignment(taRightJustify);
    e->SetExpression(Expression);
    e->SetMask(Mask);
    e->SetResetAfterPrint(Band != Summary);
    Band->SetHeight(22);
    return e;
}

TQRLabel *TTreatListing::AddFooterText(TQRCustomBand *Band, const QString &Name, const QString &Field, int Left,
                                       int Width)
{
    Band->SetHeight(22);
    TQRLabel *l = AddLabel(Band, Name, QString(), Left, 3, Width);
    FFooterTexts.append({l, Field});
    return l;
}

void TTreatListing::SetUpGroup(TQRGroup *Group, const QString &Expression, const QString &Caption,
                               const QString &Field)
{
    Group->SetEnabled(true);
    Group->SetExpression(Expression);
    Group->SetHeight(20);
    FGroupParts.insert(Group, {AddLabel(Group, Group->Name() + QStringLiteral("Label"), Caption, 0, 2, 90),
                               AddDBText(Group, Group->Name() + QStringLiteral("Text"), Field, 92, 2, 400)});
    // The summary style prints the totals only.
    Group->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) { PrintBand = Full; };
}

// ---- TlsTreatsQrep: by mobs (treatments, feeding, shearing)

TlsTreatsQrep::TlsTreatsQrep(TMode AMode, bool AByShearing, bool AFull, bool AShowBatch)
    : TTreatListing(QStringLiteral("Livestock Treatments : Listed by Mobs"), tlMobs, AMode, AFull, AShowBatch),
      ByShearing(AByShearing)
{
}

void TlsTreatsQrep::FormCreate()
{
    TTreatListing::FormCreate();
    QList<TColumn> cols = {{QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 70},
                           {QStringLiteral("Farm"), QStringLiteral("Farm"), QStringLiteral("Farm"), {}, 80, true},
                           {QStringLiteral("Pdk"), QStringLiteral("Paddock"), QStringLiteral("Pdk"), {}, 80, true},
                           {QStringLiteral("Activity"), QStringLiteral("Activity"), QStringLiteral("Activity"), {}, 90,
                            true},
                           {QStringLiteral("Consumable"), QStringLiteral("Consumable"), QStringLiteral("Consumable"),
                            {}, 100, true},
                           {QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("Tally"),
                            QStringLiteral("#######"), 45},
                           {QStringLiteral("RateHd"), QStringLiteral("Rate/Hd"), QStringLiteral("RateHd"), kQty, 60},
                           {QStringLiteral("Unit"), QString(), QStringLiteral("Unit"), {}, 45},
                           {QStringLiteral("TotQty"), QStringLiteral("Total Quantity"), QStringLiteral("TotQty"), kQty,
                            75},
                           {QStringLiteral("TotCost"), QStringLiteral("Total Cost"), QStringLiteral("TotCost"), kCost,
                            75},
                           {QStringLiteral("BatchNo"), QStringLiteral("Batch Number"), QString(), {}, 90},
                           {QStringLiteral("BatchPC"), QStringLiteral("Batch %"), QString(), {}, 55}};
    if (Mode == tmFeeding)
        cols.removeIf([](const TColumn &c) { return c.Key == QLatin1String("Activity"); });
    if (Mode == tmShearing)
        for (TColumn &c : cols)
            if (c.Key == QLatin1String("Consumable")) {
                c.Heading = QStringLiteral("Shearing");
                c.Field = QStringLiteral("Shearing");
            }
    AddColumns(cols);
    QRGroup2->SetEnabled(false);
    Footer->SetEnabled(false);
    const QString key = ByShearing ? QStringLiteral("Shearing") : QStringLiteral("MobCode");
    SetUpGroup(PdkGroup, key, ByShearing ? QStringLiteral("Shearing :") : QStringLiteral("Mob :"), key);
    AddFooterText(PdkFooter, QStringLiteral("txtFootMob"), key, 0, 150);
    if (Mode != tmShearing)
        AddFooterText(PdkFooter, QStringLiteral("txtFootGroup"), QStringLiteral("Group"), 152, 200);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Summary)}) {
        AddSum(b, QStringLiteral("Tally"), QStringLiteral("Sum([Tally])"), QStringLiteral("#######"));
        AddSum(b, QStringLiteral("TotCost"), QStringLiteral("Sum([TotCost])"), kDollars);
    }
}

// ---- TlsTreatsQrep1: treatments by activities and products

TlsTreatsQrep1::TlsTreatsQrep1(bool AFull, bool AShowBatch)
    : TTreatListing(QStringLiteral("Livestock Treatments : Listed By Activities"), tlActivities, tmTreatments, AFull,
                    AShowBatch)
{
}

void TlsTreatsQrep1::FormCreate()
{
    TTreatListing::FormCreate();
    AddColumns({{QStringLiteral("MobCode"), QStringLiteral("Mob"), QStringLiteral("MobCode"), {}, 110},
                {QStringLiteral("Group"), QStringLiteral("Group or Common Name"), QStringLiteral("Group"), {}, 120,
                 true},
                {QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 70},
                {QStringLiteral("Farm"), QStringLiteral("Farm"), QStringLiteral("Farm"), {}, 80, true},
                {QStringLiteral("Pdk"), QStringLiteral("Paddock"), QStringLiteral("Pdk"), {}, 80, true},
                {QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("#######"),
                 45},
                {QStringLiteral("RateHd"), QStringLiteral("Rate/Hd"), QStringLiteral("RateHd"), kQty, 60},
                {QStringLiteral("TotQty"), QStringLiteral("Total Quantity"), QStringLiteral("TotQty"), kQty, 75},
                {QStringLiteral("TotCost"), QStringLiteral("Total Cost"), QStringLiteral("TotCost"), kCost, 75},
                {QStringLiteral("BatchNo"), QStringLiteral("Batch Number"), QString(), {}, 90},
                {QStringLiteral("BatchPC"), QStringLiteral("Batch %"), QString(), {}, 55}});
    SetUpGroup(QRGroup2, QStringLiteral("Activity"), QStringLiteral("Activity :"), QStringLiteral("Activity"));
    SetUpGroup(PdkGroup, QStringLiteral("Activity + Consumable"), QStringLiteral("Consumable : "),
               QStringLiteral("Consumable"));
    AddFooterText(PdkFooter, QStringLiteral("txtFootConsumable"), QStringLiteral("Consumable"), 0, 300);
    AddSum(PdkFooter, QStringLiteral("TotQty"), QStringLiteral("Sum([TotQty])"), kQty);
    AddFooterText(Footer, QStringLiteral("txtFootActivity"), QStringLiteral("Activity"), 0, 300);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                             static_cast<TQRCustomBand *>(Summary)}) {
        AddSum(b, QStringLiteral("TotCost"), QStringLiteral("Sum([TotCost])"), kDollars);
        AddSum(b, QStringLiteral("Tally"), QStringLiteral("Sum([Tally])"), QStringLiteral("#######"));
    }
}

// ---- TlsTreatsQrep2: treatments by paddocks

TlsTreatsQrep2::TlsTreatsQrep2(bool AFull, bool AShowBatch)
    : TTreatListing(QStringLiteral("Livestock Treatments : Listed by Paddocks"), tlPaddocks, tmTreatments, AFull,
                    AShowBatch)
{
}

void TlsTreatsQrep2::FormCreate()
{
    TTreatListing::FormCreate();
    AddColumns({{QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 70},
                {QStringLiteral("MobCode"), QStringLiteral("Mob"), QStringLiteral("MobCode"), {}, 110},
                {QStringLiteral("Group"), QStringLiteral("Group or Common Name"), QStringLiteral("Group"), {}, 110,
                 true},
                {QStringLiteral("Activity"), QStringLiteral("Activity"), QStringLiteral("Activity"), {}, 90, true},
                {QStringLiteral("Consumable"), QStringLiteral("Consumable"), QStringLiteral("Consumable"), {}, 100,
                 true},
                {QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("#######"),
                 45},
                {QStringLiteral("RateHd"), QStringLiteral("Rate / hd"), QStringLiteral("RateHd"), kQty, 60},
                {QStringLiteral("TotQty"), QStringLiteral("Total Quantity"), QStringLiteral("TotQty"), kQty, 75},
                {QStringLiteral("TotCost"), QStringLiteral("Total Cost"), QStringLiteral("TotCost"), kCost, 75},
                {QStringLiteral("BatchNo"), QStringLiteral("Batch Number"), QString(), {}, 90},
                {QStringLiteral("BatchPC"), QStringLiteral("Batch %"), QString(), {}, 55}});
    SetUpGroup(QRGroup2, QStringLiteral("Farm"), QStringLiteral("Farm :"), QStringLiteral("Farm"));
    SetUpGroup(PdkGroup, QStringLiteral("Farm + Pdk"), QStringLiteral("Paddock :"), QStringLiteral("Pdk"));
    AddFooterText(PdkFooter, QStringLiteral("txtFootPdk"), QStringLiteral("Pdk"), 0, 300);
    AddFooterText(Footer, QStringLiteral("txtFootFarm"), QStringLiteral("Farm"), 0, 300);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                             static_cast<TQRCustomBand *>(Summary)})
        AddSum(b, QStringLiteral("TotCost"), QStringLiteral("Sum([TotCost])"), kDollars);
}

// ---- TlsSuppFeeds: feeding by feeds

TlsSuppFeeds::TlsSuppFeeds(int APeriodDays, bool AFull, bool AShowBatch)
    : TTreatListing(QStringLiteral("Livestock Supplemtary Feeding : Listed by Consumables"), tlFeeds, tmFeeding, AFull,
                    AShowBatch),
      PeriodDays(APeriodDays)
{
}

void TlsSuppFeeds::FormCreate()
{
    TTreatListing::FormCreate();
    AddColumns({{QStringLiteral("MobCode"), QStringLiteral("Mob"), QStringLiteral("MobCode"), {}, 110},
                {QStringLiteral("Group"), QStringLiteral("Group or Common Name"), QStringLiteral("Group"), {}, 120,
                 true},
                {QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 70},
                {QStringLiteral("Farm"), QStringLiteral("Farm"), QStringLiteral("Farm"), {}, 80, true},
                {QStringLiteral("Pdk"), QStringLiteral("Paddock"), QStringLiteral("Pdk"), {}, 80, true},
                {QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("#######"),
                 45},
                {QStringLiteral("RateHd"), QStringLiteral("Rate/Hd"), QStringLiteral("RateHd"), kQty, 60},
                {QStringLiteral("TotQty"), QStringLiteral("Total Quantity"), QStringLiteral("TotQty"), kQty, 75},
                {QStringLiteral("TotCost"), QStringLiteral("Total Cost"), QStringLiteral("TotCost"), kCost, 75},
                {QStringLiteral("BatchNo"), QStringLiteral("Batch Number"), QString(), {}, 90},
                {QStringLiteral("BatchPC"), QStringLiteral("Batch %"), QString(), {}, 55}});
    QRGroup2->SetEnabled(false);
    Footer->SetEnabled(false);
    SetUpGroup(PdkGroup, QStringLiteral("Consumable"), QStringLiteral("Feed :"), QStringLiteral("Consumable"));
    AddFooterText(PdkFooter, QStringLiteral("txtFootFeed"), QStringLiteral("Consumable"), 0, 300);
    AddSum(PdkFooter, QStringLiteral("Tally"), QStringLiteral("Sum([Tally])"), QStringLiteral("#######"));
    AddSum(PdkFooter, QStringLiteral("TotQty"), QStringLiteral("Sum([TotQty])"), kQty);
    AddSum(PdkFooter, QStringLiteral("TotCost"), QStringLiteral("Sum([TotCost])"), kDollars);
    AddSum(Summary, QStringLiteral("TotCost"), QStringLiteral("Sum([TotCost])"), kDollars);
    if (CompanySettings::IsQuvo()) {
        // The rate per head per day below the feed's totals.
        PdkFooter->SetHeight(40);
        const auto qty = FColumns.value(QStringLiteral("TotQty"));
        lblRatePerDay = AddLabel(PdkFooter, QStringLiteral("txtRatePerDay"), QString(), qty.first, 21, qty.second);
        lblRatePerDay->SetAlignment(taRightJustify);
        lblRateUnit = AddLabel(PdkFooter, QStringLiteral("txtRateUnit"), QString(), qty.first + qty.second + 2, 21, 80);
        AddLabel(PageFooter, QStringLiteral("lblRateNote"), QStringLiteral("* Rate per Head per Day"), 0,
                 PageFooter->Height(), 300);
        PageFooter->SetHeight(PageFooter->Height() + 18);
    }
    auto details = Details->BeforePrint;
    Details->BeforePrint = [this, details](TQRCustomBand *Band, bool &PrintBand) {
        details(Band, PrintBand);
        FQuantity += FieldValue(Qry, "TotQty");
        FTally += FieldValue(Qry, "Tally");
        if (lblRateUnit)
            lblRateUnit->SetCaption(FieldText(Qry, "Unit"));
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        if (lblRatePerDay)
            lblRatePerDay->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.###"),
                                                            RatePerHeadPerDay(FQuantity, FTally, PeriodDays)) +
                                      QStringLiteral("*"));
        FQuantity = FTally = 0;
    };
}

// ---- TlsSuppFeedsQrep: feeding by paddocks and feeds

TlsSuppFeedsQrep::TlsSuppFeedsQrep(bool AFull, bool AShowBatch)
    : TTreatListing(QStringLiteral("Livestock Supplementary Feeds : Listed by Paddocks and Feed Types"), tlPaddockFeeds,
                    tmFeeding, AFull, AShowBatch)
{
}

void TlsSuppFeedsQrep::FormCreate()
{
    TTreatListing::FormCreate();
    const QString money = QStringLiteral("#########.00; ; ");
    AddColumns({{QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 70},
                {QStringLiteral("MobCode"), QStringLiteral("Mob"), QStringLiteral("MobCode"), {}, 110},
                {QStringLiteral("Group"), QStringLiteral("Group or Common Name"), QStringLiteral("Group"), {}, 140,
                 true},
                {QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("#######"),
                 45},
                {QStringLiteral("RateHd"), QStringLiteral("Rate / hd"), QStringLiteral("RateHd"), money, 60},
                {QStringLiteral("TotQty"), QStringLiteral("Total Quantity"), QStringLiteral("TotQty"), money, 75},
                {QStringLiteral("TotCost"), QStringLiteral("Total Cost"), QStringLiteral("TotCost"), kCost, 75},
                {QStringLiteral("BatchNo"), QStringLiteral("Batch Number"), QString(), {}, 90},
                {QStringLiteral("BatchPC"), QStringLiteral("Batch %"), QString(), {}, 55}});
    SetUpGroup(ProjectHeader, QStringLiteral("Farm"), QStringLiteral("Farm :"), QStringLiteral("Farm"));
    ProjectFooter->SetEnabled(true);
    SetUpGroup(QRGroup2, QStringLiteral("Farm + Pdk"), QStringLiteral("Paddock :"), QStringLiteral("Pdk"));
    SetUpGroup(PdkGroup, QStringLiteral("Farm + Pdk + Consumable"), QStringLiteral("Feed: "),
               QStringLiteral("Consumable"));
    // The summary style keeps a line-high feed header and drops the detail headings.
    if (!Full) {
        PdkGroup->BeforePrint = nullptr;
        PdkGroup->SetHeight(1);
        const auto parts = FGroupParts.value(PdkGroup);
        parts.first->SetEnabled(false);
        parts.second->SetEnabled(false);
        for (const char *k : {"TheDate", "MobCode", "Group", "Tally"})
            if (TQRLabel *l = FHeadings.value(QLatin1String(k)))
                l->SetEnabled(false);
    }
    lblFeedName = AddFooterText(PdkFooter, QStringLiteral("txtFootFeed"), QStringLiteral("Consumable"), 0, 250);
    AddSum(PdkFooter, QStringLiteral("TotQty"), QStringLiteral("Sum([TotQty])"), money);
    lblAverage = AddLabel(PdkFooter, QStringLiteral("txtAverage"), QString(), 260, 3, 200);
    AddFooterText(Footer, QStringLiteral("txtFootPdk"), QStringLiteral("Pdk"), 0, 300);
    AddFooterText(ProjectFooter, QStringLiteral("txtFootFarm"), QStringLiteral("Farm"), 0, 300);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                             static_cast<TQRCustomBand *>(ProjectFooter), static_cast<TQRCustomBand *>(Summary)})
        AddSum(b, QStringLiteral("TotCost"), QStringLiteral("Sum([TotCost])"), kDollars);
    auto details = Details->BeforePrint;
    Details->BeforePrint = [this, details](TQRCustomBand *Band, bool &PrintBand) {
        details(Band, PrintBand);
        FQuantity += FieldValue(Qry, "TotQty");
        FTally += FieldValue(Qry, "Tally");
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblAverage->SetCaption(QStringLiteral("Average: ") +
                               SysUtils::FormatFloat(QStringLiteral("#########.00"), Global::SafeDivide(FQuantity, FTally)));
        FQuantity = FTally = 0;
    };
}

// ---- Run routines

namespace TreatmentReports {

void OpenAndPreview(T_StdListingForm &Form, const QString &Title, const QString &SQL)
{
    Form.SetCaption(Title);
    Form.QRTitle->SetCaption(Title);
    Form.Qry->SetSQL(SQL);
    Form.Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
    }
    const auto close = qScopeGuard([&Form] { Form.Qry->Close(); });
    Form.QR.Preview();
}

void RunMobTreatmentsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch, TMode Mode,
                            bool GroupByShearing)
{
    auto form = T_StdListingForm::Create<TlsTreatsQrep>(Mode, GroupByShearing, Full, ShowBatch);
    QString title;
    switch (Mode) {
    case tmTreatments: title = form->Caption() + QStringLiteral(" ") + PeriodText; break;
    case tmFeeding:
        title = SysUtils::Format(QStringLiteral("Supplementary Feeding : Listed by Mobs From %s"), {PeriodText});
        break;
    case tmShearing:
        title = SysUtils::Format(QStringLiteral("Shearing & Crutching : Listed by Mobs From %s"), {PeriodText});
        break;
    }
    OpenAndPreview(*form, title, SQL);
}

void RunActivityTreatmentsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch)
{
    auto form = T_StdListingForm::Create<TlsTreatsQrep1>(Full, ShowBatch);
    OpenAndPreview(*form, form->Caption() + QStringLiteral(" ") + PeriodText, SQL);
}

void RunPaddockTreatmentsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch)
{
    auto form = T_StdListingForm::Create<TlsTreatsQrep2>(Full, ShowBatch);
    OpenAndPreview(*form, form->Caption() + QStringLiteral(" ") + PeriodText, SQL);
}

void RunFeedsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch, int PeriodDays)
{
    auto form = T_StdListingForm::Create<TlsSuppFeeds>(PeriodDays, Full, ShowBatch);
    OpenAndPreview(*form, QStringLiteral("Supplementary Feeding : Listed by Feeds : ") + PeriodText, SQL);
}

void RunPaddockFeedsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch)
{
    auto form = T_StdListingForm::Create<TlsSuppFeedsQrep>(Full, ShowBatch);
    OpenAndPreview(*form,
                   SysUtils::Format(QStringLiteral("Supplementary Feeding : Listed by %s %s"),
                                    {Global::FarmPaddockTerms().Paddock, PeriodText}),
                   SQL);
}

void ShowLivestockTreatmentReports()
{
    auto form = T_ReportSelector::Create<TlsTreatRepForm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
    form->SaveOptions();
}

} // namespace TreatmentReports

// ---- TlsTreatRepForm

TlsTreatRepForm::TlsTreatRepForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("lsTreatRepForm"));
    setWindowTitle(QStringLiteral("Livestock Treatments and Activities Reports"));
    SelectorKind = 2;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    FullorSummary->Item(0)->setText(QStringLiteral("Full detailed report"));
    FullorSummary->Item(1)->setText(QStringLiteral("Summary report only"));
    grpFullOptions = new QGroupBox(QStringLiteral("Step &6 : Full Report Options"), pnlBack);
    grpFullOptions->setObjectName(QStringLiteral("grpFullOptions"));
    cbxShowBatchNo = new QCheckBox(QStringLiteral("Show Batch Numbers?"), grpFullOptions);
    cbxShowBatchNo->setObjectName(QStringLiteral("cbxShowBatchNo"));
    cbxShowBatchNo->setGeometry(10, 20, 200, 22);
    cbxShowBatchNo->setChecked(ConfigFiler::GetConfigBoolean(2, TreatmentReports::kShowBatchKey, false));
    const QSignalBlocker block(cbReportList);
    for (const int e : Entries(ListFillServices::WoolSystem()))
        cbReportList->addItem(QString::fromLatin1(Info(e).Caption), e);
}

void TlsTreatRepForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = 2;
    FullorSummary->OnClick = [this] { grpFullOptions->setEnabled(FullorSummary->ItemIndex() == 0); };
}

void TlsTreatRepForm::FormShow()
{
    T_ReportSelector::FormShow();
    chkClientGrouping->setText(QStringLiteral("Group by Business Unit"));
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpDateSelection->setTitle(QStringLiteral("Step &4 : Date Selection"));
    SelectEntry(Entry() < 0 ? 0 : Entry());
    cbReportListChange();
}

int TlsTreatRepForm::Entry() const
{
    const QVariant v = cbReportList->currentData();
    return v.isValid() ? v.toInt() : -1;
}

bool TlsTreatRepForm::SelectEntry(int AEntry)
{
    const int at = cbReportList->findData(AEntry);
    if (at < 0)
        return false;
    const QSignalBlocker block(cbReportList);
    cbReportList->setCurrentIndex(at);
    return true;
}

void TlsTreatRepForm::SaveOptions() const
{
    ConfigFiler::SetConfigBoolean(2, TreatmentReports::kShowBatchKey, cbxShowBatchNo->isChecked());
}

void TlsTreatRepForm::FillItems(int AEntry)
{
    AvailableItems->clear();
    const auto add = [this](const QString &Text, const QVariant &ID) {
        auto *item = new QListWidgetItem(Text, AvailableItems);
        item->setData(Qt::UserRole, ID);
    };
    switch (ItemsOf(AEntry)) {
    case tiActivities: {
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(TreatmentActivitiesSQL(), {});
        for (; !q->Eof(); q->Next())
            add(q->FieldByName(QStringLiteral("Activity"))->AsString(),
                q->FieldByName(QStringLiteral("ActivityID"))->AsInteger());
        break;
    }
    case tiFeeds: {
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(BrowseQueries::LSBrowseSQL(QStringLiteral("LS_SuppFeeds")), {});
        for (; !q->Eof(); q->Next())
            add(q->FieldByName(QStringLiteral("Feed"))->AsString(), q->FieldByName(QStringLiteral("ConID"))->AsInteger());
        break;
    }
    case tiShearings:
        for (const LSLookups::TLookupItem &i : LSPageSupport::FillShearingList())
            add(i.Text, i.ID);
        break;
    }
}

void TlsTreatRepForm::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    if (!grpFullOptions)
        return; // the report list is being filled
    const int entry = Entry();
    if (entry < 0)
        return;
    tvAvailableAreas->CollapseAllNodes();
    const int kind = Treatments::SelectorKind(entry);
    if (kind != SelectorKind) {
        SelectorKind = quint8(kind);
        PrepareSelections(true, false);
    }
    FillItems(entry);
    ReportTitle->setText(cbReportList->currentText());
    static const char *const kItems[] = {"Step &2 : Select Activities", "Step &2 : Select Feeds",
                                         "Step &2 : Select Shearings"};
    grpSelect_1->setTitle(QString::fromLatin1(kItems[ItemsOf(entry)]));
    TheStory->setText(QString::fromLatin1(Info(entry).Story));
    grpFullOptions->setEnabled(FullorSummary->ItemIndex() == 0);
    ArrangeSelectionControls();
}

void TlsTreatRepForm::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!grpFullOptions)
        return;
    grpFullOptions->setGeometry(FullorSummary->x(), FullorSummary->y() + FullorSummary->height() + 4,
                                FullorSummary->width(), 44);
    grpFullOptions->raise();
}

void TlsTreatRepForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const int entry = Entry();
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const QString period = PeriodText(from, to);
    const QString sql = ReportSQL(entry, from, to);
    const bool full = FullorSummary->ItemIndex() == 0;
    const bool batch = grpFullOptions->isEnabled() && cbxShowBatchNo->isChecked();
    using namespace TreatmentReports;
    const TEntryInfo &e = Info(entry);
    switch (e.Listing) {
    case tlMobs: RunMobTreatmentsReport(period, sql, full, batch, e.Mode, e.ByShearing); break;
    case tlActivities: RunActivityTreatmentsReport(period, sql, full, batch); break;
    case tlPaddocks: RunPaddockTreatmentsReport(period, sql, full, batch); break;
    case tlFeeds: RunFeedsReport(period, sql, full, batch, PeriodDays(from, to)); break;
    case tlPaddockFeeds: RunPaddockFeedsReport(period, sql, full, batch); break;
    }
}
