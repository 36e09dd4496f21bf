// The import prompts: the date format rules, the remembered answers and when the "Unknown Value" dialog is asked,
// and the visual ID parts.

#include "tests/vek/support/VekDataFixture.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/ImportPrompts.h"
#include "vek/animalio/VisualIDParts.h"
#include "vek/base/Registry.h"

#include <gtest/gtest.h>

using namespace ImportPrompts;

TEST(ImportPrompts, DateFormatsSortTheValueIntoDayMonthAndYear)
{
    struct TCase {
        const char *Format, *Value, *Text;
        bool IsDate;
    };
    const TCase cases[] = {
        {"DD/MM/YYYY", "25/12/2005", "25/12/2005", true},
        {"DD/MM/YYYY", "2005-12-25", "20/5-/2-25", false}, // same length, year first: shuffled, no date
        {"YYYY", "2005-12-25", "01/01/2005", true},        // whatever follows the year
        {"YYYYMMDD", "051225", "", false},
        {"ddmmyyyy", "25122005", "25/12/2005", true}, // the format's letters compare in upper case
        {"MM-DD-YYYY", "12-25-2005", "25/12/2005", true},
        {"DDMMYYYY", "31022021", "31/02/2021", false},
        {"YYYYMMDD", "20210301", "01/03/2021", true},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(ApplyDateFormat(QLatin1String(c.Format), QLatin1String(c.Value)), QLatin1String(c.Text)) << c.Format;
        EXPECT_EQ(IsDateForFormat(QLatin1String(c.Format), QLatin1String(c.Value)), c.IsDate) << c.Format << c.Value;
    }
    EXPECT_FALSE(DateFormats().contains(QStringLiteral("YY")));
    EXPECT_EQ(DateFormats().size(), 10);
}

namespace {

class Prompts : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TKnownAnswersObj::Reset();
        Registry::Entry<TUnknownValuePrompt>() = [this](const TUnknownValueRequest &r) {
            Asked << QStringLiteral("%1|%2|%3|%4").arg(r.ColumnKind, r.ColumnName, r.Value).arg(int(r.AbortAllowed));
            if (Answers.isEmpty())
                return TUnknownValueAnswer{};
            return Answers.takeFirst();
        };
    }
    void TearDown() override
    {
        TKnownAnswersObj::Reset();
        TVekDataFixture::TearDown();
    }
    QString Ask(const char *Kind, const char *Name, const char *Value, quint8 ValueKind, bool &Aborted,
                bool AbortAllowed = true)
    {
        return AskForImportValue(QLatin1String(Kind), QLatin1String(Name), QLatin1String(Value), ValueKind,
                                 AbortAllowed, Aborted);
    }
    QStringList Asked;
    QList<TUnknownValueAnswer> Answers;
};

} // namespace

TEST_F(Prompts, AnswersAreRememberedPerColumnAndValueForTheRun)
{
    bool aborted = false;
    // A sex answer binds the same value of the same column, exactly (case included), and nothing else.
    Answers = {{true, QStringLiteral("Female"), {}, 0}, {true, QStringLiteral("Male"), {}, 0}};
    EXPECT_EQ(Ask("Animal", "Sex", "Cow", vkSex, aborted), QStringLiteral("Female"));
    EXPECT_EQ(Ask("Animal", "Sex", "Cow", vkSex, aborted), QStringLiteral("Female"));
    EXPECT_EQ(Ask("Animal", "Sex", "cow", vkSex, aborted), QStringLiteral("Male"));
    EXPECT_EQ(Asked, (QStringList{"Animal|Sex|Cow|1", "Animal|Sex|cow|1"}));

    // A chosen date format binds every later value of the column that it fits; one it does not fit is asked.
    Asked.clear();
    Answers = {{true, {}, QStringLiteral("DDMMYYYY"), 0}, {true, {}, {}, SysUtils::EncodeDate(2021, 3, 5)}};
    EXPECT_EQ(Ask("Animal", "BirthDate", "25122005", vkDate, aborted), QStringLiteral("25/12/2005"));
    EXPECT_EQ(Ask("Animal", "BirthDate", "01032021", vkDate, aborted), QStringLiteral("01/03/2021"));
    EXPECT_EQ(Ask("Animal", "BirthDate", "31022021", vkDate, aborted), SysUtils::DateToStr(SysUtils::EncodeDate(2021, 3, 5)));
    EXPECT_EQ(Ask("Trait", "BirthDate", "01032021", vkDate, aborted), QStringLiteral("01032021")); // other column
    EXPECT_TRUE(aborted);
    EXPECT_EQ(Asked, (QStringList{"Animal|BirthDate|25122005|1", "Animal|BirthDate|31022021|1",
                                  "Trait|BirthDate|01032021|1"}));
    EXPECT_EQ(TKnownAnswersObj::Instance().Count(), 4);
    EXPECT_TRUE(TKnownAnswersObj::Instance().Item(2).IsFormat);

    // Cancelled: aborted, the value unchanged, nothing remembered; abort not allowed is passed on.
    Asked.clear();
    EXPECT_EQ(Ask("Animal", "Sex", "Ox", vkSex, aborted, false), QStringLiteral("Ox"));
    EXPECT_TRUE(aborted);
    EXPECT_EQ(Asked, QStringList{"Animal|Sex|Ox|0"});

    // A new program run asks again.
    TKnownAnswersObj::Reset();
    Asked.clear();
    Ask("Animal", "Sex", "Cow", vkSex, aborted);
    EXPECT_EQ(Asked.size(), 1);
}

TEST(VisualIDParts, DisabledPartsGiveTheEmptyTextAndNoVisualID)
{
    TCSVRecord record{{QStringLiteral("AB"), QStringLiteral("2021"), QStringLiteral("17")}};
    TCSVVIDObj tag(TCSVVIDObj::vpTag), year(TCSVVIDObj::vpYear), number(TCSVVIDObj::vpNumber);
    for (TCSVVIDObj *p : {&tag, &year, &number}) {
        EXPECT_FALSE(p->Enabled());
        p->Disable();
        EXPECT_EQ(p->GetValue(&record), QString());
    }
    EXPECT_EQ(number.Kind(), TCSVVIDObj::vpNumber);
    ImportMatching::TImportInputs inputs;
    inputs.VIDParts = {&tag, &year, &number};
    const ImportMatching::TImportMatchModel model(inputs);
    EXPECT_FALSE(model.HasVisualID());
    EXPECT_EQ(model.GetRecordVisualID(&record), QString());
}
