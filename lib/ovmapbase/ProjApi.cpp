#include "lib/ovmapbase/ProjApi.h"

#include "platform/rtl/SysUtils.h"

#include <QHash>

#include <proj.h>

#include <cmath>

namespace ProjApi {
namespace {

struct TProjCache {
    PJ_CONTEXT *Context = nullptr;
    QHash<QString, PJ *> Objects;
    ~TProjCache() { Release(); }
    void Release()
    {
        for (PJ *p : std::as_const(Objects))
            proj_destroy(p);
        Objects.clear();
        if (Context)
            proj_context_destroy(Context);
        Context = nullptr;
    }
};

TProjCache &Cache()
{
    static TProjCache cache;
    return cache;
}

} // namespace

pj_ctx *Context()
{
    TProjCache &cache = Cache();
    if (!cache.Context) {
        cache.Context = proj_context_create();
        proj_context_set_enable_network(cache.Context, 0);
        // Only what the definitions say: no grid files are looked for.
        proj_log_level(cache.Context, PJ_LOG_NONE);
    }
    return cache.Context;
}

TProjHandle Get(const QString &Definition)
{
    TProjCache &cache = Cache();
    if (PJ *found = cache.Objects.value(Definition))
        return found;
    PJ *p = proj_create(Context(), Definition.toLatin1().constData());
    if (!p)
        throw Exception(QStringLiteral("PROJ cannot use \"") + Definition + QStringLiteral("\": ") +
                        QString::fromLatin1(proj_context_errno_string(Context(), proj_context_errno(Context()))));
    cache.Objects.insert(Definition, p);
    return p;
}

bool Trans(TProjHandle P, bool Forward, double &X, double &Y, double &Z)
{
    proj_errno_reset(P);
    const PJ_COORD out = proj_trans(P, Forward ? PJ_FWD : PJ_INV, proj_coord(X, Y, Z, 0));
    if (proj_errno(P) != 0 || !std::isfinite(out.xyzt.x) || !std::isfinite(out.xyzt.y) || !std::isfinite(out.xyzt.z)) {
        proj_errno_reset(P);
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

QString Num(double Value)
{
    return QString::number(Value, 'g', 17);
}

} // namespace ProjApi
