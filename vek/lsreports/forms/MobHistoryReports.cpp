/*
 * Turns a choice of mobs, report entry and dates into a mob history listing, or passes the entry
 * on to another report module. The selector's btDoItClick runs the base step and GetSelections,
 * asks MobHistories for the statement and title suffix, then switches on the entry. Operations and
 * movements go to RunMobHistoryReport, which opens the statement in TMatedMobsForm10 and previews
 * it. The statement is built from the entry and dates alone, so in that listing the mob and farm
 * choices take effect in the row filter as the query is read.
 */
#include "vek/lsreports/forms/MobHistoryReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lsreports/MobHistories.h"
#include "vek/lsreports/forms/MobWhereabouts.h"
#include "vek/lsreports/forms/NumbersReports.h"
#include "vek/lsreports/forms/ReconReports.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>

// ---- TMatedMobsForm10

TMatedMobsForm10::TMatedMobsForm10() : T_StdListingForm(QStringLiteral("Mob Histories Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    // The handler is attached here but has no effect until RunMobHistoryReport switches filtering
    // on, just before the query opens.
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
    QR.SetOrientation(poLandscape);
}

void TMatedMobsForm10::FormCreate()
{
    // The bands filled below belong to the base form, so its set-up has to run first.
    T_StdListingForm::FormCreate();
    // One row places both a heading and its data field, which keeps them aligned. Texts are two
    // units narrower than Width: Paddock starts at 150, is 138 wide and ends at 288, clear of Farm
    // at 292. The date column is made apart because its text is computed for each row.
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"Pdk", "Paddock", "Pdk", 150, 140},         {"Farm", "Farm", "Farm", 292, 140},
                   {"Group", "Group Description", "Group", 434, 150}, {"Tally", "Tally", "Tally", 586, 60},
                   {"Item", "Item", "Item", 650, 370}};
    AddLabel(ColHead, QStringLiteral("lblDateHead"), QStringLiteral("Date"), 0, 3, 148);
    lblDate = AddLabel(Details, QStringLiteral("txtDate"), QString(), 0, 1, 148);
    for (const auto &c : columns) {
        AddLabel(ColHead, QStringLiteral("lbl") + QString::fromLatin1(c.Name), QString::fromLatin1(c.Heading), c.Left,
                 3, c.Width - 2);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        if (QLatin1String(c.Name) == QLatin1String("Tally"))
            t->SetMask(QStringLiteral("######"));
    }
    // Date and time arrive as separate fields, so they are joined in a plain label just before the
    // row prints. A field that is absent or null goes in as TDateTime(0).
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        TField *date = Qry->FindField(QStringLiteral("TheDate"));
        TField *time = Qry->FindField(QStringLiteral("TheTime"));
        lblDate->SetCaption(MobHistories::DateAndTime(date && !date->IsNull() ? date->AsDateTime() : TDateTime(0),
                                                      time && !time->IsNull() ? time->AsDateTime() : TDateTime(0)));
    };
    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Category"));
    AddLabel(QRGroup2, QStringLiteral("lblCategory"), QStringLiteral("Category :"), 0, 2, 65);
    AddDBText(QRGroup2, QStringLiteral("txtCategory"), QStringLiteral("Category"), 67, 2, 300);
    // The base form's paddock group is reused for mobs, hence the new caption on its label. A
    // group breaks when its expression changes, so the statement must deliver rows ordered by
    // category and then mob, or headings would repeat.
    PdkGroup->SetExpression(QStringLiteral("MobCode"));
    QRLabel22->SetCaption(QStringLiteral("Mob Code :"));
    AddDBText(PdkGroup, QStringLiteral("txtMobCode"), QStringLiteral("MobCode"), 80, 2, 300);
    // No totals.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Summary)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }
}

