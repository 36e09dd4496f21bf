/*
 * Takes a crop monitoring report from the user's choice to its preview. The selector fills its
 * report list from Entries, adapts the selection steps to the entry chosen, and on the button
 * click passes its input to BuildRun, whose Target decides which listing, standard report, screen
 * or browser receives the SQL. The listings here lay out their bands and set a record filter
 * before the query opens, so that rows outside the selections do not reach the page. In the
 * by-zone and disease listings the group header's BeforePrint prepares totals that the detail
 * lines and footer then use, which makes the order of rows and of band events part of the
 * calculation.
 */
#include "vek/cropreports/forms/CropMonitoringForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ovData.h"
#include "vek/cropreports/forms/ListingText.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Context.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>

using namespace CropMonitoringReports;

using ListingText::Bold;
using ListingText::Float;
using ListingText::Int;
using ListingText::Str;
static const auto &Text = ListingText::Str;

namespace {

// Columns left to right on the heading and detail bands; the detail texts by field.
QMap<QString, TQRDBText *> Columns(T_StdListingForm &F, std::initializer_list<std::tuple<const char *, const char *, int>> List)
{
    // Keyed by field name so that callers can reach a column's text later, to hook OnPrint or to
    // align a total under it. The "lbl" and "txt" name prefixes matter too: the by-zone summary
    // finds its heading labels by "lbl" plus the field.
    QMap<QString, TQRDBText *> texts;
    int left = 0;
    for (const auto &[caption, field, width] : List) {
        Bold(T_StdListingForm::AddLabel(F.ColHead, QStringLiteral("lbl") + QLatin1String(field), QLatin1String(caption), left, 3, width));
        texts[QLatin1String(field)] = T_StdListingForm::AddDBText(F.Details, QStringLiteral("txt") + QLatin1String(field),
                                                                  QLatin1String(field), left, 1, width);
        // A gap of 5 separates the columns: widths 100, 100 and 70 start at 0, 105 and 210.
        left += width + 5;
    }
    return texts;
}

// Reuses one of the form's stock group bands: what the band already holds is switched off, then
// the break expression is set. With an empty Caption no caption or value is added. The new names
// start with the band's own name, so two groups on one form do not collide.
void Group(TQRGroup *Group, const QString &Expression, const QString &Caption, const QString &Field)
{
    for (TQRPrintable *p : Group->Printables())
        p->SetEnabled(false);
    Group->SetEnabled(true);
    Group->SetExpression(Expression);
    Group->SetHeight(22);
    if (!Caption.isEmpty()) {
        T_StdListingForm::AddLabel(Group, Group->Name() + QStringLiteral("Caption"), Caption, 0, 3, 90);
        Bold(T_StdListingForm::AddDBText(Group, Group->Name() + QStringLiteral("Value"), Field, 95, 3, 400));
    }
}

void SetTitle(T_StdListingForm &F, const QString &Title)
{
    F.SetCaption(Title);
    F.QRTitle->SetCaption(Title);
}

// The season text "9999" adds nothing to the title; with "2021" a title "Crop Weed Densities
// Report" becomes "Crop Weed Densities Report 2021".
QString WithSeason(const QString &Title, const QString &Season)
{
    return Season == QLatin1String("9999") ? Title : Title + QStringLiteral(" ") + Season;
}

void Preview(T_StdListingForm &F, const QString &SQL)
{
    Global::BeginBusyCursor();
    // The guard restores the cursor and closes the query on every way out, including an exception
    // while opening.
    const auto done = qScopeGuard([&F] {
        Global::ResetBusyCursor();
        F.Qry->SetFiltered(false);
        F.Qry->Close();
    });
    F.Qry->Close();
    F.Qry->SetSQL(SQL);
    // Filtering is switched on before the open, so the OnFilterRecord set by the form's
    // constructor applies from the first record.
    F.Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(F.Qry);
    // The cursor goes back to normal here rather than in the guard, because the guard runs only
    // once the preview call has returned.
    Global::ResetBusyCursor();
    F.QR.Preview();
}

// Query and band settings shared by the constructors of the three listings.
void Listing(T_StdListingForm &F)
{
    F.Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    F.Qry->SetRequestLive(false);
    F.Summary->SetEnabled(false);
}

} // namespace

