#pragma once
// "Individual Animals Traits & Weights Browse View": one row per animal of the trait browser's table, the visual
// ID and the chosen detail columns read-only at the left, then one column per item and date, titled by the item's
// name and date. The grid works on a copy in the work table SA_Browse; nothing goes back to the animal records.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QLabel;
class QPushButton;
class TDBGrid;
class TDataSource;
class TovQuery;

class TfmTraitBrowse : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmTraitBrowse(QWidget *Parent = nullptr);
    ~TfmTraitBrowse() override;

    // Copies the table into SA_Browse, opens the grid on it and titles its columns.
    void Load(const QString &Table);
    void LabelColumns();

    TDBGrid *grdBrowse;
    QLabel *lblStatus;
    QPushButton *btnClose;
    std::unique_ptr<TovQuery> qryBrowse;
    std::unique_ptr<TDataSource> dsBrowse;
    // The leading read-only columns: the visual ID and the detail columns.
    int FixedColumns = 0;
};

namespace TraitBrowseForm {
// Shows the table in the browser, modal; afterwards the browser's work tables are emptied.
void ShowTraitBrowser(const QString &Table);
} // namespace TraitBrowseForm