bool TMatedMobsForm10::FilterRecord(TDataSet *DataSet)
{
    // A row has to pass the mob selection and then the farm test. The statement must supply
    // Category and MobCode for the first; without a Pdk or Farm column the second gets an empty
    // string and decides on that.
    if (!ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Category;MobCode")))
        return false;
    TField *pdk = DataSet->FindField(QStringLiteral("Pdk"));
    TField *farm = DataSet->FindField(QStringLiteral("Farm"));
    return MobHistories::PassesFarmFilter(pdk ? pdk->AsString() : QString(), farm ? farm->AsString() : QString());
}

// ---- Run routines

namespace MobHistoryReports {

void RunMobHistoryReport(const QString &TitleSuffix, const QString &SQL)
{
    auto form = T_StdListingForm::Create<TMatedMobsForm10>();
    // The suffix follows the form's own caption after one space, so "Movements" would give "Mob
    // Histories Report Movements" in both the window and the printed title.
    const QString title = form->Caption() + QLatin1Char(' ') + TitleSuffix;
    form->SetCaption(title);
    form->QRTitle->SetCaption(title);
    form->Qry->SetSQL(SQL);
    form->Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The inner block ends the busy cursor before the preview appears, and the guard also
        // restores it when the open fails and raises again.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    }
    // Declared after the form, this guard runs before the form is destroyed, whether Preview
    // returns or throws.
    const auto close = qScopeGuard([&form] { form->Qry->Close(); });
    form->QR.Preview();
}

void ShowMobHistoryReports()
{
    auto form = T_ReportSelector::Create<TMobHistoryRepsForm>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace MobHistoryReports

// ---- TMobHistoryRepsForm

TMobHistoryRepsForm::TMobHistoryRepsForm(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("MobHistoryRepsForm"));
    setWindowTitle(QStringLiteral("Mob History Reports "));
    // FormCreate has to set this again after the base set-up.
    SelectorKind = 2;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // List positions double as entry codes, because btDoItClick switches on currentIndex().
    // Entries must therefore be added in code order from position 0. The loop stops short of
    // heTallyHistory, which AddTallyHistoryEntry appends at the end.
    for (int e = MobHistories::heOperations; e < MobHistories::heTallyHistory; ++e)
        cbReportList->addItem(MobHistories::EntryCaption(e));
    chkClientGrouping->setText(QStringLiteral("Group by Business Unit"));
    chkClientGrouping->setVisible(Version::Flags().UseEnterprise);
}

void TMobHistoryRepsForm::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 2;
}

void TMobHistoryRepsForm::FormShow()
{
    T_ReportSelector::FormShow();
    pcPaddocks->setCurrentIndex(0);
    // The date type is fixed for this selector: index 1 is set, its click handler is run to apply
    // it, and the group is then hidden from the user.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpSelect_1->hide();
    FullorSummary->hide();
    grpDateSelection->move(grpSelect_1->pos());
    grpSelect_2->setTitle(QStringLiteral("Step &2 : Select Mobs"));
    // The original caption is kept before the first cbReportListChange, which may replace it with
    // "Date" and needs it to switch back.
    FFromCaption = DatePanel1->laStartingDate->text();
    {
        // Signals are blocked so that the handler runs once, by the direct call below. That call
        // is also needed when the index is 0 already and no change signal would come.
        const QSignalBlocker block(cbReportList);
        cbReportList->setCurrentIndex(0);
    }
    cbReportListChange();
}

void TMobHistoryRepsForm::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    const int entry = cbReportList->currentIndex();
    TheStory->setText(MobHistories::Story(entry));
    // The whereabouts are as at one date (from today), the others between two.
    const bool single = entry == MobHistories::heWhereabouts;
    for (QWidget *w : {static_cast<QWidget *>(DatePanel1->edToDate), static_cast<QWidget *>(DatePanel1->laEndingDate)})
        w->setVisible(!single);
    // The whereabouts offer a full or a totals-only listing.
    FullorSummary->setVisible(single);
    // Until FormShow has stored the caption it is empty, and a change arriving earlier must not
    // blank the label.
    if (!FFromCaption.isEmpty())
        DatePanel1->SetStartingDateCaption(single ? QStringLiteral("Date") : FFromCaption);
    // Today is filled in the first time the whereabouts are chosen. The flag then keeps a date the
    // user has typed when they switch to another entry and back.
    if (single && !FSingleDateSet) {
        DatePanel1->SetFromDate(LSJobServices::GetTodaysDate());
        FSingleDateSet = true;
    }
}

void TMobHistoryRepsForm::AddTallyHistoryEntry()
{
    const QString caption = MobHistories::EntryCaption(MobHistories::heTallyHistory);
    if (cbReportList->findText(caption) < 0)
        cbReportList->addItem(caption);
}

void TMobHistoryRepsForm::keyPressEvent(QKeyEvent *Event)
{
    // With Shift held, the 1 key may be reported as an exclamation mark, depending on the keyboard
    // layout, so both codes are accepted. The handled key is not passed to the base class.
    if ((Event->key() == Qt::Key_1 || Event->key() == Qt::Key_Exclam) && (Event->modifiers() & Qt::ControlModifier) &&
        (Event->modifiers() & Qt::ShiftModifier)) {
        AddTallyHistoryEntry();
        return;
    }
    T_ReportSelector::keyPressEvent(Event);
}

void TMobHistoryRepsForm::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    GetSelections(season);
    const int entry = cbReportList->currentIndex();
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const QString sql = MobHistories::EntrySQL(entry, from, to);
    const QString suffix = MobHistories::TitleSuffix(entry, from, to);
    switch (entry) {
    case MobHistories::heOperations:
    case MobHistories::heMovements: MobHistoryReports::RunMobHistoryReport(suffix, sql); break;
    case MobHistories::heWhereabouts:
        // The whereabouts take the starting date as their as-at date, since the ending date is
        // hidden for this entry. The first choice of the full or totals-only group is passed as
        // true.
        MobWhereabouts::RunMobWhereaboutsForMobs(sql, FullorSummary->ItemIndex() == 0, from);
        break;
    case MobHistories::heLostAndFound: NumbersReports::RunLossesReport(suffix, sql, false); break;
    case MobHistories::heTallyHistory: ReconReports::RunMobTallyHistoryReport(sql, from, to); break;
    // An index that matches no entry, such as -1 when nothing is selected, runs no report.
    default: break;
    }
}
