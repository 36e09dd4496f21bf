/*
 * Builds and previews the mating, offspring percentage and pregnancy listings, and runs the dialog
 * that chooses among them. The dialog turns the chosen entry and date range into SQL and a title
 * suffix, then calls a run routine, which creates the matching form and hands it on for preview.
 * The listings lay out their columns and groups in FormCreate, filter rows as the query is read,
 * and work out in BeforePrint handlers the figures that no field supplies. Those handlers share
 * running totals held in the form, so they depend on the print order of group header, details,
 * footer. The ByMobs flag swaps the grouping and columns, and the SQL has to suit it.
 */
#include "vek/lsreports/forms/MatingReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovcont/ovTreeView.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>

using namespace Matings;

namespace {

// A field that is absent from the query or null reads as 0, so callers can ask for a field without
// testing for it first; the price is that a misspelt field name also gives 0 instead of an error.
double Value(TDataSet *Q, const char *Field)
{
    TField *f = Q->FindField(QString::fromLatin1(Field));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Text counterpart of Value: an absent or null field gives an empty string.
QString Text(TDataSet *Q, const char *Field)
{
    TField *f = Q->FindField(QString::fromLatin1(Field));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The field names are matched against the user's chosen areas and items, so a listing's SQL has to
// return Farm, Pdk and Category under these names.
bool AreaAndCategory(TDataSet *DataSet)
{
    return ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Farm;Pdk;Category"));
}

// The farm's own word for a paddock, or "Paddock" when none is set, so headings and the story text
// are never left without a noun.
QString PaddockTerm()
{
    const QString p = Global::FarmPaddockTerms().Paddock;
    return p.isEmpty() ? QStringLiteral("Paddock") : p;
}

// The label starts empty because its caption is set when the band prints. Each call also sets the
// band height to 22, so adding several labels to one band leaves the same height.
TQRLabel *FooterLabel(TQRCustomBand *Band, const QString &Name, int Left, int Width)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Band, Name, QString(), Left, 3, Width);
    l->SetAlignment(taRightJustify);
    Band->SetHeight(22);
    return l;
}

const QString kWhole = QStringLiteral("#######");

} // namespace

// ---- TMatedMobsForm

TMatedMobsForm::TMatedMobsForm(bool AByMobs)
    : TTreatListing(QStringLiteral("Mated Mobs Report"), Treatments::tlMobs, Treatments::tmTreatments, true, false),
      ByMobs(AByMobs)
{
    // The chosen paddocks and categories; off the yards, only the farms the user's farm filter includes.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        // A row must pass the area and category choice first. After that a PdkID of -1 is let
        // through without the farm test, while other rows need an included farm. A null PdkID
        // reads as 0 through Value, so it takes the farm test too.
        Accept = AreaAndCategory(DataSet) &&
                 (int(Value(DataSet, "PdkID")) == -1 || FarmFilterServices::IsFarmIncluded(Text(DataSet, "Farm")));
    };
}

