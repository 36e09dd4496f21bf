#pragma once
// A picture whose extent is in longitude and latitude turned into a new picture of square cells on a grid system:
// each cell takes the source pixel under its grid position.

#include "lib/ovmapbase/MapCoords.h"

#include <functional>
#include <memory>

class TMapImage;

class TMapImageProject {
public:
    TMapImageProject();
    ~TMapImageProject();
    TMapImageProject(const TMapImageProject &) = delete;
    TMapImageProject &operator=(const TMapImageProject &) = delete;

    // False: the box round the four projected corners; true: the box inside them.
    bool InnerBox = false;
    // Run the cells under the progress window ("Projecting image...", one step a row; cancelling ends in the
    // silent abort, the result partly filled). The window is the widget library's (the image hooks); without it
    // the rows run directly.
    bool ShowProgress = true;

    // True with Projected built; false when the source spans two grid zones. Raises for a source that is not in
    // longitude and latitude, a target that is not a grid, or a picture without pixels; the result is then freed.
    bool Project(TMapImage *Image, TMapCoordSystem Target);
    // The rows, from the south edge up.
    void DoProject();

    TMapImage *SourceImage = nullptr;
    std::unique_ptr<TMapImage> Projected;
    TMapCoordSystem TargetSystem = mcNone;
    int Width = 0;
    int Height = 0;
    double SourcePixelX = 0;
    double SourcePixelY = 0;
    double CellSize = 0;
    double ZoneWest = 0;
    double ZoneEast = 0;
    double Zone = 0;
};
