/*
 * Keeps an ordered list of strings, where an entry may carry an object pointer and a deleter for
 * it. Single edits check their arguments, then change the items between Changing and Changed,
 * which drop the cached text and fire the events unless an update is open. Bulk work such as
 * loading text or copying another list runs through InUpdate, so handlers hear of it once. A
 * sorted list relies on CompareStrings for both its order and its binary search in Find, and so
 * refuses edits that place or replace text by index. The text, delimited and file forms are all
 * built on these same edits.
 */
#include "platform/rtl/Classes.h"

#include "platform/rtl/TextFiles.h"

#include <algorithm>

TStringList::TStringList() = default;

TStringList::TStringList(const QStringList &lines)
{
    AddStrings(lines);
}

TStringList::TStringList(std::initializer_list<QString> lines)
{
    for (const QString &s : lines)
        Add(s);
}

// The handlers are dropped before the objects are released, so a deleter that reaches back into
// the list cannot call them.
TStringList::~TStringList()
{
    OnChange = nullptr;
    OnChanging = nullptr;
    for (Item &item : m_items)
        ReleaseObject(item);
}

// Starts as an empty list and lets the move assignment take over the items, settings and handlers.
TStringList::TStringList(TStringList &&other) noexcept
{
    *this = std::move(other);
}

TStringList &TStringList::operator=(TStringList &&other) noexcept
{
    if (this == &other)
        return *this;
    // The old objects must go before m_ownsObjects is overwritten below, since ReleaseObject
    // decides by this list's own setting whether to delete them.
    for (Item &item : m_items)
        ReleaseObject(item);
    m_items = std::move(other.m_items);
    // Cleared without ReleaseObject: the objects now belong to this list's items, and deleting
    // them here would leave those pointing at freed memory.
    other.m_items.clear();
    // Neither cached text fits its list any more, so both are built again at the next Text call.
    // The update count is not taken over, as it belongs to whoever opened the update on each list.
    m_textKnown = other.m_textKnown = false;
    m_sorted = other.m_sorted;
    m_caseSensitive = other.m_caseSensitive;
    m_ownsObjects = other.m_ownsObjects;
    m_strictDelimiter = other.m_strictDelimiter;
    m_duplicates = other.m_duplicates;
    m_delimiter = other.m_delimiter;
    m_quoteChar = other.m_quoteChar;
    m_nameValueSeparator = other.m_nameValueSeparator;
    OnChange = std::move(other.OnChange);
    OnChanging = std::move(other.OnChanging);
    // A moved-from std::function has an unspecified state, so the source's handlers are emptied
    // explicitly.
    other.OnChange = nullptr;
    other.OnChanging = nullptr;
    return *this;
}

// ---------------------------------------------------------------------------------------------------------

void TStringList::Changing()
{
    // The cache is dropped even while an update is open, when the event itself is held back.
    m_textKnown = false;
    if (m_updateCount == 0 && OnChanging)
        OnChanging(*this);
}

void TStringList::Changed()
{
    // Dropped a second time because an OnChanging handler may have called Text and cached the
    // content from before the edit.
    m_textKnown = false;
    if (m_updateCount == 0 && OnChange)
        OnChange(*this);
}

void TStringList::BeginUpdate()
{
    // Must run before the count goes up, because Changing fires its event only at zero. Nested
    // updates therefore announce only the outermost one.
    if (m_updateCount == 0)
        Changing();
    ++m_updateCount;
}

void TStringList::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot go below zero.
    if (m_updateCount > 0 && --m_updateCount == 0)
        Changed();
}

