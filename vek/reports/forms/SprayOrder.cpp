/*
 * Builds and previews the printed order for one spraying job: a header, the areas to spray, the
 * chemical lines with their amounts, the comments and, in the long form, a checklist.
 * PreviewSprayOrder creates the form, whose constructor lays out the bands, then calls Open, which
 * runs both queries and fills in what stays the same for the whole job. The rest is worked out
 * while printing, when the band events call JobHeader and then ChemicalLine for each chemical.
 * That order matters: ChemicalLine multiplies by the TotalArea that JobHeader has just summed, and
 * divides by the WaterRate that Open took from the first line.
 */
#include "vek/reports/forms/SprayOrder.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/ClientFlags.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadGlobals.h"
#include "vek/reports/Recommendations.h"

#include <QScopeGuard>

namespace {

// Both masks print at least one digit before the point and at most three after it, without
// trailing zeros: 12.500 prints as 12.5 and 0 as 0.
const QString AreaMask = QStringLiteral("########0.###");
const QString AmountMask = QStringLiteral("#########0.###");
const QString Separator = QStringLiteral("\n\r");

// The memo starts one line high and stretches downwards with its text. Its width stays as given,
// and JobHeader relies on that when it cuts the area texts to fit.
TQRMemo *Memo(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width)
{
    auto *m = new TQRMemo(Band, Name);
    m->SetBounds(Left, Top, Width, 17);
    m->SetAutoSize(false);
    m->SetAutoStretch(true);
    return m;
}

// Auto-size has to go off, because a label that shrinks to its text has no spare width in which to
// align right. It returns the label so that the call can wrap AddLabel.
TQRLabel *Right(TQRLabel *L)
{
    L->SetAutoSize(false);
    L->SetAlignment(taRightJustify);
    return L;
}

// The bold flag is set on a copy of the font, so it takes effect only through SetFont.
TQRLabel *Bold(TQRLabel *L)
{
    QFont f = L->Font();
    f.setBold(true);
    L->SetFont(f);
    return L;
}

// Kind chooses which detail of the current client is fetched; JobHeader passes a different number
// for each label. The text starts out empty.
QString ClientInfo(int Kind)
{
    QString text;
    Global::GetCurrentClientInfo(0, Kind, text);
    return text;
}

// Rounds to three decimals and drops trailing zeros: 2.50 gives 2.5 and 0.1234 gives 0.123.
QString Number(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("0.###"), Value);
}

// The checklist's boxes: each caption with its "X" label inside the brackets, named after its flag.
struct TBox {
    // Flag is also the key in Boxes and the ending of two control names, "lbl" and "x" plus the
    // flag, so it must be unique across both tables and the three confirm boxes. Open looks the
    // boxes up by this key and uses the result without a check.
    const char *Flag, *Caption;
};
// Open pairs these entries by position with its own array of three flags, so the two orders have
// to stay the same.
const TBox NotificationBoxes[] = {{"NeighboursNotified", "Neighbours Notified? [         ]"},
                                  {"FieldWorkersPresent", "Field Workers Present ? [         ]"},
                                  {"FieldWorkersNotified", "Field Workers Notified? [         ]"}};
// In the order of the defaults' issues.
const TBox IssueBoxes[] = {{"SprayDriftIssues", "Spray Drift? [         ]"},
                           {"HousesNearBy", "Houses? [         ]"},
                           {"DamsNearBy", "Dams? [         ]"},
                           {"RiversNearBy", "Rivers? [         ]"},
                           {"WaterWaysNearBy", "Water Ways? [         ]"},
                           {"RoadsNearBy", "Roads? [         ]"},
                           {"LivestockNearBy", "Livestock? [         ]"},
                           {"StockRoutesNearBy", "Stock Routes? [         ]"},
                           {"PasturesNearBy", "Pastures? [         ]"},
                           {"GrazingAreasNearBy", "Grazing Areas? [         ]"},
                           {"PowerLinesIssues", "Power Lines? [         ]"},
                           {"NoiseIssues", "Noise? [         ]"},
                           {"FencesIssues", "Fences? [         ]"},
                           {"PPENeeded", "Protective Eqpt Needed? [         ]"}};

} // namespace

