/*
 * Lays out and previews three chemical reports: a spray diary in two variants, a job by job record
 * sheet and a softness scorecard. Each constructor builds the bands and labels; the Preview
 * functions then set options and captions and pass the SQL to Run, which opens the main query and
 * starts the preview. From there the form's BandWriter reads the rows into memory, fills the
 * labels and prints band after band. The labels are reused from one record to the next, so they
 * must be filled before their band is printed. Details of a job come from side queries opened with
 * its keys.
 */
#include "vek/cropreports/forms/SprayRecordForms.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Scafold.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/AreaWhere.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QScopeGuard>

using namespace SprayRecords;

namespace {

// Changes a copy of the font and sets it back, so family and size stay as they were.
void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

void Small(TQRPrintable *P, double Points = 7)
{
    QFont f = P->Font();
    f.setPointSizeF(Points);
    P->SetFont(f);
}

// Without word wrap one list entry is one printed line, which keeps entry n of neighbouring
// columns side by side. The height of 13 is only the start for one line; LevelMemos raises it once
// the text is known.
TQRMemo *Memo(TQRCustomBand *Band, const QString &Name, int Left, int Width)
{
    auto *m = new TQRMemo(Band, Name);
    m->SetBounds(Left, 2, Width, 13);
    m->SetWordWrap(false);
    Small(m);
    return m;
}

// A word-wrapped column heading.
TQRLabel *Heading(TQRCustomBand *Band, const QString &Caption, int Left, int Top, int Width, int Height)
{
    // The name comes from the position, so a heading at left 58 and top 2 is lbl58_2. Two headings
    // at the same place in one band would share a name.
    TQRLabel *l = T_StdListingForm::AddLabel(Band, QStringLiteral("lbl%1_%2").arg(Left).arg(Top), Caption, Left, Top,
                                             Width);
    // Auto-size goes off so that the width and height given here hold for the wrapped text.
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    l->SetHeight(Height);
    Small(l);
    Bold(l);
    return l;
}

// The query is handed back closed, so the caller can still attach a record filter and fill the
// parameters before it is opened.
std::unique_ptr<TovQuery> LocalQuery(const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(QStringLiteral("VekLocal"));
    q->SetSQL(SQL);
    return q;
}

// Opens the query with its parameters and reads its rows; the query is closed again.
std::vector<TRow> Rows(TovQuery *Q, const std::vector<std::pair<QString, int>> &Params)
{
    // The same query object serves one job after another, so it is closed before new parameter
    // values go in.
    Q->Close();
    for (const auto &[name, value] : Params)
        Q->ParamByName(name).SetAsInteger(value);
    // Set up before the opening, so the query is also closed when the opening or the reading
    // throws.
    const auto close = qScopeGuard([Q] { Q->Close(); });
    dbUtil::SafeOpenDataset(Q);
    // A query that could not be opened looks to the caller like one without rows.
    if (!Q->Active())
        return {};
    // The rows are copied out before the query closes. That lets a caller loop over them while it
    // runs other queries, or this one again with other keys.
    Q->First();
    return ReadRows(Q);
}

// Turns the page and fits the inherited items to it. Call it before placing anything of the form's
// own, because positions counted from the right edge depend on the width it leaves.
void Landscape(T_StdListingForm &Form)
{
    Form.QR.SetOrientation(poLandscape);
    // Moves both items to the right edge of their parents: an item 120 wide in a parent 1000 wide
    // goes to 880.
    for (TQRPrintable *item : {static_cast<TQRPrintable *>(Form.Page2), static_cast<TQRPrintable *>(Form.Advert)})
        item->SetLeft(item->Parent()->Width() - item->Width());
    Form.QRTitle->SetWidth(Form.Title->Width());
    Form.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Form.Qry->SetRequestLive(false);
    Form.DisableBusinessUnitGroup();
}

// The run the three forms share: the caption, the query, preview; the query is closed on every exit.
void Run(T_StdListingForm &Form, const QString &SQL)
{
    // The guard gives the normal cursor back on the early return and on an exception as well.
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    Form.Qry->Close();
    Form.Qry->SetSQL(SQL);
    dbUtil::SafeOpenDataset(Form.Qry);
    // Nothing is previewed when the query did not open.
    if (!Form.Qry->Active())
        return;
    // The query must stay open through Preview, because the BandWriter reads its rows from there.
    const auto close = qScopeGuard([&] { Form.Qry->Close(); });
    // Done here and not left to the guard, which runs only after the preview has returned and
    // would keep the busy cursor up until then.
    Global::ResetBusyCursor();
    Form.QR.Preview();
}

// Every memo of a band as high as the tallest, the band a little higher.
void LevelMemos(T_StdListingForm &Form, TQRCustomBand *Band, int MinHeight)
{
    // The heights are set in a second pass because the tallest memo is known only after all have
    // been measured. One line gives 13 + 3 = 16 for the memos and 20 for the band; a text height
    // of 39 gives 42 and 46.
    int tallest = 13;
    for (TQRPrintable *p : Band->Printables())
        if (auto *m = dynamic_cast<TQRMemo *>(p))
            tallest = std::max(tallest, Form.MemoTextHeight(m));
    // Room for the last line's descent.
    tallest += 3;
    for (TQRPrintable *p : Band->Printables())
        if (auto *m = dynamic_cast<TQRMemo *>(p))
            m->SetHeight(tallest);
    Band->SetHeight(std::max(MinHeight, tallest + 4));
}

} // namespace

// ---- The spray application record

