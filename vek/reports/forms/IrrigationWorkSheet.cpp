/*
 * Prints the worksheet of one irrigation job from a main query, with a line per paddock, pump and
 * date, and four small queries for its footer. The constructor lays out the bands and hangs
 * closures on them; Open then supplies the SQL and the job number, and QRStartReport fills the
 * dates once rows can be read. The closures run while the bands print, so they read the queries at
 * their current record and need Open to have been called before the preview.
 * PreviewIrrigationWorkSheet keeps that order.
 */
#include "vek/reports/forms/IrrigationWorkSheet.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Gives dates such as Mon. 3 March 2025.
const QString DateMask = QStringLiteral("ddd. d mmmm yyyy");

// The query is returned closed, because :JobNo has no value until Open binds it.
std::unique_ptr<TovQuery> Detail(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(SQL);
    return q;
}

// The column's values joined by ", " and ending in ".".
QString List(TovQuery &Query, const QString &Field)
{
    // Restarts at the first row on every call, so the list comes out the same when the band prints
    // again. Without rows the text is empty and not a lone full stop, which is what lets the
    // footer bands hide. Two rows, Pump and Fence, give "Pump, Fence."
    QStringList values;
    for (Query.First(); !Query.Eof(); Query.Next())
        values << Query.FieldByName(Field)->AsString();
    return values.isEmpty() ? QString() : values.join(QStringLiteral(", ")) + u'.';
}

// Switches auto-size off because a label that shrinks to its text has no spare width to align
// within. Returns its argument so the call can wrap AddLabel.
TQRLabel *Right(TQRLabel *L)
{
    L->SetAutoSize(false);
    L->SetAlignment(taRightJustify);
    return L;
}

// Zero hours give an empty text instead of a division by zero; 90 over 4 hours reads 22.5.
QString PerHour(double Value, double Hours)
{
    return Hours == 0 ? QString() : SysUtils::FormatFloat(QStringLiteral("0.0"), Value / Hours);
}

} // namespace

