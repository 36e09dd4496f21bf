/*
 * Turns the raw text of a delivery file into regular lines by running small steps over one
 * QStringList, which RewriteText calls in a fixed order. Most steps find tags by line index and
 * blank what they drop, so indexes stay valid while a load is worked on; only the split inserts
 * lines, and blank ones are removed at the very end. ForEachLoad and Paddocks do the walking for
 * the steps that work load by load. Problems leave as exceptions. ReadFileText and SaveTempFile
 * stand at either end and share the encoding name, while HeaderProblem judges values that were
 * parsed afterwards.
 */
#include "vek/inventory/HarvestDeliveryFile.h"

#include "lib/ovutil/ovFileUtils.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <functional>

namespace HarvestDeliveryFile {

namespace {

// The brackets are part of the text searched for, so a search for "<Paddock>" does not stop at
// "<PaddockPercentage>". A tag carrying attributes does not match either.
QString Open(const QString &Tag)
{
    return QLatin1Char('<') + Tag + QLatin1Char('>');
}
QString Close(const QString &Tag)
{
    return QStringLiteral("</") + Tag + QLatin1Char('>');
}

// The first line at or after From holding the text, ignoring case; -1 when none.
int Find(const QStringList &Lines, const QString &Text, int From)
{
    // A negative From starts at the first line; one past the end finds nothing.
    for (int i = std::max(0, From); i < Lines.size(); ++i)
        if (Lines[i].contains(Text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// Empties the lines From to To, both included, but leaves them in the list so that line numbers
// already held stay right. Nothing happens when To is below From, which callers rely on when there
// is nothing between two tags.
void Blank(QStringList &Lines, int From, int To)
{
    for (int i = std::max(0, From); i <= To && i < Lines.size(); ++i)
        Lines[i].clear();
}

QStringList SplitLines(const QString &Text)
{
    // The two-character break comes first in the pattern; otherwise each CR LF would count as two
    // breaks with an empty line between them.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return Text.split(breaks);
}

// The element's value over its lines: trimmed and joined, control characters as blanks, blanks collapsed, the tags
// removed.
QString Value(const QStringList &Lines, int From, int To, const QString &Tag)
{
    // Lines are joined with nothing between them: "<Paddock>", "  North", "</Paddock>" becomes
    // "<Paddock>North</Paddock>" and returns "North". An element holding only blanks returns an
    // empty string. From and To must be valid line numbers.
    QString text;
    for (int i = From; i <= To; ++i)
        text += Lines[i].trimmed();
    for (QChar &c : text)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    text = text.simplified();
    text.remove(Open(Tag), Qt::CaseInsensitive);
    text.remove(Close(Tag), Qt::CaseInsensitive);
    return text.trimmed();
}

// The line numbers of an element's opening and closing tags; they are equal when the element
// stands on one line.
struct TSpan {
    int Open, Close;
};

// Calls Step for each load; Step returns the last line the load now ends on (after any copies inserted).
void ForEachLoad(QStringList &Lines, const std::function<int(int Open, int Close)> &Step)
{
    // At least one load is required here, so RewriteText calls CheckLoadsRemain first to report an
    // emptied file as ENoLoads rather than as a missing tag.
    int open = Find(Lines, Open(QStringLiteral("Load")), 0);
    if (open < 0)
        throw EMissingTag(QStringLiteral("Load"), 1);
    while (open >= 0) {
        // The search begins on the opening line itself, so a load written on a single line is
        // accepted too.
        const int close = Find(Lines, Close(QStringLiteral("Load")), open);
        if (close < 0)
            throw EMissingTag(QStringLiteral("Load"), open);
        const int end = Step(open, close);
        // Going on after the line Step returned, not after close, keeps copies that Step inserted
        // from being processed again.
        open = Find(Lines, Open(QStringLiteral("Load")), end + 1);
    }
}

QList<TSpan> Paddocks(const QStringList &Lines, int LoadOpen, int LoadClose)
{
    // Lists the paddocks between a load's opening and closing lines. The result is never empty: a
    // load without a paddock below its opening line raises EMissingTag, as does a paddock not
    // closed before the load's closing line.
    QList<TSpan> out;
    int p = Find(Lines, Open(QStringLiteral("Paddock")), LoadOpen);
    if (p <= LoadOpen || p >= LoadClose)
        throw EMissingTag(QStringLiteral("Paddock"), LoadOpen);
    while (true) {
        const int c = Find(Lines, Close(QStringLiteral("Paddock")), p);
        if (c < p || c >= LoadClose)
            throw EMissingTag(QStringLiteral("Paddock"), p);
        out.append({p, c});
        // Collecting goes on only past paddocks that open and close on one line; the first one
        // spread over several lines is the last returned.
        if (c != p)
            break;
        p = Find(Lines, Open(QStringLiteral("Paddock")), c + 1);
        if (p < 0 || p >= LoadClose)
            break;
    }
    return out;
}

// The line of the closing tag after a line and before the load's end; Default when none.
int FindBefore(const QStringList &Lines, const QString &Text, int After, int LoadClose, int Default)
{
    // A hit at or beyond LoadClose belongs to a later load and is treated as not found.
    const int at = Find(Lines, Text, After + 1);
    return at >= 0 && at < LoadClose ? at : Default;
}

const QString kUnknown = QStringLiteral("Unknown");

} // namespace

EMissingTag::EMissingTag(const QString &Tag, int Line)
    : Exception(QStringLiteral("Line : %1 - Missing Tag for \"%2\".").arg(Line).arg(Tag)), Tag(Tag), Line(Line)
{
}

ENoLoads::ENoLoads(const QString &Stage) : Exception(QStringLiteral("Stage : ") + Stage), Stage(Stage) {}

const QStringList &SeparateLineTags()
{
    // "Deliverer" is listed twice, which only adds further line breaks around it; the resulting
    // empty lines go in RemoveBlankLines.
    static const QStringList tags{
        "Message",  "Header",    "Grower",      "Deliverer",     "DelivererName",  "Load",           "Paddock",
        "PaddockPercentage",     "Property",    "Variety",       "VarietyPercentage", "Gross_Weights", "Tare_Weights",
        "Tests",    "Test",      "Type",        "Season",        "Deliverer",      "LoadNumber",     "Site",
        "TruckID",  "ReceivalMethod", "TestName", "TestResult",  "TestAdjustment", "Acquirer",       "Commodity"};
    return tags;
}

QStringList PutTagsOnSeparateLines(const QString &Text)
{
    // "<Load><Paddock>North</Paddock></Load>" becomes an empty line, "<Load>",
    // "<Paddock>North</Paddock>", "</Load>" and an empty line. The break goes before an opening
    // tag and after a closing one, so a simple value stays on one line with both its tags.
    // Matching is case-sensitive, so upper-case tags get no break of their own.
    QString text = Text;
    for (const QString &tag : SeparateLineTags()) {
        text.replace(Open(tag), QStringLiteral("\r\n") + Open(tag), Qt::CaseSensitive);
        text.replace(Close(tag), Close(tag) + QStringLiteral("\r\n"), Qt::CaseSensitive);
    }
    return SplitLines(text);
}

// Blanks each Grower element, with the loads inside it, unless one of its Deliverer codes equals
// DelivererCode, ignoring case and outer blanks. A grower without a Deliverer is blanked as well.
// A text without a Grower raises EMissingTag.
void RemoveOtherDeliverers(QStringList &Lines, const QString &DelivererCode)
{
    int open = Find(Lines, Open(QStringLiteral("Grower")), 0);
    if (open < 0)
        throw EMissingTag(QStringLiteral("Grower"), 1);
    while (open >= 0) {
        const int close = Find(Lines, Close(QStringLiteral("Grower")), open);
        if (close < 0)
            throw EMissingTag(QStringLiteral("Grower"), open);
        // The grower's code is its Deliverer's whole text: a code that begins a longer one keeps only its own.
        bool keep = false;
        for (int i = open; i <= close && !keep; ++i) {
            const int at = Lines[i].indexOf(Open(QStringLiteral("Deliverer")), 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            const int end = Lines[i].indexOf(Close(QStringLiteral("Deliverer")), at, Qt::CaseInsensitive);
            const int from = at + int(Open(QStringLiteral("Deliverer")).size());
            // In "<Deliverer>1234</Deliverer>" the value starts at 11 and the closing tag at 15,
            // so four characters are taken. With no closing tag on the line, the rest of the line
            // is the code.
            const QString code = Lines[i].mid(from, end < 0 ? -1 : end - from).trimmed();
            keep = code.compare(DelivererCode.trimmed(), Qt::CaseInsensitive) == 0;
        }
        if (!keep)
            Blank(Lines, open, close);
        open = Find(Lines, Open(QStringLiteral("Grower")), close + 1);
    }
}

// Must run before the steps that look for loads and paddocks: Find ignores case and would take a
// "<PADDOCK>" for the opening of a "<Paddock>". The removal itself is case-sensitive so that the
// mixed-case paddock and variety tags survive. Only the tags go; what they enclose stays.
void RemoveUpperCaseTags(QStringList &Lines)
{
    QString text = Lines.join(QStringLiteral("\r\n"));
    for (const char *tag : {"PADDOCK", "VARIETY", "GROSS_WEIGHTS", "TARE_WEIGHTS", "TESTS", "Test"}) {
        text.remove(Open(QLatin1String(tag)), Qt::CaseSensitive);
        text.remove(Close(QLatin1String(tag)), Qt::CaseSensitive);
    }
    Lines = SplitLines(text);
}

void CheckLoadsRemain(const QStringList &Lines, const QString &Stage)
{
    if (Find(Lines, Open(QStringLiteral("Load")), 0) < 0)
        throw ENoLoads(Stage);
}

// A load that has an "N/A" paddock beside a named one keeps the named one; a load is blanked whole
// only when no paddock is left in it.
void RemoveLoadsWithNAPaddocks(QStringList &Lines)
{
    ForEachLoad(Lines, [&](int open, int close) {
        for (const TSpan &p : Paddocks(Lines, open, close)) {
            if (Value(Lines, p.Open, p.Close, QStringLiteral("Paddock")).compare(QStringLiteral("N/A"),
                                                                                   Qt::CaseInsensitive) != 0)
                continue;
            // The paddock's percentage goes with it, up to the next closing PaddockPercentage in
            // the load; without one only the paddock's own lines are blanked.
            Blank(Lines, p.Open, FindBefore(Lines, Close(QStringLiteral("PaddockPercentage")), p.Close, close, p.Close));
        }
        bool any = false;
        for (int i = open; i <= close && !any; ++i)
            any = Lines[i].contains(Open(QStringLiteral("Paddock")), Qt::CaseInsensitive);
        if (!any)
            Blank(Lines, open, close);
        // Nothing was inserted, so the load still ends where it did.
        return close;
    });
}

void UpdateBlankPaddocksToUnknown(QStringList &Lines)
{
    ForEachLoad(Lines, [&](int open, int close) {
        for (const TSpan &p : Paddocks(Lines, open, close)) {
            if (!Value(Lines, p.Open, p.Close, QStringLiteral("Paddock")).isEmpty())
                continue;
            // All the paddock's lines are emptied and the new element is written on the first, so
            // the line count is unchanged. The one-line form is also the one Paddocks reads past
            // to reach the next paddock.
            Blank(Lines, p.Open, p.Close);
            Lines[p.Open] = Open(QStringLiteral("Paddock")) + kUnknown + Close(QStringLiteral("Paddock"));
        }
        return close;
    });
}

// A load is seen as a head before its first paddock, one block per paddock, and a tail from
// Property to the closing tag. The original keeps the first block, and each further block gets a
// new load of head, block and tail. The size limit for a file of 100 lines is 4096, since 1600 is
// less; for 1000 lines it is 16000.
void SplitMultiPaddockLoads(QStringList &Lines)
{
    // Each copy repeats the load's other lines, so a load of many paddocks and many lines grows as their product: a
    // file whose copies would pass what its own lines justify is refused before they are made.
    const qsizetype limit = std::max<qsizetype>(Lines.size() * kSplitGrowth, kSplitFloor);
    ForEachLoad(Lines, [&](int open, int close) {
        const QList<TSpan> all = Paddocks(Lines, open, close);
        const TSpan first = all.first();
        // The last line of the first paddock's block: its percentage, or the paddock itself when
        // the load has none.
        const int pct = FindBefore(Lines, Close(QStringLiteral("PaddockPercentage")), first.Close, close, first.Close);
        const int property = FindBefore(Lines, Open(QStringLiteral("Property")), first.Close, close, -1);
        if (property < 0)
            throw EMissingTag(QStringLiteral("Property"), first.Close);
        // Only paddocks above the Property line count as blocks; anything below it is part of the
        // tail.
        QList<TSpan> block;
        for (const TSpan &p : all)
            if (p.Open < property)
                block.append(p);
        // Adds up the same three pieces that are copied below, plus one for the empty separator
        // line. Lines already holds the copies made for earlier loads, so the limit covers the
        // whole file and not just this load.
        qsizetype needed = Lines.size();
        for (int k = 1; k < block.size(); ++k) {
            const int last = k + 1 < block.size() ? block[k + 1].Open - 1 : property - 1;
            needed += (first.Open - open) + (last - block[k].Open + 1) + (close - property + 1) + 1;
        }
        if (needed > limit)
            throw Exception(QStringLiteral("Splitting the loads over their paddocks would make more than %1 lines "
                                           "of this file.")
                                .arg(limit));
        int inserted = 0;
        for (int k = 1; k < block.size(); ++k) {
            const int last = k + 1 < block.size() ? block[k + 1].Open - 1 : property - 1;
            QStringList copy = Lines.mid(open, first.Open - open);
            copy += Lines.mid(block[k].Open, last - block[k].Open + 1);
            copy += Lines.mid(property, close - property + 1);
            copy.append(QString());
            for (int i = 0; i < copy.size(); ++i)
                Lines.insert(close + 1 + i, copy[i]);
            inserted += int(copy.size());
        }
        // The original loses its further paddocks only now, because the copies above were taken
        // from those lines.
        if (block.size() > 1)
            Blank(Lines, pct + 1, property - 1);
        return close + inserted;
    });
}

// Relies on a load's varieties standing above its paddock: what lies between the first variety's
// percentage and the paddock is blanked. It runs after the split, so each copied load is trimmed
// too.
void KeepFirstVariety(QStringList &Lines)
{
    ForEachLoad(Lines, [&](int open, int close) {
        const int v = Find(Lines, Open(QStringLiteral("Variety")), open);
        if (v <= open || v >= close)
            throw EMissingTag(QStringLiteral("Variety"), open);
        const int vc = Find(Lines, Close(QStringLiteral("Variety")), v);
        if (vc < v || vc >= close)
            throw EMissingTag(QStringLiteral("Variety"), v);
        const int vp = Find(Lines, Close(QStringLiteral("VarietyPercentage")), vc);
        const bool hasPercentage = vp > vc && vp < close;
        // A missing percentage is accepted when a paddock still follows the variety. In that case
        // nothing is blanked below.
        if (!hasPercentage) {
            const int p = Find(Lines, Open(QStringLiteral("Paddock")), vc);
            if (p < 0 || p >= close)
                throw EMissingTag(QStringLiteral("VarietyPercentage"), vc);
        }
        const int paddock = Find(Lines, Open(QStringLiteral("Paddock")), vc + 1);
        if (paddock < 0 || paddock >= close)
            throw EMissingTag(QStringLiteral("Paddock"), vc);
        if (hasPercentage)
            Blank(Lines, vp + 1, paddock - 1);
        return close;
    });
}

// Dropping lines shifts the numbers of all that follow, so this comes after the steps that work by
// line number.
void RemoveBlankLines(QStringList &Lines)
{
    QStringList kept;
    for (const QString &l : Lines)
        if (!l.trimmed().isEmpty())
            kept << l;
    if (kept.isEmpty())
        throw Exception(QStringLiteral("RemoveBlankLines() - No Data Extracted!?"));
    Lines = kept;
}

QStringList RewriteText(const QString &Text, const QString &DelivererCode, bool SeveralDeliverers)
{
    // An empty or all-blank text returns an empty list and raises nothing; the caller has to tell
    // this from a failure.
    if (Text.trimmed().isEmpty())
        return {};
    QStringList lines = PutTagsOnSeparateLines(Text);
    if (SeveralDeliverers && !DelivererCode.isEmpty())
        RemoveOtherDeliverers(lines, DelivererCode);
    RemoveUpperCaseTags(lines);
    CheckLoadsRemain(lines, QStringLiteral("CreateAndRewriteTempXMLFile.RemoveUpperCaseTags()"));
    RemoveLoadsWithNAPaddocks(lines);
    CheckLoadsRemain(lines, QStringLiteral("CreateAndRewriteTempXMLFile.RemoveLoadsWithNAPaddocks()"));
    UpdateBlankPaddocksToUnknown(lines);
    CheckLoadsRemain(lines, QStringLiteral("CreateAndRewriteTempXMLFile.UpdateBlankPaddocksToUnknown()"));
    // The split comes after the "N/A" and blank paddocks are dealt with, so a dropped paddock does
    // not get a load of its own.
    SplitMultiPaddockLoads(lines);
    KeepFirstVariety(lines);
    RemoveBlankLines(lines);
    return lines;
}

QString ReadFileText(const QString &FileName, QString &Encoding)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Unable to open %1").arg(FileName));
    const QByteArray bytes = f.readAll();
    static const QRegularExpression declared(QStringLiteral("<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    // The declaration is looked for in the first 200 bytes, read as Latin-1 because that maps each
    // byte to one character whatever the real encoding is.
    const QRegularExpressionMatch m = declared.match(QString::fromLatin1(bytes.left(200)));
    Encoding = m.hasMatch() ? m.captured(1) : QStringLiteral("UTF-8");
    QStringDecoder decoder(Encoding.toLatin1().constData());
    // For a name the decoder does not know, Encoding is changed as well, so that SaveTempFile
    // writes in the encoding really used for reading.
    if (!decoder.isValid()) {
        Encoding = QStringLiteral("UTF-8");
        decoder = QStringDecoder(QStringDecoder::Utf8);
    }
    return decoder(bytes);
}

// Returns the name of the file it leaves behind; deleting that file is up to the caller.
QString SaveTempFile(const QStringList &Lines, const QString &Encoding)
{
    const QString name = ovFileUtils::GetTemporaryFileName();
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Unable to write %1").arg(name));
    QStringEncoder encoder(Encoding.toLatin1().constData());
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringEncoder::Utf8);
    f.write(encoder(Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return name;
}

QString RewriteErrorText(const QString &FileName, const QString &Detail)
{
    return QStringLiteral("Unable to open or read .XML File...\n") + FileName + QLatin1Char('\n') + Detail;
}

QString NoLoadsNote(const QString &Stage, const QString &DelivererCode, const QString &FileName)
{
    // The file name is appended and not passed through arg, so a "%1" inside it is left as it is.
    return QStringLiteral("Stage : ") + Stage + QStringLiteral("\n\n") +
           (DelivererCode.isEmpty()
                ? QStringLiteral("No Load Data found")
                : QStringLiteral("No Load Data found for Deliverer Code : \"%1\"").arg(DelivererCode)) +
           QStringLiteral("\n\n\"") + FileName + QLatin1Char('"');
}

// The checks run in order and the first failure gives the text: file type, then season, then
// deliverers. The season must be a whole number above zero, so "2024" passes while "2024/25" and
// "0" fail. Two deliverer values are the least that form one code and name pair.
QString HeaderProblem(const QStringList &HeaderValues, const QStringList &DelivererValues)
{
    if (HeaderValues.isEmpty())
        return QStringLiteral("No Header Information found in File");
    if (HeaderValues[0].compare(QStringLiteral("LoadNet Download"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Invalid File Type\n\nThis file is not a valid \"LoadNet Download\" file.");
    if (HeaderValues.size() < 2)
        return QStringLiteral("Corrupted File Header.");
    bool ok = false;
    const int season = HeaderValues[1].trimmed().toInt(&ok);
    if (!ok || season <= 0)
        return QStringLiteral("Corrupted File Header.\n\nInvalid Data in File...\n\nField/Column : Season");
    if (DelivererValues.size() < 2)
        return QStringLiteral("Corrupted File Header.");
    return QString();
}

} // namespace HarvestDeliveryFile
