/*
 * Turns a caught exception into a note, a plain-worded message or a trap request, and turns the
 * answer trAbort into a thrown EAbort. ShowErrorTrap and ShowErrorTrapDataSet filter out null and
 * abort exceptions, ShowErrorTrapForm picks the route, and MakeRequest gathers the texts for it.
 * The window, listener, dataset describer and support report are callbacks kept in function-local
 * statics, so this code runs without the units that install them.
 */
#include "vek/base/Errors.h"

#include "vek/base/VekMessage.h"

#include "lib/ovdata/ovDBUtil.h"
#include "lib/ovutil/MessageHooks.h"

#include <QCoreApplication>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Errors {
namespace {

// The hidden text list of the window, by index.
const QString kDatabase = QStringLiteral("  (Database)");
const QString kNoDataset = QStringLiteral("(No active dataset)");
const QString kDataset = QStringLiteral("Dataset: ");
const QString kCode = QStringLiteral("Code ");

TErrorTrapPresenter &Presenter()
{
    static TErrorTrapPresenter presenter;
    return presenter;
}

TErrorTrapPresenter &WindowPresenter()
{
    static TErrorTrapPresenter presenter;
    return presenter;
}

std::function<void()> &TrapListener()
{
    static std::function<void()> listener;
    return listener;
}

TSupportReport &Report()
{
    static TSupportReport report;
    return report;
}

// No window to show the trap in: the request goes to the log, and the trap counts as closed.
int LogRequest(const TErrorTrapRequest &request)
{
    qWarning("Error trap: %s: %s: %s", qUtf8Printable(request.Routine), qUtf8Printable(request.ClassText()),
             qUtf8Printable(request.Message));
    // As trClose is not trAbort, callers of ShowErrorTrap carry on after a logged error.
    return trClose;
}

TDataSetDescriber &Describer()
{
    static TDataSetDescriber describer;
    return describer;
}

// The demangler allocates its result with malloc, hence std::free as the deleter. "9EInternal"
// becomes "EInternal"; a name it cannot decode comes back as given.
QString Demangle(const char *name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : name);
}

} // namespace

QString TErrorTrapRequest::ClassText() const
{
    return DataSet ? ClassName + kDatabase : ClassName;
}

QStringList TErrorTrapRequest::DetailLines() const
{
    QStringList lines;
    for (const TDBError &e : EngineErrors)
        lines << kCode + QString::number(e.ErrorCode) + QLatin1Char('/') + QString::number(e.NativeError) +
                     QStringLiteral(": ") + e.Message;
    lines << (DataSet ? kDataset + DataSetText : kNoDataset);
    return lines;
}

void SetPresenter(TErrorTrapPresenter presenter)
{
    Presenter() = std::move(presenter);
}

void SetWindowPresenter(TErrorTrapPresenter presenter)
{
    WindowPresenter() = std::move(presenter);
}

void SetTrapListener(std::function<void()> listener)
{
    TrapListener() = std::move(listener);
}

void SetSupportReport(TSupportReport report)
{
    Report() = std::move(report);
}

const TSupportReport &SupportReport()
{
    return Report();
}

void SetDataSetDescriber(TDataSetDescriber describer)
{
    Describer() = std::move(describer);
}

// An exception_ptr can only be inspected by rethrowing it. Catching by reference keeps the dynamic
// type, so typeid names the derived class; a null pointer or a type outside std::exception gives
// "(unknown)".
QString ExceptionClassName(std::exception_ptr E)
{
    try {
        if (E)
            std::rethrow_exception(E);
    } catch (const std::exception &x) {
        return Demangle(typeid(x).name());
    } catch (...) {
    }
    return QStringLiteral("(unknown)");
}

