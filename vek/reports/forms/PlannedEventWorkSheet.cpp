/*
 * Lays out and previews the worksheet of one planned job: a heading with machines, areas and
 * operators, a table of products with rates and amounts, and a footer to be filled in by hand. The
 * constructor builds the bands and the SQL, PreviewPlannedEventWorkSheet opens the query, and
 * QRStartReport then collects the job's areas and their total. While printing, the heading bands
 * fill themselves from the current row, and AreasBeforePrint has to settle TotalArea before the
 * detail rows multiply their rates by it. PagePerArea switches the sheet from the whole job to one
 * page for each area, which changes the grouping, the machine hours and the total.
 */
#include "vek/reports/forms/PlannedEventWorkSheet.h"

#include "lib/ovdata/ovData.h"
#include "platform/report/QRPrepared.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/ManagementGroups.h"
#include "vek/reports/forms/ChemSprayWorkSheet.h"

#include <QScopeGuard>

namespace {

// Up to three decimals, none forced: 12.5 prints as 12.5 and 12 as 12.
const QString AreaMask = QStringLiteral("########0.###");

// The width stays as given and the text grows downwards, so long lists wrap inside the band
// instead of running off the page.
TQRMemo *Memo(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width)
{
    auto *m = new TQRMemo(Band, Name);
    m->SetBounds(Left, Top, Width, 17);
    m->SetAutoSize(false);
    m->SetAutoStretch(true);
    return m;
}

TQRShape *Underline(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width)
{
    auto *s = new TQRShape(Band, Name);
    s->SetShape(qrsHorLine);
    s->SetBounds(Left, Top, Width, 2);
    return s;
}

// The caller owns the query. Callers here test Active() before reading, so a query that did not
// open counts as having no rows.
std::unique_ptr<TovQuery> Rows(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(SQL);
    dbUtil::SafeOpenDataset(q.get());
    return q;
}

// For these two codes areaLine leaves out crop and variety and prints the paddock name alone.
bool WholePaddock(const QString &CropCode)
{
    return CropCode == QLatin1String("#") || CropCode == QLatin1String("@");
}

} // namespace

