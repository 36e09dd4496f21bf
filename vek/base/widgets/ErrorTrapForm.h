#pragma once
// The error trap's window.

#include "vek/base/Errors.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TovPanel;

// The trap window "Error Trap...": the routine, the class and message, the engine and dataset details on request,
// Print Fax, Abort and Ignore.
class TErrorTrapForm : public QDialog {
    Q_OBJECT
public:
    explicit TErrorTrapForm(const Errors::TErrorTrapRequest &request, QWidget *parent = nullptr);

    QPushButton *AbortButton() const { return m_abort; }
    QPushButton *IgnoreButton() const { return m_ignore; }
    QPushButton *ViewDBInfo() const { return m_viewDBInfo; }
    QPushButton *PrintFax() const { return m_printFax; }
    QPlainTextEdit *Details() const { return m_details; }
    bool DetailsOpen() const { return m_detailsOpen; }
    // "Details >>" / "No Details <<".
    void ToggleDetails();

    // The close box.
    void reject() override { done(Errors::trClose); }

private:
    Errors::TErrorTrapRequest m_request;
    QPushButton *m_abort;
    QPushButton *m_ignore;
    QPushButton *m_viewDBInfo;
    QPushButton *m_printFax;
    TovPanel *m_pnlDetails;
    QPlainTextEdit *m_details;
    bool m_detailsOpen = false;

    void PrintFaxClick();
};

namespace ErrorTrapForm {

// Shows the window modally (under the arrow cursor) and returns its modal result.
int ShowWindow(const Errors::TErrorTrapRequest &request);

} // namespace ErrorTrapForm