// Creates each control once, with fixed positions. Labels whose text depends on the job are kept
// in members, for Open and the print events to fill.
TSprayOrderForm::TSprayOrderForm() : T_StdListingForm(QStringLiteral("Spraying Order "))
{
    QR.SetOrientation(poPortrait);
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    DisableBusinessUnitGroup();
    // These inherited bands are switched off because the order has its own: QRGroup2 and its child
    // bands supply the header and the column headings.
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkGroup, PdkFooter, ProjectHeader,
                                                                       ProjectFooter, ColHead})
        band->SetEnabled(false);
    // Used as the right edge on the other bands too, so that open-ended controls run to the
    // margin: a label starting at 565 gets the width right - 565.
    const int right = Details->Width();

    // The job header: title, order number, the client's details, the defaults' fields and boxes.
    QRGroup2->SetExpression(QStringLiteral("JobNo"));
    // Each new JobNo starts a page. Open selects a single job, so the group header begins one
    // order.
    QRGroup2->SetForceNewPage(true);
    QRGroup2->SetHeight(190);
    lblTitle = Bold(AddLabel(QRGroup2, QStringLiteral("lblTitle"), QStringLiteral("Spray Order"), 0, 2, 450));
    QFont big = lblTitle->Font();
    big.setPointSizeF(13);
    lblTitle->SetFont(big);
    lblTitle->SetHeight(22);
    AddLabel(QRGroup2, QStringLiteral("lblOrderNoCaption"), QStringLiteral("Order Number:"), 470, 4, 90);
    lblOrderNo = Bold(AddLabel(QRGroup2, QStringLiteral("lblOrderNo"), QString(), 565, 4, right - 565));
    const struct {
        const char *caption;
        TQRLabel **value;
        int top;
    } client[] = {{"Contact:", &lblContact, 30},     {"Address:", &lblAddress1, 48}, {"", &lblAddress2, 66},
                  {"Telephone:", &lblPhone, 84},    {"Facsimile:", &lblFax, 102},   {"Mobile:", &lblMobile, 120},
                  {"Email:", &lblEmail, 138}};
    // Numbers the rows from 1, which gives each caption and value label a name of its own. The
    // value label is stored through the table's pointer into a member, where JobHeader finds it;
    // the second address line has an empty caption.
    int n = 0;
    for (const auto &c : client) {
        AddLabel(QRGroup2, QStringLiteral("lblClientCaption%1").arg(++n), QLatin1String(c.caption), 0, c.top, 70);
        *c.value = AddLabel(QRGroup2, QStringLiteral("lblClient%1").arg(n), QString(), 75, c.top, 300);
    }
    AddLabel(QRGroup2, QStringLiteral("lblSprayDateCaption"), QStringLiteral("Proposed Spraying Date: "), 0, 160, 150);
    lblSprayDate = AddLabel(QRGroup2, QStringLiteral("lblSprayDate"), QString(), 155, 160, 150);
    AddLabel(QRGroup2, QStringLiteral("lblRadioCaption"), QStringLiteral("Radio Frequency:"), 390, 30, 100);
    // The underscores here and in the next fields are what prints when the client has no defaults,
    // leaving room to write by hand. Open replaces them otherwise.
    lblRadio = AddLabel(QRGroup2, QStringLiteral("lblRadio"), QStringLiteral("____________"), 495, 30, right - 495);
    AddLabel(QRGroup2, QStringLiteral("lblFaxToCaption"), QStringLiteral("TO:"), 390, 48, 100);
    lblFaxTo = AddLabel(QRGroup2, QStringLiteral("lblFaxTo"), QStringLiteral("____________"), 495, 48, right - 495);
    AddLabel(QRGroup2, QStringLiteral("lblFaxNumberCaption"), QStringLiteral("FAX: "), 390, 66, 100);
    lblFaxNumber = AddLabel(QRGroup2, QStringLiteral("lblFaxNumber"), QStringLiteral("____________"), 495, 66, right - 495);
    AddLabel(QRGroup2, QStringLiteral("lblTimeCaption"), QStringLiteral("Time: "), 390, 84, 100);
    lblTime = AddLabel(QRGroup2, QStringLiteral("lblTime"), QStringLiteral("______"), 495, 84, 80);
    const std::pair<const char *, const char *> confirm[] = {
        {"ConfirmByPhone", "Confirm by Phone [     ]"}, {"ConfirmByFax", "Fax [     ]"}, {"ConfirmByEmail", "Email [     ]"}};
    // The value 390 also marks the first box, whose caption is longer. The captions start at 390,
    // 530 and 590, and their X labels at 494, 558 and 618, inside the brackets. Moving the row
    // means changing the 390 in the comparisons as well.
    int left = 390;
    for (const auto &[flag, caption] : confirm) {
        AddLabel(QRGroup2, QStringLiteral("lbl") + QLatin1String(flag), QLatin1String(caption), left, 102, 130);
        TQRLabel *x = AddLabel(QRGroup2, QStringLiteral("x") + QLatin1String(flag), QStringLiteral("X"), 0, 102, 10);
        x->SetLeft(left + (left == 390 ? 104 : 28));
        // An X is off until Open enables it for a flag that is set, so without defaults the
        // brackets print empty.
        x->SetEnabled(false);
        Boxes.insert(QLatin1String(flag), x);
        left += left == 390 ? 140 : 60;
    }
    AddLabel(QRGroup2, QStringLiteral("lblContactsCaption"), QStringLiteral("People to contact:"), 390, 120, 120);
    mmContacts = Memo(QRGroup2, QStringLiteral("mmContacts"), 390, 138, right - 390);
    mmContacts->SetLines({QStringLiteral("______________________"), QStringLiteral("______________________")});
    AddLabel(QRGroup2, QStringLiteral("lblOtherCaption"), QStringLiteral("Other Instructions: "), 0, 180, 120);
    mmOtherInstructions = Memo(QRGroup2, QStringLiteral("mmOtherInstructions"), 125, 180, right - 125);
    mmOtherInstructions->SetLines({QStringLiteral("______________________________")});
    // Runs just before the header prints. JobHeader also fills the memos of AreasChild, which must
    // have their text before that band's turn comes.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { JobHeader(); };

    // The areas of the job.
    AreasChild = new TQRChildBand(&QR, QStringLiteral("AreasChild"));
    // A child band prints straight after its parent. The chain from QRGroup2 to AreasChild to
    // HeadingsChild therefore puts the areas under the header and the column headings directly
    // above the chemical lines.
    AreasChild->SetParentBand(QRGroup2);
    AreasChild->SetHeight(40);
    lblAreasCaption = Bold(AddLabel(AreasChild, QStringLiteral("lblAreasCaption"), QStringLiteral("AREAS TO BE SPRAYED :"), 0, 2, 200));
    AddLabel(AreasChild, QStringLiteral("lblFarmPdkHead"), QStringLiteral("Farm / Paddock"), 0, 20, 300);
    AddLabel(AreasChild, QStringLiteral("lblCropHead"), QStringLiteral("Crop"), 310, 20, 250);
    Right(AddLabel(AreasChild, QStringLiteral("lblAreaHead"), QStringLiteral("Area"), 570, 20, 100));
    // The three memos are columns of one table without row controls: line n of each belongs to the
    // same area, so they need the same number of lines and none may wrap.
    mmFarmPdk = Memo(AreasChild, QStringLiteral("mmFarmPdk"), 0, 38, 300);
    mmCrop = Memo(AreasChild, QStringLiteral("mmCrop"), 310, 38, 250);
    mmArea = Memo(AreasChild, QStringLiteral("mmArea"), 570, 38, 100);
    mmArea->SetAlignment(taRightJustify);

    // The chemical lines' headings.
    HeadingsChild = new TQRChildBand(&QR, QStringLiteral("HeadingsChild"));
    HeadingsChild->SetParentBand(AreasChild);
    HeadingsChild->SetHeight(40);
    HeadingsChild->Frame().DrawBottom = true;
    const struct {
        const char *name, *caption;
        int left, width;
        TQRLabel **label;
    } heads[] = {{"lblRateHead", "Rate/Ha", 0, 60, nullptr},          {"lblItemHead", "Chemical", 102, 148, nullptr},
                 {"lblUnitsPer100", "Units / 100", 252, 65, &lblUnitsPer100},
                 {"lblUnitsPerTankHead", "Units / Tank", 320, 65, nullptr}, {"lblCFHead", "CF", 388, 30, &lblCFHead},
                 {"lblAreaColHead", "Area", 421, 60, nullptr},      {"lblTotalHead", "Total Units", 484, 65, nullptr},
                 {"lblCostHead", "Cost/Ha", 600, 60, &lblCostHead}};
    // The left positions and widths match the controls of the detail line below, so a column has
    // to be moved in both places. Only headings that Open changes or hides are kept in members.
    for (const auto &h : heads) {
        TQRLabel *l = Bold(AddLabel(HeadingsChild, QLatin1String(h.name), QLatin1String(h.caption), h.left, 6, h.width));
        l->SetAutoSize(false);
        l->SetWordWrap(true);
        l->SetHeight(32);
        // The chemical's name at 102 is the one left-aligned heading, like the text beneath it;
        // the others align right.
        if (h.left != 102)
            l->SetAlignment(taRightJustify);
        if (h.label)
            *h.label = l;
    }

    // A chemical line.
    TQRDBText *rate = AddDBText(Details, QStringLiteral("dbRate"), QStringLiteral("Rate"), 0, 1, 60);
    rate->SetMask(QStringLiteral("#########.###"));
    rate->SetAutoSize(false);
    rate->SetAlignment(taRightJustify);
    AddDBText(Details, QStringLiteral("dbAppUnit"), QStringLiteral("AppUnit"), 62, 1, 38);
    AddDBText(Details, QStringLiteral("dbItem"), QStringLiteral("Item"), 102, 1, 148);
    // Plain labels, not database texts, because ChemicalLine calculates or formats these values
    // for each row.
    lblPer100 = Right(AddLabel(Details, QStringLiteral("lblPer100"), QString(), 252, 1, 65));
    lblPerTank = Right(AddLabel(Details, QStringLiteral("lblPerTank"), QString(), 320, 1, 65));
    lblCF = Right(AddLabel(Details, QStringLiteral("lblCF"), QString(), 388, 1, 30));
    lblArea = Right(AddLabel(Details, QStringLiteral("lblArea"), QString(), 421, 1, 60));
    lblTotal = Right(AddLabel(Details, QStringLiteral("lblTotal"), QString(), 484, 1, 65));
    AddDBText(Details, QStringLiteral("dbUnit"), QStringLiteral("Unit"), 551, 1, 45);
    lblCost = Right(AddLabel(Details, QStringLiteral("lblCost"), QString(), 600, 1, 60));
    Details->BeforePrint = [this](TQRCustomBand *, bool &) { ChemicalLine(); };

    // The job's footer: the comments.
    QRLabel23->SetEnabled(false);
    Footer->SetHeight(44);
    Bold(AddLabel(Footer, QStringLiteral("lblCommentsCaption"), QStringLiteral("COMMENTS"), 0, 4, 100));
    // Starts empty. ChemicalLine sets the text at the job's first line, which is early enough
    // because the footer prints after the lines.
    mmComments = Memo(Footer, QStringLiteral("mmComments"), 0, 22, right);

    // The checklist of the long form.
    Total->SetEnabled(false);
    // Room for the whole checklist, whose lowest row, the signature, starts at 205. Open sets the
    // height to 0 for the short form.
    Summary->SetHeight(230);
    Summary->Frame().DrawTop = false;
    Bold(AddLabel(Summary, QStringLiteral("lblNotificationCaption"), QStringLiteral("Notification Issues: "), 0, 4, 200));
    n = 0;
    for (const TBox &b : NotificationBoxes) {
        AddLabel(Summary, QStringLiteral("lbl") + QLatin1String(b.Flag), QLatin1String(b.Caption), 0, 22 + 18 * n, 220);
        TQRLabel *x = AddLabel(Summary, QStringLiteral("x") + QLatin1String(b.Flag), QStringLiteral("X"), 225, 22 + 18 * n, 12);
        x->SetEnabled(false);
        Boxes.insert(QLatin1String(b.Flag), x);
        ++n;
    }
    Bold(AddLabel(Summary, QStringLiteral("lblOtherIssuesCaption"), QStringLiteral("Other Issues to Consider: "), 360, 4, 200));
    n = 0;
    for (const TBox &b : IssueBoxes) {
        // The protective equipment box stands apart, on the left at 84 below the three
        // notification rows, and does not advance n. The others fill two columns at 360 and 540
        // with rows 18 apart: n = 3 gives column 540 and row 40, and its X goes 165 further right,
        // at 705.
        const bool ppe = QLatin1String(b.Flag) == QLatin1String("PPENeeded");
        const int x0 = ppe ? 0 : 360 + (n % 2) * 180, y0 = ppe ? 84 : 22 + 18 * (n / 2);
        AddLabel(Summary, QStringLiteral("lbl") + QLatin1String(b.Flag), QLatin1String(b.Caption), x0, y0, ppe ? 220 : 160);
        TQRLabel *x = AddLabel(Summary, QStringLiteral("x") + QLatin1String(b.Flag), QStringLiteral("X"), x0 + (ppe ? 225 : 165), y0, 12);
        x->SetEnabled(false);
        Boxes.insert(QLatin1String(b.Flag), x);
        if (!ppe)
            ++n;
    }
    AddLabel(Summary, QStringLiteral("lblSummaryOtherCaption"), QStringLiteral("Other Instructions: "), 0, 160, 120);
    mmSummaryInstructions = Memo(Summary, QStringLiteral("mmSummaryInstructions"), 125, 160, right - 125);
    AddLabel(Summary, QStringLiteral("lblSignedBy"), QStringLiteral("Signed By : "), 0, 205, 80);
    AddLabel(Summary, QStringLiteral("lblSignature"), QStringLiteral("________________________________"), 85, 205, 250);

    // A query of its own lets JobHeader run through the areas without moving Qry, which the report
    // is stepping through.
    qryAreas = std::make_unique<TovQuery>();
    qryAreas->SetDatabaseName(dbUtil::CurrentDataAlias);
}

