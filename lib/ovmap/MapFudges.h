#pragma once
// Fix-ups that bring map databases made by older versions up to date, each run once: its flag in the private
// settings (per user and client) is set when it succeeds. Called after maps are restored from a backup.

#include <QString>

namespace MapFudges {

// In order: "$FixMTArea" (area totals of MTB data sets cleared, on the map-data database), "$UpdateAreas" (images
// of mesh snapshots take their data set's farm and paddock), "$FixVRTCmt" (prescription comments copied into the
// long comment, on the map database) and "$NewPalettes" (the shipped palette files stored). Nothing escapes: a
// failure is shown; the area and comment fix-ups fail alone, any other failure stops the later steps until the
// next call.
void DoMappingFudges();

// The area fix-up on the map records module's datasets; raises without the module.
void UpdateImageAreas();

// Where "$NewPalettes" reads the four palette files: the program's own copies unless set.
void SetPaletteFolder(const QString &Folder);

} // namespace MapFudges
