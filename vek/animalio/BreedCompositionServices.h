#pragma once
// What the animal imports need of breed composition: a composition calculated from the parents and one the user
// sets by hand. The breed composition screens fill the entry; while it is empty the two choices are not offered.

#include <QList>
#include <QString>

#include <functional>
#include <utility>

struct TManualBreedAnswer {
    bool Accepted = false;
    bool ApplyToAll = false;
    QList<std::pair<int, QString>> Breeds; // breed ID, percentage as typed
};

struct TBreedCompositionServices {
    // Writes the animal's composition from its parents' inside the open transaction.
    std::function<void(int AnimalID)> CalculateBreedFromParents;
    std::function<TManualBreedAnswer(int AnimalID, const QString &VisualID)> AskManualBreedComposition;
};
