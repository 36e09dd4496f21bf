/*
 * Builds a modal result window from one fixed table of rows and fills it from the list that a
 * recommendation run hands over. The constructor lays out a field and a disabled button per row
 * and files both by model number, so ShowResults can find them without knowing the layout.
 * ShowResults then styles the field of each model it has a result for and sets that model's button
 * by ChemicalDatabaseAvailable. A click on such a button opens the chemical database for the
 * model's target, while the two text buttons show the files named at construction.
 */
#include "vek/vineyard/forms/MeradoRecommendationsForm.h"

#include "lib/kestrabase/Kestrabase.h"
#include "vek/base/Errors.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Screens.h"
#include "vek/db/GlobalPaths.h"
#include "vek/vineyard/MeradoRecommendations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rows in the window's order: model, label, field and button names.
struct TRow {
    int ModelID;
    const char *Label, *Field, *Button;
};
// The array order is the order on screen, not the model order: model 4 stands last. Each number
// must lie in 1 to 6 and occur once, because the number minus one indexes FResults and FButtons.
const TRow kRows[] = {{1, "Black Spot spray need :", "stBS", "btnBS"},
                      {2, "Botrytis action :", "stBot", "btnBot"},
                      {3, "Downy Mildew action :", "stDM", "btnDM"},
                      {5, "Powdery Mildew spray need :", "stPM", "btnPM"},
                      {6, "Mealy Bugs action :", "stMB", "btnMB"},
                      {4, "Light Brown Apple Moth event :", "stLBAM", "btnLBAM"}};

// An invalid background leaves that rule out of the sheet, while the text colour is written every
// time, from the label's own palette when the style gives none.
void Apply(QLabel *Field, const MeradoRecommendations::TResultStyle &Style)
{
    QFont font = Field->font();
    font.setBold(Style.Bold);
    Field->setFont(font);
    Field->setText(Style.Text);
    QString sheet;
    if (Style.Background.isValid())
        sheet += QStringLiteral("background-color: %1;").arg(Style.Background.name());
    sheet += QStringLiteral("color: %1;").arg(Style.Font.isValid() ? Style.Font.name()
                                                                    : Field->palette().windowText().color().name());
    Field->setStyleSheet(sheet);
}

} // namespace

TfmMeradoRecmd::TfmMeradoRecmd(const QString &DetailsFile, const QString &ExplanationsFile, QWidget *Parent)
    : T_KeyForm(Parent), FDetailsFile(DetailsFile), FExplanationsFile(ExplanationsFile)
{
    setObjectName(QStringLiteral("fmMeradoRecmd"));
    setWindowTitle(QStringLiteral("Pests and Diseases"));
    resize(520, 330);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Merado Recommendations"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const TRow &r : kRows) {
        // This text remains, with the button disabled, for a model that the run's list does not
        // contain.
        auto *field = new QLabel(QStringLiteral("Not processed"), this);
        field->setObjectName(QLatin1String(r.Field));
        field->setFrameShape(QFrame::Panel);
        field->setFrameShadow(QFrame::Sunken);
        field->setAlignment(Qt::AlignCenter);
        field->setMinimumWidth(220);
        auto *button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QLatin1String(r.Button));
        button->setToolTip(QStringLiteral("Chemical Database for this Pest/Disease"));
        // btnBSClick reads the model back from this property, so one handler serves all the rows.
        button->setProperty("Tag", r.ModelID);
        button->setEnabled(false);
        button->setFixedWidth(32);
        // Exceptions must not pass through Qt's event loop, so the slot catches and reports them
        // itself.
        connect(button, &QPushButton::clicked, this, [this, button] {
            try {
                btnBSClick(button);
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btnBSClick"));
            }
        });
        grid->addWidget(new QLabel(QLatin1String(r.Label), this), row, 0, Qt::AlignRight);
        grid->addWidget(field, row, 1);
        grid->addWidget(button, row, 2);
        // Filed by model, not by row: the sixth row is model 4 and goes to index 3.
        FResults[r.ModelID - 1] = field;
        FButtons[r.ModelID - 1] = button;
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    MoreDetBtn = new QPushButton(QStringLiteral("&More Details"), this);
    MoreDetBtn->setObjectName(QStringLiteral("MoreDetBtn"));
    SummaryBtn = new QPushButton(QStringLiteral("&Explanations"), this);
    SummaryBtn->setObjectName(QStringLiteral("SummaryBtn"));
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    buttons->addWidget(MoreDetBtn);
    buttons->addWidget(SummaryBtn);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(MoreDetBtn, &QPushButton::clicked, this, [this] { ShowFile(FDetailsFile); });
    connect(SummaryBtn, &QPushButton::clicked, this, [this] { ShowFile(FExplanationsFile); });
    // Looked up once here; ShowResults and btnBSClick both depend on the answer, so it has to be
    // known before results are shown.
    ChemicalDatabaseAvailable = Kestrabase::LibraryPresent(Global::GetAppPath());
}

