// The banded report engine: reports made of bands (title, page header and footer, column header, group headers
// and footers, detail, child, summary), bands holding printables (labels, data texts, expressions, memos,
// images, system data, shapes, charts), preparation into a printer-independent page list, preview through the
// one registered preview handler, printing through the printer seam, and composites of several reports.
//
// Units: every position and size is in 1/96 inch. A4 is 794 x 1123, US Letter 816 x 1056, landscape swaps them.
// The report's width is the paper width; a band starts at the left margin and its own width is the paper width
// less both margins, the room it really has on paper.
//
// Preparing a report, dataset-driven (the report walks its dataset after the dataset's record filter):
//   1. engine state resets (pages, page numbers, aggregates, group values, band print counts); expressions are
//      parsed, so an unknown name fails here, naming the expression;
//   2. the report's BeforePrint (may cancel: no pages);
//   3. an empty dataset with PrintIfEmpty off gives no pages and nothing more happens;
//   4. page start: OnStartPage, then the page header (on page 1 only with the FirstPageHeader option), on page 1
//      the title, then the column header, then on later pages the group headers that reprint on a new page;
//   5. per record: the footers of the groups whose value changed (innermost first), the headers of the new
//      groups (outermost first, a new page first for a group that asks for one), the record is added to every
//      aggregate of the report, then the detail band;
//   6. after the last record: every group footer (innermost first), then the summary;
//   7. page end (also whenever a band does not fit): the page footer at the bottom of the page (on the last page
//      only with the LastPageFooter option), then OnEndPage, then the progress callback.
// Around each band: its BeforePrint (may refuse the band: it then takes no space), the band's items, the
// reset of its expressions that reset after print, its AfterPrint, then its child band (and the child's child).
// A band that does not fit moves to a new page; a band still taller than the room left (stretched or of a fixed
// height, the title and column header too) goes on over the next pages, cut between its items; page headers and
// footers never split. A group header is repeated on a new page only until its footer has printed.
//
// Band writer: with BandWriter set, steps 5 and 6's group footers are the writer's: a plain C++ loop that calls
// PrintBand(band) one band at a time. PrintBand prints the band's child chain and handles overflow, page
// footer and header and the repeated column header; a detail or sub-detail band given to it counts one record
// for the aggregates. The summary and the last page footer follow the writer as in step 6.
#pragma once

#include "platform/report/QRExpr.h"
#include "platform/report/QRPrepared.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TQuickRep;
class TQRCustomBand;
class TQRBaseReport;

enum TQRBandType {
    rbTitle,
    rbPageHeader,
    rbDetail,
    rbPageFooter,
    rbSummary,
    rbGroupHeader,
    rbGroupFooter,
    rbSubDetail,
    rbColumnHeader,
    rbChild
};
enum TQRPaperSize { A4, Letter };
enum TPrinterOrientation { poPortrait, poLandscape };
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TQRSysDataType { qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailNo, qrsDetailCount };
enum TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine, qrsTopAndBottom, qrsRightAndLeft };

struct TQRFrame {
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;
    QColor Color = Qt::black;
    int Width = 1;
    bool Any() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }
};

// Layout of one band print, in coordinates relative to the band's top-left corner.
struct TQRBandLayout {
    std::vector<TQRPageItem> Items;
    double Height = 0;
    void Add(TQRPageItem item) { Items.push_back(std::move(item)); }
};

// ---------------------------------------------------------------------------------------------------------
// Printables

class TQRPrintable {
public:
    // The band takes ownership; deleting the printable removes it from its band.
    explicit TQRPrintable(TQRCustomBand *parent, const QString &name = QString());
    virtual ~TQRPrintable();
    TQRPrintable(const TQRPrintable &) = delete;
    TQRPrintable &operator=(const TQRPrintable &) = delete;

    TQRCustomBand *Parent() const { return FParent; }
    // Moves the printable to another band, which takes ownership.
    void SetParent(TQRCustomBand *band);
    TQuickRep *Report() const;

