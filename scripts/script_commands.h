#pragma once

class TFrameForm;

// The Script, ASP and Cookies menus, the "Search Engine on The Net" submenu and
// the script dialogs they open.
void registerScriptCommands(TFrameForm &frame);
