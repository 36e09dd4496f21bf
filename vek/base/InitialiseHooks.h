#pragma once
// The start-up splash window as the data services see it: it exists only while the start-up runs, and receives
// the schema processor's progress (Kind 0 maximum, 1 position, 2 step, 3 hide). The splash registers itself here.

class TInitialiseHooks {
public:
    virtual ~TInitialiseHooks() = default;
    virtual void DDFProgress(int Kind, int Value) = 0;
};

namespace Initialise {

// The splash window, or nullptr outside the start-up.
TInitialiseHooks *InitialiseForm();
void SetInitialiseForm(TInitialiseHooks *Form);
// The display shows more than 256 colours (set when the splash is made; read by the screens' colour schemes).
extern bool HighColourDisplay;

} // namespace Initialise
