/*
 * Previews the withholding and restricted entry listings and runs the dialogs that ask for their
 * date ranges. A dialog's Generate picks a Preview function, which creates a listing form, sets
 * its options and passes it to RunListing; the batch use dialog instead hands its SQL to
 * StdReport. The withholding listings add a calculated period and safe date to the query's rows
 * and filter them by the period. Generating does not close a dialog, so several reports can be run
 * in turn, and the dialogs' shared destructor stores the business unit choice.
 */
#include "vek/cropreports/forms/WithholdingForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace WithholdingReports;

namespace WithholdingForms {
const QString NoRecordsText = QStringLiteral("There are no records fitting your filter criteria");
}

namespace {

constexpr int kColumnTop = 3, kRowTop = 1;

// Cut to a whole day, so that the row filter, the date panel and the restricted entry SQL count
// from the same day whatever the hour.
TDateTime Today()
{
    return SysUtils::DateOf(dbUtil::GetCurrentDateTime());
}

TField *Field(TDataSet *Row, const QString &Name)
{
    return Row->FindField(Name);
}

// A missing column and a null value both read as 0, so a listing cannot tell them from a stored 0.
double FieldFloat(TDataSet *Row, const QString &Name)
{
    TField *f = Field(Row, Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Falls back to 0, which keeps a row without a PABRID apart from the -1 that TREIRepForm marks as
// planned.
int FieldInt(TDataSet *Row, const QString &Name)
{
    TField *f = Field(Row, Name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString FieldText(TDataSet *Row, const QString &Name)
{
    TField *f = Field(Row, Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Landscape pages, without the totals bands.
void Landscape(T_StdListingForm &Form)
{
    Form.QR.SetOrientation(poLandscape);
    // Done after the orientation change, since the left edge depends on the parent's width: an
    // item 80 wide on a parent of 1000 moves to 920.
    for (TQRPrintable *item : {static_cast<TQRPrintable *>(Form.Page2), static_cast<TQRPrintable *>(Form.Advert)})
        item->SetLeft(item->Parent()->Width() - item->Width());
    Form.QRTitle->SetWidth(Form.Title->Width());
    for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(Form.PdkFooter), static_cast<TQRCustomBand *>(Form.Footer),
                                static_cast<TQRCustomBand *>(Form.Summary)})
        band->SetEnabled(false);
}

// One column of a listing: its heading and, when Field is not empty, its data text.
struct TColumn {
    // Field must be an empty string, not null, for a column without data text, because LayColumns
    // reads its first character.
    const char *Name, *Caption, *Field;
    int Left, Width;
    bool Numeric = false;
};

// Bold two-line headings "lbl<Name>" and data texts "txt<Name>"; numbers with up to two decimals.
void LayColumns(T_StdListingForm &Form, std::initializer_list<TColumn> Columns)
{
    Form.ColHead->SetHeight(36);
    for (const TColumn &c : Columns) {
        TQRLabel *head = T_StdListingForm::AddLabel(Form.ColHead, QStringLiteral("lbl") + QLatin1String(c.Name),
                                                    QLatin1String(c.Caption), c.Left, kColumnTop, c.Width);
        QFont bold = head->Font();
        bold.setBold(true);
        head->SetFont(bold);
        head->SetWordWrap(true);
        head->SetHeight(30);
        // Only the heading is laid here; the form adds its own label at the same Left for a text
        // it has to compose, such as the rate with its unit.
        if (*c.Field == 0)
            continue;
        TQRDBText *t = T_StdListingForm::AddDBText(Form.Details, QStringLiteral("txt") + QLatin1String(c.Name),
                                                   QLatin1String(c.Field), c.Left, kRowTop, c.Width);
        // For example, 12.50 prints as 12.5 and 0 as 0; only the digit before the point is
        // compulsory.
        if (c.Numeric)
            t->SetMask(QStringLiteral("#########0.##"));
    }
}

// "Farm :" and the farm's name on the outer group.
void FarmGroup(T_StdListingForm &Form)
{
    // Groups by the farm's name, so the SQL has to deliver the rows sorted by farm, or a farm's
    // heading would appear more than once.
    Form.QRGroup2->SetExpression(QStringLiteral("Farm"));
    Form.QRGroup2->SetHeight(22);
    T_StdListingForm::AddLabel(Form.QRGroup2, QStringLiteral("lblFarm"), QStringLiteral("Farm :"), 0, 3, 45);
    auto *farm = T_StdListingForm::AddDBText(Form.QRGroup2, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 50, 3, 400);
    QFont bold = farm->Font();
    bold.setBold(true);
    farm->SetFont(bold);
}

// The run every listing shares: busy cursor, no business units, the range in the caption, the queries opened;
// without rows the note instead of the preview when NoteWhenEmpty.
void RunListing(T_StdListingForm &Form, WithholdingReports::TWHPLookup *Lookup, const QString &SQL, bool ByDate,
                TDateTime FromDate, TDateTime ToDate, bool NoteWhenEmpty, const QString &CaptionSuffix = QString())
{
    // The guard covers every way out, including exceptions; the two resets further down come
    // earlier so that the message box and the preview do not run under the busy cursor.
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    Form.DisableBusinessUnitGroup();
    QString caption = Form.Caption();
    if (ByDate)
        caption += QStringLiteral(": ") +
                   SysUtils::Format(QStringLiteral("Between %s and %s"),
                                    {SysUtils::DateToStr(FromDate), SysUtils::DateToStr(ToDate)});
    else if (!CaptionSuffix.isEmpty())
        caption += QStringLiteral(": ") + CaptionSuffix;
    Form.SetCaption(caption);
    Form.QRTitle->SetCaption(caption);
    Form.Qry->Close();
    Form.Qry->SetSQL(SQL);
    // Has to precede the open, which can already fire the calculated fields and the filter, and
    // both ask the lookup for a period. The restricted entry listing passes null, having neither.
    if (Lookup)
        Lookup->Load(Form.Qry->DatabaseName());
    dbUtil::SafeOpenDataset(Form.Qry);
    if (!Form.Qry->Active())
        return;
    const auto close = qScopeGuard([&] { Form.Qry->Close(); });
    if (NoteWhenEmpty && Form.Qry->IsEmpty()) {
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(Form.Caption(), QStringLiteral("Information"), WithholdingForms::NoRecordsText,
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    Global::ResetBusyCursor();
    Form.QR.Preview();
}

} // namespace

// ---- Listings

TWithholdListing::TWithholdListing(const QString &Caption) : T_StdListingForm(Caption)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // These two are not columns of the SQL: QryCalcFields fills them for each row, and the column
    // layouts name them as if they were ordinary fields.
    TField::Attach(std::make_unique<TFloatField>(QStringLiteral("RptWHP")), Qry)->SetFieldKind(fkCalculated);
    TField::Attach(std::make_unique<TDateField>(QStringLiteral("RptSafeDate")), Qry)->SetFieldKind(fkCalculated);
    Qry->OnCalcFields = [this](TDataSet *DataSet) { QryCalcFields(DataSet); };
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = QryFilterRecord(DataSet); };
    // The filter stays on for every run; which rows it keeps depends on ByDate, so a Preview
    // function sets ByDate before the query opens.
    Qry->SetFiltered(true);
    Landscape(*this);
}

// RptWHP is the period the lookup gives for the row, and RptSafeDate the day worked out from it
// and TheDate. Without a treatment date the safe date is cleared, so that the column stays blank
// instead of showing a date counted from zero.
void TWithholdListing::QryCalcFields(TDataSet *DataSet)
{
    const double period = qryWHPLookup.EffectivePeriod(DataSet);
    DataSet->FieldByName(QStringLiteral("RptWHP"))->SetAsFloat(period);
    TField *date = DataSet->FindField(QStringLiteral("TheDate"));
    TField *safe = DataSet->FieldByName(QStringLiteral("RptSafeDate"));
    if (date && !date->IsNull())
        safe->SetAsDateTime(SafeDate(date->AsDateTime(), period));
    else
        safe->Clear();
}

// Asks the lookup again instead of reading RptWHP, so the outcome does not depend on whether the
// calculated fields are filled yet. A missing date goes in as 0 and leaves the decision to
// PassesWithholdFilter.
bool TWithholdListing::QryFilterRecord(TDataSet *DataSet)
{
    TField *date = DataSet->FindField(QStringLiteral("TheDate"));
    const TDateTime theDate = date && !date->IsNull() ? date->AsDateTime() : TDateTime(0);
    return PassesWithholdFilter(ByDate, theDate, qryWHPLookup.EffectivePeriod(DataSet), Today());
}

TWithholdRepForm::TWithholdRepForm() : TWithholdListing(QStringLiteral("Withholding Periods Report"))
{
    FarmGroup(*this);
    PdkGroup->SetExpression(QStringLiteral("TheType"));
    QRLabel22->SetEnabled(false);
    auto *type = AddDBText(PdkGroup, QStringLiteral("txtTheType"), QStringLiteral("TheType"), 15, 2, 300);
    QFont bold = type->Font();
    bold.setBold(true);
    type->SetFont(bold);
    // Each Left is the previous Left plus its Width plus 5: 0 + 110 + 5 = 115, then 115 + 150 + 5
    // = 270. The last column ends at 880 + 160 = 1040. Widening a column means moving those to its
    // right; the other listings below are spaced in the same way.
    LayColumns(*this, {{"Pdk", "Paddock", "Pdk", 0, 110},
                       {"Treatment", "Treatment", "Treatment", 115, 150},
                       {"AffectedItem", "Affected Item", "Affected Item", 270, 120},
                       {"TheDate", "Treatment Date", "TheDate", 395, 85},
                       {"RptWHP", "Withholding Period", "RptWHP", 485, 75, true},
                       {"RptSafeDate", "Safe Date", "RptSafeDate", 565, 80},
                       {"Rate", "Rate", "Rate", 650, 60, true},
                       {"Method", "Method", "Method", 715, 160},
                       {"Operator", "Operator", "Operator", 880, 160}});
}

TChemWithholdRepForm::TChemWithholdRepForm() : TWithholdListing(QStringLiteral("Chemical Withholding Periods Report"))
{
    FarmGroup(*this);
    PdkGroup->SetExpression(QStringLiteral("Pdk"));
    AddDBText(PdkGroup, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 65, 2, 300);
    LayColumns(*this, {{"Chemical", "Chemical", "Chemical", 0, 140},
                       {"TheDate", "Date", "TheDate", 145, 75},
                       {"Area", "Area", "Area", 225, 50, true},
                       {"Rate", "Rate", "Rate", 280, 50, true},
                       {"BatchNo", "Batch No", "BatchNo", 335, 80},
                       {"AffectedItem", "Affected Item", "Affected Item", 420, 110},
                       {"RptWHP", "Withholding Period", "RptWHP", 535, 75, true},
                       {"RptSafeDate", "Safe Date", "RptSafeDate", 615, 80},
                       {"LabrName", "Operator", "LabrName", 700, 150},
                       {"ItemName", "Target", "ItemName", 855, 180}});
    Details->BeforePrint = [this](TQRCustomBand *Band, bool &Print) { DetailsBeforePrint(Band, Print); };
    Details->AfterPrint = [this](TQRCustomBand *Band, bool Printed) { DetailsAfterPrint(Band, Printed); };
}

// Forgets the last row of an earlier run, so the first line of a new run prints in full. FHasLast
// decides this, not the -1 values, which only fill the fields until a row is printed.
void TChemWithholdRepForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    FHasLast = false;
    FLastPdkID = FLastConID = FLastJobNo = -1;
    FLastLabrName.clear();
}

// A row with the same PdkID, ConID and JobNo as the last printed one shows just its target and, if
// it changed, its operator. Two rows of job 40 with targets X and Y and one operator print as a
// full line and then a line with Y alone. This needs a job's rows next to each other in the SQL's
// order.
void TChemWithholdRepForm::DetailsBeforePrint(TQRCustomBand *Band, bool &)
{
    const bool repeat = FHasLast && FieldInt(Qry, QStringLiteral("PdkID")) == FLastPdkID &&
                        FieldInt(Qry, QStringLiteral("ConID")) == FLastConID &&
                        FieldInt(Qry, QStringLiteral("JobNo")) == FLastJobNo;
    for (TQRPrintable *item : Band->Printables()) {
        const QString name = item->Name();
        // LayColumns makes these names as txt plus the column's Name, so renaming ItemName or
        // LabrName in the constructor would undo the exceptions.
        if (name == QLatin1String("txtItemName"))
            continue;
        if (name == QLatin1String("txtLabrName"))
            item->SetEnabled(!repeat || FieldText(Qry, QStringLiteral("LabrName")) != FLastLabrName);
        else
            item->SetEnabled(!repeat);
    }
}

void TChemWithholdRepForm::DetailsAfterPrint(TQRCustomBand *, bool Printed)
{
    // A row that did not get onto the page must not count as the last one, or the next row could
    // be blanked as its repeat.
    if (!Printed)
        return;
    FHasLast = true;
    FLastPdkID = FieldInt(Qry, QStringLiteral("PdkID"));
    FLastConID = FieldInt(Qry, QStringLiteral("ConID"));
    FLastJobNo = FieldInt(Qry, QStringLiteral("JobNo"));
    FLastLabrName = FieldText(Qry, QStringLiteral("LabrName"));
}

TChemWithholdRepHortAllForm::TChemWithholdRepHortAllForm()
    : TWithholdListing(QStringLiteral("Withholding Periods Report"))
{
    FarmGroup(*this);
    PdkGroup->SetEnabled(false);
    LayColumns(*this, {{"Pdk", "Paddock", "Pdk", 0, 110},
                       {"Product", "Product", "Product", 115, 150},
                       {"AffectedItem", "Crop / Variety", "Affected Item", 270, 140},
                       {"TheDate", "Application Date", "TheDate", 415, 85},
                       {"RptWHP", "Pre-Harvest Interval (days)", "RptWHP", 505, 90, true},
                       {"RptSafeDate", "Safe Date", "RptSafeDate", 600, 80},
                       {"Rate", "Rate", "", 685, 90},
                       {"CACode", "Registration No", "CACode", 780, 100},
                       {"Operator", "Operator", "Operator", 885, 150}});
    lblRate = AddLabel(Details, QStringLiteral("lblRateText"), QString(), 685, kRowTop, 90);
    Details->BeforePrint = [this](TQRCustomBand *Band, bool &Print) { DetailsBeforePrint(Band, Print); };
}

// Passes false whatever ByDate holds, so this listing always goes by the rule for runs without a
// date range.
bool TChemWithholdRepHortAllForm::QryFilterRecord(TDataSet *DataSet)
{
    TField *date = DataSet->FindField(QStringLiteral("TheDate"));
    const TDateTime theDate = date && !date->IsNull() ? date->AsDateTime() : TDateTime(0);
    return PassesWithholdFilter(false, theDate, qryWHPLookup.EffectivePeriod(DataSet), Today());
}

// A rate of 1234.5 with the unit kg gives 1,234.50 kg where the separators are comma and point; a
// missing rate gives 0.00.
void TChemWithholdRepHortAllForm::DetailsBeforePrint(TQRCustomBand *, bool &)
{
    lblRate->SetCaption(SysUtils::FormatFloat(QStringLiteral("#,##0.00"), FieldFloat(Qry, QStringLiteral("Rate"))) +
                        QLatin1Char(' ') + FieldText(Qry, QStringLiteral("Unit")));
}

TREIRepForm::TREIRepForm() : T_StdListingForm(QStringLiteral("Restricted Entry Interval/ No Entry Report"))
{
    // This form stands directly on T_StdListingForm: it sets up no lookup, calculated fields or
    // row filter, so the choice of rows is left to the SQL.
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Landscape(*this);
    FarmGroup(*this);
    PdkGroup->SetEnabled(false);
    LayColumns(*this, {{"Pdk", "Paddock", "Pdk", 0, 110},
                       {"Treatment", "Product", "TREATMENT", 115, 150},
                       {"AffectedItem", "Crop / Variety", "AFFECTED ITEM", 270, 130},
                       {"TheDate", "Treatment Date", "TheDate", 405, 85},
                       {"REI", "REI (Hrs)", "REI", 495, 55, true},
                       {"CACode", "Registration No", "CACode", 555, 100},
                       {"Operator", "Operator", "OPERATOR", 660, 140},
                       {"Expiry", "REI Expiry", "", 805, 120},
                       {"Planned", "Planned Event", "", 930, 90}});
    // LayColumns returns no labels, so the heading is looked up by name.
    // PreviewRestrictedEntryReport uses the pointer it finds, so the column has to keep the name
    // Planned.
    for (TQRPrintable *item : ColHead->Printables())
        if (item->Name() == QLatin1String("lblPlanned"))
            lblPlannedHead = static_cast<TQRLabel *>(item);
    lblExpiry = AddLabel(Details, QStringLiteral("lblExpiryText"), QString(), 805, kRowTop, 120);
    lblPlanned = AddLabel(Details, QStringLiteral("lblPlannedText"), QString(), 930, kRowTop, 90);
    Details->BeforePrint = [this](TQRCustomBand *Band, bool &Print) { DetailsBeforePrint(Band, Print); };
}

// Works out the expiry and the planned mark for each row. TheDate must be in the query, as it is
// fetched with FieldByName, whereas a missing or null StopTime is allowed: hasStop then goes to
// REIExpiry as false, with 0 in place of the time.
void TREIRepForm::DetailsBeforePrint(TQRCustomBand *, bool &)
{
    TField *stop = Qry->FindField(QStringLiteral("StopTime"));
    const bool hasStop = stop && !stop->IsNull();
    const TDateTime expiry = REIExpiry(Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime(), hasStop,
                                       hasStop ? stop->AsDateTime() : TDateTime(0),
                                       FieldFloat(Qry, QStringLiteral("REI")));
    lblExpiry->SetCaption(SysUtils::FormatDateTime(SysUtils::FormatSettings().ShortDateFormat + QStringLiteral(" hh:nn"),
                                                   expiry));
    lblPlanned->SetCaption(IncludePlans && FieldInt(Qry, QStringLiteral("PABRID")) == -1 ? QStringLiteral("X")
                                                                                          : QString());
}

// ---- Option dialogs

TWithholdDialogBase::TWithholdDialogBase(const QString &SettingName, QWidget *Parent)
    : T_KeyDlgForm(Parent), FSettingName(SettingName)
{
    setWindowTitle(QStringLiteral("Report Date Range Selection..."));
    FContent = new QWidget(this);
    auto *layout = new QVBoxLayout(FContent);
    pnlTitle = new QLabel(FContent);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFrameShape(QFrame::Panel);
    pnlTitle->setFrameShadow(QFrame::Raised);
    pnlTitle->setAlignment(Qt::AlignCenter);
    pnlTitle->setMinimumHeight(34);
    QFont bold = pnlTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    pnlTitle->setFont(bold);
    layout->addWidget(pnlTitle);

    pnlRegions = new QFrame(FContent);
    pnlRegions->setObjectName(QStringLiteral("pnlRegions"));
    pnlRegions->setFrameShape(QFrame::StyledPanel);
    auto *regions = new QHBoxLayout(pnlRegions);
    btnSelectFarm = new QPushButton(QStringLiteral("Select Reporting Entities or Farms..."), pnlRegions);
    btnSelectFarm->setObjectName(QStringLiteral("btnSelectFarm"));
    chkClientGrouping = new QCheckBox(QStringLiteral("Group by Business Unit"), pnlRegions);
    chkClientGrouping->setObjectName(QStringLiteral("chkClientGrouping"));
    chkClientGrouping->setEnabled(false);
    regions->addWidget(btnSelectFarm);
    regions->addWidget(chkClientGrouping);
    pnlRegions->setFixedHeight(44);
    pnlRegions->setVisible(false);
    layout->addWidget(pnlRegions);

    // An empty slot between the region panel and the dates, where the derived constructors put
    // their radio buttons.
    FBody = new QVBoxLayout;
    layout->addLayout(FBody);
    DatePanel1 = new TDatePanel(FContent);
    DatePanel1->setObjectName(QStringLiteral("DatePanel1"));
    DatePanel1->setMinimumHeight(110);
    DatePanel1->Today = [] { return Today(); };
    Global::FillDateRangeSelections(DatePanel1);
    layout->addWidget(DatePanel1);
    layout->addStretch(1);

    // Hidden but still needed: resizeEvent gives btDoIt the place of this button.
    btOK()->setVisible(false);
    btHelp()->setVisible(false);
    btCancel()->setText(QStringLiteral("&Close"));
    btDoIt = new QPushButton(QStringLiteral("&Generate"), paKeyButtons());
    btDoIt->setObjectName(QStringLiteral("btDoIt"));
    btDoIt->setToolTip(QStringLiteral("Generate the selected report"));
    btDoIt->setDefault(true);
    connect(btDoIt, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btDoItClick(); }); });
    resize(420, 400);
}

