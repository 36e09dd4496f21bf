#pragma once
// "Livestock Produce Items List": the small lists livestock records name by ID, one page each: wool brands,
// produce items, breeds, sales classes or grades and (client-company mode) market categories. Adding and editing
// go through the record dialogs; an item is deleted only when no record uses it.

#include "vek/base/widgets/KeyForms.h"

#include <QList>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TDBGrid;
class TDataSet;
class TDataSource;
class TovQuery;

class TlsProduceConfig : public T_KeyForm {
    Q_OBJECT
public:
    enum TPage { pgWool = 0, pgProduce = 1, pgBreeds = 2, pgSalesClasses = 3, pgMarketCategories = 4 };
    // The command of each button, by its Tag.
    enum TCommand {
        cmAddProduce = 0,
        cmEditProduce = 1,
        cmDeleteProduce = 2,
        cmAddWool = 4,
        cmEditWool = 5,
        cmDeleteWool = 6,
        cmAddClass = 7,
        cmEditClass = 8,
        cmDeleteClass = 9,
        cmAddBreed = 10,
        cmEditBreed = 11,
        cmDeleteBreed = 12,
        cmAddMarket = 13,
        cmEditMarket = 14,
        cmDeleteMarket = 15
    };

    explicit TlsProduceConfig(QWidget *Parent = nullptr);
    ~TlsProduceConfig() override;

    QLabel *paHeading, *stViewOnly;
    QTabWidget *pcLists;
    TDBGrid *Grids[5];
    TovQuery *DataSets[5];
    QList<QPushButton *> Buttons[5];
    QPushButton *btMasterBreeds, *btBusinessUnitBreeds, *btMarketCategoriesBU, *btClose;
    bool CanEdit = false;
    bool Changed = false;

    // Opens the lists, applies the modes and rights, and shows the page asked for.
    void Prepare(int Page);
    bool PageShown(int Page) const;
    void RunCommand(int Tag);
    void grdDblClick(int Page);
    bool DeleteUnusedItem(TDataSet *DataSet, const QString &ItemWord, const QString &Table, const QString &UsageTables,
                          const QString &DisplayField, const QString &KeyField);
    // Every button of the page whose caption holds "edit" or "delete" follows whether the list has rows.
    void UpdateEditButtons(int Page);
    void FormClose();

private:
    std::unique_ptr<TovQuery> FQueries[5];
    std::unique_ptr<TDataSource> FSources[5];
    bool FWoolDialogs = false;

    QWidget *MakePage(int Page, const QString &Title, const QList<QPair<QString, int>> &ButtonTags);
    void OpenPage(int Page);
    void Reopen(int Page, const QString &LocateField = QString(), const QVariant &Value = QVariant());
    void ApplyColumns();
};

namespace LSProduceConfig {

void ShowLSProduceConfig(int Page);

} // namespace LSProduceConfig
