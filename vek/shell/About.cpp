#include "vek/shell/About.h"
#include "platform/rtl/ProgramClock.h"

#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/base/VekMessage.h"
#include "vek/db/WinNetUtils.h"
#include "vek/base/Registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace About {

namespace {

// The maker's details shown in the box (installation data of this build).
const char *const kWebAddress = "https://www.olvenmar.example";
const char *const kEmailAddress = "support@olvenmar.example";
const char *const kAddress[] = {"PO Box 118", "Narrowmine", "NSW 2821"};
const char *const kDevelopers = " The VEK development team of Olvenmar ";

void Open(const QUrl &Url)
{
    if (Registry::Entry<TShellOpen>())
        Registry::Entry<TShellOpen>()(Url);
    else
        QDesktopServices::openUrl(Url);
}

QString CompanyDisplayName()
{
    using namespace CompanySettings;
    const struct {
        TCompanySwitch Switch;
        const char *Name;
    } names[] = {{csQuvo, "Quvo"},         {csOrbanvale, "Orbanvale"}, {csQexaril, "Qexaril"},
                 {csPemberlo, "Pemberlo"}, {csWendmoor, "Wendmoor"},   {csVantrelGroup, "Vantrel Group"},
                 {csTolvane, "Tolvane"}};
    for (const auto &n : names)
        if (CompanySwitch(n.Switch))
            return QString::fromLatin1(n.Name);
    return QString();
}

QLabel *Value(QWidget *Parent)
{
    auto *l = new QLabel(Parent);
    l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold"));
    return l;
}

QLabel *Link(const QString &Text, QWidget *Parent)
{
    auto *l = new QLabel(Text, Parent);
    l->setStyleSheet(QStringLiteral("color: navy; text-decoration: underline"));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// The developer keys need the maker's network and an administrator both: the domain name alone is a setting any
// user of the machine can change.
bool DeveloperKeysAllowed()
{
    return WinNetUtils::IsDeveloperDomain() && TGlobalPermission::IsAdmin();
}

void SetProgramOptions(bool AlsoLocalCompany)
{
    if (TScafoldForm *form = ScafoldFormInstance())
        form->SetProgramOptions(AlsoLocalCompany);
}

} // namespace

TAboutBox::TAboutBox(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("About"));
    // Named as their fields, so that scripted runs reach the acceptance-test switch.
    setObjectName(QStringLiteral("AboutBox"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
    auto *outer = new QVBoxLayout(this);
    auto *about = new QWidget(this);
    auto *grid = new QGridLayout(about);
    int row = 0;
    Image1 = Link(QStringLiteral("Olvenmar"), about);
    Image1->setFixedSize(200, 57);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("background: white; color: navy; font-size: 20px; font-weight: bold; "
                                         "border: 1px inset gray"));
    Image1->installEventFilter(this);
    auto *address = new QVBoxLayout;
    for (const char *line : kAddress)
        address->addWidget(new QLabel(QString::fromLatin1(line), about));
    grid->addWidget(Image1, row, 0);
    grid->addLayout(address, row++, 1);
    lblWebLinkAddress = Link(QString::fromLatin1(kWebAddress), about);
    lblEmailLinkAddress = Link(QString::fromLatin1(kEmailAddress), about);
    lblWebLinkAddress->installEventFilter(this);
    lblEmailLinkAddress->installEventFilter(this);
    grid->addWidget(new QLabel(QStringLiteral("Web :"), about), row, 0);
    grid->addWidget(lblWebLinkAddress, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Email :"), about), row, 0);
    grid->addWidget(lblEmailLinkAddress, row++, 1);
    lblCompany = new QLabel(about);
    lblCompany->hide();
    grid->addWidget(lblCompany, row++, 0, 1, 2);
    lRel2 = Value(about);
    lBuildDate2 = Value(about);
    lDataMode = Value(about);
    lDataMode->setWordWrap(true);
    lProd2 = Value(about);
    lProd2->setWordWrap(true);
    lProd2->setMinimumSize(266, 38);
    for (auto [caption, value] : {std::pair{"Release : ", lRel2}, std::pair{"Build Date : ", lBuildDate2},
                                  std::pair{"Data Mode :", lDataMode}, std::pair{"Product Information :", lProd2}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), about), row, 0);
        grid->addWidget(value, row++, 1);
    }
    auto *team = new QLabel(QStringLiteral("Development Team: "), about);
    team->setStyleSheet(QStringLiteral("font-weight: bold"));
    laDevelopers = new QLabel(QString::fromLatin1(kDevelopers), about);
    laDevelopers->setFixedWidth(373);
    grid->addWidget(team, row, 0);
    grid->addWidget(laDevelopers, row++, 1);
    lblCopyright = new QLabel(about);
    lblCopyright->setAlignment(Qt::AlignHCenter);
    grid->addWidget(lblCopyright, row++, 0, 1, 2);
    outer->addWidget(about);

