/*
 * Builds and previews the four paddock status listings: last soil test, pasture wedge, out of crop
 * and paddock status. RunStatusReport picks one by its entry and takes the SQL and titles from
 * PaddockStatus, so this code deals with layout, filtering and running totals. Three of the
 * listings are put together by FarmListing, given extra columns and opened by the listing's own
 * Run method. The paddock status has a form class of its own, whose band handlers pass every row
 * through a TStatusRun and read the group's average age back from it. Filters and columns have to
 * be in place before a query is opened and previewed.
 */
#include "vek/cropreports/forms/PaddockStatusReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/cropreports/forms/PaddockStatsReports.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadGlobals.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

using namespace PaddockStatistics;

namespace {

// Font() is read into a local copy, so the change reaches the printable only through SetFont.
void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// A farm-grouped listing of the given caption with a paddock column and the chosen paddocks' rows.
std::unique_ptr<TPaddockStatsListing> FarmListing(const QString &ClassName, const QString &Caption, bool Chosen)
{
    // ClassName() returns FClassName, so the name is set ahead of FormCreate; anything that asks
    // for it from there on gets this report's name and not the default one.
    auto form = std::make_unique<TPaddockStatsListing>(Caption);
    form->FClassName = ClassName;
    form->FormCreate();
    form->SetCaption(Caption);
    // Without the chosen paddocks the query starts unfiltered. ShowOutOfCropReport relies on this:
    // it puts in a filter of its own and then switches filtering on again.
    if (!Chosen)
        form->Qry->SetFiltered(false);
    return form;
}

} // namespace

TNoCropYearForm::TNoCropYearForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("NoCropYearForm"));
    setWindowTitle(QStringLiteral("Paddocks Without Crops..."));
    auto *panel = new QLabel(QStringLiteral("Select Report Year"), this);
    panel->setGeometry(20, 20, 200, 22);
    edtYear = new QSpinBox(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    // The spin box pulls values outside the range to its nearest end, so AskOutOfCropYear can hand
    // it the 0 of an empty year text and the dialog opens at 1980.
    edtYear->setRange(1980, 2050);
    edtYear->setGeometry(20, 50, 100, 24);
    resize(300, 150);
}

// ---- Paddock status

