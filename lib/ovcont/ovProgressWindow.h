#pragma once
// The one progress window of the program: a heading, an operation line, optional captioned lines, a bar and a
// cancel button on one styled panel. Run modally, the work runs on the GUI thread inside the window's modal loop;
// while it runs the cancel button only notes the request (the work sees it at its next report) and the window
// closes when the work returns. The program's progress form, the map package's progress and the totals window
// build on it with their own texts and cancel rules.

#include <QDialog>
#include <QList>

#include <exception>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TovGlobalForm;
class TovPanel;

class TovProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit TovProgressWindow(QWidget *Parent = nullptr);

    TovGlobalForm *Styler() const { return FStyler; }
    TovPanel *Back() const { return FBack; }
    TovPanel *Heading() const { return FHeading; }
    QLabel *Operation() const { return FOperation; }
    QProgressBar *Bar() const { return FBar; }
    QPushButton *CancelButton() const { return FCancel; }

    // A captioned line below the operation line; an empty caption hides the line. Call FitLayout after.
    void AddLine(QLabel *Caption, QLabel *Value);
    // Places the shown lines, the bar below them and the button below the panel, and fits the window.
    void FitLayout();

    // The work runs (inside RunWork).
    bool Working() const { return FWorking; }

    // The button's click: by default, when no work runs, closes the window as rejected.
    virtual void CancelClick();

protected:
    // Runs Work with the working flag set; what it throws is kept for TakeError.
    void RunWork(const std::function<void()> &Work);
    std::exception_ptr TakeError();

private:
    TovGlobalForm *FStyler;
    TovPanel *FBack;
    TovPanel *FHeading;
    QLabel *FOperation;
    QProgressBar *FBar;
    QPushButton *FCancel;
    QList<std::pair<QLabel *, QLabel *>> FLines;
    bool FWorking = false;
    std::exception_ptr FError;
};