void TStringList::InUpdate(const std::function<void()> &f)
{
    BeginUpdate();
    try {
        f();
    } catch (...) {
        // Only the count is restored, so later edits notify again; OnChange does not fire for the
        // broken-off update, and edits f had already made stay.
        --m_updateCount;
        throw;
    }
    EndUpdate();
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Deletes the object only when the list owns objects and the entry has a deleter. Both pointers
// are cleared either way, so a second release of the same entry does nothing.
void TStringList::ReleaseObject(Item &item)
{
    if (m_ownsObjects && item.object && item.deleter)
        item.deleter(item.object);
    item.object = nullptr;
    item.deleter = nullptr;
}

// Sorting, Find, IndexOf and name lookup all compare through here. They have to agree, or the
// binary search would miss entries the sort had placed by another rule.
int TStringList::CompareStrings(const QString &a, const QString &b) const
{
    return m_caseSensitive ? SysUtils::AnsiCompareStr(a, b) : SysUtils::AnsiCompareText(a, b);
}

// ---------------------------------------------------------------------------------------------------------

int TStringList::Add(const QString &s)
{
    return AddObjectImpl(s, nullptr, nullptr);
}

int TStringList::AddObjectImpl(const QString &s, void *object, Deleter deleter)
{
    int index = Count();
    // In a sorted list Find also sets index when it finds nothing, to the place where the string
    // belongs; an unsorted list keeps Count, the end.
    if (m_sorted && Find(s, index)) {
        switch (m_duplicates) {
        case dupIgnore:
            // The list keeps its entry; an object it was handed and owns must not leak.
            if (m_ownsObjects && object && deleter && object != m_items[size_t(index)].object)
                deleter(object);
            return index;
        case dupError:
            // Raised before anything changes, so the object is neither stored nor deleted and
            // stays with the caller.
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
        case dupAccept:
            // Find gave the first of the equal strings, so the new entry goes in front of them.
            break;
        }
    }
    Changing();
    m_items.insert(m_items.begin() + index, Item{s, object, deleter});
    Changed();
    return index;
}

void TStringList::AddStrings(const TStringList &other)
{
    // Entries are added with their object but no deleter, so this list never deletes an object
    // that came from another list; the source keeps that duty.
    const std::vector<Item> items = other.m_items; // other may be this list
    InUpdate([&] {
        for (const Item &item : items)
            AddObjectImpl(item.s, item.object, nullptr);
    });
}

void TStringList::AddStrings(const QStringList &lines)
{
    InUpdate([&] {
        for (const QString &s : lines)
            Add(s);
    });
}

void TStringList::Insert(int index, const QString &s)
{
    InsertImpl(index, s, nullptr, nullptr);
}

void TStringList::InsertImpl(int index, const QString &s, void *object, Deleter deleter)
{
    if (m_sorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    // Index equal to Count is allowed and appends.
    if (index < 0 || index > Count())
        throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    Changing();
    m_items.insert(m_items.begin() + index, Item{s, object, deleter});
    Changed();
}

void TStringList::Delete(int index)
{
    // Checked before Changing, so a bad index raises without firing an event.
    CheckIndex(index);
    Changing();
    ReleaseObject(m_items[size_t(index)]);
    m_items.erase(m_items.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (m_items.empty())
        return;
    Changing();
    for (Item &item : m_items)
        ReleaseObject(item);
    m_items.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    std::swap(m_items[size_t(index1)], m_items[size_t(index2)]);
    Changed();
}

// The new index counts after the entry has been taken out: in a, b, c, moving 0 to 2 leaves b, c
// and then inserts at 2, giving b, c, a. Equal indexes return at once, before the range and sorted
// checks.
void TStringList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    if (m_sorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    Changing();
    Item item = std::move(m_items[size_t(curIndex)]);
    m_items.erase(m_items.begin() + curIndex);
    m_items.insert(m_items.begin() + newIndex, std::move(item));
    Changed();
}

// Takes over the comparison and delimiter settings, the strings and the object pointers, but not
// the sorted flag, the duplicates rule, ownership or handlers. Objects come without deleters, so
// they stay the source's to free.
void TStringList::Assign(const TStringList &source)
{
    if (&source == this)
        return;
    InUpdate([&] {
        Clear();
        m_caseSensitive = source.m_caseSensitive;
        m_delimiter = source.m_delimiter;
        m_quoteChar = source.m_quoteChar;
        m_strictDelimiter = source.m_strictDelimiter;
        m_nameValueSeparator = source.m_nameValueSeparator;
        for (const Item &item : source.m_items)
            m_items.push_back(Item{item.s, item.object, nullptr});
        // The items were pushed in the source's order, so a sorted target has to restore its own
        // before Find can be used again.
        if (m_sorted)
            Sort();
    });
}

// Compares the strings exactly and in order; case counts even in a list that ignores it elsewhere,
// and objects are not compared.
bool TStringList::Equals(const TStringList &other) const
{
    if (Count() != other.Count())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].s != other.m_items[i].s)
            return false;
    return true;
}

QString TStringList::Strings(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].s;
}

const QString &TStringList::operator[](int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].s;
}

void TStringList::SetStrings(int index, const QString &s)
{
    if (m_sorted)
        throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
    CheckIndex(index);
    Changing();
    m_items[size_t(index)].s = s;
    Changed();
}

