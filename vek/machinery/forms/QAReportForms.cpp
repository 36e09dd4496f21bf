/*
 * Builds and previews the quality-assurance listings and runs the dialog that chooses one. The
 * dialog works from a numeric report code held as item data in its combo: the code decides the
 * step 2 list, whether dates are offered, the SQL, and whether a listing built here or a standard
 * report prints it. A listing built here is a TQAListing that a Show function gives a filter
 * field, a group header and columns, all before Run opens the query and previews it. Rows are
 * narrowed while the query is read, by comparing the filter field with the shared
 * ReportSelections::SelectedItems list, so that list has to hold the choice before Run.
 */
#include "vek/machinery/forms/QAReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/machinery/QARegister.h"
#include "vek/machinery/QAReports.h"
#include "vek/machinery/forms/ContactsFill.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

#include <cmath>

namespace {

// Read from the program options on each call, not kept, so the report list and the odometer column
// follow the current setting.
bool Scheduling()
{
    return ProgramOptions::Flags().MachMaintenaceAndScheduling;
}

// Column widths of the listings, in report pixels.
constexpr int DateWidth = 70;

} // namespace

// ---- TQAListing

TQAListing::TQAListing(const QString &Caption) : T_StdListingForm(Caption)
{
    // The query is set up before any SQL is known; Run supplies the text later.
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The handler looks at FilterField for each record, not now, which is why the Show functions
    // can set the field after construction.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
}

// Reshapes the base listing into a plain one. The base set-up runs first because the bands and
// labels changed below are then adjusted over its values.
void TQAListing::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    // A title with its dates may take two lines.
    QRTitle->SetAutoSize(false);
    // Word wrap needs the fixed width set by turning auto-size off above; Run doubles the height
    // when the caption turns out too long for one line.
    QRTitle->SetWordWrap(true);
    QRTitle->SetAutoStretch(true);
    ColHead->SetHeight(22);
    // One group only, no totals.
    PdkGroup->SetEnabled(false);
    // A band is both switched off and given no height, here and in the loop below, so that it
    // leaves no gap in the layout.
    PdkGroup->SetHeight(0);
    QRLabel22->SetCaption(QString());
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Summary), static_cast<TQRCustomBand *>(ProjectHeader),
                             static_cast<TQRCustomBand *>(ProjectFooter)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }
}

// Makes a heading "lbl" + Name in the column header and a data cell "txt" + Name in the detail
// band for each column. Heading() and Cell() look the pair up by these names, so Name must be
// unique within a listing; it may differ from the field, as DoneBy does for the field "Done By".
void TQAListing::AddColumns(std::initializer_list<TColumn> Columns)
{
    for (const TColumn &c : Columns) {
        AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Name), QString::fromLatin1(c.Heading), c.Left, 3,
                 c.Width - 2);
        // Two pixels come off the width as a gap: a column at 72 with width 62 prints from 72 to
        // 132, and the next can start at 134 or later.
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Name), QString::fromLatin1(c.Field),
                                 c.Left, 1, c.Width - 2);
        // Dates are recognised by the field name's ending, in any case, so "TheDate", "thedate"
        // and "Date" get the short date format. A date field named otherwise needs its mask set by
        // the caller.
        if (QLatin1String(c.Field).endsWith(QLatin1String("Date"), Qt::CaseInsensitive))
            t->SetMask(SysUtils::FormatSettings().ShortDateFormat);
    }
}

// Puts a caption and its value side by side: with Left 320 the caption takes 320 to 400 and the
// value 402 to 622. A field at Left 0 ends at 302, so two fit on one band.
void TQAListing::AddGroupField(TQRCustomBand *Band, const char *Name, const QString &Caption, const char *Field,
                               int Left)
{
    AddLabel(Band, QStringLiteral("lbl") + QLatin1String(Name), Caption, Left, 2, 80);
    AddDBText(Band, QStringLiteral("txt") + QLatin1String(Name), QString::fromLatin1(Field), Left + 82, 2, 220);
}

// Finds a heading by the column's Name, not its caption or field. The result is null when the
// printable found is no TQRLabel; the callers here use it unchecked, so they pass names already
// given to AddColumns.
TQRLabel *TQAListing::Heading(const char *Name) const
{
    return dynamic_cast<TQRLabel *>(ColHead->FindPrintable(QStringLiteral("lbl") + QLatin1String(Name)));
}