// Only prepares the layout and the SQL text; no rows are read here. Groups is created only when
// management groups were asked for, so later code tests the pointer instead of the flag.
TPlannedEventWorkForm::TPlannedEventWorkForm(int JobNo_, bool PagePerArea_, bool HideCropNames_,
                                             bool ManagementGroups_)
    : T_StdListingForm(QStringLiteral("Planned Event Worksheet")), JobNo(JobNo_), PagePerArea(PagePerArea_),
      HideCropNames(HideCropNames_), ManagementGroups(ManagementGroups_), Areas(std::make_unique<TAreaList>())
{
    if (ManagementGroups)
        Groups = std::make_unique<TStringList>();
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    // The sheet is printed even when the job has no rows, so the band handlers must cope with an
    // empty query.
    QR.SetPrintIfEmpty(true);
    ColHead->SetEnabled(false);
    QRLabel22->SetEnabled(false);
    QRLabel23->SetEnabled(false);
    PdkFooter->SetEnabled(false);
    Summary->SetEnabled(false);
    QRTitle->SetEnabled(false);
    QRReportLogo->SetEnabled(false);
    const int W = Details->Width();

    // The group band itself is kept to a sliver. What is seen of the heading sits in child bands
    // chained below it: title and machines, then areas, then operators.
    QRGroup2->SetHeight(1);
    ChildBand5 = new TQRChildBand(&QR, QStringLiteral("ChildBand5"));
    ChildBand5->SetParentBand(QRGroup2);
    ChildBand5->SetHeight(70);
    auto *head = AddLabel(ChildBand5, QStringLiteral("lblSheetTitle"), QStringLiteral("Planned Event Worksheet"), 0, 0,
                          320);
    QFont big = QRPaint::DefaultFont();
    big.setPointSizeF(14);
    big.setBold(true);
    head->SetFont(big);
    head->SetHeight(24);
    lblPlan = AddLabel(ChildBand5, QStringLiteral("lblPlan"), QString(), W - 220, 4, 220);
    lblPlan->SetAlignment(taRightJustify);
    AddLabel(ChildBand5, QStringLiteral("lblStartCaption"), QStringLiteral("JOB START DATE :"), 0, 28, 120);
    lblStartDate = AddLabel(ChildBand5, QStringLiteral("lblStartDate"), QString(), 125, 28, 250);
    lblMachines = AddLabel(ChildBand5, QStringLiteral("lblMachines"), QStringLiteral("MACHINE(S) :"), 0, 48, 90);
    memMachines = Memo(ChildBand5, QStringLiteral("memMachines"), 95, 48, W - 95);
    lineMachines = Underline(ChildBand5, QStringLiteral("lineMachines"), 95, 62, W - 95);
    ChildBand5->BeforePrint = [this](TQRCustomBand *, bool &) { Heading(); };

    ChildBand3 = new TQRChildBand(&QR, QStringLiteral("ChildBand3"));
    ChildBand3->SetParentBand(ChildBand5);
    ChildBand3->SetHeight(30);
    lblAreas = AddLabel(ChildBand3, QStringLiteral("lblAreas"), QStringLiteral("AREA(S) :"), 0, 2, 100);
    memAreas = Memo(ChildBand3, QStringLiteral("memAreas"), 75, 2, W - 75);
    lineAreas = Underline(ChildBand3, QStringLiteral("lineAreas"), 75, 16, W - 75);
    ChildBand3->BeforePrint = [this](TQRCustomBand *, bool &) { AreasBeforePrint(); };

    ChildBand4 = new TQRChildBand(&QR, QStringLiteral("ChildBand4"));
    ChildBand4->SetParentBand(ChildBand3);
    ChildBand4->SetHeight(30);
    AddLabel(ChildBand4, QStringLiteral("lblOperators"), QStringLiteral("OPERATOR(S) :"), 0, 2, 95);
    memOperators = Memo(ChildBand4, QStringLiteral("memOperators"), 100, 2, W - 100);
    lineOperators = Underline(ChildBand4, QStringLiteral("lineOperators"), 100, 16, W - 100);
    // JobCondition is assigned further down in the constructor; that is early enough, because this
    // handler reads it only at print time.
    ChildBand4->BeforePrint = [this](TQRCustomBand *, bool &) {
        memOperators->SetLines(ChemSprayWorkSheet::OperatorNames(JobCondition));
        ChemSprayWorkSheet::PlaceUnderline(*this, memOperators, lineOperators, ChildBand4);
    };

    PdkGroup->SetHeight(22);
    PdkGroup->Frame().DrawTop = PdkGroup->Frame().DrawBottom = true;
    Details->SetHeight(20);
    Details->Frame().DrawBottom = true;
    // Lefts and widths are repeated by the cells in Details (100/250, 354/110, 468/130, 602 to the
    // edge). Change both together or the headings no longer stand over their columns.
    const struct {
        const char *Head;
        int Left, Width;
    } heads[] = {{"PRODUCT NAME", 100, 250}, {"RATE PER HA", 354, 110}, {"TOTAL AMOUNT FOR JOB", 468, 130},
                 {"BATCH NUMBER(S)", 602, W - 602}};
    for (const auto &h : heads) {
        auto *l = AddLabel(PdkGroup, QStringLiteral("lbl") + QString::fromLatin1(h.Head).remove(QLatin1Char(' ')),
                           QLatin1String(h.Head), h.Left, 3, h.Width);
        l->SetAutoSize(false);
        l->SetAlignment(taCenter);
    }
    lblSection = AddLabel(Details, QStringLiteral("lblSection"), QString(), 0, 2, 96);
    QFont bold = QRPaint::DefaultFont();
    bold.setBold(true);
    lblSection->SetFont(bold);
    AddDBText(Details, QStringLiteral("txtItem"), QStringLiteral("Item"), 100, 2, 250);
    cellRate = AddLabel(Details, QStringLiteral("cellRate"), QString(), 354, 2, 110);
    cellTotal = AddLabel(Details, QStringLiteral("cellTotal"), QString(), 468, 2, 130);
    for (TQRLabel *l : {cellRate, cellTotal}) {
        l->SetAutoSize(false);
        l->SetAlignment(taRightJustify);
    }
    AddLabel(Details, QStringLiteral("cellBatch"), QString(), 602, 2, W - 602);
    // Starts a fresh set for each group, so an item printed on one area's page can print again on
    // the next.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { PrintedItems.clear(); };
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = DetailsBeforePrint(); };

    Footer->SetHeight(90);
    Footer->Frame().DrawTop = false;
    AddLabel(Footer, QStringLiteral("lblJobNotes"), QStringLiteral("JOB NOTES :"), 0, 6, 80);
    lblNotes = AddLabel(Footer, QStringLiteral("lblNotes"), QString(), 85, 6, W - 85);
    lblNotes->SetAutoSize(false);
    lblNotes->SetWordWrap(true);
    lblNotes->SetAutoStretch(true);
    // The three captions land at 30, 50 and 70, which fits the footer's height of 90. Each writing
    // line lies 14 below its caption's top.
    int y = 30;
    for (const char *caption : {"ACTUAL DATE :", "START TIME :", "END TIME :"}) {
        AddLabel(Footer, QStringLiteral("lbl") + QString::fromLatin1(caption).remove(QLatin1Char(' ')).remove(QLatin1Char(':')),
                 QLatin1String(caption), 0, y, 100);
        Underline(Footer, QString(), 105, y + 14, W / 2 - 105);
        y += 20;
    }

    // Bracketed and with a leading space, so it can be appended directly to a text ending in WHERE
    // and followed by further AND terms.
    JobCondition = QStringLiteral(" (JobNo = %1)").arg(JobNo);
    // Both groups break on the same expression, so each area gets its own page, heading and table
    // head. This relies on the query being sorted by the same three fields, which keeps an area's
    // rows together.
    if (PagePerArea) {
        QRGroup2->SetExpression(QStringLiteral("Farm + Pdk + CropCode"));
        QRGroup2->SetForceNewPage(true);
        PdkGroup->SetExpression(QStringLiteral("Farm + Pdk + CropCode"));
    }
    QString sql =
        QStringLiteral("SELECT * FROM PlannedEventWorksheetReport ORDER BY Farm, Pdk, CropCode, RecType, Item");
    dbUtil::InsertSQLWhere(sql, JobCondition);
    dbUtil::InsertSQLWhere(sql, QStringLiteral("PABRID = ") + QStringLiteral("-1"));
    Qry->SetSQL(sql);
}

void TPlannedEventWorkForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    Title->SetHeight(1);
    QRTitle->SetHeight(0);
}

TPlannedEventWorkForm::~TPlannedEventWorkForm()
{
    PadGlobals::ClearManagementGroupsAreasList(Groups.get());
    Areas->ClearAndFree();
}

QString TPlannedEventWorkForm::Field(const QString &Name) const
{
    TField *f = Qry->Active() ? Qry->FindField(Name) : nullptr;
    return f ? f->AsString() : QString();
}

// Prepares what the bands need before the first one prints. Areas, captions and total are rebuilt
// on each run, so running the report again does not add to earlier results.
void TPlannedEventWorkForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    // Date, season and notes below are taken from the first row.
    if (Qry->Active())
        Qry->First();
    lblNotes->SetCaption(QString());
    TField *date = Qry->Active() && !Qry->Eof() ? Qry->FindField(QStringLiteral("TheDate")) : nullptr;
    lblStartDate->SetCaption(date && !date->IsNull()
                                 ? SysUtils::FormatDateTime(QStringLiteral("ddd. d mmmm yyyy"), date->AsDateTime())
                                 : QString());
    // One area per run of rows of the same paddock, season and crop.
    Areas->ClearAndFree();
    // A query of its own, because the areas must come sorted by the fields of the key below, while
    // the report's rows are sorted by farm and paddock name.
    auto q = Rows(QStringLiteral("SELECT Farm, Pdk, Year, CropCode, CropName, Variety, Area, AArea, PdkID, CropID, "
                                 "VarietyID FROM PlannedEventWorksheetReport WHERE ") +
                  JobCondition + QStringLiteral(" ORDER BY PdkID, Year, CropCode, RecType"));
    QString last;
    for (; q->Active() && !q->Eof(); q->Next()) {
        // The bars keep the parts apart: paddock 1 with season 22 gives "1|22|", paddock 12 with
        // season 2 gives "12|2|".
        const QString key = q->FieldByName(QStringLiteral("PdkID"))->AsString() + QLatin1Char('|') +
                            q->FieldByName(QStringLiteral("Year"))->AsString() + QLatin1Char('|') +
                            q->FieldByName(QStringLiteral("CropCode"))->AsString();
        // Comparing with the previous key is enough since equal keys are adjacent. Rows 12|2021|B,
        // 12|2021|W, 12|2021|W yield two areas.
        if (key == last)
            continue;
        last = key;
        auto area = std::make_unique<TAreaInfo>();
        area->LoadFromDataset(q.get());
        // Set after LoadFromDataset so that the row's Area column decides the worked area,
        // whatever the load stored.
        area->WorkedArea = q->FieldByName(QStringLiteral("Area"))->AsFloat();
        area->CropName = q->FieldByName(QStringLiteral("CropName"))->AsString();
        area->VarietyText = q->FieldByName(QStringLiteral("Variety"))->AsString();
        Areas->Add(std::move(area));
    }
    lblAreas->SetCaption(QStringLiteral("AREA(S) :"));
    // Groups replace the area list only on the whole-job sheet. This must follow the loop above,
    // since the groups are narrowed down with the finished Areas.
    if (Groups && !PagePerArea) {
        PadGlobals::ClearManagementGroupsAreasList(Groups.get());
        if (Qry->Active() && !Qry->Eof())
            PadGlobals::GetManagementGroupsAreasList(Groups.get(), -999, Field(QStringLiteral("Year")));
        ChemSprayWorkSheet::KeepGroupsOfTheJobsAreas(Groups.get(), *Areas);
        if (Groups->Count() > 0)
            lblAreas->SetCaption(QStringLiteral("Mngt Groups").toUpper() + QStringLiteral(" :"));
    }
    // The total for the whole job: areas of 10.5 and 4 give 14.5. With a page for each area,
    // AreasBeforePrint overwrites it.
    TotalArea = 0;
    for (int a = 0; a < Areas->Count(); ++a)
        TotalArea += Areas->Items(a)->WorkedArea;
    // The caption may have changed to the longer groups text, so the memo starts 3 past its
    // measured width and gives up width to keep the right edge. That edge is taken from the
    // underline because the memo's own bounds are changed here.
    const int right = lineAreas->Left() + lineAreas->Width();
    memAreas->SetLeft(lblAreas->Left() + int(QRPaint::TextWidth(lblAreas->Font(), lblAreas->Caption())) + 3);
    memAreas->SetWidth(right - memAreas->Left());
    const QString notes = Field(QStringLiteral("Notes"));
    if (!notes.isEmpty())
        lblNotes->SetCaption(notes);
}

