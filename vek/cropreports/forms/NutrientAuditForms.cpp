/*
 * Takes the nutrient audit from its option form to the preview. The form's choices become a run
 * (caption suffix, query and sort fields), which goes to PreviewNutrientAudit together with the
 * names of the chosen nutrients. The preview settles the listing's mode before it opens the query,
 * because the row filter reads that mode, and builds the nutrient columns last, as their number
 * depends on the choice. The row filter works on the shared ReportSelections, so these must stay
 * as chosen until the preview has ended.
 */
#include "vek/cropreports/forms/NutrientAuditForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/NutrientAudit.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

const QString ReportCaption = QStringLiteral("Nutrient Audit Report");

// Changes the weight only: the font is read, altered and set back, so the face and size given by
// the report stay.
void Bold(TQRPrintable *P)
{
    QFont f = P->Font();
    f.setBold(true);
    P->SetFont(f);
}

// A field the query lacks and a null value both come back as an empty string, so the caller tests
// for neither.
QString Text(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

// ---- The option form

TNutrientAuditRepForm::TNutrientAuditRepForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("NutrientAuditRepForm"));
    setWindowTitle(ReportCaption + QStringLiteral(" "));
    grpSelect_1->setTitle(QStringLiteral("Step &1 : Select Nutrient"));
    GrpReportDateType->Box()->setTitle(QStringLiteral("Step &2 : Report Date Selection "));
    grpSelect_2->setTitle(QStringLiteral("Step &2 : Select Paddocks "));
    // One report: the list stays (it names the report for the title) but a label stands in its place.
    cbReportList->addItem(ReportCaption);
    cbReportList->hide();
    grpReport->setTitle(QString());
    GrpReportDateType->Item(0)->setObjectName(QStringLiteral("rbSeasons"));
    GrpReportDateType->Item(1)->setObjectName(QStringLiteral("rbTwoDates"));
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    lblReportName = new QLabel(ReportCaption, grpReport);
    lblReportName->setObjectName(QStringLiteral("lblReportName"));
    // The position and size are read from the hidden list, so the label follows the layout of the
    // base form.
    lblReportName->setGeometry(cbReportList->geometry());
}

void TNutrientAuditRepForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectorKind = 1;
    TheStory->setText(NutrientAuditForms::Story());
    FullorSummary->hide();
    FullorSummary->setEnabled(false);
    cbIndicatorPdks->setVisible(ProgramOptions::Flags().IndicatorPaddocks);
    cbIndicatorPdks->resize(130, cbIndicatorPdks->height());
}

// The nutrients go in after the base class has run: whatever it put into AvailableItems is
// dropped, and the list then offers nutrients only.
void TNutrientAuditRepForm::PrepareSelections(bool Reload, bool Refill)
{
    T_ReportSelector::PrepareSelections(Reload, Refill);
    AvailableItems->clear();
    dBLists::FillNutr(AvailableItems);
}

// GetSelections fills season before BuildAuditRun reads it. The dates and the season are both
// handed over; UsesTwoDates tells which kind of period was chosen.
void TNutrientAuditRepForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    NutrientAudit::TAuditRun run;
    {
        // The inner block gives the cursor back before the preview opens; the guard also does so
        // when building the run throws.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        QString season;
        GetSelections(season);
        run = NutrientAudit::BuildAuditRun(UsesTwoDates(), DatePanel1->FromDate(), DatePanel1->ToDate(), season);
    }
    // The names are copied in the order of the selection, which is the order in which they later
    // enter ColumnList.
    QStringList nutrients;
    TStringList &chosen = ReportSelections::SelectedItems();
    for (int i = 0; i < chosen.Count(); ++i)
        nutrients << chosen[i];
    NutrientAuditForms::PreviewNutrientAudit(run.Suffix, run.SQL, run.SortFields, nutrients);
}

// ---- The listing

TNA_RepForm::TNA_RepForm() : T_StdListingForm(ReportCaption)
{
    QR.SetOrientation(poLandscape);
    // Aligns both items to the right edge of their parent, whose width is read after the switch to
    // landscape. In a parent 1000 wide, an item of 120 starts at 880.
    for (TQRPrintable *item : {static_cast<TQRPrintable *>(Page2), static_cast<TQRPrintable *>(Advert)})
        item->SetLeft(item->Parent()->Width() - item->Width());
    QRTitle->SetWidth(Title->Width());
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Has an effect only once PreviewNutrientAudit sets the query to filtered.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = QryFilterRecord(DataSet); };

    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetHeight(22);
    AddLabel(QRGroup2, QStringLiteral("lblFarm"), QStringLiteral("Farm : "), 0, 3, 45);
    Bold(AddDBText(QRGroup2, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 50, 3, 400));
    PdkGroup->SetExpression(QStringLiteral("Pdk"));
    PdkGroup->SetHeight(22);
    Bold(AddDBText(PdkGroup, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 65, 2, 200));
    lblCrop = AddLabel(PdkGroup, QStringLiteral("lblCrop"), QString(), 270, 2, 300);
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { PdkGroupBeforePrint(); };

    // The footer is created ahead of its group because SetFooterBand needs it. The sums in this
    // band make up the season's balance.
    YearFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("YearFooter"));
    YearFooter->SetHeight(22);
    YearFooter->Frame().DrawTop = true;
    Bold(AddLabel(YearFooter, QStringLiteral("lblYearBalance"), QStringLiteral("Year Balance :"), 10, 3, 110));
    QRGroup1 = new TQRGroup(&QR, QStringLiteral("QRGroup1"));
    QRGroup1->SetFooterBand(YearFooter);
    QRGroup1->SetExpression(QStringLiteral("Year"));
    QRGroup1->SetHeight(20);
    AddLabel(QRGroup1, QStringLiteral("lblYear"), QStringLiteral("Year :"), 10, 2, 40);
    Bold(AddDBText(QRGroup1, QStringLiteral("txtYear"), QStringLiteral("Year"), 55, 2, 60));

    Bold(AddLabel(ColHead, QStringLiteral("lblType"), QStringLiteral("Applied/Removed"), 10, 3, 110));
    AddDBText(Details, QStringLiteral("txtType"), QStringLiteral("Type"), 10, 1, 110);
    QRLabel21->SetCaption(QStringLiteral("Paddock Balance :"));
    QRLabel21->SetWidth(110);
    Bold(QRLabel21);
    // Farm and report totals are switched off, so balances appear per season and per paddock only.
    Footer->SetEnabled(false);
    Summary->SetEnabled(false);

    PageFooter->SetHeight(40);
    lblPageNote = AddLabel(PageFooter, QStringLiteral("lblPageNote"),
                           QStringLiteral("Please Note : Some applications may not have covered the entire area of a "
                                          "Paddock. Amounts are calculated as Rate X (Treated Area/Total Paddock "
                                          "Area)"),
                           0, 22, 900);
}

