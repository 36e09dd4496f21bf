#include "lib/vekutil/DBSelector.h"

#include "lib/vekutil/InstallSupport.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

namespace DBSelector {

namespace {

const QString kSettingsKey = QStringLiteral("\\SOFTWARE\\Olvenmar\\Vek\\Install");
const QString kTitle = QStringLiteral("Could not locate the Database Engine for VEK");
const QString kInfo1 = QStringLiteral(
    "The Database Engine required for VEK installation could not be found.\n\n"
    "VEK requires a Database Engine to be installed onto your system prior to the installation of VEK.\n\n"
    "Once you have installed the Database Engine, please run this VEK installation file again.");
const QString kInfo2 =
    QStringLiteral("Please select the link below to begin downloading the VEK Database Engine installer for your system.");
const QString kNotRequired = QStringLiteral("Not required on this system");

QLabel *WrappedLabel(const QString &Text, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    return label;
}

QLabel *LinkLabel(const QString &Text, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    label->setCursor(Qt::PointingHandCursor);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, label->palette().color(QPalette::Link));
    label->setPalette(p);
    return label;
}

void SetHover(QLabel *Label, bool Over)
{
    QPalette p = Label->palette();
    p.setColor(QPalette::WindowText, Label->palette().color(Over ? QPalette::Highlight : QPalette::Link));
    Label->setPalette(p);
    QFont f = Label->font();
    f.setUnderline(Over);
    Label->setFont(f);
}

} // namespace

TComponentCheck CheckWindowsInstallerVersion()
{
    return {kNotRequired, true};
}

TComponentCheck CheckDotNetVersion()
{
    return {kNotRequired, true};
}

bool Is64BitSystem()
{
    return QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

QString DatabaseEngineAddress(bool Is64Bit)
{
    return InstallSupport::MachineSetting(kSettingsKey, Is64Bit ? QStringLiteral("DatabaseEngineX64URL")
                                                                : QStringLiteral("DatabaseEngineX86URL"));
}

QString WindowsInstallerAddress()
{
    return InstallSupport::MachineSetting(kSettingsKey, QStringLiteral("WindowsInstallerURL"));
}

QString DotNetAddress()
{
    return InstallSupport::MachineSetting(kSettingsKey, QStringLiteral("DotNetURL"));
}

TfmDBSelector::TfmDBSelector(const TComponentCheck &Installer, const TComponentCheck &DotNet, bool Is64Bit,
                             QWidget *Parent)
    : QDialog(Parent), m_link(DatabaseEngineAddress(Is64Bit)), m_winInstall(WindowsInstallerAddress()),
      m_dotNet(DotNetAddress())
{
    setObjectName(QStringLiteral("fmDBSelector"));
    setWindowTitle(kTitle);
    auto *layout = new QVBoxLayout(this);
    lblInfo1 = WrappedLabel(kInfo1, this);
    lblInfo2 = WrappedLabel(kInfo2, this);
    lblLink = LinkLabel(m_link, this);
    layout->addWidget(lblInfo1);
    layout->addSpacing(6);
    layout->addWidget(lblInfo2);
    layout->addWidget(lblLink);

    pnlRequiredComponents = new QWidget(this);
    auto *panel = new QVBoxLayout(pnlRequiredComponents);
    panel->setContentsMargins(0, 8, 0, 0);
    lblRequiredComponents1 = WrappedLabel(
        QStringLiteral("Please Note : To install the Database Engine, you must also have the following system "
                       "components already installed.\n\n\tMicrosoft\u2122 Windows Installer version 4.5 or later"),
        pnlRequiredComponents);
    lblRequiredComponents2 =
        WrappedLabel(QStringLiteral("\tMicrosoft\u2122 .NET version 2.0 or later"), pnlRequiredComponents);
    lblRequiredComponents3 = WrappedLabel(
        QStringLiteral("If you require updating these system components then please visit the following Microsoft "
                       "websites..."),
        pnlRequiredComponents);
    lblWinInstall = LinkLabel(QStringLiteral("\tMicrosoft\u2122 Windows Installer :  ") + m_winInstall,
                              pnlRequiredComponents);
    lblDotNetInstall = LinkLabel(QStringLiteral("\tMicrosoft\u2122 .NET :  ") + m_dotNet, pnlRequiredComponents);
    const auto versionRow = [this, panel](const TComponentCheck &Check, QLabel *&Text, QLabel *&Image) {
        auto *row = new QHBoxLayout;
        Text = new QLabel(QStringLiteral("\t\tCurrently Installed Version : ") + Check.Version, pnlRequiredComponents);
        Image = new QLabel(pnlRequiredComponents);
        // Image 0: present; image 1: missing.
        Image->setPixmap(style()
                             ->standardIcon(Check.Present ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical)
                             .pixmap(16, 16));
        Image->setProperty("imageIndex", Check.Present ? 0 : 1);
        row->addWidget(Text);
        row->addWidget(Image);
        row->addStretch();
        panel->addLayout(row);
    };
    panel->addWidget(lblRequiredComponents1);
    panel->addWidget(lblRequiredComponents2);
    panel->addWidget(lblRequiredComponents3);
    panel->addWidget(lblWinInstall);
    versionRow(Installer, lblWinInstallVersion, imgWinInstall);
    panel->addWidget(lblDotNetInstall);
    versionRow(DotNet, lblDotNetVersion, imgDotNet);
    layout->addWidget(pnlRequiredComponents);
    pnlRequiredComponents->setVisible(!(Installer.Present && DotNet.Present));

    auto *buttons = new QHBoxLayout;
    auto *btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    for (QLabel *link : {lblLink, lblWinInstall, lblDotNetInstall})
        link->installEventFilter(this);
    setMinimumWidth(520);
    // Fixed: the hidden panel's rows take no height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TfmDBSelector::eventFilter(QObject *Watched, QEvent *Event)
{
    auto *label = qobject_cast<QLabel *>(Watched);
    if (label && (label == lblLink || label == lblWinInstall || label == lblDotNetInstall)) {
        switch (Event->type()) {
        case QEvent::Enter:
            SetHover(label, true);
            break;
        case QEvent::Leave:
            SetHover(label, false);
            break;
        case QEvent::MouseButtonRelease:
            OpenAddress(label == lblLink ? m_link : label == lblWinInstall ? m_winInstall : m_dotNet);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfmDBSelector::OpenAddress(const QString &Address)
{
    const QUrl url(Address);
    // Only web addresses are opened.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
}

void ShowDatabaseEngineMissing()
{
    const TComponentCheck installer = CheckWindowsInstallerVersion();
    const TComponentCheck dotNet = CheckDotNetVersion();
    const bool is64 = Is64BitSystem();
    if (!InstallSupport::CanShowWindows()) {
        std::fprintf(stderr, "%s\n%s\n%s\n%s\n", kTitle.toLocal8Bit().constData(), kInfo1.toLocal8Bit().constData(),
                     kInfo2.toLocal8Bit().constData(), DatabaseEngineAddress(is64).toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    TfmDBSelector form(installer, dotNet, is64);
    form.exec();
}

} // namespace DBSelector
