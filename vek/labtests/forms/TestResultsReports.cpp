/*
 * Prints laboratory test results as previewed listings, in five layouts that share one form class.
 * A caller fills a TTableInput, directly or as a positional argument list through the screen
 * registry, and a Show function builds a form for it and calls Run. Run settles the test table and
 * title, opens the caller's SQL with a row filter, then lays out groups first and detail columns
 * second, because both look at which fields the open query has. The two results layouts then get
 * one column per test item with averages in the enabled footers. The combined layout reads a
 * second query, refiltered for each printed row.
 */
#include "vek/labtests/forms/TestResultsReports.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdListReport.h"

#include <QScopeGuard>

namespace TestResultsReports {

// The positions here are the contract with FromArgs, which reads the same values back by index. A
// new value belongs at the end of both, since one inserted in the middle would shift the values of
// callers that build the list by hand.
QVariantList TTableInput::Args() const
{
    return {Kind, SQL, Season, FromDate, ToDate, DatesMode, Items, Full, Title, ByManagementGroup, ByZone,
            ListIndicators, RecordTable, DataSQL};
}

// Accepts a list shorter than the full one: QVariantList::value gives the fallback for an index
// past the end. A list of just a kind and an SQL text therefore means no season limit, no date
// range, detail rows shown and zones on.
TTableInput TTableInput::FromArgs(const QVariantList &Args)
{
    TTableInput in;
    in.Kind = Args.value(0).toInt();
    in.SQL = Args.value(1).toString();
    // "9999" is the value FullTitle takes for no particular season, so a caller that leaves the
    // season out gets a title without one.
    in.Season = Args.value(2, QStringLiteral("9999")).toString();
    in.FromDate = Args.value(3).toDouble();
    in.ToDate = Args.value(4).toDouble();
    in.DatesMode = Args.value(5).toBool();
    in.Items = Args.value(6).toStringList();
    in.Full = Args.value(7, true).toBool();
    in.Title = Args.value(8).toString();
    in.ByManagementGroup = Args.value(9, false).toBool();
    in.ByZone = Args.value(10, true).toBool();
    in.ListIndicators = Args.value(11, false).toBool();
    in.RecordTable = Args.value(12).toString();
    in.DataSQL = Args.value(13).toString();
    return in;
}

// Finds the table from a word in the title. The words lack their first letter, so "Soil" and
// "soil" both match although the search is case sensitive. An unknown title gives an empty name.
QString TestTableFromTitle(const QString &Title)
{
    QString table;
    const std::pair<const char *, const char *> words[] = {{"ap", "SapTest"},      {"oil", "SoilTest"},
                                                           {"alt", "SaltTest"},    {"ater", "WaterTest"},
                                                           {"eaf", "LeafTest"},    {"utrient", "MasterNutrients"}};
    // The loop does not stop at a match, so with several words in a title the later entry wins:
    // "Soil and Leaf" gives LeafTest, not SoilTest.
    for (const auto &[word, name] : words)
        if (Title.contains(QLatin1String(word)))
            table = QLatin1String(name);
    return table;
}

// A date range takes precedence over the season. With the title "Soil Tests" and season "2023" the
// result is "Soil Tests 2023"; in dates mode it is "Soil Tests Between ... and ..." and the season
// is not mentioned.
QString FullTitle(const TTableInput &In)
{
    if (In.DatesMode)
        return In.Title + QStringLiteral(" ") +
               SysUtils::Format(QStringLiteral("Between %s and %s"),
                                {SysUtils::DateToStr(In.FromDate), SysUtils::DateToStr(In.ToDate)});
    if (In.Season != QLatin1String("9999"))
        return In.Title + QStringLiteral(" ") + In.Season;
    return In.Title;
}

namespace {

// The layouts, one for each Show function. ClassName uses the value as an array index, so the
// order here and the order of its names have to change together.
enum TListing { lsResults, lsCropResults, lsDetails, lsCropDetails, lsCombined };

// A result as it was typed, up to three decimals, with its leading zero: a typed 0 prints 0 (the mask of the
// results without the leading zero printed 0.25 as ".25" and 0 as nothing).
const QString kResultMask = QStringLiteral("#########0.###");

// Average of the non-zero values only, with $ as the place of the column's value. Results of 0, 4
// and 6 give 10 / 2 = 5, not 3.33. When all of them are zero the divisor becomes 1, which avoids a
// division by zero and gives 0.
const QString kAverage = QStringLiteral("sum( if( ($ <> 0.0), $ ,0.0) ) / if( Sum( if( ($ <> 0.0), 1,0) ) <> 0, "
                                        "Sum( if( ($ <> 0.0), 1,0) ) , 1)");

void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// Gives an empty string both for a null value and for a field the query lacks, so callers can ask
// for columns that only some queries carry.
QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

bool SoilOrLeafTable(const QString &RecordTable)
{
    return RecordTable.compare(QLatin1String("soilrecs"), Qt::CaseInsensitive) == 0 ||
           RecordTable.compare(QLatin1String("leafrecs"), Qt::CaseInsensitive) == 0;
}

// The window caption of each listing.
QString CaptionOf(TListing Kind)
{
    // This caption only serves while the form is being built: Run replaces it with the full title.
    // The default branch covers the details and the combined listing.
    switch (Kind) {
    case lsResults:
        return QStringLiteral("Soil Tests Report");
    case lsCropResults:
        return QStringLiteral("Soil Tests Report : Listed By Crops");
    case lsCropDetails:
        return QStringLiteral("Soil Test Details - By Crop");
    default:
        return QStringLiteral("Soil Test Details");
    }
}

// One form for the five layouts, built on the base listing's bands and query. It keeps its own
// copy of the input, so the caller's may go once the form exists. The layout methods depend on
// Run's order and are not meant to be called on their own.
class TTestListing : public T_StdListingForm {
public:
    TTestListing(TListing Kind, const TTableInput &In) : T_StdListingForm(CaptionOf(Kind)), Kind(Kind), In(In) {}
    QString ClassName() const override
    {
        // Indexed by Kind, so these names must stay in the order of TListing.
        const char *const names[] = {"TSoilTestsReport", "TSoilTestsReport1", "TSoilTestDetails", "TCropSoilDetails",
                                     "TSoilLeafCombinedForm"};
        return QLatin1String(names[Kind]);
    }

