#include "vek/paddocks/forms/VitPlantingPage.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Terminology.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

struct TChoice {
    const char *Field, *Caption, *Hint;
    QStringList Items; // the stored value is the item's index
};

const TChoice Choices[] = {
    {"IrrigationType", "Irrigation", "", {"None", "Dripper", "Flood", "Overhead", "Undervine Sprinkler"}},
    {"Aspect", "Aspect", "", {"Exposed", "Sheltered"}},
    {"Canopy", "Canopy", "", {"Congested", "Open"}},
    {"EndUse", "End Use", "", {"Early wine", "Late wine", "Early table", "Late table", "Dried fruit"}},
    {"BlackSpotLevel", "Black Spot", "Maximum level in the past 3 years", {"None", "Crop loss", "Trace", "Don't know"}},
    {"PowderyMildewLevel", "Powdery Mildew", "Incidence last year", {"None", "High", "Low", "Don't know"}},
    {"GrowthRateAfterFlowering", "Estimated Growth Rate after flowering", "", {"Low", "High"}},
};

const TChoice &ChoiceOf(const char *Field)
{
    for (const TChoice &c : Choices)
        if (qstrcmp(c.Field, Field) == 0)
            return c;
    return Choices[0];
}

const struct {
    const char *Field, *Caption;
} Attributes[] = {
    {"AttrSandyProfile", "Sandy Profile"},          {"AttrWaterLimited", "Water Limited"},
    {"AttrFrostControl", "Frost Control Strategy"}, {"AttrDifficultVineyard", "Difficult Vineyard"},
    {"AttrMinChemUse", "Minimal Chemical Use"},     {"AttrWaterLoggingInRootZone", "Water logging in Rootzone"}};

} // namespace

