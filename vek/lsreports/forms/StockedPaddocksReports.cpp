/*
 * Lets the user choose a stocked paddocks listing for one report date, then lays it out, adds it
 * up and previews it. The selector's btDoItClick turns the chosen entry into SQL and calls a run
 * routine, which creates a form and hands it to PreviewAsAt for dates, style, title, rows and
 * preview. FormCreate places the labels and hangs lambdas on the bands; these share running sums
 * held in the form. Group headers clear or start the sums, detail lines add to them, and footers
 * print them and pass them up to farm and report. The rows must therefore arrive ordered by farm
 * and paddock, and QRStartReport has to clear the sums before the first band.
 */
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

// Gives an empty string both for a field the query doesn't have and for a null value, so the band
// handlers can use the result without testing it.
QString Text(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// "Date In" prints the day the mob came into the paddock, not the day its row began (a tally change starts a row).
void PrintDateIntoPaddock(TQRDBText *Text, TDataSet *Q)
{
    // The lambda keeps the dataset pointer and runs at print time, so the query has to live as
    // long as the text. It looks up the current row's mob and paddock, which makes it right only
    // while the query stands on the row being printed.
    Text->OnPrint = [Q](TQRPrintable *, QString &Value) {
        TField *date = Q->FindField(QStringLiteral("TheDate"));
        // Without a row date there is nothing to search back from, so the text is left as it came
        // in.
        if (!date || date->IsNull())
            return;
        Value = SysUtils::DateToStr(StockedPaddocks::DateIntoPaddock(int(Num(Q, QStringLiteral("MobID"))),
                                                                      int(Num(Q, QStringLiteral("PdkID"))),
                                                                      date->AsDateTime()));
    };
}

// A zero comes out as "0.0" here, whereas the masks with blank negative and zero sections used
// elsewhere leave the place empty.
QString Fixed1(double Value)
{
    return SysUtils::Format(QStringLiteral("%.1f"), {Value});
}

// The stocked paddocks listings' row test: a chosen paddock and category, stocked on the report date.
bool PaddockRowPasses(TDataSet *DataSet, TDateTime ReportDate, TDateTime LastDiaryDate)
{
    // The selection is tested first, and the stocked test is made only for rows that pass it.
    return ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Farm;Pdk;Category")) &&
           MobWhereabouts::StockedOnDate(DataSet, ReportDate, LastDiaryDate);
}

// Opens a listing's rows with the title "<caption> as at <date>" and previews it.
template <class TForm> void PreviewAsAt(TForm &Form, const QString &SQL, bool Full, TDateTime ReportDate)
{
    // The report date and the last diary date must be in the form before the query opens, because
    // the row filter reads both of them for each row it tests.
    Form.ReportDate = ReportDate;
    // Called for the date it leaves in Form.LastDiaryDate; the answer itself is not used.
    LSGrazingCalcs::IsBeforeLastDiaryDate(Form.LastDiaryDate, ReportDate);
    // Hides printables by name, so it can only follow FormCreate, which makes them.
    Form.Arrange(Full);
    // Built from the caption the form has at this point, which is then overwritten. A second call
    // on the same form would add a second "as at" part, so each run needs a new form.
    const QString title =
        SysUtils::Format(QStringLiteral("%s as at %s"), {Form.Caption(), SysUtils::DateToStr(ReportDate)});
    Form.SetCaption(title);
    Form.QRTitle->SetCaption(title);
    Form.Qry->SetSQL(SQL);
    // OnFilterRecord is consulted only while the dataset is filtered; without this the listing
    // would show every row of the SQL, whatever was selected.
    Form.Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The inner block ends the busy cursor as soon as the rows are open, or when opening
        // raises, so that it doesn't last into the preview by way of this routine.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
    }
    // Closes the query when the preview returns or raises. The guard is declared after the open,
    // so a failed open doesn't reach it.
    const auto close = qScopeGuard([&Form] { Form.Qry->Close(); });
    Form.QR.Preview();
}

} // namespace

// ---- TStkdPdksRepForm

