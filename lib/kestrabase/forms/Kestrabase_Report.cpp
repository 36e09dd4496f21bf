/*
 * Builds a banded report around one query, lays its columns out at run time for a numbered kind,
 * and previews it. DoKestrabaseReport drives the order: SetupKind gives the query its SQL, the
 * bands their columns and the filter its fields, then the query is opened filtered, and the
 * preview starts when rows remain. The list widgets passed in stay the caller's and are read while
 * rows are filtered, so they must outlive the report. During a run the detail band's two handlers
 * share FPrevious, the texts of the row before, to decide which values stay blank.
 */
#include "lib/kestrabase/forms/Kestrabase_Report.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/forms/KestrabaseMessage.h"
#include "lib/kestrabase/forms/KestrabaseRepPreview.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScopeGuard>

using namespace KestrabaseReports;

namespace {

constexpr int kFirstColumn = 5;

// R and C are the two letters that count; whatever else a layout gives, lower case too, aligns
// left.
TAlignment AlignmentOf(char Letter)
{
    return Letter == 'R' ? taRightJustify : Letter == 'C' ? taCenter : taLeftJustify;
}

TQRBand *Band(TQuickRep *Report, TQRBandType Type, const char *Name, int Height, bool Enabled = true)
{
    auto *band = new TQRBand(Report, Type, QString::fromLatin1(Name));
    band->SetHeight(Height);
    band->SetEnabled(Enabled);
    return band;
}

} // namespace

TKestrabaseReport::TKestrabaseReport() : TQuickRep(QStringLiteral("KestrabaseReport"))
{
    SetReportTitle(QStringLiteral("Report"));
    SetPaperSize(A4);
    SetOrientation(poPortrait);
    SetMarginsMM(6, 10, 6, 10);
    SetFirstPageHeader(true);
    SetLastPageFooter(true);
    SetPrintIfEmpty(false);
    Qry.SetName(QStringLiteral("Qry"));
    SetDataSet(&Qry);

    TitleBand = Band(this, rbTitle, "TitleBand", 36);
    lblTitle = new TQRLabel(TitleBand, QStringLiteral("lblTitle"));
    QFont big(QStringLiteral("Arial"), 14);
    big.setBold(true);
    lblTitle->SetFont(big);
    lblTitle->SetLeft(kFirstColumn);
    lblTitle->SetTop(4);

    PageHeaderBand = Band(this, rbPageHeader, "PageHeaderBand", 20);
    sdPage = new TQRSysData(PageHeaderBand, QStringLiteral("sdPage"));
    sdPage->SetData(qrsPageNumber);
    sdPage->SetPrefix(QStringLiteral("Page "));

    ColumnHeaderBand = Band(this, rbColumnHeader, "ColumnHeaderBand", 36);
    ColumnHeaderBand->Frame().DrawBottom = true;
    QFont bold = QRPaint::DefaultFont();
    bold.setBold(true);
    ColumnHeaderBand->SetFont(bold);

    GroupHeader = new TQRGroup(this, QStringLiteral("GroupHeader"));
    GroupHeader->SetHeight(20);
    GroupHeader->SetEnabled(false);
    // A new group starts its rows afresh: its first row prints whole, also where it repeats the last group's.
    GroupHeader->AfterPrint = [this](TQRCustomBand *, bool) { FPrevious = QStringList(Qry.FieldCount(), QString()); };
    GroupChild = new TQRChildBand(this, QStringLiteral("GroupChild"));
    GroupChild->SetParentBand(GroupHeader);
    GroupChild->SetEnabled(false);
    GroupHeader2 = new TQRGroup(this, QStringLiteral("GroupHeader2"));
    GroupHeader2->SetHeight(20);
    GroupHeader2->SetEnabled(false);

    DetailBand = Band(this, rbDetail, "DetailBand", 19);
    DetailBand->BeforePrint = [this](TQRCustomBand *Sender, bool &Print) { DetailsBeforePrint(Sender, Print); };
    DetailBand->AfterPrint = [this](TQRCustomBand *Sender, bool Printed) { DetailsAfterPrint(Sender, Printed); };

    GroupFooter2 = Band(this, rbGroupFooter, "GroupFooter2", 20, false);
    GroupHeader2->SetFooterBand(GroupFooter2);
    GroupFooter = Band(this, rbGroupFooter, "GroupFooter", 20, false);
    GroupHeader->SetFooterBand(GroupFooter);
    SummaryBand = Band(this, rbSummary, "SummaryBand", 20, false);

    PageFooterBand = Band(this, rbPageFooter, "PageFooterBand", 20);
    PageFooterBand->Frame().DrawTop = true;
    sdDateTime = new TQRSysData(PageFooterBand, QStringLiteral("sdDateTime"));
    sdDateTime->SetData(qrsDateTime);
    sdDateTime->SetLeft(kFirstColumn);
    sdDateTime->SetTop(4);
    lblFooter = new TQRLabel(PageFooterBand, QStringLiteral("lblFooter"));
    lblFooter->SetCaption(QStringLiteral("%1 Report").arg(QCoreApplication::applicationName()));

    // The page number and the footer label each end at their band's right edge.
    for (TQRCustomLabel *right : std::initializer_list<TQRCustomLabel *>{sdPage, lblFooter}) {
        right->SetAutoSize(false);
        right->SetAlignment(taRightJustify);
        right->SetBounds(0, 4, right->Parent()->Width() - kFirstColumn, 15);
    }

    Qry.OnFilterRecord = [this](TDataSet *DataSet, bool &Accept) { QryFilterRecord(DataSet, Accept); };
    // Every run (the preview's and each print's) starts with no previous row: empty texts.
    BeforePrint = [this](TQuickRep *, bool &) { FPrevious = QStringList(Qry.FieldCount(), QString()); };
}