// Fills the plan number and one line for each machine used. It runs for each heading, so the hours
// can differ from page to page.
void TPlannedEventWorkForm::Heading()
{
    TField *plan = Qry->Active() ? Qry->FindField(QStringLiteral("PABRName")) : nullptr;
    lblPlan->SetCaption(plan && !plan->IsNull() ? QStringLiteral("Plan") + QStringLiteral(" # : ") + plan->AsString()
                                                : QString());
    QStringList lines;
    auto q = Rows(QStringLiteral("SELECT DISTINCT WorkList.Method, WorkList.MethodID, WorkList.SprayerID FROM MachRecs "
                                 "LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID WHERE ") +
                  JobCondition);
    for (; q->Active() && !q->Eof(); q->Next()) {
        // Hours are summed separately for each method, since the outer query only lists the
        // distinct methods.
        QString sql = QStringLiteral("SELECT SUM(Hours) AS TotalHours FROM MachRecs WHERE ") + JobCondition +
                      QStringLiteral(" AND (MethodID = %1)").arg(q->FieldByName(QStringLiteral("MethodID"))->AsInteger());
        // Limits the hours to the area of the current row. Without it, each area's page would show
        // the machine's hours for the whole job.
        if (PagePerArea)
            sql += QStringLiteral(" AND ") +
                   Global::GetPdkYearCropWhereClause(Field(QStringLiteral("PdkID")).toInt(), Field(QStringLiteral("Year")),
                                                     Field(QStringLiteral("CropCode")), false, QStringLiteral("MachRecs"));
        auto h = Rows(sql);
        const double hours = h->Active() && !h->Eof() ? h->FieldByName(QStringLiteral("TotalHours"))->AsFloat() : 0;
        // One decimal at most: 3.50 hours reads "(3.5 Hours)".
        lines << q->FieldByName(QStringLiteral("Method"))->AsString() + QStringLiteral(" (") +
                     SysUtils::FormatFloat(QStringLiteral("#########0.#"), hours) + QStringLiteral(" Hours)");
    }
    memMachines->SetLines(lines);
    // Back to a single line, so that the height reached on an earlier heading is not carried over.
    memMachines->SetHeight(17);
    ChemSprayWorkSheet::PlaceUnderline(*this, memMachines, lineMachines, ChildBand5);
}