TSprayOrderForm::~TSprayOrderForm() = default;

// Prepares the form for one job and must return true before the report is previewed.
// PreviewSprayOrder makes a new form for each order, so layout changes made here, such as the zero
// height, need no undoing.
bool TSprayOrderForm::Open(int JobNo, bool WithChecklist)
{
    // 1. The checklist only in the long form.
    Summary->SetEnabled(WithChecklist);
    if (!WithChecklist)
        Summary->SetHeight(0);
    // 2. The lines (the highest water rate first) and the areas.
    Qry->Close();
    // The descending order is part of the calculation, not just of the layout: the first row
    // carries the highest water rate, and WaterRate and TankVolume are read from it further down.
    Qry->SetSQL(QStringLiteral("SELECT ChemRecsPlans2.* FROM ChemRecsPlans2 WHERE ChemRecsPlans2.JobNo = :JobNo "
                               "ORDER BY WaterRate DESC"));
    dbUtil::BindValues(*Qry, {{QStringLiteral("JobNo"), JobNo}});
    dbUtil::SafeOpenDataset(Qry);
    qryAreas->Close();
    qryAreas->SetSQL(QStringLiteral("SELECT ChemRecsPlans1.* FROM ChemRecsPlans1 WHERE (JobNo = :JobNo)"));
    dbUtil::BindValues(*qryAreas, {{QStringLiteral("JobNo"), JobNo}});
    dbUtil::SafeOpenDataset(qryAreas.get());
    // Both sets are needed: the lines give the rates, the areas give the season, the date and the
    // total area. Active is tested first, so IsEmpty is not asked of a query that failed to open.
    if (!Qry->Active() || !qryAreas->Active() || Qry->IsEmpty() || qryAreas->IsEmpty())
        return false;

    // 4. The defaults, when the client has them.
    Recommendations::TSprayOrderDefaults d;
    const bool defaults = Recommendations::ReadSprayOrderDefaults(AppContext::CurrentClientID, d);
    // Costs stay hidden unless the client has defaults and these ask for them.
    CostsShown = defaults && d.PrintCosts;
    if (defaults) {
        QRGroup2->SetHeight(227);
        lblRadio->SetCaption(d.RadioFrequency);
        lblFaxTo->SetCaption(d.FaxTo);
        lblFaxNumber->SetCaption(d.FaxNumber);
        // In this format nn stands for minutes, since mm would mean the month.
        lblTime->SetCaption(SysUtils::FormatDateTime(QStringLiteral("hh:nn"), d.SprayTime));
        QStringList contacts;
        for (const QString &c : d.NotifyContact)
            contacts << c;
        mmContacts->SetLines(contacts);
        mmOtherInstructions->SetLines({d.OtherInstructions});
        mmSummaryInstructions->SetLines({d.OtherInstructions});
        // The flags and names are paired by position, and the names must be the keys under which
        // the constructor stored the boxes.
        const bool flags[] = {d.ConfirmByPhone, d.ConfirmByFax, d.ConfirmByEmail};
        const char *names[] = {"ConfirmByPhone", "ConfirmByFax", "ConfirmByEmail"};
        for (int i = 0; i < 3; ++i)
            Boxes.value(QLatin1String(names[i]))->SetEnabled(flags[i]);
        const bool notified[] = {d.NeighboursNotified, d.FieldWorkersPresent, d.FieldWorkersNotified};
        for (int i = 0; i < 3; ++i)
            Boxes.value(QLatin1String(NotificationBoxes[i].Flag))->SetEnabled(notified[i]);
        // The bound is the number of entries in IssueBoxes, and i selects the same issue in
        // d.Issues. A new box needs the table, this bound and the defaults changed together.
        for (int i = 0; i < 14; ++i)
            Boxes.value(QLatin1String(IssueBoxes[i].Flag))->SetEnabled(d.Issues[i]);
    }
    // Heading and value are switched together, so the column disappears as a whole.
    lblCostHead->SetEnabled(CostsShown);
    lblCost->SetEnabled(CostsShown);

    // 5, 6. The order number, and the water rate and tank volume of the first line.
    Qry->First();
    // A job without a name shows its number, padded with zeros to six digits: 42 becomes 000042,
    // while a longer number is printed in full.
    const TField *name = Qry->FieldByName(QStringLiteral("PABRNAME"));
    lblOrderNo->SetCaption(name->IsNull() || name->AsString().isEmpty() ? QStringLiteral("%1").arg(JobNo, 6, 10, QLatin1Char('0'))
                                                                          : name->AsString());
    // Qry must still be on its first row here. The two values then serve all lines of the job,
    // even those with a lower water rate of their own.
    WaterRate = Qry->FieldByName(QStringLiteral("WaterRate"))->AsFloat();
    TankVolume = Qry->FieldByName(QStringLiteral("TankVolume"))->AsFloat();
    CommentsText.clear();
    // 7. The concentration factor only in horticulture.
    const bool horticulture = ClientFeatures::ClientFlags().UseHorticulture;
    lblCFHead->SetEnabled(horticulture);
    lblCF->SetEnabled(horticulture);
    // 8.
    lblUnitsPer100->SetCaption(QStringLiteral("Units / 100") + Global::GetVolumeUnitShortName());
    // 9. The title, printed by the job header.
    qryAreas->First();
    // Replaces the constructor's "Spray Order" text. The season is the Year of the first area,
    // hence the First before it.
    lblTitle->SetCaption(Caption() + QStringLiteral(" - ") + QStringLiteral("Season") + QStringLiteral(": ") +
                         qryAreas->FieldByName(QStringLiteral("Year"))->AsString());
    Title->SetHeight(1);
    QRTitle->SetEnabled(false);
    QRTitle->SetHeight(0);
    return true;
}

