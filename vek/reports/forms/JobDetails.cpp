/*
 * Builds the printed sheet of one diary job as a row of small reports joined into one document.
 * The CreateJob functions make a section with Make, lay out its bands and pass it with its SQL to
 * Open, which yields null when there is nothing to print. Values are closures kept per band by
 * TJobSectionForm and run just before the band prints, so they read the section's query at the
 * record being printed. BuildJobReports finds out which record tables hold the job and adds the
 * matching sections, while Add drops the null ones. T_StdCompositeReport owns the sections and
 * lends their reports to the composite, so they have to outlive the preview.
 */
#include "vek/reports/forms/JobDetails.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/AreaWhere.h"
#include "vek/db/Context.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// In these masks 0 forces a digit and # prints only a significant one: 1250.5 reads 1,250.5 under
// #,###.## and 1,250.50 under #,##0.00.
QString F(const char *Mask, double Value)
{
    return SysUtils::FormatFloat(QLatin1String(Mask), Value);
}

// Returns the query closed. The job number is bound only where the text names it, as a statement
// may carry the number itself; other parameters, such as pItem, are left to the caller.
std::unique_ptr<TovQuery> NewQuery(const QString &SQL, int JobNo)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(dbUtil::CurrentDataAlias);
    q->SetRequestLive(false);
    q->SetSQL(SQL);
    if (SQL.contains(QLatin1String(":pJobNo")))
        dbUtil::BindValues(*q, {{QStringLiteral("pJobNo"), JobNo}});
    return q;
}

QString Client()
{
    return QString::number(AppContext::CurrentClientID);
}

// The section made and opened on its query; nullptr when the query has no rows and Always is false.
TJobSection Open(TJobSection Form, const QString &Title, const QString &SQL, bool Always = false)
{
    // Form is owned here. When nullptr is returned the section is destroyed with its bands,
    // closures and detail queries, and a reference the caller still holds to it is dead.
    Form->SetCaption(Title);
    Form->QRTitle->SetCaption(Title);
    Form->Qry->Close();
    Form->Qry->SetSQL(SQL);
    if (SQL.contains(QLatin1String(":pJobNo")))
        dbUtil::BindValues(*Form->Qry, {{QStringLiteral("pJobNo"), Form->JobNo}});
    // The query opens only now, after the layout is complete, so no closure that reads a field may
    // be run before this point.
    Form->Qry->Open();
    if (!Always && Form->Qry->IsEmpty())
        return nullptr;
    return Form;
}

// A section form made with the bands the sections share switched off.
TJobSection Make(const char *Class, int JobNo)
{
    // FormCreate is a separate step after construction, and the band settings below adjust what is
    // there once it has run.
    auto form = std::make_unique<TJobSectionForm>(QLatin1String(Class), JobNo);
    form->FormCreate();
    form->DisableBusinessUnitGroup();
    // A section turns back on just the bands it uses: Columns enables ColHead, ItemBlock enables
    // QRGroup2, and sections with batches below a footer enable Footer.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{form->PdkFooter, form->Summary, form->ColHead,
                                                                       form->Footer, form->PdkGroup, form->QRGroup2})
        band->SetEnabled(false);
    form->Title->SetHeight(34);
    return form;
}

// Caption and value side by side; returns the value label.
TQRLabel *Pair(TJobSectionForm &Form, TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left,
               int Top, std::function<QString()> Text, int CaptionWidth = 110, int ValueWidth = 200)
{
    // The value starts 4 units after its caption: Left 300 with a caption width of 80 puts it at
    // 384. Name belongs to the value label; the caption's name is derived from it.
    Form.Caption(Band, Name + QStringLiteral("Caption"), Caption, Left, Top, CaptionWidth);
    return Form.Value(Band, Name, Left + CaptionWidth + 4, Top, ValueWidth, std::move(Text));
}

// Column headings on ColHead and one value per column on Details.
struct TColumn {
    // Name goes to the value label, and the heading is called Name plus "Head". The spray
    // conditions section finds its headings again by that rule.
    const char *Name, *Heading;
    int Left, Width;
    // Run for each Details row as it prints, not when the column is laid out.
    std::function<QString()> Text;
};

// Heading and value share Left and Width, so a column moves as one. Nothing checks for overlap:
// the caller leaves the gaps, as with a column 0 to 150 followed by one at 155.
void Columns(TJobSectionForm &Form, const std::vector<TColumn> &Cols)
{
    Form.ColHead->SetEnabled(true);
    for (const TColumn &c : Cols) {
        Form.Caption(Form.ColHead, QLatin1String(c.Name) + QStringLiteral("Head"), QLatin1String(c.Heading), c.Left,
                     3, c.Width);
        Form.Value(Form.Details, QLatin1String(c.Name), c.Left, 1, c.Width, c.Text);
    }
}

// Takes its argument by value and edits the copy. The test guards against indexing an empty word;
// "paddock" becomes "Paddock".
QString Upper1(QString Word)
{
    if (!Word.isEmpty())
        Word[0] = Word[0].toUpper();
    return Word;
}

// The record tables of the sheet in its order, with the kind of each (cotton left out).
const QStringList &RecordTables()
{
    // The positions matter. CreateJobAreasReport reads an Area column from the entries at 0 to 10,
    // apart from CMonRecs, so a table inserted before DiseaseAssessmentRecs moves that limit.
    static const QStringList tables{
        QStringLiteral("ChemRecs"),    QStringLiteral("IrriRecs"),      QStringLiteral("FertRecs"),
        QStringLiteral("ManuRecs"),    QStringLiteral("HarvRecs"),      QStringLiteral("HarvRecsOther"),
        QStringLiteral("CropRecs"),    QStringLiteral("MachRecs"),      QStringLiteral("SundRecs"),
        QStringLiteral("CMonRecs"),    QStringLiteral("PastureRecs"),   QStringLiteral("DiseaseAssessmentRecs"),
        QStringLiteral("SoilRecs"),    QStringLiteral("SapRecs"),       QStringLiteral("LeafRecs"),
        QStringLiteral("NutrientRecs")};
    return tables;
}

} // namespace

// ---- TJobSectionForm

TovQuery *TJobSectionForm::Detail(const QString &SQL)
{
    // The section owns the query. The returned pointer stays good when further queries are added,
    // since a growing vector moves the owning pointers and not the queries themselves.
    FDetails.push_back(NewQuery(SQL, JobNo));
    return FDetails.back().get();
}

// The number of sections alive: the constructor raises it and the destructor lowers it, so it
// returns to its earlier value once a sheet has freed its reports.
int &TJobSectionForm::LiveCount()
{
    static int count = 0;
    return count;
}

// Readies the main query without SQL; Open supplies that later, and Make takes care of FormCreate.
TJobSectionForm::TJobSectionForm(const QString &Class, int Job) : JobNo(Job), FClass(Class)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    ++LiveCount();
}

TJobSectionForm::~TJobSectionForm()
{
    --LiveCount();
}

// Reads the current record, so it makes sense only while the query is open and stands on the row
// being printed.
QString TJobSectionForm::Text(const QString &Field) const
{
    return Qry->FieldByName(Field)->AsString();
}

double TJobSectionForm::Number(const QString &Field) const
{
    return Qry->FieldByName(Field)->AsFloat();
}

// Gives the band a single BeforePrint handler that looks up the rule and the setters at print
// time, so those added later are found as well. A band with a handler of its own must not pass
// through here, or one would replace the other.
void TJobSectionForm::Hook(TQRCustomBand *Band)
{
    // An entry in either map means the handler is in place. This works because Value and PrintWhen
    // call Hook before they store their entry; the other way round the band would never get its
    // handler.
    if (FSetters.count(Band) || FRules.count(Band))
        return;
    Band->BeforePrint = [this, Band](TQRCustomBand *, bool &Print) {
        // A rule that says no ends the handler before the setters run, so no field is formatted
        // for a band that does not print.
        if (auto rule = FRules.find(Band); rule != FRules.end() && !rule->second()) {
            Print = false;
            return;
        }
        // For a band with a rule but no values the lookup creates an empty list, and the loop does
        // nothing.
        for (const auto &set : FSetters[Band])
            set();
    };
}

// Fixed text, set once; unlike Value it leaves the band without a handler.
TQRLabel *TJobSectionForm::Caption(TQRCustomBand *Band, const QString &Name, const QString &Caption, int Left, int Top,
                                   int Width)
{
    return AddLabel(Band, Name, Caption, Left, Top, Width);
}

// The label is empty until its band prints and is rewritten at each printing. Several values on
// one band run in the order they were added.
TQRLabel *TJobSectionForm::Value(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width,
                                 std::function<QString()> Text)
{
    TQRLabel *l = AddLabel(Band, Name, QString(), Left, Top, Width);
    Hook(Band);
    FSetters[Band].push_back([l, Text = std::move(Text)] { l->SetCaption(Text()); });
    return l;
}

// A band has one rule: a second call replaces the first.
void TJobSectionForm::PrintWhen(TQRCustomBand *Band, std::function<bool()> Rule)
{
    Hook(Band);
    FRules[Band] = std::move(Rule);
}

