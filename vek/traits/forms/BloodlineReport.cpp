/*
 * Draws one animal's pedigree with three generations of ancestors on a landscape page, the
 * animal's own particulars at the upper left. The 15 boxes are numbered as a binary tree: box 0 is
 * the animal, and box k has its sire in 2k + 1 and its dam in 2k + 2; places, names, lines and
 * filling follow from that number. PrintBloodline hands the pedigree to Prepare, opens a query for
 * the animal alone and previews. Ancestors come from the nodes, not from the query.
 */
#include "vek/traits/forms/BloodlineReport.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/base/BusyCursor.h"
#include "vek/traits/forms/AnimalListReports.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

namespace {

// 1 + 2 + 4 + 8 boxes. One more generation would take 31, with further entries in both tables
// below.
constexpr int kBoxes = 15;
// Box k's left and top.
constexpr int kLeft[] = {30, 290, 550, 810};
// Indexed by box, whereas kLeft is indexed by generation. A box lies about midway between its
// parents' boxes: 111 and 366 give 238 for the animal.
constexpr int kTops[kBoxes] = {238, 111, 366, 47, 174, 302, 430, 14, 78, 142, 206, 270, 334, 398, 462};
// The report field of each pedigree item.
const char *const kFields[Bloodline::ItemCount] = {"VisualID", "ElectronicID", "OtherID",    "NLISID",   "Tattoo",
                                                   "BirthDate", "AgeInYrStr",  "AgeInDayStr", "MobCode", "Pdk",
                                                   "StatusStr", "Comments",    "NickName"};

// Halves Box + 1 until it is 1 and counts the steps: box 5 goes 6, 3, 1 and is in generation 2,
// box 0 in generation 0. The result indexes kLeft, so Box must stay below kBoxes.
int Generation(int Box)
{
    int g = 0;
    for (int k = Box + 1; k > 1; k /= 2)
        ++g;
    return g;
}

QString MemoName(int Box)
{
    if (Box == 0)
        return QStringLiteral("mmAnimal");
    // first is the generation's first box and pair the couple counted from there. Box 5 has g = 2,
    // first = 3 and pair = 1 at an even offset, hence mmSire2B; box 14 becomes mmDam3D.
    const int g = Generation(Box), first = (1 << g) - 1, pair = (Box - first) / 2;
    return ((Box - first) % 2 == 0 ? QStringLiteral("mmSire") : QStringLiteral("mmDam")) + QString::number(g) +
           QChar(u'A' + pair);
}

TQRShape *Line(TQRCustomBand *Band, TQRShapeType Type, int Left, int Top, int Width, int Height)
{
    auto *s = new TQRShape(Band);
    s->SetShape(Type);
    s->SetBounds(Left, Top, Width, Height);
    return s;
}

QString Text(const TDataSet *Qry, const char *Field)
{
    const TField *f = Qry->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

} // namespace

TfmSARep_Bloodline::TfmSARep_Bloodline() : T_StdListingForm(QStringLiteral("Individual Animal Report - Bloodline"))
{
    AnimalListReports::OneAnimalPage(*this);
    Details->SetHeight(530);

    QFont memoFont(QStringLiteral("Arial"), 8);
    QFont labelFont(QStringLiteral("Arial"), 10);
    labelFont.setBold(true);
    for (int k = 0; k < kBoxes; ++k) {
        const int g = Generation(k), left = kLeft[g], top = kTops[k];
        auto *box = new TQRShape(Details);
        box->SetShape(qrsRectangle);
        box->SetBounds(left, top, 210, 60);
        if (k == 0) {
            lblSex = AddLabel(Details, QStringLiteral("lblSex"), QString(), 36, 260, 60);
            lblSex->SetFont(labelFont);
        } else {
            // Sires have odd box numbers and dams even ones, as 2k + 1 is odd.
            const bool sire = (k - 1) % 2 == 0;
            TQRLabel *side = AddLabel(Details, QStringLiteral("lblSide%1").arg(k), sire ? QStringLiteral("Sire") : QStringLiteral("Dam"),
                                      left + 6, top + (sire ? 21 : 22), 50);
            side->SetFont(labelFont);
            side->SetColor(sire ? QColor(Qt::blue) : QColor(Qt::red));
        }
        auto *memo = new TQRMemo(Details, MemoName(k));
        memo->SetBounds(left + 70, top + (k > 0 && (k - 1) % 2 == 1 ? 9 : 8), 134, 45);
        memo->SetAutoSize(false);
        memo->SetWordWrap(true);
        memo->SetFont(memoFont);
        // Appended in box order, so Memos[k] is the text of box k; Prepare depends on this.
        Memos << memo;
        // Done once per pair, at the sire; the dam is k + 1, at most 14. For k = 1, x is 290 - 25
        // = 265, the vertical line runs from 141 to 396, and the line out of box 0 goes from 240
        // to 265 at height 268.
        if (k > 0 && (k - 1) % 2 == 0) {
            // The pair's vertical line 25 units to the left, a line into each box and one out of the child's box.
            const int child = (k - 1) / 2, x = left - 25, sireY = top + 30, damY = kTops[k + 1] + 30;
            const int childY = kTops[child] + 30, childRight = kLeft[Generation(child)] + 210;
            Line(Details, qrsVertLine, x, sireY, 1, damY - sireY);
            Line(Details, qrsHorLine, x, sireY, 25, 1);
            Line(Details, qrsHorLine, x, damY, 25, 1);
            Line(Details, qrsHorLine, childRight, childY, x - childRight, 1);
        }
    }
}

// Adds labels to Details, so it is meant to be called once per form, before the preview. Root is
// only read during the call; the handler left behind captures the form alone.
void TfmSARep_Bloodline::Prepare(const TBloodlineNode &Root)
{
    QFont bold(QStringLiteral("Arial"), 8), regular(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    int count = 0;
    for (int i = 0; i < Bloodline::ItemCount; ++i) {
        if (!Bloodline::GetBloodlineItemShown(i, Bloodline::ilReport))
            continue;
        const QString number = QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0'));
        // count covers the shown items only, so a hidden one leaves no gap: the third shown stands
        // at 11 + 13 * 2 = 37.
        const int top = 11 + 13 * count;
        TQRLabel *caption = AddLabel(Details, QStringLiteral("qrl") + number, Bloodline::ItemNames().at(i), 8, top, 86);
        caption->SetFont(bold);
        const QString field = QLatin1String(kFields[i]);
        TQRCustomLabel *value;
        // These three are worked out in BeforePrint, so they get a plain label kept in a member
        // instead of a field control.
        if (field == QLatin1String("AgeInYrStr") || field == QLatin1String("AgeInDayStr") || field == QLatin1String("StatusStr")) {
            TQRLabel *l = AddLabel(Details, QStringLiteral("qrd") + number, QString(), 99, top, 150);
            (field == QLatin1String("AgeInYrStr") ? AgeInYrStr : field == QLatin1String("AgeInDayStr") ? AgeInDayStr : StatusStr) = l;
            value = l;
        } else {
            value = AddDBText(Details, QStringLiteral("qrd") + number, field, 99, top, 150);
        }
        value->SetFont(regular);
        if (field == QLatin1String("Comments")) {
            value->SetWordWrap(true);
            value->SetAutoStretch(true);
        }
        ++count;
    }
    // Every ancestor box reads "Unknown" unless the pedigree knows it.
    for (int k = 1; k < kBoxes; ++k)
        Memos[k]->SetLines({QStringLiteral("\rUnknown")});
    // A std::function because it calls itself. It runs after the loop above, so known ancestors
    // replace "Unknown" and missing ones keep it.
    const std::function<void(const TBloodlineNode &, int)> fill = [&](const TBloodlineNode &Node, int Box) {
        Memos[Box]->SetLines(BloodlineReport::MemoLines(Node));
        // Ends the walk at the last column, however deep the pedigree goes: box 6 still reaches
        // 14, while box 7 would lead to 16, past the end of Memos.
        if (2 * Box + 2 >= kBoxes)
            return;
        if (Node.Sire)
            fill(*Node.Sire, 2 * Box + 1);
        if (Node.Dam)
            fill(*Node.Dam, 2 * Box + 2);
    };
    fill(Root, 0);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        const TField *birth = Qry->FindField(QStringLiteral("BirthDate"));
        const bool born = birth && !birth->IsNull() && birth->AsFloat() > 0;
        const TField *age = Qry->FindField(QStringLiteral("Age"));
        const TField *status = Qry->FindField(QStringLiteral("Status"));
        // The null tests here and below are for items not chosen for the report, which got no
        // label.
        if (StatusStr)
            StatusStr->SetCaption(AnimalCodes::AnimalStatusText(status && !status->IsNull() ? status->AsInteger() : 0));
        if (AgeInYrStr)
            AgeInYrStr->SetCaption(born ? QString::asprintf("%.1f", age ? age->AsFloat() : 0.0) : QStringLiteral("N/A"));
        // Both dates lose their time of day before the subtraction, so calendar days are counted:
        // 45000.6 less 44990.9 gives 10, not 9.
        if (AgeInDayStr)
            AgeInDayStr->SetCaption(born ? QString::number(qint64(std::trunc(double(dbUtil::GetCurrentDateTime()))) -
                                                           qint64(std::trunc(birth->AsFloat())))
                                         : QStringLiteral("N/A"));
        const QString sex = Text(Qry, "Sex");
        lblSex->SetCaption(AnimalCodes::SexCodeToText(sex));
        lblSex->SetColor(sex == QLatin1String("M")   ? QColor(Qt::blue)
                         : sex == QLatin1String("F") ? QColor(Qt::red)
                         : sex == QLatin1String("N") || sex == QLatin1String("U") ? QColor(Qt::darkGreen)
                                                                                  : QColor(Qt::black));
    };
}

namespace BloodlineReport {

QStringList MemoLines(const TBloodlineNode &Node)
{
    QStringList lines;
    for (int i = 0; i < Bloodline::ItemCount; ++i) {
        if (!Bloodline::GetBloodlineItemShown(i, Bloodline::ilTree))
            continue;
        // Items 5 to 7 are the birth date and the two ages. Without a birth date they are left
        // out, not printed blank, so the later items move up.
        if (i >= 5 && i <= 7 && Node.BirthDate <= 0)
            continue;
        lines << Node.ItemValue(i);
    }
    return lines;
}

void PrintBloodline(const TBloodlineNode &Root)
{
    auto form = T_StdListingForm::Create<TfmSARep_Bloodline>();
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        form->QRTitle->SetCaption(form->Caption());
        form->Prepare(Root);
        // Selects the animal alone, because Details is the whole page and prints once per row.
        form->Qry->SetSQL(QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE (AnimalID = %1)").arg(Root.AnimalID));
        form->Qry->Open();
    }
    // Closes the query before form is destroyed, also when the preview throws.
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    form->QR.Preview();
}

} // namespace BloodlineReport
