/*
 * Turns the lines of a delimited text file into new tag entries by one of two routes. The Allflex
 * route tells a line's layout by its number of fields, while the custom route cuts each of three
 * values out by a TFieldRule. A caller reads the lines, loads the options or rules, may show a
 * sample or preview, and then has the entries added to its own list; storing them as tags is not
 * done here. Both routes split lines with the same Global::ParseStringEx call and limit values to
 * kWidth characters, so sample, preview and import see the same fields.
 */
#include "vek/animals/TagReaderFiles.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/ovFileUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/base/Progress.h"
#include "vek/db/GlobalText.h"

#include "platform/rtl/TextFiles.h"

#include <QFile>

namespace TagReaderFiles {

namespace {

constexpr int kWidth = 20;

// Zeros alone leave nothing, not a single zero: "00120" gives "120" and "000" gives an empty text.
QString NoLeadingZeros(const QString &Text)
{
    int i = 0;
    while (i < Text.size() && Text.at(i) == u'0')
        ++i;
    return Text.mid(i);
}

QString NoSpaces(QString Text)
{
    return Text.remove(u' ');
}

std::unique_ptr<TVIDListObj> Entry(const QString &VisualID, const QString &ElectronicID, const QString &NLISID)
{
    auto e = std::make_unique<TVIDListObj>();
    e->VisualID = SysUtils::LeftChars(VisualID, kWidth);
    e->Assigned = false;
    // Spaces go before the cut so that they use up none of the width: 23 characters with 3 spaces
    // keep all 20 others.
    e->ElectronicID = SysUtils::LeftChars(NoSpaces(ElectronicID), kWidth);
    e->NLISID = SysUtils::LeftChars(NLISID, kWidth);
    return e;
}

// The order must follow TValue, whose numbers index this table as well as TCustomRules::Rules. The
// names are part of the stored setting keys, so changing one loses the settings saved under it.
const char *const kValueKeys[] = {"NLIS", "EID", "VID"};

// Key(1, "Column") gives "SATag_EIDColumn".
QString Key(int Value, const char *Setting)
{
    return QStringLiteral("SATag_%1%2").arg(QLatin1String(kValueKeys[Value]), QLatin1String(Setting));
}

} // namespace

QStringList ReadTextLines(const QString &FileName)
{
    {
        // Only tests that the file opens, so that a failure raises the message meant for the user.
        // The inner block closes it again before ReadImportLines reads it by name.
        QFile check;
        RegisterUtils::OpenTextFileForReading(check, FileName);
    }
    return TextFiles::ReadImportLines(FileName);
}

QStringList SplitFields(const QString &Line)
{
    TStringList fields;
    Global::ParseStringEx(Line, &fields, false, true);
    QStringList out;
    for (int i = 0; i < fields.Count(); ++i)
        out << fields.Strings(i);
    return out;
}

TAllflexOptions LoadAllflexOptions()
{
    TAllflexOptions o;
    // The fallbacks repeat the defaults of TAllflexOptions; keep the two alike.
    o.NumChar = ConfigFiler::GetConfigInteger(3, QStringLiteral("AFTB_NumChar"), 5);
    o.Prefix = ConfigFiler::GetConfigString(3, QStringLiteral("AFTB_Prefix"), QString());
    o.LeadingZeros = ConfigFiler::GetConfigBoolean(3, QStringLiteral("AFTB_LeadingZeros"), true);
    return o;
}

void SaveAllflexOptions(const TAllflexOptions &Options)
{
    ConfigFiler::SetConfigInteger(3, QStringLiteral("AFTB_NumChar"), Options.NumChar);
    ConfigFiler::SetConfigString(3, QStringLiteral("AFTB_Prefix"), Options.Prefix);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("AFTB_LeadingZeros"), Options.LeadingZeros);
}

QString MakeAllflexVisualID(const QString &NLIS, const TAllflexOptions &Options)
{
    // A negative count would make right() return the whole number, hence the lower limit of 0.
    // With NumChar 5, a number ending in 00123 gives "00123", or "123" once leading zeros go; the
    // prefix is added after that and keeps its own zeros.
    QString tail = NLIS.right(qMax(0, Options.NumChar));
    if (!Options.LeadingZeros)
        tail = NoLeadingZeros(tail);
    return Options.Prefix + tail;
}

