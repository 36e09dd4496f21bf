/*
 * Lists treatments of chosen mobs between two dates in one of three kinds: withholding periods,
 * E.S.I. periods or growth promotant use. The kind is an index into kEntries, which supplies the
 * list caption, condition and story, and RunMobQAReport switches on the same number, so the two
 * must stay in step. The selector's btDoItClick runs GetSelections, has MobQASQL build the
 * statement and passes it to RunMobQAReport, which adapts TWithholdRepForm1 to the kind and
 * previews it. Mob and farm choices are applied by the form's row filter, not by the SQL.
 * Administrators come from a second query for each detail row.
 */
#include "vek/lsreports/forms/MobQAReports.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovcont/Wwdate.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportSelections.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

// The row order is the kind number. A condition is appended straight to the table name, so it
// needs its leading space and its own "Where". A further row would also need a wider clamp in
// cbReportListChange and btDoItClick and its own case in RunMobQAReport.
const struct {
    const char *Entry, *Condition, *Story;
} kEntries[] = {
    {"Mob Withholding Period Report", " Where (Withhold > 0) ",
     "This report will list all operations on selected mobs between the selected dates, the withholding periods and "
     "the safe dates."},
    {"Mob E.S.I. Period Report", " Where (ESI > 0) ",
     "This report will list all operations on selected mobs between the selected dates, the E.S.I. periods and the "
     "safe dates."},
    {"Mob Hormone Growth Promotant Status", " Where (HGP = true) ",
     "This report will list all Hormone Growth Promotant operations on selected mobs between the selected dates."},
};

} // namespace

// ---- TWithholdRepForm1

TWithholdRepForm1::TWithholdRepForm1() : T_StdListingForm(QStringLiteral("Withholding Periods Report"))
{
    Qry->SetDatabaseName(dbUtil::CurrentDataAlias);
    Qry->SetRequestLive(false);
    Qry->OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { Accept = FilterRecord(DataSet); };
    QR.SetOrientation(poLandscape);
}

void TWithholdRepForm1::FormCreate()
{
    T_StdListingForm::FormCreate();
    // A column starts two units after the one before it ends: Paddock at 0 with width 90 puts Farm
    // at 92, and Batch # at 808 with width 80 leaves 890 for the administrators. Changing one
    // width means shifting all columns to its right.
    const struct {
        const char *Name, *Heading, *Field;
        int Left, Width;
    } columns[] = {{"Pdk", "Paddock", "Pdk", 0, 90},
                   {"Farm", "Farm", "Farm", 92, 90},
                   {"Consumable", "Treatment", "Consumable", 184, 130},
                   {"MobCode", "Mob", "MobCode", 316, 100},
                   {"Group", "Description", "Group", 418, 110},
                   {"TheDate", "Treatment Date ", "TheDate", 530, 70},
                   {"Period", "Withholding Period ", "Withhold", 602, 70},
                   {"SafeDate", "Safe Date", "WithholdSafe", 674, 70},
                   {"RateHd", "Rate/Head", "RateHd", 746, 60},
                   {"BatchNo", "Batch #", "BatchNo", 808, 80}};
    ColHead->SetHeight(36);
    for (const auto &c : columns) {
        TQRLabel *l = AddLabel(ColHead, QStringLiteral("lbl") + QString::fromLatin1(c.Name), QString::fromLatin1(c.Heading),
                               c.Left, 3, c.Width - 2);
        // Long headings such as "Withholding Period" wrap in a narrow column. The label starts at
        // 3 and is 30 high, ending at 33 within the 36 of the band.
        l->SetWordWrap(true);
        l->SetHeight(30);
        TQRDBText *t = AddDBText(Details, QStringLiteral("txt") + QString::fromLatin1(c.Name),
                                 QString::fromLatin1(c.Field), c.Left, 1, c.Width - 2);
        if (QLatin1String(c.Name) == QLatin1String("RateHd"))
            t->SetMask(QStringLiteral("####.0"));
        // The period and safe date controls are kept because RunMobQAReport rebinds, widens or
        // disables them according to the kind.
        if (QLatin1String(c.Name) == QLatin1String("Period")) {
            lblPeriod = l;
            txtPeriod = t;
        }
        if (QLatin1String(c.Name) == QLatin1String("SafeDate")) {
            lblSafeDate = l;
            txtSafeDate = t;
        }
    }
    AddLabel(ColHead, QStringLiteral("lblAdministrators"), QStringLiteral("Administrators"), 890, 3, 130);
    memAdministrators = new TQRMemo(Details, QStringLiteral("memAdministrators"));
    memAdministrators->SetBounds(890, 1, 130, 17);
    // The memo starts one line high and grows with the number of names.
    memAdministrators->SetAutoStretch(true);
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        // The memo still holds the previous row's names, so it is cleared before the key is
        // tested. A row without a usable key then prints an empty list.
        memAdministrators->Lines().clear();
        TField *key = Qry->FindField(QStringLiteral("MobRecsKey"));
        if (!key || key->IsNull() || key->AsString().trimmed().isEmpty())
            return;
        // This runs once for each detail row about to print, so a long report makes many small
        // queries. The row's MobRecsKey is matched with WorkRecsKey in LabrRecs, and ordering by
        // AutoRecID keeps the names in a steady order.
        const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT L.LabrName FROM LabrRecs AS R INNER JOIN LabrList AS L ON R.LabrID = L.LabrID WHERE "
                           "R.WorkRecsKey = :k ORDER BY R.AutoRecID"),
            {{QStringLiteral("k"), key->AsInteger()}});
        for (q->First(); !q->Eof(); q->Next())
            memAdministrators->Lines() << q->Field(0)->AsString();
    };
    DisableBusinessUnitGroup();
    QRGroup2->SetExpression(QStringLiteral("Category"));
    AddLabel(QRGroup2, QStringLiteral("lblCategory"), QStringLiteral("Category :"), 0, 2, 65);
    AddDBText(QRGroup2, QStringLiteral("txtCategory"), QStringLiteral("Category"), 67, 2, 300);
    // The base form's paddock group is reused for sub-categories, without a caption. Category and
    // sub-category lead the sort order in MobQASQL, and these groups depend on that.
    PdkGroup->SetExpression(QStringLiteral("qry.SubCategory"));
    QRLabel22->SetCaption(QString());
    AddDBText(PdkGroup, QStringLiteral("txtSubCategory"), QStringLiteral("SubCategory"), 10, 2, 300);
    // No totals.
    for (TQRCustomBand *b : {static_cast<TQRCustomBand *>(Footer), static_cast<TQRCustomBand *>(PdkFooter),
                             static_cast<TQRCustomBand *>(Summary)}) {
        b->SetEnabled(false);
        b->SetHeight(0);
    }
}

