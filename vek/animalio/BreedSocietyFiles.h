#pragma once
// The breed society's weight files (New Zealand breed society and BreedPlan Australia): the fixed-width writing and
// reading rule, the weight record line, the user's choice of the traits that hold the four scan measurements, and
// the import of a weight file into the weights, scan traits, performance groups and fates of the animals found by
// their breed society ID. Each record is stored in a transaction of its own: a record that fails leaves none of
// its rows, and the records before it stay.

#include "platform/rtl/SysUtils.h"
#include "vek/animalio/BreedPlanFiles.h"
#include "vek/animals/ImportEventLog.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace BreedSocietyFiles {

// "NZ Breed Society" for a New Zealand client, else "BreedPlan Australia".
QString SocietyName();

// The weight record line: 14 columns, 92 characters.
const TTraitLayout &WeightRecordLayout();
// A value written into its column: padded to the data length (on the right when left-justified, else on the left)
// and cut to it, then blanks up to the slot; an empty value gives blanks.
QString WriteColumn(const QString &Value, const TTraitInfoRec &Column, QChar Pad = u' ');
QString WriteLine(const QStringList &Values, const TTraitLayout &Layout);
// The data length of each slot, trimmed; a short line gives empty trailing fields.
QStringList ReadLine(const QString &Line, const TTraitLayout &Layout);

// The traits chosen for the scrotal circumference, the P8 rump fat, the 12th-rib fat and the eye muscle area (-1
// for none), remembered per user.
enum TMeasure : int { msScrotal = 0, msRumpFat, msRibFat, msEyeMuscle };
using TTraitChoices = std::array<int, 4>;
const QStringList &ChoiceSettings();
const QStringList &MeasureCaptions();
TTraitChoices LoadTraitChoices();
void SaveTraitChoices(const TTraitChoices &Choices);
// The measurement other than Measure whose choice is the trait, in the order of the measurements; -1 when none.
int ChoiceClash(const TTraitChoices &Choices, int Measure, int TraitID);

enum TReadStatus : int { rsRead = 0, rsEmpty, rsWrongFormat };
struct TReadOutcome {
    TReadStatus Status = rsRead;
    QString Message; // with the file name as typed
};
// The lines, each beginning with "K" or "k", sorted by their text without regard to case.
TReadOutcome CheckLines(QStringList &Lines, const QString &FileName);

struct TCounts {
    int WeightsUpdated = 0, WeightsAdded = 0, TraitsUpdated = 0, TraitsAdded = 0, PerformanceUpdated = 0,
        PerformanceAdded = 0, FatesUpdated = 0;
};

// Stores the records of the sorted lines with the chosen traits, logging into Log; the closing blocks of the log
// are written also when a failure escapes (it then goes on to the caller). Step follows the lines.
TCounts ImportWeightLines(const QStringList &Lines, const TTraitChoices &Choices, TImportEventLog &Log,
                          const std::function<void(int Maximum)> &Start = {}, const std::function<void()> &Step = {});

// "ImportEventLog.txt" in the user's program folder.
QString EventLogFile();

} // namespace BreedSocietyFiles
