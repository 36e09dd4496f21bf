#pragma once
// The journeys of the livestock pages with individual animals through the program itself: a scripted run of an
// animals program (CopyAnimalsProgram) and tagged ewes placed in the demonstration data's maiden ewes' mob.

#include "tests/vek/support/ProgramRun.h"

// The demonstration data's maiden ewes and their paddock.
constexpr int kMaidenEwes = 1062, kHomePaddock = 2;

// A scripted run of Program on Home in the C locale, without the splash, the start-up's financial update and backup
// questions answered No: the commands, the dialogs' steps and, when VEK_SHOT_DIR is set, the run's screenshots
// named by Shots ("name-%1.png").
inline TRun AnimalJourney(const QString &Home, const QString &Program, const QString &Commands, const QString &Dialogs,
                          const QString &Shots)
{
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    return RunProgram(Home, QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
                      {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                       {QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                       {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs},
                       {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + u'/' + Shots}},
                      Program);
}

// A run from the livestock diary's Add, livestock turned on in the settings first (with the settings dialog's
// Settings steps before its OK), through the wizard's Steps and then the steps of the dialogs that follow.
inline TRun DiaryAddJourney(const QString &Home, const QString &Program, const QString &Settings, const QString &Steps,
                            const QString &Shots)
{
    return AnimalJourney(
        Home, Program, QStringLiteral("Customise,DemoSwitch,LivestockActivitiesDiary1,@LS_DiaryForm: Add"),
        QStringLiteral("MoreGeneralSettingsForm: ") + Settings + QStringLiteral(" btOK; WizardForm: ") + Steps, Shots);
}

// Tagged ewes of the visual IDs, AnimalID 9101 on and nicknamed "Ewe <AnimalID>", standing in the maiden ewes' mob
// and paddock since their placement (its movement and job rows, as the register writes them); the failures of the
// writes, none when all were made.
inline QStringList PlaceMaidenEwes(const QString &Data, const QStringList &VisualIDs)
{
    QStringList failures;
    for (int i = 0; i < VisualIDs.size(); ++i) {
        const QString id = QString::number(9101 + i);
        const QString place = QStringLiteral("%1, %2").arg(kMaidenEwes).arg(kHomePaddock);
        const QString vid = QString(VisualIDs[i]).replace(u'\'', QStringLiteral("''"));
        failures << Rows(Data,
                         QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, MobID, "
                                        "PdkID, Status) VALUES (2, %1, '%2', 'Ewe %1', 'F', %3, 0)")
                             .arg(id, vid, place),
                         true)
                  << Rows(Data,
                          QStringLiteral("INSERT INTO SA_StkdPdks (ClientID, AnimalID, JobNo, TheDate, Sequence, "
                                         "FromMobID, FromPdkID, ToMobID, ToPdkID, OperationID, DateSequence, URI) "
                                         "VALUES (2, %1, -1, 46000, 1, -99, -99, %2, -1, 46000.00000001, 'place%1')")
                              .arg(id, place),
                          true)
                  << Rows(Data,
                          QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, Sequence, TheDate, "
                                         "OperationID, SAID, URI) VALUES (2, %1, -1, 1, 46000, -1, -1, 'jplace%1')")
                              .arg(id),
                          true);
    }
    return failures;
}