TCropChemSprayDiary::TCropChemSprayDiary(bool Viticulture)
    : T_StdListingForm(Viticulture ? QStringLiteral("Spray application record")
                                   : QStringLiteral("PESTICIDE APPLICATION RECORD")),
      FViti(Viticulture)
{
    // Goes first because the header block below is laid out from the width of the turned page.
    Landscape(*this);
    // A row has to pass both the selections and the farm filter. A data set without a Farm field
    // is checked with an empty farm name. The filter is in place before Run opens the query, so
    // WriteBands reads only accepted rows.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        TField *farm = DataSet->FindField(QStringLiteral("Farm"));
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;Chemical")) &&
                 FarmFilterServices::IsFarmIncluded(farm ? farm->AsString() : QString());
    };
    Qry->SetFiltered(true);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Title), static_cast<TQRCustomBand *>(Footer),
                             static_cast<TQRCustomBand *>(Summary)})
        b->SetEnabled(false);
    PdkGroup->SetHeight(0);
    QRLabel22->SetEnabled(false);
    QRLabel21->SetEnabled(false);

    // The record header block.
    PageHeaderChild1 = new TQRChildBand(&QR, QStringLiteral("PageHeaderChild1"));
    PageHeaderChild1->SetParentBand(PageHeaderBand);
    PageHeaderChild1->SetHeight(120);
    // The blocks on the right are placed by their distance from this edge and so follow the page
    // width.
    const int right = PageHeaderChild1->Width();
    auto text = [&](const QString &Name, const QString &Caption, int Left, int Top, int Width) {
        TQRLabel *l = AddLabel(PageHeaderChild1, Name, Caption, Left, Top, Width);
        return l;
    };
    lblTitle = text(QStringLiteral("lblTitle"), FViti ? Caption() : QStringLiteral("PESTICIDE APPLICATION RECORDS"), 0,
                    0, 500);
    QFont big = lblTitle->Font();
    big.setPointSizeF(14);
    big.setBold(true);
    lblTitle->SetFont(big);
    lblTitle->SetHeight(24);
    // Only the viticulture variant has the office box and the two sticker lines; the other one has
    // three ruled lines for an applicator's name and address instead.
    if (FViti) {
        text(QStringLiteral("lblOffice"), QStringLiteral("Office use only"), right - 300, 0, 120);
        text(QStringLiteral("lblChecked"), QStringLiteral("Checked by :"), right - 300, 18, 80);
        text(QStringLiteral("lblInitial"), QStringLiteral("(initial)"), right - 200, 18, 60);
        text(QStringLiteral("lblOfficeBox"), QStringLiteral("Office Use Only"), right - 130, 0, 130);
        text(QStringLiteral("lblPatch"), QStringLiteral("Patch"), right - 130, 18, 130);
        text(QStringLiteral("lblVariety"), QStringLiteral("Variety"), right - 130, 36, 130);
        text(QStringLiteral("lblPicking"), QStringLiteral("Picking Date"), right - 130, 54, 130);
        lblSticker1 = text(QStringLiteral("lblSticker1"), QStringLiteral("stick grower identification"), 0, 30, 250);
        lblSticker2 = text(QStringLiteral("lblSticker2"), QStringLiteral("label here"), 0, 48, 250);
    } else {
        // Null tells FillGrowerDetails that this variant has no sticker text to switch.
        lblSticker1 = lblSticker2 = nullptr;
        text(QStringLiteral("lblApplicator"), QStringLiteral("Applicator Name & Address (if different to grower)"),
             right - 420, 0, 300);
        // The lines lie at 34, 50 and 66.
        for (int i = 0; i < 3; ++i) {
            auto *line = new TQRShape(PageHeaderChild1, QStringLiteral("shpLine%1").arg(i));
            line->SetShape(qrsHorLine);
            line->SetBounds(right - 420, 34 + 16 * i, 300, 1);
        }
    }
    text(QStringLiteral("lblDeclare"),
         QStringLiteral("I / We declare that this diary is a true and correct record of chemicals applied"), 300, 70,
         430);
    text(QStringLiteral("lblSignature"), QStringLiteral("(your signature)"), 300, 100, 120);
    text(QStringLiteral("lblSignDate"), QStringLiteral("Date"), 560, 100, 60);
    // Four lines at 28, 44, 60 and 76. They share their space with the sticker text at 30 and 48,
    // which is why FillGrowerDetails shows either the one or the other.
    for (int i = 0; i < 4; ++i)
        lblGrower[i] = text(QStringLiteral("lblGrower%1").arg(i + 1), QString(), 0, 28 + 16 * i, 280);
    // Stays empty until SetUp writes the period into it.
    qrlblDate = text(QStringLiteral("qrlblDate"), QString(), 0, 100, 290);
    Bold(qrlblDate);

    // Column headings on every page.
    ColHead->SetHeight(46);
    // One column of the diary. Memo and Label hold the address of a form member; one of them is
    // set and the other null, and the loop below stores the control it creates through that
    // address.
    struct TCol {
        QString Heading, Name;
        TQRMemo **Memo; // null: a label of the job
        TQRLabel **Label;
        int Width;
    };
    // Growth stage and total product each exist in one variant only. They start as null, and
    // PrintJob tests for that before filling them.
    lblJobDate = lblGrowthStage = nullptr;
    TotalChem = nullptr;
    std::vector<TCol> cols;
    // The columns both variants share are defined once, and only the width of the comments
    // differs. It takes up the difference of the other columns: the widths add up to 1008 for
    // viticulture and to 1028 otherwise.
    const TCol date{QStringLiteral("Date"), QStringLiteral("lblJobDate"), nullptr, &lblJobDate, 58},
        crop{QStringLiteral("Crop"), QStringLiteral("Crops"), &Crops, nullptr, 60},
        target{QStringLiteral("Targeted pest, disease or weed"), QStringLiteral("Target"), &Target, nullptr, 95},
        product{QStringLiteral("Registered Product Name"), QStringLiteral("Chems"), &Chems, nullptr, 115},
        comments{QStringLiteral("Comments"), QStringLiteral("Comments"), &Comments, nullptr, FViti ? 230 : 215};
    // The same members serve both variants under different headings: WHP is the winery restriction
    // in one and the registration number in the other. Whatever WalkJob puts into such a list has
    // to suit the variant, which is why it is given FViti.
    if (FViti)
        cols = {date,
                crop,
                {QStringLiteral("Paddock"), QStringLiteral("Pdks"), &Pdks, nullptr, 80},
                {QStringLiteral("Growth Stage"), QStringLiteral("lblGrowthStage"), nullptr, &lblGrowthStage, 60},
                target,
                product,
                {QStringLiteral("Winery Restriction on Use"), QStringLiteral("WHP"), &WHP, nullptr, 60},
                {QStringLiteral("Chosen Label Rate of Registered Product Used per 100L"), QStringLiteral("Units"), &Units,
                 nullptr, 75},
                {QStringLiteral("CF"), QStringLiteral("CF"), &CF, nullptr, 30},
                {QStringLiteral("Amount of Water sprayed per Ha or per 100m"), QStringLiteral("WR"), &WR, nullptr, 70},
                {QStringLiteral("Amount of registered product used per Ha"), QStringLiteral("Rates"), &Rates, nullptr, 75},
                comments};
    else
        cols = {date,
                crop,
                {QStringLiteral("Paddock     [Area Treated]"), QStringLiteral("Pdks"), &Pdks, nullptr, 115},
                target,
                product,
                {QStringLiteral("Registration No"), QStringLiteral("WHP"), &WHP, nullptr, 55},
                {QStringLiteral("Chosen Label Rate of Registered Product Applied per 100gal of Water"),
                 QStringLiteral("Units"), &Units, nullptr, 80},
                {QStringLiteral("Conc. Fact."), QStringLiteral("CF"), &CF, nullptr, 35},
                {QStringLiteral("Amount of Water used per Ha"), QStringLiteral("WR"), &WR, nullptr, 55},
                {QStringLiteral("Amount of registered product applied per Ha"), QStringLiteral("Rates"), &Rates, nullptr,
                 75},
                {QStringLiteral("Total Product Applied"), QStringLiteral("TotalChem"), &TotalChem, nullptr, 70},
                comments};
    // Each column starts where the one before it ended: date at 0, crop at 58, the third at 118.
    // Controls are 2 narrower than their column, and the separator stands in that gap, for crop at
    // 56.
    int left = 0;
    for (const TCol &c : cols) {
        Heading(ColHead, c.Heading, left, 2, c.Width - 2, 42);
        if (c.Memo) {
            *c.Memo = Memo(Details, c.Name, left, c.Width - 2);
        } else {
            *c.Label = AddLabel(Details, c.Name, QString(), left, 2, c.Width - 2);
            Small(*c.Label);
        }
        if (left > 0) {
            auto *sep = new TQRShape(Details, QStringLiteral("sep%1").arg(left));
            sep->SetShape(qrsVertLine);
            // The height of 18 is provisional; PrintJob stretches the separators to the height of
            // each job's row.
            sep->SetBounds(left - 2, 0, 1, 18);
        }
        left += c.Width;
    }
    Details->Frame().DrawBottom = true;

    // This is what starts a new page for a farm; WriteBands does no more than print the band when
    // the farm changes.
    QRGroup2->SetForceNewPage(true);
    QRGroup2->SetHeight(22);
    lblFarmHead = AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), FViti ? QStringLiteral("Vineyard :") : QStringLiteral("Farm :"),
                           0, 3, 60);
    lblFarm = AddLabel(QRGroup2, QStringLiteral("lblFarm"), QString(), 65, 3, 400);
    Bold(lblFarm);
    PdkFooter->Frame().DrawTop = false;
    PdkFooter->Frame().DrawBottom = true;
    AddLabel(PdkFooter, QStringLiteral("lblNotesHead"), QStringLiteral("Job Notes :"), 0, 3, 70);
    lblNotes = AddLabel(PdkFooter, QStringLiteral("lblNotes"), QString(), 75, 3, 900);
    // A fixed box: it ends at 3 + 38 = 41, inside the 44 that PrintJob gives the band.
    lblNotes->SetAutoSize(false);
    lblNotes->SetWordWrap(true);
    lblNotes->SetHeight(38);

    qryWeather = LocalQuery(QStringLiteral("SELECT * FROM ChemRecsWeather WHERE SprayID = :SprayID ORDER BY StartTime"));
    // A machine used with two methods gives two rows here, and PrintJob then looks up the
    // operators for each method separately.
    qryMachinery = LocalQuery(QStringLiteral("SELECT DISTINCT Machine, MethodID FROM WorkRecsBrowse WHERE (ClientID = "
                                             ":ClientID) AND (JobNo = :JobNo) ORDER BY Machine"));
    // The operators of the machine's work records in the job, also those booked to a work record's contract record.
    qryLabour = LocalQuery(QStringLiteral(
        "SELECT DISTINCT L.LabrName FROM LabrRecsBrowse AS L INNER JOIN WorkRecsBrowse AS W ON (L.ClientID = "
        "W.ClientID) AND ((L.WorkRecsKey = W.WorkRecsKey) OR ((W.ContractRecsKey > 0) AND (L.WorkRecsKey = "
        "W.ContractRecsKey))) WHERE (W.ClientID = :ClientID) AND (W.JobNo = :JobNo) AND (W.MethodID = :MethodID) "
        "ORDER BY L.LabrName"));
    // Each new page reads the grower afresh from FCurrentClient, so WriteBands has to set that
    // member before it prints a band that can start a page.
    QR.OnStartPage = [this](TQuickRep *) { FillGrowerDetails(FCurrentClient); };
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TCropChemSprayDiary::~TCropChemSprayDiary() = default;

