/*
 * Runs the paddock livestock reports, from the user's choices to the preview. TPdkLSHistoriesForm
 * shows the controls that suit the chosen entry, and its btDoItClick passes the dates and options
 * to a Run routine in PaddockHistoryReports. That routine creates a listing form, builds a title
 * and hands both to OpenAndPreview, which opens the query and previews it. The forms with options
 * need Arrange first, and the stocking rate form needs its table filled first. While rows print,
 * BeforePrint handlers caption the labels and, where there are totals, add to running sums that
 * QRStartReport clears.
 */
#include "vek/lsreports/forms/PaddockHistoryReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormulaeYears.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lsreports/MobHistories.h"
#include "vek/lsreports/StockedPaddocks.h"
#include "vek/lsreports/forms/MobWhereabouts.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

#include <cmath>

namespace {

double Num(TDataSet *Q, const QString &Field)
{
    return MobWhereabouts::FieldNumber(Q, Field);
}

// A field the query lacks and a null field both give an empty string, so callers need only one
// isEmpty() test and a missing column prints blank.
QString Text(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Format must hold exactly one floating-point placeholder, since Value is the only argument
// passed: Fmt("%.1f", 12.34) gives "12.3".
QString Fmt(const char *Format, double Value)
{
    return SysUtils::Format(QString::fromLatin1(Format), {Value});
}

// A heading starts 3 down and is 30 high, so it ends at 33 and fits the column head height of 36
// that most forms here set. Word wrap lets a long caption run on to a second line; a taller
// heading needs a taller ColHead as well.
TQRLabel *Heading(T_StdListingForm &Form, const QString &Name, const QString &Caption, int Left, int Width)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Form.ColHead, Name, Caption, Left, 3, Width);
    l->SetWordWrap(true);
    l->SetHeight(30);
    return l;
}

// The bands come with the base form, so a listing that has no use for one switches it off and
// takes away its height.
void NoBand(TQRCustomBand *Band)
{
    Band->SetEnabled(false);
    Band->SetHeight(0);
}

// Title, query and preview of a listing; the query opens under the busy cursor and is closed afterwards.
void OpenAndPreview(T_StdListingForm &Form, const QString &Title, const QString &SQL)
{
    Form.SetCaption(Title);
    Form.QRTitle->SetCaption(Title);
    // The form's constructor has already set the database and, on most forms, an OnFilterRecord
    // handler. Filtering is switched on before the open, so the handler is in force from the first
    // row.
    Form.Qry->SetSQL(SQL);
    Form.Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The inner block ends the busy cursor as soon as the rows are open, so it is not held by
        // this guard during the preview. The guard also resets it when the open throws.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
    }
    // This guard is made only after a successful open, so an open that throws never reaches Close.
    // The band handlers read Qry while the report prints, so the rows must stay open until Preview
    // returns or throws.
    const auto close = qScopeGuard([&Form] { Form.Qry->Close(); });
    Form.QR.Preview();
}

// The farm group on Farm, headed "Farm : <farm>"; the paddock group on the farm and paddock.
void FarmGroups(T_StdListingForm &Form, const QString &FarmField, const QString &PdkField)
{
    Form.DisableBusinessUnitGroup();
    // FarmField and PdkField must be column names of the form's query: they serve as group
    // expressions here, and FarmField also feeds the farm heading.
    Form.QRGroup2->SetExpression(FarmField);
    T_StdListingForm::AddLabel(Form.QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm : "), 0, 2, 50);
    T_StdListingForm::AddDBText(Form.QRGroup2, QStringLiteral("txtFarmHead"), FarmField, 52, 2, 300);
    // The farm is part of the paddock expression so that paddocks of the same name on two farms
    // stay apart. For TheFarm and Paddock the expression is "TheFarm + Paddock".
    Form.PdkGroup->SetExpression(FarmField + QStringLiteral(" + ") + PdkField);
    for (TQRLabel *l : {Form.QRLabel21, Form.QRLabel22, Form.QRLabel23, Form.Total})
        l->SetCaption(QString());
}

} // namespace

// ---- TMatedMobsForm11

TMatedMobsForm11::TMatedMobsForm11() : T_StdListingForm(QStringLiteral("Mob Movements In and Out of Paddocks Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The names listed are this query's own columns for farm, paddock and category. A query passed
    // to this form has to return columns with these names for the selections to be applied to its
    // rows.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("TheFarm;Paddock;Category"));
    };
    QR.SetOrientation(poLandscape);
}