TQRDBText *TQAListing::Cell(const char *Name) const
{
    return dynamic_cast<TQRDBText *>(Details->FindPrintable(QStringLiteral("txt") + QLatin1String(Name)));
}

// Decides whether one record is listed. An empty FilterField lets every record through; otherwise
// the field's text must be in the selected items, so an empty selection lists nothing.
bool TQAListing::FilterRecord(TDataSet *DataSet) const
{
    if (FilterField.isEmpty())
        return true;
    // The name is compared without regard to case because the listings spell filter fields freely,
    // such as "water source" for the column "Water Source".
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        if (DataSet->Field(i)->FieldName().compare(FilterField, Qt::CaseInsensitive) == 0)
            return ReportSelections::SelectedItems().IndexOf(DataSet->Field(i)->AsString()) >= 0;
    // A filter field that the query does not return stops the report with an error instead of
    // quietly listing unfiltered rows.
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(FilterField));
}

// Titles the listing, opens its query and previews it. Call it once, last: columns, groups and
// band handlers must be in place, and a second call would add the subtitle to the caption again.
void TQAListing::Run(const QString &Subtitle, const QString &SQL)
{
    // The text "9999" means that the caller has already set the title, as the maintenance schedule
    // does with its "as at" date.
    if (Subtitle != QLatin1String("9999")) {
        SetCaption(Caption() + QLatin1Char(' ') + Subtitle);
        QRTitle->SetCaption(Caption());
    }
    // Measured after the subtitle is added, since that is what usually makes the title too long.
    // The band grows by one title height before the title doubles: a title of 20 in a band of 30
    // becomes 40 in a band of 50.
    if (QFontMetrics(QRTitle->Font()).horizontalAdvance(QRTitle->Caption()) > QRTitle->Width()) {
        Title->SetHeight(Title->Height() + QRTitle->Height());
        QRTitle->SetHeight(QRTitle->Height() * 2);
    }
    Qry->SetSQL(SQL);
    // The filter is switched on before opening, so the preview meets only the selected rows.
    Qry->SetFiltered(true);
    {
        // The inner block limits the busy cursor to opening the query; it is reset before the
        // preview appears, and also when opening throws.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Qry, dbUtil::ooReRaise);
    }
    // Set up only after a successful open. It closes the query when Preview returns or throws, so
    // the data stays open while the report is being read.
    const auto close = qScopeGuard([this] { Qry->Close(); });
    QR.Preview();
}

// ---- The own listings

