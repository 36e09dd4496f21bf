/*
 * Prints the livestock numbers listings (sales, purchases, losses, deaths and stock killed for
 * use) and runs the selector that chooses among them. The selector turns the chosen entry and
 * dates into SQL; a Run routine then creates the listing, adapts it to the kind of report, titles
 * it and previews it, while a few entries go to StdReport instead. Adapting comes after creation
 * because it alters controls built in FormCreate, and before titling because it can change the
 * caption. Sales and purchase footers print running totals fed by the detail lines and cleared
 * after printing; the other listings use Sum expressions.
 */
#include "vek/lsreports/forms/NumbersReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovcont/ovTreeView.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/reports/ReportSelections.h"
#include "vek/reports/forms/StdReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

QString Money(double Value)
{
    return QString::number(Value, 'f', 2);
}

// A missing or empty field counts as 0, so a gap in the data adds nothing to a total and a listing
// can run over SQL that lacks the column.
double FieldValue(TDataSet *DataSet, const char *Name)
{
    TField *f = DataSet->FindField(QString::fromLatin1(Name));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Previews a listing over the statement with the busy cursor while it opens; the query is closed afterwards.
void PreviewListing(T_StdListingForm &Form, const QString &SQL)
{
    Form.Qry->SetSQL(SQL);
    // The constructors only hook up OnFilterRecord; filtering has to be switched on here for the
    // user's areas and items to have an effect.
    Form.Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The guard ends with the inner block, so the normal cursor is back before the preview
        // appears, and also when the open throws.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(Form.Qry, dbUtil::ooReRaise);
    }
    // The rows are read while the preview prints, so the query stays open until Preview returns.
    // The guard closes it even if Preview throws.
    const auto close = qScopeGuard([&Form] { Form.Qry->Close(); });
    Form.QR.Preview();
}

// The form's caption and the printed title band are separate texts, and both are set so that they
// agree.
void SetTitle(T_StdListingForm &Form, const QString &Title)
{
    Form.SetCaption(Title);
    Form.QRTitle->SetCaption(Title);
}

// A group footer's sums: a band the listing adds below the two the base has.
void SetUpGroup(T_StdListingForm &Form, TQRGroup *Group, const QString &Expression, TQRLabel *&Label,
                TQRDBText *&Text, const QString &Caption, const QString &Field)
{
    // A new group starts when the value of Expression changes between neighbouring rows, so the
    // SQL must be sorted to match. The caption and bound field go on the group's own band, and
    // their names derive from the group's name, which lets Arrange find "PdkGroupText" later.
    // Label and Text hand the controls back to callers that need to change them.
    Group->SetExpression(Expression);
    Group->SetHeight(20);
    Label = T_StdListingForm::AddLabel(Group, Group->Name() + QStringLiteral("Label"), Caption, 0, 2, 90);
    Text = T_StdListingForm::AddDBText(Group, Group->Name() + QStringLiteral("Text"), Field, 92, 2, 300);
    (void)Form;
}

bool AreaAndItemFilter(TDataSet *DataSet, const QString &Fields)
{
    return ReportSelections::FilterRecordByAreasAndItems(DataSet, Fields);
}

// The order is shared with the positions, widths and values in TLSSalesReport::AddTotals. Adding
// or moving an entry means changing those arrays and their counts of 7 as well.
const char *const kSalesFields[] = {"Sales", "AveWeight", "PriceKg", "PricePerHead", "TotVal", "MiscCosts",
                                    "MiscIncome"};

} // namespace

// ---- TLSSalesReport

TLSSalesReport::TLSSalesReport() : T_StdListingForm(QStringLiteral("Livestock Sales : Listed By Category"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = AreaAndItemFilter(DataSet, QStringLiteral("Farm;Pdk;Category"));
    };
    QR.SetOrientation(poLandscape);
}

