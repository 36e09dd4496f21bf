#pragma once
// The growing-season dialog of a crop: the month the season ends, the potential yield per millimetre of water,
// the rainfall lost, and the share of each month's rainfall the crop uses, shown with the end month last.

#include "vek/base/widgets/KeyForms.h"

#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TDataSet;

class TfrmCropSeason : public T_KeyDlgForm {
    Q_OBJECT
public:
    TfrmCropSeason(TDataSet *CropTable, QWidget *Parent = nullptr);

    QComboBox *cbEndMonth() const { return FEndMonth; }
    QLineEdit *edPotentialYield() const { return FYield; }
    QLineEdit *edLossToRunoff() const { return FLoss; }
    QLabel *lblYieldUnits() const { return FYieldUnits; }
    QTableWidget *grdPercRain() const { return FGrid; }

    // The month (1 to 12) the grid column shows, and the text shown for a month.
    int MonthOfColumn(int Column) const;
    QString MonthText(int Month) const;
    void SetMonthText(int Month, const QString &Text);
    // What a season cell accepts: empty, or a whole number from 0 to 100.
    static bool AcceptsCellText(const QString &Text);
    void btOKClick();

private:
    void ShowColumns();

    TDataSet *FCrop;
    QComboBox *FEndMonth;
    QLineEdit *FYield;
    QLineEdit *FLoss;
    QLabel *FYieldUnits;
    QTableWidget *FGrid;
    QHash<int, QString> FTexts; // month -> text
    bool FShowing = false;
};

namespace fmCropSeason {

// The crop row is put into edit and left so: the crop setup posts it. True on OK.
bool ShowCropSeason(TDataSet *CropTable);

} // namespace fmCropSeason
