#include "lib/ovmap/MapDialogFrame.h"

#include "lib/ovmapbase/MapGlobal.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace MapDialogFrame {

TButtons Build(QDialog *Dialog, const QString &Caption, const QString &Title, QLayout *Body, int HelpContext)
{
    Dialog->setWindowTitle(Caption);
    auto *panel = new QFrame(Dialog);
    panel->setObjectName(QStringLiteral("TitlePanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);
    auto *title = new QLabel(Title, panel);
    title->setObjectName(QStringLiteral("laTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    (new QHBoxLayout(panel))->addWidget(title);

    TButtons b;
    b.OK = new QPushButton(QStringLiteral("OK"), Dialog);
    b.OK->setDefault(true);
    b.Cancel = new QPushButton(QStringLiteral("Cancel"), Dialog);
    b.Help = new QPushButton(QStringLiteral("&Help"), Dialog);
    QObject::connect(b.Cancel, &QPushButton::clicked, Dialog, &QDialog::reject);
    QObject::connect(b.Help, &QPushButton::clicked, Dialog,
                     [HelpContext] { MapGlobal::MappingHelpContext(HelpContext); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b.OK);
    buttons->addWidget(b.Cancel);
    buttons->addWidget(b.Help);

    auto *layout = new QVBoxLayout(Dialog);
    layout->addWidget(panel);
    layout->addLayout(Body);
    layout->addLayout(buttons);
    return b;
}

} // namespace MapDialogFrame