TIrrigationWorkForm::TIrrigationWorkForm() : T_StdListingForm(QStringLiteral("Planned Irrigation Worksheet"))
{
    QR.SetOrientation(poPortrait);
    // A job without irrigation rows still gets its sheet.
    QR.SetPrintIfEmpty(true);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkFooter, Summary, ProjectHeader, ProjectFooter, ColHead})
        band->SetEnabled(false);
    qryJobNotes = Detail(QStringLiteral("SELECT Notes FROM JobNotes WHERE JobNo = :JobNo"));
    // DISTINCT names a method once even when several of the job's records use it; the manual and
    // operator queries do the same.
    qryMachRecs = Detail(QStringLiteral("SELECT DISTINCT WorkList.Method FROM MachRecs INNER JOIN WorkList ON "
                                        "MachRecs.MethodID = WorkList.MethodID WHERE MachRecs.JobNo = :JobNo"));
    qryManuRecs = Detail(QStringLiteral("SELECT DISTINCT WorkList.Method FROM ManuRecs INNER JOIN WorkList ON "
                                        "ManuRecs.MethodID = WorkList.MethodID WHERE ManuRecs.JobNo = :JobNo"));
    qryLabrNames = Detail(QStringLiteral("SELECT DISTINCT LabrName FROM LabrnamesForManuAndMachRecs WHERE JobNo = :JobNo"));

    // 1. A page per farm, its heading in the child band.
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetForceNewPage(true);
    AddLabel(QRGroup2, QStringLiteral("lblFarmCaption"), Global::FarmPaddockTerms().Farm + QStringLiteral(" :"), 0, 2, 60);
    AddDBText(QRGroup2, QStringLiteral("dbFarm"), QStringLiteral("Farm"), 65, 2, 300);
    // As a child of the group band it prints after it, so the heading and dates appear again on
    // each farm's page.
    FarmChild = new TQRChildBand(&QR, QStringLiteral("FarmChild"));
    FarmChild->SetParentBand(QRGroup2);
    FarmChild->SetHeight(64);
    TQRLabel *heading = AddLabel(FarmChild, QStringLiteral("lblHeading"), QStringLiteral("Planned Irrigation Worksheet"), 0, 2, 400);
    QFont big = heading->Font();
    big.setPointSizeF(12);
    big.setBold(true);
    heading->SetFont(big);
    heading->SetHeight(22);
    AddLabel(FarmChild, QStringLiteral("lblGeneratedCaption"), QStringLiteral("DATE PLAN GENERATED :"), 0, 26, 160);
    // Left empty here, like the job date below, since no query is open during construction.
    lblGenerated = AddLabel(FarmChild, QStringLiteral("lblGenerated"), QString(), 165, 26, 250);
    AddLabel(FarmChild, QStringLiteral("lblJobDateCaption"), QStringLiteral("JOB DATE :"), 0, 44, 160);
    lblJobDate = AddLabel(FarmChild, QStringLiteral("lblJobDate"), QString(), 165, 44, 250);

    // 2. The paddock group's headings, with the row's output unit.
    PdkGroup->SetExpression(QStringLiteral("Pdk"));
    PdkGroup->SetHeight(36);
    PdkGroup->Frame().DrawBottom = true;
    QRLabel22->SetEnabled(false);
    lblPdk = AddLabel(PdkGroup, QStringLiteral("lblPdk"), QString(), 0, 2, 100);
    // The two output headings have no caption in the table: theirs carries the unit, which is
    // known only when the group prints.
    const struct {
        const char *name, *caption;
        int left, width;
    } heads[] = {{"lblAreaHead", "Area", 105, 50},          {"lblSourcesHead", "Water Sources", 160, 120},
                 {"lblHoursHead", "Hours", 285, 45},        {"lblTotalOutput", "", 335, 100},
                 {"lblOutputPerHour", "", 440, 110},        {"lblMMPerHourHead", "(mm.) Per Hour", 555, 70},
                 {"lblTotalMMHead", "Total mm. Applied", 630, 85}};
    for (const auto &h : heads) {
        TQRLabel *l = AddLabel(PdkGroup, QLatin1String(h.name), QLatin1String(h.caption), h.left, 2, h.width);
        l->SetAutoSize(false);
        l->SetWordWrap(true);
        l->SetHeight(32);
        // The column at 160 holds the water source, which is text, so its heading stays
        // left-aligned while the others align with their figures. Moving that column means
        // changing this test too.
        if (h.left != 160)
            l->SetAlignment(taRightJustify);
        if (QLatin1String(h.name) == QLatin1String("lblTotalOutput"))
            lblTotalOutput = l;
        if (QLatin1String(h.name) == QLatin1String("lblOutputPerHour"))
            lblOutputPerHour = l;
    }
    // The unit comes from the record that is current when the heading prints, so a group in
    // another unit gets its own headings: with ML they read Total Output(ML) and Total Output(ML /
    // Hr).
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblPdk->SetCaption(Global::FarmPaddockTerms().Paddock + u':');
        const QString unit = Units::GetUnitName(Qry->FieldByName(QStringLiteral("UnitID"))->AsInteger(), Units::unShort);
        lblTotalOutput->SetCaption(QStringLiteral("Total Output") + u'(' + unit + u')');
        lblOutputPerHour->SetCaption(QStringLiteral("Total Output") + u'(' + QStringLiteral("%1 / Hr").arg(unit) + u')');
    };

    // 3. One line per paddock, pump and date.
    AddDBText(Details, QStringLiteral("dbPdk"), QStringLiteral("pdk"), 0, 1, 100);
    TQRDBText *area = AddDBText(Details, QStringLiteral("dbArea"), QStringLiteral("AArea"), 105, 1, 50);
    area->SetMask(QStringLiteral("#.0"));
    AddDBText(Details, QStringLiteral("dbPump"), QStringLiteral("Pump"), 160, 1, 120);
    const std::pair<const char *, int> numbers[] = {{"Hours", 285}, {"TotalOutPut", 335}, {"Totalmm", 630}};
    // The widths are chosen by comparing field names as string_view, that is by their text;
    // comparing the char pointers would compare addresses.
    for (const auto &[field, left] : numbers) {
        TQRDBText *t = AddDBText(Details, QStringLiteral("db") + QLatin1String(field), QLatin1String(field), left, 1,
                                 field == std::string_view("TotalOutPut") ? 100 : field == std::string_view("Totalmm") ? 85 : 45);
        t->SetMask(QStringLiteral("0.0"));
        t->SetAutoSize(false);
        t->SetAlignment(taRightJustify);
    }
    // These two have no field behind them: the closure below divides the row's totals by its
    // hours.
    TQRLabel *outputPerHour = Right(AddLabel(Details, QStringLiteral("lblOutputPerHourValue"), QString(), 440, 1, 110));
    TQRLabel *mmPerHour = Right(AddLabel(Details, QStringLiteral("lblMMPerHourValue"), QString(), 555, 1, 70));
    Details->BeforePrint = [this, outputPerHour, mmPerHour](TQRCustomBand *, bool &) {
        const double hours = Qry->FieldByName(QStringLiteral("Hours"))->AsFloat();
        outputPerHour->SetCaption(PerHour(Qry->FieldByName(QStringLiteral("TotalOutPut"))->AsFloat(), hours));
        mmPerHour->SetCaption(PerHour(Qry->FieldByName(QStringLiteral("Totalmm"))->AsFloat(), hours));
    };

    // 4. The footer's chain: each band takes room only with something to show.
    Footer->SetHeight(2);
    Footer->Frame().DrawTop = true;
    QRLabel23->SetEnabled(false);
    // Each call hangs a new band under Parent and returns it, so that the next call can hang under
    // that one. Value is a reference, which lets the call store the new label in a member of the
    // form.
    auto chained = [this](TQRCustomBand *Parent, const char *Name, const QString &Caption, TQRLabel *&Value,
                          const std::function<QString()> &Text) {
        auto *band = new TQRChildBand(&QR, QLatin1String(Name));
        band->SetParentBand(Parent);
        TQRLabel *caption = AddLabel(band, QLatin1String(Name) + QStringLiteral("Caption"), Caption, 0, 4, 140);
        QFont bold = caption->Font();
        bold.setBold(true);
        caption->SetFont(bold);
        Value = AddLabel(band, QLatin1String(Name) + QStringLiteral("Value"), QString(), 145, 4, band->Width() - 150);
        Value->SetAutoSize(false);
        Value->SetWordWrap(true);
        Value->SetAutoStretch(true);
        // A copy of the pointer for the closure, which lives on long after this call.
        TQRLabel *value = Value;
        band->BeforePrint = [band, caption, value, Text](TQRCustomBand *, bool &) {
            const QString text = Text();
            value->SetCaption(text);
            const bool shown = !text.isEmpty();
            caption->SetEnabled(shown);
            value->SetEnabled(shown);
            // Without text the band shrinks to nothing. The height is set on both paths because an
            // earlier printing may have left it at 0.
            band->SetHeight(shown ? 24 : 0);
        };
        return band;
    };
    // The parents fix the printing order: manual tasks, machinery, operators, notes. The closures
    // query nothing until their band prints.
    ManualBand = chained(Footer, "ManualBand", QStringLiteral("Manual Task(s):"), lblManualTasks,
                         [this] { return List(*qryManuRecs, QStringLiteral("Method")); });
    MachineryBand = chained(ManualBand, "MachineryBand", QStringLiteral("Machine/Operation(s):"), lblMachinery,
                            [this] { return List(*qryMachRecs, QStringLiteral("Method")); });
    OperatorBand = chained(MachineryBand, "OperatorBand", QStringLiteral("Operator(s):"), lblOperatorList,
                           [this] { return List(*qryLabrNames, QStringLiteral("LabrName")); });
    // Trimming makes notes of blanks alone count as none, so their band hides as well.
    NotesBand = chained(OperatorBand, "NotesBand", QStringLiteral("JOB NOTES:"), lblNotes, [this] {
        return qryJobNotes->IsEmpty() ? QString() : qryJobNotes->FieldByName(QStringLiteral("Notes"))->AsString().trimmed();
    });
}

