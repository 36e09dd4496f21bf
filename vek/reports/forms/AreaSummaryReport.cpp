/*
 * Asks which area summary is wanted, fills a work table for a budget and shows the result as a
 * listing or a pie. ShowCroppedAreasSummaryReports drives it all: the options dialog runs first,
 * then FillAreaSummaryTable loads the work table and yields the season columns and the out-of-crop
 * area. The graph takes that area, while both listings go through OpenAndPreview, which builds one
 * column per season. The work table is shared by name, so it is emptied at the end of each run.
 */
#include "vek/reports/forms/AreaSummaryReport.h"

#include "lib/ovdata/ovData.h"
#include "platform/charts/Chart.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/reports/AreaSummaries.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TAreaSummaryRepForm::TAreaSummaryRepForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("AreaSummaryRepForm"));
    setWindowTitle(QStringLiteral("Area Summary Report Options..."));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    auto *box = new QGroupBox(QStringLiteral("Show ..."), content);
    box->setObjectName(QStringLiteral("rgAreas"));
    auto *boxLayout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    const char *const texts[] = {"Cropped Areas Report", "Cropped Area Percentages Report", "Cropped Areas Graph"};
    // The index is both the button's group id and its meaning: AskAreaSummaryOptions reads 1 as
    // percentages and 2 as the graph, so the texts must keep this order.
    for (int i = 0; i < 3; ++i) {
        rgAreas[i] = new QRadioButton(QString::fromLatin1(texts[i]), box);
        rgAreas[i]->setObjectName(QStringLiteral("rgAreas%1").arg(i));
        group->addButton(rgAreas[i], i);
        boxLayout->addWidget(rgAreas[i]);
    }
    rgAreas[0]->setChecked(true);
    layout->addWidget(box);
    cbGroupByFarm = new QCheckBox(QStringLiteral("Group reports by farm"), content);
    cbGroupByFarm->setObjectName(QStringLiteral("cbGroupByFarm"));
    cbGroupByFarm->setChecked(true);
    layout->addWidget(cbGroupByFarm);
    // Connected last on purpose: checking the first button earlier would otherwise call
    // rgAreasClick before cbGroupByFarm exists. One change of choice toggles two buttons, and
    // since the handler reads the current state the final call settles it.
    for (QRadioButton *b : rgAreas)
        connect(b, &QRadioButton::toggled, this, [this] { rgAreasClick(); });
    content->setGeometry(0, 0, 320, 170);
    resize(320, 210);
}

void TAreaSummaryRepForm::rgAreasClick()
{
    cbGroupByFarm->setEnabled(!rgAreas[2]->isChecked());
}

