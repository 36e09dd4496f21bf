#pragma once
// A list of texts each owning an object (a string list with owned objects), in the order added.

#include <QString>

#include <memory>
#include <utility>
#include <vector>

template <class T> class TKeyedList {
public:
    int Count() const { return int(FItems.size()); }
    QString Strings(int Index) const { return FItems.at(size_t(Index)).first; }
    T *Objects(int Index) const { return FItems.at(size_t(Index)).second.get(); }
    T *Add(const QString &Text, std::unique_ptr<T> Object)
    {
        FItems.emplace_back(Text, std::move(Object));
        return FItems.back().second.get();
    }
    T *Insert(int Index, const QString &Text, std::unique_ptr<T> Object)
    {
        return FItems.emplace(FItems.begin() + Index, Text, std::move(Object))->second.get();
    }
    void Delete(int Index) { FItems.erase(FItems.begin() + Index); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<T>>> FItems;
};
