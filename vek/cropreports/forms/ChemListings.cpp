/*
 * Builds and previews the listings of chemical use and spraying conditions. Each Preview function
 * creates one form, whose constructor lays out the bands for the wanted grouping, and passes it
 * with the caller's SQL to Run, which sets the title, opens the query and shows the preview. The
 * SQL decides which rows are read and in what order, while the forms filter them against the
 * user's selections as they are read. Groups break whenever their expression changes from one row
 * to the next, so the SQL must sort by the grouping fields. Area totals and footer names are
 * gathered in BeforePrint handlers, head before footer.
 */
#include "vek/cropreports/forms/ChemListings.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/base/BusyCursor.h"
#include "vek/cropreports/ChemApplications.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QScopeGuard>

using namespace ChemApplications;

namespace {

// A 0 in a mask is a digit that is shown even when it is zero, a # one that is shown only when
// needed. So 0.5 prints as 0.50 with Money and as 0.5 with Amount.
const QString Money = QStringLiteral("#########0.00"), Amount = QStringLiteral("#########0.###"),
              Areas = QStringLiteral("#########0.##");

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// Right is for headings above figures, so that heading and figures end at the same edge.
TQRLabel *Heading(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top, int Width,
                  bool Right = false)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, Caption, Left, Top, Width);
    Bold(l);
    if (Right)
        l->SetAlignment(taRightJustify);
    return l;
}

// Shows a field of the current row. A mask marks the field as a figure and right aligns it too; a
// caller that wants a masked figure on the left has to set the alignment afterwards. The name is
// built from the field alone.
TQRDBText *Cell(TQRCustomBand *Band, const QString &Field, int Left, int Width, const QString &Mask = QString(),
                int Top = 1)
{
    TQRDBText *t = T_StdListingForm::AddDBText(Band, QStringLiteral("txt") + Field, Field, Left, Top, Width);
    if (!Mask.isEmpty()) {
        t->SetMask(Mask);
        t->SetAlignment(taRightJustify);
    }
    return t;
}

// Adds a bold running total of a field to a footer or summary band. With Reset the total returns
// to zero once its band has printed, as a group footer needs; without it the total runs on over
// the whole report.
TQRExpr *Sum(TQRCustomBand *Band, const QString &Name, const QString &Field, int Left, int Width,
             const QString &Mask, bool Reset)
{
    auto *e = new TQRExpr(Band, Name);
    e->SetBounds(Left, 3, Width, 17);
    e->SetExpression(QStringLiteral("Sum([%1])").arg(Field));
    e->SetMask(Mask);
    e->SetAlignment(taRightJustify);
    e->SetResetAfterPrint(Reset);
    Bold(e);
    return e;
}