// Lays out the report in code. Columns that show one field are bound to it through the table
// below; "Moved from..." and "Date Out" combine several fields, so they are plain labels captioned
// for each row by the Details handler.
void TMatedMobsForm11::FormCreate()
{
    T_StdListingForm::FormCreate();
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"TheDate", "Date In", "TheDate", 0, 80},
                   {"MobCode", "Mob Code", "MobCode", 82, 120},
                   {"Group", "Group Description", "Group", 204, 160},
                   {"Category", "Category", "Category", 366, 140},
                   {"Tally", "Tally", "Tally", 508, 60}};
    // Heading and field share the same left edge and width, which keeps them aligned. The width is
    // cut by 2 to leave a gap: Mob Code starts at 82, is 118 wide and ends at 200, and the next
    // column starts at 204.
    for (const auto &c : columns) {
        Heading(*this, QStringLiteral("lbl") + QString::fromLatin1(c.Name), QString::fromLatin1(c.Heading), c.Left,
                c.Width - 2);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        // The QLatin1String wrappers make this compare the text; == on two const char pointers
        // would compare addresses.
        if (QLatin1String(c.Name) == QLatin1String("Tally"))
            t->SetMask(QStringLiteral("######"));
    }
    Heading(*this, QStringLiteral("lblMovedFromHead"), QStringLiteral("Moved from..."), 570, 238);
    lblMovedFrom = AddLabel(Details, QStringLiteral("txtMovedFrom"), QString(), 570, 1, 238);
    Heading(*this, QStringLiteral("lblDateOutHead"), QStringLiteral("Date Out"), 810, 150);
    lblDateOut = AddLabel(Details, QStringLiteral("txtDateOut"), QString(), 810, 1, 150);
    ColHead->SetHeight(36);

    FarmGroups(*this, QStringLiteral("TheFarm"), QStringLiteral("Paddock"));
    AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Paddock"), 20, 2, 300);
    lblPdkFooter = AddLabel(PdkFooter, QStringLiteral("txtPdkFooter"), QString(), 20, 3, 300);
    NoBand(Footer);
    NoBand(Summary);
    // The note goes at the band's present bottom edge and the band then grows by 18 to hold it.
    // Growing the band first would push the note below its new edge, because the position is read
    // from Height().
    AddLabel(PageFooter, QStringLiteral("lblNote"),
             QStringLiteral("* Please Note : Stock that was in the paddock for the entire reporting period will not "
                            "listed."),
             0, PageFooter->Height(), 600);
    PageFooter->SetHeight(PageFooter->Height() + 18);

    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const QString farm = Text(Qry, QStringLiteral("FromFarm")), pdk = Text(Qry, QStringLiteral("FromPdk"));
        // With farm "North" and paddock "Dam" this prints "North, Dam"; without a farm it prints
        // just the paddock, with no stray comma.
        lblMovedFrom->SetCaption(farm.isEmpty() ? pdk : farm + QStringLiteral(", ") + pdk);
        // A missing, null or non-positive OutDate leaves the column blank. A date without a time
        // is passed on with a time of 0.
        TField *out = Qry->FindField(QStringLiteral("OutDate"));
        TField *time = Qry->FindField(QStringLiteral("OutTime"));
        lblDateOut->SetCaption(!out || out->IsNull() || out->AsFloat() <= 0
                                   ? QString()
                                   : MobHistories::DateAndTime(out->AsDateTime(), time && !time->IsNull()
                                                                                      ? time->AsDateTime()
                                                                                      : TDateTime(0)));
    };
    // The footer prints once the rows have moved on: the name is taken as the paddock starts.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblPdkFooter->SetCaption(Text(Qry, QStringLiteral("Paddock")));
    };
}

// ---- TPdkStockRatesForm

TPdkStockRatesForm::TPdkStockRatesForm() : T_StdListingForm(QStringLiteral("Paddock Stocking Rates"))
{
    // The rows come from the local work database rather than the current data, so
    // RunStockingRateStatus fills the table there before the query is opened.
    Qry->SetDatabaseName(QStringLiteral("VekWorkLocal"));
    Qry->SetRequestLive(false);
}

void TPdkStockRatesForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    // Both options are read once, before the headings are made, and Line uses the same PerArea
    // later. Heading and figures therefore agree for the life of the form, even if the option
    // changes meanwhile.
    PerArea = ProgramOptions::Flags().ShowinHaPerDSE;
    PerKm = ProgramOptions::Flags().ShowinLUPerKm;
    ColHead->SetHeight(36);
    Heading(*this, QStringLiteral("lblPdk"), QStringLiteral("Paddock"), 0, 200);
    Heading(*this, QStringLiteral("lblUnitsHead"), QStringLiteral("Total Livestock Units"), 210, 90);
    Heading(*this, QStringLiteral("lblHeadHead"), QStringLiteral("Total Livestock "), 310, 90);
    lblRateHead = Heading(*this, QStringLiteral("lblRateHead"),
                          PerArea ? QStringLiteral("Ha/") + LSSettings::DSEName() : QStringLiteral("L.U. / Ha "), 410,
                          90);
    lblKmHead = Heading(*this, QStringLiteral("lblKmHead"), QStringLiteral("L.U. / Km²"), 510, 90);
    // The km² column is the last one, so switching it off leaves no gap to close.
    lblKmHead->SetEnabled(PerKm);

    FarmGroups(*this, QStringLiteral("Farm"), QStringLiteral("Pdk"));
    NoBand(PdkGroup);
    NoBand(PdkFooter);
    AddDBText(Details, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 0, 1, 200);
    // Index 0 is the paddock line, 1 the farm totals and 2 the report totals; Line takes the same
    // index as its Band. The key goes into the label names, giving txtUnits, txtFarmUnits and
    // txtRepUnits.
    const char *keys[3] = {"", "Farm", "Rep"};
    TQRCustomBand *bands[3] = {Details, Footer, Summary};
    for (int b = 0; b < 3; ++b) {
        const QString key = QString::fromLatin1(keys[b]);
        const int top = b == 0 ? 1 : 3;
        lblUnits[b] = AddLabel(bands[b], QStringLiteral("txt%1Units").arg(key), QString(), 210, top, 90);
        lblHead[b] = AddLabel(bands[b], QStringLiteral("txt%1Tally").arg(key), QString(), 310, top, 90);
        lblRate[b] = AddLabel(bands[b], QStringLiteral("txt%1Rate").arg(key), QString(), 410, top, 90);
        lblKm[b] = AddLabel(bands[b], QStringLiteral("txt%1Km").arg(key), QString(), 510, top, 90);
        lblKm[b]->SetEnabled(PerKm);
    }
    AddLabel(Footer, QStringLiteral("lblFarmTotals"), QStringLiteral("Farm Totals :"), 0, 3, 200);
    AddLabel(Summary, QStringLiteral("lblRepTotals"), QStringLiteral("Report Totals :"), 0, 3, 200);

    // The farm sums start afresh at each farm heading, which prints ahead of that farm's paddocks.
    // The report sums are left alone here.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FFarm = TSums(); };
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        // The values must stay in the order units, head, area, because TSums is filled by
        // position.
        const TSums line{Num(Qry, QStringLiteral("TotalDSE")), Num(Qry, QStringLiteral("TotalNumIn")),
                         Num(Qry, QStringLiteral("MaxDSEArea"))};
        // Totals build up as the lines print, so the farm footer and the summary can use them
        // without another query.
        for (TSums *s : {&FFarm, &FReport}) {
            s->Units += line.Units;
            s->Head += line.Head;
            s->Area += line.Area;
        }
        Line(0, line);
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) { Line(1, FFarm); };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) { Line(2, FReport); };
}

