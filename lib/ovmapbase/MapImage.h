#pragma once
// A geo-referenced picture on the map: one row of Images, its picture (in a file or in the row) and where it lies
// (BoundRect, normally WGS84 degrees). The picture formats (BMP with or without coordinates in its header, JPEG,
// TIFF, ECW through a renderer), the companion files that place a picture (".vdm", ".ers", ".vbm", world files)
// and the drawing of the visible part of a picture into a map window.
//
// Questions the image puts to the user go through MapImageHooks(), which the map's window library fills; without
// a hook the answer that stops is taken. ECW files are drawn by an outside renderer reached through IEcwRenderer;
// the installed factory makes it, and without one the stand-in refuses every ECW file.

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapPalette.h"
#include "lib/ovutil/ovColors.h"
#include "lib/ovmapbase/MapStore.h"
#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class TMapLegend;
class TMapProjection;

enum TMapImageType { itStandard, itWavelet };

// Raised by the ER Mapper header reader.
class ERSError : public Exception {
public:
    using Exception::Exception;
};

// The ECW renderer: opens a wavelet file, tells its placement, and draws a window of it.
class IEcwRenderer {
public:
    virtual ~IEcwRenderer() = default;
    virtual void Open(const QString &FileName) = 0;
    virtual double OriginX() const = 0;
    virtual double OriginY() const = 0;
    virtual double CellIncrementX() const = 0;
    virtual double CellIncrementY() const = 0;
    virtual int CellsPerLine() const = 0;
    virtual int Lines() const = 0;
    virtual QString Projection() const = 0;
    virtual QString Datum() const = 0;
    virtual int BandCount() const = 0;
    // The world corners are in the file's own system.
    virtual void SetView(int BandCount, const QList<int> &Bands, int Width, int Height, double TopLeftX,
                         double TopLeftY, double BottomRightX, double BottomRightY) = 0;
    virtual void ReadImage(double TopLeftX, double TopLeftY, double BottomRightX, double BottomRightY, int Width,
                           int Height) = 0;
    virtual void DrawImage(QPainter *Canvas, int Left, int Top, int Right, int Bottom, double TopLeftX,
                           double TopLeftY, double BottomRightX, double BottomRightY) = 0;
};

namespace EcwRenderer {
using TFactory = std::function<std::unique_ptr<IEcwRenderer>()>;
// An empty factory puts the stand-in back; its Open raises "ECW images are not available on this system".
void SetFactory(TFactory Factory);
std::unique_ptr<IEcwRenderer> Create();
} // namespace EcwRenderer

// The user's answers the image needs. Each hook is optional: without it the answer that stops is taken.
struct TMapImageHooks {
    // The title of an image being saved without one; false on Cancel.
    std::function<bool(QString &Title)> AskTitle;
    // The File Finder for a picture that has gone missing: 0 gave up, 1 FileName replaced, 2 delete the row.
    std::function<int(QString &FileName, bool AllowDelete)> RelocateFile;
    // An OK/Cancel confirmation; true for OK.
    std::function<bool(const QString &Text)> Confirm;
    // The zone of a grid; Zone comes preset, true on OK.
    std::function<bool(double &Zone)> PickZone;
    // A coordinate system and zone for a file that names none; true on OK.
    std::function<bool(TMapCoordSystem &System, double &Zone)> PickCoordSystem;
    // Whether the Control key is held (the GeoTIFF diagnosis).
    std::function<bool()> ControlHeld;
    // Long work under the progress window (Max steps); cancelling ends the work in the silent abort.
    std::function<void(const QString &Task, const QString &Info, int Max, const std::function<void()> &Work)>
        RunWithProgress;
    // The position of the work running under that window; raises the silent abort after a cancel.
    std::function<void(int Position)> UpdateProgress;
};
TMapImageHooks &MapImageHooks();

class TMapImage {
public:
    TMapImage();
    explicit TMapImage(int ID);
    virtual ~TMapImage();
    TMapImage(const TMapImage &) = delete;
    TMapImage &operator=(const TMapImage &) = delete;

    void Clear();
    int GetImageID();
    void OverrideImageID(int ID) { ImageID = ID; }
    void SetImageID(int ID);
    void SaveImageInfo();
    void SaveLegendInfo(bool WithPalette) { SaveLegendInfo(GetLegend(), WithPalette); }
    // The settings of a legend showing this image.
    void SaveLegendInfo(const TMapLegend *Legend, bool WithPalette);

    void LoadFromFile(const QString &FileName) { LoadFromFileZone(FileName, -1); }
    void LoadFromFileZone(const QString &FileName, double AZone);
    void ReadBitmapFromFile(const QString &FileName);
    // True when a companion file or the GeoTIFF tags were read (the reader may have failed and said why).
    bool ReadCoordinateFile(const QString &FileName);
    void ReadVDMFile(const QString &FileName);
    void WriteVDMFile(const QString &FileName);
    void ReadVBMFile(const QString &FileName);
    void WriteVBMFile(const QString &FileName);
    void ReadERSFile(const QString &FileName);
    void ReadJPWFile(const QString &FileName);
    bool ExportToFile(const QString &FileName);
    bool SaveAs(const QString &FileName, const QString &ADescription);

