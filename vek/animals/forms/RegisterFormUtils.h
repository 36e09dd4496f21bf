#pragma once
// The register's small helpers that work on controls: clearing grid rows and the markup labels' text.

#include <QLabel>
#include <QString>

#include <functional>

#include "vek/animals/RegisterUtils.h"

class QComboBox;
class QTextEdit;
class TMultiOutline;
class QLineEdit;
class TDataSet;
class TStringGrid;

// A label of markup text. The markup keeps the font element's logical size in points ("size=\"8\"" is 8 points),
// which Qt's rich text would read as an HTML size (1 to 7, so 8 would be the largest): the label shows the markup
// with that size given in points, and Markup() answers it as set.
class TMarkupLabel : public QLabel {
public:
    using QLabel::QLabel;
    void SetMarkup(const QString &Markup);
    const QString &Markup() const { return FMarkup; }

private:
    QString FMarkup;
};

namespace RegisterFormUtils {

// From FirstRow to the last row, every cell and the objects are cleared; then the grid gets NewRowCount rows.
void ClearGridRows(TStringGrid *Grid, int FirstRow, int NewRowCount);
// The label takes its parent's background (the button face without one), height 13, no side margins, and the text
// inside the markup's font element for Arial size 8.
void SetMarkupLabelText(TMarkupLabel *Label, const QString &Text);
// Form checks: each warns under the caption (heading "Warning") and puts the focus on the control.
// True (after the warning) when no item is chosen.
bool WarnIfComboEmpty(QComboBox *Combo, const QString &Caption, const QString &Text);
// True (after the warning) when the edit is empty.
bool WarnIfEditEmpty(QLineEdit *Edit, const QString &Caption, const QString &Text);
// True when no row of the table (opened when needed) holds the edit's text in the field, letter case ignored;
// otherwise a warning and False. The table's controls stay still during the check.
bool CheckEditUnique(TDataSet *Table, const QString &FieldName, QLineEdit *Edit, const QString &Caption,
                     const QString &Text);
void ShowFeatureNotImplemented();

// Fillers: each item keeps its row's ID.
// Every paddock as "farm : paddock", by farm and paddock.
void FillPaddockCombo(QComboBox *Combo);
// Every current mob with a code as "mob code : nickname", by code; with a sex code only mobs of that sex.
void FillMobCombo(QComboBox *Combo, const QString &Sex);
// The current weight kinds by name; BreedPlan and LambPlan kinds only when their option is on and they are asked
// for, and only those when ordinary kinds are not asked for.
void FillWeightCombo(QComboBox *Combo, bool BreedPlan, bool LambPlan, bool Ordinary);
void FillBreedCombo(QComboBox *Combo, int Options);

// The outline holds the field's text of every record of the dataset, from the first.
void FillOutlineFromDataSet(TMultiOutline *Outline, TDataSet *DataSet, const QString &FieldName);
// The formula's line in the rich edit, the selected element's text selected.
void ShowFormulaInRichEdit(QTextEdit *RichEdit, const std::vector<TFormulaElement> &Elements, int Selected);

// A slot's work: an exception goes to the error trap under Routine and never leaves the slot.
void Guarded(const char *Routine, const std::function<void()> &Work);
// The bold, larger font of a form's title panel.
void MakeTitle(QLabel *Label);

} // namespace RegisterFormUtils
