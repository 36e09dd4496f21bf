// Every writer of a file the user keeps, killed at 120 points of its write: each run leaves the old file or the
// new one, never a file cut short, missing or mixed (the one whole-file writer under each of them). The dBase
// header and the delimited export are killed the same way beside their own tests (their headers cannot share a
// file with these).

#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmap/MapHierarchy.h"
#include "lib/ovmap/MapPaletteFile.h"
#include "lib/ovmapbase/MapPalette.h"
#include "lib/ovutil/BlowUnit.h"
#include "lib/ovutil/ovFileUtils.h"
#include "tests/lib/ovmap/MapViewFixture.h"
#include "tests/support/KilledWriter.h"

#include <QDir>
#include <QFile>

using namespace MapViewFixture;

namespace {

class WholeFileWriters : public MapViewTest {};

TEST_F(WholeFileWriters, EveryWriterKilledPartWayLeavesTheOldFileOrTheNew)
{
    const QString folder = Dir + QStringLiteral("/kept");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/file.txt");

    // What the writers write: enough that 120 kill points fall inside each write.
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("line %1 of the new file, café\r\n").arg(i);
    for (int i = 0; i < 200; ++i)
        Shape(Lower, 2, {{150.0 + i * 0.001, -30.0}, {150.5, -30.0 - i * 0.001}});
    TMapHierarchyForm tree;
    tree.UpdateHeirarchy();
    TCustomMultiOutline outline;
    for (int i = 0; i < 200; ++i)
        outline.AddChild(outline.Add(0, QStringLiteral("Paddock %1").arg(i)), QStringLiteral("Crop %1").arg(i));
    // The red ramp is shared: the writers get a copy of their own.
    const TOwnedPalette palette(MapPalette::DuplicatePalette(MapPalette::FileDataGetPalette(cmRed)));
    const QString plain = folder + QStringLiteral("/plain.bin");
    {
        QFile in(plain);
        ASSERT_TRUE(in.open(QIODevice::WriteOnly));
        in.write(QByteArray(20000, 'p'));
    }

    const struct {
        const char *Writer;
        std::function<void()> Write;
    } writers[] = {
        {"ovFileUtils::StringToFile", [&] { ovFileUtils::StringToFile(text, path); }},
        {"TMap::SaveToTextFile", [&] { Farm->SaveToTextFile(path); }},
        {"the palette export", [&] { MapPaletteFile::ExportPaletteFile(path, palette.get()); }},
        {"the map tree text", [&] { tree.SaveMapTreeToFile(path); }},
        {"TCustomMultiOutline::SaveToFile", [&] { outline.SaveToFile(path); }},
        {"TCrypto's file output",
         [&] {
             TBlowFish cipher;
             cipher.SetKeyText(QStringLiteral("key"));
             cipher.InputFilePath = plain;
             cipher.OutputFilePath = path;
             cipher.Encipher_File();
         }},
    };
    const QByteArray old = "the old file, whole";
    for (const auto &w : writers) {
        SCOPED_TRACE(w.Writer);
        const TestSupport::TKillTally tally = TestSupport::KillAtManyPoints(path, old, w.Write, 120);
        EXPECT_EQ(tally.Killed, 120);
        EXPECT_EQ(tally.Mixed, 0);
        EXPECT_EQ(tally.Old + tally.New, 120);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({QStringLiteral("file.txt"), QStringLiteral("plain.bin")}));
    }
}

} // namespace