// ---- The selector

TREP_CMON::TREP_CMON(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("REP_CMON"));
    setWindowTitle(QStringLiteral("Crop Monitoring Reports"));
    grpSelect_1->setTitle(QStringLiteral("Step 2 :  Monitoring Items Selection "));
}

// The combo's index is used directly as an index into FEntries, so the two must keep the same
// order and length. With nothing current (index -1) it falls back to eObsList.
TEntryKind TREP_CMON::CurrentKind() const
{
    const int i = cbReportList->currentIndex();
    return i >= 0 && i < FEntries.size() ? FEntries[i].Kind : eObsList;
}

int TREP_CMON::IndexOf(TEntryKind Kind) const
{
    for (int i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Kind == Kind)
            return i;
    return -1;
}

void TREP_CMON::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The flag stays up through the first cbReportListChange. The guard lowers it as well if
    // filling throws, so it cannot stay set after a failed start.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = 0;
    FEntries = Entries(CompanySettings::IsWendmoor(), Global::VitOnly(), BrowseSupport::IsMarrick());
    {
        // Adding the first item to an empty combo makes it current and emits a change signal.
        // Blocking that lets the handler run once, by the explicit call below, when the list is
        // complete.
        const QSignalBlocker block(cbReportList);
        for (const TEntry &e : FEntries)
            cbReportList->addItem(e.Text);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
    SelectReport::SelectorFilling = false;
}

void TREP_CMON::cbReportListChange()
{
    // The base handler runs last, after the selections, date type and style have been set for the
    // new entry, and it also runs if one of those steps throws.
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    const TEntryKind kind = CurrentKind();
    const quint8 want = SelectsPaddocks(kind) ? 1 : 0;
    grpSelect_2->setTitle(want ? QStringLiteral("Step &3 : Paddock Selection ") : QStringLiteral("Step &3 : Crop Selection "));
    // The third step's list is reloaded only when it changes between crops (0) and paddocks (1),
    // so moving between two entries of the same sort asks for no reload. SelectorKind has to hold
    // the new value before PrepareSelections is called.
    const bool refill = want != SelectorKind;
    SelectorKind = want;
    PrepareSelections(refill, true);
    // Pruning and yield management: one season, no items or areas.
    const bool browse = IsBrowse(kind);
    grpSelect_1->setVisible(!browse);
    grpSelect_2->setVisible(!browse);
    // Index 1 is what btDoItClick reads as dates mode, so 0 puts the run back to seasons before
    // the group is disabled; otherwise an earlier choice of dates would carry over.
    if (browse)
        GrpReportDateType->SetItemIndex(0);
    GrpReportDateType->setEnabled(!browse);
    YearList->setSelectionMode(browse ? QAbstractItemView::SingleSelection : QAbstractItemView::MultiSelection);
    for (QPushButton *b : {Select3, DeselectAll3, Invert3})
        b->setEnabled(!browse);
    TheStory->setText(Story(kind));
    FullorSummary->setEnabled(StyleOffered(kind));
    // Index 0 means full. Without this reset a summary chosen for the previous entry would still
    // apply although the control is now disabled.
    if (!StyleOffered(kind))
        FullorSummary->SetItemIndex(0);
}

void TREP_CMON::PrepareSelections(bool Reload, bool Refill)
{
    T_ReportSelector::PrepareSelections(Reload, Refill);
    // The items depend on the current entry, so they are rebuilt on each call whatever Reload
    // says. An entry without an items query leaves the list empty.
    AvailableItems->clear();
    const QString sql = ItemsSQL(CurrentKind());
    if (!sql.isEmpty())
        dBLists::FillObjectFromSQLEx(AvailableItems, sql, QStringLiteral("Item"), QString(), 0);
}

