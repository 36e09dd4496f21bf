// TStringList: the program's general string list, with name=value lines, attached objects, sorting,
// comma and delimited text, and Windows-1252 CR LF files.
//
// Properties are methods: the getter carries the property's name (Count(), Sorted(), Values(name)), the setter
// the name with "Set" in front (SetSorted(true), SetValues(name, value)). Indexes are 0-based.
//
// Objects are plain pointers. The list does not own them unless SetOwnsObjects(true) was called and the object
// was attached through a typed pointer (AddObject(s, new T)): then Delete, Clear, SetObjects and the destructor
// delete it as a T. Objects attached as void* are never deleted.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <type_traits>
#include <vector>

enum TDuplicates { dupIgnore, dupAccept, dupError };

class EStringListError : public EListError {
public:
    using EListError::EListError;
};

class TStringList {
public:
    using TNotifyEvent = std::function<void(TStringList &sender)>;
    // <0, 0, >0 for the items at index1 and index2.
    using TStringListSortCompare = std::function<int(TStringList &list, int index1, int index2)>;

    TStringList();
    explicit TStringList(const QStringList &lines);
    TStringList(std::initializer_list<QString> lines);
    ~TStringList();
    TStringList(const TStringList &) = delete;
    TStringList &operator=(const TStringList &) = delete;
    TStringList(TStringList &&other) noexcept;
    TStringList &operator=(TStringList &&other) noexcept;

    // ---- Items
    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Returns the index of the new string (on a sorted list, where it went; with dupIgnore, the existing one).
    int Add(const QString &s);
    int AddObject(const QString &s, void *object) { return AddObjectImpl(s, object, nullptr); }
    template <typename T> int AddObject(const QString &s, T *object)
    {
        return AddObjectImpl(s, const_cast<std::remove_cv_t<T> *>(object), DeleterFor<T>());
    }
    void AddStrings(const TStringList &other);
    void AddStrings(const QStringList &lines);
    // Not allowed on a sorted list.
    void Insert(int index, const QString &s);
    void InsertObject(int index, const QString &s, void *object) { InsertImpl(index, s, object, nullptr); }
    template <typename T> void InsertObject(int index, const QString &s, T *object)
    {
        InsertImpl(index, s, const_cast<std::remove_cv_t<T> *>(object), DeleterFor<T>());
    }
    void Delete(int index);
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    // Copies strings, objects (not their ownership) and the settings that shape the text.
    void Assign(const TStringList &source);
    bool Equals(const TStringList &other) const;

    QString Strings(int index) const;
    void SetStrings(int index, const QString &s);
    const QString &operator[](int index) const;
    void *Objects(int index) const;
    template <typename T> T *ObjectAs(int index) const { return static_cast<T *>(Objects(index)); }
    void SetObjects(int index, void *object) { SetObjectImpl(index, object, nullptr); }
    template <typename T> void SetObjects(int index, T *object)
    {
        SetObjectImpl(index, const_cast<std::remove_cv_t<T> *>(object), DeleterFor<T>());
    }

    // ---- Searching (by the list's case rule; binary search when sorted)
    int IndexOf(const QString &s) const;
    int IndexOfObject(const void *object) const;
    // On a sorted list: true when s is present; index is its position or where it would go.
    bool Find(const QString &s, int &index) const;

    // ---- name=value lines
    int IndexOfName(const QString &name) const;
    // The part before the first separator; "" when the line has none.
    QString Names(int index) const;
    // The part after the first separator; "" when the line has none.
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString &value);
    // "" when no line has the name.
    QString Values(const QString &name) const;
    // An empty value removes the line; a new name adds a line.
    void SetValues(const QString &name, const QString &value);
    QChar NameValueSeparator() const { return m_nameValueSeparator; }
    void SetNameValueSeparator(QChar c) { m_nameValueSeparator = c; }

    // ---- Sorting and options
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value);
    // Applies to sorted lists only.
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates value) { m_duplicates = value; }
    bool OwnsObjects() const { return m_ownsObjects; }
    void SetOwnsObjects(bool value) { m_ownsObjects = value; }
    void Sort();
    void CustomSort(const TStringListSortCompare &compare);
    // Compares two strings by the list's case rule (as Sort and Find do).
    int CompareStrings(const QString &a, const QString &b) const;

    // ---- Text forms
    // Every line followed by CR LF (kept until the list changes).
    const QString &Text() const;
    // Splits at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const QString &text);
    // Delimiter ',', QuoteChar '"', not strict: items with blanks, quotes or commas are quoted.
    QString CommaText() const;
    void SetCommaText(const QString &text);
    QString DelimitedText() const;
    void SetDelimitedText(const QString &text);
    QChar Delimiter() const { return m_delimiter; }
    void SetDelimiter(QChar c) { m_delimiter = c; }
    QChar QuoteChar() const { return m_quoteChar; }
    void SetQuoteChar(QChar c) { m_quoteChar = c; }
    // When false, blanks also separate items and are trimmed around them.
    bool StrictDelimiter() const { return m_strictDelimiter; }
    void SetStrictDelimiter(bool value) { m_strictDelimiter = value; }

    QStringList ToStringList() const;

    // ---- Files: Windows-1252, CR LF. EFOpenError / EFCreateError on failure.
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;

    // ---- Change notification (suppressed between BeginUpdate and EndUpdate)
    void BeginUpdate();
    void EndUpdate();
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

private:
    using Deleter = void (*)(void *);
    struct Item {
        QString s;
        void *object = nullptr;
        Deleter deleter = nullptr;
    };

    template <typename T, typename = void> struct IsComplete : std::false_type {
    };
    template <typename T> struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {
    };

    // Objects of a type only declared where they are attached cannot be deleted by the list.
    template <typename T> static Deleter DeleterFor()
    {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_void_v<U> || !IsComplete<U>::value)
            return nullptr;
        else if constexpr (!std::is_destructible_v<U> ||
                           (std::is_polymorphic_v<U> && !std::has_virtual_destructor_v<U>))
            return nullptr;
        else
            return [](void *p) { delete static_cast<U *>(p); };
    }

    int AddObjectImpl(const QString &s, void *object, Deleter deleter);
    void InsertImpl(int index, const QString &s, void *object, Deleter deleter);
    void SetObjectImpl(int index, void *object, Deleter deleter);
    void CheckIndex(int index) const;
    void ReleaseObject(Item &item);
    QString DelimitedTextWith(QChar delimiter, QChar quote, bool strict) const;
    void SetDelimitedTextWith(const QString &text, QChar delimiter, QChar quote, bool strict);
    void ParseDelimited(const QString &text, QChar delimiter, QChar quote, bool strict);
    void Changing();
    void Changed();
    // Runs f between BeginUpdate and EndUpdate; an exception from f leaves the list out of update mode.
    void InUpdate(const std::function<void()> &f);

    std::vector<Item> m_items;
    bool m_sorted = false;
    bool m_caseSensitive = false;
    bool m_ownsObjects = false;
    bool m_strictDelimiter = false;
    TDuplicates m_duplicates = dupIgnore;
    QChar m_delimiter = QLatin1Char(',');
    QChar m_quoteChar = QLatin1Char('"');
    QChar m_nameValueSeparator = QLatin1Char('=');
    int m_updateCount = 0;
    // Text() as last made, while no change came since (a query asks for its text at every opening).
    mutable QString m_text;
    mutable bool m_textKnown = false;
};

using TStrings = TStringList;
