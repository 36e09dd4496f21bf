#include "lib/ovmapbase/MapList.h"

#include "lib/ovutil/AppRequests.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

TMapList::~TMapList()
{
    // The owner's events fire while the list goes, as they did for every other clear.
    try {
        Clear();
    } catch (...) {
    }
    std::free(FList);
}

void TMapList::Error()
{
    throw Exception(QCoreApplication::translate("MapList", "IndexError in TMapList"));
}

void TMapList::Grow()
{
    int delta = 32;
    if (FCapacity > 64)
        delta = 128;
    else if (FCapacity > 32)
        delta = 64;
    SetCapacity(FCapacity + delta);
}

void TMapList::BeforeModify()
{
    if (OnBeforeModify)
        OnBeforeModify();
}

void TMapList::Modified()
{
    if (OnModify)
        OnModify();
}

int TMapList::Add(void *Item)
{
    int index = FCount;
    if (OnBeforeAdd)
        OnBeforeAdd(this, index);
    if (index != FCount) {
        Insert(index, Item);
        return index;
    }
    BeforeModify();
    if (FCount == FCapacity)
        Grow();
    FList[FCount] = Item;
    ++FCount;
    Modified();
    return index;
}

void TMapList::Insert(int Index, void *Item)
{
    BeforeModify();
    if (Index < 0 || Index > FCount)
        Error();
    if (FCount == FCapacity)
        Grow();
    if (Index < FCount)
        std::memmove(FList + Index + 1, FList + Index, size_t(FCount - Index) * sizeof(void *));
    FList[Index] = Item;
    ++FCount;
    Modified();
}

void TMapList::Delete(int Index)
{
    try {
        BeforeModify();
        if (Index < 0 || Index >= FCount)
            Error();
        --FCount;
        if (Index < FCount)
            std::memmove(FList + Index, FList + Index + 1, size_t(FCount - Index) * sizeof(void *));
        Modified();
    } catch (const Exception &e) {
        AppHooks::ShowMessage(QStringLiteral("Error in MapList.Delete - ") + e.Message());
    } catch (const std::exception &e) {
        AppHooks::ShowMessage(QStringLiteral("Error in MapList.Delete - ") + QString::fromUtf8(e.what()));
    }
}

int TMapList::Remove(void *Item)
{
    BeforeModify();
    const int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

void TMapList::Exchange(int Index1, int Index2)
{
    BeforeModify();
    if (Index1 < 0 || Index1 >= FCount || Index2 < 0 || Index2 >= FCount)
        Error();
    std::swap(FList[Index1], FList[Index2]);
    Modified();
}

void TMapList::Move(int CurIndex, int NewIndex)
{
    BeforeModify();
    if (CurIndex != NewIndex) {
        if (NewIndex < 0 || NewIndex >= FCount)
            Error();
        void *item = Get(CurIndex);
        Delete(CurIndex);
        Insert(NewIndex, item);
    }
    Modified();
}

void TMapList::Put(int Index, void *Item)
{
    BeforeModify();
    if (Index < 0 || Index >= FCount)
        Error();
    FList[Index] = Item;
    Modified();
}

void *TMapList::Get(int Index) const
{
    // Callers pass valid indexes; outside them nothing is read.
    if (Index < 0 || Index >= FCount)
        return nullptr;
    return FList[Index];
}

int TMapList::IndexOf(const void *Item) const
{
    for (int i = 0; i < FCount; ++i)
        if (FList[i] == Item)
            return i;
    return -1;
}

void TMapList::Pack()
{
    for (int i = FCount - 1; i >= 0; --i)
        if (!FList[i])
            Delete(i);
}

TMapList *TMapList::Expand()
{
    if (FCount == FCapacity)
        Grow();
    return this;
}

void TMapList::Clear()
{
    BeforeModify();
    SetCount(0);
    SetCapacity(0);
    Modified();
}

void TMapList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < FCount || NewCapacity > MaxListSize)
        Error();
    if (NewCapacity == FCapacity)
        return;
    if (NewCapacity == 0) {
        std::free(FList);
        FList = nullptr;
    } else {
        void *grown = std::realloc(FList, size_t(NewCapacity) * sizeof(void *));
        if (!grown)
            throw EOutOfMemory();
        FList = static_cast<void **>(grown);
    }
    FCapacity = NewCapacity;
}

void TMapList::SetCount(int NewCount)
{
    if (NewCount < 0 || NewCount > MaxListSize)
        Error();
    if (NewCount > FCapacity)
        SetCapacity(NewCount);
    if (NewCount > FCount)
        std::memset(FList + FCount, 0, size_t(NewCount - FCount) * sizeof(void *));
    FCount = NewCount;
    Modified();
}