QString Text(TDataSet *Row, const QString &Name)
{
    // A missing field and a null one both read as an empty text, which lets handlers ask for a
    // column without checking the query first.
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

double Float(TDataSet *Row, const QString &Name)
{
    // Missing and null both read as 0, so callers that divide by the result must deal with zero
    // themselves.
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

void Landscape(T_StdListingForm &Form)
{
    // The orientation is changed first because the lines below place and size things by the width
    // of their bands, which has to be the landscape one.
    Form.QR.SetOrientation(poLandscape);
    for (TQRPrintable *item : {static_cast<TQRPrintable *>(Form.Page2), static_cast<TQRPrintable *>(Form.Advert)})
        item->SetLeft(item->Parent()->Width() - item->Width());
    Form.QRTitle->SetWidth(Form.Title->Width());
    // These listings print their column headings on the group heads, so the page's own heading
    // band is reduced to almost nothing.
    Form.ColHead->SetHeight(1);
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    // The listings only read, so a result set that can be edited is not asked for.
    Form.Qry->SetRequestLive(false);
}

// The detail columns the listings share from the season on: headings on Head at HeadTop, texts on the details.
struct TColumn {
    const char *Caption, *Field;
    int Left, Width;
    QString Mask;
};

// Adds a heading and its detail cell together for each column, from one left and one width, so the
// two cannot drift apart. A column with a mask is a figure and gets both parts right aligned.
void Columns(T_StdListingForm &Form, TQRCustomBand *Head, int HeadTop, std::initializer_list<TColumn> List)
{
    for (const TColumn &c : List) {
        const QString field = QLatin1String(c.Field);
        Heading(Head, QStringLiteral("lbl") + field, QLatin1String(c.Caption), c.Left, HeadTop, c.Width,
                !c.Mask.isEmpty());
        Cell(Form.Details, field, c.Left, c.Width, c.Mask);
    }
}

// The headings of Head that belong to the detail columns: those named after a field of the details.
QList<TQRPrintable *> DetailHeadings(TQRCustomBand *Head)
{
    // The column headings stand at 22 and the group's own title at 2, so a top above 18 tells them
    // apart. A heading placed higher than that would not be found.
    QList<TQRPrintable *> headings;
    for (TQRPrintable *p : Head->Printables())
        if (p->Name().startsWith(QLatin1String("lbl")) && p->Top() > 18)
            headings << p;
    return headings;
}

// The run every listing shares: the title with the suffix, the query, the record filter, full or summary, preview.
void Run(T_StdListingForm &Form, const QString &Suffix, const QString &SQL, bool Full,
         const std::function<void()> &Cull)
{
    Global::BeginBusyCursor();
    // Covers every way out, an exception or a query that does not open included, so the busy
    // cursor cannot stay behind.
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    Form.DisableBusinessUnitGroup();
    QString title = Form.Caption();
    // A suffix of "9999" adds nothing to the title. With "2020" and Full false, "Chemical Types
    // Report : Grouped by Chemical Types" becomes that text followed by " 2020 (Summary)".
    if (Suffix != QLatin1String("9999"))
        title += QStringLiteral(" ") + Suffix;
    Form.Qry->Close();
    Form.Qry->SetSQL(SQL);
    // Switches on the OnFilterRecord handler the form's constructor installed. Without it the
    // listing would show every row of the SQL, whatever the user selected.
    Form.Qry->SetFiltered(true);
    Form.Details->SetEnabled(Full);
    if (!Full) {
        // Has to come before the preview, as it changes the heights and the visible parts of the
        // bands. It is called for a summary only.
        Cull();
        title += QStringLiteral(" ") + QStringLiteral("(Summary)");
    }
    Form.SetCaption(title);
    Form.QRTitle->SetCaption(title);
    dbUtil::SafeOpenDataset(Form.Qry);
    // When the query did not open there is nothing to show, and the guard above still resets the
    // cursor.
    if (!Form.Qry->Active())
        return;
    const auto close = qScopeGuard([&] { Form.Qry->Close(); });
    // Taken back before the preview opens, so that the user does not work in it under a busy
    // cursor.
    Global::ResetBusyCursor();
    Form.QR.Preview();
}

QString TypeName(TDataSet *Row)
{
    // The row holds a type code, which is trimmed before it is looked up for its description.
    return dBLists::GetConsumableTypeDescriptionForChemType(Text(Row, QStringLiteral("ChemType")).trimmed());
}

} // namespace

// ---- Applications by farm and paddock

TChemsByPdksForm::TChemsByPdksForm() : T_StdListingForm(QStringLiteral("Applied Chemicals Report : Grouped by Selected Paddocks"))
{
    // Farms form the outer group and paddocks the inner one, each with a cost total and a cost per
    // arable hectare. The areas for these are added up by hand in the handlers, because the arable
    // area repeats on every row of a paddock and a plain sum would count it once per application.
    Landscape(*this);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;Chemical"));
    };

    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetHeight(22);
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm : "), 0, 3, 45);
    Bold(AddDBText(QRGroup2, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 50, 3, 400));
    // Starts the farm's area again at each farm head, before any paddock footer of that farm adds
    // to it.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FFarmArea = 0; };

    // Grouped by the ID and not by the name shown, so that two paddocks with the same name stay
    // apart.
    PdkGroup->SetExpression(QStringLiteral("PdkID"));
    PdkGroup->SetHeight(42);
    QRLabel22->SetCaption(QStringLiteral("Paddock :"));
    Bold(AddDBText(PdkGroup, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 65, 2, 200));
    lblArable = AddLabel(PdkGroup, QStringLiteral("lblArableHead"), QStringLiteral("Arable Area :"), 280, 2, 75);
    txtPdkArable = Cell(PdkGroup, QStringLiteral("AArea"), 360, 60, Areas, 2);
    // Cell right aligned this figure because of its mask; here it follows its caption like text,
    // so it is moved back to the left.
    txtPdkArable->SetAlignment(taLeftJustify);
    lblCrop = AddLabel(PdkGroup, QStringLiteral("lblCrop"), QString(), 440, 2, 300);
    lblSeasonHead = Heading(PdkGroup, QStringLiteral("lblYear"), QStringLiteral("Season"), 0, 22, 40);
    txtYear = Cell(Details, QStringLiteral("Year"), 0, 40);
    Columns(*this, PdkGroup, 22,
            {{"Date", "TheDate", 45, 70, {}},
             {"Chemical", "Chemical", 120, 200, {}},
             {"Rate", "Rate", 325, 60, Amount},
             {"Cost/Ha", "CostPerHa", 390, 70, Money},
             {"Cost/Unit", "Cost", 465, 70, Money},
             {"Total Units", "Qty", 540, 70, Amount},
             {"Total Cost", "TotCst", 670, 80, Money},
             {"Area", "Area", 755, 60, Areas},
             {"Batch Number", "BatchNo", 830, 130, {}}});
    // Added apart from the list because the unit has no heading: it stands at 615, between Total
    // Units, which ends at 610, and Total Cost, which starts at 670.
    Cell(Details, QStringLiteral("Unit"), 615, 50);
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { PdkGroupBeforePrint(); };

    lblPdkTotalName = AddLabel(PdkFooter, QStringLiteral("lblPdkTotalName"), QString(), 65, 3, 250);
    Bold(lblPdkTotalName);
    // The total is wider than its column but ends at the same edge: 650 + 100 = 750, as 670 + 80
    // for Total Cost. The farm and report totals below use the same bounds.
    sumPdkCost = Sum(PdkFooter, QStringLiteral("sumPdkCost"), QStringLiteral("TotCst"), 650, 100, Money, true);
    lblPdkPerArea = AddLabel(PdkFooter, QStringLiteral("lblPdkPerArea"), QString(), 755, 3, 200);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) { PdkFooterBeforePrint(); };

    lblFarmTotalName = AddLabel(Footer, QStringLiteral("lblFarmTotalName"), QString(), 65, 3, 250);
    Bold(lblFarmTotalName);
    sumFarmCost = Sum(Footer, QStringLiteral("sumFarmCost"), QStringLiteral("TotCst"), 650, 100, Money, true);
    lblFarmPerArea = AddLabel(Footer, QStringLiteral("lblFarmPerArea"), QString(), 755, 3, 200);
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) { FooterBeforePrint(); };

    Summary->SetHeight(24);
    Summary->SetEnabled(true);
    Total->SetCaption(QStringLiteral("Report Totals :"));
    Total->SetWidth(120);
    Bold(Total);
    sumReportCost = Sum(Summary, QStringLiteral("sumReportCost"), QStringLiteral("TotCst"), 650, 100, Money, false);
    lblReportPerArea = AddLabel(Summary, QStringLiteral("lblReportPerArea"), QString(), 755, 3, 200);
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) { SummaryBeforePrint(); };
}

