#pragma once
// The livestock data module: the mob engine's datasets join here.

#include <QObject>

#include <memory>

class TovTable;

class TLSData : public QObject {
public:
    explicit TLSData(QObject *Owner = nullptr);
    ~TLSData() override;

    // The livestock activity records (LS_MobRecs) on the client database.
    TovTable *Mobrecs() const { return FMobrecs.get(); }
    // Closes every dataset of the module, so each is read again when next opened.
    void CloseLSDataSets();

private:
    std::unique_ptr<TovTable> FMobrecs;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern TLSData *LSData;

namespace LSDataModule {
// Puts the module into the database start-up's list (called at start-up).
void Register();
// Closes the module's datasets when the module exists.
void CloseLSDataSets();
} // namespace LSDataModule