// Stores the grouping choice when the dialog goes away. isVisibleTo is asked because a closed
// dialog is no longer on screen: isVisible would be false by now, whereas isVisibleTo tells
// whether the panel would show along with its dialog.
TWithholdDialogBase::~TWithholdDialogBase()
{
    if (Version::Flags().UseEnterprise && pnlRegions->isVisibleTo(this))
        ConfigFiler::SetConfigBoolean(5, FSettingName, chkClientGrouping->isChecked());
}

// Each derived constructor calls this. It reads back the choice the destructor stored under
// FSettingName, with true as the default; without the panel the dialog shrinks by the panel's
// height, from 400 to 356 with the 44 fixed above.
void TWithholdDialogBase::SetupControls()
{
    const bool enterprise = Version::Flags().UseEnterprise;
    pnlRegions->setVisible(enterprise);
    if (enterprise)
        chkClientGrouping->setChecked(ConfigFiler::GetConfigBoolean(5, FSettingName, true));
    else
        resize(width(), height() - pnlRegions->height());
}

// A Qt child that was disabled by itself stays disabled when its parent is enabled again, so each
// child, nested ones included, is set along with the panel.
void TWithholdDialogBase::EnableDates(bool Enabled)
{
    DatePanel1->SetEnabled(Enabled);
    for (QWidget *child : DatePanel1->findChildren<QWidget *>())
        child->setEnabled(Enabled);
}

