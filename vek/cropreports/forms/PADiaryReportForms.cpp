#include "vek/cropreports/forms/PADiaryReportForms.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/PADiaryReports.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/records/DiaryLines.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/DiaryReports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

namespace {

const char *const kActuals = "RepPADiaryShowActuals", *const kPlans = "RepPADiaryShowPlans",
                  *const kCurrentProjects = "ProjectsRptsCurrentOnly";

double Number(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

QString Money(double Value)
{
    return SysUtils::Format(QStringLiteral("%m"), {Value});
}

} // namespace

// ---- The option form

TREP_PADReps::TREP_PADReps(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("REP_PADReps"));
    setWindowTitle(QStringLiteral("Paddock Activities Diary Reports"));
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Activitie(s) "));
    grpSelect_2->setTitle(QStringLiteral("Step &3 : Paddock Selection  "));
    cbReportList->addItem(QStringLiteral("Paddock Activities : Grouped by Date"));
    cbReportList->addItem(QStringLiteral("Paddock Activities : Grouped by Paddocks"));
    QWidget *panel = FullorSummary->parentWidget();
    const int left = FullorSummary->x(), top = FullorSummary->y() + FullorSummary->height() + 6;
    ShowNotes = new QCheckBox(QStringLiteral("Show Notes"), panel);
    cbActuals = new QCheckBox(QStringLiteral("Actuals"), panel);
    cbPlans = new QCheckBox(QStringLiteral("Plans"), panel);
    cbVerifiable = new QCheckBox(QStringLiteral("Verifiable"), panel);
    int x = left;
    for (QCheckBox *b : {ShowNotes, cbActuals, cbPlans, cbVerifiable}) {
        b->setObjectName(b == ShowNotes ? QStringLiteral("ShowNotes") : b == cbActuals ? QStringLiteral("cbActuals")
                                                                  : b == cbPlans      ? QStringLiteral("cbPlans")
                                                                                      : QStringLiteral("cbVerifiable"));
        b->setGeometry(x, top, 90, 22);
        x += 92;
    }
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    gbProjects = new QGroupBox(QStringLiteral("Step &4 : Project Selection "), GrpReportDateType->parentWidget());
    gbProjects->setObjectName(QStringLiteral("gbProjects"));
    gbProjects->setGeometry(GrpReportDateType->geometry());
    cbxCurrentProjects = new QCheckBox(QStringLiteral("Show Current Only?"), gbProjects);
    cbxCurrentProjects->setObjectName(QStringLiteral("cbxCurrentProjects"));
    cbxCurrentProjects->setGeometry(10, 18, 200, 20);
    cbProjects = new QComboBox(gbProjects);
    cbProjects->setObjectName(QStringLiteral("cbProjects"));
    cbProjects->setGeometry(10, 40, 300, 22);
    gbProjects->hide();
    for (QCheckBox *b : {cbActuals, cbPlans, cbVerifiable})
        connect(b, &QCheckBox::clicked, this, [this, b] { cbActualsClick(b); });
}

void TREP_PADReps::FormCreate()
{
    T_ReportSelector::FormCreate();
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] { SelectReport::SelectorFilling = false; });
    SelectorKind = 1;
    grpYearSelection->hide();
    grpYearSelection->setEnabled(false);
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateType->setEnabled(false);
    FullorSummary->setEnabled(false);
    {
        const QSignalBlocker a(cbActuals), p(cbPlans);
        cbActuals->setChecked(ConfigFiler::GetConfigBoolean(5, QLatin1String(kActuals), true));
        cbPlans->setChecked(ConfigFiler::GetConfigBoolean(5, QLatin1String(kPlans), false));
    }
    cbVerifiable->setChecked(false);
    cbVerifiable->hide();
    if (CompanySettings::UseProjects()) {
        gbProjects->show();
        GrpReportDateType->hide();
        cbxCurrentProjects->setChecked(ConfigFiler::GetConfigBoolean(5, QLatin1String(kCurrentProjects), true));
        connect(cbxCurrentProjects, &QCheckBox::clicked, this, [this] { cbxCurrentProjectsClick(); });
        cbxCurrentProjectsClick();
    }
    cbReportList->setCurrentIndex(0);
}

