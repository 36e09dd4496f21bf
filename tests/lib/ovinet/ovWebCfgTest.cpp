// The proxy and login dialog: its controls, the values it shows and stores, a port that is no number, Cancel.
#include "lib/ovinet/ovWebCfg.h"
#include "lib/ovinet/ovWebIntf.h"

#include "lib/ovglob/GlobalTools.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs the action on the dialog once it is open.
void WhenOpen(const std::function<void(TInternetConfigForm &)> &action)
{
    // A timer of zero fires as soon as an event loop runs, here the dialog's own modal loop. So
    // this must be called before UserConfigure, which does not return until the dialog closes. The
    // action is captured by value because this function has returned by the time it runs.
    QTimer::singleShot(0, [action] {
        auto *form = qobject_cast<TInternetConfigForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        action(*form);
    });
}

} // namespace

TEST(ovWebCfg, TheDialogShowsItsFieldsAndMasksThePassword)
{
    TInternetConfigForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Internet Config"));
    EXPECT_EQ(form.pnlHeader->Caption(), QStringLiteral("Internet Config"));
    EXPECT_EQ(form.gbAuthentication->title(), QStringLiteral(" Authentication "));
    EXPECT_EQ(form.gbProxy->title(), QStringLiteral(" Use Proxy "));
    EXPECT_EQ(form.edPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.edUsername->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form.btnOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.btnCancel->text(), QStringLiteral("Cancel"));
    // The lookup goes by type among the dialog's children, so it passes whatever name that child
    // has.
    EXPECT_NE(form.findChild<TovGlobalForm *>(), nullptr);
    form.edUsername->setText(QStringLiteral("farmer"));
    form.edPassword->setText(QStringLiteral("secret"));
    form.edProxyServer->setText(QStringLiteral("proxy.farm.example"));
    form.edProxyPort->setText(QStringLiteral("3128"));
    // Focus is set only once the window is shown and its events are handled, so both steps come
    // before the focus check.
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form.edUsername);
    EXPECT_FALSE(form.grab().isNull());
    // A picture is written only when the environment variable names a folder for it.
    if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
        form.grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/InternetConfig.png"));
}

// One client goes through four dialogs, and each one starts from what the one before left. The two
// cancelled rounds therefore compare with the values confirmed in the first.
TEST(ovWebCfg, UserConfigureStoresWhatWasConfirmedAndNothingOnCancel)
{
    TovWebInterface client;
    client.ProxyServer = QStringLiteral("old.proxy");
    client.ProxyPort = 8080;
    client.Username = QStringLiteral("old");
    client.Password = QStringLiteral("oldpass");

    WhenOpen([](TInternetConfigForm &form) {
        EXPECT_EQ(form.edProxyServer->text(), QStringLiteral("old.proxy"));
        EXPECT_EQ(form.edProxyPort->text(), QStringLiteral("8080"));
        EXPECT_EQ(form.edUsername->text(), QStringLiteral("old"));
        EXPECT_EQ(form.edPassword->text(), QStringLiteral("oldpass"));
        form.edProxyServer->setText(QStringLiteral("new.proxy"));
        // Text that is no number is accepted by OK and stored as port 0, checked after the dialog
        // closes.
        form.edProxyPort->setText(QStringLiteral("abc"));
        form.edUsername->setText(QStringLiteral("O'Brien \"farm\""));
        form.edPassword->setText(QStringLiteral("new pass"));
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(client.UserConfigure());
    EXPECT_EQ(client.ProxyServer, QStringLiteral("new.proxy"));
    EXPECT_EQ(client.ProxyPort, 0);
    EXPECT_EQ(client.Username, QStringLiteral("O'Brien \"farm\""));
    EXPECT_EQ(client.Password, QStringLiteral("new pass"));

    // Both ways out are tried, first the button and then Escape. Had either stored its fields, the
    // server would read "ignored" and the port 1.
    for (bool escape : {false, true}) {
        WhenOpen([escape](TInternetConfigForm &form) {
            form.edProxyServer->setText(QStringLiteral("ignored"));
            form.edProxyPort->setText(QStringLiteral("1"));
            if (escape)
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        });
        EXPECT_FALSE(client.UserConfigure());
        EXPECT_EQ(client.ProxyServer, QStringLiteral("new.proxy"));
        EXPECT_EQ(client.ProxyPort, 0);
    }
    WhenOpen([](TInternetConfigForm &form) {
        // Blanks around the number are dropped: " 3128 " is stored as 3128.
        form.edProxyPort->setText(QStringLiteral(" 3128 "));
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(client.UserConfigure());
    EXPECT_EQ(client.ProxyPort, 3128);
}
