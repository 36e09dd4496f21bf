#pragma once
// The client of the maker's web services: builds a command, posts it Base64-encoded over HTTP, checks the answer
// and gives back the function's result and parameters. Every failure of a call reaches the caller as one of three
// exceptions whose messages are fit to show. The component keeps no settings on disk: its host loads and stores
// the properties.

#include "lib/ovinet/ovWebXML.h"
#include "platform/http/Http.h"

#include <QObject>
#include <QString>

#include <functional>

class QIODevice;
class QWidget;

// The exchange failed.
class EovInternetError : public Exception {
public:
    using Exception::Exception;
};
// The answer is no XML.
class EovServerError : public Exception {
public:
    using Exception::Exception;
};
// The service reported failure.
class EovWebFunctionError : public Exception {
public:
    using Exception::Exception;
};

class TovWebInterface;
using TovWebProgressEvent = std::function<void(TovWebInterface *Sender, int Percent)>;

class TovWebInterface : public QObject {
    Q_OBJECT
public:
    // Answers of more than this many bytes report their progress.
    static constexpr qint64 ProgressThreshold = 140000;

    explicit TovWebInterface(QObject *Owner = nullptr);
    ~TovWebInterface() override;

    QString HostURL;
    QString ProductName;
    QString ProductVersion;
    QString ProxyServer;
    int ProxyPort = 0;
    QString Username;
    QString Password;
    TovWebProgressEvent OnProgress;

    const QString &LastResponse() const { return FLastResponse; }
    const QString &LastError() const { return FLastError; }

    // The Value of the answer's Result. On success Params holds the answer's parameters; a call that fails keeps
    // the caller's items unless the answer itself was read.
    QString Invoke(const QString &FunctionName, TStringList &Params, QIODevice *Data, ovWebXML::TXMLFlags Flags);
    QString Invoke(const QString &FunctionName, TStringList &Params, ovWebXML::TXMLFlags Flags);
    // The file's content travels as an uncompressed data block.
    QString SendFile(const QString &FunctionName, TStringList &Params, const QString &FileName);

    // The proxy and login dialog; true when the user confirmed it.
    bool UserConfigure(QWidget *Parent = nullptr);

    // The HTTP layer, for its trusted certificates.
    Http::THttpClient &HttpClient() { return FHttp; }

protected:
    virtual void DoOnProgress(int Percent);

private:
    QString DoInvoke(const QString &FunctionName, TStringList &Params, QIODevice *Data, ovWebXML::TXMLFlags Flags);

    Http::THttpClient FHttp;
    QString FLastResponse;
    QString FLastError;
    qint64 FExpectedSize = 0;
};