// Captions one line of figures in the given band. Rates are worked out from the summed units and
// area, not averaged from the paddocks' rates. Take 100 units on 10 ha and 60 units on 30 ha: the
// paddocks show 1000.00 and 200.00 per km², and the total is 160 / (40 * 0.01) = 400.00, not the
// mean of 600.
void TPdkStockRatesForm::Line(int Band, const TSums &Sums)
{
    lblUnits[Band]->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), Sums.Units));
    lblHead[Band]->SetCaption(SysUtils::FormatFloat(QStringLiteral("######"), Sums.Head));
    // A paddock without grazing area has rates of 0.
    lblRate[Band]->SetCaption(
        SysUtils::FormatFloat(QStringLiteral("####.0"), StockedPaddocks::StockingRate(Sums.Area, Sums.Units, PerArea)));
    lblKm[Band]->SetCaption(SysUtils::FormatFloat(QStringLiteral("####.00"),
                                                  Global::SafeDivide(Sums.Units, Sums.Area * 0.01)));
}

// Clears the sums at the start of each run, so that running the same form again does not add to
// the figures of the run before.
void TPdkStockRatesForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    FFarm = FReport = TSums();
}

// ---- TPdkGrazingHistForm

TPdkGrazingHistForm::TPdkGrazingHistForm() : T_StdListingForm(QStringLiteral("Paddock Grazing Days Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // This filter picks paddocks by farm and paddock only. The chosen categories are applied
    // further on, in the filter that the Details handler passes to PaddockGrazing.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Farm;Pdk"));
    };
    QR.SetOrientation(poLandscape);
}

void TPdkGrazingHistForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    PerKm = ProgramOptions::Flags().ShowinLUPerKm;
    ColHead->SetHeight(50);
    const auto heading = [this](const char *Name, const char *Caption, int Left, int Width) {
        // The captions are read as UTF-8 because some contain "²", which takes two bytes; read as
        // Latin-1 it would print as two characters.
        TQRLabel *l = Heading(*this, QString::fromLatin1(Name), QString::fromUtf8(Caption), Left, Width);
        // These captions may need three lines, hence 44 high instead of 30. Starting 3 down they
        // end at 47, inside the column head of 50.
        l->SetHeight(44);
        return l;
    };
    // Without the per-km² columns the later columns close up.
    const int kmWidth = PerKm ? 82 : 0, rateLeft = 408 + kmWidth, rateKmLeft = 490 + kmWidth,
              grazedLeft = 490 + 2 * kmWidth, restedLeft = 562 + 2 * kmWidth;
    // With the km² columns on, kmWidth is 82 and the later columns start at 490, 572, 654 and 726.
    // With them off they start at 408, 490, 490 and 562: the km² rate and Days Grazed share 490,
    // which does no harm because the km² rate is disabled.
    heading("lblPdkHead", "Paddock", 0, 150);
    heading("lblAreaHead", "Grazing Area", 152, 70);
    heading("lblDaysHead", "Livestock Unit Grazing Days", 224, 100);
    heading("lblPerHaHead", "L.U. Grazing  Days / Ha", 326, 80);
    heading("lblPerKmHead", "L.U. Grazing    Days / Km²", 408, 80)->SetEnabled(PerKm);
    heading("lblRateHead", "Average Stocking Rate", rateLeft, 80);
    heading("lblRateKmHead", "Avg Stocking Rate (Km²)", rateKmLeft, 80)->SetEnabled(PerKm);
    heading("lblGrazedHead", "Days Grazed", grazedLeft, 70);
    heading("lblRestedHead", "Days  Rested", restedLeft, 70);

    FarmGroups(*this, QStringLiteral("Farm"), QStringLiteral("Pdk"));
    NoBand(PdkGroup);
    NoBand(PdkFooter);
    lblPdk = AddLabel(Details, QStringLiteral("txtPdk"), QString(), 0, 1, 150);
    lblGrazed = AddLabel(Details, QStringLiteral("txtGrazed"), QString(), grazedLeft, 1, 70);
    lblRested = AddLabel(Details, QStringLiteral("txtRested"), QString(), restedLeft, 1, 70);
    const char *keys[3] = {"", "Farm", "Rep"};
    TQRCustomBand *bands[3] = {Details, Footer, Summary};
    for (int b = 0; b < 3; ++b) {
        const QString key = QString::fromLatin1(keys[b]);
        const int top = b == 0 ? 1 : 3;
        lblArea[b] = AddLabel(bands[b], QStringLiteral("txt%1Area").arg(key), QString(), 152, top, 70);
        lblDays[b] = AddLabel(bands[b], QStringLiteral("txt%1Days").arg(key), QString(), 224, top, 100);
        lblPerHa[b] = AddLabel(bands[b], QStringLiteral("txt%1PerHa").arg(key), QString(), 326, top, 80);
        lblPerKm[b] = AddLabel(bands[b], QStringLiteral("txt%1PerKm").arg(key), QString(), 408, top, 80);
        lblRate[b] = AddLabel(bands[b], QStringLiteral("txt%1Rate").arg(key), QString(), rateLeft, top, 80);
        lblRateKm[b] = AddLabel(bands[b], QStringLiteral("txt%1RateKm").arg(key), QString(), rateKmLeft, top, 80);
        lblPerKm[b]->SetEnabled(PerKm);
        lblRateKm[b]->SetEnabled(PerKm);
    }
    AddLabel(Footer, QStringLiteral("lblFarmTotals"), QStringLiteral("Farm Totals :"), 0, 3, 150);
    AddLabel(Summary, QStringLiteral("lblRepTotals"), QStringLiteral("Report Totals :"), 0, 3, 150);
    Summary->SetHeight(40);
    // The note sits at 21, below the totals line at 3, which is why the summary band was raised to
    // 40.
    lblRemovedNote = AddLabel(Summary, QStringLiteral("lblRemovedNote"),
                              QStringLiteral("Ungrazed areas removed from report and calculations"), 0, 21, 400);
    // Both supplementary feeding notes are made here whatever the options are, and Arrange
    // switches them on or off. Each is placed at its band's old bottom edge before the band grows
    // by 18.
    lblAdjusted = AddLabel(Title, QStringLiteral("lblAdjusted"), QStringLiteral("Adjusted for Supplementary Feeding"), 0,
                           Title->Height(), 400);
    QFont small = lblAdjusted->Font();
    small.setPointSize(10);
    lblAdjusted->SetFont(small);
    Title->SetHeight(Title->Height() + 18);
    lblAdjustNote = AddLabel(PageFooter, QStringLiteral("lblAdjustNote"),
                             QStringLiteral("* = Adjusted for supplementary feeding and fodder production"), 0,
                             PageFooter->Height(), 500);
    PageFooter->SetHeight(PageFooter->Height() + 18);

    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FFarmArea = FFarmDays = 0; };
    Details->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        // The grazing figures are worked out for each paddock as its line prints, over the Period
        // and with the Adjust setting that Arrange stored. The filter passed in restricts the rows
        // behind those figures to the selected farms, paddocks and categories.
        const PaddockHistories::TPaddockGrazing g = PaddockHistories::PaddockGrazing(
            int(Num(Qry, QStringLiteral("PdkID"))), Num(Qry, QStringLiteral("DSEArea")), Period, Adjust,
            [](TDataSet *Row) {
                return ReportSelections::FilterRecordByAreasAndItems(Row, QStringLiteral("Farm;Pdk;Category"));
            });
        const double days = g.GrazingDays;
        // An ungrazed paddock, when removed, is neither printed nor counted.
        const double counted = days == 0 && RemoveUngrazed ? 0 : g.Area;
        FFarmArea += counted;
        FReportArea += counted;
        FFarmDays += days;
        FReportDays += days;
        // Clearing PrintBand suppresses only the line; this handler has still run in full, so the
        // counted area above has to leave out the removed paddock itself.
        PrintBand = days != 0 || !RemoveUngrazed;
        lblPdk->SetCaption(Text(Qry, QStringLiteral("Pdk")));
        lblArea[0]->SetCaption(Fmt("%.1f", g.Area));
        // An ungrazed paddock that is kept shows its area, days grazed and days rested, with the
        // rate columns blank.
        const bool shown = days != 0;
        lblDays[0]->SetCaption(shown ? Fmt("%.1f", days) + g.Marks() : QString());
        // Example with 1200 grazing days on 40 ha over a Period.Length of 30: 30 days per ha, 3000
        // per km², an average rate of 1.0 per ha and 100.0 per km². Multiplying the area by 0.01
        // turns hectares into km².
        lblPerHa[0]->SetCaption(shown ? Fmt("%.0f", days / g.Area) : QString());
        lblPerKm[0]->SetCaption(shown ? Fmt("%.0f", days / g.Area / 0.01) : QString());
        lblRate[0]->SetCaption(shown ? Fmt("%.1f", days / g.Area / Period.Length) : QString());
        lblRateKm[0]->SetCaption(shown ? Fmt("%.1f", days / (g.Area * 0.01) / Period.Length) : QString());
        lblGrazed->SetCaption(Fmt("%.1f", g.DaysGrazed));
        // Dates count in days, so End - Start is the span of the period and floor drops any part
        // of a day. A span of 30.9 with 12.0 days grazed gives 18.0 days rested.
        lblRested->SetCaption(Fmt("%.1f", std::floor(Period.End - Period.Start) - g.DaysGrazed));
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        // The totals are printed before the sums are cleared; the other way round the footer would
        // show zeros.
        Totals(1, FFarmArea, FFarmDays);
        FFarmArea = FFarmDays = 0;
    };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals(2, FReportArea, FReportDays);
        lblRemovedNote->SetEnabled(RemoveUngrazed);
        FReportArea = FReportDays = 0;
    };
}

// Captions the farm totals (Band 1) or the report totals (Band 2). As with the paddock lines,
// rates come from the summed days and area, so large paddocks weigh more than small ones.
// SafeDivide covers a total area of 0.
void TPdkGrazingHistForm::Totals(int Band, double Area, double Days)
{
    const bool shown = Days > 0;
    // The farm's area always prints; the report's only with grazing days.
    lblArea[Band]->SetCaption(shown || Band == 1 ? Fmt("%.1f", Area) : QString());
    lblDays[Band]->SetCaption(shown ? Fmt("%.0f", Days) : QString());
    lblPerHa[Band]->SetCaption(shown ? Fmt("%.0f", Global::SafeDivide(Days, Area)) : QString());
    lblPerKm[Band]->SetCaption(shown ? Fmt("%.0f", Global::SafeDivide(Days, Area * 0.01)) : QString());
    lblRate[Band]->SetCaption(shown ? Fmt("%.1f", Global::SafeDivide(Days, Area) / Period.Length) : QString());
    lblRateKm[Band]->SetCaption(shown ? Fmt("%.1f", Global::SafeDivide(Days, Area * 0.01) / Period.Length)
                                      : QString());
}

