/*
 * Asks for a circle's radius and writes it to the caller's variable only when OK was pressed and
 * the text could be converted.
 */
#include "lib/ovmap/MapPickRadius.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "platform/rtl/SysUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

TCircleRadiusForm::TCircleRadiusForm(double Radius, QWidget *Parent) : QDialog(Parent), Radius(Radius)
{
    auto *body = new QHBoxLayout;
    body->addWidget(new QLabel(QStringLiteral("Radius of Circle:"), this));
    // Shows two decimals: 12.3456 becomes 1234.56, is rounded to 1235 and appears as 12.35. OK
    // reads this text back, so even an untouched value returns rounded.
    edRadius = new QLineEdit(SysUtils::FloatToStr(std::round(Radius * 100) / 100), this);
    edRadius->setObjectName(QStringLiteral("edRadius"));
    body->addWidget(edRadius);
    body->addWidget(new QLabel(QStringLiteral("metres"), this));
    btnOK = MapDialogFrame::Build(this, QStringLiteral("Circle Radius"), QStringLiteral("Circle Radius"), body, 0).OK;
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

void TCircleRadiusForm::OKClick()
{
    // Converts before accepting, so a failed conversion leaves both Radius and the open dialog as
    // they were.
    Radius = SysUtils::StrToFloat(edRadius->text());
    accept();
}

namespace MapPickRadius {

bool ShowMapCircleRadiusDlg(double &Radius)
{
    TCircleRadiusForm form(Radius);
    if (form.exec() != QDialog::Accepted)
        return false;
    Radius = form.Radius;
    return true;
}

} // namespace MapPickRadius
