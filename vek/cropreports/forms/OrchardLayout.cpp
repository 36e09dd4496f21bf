#include "vek/cropreports/forms/OrchardLayout.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Global.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

using namespace TreeRowLayout;

namespace {

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

} // namespace

// ---- The option form

TrepOrchardLayout::TrepOrchardLayout(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("repOrchardLayout"));
    setWindowTitle(QStringLiteral("Tree and Row Layout Report..."));
    grpReport->setTitle(QStringLiteral("Step &1 "));
    lblReportName = new QLabel(QStringLiteral("Tree and Row Layout"), grpReport);
    lblReportName->setGeometry(12, 22, 400, 20);
    grpSelect_1->setTitle(QStringLiteral("Step &2 :Variety Selection"));
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Paddock Selection "));
    FullorSummary->Box()->setTitle(QStringLiteral("Step &4: Select Report Style "));
    lblReportingDate = new QLabel(QStringLiteral("Reporting Date"), GrpReportDateType->parentWidget());
    lblReportingDate->setGeometry(GrpReportDateType->x() + 8, GrpReportDateType->y() + GrpReportDateType->height() + 12, 100, 22);
    ReportingDate = new TwwDBDateEdit(GrpReportDateType->parentWidget());
    ReportingDate->setObjectName(QStringLiteral("ReportingDate"));
    ReportingDate->setGeometry(lblReportingDate->x() + 105, lblReportingDate->y(), 110, 22);
}

void TrepOrchardLayout::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = 1;
    cbReportList->hide();
    chkClientGrouping->setChecked(true);
    chkClientGrouping->hide();
    grpYearSelection->hide();
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateType->setEnabled(false);
    DatePanel1->hide();
    TheStory->setText(QStringLiteral("This report lists all Farm and Paddock row details listed by Farm, Paddock and Variety"));
    ReportingDate->SetValue(std::floor(SysUtils::Now()));
    FillVarietyItems();
}

void TrepOrchardLayout::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    ReportSelections::GroupByBusinessUnit = true;
    QString season;
    QString sql;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        sql = SortedSQL(SQL);
        GetSelections(season);
    }
    QStringList names;
    QList<int> ids;
    TStringList &chosen = ReportSelections::SelectedItems();
    for (int i = 0; i < chosen.Count(); ++i) {
        names << chosen[i];
        ids << Global::SlotID(chosen.Objects(i));
    }
    OrchardLayout::PreviewTreeAndRowLayout(ChosenVarieties(names, ids, AvailableItems->count()), ReportingDate->Value(),
                                           FullorSummary->ItemIndex() == 0, sql);
}

// ---- The listing