void TREP_CMON::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    // Covers each way out of the switch, exceptions included; the shown reports also manage the
    // cursor themselves around their previews.
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    TGenerateInput in;
    in.Kind = CurrentKind();
    in.Marrick = BrowseSupport::IsMarrick();
    in.DatesMode = GrpReportDateType->ItemIndex() == 1;
    in.FromDate = DatePanel1->FromDate();
    in.ToDate = DatePanel1->ToDate();
    GetSelections(in.SeasonText);
    // From here on the switch works from the run, not from the list entry: BuildRun supplies the
    // target, the SQL, the season and the title. Only the dates, items and style still come from
    // the form.
    const TGenerated run = BuildRun(in);
    const bool full = FullorSummary->ItemIndex() == 0;
    QStringList items;
    for (int i = 0; i < ReportSelections::SelectedItems().Count(); ++i)
        items << ReportSelections::SelectedItems()[i];
    switch (run.Target) {
    case tStandard:
        StdReport::ShowStandardReport(QStringLiteral("qrep_cmonrecs"), QStringLiteral("Variety;CropName;Year;Item"),
                                      run.SQL, run.Season, full, 0, cbReportList->currentText());
        break;
    case tPestsAndDiseases:
        // Kind 1 picks the title "Crop Pests and Diseases Report".
        CropMonitoringForms::ShowPestsAndDiseasesReport(run.Season, run.SQL, 1);
        break;
    case tByZone:
        // The to-date goes before the from-date here, while the screens below take them the other
        // way round. Both have the same type, so the compiler would not notice a swap.
        CropMonitoringForms::ShowCropMonitoringByZoneReport(run.ItemKind, run.SQL, run.Season, run.ByDate, in.ToDate,
                                                            in.FromDate, in.DatesMode, items, full, run.Title);
        break;
    case tByPaddock:
    case tByCrop:
        // The test results tables: kind, SQL, season, the two dates, dates mode, items, full, title.
        ScafoldCommands::OpenScreenFor(run.Title,
                                       run.Target == tByPaddock ? ScafoldCommands::Screen<"ShowSoilTestsReport">()
                                                                : ScafoldCommands::Screen<"ShowCropSoilTestsReport">(),
                                       {run.ItemKind, run.SQL, run.Season, in.FromDate, in.ToDate, in.DatesMode, items,
                                        full, run.Title},
                                       QStringLiteral("TREP_CMON.btDoItClick"));
        break;
    case tBrowse: {
        auto q = std::make_unique<TovQuery>();
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
        q->SetSQL(BrowseQueries::BrowseSQL(run.BrowseName));
        QString season;
        // The list allows a single selection for browse entries, so this loop runs at most once;
        // with no season selected the parameter is an empty string.
        for (QListWidgetItem *item : YearList->selectedItems())
            season = item->text();
        q->ParamByName(QStringLiteral("Season")).SetAsString(season);
        q->ParamByName(QStringLiteral("UserID")).SetAsInteger(AppContext::UserID());
        // The browser is for the user to work in, so the busy cursor ends before it opens. The
        // query stays owned here and is destroyed after BrowseDataset returns.
        Global::ResetBusyCursor();
        BrowseView::BrowseDataset(run.Title, q.get(), {1, 16, 128});
        break;
    }
    case tDiseaseAssessment:
        CropMonitoringForms::ShowDiseaseAssessmentReport(run.Season, run.SQL, full);
        break;
    }
}

// ---- Incidence by zone

TCmonReportByZone::TCmonReportByZone() : T_StdListingForm(QStringLiteral("Crop Monitoring Report"))
{
    Listing(*this);
    QR.SetOrientation(poLandscape);
}

