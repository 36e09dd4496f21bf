#pragma once
// One dialog, two uses: "Livestock Mobs Notes" (the notes of each mob, read and edited; saved when the notes lose
// the focus and when the dialog closes) and "Select Mob Codes to Filter Diary" (the mobs whose records alone the
// diary shows, written to the user's mob filter table on OK).

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTreeWidget;

class TMemoEditForm1 : public QDialog {
public:
    TMemoEditForm1(bool FilterMode, QWidget *Parent = nullptr);

    QTreeWidget *MobsMO;
    QPlainTextEdit *Memo;
    QSplitter *spl;
    QLabel *Panel1, *stOnlyView;
    QCheckBox *cbShowRedundantMobs;
    QPushButton *btOK, *btCancel, *btAll, *btHelp;

    bool FilterMode;
    int CurrentMobID = -1;
    QStringList ChosenMobs, InitialMobs;
    bool ExcludeAgisted = false, AllowRedundant = false;

    void FillOutline();
    // Notes mode: the mob's notes into the memo (saving those of the mob left).
    void MobsMOSelect();
    void SaveNotes();
    bool SelectMob(int MobID);
    // Filter mode: the chosen mobs from the selection.
    void CollectChosen();
    void NoneClick();
    void AllClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void done(int Result) override;
};

namespace LSMobNotesForm {
void ShowMobNotes(bool ReadOnly);
// The notes dialog opened at one mob.
void EditNotesOfMob(int MobID, bool ReadOnly);
// True on OK with MobList holding the chosen MobIDs (the user's MobIDFilter rewritten); MobList unchanged otherwise.
bool SelectMobCodesFilter(QStringList &MobList, bool AllowRedundant, bool ExcludeAgisted);
} // namespace LSMobNotesForm
