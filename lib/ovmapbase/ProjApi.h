#pragma once
// The one way the map library reaches PROJ, which it opens on first use: one context per process (network off, no
// grid files), each transformation made once per definition and kept until shut-down, and every result checked.

#include <QString>

struct pj_ctx;
struct PJconsts;
struct geod_geodesic;

namespace ProjApi {

using TProjHandle = PJconsts *;

// The cached object of a PROJ definition ("+proj=..."); raises when PROJ refuses it. Objects live until the
// process ends, so callers may keep the handle.
TProjHandle Get(const QString &Definition);
// Runs the object forwards (or backwards) on one point in place; false when PROJ reports an error or a value
// is not finite, and the point is then left as it was.
bool Trans(TProjHandle P, bool Forward, double &X, double &Y, double &Z);
bool Trans(TProjHandle P, bool Forward, double &X, double &Y);
// PROJ's geodesic routines (geod_init, geod_inverse).
void GeodInit(geod_geodesic &G, double A, double F);
void GeodInverse(const geod_geodesic &G, double Lat1, double Lon1, double Lat2, double Lon2, double &Metres,
                 double &Azi1, double &Azi2);
// The text of a definition's number: round-trip exact, "." as separator.
QString Num(double Value);
// The process's context (made on first use).
pj_ctx *Context();

} // namespace ProjApi
