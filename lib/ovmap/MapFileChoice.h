#pragma once
// The file and folder choices of the map's import and export windows, through one seam: the Qt dialogs (starting
// in "MA_LastPath" and keeping the chosen folder there), or the answers a test or a scripted run gives.

#include <QString>
#include <QStringList>

#include <functional>

namespace MapFileChoice {

enum TChoiceKind { ckOpen, ckOpenMany, ckSave, ckFolder };

struct TFileChoice {
    TChoiceKind Kind = ckOpen;
    QString Title;
    // "Name|*.ext|..." filters.
    QString Filter;
    QString DefaultExt;
    // The file or folder offered first.
    QString Start;
    // The answer, and the filter entry last chosen (1 for the first; 0 when not known).
    QStringList Files;
    int FilterIndex = 0;
};

// Empty: the Qt dialogs.
void SetChooser(std::function<bool(TFileChoice &Choice)> Chooser);
// True with Choice.Files set when the user chose.
bool Choose(TFileChoice &Choice);

} // namespace MapFileChoice
