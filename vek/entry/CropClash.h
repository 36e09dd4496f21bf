#pragma once
// "Existing Crop...": asked when a sowing goes onto a paddock whose season already has crops. The user says what
// the new sowing is: another main crop, a re-seeding or under-sowing of one of the crops listed, a wrong choice of
// areas, or (for plantings covering the paddock) the replacement of the existing crop.
//
// The question's data lives here; its dialog is the entry panels' (TCropClashForm), which fills TCropClashQuestion
// when the panels register. Without it nobody can answer and the question declines (ecCheckAreas).

#include <QList>
#include <QString>

#include <functional>

// The answers.
enum TExistingCropChoice : int {
    ecAnotherMainCrop = 0,
    ecReSeeding = 1,        // the chosen crop's code is handed back
    ecCheckAreas = 2,       // also Cancel and the close box
    ecReplacePerennial = 3, // an annual replaces the existing perennial
    ecReplaceWithPerennial = 4,
};

namespace CropClash {

// One crop of the season as the question lists it: its display text and its crop code's letter.
struct TExistingCrop {
    QString Display;
    QChar Code;
};

// The arable area of the paddock; -1 unless exactly one paddock row is found.
double GetPaddockAArea(int PdkID);
// Both areas cover at least nine tenths of the paddock's arable area (AArea above 0).
bool AreasCoverPaddock(double ExistingArea, double NewArea, double AArea);
// The crops of the paddock's season (the budget's in budget mode), in the order of the season's rows.
QList<TExistingCrop> ExistingCrops(int PdkID, const QString &Year);
// The existing planting ends with the season before Year.
void RetirePlanting(int PerennialAutoRecID, const QString &Year);

// The dialog that asks; the answer as ShowExistingCropDialogEx returns it.
struct TCropClashQuestion {
    std::function<int(const QString &Caption, int PdkID, int ExistingCropID, int NewCropID, int PerennialAutoRecID,
                      double ExistingArea, double NewArea, const QString &Year, QString &CropCode)>
        Ask;
};

// The full question; returns the choice and, for a re-seeding, the chosen crop's code in CropCode.
int ShowExistingCropDialogEx(const QString &Caption, int PdkID, int ExistingCropID, int NewCropID,
                             int PerennialAutoRecID, double ExistingArea, double NewArea, const QString &Year,
                             QString &CropCode);
// The question without crops or areas, so no replacement is offered.
int ShowExistingCropDialog(const QString &Caption, int PdkID, const QString &Year, QString &CropCode);

} // namespace CropClash
