/*
 * Shows a report in a modal window while its pages are still being made, and prints, exports,
 * emails or replaces those pages. Preview builds the window, shows it, lets Run generate the pages
 * and then hands over to the modal loop. The pane draws straight from the report's own page list,
 * so the report must outlive the window. Two flags, generating and exporting, decide what is
 * enabled; whoever changes one must call UpdateControls afterwards. The print, setup, export,
 * email and open buttons run through Guard, which turns exceptions into an error message.
 */
#include "vek/reports/forms/ovRepPreview.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/DB.h"
#include "platform/report/QRExport.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/QuickRpt.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/ReportServices.h"
#include "vek/reports/forms/StdListReport.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace ovRepPreview {

// Cleared when a preview window is built and when a saved report is opened, and set once Print has
// returned without an exception.
bool ReportWasPrinted = false;

void RegisterPreviewInterface()
{
    QRPreview::RegisterPreviewHandler(std::make_shared<TQRVEKPreviewInterface>());
}

} // namespace ovRepPreview

namespace {

const QString kLayoutDomain = QStringLiteral("Form.ovPreviewForm.FormLayout");
constexpr int kUserLocation = 2;

// A registered shift state answers first. Otherwise the keyboard is asked directly, because the
// state kept from the last event handled may be out of date by the time the window closes.
bool ShiftHeld()
{
    if (const auto &shift = Registry::Entry<ovRepPreview::TShiftState>())
        return shift();
    return QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// The three zoom glyphs: a page with a frame fitted to it, a page with arrows across, a page at full size.
QIcon ZoomGlyph(int Tag)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // With antialiasing on, a line one pixel wide is sharp only when centred on a half coordinate,
    // hence the .5 values.
    p.drawRect(QRectF(5.5, 2.5, 9, 13));
    p.setPen(QPen(QColor(0, 0, 160), 1.4));
    if (Tag == 1) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 0.5, 15, 18));
    } else if (Tag == 2) {
        p.drawLine(QPointF(1, 9), QPointF(19, 9));
        p.drawLine(QPointF(1, 9), QPointF(4, 6));
        p.drawLine(QPointF(1, 9), QPointF(4, 12));
        p.drawLine(QPointF(19, 9), QPointF(16, 6));
        p.drawLine(QPointF(19, 9), QPointF(16, 12));
    } else {
        // A magnifying glass over the page: full size.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
        p.drawLine(QPointF(11.5, 11.5), QPointF(17, 17));
    }
    return QIcon(pm);
}

