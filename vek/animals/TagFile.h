#pragma once
// Tags read from a delimited file (one column of visual or electronic tags, optionally a weight and a price per
// tag), and the user's animal filter SA_AllAnimalsCSVFilter filled from them: the animals whose tags are listed,
// visual tags of no animal added as tags without an animal, or every free pre-issued tag.

#include "vek/animals/AnimalObjects.h"
#include "vek/base/KeyedList.h"

#include <QString>
#include <QStringList>

namespace TagFile {

// The key the filter is filled on.
enum TKeyKind { kkVisualID = 0, kkElectronicID = 1, kkAnimalID = 2 };

// One entry per tag (in lower case, in tag order), each with an animal holding the tag in its visual or
// electronic tag field, the weight and price read, and in EntryFlags bit 0 a weight read, bit 1 a price.
using TTagItems = TKeyedList<TAnimalObj>;

// The value of a 1-based column of a line: double quotes and blanks dropped, commas between even quote counts
// separating; True when a character was taken. The price column's value loses every "$".
bool GetCSVColumnValue(const QString &Line, int Column, int PriceColumn, QString &Value);
// The number of consecutive columns of the line, from column 1, that give a value.
int ColumnCount(const QString &Line);

struct TReadOptions {
    int HeaderLines = 0, TagColumn = 1, WeightColumn = 0, PriceColumn = 0;
    bool OfferWeights = false, OfferPrices = false;
    bool SkipDuplicates = false, Validate = false;
    bool VisualIDs = true; // "Filter On": Visual ID, else Electronic ID
};
// The tags of the lines after the header lines. Validation only for visual tags; skipping repeated tags only while
// weights are not offered (a repeated tag otherwise takes the later line's values). Rejected: sorted, once each.
void ReadTags(const QStringList &Lines, const TReadOptions &Options, TTagItems &Tags, QStringList &Rejected);

// Empties the current user's filter; other users' lists stay.
void ClearCSVFilter();
// Fills the current user's filter from the tags, in batches (the first of 201 tags, then 200 each); the number of
// batches sent. With AddNewTags and visual tags, a tag of no animal that is free to use goes in without an animal
// (AnimalID -1); one that is not gets its reason on Rejected. Tags are bound, never pasted.
int FillCSVFilter(const TTagItems &Tags, int KeyKind, bool AddNewTags, QStringList &Rejected);
// FillCSVFilter without adding tags of no animal.
bool FilterByTagList(const TTagItems &Tags, int KeyKind);
// The filter holds every free pre-issued visual tag, without an animal.
bool FilterUnassignedVIDs();

} // namespace TagFile
