#pragma once
// The rows of the graph chooser: for each kind (0 paddocks, 1 crops, 2 rainfall, 3 livestock) the graphs in their
// fixed order, each row's text "title~description!KRN!image". A row is offered only when the feature and unit
// conditions hold and its graph's creator has been registered (graph modules register theirs as they are built),
// so rows shift while every row keeps its own image index.

#include "vek/db/Settings.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace GraphChooser {

// The creators by routine name ("ShowPaddockIncomeGraph", "ShowWUEComparisonGraph" ...), filled by the graph
// modules' Register(). A creator gets the row's argument (the comparison mode, 0 paddocks or 1 cropped areas ...;
// 0 for a routine that takes none).
struct TGraphCreators {
    std::map<QString, std::function<void(int)>> ByName;
};
void RegisterGraphCreator(const QString &Name, std::function<void(int)> Creator);

// What decides the rows and fills their texts.
struct TConditions {
    ProgramOptions::TProgramFlags Flags;
    bool Metric = true;
    QString PaddockWord = QStringLiteral("Paddock"); // as written
    QString LivestockUnit = QStringLiteral("LU");
    QString MoneyPerRain;       // e.g. "$ / mm"
    QString MassPerAreaPerRain; // e.g. "Kg / Ha / mm"
    int CropCycleMonth = 1;
};
// The conditions of the open client.
TConditions CurrentConditions();

struct TEntry {
    QString Text; // title~description!KRN!image
    std::function<void()> Creator;
};
// LoadStrings: the rows of Kind in their order.
std::vector<TEntry> LoadStrings(int Kind, const TConditions &Conditions);

// "Select %s Graph..." with the paddock word, "Crop", "Rain" or "Livestock".
QString Heading(int Kind, const QString &PaddockWord);

// The parts of an entry's text; Image is -1 when the text after "!KRN!" is no number.
struct TEntryParts {
    QString Title, Description;
    int Image = -1;
};
TEntryParts SplitEntry(const QString &Text);

} // namespace GraphChooser