TStkdPdksRepForm::TStkdPdksRepForm() : T_StdListingForm(QStringLiteral("Stocked Paddocks Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Only stores the handler; PreviewAsAt switches filtering on once the dates it depends on are
    // set.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
    QR.SetOrientation(poLandscape);
}

// Builds the layout in code and hooks up the bands. The settings for the rate and the per km²
// column are read once here, so they hold for the whole life of the form.
void TStkdPdksRepForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    PerArea = StockedPaddocks::AreaPerLU();
    PerKm = ProgramOptions::Flags().ShowinLUPerKm;
    // Set once here; QRStartReport carries it over when it clears the other totals.
    Totals.TakeUnits = !LSSettings::IsQuvoClient();
    // A mask with three parts is positive;negative;zero. With blanks in the last two, a zero
    // score, weight or rating leaves its cell empty. An empty mask means that none is set and the
    // field prints as it is.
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
        if (QLatin1String(c.Field) == QLatin1String("TheDate"))
            PrintDateIntoPaddock(t, Qry);
    }
    heading(QStringLiteral("lblTotalLU"), QStringLiteral("Total L.U. Units"), 594, 70);
    // Units are tally times rating and not a query field, so this is a plain label that the detail
    // band fills before each line prints.
    lblLU = AddLabel(Details, QStringLiteral("txtTotalLU"), QString(), 594, 1, 70);
    heading(QStringLiteral("lblAvg"), QStringLiteral("Avg Weight"), 666, 70);
    lblKmHead = heading(QStringLiteral("lblKm"), QStringLiteral("L.U. / Km²"), 738, 70);
    lblRateHead = heading(QStringLiteral("lblRate"), StockedPaddocks::RateHeading(), 810, 90);
    lblKmHead->SetEnabled(PerKm);

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 2, 50);
    AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 52, 2, 300);
    // The farm is part of the key so that equal paddock names on neighbouring farms stay apart:
    // paddock "1" of North followed by paddock "1" of South gives "North1" and "South1", and so
    // two groups.
    PdkGroup->SetExpression(QStringLiteral("Farm + Pdk"));
    AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Pdk"), 62, 2, 300);

    // The paddock footer: its name, head, units, average weight, units per km² and rate.
    for (TQRLabel *l : {QRLabel21, QRLabel23, Total})
        l->SetCaption(QString());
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

    // The farm name is kept for the footer, which then doesn't depend on the row the query stands
    // on when it prints.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals.FarmHeader();
        FarmTally = 0;
        FarmName = Text(Qry, QStringLiteral("Farm"));
    };
    // Takes the area once per paddock, from the row that opens the group. It repeats on each mob's
    // row, so adding it on the detail lines would count it once per mob.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals.PaddockHeader(Num(Qry, QStringLiteral("DSEArea")));
        PdkTally = PdkLU = PdkWeight = 0;
        PdkName = Text(Qry, QStringLiteral("Pdk"));
    };
    // The paddock's sums are made here and nowhere else, so this band has to run for every row,
    // even in summary style. Weight is summed per head: 10 head at 400 and 30 at 500 give 19000
    // over 40 head, an average of 475 and not 450.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const double tally = Num(Qry, QStringLiteral("Tally")), lu = tally * Num(Qry, QStringLiteral("Dse"));
        PdkTally += tally;
        PdkLU += lu;
        PdkWeight += tally * Num(Qry, QStringLiteral("BodyWgt"));
        lblLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######.0; ; "), lu));
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        // The units go to Totals before anything is printed, since the rate below is worked from
        // Totals.PaddockLU and the farm and report bands print the units held in Totals. Only the
        // tallies are passed up by hand.
        Totals.PaddockFooter(PdkLU);
        FarmTally += PdkTally;
        ReportTally += PdkTally;
        lblPdkName->SetCaption(PdkName);
        lblPdkTally->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), PdkTally));
        lblPdkLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######.0; ; "), PdkLU));
        // No weights recorded: no average, and no "Avg :" with nothing after it.
        const QString average =
            SysUtils::FormatFloat(QStringLiteral("######.0; ; "), Global::SafeDivide(PdkWeight, PdkTally)).trimmed();
        // The mask gives a single space for zero, which is why the text is trimmed before it is
        // tested for being empty.
        lblPdkWeight->SetCaption(average.isEmpty() ? QString() : QStringLiteral("Avg : ") + average);
        // The factor 0.01 turns the area into km²: 250 units on an area of 50 is 250 / 0.5 = 500.
        // Unlike the other masks this one prints "0" for zero.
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

