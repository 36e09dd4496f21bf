// The room every dialog keeps under its lowest control as it is shown: the wizard's button row, the trap's
// buttons, the message box's and the tip's, each a window's bottom margin above the window's edge.

#include "lib/ovcont/ovWizard.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/DialogFoot.h"
#include "vek/base/widgets/ErrorTrapForm.h"
#include "vek/base/widgets/VekMessageForm.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

// The room under Dialog's lowest shown button, as the window is shown.
int RoomUnderButtons(QDialog &Dialog)
{
    // With no visible button this stays 0, and the function returns the dialog's full height.
    int lowest = 0;
    // The search is recursive, so buttons inside nested panels count too, and mapTo turns each
    // bottom edge into the dialog's own coordinates. A button at y 100 and 25 high gives 125, so a
    // dialog 128 high has 3 pixels of room.
    for (QPushButton *button : Dialog.findChildren<QPushButton *>())
        if (button->isVisible())
            lowest = std::max(lowest, button->mapTo(&Dialog, QPoint(0, button->height())).y());
    return Dialog.height() - lowest;
}

// The expected margin is asked of the dialog's own style, so the tests hold under any style
// instead of relying on a fixed pixel count.
int WindowMargin(QDialog &Dialog)
{
    return Dialog.style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &Dialog);
}

class DialogFootTest : public TVekDataFixture {
protected:
    void TearDown() override
    {
        // The tip test leaves a handler here that captures its local variables by reference, so it
        // must not outlive that test.
        Registry::Entry<ShowTipForm::TTipAnswer>() = nullptr;
        TVekDataFixture::TearDown();
    }
};

} // namespace

TEST_F(DialogFootTest, EveryDialogKeepsAWindowsMarginUnderItsButtons)
{
    // The table holds factories, not dialogs: each window is built inside its own loop pass and
    // destroyed at the end of it, so no two cases are open together.
    const struct {
        const char *Name;
        std::function<std::unique_ptr<QDialog>()> Make;
    } cases[] = {
        {"the wizard",
         [] {
             auto wizard = std::make_unique<TWizardForm>();
             wizard->resize(780, 570);
             wizard->setMinimumSize(780, 570);
             return std::unique_ptr<QDialog>(std::move(wizard));
         }},
        {"the error trap",
         [] {
             Errors::TErrorTrapRequest request;
             request.Routine = QStringLiteral("Units.RefreshUnitsList()");
             return std::unique_ptr<QDialog>(std::make_unique<TErrorTrapForm>(request));
         }},
        {"a message box",
         [] {
             VekMessage::TMessageRequest request;
             request.Caption = QStringLiteral("Update Financials");
             request.Heading = QStringLiteral("Confirmation");
             request.Text = QStringLiteral("Do you wish to proceed?");
             request.Buttons = TMsgButtons::YesNoCancel;
             return std::unique_ptr<QDialog>(std::make_unique<TfmVekMessage>(request));
         }},
        {"a dialog laid out to its edge",
         [] {
             auto dialog = std::make_unique<QDialog>();
             auto *layout = new QVBoxLayout(dialog.get());
             // The bottom margin of 2 lets the layout put the button almost on the window's edge.
             layout->setContentsMargins(6, 6, 6, 2);
             layout->addWidget(new QPushButton(QStringLiteral("OK"), dialog.get()));
             return dialog;
         }},
        {"a dialog of fixed size placed by hand",
         [] {
             auto dialog = std::make_unique<QDialog>();
             auto *ok = new QPushButton(QStringLiteral("OK"), dialog.get());
             // The button ends at 100 + 25 = 125, which leaves 3 pixels in a window of 128.
             // setFixedSize pins the minimum and maximum height alike, so the window can gain room
             // only if those limits move as well.
             ok->setGeometry(10, 100, 80, 25);
             dialog->setFixedSize(200, 128);
             return dialog;
         }},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QDialog> dialog = c.Make();
        // Showing must come before measuring: isVisible is false for children of a window that is
        // not shown, so no button would be counted.
        dialog->show();
        EXPECT_GE(RoomUnderButtons(*dialog), WindowMargin(*dialog)) << c.Name;
        EXPECT_EQ(DialogFoot::Shortfall(dialog.get()), 0) << c.Name;
        // Shown again, it keeps its size.
        const QSize shown = dialog->size();
        // A second show goes through the same handling as the first. If room were added each time
        // regardless, the size would differ from the one noted above.
        dialog->hide();
        dialog->show();
        EXPECT_EQ(dialog->size(), shown) << c.Name;
    }
}

TEST_F(DialogFootTest, TheTipKeepsItsMarginAndAControlPlacedFarBelowIsLeft)
{
    int room = -1, margin = 0;
    // This handler takes the dialog in place of a user, so it has to show, measure and hide it
    // itself. If it were not called, room would stay -1 and margin 0, and the comparison below
    // would fail.
    Registry::Entry<ShowTipForm::TTipAnswer>() = [&](QDialog *Dialog) {
        Dialog->show();
        room = RoomUnderButtons(*Dialog);
        margin = WindowMargin(*Dialog);
        Dialog->hide();
    };
    ShowTipForm::ShowStartupTip(0);
    EXPECT_GE(room, margin);

    // A button kept out of sight below the window (a page's spare) is no foot to make room for.
    QDialog dialog;
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // OK ends at 85, inside the window of 100, while the spare runs from 300 to 325, wholly below
    // it. Qt still reports the spare as visible, so visibility alone cannot tell the two apart.
    ok->setGeometry(10, 60, 80, 25);
    auto *spare = new QPushButton(QStringLiteral("Spare"), &dialog);
    spare->setGeometry(10, 300, 80, 25);
    dialog.setFixedSize(200, 100);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(200, 100));
}
