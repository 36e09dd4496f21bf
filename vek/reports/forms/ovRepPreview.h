#pragma once
// The program's one preview window: every report and composite report previewed anywhere opens it through the
// registered preview interface. It prepares the report on the GUI thread (the window shows at once, the gauge
// follows, the first page is fitted as soon as it exists), pages and zooms, prints, exports to nine formats,
// reloads saved reports, and mails the report as a PDF.

#include "platform/report/QRPreview.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QToolButton;
class QWheelEvent;
class TPreparedReport;
class TQRBaseReport;
class TQRCompositeReport;
struct TQRDocumentInfo;

namespace ovRepPreview {
// False when a preview window is made or a report file loaded; true once the report went to the printer.
extern bool ReportWasPrinted;

// Registers TQRVEKPreviewInterface as the preview of every report (program start).
void RegisterPreviewInterface();

// The file dialogs, replaceable by tests through their entries (Registry::Entry<TSaveDialog>()): (in/out file
// name, in/out filter index 1-9) -> chosen.
struct TSaveDialog : std::function<bool(QString &FileName, int &FilterIndex)> {
    using std::function<bool(QString &FileName, int &FilterIndex)>::function;
};
struct TOpenDialog : std::function<bool(QString &FileName)> {
    using std::function<bool(QString &FileName)>::function;
};
// Whether Shift is held (closing with Shift clears the stored layout); replaceable by tests.
struct TShiftState : std::function<bool()> {
    using std::function<bool()>::function;
};
} // namespace ovRepPreview

// The page view: the current page drawn at the zoom, scrolled in both directions.
class TovPreviewPane : public QAbstractScrollArea {
    Q_OBJECT
    // The shown page's texts, joined by blanks (what a script reads of the page).
    Q_PROPERTY(QString shownText READ ShownText)
public:
    explicit TovPreviewPane(QWidget *parent = nullptr);
    void SetPages(const TPreparedReport *Pages) { FPages = Pages; }
    int PageNumber() const { return FPage; }
    void SetPageNumber(int Page);
    QString ShownText() const;
    // Percent of 1:1 at 96 dpi.
    double Zoom() const { return FZoom; }
    void SetZoom(double Percent);
    void ZoomToFit();
    void ZoomToWidth();
    // Redraws after the page list changed.
    void RefreshPage();
    // Scroll bars: one step is a tenth of the range.
    void SetScrollSteps();

    std::function<void(QWheelEvent *)> OnWheel;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void wheelEvent(QWheelEvent *) override;

private:
    QSizeF PageSize() const;
    void UpdateScrollBars();

    const TPreparedReport *FPages = nullptr;
    int FPage = 0;
    double FZoom = 100;
    QImage FCache;
    int FCachePage = -1;
    double FCacheZoom = 0;
};

class TovPreviewForm : public QDialog {
    Q_OBJECT
public:
    TovPreviewForm(TQRBaseReport &Report, QWidget *Parent = nullptr);
    ~TovPreviewForm() override;

    TQRBaseReport &Report() const { return FReport; }
    void SetCompositeReport(TQRCompositeReport *Composite) { FComposite = Composite; }
    TQRCompositeReport *CompositeReport() const { return FComposite; }
    bool ExportAllowed() const { return FExportAllowed; }
    void SetExportAllowed(bool Value) { FExportAllowed = Value; }

    // Prepares the report with the window showing.
    void Run();

    void UpdateControls();
    void FitPageToWindow();
    void UpdateInfo();
    void PageClick(int Tag);
    void ZoomClick(int Tag);
    bool CheckPrinterInstalled();
    bool CheckDefaultPrinter();
    void PrintBtnClick();
    void PrintSetupBtnClick();
    void ExportBtnClick();
    void btnOpenClick();
    void EmailBtnClick();
    // The attachment name of an e-mail made now: never the name of a file already there.
    static QString EmailFileName(const QString &Folder);

    bool Generating() const { return FGenerating; }
    bool Idle() const { return FIdle; }
    bool HasPages() const { return FHasPages; }
    int PageCount() const;

    QToolButton *PrintSetupBtn, *PrintBtn, *ExportBtn, *FirstPage, *PrevPage, *NextPage, *LastPage, *ZoomToFit,
        *ZoomToWidth, *ZoomTo100, *EmailBtn, *btnOpen, *btnFavourites, *CloseBtn, *HelpBtn;
    QLineEdit *PageNo;
    TovPreviewPane *ovPreview;
    QProgressBar *Gauge;
    QLabel *Status;
    QMenu *PopupMenu;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void done(int Result) override;

private:
    // Runs a handler of a button or menu: errors go to the error trap, never out of the slot.
    void Guard(const QString &Routine, const std::function<void()> &Step);
    TPreparedReport &Pages() const;
    void StoreLayout();
    void WheelScroll(QWheelEvent *Event);
    void SetProgress(int Percent);
    // The PDF document information of exports and e-mails.
    TQRDocumentInfo DocumentInfo() const;
    // Buttons off while an export or e-mail runs, back on whatever happens.
    class TExportingScope {
    public:
        explicit TExportingScope(TovPreviewForm &Form);
        ~TExportingScope();

    private:
        TovPreviewForm &FForm;
    };

    TQRBaseReport &FReport;
    TQRCompositeReport *FComposite = nullptr;
    bool FExportAllowed = false;
    bool FGenerating = false;
    bool FIdle = false;
    bool FHasPages = false;
    bool FExporting = false;
    bool FFittedOnce = false;
    bool FLayoutStored = false;
};

// The preview interface registered with the report engine.
class TQRVEKPreviewInterface : public TQRPreviewHandler {
public:
    void Preview(TQRBaseReport &Report) override;
    // Makes the window for the report: a composite is remembered; a listing's ExportAllowed is copied.
    static std::unique_ptr<TovPreviewForm> CreatePreviewForm(TQRBaseReport &Report);
    // Replaces the modal loop (tests drive the window, then return); empty puts exec() back.
    static void SetModalRunner(std::function<void(TovPreviewForm &)> Runner);
};
