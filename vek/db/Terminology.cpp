/*
 * Rewrites captions and field labels into the user's words: the farm and paddock terms, the
 * viticulture vocabulary, the livestock unit, and metric or imperial units. The words live in one
 * state object that is loaded from the configuration or set by callers, and each rewriting reads
 * it afresh, so a change shows from the next call on. Rewriting works in two passes, first from
 * found terms to placeholders and then from placeholders to replacements, so that a replacement is
 * not taken for another term. Unit captions are put together from the current area unit and
 * measurement system at each call. After the farm and paddock words change, their derived forms
 * must be made again before captions are rewritten.
 */
#include "vek/db/Terminology.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Country.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/AreaUnit.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

using Global::TFarmPaddockTerms;

// Lower, Capitalised and Abbreviation are derived from Words by DeriveForms() and go stale if
// Words is changed without it.
struct TState {
    TFarmPaddockTerms Words{QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"),
                            QStringLiteral("Paddocks")};
    TFarmPaddockTerms Lower;
    TFarmPaddockTerms Capitalised;
    // Initialised from Words, so it must stay declared after it. While both are equal,
    // ApplyTerminology() has no rename to follow.
    TFarmPaddockTerms Previous = Words;
    QString Abbreviation;
    QString LivestockUnit = QStringLiteral("LU");
    bool VitOnly = false;
    // Empty stands for no single item of that kind; the getters then give the general caption.
    QString OtherCosts;
    QString OtherIncome;
};

void DeriveForms(TState &S);

TState &State()
{
    // The derived forms are made together with the object, so they are usable before any
    // configuration has been read.
    static TState state = [] {
        TState s;
        DeriveForms(s);
        return s;
    }();
    return state;
}

// Marks, while the items are being read, that a second one of the same kind has turned up. It is
// cleared before the load ends and does not reach a caption.
const QString kMultiple = QStringLiteral("!KRN_MULTIPLE!");
// A position in another list than TCompanySwitch, where csPemberlo is 3; the two numbers are not
// interchangeable.
const int kPemberlo = 5; // index in Version::CompanyNames

// ---------------------------------------------------------------------------------------------------------------
// The built-in terms

enum TTermKind { tkUnmarked, tkAlways, tkVit, tkNotVit, tkSeedMix, tkVitUnmarked, tkAsWritten };

// One built-in term. Kind decides in TermApplies() when it is rewritten, and its position in
// kTerms decides in Replacement() by what.
struct TTerm {
    const char *Text;
    const char *Group; // the placeholder's kind
    TTermKind Kind;
    // Set for short abbreviations that would turn up inside ordinary words: without regard to
    // case, "DSE" would be found in "handset".
    bool WithCase;
};

// The position of a term is its number in Replacement(), NeedsAreaUnit() and TermApplies(), so an
// entry put in the middle shifts all of those. An entry added at the end falls under the "38 and
// above" rule of NeedsAreaUnit(). The size 42 is also written out in TermOrder() and
// ApplyTerminology(). A plural stands before its singular, because TermOrder() puts forward only
// terms that come later in the table.
const std::array<TTerm, 42> kTerms = {{
    {"Paddocks", "AP", tkUnmarked, false},
    {"Paddock", "A", tkUnmarked, false},
    {"Pdk", "A", tkUnmarked, false},
    {"Farms", "BP", tkUnmarked, false},
    {"Farm", "B", tkUnmarked, false},
    {"Varieties", "C", tkSeedMix, false},
    {"Variety", "C", tkSeedMix, false},
    {"Cropped", "D", tkVitUnmarked, false},
    {"Cropping", "D", tkVitUnmarked, false},
    {"Crops", "D", tkVitUnmarked, false},
    {"Crop", "D", tkVitUnmarked, false},
    {"Kilogram", "E", tkUnmarked, false},
    {"Kg", "E", tkUnmarked, false},
    {"cm.", "E", tkUnmarked, false},
    {"/Ha", "E", tkUnmarked, false},
    {"CostPerHa", "E", tkUnmarked, false},
    {"Cost/Ha", "E", tkUnmarked, false},
    {"Costs/Ha", "E", tkUnmarked, false},
    {"Income/Ha", "E", tkAsWritten, false},
    {"mm.", "E", tkUnmarked, false},
    {"Per Ha", "E", tkUnmarked, false},
    {"Tonne", "E", tkUnmarked, false},
    {"Ha.", "E", tkUnmarked, false},
    {"/ Ha", "E", tkUnmarked, false},
    {"Kg/Ha/mm", "E", tkUnmarked, false},
    {"Season", "F", tkVit, false},
    {"L.U.", "DXE", tkAlways, true},
    {"DSE", "DXE", tkAlways, true},
    {"Livestock Unit", "DXE", tkAlways, false},
    {"Plant~Spacing", "G", tkVit, false},
    {"Plant Spacing", "H", tkVit, false},
    {"Plant Spaces", "I", tkVit, false},
    {"/Plants", "J", tkVit, false},
    {"Plants", "J", tkVit, false},
    {"/Plant", "J", tkVit, false},
    {"NLIS ID", "NLIS", tkAlways, false},
    {"Leaf", "LEAF", tkVit, false},
    {"Vintage", "VINTAGE", tkNotVit, false},
    {"Hectares", "AREAUNITID", tkUnmarked, false},
    {"Hectare", "AREAUNITID", tkUnmarked, false},
    {"Acres", "AREAUNITID", tkUnmarked, false},
    {"Acre", "AREAUNITID", tkUnmarked, false},
}};

