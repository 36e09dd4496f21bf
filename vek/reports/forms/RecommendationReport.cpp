/*
 * Prints recommendations, for one job or for the jobs between two dates, and holds the date-span
 * dialog and the spray order defaults dialog. The preview functions create TPdkYearRecRpt with its
 * options, give it a query and open that query before the preview starts. As the report runs,
 * JobHeader works out the state of the current job (ChemJob, TotalJobArea, the band and config
 * percentages, the text lines), and the later bands rely on it. DetailsBeforePrint then fills one
 * row at a time. The date-span dialog ends in the same report, while the spray order dialog only
 * loads and saves its values.
 */
#include "vek/reports/forms/RecommendationReport.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovcont/ovTimePicker.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/report/QRPrepared.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/ClientData.h"
#include "vek/db/Context.h"
#include "vek/db/Country.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/records/PadGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// At least one digit before the point and up to three after it: 2.5 prints as 2.5, and 0.12345 as
// 0.123.
const QString QtyMask = QStringLiteral("#########0.###");

// A memo of fixed width that wraps its text and stretches downwards. The height of 17 is one line
// to start from.
TQRMemo *Memo(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width)
{
    auto *m = new TQRMemo(Band, Name);
    m->SetBounds(Left, Top, Width, 17);
    m->SetAutoSize(false);
    m->SetAutoStretch(true);
    m->SetWordWrap(true);
    return m;
}

bool Horticulture()
{
    // The entry can be empty when nothing has registered the flag, which counts as no
    // horticulture.
    const auto &hort = Registry::Entry<ClientData::THorticultureFlag>();
    return hort && hort();
}

// Country 0 names its nozzles by their droplet size.
bool DropletSizeCountry()
{
    // With no country object the answer is also true, so the droplet size wording is the default.
    const TCountry *country = Country::CountryObject();
    return !country || country->IsCountry(0);
}

// Opens a query on the current data with its values bound by name. The callers test Active()
// before Eof(), so a query that did not open simply gives no rows.
std::unique_ptr<TovQuery> Rows(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetSQL(SQL);
    dbUtil::BindValues(*q, Values);
    dbUtil::SafeOpenDataset(q.get());
    return q;
}

QString ClientInfo(int Kind)
{
    QString text;
    Global::ReadCurrentClientInfo(Kind, text);
    return text.trimmed();
}

} // namespace

// ---- The report