namespace QAReportForms {

namespace {

// A group header per season and silo, as the storage listings print it.
void SeasonAndSiloGroup(TQAListing &L)
{
    // Season and silo form one key, so the same silo in two seasons gets two headers. A header is
    // printed when the key changes from one record to the next, so the SQL has to deliver the rows
    // in this order.
    L.QRGroup2->SetExpression(QStringLiteral("Year + '/' + Destination"));
    L.QRGroup2->SetHeight(22);
    L.AddGroupField(L.QRGroup2, "Season", QStringLiteral("Season :"), "Year", 0);
    L.AddGroupField(L.QRGroup2, "Silo", QStringLiteral("Silo :"), "Destination", 320);
}

// One group per value of the field, headed by the caption and the field's value.
void GroupBy(TQAListing &L, const QString &Expression, const QString &Caption, const char *Field)
{
    L.QRGroup2->SetExpression(Expression);
    L.QRGroup2->SetHeight(22);
    L.AddGroupField(L.QRGroup2, "Group", Caption, Field, 0);
}

} // namespace

// Lists treatments under season and silo headers. With Details false the detail band is off and
// the group headers remain.
void ShowGrainStorageTreatmentsReport(const QString &Subtitle, const QString &SQL, bool Details)
{
    auto form = T_StdListingForm::Create<TQAListing>(QStringLiteral("Grain Storage and Treatments Report : Listed by Silos"));
    form->FilterField = QStringLiteral("Destination");
    SeasonAndSiloGroup(*form);
    form->AddColumns({{"TheDate", "Date", "TheDate", 0, DateWidth},
                      {"pcWater", "Moisture%", "pcWater", 72, 62},
                      {"Consumable", "Chemical Applied", "Consumable", 136, 150},
                      {"Rate", "Rate", "Rate", 288, 40},
                      {"ApplUnit", "", "ApplUnit", 322, 66},
                      {"ItemName", "Target", "ItemName", 390, 120},
                      {"Result", "Result", "Result", 512, 60},
                      {"Signatory", "Signatory", "Signatory", 574, 140}});
    form->Cell("Rate")->SetMask(QStringLiteral("0.###"));
    form->Details->SetEnabled(Details);
    form->Run(Subtitle, SQL);
}

// Builds one line of the cover chemicals memo: padded name, two tabs, the rate to three decimals,
// two spaces and the unit. A rate of 0.25 with unit "L" ends in "0.250  L".
QString CoverChemicalLine(const QFont &Font, const QString &Consumable, double Rate, const QString &Unit)
{
    const QFontMetrics metrics(Font);
    const int width = metrics.horizontalAdvance(QString(30, u'_'));
    QString name = Consumable;
    // Pads by measured width, not by character count, because the font may be proportional. The
    // target is the width of 30 underscores; a longer name is kept whole and pushes its quantity
    // to the right.
    while (metrics.horizontalAdvance(name) < width)
        name += QLatin1Char(' ');
    return name + QStringLiteral("\t\t") + QString::asprintf("%.3f", Rate) + QStringLiteral("  ") + Unit;
}

// Lists storage checks under season and silo headers, with two child bands below each record whose
// handlers decide per record whether they print.
void ShowUnsealedStorageReport(const QString &Subtitle, const QString &SQL, bool Details)
{
    auto form = T_StdListingForm::Create<TQAListing>(QStringLiteral("Unsealed Storage Maintenance Report : Listed by Storage"));
    form->FilterField = QStringLiteral("Destination");
    SeasonAndSiloGroup(*form);
    form->AddColumns({{"TheDate", "Date", "thedate", 0, DateWidth},
                      {"IsClearChem", "Site Cleaned", "IsClearChem", 72, 80},
                      {"isChecked", "Hygiene Checked", "isChecked", 154, 100},
                      {"IsBaseChecked", "Base Checked", "IsBaseChecked", 256, 86},
                      {"IsCoverChecked", "Cover Checked", "IsCoverChecked", 344, 90},
                      {"TheCheckStage", "Check Stage", "TheCheckStage", 436, 90},
                      {"Signatory", "Signatory", "Signatory", 528, 180}});
    form->Details->SetEnabled(Details);

    // Under each record: the cover chemicals, when the record has any, then its notes, when it has them.
    auto *chemicals = new TQRChildBand(&form->QR, QStringLiteral("ChemicalsBand"));
    chemicals->SetParentBand(form->Details);
    TQAListing::AddLabel(chemicals, QStringLiteral("lblChemicals"), QStringLiteral("Chemicals Applied"), 72, 2, 200);
    TQAListing::AddLabel(chemicals, QStringLiteral("lblQuantity"), QStringLiteral("Quantity"), 300, 2, 100);
    auto *lines = new TQRMemo(chemicals, QStringLiteral("memChemicals"));
    lines->SetBounds(72, 20, 560, 17);
    lines->SetAutoStretch(true);
    auto *notesBand = new TQRChildBand(&form->QR, QStringLiteral("NotesBand"));
    // Hung on the chemicals band, not on the details, so that the notes follow the chemicals.
    notesBand->SetParentBand(chemicals);
    notesBand->SetHeight(20);
    TQAListing::AddLabel(notesBand, QStringLiteral("lblNotes"), QStringLiteral("Notes"), 72, 2, 60);
    TQRDBText *notes = TQAListing::AddDBText(notesBand, QStringLiteral("txtNotes"), QStringLiteral("Notes"), 136, 2, 570);
    // The handlers keep this plain pointer. It stays valid because the form lives until this
    // function ends and Run previews before that.
    TQAListing *f = form.get();
    chemicals->BeforePrint = [f, lines, chemicals](TQRCustomBand *, bool &Print) {
        // The same memo serves every record, so the lines of the previous one must go first.
        lines->Lines().clear();
        TField *job = f->Qry->FindField(QStringLiteral("jobno"));
        // A record with no job number, or with 0, has no chemicals to look up; the memo stays
        // empty and the band is left out.
        if (job && !job->IsNull() && job->AsInteger() != 0)
            for (const QAReports::TCoverChemical &c : QAReports::CoverChemicals(job->AsInteger()))
                lines->Lines() << CoverChemicalLine(lines->Font(), c.Consumable, c.Rate, c.Unit);
        Print = f->Details->Enabled() && !lines->Lines().isEmpty();
        // The memo is sized to its text first, because the band's height is taken from it: a top
        // of 20 and a text height of 34 give a band of 59.
        lines->SetHeight(f->MemoTextHeight(lines));
        chemicals->SetHeight(lines->Top() + lines->Height() + 5);
    };
    notes->SetAutoStretch(true);
    notesBand->BeforePrint = [f](TQRCustomBand *, bool &Print) {
        TField *field = f->Qry->FindField(QStringLiteral("Notes"));
        // Notes made up only of blanks count as none. The test on Details keeps the notes out of a
        // listing printed without its detail rows.
        Print = f->Details->Enabled() && field && !field->AsString().trimmed().isEmpty();
    };
    form->Run(Subtitle, SQL);
}

// Lists maintenance records by machine. The columns are laid out for scheduling first and then
// adjusted when the option is off.
void ShowMachineryQAReport(const QString &Subtitle, const QString &SQL, bool Details)
{
    auto form = T_StdListingForm::Create<TQAListing>(QStringLiteral("Machinery QA Report: Listed by Machine"));
    form->FilterField = QStringLiteral("machinename");
    GroupBy(*form, QStringLiteral("Machine"), QStringLiteral("Machine :"), "Machine");
    form->AddColumns({{"TheDate", "Date", "TheDate", 0, DateWidth},
                      {"ActionTaken", "Action", "ActionTaken", 72, 140},
                      {"Notes", "Details", "Notes", 214, 220},
                      {"OdometerStart", "Odometer", "OdometerStart", 436, 70},
                      {"Cost", "Cost", "Cost", 508, 70},
                      {"DoneBy", "Signatory", "Done By", 580, 136}});
    form->Cell("Cost")->SetMask(QStringLiteral("#,##0.00"));
    if (!Scheduling()) {
        // The odometer only counts with maintenance scheduling: its column goes, the details take its room.
        form->Heading("OdometerStart")->SetEnabled(false);
        form->Cell("OdometerStart")->SetEnabled(false);
        // The 72 is the odometer column's 70 plus its gap of 2. The details cell grows from 218 to
        // 290 and ends at 504, just short of the cost column at 508. Heading and cell must change
        // together.
        form->Heading("Notes")->SetWidth(form->Heading("Notes")->Width() + 72);
        form->Cell("Notes")->SetWidth(form->Cell("Notes")->Width() + 72);
    }
    form->Details->SetEnabled(Details);
    form->Run(Subtitle, SQL);
}

// Lists each machine with its service state. Three columns come straight from the query; the other
// three are worked out per row by QAReports::MachineSchedule.
void ShowMachineryMaintenanceSchedule(const QString &SQL)
{
    auto form = T_StdListingForm::Create<TQAListing>(QStringLiteral("Machinery Maintenance Schedule: Listed by Machine"));
    form->FilterField = QStringLiteral("machine");
    form->QRGroup2->SetEnabled(false);
    form->QRGroup2->SetHeight(0);
    // Room for the note at 2 and the two-line headings below it, which start at 22 and are 34
    // high, ending at 56.
    form->ColHead->SetHeight(58);
    TQRLabel *note = TQAListing::AddLabel(
        form->ColHead, QStringLiteral("lblNote"),
        QStringLiteral("Please Note: Only Machines that have had prior maintenance recorded will be listed here"), 0, 2, 700);
    QFont italic = note->Font();
    italic.setItalic(true);
    note->SetFont(italic);
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"Machine", "Machine", "Machine", 0, 150},
                   {"Registration", "Registration", "Registration", 152, 90},
                   {"AssetID", "Asset ID", "Asset ID", 244, 80},
                   {"Current", "Last Odometer Entry or Total Hours", nullptr, 326, 130},
                   {"LastService", "Last Service", nullptr, 458, 120},
                   {"NextDue", "Next Service Due", nullptr, 580, 130}};
    QList<TQRLabel *> cells;
    for (const auto &c : columns) {
        TQRLabel *h = TQAListing::AddLabel(form->ColHead, QStringLiteral("lbl") + QLatin1String(c.Name),
                                           QString::fromLatin1(c.Heading), c.Left, 22, c.Width - 2);
        h->SetWordWrap(true);
        h->SetHeight(34);
        // A column without a field gets an empty label in the detail band, filled before each row
        // prints. The labels join cells in table order, so Current, LastService and NextDue become
        // 0, 1 and 2; reordering these columns means changing the indexes in the handler.
        if (c.Field)
            TQAListing::AddDBText(form->Details, QStringLiteral("txt") + QLatin1String(c.Name),
                                  QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        else
            cells << TQAListing::AddLabel(form->Details, QStringLiteral("val") + QLatin1String(c.Name), QString(), c.Left,
                                          1, c.Width - 2);
    }
    // Taken once, so that every row and the title's date use the same moment even if the preview
    // runs on for a while.
    const TDateTime now = SysUtils::ProgramNow();
    TQAListing *f = form.get();
    form->Details->BeforePrint = [f, cells, now](TQRCustomBand *, bool &) {
        // Reads a number from the current record; a null or absent field counts as 0.
        const auto value = [f](const char *Name) {
            TField *field = f->Qry->FindField(QLatin1String(Name));
            return field && !field->IsNull() ? field->AsFloat() : 0.0;
        };
        // The interval type is tested for null separately, so that a machine without one is passed
        // as ibNone and not as whatever type 0 may be.
        const QAReports::TScheduleCells c = QAReports::MachineSchedule(
            int(value("MethodID")),
            f->Qry->FieldByName(QStringLiteral("ServiceIntervalType"))->IsNull() ? QARegister::ibNone
                                                                                 : int(value("ServiceIntervalType")),
            int(value("ServiceInterval")), value("Odometer"), now);
        cells[0]->SetCaption(c.Current);
        cells[1]->SetCaption(c.LastService);
        cells[2]->SetCaption(c.NextDue);
    };
    // The whole part of a TDateTime is the day, so floor drops the time. The title is completed
    // here, before Run, which leaves it alone for "9999".
    form->SetCaption(form->Caption() + QStringLiteral(" as at ") + SysUtils::DateToStr(std::floor(now)));
    form->QRTitle->SetCaption(form->Caption());
    form->Run(QStringLiteral("9999"), SQL);
}