// Clears what an earlier run of the same form would have left, as the report sums are not cleared
// by any band.
void TStkdPdksRepForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    // The right-hand side is built before the assignment, so TakeUnits is read from the old totals
    // and survives the reset.
    Totals = StockedPaddocks::TStockingTotals{0, 0, 0, 0, 0, 0, Totals.TakeUnits};
    PdkTally = PdkLU = PdkWeight = FarmTally = ReportTally = 0;
}

// Works one way only: nothing turns the hidden printables on again, so a form arranged as a
// summary stays one. The tally and units headings are kept because the paddock footer still prints
// beneath them.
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
    return PaddockRowPasses(DataSet, ReportDate, LastDiaryDate);
}

// ---- TStkdPdksRepFrm

TStkdPdksRepFrm::TStkdPdksRepFrm() : T_StdListingForm(QStringLiteral("Stocked Paddocks Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) {
        Accept = PaddockRowPasses(DataSet, ReportDate, LastDiaryDate);
    };
    QR.SetOrientation(poLandscape);
}

// The concise layout puts the paddock name and its running rates on the mob lines, and gives farms
// and the report two rates each: over the stocked paddocks and over all current paddocks.
void TStkdPdksRepFrm::FormCreate()
{
    T_StdListingForm::FormCreate();
    PerArea = StockedPaddocks::AreaPerLU();
    PerKm = ProgramOptions::Flags().ShowinLUPerKm;
    ColHead->SetHeight(36);
    const auto heading = [this](const QString &Name, const QString &Caption, int Left, int Width) {
        TQRLabel *l = AddLabel(ColHead, Name, Caption, Left, 3, Width);
        l->SetWordWrap(true);
        l->SetHeight(30);
        return l;
    };
    heading(QStringLiteral("lblPdk"), QStringLiteral("Paddock"), 0, 118);
    lblPdkName = AddLabel(Details, QStringLiteral("txtPdkName"), QString(), 0, 1, 118);
    const struct {
        const char *Name, *Heading, *Field, *Mask;
        int Left, Width;
    } columns[] = {{"MobCode", "Mob Code", "MobCode", "", 120, 110},
                   {"Group", "Description", "Group", "", 232, 150},
                   {"TheDate", "Date In", "TheDate", "", 384, 70},
                   {"Dse", "L.U. Rating", "Dse", "###.0; ; ", 456, 60},
                   {"Tally", "Tally ", "Tally", "######", 518, 60}};
    for (const auto &c : columns) {
        heading(QStringLiteral("lbl") + QString::fromLatin1(c.Name), QString::fromLatin1(c.Heading), c.Left,
                c.Width - 2);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        if (*c.Mask)
            t->SetMask(QString::fromLatin1(c.Mask));
        if (QLatin1String(c.Field) == QLatin1String("TheDate"))
            PrintDateIntoPaddock(t, Qry);
    }
    heading(QStringLiteral("lblTotalLU"), QStringLiteral("Total L.U.'s"), 580, 70);
    heading(QStringLiteral("lblKm"), QStringLiteral("L.U. / Km²"), 652, 70)->SetEnabled(PerKm);
    heading(QStringLiteral("lblRate"), StockedPaddocks::RateHeading(), 724, 90);
    lblLU = AddLabel(Details, QStringLiteral("txtTotalLU"), QString(), 580, 1, 70);
    lblRunKm = AddLabel(Details, QStringLiteral("txtRunKm"), QString(), 652, 1, 70);
    lblRunRate = AddLabel(Details, QStringLiteral("txtRunRate"), QString(), 724, 1, 90);
    lblRunKm->SetEnabled(PerKm);

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 2, 50);
    AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 52, 2, 300);
    PdkGroup->SetExpression(QStringLiteral("Farm + Pdk"));
    // The header takes no room because the name is on the first mob line, but the group is still
    // needed: its BeforePrint starts the paddock's sums.
    PdkGroup->SetHeight(0);
    for (TQRLabel *l : {QRLabel21, QRLabel22, QRLabel23, Total})
        l->SetCaption(QString());
    PdkFooter->SetHeight(21);
    // Without mob lines the paddock's name goes on its total.
    lblPdkFooterName = AddLabel(PdkFooter, QStringLiteral("txtCPdkName"), QString(), 0, 3, 118);
    lblPdkTally = AddLabel(PdkFooter, QStringLiteral("txtCPdkTally"), QString(), 518, 3, 60);
    lblPdkLU = AddLabel(PdkFooter, QStringLiteral("txtCPdkLU"), QString(), 580, 3, 70);
    lblPdkKm = AddLabel(PdkFooter, QStringLiteral("txtCPdkKm"), QString(), 652, 3, 70);
    lblPdkRate = AddLabel(PdkFooter, QStringLiteral("txtCPdkRate"), QString(), 724, 3, 90);
    lblPdkKm->SetEnabled(PerKm);
    // Index 0 is the farm footer and 1 the summary, the same numbers GroupRates takes as Band. The
    // upper row of rates, at 3, is over the stocked area and the lower one, at 20, over the whole
    // area.
    for (int b = 0; b < 2; ++b) {
        TQRCustomBand *band = b == 0 ? static_cast<TQRCustomBand *>(Footer) : static_cast<TQRCustomBand *>(Summary);
        const QString key = b == 0 ? QStringLiteral("Farm") : QStringLiteral("Rep");
        band->SetHeight(40);
        AddLabel(band, QStringLiteral("lbl%1Totals").arg(key),
                 b == 0 ? QStringLiteral("Farm Totals :") : QStringLiteral("Report Totals :"), 0, 3, 120);
        lblTally[b] = AddLabel(band, QStringLiteral("txt%1Tally").arg(key), QString(), 518, 3, 60);
        lblUnits[b] = AddLabel(band, QStringLiteral("txt%1LU").arg(key), QString(), 580, 3, 70);
        lblStockedKm[b] = AddLabel(band, QStringLiteral("txt%1StockedKm").arg(key), QString(), 652, 3, 70);
        lblStocked[b] = AddLabel(band, QStringLiteral("txt%1Stocked").arg(key), QString(), 724, 3, 90);
        lblAllKm[b] = AddLabel(band, QStringLiteral("txt%1AllKm").arg(key), QString(), 652, 20, 70);
        lblAll[b] = AddLabel(band, QStringLiteral("txt%1All").arg(key), QString(), 724, 20, 90);
        lblStockedKm[b]->SetEnabled(PerKm);
        lblAllKm[b]->SetEnabled(PerKm);
    }
    // Has to follow the loop, which sets the summary to 40 like the farm footer; the two notes at
    // 40 and 57 need the extra height.
    Summary->SetHeight(76);
    AddLabel(Summary, QStringLiteral("lblStockedNote"),
             QStringLiteral("* Stocking Rate over total stocked paddocks areas only"), 0, 40, 400);
    AddLabel(Summary, QStringLiteral("lblAllNote"), QStringLiteral("** Stocking Rate over total farm area"), 0, 57, 400);

    // Runs a query of its own per farm, since the listing's rows cover stocked paddocks only. The
    // area is added to the report's as the group opens, so a farm whose rows were split into two
    // runs would be counted twice.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        FarmLU = FarmTally = 0;
        // Every current paddock of the farm, stocked or not; the farm name is bound.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Sum(DSEArea) AS totaldsearea FROM PaddockList WHERE (IsCurrent <> 0) AND (Farm = "
                           ":farm)"),
            {{QStringLiteral("farm"), Text(Qry, QStringLiteral("Farm"))}});
        AllFarmArea = q->IsEmpty() ? 0.0 : Num(q.get(), QStringLiteral("totaldsearea"));
        AllReportArea += AllFarmArea;
    };
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        PdkArea = Num(Qry, QStringLiteral("DSEArea"));
        // The area counts once per paddock, however many mobs are in it, for both the farm's and
        // the report's stocked area.
        StockedFarmArea += PdkArea;
        StockedReportArea += PdkArea;
        PdkTally = PdkLU = 0;
        PdkLines = 0;
        // Cleared so that the first line of each group prints its name, even when the paddock
        // before it, on another farm, has the same one.
        LastPdk.clear();
    };
    // The paddock's figures so far: per km² and the rate (area per unit when asked, else units per area).
    const auto paddockFigures = [this](TQRLabel *Km, TQRLabel *Rate) {
        // With area 50 and mobs of 100 and then 150 units, the first line shows 200 per km² and a
        // rate of 2.0, the second 500 and 5.0; as area per unit the rates are 0.5 and 0.2. A zero
        // area gives 0, which the mask leaves blank.
        Km->SetCaption(SysUtils::FormatFloat(QStringLiteral("####.0; ; "),
                                             0.01 * PdkArea > 0 ? PdkLU / (0.01 * PdkArea) : 0.0));
        const double rate = PerArea ? (PdkLU > 0 ? PdkArea / PdkLU : 0.0) : (PdkArea > 0 ? PdkLU / PdkArea : 0.0);
        Rate->SetCaption(SysUtils::FormatFloat(QStringLiteral("####.0; ; "), rate));
    };
    // Adds the row before working out the figures, so each line shows the paddock up to and
    // including that mob and the last line shows the whole paddock. The helper is captured by
    // value because the local one is gone once FormCreate returns.
    Details->BeforePrint = [this, paddockFigures](TQRCustomBand *, bool &) {
        const double tally = Num(Qry, QStringLiteral("Tally")), lu = tally * Num(Qry, QStringLiteral("Dse"));
        PdkTally += tally;
        PdkLU += lu;
        ++PdkLines;
        const QString pdk = Text(Qry, QStringLiteral("Pdk"));
        // The name appears on the paddock's first line only; later lines leave the column blank.
        lblPdkName->SetCaption(pdk == LastPdk ? QString() : pdk);
        LastPdk = pdk;
        lblLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), lu));
        paddockFigures(lblRunKm, lblRunRate);
    };
    PdkFooter->BeforePrint = [this, paddockFigures](TQRCustomBand *, bool &PrintBand) {
        // The sums are passed up before PrintBand is decided and regardless of it, so a paddock
        // whose total isn't printed still counts for the farm and the report.
        FarmLU += PdkLU;
        ReportLU += PdkLU;
        FarmTally += PdkTally;
        ReportTally += PdkTally;
        // A paddock of one line has its figures on that line; without lines every paddock has its total.
        PrintBand = PdkLines > 1 || Summarised;
        lblPdkFooterName->SetCaption(Summarised ? LastPdk : QString());
        lblPdkTally->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), PdkTally));
        lblPdkLU->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), PdkLU));
        paddockFigures(lblPdkKm, lblPdkRate);
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        GroupRates(0, FarmLU, StockedFarmArea, AllFarmArea, FarmTally);
        // Cleared after use, as the farm header doesn't do it; the next farm's paddock headers
        // then start from zero. The report's stocked area is kept apart and runs on.
        StockedFarmArea = 0;
    };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        GroupRates(1, ReportLU, StockedReportArea, AllReportArea, ReportTally);
    };
}

