// The dialog that tells the user the database engine must be installed first, and where to get it.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QWidget;

namespace DBSelector {

// A system component the engine's installer needs: its installed version text and whether it will do.
struct TComponentCheck {
    QString Version;
    bool Present = false;
};

// Neither component exists on this system and neither is needed: both answer present.
TComponentCheck CheckWindowsInstallerVersion();
TComponentCheck CheckDotNetVersion();
// True on a 64-bit processor architecture.
bool Is64BitSystem();

// The download addresses, settings of the installer ("\SOFTWARE\Olvenmar\Vek\Install": "DatabaseEngineX64URL",
// "DatabaseEngineX86URL", "WindowsInstallerURL", "DotNetURL"); none has a built-in value.
QString DatabaseEngineAddress(bool Is64Bit);
QString WindowsInstallerAddress();
QString DotNetAddress();

class TfmDBSelector : public QDialog {
    Q_OBJECT
public:
    TfmDBSelector(const TComponentCheck &Installer, const TComponentCheck &DotNet, bool Is64Bit,
                  QWidget *Parent = nullptr);

    QLabel *lblInfo1 = nullptr;
    QLabel *lblInfo2 = nullptr;
    QLabel *lblLink = nullptr;
    QWidget *pnlRequiredComponents = nullptr;
    QLabel *lblRequiredComponents1 = nullptr;
    QLabel *lblRequiredComponents2 = nullptr;
    QLabel *lblRequiredComponents3 = nullptr;
    QLabel *lblWinInstall = nullptr;
    QLabel *lblDotNetInstall = nullptr;
    QLabel *lblWinInstallVersion = nullptr;
    QLabel *lblDotNetVersion = nullptr;
    QLabel *imgWinInstall = nullptr;
    QLabel *imgDotNet = nullptr;

    // The addresses the link labels open.
    QString LinkAddress() const { return m_link; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void OpenAddress(const QString &Address);
    QString m_link;
    QString m_winInstall;
    QString m_dotNet;
};

// Shows the dialog modally; without a display its texts go to standard error.
void ShowDatabaseEngineMissing();

} // namespace DBSelector
