#include "vek/shell/Errors.h"

#include "lib/ovglob/AppHooks.h"

#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Errors {
namespace {

TErrorTrapPresenter &Presenter()
{
    static TErrorTrapPresenter presenter;
    return presenter;
}

TDataSetDescriber &Describer()
{
    static TDataSetDescriber describer;
    return describer;
}

QString Demangle(const char *name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : name);
}

int ShowWindow(const TErrorTrapRequest &request)
{
    TErrorTrapForm form(request, QApplication::activeWindow());
    // The trap is never shown under an hourglass.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = form.exec();
    QGuiApplication::restoreOverrideCursor();
    return result;
}

} // namespace

void SetPresenter(TErrorTrapPresenter presenter)
{
    Presenter() = std::move(presenter);
}

void SetDataSetDescriber(TDataSetDescriber describer)
{
    Describer() = std::move(describer);
}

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

int ShowErrorTrapForm(std::exception_ptr E, const QString &RoutineName, TDataSet *DataSet)
{
    TErrorTrapRequest request;
    request.Routine = RoutineName;
    request.ClassName = ExceptionClassName(E);
    request.Message = AppHooks::ExceptionMessage(E);
    request.DataSet = DataSet;
    if (DataSet)
        request.DataSetText = Describer() ? Describer()(DataSet) : QStringLiteral("(Dataset)");
    return Presenter() ? Presenter()(request) : ShowWindow(request);
}

void ShowErrorTrapDataSet(std::exception_ptr E, TDataSet *DataSet, const QString &RoutineName)
{
    if (!E || AppHooks::IsAbort(E))
        return;
    if (ShowErrorTrapForm(E, RoutineName, DataSet) == trAbort)
        throw EAbort();
}

void ShowErrorTrap(std::exception_ptr E, const QString &RoutineName)
{
    ShowErrorTrapDataSet(E, nullptr, RoutineName);
}

} // namespace Errors

TErrorTrapForm::TErrorTrapForm(const Errors::TErrorTrapRequest &request, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorTrapForm"));
    setWindowTitle(QStringLiteral("Error Trap..."));
    setMinimumWidth(523);
    auto *intro = new QLabel(QStringLiteral("An unexpected error has occurred. The following information is to "
                                            "assist technical support staff in decoding how the problem may have "
                                            "occured."),
                             this);
    intro->setWordWrap(true);
    auto *function = new QLabel(request.Routine, this);
    function->setObjectName(QStringLiteral("TheFunction"));
    QString classText = request.ClassName;
    if (request.DataSet)
        classText += QStringLiteral("  (Database)");
    auto *errType = new QLabel(classText, this);
    errType->setObjectName(QStringLiteral("ErrType"));
    auto *msg = new QPlainTextEdit(request.Message, this);
    msg->setObjectName(QStringLiteral("Msg"));
    msg->setReadOnly(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Function :"), function);
    form->addRow(QStringLiteral("Class :"), errType);
    form->addRow(QStringLiteral("Message :"), msg);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    if (request.DataSet) {
        auto *details = new QPlainTextEdit(QStringLiteral("Dataset: ") + request.DataSetText, this);
        details->setObjectName(QStringLiteral("memDetails"));
        details->setReadOnly(true);
        layout->addWidget(details);
    }
    m_abort = new QPushButton(QStringLiteral("Abort     (recommended)"), this);
    m_abort->setObjectName(QStringLiteral("Abort"));
    m_abort->setDefault(true);
    m_ignore = new QPushButton(QStringLiteral("Ignore"), this);
    m_ignore->setObjectName(QStringLiteral("Ignore"));
    connect(m_abort, &QPushButton::clicked, this, [this] { done(Errors::trAbort); });
    connect(m_ignore, &QPushButton::clicked, this, [this] { done(Errors::trIgnore); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_abort);
    buttons->addWidget(m_ignore);
    layout->addLayout(buttons);
}
