/*
 * Turns a period and a choice of mobs or paddocks into livestock income listings. The selector
 * form at the end reads the choices and calls a run routine, which creates a listing form, gives
 * it the run through Arrange, works out the money and previews the query. The paddock listings go
 * through their rows twice: the first pass sums grazing days, the livestock net divided by that
 * sum gives a rate per day, and the second pass prints days times rate. Totals build up in the
 * bands' BeforePrint handlers, so they depend on the bands' order and on handlers that also run
 * for rows not printed.
 */
#include "vek/lsreports/forms/GrossMarginReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/records/PaddockNetIncome.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>

namespace {

// A missing column and a null both count as 0, so the sums can add the result without a test.
double Num(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// A missing column and a null both give an empty text.
QString Text(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Passes one value, so the format must hold exactly one placeholder: "%.2f" with 12.5 gives 12.50,
// while "%m" writes the amount as currency.
QString Fmt(const char *Format, double Value)
{
    return SysUtils::Format(QString::fromLatin1(Format), {Value});
}

// The band is both switched off and flattened, so it neither prints nor keeps room on the page.
void NoBand(TQRCustomBand *Band)
{
    Band->SetEnabled(false);
    Band->SetHeight(0);
}

// The heading may wrap to a second line: it starts at 3 and is 30 high, which fits the column band
// of 36 that the forms set before adding headings.
TQRLabel *Heading(T_StdListingForm &Form, const QString &Name, const QString &Caption, int Left, int Width)
{
    TQRLabel *l = T_StdListingForm::AddLabel(Form.ColHead, Name, Caption, Left, 3, Width);
    l->SetWordWrap(true);
    l->SetHeight(30);
    return l;
}

// The title: the caption and " From <from> to <to>".
void SetPeriodTitle(T_StdListingForm &Form, TDateTime From, TDateTime To)
{
    // Builds on the form's present caption, so it is meant to run once per form; a second call
    // would add a second period to the title.
    const QString title = Form.Caption() + QLatin1Char(' ') +
                          SysUtils::Format(QStringLiteral("From %s to %s"),
                                           {SysUtils::DateToStr(From), SysUtils::DateToStr(To)});
    Form.SetCaption(title);
    Form.QRTitle->SetCaption(title);
}

// Opens the query with filtering on, so that the form's OnFilterRecord decides which rows are
// listed, and previews it. Whatever the filter and the bands read must be set on the form before
// this call.
void OpenAndPreview(T_StdListingForm &Form, const QString &SQL)
{
    Form.Qry->SetSQL(SQL);
    Form.Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The inner block ends the busy state once the query is open, or when opening fails, and
        // not after the preview.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
    }
    // Set up after the open has succeeded. The bands read the query while the preview runs, so it
    // is closed when Preview returns or throws.
    const auto close = qScopeGuard([&Form] { Form.Qry->Close(); });
    Form.QR.Preview();
}

// As in the diary selector, an empty setting gives the plain word.
QString PaddockTerm()
{
    const QString term = Global::FarmPaddockTerms().Paddock;
    return term.isEmpty() ? QStringLiteral("Paddock") : term;
}

} // namespace

// ---- TMobIncExp

TMobIncExp::TMobIncExp() : T_StdListingForm(QStringLiteral("Mob Income and Expenditure Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Run.Mobs is read when a row is filtered and not when this is assigned, so Arrange must have
    // stored the run before the query opens.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = GrossMargins::MobChosen(DataSet, Run.Mobs); };
    QR.SetOrientation(poLandscape);
}

// Lays out the columns and the three levels of totals and attaches the handlers that fill them.
// Bands inherited from the standard listing are reused: QRGroup2 and Footer for the category,
// PdkGroup and PdkFooter for the mob.
void TMobIncExp::FormCreate()
{
    T_StdListingForm::FormCreate();
    ColHead->SetHeight(36);
    // One row per column read straight from a field. The gaps at 408 and 756 are for Activity and
    // Net, which are worked out per row and get labels further down. Names matter: "lbl" plus the
    // name is what Arrange looks up for the summary style, with case as written here.
    const struct {
        const char *Name, *Heading, *Field, *Mask;
        int Left, Width;
    } columns[] = {{"TheDate", "Date", "TheDate", "", 0, 70},
                   {"Group", "Description", "Group", "", 72, 130},
                   {"Farm", "Farm", "Farm", "", 204, 100},
                   {"Pdk", "Paddock", "Pdk", "", 306, 100},
                   {"Tally", "Tally", "Tally", "", 540, 50},
                   {"Expense", "Expense", "Expense", "#######.00", 592, 80},
                   {"Income", "Income", "Income", "#######.00", 674, 80},
                   {"netperhead", "Net Per Head", "netperhead", "#######.00", 838, 80}};
    for (const auto &c : columns) {
        // Each text is 2 narrower than its column to keep neighbours apart: Tally covers 540 to
        // 588 and Expense starts at 592.
        Heading(*this, QStringLiteral("lbl") + QString::fromLatin1(c.Name), QString::fromLatin1(c.Heading), c.Left,
                c.Width - 2);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        if (*c.Mask)
            t->SetMask(QString::fromLatin1(c.Mask));
    }
    Heading(*this, QStringLiteral("lblActivityHead"), QStringLiteral("Activity"), 408, 130);
    lblActivity = AddLabel(Details, QStringLiteral("txtActivity"), QString(), 408, 1, 130);
    Heading(*this, QStringLiteral("lblNetHead"), QStringLiteral("Net"), 756, 80);
    lblNet = AddLabel(Details, QStringLiteral("txtNet"), QString(), 756, 1, 80);

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Category"));
    AddLabel(QRGroup2, QStringLiteral("lblCategoryHead"), QStringLiteral("Category :"), 0, 2, 70);
    AddDBText(QRGroup2, QStringLiteral("txtCategoryHead"), QStringLiteral("Category"), 72, 2, 300);
    // The category is part of the expression so that a mob code found at the end of one category
    // and the start of the next still begins a new group.
    PdkGroup->SetExpression(QStringLiteral("Category + MobCode"));
    QRLabel22->SetCaption(QStringLiteral("Mob:"));
    AddDBText(PdkGroup, QStringLiteral("txtMobHead"), QStringLiteral("MobCode"), 60, 2, 300);
    for (TQRLabel *l : {QRLabel21, QRLabel23, Total})
        l->SetCaption(QString());
    // Index 0 is the mob, 1 the category and 2 the report, here and in FIncome, FExpense and the
    // label arrays.
    const char *keys[3] = {"Mob", "Cat", "Rep"};
    TQRCustomBand *bands[3] = {PdkFooter, Footer, Summary};
    for (int b = 0; b < 3; ++b) {
        const QString key = QString::fromLatin1(keys[b]);
        lblExpense[b] = AddLabel(bands[b], QStringLiteral("txt%1Expense").arg(key), QString(), 592, 3, 80);
        lblIncome[b] = AddLabel(bands[b], QStringLiteral("txt%1Income").arg(key), QString(), 674, 3, 80);
        lblGroupNet[b] = AddLabel(bands[b], QStringLiteral("txt%1Net").arg(key), QString(), 756, 3, 80);
    }
    TQRLabel *mobName = AddLabel(PdkFooter, QStringLiteral("txtMobFooter"), QString(), 0, 3, 300);
    TQRLabel *catName = AddLabel(Footer, QStringLiteral("txtCatFooter"), QString(), 0, 3, 300);
    AddLabel(Summary, QStringLiteral("lblRepTotals"), QStringLiteral("Report Totals :"), 0, 3, 200);

    // The footer's name is taken at the start of the group, while the query stands on one of its
    // rows, so the footer does not depend on where the query stands when it prints.
    PdkGroup->BeforePrint = [this, mobName](TQRCustomBand *, bool &PrintBand) {
        mobName->SetCaption(Text(Qry, QStringLiteral("MobCode")));
        PrintBand = Run.Full;
    };
    QRGroup2->BeforePrint = [this, catName](TQRCustomBand *, bool &) {
        catName->SetCaption(Text(Qry, QStringLiteral("Category")));
    };
    // Adds each row to the sums of all three levels and fills the computed columns. In the summary
    // style the row is held back by PrintBand alone; disabling the band instead would put the
    // totals at risk, as they are built here.
    Details->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        const double income = Num(Qry, QStringLiteral("Income")), expense = Num(Qry, QStringLiteral("Expense"));
        for (int b = 0; b < 3; ++b) {
            FIncome[b] += income;
            FExpense[b] += expense;
        }
        QString activity = Text(Qry, QStringLiteral("Activity"));
        // The wording changes for display when this option is on; the comparison ignores case.
        if (ProgramOptions::Flags().CattleStation && activity.toLower() == QLatin1String("transfers in"))
            activity = QStringLiteral("Group Transfers In");
        lblActivity->SetCaption(activity);
        // For income of 500 and expense of 120 this shows 380.00.
        lblNet->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######.00"), income - expense));
        PrintBand = Run.Full;
    };
    // Prints one level and clears that level alone. Since each row was added to every level,
    // clearing a mob leaves its category and the report intact.
    const auto totals = [this](int Band) {
        lblIncome[Band]->SetCaption(SysUtils::FormatFloat(QStringLiteral("$#######.00"), FIncome[Band]));
        lblExpense[Band]->SetCaption(SysUtils::FormatFloat(QStringLiteral("$#######.00"), FExpense[Band]));
        // The three parts of the format are for positive, negative and zero: 500 less 700 shows as
        // -$200.00, and equal amounts show as blank.
        lblGroupNet[Band]->SetCaption(
            SysUtils::FormatFloat(QStringLiteral("$#######.00;-$#######.00; "), FIncome[Band] - FExpense[Band]));
        FIncome[Band] = FExpense[Band] = 0;
    };
    PdkFooter->BeforePrint = [totals](TQRCustomBand *, bool &) { totals(0); };
    Footer->BeforePrint = [totals](TQRCustomBand *, bool &) { totals(1); };
    Summary->BeforePrint = [totals](TQRCustomBand *, bool &) { totals(2); };
}

// Must come after FormCreate, whose labels it looks up, and before the query is opened, because
// the filter and the bands read Run.
void TMobIncExp::Arrange(const TGrossMarginRun &R)
{
    Run = R;
    SetPeriodTitle(*this, R.From, R.To);
    if (R.Full)
        return;
    // Summary style: the mob, category and report totals.
    Details->SetHeight(0);
    // Flattened and not disabled, as this band's handler still supplies the mob name for the
    // footer.
    PdkGroup->SetHeight(0);
    // These are the headings of columns that have no figure in the totals; Expense, Income and Net
    // stay.
    for (const char *name : {"lblTheDate", "lblGroup", "lblFarm", "lblPdk", "lblActivityHead", "lblTally",
                             "lblnetperhead"})
        if (TQRPrintable *p = QR.FindPrintable(QString::fromLatin1(name)))
            p->SetEnabled(false);
}

// The sums are cleared at every start, so running the same form again does not add to what an
// earlier run left.
void TMobIncExp::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    for (int b = 0; b < 3; ++b)
        FIncome[b] = FExpense[b] = 0;
}

