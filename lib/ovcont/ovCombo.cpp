/*
 * Turns typed characters into a search text and moves the combo to the first item that matches it.
 * KeyPress picks the match type and extends the text; FindAndSetComboItemIndex narrows the list if
 * filtering is on, then selects. While this code moves the index itself FInChange is set, so
 * Change returns at once and the text survives. OnChange hears of a typed choice when
 * focusOutEvent calls Change.
 */
#include "lib/ovcont/ovCombo.h"

#include "lib/ovglob/AppHooks.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace {
// Holds the guard flag for the length of a step.
class TFlagGuard {
public:
    explicit TFlagGuard(bool &flag) : FFlag(flag), FOld(flag) { FFlag = true; }
    // Puts back the earlier value, not false, so SetItemsLists called within
    // FindAndSetComboItemIndex leaves the flag set for the outer step.
    ~TFlagGuard() { FFlag = FOld; }

private:
    bool &FFlag;
    bool FOld;
};
}  // namespace

TovComboBox::TovComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    KeysAlpha = QStringLiteral(" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const TFormatSettings &fs = SysUtils::FormatSettings();
    KeysNumeric = QStringLiteral("0123456789") + fs.DecimalSeparator + fs.ThousandSeparator;
    // Whatever from 32 to 127 is in neither set goes here, so no character of that range is left
    // without a class.
    for (int c = 32; c <= 127; ++c)
        if (!KeysAlpha.contains(QChar(c)) && !KeysNumeric.contains(QChar(c)))
            KeysOther += QChar(c);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { Change(); }); });
}

void TovComboBox::Guarded(const std::function<void()> &step)
{
    AppHooks::Guarded(step);
}

TComboItems TovComboBox::CurrentItems() const
{
    TComboItems items;
    for (int i = 0; i < count(); ++i)
        items << qMakePair(itemText(i), itemData(i));
    return items;
}

QStringList TovComboBox::VisibleTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

int TovComboBox::FindItem(const QStringList &strings, int fromIndex, int toIndex) const
{
    if (fromIndex < 0)
        fromIndex = 0;
    if (toIndex < 0)
        toIndex = int(strings.size()) - 1;
    // An empty search text matches the first item looked at, so the callers here test for it
    // beforehand.
    const QString wanted = FSearchText.toLower();
    for (int i = fromIndex; i <= toIndex && i < strings.size(); ++i) {
        const QString item = strings[i].toLower();
        if (FSearchType == sttAnywhere ? item.contains(wanted) : item.startsWith(wanted))
            return i;
    }
    return -1;
}

void TovComboBox::SetMasterItemsList()
{
    // Call this with the full list shown: it copies the current items, and those hidden by a
    // filter would drop out of the master list.
    FMasterItems = CurrentItems();
    FMasterTaken = true;
}

void TovComboBox::Reset()
{
    FSearchText.clear();
    FLastValidSearch.clear();
    SetItemsLists();
}

void TovComboBox::ResetMasterList()
{
    SetMasterItemsList();
    Reset();
}

void TovComboBox::SetFilterVisibleListBySearchText(bool value)
{
    FFilter = value;
    Reset();
}

void TovComboBox::SetFilterVisibleListShowAllIfNoItemsFound(bool value)
{
    FShowAll = value;
    Reset();
}

void TovComboBox::SetItemsLists()
{
    // Without a master list there is nothing to rebuild from, and going on would empty the combo.
    if (!FMasterTaken)
        return;
    TComboItems visible;
    if (FFilter && !FSearchText.isEmpty()) {
        QStringList texts;
        for (const auto &item : FMasterItems)
            texts << item.first;
        for (int i = 0; i < texts.size(); ++i)
            if (FindItem(texts, i, i) == i)
                visible << FMasterItems[i];
        if (visible.isEmpty() && FShowAll)
            visible = FMasterItems;
    } else {
        visible = FMasterItems;
    }
    // Worked out before clear(), which resets the current index. A full list keeps the index, a
    // narrowed one selects its first item and an empty one none.
    int index = -1;
    if (visible.size() == FMasterItems.size())
        index = currentIndex();
    else if (!visible.isEmpty())
        index = 0;
    TFlagGuard guard(FInChange);
    setUpdatesEnabled(false);
    clear();
    for (const auto &item : visible)
        addItem(item.first, item.second);
    setCurrentIndex(index < count() ? index : -1);
    setUpdatesEnabled(true);
}

