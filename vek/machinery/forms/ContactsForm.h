#pragma once
// The contacts screen: the contacts register edited one contact at a time (a form of its fields on numbered tabs,
// and a list of them), filtered by kind, searched by trading name and sorted; with the right to edit (an
// administrator or a configuration administrator) contacts are added, changed and deleted; notes, the contact
// search, back-dating of labour costs and the alternate contacts are opened from it. The same screen keeps the
// storage locations and harvest destinations (ShowHarvestDestinations), each entry point showing one page.

#include "vek/base/widgets/KeyForms.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QTreeWidget;
class TCheckedComboBox;
class TDBGrid;
class TDataSource;
class TovQuery;
class TovTable;

class TfmInvLists : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmInvLists(QWidget *Parent = nullptr);
    ~TfmInvLists() override;

    // ---- contacts page
    void PrepareContacts(int FilterIndex, bool HideBackdating);
    void LoadContacts();
    // Writes the form's fields into the contact being added or edited and posts it; False (with the message shown)
    // when the rules refuse it.
    bool PostContact();
    void CancelContact();
    void AddContact();
    void DeleteContact();
    bool CanEdit() const { return FCanEdit; }
    // Esc or the close box: a contact being typed is not thrown away without asking.
    void reject() override;
    int CurrentSupplierID() const;
    // The notes editor on the contact's notes and linked documents (posted when the user may edit).
    void EditNotes();
    TovQuery *Contacts() const { return FContacts.get(); }

    // ---- locations page
    void PrepareLocations();
    bool PostLocation();
    void AddLocation();
    void DeleteLocation();
    bool FullLocationMode() const { return FFullMode; }

    QStackedWidget *Pages;
    // contacts
    QComboBox *cbFilter, *cbSort;
    QLineEdit *edSearch;
    QPushButton *btClearSearch, *btAdd, *btDelete, *btPost, *btCancelEdit, *btNotes, *btSearch, *btBackdate,
        *btAlternates, *btClose;
    QTabWidget *pcContacts, *pcDetails;
    TDBGrid *grdContacts;
    QLineEdit *edSupplierNumber, *edSupplier, *edFirstName, *edSurname, *edAccountNumber, *edAddress1, *edAddress2,
        *edAddress3, *edEMail, *edEmail2, *edEmail3, *edABN, *edPhone, *edPhoneExtra, *edMobile, *edFax,
        *edDataAddress, *edHourlyRate, *edExpiry, *edPIC;
    QLabel *lbABN, *lbPIC, *lbHarvestDestination;
    TCheckedComboBox *ccbTypes;
    QCheckBox *cbCurrent, *cbHarvestDestination, *cbCertified, *cbPermanent;
    QListWidget *lbAlternates;
    QTimer *FSearchTimer;
    // locations
    QTreeWidget *olLocations;
    QLineEdit *edDestination;
    QLabel *lbDestination, *lbLocationInfo;
    QCheckBox *cbIsHarvestDest, *cbOnFarm;
    QPushButton *btAddLocation, *btDeleteLocation, *btPostLocation, *btCloseLocations;

private:
    void BuildContactsPage();
    void BuildLocationsPage();
    void ShowContact();
    void ContactEdited();
    void TypesChanged();
    void RefreshKindParts();
    void UpdateButtons();
    void SearchTimerFired();
    bool PostIfEditing();
    void LocateContact(int SupplierID);
    void SearchContacts();
    void SelectAlternates();
    void LoadAlternates();
    void RefreshLocations(int KeepID);
    void ShowLocation();
    void LocationSelected();
    void LocationBoxClicked();

    std::unique_ptr<TovQuery> FContacts;
    std::unique_ptr<TDataSource> FSource;
    bool FCanEdit = false;
    bool FEditing = false, FAppending = false, FShowing = false, FSearchActive = false, FHideBackdating = false;
    int FReturnID = 0;
    // locations
    bool FFullMode = true, FLocationEditing = false, FLocationAppending = false;
    int FLocationID = 0;
};

namespace ContactsForm {
// The contacts page preset to a kind filter (1 to 7; any other opens unfiltered); HideBackdating hides
// "Backdate Costs...".
void ShowContacts(int FilterIndex, bool HideBackdating);
void ShowHarvestDestinations();
} // namespace ContactsForm