// Has to be called after construction and before Run, because the flags and band heights it sets
// decide what WriteBands prints.
void TCropChemSprayDiary::SetUp(const QString &Suffix, bool ShowWeather, bool ShowHeader, bool DatesMode, bool ShowNotes)
{
    FShowWeather = ShowWeather;
    FShowNotes = ShowNotes;
    qrlblDate->SetCaption(DateWording(Suffix, DatesMode));
    if (FViti)
        lblTitle->SetCaption(Caption());
    // Height 0 as well as disabled, so the band takes no room on the page.
    if (!ShowNotes) {
        PdkFooter->SetEnabled(false);
        PdkFooter->SetHeight(0);
    }
    if (!ShowHeader) {
        PageHeaderChild1->SetHeight(0);
        PageHeaderChild1->SetEnabled(false);
    }
    // Gives OnStartPage a client to look up before WriteBands has read its first row.
    FCurrentClient = AppContext::CurrentClientID;
    FillGrowerDetails(FCurrentClient);
}

void TCropChemSprayDiary::FillGrowerDetails(int ClientID)
{
    // Cleared first, so a client that cannot be read leaves no lines of the grower before it.
    for (TQRLabel *l : lblGrower)
        l->SetCaption(QString());
    std::unique_ptr<TovQuery> q =
        MultiClient::OpenClientsQuery(QStringLiteral("SELECT * FROM ClientBudget ") + MultiClient::ClientWhereClause(ClientID), false);
    if (q && q->Active() && !q->IsEmpty()) {
        // A missing field and a null one both count as an empty string, so GrowerLines gets text
        // for every part.
        auto s = [&](const char *Name) {
            TField *f = q->FindField(QLatin1String(Name));
            return f && !f->IsNull() ? f->AsString() : QString();
        };
        const QStringList lines = GrowerLines(s("ChildName"), s("Address1"), s("Address2"), s("State"), s("PostCode"),
                                              s("Phone"), s("Fax"));
        // value gives an empty string past the end of the list, so fewer than four lines are fine.
        for (int i = 0; i < 4; ++i)
            lblGrower[i]->SetCaption(lines.value(i));
    }
    // The first line alone decides. When it is empty the grower lines are hidden, and in the
    // viticulture variant the sticker text takes their place.
    const bool named = !lblGrower[0]->Caption().isEmpty();
    for (TQRLabel *l : lblGrower)
        l->SetEnabled(named);
    if (lblSticker1) {
        lblSticker1->SetEnabled(!named);
        lblSticker2->SetEnabled(!named);
    }
}

// Reads all rows at once and then goes through them by index, because a job can span several rows
// and WalkJob gathers them into one.
void TCropChemSprayDiary::WriteBands()
{
    Qry->First();
    const std::vector<TRow> rows = ReadRows(Qry);
    QString farm;
    // Needed for a first farm without a name: it equals the empty starting value, so the
    // comparison alone would print no heading for it.
    bool first = true;
    // The loop has no step of its own. WalkJob is given i and has to move it past the rows it
    // used, or the same job would be printed without end.
    for (size_t i = 0; i < rows.size();) {
        const TRow &row = rows[i];
        // Set before the farm band is printed, because that band starts a page and the page header
        // is filled from this client.
        FCurrentClient = int(Num(row, QStringLiteral("ClientID")));
        const QString rowFarm = Str(row, QStringLiteral("Farm"));
        if (first || rowFarm != farm) {
            // Each farm on a page of its own, under its grower.
            farm = rowFarm;
            first = false;
            lblFarm->SetCaption(farm);
            QR.PrintBand(QRGroup2);
        }
        PrintJob(WalkJob(rows, i, FViti));
    }
}

