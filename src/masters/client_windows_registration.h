#pragma once

namespace kestrin {

class Tfrm_Main;

// The client window (act_Client, act_Client_New) and the geyser window.
void registerClientWindows(Tfrm_Main& main);

} // namespace kestrin
