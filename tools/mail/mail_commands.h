#pragma once

class TFrameForm;

// Quick Mail from the document menu ("QuickEmail", also the preview's "Email"
// button) and from Help ("HelpComments").
void registerMailCommands(TFrameForm &frame);
