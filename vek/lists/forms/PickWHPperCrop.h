#pragma once
// Withholding periods and use restrictions of one chemical per crop: a row per crop of the client (added with the
// default period when missing, removed when its crop is gone), edited in a grid.

#include "vek/base/widgets/KeyForms.h"

#include <memory>

class QLabel;
class TDBGrid;
class TDataSource;
class TovQuery;

class TPickWHPperCropForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    TPickWHPperCropForm(int ConID, const QString &Consumable, double DefaultWHP, QWidget *Parent = nullptr);
    ~TPickWHPperCropForm() override;

    TDBGrid *Grid() const { return FGrid; }
    TovQuery *Query() const { return FQuery.get(); }

private:
    void Load();

    int FConID;
    double FDefaultWHP;
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    QLabel *FHeader;
    TDBGrid *FGrid;
};

namespace PickWHPperCrop {

// True when closed with OK (a pending edit is posted).
bool ShowWHPPerCrop(int ConID, const QString &Consumable, double DefaultWHP);

} // namespace PickWHPperCrop