TOrchardLayout::TOrchardLayout() : T_StdListingForm(QStringLiteral("Tree and Row Layout by Paddock"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    GroupBusinessUnit->SetEnabled(true);
    GroupBusinessUnit->SetHeight(22);
    GroupBusinessUnit->SetExpression(QStringLiteral("Qry.BusinessUnit"));
    GroupBusinessUnitFooter->SetEnabled(true);
    GroupBusinessUnitFooter->SetHeight(22);
    QRGroup2->SetExpression(QStringLiteral("qry.Farm "));
    QRGroup2->SetHeight(20);
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 2, 45);
    Bold(AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 50, 2, 300));
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    PdkGroup->SetExpression(QStringLiteral("Qry.Paddock"));
    PdkGroup->SetHeight(20);
    AddLabel(PdkGroup, QStringLiteral("lblPdkHead"), QStringLiteral("Paddock : "), 10, 2, 60);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Paddock"), 75, 2, 300));
    const struct {
        const char *Caption, *Field, *Mask;
        int Left, Width;
        bool DetailOnly;
    } columns[] = {{"Total Area(Ha)", "CropArea", "#########.##; ; ", 0, 70, false},
                   {"Number of Rows", "NumOfRows", "#########; ; ", 75, 60, false},
                   {"Row Spacing", "RowSpacing", "#########.#; ; ", 140, 55, true},
                   {"Plant Spacing", "PlantsPerMetre", "#########.#; ; ", 200, 55, true},
                   {"Number of Plants", "TotalPlants", "#########", 260, 70, false},
                   {"Variety", "Variety", nullptr, 335, 130, true},
                   {"Year Established", "CropYear", "####", 470, 60, true}};
    ColHead->SetHeight(32);
    for (const auto &c : columns) {
        TQRLabel *h = AddLabel(ColHead, QStringLiteral("lblHead%1").arg(c.Left), QLatin1String(c.Caption), c.Left, 2, c.Width);
        h->SetWordWrap(true);
        h->SetHeight(28);
        Bold(h);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Field), QLatin1String(c.Field), c.Left, 1, c.Width);
        if (c.Mask) {
            t->SetMask(QLatin1String(c.Mask));
            t->SetAlignment(taRightJustify);
            h->SetAlignment(taRightJustify);
        }
        if (c.DetailOnly)
            DetailOnly << h;
    }
    const auto acres = [this](TQRCustomBand *Band, const QString &Expression, int Left) {
        auto *e = new TQRExpr(Band, Band->Name() + QStringLiteral("Acres%1").arg(Left));
        e->SetBounds(Left, 2, 70, 17);
        e->SetExpression(Expression);
        e->SetMask(QStringLiteral("#########.##; ; "));
        e->SetAlignment(taRightJustify);
        e->SetResetAfterPrint(true);
        return e;
    };
    AcreHeadings << AddLabel(ColHead, QStringLiteral("lblAcresHead"), QString(), 535, 2, 70);
    acres(Details, QStringLiteral("Qry.CropArea * 2.47"), 535);
    // The totals: the group's name, its sums and its acres.
    struct TFooter {
        TQRCustomBand *Band;
        const char *Caption, *Name;
    };
    for (const TFooter &f : {TFooter{PdkFooter, nullptr, "Paddock"}, TFooter{Footer, nullptr, "Farm"},
                             TFooter{GroupBusinessUnitFooter, nullptr, "BusinessUnit"},
                             TFooter{Summary, "Report Totals :", nullptr}}) {
        for (TQRPrintable *p : f.Band->Printables())
            p->SetEnabled(false);
        f.Band->SetHeight(f.Band == PdkFooter ? 38 : 22);
        if (f.Caption)
            Bold(AddLabel(f.Band, f.Band->Name() + QStringLiteral("Caption"), QLatin1String(f.Caption), 0, 2, 200));
        else
            Bold(AddDBText(f.Band, f.Band->Name() + QStringLiteral("Name"), QLatin1String(f.Name), 0, 2, 200));
        const auto sum = [&](const QString &Expression, int Left, const QString &Mask) {
            TQRExpr *e = acres(f.Band, Expression, Left);
            e->SetMask(Mask);
            e->SetTop(20 * 0 + 2);
            Bold(e);
        };
        sum(QStringLiteral("SUM(Qry.CropArea)"), 200, QStringLiteral("#########.##; ; "));
        sum(QStringLiteral("SUM(Qry.NumOfRows)"), 275, QStringLiteral("#########; ; "));
        sum(QStringLiteral("SUM(Qry.TotalPlants)"), 350, QStringLiteral("#########"));
        sum(QStringLiteral("SUM(Qry.CropArea) * 2.47"), 535, QStringLiteral("#########.##; ; "));
        if (f.Band == PdkFooter) {
            AddLabel(f.Band, QStringLiteral("lblMaxWork"), QStringLiteral("Max. Workable Area (Ha)"), 200, 20, 150);
            TQRExpr *max = acres(f.Band, QStringLiteral("MAX(Qry.MaxWorkArea)"), 350);
            max->SetTop(20);
            AcreHeadings << AddLabel(f.Band, QStringLiteral("lblMaxWorkAcres"), QString(), 430, 20, 100);
            TQRExpr *maxAcres = acres(f.Band, QStringLiteral("MAX(Qry.MaxWorkArea) * 2.47"), 535);
            maxAcres->SetTop(20);
        }
    }
    QR.BeforePrint = [this](TQuickRep *, bool &) { QRBeforePrint(); };
}

void TOrchardLayout::QRBeforePrint()
{
    const QString acres = Units::GetUnitName(25, Units::unLong);
    for (TQRLabel *l : AcreHeadings)
        l->SetCaption(acres);
}

namespace OrchardLayout {

void ShowTreeAndRowLayoutReport(const QString &SQL)
{
    auto form = T_ReportSelector::Create<TrepOrchardLayout>(QApplication::activeWindow());
    form->SQL = SQL;
    KeyForms::ShowModal(form.get());
}

void PreviewTreeAndRowLayout(const TVarieties &Varieties, TDateTime ReportingDate, bool Full, const QString &SQL)
{
    auto form = T_StdListingForm::Create<TOrchardLayout>();
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([&form] {
        dbUtil::SafeCloseDataset(form->Qry);
        Global::ResetBusyCursor();
    });
    ReportSelections::GroupByBusinessUnit = true;
    const QString title = form->Caption() + QStringLiteral(": ") + Varieties.Caption + Varieties.Names;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    if (!Full) {
        for (TQRPrintable *p : form->DetailOnly)
            p->SetEnabled(false);
        form->Details->SetEnabled(false);
    }
    form->Qry->SetSQL(ListingSQL(SQL, Varieties, ReportingDate));
    dbUtil::SafeOpenDataset(form->Qry);
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace OrchardLayout
