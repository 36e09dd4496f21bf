#include "vek/animals/forms/RegisterFormUtils.h"

#include "platform/dbcontrols/Grids.h"
#include "vek/base/Errors.h"

#include <QApplication>
#include <QPalette>
#include <QRegularExpression>

void TMarkupLabel::SetMarkup(const QString &Markup)
{
    FMarkup = Markup;
    QString shown = Markup;
    static const QRegularExpression size(QStringLiteral("(<font[^>]*)\\bsize=\"(\\d+)\""));
    shown.replace(size, QStringLiteral("\\1style=\"font-size:\\2pt\""));
    setText(shown);
}

namespace RegisterFormUtils {

void ClearGridRows(TStringGrid *Grid, int FirstRow, int NewRowCount)
{
    for (int row = FirstRow; row < Grid->RowCount(); ++row)
        Grid->ClearRow(row);
    Grid->SetRowCount(NewRowCount);
}

void SetMarkupLabelText(TMarkupLabel *Label, const QString &Text)
{
    QPalette palette = Label->palette();
    const QWidget *parent = Label->parentWidget();
    palette.setColor(QPalette::Window, parent ? parent->palette().color(QPalette::Window)
                                              : QApplication::palette().color(QPalette::Button));
    Label->setPalette(palette);
    Label->setAutoFillBackground(true);
    Label->setTextFormat(Qt::RichText);
    Label->setContentsMargins(0, 0, 0, 0);
    Label->setMinimumHeight(13);
    Label->SetMarkup(QStringLiteral("<font face=\"Arial\" size=\"8\">") + Text + QStringLiteral("</font>"));
}

void Guarded(const char *Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

void MakeTitle(QLabel *Label)
{
    QFont big = Label->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    Label->setFont(big);
}

} // namespace RegisterFormUtils