bool TWithholdRepForm1::FilterRecord(TDataSet *DataSet)
{
    // The mob selection is tested first, then the farm filter. If the query has no Farm column,
    // the filter is asked about an empty name.
    if (!ReportSelections::FilterRecordByAreasAndItems(DataSet, QStringLiteral("Category;MobCode")))
        return false;
    TField *farm = DataSet->FindField(QStringLiteral("Farm"));
    return FarmFilterServices::IsFarmIncluded(farm ? farm->AsString() : QString());
}

// ---- Run routines

namespace MobQAReports {

QString MobQASQL(int Kind, TDateTime From, TDateTime To)
{
    // Kind indexes the table unchecked, so callers must pass 0 to 2.
    QString sql = QStringLiteral("Select * from ls_vetwithhold") + QString::fromLatin1(kEntries[Kind].Condition);
    // The second list has one letter for each sort field, six of each, and must change along with
    // the fields. Category and SubCategory come first to suit the listing's groups.
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Category;SubCategory;TheDate;MobCode;Farm;Pdk"),
                                QStringLiteral("AAAAAA"));
    // The dates join the "Where" that the kind's condition has already put in the statement. Both
    // ends are included, so equal dates select the rows stamped with that date.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(thedate >=") + dbUtil::DateToSQL(From) +
                                    QStringLiteral(") and (thedate <=") + dbUtil::DateToSQL(To) + QLatin1Char(')'));
    return sql;
}