TPdkYearRecRpt::TPdkYearRecRpt(const Recommendations::TOptions &Options_)
    : T_StdListingForm(QStringLiteral("Paddock Recommendations")), Options(Options_)
{
    // The query is only prepared here; its SQL comes later, from Preview.
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    // These bands of the base listing are switched off, because this report draws its own headings
    // in QRGroup2, PdkGroup and their child bands.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(ColHead), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Summary)})
        b->SetEnabled(false);
    QRTitle->SetEnabled(false);
    QRLabel22->SetEnabled(false);
    QRLabel23->SetEnabled(false);
    const int W = Details->Width();
    QFont bold = QRPaint::DefaultFont();
    bold.setBold(true);

    // The job's header: title, recommendation number and the client's details.
    QRGroup2->SetExpression(QStringLiteral("JobNo"));
    // 79 leaves room for the title and three lines of client details. JobHeader lowers it when
    // those are not printed.
    QRGroup2->SetHeight(79);
    lblTitle = AddLabel(QRGroup2, QStringLiteral("lblTitle"), QString(), 0, 0, W - 230);
    QFont big = bold;
    big.setPointSizeF(14);
    lblTitle->SetFont(big);
    lblTitle->SetHeight(24);
    lblTitle->SetAutoSize(false);
    lblRecNo = AddLabel(QRGroup2, QStringLiteral("lblRecNo"), QString(), W - 225, 4, 225);
    lblRecNo->SetAlignment(taRightJustify);
    lblRecNo->SetFont(bold);
    lblClient = AddLabel(QRGroup2, QStringLiteral("lblClient"), QString(), 0, 28, 330);
    lblContact = AddLabel(QRGroup2, QStringLiteral("lblContact"), QString(), 0, 44, 330);
    lblEmail = AddLabel(QRGroup2, QStringLiteral("lblEmail"), QString(), 0, 60, 330);
    lblAddress = AddLabel(QRGroup2, QStringLiteral("lblAddress"), QString(), 340, 28, W - 340);
    lblPhone = AddLabel(QRGroup2, QStringLiteral("lblPhone"), QString(), 340, 44, W - 340);
    // JobHeader must run before the other bands of the job: it sets the fields and the heights
    // they use.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { JobHeader(); };

    QRChildBand1 = new TQRChildBand(&QR, QStringLiteral("QRChildBand1"));
    QRChildBand1->SetParentBand(QRGroup2);
    QRChildBand1->SetHeight(22);
    AddLabel(QRChildBand1, QStringLiteral("lblFarmPdk"), QStringLiteral("Farm / Paddock:"), 0, 2, 100)->SetFont(bold);
    memFarmPdk = Memo(QRChildBand1, QStringLiteral("memFarmPdk"), 100, 2, 300);
    AddLabel(QRChildBand1, QStringLiteral("lblCrop"), QStringLiteral("Crop:"), 410, 2, 40)->SetFont(bold);
    memCrop = Memo(QRChildBand1, QStringLiteral("memCrop"), 450, 2, W - 450);
    // The child band takes the lines JobHeader has collected. They sit in their own band so that
    // the memos can stretch when a job has many paddocks.
    QRChildBand1->BeforePrint = [this](TQRCustomBand *, bool &) {
        memFarmPdk->SetLines(FarmPdkLines);
        memCrop->SetLines(CropLines);
    };

    // The heading: timing, then the recommendations with the spraying instructions.
    PdkGroup->SetExpression(QStringLiteral("JobNo"));
    PdkGroup->Frame().DrawTop = true;
    lblRecheckCap = AddLabel(PdkGroup, QStringLiteral("lblRecheckCap"), QStringLiteral("Re-Check Date:"), 0, 2, 90);
    lblRecheck = AddLabel(PdkGroup, QStringLiteral("lblRecheck"), QString(), 92, 2, 100);
    lblTimingCap = AddLabel(PdkGroup, QStringLiteral("lblTimingCap"), QStringLiteral("Timing: "), 240, 2, 50);
    lblTheDate = AddLabel(PdkGroup, QStringLiteral("lblTheDate"), QString(), 292, 2, 80);
    lblTo = AddLabel(PdkGroup, QStringLiteral("lblTo"), QStringLiteral("- to - "), 374, 2, 40);
    lblEndDate = AddLabel(PdkGroup, QStringLiteral("lblEndDate"), QString(), 416, 2, 80);
    lblStageCap = AddLabel(PdkGroup, QStringLiteral("lblStageCap"), QStringLiteral("Crop Stage:"), 0, 20, 90);
    lblStage = AddLabel(PdkGroup, QStringLiteral("lblStage"), QString(), 92, 20, 300);
    lblRecommendations =
        AddLabel(PdkGroup, QStringLiteral("lblRecommendations"), QStringLiteral("RECOMMENDATIONS"), 0, 38, 200);
    lblRecommendations->SetFont(bold);
    memInstructions = Memo(PdkGroup, QStringLiteral("memInstructions"), 0, 56, W);
    // Without timing the dates and the crop stage are switched off and the rest moves up: the
    // RECOMMENDATIONS line goes from top 38 to top 2, and the instructions follow 3 below it. This
    // happens once, so TimingInfo must be known when the report is constructed.
    if (!Options.TimingInfo) {
        for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{lblRecheckCap, lblRecheck, lblTimingCap, lblTheDate,
                                                                    lblTo, lblEndDate, lblStageCap, lblStage})
            p->SetEnabled(false);
        lblRecommendations->SetTop(lblTimingCap->Top());
        memInstructions->SetTop(lblRecommendations->Top() + lblRecommendations->Height() + 3);
    }
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { Heading(); };

    ChildBand1 = new TQRChildBand(&QR, QStringLiteral("ChildBand1"));
    ChildBand1->SetParentBand(PdkGroup);
    ChildBand1->SetHeight(36);
    ChildBand1->Frame().DrawBottom = true;
    // Column headings are of fixed width, so a long caption cannot grow into the next column.
    // Their left edges match those of the cells in the Details band and must be moved together
    // with them.
    const auto head = [&](const QString &Name, const QString &Caption, int Left, int Top, int Width) {
        TQRLabel *l = AddLabel(ChildBand1, Name, Caption, Left, Top, Width);
        l->SetFont(bold);
        l->SetAutoSize(false);
        return l;
    };
    headActions = head(QStringLiteral("headActions"), QStringLiteral("Advised Actions"), 12, 2, 150);
    headTargets = head(QStringLiteral("headTargets"), QStringLiteral("Spray Targets"), 167, 2, 138);
    headRateInfo = head(QStringLiteral("headRateInfo"), QStringLiteral("Rate Information "), 310, 2, 150);
    headRate = head(QStringLiteral("headRate"), QStringLiteral("Rate"), 310, 18, 60);
    headPer100Water = head(QStringLiteral("headPer100Water"), QStringLiteral("% of Water"), 465, 2, 110);
    headPer100 = head(QStringLiteral("headPer100"), QString(), 465, 18, 110);
    headCF = head(QStringLiteral("headCF"), QStringLiteral("C.F."), 580, 2, 40);
    headTotal = head(QStringLiteral("headTotal"), QStringLiteral("Total Qty"), 625, 2, W - 625);
    headTotal->SetAlignment(taRightJustify);

    // One advised action.
    Details->SetHeight(17);
    // The columns are laid out for a job without chemicals: the label at 12 and the item at 155.
    // For a chemical job JobHeader moves the item to 12, where it ends at 162, just before the
    // targets at 167.
    cellApplied = AddLabel(Details, QStringLiteral("cellApplied"), QString(), 0, 1, 10);
    txtLabel1 = AddDBText(Details, QStringLiteral("txtLabel1"), QStringLiteral("Label1"), 12, 1, 140);
    txtItem = AddDBText(Details, QStringLiteral("txtItem"), QStringLiteral("Item"), 155, 1, 150);
    memTargets = Memo(Details, QStringLiteral("memTargets"), 167, 1, 138);
    cellRate = AddLabel(Details, QStringLiteral("cellRate"), QString(), 310, 1, 60);
    cellUnit = AddLabel(Details, QStringLiteral("cellUnit"), QString(), 372, 1, 88);
    cellPer100 = AddLabel(Details, QStringLiteral("cellPer100"), QString(), 465, 1, 110);
    cellCF = AddLabel(Details, QStringLiteral("cellCF"), QString(), 580, 1, 40);
    cellTotal = AddLabel(Details, QStringLiteral("cellTotal"), QString(), 625, 1, W - 625);
    // Right alignment needs a fixed width; an auto-sized label would shrink to its text and lose
    // the common right edge.
    for (TQRLabel *l : {cellRate, cellTotal}) {
        l->SetAutoSize(false);
        l->SetAlignment(taRightJustify);
    }
    // The active ingredients stand below the row's first line, so the band must be made higher
    // when there are any; DetailsBeforePrint does that.
    memActives = Memo(Details, QStringLiteral("memActives"), 12, 17, 290);
    Details->BeforePrint = [this](TQRCustomBand *, bool &Print) { Print = DetailsBeforePrint(); };

    // The job's footer: its notes.
    Footer->SetHeight(24);
    // memComments gets its text in JobHeader, well before the footer prints.
    AddLabel(Footer, QStringLiteral("lblComments"), QStringLiteral("Comments"), 0, 3, 70)->SetFont(bold);
    memComments = Memo(Footer, QStringLiteral("memComments"), 75, 3, W - 75);
    memComments->SetHeight(16);

    PageFooter->SetHeight(40);
    lblLegend = AddLabel(PageFooter, QStringLiteral("lblLegend"),
                         QStringLiteral("* Indicates that this recommendation has already been applied."), 0, 22, W);
}

void TPdkYearRecRpt::FormCreate()
{
    // The base has to build the form first, since the logo's picture is tested afterwards. With no
    // picture the title band would only leave a gap.
    T_StdListingForm::FormCreate();
    // The title is the job header's; the title band carries the logo only.
    if (QRReportLogo->Picture().isNull())
        Title->SetEnabled(false);
}

// Gives an empty string for a closed query or a column it lacks, as well as for empty text.
// Callers can therefore convert straight away: a missing JobNo becomes 0.
QString TPdkYearRecRpt::Field(const QString &Name) const
{
    TField *f = Qry->Active() ? Qry->FindField(Name) : nullptr;
    return f ? f->AsString() : QString();
}