// The flag is shared beyond this dialog, so it is written on every click, false included, before
// Generate; otherwise an earlier choice would still apply.
void TWithholdDialogBase::btDoItClick()
{
    ReportSelections::GroupByBusinessUnit =
        Version::Flags().UseEnterprise && pnlRegions->isVisibleTo(this) && chkClientGrouping->isChecked();
    Generate();
}

// The base comes first, so that btDoIt copies the place the hidden OK button has after the resize.
void TWithholdDialogBase::resizeEvent(QResizeEvent *Event)
{
    T_KeyDlgForm::resizeEvent(Event);
    FContent->setGeometry(0, 0, width(), height() - paKeyButtons()->height());
    btDoIt->setGeometry(btOK()->geometry());
}

namespace {

// By default, radio buttons exclude each other only among those with the same parent, so the
// buttons of one choice have to end up on the same widget; adding a dialog's own buttons to FBody
// moves them together to FContent.
QRadioButton *Radio(QWidget *Parent, const QString &Name, const QString &Caption)
{
    auto *r = new QRadioButton(Caption, Parent);
    r->setObjectName(Name);
    return r;
}

} // namespace

TREP_WithholdForm::TREP_WithholdForm(QWidget *Parent)
    : TWithholdDialogBase(QStringLiteral("WithholdRepsGroupByBU"), Parent)
{
    setObjectName(QStringLiteral("REP_WithholdForm"));
    pnlTitle->setText(QStringLiteral("Withholding Period Reports"));
    rbAll = Radio(this, QStringLiteral("rbAll"), QStringLiteral("All Applications still within their Withholding Period."));
    rbDate = Radio(this, QStringLiteral("rbDate"),
                   QStringLiteral("Applications between two dates, with a Withholding Period."));
    FBody->addWidget(rbAll);
    FBody->addWidget(rbDate);
    // Checked before the signals are connected, so no handler has run yet; the constructor calls
    // rbAllClick itself at the end to start with the dates off.
    rbAll->setChecked(true);
    for (QRadioButton *r : {rbAll, rbDate})
        connect(r, &QRadioButton::toggled, this, [this] { rbAllClick(); });
    SetupControls();
    rbAllClick();
}

