#pragma once
// The client log-out as the transfer window's activity 8: the window lends the log-out its file name, bar,
// activity panel and label, and the list export's step that fills the named export fields.

class TXMLProgressForm;

namespace ClientLogOutRun {

// Writes the log-out file named by the window.
void RunLogOut(TXMLProgressForm &Form);
// Connects activity 8.
void Register();

} // namespace ClientLogOutRun