// Hangs a band under Parent that lists the batches of the current item, one line per batch in four
// parallel memos. KeyField is the column of Table to match, and ItemField is the field of the
// section's own query that supplies the value. Top leaves room above the headings.
TQRChildBand *TJobSectionForm::AddBatchLines(TQRCustomBand *Parent, const QString &Table, const QString &KeyField,
                                             const QString &ItemField, int Top)
{
    // The table and column names go into the text through arg, while the values stay parameters.
    // DISTINCT folds the equal rows that arise when several of the job's records share a batch,
    // and the outer join keeps batches without a location.
    const QString sql = QStringLiteral(
                            "SELECT DISTINCT %1.ClientID, ChemRecsBatch.BatchNo, Location.Destination AS LocationName, "
                            "ChemRecsBatch.Quantity, ChemRecsBatch.BatchPc FROM (%1 INNER JOIN ChemRecsBatch ON "
                            "(%1.BatchID = ChemRecsBatch.BatchID) AND (%1.ClientID = ChemRecsBatch.ClientID)) LEFT JOIN "
                            "HarDsLst AS Location ON (ChemRecsBatch.LocID = Location.HarvDestID) AND "
                            "(ChemRecsBatch.ClientID = Location.ClientID) WHERE (%1.JobNo = :pJobNo) AND (%1.%2 = :pItem)")
                            .arg(Table, KeyField);
    // The job number is bound already; pItem is known only when the band prints, so the query
    // stays closed until then.
    TovQuery *batches = Detail(sql);
    auto *band = new TQRChildBand(&QR, QStringLiteral("BatchLines"));
    band->SetParentBand(Parent);
    // The order here is the order of the four line lists filled below, which are matched to the
    // memos by index.
    const struct {
        const char *Name, *Heading;
        int Left, Width;
    } cols[] = {{"memBatchNo", "Batch Number", 20, 150},
                {"memLocation", "Location", 175, 200},
                {"memQuantity", "Quantity", 380, 90},
                {"memBatchPc", "% of Total", 475, 80}};
    std::vector<TQRMemo *> memos;
    for (const auto &c : cols) {
        AddLabel(band, QLatin1String(c.Name) + QStringLiteral("Head"), QLatin1String(c.Heading), c.Left, Top, c.Width);
        auto *m = new TQRMemo(band, QLatin1String(c.Name));
        m->SetLeft(c.Left);
        // 18 units below its heading, and the band height computed below counts on the same
        // distance.
        m->SetTop(Top + 18);
        m->SetWidth(c.Width);
        m->SetAutoSize(false);
        memos.push_back(m);
    }
    // Queries anew at each printing, as the item changes from block to block.
    band->BeforePrint = [this, band, batches, memos, ItemField, Top](TQRCustomBand *, bool &Print) {
        batches->Close();
        dbUtil::BindValues(*batches, {{QStringLiteral("pJobNo"), JobNo},
                                      {QStringLiteral("pItem"), Qry->FieldByName(ItemField)->AsInteger()}});
        batches->Open();
        // Every row adds one entry to each list, even when a field is blank, so line n of the four
        // memos belongs to the same batch and an empty first list means there were no rows.
        QStringList lines[4];
        for (batches->First(); !batches->Eof(); batches->Next()) {
            lines[0] << batches->FieldByName(QStringLiteral("BatchNo"))->AsString();
            lines[1] << batches->FieldByName(QStringLiteral("LocationName"))->AsString();
            lines[2] << F("#,##0.###", batches->FieldByName(QStringLiteral("Quantity"))->AsFloat());
            lines[3] << F("##0.#", batches->FieldByName(QStringLiteral("BatchPc"))->AsFloat()) + u'%';
        }
        // No batch: neither headings nor lines.
        if (lines[0].isEmpty()) {
            Print = false;
            return;
        }
        // Each memo is measured on its own and then all four take the tallest height, so a
        // location that wraps does not get cut off.
        int tallest = 0;
        for (int i = 0; i < 4; ++i) {
            memos[i]->SetLines(lines[i]);
            memos[i]->SetHeight(17);
            tallest = std::max(tallest, MemoTextHeight(memos[i]));
        }
        for (TQRMemo *m : memos)
            m->SetHeight(tallest);
        // With Top at 0 and a tallest memo of 34 the band is 18 + 34 + 2 = 54 high.
        band->SetHeight(Top + 18 + tallest + 2);
    };
    band->SetHeight(Top + 38);
    return band;
}

// ---- The sections

namespace JobDetails {

// Returned by reference, so that a caller switches it by assignment; off until then.
// BuildJobReports reads it once the sections exist.
bool &JobNumbersOnJobSheets()
{
    static bool on = false;
    return on;
}

// Read while the crops section is being laid out, so a change has no effect on a sheet already
// built.
bool &SowingMethodsOnJobSheets()
{
    static bool on = false;
    return on;
}

// The sheet's opening section, which names the paddocks the job touched. It also carries the
// sheet's title, taken from the job's date and season.
TJobSection CreateJobAreasReport(int JobNo)
{
    auto form = Make("TfmJobAreas", JobNo);
    // The job's rows of every record table, as the diary lists them.
    QStringList parts;
    for (const QString &t : RecordTables()) {
        // Tables outside this range contribute NULL as Area, because the parts of a UNION ALL must
        // have the same columns.
        const bool area = RecordTables().indexOf(t) < 11 && t != QLatin1String("CMonRecs");
        parts << QStringLiteral("SELECT ClientID, JobNo, PdkID, [Year], CropCode, TheDate, %1 AS Area FROM %2 WHERE JobNo = %3")
                     .arg(area ? QStringLiteral("Area") : QStringLiteral("NULL"), t)
                     .arg(JobNo);
    }
    // With the overheads option on, the helper's condition decides which paddocks count; otherwise
    // they are the current client's, without farm -20.
    const QString client = ProgramOptions::Flags().GeneralOverheads
                               ? AreaInfo::BuildClientOrOverheadsWhere(AppContext::CurrentClientID, QStringLiteral("PaddockList"))
                               : QStringLiteral("(PaddockList.ClientID = ") + Client() + QStringLiteral(") AND (PaddockList.FarmID <> -20)");
    // Grouping folds the records that several tables hold for one paddock and date. A spray over
    // 40 and a fertiliser over 35 give one line with MAX(Area) 40, and a NULL from a table without
    // areas does not count. The crop tables are joined outwards, so a paddock without a crop stays
    // listed.
    const QString sql =
        QStringLiteral("SELECT PAD_Jobs.ClientID, PAD_Jobs.TheDate, PAD_Jobs.PdkID, PAD_Jobs.CropCode, PAD_Jobs.[Year], "
                       "PAD_Jobs.JobNo, PaddockList.BusinessUnit, PaddockList.Farm, PaddockList.Pdk, PaddockList.[Size], "
                       "PaddockList.AArea, CropNames.CropName, CropVarieties.Variety, MAX(PAD_Jobs.Area) AS Area FROM (((") +
        parts.join(QStringLiteral(" UNION ALL ")).prepend(u'(') +
        QStringLiteral(") AS PAD_Jobs INNER JOIN PaddockList ON PAD_Jobs.PdkID = PaddockList.PdkID) LEFT JOIN CropStats ON "
                       "(PAD_Jobs.PdkID = CropStats.PdkID) AND (PAD_Jobs.[Year] = CropStats.[Year]) AND (PAD_Jobs.CropCode "
                       "= CropStats.CropCode) AND (PAD_Jobs.ClientID = CropStats.ClientID)) LEFT JOIN CropNames ON "
                       "CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON (CropStats.VarietyID = "
                       "CropVarieties.VarietyID) AND (CropStats.CropID = CropVarieties.CropID) WHERE ") +
        client +
        QStringLiteral(" GROUP BY PAD_Jobs.ClientID, PAD_Jobs.TheDate, PAD_Jobs.PdkID, PAD_Jobs.CropCode, PAD_Jobs.[Year], "
                       "PAD_Jobs.JobNo, PaddockList.BusinessUnit, PaddockList.Farm, PaddockList.Pdk, PaddockList.[Size], "
                       "PaddockList.AArea, CropNames.CropName, CropVarieties.Variety ORDER BY PaddockList.Farm, PaddockList.Pdk");
    // The reference stays good after form is moved into Open, because moving a unique_ptr leaves
    // the object where it is. The closures bind to that object as well, not to this local name, so
    // they work after the function has returned.
    TJobSectionForm &f = *form;
    // Printed even when the job's rows are gone.
    f.QR.SetPrintIfEmpty(true);
    f.Details->SetHeight(40);
    f.Value(f.Details, QStringLiteral("lblArea"), 0, 2, 500, [&f = f]() -> QString {
        QString line = QStringLiteral("Area") + QStringLiteral(" : ") + f.Text(QStringLiteral("Farm")).trimmed() +
                       QStringLiteral(" / ") + f.Text(QStringLiteral("Pdk"));
        const QString crop = f.Text(QStringLiteral("CropName")), variety = f.Text(QStringLiteral("Variety"));
        // Crop and variety are shown only as a pair; with either one blank the line ends after the
        // paddock.
        if (!crop.isEmpty() && !variety.isEmpty())
            line += QStringLiteral("  -  ") + crop + QStringLiteral("  ") + variety;
        return line;
    });
    // The worked area is the largest one recorded for the job here, while the arable area beside
    // it is the paddock's own AArea.
    Pair(f, f.Details, QStringLiteral("lblWorkedArea"), QStringLiteral("Worked Area :"), 20, 20,
         [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("Area"))) + QStringLiteral(" Ha"); }, 80, 100);
    Pair(f, f.Details, QStringLiteral("lblArableArea"), QStringLiteral("Arable Area :"), 240, 20,
         [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("AArea"))) + QStringLiteral(" Ha"); }, 80, 100);
    // Opened without a title, which needs the first row's date and season. Passing true means a
    // form always comes back, so f may still be used below.
    form = Open(std::move(form), QString(), sql, true);
    f.Qry->First();
    // An empty query has no record to read, so date and season stay blank for a job without rows.
    const QString date = f.Qry->IsEmpty() ? QString() : SysUtils::DateToStr(f.Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime());
    const QString year = f.Qry->IsEmpty() ? QString() : f.Text(QStringLiteral("Year"));
    // For the term "paddock" and season 2025 this reads "Paddock Diary Event", the date, then "-
    // 2025".
    const QString title = SysUtils::Format(QStringLiteral("%s Diary Event"), {Upper1(Global::FarmPaddockTerms().Paddock)}) +
                          u' ' + date + QStringLiteral(" - ") + year;
    f.SetCaption(title);
    f.QRTitle->SetCaption(title);
    return form;
}

