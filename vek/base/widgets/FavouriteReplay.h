#pragma once
// The replay of a favourite report: while its command runs, every form that is styled gets the favourites window's
// activation handler, and the handler the form had is kept to be put back. Forms' activation handlers run when the
// form becomes the active window.

#include <QWidget>

#include <functional>

namespace FavouriteReplay {

using TActivateHandler = std::function<void(QWidget *Form)>;

struct TState {
    // True while a favourite's command runs.
    bool FavouriteRunning = false;
    // The open favourites window, or nullptr.
    QWidget *FavouritesWindow = nullptr;
    TActivateHandler FavouritesActivateHandler;
    TActivateHandler SavedActivateHandler;
};
TState &State();

// A form's activation handler; empty removes it.
void SetOnActivate(QWidget *Form, TActivateHandler Handler);
TActivateHandler OnActivate(QWidget *Form);
// During a replay: the form's handler is saved and the favourites window's installed in its place.
void TakeOverActivation(QWidget *Form);

} // namespace FavouriteReplay
