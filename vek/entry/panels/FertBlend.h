#pragma once
// Special blends: fertilisers made up on the spot from a nutrient analysis. The blend wizard collects the
// nutrients and their percentages, proposes a name from the nutrients' short names and stores the blend as a new
// fertiliser with its nutrient rows; the blend picker lists the fertilisers with a nutrient analysis.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TMultiOutline;
class TStringGrid;

namespace FertBlend {

struct TBlendNutrient {
    int NutrientID = 0;
    double Percent = 0;
};
struct TBlend {
    QString Name;
    bool InList = true; // kept in the fertilisers list (FertType 1), else a once-off blend (2)
    int PurchUnits = 0, ApplUnits = 0;
    double Cost = 0;
    QList<TBlendNutrient> Nutrients;
};

// The proposed name: per nutrient its short name ("na" when none), the percentage as typed and ":", the last ":"
// dropped.
QString ProposedName(const QList<QPair<int, QString>> &NutrientsAndPercents);
// Stores the blend in one transaction: a new Consumables row (a fertiliser) and its FertNutrList rows. The new
// ConID, or -1 after a failure, which is rolled back and goes to the error trap.
int StoreBlend(const TBlend &Blend);
// Whether a fertiliser of the name exists (any case); other kinds of consumables do not count.
bool FertiliserNameTaken(const QString &Name);

// Failure injection for tests (Registry::Entry<TStoreBlendProbe>()): called inside the transaction after the
// Consumables row.
struct TStoreBlendProbe : std::function<void()> {
    using std::function<void()>::function;
};

// The wizard; True with the new fertiliser's ConID when it stored a blend, else False and -1.
bool ShowFertBlendWizard(int &ConID);
// The picker; True with the chosen fertiliser's ConID and name when closed through "Use Blend".
bool ShowFertNutrBlends(int &ConID, QString &Name);

} // namespace FertBlend

class TFertBlendWizardForm : public QDialog {
    Q_OBJECT
public:
    explicit TFertBlendWizardForm(QWidget *Parent = nullptr);

    QStackedWidget *Wizard;
    QWidget *Nutrients, *BlendDetails;
    TStringGrid *Master, *Selected;
    QPushButton *AddOne, *AddAll, *RemoveOne, *RemoveAll, *btnAdd, *NPK, *NP;
    QLineEdit *FertName, *edtChemCost;
    QLabel *FertNameLabel;
    QComboBox *PurchUnits, *ApplUnits;
    QRadioButton *FertInList, *OnceOffBlend;
    QPushButton *Previous, *Next, *Save, *Cancel;
    int ResultConID = -1;

    // Moves the source grid's row Row to the end of the target grid (name and nutrient only).
    void MoveGridRow(TStringGrid *Source, int Row, TStringGrid *Target);
    void MoveAll(TStringGrid *Source, TStringGrid *Target);
    // Adds Nitrogen and Phosphorus, and Potassium with WithPotassium, from the master list.
    void NPKClick(bool WithPotassium);
    void NextClick();
    void PreviousClick();
    void SaveClick();
    void UpdateNutrientButtons();

private:
    bool m_UnitsFilled = false;
    void InListClick();
};

class TFertNutrBlendsForm : public QDialog {
    Q_OBJECT
public:
    explicit TFertNutrBlendsForm(QWidget *Parent = nullptr);

    TMultiOutline *mol;
    QLabel *Selected;
    QCheckBox *cbxShowOnceOff;
    QPushButton *UseBlend, *NewBlend, *Cancel;
    int SelectedConID = -1;

    void Refill();
    void molSelect();
    void UseBlendClick();
};