// Turns an item's printed total into its share of the group's observations: "30" with ObsTotal 200
// becomes "15%". Text that is not a whole number is read as -999, so it prints blank, as do zero
// totals and groups without observations. ObsTotal must be complete by then, which holds in the
// footer because the detail lines come first.
void TCmonReportByZone::ItemPercentPrint(QString &Value) const
{
    bool ok = false;
    int total = Value.trimmed().toInt(&ok);
    if (!ok)
        total = -999;
    Value = total > 0 && ObsTotal > 0
                ? SysUtils::FormatFloat(QStringLiteral("######0"), Global::SafeDivide(total, ObsTotal) * 100) + QStringLiteral("%")
                : QString();
}

// ---- Pests and diseases

TPandDRepForm::TPandDRepForm() : T_StdListingForm(QStringLiteral("Pests & Diseases Report"))
{
    Listing(*this);
    // A record must match the selections on all the listed fields and belong to an included farm.
    // The SQL therefore has to return Variety, CropName, Year, Item and Farm, even where a field
    // is not printed.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Variety;CropName;Year;Item")) &&
                 FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")));
    };
    const auto texts = Columns(*this, {{"Farm", "Farm", 100}, {"Paddock", "Pdk", 100}, {"Date", "TheDate", 70},
                                       {"Growth Stage", "Stage", 100}, {"P & D (Y/N)?", "ProblemFound", 80},
                                       {"Comment", "Comment", 200}});
    // The flag may arrive as "True", "-1" or "1", and all three print Y. Everything else prints N,
    // an empty value included.
    texts[QStringLiteral("ProblemFound")]->OnPrint = [](TQRPrintable *, QString &Value) {
        const QString v = Value.trimmed().toLower();
        Value = v == QLatin1String("true") || v == QLatin1String("-1") || v == QLatin1String("1") ? QStringLiteral("Y")
                                                                                                  : QStringLiteral("N");
    };
    // The field is left empty because the heading joins two fields; the expression added next
    // prints in the value's place and repeats the group's break expression.
    Group(QRGroup2, QStringLiteral("CropName + ' / ' + Variety"), QStringLiteral("Crop / Variety :"), QString());
    auto *crop = new TQRExpr(QRGroup2, QStringLiteral("exprCropVariety"));
    crop->SetBounds(95, 3, 400, 17);
    crop->SetExpression(QStringLiteral("CropName + ' / ' + Variety"));
    Bold(crop);
    Footer->SetEnabled(false);
    Group(PdkGroup, QStringLiteral("Item"), QStringLiteral("Item :"), QStringLiteral("Item"));
    PdkFooter->SetEnabled(false);
}

// ---- Disease assessment