    // Two different kinds meet in this class: Kind is the layout, while In.Kind is the number of
    // the test type being reported.
    const TListing Kind;
    const TTableInput In;
    // Run sets this before it opens the query, because Accept already reads it while rows are
    // filtered. It stays empty for the combined listing.
    QString TestTable;
    // Groups and footers of the listing's own, inside the base's farm and paddock groups.
    TQRGroup *SeasonGroup = nullptr, *DateGroup = nullptr, *ZoneGroup = nullptr;
    // These stay null in layouts that do not create the group, so code shared between layouts
    // tests them before use.
    TQRBand *SeasonFooter = nullptr, *DateFooter = nullptr, *ZoneFooter = nullptr;
    TQRLabel *laIndicatorPaddocks = nullptr, *lblNotes = nullptr;
    TQRMemo *Columns[6] = {};
    // Indicators exists only when indicator paddocks are listed, and Data only for the combined
    // listing; Run's guard checks each before closing it.
    std::unique_ptr<TovQuery> Indicators, Data;

    void Run();

private:
    // Left edge of the next detail column, moved on by each call of Column.
    int FColumnLeft = 0;
    bool WantZoneFooter() const;
    bool WantZoneGroup(bool ZoneFooter) const;
    bool Accept(TDataSet *Row) const;
    void SetUpGroups();
    void SetUpDetail();
    TQRGroup *AddGroup(const QString &Name, TQRBand *&Footer, const QString &Caption, const QString &Expression,
                       const QString &Shown);
    void Caption(TQRGroup *Group, const QString &Caption, const QString &Expression, const QString &Shown);
    void Column(const QString &Heading, const QString &Field, int Width, const QString &Mask = QString(),
                TAlignment Align = taLeftJustify);
    void ShowIndicators(TQRCustomBand *Band);
    void AddNotesFooter();
    void FillCombinedLine();
    // Answers from the open query, so it has no meaning before Run has opened Qry.
    bool Has(const QString &Field) const { return Qry->FindField(Field) != nullptr; }
    QString DateField() const { return Has(QStringLiteral("TheDate")) ? QStringLiteral("TheDate") : QStringLiteral("Date"); }
};

// Decides whether zone averages or separators are wanted. The results listing follows the caller's
// ByZone; the others follow the program option. The crop listings know soil and leaf by the type
// number, while the details and combined listings go by the record table's name.
bool TTestListing::WantZoneFooter() const
{
    const bool soilOrLeaf = In.Kind == 1 || In.Kind == 2;
    switch (Kind) {
    case lsResults:
        return In.ByZone && soilOrLeaf;
    case lsCropResults:
    case lsCropDetails:
        return ProgramOptions::Flags().SoilLeafZone && soilOrLeaf;
    default:
        return ProgramOptions::Flags().SoilLeafZone && SoilOrLeafTable(In.RecordTable);
    }
}

// Decides whether the zone heading prints, which is separate from its footer. The details show it
// for tables other than salt and water whatever the zone option says, the combined listing
// whenever detail is on, and the rest only together with a wanted footer. SetUpGroups additionally
// requires a Zone field.
bool TTestListing::WantZoneGroup(bool ZoneFooter) const
{
    if (Kind == lsDetails)
        return In.Full && TestTable != QLatin1String("SaltTest") && TestTable != QLatin1String("WaterTest");
    if (Kind == lsCombined)
        return In.Full;
    return ZoneFooter && In.Full;
}

// The row filter of the main query. Water rows are matched by source name, crop listings by
// variety and crop plus the farm filter, and the rest by farm and paddock. The date range is
// applied last, to rows that passed the selection.
bool TTestListing::Accept(TDataSet *Row) const
{
    const bool byCrop = Kind == lsCropResults || Kind == lsCropDetails;
    const bool water = Has(QStringLiteral("Pump")) &&
                       ((Kind == lsResults && In.Kind == 3) || (Kind == lsDetails && TestTable == QLatin1String("WaterTest")));
    bool accept = true;
    if (water) {
        // Water samples belong to a source and not to a paddock, so the source name is looked up
        // among the selected areas; with nothing selected all of them pass.
        accept = ReportSelections::SelectedAreas().IsEmpty() ||
                 ReportSelections::IsAreaNameSelected(Row, Text(Row, QStringLiteral("Pump")));
    } else if (byCrop) {
        accept = ReportSelections::FilterRecordBySelections(Row, Kind == lsCropDetails
                                                                     ? QStringLiteral("Variety;CropName;Year;LongName")
                                                                     : QStringLiteral("Variety;CropName;Year")) &&
                 FarmFilterServices::IsFarmIncluded(Text(Row, QStringLiteral("Farm")));
    } else {
        accept = ReportSelections::FilterRecordBySelections(
            Row, Kind == lsDetails ? QStringLiteral("Farm;Pdk;Year;LongName") : QStringLiteral("Farm;Pdk;Year;"));
    }
    if (accept && In.DatesMode) {
        TField *date = Row->FindField(DateField());
        const TDateTime d = date && !date->IsNull() ? date->AsDateTime() : 0;
        // Compares whole days with both ends included: with ToDate 45000 a sample at 45000.75
        // still counts, because its time of day is cut off. A row without a date is rejected in
        // dates mode.
        accept = date && !date->IsNull() && int(d) >= int(In.FromDate) && int(d) <= int(In.ToDate);
        if (accept && byCrop)
            accept = !Text(Row, QStringLiteral("CropName")).isEmpty();
    }
    return accept;
}

// Turns a group into a heading of caption and value. Expression is what the group breaks on;
// Shown, when given, is what prints instead. The short date format is applied only when Expression
// is printed itself and contains "Date", as "[TheDate]" does.
void TTestListing::Caption(TQRGroup *Group, const QString &Caption, const QString &Expression, const QString &Shown)
{
    // Hides what the group held before, from the base or from an earlier call, so a group can be
    // captioned twice and shows the last one. This has to come before the new label and value are
    // added, or they would be hidden too.
    for (TQRPrintable *p : Group->Printables())
        p->SetEnabled(false);
    Group->SetEnabled(true);
    Group->SetExpression(Expression);
    Group->SetHeight(22);
    AddLabel(Group, Group->Name() + QStringLiteral("Caption"), Caption, 0, 3, 110);
    auto *value = new TQRExpr(Group, Group->Name() + QStringLiteral("Value"));
    value->SetBounds(115, 3, 420, 17);
    value->SetAutoSize(false);
    value->SetExpression(Shown.isEmpty() ? Expression : Shown);
    value->SetMask(Shown.isEmpty() && Expression.contains(QLatin1String("Date")) ? SysUtils::FormatSettings().ShortDateFormat
                                                                               : QString());
    Bold(value);
}

// Creates a group together with its footer and hands the footer back through the reference. The
// footer is made first because the group is linked to it. Only the two results layouts get the
// "Totals :" label, as only they print averages.
TQRGroup *TTestListing::AddGroup(const QString &Name, TQRBand *&Footer, const QString &Caption_,
                                 const QString &Expression, const QString &Shown)
{
    Footer = new TQRBand(&QR, rbGroupFooter, Name + QStringLiteral("Footer"));
    Footer->SetHeight(22);
    Footer->Frame().DrawTop = true;
    if (Kind == lsResults || Kind == lsCropResults)
        AddLabel(Footer, Name + QStringLiteral("Totals"), QStringLiteral("Totals :"), 0, 3, 60);
    auto *group = new TQRGroup(&QR, Name);
    group->SetFooterBand(Footer);
    Caption(group, Caption_, Expression, Shown);
    return group;
}

void TTestListing::Column(const QString &Heading, const QString &Field, int Width, const QString &Mask,
                          TAlignment Align)
{
    // Component names cannot hold spaces, field names here can: "Sample ID" becomes lblSampleID
    // and txtSampleID, while the text still reads the field by its full name.
    const QString name = QString(Field).remove(QLatin1Char(' '));
    TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + name, Heading, FColumnLeft, 3, Width);
    head->SetAlignment(Align);
    Bold(head);
    TQRDBText *text = AddDBText(Details, QStringLiteral("txt") + name, Field, FColumnLeft, 1, Width);
    text->SetMask(Mask);
    text->SetAlignment(Align);
    // Columns sit side by side in call order with a gap of 5. In the crop results the date is 70
    // wide at 0, so the site starts at 75 and, being 60 wide, puts the farm at 140.
    FColumnLeft += Width + 5;
}

// Adapts the base's groups to the layout and adds the listing's own. It needs the query open,
// since the fields present decide on water, date and zone groups. It also fixes which footers are
// enabled, which Run reads afterwards when it places the averages.
void TTestListing::SetUpGroups()
{
    const bool soilOrLeaf = In.Kind == 1 || In.Kind == 2;
    const QString pdkTerm = Global::FarmPaddockTermsCapitalised().Paddock;
    const QString date = DateField();
    GroupBusinessUnit->SetEnabled(false);
    Summary->SetEnabled(false);
    // Both decisions are dropped when the query has no Zone field, since the group's expression
    // would have nothing to refer to.
    const bool zoneFooter = WantZoneFooter() && Has(QStringLiteral("Zone"));
    const bool zoneGroup = WantZoneGroup(zoneFooter) && Has(QStringLiteral("Zone"));
    switch (Kind) {
    case lsResults:
    case lsDetails:
    case lsCombined: {
        // Water samples are of a water source; a query without one keeps the paddock layout.
        const bool water = Has(QStringLiteral("Pump")) && (Kind == lsResults ? In.Kind == 3 : TestTable == QLatin1String("WaterTest"));
        // With a water source there is no farm level, so the outer group and its footer are
        // switched off and the paddock group carries the source.
        if (water) {
            QRGroup2->SetEnabled(false);
            Footer->SetEnabled(false);
            Caption(PdkGroup, QStringLiteral("Water Source") + QStringLiteral(" :"), QStringLiteral("[Pump]"), QString());
        } else {
            Caption(QRGroup2, QStringLiteral("Farm :"), QStringLiteral("[Farm]"), QString());
            if (Kind == lsResults)
                Caption(PdkGroup, QStringLiteral("Paddock :"), QStringLiteral("[Pdk] + '  ' + [Year]"), QString());
            else
                Caption(PdkGroup, QStringLiteral("Paddock :"), QStringLiteral("[Pdk]"), QString());
        }
        // Soil and leaf results by management group reuse the farm group: it is captioned a second
        // time and now breaks on GroupName. The paddock averages go, and the farm footer becomes
        // "Group Totals :", widened for the longer text.
        if (Kind == lsResults && In.ByManagementGroup && soilOrLeaf) {
            PdkFooter->SetEnabled(false);
            Caption(QRGroup2, QStringLiteral("Management Group") + QStringLiteral(" :"), QStringLiteral("[GroupName]"),
                    QString());
            Footer->SetEnabled(true);
            QRLabel23->SetCaption(QStringLiteral("Group Totals") + QStringLiteral(" :"));
            QRLabel23->SetWidth(90);
        }
        if (Kind != lsResults)
            DateGroup = AddGroup(QStringLiteral("DateGroup"), DateFooter, QStringLiteral("Date :"), QLatin1Char('[') + date + QLatin1Char(']'),
                                 QString());
        if (Kind == lsResults && In.Kind == 11) {
            // Bud dissections: the block with its code and crop; the samples by date.
            QR.SetOrientation(poPortrait);
            // Still breaks on paddock and season, but prints only the paddock, so two seasons of
            // one block remain separate groups.
            Caption(PdkGroup, pdkTerm + QStringLiteral(" :"), QStringLiteral("[Pdk] + '  ' + [Year]"), QStringLiteral("[Pdk]"));
            // Must follow Caption, which resets the height to 22; the second line of code and crop
            // at 18 needs the extra room.
            PdkGroup->SetHeight(35);
            AddLabel(PdkGroup, QStringLiteral("lblPaddockCode"), QStringLiteral("Paddock Code"), 0, 18, 110);
            AddDBText(PdkGroup, QStringLiteral("txtISCode"), QStringLiteral("ISCode"), 115, 18, 120);
            AddDBText(PdkGroup, QStringLiteral("txtCrop"), QStringLiteral("Crop"), 240, 18, 200);
            PdkFooter->SetEnabled(false);
            ZoneGroup = AddGroup(QStringLiteral("ZoneGroup"), ZoneFooter, QStringLiteral("Date") + QStringLiteral(":"),
                                 QStringLiteral("[TheDate]"), QString());
            // Run passes only enabled footers on for averages, so switching this one off leaves
            // the date groups without any.
            ZoneFooter->SetEnabled(false);
        } else if (Kind == lsResults && In.Kind == 6) {
            PdkFooter->SetEnabled(false);
        } else if (zoneGroup || zoneFooter) {
            ZoneGroup = AddGroup(QStringLiteral("ZoneGroup"), ZoneFooter, QStringLiteral("Zone / Region :"),
                                 QStringLiteral("[Zone]"), QString());
            // Heading and footer are switched separately. With detail rows off, the heading is
            // hidden while a wanted footer still prints the zone's averages.
            ZoneGroup->SetEnabled(zoneGroup);
            ZoneFooter->SetEnabled(zoneFooter);
        }
        if (Kind == lsDetails)
            AddNotesFooter();
        break;
    }
    case lsCropResults:
    case lsCropDetails: {
        Caption(QRGroup2, Kind == lsCropDetails ? QStringLiteral("Crop : ") : QStringLiteral("Crop :"),
                QStringLiteral("[CropName]"), QString());
        Caption(PdkGroup, QStringLiteral("Variety : "), QStringLiteral("[Variety]"), QString());
        if (Kind == lsCropResults) {
            // The crop and variety levels print no averages here; those appear at the season and,
            // when wanted, the zone.
            Footer->SetEnabled(false);
            PdkFooter->SetEnabled(false);
            SeasonGroup = AddGroup(QStringLiteral("SeasonGroup"), SeasonFooter, QStringLiteral("Season :"),
                                   QStringLiteral("[Year]"), QString());
        } else {
            Footer->SetEnabled(false);
            PdkFooter->SetEnabled(false);
            DateGroup = AddGroup(QStringLiteral("DateGroup"), DateFooter, QStringLiteral("Date : "),
                                 QLatin1Char('[') + date + QLatin1Char(']'), QString());
            AddNotesFooter();
        }
        if (zoneGroup || zoneFooter) {
            ZoneGroup = AddGroup(QStringLiteral("ZoneGroup"), ZoneFooter, QStringLiteral("Zone / Region :"),
                                 QStringLiteral("[Zone]"), QString());
            ZoneGroup->SetEnabled(zoneGroup);
            ZoneFooter->SetEnabled(zoneFooter);
        }
        break;
    }
    }
    // Only the results listings print averages; the details' footers are separators.
    if (Kind != lsResults && Kind != lsCropResults) {
        // For the details and crop details the date footer stays enabled, because it carries the
        // sample's notes. The combined listing has no notes, so its date footer is turned off
        // below.
        PdkFooter->SetEnabled(false);
        Footer->SetEnabled(false);
        for (TQRBand *footer : {DateFooter, ZoneFooter})
            if (footer)
                footer->Frame().DrawTop = false;
        if (Kind == lsCombined && DateFooter)
            DateFooter->SetEnabled(false);
    }
    // The paddocks an indicator paddock stands for, under its name.
    if (In.ListIndicators && PdkGroup->Enabled() && (Kind == lsResults || Kind == lsDetails || Kind == lsCombined)) {
        // Doubling the caption height of 22 to 44 makes room for the label, which starts at 22,
        // just under the paddock's name.
        PdkGroup->SetHeight(PdkGroup->Height() * 2);
        laIndicatorPaddocks = AddLabel(PdkGroup, QStringLiteral("laIndicatorPaddocks"), QString(), 0, 22,
                                       PdkGroup->Width());
        laIndicatorPaddocks->SetWordWrap(true);
        laIndicatorPaddocks->SetAutoStretch(true);
        // Opened once for the whole report; ShowIndicators only changes its filter for each
        // paddock group.
        Indicators = dbUtil::OpenQuery(QStringLiteral("SELECT Pdk, IndicatorPdkID FROM PaddockList"));
        PdkGroup->BeforePrint = [this](TQRCustomBand *Band, bool &) { ShowIndicators(Band); };
    }
}

// The date group's footer prints the sample's notes, taken when the group starts (a footer prints once the next
// row is current).
void TTestListing::AddNotesFooter()
{
    // DateGroup and its footer must exist already, so AddGroup has to run before this method.
    lblNotes = AddLabel(DateFooter, QStringLiteral("lblNotes"), QString(), 0, 3, DateFooter->Width());
    lblNotes->SetWordWrap(true);
    lblNotes->SetAutoStretch(true);
    DateFooter->Frame().DrawTop = false;
    DateGroup->BeforePrint = [this](TQRCustomBand *, bool &) { lblNotes->SetCaption(Text(Qry, QStringLiteral("Notes"))); };
}

// Runs before each paddock heading prints. For a PdkID of 12 it keeps the list's rows with
// IndicatorPdkID = 12 and joins their names, as in "Represented Paddocks : North, South". The
// listing's own query has to supply PdkID for this.
void TTestListing::ShowIndicators(TQRCustomBand *)
{
    Indicators->SetFilter(QStringLiteral("IndicatorPdkID = %1").arg(Qry->FieldByName(QStringLiteral("PdkID"))->AsInteger()));
    Indicators->SetFiltered(true);
    QStringList names;
    for (Indicators->First(); !Indicators->Eof(); Indicators->Next())
        names << Indicators->FieldByName(QStringLiteral("Pdk"))->AsString();
    QString text = QStringLiteral("Represented Paddocks") + QStringLiteral(" :");
    if (names.isEmpty())
        text += Kind == lsCombined ? QStringLiteral("None") : QStringLiteral(" None");
    else
        text += QLatin1Char(' ') + names.join(QStringLiteral(", "));
    laIndicatorPaddocks->SetCaption(text);
}

// Adds the fixed columns, printed left to right in the order of the calls. The test item columns
// of the results layouts are not made here; Run adds them afterwards.
void TTestListing::SetUpDetail()
{
    const QString date = DateField();
    switch (Kind) {
    case lsResults: {
        const bool virus = In.Kind == 6, bud = In.Kind == 11, water = In.Kind == 3;
        if (!bud)
            Column(QStringLiteral("Date"), date, 70);
        // Water has no site column, nor do the types 8 to 10. Virus and bud records reuse this
        // place for the sample and the node; the node is read from the Site field.
        if (!water && !(In.Kind >= 8 && In.Kind <= 10))
            Column(virus ? QStringLiteral("Sample ID") : bud ? QStringLiteral("Node") : QStringLiteral("Site #"),
                   virus ? QStringLiteral("Sample ID") : QStringLiteral("Site"), 100);
        if (virus)
            Column(QStringLiteral("Test ID"), QStringLiteral("Test ID"), 70);
        else if (!bud && In.Kind != 5 && Has(QStringLiteral("TestDepth")))
            Column(QStringLiteral("Test Depth"), QStringLiteral("TestDepth"), 60);
        if (virus) {
            Column(QStringLiteral("Crop"), QStringLiteral("Crop"), 80);
            Column(QStringLiteral("Test Type"), QStringLiteral("VirusTestType"), 80);
            Column(QStringLiteral("Comment"), QStringLiteral("Comment"), 120);
        }
        break;
    }
    case lsCropResults:
        Column(QStringLiteral("Date"), date, 70);
        Column(QStringLiteral("Site #"), QStringLiteral("Site"), 60);
        Column(QStringLiteral("Farm"), QStringLiteral("Farm"), 90);
        Column(QStringLiteral("Paddock"), QStringLiteral("Pdk"), 90);
        if (Has(QStringLiteral("TestDepth")))
            Column(QStringLiteral("Test Depth"), QStringLiteral("TestDepth"), 60, QStringLiteral("###"), taRightJustify);
        break;
    case lsDetails:
        Column(QStringLiteral("Test Item"), QStringLiteral("LongName"), 170);
        Column(QStringLiteral("Result"), QStringLiteral("Result"), 80, kResultMask, taRightJustify);
        Column(QStringLiteral("Comment"), QStringLiteral("Comment"), 170);
        // A query with a Pump field is one of water samples, which have a source in place of a
        // site.
        if (!Has(QStringLiteral("Pump")))
            Column(QStringLiteral("Site"), QStringLiteral("Site"), 100);
        Column(QStringLiteral("Guides"), QStringLiteral("Guide"), 150);
        break;
    case lsCropDetails:
        Column(QStringLiteral("Farm"), QStringLiteral("Farm"), 90);
        Column(QStringLiteral("Paddock"), QStringLiteral("Pdk"), 90);
        Column(QStringLiteral("Site"), QStringLiteral("Site"), 80);
        Column(QStringLiteral("Test Item"), QStringLiteral("LongName"), 170);
        Column(QStringLiteral("Result"), QStringLiteral("Result"), 80, kResultMask, taRightJustify);
        Column(QStringLiteral("Comment"), QStringLiteral("Comment"), 170);
        break;
    // Two sets of three columns side by side, soil in 0 to 2 and leaf or tissue in 3 to 5;
    // FillCombinedLine relies on this split. With the gap of 5 the columns start at 0, 85, 260,
    // 330, 415 and 590.
    case lsCombined: {
        const char *const heads[] = {"Site", "Soil Test Item", "Result", "Site", "Leaf/Tissue Test Item", "Result"};
        const int widths[] = {80, 170, 65, 80, 170, 65};
        int left = 0;
        for (int i = 0; i < 6; ++i) {
            TQRLabel *head = AddLabel(ColHead, QStringLiteral("lblCombined%1").arg(i), QLatin1String(heads[i]), left, 3,
                                      widths[i]);
            Bold(head);
            // Memos, because one printed row holds all results of a sample, one per line; the
            // automatic stretch lets the row grow with them.
            Columns[i] = new TQRMemo(Details, QStringLiteral("memCombined%1").arg(i));
            Columns[i]->SetBounds(left, 1, widths[i], 17);
            Columns[i]->SetAutoSize(false);
            Columns[i]->SetAutoStretch(true);
            if (i == 2 || i == 5) {
                head->SetAlignment(taRightJustify);
                Columns[i]->SetAlignment(taRightJustify);
            }
            left += widths[i] + 5;
        }
        Details->BeforePrint = [this](TQRCustomBand *, bool &) { FillCombinedLine(); };
        break;
    }
    }
}

// The soil and leaf/tissue results of the grouping row's sample, each site named once.
void TTestListing::FillCombinedLine()
{
    QStringList parts;
    for (const char *name : {"Farm", "Pdk", "Year", "TheDate", "Zone"}) {
        TField *f = Qry->FindField(QLatin1String(name));
        const QString value = f && !f->IsNull() ? f->AsString() : QString();
        // An absent, null or empty value is compared with NULL and not with an empty quoted text,
        // so a sample without a zone is looked up as having none.
        parts << QLatin1String(name) + QStringLiteral(" = ") + (value.isEmpty() ? QStringLiteral("NULL") : SysUtils::QuotedStr(value));
    }
    Data->SetFilter(parts.join(QStringLiteral(" AND ")));
    Data->SetFiltered(true);
    QStringList lines[6];
    for (Data->First(); !Data->Eof(); Data->Next()) {
        const bool soil = Text(Data.get(), QStringLiteral("TableName")).compare(QLatin1String("SoilRecs"), Qt::CaseInsensitive) == 0;
        // Shifts the target to the second set of three lists for a record table other than
        // SoilRecs, so the lines below serve both sides.
        QStringList *col = soil ? lines : lines + 3;
        const QString site = Text(Data.get(), QStringLiteral("Site"));
        // A repeated site adds a blank line and not nothing, which keeps the three lists of a side
        // level. Sites A, A, B print as A, blank, B. A site that came back after another would
        // print blank as well, so its rows should arrive together.
        col[0] << (col[0].contains(site) ? QString() : site);
        col[1] << Text(Data.get(), QStringLiteral("LongName"));
        TField *result = Data->FindField(QStringLiteral("Result"));
        // A result held prints, a 0 too; an item with only a comment has none.
        col[2] << (result && !result->IsNull() ? SysUtils::FormatFloat(QStringLiteral("####0.00"), result->AsFloat()) : QString());
    }
    for (int i = 0; i < 6; ++i)
        Columns[i]->SetLines(lines[i]);
}

// Builds and previews the listing. The order matters: test table, title, filter, query, groups,
// detail, item columns, preview, with each step reading what the earlier ones set.
void TTestListing::Run()
{
    Global::BeginBusyCursor();
    // Restores the cursor and closes the queries however Run ends, including by an exception from
    // an unknown type or a failed open.
    const auto done = qScopeGuard([this] {
        Global::ResetBusyCursor();
        Qry->Close();
        if (Indicators)
            Indicators->Close();
        if (Data)
            Data->Close();
    });
    if (Kind == lsResults || Kind == lsCropResults || Kind == lsCropDetails) {
        TestTable = ReportSelections::GetTestTableName(In.Kind);
        if (TestTable.isEmpty())
            throw Exception(QStringLiteral("Unknown TestsAndCMonReportType!?"));
    } else if (Kind == lsDetails) {
        // The report type the selector knows decides; a caller without one leaves it to the title.
        TestTable = In.Kind > 0 ? ReportSelections::GetTestTableName(In.Kind) : TestTableFromTitle(In.Title);
    }
    const QString title = FullTitle(In);
    SetCaption(title);
    QRTitle->SetCaption(title);
    // Only the first choice: SetUpGroups turns the bud dissection results back to portrait.
    QR.SetOrientation(Kind == lsResults || Kind == lsCropResults ? poLandscape : poPortrait);
    AlignFooterLabels();
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->SetSQL(In.SQL);
    // The handler is in place before the query opens, so even the first row is filtered. With
    // RecordFilter off it is not consulted at all, and neither selections nor date range restrict
    // the rows.
    Qry->OnFilterRecord = [this](TDataSet *Row, bool &Accept) { Accept = this->Accept(Row); };
    Qry->SetFiltered(In.RecordFilter);
    dbUtil::SafeOpenDataset(Qry);
    if (Kind == lsCombined) {
        Data = std::make_unique<TovQuery>();
        Data->SetDatabaseName(dbUtil::CurrentDataAlias);
        Data->SetSQL(In.DataSQL);
        // Makes an asterisk in a compared text an ordinary character, so a paddock called "Top*"
        // matches only itself and not other names that begin with Top.
        Data->SetFilterOptions(TFilterOptions{foNoPartialCompare});
        dbUtil::SafeOpenDataset(Data.get());
    }
    SetUpGroups();
    SetUpDetail();
    // Without detail only headings and footers remain, which makes the results layouts a summary
    // of averages.
    Details->SetEnabled(In.Full);
    // An empty result gets no item columns; the preview then shows only the fixed layout.
    if ((Kind == lsResults || Kind == lsCropResults) && !Qry->IsEmpty()) {
        for (const QString &item : In.Items)
            ColumnList.Add(item);
        // Salt and bud items are headed by their long names.
        const bool shortNames = !(Kind == lsResults && (In.Kind == 5 || In.Kind == 11));
        // The three parts format positive, negative and zero values. The last two are a single
        // space, so an average of 0 for an item without results leaves its cell blank.
        const QString mask = Kind == lsResults ? QStringLiteral("####0.00; ; ") : QStringLiteral("###0.00; ; ");
        // A disabled footer is passed as null, so no averages are built on a band that does not
        // print. The crop branch hands over its season footer in place of the farm and paddock
        // footers.
        if (Kind == lsResults)
            BuildColumns(&QR, ColumnList, ColHead, Details, Footer->Enabled() ? Footer : nullptr,
                         PdkFooter->Enabled() ? PdkFooter : nullptr, ZoneFooter && ZoneFooter->Enabled() ? ZoneFooter : nullptr,
                         nullptr, shortNames, TestTable, mask, kAverage, kAverage, kAverage, QString(), 45, 80, true,
                         false, false);
        else
            BuildColumns(&QR, ColumnList, ColHead, Details, SeasonFooter, ZoneFooter && ZoneFooter->Enabled() ? ZoneFooter : nullptr,
                         nullptr, nullptr, true, TestTable, mask, kAverage, kAverage, QString(), QString(), 45, 80, true,
                         false, false);
    }
    // The normal cursor has to be back before the preview opens. The queries stay open for it,
    // since the guard closes them only when Run returns.
    Global::ResetBusyCursor();
    QR.Preview();
}

void Show(TListing Kind, const TTableInput &In)
{
    auto form = T_StdListingForm::Create<TTestListing>(Kind, In);
    form->Run();
}

} // namespace

