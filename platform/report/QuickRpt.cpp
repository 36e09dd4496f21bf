/*
 * Turns a report's bands and its dataset's records into prepared pages. PrepareInto resets the
 * run's state, prepares the expressions and lets RunDataset walk the records; group headers,
 * details and group footers then go through DoPrintBand, which lays a band out in its own
 * coordinates and has PlaceLayout set it at FY, breaking pages where it must. EndPage and
 * StartPage may therefore run in the middle of a band, and flags such as FInPageStart and
 * FReprinting keep those nested calls apart. Bands own their printables and a report owns its
 * bands. A composite prepares several reports into one list.
 */
#include "platform/report/QuickRpt.h"

#include "platform/db/DB.h"
#include "platform/db/DBTables.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QRPrinters.h"

#include <algorithm>
#include <cmath>

namespace {

// Slack for comparing places, in 1/96 inch: sums of line heights and margins carry rounding, and a
// band that exactly fills the page must not move on because of it.
constexpr double kEps = 0.001;
// Rows from which a report counts as large (see PrepareInto).
constexpr int kReleaseMemoryRows = 10000;

// Splits at hard line breaks, then wraps each line at blanks to the width; a word wider than the width keeps
// a line of its own. kind: 0 first line, 1 made by wrapping, 2 after a line break.
struct TLine {
    QString Text;
    int Kind;
};

// Empty text gives no line, yet an empty line between breaks is kept: "a", break, break, "b" gives
// kinds 0, 2, 2. A line that fits keeps its blanks as they are; one that is wrapped is rebuilt
// from its words, so runs of blanks shrink to one and leading ones go.
std::vector<TLine> BreakLines(const QString &text, const QFontMetricsF &fm, bool wrap, double width)
{
    std::vector<TLine> out;
    if (text.isEmpty())
        return out;
    // Most texts are one line: they are not copied and split.
    QStringList hard;
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        hard.append(text);
    } else {
        QString t = text;
        // CR LF, LF CR, LF and CR are each one line break.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        hard = t.split(QLatin1Char('\n'));
    }
    for (int i = 0; i < hard.size(); ++i) {
        const QString &line = hard[i];
        const int firstKind = i == 0 ? 0 : 2;
        if (!wrap || fm.horizontalAdvance(line) <= width) {
            out.push_back({line, firstKind});
            continue;
        }
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString cur;
        int kind = firstKind;
        for (const QString &w : words) {
            const QString cand = cur.isEmpty() ? w : cur + QLatin1Char(' ') + w;
            if (cur.isEmpty() || fm.horizontalAdvance(cand) <= width) {
                cur = cand;
            } else {
                out.push_back({cur, kind});
                kind = 1;
                cur = w;
            }
        }
        out.push_back({cur, kind});
    }
    return out;
}