// Never rewritten although they hold a term. The last nine are product and company names.
const std::array<const char *, 14> kProtected = {
    "Farmer",   "Farming",   "Crop Monitoring", "Crop Observation", "Un-Cropped", "FarmMap",   "Farmlink",
    "Farmscan", "Farm Gate", "CropScan",        "Crop Protection",  "CropCare",   "Croplands", "CropMaster"};

// Forms on which the tkSeedMix and tkVitUnmarked terms keep their wording in the viticulture
// edition; with the Pemberlo switch on, the tkSeedMix terms are rewritten on these too.
const QString kVitExcludedForms = QStringLiteral(
    "TMoreGeneralSettingsForm,TfrmCropNames,TRootstockandClone,TfrmCropVariety,TPerennialsForm,TBrowseViewForm,"
    "TMultiPanelForm,TWizardForm,TPadWizardForm,TAreaPanelForm,TCropPanelForm,TCmonPanelForm,TSellHarvestForm,"
    "TDataMaintenance,TCropSetupForm,TPadEditRecsForm,TfmMeradoCMonBS,TfrmConnection,TMapAreaConfigForm");
const QString kLivestockUnitExcludedForms = QStringLiteral("TMoreGeneralSettingsForm");
// Concerns just the terms 32 to 34 ("/Plants", "Plants", "/Plant"); "Plant Spacing" and its like
// are still rewritten on these forms.
const QString kPlantsExcludedForms = QStringLiteral("TfrmCropNames,TfrmCropVariety,TAreaPanelForm");

bool FormExcluded(const QString &FormName, const QString &List)
{
    // The emptiness test is needed because an empty text counts as contained in any list. Text
    // without a form, as ApplyTerminologyToText() passes it, is thus not excluded.
    return !FormName.isEmpty() && List.contains(FormName, Qt::CaseInsensitive);
}

// A term holding another term is looked for first, so that "Income/Ha" or "Kg/Ha/mm" is found whole rather
// than as "/Ha" or "Kg" with a remainder.
const std::vector<int> &TermOrder()
{
    static const std::vector<int> order = [] {
        std::vector<int> out;
        std::array<bool, 42> placed{};
        for (int i = 0; i < 42; ++i) {
            if (placed[size_t(i)])
                continue;
            const QString text = QLatin1String(kTerms[size_t(i)].Text);
            // Later terms that hold this one go in just ahead of it: "Kg" (12) pulls "Kg/Ha/mm"
            // (24) forward, and "/Ha" (14) pulls 16, 17 and 18. Those are marked as placed and
            // skipped when the outer loop reaches them.
            for (int j = i + 1; j < 42; ++j)
                if (!placed[size_t(j)] && QLatin1String(kTerms[size_t(j)].Text).contains(text, Qt::CaseInsensitive)) {
                    placed[size_t(j)] = true;
                    out.push_back(j);
                }
            placed[size_t(i)] = true;
            out.push_back(i);
        }
        return out;
    }();
    return order;
}

// The terms' and protected phrases' texts, their case-folded forms and their placeholders, made once: every
// caption of every form is rewritten through them.
// The pairs of neighbouring letters a text holds, hashed to one of 1,024 bits: a term none of whose pairs is
// missing may be in the text, one with a pair missing is not (a caption is tested against every term and most hold
// none: this answers most of those tests without a search).
class TLetterPairs {
public:
    TLetterPairs() = default;
    explicit TLetterPairs(const QString &Folded) { Set(Folded); }
    // Expects case-folded text, as PairsOf() does; pairs taken from differently folded texts would
    // not match. The old bits are cleared first, so one object can be reused after each
    // replacement.
    void Set(const QString &Folded)
    {
        m_bits.fill(0);
        for (qsizetype i = 1; i < Folded.size(); ++i) {
            const uint bit = Hash(Folded[i - 1], Folded[i]);
            m_bits[bit / 64] |= quint64(1) << (bit % 64);
        }
    }
    // A true answer is only a "perhaps", since different pairs can share a bit and the pairs may
    // stand apart in the text; callers follow it with a real search. A term with fewer than two
    // letters has no pairs and gives true.
    bool MayHold(const std::vector<quint16> &Pairs) const
    {
        for (const quint16 bit : Pairs)
            if ((m_bits[bit / 64] & (quint64(1) << (bit % 64))) == 0)
                return false;
        return true;
    }
    static std::vector<quint16> PairsOf(const QString &Folded)
    {
        std::vector<quint16> pairs;
        for (qsizetype i = 1; i < Folded.size(); ++i)
            pairs.push_back(quint16(Hash(Folded[i - 1], Folded[i])));
        return pairs;
    }

private:
    // Keeps the low ten bits, a number from 0 to 1023. For "ha" that is 104 * 31 + 97 = 3321,
    // which leaves 249: bit 57 of word 3 in m_bits.
    static uint Hash(QChar A, QChar B) { return (uint(A.unicode()) * 31u + uint(B.unicode())) & 1023u; }
    std::array<quint64, 16> m_bits{};
};

// Parallel arrays: the index is that of kTerms for the first group and that of kProtected for the
// second.
struct TTermTexts {
    std::array<QString, kTerms.size()> Text, Folded, Placeholder;
    std::array<std::vector<quint16>, kTerms.size()> FoldedPairs;
    std::array<QString, kProtected.size()> Protected, ProtectedFolded, ProtectedPlaceholder;
    std::array<std::vector<quint16>, kProtected.size()> ProtectedPairs;
};

