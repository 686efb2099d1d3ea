#pragma once

class TFrameForm;

// "&Find...", "Find Next", "Replace", "&Print" and "Printer setup...".
void registerFindPrintCommands(TFrameForm &frame);