// ---- TPaddockMarginForm

TPaddockMarginForm::TPaddockMarginForm(const QString &Caption) : T_StdListingForm(Caption)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // An empty Accept lets every row through. It is looked up for each row, so PassesAndPreview
    // can set it after the form is made. The parameter is called Pass to keep it apart from the
    // member.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Pass) { Pass = !Accept || Accept(DataSet); };
    QR.SetOrientation(poLandscape);
}

TQRLabel *TPaddockMarginForm::AddHeading(const QString &Name, const QString &Caption, int Left, int Width)
{
    return Heading(*this, Name, Caption, Left, Width);
}

// Lays out what the paddock listings share: paddock and area columns, farm and paddock groups, and
// the handlers that collect days and area. Derived forms call this first and then add their own
// columns and footer handlers.
void TPaddockMarginForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    ColHead->SetHeight(36);
    AddHeading(QStringLiteral("lblPdkHead"), QStringLiteral("Paddock"), 0, 160);
    AddHeading(QStringLiteral("lblAreaHead"), QStringLiteral("Area"), 162, 70);
    // The stocking rows, in the full style.
    AddDBText(Details, QStringLiteral("txtTheDate"), QStringLiteral("TheDate"), 20, 1, 80);
    AddDBText(Details, QStringLiteral("txtTally"), QStringLiteral("Tally"), 102, 1, 58)->SetMask(QStringLiteral("######"));
    lblDetailDays = AddLabel(Details, QStringLiteral("txtDetailDays"), QString(), 234, 1, 90);

    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Farm"));
    AddLabel(QRGroup2, QStringLiteral("lblFarmHead"), QStringLiteral("Farm : "), 0, 2, 50);
    AddDBText(QRGroup2, QStringLiteral("txtFarmHead"), QStringLiteral("Farm"), 52, 2, 300);
    // With the farm in the expression, paddocks of the same name on two neighbouring farms stay
    // separate groups.
    PdkGroup->SetExpression(QStringLiteral("Farm + Pdk"));
    // The paddock header shows nothing, but its handler below is still what starts a new paddock.
    PdkGroup->SetHeight(0);
    for (TQRLabel *l : {QRLabel21, QRLabel22, QRLabel23, Total})
        l->SetCaption(QString());
    lblPdk = AddLabel(PdkFooter, QStringLiteral("txtPdk"), QString(), 0, 3, 160);
    lblArea = AddLabel(PdkFooter, QStringLiteral("txtArea"), QString(), 162, 3, 70);
    AddLabel(Footer, QStringLiteral("lblFarmTotals"), QStringLiteral("Farm Totals :"), 0, 3, 160);
    lblFarmArea = AddLabel(Footer, QStringLiteral("txtFarmArea"), QString(), 162, 3, 70);

    // The farm sums start again at the farm's header, before its first paddock is added.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FarmLUDays = FarmArea = 0; };
    // The area is taken once per paddock and not per stocking row: a paddock of 40 with three rows
    // counts as 40 and not 120. The name is kept for the footer.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        PaddockLUDays = 0;
        PaddockArea = Num(Qry, QStringLiteral("DseArea"));
        PaddockName = Text(Qry, QStringLiteral("Pdk"));
    };
    // The days are added before the decision to print, so the summary style and rows without a
    // tally go through the same sum.
    Details->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        const double days = GrossMargins::GrazingDays(Qry, Run.From, Run.To);
        PaddockLUDays += days;
        lblDetailDays->SetCaption(days != 0 ? Fmt("%.0f", days) : QString());
        // Only the full style prints the row, and only where it has a tally; the field is looked
        // up first because the query may not have that column.
        PrintBand = Run.Full && Qry->FindField(QStringLiteral("Tally")) &&
                    !Qry->FindField(QStringLiteral("Tally"))->IsNull();
    };
}

