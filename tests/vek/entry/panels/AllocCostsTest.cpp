// The cost allocation dialog driven as the user drives it: the shares passed on when an edit is left, the total and
// its colour, OK refused until the shares add up to 100, and the caller's shares kept on Cancel.
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"

#include "vek/base/widgets/KeyForms.h"
#include "vek/entry/panels/AllocCosts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString Shares(const TAllocCostsForm &Form)
{
    QStringList texts;
    for (QLineEdit *edit : Form.Costs)
        texts << edit->text();
    return texts.join(u'|');
}

void Type(TAllocCostsForm &Form, int Index, const QString &Text)
{
    Form.Costs[Index]->setText(Text);
    Q_EMIT Form.Costs[Index]->editingFinished();
}

TEST(AllocCosts, LeavingAShareCascadesTheRemainder)
{
    struct TCase {
        const char *Before;
        int Edit;
        const char *Typed;
        const char *After;
        const char *Total;
        bool Red;
    };
    const TCase cases[] = {
        {"100|0|0|0|0", 0, "60", "60|40|0|0|0", "100%", false},
        {"100|0|5||0", 0, "60", "60|40|5||0", "105%", true},      // later seasons stay as they were
        {"100|20|0|0|0", 0, "70", "70|20|10|0|0", "100%", false}, // a held share is passed over
        {"100||0|0|0", 0, "50", "50|50|0|0|0", "100%", false},    // nothing counts as 0
        {"100|30|20|10|5", 0, "120", "120|0|0|0|0", "120%", true},
        {"50|50|10|10|0", 1, "50", "50|50|0|0|0", "100%", false}, // once used up, the rest become 0
    };
    for (const TCase &c : cases) {
        TAllocCostsForm form;
        const QStringList before = QString::fromLatin1(c.Before).split(u'|');
        for (int i = 0; i < 5; ++i)
            form.Costs[i]->setText(before[i]);
        Type(form, c.Edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(Shares(form), QLatin1String(c.After)) << c.Before << " " << c.Typed;
        EXPECT_EQ(form.Total->text(), QLatin1String(c.Total)) << c.Before;
        EXPECT_EQ(form.Total->palette().color(QPalette::WindowText) == QColor(Qt::red), c.Red) << c.Before;
    }
}

TEST(AllocCosts, OkTakesOnlyAFullHundredAndCancelKeepsTheShares)
{
    TScriptedShell shell;
    std::array<double, 5> shares = {80, 20, 0, 0, 0};
    QStringList years;
    int refused = 0;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TAllocCostsForm *>(Dialog);
        years.clear();
        for (QLabel *year : form->Year)
            years << year->text();
        EXPECT_EQ(Shares(*form), QStringLiteral("80|20|0|0|0"));
        Type(*form, 0, QStringLiteral("120"));
        SaveShot(form, QStringLiteral("AllocCosts.png"));
        form->btOK()->click();
        refused = shell.Messages.size();
        if (refused == 2) // the second run gives up
            form->btCancel()->click();
        else {
            Type(*form, 0, QStringLiteral("70"));
            Type(*form, 1, QStringLiteral("25"));
            form->btOK()->click();
        }
        return form->result();
    });
    EXPECT_TRUE(AllocCosts::ShowCostAllocation(2024, shares));
    EXPECT_EQ(years.join(u' '), QStringLiteral("2024 2025 2026 2027 2028"));
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Costs..."));
    EXPECT_EQ(shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("Allocation of costs does not add up to 100%?"));
    // 70 and 25 leave 5 for the third season.
    EXPECT_EQ(shares, (std::array<double, 5>{70, 25, 5, 0, 0}));

    shares = {80, 20, 0, 0, 0};
    EXPECT_FALSE(AllocCosts::ShowCostAllocation(2024, shares));
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(shares, (std::array<double, 5>{80, 20, 0, 0, 0}));
    KeyForms::SetModalRunner(nullptr);
}

} // namespace
