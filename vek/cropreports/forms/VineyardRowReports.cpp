/*
 * Lays out and previews two listings of vine rows: one line per row with lengths and areas, and
 * one line per row section with plant spaces and areas. The constructors strip the standard
 * listing's bands, place their own labels and hook the print events; no rows are read until
 * Preview opens the query. While printing, the report's BeforePrint zeroes the totals and fetches
 * Scale, each detail line works out its figures and adds them to the totals, and the footers show
 * those totals. Grouping relies on the rows arriving sorted by farm and paddock.
 */
#include "vek/cropreports/forms/VineyardRowReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/cropreports/forms/PaddockStatsReports.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

using namespace VineyardRows;

namespace {

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

TQRLabel *Value(TQRCustomBand *Band, const QString &Name, int Left, int Width = 70)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, QString(), Left, 2, Width);
    l->SetAlignment(taRightJustify);
    return l;
}

// Sums VineSpace over the rows of the band's group. The name comes from the band, so one sum per
// band keeps the names distinct, and resetting after print starts the next paddock or farm from
// zero.
TQRExpr *SpacesSum(TQRCustomBand *Band, int Left)
{
    auto *e = new TQRExpr(Band, Band->Name() + QStringLiteral("Spaces"));
    e->SetBounds(Left, 2, 60, 17);
    e->SetExpression(QStringLiteral("SUM(Qry.VineSpace)"));
    e->SetAlignment(taRightJustify);
    e->SetResetAfterPrint(true);
    Bold(e);
    return e;
}

// Call this before adding anything to the form: it turns off the printables already on the five
// bands, and would hide a form's own labels if they were there first. The farm group, the paddock
// group and both footers come back on with new heights, while Summary stays off.
void ClearBands(T_StdListingForm &Form)
{
    Form.DisableBusinessUnitGroup();
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(Form.QRGroup2), static_cast<TQRCustomBand *>(Form.PdkGroup),
                                static_cast<TQRCustomBand *>(Form.PdkFooter), static_cast<TQRCustomBand *>(Form.Footer),
                                static_cast<TQRCustomBand *>(Form.Summary)})
        for (TQRPrintable *p : band->Printables())
            p->SetEnabled(false);
    Form.Summary->SetEnabled(false);
    Form.QRGroup2->SetEnabled(true);
    Form.QRGroup2->SetExpression(QStringLiteral("Qry.FarmID"));
    Form.QRGroup2->SetForceNewPage(true);
    Form.QRGroup2->SetHeight(20);
    T_StdListingForm::AddLabel(Form.QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 2, 45);
    Bold(T_StdListingForm::AddDBText(Form.QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 50, 2, 300));
    Form.PdkGroup->SetEnabled(true);
    Form.PdkGroup->SetHeight(20);
    Form.PdkFooter->SetEnabled(true);
    Form.PdkFooter->SetHeight(22);
    Form.Footer->SetEnabled(true);
    Form.Footer->SetHeight(22);
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.Qry->SetRequestLive(false);
    Form.ColHead->SetHeight(32);
}

TQRLabel *Heading(T_StdListingForm &Form, const QString &Caption, int Left, int Width)
{
    // The name is built from Left, so a heading at 60 becomes lblHead60; two headings on one form
    // need different Left values to keep their names apart.
    TQRLabel *h = T_StdListingForm::AddLabel(Form.ColHead, QStringLiteral("lblHead%1").arg(Left), Caption, Left, 2, Width);
    h->SetWordWrap(true);
    h->SetHeight(28);
    Bold(h);
    return h;
}

// Opens the listing's rows (the chosen paddocks') and previews; closes them in every case.
void Preview(T_StdListingForm &Form, const QString &SQL)
{
    PaddockStatsReports::FilterByChosenPaddocks(Form.Qry);
    Global::BeginBusyCursor();
    // Runs when Preview ends or anything throws, so the rows stay open for as long as the report
    // is being previewed.
    const auto done = qScopeGuard([&Form] {
        dbUtil::SafeCloseDataset(Form.Qry);
        Global::ResetBusyCursor();
    });
    Form.Qry->SetSQL(SQL);
    dbUtil::SafeOpenDataset(Form.Qry);
    // Reset here as well as in the guard, so the user has the normal cursor while looking at the
    // preview.
    Global::ResetBusyCursor();
    Form.QR.Preview();
}

} // namespace

// ---- Row detail

