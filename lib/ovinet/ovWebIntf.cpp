#include "lib/ovinet/ovWebIntf.h"

#include "lib/ovinet/Mime64.h"
#include "lib/ovinet/ovWebCfg.h"
#include "platform/rtl/Win1252.h"

#include <QFile>
#include <QLineEdit>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

const QString kUnavailable = QStringLiteral("The web service is temporarily unavailable - please try again soon...");

// The exception's own class name, without its namespace.
QString ClassName(const std::exception &e)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : typeid(e).name());
    std::free(demangled);
    const qsizetype at = name.lastIndexOf(QLatin1String("::"));
    return at < 0 ? name : name.mid(at + 2);
}

} // namespace

TovWebInterface::TovWebInterface(QObject *Owner) : QObject(Owner)
{
    FHttp.OnWorkBegin = [this](Http::TWorkMode mode, qint64 expected) {
        FExpectedSize = (mode == Http::TWorkMode::Read && expected > ProgressThreshold) ? expected : 0;
        DoOnProgress(0);
    };
    FHttp.OnWork = [this](Http::TWorkMode mode, qint64 count) {
        if (FExpectedSize > 0 && mode == Http::TWorkMode::Read)
            DoOnProgress(int(count * 100 / FExpectedSize));
    };
    FHttp.OnWorkEnd = [this](Http::TWorkMode) { DoOnProgress(100); };
}

TovWebInterface::~TovWebInterface() = default;

void TovWebInterface::DoOnProgress(int Percent)
{
    if (FExpectedSize > 0 && OnProgress)
        OnProgress(this, Percent);
}

QString TovWebInterface::Invoke(const QString &FunctionName, TStringList &Params, QIODevice *Data,
                                ovWebXML::TXMLFlags Flags)
{
    FLastError.clear();
    FLastResponse.clear();
    FExpectedSize = 0;
    try {
        return DoInvoke(FunctionName, Params, Data, Flags);
    } catch (const EovWebFunctionError &) {
        throw;
    } catch (const EovServerError &) {
        throw;
    } catch (const Http::EHttpError &e) {
        if (e.Kind == Http::TErrorKind::Socket)
            throw EovInternetError(QStringLiteral("The Web Service did not respond (Socket Error #%1)").arg(e.Code));
        if (e.Kind == Http::TErrorKind::Protocol && e.Code == 404)
            throw EovInternetError(QStringLiteral("The Web Service was not found at the configured address."));
        if (e.Kind == Http::TErrorKind::Protocol)
            throw EovInternetError(QStringLiteral("The Web Service failed - error code %1").arg(e.Code));
        throw EovInternetError(QStringLiteral("Communications error - \"") + e.Message() +
                               QStringLiteral("\" (EHttpError)"));
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        const QString name = ClassName(e);
        throw EovInternetError(QStringLiteral("Communications error - \"") + e.Message() + QStringLiteral("\" (") +
                               name + QLatin1Char(')'));
    } catch (const std::exception &e) {
        throw EovInternetError(QStringLiteral("Communications error - \"") + QString::fromUtf8(e.what()) +
                               QStringLiteral("\" (Exception)"));
    }
}

QString TovWebInterface::DoInvoke(const QString &FunctionName, TStringList &Params, QIODevice *Data,
                                  ovWebXML::TXMLFlags Flags)
{
    const QString command = ovWebXML::BuildCommandXML(ProductName, ProductVersion, FunctionName, &Params, Data, Flags);
    const QByteArray body = Mime64::EncodeString(Win1252::Encode(command));

    FHttp.ContentType = QStringLiteral("text/plain");
    FHttp.Proxy = Http::TProxySettings{ProxyServer, ProxyPort, Username, Password};
    FHttp.FollowRedirects = false;
    // The commands carry the registration's login and keys: only to a verified https service.
    FHttp.HttpsOnly = true;
    // Every call stands alone: no cookies carry over from the last one.
    FHttp.ClearCookies();
    const QByteArray answer = FHttp.Post(HostURL, body);

    FLastResponse = Win1252::Decode(Mime64::DecodeString(answer));
    if (!FLastResponse.left(50).contains(QLatin1String("<?xml")))
        throw EovServerError(kUnavailable);
    if (ovWebXML::GetXMLAttribute(FLastResponse, QStringLiteral("Result"), QStringLiteral("Success")) !=
        QLatin1String("1")) {
        FLastError = ovWebXML::GetXMLAttribute(FLastResponse, QStringLiteral("Result"), QStringLiteral("Value"));
        throw EovWebFunctionError(
            QStringLiteral("Communicated successfully, but the server was unable to finish the job at the present "
                           "time.\r\nApologies for the inconvenience .. please try again later, or contact support "
                           "services.\r\n\r\nReported Error: ") +
            FLastError);
    }
    const QString result = ovWebXML::GetXMLAttribute(FLastResponse, QStringLiteral("Result"), QStringLiteral("Value"));
    ovWebXML::GetXMLAttributes(FLastResponse, QStringLiteral("Params"), Params);
    return result;
}

QString TovWebInterface::Invoke(const QString &FunctionName, TStringList &Params, ovWebXML::TXMLFlags Flags)
{
    return Invoke(FunctionName, Params, nullptr, Flags);
}

QString TovWebInterface::SendFile(const QString &FunctionName, TStringList &Params, const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    return Invoke(FunctionName, Params, &file, 0);
}

bool TovWebInterface::UserConfigure(QWidget *Parent)
{
    TInternetConfigForm form(Parent);
    form.edProxyServer->setText(ProxyServer);
    form.edProxyPort->setText(QString::number(ProxyPort));
    form.edUsername->setText(Username);
    form.edPassword->setText(Password);
    if (form.exec() != QDialog::Accepted)
        return false;
    ProxyServer = form.edProxyServer->text();
    ProxyPort = SysUtils::StrToIntDef(form.edProxyPort->text().trimmed(), 0);
    Username = form.edUsername->text();
    Password = form.edPassword->text();
    return true;
}
