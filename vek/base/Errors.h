#pragma once
// The program's common exception handler and its general exception classes. Routines that can fail hand the
// exception, their own name ("Unit.Routine()") and, for database work, the dataset involved to the error trap and
// carry on. The user chooses Abort, which unwinds the caller through a silent EAbort, or Ignore.
// The trap shows through one presenter; tests install their own to script the answer and record what was shown.
// This is the widget-free part: the trap's window comes from the base widgets (BaseWidgets::Register), and the
// "Unexpected Error Report" it offers from the program (ErrorReport.h), each installed at start-up.

#include "platform/db/DBErrors.h"
#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class TDataSet;

// Internal failures ("Insert new record failed!").
class EInternal : public Exception {
public:
    using Exception::Exception;
};

// A routine called with an argument it cannot handle.
class EBadParam : public Exception {
public:
    using Exception::Exception;
};

// A dialog result the caller cannot handle; the message names the routine.
class EUnsupportedResult : public Exception {
public:
    using Exception::Exception;
};

// A function that is no longer offered.
class EUnsupported : public Exception {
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
    // The exception was a database engine error; its entries.
    bool EngineError = false;
    QList<TDBError> EngineErrors;

    // "Details >>" is offered only with a dataset or an engine error.
    bool HasDetails() const { return DataSet || EngineError; }
    // The class as the trap shows it: with "  (Database)" when a dataset was given.
    QString ClassText() const;
    // The details memo: "Code c/n: message" per engine entry, then "Dataset: " and the description, or
    // "(No active dataset)".
    QStringList DetailLines() const;
};

using TErrorTrapPresenter = std::function<int(const TErrorTrapRequest &)>;
// Installs a presenter; an empty one puts the trap's window back.
void SetPresenter(TErrorTrapPresenter presenter);
// The trap's window, installed by the base widgets. Without a window (tools, data tests) the trap writes the
// request to the log and answers as if the window were closed.
void SetWindowPresenter(TErrorTrapPresenter presenter);
// Called each time before the trap shows (the main window forgets its last menu command); one listener.
void SetTrapListener(std::function<void()> listener);
// The trap's "Print Fax": the program installs its support report; without one the button does nothing.
using TSupportReport = std::function<void(const TErrorTrapRequest &)>;
void SetSupportReport(TSupportReport report);
const TSupportReport &SupportReport();

// How the trap describes a dataset; the data services install theirs. The default gives the class name only.
using TDataSetDescriber = std::function<QString(TDataSet *)>;
void SetDataSetDescriber(TDataSetDescriber describer);

// The class name of the exception held, as the trap shows it.
QString ExceptionClassName(std::exception_ptr E);
// What the trap shows for an exception, a routine and a dataset.
TErrorTrapRequest MakeRequest(std::exception_ptr E, const QString &RoutineName, TDataSet *DataSet);

// Nothing for EAbort; otherwise shows the trap and raises EAbort when the user chose Abort. A full disk, a file
// another program holds, a folder without write rights or a damaged file (DBErrors::FileFault) is told in plain
// words instead of the trap, and counts as Abort.
void ShowErrorTrap(std::exception_ptr E, const QString &RoutineName);
void ShowErrorTrapDataSet(std::exception_ptr E, TDataSet *DataSet, const QString &RoutineName);
// Shows the window and returns its modal result (3 Abort, 5 Ignore, 2 closed).
int ShowErrorTrapForm(std::exception_ptr E, const QString &RoutineName, TDataSet *DataSet);
// How many errors have reached the trap (its window or the plain message of a file fault) so far.
quint64 TrapsShown();

// Another program holds the data a save is about to write: says so and asks whether to try again (Yes).
bool AskTryAgainInUse();

// True for a database engine error with an entry 13059/3022 (a duplicate value in a unique index).
bool IsDuplicateKeyError(std::exception_ptr E);
bool IsDuplicateKeyError(const std::exception &E);

} // namespace Errors
