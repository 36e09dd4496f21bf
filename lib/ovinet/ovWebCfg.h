#pragma once
// The proxy and login dialog of the web-service client.

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TovPanel;

class TInternetConfigForm : public QDialog {
    Q_OBJECT
public:
    explicit TInternetConfigForm(QWidget *Parent = nullptr);

    TovPanel *pnlHeader;
    QGroupBox *gbAuthentication;
    QLineEdit *edUsername;
    QLineEdit *edPassword;
    QGroupBox *gbProxy;
    QLineEdit *edProxyServer;
    QLineEdit *edProxyPort;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;
};
