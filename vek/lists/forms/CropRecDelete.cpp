/*
 * Asks the user what becomes of the records that depend on a crop record being deleted, and offers
 * that question and a main window switch to the deletion services. InstallScreenDefaults puts both
 * functions into the registry's TServices, through which they can be called.
 * ShowCropRecDeleteDialog builds the form from flag bits (2 fodder, 4 planting with a
 * configuration record, 8 whole job), runs it modally and hands the answers back through its two
 * reference arguments when the user accepts. The form stores its answers in OKClick before it
 * accepts, and the dialog function reads them afterwards.
 */
#include "vek/lists/forms/CropRecDelete.h"

#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace RecDeleteServices {

namespace {

// "Crop Record Delete": what becomes of the records that depend on a deleted sowing, fodder or planting record (or
// a whole job holding them), and whether the planting's configuration goes too.
class TCropRecDeleteForm : public QDialog {
public:
    // The design's layout; the configuration panel and the buttons keep their distance from the bottom.
    static constexpr int DesignHeight = 346, PanelTop = 176, PanelHeight = 120, ButtonsFromBottom = 40;

    // Creates the widgets at fixed places for the tallest layout, then hides parts and shrinks the
    // height to suit the flags. The last step works from the positions set here, so moving Label3
    // or a radio button also changes the final height.
    TCropRecDeleteForm(int Flags, bool Keep, QWidget *Parent) : QDialog(Parent), FFlags(Flags)
    {
        setObjectName(QStringLiteral("CropRecDeleteForm"));
        // The service may not be set; an empty one counts as no horticulture.
        const auto &useHorticulture = Registry::Entry<TServices>().UseHorticulture;
        const bool horticulture = useHorticulture && useHorticulture();
        const QString term = horticulture ? QStringLiteral("%1 Layout").arg(QStringLiteral("Tree/Vine Crop"))
                                          : QStringLiteral("Perennial Crop");
        // Bit 4 is tested before bit 2, so flags holding both name the planting kind. With
        // neither, the seeding and planting text is used.
        if (Flags & 4)
            FKind = horticulture ? term : ProgramOptions::PerennialTerm();
        else if (Flags & 2)
            FKind = QStringLiteral("Fodder");
        else
            FKind = QStringLiteral("Seeding and Planting");
        // Qt holds back the resize event of a widget that isn't shown yet, so resizeEvent, which
        // uses the panel and the buttons, runs after they exist.
        resize(560, DesignHeight);
        Panel2 = Label(QString(), 0, 0, 560, 30, "Panel2");
        QFont bold = Panel2->font();
        bold.setBold(true);
        bold.setPointSize(bold.pointSize() + 2);
        Panel2->setFont(bold);
        Panel2->setAlignment(Qt::AlignCenter);
        Label1 = Label(QString(), 12, 40, 456, 20, "Label1");
        Label2 = Label(QStringLiteral("Any associated Harvesting or Crop Monitoring records will be DELETED!"), 12, 64,
                       456, 20, "Label2");
        Label3 = Label(QStringLiteral("What would you like to do with any other associated records?"), 12, 96, 456, 20,
                       "Label3");
        rbNoDelete = new QRadioButton(QStringLiteral("Don't delete them - assign their costs to the paddock"), this);
        rbNoDelete->setObjectName(QStringLiteral("rbNoDelete"));
        rbNoDelete->setGeometry(24, 120, 440, 22);
        rbDelete = new QRadioButton(QStringLiteral("Delete them!"), this);
        rbDelete->setObjectName(QStringLiteral("rbDelete"));
        rbDelete->setGeometry(24, 144, 440, 22);
        // A framed label holds the option, as a panel would.
        pnlPerennialConfigDelete = new QLabel(this);
        pnlPerennialConfigDelete->setObjectName(QStringLiteral("pnlPerennialConfigDelete"));
        pnlPerennialConfigDelete->setFrameShape(QFrame::StyledPanel);
        pnlPerennialConfigDelete->setGeometry(12, PanelTop, 536, PanelHeight);
        cbxDeletePerennialConfig = new QCheckBox(pnlPerennialConfigDelete);
        cbxDeletePerennialConfig->setObjectName(QStringLiteral("cbxDeletePerennialConfig"));
        cbxDeletePerennialConfig->setGeometry(8, 8, 20, 20);
        lblDeletePerennialConfig = new QLabel(pnlPerennialConfigDelete);
        lblDeletePerennialConfig->setObjectName(QStringLiteral("lblDeletePerennialConfig"));
        lblDeletePerennialConfig->setWordWrap(true);
        lblDeletePerennialConfig->setGeometry(32, 4, 496, PanelHeight - 8);
        // The text sits in a label because a check box doesn't wrap its caption; without the
        // filter a click on the text would do nothing.
        lblDeletePerennialConfig->installEventFilter(this);
        // The buttons get no position here; resizeEvent places them.
        Help = Button(QStringLiteral("Help"), "Help");
        Cancel = Button(QStringLiteral("Cancel"), "Cancel");
        OK = Button(QStringLiteral("OK"), "OK");
        connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
        connect(Help, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(9922); });
        // The form opens on "Don't delete them", which takes the focus and with it the tick.
        (Keep ? rbNoDelete : rbDelete)->setChecked(true);