TErrorTrapRequest MakeRequest(std::exception_ptr E, const QString &RoutineName, TDataSet *DataSet)
{
    TErrorTrapRequest request;
    request.Routine = RoutineName;
    request.ClassName = ExceptionClassName(E);
    request.Message = MessageHooks::ExceptionMessage(E);
    request.DataSet = DataSet;
    if (DataSet)
        request.DataSetText = Describer() ? Describer()(DataSet) : QStringLiteral("(Dataset)");
    // A second rethrow picks out database engine errors for their entries. The catch-all swallows
    // every other type, so EngineError stays false and nothing escapes into the handler that is
    // reporting the error.
    try {
        if (E)
            std::rethrow_exception(E);
    } catch (const EDBEngineError &x) {
        request.EngineError = true;
        request.EngineErrors = DBErrors::Entries(x);
    } catch (...) {
    }
    return request;
}

namespace {

quint64 &TrapCount()
{
    static quint64 count = 0;
    return count;
}

} // namespace

// Notices are not included, since they return before the count is raised.
quint64 TrapsShown()
{
    return TrapCount();
}

int ShowErrorTrapForm(std::exception_ptr E, const QString &RoutineName, TDataSet *DataSet)
{
    // What a person asked that cannot be done as asked is told as a note, not as a fault.
    if (MessageHooks::IsNotice(E)) {
        VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                                   MessageHooks::ExceptionMessage(E), VekMessage::mkNote, VekMessage::taCenter);
        // Answering trAbort makes ShowErrorTrapDataSet raise EAbort, so the caller's work is
        // unwound after a notice too.
        return trAbort;
    }
    // Counting and calling the listener come before the file fault test, so both the plain message
    // and the trap window are covered.
    ++TrapCount();
    if (TrapListener())
        TrapListener()();
    const TErrorTrapRequest request = MakeRequest(E, RoutineName, DataSet);
    // A full disk, a file another program holds, a folder without write rights or a damaged file is told in plain
    // words (the technical text goes to the log), and what was being done is abandoned.
    const DBErrors::TFileFault fault = DBErrors::FileFault(E);
    if (fault != DBErrors::ffNone) {
        qWarning("%s: %s", qUtf8Printable(RoutineName), qUtf8Printable(request.Message));
        VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Problem"),
                                   DBErrors::PlainMessage(E), VekMessage::mkError, VekMessage::taCenter);
        return trAbort;
    }
    if (Presenter())
        return Presenter()(request);
    // Reached only while no presenter is set through SetPresenter, which takes precedence over the
    // window.
    return WindowPresenter() ? WindowPresenter()(request) : LogRequest(request);
}

void ShowErrorTrapDataSet(std::exception_ptr E, TDataSet *DataSet, const QString &RoutineName)
{
    // EAbort is what this function itself throws, so an outer handler that passes it on does not
    // show the same error twice. The return is a normal one: that outer handler then continues
    // after its call.
    if (!E || MessageHooks::IsAbort(E))
        return;
    // Only 3 (trAbort) throws; 5 (trIgnore) and 2 (trClose) both return to the caller, which must
    // be able to continue.
    if (ShowErrorTrapForm(E, RoutineName, DataSet) == trAbort)
        throw EAbort();
}

void ShowErrorTrap(std::exception_ptr E, const QString &RoutineName)
{
    ShowErrorTrapDataSet(E, nullptr, RoutineName);
}

bool AskTryAgainInUse()
{
    // Any result other than mrYes counts as a refusal to try again.
    return VekMessage::AskYesNoYesDefault(QCoreApplication::applicationName(), QStringLiteral("Data In Use"),
                                          QStringLiteral("The data is in use by another program. Close that program "
                                                         "or wait until it has finished.\n\nTry again now?"),
                                          VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
}

bool IsDuplicateKeyError(const std::exception &E)
{
    return ovDBUtil::IsDuplicateKeyError(E);
}

bool IsDuplicateKeyError(std::exception_ptr E)
{
    return ovDBUtil::IsDuplicateKeyError(E);
}

} // namespace Errors
