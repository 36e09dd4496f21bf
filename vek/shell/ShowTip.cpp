/*
 * Builds and runs the tip window, and holds the wording of the start-up tips. ShowStartupTip picks
 * the texts for a Kind and calls ShowTip, which creates a TShowTipDialog, fills its widgets, sizes
 * it to the text and then either runs it modally or hands it to the registered TTipAnswer. The
 * result is read from the check box afterwards, so it is the same whichever way the window was
 * answered.
 */
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QUrl>

namespace ShowTipForm {

namespace {
// An empty application name would leave gaps in the tips' sentences, so a fixed name takes its
// place.
QString AppTitle()
{
    return QApplication::applicationName().isEmpty() ? QStringLiteral("VEK") : QApplication::applicationName();
}
} // namespace

TShowTipDialog::TShowTipDialog(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Tip..."));
    auto *layout = new QVBoxLayout(this);
    Heading = new QLabel(QStringLiteral("Did you know?"), this);
    QFont f = Heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    Heading->setFont(f);
    Title = new QLabel(this);
    Title->setAlignment(Qt::AlignHCenter);
    Text = new QLabel(this);
    Text->setWordWrap(true);
    Text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Text->setFixedWidth(360);
    Link = new QLabel(this);
    Link->setCursor(Qt::PointingHandCursor);
    // Hidden until ShowTip receives an address, so a tip without a link shows no empty row.
    Link->hide();
    CheckBox = new QCheckBox(QStringLiteral("Please don't show this message again"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // The link's own target is ignored; LinkAddress is read at the click, which is why ShowTip can
    // set it after the window is built.
    connect(Link, &QLabel::linkActivated, this,
            [this](const QString &) { QDesktopServices::openUrl(QUrl(LinkAddress)); });
    for (QWidget *w :
         {static_cast<QWidget *>(Heading), static_cast<QWidget *>(Title), static_cast<QWidget *>(Text),
          static_cast<QWidget *>(Link), static_cast<QWidget *>(CheckBox), static_cast<QWidget *>(OKButton)})
        layout->addWidget(w);
}

int ShowTip(const QString &Caption, const QString &Heading, const QString &Title, const QString &LinkAddress,
            const QString &LinkText, bool ShowCheckBox, const QString &Text)
{
    TShowTipDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(Caption);
    dialog.Heading->setText(Heading);
    dialog.Title->setText(Title);
    // QLabel shows plain text: "&" is itself already; no accelerator is made from it.
    dialog.Text->setTextFormat(Qt::PlainText);
    dialog.Text->setText(Text);
    dialog.CheckBox->setVisible(ShowCheckBox);
    // Without the check box the window serves as a plain help text, which reads from the left
    // instead of centred.
    if (!ShowCheckBox)
        dialog.Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An address of nothing but spaces becomes empty here and leaves the link hidden.
    dialog.LinkAddress = LinkAddress.trimmed();
    if (!dialog.LinkAddress.isEmpty()) {
        // The label needs rich text to offer a link, so LinkText is escaped: "A & B" would
        // otherwise be read as markup. The target "link" is only a placeholder.
        dialog.Link->setText(QStringLiteral("<a href=\"link\">%1</a>").arg(LinkText.toHtmlEscaped()));
        dialog.Link->show();
    }
    // The window keeps its designed size and grows by what a longer text needs at the text's width.
    const QString shown = dialog.Link->isHidden() ? Text : Text + QLatin1Char('\n') + LinkText;
    // Measures the wrapped text at the label's fixed width, with a visible link's text counted as
    // a further line. The 100000 is just a height no tip reaches. The link is tested with isHidden
    // because isVisible is false for every child until the window itself is shown.
    const int needed = QFontMetrics(dialog.Text->font())
                           .boundingRect(QRect(0, 0, dialog.Text->width(), 100000), Qt::TextWordWrap, shown)
                           .height();
    // Must come before sizeHint, which takes the minimum height into account.
    dialog.Text->setMinimumHeight(needed);
    const QSize hint = dialog.sizeHint();
    // 400 by 220 is the least size: a hint of 384 by 310 gives a window of 400 by 310.
    dialog.resize(qMax(400, hint.width()), qMax(220, hint.height()));
    // An installed answer replaces exec, so nothing blocks; it works on the filled and sized
    // dialog through the pointer, which is valid only during the call.
    if (Registry::Entry<TTipAnswer>())
        Registry::Entry<TTipAnswer>()(&dialog);
    else
        dialog.exec();
    // The tick counts however the window was closed. Without a check box on offer the result is 0.
    return ShowCheckBox && dialog.CheckBox->isChecked() ? 7 : 0;
}

QString InventoryHelpNoteAddress()
{
    // The default is an empty string, which ShowStartupTip takes as no help note.
    return ConfigFiler::GetConfigString(4, QStringLiteral("Help.InventoryTrackingNote"), QString());
}

int ShowStartupTip(int Kind)
{
    const QString app = AppTitle();
    if (Kind == 0)
        return ShowTip(
            QStringLiteral("Tip..."), QStringLiteral("Did you know?"), QStringLiteral("%1 Demonstration Data").arg(app),
            QString(), QString(), true,
            QStringLiteral("\nYou can access the %1 Demonstration data in two ways...\n\nVia the menu options "
                           "Utilities / Switch to Demonstration data or...\n\nVia the \"Hot Keys\"  Alt + F7")
                .arg(app));
    if (Kind == 1) {
        // The help note is offered only where the installation names where it is.
        const QString note = InventoryHelpNoteAddress().trimmed();
        // An empty note has two effects: ShowTip keeps the link hidden, and the closing sentence
        // about the help note is left out. One arg call fills every %1 of the text, so the name is
        // passed once though it appears twice.
        return ShowTip(
            QStringLiteral("Tip..."), QStringLiteral("New %1 Features").arg(app),
            QStringLiteral("Information on new %1 features").arg(app), note,
            QStringLiteral("Click here for Help Notes (PDF Format)"), true,
            QStringLiteral("\n%1 now has optional Inventory of Consumables Batch Number and Location tracking "
                           "...\n\nPlease review these settings via the Configuration menu / \"Customise Your "
                           "%1 program\" / Inventory Settings tab")
                    .arg(app) +
                (note.isEmpty() ? QString() : QStringLiteral("\n\nThere is also a new help note available at our website ...")));
    }
    return 0;
}

} // namespace ShowTipForm