void TREP_PADReps::cbReportListChange()
{
    const auto base = qScopeGuard([this] { T_ReportSelector::cbReportListChange(); });
    const QString paddocks = Global::FarmPaddockTerms().PaddockPlural;
    TheStory->setText(
        QStringLiteral("This report lists selected activities on selected %1 for selected seasons or between dates "
                       "showing rates and costs. The report groups records by %2.")
            .arg(paddocks, cbReportList->currentIndex() == 0 ? QStringLiteral("date") : paddocks));
}

void TREP_PADReps::PrepareSelections(bool Reload, bool Refill)
{
    T_ReportSelector::PrepareSelections(Reload, Refill);
    AvailableItems->clear();
    for (const auto &[name, id] : PADiaryReports::ActivityItems()) {
        auto *item = new QListWidgetItem(name, AvailableItems);
        Global::SetItemObject(item, Global::IDSlot(id));
    }
}

void TREP_PADReps::cbActualsClick(QCheckBox *Box)
{
    if (Box == cbActuals)
        ConfigFiler::SetConfigBoolean(5, QLatin1String(kActuals), Box->isChecked());
    else if (Box == cbPlans)
        ConfigFiler::SetConfigBoolean(5, QLatin1String(kPlans), Box->isChecked());
}

void TREP_PADReps::cbxCurrentProjectsClick()
{
    ConfigFiler::SetConfigBoolean(5, QLatin1String(kCurrentProjects), cbxCurrentProjects->isChecked());
    const int chosen = cbProjects->currentIndex() >= 0 ? Global::SlotID(Global::ItemObject(cbProjects, cbProjects->currentIndex())) : -1;
    cbProjects->clear();
    dBLists::FillProjects(cbProjects, (cbxCurrentProjects->isChecked() ? 1 : 0) | 2 | 4);
    int found = -1;
    for (int i = 0; i < cbProjects->count(); ++i)
        if (Global::SlotID(Global::ItemObject(cbProjects, i)) == chosen)
            found = i;
    cbProjects->setCurrentIndex(found);
}

void TREP_PADReps::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    QString season;
    GetSelections(season);
    // The chosen activities; none chosen means every one.
    QList<int> listed, chosen;
    for (int i = 0; i < AvailableItems->count(); ++i) {
        const int id = Global::SlotID(Global::ItemObject(AvailableItems->item(i)));
        listed << id;
        if (AvailableItems->item(i)->isSelected())
            chosen << id;
    }
    int project = -999;
    if (CompanySettings::UseProjects() && gbProjects->isVisible() && cbProjects->currentIndex() >= 0) {
        const int id = Global::SlotID(Global::ItemObject(cbProjects, cbProjects->currentIndex()));
        if (id != -999)
            project = id;
    }
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    PadGlobals::BuildPADiaryReportTable(PADiaryReports::Condition(from, to, project),
                                        PADiaryReports::Exclusions(listed, chosen), true, false,
                                        PADiaryReports::RecordKinds(cbActuals->isChecked(), cbPlans->isChecked(),
                                                                    cbVerifiable->isChecked()),
                                        false);
    const QString suffix = PADiaryReports::CaptionSuffix(from, to);
    if (cbReportList->currentIndex() == 1)
        PADiaryReportForms::PreviewPaddockActivitiesByPaddock(suffix, false, ShowNotes->isChecked(), project);
    else
        DiaryReports::ShowActivitiesByDateReport(suffix, false, ShowNotes->isChecked(), project);
}

// ---- The listing by paddocks