TPaddockStatusReport::TPaddockStatusReport(bool ByManagementGroup)
    : T_StdListingForm(QStringLiteral("Paddock Status Report")), Grouped(ByManagementGroup)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    PdkGroup->SetEnabled(false);
    PdkFooter->SetEnabled(false);
    // Turns off whatever the base form placed on the group head and the footer. This has to come
    // before the labels below are added, since the loop would disable those as well.
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(QRGroup2), static_cast<TQRCustomBand *>(Footer)})
        for (TQRPrintable *p : band->Printables())
            p->SetEnabled(false);
    QRGroup2->SetEnabled(true);
    QRGroup2->SetHeight(20);
    // The group breaks when this expression changes, so the query must supply the column
    // (GroupName or Farm) and deliver its rows sorted by it; otherwise one group would print
    // several heads and footers.
    QRGroup2->SetExpression(Grouped ? QStringLiteral("Qry.GroupName") : QStringLiteral("Qry.Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblGroupHead"), Grouped ? QStringLiteral("Management Group") : QStringLiteral("Farm :"),
             0, 2, 110);
    Bold(AddDBText(QRGroup2, QStringLiteral("txtGroupHead"), Grouped ? QStringLiteral("GroupName") : QStringLiteral("Farm"),
                   115, 2, 300));
    const struct {
        const char *Heading;
        int Left, Width;
    } heads[] = {{"Paddock", 0, 120},      {"Area", 125, 50},         {"New Pasture", 180, 60},
                 {"Established Pasture", 245, 70}, {"Cropped", 320, 55}, {"Variety", 380, 110},
                 {"Date Planted", 495, 70}, {"Age (Years)", 570, 60}};
    ColHead->SetHeight(32);
    // The left position doubles as the name suffix (lblHead0, lblHead125), so two headings may not
    // share one. The detail columns below repeat these positions by hand and have to move with
    // them.
    for (const auto &h : heads) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lblHead%1").arg(h.Left), QLatin1String(h.Heading), h.Left, 2, h.Width);
        l->SetWordWrap(true);
        l->SetHeight(28);
        Bold(l);
    }
    lblPaddock = AddLabel(Details, QStringLiteral("lblPaddock"), QString(), 0, 1, 120);
    lblArea = AddLabel(Details, QStringLiteral("lblArea"), QString(), 125, 1, 50);
    lblArea->SetAlignment(taRightJustify);
    // The sections stand for positive, negative and zero values. The blank third one leaves the
    // cell empty for a zero, so a row shows a figure just in the columns that apply to it.
    const QString mask = QStringLiteral("#,##0.0;; ");
    int left = 180;
    for (const char *field : {"New", "Established", "Cropped"}) {
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(field), QLatin1String(field), left, 1, 60);
        t->SetMask(mask);
        t->SetAlignment(taRightJustify);
        // Only "New" begins with N, so the steps are 65 and then 75: the fields land at 180, 245
        // and 320, under their headings. The footer sums use the same steps to stay in line.
        left += field[0] == 'N' ? 65 : 75;
    }
    AddDBText(Details, QStringLiteral("txtVariety"), QStringLiteral("Variety"), 380, 1, 110);
    lblPlanted = AddLabel(Details, QStringLiteral("lblPlanted"), QString(), 495, 1, 70);
    lblAge = AddLabel(Details, QStringLiteral("lblAge"), QString(), 570, 1, 60);
    lblAge->SetAlignment(taRightJustify);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBeforePrint(); };

    Footer->SetEnabled(true);
    Footer->SetHeight(22);
    Bold(AddLabel(Footer, QStringLiteral("lblGroupFooter"),
                  Grouped ? QStringLiteral("Group Totals") + QStringLiteral(":") : QStringLiteral("Farm Totals:"), 0, 2, 120));
    left = 180;
    for (const char *field : {"New", "Established", "Cropped"}) {
        auto *e = new TQRExpr(Footer, QStringLiteral("sum") + QLatin1String(field));
        e->SetBounds(left, 2, 60, 17);
        e->SetExpression(QStringLiteral("SUM(Qry.") + QLatin1String(field) + QStringLiteral(")"));
        e->SetMask(mask);
        e->SetAlignment(taRightJustify);
        // Clears the sum once its footer is printed, so the next group starts from zero.
        e->SetResetAfterPrint(true);
        Bold(e);
        left += field[0] == 'N' ? 65 : 75;
    }
    AddLabel(Footer, QStringLiteral("lblAvg"), QStringLiteral("Avg."), 520, 2, 40);
    lblAverage = AddLabel(Footer, QStringLiteral("lblAverage"), QString(), 570, 2, 60);
    lblAverage->SetAlignment(taRightJustify);
    Bold(lblAverage);
    // The group head clears the group's figures before its rows come, the rows add to them, and
    // the footer reads the average after the last one. Moving the reset to the footer's handler
    // ahead of GroupAverage would lose the figures.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { Run.ResetGroup(); };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblAverage->SetCaption(QString::asprintf("%.1f", Run.GroupAverage()));
    };
    // A fresh run for each pass of the report; otherwise a second pass over the same form would go
    // on from the ages and the last paddock of the first.
    QR.BeforePrint = [this](TQuickRep *, bool &) { Run = PaddockStatus::TStatusRun(); };
}

