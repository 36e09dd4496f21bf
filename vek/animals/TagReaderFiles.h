#pragma once
// Tag files from tag suppliers and tag readers turned into new tags for the tag list: the Allflex reader's file,
// whose lines hold an NLIS number and an electronic ID (the Visual ID made from the end of the NLIS number), and any
// delimited file whose Visual ID, electronic ID and NLIS ID come from chosen columns and character positions. The
// settings of both imports are kept here.

#include "vek/animals/TagList.h"

#include <QString>
#include <QStringList>

class TProgress;

namespace TagReaderFiles {

// The lines of a text file in the program's form (Windows-1252); a file that cannot be opened raises "Unable to
// open the file named ...".
QStringList ReadTextLines(const QString &FileName);
// The fields of a line by the shared field splitter; none for an empty line.
QStringList SplitFields(const QString &Line);

// ---- Allflex
struct TAllflexOptions {
    int NumChar = 5;
    QString Prefix;
    bool LeadingZeros = true;
};
TAllflexOptions LoadAllflexOptions();
void SaveAllflexOptions(const TAllflexOptions &Options);
// The prefix and the last NumChar characters of the NLIS number, their leading zeros removed unless kept.
QString MakeAllflexVisualID(const QString &NLIS, const TAllflexOptions &Options);
// The last 8 characters of the tag code read as an unsigned 32-bit hexadecimal number, in decimal padded with
// zeros to 12 digits; empty when they are no such number.
QString AllflexElectronicID(const QString &TagCode);
// The sample NLIS number of the first line (field 1 of 2, field 2 of 4); False for any other field count.
bool AllflexSample(const QStringList &Lines, QString &NLIS);
// One entry per line of 2 or 4 fields; blank lines and lines of other field counts give none. Texts cut to 20,
// electronic IDs without spaces.
void AllflexEntries(const QStringList &Lines, const TAllflexOptions &Options, TTagEntries &Entries,
                    TProgress *Progress = nullptr);

// ---- Custom files
enum TFrom { frLeft, frRight };
enum TZeros { zKeep, zRemove, zForce };
struct TFieldRule {
    int Column = 1, Offset = 1, From = frLeft, Length = 0, Zeros = zKeep;
    QString Prefix;
};
// The rules of the NLIS ID, the electronic ID and the Visual ID (1, 2, 3), and the lines before the data.
struct TCustomRules {
    TFieldRule Rules[3];
    int LinesBefore = 0;
};
enum TValue { tvNLIS = 0, tvEID = 1, tvVID = 2 };
TCustomRules LoadCustomRules();
void SaveCustomRules(const TCustomRules &Rules);
// The value of a line's field by the rule: upper case, from the start position counted from the left or the right,
// Length characters (0: all), leading zeros kept, removed or forced up to the length taken, the prefix in front,
// cut to 20; empty without the line or the field.
QString ExtractTagField(const QStringList &Lines, int Index, const TFieldRule &Rule);
// The value of the line by its rule; the electronic ID without spaces.
QString CustomValue(const QStringList &Lines, int Index, const TCustomRules &Rules, TValue Value);
// One entry per data line with a Visual ID.
void CustomEntries(const QStringList &Lines, const TCustomRules &Rules, TTagEntries &Entries,
                   TProgress *Progress = nullptr);
// The preview list of one value: its heading, the count, the rejected count, then each data line's value, marked
// "  REJECTED!" where the line has no Visual ID.
QStringList PreviewList(const QStringList &Lines, const TCustomRules &Rules, TValue Value);

} // namespace TagReaderFiles