// Made at the first call and constant from then on. The user's words are not in it, so no settings
// change makes it out of date.
const TTermTexts &TermTexts()
{
    static const TTermTexts texts = [] {
        TTermTexts t;
        for (size_t i = 0; i < kTerms.size(); ++i) {
            t.Text[i] = QLatin1String(kTerms[i].Text);
            t.Folded[i] = t.Text[i].toCaseFolded();
            t.FoldedPairs[i] = TLetterPairs::PairsOf(t.Folded[i]);
            // The number at the end tells apart terms of one group: "Paddock" becomes "!KRN_A!1"
            // and "Pdk" becomes "!KRN_A!2".
            t.Placeholder[i] = QStringLiteral("!KRN_") + QLatin1String(kTerms[i].Group) + QLatin1Char('!') +
                               QString::number(int(i));
        }
        for (size_t i = 0; i < kProtected.size(); ++i) {
            t.Protected[i] = QLatin1String(kProtected[i]);
            t.ProtectedFolded[i] = t.Protected[i].toCaseFolded();
            t.ProtectedPairs[i] = TLetterPairs::PairsOf(t.ProtectedFolded[i]);
            t.ProtectedPlaceholder[i] = QStringLiteral("!KRN_EX!") + QString::number(int(i));
        }
        return t;
    }();
    return texts;
}

const QString &Placeholder(int Index)
{
    return TermTexts().Placeholder[size_t(Index)];
}

// Replaces every occurrence of Needle by Placeholder and returns the texts replaced, in order.
QStringList ReplaceCapturing(QString &Work, const QString &Needle, const QString &Placeholder, Qt::CaseSensitivity CS)
{
    QStringList found;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Work.indexOf(Needle, from, CS);
        if (at < 0)
            break;
        // Keeps the spelling found in the caption, which may differ in case from Needle, so that
        // Restore() can put back exactly what stood there.
        found << Work.mid(at, Needle.size());
        Work.replace(at, Needle.size(), Placeholder);
        // Goes on behind the placeholder. "Leaf" turns into "!KRN_LEAF!36", which holds the term
        // again when case is ignored; searching from the old position would never end.
        from = at + Placeholder.size();
    }
    return found;
}

// Puts the captured texts back in place of the placeholder, in order.
void Restore(QString &Work, const QString &Placeholder, const QStringList &Texts)
{
    // Texts must be in the order ReplaceCapturing() returned them. Each search starts behind the
    // text just put back, so a restored text is not searched.
    qsizetype from = 0;
    for (const QString &text : Texts) {
        const qsizetype at = Work.indexOf(Placeholder, from);
        if (at < 0)
            break;
        Work.replace(at, Placeholder.size(), text);
        from = at + text.size();
    }
}

bool Metric()
{
    return Units::UseMetricUnits;
}

QString UnitName(int UnitID, int Flags)
{
    return Units::GetUnitName(UnitID, Flags);
}

// Chooses between two unit IDs by the current measurement system at every call, so nothing has to
// be refreshed when the system changes.
QString MI(int MetricID, int ImperialID, int Flags)
{
    return UnitName(Metric() ? MetricID : ImperialID, Flags);
}

QString Word(const char *MetricWord, const char *ImperialWord)
{
    return QLatin1String(Metric() ? MetricWord : ImperialWord);
}

// May be null; AreaName() then gives an empty text, and most captions below test for it so as not
// to end in a bare slash.
TUnitInfo *Area()
{
    return dbRecs::GlobalAreaUnit();
}

QString AreaName(int Flags)
{
    TUnitInfo *a = Area();
    if (!a)
        return QString();
    const bool singular = Flags & Units::unSingular;
    // Two flags choose one of four names; long without singular gives the long plural, as for
    // "Hectares". The name goes to StandardUnitName() together with the unit's ID.
    const QString own = (Flags & Units::unLong) ? (singular ? a->NameLongSingular : a->NameLong)
                                                : (singular ? a->NameShortSingular : a->NameShort);
    return Units::StandardUnitName(a->UnitID, own, Flags);
}

QString AreaShort()
{
    return AreaName(Units::unShort);
}

QString RainShort()
{
    return Metric() ? UnitName(31, Units::unShort) : QStringLiteral("pt");
}

bool CountryIs(int ID)
{
    TCountry *c = Country::CountryObject();
    // Without a country object the answer is false for every ID.
    return c && c->IsCountry(ID);
}

bool Pemberlo()
{
    return Version::CompanyFlags()[kPemberlo];
}

