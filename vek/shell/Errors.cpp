/*
 * Turns a caught exception into the modal error trap window, and the user's answer into control
 * flow. MakeRequest copies what is to be shown out of the exception and the dataset into a plain
 * request, and the installed presenter or else the window returns the chosen button.
 * ShowErrorTrapDataSet throws EAbort when that is Abort, and any other answer returns to its
 * caller. From the window the same request can unfold the database engine's details or be
 * previewed as a support report. The presenter, the dataset describer and the support contact are
 * process-wide, each with a fallback while unset.
 */
#include "vek/shell/Errors.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QuickRpt.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/Scafold.h"
#include "vek/shell/qrep_ErrorLog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

namespace Errors {
namespace {

// The hidden text list of the window, by index.
const QString kDatabase = QStringLiteral("  (Database)");
const QString kNoDataset = QStringLiteral("(No active dataset)");
const QString kDataset = QStringLiteral("Dataset: ");
const QString kCode = QStringLiteral("Code ");
const QString kNoDetails = QStringLiteral("No Details <<");
const QString kDetails = QStringLiteral("Details >>");
const QString kFaxTo = QStringLiteral("PLEASE FAX THIS ERROR LOG TO :");
const QString kSaveLog = QStringLiteral("You may also save this log to a text file and then attach it to an email:");
const QString kRemember = QStringLiteral("If you can remember what you were doing at the time of this error...");
const QString kAppreciate = QStringLiteral("We would appreciate it if you could list the area of the program you ");
const QString kSteps = QStringLiteral("were working in at the time and the steps you took to get the error");
const QString kVekKey = QStringLiteral("\\Software\\Olvenmar\\VEK\\");

// While this is empty, ShowErrorTrapForm opens the real window. A function set here gets the
// request in its place, and its return value counts as the button pressed.
TErrorTrapPresenter &Presenter()
{
    static TErrorTrapPresenter presenter;
    return presenter;
}

// Gives the text for a dataset. While it is empty, MakeRequest writes "(Dataset)" instead.
TDataSetDescriber &Describer()
{
    static TDataSetDescriber describer;
    return describer;
}

std::optional<TSupportContact> &Contact()
{
    static std::optional<TSupportContact> contact;
    return contact;
}

// __cxa_demangle allocates its result with malloc, hence free as the deleter. "St13runtime_error"
// becomes "std::runtime_error"; when the call fails the raw name is returned, so the class field
// still shows something.
QString Demangle(const char *name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : name);
}

int ShowWindow(const TErrorTrapRequest &request)
{
    TErrorTrapForm form(request);
    // The trap is never shown under an hourglass.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // The Abort and Ignore buttons end this with their own codes through done(). Escape or the
    // close box ends it with QDialog::Rejected instead.
    const int result = form.exec();
    // Qt keeps override cursors on a stack, so this takes off only the arrow set above, and an
    // hourglass the caller had set comes back.
    QGuiApplication::restoreOverrideCursor();
    return result;
}

QString Dashes()
{
    return QString(64, QLatin1Char('-'));
}

} // namespace

// The suffix depends on a dataset being given, not on the kind of exception: an engine error
// trapped without a dataset shows its bare class name.
QString TErrorTrapRequest::ClassText() const
{
    return DataSet ? ClassName + kDatabase : ClassName;
}

// Engine entries come first, in their own order, and the dataset line closes the list, so the
// result is never empty. An entry with code 13059, native error 3022 and message "Duplicate" reads
// "Code 13059/3022: Duplicate".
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

void SetDataSetDescriber(TDataSetDescriber describer)
{
    Describer() = std::move(describer);
}

// An exception_ptr cannot be looked into directly, so it is rethrown and caught by reference,
// which lets typeid see the real class and not just std::exception. Null, or a thrown value not
// derived from std::exception, gives "(unknown)".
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
    request.Message = AppHooks::ExceptionMessage(E);
    request.DataSet = DataSet;
    // The dataset is described now and kept as text, so the window and the report need not read it
    // later, when its state may have changed.
    if (DataSet)
        request.DataSetText = Describer() ? Describer()(DataSet) : QStringLiteral("(Dataset)");
    // A second rethrow, this time for the engine's own error list. Any other exception type ends
    // in the catch-all and leaves the engine fields as they were; it must not escape, since the
    // trap is still being prepared.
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