// Stores the run for the handlers and sets the style. In the summary style the paddock footer
// loses its height but stays enabled, because the derived forms' handlers on it carry the
// paddock's figures up to the farm.
void TPaddockMarginForm::Arrange(const TGrossMarginRun &R)
{
    Run = R;
    SetPeriodTitle(*this, R.From, R.To);
    if (R.Full)
        return;
    // Summary style: the farm and report totals alone, with the same figures.
    PdkFooter->SetHeight(0);
    if (TQRPrintable *p = QR.FindPrintable(QStringLiteral("lblPdkHead")))
        p->SetEnabled(false);
}

// ReportLUDays and NetPerLUDay are left alone on purpose: they come from the first pass, before
// the preview starts, and clearing them here would lose the figures the bands need.
void TPaddockMarginForm::QRStartReport()
{
    T_StdListingForm::QRStartReport();
    PaddockLUDays = FarmLUDays = FarmArea = ReportArea = 0;
}

// ---- TPdkIncExp

TPdkIncExp::TPdkIncExp() : TPaddockMarginForm(QStringLiteral("Paddock - Livestock Net Income Report")) {}

// Adds net income and net income per hectare for the paddock and the farm; there is no report
// total, so the summary band is removed.
void TPdkIncExp::FormCreate()
{
    TPaddockMarginForm::FormCreate();
    AddHeading(QStringLiteral("lblNetHead"), QStringLiteral("Net Income"), 330, 90);
    AddHeading(QStringLiteral("lblNetHaHead"), QStringLiteral("Net Income/Ha"), 422, 90);
    lblNetIncome = AddLabel(PdkFooter, QStringLiteral("txtNet"), QString(), 330, 3, 90);
    lblNetPerHa = AddLabel(PdkFooter, QStringLiteral("txtNetPerHa"), QString(), 422, 3, 90);
    lblFarmNet = AddLabel(Footer, QStringLiteral("txtFarmNet"), QString(), 330, 3, 90);
    lblFarmNetPerHa = AddLabel(Footer, QStringLiteral("txtFarmNetPerHa"), QString(), 422, 3, 90);
    NoBand(Summary);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        // The paddock is added to the farm here, which has to happen before the farm footer
        // prints.
        FarmLUDays += PaddockLUDays;
        FarmArea += PaddockArea;
        ReportArea += PaddockArea;
        // The paddock's share follows its grazing: a livestock net of 10000 over 5000 days gives a
        // rate of 2, so 300 days give 600.00, and with an area of 60 that is 10.00 per hectare.
        const double net = PaddockLUDays * NetPerLUDay;
        lblPdk->SetCaption(PaddockName);
        lblArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######.0"), PaddockArea));
        lblNetIncome->SetCaption(net != 0 ? Fmt("%.2f", net) : QString());
        // An area that is missing or null has been read as 0, hence the division through
        // SafeDivide.
        lblNetPerHa->SetCaption(net != 0 ? Fmt("%.2f", Global::SafeDivide(net, PaddockArea)) : QString());
        PrintBand = Run.Full;
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        // Worked out from the farm's summed days and not by adding the printed amounts, so
        // rounding in the paddock lines does not build up.
        const double net = FarmLUDays * NetPerLUDay;
        lblFarmArea->SetCaption(Fmt("%.2f", FarmArea));
        lblFarmNet->SetCaption(net != 0 ? Fmt("%m", net) : QString());
        lblFarmNetPerHa->SetCaption(net != 0 ? Fmt("%m", Global::SafeDivide(net, FarmArea)) : QString());
    };
}