void TLSSalesReport::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    const struct {
        const char *Name, *Heading, *Field, *Mask;
        int Left, Width;
    } columns[] = {{"TheDate", "Date", "TheDate", "", 0, 58},
                   {"MobCode", "Mob Code", "MobCode", "", 60, 88},
                   {"Group", "Group Description", "Group", "", 150, 100},
                   {"Farm", "Farm", "Farm", "", 252, 75},
                   {"Pdk", "Paddock", "Pdk", "", 329, 75},
                   {"Sales", "Sales", "Sales", "#####", 406, 45},
                   {"className", "Sales Class or Grade", "className", "", 453, 80},
                   {"ConditionScore", "Condition Score", "ConditionScore", "", 535, 50},
                   {"AveWeight", "Average Weight", "AveWeight", "#####0.00", 587, 55},
                   {"PriceKg", "Price Per Kg", "PriceKg", "#####0.00", 644, 55},
                   {"PricePerHead", "Price Per Head", "PricePerHead", "#####0.00", 701, 60},
                   {"TotVal", "Income", "TotVal", "#######0.00", 763, 70},
                   {"MiscCosts", "Misc. Costs", "MiscCosts", "#####0.00", 835, 60},
                   {"MiscIncome", "Misc. Income", "MiscIncome", "#####0.00", 897, 60}};
    ColHead->SetHeight(34);
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Name), QLatin1String(c.Heading), c.Left,
                               2, c.Width);
        l->SetWordWrap(true);
        l->SetHeight(30);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Name), QLatin1String(c.Field), c.Left,
                                 1, c.Width);
        // A mask marks a number column here, so it also decides the right alignment; unmasked
        // columns keep the default.
        if (*c.Mask) {
            t->SetMask(QLatin1String(c.Mask));
            t->SetAlignment(taRightJustify);
        }
        // Only the controls that Arrange may later recaption, rebind or hide are kept as members.
        const QLatin1String name(c.Name);
        if (name == QLatin1String("Sales"))
            lblSales = l;
        else if (name == QLatin1String("Farm")) {
            lblFarmHeading = l;
            txtFarm = t;
        } else if (name == QLatin1String("Pdk")) {
            lblPdkHeading = l;
            txtPdk = t;
        } else if (name == QLatin1String("className")) {
            lblClassHeading = l;
            txtClass = t;
        }
    }
    SetUpGroup(*this, QRGroup2, QStringLiteral("Category"), lblOuter, txtOuter, QStringLiteral("Category :"),
               QStringLiteral("Category"));
    // The sub-category text is not kept in a member; the paddock listing finds it by its band name
    // instead.
    TQRDBText *saleGroup = nullptr;
    SetUpGroup(*this, PdkGroup, QStringLiteral("Salegroup"), lblSaleGroup, saleGroup, QStringLiteral("Sub Category:"),
               QStringLiteral("Salegroup"));
    QRLabel22->SetEnabled(false);
    // A third grouping level for the paddock and sales class listings, which need one more break
    // than the two groups already there. The footer is made first so that it can be handed to the
    // group.
    InnerFooter = new TQRBand(&QR, rbGroupFooter, QStringLiteral("InnerFooter"));
    InnerGroup = new TQRGroup(&QR, QStringLiteral("InnerGroup"));
    InnerGroup->SetFooterBand(InnerFooter);
    SetUpGroup(*this, InnerGroup, QStringLiteral("Category"), lblInner, txtInner, QStringLiteral("Category :"),
               QStringLiteral("Category"));
    QRLabel21->SetEnabled(false);
    QRLabel23->SetEnabled(false);
    // The number is the slot in FTotals that the band prints and clears. Two bands sharing a slot
    // would wipe each other's sums, so each band gets its own.
    AddTotals(Footer, 0, QStringLiteral("Totals & Averages :"));
    AddTotals(PdkFooter, 1, QStringLiteral("Totals & Averages :"));
    AddTotals(InnerFooter, 2, QStringLiteral("Totals & Averages :"));
    Total->SetEnabled(false);
    AddTotals(Summary, 3, QStringLiteral("Totals & Averages:"));
    // The inner group is off until a listing asks for it.
    InnerGroup->SetEnabled(false);
    InnerGroup->SetExpression(QString());
    InnerFooter->SetEnabled(false);
    // Every printed line is added to all the levels at once, before the line appears and so before
    // any footer below it. With lines of 10 and 15 head in one category and 20 in the next, the
    // category footers show 25 and 20 and the summary 45.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        for (LSNumbers::TSalesTotals &t : FTotals)
            t.Add(FieldValue(Qry, "Sales"), FieldValue(Qry, "AveWeight"), FieldValue(Qry, "PriceKg"),
                  FieldValue(Qry, "PricePerHead"), FieldValue(Qry, "TotVal"), FieldValue(Qry, "MiscCosts"),
                  FieldValue(Qry, "MiscIncome"));
    };
}

// Builds one footer's row of seven figures under the matching detail columns. The labels are
// captured by value in the print handler, so the band needs no members of its own, and Level ties
// it to its slot in FTotals.
void TLSSalesReport::AddTotals(TQRCustomBand *Band, int Level, const QString &Caption)
{
    Band->SetHeight(20);
    Band->Frame().DrawTop = true;
    AddLabel(Band, QStringLiteral("lblTotals%1").arg(Level), Caption, 150, 3, 180);
    const int lefts[] = {406, 587, 644, 701, 763, 835, 897};
    const int widths[] = {45, 55, 55, 60, 70, 60, 60};
    std::array<TQRLabel *, 7> labels{};
    for (int i = 0; i < 7; ++i) {
        labels[size_t(i)] = AddLabel(Band, QStringLiteral("sum%1%2").arg(QLatin1String(kSalesFields[i])).arg(Level),
                                     QString(), lefts[i], 3, widths[i]);
        labels[size_t(i)]->SetAlignment(taRightJustify);
    }
    Band->BeforePrint = [this, Level, labels](TQRCustomBand *, bool &) {
        const LSNumbers::TSalesTotals &t = FTotals[size_t(Level)];
        using LSNumbers::TSalesTotals;
        // The averages are asked of the accumulated totals at print time, not of the lines, so
        // they cover exactly the rows added since this level was last cleared.
        const double values[] = {t.Sales,
                                 t.AverageWeight(),
                                 t.PricePerKg(),
                                 t.PricePerHead(),
                                 TSalesTotals::Positive(t.Income),
                                 TSalesTotals::Positive(t.MiscCosts),
                                 TSalesTotals::Positive(t.MiscIncome)};
        // Head are shown as a whole number; the other six figures get two decimals.
        for (int i = 0; i < 7; ++i)
            labels[size_t(i)]->SetCaption(i == 0 ? QString::number(qRound64(values[0])) : Money(values[i]));
    };
    // Clearing must wait until after printing, and touches this level only, so that outer levels
    // keep adding across the inner groups.
    Band->AfterPrint = [this, Level](TQRCustomBand *, bool) { FTotals[size_t(Level)] = {}; };
}