// Stores the options and the period that the band handlers read, and sets the notes to match. It
// has to run after FormCreate, which makes these labels, and before the preview.
void TPdkGrazingHistForm::Arrange(bool AdjustDays, bool Remove, TDateTime From, TDateTime To)
{
    Adjust = AdjustDays;
    RemoveUngrazed = Remove;
    Period = PaddockHistories::GrazingPeriod(From, To);
    lblAdjusted->SetEnabled(Adjust);
    lblAdjustNote->SetEnabled(Adjust);
    lblRemovedNote->SetEnabled(Remove);
}

// Only the sums are cleared; the options and Period from Arrange are kept, so the form can run
// again with the same settings.
void TPdkGrazingHistForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    FFarmArea = FFarmDays = FReportArea = FReportDays = 0;
}

// ---- TAnnualPdkStkRateRep

TAnnualPdkStkRateRep::TAnnualPdkStkRateRep(const QString &Caption) : T_StdListingForm(Caption)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Farm;Pdk"));
    };
    QR.SetOrientation(poLandscape);
}

void TAnnualPdkStkRateRep::FormCreate()
{
    T_StdListingForm::FormCreate();
    ColHead->SetHeight(36);
    Heading(*this, QStringLiteral("lblPdkHead"), QStringLiteral("Paddock"), 0, 130);
    AddDBText(Details, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 0, 1, 130);
    // The twelve months take 52 each from 132 on. The last starts at 132 + 11 * 52 = 704 and ends
    // at 754, just before the totals at 760, so a wider month column would mean moving those too.
    // The month headings stay empty until Arrange names them.
    for (int m = 0; m < 12; ++m) {
        const int left = 132 + m * 52;
        lblMonthHead[m] = Heading(*this, QStringLiteral("lblMonthHead%1").arg(m), QString(), left, 50);
        lblMonthHead[m]->SetAlignment(taRightJustify);
        lblMonth[m] = AddLabel(Details, QStringLiteral("txtMonth%1").arg(m), QString(), left, 1, 50);
        lblMonth[m]->SetAlignment(taRightJustify);
    }
    lblTotalHead = Heading(*this, QStringLiteral("lblTotalHead"), QStringLiteral("Cumm. Grazing Days"), 760, 70);
    lblRateHead = Heading(*this, QStringLiteral("lblRateHead"), QStringLiteral("Cumm. Stk Rate"), 832, 70);
    lblTotal = AddLabel(Details, QStringLiteral("txtTotal"), QString(), 760, 1, 70);
    lblRate = AddLabel(Details, QStringLiteral("txtRate"), QString(), 832, 1, 70);
    for (TQRLabel *l : {lblTotalHead, lblRateHead, lblTotal, lblRate})
        l->SetAlignment(taRightJustify);
    // Set as the headings print: the terminology would read "mm." in "Cumm." as the rainfall unit.
    ColHead->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblTotalHead->SetCaption(QStringLiteral("Cumm. Grazing Days"));
        lblRateHead->SetCaption(QStringLiteral("Cumm. Stk Rate"));
    };

    FarmGroups(*this, QStringLiteral("Farm"), QStringLiteral("Pdk"));
    NoBand(PdkGroup);
    NoBand(PdkFooter);
    NoBand(Summary);
    AddLabel(Footer, QStringLiteral("lblFarmTotals"), QStringLiteral("Totals :"), 0, 3, 60);
    lblFarmArea = AddLabel(Footer, QStringLiteral("txtFarmArea"), QString(), 62, 3, 68);
    lblFarmTotal = AddLabel(Footer, QStringLiteral("txtFarmTotal"), QString(), 760, 3, 70);
    lblFarmRate = AddLabel(Footer, QStringLiteral("txtFarmRate"), QString(), 832, 3, 70);
    for (TQRLabel *l : {lblFarmTotal, lblFarmRate})
        l->SetAlignment(taRightJustify);
    lblNote = AddLabel(PageFooter, QStringLiteral("lblNote"), QString(), 0, PageFooter->Height(), 600);
    PageFooter->SetHeight(PageFooter->Height() + 18);

    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FTotals.StartFarm(); };
    // PaddockLine both captions the line and decides whether it prints.
    Details->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) { PrintBand = PaddockLine(); };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblFarmArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########.#"), FTotals.RunningArea));
        // The farm's area always prints, while the figure and its rate stay blank unless the
        // figure is above 0. Dividing by 365 turns a year's grazing days into an average daily
        // rate, so 730 prints as 2.0.
        const double figure = FTotals.FarmFigure();
        lblFarmTotal->SetCaption(figure > 0 ? Fmt("%6.1f", figure) : QString());
        lblFarmRate->SetCaption(figure > 0 ? Fmt("%6.1f", figure / 365) : QString());
    };
}

