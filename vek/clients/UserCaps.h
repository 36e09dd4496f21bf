#pragma once
// What the running user may do. So far only the administrator flag; the permission tree joins it here.

namespace UserCaps {

// True when the current user has administrator rights (off until the permission rules set it).
bool UserIsAdmin();
void SetUserIsAdmin(bool Value);

} // namespace UserCaps
