#pragma once

class TFrameForm;

// The frames dialogs, the style sheet editor, advanced attributes, visual
// filters, extended characters and the tag chooser.
void registerHelperTagCommands(TFrameForm &frame);
