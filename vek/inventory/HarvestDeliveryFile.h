#pragma once
// The grain receival authority's delivery download file made regular before it is parsed: its tags put on lines of
// their own, the other deliverers' growers, the grouping tags, "N/A" paddocks and loads left without a paddock
// removed, blank paddocks named "Unknown", each load of several paddocks split into one load per paddock, only the
// first variety of a load kept and the blank lines dropped. Then the header's checks on the parsed file.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace HarvestDeliveryFile {

// A required element missing; Line is the 0-based line at which the enclosing element starts (1 when the text has
// none of that kind at all).
class EMissingTag : public Exception {
public:
    EMissingTag(const QString &Tag, int Line);
    QString Tag;
    int Line;
};
// No load left after the named stage.
class ENoLoads : public Exception {
public:
    explicit ENoLoads(const QString &Stage);
    QString Stage;
};

// The 27 tags put on lines of their own, in order.
const QStringList &SeparateLineTags();

// The steps of the rewrite, over the text's lines.
QStringList PutTagsOnSeparateLines(const QString &Text);
void RemoveOtherDeliverers(QStringList &Lines, const QString &DelivererCode);
void RemoveUpperCaseTags(QStringList &Lines);
void CheckLoadsRemain(const QStringList &Lines, const QString &Stage);
void RemoveLoadsWithNAPaddocks(QStringList &Lines);
void UpdateBlankPaddocksToUnknown(QStringList &Lines);
// The lines a file may grow to while its loads are split: kSplitGrowth times its own lines, or kSplitFloor when more;
// past it the split raises Exception.
constexpr qsizetype kSplitGrowth = 16, kSplitFloor = 4096;
void SplitMultiPaddockLoads(QStringList &Lines);
void KeepFirstVariety(QStringList &Lines);
void RemoveBlankLines(QStringList &Lines);

// Every step in order; the deliverers are filtered only with several deliverers and a code. Raises EMissingTag,
// ENoLoads or Exception ("RemoveBlankLines() - No Data Extracted!?").
QStringList RewriteText(const QString &Text, const QString &DelivererCode, bool SeveralDeliverers);

// The file's text decoded in the encoding its XML declaration names (UTF-8 when none), and that encoding's name.
QString ReadFileText(const QString &FileName, QString &Encoding);
// The rewritten lines saved under a new unique name in the temporary folder, in the encoding read, CR LF ended.
QString SaveTempFile(const QStringList &Lines, const QString &Encoding);

// The text of the rewrite's error box: "Unable to open or read .XML File...", the file and the detail.
QString RewriteErrorText(const QString &FileName, const QString &Detail);
// The "Stage : " note of a rewrite that left no load.
QString NoLoadsNote(const QString &Stage, const QString &DelivererCode, const QString &FileName);

// The header's checks: empty when the header values and deliverer texts are valid, else the box's text.
QString HeaderProblem(const QStringList &HeaderValues, const QStringList &DelivererValues);

} // namespace HarvestDeliveryFile
