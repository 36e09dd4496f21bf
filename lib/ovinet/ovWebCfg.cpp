#include "lib/ovinet/ovWebCfg.h"

#include "lib/ovglob/GlobalTools.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit *LabelledEdit(QWidget *parent, const QString &name, const QString &caption, int top)
{
    auto *label = new QLabel(caption, parent);
    label->setGeometry(12, top + 3, 70, 16);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(86, top, 190, 22);
    label->setBuddy(edit);
    return edit;
}

} // namespace

TInternetConfigForm::TInternetConfigForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("InternetConfigForm"));
    setWindowTitle(QStringLiteral("Internet Config"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    new TovGlobalForm(this);

    auto *outer = new TovPanel(this);
    outer->setObjectName(QStringLiteral("pnlOuter"));
    outer->SetTag(6);
    outer->setGeometry(8, 8, 304, 222);

    pnlHeader = new TovPanel(outer);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->SetTag(1);
    pnlHeader->SetCaption(QStringLiteral("Internet Config"));
    pnlHeader->setGeometry(0, 0, 304, 32);

    gbAuthentication = new QGroupBox(QStringLiteral(" Authentication "), outer);
    gbAuthentication->setObjectName(QStringLiteral("gbAuthentication"));
    gbAuthentication->setGeometry(8, 40, 288, 84);
    edUsername = LabelledEdit(gbAuthentication, QStringLiteral("edUsername"), QStringLiteral("Username"), 22);
    edPassword = LabelledEdit(gbAuthentication, QStringLiteral("edPassword"), QStringLiteral("Password"), 50);
    edPassword->setEchoMode(QLineEdit::Password);

    gbProxy = new QGroupBox(QStringLiteral(" Use Proxy "), outer);
    gbProxy->setObjectName(QStringLiteral("gbProxy"));
    gbProxy->setGeometry(8, 130, 288, 84);
    edProxyServer = LabelledEdit(gbProxy, QStringLiteral("edProxyServer"), QStringLiteral("Server"), 22);
    edProxyPort = LabelledEdit(gbProxy, QStringLiteral("edProxyPort"), QStringLiteral("Port"), 50);
    edProxyPort->setFixedWidth(70);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(156, 238, 75, 25);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnCancel->setGeometry(237, 238, 75, 25);
    // Esc rejects the dialog, which the Cancel button does too.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(edUsername, edPassword);
    setTabOrder(edPassword, edProxyServer);
    setTabOrder(edProxyServer, edProxyPort);
    setTabOrder(edProxyPort, btnOK);
    setTabOrder(btnOK, btnCancel);
    setFixedSize(320, 271);
}

void TInternetConfigForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the form that opened it.
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->frameGeometry().center() - rect().center());
    edUsername->setFocus();
}