// Lists readings by water source. Grouping on PumpID keeps two sources with the same name apart,
// while selection goes by the name.
void ShowWaterSourceMonitoringReport(const QString &Subtitle, const QString &SQL, bool Details)
{
    auto form = T_StdListingForm::Create<TQAListing>(QStringLiteral("Water Source Monitoring Report: Listed By Water Source"));
    form->FilterField = QStringLiteral("water source");
    GroupBy(*form, QStringLiteral("PumpID"), QStringLiteral("Water Source :"), "Water Source");
    form->AddColumns({{"Date", "Date", "Date", 0, DateWidth},
                      {"Reading", "Reading", "Reading", 72, 80},
                      {"Notes", "Notes", "Notes", 154, 560}});
    form->Cell("Reading")->SetMask(QStringLiteral("0.###"));
    form->Details->SetEnabled(Details);
    form->Run(Subtitle, SQL);
}

// Shows the report selector for one group of reports and returns when the dialog is closed.
void ShowQualityAssuranceReports(int Group)
{
    auto form = T_ReportSelector::Create<TREPQAReports>(Group, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace QAReportForms

// ---- TREPQAReports

TREPQAReports::TREPQAReports(int Group, QWidget *Parent) : T_ReportSelector(Parent), FGroup(Group)
{
    setObjectName(QStringLiteral("REPQAReports"));
    setWindowTitle(QStringLiteral("Quality Assurance Reports"));
    SelectorKind = 4;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // Each entry carries its code as item data, so the later steps do not depend on the entry's
    // text or position. The list depends on the horticulture and scheduling options.
    for (const QAReports::TReportCode &c :
         QAReports::ReportList(Group, Version::Flags().Horticulture, Scheduling()))
        cbReportList->addItem(c.Entry, c.Code);
}

void TREPQAReports::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 4;
    GrpReportDateType->SetItemIndex(1);
    FullorSummary->hide();
    chkClientGrouping->hide();
    // From here on FillCustomList and ArrangeSelectionControls do their own work; before this,
    // calls made during the base set-up leave the list and layout alone.
    FReady = true;
}

void TREPQAReports::FormShow()
{
    T_ReportSelector::FormShow();
    GrpReportDateType->SetItemIndex(1);
    // Called directly so that the chosen date type is applied before its group is hidden from the
    // user.
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    FullorSummary->hide();
    // No areas: the step 2 list is the report's own.
    grpSelect_2->hide();
    pcPaddocks->hide();
    AvailableAreas->clear();
    if (cbReportList->count() > 0)
        cbReportList->setCurrentIndex(0);
    // Called even after setCurrentIndex, because Qt signals only a change of index: a combo
    // already at 0 would leave the step 2 list and the dates unset.
    cbReportListChange();
}

// Gives the current entry's code, or 0 when nothing is chosen; the other methods take 0 as "no
// report".
int TREPQAReports::ChosenCode() const
{
    return cbReportList->currentIndex() < 0 ? 0 : cbReportList->currentData().toInt();
}

// Fills step 2 with what the chosen report can be narrowed by. The list is cleared before the
// early return, so items of an earlier report do not linger, and a list kind without a case leaves
// it empty.
void TREPQAReports::FillCustomList()
{
    AvailableItems->clear();
    const int code = ChosenCode();
    if (!FReady || code == 0)
        return;
    using namespace QAReports;
    switch (Step2(code).List) {
    case slDocumentTypes:
        AvailableItems->addItems(DocumentTypes());
        break;
    case slStaff: dBLists::FillLabour(AvailableItems, 0); break;
    case slServices:
        for (const QARegister::TServiceProduct &s : QARegister::ServiceProducts())
            AvailableItems->addItem(s.ServiceProd);
        break;
    case slVendors: ContactsFill::FillContactsCombo(AvailableItems, {ContactsRegister::ckVendor}, false); break;
    case slStorageSilos: FillHarvestDestinations(true, true); break;
    case slDestinations: FillHarvestDestinations(false, false); break;
    case slMachines: dBLists::FillWorkListMethods(AvailableItems, 0, -1, QString()); break;
    case slPumps: FillPumps(); break;
    }
}

// Adapts step 2, the dates and the explanation to the chosen report. The base handler runs last,
// and also when no report is chosen.
void TREPQAReports::cbReportListChange()
{
    const int code = ChosenCode();
    if (code != 0) {
        grpSelect_1->setTitle(QStringLiteral("Step &2 : ") + QAReports::Step2(code).Caption);
        grpDateSelection->setVisible(QAReports::DatesShown(code));
        TheStory->setText(QAReports::Explanation(code));
        FillCustomList();
    }
    T_ReportSelector::cbReportListChange();
}

// Applies this dialog's layout after the base's, so that its hidden area lists and the position of
// the dates have the last word.
void TREPQAReports::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!FReady)
        return; // the base's design is still being made
    grpSelect_2->hide();
    pcPaddocks->hide();
    const int code = ChosenCode();
    grpDateSelection->setVisible(code != 0 && QAReports::DatesShown(code));
    // The dates sit beside the step 2 list, in the room the area lists would take.
    grpDateSelection->move(grpSelect_1->x() + grpSelect_1->width() + 12, grpSelect_1->y());
}