        setWindowTitle(QStringLiteral("%1 Delete").arg(FKind));
        Label1->setText(QStringLiteral(" Warning!  You have chosen to delete a %1 record!").arg(FKind));
        const QString paddock = Global::FarmPaddockTerms().Paddock;
        // Both values go into Remove in a single arg call, so a paddock term that itself held "%2"
        // would not be filled in a second time.
        const auto configText = [&](const QString &Has, const QString &Remove, const QString &Select) {
            lblDeletePerennialConfig->setText(Has.arg(term) + QStringLiteral("\n\n") + Remove.arg(paddock, term) +
                                              QStringLiteral("\n\n") + Select);
        };
        if (Flags & 4) {
            configText(QStringLiteral("This Planting record also has an associated %1 configuration record."),
                       QStringLiteral("VEK can safely remove the %1 Setup / %2 record if you no longer require it."),
                       QStringLiteral("Select this option if you wish to remove the configuration record now."));
        } else {
            cbxDeletePerennialConfig->setChecked(false);
            cbxDeletePerennialConfig->setVisible(false);
            pnlPerennialConfigDelete->setVisible(false);
            // Takes out the height of the panel and its gap: 346 - 125 = 221. That leaves the
            // buttons at 189, below the radio buttons, which end at 166.
            resize(width(), height() - (PanelHeight + 5));
        }
        if (Flags & 8) {
            setWindowTitle(QStringLiteral("Job Delete"));
            Label1->setText(QStringLiteral(" Warning!  You have chosen to delete one or more %1 records!").arg(FKind));
            // A job isn't asked about the other records. The hidden radio buttons keep the tick
            // set from Keep, and OKClick still reads it.
            for (QWidget *w : std::initializer_list<QWidget *>{Label3, rbNoDelete, rbDelete})
                w->setVisible(false);
            configText(QStringLiteral("This Job has one or more associated %1 configuration records."),
                       QStringLiteral("VEK can safely remove the %1 Setup / %2 records if you no longer require them."),
                       QStringLiteral("Select this option if you wish to remove the configuration records now."));
            // Both results are negative, as the panel or the buttons move up into the space of the
            // hidden controls. With bit 4: 96 - 176 = -80, height 266, and resizeEvent puts the
            // panel at 266 - 170 = 96, where Label3 was. Without it: 96 - 166 = -70, so 221
            // becomes 151.
            const int by = (Flags & 4) ? Label3->y() - PanelTop : Label3->y() - (rbDelete->y() + rbDelete->height());
            resize(width(), height() + by);
        }
        // Copied last, since the job case replaces the title.
        Panel2->setText(windowTitle());
    }