TKestrabaseReport::~TKestrabaseReport()
{
    // The filter handler calls into this object and reads the dialog's lists, so it is taken off
    // before the query is closed.
    Qry.OnFilterRecord = nullptr;
    if (Qry.Active())
        Qry.Close();
}

QString TKestrabaseReport::ExtractPropertyValues(const QString &Spec)
{
    return KestrabaseReports::ExtractPropertyValues(Spec, FSettings);
}

// Walks a running position along the band. With a gap of 10, columns 80 and 150 wide start at 5
// and 95, and a third at 255. A column with its own Left starts there and the walk goes on from
// it: Left 80 and width 150 put the next column at 240.
template <class TItem> void TKestrabaseReport::LayOut(TQRCustomBand *Target, const QStringList &Specs)
{
    int position = kFirstColumn;
    for (const QString &spec : Specs) {
        auto *item = new TItem(Target);
        // The call also refills FSettings, which the lines below read, so it has to come before
        // them for each layout text.
        const QString name = ExtractPropertyValues(spec);
        if constexpr (std::is_same_v<TItem, TQRLabel>) {
            item->SetCaption(name);
            item->SetName(QStringLiteral("lbl") + name);
        } else {
            item->SetDataSet(&Qry);
            item->SetDataField(name);
            item->SetName(QStringLiteral("db") + name);
        }
        if (FSettings.Left >= 0)
            position = FSettings.Left;
        item->SetLeft(position);
        item->SetTop(FSettings.Top);
        item->SetWidth(FSettings.Width);
        item->SetHeight(FSettings.Height);
        // Printables are always drawn without a background here, so the transparency setting needs nothing.
        item->SetAutoSize(FSettings.AutoSize);
        item->SetWordWrap(FSettings.WordWrap);
        item->SetAutoStretch(FSettings.Stretch);
        item->SetAlignment(AlignmentOf(FSettings.Alignment));
        position += FSettings.Width + FColumnGap;
    }
}

void TKestrabaseReport::CreateQRLabels(TQRCustomBand *Target, const QStringList &Specs)
{
    LayOut<TQRLabel>(Target, Specs);
}

void TKestrabaseReport::CreateQRDBTextControls(TQRCustomBand *Target, const QStringList &Specs)
{
    LayOut<TQRDBText>(Target, Specs);
}

// Adds printables to the bands without removing earlier ones, so it is meant for one call on a
// fresh report. Title and lists are set first; an unknown kind then returns false with the filter
// fields empty and before the query gets its SQL.
bool TKestrabaseReport::SetupKind(const QString &Name, int Kind, const std::array<QListWidget *, 3> &Lists)
{
    FName = Name;
    FKind = Kind;
    FLists = Lists;
    FFilterFields = {};
    FSuppressRepeats = true;
    const QString title = QStringLiteral("%1 Report").arg(Name);
    SetReportTitle(title);
    lblTitle->SetCaption(title);
    const std::optional<TReportKind> kind = KestrabaseReports::ReportKind(Kind);
    if (!kind)
        return false;
    Qry.SetSQL(kind->SQL);
    // The gap has to be set before the columns are created, because LayOut adds it after each of
    // them.
    FColumnGap = kind->ColumnGap;
    // Modes of Action groups by Descript: the header carries the mode, the child band its
    // information, and the detail rows hold the group name alone. The other kinds take their
    // headers and values from the kind's own layouts.
    if (Kind == kModesOfAction) {
        ColumnHeaderBand->SetEnabled(false);
        GroupHeader->SetEnabled(true);
        GroupHeader->Frame().DrawTop = true;
        GroupHeader->SetExpression(QStringLiteral("Descript"));
        GroupChild->SetEnabled(true);
        GroupChild->SetHeight(18);
        CreateQRLabels(GroupHeader, {QStringLiteral("Mode :;W=080")});
        CreateQRDBTextControls(GroupHeader, {QStringLiteral("Descript;W=150;L=080;A=T")});
        CreateQRLabels(GroupChild, {QStringLiteral("Information :;W=080")});
        CreateQRDBTextControls(GroupChild, {QStringLiteral("Info;W=350;L=080;R=T;S=T")});
        CreateQRDBTextControls(DetailBand, {QStringLiteral("GroupName;W=145;L=160")});
    } else {
        CreateQRLabels(ColumnHeaderBand, kind->Headers);
        CreateQRDBTextControls(DetailBand, kind->Values);
    }
    FFilterFields = kind->FilterFields;
    return true;
}

