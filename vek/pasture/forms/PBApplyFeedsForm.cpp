/*
 * Lets the user split a paddock's supplement for one period between feed and nitrogen. The slider,
 * the grids and the repeat box write into the Feeds model, its recalculations work out the
 * figures, and ShowRows draws both grids again from it. Slider moves wait for a short timer before
 * everything is recalculated, while an edited cell recalculates at once. FShowing keeps a redraw
 * from being taken for user input. Accepting runs a pending recalculation, checks the model and
 * applies it, after which ShowApplyFeeds stores the slider position.
 */
#include "vek/pasture/forms/PBApplyFeedsForm.h"

#include "lib/ovglob/AppHooks.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Terminology.h"
#include "vek/pasture/PBGlobals.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace PB_ApplyFeeds;

namespace {

QString Amount(TCurrency Value)
{
    return SysUtils::FormatFloat(QStringLiteral("0.00"), Value.ToDouble());
}

// Leaving out Qt::ItemIsEditable is what locks the cell; it can still be selected.
QTableWidgetItem *ReadOnlyItem(const QString &Text, bool Right = true)
{
    auto *item = new QTableWidgetItem(Text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (Right)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidget *Table(QWidget *Parent, const char *Name, const QStringList &Headings)
{
    auto *t = new QTableWidget(0, int(Headings.size()), Parent);
    t->setObjectName(QString::fromLatin1(Name));
    t->setHorizontalHeaderLabels(Headings);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

// Feeds is built in the initialiser list because the heading and the slider's start value are read
// from it. The widgets are set up first, then the signals connected, and only then is the slider
// given its value.
TfmPBApplySuppFeeds::TfmPBApplySuppFeeds(PB_Classes::TPaddockObj *Paddock, TDateTime Date, QWidget *Parent)
    : T_KeyDlgForm(Parent), Feeds(Paddock, Date)
{
    setObjectName(QStringLiteral("fmPBApplySuppFeeds"));
    const QString unit = Global::GetAreaUnitShortName();
    setWindowTitle(QStringLiteral("Supplements for ") + PB_Globals::GetPeriodCaption(Date) + QStringLiteral(" - ") +
                   Paddock->Pdk + QStringLiteral(" (") +
                   SysUtils::FormatFloat(QStringLiteral("0.0"), Paddock->Area.ToDouble()) + QStringLiteral(" ") + unit +
                   QStringLiteral(")"));
    auto *main = new QVBoxLayout;
    pnlTop = new QLabel(Feeds.Heading(unit), this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 255, 0); font-weight: bold; padding: 6px; }"));
    main->addWidget(pnlTop);
    auto *labels = new QHBoxLayout;
    lbFeed = new QLabel(this);
    lbFeed->setObjectName(QStringLiteral("lbFeed"));
    lbNitrogen = new QLabel(this);
    lbNitrogen->setObjectName(QStringLiteral("lbNitrogen"));
    labels->addWidget(lbFeed);
    labels->addStretch(1);
    labels->addWidget(lbNitrogen);
    main->addLayout(labels);
    tbSupplement = new QSlider(Qt::Horizontal, this);
    tbSupplement->setObjectName(QStringLiteral("tbSupplement"));
    tbSupplement->setRange(0, 100);
    tbSupplement->setPageStep(10);
    tbSupplement->setTickInterval(10);
    tbSupplement->setTickPosition(QSlider::TicksBothSides);
    // The feed's share grows to the left.
    tbSupplement->setInvertedAppearance(true);
    main->addWidget(tbSupplement);

    grpFeed = new QGroupBox(QStringLiteral("Supplementary Feed"), this);
    grpFeed->setObjectName(QStringLiteral("grpFeed"));
    auto *feed = new QVBoxLayout(grpFeed);
    grdFeed = Table(grpFeed, "grdFeed", {QStringLiteral("%"), QStringLiteral("Feed"), QStringLiteral("Recommended\nkg/Day"),
                                         QStringLiteral("Actual\nkg/Day")});
    feed->addWidget(grdFeed);
    lblPcntTotal = new QLabel(grpFeed);
    lblPcntTotal->setObjectName(QStringLiteral("lblPcntTotal"));
    feed->addWidget(lblPcntTotal);
    auto *repeat = new QHBoxLayout;
    repeat->addWidget(new QLabel(QStringLiteral("Repeat this supplementary feeding for another"), grpFeed));
    spnPeriod = new QSpinBox(grpFeed);
    spnPeriod->setObjectName(QStringLiteral("spnPeriod"));
    spnPeriod->setRange(0, 9999);
    repeat->addWidget(spnPeriod);
    lblPeriod = new QLabel(PB_Globals::BudgetInfo().BudgetMode == 1 ? QStringLiteral("weeks") : QStringLiteral("months"),
                           grpFeed);
    lblPeriod->setObjectName(QStringLiteral("lblPeriod"));
    repeat->addWidget(lblPeriod);
    repeat->addStretch(1);
    feed->addLayout(repeat);
    main->addWidget(grpFeed, 1);

    grpNitrogen = new QGroupBox(QStringLiteral("Apply Nitrogen"), this);
    grpNitrogen->setObjectName(QStringLiteral("grpNitrogen"));
    auto *nitrogen = new QVBoxLayout(grpNitrogen);
    grdNitrogen = Table(grpNitrogen, "grdNitrogen",
                        {QStringLiteral("Apply"), QStringLiteral("Fertiliser"), QStringLiteral("Nitrogen\n%"),
                         QStringLiteral("Recommended\nkg/Ha"), QStringLiteral("Actual\nkg/Ha"), QStringLiteral("Growth")});
    nitrogen->addWidget(grdNitrogen);
    main->addWidget(grpNitrogen, 1);
    btnClear = new QPushButton(QStringLiteral("C&lear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    auto *clear = new QHBoxLayout;
    clear->addWidget(btnClear);
    clear->addStretch(1);
    main->addLayout(clear);
    main->setContentsMargins(6, 6, 6, 40);
    setLayout(main);
    btHelp()->hide();
    resize(560, 560);

    tmrRecalc = new QTimer(this);
    tmrRecalc->setObjectName(QStringLiteral("tmrRecalc"));
    // Each start begins the 500 ms anew, so dragging the slider through many values leads to one
    // recalculation after it comes to rest.
    tmrRecalc->setSingleShot(true);
    tmrRecalc->setInterval(500);
    connect(tmrRecalc, &QTimer::timeout, this, [this] { AppHooks::Guarded([&] { TimerFired(); }); });
    connect(tbSupplement, &QSlider::valueChanged, this, [this] { AppHooks::Guarded([&] { SliderChanged(); }); });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([&] {
            Feeds.Clear();
            ShowRows();
        });
    });
    // The count is only stored; no recalculation or redraw follows.
    connect(spnPeriod, &QSpinBox::valueChanged, this, [this](int v) { Feeds.Repeat = v; });
    // Column 3 is the one text column of this grid the user can edit. ShowRows raises the same
    // signal when it sets items, and without the FShowing test each redraw would start another.
    connect(grdFeed, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (FShowing || Item->column() != 3)
            return;
        AppHooks::Guarded([&] {
            // Text that is not a number counts as 0. The grid row is used directly as the index
            // into the model, so both must keep the same order.
            Feeds.Feeds[Item->row()].Actual = TCurrency::FromDouble(SysUtils::StrToFloatDef(Item->text(), 0));
            Feeds.RecalcFeed(Item->row());
            ShowRows();
        });
    });
    // Column 0 reports the tick box and column 4 the actual amount; the other columns are
    // read-only.
    connect(grdNitrogen, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (FShowing || (Item->column() != 0 && Item->column() != 4))
            return;
        AppHooks::Guarded([&] {
            TNitrogenRow &row = Feeds.Nitrogen[Item->row()];
            if (Item->column() == 0)
                row.Apply = Item->checkState() == Qt::Checked;
            else
                row.Actual = TCurrency::FromDouble(SysUtils::StrToFloatDef(Item->text(), 0));
            // Item is read before this point and must not be used after ShowRows, which puts new
            // items into the grid and thereby deletes the old ones, Item included.
            Feeds.RecalcNitrogen(Item->row(), true);
            ShowRows();
        });
    });

    Feeds.Loading = true;
    tbSupplement->setValue(Feeds.Position);
    if (!Feeds.HasAnimals)
        tbSupplement->setEnabled(false);
    Feeds.Loading = false;
    // setValue signals only a change, so a start position equal to the slider's initial 0 would
    // otherwise leave both captions blank. The call also starts the timer, so the rows appear as
    // loaded first and are recalculated about half a second later.
    SliderChanged();
    ShowRows();
}

// The two shares add up to 100: a position of 30 reads 30% feed and 70% nitrogen. At 0 or 100 the
// side without a share is disabled. The rows keep their old figures until the timer fires.
void TfmPBApplySuppFeeds::SliderChanged()
{
    tmrRecalc->stop();
    Feeds.Position = tbSupplement->value();
    const int p = Feeds.Position;
    lbFeed->setText(QStringLiteral("Supplementary Feed (%1%)").arg(p));
    lbNitrogen->setText(QStringLiteral("Apply Nitrogen (%1%)").arg(100 - p));
    grpFeed->setEnabled(p > 0);
    grpNitrogen->setEnabled(p < 100);
    tmrRecalc->start();
}

// Also called directly by done, so the timer is stopped first; otherwise a pending shot could
// repeat the work.
void TfmPBApplySuppFeeds::TimerFired()
{
    tmrRecalc->stop();
    if (Feeds.Loading)
        return;
    Feeds.RecalcAll();
    ShowRows();
}

// Draws both grids from the model alone, so a change has to reach Feeds before this is called.
// FShowing covers the whole redraw, because setting items and spin values raises the signals that
// user edits raise.
void TfmPBApplySuppFeeds::ShowRows()
{
    FShowing = true;
    grdFeed->setRowCount(int(Feeds.Feeds.size()));
    for (int r = 0; r < Feeds.Feeds.size(); ++r) {
        const TFeedRow &row = Feeds.Feeds[r];
        auto *spin = qobject_cast<QSpinBox *>(grdFeed->cellWidget(r, 0));
        // The spin box of a row is made once and then reused. ShowRows also runs from within that
        // box's own valueChanged, and replacing the widget there would delete the sender of the
        // signal.
        if (!spin) {
            spin = new QSpinBox(grdFeed);
            spin->setRange(0, 100);
            grdFeed->setCellWidget(r, 0, spin);
            // The row number is captured by value and stays with the box, so the feeds must not be
            // reordered while the form is open.
            connect(spin, &QSpinBox::valueChanged, this, [this, r](int v) {
                if (FShowing)
                    return;
                AppHooks::Guarded([&] {
                    Feeds.Feeds[r].Pcnt = v;
                    Feeds.RecalcFeed(r);
                    ShowRows();
                });
            });
        }
        spin->setValue(row.Pcnt);
        grdFeed->setItem(r, 1, ReadOnlyItem(row.Consumable, false));
        grdFeed->setItem(r, 2, ReadOnlyItem(Amount(row.Recommend)));
        // A feed with no share shows an empty cell instead of 0.00, as does a fertiliser that is
        // not ticked further down.
        auto *actual = new QTableWidgetItem(row.Pcnt == 0 ? QString() : Amount(row.Actual));
        actual->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdFeed->setItem(r, 3, actual);
    }
    lblPcntTotal->setText(QStringLiteral("Total: %1%").arg(Feeds.PcntTotal()));
    grdNitrogen->setRowCount(int(Feeds.Nitrogen.size()));
    for (int r = 0; r < Feeds.Nitrogen.size(); ++r) {
        const TNitrogenRow &row = Feeds.Nitrogen[r];
        auto *apply = new QTableWidgetItem;
        apply->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        apply->setCheckState(row.Apply ? Qt::Checked : Qt::Unchecked);
        grdNitrogen->setItem(r, 0, apply);
        grdNitrogen->setItem(r, 1, ReadOnlyItem(row.Consumable, false));
        grdNitrogen->setItem(r, 2, ReadOnlyItem(SysUtils::FormatFloat(QStringLiteral("0.0"), row.NitrogenPcnt.ToDouble())));
        grdNitrogen->setItem(r, 3, ReadOnlyItem(Amount(row.Recommend)));
        auto *actual = new QTableWidgetItem(row.Apply ? Amount(row.Actual) : QString());
        actual->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdNitrogen->setItem(r, 4, actual);
        grdNitrogen->setItem(r, 5, ReadOnlyItem(Amount(row.Growth)));
    }
    FShowing = false;
}

// Any result other than Accepted closes the form without calling Apply.
void TfmPBApplySuppFeeds::done(int Result)
{
    if (Result != QDialog::Accepted) {
        T_KeyDlgForm::done(Result);
        return;
    }
    // A pending recalculation runs first, so that OK writes what the rows recommend now.
    if (tmrRecalc->isActive())
        TimerFired();
    const QString problem = Feeds.CheckOK();
    // Returning without the base class's done keeps the form open, so the user can correct the
    // rows and accept again.
    if (!problem.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), problem, VekMessage::mkError,
                                   VekMessage::taCenter);
        return;
    }
    Feeds.Apply();
    T_KeyDlgForm::done(Result);
}

namespace PB_ApplyFeedsForm {

// True means that the form was accepted and Apply has run inside done. Storing the slider position
// comes afterwards, so a failure there is shown to the user but does not change the result.
bool ShowApplyFeeds(PB_Classes::TPaddockObj *Paddock, TDateTime Date)
{
    TfmPBApplySuppFeeds form(Paddock, Date, QApplication::activeWindow());
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    try {
        form.Feeds.StorePosition();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmPBApplySuppFeeds.OK_BtnClick"));
    }
    return true;
}

} // namespace PB_ApplyFeedsForm