// The replacement of a term whose placeholder was set.
QString Replacement(int Index)
{
    const TState &s = State();
    switch (Index) {
    case 0:
        return s.Capitalised.PaddockPlural;
    case 1:
    case 2:
        return s.Capitalised.Paddock;
    case 3:
        return s.Capitalised.FarmPlural;
    case 4:
        return s.Capitalised.Farm;
    case 5:
        return Pemberlo() ? QStringLiteral("Seed Mixes") : QStringLiteral("Clones");
    case 6:
        return Pemberlo() ? QStringLiteral("Seed Mix") : QStringLiteral("Clone");
    case 7:
    case 8:
    case 10:
        return QStringLiteral("Variety");
    case 9:
        return QStringLiteral("Varieties");
    case 11:
        return Global::GetMassUnitWord();
    case 12:
        return Global::GetMassUnitShortName();
    case 13:
        return Global::GetSmallLengthUnitShortName();
    case 14:
        return QStringLiteral("/") + AreaShort();
    case 15:
    case 16:
    case 17:
        return QStringLiteral("Cost/%1").arg(AreaShort());
    case 19:
        return RainShort() + QLatin1Char('.');
    case 20:
        return QStringLiteral("per %1").arg(AreaShort());
    case 21:
        return Global::GetTonneWord();
    case 22:
        return AreaShort() + QLatin1Char('.');
    case 23:
        return QStringLiteral("/ ") + AreaShort();
    case 24:
        return Global::GetMassAreaRainUnits();
    case 25:
        return QStringLiteral("Vintage");
    case 26:
    case 27:
    case 28:
        return s.LivestockUnit;
    case 29:
        return QStringLiteral("Vine~Spacing");
    case 30:
        return QStringLiteral("Vine Spacing");
    case 31:
        return QStringLiteral("Vine Spaces");
    case 32:
        return QStringLiteral("/") + QStringLiteral("Vines");
    case 33:
        return QStringLiteral("Vines");
    case 34:
        return QStringLiteral("/") + QStringLiteral("Vine");
    case 35:
        return QStringLiteral("NAIT");
    case 36:
        return QStringLiteral("Petiole");
    case 37:
        return QStringLiteral("Season");
    case 38:
    case 40:
        return AreaName(Units::unLong);
    case 39:
    case 41:
        return AreaName(Units::unLong | Units::unSingular);
    // Term 18, "Income/Ha", has no case because ApplyTerminology() puts its captured text back
    // instead of asking here.
    default:
        return QString();
    }
}

bool NeedsAreaUnit(int Index)
{
    // These terms have the area unit's name in their replacement. Number 18 is left out, being
    // restored as written.
    return (Index >= 14 && Index <= 17) || Index == 20 || (Index >= 22 && Index <= 24) || Index >= 38;
}

// Whether term Index is rewritten in this caption.
bool TermApplies(int Index, const QString &FormName, bool Marked)
{
    const TTerm &t = kTerms[size_t(Index)];
    // Without an area unit the caption keeps its wording, where a replacement would be cut short,
    // "/Ha" to a lone "/".
    if (NeedsAreaUnit(Index) && !Area())
        return false;
    const bool vit = State().VitOnly;
    // Kinds that ask for an unmarked caption are rewritten once. In the viticulture edition "Crop"
    // becomes "Variety", and a second run would otherwise turn that into "Clone". The tkVit,
    // tkNotVit and tkAlways kinds disregard the marker, so "Season" and "Vintage" can still follow
    // a later change of edition.
    switch (t.Kind) {
    case tkUnmarked:
    case tkAsWritten:
        return !Marked;
    case tkSeedMix:
        // The Pemberlo switch is tested first and overrides the edition, the marker and the form
        // list.
        return Pemberlo() || (vit && !Marked && !FormExcluded(FormName, kVitExcludedForms));
    case tkVitUnmarked:
        return vit && !Marked && !FormExcluded(FormName, kVitExcludedForms);
    case tkVit:
        return vit && !(Index >= 32 && Index <= 34 && FormExcluded(FormName, kPlantsExcludedForms));
    case tkNotVit:
        return !vit;
    case tkAlways:
        // "NLIS ID" depends on the country alone; the form list below is for the livestock unit
        // terms.
        if (Index == 35)
            return CountryIs(1);
        return !FormExcluded(FormName, kLivestockUnitExcludedForms);
    }
    return false;
}

QString Capitalised(const QString &Word)
{
    // Raises the first letter and leaves the rest: "house block" gives "House block".
    return Word.isEmpty() ? Word : Word.left(1).toUpper() + Word.mid(1);
}

TFarmPaddockTerms Lowered(const TFarmPaddockTerms &T)
{
    return {T.Farm.toLower(), T.Paddock.toLower(), T.FarmPlural.toLower(), T.PaddockPlural.toLower()};
}

// Must run after every change of Words. Previous is left alone, since it has to outlast the change
// for a rename to be followed.
void DeriveForms(TState &S)
{
    S.Lower = Lowered(S.Words);
    S.Capitalised = {Capitalised(S.Words.Farm), Capitalised(S.Words.Paddock), Capitalised(S.Words.FarmPlural),
                     Capitalised(S.Words.PaddockPlural)};
    // Four letters at most, with a full stop when something was cut: "Farm" stays "Farm",
    // "Station" gives "Stat.".
    S.Abbreviation = S.Words.Farm.left(4);
    if (S.Words.Farm.size() > 4)
        S.Abbreviation += QLatin1Char('.');
}

} // namespace

namespace Global {

// ---------------------------------------------------------------------------------------------------------------
// Farm and paddock words

const TFarmPaddockTerms &FarmPaddockTerms()
{
    return State().Words;
}

const TFarmPaddockTerms &FarmPaddockTermsLower()
{
    return State().Lower;
}

const TFarmPaddockTerms &FarmPaddockTermsCapitalised()
{
    return State().Capitalised;
}

const TFarmPaddockTerms &PreviousFarmPaddockTerms()
{
    return State().Previous;
}

QString FarmAbbreviation()
{
    return State().Abbreviation;
}

// Previous keeps the earlier words, so the next ApplyTerminology() replaces them in captions that
// were already rewritten. RememberTermsAsPrevious() ends that.
void SetFarmPaddockTerms(const TFarmPaddockTerms &Terms)
{
    State().Words = Terms;
    DeriveFarmPaddockTermForms();
}

// A name missing from the configuration falls back to its built-in word. With AlsoAsPrevious the
// loaded words count as the earlier ones too, so no rename is followed; without it, captions are
// moved from the old Previous words to the loaded ones.
void LoadFarmPaddockTerms(bool AlsoAsPrevious)
{
    TFarmPaddockTerms &w = State().Words;
    w.Farm = ConfigFiler::GetConfigString(1, QStringLiteral("FarmName"), QStringLiteral("Farm"));
    w.Paddock = ConfigFiler::GetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("Paddock"));
    w.FarmPlural = ConfigFiler::GetConfigString(1, QStringLiteral("FarmNamePlural"), QStringLiteral("Farms"));
    w.PaddockPlural = ConfigFiler::GetConfigString(1, QStringLiteral("PaddockNamePlural"), QStringLiteral("Paddocks"));
    if (AlsoAsPrevious)
        RememberTermsAsPrevious();
    DeriveFarmPaddockTermForms();
}