// Clears what an earlier run of the same form left behind; JobHeader and ChemicalLine build both
// values again.
void TSprayOrderForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    CommentsText.clear();
    TotalArea = 0;
}

// Fills the header and the areas table and leaves the job's total area in TotalArea for the
// chemical lines.
void TSprayOrderForm::JobHeader()
{
    // 1. The client's details and the job's date.
    lblContact->SetCaption(ClientInfo(11) + u' ' + ClientInfo(12));
    lblAddress1->SetCaption(ClientInfo(4));
    lblAddress2->SetCaption(ClientInfo(5).trimmed() + QStringLiteral("    ") + ClientInfo(6) + QStringLiteral("    ") +
                            ClientInfo(7));
    lblPhone->SetCaption(ClientInfo(8));
    lblFax->SetCaption(ClientInfo(9));
    lblMobile->SetCaption(ClientInfo(10));
    lblEmail->SetCaption(ClientInfo(3));
    // Puts the areas query on its first row, both for the date and as the starting point of the
    // loop below.
    qryAreas->First();
    lblSprayDate->SetCaption(qryAreas->FieldByName(QStringLiteral("TheDate"))->AsString());
    // 2.
    LastJob = -1;
    // Back to the design height before the memos get their new lines.
    AreasChild->SetHeight(40);
    // Without this reset a header printed a second time would add the areas again: 10 and 15 would
    // give 50 instead of 25, and the chemical totals would double with it.
    TotalArea = 0;
    // 3. A line per area, each cut to its memo's width.
    QStringList farms, crops, areas;
    // All three columns are measured with this one font, so the crop and area memos have to use
    // the same font as mmFarmPdk.
    const QFont font = mmFarmPdk->Font();
    for (; !qryAreas->Eof(); qryAreas->Next()) {
        const auto text = [this](const char *Field) { return qryAreas->FieldByName(QLatin1String(Field))->AsString(); };
        const double area = qryAreas->FieldByName(QStringLiteral("Area"))->AsFloat();
        TotalArea += area;
        const QString farm = text("Farm"), pdk = text("Pdk"), crop = text("CropName"), variety = text("Variety");
        // Both parts are needed: "Home" and "P1" give "Home / P1", but if either is blank the cell
        // is empty. The empty text is still added as a line, which keeps the columns level. Crop
        // and variety follow the same rule.
        const QString farmPdk = !farm.trimmed().isEmpty() && !pdk.trimmed().isEmpty() ? farm + QStringLiteral(" / ") + pdk : QString();
        const QString cropVariety =
            !crop.trimmed().isEmpty() && !variety.trimmed().isEmpty() ? crop + QStringLiteral(" / ") + variety : QString();
        // A text too wide for its memo would wrap and push the later lines of that column out of
        // step with the other two.
        farms << Global::FitTextToWidth(farmPdk, font, mmFarmPdk->Width());
        crops << Global::FitTextToWidth(cropVariety, font, mmCrop->Width());
        areas << Global::FitTextToWidth(SysUtils::FormatFloat(AreaMask, area), font, mmArea->Width(), true);
    }
    mmFarmPdk->SetLines(farms);
    mmCrop->SetLines(crops);
    mmArea->SetLines(areas);
    qryAreas->First();
}