void RunMobQAReport(int Kind, const QString &SQL, const QString &TitleSuffix)
{
    auto form = T_StdListingForm::Create<TWithholdRepForm1>();
    QString heading;
    switch (Kind) {
    case 0: heading = QStringLiteral("Withholding Period") + QLatin1Char(' '); break;
    case 1:
        heading = QStringLiteral("E.S.I. Period") + QLatin1Char(' ');
        // FormCreate binds the two columns to the withholding fields, which suits kind 0. Kind 1
        // keeps the layout and points them at the E.S.I. fields, and this must happen before the
        // query opens.
        form->txtPeriod->SetDataField(QStringLiteral("ESI"));
        form->txtSafeDate->SetDataField(QStringLiteral("ESISafe"));
        break;
    default:
        heading = QStringLiteral("Hormone Growth Promotant") + QLatin1Char(' ');
        // This kind has no period or safe date to show. Once the safe date heading is off, the
        // period heading grows from 68 to 68 + 68 + 2 = 138 and runs from 602 to 740, short of
        // Rate/Head at 746.
        form->txtPeriod->SetEnabled(false);
        form->txtSafeDate->SetEnabled(false);
        form->lblSafeDate->SetEnabled(false);
        // The heading takes the room of both columns.
        form->lblPeriod->SetWidth(form->lblPeriod->Width() + form->lblSafeDate->Width() + 2);
    }
    form->lblPeriod->SetCaption(heading);
    const QString caption = SysUtils::Format(QStringLiteral("%s Report"), {heading});
    form->SetCaption(caption + TitleSuffix);
    form->QRTitle->SetCaption(caption + TitleSuffix);
    form->Qry->SetSQL(SQL);
    // Without this the form's filter would not be applied and rows for mobs outside the selection
    // would print.
    form->Qry->SetFiltered(true);
    Global::BeginBusyCursor();
    {
        // The cursor is restored at the end of this block, before the preview, and also when the
        // open raises an error.
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        dbUtil::SafeOpenDataset(form->Qry, dbUtil::ooReRaise);
    }
    form->QR.Preview();
    form->Qry->Close();
}

void ShowMobQAReports()
{
    auto form = T_ReportSelector::Create<TMobHistoryRepsForm3>(QApplication::activeWindow());
    KeyForms::ShowModal(form.get());
}

} // namespace MobQAReports

// ---- TMobHistoryRepsForm3

TMobHistoryRepsForm3::TMobHistoryRepsForm3(QWidget *Parent) : T_ReportSelector(Parent)
{
    setObjectName(QStringLiteral("MobHistoryRepsForm3"));
    setWindowTitle(QStringLiteral("Livestock Mobs Quality Assurance Reports"));
    SelectorKind = 2;
    DatePanel1->edFromDate->setObjectName(QStringLiteral("edFromDate"));
    DatePanel1->edToDate->setObjectName(QStringLiteral("edToDate"));
    // Items are added in table order, so the list index can serve as the kind.
    for (const auto &e : kEntries)
        cbReportList->addItem(QString::fromLatin1(e.Entry));
}

void TMobHistoryRepsForm3::FormCreate()
{
    T_ReportSelector::FormCreate();
    // The base set-up starts every selector at paddocks.
    SelectorKind = 2;
}

void TMobHistoryRepsForm3::FormShow()
{
    T_ReportSelector::FormShow();
    // The mob tree page, two dates.
    pcPaddocks->setCurrentIndex(0);
    // Index 1 gives the two-date mode. Its handler is called to apply it, and the group is hidden
    // so that the mode stays fixed.
    GrpReportDateType->SetItemIndex(1);
    GrpReportDateTypeClick();
    GrpReportDateType->hide();
    grpSelect_1->hide();
    FullorSummary->hide();
    // The dates take the unused item list's place.
    grpDateSelection->move(grpSelect_1->pos());
    // Called directly so that the first story shows even if the list index has not changed.
    cbReportListChange();
}

void TMobHistoryRepsForm3::cbReportListChange()
{
    T_ReportSelector::cbReportListChange();
    // With nothing selected the index is -1, which the clamp turns into 0 so that the table is not
    // read before its start.
    const int entry = std::clamp(cbReportList->currentIndex(), 0, 2);
    TheStory->setText(QString::fromLatin1(kEntries[entry].Story));
}

void TMobHistoryRepsForm3::btDoItClick()
{
    T_ReportSelector::btDoItClick();
    Global::BeginBusyCursor();
    const auto lower = qScopeGuard([] { Global::ResetBusyCursor(); });
    QString season;
    // The selections are gathered before the report runs, because its row filter tests records
    // against them.
    GetSelections(season);
    const TDateTime from = DatePanel1->FromDate(), to = DatePanel1->ToDate();
    const int kind = std::clamp(cbReportList->currentIndex(), 0, 2);
    // The suffix brings its own leading space because RunMobQAReport joins it directly to the
    // caption.
    MobQAReports::RunMobQAReport(kind, MobQAReports::MobQASQL(kind, from, to),
                                 QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                                        {SysUtils::DateToStr(from), SysUtils::DateToStr(to)}));
}
