#include "vek/db/widgets/ListMappedCombo.h"

#include <QAbstractItemView>

namespace {
// Role of the value of an applied mapped item (Qt::UserRole holds the attached object or ID).
constexpr int MappedValueRole = Qt::UserRole + 7;
} // namespace

TwwDBComboBox::TwwDBComboBox(QWidget *parent) : QComboBox(parent) {}

int TwwDBComboBox::AddItem(const QString &item)
{
    addItem(item);
    return count() - 1;
}

void TwwDBComboBox::ApplyList()
{
    if (!FMapList)
        return;
    const QSignalBlocker quiet(this);
    for (int i = 0; i < count(); ++i) {
        const QString text = itemText(i);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        setItemData(i, text.mid(tab + 1), MappedValueRole);
        setItemText(i, text.left(tab));
    }
}

QString TwwDBComboBox::MappedValue(int index) const
{
    const QVariant v = itemData(index, MappedValueRole);
    return v.isValid() ? v.toString() : itemText(index);
}

QString TwwDBComboBox::Value() const
{
    return currentIndex() < 0 ? QString() : MappedValue(currentIndex());
}

bool TwwDBComboBox::SetValue(const QString &value)
{
    for (int i = 0; i < count(); ++i)
        if (MappedValue(i) == value) {
            setCurrentIndex(i);
            return true;
        }
    setCurrentIndex(-1);
    return false;
}

QString TwwDBComboBox::ItemSource(int index) const
{
    const QVariant v = itemData(index, MappedValueRole);
    return v.isValid() ? itemText(index) + QLatin1Char('\t') + v.toString() : itemText(index);
}

void TwwDBComboBox::SetDropDownWidth(int width)
{
    FDropDownWidth = width;
    if (view())
        view()->setMinimumWidth(width);
}