void TPdkYearRecRpt::QRStartReport()
{
    // Runs at the start of each preparation, and a report may be prepared more than once. Clearing
    // the product cache makes a new run read the products again.
    T_StdListingForm::QRStartReport();
    memComments->SetLines({});
    Consumables.clear();
    // Every preparation starts at the first job: between dates only it carries the full header.
    if (BetweenDates) {
        // An empty JobCondition is how JobHeader recognises the first job. For a single job the
        // condition was set by PreviewRecommendationReport and must stay, or the areas query would
        // have no condition.
        JobCondition.clear();
        ConditionValues.clear();
    }
}

// Works out what belongs to the whole job and sets the bands up for it. Whatever it changes has to
// be set for every job, in both directions, because the same labels and bands serve the next job.
void TPdkYearRecRpt::JobHeader()
{
    const int job = Field(QStringLiteral("JobNo")).toInt();
    // 1.-2.
    ChemJob = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT JobNo FROM ChemRecs WHERE JobNo = %1").arg(job), -999,
                                      dbUtil::CurrentDataAlias) > 0;
    // ChemJob is true if the job has at least one row in ChemRecs; the query's default of -999
    // fails the test. It decides the layout of the whole job, even for rows that come from other
    // tables.
    const bool hort = Horticulture();
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{headPer100Water, headPer100, cellPer100})
        p->SetEnabled(ChemJob);
    headCF->SetEnabled(ChemJob && hort);
    // 3.
    bool full = true;
    // Between dates only the first job carries the title and the client details. With jobs 12 and
    // 15, job 12 finds the condition empty and gets height 79, then sets the condition to (JobNo =
    // 12); job 15 finds it filled and gets 27. The condition is replaced for each job because the
    // areas query below uses it.
    if (BetweenDates) {
        full = JobCondition.isEmpty();
        QRGroup2->SetHeight(full ? 79 : 27);
        JobCondition = QStringLiteral("(JobNo = %1)").arg(job);
    }
    lblTitle->SetEnabled(full);
    // 4.
    const bool contact = Options.ContactInfo && full;
    for (TQRLabel *l : {lblClient, lblContact, lblAddress, lblPhone, lblEmail})
        l->SetEnabled(contact);
    // The client's details are read again when they are to be printed. Missing parts leave their
    // separators standing.
    if (contact) {
        lblClient->SetCaption(QStringLiteral("Client: ") + ClientInfo(1));
        lblContact->SetCaption(QStringLiteral("Contact: ") + ClientInfo(11) + QLatin1Char(' ') + ClientInfo(12));
        lblAddress->SetCaption(ClientInfo(4) + QStringLiteral("  ") + ClientInfo(5) + QLatin1Char(' ') + ClientInfo(6) +
                               QStringLiteral("    ") + ClientInfo(7));
        lblPhone->SetCaption(QStringLiteral("T") + QStringLiteral(":") + ClientInfo(8) + QStringLiteral(" |  ") +
                             QStringLiteral("F") + QStringLiteral(":") + ClientInfo(9) + QStringLiteral(" |  ") +
                             QStringLiteral("M") + QStringLiteral(":") + ClientInfo(10));
        lblEmail->SetCaption(ClientInfo(3));
    } else if (!Options.ContactInfo) {
        // With contact details switched off the band shrinks to the title line, also for the first
        // job, and overrides the height set above.
        QRGroup2->SetHeight(25);
    }
    // 5.
    FarmPdkLines.clear();
    // These start empty for each job; otherwise the paddocks and the area of the previous job
    // would be added to this one.
    CropLines.clear();
    TotalJobArea = 0;
    // Set before the query is read, so a job without area rows still prints the plain report title
    // and a blank number, not those of the job before.
    lblTitle->SetCaption(Caption());
    lblRecNo->SetCaption(QString());
    // The job's areas: its records' areas, each once (the areas view's rows), read from the records' view so that
    // the job's condition reaches the record tables' indexes.
    auto areas = Rows(QStringLiteral("SELECT Farm, Pdk, PdkID, [Year], CropCode, CropName, Variety, PABRName, JobArea "
                                     "FROM AllRecommendationsWithCrops3 WHERE ") +
                          JobCondition + QStringLiteral(" ORDER BY Farm, Pdk, CropCode"),
                      ConditionValues);
    const QString unit = Global::GetAreaUnitShortName();
    struct TArea {
        QString Key, Farm, Pdk, Crop, Variety;
        double Area = 0;
    };
    std::vector<TArea> found;
    for (; areas->Active() && !areas->Eof(); areas->Next()) {
        const auto text = [&areas](const char *Name) { return areas->FieldByName(QLatin1String(Name))->AsString(); };
        // Season and recommendation number come from the first row, that is, the first by farm,
        // paddock and crop.
        if (found.empty()) {
            lblTitle->SetCaption(Caption() + QStringLiteral(" - ") + QStringLiteral("Season") + QStringLiteral(": ") +
                                 text("Year"));
            lblRecNo->SetCaption(QStringLiteral("Recommendation") + QStringLiteral(" #: ") + text("PABRName"));
        }
        // An area is a paddock, season and crop together. The separator keeps the parts apart:
        // without it 1 and 12 would make the same key as 11 and 2.
        const QString key = text("PdkID") + QLatin1Char('|') + text("Year") + QLatin1Char('|') + text("CropCode");
        const double area = areas->FieldByName(QStringLiteral("JobArea"))->AsFloat();
        // The view has a row for each record of the job, so an area turns up once for every
        // product. The largest JobArea is kept and not the sum: rows of 40 and 38.5 for one area
        // give 40, not 78.5.
        auto at = std::find_if(found.begin(), found.end(), [&key](const TArea &A) { return A.Key == key; });
        if (at == found.end())
            found.push_back({key, text("Farm"), text("Pdk"), text("CropName"), text("Variety"), area});
        else
            at->Area = std::max(at->Area, area);
    }
    for (const TArea &a : found) {
        FarmPdkLines << a.Farm.trimmed() + QStringLiteral(" / ") + a.Pdk + QStringLiteral("  [") +
                            SysUtils::FloatToStr(a.Area) + unit + QLatin1Char(']');
        // An area without a crop adds no line, so the crop lines need not stand beside their
        // paddocks one for one.
        if (!a.Crop.trimmed().isEmpty())
            CropLines << a.Crop.trimmed() + QStringLiteral(" / ") + a.Variety;
        // The sum over the different areas, for example 40 + 25.5 = 65.5. The total water and the
        // row totals are both worked out from it.
        TotalJobArea += a.Area;
    }
    // 6.
    QString notes;
    PadGlobals::GetJobNotesText(job, notes);
    // Splitting an empty string gives one empty line, not an empty list, hence the test.
    memComments->SetLines(notes.isEmpty() ? QStringList() : notes.split(QLatin1Char('\n')));
    for (TQRPrintable *p : std::initializer_list<TQRPrintable *>{memInstructions, memTargets, headTotal, cellTotal})
        p->SetEnabled(ChemJob);
    // Back to 100 before the early return below, so a job without percentages does not take over
    // those of the job before.
    BandPC = ConfigPC = 100;
    // 7.-8.
    txtLabel1->SetEnabled(!ChemJob);
    // A chemical job has no label column, so the item takes its place and leaves room for the
    // targets. The other branch moves it back for a following job without chemicals.
    txtItem->SetLeft(ChemJob ? txtLabel1->Left() : 155);
    txtItem->SetWidth(150);
    // The targets column needs both a chemical job and the option, which replaces the plain
    // ChemJob setting made for memTargets a few lines above.
    memTargets->SetEnabled(ChemJob && Options.ChemTargets);
    headTargets->SetEnabled(ChemJob && Options.ChemTargets);
    memInstructions->SetLines({});
    // Without chemicals there are no spraying instructions: the memo gets no height and the rest
    // is skipped. Such a job's machines are printed as ordinary rows instead.
    if (!ChemJob) {
        memInstructions->SetHeight(0);
        PdkGroup->SetHeight(50);
        return;
    }
    memInstructions->SetHeight(17);
    PdkGroup->SetHeight(memInstructions->Top() + 19);
    headPer100->SetCaption(Units::UseMetricUnits ? QStringLiteral("Per 100L") : QStringLiteral("Per 100gl"));
    headRate->SetCaption(QStringLiteral("Rate"));
    QStringList pieces;
    // The job's machines (of the records' view: its rows of a machine are the same in both views).
    QString machines = QStringLiteral("SELECT DISTINCT Item FROM AllRecommendationsWithCrops3 WHERE (TableName = "
                                      "'MachRecs') AND (JobNo = %1)")
                           .arg(job);
    // The paddock name is bound as a value and not put into the text, so a quote in a name cannot
    // break the SQL. With no name given the machines of the whole job are listed.
    dbUtil::TBoundValues values;
    if (!PdkName.isEmpty()) {
        machines += QStringLiteral(" AND (Pdk = :PdkName) ");
        values.append({QStringLiteral("PdkName"), PdkName});
    }
    for (auto q = Rows(machines + QStringLiteral(" ORDER BY Item"), values); q->Active() && !q->Eof(); q->Next())
        pieces << q->FieldByName(QStringLiteral("Item"))->AsString();
    const QString litre = Global::GetVolumeUnitShortName();
    TField *water = Qry->FindField(QStringLiteral("WaterRate"));
    // A null water rate prints no piece at all, whereas a rate of 0 is printed.
    if (water && !water->IsNull()) {
        QString piece = QStringLiteral("Water Rate") + QStringLiteral(" : ") + water->AsString() +
                        QString(Global::GetPerAreaFormat()).replace(QStringLiteral("%s"), litre);
        // The total is the job's area times the rate, rounded to two decimals: 65.5 at a rate of
        // 80 gives 5240. TotalJobArea must be complete by now, which is why the areas are read
        // first.
        if (Options.TotalWater)
            piece += QStringLiteral("  ") + QStringLiteral("Total =") +
                     SysUtils::FloatToStr(Global::RoundToDecimals(2, TotalJobArea * water->AsFloat())) + litre;
        pieces << piece;
    }
    const QString nozzle = Field(QStringLiteral("Nozzle")).trimmed();
    if (!nozzle.isEmpty())
        pieces << (DropletSizeCountry() ? QStringLiteral("Nozzle/ASAE Droplet Size : ")
                                        : QStringLiteral("Nozzle") + QStringLiteral(" : ")) +
                      nozzle;
    const QString pressure = Field(QStringLiteral("Pressure")).trimmed();
    if (!pressure.isEmpty())
        pieces << QStringLiteral("Pressure") + QStringLiteral(" : ") + pressure;
    // A missing column, an empty speed or 0 prints nothing.
    if (TField *speed = Qry->FindField(QStringLiteral("GroundSpd")); speed && speed->AsInteger() > 0)
        pieces << QStringLiteral("Ground Speed") + QStringLiteral(" : ") + speed->AsString();
    // The pieces are joined into the first line; the percentages follow, each on a line of its
    // own.
    QStringList lines{Recommendations::JoinInstructions(pieces)};
    // Values of 0, below 0 or exactly 100 leave the variable at 100 and print nothing, since they
    // do not change the amount. A band of 50 stores 50 and adds the line Band % : 50, and
    // DetailsBeforePrint passes it on to the row total.
    const auto percentage = [&](const char *Name, const QString &Caption, double &Into) {
        TField *f = Qry->FindField(QLatin1String(Name));
        const int value = f ? f->AsInteger() : 0;
        if (value > 0 && value != 100) {
            Into = f->AsFloat();
            lines << Caption + QStringLiteral(" : ") + f->AsString();
        }
    };
    percentage("BandPC", QStringLiteral("Band %"), BandPC);
    percentage("ConfigPC", QStringLiteral("Config %"), ConfigPC);
    memInstructions->SetLines(lines);
}

