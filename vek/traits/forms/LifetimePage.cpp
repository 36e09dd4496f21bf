/*
 * Shows the lifetime traits in a grid where display names and visibility can be edited, beside
 * lists of the selected traits and the system fields. Load fills the grid and keeps a snapshot of
 * it; user edits pass through the itemChanged handler to Changed, which compares the grid with
 * that snapshot to switch the Apply button. Apply hands the rows to LifetimeTraits and takes a new
 * snapshot. The grid itself holds the pending state, so Rows must be able to read it whenever
 * Changed runs.
 */
#include "vek/traits/forms/LifetimePage.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using RegisterFormUtils::Guarded;

namespace {
// The column "Pdk" is shown with a trailing non-breaking space; stored without it.
const QChar kPdkMark(0xA0);
// The comparison ignores case but the column's own spelling is kept, so "PDK" is shown as "PDK"
// plus the mark. Text read back from column 0 has to go through Stored before it is used as a
// column name.
QString Shown(const QString &Column)
{
    return Column.compare(QLatin1String("Pdk"), Qt::CaseInsensitive) == 0 ? Column + kPdkMark : Column;
}
QString Stored(QString Column)
{
    return Column.remove(kPdkMark);
}
} // namespace

// Only builds and connects the widgets; the grid has no rows until Load is called.
TLifetimePage::TLifetimePage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("tsLifetimeTraits"));
    grdLifetime = new QTableWidget(0, 4, this);
    grdLifetime->setObjectName(QStringLiteral("grdLifetime"));
    grdLifetime->setHorizontalHeaderLabels(
        {QStringLiteral("Field Name"), QStringLiteral("Display Name"), QStringLiteral("Type"), QStringLiteral("Visible?")});
    grdLifetime->verticalHeader()->hide();
    for (const auto &[column, width] : {std::pair(0, 140), std::pair(1, 147), std::pair(2, 56), std::pair(3, 50)})
        grdLifetime->setColumnWidth(column, width);
    molSelected = new QListWidget(this);
    molSelected->setObjectName(QStringLiteral("molSelected"));
    molSystem = new QListWidget(this);
    molSystem->setObjectName(QStringLiteral("molSystem"));
    auto *selected = new QWidget(this);
    auto *sl = new QVBoxLayout(selected);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("Selected Lifetime Traits"), selected));
    sl->addWidget(molSelected);
    auto *system = new QWidget(this);
    system->setObjectName(QStringLiteral("pnlSystemFields"));
    system->setMinimumHeight(50);
    auto *yl = new QVBoxLayout(system);
    yl->setContentsMargins(0, 0, 0, 0);
    yl->addWidget(new QLabel(QStringLiteral("System Fields"), system));
    yl->addWidget(molSystem);
    splSystem = new QSplitter(Qt::Vertical, this);
    splSystem->addWidget(selected);
    splSystem->addWidget(system);
    splSystem->setChildrenCollapsible(false);
    const auto button = [this](const char *Caption, const char *Name) {
        auto *b = new QPushButton(QLatin1String(Caption), this);
        b->setObjectName(QLatin1String(Name));
        return b;
    };
    btnSelectAll = button("Select All", "btnLTSelectAll");
    btnUnselectAll = button("Unselect All", "btnLTUnselectAll");
    btnInvert = button("Invert Selection", "btnLTInvert");
    btnApply = button("Apply Changes", "btnApply");
    btnApply->setEnabled(false);
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(grdLifetime, 1);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : {btnSelectAll, btnUnselectAll, btnInvert})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(btnApply);
    left->addLayout(row);
    layout->addLayout(left, 3);
    layout->addWidget(splSystem, 2);

    // -1 stands for no stored height and leaves the splitter at its default sizes. A stored 30 is
    // raised to 50, the panel's minimum height.
    const int height = ConfigFiler::GetConfigInteger(2, QStringLiteral("pnlSystemFieldsHeight"), -1);
    FHeightAtOpening = height;
    if (height >= 0)
        splSystem->setSizes({400, std::max(height, 50)});

    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SetAll(1); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { SetAll(0); });
    connect(btnInvert, &QPushButton::clicked, this, [this] { SetAll(2); });
    connect(btnApply, &QPushButton::clicked, this,
            [this] { Guarded("TfmSetup.btnApplyClick()", [this] { Apply(); }); });
    // Fires for changes made by code as well as by the user, so code that writes cells either sets
    // FFilling or blocks the grid's signals.
    connect(grdLifetime, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (FFilling)
            return;
        Guarded("TfmSetup.grdLifetimeChange()", [this, Item] {
            if (Item->column() == 3)
                Ticked(Item->row());
            else if (Item->column() == 1 && Item->text().isEmpty()) {
                // An emptied display name gets the column name back.
                const QSignalBlocker block(grdLifetime);
                // Stored drops the display mark, so clearing the name of the "Pdk" row gives plain
                // "Pdk". Changed below then already sees the refilled name.
                Item->setText(Stored(grdLifetime->item(Item->row(), 0)->text()));
            }
            Changed();
        });
    });
}

