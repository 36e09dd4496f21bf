/*
 * Makes each inserted row of a list widget tickable through the model's rowsInserted signal, and
 * reads or sets a tick by index; an index without a row reads as unticked, and setting it does
 * nothing.
 */
#include "platform/dbcontrols/CheckLst.h"

TCheckListBox::TCheckListBox(QWidget *parent) : QListWidget(parent)
{
    // New items get a tick box, unticked.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int First, int Last) {
        for (int i = First; i <= Last; ++i)
            if (QListWidgetItem *row = item(i)) {
                row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
                // An item that arrives with a tick state keeps it.
                if (!row->data(Qt::CheckStateRole).isValid())
                    row->setCheckState(Qt::Unchecked);
            }
    });
}

bool TCheckListBox::Checked(int Index) const
{
    const QListWidgetItem *row = item(Index);
    return row && row->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int Index, bool Value)
{
    if (QListWidgetItem *row = item(Index))
        row->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
}
