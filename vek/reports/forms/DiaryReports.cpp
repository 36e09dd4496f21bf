/*
 * Builds the diary's printed listings in code on a shared listing form and previews them. An entry
 * function creates the form, adapts its query, captions and bands for the day or filter, then
 * opens the query and starts the preview. The constructors lay out the bands and hang handlers on
 * them; as the report walks the rows, these handlers fill labels, blank repeated values and add up
 * costs. They share state kept on the form, such as the last job, the last paddock and the running
 * totals, so the sort order of each query matters to what they print.
 */
#include "vek/reports/forms/DiaryReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"
#include "vek/db/Settings.h"

#include <QScopeGuard>

#include <cmath>

namespace {

const QString NumberMask = QStringLiteral("#########0.###");
const QString ChemicalApplication = QStringLiteral("Chemical Application");

// A column the query lacks reads as 0, just like a null one, so the "> 0" tests of the callers
// cover both cases.
double FieldNumber(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Gives an empty text for a column the query lacks, where FieldByName is used instead for columns
// the report cannot do without.
QString FieldText(TDataSet *DataSet, const QString &Name)
{
    TField *f = DataSet->FindField(Name);
    return f ? f->AsString() : QString();
}

// Opens the listing's query with the busy cursor up and previews it; the form goes when the caller's pointer does.
void OpenAndPreview(T_StdListingForm &Form)
{
    {
        // The inner scope ends before the preview starts, so the busy cursor covers only the
        // opening of the query. The guard takes it down even when opening throws.
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry);
    }
    // A query that is still not active after the attempt gets no preview.
    if (Form.Qry->Active())
        Form.QR.Preview();
}

} // namespace

// ---- Recommendations

const QString TChemRexReportForm::DefaultSQL =
    QStringLiteral("Select * from ChemicalRecommendations order by farm, jobno");