// Fills one totals band, with Band 0 for the farm and 1 for the report. With 300 units, a stocked
// area of 60 and a whole area of 150, the per km² figures are 300 / 0.6 = 500 and 300 / 1.5 = 200.
void TStkdPdksRepFrm::GroupRates(int Band, double LU, double Stocked, double All, double Tally)
{
    lblTally[Band]->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), Tally));
    lblUnits[Band]->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), LU));
    const auto pair = [&](double Area, TQRLabel *Rate, TQRLabel *Km, const QString &Mark) {
        // Without units or area both labels are emptied, mark included, so that the figures of the
        // farm before don't stay on the band.
        if (LU > 0 && Area > 0) {
            Rate->SetCaption(SysUtils::Format(QStringLiteral("%5.1f"),
                                              {StockedPaddocks::StockingRate(Area, LU, PerArea)}) +
                             QLatin1Char(' ') + Mark);
            Km->SetCaption(SysUtils::Format(QStringLiteral("%5.1f"), {LU / (Area * 0.01)}));
        } else {
            Rate->SetCaption(QString());
            Km->SetCaption(QString());
        }
    };
    pair(Stocked, lblStocked[Band], lblStockedKm[Band], QStringLiteral("*"));
    pair(All, lblAll[Band], lblAllKm[Band], QStringLiteral("**"));
}