// Both areas go back to zero whenever the report starts, so a second run over the same form does
// not add to the figures of the first.
void TChemsByPdksForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    FFarmArea = FReportArea = 0;
}

// Keeps what the footers will need from the first row of the paddock. Reading it here means the
// footers do not depend on where the query stands when they print.
void TChemsByPdksForm::PdkGroupBeforePrint()
{
    FPdkArea = Float(Qry, QStringLiteral("AArea"));
    lblPdkTotalName->SetCaption(Text(Qry, QStringLiteral("Pdk")));
    lblCrop->SetCaption(FCropLabels.Label(int(Float(Qry, QStringLiteral("FarmID"))), int(Float(Qry, QStringLiteral("PdkID"))),
                                         Text(Qry, QStringLiteral("Year"))));
    lblFarmTotalName->SetCaption(Text(Qry, QStringLiteral("Farm")));
}

void TChemsByPdksForm::PdkFooterBeforePrint()
{
    // Each paddock adds its area once, however many rows it has. Paddocks of 50 and 30 ha with
    // costs of 1000 and 600 give the farm 80 ha and 1600 / 80 = 20 per hectare.
    FFarmArea += FPdkArea;
    FReportArea += FPdkArea;
    // A paddock without arable area has no cost per arable area: the figure is left blank.
    const double cost = sumPdkCost->Value(QR).Num;
    // In money, as the farm's and the report's.
    lblPdkPerArea->SetCaption(FPdkArea > 0 ? SysUtils::Format(QStringLiteral("%m"), {cost / FPdkArea}) +
                                                 QStringLiteral("/Arable Ha.")
                                           : QString());
}

void TChemsByPdksForm::FooterBeforePrint()
{
    // The farm's area is complete by now, as the footers of its paddocks have printed. It may be
    // zero when none of them has arable area, hence SafeDivide.
    lblFarmPerArea->SetCaption(SysUtils::Format(QStringLiteral("%m"), {Global::SafeDivide(sumFarmCost->Value(QR).Num, FFarmArea)}) +
                               QStringLiteral("/Arable Ha."));
}

void TChemsByPdksForm::SummaryBeforePrint()
{
    // Works like the farm's figure but over FReportArea, which is cleared only at the start of the
    // report, and over a total that was created without a reset.
    lblReportPerArea->SetCaption(
        SysUtils::Format(QStringLiteral("%m"), {Global::SafeDivide(sumReportCost->Value(QR).Num, FReportArea)}) +
        QStringLiteral("/Arable Ha."));
}

void TChemsByPdksForm::CullTitles()
{
    // The band is flattened rather than disabled, because its handler still has to run: it
    // supplies the paddock's name and area to the footer that a summary prints.
    PdkGroup->SetHeight(0);
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    QRLabel21->SetEnabled(false);
}

void TChemsByPdksForm::HideSeasonColumn()
{
    // Heading and cell are hidden together. The other columns keep their places, so the space of
    // the season stays empty.
    lblSeasonHead->SetEnabled(false);
    txtYear->SetEnabled(false);
}

// ---- Chemical types

