#pragma once
// What each paddock grew over 3, 5 or 10 consecutive seasons: the spans, their captions and the one crosstab of
// the crop rotation report (one column per season, one row per paddock, or per paddock and crop code in the full
// layout). The start and end seasons are the query's parameters ":AStart" and ":AEnd", bound as text.

#include <QString>

namespace CropRotations {

enum TSpan { spThree = 0, spFive = 1, spTen = 2 };

// The number of seasons a span index covers (3, 5 or 10; an unknown index counts as five).
int SeasonCount(int Span);
// The last season of a span from a start season.
int EndSeason(int Start, int Span);
// "Three Year Crop Rotation Report starting : 2020" and its five- and ten-year forms.
QString Caption(int Span, const QString &StartText);
// The crosstab text; a paddock-season without a crop reads "No Crop" (concise) or a blank (full).
QString CrosstabSQL(int Span, bool Concise);

} // namespace CropRotations
