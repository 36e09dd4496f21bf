#pragma once
// The one way the map library reaches PROJ: one context per process (network off, no grid files), each
// transformation made once per definition and kept until shut-down, and every result checked.

#include <QString>

struct pj_ctx;
struct PJconsts;

namespace ProjApi {

using TProjHandle = PJconsts *;

// The cached object of a PROJ definition ("+proj=..."); raises when PROJ refuses it. Objects live until the
// process ends, so callers may keep the handle.
TProjHandle Get(const QString &Definition);
// Runs the object forwards (or backwards) on one point in place; false when PROJ reports an error or a value
// is not finite, and the point is then left as it was.
bool Trans(TProjHandle P, bool Forward, double &X, double &Y, double &Z);
bool Trans(TProjHandle P, bool Forward, double &X, double &Y);
// The text of a definition's number: round-trip exact, "." as separator.
QString Num(double Value);
// The process's context (made on first use).
pj_ctx *Context();

} // namespace ProjApi