void TNA_RepForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    // For this one client each farm starts on a new page; for others the farms follow one another.
    QRGroup2->SetForceNewPage(CompanySettings::IsPemberlo());
}

// With seasons, a row must match the selection on farm, paddock and year. Between two dates the
// year is left out of the match, so rows of one paddock pass whatever their season.
bool TNA_RepForm::QryFilterRecord(TDataSet *DataSet) const
{
    return ReportSelections::FilterRecordBySelections(DataSet, DatesMode ? QStringLiteral("Farm;Pdk")
                                                                         : QStringLiteral("Farm;Pdk;Year"));
}

// The caption is emptied first. Otherwise a paddock left early by the field test would print under
// the crops of the paddock before it.
void TNA_RepForm::PdkGroupBeforePrint()
{
    lblCrop->SetCaption(QString());
    TField *farm = Qry->FindField(QStringLiteral("FarmID")), *pdk = Qry->FindField(QStringLiteral("PdkID"));
    if (!farm || !pdk)
        return;
    lblCrop->SetCaption(FCropLabels.Label(farm->AsInteger(), pdk->AsInteger(), Text(Qry, QStringLiteral("Year"))));
}

namespace NutrientAuditForms {

QString Story()
{
    return QStringLiteral("This report show all nutrients removed and applied to the selected areas for the selected "
                          "period.");
}

void ShowNutrientAuditReport()
{
    auto form = T_ReportSelector::Create<TNutrientAuditRepForm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void PreviewNutrientAudit(const QString &Suffix, const QString &SQL, const QString &SortFields,
                          const QStringList &Nutrients)
{
    auto form = T_StdListingForm::Create<TNA_RepForm>();
    form->Nutrients = Nutrients;
    // Runs on the normal way out and on an exception. It is declared after the form, so the query
    // is closed while the form still exists.
    const auto done = qScopeGuard([&form] {
        form->Qry->Close();
        Global::ResetBusyCursor();
    });
    const NutrientAudit::TSuffixInfo info = NutrientAudit::ReadSuffix(Suffix);
    QString title = form->Caption();
    // An untitled suffix leaves the plain caption and DatesMode at false, so such a run is
    // filtered and laid out as a season run.
    if (info.Titled) {
        title += QStringLiteral(" ") + Suffix;
        form->DatesMode = info.DatesMode;
        // One season: no season heading, the season's balance stays.
        if (info.SingleSeason) {
            // The group itself stays enabled with a height of 1, because YearFooter, which prints
            // the balance, belongs to it.
            form->QRGroup1->SetHeight(1);
            for (TQRPrintable *p : form->QRGroup1->Printables())
                p->SetEnabled(false);
        }
    }
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    form->Qry->Close();
    // DatesMode must be set by now: the filter is switched on before Open and picks its key fields
    // by that flag.
    form->Qry->SetSQL(NutrientAudit::SortedSQL(SQL, SortFields));
    form->Qry->SetFiltered(true);
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        form->Qry->Open();
    }
    // Between two dates each row is one date's: its date follows the type.
    if (form->DatesMode) {
        // The type column runs from 10 to 120, so the date fits in at 125.
        Bold(T_StdListingForm::AddLabel(form->ColHead, QStringLiteral("lblDate"), QStringLiteral("Date"), 125, 3, 70));
        T_StdListingForm::AddDBText(form->Details, QStringLiteral("txtDate"), QStringLiteral("THEDATE"), 125, 1, 70);
    }
    form->ColumnList.Clear();
    for (const QString &n : Nutrients)
        form->ColumnList.Add(n);
    // Heading, detail and footer cells come from the same ColumnList, which keeps the columns in
    // line across the bands. The number format has three parts: 1234.5 prints as 1,234.5, -3 as
    // -3.0, and zero as a blank.
    form->BuildColumns(&form->QR, form->ColumnList, form->ColHead, form->Details, form->PdkFooter, form->YearFooter,
                       form->Summary, nullptr, true, QStringLiteral("MasterNutrients"),
                       QStringLiteral("#,##0.0;-#,##0.0; "), QStringLiteral("Sum($)"), QStringLiteral("Sum($)"),
                       QStringLiteral("Sum($)"), QString(), 45, 80, true, false, false);
    form->QR.Preview();
}

} // namespace NutrientAuditForms
