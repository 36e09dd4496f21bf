/*
 * Declares the setup window that keeps treatment activities and supplementary feeding items on
 * separate sets of controls, and the small dialogs around it. The window owns its queries and data
 * sources and hands the queries out as plain pointers. The two linking dialogs are built for one
 * activity and keep the ids they work with in public fields, where a caller can read them. The
 * functions in the namespace at the end take and return plain ids, so calling them needs no form
 * class.
 */
#pragma once
// "Livestock Activities and Treatments...": the treatment activities with the products and application methods each
// uses, and the supplementary feeding items with the feeding methods; with its small dialogs that link a product to
// an activity, keep the master list of methods, add or rename one method, and link a method to an activity.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

// Forward declarations are enough here because the classes appear only as pointers; a source file
// that uses their members has to include the real headers.
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class TDBGrid;
class TDataSource;
class TovQuery;

class TfrmJobsList : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmJobsList(QWidget *Parent = nullptr);
    // The destructor has to be defined in a source file that sees the full query and data source
    // classes, since the unique_ptr members cannot delete a type that is only declared.
    ~TfrmJobsList() override;

    QTabWidget *pcJobs;
    QLabel *stViewOnly;
    // Treatments
    QListWidget *mol;
    QLabel *paActivity;
    TDBGrid *grdProducts, *grdMethods;
    QPushButton *btAddProduct, *btEditProduct, *btRemoveProduct, *btAddMethod, *btRemoveMethod, *btNotes, *btAdd,
        *btTools, *btBrowse;
    QCheckBox *chkCurrentBU;
    QMenu *mnuActivity;
    QAction *actAddActivity, *actEditActivity, *actDeleteActivity, *actMethods;
    // Supplementary feeding
    QListWidget *molSF;
    QLabel *paFeed, *lblKgsPerDay, *lblKgsPerSec;
    QLineEdit *edPurchUnit, *edDoseUnit, *edDate, *edCost, *edKgsPerDay, *edKgsPerSec, *edCACode;
    QTextEdit *memNotesSF;
    TDBGrid *grdFeedMethods;
    QPushButton *btAddFeedMethod, *btRemoveFeedMethod, *btNotesSF, *btAddSF, *btToolsSF, *btBrowseSF;
    QMenu *mnuFeeding;
    QAction *actAddFeed, *actEditFeed, *actDeleteFeed, *actFeedMethods;

    // Editing starts out as refused, so a form whose rights have not been applied yet counts as
    // read only.
    bool CanEdit = false;
    bool Changed = false;
    int FeedingActivityID = 0;

    // The form keeps ownership of these queries: callers must not delete them, and the pointers
    // die with the form.
    TovQuery *qryProducts() const { return FProducts.get(); }
    TovQuery *qryMethods() const { return FMethods.get(); }
    TovQuery *qryFeedMethods() const { return FFeedMethods.get(); }

    // Fills both outlines, shows the first items and applies the rights (the screen's show).
    void Prepare();
    void FillActivities(int SelectID = -1);
    void FillFeedItems(int SelectID = -1);
    int CurrentActivityID() const;
    int CurrentFeedID() const;
    void ShowActivity();
    void ShowFeedItem();

    void AddActivityClick();
    void EditActivityClick();
    void DeleteActivityClick();
    void AddProductClick();
    void EditProductClick();
    void RemoveProductClick();
    void AddMethodClick();
    void RemoveMethodClick();
    void AddFeedClick();
    void EditFeedClick();
    void DeleteFeedClick();
    void AddFeedMethodClick();
    void RemoveFeedMethodClick();
    void MethodsClick();
    // Notes of the tab's product or feeding item.
    void NotesClick(bool Feeding);
    void BrowseClick(bool Feeding);
    void FormClose();

private:
    std::unique_ptr<TovQuery> FProducts, FMethods, FFeedMethods;
    // Members are destroyed in reverse order of declaration, so the data sources go before the
    // queries declared above them. Keep this order.
    std::unique_ptr<TDataSource> FProductsSource, FMethodsSource, FFeedMethodsSource;

    void UpdateControls();
    void UpdateNotesButtons();
    // Step must be a method without parameters that returns nothing, so AddFeedClick fits, while
    // NotesClick and BrowseClick, which take a flag, do not.
    void Guard(const QString &Routine, void (TfrmJobsList::*Step)());
};

class TfrmLSActToConsum : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfrmLSActToConsum(int ActivityId, bool Feeding, QWidget *Parent = nullptr);

    QLabel *paHeading;
    QComboBox *cbProduct;
    QPushButton *btNew;
    int ActivityId;
    bool Feeding;
    int ConId = -1;

    void FillProducts();
    void NewClick();
    void OKClick();
};

class TfrmLSMethod : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmLSMethod(QWidget *Parent = nullptr);

    QTableWidget *grdMethods;
    QPushButton *btAdd, *btEdit, *btDelete, *btClose;

    void OpenList(int MethodId = -1);
    int CurrentMethodId() const;
};

class TfrmLSMethodMaint : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TfrmLSMethodMaint(QWidget *Parent = nullptr);

    QLineEdit *edMethod;
    int MethodId = -1;
    QString OpenedName;

    bool OKCheck();
};

class TfrmLSActMethod : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfrmLSActMethod(int ActivityId, QWidget *Parent = nullptr);

    QLabel *paHeading;
    QComboBox *cbMethod;
    QPushButton *btNew;
    int ActivityId;
    int MethodId = -1;

    void FillMethods();
    void NewClick();
    void OKClick();
};

namespace LSActivitiesSetup {

void ShowLSActivitiesSetup();
int AddTreatmentItem(int ActivityId);
bool RemoveTreatmentItem(int ConId, int ActivityId);
void ShowLSMethods();
int AddLSMethod();
bool EditLSMethod(int MethodId);
bool DeleteLSMethod(int MethodId);
int AddActivityMethod(int ActivityId);
// The activity comes first here but second in RemoveTreatmentItem. Both arguments are plain ints,
// so the compiler does not notice a swap.
bool RemoveActivityMethod(int ActivityId, int MethodId);

} // namespace LSActivitiesSetup