// Fills the row for one job, levels it and prints it. The memos are set anew from the job each
// time, so no lines of the job before remain. The comments column is put together here from the
// weather readings and from the machines with their operators.
void TCropChemSprayDiary::PrintJob(const TJobRow &Job)
{
    Crops->SetLines(Job.Crops);
    Pdks->SetLines(Job.Pdks);
    Target->SetLines(Job.Targets);
    Chems->SetLines(Job.Chems);
    WHP->SetLines(Job.WHP);
    Units->SetLines(Job.Units);
    CF->SetLines(Job.CF);
    WR->SetLines(Job.WR);
    Rates->SetLines(Job.Rates);
    // Null in the viticulture variant, which has no such column.
    if (TotalChem)
        TotalChem->SetLines(Job.TotalChem);
    lblJobDate->SetCaption(Job.TheDate);
    if (lblGrowthStage)
        lblGrowthStage->SetCaption(Job.GrowthStage);
    QStringList comments;
    // The readings belong to the spray record, not to the job number, so they are looked up by
    // SprayID.
    if (FShowWeather) {
        std::vector<TReading> readings;
        for (const TRow &w : Rows(qryWeather.get(), {{QStringLiteral("SprayID"), Job.SprayID}})) {
            TReading r;
            r.Start = Num(w, QStringLiteral("StartTime"));
            r.Stop = Num(w, QStringLiteral("StopTime"));
            r.WindStr = Str(w, QStringLiteral("WindStr"));
            r.WindDir = Str(w, QStringLiteral("WindDir"));
            r.DeltaT = Str(w, QStringLiteral("DeltaT"));
            r.Temp = Str(w, QStringLiteral("Temp"));
            r.Humidity = Str(w, QStringLiteral("Humidity"));
            r.CloudCoverPC = Str(w, QStringLiteral("CloudCoverPC"));
            readings.push_back(r);
        }
        comments << SprayWeatherLines(readings, Global::GetSpeedUnitLabel());
    }
    // The job number is held as text here, while the queries take an integer; toInt gives 0 for
    // text that is not a number.
    const int job = Job.JobNo.toInt();
    // The machines are already in memory when the inner query runs, so one labour lookup per
    // machine and method does not disturb this loop.
    for (const TRow &m : Rows(qryMachinery.get(), {{QStringLiteral("ClientID"), Job.ClientID}, {QStringLiteral("JobNo"), job}})) {
        QStringList operators;
        for (const TRow &l : Rows(qryLabour.get(), {{QStringLiteral("ClientID"), Job.ClientID},
                                                    {QStringLiteral("JobNo"), job},
                                                    {QStringLiteral("MethodID"), int(Num(m, QStringLiteral("MethodID")))}}))
            operators << Str(l, QStringLiteral("LabrName"));
        AddMachineAndOperatorLines(comments, Str(m, QStringLiteral("Machine")), operators);
    }
    Comments->SetLines(comments);
    // Comes after the last SetLines, because the height is measured from the text of all memos.
    LevelMemos(*this, Details, 18);
    // The separators can follow only now that LevelMemos has settled the height of the band.
    for (TQRPrintable *p : Details->Printables())
        if (auto *s = dynamic_cast<TQRShape *>(p))
            s->SetHeight(Details->Height());
    // A job row prints when it has an area and a chemical.
    if (!Job.Pdks.isEmpty() && !Job.Chems.join(QString()).isEmpty())
        QR.PrintBand(Details);
    // FShowNotes is tested as well as the text, because SetUp has set the footer to height 0 and
    // the lines below would give it a height again.
    if (FShowNotes && !Job.Notes.isEmpty()) {
        lblNotes->SetCaption(Job.Notes);
        PdkFooter->SetHeight(44);
        QR.PrintBand(PdkFooter);
    }
}

// ---- The application record sheet

TPesticideApplReport::TPesticideApplReport()
    : T_StdListingForm(QStringLiteral("Chemical Application Record Report : Grouped by Job Date"))
{
    Landscape(*this);
    // Only the year is checked here, and only when years are selected and the report does not run
    // by dates. Farm, paddock and chemical are left to the filter of qryJob. DatesMode is read
    // through this for each record, so it can be set after construction as long as that happens
    // before Run.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) {
        Accept = DatesMode || ReportSelections::SelectedYears().IsEmpty() ||
                 ReportSelections::SelectedYears().IndexOf(DataSet->FieldByName(QStringLiteral("Year"))->AsString()) >= 0;
    };
    Qry->SetFiltered(true);
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(Summary),
                             static_cast<TQRCustomBand *>(QRGroup2)})
        b->SetEnabled(false);
    QRLabel22->SetEnabled(false);
    QRLabel21->SetEnabled(false);
    // Serves as the heading of a job, with its date and spraying times.
    PdkGroup->SetHeight(22);
    AddLabel(PdkGroup, QStringLiteral("lblDateHead"), QStringLiteral("Date :"), 0, 3, 40);
    lblDate = AddLabel(PdkGroup, QStringLiteral("lblDate"), QString(), 45, 3, 500);
    Bold(lblDate);
    ColHead->SetHeight(34);
    // A null Memo marks the ground speed, the one column that holds a single value in a label. The
    // other columns can have several lines.
    struct TCol {
        const char *Heading;
        TQRMemo **Memo;
        int Width;
    };
    // The widths add up to 970. The order matters beyond the layout, because names and the test on
    // the index below both depend on it.
    const TCol cols[] = {{"Chemical Mix", &Chems, 100},       {"Batch Number", &BatchNos, 60},
                         {"Areas Treated", &memAreas, 230},  {"Rate", &Rates, 45},
                         {"Total Quantity", &Qty, 55},       {"Equipment  Used", &Methods, 80},
                         {"Operators", &Operators, 80},      {"Sprayed Targets", &Targets, 80},
                         {"Wind Dir.", &lblWindDir, 40},     {"Wind Speed", &lblWindSpeed, 40},
                         {"Delta T", &DeltaT, 35},           {"Ground Speed", nullptr, 45},
                         {"Temp", &lblTemperature, 35},      {"Humidity %", &lblHumidity, 45}};
    // Runs parallel to cols: a column added there needs a name at the same index here. The weather
    // columns start at index 8, so a column put in before them also moves the 8 in the loop. The
    // empty name belongs to the ground speed, which is named where it is created.
    static const char *const names[] = {"Chems",   "BatchNos",  "memAreas",    "Rates",        "Qty",
                                        "Methods", "Operators", "Targets",     "lblWindDir",   "lblWindSpeed",
                                        "DeltaT",  "",          "lblTemperature", "lblHumidity"};
    int left = 0;
    for (size_t i = 0; i < std::size(cols); ++i) {
        Heading(ColHead, QLatin1String(cols[i].Heading), left, 2, cols[i].Width - 2, 30);
        if (cols[i].Memo) {
            *cols[i].Memo = Memo(Details, QLatin1String(names[i]), left, cols[i].Width - 2);
            // The weather memos are the job header's.
            if (i >= 8)
                (*cols[i].Memo)->SetTag(1);
        } else {
            lblGroundSpeed = AddLabel(Details, QStringLiteral("lblGroundSpeed"), QString(), left, 2, cols[i].Width - 2);
            Small(lblGroundSpeed);
        }
        left += cols[i].Width;
    }
    // A thin band whose top line closes the job.
    PdkFooter->SetHeight(6);
    PdkFooter->Frame().DrawTop = true;

    qryJob = LocalQuery(QStringLiteral("SELECT * FROM ChemRecsBrowse WHERE (ClientID = :ClientID) AND (JobNo = :JobNo) "
                                       "ORDER BY TheDate, JobNo, Chemical, Farm, Pdk, [Year], CropName, Variety, CropCode"));
    // Here the selections work on the rows inside a job. A job can therefore lose some of its
    // rows, or all of them, in which case PrintJob prints nothing.
    qryJob->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;Chemical")) &&
                 FarmFilterServices::IsFarmIncluded(DataSet->FieldByName(QStringLiteral("Farm"))->AsString());
    };
    qryJob->SetFiltered(true);
    qrySprayCond = LocalQuery(QStringLiteral("SELECT * FROM ChemRecsSprayBrowse WHERE (ClientID = :ClientID) AND (JobNo = :JobNo)"));
    qryWeather = LocalQuery(QStringLiteral("SELECT * FROM ChemRecsWeather WHERE (ClientID = :ClientID) AND (SprayID = "
                                           ":SprayID) ORDER BY StartTime"));
    // Grouped so that a machine and operator pair comes once, however many work records name it.
    // The second half of the join takes in labour booked to a work record's contract record.
    qryMachineAndLabourRecs = LocalQuery(QStringLiteral(
        "SELECT W.Machine, L.LabrName FROM WorkRecsBrowse AS W INNER JOIN LabrRecsBrowse AS L ON (W.ClientID = "
        "L.ClientID) AND ((W.WorkRecsKey = L.WorkRecsKey) OR ((W.ContractRecsKey > 0) AND (W.ContractRecsKey = "
        "L.WorkRecsKey))) WHERE (W.ClientID = :ClientID) AND (W.JobNo = :JobNo) GROUP BY W.Machine, L.LabrName "
        "ORDER BY W.Machine, L.LabrName"));
    qryBatchNos = LocalQuery(QStringLiteral("SELECT * FROM ChemrecBatchBrowse WHERE (ClientID = :ClientID) AND (BatchID = "
                                            ":BatchID) ORDER BY BatchNo"));
    qryTargets = LocalQuery(QStringLiteral("SELECT * FROM ChemrecsTargetBrowse WHERE (ClientID = :ClientID) AND "
                                           "(ChemRecsKey = :ChemRecsKey) ORDER BY Target"));
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

