#pragma once
// The mixes dialog: saves the lines of an entry page as a named mix of its activity, and lists the activity's
// saved mixes to rename or delete them.

#include "vek/base/widgets/KeyForms.h"
#include "vek/entry/MixStore.h"

#include <functional>

class QLabel;
class QLineEdit;
class TMixInfo;
class TMultiOutline;

class TMixesForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    // Lines empty: browse mode (no name to type, OK only closes).
    TMixesForm(int ActivityID, const QList<const TMixInfo *> &Lines, int CommonCropID, QWidget *Parent = nullptr);

    QLabel *Prompt;
    QLineEdit *MixName;
    TMultiOutline *moMixes;
    QPushButton *btDelete, *btRename;

    void FillOutline();
    // Save mode: the lines under the typed name, asking before a mix of that name (any case) is replaced.
    void OKClick();
    void DeleteClick();
    void RenameClick();
    // The name of the selected mix, its node selected when a member was; raises without a selection.
    QString SelectedMix();

private:
    int FActivityID;
    int FCommonCropID;
    QList<const TMixInfo *> FLines;
    MixStore::TMixTable FMix;
};

namespace Mixes {

void ShowMixesBrowser(int ActivityID, int CommonCropID = 0);
// True when the user saved; an empty list raises "You have no selected items to save as a Mix!".
bool SaveItemsAsMix(const QList<const TMixInfo *> &Lines, int ActivityID, int CommonCropID = 0);

// The text question of Rename (caption, prompt, value in and out); true on OK. The default is the standard
// input dialog (Registry::Entry<TAskTextHook>() empty).
struct TAskTextHook : std::function<bool(const QString &Caption, const QString &Prompt, QString &Value)> {
    using std::function<bool(const QString &Caption, const QString &Prompt, QString &Value)>::function;
};

} // namespace Mixes
