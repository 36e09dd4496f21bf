// The owning lists of the animal objects free everything they hold: every heap block this binary allocates is
// counted, and building, thinning, copying and dropping the lists leaves the count where it was.

#include "vek/animals/AnimalObjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gLive{0};

void *Allocate(std::size_t Size)
{
    if (void *p = std::malloc(Size ? Size : 1)) {
        ++gLive;
        return p;
    }
    throw std::bad_alloc();
}

void Release(void *P) noexcept
{
    if (P) {
        --gLive;
        std::free(P);
    }
}
} // namespace

void *operator new(std::size_t Size)
{
    return Allocate(Size);
}
void *operator new[](std::size_t Size)
{
    return Allocate(Size);
}
void operator delete(void *P) noexcept
{
    Release(P);
}
void operator delete[](void *P) noexcept
{
    Release(P);
}
void operator delete(void *P, std::size_t) noexcept
{
    Release(P);
}
void operator delete[](void *P, std::size_t) noexcept
{
    Release(P);
}

namespace {

std::unique_ptr<TAnimalObj> Animal(int Number)
{
    auto a = std::make_unique<TAnimalObj>();
    a->VisualID = QStringLiteral("V%1").arg(Number);
    a->NickName = QStringLiteral("A nickname long enough to live on the heap %1").arg(Number);
    for (int m = 0; m < 2; ++m) {
        auto mating = std::make_unique<TMatingsObj>();
        mating->SireVID = QStringLiteral("S%1").arg(m);
        a->Matings.push_back(std::move(mating));
    }
    a->TraitRecs.Add(QString::number(Number), std::make_unique<TTraitRecObj>())->TextValue =
        QStringLiteral("x%1").arg(Number);
    return a;
}

// Every owning list through its adds, removals, clears and copies.
void UseEveryOwningList()
{
    TAnimalList list;
    for (int i = 0; i < 4; ++i)
        list.AddAnimal(Animal(i));
    list.DeleteAnimal(1);
    std::unique_ptr<TAnimalObj> copy = list.Items(0)->Clone();
    list.Items(1)->Clear();
    list.Items(2)->Matings.erase(list.Items(2)->Matings.begin());
    list.Clear();
    list.AddAnimal(std::move(copy));
    list.AddAnimal(Animal(9));

    TTaskObj task;
    for (int i = 0; i < 3; ++i)
        task.Columns.Add(QString::number(i), std::make_unique<TTraitObj>())->LongName =
            QStringLiteral("Trait %1").arg(i);
    task.Columns.Delete(0);

    TCSVMobAttribObj csv;
    csv.Animals.AddAnimal(Animal(20));
    csv.Reset();
    csv.Animals.AddAnimal(Animal(21));
}

} // namespace

TEST(AnimalObjects, OwningListsFreeWhatTheyHold)
{
    UseEveryOwningList(); // first uses of Qt's own caches stay alive; they are not the lists'
    const long before = gLive.load();
    UseEveryOwningList();
    const long after = gLive.load();
    EXPECT_EQ(after, before);
    // The counter sees the lists' blocks at all: holding one animal keeps blocks alive.
    const long empty = gLive.load();
    auto held = Animal(1);
    const long holding = gLive.load();
    held.reset();
    EXPECT_GT(holding, empty);
    EXPECT_EQ(gLive.load(), empty);
}