TChemRexReportForm::TChemRexReportForm() : T_StdListingForm(QStringLiteral("Chemical Recommendations"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->SetSQL(DefaultSQL);
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkFooter, Footer, Summary})
        band->SetEnabled(false);

    // The farm group lies outside the job group set up below. DefaultSQL sorts by farm and then
    // job number to match, because a group starts again when its expression changes from one row
    // to the next.
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    QRGroup2->SetHeight(22);
    lblFarm = AddLabel(QRGroup2, QStringLiteral("lblFarm"), QStringLiteral("Farm:"), 0, 3, 40);
    txtFarm = AddDBText(QRGroup2, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 42, 3, 180);
    RptTitle = AddLabel(QRGroup2, QStringLiteral("RptTitle"), Caption(), 230, 3, 280);
    lblInspection = AddLabel(QRGroup2, QStringLiteral("lblInspection"), QStringLiteral("Inspection Date:"), 515, 3, 95);
    txtTheDate = AddDBText(QRGroup2, QStringLiteral("txtTheDate"), QStringLiteral("TheDate"), 612, 3, 90);

    PdkGroup->SetExpression(QStringLiteral("JobNo"));
    PdkGroup->SetHeight(36);
    // This label comes from the base form. The pointer is cleared after the delete so that nothing
    // can reach the freed label through it.
    delete QRLabel22;
    QRLabel22 = nullptr;
    lblChemRec = AddLabel(PdkGroup, QStringLiteral("lblChemRec"), QStringLiteral("CHEMICAL RECOMMENDATIONS"), 0, 1, 400);
    lblComments = AddLabel(PdkGroup, QStringLiteral("lblComments"), QStringLiteral("Comments"), 0, 18, 60);
    Notes = AddLabel(PdkGroup, QStringLiteral("Notes"), QString(), 62, 18, PdkGroup->Width() - 62);
    // Job notes can run over several lines, so the label wraps and stretches instead of cutting
    // the text at the width of the band.
    Notes->SetWordWrap(true);
    Notes->SetAutoStretch(true);

    // The headings use the same left offsets as the detail fields below (0, 115, 320, 455, 540,
    // 612, 660), so a column has to be moved in both bands. "Rate/Ha" is 130 wide because it spans
    // two fields, the rate from 320 and the unit from 385 to 450.
    AddLabel(ColHead, QStringLiteral("lblColPdk"), QStringLiteral("Paddock"), 0, 3, 110);
    QRLabel6 = AddLabel(ColHead, QStringLiteral("QRLabel6"), QStringLiteral("Recommended Chemical"), 115, 3, 200);
    AddLabel(ColHead, QStringLiteral("lblColRate"), QStringLiteral("Rate/Ha"), 320, 3, 130);
    AddLabel(ColHead, QStringLiteral("lblColTiming"), QStringLiteral("Timing (Days)"), 455, 3, 80);
    AddLabel(ColHead, QStringLiteral("lblColNozzle"), QStringLiteral("Nozzles"), 540, 3, 70);
    AddLabel(ColHead, QStringLiteral("lblColVolume"), QStringLiteral("Volume"), 612, 3, 45)
        ->SetAlignment(taRightJustify);
    AddLabel(ColHead, QStringLiteral("lblColPer100"), QStringLiteral("Rate/100L"), 660, 3, 58)
        ->SetAlignment(taRightJustify);

    // The paddock, the timing and the rate per 100 litres are plain labels and not database texts,
    // because DetailBeforePrint works out their captions for each row.
    lblPdk = AddLabel(Details, QStringLiteral("lblPdk"), QString(), 0, 1, 110);
    Item = AddDBText(Details, QStringLiteral("Item"), QStringLiteral("Item"), 115, 1, 200);
    Rate = AddDBText(Details, QStringLiteral("Rate"), QStringLiteral("Rate"), 320, 1, 60);
    Rate->SetMask(NumberMask);
    Rate->SetAlignment(taRightJustify);
    Unit = AddDBText(Details, QStringLiteral("Unit"), QStringLiteral("Unit"), 385, 1, 65);
    Timing = AddLabel(Details, QStringLiteral("Timing"), QString(), 455, 1, 80);
    Nozzle = AddDBText(Details, QStringLiteral("Nozzle"), QStringLiteral("Nozzle"), 540, 1, 70);
    WaterRate = AddDBText(Details, QStringLiteral("WaterRate"), QStringLiteral("WaterRate"), 612, 1, 45);
    WaterRate->SetMask(NumberMask);
    WaterRate->SetAlignment(taRightJustify);
    PCWater = AddLabel(Details, QStringLiteral("PCWater"), QString(), 660, 1, 58);
    PCWater->SetAlignment(taRightJustify);

    PdkGroup->BeforePrint = [this](TQRCustomBand *band, bool &) { JobGroupBeforePrint(band); };
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { DetailBeforePrint(); };
    // LastPdk moves on only after the row has been handled, so DetailBeforePrint still compares
    // with the row before it.
    Details->AfterPrint = [this](TQRCustomBand *, bool) { LastPdk = FieldText(Qry, QStringLiteral("Pdk")); };
}

// Puts the text together from the current row, leaving out speed and band parts that are zero or
// missing. With a speed of 8, a band of 50 and a configuration of 100 it holds "Ground Speed: 8",
// "Band %: 50" and "Config %:100", then a line break and the notes. An empty result tells
// JobGroupBeforePrint to shrink the heading.
QString TChemRexReportForm::JobNotesText()
{
    const double speed = FieldNumber(Qry, QStringLiteral("GroundSpd"));
    const double band = FieldNumber(Qry, QStringLiteral("BandPC"));
    QString text;
    if (speed > 0 && IsRecommendation)
        text += QStringLiteral("Chemical Application Recommendations: ");
    if (speed > 0)
        text += QStringLiteral(" Ground Speed: ") + SysUtils::FloatToStr(speed) + QStringLiteral("    ");
    if (band > 0)
        text += QStringLiteral(" Band %: ") + SysUtils::FloatToStr(band) + QStringLiteral("    Config %:") +
                SysUtils::FloatToStr(FieldNumber(Qry, QStringLiteral("ConfigPC"))) + QLatin1Char('\n');
    if (IsRecommendation) {
        // The job's own notes row; job numbers are per client, so the row's client decides.
        text += dbUtil::GetSQLString(
            QStringLiteral("Select Notes from JobNotes where ClientID = %1 and JobNo = %2")
                .arg(Qry->FieldByName(QStringLiteral("ClientID"))->AsInteger())
                .arg(Qry->FieldByName(QStringLiteral("JobNo"))->AsInteger()),
            QString(), dbUtil::CurrentDataAlias);
    } else {
        text += FieldText(Qry, QStringLiteral("Notes"));
    }
    return text;
}

