#pragma once

class TFrameForm;

// Every tag dialog's opening command and the frame's hidden builder command.
void registerTagCommands(TFrameForm &frame);
