/*
 * Lays out, fills in, sorts, colours and paints the diary record grids, and opens the database
 * record behind a row. The grid's kind is worked out afresh from its object name and the docked
 * season view; it decides the columns, and the drawing code relies on their positions. Each data
 * row carries an info object in a grid slot, which sorting, job numbering, painting and record
 * lookup read back. The order is headings or clearing first, then the rows, then sorting, then
 * numbering the job groups, whose parity gives the row bands. Copy grids, which hold other row
 * objects, band their jobs through a list kept by the caller.
 */
#include "vek/records/forms/DiaryGrid.h"

#include "lib/ovcont/ovOutlookBar.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/forms/CopyInfo.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/base/InitialiseHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSplitter>

#include <cmath>

// Stays at file scope because Q_INIT_RESOURCE declares a function and can't be used inside a
// namespace. It must run before a pixmap is loaded from the resource paths.
static void InitDiaryResources()
{
    Q_INIT_RESOURCE(records);
}

namespace PadGlobals {

namespace {

const Global::TDiaryView *DockedSeasonView()
{
    // A view without a parent panel is refused first; otherwise a null parent would match a null
    // main panel and count as docked.
    const Global::TDiaryView *view = Global::FindDiaryView(Global::dvPdkYear);
    return view && view->ParentPanel && view->ParentPanel == Global::MainPanel() ? view : nullptr;
}

QString PaddockFarmHeading()
{
    const Global::TFarmPaddockTerms &t = Global::FarmPaddockTerms();
    return QStringLiteral("%1 : %2").arg(t.Paddock.isEmpty() ? QStringLiteral("Paddock") : t.Paddock,
                                         t.Farm.isEmpty() ? QStringLiteral("Farm") : t.Farm);
}

QString CropHeading()
{
    // The Variety heading ends in a non-breaking space, so a comparison with plain "Variety"
    // fails.
    return Version::Flags().UseViticulture || Global::VitOnly() ? QStringLiteral("Variety") + QChar(160)
                                                                 : QStringLiteral("Crop");
}

QString AreaHeading()
{
    return QStringLiteral("Area (") + Global::GetAreaUnitShortName() + QLatin1Char(')');
}

QString PerAreaHeading()
{
    // The per-area format takes the currency string as its argument, so both the unit and the
    // currency follow the settings.
    return SysUtils::Format(Global::GetPerAreaFormat(), SysUtils::FormatSettings().CurrencyString);
}

QString TotalHeading()
{
    return QStringLiteral("Total ") + SysUtils::FormatSettings().CurrencyString;
}

// The budget of the docked season view is weekly.
bool SeasonBudgetIsWeekly()
{
    const Global::TDiaryView *view = DockedSeasonView();
    if (!view || !view->Form)
        return false;
    const int budget = view->Form->property("BudgetID").toInt();
    // A BudgetType other than 0 means weekly. The value is looked up again on each call, so a
    // budget's columns follow the budget now set on the form.
    return PABR::GetPABRValue(QStringLiteral("BudgetType"), QStringLiteral("PABRID = %1").arg(budget), 0, true).toInt() != 0;
}

// The data row is the grid's current row (diary grids select whole rows).
bool RowSelected(const TStringGrid *Grid, int Row, int DrawState)
{
    // The current row counts as selected even when the draw state lacks the flag, so the whole row
    // is coloured and not just one cell. Heading rows can't pass the second test.
    return (DrawState & gdSelected) || (Row >= Grid->FixedRows() && Row == Grid->Row());
}

} // namespace

// ---- Kinds

bool IsRecommendationsGrid(const QObject *Component)
{
    return Component && Component->objectName().compare(QLatin1String("RecommendationsGrid"), Qt::CaseInsensitive) == 0;
}

bool IsSeasonViewRecommendationsGrid(const QObject *Grid)
{
    return IsRecommendationsGrid(Grid) && DockedSeasonView();
}

bool IsSeasonViewBudgetGrid(const QObject *Grid)
{
    // BudgetMode is a dynamic property of the view's form; when it isn't set the grid counts as a
    // recommendations grid.
    const Global::TDiaryView *view = IsSeasonViewRecommendationsGrid(Grid) ? DockedSeasonView() : nullptr;
    return view && view->Form && view->Form->property("BudgetMode").toBool();
}

// The name is tested first: a grid with another name is dgkDefault even while the season view is
// docked. The same recommendations grid changes kind when the view is docked or its budget mode
// switches, so headings and widths must be set again after that.
TDiaryGridKind DiaryGridKind(const QObject *Grid)
{
    if (!IsRecommendationsGrid(Grid))
        return dgkDefault;
    if (!DockedSeasonView())
        return dgkRecommendations;
    return IsSeasonViewBudgetGrid(Grid) ? dgkBudget : dgkSeasonRecommendations;
}

// ---- Layout

QVector<TDiaryColumn> DiaryGridColumns(TDiaryGridKind Kind, bool Costs, bool Plans)
{
    // Fractions are shares of the grid width, and each set adds up to .978 or .98, leaving a
    // little free at the right. DiaryCellStyle addresses columns by number, so moving, adding or
    // removing one here means changing its icon, applied and alignment columns too. Costs matters
    // to the budget and default grids, Plans to the default grid alone.
    const QString pf = PaddockFarmHeading(), crop = CropHeading(), area = AreaHeading(), item = QStringLiteral("Item"),
                  rate = QStringLiteral("Rate or Quantity"), applied = QStringLiteral("Applied");
    switch (Kind) {
    case dgkBudget: {
        const QString first = SeasonBudgetIsWeekly() ? QStringLiteral("Week") : QStringLiteral("Month");
        if (Costs)
            return {{first, .07}, {QString(), .02}, {applied, .05}, {pf, .158}, {crop, .16},
                    {item, .15},  {area, .08},      {rate, .10},    {PerAreaHeading(), .08}, {TotalHeading(), .11}};
        return {{first, .07}, {QString(), .02}, {applied, .05}, {pf, .218},
                {crop, .21},  {item, .21},      {area, .10},    {rate, .10}};
    }
    case dgkSeasonRecommendations:
        return {{QStringLiteral("Month"), .05}, {QString(), .02}, {applied, .05},
                {QStringLiteral("Starting Date"), .08}, {QStringLiteral("Do By Date"), .08},
                {QStringLiteral("Re-Check"), .08}, {pf, .158}, {crop, .16}, {item, .14}, {area, .08}, {rate, .08}};
    case dgkRecommendations:
        return {{QString(), .02}, {applied, .05}, {QStringLiteral("Starting Date"), .08},
                {QStringLiteral("Do By Date"), .08}, {QStringLiteral("Re-Check"), .08}, {pf, .178},
                {crop, .18}, {item, .15}, {area, .08}, {rate, .08}};
    case dgkDefault:
        break;
    }
    const QString defaultItem = CompanySettings::IsOrbanvale() ? QStringLiteral("Item/Line") : item;
    const QString plan = QStringLiteral("Plan") + QStringLiteral(" #");
    if (Costs && Plans)
        return {{QString(), .02}, {pf, .21}, {crop, .21}, {defaultItem, .13}, {area, .08},
                {rate, .10}, {PerAreaHeading(), .08}, {TotalHeading(), .10}, {plan, .05}};
    if (Costs)
        return {{QString(), .02}, {pf, .22}, {crop, .22}, {defaultItem, .16}, {area, .08},
                {rate, .10}, {PerAreaHeading(), .08}, {TotalHeading(), .10}};
    if (Plans)
        return {{QString(), .02}, {pf, .25}, {crop, .25}, {defaultItem, .22}, {area, .08}, {rate, .11}, {plan, .05}};
    return {{QString(), .02}, {pf, .27}, {crop, .27}, {defaultItem, .21}, {area, .08}, {rate, .13}};
}

// Also empties row 1, objects and text, so it must run before the first data row is filled. Rows
// from 2 down keep their contents; ClearDiaryGrid removes those.
void SetDiaryGridHeadings(TStringGrid *Grid, bool Costs, bool Plans)
{
    const QVector<TDiaryColumn> cols = DiaryGridColumns(DiaryGridKind(Grid), Costs, Plans);
    // Two rows are the least the grid needs: the heading and the data row emptied below.
    if (Grid->RowCount() < 2)
        Grid->SetRowCount(2);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    Grid->SetColCount(int(cols.size()));
    for (int c = 0; c < cols.size(); ++c)
        Grid->SetCells(c, 0, cols[c].Heading);
    for (int c = 0; c < Grid->ColCount(); ++c) {
        Global::FreeListObject(Global::GridObject(Grid, c, 1));
        Global::SetGridObject(Grid, c, 1, nullptr);
        Grid->SetCells(c, 1, QString());
    }
}

void SetDiaryGridColumnWidths(TStringGrid *Grid, bool Costs, bool Plans)
{
    const QVector<TDiaryColumn> cols = DiaryGridColumns(DiaryGridKind(Grid), Costs, Plans);
    // On a default grid 1002 pixels wide, without costs or plans, 1000 are shared out as 20, 270,
    // 270, 210, 80 and 130.
    const int width = Grid->width() - 2;
    // The column count is checked as well, since the kind or options may have changed since the
    // headings were set.
    for (int c = 0; c < cols.size() && c < Grid->ColCount(); ++c)
        Grid->SetColWidths(c, int(std::lround(width * cols[c].Fraction)));
}

// ---- Rows

TDiaryGridRowInfo *DiaryRowInfo(const TStringGrid *Grid, int Row)
{
    if (!Grid || Row < Grid->FixedRows() || Row >= Grid->RowCount())
        return nullptr;
    // The slot is an untyped pointer, so it is checked against the live list objects before use.
    // The cast goes through TListObject, the type it is taken to be stored as, and then down to
    // the row info. Callers get null for heading rows, rows out of range and rows without an
    // object.
    void *slot = Global::GridObject(Grid, DiaryRowObjectCol, Row);
    return slot && TListObject::IsLive(slot) ? static_cast<TDiaryGridRowInfo *>(static_cast<TListObject *>(slot))
                                             : nullptr;
}

void FreeDiaryRowObject(TStringGrid *Grid, int Row)
{
    // The slot is emptied before the object is freed, so the grid at no time points to a deleted
    // object.
    void *slot = Global::GridObject(Grid, DiaryRowObjectCol, Row);
    Global::SetGridObject(Grid, DiaryRowObjectCol, Row, nullptr);
    Global::FreeListObject(slot);
}

void ClearDiaryGrid(TStringGrid *Grid, bool Costs, bool Plans)
{
    if (!Grid)
        return;
    // Objects are freed while the rows still exist: once the row count drops to 2, the slots
    // further down can't be reached. The other slots, such as the job group number, own nothing
    // and are just set to null.
    for (int r = 1; r < Grid->RowCount(); ++r) {
        FreeDiaryRowObject(Grid, r);
        for (int c = 0; c < Grid->ColCount(); ++c)
            Global::SetGridObject(Grid, c, r, nullptr);
    }
    // What remains is the heading and one blank row, whose text the headings call clears.
    Grid->SetRowCount(2);
    SetDiaryGridHeadings(Grid, Costs, Plans);
}

// Selection sort over whole rows, by date, then job number, then record ID. It swaps at most once
// per position but compares all pairs, so 1000 rows take 499,500 comparisons. Run
// NumberDiaryJobGroups afterwards, as the groups depend on which rows are neighbours.
void SortDiaryGridRows(TStringGrid *Grid, bool Ascending)
{
    const int first = Grid->FixedRows();
    // No info in the first data row means the grid is empty.
    if (!DiaryRowInfo(Grid, first))
        return;
    auto before = [Ascending](const TDiaryGridRowInfo *A, const TDiaryGridRowInfo *B) {
        const auto ka = std::make_tuple(A->TheDate, A->JobNo, A->AutoRecID);
        const auto kb = std::make_tuple(B->TheDate, B->JobNo, B->AutoRecID);
        // Descending swaps the operands instead of negating the result, so rows with equal keys
        // come before each other in neither direction.
        return Ascending ? ka < kb : kb < ka;
    };
    const int last = Grid->RowCount() - 1;
    for (int i = first; i < last; ++i) {
        int best = i;
        for (int j = i + 1; j <= last; ++j) {
            // Both infos are read from the grid again, because earlier swaps have moved the
            // objects. A row without one is left out of the comparison.
            const TDiaryGridRowInfo *a = DiaryRowInfo(Grid, j), *b = DiaryRowInfo(Grid, best);
            if (a && b && before(a, b))
                best = j;
        }
        if (best != i)
            Global::SwapStringGridRows(Grid, i, best);
    }
}

// Numbers runs of neighbouring rows with the same job: jobs 5, 5, 8, 5 get groups 0, 0, 1, 2. A
// job split by another gets a new number, so adjoining runs always differ in parity and therefore
// in band. Rows without info are skipped and don't end a run.
void NumberDiaryJobGroups(TStringGrid *Grid)
{
    int group = 0, lastJob = 0;
    bool firstRow = true;
    for (int r = Grid->FixedRows(); r < Grid->RowCount(); ++r) {
        const TDiaryGridRowInfo *info = DiaryRowInfo(Grid, r);
        if (!info)
            continue;
        // The flag keeps the first job in group 0 whatever its number, as lastJob holds no real
        // job yet.
        if (!firstRow && info->JobNo != lastJob)
            ++group;
        firstRow = false;
        lastJob = info->JobNo;
        Global::SetGridObject(Grid, DiaryJobGroupCol, r, Global::IDSlot(group));
    }
}

int DiaryJobGroup(const TStringGrid *Grid, int Row)
{
    return Global::SlotID(Global::GridObject(Grid, DiaryJobGroupCol, Row));
}

// ---- Colours

QColor ColorFromTColor(quint32 Value)
{
    // A TColor keeps red in the low byte, then green, then blue, the reverse of the usual RGB
    // order. 16770790 is 0xFFE6E6 and gives red 230, green 230, blue 255, a pale blue. The top
    // byte is ignored.
    return QColor(int(Value & 0xFF), int((Value >> 8) & 0xFF), int((Value >> 16) & 0xFF));
}

QColor DiaryBandColour(int GroupNo)
{
    // Even groups are white and odd ones tinted, so the first group of a grid is white.
    if (GroupNo % 2 == 0)
        return Qt::white;
    return Initialise::HighColourDisplay ? ColorFromTColor(16770790) : QColor(192, 192, 192);
}

QColor DiaryNotesColour()
{
    return Initialise::HighColourDisplay ? ColorFromTColor(8970751) : QColor(Qt::yellow);
}

QColor DiaryPABRTextColour(int PABRID, int PabrType, const QColor &Default)
{
    // The two negative IDs, which SetupConvertButton words as Plan and Verifiable, are decided
    // before the type, so PabrType has no effect on them. The caller's default covers whatever is
    // left, which lets a selected row keep its highlighted text colour.
    if (PABRID == -1)
        return Qt::red;
    if (PABRID == -2)
        return QColor(0, 128, 0);
    if (PabrType == PABR::ptRecommendation)
        return Qt::blue;
    return Default;
}

// ---- Drawing

TDiaryCellStyle DiaryCellStyle(const TStringGrid *Grid, int Col, int Row, int DrawState, bool Focused)
{
    TDiaryCellStyle s;
    const TDiaryGridKind kind = DiaryGridKind(Grid);
    // Both season kinds start with a period column, which shifts the icon and applied columns one
    // to the right.
    const bool season = kind == dgkSeasonRecommendations || kind == dgkBudget;
    const QPalette &pal = Grid->palette();
    if (Row < Grid->FixedRows()) {
        s.Draw = true;
        s.Background = pal.color(QPalette::Button);
        s.Text = pal.color(QPalette::ButtonText);
        switch (kind) {
        case dgkDefault:
            s.Alignment = Col >= 1 && Col <= 3 ? daLeft : (Col == 0 ? daLeft : daRight);
            break;
        case dgkRecommendations:
            s.Alignment = Col == 8 || Col == 9 ? daRight : daLeft;
            break;
        case dgkSeasonRecommendations:
            s.Alignment = Col == 0 ? daCentre : (Col == 9 || Col == 10 ? daRight : daLeft);
            break;
        case dgkBudget:
            s.Alignment = Col == 0 ? daCentre : (Col >= 6 ? daRight : daLeft);
            break;
        }
        return s;
    }
    const TDiaryGridRowInfo *info = DiaryRowInfo(Grid, Row);
    // A row without info returns with Draw still unset, and Paint then leaves the cell alone.
    if (!info)
        return s;
    s.Draw = true;
    // The highlight needs focus: in an unfocused grid the current row shows its band, except in
    // the icon column of the grids outside the season view.
    const bool selected = RowSelected(Grid, Row, DrawState) && Focused;
    const QColor band = DiaryBandColour(DiaryJobGroup(Grid, Row));
    const int iconCol = season ? 1 : 0;
    // -1 matches no column, so default grids get no applied mark.
    const int appliedCol = kind == dgkRecommendations ? 1 : (season ? 2 : -1);
    // The period column is banded by PeriodGroupNo and not by job, so rows of one month or week
    // share a colour even when their jobs differ.
    if (season && Col == 0) {
        s.Alignment = daCentre;
        s.Bold = true;
        s.Background = selected ? pal.color(QPalette::Highlight) : DiaryBandColour(info->PeriodGroupNo);
        s.Text = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
        return s;
    }
    if (Col == iconCol) {
        if (season)
            s.Background = selected ? pal.color(QPalette::Highlight) : band;
        else
            s.Background = RowSelected(Grid, Row, DrawState) ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
        s.Text = pal.color(QPalette::Text);
        s.NotesFill = info->HasNotes;
        // ImageNo counts from 1 and the image list from 0: ImageNo 3 draws image 2, and 0 or less
        // gives -1, no picture.
        s.ActivityImage = info->ImageNo > 0 ? info->ImageNo - 1 : -1;
        return s;
    }
    if (selected) {
        s.Background = pal.color(QPalette::Highlight);
        // Plan, Verifiable and recommendation colours win over the highlighted text colour, so the
        // status stays visible on a selected row.
        s.Text = DiaryPABRTextColour(info->PABRID, info->PabrType, pal.color(QPalette::HighlightedText));
    } else {
        s.Background = band;
        s.Text = DiaryPABRTextColour(info->PABRID, info->PabrType, pal.color(QPalette::Text));
    }
    switch (kind) {
    case dgkRecommendations:
        s.Alignment = Col == 8 || Col == 9 ? daRight : daLeft;
        break;
    case dgkSeasonRecommendations:
        s.Alignment = Col == 9 || Col == 10 ? daRight : daLeft;
        break;
    case dgkBudget:
        s.Alignment = Col >= 6 ? daRight : daLeft;
        break;
    case dgkDefault:
        // From column 4, the area, the default grid holds figures, whichever of costs and plans
        // are shown.
        s.Alignment = Col >= 4 ? daRight : daLeft;
        break;
    }
    if (Col == appliedCol)
        s.AppliedMark = info->Applied;
    return s;
}

// A list of this name on the main form wins. Otherwise a built-in one is made on first use and
// shared by later calls; the application object owns it, so callers mustn't delete it. A name that
// isn't in the table gives null, which callers have to test for.
TImageList *DiaryImageList(const QString &Name)
{
    if (QWidget *main = Global::MainForm())
        if (auto *list = main->findChild<TImageList *>(Name))
            return list;
    static QHash<QString, QPointer<TImageList>> own;
    // The QPointer turns null if the list is destroyed, so the next call builds it again and
    // doesn't return a dangling pointer.
    QPointer<TImageList> &list = own[Name];
    if (!list) {
        InitDiaryResources();
        const struct {
            const char *Name;
            const char *Prefix;
            int Count;
        } lists[] = {{"ImageList_CroppingActivities", ":/vek/records/activity_%1.png", 20},
                     {"ImageList_PABR", ":/vek/records/pabr_%1.png", 2},
                     {"ImageList_FilterRecs", ":/vek/records/filter_%1.png", 1}};
        for (const auto &l : lists) {
            if (Name != QLatin1String(l.Name))
                continue;
            list = new TImageList(QSize(16, 16), qApp);
            list->setObjectName(Name);
            // The index is padded to two digits, so index 3 loads activity_03.png; the resource
            // names must keep that form.
            for (int i = 0; i < l.Count; ++i)
                list->Images << QPixmap(QString::fromLatin1(l.Prefix).arg(i, 2, 10, QLatin1Char('0')));
        }
    }
    return list;
}

TDiaryGridDelegate::TDiaryGridDelegate(TImageList *ActivityImages, TImageList *PABRImages)
    : FActivity(ActivityImages), FPABR(PABRImages)
{
}

// The handler keeps the delegate's address, so the delegate must live as long as the grid can
// draw. Focused lets the caller decide what counts as focus; when it is empty the grid's own focus
// is used.
void TDiaryGridDelegate::Install(TStringGrid *Grid, std::function<bool()> Focused)
{
    Grid->OnDrawCell = [this, Grid, Focused](int Col, int Row, QPainter &P, const QRect &Rect, int State) {
        Paint(Grid, P, Col, Row, Rect, State, Focused ? Focused() : Grid->hasFocus());
    };
}

void TDiaryGridDelegate::Paint(const TStringGrid *Grid, QPainter &Painter, int Col, int Row, const QRect &Rect,
                               int DrawState, bool Focused) const
{
    const TDiaryCellStyle s = DiaryCellStyle(Grid, Col, Row, DrawState, Focused);
    if (!s.Draw)
        return;
    // The notes colour replaces the whole background, the selection highlight included.
    Painter.fillRect(Rect, s.NotesFill ? DiaryNotesColour() : s.Background);
    if (s.ActivityImage >= 0 && FActivity && s.ActivityImage < FActivity->Images.size())
        Painter.drawPixmap(Rect.topLeft(), FActivity->Images.at(s.ActivityImage));
    // The applied mark is the second image of the list, hence the test for more than one; the
    // convert button uses the first.
    if (s.AppliedMark && FPABR && FPABR->Images.size() > 1) {
        const QPixmap &mark = FPABR->Images.at(1);
        // Centred across the cell but set at its top: a 16-pixel mark in a 50-pixel column starts
        // 17 pixels in.
        Painter.drawPixmap(Rect.left() + (Rect.width() - mark.width()) / 2, Rect.top(), mark);
    }
    const QString text = Grid->Cells(Col, Row);
    if (text.isEmpty())
        return;
    // Bold is set on or off for each text, because the painter is not restored and would carry the
    // last cell's font into the next.
    QFont font = Painter.font();
    font.setBold(s.Bold || Row < Grid->FixedRows() ? s.Bold : false);
    Painter.setFont(font);
    Painter.setPen(s.Text);
    const Qt::Alignment align = s.Alignment == daRight    ? Qt::AlignRight
                                : s.Alignment == daCentre ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
    QString shown = text;
    // Cell text may hold doubled ampersands, the escape used for captions. Drawn without mnemonic
    // handling they would both show, so "Oats && Peas" is reduced to "Oats & Peas" here; the cell
    // itself is unchanged.
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    Painter.drawText(Rect.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Paints one cell through a temporary delegate, for callers that have their own draw handler and
// don't use Install.
void DrawDiaryGridCell(const TStringGrid *Grid, QPainter &Painter, int Col, int Row, const QRect &Rect, int DrawState,
                       bool Focused, TImageList *ActivityImages, TImageList *PABRImages)
{
    TDiaryGridDelegate(ActivityImages, PABRImages).Paint(Grid, Painter, Col, Row, Rect, DrawState, Focused);
}

// ---- Copy and move grids

int JobBand(int JobKey, TJobBandList &Bands)
{
    // A known job keeps its band, so repainting or scrolling back doesn't change its colour. New
    // ones alternate with the last one added: jobs 12, 15, 12, 20 give 0, 1, 0, 0. Bands must
    // therefore be kept between paints, and an empty list starts again at 0.
    for (const auto &entry : Bands)
        if (entry.first == JobKey)
            return entry.second;
    const int band = Bands.isEmpty() ? 0 : 1 - Bands.last().second;
    Bands.append({JobKey, band});
    return band;
}

QColor SetJobBandColour(const QColor &GridColour, int JobKey, TJobBandList &Bands)
{
    // Band 0 keeps the grid's own background, where the diary grids use white.
    return JobBand(JobKey, Bands) == 1 ? DiaryBandColour(1) : GridColour;
}

TCopyRowStyle SetCopyGridRowColours(const TStringGrid *Grid, const QList<const TCopyInfo *> *Selected,
                                    TJobBandList &Bands, int Row, int Alignment)
{
    TCopyRowStyle s;
    const QPalette &pal = Grid->palette();
    s.Background = pal.color(Row < Grid->FixedRows() ? QPalette::Button : QPalette::Base);
    s.Text = pal.color(QPalette::Text);
    s.Alignment = Alignment;
    if (Row < Grid->FixedRows()) {
        // Headings are centred whatever alignment was passed in.
        s.Alignment = daCentre;
        return s;
    }
    void *slot = Global::GridObject(Grid, 0, Row);
    // The slot is cast as it stands, so column 0 of the data rows must hold a TCopyInfo or null. A
    // null row keeps the plain colours.
    const auto *info = static_cast<const TCopyInfo *>(slot);
    if (!info)
        return s;
    // Selection goes by the object's address, so the list must hold the same objects as the grid.
    const bool selected = Selected && Selected->contains(info);
    if (selected) {
        s.Background = pal.color(QPalette::Highlight);
        s.Text = pal.color(QPalette::HighlightedText);
    } else {
        // Runs for unselected rows alone: a job enters Bands when one of its rows is first drawn
        // unselected.
        s.Background = SetJobBandColour(s.Background, info->JobNo, Bands);
    }
    // Must follow the choice above, as the text colour set there is passed on as the default.
    s.Text = DiaryPABRTextColour(info->PABRID, info->PabrType, s.Text);
    return s;
}

// ---- Buttons and panels

void SetupConvertButton(QWidget *Form, QAbstractButton *Button, bool ShowGlyph, int PABRID)
{
    if (!Form || !Button)
        return;
    auto *menu = Form->findChild<QMenu *>(QStringLiteral("PABRConvertMenu"));
    // Without the form's menu the button is left as it was, tooltip and tag included.
    if (!menu)
        return;
    // Cleared first, so a disabled button, or an ID whose type is neither budget nor
    // recommendation, ends up without a hint and with tag 0.
    Button->setToolTip(QString());
    Button->setProperty("tag", 0);
    bool lookedUp = false;
    if (Button->isEnabled()) {
        const QString hint = QStringLiteral("Convert selected %1 to %2");
        if (PABRID == -1) {
            Button->setToolTip(hint.arg(QStringLiteral("Plan"), QStringLiteral("Actual")));
        } else if (PABRID == -2) {
            Button->setToolTip(hint.arg(QStringLiteral("Verifiable"), QStringLiteral("Actual")));
        } else {
            lookedUp = true;
            const int type = PABR::GetPABRType(PABRID);
            const QList<QAction *> items = menu->actions();
            // Captions go by position, so the menu's actions must stay in the order Plan, Actual,
            // Verifiable. Positions the menu lacks are skipped.
            auto caption = [&items](int I, const QString &Text) {
                if (I < items.size())
                    items[I]->setText(Text);
            };
            if (type == PABR::ptBudget) {
                // The target is left open because the menu offers several: the empty argument
                // leaves a trailing space, which is trimmed to give "Convert selected Budget
                // to...".
                Button->setToolTip(hint.arg(QStringLiteral("Budget"), QString()).trimmed() + QStringLiteral("..."));
                Button->setProperty("tag", 1);
                const QString paddock = Global::FarmPaddockTerms().Paddock;
                caption(0, QStringLiteral("Convert %1 Budget activity to Plan...").arg(paddock));
                caption(1, QStringLiteral("Convert %1 Budget activity to Actual...").arg(paddock));
                caption(2, QStringLiteral("Convert %1 Budget activity to Verifiable...").arg(paddock));
            } else if (type == PABR::ptRecommendation) {
                Button->setToolTip(hint.arg(QStringLiteral("Recommendation"), QString()).trimmed() +
                                   QStringLiteral("..."));
                Button->setProperty("tag", 1);
                caption(0, QStringLiteral("Convert Recommendation to Plan..."));
                caption(1, QStringLiteral("Convert Recommendation to Actual..."));
                caption(2, QStringLiteral("Convert Recommendation to Verifiable..."));
            }
        }
    }
    Button->setProperty("glyphSpacing", 4);
    if (ShowGlyph) {
        TImageList *images = DiaryImageList(QStringLiteral("ImageList_PABR"));
        Button->setIcon(images && !images->Images.isEmpty() ? QIcon(images->Images.first()) : QIcon());
        // Stored as a QObject pointer, so whoever reads the property must ask for that type and
        // cast it to QMenu.
        Button->setProperty("popupMenu", QVariant::fromValue(static_cast<QObject *>(menu)));
        if (lookedUp)
            Button->setProperty("glyphSpacing", 2);
    } else {
        Button->setIcon(QIcon());
        Button->setProperty("popupMenu", QVariant());
        // Undoes the tag set above, since a button without the glyph has no menu; the tooltip
        // stays.
        Button->setProperty("tag", 0);
    }
}

void SetFilterButtonGlyph(QWidget *Form, QAbstractButton *Button, bool Filtered)
{
    Q_UNUSED(Form);
    if (!Button)
        return;
    TImageList *images = Filtered ? DiaryImageList(QStringLiteral("ImageList_FilterRecs")) : nullptr;
    // An empty icon removes the glyph left from an earlier filtered state.
    Button->setIcon(images && !images->Images.isEmpty() ? QIcon(images->Images.first()) : QIcon());
}

void ShowRecommendationsPanel(bool Visible, bool AdjustSplitter, bool HideSplitter)
{
    QWidget *panel = Global::MainPanel();
    if (!panel)
        return;
    QWidget *form = Global::MainPanelHome() ? Global::MainPanelHome()->window() : panel;
    QWidget *recommendations = panel->findChild<QWidget *>(QStringLiteral("RecommendationsPanel"));
    // The panel may sit outside the main panel, so the window that hosts it is searched next.
    if (!recommendations && form)
        recommendations = form->findChild<QWidget *>(QStringLiteral("RecommendationsPanel"));
    if (!recommendations)
        return;
    recommendations->setVisible(Visible);
    // The splitter is touched just when asked, and shows only along with the panel. HideSplitter
    // keeps it hidden even then.
    if (AdjustSplitter)
        if (QWidget *split = panel->findChild<QWidget *>(QStringLiteral("VSplit")))
            split->setVisible(Visible && !HideSplitter);
}

// ---- The record behind a row

namespace {

// Job number and record ID together pick the row. The query comes back open and owned by the
// caller, and is empty if the record no longer exists, so test for that before reading fields.
// Live asks for an editable result.
std::unique_ptr<TovQuery> OpenRecord(const QString &Table, const QString &Name, int JobNo, int AutoRecID, bool Live)
{
    auto query = std::make_unique<TovQuery>();
    query->SetName(Name);
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetSQL(QStringLiteral("SELECT * FROM [%1] WHERE (Jobno = %2) AND (AutoRecID = %3)")
                      .arg(Table)
                      .arg(JobNo)
                      .arg(AutoRecID));
    query->SetRequestLive(Live);
    query->Open();
    return query;
}

} // namespace

std::unique_ptr<TovQuery> OpenRecordForDiaryRow(const TDiaryGridRowInfo *Info, bool Live)
{
    // No info, as for a blank row, gives null and no query.
    if (!Info)
        return nullptr;
    return OpenRecord(Info->TableName, Info->QueryName, Info->JobNo, Info->AutoRecID, Live);
}

// Works from the dataset's current row, so it must be open and placed on the wanted record. Its
// name decides the table, and the new query takes the same name, so it can be looked up by name in
// turn.
std::unique_ptr<TovQuery> OpenRecordForDataset(TDataSet *DataSet, bool Live)
{
    if (!DataSet || !DataSet->FindField(QStringLiteral("JobNo")) || !DataSet->FindField(QStringLiteral("AutoRecID")))
        return nullptr;
    const int recsID = dbRecs::GetRecsIDForTableName(DataSet->Name());
    // IDs of 1 or less are not accepted as a record table, so the caller gets null.
    if (recsID <= 1)
        return nullptr;
    return OpenRecord(dbRecs::GetTableNameForRecsID(recsID), DataSet->Name(),
                      DataSet->FieldByName(QStringLiteral("JobNo"))->AsInteger(),
                      DataSet->FieldByName(QStringLiteral("AutoRecID"))->AsInteger(), Live);
}

} // namespace PadGlobals