    // Takes over the choices and accepts, or returns with the dialog still open when the user
    // doesn't confirm the deletion. The stored values are read after an accept, so setting them
    // ahead of the questions has no effect on a cancelled dialog.
    void OKClick()
    {
        FKeep = rbNoDelete->isChecked();
        // isVisibleTo tells whether the panel was hidden within the form, so a hidden panel gives
        // false whatever the box holds.
        FDeletePerennial = pnlPerennialConfigDelete->isVisibleTo(this) && cbxDeletePerennialConfig->isChecked();
        if (FFlags & 8) {
            accept();
            return;
        }
        if (rbDelete->isChecked() &&
            VekMessage::AskYesNoNoDefault(
                QStringLiteral("Delete") + QStringLiteral("..."), QStringLiteral("Confirmation"),
                QStringLiteral("Are you sure you want to delete all associated records for this %1?").arg(FKind),
                VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return;
        if (!rbNoDelete->isChecked() && !rbDelete->isChecked()) {
            VekMessage::ShowMessageBox(QStringLiteral("Delete") + QStringLiteral("..."), QStringLiteral("Please Note"),
                                       QStringLiteral("Please select an option first") + QStringLiteral("..."),
                                       VekMessage::mkNote, VekMessage::taCenter);
            return;
        }
        FKeep = rbNoDelete->isChecked();
        FDeletePerennial = pnlPerennialConfigDelete->isVisibleTo(this) && cbxDeletePerennialConfig->isChecked();
        accept();
    }
    bool Keep() const { return FKeep; }
    bool DeletePerennial() const { return FDeletePerennial; }

    QLabel *Panel2, *Label1, *Label2, *Label3, *lblDeletePerennialConfig;
    QRadioButton *rbNoDelete, *rbDelete;
    QLabel *pnlPerennialConfigDelete;
    QCheckBox *cbxDeletePerennialConfig;
    QPushButton *Help, *Cancel, *OK;

protected:
    // Keeps the panel and the buttons at a fixed distance from the bottom, which is why the
    // constructor can change just the height. At the design height the panel lands at 346 - 40 -
    // 10 - 120 = 176, equal to PanelTop.
    void resizeEvent(QResizeEvent *Event) override
    {
        QDialog::resizeEvent(Event);
        pnlPerennialConfigDelete->move(12, height() - ButtonsFromBottom - 10 - PanelHeight);
        int x = width() - 12;
        // Laid out from the right edge: at width 560 Help starts at 473, Cancel at 391 and OK at
        // 309, so on screen they read OK, Cancel, Help.
        for (QPushButton *b : {Help, Cancel, OK}) {
            x -= 75;
            b->setGeometry(x, height() - ButtonsFromBottom + 8, 75, 25);
            x -= 7;
        }
    }
    // A mouse release on the label flips the check box; the event is then handed on as usual.
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched == lblDeletePerennialConfig && Event->type() == QEvent::MouseButtonRelease)
            cbxDeletePerennialConfig->toggle();
        return QDialog::eventFilter(Watched, Event);
    }

private:
    QLabel *Label(const QString &Text, int X, int Y, int W, int H, const char *Name)
    {
        auto *l = new QLabel(Text, this);
        l->setObjectName(QLatin1String(Name));
        l->setGeometry(X, Y, W, H);
        return l;
    }
    QPushButton *Button(const QString &Text, const char *Name)
    {
        auto *b = new QPushButton(Text, this);
        b->setObjectName(QLatin1String(Name));
        return b;
    }

    const int FFlags;
    QString FKind;
    bool FKeep = true, FDeletePerennial = false;
};

} // namespace

// Keep and DeletePerennial are read for the opening state and written on accept; a cancel returns
// false and leaves them as they were. Without bit 4 an accept sets DeletePerennial to false, as
// the panel is hidden then.
bool ShowCropRecDeleteDialog(int Flags, bool &Keep, bool &DeletePerennial, QWidget *Parent)
{
    TCropRecDeleteForm form(Flags, Keep, Parent);
    form.cbxDeletePerennialConfig->setChecked((Flags & 4) && DeletePerennial);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    Keep = form.Keep();
    DeletePerennial = form.DeletePerennial();
    return true;
}

// Stops at the first QMainWindow among the top-level widgets; further ones keep their state, and
// with none nothing is changed.
void SetApplicationMainWindowEnabled(bool Enabled)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(w)) {
            w->setEnabled(Enabled);
            // Paints at once instead of waiting for the event loop, which doesn't run while the
            // caller is busy.
            w->repaint();
            break;
        }
    }
    // Queued events are handled before this returns, so other slots may run inside the call.
    if (Enabled)
        QCoreApplication::processEvents();
}

void InstallScreenDefaults()
{
    // The installer is stored as well as run, so it can be applied again to another TServices.
    // Running it replaces whatever the two services held.
    TScreenDefaults &screens = Registry::Entry<TScreenDefaults>();
    screens = [](TServices &Services) {
        // The wrapper is needed because the service takes no Parent, and a default argument
        // doesn't carry over when a function is stored.
        Services.ShowCropRecDelete = [](int Flags, bool &Keep, bool &DeletePerennial) {
            return ShowCropRecDeleteDialog(Flags, Keep, DeletePerennial);
        };
        Services.SetMainWindowEnabled = SetApplicationMainWindowEnabled;
    };
    screens(Registry::Entry<TServices>());
}

} // namespace RecDeleteServices
