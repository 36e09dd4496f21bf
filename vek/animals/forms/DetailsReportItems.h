#pragma once
// The register's three entries of the animal details report: the section of the page shown, every section, and
// the sections the user ticks (kept for the next time).

#include "vek/animals/DetailsReportOptions.h"

#include <QStringList>

class TfmIARMain;

namespace DetailsReportItems {

// The section settings and their captions, in the check list's order.
const QStringList &SectionSettings();
const QStringList &SectionCaptions();
// The options with the sections of the ticks (in the order above) set.
TSARepPara OptionsFor(const QList<bool> &Ticks);
// The section of a page caption ("Other Details" the parents); none for the pages without one.
TSARepPara OptionsForPage(const QString &PageCaption);
// Adds the three entries to the register's Reports menu.
void AddTo(TfmIARMain *Register);

} // namespace DetailsReportItems
