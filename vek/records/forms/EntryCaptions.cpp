/*
 * Marks the titles of a record entry page with the kind of record being entered, as told by the
 * mode, ID and conversion in PABR::Context. DecorateEntryPage is the way in: it finds the labels
 * and the cost action by object name, and DecorateTitle rewords and colours each title. In edit
 * mode it also places the caller's banner under the dialog title and adds a line naming the
 * running conversion. The context must be set before the call, because it is read afresh at each
 * step. Titles are cleaned before they are worded, so a page can be decorated repeatedly.
 */
#include "vek/records/forms/EntryCaptions.h"

#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>

namespace PadGlobals {

namespace {

// Cleaned and DecorateTitle both take their words from here, so the text stripped is the text that
// was added, in the user's language.
QString Tr(const char *Text)
{
    return QCoreApplication::translate("PadGlobals", Text);
}

// Holds each kind word DecorateTitle can add; one left out would pile up in the caption on
// repeated calls.
const char *const kKinds[] = {"Plan", "Verifiable", "Recommendation", "Budget"};

// Takes off what an earlier DecorateTitle call added in the same mode. With the name "North", "
// Plan North : Spraying" comes back as "Spraying"; outside edit mode, "Spraying (Plan)" does. The
// name must be the one the prefix was written with, as the match includes it.
QString Cleaned(QString Caption, bool EditMode, const QString &Name)
{
    for (const char *kind : kKinds) {
        const QString word = Tr(kind);
        if (EditMode) {
            Caption.replace(word + QStringLiteral(" :"), QString(), Qt::CaseInsensitive);
            // A blank name is skipped, since the pattern above already covers a prefix without
            // one.
            if (!Name.trimmed().isEmpty())
                Caption.replace(word + QLatin1Char(' ') + Name.trimmed() + QStringLiteral(" :"), QString(),
                                Qt::CaseInsensitive);
        } else {
            Caption.replace(QStringLiteral(" (") + word + QLatin1Char(')'), QString(), Qt::CaseInsensitive);
        }
    }
    return Caption.trimmed();
}

} // namespace

void DecorateTitle(QLabel *Title, bool EditMode, bool IsDialogTitle, const QString &Name)
{
    // Callers pass on the result of findChild, which is null when the page lacks the label.
    if (!Title)
        return;
    const PABR::TPABRContext &c = PABR::Context();
    const int mode = c.CurrentPABRMode, id = c.CurrentPABRID;
    QString caption = Cleaned(Title->text(), EditMode, Name);
    if (EditMode) {
        QString prefix;
        // Plans and verifiables need their fixed ID as well as the mode, while recommendations and
        // budgets go by the mode alone, so a new one without an ID yet is marked too.
        if (id == -1 && mode == PABR::ptPlan)
            prefix = Tr("Plan");
        else if (id == -2 && mode == PABR::ptVerifiable)
            prefix = Tr("Verifiable");
        else if (mode == PABR::ptRecommendation)
            prefix = Tr("Recommendation");
        else if (mode == PABR::ptBudget)
            prefix = Tr("Budget");
        if (!prefix.isEmpty()) {
            // Only the main title carries the name, and only for plans and recommendations: "Plan
            // North : Spraying" there, "Plan : Spraying" on a section title.
            if (IsDialogTitle && (mode == PABR::ptPlan || mode == PABR::ptRecommendation) && !Name.trimmed().isEmpty())
                prefix += QLatin1Char(' ') + Name.trimmed();
            caption = prefix + QStringLiteral(" : ") + caption;
        }
        // The leading blank is added with or without a prefix; Cleaned trims it off next time, so
        // it does not grow.
        caption = QLatin1Char(' ') + caption.trimmed();
    } else {
        QString kind;
        // Outside edit mode, recommendations and budgets must have a real, positive ID to be
        // marked.
        if (id == -1 && mode == PABR::ptPlan)
            kind = Tr("Plan");
        else if (id == -2 && mode == PABR::ptVerifiable)
            kind = Tr("Verifiable");
        else if (id > 0 && mode == PABR::ptRecommendation)
            kind = Tr("Recommendation");
        else if (id > 0 && mode == PABR::ptBudget)
            kind = Tr("Budget");
        if (!kind.isEmpty())
            caption += QStringLiteral(" (") + kind + QLatin1Char(')');
    }
    Title->setText(caption);
    if (mode != PABR::ptActual && mode != PABR::ptBudget) {
        // The kind's colour, white bold text; Tag 0 keeps the colour scheme off it.
        QPalette palette = Title->palette();
        palette.setColor(QPalette::Window, PABR::GetPABRTypeColour(mode));
        palette.setColor(QPalette::WindowText, Qt::white);
        Title->setPalette(palette);
        // A label does not paint its own background by default, so the colour set above would not
        // show without this.
        Title->setAutoFillBackground(true);
        QFont font = Title->font();
        font.setBold(true);
        font.setPointSize(14);
        Title->setFont(font);
        Title->setProperty("Tag", 0);
    } else {
        // Actuals and budgets get no colour or font of their own here and are left to the colour
        // scheme.
        Title->setProperty("Tag", 1);
    }
}

void AddConversionBanner(QLabel *Title)
{
    const int conversion = PABR::Context().PABRConversion;
    if (!Title || conversion == 0 || !Title->parentWidget())
        return;
    QWidget *parent = Title->parentWidget();
    // The object name marks a banner already in place, so a second call adds no other; the first
    // one keeps its text.
    if (parent->findChild<QWidget *>(QStringLiteral("KRNConvertLabel1"), Qt::FindDirectChildrenOnly))
        return;
    // Indexed by PABRConversion, so the order is fixed: 3 gives "Converting Recommendation to
    // Actual". Entries 0 and 6 have no wording.
    static const std::pair<const char *, const char *> kinds[] = {{nullptr, nullptr},
                                                                  {"Plan", "Actual"},
                                                                  {"Recommendation", "Plan"},
                                                                  {"Recommendation", "Actual"},
                                                                  {"Budget", "Plan"},
                                                                  {"Budget", "Actual"},
                                                                  {nullptr, nullptr},
                                                                  {"Verifiable", "Actual"},
                                                                  {"Plan", "Verifiable"},
                                                                  {"Budget", "Verifiable"},
                                                                  {"Recommendation", "Verifiable"}};
    QString text;
    // The upper bound must match the last index of the table. A number outside it, or 6, leaves
    // the text empty.
    if (conversion > 0 && conversion <= 10 && kinds[conversion].first)
        text = Tr("Converting %1 to %2").arg(Tr(kinds[conversion].first), Tr(kinds[conversion].second));
    auto *banner = new QLabel(text, parent);
    banner->setObjectName(QStringLiteral("KRNConvertLabel1"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setFocusPolicy(Qt::NoFocus);
    banner->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont font = banner->font();
    font.setBold(true);
    banner->setFont(font);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    banner->setPalette(palette);
    // Measured after the bold font is set, so the height fits the text as drawn: one line plus 6
    // pixels.
    banner->setFixedHeight(banner->fontMetrics().height() + 6);
    if (auto *box = qobject_cast<QBoxLayout *>(parent->layout()))
        box->insertWidget(0, banner);
    else
        banner->move(0, 0);
    // A child made after its parent is on screen stays hidden until it is shown.
    banner->show();
}

void DecorateEntryPage(QWidget *Form, QWidget *Banner, int ActivityID, const QString &Name, bool EditMode)
{
    if (!Form)
        return;
    // Without this label the page is left wholly alone, including the cost action and the banner.
    auto *dialogTitle = Form->findChild<QLabel *>(QStringLiteral("DialogTitle"));
    if (!dialogTitle)
        return;
    if (auto *allocate = Form->findChild<QAction *>(QStringLiteral("AllocateCosts1"))) {
        const PABR::TPABRContext &c = PABR::Context();
        const int recsID = dbRecs::GetRecsIDForActivityID(ActivityID, true);
        const bool kind = recsID == 3 || recsID == 5 || recsID == 6 || recsID == 9 || recsID == 10;
        // Costs can be allocated only where the result is an actual: either a plain actual, or a
        // conversion numbered 1, 3, 5 or 7, the ones ending in "Actual" in the table of
        // AddConversionBanner. Conversion 2, to a plan, hides the action.
        const bool actuals = (c.CurrentPABRMode == 0 && c.PABRConversion == 0) ||
                             (c.CurrentPABRMode != 0 && (c.PABRConversion == 1 || c.PABRConversion == 3 ||
                                                         c.PABRConversion == 5 || c.PABRConversion == 7));
        allocate->setVisible(kind && actuals);
    }
    auto *spray = Form->findChild<QLabel *>(QStringLiteral("ChemSprayTitle"));
    auto *seed = Form->findChild<QLabel *>(QStringLiteral("SeedDetailsTitle"));
    if (!EditMode) {
        DecorateTitle(dialogTitle, false, true, Name);
        for (QLabel *title : {spray, seed})
            DecorateTitle(title, false, false, Name);
        return;
    }
    dialogTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DecorateTitle(dialogTitle, true, true, Name);
    // Only the first section title whose parent is on screen is marked, the spray one before the
    // seed one. isVisible is false while any ancestor is hidden, so the form must already be
    // showing for this to find one.
    for (QLabel *title : {spray, seed})
        if (title && title->parentWidget() && title->parentWidget()->isVisible()) {
            title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            DecorateTitle(title, true, false, Name);
            break;
        }
    if (Banner && dialogTitle->parentWidget()) {
        QWidget *parent = dialogTitle->parentWidget();
        Banner->setParent(parent);
        if (auto *box = qobject_cast<QBoxLayout *>(parent->layout())) {
            // Removed first so that the banner is not in the layout twice and the title's index is
            // taken without it. If the title is not directly in this layout, indexOf gives -1 and
            // the banner goes to the top.
            box->removeWidget(Banner);
            box->insertWidget(box->indexOf(dialogTitle) + 1, Banner);
        }
        QWidget::setTabOrder(Banner, parent->nextInFocusChain());
        // Moving a widget to a new parent hides it, so it has to be shown again.
        Banner->show();
    }
    AddConversionBanner(dialogTitle);
}

} // namespace PadGlobals