TVineyardSummary1::TVineyardSummary1(bool Full) : T_StdListingForm(QStringLiteral("Vineyard Patch Row Detail Report"))
{
    ClearBands(*this);
    PdkGroup->SetExpression(QStringLiteral("qry.PdkID"));
    AddLabel(PdkGroup, QStringLiteral("lblPdkHead"), QStringLiteral("Paddock :"), 10, 2, 60);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Paddock"), 75, 2, 200));
    lblCropHead = AddLabel(PdkGroup, QStringLiteral("lblVarietyHead"), QStringLiteral("Variety :"), 290, 2, 60);
    txtHeadVariety = AddDBText(PdkGroup, QStringLiteral("txtHeadVariety"), QStringLiteral("Variety"), 355, 2, 200);
    txtHeadCrop = AddDBText(PdkGroup, QStringLiteral("txtHeadCrop"), QStringLiteral("CropName"), 355, 2, 200);
    // The crop text sits on the same spot as the variety text, 355 from the left, so only one of
    // the two may be enabled; the VitOnly branch below swaps them.
    txtHeadCrop->SetEnabled(false);

    lblSpacesHead = Heading(*this, QStringLiteral("Plant Spaces"), 0, 55);
    Heading(*this, QStringLiteral("Row Number"), 60, 50);
    Heading(*this, QStringLiteral("Row Length"), 115, 70);
    Heading(*this, QStringLiteral("Row Area"), 190, 70);
    TQRLabel *cumLength = Heading(*this, QStringLiteral("Cummulative Row Length"), 265, 80);
    TQRLabel *cumArea = Heading(*this, QStringLiteral("Cummulative Area"), 350, 70);
    TQRLabel *variety = Heading(*this, QStringLiteral("Variety"), 425, 110);
    TQRLabel *spacing = Heading(*this, QStringLiteral("Row * Plant Spacing"), 540, 80);
    TQRDBText *spaces = AddDBText(Details, QStringLiteral("txtVineSpace"), QStringLiteral("VineSpace"), 0, 1, 55);
    spaces->SetAlignment(taRightJustify);
    TQRDBText *row = AddDBText(Details, QStringLiteral("txtRowNumber"), QStringLiteral("RowNumber"), 60, 1, 50);
    row->SetAlignment(taRightJustify);
    lblLength = Value(Details, QStringLiteral("lblLength"), 115);
    lblArea = Value(Details, QStringLiteral("lblArea"), 190);
    lblCumLength = Value(Details, QStringLiteral("lblCumLength"), 265, 80);
    lblCumArea = Value(Details, QStringLiteral("lblCumArea"), 350);
    for (TQRLabel *l : {lblLength, lblArea, lblCumLength, lblCumArea})
        l->SetTop(1);
    txtVariety = AddDBText(Details, QStringLiteral("txtVariety"), QStringLiteral("Variety"), 425, 1, 110);
    auto *spacingText = new TQRExpr(Details, QStringLiteral("expSpacing"));
    spacingText->SetBounds(540, 1, 80, 17);
    spacingText->SetExpression(QStringLiteral("STR(Qry.RowSpacing) + ' x ' + STR(Qry.PlantsPerMetre)"));
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBeforePrint(); };

    Bold(AddLabel(PdkFooter, QStringLiteral("lblPdkTotals"), QStringLiteral("Paddock Totals :"), 0, 2, 110));
    SpacesSum(PdkFooter, 0)->SetLeft(0);
    lblPdkLength = Value(PdkFooter, QStringLiteral("lblPdkLength"), 115);
    lblPdkArea = Value(PdkFooter, QStringLiteral("lblPdkArea"), 190);
    PdkFooter->SetHeight(40);
    // Makes the footer two lines: the band's first printable keeps its place and the others drop
    // to 20. Labels added after such a loop are not moved by it, which is why the farm footer's
    // SpacesSum gets its top set separately.
    for (TQRPrintable *p : PdkFooter->Printables())
        if (p != PdkFooter->Printables().front())
            p->SetTop(20);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblPdkLength->SetCaption(QString::asprintf("%.2f", Sums.PdkLength));
        lblPdkArea->SetCaption(QString::asprintf("%.3f", Sums.PdkArea));
    };
    // Closing the paddock has to wait until the footer is printed, because BeforePrint takes its
    // captions from Sums.PdkLength and Sums.PdkArea.
    PdkFooter->AfterPrint = [this](TQRCustomBand *, bool) { Sums.EndPaddock(CompanySettings::IsWendmoor()); };

    Bold(AddLabel(Footer, QStringLiteral("lblFarmTotals"), QStringLiteral("Farm Totals :"), 0, 2, 110));
    lblFarmLength = Value(Footer, QStringLiteral("lblFarmLength"), 115);
    lblFarmArea = Value(Footer, QStringLiteral("lblFarmArea"), 190);
    Footer->SetHeight(40);
    for (TQRPrintable *p : Footer->Printables())
        if (p != Footer->Printables().front())
            p->SetTop(20);
    SpacesSum(Footer, 0)->SetTop(20);
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblFarmLength->SetCaption(QString::asprintf("%.2f", Sums.FarmLength));
        lblFarmArea->SetCaption(QString::asprintf("%.3f", Sums.FarmArea));
    };
    Footer->AfterPrint = [this](TQRCustomBand *, bool) { Sums.EndFarm(); };
    // Starting from fresh sums here rather than in the constructor keeps a second run of the same
    // report from adding to the first one's totals.
    QR.BeforePrint = [this](TQuickRep *, bool &) {
        Sums = TRowSums();
        Scale = AreaScale();
    };

    if (ClientFeatures::ClientFlags().UseHorticulture) {
        txtHeadVariety->SetEnabled(false);
        lblCropHead->SetEnabled(false);
    }
    // Must stay after the horticulture test: if both apply, the label hidden there is shown again,
    // now captioned for the crop.
    if (Global::VitOnly()) {
        // A change of paddock or of crop starts a new group. ShowVineyardRowDetailReport sorts by
        // CropID ahead of RowNumber in this mode, without which a crop's rows could be split over
        // several groups.
        PdkGroup->SetExpression(QStringLiteral("Str(Qry.PDKID) + Str(qry.CropID)"));
        lblCropHead->SetEnabled(true);
        lblCropHead->SetCaption(QStringLiteral("Crop :"));
        txtHeadVariety->SetEnabled(false);
        txtHeadCrop->SetEnabled(true);
        variety->SetEnabled(false);
        txtVariety->SetEnabled(false);
        lblSpacesHead->SetCaption(QStringLiteral("Vine Spaces"));
    }
    if (!Full) {
        for (TQRPrintable *p : Details->Printables())
            p->SetEnabled(false);
        // The short form keeps the Details band itself enabled at height 0, because its
        // BeforePrint is what adds the rows to the totals in the footers.
        Details->SetHeight(0);
        for (TQRLabel *h : {variety, spacing, cumLength, cumArea})
            h->SetEnabled(false);
    }
}

