#pragma once
// The map manager as the records see it: the map objects by ID with their areas in square metres, new link IDs,
// deleting objects, and the client whose map is loaded. The objects are kept in memory here; the map store and
// view bring the loading from the map database behind the same calls.

#include "lib/ovmap/MapLayers.h"

#include <QString>

#include <exception>
#include <map>
#include <memory>

class TDataSet;

// A map vertex.
class TMapPoint {
public:
    double X = 0;
    double Y = 0;
};

// West, north, east, south.
struct TMapRect {
    double West = 0;
    double North = 0;
    double East = 0;
    double South = 0;
};

class TMapObject {
public:
    int ID = 0;
    double Area = 0;    // square metres
    int ObjectType = 1; // 1 polygon, 4 circle, 11 rectangle
    int ParentID = 0;   // the object a sub-area was drawn inside; 0 for none
};

class TMapManager {
public:
    TMapManager() = default;
    virtual ~TMapManager() = default;
    TMapManager(const TMapManager &) = delete;
    TMapManager &operator=(const TMapManager &) = delete;

    // The client whose map objects are loaded; 0 before the first switch.
    static int ClientID();
    static void SetClientID(int ClientID);
    // The program's map manager; made on first use.
    static TMapManager *Instance();

    // The aliases of the map database and of the map-data database; setting the first keeps gMapDatabaseName.
    static QString DatabaseName();
    static void SetDatabaseName(const QString &Name);
    static QString DataDatabaseName();
    static void SetDataDatabaseName(const QString &Name);
    // Shows 'Database error "<message>" while in function "<routine>"', then raises the silent abort.
    [[noreturn]] static void HandleDBException(std::exception_ptr E, TDataSet *DataSet, const QString &Routine);
    // The same with "Unexpected error".
    [[noreturn]] static void HandleException(std::exception_ptr E, const QString &Routine);

    // The object, or nullptr when the map has none of that ID.
    virtual const TMapObject *FindObjectID(int ID) const;
    // A new link ID for map data links.
    virtual int NextMapID();
    // Removes the object and the sub-areas drawn inside it; False when there was none.
    virtual bool DeleteObject(int ID);
    // Adds or replaces an object (drawing, loading).
    void AddObject(const TMapObject &Object);
    void Clear();
    int ObjectCount() const { return int(FObjects.size()); }

    // The map of that ID, loaded on first use; nullptr for an ID of 0 or less.
    virtual TMap *LoadMapID(int MapID);
    // True when a loaded map has unsaved changes.
    bool GetModified() const;

private:
    std::map<int, TMapObject> FObjects;
    std::map<int, std::unique_ptr<TMap>> FMaps;
    int FNextMapID = 1;
};