TPADByPdk::TPADByPdk() : T_StdListingForm(QStringLiteral("Paddock Activities Diary Report : Activities Grouped by Paddocks"))
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
    Qry->SetSQL(QStringLiteral("SELECT PaDiaryReport.* FROM PaDiaryReport ORDER BY Farm, Pdk, TheDate, JobNo"));
    auto calc = [this](std::unique_ptr<TField> field) {
        field->SetFieldKind(fkCalculated);
        TField::Attach(std::move(field), Qry);
    };
    calc(std::make_unique<TFloatField>(QStringLiteral("TotCost")));
    calc(std::make_unique<TCurrencyField>(QStringLiteral("CostPerHa")));
    Qry->OnCalcFields = &TPADByDate::CalcFields;
    DisableBusinessUnitGroup();
    QR.SetOrientation(poLandscape);
    const struct {
        const char *Caption, *Field, *Mask;
        int Left, Width;
    } columns[] = {{"Operation", "Activity", nullptr, 0, 120},
                   {"Item/Consumable", "Item", nullptr, 122, 190},
                   {"Crop / Variety", "CropVar", nullptr, 314, 140},
                   {"Area Treated", "Area", "#########.##; ; ", 456, 80},
                   {"Rate", "Rate", "#########.###; ; ", 538, 110},
                   {"Cost/Ha", "CostPerHa", "#########.00", 650, 70},
                   {"Date", "TheDate", nullptr, 722, 80},
                   {"Total Cost", "TotCost", "#########.00;-#########.00; ", 804, 90},
                   {"Season", "Season", nullptr, 896, 50}};
    for (const auto &c : columns) {
        AddLabel(ColHead, QStringLiteral("lblHead%1").arg(c.Left), QLatin1String(c.Caption), c.Left, 3, c.Width);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Field), QLatin1String(c.Field), c.Left, 1, c.Width);
        if (c.Mask) {
            t->SetMask(QLatin1String(c.Mask));
            t->SetAlignment(taRightJustify);
        }
    }
    // Farm, then the optional project, then paddock.
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetHeight(20);
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm :"), 0, 2, 45);
    AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 50, 2, 300);
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    PdkGroup->SetExpression(QStringLiteral("Pdk"));
    PdkGroup->SetHeight(20);
    AddLabel(PdkGroup, QStringLiteral("lblPdkHead"), QStringLiteral("Paddock :"), 10, 2, 60);
    AddDBText(PdkGroup, QStringLiteral("txtPdkHead"), QStringLiteral("Pdk"), 75, 2, 300);
    for (TQRPrintable *p : PdkFooter->Printables())
        p->SetEnabled(false);
    AddLabel(PdkFooter, QStringLiteral("lblPdkTotals"), QStringLiteral("Paddock Totals :"), 0, 3, 120);
    lCosts = AddLabel(PdkFooter, QStringLiteral("lCosts"), QString(), 804, 3, 90);
    ProjectHeader->SetExpression(QStringLiteral("ProjectName"));
    ProjectHeader->SetEnabled(false);
    AddLabel(ProjectHeader, QStringLiteral("lblProject"), QStringLiteral("Project :"), 0, 2, 60);
    const bool projects = CompanySettings::UseProjects();
    for (const auto &[name, field, left] : {std::tuple{"txtCode", "Code", 65}, {"txtProjectName", "ProjectName", 190}}) {
        TQRDBText *t = AddDBText(ProjectHeader, QLatin1String(name), QLatin1String(field), left, 2, 250);
        t->OnPrint = [projects](TQRPrintable *, QString &Value) {
            if (projects && Value.isEmpty())
                Value = QStringLiteral("None");
        };
    }
    for (TQRPrintable *p : ProjectFooter->Printables())
        p->SetEnabled(false);
    AddLabel(ProjectFooter, QStringLiteral("lblProjectTotals"), QStringLiteral("Project Totals :"), 0, 3, 120);
    lProjectCosts = AddLabel(ProjectFooter, QStringLiteral("lProjectCosts"), QString(), 804, 3, 90);
    ProjectFooter->SetEnabled(false);
    ProjectFooter->SetHeight(0);
    for (TQRPrintable *p : Summary->Printables())
        p->SetEnabled(false);
    AddLabel(Summary, QStringLiteral("lblReportTotals"), QStringLiteral("Report Totals :"), 0, 4, 120);
    lTotCosts = AddLabel(Summary, QStringLiteral("lTotCosts"), QString(), 804, 4, 90);
    Footer->SetEnabled(false);
    for (TQRLabel *l : {lCosts, lProjectCosts, lTotCosts})
        l->SetAlignment(taRightJustify);
    cbHarvMonDetails = new TQRChildBand(&QR, QStringLiteral("cbHarvMonDetails"));
    cbHarvMonDetails->SetHeight(17);
    AddLabel(cbHarvMonDetails, QStringLiteral("lblNotesCaption"), QStringLiteral("Notes :"), 122, 1, 60);
    TQRDBText *notes = AddDBText(cbHarvMonDetails, QStringLiteral("txtNotes"), QStringLiteral("Notes"), 184, 1,
                                 cbHarvMonDetails->Width() - 184);
    notes->SetWordWrap(true);
    notes->SetAutoStretch(true);
    cbHarvMonDetails->SetParentBand(Details);

    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { PdkTotal = 0; };
    ProjectHeader->BeforePrint = [this](TQRCustomBand *, bool &) { ProjectTotal = 0; };
    Details->AfterPrint = [this](TQRCustomBand *, bool printed) {
        if (!printed)
            return;
        const double cost = Number(Qry, QStringLiteral("TotCost"));
        PdkTotal += cost;
        ProjectTotal += cost;
        ReportTotal += cost;
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) { lCosts->SetCaption(Money(PdkTotal)); };
    ProjectFooter->BeforePrint = [this](TQRCustomBand *, bool &) { lProjectCosts->SetCaption(Money(ProjectTotal)); };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) { lTotCosts->SetCaption(Money(ReportTotal)); };
    cbHarvMonDetails->BeforePrint = [this](TQRCustomBand *, bool &print) {
        const int job = Qry->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        TField *notes = Qry->FindField(QStringLiteral("Notes"));
        print = ShowNotes && notes && !notes->AsString().isEmpty() && job != LastNotesJobNo;
        if (print)
            LastNotesJobNo = job;
    };
}