QString AllflexElectronicID(const QString &TagCode)
{
    bool ok = false;
    // Eight hexadecimal digits are the most a quint32 holds. A code ending in "000000FF" reads as
    // 255 and becomes "000000000255"; the largest value has 10 digits, so the cut to 12 drops only
    // padding.
    const quint32 value = TagCode.trimmed().right(8).toUInt(&ok, 16);
    if (!ok)
        return QString();
    return QString(QStringLiteral("000000000000") + QString::number(value)).right(12);
}

bool AllflexSample(const QStringList &Lines, QString &NLIS)
{
    NLIS.clear();
    const QStringList f = Lines.isEmpty() ? QStringList() : SplitFields(Lines.first());
    // The NLIS number must come from the same field here as in AllflexEntries, or the sample shows
    // something other than the import takes.
    if (f.size() == 2)
        NLIS = f[0];
    else if (f.size() == 4)
        NLIS = f[1];
    else
        return false;
    return true;
}

void AllflexEntries(const QStringList &Lines, const TAllflexOptions &Options, TTagEntries &Entries,
                    TProgress *Progress)
{
    for (const QString &line : Lines) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = SplitFields(line);
        std::unique_ptr<TVIDListObj> e;
        // A line of another field count carries no usable tag: it is passed over.
        if (f.size() == 2)
            e = Entry(MakeAllflexVisualID(f[0], Options), f[1], f[0]);
        else if (f.size() == 4)
            e = Entry(MakeAllflexVisualID(f[1], Options), AllflexElectronicID(f[0]), f[1]);
        // The Visual ID is empty when there is no prefix and the tail is empty, for instance all
        // zeros with leading zeros removed.
        if (e && !e->VisualID.isEmpty()) {
            // Copied first, since the order in which arguments are evaluated is not fixed and e
            // may already be moved from.
            const QString key = e->VisualID;
            Entries.Add(key, std::move(e));
        }
        if (Progress)
            Progress->step();
    }
}

// Settings never saved give column 1 from its first character, whole length, zeros kept.
// LinesBefore is no stored setting and stays 0 here.
TCustomRules LoadCustomRules()
{
    TCustomRules r;
    for (int v = 0; v < 3; ++v) {
        TFieldRule &f = r.Rules[v];
        // The limits apply on loading, as SaveCustomRules writes values unchecked: a stored Length
        // of 35 becomes 20, a stored Column of 0 becomes 1.
        f.Column = qMax(1, ConfigFiler::GetConfigInteger(1, Key(v, "Column"), 1));
        f.Offset = qMax(1, ConfigFiler::GetConfigInteger(1, Key(v, "Offset"), 1));
        f.From = qBound(0, ConfigFiler::GetConfigInteger(1, Key(v, "From"), 0), 1);
        f.Length = qBound(0, ConfigFiler::GetConfigInteger(1, Key(v, "Length"), 0), kWidth);
        f.Zeros = qBound(0, ConfigFiler::GetConfigInteger(1, Key(v, "Zeros"), 0), 2);
        f.Prefix = ConfigFiler::GetConfigString(1, Key(v, "Prefix"), QString());
    }
    return r;
}

void SaveCustomRules(const TCustomRules &Rules)
{
    for (int v = 0; v < 3; ++v) {
        const TFieldRule &f = Rules.Rules[v];
        ConfigFiler::SetConfigInteger(1, Key(v, "Column"), f.Column);
        ConfigFiler::SetConfigInteger(1, Key(v, "Offset"), f.Offset);
        ConfigFiler::SetConfigInteger(1, Key(v, "From"), f.From);
        ConfigFiler::SetConfigInteger(1, Key(v, "Length"), f.Length);
        ConfigFiler::SetConfigInteger(1, Key(v, "Zeros"), f.Zeros);
        ConfigFiler::SetConfigString(1, Key(v, "Prefix"), f.Prefix);
    }
}

