/*
 * Prints a report on one animal: its identity, status and parents, then a listing for each section
 * the options switch on. The form's constructor lays out the fixed bands and hooks up the
 * callbacks; Prepare then opens the animal's query and queues the sections through AddSection,
 * which builds their bands and keeps their SQL. The section queries run only when the report is
 * written: BandWriter opens them one at a time, turns rows into cell texts and prints them in the
 * order they were queued. Prepare must therefore come before the preview, and Qry must stay open
 * until the preview ends, because the animal's band reads from it while printing.
 */
#include "vek/traits/forms/AnimalDetailsReport.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/TraitObjects.h"
#include "vek/base/BusyCursor.h"
#include "vek/traits/forms/AnimalListReports.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Takes one byte per character, so the literals passed here have to stay within Latin-1; a UTF-8
// literal with accented letters would come out garbled.
QString S(const char *Text)
{
    return QString::fromLatin1(Text);
}

// A column the query does not return is treated like a null one and gives an empty text, so a
// misspelt field name shows as a blank cell and not as an error.
QString Text(TDataSet *Q, const char *Field)
{
    const TField *f = Q->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Null and missing both become 0. Callers that must tell "no value" from a real zero have to ask
// IsNull first, as the breeding value and breeding index cells do.
double Number(TDataSet *Q, const char *Field)
{
    const TField *f = Q->FindField(QLatin1String(Field));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// True for a missing column as well, so a False result guarantees that the field can be found and
// read.
bool IsNull(TDataSet *Q, const char *Field)
{
    const TField *f = Q->FindField(QLatin1String(Field));
    return !f || f->IsNull();
}

// The second FindField needs no check of its own, because IsNull has already ruled out a missing
// field.
QString DateText(TDataSet *Q, const char *Field)
{
    return IsNull(Q, Field) ? QString() : SysUtils::DateToStr(Q->FindField(QLatin1String(Field))->AsDateTime());
}

// Always writes a point as the decimal separator, whatever the locale. The footer totals rely on
// this, since they parse these texts back into numbers: 12.5 gives "$12.50", and -3 gives
// "$-3.00".
QString Money(double Value)
{
    return QString::asprintf("$%.2f", Value);
}

// A value with the definition's decimal places ("0", or "0." and one "0" per place).
QString WithDecimals(double Value, int Places)
{
    // With 2 places 1.5 gives "1.50"; zero or negative places fall back to whole numbers.
    return SysUtils::FormatFloat(Places > 0 ? S("0.") + QString(Places, QLatin1Char('0')) : S("0"), Value);
}

QFont Bold()
{
    QFont f(S("Arial"), 8);
    f.setBold(true);
    return f;
}

} // namespace

namespace AnimalDetailsReport {

// The caption also decides whether the status date is printed at all: for a status without one the
// result is empty, and the Details band then leaves the date blank too.
QString StatusDateCaption(int Status)
{
    switch (Status) {
    case 1:
        return S("Agisted on");
    case 2:
        return S("Transfered on");
    case 3:
        return S("Died on");
    case 4:
        return S("Rationed on");
    case 5:
        return S("Lost on");
    case 6:
    case 7:
        return S("Sold on");
    default:
        return {};
    }
}

// Replaces the stored comment with a text chosen by the operation. The stored comment matters only
// for operation 1154, where it holds a code: "6" gives "Lost (Alter Mob Number)", and a code other
// than 0, 6 or 7 gives an empty text. For the other operations it is ignored, and an operation not
// listed here prints nothing.
QString MovementComment(int OperationID, const QString &Comment)
{
    switch (OperationID) {
    case 1154:
        return Comment == QLatin1String("0")   ? S("Add (Alter Mob Number)")
               : Comment == QLatin1String("6") ? S("Lost (Alter Mob Number)")
               : Comment == QLatin1String("7") ? S("Found (Alter Mob Number)")
                                               : QString();
    case 1160:
        return S("Sold");
    case 1161:
        return S("Purchased");
    case 1162:
        return S("Birth");
    case 1165:
        return S("Transfered In");
    case 1166:
        return S("Transfered Out");
    case 1172:
        return S("Agisted Away");
    case 1173:
        return S("Agisted Return");
    case 1176:
        return S("Split/Join to Stock Class");
    default:
        return {};
    }
}

} // namespace AnimalDetailsReport

// Lays out what does not depend on the animal and installs the print callbacks; no query is opened
// here. The callbacks read Qry, FBirthDate and Sections at print time, so they see whatever
// Prepare has put there by then.
TfmSARep_AnimalDetails::TfmSARep_AnimalDetails() : T_StdListingForm(S("Individual Animal Report"))
{
    AnimalListReports::OneAnimalPage(*this);
    // The animal: captions and values in three columns.
    Details->SetHeight(96);
    // Left is the column's offset and Row the line within the band. A caption sits at Left and its
    // value 104 further right, both at 2 + 18 * Row: "Tattoo:" (340, row 2) has its caption at 340
    // and its value at 444, at height 38. Field is the dataset column and also forms the label
    // names.
    const struct {
        const char *Caption, *Field;
        int Left, Row;
    } fields[] = {{"Visual ID:", "VisualID", 0, 0},        {"Nickname:", "NickName", 0, 1},
                  {"Electronic ID:", "ElectronicID", 0, 2}, {"Other ID:", "OtherID", 0, 3},
                  {"Date of Birth:", "BirthDate", 340, 0},  {"NLIS ID:", "NLISID", 340, 1},
                  {"Tattoo:", "Tattoo", 340, 2},            {"Mob Code:", "MobCode", 680, 0},
                  {"Paddock:", "Pdk", 680, 1}};
    for (const auto &f : fields) {
        AddLabel(Details, S("lbl") + QLatin1String(f.Field), QLatin1String(f.Caption), f.Left, 2 + 18 * f.Row, 100)
            ->SetFont(Bold());
        AddDBText(Details, S("txt") + QLatin1String(f.Field), QLatin1String(f.Field), f.Left + 104, 2 + 18 * f.Row, 220);
    }
    // For values that cannot be bound straight to a field: it places caption and value on the same
    // grid as above and returns the empty value label, which BeforePrint fills in.
    const auto computed = [this](const char *Name, const char *Caption, int Left, int Row) {
        AddLabel(Details, S("lbl") + QLatin1String(Name), QLatin1String(Caption), Left, 2 + 18 * Row, 100)->SetFont(Bold());
        return AddLabel(Details, QLatin1String(Name), QString(), Left + 104, 2 + 18 * Row, 220);
    };
    lblSex = computed("Sex", "Sex:", 340, 3);
    lblAge = computed("AgeInYears", "Age In Years:", 680, 2);
    lblAgeDays = computed("AgeInDays", "Age In Days:", 680, 3);
    lblStatus = computed("Status", "Status:", 0, 4);
    // Placed by hand because the caption itself changes with the status. The numbers match the
    // grid: second column, row 4, so the top is 2 + 18 * 4 = 74 and the value starts at 340 + 104
    // = 444.
    lblStatusDateCaption = AddLabel(Details, S("lblStatusDateCaption"), QString(), 340, 74, 100);
    lblStatusDateCaption->SetFont(Bold());
    lblStatusDate = AddLabel(Details, S("StatusDate"), QString(), 444, 74, 220);

    // Tied to Details as its child, so it is printed along with that band; BandWriter never prints
    // it by name. Prepare switches it off when the parents are not wanted.
    ParentsBand = new TQRChildBand(&QR, S("ParentsBand"));
    ParentsBand->SetParentBand(Details);
    ParentsBand->SetHeight(60);
    AddLabel(ParentsBand, S("lblParents"), S("Parent Details"), 0, 2, 200)->SetFont(Bold());
    const char *const parentCaptions[] = {"Visual ID", "Electronic ID", "Nickname", "Tattoo"};
    for (int c = 0; c < 4; ++c)
        AddLabel(ParentsBand, S("lblParent%1").arg(c), QLatin1String(parentCaptions[c]), 80 + 200 * c, 20, 190)
            ->SetFont(Bold());
    const char *sire[] = {"SireVID", "SireEID", "SireNickname", "SireTattoo"};
    const char *dam[] = {"DamVID", "DamEID", "DamNickname", "DamTattoo"};
    AddLabel(ParentsBand, S("lblSire"), S("Sire:"), 0, 38, 76)->SetFont(Bold());
    AddLabel(ParentsBand, S("lblDam"), S("Dam:"), 0, 56, 76)->SetFont(Bold());
    ParentsBand->SetHeight(76);
    // The sire's and the dam's fields are listed in the same order as the captions, so index i is
    // the same column in all three lists; a new column has to be added to each of them.
    for (int i = 0; i < 4; ++i) {
        AddDBText(ParentsBand, S("txt") + QLatin1String(sire[i]), QLatin1String(sire[i]), 80 + 200 * i, 38, 190);
        AddDBText(ParentsBand, S("txt") + QLatin1String(dam[i]), QLatin1String(dam[i]), 80 + 200 * i, 56, 190);
    }

    // Runs when Details is about to print and fills the labels whose texts are worked out from the
    // animal's row. Qry must still be open at this point.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        // A null status reads as 0, which has no date caption, so both status date labels stay
        // empty.
        const int status = int(Number(Qry, "Status"));
        lblSex->SetCaption(AnimalCodes::SexCodeToText(Text(Qry, "Sex")));
        lblAge->SetCaption(QString::asprintf("%.1f", Number(Qry, "Age")));
        // Both times of day are cut off before subtracting, so the age counts calendar days: born
        // at 45000.75 and printed at 45010.25 gives 10, where truncating the difference of 9.5
        // would give 9. A birth date of 0 means none is known and leaves the label empty.
        lblAgeDays->SetCaption(FBirthDate > 0 ? QString::number(qint64(std::trunc(double(dbUtil::GetCurrentDateTime()))) -
                                                                qint64(std::trunc(double(FBirthDate))))
                                              : QString());
        lblStatus->SetCaption(AnimalCodes::AnimalStatusText(status));
        const QString caption = AnimalDetailsReport::StatusDateCaption(status);
        lblStatusDateCaption->SetCaption(caption);
        // Follows the caption, so a stored StatusDate is not shown without words that explain it.
        lblStatusDate->SetCaption(caption.isEmpty() ? QString() : DateText(Qry, "StatusDate"));
    };
    // The animal, then each section asked for, line by line.
    QR.BandWriter = [this](TQuickRep *) {
        // Printing Details fires BeforePrint, which fills the computed labels first.
        QR.PrintBand(Details);
        for (TSection &s : Sections) {
            // Nothing is left to bind, as the identifiers are already in the SQL text. The query
            // belongs to this pass of the loop and is released before the next section opens its
            // own.
            std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(s.SQL, {});
            // Printed before any row is read, so a section without records still shows its title
            // and column captions.
            QR.PrintBand(s.Header);
            // Keeps the printed texts of the section, because the footer is calculated from them
            // and not from the dataset.
            QList<QStringList> rows;
            for (q->First(); !q->Eof(); q->Next()) {
                const QStringList cells = s.Cells(q.get());
                // One set of labels serves every row, so the captions must be set before the band
                // is printed. value(c) gives an empty text past the end of the list, so a short
                // row blanks the remaining cells and does not repeat the previous row's.
                for (int c = 0; c < s.LineLabels.size(); ++c)
                    s.LineLabels[c]->SetCaption(cells.value(c));
                QR.PrintBand(s.Line);
                rows << cells;
            }
            // Only sections that were given a Totals function have a footer; with no rows it still
            // prints, with sums of $0.00.
            if (s.Footer) {
                const QStringList totals = s.Totals(rows);
                for (int c = 0; c < s.FooterLabels.size(); ++c)
                    s.FooterLabels[c]->SetCaption(totals.value(c));
                QR.PrintBand(s.Footer);
            }
        }
    };
}

