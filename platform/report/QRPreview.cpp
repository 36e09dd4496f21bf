/*
 * Keeps the process's one preview handler and supplies a plain modal window that can serve as it.
 * The handler opens the window, then Run prepares the report inside it; the page callback shows
 * page 1 as soon as it is finished and keeps the status line counting while the rest is made. From
 * then on the buttons move through the report's prepared pages, which ShowPage renders as an
 * image. The window refers to the report without owning it, so the report must outlive it.
 */
#include "platform/report/QRPreview.h"

#include "platform/report/QuickRpt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

std::shared_ptr<TQRPreviewHandler> &Registered()
{
    static std::shared_ptr<TQRPreviewHandler> handler;
    return handler;
}

} // namespace

namespace QRPreview {

void RegisterPreviewHandler(std::shared_ptr<TQRPreviewHandler> handler)
{
    Registered() = std::move(handler);
}

std::shared_ptr<TQRPreviewHandler> RegisteredPreviewHandler()
{
    return Registered();
}

} // namespace QRPreview

TQRPreviewWindow::TQRPreviewWindow(TQRBaseReport &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setWindowTitle(report.ReportTitle().isEmpty() ? QStringLiteral("Report Preview") : report.ReportTitle());
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    const struct {
        const char *caption;
        int step;
    } buttons[] = {{"First", -2}, {"Previous", -1}, {"Next", 1}, {"Last", 2}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.caption));
        // The steps -2 and 2 mean the first and last page; 1 and -1 are relative to the current
        // one, and ShowPage clamps what goes past either end.
        const int step = b.step;
        connect(button, &QPushButton::clicked, this, [this, step] {
            const int count = m_report.PreparedPages().PageCount();
            ShowPage(step == -2 ? 1 : step == 2 ? count : m_page + step);
        });
        bar->addWidget(button);
    }
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_view = new QLabel(m_scroll);
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    layout->addWidget(m_status);
    resize(900, 1000);
}

void TQRPreviewWindow::Run()
{
    m_report.Prepare([this](int pages) {
        if (pages == 1)
            ShowPage(1);
        m_status->setText(StatusText());
        // User input is held back while the report is prepared, so a click cannot turn pages or
        // close the window in mid-run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ShowPage(m_page == 0 ? 1 : m_page);
}

QString TQRPreviewWindow::StatusText() const
{
    return QStringLiteral("Page %1 of %2").arg(m_page).arg(m_report.PreparedPages().PageCount());
}

void TQRPreviewWindow::ShowPage(int page)
{
    const TPreparedReport &pages = m_report.PreparedPages();
    if (pages.PageCount() == 0) {
        m_page = 0;
        m_view->setPixmap(QPixmap());
        m_view->setText(QStringLiteral("The report has no pages."));
        m_status->setText(StatusText());
        return;
    }
    // std::clamp needs a page count of at least 1, which the empty case above assures.
    m_page = std::clamp(page, 1, pages.PageCount());
    const TQRPage &p = pages.Pages[size_t(m_page - 1)];
    // The page fitted to the window's width.
    const double width = std::max(200, m_scroll->viewport()->width() - 20);
    // A viewport 814 wide leaves 794, so an A4 portrait page (794) is drawn at 96 dpi.
    const double dpi = QRPaint::kReportDpi * width / p.Size.width();
    m_view->setPixmap(QPixmap::fromImage(QRPaint::RenderPage(p, dpi)));
    m_status->setText(StatusText());
}

void TQRWindowPreviewHandler::Preview(TQRBaseReport &report)
{
    TQRPreviewWindow window(report);
    window.show();
    window.Run();
    window.exec();
}