// Runs each time the job group starts, which in the recommendation listing also happens at a new
// paddock within the same job. LastJobNo tells the two apart, so that a job's heading and notes
// print once.
void TChemRexReportForm::JobGroupBeforePrint(TQRCustomBand *Band)
{
    Notes->SetCaption(QString());
    const int job = Qry->FieldByName(QStringLiteral("JobNo"))->AsInteger();
    // Same job, new paddock: the band is folded to height 0 and the notes stay empty, so the lines
    // simply carry on below the first heading.
    if (job == LastJobNo) {
        Band->SetHeight(0);
        lblComments->SetEnabled(false);
        return;
    }
    LastJobNo = job;
    // The height has to be set again here, as an earlier group may have left the band at 0 or 17.
    Band->SetHeight(36);
    lblComments->SetEnabled(true);
    const QString name = FieldText(Qry, QStringLiteral("PABRName"));
    lblChemRec->SetCaption(IsRecommendation ? QStringLiteral("Recommendation #: ") + name
                                            : QStringLiteral("Chemical Recommendation #: ") + name);
    const QString text = JobNotesText();
    // The comments line starts at 18, so a height of 17 keeps the heading line and leaves no blank
    // row where the notes would be.
    if (text.isEmpty())
        Band->SetHeight(17);
    Notes->SetCaption(text);
}

void TChemRexReportForm::DetailBeforePrint()
{
    // Water figures belong to chemical applications only; on other rows both fields are switched
    // off so that no zero is printed.
    const bool chemical = FieldText(Qry, QStringLiteral("Label1")) == ChemicalApplication;
    PCWater->SetEnabled(chemical);
    WaterRate->SetEnabled(chemical);
    if (chemical) {
        double per100;
        // With the Horticulture flag the stored figure is printed as it is. Otherwise it is worked
        // out from the rate and the water volume per hectare: a rate of 2 in 80 litres gives 2 *
        // 100 / 80 = 2.5. A volume of 0 gives 0 and avoids the division.
        if (Version::Flags().Horticulture) {
            per100 = FieldNumber(Qry, QStringLiteral("PCWater"));
        } else {
            const double water = FieldNumber(Qry, QStringLiteral("WaterRate"));
            per100 = water == 0 ? 0.0 : FieldNumber(Qry, QStringLiteral("Rate")) * 100.0 / water;
        }
        PCWater->SetCaption(SysUtils::FormatFloat(NumberMask, per100));
    }
    const QString pdk = FieldText(Qry, QStringLiteral("Pdk"));
    // A paddock's name prints on its first line only; following lines for the same paddock leave
    // the column blank.
    lblPdk->SetCaption(pdk == LastPdk ? QString() : pdk);
    TField *end = Qry->FindField(QStringLiteral("EndDate"));
    if (!end || end->IsNull()) {
        Timing->SetCaption(QString());
    } else {
        // Whole days from the row's date to its end date, with part days dropped. An end date 10
        // days later prints "1 - 10"; one on the same day, less than a day later or earlier prints
        // "Now".
        const double days =
            std::trunc(end->AsDateTime() - Qry->FieldByName(QStringLiteral("TheDate"))->AsDateTime());
        Timing->SetCaption(days > 0 ? QStringLiteral("1 - ") + QString::number(qint64(days)) : QStringLiteral("Now"));
    }
}

// ---- Activities by date