void TREP_WithholdForm::rbAllClick()
{
    EnableDates(rbDate->isChecked());
}

void TREP_WithholdForm::Generate()
{
    // The Preview functions take ToDate before FromDate. Both are TDateTime, so the compiler does
    // not catch a swap.
    WithholdingForms::PreviewWithholdingPeriodsReport(rbDate->isChecked(), DatePanel1->ToDate(),
                                                      DatePanel1->FromDate());
}

TREP_ChemWithholdForm::TREP_ChemWithholdForm(const QString &AMode, QWidget *Parent)
    : TWithholdDialogBase(QStringLiteral("ChemWithholdRepsGroupByBU"), Parent), Mode(AMode)
{
    setObjectName(QStringLiteral("REP_ChemWithholdForm"));
    pnlTitle->setText(QStringLiteral("Chemical Withholding Period"));
    rbAll = Radio(this, QStringLiteral("rbAll"), QString());
    rbDate = Radio(this, QStringLiteral("rbDate"), QString());
    cbxIncludePlans = new QCheckBox(QStringLiteral("Include Planned Events"), this);
    cbxIncludePlans->setObjectName(QStringLiteral("cbxIncludePlans"));
    cbxIncludePlans->setVisible(false);
    FBody->addWidget(rbAll);
    FBody->addWidget(rbDate);
    FBody->addWidget(cbxIncludePlans);
    rbAll->setChecked(true);
    QString word = QStringLiteral("Withholding Period");
    // Any other mode keeps the withholding wording set above; Generate makes the same comparison,
    // so a new mode has to be handled in both places.
    if (Mode == QLatin1String("REI")) {
        word = QStringLiteral("Re-Entry Interval");
        setWindowTitle(word);
        pnlTitle->setText(word);
        rbAll->setText(QStringLiteral("All Applications within the past 48 hours."));
        cbxIncludePlans->setVisible(true);
    } else {
        rbAll->setText(SysUtils::Format(QStringLiteral("All Applications still within their %s."), {word}));
    }
    rbDate->setText(SysUtils::Format(QStringLiteral("Applications between two dates, with a %s."), {word}));
    for (QRadioButton *r : {rbAll, rbDate})
        connect(r, &QRadioButton::toggled, this, [this] { rbAllClick(); });
    SetupControls();
    rbAllClick();
}

