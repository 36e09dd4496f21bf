/*
 * Shows a report's prepared pages one at a time as a rendered image in a scrolling window, with
 * paging, zoom and printing. The static Show and ShowModal create the form, show it and call Run,
 * which prepares the report and displays pages while it is still working. Page changes go through
 * ShowPage and zoom changes through ZoomClick; both end in ApplyZoom, which draws the image.
 * Closing passes through done, where the window layout is stored.
 */
#include "lib/kestrabase/forms/KestrabaseRepPreview.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/forms/KestrabaseGlobal.h"
#include "lib/kestrabase/forms/KestrabaseMessage.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/report/QRPrinters.h"
#include "platform/report/QuickRpt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used for both reading and writing the layout; the two must agree or a stored layout is not found
// again.
constexpr int kUserLocation = 2;
constexpr int kHelpContext = 12001;
// Serves as the object name and as part of the settings key, so a new name would leave stored
// layouts behind.
const QString kFormName = QStringLiteral("KestrabaseovPreviewForm");

QString LayoutDomain()
{
    return QStringLiteral("Form.") + kFormName + QStringLiteral(".FormLayout");
}

// Empty until SetShiftState installs a replacement; the keyboard is asked while it is empty.
std::function<bool()> &ShiftState()
{
    static std::function<bool()> state;
    return state;
}

bool ShiftHeld()
{
    if (ShiftState())
        return ShiftState()();
    // Asks the window system for the keys held at this moment, not the state left by the last
    // event Qt handled.
    return QApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

std::function<void(TKestrabaseovPreviewForm &)> &ModalRunner()
{
    static std::function<void(TKestrabaseovPreviewForm &)> runner;
    return runner;
}

} // namespace

// Keeps a reference to the report, not a copy, so the report must outlive the form. Nothing is
// prepared here; that waits for Run.
TKestrabaseovPreviewForm::TKestrabaseovPreviewForm(TQRBaseReport &Report, QWidget *Parent)
    : QDialog(Parent), FReport(Report)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("Report Previewer"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Each call appends to the bar, so the order of the calls below is the order of the buttons on
    // screen.
    const auto button = [this, bar](const char *Name, const QString &Text, const QString &Hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setText(Text);
        b->setToolTip(Hint);
        bar->addWidget(b);
        return b;
    };
    ZoomToFit = button("ZoomToFit", QStringLiteral("Whole Page"), QStringLiteral("Zoom to fit the whole page"));
    ZoomTo100 = button("ZoomTo100", QStringLiteral("100%"), QStringLiteral("Zoom to full size"));
    ZoomToWidth = button("ZoomToWidth", QStringLiteral("Page Width"), QStringLiteral("Zoom to the page width"));
    FirstPage = button("FirstPage", QStringLiteral("|<"), QStringLiteral("First page"));
    PrevPage = button("PrevPage", QStringLiteral("<"), QStringLiteral("Previous page"));
    PageNo = new QLineEdit(this);
    PageNo->setObjectName(QStringLiteral("PageNo"));
    PageNo->setMaximumWidth(50);
    bar->addWidget(PageNo);
    NextPage = button("NextPage", QStringLiteral(">"), QStringLiteral("Next page"));
    LastPage = button("LastPage", QStringLiteral(">|"), QStringLiteral("Last page"));
    PrintSetupBtn = button("PrintSetupBtn", QStringLiteral("Setup"), QStringLiteral("Printer setup"));
    PrintBtn = button("PrintBtn", QStringLiteral("&Print"), QStringLiteral("Print the report"));
    ExportBtn = button("ExportBtn", QStringLiteral("Export"), QString());
    EmailBtn = button("EmailBtn", QStringLiteral("E-mail"), QString());
    btnOpen = button("btnOpen", QStringLiteral("Open"), QString());
    btnFavourites = button("btnFavourites", QStringLiteral("Favourites"), QString());
    bar->addStretch(1);
    HelpBtn = button("HelpBtn", QStringLiteral("&Help"), QString());
    CloseBtn = button("CloseBtn", QStringLiteral("&Close"), QStringLiteral("Close the preview"));
    layout->addLayout(bar);
    // The library's reports are only previewed and printed here.
    for (QToolButton *b : {PrintSetupBtn, ExportBtn, EmailBtn, btnOpen, btnFavourites})
        b->setVisible(false);
    // Stays off until Run has finished and found pages.
    PrintBtn->setEnabled(false);

    Scroll = new QScrollArea(this);
    Scroll->setObjectName(QStringLiteral("ovPreview"));
    Scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Scroll->setBackgroundRole(QPalette::Dark);
    Page = new QLabel(Scroll);
    Page->setObjectName(QStringLiteral("Page"));
    Page->setCursor(Qt::WaitCursor);
    Scroll->setWidget(Page);
    layout->addWidget(Scroll, 1);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    layout->addWidget(Status);

    // The paging buttons pass their target without checking it, since ShowPage brings it into
    // range.
    connect(FirstPage, &QToolButton::clicked, this, [this] { ShowPage(1); });
    connect(PrevPage, &QToolButton::clicked, this, [this] { ShowPage(FPage - 1); });
    connect(NextPage, &QToolButton::clicked, this, [this] { ShowPage(FPage + 1); });
    connect(LastPage, &QToolButton::clicked, this, [this] { ShowPage(PageCount()); });
    // Text that is not a number falls back to the current page, and ShowPage then writes that
    // number over it. With 12 pages, 99 goes to page 12.
    connect(PageNo, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int page = PageNo->text().toInt(&ok);
        ShowPage(ok ? page : FPage);
    });
    connect(ZoomToFit, &QToolButton::clicked, this, [this] { ZoomClick(1); });
    connect(ZoomToWidth, &QToolButton::clicked, this, [this] { ZoomClick(2); });
    connect(ZoomTo100, &QToolButton::clicked, this, [this] { ZoomClick(3); });
    connect(PrintBtn, &QToolButton::clicked, this, [this] { Guard([this] { PrintBtnClick(); }); });
    connect(HelpBtn, &QToolButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, kHelpContext); });
    connect(CloseBtn, &QToolButton::clicked, this, &QDialog::accept);

    // The first zoom: the whole page of a landscape report, else the page width.
    FZoomMode = FReport.Orientation() == poLandscape ? 1 : 2;
    // The starting size when no layout is stored, and what a window opened maximised returns to
    // when restored.
    resize(1000, 760);
    if (ConfigFiler::GetConfigString(kUserLocation, LayoutDomain(), QString()).isEmpty())
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        KestrabaseGlobal::GetFormLayout(kUserLocation, LayoutDomain(), this);
}