    // The developer panel: a note page and the settings page.
    paNonReleaseSettings = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(paNonReleaseSettings);
    auto *pages = new QTabWidget(paNonReleaseSettings);
    panelLayout->addWidget(pages);
    auto *note = new QLabel(QStringLiteral("Settings for testing only: they last until the program closes or the "
                                           "next client switch derives them again."));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pages->addTab(note, QStringLiteral("Note"));
    auto *settings = new QWidget;
    pages->addTab(settings, QStringLiteral("Settings"));
    auto *panel = new QGridLayout(settings);
    auto *company = new QGroupBox(QStringLiteral("Company Settings"), settings);
    auto *qa = new QGroupBox(QStringLiteral("QA Settings"), settings);
    auto *cl = new QVBoxLayout(company);
    auto *ql = new QVBoxLayout(qa);
    for (auto [box, caption] : {std::pair{&cbPemberlo, "Pemberlo"}, std::pair{&cbVantrelGroup, "Vantrel Group"},
                                std::pair{&cbWendmoor, "Wendmoor"}, std::pair{&cbQuvo, "Quvo"}})
        cl->addWidget(*box = new QCheckBox(QString::fromLatin1(caption), company));
    for (auto [box, caption] :
         {std::pair{&cbOlvenmarAcceptance, "Olvenmar Acceptance"}, std::pair{&cbClientAcceptance, "Client Acceptance"},
          std::pair{&cbIAR, "IAR"}, std::pair{&cbHorticulture, "Horticulture"}})
        ql->addWidget(*box = new QCheckBox(QString::fromLatin1(caption), qa));
    cbOlvenmarAcceptance->setObjectName(QStringLiteral("cbOlvenmarAcceptance"));
    cbQuvo->setObjectName(QStringLiteral("cbQuvo"));
    auto *userType = new QGroupBox(QStringLiteral("User Type"), settings);
    auto *ul = new QVBoxLayout(userType);
    rgUserType = new QButtonGroup(this);
    int id = 0;
    for (const char *item : {"Administrator", "Data Entry", "Reporter"}) {
        auto *button = new QRadioButton(QString::fromLatin1(item), userType);
        button->setEnabled(false);
        rgUserType->addButton(button, id++);
        ul->addWidget(button);
    }
    BitBtn1 = new QPushButton(QStringLiteral("&Apply"), settings);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ApplyNonReleaseSettings(); });
    panel->addWidget(company, 0, 0);
    panel->addWidget(qa, 0, 1);
    panel->addWidget(userType, 0, 2);
    panel->addWidget(BitBtn1, 1, 2);
    paNonReleaseSettings->hide();
    outer->addWidget(paNonReleaseSettings);

    auto *buttons = new QHBoxLayout;
    btShowConfig = new QPushButton(QStringLiteral("Config"), this);
    btShowConfig->hide();
    connect(btShowConfig, &QPushButton::clicked, this, [this] { btShowConfigClick(); });
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setDefault(true);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btShowConfig);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    outer->addLayout(buttons);

    TimerDevelopers = new QTimer(this);
    TimerDevelopers->setInterval(100);
    connect(TimerDevelopers, &QTimer::timeout, this, [this] { TimerDevelopersTimer(); });
    // The box first shows the About part alone.
    resize(608, sizeHint().height());
}