void TPADByPdk::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    PdkTotal = ProjectTotal = ReportTotal = 0;
    LastNotesJobNo = -1;
}

namespace PADiaryReportForms {

void ShowPaddockActivitiesDiaryReports()
{
    auto form = T_ReportSelector::Create<TREP_PADReps>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void PreviewPaddockActivitiesByPaddock(const QString &Suffix, bool NoFilter, bool ShowNotes, int ProjectID)
{
    auto form = T_StdListingForm::Create<TPADByPdk>();
    const QString title = form->Caption() + QStringLiteral(" : ") + Suffix;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    form->ShowNotes = ShowNotes;
    if (NoFilter) {
        form->Qry->OnFilterRecord = nullptr;
        form->Qry->SetFiltered(false);
    } else {
        form->Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
            Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("farm;pdk;Activity"));
        };
        form->Qry->SetFiltered(true);
    }
    if (CompanySettings::UseProjects()) {
        QString sql = form->Qry->SQL().Text();
        dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
        if (ProjectID > 0)
            dbUtil::InsertSQLWhere(sql, QStringLiteral("(ProjectID = %1)").arg(ProjectID));
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("ProjectName;Farm;Pdk;TheDate;JobNo"), QString());
        form->Qry->SetSQL(sql);
        form->ProjectHeader->SetEnabled(true);
        form->ProjectHeader->SetHeight(form->QRGroup2->Height());
        form->ProjectFooter->SetEnabled(true);
        form->ProjectFooter->SetHeight(form->QRGroup2->Height());
    }
    Global::BeginBusyCursor();
    {
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry);
    }
    if (form->Qry->Active())
        form->QR.Preview();
}

} // namespace PADiaryReportForms
