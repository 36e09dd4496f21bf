#pragma once
// The GeoTIFF tags of a TIFF picture without a companion file: tie points, pixel scale and the GeoKey directory
// read by a small reader of the TIFF file structure (either byte order), a fixed set of Australian and New
// Zealand projections recognised, and the image's extent set in WGS84. A readable report of the tags is written
// for the caller and for diagnosis.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TMapImage;

namespace MapFileTIFF {

// One directory entry of the first image.
struct TTiffEntry {
    int Tag = 0;
    int Type = 0;
    quint32 Count = 0;
    quint32 Offset = 0;
};

// The first image directory of a TIFF file held in memory. Raises with a reason for a file that is not a TIFF or
// whose counts and offsets run past its end.
class TTiffDirectory {
public:
    explicit TTiffDirectory(const QByteArray &File);
    const QList<TTiffEntry> &Entries() const { return FEntries; }
    const TTiffEntry *Find(int Tag) const;
    QList<double> Doubles(int Tag) const;
    // Words and Integer raise like the constructor for a value that is not a 16-bit (32-bit) unsigned number.
    QList<quint16> Words(int Tag) const;
    long long Integer(int Tag, long long Default) const;
    QString Text(int Tag) const;

private:
    QList<double> Values(const TTiffEntry &Entry) const;
    QByteArray FFile;
    bool FBig = false;
    QList<TTiffEntry> FEntries;
};

// True when the extent was set; False with the extent cleared and the reason last in the report. Report may be
// nullptr. While the Control key is held the report goes to the debug channel and to "GeoTiff.txt" in the map's
// log folder (MapGlobal::SetLogFolder; none set, no file).
bool ReadTiffCoords(const QString &FileName, TMapImage *Image, QStringList *Report);

} // namespace MapFileTIFF