// The base lays out the standard bands first; the columns, the groups and the sires band are then
// added to them. The Details handler installed at the end gathers the sires that the child band
// prints straight after it.
void TMatedMobsForm::FormCreate()
{
    TTreatListing::FormCreate();
    QList<TColumn> cols = {{QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 80},
                           {QStringLiteral("Category"), QStringLiteral("Category"), QStringLiteral("Category"), {}, 150,
                            true},
                           {QStringLiteral("MobCode"), QStringLiteral("Mob Code"), QStringLiteral("MobCode"), {}, 120},
                           {QStringLiteral("Group"), QStringLiteral("Group Description"), QStringLiteral("Group"), {},
                            180, true},
                           {QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("Tally"), kWhole, 60},
                           {QStringLiteral("SireTally"), QStringLiteral("Sire Tally"), QString(), {}, 70},
                           {QStringLiteral("Gap"), QString(), QString(), {}, 10},
                           {QStringLiteral("Due"), QStringLiteral("Due Date"), QStringLiteral("Due"), {}, 90}};
    // Category, mob code and group move to the group headings here, so farm and paddock take their
    // place. The removal must come first: it drops MobCode and shifts Group from index 3 to 2, so
    // that the two assignments overwrite Category and Group. Without it Group would stay as a
    // column beside its own heading.
    if (ByMobs) {
        cols.removeAt(2);
        cols[1] = {QStringLiteral("Farm"), QStringLiteral("Farm"), QStringLiteral("Farm"), {}, 150, true};
        cols[2] = {QStringLiteral("Pdk"), PaddockTerm(), QStringLiteral("Pdk"), {}, 180, true};
    }
    AddColumns(cols);
    // The sire tally has no field of its own. Its column is still added to get a heading and a
    // place; the text made for it is switched off and a label is put at the same left and width,
    // to be filled for each line.
    const auto sire = FColumns.value(QStringLiteral("SireTally"));
    FTexts.value(QStringLiteral("SireTally"))->SetEnabled(false);
    lblSireTally = AddLabel(Details, QStringLiteral("txtSireTally"), QString(), sire.first, 1, sire.second);
    lblSireTally->SetAlignment(taRightJustify);
    if (ByMobs) {
        // The outer group is the category and the inner one the mob within a mating job. JobNo is
        // in the break expression, so two matings of one mob get separate headings and subtotals
        // although the heading shows just the mob code. Rows must arrive in this order or a group
        // would break more than once.
        SetUpGroup(QRGroup2, QStringLiteral("Category"), QStringLiteral("Category :"), QStringLiteral("Category"));
        SetUpGroup(PdkGroup, QStringLiteral("MobCode + JobNo"), QStringLiteral("Mob Code :"), QStringLiteral("MobCode"));
        AddLabel(PdkGroup, QStringLiteral("lblGroupHead"), QStringLiteral("Group :"), 300, 2, 60);
        AddDBText(PdkGroup, QStringLiteral("txtGroupHead"), QStringLiteral("Group"), 362, 2, 300);
    } else {
        SetUpGroup(QRGroup2, QStringLiteral("Farm"), QStringLiteral("Farm :"), QStringLiteral("Farm"));
        SetUpGroup(PdkGroup, QStringLiteral("Pdk + JobNo"), QStringLiteral("Paddock :"), QStringLiteral("Pdk"));
    }
    // The outer group prints no footer; tallies are summed for the inner group alone.
    Footer->SetEnabled(false);
    AddSum(PdkFooter, QStringLiteral("Tally"), QStringLiteral("Sum([Tally])"), kWhole);

    // The sires used under the mating line, when any were recorded.
    auto *sires = new TQRChildBand(&QR, QStringLiteral("SiresBand"));
    // As a child of Details this band prints directly after each mating line, so it can use what
    // the Details handler has just collected.
    sires->SetParentBand(Details);
    sires->SetHeight(40);
    AddLabel(sires, QStringLiteral("lblSiresUsed"), QStringLiteral("Sires Used"), 100, 2, 120);
    memSires = new TQRMemo(sires, QStringLiteral("memSires"));
    memSires->SetBounds(230, 2, 500, 17);
    memSires->SetAutoStretch(true);
    AddLabel(sires, QStringLiteral("lblSireTotals"), QStringLiteral("Sire Totals :"), 100, 21, 120);
    lblSireTotal = AddLabel(sires, QStringLiteral("txtSireTotal"), QString(), 230, 21, 80);
    // The handler already on the band is kept and called first, so replacing BeforePrint adds to
    // the base behaviour instead of losing it. The copy has to be taken before the assignment.
    auto details = Details->BeforePrint;
    Details->BeforePrint = [this, details](TQRCustomBand *Band, bool &PrintBand) {
        details(Band, PrintBand);
        // Cleared for each line, otherwise the sires of the previous mating would be printed again
        // under this one.
        FSires.clear();
        FSireTotal = 0;
        // One query is run for each mating line, bound to that line's job and mob. The unique_ptr
        // releases it when the handler returns.
        const std::unique_ptr<TovQuery> q =
            dbUtil::OpenBoundQuery(SiresSQL(), {{QStringLiteral("j"), int(Value(Qry, "JobNo"))},
                                                {QStringLiteral("m"), int(Value(Qry, "MobID"))}});
        for (; !q->Eof(); q->Next()) {
            FSires << Text(q.get(), "SireMobCode") + QStringLiteral("   ") + Text(q.get(), "SireGroup") +
                          QStringLiteral("   ") + SysUtils::FormatFloat(kWhole, Value(q.get(), "Tally"));
            FSireTotal += Value(q.get(), "Tally");
        }
        // With no sires recorded, the number is worked out from the line's tally and its sire
        // percentage. When sires were recorded the column stays blank, because the band below
        // lists them with their real total.
        lblSireTally->SetCaption(FSires.isEmpty()
                                     ? QString::number(SireTally(Value(Qry, "Tally"), Value(Qry, "Sire Percentage")))
                                     : QString());
    };
    sires->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        // A mating without recorded sires leaves no gap: the band is suppressed. The lines after
        // this still run, which is why the sizes are guarded against an empty list.
        PrintBand = !FSires.isEmpty();
        memSires->SetLines(FSires);
        // Seventeen units a sire: one sire gives 17, three give 51. The max keeps the height at
        // one line for an empty list.
        memSires->SetHeight(17 * std::max<int>(1, FSires.size()));
        lblSireTotal->SetTop(4 + 17 * std::max<int>(1, FSires.size()));
        lblSireTotal->SetCaption(SysUtils::FormatFloat(kWhole, FSireTotal));
    };
}

