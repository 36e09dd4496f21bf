/*
 * Implements a lookup combo with a settable drop-down width, and a combo whose items are ticked on
 * or off one by one. The ticks live in the model under Qt::CheckStateRole and nowhere else: menu
 * actions, Checked, SetChecked and painting all go through that role. A handler on the model
 * prepares each inserted row, so items can be added by the ordinary QComboBox calls.
 */
#include "vek/db/widgets/ListComboControls.h"

#include <QAbstractItemView>
#include <QAction>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

TwwDBLookupCombo::TwwDBLookupCombo(QWidget *parent) : QComboBox(parent) {}

void TwwDBLookupCombo::SetDropDownWidth(int width)
{
    FDropDownWidth = width;
    // This is a minimum, so the drop-down may be wider than the closed box.
    view()->setMinimumWidth(width);
}

TCheckedComboBox::TCheckedComboBox(QWidget *parent) : QComboBox(parent)
{
    // New items get a tick box, unticked.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        // The handler belongs to the model present at construction; one set later gets no tick
        // boxes this way.
        auto *items = qobject_cast<QStandardItemModel *>(model());
        for (int i = first; items && i <= last; ++i)
            if (QStandardItem *item = items->item(i)) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // A view draws no tick box while this role is unset. An item that arrives with a
                // state keeps it.
                if (!item->data(Qt::CheckStateRole).isValid())
                    item->setData(Qt::Unchecked, Qt::CheckStateRole);
            }
    });
    // The pop-up menu of the box and of its drop-down list.
    const auto menuItem = [this](const char *Name, const QString &Caption, bool Tick) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        connect(action, &QAction::triggered, this, [this, Tick] { SetAllChecked(Tick); });
        // The same action goes on the box and on its list, because Qt::ActionsContextMenu shows
        // only a widget's own actions.
        addAction(action);
        view()->addAction(action);
    };
    menuItem("mniSelectAll", QStringLiteral("&Select All"), true);
    menuItem("mniDeSelectAll", QStringLiteral("&DeSelect All"), false);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    view()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TCheckedComboBox::SetAllChecked(bool checked)
{
    for (int i = 0; i < count(); ++i)
        if (Checked(i) != checked)
            SetChecked(i, checked);
}

bool TCheckedComboBox::Checked(int index) const
{
    // A partly checked item counts as unticked, and so does an index outside the list, whose data
    // is invalid.
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TCheckedComboBox::SetChecked(int index, bool checked)
{
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

QString TCheckedComboBox::CheckedText() const
{
    QStringList texts;
    // Texts follow list order, not ticking order: with A and C ticked among A, B, C the result is
    // "A, C".
    for (int i = 0; i < count(); ++i)
        if (Checked(i))
            texts << itemText(i);
    return texts.join(QStringLiteral(", "));
}

void TCheckedComboBox::paintEvent(QPaintEvent *)
{
    // The ticks, not the item the list last stood on.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Must follow initStyleOption, which fills in the current item's text and icon.
    option.currentText = CheckedText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TCheckedComboBox::SetDropDownWidth(int width)
{
    FDropDownWidth = width;
    view()->setMinimumWidth(width);
}
