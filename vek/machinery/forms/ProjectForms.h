#pragma once
// "Add a Project" / "Edit a Project": the project's fields; OK saves. Failures go to the error trap ("Saving
// Project", "Modify Project") and keep the dialog open. True when saved.

#include "vek/machinery/Project.h"

namespace ProjectForms {

bool AddProjectRecord(TProject &Project);
bool EditProjectRecord(TProject &Project);

} // namespace ProjectForms
