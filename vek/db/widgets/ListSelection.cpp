// Selecting and counting list items, list arithmetic on string lists, and fitting drop-down and scroll widths to
// the items.
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "platform/db/DB.h"
#include "vek/db/widgets/ListComboControls.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListMappedCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

namespace {

bool IsMultiSelect(const QListWidget *list)
{
    const auto mode = list->selectionMode();
    return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
}

bool StartsWithLetter(const QString &text, QChar letter)
{
    return !text.isEmpty() && text.at(0).toLower() == letter.toLower();
}

int WidestText(const QFontMetrics &metrics, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text.toUpper()));
    return widest;
}

const char *const ScrollWidthProperty = "vekScrollWidth";

void RemoveAligned(TStringList &strings, QStringList toRemove, bool keepCase, bool freeObjects)
{
    QStringList copy;
    for (int i = 0; i < strings.Count(); ++i)
        copy << strings.Strings(i);
    if (!keepCase) {
        for (QString &s : copy)
            s = s.toLower();
        for (QString &s : toRemove)
            s = s.toLower();
    }
    for (const QString &text : toRemove) {
        int i = 0;
        while (i < copy.size() && copy.at(i).compare(text, Qt::CaseInsensitive) != 0)
            ++i;
        if (i == copy.size())
            continue;
        if (freeObjects) {
            void *object = strings.Objects(i);
            strings.SetObjects(i, static_cast<void *>(nullptr));
            try {
                Global::FreeListObject(object);
            } catch (...) {
                // A failing destructor does not stop the removal.
            }
        }
        strings.Delete(i);
        copy.removeAt(i);
    }
}

} // namespace

namespace Global {

void SelectObjectItems(QObject *Control, int Mode)
{
    if (auto *outline = dynamic_cast<TMultiOutline *>(Control)) {
        for (int i = 1; i <= outline->ItemCount(); ++i) {
            TOutlineNode *node = outline->Items(i);
            node->SetSelect(Mode == smAll ? true : Mode == smNone ? false : !node->Selected());
        }
    } else if (auto *list = qobject_cast<QListWidget *>(Control); list && IsMultiSelect(list)) {
        const int top = list->verticalScrollBar()->value();
        list->setUpdatesEnabled(false);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            item->setSelected(Mode == smAll ? true : Mode == smNone ? false : !item->isSelected());
        }
        list->verticalScrollBar()->setValue(top);
        list->setUpdatesEnabled(true);
    }
}

int GetSelectedCount(QObject *Control, int Level, bool WithObjectOnly)
{
    int count = 0;
    if (auto *outline = dynamic_cast<TMultiOutline *>(Control)) {
        for (int i = 1; i <= outline->ItemCount(); ++i) {
            const TOutlineNode *node = outline->Items(i);
            if (node->Selected() && (Level <= 0 || node->Level() == Level) && (!WithObjectOnly || node->Data))
                ++count;
        }
    } else if (auto *list = qobject_cast<QListWidget *>(Control)) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected() && (!WithObjectOnly || ItemObject(list->item(i))))
                ++count;
    }
    return count;
}

QString GetSelectedOutlinePathItem(TMultiOutline *Outline, int N)
{
    if (!Outline || Outline->ItemCount() == 0 || N < 1)
        return QString();
    const int current = Outline->SelectedItem();
    if (current < 1)
        return QString();
    const QStringList parts = Outline->Items(current)->GetFullPath().split(Outline->ItemSeparator);
    return N <= parts.size() ? parts.at(N - 1) : QString();
}

void SelectByFirstLetter(QObject *Control, QChar Letter)
{
    if (auto *outline = dynamic_cast<TMultiOutline *>(Control)) {
        const int count = outline->ItemCount();
        if (count == 0)
            return;
        const int current = std::max(outline->SelectedItem(), 0);
        for (int step = 1; step <= count; ++step) {
            const int index = (current + step - 1) % count + 1;
            TOutlineNode *node = outline->Items(index);
            if (node->Level() == 2 && StartsWithLetter(node->Text, Letter)) {
                // A node inside a closed branch is shown, so the selection lands on it and not on its parent.
                if (node->Parent())
                    node->Parent()->Expand();
                outline->SetSelectedItem(index);
                return;
            }
        }
    } else if (auto *grid = qobject_cast<TStringGrid *>(Control)) {
        const int rows = grid->RowCount() - 1;
        if (rows < 1)
            return;
        const int current = std::max(grid->Row(), 1);
        for (int step = 1; step <= rows; ++step) {
            const int row = (current - 1 + step) % rows + 1;
            if (StartsWithLetter(grid->Cells(0, row), Letter)) {
                grid->SetRow(row);
                return;
            }
        }
    }
}