TLifetimePage::~TLifetimePage()
{
    // The panel's height is kept once the page has been laid out, and written when it changed.
    const QList<int> sizes = splSystem->sizes();
    // A size of 0 means the panel was not showing and is not kept. With 120 read at opening, a
    // panel dragged to 180 writes 180, while one left at 120 writes nothing.
    if (FLoaded && sizes.size() == 2 && sizes[1] > 0 && sizes[1] != FHeightAtOpening)
        ConfigFiler::SetConfigInteger(2, QStringLiteral("pnlSystemFieldsHeight"), sizes[1]);
}

void TLifetimePage::Load()
{
    TraitsSession::TBusy busy;
    // setItem raises itemChanged while later cells are still null. Without this flag the handler
    // would reach Rows, which reads all four cells of each row, and dereference a null item.
    FFilling = true;
    const QList<LifetimeTraits::TLifetimeRow> rows = LifetimeTraits::LoadRows();
    const bool writable = LifetimeTraits::WritesAllowed();
    grdLifetime->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto *name = new QTableWidgetItem(Shown(rows[i].Column));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdLifetime->setItem(i, 0, name);
        auto *display = new QTableWidgetItem(rows[i].DisplayName);
        if (!writable)
            display->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdLifetime->setItem(i, 1, display);
        auto *type = new QTableWidgetItem(rows[i].Type);
        type->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdLifetime->setItem(i, 2, type);
        auto *visible = new QTableWidgetItem;
        // Without ItemIsUserCheckable the box is still drawn with its state but cannot be clicked.
        visible->setFlags(writable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
        visible->setCheckState(rows[i].Visible ? Qt::Checked : Qt::Unchecked);
        grdLifetime->setItem(i, 3, visible);
    }
    // Without the right to write global settings the page shows them only.
    for (QPushButton *b : {btnSelectAll, btnUnselectAll, btnInvert})
        b->setEnabled(writable);
    FFilling = false;
    // Taken from the grid rather than from the loaded rows, so that Changed compares two lists
    // that were read the same way. FFilling must be off and all cells set by now.
    FSnapshot = Rows();
    FLoaded = true;
    FillOutlines();
    Changed();
}

// Reads the grid back in row order, with the mark removed from the column name. Every row needs
// its four items in place.
QList<LifetimeTraits::TLifetimeRow> TLifetimePage::Rows() const
{
    QList<LifetimeTraits::TLifetimeRow> out;
    for (int i = 0; i < grdLifetime->rowCount(); ++i)
        out << LifetimeTraits::TLifetimeRow{Stored(grdLifetime->item(i, 0)->text()), grdLifetime->item(i, 1)->text(),
                                            grdLifetime->item(i, 2)->text(),
                                            grdLifetime->item(i, 3)->checkState() == Qt::Checked};
    return out;
}

// Called after Load and Apply only, so the selected list shows the state last loaded or applied,
// not ticks still pending.
void TLifetimePage::FillOutlines()
{
    molSelected->clear();
    for (const LifetimeTraits::TLifetimeRow &row : Rows())
        if (row.Visible)
            molSelected->addItem(row.DisplayName);
    molSystem->clear();
    molSystem->addItems(LifetimeTraits::FixedCaptions());
}

// Carries a tick or untick over to the row's partner, if PartnerRow finds one; a negative result
// means there is none. The grid already holds the new state when this runs.
void TLifetimePage::Ticked(int Row)
{
    const QList<LifetimeTraits::TLifetimeRow> rows = Rows();
    const int partner = LifetimeTraits::PartnerRow(rows, Row);
    if (partner < 0)
        return;
    // Setting the partner's box would otherwise raise itemChanged and enter the handler again for
    // that row.
    const QSignalBlocker block(grdLifetime);
    grdLifetime->item(partner, 3)->setCheckState(grdLifetime->item(Row, 3)->checkState());
}

// How is 1 for all on, 0 for all off and 2 to invert.
void TLifetimePage::SetAll(int How)
{
    TraitsSession::TBusy busy;
    {
        // Blocking keeps Ticked out of the loop and leaves one call of Changed at the end. When
        // inverting two partners that are both off, Ticked would turn the second on with the
        // first, and the loop would then turn it off again.
        const QSignalBlocker block(grdLifetime);
        for (int i = 0; i < grdLifetime->rowCount(); ++i) {
            QTableWidgetItem *item = grdLifetime->item(i, 3);
            const bool on = How == 2 ? item->checkState() != Qt::Checked : How == 1;
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    }
    Changed();
}

// Compares whole rows instead of remembering that something was edited, so ticking a box and
// unticking it again disables the button.
void TLifetimePage::Changed()
{
    btnApply->setEnabled(LifetimeTraits::WritesAllowed() && Rows() != FSnapshot);
}

void TLifetimePage::Apply()
{
    if (!LifetimeTraits::WritesAllowed())
        return;
    QList<LifetimeTraits::TLifetimeRow> rows = Rows();
    // The display names are written back to the grid from rows afterwards, so the list must keep
    // the grid's row order.
    LifetimeTraits::ApplyRows(rows);
    {
        const QSignalBlocker block(grdLifetime);
        for (int i = 0; i < rows.size(); ++i)
            grdLifetime->item(i, 1)->setText(rows[i].DisplayName);
    }
    // The snapshot has to follow the write-back; taken earlier, it could differ from the grid and
    // the next Changed would report edits that were already applied.
    FSnapshot = Rows();
    FillOutlines();
    btnApply->setEnabled(false);
}
