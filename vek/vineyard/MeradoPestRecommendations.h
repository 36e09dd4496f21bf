#pragma once
// The pest and disease recommendations of one wizard run: everything the rules need about the area is asserted
// for each selected pest or disease, the rule file "merado5.bin" is run, and the result facts become one text per
// selected model, written with the details and explanations into two text files of the models folder. Showing the
// result (the recommendation window) is the caller's step, so that the wizard can commit between the two.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace MeradoWeatherAndModels {

struct TPestRecommendations {
    // One item per selected model in model order: the model and its text.
    QList<QPair<int, QString>> Recommendations;
    QString DetailsFile, ExplanationsFile;
    // Every fact of the run in its printed form.
    QStringList Facts;
};

// Runs the recommendations for the wizard run in the settings (its selected models, job, season and first area).
// True once the rules have run and the files were written; false when nothing could be produced (the reason was
// shown, or went to the error trap with "Create Merado Pest Recommendations").
bool CreateMeradoPestRecommendations(TPestRecommendations &Result);

} // namespace MeradoWeatherAndModels
