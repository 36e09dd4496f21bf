#include "lib/ovglob/FormLayout.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/SysUtils.h"

#include <QStringList>
#include <QWidget>

namespace FormLayout {

void StoreFormLayout(int Location, const QString &Domain, QWidget *Form, bool Reset, QSize Screen)
{
    if (!Form)
        return;
    if (Reset) {
        ConfigFiler::ClearConfigDomain(Location, Domain);
        return;
    }
    QStringList Items;
    if (Form->isMaximized()) {
        Items = ConfigFiler::GetConfigString(Location, Domain, QString()).split(QLatin1Char(','));
        if (Items.join(QString()).isEmpty()) {
            const int Width = Screen.width() - 100;
            Items = {QStringLiteral("True"), QStringLiteral("50"), QStringLiteral("50"), QString::number(Width),
                     QString::number(qint64(Width) * Screen.height() / qMax(1, Screen.width()))};
        } else {
            Items[0] = QStringLiteral("True");
        }
    } else {
        const QRect G = Form->geometry();
        Items = {QStringLiteral("False"), QString::number(G.left()), QString::number(G.top()),
                 QString::number(G.width()), QString::number(G.height())};
    }
    ConfigFiler::SetConfigString(Location, Domain, Items.join(QLatin1Char(',')));
}

void RestoreFormLayout(int Location, const QString &Domain, QWidget *Form, QSize Screen)
{
    if (!Form)
        return;
    const QStringList Items = ConfigFiler::GetConfigString(Location, Domain, QString()).split(QLatin1Char(','));
    if (Items.size() <= 4)
        return;
    const bool Maximized = Items[0].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    int Left = SysUtils::StrToIntDef(Items[1], 50);
    int Top = SysUtils::StrToIntDef(Items[2], 50);
    int Width = SysUtils::StrToIntDef(Items[3], Screen.width() - 100);
    int Height = SysUtils::StrToIntDef(Items[4], Screen.height() - 100);
    if (Left < -20 || Left > Screen.width())
        Left = 20;
    if (Top < -20 || Top > Screen.height())
        Top = 20;
    if (Width > Screen.width() + 20) {
        Width = Screen.width();
        Left = 0;
    }
    if (Height > Screen.height() + 20) {
        Height = Screen.height();
        Top = 0;
    }
    Form->move(Left, Top);
    // Only a window the user may resize takes the stored size and state.
    if (Form->minimumSize() != Form->maximumSize()) {
        Form->resize(Width, Height);
        if (Maximized)
            Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
    }
}

} // namespace FormLayout