TIrrigationWorkForm::~TIrrigationWorkForm() = default;

// Must run once before the report is previewed; it opens the main query and the four footer
// queries for the same job.
void TIrrigationWorkForm::Open(int JobNo, bool ByPaddock)
{
    // Records of one paddock, date, unit and pump fold into one line: runs of 3 and 2 hours print
    // as 5. Max(p.AArea) merely carries the paddock's area through the grouping, where a sum would
    // count it once per record. The outer join keeps irrigation recorded without a pump.
    QString sql = QStringLiteral(
        "SELECT f.FarmID, f.Farm, p.PdkID, p.pdk, i.ClientID, i.JobNo, i.UnitID, i.TheDate, pp.Pump, Max(p.AArea) AS "
        "AArea, Sum(i.Hours) AS Hours, Sum(i.TotOp) AS TotalOutPut, Sum(i.TotCst) AS Totalcost, Max(i.AppRate) AS "
        "Totalmm FROM ((IrriRecs AS i INNER JOIN PdkStats AS p ON i.PdkID = p.PdkID) INNER JOIN Farms AS f ON "
        "p.FarmID = f.FarmID) LEFT JOIN PumpList AS pp ON i.PumpID = pp.PumpID GROUP BY f.FarmID, f.Farm, p.PdkID, "
        "p.pdk, i.ClientID, i.JobNo, i.UnitID, i.TheDate, pp.Pump ORDER BY f.Farm, i.JobNo");
    // The condition is worked into the finished statement because WHERE belongs before the GROUP
    // BY, not at the end.
    dbUtil::InsertSQLWhere(sql, QStringLiteral(" (i.JobNo = ") + QString::number(JobNo) + u')');
    // The key becomes Farm + Farm + Pdk. It changes with each paddock, and since this group forces
    // a new page, every paddock starts one; the doubled farm name does not affect when it changes.
    if (ByPaddock)
        QRGroup2->SetExpression(QRGroup2->Expression() + QStringLiteral(" + Farm + Pdk"));
    Qry->Close();
    Qry->SetSQL(sql);
    Qry->Open();
    // Closed first, so that each query opens with the new job number.
    for (TovQuery *q : {qryJobNotes.get(), qryMachRecs.get(), qryManuRecs.get(), qryLabrNames.get()}) {
        q->Close();
        dbUtil::BindValues(*q, {{QStringLiteral("JobNo"), JobNo}});
        q->Open();
    }
    // 2. The worksheet carries its own heading.
    Title->SetHeight(1);
    QRTitle->SetHeight(0);
    QRTitle->SetEnabled(false);
}

// Takes the dates from the first row after the base class has done its part; a job without rows
// prints them blank.
void TIrrigationWorkForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    Qry->First();
    const QString date = Qry->IsEmpty() ? QString()
                                        : SysUtils::FormatDateTime(DateMask, Qry->FieldByName(QStringLiteral("TheDate"))->AsFloat());
    lblGenerated->SetCaption(date);
    lblJobDate->SetCaption(date);
}

namespace IrrigationWorkSheet {

void PreviewIrrigationWorkSheet(int JobNo, bool ByPaddock)
{
    if (JobNo <= 0)
        return;
    Global::BeginBusyCursor();
    // Covers an exception while the form is made or opened. On the normal path the cursor is reset
    // by hand before the preview, which would otherwise run under the busy cursor.
    auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    auto form = T_StdListingForm::Create<TIrrigationWorkForm>();
    form->Open(JobNo, ByPaddock);
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace IrrigationWorkSheet