TVitPlantingPage::TVitPlantingPage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("paVitDetails"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    const auto label = [this, grid](const QString &Caption, const QString &Field, int Row, int Column) {
        auto *l = new QLabel(Caption, this);
        l->setObjectName(QStringLiteral("lb") + Field);
        grid->addWidget(l, Row, Column);
        return l;
    };
    const auto edited = [this] {
        if (!FShowing && OnEdited)
            OnEdited();
    };
    const auto edit = [&](const char *Field, const char *Caption, int Row) {
        const QString field = QLatin1String(Field);
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edPl") + field);
        label(QLatin1String(Caption), field, Row, 0)->setBuddy(e);
        grid->addWidget(e, Row, 1);
        connect(e, &QLineEdit::textEdited, this, edited);
        FEdits.insert(field, e);
    };
    const auto choice = [&](const char *Field, int Row, int Column) {
        const TChoice &c = ChoiceOf(Field);
        const QString field = QLatin1String(Field);
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cb") + field);
        combo->addItems(c.Items);
        combo->setToolTip(QLatin1String(c.Hint));
        label(QLatin1String(c.Caption), field, Row, Column)->setBuddy(combo);
        grid->addWidget(combo, Row, Column + 1);
        connect(combo, &QComboBox::activated, this, edited);
        FChoices.insert(field, combo);
    };
    const auto count = [&](const char *Field, int Maximum, int Row, int Column) {
        const QString field = QLatin1String(Field);
        auto *spin = new QSpinBox(this);
        spin->setObjectName(QStringLiteral("se") + field);
        spin->setRange(0, Maximum);
        grid->addWidget(spin, Row, Column);
        connect(spin, &QSpinBox::valueChanged, this, edited);
        FCounts.insert(field, spin);
        return spin;
    };
    const auto tick = [&](const char *Field, const char *Caption, QWidget *Owner) {
        const QString field = QLatin1String(Field);
        auto *box = new QCheckBox(QLatin1String(Caption), Owner);
        box->setObjectName(QStringLiteral("cbx") + field);
        connect(box, &QCheckBox::clicked, this, edited);
        FTicks.insert(field, box);
        return box;
    };

    edit("EmmitterSpacing", "Emitter Spacing", 0);
    QLineEdit *spacing = FEdits.value(QStringLiteral("EmmitterSpacing"));
    spacing->installEventFilter(this);
    connect(spacing, &QLineEdit::textEdited, this,
            [this](const QString &Text) { FSpacingSet = SysUtils::TryStrToFloat(Text.trimmed(), FSpacing); });
    edit("TotalEmmitters", "Total Emitters", 1);
    FCalc = new QPushButton(QStringLiteral("Calc"), this);
    FCalc->setObjectName(QStringLiteral("btCalc"));
    grid->addWidget(FCalc, 1, 2);
    connect(FCalc, &QPushButton::clicked, this, [this] {
        if (OnCalc)
            OnCalc();
    });
    edit("EmitterOutput", "Emitter Output", 2);
    grid->addWidget(new QLabel(QStringLiteral("Litres/Hour"), this), 2, 2);
    choice("IrrigationType", 3, 0);
    label(QStringLiteral("Tension Limit"), QStringLiteral("TensionLimit"), 4, 0);
    count("TensionLimit", 9999, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("kPa"), this), 4, 2);
    choice("Aspect", 5, 0);
    choice("Canopy", 6, 0);
    choice("EndUse", 7, 0);

    choice("BlackSpotLevel", 0, 3);
    auto *sprays = new QHBoxLayout;
    sprays->addWidget(new QLabel(QStringLiteral("count"), this));
    QSpinBox *spraysCount = count("BlackSpotCount", 99, 0, 5);
    spraysCount->setToolTip(QStringLiteral("Count of Black Spot sprays applied before flowing last year"));
    grid->removeWidget(spraysCount);
    sprays->addWidget(spraysCount);
    grid->addLayout(sprays, 0, 5);
    choice("PowderyMildewLevel", 1, 3);
    QCheckBox *botrytis = tick("BotrytisPresent", "Botrytis", this);
    botrytis->setToolTip(QStringLiteral("Was botrytis present or any affect last year?"));
    grid->addWidget(botrytis, 2, 3, 1, 2);
    choice("GrowthRateAfterFlowering", 3, 3);
    label(QStringLiteral("Phenology"), QStringLiteral("GrowthStage"), 4, 3);
    FStage = new QLabel(this);
    FStage->setObjectName(QStringLiteral("lbGrowthStageText"));
    FStage->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(FStage, 4, 4);
    FPhenology = new QPushButton(QStringLiteral("..."), this);
    FPhenology->setObjectName(QStringLiteral("btPhenology"));
    FPhenology->setMaximumWidth(30);
    grid->addWidget(FPhenology, 4, 5, Qt::AlignLeft);
    connect(FPhenology, &QPushButton::clicked, this, [this] {
        if (OnPhenology)
            OnPhenology();
    });
    label(QStringLiteral("Last Updated"), QStringLiteral("GrowthIDLastUpdated"), 5, 3);
    FUpdated = new QLabel(this);
    FUpdated->setObjectName(QStringLiteral("lbGrowthUpdatedText"));
    FUpdated->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(FUpdated, 5, 4);

    auto *attributes = new QGroupBox(QStringLiteral("Attributes"), this);
    attributes->setObjectName(QStringLiteral("gbAttributes"));
    auto *ticks = new QGridLayout(attributes);
    ticks->setContentsMargins(6, 2, 6, 2);
    for (int i = 0; i < int(std::size(Attributes)); ++i)
        ticks->addWidget(tick(Attributes[i].Field, Attributes[i].Caption, attributes), i / 3, i % 3);
    grid->addWidget(attributes, 8, 0, 1, 6);
    for (QWidget *w : findChildren<QLineEdit *>())
        w->setMaximumWidth(90);
    for (QWidget *w : findChildren<QSpinBox *>())
        w->setMaximumWidth(70);
    // The long caption wraps rather than pushing its choice out of sight.
    findChild<QLabel *>(QStringLiteral("lbGrowthRateAfterFlowering"))->setWordWrap(true);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(9, 1);
}

