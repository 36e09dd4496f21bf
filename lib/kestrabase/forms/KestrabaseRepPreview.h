#pragma once
// The chemical database's own report preview: pages, the three zooms, print, help and close. Its favourites,
// e-mail, export, open and printer-setup buttons are there but always hidden and do nothing. Printing asks only for
// a default printer. The window keeps its layout in the settings store (location 2) under
// "Form.KestrabaseovPreviewForm.FormLayout" and opens maximised when none is stored there; Shift held while it
// closes clears that layout. Each chemical database report carries the interface as its own preview handler, so
// it wins over the program's preview for these reports only.

#include "platform/report/QRPreview.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class TQRBaseReport;
class TQRCompositeReport;

class TKestrabaseovPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TKestrabaseovPreviewForm(TQRBaseReport &Report, QWidget *Parent = nullptr);
    ~TKestrabaseovPreviewForm() override;

    TQRBaseReport &Report() const { return FReport; }
    void SetCompositeReport(TQRCompositeReport *Composite) { FComposite = Composite; }
    TQRCompositeReport *CompositeReport() const { return FComposite; }

    // Prepares the report with the window showing; print enables once it has pages.
    void Run();
    int PageNumber() const { return FPage; }
    int PageCount() const;
    void ShowPage(int Page);
    // Tag 1 whole page, 2 page width, 3 full size.
    void ZoomClick(int Tag);
    double Zoom() const { return FZoom; }
    int ZoomMode() const { return FZoomMode; }
    bool CheckDefaultPrinter();
    void PrintBtnClick();
    // "Page n of N".
    QString StatusText() const;

    QToolButton *FirstPage, *PrevPage, *NextPage, *LastPage, *ZoomToFit, *ZoomToWidth, *ZoomTo100, *PrintBtn,
        *PrintSetupBtn, *ExportBtn, *EmailBtn, *btnOpen, *btnFavourites, *HelpBtn, *CloseBtn;
    QLineEdit *PageNo;
    QLabel *Status;
    QLabel *Page;
    QScrollArea *Scroll;

    // Whether Shift is held as the window closes (tests set it).
    static void SetShiftState(std::function<bool()> State);

protected:
    void resizeEvent(QResizeEvent *Event) override;
    void done(int Result) override;

private:
    void ApplyZoom();
    void Guard(const std::function<void()> &Step);

    TQRBaseReport &FReport;
    TQRCompositeReport *FComposite = nullptr;
    int FPage = 0;
    // The zoom in percent of full size, and how it was chosen (1 fit, 2 width, 3 full).
    double FZoom = 100;
    int FZoomMode = 2;
    bool FLayoutStored = false;
};

// The preview interface of the chemical database's reports.
class TQRKestrabasePreviewInterface : public TQRPreviewHandler {
public:
    // Shows the report modally (the test runner instead when one is set).
    void Preview(TQRBaseReport &Report) override;
    // The window on the report (a composite handed over), shown modeless or modal, and returned.
    static std::unique_ptr<TKestrabaseovPreviewForm> Show(TQRBaseReport &Report);
    static std::unique_ptr<TKestrabaseovPreviewForm> ShowModal(TQRBaseReport &Report);
    // Replaces the modal loop (tests read and drive the window, then return); empty puts exec() back.
    static void SetModalRunner(std::function<void(TKestrabaseovPreviewForm &)> Runner);
};