// Fills the labels that have no data field behind them. Labels keep their text from row to row, so
// each path sets or clears every one of the four.
void TPaddockStatusReport::DetailBeforePrint()
{
    const TDateTime planted = Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
    // A date of zero counts as no planting and prints blank.
    lblPlanted->SetCaption(planted > 0 ? SysUtils::DateToStr(planted) : QString());
    double age = 0;
    // Stands ahead of the early return below, so the second and later plantings of a paddock go
    // through the run as well and not just its first row.
    lblAge->SetCaption(Run.AddAge(dbUtil::GetCurrentDateTime(), planted, Qry->FieldByName(QStringLiteral("Year"))->AsString(), age)
                           ? QString::asprintf("%.1f", age)
                           : QString());
    const int pdkID = Qry->FieldByName(QStringLiteral("PdkID"))->AsInteger();
    if (!Run.IsNewPaddock(Qry->FieldByName(QStringLiteral("ClientID"))->AsInteger(), pdkID)) {
        lblPaddock->SetCaption(QString());
        lblArea->SetCaption(QString());
        return;
    }
    const QString paddock = Qry->FieldByName(QStringLiteral("Paddock"))->AsString();
    // Under a management group the head doesn't name the farm, so it goes in front of the paddock:
    // farm "Home" and paddock "Top" print as "Home-Top".
    lblPaddock->SetCaption(Grouped ? Qry->FieldByName(QStringLiteral("Farm"))->AsString() + QStringLiteral("-") + paddock
                                   : paddock);
    // The area is looked up by farm and paddock, not read from the row, and only for rows that
    // show the paddock.
    lblArea->SetCaption(QString::asprintf(
        "%5.1f", PaddockStatus::CurrentPaddockArea(Qry->FieldByName(QStringLiteral("FarmID"))->AsInteger(), pdkID)));
}