QString TAboutBox::DataModeText(bool Shared, bool MultiClient, bool SharedMapping)
{
    QString text = Shared ? QStringLiteral("Shared") : QStringLiteral("Per User");
    if (MultiClient)
        text += SharedMapping ? QStringLiteral(", One map for all") : QStringLiteral(", One map per client");
    return text;
}

void TAboutBox::ShowCompany()
{
    QString text = CompanyDisplayName();
    if (CompanySettings::IsQuvo() && TGlobalPermission::IsAdmin())
        text += QStringLiteral(" - ") + Global::ProperCase(QStringLiteral("Administrator"));
    lblCompany->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        lblCompany->setText(QStringLiteral("Company") + QStringLiteral(" : ") + text);
    Global::RefreshActiveForm(false);
}

void TAboutBox::LoadNonReleaseSettings()
{
    cbPemberlo->setChecked(CompanySettings::IsPemberlo());
    cbVantrelGroup->setChecked(CompanySettings::IsVantrelGroup());
    cbWendmoor->setChecked(CompanySettings::IsWendmoor());
    cbQuvo->setChecked(CompanySettings::IsQuvo());
    cbOlvenmarAcceptance->setChecked(ClientFeatures::OlvenmarAcceptance);
    cbClientAcceptance->setChecked(ClientAcceptance);
    cbHorticulture->setChecked(ClientFeatures::ClientFlags().UseHorticulture);
    cbIAR->setChecked(Version::Flags().UseSA);
    int type = -1;
    if (UserCaps::UserIsAdmin())
        type = 0;
    else if (UserCaps::IsReadWriteUser())
        type = 1;
    else if (UserCaps::IsReadOnlyUser())
        type = 2;
    if (type >= 0)
        rgUserType->button(type)->setChecked(true);
}

void TAboutBox::ApplyNonReleaseSettings()
{
    using namespace CompanySettings;
    SetCompanySwitch(csPemberlo, cbPemberlo->isChecked());
    SetCompanySwitch(csVantrelGroup, cbVantrelGroup->isChecked());
    SetCompanySwitch(csWendmoor, cbWendmoor->isChecked());
    SetCompanySwitch(csQuvo, cbQuvo->isChecked());
    ClientFeatures::OlvenmarAcceptance = cbOlvenmarAcceptance->isChecked();
    ClientAcceptance = cbClientAcceptance->isChecked();
    ClientFeatures::ClientFlags().UseHorticulture = cbHorticulture->isChecked();
    Version::Flags().UseSA = cbIAR->isChecked();
    UserCaps::RebuildPermissions(MultiClient::CurrentClientID, MultiClient::GetUserID());
    // Override: keep the switches just set rather than derive them from the business name.
    SetCompanySettings(TSetCompanySettingsOptions{scsoOverride});
    SetProgramOptions(true);
    if (TScafoldForm *form = ScafoldFormInstance())
        form->SetCaption(Global::GetMainFormCaption(true, true));
}

void TAboutBox::TimerDevelopersTimer()
{
    const QString text = laDevelopers->text();
    if (!text.isEmpty())
        laDevelopers->setText(text.mid(1) + text.left(1));
}

void TAboutBox::btShowConfigClick()
{
    const QString trace = dbUtil::DebugLogFileName();
    if (QFileInfo::exists(trace))
        Open(QUrl::fromLocalFile(trace));
}

void TAboutBox::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    TimerDevelopers->start();
}

bool TAboutBox::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonRelease) {
        if (Watched == lblWebLinkAddress || Watched == Image1)
            Open(QUrl(QString::fromLatin1(kWebAddress)));
        else if (Watched == lblEmailLinkAddress)
            Open(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kEmailAddress)));
    }
    return QDialog::eventFilter(Watched, Event);
}

