#pragma once
// "Select Alternate Contacts": the contacts that stand in for one main contact, picked from the register's
// available contacts (filtered by kind, searched by the start of the trading name, current ones only when asked)
// into the chosen list; closing asks to save when the chosen list changed.

#include "vek/base/widgets/KeyForms.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class TfrmSupplierAssociates : public T_KeyForm {
    Q_OBJECT
public:
    TfrmSupplierAssociates(int MainID, const QString &Title, QWidget *Parent = nullptr);

    void FillAvailable();
    // The chosen list's IDs in order.
    QList<int> SelectedIDs() const;
    // "&Close": asks when the chosen list differs from the start; True when the dialog may close.
    bool CloseAsked();
    bool Saved() const { return FSaved; }

    QLabel *lbTitle, *lbAvailable, *lbSelected;
    QComboBox *cbFilter;
    QLineEdit *edSearch;
    QCheckBox *cbCurrent;
    QListWidget *lbAvailableList, *lbSelectedList;
    QPushButton *btInclude, *btIncludeAll, *btExclude, *btExcludeAll, *btClose, *btHelp;

protected:
    void closeEvent(QCloseEvent *Event) override;
    // The space bar released on a list acts as that list's move button.
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void reject() override;

private:
    void Move(QListWidget *From, QListWidget *To, bool All);
    void UpdateCaptions();
    void UpdateButtons();

    int FMainID;
    QList<int> FStart;
    QTimer *FSearchTimer;
    bool FSaved = false, FClosing = false;
};

namespace AlternateContactsForm {
// True when changes were saved.
bool ShowAlternateContacts(int MainID, const QString &Title);
} // namespace AlternateContactsForm