// Covers the sums that the bands only add to, and the stocked farm area, which is otherwise
// cleared only after a farm has printed. Summarised is left alone because it belongs to the layout
// chosen in Arrange.
void TStkdPdksRepFrm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    PdkArea = PdkTally = PdkLU = FarmLU = ReportLU = FarmTally = ReportTally = 0;
    StockedFarmArea = StockedReportArea = AllFarmArea = AllReportArea = 0;
    PdkLines = 0;
}

void TStkdPdksRepFrm::Arrange(bool Full)
{
    if (Full)
        return;
    // Summary style: no mob lines; the paddock totals print for every paddock then.
    Summarised = true;
    // The band is shrunk and its contents are switched off, but it stays in the report: its
    // BeforePrint adds up the paddock and sets LastPdk, which the footer prints as the name.
    Details->SetHeight(1);
    for (const char *name : {"txtPdkName", "txtMobCode", "txtGroup", "txtTheDate", "txtDse", "txtTally", "txtTotalLU",
                             "txtRunKm", "txtRunRate", "lblMobCode", "lblGroup", "lblTheDate", "lblDse"})
        if (TQRPrintable *p = QR.FindPrintable(QString::fromLatin1(name)))
            p->SetEnabled(false);
}

// ---- Run routines

namespace StockedPaddocksReports {

// Each run gets its own form, because the summary style and the dated title change it for good.
void RunStockedPaddocksReport(const QString &SQL, bool Full, TDateTime ReportDate)
{
    auto form = T_StdListingForm::Create<TStkdPdksRepForm>();
    PreviewAsAt(*form, SQL, Full, ReportDate);
}

void RunConciseStockedPaddocksReport(const QString &SQL, bool Full, TDateTime ReportDate)
{
    auto form = T_StdListingForm::Create<TStkdPdksRepFrm>();
    PreviewAsAt(*form, SQL, Full, ReportDate);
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
    // Entries are added in number order, so the list's index is the entry number that Story,
    // EntrySQL and the switch in btDoItClick take.
    for (int e = 0; e < StockedPaddocks::kEntryCount; ++e)
        cbReportList->addItem(StockedPaddocks::EntryCaption(e));
    chkClientGrouping->setText(QStringLiteral("Group by Business Unit"));
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);
    DatePanel1->SetFromDate(LSJobServices::GetTodaysDate());
}

