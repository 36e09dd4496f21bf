/*
 * Lays out the paddock plans listing and previews it. The constructor builds the layout for the
 * general case: an unrestricted query over PaDiaryReport, a job group with its notes in the
 * footer, and inside it a farm and paddock group with ruled lines below. PreviewPaddockPlans then
 * narrows the query and, for a single paddock, regroups the same bands by date. Those changes have
 * to come before the dataset is opened and previewed.
 */
#include "vek/reports/forms/JobPlans.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

namespace {

// The report table keeps numbers as text: a text that reads as a number prints through the mask.
void PrintAsNumber(TQRDBText *Text, const QString &Mask)
{
    Text->SetAlignment(taRightJustify);
    // Mask is captured by value because the handler runs at print time, long after this call has
    // returned. Text that does not parse, an empty value included, prints unchanged. The masks
    // used below have an empty negative section and a blank zero section, so "12.50" prints as
    // 12.5 and "0" as a blank.
    Text->OnPrint = [Mask](TQRPrintable *, QString &Value) {
        bool isNumber = false;
        const double number = Value.trimmed().toDouble(&isNumber);
        Value = isNumber ? SysUtils::FormatFloat(Mask, number) : Value;
    };
}

} // namespace

TPADPlansByPdk::TPADPlansByPdk() : T_StdListingForm(QStringLiteral("Paddock Plans "))
{
    Qry->SetDatabaseName(dbUtil::CurrentWorkAlias);
    Qry->SetRequestLive(false);
    // The sort order must follow the group expressions: a group breaks whenever its value changes,
    // so unsorted rows would repeat a job or paddock heading.
    Qry->SetSQL(QStringLiteral("SELECT * FROM PaDiaryReport order by JobNo,farm,pdk,thedate"));
    DisableBusinessUnitGroup();
    const int W = Details->Width();
    const struct {
        const char *Head, *Field;
        int Left, Width;
        const char *Mask;
    } columns[] = {{"Operation", "Activity", 0, 150, nullptr},
                   {"Item/Consumable", "Item", 154, 200, nullptr},
                   {"Rate", "Rate", 358, 90, "#########.###;; "},
                   {"Crop / Variety", "CropVar", 452, 180, nullptr},
                   {"Area", "Area", 636, W - 636, "#########.##;; "}};
    // Each column starts 4 after the previous one ends (358 + 90 + 4 = 452), and Area takes what
    // is left of the band. A null mask leaves the column as plain text with its default alignment.
    for (const auto &c : columns) {
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Field), QLatin1String(c.Head), c.Left,
                                  3, c.Width);
        TQRDBText *text = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Field), QLatin1String(c.Field),
                                    c.Left, 1, c.Width);
        if (c.Mask) {
            head->SetAlignment(taRightJustify);
            PrintAsNumber(text, QLatin1String(c.Mask));
        }
    }
    // The job group and its notes.
    QRGroup2->SetExpression(QStringLiteral("JobNo"));
    QRGroup2->SetHeight(4);
    Footer->SetHeight(24);
    QRLabel23->SetEnabled(false);
    AddLabel(Footer, QStringLiteral("lblJobNotes"), QStringLiteral("Job Notes:"), 0, 4, 70);
    auto *notes = AddDBText(Footer, QStringLiteral("txtNotes"), QStringLiteral("Notes"), 75, 4, W - 75);
    notes->SetWordWrap(true);
    notes->SetAutoStretch(true);
    // The paddock group: its names and plan, and lines for comments under it.
    PdkGroup->SetExpression(QStringLiteral("Farm+Pdk"));
    PdkGroup->SetHeight(22);
    QRLabel22->SetEnabled(false);
    lblPdk = AddLabel(PdkGroup, QStringLiteral("lblPaddock"), QStringLiteral("Paddock : "), 0, 3, 60);
    txtPdk = AddDBText(PdkGroup, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 62, 3, 180);
    lblFarm = AddLabel(PdkGroup, QStringLiteral("lblFarm"), QStringLiteral("Farm :"), 250, 3, 45);
    txtFarm = AddDBText(PdkGroup, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 297, 3, 180);
    lblPlan = AddLabel(PdkGroup, QStringLiteral("lblPlan"), QStringLiteral("Plan #: "), 485, 3, 50);
    txtPlan = AddDBText(PdkGroup, QStringLiteral("txtPABRName"), QStringLiteral("PABRName"), 537, 3, W - 537);
    QRLabel21->SetEnabled(false);
    PdkFooter->Frame().DrawTop = false;
    PdkFooter->SetHeight(84);
    AddLabel(PdkFooter, QStringLiteral("lblComments"), QStringLiteral("Comments / Conditions: "), 0, 4, 160);
    // The rules sit at 38, 58 and 78, so the last ends at 80, inside the footer's height of 84.
    // More lines need a taller footer.
    for (int i = 0; i < 3; ++i) {
        auto *line = new TQRShape(PdkFooter, QStringLiteral("lineComments%1").arg(i + 1));
        line->SetShape(qrsHorLine);
        line->SetBounds(0, 38 + i * 20, W, 2);
    }
    Summary->SetEnabled(false);
}

namespace JobPlans {

// A positive JobNo wins and PdkName and Season are then ignored; Season counts only together with
// a paddock name.
void PreviewPaddockPlans(const QString &TitleSuffix, const QString &PdkName, const QString &Season, int JobNo)
{
    auto form = T_StdListingForm::Create<TPADPlansByPdk>();
    form->QRTitle->SetCaption(form->Caption() + QStringLiteral(" : ") + TitleSuffix);
    form->Qry->OnFilterRecord = nullptr;
    form->Qry->SetFiltered(false);
    QString sql = form->Qry->SQL().Text();
    if (JobNo > 0) {
        dbUtil::InsertSQLWhere(sql, QStringLiteral("JobNo = ") + QString::number(JobNo));
        form->Qry->SetSQL(sql);
    } else if (!PdkName.isEmpty()) {
        // The names are bound: a paddock named with quotes of either kind still opens its plans.
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(Pdk = :APdk) AND (Season = :ASeason)"));
        // The new text has to be set before its parameters are looked up by name.
        form->Qry->SetSQL(sql);
        form->Qry->ParamByName(QStringLiteral("APdk")).SetAsString(PdkName);
        form->Qry->ParamByName(QStringLiteral("ASeason")).SetAsString(Season);
        // Every row now has the same paddock, so the date takes over the group and its heading
        // field.
        form->PdkGroup->SetExpression(QStringLiteral("TheDate"));
        form->lblPdk->SetCaption(QStringLiteral("Date") + QStringLiteral(" :"));
        form->txtPdk->SetDataField(QStringLiteral("TheDate"));
        // The field moves to 5 past the measured caption: a label at 0 with text 40 wide puts it
        // at 45.
        form->txtPdk->SetLeft(form->lblPdk->Left() +
                              int(QRPaint::TextWidth(form->lblPdk->Font(), form->lblPdk->Caption())) + 5);
        form->lblFarm->SetEnabled(false);
        form->txtFarm->SetEnabled(false);
    }
    Global::BeginBusyCursor();
    {
        // The guard ends the busy cursor even if opening throws, and the inner scope ends it
        // before the preview appears.
        const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry);
    }
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace JobPlans