    const QString &Name() const { return FName; }
    void SetName(const QString &v) { FName = v; }
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    int Left() const { return FLeft; }
    void SetLeft(int v) { FLeft = v; }
    int Top() const { return FTop; }
    void SetTop(int v) { FTop = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    int Height() const { return FHeight; }
    void SetHeight(int v) { FHeight = v; }
    void SetBounds(int left, int top, int width, int height);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v) { FAutoSize = v; }
    bool AutoStretch() const { return FAutoStretch; }
    void SetAutoStretch(bool v) { FAutoStretch = v; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v) { FWordWrap = v; }
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment v) { FAlignment = v; }
    // The font in use: the band's (and so the report's) while ParentFont is on.
    QFont Font() const;
    // Sets the printable's own font and turns ParentFont off.
    void SetFont(const QFont &f);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v) { FParentFont = v; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor &c) { FColor = c; }
    TQRFrame &Frame() { return FFrame; }
    const TQRFrame &Frame() const { return FFrame; }

    // May change the text just before it prints.
    std::function<void(TQRPrintable *sender, QString &value)> OnPrint;

protected:
    friend class TQuickRep;
    // Parses what must be parsed before pages are made (expressions).
    virtual void PrepareForReport(TQuickRep &) {}
    // Adds the printable's items for one print of its band; returns the bottom it reaches (band coordinates).
    virtual double Layout(TQuickRep &report, TQRBandLayout &out) = 0;
    // After the band printed.
    virtual void AfterBandPrint() {}
    void AddFrame(TQRBandLayout &out, const QRectF &r) const;
    // The shared style of the printable's items drawn so (its band's and its own name filled in).
    std::shared_ptr<const TQRItemStyle> ItemStyle(TQRItemStyle style) const;
    TQRPageItem MakeItem(TQRItemKind kind, const QRectF &r, std::shared_ptr<const TQRItemStyle> style) const;

private:
    TQRCustomBand *FParent = nullptr;
    QString FName;
    int FTag = 0;
    bool FEnabled = true;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 65;
    int FHeight = 17;
    bool FAutoSize = true;
    bool FAutoStretch = false;
    bool FWordWrap = false;
    TAlignment FAlignment = ::taLeftJustify;
    QFont FFont;
    bool FParentFont = true;
    QColor FColor = Qt::black;
    TQRFrame FFrame;
    mutable TQRStyleCache FStyles;
};

// The text printables: the text comes from the subclass, passes the print hook, and is laid out in lines.
class TQRCustomLabel : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    // The text as it would print now (before the print hook).
    virtual QString Text(TQuickRep &report) = 0;

protected:
    double Layout(TQuickRep &report, TQRBandLayout &out) override;
};

class TQRLabel : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    const QString &Caption() const { return FCaption; }
    void SetCaption(const QString &v) { FCaption = v; }
    QString Text(TQuickRep &) override { return FCaption; }

private:
    QString FCaption;
};

class TQRDBText : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    // The report's dataset unless set.
    TDataSet *DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet *v) { FDataSet = v; }
    const QString &DataField() const { return FDataField; }
    void SetDataField(const QString &v) { FDataField = v; }
    // Numbers through FormatFloat, dates through FormatDateTime; other fields print their text.
    const QString &Mask() const { return FMask; }
    void SetMask(const QString &v) { FMask = v; }
    // The field's text; "" when the field is missing or null.
    QString Text(TQuickRep &report) override;

private:
    TDataSet *FDataSet = nullptr;
    QString FDataField;
    QString FMask;
};

class TQRExpr : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    const QString &Expression() const { return FExpression; }
    void SetExpression(const QString &v);
    const QString &Mask() const { return FMask; }
    void SetMask(const QString &v) { FMask = v; }
    // Aggregates start again after the expression prints.
    bool ResetAfterPrint() const { return FResetAfterPrint; }
    void SetResetAfterPrint(bool v) { FResetAfterPrint = v; }
    QString Text(TQuickRep &report) override;
    TQREvResult Value(TQuickRep &report);
    TQREvaluator &Evaluator() { return FEvaluator; }

protected:
    void PrepareForReport(TQuickRep &report) override;
    void AfterBandPrint() override;