// Fills one paddock's twelve months, total and rate, adds the paddock to the farm totals where it
// counts, and returns whether the line prints. Months and totals of 0 are left blank.
bool TAnnualPdkStkRateRep::PaddockLine()
{
    const PaddockHistories::TAnnualLine line =
        PaddockHistories::AnnualGrazingLine(int(Num(Qry, QStringLiteral("PdkID"))), Adjust, PerKm, Window);
    for (int m = 0; m < 12; ++m) {
        const double v = line.Values.value(m);
        lblMonth[m]->SetCaption(v > 0 ? Fmt("%6.0f", v) : QString());
    }
    lblTotal->SetCaption(line.Total > 0 ? Fmt("%6.1f", line.Total) : QString());
    lblRate->SetCaption(line.Total > 0 ? Fmt("%6.1f", line.Total / 365) : QString());
    // A paddock never stocked prints blank and adds nothing.
    if (!line.Stocked)
        return true;
    const double area = Num(Qry, QStringLiteral("DSEArea"));
    if (line.Total > 0) {
        FTotals.Add(area, line.Total);
        return true;
    }
    // Reached by a paddock that has been stocked but has no grazing in these twelve months. It
    // prints, and its area goes into the totals with a figure of 0, only if ungrazed paddocks are
    // kept and IsCurrent is true. A missing or null IsCurrent counts as not current.
    const TField *current = Qry->FindField(QStringLiteral("IsCurrent"));
    if (RemoveUngrazed || !current || current->IsNull() || !current->AsBoolean())
        return false;
    FTotals.Add(area, 0);
    return true;
}

// Has to run before the preview, because PaddockLine reads the options and Window set here, and
// after FormCreate, because it captions labels made there.
void TAnnualPdkStkRateRep::Arrange(int Month, int Year, bool AdjustDays, bool Km, bool Remove)
{
    Adjust = AdjustDays;
    PerKm = Km;
    RemoveUngrazed = Remove;
    Window = PaddockHistories::MonthWindow(Month, Year);
    // The headings follow the window's own months, so a report that does not end in December
    // starts its columns at another month than January. MonthOf counts from 1 and the names from
    // 0, hence the - 1.
    for (int m = 0; m < 12; ++m)
        lblMonthHead[m]->SetCaption(
            SysUtils::FormatSettings().ShortMonthNames[std::size_t(SysUtils::MonthOf(Window.Starts.value(m)) - 1)]);
    lblNote->SetCaption(PerKm ? QStringLiteral("Values Expressed in Livestock Unit Grazing Days Per Sq. Km. Per Month")
                              : QStringLiteral("Values Expressed in Livestock Unit Grazing Days Per Hectare Per Month"));
}

void TAnnualPdkStkRateRep::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    FTotals = PaddockHistories::TAnnualTotals();
}

// ---- TAnnualPdkStkRateRep1

TAnnualPdkStkRateRep1::TAnnualPdkStkRateRep1()
    : TAnnualPdkStkRateRep(QStringLiteral("Annual Paddock Average Kilograms Report "))
{
}

// Reuses the grazing days layout without its cumulative columns. The base has to run first: it
// makes the labels disabled here, and it sets the Footer handler that is replaced by one printing
// only the farm's area.
void TAnnualPdkStkRateRep1::FormCreate()
{
    TAnnualPdkStkRateRep::FormCreate();
    for (TQRLabel *l : {lblTotalHead, lblRateHead, lblTotal, lblRate, lblFarmTotal, lblFarmRate})
        l->SetEnabled(false);
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblFarmArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("######.0"), FTotals.RunningArea));
    };
}

// The last three arguments are ignored, since adjustment, km² and removal of ungrazed paddocks
// have no part in the kilograms report. The base call also writes a note about grazing days, so
// the note for kilograms must be set after it.
void TAnnualPdkStkRateRep1::Arrange(int Month, int Year, bool, bool, bool)
{
    TAnnualPdkStkRateRep::Arrange(Month, Year, false, false, false);
    lblNote->SetCaption(QStringLiteral("Values Expressed in Kilograms Per Hectare Per Month"));
}

// Works out average kilograms in place of grazing days. Unlike the grazing version it prints a
// line for each paddock that passes the filter, and adds its area to the totals even when all
// months are blank.
bool TAnnualPdkStkRateRep1::PaddockLine()
{
    const PaddockHistories::TAnnualLine line =
        PaddockHistories::AnnualKilogramsLine(int(Num(Qry, QStringLiteral("PdkID"))), Window);
    for (int m = 0; m < 12; ++m) {
        const double v = line.Values.value(m);
        lblMonth[m]->SetCaption(v > 0 ? Fmt("%.0f", v) : QString());
    }
    FTotals.Add(Num(Qry, QStringLiteral("DSEArea")), line.Total);
    return true;
}

// ---- Run routines

