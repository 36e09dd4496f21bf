#pragma once
// The list group check boxes the three configuration list dialogs share: "all lists" and the five groups, and the
// file choice with its dialog.

#include <QCheckBox>
#include <QString>

class QVBoxLayout;
class QWidget;

struct TListGroups {
    QCheckBox *RestoreAll = nullptr;
    QCheckBox *cbNumericTags = nullptr;
    QCheckBox *cbConsumables = nullptr;
    QCheckBox *cbLivestock = nullptr;
    QCheckBox *cbCrops = nullptr;
    QCheckBox *cbLabTests = nullptr;

    // Adds the boxes to the layout; AllCaption is "Export All Lists" or "Import All Lists".
    void Create(QWidget *Parent, QVBoxLayout *Layout, const QString &AllCaption);
    void SetVisible(bool Visible);
    // The group boxes enabled when "all lists" is unchecked: livestock only with the module, crops and tests only
    // with cropping features when asked.
    void EnableGroups(bool CropFeaturesOnly, bool CropFeatures);
    // "All lists" checked exactly when the diary, consumables, livestock and crops boxes are all checked.
    void FollowGroups();
};

namespace ListGroups {

// The file dialog of a configuration list file: "XML Files|*.XML", "ListData.XML", extension XML; the save dialog
// asks before overwriting, the open dialog takes only existing files. Empty when cancelled.
QString ChooseFile(QWidget *Parent, const QString &ObjectName, bool Save, const QString &Current);

} // namespace ListGroups