private:
    QString FExpression;
    QString FMask;
    bool FResetAfterPrint = false;
    TQREvaluator FEvaluator;
};

class TQRMemo : public TQRCustomLabel {
public:
    explicit TQRMemo(TQRCustomBand *parent, const QString &name = QString());
    QStringList &Lines() { return FLines; }
    const QStringList &Lines() const { return FLines; }
    void SetLines(const QStringList &v) { FLines = v; }
    QString Text(TQuickRep &) override { return FLines.join(QLatin1Char('\n')); }

private:
    QStringList FLines;
};

class TQRSysData : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    TQRSysDataType Data() const { return FData; }
    void SetData(TQRSysDataType v) { FData = v; }
    // Printed in front of the value ("Page ").
    const QString &Prefix() const { return FText; }
    void SetPrefix(const QString &v) { FText = v; }
    QString Text(TQuickRep &report) override;

private:
    TQRSysDataType FData = qrsDateTime;
    QString FText;
};

class TQRImage : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    const QImage &Picture() const { return FPicture; }
    void SetPicture(const QImage &v) { FPicture = v; }
    // False when the file cannot be read as an image.
    bool LoadFromFile(const QString &fileName);
    // Stretch fills Width x Height; otherwise the image keeps its size (one pixel a unit).
    bool Stretch() const { return FStretch; }
    void SetStretch(bool v) { FStretch = v; }
    bool Center() const { return FCenter; }
    void SetCenter(bool v) { FCenter = v; }

protected:
    double Layout(TQuickRep &report, TQRBandLayout &out) override;

private:
    QImage FPicture;
    bool FStretch = false;
    bool FCenter = false;
};

class TQRShape : public TQRPrintable {
public:
    explicit TQRShape(TQRCustomBand *parent, const QString &name = QString());
    TQRShapeType Shape() const { return FShape; }
    void SetShape(TQRShapeType v) { FShape = v; }
    int PenWidth() const { return FPenWidth; }
    void SetPenWidth(int v) { FPenWidth = v; }
    QColor BrushColor() const { return FBrush; }
    // An invalid colour leaves the shape unfilled.
    void SetBrushColor(const QColor &v) { FBrush = v; }

protected:
    double Layout(TQuickRep &report, TQRBandLayout &out) override;

private:
    TQRShapeType FShape = qrsRectangle;
    int FPenWidth = 1;
    QColor FBrush;
};

// ---------------------------------------------------------------------------------------------------------
// Bands

class TQRChildBand;

class TQRCustomBand {
public:
    // The report takes ownership; deleting the band removes it from its report.
    TQRCustomBand(TQuickRep *report, TQRBandType type, const QString &name = QString());
    virtual ~TQRCustomBand();
    TQRCustomBand(const TQRCustomBand &) = delete;
    TQRCustomBand &operator=(const TQRCustomBand &) = delete;

    TQuickRep *Report() const { return FReport; }
    TQRBandType BandType() const { return FType; }
    void SetBandType(TQRBandType v) { FType = v; }
    const QString &Name() const { return FName; }
    void SetName(const QString &v) { FName = v; }
    int Tag() const { return FTag; }
    void SetTag(int v) { FTag = v; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    // 0 hides the band's area; the band still counts as printed.
    int Height() const { return FHeight; }
    void SetHeight(int v) { FHeight = v; }
    // The paper width less both margins.
    int Width() const;
    // Fill colour; invalid (the default) for none.
    QColor Color() const { return FColor; }
    void SetColor(const QColor &c) { FColor = c; }
    QFont Font() const;
    void SetFont(const QFont &f);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool v) { FParentFont = v; }
    TQRFrame &Frame() { return FFrame; }
    const TQRFrame &Frame() const { return FFrame; }
    // A new page before the band (group headers: a new page for each group), unless the page is still empty.
    bool ForceNewPage() const { return FForceNewPage; }
    void SetForceNewPage(bool v) { FForceNewPage = v; }

    // The child printed right after this band.
    TQRChildBand *ChildBand() const { return FChild; }