// Prints a block per chemical, grouped under the mix it was sprayed in, followed by its targets
// and its batches.
TJobSection CreateJobChemicalsReport(int JobNo)
{
    auto form = Make("TfmJobChemicals", JobNo);
    TJobSectionForm &f = *form;
    // DISTINCT reduces the job's records to one row per chemical, rate and share of water: the
    // same rate on five paddocks prints once, while a second rate gets a block of its own.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT ChemRecs.ClientID, ChemRecs.ConID, ChemRecs.Rate, ChemRecs.PcWater, Consumables.Consumable, "
        "Units.Unit AS ApplUnit, PurchUnit.Unit AS PurchUnit, ChemicalMixes.MixName FROM ((((ChemRecs INNER JOIN "
        "Consumables ON ChemRecs.ConID = Consumables.ConID) LEFT JOIN Units ON Consumables.ApplUnits = Units.UnitID) "
        "LEFT JOIN Units AS PurchUnit ON Consumables.PurchUnits = PurchUnit.UnitID) LEFT JOIN ChemRecsSpray ON "
        "(ChemRecs.SprayID = ChemRecsSpray.SprayID) AND (ChemRecs.ClientID = ChemRecsSpray.ClientID)) LEFT JOIN "
        "ChemicalMixes ON ChemRecsSpray.MixID = ChemicalMixes.MixID WHERE ChemRecs.JobNo = :pJobNo ORDER BY "
        "ChemicalMixes.MixName, Consumables.Consumable");
    // The mix's heading, only for a mix.
    f.QRGroup2->SetEnabled(true);
    // The group breaks whenever the value changes from one row to the next, which is why the query
    // sorts by MixName first.
    f.QRGroup2->SetExpression(QStringLiteral("MixName"));
    Pair(f, f.QRGroup2, QStringLiteral("lblMix"), QStringLiteral("Chemical Mix : "), 0, 2,
         [&f = f]() -> QString { return f.Text(QStringLiteral("MixName")); });
    f.PrintWhen(f.QRGroup2, [&f = f]() -> bool { return !f.Text(QStringLiteral("MixName")).isEmpty(); });
    f.Details->SetHeight(40);
    Pair(f, f.Details, QStringLiteral("lblChemical"), QStringLiteral("Chemical : "), 0, 2,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Consumable")); }, 70, 300);
    Pair(f, f.Details, QStringLiteral("lblRate"), QStringLiteral("Units per Ha : "), 0, 20, [&f = f]() -> QString {
        return F("#,##0.00", f.Number(QStringLiteral("Rate"))) + u' ' + f.Text(QStringLiteral("ApplUnit"));
    }, 80, 110);
    Pair(f, f.Details, QStringLiteral("lblPcWater"), QStringLiteral("% of water : "), 200, 20,
         [&f = f]() -> QString { return F("#,##0.00", f.Number(QStringLiteral("PcWater"))) + u'%'; }, 70, 80);
    Pair(f, f.Details, QStringLiteral("lblTotalUnits"), QStringLiteral("Total Units:"), 360, 20, [&f = f]() -> QString {
        // The total needs its own query, since a DISTINCT row no longer tells how many records it
        // stands for. It adds up the amounts deducted from inventory, so it is shown in the
        // purchase unit and not in the unit of the rate.
        const double total = dbUtil::GetSQLFloat(
            QStringLiteral("SELECT SUM(AmountToDeductFromInventory) FROM ChemRecs WHERE JobNo = %1 AND ConID = %2 AND "
                           "ClientID = %3")
                .arg(f.JobNo)
                .arg(f.Qry->FieldByName(QStringLiteral("ConID"))->AsInteger())
                .arg(f.Qry->FieldByName(QStringLiteral("ClientID"))->AsInteger()),
            dbUtil::CurrentDataAlias, 0);
        return F("#########0.##", total) + u' ' + f.Text(QStringLiteral("PurchUnit"));
    }, 70, 150);
    // The targets with their results, then the batches; nothing when the chemical has neither.
    TovQuery *tq = f.Detail(QStringLiteral(
                                "SELECT DISTINCT TargetsList.ItemName, ChemRecsTgt.Result FROM (ChemRecs INNER JOIN "
                                "ChemRecsTgt ON (ChemRecs.ChemRecsKey = ChemRecsTgt.ChemRecsKey) AND (ChemRecs.ClientID = "
                                "ChemRecsTgt.ClientID)) LEFT JOIN TargetsList ON ChemRecsTgt.TargetID = TargetsList.ItemID "
                                "WHERE (ChemRecs.JobNo = :pJobNo) AND (ChemRecs.ConID = :pItem) ORDER BY TargetsList.ItemName"));
    // The targets band hangs under Details and the batch band under this one, which gives the
    // order chemical, targets, batches.
    auto *child = new TQRChildBand(&f.QR, QStringLiteral("ChildDetails"));
    child->SetParentBand(f.Details);
    f.Caption(child, QStringLiteral("lblTargetsHead"), QStringLiteral("Target"), 20, 0, 200);
    f.Caption(child, QStringLiteral("lblResultHead"), QStringLiteral("Result"), 230, 0, 80);
    auto *names = new TQRMemo(child, QStringLiteral("memTargets"));
    auto *results = new TQRMemo(child, QStringLiteral("memResults"));
    names->SetLeft(20), names->SetTop(18), names->SetWidth(200), names->SetAutoSize(false);
    results->SetLeft(230), results->SetTop(18), results->SetWidth(80), results->SetAutoSize(false);
    // Both parameters are bound at each printing, because the ConID follows the chemical in the
    // Details band above.
    child->BeforePrint = [&f = f, tq, child, names, results](TQRCustomBand *, bool &Print) {
        tq->Close();
        dbUtil::BindValues(*tq, {{QStringLiteral("pJobNo"), f.JobNo},
                                 {QStringLiteral("pItem"), f.Qry->FieldByName(QStringLiteral("ConID"))->AsInteger()}});
        tq->Open();
        // Both lists grow together, so entry n of the results belongs to target n.
        QStringList n, r;
        for (tq->First(); !tq->Eof(); tq->Next()) {
            n << tq->FieldByName(QStringLiteral("ItemName"))->AsString();
            r << F("#,##0.##", tq->FieldByName(QStringLiteral("Result"))->AsFloat());
        }
        if (n.isEmpty()) {
            Print = false;
            return;
        }
        names->SetLines(n);
        results->SetLines(r);
        names->SetHeight(17);
        // The names decide the height of both memos and of the band: a measured 51 makes the band
        // 18 + 51 + 2 = 71.
        const int h = f.MemoTextHeight(names);
        names->SetHeight(h);
        results->SetHeight(h);
        child->SetHeight(18 + h + 2);
    };
    // The returned band is dropped on purpose, as nothing hangs below the batches.
    static_cast<void>(f.AddBatchLines(child, QStringLiteral("ChemRecs"), QStringLiteral("ConID"), QStringLiteral("ConID")));
    return Open(std::move(form), QStringLiteral("Chemical Applications"), sql);
}