// Does no filtering: a null exception or an abort would be shown too. Callers that want those
// passed over go through ShowErrorTrapDataSet.
int ShowErrorTrapForm(std::exception_ptr E, const QString &RoutineName, TDataSet *DataSet)
{
    Scafold::LastMenuCommand = nullptr;
    const TErrorTrapRequest request = MakeRequest(E, RoutineName, DataSet);
    return Presenter() ? Presenter()(request) : ShowWindow(request);
}

void ShowErrorTrapDataSet(std::exception_ptr E, TDataSet *DataSet, const QString &RoutineName)
{
    // Nothing is rethrown for an abort; the call just returns. This test also keeps an EAbort
    // thrown below from opening a second window if an outer handler passes it to the trap again.
    if (!E || AppHooks::IsAbort(E))
        return;
    // Only trAbort unwinds the caller. After any other result execution goes on behind the trap
    // call, so the caller must be able to continue with the failed step undone.
    if (ShowErrorTrapForm(E, RoutineName, DataSet) == trAbort)
        throw EAbort();
}

void ShowErrorTrap(std::exception_ptr E, const QString &RoutineName)
{
    ShowErrorTrapDataSet(E, nullptr, RoutineName);
}

// Both numbers must stand in the same entry: 13059 with 3022 matches, while 13059 with another
// native error does not, nor do the two numbers spread over two entries. The whole list is
// searched, as the pair need not come first.
bool IsDuplicateKeyError(const std::exception &E)
{
    const auto *engine = dynamic_cast<const EDBEngineError *>(&E);
    if (!engine)
        return false;
    for (const TDBError &e : DBErrors::Entries(*engine))
        if (e.ErrorCode == 13059 && e.NativeError == 3022)
            return true;
    return false;
}

// For handlers that hold only an exception_ptr. Null and exceptions outside std::exception count
// as no duplicate.
bool IsDuplicateKeyError(std::exception_ptr E)
{
    try {
        if (E)
            std::rethrow_exception(E);
    } catch (const std::exception &x) {
        return IsDuplicateKeyError(x);
    } catch (...) {
    }
    return false;
}

// The set contact replaces both registry values together; the two sources are never mixed.
TSupportContact SupportContact()
{
    if (Contact())
        return *Contact();
    TSupportContact c;
    c.FaxLine = Global::GetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("SupportFax"), QString());
    c.EMail = Global::GetRegistryString(HKEY_LOCAL_MACHINE, kVekKey, QStringLiteral("SupportEMail"), QString());
    return c;
}

void SetSupportContact(const TSupportContact &Contact_)
{
    Contact() = Contact_;
}

QStringList ErrorReportLines(const TErrorTrapRequest &Request)
{
    const TSupportContact contact = SupportContact();
    // These five lines keep their places: the fax line is second and the e-mail fourth. A contact
    // that is not set leaves blank lines there and does not move the rest up.
    QStringList lines{kFaxTo, contact.FaxLine, kSaveLog, contact.EMail, Dashes()};
    // The details of the main client, when the register has them.
    try {
        // If a field read throws part way, the lines already added stay in the list and the report
        // continues below the handler.
        std::unique_ptr<TovQuery> q = dbUtil::OpenClientsAndBudgetsQuery(
            QStringLiteral("SELECT * FROM ClientBudget  WHERE (ID = 1)"), false, dbUtil::ooSilent);
        if (q && q->Active() && !q->IsEmpty()) {
            auto f = [&q](const char *name) { return q->FieldByName(QString::fromLatin1(name))->AsString(); };
            // Parts are joined without checking for blanks, so an empty Address2 leaves four
            // spaces between Address1 and State.
            lines << QStringLiteral("User Details: ") << f("ChildName")
                  << f("ContactFirstName") + QLatin1Char(' ') + f("ContactLastName")
                  << f("Address1") + QStringLiteral("  ") + f("Address2") + QStringLiteral("  ") + f("State") +
                         QStringLiteral("  ") + f("PostCode")
                  << QStringLiteral("Phone: ") + f("Phone") << QStringLiteral("Fax: ") + f("Fax")
                  << QStringLiteral("Email: ") + f("EMail");
        }
    } catch (const std::exception &) {
        // A report for support must come out even without a register.
    }
    const QString edition = Global::GetClientEditionName();
    lines << Dashes()
          << QCoreApplication::applicationName() + QStringLiteral(" Version: ") +
                 (edition.isEmpty() ? QCoreApplication::applicationName() : edition)
          << QStringLiteral("Build Date: ") + Version::VersionDate
          << QStringLiteral("Release: ") + Version::ProgramVersion
          << QStringLiteral("User Login Name: ") + Global::GetWindowsUserName()
          << QStringLiteral("Error Date: ") + SysUtils::DateToStr(SysUtils::Date())
          << QStringLiteral("Function Being Executed: ") + Request.Routine
          << QStringLiteral("Class of Error: ") + Request.ClassText() << Dashes()
          << QStringLiteral("Error Message: ") + Request.Message;
    if (Request.DataSet)
        lines << Dashes() << QStringLiteral("DataBase Error: ") + Request.DataSetText;
    else
        lines << QStringLiteral("*** No Dataset Involved ***");
    // By the header's account the preview leaves out the last two lines. The two blanks at the end
    // are there for that, and without them the closing request to the user would lose its last
    // lines.
    lines << Dashes() << QStringLiteral("***end of report***") << QString() << kRemember << kAppreciate << kSteps
          << QString() << QString();
    return lines;
}

