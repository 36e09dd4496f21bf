/*
 * Prints the columns of a browse grid as a listing report, and provides the grid's preview, export
 * and inventory services. PreviewBrowseView creates a TBrowsePrint, opens the rows, calls Layout
 * to build headings, cells and rules, and then shows the preview. From there the detail band's
 * BeforePrint handler, set in the constructor, fills the cells for each row from the field, label
 * and format triples that Layout stored in FPrinted. Layout must therefore run after the dataset
 * is open and before printing starts. Register hands the services to the grid.
 */
#include "vek/backup/forms/BrowsePrint.h"
#include "vek/backup/forms/ExportDelimited.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"

#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"

#include <QApplication>
#include <QAbstractButton>
#include <QScopeGuard>

#include <cmath>

namespace {

const QString kFloatFormat = QStringLiteral("#########.###;-#########.###; ");

// Decides both right alignment and whether a number format applies. Field must not be null; blank
// columns are sorted out by the callers first.
bool IsNumeric(TField *Field)
{
    switch (Field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftLargeint:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

TQRShape *Rule(TQRCustomBand *Band, const QString &Name, TQRShapeType Shape, int Left, int Top, int Width, int Height)
{
    auto *rule = new TQRShape(Band, Name);
    rule->SetShape(Shape);
    rule->SetBounds(Left, Top, Width, Height);
    return rule;
}

} // namespace

TBrowsePrint::TBrowsePrint() : T_StdListingForm(QStringLiteral("Browse View Report"))
{
    DisableBusinessUnitGroup();
    for (TQRCustomBand *band : std::initializer_list<TQRCustomBand *>{PdkGroup, QRGroup2, PdkFooter, ProjectHeader,
                                                                      ProjectFooter, Footer, Summary})
        band->SetEnabled(false);
    // Placed 40 down in the page footer, so it fits only when Layout has raised the footer's
    // height from 40 to 60.
    lblSignature = AddLabel(PageFooter, QStringLiteral("SignedBy"),
                            QStringLiteral("Name:_____________________ Signed:_________________________ "
                                           "Date:_____/_____/_____"),
                            0, 40, 600);
    // Runs before each detail row prints. It relies on the counter and row source that Layout has
    // set.
    Details->BeforePrint = [this](TQRCustomBand *, bool &) {
        // A rule above every row but the first, and below the last.
        ++PrintedRows;
        // The rules do not exist when Layout found no column to show, hence the checks. With three
        // rows the upper rule prints on rows 2 and 3, the lower one on row 3.
        if (RowRuleAbove)
            RowRuleAbove->SetEnabled(PrintedRows > 1);
        if (RowRuleBelow)
            RowRuleBelow->SetEnabled(FRows && PrintedRows >= FRows->RecordCount());
        for (const TPrinted &p : FPrinted) {
            QString text;
            // Blank columns have no field, and a null value has no text; both print an empty cell,
            // which also clears what the row before left in the label.
            if (p.Field && !p.Field->IsNull()) {
                switch (p.Field->DataType()) {
                case ftDate:
                case ftDateTime: {
                    const double day = p.Field->AsFloat();
                    // Day numbers below 1 count as no date and print nothing. With no format
                    // given, 45000 prints as a date and 45000.25 as date and time.
                    if (std::floor(day) > 0) {
                        if (!FDateFormat.isEmpty())
                            text = SysUtils::FormatDateTime(FDateFormat, day);
                        else
                            text = day == std::floor(day) ? SysUtils::DateToStr(day) : SysUtils::DateTimeToStr(day);
                    }
                    break;
                }
                case ftMemo:
                case ftFmtMemo:
                    // A memo prints its text, not the grid's "(MEMO)".
                    text = p.Field->AsString();
                    break;
                default:
                    if (IsNumeric(p.Field) && !p.Format.isEmpty())
                        text = SysUtils::FormatFloat(p.Format, p.Field->AsFloat());
                    else
                        text = p.Field->DisplayText();
                }
            }
            p.Label->SetCaption(text);
        }
    };
}

// Chooses orientation and column width, then creates the labels and rules. Call it once per report
// with an open dataset, since it adds to the stored lists without clearing them.
void TBrowsePrint::Layout(TDataSet *DataSet, const QList<TBrowseColumn> &Columns, int MinColumnWidth,
                          int MaxColumnWidth, const QString &DateFormat, bool ShowSignature)
{
    FDateFormat = DateFormat;
    FRows = DataSet;
    PrintedRows = 0;
    lblSignature->SetEnabled(ShowSignature);
    PageFooter->SetHeight(ShowSignature ? 60 : 40);
    // "KRNBC" entries are blank columns to write in, with an empty heading.
    QList<std::pair<TField *, TBrowseColumn>> shown;
    // A column whose field is not in the dataset is dropped without a message.
    for (const TBrowseColumn &c : Columns)
        if (c.Field == QLatin1String("KRNBC"))
            shown.append({nullptr, c});
        else if (TField *f = DataSet->FindField(c.Field))
            shown.append({f, c});
    if (shown.isEmpty())
        return;
    // Reads the page width at each call, because the switch to landscape below changes it. 80
    // units of the width are kept free.
    const auto fitted = [&] { return (QR.Width() - 80) / int(shown.size()); };
    if (QR.Orientation() == poPortrait && fitted() < MinColumnWidth)
        QR.SetOrientation(poLandscape);
    AlignFooterLabels();
    // The upper limit is raised to the minimum if need be, as std::clamp needs its bounds in
    // order. With a page width of 816 and limits 55 and 200, 3 columns would get 245 and are cut
    // to 200, while 20 would get 36 and are raised to 55.
    const int width = std::clamp(fitted(), MinColumnWidth, std::max(MinColumnWidth, MaxColumnWidth));
    // Columns go left to right while they fit the page; the rest are not shown, and the user is told.
    const int fit = std::max(1, (QR.Width() - 80) / width);
    // In that second case 736 / 55 leaves room for 13 columns, and the last 7 are dropped.
    if (shown.size() > fit) {
        shown.resize(fit);
        VekMessage::ShowMessageBox(Caption(), QStringLiteral("Please Note"),
                                   QStringLiteral("Some data could not be displayed.\n\nPlease adjust your selections "
                                                  "to fit all columns."),
                                   VekMessage::mkNote, VekMessage::taCenter);
    }
    int left = 0;
    int blanks = 0;
    int lineHeight = 0;
    int mostLines = 1;
    for (const auto &[field, column] : shown) {
        // Blank columns are numbered so that the labels of several get different names.
        const QString name = field ? field->FieldName() : QStringLiteral("KRNBC%1").arg(++blanks);
        const QString caption = !field ? QString() : column.Caption.isEmpty() ? field->FieldName() : column.Caption;
        // A "~" in a caption stands for a space. The labels are 4 narrower than the column, which
        // leaves the gap where the vertical rule is drawn.
        TQRLabel *head = AddLabel(ColHead, QStringLiteral("hd") + name,
                                  QString(caption).replace(u'~', u' ') + QChar(0x00A0), left, 2, width - 4);
        TQRLabel *cell = AddLabel(Details, QStringLiteral("lbl") + name, QString(), left, 1, width - 4);
        // True for the first column only, as Headers grows at the end of the loop. Its heading is
        // measured before wrapping is switched on and gives the height of one line for all
        // columns.
        if (Headers.isEmpty()) {
            lineHeight = head->Height();
            cell->SetLeft(cell->Left() + 3);
            cell->SetWidth(cell->Width() - 3);
        }
        head->SetAutoSize(false);
        head->SetWordWrap(true);
        head->SetAlignment(taCenter);
        // Counted after width and wrapping are set, since both decide where the caption breaks.
        const int lines = std::max(1, CountWrappedLines(head));
        mostLines = std::max(mostLines, lines);
        head->SetHeight(lines * lineHeight);
        // The column's own format wins, then the field's, then the default for float and currency
        // fields. Other numbers without a format print their display text.
        QString format = column.Format;
        if (format.isEmpty() && field && IsNumeric(field)) {
            format = field->DisplayFormat();
            if (format.isEmpty() && (field->DataType() == ftFloat || field->DataType() == ftCurrency))
                format = kFloatFormat;
        }
        cell->SetAutoSize(false);
        cell->SetAlignment(field && IsNumeric(field) ? taRightJustify : taLeftJustify);
        FPrinted.append({field, cell, format});
        Headers << head;
        left += width;
    }
    // Rules right of each column (of the last one only when there is room for it).
    for (int i = 0; i < Headers.size(); ++i) {
        TQRLabel *head = Headers[i];
        const int at = head->Left() + head->Width() + 1;
        // Without this the last rule would stand almost on the page edge.
        if (i == Headers.size() - 1 && QR.Width() - at < 20)
            break;
        HeaderRules << Rule(ColHead, QStringLiteral("hdRule%1").arg(i), qrsVertLine, at, 1, 2, 0);
        DetailRules << Rule(Details, QStringLiteral("dtRule%1").arg(i), qrsVertLine, at, 0, 2, Details->Height() - 1);
    }
    const int right = Headers.last()->Left() + Headers.last()->Width() + 2;
    RowRuleAbove = Rule(Details, QStringLiteral("RowAbove"), qrsHorLine, 0, 0, right, 1);
    RowRuleBelow = Rule(Details, QStringLiteral("RowBelow"), qrsHorLine, 0, Details->Height() - 1, right, 1);
    // Known only now that the tallest heading is: two lines of 17 give 36, and the rules, made
    // with height 0, get 34.
    ColHead->SetHeight(mostLines * lineHeight + 2);
    for (TQRShape *rule : HeaderRules)
        rule->SetHeight(ColHead->Height() - 2);
    // Centres shorter headings: one line of 17 in 36 starts at 9. The tallest would start at 1 and
    // is held at 2.
    for (TQRLabel *head : Headers)
        head->SetTop(std::max(2, (ColHead->Height() - head->Height()) / 2));
}

namespace BrowsePrint {

// Previews either the given dataset or, when DataSet is null, the report's own query on SQL.
// DatabaseKind matters only in the second case: 3 takes the work database, any other value the
// client's data.
void PreviewBrowseView(TDataSet *DataSet, const QString &SQL, const QList<TBrowseColumn> &Columns,
                       const QString &Caption, int MinColumnWidth, int MaxColumnWidth, int DatabaseKind,
                       const QString &DateFormat, bool ShowSignature, bool AllowExport)
{
    auto report = T_StdListingForm::Create<TBrowsePrint>();
    Global::BeginBusyCursor();
    // Restores the cursor if opening or layout throws. On the normal path it is already reset
    // before the preview, so the user does not work there under a busy cursor.
    const auto idle = qScopeGuard([] { Global::ResetBusyCursor(); });
    report->ExportAllowed = AllowExport;
    if (!Caption.isEmpty())
        report->SetCaption(Caption);
    report->QRTitle->SetCaption(report->Caption());
    TDataSet *rows = DataSet;
    if (!rows) {
        report->Qry->SetDatabaseName(DatabaseKind == 3 ? dbUtil::CurrentWorkAlias : dbUtil::CurrentDataAlias);
        report->Qry->SetSQL(SQL);
        rows = report->Qry;
    } else
        report->QR.SetDataSet(DataSet);
    // Must come before Layout, which looks up the fields, and before printing, which asks for the
    // record count.
    dbUtil::SafeOpenDataset(rows);
    report->Layout(rows, Columns, MinColumnWidth, MaxColumnWidth, DateFormat, ShowSignature);
    Global::ResetBusyCursor();
    report->QR.Preview();
}

void PreviewBrowseViewSimple(TDataSet *DataSet, const QString &SQL, const QList<TBrowseColumn> &Columns,
                             const QString &Caption, int MinColumnWidth, int MaxColumnWidth, int DatabaseKind)
{
    PreviewBrowseView(DataSet, SQL, Columns, Caption, MinColumnWidth, MaxColumnWidth, DatabaseKind, QString(), true,
                      true);
}

void ExportColumns(TDataSet *DataSet, const QList<TBrowseColumn> &Columns, const QString &)
{
    // The chosen columns in their order, each under its title.
    TExportDatasetColumns columns;
    // Columns without a matching field are skipped, which normally includes the blank ones for
    // writing in. Without a caption the map keeps the names that CreateFieldMap gave it.
    for (const TBrowseColumn &c : Columns)
        if (TField *f = DataSet->FindField(c.Field)) {
            TExportFieldMapPtr map = ExportDataset::CreateFieldMap(f);
            if (!c.Caption.isEmpty())
                map->DisplayLabel = map->ExportName = c.Caption;
            columns.append({f->FieldName(), map});
        }
    // Receives a pointer to a local list, so the export must be finished with it on return.
    ExportDataset::ShowExportDataset(DataSet, &columns, 5);
}

// Runs the stored procedure once for each transfer that has new rows; DISTINCT and the filter keep
// out repeats and empty IDs.
void ProcessInventory()
{
    QStringList transfers;
    {
        // The IDs are copied out in a block of their own, so the query is released before the
        // procedures run on the same data.
        const auto pending = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT TransferID FROM VEK_Interfacing..Inventory_Interface WHERE (TransferID IS "
                           "NOT NULL) AND (TransferID <> '')AND (New IS NOT NULL) AND (New <> 0) ORDER BY TransferID"),
            dbUtil::ooReRaise);
        for (pending->First(); !pending->Eof(); pending->Next())
            transfers << pending->FieldByName(QStringLiteral("TransferID"))->AsString();
    }
    for (const QString &id : transfers) {
        try {
            dbUtil::ExecSQL(QStringLiteral("EXEC Vek_Interfacing.dbo.ProcessInventory ") + dbUtil::QuoteOrNull(id));
        } catch (const std::exception &) {
            // One transfer failing leaves the others to run.
        }
    }
}

void Register()
{
    auto &services = Registry::Entry<BrowseView::TBrowseServices>();
    services.Preview = [](TDataSet *DataSet, const QList<TBrowseColumn> &Columns, const QString &Caption,
                          bool AllowExport) {
        // The dataset is always passed on, so the empty SQL and the 0 for the database go unused
        // as long as it is not null. Columns are 55 to 200 wide, without a signature line.
        PreviewBrowseView(DataSet, QString(), Columns, Caption, 55, 200, 0, QString(), false, AllowExport);
    };
    services.Export = &ExportColumns;
    services.ProcessInventory = &ProcessInventory;
    // The generic browser for a statement on the client's data: (SQL, caption, option bits as a value).
    ScafoldCommands::RegisterScreen(QStringLiteral("BrowseDataset"), [](const QVariantList &Args) {
        // The query belongs to this call and is freed when it returns, so the browser must be done
        // with the rows by then. Errors in the statement are raised to the caller.
        const auto query = dbUtil::OpenQuery(Args.value(0).toString(), dbUtil::ooReRaise);
        BrowseView::BrowseDataset(Args.value(1).toString(), query.get(), BrowseView::OptionBits(Args.value(2).toInt()));
        return QVariant();
    });
}

} // namespace BrowsePrint
