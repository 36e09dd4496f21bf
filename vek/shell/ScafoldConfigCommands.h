#pragma once

#include "vek/base/Registry.h"
// The commands of the "&Configuration", "&Precision Maps", "&Individual Animals" and "&KVS" menus. The set-up
// lists and import screens belong to other parts of the program and are reached through
// ScafoldCommands::OpenScreen; "Customise" and the precision data processor are worked out here.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace ScafoldConfigCommands {

// The bridge to the maker's outside modules (addressed by class name, "PDP" for the precision data processor).
// There is none on this system: the stand-in raises on every call and says so through LastError.
class TCorbelink {
public:
    virtual ~TCorbelink() = default;
    virtual void Call(const QString &Class, const QString &Method) = 0;
    virtual void CallWith(const QString &Class, const QString &Method, const QString &Argument) = 0;
    virtual void Set(const QString &Class, const QString &Property, const QString &Value) = 0;
    virtual QString Get(const QString &Class, const QString &Property) = 0;
    virtual QString LastError() const = 0;
};
// Makes the bridge on first use; tests put a fake in its place (then FreeCorbelink). Empty: the stand-in.
struct TCorbelinkFactory : std::function<std::unique_ptr<TCorbelink>()> {
    using function::function;
    using function::operator=;
};
// Frees the bridge made so far (the next command makes it again).
void FreeCorbelink();

// What the precision data processor needs of the farm map and its map store; a hook left empty is skipped.
struct TPrecisionMapHooks {
    // Makes sure a "Contoured Zones" layer group exists (in the map with ID 1568 when none does).
    std::function<void()> EnsureContouredZones;
    // The map store's current client ID.
    std::function<int()> MapClientID;
    // Loads the layer group the module filled and the layers of it missing from memory.
    std::function<void(int LayerGroupID)> LoadLayerGroup;
    // Refreshes the farm map's layer list.
    std::function<void()> RefreshLayerList;
};

void Customise();
void LivestockSystemSettings();
void PrecisionDataProcessor();
void ImageManager();
void VRTProject();

void RegisterConfigCommands();

} // namespace ScafoldConfigCommands
