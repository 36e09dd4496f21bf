#pragma once
// A volume provider for tests: volumes by root, the longest root holding a path wins; it stays in place while the
// object lives.

#include "platform/volumes/Volumes.h"

#include <QMap>

#include <memory>

class TFakeVolumes final : public Volumes::TVolumeProvider {
  public:
    QMap<QString, Volumes::TVolume> ByRoot;

    std::optional<Volumes::TVolume> VolumeOf(const QString &Path) const override
    {
        std::optional<Volumes::TVolume> best;
        for (const Volumes::TVolume &v : ByRoot)
            if (QString(Path + QLatin1Char('/')).startsWith(v.Root) && (!best || v.Root.size() > best->Root.size()))
                best = v;
        return best;
    }
    QList<Volumes::TVolume> MountedVolumes() const override { return ByRoot.values(); }
};

// Installs a fake for the scope; Set() changes a volume (created on first use).
class TFakeVolumesScope {
  public:
    TFakeVolumesScope()
    {
        auto fake = std::make_unique<TFakeVolumes>();
        Fake = fake.get();
        Volumes::SetProvider(std::move(fake));
    }
    ~TFakeVolumesScope() { Volumes::SetProvider(nullptr); }
    Volumes::TVolume &Set(const QString &Root, int Type, qint64 Free = 1 << 30, bool Ready = true)
    {
        Volumes::TVolume &v = Fake->ByRoot[Root];
        v.Root = Root;
        v.Type = Type;
        v.Ready = Ready;
        v.Total = Ready ? qint64(1) << 34 : -1;
        v.Free = Ready ? Free : -1;
        return v;
    }
    TFakeVolumes *Fake = nullptr;
};