// Adds the row to Sums before the captions are set, so the cumulative columns take in the row
// being printed. The unrounded values go to AddRow; only the captions are rounded, so a length of
// 10.004 prints as 10.00.
void TVineyardSummary1::DetailBeforePrint()
{
    const double length = RowLength(Qry->FieldByName(QStringLiteral("VineSpace"))->AsFloat(),
                                    Qry->FieldByName(QStringLiteral("PlantsPerMetre"))->AsFloat());
    const double area = RowArea(length, Qry->FieldByName(QStringLiteral("RowSpacing"))->AsFloat(), Scale);
    Sums.AddRow(length, area);
    lblLength->SetCaption(QString::asprintf("%.2f", length));
    lblArea->SetCaption(QString::asprintf("%.3f", area));
    lblCumLength->SetCaption(QString::asprintf("%.2f", Sums.CumLength));
    lblCumArea->SetCaption(QString::asprintf("%.3f", Sums.CumArea));
}

// ---- Summary per section

TVineyardSummary::TVineyardSummary(bool Full) : T_StdListingForm(QStringLiteral("Vineyard Summary Report"))
{
    ClearBands(*this);
    // Here a new group starts with each variety within a paddock, so the Paddock Totals cover one
    // variety when a paddock holds several.
    PdkGroup->SetExpression(QStringLiteral("Str(Qry.PDKID) + Str(qry.VarietyID)"));
    AddLabel(PdkGroup, QStringLiteral("lblPdkHead"), QStringLiteral("Paddock :"), 10, 2, 60);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Paddock"), 75, 2, 200));
    AddLabel(PdkGroup, QStringLiteral("lblCropHead"), QStringLiteral("Crop :"), 290, 2, 50);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtCropHead"), QStringLiteral("CropName"), 345, 2, 200));
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        PdkSpaces = 0;
        PdkArea = 0;
    };
    // Kept in a list so that the short form can hide them; the Area heading stays out, as it
    // stands above the footers' totals too.
    QList<TQRLabel *> detailHeads{Heading(*this, QStringLiteral("Section Number"), 0, 60),
                                  Heading(*this, QStringLiteral("Number of Rows"), 65, 60),
                                  Heading(*this, QStringLiteral("First Row"), 130, 50),
                                  Heading(*this, QStringLiteral("Last Row"), 185, 50),
                                  Heading(*this, QStringLiteral("Plant Spaces"), 240, 60)};
    Heading(*this, QStringLiteral("Area"), 305, 70);
    int left = 0;
    for (const char *field : {"SectionNumber", "Rows", "VineFirstRow", "VineLastRow"}) {
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(field), QLatin1String(field), left, 1,
                                 left == 0 || left == 65 ? 60 : 50);
        t->SetAlignment(taRightJustify);
        // Moves to the next heading's place: 0 and 65 step by 65, giving 65 and 130, then 130 and
        // 185 step by 55, giving 185 and 240. The first two columns are 60 wide and the last two
        // 50, and 240 is where lblSpaces follows.
        left += left < 130 ? 65 : 55;
    }
    lblSpaces = Value(Details, QStringLiteral("lblSpaces"), 240, 60);
    lblArea = Value(Details, QStringLiteral("lblArea"), 305);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBeforePrint(); };
    Bold(AddLabel(PdkFooter, QStringLiteral("lblPdkTotals"), QStringLiteral("Paddock Totals :"), 0, 2, 110));
    lblPdkSpaces = Value(PdkFooter, QStringLiteral("lblPdkSpaces"), 240, 60);
    lblPdkArea = Value(PdkFooter, QStringLiteral("lblPdkArea"), 305);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblPdkSpaces->SetCaption(QString::number(PdkSpaces));
        lblPdkArea->SetCaption(QString::asprintf("%.3f", PdkArea));
    };
    PdkFooter->AfterPrint = [this](TQRCustomBand *, bool) { PdkSpaces = 0; };
    Bold(AddLabel(Footer, QStringLiteral("lblFarmTotals"), QStringLiteral("Farm Totals :"), 0, 2, 110));
    lblFarmSpaces = Value(Footer, QStringLiteral("lblFarmSpaces"), 240, 60);
    lblFarmArea = Value(Footer, QStringLiteral("lblFarmArea"), 305);
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblFarmSpaces->SetCaption(QString::number(FarmSpaces));
        lblFarmArea->SetCaption(QString::asprintf("%.3f", FarmArea));
    };
    Footer->AfterPrint = [this](TQRCustomBand *, bool) {
        FarmSpaces = 0;
        FarmArea = 0;
    };
    QR.BeforePrint = [this](TQuickRep *, bool &) {
        PdkSpaces = FarmSpaces = 0;
        PdkArea = FarmArea = 0;
        Scale = AreaScale();
    };
    if (!Full) {
        for (TQRPrintable *p : Details->Printables())
            p->SetEnabled(false);
        Details->SetHeight(0);
        for (TQRLabel *h : detailHeads)
            h->SetEnabled(false);
    }
}

