#pragma once

class TFrameForm;

// "AviPlayer", "Audio" and "SoundRecorder": each opens a new tool window.
void registerMediaCommands(TFrameForm &frame);
