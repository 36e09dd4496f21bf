#pragma once
// "Petiole Nutrient Recommendations": the questionnaire of one leaf test record, the Advice button of each of the
// ten nutrients, the advice text and its print.

#include "vek/base/widgets/KeyForms.h"
#include "vek/labtests/NutrientAdvice.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TMeradoNutrientRecmd : public T_KeyForm {
    Q_OBJECT
public:
    // Reads the record, forces the soil answers into their ranges and sets the climate and state.
    explicit TMeradoNutrientRecmd(int JobNo, QWidget *Parent = nullptr);

    int JobNo() const { return FRecord.JobNo; }
    // The Advice buttons by tag (0 phosphorus ... 9 nitrogen).
    QPushButton *AdviceButton(int Tag) const { return FAdvice.value(Tag); }
    QHash<QString, QCheckBox *> Checks;      // by stored field name
    QLineEdit *edPH[3] = {}, *edPotassium = nullptr, *edNitrogen = nullptr;
    QComboBox *cbClimate = nullptr, *cbState = nullptr;
    QRadioButton *rbMore = nullptr, *rbSame = nullptr, *rbLess = nullptr;
    QPlainTextEdit *memAdvice = nullptr;
    QPushButton *btnClose = nullptr, *btnPrint = nullptr;

    void DoAdviceClick(int Tag);
    void btnPrintClick();
    // The answers as the controls hold them (the climate and state positions only when an item is chosen).
    NutrientAdvice::TAnswers Answers() const;
    // Writes the answers to the record (one post); errors propagate.
    void Post();

private:
    void Message(const QString &Text);
    bool CheckEnteredLevel(QLineEdit *Box, const QString &Label, const char *Measure);
    NutrientAdvice::TLeafRecord FRecord;
    NutrientAdvice::TCropInfo FCrop;
    QHash<int, QPushButton *> FAdvice;
};

namespace NutrientAdviceForm {
// Shows the advice of a leaf test record modally and stores the answers when it closes; a failing store is
// reported and leaves the record as it was.
void ShowPetioleNutrientAdvice(int JobNo);
} // namespace NutrientAdviceForm
