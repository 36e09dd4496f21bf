#pragma once
// "Filter by Percentage": one column of the trait browser and the highest or lowest share of its rows to show.

#include "vek/base/widgets/KeyForms.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDataSet;

class TfmTraitBrowseByPcnt : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmTraitBrowseByPcnt(QWidget *Parent = nullptr);
    // Checks the choice; shows the problem and answers false when it cannot be applied.
    bool Accepted();

    QListWidget *lbxFields;
    QSpinBox *sePercent;
    QRadioButton *rbHighest, *rbLowest;
    QPushButton *btnOK, *btnCancel;
};

namespace BrowseByPercent {
// Asks for the column (by name, among the query's fields), the percentage and the direction, starting from the
// previous ones; false on Cancel.
bool AskPercentFilter(TDataSet *BrowserQuery, bool &Lowest, int &Percent, QString &FieldName);
} // namespace BrowseByPercent
