/*
 * Lets the user tick the activity kinds the diary shows and turns the unticked ones into the set
 * of hidden kinds. SelectDiaryActivities runs the whole exchange: Fill sets the ticks from the
 * current set, and after OK UncheckedKinds is read back. Each item carries its kind's ID, so the
 * order of the list does not matter.
 */
#include "vek/livestock/forms/LADFilterForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TLADFilterForm::TLADFilterForm(QWidget *Parent)
    : TLSDialog(QStringLiteral("Diary Activity Filter"), QStringLiteral("Diary Activity Filter"), 3218, Parent)
{
    setObjectName(QStringLiteral("TLADFilterForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    PanelTitle->setAutoFillBackground(true);
    QPalette yellow = PanelTitle->palette();
    yellow.setColor(QPalette::Window, QColor(Qt::yellow));
    PanelTitle->setPalette(yellow);
    PanelTitle->setMargin(4);
    TheList = new QListWidget(this);
    TheList->setObjectName(QStringLiteral("TheList"));
    // Sorted by caption, so a row number says nothing about the kind; the ID in UserRole does.
    TheList->setSortingEnabled(true);
    // The list takes the room the base keeps below its rows.
    delete Body->takeAt(Body->count() - 1);
    Body->addWidget(TheList, 1);
    auto *buttons = new QHBoxLayout;
    btAll = new QPushButton(QStringLiteral("All"), this);
    btNone = new QPushButton(QStringLiteral("None"), this);
    btAll->setObjectName(QStringLiteral("btAll"));
    btNone->setObjectName(QStringLiteral("btNone"));
    buttons->addWidget(btAll);
    buttons->addWidget(btNone);
    buttons->addStretch();
    Body->addLayout(buttons);
    // The two buttons change only the ticks; the caller's set stays as it is until OK.
    connect(btAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(btNone, &QPushButton::clicked, this, [this] { CheckAll(false); });
    btOK()->setDefault(true);
    resize(330, 440);
    FormResize();
}

// Clears the list first, so the form can be filled again without doubled items.
void TLADFilterForm::Fill(const LADiaryFilter::THiddenKinds &HiddenKinds)
{
    TheList->clear();
    for (const LADiaryFilter::TActivityKind &k : LADiaryFilter::DiaryActivityKinds()) {
        auto *item = new QListWidgetItem(k.Caption, TheList);
        item->setData(Qt::UserRole, k.RecsID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(LSDiaryLines::IsHidden(HiddenKinds, k.RecsID) ? Qt::Unchecked : Qt::Checked);
    }
}

// Returns the IDs in caption order; an empty list means that each kind is ticked.
QList<int> TLADFilterForm::UncheckedKinds() const
{
    QList<int> ids;
    for (int i = 0; i < TheList->count(); ++i)
        if (TheList->item(i)->checkState() != Qt::Checked)
            ids << TheList->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

void TLADFilterForm::CheckAll(bool Checked)
{
    for (int i = 0; i < TheList->count(); ++i)
        TheList->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

namespace LADFilter {

bool SelectDiaryActivities(LADiaryFilter::THiddenKinds &HiddenKinds)
{
    TLADFilterForm form;
    form.Fill(HiddenKinds);
    // Any result but 1 leaves HiddenKinds untouched and returns false.
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    HiddenKinds = LADiaryFilter::HiddenKindsFromUnchecked(form.UncheckedKinds());
    return true;
}

} // namespace LADFilter
