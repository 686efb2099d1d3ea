#pragma once

class TFrameForm;

// Registers every subsystem's commands with the frame. Each subsystem has one
// registration function; this is the one place that calls them all.
void registerAllCommands(TFrameForm &frame);