void TovComboBox::FindAndSetComboItemIndex()
{
    TFlagGuard guard(FInChange);
    if (FFilter)
        SetItemsLists();
    if (FSearchText.isEmpty())
        return;
    const int found = FindItem(VisibleTexts(), 0, -1);
    if (found >= 0) {
        setCurrentIndex(found);
        FLastValidSearch = FSearchText;
        return;
    }
    // With Apple as the only item, "ap" is found and kept as the last valid search; typing x gives
    // "apx", which matches nothing, so the text goes back to "ap" and Apple stays selected.
    if (StayAtLastValidSelection) {
        FSearchText = FLastValidSearch;
        if (FFilter)
            SetItemsLists();
        if (!FSearchText.isEmpty())
            setCurrentIndex(FindItem(VisibleTexts(), 0, -1));
        return;
    }
    setCurrentIndex(-1);
    // A filtered list that may be empty keeps the failed text, so Backspace can shorten it;
    // otherwise the search starts anew.
    if (!FFilter || FShowAll) {
        FSearchText.clear();
        FLastValidSearch.clear();
        if (FFilter)
            SetItemsLists();
    }
}

void TovComboBox::SetComboDropDown()
{
    if (AutoDropDown && !view()->isVisible())
        showPopup();
}

void TovComboBox::KeyPress(QChar key)
{
    // Taken at the first key, before typing can make the filter hide items.
    if (!FMasterTaken)
        SetMasterItemsList();
    const TSearchTextType *type = nullptr;
    bool enabled = false;
    if (KeysAlpha.contains(key)) {
        type = &KeysAlphaSearchTextType;
        enabled = KeysAlphaEnabled;
    } else if (KeysNumeric.contains(key)) {
        type = &KeysNumericSearchTextType;
        enabled = KeysNumericEnabled;
    } else if (KeysOther.contains(key)) {
        type = &KeysOtherSearchTextType;
        enabled = KeysOtherEnabled;
    }
    if (!type || !enabled) {
        if (BeepOnInvalidKey)
            AppHooks::Beep();
        return;
    }
    FSearchType = *type;
    // Text gathered under one match type isn't carried into another: if letters match anywhere and
    // digits from the start, "a" then "1" leaves just "1".
    if (FSearchType != FLastSearchType)
        FSearchText.clear();
    FLastSearchType = FSearchType;
    FSearchText += key;
    FindAndSetComboItemIndex();
    SetComboDropDown();
}

void TovComboBox::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const QChar c = text.size() == 1 ? text[0] : QChar();
    // A key without a single character gives a null QChar and takes this path too. Backspace and
    // Clear aren't passed on, as keyReleaseEvent edits the search text for them.
    if (c.isNull() || c.unicode() < 32 || c.unicode() >= 128) {
        // Control and high characters keep the list's own handling.
        if (event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Clear)
            QComboBox::keyPressEvent(event);
        return;
    }
    Guarded([&] { KeyPress(c); });
    event->accept();
}

void TovComboBox::keyReleaseEvent(QKeyEvent *event)
{
    if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) &&
        (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Clear)) {
        Guarded([&] {
            if (event->key() == Qt::Key_Backspace)
                FSearchText.chop(1);
            else
                FSearchText.clear();
            FindAndSetComboItemIndex();
            SetComboDropDown();
        });
    }
    QComboBox::keyReleaseEvent(event);
}

void TovComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Focus moving to or from a popup isn't entering the box, so the search text is kept.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    FSearchText.clear();
    Guarded([this] {
        if (OnEnter)
            OnEnter(this);
    });
}

void TovComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    Guarded([this] {
        if (!FSearchText.isEmpty())
            FindAndSetComboItemIndex();
        // FInChange is normally clear by now, so this empties the search text and calls OnChange
        // even if the selection is the same as before.
        Change();
        if (OnExit)
            OnExit(this);
    });
}

void TovComboBox::Change()
{
    if (FInChange)
        return;
    FSearchText.clear();
    if (currentText().isEmpty() && currentIndex() >= 0) {
        // An item with empty text counts as no selection; the guard keeps the nested index signal
        // from running Change again.
        TFlagGuard guard(FInChange);
        setCurrentIndex(-1);
    }
    if (OnChange)
        OnChange(this);
}