// Dataset notifications stay off while a report walks it.
class TControlsOff {
public:
    explicit TControlsOff(TDataSet *ds) : m_ds(ds)
    {
        if (m_ds)
            m_ds->DisableControls();
    }
    // As a destructor it also turns the controls back on when an event handler or the dataset
    // raises in mid-report.
    ~TControlsOff()
    {
        if (m_ds)
            m_ds->EnableControls();
    }

private:
    TDataSet *m_ds;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Printables

TQRPrintable::TQRPrintable(TQRCustomBand *parent, const QString &name) : FName(name)
{
    SetParent(parent);
}

// Taking itself off the band's list is what lets the band's destructor loop on back() until the
// list is empty.
TQRPrintable::~TQRPrintable()
{
    if (FParent) {
        auto &list = FParent->FPrintables;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

// Moves the ownership too: the band that lists a printable deletes it. A new band gets it at the
// end of its list, so it is laid out after those already there; setting the same band again leaves
// the order alone.
void TQRPrintable::SetParent(TQRCustomBand *band)
{
    if (band == FParent)
        return;
    if (FParent) {
        auto &list = FParent->FPrintables;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = band;
    if (band)
        band->FPrintables.push_back(this);
}

TQuickRep *TQRPrintable::Report() const
{
    return FParent ? FParent->Report() : nullptr;
}

void TQRPrintable::SetBounds(int left, int top, int width, int height)
{
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

QFont TQRPrintable::Font() const
{
    if (FParentFont && FParent)
        return FParent->Font();
    return FParentFont ? QRPaint::DefaultFont() : FFont;
}

void TQRPrintable::SetFont(const QFont &f)
{
    FFont = f;
    FParentFont = false;
}

// Stamps the names of the printable and its band on the style before asking the cache, so that a
// run of equal styles shares one object. Without a band BandType stays -1.
std::shared_ptr<const TQRItemStyle> TQRPrintable::ItemStyle(TQRItemStyle style) const
{
    style.Printable = FName;
    if (FParent) {
        style.Band = FParent->Name();
        style.BandType = int(FParent->BandType());
    }
    return FStyles.Get(std::move(style));
}

TQRPageItem TQRPrintable::MakeItem(TQRItemKind kind, const QRectF &r, std::shared_ptr<const TQRItemStyle> style) const
{
    TQRPageItem it;
    it.Kind = kind;
    it.Rect = r;
    it.Style = std::move(style);
    return it;
}

void TQRPrintable::AddFrame(TQRBandLayout &out, const QRectF &r) const
{
    if (!FFrame.Any())
        return;
    TQRItemStyle st;
    st.Color = FFrame.Color;
    st.PenWidth = FFrame.Width;
    const auto style = ItemStyle(std::move(st));
    auto line = [&](QPointF a, QPointF b) { out.Add(MakeItem(ikLine, QRectF(a, b), style)); };
    if (FFrame.DrawTop)
        line(r.topLeft(), r.topRight());
    if (FFrame.DrawBottom)
        line(r.bottomLeft(), r.bottomRight());
    if (FFrame.DrawLeft)
        line(r.topLeft(), r.bottomLeft());
    if (FFrame.DrawRight)
        line(r.topRight(), r.bottomRight());
}

// Returns how far down the band must reach for this text, measured from the band's top, or 0 when
// it does not stretch; LayoutBand takes the largest of these and the band's own height. OnPrint
// may replace the text before it is broken into lines.
double TQRCustomLabel::Layout(TQuickRep &report, TQRBandLayout &out)
{
    QString text = Text(report);
    if (OnPrint)
        OnPrint(this, text);
    const QFont font = Font();
    const QFontMetricsF fm = QRPaint::Metrics(font);
    const double lh = fm.height();
    const std::vector<TLine> lines = BreakLines(text, fm, WordWrap(), Width());

    double left = Left();
    double width = Width();
    // The box shrinks or grows to the widest line while its aligned edge stays put. With Left 100,
    // Width 80 and a text 49.3 wide, w becomes 50: right-justified text starts at 130, centred
    // text at 115.
    if (AutoSize() && !WordWrap() && !lines.empty()) {
        double w = 0;
        for (const TLine &l : lines)
            w = std::max(w, fm.horizontalAdvance(l.Text));
        w = std::ceil(w);
        if (Alignment() == taRightJustify)
            left = Left() + Width() - w;
        else if (Alignment() == taCenter)
            left = Left() + (Width() - w) / 2;
        width = w;
    }
    size_t shown = lines.size();
    // A fixed box shows the whole lines that fit, but at least one: height 40 with lines of 15
    // shows two, and height 10 still shows one.
    if (!AutoStretch() && !AutoSize())
        shown = std::min(shown, size_t(std::max(1.0, std::floor((Height() + kEps) / lh))));
    std::shared_ptr<const TQRItemStyle> style;
    if (shown > 0) {
        TQRItemStyle st;
        st.Font = font;
        st.Color = Color();
        st.Alignment = int(Alignment());
        st.WordWrap = WordWrap();
        // A box of fixed width (word-wrapped lines too) holds its text; one sized to its text needs no cut.
        st.Clip = !(AutoSize() && !WordWrap());
        style = ItemStyle(std::move(st));
    }
    for (size_t i = 0; i < shown; ++i) {
        TQRPageItem it = MakeItem(ikText, QRectF(left, Top() + i * lh, width, lh), style);
        it.Text = lines[i].Text;
        it.LineKind = quint8(lines[i].Kind);
        out.Add(std::move(it));
    }
    const double height = AutoStretch() ? std::max<double>(Height(), shown * lh) : Height();
    AddFrame(out, QRectF(left, Top(), width, height));
    return AutoStretch() ? Top() + height : 0;
}

QString TQRDBText::Text(TQuickRep &report)
{
    TDataSet *ds = FDataSet ? FDataSet : report.DataSet();
    // Bof and Eof together mean no records at all; Eof alone still has the last record to show,
    // which the closing footers and the summary print.
    if (!ds || !ds->Active() || (ds->Eof() && ds->Bof()))
        return QString();
    TField *f = ds->FindField(FDataField);
    if (!f || f->IsNull())
        return QString();
    if (!FMask.isEmpty()) {
        const TQREvResult v = QRExpr::FieldValue(f);
        if (v.IsNumeric())
            return v.Format(FMask);
    }
    // Memos print their text, not the grid's "(MEMO)".
    if (f->DataType() == ftMemo || f->DataType() == ftFmtMemo)
        return f->AsString();
    return f->DisplayText();
}

void TQRExpr::SetExpression(const QString &v)
{
    FExpression = v;
    FEvaluator.Prepare(QString(), {});
}

void TQRExpr::PrepareForReport(TQuickRep &report)
{
    FEvaluator.Prepare(FExpression, report.ExprContext());
}

TQREvResult TQRExpr::Value(TQuickRep &report)
{
    if (FEvaluator.Expression() != FExpression || !FEvaluator.Prepared())
        PrepareForReport(report);
    return FEvaluator.Value();
}

QString TQRExpr::Text(TQuickRep &report)
{
    return Value(report).Format(FMask);
}

// Runs after a band has been placed, not when BeforePrint refused it, so a group total in a
// suppressed footer keeps counting into the next group.
void TQRExpr::AfterBandPrint()
{
    if (FResetAfterPrint)
        FEvaluator.Reset();
}

TQRMemo::TQRMemo(TQRCustomBand *parent, const QString &name) : TQRCustomLabel(parent, name)
{
    SetWordWrap(true);
    SetAutoSize(false);
}

QString TQRSysData::Text(TQuickRep &report)
{
    QString v;
    switch (FData) {
    case qrsTime:
        v = SysUtils::TimeToStr(report.PrintDateTime());
        break;
    case qrsDate:
        v = SysUtils::DateToStr(report.PrintDateTime());
        break;
    case qrsDateTime:
        v = SysUtils::DateTimeToStr(report.PrintDateTime());
        break;
    case qrsPageNumber:
        v = QString::number(report.PageNumber());
        break;
    case qrsReportTitle:
        v = report.ReportTitle();
        break;
    case qrsDetailNo:
        v = QString::number(report.RecordNumber());
        break;
    case qrsDetailCount:
        v = QString::number(report.DataSet() && report.DataSet()->Active() ? report.DataSet()->RecordCount() : 0);
        break;
    }
    return FText + v;
}

bool TQRImage::LoadFromFile(const QString &fileName)
{
    QImage img;
    if (!img.load(fileName))
        return false;
    FPicture = img;
    return true;
}

// Without a picture neither image nor frame is put out. Auto-size gives the item the picture's own
// size, stretch gives it the box, and otherwise the picture keeps its size at the box's corner or
// centre: 40 x 20 centred in 100 x 60 lies 30 in and 20 down. The frame follows the box, and 0 is
// returned because an image does not stretch its band.
double TQRImage::Layout(TQuickRep &, TQRBandLayout &out)
{
    if (FPicture.isNull())
        return 0;
    QRectF r(Left(), Top(), Width(), Height());
    if (AutoSize()) {
        r.setSize(FPicture.size());
    } else if (!FStretch) {
        QSizeF s = FPicture.size();
        QPointF at = r.topLeft();
        if (FCenter)
            at += QPointF((r.width() - s.width()) / 2, (r.height() - s.height()) / 2);
        r = QRectF(at, s);
    }
    TQRPageItem it = MakeItem(ikImage, r, ItemStyle({}));
    it.SetImage(FPicture);
    out.Add(std::move(it));
    AddFrame(out, QRectF(Left(), Top(), Width(), Height()));
    return 0;
}

TQRShape::TQRShape(TQRCustomBand *parent, const QString &name) : TQRPrintable(parent, name)
{
    SetAutoSize(false);
}

double TQRShape::Layout(TQuickRep &, TQRBandLayout &out)
{
    const QRectF r(Left(), Top(), Width(), Height());
    TQRItemStyle st;
    st.Color = Color();
    st.PenWidth = FPenWidth;
    if (FShape == qrsRectangle)
        st.Fill = FBrush;
    const auto style = ItemStyle(std::move(st));
    auto line = [&](QPointF a, QPointF b) { out.Add(MakeItem(ikLine, QRectF(a, b), style)); };
    switch (FShape) {
    case qrsRectangle:
        out.Add(MakeItem(ikRect, r, style));
        break;
    case qrsHorLine:
        line(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case qrsVertLine:
        line(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case qrsTopAndBottom:
        line(r.topLeft(), r.topRight());
        line(r.bottomLeft(), r.bottomRight());
        break;
    case qrsRightAndLeft:
        line(r.topLeft(), r.bottomLeft());
        line(r.topRight(), r.bottomRight());
        break;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Bands

TQRCustomBand::TQRCustomBand(TQuickRep *report, TQRBandType type, const QString &name)
    : FReport(report), FType(type), FName(name)
{
    // The order in which bands are made is the order in which bands of one type print, and for
    // groups it is their nesting, outermost first.
    if (FReport)
        FReport->FBands.push_back(this);
}

// Deleting a printable shortens the list, so the loop takes back() anew each time. The band then
// leaves the report's list and clears the links other bands hold to it as child, group footer or
// parent, since the bands are destroyed one by one and a link left behind would dangle.
TQRCustomBand::~TQRCustomBand()
{
    while (!FPrintables.empty())
        delete FPrintables.back();
    if (FReport) {
        auto &list = FReport->FBands;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        for (TQRCustomBand *b : list) {
            if (b->FChild == this)
                b->FChild = nullptr;
            if (auto *g = dynamic_cast<TQRGroup *>(b); g && g->FooterBand() == this)
                g->SetFooterBand(nullptr);
            if (auto *c = dynamic_cast<TQRChildBand *>(b); c && c->ParentBand() == this)
                c->FParentBand = nullptr;
        }
    }
}

int TQRCustomBand::Width() const
{
    if (!FReport)
        return 0;
    return qRound(FReport->PaperWidth() - FReport->LeftMargin() - FReport->RightMargin());
}

QFont TQRCustomBand::Font() const
{
    if (FParentFont)
        return FReport ? FReport->Font() : QRPaint::DefaultFont();
    return FFont;
}

void TQRCustomBand::SetFont(const QFont &f)
{
    FFont = f;
    FParentFont = false;
}

TQRPrintable *TQRCustomBand::FindPrintable(const QString &name) const
{
    for (TQRPrintable *p : FPrintables)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

TQRChildBand::TQRChildBand(TQuickRep *report, const QString &name) : TQRCustomBand(report, rbChild, name) {}

TQRChildBand::~TQRChildBand()
{
    if (FParentBand && FParentBand->FChild == this)
        FParentBand->FChild = nullptr;
    FParentBand = nullptr;
}

// Keeps both ends of the link in step. The test that the old parent still points here stops a
// child that was replaced from cutting the link of its successor.
void TQRChildBand::SetParentBand(TQRCustomBand *band)
{
    if (FParentBand && FParentBand->FChild == this)
        FParentBand->FChild = nullptr;
    FParentBand = band;
    if (band)
        band->FChild = this;
}

TQRGroup::TQRGroup(TQuickRep *report, const QString &name) : TQRCustomBand(report, rbGroupHeader, name) {}

// ---------------------------------------------------------------------------------------------------------
// Reports

TQRPreviewHandler::~TQRPreviewHandler() = default;

TQRBaseReport::TQRBaseReport()
{
    // The base is built before TQuickRep's own fields, so the font substitution is in place when
    // FFont takes the default font.
    QRPaint::EnsureFonts();
}

TQRBaseReport::~TQRBaseReport() = default;

void TQRBaseReport::Preview()
{
    std::shared_ptr<TQRPreviewHandler> handler =
        FPreviewHandler ? FPreviewHandler : QRPreview::RegisteredPreviewHandler();
    if (!handler)
        throw Exception(QStringLiteral("The report cannot be previewed: no report preview is registered."));
    if (OnPreview)
        OnPreview(this);
    handler->Preview(*this);
}

void TQRBaseReport::Print()
{
    TQRPrinterSeam &seam = QRPrinters::Current();
    TQRPrintJob job;
    job.PrinterName = FPrinterSettings.PrinterName.isEmpty() ? seam.DefaultPrinterName() : FPrinterSettings.PrinterName;
    // Checked before anything is prepared, so a long report is not run for want of a printer name.
    if (job.PrinterName.isEmpty())
        throw Exception(QStringLiteral("The report cannot be printed: no printer is selected and no default "
                                       "printer is defined."));
    job.Copies = FPrinterSettings.Copies;
    job.Paper = PaperSize();
    job.Orientation = Orientation();
    job.Title = FTitle;
    ApplyPrinterSettings();
    TPreparedReport printed;
    PrepareTo(printed);
    seam.PrintPages(printed, job);
}

bool TQRBaseReport::PrinterSetup()
{
    TQRPrintJob job;
    job.PrinterName = FPrinterSettings.PrinterName;
    job.Copies = FPrinterSettings.Copies;
    job.Paper = PaperSize();
    job.Orientation = Orientation();
    job.Title = FTitle;
    return QRPrinters::Current().ShowPrintDialog(FPrinterSettings, job);
}

TQuickRep::TQuickRep(const QString &name) : FName(name), FFont(QRPaint::DefaultFont())
{
    SetMarginsMM(10, 10, 10, 10);
}

TQuickRep::~TQuickRep()
{
    while (!FBands.empty())
        delete FBands.back();
}

int TQuickRep::PaperWidth() const
{
    const int w = FPaper == Letter ? 816 : 794;
    const int h = FPaper == Letter ? 1056 : 1123;
    return FOrientation == poLandscape ? h : w;
}

int TQuickRep::PaperHeight() const
{
    const int w = FPaper == Letter ? 816 : 794;
    const int h = FPaper == Letter ? 1056 : 1123;
    return FOrientation == poLandscape ? w : h;
}

void TQuickRep::SetMargins(double left, double top, double right, double bottom)
{
    FMargins[0] = left;
    FMargins[1] = top;
    FMargins[2] = right;
    FMargins[3] = bottom;
}

void TQuickRep::SetMarginsMM(double left, double top, double right, double bottom)
{
    const double k = QRPaint::kReportDpi / 25.4;
    SetMargins(left * k, top * k, right * k, bottom * k);
}

TQRCustomBand *TQuickRep::FindBand(const QString &name) const
{
    for (TQRCustomBand *b : FBands)
        if (b->Name().compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

TQRPrintable *TQuickRep::FindPrintable(const QString &name) const
{
    for (TQRCustomBand *b : FBands)
        if (TQRPrintable *p = b->FindPrintable(name))
            return p;
    return nullptr;
}

std::vector<TQRCustomBand *> TQuickRep::BandsOfType(TQRBandType type) const
{
    std::vector<TQRCustomBand *> out;
    for (TQRCustomBand *b : FBands)
        if (b->BandType() == type)
            out.push_back(b);
    return out;
}

// The functions are asked at evaluation time, so an expression sees the page it is printed on.
// They hold this report's address, so an evaluator prepared with them must not be used after the
// report is gone.
TQRExprContext TQuickRep::ExprContext()
{
    TQRExprContext c;
    c.DataSet = FDataSet;
    c.PageNumber = [this] { return PageNumber(); };
    c.ColumnNumber = [] { return 1; };
    c.ReportTitle = [this] { return ReportTitle(); };
    return c;
}

void TQuickRep::ApplyPrinterSettings()
{
    if (OnApplyPrinterSettings)
        OnApplyPrinterSettings(this);
}

// Starts a run afresh. FRunOnAt is left alone, as the composite sets it just before the run.
// FGroupValues and FActiveHeaders run parallel to FGroups, index for index, and FEndedAt stays -1
// unless RunDataset gets to its end, which tells the composite that nothing was printed.
void TQuickRep::ResetState()
{
    FPageNumber = 0;
    FRecordNumber = 0;
    FY = 0;
    FBodyBottom = 0;
    FBodyStarted = false;
    FInPageStart = false;
    FPrintingTitle = false;
    FReprinting = false;
    FRanOn = false;
    FEndedAt = -1;
    // One moment is taken for the whole run, so its pages cannot differ in time; a fixed one, when
    // set, makes runs repeatable.
    FDateTime = FFixedDateTime != 0 ? FFixedDateTime : SysUtils::Now();
    for (TQRCustomBand *b : FBands)
        b->FPrintCount = 0;
    FGroups.clear();
    for (TQRCustomBand *b : FBands)
        if (auto *g = dynamic_cast<TQRGroup *>(b); g && g->Enabled() && g->BandType() == rbGroupHeader)
            FGroups.push_back(g);
    FGroupValues.assign(FGroups.size(), QString());
    FActiveHeaders.assign(FGroups.size(), nullptr);
    FAggregExprs.clear();
}

void TQuickRep::SetDataSet(TDataSet *v)
{
    FDataSet = v;
    if (v)
        v->SetReadInOrder(true);
}

void TQuickRep::PrepareExpressions()
{
    // Emptied first, since this runs a second time after BeforePrint and an aggregate listed twice
    // would count each record twice.
    FAggregExprs.clear();
    if (FDataSet && !FDataSet->Active())
        FDataSet->Open();
    const TQRExprContext ctx = ExprContext();
    for (TQRGroup *g : FGroups)
        g->FEvaluator.Prepare(g->Expression(), ctx);
    for (TQRCustomBand *b : FBands)
        for (TQRPrintable *p : b->Printables()) {
            auto *e = dynamic_cast<TQRExpr *>(p);
            if (!e || !e->Enabled())
                continue;
            static_cast<TQRPrintable *>(e)->PrepareForReport(*this);
            e->Evaluator().Reset();
            if (e->Evaluator().IsAggreg())
                FAggregExprs.push_back(e);
        }
}

void TQuickRep::UpdateAggregates()
{
    for (TQRExpr *e : FAggregExprs)
        e->Evaluator().Update();
}

void TQuickRep::PrepareTo(TPreparedReport &out, const std::function<void(int)> &onPage)
{
    out.Clear();
    out.Title = ReportTitle();
    PrepareInto(out, onPage);
}

// Appends to a list that may already hold other reports' pages. When anything raises, the pages
// added by this run are taken off again and the report is ready for another run; a second call
// while one is under way is refused before it touches the run's state.
void TQuickRep::PrepareInto(TPreparedReport &into, const std::function<void(int)> &onPage)
{
    QRPaint::EnsureFonts();
    if (FPreparing)
        throw Exception(QStringLiteral("The report is already being prepared."));
    const int startPages = into.PageCount();
    FPreparing = true;
    FOut = &into;
    FOnPage = onPage;
    FPageOffset = startPages;
    try {
        ResetState();
        PrepareExpressions();
        // A large report holds its rows from here on and makes its pages: what the data layer keeps to be quick
        // (the pages it read, the heap's freed room) goes back first. A small one's matter little.
        if (FDataSet && FDataSet->RecordCount() >= kReleaseMemoryRows)
            Session().ReleaseMemory();
        bool go = true;
        if (BeforePrint) {
            BeforePrint(this, go);
            // Expressions the report's start added or changed take part in this run too.
            PrepareExpressions();
        }
        if (go)
            RunDataset();
    } catch (...) {
        into.Pages.resize(startPages);
        FPreparing = false;
        FOut = nullptr;
        throw;
    }
    FPreparing = false;
    FOut = nullptr;
}

// Walks the records once. For each record the footers of ended groups print, then the headers of
// new ones, then the aggregates take in the record, and the details print last. Group values are
// compared with those of the record before, so the dataset must come sorted by its groups for each
// to appear once. A BandWriter takes the place of the walk and prints bands itself through
// PrintBand.
void TQuickRep::RunDataset()
{
    TDataSet *ds = FDataSet;
    TControlsOff off(ds);
    if (ds)
        ds->First();
    const bool empty = !ds || ds->Eof();
    if (empty && !FPrintIfEmpty && !BandWriter)
        return;
    if (!RunOnLastPage())
        StartPage();
    if (BandWriter) {
        BandWriter(this);
    } else {
        bool first = true;
        const size_t n = FGroups.size();
        std::vector<QString> values(n);
        while (ds && !ds->Eof()) {
            ++FRecordNumber;
            for (size_t i = 0; i < n; ++i)
                values[i] = FGroups[i]->FEvaluator.Value().AsText();
            // The outermost group whose value differs, with n for none. For groups country and
            // city, going from A, x to A, y gives 1 and reopens the city alone; going from A, y to
            // B, y gives 0 and reopens both, though the city's value is the same.
            size_t changed = first ? 0 : n;
            if (!first)
                for (size_t i = 0; i < n; ++i)
                    if (values[i] != FGroupValues[i]) {
                        changed = i;
                        break;
                    }
            if (!first && changed < n) {
                // The footers close the group that has ended: they print on its last record, as the report's
                // last footers do, so a field they show is their group's and not the next one's.
                ds->Prior();
                for (size_t i = n; i-- > changed;)
                    PrintGroupFooter(i);
                // Back on the record whose values were read above, before the headers show it.
                ds->Next();
            }
            for (size_t i = changed; i < n; ++i) {
                FGroupValues[i] = values[i];
                PrintGroupHeader(i);
            }
            // After the footers and before the details: a footer's total stops at its group's last
            // record, while a running total in a detail band includes the record printed.
            UpdateAggregates();
            for (TQRCustomBand *d : BandsOfType(rbDetail))
                DoPrintBand(d, false);
            first = false;
            ds->Next();
        }
        if (!first)
            for (size_t i = n; i-- > 0;)
                PrintGroupFooter(i);
    }
    // Every group has ended by the summary, also those a band writer left without a footer.
    std::fill(FActiveHeaders.begin(), FActiveHeaders.end(), nullptr);
    for (TQRCustomBand *s : BandsOfType(rbSummary))
        DoPrintBand(s, false);
    EndPage(true);
    // Page footers do not move FY, so this is where the body ended and where a composite's next
    // report may go on.
    FEndedAt = FY;
}

// Goes on below the previous report of a composite instead of starting a page. The paper size must
// match, and the title and column header must fit above this report's footer room: with a body
// bottom at 1045 and 80 of title and column header, FRunOnAt may be 965 at most. The page header
// and OnStartPage are left out, as the page has already been started.
bool TQuickRep::RunOnLastPage()
{
    if (FRunOnAt < 0 || FOut->Pages.empty() || FOut->Pages.back().Size != QSizeF(PaperWidth(), PaperHeight()))
        return false;
    double footer = 0, start = 0;
    for (TQRCustomBand *b : BandsOfType(rbPageFooter))
        if (b->Enabled())
            footer += b->Height();
    for (TQRBandType type : {rbTitle, rbColumnHeader})
        for (TQRCustomBand *b : BandsOfType(type))
            if (b->Enabled())
                start += b->Height();
    const double bottom = PaperHeight() - BottomMargin() - footer;
    if (FRunOnAt + start > bottom + kEps)
        return false;
    // The page is the last one already made: it counts as this report's first.
    --FPageOffset;
    FPageNumber = 1;
    FRanOn = true;
    FY = FRunOnAt;
    FBodyBottom = bottom;
    // The page counts as in use, so a body band that does not fit moves to a new one instead of
    // being cut here.
    FBodyStarted = true;
    // Should the title run over, StartPage then gives the new page its header alone and the loops
    // below go on with the rest.
    FInPageStart = true;
    FPrintingTitle = true;
    for (TQRCustomBand *b : BandsOfType(rbTitle))
        DoPrintBand(b, true);
    FPrintingTitle = false;
    for (TQRCustomBand *b : BandsOfType(rbColumnHeader))
        DoPrintBand(b, true);
    FInPageStart = false;
    return true;
}

void TQuickRep::PrintGroupHeader(size_t index)
{
    // The group and those inside it are not open until the header has printed: a new page that it starts
    // must not repeat it first.
    for (size_t j = index; j < FActiveHeaders.size(); ++j)
        FActiveHeaders[j] = nullptr;
    DoPrintBand(FGroups[index], false);
    FActiveHeaders[index] = FGroups[index];
}

void TQuickRep::PrintGroupFooter(size_t index)
{
    // The footer still belongs to its group (a new page before it repeats the header); after it the group is
    // over and its header is not repeated.
    if (TQRCustomBand *footer = FGroups[index]->FooterBand())
        DoPrintBand(footer, false);
    FActiveHeaders[index] = nullptr;
}

// The way in for a BandWriter. A detail band counts as one record, with the aggregates updated
// before it prints as in RunDataset; group headers and footers go through the functions that keep
// FActiveHeaders right, so that new pages repeat the headers of groups still open.
void TQuickRep::PrintBand(TQRCustomBand *band)
{
    if (!FPreparing || !FOut)
        throw Exception(QStringLiteral("A band can only be printed while its report is prepared."));
    if (!band || band->Report() != this)
        throw Exception(QStringLiteral("The band does not belong to this report."));
    if (band->BandType() == rbDetail || band->BandType() == rbSubDetail) {
        ++FRecordNumber;
        UpdateAggregates();
    }
    if (auto *g = dynamic_cast<TQRGroup *>(band)) {
        auto it = std::find(FGroups.begin(), FGroups.end(), g);
        if (it != FGroups.end()) {
            PrintGroupHeader(size_t(it - FGroups.begin()));
            return;
        }
    }
    for (size_t i = 0; i < FGroups.size(); ++i)
        if (FGroups[i]->FooterBand() == band) {
            PrintGroupFooter(i);
            return;
        }
    const bool header = band->BandType() == rbPageHeader || band->BandType() == rbPageFooter;
    DoPrintBand(band, header);
}

// Adds a page and prints what belongs at its top: page header, the title on page 1, column header,
// then the open groups' repeated headers, outermost first. FY and FBodyBottom are set before the
// first of these prints, with the height of the enabled page footers held free.
void TQuickRep::StartPage()
{
    TQRPage page;
    page.Size = QSizeF(PaperWidth(), PaperHeight());
    FOut->Pages.push_back(std::move(page));
    ++FPageNumber;
    FY = TopMargin();
    FBodyStarted = false;
    double footer = 0;
    for (TQRCustomBand *b : BandsOfType(rbPageFooter))
        if (b->Enabled())
            footer += b->Height();
    FBodyBottom = PaperHeight() - BottomMargin() - footer;
    if (OnStartPage)
        OnStartPage(this);
    // This call may come from a repeated group header that ran over; the page header must not
    // carry its Reprint mark, which is put back for the rest of that band.
    const bool reprinting = FReprinting;
    FReprinting = false;
    if (FPageNumber > 1 || FFirstPageHeader)
        for (TQRCustomBand *b : BandsOfType(rbPageHeader))
            DoPrintBand(b, true);
    FReprinting = reprinting;
    // A band of the page start that runs over goes on under this page's header; the rest of the page start
    // (column header, repeated group headers) follows it there.
    if (FInPageStart)
        return;
    FInPageStart = true;
    if (FPageNumber == 1) {
        FPrintingTitle = true;
        for (TQRCustomBand *b : BandsOfType(rbTitle))
            DoPrintBand(b, true);
        FPrintingTitle = false;
    }
    for (TQRCustomBand *b : BandsOfType(rbColumnHeader))
        DoPrintBand(b, true);
    if (FPageNumber > 1)
        for (TQRGroup *g : FActiveHeaders)
            if (g && g->ReprintOnNewPage()) {
                FReprinting = true;
                DoPrintBand(g, true);
                FReprinting = false;
            }
    FInPageStart = false;
}

// Footers do not go through DoPrintBand, as they stand at the bottom margin and not at FY: a
// footer 40 high on A4 with a margin of 37.8 starts at 1123 - 37.8 - 40 = 1045.2. They come before
// FinishLastPage packs the page and before the callbacks, which may read it.
void TQuickRep::EndPage(bool last)
{
    // A repeated group header may run over into a new page: the footer is not part of it.
    const bool reprinting = FReprinting;
    FReprinting = false;
    // The page ran on to has the footer of the report before.
    const bool footed = FRanOn && FPageNumber == 1;
    if (!footed && (!last || FLastPageFooter)) {
        for (TQRCustomBand *b : BandsOfType(rbPageFooter)) {
            if (!b->Enabled())
                continue;
            bool print = true;
            if (b->BeforePrint)
                b->BeforePrint(b, print);
            if (!print) {
                if (b->AfterPrint)
                    b->AfterPrint(b, false);
                continue;
            }
            TQRBandLayout layout = LayoutBand(b);
            ++b->FPrintCount;
            std::vector<size_t> all(layout.Items.size());
            for (size_t i = 0; i < all.size(); ++i)
                all[i] = i;
            Emit(b, layout, PaperHeight() - BottomMargin() - layout.Height, all);
            for (TQRPrintable *p : b->Printables())
                if (p->Enabled())
                    p->AfterBandPrint();
            if (b->AfterPrint)
                b->AfterPrint(b, true);
        }
    }
    FReprinting = reprinting;
    // A long listing keeps thousands of pages: none keeps room it will not use.
    FOut->FinishLastPage();
    if (OnEndPage)
        OnEndPage(this);
    if (FOnPage)
        FOnPage(FOut->PageCount());
}

TQRBandLayout TQuickRep::LayoutBand(TQRCustomBand *band)
{
    TQRBandLayout layout;
    if (band->Height() <= 0)
        return layout;
    double height = band->Height();
    auto bandStyle = [band](TQRItemStyle st) {
        st.Band = band->Name();
        st.BandType = int(band->BandType());
        return band->FStyles.Get(std::move(st));
    };
    if (band->Color().isValid()) {
        TQRPageItem fill;
        fill.Kind = ikRect;
        fill.Rect = QRectF(0, 0, band->Width(), band->Height());
        TQRItemStyle st;
        st.Fill = band->Color();
        st.Color = band->Color();
        st.PenWidth = 0;
        fill.Style = bandStyle(std::move(st));
        layout.Add(std::move(fill));
    }
    for (TQRPrintable *p : band->Printables())
        if (p->Enabled())
            height = std::max(height, p->Layout(*this, layout));
    layout.Height = height;
    const TQRFrame &f = band->Frame();
    std::shared_ptr<const TQRItemStyle> frameStyle;
    if (f.Any()) {
        TQRItemStyle st;
        st.Color = f.Color;
        st.PenWidth = f.Width;
        frameStyle = bandStyle(std::move(st));
    }
    auto line = [&](QPointF a, QPointF b) {
        TQRPageItem it;
        it.Kind = ikLine;
        it.Rect = QRectF(a, b);
        it.Style = frameStyle;
        layout.Add(std::move(it));
    };
    const double w = band->Width();
    if (f.DrawTop)
        line(QPointF(0, 0), QPointF(w, 0));
    if (f.DrawLeft)
        line(QPointF(0, 0), QPointF(0, height));
    if (f.DrawRight)
        line(QPointF(w, 0), QPointF(w, height));
    if (f.DrawBottom)
        line(QPointF(0, height), QPointF(w, height));
    return layout;
}

// Runs one band from its events to its child. BeforePrint comes ahead of the layout, so it may
// still change what the band shows; false from it skips the band and its child, and AfterPrint is
// told so. The print count rises before placing because Emit stamps it on the items. The header
// flag marks a band of the page start, which does not count as body, and passes on to the child.
bool TQuickRep::DoPrintBand(TQRCustomBand *band, bool header)
{
    if (!band->Enabled())
        return false;
    bool print = true;
    if (band->BeforePrint)
        band->BeforePrint(band, print);
    if (!print) {
        if (band->AfterPrint)
            band->AfterPrint(band, false);
        return false;
    }
    TQRBandLayout layout = LayoutBand(band);
    ++band->FPrintCount;
    PlaceLayout(band, layout, header);
    for (TQRPrintable *p : band->Printables())
        if (p->Enabled())
            p->AfterBandPrint();
    if (band->AfterPrint)
        band->AfterPrint(band, true);
    if (TQRChildBand *child = band->ChildBand())
        DoPrintBand(child, header);
    return true;
}

void TQuickRep::PlaceLayout(TQRCustomBand *band, TQRBandLayout &layout, bool header)
{
    std::vector<size_t> pick(layout.Items.size());
    for (size_t i = 0; i < pick.size(); ++i)
        pick[i] = i;
    double height = layout.Height;
    // Page headers and footers come back on every page: one taller than the page cannot go on over the next.
    if (band->BandType() == rbPageHeader || band->BandType() == rbPageFooter) {
        Emit(band, layout, FY, pick);
        FY += height;
        return;
    }
    // Without FBodyStarted a forced break on a fresh page would leave that page blank.
    if (!header && band->ForceNewPage() && FBodyStarted) {
        EndPage(false);
        StartPage();
    }
    // The whole band moves on when the page already has body. On a page without body it is cut
    // below instead, since a band taller than a page would otherwise move on for ever.
    if (!header && FY + height > FBodyBottom + kEps && FBodyStarted) {
        EndPage(false);
        StartPage();
    }
    // Still too tall for the room left: the band goes on over the next pages, cut where the page ends. An item
    // below the cut moves on, keeping its distance from the cut; one across the cut moves on whole when it is
    // no taller than the room (a text line), frames and fills are cut in two, anything else stays. Each round
    // moves the band on by at least one item or the room, so it ends.
    double shift = 0;
    while (FY + height > FBodyBottom + kEps) {
        // The cut is measured from the top of what is left of the band; shift is how much of the
        // layout earlier pages have taken. Say FY is 900, FBodyBottom 1000 and the band 250 high,
        // with no body yet: cut is 100, and a text line from 95 to 110 moves on, so the next page
        // starts with shift 95 and 155 left.
        const double cut = FBodyBottom - FY;
        if (cut < 1)
            break;
        std::vector<size_t> now, later;
        for (size_t i : pick) {
            const QRectF r = layout.Items[i].Rect;
            const double top = std::min(r.top(), r.bottom()) - shift;
            const double bottom = std::max(r.top(), r.bottom()) - shift;
            const TQRItemKind kind = layout.Items[i].Kind;
            // An item at the very top of the rest is not moved on whole, as it would meet the same
            // place on the next page; the test of top against kEps is what makes each round get
            // further.
            if (bottom <= cut + kEps) {
                now.push_back(i);
            } else if (top >= cut - kEps || (top > kEps && bottom - top <= cut)) {
                later.push_back(i);
            } else if (kind == ikRect || (kind == ikLine && r.left() == r.right())) {
                // A fill from 0 to 250 cut at 100 becomes a part from 0 to 100 for this page,
                // added as a new item, while the item itself shrinks to 100 to 250 and goes on.
                TQRPageItem part = layout.Items[i];
                part.Rect = QRectF(QPointF(r.left(), top + shift), QPointF(r.right(), cut + shift));
                layout.Items[i].Rect = QRectF(QPointF(r.left(), cut + shift), QPointF(r.right(), bottom + shift));
                layout.Add(std::move(part));
                now.push_back(layout.Items.size() - 1);
                later.push_back(i);
            } else {
                now.push_back(i);
            }
        }
        // Nothing can move on, so what overhangs is put out here by the Emit below the loop.
        if (later.empty())
            break;
        Emit(band, layout, FY - shift, now);
        if (!header)
            FBodyStarted = true;
        EndPage(false);
        StartPage();
        // Items that cross the cut moved on whole, so the next page takes up at the highest of
        // them rather than at the cut.
        double next = shift + cut;
        for (size_t i : later)
            next = std::min(next, std::min(layout.Items[i].Rect.top(), layout.Items[i].Rect.bottom()));
        shift = next;
        height = layout.Height - shift;
        pick = std::move(later);
    }
    Emit(band, layout, FY - shift, pick);
    FY += height;
    // A title that ran over holds this page like a body band: a band that does not fit under it moves on, to
    // a page without it. (Bands of every page's start must not count, or such a band would move for ever.)
    if (!header || (FPrintingTitle && shift > 0))
        FBodyStarted = true;
}

// Turns band coordinates into page coordinates. y is where the layout's 0 falls, so after a cut it
// lies above the band's place by the part already printed.
void TQuickRep::Emit(TQRCustomBand *band, TQRBandLayout &layout, double y, const std::vector<size_t> &pick)
{
    TQRPage &page = FOut->Pages.back();
    const double x = LeftMargin();
    // Each item is emitted once: it moves onto the page.
    for (size_t i : pick) {
        TQRPageItem it = std::move(layout.Items[i]);
        it.Rect.translate(x, y);
        it.BandPrint = band->FPrintCount;
        it.Reprint = FReprinting;
        page.Items.push_back(std::move(it));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Composite

TQRCompositeReport::TQRCompositeReport() = default;
TQRCompositeReport::~TQRCompositeReport() = default;

// Prepares the reports one after another into a single list. endedAt carries the place where the
// last printed body ended to the next report, which uses it when FRunOn is set.
void TQRCompositeReport::PrepareTo(TPreparedReport &out, const std::function<void(int)> &onPage)
{
    out.Clear();
    out.Title = ReportTitle();
    if (OnAddReports)
        OnAddReports(this);
    double endedAt = -1;
    for (TQuickRep *r : FReports)
        if (r) {
            r->FRunOnAt = FRunOn ? endedAt : -1;
            try {
                r->PrepareInto(out, onPage);
            } catch (...) {
                // Taken back on failure too, so that the report starts on its own page when
                // prepared alone later.
                r->FRunOnAt = -1;
                throw;
            }
            r->FRunOnAt = -1;
            // A report that printed nothing leaves the place where the one before ended.
            if (r->FEndedAt >= 0)
                endedAt = r->FEndedAt;
        }
}

// The first report speaks for the whole job; the pages themselves keep the size of the report they
// came from.
TQRPaperSize TQRCompositeReport::PaperSize() const
{
    return FReports.empty() || !FReports.front() ? A4 : FReports.front()->PaperSize();
}

TPrinterOrientation TQRCompositeReport::Orientation() const
{
    return FReports.empty() || !FReports.front() ? poPortrait : FReports.front()->Orientation();
}

void TQRCompositeReport::ApplyPrinterSettings()
{
    for (TQuickRep *r : FReports)
        if (r && r->OnApplyPrinterSettings)
            r->OnApplyPrinterSettings(r);
}