TPesticideApplReport::~TPesticideApplReport() = default;

// The main query supplies only the client and number of each job; PrintJob reads everything else
// with those two keys.
void TPesticideApplReport::WriteBands()
{
    Qry->First();
    for (const TRow &job : ReadRows(Qry))
        PrintJob(int(Num(job, QStringLiteral("ClientID"))), int(Num(job, QStringLiteral("JobNo"))));
}

void TPesticideApplReport::PrintJob(int ClientID, int JobNo)
{
    // The job's rows after the record filter, each with its harvest type's caption.
    std::vector<TRow> rows;
    // Entry n belongs to row n: both lists grow in the same pass of the loop. Rows is not used for
    // this query because GetHarvTypeCaption needs the data set while it stands on the record.
    QStringList harvCaptions;
    {
        qryJob->Close();
        qryJob->ParamByName(QStringLiteral("ClientID")).SetAsInteger(ClientID);
        qryJob->ParamByName(QStringLiteral("JobNo")).SetAsInteger(JobNo);
        const auto close = qScopeGuard([this] { qryJob->Close(); });
        dbUtil::SafeOpenDataset(qryJob.get());
        if (qryJob->Active())
            for (qryJob->First(); !qryJob->Eof(); qryJob->Next()) {
                harvCaptions << AreaInfo::GetHarvTypeCaption(qryJob.get());
                rows.push_back(ReadRows(qryJob.get(), 1).front());
            }
    }
    // A job with no accepted rows leaves no trace, not even its date heading. The test also has to
    // come before rows.front() is used below.
    if (rows.empty())
        return;
    // The weather memos are filled only for a job that has a spray record. Without this reset such
    // a memo would show the readings of the job before.
    for (TQRPrintable *p : Details->Printables())
        if (auto *m = dynamic_cast<TQRMemo *>(p)) {
            m->SetLines({});
            m->SetHeight(13);
        }
    lblGroundSpeed->SetCaption(QString());
    // The job header: the long date, the spraying times and the weather readings.
    QString date = SysUtils::FormatDateTime(QStringLiteral("dddd d mmmm yyyy"), Num(rows.front(), QStringLiteral("TheDate")));
    const std::vector<TRow> spray =
        Rows(qrySprayCond.get(), {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("JobNo"), JobNo}});
    // Only the first spray record of the job is used, for the times, the ground speed and the
    // weather.
    if (!spray.empty()) {
        const TRow &s = spray.front();
        // A time of 0 counts as not entered. A start of 07:30 and an end of 09:15 add "  07:30 -
        // 09:15" to the date; an end alone adds " - 09:15".
        if (Num(s, QStringLiteral("StartTime")) > 0)
            date += QStringLiteral("  ") + SysUtils::FormatDateTime(QStringLiteral("hh:nn"), Num(s, QStringLiteral("StartTime")));
        if (Num(s, QStringLiteral("EndTime")) > 0)
            date += QStringLiteral(" - ") + SysUtils::FormatDateTime(QStringLiteral("hh:nn"), Num(s, QStringLiteral("EndTime")));
        lblGroundSpeed->SetCaption(Str(s, QStringLiteral("GroundSpd")));
        // The five lists grow together, one entry for each reading, so line n in each column is
        // the same reading. An empty value is added too and keeps the later ones in place.
        QStringList dir, speed, delta, temp, hum;
        for (const TRow &w : Rows(qryWeather.get(), {{QStringLiteral("ClientID"), ClientID},
                                                     {QStringLiteral("SprayID"), int(Num(s, QStringLiteral("SprayID")))}})) {
            dir << Str(w, QStringLiteral("WindDir"));
            speed << Str(w, QStringLiteral("WindStr"));
            delta << Str(w, QStringLiteral("DeltaT"));
            temp << Str(w, QStringLiteral("Temp"));
            hum << Str(w, QStringLiteral("Humidity"));
        }
        lblWindDir->SetLines(dir);
        lblWindSpeed->SetLines(speed);
        DeltaT->SetLines(delta);
        lblTemperature->SetLines(temp);
        lblHumidity->SetLines(hum);
    }
    // Set only now that the times have been added; the heading is printed directly after.
    lblDate->SetCaption(date);
    QR.PrintBand(PdkGroup);

    // Equipment and operators.
    std::vector<std::pair<QString, QString>> pairs;
    // The pairs go to MachinesAndOperators, which turns them into the two separate columns.
    for (const TRow &r : Rows(qryMachineAndLabourRecs.get(), {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("JobNo"), JobNo}}))
        pairs.emplace_back(Str(r, QStringLiteral("Machine")), Str(r, QStringLiteral("LabrName")));
    QStringList methods, operators;
    MachinesAndOperators(pairs, methods, operators);
    Methods->SetLines(methods);
    Operators->SetLines(operators);

    QStringList areas, chems, targets;
    // Collects the rate, quantity and batch lines of all chemicals in the job, so its length tells
    // how far down the row is already filled.
    TChemLines lines;
    const QString unit = Global::GetAreaUnitShortName();
    for (size_t n = 0; n < rows.size(); ++n) {
        const TRow &r = rows[n];
        // The caption for the same index; value gives an empty string if there is none.
        const QString harv = harvCaptions.value(qsizetype(n));
        const QString area = AreaLine(Str(r, QStringLiteral("Farm")), Str(r, QStringLiteral("Pdk")),
                                      Str(r, QStringLiteral("CropName")), Str(r, QStringLiteral("Variety")), harv,
                                      Num(r, QStringLiteral("Area")), unit, Str(r, QStringLiteral("CropCode")));
        // A job with two chemicals on the same area has a row for each, yet the area is listed
        // once. This runs before the chemical is tested, so rows skipped below still add their
        // area.
        if (!areas.contains(area))
            areas << area;
        // Only the first row of a chemical gets past this test, so its rate, quantity, batches and
        // targets are taken from that row. The blank lines used for padding cannot match, because
        // an empty name has been ruled out.
        const QString chemical = Str(r, QStringLiteral("Chemical")).trimmed();
        if (chemical.isEmpty() || chems.contains(chemical))
            continue;
        chems << chemical;
        // The product's total over the whole job, whatever the filters leave out.
        const double total = dbUtil::GetSQLFloat(
            QStringLiteral("SELECT SUM(Qty) AS ChemTotQty FROM ChemRecsBrowse WHERE (ClientID = %1) AND (JobNo = %2) AND (ConID = %3)")
                .arg(ClientID)
                .arg(JobNo)
                .arg(int(Num(r, QStringLiteral("ConID")))),
            QStringLiteral("VekLocal"), 0);
        // Below 1 there is no batch to look up. The list then stays empty, and AddChemicalLines is
        // told so by its flag.
        const int batchID = int(Num(r, QStringLiteral("BatchID")));
        std::vector<TBatch> batches;
        if (batchID >= 1)
            for (const TRow &b : Rows(qryBatchNos.get(), {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("BatchID"), batchID}}))
                batches.push_back({Str(b, QStringLiteral("BatchNo")), Num(b, QStringLiteral("BatchPC"))});
        // Adds one chemical to the shared lines. If it brings three rate lines, its name is
        // followed by two blanks, so the next chemical's name starts on the fourth line beside its
        // own rate.
        AddChemicalLines(lines, Num(r, QStringLiteral("Rate")), Num(r, QStringLiteral("Qty")), total, batchID >= 1, batches);
        // The chemical's line level with its first rate line; its batch numbers beside their shares.
        while (chems.size() < lines.Rates.size())
            chems << QString();
        // Padded before the next chemical is added, or its batch numbers would move up beside the
        // rates of this one.
        while (lines.BatchNos.size() < lines.Rates.size())
            lines.BatchNos << QString();
        // The targets form one list for the whole job, each named once and not lined up with the
        // chemicals.
        const int key = int(Num(r, QStringLiteral("ChemRecsKey")));
        if (key > 0)
            for (const TRow &t : Rows(qryTargets.get(), {{QStringLiteral("ClientID"), ClientID}, {QStringLiteral("ChemRecsKey"), key}}))
                if (const QString target = Str(t, QStringLiteral("Target")); !targets.contains(target))
                    targets << target;
    }
    Chems->SetLines(chems);
    BatchNos->SetLines(lines.BatchNos);
    memAreas->SetLines(areas);
    Rates->SetLines(lines.Rates);
    Qty->SetLines(lines.Qty);
    Targets->SetLines(targets);
    // Measured only after all columns are filled, so the longest one sets the height of the row.
    LevelMemos(*this, Details, 16);
    QR.PrintBand(Details);
    QR.PrintBand(PdkFooter);
}