void AddMissingItems(TStringList &Target, const TStringList &Source)
{
    for (int i = 0; i < Source.Count(); ++i)
        if (Target.IndexOf(Source.Strings(i)) < 0)
            Target.AddObject(Source.Strings(i), Source.Objects(i));
}

void RemoveListItems(TStringList &Strings, const QStringList &ToRemove, bool KeepCase, bool FreeObjects)
{
    RemoveAligned(Strings, ToRemove, KeepCase, FreeObjects);
}

void RemoveListItems(TStringList &Strings, const TStringList &ToRemove, bool KeepCase, bool FreeObjects)
{
    QStringList texts;
    for (int i = 0; i < ToRemove.Count(); ++i)
        texts << ToRemove.Strings(i);
    RemoveAligned(Strings, texts, KeepCase, FreeObjects);
}

void RemoveListItemsInArray(TStringList &Strings, const QVariantList &Values, bool KeepCase, bool FreeObjects)
{
    QStringList texts;
    for (const QVariant &v : Values)
        texts << v.toString();
    RemoveAligned(Strings, texts, KeepCase, FreeObjects);
}

void LowerCaseStrings(TStringList &Strings)
{
    Strings.SetText(Strings.Text().toLower());
}

int GetMaxItemWidth(QWidget *Control)
{
    try {
        QStringList texts;
        // The lookup and checked combos measure on the form they lie on; off a form they have no width.
        QWidget *canvas = Control;
        if (auto *lookup = qobject_cast<TwwDBLookupCombo *>(Control)) {
            TDataSet *table = lookup->LookupTable();
            if (!lookup->parentWidget() || !table || !table->Active() || lookup->Selected().size() != 1)
                return 0;
            TField *field = table->FieldByName(lookup->Selected().first().section(QLatin1Char('\t'), 0, 0));
            for (table->First(); !table->Eof(); table->Next())
                texts << field->AsString();
            table->First();
            canvas = lookup->window();
        } else if (auto *checked = qobject_cast<TCheckedComboBox *>(Control)) {
            if (!checked->parentWidget())
                return 0;
            for (int i = 0; i < checked->count(); ++i)
                texts << checked->itemText(i);
            canvas = checked->window();
        } else if (auto *mapped = qobject_cast<TwwDBComboBox *>(Control)) {
            for (int i = 0; i < mapped->count(); ++i) {
                const QString text = mapped->itemText(i);
                texts << (mapped->MapList() ? text.section(QLatin1Char('\t'), 0, 0) : text);
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(Control)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        } else if (auto *list = qobject_cast<QListWidget *>(Control)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        } else {
            return 0;
        }
        const int widest = WidestText(canvas->fontMetrics(), texts);
        return widest > 0 ? widest + Control->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Control)
                          : 0;
    } catch (...) {
        return 0;
    }
}

void FitComboDropDownWidth(QWidget *Control)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        return;
    int width = std::max(GetMaxItemWidth(Control), Control->width());
    if (width <= 0)
        width = 200;
    if (auto *mapped = qobject_cast<TwwDBComboBox *>(Control)) {
        mapped->SetDropDownWidth(width);
        mapped->SetDropDownCount(20);
    } else if (auto *lookup = qobject_cast<TwwDBLookupCombo *>(Control)) {
        lookup->SetDropDownWidth(width);
        lookup->SetDropDownCount(20);
    } else if (auto *checked = qobject_cast<TCheckedComboBox *>(Control)) {
        checked->SetDropDownWidth(width);
        checked->SetDropDownLines(std::min(checked->count(), 20));
    } else {
        combo->view()->setMinimumWidth(width);
        combo->setMaxVisibleItems(20);
    }
}

void FitListBoxScrollWidth(QListWidget *List)
{
    const int widest = GetMaxItemWidth(List);
    const int width = widest > List->width() ? widest : 0;
    List->setProperty(ScrollWidthProperty, width);
    List->setHorizontalScrollBarPolicy(width > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int ListBoxScrollWidth(const QListWidget *List)
{
    return List->property(ScrollWidthProperty).toInt();
}

QString TrimTextToWidth(const QFontMetrics &Metrics, int MaxWidth, const QString &Text, bool FromLeft)
{
    QString text = Text;
    while (!text.isEmpty() && Metrics.horizontalAdvance(text) > MaxWidth)
        text = FromLeft ? text.mid(1) : text.left(text.size() - 1);
    return text.isEmpty() ? Text : text;
}

} // namespace Global