// Prints a block per sprayer with its settings, then one line per weather reading taken for it.
TJobSection CreateJobSprayConditionsReport(int JobNo)
{
    auto form = Make("TfmJobSprayConditions", JobNo);
    TJobSectionForm &f = *form;
    // The weather is joined outwards, so a spray without readings still yields a row with its
    // settings. WeatherID is then null, which the rule on Details uses.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT WorkList.Method, ChemRecsSpray.WaterRate, ChemRecsSpray.TotalWater, ChemRecsSpray.TankVolume, "
        "ChemRecsSpray.GroundSpd, ChemRecsSpray.Vigour, ChemRecsSpray.Pressure, ChemRecsSpray.BandPc, "
        "ChemRecsSpray.ConfigPc, GrowthStagesMaster.Stage, SprayNozzles.Nozzle, ChemRecsWeather.SprayID AS WeatherID, "
        "ChemRecsWeather.StartTime, ChemRecsWeather.StopTime, ChemRecsWeather.Temp, ChemRecsWeather.CloudCoverPC, "
        "ChemRecsWeather.Humidity, ChemRecsWeather.WindDir, ChemRecsWeather.WindStr, ChemRecsWeather.DeltaT FROM "
        "((((ChemRecs INNER JOIN ChemRecsSpray ON (ChemRecs.SprayID = ChemRecsSpray.SprayID) AND (ChemRecs.ClientID = "
        "ChemRecsSpray.ClientID)) LEFT JOIN ChemRecsWeather ON (ChemRecsSpray.SprayID = ChemRecsWeather.SprayID) AND "
        "(ChemRecsSpray.ClientID = ChemRecsWeather.ClientID)) LEFT JOIN WorkList ON ChemRecsSpray.SprayerMethodID = "
        "WorkList.MethodID) LEFT JOIN GrowthStagesMaster ON ChemRecsSpray.GrowthID = GrowthStagesMaster.GrowthID) LEFT "
        "JOIN SprayNozzles ON ChemRecsSpray.NozzleID = SprayNozzles.NozzleID WHERE ChemRecs.JobNo = :pJobNo ORDER BY "
        "WorkList.Method, ChemRecsWeather.StartTime");
    f.QRGroup2->SetEnabled(true);
    f.QRGroup2->SetExpression(QStringLiteral("Method"));
    const bool nozzles = ProgramOptions::Flags().UseCropping || ProgramOptions::Flags().Perennial;
    // The settings stand two to a row, 18 high. Ten of them fill five rows; the nozzle is the
    // eleventh and starts a sixth, hence 18 more.
    f.QRGroup2->SetHeight(nozzles ? 132 : 114);
    // Makes a closure per numeric field. It keeps plain pointers to Field and Suffix, so they have
    // to be string literals, as they are below.
    const auto number = [&f = f](const char *Field, const char *Suffix = "") {
        return [&f = f, Field, Suffix]() -> QString { return F("#,###.##", f.Number(QLatin1String(Field))) + QLatin1String(Suffix); };
    };
    struct TLine {
        const char *Name, *Caption;
        std::function<QString()> Text;
    };
    std::vector<TLine> lines{{"lblSprayer", "Sprayer : ", [&f = f]() -> QString { return f.Text(QStringLiteral("Method")); }},
                             {"lblWaterRate", "Water Rate : ", number("WaterRate")},
                             {"lblTotalWater", "Total Water : ", number("TotalWater")},
                             {"lblTankVolume", "Tank Volume : ", number("TankVolume")},
                             {"lblGroundSpeed", "Ground Speed : ", number("GroundSpd")},
                             {"lblVigour", "Plant Vigour : ", [&f = f]() -> QString { return f.Text(QStringLiteral("Vigour")); }},
                             {"lblPressure", "Pressure : ", number("Pressure")},
                             {"lblBand", "Band : ", number("BandPc", "%")},
                             {"lblConfiguration", "Configuration : ", number("ConfigPc", "%")},
                             {"lblGrowthStage", "Growth Stage : ", [&f = f]() -> QString { return f.Text(QStringLiteral("Stage")); }}};
    if (nozzles)
        lines.push_back({"lblNozzle", "Spray Nozzle : ", [&f = f]() -> QString { return f.Text(QStringLiteral("Nozzle")); }});
    // Even entries go left and odd ones to 300. The sixth entry, i = 5, lands at 300 and 2 + 2 *
    // 18 = 38.
    for (size_t i = 0; i < lines.size(); ++i)
        Pair(f, f.QRGroup2, QLatin1String(lines[i].Name), QLatin1String(lines[i].Caption), (i % 2) * 300, 2 + int(i / 2) * 18,
             lines[i].Text, 100, 180);
    // Suppresses the empty weather line of a spray that has no readings.
    f.PrintWhen(f.Details, [&f = f]() -> bool { return !f.Qry->FieldByName(QStringLiteral("WeatherID"))->IsNull(); });
    // Puts the headings on ColHead as usual. That band is switched off again below, but its labels
    // are still needed as the source for the copies.
    Columns(f, {{"lblStart", "Start Time", 0, 70, [&f = f]() -> QString { return f.Text(QStringLiteral("StartTime")); }},
                {"lblStop", "Stop Time", 75, 70, [&f = f]() -> QString { return f.Text(QStringLiteral("StopTime")); }},
                {"lblTemp", "Temp", 150, 60,
                 [&f = f]() -> QString { return F("#,##0.#", f.Number(QStringLiteral("Temp"))) + QChar(0x00B0) + u'C'; }},
                {"lblCloud", "Cloud %", 215, 60, [&f = f]() -> QString { return F("#,##0", f.Number(QStringLiteral("CloudCoverPC"))); }},
                {"lblHumidity", "Humidity", 280, 60,
                 [&f = f]() -> QString { return F("#,##0", f.Number(QStringLiteral("Humidity"))) + u'%'; }},
                {"lblWindDir", "Wind Direction", 345, 90, [&f = f]() -> QString { return f.Text(QStringLiteral("WindDir")); }},
                {"lblWindSpeed", "Wind Speed", 440, 90,
                 [&f = f]() -> QString { return F("#,##0.#", f.Number(QStringLiteral("WindStr"))) + QStringLiteral(" Km/Hr"); }},
                {"lblDeltaT", "Delta T", 535, 60, [&f = f]() -> QString { return F("#,##0.#", f.Number(QStringLiteral("DeltaT"))); }}});
    // The weather headings belong to each sprayer's block.
    f.ColHead->SetEnabled(false);
    auto *heads = new TQRChildBand(&f.QR, QStringLiteral("WeatherHeadings"));
    heads->SetParentBand(f.QRGroup2);
    heads->SetHeight(20);
    // Copies each heading to the child band with its caption, position and width, so the copies
    // line up with the values. A column added above needs its name in this list too, or its values
    // print without a heading.
    for (const char *n : {"lblStart", "lblStop", "lblTemp", "lblCloud", "lblHumidity", "lblWindDir", "lblWindSpeed", "lblDeltaT"})
        for (TQRPrintable *p : f.ColHead->Printables())
            if (p->Name() == QLatin1String(n) + QStringLiteral("Head")) {
                // The cast holds because a label with such a name was made by Columns through
                // Caption.
                auto *l = static_cast<TQRLabel *>(p);
                f.Caption(heads, p->Name(), l->Caption(), l->Left(), 2, l->Width());
            }
    return Open(std::move(form), QStringLiteral("Spray Conditions"), sql);
}

// Prints one line per pump setting, with the rate per hour worked out from the applied total.
TJobSection CreateJobIrrigationReport(int JobNo)
{
    auto form = Make("TfmJobIrrigation", JobNo);
    TJobSectionForm &f = *form;
    // DISTINCT merges records alike in pump, hours, output and rate, so four paddocks watered the
    // same way print as one line.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT PumpList.Pump, IrriRecs.Hours, IrriRecs.[OutPut], IrriRecs.AppRate, Units.Unit FROM (IrriRecs "
        "LEFT JOIN PumpList ON (IrriRecs.PumpID = PumpList.PumpID) AND (IrriRecs.ClientID = PumpList.ClientID)) LEFT "
        "JOIN Units ON IrriRecs.UnitID = Units.UnitID WHERE IrriRecs.JobNo = :pJobNo ORDER BY PumpList.Pump");
    Columns(f, {{"lblPump", "Pump", 0, 150, [&f = f]() -> QString { return f.Text(QStringLiteral("Pump")); }},
                {"lblHours", "Hours", 155, 60, [&f = f]() -> QString { return F("###.##", f.Number(QStringLiteral("Hours"))); }},
                {"lblRatePerHour", "Application Rate / Hour", 220, 140,
                 [&f = f]() -> QString {
                     // No hours, no rate per hour.
                     const double hours = f.Number(QStringLiteral("Hours"));
                     // 24 mm applied in 6 hours reads 4 mm.
                     return hours == 0 ? QString()
                                       : F("#,###.##", f.Number(QStringLiteral("AppRate")) / hours) + QStringLiteral(" mm");
                 }},
                {"lblOutput", "Output / Hour", 365, 120,
                 [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("OutPut"))) + u' ' + f.Text(QStringLiteral("Unit")); }},
                {"lblApplied", "Total Applied", 490, 100,
                 [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("AppRate"))) + QStringLiteral(" mm"); }}});
    return Open(std::move(form), QStringLiteral("Irrigation Details"), sql);
}

namespace {

// The fertiliser, crop and sundry sections: a block per item, then the item's batches.
void ItemBlock(TJobSectionForm &f, const QString &GroupField, int Height)
{
    // The query has to sort by GroupField first, or an item's rows fall apart into several blocks.
    // Height may be a placeholder when the caller adds lines and sets the final height afterwards.
    f.QRGroup2->SetEnabled(true);
    f.QRGroup2->SetExpression(GroupField);
    f.QRGroup2->SetHeight(Height);
    // The item prints in the group band, so its rows take no room. A section that wants lines
    // below the block sets a height again after this call.
    f.Details->SetHeight(0);
}

} // namespace

// Prints a block per fertiliser with its total, a line for each rate it was spread at, and its
// batches.
TJobSection CreateJobFertilizersReport(int JobNo)
{
    auto form = Make("TfmJobFertilizers", JobNo);
    TJobSectionForm &f = *form;
    // One row per fertiliser and rate, however many paddocks share that rate; the rates of one
    // product follow each other in rising order.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT FertRecs.ClientID, FertRecs.ConID, FertRecs.Rate, Consumables.Consumable, Units.Unit FROM "
        "(FertRecs INNER JOIN Consumables ON FertRecs.ConID = Consumables.ConID) LEFT JOIN Units ON "
        "Consumables.ApplUnits = Units.UnitID WHERE FertRecs.JobNo = :pJobNo ORDER BY Consumables.Consumable, FertRecs.Rate");
    ItemBlock(f, QStringLiteral("Consumable"), 40);
    Pair(f, f.QRGroup2, QStringLiteral("lblFertilizer"), QStringLiteral("Fertilizer"), 0, 2,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Consumable")); }, 110, 300);
    Pair(f, f.QRGroup2, QStringLiteral("lblTotalUnits"), QStringLiteral("Total Units"), 0, 20, [&f = f]() -> QString {
        // Adds rate times area over all of the job's records: 100 on 20 ha and 80 on 10 ha make
        // 2800. The rows of the main query would not do, as DISTINCT has dropped the repeats.
        const double total = dbUtil::GetSQLFloat(
            QStringLiteral("SELECT SUM(FertRecs.Rate*FertRecs.Area) FROM FertRecs WHERE JobNo = %1 AND ConID = %2 AND "
                           "ClientID = %3")
                .arg(f.JobNo)
                .arg(f.Qry->FieldByName(QStringLiteral("ConID"))->AsInteger())
                .arg(f.Qry->FieldByName(QStringLiteral("ClientID"))->AsInteger()),
            dbUtil::CurrentDataAlias, 0);
        return F("#########0.##", total) + u' ' + f.Text(QStringLiteral("Unit"));
    });
    // Gives Details back the height that ItemBlock took away, for the rate lines.
    f.Details->SetHeight(18);
    Pair(f, f.Details, QStringLiteral("lblAppRate"), QStringLiteral("Application Rate"), 0, 1, [&f = f]() -> QString {
        return SysUtils::FormatFloat(QStringLiteral("#########0.00"), f.Number(QStringLiteral("Rate"))) + u' ' +
               f.Text(QStringLiteral("Unit")) + QStringLiteral(" per Ha");
    });
    // The footer serves only as the anchor for the batch band, so it loses its line and label and
    // keeps a height of 2.
    f.Footer->SetEnabled(true);
    f.Footer->Frame().DrawTop = false;
    f.QRLabel23->SetEnabled(false);
    f.Footer->SetHeight(2);
    f.AddBatchLines(f.Footer, QStringLiteral("FertRecs"), QStringLiteral("ConID"), QStringLiteral("ConID"));
    return Open(std::move(form), QStringLiteral("Fertilizer Details"), sql, true);
}