// ---- The softness scorecard

TChemSoftness::TChemSoftness(int Grouping) : T_StdListingForm(QStringLiteral("Sustainable Choice Report")), FGrouping(Grouping)
{
    // Set here because this form does not go through Landscape, which does the same for the other
    // two.
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    QRLabel22->SetEnabled(false);
    QRLabel21->SetEnabled(false);
    QRLabel23->SetEnabled(false);
    Total->SetEnabled(false);
    // Next to no height, since the headings are in PdkGroup and so repeat above every chemical
    // type.
    ColHead->SetHeight(1);
    QRGroup2->SetHeight(24);
    lblReportBasis = AddLabel(QRGroup2, QStringLiteral("lblReportBasis"), QStringLiteral("Area Of Focus"), 0, 4, 420);
    Bold(lblReportBasis);
    AddLabel(QRGroup2, QStringLiteral("lblAreaHead"), QStringLiteral("Area (Ha)"), 480, 4, 60);
    lblSumArea = AddLabel(QRGroup2, QStringLiteral("lblSumArea"), QString(), 545, 4, 100);
    PdkGroup->SetHeight(42);
    lblChemType = AddLabel(PdkGroup, QStringLiteral("lblChemType"), QString(), 0, 2, 200);
    Bold(lblChemType);
    Vintage = AddLabel(PdkGroup, QStringLiteral("Vintage"), QString(), 210, 2, 100);
    lblTypeHead = AddLabel(PdkGroup, QStringLiteral("lblTypeHead"), QString(), 320, 2, 200);
    // The numbers are left positions and match those of the Details labels below; a column has to
    // be moved in both places.
    const std::pair<const char *, int> heads[] = {{"Active Ingredient", 0},  {"Product Name", 200},
                                                  {"Softness Rating", 380}, {"Kg or L Used", 460},
                                                  {"Softness Score", 550},  {"Score per Ha", 630}};
    for (const auto &[caption, left] : heads)
        Bold(AddLabel(PdkGroup, QStringLiteral("lblHead%1").arg(left), QLatin1String(caption), left, 22, 90));
    Details->SetHeight(18);
    lblActives = AddLabel(Details, QStringLiteral("Actives"), QString(), 0, 1, 195);
    lblActives->SetAutoSize(false);
    lblActives->SetWordWrap(true);
    // An ingredient list can take several lines. WriteBands counts them and sets the height of the
    // row to suit.
    lblActives->SetAutoStretch(true);
    lblConsumable = AddLabel(Details, QStringLiteral("Consumable"), QString(), 200, 1, 175);
    lblRating = AddLabel(Details, QStringLiteral("SoftnessRating"), QString(), 380, 1, 70);
    lblQty = AddLabel(Details, QStringLiteral("Qty"), QString(), 460, 1, 80);
    lblScore = AddLabel(Details, QStringLiteral("SoftnessScore"), QString(), 550, 1, 70);
    for (TQRLabel *l : {lblRating, lblQty, lblScore})
        l->SetAlignment(taRightJustify);
    AddLabel(PdkFooter, QStringLiteral("lblTotalHead"), QStringLiteral("Total"), 200, 3, 40);
    lblTypeName = AddLabel(PdkFooter, QStringLiteral("lblTypeName"), QString(), 245, 3, 200);
    lblTypeScore = AddLabel(PdkFooter, QStringLiteral("lblTypeScore"), QString(), 550, 3, 70);
    TypeScorePerHa = AddLabel(PdkFooter, QStringLiteral("TypeScorePerHa"), QString(), 630, 3, 80);
    AddLabel(Footer, QStringLiteral("lblAreaTotalHead"), QStringLiteral("Total Agrochemical Softness Score"), 200, 3, 300);
    lblAreaScore = AddLabel(Footer, QStringLiteral("lblAreaScore"), QString(), 550, 3, 70);
    lblSoftnessPerHa = AddLabel(Footer, QStringLiteral("lblSoftnessPerHa"), QString(), 630, 3, 80);
    // WriteBands only fills the two totals of this band and leaves printing it to the report.
    Summary->SetEnabled(true);
    AddLabel(Summary, QStringLiteral("lblReportTotalHead"), QStringLiteral("Report Total Agrochemical Softness Score"), 200,
             4, 300);
    lblReportScore = AddLabel(Summary, QStringLiteral("lblReportScore"), QString(), 550, 4, 70);
    ReportScorePerHa = AddLabel(Summary, QStringLiteral("ReportScorePerHa"), QString(), 630, 4, 80);
    for (TQRLabel *l : {lblTypeScore, TypeScorePerHa, lblAreaScore, lblSoftnessPerHa, lblReportScore, ReportScorePerHa}) {
        l->SetAlignment(taRightJustify);
        Bold(l);
    }
    QR.BandWriter = [this](TQuickRep *) { WriteBands(); };
}

