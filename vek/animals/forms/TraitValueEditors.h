#pragma once
// The editor of a trait value by the trait's type: a number edit with the trait's decimals, a text edit, the list
// items' drop-down, a yes/no box or a date edit. One of them is shown at a time; the record editors, group entry
// and bulk add share it.

#include "vek/animals/TraitObjects.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class TRightEdit;

namespace TraitValueEditors {
// The list items of a ListItem text: cut at each comma, a last piece without its comma is an item too.
QStringList ListChoices(const QString &ListItem);
// A date edit as the editors show dates (day first, a calendar drop-down); a two-digit year typed is read in the
// hundred years from 1950.
QDateEdit *NewDateEdit(QWidget *Parent);
} // namespace TraitValueEditors

class QLabel;
// A form row's caption whose accelerator moves to the control (for rows that hold a layout).
QLabel *BuddyLabel(const QString &Caption, QWidget *Buddy, QWidget *Parent);

class TTraitValueEditor : public QWidget {
    Q_OBJECT
public:
    explicit TTraitValueEditor(QWidget *Parent = nullptr);
    TRightEdit *edtValue;
    QComboBox *cbxValue;
    QCheckBox *chbxValue;
    QDateEdit *edtDateValue;

    // Shows the editor of the trait's type, at its starting value: a number the range's lower bound (0 without a
    // range) with the trait's decimals, an empty text, the first list item, unticked, today.
    void SetUp(const TTraitObj &Trait);
    // The editor shown.
    QWidget *Current() const;
    quint8 TraitType() const { return FType; }
    // The record's value into the editor (a list text not among the items chooses none).
    void Show(const TTraitRecObj &Record);
    // The editor's value into the record's value column of its type.
    void StoreTo(TTraitRecObj &Record) const;
    double Number() const;

private:
    quint8 FType = 0;
};