    const std::vector<TQRPrintable *> &Printables() const { return FPrintables; }
    // By name, without regard to case; nullptr when none.
    TQRPrintable *FindPrintable(const QString &name) const;
    // How many times the band printed in the current or last preparation.
    int PrintCount() const { return FPrintCount; }

    std::function<void(TQRCustomBand *sender, bool &printBand)> BeforePrint;
    std::function<void(TQRCustomBand *sender, bool bandPrinted)> AfterPrint;

private:
    friend class TQRPrintable;
    friend class TQRChildBand;
    friend class TQuickRep;
    TQuickRep *FReport;
    TQRBandType FType;
    QString FName;
    int FTag = 0;
    bool FEnabled = true;
    int FHeight = 40;
    QColor FColor;
    QFont FFont;
    bool FParentFont = true;
    TQRFrame FFrame;
    bool FForceNewPage = false;
    TQRChildBand *FChild = nullptr;
    std::vector<TQRPrintable *> FPrintables; // owned
    int FPrintCount = 0;
    // The band's own items (fill, frame lines).
    TQRStyleCache FStyles;
};

class TQRBand : public TQRCustomBand {
public:
    using TQRCustomBand::TQRCustomBand;
};

class TQRChildBand : public TQRCustomBand {
public:
    TQRChildBand(TQuickRep *report, const QString &name = QString());
    ~TQRChildBand() override;
    TQRCustomBand *ParentBand() const { return FParentBand; }
    // Chains the child after that band (replacing the band's former child).
    void SetParentBand(TQRCustomBand *band);

private:
    friend class TQRCustomBand;
    TQRCustomBand *FParentBand = nullptr;
};

class TQRGroup : public TQRCustomBand {
public:
    TQRGroup(TQuickRep *report, const QString &name = QString());
    // A new group starts whenever the expression's value changes; an empty expression never changes.
    const QString &Expression() const { return FExpression; }
    void SetExpression(const QString &v) { FExpression = v; }
    TQRCustomBand *FooterBand() const { return FFooter; }
    void SetFooterBand(TQRCustomBand *v) { FFooter = v; }
    // The header prints again at the top of each new page while its group goes on.
    bool ReprintOnNewPage() const { return FReprint; }
    void SetReprintOnNewPage(bool v) { FReprint = v; }

private:
    friend class TQuickRep;
    QString FExpression;
    TQRCustomBand *FFooter = nullptr;
    bool FReprint = false;
    TQREvaluator FEvaluator;
};

// ---------------------------------------------------------------------------------------------------------
// Reports

struct TQRPrinterSettings {
    // Empty: the printer seam's default printer.
    QString PrinterName;
    int Copies = 1;
};

// What the preview handler and the writers need of a report or a composite.
class TQRBaseReport {
public:
    TQRBaseReport();
    virtual ~TQRBaseReport();
    TQRBaseReport(const TQRBaseReport &) = delete;
    TQRBaseReport &operator=(const TQRBaseReport &) = delete;

    const QString &ReportTitle() const { return FTitle; }
    void SetReportTitle(const QString &v) { FTitle = v; }

    // Makes the page list of PreparedPages(); onPage runs after each finished page with the number of pages so
    // far (a composite counts all its pages).
    void Prepare(const std::function<void(int pages)> &onPage = {}) { PrepareTo(FPages, onPage); }
    // Makes a page list elsewhere (printing keeps the pages the user saw for export and saving).
    virtual void PrepareTo(TPreparedReport &out, const std::function<void(int pages)> &onPage = {}) = 0;
    // The pages of the last preparation (or of a loaded file).
    TPreparedReport &PreparedPages() { return FPages; }
    const TPreparedReport &PreparedPages() const { return FPages; }

    // Shows the report through the report's own preview handler, else the registered one; returns when the
    // window closes. Raises when no handler is registered.
    void Preview();
    std::shared_ptr<class TQRPreviewHandler> PreviewHandler() const { return FPreviewHandler; }
    void SetPreviewHandler(std::shared_ptr<class TQRPreviewHandler> h) { FPreviewHandler = std::move(h); }