TChemTypesRepForm::TChemTypesRepForm(bool ByPaddock)
    : T_StdListingForm(QStringLiteral("Chemical Types Report : Grouped by Chemical Types")), FByPaddock(ByPaddock)
{
    // One form serves two layouts. By paddock, the chemical type is a third group inside farm and
    // paddock; otherwise it is the only group, and farm and paddock become the first two columns.
    Landscape(*this);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year")) &&
                 ReportSelections::IsChemTypeSelected(DataSet);
    };
    // Created ahead of both branches because each ties it to its own head: CTHead by paddock,
    // QRGroup2 by type.
    CTFoot = new TQRBand(&QR, rbGroupFooter, QStringLiteral("CTFoot"));
    CTFoot->SetHeight(22);
    CTFoot->Frame().DrawTop = true;
    TQRCustomBand *head = nullptr;
    int left = 0;
    if (ByPaddock) {
        QRGroup2->SetExpression(QStringLiteral("Farm"));
        QRGroup2->SetHeight(22);
        AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 3, 45);
        Bold(AddDBText(QRGroup2, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 50, 3, 400));
        PdkGroup->SetExpression(QStringLiteral("PdkID"));
        PdkGroup->SetHeight(22);
        QRLabel22->SetCaption(QStringLiteral("Paddock :"));
        Bold(AddDBText(PdkGroup, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 65, 2, 250));
        CTHead = new TQRGroup(&QR, QStringLiteral("CTHead"));
        CTHead->SetFooterBand(CTFoot);
        CTHead->SetExpression(QStringLiteral("ChemType"));
        lblPdkFootName = AddLabel(PdkFooter, QStringLiteral("lblPdkFootName"), QString(), 65, 3, 250);
        Bold(lblPdkFootName);
        TQRLabel *farmFoot = AddLabel(Footer, QStringLiteral("lblFarmFootName"), QString(), 65, 3, 250);
        Bold(farmFoot);
        // The footer label is captured by value as a pointer, since it is a local of this branch
        // and not a member, while the handler runs long after the constructor has returned.
        QRGroup2->BeforePrint = [this, farmFoot](TQRCustomBand *, bool &) {
            farmFoot->SetCaption(Text(Qry, QStringLiteral("Farm")));
        };
        PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
            lblPdkFootName->SetCaption(Text(Qry, QStringLiteral("Pdk")));
        };
        head = CTHead;
    } else {
        // The outer group takes over the chemical type and the type footer, and the bands for
        // paddock and farm totals are switched off.
        QRGroup2->SetExpression(QStringLiteral("ChemType"));
        QRGroup2->SetFooterBand(CTFoot);
        for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkGroup), static_cast<TQRCustomBand *>(PdkFooter),
                                 static_cast<TQRCustomBand *>(Footer)})
            b->SetEnabled(false);
        CTHead = QRGroup2;
        head = QRGroup2;
        Columns(*this, head, 22, {{"Farm", "Farm", 0, 90, {}}, {"Paddock", "Pdk", 95, 90, {}}});
        // The two extra columns end at 95 + 90 = 185, so all shared columns start at 190 in this
        // layout.
        left = 190;
    }
    head->SetHeight(42);
    AddLabel(head, QStringLiteral("lblTypeHead"), QStringLiteral("Chemical Type:"), 0, 2, 90);
    lblTypeName = AddLabel(head, QStringLiteral("lblTypeName"), QString(), 95, 2, 250);
    Bold(lblTypeName);
    // lblTypeFootName is created only further down. That works because the handler reads the
    // member when the band prints, not when it is set here.
    head->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblTypeName->SetCaption(TypeName(Qry));
        lblTypeFootName->SetCaption(lblTypeName->Caption());
    };
    // Every shared column is placed relative to x. Total Cost, for example, stands at 570 by
    // paddock and at 190 + 570 = 760 by type.
    const int x = left;
    Columns(*this, head, 22,
            {{"Season", "Year", x, 40, {}},
             {"Date", "TheDate", x + 45, 70, {}},
             {"Chemical", "Chemical", x + 120, 150, {}},
             {"Rate", "Rate", x + 275, 60, QStringLiteral("#########.###")},
             {"Cost/Ha", "CostPerHa", x + 340, 60, QStringLiteral("#########.00")},
             {"Cost/Unit", "Cost", x + 405, 60, QStringLiteral("#########.00")},
             {"Total Units", "Qty", x + 470, 60, QStringLiteral("#########.###")},
             {"Total Cost", "TotCst", x + 570, 85, QStringLiteral("$#########.00")},
             {"Area", "Area", x + 660, 60, QStringLiteral("#########.##")},
             {"Crop Variety", "Variety", x + 725, 90, {}},
             {"Batch Number", "BatchNo", x + 820, 80, {}}});
    Cell(Details, QStringLiteral("Unit"), x + 532, 35);
    // The totals take the left edges and widths of the Total Cost and Area columns, so these
    // offsets must follow any change in the list above.
    const int costLeft = x + 570, areaLeft = x + 660;
    lblTypeFootName = AddLabel(CTFoot, QStringLiteral("lblTypeFootName"), QString(), 65, 3, 250);
    Bold(lblTypeFootName);
    Sum(CTFoot, QStringLiteral("sumTypeArea"), QStringLiteral("Area"), areaLeft, 60, Areas, true);
    Sum(CTFoot, QStringLiteral("sumTypeCost"), QStringLiteral("TotCst"), costLeft, 85, QStringLiteral("$#########0.00"), true);
    Summary->SetHeight(24);
    Summary->SetEnabled(true);
    Total->SetCaption(QStringLiteral("Report Totals :"));
    Total->SetWidth(120);
    Bold(Total);
    Sum(Summary, QStringLiteral("sumReportArea"), QStringLiteral("Area"), areaLeft, 60, Areas, false);
    Sum(Summary, QStringLiteral("sumReportCost"), QStringLiteral("TotCst"), costLeft, 85, QStringLiteral("$#########0.00"), false);
    // Paddock and farm footers exist only in this layout. Their totals are named after their band
    // to keep the four apart, and each resets after printing.
    if (ByPaddock)
        for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer)}) {
            Sum(b, b->Name() + QStringLiteral("Area"), QStringLiteral("Area"), areaLeft, 60, Areas, true);
            Sum(b, b->Name() + QStringLiteral("Cost"), QStringLiteral("TotCst"), costLeft, 85,
                QStringLiteral("$#########0.00"), true);
        }
}

void TChemTypesRepForm::CullTitles()
{
    // Height 0 instead of disabling the band: its handler must go on setting the type's name,
    // which the type footer prints in a summary.
    CTHead->SetHeight(0);
    for (TQRPrintable *p : DetailHeadings(CTHead))
        p->SetEnabled(false);
    for (TQRPrintable *p : CTHead->Printables())
        p->SetEnabled(false);
}

// ---- Crop chemical types

