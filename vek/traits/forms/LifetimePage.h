#pragma once
// The "Lifetime Traits" page of the setup window: which columns of the animal view the register may offer and
// under which caption, with the columns always shown beside them.

#include "vek/traits/LifetimeTraits.h"

#include <QWidget>

class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;

class TLifetimePage : public QWidget {
    Q_OBJECT
public:
    explicit TLifetimePage(QWidget *Parent = nullptr);
    ~TLifetimePage() override;

    QTableWidget *grdLifetime;
    QListWidget *molSelected, *molSystem;
    QSplitter *splSystem;
    QPushButton *btnSelectAll, *btnUnselectAll, *btnInvert, *btnApply;

    bool Loaded() const { return FLoaded; }
    void Load();
    // The grid as rows (the column names without the display character of "Pdk").
    QList<LifetimeTraits::TLifetimeRow> Rows() const;
    void SetAll(int How); // 0 untick, 1 tick, 2 invert
    void Apply();
    // "Apply Changes" follows whether the grid differs from the snapshot (and whether global writes are allowed).
    void Changed();

private:
    void FillOutlines();
    void Ticked(int Row);
    bool FLoaded = false, FFilling = false;
    int FHeightAtOpening = -1;
    QList<LifetimeTraits::TLifetimeRow> FSnapshot;
};
