#include "vek/livestock/forms/LSForms.h"

#include "vek/livestock/forms/LSDiaryForm.h"

namespace LSForms {

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowLSDiary"), [](const QVariantList &Args) {
        LSDiaryForm::ShowLSDiary(Args.value(0, true).toBool(), Args.value(1, 0.0).toDouble());
        return QVariant(true);
    });
}

} // namespace LSForms
