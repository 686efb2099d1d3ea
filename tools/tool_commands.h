#pragma once

class TFrameForm;

// Tools and Fun Stuff windows opened from the document window's menus.
void registerToolCommands(TFrameForm &frame);
