#pragma once
// The viticulture-only edition's details of one planting on the farms and paddocks list: irrigation, site, end use,
// disease history and growth, shown from and written to the planting's PerennialCrops row. The phenology is only
// shown here; the growth-stage screen sets it.

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDataSet;

class TVitPlantingPage : public QWidget {
    Q_OBJECT
public:
    explicit TVitPlantingPage(QWidget *Parent = nullptr);

    // The controls, by the PerennialCrops field they show: the number edits ("EmmitterSpacing", "TotalEmmitters",
    // "EmitterOutput"), the choices ("IrrigationType", "Aspect", "Canopy", "EndUse", "BlackSpotLevel",
    // "PowderyMildewLevel", "GrowthRateAfterFlowering"), the counts ("TensionLimit", "BlackSpotCount") and the
    // ticks ("AttrSandyProfile", ..., "BotrytisPresent").
    QLineEdit *Edit(const QString &Field) const { return FEdits.value(Field); }
    QComboBox *Choice(const QString &Field) const { return FChoices.value(Field); }
    QSpinBox *Count(const QString &Field) const { return FCounts.value(Field); }
    QCheckBox *Tick(const QString &Field) const { return FTicks.value(Field); }
    QPushButton *btCalc() const { return FCalc; }
    QPushButton *btPhenology() const { return FPhenology; }
    QLabel *lbGrowthStage() const { return FStage; }
    QLabel *lbGrowthUpdated() const { return FUpdated; }

    // Shows the row (cleared without one) and the planting's growth stage and the day it was set (0 none);
    // ReadOnly shows the values without letting them be changed.
    void Show(TDataSet *Row, const QString &GrowthStage, double GrowthUpdated, bool ReadOnly);
    // The values shown into the row, which is being edited; an empty number edit clears its field.
    void Write(TDataSet *Row) const;
    // Number of an edit, 0 when empty or not a number.
    double Number(const QString &Field) const;
    // The emitter spacing as browsed: rounded to 2 decimals with the short length unit and "."; plain while the
    // edit has the focus.
    QString SpacingText() const;

    // The user changed a value (not fired while a row is shown).
    std::function<void()> OnEdited;
    std::function<void()> OnCalc;
    std::function<void()> OnPhenology;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QHash<QString, QLineEdit *> FEdits;
    QHash<QString, QComboBox *> FChoices;
    QHash<QString, QSpinBox *> FCounts;
    QHash<QString, QCheckBox *> FTicks;
    QPushButton *FCalc, *FPhenology;
    QLabel *FStage, *FUpdated;
    bool FShowing = false;
    // The emitter spacing shown, kept apart from its display text.
    double FSpacing = 0;
    bool FSpacingSet = false;
};