// Fills the timing lines from the query's current row. Without timing the band takes a fixed
// height of 42, whatever JobHeader gave it.
void TPdkYearRecRpt::Heading()
{
    if (!Options.TimingInfo) {
        PdkGroup->SetHeight(42);
        return;
    }
    // A null date becomes an empty caption; converting it would print the date that stands for
    // zero.
    const auto date = [this](const char *Name) {
        TField *f = Qry->FindField(QLatin1String(Name));
        return f && !f->IsNull() ? SysUtils::DateToStr(f->AsDateTime()) : QString();
    };
    TField *recheck = Qry->FindField(QStringLiteral("HasRecheckDate"));
    // Caption and date go on and off together, so no heading is left without its date.
    const bool hasRecheck = recheck && recheck->AsBoolean();
    lblRecheckCap->SetEnabled(hasRecheck);
    lblRecheck->SetEnabled(hasRecheck);
    lblRecheck->SetCaption(date("StartOrRecheckedDate"));
    lblTheDate->SetCaption(date("TheDate"));
    lblEndDate->SetCaption(date("EndDate"));
    lblStage->SetCaption(Field(QStringLiteral("GrowthStage")));
}

// Looks a product up once per preparation and keeps the result, as the same product often comes
// back on many rows. The reference points into the cache, so use it before the next call, which
// may insert another entry.
const TPdkYearRecRpt::TConsumable &TPdkYearRecRpt::ConsumableOf(const QString &Item)
{
    if (auto at = Consumables.constFind(Item); at != Consumables.constEnd())
        return *at;
    TConsumable c;
    const dbUtil::TBoundValues name{{QStringLiteral("Item"), Item}};
    auto type = Rows(QStringLiteral("SELECT DefaultRateType FROM Consumables WHERE Consumable = :Item"), name);
    // A product that is not in Consumables counts as not per 100, and that answer is cached as
    // well.
    c.Per100 = type->Active() && !type->Eof() && type->Fields()[0]->AsInteger() == 1;
    if (Options.Actives) {
        // The units are joined with LEFT JOIN, so an ingredient without a unit is still listed. A
        // quantity of 360 with the units g and L begins its line with 360g/L, followed by the name
        // of the ingredient.
        auto q = Rows(QStringLiteral("SELECT ConsumablesActiveIngredients.Quantity, Num.Unit AS NumeratorUnit, Den.Unit "
                                     "AS DenominatorUnit, Actives.Active FROM (((ConsumablesActiveIngredients INNER JOIN "
                                     "Actives ON ConsumablesActiveIngredients.ActiveID = Actives.ActiveID) INNER JOIN "
                                     "Consumables ON ConsumablesActiveIngredients.ConID = Consumables.ConID) LEFT JOIN "
                                     "Units AS Num ON ConsumablesActiveIngredients.NumeratorUnitID = Num.UnitID) LEFT "
                                     "JOIN Units AS Den ON ConsumablesActiveIngredients.DenominatorUnitID = Den.UnitID "
                                     "WHERE Consumables.Consumable = :Item ORDER BY Actives.Active"),
                      name);
        for (; q->Active() && !q->Eof(); q->Next())
            c.Actives << q->FieldByName(QStringLiteral("Quantity"))->AsString() +
                             q->FieldByName(QStringLiteral("NumeratorUnit"))->AsString() + QLatin1Char('/') +
                             q->FieldByName(QStringLiteral("DenominatorUnit"))->AsString() + QLatin1Char(' ') +
                             q->FieldByName(QStringLiteral("Active"))->AsString();
    }
    return *Consumables.insert(Item, c);
}

