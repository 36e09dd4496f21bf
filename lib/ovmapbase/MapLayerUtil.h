#pragma once
// Map-level operations: the standard farm layers, find-or-create of groups and layers by name, the aerial photo
// layer, file-safe layer names, thinning of objects and layers, bitmaps on disk, re-paletting an 8-bit bitmap
// and a view's picture registered among the map's background images (the export command is lib/ovmap/MapLayerUtil.h).

#include "lib/ovmapbase/MapStore.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace MapUtil {

// The 16 layers of the group "Standard Farm Layers", in order.
const QStringList &StandardFarmLayers();
extern const QString StandardFarmLayersGroup;
extern const QString AerialPhotosLayer;

// The group with the 16 standard layers (missing ones appended in order); returns "Print Areas".
TMapLayer *PrepareFarmMapLayers(TMap *Map);
TMapLayerGroup *SafeCreateNewLayerGroup(TMap *Map, const QString &Name);
TMapLayer *SafeCreateNewLayer(TMapLayerGroup *Group, const QString &Name);
// "Aerial Photos", made when missing, moved to the first place of its group.
TMapLayer *MakeAerialPhotoLayer(TMap *Map);
QString LayerNameToFileName(const QString &Name);

// Thin a polygon's or line's vertices, or a layer's point objects, keeping about Percent per cent; the number
// removed. An object left with nothing (or invalid) is freed.
int SubSampleObject(TMapObject *Object, double Percent);
int SubSampleLayer(TMapLayer *Layer, double Percent);

// ".jpg" files as JPEG (quality 100 when saving), any other as a Windows bitmap.
void LoadBitmap(const QString &FileName, QImage &Bitmap);
void SaveBitmap(const QString &FileName, const QImage &Bitmap);
// An 8-bit copy of Source with Palette's entries as its colours (black past them); a null image when Source is
// not 8-bit or there is no palette.
void Change256ColorBitmapPalette(const QImage &Source, QImage &Target, const TLogPalette *Palette);

// A view's picture registered among the background images: written to File (anything but a JPEG as a Windows
// bitmap beside it, the file returned), its row in Images over Edges (WGS84) with the year of CreatedOn.
QString SaveViewImage(const QImage &Bitmap, const QString &File, const QString &Description, const TMapRect &Edges,
                      bool Prescription, TDateTime CreatedOn);
// The ".vdm" file beside the written picture: description, date, transparency, edges and size.
void WriteViewImageMetadata(const QString &Written, const QString &Description, const TMapRect &Edges,
                            const QSize &Size, TDateTime CreatedOn);

} // namespace MapUtil