TfmSARep_AnimalDetails::~TfmSARep_AnimalDetails() = default;

// Builds the bands of one listing and queues it for printing. Cells turns the current row into
// texts in the order of Captions; Totals, when given, turns all the rows into the footer's texts.
// Both run after Prepare has returned, so they must hold copies of what they need and no
// references to its locals.
void TfmSARep_AnimalDetails::AddSection(const QString &Name, const QStringList &Captions, const QList<int> &Widths,
                                        const QString &SQL, std::function<QStringList(TDataSet *)> Cells,
                                        std::function<QStringList(const QList<QStringList> &)> Totals)
{
    TSection Section;
    Section.Name = Name;
    Section.Captions = Captions;
    Section.Widths = Widths;
    Section.SQL = SQL;
    Section.Cells = std::move(Cells);
    Section.Totals = std::move(Totals);
    const QString name = Name;
    // Used to build the band and label names, so spaces, ampersands and brackets are dropped:
    // "Traits (Single)" becomes "TraitsSingle", and its first cell is named "TraitsSingle0". Two
    // sections whose titles differ only in those characters would share names.
    const QString key = QString(name).remove(QLatin1Char(' ')).remove(QLatin1Char('&')).remove(QLatin1Char('('))
                            .remove(QLatin1Char(')'));
    Section.Header = new TQRBand(&QR, rbSubDetail, S("hdr") + key);
    Section.Header->SetHeight(40);
    AddLabel(Section.Header, S("lbl") + key, name, 0, 4, 400)->SetFont(Bold());
    Section.Line = new TQRBand(&QR, rbSubDetail, S("row") + key);
    Section.Line->SetHeight(17);
    int left = 0;
    for (int c = 0; c < Section.Captions.size(); ++c) {
        // A column without a width gets 120. Each label is 4 narrower than its column to keep a
        // gap: widths 100, 100, 100, 400 put the columns at 0, 100, 200 and 300, with the last
        // label 396 wide.
        const int width = Section.Widths.value(c, 120);
        AddLabel(Section.Header, S("cap%1%2").arg(key).arg(c), Section.Captions[c], left, 22, width - 4)->SetFont(Bold());
        TQRLabel *cell = AddLabel(Section.Line, S("%1%2").arg(key).arg(c), QString(), left, 0, width - 4);
        Section.LineLabels << cell;
        if (Section.Totals) {
            // The footer band is created with the first column and reused for the others, so every
            // column gets a total label even when its total stays empty.
            if (!Section.Footer) {
                Section.Footer = new TQRBand(&QR, rbSubDetail, S("ftr") + key);
                Section.Footer->SetHeight(20);
            }
            TQRLabel *total = AddLabel(Section.Footer, S("tot%1%2").arg(key).arg(c), QString(), left, 2, width - 4);
            total->SetFont(Bold());
            Section.FooterLabels << total;
        }
        left += width;
    }
    // Stores a copy, so this has to come last: labels added to the local Section afterwards would
    // not reach the queued one.
    Sections << Section;
}