void RememberTermsAsPrevious()
{
    State().Previous = State().Words;
}

void DeriveFarmPaddockTermForms()
{
    DeriveForms(State());
}

QString LivestockUnitLabel()
{
    return State().LivestockUnit;
}

void SetLivestockUnitLabel(const QString &Label)
{
    State().LivestockUnit = Label;
}

void LoadLivestockUnitLabel()
{
    State().LivestockUnit = ConfigFiler::GetConfigString(4, QStringLiteral("DSEName"), QStringLiteral("LU"));
}

bool VitOnly()
{
    return State().VitOnly;
}

// Changes no caption by itself; the flag is read when a caption is next rewritten.
void SetVitOnly(bool Value)
{
    State().VitOnly = Value;
}

// ---------------------------------------------------------------------------------------------------------------
// Rewriting

bool ApplyTerminology(const QString &FormName, QString &Text)
{
    // From here on work is done on a copy. Text is assigned just before the method returns true,
    // so after false it is as the caller gave it.
    if (Text.isEmpty())
        return false;
    const bool marked = Text.contains(TerminologyMarker);
    QString work = Text;

    // Ampersands that are not accelerators.
    const QString ap1 = QStringLiteral("!KRN_AP1!");
    const QString ap2 = QStringLiteral("!KRN_AP2!");
    // Double ampersands go first; a spaced "&" is text as well. What is left after these two is
    // taken for an accelerator.
    work.replace(QStringLiteral("&&"), ap1);
    work.replace(QStringLiteral(" & "), ap2);

    // The accelerator: the word around the first "&" and the letter it marks.
    QString accelWord;
    int accelOffset = 0;
    // The letters on both sides of the "&" form the word: "Sa&ve" gives "Save" with offset 3, the
    // marked letter counted from 1. The "&" is then taken out, as it would hide a term such as
    // "Pad&dock" from the search.
    if (const qsizetype amp = work.indexOf(QLatin1Char('&')); amp >= 0) {
        qsizetype begin = amp;
        while (begin > 0 && work[begin - 1].isLetter())
            --begin;
        qsizetype end = amp + 1;
        while (end < work.size() && work[end].isLetter())
            ++end;
        accelWord = work.mid(begin, amp - begin) + work.mid(amp + 1, end - amp - 1);
        accelOffset = int(amp - begin) + 1;
        if (!accelWord.isEmpty())
            work.remove(QLatin1Char('&'));
    }

    // Protected phrases keep their own spelling.
    // The case-folded text tells cheaply that a phrase or term is not there at all; it is folded again after
    // each replacement.
    const TTermTexts &texts = TermTexts();
    QString folded = work.toCaseFolded();
    TLetterPairs pairs(folded);
    std::array<QStringList, kProtected.size()> protectedTexts;
    // Has to come before the terms, or "Farm" would be replaced inside "Farmer".
    for (size_t i = 0; i < kProtected.size(); ++i) {
        if (!pairs.MayHold(texts.ProtectedPairs[i]) || !folded.contains(texts.ProtectedFolded[i]))
            continue;
        protectedTexts[i] =
            ReplaceCapturing(work, texts.Protected[i], texts.ProtectedPlaceholder[i], Qt::CaseInsensitive);
        if (!protectedTexts[i].isEmpty()) {
            folded = work.toCaseFolded();
            pairs.Set(folded);
        }
    }

    // First pass: terms to placeholders.
    std::array<bool, 42> set{};
    // One list is enough while kTerms has a single tkAsWritten entry; a second one would overwrite
    // the captured texts of the first.
    QStringList asWritten;
    bool accelIsTerm = false;
    // In the viticulture edition, without Pemberlo, "Crop Variety" becomes "!KRN_D!10 !KRN_C!6"
    // here and "Variety Clone" in the second pass. Direct replacement could turn the new "Variety"
    // into "Clone" as well.
    for (int i : TermOrder()) {
        if (!pairs.MayHold(texts.FoldedPairs[size_t(i)]) || !folded.contains(texts.Folded[size_t(i)]))
            continue;
        if (!TermApplies(i, FormName, marked))
            continue;
        const TTerm &t = kTerms[size_t(i)];
        const QString &text = texts.Text[size_t(i)];
        const Qt::CaseSensitivity cs = t.WithCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QStringList found = ReplaceCapturing(work, text, Placeholder(i), cs);
        // Possible although the folded text holds the term: a term matched with case may be there
        // in other letters.
        if (found.isEmpty())
            continue;
        folded = work.toCaseFolded();
        pairs.Set(folded);
        set[size_t(i)] = true;
        if (t.Kind == tkAsWritten)
            asWritten = found;
        // The accelerator is given up when its word is exactly a replaced term. For "Plant
        // &Spacing" the word is "Spacing", which is not the whole term, so it survives as "Vine
        // &Spacing".
        if (!accelWord.isEmpty() && accelWord.compare(text, cs) == 0)
            accelIsTerm = true;
    }

    // Captions written under earlier farm and paddock words follow a rename.
    const TState &s = State();
    // Plurals stand before singulars, so that "Paddocks" is replaced whole and does not end up as
    // the new singular with an "s" behind it.
    const std::array<std::pair<QString, QString>, 4> renames = {{
        {s.Previous.PaddockPlural, s.Words.PaddockPlural},
        {s.Previous.Paddock, s.Words.Paddock},
        {s.Previous.FarmPlural, s.Words.FarmPlural},
        {s.Previous.Farm, s.Words.Farm},
    }};
    const std::array<QString, 4> renamedTo = {s.Capitalised.PaddockPlural, s.Capitalised.Paddock,
                                              s.Capitalised.FarmPlural, s.Capitalised.Farm};
    std::array<bool, 4> renamed{};
    // An empty earlier word is skipped, since an empty search text matches between all letters; an
    // unchanged word needs no work.
    for (size_t i = 0; i < renames.size(); ++i)
        if (!renames[i].first.isEmpty() && renames[i].first != renames[i].second) {
            work.replace(renames[i].first, QStringLiteral("!KRN_RN!") + QString::number(i), Qt::CaseInsensitive);
            renamed[i] = true;
        }
    // A loop of its own, so that a new word holding another earlier word is not renamed a second
    // time.
    for (size_t i = 0; i < renames.size(); ++i)
        if (renamed[i])
            work.replace(QStringLiteral("!KRN_RN!") + QString::number(i), renamedTo[i]);

    // Second pass, from the highest number down so that "!KRN_E!1" never matches inside "!KRN_E!12".
    for (int i = 41; i >= 0; --i) {
        if (!set[size_t(i)])
            continue;
        if (kTerms[size_t(i)].Kind == tkAsWritten)
            Restore(work, Placeholder(i), asWritten);
        else
            work.replace(Placeholder(i), Replacement(i));
    }

    // Highest number first here too, since "!KRN_EX!1" is the beginning of "!KRN_EX!12".
    for (int i = int(kProtected.size()) - 1; i >= 0; --i)
        Restore(work, texts.ProtectedPlaceholder[size_t(i)], protectedTexts[size_t(i)]);
    work.replace(ap1, QStringLiteral("&&"));
    work.replace(ap2, QStringLiteral(" & "));

    // Runs after all texts are back, so a word in a protected phrase is found as well. For "Sa&ve"
    // with offset 3 the "&" goes in at position 2 of the word. If the word is no longer in the
    // caption, it stays without an accelerator.
    if (!accelWord.isEmpty() && !accelIsTerm) {
        const qsizetype at = work.indexOf(accelWord);
        if (at >= 0)
            work.insert(at + accelOffset - 1, QLatin1Char('&'));
    }

    // A blank result is refused, and an unchanged caption gets no marker, so it is examined in
    // full again at the next call.
    if (work.trimmed().isEmpty() || work == Text)
        return false;
    // Added once; a caption that already carries the marker still has it in work.
    if (!marked)
        work += TerminologyMarker;
    Text = work;
    return true;
}

