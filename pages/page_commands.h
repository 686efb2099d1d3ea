#pragma once

class TFrameForm;

// The HTML start page, the homepage wizards and the templates: the commands
// that open them and the hidden commands that write their pages.
void registerPageCommands(TFrameForm &frame);