TDiseaseAssessmentRecsRepForm::TDiseaseAssessmentRecsRepForm()
    : T_StdListingForm(QStringLiteral("200 Observations Disease Assessment Report"))
{
    Listing(*this);
    QR.SetOrientation(poLandscape);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;VarietyID;Year;ItemName")) &&
                 FarmFilterServices::IsFarmIncluded(Text(DataSet, QStringLiteral("Farm")));
    };
    const struct {
        const char *Caption, *Name;
        int Width;
    } columns[] = {{"Farm / Paddock", "FarmPdk", 150}, {"Crop", "Crop", 80}, {"Severity", "Inspection", 50},
                   {"#", "ObservationCount", 40}, {"%", "Share", 45}, {"Category mean %", "CategoryMean", 70},
                   {"Field total x category %", "FieldTotal", 100}, {"Incidence", "Incidence", 60},
                   {"Mean % Severity", "MeanSeverity", 80}};
    int left = 0;
    // These cells are plain labels, not database texts, since most of their values are calculated
    // for each line in the Details handler.
    QMap<QString, TQRLabel *> cells;
    for (const auto &c : columns) {
        Bold(AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Name), QLatin1String(c.Caption), left, 3, c.Width));
        cells[QLatin1String(c.Name)] = AddLabel(Details, QStringLiteral("txt") + QLatin1String(c.Name), QString(), left, 1, c.Width);
        left += c.Width + 5;
    }
    // One group is one assessment of one disease. These keys correspond to the WHERE clause in
    // AssessmentHeader, so a key added to one is needed in the other, or the percentages would be
    // taken of the wrong total.
    Group(PdkGroup, QStringLiteral("ClientID + Farm + Pdk + Year + CropCode + TheDate + JobNo + ItemName"),
          QStringLiteral("Disease :"), QStringLiteral("ItemName"));
    AddLabel(PdkGroup, QStringLiteral("lblDateCaption"), QStringLiteral("DATE :"), 400, 3, 50);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtDate"), QStringLiteral("TheDate"), 455, 3, 90));
    // The totals are read before the first line of the group prints, because each line's share is
    // a percentage of the whole assessment.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { AssessmentHeader(); };
    for (TQRPrintable *p : PdkFooter->Printables())
        p->SetEnabled(false);
    auto *sum = new TQRExpr(PdkFooter, QStringLiteral("exprObservations"));
    sum->SetBounds(cells[QStringLiteral("ObservationCount")]->Left(), 3, 40, 17);
    sum->SetExpression(QStringLiteral("SUM(ObservationCount)"));
    // Clears the sum after each footer, so that one assessment's observations do not run into the
    // next.
    sum->SetResetAfterPrint(true);
    Bold(sum);
    QRGroup2->SetEnabled(false);
    Footer->SetEnabled(false);
    // The map is captured by value because the local one ends with the constructor; the labels it
    // points to belong to the bands.
    Details->BeforePrint = [this, cells](TQRCustomBand *, bool &) {
        const int n = Int(Qry, QStringLiteral("ObservationCount"));
        const int category = Int(Qry, QStringLiteral("Inspection"));
        // FirstLine is false until the group's first line has been handled, so farm, paddock and
        // crop print once per assessment and stay blank on the lines below.
        cells[QStringLiteral("FarmPdk")]->SetCaption(FirstLine ? QString()
                                                               : Text(Qry, QStringLiteral("Farm")) + QStringLiteral(" / ") +
                                                                     Text(Qry, QStringLiteral("Pdk")));
        cells[QStringLiteral("Crop")]->SetCaption(FirstLine ? QString() : Text(Qry, QStringLiteral("CropName")));
        FirstLine = true;
        cells[QStringLiteral("Inspection")]->SetCaption(QString::number(category));
        cells[QStringLiteral("ObservationCount")]->SetCaption(QString::number(n));
        // With 50 of 200 observations in this category the share prints as 25.0.
        cells[QStringLiteral("Share")]->SetCaption(
            SysUtils::Format(QStringLiteral("%.1f"), {Global::SafeDivide(n * 100.0, TotObsCount)}));
        const double mean = CategoryMean(category);
        cells[QStringLiteral("CategoryMean")]->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.#"), mean));
        cells[QStringLiteral("FieldTotal")]->SetCaption(SysUtils::Format(QStringLiteral("%.1f"), {mean * n}));
        // The category 0 line carries the assessment's incidence and mean severity.
        cells[QStringLiteral("Incidence")]->SetCaption(category == 0 ? Incidence(TotObsCount, n) : QString());
        cells[QStringLiteral("MeanSeverity")]->SetCaption(
            category == 0 ? SysUtils::Format(QStringLiteral("%.1f"), {TotMeanSeverityPerc}) : QString());
    };
}