// Fills the cells for the query's current row; a result of false leaves the row out of the print.
// It depends on JobHeader having run for the same job.
bool TPdkYearRecRpt::DetailsBeforePrint()
{
    // 1.
    const QString table = Field(QStringLiteral("TableName"));
    const bool machine = table == QLatin1String("MachRecs");
    // The labels are shared by all rows, so each is emptied or reset first. Otherwise a fertiliser
    // row after a chemical row would still show its per-100 value and targets.
    cellPer100->SetCaption(QString());
    cellTotal->SetCaption(QString());
    cellApplied->SetCaption(QStringLiteral(" "));
    memTargets->SetLines({});
    memActives->SetLines({});
    cellRate->SetEnabled(!machine);
    cellUnit->SetEnabled(!machine);
    cellCF->SetEnabled(headCF->Enabled());
    cellCF->SetCaption(Field(QStringLiteral("ConcentrationFactor")));
    TField *rate = Qry->FindField(QStringLiteral("Rate"));
    // Null is kept apart from 0: a row without a rate has an empty cell, while a rate of 0 prints
    // as 0. RowTotal receives the same distinction.
    const QVariant rateValue = rate && !rate->IsNull() ? QVariant(rate->AsFloat()) : QVariant();
    cellRate->SetCaption(rateValue.isNull() ? QString() : SysUtils::FormatFloat(QtyMask, rateValue.toDouble()));
    // 2.
    if (ChemJob && machine)
        return false;
    // 3.
    const QString unit = Field(QStringLiteral("Unit"));
    // The per-100 value, the targets and the actives are for chemical rows; other rows of the same
    // job skip this and keep the emptied cells.
    if (ChemJob && table == QLatin1String("ChemRecs")) {
        const QString item = Field(QStringLiteral("Item"));
        const dbUtil::TBoundValues name{{QStringLiteral("Item"), item}};
        const TConsumable &consumable = ConsumableOf(item);
        const bool per100 = consumable.Per100;
        // A product shows either its per-100 value or its rate with the unit, not both. The choice
        // follows the product's default rate type, not the row.
        cellPer100->SetEnabled(per100);
        cellRate->SetEnabled(!per100);
        cellUnit->SetEnabled(!per100);
        // A missing water percentage, rate or water rate goes in as 0.
        const double value = Recommendations::Per100(Horticulture(), Field(QStringLiteral("PCWater")).toDouble(),
                                                     rateValue.toDouble(), Field(QStringLiteral("WaterRate")).toDouble());
        // A value of 0.5 with the unit L prints as 0.5 L/100 followed by the volume unit. The
        // caption is set for every chemical row, but the cell is switched off unless the product
        // is per 100.
        cellPer100->SetCaption(SysUtils::FormatFloat(QtyMask, value) + QLatin1Char(' ') + unit + QStringLiteral("/100") +
                               Global::GetVolumeUnitShortName());
        const QString job = Field(QStringLiteral("JobNo"));
        if (Options.ChemTargets) {
            QStringList lines;
            // The same product can have a record for each area of the job, so DISTINCT prints a
            // target with the same result once. A target with two different results has two lines.
            // The product is matched by name, as the report's row is.
            auto q = Rows(QStringLiteral("SELECT DISTINCT TargetsList.ItemName, ChemRecsTgt.Result FROM ((ChemRecsTgt "
                                         "INNER JOIN ChemRecs ON (ChemRecsTgt.ClientID = ChemRecs.ClientID) AND "
                                         "(ChemRecsTgt.ChemRecsKey = ChemRecs.ChemRecsKey)) INNER JOIN TargetsList ON "
                                         "ChemRecsTgt.TargetID = TargetsList.ItemID) INNER JOIN Consumables ON "
                                         "ChemRecs.ConID = Consumables.ConID WHERE (ChemRecs.JobNo = %1) AND "
                                         "(Consumables.Consumable = :Item) ORDER BY TargetsList.ItemName")
                              .arg(job.toInt()),
                          name);
            for (; q->Active() && !q->Eof(); q->Next())
                lines << q->FieldByName(QStringLiteral("ItemName"))->AsString() + QStringLiteral(" : ") +
                             q->FieldByName(QStringLiteral("Result"))->AsString();
            memTargets->SetLines(lines);
        }
        if (Options.Actives)
            memActives->SetLines(consumable.Actives);
    }
    // 4.-7.
    Details->SetHeight(memActives->Lines().isEmpty() ? 17 : 26);
    // The total uses the area and percentages of the whole job. It is worked out for other jobs
    // too, but JobHeader has switched the cell off there.
    cellTotal->SetCaption(Recommendations::RowTotal(rateValue, TotalJobArea, BandPC, ConfigPC));
    TField *applied = Qry->FindField(QStringLiteral("Applied"));
    if (applied && applied->AsBoolean())
        cellApplied->SetCaption(QStringLiteral("*"));
    // With rate type 1 the unit is put into the per-area format in place of its %s. An empty unit
    // is left empty, as the format alone would print a bare per-area ending.
    cellUnit->SetCaption(Field(QStringLiteral("RateType")).toInt() == 1 && !unit.isEmpty()
                             ? QString(Global::GetPerAreaFormat()).replace(QStringLiteral("%s"), unit)
                             : unit);
    return true;
}

