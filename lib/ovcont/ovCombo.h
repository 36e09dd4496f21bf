/*
 * Sorts typed characters into three classes, each with its own switch and way of matching, and
 * keeps a master copy of the items from which the filter rebuilds the visible list. The public
 * options are read as keys are handled, while the two filter setters clear the search and rebuild
 * the list at once.
 */
#pragma once
// A drop-down list searched by typing: typed characters build a search text that selects the first
// matching item and can filter the items shown.

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QVariant>

#include <functional>

enum TSearchTextType { sttAnywhere, sttFromStart };

// The combo's items with their attached data.
using TComboItems = QList<QPair<QString, QVariant>>;

class TovComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TovComboBox(QWidget *parent = nullptr);

    bool KeysAlphaEnabled = true;
    // The constructor fills the three character sets. They are tried in the order alpha, numeric,
    // other, so a character in two sets belongs to the first.
    QString KeysAlpha;
    TSearchTextType KeysAlphaSearchTextType = sttAnywhere;
    bool KeysNumericEnabled = true;
    QString KeysNumeric;
    TSearchTextType KeysNumericSearchTextType = sttAnywhere;
    bool KeysOtherEnabled = true;
    QString KeysOther;
    TSearchTextType KeysOtherSearchTextType = sttAnywhere;
    bool BeepOnInvalidKey = true;
    // When nothing matches, goes back to the last search that did instead of clearing the
    // selection.
    bool StayAtLastValidSelection = true;
    bool AutoDropDown = false;

    QString SearchText() const { return FSearchText; }
    // Stores the text only; FindAndSetComboItemIndex applies it.
    void SetSearchText(const QString &text) { FSearchText = text; }
    bool FilterVisibleListBySearchText() const { return FFilter; }
    void SetFilterVisibleListBySearchText(bool value);
    bool FilterVisibleListShowAllIfNoItemsFound() const { return FShowAll; }
    void SetFilterVisibleListShowAllIfNoItemsFound(bool value);
    QString LastValidSearch() const { return FLastValidSearch; }

    std::function<void(QObject *sender)> OnEnter;
    std::function<void(QObject *sender)> OnExit;
    std::function<void(QObject *sender)> OnChange;
    void SetOnChange(std::function<void(QObject *)> event) { OnChange = std::move(event); }

    // All items, whatever the filter shows.
    const TComboItems &MasterItems() const { return FMasterItems; }
    bool MasterTaken() const { return FMasterTaken; }

    // Both ends are included, and a negative toIndex means the last item. Returns -1 when nothing
    // matches.
    int FindItem(const QStringList &strings, int fromIndex, int toIndex) const;
    void Reset();
    void ResetMasterList();
    void SetMasterItemsList();
    void SetItemsLists();
    void FindAndSetComboItemIndex();
    void SetComboDropDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString FSearchText;
    QString FLastValidSearch;
    bool FFilter = false;
    bool FShowAll = false;
    // Once this copy is taken, call ResetMasterList after changing the items, or the next rebuild
    // brings the old ones back.
    TComboItems FMasterItems;
    bool FMasterTaken = false;
    TSearchTextType FSearchType = sttAnywhere;
    TSearchTextType FLastSearchType = sttAnywhere;
    // Set while the code moves the index itself, which makes Change do nothing.
    bool FInChange = false;

    void Change();
    void KeyPress(QChar key);
    TComboItems CurrentItems() const;
    QStringList VisibleTexts() const;
    void Guarded(const std::function<void()> &step);
};