// Turns the category layout built by FormCreate into the layout of the chosen kind. It changes
// controls and never puts them back, so it is meant for a newly created form and one call.
void TLSSalesReport::Arrange(TKind Kind, bool Transfers)
{
    const bool station = LSSettings::IsCattleStation(), quvo = LSSettings::IsQuvoClient();
    const Global::TFarmPaddockTerms &terms = Global::FarmPaddockTerms();
    // The user's own words for farm and paddock go into headings and titles only; groups and cells
    // keep the field names Farm and Pdk. A blank word falls back to the standard one.
    const QString farmWord = terms.Farm.isEmpty() ? QStringLiteral("Farm") : terms.Farm;
    const QString pdkWord = terms.Paddock.isEmpty() ? QStringLiteral("Paddock") : terms.Paddock;
    // Transfers change the wording only for a station. A station's transfers listed by paddock
    // start with "Livestock Group Transfers", while for other clients the same flag leaves
    // "Livestock Sales" in place.
    QString head = QStringLiteral("Livestock Sales");
    if (station && Transfers)
        head = QStringLiteral("Livestock Group Transfers");
    else if (station && quvo)
        head = QStringLiteral("Livestock External Sales");
    QString title;
    switch (Kind) {
    case skCategory:
        title = head + QStringLiteral(" : ") + QStringLiteral("Listed By %1").arg(QStringLiteral("Category"));
        // This one combination replaces the whole title, not just its head, and renames the sales
        // column to suit.
        if (station && Transfers && !quvo) {
            title = QStringLiteral("Stock Transfers Out : Listed By Category");
            lblSales->SetCaption(QStringLiteral("Transfers Out"));
        }
        if (station)
            lblSaleGroup->SetCaption(QStringLiteral("Sale Group:"));
        break;
    case skPaddock:
        // Farm becomes the outer break and paddock the next, which pushes category down to the
        // inner group.
        QRGroup2->SetExpression(QStringLiteral("Farm"));
        lblOuter->SetCaption(farmWord + QLatin1Char(':'));
        txtOuter->SetDataField(QStringLiteral("Farm"));
        // Farm is part of the expression because neighbouring farms can have paddocks of the same
        // name. If one farm ends with Hill and the next begins with Hill, Pdk alone would not
        // change, but the joined value does.
        PdkGroup->SetExpression(QStringLiteral("Farm+Pdk"));
        lblSaleGroup->SetCaption(pdkWord + QLatin1Char(':'));
        // The paddock group's own line names the paddock.
        if (TQRDBText *t = dynamic_cast<TQRDBText *>(T_StdListingForm1::FindBand(&QR, QStringLiteral("PdkGroupText")).Printable))
            t->SetDataField(QStringLiteral("Pdk"));
        InnerGroup->SetEnabled(true);
        InnerGroup->SetExpression(QStringLiteral("Category"));
        InnerFooter->SetEnabled(true);
        // Farm is now a group heading, so its column is reused for the sub-category, which lost
        // its own heading to the paddock. The paddock column is hidden for the same reason.
        txtFarm->SetDataField(QStringLiteral("Salegroup"));
        lblFarmHeading->SetCaption(station && quvo ? QStringLiteral("Sale Group") : QStringLiteral("Sub Category"));
        txtPdk->SetEnabled(false);
        lblPdkHeading->SetEnabled(false);
        title = head + QStringLiteral(" : ") + QStringLiteral("Listed By %1").arg(pdkWord);
        break;
    case skSalesClass:
        // The class becomes the innermost break below category and sub-category, reusing the inner
        // group's label and text. Its detail column is hidden because the group line already shows
        // it.
        InnerGroup->SetEnabled(true);
        InnerGroup->SetExpression(QStringLiteral("classname"));
        InnerFooter->SetEnabled(true);
        lblInner->SetCaption(QStringLiteral("Sales Class:"));
        txtInner->SetDataField(QStringLiteral("className"));
        txtClass->SetEnabled(false);
        lblClassHeading->SetEnabled(false);
        // Here the sale group level is dropped, so class breaks follow directly under the
        // category. Its group, expression and footer are switched off together.
        if (station && quvo) {
            lblSaleGroup->SetCaption(QStringLiteral("Sale Group:"));
            PdkGroup->SetEnabled(false);
            PdkGroup->SetExpression(QString());
            PdkFooter->SetEnabled(false);
        }
        title = head + QStringLiteral(" : Listed By Sales Class");
        break;
    }
    // Only the form's caption is set; RunSales adds the period to it and copies the result to the
    // printed title.
    SetCaption(title);
}

// ---- TPurchbyMob

TPurchbyMob::TPurchbyMob() : T_StdListingForm(QStringLiteral("Livestock Purchases : Listed By Mobs"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = AreaAndItemFilter(DataSet, QStringLiteral("Farm;Pdk;Category"));
    };
    QR.SetOrientation(poLandscape);
}

