#include "vek/db/widgets/ListComboControls.h"

#include <QAbstractItemView>
#include <QStandardItemModel>

TwwDBLookupCombo::TwwDBLookupCombo(QWidget *parent) : QComboBox(parent) {}

void TwwDBLookupCombo::SetDropDownWidth(int width)
{
    FDropDownWidth = width;
    view()->setMinimumWidth(width);
}

TCheckedComboBox::TCheckedComboBox(QWidget *parent) : QComboBox(parent)
{
    // New items get a tick box, unticked.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        auto *items = qobject_cast<QStandardItemModel *>(model());
        for (int i = first; items && i <= last; ++i)
            if (QStandardItem *item = items->item(i)) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                if (!item->data(Qt::CheckStateRole).isValid())
                    item->setData(Qt::Unchecked, Qt::CheckStateRole);
            }
    });
}

bool TCheckedComboBox::Checked(int index) const
{
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TCheckedComboBox::SetChecked(int index, bool checked)
{
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void TCheckedComboBox::SetDropDownWidth(int width)
{
    FDropDownWidth = width;
    view()->setMinimumWidth(width);
}