    // Applies the printer settings (firing the printer-settings event), prepares the report again and sends the
    // pages to the printer seam's current or chosen printer. The report's paper and orientation go to the
    // printer, never the other way round.
    void Print();
    // Shows the print dialog without printing; the choice is kept for the next Print. False when cancelled.
    bool PrinterSetup();
    TQRPrinterSettings &PrinterSettings() { return FPrinterSettings; }

    // The page size of printing (the first report's for a composite).
    virtual TQRPaperSize PaperSize() const = 0;
    virtual TPrinterOrientation Orientation() const = 0;

    // Before the preview handler is called.
    std::function<void(TQRBaseReport *sender)> OnPreview;

protected:
    virtual void ApplyPrinterSettings() = 0;

    TPreparedReport FPages;

private:
    QString FTitle;
    std::shared_ptr<class TQRPreviewHandler> FPreviewHandler;
    TQRPrinterSettings FPrinterSettings;
};

class TQuickRep : public TQRBaseReport {
public:
    explicit TQuickRep(const QString &name = QString());
    ~TQuickRep() override;

    const QString &Name() const { return FName; }
    void SetName(const QString &v) { FName = v; }
    TDataSet *DataSet() const { return FDataSet; }
    // The report walks its dataset in order (one step back at a group's end): a large result it is given before
    // the rows are read keeps few of them in memory.
    void SetDataSet(TDataSet *v);

    // ---- Page
    TQRPaperSize PaperSize() const override { return FPaper; }
    void SetPaperSize(TQRPaperSize v) { FPaper = v; }
    TPrinterOrientation Orientation() const override { return FOrientation; }
    void SetOrientation(TPrinterOrientation v) { FOrientation = v; }
    // Orientation applied.
    int PaperWidth() const;
    int PaperHeight() const;
    // The report's width: the paper width.
    int Width() const { return PaperWidth(); }
    double LeftMargin() const { return FMargins[0]; }
    double TopMargin() const { return FMargins[1]; }
    double RightMargin() const { return FMargins[2]; }
    double BottomMargin() const { return FMargins[3]; }
    void SetMargins(double left, double top, double right, double bottom);
    // The same in millimetres.
    void SetMarginsMM(double left, double top, double right, double bottom);

    // ---- Options
    bool FirstPageHeader() const { return FFirstPageHeader; }
    void SetFirstPageHeader(bool v) { FFirstPageHeader = v; }
    bool LastPageFooter() const { return FLastPageFooter; }
    void SetLastPageFooter(bool v) { FLastPageFooter = v; }
    bool PrintIfEmpty() const { return FPrintIfEmpty; }
    void SetPrintIfEmpty(bool v) { FPrintIfEmpty = v; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont &f) { FFont = f; }
    // The date and time the system-data printables show; 0 (the default) takes the time of each preparation.
    TDateTime ReportDateTime() const { return FFixedDateTime; }
    void SetReportDateTime(TDateTime v) { FFixedDateTime = v; }

    // ---- Bands and printables
    const std::vector<TQRCustomBand *> &Bands() const { return FBands; }
    // By name, without regard to case; nullptr when none.
    TQRCustomBand *FindBand(const QString &name) const;
    TQRPrintable *FindPrintable(const QString &name) const;
    // The bands of one type in band order.
    std::vector<TQRCustomBand *> BandsOfType(TQRBandType type) const;

    // ---- Running state (valid while preparing)
    // The page number, running through a composite.
    int PageNumber() const { return FPageOffset + FPageNumber; }
    int RecordNumber() const { return FRecordNumber; }
    bool Preparing() const { return FPreparing; }
    TDateTime PrintDateTime() const { return FDateTime; }
    // The expression context of the report's dataset and page numbers.
    TQRExprContext ExprContext();

    // ---- Events
    // Report start; may cancel the report.
    std::function<void(TQuickRep *sender, bool &printReport)> BeforePrint;
    std::function<void(TQuickRep *sender)> OnStartPage;
    std::function<void(TQuickRep *sender)> OnEndPage;
    // When the printer settings are applied before printing.
    std::function<void(TQuickRep *sender)> OnApplyPrinterSettings;