void TPurchbyMob::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"TheDate", "Date", "TheDate", 0, 58},
                   {"Group", "Group Description", "Group", 60, 110},
                   {"Supplier", "Consigned From", "Supplier", 172, 110},
                   {"SanId", "SAN Number", "SanId", 284, 60},
                   {"Tally", "Purchases", "Tally", 346, 55},
                   {"Comments", "Comments", "Comments", 403, 150}};
    // Three lines for the long price headings and "Group Transfers In".
    ColHead->SetHeight(48);
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Name), QLatin1String(c.Heading), c.Left,
                               2, c.Width);
        l->SetWordWrap(true);
        l->SetHeight(44);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Name), QLatin1String(c.Field), c.Left,
                                 1, c.Width);
        const QLatin1String name(c.Name);
        if (name == QLatin1String("Tally")) {
            lblPurchases = l;
            t->SetAlignment(taRightJustify);
        } else if (name == QLatin1String("Supplier")) {
            lblSupplier = l;
            txtSupplier = t;
        } else if (name == QLatin1String("SanId")) {
            lblSan = l;
            txtSan = t;
        }
    }
    // These five columns have no field behind them. They are plain labels filled as each line
    // prints, and their order must match the values in the handler below and in AddTotals.
    const struct {
        const char *Name, *Heading;
        int Left, Width;
    } figures[] = {{"PriceExcl", "Price Per Head (excl. Misc Costs)", 555, 80},
                   {"CostsExcl", "Total Costs (excl. Misc Costs)", 637, 85},
                   {"MiscCosts", "Misc. Costs", 724, 70},
                   {"PriceIncl", "Price Per Head (Including Misc. Costs)", 796, 85},
                   {"CostsIncl", "Total Costs (Including Misc Costs)", 883, 90}};
    std::array<TQRLabel *, 5> row{};
    for (int i = 0; i < 5; ++i) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(figures[i].Name),
                               QLatin1String(figures[i].Heading), figures[i].Left, 2, figures[i].Width);
        l->SetWordWrap(true);
        l->SetHeight(44);
        row[size_t(i)] = AddLabel(Details, QStringLiteral("txt") + QLatin1String(figures[i].Name), QString(),
                                  figures[i].Left, 1, figures[i].Width);
        row[size_t(i)]->SetAlignment(taRightJustify);
    }
    Details->BeforePrint = [this, row](TQRCustomBand *, bool &) {
        // A one-row total gives the line its figures through the same methods the footers use, so
        // a line and a footer are worked out alike.
        LSNumbers::TPurchaseTotals one;
        one.Add(FieldValue(Qry, "Tally"), FieldValue(Qry, "TotVal"), FieldValue(Qry, "MiscCosts"));
        const double values[] = {one.PriceExclMisc(), one.CostsExclMisc(), one.MiscCosts, one.PriceInclMisc(),
                                 one.TotVal};
        for (int i = 0; i < 5; ++i)
            row[size_t(i)]->SetCaption(Money(values[i]));
        // The levels take the raw tally and costs rather than the line's prices, so a footer's
        // price per head is drawn from the group's sums and large mobs weigh more than small ones.
        for (LSNumbers::TPurchaseTotals &t : FTotals)
            t.Add(one.Tally, one.TotVal, one.MiscCosts);
    };
    // Nothing changes these group headings later, so the controls handed back are dropped.
    TQRLabel *l = nullptr;
    TQRDBText *t = nullptr;
    SetUpGroup(*this, QRGroup2, QStringLiteral("Category"), l, t, QStringLiteral("Category :"), QStringLiteral("Category"));
    SetUpGroup(*this, PdkGroup, QStringLiteral("MobCode"), l, t, QStringLiteral("Mob Code :"), QStringLiteral("MobCode"));
    QRLabel22->SetEnabled(false);
    QRLabel21->SetEnabled(false);
    QRLabel23->SetEnabled(false);
    Total->SetEnabled(false);
    // Here slot 0 is the mob footer and slot 1 the category footer, the reverse nesting of the
    // sales listing. The numbers carry no meaning beyond keeping the sums apart.
    AddTotals(PdkFooter, 0);
    AddTotals(Footer, 1);
    AddTotals(Summary, 2);
}

// Works like its namesake in TLSSalesReport, with six figures: the tally as a whole number, then
// five amounts.
void TPurchbyMob::AddTotals(TQRCustomBand *Band, int Level)
{
    Band->SetHeight(20);
    Band->Frame().DrawTop = true;
    AddLabel(Band, QStringLiteral("lblTotals%1").arg(Level), QStringLiteral("Totals & Averages :"), 172, 3, 170);
    const int lefts[] = {346, 555, 637, 724, 796, 883};
    const int widths[] = {55, 80, 85, 70, 85, 90};
    std::array<TQRLabel *, 6> labels{};
    for (int i = 0; i < 6; ++i) {
        labels[size_t(i)] = AddLabel(Band, QStringLiteral("sum%1Level%2").arg(i).arg(Level), QString(), lefts[i], 3,
                                     widths[i]);
        labels[size_t(i)]->SetAlignment(taRightJustify);
    }
    Band->BeforePrint = [this, Level, labels](TQRCustomBand *, bool &) {
        const LSNumbers::TPurchaseTotals &t = FTotals[size_t(Level)];
        labels[0]->SetCaption(QString::number(qRound64(t.Tally)));
        const double values[] = {t.PriceExclMisc(), t.CostsExclMisc(), t.MiscCosts, t.PriceInclMisc(), t.TotVal};
        // Label 0 is the tally, so each amount goes one label further along.
        for (int i = 0; i < 5; ++i)
            labels[size_t(i + 1)]->SetCaption(Money(values[i]));
    };
    Band->AfterPrint = [this, Level](TQRCustomBand *, bool) { FTotals[size_t(Level)] = {}; };
}

// Adapts the consignor column, the wording and the title to the client. Like the sales version it
// expects a form fresh from FormCreate, since the widening further down would add up if repeated.
void TPurchbyMob::Arrange(bool Transfers)
{
    const bool station = LSSettings::IsCattleStation(), quvo = LSSettings::IsQuvoClient();
    QString title = QStringLiteral("Livestock Purchases : Listed By Mobs");
    if (station) {
        // A station's rows name the other party in a different field for transfers than for
        // outside purchases; other clients keep the Supplier field bound in FormCreate.
        txtSupplier->SetDataField(Transfers ? QStringLiteral("FromClient") : QStringLiteral("ConsignedFrom"));
        if (Transfers) {
            lblPurchases->SetCaption(quvo ? QStringLiteral("Group Transfers In") : QStringLiteral("Transfers In"));
            title = (quvo ? QStringLiteral("Livestock Group Purchases") : QStringLiteral("Stock Transfers In")) +
                    QStringLiteral(" : Listed By Mobs");
        } else if (quvo) {
            lblPurchases->SetCaption(QStringLiteral("External Purchases"));
            title = QStringLiteral("Livestock External Purchases : Listed By Mobs");
        }
    } else {
        txtSan->SetEnabled(false);
        lblSan->SetEnabled(false);
        // The consignor column takes over the hidden column's room: 110 + 60 + 2 for the gap gives
        // 172, so it runs from 172 to 344 and stops just short of Purchases at 346.
        txtSupplier->SetWidth(txtSupplier->Width() + txtSan->Width() + 2);
        lblSupplier->SetWidth(txtSupplier->Width());
    }
    SetCaption(title);
}

// ---- TMatedMobsForm15