// ---- TOffspringListing

TOffspringListing::TOffspringListing(bool AByMobs, bool AFull)
    : TTreatListing(QStringLiteral("Offspring Percentages and Numbers Report"), Treatments::tlMobs,
                    Treatments::tmTreatments, AFull, false),
      ByMobs(AByMobs)
{
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) { Accept = AreaAndCategory(DataSet); };
}

// Births come from the query, but mothers need care: several birth lines can refer to the same
// mothers, so FMothers decides how many a line adds. The footers then work from accumulated births
// and mothers, not from the lines' percentages.
void TOffspringListing::FormCreate()
{
    TTreatListing::FormCreate();
    QList<TColumn> cols = {{QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 80},
                           {QStringLiteral("Tally"), QStringLiteral("Births"), QStringLiteral("Tally"), kWhole, 60},
                           {QStringLiteral("Percent"), QStringLiteral(" % "), QString(), {}, 60},
                           {QStringLiteral("Mothers"), QStringLiteral("Mothers Count"), QString(), {}, 90}};
    // The columns show what the headings do not: paddock, farm and offspring when grouped by
    // mothers, the mothers, group and category when grouped by paddock. The key "Mothers2" keeps
    // the name column apart from the "Mothers" count column, since positions are looked up by key.
    if (ByMobs)
        cols << TColumn{QStringLiteral("Pdk"), QStringLiteral("Paddock"), QStringLiteral("Pdk"), {}, 120, true}
             << TColumn{QStringLiteral("Farm"), QStringLiteral("Farm"), QStringLiteral("Farm"), {}, 120, true}
             << TColumn{QStringLiteral("MobCode"), QStringLiteral("Offspring"), QStringLiteral("MobCode"), {}, 150, true};
    else
        cols << TColumn{QStringLiteral("Mothers2"), QStringLiteral("Mothers"), QStringLiteral("Mothers"), {}, 130}
             << TColumn{QStringLiteral("Group"), QStringLiteral("Group Description"), QStringLiteral("Group"), {}, 150,
                        true}
             << TColumn{QStringLiteral("Category"), QStringLiteral("Category"), QStringLiteral("Category"), {}, 130,
                        true};
    AddColumns(cols);
    // Both figures are calculated, so their generated texts are switched off and labels take the
    // same positions.
    for (const char *k : {"Percent", "Mothers"})
        FTexts.value(QLatin1String(k))->SetEnabled(false);
    const auto pc = FColumns.value(QStringLiteral("Percent")), mo = FColumns.value(QStringLiteral("Mothers"));
    lblPercent = AddLabel(Details, QStringLiteral("txtPercent"), QString(), pc.first, 1, pc.second);
    lblMothers = AddLabel(Details, QStringLiteral("txtMothers"), QString(), mo.first, 1, mo.second);
    for (TQRLabel *l : {lblPercent, lblMothers})
        l->SetAlignment(taRightJustify);
    if (ByMobs) {
        SetUpGroup(QRGroup2, QStringLiteral("Category"), QStringLiteral("Category :"), QStringLiteral("Category"));
        SetUpGroup(PdkGroup, QStringLiteral("Mothers"), QStringLiteral("Mothers :"), QStringLiteral("Group"));
        AddDBText(PdkGroup, QStringLiteral("txtMothersHead"), QStringLiteral("Mothers"), 400, 2, 200);
    } else {
        SetUpGroup(QRGroup2, QStringLiteral("Farm"), QStringLiteral("Farm :"), QStringLiteral("Farm"));
        // Farm is part of the break so that paddocks of the same name on two farms do not run
        // together into one subtotal.
        SetUpGroup(PdkGroup, QStringLiteral("Farm + Pdk"), QStringLiteral("Paddock :"), QStringLiteral("Pdk"));
    }
    Summary->SetHeight(22);
    AddLabel(Summary, QStringLiteral("lblGrandTotals"), QStringLiteral("Grand Totals :"), 0, 4, 100);
    // The position in this array is the index into FBirths and FMotherTotals: 0 for the inner
    // group, 1 for the outer group, 2 for the whole report. The resets further down use the same
    // numbering.
    const TQRCustomBand *bands[3] = {PdkFooter, Footer, Summary};
    for (int level = 0; level < 3; ++level) {
        auto *band = const_cast<TQRCustomBand *>(bands[level]);
        const QString n = band->Name();
        TQRLabel *births = FooterLabel(band, n + QStringLiteral("Births"), FColumns.value(QStringLiteral("Tally")).first,
                                       60);
        TQRLabel *pct = FooterLabel(band, n + QStringLiteral("Percent"), pc.first, pc.second);
        TQRLabel *mothers = FooterLabel(band, n + QStringLiteral("Mothers"), mo.first, mo.second);
        // The labels are captured by value, but the totals are read when the band prints. The
        // percentage comes from the totals: lines of 50 births from 100 mothers and 30 from 20 are
        // passed to Percent as 80 and 120, not averaged line by line.
        band->BeforePrint = [this, level, births, pct, mothers](TQRCustomBand *, bool &) {
            births->SetCaption(SysUtils::FormatFloat(kWhole, FBirths[std::size_t(level)]));
            mothers->SetCaption(SysUtils::FormatFloat(kWhole, FMotherTotals[std::size_t(level)]));
            pct->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########0.#"),
                                                  Percent(FBirths[std::size_t(level)], FMotherTotals[std::size_t(level)])));
        };
    }
    // Each total starts again with its group; the mothers key with the inner group.
    for (int level = 0; level < 2; ++level) {
        // Level 0 is the inner group and level 1 the outer. Zeroing happens as the heading prints,
        // before the group's first line is added. Level 2 is left out because the report total
        // must run through. Resetting FMothers with the inner group means the same mothers can be
        // counted again under another inner heading.
        TQRGroup *g = level == 0 ? PdkGroup : QRGroup2;
        auto header = g->BeforePrint;
        g->BeforePrint = [this, level, header](TQRCustomBand *Band, bool &PrintBand) {
            header(Band, PrintBand);
            FBirths[std::size_t(level)] = FMotherTotals[std::size_t(level)] = 0;
            if (level == 0)
                FMothers.Reset();
        };
    }
    auto details = Details->BeforePrint;
    Details->BeforePrint = [this, details](TQRCustomBand *Band, bool &PrintBand) {
        details(Band, PrintBand);
        bool counted = false;
        // The dam mob, job and paddock tell FMothers whether these mothers have been met in the
        // current inner group. The count is shown only when counted is set, yet the returned
        // figure goes into the totals on every line, so both results of Add matter.
        const int mothers = FMothers.Add(int(Value(Qry, "DamMobID")), int(Value(Qry, "JobNo")),
                                         int(Value(Qry, "PdkID")), int(Value(Qry, "DamTally")), counted);
        lblMothers->SetCaption(counted ? QString::number(mothers) : QString());
        // The query gives a fraction, so 0.85 is shown as 85.
        lblPercent->SetCaption(SysUtils::FormatFloat(QStringLiteral("#########.#"), Value(Qry, "Percentage") * 100));
        // Each line is added to the three levels at once; the group headings, not this loop, keep
        // the lower two limited to their group.
        for (std::size_t k = 0; k < 3; ++k) {
            FBirths[k] += Value(Qry, "Tally");
            FMotherTotals[k] += mothers;
        }
    };
}

