#pragma once
// "Alter Mob or Group Descriptions": the mobs stocked on paddocks now, with their farm, paddock and code, whose
// description (the stocking row's Group) is typed straight into the grid.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class TDBGrid;
class TDataSource;
class TovQuery;

class TAlterDecriptions : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TAlterDecriptions(QWidget *Parent = nullptr);
    ~TAlterDecriptions() override;

    TDBGrid *grdDescriptions = nullptr;
    std::unique_ptr<TovQuery> Mobs;

private:
    std::unique_ptr<TDataSource> FSource;
};

namespace AlterDescriptions {

void ShowAlterDescriptions();

} // namespace AlterDescriptions
