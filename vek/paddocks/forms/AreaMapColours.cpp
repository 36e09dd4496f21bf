/*
 * Keeps four map colours in the client's settings store and hands them to a map view. Loading has
 * three cases: a first use writes the defaults and two marker flags, a client lacking the second
 * marker has just the un-cropped colour reset, and after that each key is read with its default as
 * the fallback. Saving writes the same four keys and leaves the markers alone; applying copies the
 * colours into the view's two arrays and redraws it.
 */
#include "vek/paddocks/forms/AreaMapColours.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapView.h"

namespace AreaMapColours {

namespace {

constexpr int Location = 3; // per client

} // namespace

TAreaMapColours LoadAreaMapColours()
{
    // A client with no stored flag reads as true and comes here. WizMapColourSet is set as well,
    // or the next load would take the branch below and reset the un-cropped colour.
    if (ConfigFiler::GetConfigBoolean(Location, QStringLiteral("WizMapFirstUse"), true)) {
        const TAreaMapColours defaults;
        SaveAreaMapColours(defaults);
        ConfigFiler::SetConfigBoolean(Location, QStringLiteral("WizMapFirstUse"), false);
        ConfigFiler::SetConfigBoolean(Location, QStringLiteral("WizMapColourSet"), true);
        return defaults;
    }
    // The other three stored colours are kept. The marker makes this a one-time step, so a colour
    // the user picks later is not overwritten.
    if (!ConfigFiler::GetConfigBoolean(Location, QStringLiteral("WizMapColourSet"), false)) {
        ConfigFiler::SetConfigInteger(Location, QStringLiteral("WizMapAbleCol2"),
                                      TAreaMapColours().SelectableUnCropped);
        ConfigFiler::SetConfigBoolean(Location, QStringLiteral("WizMapColourSet"), true);
    }
    const TAreaMapColours defaults;
    TAreaMapColours colours;
    colours.SelectedPaddock =
        ConfigFiler::GetConfigInteger(Location, QStringLiteral("WizMapSelCol"), defaults.SelectedPaddock);
    colours.SelectedCrop =
        ConfigFiler::GetConfigInteger(Location, QStringLiteral("WizMapSelCol2"), defaults.SelectedCrop);
    colours.SelectableCrop =
        ConfigFiler::GetConfigInteger(Location, QStringLiteral("WizMapAbleCol"), defaults.SelectableCrop);
    colours.SelectableUnCropped =
        ConfigFiler::GetConfigInteger(Location, QStringLiteral("WizMapAbleCol2"), defaults.SelectableUnCropped);
    return colours;
}

void SaveAreaMapColours(const TAreaMapColours &Colours)
{
    ConfigFiler::SetConfigInteger(Location, QStringLiteral("WizMapSelCol"), Colours.SelectedPaddock);
    ConfigFiler::SetConfigInteger(Location, QStringLiteral("WizMapSelCol2"), Colours.SelectedCrop);
    ConfigFiler::SetConfigInteger(Location, QStringLiteral("WizMapAbleCol"), Colours.SelectableCrop);
    ConfigFiler::SetConfigInteger(Location, QStringLiteral("WizMapAbleCol2"), Colours.SelectableUnCropped);
}

void ApplyAreaMapColours(const TAreaMapColours &Colours, TMapView *View)
{
    if (!View)
        return;
    View->SelectableColours[0] = Colours.SelectableCrop;
    View->SelectableColours[1] = Colours.SelectableUnCropped;
    // The view paints its chosen objects (the job's selected ones) in these, crops in the second.
    View->ChooseColours[0] = Colours.SelectedPaddock;
    View->ChooseColours[1] = Colours.SelectedCrop;
    View->InvalidateMap();
}

} // namespace AreaMapColours