// ---- TPdkIncExp1

TPdkIncExp1::TPdkIncExp1() : TPaddockMarginForm(QStringLiteral("Net Income for Paddock and Selected Mobs Combinations"))
{
}

// Adds grazing days and a report total to the net income columns. Paddocks without grazing are
// listed in the full style but kept out of the totals.
void TPdkIncExp1::FormCreate()
{
    TPaddockMarginForm::FormCreate();
    AddHeading(QStringLiteral("lblDaysHead"), QStringLiteral("Grazing Days"), 234, 90);
    AddHeading(QStringLiteral("lblNetHead"), QStringLiteral("Net Income"), 330, 90);
    AddHeading(QStringLiteral("lblNetHaHead"), QStringLiteral("Net Income/Ha"), 422, 90);
    lblDays = AddLabel(PdkFooter, QStringLiteral("txtDays"), QString(), 234, 3, 90);
    lblNetIncome = AddLabel(PdkFooter, QStringLiteral("txtNet"), QString(), 330, 3, 90);
    lblNetPerHa = AddLabel(PdkFooter, QStringLiteral("txtNetPerHa"), QString(), 422, 3, 90);
    lblFarmDays = AddLabel(Footer, QStringLiteral("txtFarmDays"), QString(), 234, 3, 90);
    lblFarmNet = AddLabel(Footer, QStringLiteral("txtFarmNet"), QString(), 330, 3, 90);
    lblFarmNetPerHa = AddLabel(Footer, QStringLiteral("txtFarmNetPerHa"), QString(), 422, 3, 90);
    AddLabel(Summary, QStringLiteral("lblRepTotals"), QStringLiteral("Report Totals :"), 0, 3, 160);
    lblRepArea = AddLabel(Summary, QStringLiteral("txtRepArea"), QString(), 162, 3, 70);
    lblRepDays = AddLabel(Summary, QStringLiteral("txtRepDays"), QString(), 234, 3, 90);
    lblRepNet = AddLabel(Summary, QStringLiteral("txtRepNet"), QString(), 330, 3, 90);
    lblRepNetPerHa = AddLabel(Summary, QStringLiteral("txtRepNetPerHa"), QString(), 422, 3, 90);
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        lblPdk->SetCaption(PaddockName);
        lblArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######.0"), PaddockArea));
        const double net = PaddockLUDays * NetPerLUDay;
        // Only a grazed paddock adds its area, so the farm's figure per hectare is over grazed
        // land: with 40 hectares grazed and 60 not, the farm area shown is 40.
        if (PaddockLUDays > 0) {
            FarmLUDays += PaddockLUDays;
            FarmArea += PaddockArea;
            ReportArea += PaddockArea;
            lblDays->SetCaption(Fmt("%.0f", PaddockLUDays));
            lblNetIncome->SetCaption(net != 0 ? Fmt("%.2f", net) : QString());
            lblNetPerHa->SetCaption(net != 0 ? Fmt("%.2f", Global::SafeDivide(net, PaddockArea)) : QString());
        } else {
            for (TQRLabel *l : {lblDays, lblNetIncome, lblNetPerHa})
                l->SetCaption(QString());
        }
        PrintBand = Run.Full;
    };
    Footer->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals(lblFarmArea, lblFarmDays, lblFarmNet, lblFarmNetPerHa, FarmArea, FarmLUDays);
    };
    // The area was summed while printing, but the days are those of the first pass. The two belong
    // together because this report is run with the same row test in both passes.
    Summary->BeforePrint = [this](TQRCustomBand *, bool &) {
        Totals(lblRepArea, lblRepDays, lblRepNet, lblRepNetPerHa, ReportArea, ReportLUDays);
    };
}

// Fills one line of totals, for a farm or for the whole report, from its area and grazing days.
void TPdkIncExp1::Totals(TQRLabel *Area, TQRLabel *Days, TQRLabel *Net, TQRLabel *PerHa, double GroupArea,
                         double GroupDays)
{
    // A group that lost money shows only its area.
    const double net = GroupDays * NetPerLUDay;
    Area->SetCaption(Fmt("%.2f", GroupArea));
    // A net of exactly 0 is left blank as well. The rate is the same for every group, so a
    // negative livestock net blanks these columns on all farms and in the report total.
    const bool shown = net > 0;
    Days->SetCaption(shown ? Fmt("%.0f", GroupDays) : QString());
    Net->SetCaption(shown ? Fmt("%m", net) : QString());
    PerHa->SetCaption(shown ? Fmt("%m", Global::SafeDivide(net, GroupArea)) : QString());
}

// ---- TPdkIncExp2

TPdkIncExp2::TPdkIncExp2()
    : TPaddockMarginForm(QStringLiteral("Paddock Net Income Report (including Livestock and Paddock Activities)"))
{
}