TCChemTypesForm::TCChemTypesForm(bool ByCrop)
    : T_StdListingForm(QStringLiteral("Crop Chemical Types Application Histories : Listed by Chemical Types")),
      FByCrop(ByCrop)
{
    // By crop, the types are an inner group under each crop; by type, they are the outer group and
    // the crop becomes a column. The totals sit on Footer in both layouts, so they are per crop in
    // the first and per type in the second.
    Landscape(*this);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        // A row has to pass three tests: the selection lists, the chosen chemical types and the
        // farm filter. The farm is checked by its name through the filter service, as it is not
        // among the fields of the list selection.
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Variety;CropName;Year")) &&
                 ReportSelections::IsChemTypeSelected(DataSet) &&
                 FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")));
    };
    // Remembered in TypeHead as well, so that CullTitles removes the right band in either layout.
    TQRGroup *type = ByCrop ? PdkGroup : QRGroup2;
    TypeHead = type;
    type->SetExpression(QStringLiteral("ChemType"));
    QRLabel22->SetEnabled(false);
    PdkFooter->SetEnabled(false);
    if (ByCrop) {
        QRGroup2->SetExpression(QStringLiteral("CropName"));
        QRGroup2->SetHeight(22);
        AddLabel(QRGroup2, QStringLiteral("lblCropHead"), QStringLiteral("Crop :"), 0, 3, 45);
        Bold(AddDBText(QRGroup2, QStringLiteral("txtCropName"), QStringLiteral("CropName"), 50, 3, 400));
    } else {
        PdkGroup->SetEnabled(false);
    }
    type->SetHeight(42);
    AddLabel(type, QStringLiteral("lblTypeHead"), QStringLiteral("Chemical Type:"), 0, 2, 90);
    lblTypeName = AddLabel(type, QStringLiteral("lblTypeName"), QString(), 95, 2, 250);
    Bold(lblTypeName);
    lblGroupFootName = AddLabel(Footer, QStringLiteral("lblGroupFootName"), QString(), 250, 3, 200);
    Bold(lblGroupFootName);
    type->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblTypeName->SetCaption(TypeName(Qry));
        // Only by type does the footer close a chemical type. By crop it closes the crop, and
        // writing the type here would put the wrong name beside the crop's total.
        if (!FByCrop)
            lblGroupFootName->SetCaption(lblTypeName->Caption());
    };
    // Set only by crop. By type, QRGroup2 is the type band itself, and a second assignment would
    // replace the handler given to it just above.
    if (ByCrop)
        QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
            lblGroupFootName->SetCaption(Text(Qry, QStringLiteral("CropName")));
        };
    int x = 0;
    Columns(*this, type, 22, {{"Farm", "Farm", 0, 80, {}}, {"Paddock", "Pdk", 85, 80, {}}});
    x = 170;
    // By type there is no crop heading, so the crop gets a column of its own at 170 and everything
    // after it moves from 170 to 245.
    if (!ByCrop) {
        Columns(*this, type, 22, {{"Crop", "CropName", x, 70, {}}});
        x += 75;
    }
    Columns(*this, type, 22,
            {{"Variety", "Variety", x, 70, {}},
             {"Season", "Year", x + 75, 40, {}},
             {"Date", "TheDate", x + 120, 70, {}},
             {"Chemical", "Consumable", x + 195, 140, {}},
             {"Rate", "Rate", x + 340, 55, Amount},
             {"Cost/Ha", "CostPerHa", x + 400, 55, Money},
             {"Total Units", "Qty", x + 460, 60, Amount},
             {"Total Cost", "TotalCost", x + 560, 80, Money},
             {"Area", "AreaTreated", x + 655, 55, Areas},
             {"Batch Number", "BatchNo", x + 715, 80, {}}});
    Cell(Details, QStringLiteral("Unit"), x + 522, 35);
    // A narrow field without a heading, fitted between Total Cost, which ends at x + 640, and
    // Area, which starts at x + 655.
    Cell(Details, QStringLiteral("SharedCosts"), x + 642, 10);
    const int costLeft = x + 560, areaLeft = x + 655;
    Footer->SetEnabled(true);
    QRLabel23->SetCaption(QStringLiteral("Total Area Treated"));
    QRLabel23->SetWidth(120);
    Sum(Footer, QStringLiteral("sumGroupArea"), QStringLiteral("AreaTreated"), areaLeft, 55, Areas, true);
    Sum(Footer, QStringLiteral("sumGroupCost"), QStringLiteral("TotalCost"), costLeft, 80, Money, true);
    Summary->SetHeight(24);
    Summary->SetEnabled(true);
    Total->SetCaption(QStringLiteral("Report Totals :"));
    Total->SetWidth(120);
    Bold(Total);
    Sum(Summary, QStringLiteral("sumReportArea"), QStringLiteral("AreaTreated"), areaLeft, 55, Areas, false);
    Sum(Summary, QStringLiteral("sumReportCost"), QStringLiteral("TotalCost"), costLeft, 80, Money, false);
}

// Only the type band is cleared. By crop the crop's heading therefore stays in a summary. The band
// itself stays enabled because its handler names the footer when grouped by type.
void TCChemTypesForm::CullTitles()
{
    TypeHead->SetHeight(0);
    for (TQRPrintable *p : TypeHead->Printables())
        p->SetEnabled(false);
}

// ---- Spraying conditions