TMatedMobsForm15::TMatedMobsForm15() : T_StdListingForm(QStringLiteral("Lost and Found Records "))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The form is captured, not the flag, because RunLossesReport sets AreaFilter after
    // construction. The flag decides whether rows are matched on farm, paddock and category or on
    // category and mob.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) {
        Accept = AreaAndItemFilter(DataSet, AreaFilter ? QStringLiteral("Farm;Pdk;Category")
                                                       : QStringLiteral("Category;MobCode"));
    };
}

void TMatedMobsForm15::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    AddLabel(ColHead, QStringLiteral("lblDate"), QStringLiteral("Date"), 10, 2, 70);
    // One heading spans two cells: the farm from 85 and the paddock from 185, both ending within
    // its 200 width.
    AddLabel(ColHead, QStringLiteral("lblPaddock"), QStringLiteral("Paddock"), 85, 2, 200);
    AddLabel(ColHead, QStringLiteral("lblDescription"), QStringLiteral("Description"), 290, 2, 200);
    AddLabel(ColHead, QStringLiteral("lblLosses"), QStringLiteral("Losses"), 500, 2, 70)->SetAlignment(taRightJustify);
    AddDBText(Details, QStringLiteral("txtTheDate"), QStringLiteral("TheDate"), 10, 1, 70);
    AddDBText(Details, QStringLiteral("txtFarm"), QStringLiteral("Farm"), 85, 1, 95);
    AddDBText(Details, QStringLiteral("txtPdk"), QStringLiteral("Pdk"), 185, 1, 100);
    AddDBText(Details, QStringLiteral("txtGroup"), QStringLiteral("Group"), 290, 1, 200);
    AddDBText(Details, QStringLiteral("txtLosses"), QStringLiteral("Losses"), 500, 1, 70)->SetAlignment(taRightJustify);
    TQRLabel *l = nullptr;
    TQRDBText *t = nullptr;
    SetUpGroup(*this, QRGroup2, QStringLiteral("Category"), l, t, QStringLiteral("Category :"), QStringLiteral("Category"));
    SetUpGroup(*this, PdkGroup, QStringLiteral("MobCode"), l, t, QStringLiteral("Mob Code :"), QStringLiteral("MobCode"));
    QRLabel22->SetEnabled(false);
    // The same sum is placed at three depths, and resetting after print makes each one cover its
    // own band's rows. Mobs losing 2 + 3 and 4 head in one category give 5 and 4 in the mob
    // footers and 9 in the category footer.
    for (auto [band, name] : {std::pair{PdkFooter, "Mob"}, std::pair{Footer, "Category"}, std::pair{Summary, "Report"}}) {
        band->SetHeight(20);
        auto *e = new TQRExpr(band, QStringLiteral("sumLosses") + QLatin1String(name));
        e->SetBounds(500, 3, 70, 15);
        e->SetAlignment(taRightJustify);
        e->SetExpression(QStringLiteral("Sum([Losses])"));
        e->SetResetAfterPrint(true);
    }
}

// ---- Deaths

TDeathsListing::TDeathsListing(bool ByPaddock, const QString &Caption) : T_StdListingForm(Caption), FByPaddock(ByPaddock)
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The layout is fixed at construction, so the flag itself can be captured. The mob layout also
    // matches on the mob code.
    Qry->OnFilterRecord = [ByPaddock](TDataSet *DataSet, bool &Accept) {
        Accept = AreaAndItemFilter(DataSet, ByPaddock ? QStringLiteral("Farm;Pdk;Category")
                                                      : QStringLiteral("Farm;Pdk;Category;MobCode"));
    };
}

void TDeathsListing::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    // Both layouts share one set of positions. Each leaves out what its group headings already
    // show: category and mob in the first, farm and paddock in the second.
    const struct {
        const char *Heading, *Field;
    } byMob[] = {{"Date", "TheDate"}, {"Paddock", "Pdk"}, {"Farm", "Farm"}, {"Description", "Group"}, {"Deaths", "Deaths"}},
      byPaddock[] = {{"Date", "TheDate"}, {"Category", "Category"}, {"Mob Code", "MobCode"},
                     {"Description", "Group"}, {"Deaths", "Deaths"}};
    const int lefts[] = {0, 72, 174, 276, 418};
    const int widths[] = {70, 100, 100, 140, 50};
    for (int i = 0; i < 5; ++i) {
        const auto &c = FByPaddock ? byPaddock[i] : byMob[i];
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Field), QLatin1String(c.Heading),
                               lefts[i], 2, widths[i]);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Field), QLatin1String(c.Field),
                                 lefts[i], 1, widths[i]);
        // The last column is the number of deaths in both layouts, and lines up with the sums in
        // the footers.
        if (i == 4) {
            l->SetAlignment(taRightJustify);
            t->SetAlignment(taRightJustify);
        }
    }
    AddLabel(ColHead, QStringLiteral("lblCauses"), FByPaddock ? QStringLiteral("Cause") : QStringLiteral("Cause (Tally)"),
             476, 2, 220);
    memCauses = new TQRMemo(Details, QStringLiteral("memCauses"));
    memCauses->SetBounds(476, 1, 220, 17);
    // A row can have several causes, one per memo line, so the memo must be able to grow beyond
    // its height of 17.
    memCauses->SetAutoStretch(true);
    // The causes are looked up as each line prints, which costs one extra query per row on a long
    // listing.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        // The memo is shared by all the lines, so without this a row would also show the causes of
        // the rows before it.
        memCauses->Lines().clear();
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM vwLS_DeathCauses WHERE JobNo = :j AND ClientID = :c AND PdkID = :p ORDER "
                           "BY Name"),
            {{QStringLiteral("j"), int(FieldValue(Qry, "JobNo"))},
             {QStringLiteral("c"), int(FieldValue(Qry, "ClientID"))},
             {QStringLiteral("p"), int(FieldValue(Qry, "PdkID"))}});
        for (q->First(); !q->Eof(); q->Next())
            memCauses->Lines() << LSNumbers::CauseLine(q->FieldByName(QStringLiteral("Name"))->AsString(),
                                                       q->FieldByName(QStringLiteral("NumberOfDeaths"))->AsInteger());
    };
    TQRLabel *l = nullptr;
    TQRDBText *t = nullptr;
    // The outer and inner breaks follow the layout. Paddocks are broken on farm and paddock
    // joined, so equal names on two farms stay apart, though the heading shows the paddock alone.
    if (FByPaddock) {
        SetUpGroup(*this, QRGroup2, QStringLiteral("Farm"), l, t, QStringLiteral("Farm :"), QStringLiteral("Farm"));
        SetUpGroup(*this, PdkGroup, QStringLiteral("Farm+Pdk"), l, t, QStringLiteral("Paddock :"), QStringLiteral("Pdk"));
    } else {
        SetUpGroup(*this, QRGroup2, QStringLiteral("Category"), l, t, QStringLiteral("Category :"),
                   QStringLiteral("Category"));
        SetUpGroup(*this, PdkGroup, QStringLiteral("MobCode"), l, t, QStringLiteral("Mob Code:"), QStringLiteral("MobCode"));
    }
    QRLabel22->SetEnabled(false);
    for (auto [band, name] : {std::pair{PdkFooter, "Inner"}, std::pair{Footer, "Outer"}, std::pair{Summary, "Report"}}) {
        band->SetHeight(20);
        auto *e = new TQRExpr(band, QStringLiteral("sumDeaths") + QLatin1String(name));
        e->SetBounds(418, 3, 50, 15);
        e->SetAlignment(taRightJustify);
        e->SetExpression(QStringLiteral("Sum([Deaths])"));
        e->SetResetAfterPrint(true);
    }
}

