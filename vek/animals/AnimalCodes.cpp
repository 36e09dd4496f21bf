/*
 * Translates between animal codes and the words shown for them by way of constant tables, and
 * keeps the display options of animal names. Most conversions scan a table through TextOf or
 * CodeOf, and the fillers copy the same tables in order, so a word picked from the sex, birth or
 * rearing list converts back to its code. The display options work differently: they go through
 * the stored configuration and the global program flags.
 */
#include "vek/animals/AnimalCodes.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Settings.h"

#include <array>

namespace AnimalCodes {

namespace {

struct TCodeText {
    const char *Code, *Text;
};

// The order carries meaning: SexIndexToText counts all four from 1, while SexCodeToIndex searches
// the first three, so U has to stay last.
const std::array<TCodeText, 4> kSexes{{{"M", "Male"}, {"F", "Female"}, {"N", "Neuter"}, {"U", "Unknown"}}};
// The position is the status code, from 0 for Current to 8 for Not Current. An entry inserted in
// the middle would shift the texts of the codes after it.
const std::array<const char *, 9> kStatuses{"Current",     "Agisted Away",       "Transfer Out",
                                            "Dead",        "Killed (Rations)",   "Lost",
                                            "Sold (Live)", "Sold (Slaughtered)", "Not Current"};
const std::array<TCodeText, 5> kMatingTypes{
    {{"N", "Natural"}, {"AI", "Non-Syncronized AI"}, {"SAI", "Syncronized AI"}, {"IVF", "IVF"}, {"H", "Hand"}}};
// The code in brackets keeps the texts of A and AI apart; without it CodeOf would return A for
// both.
const std::array<TCodeText, 5> kBirthTypes{{{"N", "Natural (N)"},
                                            {"A", "AI Sired (A)"},
                                            {"AI", "AI Sired (AI)"},
                                            {"ET", "Embryo Transfer (ET)"},
                                            {"AE", "AI and ET (AE)"}}};
const std::array<TCodeText, 3> kRearTypes{{{"N", "Natural"}, {"H", "Hand"}, {"F", "Fostered"}}};

// The first matching code wins and no match gives an empty text. The caller chooses the case rule:
// m finds nothing through SexCodeToText, while ai finds AI through BirthTypeCodeToText.
template <size_t N> QString TextOf(const std::array<TCodeText, N> &List, const QString &Code, Qt::CaseSensitivity Case)
{
    for (const TCodeText &c : List)
        if (Code.compare(QLatin1String(c.Code), Case) == 0)
            return QLatin1String(c.Text);
    return QString();
}

// Compares the whole text, so Natural alone does not match the birth type Natural (N).
template <size_t N> QString CodeOf(const std::array<TCodeText, N> &List, const QString &Text, Qt::CaseSensitivity Case)
{
    for (const TCodeText &c : List)
        if (Text.compare(QLatin1String(c.Text), Case) == 0)
            return QLatin1String(c.Code);
    return QString();
}

template <size_t N> void FillTexts(QStringList &List, const std::array<TCodeText, N> &Items)
{
    List.clear();
    for (const TCodeText &c : Items)
        List << QLatin1String(c.Text);
}

} // namespace

QString SexCodeToText(const QString &Code)
{
    return TextOf(kSexes, Code, Qt::CaseSensitive);
}

QString SexTextToCode(const QString &Text)
{
    return CodeOf(kSexes, Text, Qt::CaseSensitive);
}

// Index 2 reads kSexes[1], Female; 0 and 5 fail the range test before the table is touched.
QString SexIndexToText(int Index)
{
    return Index >= 1 && Index <= int(kSexes.size()) ? QLatin1String(kSexes[size_t(Index - 1)].Text) : QString();
}

// Looks at the first letter alone, so f and Female both give 2. Unknown gives 0 and not 4, so this
// does not fully reverse SexIndexToText.
int SexCodeToIndex(const QString &Text)
{
    const QString first = FirstLetterUpper(Text);
    for (int i = 0; i < 3; ++i)
        if (first == QLatin1String(kSexes[size_t(i)].Code))
            return i + 1;
    return 0;
}

QString SexTypeToCode(TSexType SexType)
{
    switch (SexType) {
    case TSexType::sexMales:
        return QStringLiteral("M");
    case TSexType::sexFemales:
        return QStringLiteral("F");
    case TSexType::sexNeuters:
        return QStringLiteral("N");
    case TSexType::sexUnknown:
        return QStringLiteral("U");
    case TSexType::sexAll:
        break;
    }
    return QString();
}

QString FirstLetterUpper(const QString &Text)
{
    return Text.left(1).toUpper();
}

void FillSexList(QStringList &List)
{
    FillTexts(List, kSexes);
}

QString AnimalStatusText(int Status)
{
    return Status >= 0 && Status < int(kStatuses.size()) ? QLatin1String(kStatuses[size_t(Status)]) : QString();
}

void FillStatusList(QStringList &List)
{
    for (const char *text : kStatuses)
        List << QLatin1String(text);
}

QString MatingTypeText(const QString &Code)
{
    // A missing code and an unknown one both end up as the dash.
    const QString text = TextOf(kMatingTypes, Code, Qt::CaseSensitive);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

void FillBirthTypeList(QStringList &List)
{
    FillTexts(List, kBirthTypes);
}

QString BirthTypeTextToCode(const QString &Text)
{
    return CodeOf(kBirthTypes, Text, Qt::CaseInsensitive);
}

QString BirthTypeCodeToText(const QString &Code)
{
    return TextOf(kBirthTypes, Code, Qt::CaseInsensitive);
}

void FillRearTypeList(QStringList &List)
{
    FillTexts(List, kRearTypes);
}

QString RearTypeTextToCode(const QString &Text)
{
    return CodeOf(kRearTypes, Text, Qt::CaseSensitive);
}

QString RearTypeCodeToText(const QString &Code)
{
    // The table holds capitals and is compared exactly, so h must become H to be found as Hand.
    return TextOf(kRearTypes, Code.toUpper(), Qt::CaseSensitive);
}

void FillIntroductionCodeList(QStringList &List)
{
    List = QStringList{"B", "D", "P", "L", "S", "A", "E"};
}

QString YesNoText(bool Flag)
{
    return Flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

bool IsYesText(const QString &Text)
{
    return Text == QLatin1String("Yes");
}

namespace {

// The display options' settings and the flags of animal names they set, numbered from 1.
std::array<std::pair<const char *, bool *>, 5> DisplayOptions()
{
    // The pairs hold addresses inside the object Flags refers to, so writing through them changes
    // the shared flags although the array is a local copy.
    ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    return {{{"SA_ShowNickname", &f.SA_ShowNickname},
             {"SA_ShowOtherID", &f.SA_ShowOtherID},
             {"SA_ShowTattoo", &f.SA_ShowTattoo},
             {"SA_ShowEID", &f.SA_ShowEID},
             {"SA_ShowSex", &f.SA_ShowSex}}};
}

} // namespace

// Writes the setting first and then sets the flag from what the configuration returns, so the flag
// follows the stored value and not the argument.
void SetAnimalDisplayOption(int Option, bool Flag)
{
    const auto options = DisplayOptions();
    if (Option < 1 || Option > int(options.size()))
        return;
    const auto &[key, flag] = options[size_t(Option - 1)];
    ConfigFiler::SetConfigBoolean(3, QLatin1String(key), Flag);
    *flag = ConfigFiler::GetConfigBoolean(3, QLatin1String(key), Option == 1);
}

// Reads the configuration, not the flag. The default has to match the one in
// SetAnimalDisplayOption: with nothing stored, option 1 reads true and 2 to 5 read false.
bool AnimalDisplayOption(int Option)
{
    const auto options = DisplayOptions();
    if (Option < 1 || Option > int(options.size()))
        return false;
    return ConfigFiler::GetConfigBoolean(3, QLatin1String(options[size_t(Option - 1)].first), Option == 1);
}

} // namespace AnimalCodes