void *TStringList::Objects(int index) const
{
    CheckIndex(index);
    return m_items[size_t(index)].object;
}

void TStringList::SetObjectImpl(int index, void *object, Deleter deleter)
{
    CheckIndex(index);
    Item &item = m_items[size_t(index)];
    // Setting the object the entry already holds must not release it first, or the entry would
    // keep a deleted pointer. Only a newly given deleter is taken over, and no event fires.
    if (item.object == object) {
        if (deleter)
            item.deleter = deleter;
        return;
    }
    Changing();
    ReleaseObject(item);
    item.object = object;
    item.deleter = deleter;
    Changed();
}

// ---------------------------------------------------------------------------------------------------------

int TStringList::IndexOf(const QString &s) const
{
    if (m_sorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(m_items[size_t(i)].s, s) == 0)
            return i;
    return -1;
}

int TStringList::IndexOfObject(const void *object) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)].object == object)
            return i;
    return -1;
}

bool TStringList::Find(const QString &s, int &index) const
{
    // Binary search; with duplicates accepted it lands on the first of equal strings.
    int lo = 0;
    int hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareStrings(m_items[size_t(mid)].s, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Without accepted duplicates one match is enough: hi is already mid - 1, so
                // setting lo to mid ends the loop with index on the match.
                if (m_duplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    // Without a match, lo is the insertion place. Looking for b in a, c moves lo to 1 after a,
    // then hi to 0 after c, which gives index 1.
    index = lo;
    return found;
}

// ---------------------------------------------------------------------------------------------------------

int TStringList::IndexOfName(const QString &name) const
{
    // Scans from the front even in a sorted list, so the first entry with the name wins. Entries
    // without a separator are skipped.
    for (int i = 0; i < Count(); ++i) {
        const QString &s = m_items[size_t(i)].s;
        const qsizetype p = s.indexOf(m_nameValueSeparator);
        if (p >= 0 && CompareStrings(s.left(p), name) == 0)
            return i;
    }
    return -1;
}

QString TStringList::Names(int index) const
{
    const QString &s = (*this)[index];
    const qsizetype p = s.indexOf(m_nameValueSeparator);
    return p >= 0 ? s.left(p) : QString();
}

QString TStringList::ValueFromIndex(int index) const
{
    const QString &s = (*this)[index];
    const qsizetype p = s.indexOf(m_nameValueSeparator);
    // Splits at the first separator, so later ones belong to the value: with = as separator, a=b=c
    // has the name a and the value b=c.
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStringList::SetValueFromIndex(int index, const QString &value)
{
    // An empty value removes the entry, as in SetValues. A nonempty one goes through SetStrings,
    // which raises on a sorted list.
    if (value.isEmpty()) {
        Delete(index);
        return;
    }
    const QString name = Names(index);
    SetStrings(index, name + m_nameValueSeparator + value);
}

QString TStringList::Values(const QString &name) const
{
    const int i = IndexOfName(name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStringList::SetValues(const QString &name, const QString &value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString line = name + m_nameValueSeparator + value;
    if (i < 0) {
        Add(line);
    } else if (m_sorted) {
        // Replacing the text of a sorted entry may move it.
        InUpdate([&] {
            // Deleted first, so the old entry does not count as a duplicate of the new line. The
            // entry's object is released with it and is not carried over.
            Delete(i);
            Add(line);
        });
    } else {
        SetStrings(i, line);
    }
}

// ---------------------------------------------------------------------------------------------------------

void TStringList::SetSorted(bool value)
{
    // Turning sorting off keeps the present order and only lifts the limits on inserting and
    // replacing by index.
    if (value == m_sorted)
        return;
    if (value)
        Sort();
    m_sorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == m_caseSensitive)
        return;
    m_caseSensitive = value;
    // The order depends on the case rule, so a sorted list is sorted again to keep Find working.
    if (m_sorted)
        Sort();
}

void TStringList::Sort()
{
    CustomSort([](TStringList &list, int a, int b) {
        return list.CompareStrings(list.m_items[size_t(a)].s, list.m_items[size_t(b)].s);
    });
}

void TStringList::CustomSort(const TStringListSortCompare &compare)
{
    if (Count() < 2)
        return;
    Changing();
    // The comparer sees indexes into the list, so sort an index permutation, then apply it.
    std::vector<int> order(m_items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // The items stay in place while the comparer runs, so its indexes remain valid. For c, a, b
    // the order becomes 1, 2, 0. The stable sort keeps entries that compare equal in their former
    // sequence.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(m_items.size());
    for (int i : order)
        sorted.push_back(std::move(m_items[size_t(i)]));
    m_items = std::move(sorted);
    Changed();
}

// ---------------------------------------------------------------------------------------------------------

const QString &TStringList::Text() const
{
    if (m_textKnown)
        return m_text;
    QString text;
    for (const Item &item : m_items) {
        text += item.s;
        text += QLatin1String("\r\n");
    }
    m_text = text;
    m_textKnown = true;
    return m_text;
}

void TStringList::SetText(const QString &text)
{
    InUpdate([&] {
        Clear();
        // Lines pass through Add, so a sorted list orders them and applies its duplicates rule.
        for (const QString &line : TextFiles::SplitLines(text))
            Add(line);
    });
}

QString TStringList::CommaText() const
{
    // Uses the comma, the double quote and non-strict rules whatever the list's own delimiter
    // settings are.
    return DelimitedTextWith(QLatin1Char(','), QLatin1Char('"'), false);
}

void TStringList::SetCommaText(const QString &text)
{
    SetDelimitedTextWith(text, QLatin1Char(','), QLatin1Char('"'), false);
}

QString TStringList::DelimitedText() const
{
    return DelimitedTextWith(m_delimiter, m_quoteChar, m_strictDelimiter);
}

void TStringList::SetDelimitedText(const QString &text)
{
    SetDelimitedTextWith(text, m_delimiter, m_quoteChar, m_strictDelimiter);
}

QString TStringList::DelimitedTextWith(QChar delimiter, QChar quote, bool strict) const
{
    // A single empty string is written as two quotes, since writing nothing would read back as an
    // empty list.
    if (Count() == 1 && m_items[0].s.isEmpty())
        return QString(quote) + quote;
    QString out;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const QString &s = m_items[i].s;
        // Quotes are needed wherever ParseDelimited would otherwise split or unquote the item. So
        // a string with a blank inside is quoted in non-strict mode but left bare in strict mode,
        // where blanks are ordinary characters.
        const bool needsQuotes = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == quote || c == delimiter || c.unicode() == 0 || (!strict && c.unicode() <= ' ');
        });
        if (i > 0)
            out += delimiter;
        out += needsQuotes ? SysUtils::AnsiQuotedStr(s, quote) : s;
    }
    return out;
}

void TStringList::SetDelimitedTextWith(const QString &text, QChar delimiter, QChar quote, bool strict)
{
    InUpdate([&] { ParseDelimited(text, delimiter, quote, strict); });
}

// In non-strict mode blanks separate items just as the delimiter does, so with a comma the text a
// b,c gives a, b and c; in strict mode it gives a b and c. An unquoted item may be empty, so two
// delimiters in a row yield an empty string between them.
void TStringList::ParseDelimited(const QString &text, QChar delimiter, QChar quote, bool strict)
{
    Clear();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // A NUL is a blank as well: an unquoted item ends at it, and a blank no rule stepped over would hold the
    // reading on one place for ever.
    const auto isBlank = [&](qsizetype k) { return k < n && text[k].unicode() <= ' '; };
    if (!strict)
        while (isBlank(i))
            ++i;
    while (i < n) {
        QString item;
        if (text[i] == quote) {
            // Quoted: doubled quotes stand for one; the item ends at the closing quote.
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != delimiter && (strict || text[i].unicode() > ' '))
                ++i;
            item = text.mid(start, i - start);
        }
        Add(item);
        if (!strict)
            while (isBlank(i))
                ++i;
        if (i < n && text[i] == delimiter) {
            ++i;
            // A delimiter at the very end announces one more, empty item, which the loop would not
            // reach: a, gives a and an empty string.
            if (i >= n)
                Add(QString());
            if (!strict)
                while (isBlank(i))
                    ++i;
        }
    }
}

QStringList TStringList::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (const Item &item : m_items)
        out << item.s;
    return out;
}

// ---------------------------------------------------------------------------------------------------------

void TStringList::LoadFromFile(const QString &fileName)
{
    // The file is read before SetText starts, so a read that raises leaves the list as it was.
    SetText(TextFiles::ReadAllText(fileName));
}

void TStringList::SaveToFile(const QString &fileName) const
{
    TextFiles::WriteAllText(fileName, Text());
}