void TREP_ChemWithholdForm::rbAllClick()
{
    EnableDates(rbDate->isChecked());
}

// Picks one of three listings. Mode REI wins over everything else; then, with the Horticulture
// flag and All chosen, comes the pre-harvest listing, which takes no dates. With the flag but a
// date range chosen, the chemical listing is used, as it is without the flag.
void TREP_ChemWithholdForm::Generate()
{
    if (Mode == QLatin1String("REI"))
        WithholdingForms::PreviewRestrictedEntryReport(rbDate->isChecked(), cbxIncludePlans->isChecked(),
                                                       DatePanel1->ToDate(), DatePanel1->FromDate());
    else if (Version::Flags().Horticulture && rbAll->isChecked())
        WithholdingForms::PreviewPreHarvestIntervalReport();
    else
        WithholdingForms::PreviewChemicalWithholdingReport(rbDate->isChecked(), DatePanel1->ToDate(),
                                                           DatePanel1->FromDate());
}

TBatchUseForm::TBatchUseForm(bool AChemicals, QWidget *Parent)
    : TWithholdDialogBase(QStringLiteral("BatchUseRepsGroupByBU"), Parent), Chemicals(AChemicals)
{
    setObjectName(QStringLiteral("BatchUseForm"));
    setWindowTitle(Chemicals ? QStringLiteral("Chemical Batch Number Usage Report")
                             : QStringLiteral("Livestock Batch Number Usage Report"));
    pnlTitle->setText(QStringLiteral("Select Report Date Range"));
    btCancel()->setText(QStringLiteral("Close"));
    RepStyle = new QGroupBox(this);
    RepStyle->setObjectName(QStringLiteral("RepStyle"));
    auto *box = new QVBoxLayout(RepStyle);
    rbBetween = Radio(RepStyle, QStringLiteral("rbBetween"), QStringLiteral("Between two dates"));
    rbAllRecords = Radio(RepStyle, QStringLiteral("rbAllRecords"), QStringLiteral("All Records"));
    box->addWidget(rbBetween);
    box->addWidget(rbAllRecords);
    rbBetween->setChecked(true);
    FBody->addWidget(RepStyle);
    for (QRadioButton *r : {rbBetween, rbAllRecords})
        connect(r, &QRadioButton::toggled, this, [this] { RepStyleClick(); });
    SetupControls();
    RepStyleClick();
}