void TAboutBox::keyPressEvent(QKeyEvent *Event)
{
    FormKeyDown(Event->key(), Event->modifiers());
    if (Event->key() == Qt::Key_Escape || Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
        QDialog::keyPressEvent(Event);
}

void TAboutBox::FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    const bool ctrl = Modifiers & Qt::ControlModifier;
    const bool ctrlShift = ctrl && (Modifiers & Qt::ShiftModifier);
    if (ctrlShift && (Key == Qt::Key_F12 || Key == Qt::Key_F11) && DeveloperKeysAllowed()) {
        if (Key == Qt::Key_F12) {
            LoadNonReleaseSettings();
            const bool showing = paNonReleaseSettings->isHidden();
            if (showing) {
                FHeightWithoutPanel = height();
                paNonReleaseSettings->setVisible(true);
                resize(width(), height() + paNonReleaseSettings->sizeHint().height() + layout()->spacing());
            } else {
                paNonReleaseSettings->setVisible(false);
                layout()->activate();
                resize(width(), FHeightWithoutPanel);
            }
        } else {
            const int answer = VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                                          QStringLiteral("\nChange seasons to finacial years?"),
                                                          VekMessage::mkQuestion, VekMessage::taCenter);
            if (answer == VekMessage::mrYes)
                ChangeSeasonsToFinancialYear();
        }
        return;
    }
    if (!TGlobalPermission::IsAdmin())
        return;
    if (ctrlShift) {
        // With Shift held the digit row may report its shifted symbols; both count as the digit.
        static const int shifted[] = {Qt::Key_Exclam, Qt::Key_At,      Qt::Key_NumberSign,
                                      Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_AsciiCircum};
        int digit = 0;
        for (int i = 0; i < 6; ++i)
            if (Key == Qt::Key_1 + i || Key == shifted[i])
                digit = i + 1;
        try {
            if (digit) {
                using namespace CompanySettings;
                // Turning a switch on clears every company switch first; turning it off clears only itself.
                auto toggle = [](bool On, const std::function<void(bool)> &Set) {
                    if (!On)
                        ClearCompanySwitches();
                    Set(!On);
                };
                if (digit == 4)
                    toggle(UseProjects(), [](bool V) { SetUseProjects(V); });
                else if (digit == 6)
                    toggle(IsOrbanvale(), [](bool V) { SetCompanySwitch(csOrbanvale, V); });
                ShowCompany();
                UserCaps::RebuildPermissions(MultiClient::CurrentClientID, MultiClient::GetUserID());
                SetCompanySettings(TSetCompanySettingsOptions{scsoOverride});
                SetProgramOptions(false);
            }
        } catch (...) {
            Global::ResetBusyCursor();
            throw;
        }
        Global::ResetBusyCursor();
        return;
    }
    if (ctrl && Key == Qt::Key_1)
        btShowConfig->show();
}

void ShowAboutBox()
{
    struct TAfter {
        ~TAfter() { Global::RefreshActiveForm(false); }
    } after;
    TAboutBox box;
    box.lProd2->setText(Global::GetClientEditionName());
    box.lRel2->setText(QStringLiteral("7.2.9"));
    box.lBuildDate2->setText(QStringLiteral("9/07/2012"));
    box.lDataMode->setText(
        TAboutBox::DataModeText(Global::SharedData, Version::Flags().UseMultiClient, Global::SharedMapMode()));
    box.ShowCompany();
    box.lblCopyright->setText(QStringLiteral("Copyright \u00a9 Olvenmar Pty Ltd %1").arg(SysUtils::TodayDate().year()));
    if (Registry::Entry<TAboutBoxAnswer>()) {
        box.show();
        Registry::Entry<TAboutBoxAnswer>()(&box);
    } else {
        box.exec();
    }
}

void ChangeSeasonsToFinancialYear()
{
    Global::BeginBusyCursor();
    struct TEnd {
        ~TEnd() { Global::EndBusyCursor(); }
    } end;
    dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"), QStringLiteral("Set [Year] = Year([TheDate]+183)"),
                            QStringList{QStringLiteral("Year"), QStringLiteral("TheDate")}, QVariant(), true, nullptr,
                            QStringLiteral("About.ChangeSeasonsToFinancialYear()"), false, false);
}

void RegisterAboutCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("About1"), [] {
        ShowAboutBox();
        if (TScafoldForm *form = ScafoldFormInstance())
            form->AfterDatasetSwitch(0);
    });
}

} // namespace About