void TVitPlantingPage::Show(TDataSet *Row, const QString &GrowthStage, double GrowthUpdated, bool ReadOnly)
{
    FShowing = true;
    const auto field = [Row](const QString &Name) -> TField * {
        TField *f = Row ? Row->FindField(Name) : nullptr;
        return f && !f->IsNull() ? f : nullptr;
    };
    for (auto it = FEdits.cbegin(); it != FEdits.cend(); ++it) {
        const TField *f = field(it.key());
        it.value()->setText(f ? SysUtils::FloatToStr(f->AsFloat()) : QString());
        it.value()->setReadOnly(ReadOnly);
    }
    const TField *spacing = field(QStringLiteral("EmmitterSpacing"));
    FSpacingSet = spacing != nullptr;
    FSpacing = spacing ? spacing->AsFloat() : 0;
    if (QLineEdit *e = FEdits.value(QStringLiteral("EmmitterSpacing")); !e->hasFocus())
        e->setText(SpacingText());
    for (auto it = FChoices.cbegin(); it != FChoices.cend(); ++it) {
        const TField *f = field(it.key());
        const int value = f ? f->AsInteger() : 0;
        it.value()->setCurrentIndex(value >= 0 && value < it.value()->count() ? value : -1);
        it.value()->setEnabled(!ReadOnly);
    }
    for (auto it = FCounts.cbegin(); it != FCounts.cend(); ++it) {
        const TField *f = field(it.key());
        it.value()->setValue(f ? f->AsInteger() : 0);
        it.value()->setReadOnly(ReadOnly);
    }
    for (auto it = FTicks.cbegin(); it != FTicks.cend(); ++it) {
        const TField *f = field(it.key());
        it.value()->setChecked(f && f->AsBoolean());
        it.value()->setEnabled(!ReadOnly);
    }
    FStage->setText(GrowthStage.isEmpty() ? QString() : QStringLiteral(" ") + GrowthStage);
    FUpdated->setText(GrowthUpdated > 0 ? SysUtils::DateToStr(GrowthUpdated) : QString());
    FCalc->setEnabled(Row && !ReadOnly);
    FPhenology->setEnabled(Row != nullptr && !ReadOnly);
    FShowing = false;
}

void TVitPlantingPage::Write(TDataSet *Row) const
{
    for (auto it = FEdits.cbegin(); it != FEdits.cend(); ++it) {
        TField *f = Row->FieldByName(it.key());
        const bool spacing = it.key() == QLatin1String("EmmitterSpacing");
        if (spacing ? !FSpacingSet : it.value()->text().trimmed().isEmpty())
            f->Clear();
        else
            f->SetAsFloat(Number(it.key()));
    }
    // A stored value outside the list (none shown) stays as it was.
    for (auto it = FChoices.cbegin(); it != FChoices.cend(); ++it)
        if (it.value()->currentIndex() >= 0)
            Row->FieldByName(it.key())->SetAsInteger(it.value()->currentIndex());
    for (auto it = FCounts.cbegin(); it != FCounts.cend(); ++it)
        Row->FieldByName(it.key())->SetAsInteger(it.value()->value());
    for (auto it = FTicks.cbegin(); it != FTicks.cend(); ++it)
        Row->FieldByName(it.key())->SetAsBoolean(it.value()->isChecked());
}

double TVitPlantingPage::Number(const QString &Field) const
{
    if (Field == QLatin1String("EmmitterSpacing"))
        return FSpacingSet ? FSpacing : 0;
    double value = 0;
    const QLineEdit *e = FEdits.value(Field);
    return e && SysUtils::TryStrToFloat(e->text().trimmed(), value) ? value : 0;
}

QString TVitPlantingPage::SpacingText() const
{
    if (!FSpacingSet)
        return QString();
    return SysUtils::FormatFloat(QStringLiteral("0.00"), FSpacing) + QLatin1Char(' ') +
           Global::GetLengthUnitShortName() + QLatin1Char('.');
}

bool TVitPlantingPage::eventFilter(QObject *Watched, QEvent *Event)
{
    auto *spacing = FEdits.value(QStringLiteral("EmmitterSpacing"));
    if (Watched == spacing && Event->type() == QEvent::FocusIn)
        spacing->setText(FSpacingSet ? SysUtils::FloatToStr(FSpacing) : QString());
    else if (Watched == spacing && Event->type() == QEvent::FocusOut)
        spacing->setText(SpacingText());
    return QWidget::eventFilter(Watched, Event);
}