// ---- TPregnancyListing

TPregnancyListing::TPregnancyListing(const QString &Caption, bool AByMobs, bool AScanning)
    : TTreatListing(Caption, Treatments::tlMobs, Treatments::tmTreatments, true, false), ByMobs(AByMobs),
      Scanning(AScanning)
{
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) { Accept = AreaAndCategory(DataSet); };
}

// Serves two layouts. Plain pregnancy tests show rates and a single grand tally and leave at the
// early return; scanning results go on to add embryo counts, expected births and totals at three
// levels.
void TPregnancyListing::FormCreate()
{
    TTreatListing::FormCreate();
    QList<TColumn> cols = {{QStringLiteral("TheDate"), QStringLiteral("Date"), QStringLiteral("TheDate"), {}, 80}};
    const TColumn group{QStringLiteral("Group"), QStringLiteral("Group Description"), QStringLiteral("Group"), {}, 140,
                        true};
    const TColumn tally{QStringLiteral("Tally"), QStringLiteral("Tally"), QStringLiteral("Tally"), kWhole, 55};
    const TColumn mob{QStringLiteral("MobCode"), QStringLiteral("Mob"), QStringLiteral("MobCode"), {}, 120};
    if (ByMobs) {
        cols << TColumn{QStringLiteral("Pdk"), QStringLiteral("Paddock"), QStringLiteral("Pdk"), {}, 110, true};
        // When scanning, the mob code is the inner heading and needs no column. Plain tests have
        // their inner group switched off, so the mob has to appear on the line.
        if (!Scanning)
            cols << mob;
        cols << group << tally << TColumn{QStringLiteral("Farm"), QStringLiteral("Farm"), QStringLiteral("Farm"), {}, 110, true};
    } else {
        cols << TColumn{QStringLiteral("Category"), QStringLiteral("Category"), QStringLiteral("Category"), {}, 110,
                        true}
             << mob << group << tally;
    }
    if (Scanning) {
        // The key serves as both column key and field name here, which lets the totals below find
        // each column's position by the same word.
        for (const auto &[key, heading] : {std::pair{"OneEmbryo", "One"}, std::pair{"TwoEmbryos", "Two"},
                                           std::pair{"ThreeEmbryos", "Three"}, std::pair{"FourEmbryos", "Four +"}})
            cols << TColumn{QLatin1String(key), QLatin1String(heading), QLatin1String(key), QStringLiteral("0"), 45};
        cols << TColumn{QStringLiteral("Expected"), QStringLiteral("Expected Tally"), QString(), {}, 80}
             << TColumn{QStringLiteral("ExpectedPC"), QStringLiteral("Expected %"), QString(), {}, 75}
             << TColumn{QStringLiteral("DueDate"), QStringLiteral("Expected Birth Date"), QStringLiteral("DueDate"), {},
                        90};
    } else {
        cols << TColumn{QStringLiteral("RateHd"), QStringLiteral("%Pregnant"), QStringLiteral("RateHd"),
                        QStringLiteral("###.0"), 70}
             << TColumn{QStringLiteral("Multiples"), QStringLiteral("%Multiples"), QStringLiteral("Multiples"),
                        QStringLiteral("###.0"), 70};
    }
    AddColumns(cols);
    SetUpGroup(QRGroup2, ByMobs ? QStringLiteral("Category") : QStringLiteral("Farm"),
               ByMobs ? QStringLiteral("Category :") : QStringLiteral("Farm :"),
               ByMobs ? QStringLiteral("Category") : QStringLiteral("Farm"));
    // Leaving here matters: the Expected columns exist only for scanning, so the lookups below
    // would find nothing. The base Details handler also stays in place for plain tests.
    if (!Scanning) {
        PdkGroup->SetEnabled(false);
        PdkFooter->SetEnabled(false);
        Footer->SetEnabled(false);
        AddSum(Summary, QStringLiteral("Tally"), QStringLiteral("Sum([Tally])"), kWhole);
        return;
    }
    if (ByMobs)
        SetUpGroup(PdkGroup, QStringLiteral("MobCode"), QStringLiteral("Mob Code : "), QStringLiteral("MobCode"));
    else
        SetUpGroup(PdkGroup, QStringLiteral("Farm + Pdk"), QStringLiteral("Paddock :"), QStringLiteral("Pdk"));
    for (const char *k : {"Expected", "ExpectedPC"})
        FTexts.value(QLatin1String(k))->SetEnabled(false);
    const auto ex = FColumns.value(QStringLiteral("Expected")), pc = FColumns.value(QStringLiteral("ExpectedPC"));
    lblExpected = AddLabel(Details, QStringLiteral("txtExpected"), QString(), ex.first, 1, ex.second);
    lblExpectedPC = AddLabel(Details, QStringLiteral("txtExpectedPC"), QString(), pc.first, 1, pc.second);
    for (TQRLabel *l : {lblExpected, lblExpectedPC})
        l->SetAlignment(taRightJustify);
    // The order is fixed by FSums: index 0 is the tally, 1 to 4 the embryo counts and 5 the
    // expected births, just as the Details handler adds them. A new key has to go into both
    // places, and the loops over 6 and the array sizes must follow.
    const char *const keys[] = {"Tally", "OneEmbryo", "TwoEmbryos", "ThreeEmbryos", "FourEmbryos", "Expected"};
    TQRCustomBand *bands[3] = {PdkFooter, Footer, Summary};
    for (int level = 0; level < 3; ++level) {
        TQRCustomBand *band = bands[level];
        std::array<TQRLabel *, 7> labels{};
        for (int k = 0; k < 6; ++k) {
            const auto at = FColumns.value(QLatin1String(keys[k]));
            labels[std::size_t(k)] =
                FooterLabel(band, band->Name() + QLatin1String(keys[k]), at.first, at.second);
        }
        labels[6] = FooterLabel(band, band->Name() + QStringLiteral("ExpectedPC"), pc.first, pc.second);
        // The totals are cleared after printing, in the footer, unlike the offspring listing,
        // which clears them in the heading. Since s refers to the same array, the clearing has to
        // come last, after the percentage in labels[6] has used s[5] and s[0]. Level 2 is the
        // summary and is not cleared.
        band->BeforePrint = [this, level, labels](TQRCustomBand *, bool &) {
            const auto &s = FSums[std::size_t(level)];
            for (std::size_t k = 0; k < 6; ++k)
                labels[k]->SetCaption(SysUtils::FormatFloat(QStringLiteral("0"), s[k]));
            labels[6]->SetCaption(SysUtils::FormatFloat(QStringLiteral("0.0"), ExpectedPercent(s[5], s[0])));
            if (level < 2)
                FSums[std::size_t(level)].fill(0);
        };
    }
    auto details = Details->BeforePrint;
    Details->BeforePrint = [this, details](TQRCustomBand *Band, bool &PrintBand) {
        details(Band, PrintBand);
        const double one = Value(Qry, "OneEmbryo"), two = Value(Qry, "TwoEmbryos"), three = Value(Qry, "ThreeEmbryos"),
                     four = Value(Qry, "FourEmbryos"), tally = Value(Qry, "Tally");
        // The expected births are worked out once and used for the caption, the percentage and the
        // sums. Formatting to whole numbers touches the caption alone; the sums add the value as
        // calculated.
        const double e = ExpectedTally(one, two, three, four);
        lblExpected->SetCaption(SysUtils::FormatFloat(QStringLiteral("0"), e));
        lblExpectedPC->SetCaption(SysUtils::FormatFloat(QStringLiteral("0.0"), ExpectedPercent(e, tally)));
        for (auto &s : FSums) {
            s[0] += tally;
            s[1] += one;
            s[2] += two;
            s[3] += three;
            s[4] += four;
            s[5] += e;
        }
    };
}