// Reads the assessment again with its own query, since the report's query stands on the group's
// first row and must not be moved. The mean severity is weighted by observations: 150 at a
// category mean of 0 and 50 at a mean of 10 give (0 + 500) / 200 = 2.5.
void TDiseaseAssessmentRecsRepForm::AssessmentHeader()
{
    FirstLine = false;
    TotObsCount = 0;
    TotMeanSeverityPerc = 0;
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Inspection, ObservationCount FROM DiseaseAssessmentRecs WHERE ClientID = :C AND PdkID = :P "
                       "AND [Year] = :Y AND CropCode = :K AND ProblemID = :I AND JobNo = :J AND TheDate = :D"),
        {{QStringLiteral("C"), Int(Qry, QStringLiteral("ClientID"))}, {QStringLiteral("P"), Int(Qry, QStringLiteral("PdkID"))},
         {QStringLiteral("Y"), Text(Qry, QStringLiteral("Year"))}, {QStringLiteral("K"), Text(Qry, QStringLiteral("CropCode"))},
         {QStringLiteral("I"), Int(Qry, QStringLiteral("ProblemID"))}, {QStringLiteral("J"), Int(Qry, QStringLiteral("JobNo"))},
         {QStringLiteral("D"), Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime()}});
    double weighted = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        // A null count adds nothing; a null category is passed to CategoryMean as -1, which keeps
        // it apart from category 0.
        const int n = q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
        TotObsCount += n;
        weighted += CategoryMean(q->Field(0)->IsNull() ? -1 : q->Field(0)->AsInteger()) * n;
    }
    // An assessment without observations gets 0 instead of a division by zero.
    TotMeanSeverityPerc = TotObsCount > 0 ? weighted / TotObsCount : 0.0;
}