// Passes no form name, so no form list applies. A rewritten result ends with the terminology
// marker; an unchanged one is returned as it came.
QString ApplyTerminologyToText(const QString &Text)
{
    QString text = Text;
    return ApplyTerminology(QString(), text) ? text : Text;
}

// ---------------------------------------------------------------------------------------------------------------
// Metric and imperial words

QString TextToMeasurementSystem(const QString &Text)
{
    // Metric wording first, imperial second. Longer texts stand before those they contain,
    // "Litres" before "Litre", so the loop must keep this order. The search minds case, which is
    // why "Per Ha" and "per Ha" are both listed.
    static const char *const kPairs[14][2] = {{"Ha / Hour", "Ac / Hour"}, {"Ha/Hour", "Ac/Hour"}, {"Per Ha", "Per Ac"},
                                              {"per Ha", "per Ac"},       {"Ha/", "Ac/"},         {"Hectares", "Acres"},
                                              {"Hectare", "Acre"},        {"Tonnes", "Tons"},     {"Tonne", "Ton"},
                                              {"Litres", "Gallons"},      {"Litre", "Gallon"},    {"Ltr.", "Gal."},
                                              {"Kilometres", "Miles"},    {"Kilometre", "Mile"}};
    QString text = Text;
    if (Area()) {
        // The dollar sign in the fixed texts gives way to the currency of the format settings.
        const QString perArea = SysUtils::FormatSettings().CurrencyString + QStringLiteral(" / ") + AreaShort();
        text.replace(QStringLiteral("$ / Ha"), perArea);
        text.replace(QStringLiteral("$/Ha"), perArea);
        text.replace(QStringLiteral("Hectares"), AreaName(Units::unLong));
        text.replace(QStringLiteral("Acres"), AreaName(Units::unLong));
        text.replace(QStringLiteral("Hectare"), AreaName(Units::unLong | Units::unSingular));
        text.replace(QStringLiteral("Acre"), AreaName(Units::unLong | Units::unSingular));
    }
    const bool metric = Metric();
    // Looks for the words of the system not in use: under metric units "Gallons" is found in
    // column 1 and replaced by "Litres" from column 0.
    const int from = metric ? 1 : 0;
    const int to = metric ? 0 : 1;
    std::array<bool, 14> set{};
    for (int i = 0; i < 14; ++i) {
        // "Ton" would also match inside "Tonne".
        if (metric && i == 8)
            continue;
        // The closing "!" ends the number, so "!KRN_1!" does not match within "!KRN_12!" and the
        // second loop may count upwards.
        const QString ph = QStringLiteral("!KRN_%1!").arg(i);
        if (text.contains(QLatin1String(kPairs[i][from]))) {
            text.replace(QLatin1String(kPairs[i][from]), ph);
            set[size_t(i)] = true;
        }
    }
    for (int i = 0; i < 14; ++i)
        if (set[size_t(i)])
            text.replace(QStringLiteral("!KRN_%1!").arg(i), QLatin1String(kPairs[i][to]));
    return text;
}