// ---- Run routines

namespace MatingReports {

namespace {

// Common end of the run routines below: the title is the listing's own caption followed by the
// suffix, and the SQL is opened and previewed by the treatment reports' routine.
void Run(T_StdListingForm &Form, const QString &TitleSuffix, const QString &SQL)
{
    TreatmentReports::OpenAndPreview(Form, Form.Caption() + QStringLiteral(" ") + TitleSuffix, SQL);
}

} // namespace

// ByMobs sets the columns and group breaks, so the SQL must be the one written and sorted for the
// same choice.
void RunMatedMobsReport(const QString &TitleSuffix, const QString &SQL, bool ByMobs)
{
    Run(*T_StdListingForm::Create<TMatedMobsForm>(ByMobs), TitleSuffix, SQL);
}

void RunOffspringByMobsReport(const QString &TitleSuffix, const QString &SQL, bool Full)
{
    Run(*T_StdListingForm::Create<TMatedMobsForm2>(Full), TitleSuffix, SQL);
}

void RunOffspringByPaddocksReport(const QString &TitleSuffix, const QString &SQL, bool Full)
{
    Run(*T_StdListingForm::Create<TMatedMobsForm3>(Full), TitleSuffix, SQL);
}

void RunPregnancyTestsByMobsReport(const QString &TitleSuffix, const QString &SQL)
{
    Run(*T_StdListingForm::Create<TMatedMobsForm4>(), TitleSuffix, SQL);
}

void RunPregnancyTestsByPaddocksReport(const QString &TitleSuffix, const QString &SQL)
{
    Run(*T_StdListingForm::Create<TMatedMobsForm5>(), TitleSuffix, SQL);
}

// The scanning forms need the embryo count fields, so their SQL is not interchangeable with that
// of the plain pregnancy tests.
void RunScanningByMobsReport(const QString &TitleSuffix, const QString &SQL)
{
    Run(*T_StdListingForm::Create<TMatedMobsForm4KX>(), TitleSuffix, SQL);
}

void RunScanningByPaddocksReport(const QString &TitleSuffix, const QString &SQL)
{
    Run(*T_StdListingForm::Create<TMatedMobsForm5KX>(), TitleSuffix, SQL);
}

// The owning pointer outlives the modal call, so the dialog exists until the user closes it and is
// then released.
void ShowMatedMobsReports()
{
    auto form = T_ReportSelector::Create<TMatedMobsReps>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace MatingReports

// ---- TMatedMobsReps

TMatedMobsReps::TMatedMobsReps(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("MatedMobsReps"));
    setWindowTitle(QStringLiteral("Mated Mobs and Offspring Percentages Reports"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // The order counts: btDoItClick takes item 0 as the full style.
    FullorSummary->Item(0)->setText(QStringLiteral("Full detailed report"));
    FullorSummary->Item(1)->setText(QStringLiteral("Summary report only"));
    // Adding the first item to a combo box selects it and signals a change. Blocking this until
    // the constructor ends keeps cbReportListChange from running on a half-built dialog; FormShow
    // calls it later. Entries must be added in numeric order, because the row index is later read
    // as the entry number.
    const QSignalBlocker block(cbReportList);
    for (int e = 0; e < kEntryCount; ++e)
        cbReportList->addItem(EntryCaption(e), e);
}

void TMatedMobsReps::FormCreate()
{
    T_ReportSelector::FormCreate();
    // Set again after the base FormCreate, so this value stands whatever the base did with it.
    SelectorKind = 3;
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Categories"));
}

void TMatedMobsReps::FormShow()
{
    T_ReportSelector::FormShow();
    chkClientGrouping->setText(QStringLiteral("Group by Business Unit"));
    // The date type is fixed for these reports. Its click handler is called directly so that the
    // choice takes effect, and the control is then hidden from the user.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    // The list was filled with signals blocked, so the first entry's controls, title and story
    // have to be set up here.
    cbReportListChange();
}

void TMatedMobsReps::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    const int entry = cbReportList->currentIndex();
    // An index of -1 means nothing is selected, so there is no caption or story to show.
    if (entry < 0)
        return;
    // Only the offspring listings have a summary style, and client grouping is offered for them
    // only under the enterprise flag.
    const bool offspring = entry == meOffspringByMobs || entry == meOffspringByPaddocks;
    chkClientGrouping->setVisible(offspring && Version::Flags().UseEnterprise);
    FullorSummary->setVisible(offspring);
    FullorSummary->Box()->setTitle(QStringLiteral("Step &5 : Select Report Style"));
    // The list is refilled on each change of report, so it is emptied first or the categories
    // would appear twice. The category ID travels with the item as user data.
    AvailableItems->clear();
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, AvailableItems);
        item->setData(Qt::UserRole, i.ID);
    }
    ReportTitle->setText(cbReportList->currentText());
    TheStory->setText(Story(entry, PaddockTerm()));
}