// ---- The date-span dialog

TRep_Pick2Dates::TRep_Pick2Dates(QWidget *Parent) : T_ReportSelector(Parent)
{
    // Builds the option boxes on top of the base selector and ticks them from the stored options.
    // The page break box is not among those options, so it starts unticked each time.
    setObjectName(QStringLiteral("Rep_Pick2Dates"));
    setWindowTitle(QStringLiteral("Choose the Report Date Span"));
    SelectorKind = 4;
    grpOptions = new QGroupBox(QStringLiteral("Report Options"), pnlBack);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    auto *v = new QVBoxLayout(grpOptions);
    const auto box = [&](const char *Name, const char *Caption) {
        auto *b = new QCheckBox(QString::fromLatin1(Caption), grpOptions);
        b->setObjectName(QString::fromLatin1(Name));
        v->addWidget(b);
        return b;
    };
    cbActives = box("cbActives", "Display Chemical Active Ingredients?");
    cbTotalWater = box("cbTotalWater", "Display Total Water Required?");
    cbTargets = box("cbTargets", "Display Chemical Targets? ");
    cbContactInfo = box("cbContactInfo", "Display Client Contact Details?");
    cbTimingInfo = box("cbTimingInfo", "Display Job Timing Information?");
    cbReportLogo = box("cbReportLogo", "Display  Report Logo?");
    cbPageBreak = box("cbPageBreak", "Start Each Recommendation on a New Page");
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // The button is a child of the date group, so it is shown, hidden and placed together with it.
    btnToday = new QPushButton(QStringLiteral("Today"), grpDateSelection);
    btnToday->setObjectName(QStringLiteral("btnToday"));
    connect(btnToday, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            // The whole part of a TDateTime is the day, so floor drops the time and both ends of
            // the span become the same date.
            const TDateTime today = std::floor(dbUtil::GetCurrentDateTime());
            DatePanel1->SetFromDate(today);
            DatePanel1->SetToDate(today);
        });
    });
    const Recommendations::TOptions o = Recommendations::ReadOptions();
    cbActives->setChecked(o.Actives);
    cbTotalWater->setChecked(o.TotalWater);
    cbTargets->setChecked(o.ChemTargets);
    cbContactInfo->setChecked(o.ContactInfo);
    cbTimingInfo->setChecked(o.TimingInfo);
    cbReportLogo->setChecked(o.ReportLogo);
    // The box keeps its stored tick even when it is disabled, so reading isChecked alone does not
    // tell whether a logo may be printed.
    cbReportLogo->setEnabled(ProgramOptions::Flags().ReportLogo);
    TheStory->setText(QStringLiteral("This report prints every recommendation dated between the two dates."));
}

void TRep_Pick2Dates::FormCreate()
{
    // The base fills in its own title and kind, so both are set after it.
    T_ReportSelector::FormCreate();
    SelectorKind = 4;
    ReportTitle->setText(QStringLiteral("All Recommendations Between Two Dates"));
    // The dates alone: the lists, seasons and styles play no part.
    GrpReportDateType->SetItemIndex(1);
    for (QWidget *w : std::initializer_list<QWidget *>{grpReport, grpSelect_1, pcPaddocks, grpSelect_2, GrpReportDateType,
                                                       grpYearSelection, FullorSummary, btnSelectFarm})
        w->hide();
    // Shown and enabled explicitly, since the dates are the one selection this dialog has left.
    grpDateSelection->show();
    grpDateSelection->setEnabled(true);
    ArrangeSelectionControls();
}

void TRep_Pick2Dates::FormShow()
{
    T_ReportSelector::FormShow();
    // The base shows its area lists again as it fills them: none of them is this dialog's.
    for (QWidget *w : std::initializer_list<QWidget *>{grpSelect_2, pcPaddocks, grpYearSelection})
        w->hide();
    grpDateSelection->show();
    ArrangeSelectionControls();
}

void TRep_Pick2Dates::ArrangeSelectionControls()
{
    // The base places its controls first, and the positions below then override it. The layout
    // runs from several places, so it has to give the same result however often it is called.
    T_ReportSelector::ArrangeSelectionControls();
    if (!grpOptions)
        return; // the base's design is still being made
    grpDateSelection->setGeometry(8, 58, 330, 210);
    // Relative to the date group: with its size of 330 by 210 the button lands at 240, 176, in the
    // lower right corner.
    btnToday->setGeometry(grpDateSelection->width() - 90, grpDateSelection->height() - 34, 80, 26);
    grpOptions->setGeometry(344, 58, 368, 210);
    grpSelect_2->hide();
}

// Collects the ticks as they are, also that of the disabled logo box; btDoItClick deals with that
// case.
Recommendations::TOptions TRep_Pick2Dates::Chosen() const
{
    Recommendations::TOptions o;
    o.Actives = cbActives->isChecked();
    o.TotalWater = cbTotalWater->isChecked();
    o.ChemTargets = cbTargets->isChecked();
    o.ContactInfo = cbContactInfo->isChecked();
    o.TimingInfo = cbTimingInfo->isChecked();
    o.ReportLogo = cbReportLogo->isChecked();
    return o;
}