// The area that a group's score is set against: the paddock itself for grouping 0, the current
// paddocks of the farm for 1, and otherwise the current paddocks of the clients that share a
// postcode. Each case runs its own query, so call it once for a group and not for every row.
double TChemSoftness::GroupArea(const TRow &Row) const
{
    const int client = int(Num(Row, QStringLiteral("ClientID")));
    switch (FGrouping) {
    case 0:
        return dbUtil::GetSQLFloat(QStringLiteral("SELECT AArea FROM PdkStats WHERE (PdkID = %1) AND (ClientID = %2)")
                                       .arg(int(Num(Row, QStringLiteral("PdkID"))))
                                       .arg(client),
                                   dbUtil::CurrentDataAlias, 0);
    case 1:
        return dbUtil::GetSQLFloat(QStringLiteral("SELECT Sum(AArea) FROM PdkStats WHERE (IsCurrent <> 0) AND (FarmID = %1) "
                                                  "AND (ClientID = %2)")
                                       .arg(int(Num(Row, QStringLiteral("FarmID"))))
                                       .arg(client),
                                   dbUtil::CurrentDataAlias, 0);
    default: {
        // The clients of the register at the postcode of the group's first client.
        std::unique_ptr<TovQuery> first = MultiClient::OpenClientsQuery(
            QStringLiteral("SELECT PostCode FROM ClientBudget ") +
                MultiClient::ClientWhereClause(int(Num(Row, QStringLiteral("FirstClientID")))),
            false);
        // Without a readable first client there is no postcode to go by, and the area is 0.
        if (!first || !first->Active() || first->IsEmpty())
            return 0;
        const QString postCode = first->Fields().Field(0)->AsString();
        std::unique_ptr<TovQuery> clients = MultiClient::OpenClientsQuery(
            QStringLiteral("SELECT ID FROM ClientBudget WHERE PostCode = ") + dbUtil::QuoteSQLString(postCode), false);
        double area = 0;
        // Adds up one sum per client. If the list cannot be opened the area stays 0.
        if (clients && clients->Active())
            for (clients->First(); !clients->Eof(); clients->Next())
                area += dbUtil::GetSQLFloat(QStringLiteral("SELECT Sum(AArea) FROM PdkStats WHERE (IsCurrent <> 0) AND "
                                                           "(ClientID = %1)")
                                                .arg(clients->Fields().Field(0)->AsInteger()),
                                            dbUtil::CurrentDataAlias, 0);
        return area;
    }
    }
}