    // The picture; a wavelet image gives its placeholder.
    const QImage &GetBitmap();
    bool GetEmpty() const { return Bitmap.isNull(); }
    int GetWidth() const;
    int GetHeight() const;
    bool GetHasCoords() const { return BoundRect.North > -9999999999.0; }
    bool GetCanDigitise() const { return ImageType != itWavelet; }
    TMapLegend *GetLegend() const;
    QString GetArea() const;
    QString GetGroup() const;
    QString GetFullDescription() const;
    static bool IsFileNameKnown(const QString &FileName);
    // Whether a row of Images carries the description, compared without regard to case in any script.
    static bool IsDescriptionKnown(const QString &Description);
    // Rows of the Images table, by themselves.
    static void AdoptUnownedImages(int AClientID);
    static void SaveDescription(int AImageID, const QString &ADescription);
    static void SaveTransparency(int AImageID, bool ATransparent, TColor AColour);
    static void ForgetFileName(const QString &FileName);
    static bool IsWriteProtected(int AImageID);
    // While a guard lives (a paint of the map is drawing), a missing picture's File Finder is not opened: the
    // image stays unloaded and waits. AskHeldRelocations asks for each waiting image outside the paint and loads
    // those it can; true when one of them was found again or dropped.
    class TQuestionsHeld {
    public:
        TQuestionsHeld();
        ~TQuestionsHeld();
        TQuestionsHeld(const TQuestionsHeld &) = delete;
        TQuestionsHeld &operator=(const TQuestionsHeld &) = delete;
    };
    static bool QuestionsHeld();
    static bool HasHeldRelocations();
    static bool AskHeldRelocations();
    bool IsInOneUTMZone(double &AZone) const;
    void SetPalette(const TLogPalette *Palette);
    void ReleaseCustomPalette();
    void SelectLegendForUser();

    void Render(QPainter *Canvas, const QRect &DestRect, const TMapRect &Window, const TMapRect &Extent,
                double AZone, TMapCoordSystem ACoordSystem, TMapProjection *Projection);
    void RenderPreview(QPainter *Canvas, const QRect &DestRect, const TMapRect &Window, const TMapRect &Extent);
    static void DrawMissingImage(QPainter *Canvas, const QRect &Rect);
    static void DrawRenderInfo(QPainter *Canvas, const QRect &Rect, const QString &Text);

    int WaveletWidth = 0;
    int WaveletHeight = 0;
    int ImageID = -1;
    // The Image object showing this picture; 0 for none.
    int ObjectID = 0;
    int LegendID = -1;
    QImage Bitmap;
    // The picture before a custom palette was put on it; null without one.
    QImage SavedBitmap;
    TMapCoordSystem WaveletCoordSystem = mcWGS84;
    double WaveletZone = 0;
    std::unique_ptr<IEcwRenderer> Renderer;
    QList<int> BandList{0, 1, 2};
    int BandCount = 0;
    TMapRect BoundRect;
    TMapCoordSystem CoordSystem = mcWGS84;
    TDateTime CreatedOn = 0;
    int DatasetID = 0;
    QString Description;
    bool Generated = false;
    int ClientID = -1;
    int GroupID = 0;
    int AreaID = 0;
    bool ImageInMemo = false;
    QString ImagePath;
    TMapImageType ImageType = itStandard;
    bool Loaded = false;
    // Its picture was missing while questions were held: the File Finder is still to be asked.
    bool RelocationHeld = false;
    bool Transparent = false;
    TColor TransparentColour = 0;
    QString Year;
    double Zone = 0;

private:
    void ReadWavelet(const QString &FileName);
};

// Reads a picture and its coordinates into Bitmap through a passing image.
void MapLoadImage(QImage &Bitmap, const QString &FileName);

namespace MapImage {

// The coordinates a bitmap may carry in its header (plain layout in the reserved words and resolution fields,
// extended layout after the palette at offset 1078).
struct TBitmapCoords {
    bool Valid = false;
    // 0 plain, else the pixel-data offset of the extended layout (1111, 1200 or 2200).
    int Layout = 0;
    double PixelSize = 0;
    int Easting = 0;
    int Northing = 0;
    int Width = 0;
    int Height = 0;
};
// The header's coordinates; Valid only for "BM" files with a positive pixel size, easting and northing.
// Layouts 1111 and 1200 warn each time they are examined.
TBitmapCoords ReadBitmapCoords(const QByteArray &File);
// The picture of a bitmap file's bytes; an extended layout is rebuilt as a standard bitmap first. Raises
// "Not a valid bitmap file" for anything else, a truncated file, or offsets past the end.
QImage DecodeBitmap(const QByteArray &File);

// The stretch of the visible part of a picture: Source in picture pixels, Target in device pixels. Window and
// Extent share one plane (y growing north); Ux and Uy are map units per device pixel. False when they do not
// meet or the picture has no pixels. The last partly visible source pixel is completed, but never past the
// picture's east or south edge.
// The window cut to the extent, and the device edges moved in by the pixels cut (truncated toward zero).
void ClipToExtent(TMapRect &Window, const TMapRect &Extent, double Ux, double Uy, int &Left, int &Top, int &Right,
                  int &Bottom);
struct TImageStretch {
    QRect Source;
    QRect Target;
};
bool ImageStretchRects(const QRect &DestRect, TMapRect Window, const TMapRect &Extent, QSize Picture, double Ux,
                       double Uy, TImageStretch &Stretch);
// The source part of a picture with every pixel of the key colour (alpha ignored) made transparent.
QImage TransparentCopy(const QImage &Picture, const QRect &Source, QRgb Key);

} // namespace MapImage