void Note(const QString &Caption, const QString &Text)
{
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// The runner lives in a function-local static, so it exists from the first call, whatever the
// start-up order. While it is empty, Preview falls back to exec().
std::function<void(TovPreviewForm &)> &ModalRunner()
{
    static std::function<void(TovPreviewForm &)> runner;
    return runner;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// TovPreviewPane

TovPreviewPane::TovPreviewPane(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

// Page numbers count from 1, the list from 0. Without a valid page a stand-by size is returned, so
// that the zoom calculations have something other than zero to divide by.
QSizeF TovPreviewPane::PageSize() const
{
    if (!FPages || FPage < 1 || FPage > FPages->PageCount())
        return QSizeF(794, 1123);
    return FPages->Pages[size_t(FPage - 1)].Size;
}

// Takes the number unchecked. 0 means no page, and painting answers a number out of range with a
// message instead of a page.
void TovPreviewPane::SetPageNumber(int Page)
{
    FPage = Page;
    RefreshPage();
}

// Joins the text items of the current page in the order the page holds them; the result is empty
// when there is no valid page.
QString TovPreviewPane::ShownText() const
{
    QStringList texts;
    if (FPages && FPage >= 1 && FPage <= FPages->PageCount())
        for (const TQRPageItem &item : FPages->Pages[size_t(FPage - 1)].Items.Values())
            if (item.Kind == ikText)
                texts << item.Text;
    return texts.join(QLatin1Char(' '));
}

// The limits also catch a window smaller than the page margins, where the fit calculations give a
// negative percentage: it becomes 5.
void TovPreviewPane::SetZoom(double Percent)
{
    FZoom = std::clamp(Percent, 5.0, 800.0);
    RefreshPage();
}

// The 20 pixels are a margin of 10 on both sides. A page of 800 by 1100 in a view of 820 by 570
// has ratios of 1 and 0.5; the smaller one wins and gives 50%.
void TovPreviewPane::ZoomToFit()
{
    const QSizeF page = PageSize();
    const QSize room = viewport()->size() - QSize(20, 20);
    SetZoom(100.0 * std::min(room.width() / page.width(), room.height() / page.height()));
}

// Room is kept for the vertical bar, so that its appearing beside a long page does not make the
// page too wide and bring up the horizontal bar too.
void TovPreviewPane::ZoomToWidth()
{
    const QSizeF page = PageSize();
    const int room = viewport()->width() - 20 - verticalScrollBar()->sizeHint().width();
    SetZoom(100.0 * room / page.width());
}

// Page -1 matches no real page, so the next paint renders afresh. That is needed even when page
// number and zoom stay the same, since the contents behind them can change while pages are
// generated or after a saved report is opened.
void TovPreviewPane::RefreshPage()
{
    FCachePage = -1;
    UpdateScrollBars();
    viewport()->update();
}

// One step is a tenth of the full scroll length, which is the range plus the visible part: a range
// of 600 with a view of 600 gives 120. The ranges must be up to date before this is called.
void TovPreviewPane::SetScrollSteps()
{
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        bar->setSingleStep(std::max(1, (bar->maximum() - bar->minimum() + bar->pageStep()) / 10));
}

void TovPreviewPane::UpdateScrollBars()
{
    if (!FPages || FPages->PageCount() == 0) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const QSizeF page = PageSize() * (FZoom / 100.0);
    const QSize view = viewport()->size();
    // The 20 matches the margins used in painting. A page 1200 wide in a view of 1000 can scroll
    // by 220; one that fits gets a range of 0.
    horizontalScrollBar()->setRange(0, std::max(0, int(page.width()) + 20 - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, int(page.height()) + 20 - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void TovPreviewPane::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (!FPages || FPage < 1 || FPage > FPages->PageCount()) {
        p.setPen(palette().color(QPalette::BrightText));
        p.drawText(viewport()->rect(), Qt::AlignCenter, QStringLiteral("The report has no pages."));
        return;
    }
    // Scrolling repaints often, so the rendered page is kept and made again only for another page
    // or zoom. The exact comparison of the zoom works because the cached value is a plain copy.
    if (FCachePage != FPage || FCacheZoom != FZoom || FCache.isNull()) {
        FCache = QRPaint::RenderPage(FPages->Pages[size_t(FPage - 1)], QRPaint::kReportDpi * FZoom / 100.0);
        FCachePage = FPage;
        FCacheZoom = FZoom;
    }
    // A narrow page is centred: 600 in a view of 1000 starts at 200. A wide one starts at 10 less
    // the scroll position: 1200 scrolled to its end at 220 starts at -210 and ends at 990, which
    // leaves the right margin.
    const int x = std::max(10, (viewport()->width() - FCache.width()) / 2) - horizontalScrollBar()->value();
    const int y = 10 - verticalScrollBar()->value();
    // The shadow is drawn first, so the page covers all of it but the strip at the right and
    // bottom.
    p.fillRect(QRect(x + 3, y + 3, FCache.width(), FCache.height()), QColor(60, 60, 60));
    p.drawImage(x, y, FCache);
    p.setPen(Qt::black);
    // An outline from a one pixel pen lies one pixel beyond the given size, hence the -1 to keep
    // it on the page's edge.
    p.drawRect(QRect(x, y, FCache.width() - 1, FCache.height() - 1));
}

void TovPreviewPane::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
}

// With a handler set, the default scrolling is left out, so the handler has to move the bars
// itself.
void TovPreviewPane::wheelEvent(QWheelEvent *e)
{
    if (OnWheel)
        OnWheel(e);
    else
        QAbstractScrollArea::wheelEvent(e);
}

// ---------------------------------------------------------------------------------------------------------
// TovPreviewForm

TovPreviewForm::TovPreviewForm(TQRBaseReport &Report, QWidget *Parent) : QDialog(Parent), FReport(Report)
{
    setObjectName(QStringLiteral("ovPreviewForm"));
    setWindowTitle(QStringLiteral("Report Previewer"));
    setProperty("HelpContext", 12001);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The report may have been started under a busy cursor, which would otherwise stay over the
    // new window.
    Global::ResetBusyCursor();
    ovRepPreview::ReportWasPrinted = false;

    // Tool bar: buttons at fixed places, so hiding one moves the next ones into its place.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setFixedHeight(34);
    const auto button = [bar](const QString &name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        return b;
    };
    PrintSetupBtn = button(QStringLiteral("PrintSetupBtn"), QStringLiteral("Setup"), QStringLiteral("Alter printer settings..."));
    PrintBtn = button(QStringLiteral("PrintBtn"), QStringLiteral("Print"), QStringLiteral("Print Report..."));
    btnFavourites = button(QStringLiteral("btnFavourites"), QStringLiteral("Favourite"), QStringLiteral("Add to Favourites..."));
    ExportBtn = button(QStringLiteral("ExportBtn"), QStringLiteral("Export"), QStringLiteral("Export Report to File..."));
    EmailBtn = button(QStringLiteral("EmailBtn"), QStringLiteral("Email"), QStringLiteral("Email Report..."));
    btnOpen = button(QStringLiteral("btnOpen"), QStringLiteral("Open"), QStringLiteral("Open a saved report..."));
    FirstPage = button(QStringLiteral("FirstPage"), QStringLiteral("|<"), QStringLiteral("First page"));
    PrevPage = button(QStringLiteral("PrevPage"), QStringLiteral("<"), QStringLiteral("Previous page"));
    NextPage = button(QStringLiteral("NextPage"), QStringLiteral(">"), QStringLiteral("Next page"));
    LastPage = button(QStringLiteral("LastPage"), QStringLiteral(">|"), QStringLiteral("Last page"));
    ZoomToFit = button(QStringLiteral("ZoomToFit"), QString(), QStringLiteral("Zoom to fit the page"));
    ZoomToWidth = button(QStringLiteral("ZoomToWidth"), QString(), QStringLiteral("Zoom to the page width"));
    ZoomTo100 = button(QStringLiteral("ZoomTo100"), QString(), QStringLiteral("Zoom to 100%"));
    CloseBtn = button(QStringLiteral("CloseBtn"), QStringLiteral("&Close"), QStringLiteral("Close the previewer"));
    HelpBtn = button(QStringLiteral("HelpBtn"), QStringLiteral("&Help"), QStringLiteral("Help"));
    // The tags are what PageClick and ZoomClick switch on: 0 to 3 for the page buttons, 1 to 3 for
    // the zoom buttons. The order of the two lists therefore decides what a button does.
    int tag = 0;
    for (QToolButton *b : {FirstPage, PrevPage, NextPage, LastPage})
        b->setProperty("Tag", tag++);
    tag = 1;
    for (QToolButton *b : {ZoomToFit, ZoomToWidth, ZoomTo100}) {
        b->setProperty("Tag", tag);
        // The tag moves on only here, after the property has been set, so button and glyph get the
        // same number.
        b->setIcon(ZoomGlyph(tag++));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(20, 20));
    }
    PageNo = new QLineEdit(bar);
    PageNo->setObjectName(QStringLiteral("PageNo"));
    PageNo->setReadOnly(true);
    PageNo->setAlignment(Qt::AlignCenter);

    // Design places, left to right; the favourites button is hidden, so the three after it move up one place
    // (btnOpen to EmailBtn's, EmailBtn to ExportBtn's, ExportBtn to btnFavourites').
    const int w = 64, h = 28, top = 3;
    QList<QToolButton *> places = {PrintSetupBtn, PrintBtn, btnFavourites, ExportBtn, EmailBtn, btnOpen};
    // Places are 66 apart: 4, 70, 136, 202, 268 and 334.
    for (int i = 0; i < places.size(); ++i)
        places[i]->setGeometry(4 + i * (w + 2), top, w, h);
    btnFavourites->hide();
    const bool sedrowick = Version::Sedrowick();
    if (sedrowick)
        for (QToolButton *b : {EmailBtn, ExportBtn, btnOpen})
            b->hide();
    // The order of the three moves matters: each takes its neighbour's place before that neighbour
    // moves. Open goes to 268, Email to 202 and Export to 136.
    btnOpen->move(EmailBtn->pos());
    EmailBtn->move(ExportBtn->pos());
    ExportBtn->move(btnFavourites->pos());
    // The rest follows the last button still shown.
    int x = 4;
    // isHidden is asked because isVisible is false for every button until the window itself is
    // shown. With Open at 268 the next free place is 334; with only Setup and Print left it is
    // 136.
    for (QToolButton *b : places)
        if (!b->isHidden())
            x = std::max(x, b->x() + w + 2);
    x += 10;
    for (QToolButton *b : {FirstPage, PrevPage}) {
        b->setGeometry(x, top, 30, h);
        x += 32;
    }
    PageNo->setGeometry(x, top + 2, 70, h - 4);
    x += 72;
    for (QToolButton *b : {NextPage, LastPage}) {
        b->setGeometry(x, top, 30, h);
        x += 32;
    }
    x += 10;
    for (QToolButton *b : {ZoomToFit, ZoomToWidth, ZoomTo100}) {
        b->setGeometry(x, top, 30, h);
        x += 32;
    }
    x += 10;
    for (QToolButton *b : {CloseBtn, HelpBtn}) {
        b->setGeometry(x, top, w, h);
        x += w + 2;
    }
    bar->setMinimumWidth(x + 4);

    ovPreview = new TovPreviewPane(this);
    ovPreview->setObjectName(QStringLiteral("ovPreview"));
    // The pane gets a pointer to the report's own list, not a copy, so pages added by Run or moved
    // in by btnOpenClick show up without setting it again.
    ovPreview->SetPages(&Pages());
    ovPreview->OnWheel = [this](QWheelEvent *e) { WheelScroll(e); };

    auto *statusBar = new QWidget(this);
    statusBar->setFixedHeight(24);
    Gauge = new QProgressBar(statusBar);
    Gauge->setObjectName(QStringLiteral("Gauge"));
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    Gauge->setGeometry(2, 3, 160, 18);
    Gauge->hide();
    Status = new QLabel(statusBar);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setGeometry(170, 3, 400, 18);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(ovPreview, 1);
    layout->addWidget(statusBar);

    PopupMenu = new QMenu(this);
    // The menu clicks the buttons instead of calling the steps. A click on a disabled button does
    // nothing, so the entries follow the buttons' enabled state, and errors go through the same
    // Guard.
    const auto item = [this](const QString &text, QToolButton *b) {
        QAction *a = PopupMenu->addAction(text);
        connect(a, &QAction::triggered, b, &QToolButton::click);
    };
    item(QStringLiteral("Printer settings..."), PrintSetupBtn);
    item(QStringLiteral("Print "), PrintBtn);
    item(QStringLiteral("Export report..."), ExportBtn);
    item(QStringLiteral("First page"), FirstPage);
    item(QStringLiteral("Previous page"), PrevPage);
    item(QStringLiteral("Next page"), NextPage);
    item(QStringLiteral("Last page"), LastPage);
    ovPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ovPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(ovPreview->mapToGlobal(at)); });

    // Qt does not support exceptions leaving a slot, so the steps that reach printers, files or
    // mail are wrapped.
    connect(PrintSetupBtn, &QToolButton::clicked, this, [this] { Guard(QStringLiteral("PrintSetupBtnClick"), [this] { PrintSetupBtnClick(); }); });
    connect(PrintBtn, &QToolButton::clicked, this, [this] { Guard(QStringLiteral("PrintBtnClick"), [this] { PrintBtnClick(); }); });
    connect(ExportBtn, &QToolButton::clicked, this, [this] { Guard(QStringLiteral("ExportBtnClick"), [this] { ExportBtnClick(); }); });
    connect(EmailBtn, &QToolButton::clicked, this, [this] { Guard(QStringLiteral("EmailBtnClick"), [this] { EmailBtnClick(); }); });
    connect(btnOpen, &QToolButton::clicked, this, [this] { Guard(QStringLiteral("btnOpenClick"), [this] { btnOpenClick(); }); });
    for (QToolButton *b : {FirstPage, PrevPage, NextPage, LastPage})
        connect(b, &QToolButton::clicked, this, [this, b] { PageClick(b->property("Tag").toInt()); });
    for (QToolButton *b : {ZoomToFit, ZoomToWidth, ZoomTo100})
        connect(b, &QToolButton::clicked, this, [this, b] { ZoomClick(b->property("Tag").toInt()); });
    // Closing this way ends in done(), which stores the layout.
    connect(CloseBtn, &QToolButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QToolButton::clicked, this, [] { Global::ShowHelpContext(12001); });

    // The stored layout, else maximised.
    resize(1000, 760);
    // The size set above is what GetFormLayout starts from, or what a maximised window has to
    // return to.
    const QString stored = ConfigFiler::GetConfigString(kUserLocation, kLayoutDomain, QString());
    if (stored.isEmpty())
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        Global::GetFormLayout(kUserLocation, kLayoutDomain, this);
}

// Covers a window destroyed without having been closed, such as when Run throws. After a normal
// close the layout is already stored and this does nothing.
TovPreviewForm::~TovPreviewForm()
{
    StoreLayout();
}

// Hands out the report's own list for changing, although the method is const: btnOpenClick
// replaces the pages through it.
TPreparedReport &TovPreviewForm::Pages() const
{
    return FReport.PreparedPages();
}

int TovPreviewForm::PageCount() const
{
    return Pages().PageCount();
}

// Catches everything, including the EAbort that PrintBtnClick passes on. The busy cursor goes
// first, so that it does not hang over the message.
void TovPreviewForm::Guard(const QString &Routine, const std::function<void()> &Step)
{
    try {
        Step();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TovPreviewForm.") + Routine + QStringLiteral("()"));
    }
}

// Sets the value only. UpdateControls decides whether the gauge is seen, which is from 1 to 99.
void TovPreviewForm::SetProgress(int Percent)
{
    Gauge->setValue(std::clamp(Percent, 0, 100));
}

void TovPreviewForm::Run()
{
    // Must be set before UpdateControls, which then switches the buttons off and marks the window
    // busy.
    FGenerating = true;
    UpdateControls();
    try {
        // Prepare calls back with the number of pages so far. The percentage multiplies before it
        // divides, as whole numbers would otherwise give 0: record 30 of 120 makes 25.
        FReport.Prepare([this](int pages) {
            // The gauge follows the records read where the report walks a dataset.
            if (auto *qr = dynamic_cast<TQuickRep *>(&FReport); qr && qr->DataSet() && qr->DataSet()->RecordCount() > 0)
                SetProgress(qr->DataSet()->RecNo() * 100 / qr->DataSet()->RecordCount());
            // The first page goes to the pane before UpdateControls fits it, because the fit needs
            // the real page size. Later pages do not move the view.
            if (pages == 1)
                ovPreview->SetPageNumber(1);
            UpdateControls();
            UpdateInfo();
            // Lets the window repaint during the work but holds back clicks and keys, so the user
            // cannot close the window or start a step while Prepare is still running.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        // The flag is cleared before the exception goes on, so the window does not stay marked as
        // busy.
        FGenerating = false;
        UpdateControls();
        throw;
    }
    FGenerating = false;
    // Shows page 1 when the callback has not set a page but there are pages all the same.
    if (PageCount() > 0 && ovPreview->PageNumber() < 1)
        ovPreview->SetPageNumber(1);
    // The page may have been painted before it was complete, so the cached picture is dropped.
    ovPreview->RefreshPage();
    UpdateControls();
    UpdateInfo();
}

// Derives the whole state of the window from the two flags and the page count, so it can be called
// at any time and repeated without harm. Call it after a change to one of them.
void TovPreviewForm::UpdateControls()
{
    // 1.
    FIdle = !FExporting && !FGenerating;
    FHasPages = FIdle && PageCount() > 0;
    // Scripted runs serve the window once it is idle.
    setProperty("vekBusy", !FIdle);
    // 2.
    PrintBtn->setEnabled(FHasPages);
    btnFavourites->setEnabled(FHasPages);
    EmailBtn->setEnabled(FHasPages);
    ExportBtn->setEnabled(FHasPages && FExportAllowed);
    // Needs no pages, since opening a saved report brings its own, but must wait for generation,
    // which is filling the same list.
    btnOpen->setEnabled(!FGenerating);
    // 3.
    Gauge->setVisible(Gauge->value() >= 1 && Gauge->value() <= 99);
    // 4. The first page is fitted as soon as it exists.
    if (!FFittedOnce && FGenerating && PageCount() >= 1) {
        // Done once, so that further pages do not fit the view again.
        FitPageToWindow();
        FFittedOnce = true;
    }
    // 5.
    if (FIdle) {
        // Back to 0 as well as hidden, or the next pass through step 3 would show the old
        // percentage again.
        Gauge->setValue(0);
        Gauge->hide();
        ovPreview->SetScrollSteps();
    }
    // 6. (7.: Qt shows a new cursor shape at once.)
    if (!FIdle || PageCount() == 0) {
        // The wait cursor also stays while there are no pages, even when nothing is running.
        ovPreview->viewport()->setCursor(Qt::WaitCursor);
    } else {
        ovPreview->viewport()->setCursor(Qt::ArrowCursor);
        Global::ResetBusyCursor();
    }
    Global::RefreshActiveForm(false);
}

// A landscape page is shown whole. A portrait page fills the width and is scrolled, which keeps
// its text larger.
void TovPreviewForm::FitPageToWindow()
{
    if (FReport.Orientation() == poLandscape)
        ovPreview->ZoomToFit();
    else
        ovPreview->ZoomToWidth();
}

void TovPreviewForm::UpdateInfo()
{
    const int page = ovPreview->PageNumber(), count = PageCount();
    Status->setText(QStringLiteral("Page %1 of %2").arg(page).arg(count));
    PageNo->setText(QStringLiteral("%1 of %2").arg(page).arg(count));
}

// Serves the buttons and the keys alike: 0 first, 1 previous, 2 next, 3 last. Previous on the
// first page and next on the last one change nothing.
void TovPreviewForm::PageClick(int Tag)
{
    const int page = ovPreview->PageNumber(), count = PageCount();
    if (count == 0)
        return;
    switch (Tag) {
    case 0: ovPreview->SetPageNumber(1); break;
    case 1:
        if (page > 1)
            ovPreview->SetPageNumber(page - 1);
        break;
    case 2:
        if (page < count)
            ovPreview->SetPageNumber(page + 1);
        break;
    case 3: ovPreview->SetPageNumber(count); break;
    }
    UpdateInfo();
}

void TovPreviewForm::ZoomClick(int Tag)
{
    // Starts from the top left corner, since the old scroll position means little at another zoom.
    ovPreview->horizontalScrollBar()->setValue(0);
    ovPreview->verticalScrollBar()->setValue(0);
    switch (Tag) {
    case 1:
        ovPreview->ZoomToFit();
        // Two points below the exact fit leave a little air round the page: a fit of 62% is shown
        // at 60%.
        ovPreview->SetZoom(ovPreview->Zoom() - 2);
        break;
    case 2: ovPreview->ZoomToWidth(); break;
    case 3: ovPreview->SetZoom(100); break;
    }
}

void TovPreviewForm::keyPressEvent(QKeyEvent *Event)
{
    if (PageCount() == 0) {
        QDialog::keyPressEvent(Event);
        return;
    }
    // Compares for Ctrl alone. With Ctrl and Shift together, Page Up and Page Down turn pages as
    // they do without Ctrl, instead of going to the top or bottom of the current page.
    const bool ctrlOnly = Event->modifiers() == Qt::ControlModifier;
    QScrollBar *vertical = ovPreview->verticalScrollBar();
    switch (Event->key()) {
    case Qt::Key_PageUp:
        if (ctrlOnly)
            vertical->setValue(vertical->minimum());
        else
            PageClick(1);
        return;
    case Qt::Key_PageDown:
        if (ctrlOnly)
            vertical->setValue(vertical->maximum());
        else
            PageClick(2);
        return;
    case Qt::Key_End: PageClick(3); return;
    case Qt::Key_Home: PageClick(0); return;
    default: QDialog::keyPressEvent(Event);
    }
}

void TovPreviewForm::WheelScroll(QWheelEvent *Event)
{
    QScrollBar *bar = Event->modifiers() == Qt::ControlModifier ? ovPreview->horizontalScrollBar()
                                                                : ovPreview->verticalScrollBar();
    // The sideways movement counts only when there is no vertical one. The size of the movement is
    // not used: an event scrolls by one step, towards the start when it is positive.
    const int delta = Event->angleDelta().y() != 0 ? Event->angleDelta().y() : Event->angleDelta().x();
    // setValue keeps the bar within its range, never past either end.
    bar->setValue(bar->value() + (delta > 0 ? -bar->singleStep() : bar->singleStep()));
    Event->accept();
}

// Preview shows the window before Run, so with no pages made yet this puts up the wait cursor and
// keeps printing and exporting off.
void TovPreviewForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    UpdateControls();
}

// Fitting again replaces a zoom the user has picked, so that zoom lasts until the window's size
// changes.
void TovPreviewForm::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    // The page follows the window.
    if (PageCount() > 0)
        FitPageToWindow();
}

// An empty printer list only brings up a note. It is CheckDefaultPrinter that stops a print.
bool TovPreviewForm::CheckPrinterInstalled()
{
    const QString title = QCoreApplication::applicationName();
    if (QRPrinters::Current().PrinterNames().isEmpty())
        Note(title, QStringLiteral("No Printers were found available for selection.\n\n"
                                   "%1 requires at least one default Printer installed for correct operation.")
                        .arg(title));
    return true;
}

// An empty name and an Exception from the lookup both end in a message and false; the second puts
// the reason before the advice. Other kinds of exception go on to Guard.
bool TovPreviewForm::CheckDefaultPrinter()
{
    const QString title = QCoreApplication::applicationName();
    const QString text = QStringLiteral("You do not have a default printer defined...\n\n"
                                        "Please select or install a default printer before continuing.");
    try {
        if (QRPrinters::Current().DefaultPrinterName().isEmpty()) {
            VekMessage::ShowMessageBox(title, QStringLiteral("Error"), text, VekMessage::mkError, VekMessage::taCenter);
            return false;
        }
        return true;
    } catch (const Exception &e) {
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(title, QStringLiteral("Error"), e.Message() + QStringLiteral("\n\n") + text,
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
}

void TovPreviewForm::PrintBtnClick()
{
    if (PageCount() == 0)
        return;
    CheckPrinterInstalled();
    if (!CheckDefaultPrinter())
        return;
    try {
        // Leaving here keeps ReportWasPrinted as it was, because nothing has been printed.
        if (!FReport.PrinterSetup())
            return;
        FReport.Print();
        ovRepPreview::ReportWasPrinted = true;
    } catch (const EAbort &) {
        // Passed on before the general handler, so an abort is not reported as a print that
        // failed.
        throw;
    } catch (const std::exception &e) {
        Global::ResetBusyCursor();
        // An Exception carries its text as a QString. Other exceptions have only what(), which is
        // read in the local 8-bit encoding.
        const QString message = dynamic_cast<const Exception *>(&e) ? static_cast<const Exception &>(e).Message()
                                                                    : QString::fromLocal8Bit(e.what());
        VekMessage::ShowMessageBox(QStringLiteral("Report Preview"), QStringLiteral("Problem"),
                                   QStringLiteral("Error : Unable to print report...\n\n") + message,
                                   VekMessage::mkError, VekMessage::taCenter);
    }
}

void TovPreviewForm::PrintSetupBtnClick()
{
    FReport.PrinterSetup();
}

// The flag comes first, since UpdateControls reads it to switch the buttons off.
TovPreviewForm::TExportingScope::TExportingScope(TovPreviewForm &Form) : FForm(Form)
{
    FForm.FExporting = true;
    FForm.UpdateControls();
}

// Runs on early returns and exceptions too. The flag is a plain bool, so scopes must not be
// nested: the end of the inner one would enable the buttons during the outer export.
TovPreviewForm::TExportingScope::~TExportingScope()
{
    FForm.FExporting = false;
    FForm.UpdateControls();
    Global::ResetBusyCursor();
}

TQRDocumentInfo TovPreviewForm::DocumentInfo() const
{
    TQRDocumentInfo doc;
    doc.Title = FReport.ReportTitle();
    doc.Creator = QCoreApplication::applicationName();
    doc.Author = QStringLiteral("Olvenmar Farm Software");
    doc.Subject = QStringLiteral("%1 Report").arg(QString());
    return doc;
}

void TovPreviewForm::ExportBtnClick()
{
    // The permission is tested here as well as on the button, so it holds however the step is
    // called.
    if (PageCount() == 0 || !FExportAllowed)
        return;
    // 1.
    QString fileName;
    int filter = efPDF;
    // A registered save dialog takes the place of the Qt one and fills in both name and format
    // number; false means cancelled.
    if (const auto &save = Registry::Entry<ovRepPreview::TSaveDialog>()) {
        if (!save(fileName, filter))
            return;
    } else {
        QFileDialog dialog(this, QStringLiteral("Export Report to File"));
        dialog.setObjectName(QStringLiteral("ExportReportDialog"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The filters must stand in the order of the export formats, because a filter's position
        // plus one is taken as the format number.
        dialog.setNameFilters(QRExport::FilterList().split(QStringLiteral(";;")));
        // A name typed without an extension takes the chosen format's, in lower case as a Linux user expects.
        const auto suffixOf = [&dialog](const QString &Filter) {
            // An unknown filter has index -1, which gives 0 and is raised to 1. Extension starts
            // with a dot, which mid(1) takes off.
            const int format = std::clamp(int(dialog.nameFilters().indexOf(Filter)) + 1, 1, 9);
            dialog.setDefaultSuffix(QRExport::Extension(TQRExportFormat(format)).mid(1));
        };
        // The signal comes only when the user changes the filter, so the suffix for the first one
        // is set by hand.
        suffixOf(dialog.selectedNameFilter());
        connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixOf);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        fileName = dialog.selectedFiles().front();
        filter = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    }
    // Limited again, since the number may come from a registered dialog or from an index of -1.
    auto format = TQRExportFormat(std::clamp(filter, 1, 9));
    // A name typed with the extension of a format the dialog offers is written in that format, whatever type was
    // left chosen: a file called .xlsx is a workbook.
    QRExport::FormatOfFileName(fileName, format);
    // 2. Buttons off while exporting, back on whatever happens.
    const TExportingScope exporting(*this);
    // 3. CSV and saved reports take their own extension; the engine formats write to the name as typed.
    const QFileInfo info(fileName);
    // Only the last suffix is replaced, with its dot: "herd.old.txt" becomes "herd.old" plus the
    // format's extension. A name without a suffix is kept whole.
    const QString target = (info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1)) +
                           QRExport::Extension(format);
    const TQRDocumentInfo doc = DocumentInfo();
    Global::BeginBusyCursor();
    try {
        if (format == efCSV || format == efQRP)
            QRExport::Export(format, Pages(), target, doc);
        else
            QRExport::Export(format, Pages(), fileName, doc);
    } catch (const EQRNotAvailable &e) {
        // A format that is not available gets a plain note, and the return leaves out the message
        // of completion. Other errors go on to Guard.
        Note(windowTitle(), e.Message());
        return;
    }
    Note(windowTitle(), QStringLiteral("Process Complete"));
}

void TovPreviewForm::btnOpenClick()
{
    QString fileName;
    if (const auto &open = Registry::Entry<ovRepPreview::TOpenDialog>()) {
        if (!open(fileName))
            return;
    } else {
        fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Import Quick Report"), QString(),
                                                QStringLiteral("Quick Report File (QRP) (*.QRP *.qrp)"));
        // An empty name means the dialog was cancelled.
        if (fileName.isEmpty())
            return;
    }
    if (!QFileInfo::exists(fileName))
        return;
    // Read into a list of its own first, so a file that is refused leaves the pages shown.
    TPreparedReport loaded;
    loaded.LoadFromFile(fileName);
    // Moved into the report's existing list, so the pane's pointer stays good.
    Pages() = std::move(loaded);
    // Setting the page also drops the cached picture; otherwise page 1 of the old report could
    // still be shown at the same zoom. A file without pages gives 0.
    ovPreview->SetPageNumber(PageCount() > 0 ? 1 : 0);
    // The flag spoke of the pages just replaced.
    ovRepPreview::ReportWasPrinted = false;
    UpdateControls();
    UpdateInfo();
}

// The folder must end in a slash, as the name is simply joined to it. The plain name counts as the
// first, so the next ones in the same minute end in _2 and _3.
QString TovPreviewForm::EmailFileName(const QString &Folder)
{
    const QString stem = Folder + QStringLiteral("VEK_Report_") +
                         SysUtils::FormatDateTime(QStringLiteral("yymmddnn"), dbUtil::GetCurrentDateTime());
    // The stamp repeats every hour: never overwrite an attachment kept from an earlier mail.
    QString name = stem + QStringLiteral(".PDF");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QStringLiteral("_%1.PDF").arg(n);
    return name;
}

void TovPreviewForm::EmailBtnClick()
{
    if (PageCount() == 0)
        return;
    // 1.
    QString folder = ConfigFiler::GetConfigString(kUserLocation, QStringLiteral("ImportPath"),
                                                  Global::GetUserPath() + QStringLiteral("EmailAttachments"));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Creates missing parent folders too, and an existing folder is no error.
    QDir().mkpath(folder);
    // 2.
    const QString fileName = EmailFileName(folder);
    // 3.
    const TExportingScope exporting(*this);
    const TQRDocumentInfo doc = DocumentInfo();
    Global::BeginBusyCursor();
    QRExport::ExportPDF(Pages(), fileName, doc);
    // Reset here already, because the scope ends only after the mail step, which may need the
    // user.
    Global::ResetBusyCursor();
    // 4.
    if (QFileInfo::exists(fileName)) {
        QString recipient = QStringLiteral("Please specify the Email address");
        const QString subject =
            QStringLiteral("VEK_Report created on ") + SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy"), dbUtil::GetCurrentDateTime());
        // When sending returns false the PDF is removed; otherwise it stays in the folder, which
        // is why EmailFileName looks for names already taken.
        if (!ReportServices::SendEmailWithAttachments({fileName}, subject, true, false, recipient))
            QFile::remove(fileName);
    }
}

// Reached from closeEvent, done and the destructor, often more than once for one window. The first
// call counts, and the flag is set before the attempt so that a failure is not repeated.
void TovPreviewForm::StoreLayout()
{
    if (FLayoutStored)
        return;
    FLayoutStored = true;
    // Nothing may escape here: an exception leaving the destructor would end the program.
    try {
        Global::SetFormLayout(kUserLocation, kLayoutDomain, this, ShiftHeld());
    } catch (...) {
        // A layout that cannot be kept is no reason to keep the window.
    }
}

void TovPreviewForm::closeEvent(QCloseEvent *Event)
{
    Global::ResetBusyCursor();
    // Stored before the base class hides the window, while its place and size are still those the
    // user sees. The same order is kept in done.
    StoreLayout();
    QDialog::closeEvent(Event);
}

void TovPreviewForm::done(int Result)
{
    Global::ResetBusyCursor();
    StoreLayout();
    QDialog::done(Result);
}

// ---------------------------------------------------------------------------------------------------------
// TQRVEKPreviewInterface

std::unique_ptr<TovPreviewForm> TQRVEKPreviewInterface::CreatePreviewForm(TQRBaseReport &Report)
{
    auto form = std::make_unique<TovPreviewForm>(Report);
    // Without tracking, the page moves when the slider is let go, not at each step of the drag.
    form->ovPreview->horizontalScrollBar()->setTracking(false);
    form->ovPreview->verticalScrollBar()->setTracking(false);
    const TQRBaseReport *examined = &Report;
    if (auto *composite = dynamic_cast<TQRCompositeReport *>(&Report)) {
        form->SetCompositeReport(composite);
        // For a composite the first report decides whether exporting is allowed. An empty
        // composite, or a report that belongs to no listing form, leaves the window's own setting.
        examined = composite->Reports().empty() ? nullptr : composite->Reports().front();
    }
    if (T_StdListingForm *listing = examined ? T_StdListingForm::ListingOf(examined) : nullptr)
        form->SetExportAllowed(listing->ExportAllowed);
    return form;
}

// Replaces the closing exec() for later previews; passing an empty function brings exec() back.
void TQRVEKPreviewInterface::SetModalRunner(std::function<void(TovPreviewForm &)> Runner)
{
    ModalRunner() = std::move(Runner);
}

void TQRVEKPreviewInterface::Preview(TQRBaseReport &Report)
{
    auto form = CreatePreviewForm(Report);
    // Modal from the first show: exec() of a dialog already shown would leave it modeless.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    // Runs after show(), so the pages can be seen as they are made. If it throws, the form is
    // destroyed on the way out and the caller gets the exception.
    form->Run();
    // The runner gets the finished window by reference and must not keep it, as the form is
    // destroyed when this method returns.
    if (ModalRunner())
        ModalRunner()(*form);
    else
        form->exec();
}
