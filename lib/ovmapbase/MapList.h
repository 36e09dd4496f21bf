#pragma once
// The growable pointer list every map collection derives from. It never owns its items; its owner hooks the
// three change events to lock before a change and to mark itself modified after one.

#include "platform/rtl/SysUtils.h"

#include <functional>

// A sender and the proposed index, which the handler may change (an owner keeping its list sorted).
class TMapList;
using TMapListBeforeAddEvent = std::function<void(TMapList *ASender, int &ANewIndex)>;
using TMapListModifiedEvent = std::function<void()>;

class TMapList {
public:
    static constexpr int MaxListSize = 0x7FFFFFF;

    TMapList() = default;
    virtual ~TMapList();
    TMapList(const TMapList &) = delete;
    TMapList &operator=(const TMapList &) = delete;

    int Add(void *Item);
    void Insert(int Index, void *Item);
    // Never raises: a failure is shown and the list stays as it was.
    void Delete(int Index);
    int Remove(void *Item);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    void Put(int Index, void *Item);
    void *Get(int Index) const;
    void *First() const { return Get(0); }
    void *Last() const { return Get(FCount - 1); }
    int IndexOf(const void *Item) const;
    void Pack();
    TMapList *Expand();
    void Clear();
    void SetCapacity(int NewCapacity);
    void SetCount(int NewCount);

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }
    void **List() const { return FList; }

    TMapListBeforeAddEvent OnBeforeAdd;
    TMapListModifiedEvent OnBeforeModify;
    TMapListModifiedEvent OnModify;

protected:
    [[noreturn]] virtual void Error();
    virtual void Grow();

private:
    void BeforeModify();
    void Modified();

    void **FList = nullptr;
    int FCount = 0;
    int FCapacity = 0;
};
