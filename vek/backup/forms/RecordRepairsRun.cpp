#include "vek/backup/forms/RecordRepairsRun.h"

#include "vek/backup/RecordRepairs.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/records/PadGlobals.h"

#include <QScopeGuard>

namespace DataMaintenance {

namespace {

void FixInvalidLabourCosts()
{
    const QString title = QString::fromLatin1(RecordRepairs::kLabourTitle);
    if (VekMessage::AskYesNoNoDefault(title, QStringLiteral("Confirmation"),
                                      title + QStringLiteral("\n\nThis process will attempt to correct records labour "
                                                             "cost discrepancies. \n\n") +
                                          QStringLiteral("Do you wish to proceed?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    int fixed = 0;
    QStringList affected;
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] {
            Global::ResetBusyCursor();
            dbUtil::HideStatusBarProgress();
        });
        try {
            RecordRepairs::FixLabourCosts(fixed, affected);
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), title);
            fixed = 0;
        }
    }
    try {
        RecalculateAffected(affected);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), title);
    }
    VekMessage::ShowMessageBox(title, QStringLiteral("Please Note"),
                               QStringLiteral("Process Complete") + QStringLiteral("\n\n") + QString::number(fixed) +
                                   QStringLiteral(" records were fixed."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

void FixInvalidCropCodes()
{
    const QString title = QString::fromLatin1(RecordRepairs::kCropCodeTitle);
    if (VekMessage::AskYesNoNoDefault(
            title, QStringLiteral("Confirmation"),
            title + QStringLiteral("\n\nThis process will attempt to correct records with invalid cropcodes in Cropping "
                                   "Tables. Any records that cannot be matched to an existing crop or perennial will "
                                   "be reset back to the Paddock (#).\n\n") +
                QStringLiteral("Do you wish to proceed?"),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    int fixed = 0, reset = 0;
    QStringList affected;
    {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] {
            Global::ResetBusyCursor();
            dbUtil::HideStatusBarProgress();
        });
        try {
            RecordRepairs::FixInvalidCropCodes(fixed, reset, affected);
        } catch (...) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), title);
        }
    }
    try {
        RecalculateAffected(affected);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), title);
    }
    VekMessage::ShowMessageBox(title, QStringLiteral("Please Note"),
                               QStringLiteral("Process Complete") + QStringLiteral("\n\n") + QString::number(fixed) +
                                   QStringLiteral(" records were fixed.") + QStringLiteral("\n\n") +
                                   QString::number(reset) + QStringLiteral(" records were reset to Paddock."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

} // namespace

void RecalculateAffected(const QStringList &Affected)
{
    const auto none = qScopeGuard([] { PadGlobals::SetBudgetMode(false, -999); });
    auto &services = Registry::Entry<RecDeleteServices::TServices>();
    for (const QString &key : Affected) {
        const RecordRepairs::TAffected a = RecordRepairs::SplitAffectedKey(key);
        PadGlobals::SetBudgetMode(a.PABRType == 3, a.PABRType == 3 ? a.PABRID : -999);
        if (services.CalculateTotalsForPaddockYear)
            services.CalculateTotalsForPaddockYear(a.PdkID, a.Year, false);
    }
}

bool RunRepair(int Mode)
{
    switch (Mode) {
    case 3:
        RecordRepairs::FixP2PLivestockDuplicates();
        return true;
    case 5:
        FixInvalidCropCodes();
        return true;
    case 6:
        FixInvalidLabourCosts();
        return true;
    default:
        return false;
    }
}

} // namespace DataMaintenance
