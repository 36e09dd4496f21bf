#pragma once
// The prescription XML of a variable-rate job, read by rate controllers: one project of VRTProjects written as
// "Polygon" (rate polygons of map layers) or "Bitmap" (grids of rate-colour indexes of rate images), with its
// boundary and exclusion layers. Numbers are written with "." whatever the locale, free texts escaped (characters
// above 127 as character references, so the file stays ASCII under its declaration), and every point in the
// document's one zone.

#include <QFile>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class TMapLayer;

class TMapVRTXML {
public:
    TMapVRTXML();
    ~TMapVRTXML();
    TMapVRTXML(const TMapVRTXML &) = delete;
    TMapVRTXML &operator=(const TMapVRTXML &) = delete;

    // The project, and FileName with its extension made ".xml"; then the document.
    void DoPolygonExport(int ProjectID, const QString &FileName);
    void DoBitmapExport(int ProjectID, const QString &FileName);
    // A failure raises after closing the file, which keeps the lines written before it.
    void DoXMLExport(bool Polygon);
    // A rate image loaded and, unless it has few colours already, reduced to 16 colours (256 with the manager's
    // VRT256).
    static void LoadBitmapAndReduceColors(QImage &Bitmap, const QString &FileName);

    QString FileName;
    int ProjectID = 0;
    int ExclusionLayerID = 0;
    int BoundaryLayerID = 0;
    QString CustomerName;
    QString Note;
    QString FarmName;
    QString FieldName;
    // Metres; raised by a rate image coarser than it, for that bin and every later one.
    double PixelSize = 0;

private:
    void WriteTag(const QString &Name, const std::optional<QString> &Value = std::nullopt);
    void WriteLine(const QString &Line);
    void WritePolygons(int LayerID, bool WithRates, int ConID, double DefaultRate);
    void WriteRateGrid(int ImageID, int BinNum, double DefaultRate);
    double ProjectZone(bool Polygon);

    std::unique_ptr<QFile> FStream;
    int FIndent = 0;
    double FZone = 0;
};

namespace MapVRTXML {

// Texts as the format writes them: "." numbers (up to 15 significant digits), one decimal, escaped text.
QString FloatText(double Value);
QString OneDecimal(double Value);
QString EscapedText(const QString &Text);

} // namespace MapVRTXML