// Lists the areas in one of three forms: the page's own area, management groups, or all areas
// under their farms with a total. With a page for each area it also sets TotalArea, so it has to
// run before that page's details.
void TPlannedEventWorkForm::AreasBeforePrint()
{
    // Undoes the growth from an earlier page; otherwise a short list would keep the space of a
    // long one.
    ChildBand3->SetHeight(30);
    memAreas->SetHeight(17);
    QStringList lines;
    const QString unit = Global::GetAreaUnitShortName();
    // Paddock North, crop Wheat, variety Early and 12.5 give "North Wheat Early (12.5" plus the
    // unit and a bracket. With code "#", or with crop names hidden, it is "North (12.5" and the
    // same ending.
    const auto areaLine = [&](const QString &Pdk, const QString &CropCode, const QString &Crop, const QString &Variety,
                              double Area) -> QString {
        QString text = Pdk;
        if (!HideCropNames && !WholePaddock(CropCode))
            text += QLatin1Char(' ') + QStringLiteral("%1 %2").arg(Crop, Variety);
        return text + QStringLiteral(" (") + SysUtils::FormatFloat(AreaMask, Area) + unit + QLatin1Char(')');
    };
    if (PagePerArea) {
        const int pdk = Field(QStringLiteral("PdkID")).toInt();
        TAreaInfo *found = nullptr;
        // Matches on paddock, season and crop code, the same three parts that made the areas
        // distinct in QRStartReport.
        for (int i = 0; i < Areas->Count() && !found; ++i) {
            TAreaInfo *a = Areas->Items(i);
            if (a->PdkID == pdk && a->Year == Field(QStringLiteral("Year")) &&
                a->CropCode == Field(QStringLiteral("CropCode")))
                found = a;
        }
        if (found) {
            TotalArea = found->WorkedArea;
            lines << found->Farm + QStringLiteral(" : ")
                  << areaLine(found->Pdk, found->CropCode, found->CropName, found->VarietyText, TotalArea);
        } else {
            // With no matching entry, the current row supplies both the names and the area, so the
            // amounts still have a total to work with.
            TotalArea = Field(QStringLiteral("Area")).toDouble();
            lines << Field(QStringLiteral("Farm")) + QStringLiteral(" : ")
                  << areaLine(Field(QStringLiteral("Pdk")), Field(QStringLiteral("CropCode")),
                              Field(QStringLiteral("CropName")), Field(QStringLiteral("Variety")), TotalArea);
        }
    } else if (Groups && Groups->Count() > 0) {
        // Only the text before the first separator is the printed name. This form shows no total,
        // but TotalArea still holds the job's sum and drives the amounts.
        for (int g = 0; g < Groups->Count(); ++g)
            lines << Groups->Strings(g).section(PadGlobals::ManagementGroupSeparator, 0, 0) + QStringLiteral("  ______  ");
    } else {
        for (int i = 0; i < Areas->Count(); ++i) {
            TAreaInfo *a = Areas->Items(i);
            // A farm heading is written when the farm differs from the area just before, with a
            // blank line ahead of each one but the first. Farms A, A, B give two headings.
            if (i == 0 || a->Farm != Areas->Items(i - 1)->Farm) {
                if (i > 0)
                    lines << QString();
                lines << a->Farm + QStringLiteral(" : ");
            }
            lines << areaLine(a->Pdk, a->CropCode, a->CropName, a->VarietyText, a->WorkedArea) +
                         QStringLiteral("  ______  ");
        }
        if (Areas->Count() > 0)
            lines << QString();
        lines << QStringLiteral("%1 : %2").arg(QStringLiteral("Total"), SysUtils::FormatFloat(AreaMask, TotalArea) + unit);
    }
    memAreas->SetLines(lines);
    ChemSprayWorkSheet::PlaceUnderline(*this, memAreas, lineAreas, ChildBand3);
}