namespace PaddockHistoryReports {

namespace {

// Shared by the current and the dated stocking rate reports. SQL is the source for filling the
// work table; the report itself then reads that table through StockingRateReportSQL, so the
// filling must be finished before OpenAndPreview.
void RunStockingRateStatus(const QString &Title, const QString &SQL, bool AtDate, TDateTime Date)
{
    auto form = T_StdListingForm::Create<TPdkStockRatesForm>();
    Global::BeginBusyCursor();
    {
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        PaddockHistories::FillPaddockStockingRateTable(SQL, AtDate, Date);
    }
    OpenAndPreview(*form, Title, PaddockHistories::StockingRateReportSQL());
}

// The annual tables' rows: every paddock but the yards, by farm and paddock.
const QString kAnnualRows = QStringLiteral("select * from LsPdks_Reports where PdkID <> -1 order by Farm,Pdk");

} // namespace

// The title is the form's own caption, a space and the suffix. SQL has to return the columns that
// TMatedMobsForm11 binds, filters and groups on.
void RunPaddockMobMovesReport(const QString &TitleSuffix, const QString &SQL)
{
    auto form = T_StdListingForm::Create<TMatedMobsForm11>();
    OpenAndPreview(*form, form->Caption() + QLatin1Char(' ') + TitleSuffix, SQL);
}

// AtDate is false here, so the date of 0 only fills the parameter; the title shows today's date.
void RunCurrentStockingRateReport(const QString &SQL)
{
    const QString title =
        SysUtils::Format(QStringLiteral("%s as at %s"), {QStringLiteral("Paddock Stocking Rates"),
                                                         SysUtils::DateToStr(LSJobServices::GetTodaysDate())});
    RunStockingRateStatus(title, SQL, false, 0);
}

// The suffix is joined on without a space, so the caller has to begin it with one.
void RunStockingRateReportAtDate(const QString &TitleSuffix, const QString &SQL, TDateTime Date)
{
    RunStockingRateStatus(QStringLiteral("Paddock Stocking Rates") + TitleSuffix, SQL, true, Date);
}

// Arrange comes before OpenAndPreview because the handlers work out the figures from its period
// while the report prints. The rows are ordered by farm and paddock to keep each farm together for
// its heading and totals.
void RunPaddockGrazingDaysReport(bool Supplementary, bool RemoveUngrazed, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TPdkGrazingHistForm>();
    form->Arrange(Supplementary, RemoveUngrazed, From, To);
    OpenAndPreview(*form, form->Caption() + PaddockHistories::Between(From, To),
                   QStringLiteral("SELECT * FROM lsPaddockList WHERE PdkID <> -1 ORDER BY Farm, Pdk"));
}

// Month and Year are those in which the twelve months end. The title is built from the form's
// caption, so the kilograms form gets its own title by the same route.
void RunAnnualGrazingDaysTable(int Month, int Year, bool Supplementary, bool PerKm, bool RemoveUngrazed)
{
    auto form = T_StdListingForm::Create<TAnnualPdkStkRateRep>();
    form->Arrange(Month, Year, Supplementary, PerKm, RemoveUngrazed);
    OpenAndPreview(*form, PaddockHistories::AnnualTitle(form->Caption(), Month, Year), kAnnualRows);
}

void RunAnnualKilogramsTable(int Month, int Year)
{
    auto form = T_StdListingForm::Create<TAnnualPdkStkRateRep1>();
    form->Arrange(Month, Year, false, false, false);
    OpenAndPreview(*form, PaddockHistories::AnnualTitle(form->Caption(), Month, Year), kAnnualRows);
}

// The dialog runs modally and the local pointer owns it, so it is destroyed when this function
// returns.
void ShowPaddockLivestockHistories()
{
    auto form = T_ReportSelector::Create<TPdkLSHistoriesForm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace PaddockHistoryReports

// ---- TPdkLSHistoriesForm

TPdkLSHistoriesForm::TPdkLSHistoriesForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("PdkLSHistoriesForm"));
    setWindowTitle(QStringLiteral("Paddock Livestock Histories"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // Entries are added in number order, so the list's index is the entry number.
    // cbReportListChange and btDoItClick depend on that; sorting the list or inserting an item
    // would make them act on the wrong report.
    for (int e = 0; e < PaddockHistories::kEntryCount; ++e)
        cbReportList->addItem(PaddockHistories::EntryCaption(e));
    chkClientGrouping->setText(QStringLiteral("Group by Business Unit"));
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);

    // Until this group exists grpOptions is null, and the overrides of cbReportListChange and
    // ArrangeSelectionControls return early on that. The widgets made here are freed by their Qt
    // parents.
    grpOptions = new QGroupBox(QStringLiteral("and Add Days for Fodder Production in Paddocks?"), pnlBack);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    cbSupplementary = new QCheckBox(QStringLiteral("Deduct Grazing Days for Supplementary Feeding"), grpOptions);
    cbSupplementary->setObjectName(QStringLiteral("cbSupplementary"));
    cbSupplementary->setGeometry(4, 20, 318, 20);
    cbRemoveUngrazed = new QCheckBox(QStringLiteral("Remove un-grazed areas?"), grpOptions);
    cbRemoveUngrazed->setObjectName(QStringLiteral("cbRemoveUngrazed"));
    cbRemoveUngrazed->setGeometry(4, 40, 318, 20);
    cbKm = new QCheckBox(QStringLiteral("Calculate Stocking Rates for Km²"), grpOptions);
    cbKm->setObjectName(QStringLiteral("cbKm"));
    cbKm->setGeometry(4, 60, 318, 20);

    lblMonth = new QLabel(QStringLiteral("12 Months Report Ending Month"), grpDateSelection);
    lblMonth->setGeometry(8, 22, 220, 20);
    cbMonth = new QComboBox(grpDateSelection);
    cbMonth->setObjectName(QStringLiteral("cbMonth"));
    cbMonth->setGeometry(8, 44, 150, 24);
    // Months are added from January on, so btDoItClick gets the month number as the index plus 1:
    // index 11 is month 12.
    for (const QString &m : SysUtils::FormatSettings().LongMonthNames)
        cbMonth->addItem(m);
    cbMonth->setCurrentIndex(cbMonth->findText(QStringLiteral("December")));
    lblYear = new QLabel(QStringLiteral("Report Ending Year"), grpDateSelection);
    lblYear->setGeometry(202, 22, 124, 20);
    cbYear = new QComboBox(grpDateSelection);
    cbYear->setObjectName(QStringLiteral("cbYear"));
    cbYear->setGeometry(202, 44, 100, 24);
    Formulae::FillYears(cbYear);
    cbYear->setCurrentIndex(0);
    DatePanel1->SetFromDate(LSJobServices::GetTodaysDate());
}

void TPdkLSHistoriesForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 3;
}

// The first selection list offers livestock categories. It is cleared after the base call, so that
// whatever the base put there is replaced. Each item keeps its category ID under Qt::UserRole, and
// passing the list to the item's constructor both adds the item and gives the list ownership.
void TPdkLSHistoriesForm::PrepareSelections(bool Reload, bool Second)
{
    T_ReportSelector::PrepareSelections(Reload, Second);
    AvailableItems->clear();
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, AvailableItems);
        item->setData(Qt::UserRole, i.ID);
    }
}

