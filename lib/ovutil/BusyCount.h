#pragma once
// A nesting count of busy sections that drives the application's hourglass. Each owner (the program's busy
// cursor, the map's, the chemical database's) keeps its own count; all of them show the one screen cursor, each
// holding its own entry on Qt's override-cursor stack while its count is above 0.

class TBusyCount {
public:
    TBusyCount() = default;
    TBusyCount(const TBusyCount &) = delete;
    TBusyCount &operator=(const TBusyCount &) = delete;

    int Count() const { return FCount; }
    // Count + 1; the hourglass shows.
    void Begin();
    // Count - 1, never below 0; at 0 this owner's hourglass goes.
    void End();
    // Drops all nesting at once (before an error message).
    void Reset();

private:
    void Show();
    void Hide();
    int FCount = 0;
    bool FShown = false;
};