// Gathers the three lists anew for the row being tested: texts and selected flags in step, plus
// the field each list filters on. AcceptRow then decides, fetching field values through the
// callback. A list pointer that is null goes in as not present.
void TKestrabaseReport::QryFilterRecord(TDataSet *DataSet, bool &Accept)
{
    std::array<TFilterList, 3> lists;
    for (size_t i = 0; i < lists.size(); ++i) {
        const QListWidget *list = FLists[i];
        lists[i].Present = list != nullptr;
        lists[i].Field = FFilterFields[i];
        if (!list)
            continue;
        for (int r = 0; r < list->count(); ++r) {
            lists[i].Items << list->item(r)->text();
            lists[i].Selected << list->item(r)->isSelected();
        }
    }
    Accept = AcceptRow(lists, [DataSet](const QString &Field) -> std::optional<QString> {
        const TField *field = DataSet->FindField(Field);
        if (!field)
            return std::nullopt;
        return field->AsString();
    });
}

// Blanks leading values that repeat the row above. Going through the fields in query order,
// printing stays off until one bound to this band differs, then stays on for the rest. After
// North, Oak, 5 the row North, Elm, 5 leaves North blank and prints Elm and also 5.
void TKestrabaseReport::DetailsBeforePrint(TQRCustomBand *Sender, bool &PrintBand)
{
    PrintBand = true;
    if (!Qry.Active())
        return;
    bool printing = !FSuppressRepeats;
    for (int i = 0; i < Qry.FieldCount(); ++i) {
        const TField *field = Qry.Field(i);
        for (TQRPrintable *p : Sender->Printables()) {
            auto *value = dynamic_cast<TQRDBText *>(p);
            if (!value || value->DataField().compare(field->FieldName(), Qt::CaseInsensitive) != 0)
                continue;
            if (!printing)
                printing = field->AsString() != FPrevious.value(i);
            value->SetEnabled(printing);
        }
    }
}

// Keeps the row's texts even when the band was not printed; the next DetailsBeforePrint compares
// with them by field number, so the order here must stay the query's.
void TKestrabaseReport::DetailsAfterPrint(TQRCustomBand *, bool)
{
    if (!Qry.Active())
        return;
    FPrevious.clear();
    for (int i = 0; i < Qry.FieldCount(); ++i)
        FPrevious << Qry.Field(i)->AsString();
}

namespace KestrabaseReportForm {

// Prepares the report under a wait cursor and gives the cursor back before a message or the
// preview waits for the user.
void DoKestrabaseReport(const QString &Name, int Kind, QListWidget *List1, QListWidget *List2, QListWidget *List3)
{
    auto report = std::make_unique<TKestrabaseReport>();
    KestrabaseGlobal::PushCursorWait();
    bool cursor = true;
    // Called by hand on the way to the user and again by the guard on leaving; the flag makes the
    // second call do nothing, so one push meets one pop.
    const auto dropCursor = [&cursor] {
        if (cursor)
            KestrabaseGlobal::PopCursorWait();
        cursor = false;
    };
    const auto guard = qScopeGuard(dropCursor);
    if (!report->SetupKind(Name, Kind, {List1, List2, List3}))
        return;
    KestrabaseGlobal::MakeDatabaseNameResolvable();
    report->Qry.SetDatabaseName(TKestrabaseDataModule::AliasName());
    // Filtering is switched on before opening, so the emptiness test below concerns the rows the
    // lists let through.
    report->Qry.SetFiltered(true);
    KestrabaseGlobal::OpenTb(&report->Qry);
    if (!report->Qry.Active())
        return;
    if (report->Qry.IsEmpty()) {
        dropCursor();
        KestrabaseMessage::ShowKestrabaseMessage(
            QString(), QStringLiteral("Please Note"),
            QStringLiteral("There are no records for this report using your selected Report options.\n\n"
                           "Please adjust your Report options and try again."),
            pminfo, pmCenter);
        return;
    }
    dropCursor();
    report->SetPreviewHandler(std::make_shared<TQRKestrabasePreviewInterface>());
    report->Preview();
}

} // namespace KestrabaseReportForm