TPADByDate::TPADByDate()
    : T_StdListingForm(QStringLiteral("Paddock Activities Diary Report : Activities Grouped by Dates"))
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
    Qry->SetSQL(QStringLiteral("SELECT PaDiaryReport.* FROM PaDiaryReport ORDER BY TheDate, JobNo, Pdk"));
    // The calculated fields are handed over to the query here, before it is ever opened, so that
    // CalcFields and the "TotCost" column find them by name.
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
        const char *Name, *Caption, *Field;
        int Left, Width;
    } columns[] = {
        {"lblOperation", "Operation", "Activity", 0, 110},       {"lblItem", "Item / Consumable", "Item", 112, 170},
        {"lblCropVar", "Crop / Variety", "CropVar", 284, 130},   {"lblArea", "Area Treated", "Area", 416, 80},
        {"lblRate", "Rate", "Rate", 498, 100},                   {"lblCostHa", "Cost/Ha", "CostHa", 600, 70},
        {"lblFarm", "Farm ", "Farm", 672, 110},                  {"lblPdk", "Paddock ", "Pdk", 784, 110},
        {"lblSeason", "Season", "Season", 896, 50},              {"lblTotal", "Total Cost", "TotCost", 948, 80},
    };
    // One table row makes both the heading and the detail field of a column. The field's name
    // swaps the first three letters, so "lblCostHa" gives "txtCostHa".
    for (const auto &c : columns) {
        const QString name = QLatin1String(c.Name);
        AddLabel(ColHead, name, QLatin1String(c.Caption), c.Left, 3, c.Width);
        TQRDBText *text = AddDBText(Details, QStringLiteral("txt") + name.mid(3), QLatin1String(c.Field), c.Left, 1,
                                    c.Width);
        // The money columns are picked out by name, so renaming one in the table above also drops
        // its alignment and money format.
        if (name == QLatin1String("lblTotal")) {
            text->SetAlignment(taRightJustify);
            text->OnPrint = [this](TQRPrintable *, QString &value) {
                value = SysUtils::Format(QStringLiteral("%m"), {FieldNumber(Qry, QStringLiteral("TotCost"))});
            };
        } else if (name == QLatin1String("lblCostHa")) {
            // The cost per area unit prints as money like the totals beside it; a text that is no number as it is.
            text->SetAlignment(taRightJustify);
            text->OnPrint = [](TQRPrintable *, QString &value) {
                double perArea = 0;
                if (SysUtils::TryStrToFloat(value.trimmed(), perArea))
                    value = SysUtils::Format(QStringLiteral("%m"), {perArea});
            };
        }
    }

    PdkGroup->SetExpression(QStringLiteral("TheDate"));
    QRLabel22->SetCaption(QStringLiteral("Date : "));
    AddDBText(PdkGroup, QStringLiteral("txtGroupDate"), QStringLiteral("TheDate"), 62, 2, 120);
    // The date, project and report totals all sit at 948 with a width of 80, like the Total Cost
    // column, so the sums line up below the figures they add.
    lCosts = AddLabel(PdkFooter, QStringLiteral("lCosts"), QString(), 948, 3, 80);

    QRGroup2->SetExpression(QStringLiteral("ProjectName"));
    lblProject = AddLabel(QRGroup2, QStringLiteral("lblProject"), QString(), 0, 2, 70);
    txtProjectName = AddDBText(QRGroup2, QStringLiteral("txtProjectName"), QStringLiteral("ProjectName"), 72, 2, 250);
    txtCode = AddDBText(QRGroup2, QStringLiteral("txtCode"), QStringLiteral("Code"), 330, 2, 120);
    QRLabel23->SetCaption(QStringLiteral("Project Totals :"));
    QRLabel23->SetWidth(120);
    lblProjectTotal = AddLabel(Footer, QStringLiteral("lblProjectTotal"), QString(), 948, 3, 80);

    Total->SetCaption(QStringLiteral("Report Totals :"));
    Total->SetWidth(120);
    lblTotCost = AddLabel(Summary, QStringLiteral("lblTotCost"), QString(), 948, 4, 80);
    for (TQRLabel *total : {lCosts, lblProjectTotal, lblTotCost})
        total->SetAlignment(taRightJustify);

    // The notes band is not tied to another band here; ShowActivitiesByDateReport hangs it below
    // the detail band before the report runs.
    cbHarvMonDetails = new TQRChildBand(&QR, QStringLiteral("cbHarvMonDetails"));
    cbHarvMonDetails->SetHeight(17);
    lblNotesCaption = AddLabel(cbHarvMonDetails, QStringLiteral("lblNotesCaption"), QStringLiteral("Notes"), 112, 1, 60);
    txtNotes = AddDBText(cbHarvMonDetails, QStringLiteral("txtNotes"), QStringLiteral("Notes"), 174, 1,
                         cbHarvMonDetails->Width() - 174);
    txtNotes->SetWordWrap(true);
    txtNotes->SetAutoStretch(true);

    // Read once and captured by value below, so the whole report keeps to one setting.
    const bool projects = CompanySettings::UseProjects();
    // Only lines that really printed count. The group headings set their total back to 0 and the
    // footers print it: lines of 100 and 50 on one date and 30 on the next give date totals of 150
    // and 30 and a report total of 180.
    Details->AfterPrint = [this](TQRCustomBand *, bool printed) {
        if (!printed)
            return;
        const double cost = FieldNumber(Qry, QStringLiteral("TotCost"));
        DateTotal += cost;
        ProjectTotal += cost;
        ReportTotal += cost;
    };
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) { DateTotal = 0; };
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) {
        ProjectTotal = 0;
        const QString project = FieldText(Qry, QStringLiteral("ProjectName"));
        lblProject->SetCaption(project.isEmpty() ? QString() : QStringLiteral("Project :"));
    };
    // With projects in use, a row without a project prints "None" as its name and code, while its
    // "Project :" label stays empty.
    auto noneWhenEmpty = [projects](TQRDBText *text) {
        text->OnPrint = [projects](TQRPrintable *, QString &value) {
            if (projects && value.isEmpty())
                value = QStringLiteral("None");
        };
    };
    noneWhenEmpty(txtProjectName);
    noneWhenEmpty(txtCode);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &) {
        lCosts->SetCaption(SysUtils::Format(QStringLiteral("%m"), {DateTotal}));
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblProjectTotal->SetCaption(SysUtils::Format(QStringLiteral("%m"), {ProjectTotal}));
    };
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        lblTotCost->SetCaption(SysUtils::Format(QStringLiteral("%m"), {ReportTotal}));
    };
    cbHarvMonDetails->BeforePrint = [this](TQRCustomBand *, bool &print) {
        const int job = Qry->FieldByName(QStringLiteral("JobNo"))->AsInteger();
        // Notes print once for a run of rows with the same job, which relies on the sort by job
        // number within a date. The job is remembered only when its notes print, so a first row
        // without notes does not suppress those of a later one.
        print = ShowNotes && !FieldText(Qry, QStringLiteral("Notes")).isEmpty() && job != LastNotesJobNo;
        if (print)
            LastNotesJobNo = job;
    };
}

