#pragma once
// The descriptive fields of a breed value or breed index definition (names, decimals, range, sex, breeds, export
// name, flags, comment), shared by their two editors.

#include "vek/animals/BreedValueObjects.h"
#include "vek/base/widgets/KeyForms.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class TRightEdit;

class TBreedFields : public QWidget {
    Q_OBJECT
public:
    // WithImportCheck: the "Validate on Import" box (breed values only).
    TBreedFields(bool WithImportCheck, QWidget *Parent = nullptr);
    TRightEdit *edtLongName, *edtShortName, *edtRangeFrom, *edtRangeTo, *edtExportName;
    QSpinBox *spnDecimalPlaces;
    QCheckBox *chkApplyRange, *chkCurrent, *chkDeletable, *chkValidateOnImport;
    QComboBox *cbxSex;
    QListWidget *lbxBreeds;
    QPlainTextEdit *mmComment;

    // The stored definition into the fields (sex "M" Male, "F" Female, other Both); the breeds named ticked.
    void Show(const TBVObj &Stored, const QMap<QString, int> &Breeds);
    // The fields into a definition (ID left as it is).
    void StoreTo(TBVObj &Definition) const;
    QList<int> BreedIDs() const;
    double RangeFrom() const;
    double RangeTo() const;
    // The sex letter chosen: "M", "F" or "B".
    QString SexLetter() const;
    // The shared checks: an empty field among long name, short name and the bounds; False after the warning.
    bool FieldsFilled(const QString &Caption);
    // Range To not above Range From: False after the message.
    bool RangeInOrder(const QString &Caption);

private:
    void RangeEnabling();
};

namespace BreedFields {

// The add and edit entries of a definition dialog TForm(Add, Definition): True when saved; an added one's new ID,
// or -1.
template <class TForm> bool Add(int &ID)
{
    TBVObj fresh;
    fresh.BreedValueID = -1;
    TForm form(true, fresh);
    const bool saved = KeyForms::ShowModal(&form) == 1;
    ID = saved ? fresh.BreedValueID : -1;
    return saved;
}
template <class TForm> bool Edit(TBVObj &Definition)
{
    TForm form(false, Definition);
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace BreedFields
