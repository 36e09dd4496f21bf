#include "lib/ovmapbase/ProjApi.h"

#include "platform/rtl/SharedLibrary.h"
#include "platform/rtl/SysUtils.h"

#include <QHash>

#include <geodesic.h>
#include <proj.h>

#include <cmath>

namespace ProjApi {
namespace {

// PROJ and the libraries it brings (curl, TIFF and some twenty more) cost every start of the program several
// milliseconds to load and relocate, and most sessions never project a point: the library is opened on first use.
#define VEK_PROJ_FUNCTIONS(X)                                                                                   \
    X(proj_context_create) X(proj_context_destroy) X(proj_context_set_enable_network) X(proj_log_level)         \
    X(proj_create) X(proj_destroy) X(proj_context_errno) X(proj_context_errno_string) X(proj_errno)             \
    X(proj_errno_reset) X(proj_trans) X(geod_init) X(geod_inverse)

struct TProjLibrary {
#define VEK_PROJ_POINTER(name) decltype(&::name) name = nullptr;
    VEK_PROJ_FUNCTIONS(VEK_PROJ_POINTER)
#undef VEK_PROJ_POINTER
};

const TProjLibrary &Proj()
{
    return OpenedOnce<TProjLibrary>(VEK_PROJ_SONAME, QStringLiteral("PROJ"),
                                    [](TSharedLibrary &Library, TProjLibrary &Functions) {
                                        VEK_PROJ_FUNCTIONS(VEK_LIBRARY_FIND)
                                    });
}
#undef VEK_PROJ_FUNCTIONS

struct TProjCache {
    PJ_CONTEXT *Context = nullptr;
    QHash<QString, PJ *> Objects;
};

// The context and its objects last as long as the process. They are not destroyed at its exit: by then the library's
// own statics, and the SQLite file layer its database was opened through, may already be gone, and tearing the
// context down called into them (a crash at the exit of a process that had projected a point).
TProjCache &Cache()
{
    static TProjCache *cache = new TProjCache;
    return *cache;
}

} // namespace

pj_ctx *Context()
{
    TProjCache &cache = Cache();
    if (!cache.Context) {
        const TProjLibrary &proj = Proj();
        cache.Context = proj.proj_context_create();
        proj.proj_context_set_enable_network(cache.Context, 0);
        // Only what the definitions say: no grid files are looked for.
        proj.proj_log_level(cache.Context, PJ_LOG_NONE);
    }
    return cache.Context;
}

TProjHandle Get(const QString &Definition)
{
    TProjCache &cache = Cache();
    if (PJ *found = cache.Objects.value(Definition))
        return found;
    const TProjLibrary &proj = Proj();
    PJ *p = proj.proj_create(Context(), Definition.toLatin1().constData());
    if (!p)
        throw Exception(QStringLiteral("PROJ cannot use \"") + Definition + QStringLiteral("\": ") +
                        QString::fromLatin1(proj.proj_context_errno_string(Context(), proj.proj_context_errno(Context()))));
    cache.Objects.insert(Definition, p);
    return p;
}

bool Trans(TProjHandle P, bool Forward, double &X, double &Y, double &Z)
{
    const TProjLibrary &proj = Proj();
    proj.proj_errno_reset(P);
    PJ_COORD in{};
    in.xyzt = {X, Y, Z, 0};
    const PJ_COORD out = proj.proj_trans(P, Forward ? PJ_FWD : PJ_INV, in);
    if (proj.proj_errno(P) != 0 || !std::isfinite(out.xyzt.x) || !std::isfinite(out.xyzt.y) || !std::isfinite(out.xyzt.z)) {
        proj.proj_errno_reset(P);
        return false;
    }
    X = out.xyzt.x;
    Y = out.xyzt.y;
    Z = out.xyzt.z;
    return true;
}

bool Trans(TProjHandle P, bool Forward, double &X, double &Y)
{
    double z = 0;
    return Trans(P, Forward, X, Y, z);
}

void GeodInit(geod_geodesic &G, double A, double F)
{
    Proj().geod_init(&G, A, F);
}

void GeodInverse(const geod_geodesic &G, double Lat1, double Lon1, double Lat2, double Lon2, double &Metres,
                 double &Azi1, double &Azi2)
{
    Proj().geod_inverse(&G, Lat1, Lon1, Lat2, Lon2, &Metres, &Azi1, &Azi2);
}

QString Num(double Value)
{
    return QString::number(Value, 'g', 17);
}

} // namespace ProjApi