// Opens the animal's row and queues the sections asked for; the order of the blocks below is the
// order on paper. Call it once per form, since AddSection only appends and a second call would
// print the sections twice.
void TfmSARep_AnimalDetails::Prepare(int AnimalID, const TSARepPara &O)
{
    const int client = AppContext::CurrentClientID;
    const QString id = QString::number(AnimalID), cl = QString::number(client);
    Qry->SetSQL(S("SELECT * FROM SA_AllAnimalsDetails WHERE (AnimalID = ") + id + S(" and SA_AllAnimalsDetails.ClientID =") +
                cl + S(")"));
    Qry->Open();
    // 0 stands for an unknown birth date, both in the Details band and in the weights section.
    FBirthDate = IsNull(Qry, "BirthDate") ? 0 : Qry->FieldByName(S("BirthDate"))->AsDateTime();
    ParentsBand->SetEnabled(O.ShowParents);
    // A local copy for the weights lambda to capture by value, as that lambda runs during
    // printing.
    const TDateTime born = FBirthDate;

    if (O.ShowWeights)
        AddSection(S("Weights"), {S("Date"), S("Age In Days"), S("Weight (Kg)"), S("Comment")}, {100, 100, 100, 400},
                    S("SELECT AnimalID, TheDate, Weight, Comment FROM SA_WeightRecs WHERE (AnimalID=") + id +
                        S(" and SA_WeightRecs.ClientID =") + cl + S(") ORDER BY TheDate"),
                    [born](TDataSet *q) {
                        // The age on the day of weighing, in whole days: born 45000.0 and weighed
                        // at 45100.6 gives 100. It is blank without a birth date.
                        const double day = Number(q, "TheDate");
                        return QStringList{DateText(q, "TheDate"),
                                           born > 0 ? QString::number(qint64(std::trunc(day)) - qint64(std::trunc(double(born))))
                                                    : QString(),
                                           Text(q, "Weight"), Text(q, "Comment")};
                    });
    // Builds the SQL of a trait section; Letter picks the CreateType, "S" for single and "M" for
    // multiple traits. One bracket opened after WHERE stays open until the breed plan part closes
    // it, so Condition ends up inside the same bracket. Condition and OrderBy come without their
    // leading keywords.
    const auto traits = [&](const char *Letter, bool BreedPlan, bool Other, const QString &Condition,
                            const QString &OrderBy) {
        QString sql = S("SELECT SA_TraitRecs.*, SA_TraitList.TraitLongName, SA_TraitList.TraitType, SA_TraitList.Unit FROM "
                        "SA_TraitRecs INNER JOIN SA_TraitList ON SA_TraitRecs.TraitID = SA_TraitList.TraitID WHERE "
                        "(((SA_TraitList.CreateType)=\"") +
                      QLatin1String(Letter) + S("\") and ((SA_TraitRecs.AnimalID)=") + id +
                      S(" and SA_TraitRecs.ClientID =") + cl + S(")");
        if (!Condition.isEmpty())
            sql += S(" and ") + Condition;
        // With both kinds wanted there is no filter and only the bracket is closed. With BreedPlan
        // alone just the breed plan traits remain; every other combination, both off included,
        // lists the traits that are not breed plan ones.
        sql += BreedPlan && Other ? S(")")
               : BreedPlan        ? S(" and ((SA_TraitList.IsBreedPlan)=True))")
                                  : S(" and ((SA_TraitList.IsBreedPlan)=False))");
        if (!OrderBy.isEmpty())
            sql += S(" ORDER BY ") + OrderBy;
        return sql;
    };
    // Shared by both trait sections. The value sits in a different column depending on the trait's
    // type, so the type is worked out first and only that column is read.
    const auto traitCells = [](TDataSet *q) {
        QString value;
        switch (TraitObjects::TraitTypeIndex(0, Text(q, "TraitType"))) {
        case 0:
            // The unit follows the number directly, without a space.
            value = Text(q, "Rate") + Text(q, "Unit");
            break;
        case 3:
            // A null Boolean reads as 0 and so prints the same as False.
            value = AnimalCodes::YesNoText(Number(q, "Boolean") != 0);
            break;
        case 4:
            value = DateText(q, "Date");
            break;
        default:
            value = Text(q, "TextValue");
            break;
        }
        return QStringList{Text(q, "TraitLongName"), DateText(q, "TheDate"), value, Text(q, "Comment")};
    };
    if (O.ShowSingleTraits)
        AddSection(S("Traits (Single)"), {S("Trait"), S("Date"), S("Value"), S("Comment")}, {200, 100, 150, 350},
                    traits("S", O.SingleBreedPlan, O.SingleOther, QString(), O.SingleOrderBy), traitCells);
    if (O.ShowMultipleTraits)
        AddSection(S("Traits (Multiple)"), {S("Trait"), S("Date"), S("Value"), S("Comment")}, {200, 100, 150, 350},
                    traits("M", O.MultipleBreedPlan, O.MultipleOther, O.MultipleCondition, O.MultipleOrderBy), traitCells);
    if (O.ShowMatings) {
        // Taken from the animal's open row, because the sex decides from which side the matings
        // are read. With a sex other than M, N or F no matings section is added.
        const QString sex = Text(Qry, "Sex");
        // The animal is looked up among the sires. Dams are left-joined, so each dam of the job
        // gives a row, and a job without dams still appears with an empty Dam Visual ID.
        if (sex == QLatin1String("M") || sex == QLatin1String("N"))
            AddSection(S("Matings"), {S("Date"), S("Dam Visual ID"), S("Sire Out Date"), S("Mating Type"), S("Reproductive Season")},
                        {100, 150, 100, 100, 200},
                        S("SELECT SA_MatingSires.AnimalID, SA_MatingSires.ClientID, LS_MobRecs.TheDate, LS_MatingSeasons.MatingSeason, "
                          "SA_MatingSires.MatingType, SA_AllAnimals.VisualID AS [DamVID], SA_MatingSires.OutDate, "
                          "ls_mobRecs.MatingGroup FROM (((LS_MobRecs LEFT JOIN LS_MatingSeasons ON (LS_MobRecs.MatingID = "
                          "LS_MatingSeasons.MatingID)) LEFT JOIN SA_MatingDams ON (LS_MobRecs.ClientID = SA_MatingDams.ClientID) "
                          "AND (LS_MobRecs.JobNo = SA_MatingDams.JobNo)) INNER JOIN SA_MatingSires ON (LS_MobRecs.ClientID = "
                          "SA_MatingSires.ClientID) AND (LS_MobRecs.JobNo = SA_MatingSires.JobNo)) LEFT JOIN SA_AllAnimals ON "
                          "(SA_MatingDams.ClientID = SA_AllAnimals.ClientID) AND (SA_MatingDams.AnimalID = SA_AllAnimals.AnimalID)") +
                            S(" WHERE (SA_MatingSires.AnimalID = %1) AND (SA_MatingSires.ClientID = %2) ORDER BY TheDate DESC").arg(id, cl),
                        [](TDataSet *q) {
                            return QStringList{DateText(q, "TheDate"), Text(q, "DamVID"), DateText(q, "OutDate"),
                                               Text(q, "MatingType"), Text(q, "MatingSeason")};
                        });
        else if (sex == QLatin1String("F"))
            AddSection(S("Matings"), {S("Date"), S("Sire Visual ID"), S("Mating Type"), S("Sire Out Date"), S("Reproductive Season")},
                        {100, 150, 100, 100, 200},
                        S("SELECT SA_MatingDams.AnimalID, SA_MatingDams.ClientID, LS_MobRecs.TheDate, LS_MatingSeasons.MatingSeason , "
                          "SA_MatingDams.MatingType , SA_AllAnimals.VisualID AS [SireVID], SA_MatingSires.OutDate, "
                          "ls_mobRecs.MatingGroup FROM (((LS_MobRecs LEFT JOIN LS_MatingSeasons ON (LS_MobRecs.MatingID = "
                          "LS_MatingSeasons.MatingID)) INNER JOIN SA_MatingDams ON (LS_MobRecs.JobNo = SA_MatingDams.JobNo) AND "
                          "(LS_MobRecs.ClientID = SA_MatingDams.ClientID)) LEFT JOIN SA_MatingSires ON (LS_MobRecs.JobNo = "
                          "SA_MatingSires.JobNo) AND (LS_MobRecs.ClientID = SA_MatingSires.ClientID)) LEFT JOIN SA_AllAnimals ON "
                          "(SA_MatingSires.AnimalID = SA_AllAnimals.AnimalID) AND (SA_MatingSires.ClientID = SA_AllAnimals.ClientID)") +
                            S(" WHERE (SA_MatingDams.AnimalID = %1) AND (SA_MatingDams.ClientID = %2) ORDER BY TheDate DESC").arg(id, cl),
                        [](TDataSet *q) {
                            // The order differs from the sire's listing: here the mating type
                            // comes before the sire's out date, to match this section's captions.
                            return QStringList{DateText(q, "TheDate"), Text(q, "SireVID"), Text(q, "MatingType"),
                                               DateText(q, "OutDate"), Text(q, "MatingSeason")};
                        });
    }
    if (O.ShowProgeny) {
        // Read once here and copied into the lambda, so the setting is not fetched again for each
        // offspring.
        const int birthWeight = ConfigFiler::GetConfigInteger(3, S("SA_WeightBirths"), 0);
        AddSection(S("Progeny"),
                    {S("Visual ID"), S("Nickname"), S("Age (Yrs)"), S("Birth Weight (Kg)"), S("Sex"), S("Status"),
                     S("Mob Code"), S("Paddock")},
                    {110, 130, 70, 100, 70, 110, 110, 130},
                    S("SELECT * FROM SA_AllAnimalsDetails WHERE ((SireAID = %1) OR (DamAID = %1)) AND (ClientID = %2) ORDER BY "
                      "VisualID")
                        .arg(id, cl),
                    [birthWeight](TDataSet *q) {
                        // A birth weight stored with the offspring wins. Only when it is null is
                        // the weight looked up by animal and the configured birth weight type,
                        // which costs an extra call for that row.
                        const double weight = IsNull(q, "BirthWeight")
                                                  ? TraitObjects::GetAnimalWeight(int(Number(q, "AnimalID")), birthWeight)
                                                  : Number(q, "BirthWeight");
                        return QStringList{Text(q, "VisualID"), Text(q, "NickName"), QString::asprintf("%.1f", Number(q, "Age")),
                                           QString::asprintf("%.1f", weight), AnimalCodes::SexCodeToText(Text(q, "Sex")),
                                           AnimalCodes::AnimalStatusText(int(Number(q, "Status"))), Text(q, "MobCode"),
                                           Text(q, "Pdk")};
                    });
    }
    // Lists only movements with a job number above 0, ordered by that number and not by date.
    if (O.ShowMovements)
        AddSection(S("Movements"), {S("Date"), S("From Mob"), S("From Paddock"), S("To Mob"), S("To Paddock"), S("Comment")},
                    {100, 130, 150, 130, 150, 200},
                    S("SELECT * FROM SA_Movements WHERE (SA_Movements.JobNo > 0) AND (SA_Movements.AnimalID =") + id +
                        S(") AND (SA_Movements.ClientID = ") + cl + S(") ORDER BY SA_Movements.JobNo") +
                        (O.MovementsDescending ? S(" DESC") : QString()),
                    [](TDataSet *q) {
                        return QStringList{DateText(q, "TheDate"), Text(q, "FromMob"), Text(q, "FromPdk"), Text(q, "ToMob"),
                                           Text(q, "ToPdk"),
                                           AnimalDetailsReport::MovementComment(int(Number(q, "OperationID")), Text(q, "Comment"))};
                    });
    // Makes a footer with sums in the given columns and empty texts elsewhere. It parses the
    // printed cells: the dollar sign goes, then everything from the slash on, so "$2.50/Head"
    // counts as 2.5 and "$1.20" as 1.2. The sums thus add amounts already rounded to cents: three
    // costs of 0.333 print as $0.33 each and total $0.99. Count must be at least 1 and greater
    // than every index in Columns.
    const auto costs = [](const QList<QStringList> &Rows, QList<int> Columns, int Count) {
        QStringList totals(Count);
        totals[0] = S("Total :");
        for (int c : Columns) {
            double sum = 0;
            for (const QStringList &r : Rows)
                sum += QString(r.value(c)).remove(QLatin1Char('$')).section(QLatin1Char('/'), 0, 0).toDouble();
            totals[c] = Money(sum);
        }
        return totals;
    };
    if (O.ShowSuppFeed) {
        QString sql = S("SELECT * FROM SA_SuppFeed WHERE (SA_SuppFeed.AnimalID=%1) AND (SA_SuppFeed.ClientID=%2)").arg(id, cl);
        // The joining keyword is added here, so the option holds only the bare condition, and an
        // empty one leaves the listing unfiltered.
        if (!O.SuppFeedCondition.isEmpty())
            sql += S(" AND ") + O.SuppFeedCondition;
        if (!O.SuppFeedOrderBy.isEmpty())
            sql += S(" ORDER BY ") + O.SuppFeedOrderBy;
        AddSection(S("Supplementary Feedings"),
                    {S("Consumable"), S("Method"), S("Date"), S("Rate/Head"), S("Labour Cost"), S("Feed Cost"), S("Total Cost")},
                    {170, 120, 90, 100, 100, 100, 100}, sql,
                    [](TDataSet *q) {
                        return QStringList{Text(q, "Consumable"), Text(q, "Method"), DateText(q, "TheDate"),
                                           QString::asprintf("%.2f", Number(q, "RateHd")) + Text(q, "Unit"),
                                           Money(Number(q, "LabourCost")), Money(Number(q, "FeedCost")),
                                           Money(Number(q, "TotalCost"))};
                    },
                    [costs](const QList<QStringList> &Rows) { return costs(Rows, {4, 5, 6}, 7); });
    }
    if (O.ShowVetTasks) {
        QString sql = S("SELECT * FROM SA_VetManuTask WHERE (SA_VetManuTask.AnimalID=%1) AND (SA_VetManuTask.ClientID=%2)").arg(id, cl);
        if (!O.VetTaskCondition.isEmpty())
            sql += S(" and ") + O.VetTaskCondition;
        if (!O.VetTaskOrderBy.isEmpty())
            sql += S(" ORDER BY ") + O.VetTaskOrderBy;
        AddSection(S("Veterinary & Manual Task"),
                    {S("Consumable"), S("Method"), S("Date"), S("Rate/Head"), S("Labour Cost"), S("Unit Cost"), S("Total Cost"),
                     S("Activity")},
                    {150, 110, 90, 90, 90, 100, 90, 150}, sql,
                    [](TDataSet *q) {
                        // A unit of "?" is printed as a price per head, "$2.50/Head"; any other
                        // unit follows the slash, so 3 with "mL" gives "$3.00/mL". The slash
                        // matters to the footer, which cuts the text there before adding it up.
                        const QString unit = Text(q, "Unit");
                        return QStringList{Text(q, "Consumable"), Text(q, "Method"), DateText(q, "TheDate"),
                                           QString::asprintf("%.2f", Number(q, "RateHd")) + unit,
                                           Money(Number(q, "LabourCost")),
                                           unit == QLatin1String("?")
                                               ? QString::asprintf("$%.2f/Head", Number(q, "UnitCost"))
                                               : QString::asprintf("$%.2f/", Number(q, "UnitCost")) + unit,
                                           Money(Number(q, "TotalCost")), Text(q, "Activity")};
                    },
                    [costs](const QList<QStringList> &Rows) { return costs(Rows, {4, 5, 6}, 8); });
    }
    // Breeds are left-joined, so a record stored without a breed is still listed, with an empty
    // Primary Breed.
    if (O.ShowBreedValues)
        AddSection(S("Breeding Values"), {S("Date"), S("Trait"), S("Value"), S("Primary Breed"), S("% Accuracy"), S("Comment")},
                    {100, 200, 90, 150, 90, 250},
                    S("SELECT SA_BreedValues.LongName, SA_BreedValues.DecimalPlaces, SA_BreedValueRecs.TheDate, "
                      "SA_BreedValueRecs.Rate, SA_BreedValueRecs.Comment, SA_BreedValueRecs.Accuracy, QV_Breeds.Breed FROM "
                      "(SA_BreedValueRecs INNER JOIN SA_BreedValues ON SA_BreedValues.BreedValueID = "
                      "SA_BreedValueRecs.BreedValueID) LEFT JOIN QV_Breeds ON QV_Breeds.BreedID = SA_BreedValueRecs.BreedID "
                      "WHERE (SA_BreedValueRecs.AnimalID = ") +
                        id + S(") AND (SA_BreedValueRecs.ClientID = ") + cl + S(") ORDER BY SA_BreedValueRecs.TheDate DESC"),
                    [](TDataSet *q) {
                        // A null or negative accuracy prints as blank, while a real 0 prints as
                        // "0".
                        const double accuracy = Number(q, "Accuracy");
                        return QStringList{DateText(q, "TheDate"), Text(q, "LongName"),
                                           WithDecimals(Number(q, "Rate"), int(Number(q, "DecimalPlaces"))),
                                           Text(q, "Breed"),
                                           IsNull(q, "Accuracy") || accuracy < 0 ? QString() : SysUtils::FormatFloat(S("0"), accuracy),
                                           Text(q, "Comment")};
                    });
    if (O.ShowBreedIndexes)
        AddSection(S("Breeding Indexes"), {S("Breed Index"), S("Last Date"), S("Value"), S("Comment")}, {200, 100, 100, 350},
                    S("SELECT SA_BreedIndexesRecs.LastDate, SA_BreedIndexesRecs.IndexValue, SA_BreedIndexesRecs.Comment, "
                      "SA_BreedIndexes.LongName, SA_BreedIndexes.DecimalPlaces FROM SA_BreedIndexesRecs INNER JOIN "
                      "SA_BreedIndexes ON SA_BreedIndexes.BreedIndexID = SA_BreedIndexesRecs.BreedIndexID WHERE "
                      "(SA_BreedIndexesRecs.AnimalID = ") +
                        id + S(") AND (SA_BreedIndexesRecs.ClientID = ") + cl + S(") ORDER BY SA_BreedIndexesRecs.LastDate DESC"),
                    [](TDataSet *q) {
                        // A null index value is left blank; passed through Number it would look
                        // like a real zero.
                        return QStringList{Text(q, "LongName"), DateText(q, "LastDate"),
                                           IsNull(q, "IndexValue") ? QString()
                                                                   : WithDecimals(Number(q, "IndexValue"), int(Number(q, "DecimalPlaces"))),
                                           Text(q, "Comment")};
                    });
    // The inner join to LS_MobRecs supplies the test's date, so a test whose job has no record
    // there is not listed. DISTINCT folds rows that are equal in all selected columns into one.
    // The cells read the birth group by its alias PBG, so the alias and the cell must change
    // together.
    if (O.ShowPregTests)
        AddSection(S("Pregnancy Tests"),
                    {S("Date"), S("Reproductive Season"), S("Pregnant?"), S("Embryos"), S("Predicted Birth Group"),
                     S("Predicted Birth Date")},
                    {100, 200, 90, 90, 150, 150},
                    S("SELECT DISTINCT LS_MobRecs.ClientID, LS_MobRecs.TheDate, SA_PregTests.Embryo, SA_PregTests.Pregnant, "
                      "SA_PregTests.AnimalID, SA_PregTests.JobNo, LS_MobRecs.MatingGroup, LS_MatingSeasons.MatingSeason, "
                      "SA_PregTests.PredictedBirthGroup AS [PBG], SA_PregTests.PredictedBirthDate FROM ((((SA_PregTests INNER "
                      "JOIN LS_MobRecs ON SA_PregTests.JobNo = LS_MobRecs.JobNo AND SA_PregTests.ClientID = "
                      "LS_MobRecs.ClientID) LEFT JOIN LS_MatingSeasons ON LS_MobRecs.MatingID = LS_MatingSeasons.MatingID) "
                      "INNER JOIN SA_AllAnimals ON SA_PregTests.AnimalID = SA_AllAnimals.AnimalID  AND SA_PregTests.ClientID "
                      "= SA_AllAnimals.ClientID) LEFT JOIN LS_MobsList ON (LS_MobRecs.MobID = LS_MobsList.MobID) AND "
                      "(LS_MobRecs.ClientID = LS_MobsList.ClientID)) LEFT JOIN LS_Categories ON LS_MobsList.CatID = "
                      "LS_Categories.CatID WHERE SA_PregTests.AnimalID = %1  AND LS_MobRecs.ClientID = %2 ORDER BY "
                      "LS_MobRecs.TheDate DESC")
                        .arg(id, cl),
                    [](TDataSet *q) {
                        return QStringList{DateText(q, "TheDate"), Text(q, "MatingSeason"),
                                           AnimalCodes::YesNoText(Number(q, "Pregnant") != 0), Text(q, "Embryo"), Text(q, "PBG"),
                                           DateText(q, "PredictedBirthDate")};
                    });
}

namespace AnimalDetailsReport {

// Creates the form, prepares it and shows the preview.
void ShowAnimalDetailsReport(int AnimalID, const TSARepPara &Options)
{
    auto form = T_StdListingForm::Create<TfmSARep_AnimalDetails>();
    {
        // The busy cursor covers the preparation only and is gone before the preview opens. The
        // guard puts it back even when Prepare throws.
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
        form->QRTitle->SetCaption(form->Caption());
        form->Prepare(AnimalID, Options);
    }
    // Declared after the form, so it runs before the form is destroyed, and only once Preview has
    // returned and the animal's row is no longer needed.
    const auto close = qScopeGuard([&] { form->Qry->Close(); });
    form->QR.Preview();
}

} // namespace AnimalDetailsReport
