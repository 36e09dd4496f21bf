// The database-engine dialog: its texts, the link by architecture from the settings, and the components panel.
#include "tests/lib/vekutil/InstallFixture.h"

#include "lib/vekutil/DBSelector.h"
#include "platform/registry/Registry.h"
#include "tests/vek/support/SaveShot.h"

#include <QLabel>

using namespace DBSelector;

namespace {

// Puts the download links into the registry before a dialog is built, since the dialog's texts are
// expected to come from there. The base set-up runs first, so HOME already names the test's own
// folder when the key is created. A failed assertion here keeps the test body from running.
class EngineDialog : public TInstallTest {
protected:
    void SetUp() override
    {
        TInstallTest::SetUp();
        HKEY key = 0;
        ASSERT_TRUE(Registry::CreateKey(HKEY_LOCAL_MACHINE, QStringLiteral("\\SOFTWARE\\Olvenmar\\Vek\\Install"),
                                        KEY_ALL_ACCESS, key));
        const std::pair<const char *, const char *> settings[] = {
            {"DatabaseEngineX64URL", "https://downloads.example.test/downloads/database/VEKDatabase_x64.exe"},
            {"DatabaseEngineX86URL", "https://downloads.example.test/downloads/database/VEKDatabase_x86.exe"},
            {"WindowsInstallerURL", "https://example.test/msi45"},
            {"DotNetURL", "https://example.test/dotnet2"},
        };
        for (const auto &[name, value] : settings)
            ASSERT_TRUE(Registry::SetValue(key, QString::fromLatin1(name), TRegValue::FromString(QString::fromLatin1(value))));
        Registry::CloseKey(key);
    }
};

} // namespace

TEST_F(EngineDialog, ShowsItsTextsAndTheInstallerForTheArchitecture)
{
    const TComponentCheck present{QStringLiteral("5.0.1.2"), true};
    // The last argument picks the link: true shows the value of DatabaseEngineX64URL, false that
    // of DatabaseEngineX86URL. Both components are passed as present, so the two dialogs differ in
    // nothing else.
    TfmDBSelector x64(present, present, true);
    EXPECT_EQ(x64.windowTitle(), QStringLiteral("Could not locate the Database Engine for VEK"));
    EXPECT_TRUE(x64.lblInfo1->text().startsWith(
        QStringLiteral("The Database Engine required for VEK installation could not be found.")));
    EXPECT_EQ(x64.lblLink->text(),
              QStringLiteral("https://downloads.example.test/downloads/database/VEKDatabase_x64.exe"));
    TfmDBSelector x86(present, present, false);
    EXPECT_EQ(x86.lblLink->text(),
              QStringLiteral("https://downloads.example.test/downloads/database/VEKDatabase_x86.exe"));
    // This system needs neither component.
    EXPECT_TRUE(CheckWindowsInstallerVersion().Present);
    EXPECT_TRUE(CheckDotNetVersion().Present);
}

TEST_F(EngineDialog, TheComponentsPanelShowsOnlyWhenOneIsMissing)
{
    const TComponentCheck present{QStringLiteral("5.0.1.2"), true};
    const TComponentCheck old{QStringLiteral("4.0.0.0"), false};
    TfmDBSelector both(present, present, true);
    TfmDBSelector missing(old, present, true);
    both.show();
    missing.show();
    // isHidden reads the panel's own flag, whereas isVisible would also depend on the dialog
    // around it.
    EXPECT_TRUE(both.pnlRequiredComponents->isHidden());
    EXPECT_FALSE(missing.pnlRequiredComponents->isHidden());
    // The dialog without the panel must also be shorter, not just leave a gap where the panel
    // would be.
    EXPECT_LT(both.height(), missing.height());
    // Image 1 marks the component that is missing and image 0 the one that is present, so the
    // panel lists both even when one is in order.
    EXPECT_EQ(missing.imgWinInstall->property("imageIndex").toInt(), 1);
    EXPECT_EQ(missing.imgDotNet->property("imageIndex").toInt(), 0);
    // The label ends with the version that was found, and the link below comes from
    // WindowsInstallerURL in the settings.
    EXPECT_TRUE(missing.lblWinInstallVersion->text().endsWith(QStringLiteral("Currently Installed Version : 4.0.0.0")));
    EXPECT_TRUE(missing.lblWinInstall->text().endsWith(QStringLiteral("https://example.test/msi45")));
    SaveShot(&both, QStringLiteral("DBSelector.png"));
    SaveShot(&missing, QStringLiteral("DBSelectorComponents.png"));
}