// Hours add up per method. The outer join keeps records whose method is not in the list, and their
// task prints blank.
TJobSection CreateJobManualTasksReport(int JobNo)
{
    auto form = Make("TfmJobManualTasks", JobNo);
    TJobSectionForm &f = *form;
    const QString sql = QStringLiteral(
        "SELECT WorkList.Method, SUM(ManuRecs.Hours) AS Hours FROM ManuRecs LEFT JOIN WorkList ON ManuRecs.MethodID = "
        "WorkList.MethodID WHERE ManuRecs.JobNo = :pJobNo GROUP BY WorkList.Method ORDER BY WorkList.Method");
    Columns(f, {{"lblTask", "Manual Task", 0, 250, [&f = f]() -> QString { return f.Text(QStringLiteral("Method")); }},
                {"lblHours", "Hours", 255, 60, [&f = f]() -> QString { return F("###.##", f.Number(QStringLiteral("Hours"))); }}});
    return Open(std::move(form), QStringLiteral("Manual Task Details"), sql);
}

namespace {

// The harvest and production blocks: the block line shows the first monitoring item; each further row only its
// item, when it differs from the block line's, that one is 1 or more and the row has one.
void MonitoringLines(TJobSectionForm &f, const std::shared_ptr<int> &BlockMonID)
{
    // A missing item counts as 0, a value for which the rule below lets no further lines print.
    const auto mon = [&f = f]() -> int {
        return f.Qry->FieldByName(QStringLiteral("HarvMonID"))->IsNull() ? 0
                                                                          : f.Qry->FieldByName(QStringLiteral("HarvMonID"))->AsInteger();
    };
    // Notes the item the block line has just shown. The number sits behind a shared pointer
    // because this handler and the rule both need it after the function has returned.
    f.QRGroup2->AfterPrint = [BlockMonID, mon](TQRCustomBand *, bool) { *BlockMonID = mon(); };
    f.Details->SetHeight(18);
    // If the block opened on item 3, the row with item 3 is passed over as already shown, and a
    // following row with item 5 prints.
    f.PrintWhen(f.Details, [&f = f, BlockMonID, mon]() -> bool {
        const int id = mon();
        return !f.Qry->FieldByName(QStringLiteral("HarvMonID"))->IsNull() && *BlockMonID >= 1 && id != *BlockMonID;
    });
    f.Value(f.Details, QStringLiteral("lblMonItem"), 300, 1, 150, [&f = f]() -> QString { return f.Text(QStringLiteral("MonItem")); });
    f.Value(f.Details, QStringLiteral("lblMonValue"), 455, 1, 80,
            [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("MonItemValue"))); });
}

// Continues a FROM clause, so it fits only a query that calls its record table R and opens four
// brackets ahead of its joins. Three are closed before this text begins and the fourth is closed
// here.
const QString MonitoringJoin = QStringLiteral(
    " LEFT JOIN HarvRecsMon ON (R.HarvRecsKey = HarvRecsMon.HarvRecsKey) AND (R.ClientID = HarvRecsMon.ClientID)) "
    "LEFT JOIN HarvestTests ON HarvRecsMon.HarvMonID = HarvestTests.ID");

} // namespace

// Prints a block per class or grade with its load, total, destination and first monitoring item,
// then the further items as lines.
TJobSection CreateJobHarvestsReport(int JobNo)
{
    auto form = Make("TfmJobHarvests", JobNo);
    TJobSectionForm &f = *form;
    // Each monitoring item forms its own group, so a load with two items gives two rows with the
    // same total and not one doubled sum. Sorting by item after class decides which one the block
    // line shows.
    const QString sql =
        QStringLiteral("SELECT R.ClientID, R.Class, R.Receipt, HarDsLst.Destination, Units.Unit, HarvRecsMon.MonItemValue, "
                       "HarvRecsMon.HarvMonID, HarvestTests.LongName AS MonItem, SUM(R.TotUnits) AS TotUnits FROM "
                       "((((HarvRecs AS R LEFT JOIN HarDsLst ON (R.HarvDestID = HarDsLst.HarvDestID) AND (R.ClientID = "
                       "HarDsLst.ClientID)) LEFT JOIN CropNames ON R.CropID = CropNames.CropID) LEFT JOIN Units ON "
                       "CropNames.HarvestUnit = Units.UnitID)") +
        MonitoringJoin +
        QStringLiteral(" WHERE R.JobNo = :pJobNo GROUP BY R.ClientID, R.Class, R.Receipt, HarDsLst.Destination, Units.Unit, "
                       "HarvRecsMon.MonItemValue, HarvRecsMon.HarvMonID, HarvestTests.LongName ORDER BY R.Class, "
                       "HarvRecsMon.HarvMonID");
    ItemBlock(f, QStringLiteral("Class"), 40);
    Pair(f, f.QRGroup2, QStringLiteral("lblClass"), QStringLiteral("Class or Grade"), 0, 2,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Class")); }, 90, 150);
    Pair(f, f.QRGroup2, QStringLiteral("lblLoad"), QStringLiteral("Load ID"), 300, 2,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Receipt")); }, 60, 150);
    Pair(f, f.QRGroup2, QStringLiteral("lblTotalUnits"), QStringLiteral("Total Units"), 0, 20, [&f = f]() -> QString {
        return F("#,###.##", f.Number(QStringLiteral("TotUnits"))) + u' ' + f.Text(QStringLiteral("Unit"));
    }, 90, 150);
    Pair(f, f.QRGroup2, QStringLiteral("lblDelivered"), QStringLiteral("Delivered To"), 300, 20,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Destination")); }, 80, 150);
    // Makes room for the third line of the block: it starts at 38, and 18 for the line plus 2 to
    // spare give 58.
    f.QRGroup2->SetHeight(58);
    Pair(f, f.QRGroup2, QStringLiteral("lblBlockMonItem"), QStringLiteral("Monitoring Item"), 0, 38,
         [&f = f]() -> QString { return f.Text(QStringLiteral("MonItem")); }, 90, 150);
    // A block without a monitoring item leaves the value blank, where formatting the missing
    // number could pass for a reading.
    Pair(f, f.QRGroup2, QStringLiteral("lblBlockMonValue"), QStringLiteral("Value"), 300, 38, [&f = f]() -> QString {
        return f.Qry->FieldByName(QStringLiteral("HarvMonID"))->IsNull() ? QString()
                                                                          : F("#,###.##", f.Number(QStringLiteral("MonItemValue")));
    }, 60, 100);
    // A fresh number for this section, so that two sections cannot overwrite each other's item.
    MonitoringLines(f, std::make_shared<int>(0));
    return Open(std::move(form), QStringLiteral("Harvest Details"), sql);
}

// One function for three kinds of produce. The letter decides the title, the filter and the lines
// of the block.
TJobSection CreateJobProductionReport(int JobNo, QChar HarvType)
{
    auto form = Make("TfmJobProduction", JobNo);
    TJobSectionForm &f = *form;
    // A letter other than H and F ends up with the straw title, so the caller lets only F, H and S
    // through.
    const QChar kind = HarvType.toUpper();
    const QString title = kind == u'H'   ? QStringLiteral("Hay Production Details")
                          : kind == u'F' ? QStringLiteral("Fodder Production Details")
                                         : QStringLiteral("Straw Production Details");
    // The letter goes into the LIKE pattern, as in 'H%', and so selects the types that begin with
    // it. It is a single character, which is why it is written into the text and not bound.
    const QString sql =
        QStringLiteral("SELECT R.ClientID, R.HarvType, R.TotUnits, R.LockedUp, R.DSEHa, HarDsLst.Destination, Units.Unit, "
                       "HarvRecsMon.MonItemValue, HarvRecsMon.HarvMonID, HarvestTests.LongName AS MonItem FROM "
                       "((((HarvRecsOther AS R LEFT JOIN HarDsLst ON (R.HarvDestID = HarDsLst.HarvDestID) AND (R.ClientID "
                       "= HarDsLst.ClientID)) LEFT JOIN CropNames ON R.CropID = CropNames.CropID) LEFT JOIN Units ON "
                       "CropNames.HarvestUnit = Units.UnitID)") +
        MonitoringJoin +
        QStringLiteral(" WHERE (R.JobNo = :pJobNo) AND (R.HarvType LIKE '") + kind +
        QStringLiteral("%') ORDER BY R.ClientID, HarvRecsMon.HarvMonID");
    const bool straw = kind == u'S', fodder = kind == u'F';
    // One line for straw takes 20 and two for hay take 38; fodder adds a third line and raises
    // this to 56 below.
    ItemBlock(f, QStringLiteral("ClientID"), straw ? 20 : 38);
    Pair(f, f.QRGroup2, QStringLiteral("lblTotalUnits"), QStringLiteral("Total Units"), 0, 2, [&f = f]() -> QString {
        return F("#,###.##", f.Number(QStringLiteral("TotUnits"))) + u' ' + f.Text(QStringLiteral("Unit"));
    }, 80, 150);
    Pair(f, f.QRGroup2, QStringLiteral("lblDestination"), QStringLiteral("Destination"), 300, 2,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Destination")); }, 80, 150);
    if (!straw) {
        Pair(f, f.QRGroup2, QStringLiteral("lblBlockMonItem"), QStringLiteral("Monitoring Item"), 0, 20,
             [&f = f]() -> QString { return f.Text(QStringLiteral("MonItem")); }, 90, 150);
        Pair(f, f.QRGroup2, QStringLiteral("lblBlockMonValue"), QStringLiteral("Value"), 300, 20, [&f = f]() -> QString {
            return f.Qry->FieldByName(QStringLiteral("HarvMonID"))->IsNull() ? QString()
                                                                              : F("#,###.##", f.Number(QStringLiteral("MonItemValue")));
        }, 60, 100);
    }
    if (fodder) {
        f.QRGroup2->SetHeight(56);
        // An empty date stays blank and is not converted, which would print a date nobody entered.
        Pair(f, f.QRGroup2, QStringLiteral("lblLockedUp"), QStringLiteral("Locked Up"), 0, 38, [&f = f]() -> QString {
            return f.Qry->FieldByName(QStringLiteral("LockedUp"))->IsNull()
                       ? QString()
                       : SysUtils::DateToStr(f.Qry->FieldByName(QStringLiteral("LockedUp"))->AsDateTime());
        }, 80, 150);
        // The caption is put together from the program's per-area format and its livestock unit,
        // so it follows those settings.
        const QString forgone = SysUtils::Format(Global::GetPerAreaFormat(), {Global::LivestockUnitLabel()}) +
                                QStringLiteral(" Forgone");
        Pair(f, f.QRGroup2, QStringLiteral("lblForgone"), forgone, 300, 38,
             [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("DSEHa"))); }, 110, 100);
    }
    // Straw shows no monitoring items, neither in the block nor as lines, so its Details band is
    // switched off.
    if (straw)
        f.Details->SetEnabled(false);
    else
        MonitoringLines(f, std::make_shared<int>(0));
    return Open(std::move(form), title, sql);
}

// Prints a block for each crop, variety and sowing method, with the seed batches after it.
TJobSection CreateJobCropsReport(int JobNo)
{
    auto form = Make("TfmJobCrops", JobNo);
    TJobSectionForm &f = *form;
    const QString sql = QStringLiteral(
        "SELECT DISTINCT CropRecs.ClientID, CropRecs.CropID, CropRecs.SowRate, CropRecs.SowDepth, CropRecs.RowSpacing, "
        "CropRecs.MainCrop, CropNames.CropName, CropVarieties.Variety, WorkList.Method FROM ((CropRecs LEFT JOIN "
        "CropNames ON CropRecs.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON CropRecs.VarietyID = "
        "CropVarieties.VarietyID) LEFT JOIN WorkList ON CropRecs.MethodID = WorkList.MethodID WHERE CropRecs.JobNo = "
        ":pJobNo ORDER BY CropNames.CropName, CropVarieties.Variety, WorkList.Method");
    const bool methods = JobDetails::SowingMethodsOnJobSheets();
    // The height is 0 for now, as it depends on whether the method line is wanted.
    ItemBlock(f, QStringLiteral("CropName + Variety + Method"), 0);
    int top = 2;
    // Adds a line to the block and moves top down by 18. It holds top by reference and is used
    // only within this function; the text closures it passes on hold just the section.
    const auto line = [&](const char *Name, const char *Caption, std::function<QString()> Text) {
        Pair(f, f.QRGroup2, QLatin1String(Name), QLatin1String(Caption), 0, top, std::move(Text), 110, 300);
        top += 18;
    };
    line("lblCrop", "Crop : ", [&f = f]() -> QString { return f.Text(QStringLiteral("CropName")); });
    line("lblVariety", "Variety : ", [&f = f]() -> QString { return f.Text(QStringLiteral("Variety")); });
    if (methods)
        line("lblMethod", "Method : ", [&f = f]() -> QString { return f.Text(QStringLiteral("Method")); });
    line("lblSowRate", "Sow/Plant Rate : ",
         [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("SowRate"))) + QStringLiteral(" kg/Ha"); });
    line("lblSowDepth", "Sow Depth : ",
         [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("SowDepth"))) + QStringLiteral(" cm"); });
    line("lblRowSpacing", "Row Spacing : ",
         [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("RowSpacing"))) + QStringLiteral(" cm"); });
    line("lblMainCrop", "Main Crop : ",
         [&f = f]() -> QString { return f.Qry->FieldByName(QStringLiteral("MainCrop"))->AsBoolean() ? QStringLiteral("Yes") : QStringLiteral("No"); });
    // Seven lines with the method end at top = 128 and give a height of 130; six without it give
    // 112.
    f.QRGroup2->SetHeight(top + 2);
    f.Details->SetEnabled(false);
    f.Footer->SetEnabled(true);
    f.Footer->Frame().DrawTop = false;
    f.QRLabel23->SetEnabled(false);
    f.Footer->SetHeight(2);
    // Crops are matched to their batches by CropID, where the other sections use ConID.
    f.AddBatchLines(f.Footer, QStringLiteral("CropRecs"), QStringLiteral("CropID"), QStringLiteral("CropID"));
    return Open(std::move(form), PadOperations::GetOperationName(1144), sql);
}