    // ---- Band writer
    std::function<void(TQuickRep *sender)> BandWriter;
    // Prints one band (and its child chain) now; only while preparing.
    void PrintBand(TQRCustomBand *band);

    // ---- Preparing
    void PrepareTo(TPreparedReport &out, const std::function<void(int pages)> &onPage = {}) override;
    // Prepares into a page list that may already hold pages (a composite's); page numbers continue.
    void PrepareInto(TPreparedReport &into, const std::function<void(int pages)> &onPage = {});

protected:
    void ApplyPrinterSettings() override;

private:
    friend class TQRCustomBand;
    friend class TQRChildBand;
    friend class TQRGroup;

    void ResetState();
    void PrepareExpressions();
    void UpdateAggregates();
    void StartPage();
    void EndPage(bool last);
    // Prints a band where the page is now. Bands of the page start (header) never move to a new page, but one
    // taller than the room left goes on over the next pages as any other band does.
    bool DoPrintBand(TQRCustomBand *band, bool header);
    void PlaceLayout(TQRCustomBand *band, TQRBandLayout &layout, bool header);
    void Emit(TQRCustomBand *band, TQRBandLayout &layout, double y, const std::vector<size_t> &pick);
    TQRBandLayout LayoutBand(TQRCustomBand *band);
    void PrintGroupHeader(size_t index);
    void PrintGroupFooter(size_t index);
    void RunDataset();
    // A report of a composite that runs on: starts under the report before on its last page when the title and
    // column headings fit there (the page keeps its header and footer); false when a new page is needed.
    bool RunOnLastPage();

    friend class TQRCompositeReport;
    QString FName;
    TDataSet *FDataSet = nullptr;
    TQRPaperSize FPaper = A4;
    TPrinterOrientation FOrientation = poPortrait;
    double FMargins[4];
    bool FFirstPageHeader = true;
    bool FLastPageFooter = true;
    bool FPrintIfEmpty = false;
    QFont FFont;
    TDateTime FFixedDateTime = 0;
    std::vector<TQRCustomBand *> FBands; // owned

    // Preparation state.
    bool FPreparing = false;
    TPreparedReport *FOut = nullptr;
    std::function<void(int)> FOnPage;
    int FPageOffset = 0;
    int FPageNumber = 0;
    int FRecordNumber = 0;
    double FY = 0;
    double FBodyBottom = 0;
    bool FBodyStarted = false;
    bool FReprinting = false;
    bool FInPageStart = false;
    bool FPrintingTitle = false;
    // Set by a composite that runs on: where the report before ended on its last page (-1: start a new page).
    double FRunOnAt = -1;
    // The report's first page is the one it ran on to: its header and footer are the report's before.
    bool FRanOn = false;
    // Where the last body band ended, once the report has printed (-1 when it printed nothing).
    double FEndedAt = -1;
    TDateTime FDateTime = 0;
    std::vector<TQRGroup *> FGroups;
    std::vector<QString> FGroupValues;
    std::vector<TQRGroup *> FActiveHeaders;
    std::vector<TQRExpr *> FAggregExprs;
};

// Several reports previewed, printed and exported as one document, page numbers running through.
class TQRCompositeReport : public TQRBaseReport {
public:
    TQRCompositeReport();
    ~TQRCompositeReport() override;

    // In printing order; not owned.
    std::vector<TQuickRep *> &Reports() { return FReports; }
    // Runs at each preparation before the reports are prepared; fills or adjusts Reports().
    std::function<void(TQRCompositeReport *sender)> OnAddReports;

    void PrepareTo(TPreparedReport &out, const std::function<void(int pages)> &onPage = {}) override;
    TQRPaperSize PaperSize() const override;
    TPrinterOrientation Orientation() const override;
    // Each report after the first goes on under the one before, on its last page, when its title and column
    // headings fit there; off, each report starts a page of its own.
    bool RunOn() const { return FRunOn; }
    void SetRunOn(bool v) { FRunOn = v; }

protected:
    void ApplyPrinterSettings() override;

private:
    std::vector<TQuickRep *> FReports;
    bool FRunOn = false;
};
