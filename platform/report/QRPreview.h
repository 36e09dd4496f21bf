// The one preview handler of the process. Preview() of any report or composite calls it (unless the report
// carries its own, which wins); it prepares the report and returns when its window closes. The program
// registers its preview window at start; tests register a recorder that reads the pages without a window.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class TQRBaseReport;
class QLabel;
class QScrollArea;

class TQRPreviewHandler {
public:
    virtual ~TQRPreviewHandler();
    // Prepares the report (report.Prepare) and shows it; returns when the user is done with it.
    virtual void Preview(TQRBaseReport &report) = 0;
};

namespace QRPreview {
// Replaces the registered handler; nullptr removes it (Preview then raises).
void RegisterPreviewHandler(std::shared_ptr<TQRPreviewHandler> handler);
std::shared_ptr<TQRPreviewHandler> RegisteredPreviewHandler();
} // namespace QRPreview

// A plain preview window: the page as an image, first/previous/next/last, "Page n of N". Enough for checking
// reports by eye and for tests; the program's own preview form replaces it.
class TQRPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit TQRPreviewWindow(TQRBaseReport &report, QWidget *parent = nullptr);
    // Prepares the report, showing pages as they come.
    void Run();
    int CurrentPage() const { return m_page; }
    void ShowPage(int page);
    QString StatusText() const;

private:
    TQRBaseReport &m_report;
    QLabel *m_view;
    QLabel *m_status;
    QScrollArea *m_scroll;
    int m_page = 0;
};

// The handler that shows TQRPreviewWindow modally.
class TQRWindowPreviewHandler : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &report) override;
};