namespace {

// Describes one narrow column of the spraying listings. Columns with a field read the main query;
// the others are filled from the weather readings, of which a spray can have several.
struct TCondColumn {
    const char *Caption, *Field; // an empty field: the weather memo of that caption
    int Width;
    QString Mask;
};

} // namespace

TSprayingCondForm::TSprayingCondForm(TKind Kind)
    : T_StdListingForm(Kind == CropByCrop || Kind == CropByChemical ? QStringLiteral("Crop Spraying Conditions Report ")
                                                                    : QStringLiteral("Spraying Conditions Report ")),
      FKind(Kind)
{
    // Four listings share this form and differ in grouping, columns and field names. The columns
    // are first collected as data for the kind at hand and then built by one loop, so a new column
    // needs only an entry in the lists.
    Landscape(*this);
    const bool crops = Kind == CropByCrop || Kind == CropByChemical;
    // The crop queries name their fields differently, Consumable instead of Chemical for one, so
    // each pair has its own field list. Only the crop listings go through the farm filter, as the
    // other two select on Farm directly.
    Qry->OnFilterRecord = [crops](TDataSet *DataSet, bool &Accept) {
        Accept = crops ? ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Variety;CropName;Year;Consumable")) &&
                             FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")))
                       : ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;Chemical"));
    };
    // Conditions have no totals, so all footers and the summary are off.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(PdkFooter), static_cast<TQRCustomBand *>(Footer),
                             static_cast<TQRCustomBand *>(Summary)})
        b->SetEnabled(false);
    QRLabel22->SetEnabled(false);
    // The band that gets the column headings: the paddock group when listed by paddock, the outer
    // group in the other three.
    TQRCustomBand *head = QRGroup2;
    switch (Kind) {
    case ByPaddock:
        QRGroup2->SetExpression(QStringLiteral("Farm"));
        AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 3, 45);
        Bold(AddDBText(QRGroup2, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 50, 3, 400));
        PdkGroup->SetExpression(QStringLiteral("PdkID"));
        QRLabel22->SetEnabled(true);
        QRLabel22->SetCaption(QStringLiteral("Paddock :"));
        Bold(AddDBText(PdkGroup, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 65, 2, 250));
        head = PdkGroup;
        QRGroup2->SetHeight(22);
        break;
    case ByChemical:
    case CropByChemical: {
        const QString field = Kind == ByChemical ? QStringLiteral("Chemical") : QStringLiteral("Consumable");
        QRGroup2->SetExpression(field);
        AddLabel(QRGroup2, QStringLiteral("lblChemHead"), Kind == ByChemical ? QStringLiteral("Chemical :")
                                                                               : QStringLiteral("Chemical : "),
                 0, 3, 65);
        Bold(AddDBText(QRGroup2, QStringLiteral("txtGroup"), field, 70, 3, 400));
        PdkGroup->SetEnabled(false);
        break;
    }
    case CropByCrop:
        QRGroup2->SetExpression(QStringLiteral("CropName"));
        AddLabel(QRGroup2, QStringLiteral("lblCropHead"), QStringLiteral("Crop : "), 0, 3, 45);
        Bold(AddDBText(QRGroup2, QStringLiteral("txtGroup"), QStringLiteral("CropName"), 50, 3, 400));
        PdkGroup->SetEnabled(false);
        break;
    }
    // Leaves room for headings on two lines: they start at 22 or 24 and are 30 high, so they end
    // at 54 at the most.
    head->SetHeight(56);
    // Widths that hold their headings and the names of the data (a paddock, a variety) whole at the small font;
    // the figures in one number format with a leading zero, as the other chemical listings.
    std::vector<TCondColumn> columns;
    const TCondColumn season{"Season", "Year", 34, {}}, date{"Date", "TheDate", 52, {}},
        rate{"Rate", "Rate", 34, QStringLiteral("#########0.###")}, stage{"Growth Stage", "Growth Stage", 44, {}},
        vigour{"Vigour", "Vigour", 30, {}}, windDir{"Wind Dir.", "", 30, {}}, windStr{"Wind Speed", "", 30, {}},
        temp{"Temp", "", 26, {}}, hum{"Hum. %", "", 26, {}}, water{"Water Rate", "WaterRate", 34, QStringLiteral("#########0.##")},
        ground{"Ground Speed", "GroundSpd", 34, QStringLiteral("#########0.##")}, batch{"Batch Number", "BatchNo", 44, {}},
        start{"Start Time", "", 84, {}}, stop{"Stop Time", "", 84, {}}, nozzle{"Nozzle", "Nozzle", 42, QStringLiteral("#########0.##")},
        pressure{"Pressure", "Pressure", 42, QStringLiteral("#########0.##")}, delta{"Delta T", "", 26, {}};
    // The crop queries deliver the area under another name; heading, width and format stay the
    // same.
    const TCondColumn areaCol{"Area", crops ? "AreaTreated" : "Area", 34, QStringLiteral("#########0.##")};
    switch (Kind) {
    case ByPaddock:
        columns = {season, areaCol, date, rate, {"Chemical", "Chemical", 80, {}}, {"Variety", "Variety", 60, {}}, stage,
                   vigour, windDir, windStr, temp, hum, water, ground, batch, start, stop, nozzle, pressure, delta};
        break;
    case ByChemical:
        columns = {{"Farm", "Farm", 40, {}}, {"Paddock", "Pdk", 60, {}}, season, areaCol, date, rate,
                   {"Variety", "Variety", 60, {}}, stage, vigour, windDir, windStr, {"Temp.", "", 26, {}}, hum,
                   {"Water Rate %", "WaterRate", 34, QStringLiteral("#########0.##")}, ground, batch,
                   {"Nozzle", "Nozzle", 42, QStringLiteral("#########")},
                   {"Pressure", "Pressure", 42, QStringLiteral("#########")}, start, stop, delta};
        break;
    case CropByCrop:
        columns = {season, areaCol, date, rate, {"Paddock", "Pdk", 60, {}}, {"Farm", "Farm", 40, {}},
                   {"Crop Variety", "Variety", 60, {}}, stage, vigour, windDir, windStr, temp, hum, water, ground,
                   {"Chemical", "Consumable", 60, {}}, batch, start, stop, nozzle, pressure, delta};
        break;
    case CropByChemical:
        columns = {season, areaCol, date, rate, {"Paddock", "Pdk", 60, {}}, {"Farm", "Farm", 40, {}},
                   {"Variety", "Variety", 60, {}}, stage, vigour, windDir, windStr, temp, hum, water, ground,
                   {"Crop", "CropName", 44, {}}, batch, start, stop, {"Nozzle", "Nozzle", 42, {}}, pressure, delta};
        break;
    }
    int left = 0;
    // Places the columns side by side with a gap of 3. By paddock the season stands at 0, the area
    // at 34 + 3 = 37, the date at 74 and the rate at 74 + 52 + 3 = 129. The left edge also makes
    // the heading's name unique.
    for (const TCondColumn &c : columns) {
        const QString caption = QLatin1String(c.Caption);
        TQRLabel *heading = Heading(head, QStringLiteral("lbl%1").arg(left), caption, left, head == PdkGroup ? 22 : 24,
                                    c.Width, !c.Mask.isEmpty());
        heading->SetWordWrap(true);
        heading->SetHeight(30);
        // Starts from the heading's bold font, so the heading becomes small and bold. The weight
        // is then taken off the copy for the cell or memo below.
        QFont small = heading->Font();
        small.setPointSizeF(7);
        heading->SetFont(small);
        small.setBold(false);
        if (*c.Field) {
            TQRDBText *cell = Cell(Details, QLatin1String(c.Field), left, c.Width, c.Mask);
            cell->SetAlignment(c.Mask.isEmpty() ? taLeftJustify : taRightJustify);
            cell->SetFont(small);
        } else {
            auto *memo = new TQRMemo(Details, QString());
            memo->SetBounds(left, 1, c.Width, 15);
            memo->SetWordWrap(false);
            memo->SetFont(small);
            // The caption decides which member receives the memo. Whatever matches none of the
            // names goes to memTemp, which covers both "Temp" and "Temp."; a new weather column
            // therefore needs a test of its own here, or it would take the temperature's place.
            TQRMemo **slot = caption == QLatin1String("Start Time")   ? &memStartTime
                             : caption == QLatin1String("Stop Time")  ? &memStopTime
                             : caption == QLatin1String("Wind Dir.")  ? &memWindDir
                             : caption == QLatin1String("Wind Speed") ? &memWindStr
                             : caption == QLatin1String("Hum. %")     ? &memHumidity
                             : caption == QLatin1String("Delta T")    ? &memDeltaT
                                                                      : &memTemp;
            *slot = memo;
        }
        left += c.Width + 3;
    }
    // These calls need all seven memos to exist, so every kind's column list must contain each
    // weather column.
    memStartTime->SetName(QStringLiteral("memStartTime"));
    memStopTime->SetName(QStringLiteral("memStopTime"));
    memWindDir->SetName(QStringLiteral("memWindDir"));
    memWindStr->SetName(QStringLiteral("memWindStr"));
    memTemp->SetName(QStringLiteral("memTemp"));
    memHumidity->SetName(QStringLiteral("memHumidity"));
    memDeltaT->SetName(QStringLiteral("memDeltaT"));
    qryWeather = std::make_unique<TovQuery>();
    qryWeather->SetDatabaseName(QStringLiteral("VekLocal"));
    // Run once per detail row for that row's spray. The order by start time lists several readings
    // from the earliest to the latest.
    qryWeather->SetSQL(QStringLiteral("SELECT * FROM ChemRecsWeather WHERE SprayID = :SprayID ORDER BY StartTime"));
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailsBeforePrint(); };
}

