#include "vek/shell/About.h"

#include "vek/clients/UserCaps.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/Scafold.h"
#include "vek/shell/VekMessage.h"
#include "vek/shell/WinNetUtils.h"

#include <QCheckBox>
#include <QDate>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace About {

bool OlvenmarAcceptance = false;
bool ClientAcceptance = false;

namespace {
const char *const kWebAddress = "https://www.olvenmar.example";
const char *const kEmailAddress = "support@olvenmar.example";
std::function<int()> &SeasonQuestion()
{
    static std::function<int()> ask;
    return ask;
}
QString CompanyDisplayName()
{
    using namespace CompanySettings;
    const struct {
        TCompanySwitch Switch;
        const char *Name;
    } names[] = {{csQuvo, "Quvo"},         {csOrbanvale, "Orbanvale"},        {csQexaril, "Qexaril"},
                 {csPemberlo, "Pemberlo"}, {csWendmoor, "Wendmoor"},          {csVantrelGroup, "Vantrel Group"},
                 {csTolvane, "Tolvane"}};
    for (const auto &n : names)
        if (CompanySwitch(n.Switch))
            return QString::fromLatin1(n.Name);
    return QString();
}
QLabel *Value(QWidget *Parent, bool Bold = true)
{
    auto *l = new QLabel(Parent);
    l->setStyleSheet(Bold ? QStringLiteral("color: navy; font-weight: bold") : QStringLiteral("color: navy"));
    return l;
}
// Developer controls: the maker's network and an administrator both (the domain name alone can be set by anyone).
bool DeveloperKeysAllowed() { return WinNetUtils::IsDeveloperDomain() && TGlobalPermission::IsAdmin(); }
} // namespace

TAboutBox::TAboutBox(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("About"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
    auto *outer = new QVBoxLayout(this);
    auto *about = new QWidget(this);
    auto *grid = new QGridLayout(about);
    int row = 0;
    auto *web = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(kWebAddress)), about);
    auto *mail = new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(QLatin1String(kEmailAddress)), about);
    connect(web, &QLabel::linkActivated, this, [](const QString &) { QDesktopServices::openUrl(QUrl(QLatin1String(kWebAddress))); });
    connect(mail, &QLabel::linkActivated, this,
            [](const QString &) { QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + QLatin1String(kEmailAddress))); });
    grid->addWidget(new QLabel(QStringLiteral("Web :"), about), row, 0);
    grid->addWidget(web, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Email :"), about), row, 0);
    grid->addWidget(mail, row++, 1);
    lblCompany = new QLabel(about);
    lblCompany->hide();
    grid->addWidget(lblCompany, row++, 0, 1, 2);
    lRel2 = Value(about);
    lBuildDate2 = Value(about);
    lDataMode = Value(about);
    lDataMode->setWordWrap(true);
    lProd2 = Value(about);
    lProd2->setWordWrap(true);
    for (auto [caption, value] : {std::pair{"Release : ", lRel2}, std::pair{"Build Date : ", lBuildDate2},
                                  std::pair{"Data Mode :", lDataMode}, std::pair{"Product Information :", lProd2}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), about), row, 0);
        grid->addWidget(value, row++, 1);
    }
    auto *team = new QLabel(QStringLiteral("Development Team: "), about);
    team->setStyleSheet(QStringLiteral("font-weight: bold"));
    laDevelopers = new QLabel(QStringLiteral(" The VEK development team of Olvenmar "), about);
    laDevelopers->setFixedWidth(373);
    grid->addWidget(team, row, 0);
    grid->addWidget(laDevelopers, row++, 1);
    lblCopyright = new QLabel(about);
    lblCopyright->setAlignment(Qt::AlignHCenter);
    grid->addWidget(lblCopyright, row++, 0, 1, 2);
    outer->addWidget(about);

    paNonReleaseSettings = new QWidget(this);
    auto *panel = new QGridLayout(paNonReleaseSettings);
    auto *company = new QGroupBox(QStringLiteral("Company Settings"), paNonReleaseSettings);
    auto *qa = new QGroupBox(QStringLiteral("QA Settings"), paNonReleaseSettings);
    auto *cl = new QVBoxLayout(company);
    auto *ql = new QVBoxLayout(qa);
    for (auto [box, caption] : {std::pair{&cbPemberlo, "Pemberlo"}, std::pair{&cbVantrelGroup, "Vantrel Group"},
                                std::pair{&cbWendmoor, "Wendmoor"}, std::pair{&cbQuvo, "Quvo"}})
        cl->addWidget(*box = new QCheckBox(QString::fromLatin1(caption), company));
    for (auto [box, caption] : {std::pair{&cbOlvenmarAcceptance, "Olvenmar Acceptance"},
                                std::pair{&cbClientAcceptance, "Client Acceptance"}})
        ql->addWidget(*box = new QCheckBox(QString::fromLatin1(caption), qa));
    auto *apply = new QPushButton(QStringLiteral("&Apply"), paNonReleaseSettings);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyNonReleaseSettings(); });
    panel->addWidget(company, 0, 0);
    panel->addWidget(qa, 0, 1);
    panel->addWidget(apply, 1, 1);
    paNonReleaseSettings->hide();
    outer->addWidget(paNonReleaseSettings);

    auto *buttons = new QHBoxLayout;
    btShowConfig = new QPushButton(QStringLiteral("Config"), this);
    btShowConfig->hide();
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(btShowConfig);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    outer->addLayout(buttons);

    TimerDevelopers = new QTimer(this);
    TimerDevelopers->setInterval(100);
    connect(TimerDevelopers, &QTimer::timeout, this, [this] { TimerDevelopersTimer(); });

    lRel2->setText(QStringLiteral("7.2.9"));
    lBuildDate2->setText(QStringLiteral("9/07/2012"));
    lblCopyright->setText(QStringLiteral("Copyright \u00a9 Olvenmar %1").arg(QDate::currentDate().year()));
    ShowCompany();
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
        text += QStringLiteral(" - ") + ProperCase(QStringLiteral("Administrator"));
    lblCompany->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        lblCompany->setText(QStringLiteral("Company") + QStringLiteral(" : ") + text);
}