// ---- Tqrep_RationsForm

Tqrep_RationsForm::Tqrep_RationsForm() : T_StdListingForm(QStringLiteral("Livestock Kill For Use Report : "))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = AreaAndItemFilter(DataSet, QStringLiteral("Farm;Pdk;Category"));
    };
}

void Tqrep_RationsForm::FormCreate()
{
    T_StdListingForm::FormCreate();
    DisableBusinessUnitGroup();
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"TheDate", "Date", "TheDate", 0, 70},          {"MobCode", "Mob Code", "MobCode", 72, 100},
                   {"Nickname", "Description", "NickName", 174, 140}, {"Number", "Number", "NumberOfDeaths", 316, 55},
                   {"Purpose", "Purpose", "Purpose", 375, 80},    {"Employee", "Employee", "Employee", 457, 150}};
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Name), QLatin1String(c.Heading), c.Left,
                               2, c.Width);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Name), QLatin1String(c.Field), c.Left,
                                 1, c.Width);
        // Tag 1 marks the columns that Arrange hides when listing by employee. The heading gets
        // the same tag so that it disappears with its cell.
        t->SetTag(QLatin1String(c.Name) == QLatin1String("Purpose") || QLatin1String(c.Name) == QLatin1String("Employee")
                      ? 1
                      : 0);
        l->SetTag(t->Tag());
    }
    // The caption is blank because the business unit's name stands alone; Arrange supplies one for
    // employees.
    SetUpGroup(*this, QRGroup2, QStringLiteral("ChildName"), lblGroupName, txtGroupName, QString(),
               QStringLiteral("ChildName"));
    // This listing has a single grouping level, so the inner group, its expression and its footer
    // are all switched off.
    PdkGroup->SetEnabled(false);
    PdkGroup->SetExpression(QString());
    PdkFooter->SetEnabled(false);
    QRLabel22->SetEnabled(false);
    Footer->SetHeight(20);
    AddLabel(Footer, QStringLiteral("lblFooterTotals"), QStringLiteral("Totals :"), 0, 3, 60);
    // The group's name is repeated beside the total, so the footer can be read alone when the
    // summary style prints no detail lines.
    AddDBText(Footer, QStringLiteral("txtFooterName"), QStringLiteral("ChildName"), 62, 3, 250);
    for (auto [band, name] : {std::pair{Footer, "Group"}, std::pair{Summary, "Report"}}) {
        band->SetHeight(20);
        auto *e = new TQRExpr(band, QStringLiteral("sumNumber") + QLatin1String(name));
        e->SetBounds(316, 3, 55, 15);
        e->SetAlignment(taRightJustify);
        e->SetExpression(QStringLiteral("Sum([NumberOfDeaths])"));
        e->SetResetAfterPrint(true);
    }
}

// FormCreate builds the full business unit layout, so only the differences are applied here, and
// nothing is switched back on apart from the detail band.
void Tqrep_RationsForm::Arrange(bool ByBusinessUnit, bool Full)
{
    if (!ByBusinessUnit) {
        QRGroup2->SetExpression(QStringLiteral("EmployeeDisplay"));
        lblGroupName->SetCaption(QStringLiteral("Employee: "));
        txtGroupName->SetDataField(QStringLiteral("EmployeeDisplay"));
        // The footer's name text was not kept in a member, so it is found by the name FormCreate
        // gave it. It must follow the new grouping, or the totals would carry the wrong heading.
        if (auto *t = dynamic_cast<TQRDBText *>(T_StdListingForm1::FindBand(&QR, QStringLiteral("txtFooterName")).Printable))
            t->SetDataField(QStringLiteral("EmployeeDisplay"));
        // Headings and cells sit on different bands, so both are searched for the tagged columns.
        for (TQRCustomBand *band : {static_cast<TQRCustomBand *>(ColHead), static_cast<TQRCustomBand *>(Details)})
            for (TQRPrintable *p : band->Printables())
                if (p->Tag() == 1)
                    p->SetEnabled(false);
    }
    Details->SetEnabled(Full);
    // In the summary style the group heading shrinks to a sliver, since the footer already gives
    // the name and total.
    if (!Full)
        QRGroup2->SetHeight(2);
}