// Sets the paddock's own net income beside the livestock share and gives the two together per
// hectare. The header handlers of the base form are replaced here, not extended.
void TPdkIncExp2::FormCreate()
{
    TPaddockMarginForm::FormCreate();
    // The stocking rows' grazing days under the paddocks' own.
    lblDetailDays->SetLeft(336);
    AddHeading(QStringLiteral("lblOtherHead"), QStringLiteral("Non-Livestock Net Income"), 234, 100);
    AddHeading(QStringLiteral("lblDaysHead"), QStringLiteral("L.U. Grazing Days"), 336, 90);
    AddHeading(QStringLiteral("lblLivestockHead"), QStringLiteral("Livestock Net Income"), 428, 100);
    AddHeading(QStringLiteral("lblNetHaHead"), QStringLiteral("Net Income/Ha"), 530, 90);
    // Index 0 is the paddock, 1 the farm and 2 the report. The empty key gives the paddock's
    // labels names such as txtOther beside txtFarmOther and txtRepOther.
    const char *keys[3] = {"", "Farm", "Rep"};
    TQRCustomBand *bands[3] = {PdkFooter, Footer, Summary};
    for (int b = 0; b < 3; ++b) {
        const QString key = QString::fromLatin1(keys[b]);
        lblOther[b] = AddLabel(bands[b], QStringLiteral("txt%1Other").arg(key), QString(), 234, 3, 100);
        lblDays[b] = AddLabel(bands[b], QStringLiteral("txt%1Days").arg(key), QString(), 336, 3, 90);
        lblLivestock[b] = AddLabel(bands[b], QStringLiteral("txt%1Livestock").arg(key), QString(), 428, 3, 100);
        lblPerHa[b] = AddLabel(bands[b], QStringLiteral("txt%1PerHa").arg(key), QString(), 530, 3, 90);
    }
    // The area labels of the paddock and farm were made by the base form; they are reused so that
    // one routine can fill any level.
    lblAreas[0] = lblArea;
    lblAreas[1] = lblFarmArea;
    AddLabel(Summary, QStringLiteral("lblRepTotals"), QStringLiteral("Report Totals :"), 0, 3, 160);
    lblAreas[2] = AddLabel(Summary, QStringLiteral("txtRepArea"), QString(), 162, 3, 70);
    // The note is placed at the footer's present height before the band grows: a footer of 20 puts
    // the note at 20 and becomes 38 high.
    AddLabel(PageFooter, QStringLiteral("lblNote"),
             QStringLiteral("* Crop Insurance,Other Costs and Other Income amounts are not included in Non-Livestock "
                            "Net and Net / Ha figures."),
             0, PageFooter->Height(), 700);
    PageFooter->SetHeight(PageFooter->Height() + 18);

    // Assigning the handler drops the base form's, so the farm's days and area must be cleared
    // here too.
    QRGroup2->BeforePrint = [this](TQRCustomBand *, bool &) { FarmOtherNet = FarmLUDays = FarmArea = 0; };
    // Also replaces the base handler and so repeats its work. The paddock's own net is fetched
    // once per paddock, for the same period as the grazing; of its results only the returned net
    // is used, not the separate costs and income.
    PdkGroup->BeforePrint = [this](TQRCustomBand *, bool &) {
        double costs = 0, income = 0;
        const int pdk = int(Num(Qry, QStringLiteral("PdkID")));
        PaddockOtherNet = PaddockNetIncome::PaddockNetIncomeForPeriod(pdk, costs, income, Run.From, Run.To);
        PaddockArea = Num(Qry, QStringLiteral("DseArea"));
        PaddockName = Text(Qry, QStringLiteral("Pdk"));
        // The area goes up to the farm and report here, at the paddock's start, and so must not be
        // added again in the footer.
        FarmArea += PaddockArea;
        ReportArea += PaddockArea;
        PaddockLUDays = 0;
    };
    PdkFooter->BeforePrint = [this](TQRCustomBand *, bool &PrintBand) {
        // The net from paddock activities and the grazing days go up a level here, in both styles,
        // before the decision to print.
        FarmOtherNet += PaddockOtherNet;
        ReportOtherNet += PaddockOtherNet;
        FarmLUDays += PaddockLUDays;
        const double livestock = PaddockLUDays * NetPerLUDay;
        lblPdk->SetCaption(PaddockName);
        lblArea->SetCaption(SysUtils::FormatFloat(QStringLiteral("#######.0"), PaddockArea));
        lblOther[0]->SetCaption(Fmt("%.2f", PaddockOtherNet));
        lblDays[0]->SetCaption(PaddockLUDays > 0 ? Fmt("%.0f", PaddockLUDays) : QStringLiteral(" "));
        lblLivestock[0]->SetCaption(livestock != 0 ? Fmt("%.2f", livestock) : QStringLiteral(" "));
        // Both incomes count: livestock 600 and other 1400 on 50 hectares give 40.00. A paddock
        // that was not grazed still shows its own income per hectare.
        lblPerHa[0]->SetCaption(Fmt("%.2f", Global::SafeDivide(livestock + PaddockOtherNet, PaddockArea)));
        PrintBand = Run.Full;
    };
    // Fills the farm line (1) or the report line (2); the paddock line has its own formats above.
    const auto totals = [this](int Band, double Area, double Other, double Days) {
        const double livestock = Days * NetPerLUDay;
        lblAreas[Band]->SetCaption(Fmt("%.2f", Area));
        lblOther[Band]->SetCaption(Fmt("%m", Other));
        lblDays[Band]->SetCaption(Days > 0 ? Fmt("%.0f", Days) : QString());
        // Blank when the group had no grazing or when the livestock net of the whole period is 0.
        lblLivestock[Band]->SetCaption(Days * LivestockNet != 0 ? Fmt("%m", livestock) : QString());
        lblPerHa[Band]->SetCaption(Fmt("%m", Global::SafeDivide(livestock + Other, Area)));
    };
    Footer->BeforePrint = [this, totals](TQRCustomBand *, bool &) { totals(1, FarmArea, FarmOtherNet, FarmLUDays); };
    // The area and the other income were summed while printing, whereas the days come from the
    // first pass.
    Summary->BeforePrint = [this, totals](TQRCustomBand *, bool &) {
        totals(2, ReportArea, ReportOtherNet, ReportLUDays);
    };
}

