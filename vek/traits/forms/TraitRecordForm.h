#pragma once
// "Trait Record (Single)" / "Trait Record (Multiple)": adds or changes one trait record of one animal from the
// register's two trait pages. The value editor follows the trait's type; the breeding services' filters choose the
// traits offered; an out-of-range value can be changed only by the animal-records administrator.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitRecords.h"

#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TTraitValueEditor;

class TfmTraitEdit : public T_KeyForm {
    Q_OBJECT
public:
    // Kind "Single" or "Multiple"; Record: the record edited, none adds one.
    TfmTraitEdit(int AnimalID, const QString &VisualID, const QString &Kind, std::optional<TTraitRecObj> Record,
                 QWidget *Parent = nullptr);
    QLabel *pnlTitle, *txtVisualID, *lblTransfer, *txtTraitName, *txtTraitType, *lblUnit;
    QDateEdit *edtDate;
    QComboBox *cbxTraitList;
    TTraitValueEditor *Value;
    QPlainTextEdit *mmComment;
    QPushButton *btnFilter, *btnOK, *btnCancel, *btnTraitList;
    QMenu *pmFilter;
    QAction *miShowBP, *miShowLP, *miShowOther;

    // The offered traits again (add mode), the first chosen.
    void LoadTraitList();
    // The chosen trait's editors.
    void ChooseTrait();
    // The checks of OK in their order; True when the dialog may close.
    bool CheckOK();
    // The record as the dialog holds it.
    TTraitRecObj Record() const;
    void Save() const;
    const QList<TTraitObj> &Traits() const { return FTraits; }

private:
    const TTraitObj *Trait() const;
    bool Single() const;
    int FAnimalID;
    QString FVisualID, FKind;
    std::optional<TTraitRecObj> FRecord;
    QList<TTraitObj> FTraits;
    TTraitObj FEdited; // edit mode: the trait's own definition
    QLabel *FValueLabel = nullptr;
};

namespace TraitRecordForm {

bool AddTraitRecord(int AnimalID, const QString &VisualID, const QString &Kind);
bool EditTraitRecord(int AnimalID, const TTraitRecObj &Record, const QString &Kind, const QString &VisualID);

} // namespace TraitRecordForm
