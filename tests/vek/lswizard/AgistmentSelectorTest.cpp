// The agistment direction page: each direction sets the operation, its name and the page list (this page passed
// over, then the direction's pages); Back from the next page returns to the first page and a new pass clears the
// choice; directions whose switch is off, or whose pages are missing, are disabled.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "vek/lswizard/AgistmentSelector.h"

namespace {

// A stand-in for a direction's own page.
class TStubPage : public QWidget {
public:
    // The panel is a child of the page, which deletes it.
    explicit TStubPage(int ID) : ID(ID) { new TovWizardPanel(this); }
    // Tells the test which factory built the page, and so which direction the wizard followed.
    const int ID;
};

} // namespace

// Gives the wizard the agistment operations, turns both switches on and registers stub pages for
// the four directions. The tests then click through the real direction page and read the shared
// wizard data and the activity list to see what a choice did.
class AgistmentSelector : public LSWizardRun {
protected:
    void SetUp() override
    {
        LSWizardRun::SetUp();
        // 1183 is the general operation chosen on the first page; the other four are what the
        // directions turn it into, and their names are read back from the wizard data.
        for (const auto &[id, name] : QList<std::pair<int, const char *>>{{1183, "Agistment"},
                                                                          {1172, "Agistment Away"},
                                                                          {1173, "Agistment Return"},
                                                                          {1156, "Agistment In"},
                                                                          {1168, "Agistment Out"}})
            Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (%1, 1, '%2')")
                     .arg(id)
                     .arg(QLatin1String(name)));
        // Both switches start on, so a test turns off the one it wants to see missing.
        ProgramOptions::Flags().LSAgistAway = true;
        ProgramOptions::Flags().LSAgistIn = true;
        // The number is captured by value, so a factory keeps its own page. Page 131, the
        // direction page, is not stubbed.
        for (int page : {111, 112, 123, 124})
            LSWizard::RegisterPageFactory(page, [page] { return new TStubPage(page); });
    }
    // The factories and switches outlive a test, so they are withdrawn here for the tests that
    // follow.
    void TearDown() override
    {
        for (int page : {111, 112, 123, 124})
            LSWizard::UnregisterPageFactory(page);
        ProgramOptions::Flags().LSAgistAway = false;
        ProgramOptions::Flags().LSAgistIn = false;
        LSWizardRun::TearDown();
    }
    // Writes the wizard's steps after the first as one text: "131s 111" is page 131 marked to be
    // passed over, then page 111. It reads WizardForm, so it works only while a wizard is open.
    static QString PageList()
    {
        QStringList pages;
        for (const auto &a : WizardForm->Activities)
            pages << QString::number(a->ActivityID) + (a->Skip ? QStringLiteral("s") : QString());
        return pages.join(u' ');
    }
};

TEST_F(AgistmentSelector, EachDirectionBecomesTheOperationWithItsPages)
{
    // The steps run one after another, and a step ends with the button click that brings up the
    // page the next one expects.
    const bool saved = Run({
        FirstPage(0.5, nullptr, QStringLiteral("Agistment")),
        [] {
            auto *p = Page<TfmAgistmentSelector>();
            ASSERT_TRUE(p);
            // Without a direction the wizard can neither go on nor save.
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            EXPECT_FALSE(WizardForm->Commit->isEnabled());
            EXPECT_FALSE(p->paInternal->isVisible());
            // Away comes last on purpose: its choice is still in force when Next is clicked, and
            // the following step expects its page 123.
            const struct {
                QRadioButton *Button;
                int Operation;
                const char *Name, *Pages;
            } cases[] = {
                {p->rbAgistmentIn, 1156, "Agistment In", "131s 111"},
                {p->rbAgistmentOut, 1168, "Agistment Out", "131s 112"},
                {p->rbAgistmentReturn, 1173, "Agistment Return", "131s 124"},
                {p->rbAgistmentAway, 1172, "Agistment Away", "131s 123"},
            };
            for (const auto &c : cases) {
                SCOPED_TRACE(c.Name);
                c.Button->click();
                const LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                EXPECT_EQ(w.OperationID, c.Operation);
                EXPECT_EQ(w.OperationName, QLatin1String(c.Name));
                EXPECT_FALSE(w.IsInternalAgistment);
                // A later click replaces the pages of the direction before it; pages that piled up
                // would show here as extra numbers.
                EXPECT_EQ(PageList(), QLatin1String(c.Pages));
                EXPECT_TRUE(WizardForm->Next->isEnabled());
                // Counts over the whole panel, because buttons in different group boxes do not
                // exclude one another by themselves.
                int checked = 0;
                for (QRadioButton *b : p->ovWizardPanel1->findChildren<QRadioButton *>())
                    checked += b->isChecked() ? 1 : 0;
                EXPECT_EQ(checked, 1);
            }
            Shot(WizardForm, QStringLiteral("ls_agistment_direction.png"));
            WizardForm->Next->click();
        },
        [] {
            // The stub has no Q_OBJECT macro, so qobject_cast could not tell it from a plain
            // widget.
            auto *p = dynamic_cast<TStubPage *>(WizardForm->CurrentForm.data());
            ASSERT_TRUE(p);
            EXPECT_EQ(p->ID, 123);
            // Back passes over the direction page.
            WizardForm->Previous->click();
        },
        [] {
            // The step back goes from page 123 straight to the first page, as 131 is marked to be
            // passed over.
            EXPECT_EQ(WizardForm->CurrentPosition, 0);
            WizardForm->Next->click();
        },
        [] {
            // A new pass: the operation is the general one again and no direction is chosen.
            auto *p = Page<TfmAgistmentSelector>();
            ASSERT_TRUE(p);
            // The pass before had left 1172 here, so coming back to the page must undo the
            // operation as well as the button.
            EXPECT_EQ(LSJobServices::LSWizardData().OperationID, 1183);
            EXPECT_FALSE(p->rbAgistmentAway->isChecked());
            EXPECT_FALSE(WizardForm->Next->isEnabled());
            WizardForm->Cancel->click();
        },
    });
    // The run was cancelled, so nothing counts as saved.
    EXPECT_FALSE(saved);
}

TEST_F(AgistmentSelector, ADirectionIsOfferedWithItsSwitchAndItsPages)
{
    // Both changes are made before the wizard opens. With LSAgistIn off, In and Out are refused
    // although their pages exist; Return keeps its switch but loses page 124; Away has both.
    ProgramOptions::Flags().LSAgistIn = false;
    LSWizard::UnregisterPageFactory(124);
    Run({
        FirstPage(0.5, nullptr, QStringLiteral("Agistment")),
        [] {
            auto *p = Page<TfmAgistmentSelector>();
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->rbAgistmentAway->isEnabled());
            EXPECT_FALSE(p->rbAgistmentReturn->isEnabled());
            EXPECT_FALSE(p->rbAgistmentIn->isEnabled());
            EXPECT_FALSE(p->rbAgistmentOut->isEnabled());
            WizardForm->Cancel->click();
        },
    });
}