// ---- Run routines

namespace NumbersReports {

namespace {

// Arrange sets the caption for the chosen kind, and the title is built from that caption, so the
// two calls cannot be swapped.
void RunSales(TLSSalesReport::TKind Kind, const QString &TitleSuffix, const QString &SQL, bool Transfers)
{
    auto form = T_StdListingForm::Create<TLSSalesReport>();
    form->Arrange(Kind, Transfers);
    SetTitle(*form, form->Caption() + QLatin1Char(' ') + TitleSuffix);
    PreviewListing(*form, SQL);
}

} // namespace

// The three sales routines differ only in the kind they pass. The SQL has to be sorted the way
// that kind groups its rows, because a group breaks on a change between neighbouring rows.
void RunSalesByCategoryReport(const QString &TitleSuffix, const QString &SQL, bool Transfers)
{
    RunSales(TLSSalesReport::skCategory, TitleSuffix, SQL, Transfers);
}

void RunSalesByPaddockReport(const QString &TitleSuffix, const QString &SQL, bool Transfers)
{
    RunSales(TLSSalesReport::skPaddock, TitleSuffix, SQL, Transfers);
}

void RunSalesBySalesClassReport(const QString &TitleSuffix, const QString &SQL, bool Transfers)
{
    RunSales(TLSSalesReport::skSalesClass, TitleSuffix, SQL, Transfers);
}

void RunPurchasesByMobReport(const QString &TitleSuffix, const QString &SQL, bool Transfers)
{
    auto form = T_StdListingForm::Create<TPurchbyMob>();
    form->Arrange(Transfers);
    SetTitle(*form, form->Caption() + QLatin1Char(' ') + TitleSuffix);
    PreviewListing(*form, SQL);
}

void RunLossesReport(const QString &TitleSuffix, const QString &SQL, bool AreaFilter)
{
    auto form = T_StdListingForm::Create<TMatedMobsForm15>();
    // Must be set before PreviewListing opens the query, as the filter reads it for each row.
    form->AreaFilter = AreaFilter;
    SetTitle(*form, form->Caption() + QLatin1Char(' ') + TitleSuffix);
    PreviewListing(*form, SQL);
}

void RunDeathsByCategoryReport(const QString &TitleSuffix, const QString &SQL)
{
    auto form = T_StdListingForm::Create<TMatedMobsForm7>();
    SetTitle(*form, form->Caption() + QLatin1Char(' ') + TitleSuffix);
    PreviewListing(*form, SQL);
}

void RunDeathsByPaddockReport(const QString &TitleSuffix, const QString &SQL)
{
    auto form = T_StdListingForm::Create<TMatedMobsForm8>();
    SetTitle(*form, form->Caption() + QLatin1Char(' ') + TitleSuffix);
    PreviewListing(*form, SQL);
}

void RunKilledForUseReport(const QString &TitleSuffix, const QString &SQL, bool ByBusinessUnit, bool Full)
{
    auto form = T_StdListingForm::Create<Tqrep_RationsForm>();
    form->Arrange(ByBusinessUnit, Full);
    // Arrange leaves this form's caption alone, so the grouping is put into the title here.
    SetTitle(*form, form->Caption() +
                        (ByBusinessUnit ? QStringLiteral(" Listed by Business Unit ") : QStringLiteral(" Listed by Employee ")) +
                        TitleSuffix);
    PreviewListing(*form, SQL);
}

// Opens the selector, or with an index of 1 or more runs that report straight away without showing
// the window.
void ShowLivestockNumbersReports(int ReportIndex)
{
    auto form = T_ReportSelector::Create<TLSNumbersRepForm>(QApplication::activeWindow());
    if (ReportIndex < 1) {
        KeyForms::ShowModal(form.get());
        return;
    }
    form->InitialReport = ReportIndex;
    // The window is never shown on this path, so FormShow is called by hand to set up the dates
    // and select the entry.
    form->FormShow();
    // The list depends on the client, so the index may not be in it. The selection then stays
    // where it was, the numbers differ and nothing runs, rather than some other report.
    if (form->Entry() == ReportIndex)
        form->btDoItClick();
}

} // namespace NumbersReports

// ---- TLSNumbersRepForm

TLSNumbersRepForm::TLSNumbersRepForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("LSNumbersRepForm"));
    setWindowTitle(QStringLiteral("Livestock Numbers Reports"));
    SelectorKind = 3;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    FullorSummary->Item(0)->setText(QStringLiteral("Full detailed report"));
    FullorSummary->Item(1)->setText(QStringLiteral("Summary report only"));
    // Adding the first item to an empty combo box changes its current index, which would otherwise
    // signal a change while the form is still being built.
    const QSignalBlocker block(cbReportList);
    // Each item carries its entry number as data. The list varies with the client settings, so an
    // item's position says nothing about which report it is.
    for (const LSNumbers::TEntry &e : LSNumbers::Entries(LSSettings::IsCattleStation(), LSSettings::IsQuvoClient(),
                                                         LSSettings::IsPemberloClient()))
        cbReportList->addItem(e.Caption, e.Index);
}

void TLSNumbersRepForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 3;
    grpSelect_1->setTitle(QStringLiteral("Step &2 : Select Categories"));
    // Emptied first so that the list holds categories alone, with no leftovers or repeats.
    AvailableItems->clear();
    for (const LSLookups::TLookupItem &i : LSPickLists::FillCategoryList()) {
        auto *item = new QListWidgetItem(i.Text, AvailableItems);
        // The category's ID travels with the item, as its text is only for display. The list
        // widget owns the item because it was given as the parent.
        item->setData(Qt::UserRole, i.ID);
    }
}

