#include "vek/reports/forms/PdkRexOptions.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Screens.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/JobMapAreas.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/reports/forms/RecommendationReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

struct TOption {
    const char *name, *caption, *key;
    bool fallback;
};
const TOption Options[] = {
    {"cbxActives", "Display Chemical Active Ingredients?", "RepPdkRexActives", false},
    {"cbxTotalWater", "Display Total Water Required?", "RepPdkRexTotalWater", false},
    {"cbxChemTargets", "Display Chemical Targets? ", "RepPdkRexChemTargets", false},
    {"cbxContactInfo", "Display Client Contact Details?", "RepPdkRexConatctInfo", true},
    {"cbxTimingInfo", "Display Job Timing Information?", "RepPdkRexTimingInfo", true},
    {"cbxReportLogo", "Display  Report Logo?", "RepPdkRexReportLogo", true}};

// The program's report logo switched for one report, in memory only, and put back however the report ends.
class TReportLogoScope {
public:
    explicit TReportLogoScope(bool On) : FSaved(ProgramOptions::Flags().ReportLogo)
    {
        ProgramOptions::Flags().ReportLogo = On;
    }
    ~TReportLogoScope() { ProgramOptions::Flags().ReportLogo = FSaved; }
    TReportLogoScope(const TReportLogoScope &) = delete;
    TReportLogoScope &operator=(const TReportLogoScope &) = delete;

private:
    bool FSaved;
};

} // namespace

Trep_PdkRexForm::Trep_PdkRexForm(int JobNo_, QWidget *Parent) : QDialog(Parent), JobNo(JobNo_)
{
    setObjectName(QStringLiteral("rep_PdkRexForm"));
    setWindowTitle(QStringLiteral("Report Options..."));
    auto *layout = new QVBoxLayout(this);
    auto *chemicals = new QGroupBox(QStringLiteral("Chemical Application Options"), this);
    auto *general = new QGroupBox(QStringLiteral("General Options"), this);
    auto *chemLayout = new QVBoxLayout(chemicals);
    auto *generalLayout = new QVBoxLayout(general);
    QCheckBox **boxes[] = {&cbxActives, &cbxTotalWater, &cbxChemTargets, &cbxContactInfo, &cbxTimingInfo, &cbxReportLogo};
    for (int i = 0; i < 6; ++i) {
        auto *box = new QCheckBox(QLatin1String(Options[i].caption), i < 3 ? chemicals : general);
        box->setObjectName(QLatin1String(Options[i].name));
        (i < 3 ? chemLayout : generalLayout)->addWidget(box);
        *boxes[i] = box;
    }
    layout->addWidget(chemicals);
    layout->addWidget(general);
    auto *buttons = new QHBoxLayout;
    btDoIt = new QPushButton(QStringLiteral("&Generate Report"), this);
    btnMap = new QPushButton(QStringLiteral("Generate &Map"), this);
    btnMap->setVisible(false);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch(1);
    for (QPushButton *b : {btDoIt, btnMap, btnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    btDoIt->setObjectName(QStringLiteral("btDoIt"));
    btnMap->setObjectName(QStringLiteral("btnMap"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btDoIt, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btDoItClick(); }); });
    connect(btnMap, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnMapClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void Trep_PdkRexForm::LoadOptions()
{
    QCheckBox *boxes[] = {cbxActives, cbxTotalWater, cbxChemTargets, cbxContactInfo, cbxTimingInfo, cbxReportLogo};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setChecked(ConfigFiler::GetConfigBoolean(2, QLatin1String(Options[i].key), Options[i].fallback));
    cbxReportLogo->setEnabled(ProgramOptions::Flags().ReportLogo);
}

void Trep_PdkRexForm::SaveOptions()
{
    const QCheckBox *boxes[] = {cbxActives, cbxTotalWater, cbxChemTargets, cbxContactInfo, cbxTimingInfo, cbxReportLogo};
    for (int i = 0; i < 6; ++i)
        ConfigFiler::SetConfigBoolean(2, QLatin1String(Options[i].key), boxes[i]->isChecked());
}

void Trep_PdkRexForm::btDoItClick()
{
    SaveOptions();
    const TReportLogoScope logo(cbxReportLogo->isChecked());
    PdkRexOptions::Preview()(JobNo, QString(), cbxChemTargets->isChecked(), cbxTimingInfo->isChecked(),
                             cbxReportLogo->isChecked(), cbxContactInfo->isChecked(), cbxActives->isChecked(),
                             cbxTotalWater->isChecked());
}

void Trep_PdkRexForm::btnMapClick()
{
    // The recommendation's first record: its table, date and recommendation name make the map's subtitle.
    for (const QString &table : PadGlobals::CroppingRecordTables()) {
        auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT TheDate, PABRID FROM %1 WHERE JobNo = :J").arg(table),
                                        {{QStringLiteral("J"), JobNo}});
        if (q->IsEmpty())
            continue;
        const QString name = PABR::GetPABRValue(QStringLiteral("PABRName"),
                                                PABR::BuildPABRIDWhere(q->Field(1)->AsInteger()), QString(), true)
                                 .toString();
        ScafoldCommands::OpenScreenFor(
            QStringLiteral("Map Report"), ScafoldCommands::Screen<"ShowJobMapReport">(),
            {table, FarmMap::JobMapReportSubtitle(9, q->Field(0)->AsFloat(), name, SysUtils::Date()), JobNo, -1},
            QStringLiteral("Trep_PdkRexForm.btnMapClick()"));
        return;
    }
}

namespace PdkRexOptions {

TPreview &Preview()
{
    static TPreview preview = RecommendationReport::PreviewRecommendationReport;
    return preview;
}

void ShowRecommendationReportOptions(int JobNo)
{
    if (JobNo <= 0)
        return;
    Trep_PdkRexForm form(JobNo, QApplication::activeWindow());
    form.LoadOptions();
    form.btnMap->setVisible(true);
    form.exec();
}

} // namespace PdkRexOptions