// Clears the sums this form adds to those of the base, so that each run starts from zero.
void TPdkIncExp2::QRStartReport()
{
    TPaddockMarginForm::QRStartReport();
    PaddockOtherNet = FarmOtherNet = ReportOtherNet = 0;
}

// ---- Run routines

namespace GrossMarginReports {

namespace {

// The row is the only thing passed in, so the choice itself is held by ReportSelections and must
// be in place before a report is run.
bool ChosenPaddock(TDataSet *Row)
{
    return ReportSelections::FilterRecordByAreasAndItems(Row, QStringLiteral("Farm;Pdk"));
}

// The livestock net of the period from the sources' totals.
double PeriodNet(TDateTime From, TDateTime To)
{
    // Both sources are totalled over the same period, so that the net matches the span of the
    // grazing days it is divided by.
    return GrossMargins::LivestockNet(GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp1"), From, To),
                                      GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp2"), From, To));
}

// The grazing pass over the rows Pass lets through, then the listing over the rows Print lets through.
void PassesAndPreview(TPaddockMarginForm &Form, const QString &SQL, const std::function<bool(TDataSet *)> &Pass,
                      const std::function<bool(TDataSet *)> &Print)
{
    Form.Qry->SetSQL(SQL);
    // The caller must already have set Run and LivestockNet. The sum has to be complete before the
    // first band prints, because each paddock's amount needs the rate taken from it.
    Form.ReportLUDays = GrossMargins::SumGrazingDays(SQL, Form.Run.From, Form.Run.To, Pass);
    // With no grazing in the period the sum is 0, hence SafeDivide.
    Form.NetPerLUDay = Global::SafeDivide(Form.LivestockNet, Form.ReportLUDays);
    Form.Accept = Print;
    OpenAndPreview(Form, SQL);
}

} // namespace

// Lists income and expenditure by mob for the period. The SQL is built from the expense totals of
// both sources, so these are worked out first.
void RunMobIncomeExpenseReport(bool Full, const QSet<int> &Mobs, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TMobIncExp>();
    form->Arrange({Full, From, To, Mobs});
    Global::BeginBusyCursor();
    QString source;
    {
        // This block ends its busy state before OpenAndPreview starts its own.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        source = GrossMargins::MobSource(GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp1"), From, To).Expense,
                                         GrossMargins::PeriodMoney(QStringLiteral("ls_IncExp2"), From, To).Expense);
    }
    OpenAndPreview(*form, GrossMargins::MobListingSQL(source, From, To));
}

// Pass decides who shares the net, Print who is listed. With a net of 10000, 5000 days in all and
// 2000 of them on the chosen paddocks, the rate is 2 and the chosen ones show 4000; with
// AllocateAll only their 2000 days count, the rate is 5 and they show the full 10000.
void RunPaddockLivestockNetIncomeReport(bool Full, bool AllocateAll, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TPdkIncExp>();
    form->Arrange({Full, From, To, {}});
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    form->LivestockNet = PeriodNet(From, To);
    // With "Allocate ALL" the whole net goes to the chosen paddocks; without, they get their share of every
    // paddock's grazing.
    PassesAndPreview(*form, GrossMargins::PaddockSQL(false, false),
                     AllocateAll ? std::function<bool(TDataSet *)>(ChosenPaddock) : std::function<bool(TDataSet *)>(),
                     ChosenPaddock);
}

// Restricts both sides of the rate to the chosen mobs: the money rows that make up the net and the
// grazing rows it is spread over. Restricting one side alone would give a rate that mixes
// different stock.
void RunMobPaddockNetIncomeReport(bool Full, const QSet<int> &Mobs, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TPdkIncExp1>();
    form->Arrange({Full, From, To, Mobs});
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    // Holds Mobs by reference, as does the grazing test below; both are used within this call,
    // while the caller's set still exists.
    const auto money = [&Mobs](TDataSet *Row) { return GrossMargins::SpecialMoneyRow(Row, Mobs); };
    form->LivestockNet =
        GrossMargins::LivestockNet(GrossMargins::PeriodMoneyOf(QStringLiteral("ls_IncExp1"), From, To, money),
                                   GrossMargins::PeriodMoneyOf(QStringLiteral("ls_IncExp2"), From, To, money));
    const auto grazing = [&Mobs](TDataSet *Row) { return GrossMargins::SpecialGrazingRow(Row, Mobs); };
    // The same test is given for both passes, so the days listed add up to the days the rate was
    // taken from.
    PassesAndPreview(*form, GrossMargins::PaddockSQL(true, false), grazing, grazing);
}

// Chosen paddocks make up both passes, so the whole livestock net is spread over them, as with
// "Allocate ALL" in the plain paddock report.
void RunCombinedPaddockNetIncomeReport(bool Full, TDateTime From, TDateTime To)
{
    auto form = T_StdListingForm::Create<TPdkIncExp2>();
    form->Arrange({Full, From, To, {}});
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    form->LivestockNet = PeriodNet(From, To);
    PassesAndPreview(*form, GrossMargins::PaddockSQL(false, true), ChosenPaddock, ChosenPaddock);
}

// Opens the selector with its report list; the combined variant below uses the same form fixed to
// one report.
void ShowLivestockGrossMarginReports()
{
    auto form = T_ReportSelector::Create<TLSGrossMarginForm>(false, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowCombinedLivestockCroppingReport()
{
    auto form = T_ReportSelector::Create<TLSGrossMarginForm>(true, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace GrossMarginReports

// ---- TLSGrossMarginForm

TLSGrossMarginForm::TLSGrossMarginForm(bool IsCombined, QWidget *Parent) : T_ReportSelector(Parent), Combined(IsCombined)
{
    setObjectName(QStringLiteral("LSGrossMarginForm"));
    setWindowTitle(QStringLiteral("Livestock Gross Margin Reports"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // Entries are added in the order of their numbers, since the position in the list is later
    // compared with gmByMobs, gmByPaddocks and gmSpecial.
    for (int e = 0; e < GrossMargins::kEntryCount; ++e)
        cbReportList->addItem(GrossMargins::EntryCaption(e));

    grpMobs = new QGroupBox(QStringLiteral("Step &2 Select Mob (s)"), pnlBack);
    grpMobs->setObjectName(QStringLiteral("grpMobs"));
    tvMobs = new QTreeWidget(grpMobs);
    tvMobs->setObjectName(QStringLiteral("tvMobs"));
    tvMobs->setHeaderHidden(true);
    tvMobs->setSelectionMode(QAbstractItemView::MultiSelection);
    lbMobs = new QListWidget(grpMobs);
    lbMobs->setObjectName(QStringLiteral("lbMobs"));
    lbMobs->setSelectionMode(QAbstractItemView::MultiSelection);
    // The outline is shown first, matching the unticked "Display as list" box.
    lbMobs->hide();
    cbMobsAsList = new QCheckBox(QStringLiteral("Display as list"), grpMobs);
    cbMobsAsList->setObjectName(QStringLiteral("cbMobsAsList"));
    const char *buttons[3] = {"Select All", "De-Select All", "Invert Selections"};
    // The tag is both the position of the caption and the action in ChangeMobs, so the two orders
    // belong together.
    for (int tag = 0; tag < 3; ++tag) {
        auto *b = new QPushButton(QString::fromLatin1(buttons[tag]), grpMobs);
        b->setObjectName(QStringLiteral("btMobs%1").arg(tag));
        b->setGeometry(214, 20 + tag * 30, 110, 26);
        connect(b, &QPushButton::clicked, this, [this, tag] { ChangeMobs(tag); });
    }
    cbMobsAsList->setGeometry(214, 112, 110, 22);
    tvMobs->setGeometry(6, 20, 200, 160);
    lbMobs->setGeometry(6, 20, 200, 160);
    // The outline and the list hold the same mobs in the same order; a click in the visible one is copied over.
    connect(tvMobs, &QTreeWidget::itemSelectionChanged, this, [this] {
        // isHidden tells whether this widget itself was hidden, so the test also works while the
        // group around it is not on screen.
        if (!tvMobs->isHidden())
            CopyOutlineToList();
    });
    connect(lbMobs, &QListWidget::itemSelectionChanged, this, [this] {
        if (!lbMobs->isHidden())
            CopyListToOutline();
    });
    // No copying is needed when switching, as the hidden view has been kept in step with each
    // click.
    connect(cbMobsAsList, &QCheckBox::toggled, this, [this](bool AsList) {
        lbMobs->setVisible(AsList);
        tvMobs->setVisible(!AsList);
    });

    QTreeWidgetItem *category = nullptr;
    // A level of 0 starts a category and the entries after it become its mobs; a mob that came
    // before any category would be left out.
    for (const LSPickLists::TMobListItem &m : LSPickLists::FillMobsByCategoryOutline()) {
        if (m.Level == 0) {
            category = new QTreeWidgetItem(tvMobs, {m.Text});
            // Categories cannot be selected, so a selection in the outline consists of mobs alone.
            category->setFlags(category->flags() & ~Qt::ItemIsSelectable);
        } else if (category) {
            auto *item = new QTreeWidgetItem(category, {m.Text});
            item->setData(0, Qt::UserRole, m.Entry.MobID);
        }
    }
    tvMobs->expandAll();
    // The copy routines pair the two views by position and do not compare ids. Sorting one view,
    // or changing the options of one fill alone, would select the wrong mobs in the other.
    LSPickLists::TMobsListBoxOptions options;
    options.IncludeNonCurrent = true;
    for (const auto &m : LSPickLists::FillMobsListBox(options)) {
        auto *item = new QListWidgetItem(m.Text, lbMobs);
        // An entry without a mob gets the id 0.
        item->setData(Qt::UserRole, m.Mob ? m.Mob->MobID : 0);
    }
    if (Combined)
        cbReportList->setItemText(GrossMargins::gmByPaddocks, QStringLiteral("Combined Income and Expenditure"));
    // The paddock stories run to six lines: the story gets their room, the steps and buttons move down.
    const int extra = 56;
    setFixedSize(width(), height() + extra);
    TheStory->setGeometry(TheStory->x(), TheStory->y(), TheStory->width(), TheStory->height() + extra);
    pnlBack->move(pnlBack->x(), pnlBack->y() + extra);
    // Only buttons placed directly on the form are moved; any that sit inside pnlBack have already
    // moved with it.
    for (QWidget *w : {static_cast<QWidget *>(btDoIt), static_cast<QWidget *>(btCancel), static_cast<QWidget *>(btHelp)})
        if (w->parentWidget() == this)
            w->move(w->x(), w->y() + extra);
}

void TLSGrossMarginForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // Set again after the base step so that it holds whatever that step leaves.
    SelectorKind = 3;
}

void TLSGrossMarginForm::FormShow()
{
    T_ReportSelector::FormShow();
    // The date type is fixed and its handler run before the control is hidden, as the user has no
    // choice of it here.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpSelect_1->hide();
    grpSelect_2->setTitle(QStringLiteral("Step &3 Select Paddock (s)"));
    lbAllocateAll->setText(QStringLiteral("Net Income to Selected Paddocks"));
    cbAllocateALL->setText(QStringLiteral("Allocate ALL"));
    {
        // Blocked so that the handler runs once, through the call at the end, whether or not the
        // index changes.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(Combined ? GrossMargins::gmByPaddocks : GrossMargins::gmByMobs);
    }
    if (Combined) {
        // In combined mode there is one report, so the list is hidden with its index resting on
        // the paddock entry.
        grpReport->hide();
        ReportTitle->setText(QStringLiteral("Combined Livestock && Paddock Income && Expenditure Report"));
    }
    cbReportListChange();
}

// Shows the steps that the chosen report needs: mobs for the mob and special reports, paddocks for
// the paddock, special and combined ones, and the allocation choice for the plain paddock report
// alone.
void TLSGrossMarginForm::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    if (!grpMobs)
        return; // the report list is being filled
    // Combined mode does not depend on the list, which is hidden there.
    const int entry = Combined ? GrossMargins::gmByPaddocks : cbReportList->currentIndex();
    grpMobs->setVisible(!Combined && (entry == GrossMargins::gmByMobs || entry == GrossMargins::gmSpecial));
    grpSelect_2->setVisible(Combined || entry == GrossMargins::gmByPaddocks || entry == GrossMargins::gmSpecial);
    const bool allocate = !Combined && entry == GrossMargins::gmByPaddocks;
    cbAllocateALL->setVisible(allocate);
    lbAllocateAll->setVisible(allocate);
    TheStory->setText(GrossMargins::Story(entry, Combined, PaddockTerm()));
    // The report by mobs has no paddock step, so its date step takes number 3.
    grpDateSelection->setTitle(entry == GrossMargins::gmByMobs ? QStringLiteral("Step &3 : Date Selection ")
                                                                : QStringLiteral("Step &4 : Date Selection "));
    if (Combined)
        ReportTitle->setText(QStringLiteral("Combined Livestock && Paddock Income && Expenditure Report"));
    ArrangeSelectionControls();
}

void TLSGrossMarginForm::ArrangeSelectionControls()
{
    T_ReportSelector::ArrangeSelectionControls();
    if (!grpMobs)
        return;
    // The mobs take the place of the item list; beside the paddocks (Special) they keep to the top.
    const int entry = cbReportList->currentIndex();
    // Beside the paddocks the group is 196 high, which makes the views 196 - 28 = 168 high and
    // leaves 8 below them.
    grpMobs->setGeometry(grpSelect_1->x(), grpSelect_1->y(), grpSelect_1->width(),
                         entry == GrossMargins::gmSpecial ? 196 : grpSelect_1->height());
    tvMobs->setGeometry(6, 20, 200, grpMobs->height() - 28);
    lbMobs->setGeometry(6, 20, 200, grpMobs->height() - 28);
    grpMobs->raise();
}

// Copies the selection by position, with one counter running on across the categories: after a
// first category of three mobs, the first mob of the second is item 3.
void TLSGrossMarginForm::CopyOutlineToList()
{
    // Without this the list's own change signal could start a copy back while this one is half
    // done.
    const QSignalBlocker block(lbMobs);
    int i = 0;
    for (int c = 0; c < tvMobs->topLevelItemCount(); ++c)
        for (int m = 0; m < tvMobs->topLevelItem(c)->childCount(); ++m, ++i)
            if (QListWidgetItem *item = lbMobs->item(i))
                item->setSelected(tvMobs->topLevelItem(c)->child(m)->isSelected());
}

// The reverse copy, with the same pairing; positions without a list item are skipped.
void TLSGrossMarginForm::CopyListToOutline()
{
    const QSignalBlocker block(tvMobs);
    int i = 0;
    for (int c = 0; c < tvMobs->topLevelItemCount(); ++c)
        for (int m = 0; m < tvMobs->topLevelItem(c)->childCount(); ++m, ++i)
            if (QListWidgetItem *item = lbMobs->item(i))
                tvMobs->topLevelItem(c)->child(m)->setSelected(item->isSelected());
}

// Selects, clears or inverts the mobs in both views at once. Inverting each on its own keeps them
// equal because they were equal before.
void TLSGrossMarginForm::ChangeMobs(int Tag)
{
    setUpdatesEnabled(false);
    const auto paint = qScopeGuard([this] { setUpdatesEnabled(true); });
    // The copy handlers are silenced, so neither view is overwritten halfway; this is why both
    // loops below are needed.
    const QSignalBlocker blockList(lbMobs), blockTree(tvMobs);
    const auto change = [Tag](bool Selected) { return Tag == 0 ? true : Tag == 1 ? false : !Selected; };
    for (int c = 0; c < tvMobs->topLevelItemCount(); ++c)
        for (int m = 0; m < tvMobs->topLevelItem(c)->childCount(); ++m) {
            QTreeWidgetItem *item = tvMobs->topLevelItem(c)->child(m);
            item->setSelected(change(item->isSelected()));
        }
    for (int i = 0; i < lbMobs->count(); ++i)
        lbMobs->item(i)->setSelected(change(lbMobs->item(i)->isSelected()));
}

// Reads the list whichever view is shown, relying on the two being in step. No selection means
// every mob: of twelve mobs, none selected gives twelve ids and two selected give two.
QSet<int> TLSGrossMarginForm::ChosenMobs() const
{
    QSet<int> chosen, all;
    for (int i = 0; i < lbMobs->count(); ++i) {
        const int mob = lbMobs->item(i)->data(Qt::UserRole).toInt();
        all.insert(mob);
        if (lbMobs->item(i)->isSelected())
            chosen.insert(mob);
    }
    return chosen.isEmpty() ? all : chosen;
}

// Collects the choices and runs one report. The selections are read before the run because the
// paddock test takes no choice of its own as an argument.
void TLSGrossMarginForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    const QSet<int> mobs = ChosenMobs();
    QString season;
    GetSelections(season);
    // The first item of the style choice is the full listing; any other index gives the summary.
    const bool full = FullorSummary->ItemIndex() == 0;
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    // Combined mode leaves before the switch, so the hidden list has no say in which report runs.
    if (Combined) {
        GrossMarginReports::RunCombinedPaddockNetIncomeReport(full, from, to);
        return;
    }
    switch (cbReportList->currentIndex()) {
    case GrossMargins::gmByMobs: GrossMarginReports::RunMobIncomeExpenseReport(full, mobs, from, to); break;
    case GrossMargins::gmByPaddocks:
        GrossMarginReports::RunPaddockLivestockNetIncomeReport(full, cbAllocateALL->isChecked(), from, to);
        break;
    case GrossMargins::gmSpecial: GrossMarginReports::RunMobPaddockNetIncomeReport(full, mobs, from, to); break;
    // With no entry selected the index is -1 and nothing is run.
    default: break;
    }
}