namespace CropMonitoringForms {

void ShowCropMonitoringReportsSelection()
{
    auto form = T_ReportSelector::Create<TREP_CMON>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowCropMonitoringByZoneReport(int ItemKind, const QString &SQL, const QString &Season, bool ByDate,
                                    TDateTime ToDate, TDateTime FromDate, bool DatesMode, const QStringList &Items,
                                    bool Full, const QString &Title)
{
    // Checked before the form is created, so an item kind without a table ends in an exception and
    // no half-built report. The name is needed later by BuildColumns.
    const QString table = ReportSelections::GetTestTableName(ItemKind);
    if (table.isEmpty())
        throw Exception(QStringLiteral("Unknown TestsAndCMonReportType!?"));
    auto form = T_StdListingForm::Create<TCmonReportByZone>();
    form->ByDate = ByDate;
    form->DatesMode = DatesMode;
    form->FromDate = FromDate;
    form->ToDate = ToDate;
    form->Full = Full;
    for (const QString &i : Items)
        form->ColumnList.Add(i);
    QString title = Title;
    if (DatesMode)
        title += QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                       {SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate)});
    else if (Season != QLatin1String("9999"))
        title += QStringLiteral(" ") + Season;
    SetTitle(*form, title);
    TCmonReportByZone *f = form.get();
    // Columns: the date before the paddock and zone when grouped by date first.
    QMap<QString, TQRDBText *> texts =
        ByDate ? Columns(*f, {{"Date", "TheDate", 65}, {"Paddock", "Pdk", 80}, {"Zone", "PdkZoneName", 70},
                              {"Insp#", "Inspection", 35}, {"Pest Stage", "PestStage", 50}, {"Obs#", "ObservationCount", 35},
                              {"Comment", "Comment", 110}})
               : Columns(*f, {{"Paddock", "Pdk", 80}, {"Zone", "PdkZoneName", 70}, {"Date", "TheDate", 65},
                              {"Insp#", "Inspection", 35}, {"Pest Stage", "PestStage", 50}, {"Obs#", "ObservationCount", 35},
                              {"Comment", "Comment", 110}});
    Group(f->QRGroup2, QStringLiteral("Farm"), QStringLiteral("Farm :"), QStringLiteral("Farm"));
    f->QRGroup2->Frame().DrawTop = Full;
    f->Footer->SetEnabled(false);
    f->PdkGroup->SetEnabled(true);
    for (TQRPrintable *p : f->PdkGroup->Printables())
        p->SetEnabled(false);
    // The band prints no text and is only 1 high; it is there to break the rows into groups and to
    // fire BeforePrint. Its fields follow the sort order set below, because rows of one group must
    // be adjacent or the group would print in pieces.
    f->PdkGroup->SetExpression(ByDate ? QStringLiteral("TheDate + Pdk + PdkZoneName") : QStringLiteral("Pdk + PdkZoneName + TheDate"));
    f->PdkGroup->SetHeight(1);
    TQRBand *totals = f->PdkFooter;
    for (TQRPrintable *p : totals->Printables())
        p->SetEnabled(false);
    totals->Frame().DrawTop = Full;
    // Stays blank in the full report, where the detail lines name the place; the group header
    // fills it in for the summary.
    TQRLabel *zone = T_StdListingForm::AddLabel(totals, QStringLiteral("lblZoneTotal"), QString(), 0, 10, 250);
    TQRLabel *zoneTotal = T_StdListingForm::AddLabel(totals, QStringLiteral("lblPaddockZoneTotal"),
                                                     QStringLiteral("Paddock Zone Total:"), 0, 0, 120);
    Bold(zoneTotal);
    zoneTotal->SetEnabled(!Full);
    auto *obs = new TQRExpr(totals, QStringLiteral("totObs"));
    obs->SetBounds(texts[QStringLiteral("ObservationCount")]->Left(), 3, 35, 17);
    obs->SetExpression(QStringLiteral("Sum(ObservationCount)"));
    obs->SetResetAfterPrint(true);
    // The expression's own sum is replaced by ObsTotal, because an inspection's count is repeated
    // on each of its rows and would be added several times.
    obs->OnPrint = [f](TQRPrintable *, QString &Value) { Value = QString::number(f->ObsTotal); };
    auto *hundred = new TQRExpr(totals, QStringLiteral("Tot100Perc"));
    hundred->SetBounds(obs->Left(), 20, 35, 17);
    hundred->SetExpression(QStringLiteral("100"));
    hundred->SetMask(QStringLiteral("######0%; ; "));
    if (!Full) {
        // The detail band is flattened, not disabled: its BeforePrint still has to add up ObsTotal
        // for the footers.
        f->Details->SetHeight(0);
        for (const char *name : {"lblPdk", "lblPdkZoneName", "lblTheDate", "lblComment"})
            if (TQRPrintable *p = f->ColHead->FindPrintable(QLatin1String(name)))
                p->SetEnabled(false);
        totals->SetFont(f->Details->Font());
    }
    QString sql = SQL;
    // Inspection comes straight after the group's fields so that its rows are adjacent; the
    // duplicate check in the Details handler compares with the last inspection only.
    dbUtil::SetSQLTextSortOrder(sql, ByDate ? QStringLiteral("ClientID;Farm;TheDate;Pdk;PdkZoneName;Inspection;PestStage")
                                            : QStringLiteral("ClientID;Farm;Pdk;PdkZoneName;TheDate;Inspection;PestStage"),
                                QString());
    f->Qry->OnFilterRecord = [f](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year"));
        if (Accept && f->DatesMode) {
            const TDateTime d = DataSet->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            // Both end dates are included. In season mode the dates are ignored and the Year
            // selection does the work.
            Accept = d >= f->FromDate && d <= f->ToDate;
        }
    };
    Global::BeginBusyCursor();
    // Declared after the form, so it runs first on leaving and f is still valid.
    const auto done = qScopeGuard([f] {
        Global::ResetBusyCursor();
        f->Qry->Close();
    });
    f->Qry->SetSQL(sql);
    f->Qry->SetFiltered(true);
    dbUtil::SafeOpenDataset(f->Qry);
    // The item columns are built from the open dataset. Without rows they are skipped and the
    // preview still opens, with the fixed columns only.
    if (!f->Qry->IsEmpty()) {
        f->BuildColumns(&f->QR, f->ColumnList, f->ColHead, f->Details, totals, nullptr, nullptr, nullptr, true, table,
                        CompanySettings::IsWendmoor() ? QStringLiteral("####0; ; ") : QStringLiteral("####0.00; ; "),
                        QStringLiteral("sum( $ ) "), QString(), QString(), QString(), 45, 80, true, false, false);
        totals->SetHeight(38);
        // Under every item total its incidence.
        int index = 0;
        // A copy of the list, because the loop adds expressions to the same band and would
        // otherwise walk over its own additions.
        const std::vector<TQRPrintable *> printed = totals->Printables();
        for (TQRPrintable *p : printed) {
            auto *e = dynamic_cast<TQRExpr *>(p);
            if (!e || e == obs || e == hundred)
                continue;
            auto *perc = new TQRExpr(totals, QStringLiteral("TotItemPerc%1").arg(index++));
            perc->SetBounds(e->Left(), 20, e->Width(), 17);
            // Repeats the total's expression so that both lines work from the same sum; the print
            // handler then turns it into a percentage, at the same height as the 100% under the
            // observations.
            perc->SetExpression(e->Expression());
            perc->SetAlignment(taRightJustify);
            perc->OnPrint = [f](TQRPrintable *, QString &Value) { f->ItemPercentPrint(Value); };
        }
    }
    // Starts the count afresh for each place and date. It has to happen in the header, before the
    // first detail line adds its observations.
    f->PdkGroup->BeforePrint = [f, zone](TQRCustomBand *, bool &) {
        f->FirstRow = true;
        f->ObsTotal = 0;
        if (!f->Full) {
            const QString date = Text(f->Qry, QStringLiteral("TheDate")), pdk = Text(f->Qry, QStringLiteral("Pdk")),
                          z = Text(f->Qry, QStringLiteral("PdkZoneName"));
            zone->SetCaption(f->ByDate ? date + QStringLiteral("  ") + pdk + QStringLiteral(" / ") + z
                                       : pdk + QStringLiteral(" / ") + z + QStringLiteral("  ") + date);
        }
    };
    TQRDBText *obsText = texts[QStringLiteral("ObservationCount")];
    QList<TQRDBText *> placeTexts = {texts[QStringLiteral("Pdk")], texts[QStringLiteral("PdkZoneName")],
                                     texts[QStringLiteral("TheDate")]};
    f->Details->BeforePrint = [f, obsText, placeTexts](TQRCustomBand *, bool &) {
        // Paddock, zone and date print on the group's first row only.
        for (TQRDBText *t : placeTexts)
            t->SetEnabled(f->FirstRow);
        f->FirstRow = false;
        const QString key = Text(f->Qry, QStringLiteral("Pdk")) + u'|' + Text(f->Qry, QStringLiteral("PdkZoneName")) + u'|' +
                            Text(f->Qry, QStringLiteral("TheDate")) + u'|' + Text(f->Qry, QStringLiteral("Inspection"));
        // Rows that differ only in pest stage or item belong to one inspection, so its count is
        // shown and added once: three rows of an inspection with 20 observations add 20, not 60.
        // Incidence would come out too low otherwise.
        const bool same = f->IsSameInspection(key);
        obsText->SetEnabled(!same);
        if (!same) {
            f->LastInspection = key;
            f->ObsTotal += Int(f->Qry, QStringLiteral("ObservationCount"));
        }
    };
    Global::ResetBusyCursor();
    f->QR.Preview();
}

void ShowPestsAndDiseasesReport(const QString &Season, const QString &SQL, int Kind)
{
    auto form = T_StdListingForm::Create<TPandDRepForm>();
    static const char *const titles[] = {"Crop Observations Report", "Crop Pests and Diseases Report",
                                         "Crop Weed Densities Report"};
    // Kind is clamped to the three titles: 5 gives the weed densities title and a negative value
    // the observations title, so the array is never read out of bounds.
    SetTitle(*form, WithSeason(QLatin1String(titles[qBound(0, Kind, 2)]), Season));
    Preview(*form, SQL);
}

void ShowDiseaseAssessmentReport(const QString &Season, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<TDiseaseAssessmentRecsRepForm>();
    // Builds on the caption the form was created with, so the report's name is kept in one place,
    // the constructor.
    SetTitle(*form, WithSeason(form->Caption(), Season));
    form->ShowDetails = Full;
    // The summary flattens the category lines; the disease header and the observations total in
    // the footer remain.
    if (!Full)
        form->Details->SetHeight(0);
    Preview(*form, SQL);
}

} // namespace CropMonitoringForms
