#pragma once
// The demonstration client's jobs, mobs and map, written at build time into the program folder's templates by the
// program's own record writers, as a user would record them: the season's sowings, sprays, fertiliser and harvest,
// a planned job, a recommendation and a budget; the stock added, moved, dying and split; the paddock boundaries
// and arable areas drawn on the user map and linked to the paddocks. The lists they use (crops, varieties,
// chemicals, fertilisers, stock categories) come with the seed data the templates are made from.

#include <QString>

#include <functional>

namespace DemoDataset {

// The demonstration client's ID and its season.
constexpr int ClientID = 2;
inline const QString Season = QStringLiteral("2026");

// Fills the demonstration client's databases in ProgramFolder's "Template/" (its client database and the map
// store it shares with the main dataset), made beforehand from the schema and the seed data. Log receives one line
// per step. Raises with the first message or error trap a writer gives: nothing is left half-made unnoticed.
void Build(const QString &ProgramFolder, const std::function<void(const QString &)> &Log = {});

} // namespace DemoDataset