// Three nested loops share the index i: area, then chemical type with year, then product row. Only
// the innermost one advances it, and each group takes at least its own first row, so the outer
// loops move on. The rows must arrive sorted by these keys; a group split in two would get two
// headings and have its area counted twice.
void TChemSoftness::WriteBands()
{
    Qry->First();
    const std::vector<TRow> rows = ReadRows(Qry);
    // The client is part of the key for paddocks and farms, so equal names at two clients stay
    // apart. The bar keeps the parts distinct: 1 and 23 do not run together with 12 and 3.
    auto areaKey = [&](const TRow &R) -> QString {
        switch (FGrouping) {
        case 0:
            return Str(R, QStringLiteral("ClientID")) + u'|' + Str(R, QStringLiteral("Farm")) + u'|' + Str(R, QStringLiteral("Pdk"));
        case 1:
            return Str(R, QStringLiteral("ClientID")) + u'|' + Str(R, QStringLiteral("Farm"));
        default:
            return Str(R, QStringLiteral("Region"));
        }
    };
    // The year belongs to the key, so one type in two years gets two headings and two totals.
    auto typeKey = [](const TRow &R) -> QString { return Str(R, QStringLiteral("ChemType")) + u'|' + Str(R, QStringLiteral("Year")); };
    double totalArea = 0, reportScore = 0;
    const QString score2 = QStringLiteral("########0.00");
    for (size_t i = 0; i < rows.size();) {
        const TRow &head = rows[i];
        const QString key = areaKey(head);
        const double area = GroupArea(head);
        // Added once for each group, not for each row, to serve as the divisor of the report
        // total.
        totalArea += area;
        switch (FGrouping) {
        case 0:
            lblReportBasis->SetCaption(MultiClient::GetClientNameForID(int(Num(head, QStringLiteral("ClientID")))) + u'/' +
                                       Str(head, QStringLiteral("Farm")) + u'/' + Str(head, QStringLiteral("Pdk")));
            break;
        case 1:
            lblReportBasis->SetCaption(MultiClient::GetClientNameForID(int(Num(head, QStringLiteral("ClientID")))) + u'/' +
                                       Str(head, QStringLiteral("Farm")));
            break;
        default:
            // A region that is empty or only blanks still gets a readable heading.
            lblReportBasis->SetCaption(Str(head, QStringLiteral("Region")).trimmed().isEmpty()
                                           ? QStringLiteral("Unknown Region")
                                           : Str(head, QStringLiteral("Region")));
        }
        // Rounded for display only; the scores per hectare below use the full value.
        lblSumArea->SetCaption(SysUtils::FloatToStr(Global::RoundToDecimals(2, area)));
        QR.PrintBand(QRGroup2);
        double areaScore = 0;
        while (i < rows.size() && areaKey(rows[i]) == key) {
            const TRow &typeHead = rows[i];
            const QString type = typeKey(typeHead);
            const QString typeName =
                dBLists::GetConsumableTypeDescriptionForChemType(Str(typeHead, QStringLiteral("ChemType")).trimmed());
            lblChemType->SetCaption(typeName);
            lblTypeHead->SetCaption(typeName);
            Vintage->SetCaption(VintageText(Str(typeHead, QStringLiteral("Year"))));
            QR.PrintBand(PdkGroup);
            double typeScore = 0;
            // Starts afresh with each type heading, so the first row under it loads its
            // ingredients.
            int shownConID = -1;
            for (; i < rows.size() && areaKey(rows[i]) == key && typeKey(rows[i]) == type; ++i) {
                const TRow &r = rows[i];
                const int conID = int(Num(r, QStringLiteral("ConID")));
                // Consecutive rows of one product keep the ingredient text already in the label
                // and save the query.
                if (conID != shownConID) {
                    shownConID = conID;
                    QStringList actives;
                    TovQuery *q = dbUtil::FetchSQL(
                        QStringLiteral("SELECT Actives.Active  FROM (Consumables INNER JOIN ConsumablesActiveIngredients ON "
                                       "Consumables.ConId = ConsumablesActiveIngredients.ConID) INNER JOIN Actives ON "
                                       "ConsumablesActiveIngredients.ActiveID = Actives.ActiveID WHERE [Consumables].ConID = %1")
                            .arg(conID));
                    // The result of FetchSQL is not deleted here; ClearSQL releases it when this
                    // block ends, also after an exception.
                    const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
                    if (q)
                        for (q->First(); !q->Eof(); q->Next())
                            actives << q->Fields().Field(0)->AsString();
                    lblActives->SetCaption(actives.join(u'\n'));
                }
                lblConsumable->SetCaption(Str(r, QStringLiteral("Consumable")));
                lblRating->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########.###"), Num(r, QStringLiteral("SoftnessRating"))));
                lblQty->SetCaption(SysUtils::FormatFloat(QStringLiteral("########0.000"), Num(r, QStringLiteral("Qty"))));
                lblScore->SetCaption(SysUtils::FormatFloat(score2, Num(r, QStringLiteral("SoftnessScore"))));
                typeScore += Num(r, QStringLiteral("SoftnessScore"));
                // Each line takes 14 and the margin 4: one line gives 18, three give 46. The count
                // comes from the wrapped text, so a long name that breaks counts as more than one.
                Details->SetHeight(std::max(18, CountWrappedLines(lblActives) * 14 + 4));
                QR.PrintBand(Details);
            }
            lblTypeName->SetCaption(typeName);
            lblTypeScore->SetCaption(SysUtils::FormatFloat(score2, typeScore));
            TypeScorePerHa->SetCaption(ScorePerArea(typeScore, area));
            QR.PrintBand(PdkFooter);
            // The totals are passed upwards as unrounded numbers, from type to area to report;
            // only the captions are formatted.
            areaScore += typeScore;
        }
        lblAreaScore->SetCaption(SysUtils::FormatFloat(score2, areaScore));
        lblSoftnessPerHa->SetCaption(ScorePerArea(areaScore, area));
        QR.PrintBand(Footer);
        reportScore += areaScore;
    }
    lblReportScore->SetCaption(SysUtils::FormatFloat(QStringLiteral("########0.0"), reportScore));
    // Works from the two overall sums, not from the scores per hectare of the groups: scores of 20
    // and 30 over areas of 10 and 30 go in as 50 and 40.
    ReportScorePerHa->SetCaption(ScorePerArea(reportScore, totalArea));
}

namespace SprayRecordForms {

namespace {

// The order is fixed: the form is created for its variant, SetUp applies the options, and Run
// prints with them. The form lives until Run returns.
void RunSprayRecord(bool Viti, const QString &Suffix, const QString &SQL, bool ShowWeather, bool ShowHeader,
                    bool DatesMode, bool ShowNotes)
{
    auto form = T_StdListingForm::Create<TCropChemSprayDiary>(Viti);
    form->SetUp(Suffix, ShowWeather, ShowHeader, DatesMode, ShowNotes);
    Run(*form, SQL);
}

} // namespace

void PreviewViticultureSprayRecord(const QString &Suffix, const QString &SQL, bool ShowWeather, bool ShowHeader,
                                   bool DatesMode, bool ShowNotes)
{
    RunSprayRecord(true, Suffix, SQL, ShowWeather, ShowHeader, DatesMode, ShowNotes);
}

void PreviewPesticideApplicationRecord(const QString &Suffix, const QString &SQL, bool ShowWeather, bool ShowHeader,
                                       bool DatesMode, bool ShowNotes)
{
    RunSprayRecord(false, Suffix, SQL, ShowWeather, ShowHeader, DatesMode, ShowNotes);
}

void PreviewChemicalApplicationRecordSheet(const QString &Suffix, const QString &SQL, bool DatesMode)
{
    auto form = T_StdListingForm::Create<TPesticideApplReport>();
    // Set before Run, because the record filter reads it while the rows are being fetched.
    form->DatesMode = DatesMode;
    QString title = form->Caption();
    // The suffix 9999 is never printed; the title then stays as it is. Any other suffix follows it
    // after a space.
    if (Suffix != QLatin1String("9999"))
        title += u' ' + Suffix;
    form->SetCaption(title);
    // The printed title is a label of its own and does not follow the form's caption, so both are
    // set.
    form->QRTitle->SetCaption(title);
    Run(*form, SQL);
}

// The SQL argument has no name and is not used. The query depends on the grouping and is built
// below by SoftnessSQL.
void PreviewSustainableChoiceReport(const QString &Suffix, const QString &, int Grouping)
{
    auto form = T_StdListingForm::Create<TChemSoftness>(Grouping);
    QString title = form->Caption();
    if (Suffix != QLatin1String("9999"))
        title += u' ' + Suffix;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    // A budget ID that is not positive is passed on as 0, so SoftnessSQL never gets a negative
    // one.
    Run(*form, SoftnessSQL(Grouping, Scafold::ReportBudgetID > 0 ? Scafold::ReportBudgetID : 0));
}

} // namespace SprayRecordForms
