#include "lib/ovmapbase/MapViews.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TMapViewBase *> &Views()
{
    static std::vector<TMapViewBase *> views;
    return views;
}

} // namespace

TMapViewBase::TMapViewBase()
{
    Views().push_back(this);
}

TMapViewBase::~TMapViewBase()
{
    auto &views = Views();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

namespace ViewManager {

int Count()
{
    return int(Views().size());
}

TMapViewBase *View(int Index)
{
    return Views().at(size_t(Index));
}

TSectionViews &SectionViews()
{
    static TSectionViews views;
    return views;
}

} // namespace ViewManager
