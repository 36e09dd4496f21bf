#pragma once
// A label that shows a file's path. A path has no place to break and may be longer than any label: the label shows
// it shortened in its middle ("/home/.../Creek advice.zip"), so that its start and its file name stay in sight, and
// the whole path in its tip. Its text stays the whole path.

class QLabel;

namespace PathLabel {

// Makes Label show its text so; the property "vekShowsPath" marks it.
void ShowsPath(QLabel *Label);

} // namespace PathLabel
