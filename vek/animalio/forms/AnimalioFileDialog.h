#pragma once
// The file dialogs of the animal file screens: Qt's own dialog, named so that a scripted run can give it its steps
// ("fileNameEdit=... btnAccept").

#include <QString>

namespace AnimalioFileDialog {

struct TChoice {
    QString Title, ObjectName;
    bool Save = false;
    // "Name|pattern|Name|pattern" as the screens write them.
    QString Filter;
    QString DefaultSuffix;
    // Where it opens; the file name's folder when empty.
    QString Folder;
};
// In: the preset file name and filter index (from 1); out: the chosen ones. False when cancelled.
bool Run(const TChoice &Choice, QString &FileName, int &FilterIndex);

} // namespace AnimalioFileDialog
