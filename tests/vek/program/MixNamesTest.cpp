// A mix saved twice under a name longer than the mix table keeps, with the program wired: the name is cut to the
// column before the look-up, so the second save asks "Replace existing Mix of the same name?" and one mix of that
// stored name remains; the name edit takes no more than the column.

#include "tests/vek/program/WiredFixture.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"

#include "tests/support/HostileNames.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/records/PadOperations.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class MixNames : public TWiredFixture {
protected:
    void SetUp() override
    {
        TWiredFixture::SetUp();
        SettingsStoreFixture::Use();
        if (!Direct) {
            FDirect = std::make_unique<TDirect>();
            Direct = FDirect.get();
        }
        Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type) VALUES (9, 'Delta', 2)"));
        FLine.ItemID = 9;
        FLine.Rate = 2.5;
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        if (FDirect) {
            FDirect.reset();
            Direct = nullptr;
        }
        SettingsStoreFixture::Release();
        TWiredFixture::TearDown();
    }
    std::unique_ptr<TDirect> FDirect;
    TMixInfo FLine;
};

// The name repeated to 68 characters.
QString Typed(const QString &Name)
{
    QString text = Name;
    while (text.size() < 68)
        text += u' ' + Name;
    return text.left(68);
}

} // namespace

TEST_F(MixNames, ALongNameSavedTwiceIsReplacedUnderTheNameStored)
{
    QString held;
    QString typed;
    KeyForms::SetModalRunner([&](QDialog *Dialog) {
        auto *form = qobject_cast<TMixesForm *>(Dialog);
        form->MixName->setText(typed);
        held = form->MixName->text();
        form->btOK()->click();
        return form->result();
    });
    int saved = 0;
    for (const QString &hostile : TestSupport::HostileNames()) {
        SCOPED_TRACE(hostile.toStdString());
        typed = Typed(hostile);
        Shell.Messages.clear();
        Shell.MessageAnswers = {6};
        ASSERT_TRUE(Mixes::SaveItemsAsMix({&FLine}, 3));
        ASSERT_TRUE(Mixes::SaveItemsAsMix({&FLine}, 3));
        EXPECT_EQ(held, typed.left(50));
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Replace existing Mix of the same name?"));
        const QStringList rows = QueryRows(QStringLiteral("SELECT MixName, ConID FROM ChemMixes ORDER BY MixID"));
        ASSERT_EQ(rows.size(), ++saved);
        // The edit keeps 50 characters; the dialog trims what it is given.
        EXPECT_EQ(rows.last(), QString(typed.left(50).trimmed() + QStringLiteral("|9")));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ChemMixes")),
              QString::number(TestSupport::HostileNames().size()));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}