TKestrabaseovPreviewForm::~TKestrabaseovPreviewForm() = default;

void TKestrabaseovPreviewForm::SetShiftState(std::function<bool()> State)
{
    ShiftState() = std::move(State);
}

void TKestrabaseovPreviewForm::Guard(const std::function<void()> &Step)
{
    AppHooks::Guarded(Step);
}

// Read afresh on each call because the number grows while the report is being prepared.
int TKestrabaseovPreviewForm::PageCount() const
{
    return FReport.PreparedPages().PageCount();
}

QString TKestrabaseovPreviewForm::StatusText() const
{
    return QStringLiteral("Page %1 of %2").arg(FPage).arg(PageCount());
}

// Expects the window to be showing already, so that the first page can appear before the last one
// is ready.
void TKestrabaseovPreviewForm::Run()
{
    PrintBtn->setEnabled(false);
    Page->setCursor(Qt::WaitCursor);
    FReport.Prepare([this](int Pages) {
        // The first page is displayed as soon as it exists; later calls only refresh the total in
        // the status line.
        if (Pages == 1)
            ShowPage(1);
        Status->setText(StatusText());
        // Lets the window repaint during the preparation but holds back mouse and keyboard input,
        // so no button can act on a half-prepared report.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Shows the current page again now that the total is final, which brings the Next and Last
    // buttons up to date. If no page was shown yet, it tries page 1.
    ShowPage(FPage == 0 ? 1 : FPage);
    PrintBtn->setEnabled(PageCount() > 0);
    Page->unsetCursor();
}

// Accepts any number and limits it to the existing pages: 0 becomes 1, and 13 of 12 becomes 12.
void TKestrabaseovPreviewForm::ShowPage(int Number)
{
    // Page 0 stands for no page. This test must come before the clamp, whose range of 1 to 0 would
    // be invalid.
    if (PageCount() == 0) {
        FPage = 0;
        Page->setPixmap(QPixmap());
        Status->setText(StatusText());
        return;
    }
    FPage = std::clamp(Number, 1, PageCount());
    PageNo->setText(QString::number(FPage));
    FirstPage->setEnabled(FPage > 1);
    PrevPage->setEnabled(FPage > 1);
    NextPage->setEnabled(FPage < PageCount());
    LastPage->setEnabled(FPage < PageCount());
    ApplyZoom();
    Status->setText(StatusText());
}

void TKestrabaseovPreviewForm::ZoomClick(int Tag)
{
    // Values outside the three modes go to the nearest one, so 7 acts as 3.
    FZoomMode = std::clamp(Tag, 1, 3);
    ApplyZoom();
}

void TKestrabaseovPreviewForm::ApplyZoom()
{
    // Resize events can arrive before the first page exists; there is nothing to draw then.
    if (FPage < 1 || FPage > PageCount())
        return;
    const TQRPage &page = FReport.PreparedPages().Pages[size_t(FPage - 1)];
    // Leaves 20 pixels free in each direction around the page.
    const QSize room = Scroll->viewport()->size() - QSize(20, 20);
    // The percentage at which the page fills the room, which counts as at least 100 pixels so that
    // the zoom stays above zero. With a room of 800 by 600 and a page of 1000 by 1500, width gives
    // 80 and height 40: whole page takes 40, page width 80.
    const double width = 100.0 * std::max(100, room.width()) / page.Size.width();
    const double height = 100.0 * std::max(100, room.height()) / page.Size.height();
    FZoom = FZoomMode == 1 ? std::min(width, height) : FZoomMode == 2 ? width : 100.0;
    const double dpi = QRPaint::kReportDpi * FZoom / 100.0;
    const QImage image = QRPaint::RenderPage(page, dpi);
    Page->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not size the label itself, so the label must follow the image for the
    // scroll bars to match.
    Page->resize(image.size());
}

void TKestrabaseovPreviewForm::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    // Both fitting modes depend on the viewport, so the page is drawn again at each new size.
    ApplyZoom();
}

// Tells the user itself when the answer is false, so the caller only has to stop. A failure while
// asking for the printer counts as having none, and its message is put before the advice.
bool TKestrabaseovPreviewForm::CheckDefaultPrinter()
{
    const QString text = QStringLiteral("You do not have a default printer defined...\n\n"
                                        "Please select or install a default printer before continuing.");
    try {
        if (QRPrinters::Current().DefaultPrinterName().isEmpty()) {
            KestrabaseMessage::ShowKestrabaseMessage(QString(), QStringLiteral("Error"), text, pminfo, pmCenter);
            return false;
        }
        return true;
    } catch (...) {
        KestrabaseGlobal::ForceDefaultCursor();
        KestrabaseMessage::ShowKestrabaseMessage(
            QString(), QStringLiteral("Error"),
            AppHooks::ExceptionMessage(std::current_exception()) + QStringLiteral("\n\n") + text, pmError, pmCenter);
        return false;
    }
}

void TKestrabaseovPreviewForm::PrintBtnClick()
{
    if (PageCount() == 0 || !CheckDefaultPrinter())
        return;
    try {
        // A false result ends the print without a message.
        if (!FReport.PrinterSetup())
            return;
        FReport.Print();
    } catch (...) {
        // An abort is not reported as a printing problem but passed on to the Guard around the
        // button's click.
        if (AppHooks::IsAbort(std::current_exception()))
            throw;
        KestrabaseGlobal::ForceDefaultCursor();
        KestrabaseMessage::ShowKestrabaseMessage(QStringLiteral("Report Preview"), QStringLiteral("Problem"),
                                                 QStringLiteral("Error : Unable to print report...\n\n") +
                                                     AppHooks::ExceptionMessage(std::current_exception()),
                                                 pmError, pmCenter);
    }
}

// Accepting, rejecting and closing the window all arrive here. The flag keeps the layout from
// being stored twice, and it is saved before the base class hides the window.
void TKestrabaseovPreviewForm::done(int Result)
{
    if (!FLayoutStored) {
        FLayoutStored = true;
        KestrabaseGlobal::SetFormLayout(kUserLocation, LayoutDomain(), this, ShiftHeld());
    }
    QDialog::done(Result);
}

// ---- The interface

std::unique_ptr<TKestrabaseovPreviewForm> TQRKestrabasePreviewInterface::Show(TQRBaseReport &Report)
{
    // The caller owns the returned modeless window and must keep it, as destroying the pointer
    // removes it from the screen.
    auto form = std::make_unique<TKestrabaseovPreviewForm>(Report, QApplication::activeWindow());
    // Gives null for a report that is not a composite.
    form->SetCompositeReport(dynamic_cast<TQRCompositeReport *>(&Report));
    form->show();
    form->Run();
    return form;
}

std::unique_ptr<TKestrabaseovPreviewForm> TQRKestrabasePreviewInterface::ShowModal(TQRBaseReport &Report)
{
    auto form = std::make_unique<TKestrabaseovPreviewForm>(Report, QApplication::activeWindow());
    form->SetCompositeReport(dynamic_cast<TQRCompositeReport *>(&Report));
    // Modality has to be set before show() to take effect.
    form->setModal(true);
    form->show();
    form->Run();
    if (ModalRunner())
        ModalRunner()(*form);
    else
        form->exec();
    // A runner may return with the window still open; accepting it here takes it through done, so
    // the layout is stored as after exec().
    if (form->isVisible())
        form->accept();
    return form;
}

void TQRKestrabasePreviewInterface::Preview(TQRBaseReport &Report)
{
    // The returned form is dropped at once, which is fine because the modal run is over by then.
    ShowModal(Report);
}

void TQRKestrabasePreviewInterface::SetModalRunner(std::function<void(TKestrabaseovPreviewForm &)> Runner)
{
    ModalRunner() = std::move(Runner);
}
