#pragma once
// "Pests and Diseases": the outcome of one pest and disease recommendation run, a line per pest or disease with
// its risk or action, the chemical database on products for that pest, and the details and explanations texts.

#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QPushButton;

// One result of the run: the model and its text.
using TMeradoRecommendations = QList<QPair<int, QString>>;

class TfmMeradoRecmd : public T_KeyForm {
    Q_OBJECT
public:
    TfmMeradoRecmd(const QString &DetailsFile, const QString &ExplanationsFile, QWidget *Parent = nullptr);

    // Shows each result of the list (the botrytis text replaced in the list as shown).
    void ShowResults(TMeradoRecommendations &Recommendations);
    // Fields and chemical database buttons by model (1 to 6).
    QLabel *Result(int ModelID) const;
    QPushButton *ChemicalButton(int ModelID) const;

    QPushButton *btnOk = nullptr;
    QPushButton *MoreDetBtn = nullptr;
    QPushButton *SummaryBtn = nullptr;
    // The chemical database can be opened (its library is beside the program).
    bool ChemicalDatabaseAvailable = false;

    void btnBSClick(QPushButton *Sender);

private:
    void ShowFile(const QString &FileName);

    QString FDetailsFile, FExplanationsFile;
    QLabel *FResults[6] = {};
    QPushButton *FButtons[6] = {};
};

namespace MeradoRecommendationsForm {

void ShowMeradoRecommendations(TMeradoRecommendations &Recommendations, const QString &DetailsFile,
                               const QString &ExplanationsFile);

} // namespace MeradoRecommendationsForm