// Null for a number outside 1 to 6, so callers check the range first or test the result.
QLabel *TfmMeradoRecmd::Result(int ModelID) const
{
    return ModelID >= 1 && ModelID <= 6 ? FResults[ModelID - 1] : nullptr;
}

QPushButton *TfmMeradoRecmd::ChemicalButton(int ModelID) const
{
    return ModelID >= 1 && ModelID <= 6 ? FButtons[ModelID - 1] : nullptr;
}

void TfmMeradoRecmd::ShowResults(TMeradoRecommendations &Recommendations)
{
    using namespace MeradoRecommendations;
    for (auto &item : Recommendations) {
        const int model = item.first;
        // Result and ChemicalButton would give null for such a number, and both are dereferenced
        // below.
        if (model < 1 || model > 6)
            continue;
        // Models 1 and 5 are styled as a risk level, the others as an action. A model listed twice
        // ends up showing its later entry.
        if (model == 1 || model == 5) {
            Apply(Result(model), ShowRiskLevel(item.second));
        } else {
            // Replaced before styling, so ShowAction gets the same text that the caller finds in
            // its list afterwards.
            if (model == 2)
                item.second = BotrytisResultText(item.second);
            Apply(Result(model), ShowAction(item.second));
        }
        ChemicalButton(model)->setEnabled(ChemicalDatabaseAvailable);
    }
}

void TfmMeradoRecmd::btnBSClick(QPushButton *Sender)
{
    if (!ChemicalDatabaseAvailable || !Sender)
        return;
    // Only a button of this window is accepted, since the Tag of another one need not be a model
    // number.
    bool ours = false;
    for (QPushButton *b : FButtons)
        ours = ours || b == Sender;
    if (!ours)
        return;
    const int target = MeradoRecommendations::GetKestrabaseTargetType(Sender->property("Tag").toInt());
    // The browser keeps the program's chemical database settings and the company code chosen in it itself.
    ScafoldCommands::OpenScreenFor(QStringLiteral("Chemical Database"), ScafoldCommands::Screen<"ShowKestrabaseDlg">(),
                                   {QStringLiteral("Chemical Database"), target}, QStringLiteral("btnBSClick"));
}

void TfmMeradoRecmd::ShowFile(const QString &FileName)
{
    LogViewer::ShowLogFile(FileName, QStringLiteral("Merado Recommendations"), 705, 520, true, 0);
}

namespace MeradoRecommendationsForm {

// Blocks until the window is closed. The results go in before it is shown, and the caller's list
// may come back with its botrytis text changed.
void ShowMeradoRecommendations(TMeradoRecommendations &Recommendations, const QString &DetailsFile,
                               const QString &ExplanationsFile)
{
    TfmMeradoRecmd form(DetailsFile, ExplanationsFile);
    form.ShowResults(Recommendations);
    KeyForms::ShowModal(&form);
}

} // namespace MeradoRecommendationsForm