// Hours add up per machine and operation: 3 and 2.5 hours of the same pair print as 5.5, while
// another operation of that machine gets its own line.
TJobSection CreateJobMachinesReport(int JobNo)
{
    auto form = Make("TfmJobMachines", JobNo);
    TJobSectionForm &f = *form;
    const QString sql = QStringLiteral(
        "SELECT WorkList.Method, MachOps.Description, SUM(MachRecs.Hours) AS Hours FROM (MachRecs LEFT JOIN WorkList ON "
        "MachRecs.MethodID = WorkList.MethodID) LEFT JOIN MachOps ON MachRecs.MachOpID = MachOps.MachOpID WHERE "
        "MachRecs.JobNo = :pJobNo GROUP BY WorkList.Method, MachOps.Description ORDER BY WorkList.Method");
    Columns(f, {{"lblMachine", "Machine", 0, 220, [&f = f]() -> QString { return f.Text(QStringLiteral("Method")); }},
                {"lblOperation", "Operation", 225, 200, [&f = f]() -> QString { return f.Text(QStringLiteral("Description")); }},
                {"lblHours", "Hours", 430, 60, [&f = f]() -> QString { return F("###.##", f.Number(QStringLiteral("Hours"))); }}});
    return Open(std::move(form), QStringLiteral("Machine Details"), sql);
}