// Defined here, where TovQuery is a complete type, as deleting the weather query through its
// unique_ptr requires.
TSprayingCondForm::~TSprayingCondForm() = default;

QString TSprayingCondForm::ClassName() const
{
    // Indexed by the kind, so the order of the names must follow the values of TKind, and a new
    // kind needs a name here.
    static const char *const names[] = {"TSprayingCond2RepForm", "TSprayingCondRepForm", "TSprayingCondRepForm2",
                                        "TSprayingCondRepForm1"};
    return QLatin1String(names[FKind]);
}

// Collects the weather readings of the current spray and shows them as stacked lines inside the
// one detail row, then fits the row's height to them.
void TSprayingCondForm::DetailsBeforePrint()
{
    // The position in this list is the position in lines: 0 and 1 are the times, 2 to 6 the texts
    // added below. Both have to keep the same order.
    const std::vector<TQRMemo *> memos = {memStartTime, memStopTime, memWindDir, memWindStr, memTemp, memHumidity, memDeltaT};
    std::vector<QStringList> lines(memos.size());
    // The query is closed before the new parameter is set, as it would otherwise go on showing the
    // readings of the row before.
    qryWeather->Close();
    qryWeather->ParamByName(QStringLiteral("SprayID")).SetAsInteger(int(Float(Qry, QStringLiteral("SprayID"))));
    dbUtil::SafeOpenDataset(qryWeather.get());
    const bool byChemical = FKind == ByChemical || FKind == CropByChemical;
    if (qryWeather->Active()) {
        for (qryWeather->First(); !qryWeather->Eof(); qryWeather->Next()) {
            TDataSet *w = qryWeather.get();
            for (int i = 0; i < 2; ++i) {
                TField *f = w->FindField(i == 0 ? QStringLiteral("StartTime") : QStringLiteral("StopTime"));
                if (f && !f->IsNull() && f->AsFloat() > 0)
                    lines[size_t(i)] << ChemListings::ReadingTime(f->AsDateTime(), byChemical);
            }
            lines[2] << Text(w, QStringLiteral("WindDir"));
            lines[3] << Text(w, QStringLiteral("WindStr"));
            lines[4] << Text(w, QStringLiteral("Temp"));
            lines[5] << Text(w, QStringLiteral("Humidity"));
            lines[6] << Text(w, QStringLiteral("DeltaT"));
        }
        qryWeather->Close();
    }
    // Every memo of the row as high as the longest.
    qsizetype most = 1;
    for (const QStringList &l : lines)
        most = std::max(most, l.size());
    // Runs even when the weather query did not open or found nothing, so that the memos lose the
    // text of the previous row. Three readings give memos of 3 * 14 + 1 = 43 in a band of 45; none
    // at all still gives one line, 15 in a band of 17.
    for (size_t i = 0; i < memos.size(); ++i) {
        memos[i]->SetLines(lines[i]);
        memos[i]->SetHeight(int(most) * 14 + 1);
    }
    Details->SetHeight(int(most) * 14 + 3);
}