// Replaces the field's own display label by the converted text; a null field is passed over.
void ObjectToMeasurementSystem(TField *Field)
{
    if (Field)
        Field->SetDisplayLabel(TextToMeasurementSystem(Field->DisplayLabel()));
}

// ---------------------------------------------------------------------------------------------------------------
// Other cost and other income items

void LoadOtherCostItemCaptions()
{
    TState &s = State();
    s.OtherCosts.clear();
    s.OtherIncome.clear();
    // The second column decides the kind: true counts as income, false as cost.
    std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(
        QStringLiteral("SELECT OtherCostItems.OtherCostName, OtherCostItems.OtherCostType FROM OtherCostItems"));
    for (query->First(); query->Active() && !query->Eof(); query->Next()) {
        QString &caption = query->Fields()[1]->AsBoolean() ? s.OtherIncome : s.OtherCosts;
        // The first item gives its name, the next turns it into the mark, and further ones leave
        // it so. One cost item "Freight" gives the caption "Freight"; two give "Other Costs".
        // Items with an empty name do not count.
        caption = caption.isEmpty() ? query->Fields()[0]->AsString() : kMultiple;
    }
    if (s.OtherCosts == kMultiple)
        s.OtherCosts.clear();
    if (s.OtherIncome == kMultiple)
        s.OtherIncome.clear();
}

QString GetOtherCostsCaption()
{
    return State().OtherCosts.isEmpty() ? QStringLiteral("Other Costs") : State().OtherCosts;
}

QString GetOtherIncomeCaption()
{
    return State().OtherIncome.isEmpty() ? QStringLiteral("Other Income") : State().OtherIncome;
}

QString ApplyOtherCostTerms(const QString &Text)
{
    QString text = Text;
    const QString cost = QStringLiteral("!KRN_OTHERCOST!");
    const QString income = QStringLiteral("!KRN_OTHERINCOME!");
    // The longer word stands before the shorter one: with "Other Cost" first, "Other Costs" would
    // leave an "s" behind the new caption.
    for (const char *word : {"Other1", "Other Costs", "OtherCosts", "Other Cost", "OtherCost"})
        text.replace(QLatin1String(word), cost);
    for (const char *word : {"Other Income", "OtherIncome"})
        text.replace(QLatin1String(word), income);
    // Filled in after all searches, because an item's name may itself hold one of the words. The
    // searches mind case, so they do not hit the placeholders' capitals.
    text.replace(cost, GetOtherCostsCaption());
    text.replace(income, GetOtherIncomeCaption());
    return text;
}

void ApplyOtherCostTermsToComponent(TField *Field)
{
    if (Field)
        Field->SetDisplayLabel(ApplyOtherCostTerms(Field->DisplayLabel()));
}

// ---------------------------------------------------------------------------------------------------------------
// Unit captions

using Units::unLong;
using Units::unShort;
using Units::unSingular;

QString GetPerAreaFormat()
{
    // The "%s" stays in the result for the caller to fill in; the same goes for the "%m" in the
    // captions below.
    return Area() ? QStringLiteral("%s / ") + AreaShort() : QString();
}

QString GetPerAreaCaption()
{
    return Area() ? QStringLiteral("per %1").arg(AreaShort()) : QString();
}

QString GetPerAreaLongCaption()
{
    return Area() ? QStringLiteral("per %1").arg(AreaName(unLong | unSingular)) : QString();
}

QString GetPerAreaSuffix()
{
    return Area() ? QStringLiteral("/") + AreaShort() : QString();
}

QString GetPerAreaSuffixSpaced()
{
    return Area() ? QStringLiteral("/ ") + AreaShort() : QString();
}

QString GetCurrencyPerAreaFormat()
{
    return Area() ? QStringLiteral("%m / ") + AreaShort() : QString();
}

QString GetAreaUnitLongSingular()
{
    return AreaName(unLong | unSingular);
}

QString GetAreaUnitShortName()
{
    return AreaShort();
}

QString GetAreaPerLUCaption()
{
    // Tests the unit's short name instead of the unit, so a missing unit and an empty name both
    // give an empty text.
    const QString unit = AreaShort();
    return unit.isEmpty() ? QString() : unit + QStringLiteral(" / ") + LivestockUnitLabel();
}

QString GetAreaUnitShortNameDot()
{
    // With no area unit set this is just ".".
    return AreaShort() + QLatin1Char('.');
}

QString GetAreaUnitInBrackets()
{
    return QLatin1Char('(') + AreaShort() + QLatin1Char(')');
}

QString GetDistanceUnitLongSingular()
{
    return MI(15, 29, unLong | unSingular);
}

QString GetSmallMassUnitShortName()
{
    return MI(1, 21, unShort);
}

QString GetSmallMassUnitLongName()
{
    return MI(1, 21, unLong);
}

QString GetMassUnitWord()
{
    return Word("Kilogram", "Pound");
}

QString GetMassUnitShortName()
{
    return MI(2, 19, unShort);
}

QString GetMassUnitLongName()
{
    return MI(2, 19, unLong);
}

QString GetTonneUnitShortName()
{
    return MI(3, 20, unShort);
}