void TBatchUseForm::RepStyleClick()
{
    EnableDates(rbBetween->isChecked());
}

void TBatchUseForm::Generate()
{
    const bool between = rbBetween->isChecked();
    // For All Records the panel is not read at all: both dates go in as 0, along with a false
    // flag.
    const TDateTime from = between ? DatePanel1->FromDate() : TDateTime(0);
    const TDateTime to = between ? DatePanel1->ToDate() : TDateTime(0);
    const QString sql = BatchUsageSQL(Chemicals, between, from, to);
    const QString suffix = between ? SysUtils::DateToStr(from) + QStringLiteral(" - ") + SysUtils::DateToStr(to)
                                   : QStringLiteral("9999");
    StdReport::ShowStandardReport(Chemicals ? QStringLiteral("qrep_BatchUsageByChem")
                                            : QStringLiteral("qrep_BatchUsageByLS"),
                                  QString(), sql, suffix, true, StandardReports::sroNone);
}

namespace WithholdingForms {

void ShowWithholdingPeriodReports()
{
    // The form lives on the stack, so its destructor stores the grouping choice as soon as the
    // function returns.
    TREP_WithholdForm form;
    KeyForms::ShowModal(&form);
}

void ShowChemicalWithholdingReports(const QString &Mode)
{
    TREP_ChemWithholdForm form(Mode);
    KeyForms::ShowModal(&form);
}

void ShowBatchNumberUsageReports(bool Chemicals)
{
    TBatchUseForm form(Chemicals);
    KeyForms::ShowModal(&form);
}

void PreviewWithholdingPeriodsReport(bool ByDate, TDateTime ToDate, TDateTime FromDate)
{
    auto form = T_StdListingForm::Create<TWithholdRepForm>();
    form->ByDate = ByDate;
    RunListing(*form, &form->qryWHPLookup, WithholdingPeriodsSQL(ByDate, FromDate, ToDate), ByDate, FromDate, ToDate,
               true);
}

void PreviewChemicalWithholdingReport(bool ByDate, TDateTime ToDate, TDateTime FromDate)
{
    auto form = T_StdListingForm::Create<TChemWithholdRepForm>();
    form->ByDate = ByDate;
    // The last argument is false only for this listing, so it goes on to the preview even without
    // rows.
    RunListing(*form, &form->qryWHPLookup, ChemicalWithholdingSQL(ByDate, FromDate, ToDate), ByDate, FromDate, ToDate,
               false);
}

void PreviewRestrictedEntryReport(bool ByDate, bool IncludePlans, TDateTime ToDate, TDateTime FromDate)
{
    auto form = T_StdListingForm::Create<TREIRepForm>();
    form->IncludePlans = IncludePlans;
    form->lblPlannedHead->SetEnabled(IncludePlans);
    // The suffix is sent only for runs without dates, where the caption would otherwise not say
    // which period is covered.
    RunListing(*form, nullptr, RestrictedEntrySQL(ByDate, IncludePlans, FromDate, ToDate, Today()), ByDate, FromDate,
               ToDate, true, ByDate ? QString() : QStringLiteral("For sprays applied in the past 48 hours"));
}

void PreviewPreHarvestIntervalReport()
{
    auto form = T_StdListingForm::Create<TChemWithholdRepHortAllForm>();
    // ByDate is false and the SQL is a fixed text, so the two zeros passed as dates are never
    // read.
    RunListing(*form, &form->qryWHPLookup, ChemWithholdHortAllSQL, false, 0, 0, true);
}

} // namespace WithholdingForms