void TPdkLSHistoriesForm::FormShow()
{
    T_ReportSelector::FormShow();
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Selected Category "));
    // The date type is fixed at index 1: the click handler is called directly to apply it, and the
    // group is then hidden so the user cannot change it.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    // The panel's own caption is saved before the cbReportListChange call below, which may replace
    // it with "Date". While FFromCaption is empty, that method leaves the caption alone.
    FFromCaption = DatePanel1->laStartingDate->text();
    {
        // Signals are blocked so that selecting the first entry does not run the change handler as
        // well. The direct call below then runs it exactly once, even if index 0 was already
        // current and Qt would have sent no signal.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TPdkLSHistoriesForm::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    if (!grpOptions)
        return; // the report list is being filled
    const int entry = cbReportList->currentIndex();
    // Controls tells which steps and options the entry uses, and the rest of this method only
    // shows, hides and titles widgets to match. A new entry is therefore described there rather
    // than by more cases here.
    const PaddockHistories::TEntryControls c = PaddockHistories::Controls(entry, ProgramOptions::Flags().ShowinLUPerKm);
    TheStory->setText(PaddockHistories::Story(entry));
    grpSelect_1->setVisible(c.Categories);
    // The options group holds both kinds of option, so it shows if either kind applies; its check
    // boxes are then shown separately.
    grpOptions->setVisible(c.Options || c.PerKm);
    cbSupplementary->setVisible(c.Options);
    cbRemoveUngrazed->setVisible(c.Options);
    cbKm->setVisible(c.PerKm);
    DatePanel1->setVisible(c.Range || c.SingleDate);
    // A single date uses only the starting date of the panel, so the ending date and its label
    // show for a range alone. The casts give the list one common type, without which the loop
    // would not compile.
    for (QWidget *w : {static_cast<QWidget *>(DatePanel1->edToDate), static_cast<QWidget *>(DatePanel1->laEndingDate)})
        w->setVisible(c.Range);
    // The caption is set on every change, so going from a single-date entry back to a range brings
    // the saved text back.
    if (!FFromCaption.isEmpty())
        DatePanel1->SetStartingDateCaption(c.SingleDate ? QStringLiteral("Date") : FFromCaption);
    for (QWidget *w : {static_cast<QWidget *>(lblMonth), static_cast<QWidget *>(cbMonth),
                       static_cast<QWidget *>(lblYear), static_cast<QWidget *>(cbYear)})
        w->setVisible(c.Months);
    grpSelect_2->setTitle(c.PaddockStep);
    grpDateSelection->setTitle(c.DateStep);
    // The layout comes last because it depends on whether the category step has just been hidden.
    ArrangeSelectionControls();
}

// Places the steps for the current entry. The date step has to reach its final position first,
// since the options group is placed relative to it. isHidden() is asked rather than isVisible(),
// which would also be false for a step whose window is not yet shown.
void TPdkLSHistoriesForm::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!grpOptions)
        return; // the base's design is still being made
    // Without the categories the date step moves up into their place.
    if (grpSelect_1->isHidden())
        grpDateSelection->move(grpSelect_1->pos());
    // The options sit in the date step, below the dates or months.
    grpOptions->setGeometry(grpDateSelection->x() + 4, grpDateSelection->y() + 108, grpDateSelection->width() - 8,
                            grpDateSelection->height() - 110);
    // The options group is a child of pnlBack lying over the date step, not inside it, so it has
    // to be raised to be seen. With the date step at 200, 100 and 340 by 200 in size, the options
    // lie at 204, 208, 332 by 90, and end 2 above its bottom edge.
    grpOptions->raise();
}

void TPdkLSHistoriesForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    // The guard resets the cursor however the method ends, including when a report throws.
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const int month = cbMonth->currentIndex() + 1, year = cbYear->currentText().toInt();
    const bool supplementary = cbSupplementary->isChecked(), remove = cbRemoveUngrazed->isChecked();
    switch (cbReportList->currentIndex()) {
    case PaddockHistories::phMoves:
        PaddockHistoryReports::RunPaddockMobMovesReport(PaddockHistories::Between(from, to),
                                                        PaddockHistories::MovesSQL(from, to));
        break;
    case PaddockHistories::phStockingRate:
        // Whole days are compared, so a time of day in either value makes no difference: 45000.0
        // and 45000.6 are the same day. Today uses the current stocking query; another day uses
        // the query that works for any date.
        if (std::floor(from) == std::floor(LSJobServices::GetTodaysDate()))
            PaddockHistoryReports::RunCurrentStockingRateReport(
                LSDataModule::GetLSData()->DesignSQL(QStringLiteral("StkRateReports")) +
                QStringLiteral(" order by farm,pdk"));
        else
            PaddockHistoryReports::RunStockingRateReportAtDate(
                SysUtils::Format(QStringLiteral("%s as at %s"), {QString(), SysUtils::DateToStr(from)}),
                LSDataModule::GetLSData()->DesignSQL(QStringLiteral("StockRatesAnyDate")) +
                    QStringLiteral(" order by farm,pdk"),
                from);
        break;
    case PaddockHistories::phGrazingDays:
        PaddockHistoryReports::RunPaddockGrazingDaysReport(supplementary, remove, from, to);
        break;
    case PaddockHistories::phAnnualGrazing:
        // The km² box keeps its tick while hidden, so it counts only when the current entry shows
        // it.
        PaddockHistoryReports::RunAnnualGrazingDaysTable(month, year, supplementary,
                                                         !cbKm->isHidden() && cbKm->isChecked(), remove);
        break;
    case PaddockHistories::phAnnualKilograms: PaddockHistoryReports::RunAnnualKilogramsTable(month, year); break;
    // With no entry selected the index is -1, which matches no case, so nothing is run.
    default: break;
    }
}