// Runs the chosen report: the selections and dates become a subtitle and SQL, and the code picks a
// listing of this unit or the standard report.
void TREPQAReports::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    const int code = ChosenCode();
    if (code == 0)
        return;
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    // Uses isHidden, which tells whether the group itself was hidden for this report; isVisible
    // would also depend on the windows around it.
    const bool dates = !grpDateSelection->isHidden();
    const QString subtitle = QAReports::Subtitle(from, to);
    const QString sql = QAReports::ReportSQL(code, dates, from, to);
    using namespace QAReportForms;
    switch (code) {
    case 50: ShowGrainStorageTreatmentsReport(subtitle, sql, true); return;
    case 70: ShowUnsealedStorageReport(subtitle, sql, true); return;
    case 80: ShowMachineryQAReport(subtitle, sql, true); return;
    // The schedule describes the present state, so it takes no period subtitle and dates its own
    // title.
    case 81: ShowMachineryMaintenanceSchedule(sql); return;
    case 90: ShowWaterSourceMonitoringReport(subtitle, sql, true); return;
    default: break;
    }
    // The standard reports: the stored title with the dates, none for the approved vendor reports.
    const QString extra = code >= 30 && code <= 39 ? QString() : subtitle;
    StdReport::ShowStandardReport(
        QAReports::StandardReportName(code), QAReports::CodeInfo(code).FilterField, sql, QStringLiteral("9999"), true,
        StandardReports::sroListedFieldFilter, QString(), QString(), QString(),
        [extra](TQuickRep *Report, bool &) {
            T_StdListingForm *listing = T_StdListingForm::ListingOf(Report);
            if (!listing || extra.isEmpty() || listing->QRTitle->Caption().endsWith(extra))
                return;
            listing->QRTitle->SetCaption(listing->QRTitle->Caption() + QLatin1Char(' ') + extra);
        });
}