// Works out the cost fields for each row as the query delivers it. Cost and area are stored as
// text, hence the conversion: "12.5" and "40" give a total of 500. An area of zero or below gives
// a total of 0, while a negative cost keeps its sign.
void TPADByDate::CalcFields(TDataSet *DataSet)
{
    const double perHa = Global::SafeStrToFloat(DataSet->FieldByName(QStringLiteral("CostHa"))->AsString(), 0);
    const double area = Global::SafeStrToFloat(DataSet->FieldByName(QStringLiteral("Area"))->AsString(), 0);
    DataSet->FieldByName(QStringLiteral("CostPerHa"))->SetAsFloat(perHa);
    DataSet->FieldByName(QStringLiteral("TotCost"))->SetAsFloat(perHa != 0 && area > 0 ? perHa * area : 0.0);
}

// No band resets ReportTotal, so this start hook is what keeps a second run of the same form from
// adding to the sums of the first. Clearing the last job lets the notes print again too.
void TPADByDate::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    DateTotal = ProjectTotal = ReportTotal = 0;
    LastNotesJobNo = -1;
}

// ---- Entry points

namespace DiaryReports {

namespace {

// Runs one form for both recommendation listings. The chemical one keeps the layout and query from
// the constructor, and the concise one replaces the grouping, the query and the titles before the
// day filter goes in.
void ShowRecommendations(TDateTime Date, bool Recommendation)
{
    auto form = T_StdListingForm::Create<TChemRexReportForm>();
    form->IsRecommendation = Recommendation;
    form->LastPdk.clear();
    form->LastJobNo = -1;
    QString sql = form->Qry->SQL().Text();
    if (Recommendation) {
        // Grouping by paddock as well makes the heading handler run more often;
        // JobGroupBeforePrint folds the extra headings of the same job.
        form->PdkGroup->SetExpression(QStringLiteral("JobNo + Pdk"));
        sql = QStringLiteral("Select * from AllRecommendationsWithCrops3 Order by JobNo, Pdk");
        form->QRLabel6->SetCaption(QStringLiteral("Item"));
        const QString title = QStringLiteral("Recommendation Report for ") + SysUtils::DateToStr(Date);
        form->SetCaption(title);
        form->QRTitle->SetCaption(title);
        // The farm heading copied the form's caption in the constructor, so a new title has to be
        // set on it separately.
        form->RptTitle->SetCaption(title);
    }
    // Both queries end in an order clause, so the condition has to be inserted ahead of it and
    // cannot just be appended.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("TheDate=") + dbUtil::DateToSQL(Date));
    form->Qry->SetSQL(sql);
    OpenAndPreview(*form);
}

} // namespace

void ShowConciseRecommendationsReport(TDateTime Date) { ShowRecommendations(Date, true); }

void ShowChemicalRecommendationsReport(TDateTime Date) { ShowRecommendations(Date, false); }

// Prepares the form in steps: titles, record filter, notes band, then the project bands. These are
// switched off first and come back only when the company uses projects.
void ShowActivitiesByDateReport(const QString &DateText, bool NoFilter, bool ShowNotes, int ProjectID)
{
    auto form = T_StdListingForm::Create<TPADByDate>();
    const QString title = form->Caption() + QStringLiteral(" : ") + DateText;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    form->ShowNotes = ShowNotes;
    form->LastNotesJobNo = -1;
    if (NoFilter) {
        form->Qry->OnFilterRecord = nullptr;
        form->Qry->SetFiltered(false);
    } else {
        form->Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
            Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("farm;pdk;Activity"));
        };
        form->Qry->SetFiltered(true);
    }
    form->cbHarvMonDetails->SetParentBand(form->Details);
    form->QRGroup2->SetEnabled(false);
    form->Footer->SetEnabled(false);
    form->QRGroup2->SetHeight(0);
    form->Footer->SetHeight(0);
    if (CompanySettings::UseProjects()) {
        QString sql = form->Qry->SQL().Text();
        if (ProjectID > 0)
            dbUtil::InsertSQLWhere(sql, QStringLiteral("ProjectID = ") + QString::number(ProjectID));
        // The project has to lead the sort, or its heading would start again at each date. The
        // last argument holds one letter for each of the four fields, so both lists change
        // together.
        dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("ProjectName;TheDate;JobNo;Pdk"), QStringLiteral("AAAA"));
        form->Qry->SetSQL(sql);
        form->QRGroup2->SetEnabled(true);
        form->Footer->SetEnabled(true);
        form->QRGroup2->SetHeight(form->PdkGroup->Height());
        form->Footer->SetHeight(form->PdkGroup->Height());
    }
    OpenAndPreview(*form);
}

void ShowDayReport(int Which, TDateTime Day)
{
    switch (Which) {
    case 0:
        // The project number -999 is not above 0, so no project filter is inserted.
        ShowActivitiesByDateReport(SysUtils::DateToStr(Day), true, true, -999);
        break;
    case 1:
        ShowChemicalRecommendationsReport(Day);
        break;
    // Takes 2 and also any number without a case of its own.
    default:
        ShowConciseRecommendationsReport(Day);
        break;
    }
}

} // namespace DiaryReports
