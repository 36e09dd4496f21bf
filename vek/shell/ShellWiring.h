#pragma once
// The shell's start-up wiring: what the libraries below reach of the shell's own editors and viewers (the notes
// editor, the code list editor, the log viewer) and the databases' company settings stage.

namespace ShellWiring {

void Register();

} // namespace ShellWiring