// Returns whether the row is printed, and fills the calculated cells only when it is.
bool TPlannedEventWorkForm::DetailsBeforePrint()
{
    const QString item = Field(QStringLiteral("Item"));
    // An item can have a row for each area of the job. The first one prints, with the amount for
    // the full TotalArea, and the rest of the group's rows for it are dropped.
    if (PrintedItems.contains(item))
        return false;
    PrintedItems.insert(item);
    const QString unit = Field(QStringLiteral("Unit"));
    const QString unitText = unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
    const double rate = Field(QStringLiteral("Rate")).toDouble();
    cellRate->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.###"), rate) + unitText);
    // At rate 2 on areas of 10.5 and 4, the whole-job sheet shows 29. With a page for each area,
    // the same product shows 21 and 8.
    cellTotal->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.###"), rate * TotalArea) + unitText);
    const QString type = Field(QStringLiteral("RecType"));
    // Only fertiliser and crop rows carry a section caption. The caption is cleared for other
    // types, as the label would otherwise keep the text of the row before.
    lblSection->SetCaption(type.compare(QLatin1String("FertRec"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("Fertiliser").toUpper() + QStringLiteral(" :")
                           : type.compare(QLatin1String("CropRec"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("Crop").toUpper() + QStringLiteral(" :")
                               : QString());
    return true;
}

namespace ChemSprayWorkSheet {

// A job number of 0 or less is ignored without a message.
void PreviewPlannedEventWorkSheet(int JobNo, bool PagePerArea, bool HideCropNames, bool ManagementGroups)
{
    if (JobNo <= 0)
        return;
    auto form = T_StdListingForm::Create<TPlannedEventWorkForm>(JobNo, PagePerArea, HideCropNames, ManagementGroups);
    Global::BeginBusyCursor();
    {
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        // Opened before Preview, because QRStartReport and the bands read from this query and
        // treat a closed one as empty.
        dbUtil::SafeOpenDataset(form->Qry);
    }
    // The cursor is back to normal before the preview appears, so the user does not read the sheet
    // under a busy cursor.
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace ChemSprayWorkSheet
