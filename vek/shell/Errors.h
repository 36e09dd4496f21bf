#pragma once
// The program's common exception handler and its general exception classes. Routines that can fail hand the
// exception, their own name ("Unit.Routine()") and, for database work, the dataset involved to the error trap and
// carry on. The user chooses Abort, which unwinds the caller through a silent EAbort, or Ignore.
// The trap shows through one presenter; tests install their own to script the answer and record what was shown.

#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QString>

#include <exception>
#include <functional>

class TDataSet;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class EInternal : public Exception {
public:
    using Exception::Exception;
};

class EBadParam : public Exception {
public:
    using Exception::Exception;
};

namespace Errors {

// Modal results of the trap window.
enum TTrapResult : int { trClose = 2, trAbort = 3, trIgnore = 5 };

struct TErrorTrapRequest {
    QString Routine;
    QString ClassName;
    QString Message;
    TDataSet *DataSet = nullptr;
    // The dataset's description (empty without a dataset).
    QString DataSetText;
};

using TErrorTrapPresenter = std::function<int(const TErrorTrapRequest &)>;
// Installs a presenter; an empty one puts the shell's window back.
void SetPresenter(TErrorTrapPresenter presenter);

// How the trap describes a dataset; the data services install theirs. The default gives the class name only.
using TDataSetDescriber = std::function<QString(TDataSet *)>;
void SetDataSetDescriber(TDataSetDescriber describer);

// The class name of the exception held, as the trap shows it.
QString ExceptionClassName(std::exception_ptr E);

// Nothing for EAbort; otherwise shows the trap and raises EAbort when the user chose Abort.
void ShowErrorTrap(std::exception_ptr E, const QString &RoutineName);
void ShowErrorTrapDataSet(std::exception_ptr E, TDataSet *DataSet, const QString &RoutineName);
// Shows the window and returns its modal result (3 Abort, 5 Ignore, 2 closed).
int ShowErrorTrapForm(std::exception_ptr E, const QString &RoutineName, TDataSet *DataSet);

} // namespace Errors

// The trap window "Error Trap...": the routine, the class and message, the dataset's details, Abort and Ignore.
class TErrorTrapForm : public QDialog {
    Q_OBJECT
public:
    explicit TErrorTrapForm(const Errors::TErrorTrapRequest &request, QWidget *parent = nullptr);

    QPushButton *AbortButton() const { return m_abort; }
    QPushButton *IgnoreButton() const { return m_ignore; }

    // The close box.
    void reject() override { done(Errors::trClose); }

private:
    QPushButton *m_abort;
    QPushButton *m_ignore;
};