void ShowErrorReport(const QStringList &Lines)
{
    TVEKErrorLog report;
    // The title needs a name even where no edition is known, so the application name stands in.
    const QString edition = Global::GetClientEditionName();
    report.SetReportTitle((edition.isEmpty() ? QCoreApplication::applicationName() : edition) +
                          QStringLiteral(" - Unexpected Error Report"));
    report.SetLines(Lines);
    // Until the program registers its preview, the plain preview window shows the report.
    if (!QRPreview::RegisteredPreviewHandler())
        report.SetPreviewHandler(std::make_shared<TQRWindowPreviewHandler>());
    report.Preview();
    Global::ResetBusyCursor();
}

} // namespace Errors

// Lays the window out in fixed pixels: the frame ends at 336, the buttons stand at 343 and the
// details panel runs from 373 to 573. The panel is built in every case and is hidden only by the
// window being too short to show it, so its position and height also decide both window sizes.
// Each widget has the form, the frame or the panel as parent, and Qt deletes it with them.
TErrorTrapForm::TErrorTrapForm(const Errors::TErrorTrapRequest &request, QWidget *parent)
    : QDialog(parent), m_request(request)
{
    using namespace Errors;
    setObjectName(QStringLiteral("ErrorTrapForm"));
    setWindowTitle(QStringLiteral("Error Trap..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));

    // The form-styling component paints the styled panels (the title bar's gradient and caption).
    auto *styler = new TovGlobalForm(this);
    styler->setObjectName(QStringLiteral("ovGlobalForm1"));
    auto *frame = new TovPanel(this);
    frame->SetTag(6);
    frame->setGeometry(10, 10, 500, 326);
    auto *title = new TovPanel(frame);
    title->setObjectName(QStringLiteral("Panel1"));
    title->SetTag(1);
    title->SetBevelOuter(bvNone);
    title->SetCaption(QStringLiteral("Unexpected Error"));
    title->setGeometry(0, 0, 500, 37);

    auto *intro = new QLabel(QStringLiteral("An unexpected error has occurred. The following information is to "
                                            "assist technical support staff in decoding how the problem may have "
                                            "occured."),
                             frame);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    intro->setFont(QFont(QStringLiteral("Arial"), 9));
    intro->setGeometry(10, 44, 480, 40);

    // A caption and its value share the same top, in steps of 27 (92, 119, 146). Captions end at
    // 90 and values begin at 95, so a new row needs both columns and room above the message box.
    auto caption = [frame](const char *name, const QString &text, int top) {
        auto *l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(5, top, 85, 21);
    };
    auto value = [frame](const char *name, const QString &text, int top) {
        auto *l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        // A QLabel guesses the format by default and could take a name with angle brackets, such
        // as a template class, for markup and swallow part of it.
        l->setTextFormat(Qt::PlainText);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A label does not fill its own background by default, so without this the white set below
        // would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
        l->setIndent(3);
        l->setGeometry(95, top, 395, 21);
        return l;
    };
    caption("Label2", QStringLiteral("Function :"), 92);
    caption("Label3", QStringLiteral("Class :"), 119);
    caption("Label4", QStringLiteral("Message :"), 146);
    value("TheFunction", request.Routine, 92);
    value("ErrType", request.ClassText(), 119);
    auto *msg = new QPlainTextEdit(request.Message, frame);
    msg->setObjectName(QStringLiteral("Msg"));
    // The text can still be selected and copied, which a disabled box would not allow.
    msg->setReadOnly(true);
    msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    msg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msg->setGeometry(95, 146, 395, 162);

    m_viewDBInfo = new QPushButton(kDetails, this);
    m_viewDBInfo->setObjectName(QStringLiteral("ViewDBInfo"));
    m_viewDBInfo->setGeometry(10, 343, 110, 25);
    // Push buttons in a dialog are auto-default and would take over Enter when focused. Switching
    // that off here and on the other two leaves Enter with Abort.
    m_viewDBInfo->setAutoDefault(false);
    // Without details there is no button, so the user cannot unfold the panel, which then stays
    // empty.
    m_viewDBInfo->setVisible(request.HasDetails());
    m_printFax =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("Print Fax"), this);
    m_printFax->setObjectName(QStringLiteral("PrintFax"));
    m_printFax->setGeometry(131, 343, 110, 25);
    m_printFax->setAutoDefault(false);
    m_abort = new QPushButton(QStringLiteral("Abort     (recommended)"), this);
    m_abort->setObjectName(QStringLiteral("Abort"));
    m_abort->setGeometry(250, 343, 149, 25);
    m_abort->setDefault(true);
    m_ignore = new QPushButton(QStringLiteral("Ignore"), this);
    m_ignore->setObjectName(QStringLiteral("Ignore"));
    m_ignore->setGeometry(410, 343, 100, 25);
    m_ignore->setAutoDefault(false);

    m_pnlDetails = new TovPanel(this);
    m_pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    m_pnlDetails->SetTag(6);
    m_pnlDetails->setGeometry(10, 373, 500, 200);
    m_details = new QPlainTextEdit(m_pnlDetails);
    m_details->setObjectName(QStringLiteral("memDetails"));
    m_details->setReadOnly(true);
    m_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_details->setGeometry(10, 10, 480, 180);
    if (request.HasDetails())
        m_details->setPlainText(request.DetailLines().join(QLatin1Char('\n')));

    // done() closes the dialog and makes exec() return this code, which ShowWindow passes back to
    // be compared with trAbort.
    connect(m_abort, &QPushButton::clicked, this, [this] { done(Errors::trAbort); });
    connect(m_ignore, &QPushButton::clicked, this, [this] { done(Errors::trIgnore); });
    // Exceptions must not leave a slot and run through Qt's event loop, so the two handlers that
    // do real work are called through Guarded.
    connect(m_viewDBInfo, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ToggleDetails(); }); });
    connect(m_printFax, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PrintFaxClick(); }); });

    // Opens with the details closed.
    setFixedSize(523, m_pnlDetails->y() - 1);
    m_abort->setFocus();
}

void TErrorTrapForm::ToggleDetails()
{
    m_detailsOpen = !m_detailsOpen;
    m_viewDBInfo->setText(m_detailsOpen ? QStringLiteral("No Details <<") : QStringLiteral("Details >>"));
    // Both heights follow from the panel's place: closed is 373 - 1 = 372, just above the panel,
    // and open is 373 + 200 + 10 = 583, with a margin of 10 below it.
    const int height = m_detailsOpen ? m_pnlDetails->y() + m_pnlDetails->height() + 10 : m_pnlDetails->y() - 1;
    setFixedSize(width(), height);
    // The window is centred again in height only and keeps its x. With a screen height of 1080 and
    // a frame height of 613, y becomes 540 - 306 = 234.
    if (QScreen *screen = this->screen())
        move(x(), screen->geometry().height() / 2 - frameGeometry().height() / 2);
}

// Works from the stored request, so the report shows the same error as the window. The trap stays
// open behind the preview, and the user still has to choose Abort or Ignore afterwards.
void TErrorTrapForm::PrintFaxClick()
{
    Errors::ShowErrorReport(Errors::ErrorReportLines(m_request));
}
