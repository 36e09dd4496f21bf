/*
 * Lets the user pick herbicide groups, paddocks and seasons in a modal selector, then previews the
 * matching applications with a count after each group. Generate runs the base selector's step,
 * reads the selections, takes the SQL from HerbicideHits::HitsSQL and hands it to
 * ShowHerbicideGroupHitsReport, which adds the sort order, turns the filter on, opens the query
 * and previews. The SQL alone does not decide the rows: the listing's filter also tests each
 * record against the shared ReportSelections, so the selections have to be read before the query
 * is opened.
 */
#include "vek/cropreports/forms/HerbicideHitsForms.h"

#include "vek/cropreports/forms/ListingText.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/HerbicideHits.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

using ListingText::Bold;
using ListingText::Float;
using ListingText::Int;
using ListingText::Str;
static const auto &Text = ListingText::Str;

namespace {

} // namespace

THerbiResRepForm::THerbiResRepForm(int Mode, QWidget *Parent) : T_ReportSelector(Parent), Mode(Mode)
{
    setObjectName(QStringLiteral("HerbiResRepForm"));
    setWindowTitle(QStringLiteral("Herbicide Resistance Reports"));
    ReportTitle->setText(QStringLiteral("Herbicide Resistance "));
    TheStory->setText(QStringLiteral("This report shows the number of hits of the selected herbicide resistance groups "
                                     "on the selected paddocks for the selected seasons."));
    grpSelect_1->setTitle(QStringLiteral("Step &1 : Select Herbicide Groups"));
}

void THerbiResRepForm::FormCreate()
{
    // The filling flag stays up for the whole set-up, and the guard takes it down and restores the
    // cursor on any way out, an exception included.
    SelectReport::SelectorFilling = true;
    const auto filled = qScopeGuard([] {
        SelectReport::SelectorFilling = false;
        Global::ResetBusyCursor();
    });
    Global::BeginBusyCursor();
    SelectorKind = 1;
    T_ReportSelector::FormCreate();
    // The choices of report, date type, dates and full or summary do not apply here: there is one
    // listing, by season, printed in full.
    grpReport->setVisible(false);
    GrpReportDateType->setVisible(false);
    grpDateSelection->setVisible(false);
    FullorSummary->setVisible(false);
    if (Mode == 2)
        btDoIt->setText(QStringLiteral("Generate Graph"));
}

void THerbiResRepForm::FillHerbiGroups()
{
    AvailableItems->clear();
    AvailableItems->addItems(HerbicideHits::GroupItems());
}

void THerbiResRepForm::PrepareSelections(bool Reload, bool Refill)
{
    // The base prepares its own lists first. The herbicide groups are filled again only on Reload,
    // so a call with Refill alone leaves the group list as the user has it.
    T_ReportSelector::PrepareSelections(Reload, Refill);
    if (Reload)
        FillHerbiGroups();
}

void THerbiResRepForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    // The SQL is declared outside the block so that it outlives it: the busy cursor ends with the
    // block, before the preview opens.
    QString sql;
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        QString season;
        GetSelections(season);
        sql = HerbicideHits::HitsSQL();
    }
    HerbicideHitsForms::ShowHerbicideGroupHitsReport(sql);
}

