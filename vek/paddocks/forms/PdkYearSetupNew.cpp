#include "vek/paddocks/forms/PdkYearSetupNew.h"

#include "vek/paddocks/PaddockSeasons.h"

#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace {

// The texts say "Paddock/Season" whatever the user's paddock word.
const QString PaddockSeason = QStringLiteral("Paddock") + QStringLiteral("/") + QStringLiteral("Season");

const TAreaInfo *AreaAt(const QComboBox *Combo, int Index)
{
    return Index < 0 ? nullptr : static_cast<const TAreaInfo *>(Global::ItemObject(Combo, Index));
}

} // namespace

TPdkYearSetupNewForm::TPdkYearSetupNewForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("PdkYearSetupNewForm"));
    setWindowTitle(QStringLiteral("Create Paddock/Season Record..."));
    SetHelpContext(9506);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    FTitle = new QLabel(QStringLiteral("New Paddock/Season"), body);
    FTitle->setObjectName(QStringLiteral("paTitle"));
    QFont bold = FTitle->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    FTitle->setFont(bold);
    layout->addWidget(FTitle);
    auto *form = new QFormLayout;
    FSeason = new QSpinBox(body);
    FSeason->setObjectName(QStringLiteral("edSeason"));
    FSeason->setRange(1900, 3000);
    form->addRow(QStringLiteral("Season :"), FSeason);
    FPaddocks = new QComboBox(body);
    FPaddocks->setObjectName(QStringLiteral("cbPaddocks"));
    FPaddocks->setMinimumWidth(260);
    form->addRow(QStringLiteral("Farm/Paddock :"), FPaddocks);
    layout->addLayout(form);
    layout->addStretch();
    body->setGeometry(0, 0, 435, 150);
    resize(435, 190);
    // OK writes first and may keep the dialog open.
    QObject::disconnect(btOK(), &QPushButton::clicked, this, nullptr);
    QObject::disconnect(btHelp(), &QPushButton::clicked, this, nullptr);
    QObject::connect(btOK(), &QPushButton::clicked, this, [this] { OKClick(); });
    QObject::connect(btHelp(), &QPushButton::clicked, this, [this] { HelpClick(); });
}

TPdkYearSetupNewForm::~TPdkYearSetupNewForm()
{
    dBLists::FreeAreaInfoObjects(FPaddocks);
}

bool TPdkYearSetupNewForm::Prepare(int FarmID, int PdkID, const QString &Season)
{
    bool isNumber = false;
    const int season = Season.trimmed().toInt(&isNumber);
    FSeason->setValue(isNumber ? season : SysUtils::TodayDate().year());
    dBLists::FillFarmsAndPaddocks(FPaddocks, dBLists::fpFarmPdkTexts, 0, QString());
    // Sorted by the text shown; the area objects move with their items.
    FPaddocks->model()->sort(0);
    if (FPaddocks->count() == 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please configure at least one %1 via the Configuration menu "
                                                  "before proceeding.")
                                       .arg(PaddockSeason),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    int index = 0;
    for (int i = 0; i < FPaddocks->count(); ++i) {
        const TAreaInfo *area = AreaAt(FPaddocks, i);
        if (area && area->PdkID == PdkID && area->FarmID == FarmID) {
            index = i;
            break;
        }
    }
    FPaddocks->setCurrentIndex(index);
    return true;
}

void TPdkYearSetupNewForm::OKClick()
{
    const TAreaInfo *area = AreaAt(FPaddocks, FPaddocks->currentIndex());
    if (!area)
        return;
    const QString season = QString::number(FSeason->value());
    if (!PdkYearSetupNew::AddPaddockSeason(area->FarmID, area->PdkID, season)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("%1 \"%2\" already exists").arg(PaddockSeason, FPaddocks->currentText() +
                                                                                                 QStringLiteral(" - ") +
                                                                                                 season) +
                                       QStringLiteral("\n\n") +
                                       QStringLiteral("Please specify another %1 before proceeding.")
                                           .arg(QStringLiteral("Paddock/Season")),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    FFarmID = area->FarmID;
    FPdkID = area->PdkID;
    FChosenSeason = season;
    done(QDialog::Accepted);
}

void TPdkYearSetupNewForm::HelpClick()
{
    Global::ShowHelpContext(HelpContext());
}

namespace PdkYearSetupNew {

bool ShowNewPaddockSeason(int &FarmID, int &PdkID, QString &Season)
{
    TPdkYearSetupNewForm form;
    if (!form.Prepare(FarmID, PdkID, Season))
        return false;
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    FarmID = form.ChosenFarmID();
    PdkID = form.ChosenPdkID();
    Season = form.ChosenSeason();
    return true;
}

} // namespace PdkYearSetupNew