void TMatedMobsReps::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    // The guard resets the cursor on any way out of this method, an exception from the SQL or the
    // preview included.
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const QString suffix = QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                                  {SysUtils::DateToStr(from), SysUtils::DateToStr(to)});
    const int entry = cbReportList->currentIndex();
    // One flag chooses both the SQL and the form for the pregnancy entries. They must agree,
    // because the scanning form reads fields that the plain one does not.
    const bool scanning = CompanySettings::IsPemberlo();
    const QString sql = EntrySQL(entry, from, to, scanning);
    // Only the two offspring routines take this; for the other entries the style box is hidden and
    // its setting has no effect.
    const bool full = FullorSummary->ItemIndex() == 0;
    using namespace MatingReports;
    switch (entry) {
    case meMatedByMobs: RunMatedMobsReport(suffix, sql, true); break;
    case meMatedByPaddocks: RunMatedMobsReport(suffix, sql, false); break;
    case meOffspringByMobs: RunOffspringByMobsReport(suffix, sql, full); break;
    case meOffspringByPaddocks: RunOffspringByPaddocksReport(suffix, sql, full); break;
    case mePregnancyByMobs:
        scanning ? RunScanningByMobsReport(suffix, sql) : RunPregnancyTestsByMobsReport(suffix, sql);
        break;
    case mePregnancyByPaddocks:
        scanning ? RunScanningByPaddocksReport(suffix, sql) : RunPregnancyTestsByPaddocksReport(suffix, sql);
        break;
    // With no entry selected the index is -1, and no report is run.
    default: break;
    }
}