TAreaSummaryReport::TAreaSummaryReport() : T_StdListingForm(QStringLiteral("Area Summary Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
    QR.SetOrientation(poPortrait);
    DisableBusinessUnitGroup();
    Summary->SetEnabled(false);
    Summary->SetHeight(0);

    // QRGroup2 breaks on the farm here and PdkGroup on the crop type, so the inherited paddock
    // totals become totals per crop type.
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblFarm"), QStringLiteral("Farm :"), 0, 2, 45);
    AddDBText(QRGroup2, QStringLiteral("dbFarm"), QStringLiteral("Farm"), 47, 2, 300);
    PdkGroup->SetExpression(QStringLiteral("CropType"));
    QRLabel22->SetEnabled(false);
    AddDBText(PdkGroup, QStringLiteral("dbCropType"), QStringLiteral("CropType"), 10, 2, 200);
    QRLabel21->SetCaption(QStringLiteral("Totals :"));
    QRLabel23->SetCaption(QStringLiteral("Farm Totals :"));
    QRLabel23->SetWidth(90);

    AddLabel(ColHead, QStringLiteral("lblCrop"), QStringLiteral("Crop"), 20, 3, 100);
    AddLabel(ColHead, QStringLiteral("lblVariety"), QStringLiteral("Variety"), 125, 3, 110);
    AddDBText(Details, QStringLiteral("dbCropName"), QStringLiteral("CropName"), 20, 1, 100);
    AddDBText(Details, QStringLiteral("dbVariety"), QStringLiteral("Variety"), 125, 1, 110);

    PageFooter->SetHeight(40);
    // This note and the next occupy the same spot in the page footer, so one must be disabled
    // whenever the other is enabled.
    lblCurrentNote = AddLabel(PageFooter, QStringLiteral("lblCurrentNote"),
                              QStringLiteral("* Only \"Current\" paddocks are used in calculations. Total areas may "
                                             "vary if more than one crop is grown in the same season.  "),
                              0, 21, 700);
    lblPercentNote = AddLabel(PageFooter, QStringLiteral("lblPercentNote"),
                              QStringLiteral("* Percentages may not add up to exactly 100% due to slight rounding "
                                             "errors"),
                              0, 21, 700);
    lblPercentNote->SetEnabled(false);
}

// Covers five seasons: a budget season of 2015 sets FirstActualSeason to 2011 and the range to
// 2011 to 2015. The keys returned by the fill become the columns of the listing.
bool TAreaSummaryReport::FillAreaSummaryTable(double &OutOfCrop)
{
    const AreaSummaries::TFill fill =
        AreaSummaries::FillAreaSummaryTable(FirstActualSeason, FirstActualSeason + 4, BudgetID.toInt());
    OutOfCrop = fill.OutOfCrop;
    // Emptied first so that a second fill does not repeat the season columns.
    ColumnList.Clear();
    for (const QString &key : fill.SeasonKeys)
        ColumnList.Add(key);
    return !fill.SeasonKeys.isEmpty();
}

// Expects ColumnList to be filled already and the SQL to have been made with the same Grouped
// value. The farm band is taken out before the query opens; its expression and height go too, so
// an ungrouped listing neither breaks on farms nor leaves a gap.
void TAreaSummaryReport::OpenAndPreview(const QString &SQL)
{
    if (!Grouped) {
        QRGroup2->SetEnabled(false);
        QRGroup2->SetExpression(QString());
        QRGroup2->SetHeight(0);
        Footer->SetEnabled(false);
    }
    Qry->Close();
    Qry->SetSQL(SQL);
    Qry->SetFiltered(false);
    Qry->Open();
    // Season columns are added for a query with rows. The mask has blank sections for negative and
    // zero values, so a season without area shows an empty cell instead of 0.0.
    if (!Qry->IsEmpty())
        BuildColumns(&QR, ColumnList, ColHead, Details, Footer, PdkFooter, nullptr, nullptr, false, QString(),
                     QStringLiteral("######0.0; ; "), QStringLiteral("Sum($)"), QStringLiteral("Sum($)"), QString(),
                     QString(), 45, 80, false, false, false);
    QR.SetOrientation(poPortrait);
    QR.Preview();
}

void TAreaSummaryReport::PreviewAreas()
{
    OpenAndPreview(AreaSummaries::ListingSQL(false, Grouped));
}

void TAreaSummaryReport::PreviewPercentages()
{
    // The longer title is set on both the printed label and the form, replacing the plain caption
    // put there by the caller.
    const QString title = Caption() + QStringLiteral(" Values Shown as Percentages of Total Area");
    QRTitle->SetCaption(title);
    SetCaption(title);
    // Comes before the query is opened, so that the listing reads the updated table. The same
    // Grouped value goes to both calls, keeping the percentages and the rows on one basis.
    AreaSummaries::UpdatePercentages(Grouped);
    Footer->SetEnabled(false);
    lblPercentNote->SetEnabled(true);
    lblCurrentNote->SetEnabled(false);
    OpenAndPreview(AreaSummaries::ListingSQL(true, Grouped));
}

TBudgetedAreasGraphForm::TBudgetedAreasGraphForm(QWidget *Parent) : TGraphForm(Parent)
{
    setObjectName(QStringLiteral("BudgetedAreasGraphForm"));
    setWindowTitle(QStringLiteral("Budgeted Areas Graph "));
    Series1 = Chart().Add<TPieSeries>(QStringLiteral("Series1"));
    Series1->Title = QStringLiteral("Area Usage");
    Series1->MarkStyle = msLabelPercent;
    // One decimal at most: 1234.56 is shown as 1,234.6 and 120 as 120.
    Series1->ValueText = [](double V) { return SysUtils::FormatFloat(QStringLiteral("#,##0.#"), V); };
}

namespace AreaSummaryReport {

// The outputs are written on cancel too, so the caller must look at the result first. Percentages
// and Graph cannot both be true because the buttons exclude each other; with both false the plain
// listing is meant.
bool AskAreaSummaryOptions(bool &NotGrouped, bool &Percentages, bool &Graph)
{
    TAreaSummaryRepForm form;
    const bool ok = KeyForms::ShowModal(&form) == 1;
    NotGrouped = !form.cbGroupByFarm->isChecked();
    Percentages = form.rgAreas[1]->isChecked();
    Graph = form.rgAreas[2]->isChecked();
    return ok;
}

// Slices are added without clearing the series, so a form should be filled once. OutOfCrop comes
// from the table fill, not from the crops query, and is added after the loop to stay last.
void FillBudgetedAreasGraph(TBudgetedAreasGraphForm &Form, const QString &BudgetID, double OutOfCrop)
{
    const QString name = PABR::GetPABRValue(QStringLiteral("PABRName"),
                                            QStringLiteral("PABRID = ") + QString::number(BudgetID.toInt()),
                                            QStringLiteral("Unknown"), true)
                             .toString();
    Form.Chart().Title = {QStringLiteral("Area Usage for Paddock Budget") + QStringLiteral(": ") + name};
    auto crops = dbUtil::OpenBoundQuery(AreaSummaries::BudgetCropsSQL(), {{QStringLiteral("1"), BudgetID}});
    for (; !crops->Eof(); crops->Next())
        Form.Series1->AddY(crops->FieldByName(QStringLiteral("TotalArea"))->AsFloat(),
                           crops->FieldByName(QStringLiteral("CropName"))->AsString());
    Form.Series1->AddY(OutOfCrop, QStringLiteral("Out of Crop"));
}

void ShowBudgetedAreasGraph(const QString &BudgetID, double OutOfCrop)
{
    TBudgetedAreasGraphForm form;
    FillBudgetedAreasGraph(form, BudgetID, OutOfCrop);
    KeyForms::ShowModal(&form);
}

void ShowCroppedAreasSummaryReports(const QString &BudgetSeason, const QString &BudgetID)
{
    auto form = T_StdListingForm::Create<TAreaSummaryReport>();
    form->BudgetSeason = BudgetSeason;
    form->BudgetID = BudgetID;
    // Converted before the dialog opens and before the work table is touched, so a bad season text
    // ends the call with nothing to undo.
    form->FirstActualSeason = SysUtils::StrToInt(BudgetSeason) - 4;
    // The work table is emptied and the query closed whatever happens.
    const auto cleanUp = qScopeGuard([&form] {
        // The query reads the work table, so it is closed before the table is emptied. Errors are
        // swallowed because this runs in a destructor, where an escaping exception would end the
        // program.
        form->Qry->Close();
        try {
            AreaSummaries::EmptyWorkTable();
        } catch (...) {
        }
    });
    bool notGrouped = false, percentages = false, graph = false;
    if (!AskAreaSummaryOptions(notGrouped, percentages, graph))
        return;
    form->Grouped = !notGrouped;
    double outOfCrop = 0;
    // The graph needs this step as well, since the out-of-crop area is one of its results.
    if (!form->FillAreaSummaryTable(outOfCrop)) {
        VekMessage::ShowMessageBox(form->Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("There were no records found using your Report Options.\n\nPlease "
                                                  "adjust your Report Options and try again."),
                                   5, 2);
        return;
    }
    if (graph) {
        ShowBudgetedAreasGraph(BudgetID, outOfCrop);
        return;
    }
    form->QRTitle->SetCaption(form->Caption());
    Global::BeginBusyCursor();
    // Locals are destroyed in reverse order: the cursor is restored, then the table is emptied,
    // then the form goes. The clean-up refers to the form, so the form has to stay declared above
    // it.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    if (percentages)
        form->PreviewPercentages();
    else
        form->PreviewAreas();
}

} // namespace AreaSummaryReport
