#pragma once
// The data module of the individual-animal screens: its datasets join here.

#include <QObject>

class Tdm : public QObject {
public:
    explicit Tdm(QObject *Owner = nullptr);
    ~Tdm() override;
};

// The one instance; null until the database start-up makes it, and again once it is freed.
extern Tdm *dm;

namespace sa_DataMod {
// Puts the module into the database start-up (program start).
void Register();
} // namespace sa_DataMod