namespace ChemListings {

// The listings by chemical pad month and hour and use capitals. Five past nine in the morning of 5
// March 2020 reads "5/03/2020 09:05 AM" there and "5/3/2020 9:05 am" in the others.
QString ReadingTime(TDateTime Time, bool ByChemical)
{
    return SysUtils::FormatDateTime(ByChemical ? QStringLiteral("D/MM/YYYY HH:MM AM/PM") : QStringLiteral("d/m/yyyy h:nn am/pm"),
                                    Time);
}

namespace {

void RunConditions(TSprayingCondForm::TKind Kind, const QString &Suffix, const QString &SQL)
{
    auto form = T_StdListingForm::Create<TSprayingCondForm>(Kind);
    // Conditions are always listed in full, so the function for a summary is empty and never
    // called.
    Run(*form, Suffix, SQL, true, [] {});
}

} // namespace

// The four functions below differ only in the kind they pass on. The SQL has to deliver the fields
// of that kind's column list as well as SprayID, by which the weather is found.
void PreviewSprayConditionsByPaddock(const QString &Suffix, const QString &SQL)
{
    RunConditions(TSprayingCondForm::ByPaddock, Suffix, SQL);
}

void PreviewSprayConditionsByChemical(const QString &Suffix, const QString &SQL)
{
    RunConditions(TSprayingCondForm::ByChemical, Suffix, SQL);
}

void PreviewCropSprayConditionsByCrop(const QString &Suffix, const QString &SQL)
{
    RunConditions(TSprayingCondForm::CropByCrop, Suffix, SQL);
}

void PreviewCropSprayConditionsByChemical(const QString &Suffix, const QString &SQL)
{
    RunConditions(TSprayingCondForm::CropByChemical, Suffix, SQL);
}

} // namespace ChemListings

namespace ChemListings {

void PreviewChemicalsByPaddocks(const QString &Suffix, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<TChemsByPdksForm>();
    // With one season only, the title already carries it through the suffix and the column would
    // repeat the same value on each row.
    if (IsSingleSeason(Suffix))
        form->HideSeasonColumn();
    // Capturing the form by reference is enough, because Run calls the function before it returns
    // and does not keep it.
    Run(*form, Suffix, SQL, Full, [&] { form->CullTitles(); });
}

void PreviewChemicalTypesByType(const QString &Suffix, const QString &SQL, bool Full)
{
    // The flag picks the layout: false groups by chemical type alone, true puts the types inside
    // farm and paddock.
    auto form = T_StdListingForm::Create<TChemTypesRepForm>(false);
    Run(*form, Suffix, SQL, Full, [&] { form->CullTitles(); });
}

void PreviewChemicalTypesByPaddock(const QString &Suffix, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<TChemTypesRepForm>(true);
    Run(*form, Suffix, SQL, Full, [&] { form->CullTitles(); });
}

void PreviewCropChemicalTypesByType(const QString &Suffix, const QString &SQL, bool Full)
{
    // Here the flag stands for grouping by crop; false makes the chemical type the outer group,
    // with the crop as a column.
    auto form = T_StdListingForm::Create<TCChemTypesForm>(false);
    Run(*form, Suffix, SQL, Full, [&] { form->CullTitles(); });
}

void PreviewCropChemicalTypesByCrop(const QString &Suffix, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<TCChemTypesForm>(true);
    Run(*form, Suffix, SQL, Full, [&] { form->CullTitles(); });
}

} // namespace ChemListings
