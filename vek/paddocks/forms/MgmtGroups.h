#pragma once
// Management groups: a named set of areas of one season, kept as one PdkGroups row per member area. The dialog
// saves the areas chosen on the wizard's area page as a group (replacing a group of that name), deletes and
// renames the season's groups. Every change is written at once; the caller reloads its groups when told so.

#include "vek/base/widgets/KeyForms.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TAreaList;
class TMultiOutline;
class TovPanel;

// The small base of the group dialogs: a title panel, a prompt with a one-line name box, the groups outline on
// its own panel and the OK, Cancel and Help buttons.
class TGroupBaseForm : public T_KeyForm {
    Q_OBJECT
public:
    explicit TGroupBaseForm(QWidget *Parent = nullptr);

    QLabel *paTitle() const { return FTitle; }
    QLabel *lbPrompt() const { return FPrompt; }
    QLineEdit *GroupName() const { return FGroupName; }
    TMultiOutline *Groups() const { return FGroups; }
    TovPanel *paGroups() const { return FGroupsPanel; }
    QPushButton *OK() const { return FOK; }
    QPushButton *Cancel() const { return FCancel; }
    QPushButton *Help() const { return FHelp; }

private:
    QLabel *FTitle;
    QLabel *FPrompt;
    QLineEdit *FGroupName;
    TovPanel *FGroupsPanel;
    TMultiOutline *FGroups;
    QPushButton *FOK;
    QPushButton *FCancel;
    QPushButton *FHelp;
};

class TPdkGroupsForm : public TGroupBaseForm {
    Q_OBJECT
public:
    // Areas stay the caller's.
    TPdkGroupsForm(TAreaList *Areas, const QString &Season, QWidget *Parent = nullptr);
    ~TPdkGroupsForm() override;

    QLabel *SeasonFilter() const { return FSeasonFilter; }
    QLabel *InfoLabel() const { return FInfoLabel; }
    QPushButton *btDelete() const { return FDelete; }
    QPushButton *btRename() const { return FRename; }
    // Something was saved, deleted or renamed.
    bool Changed() const { return FChanged; }

    // The season's groups into the outline.
    void FillGroups();
    void SetButtons();
    void OKClick();
    void btDeleteClick();
    void btRenameClick();

private:
    void SaveGroup(const QString &Name);
    // The first element of the selected item's path: a member area stands for its group.
    QString SelectedGroup() const;
    void ClearGroups();

    TAreaList *FAreas;
    QString FSeason;
    bool FChanged = false;
    QLabel *FSeasonFilter;
    QLabel *FInfoLabel;
    QPushButton *FDelete;
    QPushButton *FRename;
};

namespace PdkGroups {

// The help context of the dialog.
constexpr int HelpContextGroups = 15010;

// Removes the groups' rows without a name (every season), shows the dialog for the season's groups and returns
// whether any group was saved, deleted or renamed, whichever button closed it.
bool ShowManagementGroups(TAreaList *Areas, const QString &Season);

// "New name for group 'name':", a name of 8 characters or more cut to its first 7 and "...".
QString RenamePrompt(const QString &GroupName);

} // namespace PdkGroups