// Works out the amounts of the current chemical row just before it prints. It needs TotalArea from
// JobHeader and the WaterRate and TankVolume set by Open.
void TSprayOrderForm::ChemicalLine()
{
    const auto value = [this](const char *Field) { return Qry->FieldByName(QLatin1String(Field))->AsFloat(); };
    // 1. The factor and the fractions.
    const double cf = value("ConcentrationFactor") > 0 ? value("ConcentrationFactor") : 1;
    // A percentage becomes a fraction, so 50 gives 0.5. Zero or less counts as 1, meaning no
    // reduction, since a factor of 0 would wipe out the total. ConfigPC and the concentration
    // factor fall back to 1 in the same way.
    const double band = value("BandPC") > 0 ? value("BandPC") / 100 : 1;
    const double config = value("ConfigPC") > 0 ? value("ConfigPC") / 100 : 1;
    const int job = Qry->FieldByName(QStringLiteral("JobNo"))->AsInteger();
    // 2. The comments, at the job's first line.
    if (job != LastJob) {
        // Built once per job: JobHeader sets LastJob to -1, so the first line after the header
        // enters this block and the following ones skip it.
        QStringList parts;
        // Only a missing water rate is left out, so a stored 0 is still listed. The tank volume
        // and ground speed are dropped at 0, and the two percentages also at 100, where they
        // change nothing.
        if (!Qry->FieldByName(QStringLiteral("WaterRate"))->IsNull())
            parts << QStringLiteral("Water Rate: ") + Number(value("WaterRate"));
        if (TankVolume != 0)
            parts << QStringLiteral("Tank Volume: ") + Number(TankVolume);
        if (value("GroundSpd") > 0)
            parts << QStringLiteral("Ground Speed: ") + Number(value("GroundSpd"));
        if (value("BandPC") > 0 && value("BandPC") != 100)
            parts << QStringLiteral("Band %: ") + Number(value("BandPC"));
        if (value("ConfigPC") > 0 && value("ConfigPC") != 100)
            parts << QStringLiteral("Config %: ") + Number(value("ConfigPC"));
        QString notes;
        PadGlobals::GetJobNotesText(job, notes);
        if (!notes.isEmpty())
            parts << notes;
        CommentsText = parts.join(Separator);
        mmComments->SetLines({CommentsText});
    }
    // 3, 4. Per 100 units of water and per tank, at the job's highest water rate; nothing without one.
    const double rate = value("Rate");
    // With a rate of 2, a water rate of 50 and a factor of 1 this gives 2 * 100 / 50 = 4; a factor
    // of 2 halves it to 2. A water rate of 0 gives 0 rather than a division by zero.
    const double per100 = WaterRate == 0 || cf == 0 ? 0 : rate * 100 / WaterRate / cf;
    // The tank volume divided by the water rate is the area one filling covers: 2000 / 50 = 40,
    // which at a rate of 2 takes 80 units.
    const double perTank = WaterRate == 0 ? 0 : TankVolume / WaterRate * rate;
    lblPer100->SetCaption(SysUtils::FormatFloat(AmountMask, per100));
    lblPerTank->SetCaption(SysUtils::FormatFloat(AmountMask, perTank));
    lblCF->SetCaption(Number(cf));
    // 5. The total in purchase units.
    double total = TotalArea * rate * band * config;
    // So far the total is in application units: an area of 25 at a rate of 2 with a band of 50
    // percent gives 25 * 2 * 0.5 = 25.
    const int from = Qry->FieldByName(QStringLiteral("ApplUnits"))->AsInteger();
    const int to = Qry->FieldByName(QStringLiteral("PurchUnits"))->AsInteger();
    // Equal units need no conversion, and between incompatible ones the number stays as
    // calculated.
    if (from != to && Units::UnitsCompatible(from, to))
        total = Units::UnitConvert(from, to, total);
    lblTotal->SetCaption(SysUtils::FormatFloat(AmountMask, total));
    // The whole job's area, so each chemical line shows the same figure.
    lblArea->SetCaption(SysUtils::FormatFloat(AreaMask, TotalArea));
    // 6.
    if (CostsShown)
        lblCost->SetCaption(SysUtils::FormatFloat(QStringLiteral("##########.00"), value("CostPerHa")));
    // 7.
    LastJob = job;
}

namespace SprayOrder {

// Shows the order for one job, or a message if it has no chemical lines or no areas.
void PreviewSprayOrder(int JobNo, int PdkID, bool WithChecklist)
{
    Q_UNUSED(PdkID);
    Global::BeginBusyCursor();
    // Restores the cursor if creating the form or opening the queries throws.
    auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    auto form = T_StdListingForm::Create<TSprayOrderForm>();
    if (!form->Open(JobNo, WithChecklist)) {
        // The cursor is reset before the message, and likewise before the preview, because the
        // user has to work with those windows while this function is still running.
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(QStringLiteral("Spray Order Form"), QStringLiteral("Please Note"),
                                   QStringLiteral("No Chemical records were found for this report"), 5, 2);
        return;
    }
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace SprayOrder
