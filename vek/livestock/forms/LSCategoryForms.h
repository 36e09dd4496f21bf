#pragma once
// The category dialog (new or modify; it writes its row itself) and the sub-category dialog (it only returns what
// was typed; its caller writes the row), with the checks of their OK buttons.

#include "vek/livestock/LSLookups.h"
#include "vek/livestock/forms/LSDialogBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QSpinBox;
class TRightEdit;

class TNewCatFrm : public TLSDialog {
public:
    explicit TNewCatFrm(QWidget *Parent = nullptr);

    TRightEdit *eCategory, *eMale, *eFemale, *eNeuter;
    QSpinBox *Gestation;
    QComboBox *CatNo, *LSType;
    QLabel *laUnits;
    // The values of the controls this dialog never shows (code, sub code, short name, unit rating and the six
    // flags): a new category's defaults, or those read from the modified row.
    LSLookups::TCategoryRecord Hidden;
    bool Loading = true;

    void LSTypeChange();
    // The checks of OK; closes with OK when they pass.
    void OK_BtnClick();
    // The row of the controls' values (number 1 when the list holds none).
    LSLookups::TCategoryRecord Record() const;
};

struct TSubCategoryValues {
    LSLookups::TSubCategoryRecord Record;
    QString Category;
};

class TAddNewSubCatFrm : public TLSDialog {
public:
    TAddNewSubCatFrm(int CatID, const QString &Category, QWidget *Parent = nullptr);

    TRightEdit *eName, *eCode, *edtYears, *ShortName;
    QLabel *stCategory, *laYears, *laShortName;
    QCheckBox *cbOmitFirstYear, *cbSexMales, *cbIsABreeder;
    int CatID;
    // Market, days on feed and ADG: carried, never shown.
    QString Market;
    int DaysOnFeed = 0;
    double ADG = 0;

    void Load(const LSLookups::TSubCategoryRecord &Record);
    LSLookups::TSubCategoryRecord Record() const;
    void Edit4Change();
    void Ok_BtnClick();
};

namespace LSCategoryForms {

// The modal run of the dialogs (KeyForms' runner by default); tests answer for the user.
int RunModal(QDialog *Form);

// A new category: its name and number on OK. False with every number in use (after the note), or on Cancel.
bool ShowNewCategoryDialog(QString &Category, int &CatID, int Ignored);
// Modifies the category of CatID; raises when it does not exist. True on OK.
bool ShowModifyCategoryDialog(int CatID);
// A new sub-category of the named category: the values typed on OK; writes nothing.
bool ShowNewSubCategoryDialog(const QString &Category, LSLookups::TSubCategoryRecord &Record);
// A new sub-category of the category typed and written (offered to the other herds in the client-company mode):
// its code in Code. False on Cancel.
bool AddNewSubCategory(const QString &Category, int CatID, QString &Code);
// The sub-category dialog prefilled (name also as its default text), captioned Caption. Breeding Female is kept
// false outside the client-company mode. True on OK with the values.
bool EditSubCategory(const QString &Caption, int CatID, const QString &Category, LSLookups::TSubCategoryRecord &Record);

} // namespace LSCategoryForms