void TRep_Pick2Dates::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const Recommendations::TOptions o = Chosen();
    // Stored before the preview, so the choice is kept even if the report fails or is empty.
    Recommendations::WriteOptions(o);
    // A logo box the program has switched off turns no logo on.
    auto &flags = ProgramOptions::Flags();
    // The logo flag belongs to the whole program, so it is changed for this one report and then
    // put back. The guard restores it after the preview, also when an exception leaves the method.
    const bool logo = flags.ReportLogo;
    flags.ReportLogo = o.ReportLogo && cbReportLogo->isEnabled();
    const auto restore = qScopeGuard([&flags, logo] { flags.ReportLogo = logo; });
    RecommendationReport::PreviewRecommendationsBetweenDates(cbPageBreak->isChecked(), o.ChemTargets, o.TimingInfo,
                                                             from, to, o.ReportLogo, o.ContactInfo, o.Actives,
                                                             o.TotalWater);
}

// ---- Spray order defaults

TSprayOrderDefaults::TSprayOrderDefaults(QWidget *Parent) : QDialog(Parent)
{
    // Builds the dialog in code, without values. Preview has no handler yet:
    // ShowSprayOrderDefaults connects it, as saving needs to know whether a record exists.
    setObjectName(QStringLiteral("SprayOrderDefaults"));
    setWindowTitle(QStringLiteral("Spray Order Defaults"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    // Adds a captioned edit in the given row; row 0 is taken by the time picker. The length limit
    // is the one that Values cuts to.
    const auto edit = [&](const char *Name, const char *Caption, int Row) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(Name));
        e->setMaxLength(Recommendations::TextLength);
        auto *label = new QLabel(QString::fromLatin1(Caption), this);
        label->setBuddy(e);
        top->addWidget(label, Row, 0);
        top->addWidget(e, Row, 1);
        return e;
    };
    SprayTime = new TovTimePicker(this);
    SprayTime->setObjectName(QStringLiteral("SprayTime"));
    top->addWidget(new QLabel(QStringLiteral("Preferred Spray Time"), this), 0, 0);
    top->addWidget(SprayTime, 0, 1);
    FaxTo = edit("FaxTo", "Fax Order To", 1);
    FaxNumber = edit("FaxNumber", "Fax Number", 2);
    RadioFrequency = edit("RadioFrequency", "Our Radio Frequency", 3);
    layout->addLayout(top);

    auto *people = new QGroupBox(QStringLiteral("People To Contact"), this);
    auto *grid = new QGridLayout(people);
    // Two columns: the fourth contact (i = 3) goes to row 1, column 1. The object names count from
    // 1, the array from 0.
    for (int i = 0; i < 4; ++i) {
        NotifyContact[i] = new QPlainTextEdit(people);
        NotifyContact[i]->setObjectName(QStringLiteral("NotifyContact%1").arg(i + 1));
        NotifyContact[i]->setFixedHeight(48);
        grid->addWidget(NotifyContact[i], i / 2, i % 2);
    }
    layout->addWidget(people);
    layout->addWidget(new QLabel(QStringLiteral("Other Information"), this));
    OtherInstructions = new QPlainTextEdit(this);
    OtherInstructions->setObjectName(QStringLiteral("OtherInstructions"));
    OtherInstructions->setFixedHeight(56);
    layout->addWidget(OtherInstructions);

    auto *boxes = new QHBoxLayout;
    const auto group = [&](const QString &Caption) {
        auto *g = new QGroupBox(Caption, this);
        boxes->addWidget(g);
        return std::pair{g, new QGridLayout(g)};
    };
    // Places box number At row by row. With one column the boxes stand below each other; with
    // three, box 13 goes to row 4, column 1.
    const auto check = [](std::pair<QGroupBox *, QGridLayout *> G, const QString &Name, const QString &Caption, int At,
                          int Columns) {
        auto *c = new QCheckBox(Caption, G.first);
        c->setObjectName(Name);
        G.second->addWidget(c, At / Columns, At % Columns);
        return c;
    };
    auto confirm = group(QStringLiteral("Confirm By"));
    ConfirmByPhone = check(confirm, QStringLiteral("ConfirmByPhone"), QStringLiteral("Phone"), 0, 1);
    ConfirmByFax = check(confirm, QStringLiteral("ConfirmByFax"), QStringLiteral("Fax"), 1, 1);
    ConfirmByEmail = check(confirm, QStringLiteral("ConfirmByEmail"), QStringLiteral("Email"), 2, 1);
    auto notify = group(QStringLiteral("Notification Issues"));
    NeighboursNotified = check(notify, QStringLiteral("NeighboursNotified"), QStringLiteral("Neighbours Notified"), 0, 1);
    FieldWorkersPresent =
        check(notify, QStringLiteral("FieldWorkersPresent"), QStringLiteral("Field Workers Present"), 1, 1);
    FieldWorkersNotified =
        check(notify, QStringLiteral("FieldWorkersNotified"), QStringLiteral("Field Workers Notified"), 2, 1);
    layout->addLayout(boxes);
    auto *issuesBox = new QGroupBox(QStringLiteral("Other Issues to Consider"), this);
    auto *issuesGrid = new QGridLayout(issuesBox);
    // The captions, IssueFields() and the Issues array share one order. A caption moved or added
    // here alone would put a tick under the wrong field.
    const char *issues[] = {"Spray Drift", "Houses",     "Dams",          "Rivers", "Water Ways", "Roads",
                            "Livestock",   "Stock Routes", "Pastures",    "Grazing Areas", "PowerLines", "Noise",
                            "Fences",      "Personal Protective Equipment"};
    for (int i = 0; i < 14; ++i) {
        Issues[i] = check({issuesBox, issuesGrid}, Recommendations::IssueFields()[i], QString::fromLatin1(issues[i]), i, 3);
    }
    layout->addWidget(issuesBox);
    PrintCosts = new QCheckBox(QStringLiteral("Print Chemical Costs on Spray Order?"), this);
    PrintCosts->setObjectName(QStringLiteral("PrintCosts"));
    layout->addWidget(PrintCosts);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnPreview = new QPushButton(QStringLiteral("&Preview"), this);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPreview->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(btnPreview);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The counterpart of Values: a field added to the defaults needs a line in both, or it is lost on
// the next save.
void TSprayOrderDefaults::Load(const Recommendations::TSprayOrderDefaults &V)
{
    SprayTime->SetTime(V.SprayTime);
    FaxTo->setText(V.FaxTo);
    FaxNumber->setText(V.FaxNumber);
    RadioFrequency->setText(V.RadioFrequency);
    for (int i = 0; i < 4; ++i)
        NotifyContact[i]->setPlainText(V.NotifyContact[i]);
    OtherInstructions->setPlainText(V.OtherInstructions);
    ConfirmByPhone->setChecked(V.ConfirmByPhone);
    ConfirmByFax->setChecked(V.ConfirmByFax);
    ConfirmByEmail->setChecked(V.ConfirmByEmail);
    NeighboursNotified->setChecked(V.NeighboursNotified);
    FieldWorkersPresent->setChecked(V.FieldWorkersPresent);
    FieldWorkersNotified->setChecked(V.FieldWorkersNotified);
    for (int i = 0; i < 14; ++i)
        Issues[i]->setChecked(V.Issues[i]);
    PrintCosts->setChecked(V.PrintCosts);
}

Recommendations::TSprayOrderDefaults TSprayOrderDefaults::Values() const
{
    using Recommendations::TextLength;
    Recommendations::TSprayOrderDefaults v;
    v.SprayTime = SprayTime->Time();
    // The three short texts are cut to TextLength; the contacts and the other instructions are
    // taken whole, with their line breaks.
    v.FaxTo = SysUtils::LeftChars(FaxTo->text(), TextLength);
    v.FaxNumber = SysUtils::LeftChars(FaxNumber->text(), TextLength);
    v.RadioFrequency = SysUtils::LeftChars(RadioFrequency->text(), TextLength);
    for (int i = 0; i < 4; ++i)
        v.NotifyContact[i] = NotifyContact[i]->toPlainText();
    v.OtherInstructions = OtherInstructions->toPlainText();
    v.ConfirmByPhone = ConfirmByPhone->isChecked();
    v.ConfirmByFax = ConfirmByFax->isChecked();
    v.ConfirmByEmail = ConfirmByEmail->isChecked();
    v.NeighboursNotified = NeighboursNotified->isChecked();
    v.FieldWorkersPresent = FieldWorkersPresent->isChecked();
    v.FieldWorkersNotified = FieldWorkersNotified->isChecked();
    for (int i = 0; i < 14; ++i)
        v.Issues[i] = Issues[i]->isChecked();
    v.PrintCosts = PrintCosts->isChecked();
    return v;
}

namespace RecommendationReport {

namespace {

// Opens the query and runs the preview. What the report's start and header events read, such as
// JobCondition or BetweenDates, has to be set on the form before this call.
void Preview(TPdkYearRecRpt &Form, const QString &SQL, const dbUtil::TBoundValues &Values)
{
    Form.Qry->SetSQL(SQL);
    dbUtil::BindValues(*Form.Qry, Values);
    {
        // The busy cursor is for opening the query. It is gone before the preview, where the user
        // works with the window, and the guard also ends it if opening fails.
        Global::BeginBusyCursor();
        const auto lower = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry);
    }
    Global::ResetBusyCursor();
    Form.QR.Preview();
    Form.Qry->Close();
}

// Six bools in a row: the compiler does not notice two that are swapped, so keep the order the
// same here, in the public functions and in their calls.
Recommendations::TOptions OptionsOf(bool ChemTargets, bool TimingInfo, bool ReportLogo, bool ContactInfo, bool Actives,
                                    bool TotalWater)
{
    Recommendations::TOptions o;
    o.ChemTargets = ChemTargets;
    o.TimingInfo = TimingInfo;
    o.ReportLogo = ReportLogo;
    o.ContactInfo = ContactInfo;
    o.Actives = Actives;
    o.TotalWater = TotalWater;
    return o;
}

} // namespace

void PreviewRecommendationReport(int JobNo, const QString &PdkName, bool ChemTargets, bool TimingInfo, bool ReportLogo,
                                 bool ContactInfo, bool Actives, bool TotalWater)
{
    // The options are passed at creation, because the constructor lays out the bands by
    // TimingInfo.
    auto form = T_StdListingForm::Create<TPdkYearRecRpt>(
        OptionsOf(ChemTargets, TimingInfo, ReportLogo, ContactInfo, Actives, TotalWater));
    form->PdkName = PdkName;
    // Two queries need two sets of values: the form keeps those of its condition for the areas
    // query in JobHeader, while the local ones belong to the report's main query.
    form->JobCondition = Recommendations::JobCondition(JobNo, PdkName, form->ConditionValues);
    dbUtil::TBoundValues values;
    const QString sql = Recommendations::JobSQL(JobNo, PdkName, values);
    Preview(*form, sql, values);
}

void PreviewRecommendationsBetweenDates(bool PageBreak, bool ChemTargets, bool TimingInfo, TDateTime FromDate,
                                        TDateTime ToDate, bool ReportLogo, bool ContactInfo, bool Actives,
                                        bool TotalWater)
{
    auto form = T_StdListingForm::Create<TPdkYearRecRpt>(
        OptionsOf(ChemTargets, TimingInfo, ReportLogo, ContactInfo, Actives, TotalWater));
    // Set before the preview, as QRStartReport and JobHeader test it. JobCondition stays empty,
    // since JobHeader makes it anew for each job.
    form->BetweenDates = true;
    form->QRGroup2->SetForceNewPage(PageBreak);
    // The dates are given to BetweenDatesSQL, so no values remain to be bound.
    Preview(*form, Recommendations::BetweenDatesSQL(FromDate, ToDate), {});
}

void ShowRecommendationsBetweenDates()
{
    auto form = T_ReportSelector::Create<TRep_Pick2Dates>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

// True means that the values were saved and Preview was chosen; Cancel and closing the dialog
// return false.
bool ShowSprayOrderDefaults()
{
    TSprayOrderDefaults dialog(QApplication::activeWindow());
    Recommendations::TSprayOrderDefaults values;
    bool exists = false;
    {
        Global::BeginBusyCursor();
        const auto lower = qScopeGuard([] { Global::EndBusyCursor(); });
        exists = Recommendations::ReadSprayOrderDefaults(AppContext::CurrentClientID, values);
    }
    // Without a stored record the controls stay as the constructor left them.
    if (exists)
        dialog.Load(values);
    // exists is copied as it was when the dialog opened, and its opposite is passed to the save.
    // The dialog may be captured by reference, as it outlives its own modal run.
    QObject::connect(dialog.btnPreview, &QPushButton::clicked, &dialog, [&dialog, exists] {
        // A failed save keeps the dialog open with what was typed.
        try {
            // accept comes after the save, so an exception skips it and the dialog cannot report
            // success for values that were not stored.
            Recommendations::SaveSprayOrderDefaults(AppContext::CurrentClientID, dialog.Values(), !exists);
            dialog.accept();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TSprayOrderDefaults.btnPreviewClick()"));
        }
    });
    return KeyForms::ShowModal(&dialog) == QDialog::Accepted;
}

} // namespace RecommendationReport