// Not limited to soil: In.Kind picks the test table and layout, so salt, water, virus and bud
// results come through here too.
void ShowSoilTestsReport(const TTableInput &In)
{
    Show(lsResults, In);
}

void ShowCropSoilTestsReport(const TTableInput &In)
{
    Show(lsCropResults, In);
}

// The only listing that accepts an input without a type number: with In.Kind at 0 the test table
// is found from the title.
void ShowSoilTestDetails(const TTableInput &In)
{
    Show(lsDetails, In);
}

void ShowCropSoilDetails(const TTableInput &In)
{
    Show(lsCropDetails, In);
}

// Needs both queries: SQL gives the samples, one per printed row, and DataSQL the results looked
// up for each of them.
void ShowSoilLeafCombinedReport(const TTableInput &In)
{
    Show(lsCombined, In);
}

} // namespace TestResultsReports

#include "vek/labtests/forms/LabTestsForms.h"

namespace LabTestsForms {

// Makes the reports reachable by name. The arguments arrive in the order of TTableInput::Args and
// are unpacked on each call; the returned value is empty, as a report has no result.
void RegisterTestResultsReports(const TScreenRegistrar &Register)
{
    using namespace TestResultsReports;
    // The names are the keys under which the screens are registered, so renaming one breaks
    // callers that ask for it.
    const std::pair<const char *, void (*)(const TTableInput &)> screens[] = {
        {"ShowSoilTestsReport", ShowSoilTestsReport},   {"ShowCropSoilTestsReport", ShowCropSoilTestsReport},
        {"ShowSoilTestDetails", ShowSoilTestDetails},   {"ShowCropSoilDetails", ShowCropSoilDetails},
        {"ShowSoilLeafCombinedReport", ShowSoilLeafCombinedReport}};
    // Each handler keeps its own copy of the function pointer, so it remains valid after this
    // local table is gone.
    for (const auto &[name, show] : screens)
        Register(QLatin1String(name), [show](const QVariantList &Args) {
            show(TTableInput::FromArgs(Args));
            return QVariant();
        });
}

} // namespace LabTestsForms
