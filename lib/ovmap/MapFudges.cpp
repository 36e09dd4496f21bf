/*
 * Brings stored map data up to date with steps that are each meant to succeed once.
 * DoMappingFudges() runs them in order, and a flag in the private configuration records each one
 * that has finished. Some failures stop the steps that follow and others are shown and passed
 * over, depending on the wrapper used.
 */
#include "lib/ovmap/MapFudges.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapPaletteFile.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/dbMapRecs.h"
#include "lib/ovmapbase/dbMapUtil.h"

#include <functional>

namespace {

QString &Folder()
{
    static QString folder;
    return folder;
}

// Runs Step unless its flag is set, and sets the flag when Step succeeds.
void Once(const char *Flag, const std::function<void()> &Step)
{
    // The flag is written only after Step returns. A step that throws stays unmarked and runs
    // again on the next call, so each step must bear being repeated after a partial run.
    const QString flag = QLatin1String(Flag);
    if (ConfigFiler::GetPrivateConfigBoolean(flag, false))
        return;
    Step();
    ConfigFiler::SetPrivateConfigBoolean(flag, true);
}

// As Once, but a failure is shown here and the later steps still run.
void OnceAlone(const char *Flag, const std::function<void()> &Step)
{
    try {
        Once(Flag, Step);
    } catch (...) {
        AppHooks::HandleException(std::current_exception());
    }
}

// The mesh_imageid of a snapshot's statistics (name=value lines); -1 when absent or not a number.
int MeshImageID(const QString &Statistics)
{
    // The first matching line decides: "mesh_imageid=42" gives 42 and "mesh_imageid=abc" gives -1,
    // without looking at later lines.
    for (QString line : Statistics.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        if (line.section(QLatin1Char('='), 0, 0) != QLatin1String("mesh_imageid"))
            continue;
        bool ok = false;
        const int id = line.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
        return ok ? id : -1;
    }
    return -1;
}

} // namespace

namespace MapFudges {

void SetPaletteFolder(const QString &Path)
{
    Folder() = Path.isEmpty() || Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

void UpdateImageAreas()
{
    if (!MapRecs)
        throw EAssertionFailed(QStringLiteral("Assertion failed: the map records module is missing (MapFudges)"));
    TDBDataSet *snapshots = MapRecs->SnapshotsTable.get();
    TDBDataSet *sets = MapRecs->DatasetsTable.get();
    TDBDataSet *images = MapRecs->Images.get();
    // Tables that were closed are opened here and left open.
    for (TDBDataSet *ds : {snapshots, sets, images})
        if (!ds->Active())
            ds->Open();
    for (snapshots->First(); !snapshots->Eof(); snapshots->Next()) {
        const int imageID = MeshImageID(snapshots->FieldByName(QStringLiteral("Statistics"))->AsString());
        // The order matters: a snapshot without an image id is passed over before any lookup, and
        // each Locate() that succeeds leaves its table on the row that the copy below reads or
        // writes. If two snapshots name the same image, the later one's values remain.
        if (imageID < 0 || !images->Locate(QStringLiteral("ImageID"), imageID) ||
            !sets->Locate(QStringLiteral("DataSetID"),
                          snapshots->FieldByName(QStringLiteral("DataSetID"))->AsInteger()))
            continue;
        images->Edit();
        images->FieldByName(QStringLiteral("GroupID"))
            ->SetAsInteger(sets->FieldByName(QStringLiteral("GroupID"))->AsInteger());
        images->FieldByName(QStringLiteral("AreaID"))
            ->SetAsInteger(sets->FieldByName(QStringLiteral("AreaID"))->AsInteger());
        images->Post();
    }
}

void DoMappingFudges()
{
    try {
        // A failure here goes to the outer catch, so none of the later steps run in this call. The
        // two OnceAlone steps show their own failures and let the next step start.
        Once("$FixMTArea", [] {
            dbMapUtil::MapDataExecSQL(
                QStringLiteral("UPDATE MapDataSets SET TotalDataArea=0, TotalDataUnits=0 WHERE ImportCode='MTB'"));
        });
        OnceAlone("$UpdateAreas", UpdateImageAreas);
        OnceAlone("$FixVRTCmt",
                  [] { dbMapUtil::MapExecSQL(QStringLiteral("UPDATE VRTProjects SET BigComment=Comment")); });
        Once("$NewPalettes", [] {
            // A folder set through SetPaletteFolder() replaces the shipped one. The names are
            // joined on directly, so the folder has to end in a slash.
            const QString folder = Folder().isEmpty() ? MapPaletteFile::ShippedPaletteFolder() : Folder();
            // A missing file is passed over (the loader gives -1).
            for (const char *name :
                 {"White To Blue.vdp", "White To Red.vdp", "White To Green.vdp", "White To Yellow.vdp"})
                MapPaletteFile::LoadPaletteFromFile(folder + QLatin1String(name));
        });
    } catch (...) {
        AppHooks::HandleException(std::current_exception());
    }
}

} // namespace MapFudges
