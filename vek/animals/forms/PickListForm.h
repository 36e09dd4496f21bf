#pragma once
// The pick dialog: choose an un-assigned tag's Visual ID (kind 1) or NLIS ID (kind 2), or any of a list's strings;
// and the check-list dialog built on the same form.

#include "vek/animals/TagList.h"
#include "vek/base/widgets/KeyForms.h"

#include <QStringList>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;
class TStringList;

class TfmPickList : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmPickList(QWidget *Parent = nullptr);

    QLabel *pnlTitle, *lblInstruction, *pnlCount, *pnlSelected;
    QListWidget *lbItems, *clbItems;
    QPushButton *btnOK, *btnCancel, *btnExtra;
    QStatusBar *sbStatus;

    // The dialog's own list: the caller's on opening, reloaded by "Visual ID List...".
    std::unique_ptr<TTagList> List;
    int Kind = 0;

    // Fills the list box by the kind and shows the count.
    void FillItems();
    // Sets the captions, status bar and instruction (the list moves up without one).
    void Prepare(const QString &FormCaption, const QString &Title, const QString &Instruction, bool ShowStatusBar,
                 const QString &OKCaption, QListWidget *Shown);
    void ExtraClick();
    void SelectionChanged();
};

namespace PickListForm {

// The pick dialog. On OK the chosen texts are added to Chosen (single selection: false with none chosen). By OK
// or Cancel, Source becomes the dialog's list (the one reloaded after "Visual ID List...", whose entries then
// belong to the caller).
bool ShowPickList(const QString &FormCaption, const QString &Title, const QString &Instruction, int Kind,
                  bool ShowStatusBar, bool MultiSelect, QStringList &Chosen, std::unique_ptr<TTagList> &Source,
                  const QString &OKCaption);
// The check-list dialog: every string of List, ticked when its object is not null; on OK each object becomes 1 or
// 0 by its tick (as a number, not a pointer to anything) and the answer is True.
bool ShowCheckList(const QString &FormCaption, const QString &Title, const QString &Instruction, int Kind,
                   bool ShowStatusBar, TStringList &List, const QString &OKCaption);

} // namespace PickListForm
