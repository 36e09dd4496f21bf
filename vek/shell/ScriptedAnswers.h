#pragma once
// Scripted runs of the program itself (CI, benchmarks, screenshots): with the environment variable
// VEK_SCRIPTED_ANSWERS set, every message box and error trap is answered from it instead of waiting for a user,
// and written to standard error, so that a run without a user neither blocks nor hides what it would have asked.
//
// VEK_SCRIPTED_ANSWERS: comma-separated answers (6 Yes, 7 No, 2 Cancel). "Caption=7" answers every question of
// that caption (the box's title); a plain number answers the next question that has no answer by caption; any
// other question takes its default button. Plain messages are answered OK, error traps Ignore (traps are a
// failure the run reports). Empty but set: defaults only.

#include <QString>
#include <QStringList>

namespace ScriptedAnswers {

// Installs the scripted presenters when the variable is set; True when it did.
bool InstallFromEnvironment();
// The same from a text (tests).
void Install(const QString &Answers);
// Removes them.
void Uninstall();
// The lines written so far ("Message: caption | heading | text" and "Trap: routine | message").
QStringList Transcript();

} // namespace ScriptedAnswers
