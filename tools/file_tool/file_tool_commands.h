#pragma once

class TFrameForm;

// The File Operator window, opened from the document window's Tools menu.
void registerFileToolCommands(TFrameForm &frame);