// Prints a block per sundry item with its quantity and total, and then its batches.
TJobSection CreateJobSundriesReport(int JobNo)
{
    auto form = Make("TfmJobSundries", JobNo);
    TJobSectionForm &f = *form;
    // Grouping by ConID and unit leaves one row per item, with the quantities of the job's
    // paddocks added up.
    const QString sql = QStringLiteral(
        "SELECT SundRecs.ClientID, SundRecs.ConID, Consumables.Consumable, Units.Unit, SUM(SundRecs.Quantity) AS Quantity "
        "FROM (SundRecs INNER JOIN Consumables ON SundRecs.ConID = Consumables.ConID) LEFT JOIN Units ON "
        "Consumables.SundUnitID = Units.UnitID WHERE SundRecs.JobNo = :pJobNo GROUP BY SundRecs.ClientID, SundRecs.ConID, "
        "Consumables.Consumable, Units.Unit ORDER BY Consumables.Consumable");
    ItemBlock(f, QStringLiteral("Consumable"), 56);
    Pair(f, f.QRGroup2, QStringLiteral("lblSundry"), QStringLiteral("Sundry : "), 0, 2,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Consumable")); }, 90, 300);
    Pair(f, f.QRGroup2, QStringLiteral("lblQuantity"), QStringLiteral("Quantity : "), 0, 20, [&f = f]() -> QString {
        return F("#,##0.00", f.Number(QStringLiteral("Quantity"))) + u' ' + f.Text(QStringLiteral("Unit"));
    }, 90, 200);
    Pair(f, f.QRGroup2, QStringLiteral("lblTotalUnits"), QStringLiteral("Total Units : "), 0, 38, [&f = f]() -> QString {
        const double total = dbUtil::GetSQLFloat(
            QStringLiteral("SELECT SUM(Quantity) FROM SundRecs WHERE JobNo = %1 AND ConID = %2 AND ClientID = %3")
                .arg(f.JobNo)
                .arg(f.Qry->FieldByName(QStringLiteral("ConID"))->AsInteger())
                .arg(f.Qry->FieldByName(QStringLiteral("ClientID"))->AsInteger()),
            dbUtil::CurrentDataAlias, 0);
        return F("#########0.##", total) + u' ' + f.Text(QStringLiteral("Unit"));
    }, 90, 200);
    // The block says everything there is about an item, so no row lines are needed; the footer
    // comes back only to carry the batches.
    f.Details->SetEnabled(false);
    f.Footer->SetEnabled(true);
    f.Footer->Frame().DrawTop = false;
    f.QRLabel23->SetEnabled(false);
    f.Footer->SetHeight(2);
    f.AddBatchLines(f.Footer, QStringLiteral("SundRecs"), QStringLiteral("ConID"), QStringLiteral("ConID"));
    return Open(std::move(form), QStringLiteral("Sundry Details"), sql);
}

// Kind selects the title, the records, the source of the item name and whether there is a pest
// stage column. BuildJobReports calls this once for each kind the job has.
TJobSection CreateJobCMonReport(int JobNo, int Kind)
{
    auto form = Make("TfmjobCMon", JobNo);
    TJobSectionForm &f = *form;
    const QString title = Kind == 0   ? QStringLiteral("Crop Monitoring Details")
                          : Kind == 1 ? QStringLiteral("Disease and Pest Count Details")
                                      : QStringLiteral("Weed Count Details");
    // ProblemID is joined to two lists, as the list it refers to depends on the kind. The name not
    // used is simply ignored.
    const QString sql =
        QStringLiteral("SELECT CMonRecs.Reading, CMonRecs.Inspection, CMonRecs.Comment, GrowthStagesMaster.Stage, "
                       "TargetsList.ItemName, CMonItemsMaster.Item, InvSuppliers.Supplier, PestStages.PestStage FROM "
                       "((((CMonRecs LEFT JOIN GrowthStagesMaster ON CMonRecs.GrowthID = GrowthStagesMaster.GrowthID) LEFT "
                       "JOIN TargetsList ON CMonRecs.ProblemID = TargetsList.ItemID) LEFT JOIN CMonItemsMaster ON "
                       "CMonRecs.ProblemID = CMonItemsMaster.ItemID) LEFT JOIN InvSuppliers ON CMonRecs.LabrID = "
                       "InvSuppliers.SupplierID) LEFT JOIN PestStages ON CMonRecs.PestStageID = PestStages.PestStageID "
                       "WHERE (CMonRecs.JobNo = :pJobNo) AND (CMonRecs.CmonType = ") +
        QString::number(Kind) + QStringLiteral(") ORDER BY CMonRecs.Inspection");
    // The field to print is chosen here once and copied into the column's closure.
    const QString item = Kind == 0 ? QStringLiteral("Item") : QStringLiteral("ItemName");
    std::vector<TColumn> cols{
        {"lblItem", "Item", 0, 140, [&f = f, item]() -> QString { return f.Text(item); }},
        {"lblReading", "Reading", 145, 60, [&f = f]() -> QString { return F("#,###.##", f.Number(QStringLiteral("Reading"))); }},
        {"lblGrowthStage", "Growth Stage", 210, 100, [&f = f]() -> QString { return f.Text(QStringLiteral("Stage")); }}};
    // Weed counts have no pest stage. The later columns keep their places, so a gap is left where
    // the stage would be.
    if (Kind != 2)
        cols.push_back({"lblPestStage", "Pest Stage", 315, 90, [&f = f]() -> QString { return f.Text(QStringLiteral("PestStage")); }});
    cols.push_back({"lblObservedBy", "Observed By", 410, 120, [&f = f]() -> QString { return f.Text(QStringLiteral("Supplier")); }});
    cols.push_back({"lblInspection", "Inspection #", 535, 70, [&f = f]() -> QString { return f.Text(QStringLiteral("Inspection")); }});
    Columns(f, cols);
    // Two lines per record: the columns above and the comment at 18.
    f.Details->SetHeight(36);
    Pair(f, f.Details, QStringLiteral("lblComments"), QStringLiteral("Comments: "), 0, 18,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Comment")); }, 70, 500);
    return Open(std::move(form), title, sql);
}

// Prints a block per site with its measurements, followed by a line for each species found.
TJobSection CreateJobPastureMonitoringReport(int JobNo)
{
    auto form = Make("TfmJobPastureMonitoring", JobNo);
    TJobSectionForm &f = *form;
    const QString sql = QStringLiteral(
        "SELECT PastureRecs.Site, PastureRecs.Tdm, PastureRecs.PGR, PastureRecs.ForecastPGR, PastureRecs.Dm, "
        "PastureRecs.Cp, PastureRecs.Fibre, PastureRecs.Mj, TargetsList.ItemName AS Species, PastureRecsDet.Result FROM "
        "(PastureRecs LEFT JOIN PastureRecsDet ON (PastureRecs.JobNo = PastureRecsDet.JobNo) AND (PastureRecs.ClientID = "
        "PastureRecsDet.ClientID)) LEFT JOIN TargetsList ON PastureRecsDet.SpeciesID = TargetsList.ItemID WHERE "
        "PastureRecs.JobNo = :pJobNo ORDER BY PastureRecs.Site, TargetsList.ItemName");
    ItemBlock(f, QStringLiteral("Site"), 0);
    // Same idea as in the spray section: the closure keeps the two pointers, so only string
    // literals may be passed.
    const auto n = [&f = f](const char *Field, const char *Suffix) {
        return [&f = f, Field, Suffix]() -> QString { return F("#,##0.##", f.Number(QLatin1String(Field))) + QLatin1String(Suffix); };
    };
    const struct {
        const char *Name, *Caption;
        std::function<QString()> Text;
    } lines[] = {{"lblSite", "Site", [&f = f]() -> QString { return f.Text(QStringLiteral("Site")); }},
                 {"lblTdm", "Pasture Cover (FOO)", n("Tdm", " Kg DM/Ha")},
                 {"lblPGR", "Growth Rate (PGR)", n("PGR", " Kg DM/Ha/Day")},
                 {"lblForecastPGR", "Forcast PGR", n("ForecastPGR", " Kg DM/Ha/Day")},
                 {"lblDm", "Dry Matter %", n("Dm", "")},
                 {"lblCp", "Crude Protien %", n("Cp", "")},
                 {"lblFibre", "Fibre %", n("Fibre", "")},
                 {"lblMj", "Metobilisable Energy", n("Mj", " MJ/Kg")}};
    // The eight lines bring top to 2 + 8 * 18 = 146. The composition heading goes there, and the
    // band becomes 166 high.
    int top = 2;
    for (const auto &l : lines) {
        Pair(f, f.QRGroup2, QLatin1String(l.Name), QLatin1String(l.Caption), 0, top, l.Text, 140, 200);
        top += 18;
    }
    f.Caption(f.QRGroup2, QStringLiteral("lblComposition"), QStringLiteral("Pasture Composition"), 0, top, 200);
    f.QRGroup2->SetHeight(top + 20);
    f.Details->SetHeight(18);
    // The outer join gives a record without species one row with an empty name; this rule keeps it
    // from printing as a blank line.
    f.PrintWhen(f.Details, [&f = f]() -> bool { return !f.Qry->FieldByName(QStringLiteral("Species"))->IsNull(); });
    Pair(f, f.Details, QStringLiteral("lblSpecies"), QStringLiteral("Species"), 20, 1,
         [&f = f]() -> QString { return f.Text(QStringLiteral("Species")); }, 60, 200);
    Pair(f, f.Details, QStringLiteral("lblResult"), QStringLiteral("Result"), 300, 1,
         [&f = f]() -> QString { return F("#,##0.##", f.Number(QStringLiteral("Result"))) + u'%'; }, 50, 80);
    return Open(std::move(form), QStringLiteral("Pasture Monitoring Details"), sql);
}

// Serves two sections of the sheet, own labour and contractors, which differ in the key that links
// the hours to the job.
TJobSection CreateJobLabourReport(int JobNo, bool Contractors)
{
    auto form = Make("TfmJobLabour", JobNo);
    TJobSectionForm &f = *form;
    // The column of MachRecs and ManuRecs that is compared with the labour record's key.
    const QString key = Contractors ? QStringLiteral("ContractRecsKey") : QStringLiteral("WorkRecsKey");
    // Labour hangs on either a machine or a manual record. Both are therefore joined outwards and
    // the WHERE accepts either one; inner joins would demand both. The one arg call fills every
    // %1.
    const QString sql =
        QStringLiteral("SELECT InvSuppliers.Supplier, SUM(LabrRecs.HoursWorked) AS Hours FROM ((LabrRecs LEFT JOIN MachRecs ON "
                       "(LabrRecs.WorkRecsKey = MachRecs.%1) AND (LabrRecs.ClientID = MachRecs.ClientID)) LEFT JOIN ManuRecs "
                       "ON (LabrRecs.WorkRecsKey = ManuRecs.%1) AND (LabrRecs.ClientID = ManuRecs.ClientID)) LEFT JOIN "
                       "InvSuppliers ON LabrRecs.LabrID = InvSuppliers.SupplierID WHERE (MachRecs.JobNo = :pJobNo) OR "
                       "(ManuRecs.JobNo = :pJobNo) GROUP BY InvSuppliers.Supplier ORDER BY InvSuppliers.Supplier")
            .arg(key);
    Columns(f, {{"lblName", "Name", 0, 250, [&f = f]() -> QString { return f.Text(QStringLiteral("Supplier")); }},
                {"lblHours", "Hours", 255, 60, [&f = f]() -> QString { return F("###.##", f.Number(QStringLiteral("Hours"))); }}});
    return Open(std::move(form), Contractors ? QStringLiteral("Contractor Details") : QStringLiteral("Labour Details"), sql);
}

// Prints the job's notes at full length, in a band that grows with the text.
TJobSection CreateJobNotesReport(int JobNo)
{
    auto form = Make("TfmJobNotes", JobNo);
    TJobSectionForm &f = *form;
    const QString sql = SysUtils::Format(QStringLiteral("SELECT ClientID, JobNo, Notes FROM JobNotes WHERE JobNo = %d"), {JobNo});
    auto *memo = new TQRMemo(f.Details, QStringLiteral("memNotes"));
    memo->SetLeft(0);
    memo->SetTop(2);
    memo->SetWidth(f.Details->Width());
    memo->SetAutoSize(false);
    // Set directly and not through Value, because the band's height depends on the text. Adding a
    // Value to this band would replace the handler or be replaced by it.
    f.Details->BeforePrint = [&f = f, memo](TQRCustomBand *Band, bool &) {
        // The two-character line ends come first in the pattern, so a CR LF counts as one break;
        // otherwise each would leave an empty line in between.
        memo->SetLines(f.Text(QStringLiteral("Notes")).split(QRegularExpression(QStringLiteral("\r\n|\n\r|\n|\r"))));
        memo->SetHeight(17);
        // The measured height goes to the memo first, and the band then takes it with 4 to spare.
        memo->SetHeight(f.MemoTextHeight(memo));
        Band->SetHeight(memo->Height() + 4);
    };
    return Open(std::move(form), QStringLiteral("Job Notes"), sql);
}

// Lists the crop rows the job covered and closes with how many rows and plants that is out of
// those in the same paddocks.
TJobSection CreateJobRowDetailsReport(int JobNo)
{
    auto form = Make("TfmJobRowDetails", JobNo);
    TJobSectionForm &f = *form;
    // Shared by the list and by both counts in the summary, so they cover the same records. It
    // ends at the equals sign, and the job number must follow at once.
    const QString from = QStringLiteral(
        "FROM ((JobRowRecs INNER JOIN PaddockList ON JobRowRecs.PdkID = PaddockList.PdkID) LEFT JOIN PerennialRowDetail "
        "ON (JobRowRecs.RowID = PerennialRowDetail.RowID) AND (JobRowRecs.SectionID = PerennialRowDetail.SectionID) AND "
        "(JobRowRecs.PerennialID = PerennialRowDetail.PerennialID)) LEFT JOIN PerennialCropDetails ON "
        "JobRowRecs.PerennialID = PerennialCropDetails.AutoRecID WHERE JobRowRecs.JobNo = ");
    const QString sql = QStringLiteral("SELECT PaddockList.Pdk, PerennialCropDetails.CropName, PerennialCropDetails.Variety, "
                                       "PerennialRowDetail.RowNumber, PerennialRowDetail.VineSpace ") +
                        from + QString::number(JobNo) + QStringLiteral(" ORDER BY PaddockList.Pdk, PerennialRowDetail.RowNumber");
    Columns(f, {{"lblPaddock", "Paddock", 0, 150, [&f = f]() -> QString { return f.Text(QStringLiteral("Pdk")); }},
                {"lblCrop", "Crop", 155, 200,
                 [&f = f]() -> QString { return f.Text(QStringLiteral("CropName")) + u' ' + f.Text(QStringLiteral("Variety")); }},
                {"lblRowNumber", "Row Number", 360, 80, [&f = f]() -> QString { return f.Text(QStringLiteral("RowNumber")); }},
                {"lblPlants", "Plants", 445, 80, [&f = f]() -> QString { return f.Text(QStringLiteral("VineSpace")); }}});
    // The job's rows and plants against those of its paddocks.
    f.Summary->SetEnabled(true);
    f.Total->SetEnabled(false);
    const QString job = QString::number(JobNo);
    // GetSQLFloat returns a fraction type even for counts, so the result is rounded to a whole
    // number; without a result it is 0.
    const auto whole = [](const QString &SQL) {
        return QString::number(std::llround(dbUtil::GetSQLFloat(SQL, dbUtil::CurrentDataAlias, 0)));
    };
    // Reads, for example, "12 out of 40". The paddocks are picked with IN, so one counts its rows
    // once even when the job lists many of them. The queries run when the summary prints.
    f.Value(f.Summary, QStringLiteral("lblRowsUsed"), 0, 4, 300, [whole, from, job]() -> QString {
        return whole(QStringLiteral("SELECT COUNT(PerennialRowDetail.RowID) ") + from + job) + QStringLiteral(" out of ") +
               whole(QStringLiteral("SELECT SUM(NumOfRows) FROM PdkStats WHERE PdkID IN (SELECT PdkID FROM JobRowRecs WHERE "
                                    "JobNo = ") + job + u')');
    });
    // The same comparison for plants, with the spaces of the job's rows added up against the
    // paddocks' TotalPlants.
    f.Value(f.Summary, QStringLiteral("lblPlantsUsed"), 310, 4, 300, [whole, from, job]() -> QString {
        return whole(QStringLiteral("SELECT SUM(PerennialRowDetail.VineSpace) ") + from + job) + QStringLiteral(" out of ") +
               whole(QStringLiteral("SELECT SUM(TotalPlants) FROM PdkStats WHERE PdkID IN (SELECT PdkID FROM JobRowRecs "
                                    "WHERE JobNo = ") + job + u')');
    });
    return Open(std::move(form), QStringLiteral("Row Details"), sql);
}

} // namespace JobDetails

// ---- T_StdCompositeReport

T_StdCompositeReport::T_StdCompositeReport()
{
    // The composite gathers its reports through this callback. It keeps the address of this
    // object, which must therefore not move while the composite is in use.
    QRCompositeReport1.OnAddReports = [this](TQRCompositeReport *) { QRCompositeReport1AddReports(); };
    // One document: a section goes on under the one before while its heading fits on that page.
    QRCompositeReport1.SetRunOn(true);
}

T_StdCompositeReport::~T_StdCompositeReport()
{
    FreeReports();
}

// Takes over the section. Null is accepted and ignored, so the result of a creator can be passed
// on without a test.
void T_StdCompositeReport::Add(std::unique_ptr<T_StdListingForm> Section)
{
    if (Section)
        Reports.push_back(std::move(Section));
}

void T_StdCompositeReport::FreeReports()
{
    // The composite's list holds bare pointers into the sections, so it is emptied before they are
    // destroyed; the other order would leave it pointing at freed reports.
    QRCompositeReport1.Reports().clear();
    Reports.clear();
}

// Starts from an empty list each time, since it runs more than once: ShowDiaryJobDetails calls it
// directly and the composite calls it through OnAddReports. Without the clearing, sections would
// be listed twice.
void T_StdCompositeReport::QRCompositeReport1AddReports()
{
    std::vector<TQuickRep *> &list = QRCompositeReport1.Reports();
    list.clear();
    for (size_t i = 0; i < Reports.size(); ++i) {
        T_StdListingForm &form = *Reports[i];
        list.push_back(&form.QR);
        form.ExportAllowed = ExportFlag;
        // The sections run on in one document, so with the logo option on only the first one keeps
        // its logo.
        if (ProgramOptions::Flags().ReportLogo && i > 0) {
            form.QRReportLogo->SetEnabled(false);
            form.QRReportLogoPerPage->SetEnabled(false);
        }
        form.LocaliseLabels();
        // The preview belongs to the composite, so a section's own preview handler is removed.
        form.QR.OnPreview = nullptr;
    }
}

// ---- TfmViewActivitiesDiaryJob

QStringList TfmViewActivitiesDiaryJob::JobRecordTables(int JobNo)
{
    // Asks in a single statement which tables hold the job. Each part returns the table's own name
    // as a constant, and DISTINCT makes that one row however many records match; a table without
    // any adds nothing. A job with spraying and irrigation gives ChemRecs and IrriRecs.
    QStringList parts;
    for (const QString &t : RecordTables())
        parts << QStringLiteral("SELECT DISTINCT '%1' AS TableName FROM %1 WHERE JobNo = %2").arg(t).arg(JobNo);
    QStringList tables;
    auto q = dbUtil::OpenQuery(parts.join(QStringLiteral(" UNION ALL ")), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        tables << q->FieldByName(QStringLiteral("TableName"))->AsString();
    return tables;
}

// Appends to the list of sections, so it is meant for a sheet that has none yet and whose JobNo is
// set. The order of the Add calls is the order of printing.
void TfmViewActivitiesDiaryJob::BuildJobReports()
{
    using namespace JobDetails;
    Add(CreateJobAreasReport(JobNo));
    for (const QString &table : JobRecordTables(JobNo)) {
        if (table.compare(QLatin1String("CMonRecs"), Qt::CaseInsensitive) == 0) {
            // This table holds several kinds of record that print under different titles, so it
            // gives one section per kind found.
            auto kinds = dbUtil::OpenQuery(QStringLiteral("SELECT Distinct CMonType FROM CMonrecs WHERE JobNo = ") +
                                               QString::number(JobNo) + QStringLiteral(" ORDER BY CMonType"),
                                           dbUtil::ooReRaise);
            for (kinds->First(); !kinds->Eof(); kinds->Next()) {
                const int kind = kinds->FieldByName(QStringLiteral("CMonType"))->AsInteger();
                // Kinds outside 0 to 2 get no section; the creator would otherwise treat them as
                // weed counts.
                if (kind >= 0 && kind <= 2)
                    Add(CreateJobCMonReport(JobNo, kind));
            }
        } else if (table.compare(QLatin1String("HarvRecsOther"), Qt::CaseInsensitive) == 0) {
            // The same for other harvests, where the type's first letter tells the sections apart.
            auto types = dbUtil::OpenQuery(QStringLiteral("SELECT Distinct HarvType FROM HarvRecsOther WHERE JobNo = ") +
                                               QString::number(JobNo) + QStringLiteral(" ORDER BY HarvType"),
                                           dbUtil::ooReRaise);
            for (types->First(); !types->Eof(); types->Next()) {
                const QString type = types->FieldByName(QStringLiteral("HarvType"))->AsString().toUpper();
                // An empty type fails all three tests, so at(0) is reached only when there is a
                // character to read.
                if (type.startsWith(u'F') || type.startsWith(u'H') || type.startsWith(u'S'))
                    Add(CreateJobProductionReport(JobNo, type.at(0)));
            }
        } else {
            // The remaining tables lead to a fixed set of sections through their record id. An id
            // without a case adds nothing, so such a table shows up on the sheet only through the
            // areas section.
            switch (dbRecs::GetRecsIDForTableName(table)) {
            case 3:
                // Chemical records fill two sections: what was applied, then the conditions it was
                // applied in.
                Add(CreateJobChemicalsReport(JobNo));
                Add(CreateJobSprayConditionsReport(JobNo));
                break;
            case 4: Add(CreateJobIrrigationReport(JobNo)); break;
            case 5: Add(CreateJobFertilizersReport(JobNo)); break;
            case 6: Add(CreateJobManualTasksReport(JobNo)); break;
            case 7: Add(CreateJobHarvestsReport(JobNo)); break;
            case 9: Add(CreateJobCropsReport(JobNo)); break;
            case 10: Add(CreateJobMachinesReport(JobNo)); break;
            case 14: Add(CreateJobSundriesReport(JobNo)); break;
            case 20: Add(CreateJobPastureMonitoringReport(JobNo)); break;
            default: break;
            }
        }
    }
    // These four are asked for on every job, because their tables are not among those searched
    // above. Open returns null for the ones without rows.
    Add(CreateJobLabourReport(JobNo, false));
    Add(CreateJobLabourReport(JobNo, true));
    Add(CreateJobNotesReport(JobNo));
    Add(CreateJobRowDetailsReport(JobNo));
    // Done last, so that the loop reaches the page header of every section added above.
    if (JobNumbersOnJobSheets())
        for (const auto &form : Reports) {
            TQRLabel *label = T_StdListingForm::AddLabel(form->PageHeaderBand, QStringLiteral("lblJobNumber"),
                                                         QStringLiteral("Job Number") + QStringLiteral(" : ") +
                                                             QString::number(JobNo),
                                                         0, 2, 160);
            label->SetAlignment(taCenter);
            // Centres the label by its own width: in a header 700 wide a label of 160 starts at
            // 350 - 80 = 270.
            label->SetLeft(form->PageHeaderBand->Width() / 2 - label->Width() / 2);
        }
}

namespace JobDetails {

// Builds the sheet and shows it. The sheet is a local object, so its sections are freed once the
// preview returns.
void ShowDiaryJobDetails(int JobNo)
{
    TfmViewActivitiesDiaryJob sheet;
    sheet.JobNo = JobNo;
    {
        // The inner block resets the cursor before the preview opens, and also when building a
        // section throws.
        Global::BeginBusyCursor();
        auto reset = qScopeGuard([] { Global::ResetBusyCursor(); });
        sheet.QRCompositeReport1.SetReportTitle(QStringLiteral("Job Details"));
        sheet.BuildJobReports();
        // The preview reads the export rule from the first section before the first preparation.
        sheet.QRCompositeReport1AddReports();
    }
    sheet.QRCompositeReport1.Preview();
}

} // namespace JobDetails