void TLSNumbersRepForm::FormShow()
{
    T_ReportSelector::FormShow();
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);
    // These reports use one fixed kind of date choice, so it is set here and its box hidden, with
    // the date fields moved into its place. The handler is called directly so that it runs even if
    // the choice was already set.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpDateSelection->move(GrpReportDateType->pos());
    if (InitialReport >= 0)
        SelectEntry(InitialReport);
    // SelectEntry keeps the list's signals quiet, so the layout for the current entry has to be
    // brought up to date by hand.
    cbReportListChange();
}

// The chosen entry's number, or -1 when nothing is selected, a value btDoItClick answers by
// printing nothing.
int TLSNumbersRepForm::Entry() const
{
    const QVariant v = cbReportList->currentData();
    return v.isValid() ? v.toInt() : -1;
}

// Returns false and leaves the selection alone when this client's list lacks the entry. The caller
// must refresh the layout afterwards, because the change is made without a signal.
bool TLSNumbersRepForm::SelectEntry(int Index)
{
    const int at = cbReportList->findData(Index);
    if (at < 0)
        return false;
    const QSignalBlocker block(cbReportList);
    cbReportList->setCurrentIndex(at);
    return true;
}

void TLSNumbersRepForm::cbReportListChange()
{
    // The base lays out its own controls first; the entry's choices are shown over that.
    T_ReportSelector::cbReportListChange();
    const int entry = Entry();
    tvAvailableAreas->CollapseAllNodes();
    moMGPaddocks->FullCollapse();
    // The loss balances take no dates, categories or paddocks, so those steps are hidden;
    // btDoItClick likewise passes no filter fields and leaves the period out of the title.
    const bool balances = entry == LSNumbers::neLossBalances;
    grpSelect_1->setVisible(!balances);
    grpDateSelection->setVisible(!balances);
    pcPaddocks->setVisible(entry != LSNumbers::nePurchasesByMob && !balances);
    // These are the entries for which btDoItClick passes the chosen style on. An entry that starts
    // to use the style must be added here too, or the user cannot pick it.
    FullorSummary->setVisible(entry == LSNumbers::neAllChanges || balances || entry == LSNumbers::neKilledByUnit ||
                              entry == LSNumbers::neKilledByEmployee);
    FullorSummary->Box()->setTitle(QStringLiteral("Step &5 : Select Report Style"));
    TheStory->setText(LSNumbers::Story(entry));
}

void TLSNumbersRepForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    // Restores the cursor on every way out, including an exception from building the SQL or
    // running the report.
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    // The season text is required by the call but plays no part in these reports.
    GetSelections(season);
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const QString period =
        SysUtils::Format(QStringLiteral("Between %s and %s"), {SysUtils::DateToStr(from), SysUtils::DateToStr(to)});
    const QString suffix = QStringLiteral(" ") + period;
    const bool full = FullorSummary->ItemIndex() == 0;
    const int entry = Entry();
    const QString sql = LSNumbers::EntrySQL(entry, from, to, LSSettings::IsQuvoClient(), AppContext::CurrentClientID);
    // A caption that says "Between Dates" gets the dates in those words' place, so the title says it once.
    QString caption = cbReportList->currentText();
    // With a caption such as "Losses Between Dates", the phrase is replaced to give "Losses
    // Between X and Y". A caption without it gets the period added at the end.
    const bool inCaption = caption.contains(QStringLiteral("Between Dates"));
    if (inCaption)
        caption.replace(QStringLiteral("Between Dates"), period);
    const QString titled = inCaption ? caption : caption + suffix;
    using namespace NumbersReports;
    // The listings built here receive the suffix, because they make their own titles; the
    // StdReport ones receive a finished title.
    switch (entry) {
    case LSNumbers::neAllChanges:
        StdReport::ShowStandardReport(QStringLiteral("qrep_AuditTrail"), QStringLiteral("Farm;Pdk;Category"), sql,
                                      QStringLiteral("9999"), full, 0, titled);
        break;
    case LSNumbers::neDeathsByMob: RunDeathsByCategoryReport(suffix, sql); break;
    case LSNumbers::neDeathsByPaddock: RunDeathsByPaddockReport(suffix, sql); break;
    case LSNumbers::neSalesByMob: RunSalesByCategoryReport(suffix, sql, false); break;
    case LSNumbers::neSalesByPaddock: RunSalesByPaddockReport(suffix, sql, false); break;
    case LSNumbers::neSalesByClass: RunSalesBySalesClassReport(suffix, sql, false); break;
    case LSNumbers::nePurchasesByMob: RunPurchasesByMobReport(suffix, sql, false); break;
    case LSNumbers::neLossesByMob: RunLossesReport(suffix, sql, true); break;
    case LSNumbers::neLossesByPaddock:
        StdReport::ShowStandardReport(QStringLiteral("qrep_losses2"), QStringLiteral("Farm;Pdk;Category"), sql,
                                      QStringLiteral("9999"), true, 0, titled);
        break;
    // Gets the caption without an added period and an empty field list, matching the steps hidden
    // for this entry.
    case LSNumbers::neLossBalances:
        StdReport::ShowStandardReport(QStringLiteral("qrep_alllosses"), QString(), sql, QStringLiteral("9999"), full, 0,
                                      caption);
        break;
    // Transfers reuse the sales and purchase listings; the last argument switches their wording
    // and, for purchases, the field naming the other party.
    case LSNumbers::neTransfersOutByMob: RunSalesByCategoryReport(suffix, sql, true); break;
    case LSNumbers::neTransfersOutByPaddock: RunSalesByPaddockReport(suffix, sql, true); break;
    case LSNumbers::neTransfersOutByClass: RunSalesBySalesClassReport(suffix, sql, true); break;
    case LSNumbers::neTransfersInByMob: RunPurchasesByMobReport(suffix, sql, true); break;
    case LSNumbers::neKilledByUnit: RunKilledForUseReport(suffix, sql, true, full); break;
    case LSNumbers::neKilledByEmployee: RunKilledForUseReport(suffix, sql, false, full); break;
    default: break;
    }
}