QString GetTonneUnitLongSingular()
{
    return MI(3, 20, unLong | unSingular);
}

QString GetTonneWord()
{
    return Word("Tonne", "Ton");
}

QString GetVolumeUnitShortName()
{
    return MI(6, 24, unShort);
}

QString GetVolumeUnitLongSingular()
{
    return MI(6, 24, unLong | unSingular);
}

QString GetVolumeUnitName()
{
    return MI(6, 24, unLong);
}

// Shares its imperial unit with the plain volume and the megalitre captions; the three differ
// under metric units only.
QString GetKiloLitreUnitName()
{
    return MI(7, 24, unLong);
}

QString GetMegaLitreUnitName()
{
    return MI(8, 24, unLong);
}

QString GetRainUnitShortNameDot()
{
    return RainShort() + QLatin1Char('.');
}

QString GetRainUnitShortName()
{
    return RainShort();
}

QString GetSmallLengthUnitShortName()
{
    return MI(13, 26, unShort);
}

// Differs from the small length unit under metric units only; both use the same imperial unit.
QString GetFineLengthUnitShortName()
{
    return MI(30, 26, unShort);
}

QString GetLengthUnitShortName()
{
    return MI(14, 27, unShort);
}

QString GetSeedAreaUnitLongSingular()
{
    return MI(10, 38, unLong | unSingular);
}

QString GetSeedsPerAreaCaption()
{
    return QStringLiteral("Seeds / %1").arg(GetSeedAreaUnitLongSingular());
}

QString GetSeedsPerMassFormat()
{
    return QStringLiteral("%1 Seeds / %2").arg(GetMassUnitShortName(), AreaShort());
}

QString GetSmallMassPerCaption()
{
    return QStringLiteral("%1 per %2").arg(GetSmallMassUnitLongName(), QString()).trimmed();
}

QString GetAreaPerLivestockUnitCaption()
{
    return Area() ? AreaShort() + QStringLiteral(" / ") + LivestockUnitLabel() : QString();
}

QString GetPerRainFormat()
{
    return QStringLiteral("%s / ") + RainShort();
}

QString GetPerAreaPerRainFormat()
{
    return Area() ? QStringLiteral("%s / ") + AreaShort() + QStringLiteral(" / ") + RainShort() : QString();
}

QString GetPerAreaPerVolumeFormat()
{
    return Area() ? QStringLiteral("%s / ") + AreaShort() + QStringLiteral(" / ") + MI(8, 24, unShort) : QString();
}

QString GetMassPerAreaPerRainFormat()
{
    return Area() ? QStringLiteral("%s ") + GetMassUnitShortName() + QStringLiteral(" / ") + AreaShort() +
                        QStringLiteral(" / ") + RainShort()
                  : QString();
}

// Gives the dry matter caption, so the words "Dry Matter" are part of the text.
QString GetMassPerAreaText()
{
    return GetDryMatterPerAreaCaption();
}

// Also the replacement of the term "Kg/Ha/mm", hence the slashes without spaces.
QString GetMassAreaRainUnits()
{
    return Area() ? GetMassUnitShortName() + QLatin1Char('/') + AreaShort() + QLatin1Char('/') + RainShort()
                  : QString();
}

QString GetDryMatterPerAreaCaption()
{
    return Area() ? GetMassUnitShortName() + QStringLiteral(" Dry Matter / ") + AreaShort() : QString();
}

QString GetDryMatterPerAreaPerDayCaption()
{
    return Area() ? GetDryMatterPerAreaCaption() + QStringLiteral(" / Day") : QString();
}

QString GetBalesPerAreaPerVolumeFormat()
{
    return Area() ? QStringLiteral("%s ") + MI(9, 37, unLong) + QStringLiteral(" / ") + AreaShort() +
                        QStringLiteral(" / ") + MI(8, 24, unShort)
                  : QString();
}

QString GetPerMassUnitFormat()
{
    return QStringLiteral("%s / ") + GetMassUnitShortName();
}

QString GetPerMassWordFormat()
{
    return QStringLiteral("%s / ") + GetMassUnitWord();
}

QString GetAveragePerMassFormat()
{
    return Word("Avg. %s / Kilogram", "Avg. %s / Pound");
}

QString GetPerAppliedVolumeCaption()
{
    return Word("per Applied Litre", "per Applied Gallon");
}

QString GetPerAppliedTonneCaption()
{
    return Word("per Applied Tonnes", "per Applied Tons");
}

QString GetPerDistanceCaption()
{
    return Word("per Kilometer", "per Mile");
}

QString GetTotalCostPerAreaFormat()
{
    return QStringLiteral("Total Cost / ") + AreaShort() + QStringLiteral(" : %m");
}

QString GetTotalCurrencyCaption()
{
    return QStringLiteral("Total %1").arg(SysUtils::FormatSettings().CurrencyString);
}

QString GetSpeedUnitLabel()
{
    // The metric label is made from the distance unit's short name, while the imperial one is
    // fixed text.
    return Metric() ? UnitName(15, unShort) + QStringLiteral("/Hr") : QStringLiteral("mph");
}

QString GetPressureUnitLabel()
{
    return Word("kPa", "lb/Sq.'");
}

QString GetCostPerAreaCaption()
{
    return Area() ? QStringLiteral("Cost/%1").arg(AreaShort()) : QString();
}

QString GetPastureCoverCaption()
{
    // With no country object set the second wording is used.
    return CountryIs(1) ? QStringLiteral("Pasture Cover") : QStringLiteral("Food On Offer");
}

} // namespace Global