void TStkdPdksRep::FormCreate()
{
    T_ReportSelector::FormCreate();
    // Set again after the base routine so that this value stands whatever that routine does to it.
    SelectorKind = 3;
}

void TStkdPdksRep::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    // Emptied after the base call and before filling, so a reload doesn't list the categories
    // twice. Each item carries its category's ID beside the text.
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
    // Called by hand so that the date panel follows the choice just set before the group is
    // hidden.
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpDateSelection->setTitle(QStringLiteral("Step &4 : Enter Report Date "));
    // With the ending date hidden, the starting date edit holds the single report date, and
    // btDoItClick reads that one alone.
    for (QWidget *w : {static_cast<QWidget *>(DatePanel1->edToDate), static_cast<QWidget *>(DatePanel1->laEndingDate)})
        w->hide();
    {
        // A combo box signals only when its index really changes. Blocking the signal and calling
        // the handler below makes it run once, whether or not the first entry was already current.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TStkdPdksRep::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    QString plural = Global::FarmPaddockTerms().PaddockPlural;
    // The user's own word for paddocks may be blank; the description then falls back to the
    // standard one.
    if (plural.isEmpty())
        plural = QStringLiteral("Paddocks");
    TheStory->setText(StockedPaddocks::Story(cbReportList->currentIndex(), plural));
}

// Takes the selections before it runs a listing. The first style choice means full, the other the
// summary, and the guard resets the busy cursor even if the listing raises.
void TStkdPdksRep::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    // Filled by GetSelections but not used by these listings, which go by the report date.
    QString season;
    GetSelections(season);
    const bool full = FullorSummary->ItemIndex() == 0;
    const TDateTime date = DatePanel1->FromDate();
    const int entry = cbReportList->currentIndex();
    const QString sql = StockedPaddocks::EntrySQL(entry);
    switch (entry) {
    case StockedPaddocks::seStockedPaddocks: StockedPaddocksReports::RunStockedPaddocksReport(sql, full, date); break;
    case StockedPaddocks::seConcise: StockedPaddocksReports::RunConciseStockedPaddocksReport(sql, full, date); break;
    case StockedPaddocks::seWhereabouts: MobWhereabouts::RunMobWhereaboutsReport(sql, full, date); break;
    default: break;
    }
}