namespace PaddockStatusReports {

// Each entry uses only some of the arguments: the soil tests none, the wedge the date, out of crop
// the year, and the paddock status the date and the grouping. An entry outside the four does
// nothing.
void RunStatusReport(TStatusEntry Entry, TDateTime AsAt, const QString &Year, bool ByManagementGroup)
{
    switch (Entry) {
    case stLastSoilTest: ShowLastSoilTestReport(); break;
    case stPastureWedge:
        // The rows are picked by the season the date falls in, while the title is made from the
        // date itself.
        ShowPastureWedgeReport(PaddockStatus::PastureWedgeSQL(PadGlobals::CalculateSeason(AsAt)),
                               PaddockStatus::PastureWedgeTitle(AsAt));
        break;
    case stOutOfCrop: ShowOutOfCropReport(Year, PaddockStatus::OutOfCropSQL()); break;
    case stPaddockStatus:
        ShowPaddockStatusReport(PaddockStatus::PaddockStatusSQL(AsAt, ByManagementGroup),
                                PaddockStatus::PaddockStatusTitle(AsAt, ByManagementGroup), ByManagementGroup);
        break;
    }
}

void ShowLastSoilTestReport()
{
    auto form = FarmListing(QStringLiteral("TLastSoilTestForm"), QStringLiteral("Soil Test Histories - Last Test Recorded"), true);
    form->AddColumn(QStringLiteral("Date"), QStringLiteral("MaxOfDate"), QString(), 155, 90);
    form->AddColumn(QStringLiteral("Season"), QStringLiteral("Year"), QString(), 250, 60);
    form->Run(PaddockStatus::LastSoilTestSQL(), false);
}

void ShowPastureWedgeReport(const QString &SQL, const QString &Title)
{
    auto form = FarmListing(QStringLiteral("TFeedWedgeRepForm2"), Title, true);
    form->AddColumn(QStringLiteral("Area"), QStringLiteral("DSEArea"), QStringLiteral("#.0"), 155, 60);
    form->AddColumn(QStringLiteral("Kg DM per Ha"), QStringLiteral("TDM"), QStringLiteral("#########.#"), 220, 80);
    // The average is weighted by area: 10 ha at 2000 and 30 ha at 1000 give 50000 / 40 = 1250,
    // where a plain mean would give 1500.
    Bold(T_StdListingForm::AddLabel(form->Footer, QStringLiteral("lblWeighted"), QStringLiteral("Weighted Average Kg DM/Ha:"),
                                    0, 2, 200));
    // The sums run on across the farms: each footer shows the average of every row printed so far.
    TQRExpr *average = form->AddTotal(form->Footer, QStringLiteral("SUM(Qry.DSEArea * Qry.TDM) / SUM(Qry.DSEArea)"),
                                      QStringLiteral("#########.#"), 220, 80);
    average->SetResetAfterPrint(false);
    // The band grows by 18 first and the note then goes into the added strip: a height of 20
    // becomes 38 and the label sits at 20, below what was there. Both 18s have to change together.
    form->PageFooter->SetHeight(form->PageFooter->Height() + 18);
    T_StdListingForm::AddLabel(form->PageFooter, QStringLiteral("lblExcludes"),
                               QStringLiteral("** 1. Report excludes New Pasture  2. Kg DM per Ha is averaged if more "
                                              "than one site recorded."),
                               0, form->PageFooter->Height() - 18, 600);
    form->Run(SQL, false);
}

// Year is written only after OK, so a cancelled dialog leaves the caller's text as it was.
bool AskOutOfCropYear(QString &Year)
{
    TNoCropYearForm form;
    form.edtYear->setValue(Year.toInt());
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    Year = QString::number(form.edtYear->value());
    return true;
}

void ShowOutOfCropReport(const QString &Year, const QString &SQL)
{
    auto form = FarmListing(QStringLiteral("TNoCropRepForm"), QStringLiteral("Paddock \"Out of Crop\" Report"), false);
    form->SetCaption(form->Caption() + QStringLiteral(" : ") + Year);
    // The listing's own paddock column reads Paddock; this query names it Pdk.
    for (TQRPrintable *p : form->Details->Printables())
        if (auto *t = dynamic_cast<TQRDBText *>(p); t && t->DataField() == QLatin1String("Paddock"))
            t->SetDataField(QStringLiteral("Pdk"));
    // The blank second and third sections leave the cell empty for negative and zero areas.
    form->AddColumn(QStringLiteral("Area"), QStringLiteral("AArea"), QStringLiteral("#####.0; ; "), 155, 60);
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(form->Footer), static_cast<TQRCustomBand *>(form->Summary)})
        form->AddTotal(band, QStringLiteral("SUM(Qry.AArea)"), QStringLiteral("#####.0; ; "), 155, 60);
    // A paddock passes when the year holds no crop of it.
    const int year = Year.toInt();
    // This handler replaces any other on the query, so the chosen paddocks play no part here. It
    // runs one count per record: a paddock with 0 CropStats rows for 2024 is listed, one with 2 is
    // dropped. The year is captured by value and compared as quoted text.
    form->Qry->OnFilterRecord = [year](TDataSet *DataSet, bool &Accept) {
        Accept = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM CropStats WHERE PdkID = %1 AND [Year] = %2")
                                             .arg(DataSet->FieldByName(QStringLiteral("PdkID"))->AsInteger())
                                             .arg(dbUtil::Quote(QString::number(year))),
                                         0, dbUtil::CurrentDataAlias) == 0;
    };
    form->Qry->SetFiltered(true);
    form->Run(SQL, false);
}

void ShowPaddockStatusReport(const QString &SQL, const QString &Title, bool ByManagementGroup)
{
    auto form = T_StdListingForm::Create<TPaddockStatusReport>(ByManagementGroup);
    form->SetCaption(Title);
    form->QRTitle->SetCaption(Title);
    PaddockStatsReports::FilterByChosenPaddocks(form->Qry);
    Global::BeginBusyCursor();
    // Also covers an Open that throws. Declared after the form, it runs before the form and its
    // query are destroyed.
    const auto done = qScopeGuard([&form] {
        dbUtil::SafeCloseDataset(form->Qry);
        Global::ResetBusyCursor();
    });
    form->Qry->SetSQL(SQL);
    form->Qry->Open();
    // The busy cursor ends before the preview opens, but the query stays open until Preview
    // returns, because the bands read their rows from it.
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace PaddockStatusReports
