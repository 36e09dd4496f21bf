#pragma once
// The data modules the areas make at the database start-up. Each area's Register() (called at start-up) puts its
// module here; the start-up makes them in stage order after the lists module and frees them in the reverse order
// at the end, so the data services need not know the areas above them.

#include <QString>

#include <functional>
#include <vector>

class QObject;

namespace DataModules {

struct TDataModule {
    // Stages run from the lowest order up.
    int Order = 0;
    // The stage's name in the start-up trace.
    QString Stage;
    // Traced before the module is made, when not empty.
    QString MakeLine;
    std::function<bool()> Exists;
    std::function<void(QObject *Owner)> Make;
    std::function<void()> Free;
};

// Adds a module, or replaces the one of the same stage.
void Register(TDataModule Module);
// The registered modules in stage order.
std::vector<TDataModule> Modules();

// A module kept in a program-wide instance pointer, made with the owner as its parent.
template <class T> TDataModule ModuleOf(int Order, const QString &Stage, T *&Instance, const char *MakeLine = nullptr)
{
    T **instance = &Instance;
    return {Order,
            Stage,
            MakeLine ? QString::fromLatin1(MakeLine) : QString(),
            [instance] { return *instance != nullptr; },
            [instance](QObject *Owner) { *instance = new T(Owner); },
            [instance] {
                delete *instance;
                *instance = nullptr;
            }};
}

} // namespace DataModules
