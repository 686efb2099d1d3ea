#pragma once

class TFrameForm;

// The image tools: the GIF animator and the three converters.
void registerGifCommands(TFrameForm &frame);