Tqrep_HerbiGroups::Tqrep_HerbiGroups() : T_StdListingForm(QStringLiteral("Herbicide Group Hits on Paddocks"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // Runs only once SetFiltered(true) is called, which ShowHerbicideGroupHitsReport does just
    // before opening the query.
    Qry->OnFilterRecord = [](TDataSet *DataSet, bool &Accept) {
        Accept = ReportSelections::FilterRecordBySelections(DataSet, QStringLiteral("Farm;Pdk;Year;Group"));
    };
    // Heading and value share Left and Width, so one row moves both. A gap of 5 separates the
    // columns: Area starts at 350, is 100 wide and ends at 450, and Rate starts at 455. A
    // non-empty mask also marks the column as a number and aligns it right.
    const struct {
        const char *Caption, *Field;
        int Left, Width;
        const char *Mask;
    } columns[] = {{"Herbicide Group", "Group", 0, 120, ""},
                   {"Year", "Year", 125, 45, ""},
                   {"Consumable", "Consumable", 175, 170, ""},
                   {"Area", "Area", 350, 100, "#########.##"},
                   {"Rate", "Rate", 455, 70, "#########.###"},
                   {"", "Unit", 530, 60, ""}};
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QLatin1String(c.Field), QLatin1String(c.Caption), c.Left, 3, c.Width);
        Bold(l);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QLatin1String(c.Field), QLatin1String(c.Field), c.Left, 1, c.Width);
        if (*c.Mask) {
            t->SetMask(QLatin1String(c.Mask));
            t->SetAlignment(taRightJustify);
            l->SetAlignment(taRightJustify);
        }
    }
    // An area is printed with the area unit's short name.
    if (auto *area = static_cast<TQRDBText *>(Details->FindPrintable(QStringLiteral("txtArea"))))
        area->OnPrint = [](TQRPrintable *, QString &Value) {
            // The unit is added to the text at print time, so the field keeps its number and its
            // mask; an empty area gets no lone unit.
            if (!Value.trimmed().isEmpty())
                Value += QStringLiteral(" ") + Global::GetAreaUnitShortName();
        };
    // Takes over a group band of the base form: what it already holds is switched off, then the
    // group's own field is added in bold. With a caption the value starts at 65, behind the 60
    // wide caption; without one it starts at 0.
    auto group = [](TQRGroup *Group, const QString &Field, const QString &Caption) {
        for (TQRPrintable *p : Group->Printables())
            p->SetEnabled(false);
        Group->SetEnabled(true);
        Group->SetExpression(Field);
        Group->SetHeight(22);
        if (!Caption.isEmpty())
            AddLabel(Group, Group->Name() + QStringLiteral("Caption"), Caption, 0, 3, 60);
        Bold(AddDBText(Group, Group->Name() + QStringLiteral("Value"), Field, Caption.isEmpty() ? 0 : 65, 3, 300));
    };
    group(ProjectHeader, QStringLiteral("Farm"), QStringLiteral("Farm :"));
    ProjectFooter->SetEnabled(false);
    group(QRGroup2, QStringLiteral("Pdk"), QString());
    Footer->SetEnabled(false);
    group(PdkGroup, QStringLiteral("Group"), QString());
    // This group is kept for its break alone, which brings on the footer with the count. Its
    // header shows nothing, since the listing has the group as a column.
    PdkGroup->SetHeight(1);
    for (TQRPrintable *p : PdkGroup->Printables())
        p->SetEnabled(false);
    // After each group of a paddock, the number of its applications.
    for (TQRPrintable *p : PdkFooter->Printables())
        p->SetEnabled(false);
    Bold(AddLabel(PdkFooter, QStringLiteral("lblTotalHits"), QStringLiteral("Total Hits :"), 0, 3, 80));
    auto *hits = new TQRExpr(PdkFooter, QStringLiteral("exprTotalHits"));
    hits->SetBounds(125, 3, 45, 17);
    hits->SetExpression(QStringLiteral("COUNT"));
    // Starts the count again after each footer: groups of 3 and 2 applications print 3 and 2, not
    // 3 and 5.
    hits->SetResetAfterPrint(true);
    Bold(hits);
    Summary->SetEnabled(false);
}

namespace HerbicideHitsForms {

void ShowHerbicideResistanceReportsSelection(int Mode)
{
    auto form = T_ReportSelector::Create<THerbiResRepForm>(Mode, QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

void ShowHerbicideGroupHitsReport(const QString &SQL)
{
    auto form = T_StdListingForm::Create<Tqrep_HerbiGroups>();
    Global::BeginBusyCursor();
    // Declared after the form, so it runs before the form is destroyed and can still close the
    // query.
    const auto done = qScopeGuard([&form] {
        Global::ResetBusyCursor();
        form->Qry->Close();
    });
    form->QRTitle->SetCaption(form->Caption());
    // The order has to follow the nesting of the bands, farm, paddock, then group, because a band
    // breaks whenever its value changes: unsorted rows would split one group into several counts.
    // Group is bracketed as it is an SQL keyword. The SQL passed in must not end with an order
    // clause of its own.
    form->Qry->SetSQL(SQL + QStringLiteral(" order by Farm,Pdk,[Group],Year"));
    form->Qry->SetFiltered(true);
    form->Qry->Open();
    form->Qry->First();
    // Restored here as well, since the guard runs only after Preview returns.
    Global::ResetBusyCursor();
    form->QR.Preview();
}

} // namespace HerbicideHitsForms