void TAboutBox::LoadNonReleaseSettings()
{
    cbPemberlo->setChecked(CompanySettings::IsPemberlo());
    cbVantrelGroup->setChecked(CompanySettings::IsVantrelGroup());
    cbWendmoor->setChecked(CompanySettings::IsWendmoor());
    cbQuvo->setChecked(CompanySettings::IsQuvo());
    cbOlvenmarAcceptance->setChecked(OlvenmarAcceptance);
    cbClientAcceptance->setChecked(ClientAcceptance);
}

void TAboutBox::ApplyNonReleaseSettings()
{
    using namespace CompanySettings;
    SetCompanySwitch(csPemberlo, cbPemberlo->isChecked());
    SetCompanySwitch(csVantrelGroup, cbVantrelGroup->isChecked());
    SetCompanySwitch(csWendmoor, cbWendmoor->isChecked());
    SetCompanySwitch(csQuvo, cbQuvo->isChecked());
    OlvenmarAcceptance = cbOlvenmarAcceptance->isChecked();
    ClientAcceptance = cbClientAcceptance->isChecked();
    UserCaps::RebuildPermissions(0, 0);
    SetCompanySettings(TSetCompanySettingsOptions{scsoOverride});
}

void TAboutBox::TimerDevelopersTimer()
{
    const QString text = laDevelopers->text();
    if (!text.isEmpty())
        laDevelopers->setText(text.mid(1) + text.left(1));
}

void TAboutBox::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    TimerDevelopers->start();
}

void TAboutBox::keyPressEvent(QKeyEvent *Event)
{
    const auto mods = Event->modifiers();
    const bool ctrlShift = (mods & Qt::ControlModifier) && (mods & Qt::ShiftModifier);
    if (ctrlShift && (Event->key() == Qt::Key_F12 || Event->key() == Qt::Key_F11) && DeveloperKeysAllowed()) {
        if (Event->key() == Qt::Key_F12) {
            LoadNonReleaseSettings();
            paNonReleaseSettings->setVisible(paNonReleaseSettings->isHidden());
            adjustSize();
        } else {
            const int answer = SeasonQuestion() ? SeasonQuestion()()
                                                : AskYesNoCancel(windowTitle(), QStringLiteral("Confirmation"),
                                                                 QStringLiteral("\nChange seasons to finacial years?"), 4, 2);
            if (answer == 6)
                ChangeSeasonsToFinancialYear();
        }
        return;
    }
    if (!TGlobalPermission::IsAdmin())
        return QDialog::keyPressEvent(Event);
    if (ctrlShift) {
        // Shift changes the key code of digits on most layouts; the native virtual key is not portable, so
        // the digit row is taken from the scan-independent key of the unshifted symbol as well.
        static const int shifted[] = {Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign, Qt::Key_Dollar, Qt::Key_Percent,
                                      Qt::Key_AsciiCircum};
        int digit = 0;
        for (int i = 0; i < 6; ++i)
            if (Event->key() == Qt::Key_1 + i || Event->key() == shifted[i])
                digit = i + 1;
        if (digit) {
            using namespace CompanySettings;
            auto toggle = [](bool On, auto Set) {
                if (!On)
                    ClearCompanySwitches();
                Set(!On);
            };
            if (digit == 4)
                toggle(UseProjects(), [](bool V) { SetUseProjects(V); });
            else if (digit == 6)
                toggle(IsOrbanvale(), [](bool V) { SetCompanySwitch(csOrbanvale, V); });
            ShowCompany();
        }
        ResetBusyCursor();
        return;
    }
    if ((mods & Qt::ControlModifier) && Event->key() == Qt::Key_1) {
        btShowConfig->show();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void ShowAboutBox()
{
    TAboutBox box;
    box.lProd2->setText(GetClientEditionName());
    box.lDataMode->setText(TAboutBox::DataModeText(true, Version::Flags().UseMultiClient, SharedMapMode()));
    box.exec();
    RefreshActiveForm(false);
}

void ChangeSeasonsToFinancialYear()
{
    BeginBusyCursor();
    struct TEnd {
        ~TEnd() { EndBusyCursor(); }
    } end;
    // Dates are kept as ISO texts: the season year is the year of the date moved on by 183 days.
    SQLOperateOnAll(QStringLiteral("UPDATE"),
                    QStringLiteral("SET [Year] = CAST(strftime('%Y', [TheDate], '+183 days') AS INTEGER)"),
                    QStringList{QStringLiteral("Year"), QStringLiteral("TheDate")}, QVariant(), true, nullptr,
                    QStringLiteral("About.ChangeSeasonsToFinancialYear()"), false, false);
}

void SetSeasonChangeQuestion(std::function<int()> Ask) { SeasonQuestion() = std::move(Ask); }

void RegisterAboutCommands() { Scafold::RegisterMenuCommand(QStringLiteral("About1"), ShowAboutBox); }

} // namespace About