void TVineyardSummary::DetailBeforePrint()
{
    const int spaces = SectionPlantSpaces(Qry->FieldByName(QStringLiteral("SectionID"))->AsInteger(),
                                          Qry->FieldByName(QStringLiteral("AutoRecID"))->AsInteger());
    // A negative count prints as a blank with an area of 0.000 and returns before the totals, so
    // such a section cannot lower them.
    if (spaces < 0) {
        lblSpaces->SetCaption(QString());
        lblArea->SetCaption(QStringLiteral("0.000"));
        return;
    }
    const double area = RowArea(RowLength(spaces, Qry->FieldByName(QStringLiteral("PlantsPerMetre"))->AsFloat()),
                                Qry->FieldByName(QStringLiteral("RowSpacing"))->AsFloat(), Scale);
    lblSpaces->SetCaption(QString::number(spaces));
    lblArea->SetCaption(QString::asprintf("%.3f", area));
    PdkSpaces += spaces;
    FarmSpaces += spaces;
    PdkArea += area;
    FarmArea += area;
}

namespace VineyardRowReports {

// The groups break wherever a key changes, so the sort has to keep a farm's and a paddock's rows
// together. The second string holds one letter per sort field, nine with the crop fields and eight
// without; a field added to one list needs a letter in the other.
void ShowVineyardRowDetailReport(const QString &Title, bool Full)
{
    auto form = T_StdListingForm::Create<TVineyardSummary1>(Full);
    form->QRTitle->SetCaption(Title);
    QString sql = RowDetailSQL();
    if (Global::VitOnly())
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("ClientID;Farm;FarmID;Paddock;PdkID;CropName;CropID;RowNumber;SectionNumber"),
                                    QStringLiteral("AAAAAAAAA"));
    else
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("ClientID;Farm;FarmID;Paddock;PdkID;RowNumber;Variety;SectionNumber"),
                                    QStringLiteral("AAAAAAAA"));
    Preview(*form, sql);
}

void ShowVineyardSummaryReport(bool Full)
{
    auto form = T_StdListingForm::Create<TVineyardSummary>(Full);
    form->QRTitle->SetCaption(form->Caption());
    // No sort is added here, so the order the groups need has to come with SectionSummarySQL.
    Preview(*form, SectionSummarySQL());
}

} // namespace VineyardRowReports
