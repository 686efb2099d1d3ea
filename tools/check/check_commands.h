#pragma once

class TFrameForm;

// "Check Page", "Check Folder...", "Tidy Up" and "Check Settings...", and the
// check on save.
void registerCheckCommands(TFrameForm &frame);