namespace {

// The rule's value of a line already split into its fields.
QString FieldValue(const TStringList &Fields, const TFieldRule &Rule)
{
    if (Rule.Column < 1 || Rule.Column > Fields.Count())
        return QString();
    const QString field = Fields.Strings(Rule.Column - 1).toUpper();
    // Positions count from 1. From the right, Offset 3 in "ABCDEF" starts at 6 - 3 + 1 = 4, so
    // Length 2 takes "DE".
    const int start = Rule.From == frRight ? int(field.size()) - Rule.Offset + 1 : Rule.Offset;
    const int length = Rule.Length == 0 ? int(field.size()) : Rule.Length;
    // An offset beyond the field's left end takes no text; a negative position given to mid()
    // could return the head of the field instead.
    QString text = start < 1 ? QString() : field.mid(start - 1, length);
    if (Rule.Zeros == zRemove)
        text = NoLeadingZeros(text);
    else if (Rule.Zeros == zForce)
        text = text.rightJustified(length, u'0');
    // The prefix is not counted in the rule's Length but does count in the cut: a prefix of 3
    // leaves room for 17 characters.
    return SysUtils::LeftChars(Rule.Prefix + text, kWidth);
}

QString FieldsValue(const TStringList &Fields, const TCustomRules &Rules, TValue Value)
{
    const QString text = FieldValue(Fields, Rules.Rules[Value]);
    return Value == tvEID && text.contains(u' ') ? NoSpaces(text) : text;
}

TStringList LineFields(const QString &Line)
{
    TStringList fields;
    Global::ParseStringEx(Line, &fields, false, true);
    return fields;
}

} // namespace

// Applies one rule by itself and does not know which value it is for, so spaces stay even if the
// rule is for the electronic ID; CustomValue removes them.
QString ExtractTagField(const QStringList &Lines, int Index, const TFieldRule &Rule)
{
    if (Index < 0 || Index >= Lines.size())
        return QString();
    return FieldValue(LineFields(Lines[Index]), Rule);
}

QString CustomValue(const QStringList &Lines, int Index, const TCustomRules &Rules, TValue Value)
{
    if (Index < 0 || Index >= Lines.size())
        return QString();
    return FieldsValue(LineFields(Lines[Index]), Rules, Value);
}

void CustomEntries(const QStringList &Lines, const TCustomRules &Rules, TTagEntries &Entries, TProgress *Progress)
{
    // Each line is split once for its three values.
    TStringList fields;
    for (int i = Rules.LinesBefore; i < Lines.size(); ++i) {
        if (Progress)
            Progress->step();
        // The list is reused from line to line and must be emptied before each split.
        fields.Clear();
        Global::ParseStringEx(Lines[i], &fields, false, true);
        const QString vid = FieldsValue(fields, Rules, tvVID);
        if (vid.isEmpty())
            continue;
        // The values are cut and the electronic ID has no spaces already.
        auto e = std::make_unique<TVIDListObj>();
        e->VisualID = vid;
        e->ElectronicID = FieldsValue(fields, Rules, tvEID);
        e->NLISID = FieldsValue(fields, Rules, tvNLIS);
        Entries.Add(vid, std::move(e));
    }
}

QStringList PreviewList(const QStringList &Lines, const TCustomRules &Rules, TValue Value)
{
    static const char *const headings[] = {"These are all the NLIS IDs that will be imported...",
                                           "These are all the Electronic IDs that will be imported...",
                                           "These are all the Visual IDs/Ear Tags that will be imported..."};
    QStringList values;
    int rejected = 0, lines = 0;
    for (int i = Rules.LinesBefore; i < Lines.size(); ++i) {
        ++lines;
        // The mark depends on the Visual ID whichever value is shown, the same test by which
        // CustomEntries skips a line. Rejected lines stay in the total: 10 lines with 2 blank IDs
        // show 10 in total and 2 rejected.
        const bool blank = CustomValue(Lines, i, Rules, tvVID).isEmpty();
        rejected += blank ? 1 : 0;
        values << CustomValue(Lines, i, Rules, Value) + (blank ? QStringLiteral("  REJECTED!") : QString());
    }
    QStringList out{QLatin1String(headings[Value]), QString::number(lines) + QStringLiteral(" in total")};
    if (rejected > 0)
        out << QString::number(rejected) + QStringLiteral(" tags rejected because Visual ID/Ear Tag cannot be blank");
    out << QString();
    return out + values;
}

} // namespace TagReaderFiles
